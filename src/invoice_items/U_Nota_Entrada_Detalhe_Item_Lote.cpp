/*
 * Keeps the validity batches of one invoice item in a grid over a cached query: each row is
 * checked before it is posted, written to the database right after, and the new total is compared
 * with the item's quantity. Abre must run for each item before rows are changed, because it sets
 * the permissions and the update statement. AbaAtiva has the database generate batches when there
 * are none. Adding stores a batch with quantity zero that the user completes in the grid, and
 * FinalizaLotes removes those still at zero.
 */
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Lote.h"

#include <cmath>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/C_PesquisaGlobal.h"
#include "src/core/U_KODRU.h"
#include "src/invoice_items/RegrasSubItem.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Novo.h"

using namespace vs::itens;

namespace {

// The two %s stand for the item key and the quantity, in that order. Both halves of the UNION ALL
// use this list, which keeps their columns matching in number and order.
const char* const kColunasLote =
    " P.CODIGO_PRODUTO, P.DESCRICAO, U.DESCRICAO DESCRICAO_UNIDADE_MEDIDA, L.ID_LOTE_VALIDADE, %s SEQUENCIAL_ITEM_ENTRADA,"
    " L.SEQUENCIAL_PRODUTO, %s QUANTIDADE, L.DATA_VALIDADE, L.NUMERO_LOTE_FABRICA, L.DOCUMENTO, L.REFERENCIA,"
    " L.ID_ITEM_COMPRA, L.ID_DEVOLUCAO_CLIENTE_ITEM, L.ETIQUETA_IMPRESSA, L.REFERENCIA2";

// The second search finds the quantity's mark only because the first has been replaced by then, so
// the item expression must not contain %s itself.
std::string Colunas(const char* item, const char* quantidade) {
    std::string s = kColunasLote;
    s.replace(s.find("%s"), 2, item);
    s.replace(s.find("%s"), 2, quantidade);
    return s;
}

// Left joins keep a batch whose product is not found: it is listed with an empty CODIGO_PRODUTO, a
// case the column exit and the post handler test for.
const char* const kProduto =
    " LEFT JOIN KODRU_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO"
    " LEFT JOIN KODRU_MAT.UNIDADE_MEDIDA U ON U.CODIGO_UNIDADE_MEDIDA = P.CODIGO_UNIDADE_MEDIDA";

}  // namespace

TLoteItem::TLoteItem(TF_Nota_Entrada_Detalhe_Item_Novo& E) : TAbaItem(E) {
    SetName("Lote");
    Q_LoteValidade = NovoComponente<TQuery>(&E, nullptr, "Q_LoteValidade");
    Q_LoteValidade->DatabaseName = "Data_Base";
    Q_LoteValidade->CachedUpdates = true;
    // The first half lists the item's own batches, the second those transferred to it, with the
    // transferred quantity. NOT EXISTS keeps a batch that is in both from appearing twice: one of
    // 100 with a transfer of 40 to the same item shows once, with 40.
    Q_LoteValidade->SQL.SetText(
        "SELECT /*PRG #1757*/" + Colunas("L.SEQUENCIAL_ITEM_ENTRADA", "L.QUANTIDADE") + " FROM KODRU_MAT.LOTE_VALIDADE L" +
        kProduto +
        " WHERE L.SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA AND NOT EXISTS (SELECT 1 FROM"
        " KODRU_MAT.LOTE_VALIDADE_TRANSFERENCIA T WHERE T.ID_LOTE_VALIDADE = L.ID_LOTE_VALIDADE"
        " AND T.SEQUENCIAL_ITEM_ENTRADA = L.SEQUENCIAL_ITEM_ENTRADA)"
        " UNION ALL SELECT" +
        Colunas("NVL(L.SEQUENCIAL_ITEM_ENTRADA, T.SEQUENCIAL_ITEM_ENTRADA)", "T.QUANTIDADE") +
        " FROM KODRU_MAT.LOTE_VALIDADE_TRANSFERENCIA T JOIN KODRU_MAT.LOTE_VALIDADE L ON L.ID_LOTE_VALIDADE = T.ID_LOTE_VALIDADE" +
        kProduto + " WHERE T.SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA");
    Upd_LoteValidade = NovoComponente<TUpdateSQL>(&E, nullptr, "Upd_LoteValidade");
    // Only columns of LOTE_VALIDADE are written; the product's code, description and unit come
    // from joined tables. The update statement is missing here because it depends on the invoice
    // and is set in Abre.
    Upd_LoteValidade->InsertSQL.SetText(
        "INSERT INTO KODRU_MAT.LOTE_VALIDADE (ID_LOTE_VALIDADE, SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_PRODUTO, QUANTIDADE,"
        " DATA_VALIDADE, NUMERO_LOTE_FABRICA, DOCUMENTO, REFERENCIA, REFERENCIA2) VALUES (:ID_LOTE_VALIDADE,"
        " :SEQUENCIAL_ITEM_ENTRADA, :SEQUENCIAL_PRODUTO, :QUANTIDADE, :DATA_VALIDADE, :NUMERO_LOTE_FABRICA, :DOCUMENTO,"
        " :REFERENCIA, :REFERENCIA2)");
    Upd_LoteValidade->DeleteSQL.SetText("DELETE FROM KODRU_MAT.LOTE_VALIDADE WHERE ID_LOTE_VALIDADE = :OLD_ID_LOTE_VALIDADE");
    Q_LoteValidade->SetUpdateObject(Upd_LoteValidade);
    // Set again after each open and insert; FindField lets a missing column pass.
    auto formatos = [](TDataSet* d) {
        if (TField* f = d->FindField("DATA_VALIDADE")) f->EditMask = "!99/99/0000;1;_";
        if (TField* f = d->FindField("QUANTIDADE")) f->DisplayFormat = "###,###,##0.000";
    };
    Q_LoteValidade->AfterOpen = formatos;
    Q_LoteValidade->AfterInsert = formatos;
    // The key is read at each open, so closing and reopening is enough to follow the current item.
    Q_LoteValidade->BeforeOpen = [this](TDataSet*) { Q_LoteValidade->ParamByName("SEQUENCIAL_ITEM_ENTRADA")->SetAsFloat(Chave()); };
    // Blocks rows the grid would insert by itself: until b_AdicionaLoteClick sets the tag to 1, an
    // insert is aborted, so a batch starts with a product and an id.
    Q_LoteValidade->BeforeInsert = [this](TDataSet*) {
        if (Q_LoteValidade->Tag() == 0) Abort();
    };
    Q_LoteValidade->BeforePost = [this](TDataSet* d) { Q_LoteValidadeBeforePost(d); };
    Q_LoteValidade->AfterPost = [this](TDataSet* d) { Q_LoteValidadeAfterPost(d); };
    Q_LoteValidade->AfterDelete = [this](TDataSet* d) { Grava(d); };
    DS_LoteValidade = NovoComponente<TDataSource>(&E, nullptr, "DS_LoteValidade");
    DS_LoteValidade->SetDataSet(Q_LoteValidade);

    Q_TotalLote = NovoComponente<TQuery>(&E, nullptr, "Q_TotalLote");
    Q_TotalLote->DatabaseName = "Data_Base";
    // Each quantity is converted before it is added, since products carry their own units of
    // measure. NVL gives 0 when the item has no batch.
    Q_TotalLote->SQL.SetText(
        "SELECT /*PRG #1757*/ NVL(SUM(KODRU_VEN.PKG_CONTA_CORRENTE_PRODUTO.QUANTIDADE_CONVERTIDA(X.SEQUENCIAL_PRODUTO,"
        " X.QUANTIDADE)), 0) TOTAL FROM (SELECT L.SEQUENCIAL_PRODUTO, L.QUANTIDADE FROM KODRU_MAT.LOTE_VALIDADE L"
        " WHERE L.SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA UNION ALL SELECT L.SEQUENCIAL_PRODUTO, T.QUANTIDADE"
        " FROM KODRU_MAT.LOTE_VALIDADE_TRANSFERENCIA T, KODRU_MAT.LOTE_VALIDADE L WHERE L.ID_LOTE_VALIDADE = T.ID_LOTE_VALIDADE"
        " AND T.SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA) X");
    Q_TotalLote->BeforeOpen = [this](TDataSet*) { Q_TotalLote->ParamByName("SEQUENCIAL_ITEM_ENTRADA")->SetAsFloat(Chave()); };
    Q_TotalLote->AfterOpen = [](TDataSet* d) { d->FieldByName("TOTAL")->DisplayFormat = "###,###,##0.000"; };
    DS_TotalLote = NovoComponente<TDataSource>(&E, nullptr, "DS_TotalLote");
    DS_TotalLote->SetDataSet(Q_TotalLote);

    TWinControl* aba = E.TabLoteValidade;
    DBGrid2 = NovoComponente<TDBGrid>(&E, aba, "DBGrid2");
    DBGrid2->SetDataSource(DS_LoteValidade);
    // The order matters: the code below uses positions. Counting from 0, the quantity is 4, the
    // validity 5, the factory batch number 6 and REFERENCIA2 9; moving a column means changing
    // FocaColuna's callers, DBGrid2ColExit and the read-only loops.
    const std::pair<const char*, const char*> cols[] = {
        {"ID_LOTE_VALIDADE", "Nº Lote"}, {"CODIGO_PRODUTO", "Código"},         {"DESCRICAO", "Produto"},
        {"DESCRICAO_UNIDADE_MEDIDA", "Unidade"}, {"QUANTIDADE", "Qtde"},       {"DATA_VALIDADE", "Validade"},
        {"NUMERO_LOTE_FABRICA", "N° Lote Fábrica"}, {"DOCUMENTO", "At./Cert."}, {"REFERENCIA", "Pureza"},
        {"REFERENCIA2", "Germinação"}};
    for (const auto& [campo, titulo] : cols) {
        TColumn* c = DBGrid2->Columns()->Add();
        c->SetFieldName(campo);
        c->Title()->SetCaption(titulo);
    }
    for (int i = 0; i < 3; ++i) DBGrid2->Columns()->Items(i)->SetReadOnly(true);
    DBGrid2->OnColExit = [this](TObject*) { DBGrid2ColExit(DBGrid2->SelectedIndex()); };
    auto botao = [&](const char* nome, const char* t) {
        auto* b = NovoComponente<TButton>(&E, aba, nome);
        b->SetCaption(t);
        return b;
    };
    b_AdicionaLote = botao("b_AdicionaLote", "Adiciona");
    b_ModificaLote = botao("b_ModificaLote", "Modifica");
    b_ExcluiLote = botao("b_ExcluiLote", "Exclui");
    b_AdicionaLote->OnClick = [this](TObject*) { b_AdicionaLoteClick(); };
    b_ModificaLote->OnClick = [this](TObject*) { b_ModificaLoteClick(); };
    b_ExcluiLote->OnClick = [this](TObject*) { b_ExcluiLoteClick(); };
    PopupMenu3 = NovoComponente<TPopupMenu>(&E, nullptr, "PopupMenu3");
    // The shortcuts go through the buttons and test Enabled, so they are blocked whenever Abre
    // disables the button.
    NovoItemMenu(&E, PopupMenu3, "Adiciona2", "Adiciona", "Insert")->OnClick = [this](TObject*) {
        if (b_AdicionaLote->Enabled()) b_AdicionaLote->Click();
    };
    NovoItemMenu(&E, PopupMenu3, "Exclui2", "Exclui", "Ctrl+Delete")->OnClick = [this](TObject*) {
        if (b_ExcluiLote->Enabled()) b_ExcluiLote->Click();
    };
    DBGrid2->SetPopupMenu(PopupMenu3);
    DBTextTotalLote = NovoComponente<TDBText>(&E, aba, "DBTextTotalLote");
    DBTextTotalLote->SetDataSource(DS_TotalLote);
    DBTextTotalLote->SetDataField("TOTAL");
    NovoComponente<TLabel>(&E, aba, "lblTotalLote")->SetCaption("Total do Lote");
    // Beside the total, the item's purchase unit it is counted in.
    auto* unidade = NovoComponente<TDBText>(&E, aba, "DBTextUnidadeLote");
    unidade->SetDataSource(E.Contexto.DS_Item_Entrada);
    unidade->SetDataField("CODIGO_UNIDADE_MEDIDA");
}

bool TLoteItem::AbaDisponivel() const {
    const std::string s = TC("SITUACAO").substr(0, 1);
    return T("UTILIZA_LOTE_VALIDADE") == "S" && NC("TRANSFERENCIA") == 0 && s != "C" && s != "R" && s != "O";
}

// Same test as AbaDisponivel except for situation "O": there the tab is hidden, yet this still
// answers true. Only the first letter of the situation counts.
bool TLoteItem::ConfereLotes() const {
    const std::string s = TC("SITUACAO").substr(0, 1);
    return T("UTILIZA_LOTE_VALIDADE") == "S" && NC("TRANSFERENCIA") == 0 && s != "C" && s != "R";
}

// Adapts the tab to the invoice, then loads the batches. With ORIGEM "R" adding and removing are
// disabled and only the validity date can be stored.
void TLoteItem::Abre() {
    F.TabLoteValidade->SetTabVisible(AbaDisponivel());
    ClickAdiciona = false;
    const bool retorno = TC("ORIGEM") == "R";
    b_AdicionaLote->SetEnabled(!retorno);
    b_ExcluiLote->SetEnabled(!retorno);
    b_ModificaLote->SetEnabled(true);
    for (int i = 0; i < DBGrid2->Columns()->Count(); ++i) DBGrid2->Columns()->Items(i)->SetReadOnly(i < 3);
    // Must follow the loop, which sets the read-only mark of every column and would overwrite one
    // set here.
    F.BloqueiaColunasLote(retorno);
    // For ORIGEM "R" the statement itself carries only DATA_VALIDADE, so a change to another
    // column of the row would not reach the table.
    Upd_LoteValidade->ModifySQL.SetText(
        retorno ? "UPDATE KODRU_MAT.LOTE_VALIDADE SET DATA_VALIDADE = :DATA_VALIDADE WHERE ID_LOTE_VALIDADE = :OLD_ID_LOTE_VALIDADE"
                : "UPDATE KODRU_MAT.LOTE_VALIDADE SET SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO, QUANTIDADE = :QUANTIDADE,"
                  " DATA_VALIDADE = :DATA_VALIDADE, NUMERO_LOTE_FABRICA = :NUMERO_LOTE_FABRICA, DOCUMENTO = :DOCUMENTO,"
                  " REFERENCIA = :REFERENCIA, REFERENCIA2 = :REFERENCIA2 WHERE ID_LOTE_VALIDADE = :OLD_ID_LOTE_VALIDADE");
    if (!Item() || !Item()->Active()) return;
    Q_LoteValidade->Close();
    Q_LoteValidade->Open();
    AbreTotal();
}

void TLoteItem::AbaAtiva() {
    if (!ConfereLotes()) return;
    DBGrid2->SetEnabled(true);
    Q_LoteValidade->Close();
    Q_LoteValidade->Open();
    if (Q_LoteValidade->IsEmpty()) {
        // The block commits on its own, so the generated batches stay even if the user then leaves
        // the editor. The query is reopened afterwards because the rows were created outside its
        // cache.
        Executa("BEGIN /*PRG #1757*/ kodru_mat.pkg_lote_validade.gera_lote_validade(sequencial_item => :I,"
                " codigo_material => :M); COMMIT; END;",
                {{"I", Variant(Chave())}, {"M", Variant(N("CODIGO_MATERIAL"))}});
        Q_LoteValidade->Close();
        Q_LoteValidade->Open();
        AbreTotal();
    }
}

void TLoteItem::AbreTotal() {
    Q_TotalLote->Close();
    Q_TotalLote->Open();
}

// Reads the query as last opened: call AbreTotal first after any change to the batches.
double TLoteItem::Total() const { return Num(Q_TotalLote->FieldByName("TOTAL")->Value()); }

// ApplyUpdates sends the cached changes through the update object; CommitUpdates then clears the
// cache, so the same changes are not sent again at the next post.
void TLoteItem::Grava(TDataSet* d) {
    auto* q = static_cast<TQuery*>(d);
    q->ApplyUpdates();
    q->CommitUpdates();
}

void TLoteItem::FocaColuna(int Coluna) {
    // Moving to the offending column must not post the row being refused.
    TNotifyEvent saida = DBGrid2->OnColExit;
    DBGrid2->OnColExit = nullptr;
    // Puts the exit handler back when the function is left, also by an exception. Its reference is
    // to saida, declared before it and so still alive at that moment.
    struct Volta {
        TDBGrid* g;
        TNotifyEvent& s;
        ~Volta() { g->OnColExit = s; }
    } volta{DBGrid2, saida};
    DBGrid2->SetSelectedIndex(Coluna);
    Foca(DBGrid2);
}

// Saves the item, lets the user pick a product of its material, stores a batch with quantity 0 and
// puts the cursor on the quantity. ClickAdiciona lets that incomplete row past the checks in
// Q_LoteValidadeBeforePost.
void TLoteItem::b_AdicionaLoteClick() {
    if (!b_AdicionaLote->Enabled()) return;
    ClickAdiciona = true;
    // The flag lasts for this add only: the next posts are checked again.
    struct Volta {
        bool& f;
        ~Volta() { f = false; }
    } volta{ClickAdiciona};
    if (!Editando()) return;
    // The item is saved before the batch that refers to its key is inserted. If saving leaves it
    // in browse state, the next line returns it to editing.
    F.Grava();
    if (Item()->State() == dsBrowse) Item()->Edit();
    Q_LoteValidade->SetTag(1);
    const double material = N("CODIGO_MATERIAL");
    const double pares = F.ContaProdutosCaixaUnitaria();
    std::unique_ptr<TF_PesquisaGlobal, TComponentFree> p(new TF_PesquisaGlobal(&F));
    std::string sql = pares <= 1 ? "SELECT P.CODIGO_PRODUTO \"Código\", P.DESCRICAO \"Descrição\", U.DESCRICAO \"Unidade Medida\""
                                 : "SELECT P.CODIGO_PRODUTO \"Codigo\", P.DESCRICAO \"Descrição\", U.DESCRICAO \"Unidade Medida\"";
    sql += " FROM KODRU_VEN.PRODUTO P LEFT JOIN KODRU_MAT.UNIDADE_MEDIDA U ON U.CODIGO_UNIDADE_MEDIDA = P.CODIGO_UNIDADE_MEDIDA"
           " WHERE P.CODIGO_MATERIAL = :material AND UPPER(P.DESCRICAO) LIKE :WordSearch";
    // With more than one, products in the material's own unit are left out of the search; with 0
    // or 1 all products of the material that match are offered.
    if (pares > 1)
        sql += " AND P.CODIGO_UNIDADE_MEDIDA <> (SELECT M.CODIGO_UNIDADE_MEDIDA FROM KODRU_MAT.MATERIAL M WHERE"
               " M.CODIGO_MATERIAL = :material)";
    p->Query->SQL.SetText(sql);
    p->Query->ParamByName("material")->SetAsFloat(material);
    p->ResultField = 1;
    p->WordSearch = true;
    Variant codigo = p->Open();
    // An empty result means nothing was picked, and no batch is created. Otherwise the code is
    // looked up again within the material, to get the key, description and unit the row needs.
    if (!codigo.IsNullOrEmpty()) {
        auto r = Linhas("SELECT P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO, U.DESCRICAO FROM KODRU_VEN.PRODUTO P"
                        " LEFT JOIN KODRU_MAT.UNIDADE_MEDIDA U ON U.CODIGO_UNIDADE_MEDIDA = P.CODIGO_UNIDADE_MEDIDA"
                        " WHERE P.CODIGO_PRODUTO = :C AND P.CODIGO_MATERIAL = :M",
                        {{"C", codigo}, {"M", Variant(material)}});
        if (!r.empty()) {
            // The id is drawn before the insert because later updates and deletes find the row by
            // it.
            const double id = ProximaSequencia("kodru_mat.sq_lote_validade");
            if (!Q_LoteValidade->Active()) Q_LoteValidade->Open();
            Q_LoteValidade->Append();
            Q_LoteValidade->FieldByName("SEQUENCIAL_ITEM_ENTRADA")->SetAsFloat(Chave());
            Q_LoteValidade->FieldByName("ID_LOTE_VALIDADE")->SetAsFloat(id);
            Q_LoteValidade->FieldByName("SEQUENCIAL_PRODUTO")->SetValue(r[0][0]);
            Q_LoteValidade->FieldByName("CODIGO_PRODUTO")->SetValue(r[0][1]);
            Q_LoteValidade->FieldByName("DESCRICAO")->SetValue(r[0][2]);
            Q_LoteValidade->FieldByName("DESCRICAO_UNIDADE_MEDIDA")->SetValue(r[0][3]);
            Q_LoteValidade->FieldByName("QUANTIDADE")->SetAsFloat(0);
            Q_LoteValidade->Post();
            Q_LoteValidade->Close();
            Q_LoteValidade->Open();
            Q_LoteValidade->Last();
        }
    }
    if (Q_LoteValidade->Active() && !Q_LoteValidade->IsEmpty()) FocaColuna(4);
}

void TLoteItem::b_ModificaLoteClick() {
    ClickAdiciona = false;
    if (Q_LoteValidade->Active() && !Q_LoteValidade->IsEmpty()) Q_LoteValidade->Edit();
}

void TLoteItem::b_ExcluiLoteClick() {
    if (!b_ExcluiLote->Enabled() || !Q_LoteValidade->Active() || Q_LoteValidade->IsEmpty()) return;
    if (MessageDlg("Deseja excluir registro?", mtConfirmation, mbYesNo) != mrYes) return;
    Q_LoteValidade->Delete();
    AbreTotal();
}

// Decides when leaving a column stores the row. Leaving 6 or 9 posts any pending row, complete or
// not, so the checks report what is missing. Leaving 4 or 5 posts only an edited row with date,
// batch number and a non-zero quantity: with 10 and a date but no number, the user can go on to
// column 6 undisturbed.
void TLoteItem::DBGrid2ColExit(int Coluna) {
    TQuery* q = Q_LoteValidade;
    if (!q->Active() || q->IsEmpty()) Abort();
    const bool editando = q->State() == dsEdit || q->State() == dsInsert;
    if (Coluna == 6 || Coluna == 9) {
        // A row without a product cannot be a batch: it is cancelled if still being inserted,
        // deleted if it already exists, and the move is aborted.
        if (q->FieldByName("CODIGO_PRODUTO")->Value().IsNullOrEmpty()) {
            if (q->State() == dsInsert) q->Cancel();
            else q->Delete();
            Abort();
        }
        if (editando) q->Post();
    } else if ((Coluna == 4 || Coluna == 5) && q->State() == dsEdit) {
        if (!q->FieldByName("DATA_VALIDADE")->Value().IsNullOrEmpty() && Num(q->FieldByName("QUANTIDADE")->Value()) != 0 &&
            !q->FieldByName("NUMERO_LOTE_FABRICA")->Value().IsNullOrEmpty())
            q->Post();
    }
}

void TLoteItem::Q_LoteValidadeBeforePost(TDataSet* d) {
    // Abort raises, so erro does not return: only the first problem is reported, with the cursor
    // on its column, and the post is stopped.
    auto erro = [this](const char* m, int coluna) {
        MessageDlg(m, mtError, {mbOK});
        FocaColuna(coluna);
        Abort();
    };
    if (!ClickAdiciona) {
        const double q = Num(d->FieldByName("QUANTIDADE")->Value());
        if (q == 0) erro("Quantidade do Lote não pode ser zero! ", 4);
        // A batch takes stock in: a negative quantity is no batch.
        if (q < 0) erro("Quantidade do Lote não pode ser negativa! ", 4);
        if (d->FieldByName("DATA_VALIDADE")->Value().IsNullOrEmpty()) erro("Data de Validade não pode ser nula! ", 5);
        if (d->FieldByName("NUMERO_LOTE_FABRICA")->Value().IsNullOrEmpty()) erro("Número do Lote não pode ser nulo! ", 6);
        // The comparison is with the server's clock and refuses equality: today's date fails,
        // tomorrow's passes. The null test above comes first, so a missing date gets its own
        // message.
        if (d->FieldByName("DATA_VALIDADE")->AsDateTime() <= DataHoraServidor())
            erro("Data de Validade tem que ser maior que a Data Atual !", 5);
    }
    if (d->FieldByName("SEQUENCIAL_ITEM_ENTRADA")->Value().IsNullOrEmpty()) {
        MessageDlg("Sequencial Item Entrada não pode ser nulo !", mtError, {mbOK});
        Abort();
    }
}

void TLoteItem::Q_LoteValidadeAfterPost(TDataSet* d) {
    if (d->FieldByName("CODIGO_PRODUTO")->Value().IsNullOrEmpty()) {
        d->Delete();
        Abort();
    }
    // The row must be in the database before the total is reopened, because Q_TotalLote sums the
    // tables and not the grid's cache.
    Grava(d);
    AbreTotal();
    // Compared in rounded hundredths, to ignore tiny differences. For an item of 10, a total of
    // 10.004 gives 1000 against 1000 and passes; 10.006 gives 1001 and is refused. A total below
    // the item's quantity is accepted here.
    if (std::llround(Total() * 100) > std::llround(N("QUANTIDADE_UND") * 100)) {
        MessageDlg("Quantidade do Lote não pode ser maior que a Quantidade da Nota !", mtError, {mbOK});
        Abort();
    }
}

// Posts a row still being edited first, so it passes the same checks and is written; if it is
// refused, the exception also skips the deletion.
void TLoteItem::FinalizaLotes() {
    if (Q_LoteValidade->Active() && (Q_LoteValidade->State() == dsEdit || Q_LoteValidade->State() == dsInsert))
        Q_LoteValidade->Post();
    // Removes batches that were added but never given a quantity; NVL makes a null quantity count
    // as zero.
    Executa("DELETE /*PRG #1757*/ FROM KODRU_MAT.LOTE_VALIDADE WHERE SEQUENCIAL_ITEM_ENTRADA = :I AND NVL(QUANTIDADE, 0) = 0",
            {{"I", Variant(Chave())}});
}
