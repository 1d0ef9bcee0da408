// What the base-form tests share: an ERP database with a small title table, the connection
// "Data_Base" on a prepared session, and the screen rights of that session.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/data/DBTables.h"
#include "platform/ui/testing/GTestUI.h"
#include "tests/support/ErpDb.h"

namespace vs::test {

class BaseFormsTest : public vs::ui::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        erp.Exec(
            "CREATE TABLE KODRU.TITULO_TESTE (CHAVE NUMBER(10) NOT NULL PRIMARY KEY, NUMERO VARCHAR2(20), "
            "VALOR NUMBER(15,2), VENCIMENTO DATE)");
        Titulo(1, "B-200", 20, "10/01/2024");
        Titulo(2, "A'100", 5.5, "15/03/2024");
        Titulo(3, "C-300", 100, "20/12/2024");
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
    void Titulo(int chave, const std::string& numero, double valor, const std::string& vencimento) {
        erp.Exec("INSERT INTO KODRU.TITULO_TESTE (CHAVE, NUMERO, VALOR, VENCIMENTO) VALUES (:c, :n, :v, TO_DATE(:d, 'DD/MM/YYYY'))",
                 {{"c", Variant(chave)}, {"n", Variant(numero)}, {"v", Variant(valor)}, {"d", Variant(vencimento)}});
    }
    // 1 denies; 0 grants.
    void Direitos(int insert, int update, int del) {
        session->State().noInsert = Variant(insert);
        session->State().noUpdate = Variant(update);
        session->State().noDelete = Variant(del);
    }
    Variant Valor(const std::string& sql) { return erp.Value(sql); }

public:
    // A cached query over the table with its update object, owned by Owner.
    static TQuery* Consulta(TComponent* Owner, const std::string& Name, const std::string& sql) {
        auto* q = Create<TQuery>(Owner);
        q->SetName(Name);
        q->DatabaseName = "Data_Base";
        q->CachedUpdates = true;
        q->SQL.SetText(sql);
        auto* u = Create<TUpdateSQL>(Owner);
        u->SetName("Upd_" + Name);
        u->InsertSQL.SetText(
            "INSERT INTO KODRU.TITULO_TESTE (CHAVE, NUMERO, VALOR, VENCIMENTO) VALUES (:CHAVE, :NUMERO, :VALOR, :VENCIMENTO)");
        u->ModifySQL.SetText(
            "UPDATE KODRU.TITULO_TESTE SET NUMERO = :NUMERO, VALOR = :VALOR, VENCIMENTO = :VENCIMENTO WHERE CHAVE = :OLD_CHAVE");
        u->DeleteSQL.SetText("DELETE FROM KODRU.TITULO_TESTE WHERE CHAVE = :OLD_CHAVE");
        q->SetUpdateObject(u);
        return q;
    }

protected:
    ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    std::unique_ptr<TDatabase, TComponentFree> db;
};

}  // namespace vs::test
