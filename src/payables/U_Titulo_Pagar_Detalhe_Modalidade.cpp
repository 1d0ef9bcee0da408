#include "src/payables/U_Titulo_Pagar_Detalhe_Modalidade.h"

#include <array>

#include "platform/rtl/DateTime.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/banking/U_Banco.h"
#include "src/core/C_Global_Form.h"
#include "src/core/C_PesquisaGlobal.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Controles.h"
#include "src/payables/ModalidadeCodigos.h"
#include "src/payables/TituloPagarSql.h"
#include "src/payables/U_Titulo_Pagar.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"

TF_Titulo_Pagar_Detalhe_Modalidade* F_Titulo_Pagar_Detalhe_Modalidade = nullptr;

namespace vs::payables {

namespace {
using P = TPaginaModalidade;
constexpr int kCnab = 1, kPagFor = 2;
}  // namespace

const std::vector<TAbaBanco>& AbasBanco() {
    static const std::vector<TAbaBanco> abas = {
        {1, 0, "TabBrasil", "Banco do Brasil", "PageControlBB",
         {"TabCreditoCCBB", "TabDupBancariaBB", "TabTributoBB", "", "", ""},
         "rgTipoLayoutBB", "edtCodBarBB", "dbtCodBancoFornBB", "dbtTipoCodBarBB", "lblBancoForn", "lblTipoCodBarBB", "30, 31",
         false, false, false},
        {33, 0, "TabSantander", "Santander", "PageControlSantander",
         {"TabCreditoCCSantander", "TabDupBancariaSantander", "TabTributoSantander", "TabIpvaSantander",
          "TabContasTributosComCodigoBarrasSantander", ""},
         "rgTipoLayoutSantander", "edtCodBarSantander", "dbtCodBancoFornSantander", "dbtTipoCodBarSantander",
         "lblBancoFornSantander", "lblTipoCodBarSantander", "11, 30, 31", false, true, false},
        {41, 0, "tabBanrisul", "Banrisul", "pgcBanrisulTipoDocumentos",
         {"tabBanrisulContaCorrente", "tabBanrisulTT", "tabBanrisulTributo", "", "tabBanrisulContasTributosComCodigoBarras", ""},
         "rgpBanrisulTipoLayout", "edtBanrisulCodBarraTT", "edtBanrisulBancoFornecedorTT", "edtBanrisulTipoCodBarraTT",
         "LblBancoFornBanrisul", "LblTipoCodigoBarraBanrisul", "30, 31", true, false, true},
        {237, kPagFor, "TabBradesco", "Bradesco", "PageControl2",
         {"TabSheet_cc", "TabSheet_terceiro", "", "", "", ""},
         "rg_Linha_Barra", "ed_Codigo_Barra", "edBanco", "dbtTipoCodBar", "lbbanco", "lblTipoCodBar", "31", false, false, false},
        {237, kCnab, "TabBradescoCNAB240", "Bradesco CNAB 240", "pgFormaLancBradesco",
         {"TabCreditoCCBradesco", "TabDupBancariaBradesco", "TabTributoBradesco", "TabIpvaBradesco",
          "TabContasTributosComCodigoBarras", "TabPix"},
         "rgTipoLayoutBradesco", "edtCodBarBradesco", "dbtCodBancoFornBradesco", "dbtTipoCodBarBradesco",
         "lblBancoFornBradesco", "lblTipoCodBarBradesco", "19, 30, 31", false, false, false},
        {341, 0, "TabItau", "Itaú", "PageControlItau",
         {"TabCreditoCCItau", "TabDupBancariaItau", "TabTributoItau", "TabIpvaItau", "", "tbPIX"},
         "rgTipoLayoutItau", "edtCodBarItau", "dbtCodBancoFornItau", "dbtTipoCodBarItau", "lblBancoFornItau",
         "lblTipoCodBarItau", "13, 19, 28, 30, 31", false, false, false},
        {356, 0, "TabReal", "Banco Real", "PageControlReal",
         {"TabCreditoCCReal", "TabDupBancariaReal", "TabTributoReal", "TabIpvaReal", "", ""},
         "rgTipoLayoutReal", "edtCodBarReal", "dbtCodBancoFornReal", "dbtTipoCodBarReal", "lblBancoFornReal",
         "lblTipoCodBarReal", "30, 31", false, false, false},
        {399, 0, "TabHSBC", "HSBC", "PageControl3", {"TabSheet1", "TabSheet2", "", "", "", ""},
         "rgTipoLayoutHSBC", "edtCodBarHSBC", "DBEdit13", "dbtTipoCodBarHSBC", "Label21", "lblTipoCodBarHSBC", "31", false,
         false, false},
        {409, 0, "TabUnibanco", "Unibanco", "PageControlUnb", {"TabCreditoCCUnb", "TabDupBancariaUnb", "TabTributoUnb", "", "", ""},
         "rgTipoLayoutUnb", "edtCodBarUnb", "dbtCodBancoFornUnb", "dbtTipoCodBarUnb", "lblBancoFornUnb", "lblTipoCodBarUnb",
         "30, 31", false, false, false},
        {422, 0, "tabSafra", "Safra", "pgcSafraTipoDocumentos", {"tabSafraContaCorrente", "tabSafraTitulo", "", "", "", ""},
         "rgpSafraTipoLayout", "edtSafraCodBarraTT", "edtSafraBancoFornecedorTT", "edtSafraTipoCodBarraTT",
         "LblBancoFornSafra", "LblTipoCodigoBarraSafra", "CAB, COB", true, false, true},
        {637, 0, "tabSofisa", "Sofisa", "pgcSofisaTipoDocumentos",
         {"tabSofisaContaCorrente", "tabSofisaTT", "tabSofisaTributo", "", "tabSofisaContasTributosComCodigoBarras", "tabSofisaPIX"},
         "rgpSofisaTipoLayout", "edtSofisaCodBarraTT", "edtSofisaBancoFornecedorTT", "edtSofisaTipoCodBarraTT",
         "LblBancoFornSofisa", "LblTipoCodigoBarraSofisa", "30, 31", true, false, true},
        {745, 0, "TabCitibank", "CitiBank", "PageControlCtb", {"TabCreditoCCCtb", "TabDupBancariaCtb", "", "", "", ""},
         "rgTipoLayoutCtb", "edtCodBarCtb", "dbtCodBancoFornCtb", "dbtTipoCodBarCtb", "lblBancoFornCtb", "lblTipoCodBarCtb",
         "081", false, false, false},
        {748, 0, "TabSicredi", "Sicredi", "PgCSicredi",
         {"TbSCreditoCCSicredi", "TbSDupBancariaSicredi", "TbSTributoSicredi", "", "TbSContasTributosComCodigoBarrasSicredi", ""},
         "RdGTipoLayoutSicredi", "Edt_CodBarraSicredi", "DBEdt_CodBancoFornSicredi", "DBEd_TipoCodBarSicredi",
         "LblBancoFornSicredi", "LblTipoCodigoBarraSicredi", "30, 31", true, false, true},
        {756, 0, "TbSSicoob", "Sicoob", "PgCSicoob",
         {"TbSCreditoCCSicoob", "TbSDupBancariaSicoob", "TbSTributoSicoob", "", "TbSContasTributosComCodigoBarrasSicoob", ""},
         "RdGTipoLayoutSicoob", "EdtCodBarraSicoob", "DBEdtCodBancoFornSicoob", "DBEdTipoCodBarSicoob", "LblBancoFornSicoob",
         "LblTipoCodigoBarraSicoob", "30, 31", true, false, true},
    };
    return abas;
}

const std::vector<TAbaArrecadacao>& AbasArrecadacao() {
    static const std::vector<TAbaArrecadacao> abas = {
        {33, "rgTipoLayoutSantanderCtaTriComCodigoBarra", "edtCodBarraSantanderCtaTriComCodigoBarra",
         {"edtLinDig1SantanderCtaTriComCodigoBarra", "edtLinDig2SantanderCtaTriComCodigoBarra",
          "edtLinDig3SantanderCtaTriComCodigoBarra", "edtLinDig4SantanderCtaTriComCodigoBarra"},
         "edtDataVencimentoSantanderCtaTriComCodigoBarra", "edtValorSantanderCtaTriComCodigoBarra", true},
        {41, "RdGTipoLayoutTributosBanrisul", "EdtCodBarraBanrisulCtaTriComCodigoBarra",
         {"EdtLinDig1BanrisulCtaTriComCodigoBarra", "edtLinDig2BanrisulCtaTriComCodigoBarra",
          "edtLinDig3BanrisulCtaTriComCodigoBarra", "edtLinDig4BanrisulCtaTriComCodigoBarra"},
         "edtDataVencimentoBanrisulCtaTriComCodigoBarra", "edtValorBanrisulCtaTriComCodigoBarra", false},
        {237, "rgTipoLayoutBradescoCtaTriComCodigoBarra", "edtCodBarraBradescoCtaTriComCodigoBarra",
         {"edtLinDig1BradescoCtaTriComCodigoBarra", "edtLinDig2BradescoCtaTriComCodigoBarra",
          "edtLinDig3BradescoCtaTriComCodigoBarra", "edtLinDig4BradescoCtaTriComCodigoBarra"},
         "edtDataVencimentoCtaTriComCodigoBarra", "edtValorCtaTriComCodigoBarra", false},
        {637, "RdGTipoLayoutTributosSofisa", "EdtCodBarraSofisaCtaTriComCodigoBarra",
         {"EdtLinDig1SofisaCtaTriComCodigoBarra", "EdtLinDig2SofisaCtaTriComCodigoBarra", "EdtLinDig3SofisaCtaTriComCodigoBarra",
          "EdtLinDig4SofisaCtaTriComCodigoBarra"},
         "EdtDataVencimentoSofisaCtaTriComCodigoBarra", "edtValorSofisaCtaTriComCodigoBarra", false},
        {748, "RdGTipoLayoutTributosSicredi", "EdtCodBarraSicrediCtaTriComCodigoBarra",
         {"EdtLinDig1SicrediCtaTriComCodigoBarra", "EdtLinDig2SicrediCtaTriComCodigoBarra",
          "EdtLinDig3SicrediCtaTriComCodigoBarra", "EdtLinDig4SicrediCtaTriComCodigoBarra"},
         "EdtDataVencimentoSicrediCtaTriComCodigoBarra", "edtValorSicrediCtaTriComCodigoBarra", false},
        {756, "RdGTipoLayoutTributosSicoob", "EdtCodBarraSicoobCtaTriComCodigoBarra",
         {"EdtLinDig1SicoobCtaTriComCodigoBarra", "EdtLinDig2SicoobCtaTriComCodigoBarra", "EdtLinDig3SicoobCtaTriComCodigoBarra",
          "EdtLinDig4SicoobCtaTriComCodigoBarra"},
         "EdtDataVencimentoSicoobCtaTriComCodigoBarra", "edtValorSicoobCtaTriComCodigoBarra", false},
    };
    return abas;
}

const std::vector<TRegraPagina>& RegrasPagina() {
    static const std::vector<TRegraPagina> r = {
        {1, 0, P::Credito, "01, 02, 03, 04, 05, 10", true, true},
        {1, 0, P::Boleto, "30, 31", true, true},
        {1, 0, P::Boleto, "11", true, false},
        {1, 0, P::Tributo, "16, 17, 18, 21, 22, 23, 24", false, false},
        {33, 0, P::Credito, "01, 03, 05, 10, 20, 35", true, true},
        {33, 0, P::Boleto, "30, 31", true, true},
        {33, 0, P::Tributo, "16, 17, 18, 22, 23, 24", false, false},
        {33, 0, P::Veiculo, "25, 26, 27", false, false},
        {33, 0, P::Contas, "11", true, true},
        {237, kCnab, P::Credito, "01, 02, 03, 04, 05, 10, 41, 43", true, true},
        {237, kCnab, P::Boleto, "19, 30, 31", true, true},
        {237, kCnab, P::Tributo, "16, 17, 18, 22", true, false},
        {237, kCnab, P::Veiculo, "25, 27", true, false},
        {237, kCnab, P::Contas, "11", true, true},
        {237, kCnab, P::Pix, "45, 47", true, true},
        {341, 0, P::Credito, "01, 02, 03, 05, 06, 07, 10, 41, 43, 60", true, true},
        {341, 0, P::Boleto, "13, 19, 28, 30, 31", true, true},
        {341, 0, P::Tributo, "16, 17, 18, 22", true, false},
        {341, 0, P::Veiculo, "25, 27", true, false},
        {341, 0, P::Pix, "45, 47", true, true},
        {356, 0, P::Credito, "01, 02, 03, 10, 20, 41, 43", true, true},
        {356, 0, P::Boleto, "30, 31", true, true},
        {356, 0, P::Boleto, "11", true, false},
        {356, 0, P::Tributo, "16, 17, 18, 19, 22, 23, 24", false, false},
        {356, 0, P::Veiculo, "25, 26, 27", false, false},
        {409, 0, P::Credito, "01, 02, 03, 04", true, true},
        {409, 0, P::Boleto, "30, 31", true, true},
        {409, 0, P::Tributo, "05, 06, 07", true, false},
        {745, 0, P::Credito, "071, 072, 073, 083", true, true},
        {745, 0, P::Boleto, "081", true, true},
        {237, kPagFor, P::Credito, "01, 02, 03, 05, 07, 08", true, true},
        {237, kPagFor, P::Boleto, "31, 30", true, true},
        {399, 0, P::Credito, "01, 02, 03, 05, 07, 34", true, true},
        {399, 0, P::Boleto, "30, 31", true, true},
        {41, 0, P::Credito, "01, 03, 05, 10, 41, 43, 45", true, true},
        {41, 0, P::Boleto, "20, 30, 31", true, true},
        {41, 0, P::Contas, "11", true, true},
        {41, 0, P::Tributo, "16, 17, 18", false, false},
        {422, 0, P::Credito, "CC, DOC, TED, CHQ", true, true},
        {422, 0, P::Boleto, "CAB, COB", true, true},
        {637, 0, P::Credito, "01, 03, 04, 05, 41, 43, 44, 50, 70", true, true},
        {637, 0, P::Boleto, "30, 31", true, true},
        {637, 0, P::Contas, "11", true, true},
        {637, 0, P::Tributo, "16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27", false, false},
        {637, 0, P::Pix, "45, 47", true, true},
        {748, 0, P::Credito, "01, 03, 05, 10, 41, 43", true, true},
        {748, 0, P::Boleto, "30, 31", true, true},
        {748, 0, P::Contas, "11", true, true},
        {748, 0, P::Tributo, "16, 17, 18", false, false},
        {756, 0, P::Credito, "01, 03, 05, 41, 43", true, true},
        {756, 0, P::Boleto, "30, 31", true, true},
        {756, 0, P::Contas, "11", true, true},
        {756, 0, P::Tributo, "16, 17, 18", false, false},
    };
    return r;
}

const std::vector<TRegraCompensacao>& RegrasCompensacao() {
    // Banrisul writes its channel whenever the record is editable; Sofisa, Sicoob and Sicredi
    // only on a stored record (a new one gets it from the field routine).
    static const std::vector<TRegraCompensacao> r = {
        {41, "03, 05", "700", 0}, {41, "41, 43, 10", "018", 0}, {41, "45", "009", 0},     {41, "01", "", 0},
        {637, "03", "700", 1},    {637, "41, 43, 44", "018", 1}, {637, "01, 04, 05, 50, 70", "", 1},
        {756, "03", "700", 1},    {756, "41, 43", "018", 1},     {756, "01, 05", "", 1},
        {748, "03", "700", 1},    {748, "41", "018", 1},         {748, "01, 05, 10, 43", "", 1},
    };
    return r;
}


const std::vector<TListaFixa>& ListasFixas() {
    constexpr unsigned C = efLimpaContribuinte, S = efFinalidadeSempre, F = efLimpaFavorecido;
    static const std::vector<TListaFixa> l = {
        {"dbFormaLancamentoItau", 341, 0, false, true, "20", true, "",
         {{"CRÉDITO EM CONTA CORRENTE NO ITAÚ", "01", 0, "", 0},
          {"CHEQUE PAGAMENTO/ADMINISTRATIVO", "02", efLimpaConta, "", 0},
          {"DOC \"C\"", "03", 0, "", 0},
          {"CRÉDITO EM CONTA POUPANÇA NO ITAÚ", "05", 0, "", 0},
          {"CRÉDITO EM CONTA CORRENTE DE MESMA TITULARIDADE", "06", 0, "", 0},
          {"DOC \"D\"", "07", 0, "", 0},
          {"ORDEM DE PAGAMENTO À DISPOSIÇÃO", "10", efLimpaConta, "", 0},
          {"PAGAMENTO DE CONCESSIONÁRIAS", "13", 0, "", 0},
          {"DARF NORMAL", "16", 0, "", 0},
          {"GPS - GUIA DA PREVIDÊNCIA SOCIAL", "17", 0, "", 0},
          {"DARF SIMPLES", "18", 0, "", 0},
          {"IPTU", "19", 0, "", 0},
          {"GARE - SP ICMS", "22", 0, "", 0},
          {"IPVA", "25", 0, "", 0},
          {"DPVAT", "27", 0, "", 0},
          {"GR-PR - COM CÓDIGO DE BARRAS", "28", 0, "", 0},
          {"PAGAMENTO DE TÍTULOS EM COBRANÇA NO ITAÚ", "30", 0, "", 0},
          {"PAGAMENTO DE TÍTULOS EM COBRANÇA EM OUTROS BANCOS", "31", 0, "", 0},
          {"TED - OUTRO TITULAR", "41", 0, "", 0},
          {"TED - MESMO TITULAR", "43", 0, "", 0},
          {"CARTÃO SALÁRIO", "60", 0, "", 0},
          {"PIX TRANSFERÊNCIA", "45", efPixChave, "", 0},
          {"PIX QR-CODE", "47", efPixQrCode, "", 0}}},
        {"dbFormaLancamentoSantander", 33, 0, true, true, "20", true, "",
         {{"Crédito em Conta Corrente", "01", 0, "", 0},
          {"Transferências para outros bancos (DOC, TED CIP e TED STR)", "03", 0, "", 0},
          {"Crédito em Conta Poupança", "05", 0, "", 0},
          {"Ordem de Pagamento/Recibo", "10", efLimpaConta, "", 0},
          {"Pagamento de Contas e Tributos com Código de Barras", "11", 0, "", 0},
          {"Tributo - DARF Normal", "16", 0, "", 0},
          {"Tributo - GPS (Guia da Previdência Social)", "17", 0, "", 0},
          {"Tributo - DARF Simples", "18", 0, "", 0},
          {"Caixa \"Autenticação\"", "20", 0, "", 0},
          {"Tributo - GARE SP ICMS", "22", 0, "", 0},
          {"Tributo - GARE SP DR", "23", 0, "", 0},
          {"Tributo - GARE SP ITCMD", "24", 0, "", 0},
          {"Tributo - IPVA SP, RS e MG", "25", 0, "", 0},
          {"Tributo - LICENCIAMENTO SP, RS e MG", "26", 0, "", 0},
          {"Tributo - DPVAT SP, RS e MG", "27", 0, "", 0},
          {"Liquidação de Títulos do Próprio Banco", "30", 0, "", 0},
          {"Liquidação de Títulos outros Bancos", "31", 0, "", 0},
          {"Ordem de Crédito por Teleprocessamento - OCT", "35", 0, "", 0}}},
        // the texts keep the tab (and blank) they end with: that is what DESCRICAO_MODALIDADE stores
        {"DBCBFormaLancamentoBradesco", 237, kCnab, false, true, "01", true, "",
         {{"Cadastro de favorecidos \t", "99", 0, "", 0},
          {"Cartão Salário\t", "04", 0, "", 0},
          {"Cheque Pagamento / Administrativo\t", "02", efLimpaConta, "", 0},
          {"Crédito em Conta Corrente\t", "01", 0, "", 0},
          {"Crédito em Conta Poupança\t", "05", 0, "", 0},
          {"Débito em Conta Corrente\t", "50", 0, "", 0},
          {"Depósito Judicial em Conta Corrente\t", "71", 0, "", 0},
          {"Depósito Judicial em Poupança\t", "72", 0, "", 0},
          {"DOC/TED\t", "03", 0, "", 0},
          {"Extrato de Conta Corrente\t", "40", 0, "", 0},
          {"Extrato de Conta Investimento\t", "73", 0, "", 0},
          {"Extrato para Gestão de Caixa\t", "70", 0, "", 0},
          {"Liquidação de Títulos do Próprio Banco", "30", 0, "", 0},
          {"OP à Disposição\t", "10", 0, "", 0},
          {"Pagamento com Autenticação\t", "20", 0, "", 0},
          {"Pagamento de Contas e Tributos com Código de Barras\t", "11", 0, "", 0},
          {"Pagamento de Títulos de Outros Bancos", "31", 0, "", 0},
          {"Pix QR-CODE", "47", efPixQrCode, "", 0},
          {"Pix Transferência", "45", efPixChave, "", 0},
          {"TED - Mesma Titularidade \t", "43", 0, "", 0},
          {"TED - Outra Titularidade \t", "41", 0, "", 0},
          {"TED para Transferência de Conta Investimento\t", "44", 0, "", 0},
          {"Tributo - DARF Normal\t", "16", 0, "", 0},
          {"Tributo - DARF Simples\t", "18", 0, "", 0},
          {"Tributo - DARJ\t", "21", 0, "", 0},
          {"Tributo - DPVAT\t", "27", 0, "", 0},
          {"Tributo - GARE-SP DR\t", "23", 0, "", 0},
          {"Tributo - GARE-SP ICMS\t", "22", 0, "", 0},
          {"Tributo - GARE-SP ITCMD\t", "24", 0, "", 0},
          {"Tributo - GPS (Guia da Previdência Social)\t", "17", 0, "", 0},
          {"Tributo - IPTU - Prefeituras\t", "19", 0, "", 0},
          {"Tributo - IPVA\t", "25", 0, "", 0},
          {"Tributo - Licenciamento\t", "26", 0, "", 0}}},
        {"dbFormaLancamentoCtb", 745, 0, true, false, "", false, "",
         {{"DOC COMPE", "071", 0, "", 0},
          {"Transf. de fundos de uma conta Citibank para outra conta Citibank", "072", 0, "", 0},
          {"Cheque administrativo", "073", 0, "", 0},
          {"Pagamento de título bancário (Ficha de Compensação)", "081", 0, "", 0},
          {"TED (novo)", "083", 0, "", 0}}},
        {"dbFormaLancamento", 1, 0, true, false, "20", false, "",
         {{"Crédito em Conta Corrente", "01", C, "", 1},
          {"Crédito Administrativo", "02", efLimpaSoConta | C, "", 0},
          {"DOC/TED - Documento de Crédito", "03", C, "", 0},
          {"Cartão Salário", "04", C | S, "30", 0},
          {"Crédito em Conta Poupança", "05", 0, "20", 0},
          {"OP à disposição", "10", efLimpaBanco | efLimpaConta, "", 0},
          {"Liquidação de Títulos do próprio Banco", "30", 0, "98", 0},
          {"Pagamento de Títulos de outros Bancos", "31", 0, "98", 0},
          {"Pagamento de Contas e Tributos com Código de Barras", "11", 0, "98", 0},
          {"Tributo - DARF Normal", "16", 0, "98", 0},
          {"Tributo - GPS (Guia da Previdência Social)", "17", 0, "98", 0},
          {"Tributo - DARF Simples", "18", efReceita6106, "98", 0},
          {"Tributo - DARJ", "21", 0, "98", 0},
          {"Tributo - GARE-SP ICMS", "22", 0, "98", 0},
          {"Tributo - GARE-SP DR", "23", 0, "98", 0},
          {"Tributo - GARE-SP ITCMD", "24", 0, "98", 0}}},
        {"dbFormaLancamentoReal", 356, 0, true, false, "20", true, "",
         {{"Crédito em Conta Corrente", "01", C, "", 356},
          {"Cheque Pagamento / Administrativo", "02", efLimpaSoConta | C, "", 0},
          {"DOC / TED", "03", C, "", 0},
          {"Recibo (OP à Disposição)", "10", efLimpaSoConta | C, "", 356},
          {"Pagamento de Contas e Tributos com Código de Barras", "11", 0, "22", 0},
          {"Tributo - DARF Normal", "16", F, "22", 0},
          {"Tributo - GPS (Guia da Previdência Social)", "17", F, "22", 0},
          {"Tributo - DARF Simples", "18", F | efReceita6106, "22", 0},
          {"Pagamento com Autenticação", "20", 0, "", 0},
          {"Tributo - GARE SP ICMS", "22", F, "22", 0},
          {"Tributo - GARE SP DR", "23", F, "22", 0},
          {"Tributo - GARE SP ITCMD", "24", F, "22", 0},
          {"Tributo - IPVA SP", "25", F, "22", 0},
          {"Tributo - Licenciamento SP", "26", F | S, "22", 0},
          {"Tributo - DPVAT SP", "27", F | S, "22", 0},
          {"Liquidação de Títulos do Próprio Banco", "30", S, "98", 0},
          {"Pagamento de Títulos de Outros Bancos", "31", C | S, "98", 0},
          {"TED - Outra Titularidade", "41", C, "", 0},
          {"TED - Mesma Titularidade", "43", C, "", 0}}},
        {"dbFormaLancamentoUnb", 409, 0, true, false, "", false, "5",
         {{"Crédito em Conta Corrente de Outros Bancos (DOC / TED)", "01", C, "2", 0},
          {"Crédito em Conta Corrente do Unibanco", "02", C, "2", 409},
          {"OCT (Ordem de Créd. por Teleprocessamento)/Cobrança Especial", "03", C | efLimpaFinalidade, "", 409},
          {"Ordem Pagamento/Cheque Administrativo", "04", C, "7", 409},
          {"Liquidação de Títulos do Próprio Banco", "30", C, "", 0},
          {"Pagamento de Títulos de Outros Bancos", "31", C | S, "9", 0},
          {"Tributo - DARF Simples", "05", efContribuinte1 | S | efReceita6106, "6", 0},
          {"Tributo - DARF Normal", "06", efContribuinte1 | S, "6", 0},
          {"Tributo - GPS (Guia da Previdência Social)", "07", efContribuinte1 | S, "6", 0}}},
    };
    return l;
}


const std::vector<TRegraTributo>& RegrasTributo() {
    constexpr bool S = true, N = false;
    static const std::vector<TRegraTributo> r = {
        //                                                   parc rec outr ie div serv hon ref
        {1, 0, "16", "Exercício (DDMMAAAA)", N, N, S, N, N, N, N, -1},
        {1, 0, "17", "Exercício (MMAAAA)", N, N, S, N, N, N, N, -1},
        {1, 0, "18", "Exercício (MMAAAA)", N, S, S, N, N, N, N, -1},
        {1, 0, "21", "Exercício (MMAAAA) / N° Parcela", N, N, N, S, N, N, N, -1},
        {1, 0, "22, 23, 24", "Exercício (MMAAAA)", S, N, S, S, S, N, N, -1},
        {33, 0, "16", "Exercício (\"DDMMAAAA\")", N, N, S, N, N, S, N, 1},
        {33, 0, "17", "Exercício (\"MMAAAA\")", N, N, S, N, N, S, N, 0},
        {33, 0, "18", "Exercício (\"DDMMAAAA\")", N, S, S, N, N, S, N, -1},
        {33, 0, "22, 23, 24", "Exercício (\"MMAAAA\")", S, N, N, S, S, S, N, -1},
        {356, 0, "16", "Exercício (\"DDMMAAAA\")", N, N, S, N, N, S, N, 1},
        {356, 0, "17", "Exercício (\"MMAAAA\")", N, N, S, N, N, S, N, 0},
        {356, 0, "18", "Exercício (\"DDMMAAAA\")", N, S, S, N, N, S, N, -1},
        {356, 0, "19", "", N, N, N, N, N, S, N, -1},
        {356, 0, "22, 23, 24", "Exercício (\"MMAAAA\")", S, N, N, S, S, S, N, -1},
        {409, 0, "05", "Exercício (AAAAMMDD)", N, S, S, N, N, S, N, 0},
        {409, 0, "06", "Exercício (AAAAMMDD)", N, N, S, N, N, S, N, 1},
        {409, 0, "07", "Exercício (AAAAMM)", N, N, S, N, N, S, N, 1},
        {237, kCnab, "16", "Exercício (DDMMAAAA)", N, N, S, N, N, S, N, 2},
        {237, kCnab, "17", "Exercício (MMAAAA)", N, N, S, N, N, S, N, -1},
        {237, kCnab, "18", "Exercício (DDMMAAAA)", N, S, S, N, N, S, N, -1},
        {237, kCnab, "22", "Exercício (MMAAAA)", S, N, N, S, S, S, S, -1},
        {341, 0, "16", "Exercício (DDMMAAAA)", N, N, S, N, N, S, N, 2},
        {341, 0, "17", "Exercício (MMAAAA)", N, N, S, N, N, S, N, -1},
        {341, 0, "18", "Exercício (DDMMAAAA)", N, S, S, N, N, S, N, -1},
        {341, 0, "22", "Exercício (MMAAAA)", S, N, N, S, S, S, S, -1},
    };
    return r;
}

const char* SufixoTributo(int Banco, const std::string& LeiautePagFor) {
    switch (Banco) {
        case 1: return "BB";
        case 33: return "Santander";
        case 237: return LeiautePagFor == "CNAB 240" ? "Bradesco" : "";
        case 341: return "Itau";
        case 356: return "Real";
        case 409: return "Unb";
        default: return "";
    }
}

namespace {
int Leiaute237(const std::string& leiaute) { return leiaute == "CNAB 240" ? kCnab : kPagFor; }
}  // namespace

const TAbaBanco* AbaDoBanco(int Banco, const std::string& LeiautePagFor) {
    for (const auto& a : AbasBanco())
        if (a.Banco == Banco && (a.Leiaute == 0 || a.Leiaute == Leiaute237(LeiautePagFor))) return &a;
    return nullptr;
}

const TRegraPagina* PaginaDaModalidade(int Banco, const std::string& LeiautePagFor, const std::string& Modalidade) {
    for (const auto& r : RegrasPagina())
        if (r.Banco == Banco && (r.Leiaute == 0 || r.Leiaute == Leiaute237(LeiautePagFor)) && CodigoNaLista(Modalidade, r.Codigos))
            return &r;
    return nullptr;
}

std::string EditLeitor(int Banco, const std::string& LeiautePagFor, const std::string& Modalidade) {
    const TAbaBanco* a = AbaDoBanco(Banco, LeiautePagFor);
    if (!a) return {};
    if (Modalidade == "11" && !(Banco == 237 && a->Leiaute == kPagFor))
        for (const auto& t : AbasArrecadacao())
            if (t.Banco == Banco) return t.CodBar;
    return a->CodBar;
}

const std::vector<TItemFinalidade>& FinalidadesItau() {
    static const std::vector<TItemFinalidade> f = {{"10", ""}, {"15", ""}, {"20", "Fornecedores"}, {"22", ""}, {"30", ""},
                                                   {"40", ""}, {"50", ""},  {"60", ""},             {"80", ""}};
    return f;
}

const std::vector<TItemFinalidade>& FinalidadesBradesco() {
    static const std::vector<TItemFinalidade> f = {{"01", ""}, {"02", ""}, {"03", ""}, {"04", ""}, {"05", ""},
                                                   {"06", ""}, {"07", ""}, {"08", ""}, {"09", ""}};
    return f;
}

const std::vector<TSeletorFinalidade>& SeletoresFinalidade() {
    static const std::vector<TSeletorFinalidade> s = {
        {"rgTipoServicoBradesco", "TabBradescoCNAB240", "FINALIDADE_DOC", FinalidadesBradesco()},
        {"rgTipoServicoDupBradesco", "TabDupBancariaBradesco", "FINALIDADE_DOC", {{"01", ""}, {"02", ""}, {"03", ""}}},
        {"rgTipoServicoItau", "TabItau", "FINALIDADE_DOC", FinalidadesItau()},
        {"rgTipoServicoDupItau", "TabDupBancariaItau", "FINALIDADE_DOC", {{"20", "Fornecedores"}, {"98", ""}, {"22", ""}}},
        {"rgTipoServicoUnb", "TabUnibanco", "FINALIDADE_DOC", {{"1", ""}, {"2", ""}, {"3", ""}, {"4", ""}, {"7", ""}, {"8", ""}}},
        {"rgCamaraCompensacaoUnb", "TabCreditoCCUnb", "CODIGO_COMPENSACAO", {{"5", "DOC"}, {"7", "TED"}, {"8", "TED Especial"}}},
        {"rgTipoServicoBB", "pnlTipoServPagBB", "FINALIDADE_DOC", {{"20", ""}}},
        {"rgTipoServicoDupBB", "TabDupBancariaBB", "FINALIDADE_DOC", {{"98", ""}}},
        {"rgTipoServicoDupReal", "TabDupBancariaReal", "FINALIDADE_DOC", {{"22", ""}, {"98", ""}}},
    };
    return s;
}

const std::vector<TItensPorModalidade>& ItensPorModalidade() {
    static const std::vector<TItensPorModalidade> r = {
        {237, kCnab, "rgTipoServicoBradesco", {0, 5}, "01, 02, 03, 05, 10, 41", false},
        {237, kCnab, "rgTipoServicoBradesco", {1, 6, 7}, "01, 02, 03, 10, 41", false},
        {237, kCnab, "rgTipoServicoBradesco", {2}, "01, 02, 03, 05, 10, 30, 31, 41, 43", false},
        {237, kCnab, "rgTipoServicoBradesco", {3}, "16, 17, 18, 19, 21, 22, 25, 27", false},
        {237, kCnab, "rgTipoServicoBradesco", {4}, "01, 02, 03, 04, 10, 41", false},
        {237, kCnab, "rgTipoServicoBradesco", {8}, "01, 02, 03, 05, 06, 10, 30, 31, 41, 43", false},
        {237, kCnab, "rgTipoServicoDupBradesco", {0}, "30, 31", false},
        {237, kCnab, "rgTipoServicoDupBradesco", {1}, "13, 30, 31", false},
        {237, kCnab, "rgTipoServicoDupBradesco", {2}, "19, 28", false},
        {341, 0, "rgTipoServicoItau", {0, 5}, "01, 02, 03, 05, 10, 41", false},
        {341, 0, "rgTipoServicoItau", {1, 6, 7}, "01, 02, 03, 10, 41", false},
        {341, 0, "rgTipoServicoItau", {2, 8}, "01, 02, 03, 05, 06, 07, 10, 13, 30, 31, 41, 43", false},
        {341, 0, "rgTipoServicoItau", {3}, "16, 17, 18, 19, 21, 22, 25, 27, 28, 29", false},
        {341, 0, "rgTipoServicoItau", {4}, "01, 02, 03, 10, 41, 60", false},
        {341, 0, "rgTipoServicoDupItau", {0, 1}, "13, 30, 31", false},
        {341, 0, "rgTipoServicoDupItau", {2}, "19, 28", false},
        {409, 0, "rgTipoServicoUnb", {0, 1, 2, 3}, "01, 02", false},
        {409, 0, "rgTipoServicoUnb", {4, 5}, "04", false},
        {409, 0, "rgCamaraCompensacaoUnb", {2}, "01", false},
        {1, 0, "rgTipoServicoBB", {0}, "05", true},
        {1, 0, "rgTipoServicoDupBB", {}, "30, 31", true},
        {356, 0, "rgTipoServicoDupReal", {}, "30, 31", true},
    };
    return r;
}

const std::vector<TContaCredito>& ContasCredito() {
    using S = TSaidaBanco;
    static const std::vector<TContaCredito> c = {
        {"TabBrasil", "dbeCodBancoForn", "psqBancoBB1", {"", "", "", ""}, S::Nomeia},
        {"TabSantander", "dbeCodBancoFornSantander", "psqBancoSantander1", {"", "", "", ""}, S::Nomeia},
        {"tabBanrisul", "edtBanrisulBancoFornecedor", "btnBanrisulBancoFornecedor",
         {"edtBanrisulAgenciaFornecedor", "edtBanrisulDigitoAgenciaFornecedor", "edtBanrisulContaCorrenteFornecedor",
          "edtBanrisulDigitoContaCorrenteFornecedor"},
         S::Recusa},
        {"TabBradescoCNAB240", "dbeCodBancoFornBradesco", "psqBancoBradesco", {"", "", "", ""}, S::Avisa},
        {"TabItau", "dbeCodBancoFornItau", "psqBancoItau1", {"", "", "", ""}, S::Nomeia},
        {"TabReal", "dbeCodBancoFornReal", "psqBancoReal1", {"", "", "", ""}, S::Nomeia},
        {"TabUnibanco", "dbeCodBancoFornUnb", "psqBancoUnb1", {"", "", "", ""}, S::Nomeia},
        {"tabSafra", "edtSafraBancoFornecedor", "btnSafraBancoFornecedor", {"", "", "", ""}, S::Recusa},
        {"tabSofisa", "edtSofisaBancoFornecedor", "btnSofisaBancoFornecedor", {"", "", "", ""}, S::Recusa},
        {"TabCitibank", "dbeCodBancoFornCtb", "psqBancoCtb1", {"", "", "", ""}, S::Nomeia},
        {"TabSicredi", "Edt_CredioBancoFornecedorSicredi", "SpB_CredioBancoFornecedorSicredi", {"", "", "", ""}, S::Valida},
        {"TbSSicoob", "DBEdit156", "SpeedButton29", {"", "", "", ""}, S::Recusa},
    };
    return c;
}

std::string PainelFavorecido(const std::string& Aba, bool Dados) {
    // the tabs that name their panels; the others take the generic names
    static const std::tuple<const char*, const char*, const char*> kPaineis[] = {
        {"TabItau", "pnlFavorecidoItau", "pnlDadosFavorecidoItau"},
        {"tabBanrisul", "PnlBanrisulFavorecido", ""},
        {"tabSafra", "PnlSafraFavorecido", ""},
        {"tabSofisa", "pnlSofisaFavorecido", ""},
        {"TbSSicoob", "", "PnlFavorecidoCPF_CNPJSicoob"},
        {"TabSicredi", "", "Pnl_FavorecidoCPF_CNPJSicredi"},
    };
    for (const auto& [aba, favorecido, dados] : kPaineis) {
        const char* proprio = Dados ? dados : favorecido;
        if (Aba == aba && *proprio) return proprio;
    }
    return (Dados ? "pnlDadosFavorecido_" : "pnlFavorecido_") + Aba;
}

const TContaCredito* ContaDaAba(const std::string& Aba) {
    for (const auto& c : ContasCredito())
        if (Aba == c.Aba) return &c;
    return nullptr;
}

std::string NomeEditConta(const TContaCredito& Conta, int Qual) {
    static const char* const kGenericos[] = {"edtAgenciaFornecedor_", "edtDigitoAgenciaFornecedor_", "edtContaFornecedor_",
                                             "edtDigitoContaFornecedor_"};
    const char* proprio = Conta.Conta[Qual];
    return *proprio ? std::string(proprio) : std::string(kGenericos[Qual]) + Conta.Aba;
}

// ---- the editor's seam

namespace {
class TModalidadeEditor : public IModalidadeTituloPagar {
public:
    // The editor may ask twice while it is created; it keeps one form.
    explicit TModalidadeEditor(TComponent* Editor) {
        form_ = Editor->FindComponentAs<TF_Titulo_Pagar_Detalhe_Modalidade>("F_Titulo_Pagar_Detalhe_Modalidade");
        if (!form_) form_ = Create<TF_Titulo_Pagar_Detalhe_Modalidade>(Editor);
    }
    void NovoRegistro(TQuery* q) override { form_->NovoRegistro(q); }
    void AlteraRegistro(TQuery* q) override { form_->AlteraRegistro(q); }
    void ExcluiRegistro(TQuery* q) override { form_->ExcluiRegistro(q); }
    void SetaValorCampoBoleto(bool todos) override { form_->SetaValorCampoBoleto(todos); }
    std::string leiaute_pagfor() const override { return form_->leiaute_pagfor; }

private:
    TF_Titulo_Pagar_Detalhe_Modalidade* form_;  // owned by the editor
};
}  // namespace

void RegistraModalidadeTituloPagar() {
    FabricaModalidade = [](TComponent* Editor) -> std::unique_ptr<IModalidadeTituloPagar> {
        return std::make_unique<TModalidadeEditor>(Editor);
    };
}

}  // namespace vs::payables

using namespace vs::payables;

namespace {
// The tax page of Banrisul, Sofisa and Sicoob: reference, payment code and period controls.
struct TTributoTab {
    int Banco;
    const char* Pagina;
    const char *LblRef, *EdtRef, *LblCod, *EdtCod, *BtnCod, *TxtCod, *LblExercicio, *EdtExercicio;
};
const TTributoTab kTributos[] = {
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
const char* BotaoDe(const TAbaBanco& a, int qual) {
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
const char* BotaoBancoBoleto(const TAbaBanco& a) { return BotaoDe(a, 0); }
const char* BotaoTipoCodBar(const TAbaBanco& a) { return BotaoDe(a, 1); }
const char* BotaoLimpaCodBar(const TAbaBanco& a) { return BotaoDe(a, 2); }
const char* RotuloLayout(const TAbaBanco& a) { return BotaoDe(a, 3); }
const char* BotaoCadastroBancos(const TAbaBanco& a) { return BotaoDe(a, 4); }
std::string EditCampoBoleto(const TAbaBanco& a) {
    const char* n = BotaoDe(a, 5);
    return *n ? std::string(n) : std::string("dbeCampoBoleto_") + a.Aba;
}

// The bank registry, for a bank the user has to add before choosing it.
void AbreCadastroBancos() {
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
const TLimpaArrecadacao kLimpaArrecadacao[] = {
    {41, "SpeedButton39", ""},
    {756, "SpeedButton30", "SpeedButton32"},
    {748, "", "Spb_SicrediCodBrrasLimpaLinhaDigitavel"},
    {637, "", "btnSofisaCodBrrasLimpaLinhaDigitavel"},
};

const char* const kColunasBoleto[] = {"CODIGO_BARRA_BOLETO", "LINHA_DIGITAVEL_BLOCO1", "LINHA_DIGITAVEL_BLOCO2", "LINHA_DIGITAVEL_BLOCO3",
                                      "LINHA_DIGITAVEL_BLOCO4", "DATA_VENCIMENTO_BOLETO", "DATA_PAGAMENTO_BOLETO"};
const char* const kColunasTributo[] = {"ID_FGTS", "NUMERO_LACRE_CONECT_SOCIAL", "DIGITO_LACRE_CONECT_SOCIAL", "CODIGO_RECEITA_TRIBUTO",
                                       "NUMERO_REFERENCIA_TRIBUTO", "TIPO_CONTRIBUINTE", "ID_CONTRIBUINTE", "NOME_CONTRIBUINTE",
                                       "EXERCICIO", "VALOR_OUTRAS_ENTIDADES", "CODIGO_PARAMETRO_PAG_INSS",
                                       "DESCRICAO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS"};
const char* const kColunasConta[] = {"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO", "CODIGO_AGENCIA_FORNECEDOR",
                                     "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"};
const TAbaPix kPix[] = {
    {341, "cxTipoChave", "memoChave", true, "memoPixQrCode_TabItau", "cxDBRG_itau_pix", 2},
    {237, "cxDBRG_tipo_chave_pix", "DBM_chave_pix", false, "memoPixQrCode_TabBradescoCNAB240", "cxDBRG_tipo_do_pagamento", 0},
    {637, "ckb_Sofisa_tipo_chave_pix", "edt_Sofisa_chave_pix", false, "edt_sofisa_pix_qrcode"},
    {41, "ckb_Banrisul_tipo_chave_pix", "edt_Banrisul_chave_pix", false},
};
const std::vector<TItemFinalidade>& FinalidadesPix(int Banco) { return Banco == 341 ? FinalidadesItau() : FinalidadesBradesco(); }

// The tax-field panels of the older tabs' tax pages, by prefix (the tab's suffix follows).
const char* const kPaineisTributo[] = {"pnlDataExercicio",     "pnlParcelaTributo",     "pnlReceitaTributo",
                                       "pnlValorOutrasEntidades", "pnlIeTributo",       "pnlDividaAtivaTributo",
                                       "pnlTipoServicoTributo", "pnlHonorario",          "pnlCodigoPagamento",
                                       "pnlNumReferencia",      "pnlFGTS"};

// The FGTS boxes, by the page they sit on.
const std::pair<const char*, const char*> kCaixasFGTS[] = {
    {"TabDupBancariaBB", "ckPagFGTSBB"},
    {"TabDupBancariaReal", "ckPagFGTSReal"},
    {"tabBanrisulContasTributosComCodigoBarras", "cxDBCheckBox2"},
    {"tabSofisaContasTributosComCodigoBarras", "cxDBCheckBox1"},
    {"TbSContasTributosComCodigoBarrasSicoob", "CkBPgtoFGTSSicoob"},
    {"TbSContasTributosComCodigoBarrasSicredi", "CkBPgtoFGTSSicredi"},
};

TDataSource* FonteModalidades() { return F_Titulo_Pagar_Detalhe ? F_Titulo_Pagar_Detalhe->DS_Titulo_Modalidade : nullptr; }
}  // namespace

TF_Titulo_Pagar_Detalhe_Modalidade::TF_Titulo_Pagar_Detalhe_Modalidade(TComponent* AOwner) : TF_DetailGrid2(AOwner) {
    SetName("F_Titulo_Pagar_Detalhe_Modalidade");
    SetCaption("Modalidade de Pagamento");
    auto* editor = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(AOwner);
    DS_Titulo_Modalidade = editor ? editor->DS_Titulo_Modalidade : FonteModalidades();

    Q_Grid = NovoComponente<TRxMemoryData>(this, nullptr, "Q_Grid");
    Q_Grid->FieldDefs.Add("DESCRICAO_CAMPO", ftString, 100);
    Q_Grid->FieldDefs.Add("VALOR_CAMPO", ftString, 100);
    Q_Grid->FieldDefs.Add("NOME_CAMPO", ftString, 30);
    // the rows come only from the layout
    Q_Grid->BeforeInsert = [](TDataSet*) { Abort(); };
    Q_Grid->BeforeScroll = [this](TDataSet*) { SetaValorCampoBoleto(false); };
    Q_Grid->AfterScroll = [this](TDataSet*) { SetaValorCampoBoleto(false); };
    DS_Grid = NovoComponente<TDataSource>(this, nullptr, "DS_Grid");
    DS_Grid->SetDataSet(Q_Grid);
    auto lista = [this](const char* nome, const char* fonte, const char* sql, TDataSource*& ds) {
        TQuery* q = NovaConsulta(this, nome, sql);
        ds = NovoComponente<TDataSource>(this, nullptr, fonte);
        ds->SetDataSet(q);
        return q;
    };
    Q_ModalidadePagFor = lista("Q_ModalidadePagFor", "DS_ModalidadePagFor",
                               "SELECT MODALIDADE_PAGAMENTO, DESCRICAO_MODALIDADE, CODIGO_BANCO, TIPO, EVIAR_OBSERVACAO FROM"
                               " KODRU_FIN.V_DESCRICAO_MODALIDADE_PAGTO WHERE CODIGO_BANCO = :CODIGO_BANCO ORDER BY DESCRICAO_MODALIDADE",
                               DS_ModalidadePagFor);
    Q_FinalidadeDocPagto = lista("Q_FinalidadeDocPagto", "DS_FinalidadeDocPagto",
                                 "SELECT FINALIDADE_DOC, DESCRICAO_FINALIDADE_DOC, CODIGO_BANCO FROM KODRU_FIN.V_FINALIDADE_DOC_PAGTO"
                                 " WHERE CODIGO_BANCO = :CODIGO_BANCO",
                                 DS_FinalidadeDocPagto);
    Q_CompTipoServicoPagto = lista("Q_CompTipoServicoPagto", "DS_CompTipoServicoPagto",
                                   "SELECT COMP_TIPO_SERVICO, DESCRICAO_COMP_TIPO_SERVICO, CODIGO_BANCO FROM"
                                   " KODRU_FIN.V_COMP_TIPO_SERVICO_PAGTO WHERE CODIGO_BANCO = :CODIGO_BANCO",
                                   DS_CompTipoServicoPagto);
    Q_FinalidadeTedPagto = lista("Q_FinalidadeTedPagto", "DS_FinalidadeTedPagto",
                                 "SELECT FINALIDADE_TED, DESCRICAO_FINALIDADE_TED, CODIGO_BANCO FROM KODRU_FIN.V_FINALIDADE_TED_PAGTO"
                                 " WHERE CODIGO_BANCO = :CODIGO_BANCO",
                                 DS_FinalidadeTedPagto);
    Q_EmpresaLocal = NovaConsulta(this, "Q_EmpresaLocal",
                                  "SELECT CGC, RAZAO_SOCIAL, TIPO_PESSOA FROM KODRU_FIS.EMPRESA WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
    Q_ParametroPerifericos =
        NovaConsulta(this, "Q_ParametroPerifericos",
                     "SELECT * FROM KODRU_PCP.PARAMETRO_BALANCA WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA AND ESTACAO = :ESTACAO");

    ComPortLeitor = NovoComponente<TComPort>(this, nullptr, "ComPortLeitor");
    ComDataPacketLeitor = NovoComponente<TComDataPacket>(this, nullptr, "ComDataPacketLeitor");
    ComDataPacketLeitor->SetComPort(ComPortLeitor);
    ComDataPacketLeitor->StopString = "\r\n";
    ComDataPacketLeitor->OnPacket = [this](TObject* s, const std::string& t) { ComDataPacketLeitorPacket(s, t); };
    // the reader is read on the form's own thread, between user actions
    TimerLeitor = NovoComponente<TTimer>(this, nullptr, "TimerLeitor");
    TimerLeitor->SetInterval(100);
    TimerLeitor->SetEnabled(false);
    TimerLeitor->OnTimer = [this](TObject*) {
        try {
            ComPortLeitor->Poll();
        } catch (EAbort&) {
        }
    };
    ComPortLeitor->OnConnectionChange = [this](TObject*, bool ligado) {
        TimerLeitor->SetEnabled(ligado);
        for (const char* rotulo : {"lblCodBarBrd", "lblCodBarHSBC", "lblCodBarBrasil", "lblCodBarraReal", "lblCodBarraUnb",
                                   "lblCodBarraCtb", "lblCodBarraItau", "lblCodBarraSantander", "Label235", "Label263", "Label269",
                                   "lblSofisaLeitorCodBarraDesativado", "lblBanrisulLeitorCodBarraDesativado",
                                   "lblSafraLeitorCodBarraDesativado", "LblCodBarSicoob", "LblCodBarCtoSicoob", "Lbl_CodBarSicredi",
                                   "LblCodBarCtoSicredi"})
            if (auto* l = Controle<TLabel>(rotulo)) l->SetCaption(ligado ? "Leitor CodBar ativado" : "Leitor CodBar desativado");
    };

    auto botao = [this](const char* nome, const char* titulo, const char* dica) {
        auto* b = NovoComponente<TSpeedButton>(this, ToolBar1 ? static_cast<TWinControl*>(ToolBar1) : this, nome);
        b->SetCaption(titulo);
        b->SetHint(dica);
        return b;
    };
    B_AtualizaCadForn = botao("B_AtualizaCadForn", "&Atualizar Fornecedor", "Atualizar dados de conta corrente no cadastro do fornecedor");
    B_Leitor = botao("B_Leitor", "&Leitor", "Possibilita configurar o Dispositivo Óptico (Leitor CodBar)");
    B_Leitor->OnClick = [this](TObject* s) { B_LeitorClick(s); };
    B_AtualizaCadForn->OnClick = [this](TObject* s) { B_AtualizaCadFornClick(s); };

    Panel1 = NovoComponente<TPanel>(this, this, "Panel1");
    DBEdit2 = NovoComponente<TDBEdit>(this, Panel1, "DBEdit2");
    DBEdit2->SetDataSource(DS_Titulo_Modalidade);
    DBEdit2->SetDataField("CODIGO_BANCO_MODALIDADE");
    DBEdit2->SetTabStop(true);
    DBEdit2->OnExit = [this](TObject* s) { DBEdit2Exit(s); };
    DBEdit2->OnKeyDown = [this](TObject* s, Word& k, TShiftState) { TeclaPesquisa(s, k, SpeedButton6); };
    DBText2 = NovoComponente<TDBText>(this, Panel1, "DBText2");
    DBText2->SetDataSource(DS_Titulo_Modalidade);
    DBText2->SetDataField("BANCO_MODALIDADE");
    SpeedButton6 = NovoComponente<TSpeedButton>(this, Panel1, "SpeedButton6");
    SpeedButton6->SetHint("Pesquisa Banco");
    SpeedButton6->OnClick = [this](TObject* s) { SpeedButton6Click(s); };
    SpeedButton7 = NovoComponente<TSpeedButton>(this, Panel1, "SpeedButton7");
    SpeedButton7->SetHint("Cadastrar Bancos");
    SpeedButton7->OnClick = [](TObject*) { AbreCadastroBancos(); };
    PageControl1 = NovoComponente<TPageControl>(this, this, "PageControl1");
    PageControl1->OnChange = [this](TObject*) { AtualizaCamposModalidade(); };
    MontaAbas();
    MontaPagForHsbc();
    F_Titulo_Pagar_Detalhe_Modalidade = this;
}

TF_Titulo_Pagar_Detalhe_Modalidade::~TF_Titulo_Pagar_Detalhe_Modalidade() {
    if (F_Titulo_Pagar_Detalhe_Modalidade == this) F_Titulo_Pagar_Detalhe_Modalidade = nullptr;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::MontaAbas() {
    TDataSource* ds = DS_Titulo_Modalidade;
    auto dbedit = [&](TWinControl* pai, const std::string& nome, const char* campo) {
        auto* e = NovoComponente<TDBEdit>(this, pai, nome);
        e->SetDataSource(ds);
        e->SetDataField(campo);
        e->SetTabStop(true);
        return e;
    };
    auto grupoDB = [this](TWinControl* pai, const char* nome, const char* campo, const TItensGrupo& itens) {
        return GrupoDB(pai, nome, campo, itens);
    };
    auto seletor = [&](TWinControl* pai, const std::string& nome) {
        auto* r = NovoComponente<TRadioGroup>(this, pai, nome);
        r->Items()->Add("Código de Barra");
        r->Items()->Add("Linha Digitável");
        r->SetItemIndex(0);
        return r;
    };
    for (const TAbaBanco& a : AbasBanco()) {
        auto* aba = NovoComponente<TTabSheet>(this, PageControl1, a.Aba);
        aba->SetPageControl(PageControl1);
        aba->SetCaption(a.Titulo);
        auto* pags = NovoComponente<TPageControl>(this, aba, a.Paginas);
        TTabSheet* subs[kPaginasModalidade] = {};
        for (int i = 0; i < kPaginasModalidade; ++i) {
            if (!*a.Sub[i]) continue;
            subs[i] = NovoComponente<TTabSheet>(this, pags, a.Sub[i]);
            subs[i]->SetPageControl(pags);
        }
        std::string suf = a.Aba;
        NovoComponente<TPanel>(this, aba, PainelFavorecido(suf, false));
        NovoComponente<TPanel>(this, aba, PainelFavorecido(suf, true));
        TWinControl* boleto = subs[1] ? static_cast<TWinControl*>(subs[1]) : aba;
        auto* rg = seletor(boleto, a.Seletor);
        auto* cb = NovoComponente<TEdit>(this, boleto, a.CodBar);
        cb->SetMaxLength(47);
        cb->SetTabStop(true);
        auto* bb = dbedit(boleto, a.BancoBoleto, "CODIGO_BANCO_FORNECEDOR");
        auto* tc = dbedit(boleto, a.TipoCodBar, "ID_TIPO_CODBAR");
        NovoComponente<TLabel>(this, boleto, a.LblBanco);
        NovoComponente<TLabel>(this, boleto, a.LblTipo);
        const TAbaBanco* pa = &a;
        auto* pb = NovoComponente<TSpeedButton>(this, boleto, BotaoBancoBoleto(a));
        pb->SetHint("Pesquisa Banco");
        auto* pt = NovoComponente<TSpeedButton>(this, boleto, BotaoTipoCodBar(a));
        pb->OnClick = [this, pa, bb](TObject*) {
            if (PesquisaBancoFornecedor(bb)) AtualizaBancoFornecedor(*pa, pa->Banco == 748);
        };
        pt->OnClick = [this, pa, bb, tc](TObject*) {
            // without the boleto's bank there is no type to list
            if (Campo("CODIGO_BANCO_FORNECEDOR").empty()) {
                Foca(bb);
                return;
            }
            if (PesquisaTipoCodBar(tc)) AtualizaTipoCodBar(*pa);
        };
        bb->OnKeyDown = [this, pb](TObject* s, Word& k, TShiftState) { TeclaPesquisa(s, k, pb); };
        tc->OnKeyDown = [this, pt](TObject* s, Word& k, TShiftState) { TeclaPesquisa(s, k, pt); };
        cb->OnExit = [this, pa](TObject*) { CodBarExit(*pa); };
        cb->OnKeyDown = [this, pa](TObject*, Word& k, TShiftState) {
            if (k == 13) CodBarEnter(*pa);
        };
        bb->OnExit = [this, pa](TObject*) { AtualizaBancoFornecedor(*pa, pa->Banco == 748); };
        tc->OnExit = [this, pa](TObject*) { AtualizaTipoCodBar(*pa); };
        // the label beside the edit names the layout chosen
        auto* rotulo = NovoComponente<TLabel>(this, boleto, RotuloLayout(a));
        rotulo->SetCaption(rg->Items()->Strings(0));
        rg->OnClick = [this, rg, rotulo](TObject*) {
            if (rg->ItemIndex() >= 0) rotulo->SetCaption(rg->Items()->Strings(rg->ItemIndex()));
            CarregaCamposBoleto();
        };
        // the layout's fields, one row each, their values typed into the grid
        auto* grade = NovoComponente<TDBCtrlGrid>(this, boleto, a.Banco == 41 ? std::string("DBCtrlGrid10") : "DBCtrlGrid_" + suf);
        grade->SetDataSource(DS_Grid);
        auto* descricao = NovoComponente<TDBText>(this, grade, "dbtCampoBoleto_" + suf);
        descricao->SetDataSource(DS_Grid);
        descricao->SetDataField("DESCRICAO_CAMPO");
        auto* valor = NovoComponente<TDBEdit>(this, grade, EditCampoBoleto(a));
        valor->SetDataSource(DS_Grid);
        valor->SetDataField("VALOR_CAMPO");
        valor->SetTabStop(true);
        valor->OnExit = [this](TObject*) { SetaValorCampoBoleto(false); };
        auto* cadastro = NovoComponente<TSpeedButton>(this, boleto, BotaoCadastroBancos(a));
        cadastro->SetHint("Cadastrar Bancos");
        cadastro->OnClick = [](TObject*) { AbreCadastroBancos(); };
        auto* limpa = NovoComponente<TSpeedButton>(this, boleto, BotaoLimpaCodBar(a));
        limpa->OnClick = [this, cb](TObject*) {
            cb->Clear();
            Foca(cb);
        };
        if (const TContaCredito* conta = subs[0] ? ContaDaAba(a.Aba) : nullptr) {
            auto* bc = dbedit(subs[0], conta->Banco, "CODIGO_BANCO_FORNECEDOR");
            bc->OnExit = [this, pa](TObject* s) { SaidaBancoCredito(*pa, static_cast<TWinControl*>(s)); };
            // The credit's bank by name: the search writes the code and the exit names it.
            auto* bp = NovoComponente<TSpeedButton>(this, subs[0], conta->Botao);
            bp->SetHint("Pesquisa Banco");
            bp->OnClick = [this, pa, bc](TObject*) {
                if (PesquisaBancoFornecedor(bc)) SaidaBancoCredito(*pa, bc);
            };
            bc->OnKeyDown = [this, bp](TObject* s, Word& k, TShiftState) { TeclaPesquisa(s, k, bp); };
            // the supplier's branch and account the credit goes to
            const char* const campos[] = {"CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR",
                                          "DIGITO_CONTA_FORNECEDOR"};
            for (int i = 0; i < 4; ++i) dbedit(subs[0], NomeEditConta(*conta, i), campos[i]);
        }
    }
    for (const TAbaArrecadacao& t : AbasArrecadacao()) {
        const TAbaBanco* a = AbaDoBanco(t.Banco, "CNAB 240");
        TWinControl* pai = FindComponent(a->Sub[4]) ? static_cast<TWinControl*>(Controle<TTabSheet>(a->Sub[4])) : this;
        auto* rg = seletor(pai, t.Seletor);
        auto* cb = dbedit(pai, t.CodBar, "CODIGO_BARRA_BOLETO");
        const TAbaArrecadacao* pt = &t;
        cb->OnExit = [this, pt](TObject*) { ArrecadacaoExit(*pt); };
        for (int i = 0; i < 4; ++i) {
            auto* b = dbedit(pai, t.Blocos[i], ("LINHA_DIGITAVEL_BLOCO" + std::to_string(i + 1)).c_str());
            b->SetMaxLength(12);
            b->OnExit = [this, pt](TObject* s) { BlocoExit(*pt, static_cast<TWinControl*>(s)); };
        }
        auto* v = NovoComponente<TDBDateEdit>(this, pai, t.Vencimento);
        v->SetDataSource(ds);
        v->SetDataField("DATA_VENCIMENTO_BOLETO");
        dbedit(pai, t.Valor, "VALOR")->SetReadOnly(true);
        rg->OnClick = [this, rg](TObject*) { AjustaLayoutTributos(rg->ItemIndex() == 1 ? "L" : "B"); };
        for (const TLimpaArrecadacao& l : kLimpaArrecadacao) {
            if (l.Banco != t.Banco) continue;
            if (*l.CodBar)
                NovoComponente<TSpeedButton>(this, pai, l.CodBar)->OnClick = [this, cb](TObject*) {
                    cb->Clear();
                    Foca(cb);
                    Limpa({"CODIGO_BARRA_BOLETO"});
                };
            if (*l.Blocos)
                NovoComponente<TSpeedButton>(this, pai, l.Blocos)->OnClick = [this](TObject*) {
                    Limpa({"LINHA_DIGITAVEL_BLOCO1", "LINHA_DIGITAVEL_BLOCO2", "LINHA_DIGITAVEL_BLOCO3", "LINHA_DIGITAVEL_BLOCO4",
                           "LINHA_DIGITAVEL_BOLETO"});
                };
        }
    }
    for (const TAbaPix& x : kPix) {
        const TAbaBanco* a = AbaDoBanco(x.Banco, "CNAB 240");
        TWinControl* pai = a && *a->Sub[5] ? static_cast<TWinControl*>(Controle<TTabSheet>(a->Sub[5]))
                                           : static_cast<TWinControl*>(Controle<TTabSheet>(a->Sub[0]));
        if (x.Banco == 41) {
            pnlBanrisulPix = NovoComponente<TPanel>(this, pai, "pnlBanrisulPix");
            pai = pnlBanrisulPix;
        }
        auto* g = NovoComponente<TDBRadioGroup>(this, pai, x.Tipo);
        for (const char* k : {"Telefone", "E-mail", "CPF/CNPJ", "Chave Aleatória"}) g->Items()->Add(k);
        for (const char* v : {"01", "02", "03", "04"}) g->Values()->Add(v);
        if (x.Banco == 41) {
            g->Items()->Add("Dados Bancários");
            g->Values()->Add("05");
            grupoDB(pai, "ckb_Banrisul_tipo_conta_pix", "TIPO_CONTA",
                    {{"Conta Corrente", "01"}, {"Conta Pagamento", "02"}, {"Conta Poupança", "03"}});
        }
        g->SetDataSource(ds);
        g->SetDataField("TIPO_CHAVE");
        auto* m = NovoComponente<TDBMemo>(this, pai, x.Chave);
        m->SetDataSource(ds);
        m->SetDataField("CHAVE_PIX");
        m->SetMaxLength(40);
        const TAbaPix* px = &x;
        m->OnKeyPress = [this, px](TObject*, char32_t& k) { ChavePixKeyPress(*px, k); };
        m->OnExit = [this, px](TObject*) { ChavePixExit(*px); };
        g->OnClick = [this, px](TObject*) { TipoChavePixChange(*px); };
        if (*x.QrCode) {
            auto* q = NovoComponente<TDBMemo>(this, pai, x.QrCode);
            q->SetDataSource(ds);
            q->SetDataField("PIX_QRCODE");
        }
        if (*x.Finalidade) {
            auto* f = NovoComponente<TDBRadioGroup>(this, pai, x.Finalidade);
            for (const auto& i : FinalidadesPix(x.Banco)) {
                f->Items()->Add(*i.Texto ? i.Texto : i.Valor);
                f->Values()->Add(i.Valor);
            }
            f->SetDataSource(ds);
            f->SetDataField("FINALIDADE_DOC");
        }
    }
    // Santander's observation, account-type, clearing and service panels
    {
        auto* credito = Controle<TTabSheet>("TabCreditoCCSantander");
        auto* obs = NovoComponente<TPanel>(this, Controle<TTabSheet>("TabSantander"), "pnlObservacao");
        auto* memo = NovoComponente<TDBMemo>(this, obs, "DBMemoObservacaoPagFor");
        if (F_Titulo_Pagar) memo->SetDataSource(F_Titulo_Pagar->DS_TituloPagar);
        memo->SetDataField("OBSERVACAO_PAGFOR");
        memo->SetReadOnly(true);
        auto painel = [&](const char* nome) { return NovoComponente<TPanel>(this, credito, nome); };
        grupoDB(painel("pnlTipoContaSantander"), "rgTipoContaSantander", "TIPO_CONTA", {{"Conta Corrente", "CC"}, {"Poupança", "PP"}});
        grupoDB(painel("pnlCamaraCompensacaoSantander"), "rgCamaraCompensacaoSantander", "CODIGO_COMPENSACAO",
                {{"DOC", "700"}, {"TED", "018"}});
        painel("pnlTipoServicoSantander");
    }
    // Safra's clearing channel, document type and occurrence, on the credit and the collection sheets
    {
        auto* credito = Controle<TTabSheet>("tabSafraContaCorrente");
        auto* titulo = Controle<TTabSheet>("tabSafraTitulo");
        grupoDB(NovoComponente<TPanel>(this, credito, "pnlSafraCamaraCompensacao"), "rgpSafraCamaraCompensacao", "CODIGO_COMPENSACAO",
                {{"DOC", "01"}, {"TED", "02"}, {"CC", "03"}});
        const TItensGrupo tipos = {{"DUP", "DUP"}, {"NF", "NF"}, {"REC", "REC"}, {"NFF", "NFF"}, {"BLQ", "BLQ"}, {"OUT", "OUT"}, {"NP", "NP"}};
        const TItensGrupo ocorrencias = {{"01", "01"}, {"02", "02"}, {"03", "03"}, {"04", "04"}, {"05", "05"}, {"06", "06"}};
        grupoDB(credito, "rgSafraTipoDocumento", "TIPO_DOCUMENTO", tipos);
        grupoDB(credito, "rgSafraCodigoOcorrencia", "INDICATIVO_FORMA_PAGAMENTO", ocorrencias);
        grupoDB(titulo, "rgSafraTipoDocumentoTT", "TIPO_DOCUMENTO", tipos);
        grupoDB(titulo, "rgSafraCodigoOcorrenciaTT", "INDICATIVO_FORMA_PAGAMENTO", ocorrencias);
    }
    // the purpose selectors of the older tabs (Banco do Brasil's in its payment-type panel)
    NovoComponente<TPanel>(this, Controle<TTabSheet>("TabCreditoCCBB"), "pnlTipoServPagBB");
    for (const TSeletorFinalidade& f : SeletoresFinalidade()) {
        TItensGrupo itens;
        for (const auto& i : f.Itens) itens.emplace_back(*i.Texto ? i.Texto : i.Valor, i.Valor);
        GrupoDB(Controle<TWinControl>(f.Pagina), f.Nome, f.Campo, itens);
    }
    // the FGTS boxes: a bill or tax paid as FGTS
    for (auto [pagina, nome] : kCaixasFGTS) {
        auto* c = NovoComponente<TDBCheckBox>(this, Controle<TTabSheet>(pagina), nome);
        c->SetCaption("Pagamento de FGTS");
        c->SetValueChecked("1");
        c->SetValueUnchecked("0");
        c->SetDataSource(ds);
        c->SetDataField("PAGAMENTO_FGTS");
        c->OnClick = [this, c](TObject*) { PagamentoFGTSChange(c); };
    }
    // the modality lists of the banks whose layouts are in the database
    for (auto [banco, nome] : {std::pair{41, "cmbBanrisulModalidade"}, {422, "cmbSafraModalidade"}, {637, "cmbSofisaModalidade"},
                               {748, "LkCSicrediModalidade"}, {756, "DBLkC_ModalidadeSicoob"}}) {
        auto* l = NovoComponente<TDBLookupComboBox>(this, Controle<TTabSheet>(AbaDoBanco(banco, "")->Aba), nome);
        l->SetListSource(DS_ModalidadePagFor);
        l->SetKeyField("MODALIDADE_PAGAMENTO");
        l->SetListField("DESCRICAO_MODALIDADE");
        l->SetDataSource(ds);
        l->SetDataField("MODALIDADE_PAGAMENTO");
        l->OnCloseUp = [this, l](TObject*) {
            if (Editavel()) Define("DESCRICAO_MODALIDADE", Variant(l->Text()));
            AtualizaCamposModalidade();
        };
    }
    rgpBanrisulCamaraCompensacao =
        NovoComponente<TDBRadioGroup>(this, Controle<TTabSheet>("tabBanrisulContaCorrente"), "rgpBanrisulCamaraCompensacao");
    for (const char* k : {"DOC", "TED", "PIX"}) rgpBanrisulCamaraCompensacao->Items()->Add(k);
    for (const char* v : {"700", "018", "009"}) rgpBanrisulCamaraCompensacao->Values()->Add(v);
    rgpBanrisulCamaraCompensacao->SetDataSource(ds);
    rgpBanrisulCamaraCompensacao->SetDataField("CODIGO_COMPENSACAO");
    rgpBanrisulCamaraCompensacao->OnClick = [this](TObject* s) { rgpBanrisulCamaraCompensacaoClick(s); };
    for (const TListaFixa& lf : ListasFixas()) {
        auto* c = NovoComponente<TDBComboBox>(this, Controle<TTabSheet>(AbaDoBanco(lf.Banco, "CNAB 240")->Aba), lf.Combo);
        c->SetStyle(csDropDownList);
        for (const auto& i : lf.Itens) c->Items()->Add(i.Texto);
        c->SetDataSource(ds);
        c->SetDataField("DESCRICAO_MODALIDADE");
        const TListaFixa* pl = &lf;
        c->OnChange = [this, pl, c](TObject*) { ListaFixaChange(*pl, c->ItemIndex()); };
    }
    // the panels of the tax pages of the older tabs
    for (int banco : {1, 33, 237, 341, 356, 409}) {
        std::string suf = SufixoTributo(banco, "CNAB 240");
        TWinControl* pagina = Controle<TTabSheet>(AbaDoBanco(banco, "CNAB 240")->Sub[2]);
        for (const char* p : kPaineisTributo) NovoComponente<TPanel>(this, pagina, p + suf);
        NovoComponente<TLabel>(this, Controle<TPanel>("pnlDataExercicio" + suf), "lblExercicio" + suf);
        dbedit(Controle<TPanel>("pnlNumReferencia" + suf), "dbeNumReferencia" + suf, "NUMERO_REFERENCIA_TRIBUTO");
    }
    // the INSS payment code of the tax pages
    for (auto [pagina, nome, botao] :
         {std::tuple{"tabBanrisulTributo", "edtBanrisulTributoCodPagamento", "btnBanrisulTributoCodPagamento"},
          {"tabSofisaTributo", "edtSofisaTributoCodPagamento", "btnSofisaTributoCodPagamento"},
          {"TbSTributoSicoob", "Edt_CodigoPagamentoSicoob", "SpBCodigoPagamentoSicoob"},
          {"TbSTributoSicredi", "EdtSicrediTributoCodPagamento", "SpbSicrediTributoCodPagamento"},
          {"TabTributoItau", "dbtCodigoPagamentoItau", "psqCodigoPagamentoItau"},
          {"TabTributoBradesco", "dbtCodigoPagamentoBradesco", "psqCodigoPagamentoBradesco"}}) {
        auto* e = dbedit(Controle<TTabSheet>(pagina), nome, "CODIGO_PARAMETRO_PAG_INSS");
        auto* b = NovoComponente<TSpeedButton>(this, Controle<TTabSheet>(pagina), botao);
        e->OnExit = [this](TObject*) { BuscaParametroINSS(); };
        e->OnKeyDown = [this, b](TObject* s, Word& k, TShiftState) { TeclaPesquisa(s, k, b); };
        b->OnClick = [this, e](TObject*) {
            if (PesquisaParametroINSS(e)) BuscaParametroINSS();
        };
    }
    for (const TTributoTab& t : kTributos) {
        auto* pag = Controle<TTabSheet>(t.Pagina);
        NovoComponente<TLabel>(this, pag, t.LblRef)->SetCaption("Nº Referência (Tributo)");
        dbedit(pag, t.EdtRef, "NUMERO_REFERENCIA_TRIBUTO");
        if (*t.LblCod) NovoComponente<TLabel>(this, pag, t.LblCod);
        if (*t.TxtCod) {
            auto* d = NovoComponente<TDBText>(this, pag, t.TxtCod);
            d->SetDataSource(ds);
            d->SetDataField("DESCRICAO_PARAMETRO_PAG_INSS");
        }
        NovoComponente<TLabel>(this, pag, t.LblExercicio);
        dbedit(pag, t.EdtExercicio, "EXERCICIO");
    }
    // the reader's indicators, one per page that takes scans
    for (const char* rotulo : {"lblCodBarBrd", "lblCodBarHSBC", "lblCodBarBrasil", "lblCodBarraReal", "lblCodBarraUnb", "lblCodBarraCtb",
                               "lblCodBarraItau", "lblCodBarraSantander", "Label235", "Label263", "Label269",
                               "lblSofisaLeitorCodBarraDesativado", "lblBanrisulLeitorCodBarraDesativado",
                               "lblSafraLeitorCodBarraDesativado", "LblCodBarSicoob", "LblCodBarCtoSicoob", "Lbl_CodBarSicredi",
                               "LblCodBarCtoSicredi"})
        NovoComponente<TLabel>(this, this, rotulo)->SetCaption("Leitor CodBar desativado");
    {
        auto* pnl = NovoComponente<TPanel>(this, Controle<TTabSheet>("TabCreditoCCCtb"), "pnlFilialCCCtb");
        auto* e = dbedit(pnl, "dbeFilialCitiBank", "CODIGO_FILIAL");
        NovoComponente<TLabel>(this, pnl, "lblFilialCitiBank");
        e->OnExit = [this](TObject* s) { dbeFilialCitiBankExit(s); };
        // the branches are the fixed list: no word to search by
        auto* b = NovoComponente<TSpeedButton>(this, pnl, "psqFilialCitiBank");
        b->OnClick = [this, e](TObject*) {
            Foca(e);
            Variant r = Pesquisa(SQL_FilialCitiBank, 1, false);
            if (r.IsNull() || !Editavel()) return;
            Define("CODIGO_FILIAL", Variant(VarToStr(r)));
            dbeFilialCitiBankExit(e);
        };
        e->OnKeyDown = [this, b](TObject* s, Word& k, TShiftState) { TeclaPesquisa(s, k, b); };
    }
    {
        // Unibanco GPS: the revenue code and the document kind, both picked from the GPS codes
        auto* pag = Controle<TTabSheet>("TabTributoUnb");
        auto* receita = dbedit(pag, "dbeCodReceitaUnb", "CODIGO_RECEITA_TRIBUTO");
        auto* tipo = dbedit(pag, "dbeTipoDocUnb", "TIPO_DOCUMENTO");
        auto* psqReceita = NovoComponente<TSpeedButton>(this, pag, "psqCodPagGPSUnb");
        auto* psqTipo = NovoComponente<TSpeedButton>(this, pag, "psqTipoDocUnb");
        psqReceita->OnClick = [this, receita](TObject*) {
            Foca(receita);
            Variant r = Pesquisa(SQL_TipoDocUnb, 1, false);
            if (!r.IsNull() && Editavel()) Define("CODIGO_RECEITA_TRIBUTO", Variant(VarToStr(r)));
        };
        psqTipo->OnClick = [this](TObject* s) { psqTipoDocUnbClick(s); };
        receita->OnKeyDown = [this, psqReceita](TObject* s, Word& k, TShiftState) { TeclaPesquisa(s, k, psqReceita); };
        tipo->OnKeyDown = [this, psqTipo](TObject* s, Word& k, TShiftState) { TeclaPesquisa(s, k, psqTipo); };
    }
    {
        // Sicredi's favoured party: a name typed makes it a person
        auto* nome = dbedit(Controle<TPanel>(PainelFavorecido("TabSicredi", false)), "EdtSicrediFavorecido", "RAZAO_SOCIAL_FAVORECIDO");
        nome->OnExit = [this](TObject* s) { EdtSicrediFavorecidoExit(s); };
    }
    pnlPagadorItau = NovoComponente<TPanel>(this, Controle<TTabSheet>("TabDupBancariaItau"), "pnlPagadorItau");
    DBEdit_Valor = NovoComponente<TDBEdit>(this, Panel1, "DBEdit_Valor");
    DBEdit_Valor->SetDataSource(ds);
    DBEdit_Valor->SetDataField("VALOR");
}

// ---- small helpers

TDBRadioGroup* TF_Titulo_Pagar_Detalhe_Modalidade::GrupoDB(TWinControl* Pai, const std::string& Nome, const char* Campo,
                                                           const TItensGrupo& Itens, const char* Titulo) {
    auto* g = NovoComponente<TDBRadioGroup>(this, Pai, Nome);
    if (*Titulo) g->SetCaption(Titulo);
    for (const auto& [texto, valor] : Itens) {
        g->Items()->Add(texto);
        g->Values()->Add(valor);
    }
    g->SetDataSource(DS_Titulo_Modalidade);
    g->SetDataField(Campo);
    return g;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::Mensagem(const std::string& Texto, int Icone, const std::string& Titulo) {
    Application->MessageBox(Texto, Titulo, MB_OK | Icone);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::Recusa(const std::string& Texto, TMsgDlgType Tipo, TWinControl* Foco) {
    MessageDlg(Texto, Tipo, {mbOK});
    if (Foco) Foca(Foco);
    Abort();
}

bool TF_Titulo_Pagar_Detalhe_Modalidade::Editavel() const {
    return MainTable && (MainTable->State() == dsEdit || MainTable->State() == dsInsert);
}

std::string TF_Titulo_Pagar_Detalhe_Modalidade::Campo(const char* Nome) const {
    if (!MainTable || !MainTable->Active()) return {};
    TField* f = MainTable->FindField(Nome);
    return f ? f->AsString() : std::string();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::Define(const char* Nome, const Variant& Valor) {
    if (!Editavel()) return;
    if (TField* f = MainTable->FindField(Nome)) {
        if (Valor.IsNullOrEmpty() || VarToStr(Valor).empty()) f->Clear();
        else f->SetValue(Valor);
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::Limpa(std::initializer_list<const char*> Nomes) {
    for (const char* n : Nomes) Define(n, Variant::Null());
}

int TF_Titulo_Pagar_Detalhe_Modalidade::BancoModalidade() const {
    if (!MainTable || !MainTable->Active()) return 0;
    return static_cast<int>(MainTable->FieldByName("CODIGO_BANCO_MODALIDADE")->AsInteger());
}

std::string TF_Titulo_Pagar_Detalhe_Modalidade::leiaute() const { return leiaute_pagfor; }

// ---- creation, opening, saving

void TF_Titulo_Pagar_Detalhe_Modalidade::FormCreate(TObject* Sender) {
    TF_DetailGrid2::FormCreate(Sender);
    SQL_FilialCitiBank.clear();
    static const char* const kFiliais[][2] = {{"001", "SÃO PAULO"}, {"003", "RIO DE JANEIRO"}, {"004", "CAMPINAS"},
                                              {"006", "RECIFE"},    {"007", "SALVADOR"},       {"008", "BRASILIA"},
                                              {"009", "BELO HORIZONTE"}, {"010", "CURITUBA"},  {"011", "PORTO ALEGRE"},
                                              {"016", "RIBEIRÃO PRETO"}, {"021", "CAMPO GRANDE"}};
    for (const auto& f : kFiliais)
        SQL_FilialCitiBank += std::string(SQL_FilialCitiBank.empty() ? "" : " UNION ALL ") + "SELECT '" + f[0] + "' \"Código\", '" +
                              f[1] + "' \"Filial\" FROM DUAL";
    // The GPS codes the database holds, with the document kinds the stored Unibanco payments
    // used them with.
    SQL_TipoDocUnb =
        "SELECT TO_CHAR(P.CODIGO) \"Código\", SUBSTR(P.DESCRICAO,1,250) \"Descrição\", M.TIPO_DOCUMENTO \"Tipo documento\""
        " FROM KODRU_RH.PARAMETRO_PAGAMENTO_INSS P LEFT JOIN (SELECT DISTINCT CODIGO_RECEITA_TRIBUTO, TIPO_DOCUMENTO"
        " FROM KODRU_FIN.TITULO_PAGAR_MODALIDADE WHERE CODIGO_BANCO_MODALIDADE = 409 AND TIPO_DOCUMENTO IS NOT NULL) M"
        " ON M.CODIGO_RECEITA_TRIBUTO = TO_CHAR(P.CODIGO) ORDER BY P.CODIGO, M.TIPO_DOCUMENTO";
    SQL_Boleto = "SELECT '/*DESCRICAO_CAMPO*/' DESCRICAO_CAMPO, '/*VALOR_CAMPO*/' VALOR_CAMPO, '/*NOME_CAMPO*/' NOME_CAMPO FROM DUAL";
}

void TF_Titulo_Pagar_Detalhe_Modalidade::FormShow(TObject* Sender) {
    FirstTabField = DBEdit2;
    if (F_Titulo_Pagar_Detalhe) MainTable = F_Titulo_Pagar_Detalhe->Q_Titulo_Modalidade;
    B_Novo->SetEnabled(!F_Titulo_Pagar || F_Titulo_Pagar->utiliza_devolucao == 0);
    if (MainTable && MainTable->State() == dsEdit) leiaute_pagfor = Campo("LEIAUTE_PAGFOR");
    pnlPagadorItau->SetVisible(false);
    // the stored boleto bank is the one its stored type belongs to: the rules must not replace it
    NovoCodBanco = MainTable && MainTable->Active() ? MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR")->AsFloat() : 0;
    MostraTabBanco();
    TF_DetailGrid2::FormShow(Sender);
    Q_Grid->Close();
    for (const TAbaBanco& a : AbasBanco()) {
        if (TEdit* e = Controle<TEdit>(a.CodBar)) e->Clear();
        if (auto* r = Controle<TRadioGroup>(a.Seletor)) r->SetItemIndex(0);
    }
    for (const TAbaArrecadacao& t : AbasArrecadacao())
        if (auto* r = Controle<TRadioGroup>(t.Seletor)) r->SetItemIndex(0);
    AtualizaCamposModalidade();
    std::string modalidade = Campo("MODALIDADE_PAGAMENTO");
    TQuery* titulo = F_Titulo_Pagar ? F_Titulo_Pagar->Q_TituloPagar : nullptr;
    if (MainTable && MainTable->State() == dsInsert && titulo) {
        static const char* const kPadroes[][2] = {{"CODIGO_BANCO_FORNECEDOR", "CODIGO_BANCO"},
                                                  {"CONTA_CORRENTE_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR"},
                                                  {"DIGITO_CONTA_FORNECEDOR", "DIGITO_CONTA_CORRENTE"},
                                                  {"CODIGO_AGENCIA_FORNECEDOR", "CODIGO_AGENCIA"},
                                                  {"DIGITO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA"}};
        for (const auto& p : kPadroes) {
            try {
                if (!MainTable->FieldByName(p[0])->IsNull()) continue;
                Variant v = BuscaValor("KODRU_MAT.FORNECEDOR", p[1], "CODIGO_FORNECEDOR", "",
                                       titulo->FieldByName("CODIGO_FORNECEDOR")->Value());
                if (!v.IsNullOrEmpty()) MainTable->FieldByName(p[0])->SetValue(v);
            } catch (Exception&) {
                // one missing default does not keep the others
            }
        }
    }
    if (modalidade == "45" || (modalidade == "47" && MainTable && MainTable->State() == dsEdit)) {
        Limpa({"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO", "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR",
               "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"});
        if (modalidade == "45") Limpa({"PIX_QRCODE"});
        else Limpa({"TIPO_CHAVE", "CHAVE_PIX"});
    }
    double favorecido = titulo ? titulo->FieldByName("CODIGO_FAVORECIDO")->AsFloat() : 0;
    B_AtualizaCadForn->SetEnabled(favorecido == 0);
    ConfiguraLeitor();
    if (F_Titulo_Pagar_Detalhe && F_Titulo_Pagar_Detalhe->v_nota_entrada_fechado) {
        LiberaEdicaoControles(PageControl1, false);
        for (TControl* c : std::initializer_list<TControl*>{DBEdit2, SpeedButton6, SpeedButton7, B_Novo, B_Grava, B_AtualizaCadForn, B_Leitor})
            c->SetEnabled(false);
    }
    if (favorecido > 0) {
        // the favoured party's account is the one the title names
        for (const char* b : {"SpeedButton2", "SpeedButton8", "SpeedButton29", "psqBancoBB1", "psqBancoReal1", "psqBancoUnb1",
                              "psqBancoCtb1", "psqBancoItau1", "psqBancoSantander1", "psqBancoBradesco"})
            if (auto* x = Controle<TSpeedButton>(b)) x->SetEnabled(false);
        for (int i = 0; i < ComponentCount(); ++i) {
            auto* e = dynamic_cast<TDBEdit*>(Components(i));
            if (!e) continue;
            for (const char* c : {"CODIGO_BANCO_FORNECEDOR", "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR",
                                  "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR", "RAZAO_SOCIAL_FAVORECIDO",
                                  "CNPJ_CPF_FAVORECIDO"})
                if (e->DataField() == c) e->SetReadOnly(true);
        }
    }
    NovoCodBanco = MainTable ? MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR")->AsFloat() : 0;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::FormClose(TObject* Sender, TCloseAction& Action) {
    TF_DetailGrid2::FormClose(Sender, Action);
    ComPortLeitor->Close();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::Grava() {
    if (BancoModalidade() == 41) {
        const std::string titulo = ".:: Opção Não Disponível ::.";
        std::string modalidade = Campo("MODALIDADE_PAGAMENTO");
        // the clearing group and the key kind are bound to these columns
        if (Campo("CODIGO_COMPENSACAO") == "009" && modalidade != "45") {
            Mensagem("Atenção: Somente é permitido PIX para Forma de Lançamento = \"Transferências via PIX\"", MB_ICONINFORMATION, titulo);
            Abort();
        }
        if (modalidade == "45") {
            TTipoChavePix tipo = TipoChavePix(Campo("TIPO_CHAVE"));
            if (tipo == TTipoChavePix::Nenhum) {
                Mensagem("Atenção: para Forma de Lançamento = \"Transferências via PIX\" é obrigatório o campo \"Tipo PIX\" prenchido! Por favor verifique",
                         MB_ICONINFORMATION, titulo);
                Abort();
            }
            if (tipo != TTipoChavePix::DadosBancarios && Trim(Campo("CHAVE_PIX")).empty()) {
                Mensagem("Atenção: para Forma de Lançamento = \"Transferências via PIX\" é obrigatório o campo \"CHAVE PIX\" prenchido! Por favor verifique",
                         MB_ICONINFORMATION, titulo);
                Abort();
            }
        }
    }
    TF_DetailGrid2::Grava();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::B_GravaClick(TObject* Sender) {
    const TAbaPix& bradesco = kPix[1];
    if (Campo("MODALIDADE_PAGAMENTO") == "45") ChavePixExit(bradesco);
    // The return mode saves like any other: the same checks, in one transaction.
    if (F_Titulo_Pagar && F_Titulo_Pagar->utiliza_devolucao == 1) ChavePixExit(bradesco);
    TF_DetailGrid2::B_GravaClick(Sender);
}

// ---- the tab of the paying bank

void TF_Titulo_Pagar_Detalhe_Modalidade::ReabreListasBanco() {
    for (TQuery* q : {Q_ModalidadePagFor, Q_FinalidadeDocPagto, Q_CompTipoServicoPagto, Q_FinalidadeTedPagto}) {
        q->Close();
        q->ParamByName("CODIGO_BANCO")->SetValue(MainTable->FieldByName("CODIGO_BANCO_MODALIDADE")->Value());
        q->Open();
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::MostraTabBanco() {
    bool aberto = MainTable && MainTable->Active();
    const TAbaBanco* atual = aberto ? AbaDoBanco(BancoModalidade(), leiaute_pagfor) : nullptr;
    for (const TAbaBanco& a : AbasBanco()) {
        auto* t = Controle<TTabSheet>(a.Aba);
        t->SetTabVisible(&a == atual);
        if (&a == atual) PageControl1->SetActivePage(t);
    }
    if (!aberto) return;
    V_ModalidadePagamento.clear();
    if (atual && atual->Listas) ReabreListasBanco();
    AtualizaCamposModalidade();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit2Exit(TObject*) {
    if (!MainTable) return;
    double banco = MainTable->FieldByName("CODIGO_BANCO_MODALIDADE")->AsFloat();
    if (banco != 0) {
        if (Editavel()) {
            Variant proposta = PropostaBancoFornecedor();
            TField* f = MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR");
            if (!proposta.IsNullOrEmpty() && !f->ReadOnly && (MainTable->State() == dsEdit || f->IsNull())) f->SetValue(proposta);
            Define("BANCO_CREDITO", BuscaValor("KODRU_FIN.BANCO", "NOME", "CODIGO_BANCO", "", f->Value()));
        }
        Variant nome = ValorSql("SELECT NOME FROM KODRU_FIN.BANCO WHERE CODIGO_BANCO = :B AND REMESSA_PAGAMENTO_ELETRONICO IS NOT NULL",
                                {{"B", Variant(banco)}});
        Define("BANCO_MODALIDADE", nome);
        leiaute_pagfor = VarToStr(ValorSql(
            "SELECT LEIAUTE_PAGFOR FROM KODRU_FIN.BANCO WHERE CODIGO_BANCO = :B AND REMESSA_PAGAMENTO_ELETRONICO IS NOT NULL",
            {{"B", Variant(banco)}}));
        if (Trim(leiaute_pagfor).empty()) {
            for (const TAbaBanco& a : AbasBanco()) Controle<TTabSheet>(a.Aba)->SetTabVisible(false);
            Recusa("Banco não Localizado! Por favor, verifique!", mtError, DBEdit2);
        }
    }
    MostraTabBanco();
}

Variant TF_Titulo_Pagar_Detalhe_Modalidade::PropostaBancoFornecedor() {
    return ValorSql(
        "SELECT /*PRG #6018 */ NVL((SELECT MIN(M.CODIGO_BANCO_FORNECEDOR) FROM KODRU_FIN.TITULO_PAGAR_MODALIDADE M"
        " WHERE M.ID_TITULO_PAGAR_MODALIDADE = TO_NUMBER(:titulo_modalidade)), NVL(F.CODIGO_BANCO, (SELECT MIN(CC.CODIGO_BANCO)"
        " FROM KODRU_FIN.CONTA_CORRENTE_ENTIDADE CC WHERE CC.ID_ENTIDADE = F.ID_ENTIDADE AND CC.ATIVA = 1)))"
        " FROM KODRU_FIN.TITULO_PAGAR T JOIN KODRU_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR"
        " WHERE T.SEQUENCIAL_TITULO_PAGAR = TO_NUMBER(:titulo)",
        {{"titulo", Variant(Campo("SEQUENCIAL_TITULO_PAGAR"))}, {"titulo_modalidade", Variant(Campo("ID_TITULO_PAGAR_MODALIDADE"))}});
}

bool TF_Titulo_Pagar_Detalhe_Modalidade::TemFavorecido() const {
    TQuery* t = F_Titulo_Pagar ? F_Titulo_Pagar->Q_TituloPagar : nullptr;
    return t && t->Active() && t->FindField("CODIGO_FAVORECIDO") && t->FieldByName("CODIGO_FAVORECIDO")->AsFloat() > 0;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::MostraPagina(const TAbaBanco& Aba, const TRegraPagina* Regra) {
    auto* pags = Controle<TPageControl>(Aba.Paginas);
    if (!Regra) return;  // a code the rules do not name leaves the pages as they were
    TTabSheet* alvo = Controle<TTabSheet>(Aba.Sub[static_cast<int>(Regra->Pagina)]);
    for (int i = 0; i < kPaginasModalidade; ++i)
        if (auto* t = Controle<TTabSheet>(Aba.Sub[i])) t->SetTabVisible(t == alvo);
    pags->SetVisible(true);
    if (alvo) pags->SetActivePage(alvo);
    std::string suf = Aba.Aba;
    Controle<TPanel>(PainelFavorecido(suf, false))->SetVisible(Regra->F);
    Controle<TPanel>(PainelFavorecido(suf, true))->SetVisible(Regra->D);
    if (Regra->Pagina == TPaginaModalidade::Boleto) CarregaCamposBoleto();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AplicaCompensacao(int Banco, const std::string& Modalidade) {
    for (const auto& r : RegrasCompensacao()) {
        if (r.Banco != Banco || !CodigoNaLista(Modalidade, r.Codigos)) continue;
        bool pode = r.Quando == 0 ? Editavel() : MainTable && MainTable->State() == dsEdit;
        if (pode) Define("CODIGO_COMPENSACAO", *r.Valor ? Variant(r.Valor) : Variant::Null());
        return;
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::RegrasLimpeza(int Banco, const std::string& m) {
    // The defaults of a new record for the banks whose lists come from the database; a stored
    // record keeps what it holds.
    if (!MainTable || MainTable->State() != dsInsert) return;
    if (Banco != 41 && Banco != 422 && Banco != 637 && Banco != 748 && Banco != 756) return;
    Define("TIPO_PESSOA_FAVORECIDO", Variant("F"));
    Define("TIPO_CONTRIBUINTE", Variant("2"));
    if (MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR")->AsFloat() == 0) Limpa({"CODIGO_BANCO_FORNECEDOR"});
    const TAbaBanco* aba = AbaDoBanco(Banco, leiaute_pagfor);
    auto limpaLista = [this](const char* const* l, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) Define(l[i], Variant::Null());
    };
    auto esqueceTipo = [&] {
        Limpa({"ID_TIPO_CODBAR"});
        Controle<TLabel>(aba->LblBanco)->SetCaption("");
        Controle<TLabel>(aba->LblTipo)->SetCaption("");
    };
    const char* credito = Banco == 41 ? "01, 03, 10, 41, 43, 45" : Banco == 756 ? "01, 03, 05, 41, 43" : Banco == 748 ? "01, 03, 10, 41" : "01, 03, 05, 41, 43, 44, 50, 70";
    const char* tributos = Banco == 637 ? "16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27" : "16, 17, 18";
    if (Banco == 422) {
        Define("INDICATIVO_FORMA_PAGAMENTO", Variant("01"));
        Define("TIPO_DOCUMENTO", Variant("OUT"));
        if (CodigoNaLista(m, "CC, DOC, TED, CHQ")) {
            limpaLista(kColunasBoleto, std::size(kColunasBoleto));
            limpaLista(kColunasTributo, std::size(kColunasTributo));
            Limpa({"VALOR_DOCUMENTO", "FINALIDADE_DOC"});
            Controle<TEdit>(aba->CodBar)->Clear();
            Q_Grid->Close();
            V_ModalidadePagamento = m;
        } else if (CodigoNaLista(m, "CAB, COB")) {
            Limpa({"CODIGO_COMPENSACAO", "COMP_TIPO_SERVICO", "FINALIDADE_TED", "FINALIDADE_DOC"});
            limpaLista(kColunasTributo, std::size(kColunasTributo));
            limpaLista(kColunasBoleto, std::size(kColunasBoleto));
            esqueceTipo();
            V_ModalidadePagamento = m;
        }
        return;
    }
    if (CodigoNaLista(m, credito)) {
        limpaLista(kColunasBoleto, std::size(kColunasBoleto));
        limpaLista(kColunasTributo, std::size(kColunasTributo));
        Limpa({"INDICATIVO_FORMA_PAGAMENTO", "VALOR_DOCUMENTO"});
        Controle<TEdit>(aba->CodBar)->Clear();
        const char* esquece = Banco == 637 ? "01, 03, 05, 41, 43, 44" : credito;
        if (!V_ModalidadePagamento.empty() && !CodigoNaLista(V_ModalidadePagamento, esquece)) esqueceTipo();
        Q_Grid->Close();
        bool sempre = Banco == 637 || Banco == 756 || Banco == 748;
        auto padrao = [&](const char* c, const char* v) {
            if (sempre || Campo(c).empty()) Define(c, Variant(v));
        };
        padrao("FINALIDADE_TED", "5");
        padrao("FINALIDADE_DOC", "20");
        padrao("COMP_TIPO_SERVICO", "01");
        if (Trim(Campo("INDICATIVO_FORMA_PAGAMENTO")).empty()) Define("INDICATIVO_FORMA_PAGAMENTO", Variant("01"));
        const char* comp = Banco == 41 ? "03, 41, 43, 10" : Banco == 637 ? "03, 41, 43, 44" : Banco == 748 ? "03, 41" : "03, 41, 43";
        if (CodigoNaLista(m, comp)) Define("CODIGO_COMPENSACAO", Variant(m == "03" ? "700" : "018"));
        else Limpa({"CODIGO_COMPENSACAO"});
        V_ModalidadePagamento = m;
        if (Banco == 41 && m == "45") {
            Define("CODIGO_COMPENSACAO", Variant("009"));
            auto* tipo = Controle<TDBRadioGroup>("ckb_Banrisul_tipo_chave_pix");
            if (tipo->ItemIndex() < 4) {
                limpaLista(kColunasConta, std::size(kColunasConta));
                Limpa({"TIPO_CHAVE", "CHAVE_PIX"});
            }
            Limpa({"PIX_QRCODE", "LINHA_DIGITAVEL_BLOCO1", "LINHA_DIGITAVEL_BLOCO2", "LINHA_DIGITAVEL_BLOCO3", "LINHA_DIGITAVEL_BLOCO4",
                   "DATA_VENCIMENTO_BOLETO", "DATA_PAGAMENTO_BOLETO"});
            if (F_Titulo_Pagar) {
                Variant fornecedor = F_Titulo_Pagar->Q_TituloPagar->FieldByName("CODIGO_FORNECEDOR")->Value();
                if (Campo("CHAVE_PIX").empty())
                    Define("CHAVE_PIX", BuscaValor("KODRU_MAT.FORNECEDOR", "CHAVE_PIX", "CODIGO_FORNECEDOR", "", fornecedor));
                if (Campo("TIPO_CHAVE").empty())
                    Define("TIPO_CHAVE", BuscaValor("KODRU_MAT.FORNECEDOR", "TIPO_CHAVE", "CODIGO_FORNECEDOR", "", fornecedor));
            }
        }
    } else if (CodigoNaLista(m, "20, 30, 31") && (Banco == 41 || m != "20")) {
        Limpa({"CODIGO_COMPENSACAO", "COMP_TIPO_SERVICO", "FINALIDADE_TED", "INDICATIVO_FORMA_PAGAMENTO"});
        limpaLista(kColunasTributo, std::size(kColunasTributo));
        limpaLista(kColunasBoleto, std::size(kColunasBoleto));
        Define("FINALIDADE_DOC", Variant(Banco == 748 ? "20" : "3"));
        V_ModalidadePagamento = m;
    } else if (CodigoNaLista(m, tributos) || (Banco == 748 && m == "11")) {
        Limpa({"CODIGO_COMPENSACAO", "COMP_TIPO_SERVICO", "FINALIDADE_TED", "INDICATIVO_FORMA_PAGAMENTO", "ID_TIPO_CODBAR",
               "VALOR_DOCUMENTO"});
        limpaLista(kColunasBoleto, std::size(kColunasBoleto));
        Controle<TEdit>(aba->CodBar)->Clear();
        Controle<TLabel>(aba->LblBanco)->SetCaption("");
        Controle<TLabel>(aba->LblTipo)->SetCaption("");
        Q_Grid->Close();
        if (m != "16" && m != "11") Limpa({"NUMERO_REFERENCIA_TRIBUTO", "CODIGO_PARAMETRO_PAG_INSS", "DESCRICAO_PARAMETRO_PAG_INSS",
                                           "ID_PARAMETRO_PAGAMENTO_INSS"});
        Define("FINALIDADE_DOC", Variant(Banco == 748 ? "20" : "3"));
        V_ModalidadePagamento = m;
    } else if (Banco == 637 && CodigoNaLista(m, "45, 47")) {
        limpaLista(kColunasConta, std::size(kColunasConta));
        Limpa({"TIPO_CHAVE", "CHAVE_PIX", "PIX_QRCODE", "LINHA_DIGITAVEL_BLOCO1", "LINHA_DIGITAVEL_BLOCO2", "LINHA_DIGITAVEL_BLOCO3",
               "LINHA_DIGITAVEL_BLOCO4", "DATA_VENCIMENTO_BOLETO", "DATA_PAGAMENTO_BOLETO"});
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AtualizaCamposModalidade() {
    if (!MainTable || !MainTable->Active()) return;
    int banco = BancoModalidade();
    std::string m = Campo("MODALIDADE_PAGAMENTO");
    if (auto* t = Controle<TTabSheet>("TabPix")) t->SetTabVisible(false);
    const TAbaBanco* aba = AbaDoBanco(banco, leiaute_pagfor);
    if (!aba) return;
    const TRegraPagina* regra = PaginaDaModalidade(banco, leiaute_pagfor, m);
    if (banco == 41 && MainTable->State() == dsInsert) Limpa({"CODIGO_COMPENSACAO", "TIPO_CHAVE"});
    MostraPagina(*aba, regra);
    if (regra && regra->Pagina == TPaginaModalidade::Contas) {
        for (const auto& t : AbasArrecadacao())
            if (t.Banco == banco) AjustaLayoutTributos(Controle<TRadioGroup>(t.Seletor)->ItemIndex() == 1 ? "L" : "B");
        if (banco == 33) Define("FINALIDADE_DOC", Variant("98"));
    }
    if (regra && regra->Pagina == TPaginaModalidade::Pix) {
        for (const auto& x : kPix) {
            if (x.Banco != banco) continue;
            Controle<TDBRadioGroup>(x.Tipo)->SetEnabled(m == "45");
            Controle<TDBMemo>(x.Chave)->SetEnabled(m == "45");
            if (*x.QrCode) Controle<TDBMemo>(x.QrCode)->SetEnabled(m == "47");
            if (MainTable->State() == dsInsert) EscolheFinalidadePix(x);
        }
    }
    AjustaFGTS(*aba, m);
    if (banco == 422) AjustaAbaSafra(m);
    // the purposes a modality may choose; items the table does not name keep their state
    for (const TItensPorModalidade& r : ItensPorModalidade()) {
        if (r.Banco != banco || (r.Leiaute && r.Leiaute != aba->Leiaute)) continue;
        auto* g = Controle<TCustomRadioGroup>(r.Seletor);
        const bool pode = CodigoNaLista(m, r.Modalidades) != r.Exceto;
        if (r.Itens.empty()) g->SetEnabled(pode);
        for (int i : r.Itens) g->SetItemEnabled(i, pode);
    }
    if (banco == 1) Controle<TPanel>("pnlTipoServPagBB")->SetVisible(m != "04");
    if (aba->Listas && regra) {
        try {
            const TContaCredito* conta = ContaDaAba(aba->Aba);
            if (regra->Pagina == TPaginaModalidade::Credito && conta &&
                MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR")->AsFloat() > 0)
                SaidaBancoCredito(*aba, Controle<TWinControl>(conta->Banco));
            if (regra->Pagina == TPaginaModalidade::Boleto && !Trim(Controle<TDBEdit>(aba->BancoBoleto)->Text()).empty())
                AtualizaBancoFornecedor(*aba, banco == 748);
        } catch (EAbort&) {
            // the exit has said what is wrong; the page still gets the rest of its rules
        }
    }
    if (regra && regra->Pagina == TPaginaModalidade::Tributo) {
        AjustaPaginaTributo(banco, m);
        for (const TTributoTab& t : kTributos) {
            if (t.Banco != banco) continue;
            // only DARF Normal asks for the reference and the payment code
            bool normal = m == "16";
            for (const char* c : {t.LblRef, t.EdtRef, t.LblCod, t.EdtCod, t.BtnCod, t.TxtCod})
                if (auto* x = *c ? Controle<TControl>(c) : nullptr) x->SetVisible(normal);
            bool dia = m == "16" || m == "18";
            Controle<TLabel>(t.LblExercicio)->SetCaption(dia ? "Exercício (DDMMAAAA)" : "Exercício (MMAAAA)");
            Controle<TDBEdit>(t.EdtExercicio)->SetMaxLength(dia ? 8 : 6);
        }
    }
    if (banco == 341) pnlPagadorItau->SetVisible(m == "30" || m == "31");
    if (banco == 745) {
        Controle<TPanel>("pnlFilialCCCtb")->SetVisible(m == "073");
        if (regra && regra->Pagina == TPaginaModalidade::Credito) dbeFilialCitiBankExit(this);
    }
    if (banco == 41) {
        bool pix = m == "45";
        rgpBanrisulCamaraCompensacao->SetEnabled(regra && regra->Pagina == TPaginaModalidade::Credito &&
                                                 !CodigoNaLista(m, "03, 05, 41, 43, 45"));
        pnlBanrisulPix->SetEnabled(pix);
        Controle<TDBRadioGroup>("ckb_Banrisul_tipo_chave_pix")->SetEnabled(pix);
        Controle<TDBRadioGroup>("ckb_Banrisul_tipo_conta_pix")->SetEnabled(pix);
        Controle<TDBMemo>("edt_Banrisul_chave_pix")->SetReadOnly(!pix);
        if (regra && regra->Pagina == TPaginaModalidade::Credito) ContaBanrisulPix();
    }
    if (banco == 399 || (banco == 237 && aba->Leiaute == kPagFor)) ArranjaModalidade(banco, m, false);
    ContaPorModalidade(*aba, m);
    AplicaCompensacao(banco, m);
    RegrasLimpeza(banco, m);
    // the favoured party of a new record: the title's supplier, or the favoured party the title pays
    if (MainTable->State() == dsInsert && F_Titulo_Pagar) {
        TQuery* t = F_Titulo_Pagar->Q_TituloPagar;
        auto T = [t](const char* c) { return t->FindField(c) ? t->FieldByName(c)->Value() : Variant::Null(); };
        if (regra && regra->F && Campo("RAZAO_SOCIAL_FAVORECIDO").empty()) Define("RAZAO_SOCIAL_FAVORECIDO", T("RAZAO_SOCIAL_FORNECEDOR"));
        if (regra && regra->D && Campo("CNPJ_CPF_FAVORECIDO").empty()) {
            Define("TIPO_PESSOA_FAVORECIDO", T("TIPO_PESSOA_FORNECEDOR"));
            Define("CNPJ_CPF_FAVORECIDO", T("CGC_FORNECEDOR"));
        }
        if (t->FindField("CODIGO_FAVORECIDO") && t->FieldByName("CODIGO_FAVORECIDO")->AsFloat() != 0) {
            static const char* const kFavorecido[][2] = {
                {"TIPO_PESSOA_FAVORECIDO", "TIPO_PESSOA_FORNECEDOR"}, {"CNPJ_CPF_FAVORECIDO", "CGC_FAVORECIDO"},
                {"CODIGO_BANCO_FORNECEDOR", "CODIGO_BANCO_FAVORECIDO_CCE"}, {"CODIGO_AGENCIA_FORNECEDOR", "AGENCIA_FAVORECIDO_CCE"},
                {"CONTA_CORRENTE_FORNECEDOR", "CONTA_FAVORECIDO_CCE"}, {"DIGITO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_CCE"},
                {"DIGITO_CONTA_FORNECEDOR", "DIGITO_CONTA_FAVORECIDO_CCE"}, {"RAZAO_SOCIAL_FAVORECIDO", "RAZAO_FAVORECIDO"}};
            for (const auto& f : kFavorecido)
                if (t->FindField(f[1])) Define(f[0], T(f[1]));
        }
        // a panel the modality hides carries nothing into the record
        if (regra && !regra->F && !Campo("RAZAO_SOCIAL_FAVORECIDO").empty()) Limpa({"RAZAO_SOCIAL_FAVORECIDO"});
        if (regra && !regra->D && !Campo("CNPJ_CPF_FAVORECIDO").empty()) Limpa({"TIPO_PESSOA_FAVORECIDO", "CNPJ_CPF_FAVORECIDO"});
    }
    if (banco == 341 && regra && regra->F) PagadorItau();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::PagadorItau() {
    // Itaú's boleto names its payer (the local company) and its drawer (the favoured party)
    if (!Editavel() || !F_Titulo_Pagar) return;
    if (Trim(Campo("RAZAO_SOCIAL_SACADOR")).empty()) Define("RAZAO_SOCIAL_SACADOR", Variant(Campo("RAZAO_SOCIAL_FAVORECIDO")));
    Q_EmpresaLocal->Close();
    Q_EmpresaLocal->ParamByName("CODIGO_EMPRESA")->SetValue(F_Titulo_Pagar->Q_TituloPagar->FieldByName("CODIGO_EMPRESA_LOCAL")->Value());
    Q_EmpresaLocal->Open();
    if (!Q_EmpresaLocal->IsEmpty() && Trim(Campo("RAZAO_SOCIAL_PAGADOR")).empty()) {
        Define("RAZAO_SOCIAL_PAGADOR", Q_EmpresaLocal->FieldByName("RAZAO_SOCIAL")->Value());
        Define("TIPO_PESSOA_PAGADOR", Q_EmpresaLocal->FieldByName("TIPO_PESSOA")->Value());
        Define("CNPJ_CPF_PAGADOR", Q_EmpresaLocal->FieldByName("CGC")->Value());
    }
    if (Trim(Campo("CNPJ_CPF_SACADOR")).empty()) {
        Define("TIPO_PESSOA_SACADOR", Variant(Campo("TIPO_PESSOA_FAVORECIDO")));
        Define("CNPJ_CPF_SACADOR", Variant(Campo("CNPJ_CPF_FAVORECIDO")));
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AjustaFGTS(const TAbaBanco& Aba, const std::string& m) {
    // Banco do Brasil and Real pay FGTS as a bill with bar code, its data on the tax page
    if (Aba.Banco != 1 && Aba.Banco != 356) return;
    const std::string suf = SufixoTributo(Aba.Banco, "");
    Controle<TDBCheckBox>("ckPagFGTS" + suf)->SetVisible(m == "11");
    if (m != "11") return;
    const bool fgts = MainTable->FieldByName("PAGAMENTO_FGTS")->AsFloat() == 1;
    Controle<TTabSheet>(Aba.Sub[static_cast<int>(TPaginaModalidade::Tributo)])->SetTabVisible(fgts);
    for (const char* p : kPaineisTributo) Controle<TPanel>(p + suf)->SetVisible(false);
    Controle<TPanel>("pnlFGTS" + suf)->SetVisible(fgts);
    if (!fgts && MainTable->State() == dsInsert) Define("FINALIDADE_DOC", Variant("98"));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AjustaAbaSafra(const std::string& m) {
    const bool novo = MainTable->State() == dsInsert;
    // a stored row keeps the document type and occurrence it was given
    auto padrao = [&](const char* c, const char* v, bool sempreNovo) {
        if ((novo && sempreNovo) || Trim(Campo(c)).empty()) Define(c, Variant(v));
    };
    if (CodigoNaLista(m, "CC, DOC, TED, CHQ")) {
        const bool cheque = m == "CHQ";
        Controle<TPanel>("pnlSafraCamaraCompensacao")->SetVisible(!cheque);
        Controle<TTabSheet>("tabSafraContaCorrente")->SetCaption(cheque ? "Cheque Administrativo" : "DOC / TED / Crédito em Conta");
        if (!cheque) {
            // the channel follows the modality
            Define("CODIGO_COMPENSACAO", Variant(m == "DOC" ? "01" : m == "TED" ? "02" : "03"));
            Controle<TDBRadioGroup>("rgpSafraCamaraCompensacao")->SetEnabled(false);
        }
        padrao("TIPO_DOCUMENTO", "OUT", true);
        padrao("INDICATIVO_FORMA_PAGAMENTO", "01", true);
    } else if (CodigoNaLista(m, "CAB, COB")) {
        Controle<TTabSheet>("tabSafraTitulo")->SetCaption("Liquidação de cobrança");
        padrao("TIPO_DOCUMENTO", "OUT", false);
        padrao("INDICATIVO_FORMA_PAGAMENTO", "01", false);
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::PagamentoFGTSChange(TDBCheckBox* Caixa) {
    if (!Editavel()) return;
    const bool marcado = Caixa->Checked();
    // a click the record already holds is the box following the record
    if (marcado == (MainTable->FieldByName("PAGAMENTO_FGTS")->AsFloat() == 1)) return;
    Define("PAGAMENTO_FGTS", Variant(marcado ? 1 : 0));
    if (marcado && MainTable->State() == dsInsert) Define("TIPO_CONTRIBUINTE", Variant("2"));
    AtualizaCamposModalidade();
}

const std::vector<TRegraConta>& vs::payables::RegrasConta() {
    static const std::vector<TRegraConta> r = {
        {1, 0, "02, 10", false, "10", false},
        {341, 0, "02, 10", false, "", false},
        {237, kCnab, "02, 10", false, "", false},
        {356, 0, "02, 10", true, "01", true},
    };
    return r;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ContaPorModalidade(const TAbaBanco& Aba, const std::string& m) {
    const TContaCredito* conta = ContaDaAba(Aba.Aba);
    if (!conta) return;
    auto liga = [this](const std::string& nome, bool v) {
        if (auto* c = Controle<TControl>(nome)) c->SetEnabled(v);
    };
    const bool favorecido = TemFavorecido();
    for (const TRegraConta& r : RegrasConta()) {
        if (r.Banco != Aba.Banco || (r.Leiaute && r.Leiaute != Aba.Leiaute)) continue;
        const bool aberta = !CodigoNaLista(m, r.SemConta);
        for (int i = r.SoConta ? 2 : 0; i < 4; ++i) liga(NomeEditConta(*conta, i), aberta);
        liga(conta->Banco, !CodigoNaLista(m, r.SemBanco));
        if (r.SemBotao) liga(conta->Botao, !CodigoNaLista(m, r.SemBanco) && !favorecido);
    }
    if (Aba.Banco != 33) return;
    // Santander: the title's electronic-payment observation for the credits and DOC/TED, the
    // account type and clearing channel for DOC only; a favoured party's account is not changed.
    Controle<TPanel>("pnlObservacao")->SetVisible(CodigoNaLista(m, "01, 03, 05, 10, 20"));
    Controle<TPanel>("pnlTipoContaSantander")->SetVisible(m == "03");
    Controle<TPanel>("pnlCamaraCompensacaoSantander")->SetVisible(m == "03");
    liga(conta->Banco, m != "01" && !favorecido);
    liga(conta->Botao, m != "01" && !favorecido);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SaidaBancoCredito(const TAbaBanco& Aba, TWinControl* Edit) {
    const TContaCredito* conta = ContaDaAba(Aba.Aba);
    if (!conta || !MainTable) return;
    if (conta->Saida == TSaidaBanco::Valida) {
        ValidaBancoFornecedor(Edit);
        return;
    }
    auto* e = dynamic_cast<TCustomEdit*>(Edit);
    const bool vazio = !e || Trim(e->Text()).empty();
    if (vazio) {
        // an emptied bank takes its name along (the refusing kind and Banco do Brasil leave it)
        if (conta->Saida != TSaidaBanco::Recusa && Aba.Banco != 1) Limpa({"BANCO_CREDITO"});
        return;
    }
    Variant nome = BuscaValor("KODRU_FIN.BANCO", "NOME", "CODIGO_BANCO", "", MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR")->Value());
    if (conta->Saida == TSaidaBanco::Recusa && nome.IsNullOrEmpty()) {
        Limpa({"BANCO_CREDITO"});
        Recusa("Banco do Fornecedor não Localizado! Por favor, verifique!", mtError, Edit);
    }
    Define("BANCO_CREDITO", nome);
    // a credit inside the Banco do Brasil goes through no clearing house
    if (Aba.Banco == 1 && Campo("CODIGO_BANCO_FORNECEDOR") == "1") Limpa({"CODIGO_COMPENSACAO"});
    if (conta->Saida == TSaidaBanco::Avisa && nome.IsNullOrEmpty()) {
        MessageDlg("Banco não encontrado. Verifique!", mtError, {mbOK});
        Foca(Edit);
    }
}

// ---- boleto layout grid

void TF_Titulo_Pagar_Detalhe_Modalidade::CarregaCamposBoleto() {
    if (!MainTable || !MainTable->Active()) return;
    const TAbaBanco* aba = AbaDoBanco(BancoModalidade(), leiaute_pagfor);
    if (!aba) return;
    if (MainTable->FieldByName("ID_TIPO_CODBAR")->IsNull()) return;
    auto* rg = Controle<TRadioGroup>(aba->Seletor);
    TQuery* q = NovaConsulta(nullptr, "",
                             "SELECT DISTINCT DESCRICAO, NOME_CAMPO FROM KODRU_FIN.V_CONFIG_BOLETO WHERE NVL(ID_TIPO_CODBAR,0) = :ID"
                             " AND TIPO = :TIPO");
    std::vector<std::array<std::string, 3>> linhas;
    try {
        q->ParamByName("ID")->SetValue(MainTable->FieldByName("ID_TIPO_CODBAR")->Value());
        q->ParamByName("TIPO")->SetValue(Variant(std::max(rg->ItemIndex(), 0)));
        q->Open();
        for (; !q->Eof(); q->Next()) {
            std::string nome = q->FieldByName("NOME_CAMPO")->AsString();
            std::string valor;
            if (TField* f = MainTable->FindField(nome)) {
                if (f->DataType() == ftFloat && !f->IsNull()) valor = FormatFloat("0.##", f->AsFloat());
                else valor = f->AsString();
            }
            if (valor.empty()) valor = " ";
            linhas.push_back({q->FieldByName("DESCRICAO")->AsString(), valor, nome});
        }
    } catch (...) {
        q->Free();
        throw;
    }
    q->Free();
    // The values stay values: the rows are built in memory, never pasted into a statement.
    Q_Grid->Close();
    if (linhas.empty()) return;
    Q_Grid->Open();
    auto antes = Q_Grid->BeforeInsert;
    auto rolar1 = Q_Grid->BeforeScroll, rolar2 = Q_Grid->AfterScroll;
    Q_Grid->BeforeInsert = nullptr;
    Q_Grid->BeforeScroll = nullptr;
    Q_Grid->AfterScroll = nullptr;
    for (const auto& l : linhas) Q_Grid->AppendRecord({Variant(l[0]), Variant(l[1]), Variant(l[2])});
    Q_Grid->First();
    Q_Grid->BeforeInsert = antes;
    Q_Grid->BeforeScroll = rolar1;
    Q_Grid->AfterScroll = rolar2;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SetaValorCampoBoleto(bool todosCampos) {
    if (!Editavel() || !Q_Grid->Active() || Q_Grid->IsEmpty()) return;
    auto copia = [this] {
        std::string nome = Q_Grid->FieldByName("NOME_CAMPO")->AsString();
        if (nome.empty()) return;
        TField* f = MainTable->FindField(nome);
        if (!f) return;
        std::string v = Trim(Q_Grid->FieldByName("VALOR_CAMPO")->AsString());
        if (v.empty()) f->Clear();
        else f->SetAsString(v);
    };
    if (!todosCampos) {
        copia();
        return;
    }
    auto rolar1 = Q_Grid->BeforeScroll, rolar2 = Q_Grid->AfterScroll;
    Q_Grid->BeforeScroll = nullptr;
    Q_Grid->AfterScroll = nullptr;
    try {
        for (Q_Grid->First(); !Q_Grid->Eof(); Q_Grid->Next()) copia();
    } catch (...) {
        Q_Grid->BeforeScroll = rolar1;
        Q_Grid->AfterScroll = rolar2;
        throw;
    }
    Q_Grid->BeforeScroll = rolar1;
    Q_Grid->AfterScroll = rolar2;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SetarCodBarraBoleto() {
    if (!MainTable || !MainTable->Active()) return;
    const TAbaBanco* aba = AbaDoBanco(BancoModalidade(), leiaute_pagfor);
    if (!aba) return;
    std::string texto = Trim(Controle<TEdit>(aba->CodBar)->Text());
    if (texto.empty() || texto == "!") return;
    int tipo = std::max(Controle<TRadioGroup>(aba->Seletor)->ItemIndex(), 0);
    struct Reconstroi {
        TF_Titulo_Pagar_Detalhe_Modalidade* f;
        ~Reconstroi() {
            try {
                f->CarregaCamposBoleto();
            } catch (...) {
            }
        }
    } reconstroi{this};
    std::vector<TCampoLeiaute> campos;
    TQuery* q = NovaConsulta(nullptr, "",
                             "SELECT NOME_CAMPO, DESCRICAO, POSICAO, TAMANHO FROM KODRU_FIN.V_CONFIG_BOLETO WHERE"
                             " NVL(ID_TIPO_CODBAR,0) = :ID AND TIPO = :TIPO ORDER BY ORDEM");
    try {
        q->ParamByName("ID")->SetValue(Variant(MainTable->FieldByName("ID_TIPO_CODBAR")->AsFloat()));
        q->ParamByName("TIPO")->SetValue(Variant(tipo));
        q->Open();
        for (; !q->Eof(); q->Next())
            campos.push_back({q->FieldByName("NOME_CAMPO")->AsString(), q->FieldByName("DESCRICAO")->AsString(),
                              static_cast<int>(q->FieldByName("POSICAO")->AsInteger()), static_cast<int>(q->FieldByName("TAMANHO")->AsInteger())});
    } catch (...) {
        q->Free();
        throw;
    }
    q->Free();
    if (campos.empty()) return;
    int maxima = 0;
    std::vector<TPecaCampo> pecas = PecasDoLeiaute(texto, campos, maxima);
    if (pecas.empty()) {
        MessageDlg("Atenção! Quantidade de dígitos do Código de Barra é insuficiente para a parametrização desse banco!\rExistem campos"
                   " parametrizados que vão até a posição " +
                       std::to_string(maxima) + " e o código de barras informado possui apenas " + std::to_string(Length(texto)) +
                       " posições.",
                   mtError, {mbOK});
        Abort();
    }
    if (MainTable->State() == dsBrowse) MainTable->Edit();
    for (const auto& p : pecas)
        if (TField* f = MainTable->FindField(p.NomeCampo)) f->Clear();
    for (const auto& p : pecas) {
        TField* f = MainTable->FindField(p.NomeCampo);
        if (!f) continue;
        if (f->IsNull()) {
            if (p.NomeCampo == "VALOR_DOCUMENTO") {
                if (!SoDigitos(p.Texto)) {
                    MessageDlg("Atenção! Código de Barra Incorreto!\rDígito verificador do Código de Barras não confere!", mtError, {mbOK});
                    Abort();
                }
                f->SetValue(Variant(std::stod(p.Texto) / 100.0));
            } else {
                f->SetAsString(p.Texto);
            }
        } else {
            std::string antes = f->DataType() == ftFloat ? FormatFloat("0.##", f->AsFloat()) : f->AsString();
            f->SetAsString(antes + p.Texto);
        }
    }
}

// ---- bank tab handlers

void TF_Titulo_Pagar_Detalhe_Modalidade::CodBarExit(const TAbaBanco& Aba) {
    auto* edit = Controle<TEdit>(Aba.CodBar);
    auto* banco = Controle<TDBEdit>(Aba.BancoBoleto);
    std::string texto = Trim(edit->Text());
    if (Aba.ExigeBanco && Trim(banco->Text()).empty() && !texto.empty()) {
        Mensagem("Informe o banco do fornecedor/pagamento para continuar!", MB_ICONWARNING, ".:: Advertência ::.");
        Foca(banco);
        Abort();
    }
    bool linha = Controle<TRadioGroup>(Aba.Seletor)->ItemIndex() == 1;
    std::string m = Campo("MODALIDADE_PAGAMENTO");
    if (!texto.empty() && CodigoNaLista(m, Aba.Checadas)) {
        std::string falha = VerificaCodigoBoleto(texto, linha);
        if (!falha.empty()) Recusa(falha, mtError, edit);
        if (Aba.GravaCodigo) Define("CODIGO_BARRA_BOLETO", Variant(linha ? LinhaDigitavelParaCodigoBarra(texto) : texto));
    }
    // Leaving the edit stores the code as Enter does, whichever the layout.
    CodBarEnter(Aba);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::CodBarEnter(const TAbaBanco& Aba) {
    std::string texto = Trim(Controle<TEdit>(Aba.CodBar)->Text());
    if (!texto.empty() && texto != "!") SetarCodBarraBoleto();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AtualizaBancoFornecedor(const TAbaBanco& Aba, bool LimpaSemPadrao) {
    if (!MainTable) return;
    Variant banco = MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR")->Value();
    double codigo = MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR")->AsFloat();
    try {
        Controle<TLabel>(Aba.LblBanco)->SetCaption(VarToStr(BuscaValor("KODRU_FIN.BANCO", "NOME", "CODIGO_BANCO", "", banco)));
    } catch (Exception&) {
        Controle<TLabel>(Aba.LblBanco)->SetCaption("");
    }
    // Bradesco CNAB 240 names the payee bank or says it is unknown, and goes on.
    if (Aba.Banco == 237 && Aba.Leiaute == kCnab && !banco.IsNullOrEmpty() && Controle<TLabel>(Aba.LblBanco)->Caption().empty()) {
        MessageDlg("Banco não encontrado. Verifique!", mtError, {mbOK});
        Foca(Controle<TDBEdit>(Aba.BancoBoleto));
    }
    bool texto = !Trim(Controle<TDBEdit>(Aba.BancoBoleto)->Text()).empty();
    if ((texto && codigo != NovoCodBanco) || MainTable->FieldByName("ID_TIPO_CODBAR")->IsNull()) {
        double padrao = TipoCodBarPadrao(codigo);
        NovoCodBanco = codigo;
        if (padrao > 0) {
            Define("ID_TIPO_CODBAR", Variant(padrao));
        } else if (LimpaSemPadrao && !Controle<TLabel>(Aba.LblTipo)->Caption().empty()) {
            Limpa({"ID_TIPO_CODBAR"});
            Controle<TLabel>(Aba.LblTipo)->SetCaption("");
            CarregaCamposBoleto();
        }
    }
    AtualizaTipoCodBar(Aba);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AtualizaTipoCodBar(const TAbaBanco& Aba) {
    if (!MainTable) return;
    if (MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR")->IsNull()) {
        Mensagem("Informe o banco do fornecedor/pagamento para continuar!", MB_ICONWARNING, ".:: Advertência ::.");
        Foca(Controle<TDBEdit>(Aba.BancoBoleto));
        Abort();
    }
    Variant d = ValorSql("SELECT DESCRICAO FROM KODRU_FIN.TIPO_CODBAR WHERE ID_TIPO_CODBAR = :ID AND CODIGO_BANCO = :B",
                         {{"ID", MainTable->FieldByName("ID_TIPO_CODBAR")->Value()},
                          {"B", MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR")->Value()}});
    Controle<TLabel>(Aba.LblTipo)->SetCaption(VarToStr(d));
    CarregaCamposBoleto();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ValidaBancoFornecedor(TWinControl* Edit) {
    auto* e = dynamic_cast<TCustomEdit*>(Edit);
    if (!e || Trim(e->Text()).empty() || !MainTable) return;
    Variant nome = BuscaValor("KODRU_FIN.BANCO", "NOME", "CODIGO_BANCO", "", MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR")->Value());
    if (nome.IsNullOrEmpty()) {
        MessageDlg("Banco do fornecedor não localizado! Por favor, verifique.", mtError, {mbOK});
        Limpa({"BANCO_CREDITO"});
        Foca(Edit);
        Abort();
    }
    Define("BANCO_CREDITO", nome);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::BuscaParametroINSS() {
    std::string codigo = Campo("CODIGO_PARAMETRO_PAG_INSS");
    if (codigo.empty() || codigo == "0") return;
    TQuery* q = NovaConsulta(nullptr, "",
                             "SELECT ID_PARAMETRO_PAGAMENTO_INSS, DESCRICAO FROM KODRU_RH.PARAMETRO_PAGAMENTO_INSS WHERE CODIGO = :C");
    bool achou = false;
    try {
        q->ParamByName("C")->SetValue(MainTable->FieldByName("CODIGO_PARAMETRO_PAG_INSS")->Value());
        q->Open();
        if (!q->IsEmpty()) {
            achou = true;
            Define("ID_PARAMETRO_PAGAMENTO_INSS", q->FieldByName("ID_PARAMETRO_PAGAMENTO_INSS")->Value());
            Define("DESCRICAO_PARAMETRO_PAG_INSS", q->FieldByName("DESCRICAO")->Value());
        }
    } catch (...) {
        q->Free();
        throw;
    }
    q->Free();
    if (!achou) {
        MessageDlg("Atenção! \rCódigo de Pagamento não localizado!", mtError, {mbOK});
        Limpa({"ID_PARAMETRO_PAGAMENTO_INSS", "DESCRICAO_PARAMETRO_PAG_INSS"});
    }
}

double TF_Titulo_Pagar_Detalhe_Modalidade::TipoCodBarPadrao(double Banco) {
    Variant v = ValorSql("SELECT ID_TIPO_CODBAR FROM KODRU_FIN.TIPO_CODBAR WHERE CODIGO_BANCO = :B AND CODIGO_BARRA_PADRAO = 1",
                         {{"B", Variant(Banco)}});
    return v.IsNullOrEmpty() ? 0 : v.AsFloat();
}

// ---- bills and taxes with bar code

void TF_Titulo_Pagar_Detalhe_Modalidade::ArrecadacaoExit(const TAbaArrecadacao& Aba) {
    auto* edit = Controle<TDBEdit>(Aba.CodBar);
    std::string texto = Trim(edit->Text());
    if (texto.empty()) return;
    TDateTime emissao = F_Titulo_Pagar ? F_Titulo_Pagar->Q_TituloPagar->FieldByName("DATA_EMISSAO")->AsFloat() : 0;
    TCodBarFEBRABAN r;
    std::string falha = DecodificaCodBarFEBRABAN(texto, emissao, r);
    if (!falha.empty()) Recusa(falha, mtError, edit);
    Define("CODIGO_BARRA_BOLETO", Variant(r.codigoBarra));
    if (r.DataVencimento > 0) Define("DATA_VENCIMENTO_BOLETO", Variant(r.DataVencimento));
    Define("LINHA_DIGITAVEL_BLOCO1", Variant(r.linhaDigitavelBloco1));
    Define("LINHA_DIGITAVEL_BLOCO2", Variant(r.linhaDigitavelBloco2));
    Define("LINHA_DIGITAVEL_BLOCO3", Variant(r.linhaDigitavelBloco3));
    Define("LINHA_DIGITAVEL_BLOCO4", Variant(r.linhaDigitavelBloco4));
    Define("LINHA_DIGITAVEL_BOLETO",
           Variant(r.linhaDigitavelBloco1 + r.linhaDigitavelBloco2 + r.linhaDigitavelBloco3 + r.linhaDigitavelBloco4));
    // a reference quantity (value identifiers 7 and 9) leaves the amount the user gave
    if (r.ValorEmReais) {
        Define("VALOR", Variant(r.Valor));
        if (Aba.ValorDocumento) Define("VALOR_DOCUMENTO", Variant(r.Valor));
    }
    Controle<TDBDateEdit>(Aba.Vencimento)->SetReadOnly(r.DataVencimento > 0);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::BlocoExit(const TAbaArrecadacao& Aba, TWinControl* Bloco) {
    if (Controle<TRadioGroup>(Aba.Seletor)->ItemIndex() != 1) return;
    auto* b = dynamic_cast<TCustomEdit*>(Bloco);
    std::string texto = b ? Trim(b->Text()) : std::string();
    if (texto.empty()) return;
    std::string b1 = Trim(Controle<TDBEdit>(Aba.Blocos[0])->Text());
    TFalhaBloco falha = VerificaBlocoLinhaDigitavel(texto, b1);
    if (falha == TFalhaBloco::Tamanho) Recusa(MensagemFalhaBloco(falha), mtWarning, Bloco);
    if (falha == TFalhaBloco::Bloco1) Recusa(MensagemFalhaBloco(falha), mtWarning, Controle<TDBEdit>(Aba.CodBar));
    if (falha == TFalhaBloco::Digito) Recusa(MensagemFalhaBloco(falha), mtError, Controle<TDBEdit>(Aba.Blocos[0]));
    std::string todos;
    for (const char* n : Aba.Blocos) todos += Trim(Controle<TDBEdit>(n)->Text());
    if (Length(todos) == 48) {
        std::string cb;
        for (const char* n : Aba.Blocos) cb += Trim(Controle<TDBEdit>(n)->Text()).substr(0, 11);
        Define("CODIGO_BARRA_BOLETO", Variant(cb));
        ArrecadacaoExit(Aba);
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AjustaLayoutTributos(const std::string& Modo) {
    int banco = BancoModalidade();
    for (const auto& t : AbasArrecadacao()) {
        if (t.Banco != banco) continue;
        Controle<TDBEdit>(t.CodBar)->SetReadOnly(Modo != "B");
        for (const char* n : t.Blocos) Controle<TDBEdit>(n)->SetReadOnly(Modo == "B");
        TDateTime emissao = F_Titulo_Pagar ? F_Titulo_Pagar->Q_TituloPagar->FieldByName("DATA_EMISSAO")->AsFloat() : 0;
        Controle<TDBDateEdit>(t.Vencimento)->SetReadOnly(VencimentoNoCodigoBarra(Campo("CODIGO_BARRA_BOLETO"), emissao));
        Controle<TDBEdit>(t.Valor)->SetReadOnly(true);
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ModoCodigoBarras(const std::string& Modo) { AjustaLayoutTributos(Modo); }

// ---- Pix keys

namespace {
// The kind chosen on the tab (the group writes its column only when it is left).
TTipoChavePix TipoDoGrupo(const TF_Titulo_Pagar_Detalhe_Modalidade& f, const TAbaPix& Aba, const std::string& DoRegistro) {
    auto* g = f.Controle<TDBRadioGroup>(Aba.Tipo);
    if (!g || g->ItemIndex() < 0) return TipoChavePix(DoRegistro);
    return static_cast<TTipoChavePix>(g->ItemIndex());
}
}  // namespace

void TF_Titulo_Pagar_Detalhe_Modalidade::ChavePixKeyPress(const TAbaPix& Aba, char32_t& Key) {
    auto* memo = Controle<TDBMemo>(Aba.Chave);
    TTipoChavePix tipo = TipoDoGrupo(*this, Aba, Campo("TIPO_CHAVE"));
    std::string texto = memo->Text();
    std::string antes = texto;
    if (!TeclaChavePix(tipo, texto, Key)) {
        Key = 0;
        return;
    }
    if (texto != antes) {
        memo->SetText(texto);
        memo->SetSelStart(Length(texto));
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ChavePixExit(const TAbaPix& Aba) {
    auto* memo = Controle<TDBMemo>(Aba.Chave);
    TTipoChavePix tipo = TipoDoGrupo(*this, Aba, Campo("TIPO_CHAVE"));
    std::string chave = memo->Text().empty() ? Campo("CHAVE_PIX") : memo->Text();
    std::string falha = VerificaChavePix(tipo, chave);
    if (!falha.empty()) Recusa(falha, mtError, memo);
    std::string guardada = NormalizaChavePix(tipo, chave);
    if (guardada != Campo("CHAVE_PIX")) Define("CHAVE_PIX", Variant(guardada));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::TipoChavePixChange(const TAbaPix& Aba) {
    auto* memo = Controle<TDBMemo>(Aba.Chave);
    TTipoChavePix tipo = TipoDoGrupo(*this, Aba, Campo("TIPO_CHAVE"));
    if (Aba.LimpaAoTrocar) {
        memo->Clear();
        Limpa({"CHAVE_PIX"});
    }
    memo->SetMaxLength(TamanhoMaximoChave(tipo));
    if (Aba.Banco == 41) ContaBanrisulPix();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ContaBanrisulPix() {
    // the account data are open for "Dados Bancários" (or no kind) while the key is asked for
    auto* g = Controle<TDBRadioGroup>("ckb_Banrisul_tipo_chave_pix");
    const bool aberto = !g->Enabled() || g->ItemIndex() < 0 || g->ItemIndex() == 4;
    const TContaCredito& conta = *ContaDaAba("tabBanrisul");
    // a favoured party's account stays as the title gives it
    const bool travada = !aberto || TemFavorecido();
    Controle<TDBEdit>(conta.Banco)->SetReadOnly(travada);
    for (int i = 0; i < 4; ++i) Controle<TDBEdit>(NomeEditConta(conta, i))->SetReadOnly(travada);
    Controle<TSpeedButton>(conta.Botao)->SetEnabled(aberto);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::EscolheFinalidadePix(const TAbaPix& Aba) {
    if (!*Aba.Finalidade || Aba.FinalidadePadrao < 0) return;
    Define("FINALIDADE_DOC", Variant(FinalidadesPix(Aba.Banco)[static_cast<std::size_t>(Aba.FinalidadePadrao)].Valor));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::rgpBanrisulCamaraCompensacaoClick(TObject*) {
    // only the user's choice; the group also follows the record
    if (!rgpBanrisulCamaraCompensacao->Focused()) return;
    bool pix = rgpBanrisulCamaraCompensacao->ItemIndex() == 2;
    std::string m = Campo("MODALIDADE_PAGAMENTO");
    if (rgpBanrisulCamaraCompensacao->Enabled()) {
        pnlBanrisulPix->SetEnabled(pix);
        Controle<TDBRadioGroup>("ckb_Banrisul_tipo_chave_pix")->SetEnabled(pix);
        Controle<TDBRadioGroup>("ckb_Banrisul_tipo_conta_pix")->SetEnabled(pix);
        Controle<TDBMemo>("edt_Banrisul_chave_pix")->SetReadOnly(!pix);
    }
    if (m != "45" && Editavel()) Limpa({"CHAVE_PIX", "TIPO_CHAVE"});
    if (pix && m != "45") {
        Mensagem("Atenção: Somente é permitido PIX para Forma de Lançamento = \"Transferências via PIX\"", MB_ICONINFORMATION,
                 ".:: Opção Não Disponível ::.");
        Abort();
    }
}

// ---- serial bar-code reader

void TF_Titulo_Pagar_Detalhe_Modalidade::ConfiguraLeitor() {
    try {
        if (ComPortLeitor->Connected()) ComPortLeitor->Close();
        Q_ParametroPerifericos->Close();
        Q_ParametroPerifericos->ParamByName("CODIGO_EMPRESA")->SetValue(EmpresaAtual());
        Q_ParametroPerifericos->ParamByName("ESTACAO")->SetValue(Variant(AnsiUpperCase(NomeMaquinaCliente())));
        Q_ParametroPerifericos->Open();
        if (Q_ParametroPerifericos->IsEmpty()) return;
        auto col = [this](const char* n) { return Q_ParametroPerifericos->FieldByName(n); };
        ComPortLeitor->Port = col("PORTA_LEITOR")->AsString();
        int baud = static_cast<int>(col("BITS_SEGUNDOS_LEITOR")->AsInteger());
        for (int b : {2400, 4800, 9600, 14400, 19200, 38400})
            if (b == baud) ComPortLeitor->BaudRate = b;
        int dados = static_cast<int>(col("BITS_DADOS_LEITOR")->AsInteger());
        if (dados >= 5 && dados <= 8) ComPortLeitor->DataBits = dados;
        double parada = col("BITS_PARADA_LEITOR")->AsFloat();
        ComPortLeitor->StopBits = parada == 1 ? TStopBits::sbOneStopBit : parada == 1.5 ? TStopBits::sbOne5StopBits : TStopBits::sbTwoStopBits;
        std::string paridade = col("PARIDADE_LEITOR")->AsString();
        ComPortLeitor->Parity = paridade == "Nenhum" ? TParityBits::prNone
                                : paridade == "Par"  ? TParityBits::prEven
                                : paridade == "Ímpar" ? TParityBits::prOdd
                                : paridade == "Marca" ? TParityBits::prMark
                                                      : TParityBits::prSpace;
        std::string fluxo = col("CONTROLE_FLUXO_LEITOR")->AsString();
        if (fluxo == "Nenhum") ComPortLeitor->SetFlowControl(TFlowControl::fcNone);
        else if (fluxo == "Hardware") ComPortLeitor->SetFlowControl(TFlowControl::fcHardware);
        else if (fluxo == "Software") ComPortLeitor->SetFlowControl(TFlowControl::fcSoftware);
        ComDataPacketLeitor->StartString.clear();
        ComDataPacketLeitor->StopString = "\r\n";
        ComPortLeitor->Open();
    } catch (Exception&) {
        MessageDlg("Problemas ao abrir conexão com o leitor de CodBar!\rVerifique as suas configurações no cadastro de parâmetros ou no botão"
                   " \"Leitor\" desta Tela!",
                   mtError, {mbOK});
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ColocaNoEdit(const std::string& Nome, const std::string& Texto) {
    if (auto* e = Controle<TCustomEdit>(Nome)) e->SetText(Texto);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ComDataPacketLeitorPacket(TObject*, const std::string& Str) {
    if (!MainTable || !MainTable->Active()) return;
    std::string alvo = EditLeitor(BancoModalidade(), leiaute_pagfor, Campo("MODALIDADE_PAGAMENTO"));
    if (alvo.empty()) {
        MessageDlg("Atenção!\rInforme o Banco da Modalidade para Ler o Codbar!", mtError, {mbOK});
        return;
    }
    ColocaNoEdit(alvo, Trim(Str));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::B_LeitorClick(TObject*) {
    try {
        if (ComPortLeitor->Connected()) ComPortLeitor->Close();
        ComPortLeitor->ShowSetupDialog();
        if (!ComPortLeitor->Connected()) ComPortLeitor->Open();
    } catch (Exception&) {
        // the indicators show what came of it
    }
}

// ---- fixed modality lists

void TF_Titulo_Pagar_Detalhe_Modalidade::ListaFixaChange(const TListaFixa& Lista, int Indice) {
    if (!Editavel()) return;
    bool novo = MainTable->State() == dsInsert;
    if (Lista.LimpaInss) Limpa({"CODIGO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS"});
    if (Lista.Banco == 745) Limpa({"FINALIDADE_DOC", "CODIGO_COMPENSACAO"});
    // Santander proposes the supplier's bank for every modality but the credit in the Santander itself
    if (Lista.Banco == 33 && BancoModalidade() == 33 && Indice > 0) {
        Variant proposta = PropostaBancoFornecedor();
        if (!proposta.IsNullOrEmpty()) {
            Define("CODIGO_BANCO_FORNECEDOR", proposta);
            Define("BANCO_CREDITO", BuscaValor("KODRU_FIN.BANCO", "NOME", "CODIGO_BANCO", "", proposta));
        }
    }
    if (novo) {
        Define("TIPO_PESSOA_FAVORECIDO", Variant("F"));
        if (Lista.Contribuinte2Novo) Define("TIPO_CONTRIBUINTE", Variant("2"));
        if (*Lista.FinalidadeNovo) Define("FINALIDADE_DOC", Variant(Lista.FinalidadeNovo));
        if (*Lista.CompensacaoNovo) Define("CODIGO_COMPENSACAO", Variant(Lista.CompensacaoNovo));
    }
    if (Indice < 0 || Indice >= static_cast<int>(Lista.Itens.size())) {
        if (Lista.Banco == 356) Limpa({"RAZAO_SOCIAL_FAVORECIDO", "TIPO_PESSOA_FAVORECIDO"});
        if (Lista.Banco == 237) Define("MODALIDADE_PAGAMENTO", Variant("99"));
        AtualizaCamposModalidade();
        return;
    }
    const TItemLista& i = Lista.Itens[static_cast<std::size_t>(Indice)];
    std::string codigo = i.Codigo;
    Define("MODALIDADE_PAGAMENTO", Variant(codigo));
    Define("DESCRICAO_MODALIDADE", Variant(i.Texto));
    auto conta = {"CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"};
    if (i.Efeitos & efLimpaBanco) Limpa({"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO"});
    if (i.Efeitos & efLimpaConta)
        for (const char* c : conta) Limpa({c});
    if (i.Efeitos & efLimpaSoConta)
        for (const char* c : {"CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"}) Limpa({c});
    if (i.Efeitos & efLimpaContribuinte) Limpa({"TIPO_CONTRIBUINTE", "ID_CONTRIBUINTE"});
    if (i.Efeitos & efContribuinte1) Define("TIPO_CONTRIBUINTE", Variant("1"));
    if (i.Efeitos & efLimpaFinalidade) Limpa({"FINALIDADE_DOC"});
    if (*i.Finalidade && (novo || (i.Efeitos & efFinalidadeSempre))) {
        std::string f = i.Finalidade;
        // a bill paid by bar code without FGTS is a miscellaneous payment
        if (Lista.Banco == 356 && codigo == "11" && MainTable->FieldByName("PAGAMENTO_FGTS")->AsFloat() == 0) f = "98";
        Define("FINALIDADE_DOC", Variant(f));
    }
    if ((i.Efeitos & efReceita6106) && novo) {
        Define("CODIGO_RECEITA_TRIBUTO", Variant("6106"));
        Define("VALOR_RECEITA_BRUTA_ACUMULADA", Variant(0.0));
    }
    if (i.Banco) Define("CODIGO_BANCO_FORNECEDOR", Variant(i.Banco));
    if (Lista.Banco == 356 && codigo == "27") Define("NUMERO_PARCELA_NOTIFICACAO", Variant("5"));
    if (Lista.Banco == 745 && codigo != "073") Limpa({"CODIGO_FILIAL"});
    if (Lista.Banco == 33) {
        if (codigo == "03") Define("CODIGO_COMPENSACAO", Variant("700"));
        if (Indice == 0) {
            Define("CODIGO_COMPENSACAO", Variant("000"));
            if (MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR")->AsFloat() != 33) {
                Mensagem("Atenção !\r\n\r\nÉ necessário que o fornecedor, possua uma conta no Banco Santander para efetuar o pagamento!!",
                         MB_ICONINFORMATION, ".:: Somente Transferência Bancária ::.");
                Define("CODIGO_BANCO_FORNECEDOR", Variant(33));
            }
        }
    }
    if (i.Efeitos & (efPixChave | efPixQrCode)) {
        if ((i.Efeitos & efPixChave) && F_Titulo_Pagar) {
            Variant fornecedor = F_Titulo_Pagar->Q_TituloPagar->FieldByName("CODIGO_FORNECEDOR")->Value();
            if (Campo("CHAVE_PIX").empty())
                Define("CHAVE_PIX", BuscaValor("KODRU_MAT.FORNECEDOR", "CHAVE_PIX", "CODIGO_FORNECEDOR", "", fornecedor));
            if (Campo("TIPO_CHAVE").empty())
                Define("TIPO_CHAVE", BuscaValor("KODRU_MAT.FORNECEDOR", "TIPO_CHAVE", "CODIGO_FORNECEDOR", "", fornecedor));
        }
        Limpa({"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO", "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR",
               "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"});
        if (i.Efeitos & efPixChave) Limpa({"PIX_QRCODE"});
        else Limpa({"TIPO_CHAVE", "CHAVE_PIX"});
        if (Lista.Banco == 341) EscolheFinalidadePix(kPix[0]);
    }
    if (Lista.Banco == 33 && !CodigoNaLista(codigo, "01, 03, 05, 10, 20") && F_Titulo_Pagar) {
        TField* obs = F_Titulo_Pagar->Q_TituloPagar->FindField("OBSERVACAO_PAGFOR");
        if (obs && !Trim(obs->AsString()).empty())
            MessageDlg("Atenção! O Título possui observação Pagamento Eletrônico e a Modalidade selecionada não permite o envio.\r\n"
                       "Por Favor verificar.",
                       mtWarning, {mbOK});
    }
    if (Lista.LimpaInssSalvo16 && codigo != "16") Limpa({"CODIGO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS"});
    if (Lista.Banco == 341)
        if (auto* t = Controle<TTabSheet>("TabCreditoCCItau")) t->SetTabVisible(false);
    AtualizaCamposModalidade();
}

// ---- the supplier's registration

void TF_Titulo_Pagar_Detalhe_Modalidade::B_AtualizaCadFornClick(TObject*) {
    if (Application->MessageBox("Confirma a atualização dos dados referente \r a banco, agência e conta-corrente no cadastro do fornecedor?",
                                "", MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return;
    try {
        Variant fornecedor = F_Titulo_Pagar->Q_TituloPagar->FieldByName("CODIGO_FORNECEDOR")->Value();
        int banco = BancoModalidade();
        std::string m = Campo("MODALIDADE_PAGAMENTO");
        auto atualiza = [&](const std::string& sql, const vs::data::Params& p) {
            try {
                ExecutaSql(sql, p);
                return true;
            } catch (EAbort&) {
                throw;
            } catch (Exception& e) {
                Application->MessageBox("Erro ao atualizar os dados do fornecedor. (" + e.Message + ")", "", MB_OK);
                return false;
            }
        };
        if ((banco == 341 || banco == 237 || banco == 41 || banco == 637) && (m == "45" || m == "47")) {
            ChavePixExit(kPix[1]);
            atualiza("UPDATE /*PRG #6018 */ KODRU_MAT.FORNECEDOR SET TIPO_CHAVE = :TIPO_CHAVE, CHAVE_PIX = :CHAVE_PIX"
                     " WHERE CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR",
                     {{"TIPO_CHAVE", Variant(Campo("TIPO_CHAVE"))}, {"CHAVE_PIX", Variant(Campo("CHAVE_PIX"))},
                      {"CODIGO_FORNECEDOR", fornecedor}});
            return;
        }
        auto numero = [this](const char* c) {
            std::string t = Trim(Campo(c));
            return t.empty() ? Variant::Null() : Variant(StrToFloat(t));
        };
        if (atualiza("UPDATE /*PRG #6018 */ KODRU_MAT.FORNECEDOR SET CODIGO_BANCO = :CODIGO_BANCO, CODIGO_AGENCIA = :CODIGO_AGENCIA,"
                     " CONTA_CORRENTE_FORNECEDOR = :CONTA, DIGITO_AGENCIA = :DIGITO_AGENCIA, DIGITO_CONTA_CORRENTE = :DIGITO_CONTA"
                     " WHERE CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR",
                     {{"CODIGO_BANCO", numero("CODIGO_BANCO_FORNECEDOR")},
                      {"CODIGO_AGENCIA", numero("CODIGO_AGENCIA_FORNECEDOR")},
                      {"CONTA", numero("CONTA_CORRENTE_FORNECEDOR")},
                      {"DIGITO_AGENCIA", Variant(Campo("DIGITO_AGENCIA_FORNECEDOR"))},
                      {"DIGITO_CONTA", Variant(Campo("DIGITO_CONTA_FORNECEDOR"))},
                      {"CODIGO_FORNECEDOR", fornecedor}}))
            MessageDlg("Dados atualizados!", mtWarning, {mbOK});
    } catch (Exception& e) {
        // a refused key too
        MessageDlg("Não foi possível atualizar os dados no cad. do fornecedor! (" + e.Message + ")", mtWarning, {mbOK});
        Abort();
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::EdtSicrediFavorecidoExit(TObject*) {
    if (!Campo("RAZAO_SOCIAL_FAVORECIDO").empty()) Define("TIPO_PESSOA_FAVORECIDO", Variant("F"));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::psqTipoDocUnbClick(TObject*) {
    Foca(Controle<TDBEdit>("dbeTipoDocUnb"));
    Variant r = Pesquisa(SQL_TipoDocUnb, 3, false);
    if (!r.IsNull() && Editavel()) Define("TIPO_DOCUMENTO", Variant(VarToStr(r)));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::TeclaPesquisa(TObject*, Word& Key, TControl* Botao) {
    if (Key != 114 || !Botao || !Botao->Enabled() || !Botao->Visible()) return;
    Botao->Click();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::dbeFilialCitiBankExit(TObject*) {
    auto* l = Controle<TLabel>("lblFilialCitiBank");
    std::string filial = Campo("CODIGO_FILIAL");
    if (filial.empty()) {
        l->SetCaption("");
        return;
    }
    Variant nome = ValorSql("SELECT \"Filial\" FROM (" + SQL_FilialCitiBank + ") WHERE \"Código\" = :codigo_filial",
                            {{"codigo_filial", Variant(filial)}});
    l->SetCaption(VarToStr(nome));
}

// ---- searches

void TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton6Click(TObject*) {
    Foca(DBEdit2);
    Variant r = Pesquisa("SELECT /*PRG #6018 */ NOME \"Nome\", CODIGO_BANCO \"Código\" FROM KODRU_FIN.BANCO"
                         " WHERE REMESSA_PAGAMENTO_ELETRONICO IS NOT NULL AND UPPER(NOME) LIKE :wordsearch",
                         2, true);
    if (r.IsNull() || !Editavel()) return;
    MainTable->FieldByName("CODIGO_BANCO_MODALIDADE")->SetValue(r);
    DBEdit2Exit(DBEdit2);
}

bool TF_Titulo_Pagar_Detalhe_Modalidade::PesquisaBancoFornecedor(TWinControl* Edit) {
    Foca(Edit);
    Variant r = Pesquisa("SELECT /*PRG #6018 */ NOME \"Nome\", CODIGO_BANCO \"Código\" FROM KODRU_FIN.BANCO WHERE UPPER(NOME) LIKE :WordSearch",
                         2, true);
    if (r.IsNull() || !Editavel()) return false;
    MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR")->SetValue(r);
    return true;
}

bool TF_Titulo_Pagar_Detalhe_Modalidade::PesquisaTipoCodBar(TWinControl* Edit) {
    Foca(Edit);
    Variant r = Pesquisa("SELECT /*PRG #6018 */ DESCRICAO \"Descrição\", ID_TIPO_CODBAR \"Código\" FROM KODRU_FIN.TIPO_CODBAR"
                         " WHERE CODIGO_BANCO = :CODIGO_BANCO AND UPPER(DESCRICAO) LIKE :wordsearch",
                         2, true, {{"CODIGO_BANCO", MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR")->Value()}});
    if (r.IsNull() || !Editavel()) return false;
    MainTable->FieldByName("ID_TIPO_CODBAR")->SetValue(r);
    return true;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AjustaPaginaTributo(int Banco, const std::string& Modalidade) {
    std::string suf = SufixoTributo(Banco, leiaute_pagfor);
    if (suf.empty()) return;
    const TRegraTributo* r = nullptr;
    for (const auto& x : RegrasTributo())
        if (x.Banco == Banco && (x.Leiaute == 0 || x.Leiaute == (leiaute_pagfor == "CNAB 240" ? kCnab : kPagFor)) &&
            CodigoNaLista(Modalidade, x.Codigos))
            r = &x;
    if (!r) return;
    auto mostra = [&](const char* p, bool v) {
        if (auto* c = Controle<TPanel>(p + suf)) c->SetVisible(v);
    };
    mostra("pnlDataExercicio", *r->Periodo);
    Controle<TLabel>("lblExercicio" + suf)->SetCaption(r->Periodo);
    mostra("pnlParcelaTributo", r->Parcela);
    mostra("pnlReceitaTributo", r->Receita);
    mostra("pnlValorOutrasEntidades", r->Outras);
    mostra("pnlIeTributo", r->Ie);
    mostra("pnlDividaAtivaTributo", r->Divida);
    mostra("pnlTipoServicoTributo", r->Servico);
    mostra("pnlHonorario", r->Honorario);
    mostra("pnlCodigoPagamento", r->Referencia == 2);
    // the older tabs pay no FGTS through a tax page
    mostra("pnlFGTS", false);
    if (r->Referencia >= 0) {
        mostra("pnlNumReferencia", true);
        Controle<TDBEdit>("dbeNumReferencia" + suf)->SetEnabled(r->Referencia != 0);
    }
}

bool TF_Titulo_Pagar_Detalhe_Modalidade::PesquisaParametroINSS(TWinControl* Edit) {
    Foca(Edit);
    Variant r = Pesquisa("SELECT CODIGO \"Código\", SUBSTR(DESCRICAO,1,250) \"Descrição\" FROM KODRU_RH.PARAMETRO_PAGAMENTO_INSS"
                         " WHERE UPPER(DESCRICAO) LIKE :WordSearch",
                         1, true);
    if (r.IsNull() || !Editavel()) return false;
    MainTable->FieldByName("CODIGO_PARAMETRO_PAG_INSS")->SetValue(r);
    return true;
}
