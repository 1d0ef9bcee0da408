/*
 * Splits an inbound invoice's value into financial distribution lines, each with an amount, a
 * commitment, a cost object and an account. TCustoNotaEntrada gives the editor's queries their SQL
 * and events, runs the add, change and delete actions, and has the line dialog built on first
 * need. The dialog edits the same dataset: leaving a field checks it and fills the dependent ones,
 * and BeforePost checks the whole line again. The balance query is reopened around these actions,
 * and its AfterOpen decides whether the invoice's due dates may be edited.
 */
#include "src/invoices/U_Nota_Entrada_Detalhe_Rateio.h"

#include "src/invoice_items/RegrasSubItem.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/C_Global_Form.h"
#include "src/core/C_PesquisaGlobal2.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Controles.h"
#include "src/invoice_items/RegrasSubItem.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Comum.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"

using namespace nota_entrada_detalhe;

// Null until EditorLinha builds the dialog; the editor owns the form, so nothing here deletes it.
TF_Nota_Entrada_Detalhe_Custo_Novo* F_Nota_Entrada_Detalhe_Custo_Novo = nullptr;

namespace {

// The outer joins keep a line in the list when its commitment, cost object or account is not
// filled in. The three descriptions and CONTA come from the joined tables and are not columns of
// the line: they exist for display, and the code has to write them into the dataset itself
// whenever a key changes.
const char* const kSelecao =
    "SELECT /*PRG #1754*/ N.*, E.DESCRICAO DESCRICAO_EMPENHO, O.DESCRICAO DESCRICAO_OBJETO_CUSTO, C.DESCRICAO DESCRICAO_CONTA_CONTABIL,"
    " C.CONTA\n"
    "  FROM KODRU_MAT.NOTA_ENTRADA_CUSTO N, KODRU_GER.EMPENHO E, KODRU_GER.OBJETO_CUSTO O, KODRU_FIS.CONTA_CONTABIL C\n"
    " WHERE N.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND E.CODIGO_EMPENHO(+) = N.CODIGO_EMPENHO\n"
    "   AND O.CODIGO_OBJETO_CUSTO(+) = N.CODIGO_OBJETO_CUSTO AND C.CODIGO_CONTA_CONTABIL(+) = N.CODIGO_CONTA_CONTABIL\n"
    " ORDER BY N.ID_NOTA_ENTRADA_CUSTO";

// The balance to the cent: sums of cents that should meet exactly must not leave binary dust.
const char* const kTotal =
    "SELECT /*PRG #1754*/ ROUND(NVL(SUM(C.VALOR), 0), 2) VALOR_DISTRIBUIDO,\n"
    "       ROUND(DECODE(NVL(N.VALOR_TOTAL, 0), 0, DECODE(NVL(CN.NOTA_TRANSFERENCIA_ICMS, 0), 1,\n"
    "             NVL((SELECT SUM(T.IMPOSTO_CREDITADO) FROM KODRU_MAT.TRIBUTACAO_ENTRADA T WHERE T.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA\n"
    "                    AND T.CODIGO_TIPO_IMPOSTO = 1 AND T.CODIGO_TIPO_TRIBUTACAO <> 2 AND T.IMPOSTO_CREDITADO > 0), 0), 0),\n"
    "             N.VALOR_TOTAL) - NVL(SUM(C.VALOR), 0), 2) A_DISTRIBUIR\n"
    "  FROM KODRU_MAT.NOTA_ENTRADA N, KODRU_MAT.CATEGORIA_NOTA_ENTRADA CN, KODRU_MAT.NOTA_ENTRADA_CUSTO C\n"
    " WHERE N.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND CN.SEQUENCIAL_CATEGORIA_ENTRADA(+) = N.SEQUENCIAL_CATEGORIA_ENTRADA\n"
    "   AND C.SEQUENCIAL_NOTA_ENTRADA(+) = N.SEQUENCIAL_NOTA_ENTRADA\n"
    " GROUP BY N.VALOR_TOTAL, CN.NOTA_TRANSFERENCIA_ICMS, N.SEQUENCIAL_NOTA_ENTRADA";

// ORIGEM and the invoice number are left out, so changing a line keeps where it came from and
// which invoice it belongs to. The OLD_ prefix binds the key as it was read.
const char* const kModifica =
    "UPDATE KODRU_MAT.NOTA_ENTRADA_CUSTO SET CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO = :CODIGO_EMPENHO,"
    " CODIGO_CONTA_CONTABIL = :CODIGO_CONTA_CONTABIL, VALOR = :VALOR WHERE ID_NOTA_ENTRADA_CUSTO = :OLD_ID_NOTA_ENTRADA_CUSTO";
// CONTA is not stored; CODIGO_CONTA_CONTABIL is what links the line to its account. The key, the
// invoice and ORIGEM arrive already filled by the AfterInsert handler.
const char* const kInsere =
    "INSERT INTO KODRU_MAT.NOTA_ENTRADA_CUSTO (ID_NOTA_ENTRADA_CUSTO, SEQUENCIAL_NOTA_ENTRADA, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO,"
    " CODIGO_CONTA_CONTABIL, VALOR, ORIGEM) VALUES (:ID_NOTA_ENTRADA_CUSTO, :SEQUENCIAL_NOTA_ENTRADA, :CODIGO_OBJETO_CUSTO,"
    " :CODIGO_EMPENHO, :CODIGO_CONTA_CONTABIL, :VALOR, :ORIGEM)";
const char* const kExclui = "DELETE FROM KODRU_MAT.NOTA_ENTRADA_CUSTO WHERE ID_NOTA_ENTRADA_CUSTO = :OLD_ID_NOTA_ENTRADA_CUSTO";

// An account of the company or of its head company.
const char* const kEmpresaOuMatriz =
    "(CC.CODIGO_EMPRESA = :CODIGO_EMPRESA OR CC.CODIGO_EMPRESA IN (SELECT FI.CODIGO_EMPRESA FROM KODRU_FIS.FILIAL FI"
    " WHERE FI.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA))";
// True for an account without child accounts. Like the company condition above, it names the alias
// CC, so a statement that takes either fragment must call CONTA_CONTABIL by that alias.
const char* const kUltimoNivel = "KODRU_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0";

// Cost objects linked to the employee whose USERNAME equals the database login, ignoring case. The
// rule rests on the USER of the session, so it needs no parameter and can be placed inside an IN
// of the statements below.
const char* const kObjetosDoUsuario =
    "SELECT OF.CODIGO_OBJETO_CUSTO FROM KODRU_GER.OBJETO_CUSTO_FUNCIONARIO OF, KODRU_RH.FUNCIONARIO F"
    " WHERE F.CODIGO_FUNCIONARIO = OF.CODIGO_FUNCIONARIO AND UPPER(F.USERNAME) = UPPER(USER)";

// A null dataset counts as not being edited, so callers can test before writing without a separate
// null check.
bool EmEdicao(TDataSet* d) { return d && (d->State() == dsEdit || d->State() == dsInsert); }

// An empty setting reads as 0, which selects the rules where commitment and account are separate.
// With 1, the commitment code is itself the account number, and the methods below branch on that.
int Unificado() {
    Variant v = ValorConfiguracao("plano_contas_unificado");
    return v.IsNullOrEmpty() ? 0 : static_cast<int>(v.AsFloat());
}

}  // namespace

// True when the entry date is strictly earlier than the configured cut-off. With a cut-off on day
// 10, an entry on day 9 gives true and one on day 10 gives false. If the setting or the entry date
// is empty the answer is false, so callers that treat "no cut-off" differently have to test for it
// themselves, as Q_Total_CustoAfterOpen does.
bool AntesDoSistemaCusto(TDataSet* cab) {
    Variant corte = ValorConfiguracao("Data_Sistema_Custo_NE");
    return !corte.IsNullOrEmpty() && !Nulo(cab, "DATA_ENTRADA") && corte.AsDateTime() > cab->FieldByName("DATA_ENTRADA")->AsDateTime();
}

// ---------------------------------------------------------------- line editor

TF_Nota_Entrada_Detalhe_Custo_Novo::TF_Nota_Entrada_Detalhe_Custo_Novo(TComponent* AOwner, TF_Nota_Entrada_Detalhe_Novo& Editor)
    : TF_DetailGrid2(AOwner), E(Editor) {
    SetName("F_Nota_Entrada_Detalhe_Custo_Novo");
    SetCaption("Detalhes Distribuição Financeira");
    TDataSource* ds = E.DS_DistribuicaoCusto;
    // Every edit is bound to the editor's distribution source, so a value written to the dataset
    // by a lookup or an exit handler shows in the field without further code.
    auto edit = [&](TWinControl* pai, const std::string& nome, const std::string& campo) {
        auto* e = NovoComponente<TDBEdit>(this, pai, nome);
        e->SetDataSource(ds);
        e->SetDataField(campo);
        e->SetTabStop(true);
        return e;
    };
    // The source is a parameter because the two totals come from the balance query, while the
    // descriptions come from the line being edited.
    auto texto = [&](TWinControl* pai, const std::string& nome, TDataSource* fonte, const std::string& campo) {
        auto* t = NovoComponente<TDBText>(this, pai, nome);
        t->SetDataSource(fonte);
        t->SetDataField(campo);
        return t;
    };
    Panel2 = NovoComponente<TPanel>(this, this, "Panel2");
    DBEdit4 = edit(Panel2, "DBEdit4", "VALOR");
    DBText4 = texto(Panel2, "DBText4", E.DS_Total_Custo, "VALOR_DISTRIBUIDO");
    DBText5 = texto(Panel2, "DBText5", E.DS_Total_Custo, "A_DISTRIBUIR");
    GroupBox1 = NovoComponente<TGroupBox>(this, this, "GroupBox1");
    GroupBox1->SetCaption("Destino");
    Label1 = NovoComponente<TLabel>(this, GroupBox1, "Label1");
    Label1->SetCaption("Empenho");
    DBEdit2 = edit(GroupBox1, "DBEdit2", "CODIGO_EMPENHO");
    b_empenho = NovoComponente<TButton>(this, GroupBox1, "b_empenho");
    DBText2 = texto(GroupBox1, "DBText2", ds, "DESCRICAO_EMPENHO");
    DBEdit1 = edit(GroupBox1, "DBEdit1", "CODIGO_OBJETO_CUSTO");
    b_ObjetoCusto = NovoComponente<TButton>(this, GroupBox1, "b_ObjetoCusto");
    DBText1 = texto(GroupBox1, "DBText1", ds, "DESCRICAO_OBJETO_CUSTO");
    Panel1 = NovoComponente<TPanel>(this, GroupBox1, "Panel1");
    DBEdit3 = edit(Panel1, "DBEdit3", "CONTA");
    b_ContaContabil = NovoComponente<TButton>(this, Panel1, "b_ContaContabil");
    DBText3 = texto(Panel1, "DBText3", ds, "DESCRICAO_CONTA_CONTABIL");
    Empilha({DBEdit4}, 8);
    Panel1->SetHeight(45);
    Empilha({DBEdit3}, 0);
    Empilha({DBEdit2, DBEdit1, Panel1});
    Label1->SetLeft(DBEdit2->Left());
    Label1->SetTop(DBEdit2->Top() - 16);
    Rotulos(this, {{DBEdit4, "Valor"}, {DBEdit1, "Objeto Custo"}, {DBEdit3, "Conta Contábil"}});
    // The dialog runs its own query with the editor's SQL, so closing and reopening it for a line
    // leaves the editor's result as it was. The text is copied once, here: the editor's query must
    // have its SQL before the dialog is built.
    Q_ContaContabil = NovoComponente<TQuery>(this, nullptr, "Q_ContaContabil");
    Q_ContaContabil->DatabaseName = "Data_Base";
    Q_ContaContabil->SQL.SetText(E.Q_ContaContabil->SQL.Text());
    DBEdit2->OnEnter = [this](TObject* s) { DBEdit2Enter(s); };
    DBEdit2->OnExit = [this](TObject* s) { DBEdit2Exit(s); };
    DBEdit1->OnExit = [this](TObject* s) { DBEdit1Exit(s); };
    DBEdit3->OnExit = [this](TObject* s) { DBEdit3Exit(s); };
    b_empenho->OnClick = [this](TObject* s) { b_empenhoClick(s); };
    b_ObjetoCusto->OnClick = [this](TObject* s) { b_ObjetoCustoClick(s); };
    b_ContaContabil->OnClick = [this](TObject* s) { b_ContaContabilClick(s); };
    // Key code 114 presses the lookup button beside the field. The button pointer is copied into
    // each handler, since the loop variables are gone by the time a key arrives.
    for (auto [e, b] : {std::pair{DBEdit2, b_empenho}, std::pair{DBEdit1, b_ObjetoCusto}, std::pair{DBEdit3, b_ContaContabil}})
        e->OnKeyDown = [b = b](TObject*, Word& Key, TShiftState) {
            // The Enabled test keeps the key from opening a lookup that verifica_conta_contabil
            // has switched off.
            if (Key == 114 && b->Enabled()) b->Click();
        };
    FirstTabField = DBEdit4;
}

// Tells whether the dependent fields may be overwritten. A line being inserted qualifies at once;
// an existing one qualifies when the commitment differs from the one held on entering the field.
// Opening a line with commitment 5 and leaving the field with 5 gives false and keeps the stored
// cost object; leaving it with 7 gives true.
bool TF_Nota_Entrada_Detalhe_Custo_Novo::Novo_ou_Trocado() const {
    return MainTable && (MainTable->State() == dsInsert || (MainTable->State() == dsEdit && new_conta != old_conta));
}

// Prepares the dialog for the current line. The exit handlers do nothing while vchecaFormShow is
// false, so the focus is moved first and the flag raised afterwards; in the other order the focus
// change could validate a line the user has not touched yet.
void TF_Nota_Entrada_Detalhe_Custo_Novo::FormShow(TObject* Sender) {
    FirstTabField = DBEdit4;
    TF_DetailGrid2::FormShow(Sender);
    if (!vchecaFormShow && DBEdit4->CanFocus()) DBEdit4->SetFocus();
    vchecaFormShow = true;
    // Both start equal, so an existing line does not count as changed until the user leaves the
    // commitment field with another value.
    new_conta = old_conta = Num(MainTable, "CODIGO_EMPENHO");
    std::string situacao = Txt(E.Cabecalho(), "SITUACAO");
    if (situacao != "C" && situacao != "F" && situacao != "R") {
        LiberaEdicaoControles(Panel2, true);
        LiberaEdicaoControles(GroupBox1, true);
    }
    // Read before anything below, because the captions, the account panel and the exit handlers
    // depend on this copy of the setting.
    plano_contas_unificado = Unificado();
    // Loads the account's rules for an existing line, so the cost object field gets the right
    // read-only state. The two commitment values were just made equal, so the stored cost object
    // is not replaced by this call.
    if (MainTable && MainTable->State() == dsEdit && plano_contas_unificado == 1)
        verifica_conta_contabil(MainTable->FieldByName("CODIGO_EMPENHO")->Value());
    Label1->SetCaption(plano_contas_unificado == 1 ? "Conta Contábil" : "Empenho");
    // With the unified plan the commitment field already holds the account number, so a second
    // account field would ask for the same thing twice.
    Panel1->SetVisible(plano_contas_unificado != 1);
    bool fechada = situacao == "F";
    // Situation F locks the fields and also the new and save buttons. C and R merely skip the
    // unlocking above and leave those two buttons enabled.
    if (fechada) {
        LiberaEdicaoControles(Panel2, false);
        LiberaEdicaoControles(GroupBox1, false);
    }
    B_Novo->SetEnabled(!fechada);
    B_Grava->SetEnabled(!fechada);
}

// Keeps the value from before the edit; the exit handler stores the one after it, and
// Novo_ou_Trocado compares the two.
void TF_Nota_Entrada_Detalhe_Custo_Novo::DBEdit2Enter(TObject*) { old_conta = Num(MainTable, "CODIGO_EMPENHO"); }

// The account a commitment points at for the company and the line's cost object.
void TF_Nota_Entrada_Detalhe_Custo_Novo::ContaDoEmpenho() {
    TDataSet* d = MainTable;
    // The commitment's own account, else the one its link to the company and cost object gives;
    // with related documents listed, only the accounts the invoice's reference rule keeps.
    TQuery* docs = E.q_DocumentosRelacionados;
    // A related-documents tab that is hidden, or a list that is closed or empty, leaves the
    // accounts unrestricted.
    const bool referencia = E.tsDocumentosRelacionados->TabVisible() && docs->Active() && !docs->IsEmpty();
    // The first half takes the commitment's own account and falls back to the lowest linked code
    // when it has none. The second half adds an account of the company whose number equals the
    // commitment code. UNION drops the row when both halves find the same account.
    std::string sql = "SELECT /*PRG #1754*/ CC.CONTA, CC.CODIGO_CONTA_CONTABIL, CC.DESCRICAO FROM KODRU_FIS.CONTA_CONTABIL CC"
                    " WHERE CC.CODIGO_CONTA_CONTABIL = NVL((SELECT EM.CODIGO_CONTA_CONTABIL FROM KODRU_GER.EMPENHO EM"
                    "   WHERE EM.CODIGO_EMPENHO = :codigo_empenho), (SELECT MIN(EC.CODIGO_CONTA_CONTABIL) FROM KODRU_GER.EMPENHO_CONTA EC"
                    "   WHERE EC.CODIGO_EMPENHO = :codigo_empenho AND EC.CODIGO_EMPRESA = :codigo_empresa"
                    "     AND EC.CODIGO_OBJETO_CUSTO = :codigo_objeto_custo))"
                    " UNION SELECT CC.CONTA, CC.CODIGO_CONTA_CONTABIL, CC.DESCRICAO FROM KODRU_FIS.CONTA_CONTABIL CC"
                    " WHERE CC.CONTA = :codigo_empenho AND CC.CODIGO_EMPRESA = :codigo_empresa";
    // The union is wrapped so that the rule filters both halves; appended directly it would reach
    // just the second. The rule text begins with AND, which is why the wrapper supplies WHERE 1 =
    // 1.
    if (referencia)
        sql = "SELECT X.* FROM (" + sql + ") X WHERE 1 = 1" + vs::itens::RegraContaReferenciada(Referenciada(), "X.CODIGO_CONTA_CONTABIL");
    TValores p{{"codigo_empenho", d->FieldByName("CODIGO_EMPENHO")->Value()},
                       {"codigo_empresa", E.Cabecalho()->FieldByName("CODIGO_EMPRESA")->Value()},
                       {"codigo_objeto_custo", d->FieldByName("CODIGO_OBJETO_CUSTO")->Value()}};
    // The invoice parameter is bound only if the finished text names it, since that depends on the
    // reference rule having been added.
    if (sql.find(":SEQUENCIAL_NOTA_ENTRADA") != std::string::npos)
        p.push_back({"SEQUENCIAL_NOTA_ENTRADA", E.Cabecalho()->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value()});
    TConsultaTemp c(sql, p);
    // With no account found, the line keeps the account it has and the user can type one.
    if (c.q->IsEmpty()) return;
    // Writing the number is not enough, because the saved column is the code. Running the account
    // field's exit handler applies the same checks as typing and fills the code and the
    // description.
    Poe(d, "CONTA", c.q->FieldByName("CONTA")->Value());
    DBEdit3Exit(DBEdit3);
}

// Handles a typed or chosen commitment: derives what follows from it, then checks that it may be
// used and shows its description. An empty field is let through here.
void TF_Nota_Entrada_Detalhe_Custo_Novo::DBEdit2Exit(TObject*) {
    TDataSet* d = MainTable;
    if (!vchecaFormShow || !EmEdicao(d) || Nulo(d, "CODIGO_EMPENHO")) return;
    // Has to be stored before the account check below, which asks Novo_ou_Trocado whether it may
    // overwrite the cost object.
    new_conta = Num(d, "CODIGO_EMPENHO");
    if (DBEdit1->Enabled()) {
        if (plano_contas_unificado == 1) verifica_conta_contabil(d->FieldByName("CODIGO_EMPENHO")->Value());
        else ContaDoEmpenho();
    }
    TDataSet* cab = E.Cabecalho();
    // Both variants want an active, financial commitment in a group of type D or I. The unified
    // one also needs a bottom-level account with that number in the company or its head company,
    // narrowed by the reference rule. The other one needs a link between the commitment, the
    // company and at least one cost object of the user.
    std::string sql =
        plano_contas_unificado == 1
            ? std::string("SELECT /*PRG #1754*/ DISTINCT E.DESCRICAO FROM KODRU_GER.EMPENHO E, KODRU_GER.GRUPO_EMPENHO G"
                          " WHERE G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO AND G.TIPO IN ('D', 'I') AND E.ATIVO = 1"
                          " AND E.TIPO_EMPENHO_FINANCEIRO = 1 AND E.CODIGO_EMPENHO = :CODIGO_EMPENHO AND EXISTS (SELECT 1 FROM"
                          " KODRU_FIS.CONTA_CONTABIL CC WHERE CC.CONTA = E.CODIGO_EMPENHO AND ") +
                  kEmpresaOuMatriz + " AND " + kUltimoNivel +
                  vs::itens::RegraContaReferenciada(Referenciada(), "CC.CODIGO_CONTA_CONTABIL") + ")"
            : std::string("SELECT /*PRG #1754*/ DISTINCT E.DESCRICAO FROM KODRU_GER.EMPENHO E, KODRU_GER.GRUPO_EMPENHO G,"
                          " KODRU_GER.EMPENHO_CONTA EC WHERE G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO AND G.TIPO IN ('D', 'I')"
                          " AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1 AND E.CODIGO_EMPENHO = :CODIGO_EMPENHO"
                          " AND EC.CODIGO_EMPENHO = E.CODIGO_EMPENHO AND EC.CODIGO_EMPRESA = :CODIGO_EMPRESA"
                          " AND EC.CODIGO_OBJETO_CUSTO IN (") +
                  kObjetosDoUsuario + ")";
    TValores p{{"CODIGO_EMPENHO", d->FieldByName("CODIGO_EMPENHO")->Value()},
                       {"CODIGO_EMPRESA", cab->FieldByName("CODIGO_EMPRESA")->Value()}};
    if (sql.find(":SEQUENCIAL_NOTA_ENTRADA") != std::string::npos)
        p.push_back({"SEQUENCIAL_NOTA_ENTRADA", cab->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value()});
    TConsultaTemp e(sql, p);
    if (e.q->IsEmpty())
        Recusa(plano_contas_unificado == 1
                   ? "Esta conta contábil pode não estar cadastrada, pode não estar ativa ou não estar marcada como visível para o módulo "
                     "financeiro! Verifique o cadastro de Conta Contábil!"
                   : "Este empenho pode não estar cadastrado ou então não permitido para o usuário, pode não estar ativo ou não ser um "
                     "empenho financeiro! Verifique no cadastro de empenho!",
               mtWarning, DBEdit2);
    Poe(d, "DESCRICAO_EMPENHO", e.q->Fields[0]->Value());
}

// Checks the cost object against the user's rights and against the commitment, then shows its
// description. Clearing the field is accepted without a check.
void TF_Nota_Entrada_Detalhe_Custo_Novo::DBEdit1Exit(TObject*) {
    TDataSet* d = MainTable;
    if (!vchecaFormShow || !EmEdicao(d) || Nulo(d, "CODIGO_OBJETO_CUSTO") || !DBEdit1->Enabled()) return;
    TDataSet* cab = E.Cabecalho();
    // Reloads Q_ContaContabil first, because the condition added below is chosen from its
    // POSSUI_OBJETO_CUSTO value.
    if (plano_contas_unificado == 1) verifica_conta_contabil(d->FieldByName("CODIGO_EMPENHO")->Value());
    std::string sql = std::string("SELECT /*PRG #1754*/ O.DESCRICAO, O.ATIVO FROM KODRU_GER.OBJETO_CUSTO O WHERE O.CODIGO_OBJETO_CUSTO = "
                                  ":CODIGO_OBJETO_CUSTO AND O.CODIGO_OBJETO_CUSTO IN (") +
                      kObjetosDoUsuario + ")";
    if (plano_contas_unificado == 1) {
        // Above 1, the choice is limited to the cost objects listed for the account; with 0 or 1
        // the user's own rights are the one limit applied here.
        if (Num(Q_ContaContabil, "POSSUI_OBJETO_CUSTO") > 1)
            sql += " AND O.CODIGO_OBJETO_CUSTO IN (SELECT CO.CODIGO_OBJETO_CUSTO FROM KODRU_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO,"
                   " KODRU_FIS.CONTA_CONTABIL CC WHERE CO.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL AND CC.CONTA = :CODIGO_EMPENHO)";
    } else {
        // Without the unified plan, the commitment, the company and the cost object must appear
        // together in EMPENHO_CONTA.
        sql += " AND EXISTS (SELECT 1 FROM KODRU_GER.EMPENHO_CONTA EC WHERE EC.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO"
               " AND EC.CODIGO_EMPENHO = :CODIGO_EMPENHO AND EC.CODIGO_EMPRESA = :CODIGO_EMPRESA)";
    }
    TConsultaTemp o(sql, {{"CODIGO_OBJETO_CUSTO", d->FieldByName("CODIGO_OBJETO_CUSTO")->Value()},
                          {"CODIGO_EMPENHO", d->FieldByName("CODIGO_EMPENHO")->Value()},
                          {"CODIGO_EMPRESA", cab->FieldByName("CODIGO_EMPRESA")->Value()}});
    if (o.q->IsEmpty()) Recusa("Objeto Custo não cadastrado ou não permitido para o usuário!", mtWarning, DBEdit1);
    // ATIVO is selected instead of filtered, so the user is told whether the object is inactive or
    // not allowed at all.
    if (Num(o.q, "ATIVO") != 1) Recusa("Objeto de Custo não esta Ativo!!", mtWarning, DBEdit1);
    Poe(d, "DESCRICAO_OBJETO_CUSTO", o.q->FieldByName("DESCRICAO")->Value());
    // The fallback account in ContaDoEmpenho depends on the cost object, so a change of object can
    // lead to another account and the search is repeated.
    if (plano_contas_unificado != 1) ContaDoEmpenho();
}

// Turns the typed account number into the code that is saved. The account must be active, have no
// children and belong to the company or its head company; otherwise the entry is refused and the
// focus target is this field.
void TF_Nota_Entrada_Detalhe_Custo_Novo::DBEdit3Exit(TObject*) {
    TDataSet* d = MainTable;
    if (!vchecaFormShow || !EmEdicao(d) || Nulo(d, "CONTA")) return;
    TConsultaTemp c(std::string("SELECT /*PRG #1754*/ CC.CODIGO_CONTA_CONTABIL, CC.DESCRICAO FROM KODRU_FIS.CONTA_CONTABIL CC"
                                " WHERE CC.CONTA = :CONTA AND NVL(CC.ATIVO, 0) = 1 AND ") +
                        kEmpresaOuMatriz + " AND " + kUltimoNivel,
                    {{"CONTA", d->FieldByName("CONTA")->Value()}, {"CODIGO_EMPRESA", E.Cabecalho()->FieldByName("CODIGO_EMPRESA")->Value()}});
    if (c.q->IsEmpty()) Recusa("Conta contábil não cadastrada ou inativa!", mtWarning, DBEdit3);
    Poe(d, "CODIGO_CONTA_CONTABIL", c.q->Fields[0]->Value());
    Poe(d, "DESCRICAO_CONTA_CONTABIL", c.q->Fields[1]->Value());
}

double TF_Nota_Entrada_Detalhe_Custo_Novo::Referenciada() const {
    return Num(E.Q_VerificaNotasReferenciadas, "REFERENCIADA");
}

// Takes a lookup's result into the line. An empty result leaves the line untouched. Otherwise the
// dataset is put into edit if needed and the field's exit handler is called, so a chosen value
// passes the same checks and fills the same dependent fields as a typed one.
void TF_Nota_Entrada_Detalhe_Custo_Novo::Escolhe(TDBEdit* Campo, const Variant& Valor) {
    TDataSet* d = MainTable;
    if (Valor.IsNullOrEmpty() || !d) return;
    if (!EmEdicao(d)) d->Edit();
    d->FieldByName(Campo->DataField())->SetValue(Valor);
    if (Campo->OnExit) Campo->OnExit(Campo);
}

// The keys go into the look-up statements as numbers the program formats, never as typed text.
namespace {
// The format gives plain digits without separators, decimals or exponent: 1234567.0 becomes
// "1234567", which can stand in a statement as a number.
std::string Numero(double v) { return FormatFloat("0", v); }
}  // namespace

// Builds the list of commitments with the same conditions the exit handler checks, so a chosen row
// should pass when Escolhe runs that handler. Change the conditions in both places together.
void TF_Nota_Entrada_Detalhe_Custo_Novo::b_empenhoClick(TObject*) {
    if (!b_empenho->Enabled() || !MainTable) return;
    // Moving the focus first runs the enter handler, which records the old commitment; without it
    // a chosen value could be compared with an outdated one. It also lets the field being left
    // finish its own check before the list opens.
    if (DBEdit2->CanFocus()) DBEdit2->SetFocus();
    TDataSet* cab = E.Cabecalho();
    const std::string empresa = Numero(Num(cab, "CODIGO_EMPRESA")), nota = Numero(Num(cab, "SEQUENCIAL_NOTA_ENTRADA"));
    std::string sql;
    if (plano_contas_unificado == 1) {
        std::string conta = std::string("SELECT 1 FROM KODRU_FIS.CONTA_CONTABIL CC WHERE CC.CONTA = E.CODIGO_EMPENHO AND ") +
                            kEmpresaOuMatriz + " AND " + kUltimoNivel;
        conta += vs::itens::RegraContaReferenciada(Referenciada(), "CC.CODIGO_CONTA_CONTABIL");
        sql = "SELECT /*PRG #1754*/ DISTINCT E.DESCRICAO \"Descrição\", E.CODIGO_EMPENHO \"Conta Contábil\""
              " FROM KODRU_GER.EMPENHO E, KODRU_GER.GRUPO_EMPENHO G WHERE G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO"
              " AND G.TIPO IN ('D', 'I') AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1 AND EXISTS (" + conta + ")";
    } else {
        sql = std::string("SELECT /*PRG #1754*/ DISTINCT E.DESCRICAO \"Descrição\", E.CODIGO_EMPENHO \"Código Empenho\""
                          " FROM KODRU_GER.EMPENHO E, KODRU_GER.GRUPO_EMPENHO G, KODRU_GER.EMPENHO_CONTA EC"
                          " WHERE G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO AND G.TIPO IN ('D', 'I') AND E.ATIVO = 1"
                          " AND E.TIPO_EMPENHO_FINANCEIRO = 1 AND EC.CODIGO_EMPENHO = E.CODIGO_EMPENHO"
                          " AND EC.CODIGO_EMPRESA = :CODIGO_EMPRESA AND EC.CODIGO_OBJETO_CUSTO IN (") +
              kObjetosDoUsuario + ")";
    }
    // The lookup receives finished text, not parameters, so the placeholders are replaced by
    // numbers. All occurrences must go, since the company condition names :CODIGO_EMPRESA twice.
    // The replacement is case sensitive, so the fragments must keep these names in capitals.
    sql = StringReplace(StringReplace(sql, ":SEQUENCIAL_NOTA_ENTRADA", nota, rfReplaceAll), ":CODIGO_EMPRESA", empresa, rfReplaceAll);
    // The select list puts the description first and the code second; the 2 picks the code, which
    // is what the field stores.
    Escolhe(DBEdit2, F_PesquisaGlobal2->Open(sql, 2, 1, 1, pgWordSearch));
}

// Offers the user's active cost objects, narrowed by the account or by the commitment and company
// as in the exit handler. In the unified plan the narrowing relies on Q_ContaContabil having been
// loaded by verifica_conta_contabil for the current commitment.
void TF_Nota_Entrada_Detalhe_Custo_Novo::b_ObjetoCustoClick(TObject*) {
    if (!b_ObjetoCusto->Enabled() || !MainTable) return;
    if (DBEdit1->CanFocus()) DBEdit1->SetFocus();
    TDataSet* cab = E.Cabecalho();
    const std::string empresa = Numero(Num(cab, "CODIGO_EMPRESA")), empenho = Numero(Num(MainTable, "CODIGO_EMPENHO"));
    std::string sql = std::string("SELECT /*PRG #1754*/ O.DESCRICAO \"Descrição\", O.CODIGO_OBJETO_CUSTO \"Código\""
                                  " FROM KODRU_GER.OBJETO_CUSTO O WHERE O.ATIVO = 1 AND O.CODIGO_OBJETO_CUSTO IN (") +
                      kObjetosDoUsuario + ")";
    if (plano_contas_unificado == 1) {
        if (Num(Q_ContaContabil, "POSSUI_OBJETO_CUSTO") > 1)
            sql += " AND O.CODIGO_OBJETO_CUSTO IN (SELECT CO.CODIGO_OBJETO_CUSTO FROM KODRU_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO,"
                   " KODRU_FIS.CONTA_CONTABIL CC WHERE CO.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL AND CC.CONTA = " +
                   empenho + ")";
    } else {
        sql += " AND EXISTS (SELECT 1 FROM KODRU_GER.EMPENHO_CONTA EC WHERE EC.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO"
               " AND EC.CODIGO_EMPENHO = " + empenho + " AND EC.CODIGO_EMPRESA = " + empresa + ")";
    }
    Escolhe(DBEdit1, F_PesquisaGlobal2->Open(sql, 2, 1, 1, pgWordSearch));
}

// Lists bottom-level active accounts in classification order, under the reference rule. With the
// unified plan the panel holding this button is hidden, and the commitment lookup does this work.
void TF_Nota_Entrada_Detalhe_Custo_Novo::b_ContaContabilClick(TObject*) {
    if (!b_ContaContabil->Enabled() || !MainTable) return;
    if (DBEdit3->CanFocus()) DBEdit3->SetFocus();
    TDataSet* cab = E.Cabecalho();
    const std::string empresa = Numero(Num(cab, "CODIGO_EMPRESA")), nota = Numero(Num(cab, "SEQUENCIAL_NOTA_ENTRADA"));
    std::string sql = std::string("SELECT /*PRG #1754*/ CC.CONTA \"Conta\", CC.CLASSIFICACAO \"Classificação\", CC.DESCRICAO"
                                  " \"Descrição\" FROM KODRU_FIS.CONTA_CONTABIL CC WHERE NVL(CC.ATIVO, 0) = 1 AND ") +
                      kEmpresaOuMatriz + " AND " + kUltimoNivel;
    sql += vs::itens::RegraContaReferenciada(Referenciada(), "CC.CODIGO_CONTA_CONTABIL");
    sql += " ORDER BY CC.CLASSIFICACAO";
    sql = StringReplace(StringReplace(sql, ":SEQUENCIAL_NOTA_ENTRADA", nota, rfReplaceAll), ":CODIGO_EMPRESA", empresa, rfReplaceAll);
    // The field holds the account number: the first column is the one chosen.
    Escolhe(DBEdit3, F_PesquisaGlobal2->Open(sql, 1, 1, 1, pgWordSearch));
}

// Loads the rules of an account for the invoice's company and applies them to the line and to the
// cost object field. Callers also use it just to refresh Q_ContaContabil, whose columns they read
// afterwards.
void TF_Nota_Entrada_Detalhe_Custo_Novo::verifica_conta_contabil(const Variant& Conta) {
    TDataSet* d = MainTable;
    Q_ContaContabil->Close();
    Q_ContaContabil->ParamByName("CODIGO_EMPENHO")->SetValue(Conta);
    Q_ContaContabil->ParamByName("CODIGO_EMPRESA")->SetValue(E.Cabecalho()->FieldByName("CODIGO_EMPRESA")->Value());
    Q_ContaContabil->Open();
    std::string situacao = Txt(E.Cabecalho(), "SITUACAO");
    // The query has been reopened by now, so callers can still read the rules; for these
    // situations the line and the controls stay as they are.
    if (situacao == "C" || situacao == "F" || situacao == "R") return;
    bool trocado = Novo_ou_Trocado();
    if (trocado && EmEdicao(d)) Poe(d, "CONTA", Conta);
    double centro = Num(Q_ContaContabil, "POSSUI_CENTRO_CUSTO");
    // Three outcomes follow. An account with value 1 and its own cost object, say 30, puts 30 in
    // the line and locks the field. Value 1 without an object, or another nonzero value, leaves
    // the choice to the user. Value 0 clears the object and locks the field. The line's data
    // changes just for a new or changed commitment, while the locks are set each time.
    if (centro == 1 && !Nulo(Q_ContaContabil, "CODIGO_OBJETO_CUSTO")) {
        if (trocado && EmEdicao(d)) {
            Poe(d, "CODIGO_OBJETO_CUSTO", Q_ContaContabil->FieldByName("CODIGO_OBJETO_CUSTO")->Value());
            Poe(d, "DESCRICAO_OBJETO_CUSTO", Q_ContaContabil->FieldByName("DESCRICAO_OBJETO_CUSTO")->Value());
        }
        DBEdit1->SetReadOnly(true);
        b_ObjetoCusto->SetEnabled(false);
    } else if (centro != 0) {
        DBEdit1->SetReadOnly(false);
        b_ObjetoCusto->SetEnabled(true);
    } else {
        if (trocado && EmEdicao(d)) {
            Poe(d, "CODIGO_OBJETO_CUSTO", Variant::Null());
            Poe(d, "DESCRICAO_OBJETO_CUSTO", Variant::Null());
        }
        DBEdit1->SetReadOnly(true);
        b_ObjetoCusto->SetEnabled(false);
    }
}

// ---------------------------------------------------------------- the group

TCustoNotaEntrada::TCustoNotaEntrada(TF_Nota_Entrada_Detalhe_Novo& Editor) : TComponent(&Editor), E(Editor) {
    SetName("Custo");
    TQuery* q = E.Q_DistribuicaoCusto;
    q->SQL.SetText(kSelecao);
    // Posted lines stay in memory until the updates are applied. The select joins several tables,
    // so the update object supplies the statements that write to the line's own table.
    q->CachedUpdates = true;
    Upd_DistribuicaoCusto = NovoComponente<TUpdateSQL>(this, nullptr, "Upd_DistribuicaoCusto");
    // Returns a row when the commitment also appears in the cost distribution of the invoice's
    // items; b_ModificaCustoClick uses it to send such a change back to the item.
    Q_validaAlteracaoDistribuicao = NovaConsulta(
        &E, "Q_validaAlteracaoDistribuicao",
        "SELECT /*PRG #1754*/ N.ID_NOTA_ENTRADA_CUSTO FROM KODRU_MAT.NOTA_ENTRADA_CUSTO N WHERE N.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA"
        " AND N.CODIGO_EMPENHO = :CODIGO_EMPENHO AND EXISTS (SELECT 1 FROM KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA O"
        " WHERE O.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA AND O.CODIGO_EMPENHO = N.CODIGO_EMPENHO)");
    Upd_DistribuicaoCusto->ModifySQL.SetText(kModifica);
    Upd_DistribuicaoCusto->InsertSQL.SetText(kInsere);
    Upd_DistribuicaoCusto->DeleteSQL.SetText(kExclui);
    q->SetUpdateObject(Upd_DistribuicaoCusto);
    q->AfterInsert = [this](TDataSet* d) { Q_DistribuicaoCustoAfterInsert(d); };
    q->BeforePost = [this](TDataSet* d) { Q_DistribuicaoCustoBeforePost(d); };
    q->AfterScroll = [this](TDataSet* d) { Q_DistribuicaoCustoAfterScroll(d); };
    E.Q_Total_Custo->SQL.SetText(kTotal);
    // Besides formatting the two amounts, each opening of the balance re-evaluates the due-date
    // buttons, so ReabreTotal has that effect wherever it is called.
    E.Q_Total_Custo->AfterOpen = [this](TDataSet* d) {
        for (const char* c : {"VALOR_DISTRIBUIDO", "A_DISTRIBUIR"})
            if (TField* f = d->FindField(c)) f->DisplayFormat = ",0.00";
        Q_Total_CustoAfterOpen(d);
    };
    auto botao = [&](const char* nome, const char* dica) {
        auto* b = NovoComponente<TSpeedButton>(&E, E.Panel16, nome);
        b->SetHint(dica);
        b->SetShowHint(true);
        return b;
    };
    b_AdicionaCusto = botao("b_AdicionaCusto", "Adiciona registro ");
    b_ModificaCusto = botao("b_ModificaCusto", "Modifica registro ");
    b_ExcluiCusto = botao("b_ExcluiCusto", "Exclui registro ");
    b_AdicionaCusto->OnClick = [this](TObject*) { b_AdicionaCustoClick(); };
    b_ModificaCusto->OnClick = [this](TObject*) { b_ModificaCustoClick(); };
    b_ExcluiCusto->OnClick = [this](TObject*) { b_ExcluiCustoClick(); };
    PopupMenu8 = NovoComponente<TPopupMenu>(&E, nullptr, "PopupMenu8");
    // The menu goes through the buttons, so there is one handler for each action. The items are
    // owned by the editor and keep fixed names because the scroll handler finds "Exclui8" there by
    // name.
    NovoItemMenu(&E, PopupMenu8, "Adiciona8", "Adiciona", "Insert")->OnClick = [this](TObject*) { b_AdicionaCusto->Click(); };
    NovoItemMenu(&E, PopupMenu8, "Modifica8", "Modifica", "Enter")->OnClick = [this](TObject*) { b_ModificaCusto->Click(); };
    NovoItemMenu(&E, PopupMenu8, "Exclui8", "Exclui", "Ctrl+Del")->OnClick = [this](TObject*) { b_ExcluiCusto->Click(); };
    E.grdCusto->SetPopupMenu(PopupMenu8);
    E.grdCusto->OnDblClick = [this](TObject*) { b_ModificaCusto->Click(); };
}

double TCustoNotaEntrada::Nota() const { return Num(E.Cabecalho(), "SEQUENCIAL_NOTA_ENTRADA"); }

// Builds the line dialog once, on first need, and registers it with the editor. The actions and
// BeforePost get it from here, so whichever comes first creates it.
TF_Nota_Entrada_Detalhe_Custo_Novo* TCustoNotaEntrada::EditorLinha() {
    if (!linha_) {
        linha_ = new TF_Nota_Entrada_Detalhe_Custo_Novo(&E, E);
        F_Nota_Entrada_Detalhe_Custo_Novo = linha_;
        E.InstalaSubForm(sfCusto, linha_);
    }
    return linha_;
}

// Reads the balance again for the invoice. With a total of 1000.00 and stored lines of 600.00 and
// 250.00 it gives 850.00 distributed and 150.00 to distribute. The sum comes from the table, so a
// line still held in the cached updates is not counted.
void TCustoNotaEntrada::ReabreTotal() {
    TQuery* t = E.Q_Total_Custo;
    t->Close();
    t->ParamByName("SEQUENCIAL_NOTA_ENTRADA")->SetAsFloat(Nota());
    t->Open();
}

// Adds a line, once the entry date and the balance allow it.
void TCustoNotaEntrada::b_AdicionaCustoClick() {
    if (!b_AdicionaCusto->Enabled()) return;
    TDataSet* cab = E.Cabecalho();
    if (AntesDoSistemaCusto(cab)) Recusa("Data de Entrada menor que a Data do Sistema de Custo!!!", mtWarning);
    // The balance is computed from the stored invoice, so pending header changes are saved first;
    // otherwise a new total would be missed. The header then goes back to edit, as the user had
    // it.
    if (EmEdicao(cab)) {
        E.Grava();
        if (!EmEdicao(cab)) cab->Edit();
    }
    ReabreTotal();
    // Both values are needed to recognise a finished distribution. A 500.00 invoice with 500.00
    // distributed is refused, while an invoice of 0 without lines also has a balance of 0 but may
    // still receive one. An overrun, such as -10.00, is not stopped here.
    if (Num(E.Q_Total_Custo, "A_DISTRIBUIR") == 0 && Num(E.Q_Total_Custo, "VALOR_DISTRIBUIDO") > 0)
        Recusa("Não há mais Saldo a ser Distribuído!!!", mtWarning);
    EditorLinha()->NovoRegistro(E.Q_DistribuicaoCusto);
    ReabreTotal();
}

// The user's rights on the distribution, and on approved or visaed titles when payments are approved.
void TCustoNotaEntrada::VerificaPermissao(const std::string& Sem, const std::string& SemAprovados) {
    // Sem is the message for lacking the basic right and SemAprovados the one for titles. Without
    // the payment approval setting the titles are not looked at.
    TConsultaTemp u("SELECT /*PRG #1754*/ NVL(PERMITE_EXCLUIR_DISTRIB_FIN, 0) PERMITE, NVL(ALTERAR_DISTRIBUICAO, 0) ALTERA"
                    " FROM KODRU_RH.FUNCIONARIO WHERE UPPER(USERNAME) = UPPER(USER)");
    if (Num(u.q, "PERMITE") == 0) Recusa(Sem, mtInformation);
    if (VarToStr(ValorConfiguracao("APROVACAO_PAGAMENTO")) != "1") return;
    TQuery* t = E.Q_Titulo_Pagar;
    if (!t->Active() || t->IsEmpty()) return;
    // Every title of the invoice, whichever is current.
    for (t->First(); !t->Eof(); t->Next()) {
        std::string s = Txt(t, "SITUACAO_APROVACAO");
        // One title in situation A or V whose origin is not P is enough to refuse a user without
        // the ALTERAR_DISTRIBUICAO right. The loop moves the titles' cursor and does not put it
        // back.
        if ((s == "A" || s == "V") && Txt(t, "ORIGEM") != "P" && !u.q->IsEmpty() && Num(u.q, "ALTERA") == 0)
            Recusa(SemAprovados, mtInformation);
    }
}

// Changes the current line, after ruling out lines that come from the items. Those two refusals
// stand before the Enabled test, so their explanation does not depend on the button's state.
void TCustoNotaEntrada::b_ModificaCustoClick() {
    TQuery* q = E.Q_DistribuicaoCusto;
    if (!q->Active() || q->IsEmpty()) return;
    TQuery* v = Q_validaAlteracaoDistribuicao;
    v->Close();
    v->ParamByName("SEQUENCIAL_NOTA_ENTRADA")->SetValue(Variant(Nota()));
    v->ParamByName("CODIGO_EMPENHO")->SetValue(q->FieldByName("CODIGO_EMPENHO")->Value());
    v->Open();
    if (!v->IsEmpty())
        Recusa("Não é permitido alterar esta Distribuição Financeira pois ela é proveniente da distribuição do item. Por favor, altere a "
               "distribuição pelo item !",
               mtInformation);
    if (Txt(q, "ORIGEM") == "A")
        Recusa("Não é permitido alterar esta Distribuição Financeira pois ela é proveniente da distribuição do item.\rCaso deseje alterá-lo, "
               "verifique as configurações de Conta Contábil e Objeto de Custo do Material!",
               mtInformation);
    if (!b_ModificaCusto->Enabled()) return;
    // The key is kept because the permission check and the saving of the header can leave the
    // dataset on another row; Locate returns to the chosen line after each of them.
    Variant atual = q->FieldByName("ID_NOTA_ENTRADA_CUSTO")->Value();
    VerificaPermissao("Usuário não possui permissão para alterar a Distribuição Financeira !",
                      "Usuário não possui permissão para alterar a Distribuição Financeira de Títulos Aprovados ou Vistados !");
    q->Locate("ID_NOTA_ENTRADA_CUSTO", atual);
    TDataSet* cab = E.Cabecalho();
    TF_Nota_Entrada_Detalhe_Custo_Novo* f = EditorLinha();
    // An invoice in situation F is not saved, and its header is not put into edit; the dialog then
    // shows the line locked.
    if (EmEdicao(cab) && Txt(cab, "SITUACAO") != "F") {
        try {
            E.Grava();
        } catch (const EAbort&) {
            // A refusal ends the whole action. This handler has to stand before the general one,
            // which would otherwise turn the refusal into a warning and go on to open the line.
            throw;
        } catch (const std::exception& e) {
            // The line still opens; the header's own changes are given up and said so.
            Application->MessageBox(e.what(), "Atenção", MB_ICONWARNING | MB_OK);
            cab->Cancel();
        }
        // Both a successful save and the cancel above can end the edit, so the header is returned
        // to it in either case.
        if (!EmEdicao(cab)) cab->Edit();
        q->Locate("ID_NOTA_ENTRADA_CUSTO", atual);
    }
    // Lowered again so that the exit handlers stay quiet while the next line loads and FormShow
    // puts the focus on the amount.
    f->vchecaFormShow = false;
    f->AlteraRegistro(q);
    ReabreTotal();
}

// Deletes the current line after the permission check. Lines of origin A are kept out by the
// button's state, which the scroll handler sets, so the Enabled test carries that rule.
void TCustoNotaEntrada::b_ExcluiCustoClick() {
    if (!b_ExcluiCusto->Enabled()) return;
    TQuery* q = E.Q_DistribuicaoCusto;
    if (!q->Active() || q->IsEmpty()) return;
    Variant atual = q->FieldByName("ID_NOTA_ENTRADA_CUSTO")->Value();
    VerificaPermissao("Usuário não possui permissão para excluir a Distribuição Financeira !",
                      "Usuário não possui permissão para excluir a Distribuição Financeira de Títulos Aprovados ou Vistados !");
    q->Locate("ID_NOTA_ENTRADA_CUSTO", atual);
    EditorLinha()->ExcluiRegistro(q);
    ReabreTotal();
}

// Fills a new line. ORIGEM gets M, which differs from the A that blocks changing and deleting. The
// balance is reopened before it is read, so the proposed amount is what remains: with 1000.00 in
// total and 600.00 stored, the line starts at 400.00.
void TCustoNotaEntrada::Q_DistribuicaoCustoAfterInsert(TDataSet* d) {
    Poe(d, "ID_NOTA_ENTRADA_CUSTO", Variant(ProximaSequencia("KODRU_MAT.SQ_NOTA_ENTRADA_CUSTO")));
    Poe(d, "SEQUENCIAL_NOTA_ENTRADA", Variant(Nota()));
    Poe(d, "ORIGEM", Variant("M"));
    ReabreTotal();
    Poe(d, "VALOR", E.Q_Total_Custo->FieldByName("A_DISTRIBUIR")->Value());
}

// Last check before a line is posted, repeating the field checks because values can change without
// a field being left. A BeforePost handler holds a post back by raising an exception, so each
// refusal has to leave that way. The dialog is fetched for its fields, which are passed on with
// the refusals.
void TCustoNotaEntrada::Q_DistribuicaoCustoBeforePost(TDataSet* d) {
    TDataSet* cab = E.Cabecalho();
    TF_Nota_Entrada_Detalhe_Custo_Novo* f = EditorLinha();
    Variant empresa = cab->FieldByName("CODIGO_EMPRESA")->Value(), empenho = d->FieldByName("CODIGO_EMPENHO")->Value();
    int unificado = E.plano_contas_unificado;
    // The invoice's related-document rule narrows the accounts a budget item may be.
    const std::string referenciada =
        vs::itens::RegraContaReferenciada(Num(E.Q_VerificaNotasReferenciadas, "REFERENCIADA"), "CC.CODIGO_CONTA_CONTABIL");
    const Variant nota = cab->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value();
    if (!Nulo(d, "CODIGO_EMPENHO") && !Nulo(d, "CODIGO_OBJETO_CUSTO")) {
        TValores v{{"CODIGO_OBJETO_CUSTO", d->FieldByName("CODIGO_OBJETO_CUSTO")->Value()}, {"Codigo_Empenho", empenho},
                   {"CODIGO_EMPRESA", empresa}};
        if (!referenciada.empty()) v.push_back({"SEQUENCIAL_NOTA_ENTRADA", nota});
        // The pair must be linked for the company in EMPENHO_CONTA, and the object must be one of
        // the user's.
        if (unificado == 0) {
            TConsultaTemp o(std::string("SELECT /*PRG #1754*/ O.DESCRICAO FROM KODRU_GER.OBJETO_CUSTO O WHERE O.CODIGO_OBJETO_CUSTO = "
                                        ":CODIGO_OBJETO_CUSTO AND O.CODIGO_OBJETO_CUSTO IN (") +
                                kObjetosDoUsuario +
                                ") AND EXISTS (SELECT 1 FROM KODRU_GER.EMPENHO_CONTA EC WHERE EC.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO"
                                " AND EC.CODIGO_EMPENHO = :Codigo_Empenho AND EC.CODIGO_EMPRESA = :CODIGO_EMPRESA)",
                            v);
            if (o.q->IsEmpty()) Recusa("Objeto Custo e Empenho não cadastrados ou não permitido para o usuário!", mtWarning, f->DBEdit1);
        } else {
            // An account without a list of cost objects accepts any active object of the user. An
            // account with a list accepts those on it, provided the account also meets the
            // company, bottom-level and reference conditions.
            TConsultaTemp o(std::string("SELECT /*PRG #1754*/ O.DESCRICAO FROM KODRU_GER.OBJETO_CUSTO O WHERE O.CODIGO_OBJETO_CUSTO = "
                                        ":CODIGO_OBJETO_CUSTO AND O.ATIVO = 1 AND O.CODIGO_OBJETO_CUSTO IN (") +
                                kObjetosDoUsuario +
                                ") AND (NOT EXISTS (SELECT 1 FROM KODRU_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO, KODRU_FIS.CONTA_CONTABIL CC"
                                " WHERE CO.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL AND CC.CONTA = :Codigo_Empenho) OR EXISTS (SELECT 1"
                                " FROM KODRU_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO, KODRU_FIS.CONTA_CONTABIL CC WHERE CO.CODIGO_CONTA_CONTABIL ="
                                " CC.CODIGO_CONTA_CONTABIL AND CO.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO AND CC.CONTA = :Codigo_Empenho"
                                " AND " +
                                kEmpresaOuMatriz + " AND " + kUltimoNivel + referenciada + "))",
                            v);
            // The empty result counts as an error when the account's POSSUI_OBJETO_CUSTO is above
            // 1, the same limit the field's exit handler and the lookup use.
            if (o.q->IsEmpty() && Num(E.Q_ContaContabil, "POSSUI_OBJETO_CUSTO") > 1)
                Recusa("Objeto Custo e Conta Contábil não cadastrados ou não permitido para o usuário!", mtWarning, f->DBEdit1);
        }
    }
    if (!Nulo(d, "CODIGO_EMPENHO")) {
        TConsultaTemp g("SELECT /*PRG #1754*/ G.TIPO FROM KODRU_GER.EMPENHO E, KODRU_GER.GRUPO_EMPENHO G"
                        " WHERE G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO AND E.CODIGO_EMPENHO = :E",
                        {{"E", empenho}});
        // An unknown commitment gives an empty type and is refused with the same message as one
        // from another kind of group.
        std::string tipo = g.q->IsEmpty() ? "" : Txt(g.q, "TIPO");
        if (tipo != "D" && tipo != "I")
            Recusa("O empenho deve pertencer a um grupo de empenho do tipo 'Despesas' ou 'Não Operacionais' !", mtError, f->DBEdit2);
    }
    if (!Nulo(d, "CONTA")) {
        TConsultaTemp c(std::string("SELECT /*PRG #1754*/ CC.CODIGO_CONTA_CONTABIL, ") + kUltimoNivel +
                            " ULTIMO FROM KODRU_FIS.CONTA_CONTABIL CC WHERE CC.CONTA = :CONTA AND " + kEmpresaOuMatriz,
                        {{"CONTA", d->FieldByName("CONTA")->Value()}, {"CODIGO_EMPRESA", empresa}});
        if (c.q->IsEmpty()) Recusa("Conta Contábil inválida !", mtError, f->DBEdit3);
        if (Num(c.q, "ULTIMO") != 1) Recusa("Conta Contábil não é do último nível !", mtError, f->DBEdit3);
        // The code is taken from the number once more, which covers a number that reached the line
        // without passing the field's exit handler.
        Poe(d, "CODIGO_CONTA_CONTABIL", c.q->Fields[0]->Value());
    }
    if (f->plano_contas_unificado == 1) {
        // Must run before the checks below: it loads the rules they read and, for a new or changed
        // commitment, may fill or clear the cost object they test.
        f->verifica_conta_contabil(empenho);
        TQuery* cc = f->Q_ContaContabil;
        // Here the limit is above 0, so with the value 1 the pair must be listed for the account
        // even though the lookup does not narrow its rows for that value.
        if (!Nulo(d, "CODIGO_OBJETO_CUSTO") && Num(cc, "POSSUI_OBJETO_CUSTO") > 0) {
            TConsultaTemp p("SELECT /*PRG #1754*/ COUNT(*) FROM KODRU_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO, KODRU_GER.OBJETO_CUSTO O"
                            " WHERE O.CODIGO_OBJETO_CUSTO = CO.CODIGO_OBJETO_CUSTO AND O.ATIVO = 1 AND CO.CODIGO_CONTA_CONTABIL = :C"
                            " AND CO.CODIGO_OBJETO_CUSTO = :O",
                            {{"C", cc->FieldByName("CODIGO_CONTA_CONTABIL")->Value()},
                             {"O", d->FieldByName("CODIGO_OBJETO_CUSTO")->Value()}});
            if (p.q->Fields[0]->AsInteger() == 0)
                Recusa("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ", mtError, f->DBEdit1);
        }
        // An account with POSSUI_CENTRO_CUSTO 0 must be posted without a cost object. The field is
        // locked for such accounts, but an existing line may still carry an object from before.
        if (!cc->IsEmpty() && Num(cc, "POSSUI_CENTRO_CUSTO") == 0 && !Nulo(d, "CODIGO_OBJETO_CUSTO"))
            Recusa("Objeto de Custo não Permitido! A Conta Contábil " + Txt(d, "CODIGO_EMPENHO") +
                       " não requer Objeto de Custo! Verifique o Cadastro de Plano de Contas !",
                   mtError, f->DBEdit1);
        if (!Nulo(d, "CODIGO_EMPENHO")) {
            // Checks the commitment as an account: active, financial, and matched by a
            // bottom-level account of the company or its head company. The invoice parameter goes
            // along just when the reference rule put it in the text.
            TConsultaTemp e(std::string("SELECT /*PRG #1754*/ COUNT(*) FROM KODRU_GER.EMPENHO E WHERE E.CODIGO_EMPENHO = :E AND E.ATIVO = 1"
                                        " AND E.TIPO_EMPENHO_FINANCEIRO = 1 AND EXISTS (SELECT 1 FROM KODRU_FIS.CONTA_CONTABIL CC"
                                        " WHERE CC.CONTA = E.CODIGO_EMPENHO AND ") +
                                kEmpresaOuMatriz + " AND " + kUltimoNivel + referenciada + ")",
                            referenciada.empty() ? TValores{{"E", empenho}, {"CODIGO_EMPRESA", empresa}}
                                                 : TValores{{"E", empenho}, {"CODIGO_EMPRESA", empresa}, {"SEQUENCIAL_NOTA_ENTRADA", nota}});
            if (e.q->Fields[0]->AsInteger() == 0)
                Recusa("Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! É necessário configurá-la no "
                       "cadastro de Plano de Contas! ",
                       mtError, f->DBEdit2);
        }
    }
}

// Follows the current line: refreshes the balance and allows deletion unless the line has origin A
// or the list is empty. The button and the menu item are set together so they agree. In situation
// F it returns first and leaves both as they were.
void TCustoNotaEntrada::Q_DistribuicaoCustoAfterScroll(TDataSet* d) {
    if (Txt(E.Cabecalho(), "SITUACAO") == "F") return;
    ReabreTotal();
    bool manual = d->Active() && !d->IsEmpty() && Txt(d, "ORIGEM") != "A";
    b_ExcluiCusto->SetEnabled(manual);
    if (TMenuItem* m = dynamic_cast<TMenuItem*>(E.FindComponent("Exclui8"))) m->SetEnabled(manual);
}

// Ties the due dates to the distribution: they open for editing once the whole value has been
// distributed. The rule applies to invoices entered on or after the cut-off; without a cut-off or
// an entry date the controls are left alone.
void TCustoNotaEntrada::Q_Total_CustoAfterOpen(TDataSet* t) {
    TDataSet* cab = E.Cabecalho();
    Variant corte = ValorConfiguracao("Data_Sistema_Custo_NE");
    if (corte.IsNullOrEmpty() || Nulo(cab, "DATA_ENTRADA") || AntesDoSistemaCusto(cab)) return;
    TControl* botoes[] = {E.b_add_vencimento, E.b_modifica_vencimento, E.b_exclui_vencimento};
    TMenuItem* menus[] = {dynamic_cast<TMenuItem*>(E.FindComponent("Adiciona3")), dynamic_cast<TMenuItem*>(E.FindComponent("Modifica3")),
                          dynamic_cast<TMenuItem*>(E.FindComponent("Exclui3"))};
    // Buttons and menu items share the index: 0 adds, 1 modifies, 2 deletes. A menu item that is
    // not found is skipped and its button is still set.
    auto poe = [&](int i, bool ligado) {
        botoes[i]->SetEnabled(ligado);
        if (menus[i]) menus[i]->SetEnabled(ligado);
    };
    E.grd_Titulo_Pagar->SetEnabled(true);
    // Any difference blocks all three actions, in either direction: 150.00 still to distribute or
    // 5.00 too much. The exact comparison with zero works because the query rounds the balance to
    // two decimals.
    if (Num(t, "A_DISTRIBUIR") != 0) {
        for (int i = 0; i < 3; ++i) poe(i, false);
        return;
    }
    bool livre = E.v_credito_icms_ativo_permanente == 0;
    // With the balance at zero, the ICMS credit flag must also be 0 for anything to be enabled. In
    // situation F, or when vObrigatorioTituloPagar is 2, due dates may be modified but not added
    // or deleted.
    if (Txt(cab, "SITUACAO") != "F" && E.vObrigatorioTituloPagar != 2) {
        for (int i = 0; i < 3; ++i) poe(i, livre);
    } else {
        poe(0, false);
        poe(1, livre);
        poe(2, false);
    }
}
