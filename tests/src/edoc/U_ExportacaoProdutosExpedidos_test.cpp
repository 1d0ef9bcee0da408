// The box transfer between orders: the cancellation's automatic move, the move back, the
// refusals, and a move that is all or nothing with one control row per box.

#include "src/edoc/U_ExportacaoProdutosExpedidos.h"

#include <gtest/gtest.h>

#include "erpdb/engine/Links.h"
#include "platform/ui/Dialogs.h"
#include "src/core/C_PesquisaGlobal2.h"
#include "tests/src/edoc/ExpedicaoFixture.h"

namespace {

using namespace vs::ui;
using FormPtr = std::unique_ptr<TF_ExportacaoProdutosExpedidos, TComponentFree>;

// Adds the form under test to the shipping fixture. Orders 100, 200 and 300 are local; boxes 1 to
// 3 start on item 1001 and box 4 on item 1002, both of order 100.
class Transferencia : public Expedicao {
protected:
    // The returned pointer owns the form and the global just refers to it. A second call redirects
    // the global to the newer form, so the last one made is the one the global names.
    FormPtr Nova() {
        FormPtr f(new TF_ExportacaoProdutosExpedidos(nullptr));
        F_ExportacaoProdutosExpedidos = f.get();
        return f;
    }
    void TearDown() override {
        // The test's form is already gone by now; the global must not keep pointing at it.
        F_ExportacaoProdutosExpedidos = nullptr;
        Expedicao::TearDown();
    }
    // The cancellation's transfer: the form moves every box on showing and is closed.
    bool Transfere(double origem, double destino, std::function<void(TF_ExportacaoProdutosExpedidos&)> olha = {}) {
        FormPtr f = Nova();
        // Registered before the call that shows the form, because that call returns once this
        // handler has closed it. The optional check runs while the form is still open, after the
        // move.
        ui.ExpectModal<TF_ExportacaoProdutosExpedidos>([&](TF_ExportacaoProdutosExpedidos& t) {
            if (olha) olha(t);
            user::CloseForm(&t);
        });
        f->SetarPedidoOrigemDestino(origem, destino);
        // Read before the form is freed at the end of the function.
        return f->vFinalizadaTransferencia;
    }
};

TEST_F(Transferencia, CancellationMovesEveryBoxAndRecordsEachBoxOnce) {
    EXPECT_TRUE(Transfere(100, 200, [](TF_ExportacaoProdutosExpedidos& t) {
        EXPECT_EQ(t.lblPedidoOrigem->Caption(), "Mercado Central");
        EXPECT_EQ(t.Q_Destino->RecordCount(), 4);
        EXPECT_TRUE(t.Q_Origem->IsEmpty());
        // nothing is left to move by hand
        EXPECT_FALSE(t.btnOrigemDestino->Enabled());
        EXPECT_FALSE(t.nedtPedOrigem->Enabled());
        EXPECT_EQ(t.cxGridDestinoDBTableView1->CellText(0, 1), "00000011 - Picanha");
    }));
    // Each entry is box key and item. A box goes to the destination item of the same product: 1001
    // becomes 2001 and 1002 becomes 2002.
    EXPECT_EQ(Caixas(), "1:2001 2:2001 3:2001 4:2002");
    EXPECT_EQ(Controles(), "CX1 100>200 CX2 100>200 CX3 100>200 CX4 100>200");
    EXPECT_EQ(erp.Value("SELECT EXPEDIDO FROM KODRU_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 2001").AsInteger(), 1);
    // Item 2001 received boxes 1, 2 and 3, whose weights add up to 63.
    EXPECT_DOUBLE_EQ(erp.Value("SELECT PESO_EXPEDIDO FROM KODRU_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 2001").AsFloat(),
                     63);
    // MAX skips NULL, so a non-empty result shows that a user was recorded on at least one row.
    EXPECT_FALSE(erp.Value("SELECT MAX(USUARIO_TRANSFERENCIA) FROM KODRU_VEN.CONTROLE_ETIQUETA").AsString().empty());
}

TEST_F(Transferencia, UndoMovesTheBoxesBackAndDropsTheirRecords) {
    // The undo needs a finished move to work on: four boxes at order 200 and four control rows.
    ASSERT_TRUE(Transfere(100, 200));
    // Same origin as the move but another box and destination, so a delete that matched on the
    // origin alone would take it too.
    erp.Insert("KODRU_VEN.CONTROLE_ETIQUETA", {{"ID_CONTROLE_ETIQUETA", 90}, {"NUMERO_CAIXA", "CX9"},
                                               {"SEQUENCIAL_PEDIDO_ORIGEM", 100}, {"SEQUENCIAL_PEDIDO_DESTINO", 300}});
    FormPtr f = Nova();
    EXPECT_TRUE(f->DesfazerTransferenciaPedidoOrigemDestino(100, 200));
    EXPECT_EQ(Caixas(), "1:1001 2:1001 3:1001 4:1002");
    // another box's record between other orders stays
    EXPECT_EQ(Controles(), "CX9 100>300");
    // with nothing at the destination an undo is a no-op
    FormPtr g = Nova();
    EXPECT_TRUE(g->DesfazerTransferenciaPedidoOrigemDestino(100, 200));
    EXPECT_EQ(Caixas(), "1:1001 2:1001 3:1001 4:1002");
    // Origin 0 names no order; the undo reports success and has nothing to do.
    EXPECT_TRUE(Nova()->DesfazerTransferenciaPedidoOrigemDestino(0, 200));
}

// The message lists Alcatra alone, so boxes 1 to 3 would fit in order 300. They stay as well,
// because box 4 has no matching item there.
TEST_F(Transferencia, ABoxTheTargetCannotTakeStopsTheWholeMove) {
    ui.ExpectMessage("Os seguintes produtos não estão cadastrados no pedido destino e não puderam ser transferidos.\n"
                     "00000022 - Alcatra")
        .Type(mtInformation);
    // A row in the opposite direction, 300 to 100, for a box that would move. It must be neither
    // dropped nor joined by new rows when the move is refused.
    erp.Insert("KODRU_VEN.CONTROLE_ETIQUETA", {{"ID_CONTROLE_ETIQUETA", 90}, {"NUMERO_CAIXA", "CX1"},
                                               {"SEQUENCIAL_PEDIDO_ORIGEM", 300}, {"SEQUENCIAL_PEDIDO_DESTINO", 100}});
    EXPECT_FALSE(Transfere(100, 300));
    EXPECT_EQ(Caixas(), "1:1001 2:1001 3:1001 4:1002");
    EXPECT_EQ(Controles(), "CX1 300>100");
}

// The first box is recorded under key 1 and the second asks for key 2, which is taken. The
// exception therefore comes after a box has already been handled, and that work must be rolled
// back too.
TEST_F(Transferencia, AFailureInTheMiddleLeavesEveryBoxWhereItWas) {
    // the second box's record collides with a row already there
    erp.Insert("KODRU_VEN.CONTROLE_ETIQUETA", {{"ID_CONTROLE_ETIQUETA", 2}, {"NUMERO_CAIXA", "CX8"},
                                               {"SEQUENCIAL_PEDIDO_ORIGEM", 5}, {"SEQUENCIAL_PEDIDO_DESTINO", 6}});
    FormPtr f = Nova();
    f->executandoCancelamentoNFe = true;  // the billed order's boxes may leave, without a question
    f->nedtPedOrigem->SetText("100");
    f->nedtPedDestino->SetText("200");
    // Item 0 stands for the whole order, against a product code such as 11 for a single item.
    f->Edt_ItemOrigem->SetText("0");
    f->Edt_ItemDestino->SetText("0");
    // Both orders are validated before any item is loaded, origin first, since validating the
    // destination also compares it with the origin.
    ASSERT_TRUE(f->ValidaPedido(true) && f->ValidaPedido(false));
    ASSERT_TRUE(f->CarregaItem(true) && f->CarregaItem(false));
    ASSERT_TRUE(f->btnOrigemDestinoTodos->Enabled());
    EXPECT_THROW(f->TransferirCaixas(true, 1), Exception);
    EXPECT_EQ(Caixas(), "1:1001 2:1001 3:1001 4:1002");
    EXPECT_EQ(Controles(), "CX8 5>6");
    // The transaction must be closed by the time the exception reaches the caller, or the next
    // operation would run inside it.
    EXPECT_FALSE(db.InTransaction());
    // the grids show the database again
    EXPECT_EQ(f->Q_Origem->RecordCount(), 4);
    EXPECT_TRUE(f->Q_Destino->IsEmpty());
}

TEST_F(Transferencia, MovingSelectedBoxesAndBackByHand) {
    FormPtr f = Nova();
    f->nedtPedOrigem->SetText("300");
    f->nedtPedDestino->SetText("200");
    f->Edt_ItemOrigem->SetText("0");
    f->Edt_ItemDestino->SetText("11");
    // order 300 has no box; move box 2 of order 100 there first through the database
    erp.Exec("UPDATE KODRU_VEN.ITEM_PEDIDO_LOTE SET SEQUENCIAL_ITEM_PEDIDO = 3001 WHERE ID_ITEM_PEDIDO_LOTE IN (1, 2)");
    ASSERT_TRUE(f->ValidaPedido(true) && f->ValidaPedido(false));
    ASSERT_TRUE(f->CarregaItem(true) && f->CarregaItem(false));
    // Product code 11 in order 200 resolves to item 2001, the item the selected box will be put
    // on.
    EXPECT_DOUBLE_EQ(f->nSeqItemPedidoDestino, 2001);
    ASSERT_EQ(f->Q_Origem->RecordCount(), 2);
    // The last row is box 2. It becomes the current row and is then selected, so box 1 must not
    // move.
    f->Q_Origem->Last();
    f->cxGridOrigemDBTableView1->SelectedRows()->SetCurrentRowSelected(true);
    ui.ExpectMessage("Deseja transferir as caixas selecionadas e atualizar as quantidades dos itens de pedido origem/destino ?")
        .Answer(mrYes);
    // First argument true moves from origin to destination. Mode 0 takes the selected rows and
    // asks first, so the answer is queued beforehand.
    f->TransferirCaixas(true, 0);
    EXPECT_EQ(Caixas(), "1:3001 2:2001 3:1001 4:1002");
    EXPECT_EQ(Controles(), "CX2 300>200");
    // and back: the record of the box goes
    f->cxGridDestinoDBTableView1->SelectedRows()->Clear();
    ui.ExpectMessage("Deseja transferir todas caixas e atualizar as quantidades dos itens de pedido origem/destino ?")
        .Answer(mrYes);
    // The origin was loaded as a whole order. It is narrowed to product 11, item 3001, before it
    // serves as the receiving side.
    f->Edt_ItemOrigem->SetText("11");
    ASSERT_TRUE(f->CarregaItem(true));
    // False reverses the direction and mode 2 takes every box listed, here just box 2.
    f->TransferirCaixas(false, 2);
    EXPECT_EQ(Caixas(), "1:3001 2:3001 3:1001 4:1002");
    // Moving back removes the row 300>200 instead of adding one for 200>300.
    EXPECT_EQ(Controles(), "");
}

TEST_F(Transferencia, Refusals) {
    FormPtr f = Nova();
    f->nedtPedOrigem->SetText("100");
    // Order 100 is already billed, so it is refused as an origin until the form is working for an
    // invoice cancellation.
    ui.ExpectMessage("Pedido Inexistente ou já Faturado!").Type(mtError);
    EXPECT_FALSE(f->ValidaPedido(true));
    f->executandoCancelamentoNFe = true;
    EXPECT_TRUE(f->ValidaPedido(true));
    // The cancellation flag is still on, but it does not open a billed order as destination.
    // Origin and destination are both 100 here, and the billed-order refusal still comes before
    // the one for equal orders.
    f->nedtPedDestino->SetText("100");
    ui.ExpectMessage("Pedido Inexistente, Cancelado ou já Faturado!").Type(mtError);
    EXPECT_FALSE(f->ValidaPedido(false));
    f->nedtPedDestino->SetText("0");
    f->nedtPedOrigem->SetText("0");
    // With 0 on both sides the numbers are equal, so this message appears and not the one for a
    // missing order. The label falls back to a dash.
    ui.ExpectMessage("Pedido de Origem e Destino iguais, verifique!").Type(mtError);
    EXPECT_FALSE(f->ValidaPedido(false));
    EXPECT_EQ(f->lblPedidoDestino->Caption(), "-");
    f->nedtPedOrigem->SetText("100");
    f->nedtPedDestino->SetText("200");
    f->Edt_ItemOrigem->SetText("99");
    ui.ExpectMessage("Item Pedido inexistente!").Type(mtError);
    EXPECT_FALSE(f->CarregaItem(true));
    // Every product becomes composite, so loading the order as a whole with item 0 is refused.
    erp.Exec("UPDATE KODRU_VEN.PRODUTO SET ROMANEIO_COMPOSICAO = 1");
    f->Edt_ItemOrigem->SetText("0");
    ui.ExpectMessage("O Pedido Origem possui itens com produto composto! É necessário transferir item a item!");
    EXPECT_FALSE(f->CarregaItem(true));
}

// An order whose product's material is composed virtually is as composite as one whose product
// is: its boxes move item by item.
TEST_F(Transferencia, AVirtuallyComposedOrderIsComposite) {
    erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 77}, {"DESCRICAO", "Kit churrasco"}, {"COMPOSICAO_VIRTUAL", 1}});
    erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 78}, {"DESCRICAO", "Picanha"}});
    // First an ordinary material for every product, to show that merely having a material does not
    // make the order composite.
    erp.Exec("UPDATE KODRU_VEN.PRODUTO SET CODIGO_MATERIAL = 78");
    EXPECT_FALSE(ExpedicaoPedidoComposto(100));
    // One composed product is enough to make the whole order composite.
    erp.Exec("UPDATE KODRU_VEN.PRODUTO SET CODIGO_MATERIAL = 77 WHERE SEQUENCIAL_PRODUTO = 1");
    EXPECT_TRUE(ExpedicaoPedidoComposto(100));
    FormPtr f = Nova();
    f->nedtPedOrigem->SetText("100");
    f->nedtPedDestino->SetText("200");
    f->Edt_ItemOrigem->SetText("0");
    ui.ExpectMessage("O Pedido Origem possui itens com produto composto! É necessário transferir item a item!");
    EXPECT_FALSE(f->CarregaItem(true));
}

TEST_F(Transferencia, UndoOfACompositeOrderIsRefusedWhileTheDestinationHoldsBoxes) {
    erp.Exec("UPDATE KODRU_VEN.PRODUTO SET ROMANEIO_COMPOSICAO = 1");
    // Puts one box at the destination directly in the database, since the form would not move a
    // composite order as a whole.
    erp.Exec("UPDATE KODRU_VEN.ITEM_PEDIDO_LOTE SET SEQUENCIAL_ITEM_PEDIDO = 2001 WHERE ID_ITEM_PEDIDO_LOTE = 1");
    ui.ExpectMessage("Não é possível prosseguir com o Cancelamento porque restaram itens da expedição pra serem "
                     "transferidos para o Pedido de Destino! Por favor, clique novamente em \"Transferência Expedição\" "
                     "de todos os Pedidos de Destino")
        .Type(mtError);
    EXPECT_FALSE(Nova()->DesfazerTransferenciaPedidoOrigemDestino(100, 200));
    // Once the box is back the same undo succeeds, so the refusal depends on boxes left at the
    // destination and not on the order being composite.
    erp.Exec("UPDATE KODRU_VEN.ITEM_PEDIDO_LOTE SET SEQUENCIAL_ITEM_PEDIDO = 1001 WHERE ID_ITEM_PEDIDO_LOTE = 1");
    EXPECT_TRUE(Nova()->DesfazerTransferenciaPedidoOrigemDestino(100, 200));
}

}  // namespace

namespace {

TEST_F(Transferencia, OrderSearchesOfferOrdersNotBilledAndLookTheChoiceUp) {
    // The search runs through this global form, so it must exist before F3 is pressed; the test
    // frees it and clears the pointer at the end.
    F_PesquisaGlobal2 = Create<TF_PesquisaGlobal2>(Application);
    FormPtr f = Nova();
    // One search: the field it starts from, whether a cancellation is running, the rows expected
    // and whether the result has the order number column. A cancellation adds the billed order 100
    // to the origin search, 3 rows instead of 2, but not to the destination search.
    struct Caso {
        TEdit* edit;
        TSpeedButton* botao;
        bool cancelamento;
        int linhas;
        bool numero;
    } casos[] = {{f->nedtPedOrigem, f->btnPsqPedOrigem, false, 2, true},
                 {f->nedtPedOrigem, f->btnPsqPedOrigem, true, 3, true},
                 {f->nedtPedDestino, f->btnPsqPedDestino, true, 2, false}};
    for (const Caso& c : casos) {
        f->executandoCancelamentoNFe = c.cancelamento;
        // The remembered order numbers and both fields are reset, so no case starts with the
        // previous choice.
        f->pedidoOrigemAntigo = f->pedidoDestinoAntigo = 0;
        f->nedtPedOrigem->SetText("");
        f->nedtPedDestino->SetText("");
        ui.ExpectModal<TF_PesquisaGlobal2>([&](TF_PesquisaGlobal2& p) {
            EXPECT_EQ(p.Query->RecordCount(), c.linhas) << c.edit->Name() << c.cancelamento;
            EXPECT_EQ(p.Query->FindField("Nr. Pedido") != nullptr, c.numero);
            // The last row is order 300 in each of the three cases, which is what the field must
            // show afterwards.
            p.Query->Last();
            user::Click(p.B_OK);
        });
        // A variable is needed because a key handler takes the key by reference and may change it.
        Word f3 = VK_F3;
        c.edit->OnKeyDown(c.edit, f3, TShiftState{});
        EXPECT_EQ(c.edit->Text(), "300") << c.edit->Name();
        EXPECT_EQ((c.edit == f->nedtPedOrigem ? f->lblPedidoOrigem : f->lblPedidoDestino)->Caption(), "Mercado Central");
    }
    F_PesquisaGlobal2->Free();
    F_PesquisaGlobal2 = nullptr;
}

// Order 400 lives in the master database, reached over the link MASTER.
class TransferenciaMaster : public Transferencia {
protected:
    vs::test::ErpDb master;
    void SetUp() override {
        // The base fixture must be ready first: the link is created inside its local database.
        Transferencia::SetUp();
        vs::erpdb::CreateDatabaseLink(erp.Db(), "MASTER", vs::erpdb::Engine::Instance().Find(master.ServerName()));
        master.Insert("KODRU_FIN.CLIENTE", {{"CODIGO_CLIENTE", 8}, {"RAZAO_SOCIAL", "Atacado Matriz"}});
        master.Insert("KODRU_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", 400}, {"CODIGO_EMPRESA", 1}, {"CODIGO_CLIENTE", 8},
                                           {"SITUACAO", "A"}});
        // The product codes match the local ones, so each local box has an item to go to: code 11
        // is item 4001 and code 22 is item 4002.
        const std::pair<int, const char*> produtos[] = {{11, "Picanha"}, {22, "Alcatra"}};
        for (int p = 1; p <= 2; ++p) {
            master.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", p}, {"CODIGO_PRODUTO", produtos[p - 1].first},
                                                {"DESCRICAO", produtos[p - 1].second}, {"ROMANEIO_COMPOSICAO", 0}});
            master.Insert("KODRU_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", 4000 + p}, {"SEQUENCIAL_PEDIDO", 400},
                                                    {"SEQUENCIAL_PRODUTO", p}, {"MODO_EMBARQUE", "L"}});
        }
    }
    // "key:item:box" of the master's boxes.
    std::string CaixasMaster() {
        std::string r;
        for (auto& l : master.Rows("SELECT ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, NUMERO_CAIXA, LIBERADO "
                                   "FROM KODRU_VEN.ITEM_PEDIDO_LOTE ORDER BY ID_ITEM_PEDIDO_LOTE"))
            r += (r.empty() ? "" : " ") + l[0].AsString() + ":" + l[1].AsString() + ":" + l[2].AsString();
        return r;
    }
};

TEST_F(TransferenciaMaster, BoxesMoveToAnOrderOfTheMasterAndBack) {
    EXPECT_TRUE(Transfere(100, 400, [](TF_ExportacaoProdutosExpedidos& t) {
        EXPECT_EQ(t.link_PedidoOrigem, "LOCAL");
        EXPECT_EQ(t.link_PedidoDestino, "REMOTO");
        EXPECT_EQ(t.lblPedidoDestino->Caption(), "Atacado Matriz");
        EXPECT_EQ(t.Q_Destino->RecordCount(), 4);
        EXPECT_EQ(t.Q_Destino->FieldByName("TIPO")->AsString(), "REMOTO");
    }));
    // copied under the master's keys, gone from here, recorded here box by box
    EXPECT_EQ(Caixas(), "");
    // The four boxes keep their numbers CX1 to CX4 and are spread by product as in a local move:
    // three on 4001 and one on 4002.
    EXPECT_EQ(CaixasMaster(), "1:4001:CX1 2:4001:CX2 3:4001:CX3 4:4002:CX4");
    EXPECT_EQ(master.Value("SELECT COUNT(*) FROM KODRU_VEN.ITEM_PEDIDO_LOTE WHERE LIBERADO = 1").AsInteger(), 4);
    EXPECT_EQ(Controles(), "CX1 100>400 CX2 100>400 CX3 100>400 CX4 100>400");
    EXPECT_DOUBLE_EQ(master.Value("SELECT PESO_EXPEDIDO FROM KODRU_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 4001").AsFloat(), 63);
    EXPECT_EQ(master.Value("SELECT EXPEDIDO FROM KODRU_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 4002").AsInteger(), 1);
    // The session's replication mode must be off again after a move, and the failure test below
    // expects the same when the move throws.
    EXPECT_FALSE(session->State().replicationMode);

    FormPtr f = Nova();
    EXPECT_TRUE(f->DesfazerTransferenciaPedidoOrigemDestino(100, 400));
    EXPECT_EQ(CaixasMaster(), "");
    // Counts the boxes by item and does not compare keys, because the move deleted the local rows
    // and the undo has to insert them again.
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_VEN.ITEM_PEDIDO_LOTE WHERE SEQUENCIAL_ITEM_PEDIDO IN (1001, 1002)").AsInteger(), 4);
    EXPECT_EQ(Controles(), "");
}

TEST_F(TransferenciaMaster, AFailureInTheMiddleOfAMoveToTheMasterMovesNothing) {
    // the master's next box key for the second box is taken
    master.Insert("KODRU_VEN.ITEM_PEDIDO_LOTE", {{"ID_ITEM_PEDIDO_LOTE", 2}, {"SEQUENCIAL_ITEM_PEDIDO", 4002},
                                                 {"NUMERO_CAIXA", "CX50"}});
    FormPtr f = Nova();
    f->executandoCancelamentoNFe = true;
    f->nedtPedOrigem->SetText("100");
    f->nedtPedDestino->SetText("400");
    f->Edt_ItemOrigem->SetText("0");
    f->Edt_ItemDestino->SetText("0");
    ASSERT_TRUE(f->ValidaPedido(true) && f->ValidaPedido(false));
    ASSERT_TRUE(f->CarregaItem(true) && f->CarregaItem(false));
    EXPECT_THROW(f->TransferirCaixas(true, 1), Exception);
    EXPECT_EQ(Caixas(), "1:1001 2:1001 3:1001 4:1002");
    // Just the row planted above remains; box 1's copy must be gone from the master.
    EXPECT_EQ(CaixasMaster(), "2:4002:CX50");
    EXPECT_EQ(Controles(), "");
    // NVL turns a weight that was never set into 0, so the check holds for NULL as well as for 0.
    EXPECT_DOUBLE_EQ(master.Value("SELECT NVL(PESO_EXPEDIDO, 0) FROM KODRU_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 4001").AsFloat(), 0);
    EXPECT_FALSE(db.InTransaction());
    EXPECT_FALSE(session->State().replicationMode);
    EXPECT_EQ(f->Q_Origem->RecordCount(), 4);
}

// Uses the fixture without the master, so order 400 exists nowhere. The failed look-up over the
// absent link must end in the ordinary refusal, not in a database error.
TEST_F(Transferencia, AnOrderInNeitherDatabaseIsMissingAlsoWithoutALink) {
    // no link to a master: the look-up there finds nothing
    FormPtr f = Nova();
    f->nedtPedDestino->SetText("400");
    ui.ExpectMessage("Pedido Inexistente, Cancelado ou já Faturado!").Type(mtError);
    EXPECT_FALSE(f->ValidaPedido(false));
}

}  // namespace
