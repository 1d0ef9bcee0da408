// The corpus's sections: the front end's names, binds, joins, ROWNUM, DML and DDL; the built-ins;
// where a database's own answer differs from Oracle's; what each engine once answered otherwise.
// Expected values are Oracle's.

#include "Corpus.h"


namespace vs::sql::corpus {

namespace {

const Variant kNull = Variant::Null();

// Two suppliers of invoices, one without a state; three invoices; a key list (a global temporary
// table), the audit log, and the moment the date cases read ("now" is the 15th of March 2024,
// 14:30:05, a Friday); two sequences.
const char* kBase = R"(
CREATE TABLE KODRU_MAT.NOTA_ENTRADA (
  SEQUENCIAL_NOTA_ENTRADA NUMBER(10) NOT NULL PRIMARY KEY,
  CODIGO_FORNECEDOR NUMBER(10),
  NOTA_ENTRADA VARCHAR2(10),
  SERIE VARCHAR2(3 CHAR),
  DATA_ENTRADA DATE,
  VALOR_TOTAL NUMBER(15,2) DEFAULT 0,
  SITUACAO CHAR(1) DEFAULT 'A',
  OBSERVACAO CLOB
);
CREATE TABLE KODRU_MAT.FORNECEDOR (
  CODIGO_FORNECEDOR NUMBER(10) PRIMARY KEY,
  RAZAO_SOCIAL VARCHAR2(60) NOT NULL,
  UF CHAR(2)
);
CREATE GLOBAL TEMPORARY TABLE KODRU.CLAUSULA_IN (
  CHAVE NUMBER(10) NOT NULL, NUMERO NUMBER, DATA DATE, CARACTER VARCHAR2(4000)
) ON COMMIT PRESERVE ROWS;
CREATE TABLE KODRU.LOG_KODRU (USUARIO VARCHAR2(30), DATA DATE, FORM VARCHAR2(100),
  ACTION VARCHAR2(100), OBSERVACAO VARCHAR2(4000));
CREATE TABLE KODRU.AGORA (AGORA DATE);
CREATE SEQUENCE KODRU_MAT.SQ_NOTA_ENTRADA START WITH 101;
CREATE SEQUENCE KODRU.SQ_X START WITH 1;
INSERT INTO KODRU.AGORA VALUES (TO_DATE('15/03/2024 14:30:05', 'DD/MM/YYYY HH24:MI:SS'));
INSERT INTO KODRU_MAT.FORNECEDOR VALUES (1, 'Frigorífico Ângelo', 'SP');
INSERT INTO KODRU_MAT.FORNECEDOR VALUES (2, 'Couros do Sul', 'RS');
INSERT INTO KODRU_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL) VALUES (3, 'Sem UF');
INSERT INTO KODRU_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_FORNECEDOR, NOTA_ENTRADA, SERIE, DATA_ENTRADA,
  VALOR_TOTAL) VALUES (10, 1, '123', '1', DATE '2024-03-01', 1500.5);
INSERT INTO KODRU_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_FORNECEDOR, NOTA_ENTRADA, SERIE, DATA_ENTRADA,
  VALOR_TOTAL, SITUACAO) VALUES (11, 1, '124', '1', DATE '2024-03-10', 99.99, 'F');
INSERT INTO KODRU_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_FORNECEDOR, NOTA_ENTRADA) VALUES (12, 2, '7');
)";

// Appends a section's own statements to the base script. They run after it, so they can use its
// tables and rows: NotNullKeysSortAsOracle adds a fourth supplier, again named 'Sem UF', so that
// two rows tie on the name and the second sort key decides. The base ends with a semicolon and a
// newline, so the added text starts a statement of its own. One side has to be a std::string,
// since two char pointers cannot be added.
std::string With(const char* more) { return std::string(kBase) + more; }

const char* kFiltro = "SELECT CODIGO_FORNECEDOR FROM KODRU_MAT.FORNECEDOR WHERE (UF = :uf OR :todos = 1)"
                      " AND CODIGO_FORNECEDOR = NVL(:c, CODIGO_FORNECEDOR) ORDER BY 1";
// NULL <> 'N' is unknown, not true. So 'S' lets all three suppliers through, while both 'N' and an
// empty :s leave only UF = 'RS', which is supplier 2. Taking the empty text for a value different
// from 'N' would wrongly give 1;2;3.
const char* kDiferente = "SELECT CODIGO_FORNECEDOR FROM KODRU_MAT.FORNECEDOR WHERE (:s <> 'N' OR UF = 'RS') ORDER BY 1";
// AND binds tighter than OR, so :tipo picks one of two arms: 1 asks for suppliers without a UF and
// ignores :uf, 0 asks for UF = :uf. A NULL :tipo satisfies neither arm and gives no rows. The last
// condition then narrows by key only if :c has a value: :tipo 0 with 'SP' finds supplier 1, which
// :c = 1 keeps and :c = 2 drops. Both :tipo and :c occur twice and take one value each.
const char* kEscolha = "SELECT CODIGO_FORNECEDOR FROM KODRU_MAT.FORNECEDOR WHERE (:tipo = 1 AND UF IS NULL OR"
                       " :tipo = 0 AND UF = :uf) AND (:c IS NULL OR CODIGO_FORNECEDOR = :c) ORDER BY 1";
const char* kSituacoes = "SELECT CODIGO_FORNECEDOR FROM KODRU_MAT.FORNECEDOR WHERE (:a = 'S' AND UF = 'SP' OR"
                         " :b = 'S' AND UF = 'RS' OR :n = 'S' AND UF IS NULL) AND (CODIGO_FORNECEDOR = :k OR :todos = 1)"
                         " ORDER BY 1";
const char* kNegado = "SELECT CODIGO_FORNECEDOR FROM KODRU_MAT.FORNECEDOR WHERE NOT (UF = :uf OR :todos = 1) ORDER BY 1";

// Both bounds are inclusive and are compared with the midnight of EMISSAO's day. From the 1st to
// the 10th of March, document 3 at 23:59:59 on the 10th is in and document 4 at midnight on the
// 11th is out. A lower bound of 29 February 23:59:59 still leaves out document 2, though it bears
// that very time, because its day starts earlier. A range on the bare column has to respect this
// when a bound carries a time. Document 5 has no date and never qualifies.
const char* kDias = "SELECT ID FROM KODRU.DOC WHERE TRUNC(EMISSAO) BETWEEN :a AND :b ORDER BY 1";
// One NULL bound does not settle the negated range: a row still qualifies when the other bound
// alone makes BETWEEN false. With :b NULL, document 2 lies before :a and is returned; with :a
// NULL, document 4 lies after :b and is returned. The remaining rows are unknown and stay out, as
// does document 5, whose date is NULL. Treating a range with a NULL bound as plainly false would
// return rows here that Oracle leaves out.
const char* kFora = "SELECT ID FROM KODRU.DOC WHERE NOT (TRUNC(EMISSAO) BETWEEN :a AND :b) ORDER BY 1";

// Each section has a name, a set-up script and its cases. The cases of a section run in order
// against one database, so an INSERT or UPDATE is seen by the cases after it, and moving or adding
// one can change later answers; nothing carries over to another section. The name becomes part of
// a GoogleTest test name, so it must be unique and hold only letters, digits and underscores.
std::vector<Section> Build() {
    // In the expected text, "|" separates columns and ";" separates rows, and an empty text means
    // that no row came back. Statements that return no rows answer "rows=" and a count, PL/SQL
    // blocks answer "ok" and their binds, and failures answer "ERROR " and the whole message. Rows
    // are compared in the order they are fetched.
    std::vector<Section> s;
    // Numbers inside text follow the session's decimal comma, and a fraction below one has no
    // leading zero: 'a' || NULL || 1.5 || 2 || 0.25 joins "a", nothing, "1,5", "2" and ",25" into
    // a1,52,25. A numeric result is written with a point instead, as in 3.5. The float 124.0 must
    // find the note '124', which a text form of "124.0" would miss. DECODE differs from "=" in
    // that NULL matches NULL, and without a default it yields NULL when nothing matches.
    s.push_back({"NamesDualBindsAndNulls", kBase, {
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
        {"SELECT DECODE(NULL, NULL, 'nulo', 'x'), DECODE(:v, 0, 'zero', 'outro'), DECODE(3, 1, 'um', 2, 'dois') FROM DUAL",
         {{"v", "0"}}, "nulo|zero|NULL"},
        {"SELECT CASE 2 WHEN 1 THEN 'um' WHEN 2 THEN 'dois' END FROM DUAL", {}, "dois"},
        // concatenation: NULLs vanish, numbers and dates as Oracle writes them
        {"SELECT 'a' || NULL || 1.5 || 2 || 0.25, NULL || '' FROM DUAL", {}, "a1,52,25|NULL"},
        {"SELECT TRUNC(A.AGORA) || ' - ' || N.DATA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA N, KODRU.AGORA A"
         " WHERE N.SEQUENCIAL_NOTA_ENTRADA = 10", {}, "15/03/2024 - 01/03/2024"},
        // real division; integers stay exact
        {"SELECT 7/2, 6/3, 10 * 3 FROM DUAL", {}, "3.5|2|30"},
        // a built-in's whole result is that integer, up to 15 digits
        {"SELECT TRUNC(12345678901234.5), ROUND(2.5), TRUNC(-7.9), ROUND(:v, 1) FROM DUAL", {{"v", 10.0 / 3}},
         "12345678901234|3|-7|3.3"},
        {"SELECT 1/0 FROM DUAL", {}, "ERROR ORA-01476: divisor is equal to zero"},
        // date arithmetic in days
        {"SELECT N.DATA_ENTRADA + 1, TRUNC(A.AGORA) - N.DATA_ENTRADA, A.AGORA FROM KODRU_MAT.NOTA_ENTRADA N, KODRU.AGORA A"
         " WHERE N.SEQUENCIAL_NOTA_ENTRADA = 10", {}, "2024-03-02|14|2024-03-15 14:30:05"},
        // the session's user; its number is the database's
        {"SELECT USER, SIGN(UID) FROM DUAL", {}, "JOAO|1"},
        // LIKE is case-sensitive and has no escape character unless one is given; UPPER knows accents
        {"SELECT COUNT(*) FROM KODRU_MAT.FORNECEDOR WHERE RAZAO_SOCIAL LIKE 'couros%'", {}, "0"},
        {"SELECT UPPER(RAZAO_SOCIAL) FROM KODRU_MAT.FORNECEDOR WHERE RAZAO_SOCIAL LIKE 'Frig%'", {}, "FRIGORÍFICO ÂNGELO"},
        {"SELECT COUNT(*) FROM KODRU_MAT.FORNECEDOR WHERE UPPER(RAZAO_SOCIAL) LIKE :w", {{"w", "%ÂNGELO%"}}, "1"},
        {"SELECT CASE WHEN 'a\\b' LIKE 'a\\b' THEN 1 ELSE 0 END, CASE WHEN 'a_b' LIKE 'a!_b' ESCAPE '!' THEN 1 ELSE 0 END"
         " FROM DUAL", {}, "1|1"},
        // a date column compared with text reads the text with the NLS date format
        {"SELECT NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE DATA_ENTRADA = '10/03/2024'", {}, "124"},
    }});

    // Conditions on binds alone are written into the statement the binds choose, so that the
    // column's own condition can use its index: the rows stay Oracle's for every value.
    s.push_back({"ConditionsOnBindsAloneKeepOraclesRows", kBase, {
        {kFiltro, {{"uf", "SP"}, {"todos", 0}, {"c", kNull}}, "1"},
        {kFiltro, {{"uf", "SP"}, {"todos", 1}, {"c", kNull}}, "1;2;3"},
        {kFiltro, {{"uf", "SP"}, {"todos", kNull}, {"c", kNull}}, "1"},
        {kFiltro, {{"uf", "RS"}, {"todos", 0.0}, {"c", 2}}, "2"},
        {kFiltro, {{"uf", "RS"}, {"todos", 0}, {"c", 1}}, ""},
        {kFiltro, {{"uf", kNull}, {"todos", 1.0}, {"c", 3}}, "3"},
        {kFiltro, {{"uf", kNull}, {"todos", 0}, {"c", kNull}}, ""},
        {kFiltro, {{"uf", ""}, {"todos", 1}, {"c", ""}}, "1;2;3"},
        {kFiltro, {{"uf", "SP"}, {"todos", "1"}, {"c", 2}}, "2"},
        {kDiferente, {{"s", "S"}}, "1;2;3"},
        {kDiferente, {{"s", "N"}}, "2"},
        {kDiferente, {{"s", ""}}, "2"},
        {kEscolha, {{"tipo", 1}, {"uf", "SP"}, {"c", kNull}}, "3"},
        {kEscolha, {{"tipo", 0}, {"uf", "RS"}, {"c", kNull}}, "2"},
        {kEscolha, {{"tipo", kNull}, {"uf", "RS"}, {"c", kNull}}, ""},
        {kEscolha, {{"tipo", 0}, {"uf", "SP"}, {"c", 2}}, ""},
        {kEscolha, {{"tipo", 0}, {"uf", "SP"}, {"c", 1}}, "1"},
        {kEscolha, {{"tipo", 1}, {"uf", "SP"}, {"c", ""}}, "3"},
        {kSituacoes, {{"a", "S"}, {"b", "N"}, {"n", "S"}, {"k", 0}, {"todos", 1}}, "1;3"},
        {kSituacoes, {{"a", "N"}, {"b", "S"}, {"n", "N"}, {"k", 0}, {"todos", 1}}, "2"},
        {kSituacoes, {{"a", "S"}, {"b", "S"}, {"n", "S"}, {"k", 3}, {"todos", 0}}, "3"},
        {kSituacoes, {{"a", "S"}, {"b", "S"}, {"n", kNull}, {"k", 3}, {"todos", 0}}, ""},
        {kNegado, {{"uf", "SP"}, {"todos", 0}}, "2"},
        {kNegado, {{"uf", "SP"}, {"todos", kNull}}, ""},
    }});

    // Forms the translator writes so that an index serves where Oracle's would: the rows are
    // Oracle's, at the day's edges, with null bounds and under NOT.
    s.push_back({"IndexedFormsKeepOraclesRows", With(R"(
CREATE TABLE KODRU.DOC (ID NUMBER(10) PRIMARY KEY, CHAVE VARCHAR2(44), EMISSAO DATE);
CREATE INDEX KODRU.DOC_EMISSAO ON KODRU.DOC (EMISSAO);
CREATE TABLE KODRU.EVENTO (ID NUMBER(10) PRIMARY KEY, CHAVE VARCHAR2(44), EVENTO VARCHAR2(2));
CREATE INDEX KODRU.EVENTO_CHAVE ON KODRU.EVENTO (CHAVE);
INSERT INTO KODRU.DOC VALUES (1, 'A', TO_DATE('2024-03-01 00:00:00', 'YYYY-MM-DD HH24:MI:SS'));
INSERT INTO KODRU.DOC VALUES (2, 'B', TO_DATE('2024-02-29 23:59:59', 'YYYY-MM-DD HH24:MI:SS'));
INSERT INTO KODRU.DOC VALUES (3, 'A', TO_DATE('2024-03-10 23:59:59', 'YYYY-MM-DD HH24:MI:SS'));
INSERT INTO KODRU.DOC VALUES (4, NULL, TO_DATE('2024-03-11 00:00:00', 'YYYY-MM-DD HH24:MI:SS'));
INSERT INTO KODRU.DOC VALUES (5, NULL, NULL);
INSERT INTO KODRU.EVENTO VALUES (1, 'A', '2');
INSERT INTO KODRU.EVENTO VALUES (2, 'A', '1');
INSERT INTO KODRU.EVENTO VALUES (3, 'B', '2');
)"), {
        {kDias, {{"a", Day(2024, 3, 1)}, {"b", Day(2024, 3, 10)}}, "1;3"},
        {kDias, {{"a", "01/03/2024"}, {"b", "10/03/2024"}}, "1;3"},
        // a bound with a time: the first of March's midnight lies before 10:00
        {kDias, {{"a", Day(2024, 3, 1, 10)}, {"b", Day(2024, 3, 10, 0, 0, 1)}}, "3"},
        {kDias, {{"a", Day(2024, 2, 29, 23, 59, 59)}, {"b", Day(2024, 3, 11)}}, "1;3;4"},
        {kDias, {{"a", Day(2024, 3, 1)}, {"b", kNull}}, ""},
        {kDias, {{"a", ""}, {"b", Day(2024, 3, 10)}}, ""},
        {kFora, {{"a", Day(2024, 3, 1)}, {"b", Day(2024, 3, 10)}}, "2;4"},
        {kFora, {{"a", Day(2024, 3, 1)}, {"b", kNull}}, "2"},
        {kFora, {{"a", kNull}, {"b", Day(2024, 3, 10)}}, "4"},
        // the same rows once, nulls alike, each key with its latest event
        {"SELECT DISTINCT D.CHAVE, UE.EVENTO FROM KODRU.DOC D LEFT JOIN (SELECT E.CHAVE, E.EVENTO"
         " FROM KODRU.EVENTO E WHERE E.ID = (SELECT MAX(E2.ID) FROM KODRU.EVENTO E2 WHERE E2.CHAVE = E.CHAVE)) UE"
         " ON UE.CHAVE = D.CHAVE ORDER BY D.CHAVE DESC", {}, "NULL|NULL;B|2;A|1"},
        {"SELECT DISTINCT UE.EVENTO, D.CHAVE FROM KODRU.DOC D, (SELECT CHAVE, EVENTO FROM KODRU.EVENTO"
         " WHERE EVENTO = '2') UE WHERE UE.CHAVE(+) = D.CHAVE ORDER BY 1, 2", {}, "2|A;2|B;NULL|NULL"},
    }});

    // The key list's row is inserted by a case, not by the set-up, because rows of a global
    // temporary table are visible only to the session that wrote them. The chained join then finds
    // '7' and returns key 5. ROWNUM is given only to rows that pass: the first candidate is number
    // 1, fails "= 2" or "> 1", and the next is number 1 again, so no row ever qualifies.
    // COUNT(N.NOTA_ENTRADA) skips the NULL of an unmatched supplier, hence 3|0. Note 12 takes the
    // default VALOR_TOTAL, hence RS|0.
    s.push_back({"JoinsRownumSetsAndOrdering", kBase, {
        {"INSERT INTO KODRU.CLAUSULA_IN (CHAVE, CARACTER) VALUES (5, '7')", {}, "rows=1"},
        // a chain of optional tables, each joined after the ones it depends on
        {"SELECT F.CODIGO_FORNECEDOR, N.NOTA_ENTRADA, C.CHAVE FROM KODRU.CLAUSULA_IN C, KODRU_MAT.NOTA_ENTRADA N, "
         "KODRU_MAT.FORNECEDOR F WHERE F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR(+) AND N.NOTA_ENTRADA = "
         "C.CARACTER(+) AND F.CODIGO_FORNECEDOR < 3 ORDER BY 1, 2", {}, "1|123|NULL;1|124|NULL;2|7|5"},
        // (+): the optional table's own conditions go into the join
        {"SELECT F.RAZAO_SOCIAL, N.NOTA_ENTRADA FROM KODRU_MAT.FORNECEDOR F, KODRU_MAT.NOTA_ENTRADA N "
         "WHERE F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR(+) AND N.SITUACAO(+) = 'F' ORDER BY F.CODIGO_FORNECEDOR", {},
         "Frigorífico Ângelo|124;Couros do Sul|NULL;Sem UF|NULL"},
        {"SELECT F.CODIGO_FORNECEDOR, COUNT(N.NOTA_ENTRADA) FROM KODRU_MAT.NOTA_ENTRADA N, KODRU_MAT.FORNECEDOR F "
         "WHERE N.CODIGO_FORNECEDOR(+) = F.CODIGO_FORNECEDOR GROUP BY F.CODIGO_FORNECEDOR ORDER BY 1", {}, "1|2;2|1;3|0"},
        {"SELECT f.uf, n.nota_entrada FROM kodru_mat.fornecedor f LEFT OUTER JOIN kodru_mat.nota_entrada n "
         "ON n.codigo_fornecedor = f.codigo_fornecedor WHERE f.codigo_fornecedor = 3", {}, "NULL|NULL"},
        // ROWNUM limits before ORDER BY; the top-N idiom keeps the inner order
        {"SELECT COUNT(*) FROM (SELECT NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE ROWNUM <= 2)", {}, "2"},
        {"SELECT NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE CODIGO_FORNECEDOR = 1 AND ROWNUM = 1", {}, "123"},
        {"SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA WHERE ROWNUM = 2", {}, "0"},
        {"SELECT UF FROM KODRU_MAT.FORNECEDOR WHERE ROWNUM > 1", {}, ""},
        {"SELECT * FROM (SELECT NOTA_ENTRADA, VALOR_TOTAL FROM KODRU_MAT.NOTA_ENTRADA ORDER BY VALOR_TOTAL DESC) "
         "WHERE ROWNUM <= 1", {}, "123|1500.5"},
        {"SELECT * FROM (SELECT NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE VALOR_TOTAL > 0 ORDER BY VALOR_TOTAL) "
         "WHERE rownum <= :n", {{"n", 1}}, "124"},
        {"SELECT MAX(R) FROM (SELECT ROWNUM R FROM KODRU_MAT.FORNECEDOR)", {}, "3"},
        // analytics
        {"SELECT count(1)over() qtde, NOTA_ENTRADA, SUM(VALOR_TOTAL) OVER () FROM KODRU_MAT.NOTA_ENTRADA "
         "WHERE CODIGO_FORNECEDOR = 1 ORDER BY NOTA_ENTRADA", {}, "2|123|1600.49;2|124|1600.49"},
        // set operations
        {"SELECT CODIGO_FORNECEDOR FROM KODRU_MAT.FORNECEDOR MINUS SELECT CODIGO_FORNECEDOR FROM KODRU_MAT.NOTA_ENTRADA",
         {}, "3"},
        {"(SELECT 1 X FROM DUAL) UNION (SELECT 2 FROM DUAL) UNION ALL SELECT 2 FROM DUAL ORDER BY 1 DESC", {}, "2;2;1"},
        {"SELECT 1 FROM DUAL UNION SELECT * FROM (SELECT 5 FROM DUAL ORDER BY 1) ", {}, "1;5"},
        // Oracle sorts NULLs last ascending, first descending
        {"SELECT UF FROM KODRU_MAT.FORNECEDOR ORDER BY UF", {}, "RS;SP;NULL"},
        {"SELECT UF FROM KODRU_MAT.FORNECEDOR ORDER BY UF DESC", {}, "NULL;SP;RS"},
        {"SELECT UF FROM KODRU_MAT.FORNECEDOR ORDER BY UF NULLS FIRST", {}, "NULL;RS;SP"},
        // sub-selects, IN, EXISTS, GROUP BY / HAVING
        {"SELECT CODIGO_FORNECEDOR, COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA GROUP BY CODIGO_FORNECEDOR HAVING COUNT(*) > 1",
         {}, "1|2"},
        {"SELECT RAZAO_SOCIAL FROM KODRU_MAT.FORNECEDOR F WHERE EXISTS (SELECT 1 FROM KODRU_MAT.NOTA_ENTRADA N "
         "WHERE N.CODIGO_FORNECEDOR = F.CODIGO_FORNECEDOR AND N.SITUACAO = 'F')", {}, "Frigorífico Ângelo"},
        {"SELECT F.UF, (SELECT MAX(N.VALOR_TOTAL) FROM KODRU_MAT.NOTA_ENTRADA N WHERE N.CODIGO_FORNECEDOR = "
         "F.CODIGO_FORNECEDOR) M FROM KODRU_MAT.FORNECEDOR F WHERE F.CODIGO_FORNECEDOR IN (1, 2) ORDER BY 1 DESC", {},
         "SP|1500.5;RS|0"},
        {"SELECT NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE CODIGO_FORNECEDOR NOT IN (SELECT CODIGO_FORNECEDOR "
         "FROM KODRU_MAT.FORNECEDOR WHERE UF = 'SP')", {}, "7"},
        {"WITH T AS (SELECT CODIGO_FORNECEDOR C FROM KODRU_MAT.FORNECEDOR) SELECT COUNT(*) FROM T WHERE C > 1", {}, "2"},
        {"SELECT NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE DATA_ENTRADA BETWEEN '01/03/2024' AND "
         "TO_DATE('05/03/2024', 'DD/MM/YYYY')", {}, "123"},
    }});

    // Keys declared NOT NULL sort without NULLS FIRST/LAST, except where an outer join gives
    // them NULLs; the keys after them keep Oracle's NULL order.
    s.push_back({"NotNullKeysSortAsOracle",
                 With("INSERT INTO KODRU_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, UF) VALUES (4, 'Sem UF', 'PR');\n"), {
        {"INSERT INTO KODRU.CLAUSULA_IN (CHAVE) VALUES (11)", {}, "rows=1"},
        {"SELECT N.SEQUENCIAL_NOTA_ENTRADA, C.CHAVE FROM KODRU_MAT.NOTA_ENTRADA N, KODRU.CLAUSULA_IN C "
         "WHERE C.CHAVE(+) = N.SEQUENCIAL_NOTA_ENTRADA ORDER BY C.CHAVE, N.SEQUENCIAL_NOTA_ENTRADA", {},
         "11|11;10|NULL;12|NULL"},
        {"SELECT N.SEQUENCIAL_NOTA_ENTRADA, C.CHAVE FROM KODRU_MAT.NOTA_ENTRADA N LEFT JOIN KODRU.CLAUSULA_IN C "
         "ON C.CHAVE = N.SEQUENCIAL_NOTA_ENTRADA ORDER BY C.CHAVE DESC, N.SEQUENCIAL_NOTA_ENTRADA DESC", {},
         "12|NULL;10|NULL;11|11"},
        {"SELECT F.RAZAO_SOCIAL, F.UF FROM KODRU_MAT.FORNECEDOR F ORDER BY F.RAZAO_SOCIAL DESC, F.UF", {},
         "Sem UF|PR;Sem UF|NULL;Frigorífico Ângelo|SP;Couros do Sul|RS"},
        {"SELECT F.RAZAO_SOCIAL, F.UF FROM KODRU_MAT.FORNECEDOR F ORDER BY F.RAZAO_SOCIAL, F.UF DESC", {},
         "Couros do Sul|RS;Frigorífico Ângelo|SP;Sem UF|NULL;Sem UF|PR"},
        {"SELECT N.SEQUENCIAL_NOTA_ENTRADA, F.UF FROM KODRU_MAT.NOTA_ENTRADA N, KODRU_MAT.FORNECEDOR F "
         "WHERE F.CODIGO_FORNECEDOR(+) = N.CODIGO_FORNECEDOR ORDER BY N.SEQUENCIAL_NOTA_ENTRADA DESC, F.UF", {},
         "12|RS;11|SP;10|SP"},
    }});

    // The company is set to 7 when the session opens (KODRU.PKG_KODRU.SET_EMPRESA).
    s.push_back({"SequencesAndPackageMembers", kBase, {
        {"SELECT KODRU_MAT.SQ_NOTA_ENTRADA.CURRVAL FROM DUAL", {},
         "ERROR ORA-08002: sequence KODRU_MAT.SQ_NOTA_ENTRADA.CURRVAL is not yet defined in this session"},
        {"SELECT KODRU_MAT.SQ_NOTA_ENTRADA.NEXTVAL SEQUENCIAL FROM DUAL ", {}, "101"},
        {"SELECT KODRU_MAT.SQ_NOTA_ENTRADA.CURRVAL FROM DUAL", {}, "101"},
        {"select sq_x.nextval from dual", {}, "1"},
        {"SELECT KODRU.SQ_NADA.NEXTVAL FROM DUAL", {}, "ERROR ORA-02289: sequence does not exist (KODRU.SQ_NADA)"},
        {"SELECT NVL(kodru.pkg_kodru.get_NO_INSERT,0) NO_INSERT from DUAL", {}, "0"},
        {"select KODRU.PKG_KODRU.Get_Empresa EMPRESA from dual", {}, "7"},
        {"SELECT KODRU.SO_NUMERO('12.345-6'), so_numero(:x) FROM DUAL", {{"x", "a1b2"}}, "123456|12"},
        {"SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA WHERE CODIGO_FORNECEDOR = KODRU.PKG_KODRU.GET_EMPRESA - 6", {}, "2"},
        // a date reaches a stored function as a date
        {"SELECT KODRU.SO_NUMERO(TRUNC(AGORA)) FROM KODRU.AGORA", {}, "15032024"},
        {"SELECT KODRU_MAT.GERAR_NUMERO_NFE(1, 'X') FROM DUAL", {}, "ERROR ORA-20001: Tipo de nota inválido: X"},
        {"SELECT kodru.pkg_nada.fn(1) FROM DUAL", {}, "ERROR ORA-00904: \"KODRU.PKG_NADA.FN\": invalid identifier"},
        {"BEGIN :r := KODRU.PKG_NADA.FN(1); END;", {{"r", kNull}},
         "ERROR ORA-06550: PLS-00201: identifier 'KODRU.PKG_NADA.FN' must be declared"},
    }});

    // The cases build on one another. The sequence starts at 101, so the first insert makes note
    // 101; the insert from a query makes 10 + 100 = 110; the later DELETE above 100 therefore
    // counts 2. NUMBER(15,2) rounds to two places, so '12,345' is kept as 12.35 and 1500.5 / 3 as
    // 500.17, and it leaves 13 digits before the point, so 1e13 with its 14 is refused. SERIE
    // counts characters, not bytes: 'ÂÉÍ' fits where 'ABCD' does not. Refused statements must
    // leave note 10 in place for the reads that follow.
    s.push_back({"DmlStoresAsOracleDoes", kBase, {
        {"INSERT INTO KODRU_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_FORNECEDOR, NOTA_ENTRADA, VALOR_TOTAL, "
         "DATA_ENTRADA) VALUES (KODRU_MAT.SQ_NOTA_ENTRADA.NEXTVAL, :f, :n, :v, :d)",
         {{"f", 2}, {"n", ""}, {"v", 10.0 / 3}, {"d", "20/03/2024"}}, "rows=1"},
        {"SELECT NOTA_ENTRADA, VALOR_TOTAL, DATA_ENTRADA, SITUACAO FROM KODRU_MAT.NOTA_ENTRADA WHERE "
         "SEQUENCIAL_NOTA_ENTRADA = 101", {}, "NULL|3.33|2024-03-20|A"},
        // text in the NLS number format goes into a NUMBER; too long a text is refused
        {"UPDATE KODRU_MAT.NOTA_ENTRADA N SET N.VALOR_TOTAL = :v, SITUACAO = '' WHERE N.SEQUENCIAL_NOTA_ENTRADA = 101",
         {{"v", "12,345"}}, "rows=1"},
        {"SELECT VALOR_TOTAL, NVL(SITUACAO, '-') FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 101", {}, "12.35|-"},
        {"UPDATE KODRU_MAT.NOTA_ENTRADA SET SERIE = 'ABCD' WHERE SEQUENCIAL_NOTA_ENTRADA = 101", {},
         "ERROR ORA-12899: value too large for column (actual: 4, maximum: 3)"},
        {"UPDATE KODRU_MAT.NOTA_ENTRADA SET SERIE = 'ÂÉÍ' WHERE SEQUENCIAL_NOTA_ENTRADA = 101", {}, "rows=1"},
        {"INSERT INTO KODRU_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, VALOR_TOTAL) SELECT "
         "SEQUENCIAL_NOTA_ENTRADA + 100, CODIGO_FORNECEDOR || '/' || NOTA_ENTRADA, VALOR_TOTAL / 3 FROM "
         "KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 10", {}, "rows=1"},
        {"SELECT NOTA_ENTRADA, VALOR_TOTAL FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 110", {}, "1/123|500.17"},
        // past the precision, from a literal, an expression, a bind and a query
        {"INSERT INTO KODRU_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, VALOR_TOTAL) VALUES (1, 1e13)", {},
         "ERROR ORA-01438: value larger than specified precision allowed for this column"},
        {"UPDATE KODRU_MAT.NOTA_ENTRADA SET VALOR_TOTAL = VALOR_TOTAL * 1e12 WHERE SEQUENCIAL_NOTA_ENTRADA = 10", {},
         "ERROR ORA-01438: value larger than specified precision allowed for this column"},
        {"UPDATE KODRU_MAT.NOTA_ENTRADA SET VALOR_TOTAL = :v WHERE SEQUENCIAL_NOTA_ENTRADA = 10", {{"v", 1e13}},
         "ERROR ORA-01438: value larger than specified precision allowed for this column"},
        {"INSERT INTO KODRU_MAT.NOTA_ENTRADA SELECT * FROM (SELECT 2 S, NULL F, NULL N, NULL SE, NULL D, 1e13 V,"
         " 'A' SI, NULL O FROM DUAL)", {},
         "ERROR ORA-01438: value larger than specified precision allowed for this column"},
        {"INSERT INTO KODRU_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA) VALUES (10)", {},
         "ERROR ORA-00001: unique constraint (KODRU_MAT.NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) violated"},
        {"INSERT INTO KODRU_MAT.FORNECEDOR (CODIGO_FORNECEDOR) VALUES (9)", {},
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
    }});

    // Key lists are filled with the text form of each value; the column's type decides. Views
    // keep the types of their expressions.
    s.push_back({"KeyListsAndViews", With(R"(
CREATE VIEW KODRU.V_DIAS AS SELECT TRUNC(DATA_ENTRADA) DIA, NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA;
)"), {
        {"INSERT INTO KODRU.CLAUSULA_IN ( CHAVE , \nDATA )\nVALUES ( :CHAVE , :DADOS )", {{"CHAVE", 1}, {"DADOS", "10/03/2024"}},
         "rows=1"},
        {"INSERT INTO KODRU.CLAUSULA_IN ( CHAVE , \nNUMERO ) \nVALUES ( :CHAVE , :DADOS )", {{"CHAVE", 2}, {"DADOS", "12,5"}},
         "rows=1"},
        {"SELECT NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE DATA_ENTRADA IN "
         "(SELECT DATA FROM KODRU.CLAUSULA_IN WHERE CHAVE = 1)", {}, "124"},
        {"SELECT NUMERO * 2 FROM KODRU.CLAUSULA_IN WHERE CHAVE = 2", {}, "25"},
        {"SELECT NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE DATA_ENTRADA = :d", {{"d", "10/03/2024"}}, "124"},
        {"SELECT NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE DATA_ENTRADA = :d", {{"d", Day(2024, 3, 1)}}, "123"},
        {"SELECT DIA || '' FROM KODRU.V_DIAS WHERE NOTA_ENTRADA = '123'", {}, "01/03/2024"},
    }});

    // V_TITULO is created twice and the second definition must win: 2.5 * 3 is 7.5, where the
    // first would give 5. Title 1 takes its date from SYSDATE, so the check allows an hour's
    // difference instead of asking for equality. Title 3 has a new ID but clashes with title 2 in
    // the unique index, since both have user JOAO and the date 2024-01-02. The unfiltered SELECT
    // expects a single row, so it has to stay ahead of the insert of title 2.
    s.push_back({"Ddl", With(R"(
CREATE TABLE KODRU_FIN.TITULO (ID NUMBER(10) CONSTRAINT PK_TITULO PRIMARY KEY, VALOR NUMBER(15,2) DEFAULT 0 NOT NULL,
  EMISSAO DATE DEFAULT SYSDATE, USUARIO VARCHAR2(30) DEFAULT USER, TIPO CHAR(1) DEFAULT 'M' CHECK (TIPO IN ('M','A')),
  ARQUIVO BLOB, CONSTRAINT UK_TITULO UNIQUE (ID, TIPO)) TABLESPACE DADOS;
CREATE UNIQUE INDEX KODRU_FIN.IX_TITULO ON KODRU_FIN.TITULO (UPPER(USUARIO), EMISSAO DESC);
CREATE OR REPLACE VIEW KODRU_FIN.V_TITULO AS SELECT ID, VALOR * 2 DOBRO, TRUNC(EMISSAO) DIA FROM KODRU_FIN.TITULO;
CREATE OR REPLACE VIEW KODRU_FIN.V_TITULO AS SELECT ID, VALOR * 3 DOBRO, TRUNC(EMISSAO) DIA FROM KODRU_FIN.TITULO;
ALTER TABLE KODRU_FIN.TITULO ADD (OBS VARCHAR2(10), PESO NUMBER);
COMMENT ON COLUMN KODRU_FIN.TITULO.ID IS 'chave';
)"), {
        {"INSERT INTO KODRU_FIN.TITULO (ID, VALOR) VALUES (1, 2.5)", {}, "rows=1"},
        {"SELECT VALOR, CASE WHEN ABS(EMISSAO - SYSDATE) < 1 / 24 THEN 'agora' END, USUARIO, TIPO, OBS"
         " FROM KODRU_FIN.TITULO", {}, "2.5|agora|JOAO|M|NULL"},
        {"SELECT ID, DOBRO FROM KODRU_FIN.V_TITULO", {}, "1|7.5"},
        {"INSERT INTO KODRU_FIN.TITULO (ID, VALOR, OBS, EMISSAO) VALUES (2, 1, :o, DATE '2024-01-02')", {{"o", 12.5}},
         "rows=1"},
        {"INSERT INTO KODRU_FIN.TITULO (ID, VALOR, EMISSAO) VALUES (3, 1, DATE '2024-01-02')", {},
         "ERROR ORA-00001: unique constraint (index 'KODRU_FIN.IX_TITULO') violated"},
        {"SELECT OBS FROM KODRU_FIN.TITULO WHERE ID = 2", {}, "12,5"},
        {"DROP VIEW KODRU_FIN.V_TITULO", {}, "rows=0"},
        {"SELECT COUNT(*) FROM KODRU_FIN.V_TITULO", {}, "ERROR ORA-00942: table or view does not exist"},
    }});

    return s;
}

}  // namespace

// Declared outside the unnamed namespace because its definition has to be reachable from another
// translation unit; inside it, this would name a different, local function and the link would
// fail. The signature here must match the definition.
std::vector<Section> MoreSections();

// kBase has internal linkage, so this is how code elsewhere gets the base script. The string is
// made on the first call and the reference stays good until static objects are destroyed.
const std::string& BaseTables() {
    static const std::string base = kBase;
    return base;
}

// The tests address sections by their index in this list: the list's size sets the range of
// parameters, and the name and the cases are looked up by index afterwards. The list is therefore
// built once and kept constant, with the same order on every call. References into it stay valid
// while the tests run.
const std::vector<Section>& Sections() {
    static const std::vector<Section> all = [] {
        std::vector<Section> s = Build();
        // The loop keeps the returned vector alive until it ends, so its sections can be moved out
        // instead of copied. They go after those of Build, whose indexes do not depend on how many
        // are added here.
        for (Section& m : MoreSections()) s.push_back(std::move(m));
        return s;
    }();
    return all;
}

}  // namespace vs::sql::corpus
