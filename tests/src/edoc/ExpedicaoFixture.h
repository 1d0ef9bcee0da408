#pragma once
// Two sales orders of one company with shipped boxes, for the box transfer and the cancellation
// dialog: order 100 (billed, the cancelled invoice's order) holds boxes 1 to 3 of product 1 and
// box 4 of product 2; order 200 is an approved order of another load with items for both
// products and no box; order 300 takes product 1 only.

#include <memory>
#include <string>

#include "platform/data/DBTables.h"
#include "platform/ui/testing/GTestUI.h"
#include "tests/support/ErpDb.h"

class Expedicao : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;

    void SetUp() override {
        UiTest::SetUp();
        erp.Insert("KODRU_FIN.CLIENTE", {{"CODIGO_CLIENTE", 7}, {"RAZAO_SOCIAL", "Mercado Central"}});
        erp.Insert("KODRU_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", 50}, {"EXPEDIDO", 1}});
        erp.Insert("KODRU_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", 60}, {"EXPEDIDO", 0}});
        Pedido(100, "F", 50);
        Pedido(200, "A", 60);
        Pedido(300, "A", 60);
        const std::pair<int, const char*> produtos[] = {{11, "Picanha"}, {22, "Alcatra"}};
        for (int p = 1; p <= 2; ++p)
            erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", p}, {"CODIGO_PRODUTO", produtos[p - 1].first},
                                             {"DESCRICAO", produtos[p - 1].second}, {"ROMANEIO_COMPOSICAO", 0}});
        Item(1001, 100, 1);
        Item(1002, 100, 2);
        Item(2001, 200, 1);
        Item(2002, 200, 2);
        Item(3001, 300, 1);
        for (int c = 1; c <= 4; ++c)
            erp.Insert("KODRU_VEN.ITEM_PEDIDO_LOTE",
                       {{"ID_ITEM_PEDIDO_LOTE", c}, {"SEQUENCIAL_ITEM_PEDIDO", c < 4 ? 1001 : 1002},
                        {"NUMERO_CAIXA", "CX" + std::to_string(c)}, {"SEQUENCIAL_PRODUTO", c < 4 ? 1 : 2},
                        {"PESO", 10.5 * c}, {"QUANTIDADE", 1}});
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
    }

    void Pedido(int seq, const char* situacao, int romaneio) {
        erp.Insert("KODRU_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", seq}, {"CODIGO_EMPRESA", 1}, {"CODIGO_CLIENTE", 7},
                                        {"SITUACAO", situacao}, {"SEQUENCIAL_ROMANEIO", romaneio}});
    }
    void Item(int seq, int pedido, int produto) {
        erp.Insert("KODRU_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", seq}, {"SEQUENCIAL_PEDIDO", pedido},
                                             {"SEQUENCIAL_PRODUTO", produto}, {"MODO_EMBARQUE", "L"}});
    }
    // "box:item" of every box, by box key.
    std::string Caixas() {
        std::string r;
        for (auto& l : erp.Rows("SELECT ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO FROM KODRU_VEN.ITEM_PEDIDO_LOTE "
                                "ORDER BY ID_ITEM_PEDIDO_LOTE"))
            r += (r.empty() ? "" : " ") + l[0].AsString() + ":" + l[1].AsString();
        return r;
    }
    // "box origin>destination" of every control row.
    std::string Controles() {
        std::string r;
        for (auto& l : erp.Rows("SELECT NUMERO_CAIXA, SEQUENCIAL_PEDIDO_ORIGEM, SEQUENCIAL_PEDIDO_DESTINO "
                                "FROM KODRU_VEN.CONTROLE_ETIQUETA ORDER BY NUMERO_CAIXA, ID_CONTROLE_ETIQUETA"))
            r += (r.empty() ? "" : " ") + l[0].AsString() + " " + l[1].AsString() + ">" + l[2].AsString();
        return r;
    }
};
