// The debug check that nobody is waited for while a session holds the database's write lock:
// a dialog, a modal form or an outside call inside a write transaction is a finding (the whole
// suite fails the test that makes one); the same outside it is none.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/data/WriteTransactions.h"
#include "platform/net/Http.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/testing/GTestUI.h"
#include "tests/erpdb/Support.h"
#include "tests/support/ErpDb.h"

using vs::test::ErpDb;

namespace {

void Write(vs::erpdb::Session& s) { s.Execute("INSERT INTO KODRU.LOG_KODRU (FORM) VALUES ('CHECK')"); }

}  // namespace

TEST(WriteTransactionCheck, ADialogOrAnOutsideCallInsideAWriteTransactionIsAFinding) {
    bool was = vs::data::WriteTransactionCheckOn();
    vs::data::SetWriteTransactionCheck(true);
    ErpDb erp;
    auto s = erp.Connect();
    vs::ui::TGTestDriver ui;
    auto Ask = [] { MessageDlg("Confirma a gravação?", mtConfirmation, TMsgDlgButtons{mbYes, mbNo}); };
    auto Call = [] {
        vs::net::THttpRequest rq;
        rq.Url = "http://127.0.0.1:9/servico?token=segredo";
        rq.ConnectTimeoutMs = 200;
        rq.TimeoutMs = 200;
        try {
            vs::net::THttpClient().Send(rq);
        } catch (const std::exception&) {
        }
    };
    struct Case {
        const char* name;
        std::function<void()> before, act;
        const char* finding;  // "" none
    } cases[] = {
        {"a message after the first write", [&] { s->StartTransaction(); Write(*s); }, Ask,
         "a message box (Confirma a gravação?) while a session holds a write transaction"},
        {"an outside call after the first write", [&] { s->StartTransaction(); Write(*s); }, Call,
         "an outside call (GET http://127.0.0.1:9/servico) while a session holds a write transaction"},
        // A transaction that has only read holds no lock yet; after the commit nothing is held.
        {"a message before any write", [&] { s->StartTransaction(); s->Query("SELECT COUNT(*) FROM KODRU.LOG_KODRU"); }, Ask, ""},
        {"a message after the commit", [&] { s->StartTransaction(); Write(*s); s->Commit(); }, Ask, ""},
        // A call whose answer decides the transaction, let through by its caller.
        {"an allowed outside call after the first write", [&] { s->StartTransaction(); Write(*s); },
         [&] {
             vs::data::TOutsideCallInTransaction permitida;
             Call();
         },
         ""},
        {"a call after a failed statement's rollback", [&] {
             EXPECT_NE(OraCode([&] { s->Execute("BEGIN INSERT INTO KODRU.LOG_KODRU (FORM) VALUES ('X'); "
                                                "RAISE_APPLICATION_ERROR(-20001, 'falhou'); END;"); }), 0);
         }, Call, ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        if (std::string(c.name).find("message") != std::string::npos) ui.ExpectMessage("Confirma a gravação?").Answer(mrYes);
        c.act();
        auto found = vs::data::TakeWriteTransactionFindings();
        if (*c.finding) {
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0], c.finding);
        } else {
            EXPECT_TRUE(found.empty()) << found[0];
        }
        if (s->InTransaction()) s->Rollback();
        EXPECT_EQ(vs::data::WriteTransactionsOpen(), 0);
    }
    vs::data::SetWriteTransactionCheck(was);
}
