// The ledgers' amounts of an invoice's items, as the books' two views give them and as the items
// query shows them beside each item, on the embedded engine and on a PostgreSQL server: an item
// of an invoice whose category keeps the books shows its line's exempt and other ICMS/IPI amounts
// and its PIS/COFINS credit by market; an item whose id the books do not hold shows 0; an id the
// books hold on two lines meets both, in each ledger.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/DBTables.h"
#include "src/invoice_items/ItemEntrada.h"
#include "tests/support/ErpDb.h"
#ifdef VS_PG_MODULE
#include "erpdb/postgres/Functions.h"
#include "erpdb/postgres/Schema.h"
#include "erpdb/postgres/ServerSession.h"
#include "tests/support/PgCluster.h"
#endif

namespace {

using vs::data::Params;

// Each name in the row serves twice, as the column and as the parameter that carries its value:
// {{"A", 1}, {"B", 2}} gives INSERT INTO t (A, B) VALUES (:A, :B) with A and B bound. The table
// and column names go into the SQL text as they are, so they must be fixed names from this test. A
// column absent from the row is absent from the statement, and a column given twice is listed
// twice.
void Insere(vs::data::ISession& s, const std::string& tabela, const vs::test::Row& linha) {
    std::string colunas, valores;
    Params p;
    for (const auto& [coluna, valor] : linha) {
        colunas += (colunas.empty() ? "" : ", ") + coluna;
        valores += (valores.empty() ? ":" : ", :") + coluna;
        p.push_back({coluna, valor});
    }
    s.Execute("INSERT INTO " + tabela + " (" + colunas + ") VALUES (" + valores + ")", p);
}

// The ledgers' columns the items query shows, in the views' names.
const std::vector<std::string> kIcms = {"VALOR_ICMS_ISENTAS", "VALOR_ICMS_OUTRAS", "VALOR_IPI_ISENTAS", "VALOR_IPI_OUTRAS"};
// Base and value per market, with the suffixes _MI, _NT and _EX. The test adds the three suffixes
// to get the expected BASE_CREDITO and VALOR_CREDITO columns.
const std::vector<std::string> kPisCofins = {"BASE_PIS_MI", "BASE_PIS_NT", "BASE_PIS_EX", "VALOR_PIS_MI", "VALOR_PIS_NT",
                                             "VALOR_PIS_EX", "BASE_COFINS_MI", "BASE_COFINS_NT", "BASE_COFINS_EX",
                                             "VALOR_COFINS_MI", "VALOR_COFINS_NT", "VALOR_COFINS_EX"};

// Runs the same test once per engine. The parameter matters only in SetUp; from there on
// everything goes through s, or through db, which lends s to the queries under a database name.
class LivrosDosItens : public ::testing::TestWithParam<const char*> {
protected:
    // Filled on the embedded engine only and null on the server. It is declared before s, so it is
    // destroyed after the session it handed out.
    std::unique_ptr<vs::test::ErpDb> erp;
    std::unique_ptr<vs::data::ISession> s;
    // Holds a plain pointer to the session that s owns, so it has to go before s does.
    std::unique_ptr<TDatabase, TComponentFree> db;
#ifdef VS_PG_MODULE
    // Name of the database created for this one test; both the install script and the connection
    // are addressed by it.
    std::string servidor;
#endif

    void SetUp() override {
        // The parameter is a const char*, so it is turned into a string to compare the text and
        // not the pointers.
        if (std::string(GetParam()) == "embedded") {
            erp = std::make_unique<vs::test::ErpDb>();
            s = erp->ConnectPrepared(1);
        } else {
#ifdef VS_PG_MODULE
            auto& pg = vs::test::PgCluster::Instance();
            servidor = pg.CreateDatabase();
            // The install script runs on the new database before the session connects and loads
            // the schema through it.
            pg.Exec(servidor, vs::erpdb::pg::InstallScript(pg.ServerReadable(VS_PG_MODULE), "KODRU"));
            auto dono = vs::erpdb::pg::ServerSession::Connect("ERP", pg.ConnInfo(servidor));
            vs::erpdb::pg::LoadSchema(*dono);
            // The session moves to s, so dono must not be used past this line.
            s = std::move(dono);
            Params nenhum;
            // Company 1 is the one that Mundo registers and that the invoices and items carry. The
            // embedded branch has no such step here, as its session comes from ConnectPrepared.
            s->Execute("BEGIN KODRU.SET_NLS_PARAMETERS; KODRU.PKG_KODRU.SET_EMPRESA(1); END;", nenhum);
#else
            // Skipping returns from SetUp at once: Mundo does not run, s and db stay null and the
            // test body is not entered. TearDown still runs, and resetting null pointers does
            // nothing.
            GTEST_SKIP() << "no PostgreSQL server in this build";
#endif
        }
        Mundo();
        db.reset(new TDatabase(nullptr));
        // Linhas finds this database by the same name, so the two texts must stay equal.
        db->SetDatabaseName("Data_Base_Livros");
        db->SetHandle(s.get());
    }
    void TearDown() override {
        // The database goes first, while the session it points to is still alive.
        db.reset();
        s.reset();
    }

    // Invoices 100 and 200 of a category that keeps the books, 300 of one that does not.
    void Mundo() {
        // Rows go in parents first: company, supplier and categories before the invoices that name
        // them.
        Insere(*s, "KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "Frigorífico Sul"}});
        Insere(*s, "KODRU_MAT.FORNECEDOR", {{"CODIGO_FORNECEDOR", 10}, {"RAZAO_SOCIAL", "Fornecedor SP"}});
        // LIVRO_FISCAL is the setting that separates the two categories; 12 is inserted without
        // it. The invoices differ only in number and category, so what keeps 300 out of the books
        // rests on this column.
        Insere(*s, "KODRU_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 11}, {"DESCRICAO", "Compra"}, {"LIVRO_FISCAL", 1}});
        Insere(*s, "KODRU_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 12}, {"DESCRICAO", "Remessa"}});
        // Only the first pair spells out its type; the other braces take it from there.
        for (auto [nota, categoria] : {std::pair{100, 11}, {200, 11}, {300, 12}})
            Insere(*s, "KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", nota}, {"CODIGO_EMPRESA", 1}, {"CODIGO_FORNECEDOR", 10},
                                                  {"SEQUENCIAL_CATEGORIA_ENTRADA", categoria}, {"SITUACAO", "F"},
                                                  {"DATA_ENTRADA", EncodeDate(2025, 1, 15)}});
        Insere(*s, "KODRU_MAT.ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", 3}, {"NOME", "Central"}, {"CODIGO_EMPRESA", 1}});
        Insere(*s, "KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 7}, {"NOME", "Carne bovina"}, {"CODIGO_UNIDADE_MEDIDA", "KG"}});
        // the situations' taxation types: 1 taxed, 2 exempt, 3 other
        for (auto [cst, tipo] : {std::pair{"000", 1}, {"040", 2}, {"090", 3}})
            Insere(*s, "KODRU_FIS.SITUACAO_TRIBUTARIA", {{"CODIGO_SITUACAO_TRIBUTARIA", cst}, {"DESCRICAO", cst}, {"CODIGO_TIPO_TRIBUTACAO", tipo}});
        // IPI has its own two-digit codes but the same types 1, 2 and 3 as above. So an item with
        // ICMS "040" and IPI "03" is exempt for the first and other for the second.
        for (auto [cst, tipo] : {std::pair{"00", 1}, {"02", 2}, {"03", 3}})
            Insere(*s, "KODRU_FIS.SITUACAO_TRIBUTARIA_IPI", {{"CODIGO_SITUACAO_IPI", cst}, {"DESCRICAO", cst}, {"CODIGO_TIPO_TRIBUTACAO", tipo}});
    }

    // Adds one line to an invoice. resto must not name a column already set here, since the INSERT
    // would then list it twice. What a case leaves out, such as ID_ITEM_NOTA or VALOR_TOTAL, is
    // not inserted at all, which is how the cases with missing data are made.
    void Item(int seq, int nota, const vs::test::Row& resto) {
        vs::test::Row r = {{"SEQUENCIAL_ITEM_ENTRADA", seq}, {"SEQUENCIAL_NOTA_ENTRADA", nota}, {"CODIGO_EMPRESA", 1},
                           {"CODIGO_MATERIAL", 7}, {"CODIGO_ALMOXARIFADO", 3}};
        r.insert(r.end(), resto.begin(), resto.end());
        Insere(*s, "KODRU_MAT.ITEM_ENTRADA", r);
    }

    // Each row of a query: its columns as numbers.
    std::vector<std::map<std::string, double>> Linhas(const std::string& sql, const std::vector<std::string>& colunas,
                                                      const char* nome, const Variant& valor) {
        std::unique_ptr<TQuery, TComponentFree> q(new TQuery(nullptr));
        q->DatabaseName = "Data_Base_Livros";
        q->SQL.SetText(sql);
        // nome must be the parameter's name as written in sql, without the colon.
        q->ParamByName(nome)->SetValue(valor);
        q->Open();
        std::vector<std::map<std::string, double>> r;
        for (q->First(); !q->Eof(); q->Next()) {
            std::map<std::string, double> l;
            // Dates are read as numbers too, which lets DATA_ENTRADA be compared with EncodeDate
            // further down.
            for (const std::string& c : colunas) l[c] = q->FieldByName(c)->AsFloat();
            r.push_back(l);
        }
        return r;
    }
};

// Inserts every case, reads the items query once per invoice and groups its rows by item, then
// checks each case twice: against those rows, and against the two views read by the item's id.
TEST_P(LivrosDosItens, EachItemShowsItsLedgerLinesAmountsAsTheBooksViewsGiveThem) {
    // PIS 1,65% and COFINS 7,6% of 1.234,56: 20,37 and 93,83 to the cent.
    const vs::test::Row credita = {{"CREDITA_PIS", 1}, {"CREDITA_COFINS", 1}, {"BASE_CALCULO_PIS", 1234.56},
                                   {"BASE_CALCULO_COFINS", 1234.56}, {"ALIQUOTA_PIS", 1.65}, {"ALIQUOTA_COFINS", 7.6}};
    // Takes a by value, so the shared credita row is left unchanged for the next case. The two
    // rows must not have a column in common.
    auto com = [](vs::test::Row a, const vs::test::Row& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Caso {
        const char* nome;
        int seq, nota;
        vs::test::Row colunas;
        std::map<std::string, double> esperado;  // the columns not named are 0
        int vezes = 1;                           // rows of the item in the items query
    };
    // The expected amounts show the rules. An exempt or other line puts its whole total in that
    // column: 500 for 901. The hundreds of the credit type choose the market: 101 goes to MI, 299
    // to NT, 301 to EX, and 50 to none. Credits are rounded to the cent: 1,65% of 80,25 is
    // 1,324125, so 1,32; the COFINS of that same line is 0 because CREDITA_COFINS is 0.
    const std::vector<Caso> casos = {
        {"ICMS exempt, IPI other, internal market", 901, 100,
         com(credita, {{"ID_ITEM_NOTA", 5001}, {"VALOR_TOTAL", 500.0}, {"CODIGO_SITUACAO_TRIBUTARIA", "040"},
                       {"SITUACAO_TRIBUTARIA_IPI", "03"}, {"CODIGO_TIPO_CREDITO", 101}}),
         {{"VALOR_ICMS_ISENTAS", 500}, {"VALOR_IPI_OUTRAS", 500}, {"BASE_PIS_MI", 1234.56}, {"VALOR_PIS_MI", 20.37},
          {"BASE_COFINS_MI", 1234.56}, {"VALOR_COFINS_MI", 93.83}}},
        {"ICMS other, IPI exempt, non-taxed market, COFINS not credited", 902, 100,
         {{"ID_ITEM_NOTA", 5002}, {"VALOR_TOTAL", 80.25}, {"CODIGO_SITUACAO_TRIBUTARIA", "090"}, {"SITUACAO_TRIBUTARIA_IPI", "02"},
          {"CODIGO_TIPO_CREDITO", 299}, {"CREDITA_PIS", 1}, {"CREDITA_COFINS", 0}, {"BASE_CALCULO_PIS", 80.25},
          {"BASE_CALCULO_COFINS", 80.25}, {"ALIQUOTA_PIS", 1.65}, {"ALIQUOTA_COFINS", 7.6}},
         {{"VALOR_ICMS_OUTRAS", 80.25}, {"VALOR_IPI_ISENTAS", 80.25}, {"BASE_PIS_NT", 80.25}, {"VALOR_PIS_NT", 1.32}}},
        {"taxed, export market", 903, 100,
         com(credita, {{"ID_ITEM_NOTA", 5003}, {"VALOR_TOTAL", 10.0}, {"CODIGO_SITUACAO_TRIBUTARIA", "000"},
                       {"SITUACAO_TRIBUTARIA_IPI", "00"}, {"CODIGO_TIPO_CREDITO", 301}}),
         {{"BASE_PIS_EX", 1234.56}, {"VALOR_PIS_EX", 20.37}, {"BASE_COFINS_EX", 1234.56}, {"VALOR_COFINS_EX", 93.83}}},
        {"exempt with no total, no credit type, no base", 904, 100,
         {{"ID_ITEM_NOTA", 5004}, {"CODIGO_SITUACAO_TRIBUTARIA", "040"}, {"CODIGO_TIPO_CREDITO", 101}, {"CREDITA_PIS", 1},
          {"ALIQUOTA_PIS", 1.65}}, {}},
        {"no situations, credit type of no market", 905, 100,
         com(credita, {{"ID_ITEM_NOTA", 5005}, {"VALOR_TOTAL", 70.0}, {"CODIGO_TIPO_CREDITO", 50}}), {}},
        {"not in the books yet", 906, 100,
         com(credita, {{"VALOR_TOTAL", 500.0}, {"CODIGO_SITUACAO_TRIBUTARIA", "040"}, {"CODIGO_TIPO_CREDITO", 101}}), {}},
        // 907's id is also on a line of invoice 300, outside the books: 907 is met once, and the
        // line of 300 shows the books' line under its id, 907's
        {"the id also on an invoice outside the books", 907, 100,
         com(credita, {{"ID_ITEM_NOTA", 5007}, {"VALOR_TOTAL", 40.0}, {"SITUACAO_TRIBUTARIA_IPI", "02"},
                       {"CODIGO_TIPO_CREDITO", 101}}),
         {{"VALOR_IPI_ISENTAS", 40}, {"BASE_PIS_MI", 1234.56}, {"VALOR_PIS_MI", 20.37}, {"BASE_COFINS_MI", 1234.56},
          {"VALOR_COFINS_MI", 93.83}}},
        {"an invoice outside the books, under a booked line's id", 952, 300,
         {{"ID_ITEM_NOTA", 5007}, {"VALOR_TOTAL", 900.0}, {"CODIGO_SITUACAO_TRIBUTARIA", "040"}, {"CODIGO_TIPO_CREDITO", 201}},
         {{"VALOR_IPI_ISENTAS", 40}, {"BASE_PIS_MI", 1234.56}, {"VALOR_PIS_MI", 20.37}, {"BASE_COFINS_MI", 1234.56},
          {"VALOR_COFINS_MI", 93.83}}},
        {"an invoice outside the books", 951, 300,
         com(credita, {{"ID_ITEM_NOTA", 5009}, {"VALOR_TOTAL", 900.0}, {"CODIGO_SITUACAO_TRIBUTARIA", "040"},
                       {"CODIGO_TIPO_CREDITO", 101}}),
         {}},
        // 908's id is also on a line of invoice 200, in the books: each ledger holds two lines
        // under it, and each item is met four times
        {"the id also on another invoice in the books", 908, 100,
         {{"ID_ITEM_NOTA", 5008}, {"VALOR_TOTAL", 20.0}, {"CODIGO_SITUACAO_TRIBUTARIA", "090"}}, {{"VALOR_ICMS_OUTRAS", 20}}, 4},
        {"another invoice in the books", 961, 200,
         {{"ID_ITEM_NOTA", 5008}, {"VALOR_TOTAL", 20.0}, {"CODIGO_SITUACAO_TRIBUTARIA", "090"}}, {{"VALOR_ICMS_OUTRAS", 20}}, 4},
    };
    // All lines go in before the first query, because some cases depend on others: 907 and 952
    // share an id, and so do 908 and 961.
    for (const Caso& c : casos) Item(c.seq, c.nota, c.colunas);

    std::vector<std::string> todas = kIcms;
    todas.insert(todas.end(), kPisCofins.begin(), kPisCofins.end());
    // Totals over the markets, which only the items query is asked for; the views are read without
    // them.
    const std::vector<std::string> somas = {"BASE_CREDITO_PIS", "VALOR_CREDITO_PIS", "BASE_CREDITO_COFINS", "VALOR_CREDITO_COFINS"};
    std::vector<std::string> lidas = todas;
    lidas.insert(lidas.end(), somas.begin(), somas.end());
    // Read along with the amounts, as a number, so that the rows can be grouped by item below.
    lidas.push_back("SEQUENCIAL_ITEM_ENTRADA");
    // Keeps each row of an item, not just the last, so that repeated rows can be counted.
    std::map<int, std::vector<std::map<std::string, double>>> porItem;
    for (int nota : {100, 200, 300})
        for (const auto& l : Linhas(SQLConsultaItemEntrada(), lidas, "sequencial_nota_entrada", nota))
            porItem[static_cast<int>(l.at("SEQUENCIAL_ITEM_ENTRADA"))].push_back(l);
    std::vector<std::string> daVisao = {"SEQUENCIAL_NOTA_ENTRADA", "CODIGO_EMPRESA", "DATA_ENTRADA"};
    // Reads one view by item id and keeps the rows of the given invoice.
    auto visao = [&](const char* nome, const std::vector<std::string>& colunas, const Variant& id, int nota) {
        std::string lista;
        for (const std::string& c : daVisao) lista += c + ", ";
        // The last column is recognised by its address, which works because c refers to the
        // element inside colunas and is not a copy.
        for (const std::string& c : colunas) lista += c + (&c == &colunas.back() ? "" : ", ");
        std::vector<std::map<std::string, double>> r;
        std::vector<std::string> todasDaVisao = daVisao;
        todasDaVisao.insert(todasDaVisao.end(), colunas.begin(), colunas.end());
        // An id alone can bring another invoice's line: 5008 gives those of 100 and 200, and 5007
        // asked for invoice 300 gives that of 100. The filter on the invoice leaves one row in the
        // first case and none in the second.
        for (auto& l : Linhas("SELECT " + lista + " FROM " + nome + " WHERE ID_ITEM_NOTA = :id", todasDaVisao, "id", id))
            if (static_cast<int>(l["SEQUENCIAL_NOTA_ENTRADA"]) == nota) r.push_back(l);
        return r;
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::map<std::string, double> esperado;
        // Columns the case does not name are checked as 0 as well, so an amount landing in the
        // wrong market or ledger fails the test.
        for (const std::string& coluna : todas) esperado[coluna] = c.esperado.count(coluna) ? c.esperado.at(coluna) : 0;
        // At most one market is filled per case, so each total equals that market's amount: for
        // 902, 80,25 of PIS base and 0 of COFINS.
        esperado["BASE_CREDITO_PIS"] = esperado["BASE_PIS_MI"] + esperado["BASE_PIS_NT"] + esperado["BASE_PIS_EX"];
        esperado["VALOR_CREDITO_PIS"] = esperado["VALOR_PIS_MI"] + esperado["VALOR_PIS_NT"] + esperado["VALOR_PIS_EX"];
        esperado["BASE_CREDITO_COFINS"] = esperado["BASE_COFINS_MI"] + esperado["BASE_COFINS_NT"] + esperado["BASE_COFINS_EX"];
        esperado["VALOR_CREDITO_COFINS"] = esperado["VALOR_COFINS_MI"] + esperado["VALOR_COFINS_NT"] + esperado["VALOR_COFINS_EX"];

        // the items query: the item's rows, each with the line's amounts (0 when the books lack it)
        const std::vector<std::map<std::string, double>>& linhas = porItem[c.seq];
        // Two ICMS lines times two PIS/COFINS lines under id 5008 make the 4 rows. An item the
        // query did not return has an empty list here and fails the count. A failed ASSERT ends
        // the whole test, so later cases are then not checked.
        ASSERT_EQ(linhas.size(), static_cast<std::size_t>(c.vezes));
        // The tolerance only absorbs binary fractions: an unrounded 20,37024 in place of 20,37
        // would fail. The rows of a repeated item can share one expectation because 908 and 961
        // carry equal totals and situations.
        for (const auto& l : linhas)
            for (const auto& [coluna, valor] : esperado) EXPECT_NEAR(l.at(coluna), valor, 1e-9) << coluna;

        // the views: the item's own line, with its invoice's company and entry date, while its
        // invoice is in the books and the books know its id
        Variant id;
        // Stays empty for 906, the case without ID_ITEM_NOTA, which therefore has no view to be
        // looked up in.
        for (const auto& [coluna, valor] : c.colunas)
            if (coluna == "ID_ITEM_NOTA") id = valor;
        if (id.IsNullOrEmpty()) continue;
        // 300 is the only invoice of category 12.
        const bool noLivro = c.nota != 300;
        for (const auto& [nome, colunas] : {std::pair{"KODRU_FIS.V_NOTA_ENTRADA_ICMS", kIcms},
                                            {"KODRU_FIS.V_NOTA_ENTRADA_PIS_COFINS", kPisCofins}}) {
            SCOPED_TRACE(nome);
            const auto v = visao(nome, colunas, id, c.nota);
            // Must be an ASSERT, since v[0] is read right after it.
            ASSERT_EQ(v.size(), noLivro ? 1u : 0u);
            if (!noLivro) continue;
            EXPECT_EQ(v[0].at("CODIGO_EMPRESA"), 1);
            EXPECT_EQ(v[0].at("DATA_ENTRADA"), static_cast<double>(EncodeDate(2025, 1, 15)));
            for (const std::string& coluna : colunas) EXPECT_NEAR(v[0].at(coluna), esperado[coluna], 1e-9) << coluna;
        }
    }
}

// The parameter's text becomes the end of the test's name, as in Engines/LivrosDosItens, so a new
// engine's name may hold only letters, digits and underscores. SetUp treats any value other than
// "embedded" as the server.
INSTANTIATE_TEST_SUITE_P(Engines, LivrosDosItens, ::testing::Values("embedded", "server"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
