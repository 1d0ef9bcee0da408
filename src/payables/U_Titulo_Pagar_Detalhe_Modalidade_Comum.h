#pragma once
// What the files of the payment-modality form share: the tax pages of Banrisul, Sofisa, Sicoob
// and Sicredi, the buttons of the boleto pages, the clear buttons of the bills-and-taxes pages,
// the column groups the modality rules clear, the Pix tabs, the tax panels, the FGTS boxes and the
// editor's modality source.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "src/banking/U_Banco.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Modalidade.h"

namespace vs::payables::modalidade {

// The PagFor layout families of Bradesco (237).
inline constexpr int kCnab = 1, kPagFor = 2;

// The tax page of Banrisul, Sofisa and Sicoob: reference, payment code and period controls.
struct TTributoTab {
    int Banco;
    const char* Pagina;
    const char *LblRef, *EdtRef, *LblCod, *EdtCod, *BtnCod, *TxtCod, *LblExercicio, *EdtExercicio;
};
inline const TTributoTab kTributos[] = {
    {41, "tabBanrisulTributo", "lblBanrisulTributoNumeroReferencia", "edtBanrisulTributoNumeroReferencia", "lblBanrisulTributoCodPagamento",
     "edtBanrisulTributoCodPagamento", "btnBanrisulTributoCodPagamento", "ettBanrisulTributoCodPagamento", "LblExercicioBanrisul",
     "edtExercicioBanrisul"},
    {637, "tabSofisaTributo", "lblSofisaTributoNumeroReferencia", "edtSofisaTributoNumeroReferencia", "lblSofisaTributoCodPagamento",
     "edtSofisaTributoCodPagamento", "btnSofisaTributoCodPagamento", "ettSofisaTributoCodPagamento", "LblExercicioSofisa",
     "edtExercicioSofisa"},
    {756, "TbSTributoSicoob", "Label310", "DBEdit189", "Label320", "Edt_CodigoPagamentoSicoob", "SpBCodigoPagamentoSicoob", "DBText25",
     "LblExercicioSicoob", "DBEditExercicioSicoob"},
    // Sicredi's payment code stays in sight for every tax
    {748, "TbSTributoSicredi", "LblSicrediTributoNumeroReferencia", "EdtSicrediTributoNumeroReferencia", "", "", "", "",
     "LblExercicioSicredi", "EdtExercicioSicredi"},
};

// The buttons of the boleto pages, by tab: the bank and bar-code type searches, the clearing of
// the bar-code edit, the label that names the layout chosen, the bank registry, and the value
// edit of the layout grid ("" the generic name).
inline const char* BotaoDe(const TAbaBanco& a, int qual) {
    static const std::pair<const char*, std::array<const char*, 6>> kBotoes[] = {
        {"TabBrasil", {"psqBancoBB", "psqTipoCodBarBB", "btnApagaCodBarBB", "lblCodBarBB", "cadBanco", "dbeCampoBoletoBB"}},
        {"TabSantander", {"psqBancoSantander", "psqTipoCodBarSantander", "SpeedButton23", "lblCodBarSantander", "SpeedButton14", "dbeCampoBoletoSantander"}},
        {"tabBanrisul", {"btnBanrisulBancoTT", "btnBanrisulTipoCodigoBarra", "btnBanrisulCodBarraLimpa", "lblBanrisulCodBarras", "SpeedButton35", ""}},
        {"TabBradesco", {"B_Banco_Pagfor", "psqTipoCodBar", "SpeedButton1", "lb_Linha_Barra", "SpeedButton5", ""}},
        {"TabBradescoCNAB240", {"psqBancoBradesco1", "psqTipoCodBarbradesco", "SpeedButton26", "Label230", "SpeedButton25", "dbeCampoBoletoBrd"}},
        {"TabItau", {"psqBancoItau", "psqTipoCodBarItau", "SpeedButton22", "lblCodBarItau", "SpeedButton21", "dbeCampoBoletoItau"}},
        {"TabReal", {"psqBancoReal", "psqTipoCodBarReal", "SpeedButton16", "lblCodBarReal", "SpeedButton15", "dbeCampoBoletoReal"}},
        {"TabHSBC", {"SpeedButton10", "psqTipoCodBarHSBC", "SpeedButton12", "Label20", "SpeedButton11", "dbeCampoBoletoHSBC"}},
        {"TabUnibanco", {"psqBancoUnb", "psqTipoCodBarUnb", "SpeedButton18", "lblCodBarUnb", "SpeedButton17", "dbeCampoBoletoUnb"}},
        {"tabSafra", {"btnSafraBancoTT", "btnSafraTipoCodigoBarra", "btnSafraCodBarraLimpa", "lblSafraCodBarras", "btnCadastraBancoSafra", ""}},
        {"tabSofisa", {"btnSofisaBancoTT", "btnSofisaTipoCodigoBarra", "btnSofisaCodBarraLimpa", "lblSofisaCodBarras", "SpeedButton36", ""}},
        {"TabCitibank", {"psqBancoCtb", "psqTipoCodBarCtb", "SpeedButton20", "lblCodBarCtb", "SpeedButton19", "dbeCampoBoletouCtb"}},
        {"TabSicredi", {"SpB_BancoFornSicredi", "SpB_TipoCodigoBarraSicredi", "SpB_CodigoBarraSicredi", "Lbl_CodigoBarraSicredi", "SpeedButton37", "DBEdit210"}},
        {"TbSSicoob", {"SpBBancoFornSicoob", "SpBTipoCodigoBarraSicoob", "SpBCodigoBarraSicoob", "Label296", "SpeedButton31", "DBEdit184"}},
    };
    for (const auto& b : kBotoes)
        if (std::string(b.first) == a.Aba) return b.second[static_cast<std::size_t>(qual)];
    return "";
}
inline const char* BotaoBancoBoleto(const TAbaBanco& a) { return BotaoDe(a, 0); }
inline const char* BotaoTipoCodBar(const TAbaBanco& a) { return BotaoDe(a, 1); }
inline const char* BotaoLimpaCodBar(const TAbaBanco& a) { return BotaoDe(a, 2); }
inline const char* RotuloLayout(const TAbaBanco& a) { return BotaoDe(a, 3); }
inline const char* BotaoCadastroBancos(const TAbaBanco& a) { return BotaoDe(a, 4); }
inline std::string EditCampoBoleto(const TAbaBanco& a) {
    const char* n = BotaoDe(a, 5);
    return *n ? std::string(n) : std::string("dbeCampoBoleto_") + a.Aba;
}

// The bank registry, for a bank the user has to add before choosing it.
inline void AbreCadastroBancos() {
    auto* f = Create<TF_Banco>(Application);
    try {
        f->ShowModal();
    } catch (...) {
        f->Free();
        throw;
    }
    f->Free();
}

// The clear buttons of the bills-and-taxes pages: of the bar code and of the four blocks ("" none).
struct TLimpaArrecadacao {
    int Banco;
    const char* CodBar;
    const char* Blocos;
};
inline const TLimpaArrecadacao kLimpaArrecadacao[] = {
    {41, "SpeedButton39", ""},
    {756, "SpeedButton30", "SpeedButton32"},
    {748, "", "Spb_SicrediCodBrrasLimpaLinhaDigitavel"},
    {637, "", "btnSofisaCodBrrasLimpaLinhaDigitavel"},
};

inline const char* const kColunasBoleto[] = {"CODIGO_BARRA_BOLETO", "LINHA_DIGITAVEL_BLOCO1", "LINHA_DIGITAVEL_BLOCO2", "LINHA_DIGITAVEL_BLOCO3",
                                      "LINHA_DIGITAVEL_BLOCO4", "DATA_VENCIMENTO_BOLETO", "DATA_PAGAMENTO_BOLETO"};
inline const char* const kColunasTributo[] = {"ID_FGTS", "NUMERO_LACRE_CONECT_SOCIAL", "DIGITO_LACRE_CONECT_SOCIAL", "CODIGO_RECEITA_TRIBUTO",
                                       "NUMERO_REFERENCIA_TRIBUTO", "TIPO_CONTRIBUINTE", "ID_CONTRIBUINTE", "NOME_CONTRIBUINTE",
                                       "EXERCICIO", "VALOR_OUTRAS_ENTIDADES", "CODIGO_PARAMETRO_PAG_INSS",
                                       "DESCRICAO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS"};
inline const char* const kColunasConta[] = {"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO", "CODIGO_AGENCIA_FORNECEDOR",
                                     "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"};
inline const TAbaPix kPix[] = {
    {341, "cxTipoChave", "memoChave", true, "memoPixQrCode_TabItau", "cxDBRG_itau_pix", 2},
    {237, "cxDBRG_tipo_chave_pix", "DBM_chave_pix", false, "memoPixQrCode_TabBradescoCNAB240", "cxDBRG_tipo_do_pagamento", 0},
    {637, "ckb_Sofisa_tipo_chave_pix", "edt_Sofisa_chave_pix", false, "edt_sofisa_pix_qrcode"},
    {41, "ckb_Banrisul_tipo_chave_pix", "edt_Banrisul_chave_pix", false},
};
inline const std::vector<TItemFinalidade>& FinalidadesPix(int Banco) { return Banco == 341 ? FinalidadesItau() : FinalidadesBradesco(); }

// The tax-field panels of the older tabs' tax pages, by prefix (the tab's suffix follows).
inline const char* const kPaineisTributo[] = {"pnlDataExercicio",     "pnlParcelaTributo",     "pnlReceitaTributo",
                                       "pnlValorOutrasEntidades", "pnlIeTributo",       "pnlDividaAtivaTributo",
                                       "pnlTipoServicoTributo", "pnlHonorario",          "pnlCodigoPagamento",
                                       "pnlNumReferencia",      "pnlFGTS"};

// The FGTS boxes, by the page they sit on.
inline const std::pair<const char*, const char*> kCaixasFGTS[] = {
    {"TabDupBancariaBB", "ckPagFGTSBB"},
    {"TabDupBancariaReal", "ckPagFGTSReal"},
    {"tabBanrisulContasTributosComCodigoBarras", "cxDBCheckBox2"},
    {"tabSofisaContasTributosComCodigoBarras", "cxDBCheckBox1"},
    {"TbSContasTributosComCodigoBarrasSicoob", "CkBPgtoFGTSSicoob"},
    {"TbSContasTributosComCodigoBarrasSicredi", "CkBPgtoFGTSSicredi"},
};

inline TDataSource* FonteModalidades() { return F_Titulo_Pagar_Detalhe ? F_Titulo_Pagar_Detalhe->DS_Titulo_Modalidade : nullptr; }

}  // namespace vs::payables::modalidade
