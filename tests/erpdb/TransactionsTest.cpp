/*
 * Checks what sessions of one database see of each other's work, and what remains after errors,
 * commits, rollbacks and locks. The usual pattern is two sessions: one writes through Log, and
 * counting the same table through the other shows what has been committed. Failures are provoked
 * on purpose and compared by Oracle number through OraCode; then the transaction is used further,
 * to show that only the failed statement was undone. An ErpDb created for each test, or for each
 * case where cases must not mix, makes the absolute row counts valid.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "tests/erpdb/Support.h"
#include "tests/support/ErpDb.h"

using vs::data::Params;
using vs::test::ErpDb;

namespace {

// The result depends on the session passed in: it includes that session's own pending rows, but
// only the committed rows of others.
int64_t CountLog(vs::erpdb::Session& s) { return s.QueryValue("SELECT COUNT(*) FROM KODRU.LOG_KODRU").AsInteger(); }

// Writes one row marked with `form`. Outside an explicit transaction the row is committed at once;
// an Oracle error, such as 54 for a locked table, goes on to the caller.
void Log(vs::erpdb::Session& s, const std::string& form) {
    Params p{{"form", Variant(form)}};
    s.Execute("INSERT INTO KODRU.LOG_KODRU (USUARIO, DATA, FORM) VALUES (USER, SYSDATE, :form)", p);
}

}  // namespace

TEST(ErpdbTransactions, AutocommitShowsEachStatementToOthersAtOnce) {
    ErpDb erp;
    auto a = erp.Connect();
    auto b = erp.Connect();
    Log(*a, "F1");
    EXPECT_FALSE(a->InTransaction());
    EXPECT_EQ(CountLog(*b), 1);
}

TEST(ErpdbTransactions, ExplicitTransactionIsSeenOnlyAfterCommit) {
    ErpDb erp;
    auto a = erp.Connect();
    auto b = erp.Connect();
    a->StartTransaction();
    EXPECT_TRUE(a->InTransaction());
    Log(*a, "F1");
    Log(*a, "F2");
    EXPECT_EQ(CountLog(*a), 2);
    EXPECT_EQ(CountLog(*b), 0);
    a->Commit();
    EXPECT_FALSE(a->InTransaction());
    EXPECT_EQ(CountLog(*b), 2);

    a->StartTransaction();
    Log(*a, "F3");
    a->Rollback();
    EXPECT_EQ(CountLog(*a), 2);
    EXPECT_EQ(CountLog(*b), 2);
    // The first StartTransaction succeeds and the second raises ORA-01453. The first transaction
    // stays open after that, hence the rollback that follows.
    EXPECT_EQ(OraCode([&] {
                  a->StartTransaction();
                  a->StartTransaction();
              }),
              1453);
    a->Rollback();
}

TEST(ErpdbTransactions, AFailedStatementKeepsTheTransactionsEarlierWork) {
    ErpDb erp;
    erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "UM"}});
    auto a = erp.Connect();
    a->StartTransaction();
    Log(*a, "F1");
    std::string msg;
    EXPECT_EQ(OraCode([&] { a->Execute("INSERT INTO KODRU_FIS.EMPRESA (CODIGO_EMPRESA) VALUES (1)"); }, &msg), 1);
    // Only the start of the message is compared, up to the owner; the rest names the constraint.
    EXPECT_EQ(msg.rfind("ORA-00001: unique constraint (KODRU_FIS.", 0), 0u) << msg;
    EXPECT_TRUE(a->InTransaction());
    // a statement failing on its second row takes back what it did to the first, nothing else
    Log(*a, "7");
    Log(*a, "X");
    // F1 is left out so that the first row converted is 7, which succeeds, before X raises
    // ORA-01722. No OBSERVACAO may stay filled, and the rows F1, 7 and X are all kept for the
    // commit.
    EXPECT_EQ(OraCode([&] { a->Execute("UPDATE KODRU.LOG_KODRU SET OBSERVACAO = TO_NUMBER(FORM) WHERE FORM <> 'F1'"); }), 1722);
    EXPECT_TRUE(a->InTransaction());
    EXPECT_EQ(a->QueryValue("SELECT COUNT(*) FROM KODRU.LOG_KODRU WHERE OBSERVACAO IS NOT NULL").AsInteger(), 0);
    a->Commit();
    EXPECT_EQ(CountLog(erp.Owner()), 3);
}

// The transaction's first write failing half-way: what it did to its first row is taken back,
// the transaction stays open, and what follows is committed with it.
TEST(ErpdbTransactions, AFirstWriteThatFailsLeavesTheTransactionOpenAndUnchanged) {
    ErpDb erp;
    // Both rows are committed before a starts its transaction, which makes the failing UPDATE the
    // first write in it.
    Log(erp.Owner(), "7");
    Log(erp.Owner(), "X");
    auto a = erp.Connect();
    a->StartTransaction();
    EXPECT_EQ(OraCode([&] { a->Execute("UPDATE KODRU.LOG_KODRU SET OBSERVACAO = TO_NUMBER(FORM)"); }), 1722);
    EXPECT_TRUE(a->InTransaction());
    EXPECT_EQ(a->QueryValue("SELECT COUNT(*) FROM KODRU.LOG_KODRU WHERE OBSERVACAO IS NOT NULL").AsInteger(), 0);
    Log(*a, "F1");
    // F1 is still pending in a, so the owner sees the two earlier rows until the commit makes it
    // three.
    EXPECT_EQ(CountLog(erp.Owner()), 2);
    a->Commit();
    EXPECT_EQ(CountLog(erp.Owner()), 3);
    EXPECT_EQ(erp.Owner().QueryValue("SELECT COUNT(*) FROM KODRU.LOG_KODRU WHERE OBSERVACAO IS NOT NULL").AsInteger(), 0);
}

TEST(ErpdbTransactions, AFailingBlockLeavesNothingHalfDone) {
    ErpDb erp;
    erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}});
    auto a = erp.Connect();
    const char* block =
        "BEGIN\n"
        "  INSERT INTO KODRU.LOG_KODRU (FORM) VALUES ('ANTES');\n"
        "  INSERT INTO KODRU_FIS.EMPRESA (CODIGO_EMPRESA) VALUES (1);\n"
        "END;";
    // Outside and inside an explicit transaction: the block's first insert goes with it.
    EXPECT_EQ(OraCode([&] { a->Execute(block); }), 1);
    // The block counts as one statement even without a transaction: the ANTES row must not be
    // committed by itself before the second insert fails.
    EXPECT_EQ(CountLog(*a), 0);
    a->StartTransaction();
    Log(*a, "MANTIDO");
    EXPECT_EQ(OraCode([&] { a->Execute(block); }), 1);
    a->Commit();
    // Just MANTIDO remains: the failed block took back its own row but not the work done before
    // it.
    EXPECT_EQ(CountLog(erp.Owner()), 1);
}

TEST(ErpdbTransactions, CommitInsideABlockCommitsTheSession) {
    ErpDb erp;
    auto a = erp.Connect();
    auto b = erp.Connect();
    a->StartTransaction();
    Log(*a, "PENDENTE");
    a->Execute(
        "BEGIN\n"
        "  INSERT INTO KODRU.LOG_KODRU (FORM) VALUES ('BLOCO');\n"
        "  COMMIT;\n"
        "END;");
    // The COMMIT in the block covers PENDENTE, written before the block, as well as BLOCO.
    EXPECT_EQ(CountLog(*b), 2);
    // The work after an inner COMMIT belongs to a new transaction, which a failure undoes.
    EXPECT_NE(OraCode([&] {
                  a->Execute(
                      "BEGIN\n"
                      "  INSERT INTO KODRU.LOG_KODRU (FORM) VALUES ('GRAVADO');\n"
                      "  COMMIT;\n"
                      "  INSERT INTO KODRU.LOG_KODRU (FORM) VALUES ('PERDIDO');\n"
                      "  RAISE_APPLICATION_ERROR(-20001, 'falhou');\n"
                      "END;");
              }),
              0);
    a->Rollback();
    // PENDENTE, BLOCO and GRAVADO are there. PERDIDO came after the inner COMMIT and was undone by
    // the error, while GRAVADO was already permanent.
    EXPECT_EQ(CountLog(*b), 3);
}

TEST(ErpdbTransactions, LockTableKeepsOtherWritersOutUntilTheTransactionEnds) {
    ErpDb erp;
    auto a = erp.Connect();
    auto b = erp.Connect();
    a->StartTransaction();
    // The comment in the middle of the statement and the list of two tables must both be accepted
    // by the parser.
    a->Execute("begin\n  lock table /*PRG #1753*/ KODRU.LOG_KODRU, KODRU_FIS.EMPRESA in exclusive mode;\nend;");
    std::string msg;
    EXPECT_EQ(OraCode([&] { Log(*b, "OUTRA"); }, &msg), 54) << msg;
    EXPECT_EQ(CountLog(*b), 0);  // reading goes on
    Log(*a, "DONA");
    a->Commit();
    Log(*b, "OUTRA");
    EXPECT_EQ(CountLog(*b), 2);
    // Outside a transaction the lock ends with the statement.
    a->Execute("LOCK TABLE KODRU.LOG_KODRU IN EXCLUSIVE MODE NOWAIT");
    Log(*b, "DEPOIS");
    EXPECT_EQ(CountLog(*a), 3);
}

// Destroying a session with an open transaction has to act as a rollback; the row would otherwise
// be counted, or its lock would stay behind.
TEST(ErpdbTransactions, AbandonedSessionLosesItsPendingWork) {
    ErpDb erp;
    {
        auto a = erp.Connect();
        a->StartTransaction();
        Log(*a, "F1");
    }
    EXPECT_EQ(CountLog(erp.Owner()), 0);
}

TEST(ErpdbErrors, OracleNumbersAndTexts) {
    ErpDb erp;
    auto s = erp.Connect();
    // `code` is the number without its sign: an error raised as -20001 is reported as 20001.
    // `text` is compared as a prefix, so a message may go on with details.
    struct Case {
        const char* sql;
        int code;
        const char* text;  // start of the message
    } cases[] = {
        {"SELECT * FROM KODRU.NAO_EXISTE", 942, "ORA-00942: table or view does not exist"},
        {"INSERT INTO KODRU.CLAUSULA_IN (NUMERO) VALUES (1)", 1400, "ORA-01400: cannot insert NULL into"},
        {"DECLARE v NUMBER; BEGIN SELECT CHAVE INTO v FROM KODRU.CLAUSULA_IN WHERE CHAVE = -1; END;", 1403,
         "ORA-01403: no data found"},
        {"BEGIN RAISE_APPLICATION_ERROR(-20001, 'Nota já fechada'); END;", 20001, "ORA-20001: Nota já fechada"},
        {"BEGIN KODRU.PKG_NAO_EXISTE.FAZ; END;", 6550, "ORA-06550"},
        {"SELECT KODRU.SQ_NAO_EXISTE.NEXTVAL FROM DUAL", 2289, "ORA-02289"},
    };
    for (auto& c : cases) {
        std::string msg;
        Params none;
        EXPECT_EQ(OraCode([&] { s->Execute(c.sql, none); }, &msg), c.code) << c.sql << "\n" << msg;
        EXPECT_EQ(msg.rfind(c.text, 0), 0u) << msg;
    }
    // The session is still usable after every error.
    EXPECT_EQ(s->QueryValue("SELECT 1 FROM DUAL").AsInteger(), 1);
}

TEST(ErpdbBinds, OutBindsOfABlockComeBack) {
    ErpDb erp;
    auto s = erp.ConnectPrepared(5);
    // Out binds start as NULL, so their type has to be declared; the value alone could not tell
    // the engine what to return.
    Params p{{"empresa", Variant::Null(), vs::data::ParamDir::Out, vs::data::DbType::Float},
             {"texto", Variant("a1b2c3"), vs::data::ParamDir::In},
             {"digitos", Variant::Null(), vs::data::ParamDir::Out, vs::data::DbType::String}};
    s->Execute("BEGIN :empresa := KODRU.PKG_KODRU.GET_EMPRESA; :digitos := KODRU.SO_NUMERO(:texto); END;", p);
    // ConnectPrepared(5) set the company that GET_EMPRESA returns. The In bind must come back
    // unchanged, and SO_NUMERO keeps just the digits of a1b2c3.
    EXPECT_EQ(p[0].value.AsInteger(), 5);
    EXPECT_EQ(p[1].value.AsString(), "a1b2c3");
    EXPECT_EQ(p[2].value.AsString(), "123");
    // A name used twice is one value; a missing bind is refused.
    Params q{{"Chave", Variant(4)}};
    erp.Insert(*s, "KODRU.CLAUSULA_IN", {{"CHAVE", 4}, {"NUMERO", 4}});
    // The statement writes :CHAVE and :chave while the bind is called Chave, so names are matched
    // without regard to case and the single value 4 serves both places.
    EXPECT_EQ(s->QueryValue("SELECT COUNT(*) FROM KODRU.CLAUSULA_IN WHERE CHAVE = :CHAVE AND NUMERO = :chave", q)
                  .AsInteger(),
              1);
    EXPECT_EQ(OraCode([&] { s->QueryValue("SELECT :nada FROM DUAL"); }), 1008);
}

TEST(ErpdbTransactions, LockNowaitOnALockedDatabaseIsOra00054AndTheSessionGoesOn) {
    ErpDb erp;
    auto a = erp.Connect();
    auto b = erp.Connect();
    a->StartTransaction();
    a->Execute("LOCK TABLE KODRU.LOG_KODRU IN EXCLUSIVE MODE");
    // b has its own transaction open when the lock is refused. It must survive both ORA-00054
    // errors, because b locks, writes and commits in it once a has finished.
    b->StartTransaction();
    for (const char* sql : {"LOCK TABLE KODRU.LOG_KODRU IN EXCLUSIVE MODE NOWAIT",
                            "BEGIN LOCK TABLE KODRU.LOG_KODRU IN EXCLUSIVE MODE NOWAIT; END;"}) {
        std::string msg;
        EXPECT_EQ(OraCode([&] { b->Execute(sql); }, &msg), 54) << sql << ": " << msg;
    }
    a->Commit();
    b->Execute("LOCK TABLE KODRU.LOG_KODRU IN EXCLUSIVE MODE NOWAIT");
    Log(*b, "B");
    b->Commit();
    EXPECT_EQ(CountLog(*a), 1);
}

TEST(ErpdbTransactions, CommitInABlockEndsTheExplicitTransaction) {
    ErpDb erp;
    auto a = erp.Connect();
    a->StartTransaction();
    EXPECT_TRUE(a->InTransaction());
    // A COMMIT inside the block is enough to end the transaction for the session's own
    // InTransaction, without a call to Commit.
    a->Execute("BEGIN INSERT INTO KODRU.LOG_KODRU (FORM) VALUES ('X'); COMMIT; END;");
    EXPECT_FALSE(a->InTransaction());
    a->StartTransaction();
    a->Execute("BEGIN ROLLBACK; END;");
    EXPECT_FALSE(a->InTransaction());
    a->StartTransaction();  // no ORA-01453: the earlier one ended
    a->Execute("COMMIT");
    EXPECT_FALSE(a->InTransaction());
}

// The caller's StartTransaction still holds after a COMMIT or ROLLBACK written in SQL: the next
// write opens a new transaction, unseen by others until the caller commits it.
TEST(ErpdbTransactions, AWriteAfterACommitInSqlOpensANewTransaction) {
    // `end` is the SQL that closes the transaction after ANTES was written. A commit in the block
    // keeps ANTES and BLOCO, a plain COMMIT just ANTES, and either form of ROLLBACK nothing.
    struct Case {
        const char* end;
        int64_t kept;  // rows committed by it
    } cases[] = {
        {"BEGIN INSERT INTO KODRU.LOG_KODRU (FORM) VALUES ('BLOCO'); COMMIT; END;", 2},
        {"BEGIN INSERT INTO KODRU.LOG_KODRU (FORM) VALUES ('BLOCO'); ROLLBACK; END;", 0},
        {"COMMIT", 1},
        {"ROLLBACK", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        ErpDb erp;
        auto a = erp.Connect();
        auto b = erp.Connect();
        a->StartTransaction();
        Log(*a, "ANTES");
        a->Execute(c.end);
        // This write opens the new transaction. Session b must not see DEPOIS yet, and another
        // StartTransaction is refused with ORA-01453.
        Log(*a, "DEPOIS");
        EXPECT_TRUE(a->InTransaction());
        EXPECT_EQ(CountLog(*b), c.kept);
        EXPECT_EQ(OraCode([&] { a->StartTransaction(); }), 1453);
        a->Rollback();
        EXPECT_FALSE(a->InTransaction());
        EXPECT_EQ(CountLog(*b), c.kept);
        EXPECT_EQ(CountLog(*a), c.kept);
        // Rollback ends the caller's transaction for good, so the session commits by statement
        // again and b sees this row at once.
        Log(*a, "AUTOCOMMIT");
        EXPECT_EQ(CountLog(*b), c.kept + 1);
    }
}

TEST(ErpdbTransactions, TruncateReportsNoRows) {
    ErpDb erp;
    auto a = erp.Connect();
    Log(*a, "1");
    Log(*a, "2");
    // Two rows are removed, but TRUNCATE reports 0, unlike a DELETE, which counts its rows.
    EXPECT_EQ(a->Execute("TRUNCATE TABLE KODRU.LOG_KODRU"), 0);
    EXPECT_EQ(CountLog(*a), 0);
}

TEST(ErpdbTransactions, SelectForUpdateLocksAgainstOtherSessions) {
    ErpDb erp;
    // A short lock wait lets the FOR UPDATE without NOWAIT give up soon, instead of holding up the
    // test.
    erp.Db().SetLockWait(100);
    auto a = erp.Connect();
    auto b = erp.Connect();
    Log(*a, "1");
    a->StartTransaction();
    a->Query("SELECT FORM FROM KODRU.LOG_KODRU WHERE FORM = '1' FOR UPDATE");
    b->StartTransaction();
    EXPECT_EQ(OraCode([&] { b->Query("SELECT FORM FROM KODRU.LOG_KODRU FOR UPDATE NOWAIT"); }), 54);
    EXPECT_EQ(OraCode([&] { b->Query("SELECT FORM FROM KODRU.LOG_KODRU FOR UPDATE"); }), 54);  // waited, then gave up
    // A plain UPDATE meets the same lock as FOR UPDATE and fails with the same number, so a writer
    // needs no explicit locking to be kept out.
    EXPECT_EQ(OraCode([&] { b->Execute("UPDATE KODRU.LOG_KODRU SET FORM = 'B'"); }), 54);
    EXPECT_EQ(CountLog(*b), 1);  // reading goes on
    a->Execute("UPDATE KODRU.LOG_KODRU SET FORM = '2'");
    a->Commit();
    // Ends b's own transaction, so that its next statements run in autocommit and b reads the
    // value a committed.
    b->Rollback();
    EXPECT_EQ(VarToStr(b->QueryValue("SELECT FORM FROM KODRU.LOG_KODRU FOR UPDATE NOWAIT")), "2");
    b->Execute("UPDATE KODRU.LOG_KODRU SET FORM = '3'");  // autocommit ends the lock
    EXPECT_EQ(VarToStr(a->QueryValue("SELECT FORM FROM KODRU.LOG_KODRU FOR UPDATE NOWAIT")), "3");
    a->Rollback();
}

TEST(ErpdbTransactions, NumbersAllocatedByForUpdateAreNeverReadTwice) {
    ErpDb erp;
    // The two threads queue for the same row, so the wait has to be long enough for one to sit
    // through the other's transactions.
    erp.Db().SetLockWait(5000);
    erp.Exec("INSERT INTO KODRU.LOG_KODRU (FORM, OBSERVACAO) VALUES ('NUMERO', '0')");
    // One list for each thread, so neither needs a mutex; they are read after both joins.
    std::vector<std::string> seen[2];
    auto work = [&](int k) {
        auto s = erp.Connect();
        for (int i = 0; i < 20; ++i) {
            s->StartTransaction();
            // The lock taken here lasts until Commit, so the other thread cannot read the number
            // between this read and the update. Without it, both could read the same value and the
            // set would hold fewer than 40.
            Variant v = s->QueryValue("SELECT OBSERVACAO FROM KODRU.LOG_KODRU WHERE FORM = 'NUMERO' FOR UPDATE");
            Params p{{"n", Variant(std::to_string(std::stoi(VarToStr(v)) + 1))}};
            s->Execute("UPDATE KODRU.LOG_KODRU SET OBSERVACAO = :n WHERE FORM = 'NUMERO'", p);
            s->Commit();
            seen[k].push_back(VarToStr(v));
        }
    };
    std::thread t1(work, 0), t2(work, 1);
    t1.join();
    t2.join();
    std::set<std::string> all(seen[0].begin(), seen[0].end());
    all.insert(seen[1].begin(), seen[1].end());
    // Two threads with 20 rounds each must have seen 40 different numbers, 0 to 39, which leaves
    // the counter at 40.
    EXPECT_EQ(all.size(), 40u);
    EXPECT_EQ(VarToStr(erp.Value("SELECT OBSERVACAO FROM KODRU.LOG_KODRU WHERE FORM = 'NUMERO'")), "40");
}

// A transaction that changed a few megabytes before a statement of it fails: the statement's
// undo still takes back only its own rows, and the transaction's rollback all of them.
TEST(ErpdbTransactions, ALargeTransactionStillUndoesAFailedStatementAndRollsBack) {
    ErpDb erp;
    auto a = erp.Connect();
    a->StartTransaction();
    Params p{{"obs", Variant(std::string(3000, 'x'))}};
    // 1500 rows of 3000 characters come to about 4.5 million characters, all pending in one
    // transaction.
    for (int i = 0; i < 1500; ++i)
        a->Execute("INSERT INTO KODRU.LOG_KODRU (FORM, OBSERVACAO) VALUES ('GRANDE', :obs)", p);
    EXPECT_EQ(OraCode([&] {
                  a->Execute(
                      "BEGIN\n"
                      "  UPDATE KODRU.LOG_KODRU SET OBSERVACAO = 'mudou';\n"
                      "  RAISE_APPLICATION_ERROR(-20002, 'falhou');\n"
                      "END;");
              }),
              20002);
    // The UPDATE had changed all 1500 rows before the error. None may keep the new text, and all
    // of the inserted rows must still be there.
    EXPECT_EQ(a->QueryValue("SELECT COUNT(*) FROM KODRU.LOG_KODRU WHERE OBSERVACAO = 'mudou'").AsInteger(), 0);
    EXPECT_EQ(CountLog(*a), 1500);
    a->Rollback();
    EXPECT_EQ(CountLog(*a), 0);
    EXPECT_EQ(CountLog(erp.Owner()), 0);
}

// Statements one after another at the same depth of one transaction, failing and not: each
// failure takes back its own rows only, whatever ran before it at that depth.
TEST(ErpdbTransactions, EachFailedStatementOfATransactionUndoesOnlyItself) {
    ErpDb erp;
    auto a = erp.Connect();
    struct Step {
        const char* form;
        bool fails;
    };
    // The order covers a failure after a success, a success after a failure, and two failures in a
    // row.
    const Step steps[] = {{"A", false}, {"B", true}, {"C", false}, {"D", true}, {"E", true}, {"F", false}};
    a->StartTransaction();
    for (const Step& s : steps) {
        // Both outcomes use the same SQL text and differ only in the bind :falha, so a failing
        // step has already written its row when the error is raised.
        Params p{{"form", Variant(std::string(s.form))}, {"falha", Variant(s.fails ? 1 : 0)}};
        int code = OraCode([&] {
            a->Execute(
                "BEGIN\n"
                "  INSERT INTO KODRU.LOG_KODRU (FORM) VALUES (:form);\n"
                "  IF :falha = 1 THEN RAISE_APPLICATION_ERROR(-20001, 'falhou'); END IF;\n"
                "END;",
                p);
        });
        EXPECT_EQ(code, s.fails ? 20001 : 0) << s.form;
        EXPECT_TRUE(a->InTransaction());
    }
    a->Commit();
    // A, C and F are the steps that did not fail. Reading through the owner after the commit shows
    // what was really stored.
    auto rows = erp.Owner().Query("SELECT FORM FROM KODRU.LOG_KODRU ORDER BY FORM");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0].AsString(), "A");
    EXPECT_EQ(rows[1][0].AsString(), "C");
    EXPECT_EQ(rows[2][0].AsString(), "F");
}
