// Title-click ordering of a query screen's grid: the ORDER BY part replaced, or added after a
// WHERE marker, and the query opened again.

#include "src/core/C_Consult_Form5.h"

#include <gtest/gtest.h>

#include "platform/data/DBTables.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/testing/GTestUI.h"
#include "tests/platform/data/FakeSession.h"

namespace {

class Consulta : public vs::ui::UiTest {
protected:
    vs::test::FakeSession session;
    TDatabase db;
    void SetUp() override {
        vs::ui::UiTest::SetUp();
        db.SetDatabaseName("Data_Base");
        db.SetHandle(&session);
    }
};

TEST_F(Consulta, TitleClickOrdersTheQueryByTheColumn) {
    auto* f = Create<TF_Consult_Form5>(Application);
    EXPECT_FALSE(f->b_grafico->Visible());
    EXPECT_EQ(f->B_Localiza->Caption(), "&Localizar");
    auto* q = NovoComponente<TQuery>(f, nullptr, "Q_Consulta");
    q->DatabaseName = "Data_Base";
    auto* ds = NovoComponente<TDataSource>(f, nullptr, "DS_Consulta");
    ds->SetDataSet(q);
    auto* grade = NovoComponente<TDBGrid>(f, f, "DBGrid1");
    grade->SetDataSource(ds);
    TColumn* coluna = grade->Columns()->Add();
    coluna->SetFieldName("RAZAO_SOCIAL");

    struct Caso {
        std::vector<std::string> antes, depois;
    };
    const Caso casos[] = {
        {{"SELECT * FROM KODRU_MAT.FORNECEDOR", "/* Clausula WHERE */", "WHERE ATIVO = 1", "/* Clausula ORDER BY */",
          "ORDER BY \"CODIGO\""},
         {"SELECT * FROM KODRU_MAT.FORNECEDOR", "/* Clausula WHERE */", "WHERE ATIVO = 1", "/* Clausula ORDER BY */",
          "ORDER BY \"RAZAO_SOCIAL\""}},
        {{"SELECT * FROM KODRU_MAT.FORNECEDOR"},
         {"SELECT * FROM KODRU_MAT.FORNECEDOR", "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"RAZAO_SOCIAL\""}},
        {{"/* Clausula ORDER BY */ SELECT 1 FROM DUAL"},
         {"/* Clausula ORDER BY */ SELECT 1 FROM DUAL", "/* Clausula WHERE */", "/* Clausula ORDER BY */",
          "ORDER BY \"RAZAO_SOCIAL\""}},
    };
    for (const Caso& c : casos) {
        q->Close();
        q->SQL.Clear();
        for (const auto& l : c.antes) q->SQL.Add(l);
        session.calls.clear();
        f->CliqueTitulo(coluna);
        std::vector<std::string> sql;
        for (int i = 0; i < q->SQL.Count(); ++i) sql.push_back(q->SQL[i]);
        EXPECT_EQ(sql, c.depois);
        EXPECT_TRUE(q->Active());
        ASSERT_EQ(session.calls.size(), 1u);
        EXPECT_NE(session.calls[0].sql.find("ORDER BY \"RAZAO_SOCIAL\""), std::string::npos);
        EXPECT_EQ(Screen->Cursor(), crDefault);
    }
    f->Free();
}

}  // namespace
