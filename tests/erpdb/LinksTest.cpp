#include <gtest/gtest.h>

#include "erpdb/engine/Links.h"
#include "tests/erpdb/Support.h"
#include "tests/support/ErpDb.h"

using vs::data::Params;
using vs::test::ErpDb;

namespace {

// This database and a master database reached over the link MASTER, each with an order item.
struct Linked {
    ErpDb local, master;
    Linked() {
        vs::erpdb::CreateDatabaseLink(local.Db(), "MASTER", vs::erpdb::Engine::Instance().Find(master.ServerName()));
        local.Insert("KODRU_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", 10}, {"SEQUENCIAL_PEDIDO", 1}});
        master.Insert("KODRU_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", 20}, {"SEQUENCIAL_PEDIDO", 2}});
        local.Insert("KODRU_VEN.ITEM_PEDIDO_LOTE", {{"ID_ITEM_PEDIDO_LOTE", 1}, {"SEQUENCIAL_ITEM_PEDIDO", 10},
                                                    {"NUMERO_CAIXA", "CX1"}, {"PESO", 12.5}, {"QUANTIDADE", 1}});
        master.Exec("CREATE SEQUENCE KODRU_VEN.SQ_LINK_TESTE START WITH 500");
        local.Exec("CREATE SEQUENCE KODRU_VEN.SQ_LINK_TESTE START WITH 7");
    }
    int64_t Boxes(ErpDb& db) { return db.Value("SELECT COUNT(*) FROM KODRU_VEN.ITEM_PEDIDO_LOTE").AsInteger(); }
};

// A box copied to the master under the master's key and deleted here, as one statement block.
const char* kMoveToMaster =
    "BEGIN INSERT INTO KODRU_VEN.ITEM_PEDIDO_LOTE@MASTER (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, NUMERO_CAIXA, PESO, "
    "QUANTIDADE) SELECT KODRU_VEN.SQ_LINK_TESTE.NEXTVAL@MASTER, :DESTINO, L.NUMERO_CAIXA, L.PESO, L.QUANTIDADE "
    "FROM KODRU_VEN.ITEM_PEDIDO_LOTE L WHERE L.ID_ITEM_PEDIDO_LOTE = :ID; "
    "DELETE FROM KODRU_VEN.ITEM_PEDIDO_LOTE WHERE ID_ITEM_PEDIDO_LOTE = :ID; END;";

}  // namespace

TEST(ErpdbLinks, TablesAndSequencesOverTheLinkAreTheMastersAndOneTransactionSpansBoth) {
    Linked t;
    auto s = t.local.Connect();
    EXPECT_EQ(s->QueryValue("SELECT SEQUENCIAL_PEDIDO FROM KODRU_VEN.ITEM_PEDIDO@MASTER WHERE SEQUENCIAL_ITEM_PEDIDO = 20").AsInteger(), 2);
    // a join of both sides, with aliases and without
    EXPECT_EQ(s->QueryValue("SELECT COUNT(*) FROM KODRU_VEN.ITEM_PEDIDO I, KODRU_VEN.ITEM_PEDIDO@MASTER "
                            "WHERE I.SEQUENCIAL_PEDIDO + 1 = ITEM_PEDIDO.SEQUENCIAL_PEDIDO")
                  .AsInteger(),
              1);

    Params p{{"ID", 1}, {"DESTINO", 20}};
    s->StartTransaction();
    s->Execute(kMoveToMaster, p);
    EXPECT_EQ(t.Boxes(t.local), 1);  // nothing seen outside before the commit, on either side
    EXPECT_EQ(t.Boxes(t.master), 0);
    s->Rollback();
    EXPECT_EQ(t.Boxes(t.local), 1);
    EXPECT_EQ(t.Boxes(t.master), 0);

    s->StartTransaction();
    s->Execute(kMoveToMaster, p);
    s->Commit();
    EXPECT_EQ(t.Boxes(t.local), 0);
    EXPECT_EQ(t.master.Value("SELECT ID_ITEM_PEDIDO_LOTE || '/' || NUMERO_CAIXA || '/' || SEQUENCIAL_ITEM_PEDIDO "
                             "FROM KODRU_VEN.ITEM_PEDIDO_LOTE")
                  .AsString(),
              "501/CX1/20");  // the rolled-back move drew 500: sequences are never rolled back
    // the sequence over the link is the master's; this database's own did not move
    EXPECT_EQ(t.master.Value("SELECT KODRU_VEN.SQ_LINK_TESTE.NEXTVAL FROM DUAL").AsInteger(), 502);
    EXPECT_EQ(s->QueryValue("SELECT KODRU_VEN.SQ_LINK_TESTE.NEXTVAL FROM DUAL").AsInteger(), 7);
    EXPECT_EQ(s->QueryValue("SELECT KODRU_VEN.SQ_LINK_TESTE.NEXTVAL@MASTER FROM DUAL").AsInteger(), 503);
}

TEST(ErpdbLinks, AFailureInTheMiddleOfAMoveLeavesBothDatabasesAsTheyWere) {
    Linked t;
    // the master already holds the key the move will draw: the copy fails after nothing, the
    // local delete never runs; with the delete first, the failure undoes it
    t.master.Insert("KODRU_VEN.ITEM_PEDIDO_LOTE", {{"ID_ITEM_PEDIDO_LOTE", 500}, {"SEQUENCIAL_ITEM_PEDIDO", 20}});
    const char* deleteFirst =
        "BEGIN DELETE FROM KODRU_VEN.ITEM_PEDIDO_LOTE WHERE ID_ITEM_PEDIDO_LOTE = :ID; "
        "INSERT INTO KODRU_VEN.ITEM_PEDIDO_LOTE@MASTER (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) "
        "VALUES (500, :DESTINO); END;";
    auto s = t.local.Connect();
    for (bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction);
        Params p{{"ID", 1}, {"DESTINO", 20}};
        if (inTransaction) s->StartTransaction();
        EXPECT_EQ(OraCode([&] { s->Execute(deleteFirst, p); }), 1);
        if (inTransaction) s->Commit();
        EXPECT_EQ(t.Boxes(t.local), 1);
        EXPECT_EQ(t.Boxes(t.master), 1);
    }
}

TEST(ErpdbLinks, PackagesCalledOverTheLinkRunInTheMasterWithItsOwnState) {
    Linked t;
    t.master.Insert("KODRU_VEN.ITEM_PEDIDO_LOTE", {{"ID_ITEM_PEDIDO_LOTE", 9}, {"SEQUENCIAL_ITEM_PEDIDO", 20},
                                                     {"PESO", 30}, {"QUANTIDADE", 2}});
    auto s = t.local.Connect();
    s->Execute("BEGIN KODRU.PKG_RPL.ENABLE_REPLICATION_MODE@MASTER; END;");
    EXPECT_FALSE(s->State().replicationMode);  // the master's session state, not this one's
    Params p{{"I", 20}};
    s->Execute("BEGIN KODRU_VEN.PKG_ITEM_PEDIDO_LOTE.ATUALIZA_ITEM_PEDIDO@MASTER(:I); "
               "KODRU.PKG_RPL.DISABLE_REPLICATION_MODE@MASTER; END;",
               p);
    EXPECT_EQ(t.master.Value("SELECT PESO_EXPEDIDO FROM KODRU_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 20").AsFloat(), 30);
    // through the driver's call too
    Params q{{"P_SEQUENCIAL_ITEM_PEDIDO", 10}};
    s->CallProcedure("KODRU_VEN.PKG_ITEM_PEDIDO_LOTE.ATUALIZA_ITEM_PEDIDO", q);
    EXPECT_EQ(t.local.Value("SELECT PESO_EXPEDIDO FROM KODRU_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 10").AsFloat(), 12.5);
}

// A function in a query runs on the side its name says: over the link, with the master's state.
TEST(ErpdbLinks, FunctionsInAQueryRunOnTheSideTheirNameSays) {
    Linked t;
    auto s = t.local.Connect();
    s->Execute("BEGIN KODRU.PKG_KODRU.SET_EMPRESA(9); KODRU.PKG_KODRU.SET_EMPRESA@MASTER(4); END;");
    EXPECT_EQ(s->QueryValue("SELECT KODRU.PKG_KODRU.GET_EMPRESA() FROM DUAL").AsInteger(), 9);
    EXPECT_EQ(s->QueryValue("SELECT kodru.pkg_kodru.get_empresa() FROM DUAL").AsInteger(), 9);
    EXPECT_EQ(s->QueryValue("SELECT KODRU.PKG_KODRU.GET_EMPRESA@MASTER() FROM DUAL").AsInteger(), 4);
    EXPECT_EQ(s->QueryValue("SELECT KODRU.PKG_KODRU.GET_EMPRESA@master() + KODRU.PKG_KODRU.GET_EMPRESA() FROM DUAL").AsInteger(), 13);
}

TEST(ErpdbLinks, UnknownLinksAndDdlOverALinkAreRefused) {
    Linked t;
    auto s = t.local.Connect();
    struct Case {
        const char* sql;
        int code;
    } cases[] = {
        {"SELECT COUNT(*) FROM KODRU_VEN.PEDIDO@FILIAL", 2019},
        {"SELECT KODRU_VEN.SQ_LINK_TESTE.NEXTVAL@FILIAL FROM DUAL", 2019},
        {"BEGIN KODRU.PKG_RPL.ENABLE_REPLICATION_MODE@FILIAL; END;", 2019},
        {"CREATE TABLE KODRU_VEN.X@MASTER (A NUMBER)", 2021},
        {"SELECT COUNT(*) FROM KODRU_VEN.NAO_EXISTE@MASTER", 942},
    };
    for (const auto& c : cases) EXPECT_EQ(OraCode([&] { s->Execute(c.sql); }), c.code) << c.sql;
}
