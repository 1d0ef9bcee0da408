// What the translator makes of Oracle text, against a real SQLite: the forms it chooses, names,
// types, hooks and refusals (the rows Oracle's statements answer are the corpus's, CorpusTest.cpp).

#include "SqlFixture.h"
#include "platform/sql/Dialect.h"

namespace vs::sql::test {
namespace {

class Translate : public SqlFixture {};

// Conditions on binds alone are written into the statement the binds choose, so that the
// column's own condition can use its index (the rows they give are the corpus's).
TEST_F(Translate, ConditionsOnBindsAloneAreFoldedByTheBinds) {
    const char* filtro = "SELECT CODIGO_FORNECEDOR FROM KODRU_MAT.FORNECEDOR WHERE (UF = :uf OR :todos = 1)"
                         " AND CODIGO_FORNECEDOR = NVL(:c, CODIGO_FORNECEDOR) ORDER BY 1";
    const char* diferente = "SELECT CODIGO_FORNECEDOR FROM KODRU_MAT.FORNECEDOR WHERE (:s <> 'N' OR UF = 'RS') ORDER BY 1";
    const char* escolha = "SELECT CODIGO_FORNECEDOR FROM KODRU_MAT.FORNECEDOR WHERE (:tipo = 1 AND UF IS NULL OR"
                          " :tipo = 0 AND UF = :uf) AND (:c IS NULL OR CODIGO_FORNECEDOR = :c) ORDER BY 1";
    // five tests: three fold, two stay as written
    const char* situacoes = "SELECT CODIGO_FORNECEDOR FROM KODRU_MAT.FORNECEDOR WHERE (:a = 'S' AND UF = 'SP' OR"
                            " :b = 'S' AND UF = 'RS' OR :n = 'S' AND UF IS NULL) AND (CODIGO_FORNECEDOR = :k OR :todos = 1)"
                            " ORDER BY 1";
    // under NOT a null is not a false: nothing is folded there
    const char* negado = "SELECT CODIGO_FORNECEDOR FROM KODRU_MAT.FORNECEDOR WHERE NOT (UF = :uf OR :todos = 1) ORDER BY 1";

    TranslationPtr t = translator->Translate(filtro);
    ASSERT_EQ(t->bindTests.size(), 2u);
    ASSERT_TRUE(t->folded);
    ASSERT_EQ(t->folded->made.size(), 4u);
    const std::vector<Variant> um = Values(*t, {{"uf", "SP"}, {"todos", 0}, {"c", 2}});
    const Translation& escolhida = ForBinds(*t, um);
    EXPECT_EQ(escolhida.binds, t->binds);  // the binds keep their numbers
    EXPECT_EQ(escolhida.sql.find(" OR "), std::string::npos) << escolhida.sql;
    EXPECT_EQ(escolhida.sql.find("COALESCE"), std::string::npos) << escolhida.sql;
    EXPECT_EQ(translator->Translate(situacoes)->bindTests.size(), 3u);
    EXPECT_EQ(translator->Translate(diferente)->bindTests.size(), 1u);
    EXPECT_TRUE(translator->Translate(negado)->bindTests.empty());
    TranslationPtr e = translator->Translate(escolha);
    ASSERT_EQ(e->bindTests.size(), 3u);
    const Translation& so = ForBinds(*e, Values(*e, {{"tipo", 0}, {"uf", "SP"}, {"c", 1}}));
    EXPECT_EQ(so.sql.find(" OR "), std::string::npos) << so.sql;
    EXPECT_EQ(so.sql.find("IS NULL"), std::string::npos) << so.sql;
    // a text where the literal is a number: only the statement as written can tell
    EXPECT_EQ(&ForBinds(*t, Values(*t, {{"uf", "SP"}, {"todos", "1"}, {"c", 2}})), t.get());
    // the same conditions twice (a count in two parts): each test is one outcome, folded in both
    const std::string condicoes = "(UF = :uf OR :todos = 1) AND (:a = 'S' AND UF = 'SP' OR :b = 'S' AND UF = 'RS')";
    TranslationPtr partes = translator->Translate("SELECT (SELECT COUNT(*) FROM KODRU_MAT.FORNECEDOR WHERE " + condicoes +
                                                  ") - (SELECT COUNT(*) FROM KODRU_MAT.FORNECEDOR WHERE " + condicoes +
                                                  " AND CODIGO_FORNECEDOR > 10) FROM DUAL");
    ASSERT_EQ(partes->bindTests.size(), 3u);
    const Translation& contagem = ForBinds(*partes, Values(*partes, {{"uf", "SP"}, {"todos", 0}, {"a", "S"}, {"b", "N"}}));
    EXPECT_EQ(contagem.sql.find(" OR "), std::string::npos) << contagem.sql;
    // A folded form first asked for after the cache was emptied (the translation held by its
    // statement alone) is the one a new translation of the text folds to for the same binds.
    TranslationPtr guardado = translator->Translate(escolha);
    translator->SchemaChanged();
    const Binds casos[] = {{{"tipo", 1}, {"uf", "SP"}, {"c", Variant::Null()}}, {{"tipo", 0}, {"uf", "RS"}, {"c", 3}}};
    for (const Binds& b : casos) {
        const std::string depois = ForBinds(*guardado, Values(*guardado, b)).sql;
        translator->SchemaChanged();
        TranslationPtr novo = translator->Translate(escolha);
        EXPECT_EQ(depois, ForBinds(*novo, Values(*novo, b)).sql);
        EXPECT_NE(depois, guardado->sql);
    }
}

// A quote inside a text or a quoted name is doubled where the text is written, whatever its place.
TEST_F(Translate, QuotesInsideTextsAndNamesAreDoubled) {
    struct Caso {
        const char* oracle;
        const char* linhas;
        const char* escrito;  // as the translation must write it
    };
    const Caso casos[] = {
        {"SELECT 'O''Brien' FROM DUAL", "O'Brien", "'O''Brien'"},
        {"SELECT '''' FROM DUAL", "'", "''''"},
        {"SELECT 'a''b''''c''' FROM DUAL", "a'b''c'", "'a''b''''c'''"},
        {"SELECT q'[it's]' FROM DUAL", "it's", "'it''s'"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(Run(c.oracle), c.linhas) << c.oracle;
        const std::string escrito = translator->Translate(c.oracle)->sql;
        EXPECT_NE(escrito.find(c.escrito), std::string::npos) << c.oracle << " -> " << escrito;
    }
    EXPECT_EQ(QuoteName("A\"B"), "\"A\"\"B\"");
    EXPECT_EQ(QuoteName("\""), "\"\"\"\"");
    EXPECT_EQ(QuoteName(""), "\"\"");
    EXPECT_EQ(QuoteName("KODRU_MAT__NOTA_ENTRADA"), "\"KODRU_MAT__NOTA_ENTRADA\"");
    EXPECT_EQ(QuoteText("'a'"), "'''a'''");
    EXPECT_EQ(QuoteText("a''"), "'a'''''");
    EXPECT_EQ(QuoteText(std::string("x\0y", 3)), std::string("'x\0y'", 5));
}

// Forms the translator writes so that SQLite can read by an index where Oracle would (the rows
// they give are the corpus's).
TEST_F(Translate, IndexedFormsAreReadByAnIndex) {
    Script(R"(
        CREATE TABLE KODRU.DOC (ID NUMBER(10) PRIMARY KEY, CHAVE VARCHAR2(44), EMISSAO DATE);
        CREATE INDEX KODRU.DOC_EMISSAO ON KODRU.DOC (EMISSAO);
        CREATE TABLE KODRU.EVENTO (ID NUMBER(10) PRIMARY KEY, CHAVE VARCHAR2(44), EVENTO VARCHAR2(2));
        CREATE INDEX KODRU.EVENTO_CHAVE ON KODRU.EVENTO (CHAVE);
    )");
    const char* dias = "SELECT ID FROM KODRU.DOC WHERE TRUNC(EMISSAO) BETWEEN :a AND :b ORDER BY 1";
    const char* ultimo = "SELECT DISTINCT D.CHAVE, UE.EVENTO FROM KODRU.DOC D LEFT JOIN (SELECT E.CHAVE, E.EVENTO"
                         " FROM KODRU.EVENTO E WHERE E.ID = (SELECT MAX(E2.ID) FROM KODRU.EVENTO E2 WHERE E2.CHAVE = E.CHAVE)) UE"
                         " ON UE.CHAVE = D.CHAVE ORDER BY D.CHAVE DESC";
    const char* antigo = "SELECT DISTINCT UE.EVENTO, D.CHAVE FROM KODRU.DOC D, (SELECT CHAVE, EVENTO FROM KODRU.EVENTO"
                         " WHERE EVENTO = '2') UE WHERE UE.CHAVE(+) = D.CHAVE ORDER BY 1, 2";

    auto plano = [&](const std::string& oracle, const Binds& binds) {
        TranslationPtr t = translator->Translate(oracle);
        const Translation& escolhida = ForBinds(*t, Values(*t, binds));
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + escolhida.sql).c_str(), -1, &st, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        std::string r;
        while (st && sqlite3_step(st) == SQLITE_ROW) r += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 3))) + ";";
        sqlite3_finalize(st);
        return r;
    };
    EXPECT_NE(plano(dias, {}).find("USING INDEX KODRU__DOC_EMISSAO (EMISSAO>? AND EMISSAO<?)"), std::string::npos)
        << plano(dias, {});
    // the latest event is looked up by key, not read whole for every run
    EXPECT_EQ(plano(ultimo, {}).find("MATERIALIZE"), std::string::npos) << plano(ultimo, {});
    EXPECT_EQ(plano(antigo, {}).find("MATERIALIZE"), std::string::npos) << plano(antigo, {});
}

TEST_F(Translate, SequencesAndPackageMembers) {
    // dates reach a stored function as dates
    session.calls.clear();
    Run("SELECT KODRU.SO_NUMERO(TRUNC(SYSDATE)) FROM DUAL");
    ASSERT_EQ(session.calls.size(), 1u);
    EXPECT_EQ(session.calls[0].rfind("KODRU.SO_NUMERO(Date:", 0), 0u) << session.calls[0];
}

TEST_F(Translate, ColumnNamesCommentsAndTypes) {
    EXPECT_EQ(Columns("select codigo_fornecedor, razao_social nome, uf \"Estado\", nvl(uf, 'x'), f.*, :p "
                      "from kodru_mat.fornecedor f"),
              (std::vector<std::string>{"CODIGO_FORNECEDOR", "NOME", "Estado", "NVL(UF,'X')", "CODIGO_FORNECEDOR",
                                        "RAZAO_SOCIAL", "UF", ":P"}));
    EXPECT_EQ(Run("SELECT * FROM ( SELECT codigo_fornecedor \"Código\", razao_social \"Razão\" FROM KODRU_MAT.FORNECEDOR ) X\n"
                  "/* Clausula WHERE */\nWHERE \"Código\" > 1\n/* Clausula ORDER BY */\nORDER BY \"Razão\""),
              "2|Couros do Sul;3|Sem UF");

    auto t = translator->Translate("SELECT /*PRG #1753*/ UTILIZA_NFE -- o emissor\nFROM KODRU.X WHERE 1=1 /*FILTRO*/");
    EXPECT_NE(t->sql.find("/*PRG #1753*/ \"UTILIZA_NFE\""), std::string::npos) << t->sql;
    EXPECT_NE(t->sql.find("/* o emissor*/"), std::string::npos) << t->sql;
    EXPECT_NE(t->sql.find("/*FILTRO*/"), std::string::npos) << t->sql;

    // the types a caller needs to read dates as dates
    t = translator->Translate("SELECT SYSDATE \"Data\", TRUNC(DATA_ENTRADA), DATA_ENTRADA + 1, TO_CHAR(SYSDATE), 1, "
                              "NVL(DATA_ENTRADA, SYSDATE) FROM KODRU_MAT.NOTA_ENTRADA");
    EXPECT_EQ(t->columnTypes, (std::vector<SqlType>{SqlType::Date, SqlType::Date, SqlType::Date, SqlType::Text,
                                                    SqlType::Number, SqlType::Date}));
    t = translator->Translate("SELECT * FROM (SELECT N.*, TO_DATE(:d) DT FROM KODRU_MAT.NOTA_ENTRADA N) X");
    ASSERT_EQ(t->columnTypes.size(), 9u);
    EXPECT_EQ(t->columnTypes[4], SqlType::Date);
    EXPECT_EQ(t->columnTypes[8], SqlType::Date);
    // past a * the catalog cannot expand nothing is known by position
    t = translator->Translate("SELECT SYSDATE, X.*, SYSDATE FROM KODRU.NADA X");
    EXPECT_EQ(t->columnTypes, (std::vector<SqlType>{SqlType::Date}));
    catalog->DeclareFunction("kodru_pdv.datavigencianotatecnica", SqlType::Date);
    t = translator->Translate("SELECT kodru_pdv.datavigencianotatecnica(:a, :b) AS DATA_VIGENCIA FROM DUAL");
    EXPECT_EQ(t->columnTypes, (std::vector<SqlType>{SqlType::Date}));
    EXPECT_EQ(Run("SELECT SYSDATE \"Data\" FROM DUAL"), "2024-03-15 14:30:05");
}

TEST_F(Translate, ForUpdateIsTheEnginesLock) {
    auto t = translator->Translate("select * from kodru_mat.fornecedor for update of uf nowait");
    EXPECT_TRUE(t->forUpdate);
    EXPECT_TRUE(t->nowait);
}

TEST_F(Translate, ViewsTemporaryTablesAndTableFunctionsAreTyped) {
    // views keep the types of their expressions
    Script("CREATE VIEW KODRU.V_DIAS AS SELECT TRUNC(DATA_ENTRADA) DIA, NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA");
    EXPECT_EQ(translator->Translate("SELECT DIA FROM KODRU.V_DIAS")->columnTypes, (std::vector<SqlType>{SqlType::Date}));

    // a temporary table created on another connection is typed from its DDL
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &other), SQLITE_OK);
    {
        SqliteCatalog cat(other);
        Translator tr(&cat);
        tr.Translate("CREATE GLOBAL TEMPORARY TABLE KODRU.TMP (D DATE, N NUMBER(5,1))");
        auto t = tr.Translate("INSERT INTO KODRU.TMP VALUES (:a, :b)");
        EXPECT_EQ(t->sql, "INSERT INTO \"KODRU__TMP\" (\"D\", \"N\") VALUES (vs_store_date(?1), vs_store_num(?2, 1, 5))");
    }
    sqlite3_close(other);

    // TABLE() of a pipelined function reads the engine's table-valued function
    auto t = translator->Translate("SELECT * FROM TABLE(KODRU_MAT.PKG_NOTA_ENTRADA.PPL_DIVERGENCIA_NOTA(:P_SEQ)) X");
    EXPECT_EQ(t->sql, "SELECT * FROM \"KODRU_MAT__PKG_NOTA_ENTRADA__PPL_DIVERGENCIA_NOTA\"(?1) AS \"X\"");
}

TEST_F(Translate, HooksAndDdl) {
    auto t = translator->Translate("lock table /*PRG #1753*/ kodru_mat.nota_saida, kodru_mat.nota_entrada in exclusive mode");
    EXPECT_EQ(t->kind, StatementKind::LockTable);
    EXPECT_EQ(t->lockTables, (std::vector<std::string>{"KODRU_MAT__NOTA_SAIDA", "KODRU_MAT__NOTA_ENTRADA"}));
    EXPECT_EQ(t->lockMode, "EXCLUSIVE");
    t = translator->Translate("SET ROLE KODRU_USER IDENTIFIED BY segredo");
    EXPECT_EQ(t->kind, StatementKind::SetRole);
    EXPECT_EQ(t->role, "KODRU_USER");
    EXPECT_EQ(t->rolePassword, "segredo");
    EXPECT_EQ(translator->Translate("COMMIT")->kind, StatementKind::Commit);
    EXPECT_EQ(translator->Translate("rollback work")->kind, StatementKind::Rollback);

    t = translator->Translate("CREATE GLOBAL TEMPORARY TABLE KODRU.TMP (A NUMBER) ON COMMIT DELETE ROWS");
    EXPECT_TRUE(t->temporary);
    EXPECT_TRUE(t->onCommitDelete);
    EXPECT_EQ(t->objectName, "KODRU.TMP");
    EXPECT_EQ(t->sqliteName, "KODRU__TMP");
    EXPECT_EQ(t->sql.rfind("CREATE TEMP TABLE \"KODRU__TMP\"", 0), 0u);
    EXPECT_FALSE(translator->Translate("CREATE GLOBAL TEMPORARY TABLE T2 (A NUMBER) ON COMMIT PRESERVE ROWS")->onCommitDelete);

    t = translator->Translate("CREATE SEQUENCE KODRU_MAT.SQ_TESTE START WITH 5 INCREMENT BY 2 NOCACHE NOCYCLE");
    EXPECT_EQ(t->kind, StatementKind::CreateSequence);
    EXPECT_EQ(t->objectName, "KODRU_MAT.SQ_TESTE");
    EXPECT_EQ(t->seqStart, 5);
    EXPECT_EQ(t->seqIncrement, 2);
    EXPECT_TRUE(t->sql.empty());
    EXPECT_EQ(translator->Translate("COMMENT ON TABLE KODRU.X IS 'tabela'")->kind, StatementKind::Comment);

    EXPECT_EQ(translator->Translate("DROP SEQUENCE KODRU_MAT.SQ_TESTE")->kind, StatementKind::DropSequence);
}

TEST_F(Translate, RefusedConstructsNameThemselves) {
    struct Refused {
        const char* sql;
        const char* message;
    };
    const Refused refused[] = {
        {"SELECT LEVEL FROM DUAL CONNECT BY LEVEL < 3", "ORA-00900: unsupported SQL construct: CONNECT BY"},
        {"MERGE INTO KODRU.X USING DUAL ON (1=1) WHEN MATCHED THEN UPDATE SET A = 1", "ORA-00900: unsupported SQL construct: MERGE"},
        {"DROP TABLE KODRU_VEN.ITEM_PEDIDO_LOTE@REMOTO", "ORA-02021: DDL operations are not allowed on a remote database"},
        {"SELECT REGEXP_SUBSTR(UF, '[A-Z]') FROM KODRU_MAT.FORNECEDOR", "ORA-00900: unsupported SQL construct: REGEXP_SUBSTR"},
        {"SELECT LISTAGG(UF, ',') WITHIN GROUP (ORDER BY UF) FROM KODRU_MAT.FORNECEDOR", "ORA-00900: unsupported SQL construct: LISTAGG"},
        {"SELECT DBMS_LOB.GETLENGTH(OBSERVACAO) FROM KODRU_MAT.NOTA_ENTRADA", "ORA-00900: unsupported SQL construct: DBMS_LOB.GETLENGTH"},
        {"INSERT ALL INTO KODRU.X VALUES (1) SELECT 1 FROM DUAL", "ORA-00900: unsupported SQL construct: INSERT ALL"},
        {"SELECT 1 FROM KODRU.A NATURAL JOIN KODRU.B", "ORA-00900: unsupported SQL construct: NATURAL JOIN"},
        {"SELECT UF FROM KODRU_MAT.FORNECEDOR WHERE ROWNUM > :n", "ORA-00900: unsupported SQL construct: ROWNUM in this condition"},
        {"SELECT UF FROM KODRU_MAT.FORNECEDOR ORDER BY ROWNUM", "ORA-00900: unsupported SQL construct: ROWNUM in this position"},
        {"SELECT 1 FROM KODRU_MAT.FORNECEDOR F, KODRU_MAT.NOTA_ENTRADA N WHERE F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR(+) OR N.SERIE(+) = '1'",
         "ORA-01719: outer join operator (+) not allowed in operand of OR or IN"},
        {"SELECT * FROM KODRU_MAT.FORNECEDOR PIVOT (COUNT(*) FOR UF IN ('SP'))", "ORA-00900: unsupported SQL construct: PIVOT"},
        {"CREATE OR REPLACE PACKAGE KODRU.PKG AS END;", "ORA-00900: unsupported SQL construct: CREATE PACKAGE"},
        {"SELECT UF FROM KODRU_MAT.FORNECEDOR OFFSET 1 ROWS", "ORA-00900: unsupported SQL construct: OFFSET/FETCH"},
        {"SELECT SYSTIMESTAMP - INTERVAL '1' DAY FROM DUAL", "ORA-00900: unsupported SQL construct: INTERVAL literal"},
        {"SELECT UF FROM KODRU_MAT.FORNECEDOR WHERE UF = ANY ('SP', 'RS')", "ORA-00900: unsupported SQL construct: ANY comparison"},
        {"BEGIN FOR R IN (SELECT 1 FROM DUAL) LOOP NULL; END LOOP; END;", "ORA-00900: unsupported SQL construct: PL/SQL FOR"},
        {"BEGIN EXECUTE IMMEDIATE 'DROP TABLE X'; END;", "ORA-00900: unsupported SQL construct: PL/SQL EXECUTE"},
        {"DECLARE CURSOR C IS SELECT 1 FROM DUAL; BEGIN NULL; END;", "ORA-00900: unsupported SQL construct: PL/SQL CURSOR declaration"},
        {"SELECT UF FROM KODRU_MAT.FORNECEDOR WHERE UF = 'SP' RETURNING UF INTO :X", "ORA-00933: SQL command not properly ended"},
        {"UPDATE KODRU_MAT.FORNECEDOR SET UF = 'X' RETURNING UF INTO :X", "ORA-00900: unsupported SQL construct: RETURNING"},
        {"CREATE TABLE KODRU.T (X XMLTYPE)", "ORA-00900: unsupported SQL construct: data type XMLTYPE"},
    };
    for (const auto& r : refused) {
        std::string got;
        try {
            translator->Translate(r.sql);
        } catch (const ESqlError& e) {
            got = e.what();
        }
        EXPECT_EQ(got, r.message) << r.sql;
    }
}

TEST_F(Translate, DefaultSchemaCacheNamesAndScripts) {
    EXPECT_EQ(MangleName("kodru_mat", "nota_entrada"), "KODRU_MAT__NOTA_ENTRADA");
    EXPECT_EQ(MangleQualified("KODRU_MAT.NOTA_ENTRADA"), "KODRU_MAT__NOTA_ENTRADA");
    EXPECT_EQ(MangleQualified("clausula_in"), "KODRU__CLAUSULA_IN");
    EXPECT_EQ(OracleName("kodru.pkg_kodru.get_empresa"), "KODRU.PKG_KODRU.GET_EMPRESA");
    EXPECT_EQ(OracleName("so_numero", "kodru_fin"), "KODRU_FIN.SO_NUMERO");

    // the session's current schema resolves unqualified names, tables and routines alike
    auto t = translator->Translate("SELECT RAZAO_SOCIAL FROM FORNECEDOR WHERE SO_NUMERO(UF) IS NULL", "KODRU_MAT");
    EXPECT_NE(t->sql.find("\"KODRU_MAT__FORNECEDOR\""), std::string::npos) << t->sql;
    EXPECT_NE(t->sql.find("vs_pkg('KODRU_MAT.SO_NUMERO'"), std::string::npos) << t->sql;
    t = translator->Translate("SELECT COLUMN_NAME FROM ALL_TAB_COLUMNS WHERE OWNER = 'KODRU_FIN'", "KODRU_MAT");
    EXPECT_NE(t->sql.find("FROM \"SYS__ALL_TAB_COLUMNS\""), std::string::npos) << t->sql;
    EXPECT_EQ(translator->Translate("SELECT 1 FROM DUAL"), translator->Translate("SELECT 1 FROM DUAL"));
    EXPECT_NE(translator->Translate("SELECT 1 FROM T"), translator->Translate("SELECT 1 FROM T", "KODRU_MAT"));
    translator->SchemaChanged();
    EXPECT_EQ(translator->CacheSize(), 0u);

    EXPECT_EQ(SplitScript("CREATE TABLE A (X NUMBER); -- fim; de linha\n"
                          "INSERT INTO A VALUES (';');\n"
                          "BEGIN\n  NULL;\n  COMMIT;\nEND;\n/\n"
                          "CREATE VIEW V AS SELECT 1 X FROM DUAL\n/\n"),
              (std::vector<std::string>{"CREATE TABLE A (X NUMBER)", "-- fim; de linha\nINSERT INTO A VALUES (';')",
                                        "BEGIN\n  NULL;\n  COMMIT;\nEND;", "CREATE VIEW V AS SELECT 1 X FROM DUAL"}));
}

TEST_F(Translate, NamesOverADatabaseLink) {
    // tables read from the attached database, sequences and routines keep the link for the engine
    auto t = translator->Translate(
        "SELECT L.PESO, KODRU_VEN.SQ_ITEM_PEDIDO_LOTE.NEXTVAL@MASTER, KODRU.SO_NUMERO@MASTER(L.NUMERO_CAIXA) "
        "FROM KODRU_VEN.ITEM_PEDIDO_LOTE@MASTER L, KODRU_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_ITEM_PEDIDO = L.SEQUENCIAL_ITEM_PEDIDO");
    EXPECT_NE(t->sql.find("\"vs_link_MASTER\".\"KODRU_VEN__ITEM_PEDIDO_LOTE\" AS \"L\""), std::string::npos) << t->sql;
    EXPECT_NE(t->sql.find("FROM \"vs_link_MASTER\".\"KODRU_VEN__ITEM_PEDIDO_LOTE\" AS \"L\", \"KODRU_VEN__ITEM_PEDIDO\" AS \"I\""),
              std::string::npos) << t->sql;
    EXPECT_NE(t->sql.find("'KODRU_VEN.SQ_ITEM_PEDIDO_LOTE@MASTER'"), std::string::npos) << t->sql;
    EXPECT_NE(t->sql.find("'KODRU.SO_NUMERO@MASTER'"), std::string::npos) << t->sql;
    EXPECT_EQ(t->links, std::vector<std::string>{"MASTER"});
    // with a default link (the SQL of a package called over it) every name goes over it
    auto d = translator->Translate("UPDATE KODRU_VEN.ITEM_PEDIDO SET EXPEDIDO = 1", "KODRU", "MASTER");
    EXPECT_EQ(d->sql.rfind("UPDATE \"vs_link_MASTER\".\"KODRU_VEN__ITEM_PEDIDO\"", 0), 0u) << d->sql;
    EXPECT_TRUE(translator->Translate("UPDATE KODRU_VEN.ITEM_PEDIDO SET EXPEDIDO = 1")->links.empty());
}

// The catalog hands out its own list of a table's columns: a list already handed out never
// changes under the statement reading it, and what DDL adds or the schema's change drops is seen
// by the next one.
TEST(SqliteCatalogColumns, ListsHandedOutStayAsTheyWereAndTheNextSeesTheChange) {
    sqlite3* mem = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &mem), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(mem, "CREATE TABLE \"KODRU__U\" (\"X\" NUMBER(10,2) NOT NULL)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    SqliteCatalog catalog(mem);
    auto names = [](const Catalog::ColumnList& l) {
        std::string r;
        for (const ColumnDef& c : *l) r += c.name + ";";
        return r;
    };

    catalog.Declare("KODRU__T", {{"A", SqlType::Number}}, false);
    Catalog::ColumnList declarada = catalog.SharedColumns("KODRU__T");
    ASSERT_TRUE(declarada);
    catalog.Declare("KODRU__T", {{"B", SqlType::Text}}, true);
    EXPECT_EQ(names(declarada), "A;");
    EXPECT_EQ(names(catalog.SharedColumns("KODRU__T")), "A;B;");

    Catalog::ColumnList lida = catalog.SharedColumns("KODRU__U");
    ASSERT_TRUE(lida);
    ASSERT_EQ(lida->size(), 1u);
    EXPECT_EQ((*lida)[0].type, SqlType::Number);
    EXPECT_EQ((*lida)[0].scale, 2);
    EXPECT_TRUE((*lida)[0].notNull);
    ASSERT_EQ(sqlite3_exec(mem, "ALTER TABLE \"KODRU__U\" ADD COLUMN \"Y\" VARCHAR2(5)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    catalog.Invalidate();
    EXPECT_EQ(names(lida), "X;");
    EXPECT_EQ(names(catalog.SharedColumns("KODRU__U")), "X;Y;");
    std::vector<ColumnDef> copia;
    EXPECT_TRUE(catalog.Columns("KODRU__U", copia));
    EXPECT_EQ(copia.size(), 2u);

    // an unknown table is not kept: made later, it is read then
    EXPECT_FALSE(catalog.SharedColumns("KODRU__V"));
    EXPECT_FALSE(catalog.Columns("KODRU__V", copia));
    EXPECT_TRUE(copia.empty());
    ASSERT_EQ(sqlite3_exec(mem, "CREATE TABLE \"KODRU__V\" (\"Z\" DATE)", nullptr, nullptr, nullptr), SQLITE_OK);
    Catalog::ColumnList nova = catalog.SharedColumns("KODRU__V");
    ASSERT_TRUE(nova);
    EXPECT_EQ(names(nova), "Z;");
    EXPECT_EQ((*nova)[0].type, SqlType::Date);
    sqlite3_close(mem);
}

// On the server a long run of LEFT JOINs to tables is one lateral subquery, so that the base
// table's columns cross one join instead of one per table; only where every name still means
// what it meant (the answers are the corpus's, LongRunsOfLookups).
TEST_F(Translate, TheServerReadsALongRunOfLookupsAsOneLateralSubquery) {
    auto lookups = [](int n, const char* extra = "") {
        std::string r = " FROM KODRU_MAT.NOTA_ENTRADA N";
        for (int i = 1; i <= n; ++i)
            r += " LEFT JOIN KODRU_MAT.FORNECEDOR F" + std::to_string(i) + " ON F" + std::to_string(i) +
                 ".CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR + " + std::to_string(i);
        return r + extra;
    };
    const std::string nine = lookups(9);
    const struct {
        std::string sql;
        bool lateral;
    } cases[] = {
        {"SELECT N.*, F1.RAZAO_SOCIAL, F9.UF" + nine, true},
        {"SELECT N.*, F1.RAZAO_SOCIAL" + nine + " WHERE N.SEQUENCIAL_NOTA_ENTRADA = :S ORDER BY N.DATA_ENTRADA", true},
        {"SELECT N.SEQUENCIAL_NOTA_ENTRADA, F1.UF" + lookups(9, " JOIN KODRU_MAT.FORNECEDOR X ON X.UF = F2.UF"), true},
        {"SELECT N.*, F1.RAZAO_SOCIAL" + lookups(7), false},                        // too short a run to pay
        {"SELECT N.*, F1.RAZAO_SOCIAL" + nine + " WHERE F2.UF = 'SP'", false},      // a lookup that filters
        {"SELECT N.*, F1.RAZAO_SOCIAL" + nine + " ORDER BY F3.UF", false},          // ... that sorts
        {"SELECT F1.UF, COUNT(*)" + nine + " GROUP BY F1.UF", false},               // ... that groups
        {"SELECT N.*, RAZAO_SOCIAL" + nine, false},                                 // a column without its table
        {"SELECT N.*, F4.*" + nine, false},                                         // a lookup's every column
        {"SELECT *" + nine, false},
        {"SELECT N.*, F1.RAZAO_SOCIAL" + nine + " FOR UPDATE", false},              // rows locked where they are
    };
    Translator server(catalog.get(), Dialect::PostgreSQL);
    for (const auto& c : cases) {
        const std::string pg = server.Translate(c.sql)->sql;
        EXPECT_EQ(pg.find("CROSS JOIN LATERAL") != std::string::npos, c.lateral) << c.sql << "\n" << pg;
        EXPECT_EQ(translator->Translate(c.sql)->sql.find("LATERAL"), std::string::npos) << c.sql;  // the file's engine
    }
}

// On the server a bind compared with a number is read by a call that also takes a text; the
// statement the binds choose when each holds a whole number compares it as it is, so that no call
// runs at every scan. Any other value (a text, a fraction, a null, a double of 16 digits) keeps the
// statement as written.
TEST_F(Translate, TheServerComparesWholeNumberBindsAsTheyAre) {
    Translator server(catalog.get(), Dialect::PostgreSQL);
    const char* chave = "SELECT RAZAO_SOCIAL FROM KODRU_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :c AND :m < CODIGO_FORNECEDOR + 1";
    TranslationPtr t = server.Translate(chave);
    ASSERT_TRUE(t->integerBinds) << t->sql;
    EXPECT_EQ(t->integerComparedBinds.size(), 2u);
    EXPECT_NE(t->sql.find("vs_num($1)"), std::string::npos) << t->sql;
    EXPECT_NE(t->sql.find("vs_num($2)"), std::string::npos) << t->sql;
    const std::string inteiros = t->integerBinds->sql;
    EXPECT_EQ(inteiros.find("vs_num("), std::string::npos) << inteiros;
    EXPECT_EQ(t->integerBinds->binds, t->binds);
    struct Caso {
        Variant c, m;
        bool inteiros;  // the statement without the calls
    };
    const Variant null = Variant::Null();
    const Caso casos[] = {
        {Variant(int64_t{7}), Variant(int64_t{3}), true},
        {Variant(int64_t{3000000000}), Variant(int64_t{-1}), true},
        {Variant(7.0), Variant(-2.0), true},  // a whole double reads back as it is
        {Variant(int64_t{7}), Variant(7.5), false},
        {Variant(1e15), Variant(int64_t{3}), false},  // ... below 16 digits
        {Variant("7"), Variant(int64_t{3}), false},
        {Variant(int64_t{7}), null, false},
    };
    for (const Caso& c : casos) {
        const Translation& escolhida = ForBinds(*t, Values(*t, {{"c", c.c}, {"m", c.m}}));
        EXPECT_EQ(&escolhida == t->integerBinds.get(), c.inteiros) << VarToStr(c.c) << " " << VarToStr(c.m);
    }
    // stored binds and the statements folded by the binds keep their own such statement
    TranslationPtr u = server.Translate("UPDATE KODRU_MAT.FORNECEDOR SET RAZAO_SOCIAL = :r WHERE CODIGO_FORNECEDOR = :c");
    ASSERT_TRUE(u->integerBinds);
    const Translation& gravada = ForBinds(*u, Values(*u, {{"r", Variant("Frigorífico")}, {"c", Variant(int64_t{4})}}));
    EXPECT_EQ(&gravada, u->integerBinds.get());
    EXPECT_TRUE(gravada.storedBinds);
    TranslationPtr f = server.Translate("SELECT RAZAO_SOCIAL FROM KODRU_MAT.FORNECEDOR WHERE (UF = :uf OR :todos = 1)"
                                        " AND CODIGO_FORNECEDOR = :c");
    const Translation& dobrada = ForBinds(*f, Values(*f, {{"uf", "SP"}, {"todos", int64_t{0}}, {"c", int64_t{2}}}));
    EXPECT_EQ(dobrada.sql.find("vs_num("), std::string::npos) << dobrada.sql;
    EXPECT_EQ(dobrada.sql.find(" OR "), std::string::npos) << dobrada.sql;
    // the file's engine writes what it wrote before, with no such statement
    EXPECT_FALSE(translator->Translate(chave)->integerBinds);
}

}  // namespace
}  // namespace vs::sql::test

