// The bank tabs of the payment-modality form: the tables of tabs, pages, clearing channels, fixed
// lists, tax rules, purposes and credit accounts per bank, the building of every tab, the
// handlers of the boleto pages and the fixed modality lists.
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
#include "src/payables/U_Titulo_Pagar_Detalhe_Modalidade_Comum.h"

using namespace vs::payables;
using namespace vs::payables::modalidade;

namespace vs::payables {
namespace {
using P = TPaginaModalidade;
}  // namespace

// One row per bank tab, apart from Bradesco, whose two rows differ in Leiaute. MontaAbas builds
// the controls from these names and the handlers find them again by the same names, so a name
// changed here changes both sides. The inner page names follow the order of TPaginaModalidade:
// credit, boleto, tax, vehicle, bills, Pix. An empty name means the tab has no such page. The
// event handlers keep pointers to these rows, so the vector must stay unchanged once built.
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

// The banks whose bills page takes a collection bar code in four blocks. A bank listed here also
// needs a row in AbasBanco, because MontaAbas looks that row up to find the page to build on. For
// bank 237 the row belongs to the CNAB 240 tab; the PagFor tab has no bills page.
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

// Rules are tried from top to bottom by PaginaDaModalidade and the first match decides. The same
// code can mean different pages: "05" opens the credit page for bank 1 but the tax page for bank
// 409. Modality "11" goes to the boleto page for banks 1 and 356, which have no bills page, and to
// the bills page for banks 33, 41, 637, 748, 756 and Bradesco CNAB 240. Banrisul's Pix code "45"
// is a credit rule because that tab has no Pix page.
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

// Codes are matched per bank, so one channel can cover several modalities: for bank 41, "03" and
// "05" both give "700", "45" gives "009" and "01" clears the column. The three Banrisul channels
// must stay equal to the stored values of rgpBanrisulCamaraCompensacao, which is bound to the same
// column, or the group could not show the channel written.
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


// The position of an item is its identity: MontaAbas fills the combo in this order and
// ListaFixaChange uses the combo's index to pick the row. The captions are data too, since the
// combo is bound to DESCRICAO_MODALIDADE; a reworded caption no longer equals the text in records
// already stored. Santander's credit in account must stay first, because ListaFixaChange
// recognises it by index 0.
const std::vector<TListaFixa>& ListasFixas() {
    // Short names for effect bits that recur in the rows below; bits are combined with |. For
    // example, bank 356's item "31" has C | S, 4 + 64 = 68: the taxpayer data is cleared and
    // purpose "98" is written even on a stored record. Its item "02" has efLimpaSoConta | C, which
    // empties the account and its digit but leaves the branch.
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


// Each row is the layout of the tax page for one or more tax modalities of a bank. Bradesco CNAB
// 240 and modality "22", for instance, give the caption "Exercício (MMAAAA)" with the Parcela, Ie,
// Divida, Servico and Honorario flags on, Receita and Outras off, and the reference left as it was
// (-1). The empty caption of bank 356's "19" stands for a page without a period.
const std::vector<TRegraTributo>& RegrasTributo() {
    // One-letter yes and no keep the seven flags of a row in columns under the heading comment, in
    // the order in which the struct declares them.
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

// The suffix is glued to the panel names of a tax page, as in "pnlDataExercicio" + "Itau". The
// empty result covers both a bank without such panels and Bradesco under PagFor. MontaAbas builds
// panels for banks 1, 33, 237, 341, 356 and 409 and passes "CNAB 240", so these six get a suffix.
// A bank added to that loop needs a case here, or its panels would be created under bare names.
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
// Anything but the exact text "CNAB 240" counts as PagFor, including an empty layout. This matters
// for bank 237 alone, since the other banks' rows carry layout 0, which matches whatever the text
// is.
int Leiaute237(const std::string& leiaute) { return leiaute == "CNAB 240" ? kCnab : kPagFor; }
}  // namespace

// Finds the row by bank and, for 237, by layout: "CNAB 240" gives TabBradescoCNAB240 and "" gives
// TabBradesco, while bank 341 gives TabItau with either text. The pointer refers into the static
// table, so it stays valid after the call and the caller must not free it.
const TAbaBanco* AbaDoBanco(int Banco, const std::string& LeiautePagFor) {
    for (const auto& a : AbasBanco())
        if (a.Banco == Banco && (a.Leiaute == 0 || a.Leiaute == Leiaute237(LeiautePagFor))) return &a;
    return nullptr;
}

// Combines bank, layout and modality; the code must be among the codes of the rule. A null result
// means either an unlisted bank or a modality the bank has no rule for, such as "11" with bank
// 341. With bank 41 and "45" the result is the credit rule with both favoured panels on.
const TRegraPagina* PaginaDaModalidade(int Banco, const std::string& LeiautePagFor, const std::string& Modalidade) {
    for (const auto& r : RegrasPagina())
        if (r.Banco == Banco && (r.Leiaute == 0 || r.Leiaute == Leiaute237(LeiautePagFor)) && CodigoNaLista(Modalidade, r.Codigos))
            return &r;
    return nullptr;
}

// Chooses between the boleto page's edit and the bills page's edit, so that a scanned code lands
// on the page RegrasPagina opens for the modality.
std::string EditLeitor(int Banco, const std::string& LeiautePagFor, const std::string& Modalidade) {
    const TAbaBanco* a = AbaDoBanco(Banco, LeiautePagFor);
    if (!a) return {};
    // A bill ("11") has a bar-code edit of its own where the bank has a row in AbasArrecadacao:
    // bank 33 gives edtCodBarraSantanderCtaTriComCodigoBarra. Bank 1 has no row there, so the loop
    // finds nothing and the boleto edit edtCodBarBB is returned, which agrees with its "11" rule
    // on the boleto page. PagFor is kept out because the table's row for 237 describes the CNAB
    // 240 tab.
    if (Modalidade == "11" && !(Banco == 237 && a->Leiaute == kPagFor))
        for (const auto& t : AbasArrecadacao())
            if (t.Banco == Banco) return t.CodBar;
    return a->CodBar;
}

// Positions matter as much as codes: ItensPorModalidade refers to these entries by zero-based
// index, so index 2 is "20" and index 8 is "80". An entry inserted in the middle shifts the rules
// of rgTipoServicoItau. An empty caption makes the selector show the code itself.
const std::vector<TItemFinalidade>& FinalidadesItau() {
    static const std::vector<TItemFinalidade> f = {{"10", ""}, {"15", ""}, {"20", "Fornecedores"}, {"22", ""}, {"30", ""},
                                                   {"40", ""}, {"50", ""},  {"60", ""},             {"80", ""}};
    return f;
}

// Indexes 0 to 8 hold "01" to "09", so a position in the rules of rgTipoServicoBradesco is one
// less than the code it stands for.
const std::vector<TItemFinalidade>& FinalidadesBradesco() {
    static const std::vector<TItemFinalidade> f = {{"01", ""}, {"02", ""}, {"03", ""}, {"04", ""}, {"05", ""},
                                                   {"06", ""}, {"07", ""}, {"08", ""}, {"09", ""}};
    return f;
}

// The items of the two shared lists are copied into these rows. They come through functions whose
// tables are built on first use, so the order in which source files are initialised does not
// matter. The page named in a row must exist when MontaAbas reaches the selectors. The list is not
// limited to purposes: rgCamaraCompensacaoUnb chooses CODIGO_COMPENSACAO, and its "5" is the value
// ListaFixaChange gives a new Unibanco record.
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

// Item numbers are zero-based positions in the selector of the same name in SeletoresFinalidade,
// not stored codes. What a modality may choose is the union of the rows that list it. On
// rgTipoServicoBradesco, "04" appears in one row, {4}, and so gets code "05"; "05" appears in {0,
// 5}, {2} and {8} and so gets codes "01", "03", "06" and "09".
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

// The tab names are compared by exact spelling, including the lower-case "tab" of tabBanrisul,
// tabSafra and tabSofisa. TabBradesco (PagFor) and TabHSBC have no row, so MontaAbas leaves their
// credit sheets without these edits. Banrisul names its four account edits; the other rows leave
// them empty and get names from NomeEditConta.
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

// Gives creation and later look-ups one source for the panel names. PainelFavorecido("TabItau",
// false) is "pnlFavorecidoItau"; PainelFavorecido("tabSafra", true) finds an empty entry and gives
// "pnlDadosFavorecido_tabSafra".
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
    // An empty own name does not end the search with an empty result: the loop runs on and the
    // generic name below is used. A tab can therefore name one of its two panels and leave the
    // other generic.
    for (const auto& [aba, favorecido, dados] : kPaineis) {
        const char* proprio = Dados ? dados : favorecido;
        if (Aba == aba && *proprio) return proprio;
    }
    // The full tab name is the suffix, which keeps generic names distinct from tab to tab;
    // FindComponent needs that to return the right panel.
    return (Dados ? "pnlDadosFavorecido_" : "pnlFavorecido_") + Aba;
}

// Null is an ordinary answer, meaning that the tab has no credit-account row, so callers test it
// before reading the names.
const TContaCredito* ContaDaAba(const std::string& Aba) {
    for (const auto& c : ContasCredito())
        if (Aba == c.Aba) return &c;
    return nullptr;
}

// Qual indexes both the row and the generic names, so it must be 0 to 3. For TabItau, 2 gives
// "edtContaFornecedor_TabItau"; for tabBanrisul it gives the tab's own
// "edtBanrisulContaCorrenteFornecedor".
std::string NomeEditConta(const TContaCredito& Conta, int Qual) {
    static const char* const kGenericos[] = {"edtAgenciaFornecedor_", "edtDigitoAgenciaFornecedor_", "edtContaFornecedor_",
                                             "edtDigitoContaFornecedor_"};
    const char* proprio = Conta.Conta[Qual];
    return *proprio ? std::string(proprio) : std::string(kGenericos[Qual]) + Conta.Aba;
}

}  // namespace vs::payables

// Builds the controls from the tables in a fixed order. The bank tabs and their inner pages come
// first, because the later sections look those pages up by name to use as parents. The data
// sources, PageControl1 and Panel1 are used straight away and have to exist before the call.
// Handlers attached here run long after the method has returned, so they capture pointers by value
// and not the local variables by reference.
void TF_Titulo_Pagar_Detalhe_Modalidade::MontaAbas() {
    TDataSource* ds = DS_Titulo_Modalidade;
    // Captures by reference are fine in this helper because it is called only while MontaAbas
    // runs. It binds an edit to the modality record, so typed text goes to the column without
    // further code.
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
    // Index 0 is the bar code and index 1 the typed line. CodBarExit and the bills pages test for
    // index 1, so the order of the two items must hold. The bar code is preselected before a click
    // handler is attached.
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
        // The array starts out as null pointers and stays null for the kinds of page a tab lacks;
        // the code below tests an entry before using it.
        TTabSheet* subs[kPaginasModalidade] = {};
        for (int i = 0; i < kPaginasModalidade; ++i) {
            if (!*a.Sub[i]) continue;
            subs[i] = NovoComponente<TTabSheet>(this, pags, a.Sub[i]);
            subs[i]->SetPageControl(pags);
        }
        // each inner page captioned by the kind of payment it takes
        static const char* const kTitulosPagina[kPaginasModalidade] = {
            "Crédito em Conta Corrente", "Liquidação de Títulos em Carteira de Cobrança", "Tributos", "IPVA",
            "Contas e Tributos com Código de Barras", "Pix"};
        for (int i = 0; i < kPaginasModalidade; ++i)
            if (subs[i]) subs[i]->SetCaption(kTitulosPagina[i]);
        // These two captions replace the general one set just above, so they have to come after
        // that loop.
        if (a.Banco == 237 && a.Leiaute == kPagFor && subs[1]) subs[1]->SetCaption("Título de Terceiro");
        if (a.Banco == 748 && subs[1]) subs[1]->SetCaption("Liquidação de Títulos Sicredi");
        std::string suf = a.Aba;
        // Both panels sit on the bank tab and not on an inner page, so one pair serves the credit,
        // boleto and other pages of the bank. The F and D flags of a page rule refer to them.
        auto* pFavorecido = NovoComponente<TPanel>(this, aba, PainelFavorecido(suf, false));
        auto* pDados = NovoComponente<TPanel>(this, aba, PainelFavorecido(suf, true));
        // the party credited: its name, and its person kind with its CPF or CNPJ
        auto rotuloDe = [&](TWinControl* pai, const std::string& nome, const char* titulo, TWinControl* controle) {
            auto* l = NovoComponente<TLabel>(this, pai, nome);
            l->SetCaption(titulo);
            l->SetFocusControl(controle);
        };
        // The Sicredi tab gets its name edit, EdtSicrediFavorecido, near the end of this method,
        // bound to the same column but with an exit handler.
        if (a.Banco != 748) {  // Sicredi's name edit has rules of its own
            auto* nome = dbedit(pFavorecido, "edtFavorecido_" + suf, "RAZAO_SOCIAL_FAVORECIDO");
            rotuloDe(pFavorecido, "lblFavorecido_" + suf, "Favorecido", nome);
        }
        grupoDB(pDados, ("rgTipoPessoaFavorecido_" + suf).c_str(), "TIPO_PESSOA_FAVORECIDO", {{"Física", "F"}, {"Jurídica", "J"}})
            ->SetCaption("Tipo Pessoa");
        auto* documento = dbedit(pDados, "edtCnpjCpfFavorecido_" + suf, "CNPJ_CPF_FAVORECIDO");
        rotuloDe(pDados, "lblCnpjCpfFavorecido_" + suf, "CPF/CNPJ", documento);
        TWinControl* boleto = subs[1] ? static_cast<TWinControl*>(subs[1]) : aba;
        auto* rg = seletor(boleto, a.Seletor);
        // This edit is not bound to the record: its text gets there through CodBarExit and
        // CodBarEnter. The limit of 47 fits the digits of a boleto's typed line as well as the
        // shorter bar code.
        auto* cb = NovoComponente<TEdit>(this, boleto, a.CodBar);
        cb->SetMaxLength(47);
        cb->SetTabStop(true);
        // The credit sheet's bank edit further down is bound to the same column, so the boleto
        // bank and the credit bank are one value shown in two places.
        auto* bb = dbedit(boleto, a.BancoBoleto, "CODIGO_BANCO_FORNECEDOR");
        auto* tc = dbedit(boleto, a.TipoCodBar, "ID_TIPO_CODBAR");
        NovoComponente<TLabel>(this, boleto, a.LblBanco);
        NovoComponente<TLabel>(this, boleto, a.LblTipo);
        // The address is that of the row in the static table, since the loop variable is a
        // reference. If the loop copied the row, the handlers below would hold a pointer to a
        // variable that is gone after each turn.
        const TAbaBanco* pa = &a;
        auto* pb = NovoComponente<TSpeedButton>(this, boleto, BotaoBancoBoleto(a));
        pb->SetHint("Pesquisa Banco");
        auto* pt = NovoComponente<TSpeedButton>(this, boleto, BotaoTipoCodBar(a));
        // A bank picked in the search goes through the same update as a typed one on leaving the
        // edit, so the name, default bar-code type and field rows follow either way. A closed
        // search skips it. The flag is true for Sicredi alone, where a bank without a default type
        // also loses the type it had.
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
        // Enter stores the code without leaving the edit. It goes straight to CodBarEnter, so the
        // bank requirement and the code check of CodBarExit are applied when the focus leaves.
        cb->OnKeyDown = [this, pa](TObject*, Word& k, TShiftState) {
            if (k == 13) CodBarEnter(*pa);
        };
        bb->OnExit = [this, pa](TObject*) { AtualizaBancoFornecedor(*pa, pa->Banco == 748); };
        tc->OnExit = [this, pa](TObject*) { AtualizaTipoCodBar(*pa); };
        // the label beside the edit names the layout chosen
        auto* rotulo = NovoComponente<TLabel>(this, boleto, RotuloLayout(a));
        // Takes the caption from the selector's first item, which is the one preselected, so that
        // label and selector agree before the first click.
        rotulo->SetCaption(rg->Items()->Strings(0));
        // A selector without a choice has index -1, which must not be used to read an item; the
        // field rows are reloaded in either case, as they depend on the layout.
        rg->OnClick = [this, rg, rotulo](TObject*) {
            if (rg->ItemIndex() >= 0) rotulo->SetCaption(rg->Items()->Strings(rg->ItemIndex()));
            CarregaCamposBoleto();
        };
        // the layout's fields, one row each, their values typed into the grid
        auto* grade = NovoComponente<TDBCtrlGrid>(this, boleto, a.Banco == 41 ? std::string("DBCtrlGrid10") : "DBCtrlGrid_" + suf);
        // The grids of the bank tabs read the same DS_Grid, so there is one set of field rows for
        // the form and not one per bank.
        grade->SetDataSource(DS_Grid);
        auto* descricao = NovoComponente<TDBText>(this, grade, "dbtCampoBoleto_" + suf);
        descricao->SetDataSource(DS_Grid);
        descricao->SetDataField("DESCRICAO_CAMPO");
        auto* valor = NovoComponente<TDBEdit>(this, grade, EditCampoBoleto(a));
        valor->SetDataSource(DS_Grid);
        valor->SetDataField("VALOR_CAMPO");
        valor->SetTabStop(true);
        descricao->SetFocusControl(valor);  // each row's description names its value
        valor->OnExit = [this](TObject*) { SetaValorCampoBoleto(false); };
        auto* cadastro = NovoComponente<TSpeedButton>(this, boleto, BotaoCadastroBancos(a));
        cadastro->SetHint("Cadastrar Bancos");
        cadastro->OnClick = [](TObject*) { AbreCadastroBancos(); };
        auto* limpa = NovoComponente<TSpeedButton>(this, boleto, BotaoLimpaCodBar(a));
        // Empties the unbound edit and puts the cursor back for a new code. Nothing is written to
        // the record here, unlike the clear buttons of the bills pages.
        limpa->OnClick = [this, cb](TObject*) {
            cb->Clear();
            Foca(cb);
        };
        // Two conditions guard this block: the tab has a credit page and ContasCredito has a row
        // for the tab. When either fails, conta is null and the sheet gets no bank or account
        // edits here.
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
            // The columns must stand in the order NomeEditConta uses: 0 branch, 1 branch digit, 2
            // account, 3 account digit. Swapping two of them would bind an edit to the wrong
            // column without any error.
            for (int i = 0; i < 4; ++i) dbedit(subs[0], NomeEditConta(*conta, i), campos[i]);
        }
    }
    // The bills pages are built in a second pass because their parents are the inner pages made
    // above.
    for (const TAbaArrecadacao& t : AbasArrecadacao()) {
        // The fixed "CNAB 240" selects the right tab for bank 237, where the PagFor row has no
        // bills page. The other banks ignore the text. The result is used without a test, which
        // requires a tab for each bank in AbasArrecadacao.
        const TAbaBanco* a = AbaDoBanco(t.Banco, "CNAB 240");
        TWinControl* pai = FindComponent(a->Sub[4]) ? static_cast<TWinControl*>(Controle<TTabSheet>(a->Sub[4])) : this;
        auto* rg = seletor(pai, t.Seletor);
        // Unlike the bar-code edit of the boleto page, this one is bound, so what is typed goes to
        // CODIGO_BARRA_BOLETO of the record and ArrecadacaoExit follows when the focus leaves.
        auto* cb = dbedit(pai, t.CodBar, "CODIGO_BARRA_BOLETO");
        const TAbaArrecadacao* pt = &t;
        cb->OnExit = [this, pt](TObject*) { ArrecadacaoExit(*pt); };
        // The loop index is zero-based and the columns are numbered from 1, so i = 0 binds
        // LINHA_DIGITAVEL_BLOCO1. Four blocks of 12 characters make the 48 digits of a collection
        // slip's typed line.
        for (int i = 0; i < 4; ++i) {
            auto* b = dbedit(pai, t.Blocos[i], ("LINHA_DIGITAVEL_BLOCO" + std::to_string(i + 1)).c_str());
            b->SetMaxLength(12);
            b->OnExit = [this, pt](TObject* s) { BlocoExit(*pt, static_cast<TWinControl*>(s)); };
        }
        // The due date needs a date edit, which the dbedit helper does not create, so it is bound
        // by hand.
        auto* v = NovoComponente<TDBDateEdit>(this, pai, t.Vencimento);
        v->SetDataSource(ds);
        v->SetDataField("DATA_VENCIMENTO_BOLETO");
        // The amount is shown but cannot be typed on this page. It is bound to the same VALOR
        // column as DBEdit_Valor above the pages.
        dbedit(pai, t.Valor, "VALOR")->SetReadOnly(true);
        // Turns the selector's index into the mode letter: 1, the typed line, gives "L"; anything
        // else, including no choice, gives "B".
        rg->OnClick = [this, rg](TObject*) { AjustaLayoutTributos(rg->ItemIndex() == 1 ? "L" : "B"); };
        // Goes through the clear buttons of the arrears-free list for this bank; an empty name in
        // a row means that button is not built.
        for (const TLimpaArrecadacao& l : kLimpaArrecadacao) {
            if (l.Banco != t.Banco) continue;
            if (*l.CodBar)
                NovoComponente<TSpeedButton>(this, pai, l.CodBar)->OnClick = [this, cb](TObject*) {
                    // Clears the edit and moves the focus first, then empties the column itself,
                    // so the record does not keep the old code if the edit has not yet passed its
                    // text on.
                    cb->Clear();
                    Foca(cb);
                    Limpa({"CODIGO_BARRA_BOLETO"});
                };
            if (*l.Blocos)
                NovoComponente<TSpeedButton>(this, pai, l.Blocos)->OnClick = [this](TObject*) {
                    // The four blocks and LINHA_DIGITAVEL_BOLETO are emptied together, so that the
                    // whole typed line does not outlive the blocks.
                    Limpa({"LINHA_DIGITAVEL_BLOCO1", "LINHA_DIGITAVEL_BLOCO2", "LINHA_DIGITAVEL_BLOCO3", "LINHA_DIGITAVEL_BLOCO4",
                           "LINHA_DIGITAVEL_BOLETO"});
                };
        }
    }
    // Runs after the bank tabs, because its controls go on their inner pages. The rows' addresses
    // are kept by the handlers, as with the other tables.
    for (const TAbaPix& x : kPix) {
        const TAbaBanco* a = AbaDoBanco(x.Banco, "CNAB 240");
        // A bank with a Pix page gets its key controls there; otherwise they go on the credit
        // page. Banrisul takes the second way: its sixth page name is empty, so the parent is
        // tabBanrisulContaCorrente.
        TWinControl* pai = a && *a->Sub[5] ? static_cast<TWinControl*>(Controle<TTabSheet>(a->Sub[5]))
                                           : static_cast<TWinControl*>(Controle<TTabSheet>(a->Sub[0]));
        // On the credit page the Pix controls would mix with the account fields, so they are
        // gathered in a panel, and pnlBanrisulPix keeps it at hand for the rest of the form.
        if (x.Banco == 41) {
            pnlBanrisulPix = NovoComponente<TPanel>(this, pai, "pnlBanrisulPix");
            pai = pnlBanrisulPix;
        }
        // Captions and stored values are two lists paired by position: "Telefone" stores "01" and
        // "Chave Aleatória" stores "04". An entry added to one list needs its partner at the same
        // place in the other.
        auto* g = NovoComponente<TDBRadioGroup>(this, pai, x.Tipo);
        for (const char* k : {"Telefone", "E-mail", "CPF/CNPJ", "Chave Aleatória"}) g->Items()->Add(k);
        for (const char* v : {"01", "02", "03", "04"}) g->Values()->Add(v);
        // Banrisul has a fifth kind, bank data instead of a key, and with it an account type. That
        // group writes TIPO_CONTA as "01" to "03", while the Santander group on the same column
        // uses "CC" and "PP", so a stored value has to be read together with its bank.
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
        // The QR-code text and the purpose selector are optional: their names default to an empty
        // string in TAbaPix, and an empty name builds no control.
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
        // The observation belongs to the title and not to the modality, hence the title editor's
        // data source. Without an open title editor the memo stays unbound instead of following a
        // null pointer.
        if (F_Titulo_Pagar) memo->SetDataSource(F_Titulo_Pagar->DS_TituloPagar);
        memo->SetDataField("OBSERVACAO_PAGFOR");
        memo->SetReadOnly(true);
        auto painel = [&](const char* nome) { return NovoComponente<TPanel>(this, credito, nome); };
        grupoDB(painel("pnlTipoContaSantander"), "rgTipoContaSantander", "TIPO_CONTA", {{"Conta Corrente", "CC"}, {"Poupança", "PP"}});
        // ListaFixaChange writes these codes as well: "700" for Santander's modality "03", and
        // "000" for a credit in account. The latter equals neither value of this group.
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
        // Both item lists are declared once and used on the credit and the collection sheet. The
        // groups of the two sheets are bound to the same columns, so a document type or occurrence
        // chosen on one is also the value of the other.
        const TItensGrupo tipos = {{"DUP", "DUP"}, {"NF", "NF"}, {"REC", "REC"}, {"NFF", "NFF"}, {"BLQ", "BLQ"}, {"OUT", "OUT"}, {"NP", "NP"}};
        const TItensGrupo ocorrencias = {{"01", "01"}, {"02", "02"}, {"03", "03"}, {"04", "04"}, {"05", "05"}, {"06", "06"}};
        grupoDB(credito, "rgSafraTipoDocumento", "TIPO_DOCUMENTO", tipos);
        grupoDB(credito, "rgSafraCodigoOcorrencia", "INDICATIVO_FORMA_PAGAMENTO", ocorrencias);
        grupoDB(titulo, "rgSafraTipoDocumentoTT", "TIPO_DOCUMENTO", tipos);
        grupoDB(titulo, "rgSafraCodigoOcorrenciaTT", "INDICATIVO_FORMA_PAGAMENTO", ocorrencias);
    }
    // the purpose selectors of the older tabs (Banco do Brasil's in its payment-type panel)
    NovoComponente<TPanel>(this, Controle<TTabSheet>("TabCreditoCCBB"), "pnlTipoServPagBB");
    // A local list of caption and value pairs is made for each selector; an entry without a
    // caption shows its code, so Itaú's "20" reads "Fornecedores" while "10" reads "10".
    for (const TSeletorFinalidade& f : SeletoresFinalidade()) {
        TItensGrupo itens;
        for (const auto& i : f.Itens) itens.emplace_back(*i.Texto ? i.Texto : i.Valor, i.Valor);
        // The parent is looked up as a general window control because a row may name a bank tab,
        // an inner page or, for rgTipoServicoBB, the panel created just before this loop.
        GrupoDB(Controle<TWinControl>(f.Pagina), f.Nome, f.Campo, itens);
    }
    // the FGTS boxes: a bill or tax paid as FGTS
    for (auto [pagina, nome] : kCaixasFGTS) {
        auto* c = NovoComponente<TDBCheckBox>(this, Controle<TTabSheet>(pagina), nome);
        c->SetCaption("Pagamento de FGTS");
        // The box stores "1" and "0", and ListaFixaChange compares PAGAMENTO_FGTS with 0 to choose
        // the purpose of bank 356's bills. Other stored values would have to be changed in both
        // places.
        c->SetValueChecked("1");
        c->SetValueUnchecked("0");
        c->SetDataSource(ds);
        c->SetDataField("PAGAMENTO_FGTS");
        c->OnClick = [this, c](TObject*) { PagamentoFGTSChange(c); };
    }
    // the modality lists of the banks whose layouts are in the database
    for (auto [banco, nome] : {std::pair{41, "cmbBanrisulModalidade"}, {422, "cmbSafraModalidade"}, {637, "cmbSofisaModalidade"},
                               {748, "LkCSicrediModalidade"}, {756, "DBLkC_ModalidadeSicoob"}}) {
        // The empty layout text is enough here, since bank 237 is not among the five and the
        // others match any layout.
        auto* l = NovoComponente<TDBLookupComboBox>(this, Controle<TTabSheet>(AbaDoBanco(banco, "")->Aba), nome);
        // The five lists share one list source, so at a given moment they offer the same rows. The
        // query behind it must hold the layouts of the bank whose tab is in use.
        l->SetListSource(DS_ModalidadePagFor);
        l->SetKeyField("MODALIDADE_PAGAMENTO");
        l->SetListField("DESCRICAO_MODALIDADE");
        l->SetDataSource(ds);
        l->SetDataField("MODALIDADE_PAGAMENTO");
        // The lookup stores the code but not the description, so the text shown is written
        // separately, and only while the record can be edited. The fields are refreshed even when
        // it cannot, which keeps the page in step with the record.
        l->OnCloseUp = [this, l](TObject*) {
            if (Editavel()) Define("DESCRICAO_MODALIDADE", Variant(l->Text()));
            AtualizaCamposModalidade();
        };
    }
    rgpBanrisulCamaraCompensacao =
        NovoComponente<TDBRadioGroup>(this, Controle<TTabSheet>("tabBanrisulContaCorrente"), "rgpBanrisulCamaraCompensacao");
    for (const char* k : {"DOC", "TED", "PIX"}) rgpBanrisulCamaraCompensacao->Items()->Add(k);
    // Same order as the captions above: DOC "700", TED "018", PIX "009". These are the channels
    // RegrasCompensacao lists for bank 41, so a channel implied by the modality shows up as the
    // selected button.
    for (const char* v : {"700", "018", "009"}) rgpBanrisulCamaraCompensacao->Values()->Add(v);
    rgpBanrisulCamaraCompensacao->SetDataSource(ds);
    rgpBanrisulCamaraCompensacao->SetDataField("CODIGO_COMPENSACAO");
    rgpBanrisulCamaraCompensacao->OnClick = [this](TObject* s) { rgpBanrisulCamaraCompensacaoClick(s); };
    // Each combo is a closed drop-down list, so the user can choose an entry but not type one.
    for (const TListaFixa& lf : ListasFixas()) {
        auto* c = NovoComponente<TDBComboBox>(this, Controle<TTabSheet>(AbaDoBanco(lf.Banco, "CNAB 240")->Aba), lf.Combo);
        c->SetStyle(csDropDownList);
        for (const auto& i : lf.Itens) c->Items()->Add(i.Texto);
        c->SetDataSource(ds);
        // The combo is bound to the description; the modality code is not in the control at all.
        // ListaFixaChange derives it from the chosen position, which is why the items must be
        // added exactly in the order of the table.
        c->SetDataField("DESCRICAO_MODALIDADE");
        const TListaFixa* pl = &lf;
        c->OnChange = [this, pl, c](TObject*) { ListaFixaChange(*pl, c->ItemIndex()); };
    }
    // the panels of the tax pages of the older tabs
    for (int banco : {1, 33, 237, 341, 356, 409}) {
        // The layout is given as "CNAB 240" both for the suffix and for the page, so that bank 237
        // resolves to the tab that has a tax page and to the suffix "Bradesco".
        std::string suf = SufixoTributo(banco, "CNAB 240");
        TWinControl* pagina = Controle<TTabSheet>(AbaDoBanco(banco, "CNAB 240")->Sub[2]);
        for (const char* p : kPaineisTributo) NovoComponente<TPanel>(this, pagina, p + suf);
        // The panels have to exist before this point, as the label and the reference edit are
        // placed inside two of them. kPaineisTributo must therefore keep pnlDataExercicio and
        // pnlNumReferencia.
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
        // A typed code is resolved into its id and description on leaving the edit. The search
        // button below ends in the same BuscaParametroINSS call, so both ways fill the same
        // columns.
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
        // The label and the description text of the payment code are optional in the table; an
        // empty name skips that control, while the reference and period controls are built for
        // each row.
        if (*t.LblCod) NovoComponente<TLabel>(this, pag, t.LblCod);
        if (*t.TxtCod) {
            auto* d = NovoComponente<TDBText>(this, pag, t.TxtCod);
            d->SetDataSource(ds);
            d->SetDataField("DESCRICAO_PARAMETRO_PAG_INSS");
        }
        NovoComponente<TLabel>(this, pag, t.LblExercicio);
        dbedit(pag, t.EdtExercicio, "EXERCICIO");
    }
    // the reader's indicators, each on the page whose bar code it reads
    {
        using P = TPaginaModalidade;
        // Pagina is used as an index into the Sub names of the bank's tab, so an indicator follows
        // its page if that page is renamed in AbasBanco.
        struct TIndicador {
            const char* Rotulo;
            int Banco;
            const char* Leiaute;  // Bradesco's tab: "CNAB 240" or the PagFor one
            P Pagina;
        };
        static const TIndicador kIndicadores[] = {
            {"lblCodBarBrd", 237, "", P::Boleto},
            {"lblCodBarHSBC", 399, "", P::Boleto},
            {"lblCodBarBrasil", 1, "", P::Boleto},
            {"lblCodBarraReal", 356, "", P::Boleto},
            {"lblCodBarraUnb", 409, "", P::Boleto},
            {"lblCodBarraCtb", 745, "", P::Boleto},
            {"lblCodBarraItau", 341, "", P::Boleto},
            {"lblCodBarraSantander", 33, "", P::Boleto},
            {"Label235", 237, "CNAB 240", P::Boleto},
            {"Label263", 237, "CNAB 240", P::Contas},
            {"Label269", 33, "", P::Contas},
            {"lblSofisaLeitorCodBarraDesativado", 637, "", P::Boleto},
            {"lblBanrisulLeitorCodBarraDesativado", 41, "", P::Boleto},
            {"lblSafraLeitorCodBarraDesativado", 422, "", P::Boleto},
            {"LblCodBarSicoob", 756, "", P::Boleto},
            {"LblCodBarCtoSicoob", 756, "", P::Contas},
            {"Lbl_CodBarSicredi", 748, "", P::Boleto},
            {"LblCodBarCtoSicredi", 748, "", P::Contas},
        };
        for (const TIndicador& i : kIndicadores) {
            // For bank 237 the empty layout selects the PagFor tab, so lblCodBarBrd goes on
            // TabSheet_terceiro, while the two rows with "CNAB 240" go on that tab's boleto and
            // bills pages.
            const TAbaBanco* a = AbaDoBanco(i.Banco, i.Leiaute);
            const char* pagina = a ? a->Sub[static_cast<int>(i.Pagina)] : "";
            // If the tab has no page of the kind asked for, the label is placed on the form
            // itself, so that look-ups by name still find it.
            TWinControl* pai = *pagina ? static_cast<TWinControl*>(Controle<TTabSheet>(pagina)) : this;
            NovoComponente<TLabel>(this, pai, i.Rotulo)->SetCaption("Leitor CodBar desativado");
        }
    }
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
            // A closed search returns null and leaves the branch as it was; a choice is also
            // dropped when the record is not open for editing.
            if (r.IsNull() || !Editavel()) return;
            Define("CODIGO_FILIAL", Variant(VarToStr(r)));
            // Setting the column from code does not leave the edit, so the exit handler is called
            // directly to treat the choice like a typed branch.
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
        // Uses the same query as the document kind's search, but the value picked here goes to
        // CODIGO_RECEITA_TRIBUTO. The document kind has its own handler, psqTipoDocUnbClick.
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
        // The panel for this edit has the generic name, "pnlFavorecido_TabSicredi", because
        // Sicredi names only its data panel in PainelFavorecido.
        nome->OnExit = [this](TObject* s) { EdtSicrediFavorecidoExit(s); };
    }
    pnlPagadorItau = NovoComponente<TPanel>(this, Controle<TTabSheet>("TabDupBancariaItau"), "pnlPagadorItau");
    // Placed on Panel1, outside the bank tabs, so the amount has one edit that stays the same
    // whichever tab is shown.
    DBEdit_Valor = NovoComponente<TDBEdit>(this, Panel1, "DBEdit_Valor");
    DBEdit_Valor->SetDataSource(ds);
    DBEdit_Valor->SetDataField("VALOR");
}

// ---- bank tab handlers

void TF_Titulo_Pagar_Detalhe_Modalidade::CodBarExit(const TAbaBanco& Aba) {
    // The controls are found through the row's names, which lets one handler serve the boleto
    // pages of all tabs. The order matters: the bank is required first, then the code is checked,
    // and storing comes last.
    auto* edit = Controle<TEdit>(Aba.CodBar);
    auto* banco = Controle<TDBEdit>(Aba.BancoBoleto);
    std::string texto = Trim(edit->Text());
    // Applies to the tabs with ExigeBanco, such as Banrisul and Safra. An empty code passes, so
    // the user can leave the edit without a bank as long as nothing was typed. The focus is moved
    // before Abort, because Abort raises a silent exception and nothing after it would run.
    if (Aba.ExigeBanco && Trim(banco->Text()).empty() && !texto.empty()) {
        Mensagem("Informe o banco do fornecedor/pagamento para continuar!", MB_ICONWARNING, ".:: Advertência ::.");
        Foca(banco);
        Abort();
    }
    bool linha = Controle<TRadioGroup>(Aba.Seletor)->ItemIndex() == 1;
    std::string m = Campo("MODALIDADE_PAGAMENTO");
    // Checks only the modalities in the tab's list. On the Banco do Brasil tab, "30" and "31" are
    // checked, while a bill with "11" uses the same edit and skips the check.
    if (!texto.empty() && CodigoNaLista(m, Aba.Checadas)) {
        // An empty string means the code passed; otherwise the text is the message shown to the
        // user. The flag tells the check whether to read the text as a typed line or as a bar
        // code.
        std::string falha = VerificaCodigoBoleto(texto, linha);
        if (!falha.empty()) Recusa(falha, mtError, edit);
        // Set for Santander alone. A typed line is converted first, so the column holds the
        // bar-code form whichever layout was used to enter it.
        if (Aba.GravaCodigo) Define("CODIGO_BARRA_BOLETO", Variant(linha ? LinhaDigitavelParaCodigoBarra(texto) : texto));
    }
    // Leaving the edit stores the code as Enter does, whichever the layout.
    CodBarEnter(Aba);
}

// Shared by the Enter key and by CodBarExit. Blank text and a lone "!" are not taken as codes, so
// they leave the stored boleto data alone.
void TF_Titulo_Pagar_Detalhe_Modalidade::CodBarEnter(const TAbaBanco& Aba) {
    std::string texto = Trim(Controle<TEdit>(Aba.CodBar)->Text());
    if (!texto.empty() && texto != "!") SetarCodBarraBoleto();
}

// Runs after the supplier bank changed by typing or search: names the bank, proposes its default
// bar-code type when needed, and finally refreshes the type's name and the field rows.
// LimpaSemPadrao decides what happens to the old type when the new bank has no default.
void TF_Titulo_Pagar_Detalhe_Modalidade::AtualizaBancoFornecedor(const TAbaBanco& Aba, bool LimpaSemPadrao) {
    if (!MainTable) return;
    Variant banco = MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR")->Value();
    double codigo = MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR")->AsFloat();
    try {
        Controle<TLabel>(Aba.LblBanco)->SetCaption(VarToStr(BuscaValor("KODRU_FIN.BANCO", "NOME", "CODIGO_BANCO", "", banco)));
    } catch (Exception&) {
        // A failed look-up shows as an empty name, the same as an unknown bank, and does not stop
        // the user from leaving the edit.
        Controle<TLabel>(Aba.LblBanco)->SetCaption("");
    }
    // Bradesco CNAB 240 names the payee bank or says it is unknown, and goes on.
    if (Aba.Banco == 237 && Aba.Leiaute == kCnab && !banco.IsNullOrEmpty() && Controle<TLabel>(Aba.LblBanco)->Caption().empty()) {
        MessageDlg("Banco não encontrado. Verifique!", mtError, {mbOK});
        Foca(Controle<TDBEdit>(Aba.BancoBoleto));
    }
    bool texto = !Trim(Controle<TDBEdit>(Aba.BancoBoleto)->Text()).empty();
    // NovoCodBanco remembers the last bank a default was sought for. Entering 341 after another
    // bank looks up its default; if the user then picks a different type and leaves the bank edit
    // again, 341 equals NovoCodBanco and the choice is kept. A record with no type gets the
    // look-up regardless, even for the same bank.
    if ((texto && codigo != NovoCodBanco) || MainTable->FieldByName("ID_TIPO_CODBAR")->IsNull()) {
        double padrao = TipoCodBarPadrao(codigo);
        NovoCodBanco = codigo;
        // Zero means that the bank has no default type. The old type is then kept, unless the
        // caller asked for it to be cleared and a type name is showing; in that case the column,
        // the label and the field rows are brought up to date together.
        if (padrao > 0) {
            Define("ID_TIPO_CODBAR", Variant(padrao));
        } else if (LimpaSemPadrao && !Controle<TLabel>(Aba.LblTipo)->Caption().empty()) {
            Limpa({"ID_TIPO_CODBAR"});
            Controle<TLabel>(Aba.LblTipo)->SetCaption("");
            CarregaCamposBoleto();
        }
    }
    // Called whether or not the type changed, because the description depends on the bank too. A
    // null bank is caught there with a warning and an Abort, so leaving the edit without a bank
    // ends in that message.
    AtualizaTipoCodBar(Aba);
}

// Shows the name of the record's bar-code type and reloads its field rows. Since a type belongs to
// a bank, the bank must be known first; Abort then also ends the callers' work.
void TF_Titulo_Pagar_Detalhe_Modalidade::AtualizaTipoCodBar(const TAbaBanco& Aba) {
    if (!MainTable) return;
    if (MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR")->IsNull()) {
        Mensagem("Informe o banco do fornecedor/pagamento para continuar!", MB_ICONWARNING, ".:: Advertência ::.");
        Foca(Controle<TDBEdit>(Aba.BancoBoleto));
        Abort();
    }
    // Id and bank are both conditions, so a type left over from another bank finds no row and the
    // label becomes empty instead of showing a wrong name.
    Variant d = ValorSql("SELECT DESCRICAO FROM KODRU_FIN.TIPO_CODBAR WHERE ID_TIPO_CODBAR = :ID AND CODIGO_BANCO = :B",
                         {{"ID", MainTable->FieldByName("ID_TIPO_CODBAR")->Value()},
                          {"B", MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR")->Value()}});
    Controle<TLabel>(Aba.LblTipo)->SetCaption(VarToStr(d));
    CarregaCamposBoleto();
}

// Checks the bank held in the record, not the text of the edit; the edit is used to tell whether
// anything was entered and to take the focus back. An empty edit is accepted. On success
// BANCO_CREDITO gets the bank's name.
void TF_Titulo_Pagar_Detalhe_Modalidade::ValidaBancoFornecedor(TWinControl* Edit) {
    auto* e = dynamic_cast<TCustomEdit*>(Edit);
    if (!e || Trim(e->Text()).empty() || !MainTable) return;
    Variant nome = BuscaValor("KODRU_FIN.BANCO", "NOME", "CODIGO_BANCO", "", MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR")->Value());
    if (nome.IsNullOrEmpty()) {
        MessageDlg("Banco do fornecedor não localizado! Por favor, verifique.", mtError, {mbOK});
        // The name is cleared so that it does not go on describing an earlier bank, while the code
        // typed stays for the user to correct. Abort comes last because it ends the handler.
        Limpa({"BANCO_CREDITO"});
        Foca(Edit);
        Abort();
    }
    Define("BANCO_CREDITO", nome);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::BuscaParametroINSS() {
    std::string codigo = Campo("CODIGO_PARAMETRO_PAG_INSS");
    // Blank and "0" both mean that no payment code was given; the id and description are left as
    // they are and no message appears.
    if (codigo.empty() || codigo == "0") return;
    TQuery* q = NovaConsulta(nullptr, "",
                             "SELECT ID_PARAMETRO_PAGAMENTO_INSS, DESCRICAO FROM KODRU_RH.PARAMETRO_PAGAMENTO_INSS WHERE CODIGO = :C");
    // The result is kept in a flag so that the query can be freed before the dialog opens. Without
    // a row, the id and description are emptied, but the code typed remains visible.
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
        // The query is created with a null owner, so it is freed by hand on both paths: here
        // before the error is passed on, and below after a normal run.
        q->Free();
        throw;
    }
    q->Free();
    if (!achou) {
        MessageDlg("Atenção! \rCódigo de Pagamento não localizado!", mtError, {mbOK});
        Limpa({"ID_PARAMETRO_PAGAMENTO_INSS", "DESCRICAO_PARAMETRO_PAG_INSS"});
    }
}

// Returns 0 when the bank has no type marked as default; AtualizaBancoFornecedor relies on that by
// testing for a value above zero.
double TF_Titulo_Pagar_Detalhe_Modalidade::TipoCodBarPadrao(double Banco) {
    Variant v = ValorSql("SELECT ID_TIPO_CODBAR FROM KODRU_FIN.TIPO_CODBAR WHERE CODIGO_BANCO = :B AND CODIGO_BARRA_PADRAO = 1",
                         {{"B", Variant(Banco)}});
    return v.IsNullOrEmpty() ? 0 : v.AsFloat();
}

// ---- fixed modality lists

void TF_Titulo_Pagar_Detalhe_Modalidade::ListaFixaChange(const TListaFixa& Lista, int Indice) {
    // Does nothing unless the record can be edited, so a change event on a record that is only
    // being viewed writes no column.
    if (!Editavel()) return;
    // Only an inserted record takes the list's defaults; a stored one keeps its values unless the
    // chosen item writes them explicitly.
    bool novo = MainTable->State() == dsInsert;
    if (Lista.LimpaInss) Limpa({"CODIGO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS"});
    // Citibank's purpose and clearing channel are dropped on each change, and none of its items
    // sets them again in this method.
    if (Lista.Banco == 745) Limpa({"FINALIDADE_DOC", "CODIGO_COMPENSACAO"});
    // Santander proposes the supplier's bank for every modality but the credit in the Santander itself
    if (Lista.Banco == 33 && BancoModalidade() == 33 && Indice > 0) {
        Variant proposta = PropostaBancoFornecedor();
        if (!proposta.IsNullOrEmpty()) {
            Define("CODIGO_BANCO_FORNECEDOR", proposta);
            Define("BANCO_CREDITO", BuscaValor("KODRU_FIN.BANCO", "NOME", "CODIGO_BANCO", "", proposta));
        }
    }
    // The defaults go in before the item's effects so that the item can override them. A new
    // record of bank 356 gets purpose "20" here, and choosing "16" then replaces it with "22";
    // taxpayer kind "2" is likewise removed again by items with efLimpaContribuinte.
    if (novo) {
        Define("TIPO_PESSOA_FAVORECIDO", Variant("F"));
        if (Lista.Contribuinte2Novo) Define("TIPO_CONTRIBUINTE", Variant("2"));
        if (*Lista.FinalidadeNovo) Define("FINALIDADE_DOC", Variant(Lista.FinalidadeNovo));
        if (*Lista.CompensacaoNovo) Define("CODIGO_COMPENSACAO", Variant(Lista.CompensacaoNovo));
    }
    // No valid position, as when nothing is selected (index -1). Bradesco then stores "99", the
    // code of its first entry, and bank 356 loses the favoured name and person type. The fields
    // are still refreshed before returning.
    if (Indice < 0 || Indice >= static_cast<int>(Lista.Itens.size())) {
        if (Lista.Banco == 356) Limpa({"RAZAO_SOCIAL_FAVORECIDO", "TIPO_PESSOA_FAVORECIDO"});
        if (Lista.Banco == 237) Define("MODALIDADE_PAGAMENTO", Variant("99"));
        AtualizaCamposModalidade();
        return;
    }
    // The cast is sound because the range test above has already excluded negative and too large
    // positions.
    const TItemLista& i = Lista.Itens[static_cast<std::size_t>(Indice)];
    std::string codigo = i.Codigo;
    Define("MODALIDADE_PAGAMENTO", Variant(codigo));
    Define("DESCRICAO_MODALIDADE", Variant(i.Texto));
    auto conta = {"CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"};
    // Clearing is done before the item's own values are written further down, so an item may empty
    // a column and fill it again. Banco do Brasil's "10" carries efLimpaBanco | efLimpaConta, 2 +
    // 1 = 3, and so empties the bank, its name and the four account columns.
    if (i.Efeitos & efLimpaBanco) Limpa({"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO"});
    if (i.Efeitos & efLimpaConta)
        for (const char* c : conta) Limpa({c});
    if (i.Efeitos & efLimpaSoConta)
        for (const char* c : {"CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"}) Limpa({c});
    if (i.Efeitos & efLimpaContribuinte) Limpa({"TIPO_CONTRIBUINTE", "ID_CONTRIBUINTE"});
    if (i.Efeitos & efContribuinte1) Define("TIPO_CONTRIBUINTE", Variant("1"));
    if (i.Efeitos & efLimpaFinalidade) Limpa({"FINALIDADE_DOC"});
    // Purposes are normally proposed on new records only: Banco do Brasil's "05" writes "20" while
    // inserting and leaves a stored record's purpose alone. Its "04" has efFinalidadeSempre and
    // writes "30" in both cases. An empty purpose in the table leaves the column as it is.
    if (*i.Finalidade && (novo || (i.Efeitos & efFinalidadeSempre))) {
        std::string f = i.Finalidade;
        // a bill paid by bar code without FGTS is a miscellaneous payment
        if (Lista.Banco == 356 && codigo == "11" && MainTable->FieldByName("PAGAMENTO_FGTS")->AsFloat() == 0) f = "98";
        Define("FINALIDADE_DOC", Variant(f));
    }
    // Revenue code and accrued revenue are set while inserting, so changing the modality of a
    // stored record does not overwrite figures already entered.
    if ((i.Efeitos & efReceita6106) && novo) {
        Define("CODIGO_RECEITA_TRIBUTO", Variant("6106"));
        Define("VALOR_RECEITA_BRUTA_ACUMULADA", Variant(0.0));
    }
    // Follows the clearing above; 0 in the table means that the item does not choose a bank.
    if (i.Banco) Define("CODIGO_BANCO_FORNECEDOR", Variant(i.Banco));
    if (Lista.Banco == 356 && codigo == "27") Define("NUMERO_PARCELA_NOTIFICACAO", Variant("5"));
    // For Citibank the branch is kept with modality "073" and cleared with any other.
    if (Lista.Banco == 745 && codigo != "073") Limpa({"CODIGO_FILIAL"});
    // Santander's channel depends on the item: "03" gets "700" and the credit in account gets
    // "000". That credit needs a Santander account, so any other bank, or none (read as 0), brings
    // up the notice and is replaced by 33. The supplier-bank proposal above skips index 0 for the
    // same reason.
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
    // A Pix payment needs no account, so the bank and account columns are emptied for both kinds.
    // Payment by key also drops the QR code, and payment by QR code drops the key and its kind, so
    // the record does not carry both.
    if (i.Efeitos & (efPixChave | efPixQrCode)) {
        if ((i.Efeitos & efPixChave) && F_Titulo_Pagar) {
            Variant fornecedor = F_Titulo_Pagar->Q_TituloPagar->FieldByName("CODIGO_FORNECEDOR")->Value();
            // The supplier's key and its kind are proposed separately, each only where the record
            // has none, so a key typed by the user survives choosing the modality again.
            if (Campo("CHAVE_PIX").empty())
                Define("CHAVE_PIX", BuscaValor("KODRU_MAT.FORNECEDOR", "CHAVE_PIX", "CODIGO_FORNECEDOR", "", fornecedor));
            if (Campo("TIPO_CHAVE").empty())
                Define("TIPO_CHAVE", BuscaValor("KODRU_MAT.FORNECEDOR", "TIPO_CHAVE", "CODIGO_FORNECEDOR", "", fornecedor));
        }
        Limpa({"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO", "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR",
               "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"});
        if (i.Efeitos & efPixChave) Limpa({"PIX_QRCODE"});
        else Limpa({"TIPO_CHAVE", "CHAVE_PIX"});
        // Passes the first kPix entry as the Itaú one, so the order of that table matters to this
        // call.
        if (Lista.Banco == 341) EscolheFinalidadePix(kPix[0]);
    }
    // The modalities listed here are the ones that raise no warning. For the others a title with a
    // filled observation brings up a message, but the choice stands. FindField gives null for a
    // missing column, which is why obs is tested before it is read.
    if (Lista.Banco == 33 && !CodigoNaLista(codigo, "01, 03, 05, 10, 20") && F_Titulo_Pagar) {
        TField* obs = F_Titulo_Pagar->Q_TituloPagar->FindField("OBSERVACAO_PAGFOR");
        if (obs && !Trim(obs->AsString()).empty())
            MessageDlg("Atenção! O Título possui observação Pagamento Eletrônico e a Modalidade selecionada não permite o envio.\r\n"
                       "Por Favor verificar.",
                       mtWarning, {mbOK});
    }
    // Applies to the Itaú, Santander and Bradesco lists. The test uses the new code, so the INSS
    // code and its id are kept for "16" unless LimpaInss has already cleared them, as it does for
    // Santander.
    if (Lista.LimpaInssSalvo16 && codigo != "16") Limpa({"CODIGO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS"});
    if (Lista.Banco == 341)
        if (auto* t = Controle<TTabSheet>("TabCreditoCCItau")) t->SetTabVisible(false);
    // Comes after the last write, so that the pages and fields are arranged from the modality and
    // the values just stored.
    AtualizaCamposModalidade();
}
