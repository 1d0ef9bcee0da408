/*
 * Edits one cost line that belongs to a trip, with its asset, ledger account, cost object and
 * value, through controls bound to the distribution tab's data sources. Leaving the trip, asset,
 * account or cost object field runs a database check that fills the descriptions, moves the focus
 * on, or refuses the entry with a message and Abort. The look-up buttons write their result into
 * the same field and then run the same exit handler, so picked and typed codes meet the same
 * checks. Handlers share the current line of the tab's Q_Objeto_Custo_Empenho and the company of
 * the invoice header. FormShow has to run before the exits, because it opens the parameters and
 * resets the account remembered by the commission rule.
 */
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Viagem.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/C_PesquisaGlobal5.h"
#include "src/core/U_ControlesDados.h"
#include "src/core/U_KODRU.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Distribuicao.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo.h"

using namespace vs::itens;

namespace {

// Accepts an account only if it is active, has no child accounts and belongs to the invoice's
// company or to a company that has it as a branch. With :E = 5 and a FILIAL row linking company 1
// to branch 5, accounts of both 1 and 5 pass. DBEdit2Exit reads the columns by position, 0 as
// description and 1 as the cost centre flag, so their order matters.
const char* const kContaFrota =
    "SELECT E.DESCRICAO, C.POSSUI_CENTRO_CUSTO, C.CODIGO_CONTA_CONTABIL FROM KODRU_GER.EMPENHO E,"
    " KODRU_GER.GRUPO_EMPENHO G, KODRU_FIS.CONTA_CONTABIL C WHERE E.CODIGO_EMPENHO = :C AND C.CONTA = E.CODIGO_EMPENHO"
    " AND G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO AND G.TIPO IN ('D', 'I') AND E.ATIVO = 1"
    " AND E.TIPO_EMPENHO_FINANCEIRO = 1 AND KODRU_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) = 0"
    " AND (C.CODIGO_EMPRESA = :E OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KODRU_FIS.FILIAL F"
    " WHERE F.CODIGO_EMPRESA_FILIAL = :E))";

}  // namespace

// Builds all controls in code and wires the events last, when the controls they capture exist. The
// handlers go on reading the tab through A long after construction.
TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Viagem::TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Viagem(
    TComponent* AOwner, TDistribuicaoItem& Aba)
    : TF_DetailGrid2(AOwner), A(Aba) {
    SetName("F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Viagem");
    SetCaption("Detalhes da Distribuição Financeira");
    TDataSource* ds = A.DS_Objeto_Custo_Empenho;
    auto edit = [&](TWinControl* p, const char* nome, const char* campo) { return NovoEditDados(this, p, nome, ds, campo); };
    auto texto = [&](TWinControl* p, const char* nome, TDataSource* s, const char* campo) {
        return NovoTextoDados(this, p, nome, s, campo);
    };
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
    PNtopo = NovoComponente<TPanel>(this, this, "PNtopo");
    DBText3 = texto(PNtopo, "DBText3", A.DS_Total_Custo, "VALOR_DISTRIBUIDO");
    DBText4 = texto(PNtopo, "DBText4", A.DS_Total_Custo, "A_DISTRIBUIR");
    LabelValor = rotulo(PNtopo, "LabelValor", "Valor");
    DBEdit3 = edit(PNtopo, "DBEdit3", "VALOR");
    pnlViagemBem = NovoComponente<TPanel>(this, this, "pnlViagemBem");
    LabelViagem = rotulo(pnlViagemBem, "LabelViagem", "Viagem");
    dbeIdViagem = edit(pnlViagemBem, "dbeIdViagem", "ID_VIAGEM");
    btnViagem = botao(pnlViagemBem, "btnViagem");
    lblViagem = rotulo(pnlViagemBem, "lblViagem", "");
    pnlViagem = NovoComponente<TPanel>(this, this, "pnlViagem");
    LabelBem = rotulo(pnlViagem, "LabelBem", "Bem");
    DBEdit4 = edit(pnlViagem, "DBEdit4", "CODIGO_BEM");
    b_equipamento = botao(pnlViagem, "b_equipamento");
    DBText5 = texto(pnlViagem, "DBText5", ds, "DESCRICAO_BEM");
    LabelConta = rotulo(pnlViagem, "LabelConta", "Conta Contábil");
    DBEdit2 = edit(pnlViagem, "DBEdit2", "CODIGO_EMPENHO");
    b_empenho = botao(pnlViagem, "b_empenho");
    DBText2 = texto(pnlViagem, "DBText2", ds, "DESCRICAO_EMPENHO");
    LabelObjetoCusto = rotulo(pnlViagem, "LabelObjetoCusto", "Objeto Custo");
    DBEdit1 = edit(pnlViagem, "DBEdit1", "CODIGO_OBJETO_CUSTO");
    b_objeto_custo = botao(pnlViagem, "b_objeto_custo");
    DBText1 = texto(pnlViagem, "DBText1", ds, "DESCRICAO_OBJETO_CUSTO");
    LabelQuantidade = rotulo(pnlViagem, "LabelQuantidade", "Quantidade");
    dbeQuantidade = edit(pnlViagem, "dbeQuantidade", "QUANTIDADE_OS_MANUTENCAO");
    GroupBox1 = NovoComponente<TGroupBox>(this, this, "GroupBox1");
    GroupBox1->SetCaption(" Despesa de Viagem ");
    // The boxes translate between the check mark and the field values 1 and 0, which is why
    // DBEdit2Exit can tick the commission box by writing 1 to its field.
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
    Q_Parametros = NovoComponente<TQuery>(this, nullptr, "Q_Parametros");
    Q_Parametros->DatabaseName = "Data_Base";
    // NVL covers null columns only. A company without a row gives an empty result, so DBEdit2Exit
    // tests IsEmpty before it reads a parameter.
    Q_Parametros->SQL.SetText(
        "SELECT /*PRG #1757*/ NVL(UTILIZA_PLANEJAMENTO_VIAGEM, 0) UTILIZA_PLANEJAMENTO_VIAGEM,"
        " NVL(ATIVAR_DEDUCAO_COMISSAO, 0) ATIVAR_DEDUCAO_COMISSAO, NVL(CTE_UTILIZA_WORKFLOW_FE_VIAGEM, 0)"
        " CTE_UTILIZA_WORKFLOW_FE_VIAGEM FROM KODRU_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :codigo_empresa");
    // The company is bound at the moment of opening, so each reopening follows the invoice then on
    // screen instead of the one current at construction.
    Q_Parametros->BeforeOpen = [this](TDataSet*) { Q_Parametros->ParamByName("codigo_empresa")->SetAsFloat(A.NC("CODIGO_EMPRESA")); };

    dbeIdViagem->OnExit = [this](TObject* s) { dbeIdViagemExit(s); };
    DBEdit4->OnExit = [this](TObject* s) { DBEdit4Exit(s); };
    DBEdit2->OnExit = [this](TObject* s) { DBEdit2Exit(s); };
    DBEdit1->OnExit = [this](TObject* s) { DBEdit1Exit(s); };
    // Value and quantity share one handler that refreshes the tab's totals. Both test whether
    // DBEdit3 can take the focus, so no refresh happens while the value field is disabled.
    for (TDBEdit* e : {DBEdit3, dbeQuantidade})
        e->OnExit = [this](TObject*) {
            if (DBEdit3->CanFocus()) A.AbreTotais();
        };
    // Look-ups through F_PesquisaGlobal5: word search, result column 1, search column 2, operator 3.
    // Only numbers of the line and the header reach the statements, never typed text.
    auto pesquisa = [this](const std::string& sql, const char* campo, std::function<void()> saida, bool limpa) {
        // limpa decides what an empty result means: false leaves the field as it was, true writes
        // the empty value and so clears it. For CODIGO_BEM the exit handler still runs on an empty
        // result, which checks again the asset already on the line.
        Variant v = F_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch, "");
        if (v.IsNullOrEmpty() && !limpa) {
            if (saida && std::string(campo) == "CODIGO_BEM") saida();
            return;
        }
        // A field can only be written in edit or insert state, so a line that is merely being
        // browsed is put into edit first.
        if (!LinhaEditando()) Linha()->Edit();
        Linha()->FieldByName(campo)->SetValue(v);
        // Runs after the value is stored, because the exit handlers read the field and not the
        // look-up's result.
        if (saida) saida();
    };
    btnViagem->OnClick = [this, pesquisa](TObject*) {
        if (!btnViagem->Enabled()) return;
        Foca(dbeIdViagem);
        pesquisa(SQL_ViagensAbertas,
                 "ID_VIAGEM", [this] { dbeIdViagemExit(dbeIdViagem); }, false);
    };
    b_equipamento->OnClick = [this, pesquisa](TObject*) {
        const std::string viagem = FloatToStr(Num(Linha()->FieldByName("ID_VIAGEM")->Value()));
        // Offers just the vehicles recorded in the trip's four vehicle columns. UNION drops
        // repeats, so a vehicle standing in two columns is listed once.
        pesquisa("SELECT EQ.CODIGO_EQUIPAMENTO \"Código\", B.DESCRICAO \"Descricao\", EQ.NUMERO_PLACA \"Placa\""
                 " FROM KODRU_FRO.EQUIPAMENTO EQ JOIN KODRU_FIS.BEM B ON B.ID_BEM = EQ.ID_BEM WHERE EQ.CODIGO_EQUIPAMENTO IN"
                 " (SELECT CODIGO_VEICULO FROM KODRU_FIS.CTE_VIAGEM WHERE ID_CTE_VIAGEM = " + viagem +
                     " UNION SELECT CODIGO_VEICULO2 FROM KODRU_FIS.CTE_VIAGEM WHERE ID_CTE_VIAGEM = " + viagem +
                     " UNION SELECT CODIGO_VEICULO3 FROM KODRU_FIS.CTE_VIAGEM WHERE ID_CTE_VIAGEM = " + viagem +
                     " UNION SELECT CODIGO_VEICULO4 FROM KODRU_FIS.CTE_VIAGEM WHERE ID_CTE_VIAGEM = " + viagem +
                     ") ORDER BY B.DESCRICAO",
                 "CODIGO_BEM", [this] { DBEdit4Exit(DBEdit4); }, false);
    };
    b_empenho->OnClick = [this, pesquisa](TObject*) {
        Foca(DBEdit2);
        const std::string e = FloatToStr(A.NC("CODIGO_EMPRESA"));
        // The code chosen here is checked again by DBEdit2Exit, so the conditions shared with
        // kContaFrota must change together or the list would offer accounts that the exit refuses.
        // DISTINCT merges an account found under both the company and its parent.
        pesquisa("SELECT DISTINCT E.CODIGO_EMPENHO \"Código\", E.DESCRICAO \"Descrição\" FROM KODRU_GER.EMPENHO E,"
                 " KODRU_GER.GRUPO_EMPENHO G, KODRU_FIS.CONTA_CONTABIL C WHERE C.CONTA = E.CODIGO_EMPENHO AND E.CUSTO_FROTA IS NOT"
                 " NULL AND G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO AND G.TIPO IN ('D', 'I') AND E.ATIVO = 1"
                 " AND E.TIPO_EMPENHO_FINANCEIRO = 1 AND KODRU_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) = 0"
                 " AND (C.CODIGO_EMPRESA = " + e + " OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KODRU_FIS.FILIAL F"
                 " WHERE F.CODIGO_EMPRESA_FILIAL = " + e + ")) ORDER BY 1",
                 "CODIGO_EMPENHO", [this] { DBEdit2Exit(DBEdit2); }, true);
    };
    b_objeto_custo->OnClick = [this, pesquisa](TObject*) {
        // DBEdit2Exit disables this button when the account takes no cost centre, and the test
        // keeps a click raised from code from getting past that.
        if (!b_objeto_custo->Enabled()) return;
        Foca(DBEdit1);
        pesquisa("SELECT CODIGO_OBJETO_CUSTO \"Código\", DESCRICAO \"Descrição\" FROM KODRU_GER.OBJETO_CUSTO WHERE ATIVO = 1"
                 " ORDER BY DESCRICAO",
                 "CODIGO_OBJETO_CUSTO", [this] { DBEdit1Exit(DBEdit1); }, true);
    };
    // Key code 114 is F3, which acts as a click on the field's look-up button. With habilitado
    // true the key is ignored while the button is disabled.
    auto f3 = [](TDBEdit* e, TButton* b, bool habilitado) {
        e->OnKeyDown = [b, habilitado](TObject*, Word& Key, TShiftState) {
            if (Key == 114 && (!habilitado || b->Enabled())) b->Click();
        };
    };
    f3(DBEdit1, b_objeto_custo, true);
    f3(DBEdit2, b_empenho, false);
    f3(DBEdit4, b_equipamento, false);
    FormCreate(this);
    // Editing is the default. A caller that wants a read-only form has to set ModoConsulta after
    // construction and before showing it, since FormShow derives the enabled state from it.
    ModoConsulta = false;
}

TDataSet* TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Viagem::Linha() const { return A.Q_Objeto_Custo_Empenho; }
// Insert counts as editing too, so callers can write fields of a new line without calling Edit.
bool TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Viagem::LinhaEditando() const {
    return Linha()->State() == dsEdit || Linha()->State() == dsInsert;
}

// Switches the controls that depend on a valid trip. Account, cost object and value are left
// alone; the cost object follows the account's cost centre flag instead.
void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Viagem::HabilitaLinhaViagem(bool Sim) {
    for (TControl* c : std::initializer_list<TControl*>{DBEdit4, b_equipamento, LabelBem, dbeQuantidade, LabelQuantidade,
                                                         DBCheckBox1, DBCheckBox2})
        c->SetEnabled(Sim);
}

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Viagem::FormShow(TObject* Sender) {
    // Opening a query that is already open does nothing, so it is closed first to make BeforeOpen
    // bind the current company.
    Q_Parametros->Close();
    Q_Parametros->Open();
    const bool novo = Linha()->State() == dsInsert;
    if (novo) {
        lblViagem->SetCaption("");
        // Each new line runs the commission rule for its own account.
        v_codigo_conta_contabil_old = 0;
    }
    plano_contas_unificado = VarToStr(ValorConfiguracao("plano_contas_unificado")) == "1" ? 1 : 0;
    FirstTabField = DBEdit3;
    A.AbreTotais();
    // A stored line already has an account, so its rule is run at once through F_Detalhe. A new
    // line has none yet and waits for the field to be left.
    if (!novo && plano_contas_unificado == 1)
        A.F_Detalhe->verifica_conta_contabil(Num(Linha()->FieldByName("CODIGO_EMPENHO")->Value()));
    const bool livre = !ModoConsulta;
    for (TControl* c : std::initializer_list<TControl*>{b_empenho, b_equipamento, b_objeto_custo, btnViagem, DBEdit1, DBEdit2,
                                                         DBEdit3, DBEdit4, dbeIdViagem, dbeQuantidade, LabelObjetoCusto,
                                                         LabelConta, LabelValor, LabelBem, LabelQuantidade, LabelViagem})
        c->SetEnabled(livre);
    // The two trip expense boxes need a trip as well as edit mode. On a line without one they stay
    // disabled until dbeIdViagemExit accepts a trip and calls HabilitaLinhaViagem(true).
    const bool temViagem = !Linha()->FieldByName("ID_VIAGEM")->Value().IsNullOrEmpty();
    DBCheckBox1->SetEnabled(livre && temViagem);
    DBCheckBox2->SetEnabled(livre && temViagem);
    B_Novo->SetVisible(livre);
    B_Grava->SetVisible(livre);
    TF_DetailGrid2::FormShow(Sender);
    // Comes after the inherited FormShow, so that entry starts at the trip whatever that call
    // focused.
    Foca(dbeIdViagem);
}

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Viagem::dbeIdViagemExit(TObject*) {
    // In consult mode the field is disabled and cannot take the focus, so neither the check nor
    // its messages run.
    if (!dbeIdViagem->CanFocus()) return;
    lblViagem->SetCaption("");
    TField* v = Linha()->FieldByName("ID_VIAGEM");
    if (v->Value().IsNullOrEmpty()) return;
    auto r = Linhas("SELECT SITUACAO, TO_CHAR(DATA_EMISSAO, 'DD/MM/YYYY'), TO_CHAR(DATA_ENTREGA, 'DD/MM/YYYY')"
                    " FROM KODRU_FIS.CTE_VIAGEM WHERE ID_CTE_VIAGEM = :V",
                    {{"V", v->Value()}});
    // The empty result is tested first because r[0] does not exist then. Status C is treated like
    // an unknown trip: the typed number stays for correction and the dependent controls are
    // locked.
    if (r.empty() || VarToStr(r[0][0]) == "C") {
        MessageDlg("Viagem inválida ou não cadastrada.", mtWarning, {mbOK});
        HabilitaLinhaViagem(false);
        Foca(dbeIdViagem);
        // Abort raises a silent exception, so nothing after it runs, neither here nor in a look-up
        // that called this handler.
        Abort();
    }
    // P is the one status accepted. Here, unlike for an unknown trip, the number is removed from
    // the line before the focus returns.
    if (VarToStr(r[0][0]) != "P") {
        const std::string numero = v->AsString();
        MessageDlg("Atenção! Viagem " + numero + " está fechada,  por favor verifique!", mtWarning, {mbOK});
        v->SetValue(Variant::Null());
        Foca(dbeIdViagem);
        Abort();
    }
    lblViagem->SetCaption("Emissão: " + VarToStr(r[0][1]) + " - Entrega: " + VarToStr(r[0][2]));
    HabilitaLinhaViagem(true);
    Foca(DBEdit4);
}

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Viagem::DBEdit4Exit(TObject*) {
    TField* b = Linha()->FieldByName("CODIGO_BEM");
    if (b->Value().IsNullOrEmpty()) return;
    // Should several assets share the code, the ordering makes the one with the lowest ID_BEM the
    // one stored.
    auto r = Linhas("SELECT ID_BEM, CODIGO_BEM, DESCRICAO FROM KODRU_FIS.BEM WHERE CODIGO_BEM = :B ORDER BY ID_BEM",
                    {{"B", b->Value()}});
    if (r.empty()) {
        MessageDlg("Bem inválido ou não cadastrado.", mtWarning, {mbOK});
        b->SetValue(Variant::Null());
        Foca(DBEdit4);
        Abort();
    }
    Linha()->FieldByName("ID_BEM")->SetValue(r[0][0]);
    Linha()->FieldByName("DESCRICAO_BEM")->SetValue(r[0][2]);
    // Needs the asset already accepted. It may move the focus itself through DBEdit1Exit, so the
    // final focus is set afterwards.
    PreencheObjetoCustoEquipamento();
    Foca(DBEdit2->CanFocus() ? static_cast<TWinControl*>(DBEdit2) : dbeQuantidade);
}

// Proposes the equipment's own cost object. Both the asset and the account exit call it, so
// whichever field is completed second triggers the fill.
void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Viagem::PreencheObjetoCustoEquipamento() {
    TDataSet* l = Linha();
    if (l->FieldByName("CODIGO_BEM")->Value().IsNullOrEmpty()) return;
    const double oc = Num(BuscaValor("KODRU_FRO.EQUIPAMENTO", "CODIGO_OBJETO_CUSTO", "CODIGO_EQUIPAMENTO", "",
                                     l->FieldByName("CODIGO_BEM")->Value()));
    // A cost object already on the line is never replaced, and DBEdit1 must be enabled, meaning
    // the account takes one. With asset 120, account 300, an empty cost object and equipment 120
    // linked to cost object 45, the line gets 45.
    if (Num(l->FieldByName("CODIGO_BEM")->Value()) > 0 && Num(l->FieldByName("CODIGO_EMPENHO")->Value()) > 0 && oc > 0 &&
        DBEdit1->Enabled() && l->FieldByName("CODIGO_OBJETO_CUSTO")->Value().IsNullOrEmpty() && LinhaEditando()) {
        l->FieldByName("CODIGO_OBJETO_CUSTO")->SetAsFloat(oc);
        // Setting the field from code does not fire its exit event, so the handler is called
        // directly to check the code and fill the description.
        DBEdit1Exit(DBEdit1);
    }
}

// The user name is trimmed and put in upper case to match UPPER(USUARIO). COUNT(*) returns a row
// even without a match, so an unlisted user gives 0 and false.
bool TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Viagem::UsuarioDeducaoAutomatica(double Empresa) {
    return Num(Valor("SELECT COUNT(*) FROM KODRU_VEN.USUARIO_DEDUCAO_AUTOMATICA WHERE CODIGO_EMPRESA = :E"
                     " AND UPPER(USUARIO) = :U",
                     {{"E", Variant(Empresa)}, {"U", Variant(UpperCase(Trim(UsuarioAtual())))}})) > 0;
}

// The account must be listed for this very company; a listing under its parent company does not
// count.
bool TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Viagem::ContaDeducaoAutomatica(double Conta, double Empresa) {
    return Num(Valor("SELECT COUNT(*) FROM KODRU_VEN.CONTAS_DEDUCAO_AUTOMATICA_COM WHERE CODIGO_CONTA_CONTABIL = :C"
                     " AND CODIGO_EMPRESA = :E",
                     {{"C", Variant(Conta)}, {"E", Variant(Empresa)}})) > 0;
}

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Viagem::DBEdit2Exit(TObject*) {
    TDataSet* l = Linha();
    TField* c = l->FieldByName("CODIGO_EMPENHO");
    auto foco = [this] {
        Foca(DBEdit1->CanFocus() ? static_cast<TWinControl*>(DBEdit1) : dbeQuantidade);
    };
    if (c->Value().IsNullOrEmpty()) {
        // The exit also fires while the line is only browsed, where writing a field would fail.
        if (LinhaEditando()) l->FieldByName("DESCRICAO_EMPENHO")->SetValue(Variant::Null());
        foco();
        return;
    }
    const double empresa = A.NC("CODIGO_EMPRESA");
    auto r = Linhas(kContaFrota, {{"C", c->Value()}, {"E", Variant(empresa)}});
    if (r.empty()) {
        c->SetValue(Variant::Null());
        l->FieldByName("DESCRICAO_EMPENHO")->SetValue(Variant::Null());
        MessageDlg("ATENÇÃO: Conta Contábil informada inválida!", mtWarning, {mbOK});
        Foca(DBEdit2);
        Abort();
    }
    // The account decides whether a cost object may be entered. This has to be settled before
    // PreencheObjetoCustoEquipamento, which relies on DBEdit1 being enabled.
    const bool centro = Num(r[0][1]) != 0;
    LabelObjetoCusto->SetEnabled(centro);
    DBEdit1->SetEnabled(centro);
    DBEdit1->SetColor(centro ? clWindow : clMenu);
    b_objeto_custo->SetEnabled(centro);
    // Removes a cost object left from a previous account, since the disabled field would no longer
    // let the user clear it.
    if (!centro) {
        l->FieldByName("CODIGO_OBJETO_CUSTO")->SetValue(Variant::Null());
        l->FieldByName("DESCRICAO_OBJETO_CUSTO")->SetValue(Variant::Null());
    }
    l->FieldByName("DESCRICAO_EMPENHO")->SetValue(r[0][0]);
    PreencheObjetoCustoEquipamento();
    const double conta = Num(c->Value());
    // Runs the commission rule once per change of account. After account 300 is handled, leaving
    // the field with 300 again skips it, while 410 runs it; a new line starts from 0, so its first
    // account qualifies.
    if (LinhaEditando() && !Q_Parametros->IsEmpty() && Num(Q_Parametros->FieldByName("ATIVAR_DEDUCAO_COMISSAO")->Value()) == 1 &&
        conta != v_codigo_conta_contabil_old) {
        // The question is asked only for a stored line and a listed user. MessageDlg stands last
        // in the condition, so it does not appear when either test fails.
        if (l->State() == dsEdit && UsuarioDeducaoAutomatica(empresa) &&
            MessageDlg("Essa operação pode alterar também o campo \"Deduzir da Comissão do Motorista\"! Confirma a alteração?",
                       mtConfirmation, mbYesNo) != mrYes) {
            // Cancel discards all unsaved changes of the line, not just the account, and Edit
            // reopens it. The remembered account is not updated, so choosing the new account again
            // repeats the question.
            l->Cancel();
            l->Edit();
            return;
        }
        // The flag is only ever switched on here; an account that is not listed leaves the box as
        // it was.
        if (ContaDeducaoAutomatica(conta, empresa)) l->FieldByName("VIAGEM_DESCONTAR_COMISSAO")->SetAsFloat(1);
        v_codigo_conta_contabil_old = conta;
    }
    foco();
}

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Viagem::DBEdit1Exit(TObject*) {
    TField* o = Linha()->FieldByName("CODIGO_OBJETO_CUSTO");
    if (!o->Value().IsNullOrEmpty()) {
        Variant d = BuscaValor("kodru_ger.objeto_custo", "descricao", "codigo_objeto_custo", "", o->Value());
        // A blank description counts as not found. The code stays in the field so the user can
        // correct it.
        if (Trim(VarToStr(d)).empty()) {
            MessageDlg("Objeto de Custo inválido ou não cadastrado.", mtWarning, {mbOK});
            Foca(DBEdit1);
            Abort();
        }
        Linha()->FieldByName("DESCRICAO_OBJETO_CUSTO")->SetValue(Variant(Trim(VarToStr(d))));
    }
    Foca(dbeQuantidade);
}
