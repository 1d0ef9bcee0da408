// The older list base form with its criteria dialog: rights at show, ordering by a column title,
// the criteria filter round trip (and criteria that try to escape the fixed condition), the
// literals the operator buttons write, the refresh of one row.

#include "src/core/C_EntryGrid2.h"

#include "src/core/C_FiltroGlobal.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Controles.h"
#include "tests/src/core/BaseFormsTest.h"

using namespace vs::ui;

namespace {

class TF_Titulos : public TF_EntryGrid2 {
public:
    explicit TF_Titulos(TComponent* AOwner) : TF_EntryGrid2(AOwner) {
        SetName("F_Titulos");
        SetCaption("Títulos");
        Q_Titulo = vs::test::BaseFormsTest::Consulta(this, "Q_Titulo", "SELECT CHAVE, NUMERO, VALOR, VENCIMENTO FROM KODRU.TITULO_TESTE");
        DS_Titulo = NovoComponente<TDataSource>(this, nullptr, "DS_Titulo");
        DS_Titulo->SetDataSet(Q_Titulo);
        DBGrid1 = NovoComponente<TDBGrid>(this, this, "DBGrid1");
        DBGrid1->SetDataSource(DS_Titulo);
        DBGrid1->OnTitleClick = [this](TColumn* c) { OnCliqueTitulo(c); };
        edtBusca = NovoComponente<TEdit>(this, this, "edtBusca");
        edtBusca->SetTabStop(true);
    }
    void FormCreate(TObject* s) override {
        TF_EntryGrid2::FormCreate(s);
        MainTable = Q_Titulo;
        Grid = DBGrid1;
    }
    TQuery* Q_Titulo;
    TDataSource* DS_Titulo;
    TDBGrid* DBGrid1;
    TEdit* edtBusca;
};

class ListaTeste : public vs::test::BaseFormsTest {
protected:
    TF_Titulos* Abre() {
        auto* f = Create<TF_Titulos>(Application);
        f->Show();
        return f;
    }
    std::vector<std::string> Numeros(TF_Titulos* f) {
        std::vector<std::string> out;
        for (const auto& r : f->DBGrid1->Rows()) out.push_back(r[1]);
        return out;
    }
};

TEST_F(ListaTeste, RightsAtShowSetTheButtonsAndTheAuditSwitch) {
    struct Caso {
        int ins, upd, del;
        bool novo, exclui;
        const char* altera;
    } casos[] = {{0, 0, 0, true, true, "&Altera"}, {1, 1, 1, false, false, "&Visualiza"}, {0, 1, 0, true, true, "&Visualiza"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.altera);
        Direitos(c.ins, c.upd, c.del);
        AuditoriaLiberada = false;
        TF_Titulos* f = Abre();
        EXPECT_TRUE(AuditoriaLiberada);
        EXPECT_EQ(f->B_Novo->Enabled(), c.novo);
        EXPECT_EQ(f->Novo1->Enabled(), c.novo);
        EXPECT_EQ(f->B_Exclui->Enabled(), c.exclui);
        EXPECT_EQ(f->Exclui1->Enabled(), c.exclui);
        EXPECT_EQ(f->B_Altera->Caption(), c.altera);
        EXPECT_TRUE(f->B_Altera->Enabled());
        EXPECT_FALSE(f->B_Print->Enabled());
        EXPECT_EQ(f->DBGrid1->RowCount(), 3);
        f->Free();
    }
}

TEST_F(ListaTeste, TitleClicksOrderAscendingThenDescendingAndTheFilterKeepsTheOrder) {
    TF_Titulos* f = Abre();
    user::ClickTitle(f->DBGrid1, 1);
    EXPECT_EQ(Numeros(f), (std::vector<std::string>{"A'100", "B-200", "C-300"}));
    user::ClickTitle(f->DBGrid1, 1);
    EXPECT_EQ(Numeros(f), (std::vector<std::string>{"C-300", "B-200", "A'100"}));
    EXPECT_EQ(f->ULTIMO_ORDER_BY_Filtro, "\"NUMERO\"");
    user::ClickTitle(f->DBGrid1, 2);
    EXPECT_EQ(Numeros(f), (std::vector<std::string>{"A'100", "B-200", "C-300"}));
    EXPECT_NE(f->Q_Titulo->SQL.Text().find("ORDER BY \"VALOR\" ASC /* ORDER ASC */"), std::string::npos);

    // The dialog starts with that ordering.
    ui.ExpectModal<TF_FiltroGlobal>([](TF_FiltroGlobal& d) {
        EXPECT_EQ(d.ListFieldOrderSelect->Items()->CommaText(), "VALOR");
        user::Click(d.B_Cancela);
    });
    user::Click(f->B_Filtro);
}

TEST_F(ListaTeste, CriteriaFilterRoundTripAndCancel) {
    TF_Titulos* f = Abre();
    ui.ExpectModal<TF_FiltroGlobal>([](TF_FiltroGlobal& d) {
        user::Select(d.ListFieldWhere, d.ListFieldWhere->Items()->IndexOf("NUMERO"));
        user::Click(d.B_Igual);
        user::Click(d.B_OU);
        user::Select(d.ListFieldWhere, d.ListFieldWhere->Items()->IndexOf("VALOR"));
        user::Click(d.B_Maior);
        user::Click(d.B_OK);
    });
    ui.ExpectInput().Answer("A'100");
    ui.ExpectInput().Answer("50");
    user::Click(f->B_Filtro);
    EXPECT_EQ(f->ULTIMO_CRITERIO_Filtro, " \"NUMERO\" = 'A''100' OR  \"VALOR\" > 50");
    EXPECT_EQ(Numeros(f), (std::vector<std::string>{"A'100", "C-300"}));

    // Cancelling leaves the query, its rows and the kept criteria as they are.
    std::string sql = f->Q_Titulo->SQL.Text();
    ui.ExpectModal<TF_FiltroGlobal>([](TF_FiltroGlobal& d) {
        EXPECT_EQ(d.MemoWhere->Text(), " \"NUMERO\" = 'A''100' OR  \"VALOR\" > 50");
        d.MemoWhere->SetText("NUMERO = 'X'");
        user::Click(d.B_Cancela);
    });
    user::Click(f->B_Filtro);
    EXPECT_EQ(f->Q_Titulo->SQL.Text(), sql);
    EXPECT_EQ(f->ULTIMO_CRITERIO_Filtro, " \"NUMERO\" = 'A''100' OR  \"VALOR\" > 50");
    EXPECT_EQ(Numeros(f).size(), 2u);

    // The fixed extra condition applies together with the kept criteria.
    f->AplicaFiltro("VALOR > 10");
    EXPECT_EQ(Numeros(f), (std::vector<std::string>{"C-300"}));
    EXPECT_EQ(f->ULTIMA_CONDICAO_EXTRA, "VALOR > 10");
}

TEST_F(ListaTeste, TypedCriteriaCannotEscapeTheExtraCondition) {
    TF_Titulos* f = Abre();
    f->AplicaFiltro("VALOR > 50");
    ASSERT_EQ(Numeros(f), (std::vector<std::string>{"C-300"}));
    std::string sql = f->Q_Titulo->SQL.Text();
    const char* tentativas[] = {"1=1) OR (1=1", "NUMERO = 'x' --", "NUMERO = 'x' /* ", "1=1; DELETE FROM KODRU.TITULO_TESTE",
                                "NUMERO = 'x') OR (NUMERO IS NOT NULL", "(1=1", "NUMERO = 'aberto"};
    for (const char* t : tentativas) {
        SCOPED_TRACE(t);
        ui.ExpectModal<TF_FiltroGlobal>([&](TF_FiltroGlobal& d) {
            d.MemoWhere->SetText(t);
            user::Click(d.B_OK);
            EXPECT_TRUE(d.Visible());  // the dialog stays for a correction
            user::Click(d.B_Cancela);
        });
        ui.ExpectMessage("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r").Containing().Type(mtError);
        user::Click(f->B_Filtro);
        EXPECT_EQ(f->Q_Titulo->SQL.Text(), sql);
        EXPECT_EQ(Numeros(f), (std::vector<std::string>{"C-300"}));
    }
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KODRU.TITULO_TESTE").AsInteger(), 3);

    // A well-formed condition the database refuses shows its message and changes nothing.
    ui.ExpectModal<TF_FiltroGlobal>([&](TF_FiltroGlobal& d) {
        d.MemoWhere->SetText("NAO_EXISTE = 1");
        user::Click(d.B_OK);
        user::Click(d.B_Cancela);
    });
    ui.ExpectMessage("ORA-00904").Containing().Type(mtError);
    user::Click(f->B_Filtro);
    EXPECT_EQ(f->Q_Titulo->SQL.Text(), sql);

    // Without the dialog a refused criteria leaves the list as it was.
    f->ULTIMO_CRITERIO_Filtro = "1=1) OR (1=1";
    ui.ExpectMessage("Erro no filtro!").Containing();
    f->AplicaFiltro("VALOR > 50");
    EXPECT_EQ(f->Q_Titulo->SQL.Text(), sql);
}

TEST(Criterios, WellFormedConditionsPassAndEscapesDoNot) {
    struct Caso {
        const char* criterio;
        bool valido;
    } casos[] = {
        {"NUMERO = 'A''1'", true},
        {"(VALOR > 1 OR VALOR < 0) AND NUMERO LIKE 'a%'", true},
        {"NUMERO = ';--/*'", true},
        {"\"NU;MERO\" = 1", true},
        {"VALOR BETWEEN 1 AND 2", true},
        {"1=1) OR (1=1", false},
        {"VALOR > 1 --", false},
        {"VALOR > 1 /* x */", false},
        {"VALOR > 1; DROP TABLE X", false},
        {"((VALOR > 1)", false},
        {"NUMERO = 'x", false},
        {"VALOR > 1 ORDER BY 1", false},
        {"VALOR > 1 UNION SELECT 1 FROM DUAL", false},
        {"VALOR >", false},
    };
    for (const Caso& c : casos) {
        std::string motivo;
        EXPECT_EQ(CriterioValido(c.criterio, motivo), c.valido) << c.criterio << " " << motivo;
    }
}

class LiteraisTeste : public UiTest {};

TEST_F(LiteraisTeste, ValuesBecomeLiteralsOfTheFieldsKind) {
    TStringField texto(nullptr, "NOME", 20);
    TFloatField numero(nullptr, "VALOR");
    TDateTimeField data(nullptr, "VENCIMENTO");
    EXPECT_EQ(LiteralCampo(&texto, "D'Ávila", "m"), "'D''Ávila'");
    EXPECT_EQ(LiteralCampo(&texto, "10", "m"), "'10'");
    EXPECT_EQ(LiteralCampo(&numero, "10", "m"), "10");
    EXPECT_EQ(LiteralCampo(&numero, "-1.5", "m"), "-1.5");
    EXPECT_EQ(LiteralCampo(&numero, "1O", "m"), "'1O'");
    EXPECT_EQ(LiteralCampo(&numero, "1 OR 1=1", "m"), "'1 OR 1=1'");
    EXPECT_EQ(LiteralCampo(&data, "5/3/2024", "m"), "TO_DATE('05/03/2024', 'DD-MM-YYYY')");
    ui.ExpectMessage("Data Inválida!\n\rEstilo válido : DD/MM/AAAA").Type(mtError);
    EXPECT_THROW(LiteralCampo(&data, "31/02/2024", "Data Inválida!\n\rEstilo válido : DD/MM/AAAA"), EAbort);
    EXPECT_EQ(NomeCampoSQL("A\"B"), "\"A\"\"B\"");
}

TEST_F(ListaTeste, PeriodOrderingAndHiddenFilterBuildTheStatement) {
    TF_Titulos* f = Abre();
    auto* d = Create<TF_FiltroGlobal>(Application);
    d->SQL_MAINTABLE = "SELECT CHAVE, NUMERO, VALOR, VENCIMENTO FROM KODRU.TITULO_TESTE";
    d->ListFieldOrderSelect->Items()->Add("NUMERO");
    d->ListFieldOrderSelect->Items()->Add("VALOR desc");
    d->Show();
    TQuery* q = f->Q_Titulo;
    d->MTable = q;
    d->ListFieldWhere->Items()->Add("VENCIMENTO");
    d->ListFieldWhere->SetItemIndex(0);
    ui.ExpectInput().Answer("01/03/2024");
    ui.ExpectInput().Answer("31/12/2024");
    user::Click(d->B_Periodo);
    EXPECT_EQ(d->MemoWhere->Text(),
              " \"VENCIMENTO\" BETWEEN TO_DATE('01/03/2024', 'DD-MM-YYYY') AND TO_DATE('31/12/2024', 'DD-MM-YYYY')");
    d->Hide();
    std::string sql = d->Filtro(q, true);
    EXPECT_EQ(sql,
              "SELECT * FROM ( SELECT CHAVE, NUMERO, VALOR, VENCIMENTO FROM KODRU.TITULO_TESTE) X where ( \"VENCIMENTO\" "
              "BETWEEN TO_DATE('01/03/2024', 'DD-MM-YYYY') AND TO_DATE('31/12/2024', 'DD-MM-YYYY'))/* Clausula ORDER BY */ "
              "order by NUMERO,\"VALOR\" desc");
    q->Close();
    q->SQL.SetText(sql);
    q->Open();
    EXPECT_EQ(Numeros(f), (std::vector<std::string>{"A'100", "C-300"}));
    d->Free();
}

TEST_F(ListaTeste, AtualizaValueFieldsRereadsTheRowWithNothingPending) {
    TF_Titulos* f = Abre();
    ASSERT_TRUE(f->Q_Titulo->Locate("CHAVE", 2));
    erp.Exec("UPDATE KODRU.TITULO_TESTE SET VALOR = 77, NUMERO = 'NOVO' WHERE CHAVE = 2");
    f->AtualizaValueFields("CHAVE");
    EXPECT_EQ(f->Q_Titulo->FieldByName("NUMERO")->AsString(), "NOVO");
    EXPECT_DOUBLE_EQ(f->Q_Titulo->FieldByName("VALOR")->AsFloat(), 77);
    EXPECT_FALSE(f->Q_Titulo->UpdatesPending());
    EXPECT_EQ(f->Q_Titulo->UpdateObject()->ModifySQL.Text().find("UPDATE DUAL"), std::string::npos);
    EXPECT_EQ(Valor("SELECT NUMERO FROM KODRU.TITULO_TESTE WHERE CHAVE = 2").AsString(), "NOVO");
}

TEST_F(ListaTeste, EnterMovesOnEvenInTheGridAndPrintGoesToTheListing) {
    TF_Titulos* f = Abre();
    user::ClickCell(f->DBGrid1, 0, 1);
    user::Key(VK_RETURN);
    EXPECT_TRUE(f->edtBusca->Focused());
    EXPECT_EQ(f->DBGrid1->SelectedIndex(), 1);

    static std::vector<TListagemGrid> listagens;
    listagens.clear();
    ImprimeListagemGrid = [](const TListagemGrid& l) { listagens.push_back(l); };
    f->B_Print->SetEnabled(true);
    user::Click(f->B_Print);
    ImprimeListagemGrid = nullptr;
    ASSERT_EQ(listagens.size(), 1u);
    EXPECT_EQ(listagens[0].Titulo, "Listagem Títulos");
    EXPECT_EQ(listagens[0].Grid, f->DBGrid1);
    EXPECT_EQ(listagens[0].Colunas.size(), 4u);
    EXPECT_FALSE(listagens[0].Listagem5);
}

}  // namespace
