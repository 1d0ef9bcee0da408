// Oracle text and binds in, rows out, against a real SQLite.

#include "SqlFixture.h"

namespace vs::sql::test {
namespace {

struct Case {
    const char* sql;
    Binds binds;
    const char* rows;
};

class Translate : public SqlFixture {};

void RunCases(SqlFixture& f, std::initializer_list<Case> cases, std::string (SqlFixture::*run)(const std::string&, const Binds&)) {
    for (const Case& c : cases) {
        std::string got;
        try {
            got = (f.*run)(c.sql, c.binds);
        } catch (const std::exception& e) {
            got = std::string("ERROR ") + e.what();
        }
        EXPECT_EQ(got, c.rows) << c.sql;
    }
}

TEST_F(Translate, NamesDualBindsAndNulls) {
    RunCases(*this,
             {
                 {"select 1 from dual", {}, "1"},
                 {"SELECT * FROM DUAL", {}, "X"},
                 {"select dummy, d.dummy from kodru.dual d", {}, "X|X"},
                 {"SELECT RAZAO_SOCIAL FROM KODRU_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :1", {{"1", "2"}}, "Couros do Sul"},
                 // a whole float compares with a text column as Oracle's number-to-text does
                 {"SELECT CODIGO_FORNECEDOR FROM KODRU_MAT.NOTA_ENTRADA WHERE NOTA_ENTRADA = :n", {{"n", 124.0}}, "1"},
                 {"select kodru_mat.fornecedor.uf from kodru_mat.fornecedor where codigo_fornecedor = 1", {}, "SP"},
                 {"SELECT fornecedor.uf FROM KODRU_MAT.FORNECEDOR WHERE codigo_fornecedor = 2", {}, "RS"},
                 // one value for a repeated name, whatever its case; "::" in a literal stays
                 {"SELECT :a || '::' || :A FROM DUAL", {{"a", "x"}}, "x::x"},
                 {"SELECT COUNT(*) FROM KODRU_MAT.FORNECEDOR WHERE UF = :uf OR :UF IS NULL", {{"UF", ""}}, "3"},
                 // '' is NULL, in literals and in binds
                 {"SELECT NVL('', 'vazio'), NVL2('', 1, 2), NVL2('a', 1, 2) FROM DUAL", {}, "vazio|2|1"},
                 {"SELECT COUNT(*) FROM KODRU_MAT.FORNECEDOR WHERE UF = ''", {}, "0"},
                 {"SELECT CASE WHEN '' IS NULL THEN 'nulo' ELSE 'texto' END FROM DUAL", {}, "nulo"},
                 {"SELECT DECODE(NULL, NULL, 'nulo', 'x'), DECODE(:v, 0, 'zero', 'outro'), DECODE(3, 1, 'um', 2, 'dois') "
                  "FROM DUAL",
                  {{"v", "0"}},
                  "nulo|zero|NULL"},
                 {"SELECT CASE 2 WHEN 1 THEN 'um' WHEN 2 THEN 'dois' END FROM DUAL", {}, "dois"},
                 // concatenation: NULLs vanish, numbers and dates as Oracle writes them
                 {"SELECT 'a' || NULL || 1.5 || 2 || 0.25, NULL || '' FROM DUAL", {}, "a1,52,25|NULL"},
                 {"SELECT TRUNC(SYSDATE) || ' - ' || DATA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 10",
                  {},
                  "15/03/2024 - 01/03/2024"},
                 // real division; integers stay exact
                 {"SELECT 7/2, 6/3, 10 * 3 FROM DUAL", {}, "3.5|2|30"},
                 {"SELECT 1/0 FROM DUAL", {}, "ERROR ORA-01476: divisor is equal to zero"},
                 // date arithmetic in days
                 {"SELECT DATA_ENTRADA + 1, TRUNC(SYSDATE) - DATA_ENTRADA, SYSDATE FROM KODRU_MAT.NOTA_ENTRADA "
                  "WHERE SEQUENCIAL_NOTA_ENTRADA = 10",
                  {},
                  "2024-03-02|14|2024-03-15 14:30:05"},
                 {"SELECT USER, UID FROM DUAL", {}, "JOAO|42"},
                 // LIKE is case-sensitive; UPPER knows accents
                 {"SELECT COUNT(*) FROM KODRU_MAT.FORNECEDOR WHERE RAZAO_SOCIAL LIKE 'couros%'", {}, "0"},
                 {"SELECT UPPER(RAZAO_SOCIAL) FROM KODRU_MAT.FORNECEDOR WHERE RAZAO_SOCIAL LIKE 'Frig%'", {}, "FRIGORÍFICO ÂNGELO"},
                 {"SELECT COUNT(*) FROM KODRU_MAT.FORNECEDOR WHERE UPPER(RAZAO_SOCIAL) LIKE :w", {{"w", "%ÂNGELO%"}}, "1"},
                 // a date column compared with text reads the text with the NLS date format
                 {"SELECT NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE DATA_ENTRADA = '10/03/2024'", {}, "124"},
             },
             &SqlFixture::Run);
}

// Conditions on binds alone are written into the statement the binds choose, so that the
// column's own condition can use its index: the rows stay Oracle's for every value.
TEST_F(Translate, ConditionsOnBindsAloneKeepOraclesRows) {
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
    RunCases(*this,
             {
                 {filtro, {{"uf", "SP"}, {"todos", 0}, {"c", Variant::Null()}}, "1"},
                 {filtro, {{"uf", "SP"}, {"todos", 1}, {"c", Variant::Null()}}, "1;2;3"},
                 {filtro, {{"uf", "SP"}, {"todos", Variant::Null()}, {"c", Variant::Null()}}, "1"},
                 {filtro, {{"uf", "RS"}, {"todos", 0.0}, {"c", 2}}, "2"},
                 {filtro, {{"uf", "RS"}, {"todos", 0}, {"c", 1}}, ""},
                 {filtro, {{"uf", Variant::Null()}, {"todos", 1.0}, {"c", 3}}, "3"},
                 {filtro, {{"uf", Variant::Null()}, {"todos", 0}, {"c", Variant::Null()}}, ""},
                 {filtro, {{"uf", ""}, {"todos", 1}, {"c", ""}}, "1;2;3"},
                 {diferente, {{"s", "S"}}, "1;2;3"},
                 {diferente, {{"s", "N"}}, "2"},
                 {diferente, {{"s", ""}}, "2"},
                 {escolha, {{"tipo", 1}, {"uf", "SP"}, {"c", Variant::Null()}}, "3"},
                 {escolha, {{"tipo", 0}, {"uf", "RS"}, {"c", Variant::Null()}}, "2"},
                 {escolha, {{"tipo", Variant::Null()}, {"uf", "RS"}, {"c", Variant::Null()}}, ""},
                 {escolha, {{"tipo", 0}, {"uf", "SP"}, {"c", 2}}, ""},
                 {escolha, {{"tipo", 0}, {"uf", "SP"}, {"c", 1}}, "1"},
                 {escolha, {{"tipo", 1}, {"uf", "SP"}, {"c", ""}}, "3"},
                 {situacoes, {{"a", "S"}, {"b", "N"}, {"n", "S"}, {"k", 0}, {"todos", 1}}, "1;3"},
                 {situacoes, {{"a", "N"}, {"b", "S"}, {"n", "N"}, {"k", 0}, {"todos", 1}}, "2"},
                 {situacoes, {{"a", "S"}, {"b", "S"}, {"n", "S"}, {"k", 3}, {"todos", 0}}, "3"},
                 {situacoes, {{"a", "S"}, {"b", "S"}, {"n", Variant::Null()}, {"k", 3}, {"todos", 0}}, ""},
                 {negado, {{"uf", "SP"}, {"todos", 0}}, "2"},
                 {negado, {{"uf", "SP"}, {"todos", Variant::Null()}}, ""},
             },
             &SqlFixture::Run);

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
    TranslationPtr e = translator->Translate(escolha);
    ASSERT_EQ(e->bindTests.size(), 3u);
    const Translation& so = ForBinds(*e, Values(*e, {{"tipo", 0}, {"uf", "SP"}, {"c", 1}}));
    EXPECT_EQ(so.sql.find(" OR "), std::string::npos) << so.sql;
    EXPECT_EQ(so.sql.find("IS NULL"), std::string::npos) << so.sql;
    // a text where the literal is a number: only the statement as written can tell
    EXPECT_EQ(&ForBinds(*t, Values(*t, {{"uf", "SP"}, {"todos", "1"}, {"c", 2}})), t.get());
}

// Forms the translator writes so that SQLite can read by an index where Oracle would: the rows
// are Oracle's, at the day's edges, with null bounds and under NOT.
TEST_F(Translate, IndexedFormsKeepOraclesRows) {
    Script(R"(
        CREATE TABLE KODRU.DOC (ID NUMBER(10) PRIMARY KEY, CHAVE VARCHAR2(44), EMISSAO DATE);
        CREATE INDEX KODRU.DOC_EMISSAO ON KODRU.DOC (EMISSAO);
        CREATE TABLE KODRU.EVENTO (ID NUMBER(10) PRIMARY KEY, CHAVE VARCHAR2(44), EVENTO VARCHAR2(2));
        CREATE INDEX KODRU.EVENTO_CHAVE ON KODRU.EVENTO (CHAVE);
    )");
    const char* insere = "INSERT INTO KODRU.DOC VALUES (:i, :c, TO_DATE(:e, 'YYYY-MM-DD HH24:MI:SS'))";
    Run(insere, {{"i", 1}, {"c", "A"}, {"e", "2024-03-01 00:00:00"}});
    Run(insere, {{"i", 2}, {"c", "B"}, {"e", "2024-02-29 23:59:59"}});
    Run(insere, {{"i", 3}, {"c", "A"}, {"e", "2024-03-10 23:59:59"}});
    Run(insere, {{"i", 4}, {"c", Variant::Null()}, {"e", "2024-03-11 00:00:00"}});
    Run(insere, {{"i", 5}, {"c", Variant::Null()}, {"e", Variant::Null()}});
    for (const char* e : {"1, 'A', '2'", "2, 'A', '1'", "3, 'B', '2'"}) Run(std::string("INSERT INTO KODRU.EVENTO VALUES (") + e + ")");

    const char* dias = "SELECT ID FROM KODRU.DOC WHERE TRUNC(EMISSAO) BETWEEN :a AND :b ORDER BY 1";
    const char* fora = "SELECT ID FROM KODRU.DOC WHERE NOT (TRUNC(EMISSAO) BETWEEN :a AND :b) ORDER BY 1";
    const char* ultimo = "SELECT DISTINCT D.CHAVE, UE.EVENTO FROM KODRU.DOC D LEFT JOIN (SELECT E.CHAVE, E.EVENTO"
                         " FROM KODRU.EVENTO E WHERE E.ID = (SELECT MAX(E2.ID) FROM KODRU.EVENTO E2 WHERE E2.CHAVE = E.CHAVE)) UE"
                         " ON UE.CHAVE = D.CHAVE ORDER BY D.CHAVE DESC";
    const char* antigo = "SELECT DISTINCT UE.EVENTO, D.CHAVE FROM KODRU.DOC D, (SELECT CHAVE, EVENTO FROM KODRU.EVENTO"
                         " WHERE EVENTO = '2') UE WHERE UE.CHAVE(+) = D.CHAVE ORDER BY 1, 2";
    const Variant primeiro(TDateTime(Day(2024, 3, 1))), decimo(TDateTime(Day(2024, 3, 10)));
    RunCases(*this,
             {
                 {dias, {{"a", primeiro}, {"b", decimo}}, "1;3"},
                 {dias, {{"a", "01/03/2024"}, {"b", "10/03/2024"}}, "1;3"},
                 // a bound with a time: the first of March's midnight lies before 10:00
                 {dias, {{"a", TDateTime(Day(2024, 3, 1, 10))}, {"b", TDateTime(Day(2024, 3, 10, 0, 0, 1))}}, "3"},
                 {dias, {{"a", TDateTime(Day(2024, 2, 29, 23, 59, 59))}, {"b", TDateTime(Day(2024, 3, 11))}}, "1;3;4"},
                 {dias, {{"a", primeiro}, {"b", Variant::Null()}}, ""},
                 {dias, {{"a", ""}, {"b", decimo}}, ""},
                 {fora, {{"a", primeiro}, {"b", decimo}}, "2;4"},
                 {fora, {{"a", primeiro}, {"b", Variant::Null()}}, "2"},
                 {fora, {{"a", Variant::Null()}, {"b", decimo}}, "4"},
                 // the same rows once, nulls alike, each key with its latest event
                 {ultimo, {}, "NULL|NULL;B|2;A|1"},
                 {antigo, {}, "2|A;2|B;NULL|NULL"},
             },
             &SqlFixture::Run);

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

TEST_F(Translate, JoinsRownumSetsAndOrdering) {
    Run("INSERT INTO KODRU.CLAUSULA_IN (CHAVE, CARACTER) VALUES (5, '7')");
    RunCases(*this,
             {
                 // a chain of optional tables, each joined after the ones it depends on
                 {"SELECT F.CODIGO_FORNECEDOR, N.NOTA_ENTRADA, C.CHAVE FROM KODRU.CLAUSULA_IN C, KODRU_MAT.NOTA_ENTRADA N, "
                  "KODRU_MAT.FORNECEDOR F WHERE F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR(+) AND N.NOTA_ENTRADA = "
                  "C.CARACTER(+) AND F.CODIGO_FORNECEDOR < 3 ORDER BY 1, 2",
                  {},
                  "1|123|NULL;1|124|NULL;2|7|5"},
                 // (+): the optional table's own conditions go into the join
                 {"SELECT F.RAZAO_SOCIAL, N.NOTA_ENTRADA FROM KODRU_MAT.FORNECEDOR F, KODRU_MAT.NOTA_ENTRADA N "
                  "WHERE F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR(+) AND N.SITUACAO(+) = 'F' ORDER BY F.CODIGO_FORNECEDOR",
                  {},
                  "Frigorífico Ângelo|124;Couros do Sul|NULL;Sem UF|NULL"},
                 {"SELECT F.CODIGO_FORNECEDOR, COUNT(N.NOTA_ENTRADA) FROM KODRU_MAT.NOTA_ENTRADA N, KODRU_MAT.FORNECEDOR F "
                  "WHERE N.CODIGO_FORNECEDOR(+) = F.CODIGO_FORNECEDOR GROUP BY F.CODIGO_FORNECEDOR ORDER BY 1",
                  {},
                  "1|2;2|1;3|0"},
                 {"SELECT f.uf, n.nota_entrada FROM kodru_mat.fornecedor f LEFT OUTER JOIN kodru_mat.nota_entrada n "
                  "ON n.codigo_fornecedor = f.codigo_fornecedor WHERE f.codigo_fornecedor = 3",
                  {},
                  "NULL|NULL"},
                 // ROWNUM limits before ORDER BY; the top-N idiom keeps the inner order
                 {"SELECT COUNT(*) FROM (SELECT NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE ROWNUM <= 2)", {}, "2"},
                 {"SELECT NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE CODIGO_FORNECEDOR = 1 AND ROWNUM = 1", {}, "123"},
                 {"SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA WHERE ROWNUM = 2", {}, "0"},
                 {"SELECT UF FROM KODRU_MAT.FORNECEDOR WHERE ROWNUM > 1", {}, ""},
                 {"SELECT * FROM (SELECT NOTA_ENTRADA, VALOR_TOTAL FROM KODRU_MAT.NOTA_ENTRADA ORDER BY VALOR_TOTAL DESC) "
                  "WHERE ROWNUM <= 1",
                  {},
                  "123|1500.5"},
                 {"SELECT * FROM (SELECT NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE VALOR_TOTAL > 0 ORDER BY VALOR_TOTAL) "
                  "WHERE rownum <= :n",
                  {{"n", 1}},
                  "124"},
                 {"SELECT MAX(R) FROM (SELECT ROWNUM R FROM KODRU_MAT.FORNECEDOR)", {}, "3"},
                 // analytics
                 {"SELECT count(1)over() qtde, NOTA_ENTRADA, SUM(VALOR_TOTAL) OVER () FROM KODRU_MAT.NOTA_ENTRADA "
                  "WHERE CODIGO_FORNECEDOR = 1 ORDER BY NOTA_ENTRADA",
                  {},
                  "2|123|1600.49;2|124|1600.49"},
                 // set operations
                 {"SELECT CODIGO_FORNECEDOR FROM KODRU_MAT.FORNECEDOR MINUS SELECT CODIGO_FORNECEDOR FROM KODRU_MAT.NOTA_ENTRADA",
                  {},
                  "3"},
                 {"(SELECT 1 X FROM DUAL) UNION (SELECT 2 FROM DUAL) UNION ALL SELECT 2 FROM DUAL ORDER BY 1 DESC", {}, "2;2;1"},
                 {"SELECT 1 FROM DUAL UNION SELECT * FROM (SELECT 5 FROM DUAL ORDER BY 1) ", {}, "1;5"},
                 // Oracle sorts NULLs last ascending, first descending
                 {"SELECT UF FROM KODRU_MAT.FORNECEDOR ORDER BY UF", {}, "RS;SP;NULL"},
                 {"SELECT UF FROM KODRU_MAT.FORNECEDOR ORDER BY UF DESC", {}, "NULL;SP;RS"},
                 {"SELECT UF FROM KODRU_MAT.FORNECEDOR ORDER BY UF NULLS FIRST", {}, "NULL;RS;SP"},
                 // sub-selects, IN, EXISTS, GROUP BY / HAVING
                 {"SELECT CODIGO_FORNECEDOR, COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA GROUP BY CODIGO_FORNECEDOR HAVING COUNT(*) > 1",
                  {},
                  "1|2"},
                 {"SELECT RAZAO_SOCIAL FROM KODRU_MAT.FORNECEDOR F WHERE EXISTS (SELECT 1 FROM KODRU_MAT.NOTA_ENTRADA N "
                  "WHERE N.CODIGO_FORNECEDOR = F.CODIGO_FORNECEDOR AND N.SITUACAO = 'F')",
                  {},
                  "Frigorífico Ângelo"},
                 {"SELECT F.UF, (SELECT MAX(N.VALOR_TOTAL) FROM KODRU_MAT.NOTA_ENTRADA N WHERE N.CODIGO_FORNECEDOR = "
                  "F.CODIGO_FORNECEDOR) M FROM KODRU_MAT.FORNECEDOR F WHERE F.CODIGO_FORNECEDOR IN (1, 2) ORDER BY 1 DESC",
                  {},
                  "SP|1500.5;RS|0"},
                 {"SELECT NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE CODIGO_FORNECEDOR NOT IN (SELECT CODIGO_FORNECEDOR "
                  "FROM KODRU_MAT.FORNECEDOR WHERE UF = 'SP')",
                  {},
                  "7"},
                 {"WITH T AS (SELECT CODIGO_FORNECEDOR C FROM KODRU_MAT.FORNECEDOR) SELECT COUNT(*) FROM T WHERE C > 1", {}, "2"},
                 {"SELECT NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE DATA_ENTRADA BETWEEN '01/03/2024' AND "
                  "TO_DATE('05/03/2024', 'DD/MM/YYYY')",
                  {},
                  "123"},
             },
             &SqlFixture::Run);
}

// Keys declared NOT NULL sort without SQLite's NULLS FIRST/LAST, except where an outer join
// gives them NULLs; the keys after them keep Oracle's NULL order.
TEST_F(Translate, NotNullKeysSortAsOracle) {
    Run("INSERT INTO KODRU.CLAUSULA_IN (CHAVE) VALUES (11)");
    Run("INSERT INTO KODRU_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, UF) VALUES (4, 'Sem UF', 'PR')");
    RunCases(*this,
             {
                 {"SELECT N.SEQUENCIAL_NOTA_ENTRADA, C.CHAVE FROM KODRU_MAT.NOTA_ENTRADA N, KODRU.CLAUSULA_IN C "
                  "WHERE C.CHAVE(+) = N.SEQUENCIAL_NOTA_ENTRADA ORDER BY C.CHAVE, N.SEQUENCIAL_NOTA_ENTRADA",
                  {},
                  "11|11;10|NULL;12|NULL"},
                 {"SELECT N.SEQUENCIAL_NOTA_ENTRADA, C.CHAVE FROM KODRU_MAT.NOTA_ENTRADA N LEFT JOIN KODRU.CLAUSULA_IN C "
                  "ON C.CHAVE = N.SEQUENCIAL_NOTA_ENTRADA ORDER BY C.CHAVE DESC, N.SEQUENCIAL_NOTA_ENTRADA DESC",
                  {},
                  "12|NULL;10|NULL;11|11"},
                 {"SELECT F.RAZAO_SOCIAL, F.UF FROM KODRU_MAT.FORNECEDOR F ORDER BY F.RAZAO_SOCIAL DESC, F.UF", {},
                  "Sem UF|PR;Sem UF|NULL;Frigorífico Ângelo|SP;Couros do Sul|RS"},
                 {"SELECT F.RAZAO_SOCIAL, F.UF FROM KODRU_MAT.FORNECEDOR F ORDER BY F.RAZAO_SOCIAL, F.UF DESC", {},
                  "Couros do Sul|RS;Frigorífico Ângelo|SP;Sem UF|NULL;Sem UF|PR"},
                 {"SELECT N.SEQUENCIAL_NOTA_ENTRADA, F.UF FROM KODRU_MAT.NOTA_ENTRADA N, KODRU_MAT.FORNECEDOR F "
                  "WHERE F.CODIGO_FORNECEDOR(+) = N.CODIGO_FORNECEDOR ORDER BY N.SEQUENCIAL_NOTA_ENTRADA DESC, F.UF",
                  {},
                  "12|RS;11|SP;10|SP"},
             },
             &SqlFixture::Run);
}

TEST_F(Translate, SequencesAndPackageMembers) {
    RunCases(*this,
             {
                 {"SELECT KODRU_MAT.SQ_NOTA_ENTRADA.NEXTVAL SEQUENCIAL FROM DUAL ", {}, "101"},
                 {"SELECT KODRU_MAT.SQ_NOTA_ENTRADA.CURRVAL FROM DUAL", {}, "101"},
                 {"select sq_x.nextval from dual", {}, "1"},
                 {"SELECT KODRU.SQ_NADA.NEXTVAL FROM DUAL", {}, "ERROR ORA-02289: sequence does not exist"},
                 {"SELECT NVL(kodru.pkg_kodru.get_NO_INSERT,0) NO_INSERT from DUAL", {}, "0"},
                 {"select KODRU.PKG_KODRU.Get_Empresa EMPRESA from dual", {}, "7"},
                 {"SELECT KODRU.SO_NUMERO('12.345-6'), so_numero(:x) FROM DUAL", {{"x", "a1b2"}}, "123456|12"},
                 {"SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA WHERE CODIGO_FORNECEDOR = KODRU.PKG_KODRU.GET_EMPRESA - 6", {}, "2"},
                 {"SELECT kodru.pkg_erro.falha FROM DUAL", {}, "ERROR ORA-20001: Falha do pacote"},
                 {"SELECT kodru.pkg_nada.fn(1) FROM DUAL", {}, "ERROR ORA-00904: \"KODRU.PKG_NADA.FN\": invalid identifier"},
             },
             &SqlFixture::Run);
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

TEST_F(Translate, DmlStoresAsOracleDoes) {
    RunCases(*this,
             {
                 {"INSERT INTO KODRU_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_FORNECEDOR, NOTA_ENTRADA, VALOR_TOTAL, "
                  "DATA_ENTRADA) VALUES (KODRU_MAT.SQ_NOTA_ENTRADA.NEXTVAL, :f, :n, :v, :d)",
                  {{"f", 2}, {"n", ""}, {"v", 10.0 / 3}, {"d", "20/03/2024"}},
                  "rows=1"},
                 {"SELECT NOTA_ENTRADA, VALOR_TOTAL, DATA_ENTRADA, SITUACAO FROM KODRU_MAT.NOTA_ENTRADA WHERE "
                  "SEQUENCIAL_NOTA_ENTRADA = 101",
                  {},
                  "NULL|3.33|2024-03-20|A"},
                 // text in the NLS number format goes into a NUMBER; too long a text is refused
                 {"UPDATE KODRU_MAT.NOTA_ENTRADA N SET N.VALOR_TOTAL = :v, SITUACAO = '' WHERE N.SEQUENCIAL_NOTA_ENTRADA = 101",
                  {{"v", "12,345"}},
                  "rows=1"},
                 {"SELECT VALOR_TOTAL, NVL(SITUACAO, '-') FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 101", {}, "12.35|-"},
                 {"UPDATE KODRU_MAT.NOTA_ENTRADA SET SERIE = 'ABCD' WHERE SEQUENCIAL_NOTA_ENTRADA = 101",
                  {},
                  "ERROR ORA-12899: value too large for column (actual: 4, maximum: 3)"},
                 {"UPDATE KODRU_MAT.NOTA_ENTRADA SET SERIE = 'ÂÉÍ' WHERE SEQUENCIAL_NOTA_ENTRADA = 101", {}, "rows=1"},
                 {"INSERT INTO KODRU_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, VALOR_TOTAL) SELECT "
                  "SEQUENCIAL_NOTA_ENTRADA + 100, CODIGO_FORNECEDOR || '/' || NOTA_ENTRADA, VALOR_TOTAL / 3 FROM "
                  "KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 10",
                  {},
                  "rows=1"},
                 {"SELECT NOTA_ENTRADA, VALOR_TOTAL FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 110", {}, "1/123|500.17"},
                 {"INSERT INTO KODRU_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, VALOR_TOTAL) VALUES (1, 1e13)",
                  {},
                  "ERROR ORA-01438: value larger than specified precision allowed for this column"},
                 {"INSERT INTO KODRU_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA) VALUES (10)",
                  {},
                  "ERROR ORA-00001: unique constraint (KODRU_MAT.NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) violated"},
                 {"INSERT INTO KODRU_MAT.FORNECEDOR (CODIGO_FORNECEDOR) VALUES (9)",
                  {},
                  "ERROR ORA-01400: cannot insert NULL into (\"KODRU_MAT\".\"FORNECEDOR\".\"RAZAO_SOCIAL\")"},
                 {"DELETE KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA > :k", {{"k", 100}}, "rows=2"},
                 {"delete from kodru_mat.nota_entrada n where n.sequencial_nota_entrada = 999", {}, "rows=0"},
                 {"UPDATE DUAL SET DUMMY = DUMMY", {}, "rows=1"},
                 {"SELECT NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 10 FOR UPDATE NOWAIT", {}, "123"},
                 {"SELECT * FROM KODRU_MAT.NADA", {}, "ERROR ORA-00942: table or view does not exist"},
                 {"SELECT NADA FROM KODRU_MAT.FORNECEDOR", {}, "ERROR ORA-00904: \"NADA\": invalid identifier"},
                 {"SELECT (1 FROM DUAL", {}, "ERROR ORA-00907: missing right parenthesis"},
                 {"SELECT 1 FROM DUAL WHERE", {}, "ERROR ORA-00936: missing expression"},
                 {"SELECT 'abc FROM DUAL", {}, "ERROR ORA-01756: quoted string not properly terminated"},
             },
             &SqlFixture::Run);
    auto t = translator->Translate("select * from kodru_mat.fornecedor for update of uf nowait");
    EXPECT_TRUE(t->forUpdate);
    EXPECT_TRUE(t->nowait);
}

TEST_F(Translate, KeyListsViewsAndTableFunctions) {
    // key lists are filled with the text form of each value; the column's type decides
    const std::string insert = "INSERT INTO KODRU.CLAUSULA_IN ( CHAVE , \nDATA )\nVALUES ( :CHAVE , :DADOS )";
    EXPECT_EQ(Run(insert, {{"CHAVE", 1}, {"DADOS", "10/03/2024"}}), "rows=1");
    EXPECT_EQ(Run("INSERT INTO KODRU.CLAUSULA_IN ( CHAVE , \nNUMERO ) \nVALUES ( :CHAVE , :DADOS )",
                  {{"CHAVE", 2}, {"DADOS", "12,5"}}),
              "rows=1");
    EXPECT_EQ(Run("SELECT NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE DATA_ENTRADA IN "
                  "(SELECT DATA FROM KODRU.CLAUSULA_IN WHERE CHAVE = 1)"),
              "124");
    EXPECT_EQ(Run("SELECT NUMERO * 2 FROM KODRU.CLAUSULA_IN WHERE CHAVE = 2"), "25.0");
    EXPECT_EQ(Run("SELECT NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE DATA_ENTRADA = :d", {{"d", "10/03/2024"}}), "124");
    EXPECT_EQ(Run("SELECT NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE DATA_ENTRADA = :d", {{"d", TDateTime(Day(2024, 3, 1))}}),
              "123");

    // views keep the types of their expressions
    Script("CREATE VIEW KODRU.V_DIAS AS SELECT TRUNC(DATA_ENTRADA) DIA, NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA");
    EXPECT_EQ(translator->Translate("SELECT DIA FROM KODRU.V_DIAS")->columnTypes, (std::vector<SqlType>{SqlType::Date}));
    EXPECT_EQ(Run("SELECT DIA || '' FROM KODRU.V_DIAS WHERE NOTA_ENTRADA = '123'"), "01/03/2024");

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

    Script(R"(
        CREATE TABLE KODRU_FIN.TITULO (ID NUMBER(10) CONSTRAINT PK_TITULO PRIMARY KEY, VALOR NUMBER(15,2) DEFAULT 0 NOT NULL,
          EMISSAO DATE DEFAULT SYSDATE, USUARIO VARCHAR2(30) DEFAULT USER, TIPO CHAR(1) DEFAULT 'M' CHECK (TIPO IN ('M','A')),
          ARQUIVO BLOB, CONSTRAINT UK_TITULO UNIQUE (ID, TIPO)) TABLESPACE DADOS;
        CREATE UNIQUE INDEX KODRU_FIN.IX_TITULO ON KODRU_FIN.TITULO (UPPER(USUARIO), EMISSAO DESC);
        CREATE OR REPLACE VIEW KODRU_FIN.V_TITULO AS SELECT ID, VALOR * 2 DOBRO, TRUNC(EMISSAO) DIA FROM KODRU_FIN.TITULO;
        CREATE OR REPLACE VIEW KODRU_FIN.V_TITULO AS SELECT ID, VALOR * 3 DOBRO, TRUNC(EMISSAO) DIA FROM KODRU_FIN.TITULO;
        ALTER TABLE KODRU_FIN.TITULO ADD (OBS VARCHAR2(10), PESO NUMBER);
        COMMENT ON COLUMN KODRU_FIN.TITULO.ID IS 'chave';
    )");
    EXPECT_EQ(Run("INSERT INTO KODRU_FIN.TITULO (ID, VALOR) VALUES (1, 2.5)"), "rows=1");
    EXPECT_EQ(Run("SELECT VALOR, EMISSAO, USUARIO, TIPO, OBS FROM KODRU_FIN.TITULO"), "2.5|2024-03-15 14:30:05|JOAO|M|NULL");
    EXPECT_EQ(Run("SELECT ID, DOBRO FROM KODRU_FIN.V_TITULO"), "1|7.5");
    EXPECT_NE(Error("INSERT INTO KODRU_FIN.TITULO (ID, TIPO) VALUES (2, 'X')").find("ORA-02290"), std::string::npos);
    EXPECT_EQ(Run("DROP VIEW KODRU_FIN.V_TITULO"), "rows=0");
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

}  // namespace
}  // namespace vs::sql::test

