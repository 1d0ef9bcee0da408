/*
 * Exercises the embedded Oracle-style engine from the storage side: whether the schema answers the
 * core's statements, how values are converted on the way into a column and out again, how
 * sequences advance, and what a database file holds after it is closed. Most tests open a private
 * ErpDb and compare errors by number through OraCode, which gives 0 when nothing is raised. The
 * ErpdbFile tests and the template test go to the engine directly, and they also open its SQLite
 * files behind its back, to inspect them or to give them an older or foreign state. Such edits are
 * made on files the engine does not have open, so the order of closing, editing and reopening
 * matters.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/erpdb/Support.h"
#include "tests/support/ErpDb.h"

using vs::data::DbType;
using vs::data::Params;
using vs::test::ErpDb;

// Checks names and syntax only: a query passes when it raises no Oracle error, whether or not it
// returns rows. A table or column missing from the schema shows up as a code such as 942, printed
// with its statement.
TEST(ErpdbSchema, EveryTableTheCoreReadsIsThere) {
    ErpDb erp;
    auto s = erp.ConnectPrepared();
    const char* queries[] = {
        "SELECT ATIVA_NOTA_ENTRADA_UNIFICADA, imprime_nota_entrada, ativa_log_auditoria FROM KODRU.CONFIG_KODRU",
        "select * from kodru.kodru_session where name like '*BDE*%' order by n_value",
        "SELECT CHAVE, NUMERO, DATA, CARACTER FROM KODRU.CLAUSULA_IN",
        "SELECT USUARIO, DATA, FORM, ACTION, OBSERVACAO FROM KODRU.LOG_KODRU",
        "select UPPER(min(name)) NAME from KODRU.parameters",
        "SELECT RAZAO_SOCIAL, RAMO_ATIVIDADE, LOGOTIPO FROM KODRU_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1",
        "SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO FROM KODRU_FIS.INCONSISTENCIA_CONTABILIZACAO",
        "select ativa from kodru_ven.entidade where id_entidade = 1",
        "Select uf from Kodru_Fin.Cliente where codigo_cliente = 1",
        "Select codigo_regiao_uf from kodru_mat.estado where uf = 'SP'",
        "SELECT PERMITE_CLIENTE_DEV_ROMANEIO FROM KODRU_RH.FUNCIONARIO WHERE USERNAME = 'X'",
    };
    for (const char* q : queries) EXPECT_EQ(OraCode([&] { s->Query(q); }), 0) << q;
}

// The hand-off, key-list and audit statements of the library's core, as it writes them.
TEST(ErpdbSchema, TheCoresStatementsRun) {
    ErpDb erp;
    auto s = erp.ConnectPrepared();
    // Only row1 starts with *BDE*; row2 has the mark after an x. The LIKE pattern is anchored at
    // the start, so the select finds one row and the delete leaves one.
    Params row1{{"n", Variant("*BDE*LANGUAGE")}, {"o", Variant(2)}, {"v", Variant("2")}};
    Params row2{{"n", Variant("x*BDE*OTHER")}, {"o", Variant(1)}, {"v", Variant("3")}};
    for (Params* p : {&row1, &row2})
        s->Execute("INSERT INTO kodru.kodru_session (name, n_value, c_value) VALUES (:n, :o, :v)", *p);
    EXPECT_EQ(s->Query("select * from kodru.kodru_session where name like '*BDE*%' order by n_value").size(), 1u);
    s->Execute("delete kodru.kodru_session where name like '*BDE*%'");
    EXPECT_EQ(s->QueryValue("select count(*) from kodru.kodru_session").AsInteger(), 1);

    Params chave{{"Chave", Variant(3)}};
    s->Execute("DELETE KODRU.CLAUSULA_IN WHERE CHAVE = :Chave", chave);
    // The column fragments carry their own closing parenthesis and uneven spacing. DATA gives
    // "DATA )VALUES" with no blank between, which the parser has to accept.
    struct Insert {
        const char* column;
        Variant value;
    } inserts[] = {{"NUMERO ) ", Variant("15")}, {"DATA )", Variant("15/03/2024")}, {"CARACTER ) ", Variant("ABC")}};
    for (auto& i : inserts) {
        // The same text bind goes into a number, a date and a text column in turn, so the
        // conversion has to follow the target column and not the type of the bind.
        Params p{{"CHAVE", Variant(3)}, {"DADOS", i.value}};
        s->Execute(std::string("INSERT INTO KODRU.CLAUSULA_IN ( CHAVE , \n") + i.column + "VALUES ( :CHAVE , :DADOS )", p);
    }
    // Three rows share CHAVE 3, but the date and text rows have a NULL NUMERO. NULL IN (...) is
    // not true, so just the row with 15 is counted.
    EXPECT_EQ(s->QueryValue("SELECT COUNT(*) FROM KODRU.CLAUSULA_IN WHERE CHAVE = 3 AND NUMERO IN (SELECT NUMERO FROM "
                            "KODRU.CLAUSULA_IN WHERE CHAVE = 3)")
                  .AsInteger(),
              1);
    // The date went in as the text 15/03/2024 and must come back as a real date, with the day read
    // before the month.
    Variant data = s->QueryValue("SELECT DATA FROM KODRU.CLAUSULA_IN WHERE CHAVE = 3 AND DATA IS NOT NULL");
    EXPECT_EQ(data.Type(), varDate);
    EXPECT_DOUBLE_EQ(data.AsDateTime().Value, EncodeDate(2024, 3, 15).Value);

    Params log{{"form", Variant("F_TESTE")}, {"action", Variant("GRAVA")}, {"log", Variant("nota 1")}};
    // The inner handler swallows any error, so a failed insert would pass this call unnoticed.
    // Reading the row back afterwards is what proves it was written, and that USER gave the name
    // of the connected user.
    s->Execute(
        "begin\n begin\n  insert into KODRU.LOG_KODRU (USUARIO, DATA, FORM, ACTION, OBSERVACAO)\n"
        "    values (USER, sysdate, :form, :action, :log ); \n  commit;\n EXCEPTION WHEN others THEN\n   null;\n"
        " end;\nend;",
        log);
    EXPECT_EQ(erp.Value("SELECT USUARIO FROM KODRU.LOG_KODRU WHERE FORM = 'F_TESTE'").AsString(), erp.User());
}

// A new database takes its schema from the template the first new one left in the cache folder
// (owner only); a template of another key or that others may write is not taken, and a database
// that holds anything already loads its schema itself.
TEST(ErpdbSchema, ANewDatabaseCopiesTheTemplateOfItsOwnSchemaOnly) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side out of each other's cache, and the
    // removal clears what an earlier process with the same id may have left.
    const fs::path cache = fs::temp_directory_path() / ("vs_modelo_" + std::to_string(::getpid()));
    fs::remove_all(cache);
    const char* before = std::getenv("XDG_CACHE_HOME");
    // The text is copied before setenv runs, because changing the variable may invalidate the
    // pointer getenv returned. Later on, `before` is only tested for null.
    const std::string kept = before ? before : "";
    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    auto& engine = vs::erpdb::Engine::Instance();
    int n = 0;
    // Opens a database under a new name at each call, so none is shared with an earlier call. With
    // withUser, a user is created before LoadSchema, which makes the database no longer empty when
    // the schema is loaded.
    auto fresh = [&](bool withUser = false) {
        auto db = engine.Open("VS_MODELO_" + std::to_string(++n));
        if (withUser) db->CreateUser("ALGUEM", "senha", 1);
        db->LoadSchema();
        return db;
    };
    auto columns = [](vs::erpdb::Database& db) {
        return db.OpenSession("KODRU")->QueryValue("SELECT COUNT(*) FROM ALL_TAB_COLUMNS").AsInteger();
    };
    // True when the marker table can be queried, meaning that the database was copied from the
    // altered template. Any Oracle error counts as absent.
    auto intruder = [](vs::erpdb::Database& db) {
        return OraCode([&] { db.OpenSession("KODRU")->QueryValue("SELECT COUNT(*) FROM KODRU.INTRUSO"); }) == 0;
    };
    // Changes the template with plain SQLite, outside the engine, and closes it again before the
    // next database is opened. ASSERT_EQ leaves just this lambda on failure, and needs it to
    // return nothing.
    auto onTemplate = [](const fs::path& file, const std::string& sql) {
        sqlite3* t = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &t), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(t, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(t);
        sqlite3_close(t);
    };

    // With the cache folder empty, this database has to load the schema itself, and it leaves the
    // template behind. Its column count is the baseline for the databases that follow.
    auto first = fresh();
    const int64_t loaded = columns(*first);
    fs::path file;
    // Keeps the last entry of the folder, which is the template because one database has been
    // created so far.
    for (const auto& e : fs::directory_iterator(cache / "velmorra")) file = e.path();
    // Finding the prefix at position 0 is a starts-with test; the rest of the name is the schema
    // key used further down.
    ASSERT_EQ(file.filename().string().rfind("erpdb-", 0), 0u) << file;
    EXPECT_EQ(fs::status(cache / "velmorra").permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    // a table only the template has shows that the copy is taken
    onTemplate(file, "CREATE TABLE \"KODRU__INTRUSO\" (\"A\" NUMBER)");
    auto copied = fresh();
    EXPECT_TRUE(intruder(*copied));
    // The marker table has one column, so a copied database shows exactly one more than a database
    // that loaded the schema itself.
    EXPECT_EQ(columns(*copied), loaded + 1);
    // Temporary tables, sequences and users must arrive with the copy as well as the plain tables;
    // the insert shows that the copied tables can be written.
    EXPECT_EQ(copied->TempTables().size(), first->TempTables().size());
    EXPECT_TRUE(copied->HasSequence("KODRU_MAT.SQ_NOTA_ENTRADA"));
    EXPECT_TRUE(copied->HasUser("KODRU"));
    EXPECT_EQ(copied->OpenSession("KODRU")->Execute("INSERT INTO KODRU_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA) VALUES (1)"), 1);

    // With a foreign key in it, the template must be passed over and the schema loaded normally.
    // The file itself has to stay as it is, since the marker is expected in it again once the key
    // is restored.
    onTemplate(file, "UPDATE vs_sys_info SET value = 'outra' WHERE key = 'template'");
    auto otherKey = fresh();
    EXPECT_FALSE(intruder(*otherKey));
    EXPECT_EQ(columns(*otherKey), loaded);

    // Restores the key from the file name. SQLite's substr counts from 1 and "erpdb-" has six
    // characters, so position 7 is where the key begins.
    onTemplate(file, "UPDATE vs_sys_info SET value = (SELECT substr('" + file.stem().string() +
                         "', 7)) WHERE key = 'template'");
    // The key fits again here, so the group's write permission is the one reason left to refuse
    // the file. Taking the permission away makes the same file acceptable, which shows that it
    // alone decided.
    fs::permissions(file, fs::perms::group_write, fs::perm_options::add);
    EXPECT_FALSE(intruder(*fresh()));
    fs::permissions(file, fs::perms::group_write, fs::perm_options::remove);
    EXPECT_TRUE(intruder(*fresh()));

    // The database already holds a user when the schema is loaded. Copying the template over it
    // would lose ALGUEM, so it must load the schema itself and end with the baseline number of
    // columns.
    auto used = fresh(true);
    EXPECT_FALSE(intruder(*used));
    EXPECT_TRUE(used->HasUser("ALGUEM"));
    EXPECT_EQ(columns(*used), loaded);

    // The variable belongs to the whole process, so tests running later would otherwise keep using
    // the removed folder. An unset variable is unset again and not left empty.
    if (before) ::setenv("XDG_CACHE_HOME", kept.c_str(), 1);
    else ::unsetenv("XDG_CACHE_HOME");
    fs::remove_all(cache);
}

TEST(ErpdbTypes, ValuesComeBackAsTheyWereStored) {
    ErpDb erp;
    // The bytes include a zero and one outside ASCII, so a value handled as C text would be cut
    // short or changed.
    TBytes logo{0x89, 'P', 'N', 'G', 0, 1};
    TDateTime when = EncodeDateTime(2024, 3, 15, 10, 30, 0, 0);
    erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "Frigorífico Ação"}, {"RAMO_ATIVIDADE", ""},
                                     {"LOGOTIPO", logo}});
    erp.Insert("KODRU.LOG_KODRU", {{"USUARIO", "X"}, {"DATA", when}, {"OBSERVACAO", "1,5"}});
    auto s = erp.Connect();
    auto cur = s->OpenCursor("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, RAMO_ATIVIDADE, LOGOTIPO FROM KODRU_FIS.EMPRESA", {});
    auto& cols = cur->Columns();
    ASSERT_EQ(cols.size(), 4u);
    EXPECT_EQ(cols[0].name, "CODIGO_EMPRESA");
    // NUMBER is reported as Float even where it holds whole numbers; the precision tells the
    // caller how many digits the column allows.
    EXPECT_EQ(cols[0].type, DbType::Float);
    EXPECT_EQ(cols[0].precision, 10);
    EXPECT_EQ(cols[1].type, DbType::String);
    EXPECT_EQ(cols[1].size, 150);
    EXPECT_EQ(cols[3].type, DbType::Blob);
    std::vector<Variant> row;
    ASSERT_TRUE(cur->Fetch(row));
    EXPECT_EQ(row[0].AsInteger(), 1);
    EXPECT_EQ(row[1].AsString(), "Frigorífico Ação");
    EXPECT_TRUE(row[2].IsNull());  // '' is NULL
    EXPECT_EQ(row[3].AsBytes(), logo);
    EXPECT_FALSE(cur->Fetch(row));

    // SYSDATE has no table column to take its type from, so the cursor has to derive DateTime from
    // the expression itself.
    auto log = s->OpenCursor("SELECT DATA, SYSDATE AGORA, OBSERVACAO FROM KODRU.LOG_KODRU", {});
    EXPECT_EQ(log->Columns()[0].type, DbType::DateTime);
    EXPECT_EQ(log->Columns()[1].type, DbType::DateTime);
    ASSERT_TRUE(log->Fetch(row));
    EXPECT_EQ(row[0].Type(), varDate);
    // Half past ten is 0.4375 of a day, so the comparison covers the time as well as the date.
    EXPECT_DOUBLE_EQ(row[0].AsDateTime().Value, when.Value);
    // The text has the form of a number with a decimal comma, but in a text column it must come
    // back letter for letter.
    EXPECT_EQ(row[2].AsString(), "1,5");
}

// A bind written straight into a column is kept as Oracle keeps it, whether the engine stores it
// as it binds (a number into NUMBER or DATE, a text into a text column) or the statement does
// (a value used twice, a text read with the NLS); the update stores it the same way.
TEST(ErpdbTypes, BindsAreKeptAsTheirColumnsKeepThem) {
    ErpDb erp;
    erp.Exec("CREATE TABLE KODRU_MAT.TESTE_GUARDA (K NUMBER(5) NOT NULL PRIMARY KEY, N NUMBER(7,2), I NUMBER(5),"
             " F NUMBER, D DATE, T VARCHAR2(3), C CHAR(3))");
    auto s = erp.Connect();
    // One value offered to one column. When error is 0, `kept` is what must be read back;
    // otherwise the statement must raise that number and store nothing.
    struct Case {
        const char* column;
        Variant value;
        Variant kept;  // Null, or the value read back
        int error;     // the ORA error instead
    };
    const Variant null = Variant::Null();
    const Case cases[] = {
        {"N", 12.346, 12.35, 0},
        {"N", -0.125, -0.13, 0},  // half away from zero
        {"N", 99999.99, 99999.99, 0},
        {"N", 99999.995, null, 1438},  // rounds to 100000.00: 7 digits, 2 of them decimals
        {"N", 100000, null, 1438},
        {"N", "12,5", 12.5, 0},  // text in the NLS number format
        {"N", null, null, 0},
        {"I", 2.5, 3, 0},
        {"I", -2.5, -3, 0},
        {"I", 99999, 99999, 0},
        {"I", -99999, -99999, 0},
        {"I", 99999.5, null, 1438},
        {"I", 100000, null, 1438},  // an integer past NUMBER(5)'s five digits
        {"I", -100000, null, 1438},
        {"F", 1.5, 1.5, 0},
        {"F", 10, 10, 0},
        {"D", TDateTime(45000.25), TDateTime(45000.25), 0},
        {"D", "20/03/2024", EncodeDate(2024, 3, 20), 0},
        {"D", "", null, 0},
        {"T", "ÂÉÍ", "ÂÉÍ", 0},  // characters, not bytes
        {"T", "abcd", null, 12899},
        {"T", "ÂÉÍÓ", null, 12899},  // four characters in more bytes
        {"T", "", null, 0},  // '' is NULL
        {"T", 12, "12", 0},
        {"C", "a", "a  ", 0},  // blank-padded
        {"C", "É", "É  ", 0},  // to characters, not bytes
        {"C", "abcd", null, 12899},
    };
    // The % stands for the column under test. NVL(:V, :V) yields the same value as :V, NULL
    // included, but uses the bind twice and so takes the route where the statement does the
    // storing.
    const std::string forms[] = {
        "INSERT INTO KODRU_MAT.TESTE_GUARDA (K, %) VALUES (:K, :V)",
        "INSERT INTO KODRU_MAT.TESTE_GUARDA (K, %) VALUES (:K, NVL(:V, :V))",
        // :V stored by the engine, :K, written twice, by the statement
        "INSERT INTO KODRU_MAT.TESTE_GUARDA (K, %, I) VALUES (:K, :V, :K)",
        "UPDATE KODRU_MAT.TESTE_GUARDA SET % = :V WHERE K = :K",
    };
    int k = 0;
    for (const Case& c : cases) {
        for (const std::string& form : forms) {
            std::string sql = form;
            if (std::string(c.column) == "I" && sql.find(", I)") != std::string::npos) continue;
            sql.replace(sql.find('%'), 1, c.column);
            bool update = sql.rfind("UPDATE", 0) == 0;
            Params p{{"K", ++k}, {"V", c.value}};
            Params row{{"K", k}};
            // The UPDATE needs a row to work on, since without one no value would be converted.
            // The row starts with NULL in the tested column, so a refused update must leave NULL
            // there.
            if (update) s->Execute("INSERT INTO KODRU_MAT.TESTE_GUARDA (K) VALUES (:K)", row);
            std::string message;
            int code = OraCode([&] { s->Execute(sql, p); }, &message);
            EXPECT_EQ(code, c.error) << sql << " with " << VarToStr(c.value) << ": " << message;
            // After a refused INSERT there is no row, and after a refused UPDATE the row still
            // holds NULL. Both read as Null here, so one check serves both.
            Variant got = s->QueryValue(std::string("SELECT ") + c.column + " FROM KODRU_MAT.TESTE_GUARDA WHERE K = :K", {{"K", k}});
            if (c.error) {
                EXPECT_TRUE(got.IsNull()) << sql << " kept " << VarToStr(got);  // nothing of the failed statement
                continue;
            }
            // Whether the value is NULL is compared apart from the value itself, so the result
            // does not rest on how Variant's == treats Null.
            EXPECT_EQ(got.IsNull(), c.kept.IsNull()) << sql << " with " << VarToStr(c.value);
            EXPECT_TRUE(got == c.kept) << sql << " with " << VarToStr(c.value) << ": " << VarToStr(got);
        }
    }
    std::string message;
    // The key 9000 lies beyond those used in the loop. The message must count characters: four in
    // the text against the three that T allows.
    Params tooLong{{"K", 9000}, {"V", "abcd"}};
    OraCode([&] { s->Execute("INSERT INTO KODRU_MAT.TESTE_GUARDA (K, T) VALUES (:K, :V)", tooLong); }, &message);
    EXPECT_EQ(message, "ORA-12899: value too large for column (actual: 4, maximum: 3)");
    erp.Exec("DROP TABLE KODRU_MAT.TESTE_GUARDA");
}

TEST(ErpdbSequences, SharedBySessionsAndNeverRolledBack) {
    ErpDb erp;
    erp.Exec("CREATE SEQUENCE KODRU_MAT.SQ_TESTE START WITH 10 INCREMENT BY 5");
    auto a = erp.Connect();
    auto b = erp.Connect();
    const char* next = "SELECT KODRU_MAT.SQ_TESTE.NEXTVAL SEQUENCIAL FROM DUAL";
    const char* curr = "SELECT KODRU_MAT.SQ_TESTE.CURRVAL FROM DUAL";
    // CURRVAL belongs to the session and not to the sequence, so it raises ORA-08002 until this
    // session has drawn a value.
    EXPECT_EQ(OraCode([&] { a->Query(curr); }), 8002);  // no NEXTVAL yet in this session
    EXPECT_EQ(a->QueryValue(next).AsInteger(), 10);
    // Session b draws 15 and rolls back, yet a gets 20 next: the rollback does not return the
    // number.
    b->StartTransaction();
    EXPECT_EQ(b->QueryValue(next).AsInteger(), 15);
    b->Rollback();
    EXPECT_EQ(a->QueryValue(next).AsInteger(), 20);
    // Each session keeps the value it drew last: b still has 15 although a has moved the sequence
    // on to 20.
    EXPECT_EQ(b->QueryValue(curr).AsInteger(), 15);
    EXPECT_EQ(a->QueryValue(curr).AsInteger(), 20);
}

// A NEXTVAL inside an INSERT that fails still takes its values, as in Oracle: the next draw in the
// same transaction, after its commit or after its rollback gives the next one, never one of them
// again. One row that fails before it is written, and rows of which the last fails after the
// first were written (the statement's own rollback takes those back).
TEST(ErpdbSequences, AValueDrawnByAFailedInsertIsNeverDrawnAgain) {
    ErpDb erp;
    erp.Exec("CREATE SEQUENCE KODRU_MAT.SQ_TESTE START WITH 10 INCREMENT BY 5");
    erp.Exec("CREATE TABLE KODRU_MAT.TESTE_SEQ (ID NUMBER PRIMARY KEY, X NUMBER NOT NULL)");
    erp.Exec("CREATE TABLE KODRU_MAT.TESTE_FONTE (ORDEM NUMBER, X NUMBER)");
    erp.Exec("INSERT INTO KODRU_MAT.TESTE_FONTE (ORDEM, X) VALUES (1, 3)");
    // The NULL makes the second source row fail: F.X + :X is NULL whatever is bound, and the
    // target's X does not accept it.
    erp.Exec("INSERT INTO KODRU_MAT.TESTE_FONTE (ORDEM, X) VALUES (2, NULL)");
    auto a = erp.Connect();
    auto b = erp.Connect();
    auto Executa = [&](const std::string& sql, const Variant& x) {
        vs::data::Params p{{"X", x}};
        return a->Execute(sql, p);
    };
    const std::string umaLinha = "INSERT INTO KODRU_MAT.TESTE_SEQ (ID, X) VALUES (KODRU_MAT.SQ_TESTE.NEXTVAL, :X)";
    // The order matters: the good source row must be written first, so that the failure of the
    // second has something to undo.
    const std::string linhas = "INSERT INTO KODRU_MAT.TESTE_SEQ (ID, X) SELECT KODRU_MAT.SQ_TESTE.NEXTVAL, F.X + :X "
                               "FROM KODRU_MAT.TESTE_FONTE F ORDER BY F.ORDEM";
    const char* next = "SELECT KODRU_MAT.SQ_TESTE.NEXTVAL FROM DUAL";
    const char* ultimo = "SELECT MAX(ID) FROM KODRU_MAT.TESTE_SEQ";
    struct Caso {
        const char* nome;
        std::string falha;
        int tiradas;  // the values the failed statement drew
    } casos[] = {{"one row", umaLinha, 1},
                 {"rows, the last failing", linhas, 2},
                 {"rows, the last failing, inside a block", "BEGIN " + linhas + "; END;", 2}};
    int linhasFicam = 0;
    for (const Caso& c : casos) {
        for (bool confirma : {true, false}) {
            SCOPED_TRACE(std::string(c.nome) + (confirma ? ", committed" : ", rolled back"));
            a->StartTransaction();
            EXPECT_EQ(Executa(umaLinha, Variant(1.0)), 1);
            // The highest ID is the row just inserted, because the sequence rises and the rows
            // kept from earlier passes have lower numbers.
            const int64_t primeiro = a->QueryValue(ultimo).AsInteger();
            // The single row fails through a NULL bind. The multi-row forms bind 0, so that their
            // first row is valid and the failure comes from the second source row.
            EXPECT_EQ(OraCode([&] { Executa(c.falha, c.tiradas == 1 ? Variant::Null() : Variant(0.0)); }), 1400);
            EXPECT_EQ(Executa(umaLinha, Variant(2.0)), 1);
            // In the first pass primeiro is 10, the failed insert uses up 15, and the next good
            // row gets 20, which is 10 + 5 * 2. With two values lost, the good row lies 15 above
            // primeiro.
            EXPECT_EQ(a->QueryValue(ultimo).AsInteger(), primeiro + 5 * (c.tiradas + 1));
            // Just the good row after the failure may lie above primeiro; a second one would be a
            // leftover of the failed statement's first row.
            EXPECT_EQ(a->QueryValue("SELECT COUNT(*) FROM KODRU_MAT.TESTE_SEQ WHERE ID > :P", {{"P", Variant(primeiro)}}).AsInteger(), 1);
            if (confirma) {
                a->Commit();
                // A committed pass keeps its two good rows and a rolled back pass keeps none,
                // which is the total checked at the end.
                linhasFicam += 2;
            } else {
                a->Rollback();
            }
            // The draw comes from the other session, after the commit or rollback, so it shows the
            // position of the shared sequence. In the first pass it is 25, which is 10 + 5 * 3.
            EXPECT_EQ(b->QueryValue(next).AsInteger(), primeiro + 5 * (c.tiradas + 2));
        }
    }
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.TESTE_SEQ").AsInteger(), linhasFicam);
    erp.Exec("DROP TABLE KODRU_MAT.TESTE_SEQ");
    erp.Exec("DROP TABLE KODRU_MAT.TESTE_FONTE");
}

// Gives each test a database file of its own, named after the test. The files are removed before
// the test as well as after it, so what an interrupted run left behind is not opened as existing
// data.
class ErpdbFile : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = std::filesystem::temp_directory_path() /
                ("vs_erpdb_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db");
        Remove();
    }
    void TearDown() override { Remove(); }
    void Remove() {
        // SQLite keeps recent changes in -wal and its index in -shm, and reads them together with
        // the main file, so the three have to be removed together.
        for (const char* ext : {"", "-wal", "-shm"}) std::filesystem::remove(path_.string() + ext);
    }
    // Includes the log because committed pages may not have reached the main file yet. A file that
    // does not exist adds nothing.
    std::string FileBytes() {
        std::string all;
        for (const char* ext : {"", "-wal"}) {
            std::ifstream in(path_.string() + ext, std::ios::binary);
            all.append(std::istreambuf_iterator<char>(in), {});
        }
        return all;
    }
    // The file's new database with its schema and a user, MARIA, of `password`.
    std::shared_ptr<vs::erpdb::Database> Cria() {
        auto db = vs::erpdb::Engine::Instance().Open("VS_FILE_TEST", path_.string());
        db->LoadSchema();
        db->CreateUser("MARIA", password, 64);
        return db;
    }
    const std::string password = vs::test::TestSettings().password;
    std::filesystem::path path_;
};

TEST_F(ErpdbFile, KeepsDataUsersAndSequencesAcrossOpenings) {
    {
        // The block's end releases both the session and the database. The data can then come back
        // only from the file.
        auto db = Cria();
        auto s = db->Connect("MARIA", password);
        s->Execute("CREATE SEQUENCE KODRU.SQ_ARQUIVO");
        EXPECT_EQ(s->QueryValue("SELECT KODRU.SQ_ARQUIVO.NEXTVAL FROM DUAL").AsInteger(), 1);
        EXPECT_EQ(s->QueryValue("SELECT KODRU.SQ_ARQUIVO.NEXTVAL FROM DUAL").AsInteger(), 2);
        s->Execute("INSERT INTO KODRU_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'UM')");
        // The host's hand-off rows, password included, stay in the session's temporary table.
        s->Execute("INSERT INTO kodru.kodru_session (name, n_value, c_value) VALUES ('*BDE*PASSWORD', 1, 'Hand.Off.Secret')");
        EXPECT_EQ(s->QueryValue("SELECT COUNT(*) FROM kodru.kodru_session").AsInteger(), 1);
    }
    // If the engine still had the database open, the next Open could return the same object and
    // the rest would prove nothing about the file.
    ASSERT_FALSE(vs::erpdb::Engine::Instance().Find("VS_FILE_TEST"));
    std::string bytes = FileBytes();
    // MARIA must be able to log in after reopening, yet the plain text of her password may appear
    // neither in the file nor in its log.
    EXPECT_EQ(bytes.find(password), std::string::npos);
    EXPECT_EQ(bytes.find("Hand.Off.Secret"), std::string::npos);

    auto db = vs::erpdb::Engine::Instance().Open("VS_FILE_TEST", path_.string());
    EXPECT_TRUE(db->SchemaLoaded());
    db->LoadSchema();  // nothing to do the second time
    EXPECT_EQ(OraCode([&] { db->Connect("MARIA", "errada"); }), 1017);
    auto s = db->Connect("MARIA", password);
    EXPECT_EQ(s->QueryValue("SELECT RAZAO_SOCIAL FROM KODRU_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1").AsString(), "UM");
    // 1 and 2 were drawn before closing, so the sequence goes on with 3: its position is stored in
    // the file, and closing skips no numbers.
    EXPECT_EQ(s->QueryValue("SELECT KODRU.SQ_ARQUIVO.NEXTVAL FROM DUAL").AsInteger(), 3);
    EXPECT_EQ(s->QueryValue("SELECT COUNT(*) FROM kodru.kodru_session").AsInteger(), 0);
}

// A data folder made before the invoice's items index carried the material and the ledger line
// still opens, and reads an invoice's materials and lines as a new one does; in both, a changed
// item is read changed, from the index as from the row.
TEST_F(ErpdbFile, AFileOfTheEarlierItemsIndexReadsTheInvoicesItemsAsANewOne) {
    // A query with its invoice number and the answers expected before and after item 12 is
    // changed. Rows whose ID_ITEM_NOTA is NULL match nothing in an IN list, so items without a
    // line do not find each other.
    struct Caso {
        const char* sql;
        double nota;
        const char* antes;
        const char* depois;  // once item 12 is material 9 with line 503
    } casos[] = {
        {"SELECT L.CODIGO_MATERIAL FROM KODRU_MAT.ITEM_ENTRADA L WHERE L.SEQUENCIAL_NOTA_ENTRADA = :N"
         " ORDER BY L.SEQUENCIAL_ITEM_ENTRADA",
         1, "7;7;8;", "7;7;9;"},
        {"SELECT DISTINCT L.CODIGO_MATERIAL FROM KODRU_MAT.ITEM_ENTRADA L WHERE L.SEQUENCIAL_NOTA_ENTRADA = :N"
         " ORDER BY 1",
         1, "7;8;", "7;9;"},
        {"SELECT I.SEQUENCIAL_ITEM_ENTRADA FROM KODRU_MAT.ITEM_ENTRADA I WHERE I.CODIGO_MATERIAL IN"
         " (SELECT L.CODIGO_MATERIAL FROM KODRU_MAT.ITEM_ENTRADA L WHERE L.SEQUENCIAL_NOTA_ENTRADA = :N)"
         " ORDER BY 1",
         2, "20;", "12;20;"},
        {"SELECT CASE WHEN EXISTS (SELECT 1 FROM KODRU_MAT.ITEM_ENTRADA L WHERE L.SEQUENCIAL_NOTA_ENTRADA = :N"
         " AND L.ID_ITEM_NOTA IS NOT NULL) THEN 1 ELSE 0 END FROM DUAL",
         3, "0;", "0;"},
        {"SELECT CASE WHEN EXISTS (SELECT 1 FROM KODRU_MAT.ITEM_ENTRADA L WHERE L.SEQUENCIAL_NOTA_ENTRADA = :N"
         " AND L.ID_ITEM_NOTA IS NOT NULL) THEN 1 ELSE 0 END FROM DUAL",
         1, "1;", "1;"},
        {"SELECT I.SEQUENCIAL_ITEM_ENTRADA FROM KODRU_MAT.ITEM_ENTRADA I WHERE I.ID_ITEM_NOTA IN"
         " (SELECT L.ID_ITEM_NOTA FROM KODRU_MAT.ITEM_ENTRADA L WHERE L.SEQUENCIAL_NOTA_ENTRADA = :N) ORDER BY 1",
         1, "11;", "11;12;"},
    };
    // Joins the first column of all rows with semicolons, so that order and repeated values count
    // too: the materials of invoice 1 read 7;7;8; and, with DISTINCT, 7;8;.
    auto le = [&](vs::erpdb::Session& s, bool mudado, const std::string& layout) {
        for (const Caso& c : casos) {
            std::string got;
            for (auto& row : s.Query(c.sql, {{"N", Variant(c.nota)}})) got += row[0].AsString() + ";";
            EXPECT_EQ(got, mudado ? c.depois : c.antes) << layout << ": " << c.sql << " :N=" << c.nota;
        }
    };
    auto colunasDoIndice = [&] {
        sqlite3* f = nullptr;
        EXPECT_EQ(sqlite3_open(path_.c_str(), &f), SQLITE_OK);
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(f, "SELECT COUNT(*) FROM pragma_index_info('KODRU_MAT__ITEM_ENTRADA_NOTA')", -1, &q, nullptr);
        int n = q && sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int(q, 0) : -1;
        sqlite3_finalize(q);
        sqlite3_close(f);
        return n;
    };
    // the invoice's items index made again with `colunas`, the file closed
    auto indiceDosItens = [&](const std::string& colunas) {
        // Rebuilds the index without the engine, so it must run while no database is open on the
        // file. The one call runs both the DROP and the CREATE.
        sqlite3* f = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &f), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(f,
                               ("DROP INDEX \"KODRU_MAT__ITEM_ENTRADA_NOTA\"; CREATE INDEX \"KODRU_MAT__ITEM_ENTRADA_NOTA\""
                                " ON \"KODRU_MAT__ITEM_ENTRADA\" (" + colunas + ")").c_str(),
                               nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(f);
        sqlite3_close(f);
    };
    auto muda = [](vs::erpdb::Session& s) {
        EXPECT_EQ(s.Execute("UPDATE KODRU_MAT.ITEM_ENTRADA SET CODIGO_MATERIAL = 9, ID_ITEM_NOTA = 503"
                            " WHERE SEQUENCIAL_ITEM_ENTRADA = 12"),
                  1);
    };
    {
        auto db = Cria();
        auto s = db->Connect("MARIA", password);
        for (int nota : {1, 2, 3}) {
            Params p{{"N", Variant(nota)}};
            s->Execute("INSERT INTO KODRU_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA) VALUES (:N)", p);
        }
        struct Item {
            int item, nota, material;
            Variant linha;
        } itens[] = {{10, 1, 7, Variant::Null()}, {11, 1, 7, Variant(501)}, {12, 1, 8, Variant::Null()},
                     {20, 2, 9, Variant(502)},    {30, 3, 8, Variant::Null()}};
        for (const Item& i : itens) {
            Params p{{"I", Variant(i.item)}, {"N", Variant(i.nota)}, {"M", Variant(i.material)}, {"L", i.linha}};
            s->Execute("INSERT INTO KODRU_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA,"
                       " CODIGO_MATERIAL, ID_ITEM_NOTA) VALUES (:I, :N, :M, :L)",
                       p);
        }
        le(*s, false, "new");
    }
    ASSERT_EQ(colunasDoIndice(), 4);
    // the file as the earlier schema left it
    indiceDosItens("\"SEQUENCIAL_NOTA_ENTRADA\", \"SEQUENCIAL_ITEM_ENTRADA\"");
    ASSERT_EQ(colunasDoIndice(), 2);
    {
        auto db = vs::erpdb::Engine::Instance().Open("VS_FILE_TEST", path_.string());
        EXPECT_TRUE(db->SchemaLoaded());
        db->LoadSchema();
        auto s = db->Connect("MARIA", password);
        le(*s, false, "earlier");
        // The change is read back inside the transaction and then rolled back, so the last pass
        // starts from the same rows as this one.
        s->StartTransaction();
        muda(*s);
        le(*s, true, "earlier");
        s->Rollback();
    }
    // and the layout of today, changed the same way
    indiceDosItens("\"SEQUENCIAL_NOTA_ENTRADA\", \"SEQUENCIAL_ITEM_ENTRADA\", \"CODIGO_MATERIAL\", \"ID_ITEM_NOTA\"");
    ASSERT_EQ(colunasDoIndice(), 4);
    auto db = vs::erpdb::Engine::Instance().Open("VS_FILE_TEST", path_.string());
    auto s = db->Connect("MARIA", password);
    le(*s, false, "new");
    muda(*s);
    le(*s, true, "new");
}

// A commit that fills the log leaves its write-back to the database's own thread: the log still
// reaches the file while the session goes on, and again after the next fill.
TEST_F(ErpdbFile, TheLogIsWrittenBackToTheFileWhileTheSessionStaysOpen) {
    auto db = Cria();
    auto s = db->Connect("MARIA", password);
    s->Execute("CREATE TABLE KODRU.TESTE_LOG (K NUMBER(10) NOT NULL PRIMARY KEY, T VARCHAR2(4000))");
    // At 3900 characters, two rows do not fit in one page of 4096 bytes, so each row needs a page
    // of its own.
    const std::string texto(3900, 'x');
    // Measures the main file without the log, so growth shows that pages were really written back.
    auto tamanho = [&] { return std::filesystem::file_size(path_); };
    int k = 0;
    for (int lote = 0; lote < 2; ++lote) {
        // Well past the log's threshold of 1,000 pages, one page a row.
        for (int i = 0; i < 1500; ++i) {
            Params linha{{"K", Variant(++k)}, {"T", Variant(texto)}};
            s->Execute("INSERT INTO KODRU.TESTE_LOG (K, T) VALUES (:K, :T)", linha);
        }
        s->Commit();
        // The first batch must bring the file to 1500 * 4096 = 6,144,000 bytes and the second to
        // twice that. k goes on counting across batches, so the second write-back cannot pass on
        // the growth of the first.
        const auto linhas = static_cast<std::uintmax_t>(k) * 4096;
        // The write-back runs on another thread, so the size is polled: up to 400 waits of 50 ms,
        // about 20 seconds, ending as soon as the size is reached.
        for (int espera = 0; espera < 400 && tamanho() < linhas; ++espera)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_GE(tamanho(), linhas) << "batch " << lote;
    }
    EXPECT_EQ(s->QueryValue("SELECT COUNT(*) FROM KODRU.TESTE_LOG").AsInteger(), k);
}

TEST(ErpdbFixture, EachFixtureIsAFreshDatabase) {
    ErpDb first;
    first.SetConfig({{"ATIVA_LOG_AUDITORIA", 0}});
    // The second call must change the existing configuration row and not add another; the 0 set by
    // the first call has to survive it.
    first.SetConfig({{"ATIVA_NOTA_ENTRADA_UNIFICADA", 1}, {"IMPRIME_NOTA_ENTRADA", "ex_ImprimeNotaEntradaNimbe"}});
    auto rows = first.Rows("SELECT ATIVA_LOG_AUDITORIA, ATIVA_NOTA_ENTRADA_UNIFICADA, IMPRIME_NOTA_ENTRADA FROM KODRU.CONFIG_KODRU");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].AsInteger(), 0);
    EXPECT_EQ(rows[0][1].AsInteger(), 1);
    EXPECT_EQ(rows[0][2].AsString(), "ex_ImprimeNotaEntradaNimbe");
    // Opened while the first fixture is still alive, so separate names and an empty table show
    // that the two share no data.
    ErpDb second;
    EXPECT_NE(first.ServerName(), second.ServerName());
    EXPECT_EQ(second.Value("SELECT COUNT(*) FROM KODRU.CONFIG_KODRU").AsInteger(), 0);
}
