// The bank registry's tests: an ERP database with a few banks, agencies and accounts, the
// connection "Data_Base" on a prepared session and the registry list open.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/data/DBTables.h"
#include "platform/ui/testing/GTestUI.h"
#include "tests/support/ErpDb.h"

namespace banking_test {

class RegistroTest : public vs::ui::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        erp.Insert("KODRU_FIN.BANCO", {{"CODIGO_BANCO", 341}, {"NOME", "ITAU"}, {"HOME_PAGE", "www.itau.com.br"}});
        erp.Insert("KODRU_FIN.BANCO", {{"CODIGO_BANCO", 1}, {"NOME", "BANCO DO BRASIL"}, {"HOME_PAGE", "www.bb.com.br"}});
        session = erp.ConnectPrepared();
        db.reset(new TDatabase(nullptr));
        db->SetDatabaseName("Data_Base");
        db->SetHandle(session.get());
    }
    void TearDown() override {
        UiTest::TearDown();
        db.reset();
        session.reset();
    }
    Variant Valor(const std::string& sql) { return erp.Value(sql); }

    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    std::unique_ptr<TDatabase, TComponentFree> db;
};

}  // namespace banking_test
