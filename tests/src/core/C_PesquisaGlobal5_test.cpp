// The fifth-generation search dialog: defaults counted over every column, a single hit
// accepted at once, the ordering field, ROWID kept out of sight, focus and the search text left
// for the next call.

#include "src/core/C_PesquisaGlobal5.h"

#include <gtest/gtest.h>

#include "tests/src/core/PesquisaFixture.h"

namespace {

namespace user = vs::ui::user;
using vs::test::kSqlPecas;

class PesquisaGlobal5 : public vs::test::PesquisaTest {
protected:
    TF_PesquisaGlobal5* f = nullptr;
    void SetUp() override {
        PesquisaTest::SetUp();
        F_PesquisaGlobal5 = f = Create<TF_PesquisaGlobal5>(Application);
    }
    void TearDown() override {
        PesquisaTest::TearDown();
        F_PesquisaGlobal5 = nullptr;
    }
};

TEST_F(PesquisaGlobal5, ASingleHitIsTheAnswerAndSeveralStayOnTheFirst) {
    ui.ExpectModal<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5& d) {
        // Open's numbers count from 1 here as well, but 3 stands for Contendo, where the dialog of
        // C_PesquisaGlobal2 gives Finalizado.
        EXPECT_EQ(d.ComboBox1->Text(), "Descrição");
        EXPECT_EQ(d.ComboBox2->Text(), "Contendo");
        EXPECT_TRUE(d.Word_Search->Focused());
        EXPECT_FALSE(d.B_Localiza->Enabled());
        user::Fill(d.Word_Search, "abc");
        EXPECT_TRUE(d.B_Localiza->Enabled());
        user::Click(d.B_Localiza);
        // Three hits leave the choice to the user, so the dialog stays open; the search that
        // follows finds "Graxa" alone and ends it without OK, giving code 5.
        EXPECT_TRUE(d.Visible());
        EXPECT_EQ(d.DBGrid1->RowCount(), 3);
        EXPECT_EQ(d.DBGrid1->Row(), 0);
        user::Fill(d.Word_Search, "raxa");
        user::Key(VK_RETURN);  // searches; one row left: accepted
    });
    EXPECT_EQ(f->Open(kSqlPecas, 1, 2, 3, pgWordSearch, "").AsInteger(), 5);
    EXPECT_FALSE(f->Query->Active());

    // The next call starts clean: the last search's text is gone and every row is listed.
    ui.ExpectModal<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5& d) {
        EXPECT_EQ(d.Word_Search->Text(), "");
        EXPECT_TRUE(d.Word_Search->Focused());
        EXPECT_FALSE(d.B_Localiza->Enabled());
        EXPECT_EQ(d.DBGrid1->RowCount(), 5);
        user::ClickMenu(d.Cancela1);
    });
    EXPECT_TRUE(f->Open(kSqlPecas, 2, 2, 3, pgWordSearch, "").IsNull());
    EXPECT_FALSE(f->Query->Active());
}

TEST_F(PesquisaGlobal5, OrderingFieldAndPlainList) {
    ui.ExpectModal<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5& d) {
        EXPECT_FALSE(d.Panel1->Visible());
        EXPECT_FALSE(d.B_Localiza->Visible());
        EXPECT_FALSE(d.Pesquisar1->Enabled());
        EXPECT_TRUE(d.DBGrid1->Focused());
        // The codes follow Descrição: "ABC parafuso", "Abc porca", "Graxa", "Pino d'água", "abc
        // arruela". Row 2, counted from 0, is therefore Graxa. The spaces around the name passed
        // to Open make no difference.
        EXPECT_EQ(Coluna(d.DBGrid1->Rows(), 0), (std::vector<std::string>{"1", "2", "5", "4", "3"}));
        user::ClickCell(d.DBGrid1, 2, 0);
        user::Click(d.B_OK);
    });
    EXPECT_EQ(f->Open(kSqlPecas, 2, 1, 1, pgSingle, " Descrição ").AsString(), "Graxa");
}

TEST_F(PesquisaGlobal5, RowIdCountsForTheDefaultFieldButIsNeverShown) {
    ui.ExpectModal<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5& d) {
        EXPECT_EQ(d.ComboBox1->Items()->CommaText(), "Código,Descrição");
        // The 3 counts ROWID, Código, Descrição, although the combo lists just two of them. The
        // result column, 2, is counted the same way and gives the code.
        EXPECT_EQ(d.ComboBox1->Text(), "Descrição");
        EXPECT_EQ(d.DBGrid1->Titles(), (std::vector<std::string>{"Código", "Descrição"}));
        user::Fill(d.Word_Search, "porca");
        user::Click(d.B_Localiza);
        // The single hit has been accepted by now, but Open returns after this handler ends, so
        // the grid can still be read. The check shows that the new search did not bring ROWID back
        // as a column.
        EXPECT_EQ(d.DBGrid1->Titles(), (std::vector<std::string>{"Código", "Descrição"}));
    });
    EXPECT_EQ(f->Open("SELECT ROWID, CODIGO \"Código\", DESCRICAO \"Descrição\" FROM KODRU_MAT.TESTE_PESQUISA", 2, 3, 3,
                      pgWordSearch, "")
                  .AsInteger(),
              2);
}

TEST_F(PesquisaGlobal5, TitleClickKeepsTheSearchAndARefusedSearchKeepsTheList) {
    ui.ExpectModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5& d) {
        user::Fill(d.Word_Search, "a");
        user::Click(d.B_Localiza);
        // The click replaces the ordering by Código given to Open and keeps the search on "a",
        // which all five rows meet.
        user::ClickTitle(d.DBGrid1, 1);
        EXPECT_EQ(Coluna(d.DBGrid1->Rows(), 1),
                  (std::vector<std::string>{"ABC parafuso", "Abc porca", "Graxa", "Pino d'água", "abc arruela"}));
        user::Select(d.ComboBox1, "Data");
        user::Select(d.ComboBox2, ">");
        // The column has to stay bare for this: Oracle then tries to turn "ontem" into a date, and
        // the refusal leaves the five rows listed.
        user::Click(d.RadioIdentico);
        ExpectErro("ORA-01858");
        user::Fill(d.Word_Search, "ontem");
        user::Click(d.B_Localiza);
        EXPECT_EQ(d.DBGrid1->RowCount(), 5);
        user::Click(d.B_Cancela);
    });
    EXPECT_TRUE(f->Open(kSqlPecas, 1, 2, 3, pgWordSearch, "Código").IsNull());
}

}  // namespace
