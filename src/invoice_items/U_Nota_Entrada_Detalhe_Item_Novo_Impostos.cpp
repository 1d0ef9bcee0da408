// The item editor's taxes: the tax situation engine, the value fields, DIFAL, relief, the
// monophasic ICMS, PIS/COFINS, the social-security retention and the automatic rules.
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Novo.h"

#include "src/invoice_items/ConsultaItem.h"
#include "src/invoice_items/LinhaItem.h"

#include <cmath>
#include <memory>
#include <set>

#include "platform/rtl/Math.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Controles.h"
#include "src/core/U_KODRU_Fiscal.h"
#include "src/invoice_items/U_MsgRegraNaoLocalizada.h"
#include "src/invoice_items/U_NotaEntradaDetalheItemAdicao_Novo.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Ciap.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Distribuicao.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Lote.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Patrimonio.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Processos.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_RegrasImposto.h"
#include "src/invoice_items/U_RegraImpostoEntrada.h"
#include "src/invoice_items/U_ValidaImpostoItem.h"


namespace {

using vs::itens::Consulta;
using vs::itens::QueryPtr;

// Null and empty text both read as 0, so callers cannot tell a missing amount from a real zero.
// Code that needs the difference has to test the field itself, as CalculaDesoneracaoICMS does.
double Num(const Variant& v) { return v.IsNullOrEmpty() ? 0 : v.AsFloat(); }

// Switches enabled state and colour together, so a locked field cannot keep the colour of an open
// one. A null control is skipped.
void Cor(TWinControl* c, bool habilitado, TColor sim, TColor nao) {
    if (!c) return;
    c->SetEnabled(habilitado);
    c->SetColor(habilitado ? sim : nao);
}

}  // namespace

// ---------------------------------------------------------------- the engine

bool TF_Nota_Entrada_Detalhe_Item_Novo::BuscaBaseICMS() { return BuscaBaseICMSNota(N("SEQUENCIAL_NOTA_ENTRADA")); }

// The wide signature only packs its switches and forwards them. The three situation codes and the
// unnamed question flag have no effect here: the run works from the codes on the current row, so
// passing another code does not change the outcome.
void TF_Nota_Entrada_Detalhe_Item_Novo::verifica_situacao(const std::string& situacao_icms,
                                                          const std::string& situacao_ipi,
                                                          const std::string& situacao_pis_cofins, bool,
                                                          bool atualiza_base, bool atualiza_valor_imposto,
                                                          bool atualiza_base_ipi, bool atualiza_valor_ipi,
                                                          bool atualiza_base_pis_cofins, bool atualiza_base_iss,
                                                          bool atualiza_valor_pis, bool atualiza_valor_cofins,
                                                          bool atualiza_valor_iss, bool atualiza_valor_desoneracao) {
    // The braces fill TFlagsSituacao by position. Reordering the struct's members, or these
    // arguments, would silently swap switches because all of them are bool.
    TFlagsSituacao f{atualiza_base,       atualiza_valor_imposto, atualiza_base_ipi,     atualiza_valor_ipi,
                     atualiza_base_pis_cofins, atualiza_base_iss, atualiza_valor_pis, atualiza_valor_cofins,
                     atualiza_valor_iss,  atualiza_valor_desoneracao};
    (void)situacao_icms, (void)situacao_ipi, (void)situacao_pis_cofins;
    verifica_situacao(f);
}

// Copies the form's working state into m, lets VerificaSituacaoLinha work on the row, then copies
// the results back and applies the control states it returned. Routines that read
// V_CodigoTipoTributacao or V_CodigoSituacaoTributaria therefore depend on an earlier run that
// succeeded.
void TF_Nota_Entrada_Detalhe_Item_Novo::verifica_situacao(const TFlagsSituacao& Flags) {
    // A run is skipped while executaVerificaSituacao is off, when the status is 'F' or when no
    // item dataset is open. In those cases the members and controls keep what the last run left.
    if (!executaVerificaSituacao || Situacao() == 'F' || !MainTable || !MainTable->Active()) return;
    // Reopened on every run, so a category changed on the header since the last run is picked up.
    Q_Categoria->Close();
    Q_Categoria->ParamByName("categoria")->SetAsFloat(NC("SEQUENCIAL_CATEGORIA_ENTRADA"));
    Q_Categoria->Open();

    TEstadoMotor m;
    // The engine gets a copy, not the members themselves, so a member missing from this list
    // reaches it with the struct's default. A new input has to be added here, and a new output in
    // the copy-back below.
    m.executaVerificaSituacao = executaVerificaSituacao;
    m.vImpostoEntradaAutomatico = vImpostoEntradaAutomatico;
    m.V_CteDifal = V_CteDifal;
    m.aliq_New = aliq_New;
    m.sit_trib_Old = sit_trib_Old, m.sit_trib_New = sit_trib_New;
    m.sit_trib_pis_cofins_old = sit_trib_pis_cofins_old, m.sit_trib_pis_cofins_new = sit_trib_pis_cofins_new;
    m.sitTribIPIOld = sitTribIPIOld, m.sitTribIPINew = sitTribIPINew;
    TControlesMotor c;
    TGanchosLinha g;
    // These hooks run while the engine is still working, and they read the form's members and
    // check boxes, not m. Anything they need from the form must be up to date before the call.
    g.atualizaDifal = [this] { AtualizaDifal(); };
    g.atualizaDeducoesCusto = [this](int a, int b, int c1, int d, int e1) { AtualizaDeducoesCusto(a, b, c1, d, e1); };
    g.calculaMonofasico = [this] { CalculaICMSMonofasico(); };
    // The routines called back read the form's flag.
    V_TributacaoMonofasica = CstMonofasico(T("CODIGO_SITUACAO_TRIBUTARIA"));
    // On false nothing is copied back and no control is touched. The last argument says whether
    // the header's discount edit is open, which configurarCampoDesconto allows only while the
    // items' discounts total zero.
    if (!VerificaSituacaoLinha(Linha(), Flags, m, c, g, Contexto.DBEdit8 && Contexto.DBEdit8->Enabled())) return;
    V_CodigoTipoTributacao = m.V_Codigo_TipoTributacao;
    V_Diferimento = m.V_Diferimento;
    V_CodigoTipoReducao = m.V_CodigoTipoReducao;
    V_CodigoSituacaoTributaria = m.V_CodigoSituacaoTributaria;
    V_TributacaoMonofasica = m.V_TributacaoMonofasica;
    // This copy comes after the hooks, so for sit_trib_Old the engine's value replaces the one
    // AtualizaDeducoesCusto may have set during the run.
    sit_trib_Old = m.sit_trib_Old, sit_trib_pis_cofins_old = m.sit_trib_pis_cofins_old, sitTribIPIOld = m.sitTribIPIOld;

    // An empty state means the engine took no decision on that control, which then keeps its
    // present enabled state and colour. Empty is therefore not the same as disabled.
    auto aplica = [](TWinControl* w, const TEstadoCampo& s, TColor sim = clWindow, TColor nao = clInactiveBorder) {
        if (s) Cor(w, *s, sim, nao);
    };
    aplica(DBEdit45, c.DBEdit45);
    aplica(DBEdit37, c.DBEdit37);
    aplica(Edt_AliquotaEstadoOrigem, c.Edt_AliquotaEstadoOrigem);
    aplica(DBEditBASEDIFERENCIAL, c.DBEditBASEDIFERENCIAL);
    // The check box takes only the enabled state; it has no field colour to change.
    if (c.CKLIBERABASEDIF) CKLIBERABASEDIF->SetEnabled(*c.CKLIBERABASEDIF);
    aplica(DBEdit16, c.DBEdit16);
    aplica(GBAproveitamentoCreditoICMSST, c.GBAproveitamentoCreditoICMSST);
    aplica(DbEdtBaseCalculoAproveitamentoICMSST, c.DbEdtBaseCalculoAproveitamentoICMSST);
    aplica(DbEdtValorAproveitamentoICMSST, c.DbEdtValorAproveitamentoICMSST);
    aplica(DbEdtAliquotaAproveitamentoICMSST, c.DbEdtAliquotaAproveitamentoICMSST);
    aplica(DbEdtAliquotaRedAproveitamentoICMSST, c.DbEdtAliquotaRedAproveitamentoICMSST);
    aplica(GBSemAproveitamentoCreditoICMSST, c.GBSemAproveitamentoCreditoICMSST);
    aplica(DBLCBFormatoICMSST, c.DBLCBFormatoICMSST);
    aplica(DbEdtBaseCalculoSAproveitamentoICMSST, c.DbEdtBaseCalculoSAproveitamentoICMSST);
    aplica(DbEdtAliquotaSAproveitamentoICMSST, c.DbEdtAliquotaSAproveitamentoICMSST);
    aplica(DbEdtAliquotaRedSAproveitamentoICMSST, c.DbEdtAliquotaRedSAproveitamentoICMSST);
    aplica(DbEdtValorSAproveitamentoICMSST, c.DbEdtValorSAproveitamentoICMSST);
    aplica(edtIcmsDiferido, c.edtIcmsDiferido, clWhite, clMenu);
}

// Ticks the cost deduction boxes from the tax types the engine found. With automatic entry taxes
// the boxes are left alone. For example, with V_Categoria_CreditaICMS 1, TipoIcms 1 ticks cbIcms
// and TipoIcms 2 unticks it.
void TF_Nota_Entrada_Detalhe_Item_Novo::AtualizaDeducoesCusto(int TipoIcms, int SubstituicaoIcms, int IncideCustoMedio,
                                                               int TipoPisCofins, int TipoIpi) {
    if (!vImpostoEntradaAutomatico && Editando()) {
        // The click handler is called explicitly even when the tick does not change, so the work
        // that hangs on the box is redone for the current row. A box without a handler is only
        // ticked.
        auto marca = [&](TDBCheckBox* c, bool v) {
            if (c->Checked() != v) c->SetChecked(v);
            if (c->OnClick) c->OnClick(c);
        };
        marca(cbIcms, V_Categoria_CreditaICMS == 1 && TipoIcms == 1);
        marca(CBICMSST, SubstituicaoIcms == 1);
        marca(cbIpi, V_Categoria_CreditaIPI == 1 && TipoIpi == 1);
        // PIS and COFINS follow the same test and get the same mark. Unlike ICMS and IPI they
        // depend on IncideCustoMedio and not on a credit flag of the category.
        marca(cbPis, TipoPisCofins == 1 && IncideCustoMedio == 1);
        marca(cbCofins, TipoPisCofins == 1 && IncideCustoMedio == 1);
    }
    // Outside the condition on purpose of order: the old situation catches up with the new one
    // even when the boxes were not touched.
    sit_trib_Old = sit_trib_New;
}


// ---------------------------------------------------------------- value fields

void TF_Nota_Entrada_Detalhe_Item_Novo::LigaCampoValor(TDBEdit* Edit) {
    // Remembers the value on entry so that leaving can tell whether it changed. The edit is
    // captured by pointer, so the edit must live as long as its handlers.
    Edit->OnEnter = [this, Edit](TObject*) {
        // The bulletin check comes before the copy is taken, so the entry copy holds the value as
        // it stands after that check.
        if (Edit == DBEdit3 || Edit == DBEdit14) verificaBoletimNotaEntrada();
        entrada_[Edit] = Edit->Field() ? Num(Edit->Field()->Value()) : 0;
    };
    Edit->OnExit = [this, Edit](TObject*) { ValorCampoSaida(Edit); };
}

// The common exit of the value fields. ReacaoCampoValor decides from the edit's name, and this
// method carries out its answer in a fixed order: totals, liberation boxes, engine, then the
// follow-up calculations.
void TF_Nota_Entrada_Detalhe_Item_Novo::ValorCampoSaida(TDBEdit* Edit) {
    static const std::set<std::string> grupoValores = {"DBEdit3", "DBEdit12", "DBEdit14", "DBEdit15",
                                                       "DBEdit17", "DBEdit46", "DBEdit19"};
    // For these edits a locked or read-only state ends the exit before anything is compared or
    // recalculated. Edits outside the set go on even when locked.
    if (grupoValores.count(Edit->Name()) && (!Edit->Enabled() || Edit->ReadOnly())) return;
    const double saida = Edit->Field() ? Num(Edit->Field()->Value()) : 0;
    // An edit with no entry copy yet starts from 0 in the map, so leaving it with a non-zero value
    // counts as a change. The comparison is exact, with no tolerance.
    const bool mudou = entrada_[Edit] != saida;
    // Updated before the reactions run, so a second exit without a new entry does not count the
    // same change twice. Entering with 100 and leaving with 120 is a change; another exit with 120
    // is not.
    entrada_[Edit] = saida;
    // The ticks are read before any box is reset below, so the reaction is decided on what the
    // user had liberated when leaving the field.
    TCaixasLiberacao caixas{chkLiberadaBaseICMS->Checked(), chkLiberadoICMS->Checked(), chkLiberadoIPI->Checked(),
                            chkLiberadoPIS->Checked(),      chkLiberadoCOFINS->Checked(), chkLiberadoISS->Checked(),
                            chkLiberadaValorDesoneracao->Checked()};
    TReacaoCampo r = ReacaoCampoValor(Edit->Name(), mudou, caixas, Contexto.Estoque == 1, Editando(), V_TributacaoMonofasica);
    // Totals go first because they write columns such as VALOR_MERCADORIA, which later steps like
    // CalculaDesoneracaoICMS read. They run in the order given, and a name not listed here is
    // ignored.
    for (const std::string& t : r.totais) {
        if (t == "Valor_Total_Item") Valor_Total_Item(Edit);
        else if (t == "Valor_Total") Valor_Total(Edit);
        else if (t == "Valor_Unitario") Valor_Unitario(Edit);
        else if (t == "Valor_Unitario_Item") Valor_Unitario_Item(Edit);
        else if (t == "configurarCampoDesconto")
            configurarCampoDesconto(N("SEQUENCIAL_ITEM_ENTRADA"), N("VALOR_DESCONTO_ITEM"), "S");
    }
    // Boxes are looked up by component name, so renaming one of them on the form breaks this link
    // without a compile error.
    for (const std::string& k : r.caixas)
        ResetaLiberacao(dynamic_cast<TDBCheckBox*>(FindComponent(k)));
    // The engine runs only when the reaction carries flags. The boxes have been reset by then,
    // which lets it recompute the values they were protecting.
    if (r.motor) verifica_situacao(*r.motor);
    for (const std::string& d : r.depois) {
        if (d == "CalculaDifalItem") CalculaDifalItem();
        else if (d == "CalculaDesoneracaoICMS") CalculaDesoneracaoICMS();
        else if (d == "CarregaDadosMonofasico") CarregaDadosMonofasico();
        else if (d == "CalculaICMSMonofasico") CalculaICMSMonofasico();
        else if (d == "RecalculaPisCofins") RecalculaPisCofins();
        else if (d == "AtualizaDiferencialAliquota") AtualizaDiferencialAliquota();
        else if (d == "AtualizaDifal") AtualizaDifal();
        else if (d == "ValorUnitarioAntigo") ValorUnitarioAntigo = N("VALOR_UNITARIO");
        else if (d == "CalculaValorFCP") {
            // The edit being left picks the column set: the base or rate of the retained FCP-ST
            // recalculates VALOR_FCP_ST_RET, and any other edit that asks for this step
            // recalculates VALOR_FCP_ST.
            const bool retido = Edit == Edt_BaseFCPSTRet || Edit == Edt_AliquotaFCPSTRet;
            if (retido)
                CalculaValorFCP(Edit, Campo("VALOR_FCP_ST_RET"), N("BASE_CALCULO_FCP_ST_RET"), N("ALIQUOTA_CALCULO_FCP_ST_RET"));
            else
                CalculaValorFCP(Edit, Campo("VALOR_FCP_ST"), N("BASE_CALCULO_FCP_ST"), N("ALIQUOTA_CALCULO_FCP_ST"));
        }
    }
}

// Goes from unit price to goods value. The starting amount is quantity times unit price, taken to
// 2 places before the discount is considered: 2.5 units at 10.40 start from 26.00.
void TF_Nota_Entrada_Detalhe_Item_Novo::Valor_Total_Item(TObject*) {
    if (!Editando()) return;
    TValoresItem v;
    v.PERCENTUAL_DESCONTO_ITEM = N("PERCENTUAL_DESCONTO_ITEM");
    v.VALOR_DESCONTO_ITEM = N("VALOR_DESCONTO_ITEM");
    v.VALOR_MERCADORIA = N("VALOR_MERCADORIA");
    // A true result means the discount does not fit in the total. The user is warned and the
    // discount on the row becomes 0, while the goods value left in v is written either way.
    if (ValorTotalItem(Redonda(N("QUANTIDADE_CONVERSAO") * N("VALOR_UNITARIO_ITEM"), 2), v)) {
        MessageDlg("O Valor do Desconto não pode ser maior que o Total de Produtos/Serviços.", mtWarning, {mbOK});
        Define("VALOR_DESCONTO_ITEM", 0);
        if (DBEdit17->CanFocus()) DBEdit17->SetFocus();
    }
    Define("VALOR_MERCADORIA", v.VALOR_MERCADORIA);
}

// The opposite direction of Valor_Total_Item: the unit price is worked out from goods value,
// discount and quantity. Only the unit price is written back, so any other change made to v is
// dropped.
void TF_Nota_Entrada_Detalhe_Item_Novo::Valor_Unitario_Item(TObject*) {
    if (!Editando()) return;
    TValoresItem v;
    v.VALOR_MERCADORIA = N("VALOR_MERCADORIA");
    v.VALOR_UNITARIO_ITEM = N("VALOR_UNITARIO_ITEM");
    v.PERCENTUAL_DESCONTO_ITEM = N("PERCENTUAL_DESCONTO_ITEM");
    v.VALOR_DESCONTO_ITEM = N("VALOR_DESCONTO_ITEM");
    v.QUANTIDADE_CONVERSAO = N("QUANTIDADE_CONVERSAO");
    ValorUnitarioItem(v);
    Define("VALOR_UNITARIO_ITEM", v.VALOR_UNITARIO_ITEM);
}

// Builds the line total from goods value, IPI and ICMS ST as they stand on the row. Whatever
// changes one of the three has to run first, or the total keeps the earlier amounts.
void TF_Nota_Entrada_Detalhe_Item_Novo::Valor_Total(TObject*) {
    if (!Editando()) return;
    TValoresItem v;
    v.VALOR_MERCADORIA = N("VALOR_MERCADORIA");
    v.VALOR_IPI = N("VALOR_IPI");
    v.VALOR_ICMS_ST = N("VALOR_ICMS_ST");
    ValorTotal(v);
    Define("VALOR_TOTAL", v.VALOR_TOTAL);
    // The previous total moves to old before new is overwritten. After totals of 110 and then 115,
    // old is 110 and new is 115; a repeated call with no change leaves both at 115.
    old_total_item = new_total_item;
    new_total_item = v.VALOR_TOTAL;
}

void TF_Nota_Entrada_Detalhe_Item_Novo::Valor_Unitario(TObject*) { CustoMedioUnitario(false); }

void CalculaValorUnitarioItem(TF_Nota_Entrada_Detalhe_Item_Novo* Item, TForm* /*Importacao*/) {
    if (Item) Item->CustoMedioUnitario(true);
}

// Shared body of the two cost variants. CustoMedioUnitarioLinha works on the live row and this
// method does not write VALOR_UNITARIO itself, which is why the previous cost is read before the
// call.
void TF_Nota_Entrada_Detalhe_Item_Novo::CustoMedioUnitario(bool Bruto) {
    if (!Editando()) return;
    const double anterior = N("VALOR_UNITARIO");
    std::optional<double> unitario =
        CustoMedioUnitarioLinha(Linha(), Contexto.solicita_boletim_ocorrencia, V_TributacaoMonofasica, Bruto);
    // No result means no cost was calculated, and the old and new pair keeps the values of the
    // last calculation.
    if (!unitario) return;
    Custo_medio_unit_old = anterior;
    Custo_medio_unit_new = *unitario;
    // The depreciation base is refreshed only for a positive cost and only when the asset sub-form
    // exists.
    if (*unitario > 0 && Patrimonio) Patrimonio->Base_Depreciacao_Bem();
}

// Adds this line's discount, which may not be saved yet, to the stored discounts of the other
// lines. If the others hold 10 and 5 and this one has 2.50, the total is 17.50 and the header's
// own discount edit is locked.
bool TF_Nota_Entrada_Detalhe_Item_Novo::configurarCampoDesconto(double sequencial_item_entrada, double desconto_item,
                                                               const std::string& gravar_valor) {
    // The current item is left out of the sum because its stored discount may be out of date and
    // the caller passes the live one. With item 0 no row is left out. The outer NVL covers an
    // invoice without items, where SUM gives Null.
    QueryPtr q = Consulta(
        "SELECT /*PRG #1757*/ NVL(SUM(NVL(valor_desconto_item, 0)), 0) FROM kodru_mat.item_entrada"
        " WHERE sequencial_nota_entrada = :nota AND (:item = 0 OR sequencial_item_entrada <> :item)");
    q->ParamByName("nota")->SetAsFloat(NC("SEQUENCIAL_NOTA_ENTRADA"));
    q->ParamByName("item")->SetAsFloat(sequencial_item_entrada);
    q->Open();
    const double total = Num(q->Fields[0]->Value()) + desconto_item;
    // Discount is entered either per item or on the header: the header edit opens only when the
    // items' total is exactly 0.
    if (Contexto.DBEdit8) Cor(Contexto.DBEdit8, total == 0, clWindow, clMenu);
    TQuery* h = Contexto.Q_Nota_Entrada;
    // The total reaches the header only with "S" and while the header is already being edited or
    // inserted. This method never puts it into edit mode itself.
    if (gravar_valor == "S" && h && (h->State() == dsEdit || h->State() == dsInsert))
        if (TField* f = h->FindField("DESCONTOS")) f->SetAsFloat(total);
    // The result is the same on every path, so it tells the caller nothing about whether the
    // header was written.
    return true;
}

// ---------------------------------------------------------------- DIFAL

bool TF_Nota_Entrada_Detalhe_Item_Novo::VerificaDifalCTe() {
    // Any other document model answers false here without a database call.
    if (VarToStr(Cabecalho("CODIGO_MODELO_DOCUMENTO")) != "57") return false;
    QueryPtr q = Consulta("SELECT /*PRG #1757*/ KODRU_MAT.PKG_ITEM_ENTRADA.CALCULA_DIFAL_CTE(:SEQUENCIAL_NOTA_ENTRADA) CALCULA"
                          " FROM kodru.dual");
    q->ParamByName("SEQUENCIAL_NOTA_ENTRADA")->SetAsFloat(NC("SEQUENCIAL_NOTA_ENTRADA"));
    q->Open();
    // The package function answers with a number; a result that is Null or not above 0 counts as
    // no DIFAL.
    return Num(q->Fields[0]->Value()) > 0;
}

// The tab depends on the first digit of the CFOP, where 2 stands for entries from another state
// and 3 for entries from abroad. So 2102 shows it and 1102 hides it, unless V_CteDifal is set.
void TF_Nota_Entrada_Detalhe_Item_Novo::HabilitaAbaDifal() {
    std::string cfop = T("CODIGO_NATUREZA_OPERACAO");
    bool mostra = (!cfop.empty() && (cfop[0] == '2' || cfop[0] == '3')) || V_CteDifal;
    tbDifal->SetEnabled(mostra);
    tbDifal->SetTabVisible(mostra);
}


void TF_Nota_Entrada_Detalhe_Item_Novo::CalculaDifalItem() {
    CalculaDifalLinha(Linha(), Contexto.solicita_boletim_ocorrencia, V_TributacaoMonofasica);
}

// Differs from CalculaDifalItem only in the final true. A change to the shared arguments belongs
// in both.
void TF_Nota_Entrada_Detalhe_Item_Novo::AtualizaDifalItem() {
    CalculaDifalLinha(Linha(), Contexto.solicita_boletim_ocorrencia, V_TributacaoMonofasica, true);
}

// Also reached through the engine's hook during verifica_situacao, so it takes the monophasic flag
// from the form and not from the engine's own state.
void TF_Nota_Entrada_Detalhe_Item_Novo::AtualizaDifal() {
    AtualizaDifalLinha(Linha(), Contexto.solicita_boletim_ocorrencia, V_TributacaoMonofasica);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::AtualizaDiferencialAliquota() {
    if (!NotaAberta() || !Editando()) return;
    // The rates are passed as raw values and not through N, so a Null rate, or a column the
    // dataset lacks, arrives as Null and not as a rate of 0.
    Define("DIFERENCIAL_ALIQUOTA", CalculaDiferencialAliquota(Campo("ALIQUOTA_ICMS_INTERNO") ? Campo("ALIQUOTA_ICMS_INTERNO")->Value() : Variant::Null(),
                                                              Campo("ALIQUOTA_ESTADO_ORIGEM") ? Campo("ALIQUOTA_ESTADO_ORIGEM")->Value() : Variant::Null()));
    // Must follow the write above, since the mark is decided on the DIFERENCIAL_ALIQUOTA now on
    // the row.
    MarcaDiferencialAliquota();
}

bool TF_Nota_Entrada_Detalhe_Item_Novo::MarcarAutoDifal(double Empresa) {
    return Num(BuscaValor("kodru_mat.parametro_materiais", "NVL(MARCAR_AUTO_NOTA_ENTRADA_DIFAL,0)", "codigo_empresa", "",
                          Empresa)) > 0;
}

// Makes the box follow the company's setting and the differential in both directions. With the
// setting on, a differential of 6 ticks it and 0 unticks it; with the setting off, a box ticked by
// hand is cleared as well.
void TF_Nota_Entrada_Detalhe_Item_Novo::MarcaDiferencialAliquota() {
    if (!NotaAberta() || !Editando()) return;
    bool marca = MarcarAutoDifal(NC("CODIGO_EMPRESA")) && N("DIFERENCIAL_ALIQUOTA") > 0;
    if (cbxDifAliquota->Checked() != marca) cbxDifAliquota->SetChecked(marca);
}

// Splits the DIFAL between origin and destination for the DIFAL tab. It gathers the row's rates,
// leaves the arithmetic to the free function of the same name and writes back according to its
// result.
void TF_Nota_Entrada_Detalhe_Item_Novo::CalculaPartilhaDifal() {
    std::string forma = FormaDifalLinha(Linha(), Contexto.solicita_boletim_ocorrencia);
    TEntradaPartilha e{forma,
                       N("DIFAL_ALIQUOTA_ICMS_DESTINO"),
                       N("DIFAL_ALIQUOTA_INTERESTADUAL"),
                       N("DIFAL_PERCENTUAL_PARTILHA"),
                       N("DIFAL_PERCENTUAL_POBREZA"),
                       N("DIFAL_ALIQUOTA_REDUCAO_DESTINO"),
                       N("BASE_CALCULO_ICMS"),
                       N("VALOR_MERCADORIA")};
    // Starts from the amounts already on the row, so an amount the calculation does not set is
    // written back unchanged.
    TPartilhaDifal p{N("DIFAL_BASE_ICMS_DESTINO"), N("DIFAL_VALOR_ICMS_INICIO"), N("DIFAL_VALOR_ICMS_DESTINO"),
                     N("DIFAL_VALOR_COMBATE_POBREZA")};
    // The base and value formulas are passed in as functions, which keeps the split itself
    // independent of the fiscal routines.
    TFuncoesDifal funcoes{[](const std::string& f, double b, double d, double o, double i) {
                              return CalculaBaseDiferencialAliquota(f, b, d, o, i, 0, 0);
                          },
                          [](const std::string& f, double b, double d, double o, double i, double h) {
                              return CalculaValorDiferencialAliquota(f, b, d, o, i, h);
                          }};
    TResultadoPartilha r;
    try {
        // The leading colons select the free function. Without them the name would resolve to this
        // member, which takes no arguments.
        r = ::CalculaPartilhaDifal(e, funcoes, p);
    } catch (...) {
        // The calculation form is recorded even when the calculation fails, and the error then
        // goes on to the caller.
        Define("FORMA_CALCULO_DIFAL", forma);
        throw;
    }
    Define("FORMA_CALCULO_DIFAL", forma);
    // Without a goods value only the calculation form is written; the four amounts on the row stay
    // as they were.
    if (r == TResultadoPartilha::SemMercadoria) return;
    Define("DIFAL_BASE_ICMS_DESTINO", p.DIFAL_BASE_ICMS_DESTINO);
    Define("DIFAL_VALOR_ICMS_INICIO", p.DIFAL_VALOR_ICMS_INICIO);
    Define("DIFAL_VALOR_ICMS_DESTINO", p.DIFAL_VALOR_ICMS_DESTINO);
    Define("DIFAL_VALOR_COMBATE_POBREZA", p.DIFAL_VALOR_COMBATE_POBREZA);
    // A missing destination rate does not stop the write: the amounts are already on the row when
    // the user is warned and sent to the rate field.
    if (r == TResultadoPartilha::SemAliquotaDestino) {
        MessageDlg("A Alíquota UF Término não foi informada.\rPor Favor Verifique!", mtWarning, {mbOK});
        if (edtDifaAliquotaUFDestino->CanFocus()) edtDifaAliquotaUFDestino->SetFocus();
    }
}

// ---------------------------------------------------------------- relief, monophasic, PIS/COFINS

void TF_Nota_Entrada_Detalhe_Item_Novo::CalculaDesoneracaoICMS() {
    if (!Editando()) return;
    TEntradaDesoneracao e;
    // From here the method only collects inputs; DecideDesoneracao then chooses the action and
    // AplicaDesoneracao applies it to value, reason and adjustment code. The tax type, deferral
    // and reduction come from the last engine run, so that run has to come first.
    e.metodo = VarToStr(ValorConfiguracao("calculo_faturamento"));
    // An adjustment code already on the row wins. Only when it is empty is the category's code for
    // the company's state looked up, and with no match it stays empty.
    std::string ajuste = T("COD_AJUSTE_ICMS_DESONERADO");
    if (ajuste.empty()) {
        QueryPtr q = Consulta(
            "SELECT /*PRG #1757*/ codigo_ajuste cod_ajuste_icms_desonerado, id_historico_icms FROM kodru_mat.categoria_ajustes_efd"
            " WHERE uf = :uf AND finalidade = 'ID' AND sequencial_categoria_entrada = :categoria");
        q->ParamByName("uf")->SetAsString(VarToStr(Cabecalho("UF_EMPRESA")));
        q->ParamByName("categoria")->SetAsFloat(NC("SEQUENCIAL_CATEGORIA_ENTRADA"));
        q->Open();
        if (!q->IsEmpty()) ajuste = q->Fields[0]->AsString();
    }
    const double empresa = NC("CODIGO_EMPRESA");
    e.aliquota = N("ALIQUOTA_DESONERACAO");
    const bool exige = Num(BuscaValor("kodru_fis.empresa", "NVL(exige_beneficio_fiscal_icms,0)", "codigo_empresa", "", empresa)) == 1;
    bool existe = false;
    // The benefit table is queried only when the company demands a registered benefit and the line
    // has a relief rate. The situation code is the one the engine stored, not one read from the
    // row here.
    if (exige && e.aliquota > 0) {
        QueryPtr q = Consulta("SELECT /*PRG #1757*/ 1 FROM kodru_fis.empresa_beneficio_icms WHERE codigo_empresa = :empresa"
                              " AND codigo_situacao_tributaria = :cst");
        q->ParamByName("empresa")->SetAsFloat(empresa);
        q->ParamByName("cst")->SetAsString(V_CodigoSituacaoTributaria);
        q->Open();
        existe = !q->IsEmpty();
    }
    e.beneficio = exige && e.aliquota > 0 && existe;
    e.suframa = VarToStr(Cabecalho("SUFRAMA"));
    Variant validade = Cabecalho("DATA_VALIDADE_SUFRAMA");
    // Both dates lose their time of day, so the last day still counts: an entry at 15:00 on the
    // expiry date is valid. Without an expiry date the registration counts as not valid.
    e.suframaValido = !validade.IsNullOrEmpty() && Trunc(NC("DATA_ENTRADA")) <= Trunc(validade.AsFloat());
    e.orgaoPublico = static_cast<int>(NC("ORGAO_PUBLICO"));
    e.tipoTributacao = V_CodigoTipoTributacao;
    e.diferimento = V_Diferimento;
    e.tipoReducao = V_CodigoTipoReducao;
    e.resolucao = N("POSSUI_RESOLUCAO_ICMS_SEFAZ");
    e.baseIcms = N("BASE_CALCULO_ICMS");
    e.valorMercadoria = N("VALOR_MERCADORIA");
    e.reducao = N("REDUCAO_ICMS");
    TAcaoDesoneracao a = DecideDesoneracao(e);
    TDesoneracaoLinha l;
    l.valor = N("VALOR_DESONERACAO");
    // Reason and adjustment code stay empty when their columns are Null. That lets the write-back
    // below store Null again instead of 0 or empty text.
    if (TField* f = Campo("MOTIVO_DESONERACAO_ICMS"); f && !f->IsNull()) l.motivo = static_cast<int>(Num(f->Value()));
    if (TField* f = Campo("COD_AJUSTE_ICMS_DESONERADO"); f && !f->IsNull()) l.ajuste = f->AsString();
    AplicaDesoneracao(a, ajuste, l);
    Define("VALOR_DESONERACAO", l.valor);
    Define("MOTIVO_DESONERACAO_ICMS", l.motivo ? Variant(*l.motivo) : Variant::Null());
    Define("COD_AJUSTE_ICMS_DESONERADO", l.ajuste ? Variant(*l.ajuste) : Variant::Null());
}


void TF_Nota_Entrada_Detalhe_Item_Novo::CarregaDadosMonofasico() {
    const std::string cst = T("CODIGO_SITUACAO_TRIBUTARIA");
    // The last two digits identify the situation whatever the origin digit in front: "061" gives
    // "61". A shorter code is used whole.
    const std::string final = cst.size() >= 2 ? cst.substr(cst.size() - 2) : cst;
    TTaxasMonofasico t;
    // With solicita_boletim_ocorrencia at 1 the rates come from the sales ICMS group of the
    // material for the client's region. If no row matches, t keeps its defaults.
    if (Contexto.solicita_boletim_ocorrencia == 1) {
        QueryPtr q = Consulta(
            "SELECT /*PRG #1757*/ NVL(i.aliquota, 0), NVL(i.adremicmsret, 0), NVL(i.reducao, 0), NVL(i.motredadrem, 9),"
            " NVL(i.icms_diferido, 0), NVL(i.aliquota_destino, 0), NVL(pr.indice_mistura, 0)"
            "  FROM kodru_ven.item_grupo_icms i, kodru_ven.produto pr, kodru_mat.material ma"
            " WHERE i.sequencial_grupo_icms = pr.sequencial_grupo_icms AND ma.codigo_material = pr.codigo_material"
            "   AND ma.codigo_material = :material AND i.destino = :destino AND i.codigo_situacao_tributaria = :cst");
        q->ParamByName("material")->SetAsFloat(N("CODIGO_MATERIAL"));
        q->ParamByName("destino")->SetAsString(RegiaoUFCliente(NC("CODIGO_CLIENTE")));
        q->ParamByName("cst")->SetAsString(cst);
        q->Open();
        if (!q->IsEmpty()) {
            // One rate of the group serves both as the retention rate and as the ad rem rate.
            t.retencao = t.adRem = Num(q->Fields[0]->Value());
            t.retencaoAnterior = Num(q->Fields[1]->Value());
            t.reducao = Num(q->Fields[2]->Value());
            t.motivo = Num(q->Fields[3]->Value());
            t.diferimento = Num(q->Fields[4]->Value());
            t.destino = Num(q->Fields[5]->Value());
            t.indiceMistura = Num(q->Fields[6]->Value());
        }
    } else {
        // The call fills the two form members, which are then copied to t. The other rates in this
        // branch come from the row itself.
        DadosCombustivelMonofasico(v_aliquota_adrem_icms, v_indice_mistura, NC("DATA_ENTRADA"), N("CODIGO_MATERIAL"));
        t.adRem = v_aliquota_adrem_icms;
        t.indiceMistura = v_indice_mistura;
        t.reducao = N("REDUCAO_ICMS"), t.diferimento = N("ICMS_DIFERIDO"), t.retencao = N("ADREMICMSRETEN");
        // Null becomes 9, the same default the query of the other branch uses. N alone would turn
        // it into 0, which is a different reason code.
        t.motivo = Campo("MOTREDADREM") && !Campo("MOTREDADREM")->IsNull() ? N("MOTREDADREM") : 9;
        t.destino = N("PERCENTUAL_DESTINO");
        // Under automatic entry taxes the previous retention rate already on the row is kept;
        // otherwise the fuel's ad rem rate takes its place.
        t.retencaoAnterior = vImpostoEntradaAutomatico ? N("ADREMICMSRET") : v_aliquota_adrem_icms;
    }
    // The test comes after the look-up, so in the second branch v_aliquota_adrem_icms and
    // v_indice_mistura are refreshed even when the row cannot be written.
    if (!Editando()) return;
    TMonofasico l = LeMonofasicoLinha(Linha());
    CarregaMonofasico(SituacaoTributariaMonofasica(cst), final, t, l);
    GravaMonofasicoLinha(Linha(), l);
}

double TF_Nota_Entrada_Detalhe_Item_Novo::QuantidadeUnidadeTributavel(double Material) {
    return QuantidadeUnidadeTributavelLinha(Linha(), Material);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::CalculaICMSMonofasico() {
    // TLiberacoesMonofasico is filled by position: the ordinary ICMS base and value boxes first,
    // then the retention pair, then the previously retained pair. HabilitaCamposMonofasico repeats
    // the same order, so both lists must change together.
    TLiberacoesMonofasico lib{chkLiberadaBaseICMS->Checked(),     chkLiberadoICMS->Checked(),
                              CkB_Libera_qBCMonoReten->Checked(), CkB_LiberavICMSMonoReten->Checked(),
                              CkB_LiberaqBCMonoRet->Checked(),    CkB_LiberavICMSMonoRet->Checked()};
    // A successful calculation opens the monophasic tab and renews its labels and locks. On false
    // the tab stays as it was and is not hidden.
    if (CalculaIcmsMonofasicoLinha(Linha(), lib)) ExibeTributacaoMonofasica(true);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::ExibeTributacaoMonofasica(bool Exibe) {
    TbS_TributacaoMonofasica->SetTabVisible(Exibe);
    // The flag follows the situation code on the row and not Exibe, so asking for the tab does not
    // by itself make the line monophasic.
    V_TributacaoMonofasica = CstMonofasico(T("CODIGO_SITUACAO_TRIBUTARIA"));
    AjustaRotulosMonofasico(V_TributacaoMonofasica);
    if (Exibe) {
        std::string cst = T("CODIGO_SITUACAO_TRIBUTARIA");
        HabilitaCamposMonofasico(cst.size() >= 2 ? cst.substr(cst.size() - 2) : "");
    }
}

// The ordinary and monophasic cases share the same fields, and only the captions tell the user
// which meaning applies.
void TF_Nota_Entrada_Detalhe_Item_Novo::AjustaRotulosMonofasico(bool Monofasico) {
    Label4->SetCaption(Monofasico ? "Valor ad rem" : "Alíquota");
    Label12->SetVisible(!Monofasico);
    Label56->SetCaption(Monofasico ? "Base ICMS Monofásico" : "Base Cálculo");
    Label57->SetCaption(Monofasico ? "Valor ICMS" : "Valor Imposto");
}

void TF_Nota_Entrada_Detalhe_Item_Novo::HabilitaCamposMonofasico(const std::string& Final) {
    // The two digits become a number only for a monophasic code, so "061" gives 61. Any other code
    // gives 0.
    int f = SituacaoTributariaMonofasica(T("CODIGO_SITUACAO_TRIBUTARIA")) ? static_cast<int>(TextoParaValor(Final, 0)) : 0;
    TLiberacoesMonofasico lib{chkLiberadaBaseICMS->Checked(),     chkLiberadoICMS->Checked(),
                              CkB_Libera_qBCMonoReten->Checked(), CkB_LiberavICMSMonoReten->Checked(),
                              CkB_LiberaqBCMonoRet->Checked(),    CkB_LiberavICMSMonoRet->Checked()};
    for (const auto& [nome, estado] :
         EstadoCamposMonofasico(f, vImpostoEntradaAutomatico, Contexto.solicita_boletim_ocorrencia == 1, lib, DBEdit16->Enabled())) {
        auto* c = dynamic_cast<TControl*>(FindComponent(nome));
        if (!c) continue;
        // Enabled state, field colour and font colour are independent and optional; an unset one
        // leaves that aspect of the control as it is.
        if (estado.habilitado) c->SetEnabled(*estado.habilitado);
        if (estado.cor) c->SetColor(*estado.cor);
        if (estado.fonte) c->Font()->SetColor(*estado.fonte);
    }
}

void TF_Nota_Entrada_Detalhe_Item_Novo::RecalculaPisCofins() {
    if (!Editando()) return;
    // For taxation type 1 outside the monophasic case, the ICMS of the NF-e is copied to the
    // highlighted ICMS before the engine runs, so the run sees the updated amount.
    if (V_CodigoTipoTributacao == 1 && !V_TributacaoMonofasica) Define("VALOR_ICMS_DESTACADO_NFE", N("VALOR_ICMS_NFE"));
    TFlagsSituacao f;
    // A ticked box protects a typed value: PIS and COFINS are each recalculated only while their
    // own box is unticked. The base is renewed only when the supplier's court order removes ICMS
    // from it.
    f.atualiza_valor_pis = !chkLiberadoPIS->Checked();
    f.atualiza_valor_cofins = !chkLiberadoCOFINS->Checked();
    f.atualiza_base_pis_cofins = LiminarExcluiICMSBasePis(NC("CODIGO_FORNECEDOR")) == 1;
    verifica_situacao(f);
}

// ---------------------------------------------------------------- retention

void TF_Nota_Entrada_Detalhe_Item_Novo::CalculaRetencaoPrevidencia() {
    TStoredProc p;
    p.DatabaseName = "Data_base";
    p.StoredProcName = "KODRU_MAT.PKG_ITEM_ENTRADA.CALCULAR_IMPOSTOS_PREVIDENCIA";
    p.Prepare();
    p.ParamByName("P_PREV_BASE_CALCULO")->SetAsFloat(N("PREV_BASE_CALCULO"));
    p.ParamByName("P_PREV_ALIQUOTA")->SetAsFloat(N("PREV_ALIQUOTA"));
    // The two result parameters start at 0 and are read after the call. The adding up is done in
    // the database package, not on this form.
    p.ParamByName("P_VALOR_PRINCIPAL")->SetAsFloat(0);
    // Parameter names are built from the column names, so "15" pairs P_PREV_BASE_15_ANOS with
    // PREV_BASE_15_ANOS. A further age band needs matching names on both sides.
    for (const char* a : {"15", "20", "25"}) {
        p.ParamByName(std::string("P_PREV_BASE_") + a + "_ANOS")->SetAsFloat(N(std::string("PREV_BASE_") + a + "_ANOS"));
        p.ParamByName(std::string("P_PREV_ALIQUOTA_") + a + "_ANOS")->SetAsFloat(N(std::string("PREV_ALIQUOTA_") + a + "_ANOS"));
    }
    p.ParamByName("P_VALOR_ADICIONAL")->SetAsFloat(0);
    p.ExecProc();
    // The procedure runs in any state, but its results reach the row only while it is being
    // edited. A ticked box keeps its typed retention, and the totals come last so that they
    // include whichever value stayed.
    if (Editando()) {
        if (!chkLiberaRetencaoPrincipal->Checked()) Define("PREV_RETENCAO_PRINCIPAL", p.ParamByName("P_VALOR_PRINCIPAL")->Value());
        if (!chkLiberaRetencaoAdicional->Checked()) Define("PREV_RETENCAO_ADICIONAL", p.ParamByName("P_VALOR_ADICIONAL")->Value());
        TotalizaRetencaoPrevidencia();
    }
    p.Close();
}

// Derives the principal, additional and general totals from what is on the row. Code that changes
// a retention or a process amount calls this afterwards, as AbreProcessosRetencao does.
void TF_Nota_Entrada_Detalhe_Item_Novo::TotalizaRetencaoPrevidencia() {
    if (!Editando()) return;
    TRetencao r{N("PREV_RETENCAO_PRINCIPAL"), N("PREV_RETENCAO_SUBCONTRATADO"), N("PREV_VALOR_PROCESSO_PRINCIPAL"),
                N("PREV_RETENCAO_ADICIONAL"), N("PREV_VALOR_PROCESSO_ADICIONAL")};
    TotalizaRetencao(r);
    Define("PREV_TOTAL_PRINCIPAL", r.PREV_TOTAL_PRINCIPAL);
    Define("PREV_TOTAL_ADICIONAL", r.PREV_TOTAL_ADICIONAL);
    Define("PREV_TOTAL_GERAL", r.PREV_TOTAL_GERAL);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::chkPossuiContribuicaoClick(TObject*) {
    if (!Editando()) return;
    // Abort raises a silent exception, so on an item in status 'F' the click ends here with no
    // message and no field is opened.
    if (Situacao() == 'F') Abort();
    const bool marcado = chkPossuiContribuicao->Checked();
    HabilitaRetencaoPrevidenciaria(marcado);
    // A base is proposed only while it is 0, so unticking and ticking the box again does not
    // replace a base that was typed.
    if (marcado && N("PREV_BASE_CALCULO") == 0)
        Define("PREV_BASE_CALCULO", BaseRetencaoProposta(N("VALOR_MERCADORIA"), N("DESPESAS_ACESSORIAS"), N("DESCONTO_NOTA"),
                                                         cbNaoConsideraDesconto->Checked()));
    chkLiberaRetencaoPrincipal->SetEnabled(marcado);
    chkLiberaRetencaoAdicional->SetEnabled(marcado);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::AbreProcessosRetencao(int TipoRetencao, const std::string& Coluna, double Empresa,
                                                              double SequencialItem) {
    // The item's completions are called by hand below, so the dataset's own handler is detached
    // while Grava saves. Both the normal and the failing path must put it back, or later posts
    // would go without it.
    TDataSetNotifyEvent antes = MainTable->BeforePost;
    MainTable->BeforePost = nullptr;
    try {
        if (Contexto.BeforePostItemEntrada) Contexto.BeforePostItemEntrada();
        Grava();
    } catch (...) {
        MainTable->BeforePost = antes;
        // Saving can leave the dataset in browse state. Editing is resumed so that the user can go
        // on, and on the normal path so that the process total can be written.
        if (MainTable->State() == dsBrowse) MainTable->Edit();
        throw;
    }
    MainTable->BeforePost = antes;
    if (MainTable->State() == dsBrowse) MainTable->Edit();
    // Type 0 opens the principal processes and 1 the additional ones; any other value passes an
    // empty type.
    std::string tipo = TipoRetencao == 0 ? "P" : TipoRetencao == 1 ? "A" : "";
    std::unique_ptr<TF_Nota_Entrada_Detalhe_Item_Processos, TComponentFree> f(
        new TF_Nota_Entrada_Detalhe_Item_Processos(Application, SequencialItem, tipo, Empresa));
    f->ShowModal();
    // The total is read while the dialog object still exists, since the pointer frees it at the
    // end of the method. It goes into the column named by the caller, and the totals that depend
    // on it are then renewed.
    Define(Coluna, f->valorTotalDosProcessos());
    TotalizaRetencaoPrevidencia();
}

// ---------------------------------------------------------------- rates, discount switch

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit4Exit(TObject* s) {
    Valor_Unitario(s);
    aliq_New = N("ICMS");
    // A changed rate makes a typed ICMS value obsolete. Going from 12 to 18 resets the liberation,
    // and because the flag below is read after the reset, it reflects the box's new state.
    if (aliq_New != aliq_Old) ResetaLiberacao(chkLiberadoICMS);
    TFlagsSituacao f;
    f.atualiza_valor_imposto = !chkLiberadoICMS->Checked();
    verifica_situacao(f);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit5Exit(TObject* s) {
    aliq_IPI_New = N("IPI");
    if (aliq_IPI_New != aliq_IPI_Old) ResetaLiberacao(chkLiberadoIPI);
    TFlagsSituacao f;
    f.atualiza_valor_ipi = !chkLiberadoIPI->Checked();
    verifica_situacao(f);
    // Here the unit cost comes after the engine, so it is worked out on the row with the IPI the
    // engine has just updated.
    Valor_Unitario(s);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::cbNaoConsideraDescontoClick(TObject*) {
    // Clicks raised while the form is hidden or the row is not being edited are ignored, so they
    // do not recalculate the line.
    if (!Visible() || !Editando()) return;
    // The discount switch affects these taxes together, so their liberations are reset before one
    // full run of the engine. The relief box is not in the list and keeps its state.
    for (TDBCheckBox* c : {chkLiberadaBaseICMS, chkLiberadoICMS, chkLiberadoIPI, chkLiberadoCOFINS, chkLiberadoPIS, chkLiberadoISS})
        ResetaLiberacao(c);
    verifica_situacao(TFlagsSituacao::Todos(false));
}

// ---------------------------------------------------------------- automatic rules

void TF_Nota_Entrada_Detalhe_Item_Novo::ConfiguraImpostoEntradaAutomatico() {
    double devolucao = Num(BuscaValor("kodru_mat.categoria_nota_entrada", "NVL(devolucao,0)", "sequencial_categoria_entrada", "",
                                      Cabecalho("SEQUENCIAL_CATEGORIA_ENTRADA")));
    // Automatic taxes apply to categories that are not returns, and only when the rule is in force
    // on the invoice's entry date.
    vImpostoEntradaAutomatico = devolucao == 0 && ImpostoEntradaAutomaticoEmVigor(NC("DATA_ENTRADA"));
    btnVisualizaRegrasImpostos->SetVisible(vImpostoEntradaAutomatico);
    // Only the locking is done here. When the automatic mode does not apply, nothing is unlocked,
    // so opening the fields is left to other steps.
    if (vImpostoEntradaAutomatico) BloqueiaTributacao();
}

// Locks the tax fields and their look-up buttons. The engine applies its own state to some of the
// same controls, such as DBEdit16, DBEdit37 and DBEdit45, so a later run can change what is set
// here.
void TF_Nota_Entrada_Detalhe_Item_Novo::BloqueiaTributacao() {
    for (TControl* c : std::initializer_list<TControl*>{
             DBEdit18, b_cfop, DBEdit20, b_STributaria, DBEdit4, DBEdit16, edtIcmsDiferido, DBEdit45, DBEdit37,
             DbEdtAliquotaRedAproveitamentoICMSST, DbEdtAliquotaAproveitamentoICMSST, Edt_AliquotaEstadoOrigem,
             DBLCBFormatoICMSST, DBEdit38, SpeedButton11, DBEdit5, DBEdit49, b_base_credito, DBEdit50, b_tipo_credito,
             DBEdit51, b_sit_pis_cofins, DBEdit53, DBEdit54, DBEdit55, cbIcms, cbIpi, cbPis, cbCofins, CBICMSST, cbxDifAliquota})
        c->SetEnabled(false);
    CorCamposTributacao(clBtnFace);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::AjustaForm() {
    // A single visible lower tab is enough for the tall window, so tab visibility must be settled
    // before this is called.
    const bool abas = TabSheet2->TabVisible() || TabLoteValidade->TabVisible() || TabSheet1->TabVisible() ||
                      TS_Importacao->TabVisible();
    SetHeight(abas ? 742 : 515);
    // Kept on the screen's top-left edges.
    if (Left() < 0) SetLeft(0);
    if (Top() < 0) SetTop(0);
}

// The parameter hides the helper function Cor inside this method. The colour is set without
// touching the enabled state, so callers that also want the fields locked must do that themselves.
void TF_Nota_Entrada_Detalhe_Item_Novo::CorCamposTributacao(TColor Cor) {
    for (TControl* c : std::initializer_list<TControl*>{DBEdit18, DBEdit20, DBEdit4, DBEdit16, edtIcmsDiferido, DBEdit45, DBEdit37,
                                                        DbEdtAliquotaRedAproveitamentoICMSST, DbEdtAliquotaAproveitamentoICMSST,
                                                        DBEdit38, DBEdit5, DBEdit49, DBEdit50, DBEdit51, DBEdit53, DBEdit54,
                                                        DBEdit55, Edt_BaseFCPST, Edt_AliquotaFCPST, Edt_ValorFCPST,
                                                        Edt_BaseFCPSTRet, Edt_AliquotaFCPSTRet, Edt_ValorFCPSTRet,
                                                        Edt_AliquotaEstadoOrigem})
        c->SetColor(Cor);
}

// Clears codes, descriptions and rates to Null and not to 0, so the row shows no tax rule instead
// of a zero rate. Amounts such as BASE_CALCULO_ICMS and VALOR_IPI are not in the list and stay on
// the row.
void TF_Nota_Entrada_Detalhe_Item_Novo::LimpaTributacao() {
    for (const char* c :
         {"CODIGO_NATUREZA_OPERACAO", "DESCRICAO_NATUREZA_OPERACAO", "CODIGO_SITUACAO_TRIBUTARIA", "DESCRICAO_SITUACAO_TRIBUTARIA",
          "ICMS", "REDUCAO_ICMS", "ICMS_DIFERIDO", "DIFERENCIAL_ALIQUOTA", "ALIQUOTA_ICMS_INTERNO", "ALIQUOTA_REDUCAO_ICMS_ST",
          "ALIQUOTA_ICMS_ST", "ALIQUOTA_ESTADO_ORIGEM", "FORMATO_ICMS_ST_RETIDO", "SITUACAO_TRIBUTARIA_IPI",
          "DESCRICAO_SITUACAO_IPI", "IPI", "CODIGO_BASE_CREDITO", "DESCRICAO_BASE_CREDITO", "CODIGO_TIPO_CREDITO",
          "DESCRICAO_TIPO_CREDITO", "SITUACAO_TRIBUTARIA_PIS", "DESCRICAO_SITUACAO_PIS_COFINS", "ALIQUOTA_PERCENTUAL_PIS",
          "ALIQUOTA_PERCENTUAL_COFINS", "CREDITO_PRESUMIDO_PIS_COFINS", "BASE_CALCULO_FCP_ST", "ALIQUOTA_CALCULO_FCP_ST",
          "VALOR_FCP_ST", "BASE_CALCULO_FCP_ST_RET", "ALIQUOTA_CALCULO_FCP_ST_RET", "VALOR_FCP_ST_RET"})
        Define(c, Variant::Null());
    BloqueiaTributacao();
    // BloqueiaTributacao paints the FCP-ST fields but does not disable them, so they are locked
    // here.
    for (TControl* c : std::initializer_list<TControl*>{Edt_BaseFCPST, Edt_AliquotaFCPST, Edt_ValorFCPST, Edt_BaseFCPSTRet,
                                                        Edt_AliquotaFCPSTRet, Edt_ValorFCPSTRet}) {
        c->SetEnabled(false);
        c->SetColor(clBtnFace);
    }
}

