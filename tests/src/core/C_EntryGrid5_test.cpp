// The "5" list base form with its criteria rows: buttons that follow the list's rows and the
// rights, the criteria-row dialog rewriting the list between its markers (and refusing rows
// whose field is not the list's), the rows kept between filter calls, ordering by a title.

#include "src/core/C_EntryGrid5.h"

#include "src/core/C_FiltroGlobal2.h"
#include "src/core/U_KODRU_Controles.h"
#include "tests/src/core/BaseFormsTest.h"

using namespace vs::ui;

namespace {

// A concrete list to drive the base form with: the base brings the table, its data source and the
// buttons, the constructor adds statement, insert and grid. The cases read the grid for what the
// database returned and MainTable's SQL for what the form wrote.
class TF_Titulos5 : public TF_EntryGrid5 {
public:
    explicit TF_Titulos5(TComponent* AOwner) : TF_EntryGrid5(AOwner) {
        SetName("F_Titulos5");
        SetCaption("Títulos");
        // The two marker comments tell the form where its criteria go and where the ordering
        // starts. The expected statements below are compared whole, so a changed line break here
        // changes them too.
        MainTable->SQL.SetText(
            "SELECT CHAVE, NUMERO, VALOR, VENCIMENTO FROM KODRU.TITULO_TESTE\r\n/* Clausula WHERE */\r\n"
            "/* Clausula ORDER BY */\r\nORDER BY CHAVE");
        UPD_MainTable->InsertSQL.SetText(
            "INSERT INTO KODRU.TITULO_TESTE (CHAVE, NUMERO, VALOR) VALUES (:CHAVE, :NUMERO, :VALOR)");
        DBGrid1 = NovoComponente<TDBGrid>(this, this, "DBGrid1");
        DBGrid1->SetDataSource(DS_MainTable);
        DBGrid1->OnTitleClick = [this](TColumn* c) { CliqueTitulo(c); };
    }
    TDBGrid* DBGrid1;
};

// The cases count on three rows being in TITULO_TESTE when they start, A'100, B-200 and C-300; the
// first case is the exception and empties the table itself.
class Lista5Teste : public vs::test::BaseFormsTest {
protected:
    TF_Titulos5* Abre() {
        auto* f = Create<TF_Titulos5>(Application);
        f->Show();
        return f;
    }
    static std::vector<std::string> Numeros(TF_Titulos5* f) {
        std::vector<std::string> out;
        // No columns are set up on the grid, so its cells follow the SELECT: index 0 is CHAVE,
        // index 1 NUMERO.
        for (const auto& r : f->DBGrid1->Rows()) out.push_back(r[1]);
        return out;
    }
    // One criteria row typed in the dialog.
    static void Linha(TF_FiltroGlobal2& d, const std::string& campo, const std::string& op, const std::string& v1,
                      const std::string& v2 = "") {
        user::ClickNavigator(d.DBNavigator1, nbInsert);
        user::Select(d.DBComboBox1, campo);
        user::Select(d.DBComboBox2, op);
        if (!v1.empty()) user::Fill(d.DBEdit1, v1);
        if (!v2.empty()) {
            user::Click(d.DBEdit2);
            user::Fill(d.DBEdit2, v2);
        }
        d.Q_Criterio->Post();
    }
};

TEST_F(Lista5Teste, ButtonsFollowTheRowsAndTheRights) {
    // Both calls come before Abre, so the form opens with no rows and with the rights in place.
    // The 1 denies delete: B_Novo is enabled at once and B_Altera with the first row, while
    // B_Exclui stays off.
    erp.Exec("DELETE FROM KODRU.TITULO_TESTE");
    Direitos(0, 0, 1);
    TF_Titulos5* f = Abre();
    EXPECT_TRUE(f->B_Novo->Enabled());
    for (TSpeedButton* b : {f->B_Altera, f->B_Exclui, f->B_Print}) EXPECT_FALSE(b->Enabled()) << b->Name();
    EXPECT_FALSE(f->Imprime1->Enabled());
    // The row goes in through the dataset, not through B_Novo, so the buttons have to follow the
    // change in MainTable by themselves.
    f->MainTable->Append();
    f->MainTable->FieldByName("CHAVE")->SetAsInteger(5);
    f->MainTable->Post();
    EXPECT_TRUE(f->B_Altera->Enabled());
    EXPECT_TRUE(f->Altera1->Enabled());
    EXPECT_TRUE(f->B_Print->Enabled());
    EXPECT_FALSE(f->B_Exclui->Enabled());  // delete stays denied with rows too
    EXPECT_FALSE(f->Exclui1->Enabled());
    EXPECT_FALSE(f->B_Pesquisa_Principal->Visible());

    // Static, so that the lambda can reach it without a capture; it then outlives the case, hence
    // the clear for a repeated run.
    static std::vector<TListagemGrid> listagens;
    listagens.clear();
    ImprimeListagemGrid = [](const TListagemGrid& l) { listagens.push_back(l); };
    f->Grid = f->DBGrid1;
    user::Click(f->B_Print);
    // The hook is a global, so it is reset before the ASSERT, which leaves the function when it
    // fails.
    ImprimeListagemGrid = nullptr;
    ASSERT_EQ(listagens.size(), 1u);
    EXPECT_EQ(listagens[0].Titulo, "Listagem Títulos");
    EXPECT_TRUE(listagens[0].Listagem5);
}

TEST_F(Lista5Teste, CriteriaRowsRewriteTheListAndAreKeptUntilClose) {
    TF_Titulos5* f = Abre();
    // Set up before the click: B_Filtro opens the dialog modally, and the click returns once the
    // dialog is closed. Expected messages are set up first for the same reason.
    ui.ExpectModal<TF_FiltroGlobal2>([](TF_FiltroGlobal2& d) {
        EXPECT_EQ(d.CampoDefault, "CHAVE");
        user::ClickNavigator(d.DBNavigator1, nbInsert);
        EXPECT_EQ(d.Q_Criterio->FieldByName("CONECTOR")->AsString(), "E");
        EXPECT_EQ(d.Q_Criterio->FieldByName("OPERADOR")->AsString(), "IGUAL");
        EXPECT_EQ(d.Q_Criterio->FieldByName("CAMPO")->AsString(), "CHAVE");
        d.Q_Criterio->Cancel();
        Linha(d, "NUMERO", "CONTENDO", "'1");
        Linha(d, "VALOR", "ENTRE", "100", "200");  // the navigator inserts before the current row
        d.Q_Criterio->Last();
        d.Q_Criterio->Edit();
        d.Q_Criterio->FieldByName("CONECTOR")->SetAsString("OU");
        d.Q_Criterio->Post();
        user::Click(d.B_OK);
    });
    user::Click(f->B_Filtro);
    // Traced from the rows: VALOR comes first and its connector E is not written; ENTRE gives
    // BETWEEN with bare numbers; OU gives OR; CONTENDO gives LIKE with % on both sides, and the
    // quote in '1 is doubled. The old ordering stays behind its marker.
    EXPECT_EQ(f->MainTable->SQL.Text(),
              "SELECT CHAVE, NUMERO, VALOR, VENCIMENTO FROM KODRU.TITULO_TESTE\r\n/* Clausula WHERE */\r\nWHERE \r\n"
              "  \"VALOR\" BETWEEN 100 AND 200\r\nOR  \"NUMERO\" LIKE '%''1%'\r\n/* Clausula ORDER BY */\r\nORDER BY CHAVE\r\n");
    // A'100 contains '1 and comes in through NUMERO; C-300 does not, so it comes in through VALOR;
    // B-200 meets neither row.
    EXPECT_EQ(Numeros(f), (std::vector<std::string>{"A'100", "C-300"}));
    EXPECT_EQ(f->Q_Criterio_Filtro2->RecordCount(), 2);

    // The next call starts with the kept rows; a cancelled call keeps everything.
    std::string sql = f->MainTable->SQL.Text();
    ui.ExpectModal<TF_FiltroGlobal2>([](TF_FiltroGlobal2& d) {
        EXPECT_EQ(d.Q_Criterio->RecordCount(), 2);
        user::ClickNavigator(d.DBNavigator1, nbDelete);
        user::Click(d.B_Cancela);
    });
    user::Click(f->B_Filtro);
    EXPECT_EQ(f->MainTable->SQL.Text(), sql);
    // One row was deleted in the dialog, yet two are kept: changes made there reach the form with
    // OK, not before.
    EXPECT_EQ(f->Q_Criterio_Filtro2->RecordCount(), 2);

    // No rows: the base statement without WHERE, ordering kept.
    ui.ExpectModal<TF_FiltroGlobal2>([](TF_FiltroGlobal2& d) {
        user::ClickNavigator(d.DBNavigator1, nbDelete);
        user::ClickNavigator(d.DBNavigator1, nbDelete);
        user::Click(d.B_OK);
    });
    user::Click(f->B_Filtro);
    // With no criteria the WHERE marker goes too, not just the clause.
    EXPECT_EQ(f->MainTable->SQL.Text(),
              "SELECT CHAVE, NUMERO, VALOR, VENCIMENTO FROM KODRU.TITULO_TESTE\r\n/* Clausula ORDER BY */\r\nORDER BY CHAVE\r\n");
    EXPECT_EQ(f->DBGrid1->RowCount(), 3);

    f->Close();
    EXPECT_FALSE(f->Q_Criterio_Filtro2->Active());
}

TEST_F(Lista5Teste, RowsTheDialogDoesNotKnowAreRefused) {
    TF_Titulos5* f = Abre();
    std::string sql = f->MainTable->SQL.Text();
    // Each entry has one thing wrong, so the refusal has a single cause: the first and third pair
    // an unlisted field with a listed operator, the second a listed field with an unlisted
    // operator.
    struct Caso {
        const char* campo;
        const char* op;
        const char* valor;
    } casos[] = {
        {"NUMERO\" = 'x' OR \"CHAVE", "IGUAL", "1"},  // a field name that is not the list's
        {"NUMERO", "OR 1=1 --", "1"},                   // an operator outside the list
        {"NAO_EXISTE", "IGUAL", "1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        ui.ExpectModal<TF_FiltroGlobal2>([&](TF_FiltroGlobal2& d) {
            d.Q_Criterio->Append();
            d.Q_Criterio->FieldByName("CAMPO")->SetAsString(c.campo);
            d.Q_Criterio->FieldByName("OPERADOR")->SetAsString(c.op);
            d.Q_Criterio->FieldByName("VALOR1")->SetAsString(c.valor);
            d.Q_Criterio->Post();
            user::Click(d.B_OK);
        });
        ui.ExpectMessage("Erro no Critério de Seleção!").Type(mtError);
        user::Click(f->B_Filtro);
        EXPECT_EQ(f->MainTable->SQL.Text(), sql);
        EXPECT_EQ(f->DBGrid1->RowCount(), 3);
    }

    // A date that is not one stops with the date message.
    ui.ExpectModal<TF_FiltroGlobal2>([&](TF_FiltroGlobal2& d) {
        Linha(d, "VENCIMENTO", "MAIOR", "32/13/2024");
        user::Click(d.B_OK);
    });
    ui.ExpectMessage("Data Inválida!\n\rFormato válido : DD/MM/AAAA").Type(mtError);
    user::Click(f->B_Filtro);
    EXPECT_EQ(f->MainTable->SQL.Text(), sql);

    // A statement the database refuses: its reason follows the message, the list stays.
    f->MainTable->Close();
    // This statement has no markers and already ends in a WHERE. The form puts its markers and
    // clause behind such a text, as the ordering case below shows, so a second WHERE follows and
    // Oracle refuses it.
    f->MainTable->SQL.SetText("SELECT CHAVE, NUMERO, VALOR FROM KODRU.TITULO_TESTE WHERE CHAVE > 0");
    f->MainTable->Open();
    sql = f->MainTable->SQL.Text();
    ui.ExpectModal<TF_FiltroGlobal2>([&](TF_FiltroGlobal2& d) {
        d.Q_Criterio->Close();
        d.Q_Criterio->Open();
        Linha(d, "NUMERO", "IGUAL", "X");
        user::Click(d.B_OK);
    });
    ui.ExpectMessage("Erro no Critério de Seleção!\rORA-").Containing().Type(mtError);
    user::Click(f->B_Filtro);
    EXPECT_EQ(f->MainTable->SQL.Text(), sql);
    EXPECT_EQ(f->DBGrid1->RowCount(), 3);
}

TEST_F(Lista5Teste, OperatorChangesEmptyTheValuesAndTitlesOrderTheList) {
    TF_Titulos5* f = Abre();
    ui.ExpectModal<TF_FiltroGlobal2>([](TF_FiltroGlobal2& d) {
        Linha(d, "VALOR", "ENTRE", "1", "2");
        d.Q_Criterio->Edit();
        user::Select(d.DBComboBox2, "MAIOR");
        // ENTRE takes two values and MAIOR one, so the second is emptied and the 1 stays; NULO
        // takes none, so the first goes as well.
        EXPECT_EQ(d.DBEdit2->Text(), "");
        EXPECT_EQ(d.DBEdit1->Text(), "1");
        user::Select(d.DBComboBox2, "NULO");
        EXPECT_EQ(d.DBEdit1->Text(), "");
        user::Click(d.DBEdit1);
        EXPECT_TRUE(d.DBEdit1->ReadOnly());
        EXPECT_EQ(d.DBEdit1->Cursor(), crNo);
        user::Click(d.DBEdit2);
        EXPECT_TRUE(d.DBEdit2->ReadOnly());
        // OK comes with the row still in edit state; the IS NULL found below shows that the change
        // got into the statement all the same.
        user::Click(d.B_OK);
    });
    user::Click(f->B_Filtro);
    EXPECT_NE(f->MainTable->SQL.Text().find("  \"VALOR\" IS NULL "), std::string::npos);
    EXPECT_EQ(f->DBGrid1->RowCount(), 0);

    f->MainTable->Close();
    f->MainTable->SQL.SetText("SELECT CHAVE, NUMERO, VALOR FROM KODRU.TITULO_TESTE");
    f->MainTable->Open();
    user::ClickTitle(f->DBGrid1, 2);
    // Column 2, counted from 0, is VALOR. A statement without markers gets both at its end, the
    // WHERE one with nothing under it, and the ordering goes after the second.
    EXPECT_EQ(f->MainTable->SQL.Text(),
              "SELECT CHAVE, NUMERO, VALOR FROM KODRU.TITULO_TESTE\r\n/* Clausula WHERE */\r\n/* Clausula ORDER BY */\r\n"
              "ORDER BY \"VALOR\"\r\n");
    EXPECT_EQ(Numeros(f), (std::vector<std::string>{"A'100", "B-200", "C-300"}));
}

}  // namespace
