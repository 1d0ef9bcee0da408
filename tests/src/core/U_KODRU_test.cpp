// The global database helpers: the statements they send and their binds, the names they
// refuse to put into SQL text, the key lists, the audit rule, the optional SQL fragments and
// the text helpers.

#include "src/core/U_KODRU.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <unistd.h>

#include "tests/platform/data/FakeSession.h"
#include "tests/support/ErpDb.h"

using vs::data::DbType;
using vs::data::EOraError;
using vs::test::Col;
using vs::test::FakeSession;

namespace {

// Fixture for the tests that need no real database. The FakeSession records the statements sent
// through it and answers them from its results list. The helpers under test take no database
// argument, so the fixture sets up the database named Data_Base, the same name the tests give to
// the TQuery objects they build themselves. A test usually sets up answers, calls a helper, then
// checks the value returned, the statement recorded and how many calls were made.
class Kodru : public ::testing::Test {
protected:
    // Declared before db, so that it is destroyed after it: db still holds a pointer to this
    // session when its own destructor runs.
    FakeSession session;
    TDatabase db;

    void SetUp() override {
        db.SetDatabaseName("Data_Base");
        db.SetHandle(&session);
        // AuditoriaLiberada is a global, so a value left by an earlier test would carry over into
        // this one.
        AuditoriaLiberada = false;
    }

    void Answer(const std::string& key, std::vector<vs::data::ColumnInfo> cols, std::vector<std::vector<Variant>> rows) {
        // The key is a piece of the statement's text, and the new answer goes in front. When two
        // keys fit the same statement the latest one set up wins, which is how a test changes an
        // answer halfway.
        session.results.insert(session.results.begin(), {key, {std::move(cols), std::move(rows)}});
    }

    // At least one statement must have been recorded, as back() on an empty list is undefined. Use
    // the reference at once: another statement adds to the same list and may move its entries.
    const vs::test::FakeCall& Last() { return session.calls.back(); }
};

// Table, column, key and condition become part of the SQL text, since a bind can carry a value but
// not a name. The cases fix what is let through: schema-qualified names, a list of tables with
// aliases, a function such as nvl around a column, and a condition, which goes in parentheses
// after the key's comparison. The value being looked up is bound as :1.
TEST_F(Kodru, BuscaValorBuildsItsStatementFromCheckedNames) {
    struct Case {
        const char* tabela;
        const char* coluna;
        const char* chave;
        const char* condicao;
        const char* sql;  // nullptr: refused before reaching the database
    };
    // Quotes matter in the condition: 'a;b --c' passes because the semicolon and dashes lie inside
    // a literal, while the same marks bare are refused, and so is a literal left open. The
    // parentheses explain the DELETE case: put into AND (...), the text "1 = 1); DELETE ... WHERE
    // (1 = 1" would close them, start a second statement and still end balanced.
    const std::vector<Case> cases = {
        {"KODRU_MAT.FORNECEDOR", "RAZAO_SOCIAL", "CODIGO_FORNECEDOR", "",
         "SELECT RAZAO_SOCIAL FROM KODRU_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :1\r\n"},
        {"KODRU_FIS.PAIS pais, KODRU_FIS.EMPRESA empresa", "pais.codigo_pais", "empresa.codigo_empresa",
         "pais.id_pais = empresa.id_pais",
         "SELECT pais.codigo_pais FROM KODRU_FIS.PAIS pais, KODRU_FIS.EMPRESA empresa WHERE empresa.codigo_empresa = "
         ":1\r\nAND (pais.id_pais = empresa.id_pais)\r\n"},
        {"Kodru_Mat.Categoria_Nota_Entrada", "nvl(Devolucao,0)", "Sequencial_Categoria_Entrada", "",
         "SELECT nvl(Devolucao,0) FROM Kodru_Mat.Categoria_Nota_Entrada WHERE Sequencial_Categoria_Entrada = :1\r\n"},
        {"KODRU_MAT.ESTADO", "NOME", "UF", "UF <> 'EX'",
         "SELECT NOME FROM KODRU_MAT.ESTADO WHERE UF = :1\r\nAND (UF <> 'EX')\r\n"},
        {"KODRU_MAT.ESTADO", "NOME", "UF", "nome <> 'a;b --c'",
         "SELECT NOME FROM KODRU_MAT.ESTADO WHERE UF = :1\r\nAND (nome <> 'a;b --c')\r\n"},
        {"KODRU_MAT.ESTADO", "NOME FROM KODRU.USUARIO --", "UF", "", nullptr},
        {"KODRU_MAT.ESTADO", "(SELECT SENHA FROM KODRU.USUARIO)", "UF", "", nullptr},
        {"KODRU_MAT.ESTADO; DROP TABLE KODRU_MAT.ESTADO", "NOME", "UF", "", nullptr},
        {"KODRU_MAT.ESTADO UNION SELECT SENHA FROM KODRU.USUARIO", "NOME", "UF", "", nullptr},
        {"KODRU_MAT.ESTADO", "NOME", "1 = 1 OR UF", "", nullptr},
        {"KODRU_MAT.ESTADO", "NOME", "UF", "1 = 1); DELETE KODRU_MAT.ESTADO WHERE (1 = 1", nullptr},
        {"KODRU_MAT.ESTADO", "NOME", "UF", "ATIVO = 1 /*", nullptr},
        {"KODRU_MAT.ESTADO", "NOME", "UF", "NOME = 'aberto", nullptr},
        {"", "NOME", "UF", "", nullptr},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that the checks below on one call or no call speak of this
        // case alone.
        session.calls.clear();
        if (!c.sql) {
            EXPECT_THROW(BuscaValor(c.tabela, c.coluna, c.chave, c.condicao, 1), EDatabaseError) << c.tabela << c.coluna;
            // The refusal has to come before anything is sent, so the exception is not enough: the
            // session must have seen no statement.
            EXPECT_TRUE(session.calls.empty());
            continue;
        }
        // No answer has been set up yet, so no row is found and the result is Null rather than an
        // error.
        EXPECT_TRUE(BuscaValor(c.tabela, c.coluna, c.chave, c.condicao, 1).IsNull()) << c.sql;
        ASSERT_EQ(session.calls.size(), 1u);
        EXPECT_EQ(Last().sql, c.sql);
    }
    // The key travels as its text form; the first column of the first row comes back.
    Answer("KODRU_MAT.FORNECEDOR", {Col("RAZAO_SOCIAL", DbType::String)}, {{"Frigorífico"}, {"Outro"}});
    EXPECT_EQ(BuscaValor("KODRU_MAT.FORNECEDOR", "RAZAO_SOCIAL", "CODIGO_FORNECEDOR", "", 12.5).AsString(), "Frigorífico");
    // The number 12.5 is bound as the text "12,5", with a decimal comma. BuscaRegistro differs
    // here: it binds the key with the type it was given.
    EXPECT_EQ(Last().Bind("1").AsString(), "12,5");
    // In SQL a comparison with NULL is not true for any row, so a Null key finds nothing, not even
    // rows whose own key is null.
    BuscaValor("KODRU_MAT.FORNECEDOR", "RAZAO_SOCIAL", "CODIGO_FORNECEDOR", "", Variant::Null());
    EXPECT_EQ(Last().Bind("1").AsString(), "");  // an empty text, which the database reads as NULL
}

// Between creation and destruction of a TLeituraUnicaCatalogos, a catalogue value that was read
// once is given again from memory. The test follows this by counting statements from antes on: a
// repeated look-up must leave the count alone, and a new key, a table that is not kept or the end
// of the run must raise it by one per read.
TEST_F(Kodru, ARunReadsEachCatalogueValueOnceAndOtherTablesEveryTime) {
    Answer("Categoria_Nota_Entrada", {Col("DEVOLUCAO", DbType::Float)}, {{1}});
    Answer("FORNECEDOR", {Col("RAZAO_SOCIAL", DbType::String)}, {{"Frigorífico"}});
    Answer("CONFIG_KODRU", {Col("DATA_SISTEMA_CUSTO_NE", DbType::Float)}, {{7}});
    auto categoria = [&](double c) { return BuscaValor("Kodru_Mat.Categoria_Nota_Entrada", "nvl(Devolucao,0)", "Sequencial_Categoria_Entrada", "", c); };
    auto fornecedor = [&] { return BuscaValor("KODRU_MAT.FORNECEDOR", "RAZAO_SOCIAL", "CODIGO_FORNECEDOR", "", 12); };
    size_t antes = session.calls.size();
    {
        TLeituraUnicaCatalogos run;
        EXPECT_EQ(categoria(10).AsInteger(), 1);
        {
            TLeituraUnicaCatalogos dentro;  // an inner run keeps what the outer one read
            EXPECT_EQ(categoria(10).AsInteger(), 1);
        }
        EXPECT_EQ(categoria(10).AsInteger(), 1);
        // Three look-ups of category 10, one of them inside the inner run, cost a single
        // statement. The last one also shows that ending the inner run does not throw away what
        // the outer run holds.
        EXPECT_EQ(session.calls.size(), antes + 1);
        categoria(11);  // another key is another read
        EXPECT_EQ(Last().Bind("1").AsString(), "11");
        EXPECT_EQ(ValorConfiguracao("DATA_SISTEMA_CUSTO_NE").AsInteger(), 7);
        EXPECT_EQ(ValorConfiguracao("DATA_SISTEMA_CUSTO_NE").AsInteger(), 7);
        // The three statements so far are category 10, category 11 and the setting, whose second
        // read came from memory.
        EXPECT_EQ(session.calls.size(), antes + 3);
        fornecedor();  // suppliers are written by the runs: always read
        fornecedor();
        EXPECT_EQ(session.calls.size(), antes + 5);
    }
    categoria(10);  // after the run the database is asked again
    ValorConfiguracao("DATA_SISTEMA_CUSTO_NE");
    EXPECT_EQ(session.calls.size(), antes + 7);

    // A catalogue's first row, by its key: read once in a run.
    Answer("situacao_tributaria_ipi WHERE codigo_situacao_ipi = :cst", {Col("T", DbType::Float), Col("U", DbType::Float)}, {{1, 2}});
    auto ipi = [&](const std::string& cst) {
        // The statement's text is the same for every cst, so the value goes in twice: once as the
        // key that tells one kept row from another, and once in the callback that binds it. The
        // two must agree, or a row would be kept under the wrong key.
        return LinhaCatalogo("KODRU_FIS.SITUACAO_TRIBUTARIA_IPI",
                             "SELECT T, U FROM kodru_fis.situacao_tributaria_ipi WHERE codigo_situacao_ipi = :cst", cst,
                             [&](TQuery& q) { q.ParamByName("cst")->SetAsString(cst); });
    };
    {
        TLeituraUnicaCatalogos run;
        auto r = ipi("50");
        ASSERT_EQ(r.size(), 2u);
        EXPECT_EQ(r[1].AsInteger(), 2);
        EXPECT_EQ(Last().Bind("cst").AsString(), "50");
        EXPECT_EQ(ipi("50").size(), 2u);
        EXPECT_EQ(session.calls.size(), antes + 8);
        ipi("49");
        EXPECT_EQ(session.calls.size(), antes + 9);
    }
    // The run that read "50" has ended and its row went with it, so this is a fresh statement, the
    // tenth since antes.
    EXPECT_EQ(ipi("50").size(), 2u);
    EXPECT_EQ(session.calls.size(), antes + 10);
}

// In a run the settings' row and a category's row are read whole once and serve every column
// asked of them; a statement of the run that writes one of the catalogues has them read again,
// a write of any other table does not.
TEST_F(Kodru, ARunReadsACataloguesRowOnceUntilItWritesTheCatalogue) {
    // The answer holds more columns than the first look-up asks for, because inside a run the
    // statement is SELECT * and the values are then picked out of the row by column name.
    Answer("CONFIG_KODRU", {Col("GERAR_ITEM_ENTRADA", DbType::Float), Col("DATA_SISTEMA_CUSTO_NE", DbType::Float)}, {{1, 7}});
    Answer("CATEGORIA_NOTA_ENTRADA", {Col("SEQUENCIAL_CATEGORIA_ENTRADA", DbType::Float), Col("DEVOLUCAO", DbType::Float),
                                      Col("IMPORTACAO", DbType::Float)}, {{3, Variant::Null(), 1}});
    // Counts the reads alone. The statements run by ExecSQL further down are recorded in the same
    // list under another kind and would spoil the count.
    auto reads = [&] {
        size_t n = 0;
        for (const auto& c : session.calls) n += c.kind == "cursor";
        return n;
    };
    {
        TLeituraUnicaCatalogos run;
        EXPECT_EQ(ValorConfiguracao("GERAR_ITEM_ENTRADA").AsInteger(), 1);
        // Column names match whatever their case, so the lower-case name finds its value in the
        // row that the upper-case look-up brought in.
        EXPECT_EQ(ValorConfiguracao("data_sistema_custo_ne").AsInteger(), 7);
        EXPECT_EQ(reads(), 1u);
        EXPECT_EQ(Last().sql, "SELECT * FROM KODRU.CONFIG_KODRU");
        // The values come back in the order asked, not in the table's order: from the row {3,
        // Null, 1} the request IMPORTACAO, DEVOLUCAO gives {1, Null}.
        std::vector<Variant> c = CamposCatalogo("KODRU_MAT.CATEGORIA_NOTA_ENTRADA", "SEQUENCIAL_CATEGORIA_ENTRADA", 3, {"IMPORTACAO", "DEVOLUCAO"});
        ASSERT_EQ(c.size(), 2u);
        EXPECT_EQ(c[0].AsInteger(), 1);
        EXPECT_TRUE(c[1].IsNull());
        EXPECT_EQ(Last().Bind("1").AsInteger(), 3);
        EXPECT_EQ(CamposCatalogo("KODRU_MAT.CATEGORIA_NOTA_ENTRADA", "SEQUENCIAL_CATEGORIA_ENTRADA", 3, {"DEVOLUCAO"}).size(), 1u);
        // A look-up of one column of the row, bare or as NVL(column, 0), with or without a
        // column's text to match, is served by the row read.
        auto categoria = [](const char* coluna, const char* condicao) {
            // Table and key names are in lower case here and in upper case in the CamposCatalogo
            // call above, and the look-up goes through another helper. Both must still arrive at
            // the same kept row.
            return BuscaValor("kodru_mat.categoria_nota_entrada", coluna, "sequencial_categoria_entrada", condicao, 3);
        };
        // DEVOLUCAO is Null in the kept row, so NVL has to be worked out in memory and give 0,
        // while the bare column on the next line still gives Null. Blanks inside the parentheses
        // make no difference.
        EXPECT_EQ(categoria("NVL( devolucao ,0)", "").AsInteger(), 0);
        EXPECT_TRUE(categoria("DEVOLUCAO", "").IsNull());
        // The condition is checked against the kept row too. IMPORTACAO holds the number 1 and
        // matches the text '1'; with '2' the result is Null, just as when the database finds no
        // row.
        EXPECT_EQ(categoria("IMPORTACAO", "IMPORTACAO = '1'").AsInteger(), 1);
        EXPECT_TRUE(categoria("IMPORTACAO", "IMPORTACAO = '2'").IsNull());
        // Two reads in all: one for the settings' row and one for the row of category 3.
        EXPECT_EQ(reads(), 2u);

        struct Case {
            const char* sql;
            bool readAgain;
        };
        // A write is recognised from the statement's text: in either case, after a leading
        // comment, with quoted names, and inside a PL/SQL block. The table's whole name has to
        // match. SEQUENCIAL_CATEGORIA_ENTRADA and DEPARA_SITUACAO_TRIBUTARIA_IPI merely resemble a
        // catalogue's name and have nothing read again. LOCK TABLE does name a catalogue, but it
        // changes no rows.
        const Case cases[] = {
            {"UPDATE KODRU.CONFIG_KODRU SET GERAR_ITEM_ENTRADA = 0", true},
            {"/*PRG*/ update kodru_mat.categoria_nota_entrada set devolucao = 1 where sequencial_categoria_entrada = 3", true},
            {"DELETE FROM KODRU_FIS.SITUACAO_TRIBUTARIA_IPI WHERE CODIGO_SITUACAO_IPI = '99'", true},
            {"INSERT INTO \"KODRU\".\"CONFIG_KODRU\" (GERAR_ITEM_ENTRADA) VALUES (1)", true},
            {"BEGIN UPDATE KODRU_MAT.CATEGORIA_NOTA_ENTRADA SET ATIVA = 1; COMMIT; END;", true},
            {"BEGIN KODRU_MAT.PKG_X.GRAVA(:N); UPDATE kodru_fis.empresa SET UF = 'PR'; END;", true},
            {"UPDATE KODRU_MAT.NOTA_ENTRADA SET CODIGO_EMPRESA = 1, SEQUENCIAL_CATEGORIA_ENTRADA = 3", false},
            {"DELETE KODRU_MAT.DEPARA_SITUACAO_TRIBUTARIA_IPI WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 3", false},
            {"BEGIN UPDATE KODRU_MAT.NOTA_ENTRADA SET CODIGO_EMPRESA = 1; COMMIT; END;", false},
            {"LOCK TABLE KODRU.CONFIG_KODRU IN EXCLUSIVE MODE", false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.sql);
            TQuery q;
            q.DatabaseName = "Data_Base";
            q.SQL.SetText(c.sql);
            q.ExecSQL();
            // Taken after the statement and before the look-ups, so the difference counts what
            // this statement caused. The look-ups also fill the memory again, so that the next
            // case starts with both rows kept.
            const size_t before = reads();
            ValorConfiguracao("GERAR_ITEM_ENTRADA");
            CamposCatalogo("KODRU_MAT.CATEGORIA_NOTA_ENTRADA", "SEQUENCIAL_CATEGORIA_ENTRADA", 3, {"DEVOLUCAO"});
            // Two reads or none, never one: a write of one catalogue drops the rows of the others
            // as well. Deleting from SITUACAO_TRIBUTARIA_IPI, for instance, has both the settings
            // and the category read again.
            EXPECT_EQ(reads() - before, c.readAgain ? 2u : 0u);
        }
    }
    // Outside a run only the columns asked are read, every time.
    const size_t before = reads();
    // With no run there is no row to serve later look-ups, so the statement names the requested
    // columns in their order instead of using SELECT *.
    CamposCatalogo("KODRU_MAT.CATEGORIA_NOTA_ENTRADA", "SEQUENCIAL_CATEGORIA_ENTRADA", 3, {"DEVOLUCAO", "IMPORTACAO"});
    EXPECT_EQ(Last().sql, "SELECT DEVOLUCAO, IMPORTACAO FROM KODRU_MAT.CATEGORIA_NOTA_ENTRADA WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :1\r\n");
    ValorConfiguracao("GERAR_ITEM_ENTRADA");
    EXPECT_EQ(Last().sql, "SELECT GERAR_ITEM_ENTRADA FROM KODRU.CONFIG_KODRU\r\n");
    EXPECT_EQ(reads() - before, 2u);
}

// A supplier's row or its rural property, read by a statement of its own through LinhaCatalogo,
// is read once in a run until a statement of the run writes suppliers, rural properties or the
// e-document settings; a look-up of a supplier's column by BuscaValor is still read every time.
TEST_F(Kodru, ARunReadsASuppliersRowOnceUntilItWritesSuppliersOrProperties) {
    // An aggregate without GROUP BY returns one row even when nothing matches, so a supplier
    // without a rural property gives a row holding Null, not an empty result.
    const std::string rural = "SELECT MAX(P.ID_PROPRIEDADE_RURAL) FROM KODRU_MAT.FORNECEDOR F, KODRU_VEN.V_PROPRIEDADE_RURAL P "
                              "WHERE P.ID_ENTIDADE = F.ID_ENTIDADE AND F.CODIGO_FORNECEDOR = :F";
    Answer("MAX(P.ID_PROPRIEDADE_RURAL)", {Col("MAX", DbType::Float)}, {{41}});
    Answer("RAZAO_SOCIAL FROM KODRU_MAT.FORNECEDOR", {Col("RAZAO_SOCIAL", DbType::String)}, {{"Frigorífico"}});
    auto reads = [&] {
        // Counted by the statement's text and not by its kind, because the look-ups of
        // RAZAO_SOCIAL in this test are reads too and must not be included.
        return static_cast<size_t>(std::count_if(session.calls.begin(), session.calls.end(), [](const vs::test::FakeCall& c) {
            return c.sql.find("MAX(P.ID_PROPRIEDADE_RURAL)") != std::string::npos;
        }));
    };
    auto propriedade = [&](double fornecedor) {
        // The supplier's code serves as the key in its text form, while the callback binds the
        // value itself, as a number.
        return LinhaCatalogo("KODRU_VEN.PROPRIEDADE_RURAL", rural, VarToStr(Variant(fornecedor)),
                             [&](TQuery& q) { q.ParamByName("F")->SetValue(Variant(fornecedor)); });
    };
    {
        TLeituraUnicaCatalogos run;
        std::vector<Variant> r = propriedade(12);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].AsInteger(), 41);
        EXPECT_EQ(Last().Bind("F").AsInteger(), 12);
        propriedade(12);
        EXPECT_EQ(reads(), 1u);
        propriedade(13);  // another supplier is another read
        EXPECT_EQ(reads(), 2u);
        const size_t antes = session.calls.size();
        BuscaValor("KODRU_MAT.FORNECEDOR", "RAZAO_SOCIAL", "CODIGO_FORNECEDOR", "", 12);
        BuscaValor("KODRU_MAT.FORNECEDOR", "RAZAO_SOCIAL", "CODIGO_FORNECEDOR", "", 12);
        // Both look-ups reached the database. That a run keeps rows built from FORNECEDOR through
        // LinhaCatalogo does not make BuscaValor keep that table.
        EXPECT_EQ(session.calls.size(), antes + 2);

        struct Case {
            const char* sql;
            bool readAgain;
        };
        // Writes of either table behind the statement drop the row, and so does a write of
        // KODRU_NFE.PARAMETROS, which the statement does not mention. MATERIAL_FORNECEDOR and
        // PKG_ADIANTAMENTO_FORNECEDOR contain the name FORNECEDOR only as part of a longer one, so
        // the row stays kept.
        const Case cases[] = {
            {"UPDATE KODRU_MAT.FORNECEDOR SET ID_ENTIDADE = 7 WHERE CODIGO_FORNECEDOR = 12", true},
            {"INSERT INTO KODRU_VEN.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, ID_ENTIDADE) VALUES (42, 7)", true},
            {"DELETE FROM kodru_ven.propriedade_rural WHERE ID_PROPRIEDADE_RURAL = 41", true},
            {"BEGIN UPDATE KODRU_MAT.FORNECEDOR SET ID_ENTIDADE = 8; COMMIT; END;", true},
            {"UPDATE KODRU_NFE.PARAMETROS SET MENSAGEIRO = 'M' WHERE CODIGO_EMPRESA = 1", true},
            {"UPDATE KODRU_MAT.MATERIAL_FORNECEDOR SET CODIGO_FORNECEDOR = 12", false},
            {"BEGIN KODRU_FIN.PKG_ADIANTAMENTO_FORNECEDOR.GRAVA(:N); END;", false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.sql);
            TQuery q;
            q.DatabaseName = "Data_Base";
            q.SQL.SetText(c.sql);
            q.ExecSQL();
            const size_t before = reads();
            // Called twice on purpose: after a write the first call reads and the second is served
            // from memory, which makes one read and not two. Without a write neither call reads.
            propriedade(12);
            propriedade(12);
            EXPECT_EQ(reads() - before, c.readAgain ? 1u : 0u);
        }
    }
    // Outside a run, every time.
    const size_t before = reads();
    propriedade(12);
    propriedade(12);
    EXPECT_EQ(reads() - before, 2u);
}

// A mark taken in a run is the same later only while no statement was executed and no screen
// was shown in between; outside a run two marks always differ.
TEST_F(Kodru, TheMarkOfARunMovesWithEveryStatementExecutedAndEveryScreenShown) {
    Answer("CONFIG_KODRU", {Col("GERAR_ITEM_ENTRADA", DbType::Float)}, {{1}});
    auto executa = [](const char* sql) {
        TQuery q;
        q.DatabaseName = "Data_Base";
        q.SQL.SetText(sql);
        q.ExecSQL();
    };
    // A caller compares a kept mark with a new one to learn whether its results still hold.
    // Outside a run the answer must be no each time, so even two marks taken one after the other
    // differ.
    EXPECT_NE(MarcaComandos(), MarcaComandos());
    TLeituraUnicaCatalogos run;
    unsigned long long m = MarcaComandos();
    ValorConfiguracao("GERAR_ITEM_ENTRADA");  // reads do not move it
    {
        // A SELECT opened through a TQuery of the caller's own counts as a read too and leaves the
        // mark where it was.
        TQuery q;
        q.DatabaseName = "Data_Base";
        q.SQL.SetText("SELECT 1 FROM DUAL");
        q.Open();
    }
    EXPECT_EQ(MarcaComandos(), m);
    // The mark is stricter than the kept catalogue rows. It moves for a table that is no
    // catalogue, for a block that just calls a package and for LOCK TABLE, none of which would
    // have a catalogue read again.
    for (const char* sql : {"UPDATE KODRU_MAT.ITEM_COMPRA SET QUANTIDADE_RECEBIDA = 1", "BEGIN KODRU_MAT.PKG_X.GRAVA(:N); END;",
                            "LOCK TABLE KODRU_MAT.NOTA_ENTRADA IN EXCLUSIVE MODE"}) {
        SCOPED_TRACE(sql);
        executa(sql);
        EXPECT_NE(MarcaComandos(), m);
        // Taken anew, so that the next statement is measured on its own and not credited with this
        // one's change.
        m = MarcaComandos();
    }
    {
        TPausaLeituraUnica pausa;
        EXPECT_NE(MarcaComandos(), MarcaComandos());  // the screen's own time is outside the run
    }
    // The mark from before the pause no longer holds even though this run executed nothing
    // meanwhile, since the user may have changed data on the screen.
    EXPECT_NE(MarcaComandos(), m);
    {
        TLeituraUnicaCatalogos dentro;  // an inner run counts for the outer one
        // Taken inside the inner run and compared after its end, which shows that inner and outer
        // run share one mark: the DELETE done in the inner run is noticed by the outer one.
        m = MarcaComandos();
        executa("DELETE KODRU.CLAUSULA_IN WHERE CHAVE = 80");
    }
    EXPECT_NE(MarcaComandos(), m);
}

// What a run read is of its session: connected again (another session) it reads anew.
TEST_F(Kodru, ARunReadsAgainOnAnotherSession) {
    Answer("CONFIG_KODRU", {Col("GERAR_ITEM_ENTRADA", DbType::Float)}, {{1}});
    FakeSession outra;
    // The second session gives the same answers as the first, so values could not tell the two
    // apart; what counts is which session was asked, and how often.
    outra.results = session.results;
    auto reads = [](const FakeSession& s) {
        return std::count_if(s.calls.begin(), s.calls.end(), [](const vs::test::FakeCall& c) { return c.kind == "cursor"; });
    };
    TLeituraUnicaCatalogos run;
    ValorConfiguracao("GERAR_ITEM_ENTRADA");
    BuscaValor("KODRU_FIS.EMPRESA", "UF", "CODIGO_EMPRESA", "", 1);
    const auto antes = reads(session);
    db.SetHandle(&outra);
    ValorConfiguracao("GERAR_ITEM_ENTRADA");
    BuscaValor("KODRU_FIS.EMPRESA", "UF", "CODIGO_EMPRESA", "", 1);
    ValorConfiguracao("GERAR_ITEM_ENTRADA");
    // The setting and the company's UF are read once each on the new session. The second look-up
    // of the setting comes from memory, so keeping works there as before.
    EXPECT_EQ(reads(outra), 2);
    db.SetHandle(&session);
    ValorConfiguracao("GERAR_ITEM_ENTRADA");
    // Going back to the first session does not revive what was read on it earlier: the setting is
    // asked for once more.
    EXPECT_EQ(reads(session), antes + 1);
}

// A screen shown in the middle of a run reads the settings as outside one (its own runs afresh),
// and the run reads them again after it: the user may have changed them meanwhile.
TEST_F(Kodru, AScreenInTheMiddleOfARunReadsAfreshAndSoDoesTheRunAfterIt) {
    Answer("CONFIG_KODRU", {Col("GERAR_ITEM_ENTRADA", DbType::Float)}, {{1}});
    TLeituraUnicaCatalogos run;
    ValorConfiguracao("GERAR_ITEM_ENTRADA");
    const size_t before = session.calls.size();
    {
        // Stands for the time a screen is open. Until it is destroyed the outer run is suspended,
        // so look-ups behave as if there were no run, which the single-column statement below
        // shows.
        TPausaLeituraUnica screen;
        ValorConfiguracao("GERAR_ITEM_ENTRADA");
        EXPECT_EQ(Last().sql, "SELECT GERAR_ITEM_ENTRADA FROM KODRU.CONFIG_KODRU\r\n");
        {
            TLeituraUnicaCatalogos itsOwn;
            ValorConfiguracao("GERAR_ITEM_ENTRADA");
            ValorConfiguracao("GERAR_ITEM_ENTRADA");
        }
        // Two statements for three look-ups: one outside a run, then one for the screen's own run,
        // whose second look-up is served from memory.
        EXPECT_EQ(session.calls.size(), before + 2);
    }
    ValorConfiguracao("GERAR_ITEM_ENTRADA");
    ValorConfiguracao("GERAR_ITEM_ENTRADA");
    // The outer run goes on but has dropped its row, so the first look-up reads it whole again and
    // the second costs nothing: three statements since before.
    EXPECT_EQ(session.calls.size(), before + 3);
    EXPECT_EQ(Last().sql, "SELECT * FROM KODRU.CONFIG_KODRU");
}

// What a session cannot change (its user, a package's own answers) is read once per session,
// and anew on every other one: another login, or the same one connected again.
TEST_F(Kodru, ASessionsOwnValuesAreReadOncePerSession) {
    // Unlike the catalogue rows, the user needs no run to be kept: it stays as long as the session
    // does.
    Answer("select user", {Col("USER", DbType::String)}, {{"FISCAL"}});
    const size_t antes = session.calls.size();
    EXPECT_EQ(UsuarioAtual(), "FISCAL");
    EXPECT_EQ(UsuarioAtual(), "FISCAL");
    EXPECT_EQ(session.calls.size(), antes + 1);

    FakeSession outra;
    outra.results.insert(outra.results.begin(), {"select user", {{Col("USER", DbType::String)}, {{"COMPRAS"}}}});
    // Giving the database another session is what drops the kept user. Without that, the name
    // FISCAL would be returned for a login made as COMPRAS.
    db.SetHandle(&outra);
    EXPECT_EQ(UsuarioAtual(), "COMPRAS");
    EXPECT_EQ(UsuarioAtual(), "COMPRAS");
    EXPECT_EQ(outra.calls.size(), 1u);

    // Back on the first session object: a session given again is a new one, asked again.
    db.SetHandle(&session);
    // Goes in front of the FISCAL answer, so a name still kept from the first time on this session
    // object would show up as the wrong value.
    session.results.insert(session.results.begin(), {"select user", {{Col("USER", DbType::String)}, {{"FINANCEIRO"}}}});
    EXPECT_EQ(UsuarioAtual(), "FINANCEIRO");
    EXPECT_EQ(session.calls.size(), antes + 2);

    // By key: each key read once; a failed read keeps nothing.
    int lidas = 0;
    auto le = [&](const std::string& chave) {
        return LinhaDaSessao(chave, [&] {
            // Counted before the exception is thrown, so failed reads count as well. D takes 1 and
            // F takes 2, the second D comes from memory still holding 1, and the two failures
            // bring the count to 4.
            ++lidas;
            if (chave == "falha") throw EOraError::Make(3113, "end-of-file on communication channel");
            return std::vector<Variant>{Variant(chave), Variant(lidas)};
        });
    };
    EXPECT_EQ(le("D")[0].AsString(), "D");
    EXPECT_EQ(le("F")[1].AsInteger(), 2);
    EXPECT_EQ(le("D")[1].AsInteger(), 1);
    EXPECT_THROW(le("falha"), EOraError);
    EXPECT_THROW(le("falha"), EOraError);
    EXPECT_EQ(lidas, 4);
    // With no session there is nothing to tie a kept value to, so both calls run the reader and
    // the count goes from 4 to 6.
    db.SetHandle(nullptr);  // no session: nothing kept
    le("D");
    le("D");
    EXPECT_EQ(lidas, 6);
}

// A text found good for one place in the statement is not taken for another, and a refused
// one is refused every time.
TEST_F(Kodru, ANameGoodForOnePlaceIsCheckedAgainForAnother) {
    // Gets the column list accepted as the columns of a BuscaRegistro. The next look-up does the
    // same for a list of tables. The loop then offers these same texts as a single column or a
    // key, where a list is not allowed.
    EXPECT_EQ(BuscaRegistro("KODRU_MAT.MATERIAL", "CODIGO, NOME", "CODIGO", "", 8), nullptr);
    EXPECT_TRUE(BuscaValor("KODRU_FIS.PAIS pais, KODRU_FIS.EMPRESA empresa", "pais.codigo_pais", "empresa.codigo_empresa",
                           "", 1)
                    .IsNull());
    // Run twice because a refusal must not be remembered as a check already done: the second round
    // has to throw just like the first, again without sending anything.
    for (int vez = 0; vez < 2; ++vez) {
        session.calls.clear();
        EXPECT_THROW(BuscaValor("KODRU_MAT.MATERIAL", "CODIGO, NOME", "CODIGO", "", 8), EDatabaseError);
        EXPECT_THROW(BuscaValor("KODRU_MAT.MATERIAL", "NOME", "CODIGO, NOME", "", 8), EDatabaseError);
        EXPECT_THROW(BuscaValor("KODRU_MAT.MATERIAL", "NOME", "KODRU_FIS.PAIS pais, KODRU_FIS.EMPRESA empresa", "", 8),
                     EDatabaseError);
        EXPECT_THROW(BuscaValor("KODRU_MAT.ESTADO; DROP TABLE KODRU_MAT.ESTADO", "NOME", "UF", "", 1), EDatabaseError);
        EXPECT_TRUE(session.calls.empty());
    }
}

TEST_F(Kodru, BuscaRegistroGivesOneTextParameterPerColumn) {
    Answer("KODRU_MAT.MATERIAL", {Col("CODIGO", DbType::Float), Col("NOME", DbType::String), Col("PESO", DbType::Float)},
           {{7, "Sebo", Variant::Null()}});
    std::unique_ptr<TParams> r = BuscaRegistro("KODRU_MAT.MATERIAL", "CODIGO, NOME, PESO", "CODIGO", "", 7);
    // A null pointer is how BuscaRegistro says that no row was found, so callers have to test it
    // before use.
    ASSERT_TRUE(r);
    EXPECT_EQ(Last().Bind("1").Type(), varInt64);  // bound unconverted
    ASSERT_EQ(r->Count(), 3);
    EXPECT_EQ((*r)[1].Name, "NOME");
    // The parameter keeps the column's type although its value is text: CODIGO is ftFloat and
    // holds "7". Code that relies on DataType must not assume that the value has that type.
    EXPECT_EQ((*r)[0].DataType, ftFloat);
    EXPECT_EQ((*r)[0].ParamType, ptInputOutput);
    EXPECT_EQ((*r)[0].AsString(), "7");
    // A caller cannot tell a null column from an empty text here; testing IsNull on the parameter
    // does not help, as the value is a string.
    EXPECT_EQ((*r)[2].Value().Type(), varString);  // Null as an empty text
    EXPECT_EQ((*r)[2].AsString(), "");
    session.results.clear();
    EXPECT_EQ(BuscaRegistro("KODRU_MAT.MATERIAL", "CODIGO, NOME", "CODIGO", "", 8), nullptr);
    // The column list is checked even when no row would be found, so a malformed list gives an
    // exception and not the null pointer of a missing row.
    EXPECT_THROW(BuscaRegistro("KODRU_MAT.MATERIAL", "CODIGO, NOME; DELETE", "CODIGO", "", 8), EDatabaseError);
}

TEST_F(Kodru, SequencesSettingsClockAndSession) {
    Answer(".NEXTVAL", {Col("SEQUENCIAL", DbType::Float)}, {{1234}});
    // Blanks around the name are removed before it goes into the statement, which the exact text
    // expected below confirms.
    EXPECT_EQ(ProximaSequencia("  KODRU_MAT.SQ_NOTA_ENTRADA "), 1234);
    EXPECT_EQ(Last().sql, "SELECT KODRU_MAT.SQ_NOTA_ENTRADA.NEXTVAL SEQUENCIAL FROM DUAL\r\n");
    // A session whose reads all fail with the database's error 2289, to see what the helpers make
    // of a failure.
    struct Failing : FakeSession {
        std::unique_ptr<vs::data::ICursor> OpenCursor(const std::string&, const vs::data::Params&) override {
            throw EOraError::Make(2289, "sequence does not exist");
        }
    } failing;
    db.SetHandle(&failing);
    for (const char* nome : {"KODRU_MAT.SQ_NAO_EXISTE", "X.NEXTVAL FROM DUAL UNION SELECT 1"}) {
        try {
            ProximaSequencia(nome);
            // FAIL() leaves the test by returning, not by throwing, so the handler below cannot
            // mistake it for the expected exception. Both names end in the same message, which
            // repeats the name exactly as it was given.
            FAIL() << nome;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, "Sequence " + std::string(nome) + " não existe!");
        }
    }
    db.SetHandle(&session);

    Answer("CONFIG_KODRU", {Col("ATIVA_NOTA_ENTRADA_UNIFICADA", DbType::Float)}, {{1}});
    EXPECT_EQ(ValorConfiguracao("ATIVA_NOTA_ENTRADA_UNIFICADA").AsInteger(), 1);
    EXPECT_EQ(Last().sql, "SELECT ATIVA_NOTA_ENTRADA_UNIFICADA FROM KODRU.CONFIG_KODRU\r\n");
    EXPECT_THROW(ValorConfiguracao("X FROM KODRU.USUARIO"), EDatabaseError);

    Answer("SYSDATE", {Col("Data", DbType::DateTime)}, {{TDateTime(45000.5)}});
    // A TDateTime counts days, with the time of day as the fraction, so the half in 45000.5 is
    // noon and must survive the read.
    EXPECT_EQ(DataHoraServidor().Value, 45000.5);
    Answer("select user", {Col("USER", DbType::String)}, {{"FISCAL"}});
    EXPECT_EQ(UsuarioAtual(), "FISCAL");
    Answer("Get_Empresa", {Col("EMPRESA", DbType::Float)}, {{3.0}});
    // The database answers with the floating value 3.0, yet the company comes back as an integer
    // Variant.
    EXPECT_EQ(EmpresaAtual().Type(), varInt64);
    EXPECT_EQ(EmpresaAtual().AsInteger(), 3);
    // Zero and negative codes stand for all companies and give a fixed text in place of a
    // company's name.
    EXPECT_EQ(NomeEmpresa(0), "<Todas>");
    EXPECT_EQ(NomeEmpresa(-1), "<Todas>");
    Answer("RAZAO_SOCIAL NOME", {Col("NOME", DbType::String)}, {{"Frigorífico Sul"}});
    // The name is put in upper case, accented letters included: í becomes Í, which a conversion
    // limited to ASCII would leave as it is.
    EXPECT_EQ(NomeEmpresa(2), "FRIGORÍFICO SUL");
    EXPECT_EQ(Last().Bind("empresa").AsFloat(), 2);
    // No answer is set up for this statement, so the entity has no row and counts as inactive: 0,
    // not an error.
    EXPECT_EQ(EntidadeAtiva(5), 0);
    EXPECT_EQ(Last().sql, " select ativa \r\n   from kodru_ven.entidade \r\n  where id_entidade = :id_entidade \r\n");
    // A failing logo read answers nothing.
    db.SetHandle(&failing);
    EXPECT_TRUE(LogotipoEmpresa().empty());
    // The user FISCAL was read earlier in this test, but on the other session. On this one it has
    // to be asked for again, and unlike the logo's failure this one reaches the caller.
    EXPECT_THROW(UsuarioAtual(), EOraError);
}

TEST_F(Kodru, KeyLists) {
    struct Case {
        Variant valor;
        const char* coluna;  // nullptr: refused
        const char* dados;
    };
    // The type of the value decides which column of CLAUSULA_IN takes it: numbers go to NUMERO,
    // dates to DATA and texts to CARACTER. The value is bound as text in each case, 2.5 as "2,5"
    // and 1 March 2024 as "01/03/2024". A boolean, Null or unassigned value has no column and is
    // refused.
    const std::vector<Case> cases = {
        {42, "NUMERO ) ", "42"},
        {2.5, "NUMERO ) ", "2,5"},
        {TDateTime(EncodeDate(2024, 3, 1)), "DATA )", "01/03/2024"},
        {"AB", "CARACTER ) ", "AB"},
        {true, nullptr, nullptr},
        {Variant::Null(), nullptr, nullptr},
        {Variant::Unassigned(), nullptr, nullptr},
    };
    for (const Case& c : cases) {
        session.calls.clear();
        if (!c.coluna) {
            try {
                InsereClausulaIn(3, c.valor);
                FAIL() << c.valor.TypeName();
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message, "Tipo de dado inválido!");
            }
            // The type is settled before the statement is built, so a refused value leaves no
            // trace in the list.
            EXPECT_TRUE(session.calls.empty());
            continue;
        }
        InsereClausulaIn(3, c.valor);
        EXPECT_EQ(Last().sql, std::string("INSERT INTO KODRU.CLAUSULA_IN ( CHAVE , \r\n") + c.coluna +
                                  "\r\nVALUES ( :CHAVE , :DADOS )\r\n");
        EXPECT_EQ(Last().Bind("CHAVE").AsInteger(), 3);
        EXPECT_EQ(Last().Bind("DADOS").AsString(), c.dados);
    }
    LimpaClausulaIn(10);
    EXPECT_EQ(Last().sql, "DELETE KODRU.CLAUSULA_IN WHERE CHAVE = :Chave\r\n");
    EXPECT_EQ(Last().Bind("Chave").AsInteger(), 10);
}

// A log row needs three things at once: the setting ATIVA_LOG_AUDITORIA at 0, a user other than
// KODRU, and AuditoriaLiberada true. Mind the setting's sense: 1 switches the log off, and so does
// Null. Each case after the first spoils one condition and leaves the others in place.
TEST_F(Kodru, AuditLogOnlyWhenEverythingAllows) {
    struct Case {
        Variant setting;
        const char* user;
        bool liberada;
        bool written;
    };
    const std::vector<Case> cases = {
        {0, "FISCAL", true, true},
        {1, "FISCAL", true, false},
        {Variant::Null(), "FISCAL", true, false},
        {0, "KODRU", true, false},
        {0, "FISCAL", false, false},
    };
    for (const Case& c : cases) {
        session.results.clear();
        session.calls.clear();
        // The user is read once per session, so without a new handle the FISCAL of the first case
        // would also answer for the KODRU case and a row would be written there.
        db.SetHandle(nullptr);  // each case's user on a session of its own
        db.SetHandle(&session);
        Answer("CONFIG_KODRU", {Col("ATIVA_LOG_AUDITORIA", DbType::Float)}, {{c.setting}});
        Answer("select user", {Col("USER", DbType::String)}, {{c.user}});
        AuditoriaLiberada = c.liberada;
        RegistraLogAuditoria("nota 12 alterada", "ALTERAR", "F_Nota_Entrada_Novo");
        // Cases that write nothing may still have read the setting or the user, so an empty list
        // is not required; what tells is whether the last call was an executed statement. The
        // emptiness test comes first because back() needs an entry.
        bool written = !session.calls.empty() && session.calls.back().kind == "exec";
        EXPECT_EQ(written, c.written) << VarToStr(c.setting) << c.user << c.liberada;
        if (written) {
            EXPECT_NE(Last().sql.find("insert into KODRU.LOG_KODRU (USUARIO, DATA, FORM, ACTION, OBSERVACAO)"),
                      std::string::npos);
            EXPECT_NE(Last().sql.find(" EXCEPTION WHEN others THEN"), std::string::npos);
            EXPECT_EQ(Last().Bind("form").AsString(), "F_Nota_Entrada_Novo");
            EXPECT_EQ(Last().Bind("action").AsString(), "ALTERAR");
            EXPECT_EQ(Last().Bind("log").AsString(), "nota 12 alterada");
        }
    }
}

TEST_F(Kodru, ErrorTranslationAndSessionRows) {
    Answer("MENSAGEM_PKG", {Col("MENSAGEM", DbType::String)}, {{Variant::Null()}});
    // A Null translation means there is none, and the original message is returned so that the
    // user still sees something.
    EXPECT_EQ(TraduzMensagemErro("ORA-20001: x"), "ORA-20001: x");
    session.results.clear();
    Answer("MENSAGEM_PKG", {Col("MENSAGEM", DbType::String)}, {{"Nota já fechada"}});
    EXPECT_EQ(TraduzMensagemErro("ORA-20001: x"), "Nota já fechada");

    // A row becomes the line name=value, with the *BDE* prefix cut from the name: "*BDE*LANGUAGE"
    // with "2" gives "LANGUAGE=2". A Null value leaves the name with nothing after the sign, "X=".
    Answer("kodru.kodru_session", {Col("NAME", DbType::String), Col("C_VALUE", DbType::String), Col("N_VALUE", DbType::Float)},
           {{"*BDE*DEFAULT COMPANY", "3", 1}, {"*BDE*LANGUAGE", "2", 2}, {"*BDE*X", Variant::Null(), 3}});
    std::string texto;
    CarregaParametrosSessao(texto);
    EXPECT_EQ(texto, "DEFAULT COMPANY=3\r\nLANGUAGE=2\r\nX=\r\n");
    // Two statements are expected, in this order: the rows are read first and deleted afterwards.
    // The other way round there would be nothing left to read.
    EXPECT_EQ(session.calls[session.calls.size() - 2].sql,
              "select * from kodru.kodru_session where name like '*BDE*%' order by n_value\r\n");
    EXPECT_EQ(Last().sql, "delete kodru.kodru_session where name like '*BDE*%'\r\n");
}

TEST(KodruSql, AlternaTrechoSQL) {
    const std::string inactive =
        "SELECT * FROM KODRU_MAT.NOTA_ENTRADA WHERE 1 = 1\r\n"
        "/*EMPRESA(R) AND CODIGO_EMPRESA = ::EMPRESA EMPRESA(R)*/\r\n"
        "/*DATA(R) AND DATA_ENTRADA >= ::INICIO DATA(R)*/ /*EMPRESA(R) OR ::EMPRESA = 0 EMPRESA(R)*/\r\n";
    TQuery q;
    q.SQL.SetText(inactive);
    EXPECT_EQ(q.ParamCount(), 0);
    AlternaTrechoSQL(q, {"EMPRESA"}, true);
    EXPECT_EQ(q.SQL.Text(),
              "SELECT * FROM KODRU_MAT.NOTA_ENTRADA WHERE 1 = 1\r\n"
              "/*EMPRESA(I)*/ AND CODIGO_EMPRESA = :EMPRESA /*EMPRESA(F)*/\r\n"
              "/*DATA(R) AND DATA_ENTRADA >= ::INICIO DATA(R)*/ /*EMPRESA(I)*/ OR :EMPRESA = 0 /*EMPRESA(F)*/\r\n");
    // EMPRESA has two fragments and both were switched on, yet the repeated name gives one
    // parameter. The DATA fragment is still a comment, so its INICIO does not count.
    ASSERT_EQ(q.ParamCount(), 1);
    EXPECT_EQ(q.Params[0].Name, "EMPRESA");
    // A name with no fragment in the text is passed over. The comparison with the starting text
    // shows that switching on and off again restores it exactly.
    AlternaTrechoSQL(q, {"EMPRESA", "NAO_HA"}, false);
    EXPECT_EQ(q.SQL.Text(), inactive);
    AlternaTrechoSQL(q, {"DATA", "EMPRESA"}, true);
    // EMPRESA and, now that the DATA fragment is active, INICIO.
    EXPECT_EQ(q.ParamCount(), 2);
    // Activating twice changes nothing; an end marker ahead of its start marker is left alone.
    std::string active = q.SQL.Text();
    AlternaTrechoSQL(q, {"DATA"}, true);
    EXPECT_EQ(q.SQL.Text(), active);
    q.SQL.SetText("X(R)*/ a /*X(R) b");
    AlternaTrechoSQL(q, {"X"}, true);
    EXPECT_EQ(q.SQL.Text(), "X(R)*/ a /*X(R) b\r\n");

    q.SQL.SetText("select :a from t\r\nwhere t.a = t.aa");
    SubstituiTextoSQL(q, "a", "b");
    EXPECT_EQ(q.SQL.Text(), "select :b from t\r\nwhere t.b = t.bb\r\n");
    EXPECT_EQ(q.Params[0].Name, "b");

    // Line by line, whatever breaks the text had; a break in either text stays inside its line.
    const struct {
        std::string texto, antigo, novo, esperado;
    } casos[] = {{"select x\nfrom t\rwhere /*F*/\r\nand /*F*/", "/*F*/", "y = :y", "select x\r\nfrom t\r\nwhere y = :y\r\nand y = :y\r\n"},
                 {"a /*F*/\nb", "/*F*/", "c\nd", "a c\nd\r\nb\r\n"},
                 {"a\nb", "a\nb", "x", "a\r\nb\r\n"},
                 {"a\nb", "", "x", "a\r\nb\r\n"}};
    // In the third case the old text spans a line break, so no single line contains it and nothing
    // changes. In the last one the old text is empty, which also changes nothing.
    for (const auto& c : casos) {
        q.SQL.SetText(c.texto);
        SubstituiTextoSQL(q, c.antigo, c.novo);
        EXPECT_EQ(q.SQL.Text(), c.esperado) << c.texto;
    }
    EXPECT_EQ(q.SQL.Count(), 2);  // (the last case's lines)
    q.SQL.SetText("select :a from t where /*F*/");
    SubstituiTextoSQL(q, "/*F*/", "t.c = :c");
    // The inserted text brings a parameter of its own, so the list has to be rebuilt from the new
    // text: a first, then c.
    EXPECT_EQ(q.Params.Count(), 2);
    EXPECT_EQ(q.Params[1].Name, "c");
}

// A statement is there when its text holds anything but blanks: the lines and the break that
// joins them, as Trim would see the whole text.
TEST(KodruSql, TextoEmBrancoIsWhatTrimOfTheWholeTextWouldSay) {
    const struct {
        std::vector<std::string> linhas;
        std::string quebra;
        bool branco;
    } casos[] = {
        {{}, "\r\n", true},
        {{}, "|", true},  // no lines: no break either
        {{""}, "\r\n", true},
        {{" ", "\t", "  \t "}, "\r\n", true},
        {{"", ""}, "", true},
        {{"", "  SELECT 1 FROM DUAL"}, "\r\n", false},
        {{"X"}, "", false},
        {{"", " "}, "|", false},  // the break itself is text
        {{"\x01\x1f"}, "\n", true},  // control characters are blanks to Trim
        {{"Ação"}, "\n", false},
    };
    for (const auto& c : casos) {
        TStringList l;
        // The break belongs to the text being judged. With "|" the lines "" and " " read as "| |",
        // which is not blank, although both lines are.
        l.LineBreak = c.quebra;
        for (const std::string& s : c.linhas) l.Add(s);
        SCOPED_TRACE(::testing::PrintToString(c.linhas) + " / " + ::testing::PrintToString(c.quebra));
        EXPECT_EQ(TextoEmBranco(l), c.branco);
    }
    // A text set whole says the same, and is still kept whole after it was looked at.
    const struct {
        std::string texto;
        std::string quebra;
        bool branco;
    } inteiros[] = {
        {"  \r\n\t\n", "\r\n", true},
        {"\n", "|", false},  // one empty line, and the break that ends it
        {"\r\n\r\n \x01", "", true},
        {" x ", "\r\n", false},
        {"\r\nSELECT 1 FROM DUAL\r\n", "\r\n", false},
    };
    for (const auto& c : inteiros) {
        TStringList l;
        l.LineBreak = c.quebra;
        l.SetText(c.texto);
        SCOPED_TRACE(::testing::PrintToString(c.texto) + " / " + ::testing::PrintToString(c.quebra));
        EXPECT_EQ(TextoEmBranco(l), c.branco);
        // Looking at the text must not split it into lines: the list still has to hold it in one
        // piece afterwards.
        EXPECT_NE(l.KeptWhole(), nullptr);
    }
}

TEST(KodruText, Helpers) {
    struct Sub {
        const char* texto;
        const char* antigo;
        const char* novo;
        const char* esperado;
    };
    // The text is gone through once and what was put in is not searched again, so "aaa" with a
    // replaced by aa gives six letters and comes to an end. An empty old text changes nothing.
    for (const Sub& c : std::vector<Sub>{{"aaa", "a", "aa", "aaaaaa"},
                                         {"Nota; Nota", "Nota", "NF", "NF; NF"},
                                         {"abc", "", "x", "abc"},
                                         {"ação ação", "ção", "cao", "acao acao"},
                                         {"", "a", "b", ""}})
        EXPECT_EQ(SubstituiTexto(c.texto, c.antigo, c.novo), c.esperado) << c.texto;
    // Runs of blanks and line breaks shrink to one space and those at both ends go away. A quoted
    // text or a line comment is not part of the example.
    EXPECT_EQ(JuntaLinhas("  select *\r\n   from dual  \n where 1 = 1\r"), "select * from dual where 1 = 1");
    // Every character of the second argument is a separator. Line breaks are not: they are dropped
    // and their neighbours joined, so b and c on two lines become "bc".
    EXPECT_EQ(DivideTexto("a;b\r\nc,d\re\nf", ";,"), (std::vector<std::string>{"a", "bc", "def"}));
    // Two separators in a row give an empty piece, so the position of the later pieces is
    // preserved.
    EXPECT_EQ(DivideTexto("a;;b", ";"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(IIf(true, 1, 2).AsInteger(), 1);
    EXPECT_EQ(IIf(false, 1, 2).AsInteger(), 2);
    // A Null condition counts as false instead of raising an error.
    EXPECT_EQ(IIf(Variant::Null(), 1, 2).AsInteger(), 2);
    EXPECT_EQ(NomeMes(1), "Janeiro");
    EXPECT_EQ(NomeMes(3), "Março");
    EXPECT_EQ(NomeMes(12), "Dezembro");
    // Months run from 1 to 12; the values just outside both ends raise an exception.
    EXPECT_THROW(NomeMes(0), EArgumentException);
    EXPECT_THROW(NomeMes(13), EArgumentException);
}

TEST(KodruText, NomeMaquinaCliente) {
    char host[256] = {};
    // One byte less than the buffer is offered, and the buffer starts out zeroed, so the name
    // stays terminated even if it gets cut.
    gethostname(host, sizeof host - 1);
    // The fallback is this machine's own name, cut to 15 characters and in upper case. The cases
    // below give it whenever ClientName is unset, blank or one of the values not accepted as a
    // machine name.
    std::string local = AnsiUpperCase(Copy(host, 1, 15));
    struct Case {
        const char* clientName;  // nullptr: unset
        std::string esperado;
    };
    const std::vector<Case> cases = {
        {"estacao07", "ESTACAO07"}, {"PC1", local},     {"Console", local}, {"MS Sans Serif", local},
        {"  ", local},              {"PC??X", local},   {"PCÿ123", local},  {nullptr, local},
    };
    for (const Case& c : cases) {
        if (c.clientName)
            setenv("ClientName", c.clientName, 1);
        else
            unsetenv("ClientName");
        EXPECT_EQ(NomeMaquinaCliente(), c.esperado) << (c.clientName ? c.clientName : "(unset)");
    }
    // The environment belongs to the whole process, so the variable is removed again before other
    // tests run.
    unsetenv("ClientName");
}

TEST_F(Kodru, AtualizaMantendoPosicao) {
    Answer("KODRU_MAT.ITEM", {Col("ID", DbType::Float)}, {{1}, {2}, {3}});
    TQuery q;
    q.DatabaseName = "Data_Base";
    q.SQL.Add("SELECT ID FROM KODRU_MAT.ITEM");
    TQuery* aberta = nullptr;
    // AbreConsulta creates the query, stores it in the pointer passed by reference and returns the
    // same pointer. The caller owns it, hence the Free() further down.
    EXPECT_EQ(AbreConsulta(aberta, "SELECT ID FROM KODRU_MAT.ITEM"), aberta);
    ASSERT_TRUE(aberta && aberta->Active());
    EXPECT_EQ(aberta->RecordCount(), 3);
    aberta->SetRecNo(3);
    // The refresh finds its place by the value of ID, not by the row number, so the row with ID 3
    // is current again afterwards.
    AtualizaMantendoPosicao(*aberta, "ID");
    EXPECT_EQ(aberta->FieldByName("ID")->AsInteger(), 3);
    session.results.clear();
    Answer("KODRU_MAT.ITEM", {Col("ID", DbType::Float)}, {{1}, {2}});
    AtualizaMantendoPosicao(*aberta, "ID");  // the row is gone: the first stays current
    EXPECT_EQ(aberta->RecNo(), 1);
    aberta->Free();
    TQuery* falha = nullptr;
    EXPECT_THROW(AbreConsulta(falha, ""), EDatabaseError);
    // When opening fails the pointer stays null, so the caller has nothing to free.
    EXPECT_EQ(falha, nullptr);
}

// ---------------------------------------------------------------- on the embedded database

class KodruDb : public ::testing::Test {
protected:
    // These three are destroyed in reverse order: the TDatabase first, then the session it points
    // to, then the database that session is connected to. Changing the order of the declarations
    // would break that.
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;

    void SetUp() override {
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "Frigorífico Sul"},
                                         {"RAMO_ATIVIDADE", "FRIGORIFICO"}, {"LOGOTIPO", TBytes{0x89, 'P', 'N', 'G'}}});
        // Company 2 gets neither a line of business nor a logo; the tests use it to see how null
        // columns come back.
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 2}, {"RAZAO_SOCIAL", "Filial"}});
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        AuditoriaLiberada = false;
    }

    // Read on the library's own session (key lists and session rows are per session).
    Variant Here(const std::string& sql) {
        TQuery q;
        q.DatabaseName = "Data_Base";
        q.SQL.SetText(sql);
        q.Open();
        // No row and a null column both give Null here, so a test that must tell them apart should
        // count rows instead.
        return q.IsEmpty() ? Variant::Null() : q.Fields[0]->Value();
    }
};

TEST_F(KodruDb, LookUps) {
    EXPECT_EQ(BuscaValor("KODRU_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", 2).AsString(), "Filial");
    EXPECT_TRUE(BuscaValor("KODRU_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", 9).IsNull());
    // Company 2 exists, but its RAMO_ATIVIDADE is null and the extra condition rules it out. The
    // result is the same Null as for company 9, which does not exist.
    EXPECT_TRUE(BuscaValor("KODRU_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "RAMO_ATIVIDADE IS NOT NULL", 2).IsNull());
    EXPECT_EQ(BuscaValor("KODRU_FIS.EMPRESA e", "NVL(e.RAMO_ATIVIDADE, 'SEM')", "e.CODIGO_EMPRESA", "", 2).AsString(), "SEM");

    std::unique_ptr<TParams> r = BuscaRegistro("KODRU_FIS.EMPRESA", "CODIGO_EMPRESA, RAMO_ATIVIDADE", "CODIGO_EMPRESA", "", 2);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ParamByName("CODIGO_EMPRESA")->AsString(), "2");
    EXPECT_EQ(r->ParamByName("RAMO_ATIVIDADE")->AsString(), "");
    EXPECT_FALSE(r->ParamByName("RAMO_ATIVIDADE")->IsNull());
    EXPECT_EQ(BuscaRegistro("KODRU_FIS.EMPRESA", "CODIGO_EMPRESA", "CODIGO_EMPRESA", "", 9), nullptr);

    erp.SetConfig({{"ATIVA_NOTA_ENTRADA_UNIFICADA", 1}});
    EXPECT_EQ(ValorConfiguracao("ATIVA_NOTA_ENTRADA_UNIFICADA").AsInteger(), 1);
    // The name is well formed, so it passes the check on names and it is the database that rejects
    // it. That is why the exception is EOraError and not the EDatabaseError given for malformed
    // names.
    EXPECT_THROW(ValorConfiguracao("COLUNA_QUE_NAO_EXISTE"), vs::data::EOraError);

    EXPECT_EQ(NomeEmpresa(1), "FRIGORÍFICO SUL");
    EXPECT_EQ(NomeEmpresa(9), "");
    EXPECT_EQ(RamoAtividadeEmpresa(1), "FRIGORIFICO");
    EXPECT_EQ(RamoAtividadeEmpresa(9), "");
    EXPECT_EQ(LogotipoEmpresa(), (TBytes{0x89, 'P', 'N', 'G'}));
    EXPECT_EQ(EmpresaAtual().AsInteger(), 1);
    EXPECT_EQ(UsuarioAtual(), UpperCase(erp.User()));
    EXPECT_GT(CodigoUsuarioAtual(), 0);
    // A TDateTime is measured in days, so 1.0 / 24 allows the two clocks to differ by less than
    // one hour.
    EXPECT_LT(std::abs(DataHoraServidor().Value - Now().Value), 1.0 / 24);

    erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 5}, {"ATIVA", 1}});
    EXPECT_EQ(EntidadeAtiva(5), 1);
    EXPECT_EQ(EntidadeAtiva(6), 0);
    erp.Insert("KODRU_MAT.ESTADO", {{"UF", "RS"}, {"CODIGO_REGIAO_UF", "SUL"}});
    erp.Insert("KODRU_FIN.CLIENTE", {{"CODIGO_CLIENTE", 7}, {"UF", "RS"}});
    erp.Insert("KODRU_FIN.CLIENTE", {{"CODIGO_CLIENTE", 8}});
    EXPECT_EQ(RegiaoUFCliente(7), "SUL");
    // Client 8 has no state, so there is no region to find and the answer is an empty text.
    EXPECT_EQ(RegiaoUFCliente(8), "");
    // The prefix with the error number goes, and so does the second line that tells where in the
    // code the error arose: just the message itself is left.
    EXPECT_EQ(TraduzMensagemErro("ORA-20001: Nota já fechada\nORA-06512: at line 3"), "Nota já fechada");
    erp.Insert("KODRU.PARAMETERS", {{"NAME", "cliente7"}});
    EXPECT_EQ(CodigoClienteInstalacao(), "CLIENTE7");
}

// A run's settings row gives each setting as its own read would; the run's own write of the
// settings is seen by its next read, and a column the table lacks is still the database's error.
TEST_F(KodruDb, ARunSeesItsOwnWriteOfTheSettings) {
    erp.SetConfig({{"ATIVA_NOTA_ENTRADA_UNIFICADA", 1}, {"CODIGO_PAIS_EMPRESA", 1058}});
    TLeituraUnicaCatalogos run;
    EXPECT_EQ(ValorConfiguracao("ativa_nota_entrada_unificada").AsInteger(), 1);
    EXPECT_EQ(ValorConfiguracao("CODIGO_PAIS_EMPRESA").AsInteger(), 1058);
    // The column exists but was not filled in, which gives Null. The next line asks for a column
    // that does not exist, and that must remain an error even though the row is already in memory.
    EXPECT_TRUE(ValorConfiguracao("DATA_SISTEMA_CUSTO_NE").IsNull());
    EXPECT_THROW(ValorConfiguracao("COLUNA_QUE_NAO_EXISTE"), vs::data::EOraError);
    TQuery q;
    q.DatabaseName = "Data_Base";
    q.SQL.SetText("UPDATE KODRU.CONFIG_KODRU SET ATIVA_NOTA_ENTRADA_UNIFICADA = 0");
    q.ExecSQL();
    EXPECT_EQ(ValorConfiguracao("ATIVA_NOTA_ENTRADA_UNIFICADA").AsInteger(), 0);
}

TEST_F(KodruDb, SequencesAndKeyLists) {
    erp.Db().CreateSequence("KODRU_MAT.SQ_TESTE", {});
    EXPECT_EQ(ProximaSequencia("KODRU_MAT.SQ_TESTE"), 1);
    // The blank at the end is dropped, so this is the same sequence as before and it goes on to 2.
    EXPECT_EQ(ProximaSequencia("KODRU_MAT.SQ_TESTE "), 2);
    try {
        ProximaSequencia("KODRU_MAT.SQ_NAO_HA");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Sequence KODRU_MAT.SQ_NAO_HA não existe!");
    }

    LimpaClausulaIn(1);
    InsereClausulaIn(1, 1);
    InsereClausulaIn(1, 2.0);
    InsereClausulaIn(2, 2.5);
    InsereClausulaIn(3, TDateTime(EncodeDate(2024, 3, 1)));
    InsereClausulaIn(4, "AB");
    EXPECT_THROW(InsereClausulaIn(5, true), Exception);
    // This is what the key lists are for: the values stored under a key serve as the subquery of
    // an IN. The 2.0 must have arrived as a plain 2 to match the second company.
    EXPECT_EQ(Here("SELECT COUNT(*) FROM KODRU_FIS.EMPRESA WHERE CODIGO_EMPRESA IN "
                   "(SELECT NUMERO FROM KODRU.CLAUSULA_IN WHERE CHAVE = 1)").AsInteger(), 2);
    // The value travelled as the text "2,5", so the session has to read the comma as the decimal
    // mark for 2.5 to be stored. The date below likewise depends on day, month and year being read
    // in that order.
    EXPECT_DOUBLE_EQ(Here("SELECT NUMERO FROM KODRU.CLAUSULA_IN WHERE CHAVE = 2").AsFloat(), 2.5);
    EXPECT_EQ(Here("SELECT DATA FROM KODRU.CLAUSULA_IN WHERE CHAVE = 3").AsDateTime().Value, EncodeDate(2024, 3, 1).Value);
    EXPECT_EQ(Here("SELECT CARACTER FROM KODRU.CLAUSULA_IN WHERE CHAVE = 4").AsString(), "AB");
    // The refused boolean left nothing behind under its key.
    EXPECT_EQ(Here("SELECT COUNT(*) FROM KODRU.CLAUSULA_IN WHERE CHAVE = 5").AsInteger(), 0);
    LimpaClausulaIn(1);
    EXPECT_EQ(Here("SELECT COUNT(*) FROM KODRU.CLAUSULA_IN WHERE CHAVE = 1").AsInteger(), 0);
}

TEST_F(KodruDb, AuditLog) {
    // Counted through erp and not on the session under test, so a row has to be committed before
    // it is seen here.
    auto rows = [&] { return erp.Value("SELECT COUNT(*) FROM KODRU.LOG_KODRU").AsInteger(); };
    erp.SetConfig({{"ATIVA_LOG_AUDITORIA", 1}});
    AuditoriaLiberada = true;
    RegistraLogAuditoria("nota 5", "EXCLUIR", "F_Nota_Entrada_Novo");
    EXPECT_EQ(rows(), 0);
    erp.SetConfig({{"ATIVA_LOG_AUDITORIA", 0}});
    AuditoriaLiberada = false;
    // The setting now allows the log but the global flag does not, so there is still no row. The
    // setting is changed between calls and takes effect at once, as no run is keeping it.
    RegistraLogAuditoria("nota 5", "EXCLUIR", "F_Nota_Entrada_Novo");
    EXPECT_EQ(rows(), 0);
    AuditoriaLiberada = true;
    RegistraLogAuditoria("nota 5", "EXCLUIR", "F_Nota_Entrada_Novo");
    ASSERT_EQ(rows(), 1);  // committed by the block: another session sees it
    auto r = erp.Rows("SELECT USUARIO, FORM, ACTION, OBSERVACAO FROM KODRU.LOG_KODRU");
    EXPECT_EQ(r[0][0].AsString(), UpperCase(erp.User()));
    EXPECT_EQ(r[0][1].AsString(), "F_Nota_Entrada_Novo");
    EXPECT_EQ(r[0][2].AsString(), "EXCLUIR");
    EXPECT_EQ(r[0][3].AsString(), "nota 5");
}

TEST_F(KodruDb, SessionRowsAreReadInOrderAndDeleted) {
    erp.Insert(*session, "KODRU.KODRU_SESSION", {{"NAME", "*BDE*LANGUAGE"}, {"N_VALUE", 2}, {"C_VALUE", "2"}});
    erp.Insert(*session, "KODRU.KODRU_SESSION", {{"NAME", "*BDE*DEFAULT COMPANY"}, {"N_VALUE", 1}, {"C_VALUE", "3"}});
    // Has *BDE* in the middle of its name. The pattern '*BDE*%' asks for it at the start, so this
    // row must be neither read nor deleted.
    erp.Insert(*session, "KODRU.KODRU_SESSION", {{"NAME", "OUTRO*BDE*X"}, {"N_VALUE", 0}, {"C_VALUE", "fica"}});
    std::string texto;
    CarregaParametrosSessao(texto);
    // The rows were inserted with LANGUAGE first; the order here comes from N_VALUE.
    EXPECT_EQ(texto, "DEFAULT COMPANY=3\r\nLANGUAGE=2\r\n");
    EXPECT_EQ(Here("SELECT COUNT(*) FROM KODRU.KODRU_SESSION").AsInteger(), 1);
    EXPECT_EQ(Here("SELECT NAME FROM KODRU.KODRU_SESSION").AsString(), "OUTRO*BDE*X");
}

// The markers have to be ordinary comments to the database as well. Inactive, the fragment is
// ignored and both companies come back; active, it filters by its parameter, which exists only
// from then on and so is set after the switch and before Open.
TEST_F(KodruDb, OptionalFragmentsOnTheDatabase) {
    TQuery q;
    q.DatabaseName = "Data_Base";
    q.SQL.Add("SELECT CODIGO_EMPRESA FROM KODRU_FIS.EMPRESA WHERE 1 = 1");
    q.SQL.Add("/*EMP(R) AND CODIGO_EMPRESA = ::EMPRESA EMP(R)*/");
    q.SQL.Add("ORDER BY CODIGO_EMPRESA");
    q.Open();
    EXPECT_EQ(q.RecordCount(), 2);
    AlternaTrechoSQL(q, {"EMP"}, true);
    q.ParamByName("EMPRESA")->SetAsInteger(2);
    q.Open();
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("CODIGO_EMPRESA")->AsInteger(), 2);
    // The parameter goes away along with the fragment, so the query opens again with no value to
    // supply.
    AlternaTrechoSQL(q, {"EMP"}, false);
    q.Open();
    EXPECT_EQ(q.RecordCount(), 2);
}

}  // namespace
