/*
 * Runs a selection form that lists a supplier's travel expenses not yet tied to an item cost line,
 * lets the user mark some of them, and turns the marked ones into cost lines of one entry-note
 * item. The query Q_ViagemDespesa is the shared state: searching replaces its SQL, marking edits
 * its SELECIONADO column in the cache, and the total is summed from its rows. Marks stay in memory
 * until saving, which inserts the lines and writes their ids back to the expenses in one
 * transaction. The query's supplier and company parameters must be set before it is opened.
 */
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Despesa_Novo.h"

#include <tuple>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/U_KODRU.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Distribuicao.h"

using namespace vs::itens;

namespace {

// Pairs the caption the user sees with the column alias of the base query, so a choice in the
// search box can be mapped back to SQL.
struct TColunaDespesa {
    const char* titulo;
    const char* campo;
};
// Feeds both the grid columns and the search field list, in this order. Since campo is
// concatenated into the search SQL, it must match an alias exposed by the base query. FormShow
// preselects an entry by position, so inserting or reordering rows here shifts that default.
const TColunaDespesa kColunas[] = {{"Selecionado", "SELECIONADO"},
                                   {"Viagem", "ID_CTE_VIAGEM"},
                                   {"Cód. Veiculo", "ID_BEM"},
                                   {"Descrição Veiculo", "DESCRICAO_BEM"},
                                   {"Conta", "CONTA_CONTABIL"},
                                   {"Descrição Conta", "DESCRICAO_CONTA"},
                                   {"Cód. Obj. Custo", "CODIGO_OBJETO_CUSTO"},
                                   {"Descrição Objeto Custo", "DESCRICAO_OBJ_CUSTO"},
                                   {"Valor Despesa", "DESPESA_VALOR"}};
// Fields searched as text, ignoring case. A column of kColunas that is absent from this list has
// its search value parsed as a number, so a new text column must be added here too.
const char* const kTextos[] = {"DESCRICAO_BEM", "DESCRICAO_CONTA", "DESCRICAO_OBJ_CUSTO"};

}  // namespace

TF_Nota_Entrada_Detalhe_Item_Despesa_Novo::TF_Nota_Entrada_Detalhe_Item_Despesa_Novo(TComponent* AOwner,
                                                                                     TDistribuicaoItem& Aba)
    : TF_EntryGrid2(AOwner), A(Aba) {
    SetName("F_Nota_Entrada_Detalhe_Item_Despesa_Novo");
    SetCaption("Distribuição Financiera de Despesa");
    // The outer SELECT lets a search append its own WHERE using aliases such as DESCRICAO_BEM,
    // which the inner WHERE could not refer to. SELECIONADO is a constant 0, so marks exist only
    // in the opened dataset and each new opening starts with none. The IS NULL test keeps out
    // expenses that already have a cost line.
    sqlBase_ =
        "SELECT * FROM (SELECT /*PRG #1757*/ D.ID_CTE_VIAGEM, D.ID_CTE_VIAGEM_DESPESA, D.ID_OBJETO_CUSTO_ITEM_ENTRADA,"
        " D.QUANTIDADE, D.DESPESA_VALOR, D.ID_BEM, B.DESCRICAO DESCRICAO_BEM, D.CODIGO_CONTA_CONTABIL,"
        " C.CONTA CONTA_CONTABIL, C.DESCRICAO DESCRICAO_CONTA, D.CODIGO_OBJETO_CUSTO, O.DESCRICAO DESCRICAO_OBJ_CUSTO,"
        " 0 SELECIONADO FROM KODRU_FIS.CTE_VIAGEM_DESPESA D"
        " LEFT JOIN KODRU_FIS.BEM B ON B.ID_BEM = D.ID_BEM"
        " LEFT JOIN KODRU_FIS.CONTA_CONTABIL C ON C.CODIGO_CONTA_CONTABIL = D.CODIGO_CONTA_CONTABIL"
        " LEFT JOIN KODRU_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = D.CODIGO_OBJETO_CUSTO"
        " WHERE D.CODIGO_FORNECEDOR = :codigo_fornecedor AND C.CODIGO_EMPRESA = :codigo_empresa"
        " AND D.ID_OBJETO_CUSTO_ITEM_ENTRADA IS NULL)";
    Q_ViagemDespesa = NovoComponente<TQuery>(this, nullptr, "Q_ViagemDespesa");
    Q_ViagemDespesa->DatabaseName = "Data_Base";
    // Posted edits stay in the client cache until ApplyUpdates, which lets the user tick rows
    // without touching the database.
    Q_ViagemDespesa->CachedUpdates = true;
    Q_ViagemDespesa->SQL.SetText(sqlBase_);
    UpdateSQL1 = NovoComponente<TUpdateSQL>(this, nullptr, "UpdateSQL1");
    // The joined result has no single table to update, so this statement does the writing. It
    // stores only the link to the cost line; SELECIONADO is never saved. The OLD_ prefix picks the
    // key value the row had before editing.
    UpdateSQL1->ModifySQL.SetText("UPDATE KODRU_FIS.CTE_VIAGEM_DESPESA SET ID_OBJETO_CUSTO_ITEM_ENTRADA ="
                                  " :ID_OBJETO_CUSTO_ITEM_ENTRADA WHERE ID_CTE_VIAGEM_DESPESA = :OLD_ID_CTE_VIAGEM_DESPESA");
    Q_ViagemDespesa->SetUpdateObject(UpdateSQL1);
    Q_ViagemDespesa->AfterOpen = [](TDataSet* d) {
        if (TField* f = d->FindField("DESPESA_VALOR")) f->DisplayFormat = "0.00";
    };
    // Ticking a row by hand refreshes the total as soon as the row is posted. Marca and
    // btnGravarClick detach this handler while they post in a loop.
    Q_ViagemDespesa->AfterPost = [this](TDataSet*) { AtualizaTotal(); };
    ds_ViagemDespesa = NovoComponente<TDataSource>(this, nullptr, "ds_ViagemDespesa");
    ds_ViagemDespesa->SetDataSet(Q_ViagemDespesa);
    grdClientes = NovoComponente<TDBGrid>(this, this, "grdClientes");
    grdClientes->SetDataSource(ds_ViagemDespesa);
    for (const auto& c : kColunas) {
        TColumn* col = grdClientes->Columns()->Add();
        col->SetFieldName(c.campo);
        col->Title()->SetCaption(c.titulo);
    }
    ComboCampo = NovoComponente<TComboBox>(this, this, "ComboCampo");
    ComboBox2 = NovoComponente<TComboBox>(this, this, "ComboBox2");
    for (const char* o : {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"}) ComboBox2->Items()->Add(o);
    edPesquisa = NovoComponente<TEdit>(this, this, "edPesquisa");
    // Leaving the box with text in it starts the search. Leaving it blank does nothing, so
    // removing a filter takes the Localizar button.
    edPesquisa->OnExit = [this](TObject*) {
        if (!Trim(edPesquisa->Text()).empty()) btnLocalizarClick();
    };
    auto botao = [this](const char* nome, const char* titulo, const char* dica) {
        auto* b = NovoComponente<TButton>(this, this, nome);
        b->SetCaption(titulo);
        b->SetHint(dica);
        return b;
    };
    btnGravar = botao("btnGravar", "&Grava", "");
    btnLocalizar = botao("btnLocalizar", "&Localizar", "");
    btnMarcarTodosImportar = botao("btnMarcarTodosImportar", "", "Selecionar Todos");
    btnDesmarcarTodosImportar = botao("btnDesmarcarTodosImportar", "", "Desmarcar Todos");
    btnInverterTodosImportar = botao("btnInverterTodosImportar", "", "Inverter Seleção");
    lblTotal = NovoComponente<TLabel>(this, this, "lblTotal");
    // The search fields' labels (each focuses its field) and the total's.
    for (auto [nome, titulo, campo] : {std::tuple<const char*, const char*, TWinControl*>{"lblComboCampo", "&Campo", ComboCampo},
                                       {"lblComboBox2", "&Operador", ComboBox2},
                                       {"lblEdPesquisa", "Co&nteúdo", edPesquisa}}) {
        auto* l = NovoComponente<TLabel>(this, this, nome);
        l->SetCaption(titulo);
        l->SetFocusControl(campo);
    }
    NovoComponente<TLabel>(this, this, "lblTotalSelecionado")->SetCaption("Total Selecionado:");
    btnGravar->OnClick = [this](TObject*) { btnGravarClick(); };
    btnLocalizar->OnClick = [this](TObject*) { btnLocalizarClick(); };
    btnMarcarTodosImportar->OnClick = [this](TObject*) { btnMarcarTodosImportarClick(); };
    btnDesmarcarTodosImportar->OnClick = [this](TObject*) { btnDesmarcarTodosImportarClick(); };
    btnInverterTodosImportar->OnClick = [this](TObject*) { btnInverterTodosImportarClick(); };
    for (TSpeedButton* b : {B_Novo, B_Altera, B_Exclui, B_Filtro, B_Print}) b->SetVisible(false);
    FormCreate(this);
    MainTable = Q_ViagemDespesa;
}

void TF_Nota_Entrada_Detalhe_Item_Despesa_Novo::FormShow(TObject* Sender) {
    // An already open query skips the inherited show step.
    if (!Q_ViagemDespesa->Active()) TF_EntryGrid2::FormShow(Sender);
    // Cleared first so that showing the form again does not duplicate the entries.
    ComboCampo->Items()->Clear();
    for (const auto& c : kColunas) ComboCampo->Items()->Add(c.titulo);
    // Zero-based position in kColunas: 2 is "Cód. Veiculo", that is, ID_BEM. The operator box
    // below starts at "Contendo".
    ComboCampo->SetItemIndex(2);
    ComboBox2->SetItemIndex(0);
    lblTotal->SetCaption(FormatFloat(",0000000000.00", 0));
}

// Builds the filter from the chosen field, operator and text. "Descrição Veiculo", "Contendo" and
// "abc" give UPPER (DESCRICAO_BEM) LIKE :pValor bound to %ABC%, while "Cód. Veiculo", ">=" and
// "10" give ID_BEM >= :pValor bound to the number 10. Blank text leaves the base SQL without a
// filter. An unknown field or operator, or text that is not a number for a numeric field, ends the
// search with the current rows untouched.
void TF_Nota_Entrada_Detalhe_Item_Despesa_Novo::btnLocalizarClick() {
    std::string campo;
    const std::string escolhido = ComboCampo->Text();
    for (const auto& c : kColunas)
        if (escolhido == c.titulo) {
            campo = c.campo;
            break;
        }
    if (campo.empty()) return;
    const std::string texto = Trim(edPesquisa->Text());
    // Both values are read before the SQL is replaced and set again on the new statement, so the
    // search stays within the same supplier and company.
    const Variant fornecedor = Q_ViagemDespesa->ParamByName("codigo_fornecedor")->Value();
    const Variant empresa = Q_ViagemDespesa->ParamByName("codigo_empresa")->Value();
    std::string sql = sqlBase_;
    Variant valor;
    if (!texto.empty()) {
        bool isTexto = false;
        for (const char* t : kTextos) isTexto = isTexto || campo == t;
        std::string v = UpperCase(texto);
        if (!isTexto) {
            double d = 0;
            if (!TryStrToFloat(texto, d)) {
                MessageDlg("Valor Inválido!", mtError, {mbOK});
                return;
            }
            // Going through the number normalises what was typed: "007" becomes "7", so "Contendo"
            // looks for %7%.
            v = FloatToStr(d);
        }
        const std::string op = ComboBox2->Text();
        std::string comparacao = op;
        if (op == "Contendo") {
            comparacao = "LIKE";
            v = "%" + v + "%";
        } else if (op == "Iniciado") {
            comparacao = "LIKE";
            v += "%";
        } else if (op == "Finalizado") {
            comparacao = "LIKE";
            v = "%" + v;
        } else if (op != "=" && op != "<" && op != "<=" && op != ">" && op != ">=" && op != "<>") {
            return;
        }
        // The field comes from the fixed column list, the typed value only as a bound value; a
        // number is compared as a number (as text only for the LIKE forms).
        const std::string lado = isTexto ? "UPPER (" + campo + ")" : comparacao == "LIKE" ? "TO_CHAR(" + campo + ")" : campo;
        sql += " WHERE " + lado + " " + comparacao + " :pValor";
        valor = !isTexto && comparacao != "LIKE" ? Variant(StrToFloat(texto)) : Variant(v);
    }
    if (LowerCase(sql) == LowerCase(Q_ViagemDespesa->SQL.Text())) return;
    Q_ViagemDespesa->Close();
    Q_ViagemDespesa->SQL.SetText(sql);
    Q_ViagemDespesa->ParamByName("codigo_fornecedor")->SetValue(fornecedor);
    Q_ViagemDespesa->ParamByName("codigo_empresa")->SetValue(empresa);
    if (!texto.empty()) {
        TParam* p = Q_ViagemDespesa->ParamByName("pValor");
        // The type chosen above decides the binding: text for descriptions and LIKE patterns, a
        // float for plain numeric comparisons.
        if (VarIsStr(valor)) p->SetAsString(valor.AsString());
        else p->SetAsFloat(valor.AsFloat());
    }
    Q_ViagemDespesa->Open();
    // The reopened rows come back with SELECIONADO at 0, so the total shown for the earlier marks
    // has to be recomputed.
    AtualizaTotal();
}

// Sets SELECIONADO on the rows currently loaded, so an active filter limits what is marked. A
// negative Como inverts: a row at 1 goes to 0, any other goes to 1. Otherwise Como itself is the
// value stored.
void TF_Nota_Entrada_Detalhe_Item_Despesa_Novo::Marca(int Como) {
    TQuery* q = Q_ViagemDespesa;
    if (!q->Active()) return;
    TDataSetNotifyEvent depois = q->AfterPost;
    // With the handler attached, each Post would rescan the whole dataset for the total; one
    // AtualizaTotal at the end is enough.
    q->AfterPost = nullptr;
    for (q->First(); !q->Eof(); q->Next()) {
        const double atual = Num(q->FieldByName("SELECIONADO")->Value());
        const double novo = Como < 0 ? (atual == 1 ? 0 : 1) : Como;
        // Rows already at the wanted value are not edited, which keeps needless entries out of the
        // update cache.
        if (novo == atual) continue;
        q->Edit();
        q->FieldByName("SELECIONADO")->SetAsFloat(novo);
        q->Post();
    }
    q->AfterPost = depois;
    q->First();
    AtualizaTotal();
}

// Sums DESPESA_VALOR over the rows whose SELECIONADO is 1: marked rows of 10.50 and 2.00 beside an
// unmarked 4.00 give 12.50, and an empty result gives 0. The scan moves the dataset's cursor, so
// the bookmark returns the user to the same row, and the controls are disabled to keep the grid
// from scrolling along.
void TF_Nota_Entrada_Detalhe_Item_Despesa_Novo::AtualizaTotal() {
    TQuery* q = Q_ViagemDespesa;
    double soma = 0;
    TBookmark b = q->GetBookmark();
    q->DisableControls();
    for (q->First(); !q->Eof(); q->Next())
        if (Num(q->FieldByName("SELECIONADO")->Value()) == 1) soma += Num(q->FieldByName("DESPESA_VALOR")->Value());
    if (q->BookmarkValid(b)) q->GotoBookmark(b);
    q->EnableControls();
    lblTotal->SetCaption(FormatFloat(",00000000.00", soma));
}

// Creates one cost line per marked expense and links the two. Two marked rows mean two sequence
// ids, two inserts and two linked expenses. The form closes on success and on failure alike, and
// also when nothing was marked.
void TF_Nota_Entrada_Detalhe_Item_Despesa_Novo::btnGravarClick() {
    TQuery* q = Q_ViagemDespesa;
    // A tick still being edited must be posted first, or the row would be saved in its unfinished
    // state.
    if (q->State() == dsEdit || q->State() == dsInsert) q->Post();
    TDatabase* db = q->Database();
    // Lines and links together: a failure leaves no line without its expense linked.
    const bool propria = !db->InTransaction();
    // A transaction already open belongs to the caller, so it is neither committed nor rolled back
    // here; the rethrown exception lets the caller decide.
    if (propria) db->StartTransaction();
    TDataSetNotifyEvent depois = q->AfterPost;
    q->AfterPost = nullptr;
    q->DisableControls();
    try {
        for (q->First(); !q->Eof(); q->Next()) {
            if (Num(q->FieldByName("SELECIONADO")->Value()) != 1) continue;
            // The id is drawn before the insert because both the new line and the expense's link
            // need it.
            const double id = ProximaSequencia("kodru_mat.Sq_Objeto_Custo_Item_Entrada");
            // N, M and A identify the note item and come from the object given to the constructor.
            // The other values come from the expense row, except E, which is looked up through
            // that row's account code.
            Executa("INSERT INTO /*PRG #1757*/ KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA (ID_OBJETO_CUSTO_ITEM_ENTRADA,"
                    " SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, VALOR,"
                    " ID_BEM, QUANTIDADE_COMBUSTIVEL) VALUES (:ID, :N, :M, :A, :O, :E, :V, :B, :Q)",
                    {{"ID", Variant(id)},
                     {"N", Variant(A.N("SEQUENCIAL_NOTA_ENTRADA"))},
                     {"M", Variant(A.N("CODIGO_MATERIAL"))},
                     {"A", Variant(A.N("CODIGO_ALMOXARIFADO"))},
                     {"O", q->FieldByName("CODIGO_OBJETO_CUSTO")->Value()},
                     {"E", BuscaValor("KODRU_GER.EMPENHO", "CODIGO_EMPENHO", "CODIGO_CONTA_CONTABIL", "",
                                      q->FieldByName("CODIGO_CONTA_CONTABIL")->Value())},
                     {"V", q->FieldByName("DESPESA_VALOR")->Value()},
                     {"B", q->FieldByName("ID_BEM")->Value()},
                     {"Q", q->FieldByName("QUANTIDADE")->Value()}});
            q->Edit();
            q->FieldByName("ID_OBJETO_CUSTO_ITEM_ENTRADA")->SetAsFloat(id);
            q->Post();
        }
        // The links reach the database here, through UpdateSQL1 and inside the transaction.
        // CommitUpdates comes after the commit because it discards the cached changes, which
        // should happen only once they are stored.
        q->ApplyUpdates();
        if (propria) db->Commit();
        q->CommitUpdates();
    } catch (...) {
        if (propria && db->InTransaction()) db->Rollback();
        // Handler and controls are restored on this path too, before the form closes and the error
        // goes on to the caller.
        q->AfterPost = depois;
        q->EnableControls();
        Close();
        throw;
    }
    q->AfterPost = depois;
    q->EnableControls();
    Close();
}
