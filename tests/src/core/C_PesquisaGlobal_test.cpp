// The search dialog whose caller writes the statement: the :WordSearch pattern by search mode,
// the result column and the chosen row's columns, and the title ordering that alternates and
// gives the former statement back when the database refuses the new one.

#include "src/core/C_PesquisaGlobal.h"

#include <gtest/gtest.h>

#include "tests/src/core/PesquisaFixture.h"

namespace {

namespace user = vs::ui::user;

// The statement text carries the direction itself: given the ASC result it returns DESC, and given
// DESC it returns ASC. A condition is rejoined behind a lower-case " where ", so a blank already
// in front of WHERE comes out doubled. An ordering by another field is replaced, and a quote
// inside the field name is doubled.
TEST(OrdenaTextoPorTitulo, KeepsTheConditionAndAlternatesTheDirection) {
    const std::string asc = " order by \"NOME\" ASC /* ORDER ASC */";
    const std::string desc = " order by \"NOME\" DESC /* ORDER DESC */";
    struct Case {
        std::string antes;
        const char* campo;
        std::string depois;
    } cases[] = {
        {"SELECT * FROM T\r\n", "NOME", "SELECT * FROM T" + asc},
        {"SELECT * FROM T\r\nWHERE A = :X\r\n", "NOME", "SELECT * FROM T\r\n where A = :X" + asc},
        {"SELECT * FROM T WHERE A = 1" + asc, "NOME", "SELECT * FROM T  where A = 1" + desc},
        {"SELECT * FROM T where A = 1" + desc, "NOME", "SELECT * FROM T  where A = 1" + asc},
        {"SELECT * FROM T Order By \"COD\"", "NOME", "SELECT * FROM T " + asc},
        // Ordered by exactly that field: the ordering goes.
        {"SELECT * FROM T ORDER BY \"NOME\"", "NOME", "SELECT * FROM T "},
        {"SELECT * FROM T", "A\"B", "SELECT * FROM T order by \"A\"\"B\" ASC /* ORDER ASC */"},
    };
    for (const Case& c : cases) EXPECT_EQ(OrdenaTextoPorTitulo(c.antes, c.campo), c.depois) << c.antes;
}

class PesquisaGlobal : public vs::test::PesquisaTest {
protected:
    TF_PesquisaGlobal* f = nullptr;
    void SetUp() override {
        // The base step comes first: it creates and fills the table and connects the session that
        // the query below runs on.
        PesquisaTest::SetUp();
        F_PesquisaGlobal = f = Create<TF_PesquisaGlobal>(Application);
        f->Query->SQL.Clear();
        f->Query->SQL.Add("SELECT hb.CODIGO, hb.DESCRICAO FROM KODRU_MAT.TESTE_PESQUISA hb");
        f->Query->SQL.Add("WHERE hb.ATIVO = :ATIVO");
        // Only the column side is put in upper case, so the pattern has to arrive in upper case
        // for "pino" to find "Pino d'água". The tests never bind :WordSearch; the dialog does.
        f->Query->SQL.Add("and upper(hb.DESCRICAO) like :WordSearch");
        // Rows 3 and 5 have ATIVO 0, which leaves 1, 2 and 4 for the searches.
        f->Query->ParamByName("ATIVO")->SetAsInteger(1);
    }
    void TearDown() override {
        PesquisaTest::TearDown();
        // A global outlives the test, so it is reset to keep the next one from seeing this dialog.
        F_PesquisaGlobal = nullptr;
    }
};

TEST_F(PesquisaGlobal, WordSearchByModeReturnsTheResultColumnAndKeepsTheRow) {
    struct Case {
        // A pointer to member lets the table name a button before the modal script receives its
        // dialog.
        TRadioButton* TF_PesquisaGlobal::*modo;
        const char* texto;
        std::vector<std::string> codigos;
    } cases[] = {
        {&TF_PesquisaGlobal::RadioButton1, "", {"1", "2", "4"}},
        {&TF_PesquisaGlobal::RadioButton1, " abc ", {"1", "2"}},
        {&TF_PesquisaGlobal::RadioButton2, "pino", {"4"}},
        {&TF_PesquisaGlobal::RadioButton3, "porca", {"2"}},
        {&TF_PesquisaGlobal::RadioButton2, "porca", {}},
        {&TF_PesquisaGlobal::RadioButton1, "O D'", {"4"}},
    };
    // ResultField counts from 1, so 2 is DESCRICAO, while the grid's columns and rows count from
    // 0.
    f->ResultField = 2;
    f->WordSearch = true;
    // The script is registered before Open, which does not return until the dialog closes.
    ui.ExpectModal<TF_PesquisaGlobal>([&](TF_PesquisaGlobal& d) {
        EXPECT_TRUE(d.Panel1->Visible());
        EXPECT_TRUE(d.Pesquisar1->Enabled());
        EXPECT_TRUE(d.Word_Search->Focused());
        EXPECT_EQ(d.DBGrid1->RowCount(), 3);  // the empty text matches every description
        for (const Case& c : cases) {
            user::Click(d.*c.modo);
            user::Fill(d.Word_Search, c.texto);
            user::Click(d.B_Pesquisa);
            EXPECT_EQ(Coluna(d.DBGrid1->Rows(), 0), c.codigos) << c.texto;
        }
        // The last case left RadioButton1 chosen, so "a" may stand anywhere and all three rows
        // match; row 1 is then code 2.
        user::Fill(d.Word_Search, "a");
        user::Key(VK_RETURN);  // searches from the panel and moves to the grid
        EXPECT_TRUE(d.DBGrid1->Focused());
        user::ClickCell(d.DBGrid1, 1, 0);
        user::Key(VK_RETURN);
    });
    EXPECT_EQ(f->Open().AsString(), "Abc porca");
    EXPECT_FALSE(f->Query->Active());
    // The query is already closed here, so the chosen row's values must be held apart from it.
    EXPECT_EQ(f->GetResults(1).AsInteger(), 2);
    EXPECT_EQ(f->GetResults(2).AsString(), "Abc porca");
    EXPECT_THROW(f->GetResults(3), EListError);

    // Cancel: Null, the last chosen row stays in Results.
    ui.ExpectModal<TF_PesquisaGlobal>([](TF_PesquisaGlobal& d) {
        EXPECT_EQ(d.Word_Search->Text(), "");
        user::Key(d.DBGrid1, VK_ESCAPE);
    });
    // Callers must test Open's result for Null, since GetResults still answers with the earlier
    // row.
    EXPECT_TRUE(f->Open().IsNull());
    EXPECT_EQ(f->GetResults(1).AsInteger(), 2);
}

TEST_F(PesquisaGlobal, WithoutWordSearchThePanelIsHidden) {
    f->Query->SQL.Clear();
    f->Query->SQL.Add("SELECT CODIGO, DESCRICAO FROM KODRU_MAT.TESTE_PESQUISA");
    f->WordSearch = false;
    f->ResultField = 1;
    ui.ExpectModal<TF_PesquisaGlobal>([](TF_PesquisaGlobal& d) {
        EXPECT_FALSE(d.Panel1->Visible());
        EXPECT_FALSE(d.Pesquisar1->Enabled());
        EXPECT_EQ(d.DBGrid1->RowCount(), 5);
        // The double click lands on DESCRICAO, yet the result is CODIGO: the cell only picks the
        // row, ResultField the column.
        user::DblClickCell(d.DBGrid1, 4, 1);
    });
    EXPECT_EQ(f->Open().AsInteger(), 5);
}

TEST_F(PesquisaGlobal, TitleClicksAlternateAndARefusedOrderingGivesTheStatementBack) {
    f->WordSearch = true;
    ui.ExpectModal<TF_PesquisaGlobal>([&](TF_PesquisaGlobal& d) {
        user::ClickTitle(d.DBGrid1, 1);
        EXPECT_EQ(Coluna(d.DBGrid1->Rows(), 1), (std::vector<std::string>{"ABC parafuso", "Abc porca", "Pino d'água"}));
        user::ClickTitle(d.DBGrid1, 1);
        EXPECT_EQ(Coluna(d.DBGrid1->Rows(), 1), (std::vector<std::string>{"Pino d'água", "Abc porca", "ABC parafuso"}));
        // The previous ordering was DESC on another column; a newly clicked column starts again
        // with ASC.
        user::ClickTitle(d.DBGrid1, 0);
        EXPECT_EQ(Coluna(d.DBGrid1->Rows(), 0), (std::vector<std::string>{"1", "2", "4"}));
        user::Click(d.B_Cancela);
    });
    f->Open();

    // A "where" inside a text cuts the statement in the wrong place: the database refuses it.
    f->Query->SQL.Clear();
    f->Query->SQL.Add("SELECT CODIGO, 'somewhere' LUGAR FROM KODRU_MAT.TESTE_PESQUISA WHERE CODIGO < 3");
    f->WordSearch = false;
    ui.ExpectModal<TF_PesquisaGlobal>([&](TF_PesquisaGlobal& d) {
        // Taken once the dialog is open, so the comparison covers only what the refused title
        // click did.
        const std::string antes = d.Query->SQL.Text();
        ui.ExpectMessage("Erro no filtro!").Type(mtError);
        user::ClickTitle(d.DBGrid1, 0);
        EXPECT_EQ(d.Query->SQL.Text(), antes);
        EXPECT_EQ(d.DBGrid1->RowCount(), 2);
        EXPECT_EQ(Screen->Cursor(), crDefault);
        // ResultField is not set in this test, and the value returned is the first column of the
        // current row.
        user::Click(d.B_OK);
    });
    EXPECT_EQ(f->Open().AsInteger(), 1);
}

}  // namespace
