// The cancellation dialog (in-process variant, which takes its queries directly; both variants
// share the screen): justification, reason, reception and destination checks, the box transfer
// with its undo, and the answers of the callback.

#include "src/edoc/U_eDocNFeCancelamento.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Dialogs.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_ExportacaoProdutosExpedidos.h"
#include "src/edoc/U_eDocComum.h"
#include "tests/src/edoc/ExpedicaoFixture.h"

namespace {

using namespace vs::ui;
using QueryPtr = std::unique_ptr<TQuery, TComponentFree>;

// A copy of what the dialog holds at the moment it calls back. The numbers start at -1 so that a 0
// in a test is a value the dialog gave; the fields are filled by position, so their order must
// match the list in Mostra.
struct Resposta {
    std::string justificativa, motivo;
    int reimprime = -1, recepcao = -1, destino = -1;
    bool cancelar = false;
};

// Adds to the shipping fixture a note of order 100, two receptions and the opened queries the
// dialog takes. The dialog works directly on sel, so tests can look at the caller's data set while
// it is open and after it has gone.
class Cancelamento : public Expedicao {
protected:
    QueryPtr sel{new TQuery(nullptr)};
    QueryPtr parametros{new TQuery(nullptr)};
    std::vector<Resposta> respostas;

    void SetUp() override {
        Expedicao::SetUp();
        // UTILIZA_NFE lies behind the "no reprint" answer, and EXIGE_RECEPCAO_CANCELAMENTO is on
        // for the test in which giving the sale up demands a physical reception.
        erp.Insert("KODRU_VEN.PARAMETROS",
                   {{"CODIGO_EMPRESA", 1}, {"UTILIZA_NFE", 1}, {"EXIGE_RECEPCAO_CANCELAMENTO", 1}, {"REALIZA_RECEPCAO_AUTO", 0}});
        // the note of order 100, shipped box by box, selected as the screens select it
        erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", 1}, {"CODIGO_EMPRESA", 1}, {"NUMERO_DOCUMENTO", 5},
                                             {"SEQUENCIAL_NOTA", 1}, {"SITUACAO", "A"}});
        erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 1}, {"SEQUENCIAL_PEDIDO", 100}, {"ID_NOTA_FISCAL", 1}});
        // The two receptions differ in one point: 70 has a closing date and 71 has none, so a
        // refusal of 71 can be put down to its being open.
        for (int r : {70, 71})
            erp.Insert("KODRU_VEN.RECEPCAO_PRODUTO",
                       {{"ID_RECEPCAO_PRODUTO", r}, {"CODIGO_EMPRESA", 1}, {"TIPO_RECEPCAO", "N"}, {"SEQUENCIAL_NOTA_SAIDA", 1},
                        {"DATA_ENCERRAMENTO", r == 70 ? Variant(EncodeDate(2024, 3, 1)) : Variant()}});
        erp.Insert("KODRU_VEN.ITEM_RECEPCAO_PRODUTO", {{"ID_ITEM_RECEPCAO_PRODUTO", 1}, {"ID_RECEPCAO_PRODUTO", 70}});
        erp.Insert("KODRU_VEN.ITEM_RECEPCAO_PRODUTO", {{"ID_ITEM_RECEPCAO_PRODUTO", 2}, {"ID_RECEPCAO_PRODUTO", 71}});
        sel->DatabaseName = parametros->DatabaseName = "Data_Base";
        // Edits stay in the data set and are not written straight to the tables, which lets the
        // grid keep a destination order on each selected row.
        sel->CachedUpdates = true;
        // The selection is emptied and filled before sel is opened, since the query reads it on
        // opening; a later change needs a Close and an Open, as in the grid test.
        LimpaClausulaIn(1);
        InsereClausulaIn(1, Variant(1));
        sel->SQL.SetText(edoc_comum::SqlNFeSelecionada("", true));
        sel->Open();
        parametros->SQL.SetText("SELECT UTILIZA_NFE FROM KODRU_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 1");
        parametros->Open();
    }

    // Shows the dialog; the handler acts on it. Returns the callback's answers (the last one is
    // the dialog's destruction).
    std::vector<Resposta> Mostra(bool romaneio, std::function<void(TF_eDocNFeCancelamento&)> acoes) {
        // Answers of an earlier call are dropped first, because the test of the destination checks
        // shows the dialog several times.
        respostas.clear();
        {
            // The inner block destroys the dialog before respostas is returned, so the callback
            // made on destruction is included. A confirmed dialog therefore gives two entries: the
            // confirmation, then one with cancelar false.
            std::unique_ptr<TF_eDocNFeCancelamento, TComponentFree> f(new TF_eDocNFeCancelamento(
                nullptr, sel.get(), parametros.get(), romaneio, [this](TF_eDocNFeCancelamento* d) {
                    respostas.push_back({d->MemoJustificativaCancelamento->Text(), d->vMotivoCancelamento, d->vReimprime,
                                         d->vRecepcaoFisica, d->vPedidoDestino, d->vCancelar});
                }));
            // Goes in as 1, so the 0 that comes back as reimprime is the dialog's own decision and
            // not the starting value.
            f->imprime = 1;
            ui.ExpectModal<TF_eDocNFeCancelamento>(acoes);
            f->ShowModal();
        }
        return respostas;
    }
    // Thirty characters, well over the minimum length, so tests about other checks are not stopped
    // by the justification.
    static void Justifica(TF_eDocNFeCancelamento& d) {
        user::Fill(d.MemoJustificativaCancelamento, "Pedido faturado em duplicidade");
    }
    // Runs the transfer from the dialog. It needs the new billing reason and a destination order
    // set beforehand; the transfer window is closed untouched, and the closing message is queued
    // before the click that causes it.
    void Transfere(TF_eDocNFeCancelamento& d) {
        ui.ExpectModal<TF_ExportacaoProdutosExpedidos>([](TF_ExportacaoProdutosExpedidos& t) { user::CloseForm(&t); });
        ui.ExpectMessage("Transferência Concluída").Type(mtInformation);
        user::Click(d.btnTranferenciaExpedicao);
    }
};

const std::string kRestaram =
    "Não é possível prosseguir com o Cancelamento porque restaram itens da expedição pra serem transferidos para o "
    "Pedido de Destino! Por favor, clique novamente em \"Transferência Expedição";

// Without the load tab, the reason and destination panels stay hidden, but the dialog still
// reports reason "D" with 0 for reception and destination.
TEST_F(Cancelamento, WithoutTheLoadTabOnlyTheJustificationIsAsked) {
    auto r = Mostra(false, [&](TF_eDocNFeCancelamento& d) {
        EXPECT_FALSE(d.pnlMotivoCancelamento->Visible());
        EXPECT_FALSE(d.pnlPedidoDestino->Visible());
        EXPECT_TRUE(sel->Filtered());
        // The limit includes 15: this text of 14 characters is refused, and the one of 15 below is
        // accepted.
        user::Fill(d.MemoJustificativaCancelamento, "12345678901234");
        ui.ExpectMessage("A justificativa deve conter mais de 15 caracteres!").Type(mtError);
        user::Click(d.B_Sair);
        user::Fill(d.MemoJustificativaCancelamento, "123456789012345");
        user::Click(d.B_Sair);
    });
    ASSERT_EQ(r.size(), 2u);
    EXPECT_TRUE(r[0].cancelar);
    EXPECT_EQ(r[0].justificativa, "123456789012345");
    EXPECT_EQ(r[0].motivo, "D");
    EXPECT_EQ(r[0].reimprime, 0);  // the company issues NF-e: no reprint
    EXPECT_EQ(r[0].recepcao, 0);
    EXPECT_EQ(r[0].destino, 0);
    EXPECT_FALSE(r[1].cancelar);
    // The dialog filters the caller's query while it is open and must remove the filter when it
    // goes, or the calling screen would go on seeing a reduced selection.
    EXPECT_FALSE(sel->Filtered());
}

// Walks through the refusals in order: no destination gives a warning, a destination with boxes
// not yet moved gives another message, and after the transfer the same button confirms.
TEST_F(Cancelamento, NewBillingIsConfirmedOnlyAfterTheTransfer) {
    auto r = Mostra(true, [&](TF_eDocNFeCancelamento& d) {
        EXPECT_TRUE(d.pnlMotivoCancelamento->Visible());
        EXPECT_FALSE(d.edtPedidoDestino->Enabled());
        user::Click(d.rdbNovoFaturamento);
        EXPECT_TRUE(d.edtPedidoDestino->Enabled());
        EXPECT_TRUE(d.btnTranferenciaExpedicao->Visible());
        Justifica(d);
        ui.ExpectMessage("ATENÇÃO! Para o motivo \"Novo Faturamento\" é obrigatório informar uma Pedido de Destino e o "
                         "mesmo se encontra sem preenchimento! Por favor, verifique!")
            .Type(mtWarning);
        user::Click(d.B_Sair);
        user::Fill(d.edtPedidoDestino, "200");
        ui.ExpectMessage("ATENÇÃO!\n" + kRestaram + ".");
        user::Click(d.B_Sair);
        Transfere(d);
        EXPECT_TRUE(d.ckbRealizaTransferencia->Checked());
        // Each entry is a box and the order item it now belongs to: boxes 1 to 3 have moved from
        // item 1001 to 2001 and box 4 from 1002 to 2002.
        EXPECT_EQ(Caixas(), "1:2001 2:2001 3:2001 4:2002");
        user::Click(d.B_Sair);
    });
    ASSERT_EQ(r.size(), 2u);
    EXPECT_TRUE(r[0].cancelar);
    EXPECT_EQ(r[0].motivo, "N");
    EXPECT_EQ(r[0].destino, 200);
    EXPECT_EQ(r[0].recepcao, 0);
    // confirmed transfers stay
    EXPECT_EQ(Caixas(), "1:2001 2:2001 3:2001 4:2002");
    // A confirmed transfer also leaves one control entry per box, from order 100 to order 200;
    // undoing it must leave this list empty.
    EXPECT_EQ(Controles(), "CX1 100>200 CX2 100>200 CX3 100>200 CX4 100>200");
}

// Boxes are moved as soon as the transfer runs, before the cancellation is confirmed, so each way
// of backing out has to move them back. Two are covered: switching the reason and leaving without
// confirming.
TEST_F(Cancelamento, LeavingOrGivingTheSaleUpUndoesTheTransfer) {
    auto r = Mostra(true, [&](TF_eDocNFeCancelamento& d) {
        user::Click(d.rdbNovoFaturamento);
        user::Fill(d.edtPedidoDestino, "200");
        Transfere(d);
        // switching the reason moves the boxes back
        user::Click(d.rdbDesistenciaVenda);
        EXPECT_EQ(Caixas(), "1:1001 2:1001 3:1001 4:1002");
        EXPECT_TRUE(d.edtPedidoDestino->Text().empty());
        user::Click(d.rdbNovoFaturamento);
        user::Fill(d.edtPedidoDestino, "200");
        // A second transfer, so that leaving the dialog has something to undo.
        Transfere(d);
        user::Click(d.SpeedButton3);
    });
    EXPECT_EQ(Caixas(), "1:1001 2:1001 3:1001 4:1002");
    EXPECT_EQ(Controles(), "");
    // The number of callbacks is not fixed here; what counts is that the last one does not ask for
    // a cancellation.
    ASSERT_FALSE(r.empty());
    EXPECT_FALSE(r.back().cancelar);
}

// The cases run in this order on one database and their changes add up, so moving one or running
// it alone changes what it tests.
TEST_F(Cancelamento, DestinationOrderChecks) {
    struct Caso {
        std::string pedido, mensagem;
        std::function<void(vs::test::ErpDb&)> prepara;
    } casos[] = {
        {"999",
         "Não é possível cancelar a Nota porque o Pedido informado não é valido, não possui Romaneio ou não está na "
         "situação de Aprovado! Por favor, verifique!",
         {}},
        {"300", "Não é possível cancelar a Nota porque o Pedido informado possui Romaneio Expedido! Por favor, verifique!",
         [](vs::test::ErpDb& e) {
             e.Exec("UPDATE KODRU_VEN.ROMANEIO SET EXPEDIDO = 1 WHERE SEQUENCIAL_ROMANEIO = 60");
             // Puts box 1 on an item of order 200. This case does not need it for its own message,
             // but the next one relies on it to find order 200 already shipped.
             e.Exec("UPDATE KODRU_VEN.ITEM_PEDIDO_LOTE SET SEQUENCIAL_ITEM_PEDIDO = 2001 WHERE ID_ITEM_PEDIDO_LOTE = 1");
         }},
        {"200", "Não é possível cancelar a Nota porque o Pedido informado já esta expedido! Por favor, verifique!",
         [](vs::test::ErpDb& e) {
             // Clears the shipped mark set by the case before. It also frees order 300, so the
             // last case gets past that check and reaches the one on composition.
             e.Exec("UPDATE KODRU_VEN.ROMANEIO SET EXPEDIDO = 0 WHERE SEQUENCIAL_ROMANEIO = 60");
         }},
        // an order of a virtually composed material
        {"300",
         "O Pedido de Destino informado possui itens de Composição ou Similares e será obrigado a fazer a transferência "
         "de produtos Expedidos manualmente!",
         [](vs::test::ErpDb& e) {
             // Material 77 is marked as virtually composed and then tied to product 1, which is
             // what makes order 300 call for a manual transfer.
             e.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 77}, {"COMPOSICAO_VIRTUAL", 1}});
             e.Exec("UPDATE KODRU_VEN.PRODUTO SET CODIGO_MATERIAL = 77 WHERE SEQUENCIAL_PRODUTO = 1");
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pedido);
        if (c.prepara) c.prepara(erp);
        Mostra(true, [&](TF_eDocNFeCancelamento& d) {
            user::Click(d.rdbNovoFaturamento);
            user::Fill(d.edtPedidoDestino, c.pedido);
            ui.ExpectMessage(c.mensagem).Type(mtWarning);
            // The destination is checked when the focus leaves the field, so the message is queued
            // after the typing and before this step.
            user::Focus(d.MemoJustificativaCancelamento);
            user::Click(d.SpeedButton3);
        });
    }
}

// Several documents with reader items: Enter in the grid checks the row's destination and
// moves to the next row; a refused destination keeps the row.
TEST_F(Cancelamento, EnterInTheDocumentsGridChecksTheRowsDestination) {
    // a second note of the same order
    erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", 2}, {"CODIGO_EMPRESA", 1}, {"NUMERO_DOCUMENTO", 6},
                                         {"SEQUENCIAL_NOTA", 2}, {"SITUACAO", "A"}});
    erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", 2}, {"SEQUENCIAL_PEDIDO", 100}, {"ID_NOTA_FISCAL", 2}});
    InsereClausulaIn(1, Variant(2));
    // SetUp opened the query with one note selected; reopening it brings in the second, and with
    // two documents the grid takes the place of the single field.
    sel->Close();
    sel->Open();
    Mostra(true, [&](TF_eDocNFeCancelamento& d) {
        user::Click(d.rdbNovoFaturamento);
        ASSERT_TRUE(d.pnlDocumentosItensLeitor->Visible());
        TDBGrid* g = d.cxGrid2Level1NotasFat;
        ui.ExpectMessage(
              "Não é possível cancelar a Nota porque o Pedido informado não é valido, não possui Romaneio ou não está "
              "na situação de Aprovado! Por favor, verifique!")
            .Type(mtWarning);
        user::TypeInCell(g, 0, 2, "999");
        // The refused order keeps the cursor on the first row, so the user can correct it there;
        // the accepted one moves it to the second, and sel moves along to note 6.
        EXPECT_EQ(g->Row(), 0);
        user::TypeInCell(g, 0, 2, "200");
        EXPECT_EQ(g->Row(), 1);
        EXPECT_EQ(sel->FieldByName("NUMERO_DOCUMENTO")->AsInteger(), 6);
        // Back to the first row to see that the destination was stored on the document it was
        // typed for.
        sel->First();
        EXPECT_EQ(sel->FieldByName("SEQUENCIAL_PEDIDO_DESTINO")->AsInteger(), 200);
        user::CloseForm(&d);
    });
}

// Giving the sale up is the reason the dialog opens with, so no reason is chosen here. An empty
// reception is refused on confirming, an open one as soon as its field is left.
TEST_F(Cancelamento, GivingTheSaleUpNeedsAClosedReception) {
    auto r = Mostra(true, [&](TF_eDocNFeCancelamento& d) {
        EXPECT_TRUE(d.pnlRecepcaoFisica->Visible());
        EXPECT_TRUE(d.edtRecepcaoFisica->Enabled());
        Justifica(d);
        ui.ExpectMessage("ATENÇÃO! Para o motivo \"Desistência da Venda\" é obrigatório informar uma Recepção Física "
                         "encerrada e a mesma se encontra sem preenchimento! Por favor, verifique!");
        user::Click(d.B_Sair);
        user::Fill(d.edtRecepcaoFisica, "71");
        ui.ExpectMessage("Não é possível cancelar a Nota porque a Recepção Física informada não foi Encerrado! Por "
                         "favor, verifique!")
            .Type(mtWarning);
        user::Focus(d.MemoJustificativaCancelamento);
        // Reception 70 has a closing date, so leaving the field raises no message and the
        // confirmation goes through with recepcao 70 and no destination.
        user::Fill(d.edtRecepcaoFisica, "70");
        user::Focus(d.MemoJustificativaCancelamento);
        user::Click(d.B_Sair);
    });
    ASSERT_EQ(r.size(), 2u);
    EXPECT_TRUE(r[0].cancelar);
    EXPECT_EQ(r[0].motivo, "D");
    EXPECT_EQ(r[0].recepcao, 70);
    EXPECT_EQ(r[0].destino, 0);
}

}  // namespace
