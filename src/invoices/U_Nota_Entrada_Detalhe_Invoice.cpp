/*
 * Runs two tabs of the invoice editor: the expense amounts per sales invoice, and the notes kept
 * about assets that have cost lines on the inbound invoice. Amounts are edited straight in a grid
 * and sent to the database on each post or delete, after which their sum is refreshed. Asset notes
 * go through a dialog, where a typed or searched code is turned into the asset key that is stored.
 * Handlers before posting repeat the rules, so a row is checked however it was entered. The
 * expense sum is compared with the invoice total in a separate call that stops its caller by
 * Abort.
 */
#include "src/invoices/U_Nota_Entrada_Detalhe_Invoice.h"

#include <cmath>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/C_PesquisaGlobal.h"
#include "src/core/C_PesquisaGlobal5.h"
#include "src/core/U_KODRU.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Abas.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Colunas.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Comum.h"

using namespace nota_entrada_detalhe;

namespace {
constexpr Word kF3 = 114;
// True for a changed row as well as a new one, the two states in which fields may be written.
bool EmEdicao(TDataSet* d) { return d->State() == dsEdit || d->State() == dsInsert; }
}  // namespace

// ---------------------------------------------------------------- asset-note dialog

TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo* F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo = nullptr;

// Lets the user enter an asset code and a note on the current row of Q_HistoricoEquip. The
// description is a read-only text that follows the code.
TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo::TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo(TComponent* AOwner,
                                                                                                       TF_Nota_Entrada_Detalhe_Novo& Editor)
    : TF_DetailGrid2(AOwner), E(Editor) {
    SetName("F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo");
    SetCaption("Detalhes Histórico do Equipamento");
    DBEdit4 = NovoComponente<TDBEdit>(this, this, "DBEdit4");
    DBEdit4->SetDataSource(E.DS_HistoricoEquip);
    DBEdit4->SetDataField("CODIGO_BEM");
    DBEdit4->SetTabStop(true);
    b_equipamento = NovoComponente<TSpeedButton>(this, this, "b_equipamento");
    DBText5 = NovoComponente<TDBText>(this, this, "DBText5");
    DBText5->SetDataSource(E.DS_HistoricoEquip);
    DBText5->SetDataField("DESCRICAO");
    DBMemo1 = NovoComponente<TDBMemo>(this, this, "DBMemo1");
    DBMemo1->SetDataSource(E.DS_HistoricoEquip);
    DBMemo1->SetDataField("OBSERVACOES");
    // Stops the typing at 512 characters, so a longer note cannot be entered here.
    DBMemo1->SetMaxLength(512);
    Empilha({DBEdit4, DBMemo1});
    Rotulos(this, {{DBEdit4, "Bem"}, {DBMemo1, "Observação"}});
    DBMemo1->SetTabStop(true);
    FirstTabField = DBEdit4;
    DBEdit4->OnExit = [this](TObject* s) { DBEdit4Exit(s); };
    DBEdit4->OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
        if (Key == kF3) b_equipamento->Click();
    };
    b_equipamento->OnClick = [this](TObject* s) { b_equipamentoClick(s); };
    F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo = this;
}

TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo::~TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo() {
    if (F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo == this) F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo = nullptr;
}

void TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo::b_equipamentoClick(TObject*) {
    // The search form is shared and its query keeps the text of the last use, so the SQL is
    // cleared before the new lines are added.
    F_PesquisaGlobal->Query->SQL.Clear();
    F_PesquisaGlobal->Query->SQL.Add("SELECT /*PRG #1754*/ B.CODIGO_BEM \"Código\", B.DESCRICAO \"Descrição\", B.ID_BEM \"Código Identificador\" "
                                     "FROM KODRU_FIS.BEM B, KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA O WHERE O.ID_BEM = B.ID_BEM "
                                     "AND O.SEQUENCIAL_NOTA_ENTRADA = " + FloatToStr(Num(E.Cabecalho(), "SEQUENCIAL_NOTA_ENTRADA")));
    // Continues the WHERE clause of the text above, so it has to be added after it. The search
    // form needs :wordsearch because WordSearch is switched on below.
    F_PesquisaGlobal->Query->SQL.Add("AND B.DESCRICAO like :wordsearch");
    // Column 1 is CODIGO_BEM, so the code comes back and not ID_BEM. DBEdit4Exit then finds the
    // key.
    F_PesquisaGlobal->ResultField = 1;
    F_PesquisaGlobal->WordSearch = true;
    Variant v = F_PesquisaGlobal->Open();
    if (v.IsNullOrEmpty() || !MainTable) return;
    Poe(MainTable, "CODIGO_BEM", v);
    DBEdit4Exit(DBEdit4);
}

// Turns the typed code into the asset key. It acts only while the row is being edited or inserted,
// so merely passing through the edit of a row that is being viewed changes nothing. An empty code
// is let through here and is caught by Q_HistoricoEquipBeforePost.
void TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo::DBEdit4Exit(TObject*) {
    if (!MainTable || !EmEdicao(MainTable)) return;
    std::string codigo = Trim(DBEdit4->Text());
    if (codigo.empty()) return;
    // The asset must exist and also have at least one cost line on this invoice; the same message
    // covers both failures.
    TConsultaTemp b("SELECT /*PRG #1754*/ B.ID_BEM, B.CODIGO_BEM, B.DESCRICAO FROM KODRU_FIS.BEM B WHERE B.CODIGO_BEM = :C AND EXISTS "
                    "(SELECT 1 FROM KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA O WHERE O.ID_BEM = B.ID_BEM AND O.SEQUENCIAL_NOTA_ENTRADA = :N)",
                    {{"C", Variant(codigo)}, {"N", E.Cabecalho()->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value()}});
    if (b.q->IsEmpty()) Recusa("Bem Inválido! Não existe lançamento para o mesmo nesta nota !", mtInformation, DBEdit4);
    Poe(MainTable, "CODIGO_BEM", b.q->FieldByName("CODIGO_BEM")->Value());
    // ID_BEM is the value that Upd_HistoricoEquip stores. Code and description are set only so
    // that the dialog and the grid show the asset at once.
    Poe(MainTable, "ID_BEM", b.q->FieldByName("ID_BEM")->Value());
    Poe(MainTable, "DESCRICAO", b.q->FieldByName("DESCRICAO")->Value());
}

// ---------------------------------------------------------------- tabs

TInvoiceNotaEntrada::TInvoiceNotaEntrada(TF_Nota_Entrada_Detalhe_Novo& Editor) : TComponent(&Editor), E(Editor) {
    SetName("InvoiceNotaEntrada");
    // Reads one invoice by its key, with the columns that the grid shows from the joins. The
    // search button uses it to fill the current row without reopening the list.
    Q_Invoice = NovaConsulta(
        &E, "Q_Invoice",
        "SELECT /*PRG #1754*/ i.id_invoice, i.numero_invoice, i.id_ordem_venda, o.descricao, o.codigo_empresa "
        "FROM kodru_ven.invoice i, kodru_ven.ordem_venda o WHERE o.id_ordem_venda(+) = i.id_ordem_venda AND i.id_invoice = :id_invoice");
    TQuery* q = E.Q_NotaEntradaInvoice;
    q->SQL.SetText(
        "SELECT /*PRG #1754*/ NI.ID_NOTA_ENTRADA_INVOICE, NI.SEQUENCIAL_NOTA_ENTRADA, NI.ID_INVOICE, NI.VALOR, I.NUMERO_INVOICE, "
        "I.ID_ORDEM_VENDA, O.DESCRICAO, O.CODIGO_EMPRESA FROM KODRU_MAT.NOTA_ENTRADA_INVOICE NI, KODRU_VEN.INVOICE I, KODRU_VEN.ORDEM_VENDA O "
        "WHERE NI.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada AND I.ID_INVOICE(+) = NI.ID_INVOICE "
        "AND O.ID_ORDEM_VENDA(+) = I.ID_ORDEM_VENDA ORDER BY NI.ID_NOTA_ENTRADA_INVOICE");
    // The rows come from a join, so changes are cached and written by Upd_NotaEntradaInvoice,
    // which stores the two keys and the amount.
    q->CachedUpdates = true;
    Upd_NotaEntradaInvoice = NovoComponente<TUpdateSQL>(&E, nullptr, "Upd_NotaEntradaInvoice");
    Upd_NotaEntradaInvoice->InsertSQL.SetText(
        "INSERT INTO KODRU_MAT.NOTA_ENTRADA_INVOICE (ID_NOTA_ENTRADA_INVOICE, SEQUENCIAL_NOTA_ENTRADA, ID_INVOICE, VALOR) "
        "VALUES (:ID_NOTA_ENTRADA_INVOICE, :SEQUENCIAL_NOTA_ENTRADA, :ID_INVOICE, :VALOR)");
    Upd_NotaEntradaInvoice->ModifySQL.SetText(
        "UPDATE KODRU_MAT.NOTA_ENTRADA_INVOICE SET ID_INVOICE = :ID_INVOICE, VALOR = :VALOR WHERE ID_NOTA_ENTRADA_INVOICE = :OLD_ID_NOTA_ENTRADA_INVOICE");
    Upd_NotaEntradaInvoice->DeleteSQL.SetText(
        "DELETE FROM KODRU_MAT.NOTA_ENTRADA_INVOICE WHERE ID_NOTA_ENTRADA_INVOICE = :OLD_ID_NOTA_ENTRADA_INVOICE");
    q->SetUpdateObject(Upd_NotaEntradaInvoice);
    // Runs at every opening: the display format is set again on the field, and the sum follows the
    // rows just read.
    q->AfterOpen = [this](TDataSet* d) {
        if (TField* f = d->FindField("VALOR")) f->DisplayFormat = "###,###,##0.00";
        SomaDespesas();
    };
    // A new row needs both keys before it is posted: the duplicate check uses the invoice key to
    // find the other rows and the row key to leave this one out.
    q->AfterInsert = [this](TDataSet* d) {
        Poe(d, "SEQUENCIAL_NOTA_ENTRADA", E.Cabecalho()->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value());
        Poe(d, "ID_NOTA_ENTRADA_INVOICE", Variant(ProximaSequencia("kodru_mat.sq_nota_entrada_invoice")));
    };
    q->BeforePost = [this](TDataSet* d) { Q_NotaEntradaInvoiceBeforePost(d); };
    // Each row is written as it is posted or deleted, so the duplicate check sees the others.
    auto aplica = [](TDataSet* d) {
        // The cast holds because these handlers are attached to Q_NotaEntradaInvoice alone, which
        // is a TQuery.
        auto* t = static_cast<TQuery*>(d);
        // ApplyUpdates sends the cached change and CommitUpdates then empties the cache. The other
        // way round, the change would be forgotten before it was sent.
        if (t->UpdatesPending()) t->ApplyUpdates();
        t->CommitUpdates();
    };
    q->AfterPost = [this, aplica](TDataSet* d) {
        aplica(d);
        SomaDespesas();
    };
    // A deletion needs the same two steps: send it at once, then refresh the sum.
    q->AfterDelete = q->AfterPost;
    DS_NotaEntradaInvoice = NovoComponente<TDataSource>(&E, nullptr, "DS_NotaEntradaInvoice");
    DS_NotaEntradaInvoice->SetDataSet(q);
    view_NotaEntradaInvoice = NovoComponente<TDBGrid>(&E, E.TabInvoice, "view_NotaEntradaInvoice");
    view_NotaEntradaInvoice->SetDataSource(DS_NotaEntradaInvoice);
    Colunas(view_NotaEntradaInvoice, {{"CODIGO_EMPRESA", "Empresa"}, {"NUMERO_INVOICE", "Número Invoice"},
                                      {"ID_ORDEM_VENDA", "Ordem de Venda"}, {"DESCRICAO", "Descrição"}, {"VALOR", "Valor Despesa"}});
    SpeedButton4 = NovoComponente<TSpeedButton>(&E, E.TabInvoice, "SpeedButton4");
    SpeedButton4->SetHint("Adiciona registro ");
    SpeedButton6 = NovoComponente<TSpeedButton>(&E, E.TabInvoice, "SpeedButton6");
    SpeedButton6->SetHint("Exclui registro ");
    SpeedButton4->OnClick = [this](TObject* s) { SpeedButton4Click(s); };
    SpeedButton6->OnClick = [this](TObject* s) { SpeedButton6Click(s); };

    TQuery* h = E.Q_HistoricoEquip;
    // OBSERVACAO is a short copy of the note for the grid, padded or cut to 50 characters, and is
    // not stored. NVL is needed because RPAD of a null gives null in Oracle.
    h->SQL.SetText(
        "SELECT /*PRG #1754*/ H.ID_HISTORICO_NOTA_EQUIPAMENTO, H.ID_BEM, H.SEQUENCIAL_NOTA_ENTRADA, H.OBSERVACOES, B.DESCRICAO, B.CODIGO_BEM, "
        "RPAD(NVL(H.OBSERVACOES,' '), 50) OBSERVACAO FROM KODRU_MAT.HISTORICO_NOTA_EQUIPAMENTO H, KODRU_FIS.BEM B "
        "WHERE H.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada AND B.ID_BEM(+) = H.ID_BEM ORDER BY H.ID_HISTORICO_NOTA_EQUIPAMENTO");
    h->CachedUpdates = true;
    Upd_HistoricoEquip = NovoComponente<TUpdateSQL>(&E, nullptr, "Upd_HistoricoEquip");
    Upd_HistoricoEquip->InsertSQL.SetText(
        "INSERT INTO KODRU_MAT.HISTORICO_NOTA_EQUIPAMENTO (ID_HISTORICO_NOTA_EQUIPAMENTO, ID_BEM, SEQUENCIAL_NOTA_ENTRADA, OBSERVACOES) "
        "VALUES (:ID_HISTORICO_NOTA_EQUIPAMENTO, :ID_BEM, :SEQUENCIAL_NOTA_ENTRADA, :OBSERVACOES)");
    Upd_HistoricoEquip->ModifySQL.SetText(
        "UPDATE KODRU_MAT.HISTORICO_NOTA_EQUIPAMENTO SET ID_BEM = :ID_BEM, OBSERVACOES = :OBSERVACOES "
        "WHERE ID_HISTORICO_NOTA_EQUIPAMENTO = :OLD_ID_HISTORICO_NOTA_EQUIPAMENTO");
    Upd_HistoricoEquip->DeleteSQL.SetText(
        "DELETE FROM KODRU_MAT.HISTORICO_NOTA_EQUIPAMENTO WHERE ID_HISTORICO_NOTA_EQUIPAMENTO = :OLD_ID_HISTORICO_NOTA_EQUIPAMENTO");
    h->SetUpdateObject(Upd_HistoricoEquip);
    h->AfterInsert = [this](TDataSet* d) {
        Poe(d, "SEQUENCIAL_NOTA_ENTRADA", E.Cabecalho()->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value());
        Poe(d, "ID_HISTORICO_NOTA_EQUIPAMENTO", Variant(ProximaSequencia("KODRU_MAT.SQ_HISTORICO_NOTA_EQUIPAMENTO")));
    };
    h->BeforePost = [this](TDataSet* d) { Q_HistoricoEquipBeforePost(d); };
    view_HistoricoEquip = NovoComponente<TDBGrid>(&E, E.TabSheetEquipamento, "view_HistoricoEquip");
    view_HistoricoEquip->SetDataSource(E.DS_HistoricoEquip);
    // Notes are changed through the dialog, which checks the asset code, and not in the grid as
    // the expense amounts are.
    view_HistoricoEquip->SetReadOnly(true);
    Colunas(view_HistoricoEquip, {{"CODIGO_BEM", "Bem"}, {"DESCRICAO", "Descrição"}, {"OBSERVACAO", "Observação"}});
    b_AdicionaHistorico = NovoComponente<TSpeedButton>(&E, E.TabSheetEquipamento, "b_AdicionaHistorico");
    b_AdicionaHistorico->SetHint("Adiciona registro ");
    b_ModificaHist = NovoComponente<TSpeedButton>(&E, E.TabSheetEquipamento, "b_ModificaHist");
    b_ModificaHist->SetHint("Modifica registro ");
    b_ExcluiHistorico = NovoComponente<TSpeedButton>(&E, E.TabSheetEquipamento, "b_ExcluiHistorico");
    b_ExcluiHistorico->SetHint("Exclui registro ");
    b_AdicionaHistorico->OnClick = [this](TObject* s) { b_AdicionaHistoricoClick(s); };
    b_ModificaHist->OnClick = [this](TObject* s) { b_ModificaHistClick(s); };
    b_ExcluiHistorico->OnClick = [this](TObject* s) { b_ExcluiHistoricoClick(s); };
    view_HistoricoEquip->OnDblClick = [this](TObject*) {
        // A double click follows the state of the button, so it does nothing while changes are
        // switched off.
        if (b_ModificaHist->Enabled()) b_ModificaHist->Click();
    };
}

TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo* TInvoiceNotaEntrada::DialogoHistorico() {
    return E.SubFormSobDemanda(dialogoHistorico_, sfHistoricoEquipamento, E);
}

// Adds an empty row for the user to fill in the grid; nothing reaches the database until it is
// posted. GravaNotaEmEdicao comes before Append because AfterInsert copies the key of the header.
void TInvoiceNotaEntrada::SpeedButton4Click(TObject*) {
    if (!SpeedButton4->Enabled()) return;
    GravaNotaEmEdicao(E);
    TQuery* q = E.Q_NotaEntradaInvoice;
    if (!q->Active()) ReabreDaNota(E, q);
    q->Append();
}

void TInvoiceNotaEntrada::SpeedButton6Click(TObject*) {
    TQuery* q = E.Q_NotaEntradaInvoice;
    if (!SpeedButton6->Enabled() || !q->Active() || q->IsEmpty()) return;
    GravaNotaEmEdicao(E);
    if (MessageDlg("Deseja excluir registro?", mtConfirmation, mbYesNo) != mrYes) return;
    // AfterDelete sends the deletion straight away, so after the confirmation the row does not
    // wait in the cache.
    q->Delete();
}

// Lets the user pick a sales invoice for the current row and copies its details. Invoices without
// a container stay in the list: their null situation is read as "X", which differs from "C". A
// plain comparison with null would drop them.
void TInvoiceNotaEntrada::cxGrid1DBTableView1NUMERO_INVOICEPropertiesButtonClick(TObject*) {
    TQuery* q = E.Q_NotaEntradaInvoice;
    Variant v = F_PesquisaGlobal5->Open(
        "SELECT /*PRG #1754*/ o.codigo_empresa \"Empresa\", i.id_invoice \"Código\", i.numero_invoice \"Número Invoice\", "
        "o.id_ordem_venda \"Ordem de Venda\", o.descricao \"Descrição\" FROM kodru_ven.invoice i, kodru_ven.ordem_venda o, kodru_ven.container c "
        "WHERE o.id_ordem_venda = i.id_ordem_venda AND c.id_invoice(+) = i.id_invoice AND NVL(c.situacao,'X') <> 'C'",
        2, 3, 3, pgWordSearch, "");
    if (v.IsNullOrEmpty()) return;
    // A row that is only being viewed must enter edit mode before its fields are written; a new or
    // changed row is already there.
    if (!EmEdicao(q)) q->Edit();
    Poe(q, "ID_INVOICE", v);
    // A new parameter value takes effect only when the query is opened again.
    Q_Invoice->Close();
    Q_Invoice->ParamByName("id_invoice")->SetValue(v);
    Q_Invoice->Open();
    // If the details cannot be read, the row keeps the chosen ID_INVOICE and its display columns
    // stay as they were.
    if (Q_Invoice->IsEmpty()) return;
    for (const char* c : {"NUMERO_INVOICE", "ID_ORDEM_VENDA", "DESCRICAO", "CODIGO_EMPRESA"}) Poe(q, c, Q_Invoice->FieldByName(c)->Value());
}

// Refuses the same sales invoice twice on one inbound invoice. The row leaves itself out by its
// own key: if row 10 holds invoice 7, posting row 11 with invoice 7 counts 1 and is refused, while
// changing the amount of row 10 counts 0 and passes. A row without an invoice also counts 0, since
// null equals nothing in SQL. With the tab hidden there is no check.
void TInvoiceNotaEntrada::Q_NotaEntradaInvoiceBeforePost(TDataSet* d) {
    if (!E.TabInvoice->TabVisible()) return;
    TConsultaTemp o("SELECT /*PRG #1754*/ COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA_INVOICE WHERE SEQUENCIAL_NOTA_ENTRADA = :N AND ID_INVOICE = :I "
                    "AND ID_NOTA_ENTRADA_INVOICE <> :ID",
                    {{"N", d->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value()}, {"I", d->FieldByName("ID_INVOICE")->Value()},
                     {"ID", d->FieldByName("ID_NOTA_ENTRADA_INVOICE")->Value()}});
    bool repetida = o.q->Fields[0]->AsInteger() > 0;
    if (!repetida) return;
    MessageDlg("Operação não permitida ! Selecione uma invoice que não esteja relacionada para esta Nota de Entrada !", mtWarning, {mbOK});
    // Cancel discards the whole entry, amount included, and Abort then stops the post that called
    // this handler.
    d->Cancel();
    Abort();
}

// Tells whether the asset has a cost line on the current invoice. A null asset matches no row and
// gives false.
bool TInvoiceNotaEntrada::BemLancado(const Variant& IdBem) {
    TConsultaTemp o("SELECT /*PRG #1754*/ COUNT(*) FROM KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N AND ID_BEM = :B",
                    {{"N", E.Cabecalho()->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value()}, {"B", IdBem}});
    return o.q->Fields[0]->AsInteger() > 0;
}

// The Enabled test covers calls that do not come from a click on the button itself. The header is
// dealt with first because AfterInsert takes its key for the new note.
void TInvoiceNotaEntrada::b_AdicionaHistoricoClick(TObject*) {
    if (!b_AdicionaHistorico->Enabled()) return;
    GravaNotaEmEdicao(E);
    if (!E.Q_HistoricoEquip->Active()) ReabreDaNota(E, E.Q_HistoricoEquip);
    DialogoHistorico()->NovoRegistro(E.Q_HistoricoEquip);
}

void TInvoiceNotaEntrada::b_ModificaHistClick(TObject*) {
    if (!E.Q_HistoricoEquip->Active() || E.Q_HistoricoEquip->IsEmpty()) return;
    DialogoHistorico()->AlteraRegistro(E.Q_HistoricoEquip);
    // Reads the list again so that the joined asset columns and the short text match what is
    // stored.
    ReabreDaNota(E, E.Q_HistoricoEquip);
}

void TInvoiceNotaEntrada::b_ExcluiHistoricoClick(TObject*) {
    if (!E.Q_HistoricoEquip->Active() || E.Q_HistoricoEquip->IsEmpty()) return;
    DialogoHistorico()->ExcluiRegistro(E.Q_HistoricoEquip);
}

// Checks the asset again at the moment of posting, since ID_BEM may still be empty or no longer
// have a cost line. Refusing uses the dialog for its edit, and DialogoHistorico builds it if
// needed.
void TInvoiceNotaEntrada::Q_HistoricoEquipBeforePost(TDataSet* d) {
    if (!BemLancado(d->FieldByName("ID_BEM")->Value()))
        Recusa("Bem Inválido! Não existe lançamentos para o mesmo nesta nota !", mtInformation, DialogoHistorico()->DBEdit4);
    // Fills the grid column until the next opening. For a note of 60 characters the grid shows the
    // first 40 after a post, and the first 50 once the query is read again.
    Poe(d, "OBSERVACAO", Variant(Copy(Txt(d, "OBSERVACOES"), 1, 40)));
}

// Refreshes SomaRodape as well as returning the sum, so calling it has an effect even when the
// result is ignored. SomaRodape can stay null when there is no sum, while the caller gets 0.
double TInvoiceNotaEntrada::SomaDespesas() {
    SomaRodape = SomaColuna(E.Q_NotaEntradaInvoice, "VALOR");
    return SomaRodape.IsNull() ? 0 : SomaRodape.AsFloat();
}

void TInvoiceNotaEntrada::VerificaSomaDespesas() {
    double soma = SomaDespesas();
    if (soma > 0 && soma > Num(E.Cabecalho(), "VALOR_TOTAL")) {
        MessageDlg("A soma das despesas por Invoice não pode ultrapassar o Valor Total da Nota! ", mtError, {mbOK});
        // Focus goes to the grid so the user can correct the amounts, unless its tab is not the
        // one on display.
        if (view_NotaEntradaInvoice->CanFocus()) view_NotaEntradaInvoice->SetFocus();
        Abort();
    }
}
