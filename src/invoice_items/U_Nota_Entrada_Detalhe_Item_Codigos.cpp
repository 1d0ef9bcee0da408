// The item editor's tax-code fields: CFOP, ICMS, IPI and PIS/COFINS situations, the PIS/COFINS
// credit base and type and the book-observation CST, with their look-ups, F3 keys and the exits
// that check the code, fill its description and rerun the engine; the relief and observation
// field states and the shown-ICMS field they switch.

#include "src/invoice_items/ConsultaItem.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Novo.h"

#include "platform/ui/Dialogs.h"
#include "src/core/C_PesquisaGlobal2.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Lote.h"
#include "src/invoice_items/U_ValidaImpostoItem.h"

using vs::itens::Consulta;
using vs::itens::QueryPtr;

namespace {

// Null and empty both count as 0, so a flag compared with 1 is off when it has no value.
double Num(const Variant& v) { return v.IsNullOrEmpty() ? 0 : v.AsFloat(); }

void Foco(TWinControl* c) {
    // SetFocus raises on a hidden or disabled control, hence the CanFocus test.
    if (c && c->CanFocus()) c->SetFocus();
}

void Erro(const std::string& m) { MessageDlg(m, mtError, {mbOK}); }

}  // namespace

// When this is true, ConfereCfop skips the credit and state checks, and the ICMS, IPI and
// PIS/COFINS exits carry on after their validator refuses a code.
bool TF_Nota_Entrada_Detalhe_Item_Novo::Paraguai() const {
    return VarToStr(ValorConfiguracao("codigo_pais_empresa")) == "5860";
}

// A closed or empty query, an unknown column and a null value all give 0, so a category flag that
// cannot be read counts as off.
double TF_Nota_Entrada_Detalhe_Item_Novo::NumCategoria(const std::string& Coluna) const {
    if (!Q_Categoria->Active() || Q_Categoria->IsEmpty()) return 0;
    TField* f = Q_Categoria->FindField(Coluna);
    return f ? Num(f->Value()) : 0;
}

// ---------------------------------------------------------------- construction of the fields

void TF_Nota_Entrada_Detalhe_Item_Novo::LigaCodigos() {
    TDataSource* ds = Contexto.DS_Item_Entrada;
    auto edit = [&](TWinControl* pai, const char* nome, const char* campo) {
        auto* e = NovoComponente<TDBEdit>(this, pai, nome);
        e->SetTabStop(true);
        e->SetDataSource(ds);
        e->SetDataField(campo);
        return e;
    };
    auto caixa = [&](TWinControl* pai, const char* nome, const char* campo, const char* titulo) {
        auto* c = NovoComponente<TDBCheckBox>(this, pai, nome);
        c->SetCaption(titulo);
        c->SetDataSource(ds);
        c->SetDataField(campo);
        c->SetValueChecked("1");
        c->SetValueUnchecked("0");
        return c;
    };
    TWinControl* p = TabSheet10;
    dbCheckImprimeObsLivros = caixa(p, "dbCheckImprimeObsLivros", "IMPRIME_OBS_LIVROS", "Imprime na OBS. dos Livros");
    DBEditCSTOBS = edit(p, "DBEditCSTOBS", "IMPRIME_OBS_CST_ICMS_NOTA");
    b_cst_obsicms = NovoComponente<TButton>(this, p, "b_cst_obsicms");
    b_cst_obsicms->SetCaption("...");
    DBText20ObsCst = NovoComponente<TDBText>(this, p, "DBText20ObsCst");
    DBText20ObsCst->SetDataSource(ds);
    DBText20ObsCst->SetDataField("DESC_CST_OBS_ICMS");
    DBEditObsAliq = edit(p, "DBEditObsAliq", "IMPRIME_OBS_ALIQUOTA_ICMS");
    DBEditObsAliqRed = edit(p, "DBEditObsAliqRed", "IMPRIME_OBS_ALIQUOTA_REDUCAO");
    DBEditObsBase = edit(p, "DBEditObsBase", "IMPRIME_OBS_BASE_CALCULO_ICMS");
    DBEditObsValor = edit(p, "DBEditObsValor", "IMPRIME_OBS_VALOR_ICMS");
    // What the books' observation prints, each field under its label.
    for (auto [campo, titulo] : {std::pair<TWinControl*, const char*>{DBEditCSTOBS, "CST Obs."}, {DBEditObsAliq, "Alíquota Obs."},
                                 {DBEditObsAliqRed, "Alíq. Redução Obs."}, {DBEditObsBase, "Base Cálculo Obs."},
                                 {DBEditObsValor, "Valor ICMS Obs."}}) {
        auto* l = NovoComponente<TLabel>(this, p, "lbl" + campo->Name());
        l->SetCaption(titulo);
        l->SetFocusControl(campo);
    }
    dbCheckModalidadeICMS = caixa(p, "dbCheckModalidadeICMS", "MODALIDADE_ICMS", "Base ICMS Calculada com Pauta");
    dbCheckModalidadeICMSST = caixa(p, "dbCheckModalidadeICMSST", "MODALIDADE_ICMS_ST", "Base ICMS ST Calculada com Pauta");
    // The two price-list boxes only show what the row holds; a person cannot change them.
    dbCheckModalidadeICMS->SetReadOnly(true);
    dbCheckModalidadeICMSST->SetReadOnly(true);

    // The fields and buttons wired from here on are not created in this method, except
    // DBEditCSTOBS and b_cst_obsicms, so they must exist before it runs. The enter handlers store
    // a code and the exits compare with it to see whether it changed.
    DBEdit18->OnEnter = [this](TObject* s) { DBEdit18Enter(s); };
    DBEdit18->OnExit = [this](TObject* s) { DBEdit18Exit(s); };
    DBEdit20->OnEnter = [this](TObject* s) { DBEdit20Enter(s); };
    DBEdit20->OnExit = [this](TObject* s) { DBEdit20Exit(s); };
    DBEdit38->OnEnter = [this](TObject* s) { DBEdit38Enter(s); };
    DBEdit38->OnExit = [this](TObject* s) { DBEdit38Exit(s); };
    DBEdit51->OnEnter = [this](TObject* s) { DBEdit51Enter(s); };
    DBEdit51->OnExit = [this](TObject* s) { DBEdit51Exit(s); };
    DBEdit49->OnExit = [this](TObject* s) { DBEdit49Exit(s); };
    DBEdit50->OnExit = [this](TObject* s) { DBEdit50Exit(s); };
    DBEditCSTOBS->OnExit = [this](TObject* s) { DBEditCSTOBSExit(s); };
    DBEdit20->OnKeyPress = [this](TObject* s, char32_t& Key) { DBEdit20KeyPress(s, Key); };
    DBEdit18->OnKeyDown = [this](TObject* s, Word& Key, TShiftState Shift) { DBEdit18KeyDown(s, Key, Shift); };
    DBEdit20->OnKeyDown = [this](TObject* s, Word& Key, TShiftState Shift) { DBEdit20KeyDown(s, Key, Shift); };
    DBEdit38->OnKeyDown = [this](TObject* s, Word& Key, TShiftState Shift) { DBEdit38KeyDown(s, Key, Shift); };
    DBEdit49->OnKeyDown = [this](TObject* s, Word& Key, TShiftState Shift) { DBEdit49KeyDown(s, Key, Shift); };
    DBEdit50->OnKeyDown = [this](TObject* s, Word& Key, TShiftState Shift) { DBEdit50KeyDown(s, Key, Shift); };
    DBEdit51->OnKeyDown = [this](TObject* s, Word& Key, TShiftState Shift) { DBEdit51KeyDown(s, Key, Shift); };
    b_cfop->OnClick = [this](TObject* s) { b_cfopClick(s); };
    b_STributaria->OnClick = [this](TObject* s) { b_STributariaClick(s); };
    b_cst_obsicms->OnClick = [this](TObject* s) { b_cst_obsicmsClick(s); };
    SpeedButton11->OnClick = [this](TObject* s) { SpeedButton11Click(s); };
    b_sit_pis_cofins->OnClick = [this](TObject* s) { b_sit_pis_cofinsClick(s); };
    b_base_credito->OnClick = [this](TObject* s) { b_base_creditoClick(s); };
    b_tipo_credito->OnClick = [this](TObject* s) { b_tipo_creditoClick(s); };

    // Gives at most one row per CFOP, with the lowest linked base code and type code. With only
    // one of the two linked, the other comes back null; with neither there is no row. ConfereCfop
    // reads by position: 0 and 1 are the base code and its description, 2 and 3 the type code and
    // its description, so the column order must stay.
    Q_BaseCreditoCFOP = NovoComponente<TQuery>(this, nullptr, "Q_BaseCreditoCFOP");
    Q_BaseCreditoCFOP->DatabaseName = "Data_Base";
    Q_BaseCreditoCFOP->SQL.SetText(
        "SELECT /*PRG# 6775*/ c.codigo_base_credito, bc.descricao descricao_base_credito, c.codigo_tipo_credito,"
        " tc.descricao descricao_tipo_credito FROM (SELECT n.codigo_natureza_operacao,"
        " (SELECT MIN(b.codigo_base_credito) FROM kodru_fis.base_credito_cfop b"
        "   WHERE b.codigo_natureza_operacao = n.codigo_natureza_operacao) codigo_base_credito,"
        " (SELECT MIN(t.codigo_tipo_credito) FROM kodru_fis.tipo_credito_cfop t"
        "   WHERE t.codigo_natureza_operacao = n.codigo_natureza_operacao) codigo_tipo_credito"
        " FROM kodru_mat.natureza_operacao n WHERE n.codigo_natureza_operacao = :cfop) c"
        " LEFT JOIN kodru_fis.base_credito_pis_cofins bc ON bc.codigo_credito = c.codigo_base_credito"
        " LEFT JOIN kodru_fis.tipo_credito_pis_cofins tc ON tc.codigo_credito = c.codigo_tipo_credito"
        " WHERE c.codigo_base_credito IS NOT NULL OR c.codigo_tipo_credito IS NOT NULL");

    // All three boxes share one handler, and it looks only at dbCheckImprimeObsLivros.
    for (TDBCheckBox* c : {dbCheckImprimeObsLivros, dbCheckModalidadeICMS, dbCheckModalidadeICMSST})
        c->OnClick = [this](TObject* s) { dbCheckImprimeObsLivrosClick(s); };
}

void TF_Nota_Entrada_Detalhe_Item_Novo::dbCheckImprimeObsLivrosClick(TObject*) {
    // Clicks fired while the form is hidden are ignored, because an unmarked box would make
    // HabilitaObservacaoICMS clear the row's observation values. AbreCodigos sets the state for
    // showing.
    if (Visible()) HabilitaObservacaoICMS(dbCheckImprimeObsLivros->Checked());
}

// ---------------------------------------------------------------- keys

void TF_Nota_Entrada_Detalhe_Item_Novo::TeclaPesquisa(Word Key, TButton* Botao) {
    // A disabled button also switches off the key, so F3 cannot get around a locked field.
    if (Key == 114 && Botao->Enabled()) Botao->Click();  // F3
}
void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit18KeyDown(TObject*, Word& Key, TShiftState) { TeclaPesquisa(Key, b_cfop); }
void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit20KeyDown(TObject*, Word& Key, TShiftState) { TeclaPesquisa(Key, b_STributaria); }
void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit38KeyDown(TObject*, Word& Key, TShiftState) { TeclaPesquisa(Key, SpeedButton11); }
void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit49KeyDown(TObject*, Word& Key, TShiftState) { TeclaPesquisa(Key, b_base_credito); }
void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit50KeyDown(TObject*, Word& Key, TShiftState) { TeclaPesquisa(Key, b_tipo_credito); }
void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit51KeyDown(TObject*, Word& Key, TShiftState) {
    TeclaPesquisa(Key, b_sit_pis_cofins);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit20KeyPress(TObject*, char32_t& Key) {
    // Setting Key to 0 drops the character; digits and backspace pass.
    if (!(Key >= U'0' && Key <= U'9') && Key != U'\b') Key = 0;
}

// ---------------------------------------------------------------- look-ups

// The button focuses its field (its enter remembers the value), lists, writes the choice and runs
// the field's exit; a cancelled list changes nothing.
void TF_Nota_Entrada_Detalhe_Item_Novo::PesquisaCodigo(TButton* Botao, TDBEdit* Edit, const std::string& Sql, int Resultado,
                                                        int Padrao, std::initializer_list<const char*> Colunas,
                                                        void (TF_Nota_Entrada_Detalhe_Item_Novo::*Saida)(TObject*)) {
    // Focus moves before the list opens, so the exit of the field being left runs first and this
    // field's enter stores the value that Saida will compare with.
    Foco(Edit);
    Variant v = F_PesquisaGlobal2->Open(Sql, Resultado, Padrao, 1, pgWordSearch);
    if (v.IsNullOrEmpty() || !MainTable) return;
    // The row goes into edit only after a choice has been made, so a cancelled search does not
    // leave it in edit.
    if (!Editando()) MainTable->Edit();
    // One choice can fill several columns, as with PIS and COFINS, which receive the same code.
    for (const char* c : Colunas) MainTable->FieldByName(c)->SetValue(v);
    (this->*Saida)(Botao);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::b_cfopClick(TObject*) {
    std::string s =
        "SELECT /*PRG #1757*/ NOME \"Descrição\", CODIGO_NATUREZA_OPERACAO \"Código\" FROM KODRU_MAT.NATUREZA_OPERACAO"
        " WHERE OPERACAO = 'E'";
    // A freight note may use any entry CFOP, so its list is not narrowed by type.
    if (NC("EH_FRETE") != 1) {
        // Only our own literals reach the statement.
        std::string uf = VarToStr(Cabecalho("UF_EMPRESA")), ufParte = VarToStr(Cabecalho("UF_CLIENTE_FORNECEDOR"));
        // The same state gives DE, a party in EX gives EI and another state gives FE: a company in
        // SP buying from MG lists only FE codes. ConfereCfop enforces the same pairs when the code
        // is typed, so the two must be changed together.
        s += std::string(" AND TIPO_NATUREZA = '") + (uf == ufParte ? "DE" : ufParte == "EX" ? "EI" : "FE") + "'";
    }
    PesquisaCodigo(b_cfop, DBEdit18, s + " ORDER BY NOME", 2, 1, {"CODIGO_NATUREZA_OPERACAO"},
                   &TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit18Exit);
}

namespace {
// Serves the item's ICMS situation and the observation CST. The code is the second column, which
// matches the result column 2 passed by both callers.
const char* const kSituacoesIcms =
    "SELECT /*PRG #1757*/ Descricao \"Descrição\", Codigo_situacao_tributaria \"Código\""
    " FROM KODRU_FIS.Situacao_Tributaria ORDER BY Descricao";
}  // namespace

void TF_Nota_Entrada_Detalhe_Item_Novo::b_STributariaClick(TObject*) {
    PesquisaCodigo(b_STributaria, DBEdit20, kSituacoesIcms, 2, 1, {"CODIGO_SITUACAO_TRIBUTARIA"},
                   &TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit20Exit);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::b_cst_obsicmsClick(TObject*) {
    PesquisaCodigo(b_cst_obsicms, DBEditCSTOBS, kSituacoesIcms, 2, 1, {"IMPRIME_OBS_CST_ICMS_NOTA"},
                   &TF_Nota_Entrada_Detalhe_Item_Novo::DBEditCSTOBSExit);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::SpeedButton11Click(TObject*) {
    PesquisaCodigo(SpeedButton11, DBEdit38,
                   "SELECT /*PRG #1757*/ Descricao \"Descrição\", Codigo_situacao_ipi \"Código\""
                   " FROM KODRU_FIS.Situacao_Tributaria_ipi WHERE OPERACAO = 'E' ORDER BY Descricao",
                   2, 1, {"SITUACAO_TRIBUTARIA_IPI"}, &TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit38Exit);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::b_sit_pis_cofinsClick(TObject*) {
    // This list has the code in its first column, so the result column is 1 here and not 2 as in
    // the lists that begin with the description.
    PesquisaCodigo(b_sit_pis_cofins, DBEdit51,
                   "SELECT /*PRG #4489*/ codigo_situacao_pis_cofins \"Código\", descricao \"Descrição\""
                   " FROM kodru_fis.situacao_tributaria_pis_cofins WHERE operacao = 'E' ORDER BY \"Código\"",
                   1, 2, {"SITUACAO_TRIBUTARIA_PIS", "SITUACAO_TRIBUTARIA_COFINS"},
                   &TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit51Exit);
}

// The credit codes linked to the line's CFOP, a number of the row written as a number.
std::string TF_Nota_Entrada_Detalhe_Item_Novo::SqlCreditoCfop(const char* Tabela, const char* Ligacao, const char* Coluna) const {
    // The list can offer several codes for one CFOP, while ConfereCfop fills in just the lowest.
    // The code comes first, so callers pass 1 as the result column.
    return std::string("SELECT /*PRG #1757*/ t.codigo_credito \"Código\", t.descricao \"Descrição\" FROM ") + Tabela + " t, " +
           Ligacao + " tc WHERE t.codigo_credito = tc." + Coluna + " AND tc.codigo_natureza_operacao = " +
           FloatToStr(N("CODIGO_NATUREZA_OPERACAO")) + " ORDER BY t.codigo_credito";
}

void TF_Nota_Entrada_Detalhe_Item_Novo::b_base_creditoClick(TObject*) {
    PesquisaCodigo(b_base_credito, DBEdit49,
                   SqlCreditoCfop("kodru_fis.base_credito_pis_cofins", "kodru_fis.base_credito_cfop", "codigo_base_credito"),
                   1, 2, {"CODIGO_BASE_CREDITO"}, &TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit49Exit);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::b_tipo_creditoClick(TObject*) {
    PesquisaCodigo(b_tipo_credito, DBEdit50,
                   SqlCreditoCfop("kodru_fis.tipo_credito_pis_cofins", "kodru_fis.tipo_credito_cfop", "codigo_tipo_credito"),
                   1, 2, {"CODIGO_TIPO_CREDITO"}, &TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit50Exit);
}

// ---------------------------------------------------------------- enters

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit18Enter(TObject*) { Cfop_Old = N("CODIGO_NATUREZA_OPERACAO"); }
// These remembered values decide whether a code counts as changed on exit. An unchanged code keeps
// releases and rates set by hand; a changed one resets them.
void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit20Enter(TObject*) { sit_trib_Old = T("CODIGO_SITUACAO_TRIBUTARIA"); }
void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit38Enter(TObject*) { sitTribIPIOld = T("SITUACAO_TRIBUTARIA_IPI"); }
void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit51Enter(TObject*) { sit_trib_pis_cofins_old = T("SITUACAO_TRIBUTARIA_PIS"); }

// ---------------------------------------------------------------- CFOP

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit18Exit(TObject*) {
    try {
        // ConfereCfop leaves through an exception when it refuses a code. The DIFAL tab has to
        // match the CFOP in that case too, so it is refreshed before the exception goes on as well
        // as on the normal path.
        ConfereCfop();
    } catch (...) {
        HabilitaAbaDifal();
        throw;
    }
    HabilitaAbaDifal();
}

// The checks run in order: code filled in, valid for entry, credit base and type registered, code
// found, type fitting the two states. A refusal ends in Abort, which also stops the caller, so
// CarregaIvaMaterial goes no further after one.
void TF_Nota_Entrada_Detalhe_Item_Novo::ConfereCfop() {
    if (!MainTable || !MainTable->Active()) return;
    CFOP_new = N("CODIGO_NATUREZA_OPERACAO");
    if (T("CODIGO_NATUREZA_OPERACAO").empty()) {
        Define("CODIGO_NATUREZA_OPERACAO", Variant::Null());
        Abort();
    }
    const bool paraguai = Paraguai();
    const bool mudou = CFOP_new != Cfop_Old;
    if (!paraguai) {
        if (!ValidaCFOPEntrada(CFOP_new)) {
            Foco(DBEdit18);
            Abort();
        }
        TQuery* q = Q_BaseCreditoCFOP;
        q->Close();
        q->ParamByName("cfop")->SetAsFloat(CFOP_new);
        q->Open();
        // Both codes are required. The query still returns a row when only one of them is linked,
        // so the two are tested separately. The four credit fields are cleared before the refusal,
        // so none keeps a value from an earlier CFOP.
        if (q->IsEmpty() || q->Fields[0]->IsNull() || q->Fields[2]->IsNull()) {
            for (const char* c : {"CODIGO_BASE_CREDITO", "DESCRICAO_BASE_CREDITO", "CODIGO_TIPO_CREDITO", "DESCRICAO_TIPO_CREDITO"})
                Define(c, Variant::Null());
            Erro("É necessário parametrizar a Base de Crédito e o Tipo de Crédito no cadastro de Natureza de Operação, para o CFOP " +
                 FloatToStr(CFOP_new) + "! Por favor, verifique!");
            Foco(DBEdit18);
            Abort();
        }
        if (!Editando()) MainTable->Edit();
        // With CFOP 1102 left as it was, a base code picked by hand stays. Changing to 2102
        // replaces it with the lowest code linked to 2102, and a blank field is filled in either
        // case. The type code below follows the same rule.
        if (mudou || T("CODIGO_BASE_CREDITO").empty()) {
            Define("CODIGO_BASE_CREDITO", q->Fields[0]->Value());
            Define("DESCRICAO_BASE_CREDITO", q->Fields[1]->Value());
        }
        if (mudou || T("CODIGO_TIPO_CREDITO").empty()) {
            Define("CODIGO_TIPO_CREDITO", q->Fields[2]->Value());
            Define("DESCRICAO_TIPO_CREDITO", q->Fields[3]->Value());
        }
    }
    // This look-up is outside the country test: for Paraguay, where the checks above are skipped,
    // it is the one that finds a CFOP that does not exist.
    QueryPtr n = Consulta("SELECT /*PRG #1757*/ tipo_natureza, nome FROM kodru_mat.natureza_operacao"
                          " WHERE codigo_natureza_operacao = :cfop");
    n->ParamByName("cfop")->SetAsFloat(CFOP_new);
    n->Open();
    if (n->IsEmpty()) {
        Erro("CFOP inexistente !");
        Foco(DBEdit18);
        Abort();
    }
    // The type checks and the description apply only when the header is not marked as freight.
    if (NC("EH_FRETE") == 0) {
        const std::string tipo = n->Fields[0]->AsString();
        const std::string uf = VarToStr(Cabecalho("UF_EMPRESA")), ufParte = VarToStr(Cabecalho("UF_CLIENTE_FORNECEDOR"));
        auto recusa = [this](const char* m) {
            Erro(m);
            Foco(DBEdit18);
            Abort();
        };
        if (!paraguai) {
            // For a company in SP, a party in SP needs DE, one in EX needs EI and one in MG needs
            // FE. The last test leaves EX out, since a correct EI code would otherwise be refused
            // for not being FE.
            if (uf == ufParte && tipo != "DE") recusa("Não pode utilizar este CFOP, pois não é de Dentro do Estado!");
            if (ufParte == "EX" && tipo != "EI") recusa("Não pode utilizar esta CFOP, pois não é Exportação/Importação !");
            if (uf != ufParte && tipo != "FE" && ufParte != "EX") recusa("Não pode utilizar este CFOP, pois não é Fora do Estado!");
        }
        Define("DESCRICAO_NATUREZA_OPERACAO", n->Fields[1]->Value());
    }
    // The recalculation comes last, so it works with a CFOP that passed the checks and with its
    // credit codes in place.
    Valor_Unitario(DBEdit18);
}

// ---------------------------------------------------------------- ICMS situation

void TF_Nota_Entrada_Detalhe_Item_Novo::ValidaAlteracaoMonofasica() {
    // Only an existing row in edit is tied to the kind of taxation it came with; a row being
    // inserted may take any code.
    if (!MainTable || MainTable->State() != dsEdit) return;
    const bool m = CstMonofasico(T("CODIGO_SITUACAO_TRIBUTARIA"));
    // The two tests together allow a change only within the same kind: single-phase to
    // single-phase, or other to other.
    if (V_SituacaoTributariaIcmsOrigemMonofasica && !m) {
        MessageDlg("Não é possível gravar! A Situação Tributária de ICMS deste item é de Tributação Monofásica e não pode ser "
                   "modificada para outra que não seja do mesmo tipo!",
                   mtInformation, {mbOK});
        Foco(DBEdit20);
        Abort();
    }
    if (!V_SituacaoTributariaIcmsOrigemMonofasica && m) {
        MessageDlg("Não é possível gravar! A Situação Tributária de ICMS deste item NÃO é de Tributação Monofásica e não pode ser "
                   "modificada para uma que seja do tipo Monofásico. A alteração deve ser feita para uma situação tributária do "
                   "mesmo tipo.",
                   mtInformation, {mbOK});
        Foco(DBEdit20);
        Abort();
    }
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit20Exit(TObject*) {
    if (!MainTable || !MainTable->Active()) return;
    if (T("CODIGO_SITUACAO_TRIBUTARIA").empty()) {
        Define("DESCRICAO_SITUACAO_TRIBUTARIA", Variant::Null());
        return;
    }
    // Comes before this exit writes to the row, so an Abort here leaves the description, tax
    // values and releases as they were.
    ValidaAlteracaoMonofasica();
    sit_trib_New = T("CODIGO_SITUACAO_TRIBUTARIA");
    const std::string anterior = sit_trib_Old;
    // Set this early because HabilitaCamposDesoneracao and HabilitaIcmsDestacado, called further
    // down, behave differently for single-phase taxation.
    V_TributacaoMonofasica = CstMonofasico(sit_trib_New);
    const bool mudou = sit_trib_New != anterior;
    // A release given by hand belonged to the old situation. It is reset before the flags below
    // are built, since chkLiberadoICMS decides whether the engine may replace the ICMS value.
    if (mudou) ResetaLiberacao(chkLiberadoICMS);
    const bool paraguai = Paraguai();
    const double transferencia = NumCategoria("NOTA_TRANSFERENCIA_ICMS"), regime = NumCategoria("POSSUI_REGIME_ESPECIAL");
    // For transfer or special-regime categories, situation 090 does not go through the validator.
    // The two tax fields are opened for typing instead, unless the entry tax is automatic.
    if ((transferencia == 1 || regime == 1) && sit_trib_New == "090") {
        if (!vImpostoEntradaAutomatico) {
            vHabilitaCheck = true;
            for (TDBEdit* e : {DBEdit4, DBEdit43}) {
                e->SetEnabled(true);
                e->SetReadOnly(false);
                e->SetColor(clWindow);
            }
        }
    } else if (!ValidaSituacaoTributariaICMS(sit_trib_New, false, DBEdit4, transferencia, DBEdit44, chkLiberadoICMS,
                                             VarToStr(Cabecalho("SEQUENCIAL_CATEGORIA_ENTRADA")), regime)) {
        vHabilitaCheck = false;
        if (!paraguai) {
            // The tab has to be the active page before its field can take the focus. Returning
            // here leaves the description and the tax values of the row unchanged.
            PageControl4->SetActivePage(TabSheet10);
            Foco(DBEdit20);
            return;
        }
    }
    HabilitaCamposDesoneracao(Edt_AliquotaDesoneracao, Edt_ValorDesoneracao, regime, chkLiberadaValorDesoneracao);
    Define("DESCRICAO_SITUACAO_TRIBUTARIA", BuscaValor("KODRU_FIS.Situacao_tributaria", "descricao",
                                                       "codigo_situacao_tributaria", "", Variant(sit_trib_New)));
    // Kept for HabilitaIcmsDestacado at the end of this exit. The fallback of 0 counts there as a
    // type other than 1, unlike the -1 that AbreCodigos passes for an empty situation.
    V_CodigoTipoTributacao = static_cast<int>(TextoParaValor(
        VarToStr(BuscaValor("KODRU_FIS.Situacao_tributaria", "codigo_tipo_tributacao", "codigo_situacao_tributaria", "",
                            Variant(sit_trib_New))),
        0));
    if (Situacao() != 'F') {
        // vHabilitaCheck is true when the tax fields are open for typing, and the book-observation
        // box is then not available.
        dbCheckImprimeObsLivros->SetEnabled(!vHabilitaCheck);
        if (mudou) {
            if (anterior.empty()) {
                // Calls the handler directly: the box keeps its mark and only the observation
                // fields are brought in line with it.
                if (dbCheckImprimeObsLivros->OnClick) dbCheckImprimeObsLivros->OnClick(dbCheckImprimeObsLivros);
            } else if (!V_TributacaoMonofasica) {
                auto tipo = [](const std::string& cst) {
                    return VarToStr(BuscaValor("KODRU_FIS.Situacao_tributaria", "codigo_tipo_tributacao",
                                               "codigo_situacao_tributaria", "", Variant(cst)));
                };
                // Only a move into or out of taxation type 1 matters. From type 3 to 1 the box is
                // marked, unless vHabilitaCheck is set; from 1 to 3 the handler just runs again;
                // from 2 to 3 nothing happens.
                const std::string de = tipo(anterior), para = tipo(sit_trib_New);
                if (de != "1" && para == "1") dbCheckImprimeObsLivros->SetChecked(!vHabilitaCheck);
                else if (de == "1" && para != "1" && dbCheckImprimeObsLivros->OnClick)
                    dbCheckImprimeObsLivros->OnClick(dbCheckImprimeObsLivros);
            }
        }
    } else {
        dbCheckImprimeObsLivros->SetEnabled(false);
    }
    if (mudou) {
        Define("VALOR_ICMS_DESTACADO_NFE", 0);
        // A new situation must not keep amounts of the other kind. A single-phase code loads its
        // own data and drops four releases; another code zeroes the single-phase quantities, rates
        // and values.
        if (V_TributacaoMonofasica) {
            CarregaDadosMonofasico();
            for (const char* c : {"LIBERA_QBCMONORETEN", "LIBERA_VICMSMONORETEN", "LIBERA_QBCMONORET", "LIBERA_VICMSMONORET"})
                Define(c, 0);
        } else {
            for (const char* c : {"QBCMONORETEN", "ADREMICMSRETEN", "VICMSMONORETEN", "QBCMONORET", "ADREMICMSRET", "VICMSMONORET",
                                  "VICMSMONOOP", "VICMSMONODIF"})
                Define(c, 0);
            Define("MOTREDADREM", 9);
            AjustaRotulosMonofasico(false);
        }
    }
    TFlagsSituacao f;
    // A released ICMS value was entered by hand, so the engine is told not to replace it.
    f.atualiza_valor_imposto = !chkLiberadoICMS->Checked();
    verifica_situacao(f);
    Valor_Unitario(DBEdit20);
    CalculaDifalItem();
    HabilitaIcmsDestacado(V_CodigoTipoTributacao);
    // For a supplier with this ruling the ICMS is taken out of the PIS/COFINS base, so a changed
    // ICMS situation changes that base as well. This second run comes after the first so that it
    // sees the new ICMS figures. The base is always redone, the two values only where they are not
    // released.
    if (mudou && LiminarExcluiICMSBasePis(NC("CODIGO_FORNECEDOR")) == 1) {
        TFlagsSituacao p;
        p.atualiza_base_pis_cofins = true;
        p.atualiza_valor_pis = !chkLiberadoPIS->Checked();
        p.atualiza_valor_cofins = !chkLiberadoCOFINS->Checked();
        verifica_situacao(p);
    }
    if (mudou) CalculaDesoneracaoICMS();
}

// ---------------------------------------------------------------- IPI and PIS/COFINS situations

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit38Exit(TObject*) {
    if (!MainTable || !MainTable->Active()) return;
    sitTribIPINew = T("SITUACAO_TRIBUTARIA_IPI");
    if (sitTribIPINew.empty()) {
        Define("DESCRICAO_SITUACAO_IPI", Variant::Null());
        return;
    }
    const bool mudou = sitTribIPINew != sitTribIPIOld;
    if (mudou) ResetaLiberacao(chkLiberadoIPI);
    // Paraguai() is tested last, so the validator is also called there with the fields and the
    // release box; only its refusal is ignored.
    if (!ValidaSituacaoTributariaIPI(sitTribIPINew, false, DBEdit5, DBEdit48, chkLiberadoIPI) && !Paraguai()) {
        PageControl4->SetActivePage(TabSheet12);
        Foco(DBEdit38);
        return;
    }
    Define("DESCRICAO_SITUACAO_IPI",
           BuscaValor("KODRU_FIS.SITUACAO_TRIBUTARIA_IPI", "DESCRICAO", "CODIGO_SITUACAO_IPI", "", Variant(sitTribIPINew)));
    TFlagsSituacao f;
    // The base is redone only for a changed code, so passing through the field again does not ask
    // for a new base. The value is redone each time unless it is released.
    f.atualiza_base_ipi = mudou;
    f.atualiza_valor_ipi = !chkLiberadoIPI->Checked();
    verifica_situacao(f);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit51Exit(TObject*) {
    if (!MainTable || !MainTable->Active()) return;
    // The PIS code stands for both taxes in this exit: the validator, the description and the
    // rates of PIS and COFINS all follow it.
    if (T("SITUACAO_TRIBUTARIA_PIS").empty()) {
        Define("DESCRICAO_SITUACAO_PIS_COFINS", Variant::Null());
        return;
    }
    sit_trib_pis_cofins_new = T("SITUACAO_TRIBUTARIA_PIS");
    const bool mudou = sit_trib_pis_cofins_new != sit_trib_pis_cofins_old;
    // One code governs two taxes, so both releases go when it changes.
    if (mudou) {
        ResetaLiberacao(chkLiberadoPIS);
        ResetaLiberacao(chkLiberadoCOFINS);
    }
    if (!ValidaSituacaoTributariaPisCofins(sit_trib_pis_cofins_new, false, DBEdit53, DBEdit56, DBEdit54, DBEdit57, chkLiberadoPIS,
                                           chkLiberadoCOFINS) &&
        !Paraguai()) {
        PageControl4->SetActivePage(TabSheet13);
        Foco(DBEdit51);
        return;
    }
    Define("DESCRICAO_SITUACAO_PIS_COFINS", BuscaValor("KODRU_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS", "Descricao",
                                                       "CODIGO_SITUACAO_PIS_COFINS", " OPERACAO = 'E' ",
                                                       Variant(sit_trib_pis_cofins_new)));
    TQuery* cab = Contexto.Q_Nota_Entrada;
    // The flags and rates come from the company in the header, so the header must be open. An item
    // in situation F keeps what it has.
    if (cab && cab->Active() && Situacao() != 'F') {
        // The company's incidence picks the rate columns: 1, or no value at all, takes the
        // non-cumulative rates, and another value takes the cumulative ones.
        QueryPtr q = Consulta(
            "SELECT /*PRG #1757*/ S.CODIGO_TIPO_TRIBUTACAO, S.INCIDE_CUSTO_MEDIO,"
            " CASE WHEN NVL(E.INCIDENCIA_TRIB_PIS_COFINS, 1) = 1 THEN S.ALIQ_PIS_NAO_CUMULATIVO ELSE S.ALIQ_PIS_CUMULATIVO END"
            " ALIQ_PIS_DEFAULT,"
            " CASE WHEN NVL(E.INCIDENCIA_TRIB_PIS_COFINS, 1) = 1 THEN S.ALIQ_COFINS_NAO_CUMULATIVO ELSE S.ALIQ_COFINS_CUMULATIVO END"
            " ALIQ_COFINS_DEFAULT,"
            " NVL(S.POSSUI_EXCECAO_BASE_PIS_COFINS, 0) POSSUI_EXCECAO_BASE_PIS_COFINS, NVL(S.DEDUZ_ICMS_BASE_PIS, 0) DEDUZ_ICMS_BASE_PIS,"
            " NVL(S.DEDUZ_ICMS_BASE_COFINS, 0) DEDUZ_ICMS_BASE_COFINS, NVL(S.DEDUZ_FECP_BASE_PIS, 0) DEDUZ_FECP_BASE_PIS,"
            " NVL(S.DEDUZ_FECP_BASE_COFINS, 0) DEDUZ_FECP_BASE_COFINS"
            " FROM KODRU_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS S, KODRU_FIS.EMPRESA E"
            " WHERE S.CODIGO_SITUACAO_PIS_COFINS = :cst AND E.CODIGO_EMPRESA = :empresa");
        q->ParamByName("cst")->SetAsString(sit_trib_pis_cofins_new);
        q->ParamByName("empresa")->SetAsFloat(NC("CODIGO_EMPRESA"));
        q->Open();
        if (!q->IsEmpty()) {
            // The credit boxes are marked only when the situation has taxation type 1 and also
            // enters the average cost; either one missing unmarks them.
            const bool credita = Num(q->Fields[0]->Value()) == 1 && Num(q->Fields[1]->Value()) == 1;
            for (TDBCheckBox* c : {cbPis, cbCofins}) {
                // A person cannot change these boxes. They are enabled just long enough to be set
                // and then locked again, and one that already agrees is not touched.
                c->SetEnabled(true);
                if (c->Checked() != credita) c->SetChecked(credita);
                c->SetEnabled(false);
            }
            for (const char* c : {"POSSUI_EXCECAO_BASE_PIS_COFINS", "DEDUZ_ICMS_BASE_PIS", "DEDUZ_ICMS_BASE_COFINS",
                                  "DEDUZ_FECP_BASE_PIS", "DEDUZ_FECP_BASE_COFINS"})
                Define(c, q->FieldByName(c)->Value());
            // The default rates are loaded only for a new code, so rates edited by hand survive
            // another pass through the field. The exception and deduction flags above are
            // refreshed every time.
            if (mudou) {
                Define("ALIQUOTA_PERCENTUAL_PIS", q->FieldByName("ALIQ_PIS_DEFAULT")->Value());
                Define("ALIQUOTA_PERCENTUAL_COFINS", q->FieldByName("ALIQ_COFINS_DEFAULT")->Value());
            }
        }
    }
    TFlagsSituacao f;
    f.atualiza_base_pis_cofins = mudou;
    f.atualiza_valor_pis = !chkLiberadoPIS->Checked();
    f.atualiza_valor_cofins = !chkLiberadoCOFINS->Checked();
    verifica_situacao(f);
}

// ---------------------------------------------------------------- credit base and type, observation CST

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit49Exit(TObject*) {
    if (!MainTable || !MainTable->Active()) return;
    if (T("CODIGO_BASE_CREDITO").empty()) {
        Define("DESCRICAO_BASE_CREDITO", Variant::Null());
        return;
    }
    // An empty code is accepted and only clears the description. A code that is not accepted for
    // the CFOP raises through Abort, which also ends the look-up that called this exit.
    if (!ValidaBaseCreditoCFOP(DBText14, N("CODIGO_NATUREZA_OPERACAO"), N("CODIGO_BASE_CREDITO"))) {
        Foco(DBEdit49);
        Abort();
    }
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit50Exit(TObject*) {
    if (!MainTable || !MainTable->Active()) return;
    if (T("CODIGO_TIPO_CREDITO").empty()) {
        Define("DESCRICAO_TIPO_CREDITO", Variant::Null());
        return;
    }
    // Follows the same rule as the credit base: empty passes, a refused code returns the focus and
    // aborts.
    if (!ValidaTipoCreditoCFOP(DBText15, N("CODIGO_NATUREZA_OPERACAO"), N("CODIGO_TIPO_CREDITO"))) {
        Foco(DBEdit50);
        Abort();
    }
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEditCSTOBSExit(TObject*) {
    if (!MainTable || !MainTable->Active()) return;
    if (T("IMPRIME_OBS_CST_ICMS_NOTA").empty()) {
        Define("DESC_CST_OBS_ICMS", Variant::Null());
        Abort();
    }
    Define("DESC_CST_OBS_ICMS", BuscaValor("KODRU_FIS.Situacao_tributaria", "descricao", "codigo_situacao_tributaria", "",
                                           Variant(T("IMPRIME_OBS_CST_ICMS_NOTA"))));
}

// ---------------------------------------------------------------- field states

void TF_Nota_Entrada_Detalhe_Item_Novo::HabilitaCamposDesoneracao(TDBEdit* Aliquota, TDBEdit* Valor, double RegimeEspecial,
                                                                   TDBCheckBox* Caixa) {
    // For single-phase taxation the relief fields stay in the state they are in.
    if (V_TributacaoMonofasica) return;
    const bool comMotivo = !T("MOTIVO_DESONERACAO_ICMS").empty();
    bool taxa;
    // With the request flag at 1, a relief reason on the item is enough to open the rate, and the
    // company is looked up only when there is none. If neither applies, the special regime
    // decides. So flag 1, no reason, company 0 and regime 1 still opens the rate.
    if (Contexto.solicita_boletim_ocorrencia == 1 &&
        (comMotivo || Num(BuscaValor("KODRU_FIS.EMPRESA", "NVL(exige_beneficio_fiscal_icms,0)", "codigo_empresa", "",
                                     Cabecalho("CODIGO_EMPRESA"))) == 1))
        taxa = true;
    else
        taxa = RegimeEspecial == 1;
    Aliquota->SetEnabled(taxa);
    // The value follows the release box and not the rate: it can be typed only while the box is
    // marked.
    Valor->SetEnabled(Caixa->Checked());
    Aliquota->SetColor(taxa ? clWindow : clMenu);
    Valor->SetColor(Caixa->Checked() ? clWindow : clMenu);
    Caixa->SetEnabled(taxa);
    // The amounts are wiped only when nothing calls for relief: no request flag, no reason and no
    // special regime. The column names come from the controls' own bindings, so a control without
    // a field is skipped.
    if (Contexto.solicita_boletim_ocorrencia == 0 && !comMotivo && RegimeEspecial == 0) {
        if (TField* f = Valor->Field()) Define(f->FieldName, 0);
        if (TField* f = Aliquota->Field()) Define(f->FieldName, 0);
        if (TField* f = Caixa->Field()) Define(f->FieldName, 0);
    }
}

void TF_Nota_Entrada_Detalhe_Item_Novo::PosicionaPaineisItem() {
    const bool remessa = Contexto.vRealizaApontamentoRetornoNotaRemessa == 1;
    pnlNotaSaida->SetVisible(remessa);
    // Puts a panel against the right edge of the one before it. The calls must go from left to
    // right, because each reads the final position of its neighbour.
    auto depois = [](TControl* c, const TControl* anterior) { c->SetLeft(anterior->Left() + anterior->Width()); };
    // With the product panel at 0 and 200 wide and an outgoing-note panel of 100, the manufacturer
    // panel starts at 300; without the note panel it starts at 200.
    if (remessa) {
        depois(pnlNotaSaida, pnlCodigoProduto);
        depois(pnlFabricante, pnlNotaSaida);
    } else {
        depois(pnlFabricante, pnlCodigoProduto);
    }
    depois(pnlAplicacaoDireta, pnlFabricante);
}

// Only the validity date of a returned batch may be corrected.
void TF_Nota_Entrada_Detalhe_Item_Novo::BloqueiaColunasLote(bool Bloqueia) {
    // False does nothing; it does not unlock columns that an earlier call locked.
    if (!Bloqueia) return;
    TDBGridColumns* c = Lote->DBGrid2->Columns();
    // Index 5 is the sixth column of the batch grid. The lock goes by position, so moving a column
    // there means changing this number.
    for (int i = 0; i < c->Count(); ++i) c->Items(i)->SetReadOnly(i != 5);
}

// Turning the fields on only changes their state. Turning them off also clears what they hold, so
// call it with false only when the observation should be dropped.
void TF_Nota_Entrada_Detalhe_Item_Novo::HabilitaObservacaoICMS(bool Habilita) {
    for (TDBEdit* e : {DBEditObsAliq, DBEditCSTOBS, DBEditObsAliqRed, DBEditObsBase, DBEditObsValor}) {
        e->SetEnabled(Habilita);
        e->SetColor(Habilita ? clWindow : clMenu);
    }
    b_cst_obsicms->SetEnabled(Habilita);
    if (Habilita) return;
    Define("DESC_CST_OBS_ICMS", Variant::Null());
    // The stored amounts are cleared only while the row is in edit or insert; on a row that is
    // just being shown they stay.
    if (!Editando()) return;
    for (const char* c : {"IMPRIME_OBS_ALIQUOTA_ICMS", "IMPRIME_OBS_VALOR_ICMS", "IMPRIME_OBS_BASE_CALCULO_ICMS",
                          "IMPRIME_OBS_ALIQUOTA_REDUCAO", "IMPRIME_OBS_LIVROS"})
        Define(c, 0);
    Define("IMPRIME_OBS_CST_ICMS_NOTA", Variant::Null());
}

void TF_Nota_Entrada_Detalhe_Item_Novo::HabilitaIcmsDestacado(int TipoTributacao) {
    TDBEdit* e = Edt_ValorIcmsDestacadoNfe;
    // Type 1 and a negative type close the field, 0 or 2 open it, and a closed item keeps it shut
    // whatever the type. Single-phase taxation skips this and keeps the state it already has.
    if (!V_TributacaoMonofasica) {
        bool h;
        if (SituacaoFechada(Situacao()) || TipoTributacao < 0) h = false;
        else h = TipoTributacao != 1;
        e->SetEnabled(h);
        e->SetReadOnly(!h);
    }
    // Read back from the control so that the colours also match in the single-phase case, where
    // the state was not set here.
    const bool h = e->Enabled();
    e->SetColor(h ? clWindow : clMenu);
    e->Font()->SetColor(h ? clBlack : clWindowText);
}

// ---------------------------------------------------------------- show

void TF_Nota_Entrada_Detalhe_Item_Novo::AbreCodigos() {
    if (!MainTable || !MainTable->Active()) return;
    const bool novo = MainTable->State() == dsInsert;
    // An empty situation is passed as -1, which closes the shown-ICMS field; a plain 0 would open
    // it.
    HabilitaIcmsDestacado(T("CODIGO_SITUACAO_TRIBUTARIA").empty() ? -1 : static_cast<int>(N("CODIGO_TIPO_TRIBUTACAO")));
    const bool boletim = NumCategoria("SOLICITAR_BOLETIM_OCORRENCIA") == 1;
    dbCheckModalidadeICMS->SetVisible(boletim);
    dbCheckModalidadeICMSST->SetVisible(boletim);
    // Both start from the row's CFOP, so an exit without a change is not taken for one.
    Cfop_Old = CFOP_new = N("CODIGO_NATUREZA_OPERACAO");
    vHabilitaCheck = false;
    // A new item has no situation yet, so the observation fields and their box start off.
    // DBEdit20Exit enables the box once a code has been accepted.
    if (novo) {
        HabilitaObservacaoICMS(false);
        dbCheckImprimeObsLivros->SetEnabled(false);
    } else {
        HabilitaObservacaoICMS(dbCheckImprimeObsLivros->Checked());
        const bool servico = VarToStr(BuscaValor("KODRU_MAT.MATERIAL", "TIPO_MATERIAL", "CODIGO_MATERIAL", "",
                                                 Variant(N("CODIGO_MATERIAL")))) == "S";
        // Only a material of type S can have this memo edited.
        DBMemo1->SetEnabled(servico);
        DBMemo1->SetColor(servico ? clWhite : clMenu);
    }
    // Relief fields, the rate-difference value and the price-list boxes.
    HabilitaCamposDesoneracao(Edt_AliquotaDesoneracao, Edt_ValorDesoneracao, NumCategoria("POSSUI_REGIME_ESPECIAL"),
                              chkLiberadaValorDesoneracao);
    // These controls are for display only on this form, so they are locked whatever the item
    // holds.
    Edt_ValorDiferencialAliquota->SetEnabled(false);
    Edt_ValorDiferencialAliquota->SetColor(clInactiveBorder);
    dbCheckModalidadeICMS->SetEnabled(false);
    dbCheckModalidadeICMSST->SetEnabled(false);
    // Transport route 1 alone shows the renewal charge, so the label and its field are switched
    // together.
    const bool maritima = N("TPVIA_TRANSPORTE_INTERMEDIARIO") == 1;
    lbValorAdicionalRenovacao->SetVisible(maritima);
    DBEValorAdicionalRenovacao->SetVisible(maritima);
    const double tipo = N("IMPORT_TIPO_INTERMEDIADOR");
    for (TControl* c : std::initializer_list<TControl*>{lbIntermediador, DBIntermediador, b_Intermediador, DBTxtIntermediador})
        c->SetVisible(tipo == 2 || tipo == 3);
}

// ---------------------------------------------------------------- IVA (Paraguay)

void TF_Nota_Entrada_Detalhe_Item_Novo::LigaIva() {
    // The rubro is the same column as the ICMS situation, so it shares sit_trib_Old with DBEdit20;
    // DBEditRubroExit compares with what this enter stored.
    DBEditRubro->OnEnter = [this](TObject*) { sit_trib_Old = T("CODIGO_SITUACAO_TRIBUTARIA"); };
    DBEditAliquotaIVA->OnEnter = [this](TObject*) { aliq_Old = N("ICMS"); };
    DBEditBaseIVA->OnEnter = [this](TObject*) { base_Old = N("BASE_CALCULO_ICMS"); };
    DBEditImpostoIVA->OnEnter = [this](TObject*) { valor_icms_old = N("VALOR_ICMS_NFE"); };
    DBEditRubro->OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
        if (Key == 114 && B_Rubro->Enabled()) B_Rubro->Click();
    };
    // Takes the same steps as PesquisaCodigo but ends in the rubro's own exit. Focus comes first
    // so that OnEnter stores the old code before the new one is written, and an empty result
    // changes nothing.
    B_Rubro->OnClick = [this](TObject*) {
        Foco(DBEditRubro);
        Variant v = F_PesquisaGlobal2->Open("SELECT /*PRG #1757*/ Descricao \"Descrição\", Codigo_situacao_tributaria \"Código\""
                                            " FROM KODRU_FIS.Situacao_Tributaria ORDER BY Descricao",
                                            2, 1, 1, pgWordSearch);
        if (v.IsNullOrEmpty() || !MainTable) return;
        if (!Editando()) MainTable->Edit();
        MainTable->FieldByName("CODIGO_SITUACAO_TRIBUTARIA")->SetValue(v);
        DBEditRubroExit(B_Rubro);
    };
    DBEditRubro->OnExit = [this](TObject* s) { DBEditRubroExit(s); };
    DBEditAliquotaIVA->OnExit = [this](TObject* s) {
        // Runs before the rate is read, so a rate altered by this recalculation also counts as a
        // change in the comparison.
        Valor_Unitario(s);
        aliq_New = N("ICMS");
        AplicaAcaoIva(AcaoAliquotaIva(aliq_New != aliq_Old));
    };
    DBEditBaseIVA->OnExit = [this](TObject*) {
        base_New = N("BASE_CALCULO_ICMS");
        // The action functions get only whether the field changed; which parts are redone and
        // whether the item is marked as altered by hand is decided there and applied by
        // AplicaAcaoIva.
        AplicaAcaoIva(AcaoBaseIva(base_New != base_Old));
    };
    DBEditImpostoIVA->OnExit = [this](TObject*) {
        valor_icms_new = N("VALOR_ICMS_NFE");
        AplicaAcaoIva(AcaoValorIva(valor_icms_new != valor_icms_old));
    };
}

// The base and value flags matter only when a recalculation is asked for. The manual mark is
// written after the engine has run and can also be set without it.
void TF_Nota_Entrada_Detalhe_Item_Novo::AplicaAcaoIva(const TAcaoIva& A) {
    if (A.recalcula) {
        TFlagsSituacao f;
        f.atualiza_base = A.atualizaBase;
        f.atualiza_valor_imposto = A.atualizaValor;
        verifica_situacao(f);
    }
    if (A.marcaManual) Define("TRIBUTACAO_ALTERADA_MANUAL", 1);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEditRubroExit(TObject* s) {
    if (!MainTable || !MainTable->Active()) return;
    // An empty rubro ends in Abort, unlike the empty situation in DBEdit20Exit, which just
    // returns; the code that called this exit therefore stops too.
    if (T("CODIGO_SITUACAO_TRIBUTARIA").empty()) {
        Define("DESCRICAO_SITUACAO_TRIBUTARIA", Variant::Null());
        Abort();
    }
    const std::string anterior = sit_trib_Old;
    sit_trib_New = T("CODIGO_SITUACAO_TRIBUTARIA");
    Define("DESCRICAO_SITUACAO_TRIBUTARIA", BuscaValor("KODRU_FIS.Situacao_tributaria", "descricao",
                                                       "codigo_situacao_tributaria", "", Variant(sit_trib_New)));
    const bool mudou = sit_trib_New != anterior;
    if (Situacao() != 'F') {
        // The observation box is available only while the IVA rate field is disabled.
        dbCheckImprimeObsLivros->SetEnabled(!DBEditAliquotaIVA->Enabled());
        if (mudou) {
            auto tipo = [](const std::string& cst) {
                return VarToStr(BuscaValor("KODRU_FIS.Situacao_tributaria", "codigo_tipo_tributacao", "codigo_situacao_tributaria",
                                           "", Variant(cst)));
            };
            // With no previous code there is no type to look up, so an empty text is passed
            // together with a flag saying so. Clique runs the handler without changing the mark,
            // Marca and Desmarca set it, and Nada leaves the box alone.
            switch (ObservacaoRubro(anterior.empty() ? "" : tipo(anterior), tipo(sit_trib_New), anterior.empty(),
                                    DBEditAliquotaIVA->Enabled())) {
                case TAcaoObservacao::Clique:
                    if (dbCheckImprimeObsLivros->OnClick) dbCheckImprimeObsLivros->OnClick(dbCheckImprimeObsLivros);
                    break;
                case TAcaoObservacao::Marca: dbCheckImprimeObsLivros->SetChecked(true); break;
                case TAcaoObservacao::Desmarca: dbCheckImprimeObsLivros->SetChecked(false); break;
                case TAcaoObservacao::Nada: break;
            }
        }
    } else {
        dbCheckImprimeObsLivros->SetEnabled(false);
    }
    // Here the engine runs before the unit value is worked out, the reverse of the rate field's
    // exit. Whether DBEditInciso can take the focus is part of the decision.
    AplicaAcaoIva(AcaoRubro(mudou, DBEditInciso->CanFocus()));
    Valor_Unitario(s);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::CarregaIvaMaterial() {
    // The five IVA parameters count only as a full set: a material with four of them filled in
    // returns no row and is treated as having none.
    QueryPtr q = Consulta(
        "SELECT /*PRG #1757*/ iva_codigo_cfop, iva_rubro, iva_inciso, iva_caixa, iva_aliquota FROM kodru_mat.material"
        " WHERE codigo_material = :material AND iva_codigo_cfop IS NOT NULL AND iva_rubro IS NOT NULL"
        "   AND iva_inciso IS NOT NULL AND iva_caixa IS NOT NULL AND iva_aliquota IS NOT NULL");
    q->ParamByName("material")->SetAsFloat(N("CODIGO_MATERIAL"));
    q->Open();
    if (q->IsEmpty()) {
        MessageDlg("ATENÇÃO! \rO Produto informado " + T("CODIGO_MATERIAL") + " - " + T("NOME_MATERIAL") + "\r" +
                       " não possui Parametros IVA cadastrado para o mesmo! Por favor, verifique!",
                   mtError, {mbOK});
        // Returns before any field is written, so the item keeps its current codes and its fields
        // stay as they were.
        Foco(DBEdit1);
        return;
    }
    // All five values are written before the exits run, because the recalculations they start read
    // the rate along with the codes.
    Define("CODIGO_NATUREZA_OPERACAO", q->Fields[0]->Value());
    Define("CODIGO_SITUACAO_TRIBUTARIA", q->Fields[1]->Value());
    Define("IVA_INCISO", q->Fields[2]->Value());
    Define("IVA_CAIXA", q->Fields[3]->Value());
    Define("ICMS", q->Fields[4]->Value());
    // Writing the fields from code fires no exit, so both are called by hand to check the codes,
    // fill the descriptions and recalculate. The CFOP comes first; if it is refused, the exception
    // skips the rubro and the locking below.
    DBEdit18Exit(DBEdit18);
    DBEditRubroExit(DBEditRubro);
    // The values now come from the material's registration, so the fields and look-up buttons are
    // closed to typing. This is reached only when both exits have gone through without an
    // exception.
    for (TControl* c : std::initializer_list<TControl*>{DBEdit18, b_cfop, DBEditRubro, B_Rubro, DBEditInciso, DBEditCasilla,
                                                        DBEditBaseIVA, DBEditAliquotaIVA, DBEditImpostoIVA})
        c->SetEnabled(false);
}
