// What the tests of screens whose failures end in the error dialog share: the ERP database, the
// library's connection on it, and the error dialog as the application's exception handler.
#pragma once

#include <memory>

#include "platform/ui/testing/GTestUI.h"
#include "src/core/U_Erro.h"
#include "tests/support/ErpDb.h"

namespace vs::test {

class ErroDialogoTest : public vs::ui::UiTest {
protected:
    ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;

    // The test's tables and rows, written before the library connects.
    virtual void Dados() {}

    void SetUp() override {
        UiTest::SetUp();
        Dados();
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        F_Erro = Create<TF_Erro>(Application);
        Application->OnException = [](TObject* s, Exception& e) { F_Erro->Translate(s, e); };
    }
    void TearDown() override {
        Application->OnException = nullptr;
        UiTest::TearDown();
        F_Erro = nullptr;
    }
};

}  // namespace vs::test
