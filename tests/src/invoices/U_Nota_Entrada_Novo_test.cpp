// The inbound-invoice list: what each search of the filter bar lists, the status boxes, the
// refused screen and company, and the marks it leaves on the connection.
#include "tests/src/invoices/NotaEntradaListaFixture.h"

#include "platform/data/StatementWatch.h"
#include "platform/ui/User.h"

namespace vs::test {
namespace {

namespace user = vs::ui::user;
using Numeros = std::multiset<int>;

class Lista : public NotaEntradaListaTest {
protected:
    void SetUp() override {
        NotaEntradaListaTest::SetUp();
        const std::string chave1 = "35240312345678000190550010000010011000010011";
        Nota(1, 1001, {{"CHAVE_ACESSO_NFE", chave1}});
        Nota(2, 1002, {{"SITUACAO", "F"}, {"CHAVE_ACESSO_NFE", "35240312345678000190550010000010021000010022"}});
        Nota(3, 1003, {{"CHAVE_ACESSO_NFE", "35231298765432000110550010000010031000010033"}, {"CODIGO_FORNECEDOR", 101}},
             100);
        Nota(4, 1004, {{"CODIGO_EMPRESA", 2}});
        Nota(5, 1005, {{"ORIGEM", "X"}});
        Nota(6, 1006, {{"DATA_BAIXA_DIVERGENCIA", TDateTime(EncodeDate(2024, 3, 10))}, {"SITUACAO", "D"}});
        Nota(7, 1007, {{"SEQUENCIAL_CATEGORIA_ENTRADA", 3}});
        Nota(8, 1008);
        erp.Insert("KODRU_VEN.DEVOLUCAO_CLIENTE", {{"ID_DEVOLUCAO_CLIENTE", 1}, {"SEQUENCIAL_NOTA_ENTRADA", 8}});
        Nota(9, 2001, {{"CODIGO_FORNECEDOR", Variant::Null()}, {"CODIGO_CLIENTE", 500}, {"SITUACAO", "V"}});
        Nota(10, 1010, {{"SITUACAO", "C"}});
    }
    void Pesquisa(int campo, const std::string& operador, const std::string& valor) {
        user::Select(lista->ComboCampo, campo);
        if (!operador.empty()) user::Select(lista->ComboOperador, operador);
        user::Fill(lista->Word_Search, valor);
        user::Click(lista->btnLocaliza);
    }
    struct Caso {
        const char* nome;
        int campo;
        const char* operador;
        const char* valor;
        Numeros esperado;
    };
    static std::vector<Caso> Casos() {
        return {
            {"document number", 0, "=", "1001", {1001}},
            {"document number as text", 0, "Contendo", "100", {1001, 1006}},
            {"document number start", 0, "Iniciado", "20", {2001}},
            {"document number end", 0, "Finalizado", "06", {1006}},
            {"greater than", 0, ">", "1001", {1006, 2001}},
            // A key search drops the period and the status boxes.
            {"key outside the period", 1, "=", "35231298765432000110550010000010031000010033", {1003}},
            {"key of a closed invoice", 1, "=", "3524 0312 3456 7800 0190 5500 1000 0010 0210 0001 0022", {1002}},
            {"key part", 1, "Contendo", "0000010011", {1001}},
            {"supplier code", 2, "=", "100", {1001, 1006}},
            {"customer as sender", 2, "=", "500", {2001}},
            {"sender's CNPJ", 3, "=", "12.345.678/0001-90", {1001, 1006}},
            {"customer's CNPJ", 3, "=", "44.333.222/0001-11", {2001}},
            {"sender's name", 4, "", "PAULISTA", {1001, 1006}},
            {"name in other letters", 4, "", "paulista", {1001, 1006}},
            {"no match", 4, "", "NINGUEM", {}},
        };
    }
    // The list reopened as it stands, for an invoice's key (0: the period), and what it lists.
    Numeros Reabre(int chave) {
        TQuery* q = lista->Q_Nota_Entrada;
        q->Close();
        q->ParamByName("CHAVE")->SetAsFloat(chave);
        q->Open();
        return Listadas();
    }
};

TEST_F(Lista, EachSearchListsWhatItsFieldOperatorAndBoxesSay) {
    Abre();
    // The period is the last 60 days; open, warning, divergent, waiting and analysed invoices.
    EXPECT_EQ(Listadas(), (Numeros{1001, 1006, 2001}));
    ASSERT_TRUE(lista->Q_Nota_Entrada->Locate("NOTA_ENTRADA", Variant(1001), {}));
    EXPECT_EQ(lista->Q_Nota_Entrada->FieldByName("DESCRICAO_SITUACAO")->AsString(), "ABERTA");
    EXPECT_EQ(lista->Q_Nota_Entrada->FieldByName("NOME_CLIENTE_FORNECEDOR")->AsString(), "EMBALAGENS PAULISTA");
    ASSERT_TRUE(lista->Q_Nota_Entrada->Locate("NOTA_ENTRADA", Variant(2001), {}));
    EXPECT_EQ(lista->Q_Nota_Entrada->FieldByName("NOME_CLIENTE_FORNECEDOR")->AsString(), "ACOUGUE CENTRAL");
    EXPECT_EQ(lista->Q_Nota_Entrada->FieldByName("CODIGO_CLIENTE_FORNECEDOR")->AsInteger(), 500);

    for (const Caso& c : Casos()) {
        SCOPED_TRACE(c.nome);
        Pesquisa(c.campo, c.operador, c.valor);
        EXPECT_EQ(Listadas(), c.esperado);
    }
}

// The embedded engine's session as a server's: its rows counted and its keys read a page at a
// time, as the list reads them from PostgreSQL.
class ComoServidor final : public vs::data::ISession {
public:
    explicit ComoServidor(vs::data::ISession& s) : s_(s) {}
    vs::data::IDriver& Driver() override { return s_.Driver(); }
    std::string ServerName() const override { return s_.ServerName(); }
    std::string UserName() const override { return s_.UserName(); }
    bool RowsFromServer() const override { return true; }
    std::unique_ptr<vs::data::ICursor> OpenCursor(const std::string& sql, const vs::data::Params& params) override {
        return s_.OpenCursor(sql, params);
    }
    void OpenInto(const std::string& sql, const vs::data::Params& params, std::unique_ptr<vs::data::IKeptStatement>& kept,
                  vs::data::IRowSink& sink) override {
        s_.OpenInto(sql, params, kept, sink);
    }
    int64_t Execute(const std::string& sql, vs::data::Params& params) override { return s_.Execute(sql, params); }
    int64_t ExecuteKept(const std::string& sql, vs::data::Params& params,
                        std::unique_ptr<vs::data::IKeptStatement>& kept) override {
        return s_.ExecuteKept(sql, params, kept);
    }
    void CallProcedure(const std::string& name, vs::data::Params& params) override { s_.CallProcedure(name, params); }
    vs::data::Params DescribeProcedure(const std::string& name) override { return s_.DescribeProcedure(name); }
    void StartTransaction() override { s_.StartTransaction(); }
    void Commit() override { s_.Commit(); }
    void Rollback() override { s_.Rollback(); }
    bool InTransaction() const override { return s_.InTransaction(); }
    int LockWait() const override { return s_.LockWait(); }

private:
    vs::data::ISession& s_;
};

// The list read a window at a time (here one row a window, so that every list of more than one
// invoice is read so) lists what the whole read lists, for every search and every opening by key,
// and finds a row by its key or by another column wherever it stands; from a server it counts
// them as many: the count leaves out the supplier and the customer only where nothing reads them
// (a search by the sender's name, code or CNPJ fails or counts wrong without them), and the
// invoice of a customer's return (1008) is not counted.
class ListaPorJanelas : public Lista, public ::testing::WithParamInterface<bool> {
protected:
    std::unique_ptr<ComoServidor> servidor;  // (outlives the list, freed at the tear-down)
};

TEST_P(ListaPorJanelas, TheListListsWhatEverySearchAsks) {
    if (GetParam()) {
        servidor = std::make_unique<ComoServidor>(*session);
        db->SetHandle(servidor.get());
    }
    lista = Create<TF_Nota_Entrada_Novo>(Application);
    TQuery* q = lista->Q_Nota_Entrada;
    q->WindowSize = 1;
    lista->Show();
    EXPECT_EQ(Listadas(), (Numeros{1001, 1006, 2001}));
    auto* view = dynamic_cast<TcxGridTableView*>(lista->FindComponent("view_NotasEntrada"));
    ASSERT_NE(view, nullptr);
    // the grid's rows, as the count (from a server) or the keys read (embedded) give them
    auto linhas = [&] {
        q->Close();
        q->Open();
        return view->RowCount();
    };
    EXPECT_EQ(view->RowCount(), 3);
    ASSERT_TRUE(q->Locate("SEQUENCIAL_NOTA_ENTRADA", 9, {}));
    EXPECT_EQ(q->FieldByName("NOME_CLIENTE_FORNECEDOR")->AsString(), "ACOUGUE CENTRAL");
    EXPECT_EQ(q->FieldByName("DESCRICAO_SITUACAO")->AsString(), "ADVERTÊNCIAS");
    ASSERT_TRUE(q->Locate("NOTA_ENTRADA", 1006, {}));
    EXPECT_EQ(q->FieldByName("DESCRICAO_SITUACAO")->AsString(), "FECHADA");
    for (const Caso& c : Casos()) {
        SCOPED_TRACE(c.nome);
        Pesquisa(c.campo, c.operador, c.valor);
        EXPECT_EQ(Listadas(), c.esperado);
        EXPECT_EQ(linhas(), static_cast<int>(c.esperado.size()));
    }
    Pesquisa(0, "=", "");
    // another screen's one invoice, within the period, and the period again
    for (const auto& [seq, esperado] : std::vector<std::pair<Variant, Numeros>>{
             {Variant(1), {1001}}, {Variant::Null(), {1001, 1006, 2001}}, {Variant(9), {2001}}}) {
        SCOPED_TRACE(VarToStr(seq));
        q->Close();
        q->ParamByName("SEQUENCIAL_NOTA_ENTRADA")->SetValue(seq);
        q->Open();
        EXPECT_EQ(Listadas(), esperado);
    }
    q->ParamByName("SEQUENCIAL_NOTA_ENTRADA")->SetValue(Variant::Null());
    const std::pair<int, Numeros> aberturas[] = {{3, {1003}}, {0, {1001, 1006, 2001}}, {6, {1006}}, {0, {1001, 1006, 2001}}};
    for (const auto& [chave, esperado] : aberturas) {
        SCOPED_TRACE(chave);
        EXPECT_EQ(Reabre(chave), esperado);
    }
    // the list's filter wraps its statement: read whole, it lists what the filter asks
    lista->AplicaFiltro("VALOR_TOTAL > 0 AND NOTA_ENTRADA <> 1006");
    EXPECT_EQ(Listadas(), (Numeros{1001, 2001}));
}

INSTANTIATE_TEST_SUITE_P(Lista, ListaPorJanelas, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "FromAServer" : "Embedded"; });

// A column heading clicked on the list read a window at a time sorts it by the database: the grid
// shows the order it gives the same rows read whole (Null first, texts by their letters whatever
// their accents and case, ties in the list's order), each way, for texts, numbers and dates.
TEST_F(Lista, AHeadingSortsTheListReadByWindowsAsItSortsTheRowsReadWhole) {
    Fornecedor(103, "ÁGUA DA SERRA", "11111111000111", 10);
    Fornecedor(104, "agua da serra", "22222222000122", 10);
    Fornecedor(105, "Abatedouro_Sul", "33333333000133", 10);
    Fornecedor(106, "ABATEDOURO SUL", "44444444000144", 10);
    struct Linha {
        int fornecedor;
        const char* serie;
        Variant valor;
        int dias;
    };
    const Linha linhas[] = {
        {103, "b", 50.0, 3},  {104, "Á", Variant::Null(), 5}, {105, "a", 50.0, 3},  {106, "A", 7.25, 20},
        {103, "", 50.0, 5},   {104, "ab", -3.0, 3},           {105, "_x", 7.25, 8}, {106, "1", Variant::Null(), 20},
        {103, "é", 1000.0, 1}, {104, "E", 0.0, 8},           {105, "Ab", 50.0, 5}, {106, "a b", 7.25, 3},
    };
    int seq = 20;
    for (const Linha& l : linhas) {
        Row extra{{"CODIGO_FORNECEDOR", l.fornecedor}, {"SERIE", std::string(l.serie)}, {"VALOR_TOTAL", l.valor}};
        Nota(seq, 3000 + seq, extra, l.dias);
        ++seq;
    }
    lista = Create<TF_Nota_Entrada_Novo>(Application);
    TQuery* q = lista->Q_Nota_Entrada;
    q->WindowSize = 1;  // ten keys a page: the 15 invoices take two
    lista->Show();
    auto* view = dynamic_cast<TcxGridTableView*>(lista->FindComponent("view_NotasEntrada"));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->RowCount(), 15);
    auto coluna = [&](const char* campo) {
        for (int c = 0; c < view->VisibleColumnCount(); ++c)
            if (view->VisibleColumns(c)->DataBinding()->FieldName() == campo) return c;
        ADD_FAILURE() << campo;
        return 0;
    };
    // the documents as the grid shows them, row by row
    auto documentos = [&] {
        std::vector<std::string> out;
        const int doc = coluna("NOTA_ENTRADA");
        for (int r = 0; r < view->RowCount(); ++r) out.push_back(view->CellText(r, doc));
        return out;
    };
    for (const char* campo : {"SERIE", "NOME_CLIENTE_FORNECEDOR", "VALOR_TOTAL", "DATA_EMISSAO"}) {
        for (int vezes : {1, 2}) {
            SCOPED_TRACE(std::string(campo) + (vezes == 2 ? " descending" : " ascending"));
            // the grid's own sort: every row read, in the list's order, the column clicked
            for (int c = 0; c < view->ColumnCount(); ++c) view->Columns(c)->SetSortOrder(soNone);
            ASSERT_EQ(view->RowCount(), 15);
            q->FetchAll();
            for (int i = 0; i < vezes; ++i) user::ClickHeader(view, coluna(campo));
            const std::vector<std::string> inteira = documentos();
            const TRowOrder ordem{q->FieldByName(campo), vezes == 2};
            EXPECT_FALSE(q->OrderRows({ordem})) << "every row read: the grid sorts them";
            // read again a window at a time: the database orders the keys
            q->Close();
            q->Open();
            const std::vector<std::string> janelas = documentos();
            EXPECT_TRUE(q->OrderRows({{q->FieldByName(campo), vezes == 2}})) << "ordered by the database";
            EXPECT_EQ(janelas, inteira);
        }
    }
}

TEST_F(Lista, ACategoryWithoutThePrintFlagReadsItAsZero) {
    // The editor's category exit writes the flag as a number: a Null here would read as a change
    // of an invoice nobody touched.
    Abre();
    ASSERT_TRUE(lista->Q_Nota_Entrada->Locate("NOTA_ENTRADA", Variant(1001), {}));
    TField* f = lista->Q_Nota_Entrada->FieldByName("IMPRIME_NOTA");
    EXPECT_FALSE(f->IsNull());
    EXPECT_EQ(f->AsInteger(), 0);
}

// The list opened on one invoice (as an import leaves it: its key and its number, every status,
// no period) lists that invoice alone; a search after it, or a change to the invoice tab, lists
// the period again, and so does a second one.
TEST_F(Lista, TheListOpenedOnAKeyAndThenSearchedByPeriod) {
    Abre();
    TQuery* q = lista->Q_Nota_Entrada;
    auto abreNaNota = [&](double chave, bool comoImportacao) {
        q->Close();
        q->ParamByName("CHAVE")->SetAsFloat(chave);
        if (comoImportacao) {
            q->ParamByName("SEQUENCIAL_NOTA_ENTRADA")->SetAsFloat(chave);
            q->ParamByName("ELIMINAR_FILTRO_DATA")->SetAsInteger(1);
            for (const char* p : {"ABERTA", "DIVERGENTE", "FECHADA", "ADVERTENCIA", "CANCELADA", "DENEGADA"})
                q->ParamByName(p)->SetAsString("S");
        }
        q->Open();
    };
    for (bool comoImportacao : {false, true}) {
        SCOPED_TRACE(comoImportacao);
        abreNaNota(3, comoImportacao);
        EXPECT_EQ(Listadas(), (Numeros{1003}));
        user::Click(lista->btnLocaliza);
        EXPECT_EQ(Listadas(), (Numeros{1001, 1006, 2001}));
        user::Click(lista->btnLocaliza);
        EXPECT_EQ(Listadas(), (Numeros{1001, 1006, 2001}));
        abreNaNota(3, comoImportacao);
        EXPECT_EQ(Listadas(), (Numeros{1003}));
        user::SelectPage(lista->pgPrincipal, lista->tsImportacaoXML);
        user::SelectPage(lista->pgPrincipal, lista->tsNotasEntrada);
        EXPECT_EQ(Listadas(), (Numeros{1001, 1006, 2001}));
    }
}

TEST_F(Lista, StatusBoxesCompanyAndPeriodChooseTheList) {
    Abre();
    user::Select(lista->ComboCampo, 0);
    user::Check(lista->CkbFechadas, true);
    user::Check(lista->CkbCanceladas, true);
    user::Click(lista->btnLocaliza);
    // A written-off invoice counts as closed; a cancelled one shows its own status.
    EXPECT_EQ(Listadas(), (Numeros{1001, 1002, 1006, 1010, 2001}));
    ASSERT_TRUE(lista->Q_Nota_Entrada->Locate("NOTA_ENTRADA", Variant(1006), {}));
    EXPECT_EQ(lista->Q_Nota_Entrada->FieldByName("DESCRICAO_SITUACAO")->AsString(), "FECHADA");

    user::Check(lista->CkbAbertas, false);
    user::Check(lista->CkbAdvertencia, false);
    user::Click(lista->btnLocaliza);
    EXPECT_EQ(Listadas(), (Numeros{1002, 1006, 1010}));

    // Every permitted company, a wider period; never origin X, a customer return, a category
    // the user does not hold.
    user::Check(lista->CkbAbertas, true);
    user::Select(lista->Combo_Empresa, "<Todas>");
    lista->DataInicialEd->SetDate(EncodeDate(2023, 1, 1));
    user::Click(lista->btnLocaliza);
    EXPECT_EQ(Listadas(), (Numeros{1001, 1002, 1003, 1004, 1006, 1010}));

    // A box that holds no date searches from today to today.
    lista->DataInicialEd->SetEditValue(Variant::Null());
    user::Click(lista->btnLocaliza);
    EXPECT_EQ(Listadas(), (Numeros{}));
}

// The company's invoice parameters the list keeps open are those of the company it lists: read
// for the first company when the list opens, and again when a search lists another one.
TEST_F(Lista, TheListsParametersFollowTheCompanyItLists) {
    erp.Insert("KODRU_MAT.NOTA_ENTRADA_PARAMETROS", {{"CODIGO_EMPRESA", 2}, {"UTILIZA_CONSOLE_DIVERGENCIA", 0}});
    Abre();
    TQuery* p = lista->Q_NotaEntradaParametro;
    auto console = [&] { return p->Active() && !p->IsEmpty() ? p->FieldByName("UTILIZA_CONSOLE_DIVERGENCIA")->AsInteger() : -1; };
    EXPECT_EQ(console(), 1);
    user::Select(lista->Combo_Empresa, "( 02) VELMORRA FILIAL");
    user::Click(lista->btnLocaliza);
    EXPECT_EQ(console(), 0);
    user::Select(lista->Combo_Empresa, "( 01) FRIGORIFICO VELMORRA");
    user::Click(lista->btnLocaliza);
    EXPECT_EQ(console(), 1);
}

TEST_F(Lista, AKeySearchDisablesPeriodAndStatusBoxesAndAWrongNumberIsRefused) {
    Abre();
    user::Select(lista->ComboCampo, 1);
    user::Fill(lista->Word_Search, "3524");
    for (TControl* c : std::initializer_list<TControl*>{lista->CkbAbertas, lista->CkbFechadas, lista->DataInicialEd,
                                                         lista->cxDataFinal, lista->lbPeriodoEntrada})
        EXPECT_FALSE(c->Enabled()) << c->Name();
    EXPECT_TRUE(lista->ChkAgAnalise->Enabled());
    user::Fill(lista->Word_Search, "");
    EXPECT_TRUE(lista->CkbAbertas->Enabled());

    // The supplier-code field shows the supplier's name and the search button.
    user::Select(lista->ComboCampo, 2);
    EXPECT_TRUE(lista->btnPesquisaEmitente->Visible());
    EXPECT_EQ(lista->Word_Search->Width(), 50);
    user::Fill(lista->Word_Search, "101");
    user::Focus(lista->ComboOperador);
    EXPECT_EQ(lista->lbEmitente->Caption(), "SAL FLUMINENSE");
    user::Select(lista->ComboCampo, 4);
    EXPECT_EQ(lista->ComboOperador->Text(), "Contendo");

    user::Select(lista->ComboCampo, 0);
    user::Fill(lista->Word_Search, "12A");
    ui.ExpectMessage("Conteúdo digitado é inválido para pesquisar o campo \"Documento\".").Caption("Informação");
    user::Click(lista->btnLocaliza);
    EXPECT_FALSE(lista->Q_Nota_Entrada->Active());
}

TEST_F(Lista, TheInvoiceSearchIsBoundNotPastedIntoTheStatement) {
    Abre();
    Pesquisa(4, "", "X' OR 1=1 --");
    EXPECT_EQ(Listadas(), (Numeros{}));
    EXPECT_EQ(lista->Q_Nota_Entrada->SQL.Text().find("OR 1=1"), std::string::npos);
    // Each search starts again from the design statement.
    Pesquisa(0, "=", "1001");
    Pesquisa(0, "=", "1006");
    EXPECT_EQ(Listadas(), (Numeros{1006}));
}

// The boxes' captions and colours come from the package once per session: a list shown again
// on it draws them the same without asking again.
TEST_F(Lista, TheBoxesCaptionsAreAskedOncePerSession) {
    struct Conta final : vs::data::IStatementWatch {
        int chamadas = 0;
        void Runs(const TComponent&, const std::string&) override {}
        void Calls(const TComponent&, const std::string& p) override { chamadas += p == "KODRU_NFE.DESCRICAO_SITUACAO_TELAS"; }
        void Blank(const TComponent&) override {}
    } conta;
    vs::data::SetStatementWatch(&conta);
    struct Fim {
        ~Fim() { vs::data::SetStatementWatch(nullptr); }
    } fim;
    for (int vez = 0; vez < 2; ++vez) {
        Abre();
        EXPECT_EQ(lista->CkbAbertas->Caption(), "Abertas") << vez;
        EXPECT_EQ(lista->CkbAdvertencia->Caption(), "Advertências") << vez;
        EXPECT_EQ(lista->CkbAdvertencia->Font()->Color(), clOlive) << vez;
        EXPECT_EQ(lista->CkbCanceladas->Font()->Color(), clGray) << vez;
        EXPECT_EQ(lista->CorSituacao("C"), clGray) << vez;
        lista->Free();
        lista = nullptr;
    }
    EXPECT_EQ(conta.chamadas, 8);
}

TEST_F(Lista, ShowMarksTheConnectionColoursTheBoxesAndDestroyClearsTheMark) {
    erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 2}, {"ATIVAR_INTEGRACAO_MULTI_CTE", 1}});
    Abre();
    auto marca = [&] { return session->QueryValue("SELECT KODRU_MAT.PKG_NOTA_ENTRADA.GET_NOTA_SUPRIMENTO FROM DUAL"); };
    EXPECT_EQ(marca().AsInteger(), 1);
    EXPECT_EQ(lista->CkbDivergentes->Caption(), "Divergentes");
    EXPECT_EQ(lista->CkbDivergentes->Font()->Color(), clRed);
    EXPECT_EQ(lista->CorSituacao("D"), clRed);
    EXPECT_EQ(lista->CorSituacao("?"), clBlack);
    // With the divergence console, the analysis boxes are shown.
    EXPECT_TRUE(lista->ChkAgAnalise->Visible());
    EXPECT_EQ(lista->CkbFechadas->Left(), 1079);
    EXPECT_FALSE(lista->tsMultiCTE->TabVisible());
    EXPECT_EQ(lista->DataInicialEd->Date().Value, EncodeDate(2024, 3, 15).Value - 60);
    EXPECT_EQ(lista->vFluxoEntrada, "");
    EXPECT_EQ(lista->utiliza_nfe, 1);
    lista->Free();
    lista = nullptr;
    EXPECT_EQ(marca().AsInteger(), 0);
}

TEST_F(Lista, TheSettingRefusesTheScreenAndANewInvoiceNeedsOneCompany) {
    erp.SetConfig({{"ATIVA_NOTA_ENTRADA_UNIFICADA", 0}});
    ui.ExpectMessage("É necessário configurar o sistema para ativar a utilização da tela! Ative o parâmetro \"Ativa "
                     "Nota de Entrada Unificada\" nas Configurações do Sistema!\" ")
        .Type(mtError);
    auto* recusada = Create<TF_Nota_Entrada_Novo>(Application);
    EXPECT_FALSE(recusada->vAtivaCadNotaEntrada);
    EXPECT_EQ(editor, nullptr);
    recusada->Free();
    ui.Verify();

    erp.SetConfig({{"ATIVA_NOTA_ENTRADA_UNIFICADA", Variant::Null()}});
    Abre();
    EXPECT_TRUE(lista->vAtivaCadNotaEntrada);
    user::Select(lista->Combo_Empresa, "<Todas>");
    ui.ExpectMessage("Empresa não foi selecionada.").Caption("Informação");
    user::Click(lista->B_Novo);
    EXPECT_EQ(lista->Combo_Empresa->KeyValue().AsInteger(), 1);
    EXPECT_EQ(lista->MensagemNotaCancelada("cancelada"), "Operação não permitida, a Nota está Cancelada.");
    EXPECT_EQ(lista->MensagemNotaCancelada("AUTORIZADA"), "");
}

TEST_F(Lista, EachInputOfTheFilterBarAndTheTabsIsCaptionedBesideIt) {
    Abre();
    EsperaLegendas(*lista, {{lista->ComboCampo, "Campo"},
                            {lista->ComboOperador, "Operador"},
                            {lista->Word_Search, "Conteúdo"},
                            {lista->DataFinalEd, "Até"},
                            {lista->cxDataFinal, "Até"},
                            {lista->cxDataFinalMultiCTE, "Até"},
                            {lista->redtResultado, "Resultado"}});
    // the starting dates under their period's caption
    for (auto [rotulo, data] : {std::pair{lista->lbPeriodoEntrada, lista->DataInicialEd},
                                {lista->lbPeriodoEmissaoXML, lista->cxDataInicial},
                                {lista->lbPeriodoEmissaoMultiCTE, lista->cxDataInicialMultiCTE}})
        EXPECT_LT(rotulo->Top(), data->Top()) << rotulo->Caption();
}

}  // namespace
// Screens that show one invoice open the list by its key; each opening lists the key it is
// given, and a search afterwards lists what the search says, by key too.
TEST_F(Lista, EachOpeningByKeyListsThatInvoiceAndASearchAfterwardsItsOwn) {
    Abre();
    TQuery* q = lista->Q_Nota_Entrada;
    EXPECT_EQ(Reabre(3), (Numeros{1003}));
    EXPECT_EQ(Reabre(6), (Numeros{1006}));
    EXPECT_EQ(Reabre(6), (Numeros{1006}));
    EXPECT_EQ(Reabre(1), (Numeros{1001}));
    q->ParamByName("CHAVE")->SetAsFloat(0);
    Pesquisa(0, "=", "1006");
    EXPECT_EQ(Listadas(), (Numeros{1006}));
    // The search's condition stays in the statement until the next search.
    EXPECT_EQ(Reabre(3), (Numeros{}));
    EXPECT_EQ(Reabre(6), (Numeros{1006}));
}

// Reopening the list as it stands (as the editor's close does) after switching between a key and
// the period lists what that opening asks for, each time.
TEST_F(Lista, EveryReopenBetweenKeyAndPeriodListsWhatItAsks) {
    Abre();
    const Numeros periodo{1001, 1006, 2001};
    const struct {
        int chave;
        Numeros esperado;
    } aberturas[] = {{3, {1003}}, {3, {1003}}, {0, periodo}, {0, periodo}, {6, {1006}}, {6, {1006}}, {0, periodo}, {1, {1001}}};
    for (const auto& a : aberturas) {
        SCOPED_TRACE(a.chave);
        EXPECT_EQ(Reabre(a.chave), a.esperado);
    }
}

// A text put back behind the list's back (here the period's text, with the list asked for a
// key) is switched again at the next opening, even when the last one was for that same key.
TEST_F(Lista, AReopenSwitchesATextPutBackSinceTheLastOpening) {
    Abre();
    TQuery* q = lista->Q_Nota_Entrada;
    EXPECT_EQ(Reabre(0), (Numeros{1001, 1006, 2001}));
    const std::string periodo = q->SQL.Text();
    EXPECT_EQ(Reabre(3), (Numeros{1003}));
    const std::string chave = q->SQL.Text();
    EXPECT_EQ(Reabre(3), (Numeros{1003}));
    EXPECT_EQ(q->SQL.Text(), chave);
    q->Close();
    q->SQL.SetText(periodo);
    EXPECT_EQ(Reabre(3), (Numeros{1003}));
    EXPECT_EQ(q->SQL.Text(), chave);
    q->Close();
    q->SQL.SetText(chave);
    EXPECT_EQ(Reabre(0), (Numeros{1001, 1006, 2001}));
}

}  // namespace vs::test
