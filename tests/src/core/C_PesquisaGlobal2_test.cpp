// The statement-taking search dialog: the search line it writes (operators, case modes, the
// typed value only as a parameter), the default field and operator, the result column, title
// ordering over a search, cancelling, and refused statements.

#include "src/core/C_PesquisaGlobal2.h"

#include <gtest/gtest.h>

#include "tests/src/core/PesquisaFixture.h"

namespace {

namespace user = vs::ui::user;
using vs::test::kSqlPecas;

// The shape of statement the clause functions work on: a SELECT wrapped in an outer one, then the
// two markers. These hold indexes 3 and 4, so a search line goes in at 4 and pushes the ordering
// marker to 5.
TStringList Envolvida() {
    TStringList sql;
    for (const char* l : {"SELECT * FROM (", "SELECT 1 X FROM DUAL", ")", pesquisa::MarcaWhere, pesquisa::MarcaOrderBy}) sql.Add(l);
    return sql;
}

TEST(PesquisaClausula, SearchLineByOperatorAndCaseMode) {
    // Traced for the first entry: the text is trimmed, turned to upper case with its accent, and
    // given % on both sides for Contendo. Iniciado puts the % at the end, Finalizado at the start,
    // the other operators none. The typed text shows up in parametro and not in linha.
    struct Case {
        TModoCaixa modo;
        const char* operador;
        const char* texto;
        const char* linha;
        const char* parametro;
    } cases[] = {
        {TModoCaixa::Maiusculas, "Contendo", "  abç d'x ", "WHERE Upper(\"Descrição\") LIKE :ValorPesquisa", "%ABÇ D'X%"},
        {TModoCaixa::Minusculas, "Iniciado", "AbC", "WHERE Lower(\"Descrição\") LIKE :ValorPesquisa", "abc%"},
        {TModoCaixa::Identico, "Finalizado", "AbC", "WHERE \"Descrição\" LIKE :ValorPesquisa", "%AbC"},
        {TModoCaixa::Identico, "=", "x' OR '1'='1", "WHERE \"Descrição\" = :ValorPesquisa", "x' OR '1'='1"},
        {TModoCaixa::Maiusculas, "<", "b", "WHERE Upper(\"Descrição\") < :ValorPesquisa", "B"},
        {TModoCaixa::Identico, "<=", "5", "WHERE \"Descrição\" <= :ValorPesquisa", "5"},
        {TModoCaixa::Identico, ">", "5", "WHERE \"Descrição\" > :ValorPesquisa", "5"},
        {TModoCaixa::Identico, ">=", "5", "WHERE \"Descrição\" >= :ValorPesquisa", "5"},
        {TModoCaixa::Identico, "<>", "5", "WHERE \"Descrição\" <> :ValorPesquisa", "5"},
    };
    for (const Case& c : cases) {
        // A new list for each entry, as AplicaPesquisa changes it in place and returns the
        // parameter's value.
        TStringList sql = Envolvida();
        EXPECT_EQ(pesquisa::AplicaPesquisa(sql, "Descrição", c.modo, c.operador, c.texto), c.parametro) << c.operador;
        // ASSERT, because the lines below index up to 5.
        ASSERT_EQ(sql.Count(), 6);
        EXPECT_EQ(sql[3], pesquisa::MarcaWhere);
        EXPECT_EQ(sql[4], c.linha);
        EXPECT_EQ(sql[5], pesquisa::MarcaOrderBy);
    }
    // Operators come from the fixed list only; a column name cannot leave its quotes.
    TStringList sql = Envolvida();
    EXPECT_THROW(pesquisa::AplicaPesquisa(sql, "X", TModoCaixa::Identico, "= 1 OR 1 =", "a"), Exception);
    pesquisa::AplicaPesquisa(sql, "A\" OR \"B", TModoCaixa::Identico, "=", "a");
    // Each quote inside the name is doubled, so A" OR "B stays one quoted identifier.
    EXPECT_EQ(sql[4], "WHERE \"A\"\" OR \"\"B\" = :ValorPesquisa");
}

TEST(PesquisaClausula, ANewSearchReplacesTheOldOneAndKeepsTheOrdering) {
    TStringList sql = Envolvida();
    pesquisa::AplicaPesquisa(sql, "X", TModoCaixa::Identico, "=", "1");
    pesquisa::AplicaOrdenacao(sql, "Y");
    pesquisa::AplicaPesquisa(sql, "Z", TModoCaixa::Identico, "Contendo", "2");
    pesquisa::AplicaOrdenacao(sql, "W");
    // Seven lines: the five of Envolvida, one search and one ordering. X and Y are gone, as the
    // second calls replace the line under their marker instead of adding one.
    TStringList esperado;
    for (const char* l : {"SELECT * FROM (", "SELECT 1 X FROM DUAL", ")", pesquisa::MarcaWhere,
                          "WHERE \"Z\" LIKE :ValorPesquisa", pesquisa::MarcaOrderBy, "ORDER BY \"W\""})
        esperado.Add(l);
    EXPECT_EQ(sql.Text(), esperado.Text());
}

class PesquisaGlobal2 : public vs::test::PesquisaTest {
protected:
    TF_PesquisaGlobal2* f = nullptr;
    void SetUp() override {
        PesquisaTest::SetUp();
        // The global and f point to the same form; TearDown sets the global back to null last, so
        // the pointer does not carry over to the next case.
        F_PesquisaGlobal2 = f = Create<TF_PesquisaGlobal2>(Application);
    }
    void TearDown() override {
        PesquisaTest::TearDown();
        F_PesquisaGlobal2 = nullptr;
    }

    // The field is not chosen here: a search runs on what ComboBox1 holds at the time, the default
    // given to Open unless the case selects another.
    void Pesquisa(const char* operador, TRadioButton* modo, const char* texto) {
        user::Select(f->ComboBox2, operador);
        user::Click(modo);
        user::Fill(f->Word_Search, texto);
        user::Click(f->B_Pesquisa);
    }
};

TEST_F(PesquisaGlobal2, SearchesFindTheRowsByOperatorAndCaseMode) {
    // modo is a pointer to member, resolved against the open dialog with d.*c.modo. In the third
    // entry "Abc" with RadioIdentico leaves out "ABC parafuso" and "abc arruela", so code 2 stands
    // alone.
    struct Case {
        const char* campo;
        const char* operador;
        TRadioButton* TF_PesquisaGlobal2::*modo;
        const char* texto;
        std::vector<std::string> codigos;
    } cases[] = {
        {"Descrição", "Contendo", &TF_PesquisaGlobal2::RadioMaiuscula, "abc", {"1", "2", "3"}},
        {"Descrição", "Contendo", &TF_PesquisaGlobal2::RadioMinuscula, "ABC", {"1", "2", "3"}},
        {"Descrição", "Iniciado", &TF_PesquisaGlobal2::RadioIdentico, "Abc", {"2"}},
        {"Descrição", "Finalizado", &TF_PesquisaGlobal2::RadioMaiuscula, "CA", {"2"}},
        {"Descrição", "Contendo", &TF_PesquisaGlobal2::RadioIdentico, "o d'á", {"4"}},
        {"Descrição", "Contendo", &TF_PesquisaGlobal2::RadioMaiuscula, "D'água", {"4"}},
        {"Descrição", "Contendo", &TF_PesquisaGlobal2::RadioMinuscula, "D'ÁGUA", {"4"}},
        {"Descrição", "=", &TF_PesquisaGlobal2::RadioIdentico, "x' OR '1'='1", {}},
        {"Código", ">=", &TF_PesquisaGlobal2::RadioIdentico, " 4 ", {"4", "5"}},
        {"Código", "<>", &TF_PesquisaGlobal2::RadioIdentico, "1", {"2", "3", "4", "5"}},
    };
    ui.ExpectModal<TF_PesquisaGlobal2>([&](TF_PesquisaGlobal2& d) {
        EXPECT_TRUE(d.Panel1->Visible());
        EXPECT_TRUE(d.Word_Search->Focused());
        EXPECT_EQ(d.DBGrid1->RowCount(), 5);
        for (const Case& c : cases) {
            // The searches share one opening, so each has to replace the last: the entry that
            // finds nothing is followed by one that finds 4 and 5.
            user::Select(d.ComboBox1, c.campo);
            Pesquisa(c.operador, d.*c.modo, c.texto);
            EXPECT_EQ(Coluna(d.DBGrid1->Rows(), 0), c.codigos) << c.operador << " " << c.texto;
        }
        user::Click(d.B_Cancela);
    });
    EXPECT_TRUE(f->Open(kSqlPecas, 1, 2, 1, pgWordSearch).IsNull());
}

TEST_F(PesquisaGlobal2, OpensWithTheDefaultsAndReturnsTheResultColumnOfTheChosenRow) {
    struct Case {
        int resultField;
        const char* esperado;
    } cases[] = {{1, "2"}, {2, "Abc porca"}};
    // Open's numbers count from 1: with 2 the default field is Descrição, and with 3 the operator
    // is Finalizado. Result column 1 gives the code and 2 the description of the same row.
    for (const Case& c : cases) {
        ui.ExpectModal<TF_PesquisaGlobal2>([](TF_PesquisaGlobal2& d) {
            EXPECT_EQ(d.ComboBox1->Items()->CommaText(), "Código,Descrição,Data");
            EXPECT_EQ(d.ComboBox1->Text(), "Descrição");
            EXPECT_EQ(d.ComboBox2->Text(), "Finalizado");
            EXPECT_EQ(d.Word_Search->Text(), "") << "every opening starts clean";
            user::Fill(d.Word_Search, "porca");  // typed, never searched
            // Grid rows count from 0, so this is the second row of the unsearched list.
            user::ClickCell(d.DBGrid1, 1, 0);
            user::Key(VK_RETURN);  // Enter in the grid accepts
        });
        EXPECT_EQ(f->Open(kSqlPecas, c.resultField, 2, 3, pgWordSearch).AsString(), c.esperado);
        EXPECT_FALSE(f->Query->Active());
    }
}

TEST_F(PesquisaGlobal2, TitleClickAfterASearchOrdersTheFoundRows) {
    ui.ExpectModal<TF_PesquisaGlobal2>([&](TF_PesquisaGlobal2& d) {
        Pesquisa("Contendo", d.RadioMaiuscula, "abc");
        user::ClickTitle(d.DBGrid1, 1);
        // The sort puts capitals before small letters, so "abc arruela", code 3, comes last.
        EXPECT_EQ(Coluna(d.DBGrid1->Rows(), 0), (std::vector<std::string>{"1", "2", "3"}));
        user::ClickTitle(d.DBGrid1, 2);  // always ascending
        user::ClickTitle(d.DBGrid1, 2);
        EXPECT_EQ(Coluna(d.DBGrid1->Rows(), 1), (std::vector<std::string>{"ABC parafuso", "Abc porca", "abc arruela"}));
        user::DblClickCell(d.DBGrid1, 2, 0);
    });
    EXPECT_EQ(f->Open(kSqlPecas, 1, 2, 1, pgWordSearch).AsInteger(), 3);
}

TEST_F(PesquisaGlobal2, PlainListHasNoSearchPanelAndCancelReturnsNull) {
    ui.ExpectModal<TF_PesquisaGlobal2>([](TF_PesquisaGlobal2& d) {
        EXPECT_FALSE(d.Panel1->Visible());
        EXPECT_FALSE(d.B_Pesquisa->Visible());
        EXPECT_FALSE(d.Pesquisar1->Enabled());
        user::Key(d.DBGrid1, VK_ESCAPE);
    });
    EXPECT_TRUE(f->Open(kSqlPecas, 1, 2, 1, pgSingle).IsNull());
    EXPECT_FALSE(f->Query->Active());
}

TEST_F(PesquisaGlobal2, RefusedStatementsRaiseBeforeShowingOrLeaveTheListAsItWas) {
    EXPECT_THROW(f->Open("SELECT X FROM KODRU_MAT.NAO_EXISTE", 1, 1, 1, pgWordSearch), vs::data::EOraError);
    EXPECT_FALSE(f->Query->Active());

    ui.ExpectModal<TF_PesquisaGlobal2>([&](TF_PesquisaGlobal2& d) {
        Pesquisa("Contendo", d.RadioMaiuscula, "abc");
        // A date compared with text the database cannot read as a date.
        user::Select(d.ComboBox1, "Data");
        ExpectErro("ORA-01858");
        // RadioIdentico leaves the column bare, so Oracle has to convert "abc" to a date and
        // fails; under Upper or Lower the column would be text and no conversion would be needed.
        Pesquisa("<", d.RadioIdentico, "abc");
        // The rows of the last accepted search are still listed, so OK below returns code 1, the
        // first of them.
        EXPECT_EQ(Coluna(d.DBGrid1->Rows(), 0), (std::vector<std::string>{"1", "2", "3"}));
        EXPECT_EQ(Screen->Cursor(), crDefault);
        user::Click(d.B_OK);
    });
    EXPECT_EQ(f->Open(kSqlPecas, 1, 2, 1, pgWordSearch).AsInteger(), 1);
    EXPECT_NE(F_Erro->sMensagemTecnica.find("ORA-01858"), std::string::npos);
}

}  // namespace
