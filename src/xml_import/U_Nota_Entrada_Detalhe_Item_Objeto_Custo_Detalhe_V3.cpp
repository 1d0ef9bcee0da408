/*
 * Edits one line of an import's cost distribution in a form whose controls are built in code. The
 * controls are bound to the import's own dataset, so typing changes the current row directly.
 * Leaving a code field checks the code and fills in its descriptions; the search buttons write a
 * code and then run that same check. The trip opens the way to the vehicle, account and cost
 * object, and the account decides whether a cost object is allowed. Saving checks the value and
 * the account, copies the results to a second set of fields and closes with mrOk.
 */
#include "src/xml_import/U_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_V3.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/C_Global_Form.h"
#include "src/core/C_PesquisaGlobal.h"
#include "src/core/C_PesquisaGlobal5.h"
#include "src/core/U_ControlesDados.h"
#include "src/core/U_KODRU.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Viagem.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"
#include "src/xml_import/QuadroImportacaoXml_SalvarSql.h"

using namespace importacao_xml::sql;

TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_V3* F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_V3 = nullptr;

namespace {
using TEditor = TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_V3;

// An active financial commitment of a "D" or "I" group whose chart account has no children and
// belongs to the company or to one it is a branch of.
const char* const kContaAceitavel =
    " FROM KODRU_GER.EMPENHO E, KODRU_GER.GRUPO_EMPENHO G, KODRU_FIS.CONTA_CONTABIL C"
    " WHERE C.CONTA = E.CODIGO_EMPENHO AND G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO AND G.TIPO IN ('D', 'I')"
    " AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1 AND KODRU_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) = 0"
    " AND (C.CODIGO_EMPRESA = :EMPRESA OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KODRU_FIS.FILIAL F"
    " WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA))";

// A null, hidden or disabled control is passed over, because setting the focus on one that cannot
// take it raises an exception.
void Foca(TWinControl* c) {
    if (c && c->CanFocus()) c->SetFocus();
}
void Aviso(const std::string& Texto) { MessageDlg(Texto, mtWarning, {mbOK}); }
}  // namespace

// Only a reference to the import is kept, so the import must outlive this form.
TEditor::TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_V3(TComponent* AOwner, TQuadroImportacaoXml& Importacao)
    : TF_DetailGrid2(AOwner), F(Importacao) {
    SetName("F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_V3");
    SetCaption("Detalhes da Distribuição Financeira");
    // The form works on the line it was opened for, so the button for adding another is hidden.
    B_Novo->SetVisible(false);
    // One data source serves every bound control, so they all show and change the same row.
    TDataSource* ds = F.DS_DistribuicaoCusto;
    auto edit = [&](TWinControl* p, const char* nome, const char* campo) { return NovoEditDados(this, p, nome, ds, campo); };
    auto texto = [&](TWinControl* p, const char* nome, const char* campo) { return NovoTextoDados(this, p, nome, ds, campo); };
    auto botao = [&](TWinControl* p, const char* nome) {
        auto* b = NovoComponente<TButton>(this, p, nome);
        b->SetCaption("...");
        return b;
    };
    auto rotulo = [&](TWinControl* p, const char* nome, const char* t) {
        auto* l = NovoComponente<TLabel>(this, p, nome);
        l->SetCaption(t);
        return l;
    };
    pnlTopo = NovoComponente<TPanel>(this, this, "pnlTopo");
    rotulo(pnlTopo, "LabelDistribuido", "Distribuído R$ ");
    DBText3 = texto(pnlTopo, "DBText3", "VALOR_DISTRIBUIDO");
    rotulo(pnlTopo, "LabelADistribuir", "A Distribuir R$ ");
    DBText4 = texto(pnlTopo, "DBText4", "A_DISTRIBUIR");
    LabelValor = rotulo(pnlTopo, "LabelValor", "Valor");
    DBEdit3 = edit(pnlTopo, "DBEdit3", "VALOR_DESPESA");
    pnlViagemBem = NovoComponente<TPanel>(this, this, "pnlViagemBem");
    LabelViagem = rotulo(pnlViagemBem, "LabelViagem", "Viagem");
    dbeIdViagem = edit(pnlViagemBem, "dbeIdViagem", "ID_VIAGEM");
    btnViagem = botao(pnlViagemBem, "btnViagem");
    lblViagem = rotulo(pnlViagemBem, "lblViagem", "");
    pnlViagem = NovoComponente<TPanel>(this, this, "pnlViagem");
    LabelBem = rotulo(pnlViagem, "LabelBem", "Bem");
    DBEdit4 = edit(pnlViagem, "DBEdit4", "CODIGO_BEM");
    b_equipamento = botao(pnlViagem, "b_equipamento");
    DBText5 = texto(pnlViagem, "DBText5", "DESCRICAO_BEM");
    LabelConta = rotulo(pnlViagem, "LabelConta", "Conta Contábil");
    DBEdit2 = edit(pnlViagem, "DBEdit2", "CODIGO_EMPENHO");
    b_empenho = botao(pnlViagem, "b_empenho");
    DBText2 = texto(pnlViagem, "DBText2", "DESCRICAO_EMPENHO");
    LabelObjetoCusto = rotulo(pnlViagem, "LabelObjetoCusto", "Objeto Custo");
    DBEdit1 = edit(pnlViagem, "DBEdit1", "CODIGO_OBJETO_CUSTO");
    b_objeto_custo = botao(pnlViagem, "b_objeto_custo");
    DBText1 = texto(pnlViagem, "DBText1", "DESCRICAO_OBJETO_CUSTO");
    LabelQuantidade = rotulo(pnlViagem, "LabelQuantidade", "Quantidade");
    dbeQuantidade = edit(pnlViagem, "dbeQuantidade", "QUANTIDADE_OS_MANUTENCAO");
    GroupBox1 = NovoComponente<TGroupBox>(this, this, "GroupBox1");
    GroupBox1->SetCaption(" Despesa de Viagem ");
    // Ticked is stored as 1 and unticked as 0, matching the 1 that DBEdit2Exit writes when it
    // ticks the commission box itself.
    auto caixa = [&](const char* nome, const char* campo, const char* t) {
        auto* c = NovoComponente<TDBCheckBox>(this, GroupBox1, nome);
        c->SetCaption(t);
        c->SetDataSource(ds);
        c->SetDataField(campo);
        c->SetValueChecked("1");
        c->SetValueUnchecked("0");
        return c;
    };
    DBCheckBox1 = caixa("DBCheckBox1", "VIAGEM_DESCONTAR_ADIANTAMENTO", "Descontar Adiantamento");
    DBCheckBox2 = caixa("DBCheckBox2", "VIAGEM_DESCONTAR_COMISSAO", "Deduzir da Comissão do Motorista");
    // The company is bound in BeforeOpen, so each opening asks for the company valid at that
    // moment. NVL turns unset options into 0.
    Q_Parametros = NovoComponente<TQuery>(this, nullptr, "Q_Parametros");
    Q_Parametros->DatabaseName = "Data_Base";
    Q_Parametros->SQL.SetText(
        "SELECT NVL(UTILIZA_PLANEJAMENTO_VIAGEM, 0) UTILIZA_PLANEJAMENTO_VIAGEM, NVL(ATIVAR_DEDUCAO_COMISSAO, 0) ATIVAR_DEDUCAO_COMISSAO,"
        " NVL(CTE_UTILIZA_WORKFLOW_FE_VIAGEM, 0) CTE_UTILIZA_WORKFLOW_FE_VIAGEM FROM KODRU_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :codigo_empresa");
    Q_Parametros->BeforeOpen = [this](TDataSet*) { Q_Parametros->ParamByName("codigo_empresa")->SetAsFloat(Empresa()); };

    dbeIdViagem->OnExit = [this](TObject* s) { dbeIdViagemExit(s); };
    DBEdit4->OnExit = [this](TObject* s) { DBEdit4Exit(s); };
    DBEdit2->OnExit = [this](TObject* s) { DBEdit2Exit(s); };
    DBEdit1->OnExit = [this](TObject* s) { DBEdit1Exit(s); };
    btnViagem->OnClick = [this](TObject* s) { btnViagemClick(s); };
    b_equipamento->OnClick = [this](TObject* s) { b_equipamentoClick(s); };
    b_empenho->OnClick = [this](TObject* s) { b_empenhoClick(s); };
    b_objeto_custo->OnClick = [this](TObject* s) { b_objeto_custoClick(s); };
    // Key 114 is F3, which acts as a click on the field's search button. Only the cost object
    // passes true: its button is disabled for accounts without a cost centre, and Click would run
    // the search regardless.
    auto f3 = [](TDBEdit* e, TButton* b, bool soHabilitado) {
        e->OnKeyDown = [b, soHabilitado](TObject*, Word& Key, TShiftState) {
            if (Key == 114 && (!soHabilitado || b->Enabled())) b->Click();
        };
    };
    f3(dbeIdViagem, btnViagem, false);
    f3(DBEdit4, b_equipamento, false);
    f3(DBEdit2, b_empenho, false);
    f3(DBEdit1, b_objeto_custo, true);
    // Called last, once all controls and handlers exist.
    FormCreate(this);
}

// The company of the invoice the list shows, else the import's.
double TEditor::Empresa() const {
    // The list must be open and hold a row before its company is read. A null or zero company
    // there falls through to the import's.
    if (F_Nota_Entrada_Novo && F_Nota_Entrada_Novo->Q_Nota_Entrada && F_Nota_Entrada_Novo->Q_Nota_Entrada->Active() &&
        !F_Nota_Entrada_Novo->Q_Nota_Entrada->IsEmpty()) {
        double e = Num(F_Nota_Entrada_Novo->Q_Nota_Entrada, "CODIGO_EMPRESA");
        if (e > 0) return e;
    }
    return F.CodigoEmpresa;
}

TDataSet* TEditor::Linha() const { return F.RxMDistribuicaoCusto; }
// An inserted row counts as being edited too. B_SairClick relies on this to know whether there is
// something to cancel.
bool TEditor::LinhaEditando() const { return Linha()->State() == dsEdit || Linha()->State() == dsInsert; }

// Switches the vehicle, account, cost object, quantity and both boxes together. The trip field is
// left out, so that a rejected trip can still be corrected.
void TEditor::HabilitaDestino(bool Sim) {
    for (TControl* c : std::initializer_list<TControl*>{LabelBem, DBEdit4, b_equipamento, LabelConta, DBEdit2, b_empenho, LabelObjetoCusto,
                                                         DBEdit1, b_objeto_custo, LabelQuantidade, dbeQuantidade, DBCheckBox1, DBCheckBox2})
        c->SetEnabled(Sim);
}

void TEditor::FormShow(TObject* Sender) {
    // Reopened at each showing, because the company, and with it the options, may have changed
    // since the last one.
    Q_Parametros->Close();
    Q_Parametros->Open();
    FirstTabField = DBEdit3;
    TF_DetailGrid2::FormShow(Sender);
    Foca(DBEdit3);
}

void TEditor::B_NovoClick(TObject*) {
    // Append on a row still being edited would first post it, so a pending line is left as it is.
    if (!LinhaEditando()) Linha()->Append();
}

void TEditor::B_SairClick(TObject*) {
    // Cancelling undoes the unsaved changes, and a row that was only being inserted disappears.
    // Without it the row would stay in edit state after the form closes.
    if (LinhaEditando()) Linha()->Cancel();
    Close();
}

// Each failed check warns, moves the focus to the field at fault and aborts, which keeps the form
// open and the result unset.
void TEditor::B_GravaClick(TObject*) {
    TDataSet* l = Linha();
    // Both the stored number and the visible text are tested, so a cleared box is refused even if
    // the row still holds a value. A value of 0 is refused as well.
    if (Num(l, "VALOR_DESPESA") == 0 || Trim(DBEdit3->Text()).empty()) {
        Aviso("É necessário informar o Valor!");
        Foca(DBEdit3);
        Abort();
    }
    if (Num(l, "CODIGO_EMPENHO") == 0 || Trim(DBEdit2->Text()).empty()) {
        Aviso("É necessário informar a Conta Contábil!");
        Foca(DBEdit2);
        Abort();
    }
    if (!LinhaEditando()) l->Edit();
    // The row keeps a second set of fields, CodigoObjetoCusto, ObjetoCusto and Valor, filled only
    // here on saving. An empty cost object is copied as null, not as empty text.
    l->FieldByName("CodigoObjetoCusto")->SetValue(l->FieldByName("CODIGO_OBJETO_CUSTO")->Value().IsNullOrEmpty()
                                                       ? Variant::Null()
                                                       : Variant(l->FieldByName("CODIGO_OBJETO_CUSTO")->AsString()));
    l->FieldByName("ObjetoCusto")->SetValue(l->FieldByName("DESCRICAO_OBJETO_CUSTO")->Value());
    l->FieldByName("Valor")->SetValue(l->FieldByName("VALOR_DESPESA")->Value());
    // The opener posts the line.
    SetModalResult(mrOk);
    Close();
}

// ---------------------------------------------------------------- trip

void TEditor::btnViagemClick(TObject*) {
    // The shared search form keeps its query between uses, so it is closed before its text is
    // replaced.
    F_PesquisaGlobal->Query->Close();
    F_PesquisaGlobal->Query->SQL.SetText(SQL_ViagensAbertas);
    F_PesquisaGlobal->ResultField = 1;
    F_PesquisaGlobal->WordSearch = false;
    Variant v = F_PesquisaGlobal->Open();
    // A cancelled search leaves the trip already on the line unchanged.
    if (v.IsNullOrEmpty()) return;
    if (!LinhaEditando()) Linha()->Edit();
    Linha()->FieldByName("ID_VIAGEM")->SetValue(v);
    // Setting the field from code does not fire the control's exit event, so the check is run by
    // hand.
    dbeIdViagemExit(dbeIdViagem);
}

void TEditor::dbeIdViagemExit(TObject*) {
    // When the field cannot take the focus, for instance while the form is hidden, no check or
    // message runs.
    if (!dbeIdViagem->CanFocus()) return;
    // Cleared first, so the dates of an earlier trip never stand beside an empty or rejected one.
    lblViagem->SetCaption("");
    TField* v = Linha()->FieldByName("ID_VIAGEM");
    if (v->Value().IsNullOrEmpty()) return;
    TConsulta q("SELECT SITUACAO, TO_CHAR(DATA_EMISSAO, 'DD/MM/YYYY'), TO_CHAR(DATA_ENTREGA, 'DD/MM/YYYY') FROM KODRU_FIS.CTE_VIAGEM"
                " WHERE ID_CTE_VIAGEM = :V",
                {{"V", v->Value()}});
    const std::string situacao = q->IsEmpty() ? std::string() : Trim(q->Fields[0]->AsString());
    // An unknown trip and one in situation "C" are treated alike: the number stays for correction,
    // and the destination fields are disabled.
    if (q->IsEmpty() || situacao == "C") {
        Aviso("Viagem inválida ou não cadastrada.");
        HabilitaDestino(false);
        Foca(dbeIdViagem);
        Abort();
    }
    // Only situation "P" may receive the expense. Unlike the case above, the number is removed
    // from the line, which may first need to be put into edit state.
    if (situacao != "P") {
        Aviso("Atenção! Viagem " + v->AsString() + " está fechada,  por favor verifique!");
        if (!LinhaEditando()) Linha()->Edit();
        v->SetValue(Variant::Null());
        Foca(dbeIdViagem);
        Abort();
    }
    lblViagem->SetCaption("Emissão: " + q->Fields[1]->AsString() + " - Entrega: " + q->Fields[2]->AsString());
    // Enabled before the focus moves, since Foca passes over a disabled vehicle field.
    HabilitaDestino(true);
    Foca(DBEdit4);
}

// ---------------------------------------------------------------- vehicle

void TEditor::b_equipamentoClick(TObject*) {
    // The trip's number enters the statement only as a number this program formats.
    const std::string viagem = FloatToStr(Num(Linha(), "ID_VIAGEM"));
    // Offers only the vehicles in the trip's four vehicle columns; UNION drops one that appears
    // twice. On a line without a trip the number is 0, which keeps the statement valid.
    Variant v = F_PesquisaGlobal5->Open(
        "SELECT EQ.CODIGO_EQUIPAMENTO \"Código\", B.DESCRICAO \"Descricao\", EQ.NUMERO_PLACA \"Placa\" FROM KODRU_FRO.EQUIPAMENTO EQ"
        " JOIN KODRU_FIS.BEM B ON B.ID_BEM = EQ.ID_BEM WHERE EQ.CODIGO_EQUIPAMENTO IN (SELECT CODIGO_VEICULO FROM KODRU_FIS.CTE_VIAGEM"
        " WHERE ID_CTE_VIAGEM = " + viagem + " UNION SELECT CODIGO_VEICULO2 FROM KODRU_FIS.CTE_VIAGEM WHERE ID_CTE_VIAGEM = " + viagem +
            " UNION SELECT CODIGO_VEICULO3 FROM KODRU_FIS.CTE_VIAGEM WHERE ID_CTE_VIAGEM = " + viagem +
            " UNION SELECT CODIGO_VEICULO4 FROM KODRU_FIS.CTE_VIAGEM WHERE ID_CTE_VIAGEM = " + viagem + ") ORDER BY B.DESCRICAO",
        1, 2, 3, pgWordSearch, "");
    if (!v.IsNullOrEmpty()) {
        if (!LinhaEditando()) Linha()->Edit();
        Linha()->FieldByName("CODIGO_BEM")->SetValue(v);
    }
    // Runs after a cancelled search too, so a vehicle already on the line is checked again.
    DBEdit4Exit(DBEdit4);
}

void TEditor::DBEdit4Exit(TObject*) {
    TDataSet* l = Linha();
    if (l->FieldByName("CODIGO_BEM")->Value().IsNullOrEmpty()) return;
    // Several assets may share one code; only the first row is read, so the one with the lowest
    // ID_BEM is taken.
    TConsulta q("SELECT ID_BEM, DESCRICAO, CODIGO_BEM FROM KODRU_FIS.BEM WHERE CODIGO_BEM = :B ORDER BY ID_BEM",
                {{"B", l->FieldByName("CODIGO_BEM")->Value()}});
    if (q->IsEmpty()) {
        Aviso("ATENÇÃO: O Bem não foi localizado !");
        Foca(DBEdit4);
        Abort();
    }
    if (!LinhaEditando()) l->Edit();
    l->FieldByName("ID_BEM")->SetValue(q->Fields[0]->Value());
    l->FieldByName("DESCRICAO_BEM")->SetValue(q->Fields[1]->Value());
    l->FieldByName("CODIGO_BEM")->SetValue(q->Fields[2]->Value());
    // Comes after the vehicle code is written back, because the suggestion reads it from the row.
    SugereObjetoCustoEquipamento();
    // The account field can be disabled by the trip check; the focus then goes to the quantity.
    Foca(DBEdit2->CanFocus() ? static_cast<TWinControl*>(DBEdit2) : dbeQuantidade);
}

// The vehicle's cost object, only where the user has chosen an account and typed no cost object.
void TEditor::SugereObjetoCustoEquipamento() {
    TDataSet* l = Linha();
    // A vehicle that is not found, or has no cost object, gives 0 and so no suggestion.
    const Variant v = BuscaValor("KODRU_FRO.EQUIPAMENTO", "CODIGO_OBJETO_CUSTO", "CODIGO_EQUIPAMENTO", "", l->FieldByName("CODIGO_BEM")->Value());
    const double oc = v.IsNullOrEmpty() ? 0 : v.AsFloat();
    // CodigoContaContabil is filled by DBEdit2Exit, so a suggestion needs both vehicle and
    // account. Both exit handlers call this method, and whichever field is completed second
    // triggers it. The Enabled test rules out accounts that take no cost object.
    if (Num(l, "CODIGO_BEM") > 0 && Num(l, "CodigoContaContabil") > 0 && oc > 0 && DBEdit1->Enabled() &&
        l->FieldByName("CODIGO_OBJETO_CUSTO")->Value().IsNullOrEmpty() && LinhaEditando()) {
        l->FieldByName("CODIGO_OBJETO_CUSTO")->SetAsFloat(oc);
        // Fills in the description and validates the suggested code as if it had been typed; a
        // code without a description aborts the calling handler as well.
        DBEdit1Exit(DBEdit1);
    }
}

// ---------------------------------------------------------------- account

void TEditor::b_empenhoClick(TObject*) {
    const std::string e = FloatToStr(Empresa());
    // Grouping by code lists each account once, with MAX choosing one description. The shared
    // condition names :EMPRESA twice, and the loop below replaces both, 8 being the length of that
    // name: for company 12 the text ends up with "C.CODIGO_EMPRESA = 12".
    std::string sql = std::string("SELECT E.CODIGO_EMPENHO \"Código\", MAX(E.DESCRICAO) \"Descrição\"") + kContaAceitavel +
                      " AND E.CUSTO_FROTA IS NOT NULL GROUP BY E.CODIGO_EMPENHO ORDER BY 1";
    // The company is a number this program formats; it replaces the bound name of the shared text.
    for (std::string::size_type p; (p = sql.find(":EMPRESA")) != std::string::npos;) sql.replace(p, 8, e);
    Variant v = F_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch, "");
    if (!LinhaEditando()) Linha()->Edit();
    // Here a cancelled search clears the account, and the exit handler then clears its
    // description.
    Linha()->FieldByName("CODIGO_EMPENHO")->SetValue(v.IsNullOrEmpty() ? Variant::Null() : v);
    DBEdit2Exit(DBEdit2);
}

// The presence of a row for the account and company is the whole answer; its content is not read.
bool TEditor::ContaDeducaoAutomatica(double Conta) {
    TConsulta q("SELECT 1 FROM KODRU_VEN.CONTAS_DEDUCAO_AUTOMATICA_COM WHERE CODIGO_CONTA_CONTABIL = :C AND CODIGO_EMPRESA = :E",
                {{"C", Variant(Conta)}, {"E", Variant(Empresa())}});
    return !q->IsEmpty();
}

// Checks the account against the shared condition, applies its cost centre rule to the controls,
// fills the row, suggests a cost object and finally moves the focus.
void TEditor::DBEdit2Exit(TObject*) {
    TDataSet* l = Linha();
    // The cost object field may be disabled for the account, in which case the quantity comes
    // next.
    auto segue = [this] { Foca(DBEdit1->CanFocus() ? static_cast<TWinControl*>(DBEdit1) : dbeQuantidade); };
    // An empty account is let through here, so the user can move on; B_GravaClick refuses it on
    // saving.
    if (Trim(l->FieldByName("CODIGO_EMPENHO")->AsString()).empty()) {
        if (!LinhaEditando()) l->Edit();
        l->FieldByName("CODIGO_EMPENHO")->SetValue(Variant::Null());
        l->FieldByName("DESCRICAO_EMPENHO")->SetValue(Variant::Null());
        segue();
        return;
    }
    // The columns are read by position below: 0 description, 1 cost centre flag, 2 chart account
    // code, 3 account, 4 commitment code. Changing their order means changing those lines too.
    TConsulta q(std::string("SELECT E.DESCRICAO, NVL(C.POSSUI_CENTRO_CUSTO, 0), C.CODIGO_CONTA_CONTABIL, C.CONTA, E.CODIGO_EMPENHO") +
                    kContaAceitavel + " AND E.CODIGO_EMPENHO = :C",
                {{"C", l->FieldByName("CODIGO_EMPENHO")->Value()}, {"EMPRESA", Variant(Empresa())}});
    if (!LinhaEditando()) l->Edit();
    // The rejected code and its description are cleared before the warning, so the row never keeps
    // an account that failed the check.
    if (q->IsEmpty()) {
        l->FieldByName("CODIGO_EMPENHO")->SetValue(Variant::Null());
        l->FieldByName("DESCRICAO_EMPENHO")->SetValue(Variant::Null());
        Aviso("ATENÇÃO: Conta Contábil informada inválida!");
        Foca(DBEdit2);
        Abort();
    }
    const bool centro = q->Fields[1]->AsFloat() != 0;
    // An account without a cost centre cannot carry a cost object, so one entered earlier is
    // removed before its field is disabled.
    if (!centro) {
        l->FieldByName("CODIGO_OBJETO_CUSTO")->SetValue(Variant::Null());
        l->FieldByName("DESCRICAO_OBJETO_CUSTO")->SetValue(Variant::Null());
    }
    LabelObjetoCusto->SetEnabled(centro);
    // Must be settled before SugereObjetoCustoEquipamento runs, as that method tests whether this
    // field is enabled.
    DBEdit1->SetEnabled(centro);
    DBEdit1->SetColor(centro ? clWindow : clMenu);
    b_objeto_custo->SetEnabled(centro);
    l->FieldByName("CodigoCC")->SetValue(q->Fields[2]->Value());
    // Also has to precede the suggestion, which does nothing while this field is zero.
    l->FieldByName("CodigoContaContabil")->SetValue(q->Fields[3]->Value());
    l->FieldByName("ContaContabil")->SetValue(q->Fields[0]->Value());
    l->FieldByName("DESCRICAO_EMPENHO")->SetValue(q->Fields[0]->Value());
    l->FieldByName("CODIGO_EMPENHO")->SetValue(q->Fields[4]->Value());
    SugereObjetoCustoEquipamento();
    const double conta = Num(l, "CODIGO_EMPENHO");
    // The box is ticked only when the account differs from the last one handled. With a listed
    // account 310, the first exit ticks it and remembers 310; if the user unticks it and leaves
    // the field again, 310 equals 310 and the choice stands. Nothing here unticks the box.
    if (LinhaEditando() && !Q_Parametros->IsEmpty() && Num(Q_Parametros, "ATIVAR_DEDUCAO_COMISSAO") == 1 && conta != v_codigo_conta_contabil_old) {
        if (ContaDeducaoAutomatica(conta)) l->FieldByName("VIAGEM_DESCONTAR_COMISSAO")->SetAsFloat(1);
        // Remembered even when the account is not listed, so the lookup is not repeated at every
        // exit.
        v_codigo_conta_contabil_old = conta;
    }
    segue();
}

// ---------------------------------------------------------------- cost object

void TEditor::b_objeto_custoClick(TObject*) {
    // Lists active cost objects only, ordered by description.
    Variant v = F_PesquisaGlobal5->Open(
        "SELECT CODIGO_OBJETO_CUSTO \"Código\", DESCRICAO \"Descrição\" FROM KODRU_GER.OBJETO_CUSTO WHERE ATIVO = 1 ORDER BY DESCRICAO", 1, 2,
        3, pgWordSearch, "");
    if (!LinhaEditando()) Linha()->Edit();
    // As with the account, a cancelled search empties the code.
    Linha()->FieldByName("CODIGO_OBJETO_CUSTO")->SetValue(v.IsNullOrEmpty() ? Variant::Null() : v);
    DBEdit1Exit(DBEdit1);
}

void TEditor::DBEdit1Exit(TObject*) {
    TField* o = Linha()->FieldByName("CODIGO_OBJETO_CUSTO");
    if (!o->Value().IsNullOrEmpty()) {
        // The lookup serves as the check as well: a code that is missing from the table and one
        // with a blank description both give empty text and are refused.
        const std::string d = Trim(VarToStr(BuscaValor("KODRU_GER.OBJETO_CUSTO", "DESCRICAO", "CODIGO_OBJETO_CUSTO", "", o->Value())));
        if (d.empty()) {
            Aviso("Objeto de Custo inválido ou não cadastrado.");
            Foca(DBEdit1);
            Abort();
        }
        // The row may be only browsing when the user just passes through the field, so it is put
        // into edit state before the description is written.
        if (!LinhaEditando()) Linha()->Edit();
        Linha()->FieldByName("DESCRICAO_OBJETO_CUSTO")->SetValue(Variant(d));
    }
    // An empty cost object is accepted and simply leads on to the quantity.
    Foca(dbeQuantidade);
}
