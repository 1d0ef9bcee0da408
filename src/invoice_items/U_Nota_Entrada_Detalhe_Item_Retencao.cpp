// The item editor's retention tax and service types with their look-ups, and the purchase
// intermediary of an import line (transport way, kind of intermediation, intermediary party).

#include <algorithm>
#include <typeinfo>

#include "src/invoice_items/ConsultaItem.h"
#include "src/invoice_items/U_NotaEntradaDetalheItemAdicao_Novo.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Novo.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/C_PesquisaGlobal2.h"
#include "src/core/U_KODRU.h"

using vs::itens::Consulta;
using vs::itens::QueryPtr;

namespace {

// Null or empty reads as 0, so a flag column can be compared with 0 or 1 without a null test
// first.
double Num(const Variant& v) { return v.IsNullOrEmpty() ? 0 : v.AsFloat(); }

// A null control, or one that cannot take the focus at this moment, is passed over, so callers may
// ask for the focus without checking the field's state.
void Foco(TWinControl* c) {
    if (c && c->CanFocus()) c->SetFocus();
}

// The entry tax types of the social-security retention the category may use; the category is a
// number of the row, written as a number.
std::string TiposImposto(double Categoria) {
    // The text starts at FROM and already holds its WHERE, so a caller puts the column list before
    // it and may append more AND conditions. The search button and edtTipoImpostoExit share it, so
    // a code offered by the search meets the same category rule when it is checked. An empty
    // PERMITIR_TODAS_CATEGORIAS counts as 1, which admits the type whatever the category.
    return " FROM KODRU_FIS.TIPO_IMPOSTO T WHERE T.ENTRADA = 1 AND T.REINF_RETENCAO_PREVIDENCIARIA = 1"
           " AND (NVL(T.PERMITIR_TODAS_CATEGORIAS, 1) = 1 OR EXISTS (SELECT 1 FROM KODRU_FIS.TIPO_IMPOSTO_CATEGORIA_ENTRADA C"
           " WHERE C.CODIGO_TIPO_IMPOSTO = T.CODIGO_TIPO_IMPOSTO AND C.SEQUENCIAL_CATEGORIA_ENTRADA = " +
           FloatToStr(Categoria) + "))";
}

}  // namespace

// Must run before the first call of HabilitaRetencaoPrevidenciaria, which dereferences the two
// buttons created here and keeps the click handlers it finds on them.
void TF_Nota_Entrada_Detalhe_Item_Novo::LigaRetencao() {
    TDataSource* ds = Contexto.DS_Item_Entrada;
    tbPrevidencia->OnShow = [this](TObject* s) { tbPrevidenciaShow(s); };
    btnTipoImposto = NovoComponente<TButton>(this, pnlPrevClient, "btnTipoImposto");
    btnTipoImposto->SetCaption("...");
    btnTipoServico = NovoComponente<TButton>(this, pnlPrevClient, "btnTipoServico");
    btnTipoServico->SetCaption("...");
    // The init capture copies the button pointer into the handler, which outlives the loop
    // variables.
    for (auto [e, b] : {std::pair{edtTipoImposto, btnTipoImposto}, std::pair{edtTipoServico, btnTipoServico}})
        e->OnKeyDown = [b = b](TObject*, Word& Key, TShiftState) {
            // The key goes through the button's own Click, so keyboard and mouse share one path,
            // and a disabled button ignores the key as well.
            if (Key == 114 && b->Enabled()) b->Click();
        };
    btnTipoImposto->OnClick = [this](TObject*) {
        Foco(edtTipoImposto);
        Variant v = F_PesquisaGlobal2->Open("SELECT /*PRG #1757*/ T.CODIGO_TIPO_IMPOSTO \"Código\", T.DESCRICAO \"Nome\"" +
                                                TiposImposto(NC("SEQUENCIAL_CATEGORIA_ENTRADA")),
                                            1, 2, 1, pgWordSearch);
        // An empty answer returns before Edit, so leaving the search without a choice does not put
        // the line into edit state.
        if (v.IsNullOrEmpty() || !MainTable) return;
        if (!Editando()) MainTable->Edit();
        MainTable->FieldByName("CODIGO_TIPO_IMPOSTO")->SetValue(v);
        // Called directly so that a picked code gets the same description, rates and recalculation
        // as a typed one. The code must already be on the line, because the handler queries by the
        // field CODIGO_TIPO_IMPOSTO.
        edtTipoImpostoExit(edtTipoImposto);
    };
    btnTipoServico->OnClick = [this](TObject*) {
        Foco(edtTipoServico);
        Variant v = F_PesquisaGlobal2->Open("SELECT /*PRG #1757*/ codigo \"Código\", descricao \"Descrição\""
                                            " FROM kodru_fis.v_reinf_classificacao_servicos",
                                            1, 2, 1, pgWordSearch);
        if (v.IsNullOrEmpty() || !MainTable) return;
        if (!Editando()) MainTable->Edit();
        MainTable->FieldByName("CODIGO_TIPO_SERVICO")->SetValue(v);
        edtTipoServicoExit(edtTipoServico);
    };
    edtTipoImposto->OnExit = [this](TObject* s) { edtTipoImpostoExit(s); };
    edtTipoServico->OnExit = [this](TObject* s) { edtTipoServicoExit(s); };
    // Tag 0 keeps these four rate boxes out of the Tag 1 branch of HabilitaRetencaoPrevidenciaria.
    // Their colour and read-only state depend on PERMITIR_ALIQUOTAS_DIVERSAS and are set by
    // edtTipoImpostoExit and tbPrevidenciaShow.
    for (TDBEdit* e : {edtPrincipalAliq, edtAliq15Anos, edtAliq20Anos, edtAliq25Anos}) e->SetTag(0);

    // The intermediary sub-tab of the import tab.
    TPageControl* pc = Importacao->PageControl2;
    tsIntermediador = NovoComponente<TTabSheet>(this, nullptr, "tsIntermediador");
    // The sheet is created without a parent and joins the page control here; the controls that
    // follow take the sheet as their parent.
    tsIntermediador->SetPageControl(pc);
    tsIntermediador->SetCaption("Intermediador");
    TWinControl* p = tsIntermediador;
    rgViaTransporteIntermediador = NovoComponente<TDBRadioGroup>(this, p, "rgViaTransporteIntermediador");
    rgViaTransporteIntermediador->SetCaption("Via Transporte Intermediador");
    rgViaTransporteIntermediador->SetColumns(2);
    rgViaTransporteIntermediador->SetDataSource(ds);
    rgViaTransporteIntermediador->SetDataField("TPVIA_TRANSPORTE_INTERMEDIARIO");
    // The stored value is the 1-based position in this list: "Marítima" writes 1, "Aérea" 4, "Por
    // reboque" 13. Inserting or reordering entries would change the meaning of values already
    // saved, so a new one belongs at the end.
    int n = 0;
    for (const char* via : {"Marítima", "Fluvial", "Lacustre", "Aérea", "Postar", "Ferroviária", "Rodoviária",
                            "Conduto / Rede Transmissão", "Meios Próprios", "Entrada / Saída Ficta", "Courier", "Em mãos",
                            "Por reboque"}) {
        rgViaTransporteIntermediador->Items()->Add(via);
        rgViaTransporteIntermediador->Values()->Add(std::to_string(++n));
    }
    lbValorAdicionalRenovacao = NovoComponente<TLabel>(this, p, "lbValorAdicionalRenovacao");
    lbValorAdicionalRenovacao->SetCaption("Valor Adicional Renovação M. Mercante");
    DBEValorAdicionalRenovacao = NovoComponente<TDBEdit>(this, p, "DBEValorAdicionalRenovacao");
    lbValorAdicionalRenovacao->SetFocusControl(DBEValorAdicionalRenovacao);
    DBEValorAdicionalRenovacao->SetDataSource(ds);
    DBEValorAdicionalRenovacao->SetDataField("IMPORT_VALOR_ADICIONAL_RENOV");
    // Label and edit start hidden; the click handler of the transport group shows them when its
    // first option is selected.
    lbValorAdicionalRenovacao->SetVisible(false);
    DBEValorAdicionalRenovacao->SetVisible(false);
    rgTipoIntermediador = NovoComponente<TDBRadioGroup>(this, p, "rgTipoIntermediador");
    rgTipoIntermediador->SetCaption("Tipo Intermediador");
    rgTipoIntermediador->SetDataSource(ds);
    rgTipoIntermediador->SetDataField("IMPORT_TIPO_INTERMEDIADOR");
    // Counting restarts, so the three kinds store 1, 2 and 3, while ItemIndex in the click handler
    // runs from 0 to 2.
    n = 0;
    for (const char* tipo : {"Importação por conta própria", "Importação por conta e ordem", "Importação por encomenda"}) {
        rgTipoIntermediador->Items()->Add(tipo);
        rgTipoIntermediador->Values()->Add(std::to_string(++n));
    }
    lbIntermediador = NovoComponente<TLabel>(this, p, "lbIntermediador");
    lbIntermediador->SetCaption("Intermediador");
    DBIntermediador = NovoComponente<TDBEdit>(this, p, "DBIntermediador");
    lbIntermediador->SetFocusControl(DBIntermediador);
    DBIntermediador->SetTabStop(true);
    DBIntermediador->SetDataSource(ds);
    DBIntermediador->SetDataField("IMPORT_ID_ENTIDADE_INTER");
    b_Intermediador = NovoComponente<TButton>(this, p, "b_Intermediador");
    b_Intermediador->SetCaption("...");
    DBTxtIntermediador = NovoComponente<TDBText>(this, p, "DBTxtIntermediador");
    DBTxtIntermediador->SetDataSource(ds);
    DBTxtIntermediador->SetDataField("NOME_INTERMEDIADOR");

    rgViaTransporteIntermediador->OnClick = [this](TObject*) {
        const bool maritima = rgViaTransporteIntermediador->ItemIndex() == 0;
        // The amount is zeroed before its edit is hidden, so that no value the user can no longer
        // see stays on the line. No selection (index -1) is treated like any way other than the
        // first.
        if (!maritima) Define("IMPORT_VALOR_ADICIONAL_RENOV", 0);
        lbValorAdicionalRenovacao->SetVisible(maritima);
        DBEValorAdicionalRenovacao->SetVisible(maritima);
    };
    rgTipoIntermediador->OnClick = [this](TObject*) {
        const int i = rgTipoIntermediador->ItemIndex();
        // Index 1 (stored 2) and index 2 (stored 3) involve a third party. Index 0 and no
        // selection hide the party controls and clear both the name and the id, so the line does
        // not keep an invisible intermediary.
        const bool terceiro = i == 1 || i == 2;
        for (TControl* c : std::initializer_list<TControl*>{lbIntermediador, DBIntermediador, b_Intermediador, DBTxtIntermediador})
            c->SetVisible(terceiro);
        if (!terceiro) {
            Define("NOME_INTERMEDIADOR", Variant::Null());
            Define("IMPORT_ID_ENTIDADE_INTER", Variant::Null());
        }
    };
    b_Intermediador->OnClick = [this](TObject*) {
        Foco(DBIntermediador);
        Variant v = F_PesquisaGlobal2->Open("SELECT /*PRG #1757*/ id_entidade \"Código\", nome \"Nome\" FROM kodru_ven.entidade"
                                            " ORDER BY nome",
                                            1, 1, 1, pgWordSearch);
        if (v.IsNullOrEmpty() || !MainTable) return;
        if (!Editando()) MainTable->Edit();
        MainTable->FieldByName("IMPORT_ID_ENTIDADE_INTER")->SetValue(v);
        // The search yields just the id; the exit handler reads the entity again and fills in its
        // name.
        DBIntermediadorExit(b_Intermediador);
    };
    DBIntermediador->OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
        if (Key == 114 && b_Intermediador->Enabled()) b_Intermediador->Click();
    };
    DBIntermediador->OnExit = [this](TObject* s) { DBIntermediadorExit(s); };
}

// Takes id and name from the same row, so the two fields agree: an unknown code empties both,
// without a message. Outside edit state nothing is looked up or written.
void TF_Nota_Entrada_Detalhe_Item_Novo::DBIntermediadorExit(TObject*) {
    if (!Editando()) return;
    // Ids are compared as text, so input that is not a number finds no row instead of raising a
    // conversion error. The match is literal: for id 7 the text "7" matches and "007" does not.
    QueryPtr q = Consulta("SELECT /*PRG #1757*/ id_entidade, nome FROM kodru_ven.entidade WHERE TO_CHAR(id_entidade) = :id");
    q->ParamByName("id")->SetAsString(Trim(DBIntermediador->Text()));
    q->Open();
    Define("NOME_INTERMEDIADOR", q->IsEmpty() ? Variant::Null() : q->Fields[1]->Value());
    Define("IMPORT_ID_ENTIDADE_INTER", q->IsEmpty() ? Variant::Null() : q->Fields[0]->Value());
}

// Validates the tax type and copies its description and rates to the line, then recalculates the
// retention and opens or locks the rate boxes. The field numbers used below follow the order of
// the select list, so a column added there belongs at the end.
void TF_Nota_Entrada_Detalhe_Item_Novo::edtTipoImpostoExit(TObject*) {
    if (!MainTable || !MainTable->Active()) return;
    // A blank code clears just the description; rates, bases and the lock of the rate boxes stay
    // as they were.
    if (Trim(edtTipoImposto->Text()).empty()) {
        Define("DESCRICAO_TIPO_IMPOSTO", Variant::Null());
        return;
    }
    QueryPtr q = Consulta(
        "SELECT /*PRG #1757*/ T.DESCRICAO, T.REINF_ALIQUOTA_PRINCIPAL, T.REINF_ALIQUOTA_CPRB, T.REINF_ALIQUOTA_15_ANOS,"
        " T.REINF_ALIQUOTA_20_ANOS, T.REINF_ALIQUOTA_25_ANOS, NVL(T.PERMITIR_ALIQUOTAS_DIVERSAS, 0)" +
        TiposImposto(NC("SEQUENCIAL_CATEGORIA_ENTRADA")) + " AND T.CODIGO_TIPO_IMPOSTO = :tipo");
    q->ParamByName("tipo")->SetAsFloat(N("CODIGO_TIPO_IMPOSTO"));
    q->Open();
    if (q->IsEmpty()) {
        Define("DESCRICAO_TIPO_IMPOSTO", Variant::Null());
        MessageDlg("Código tipo imposto informado não foi encontrado.\r Verifique o cadastro de Tipo Imposto!", mtWarning, {mbOK});
        Foco(edtTipoImposto);
        return;
    }
    Define("DESCRICAO_TIPO_IMPOSTO", q->Fields[0]->Value());
    // A supplier flagged 1 takes the CPRB rate as main rate, any other the principal one. With a
    // type holding 11 and 3.5, the flagged supplier's line gets 3.5. The 15, 20 and 25 year rates
    // do not depend on the flag.
    const bool cprb = Num(BuscaValor("kodru_mat.fornecedor", "PREVIDENCIA_SOBRE_RECEITA_BRU", "CODIGO_FORNECEDOR", "",
                                     Cabecalho("CODIGO_FORNECEDOR"))) == 1;
    Define("PREV_ALIQUOTA", cprb ? q->Fields[2]->Value() : q->Fields[1]->Value());
    Define("PREV_ALIQUOTA_15_ANOS", q->Fields[3]->Value());
    Define("PREV_ALIQUOTA_20_ANOS", q->Fields[4]->Value());
    Define("PREV_ALIQUOTA_25_ANOS", q->Fields[5]->Value());
    // Only null amounts become 0, so bases already typed survive a change of type. This comes
    // before CalculaRetencaoPrevidencia so that the calculation finds numbers in these fields.
    for (const char* c : {"PREV_BASE_CALCULO", "PREV_RETENCAO_SUBCONTRATADO", "PREV_BASE_15_ANOS", "PREV_BASE_20_ANOS",
                          "PREV_BASE_25_ANOS", "PREV_RETENCAO_ADICIONAL"})
        if (Campo(c) && Campo(c)->IsNull()) Define(c, 0);
    CalculaRetencaoPrevidencia();
    const bool diversas = Num(q->Fields[6]->Value()) != 0;
    for (TDBEdit* e : {edtPrincipalAliq, edtAliq15Anos, edtAliq20Anos, edtAliq25Anos}) {
        e->SetColor(diversas ? clWindow : clBtnFace);
        e->SetReadOnly(!diversas);
    }
}

void TF_Nota_Entrada_Detalhe_Item_Novo::edtTipoServicoExit(TObject*) {
    if (!MainTable || !MainTable->Active()) return;
    if (Trim(edtTipoServico->Text()).empty()) {
        Define("DESCRICAO_TIPO_SERVICO", Variant::Null());
        return;
    }
    Variant d = BuscaValor("kodru_fis.v_reinf_classificacao_servicos", "descricao", "codigo", "", Variant(N("CODIGO_TIPO_SERVICO")));
    // Written before the test, so an unknown code also removes the description of the previous
    // one.
    Define("DESCRICAO_TIPO_SERVICO", d);
    if (d.IsNullOrEmpty()) {
        MessageDlg("Código tipo serviço informado não foi encontrado.", mtWarning, {mbOK});
        Foco(edtTipoServico);
    }
}

void TF_Nota_Entrada_Detalhe_Item_Novo::tbPrevidenciaShow(TObject*) {
    // Applies the lock rule of edtTipoImpostoExit when the tab opens, taking the flag from the
    // line instead of the tax type table. A missing or empty field locks the rates. Both places
    // must keep the same rule.
    TField* f = Campo("PERMITIR_ALIQUOTAS_DIVERSAS");
    const bool diversas = f && Num(f->Value()) != 0;
    for (TDBEdit* e : {edtPrincipalAliq, edtAliq15Anos, edtAliq20Anos, edtAliq25Anos}) {
        e->SetColor(diversas ? clWindow : clBtnFace);
        e->SetReadOnly(!diversas);
    }
}

void TF_Nota_Entrada_Detalhe_Item_Novo::HabilitaRetencaoPrevidenciaria(bool Habilita) {
    // The four handlers are kept once and bound or unbound with the retention.
    if (!retencaoGuardada_) {
        // Stored on the first call only. After a call with false the controls carry empty
        // handlers, and storing again would lose the real ones. Handlers bound to these controls
        // later are not picked up.
        cliquesRetencao_ = {btnTipoImposto->OnClick, btnTipoServico->OnClick, lblPrevProcessoPrincipal->OnClick,
                            lblPrevProcessoAdicional->OnClick};
        retencaoGuardada_ = true;
    }
    TControl* alvos[] = {btnTipoImposto, btnTipoServico, lblPrevProcessoPrincipal, lblPrevProcessoAdicional};
    // The index pairs each control with its stored handler, so this array and cliquesRetencao_
    // must keep the same order.
    for (int i = 0; i < 4; ++i) alvos[i]->OnClick = Habilita ? cliquesRetencao_[i] : TNotifyEvent();
    const TWinControl* recipientes[] = {pnlPrevClient, pnlTotalPrev, tbPrincipal, tbAdicional};
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* c = dynamic_cast<TControl*>(Components(i));
        // Only direct children of the four containers are touched; a control inside a further
        // nested panel is skipped.
        if (!c || std::find(std::begin(recipientes), std::end(recipientes), c->Parent()) == std::end(recipientes)) continue;
        // By exact class: a subclass of these is left alone.
        const std::type_info& t = typeid(*c);
        if (t == typeid(TLabel) || t == typeid(TButton)) {
            c->SetEnabled(Habilita);
        } else if (t == typeid(TDBEdit)) {
            auto* e = static_cast<TDBEdit*>(c);
            e->SetEnabled(Habilita);
            // Edits with Tag 1 also switch colour and read-only state; others are just enabled or
            // disabled, which leaves a read-only state set elsewhere in place.
            if (e->Tag() == 1) {
                e->SetColor(Habilita ? clWhite : clBtnFace);
                e->SetReadOnly(!Habilita);
            }
        }
    }
}
