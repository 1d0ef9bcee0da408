// The multi-select search dialog: ticked rows returned by the result column, the tick buttons,
// a one-row result returned whole, the active/inactive filter, the columns shown, the row
// colours, and the parameters back to their defaults after every use.

#include "src/core/C_PesquisaGlobal5Report.h"

#include <gtest/gtest.h>

#include "tests/src/core/PesquisaFixture.h"

namespace {

namespace user = vs::ui::user;

const char* const kSqlSel = "SELECT 0 SEL, CODIGO, DESCRICAO, ATIVO FROM KODRU_MAT.TESTE_PESQUISA ORDER BY CODIGO";

class PesquisaGlobal5Report : public vs::test::PesquisaTest {
protected:
    TF_PesquisaGlobal5Report* f = nullptr;
    void SetUp() override {
        PesquisaTest::SetUp();
        F_PesquisaGlobal5Report = f = Create<TF_PesquisaGlobal5Report>(Application);
    }
    void TearDown() override {
        PesquisaTest::TearDown();
        F_PesquisaGlobal5Report = nullptr;
    }

    void MultiSelecao(const char* sql = kSqlSel) {
        f->parametrosPesquisa.Sql = sql;
        f->parametrosPesquisa.utilizaMultiplasSelecao = true;
        f->parametrosPesquisa.ResultField = 1;
    }

    static std::vector<std::string> Lista(const std::unique_ptr<TStringList>& l) {
        std::vector<std::string> out;
        if (l)
            for (const std::string& s : *l) out.push_back(s);
        return out;
    }
    static std::vector<std::string> Codigos(TF_PesquisaGlobal5Report& d) {
        return Coluna(d.cxGrid1DBTableView1->Rows(), 1);  // after the selection column
    }
};

TEST_F(PesquisaGlobal5Report, MultiSelectReturnsTheResultColumnOfTheTickedRows) {
    MultiSelecao();
    ui.ExpectModal<TF_PesquisaGlobal5Report>([](TF_PesquisaGlobal5Report& d) {
        auto* v = d.cxGrid1DBTableView1;
        EXPECT_TRUE(d.pnlMultiplasSelecao->Visible());
        EXPECT_TRUE(d.pnlAtivo->Visible());  // the statement has ATIVO
        EXPECT_EQ(v->Captions(), (std::vector<std::string>{"", "CODIGO", "DESCRICAO"}));
        EXPECT_EQ(d.ComboBox1->Items()->CommaText(), "CODIGO,DESCRICAO");
        EXPECT_EQ(d.ComboBox1->Text(), "DESCRICAO");
        EXPECT_EQ(d.ComboBox2->Text(), "Contendo");
        EXPECT_EQ(Codigos(d), (std::vector<std::string>{"1", "2", "4"}));  // active rows first
        user::ClickCell(v, 0, 0);
        user::ClickCell(v, 2, 0);
        user::Click(d.B_OK);
    });
    EXPECT_EQ(Lista(f->Open()), (std::vector<std::string>{"1", "4"}));
    EXPECT_FALSE(f->Query->Active());
    EXPECT_FALSE(f->parametrosPesquisa.utilizaMultiplasSelecao);
    EXPECT_EQ(f->parametrosPesquisa.Sql, "");
}

TEST_F(PesquisaGlobal5Report, TickButtonsAndDoubleClick) {
    struct Case {
        std::vector<TSpeedButton* TF_PesquisaGlobal5Report::*> botoes;
        std::vector<std::string> esperado;
    } cases[] = {
        {{&TF_PesquisaGlobal5Report::b_SelecionarTodos}, {"1", "2", "4"}},
        {{&TF_PesquisaGlobal5Report::b_SelecionarTodos, &TF_PesquisaGlobal5Report::b_DesmarcarTodos}, {}},
        {{&TF_PesquisaGlobal5Report::b_InverterSelecao}, {"2", "4"}},  // row 1 was ticked by hand
    };
    for (const Case& c : cases) {
        MultiSelecao();
        ui.ExpectModal<TF_PesquisaGlobal5Report>([&](TF_PesquisaGlobal5Report& d) {
            if (c.botoes.size() == 1 && c.botoes[0] == &TF_PesquisaGlobal5Report::b_InverterSelecao)
                user::ClickCell(d.cxGrid1DBTableView1, 0, 0);
            user::ClickCell(d.cxGrid1DBTableView1, 1, 1);
            for (auto b : c.botoes) user::Click(d.*b);
            EXPECT_EQ(d.Query->FieldByName("CODIGO")->AsInteger(), 2);  // the current row stays
            user::Click(d.B_OK);
        });
        EXPECT_EQ(Lista(f->Open()), c.esperado);
    }
    // A double click ticks the row and accepts.
    MultiSelecao();
    ui.ExpectModal<TF_PesquisaGlobal5Report>([](TF_PesquisaGlobal5Report& d) {
        user::ClickCell(d.cxGrid1DBTableView1, 0, 0);
        user::DblClickCell(d.cxGrid1DBTableView1, 2, 2);
    });
    EXPECT_EQ(Lista(f->Open()), (std::vector<std::string>{"1", "4"}));
}

TEST_F(PesquisaGlobal5Report, AOneRowResultIsReturnedWholeAndTheActiveFilterFollowsTheBoxes) {
    MultiSelecao();
    ui.ExpectModal<TF_PesquisaGlobal5Report>([this](TF_PesquisaGlobal5Report& d) {
        user::Check(d.chkInativos, true);  // searches again: every row
        EXPECT_EQ(Codigos(d), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
        // Inactive rows red, the focused one white on dark blue.
        auto* v = d.cxGrid1DBTableView1;
        user::ClickCell(v, 0, 1);
        EXPECT_EQ(v->ContentStyle(v->ViewData()->Rows(0), v->Columns(1))->Color, TColor(6956042));
        EXPECT_EQ(v->ContentStyle(v->ViewData()->Rows(2), v->Columns(1))->TextColor, clRed);
        EXPECT_EQ(v->ContentStyle(v->ViewData()->Rows(3), v->Columns(1))->TextColor, clBlack);

        user::Check(d.chkAtivos, false);  // inactive only
        EXPECT_EQ(Codigos(d), (std::vector<std::string>{"3", "5"}));
        ui.ExpectMessage("Informe uma das situações, \"Ativo\" ou \"Inativo\" !").Type(mtInformation);
        user::Check(d.chkInativos, false);
        EXPECT_EQ(Codigos(d), (std::vector<std::string>{"3", "5"}));  // the list as it was
        user::Check(d.chkInativos, true);
        user::Fill(d.Word_Search, "grax");
        user::Key(VK_RETURN);  // one row: accepted at once
    });
    EXPECT_EQ(Lista(f->Open()), (std::vector<std::string>{"0", "5", "Graxa", "0"}));
}

TEST_F(PesquisaGlobal5Report, SingleModeReturnsTheCurrentRowAndTheNextUseStartsFromTheActiveRows) {
    f->parametrosPesquisa.Sql = "SELECT CODIGO, DESCRICAO, DATA, ATIVO FROM KODRU_MAT.TESTE_PESQUISA ORDER BY CODIGO";
    f->parametrosPesquisa.EscondeCheckAtivoInativo = true;
    ui.ExpectModal<TF_PesquisaGlobal5Report>([](TF_PesquisaGlobal5Report& d) {
        EXPECT_FALSE(d.pnlMultiplasSelecao->Visible());
        EXPECT_TRUE(d.pnlAtivo->Visible());
        EXPECT_FALSE(d.chkAtivos->Visible());
        EXPECT_EQ(d.cxGrid1DBTableView1->Captions(), (std::vector<std::string>{"CODIGO", "DESCRICAO", "DATA"}));
        user::Select(d.ComboBox2, "Iniciado");
        user::Click(d.RadioIdentico);
        user::Fill(d.Word_Search, "Abc");
        user::Click(d.B_Localiza);  // "Abc porca" only: accepted
    });
    EXPECT_EQ(Lista(f->Open()), (std::vector<std::string>{"2", "Abc porca", "11/03/2024", "1"}));

    // Every use starts clean, the last use's text gone: the active rows are listed (a mention of
    // ATIVO anywhere turns the filter on).
    f->parametrosPesquisa.Sql = "SELECT CODIGO, DESCRICAO, ATIVO FROM KODRU_MAT.TESTE_PESQUISA WHERE DESCRICAO <> 'INATIVO'";
    ui.ExpectModal<TF_PesquisaGlobal5Report>([](TF_PesquisaGlobal5Report& d) {
        EXPECT_EQ(d.Word_Search->Text(), "");
        EXPECT_TRUE(d.pnlAtivo->Visible());
        EXPECT_EQ(d.cxGrid1DBTableView1->RowCount(), 3);
        user::Fill(d.Word_Search, "Abc");
        user::Click(d.B_Localiza);  // the case mode stays: "Abc porca" only, accepted
    });
    EXPECT_EQ(Lista(f->Open()), (std::vector<std::string>{"2", "Abc porca", "1"}));
    EXPECT_EQ(f->parametrosPesquisa.nomeCampoAtivo, "");

    f->parametrosPesquisa.Sql = "SELECT CODIGO, DESCRICAO, ATIVO FROM KODRU_MAT.TESTE_PESQUISA";
    f->parametrosPesquisa.nomeCampoAtivo = "ATIVO";
    f->Word_Search->SetText("Graxa");  // left in the box by an earlier search: not this one's
    ui.ExpectModal<TF_PesquisaGlobal5Report>([](TF_PesquisaGlobal5Report& d) {
        EXPECT_TRUE(d.chkAtivos->Checked());
        EXPECT_FALSE(d.chkInativos->Checked());
        EXPECT_EQ(d.Word_Search->Text(), "");
        EXPECT_EQ(d.cxGrid1DBTableView1->RowCount(), 3);
        user::Fill(d.Word_Search, "");
        EXPECT_FALSE(d.B_Localiza->Enabled());
        user::Key(VK_RETURN);  // Enter searches all the same and moves to the grid
        EXPECT_EQ(d.cxGrid1DBTableView1->RowCount(), 3);
        EXPECT_TRUE(d.cxGrid1->Focused());
        user::Click(d.B_Cancela);
    });
    EXPECT_EQ(f->Open(), nullptr);
    EXPECT_EQ(f->parametrosPesquisa.Sql, "");
    EXPECT_EQ(f->parametrosPesquisa.nomeCampoAtivo, "");
}

TEST_F(PesquisaGlobal5Report, RefusedOrOversizedStatementsEndWithoutAListOrAMessage) {
    const std::string largo = "SELECT 1 A, 2 B, 3 C, 4 D, 5 E, 6 F, 7 G, 8 H, 9 I, 10 J, 11 K, 12 L FROM DUAL";
    const char* cases[] = {"SELECT X FROM KODRU_MAT.NAO_EXISTE", largo.c_str(), ""};
    for (const char* sql : cases) {
        f->parametrosPesquisa.Sql = sql;
        f->parametrosPesquisa.utilizaMultiplasSelecao = true;
        EXPECT_EQ(f->Open(), nullptr) << sql;
        EXPECT_FALSE(f->parametrosPesquisa.utilizaMultiplasSelecao);
        EXPECT_FALSE(f->Query->Active());
    }
    // With nothing set again: the defaults and an empty statement.
    EXPECT_EQ(f->Open(), nullptr);
    EXPECT_TRUE(ui.Messages().empty());
}

}  // namespace
