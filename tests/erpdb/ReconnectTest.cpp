// A session on a PostgreSQL server that loses its connection: the server process ended, the
// server restarted (fast and immediate), the network gone. The action in progress fails with
// ORA-03113 and nothing of it stays written; the caller's transaction is refused until it
// ends; the next action runs on a new server process as the same user with the session's
// company, NLS settings and lock wait.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "erpdb/postgres/Functions.h"
#include "erpdb/postgres/ServerSession.h"
#include "tests/support/PgCluster.h"
#include "tests/support/PgRelay.h"

namespace {

using vs::data::EOraError;
using vs::data::Params;
using vs::erpdb::pg::ServerSession;
using vs::test::PgCluster;

const char* const kSenha = "S3nha-da-Rita-86";

struct Failed {
    int code = 0;
    std::string message;
};

Failed Fails(const std::function<void()>& f) {
    try {
        f();
    } catch (const EOraError& e) {
        return {e.Code(), e.Message};
    }
    return {};
}

std::string Text(ServerSession& s, const std::string& sql) {
    auto c = s.OpenCursor(sql, {});
    std::vector<Variant> row;
    return c->Fetch(row) && !row.empty() ? VarToStr(row[0]) : "";
}

class Reconnect : public ::testing::Test {
protected:
    void SetUp() override {
        auto& pg = PgCluster::Instance();
        database = pg.CreateDatabase();
        pg.Exec(database, vs::erpdb::pg::InstallScript(pg.ServerReadable(VS_PG_MODULE), "KODRU") +
                              "CREATE TABLE \"KODRU\".\"TESTE_QUEDA\" (\"ID\" numeric(10) PRIMARY KEY, \"FORM\" text);"
                              "INSERT INTO \"KODRU\".\"TESTE_QUEDA\" VALUES (1, 'A');"
                              "DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'RITA') THEN "
                              "CREATE ROLE \"RITA\" LOGIN PASSWORD '" + std::string(kSenha) + "'; END IF; END $$;"
                              "GRANT USAGE ON SCHEMA \"KODRU\" TO \"RITA\";"
                              "GRANT ALL ON ALL TABLES IN SCHEMA \"KODRU\" TO \"RITA\";");
        relay = std::make_unique<vs::test::PgRelay>(pg.Folder());
    }
    // A session of the user RITA over TCP, as the department's machines reach the server.
    std::unique_ptr<ServerSession> Rita() {
        const std::string where = "postgresql://localhost:" + std::to_string(relay->Port()) + "/" + database;
        return ServerSession::Login("ERP", where, "RITA", kSenha);
    }
    std::string Count() {
        auto c = PgCluster::Instance().Column(database, "SELECT count(*) FROM \"KODRU\".\"TESTE_QUEDA\"");
        return c.empty() ? "" : c[0];
    }
    std::string database;
    std::unique_ptr<vs::test::PgRelay> relay;
};

// The session's start as the ERP client makes it: pt-BR NLS, company 7, its own lock wait.
void StartAsTheClient(ServerSession& s) {
    Params none;
    s.Execute("BEGIN KODRU.SET_NLS_PARAMETERS; END;", none);
    Params company{{"empresa", Variant(7.0)}};
    s.Execute("BEGIN KODRU.PKG_KODRU.SET_EMPRESA(:empresa); END;", company);
    s.SetLockWait(4321);
}

// What the next action finds: a new server process of the same user, with the session's start.
void ExpectTheSameSessionAnew(ServerSession& s, const std::string& oldPid) {
    EXPECT_NE(s.ExecuteServer("SELECT pg_backend_pid()"), oldPid);
    EXPECT_EQ(Text(s, "SELECT USER FROM DUAL"), "RITA");
    EXPECT_EQ(Text(s, "SELECT KODRU.PKG_KODRU.GET_EMPRESA FROM DUAL"), "7");
    EXPECT_EQ(Text(s, "SELECT TO_CHAR(1234.5, 'FM9G990D00') FROM DUAL"), "1.234,50");
    EXPECT_EQ(s.ExecuteServer("SELECT current_setting('lock_timeout')"), "4321ms");
}

TEST_F(Reconnect, ALostConnectionFailsTheActionInProgressAndTheNextOneRunsOnANewSessionAsTheSameUser) {
    auto& pg = PgCluster::Instance();
    struct Loss {
        const char* what;
        std::function<void(const std::string& pid)> happen;
    } losses[] = {
        {"the server process ended",
         [&](const std::string& pid) { pg.Exec("postgres", "SELECT pg_terminate_backend(" + pid + ")"); }},
        {"the server restarted, fast", [&](const std::string&) { pg.Restart(false); }},
        {"the server restarted, immediate", [&](const std::string&) { pg.Restart(true); }},
        {"the network went away", [&](const std::string&) { relay->Cut(); }},
    };
    Params none;
    for (const Loss& loss : losses) {
        SCOPED_TRACE(loss.what);
        {
            SCOPED_TRACE("between two actions");
            auto s = Rita();
            StartAsTheClient(*s);
            const std::string pid = s->ExecuteServer("SELECT pg_backend_pid()");
            loss.happen(pid);
            // the connection's end reached this side
            for (int i = 0; i < 500 && relay->Open() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // nothing was in progress: the action runs as if nothing had happened
            EXPECT_EQ(s->Execute("UPDATE KODRU.TESTE_QUEDA SET FORM = 'B' WHERE ID = 1", none), 1);
            ExpectTheSameSessionAnew(*s, pid);
        }
        {
            SCOPED_TRACE("inside the caller's transaction");
            auto s = Rita();
            StartAsTheClient(*s);
            const std::string pid = s->ExecuteServer("SELECT pg_backend_pid()");
            s->StartTransaction();
            s->Execute("INSERT INTO KODRU.TESTE_QUEDA (ID, FORM) VALUES (2, 'T')", none);
            loss.happen(pid);
            Failed f = Fails([&] { s->Execute("INSERT INTO KODRU.TESTE_QUEDA (ID, FORM) VALUES (3, 'T')", none); });
            EXPECT_EQ(f.code, 3113);
            EXPECT_NE(f.message.find("a conexão com o servidor de banco de dados caiu"), std::string::npos) << f.message;
            // the rest of the transaction does not land in a new one
            EXPECT_EQ(Fails([&] { s->Execute("INSERT INTO KODRU.TESTE_QUEDA (ID, FORM) VALUES (4, 'T')", none); }).code, 3113);
            EXPECT_EQ(Fails([&] { s->Commit(); }).code, 3113);
            EXPECT_EQ(Count(), "1");
            ExpectTheSameSessionAnew(*s, pid);
            s->StartTransaction();
            s->Execute("INSERT INTO KODRU.TESTE_QUEDA (ID, FORM) VALUES (5, 'T')", none);
            s->Commit();
            EXPECT_EQ(Count(), "2");
            s->Execute("DELETE FROM KODRU.TESTE_QUEDA WHERE ID = 5", none);
        }
        {
            SCOPED_TRACE("during a block that waits for another user's lock");
            auto s = Rita();
            StartAsTheClient(*s);
            const std::string pid = s->ExecuteServer("SELECT pg_backend_pid()");
            // The lock is held by a prepared transaction: it outlives the loss, so the block
            // cannot take it and commit while the server goes down around it.
            pg.Exec(database, "BEGIN; UPDATE \"KODRU\".\"TESTE_QUEDA\" SET \"FORM\" = 'H' WHERE \"ID\" = 1; "
                              "PREPARE TRANSACTION 'vs_queda'");
            Failed f;
            std::thread waits([&] {
                f = Fails([&] {
                    s->Execute("BEGIN INSERT INTO KODRU.TESTE_QUEDA (ID, FORM) VALUES (6, 'W');"
                               " UPDATE KODRU.TESTE_QUEDA SET FORM = 'W' WHERE ID = 1; END;",
                               none);
                });
            });
            bool waiting = false;
            for (int i = 0; i < 2000 && !waiting; ++i) {
                waiting = !pg.Column("postgres", "SELECT pid FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND "
                                                 "pid = " + pid)
                               .empty();
                if (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            EXPECT_TRUE(waiting);
            loss.happen(pid);
            pg.Exec(database, "ROLLBACK PREPARED 'vs_queda'");
            waits.join();
            EXPECT_EQ(f.code, 3113) << f.message;
            EXPECT_NE(f.message.find("a conexão com o servidor de banco de dados caiu"), std::string::npos) << f.message;
            EXPECT_EQ(Count(), "1");
            ExpectTheSameSessionAnew(*s, pid);
        }
    }
}

// While the server cannot be reached the next action fails as clearly, and nothing it began
// stays; the one after it, with the server back, runs on a new session.
TEST_F(Reconnect, AnActionWhileTheServerCannotBeReachedFailsClearlyAndTheNextOneAfterItRuns) {
    auto s = Rita();
    StartAsTheClient(*s);
    const std::string pid = s->ExecuteServer("SELECT pg_backend_pid()");
    relay->Down(true);
    Params none;
    for (int i = 0; i < 2; ++i) {
        Failed f = Fails([&] { s->Execute("UPDATE KODRU.TESTE_QUEDA SET FORM = 'D' WHERE ID = 1", none); });
        EXPECT_EQ(f.code, 3113);
        EXPECT_NE(f.message.find("a conexão com o servidor de banco de dados caiu"), std::string::npos) << f.message;
    }
    relay->Down(false);
    EXPECT_EQ(s->Execute("UPDATE KODRU.TESTE_QUEDA SET FORM = 'D' WHERE ID = 1", none), 1);
    ExpectTheSameSessionAnew(*s, pid);
    EXPECT_EQ(PgCluster::Instance().Column(database, "SELECT \"FORM\" FROM \"KODRU\".\"TESTE_QUEDA\"")[0], "D");
}

}  // namespace
