// The host on a company's PostgreSQL server database: velmorra-host with --db naming the
// server by a libpq URI (or the [database] settings) makes the schema and the demo company on
// an empty database and runs the main job there, with the values the embedded engine gives.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "erpdb/demo/DemoData.h"
#include "tests/host/HostProgram.h"
#include "tests/support/PgCluster.h"
#include "tests/support/PgRelay.h"

namespace {

namespace fs = std::filesystem;
using vs::test::Roda;
using vs::test::Saida;
using vs::test::Tem;
using vs::test::Termina;
using vs::test::PgCluster;

const char* const kSenha = "senha-do-servidor-81";
const char* const kSenhaContador = "senha-do-contador-86";


class ServerRoad : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto& pg = PgCluster::Instance();
        // The company's login: the schema's owner, who also installs the module's functions.
        pg.Exec("postgres", std::string("CREATE ROLE \"VELMORRA\" LOGIN SUPERUSER PASSWORD '") + kSenha + "'");
        // A login made in SQL without quotes: the server keeps it as contador.
        pg.Exec("postgres", std::string("CREATE ROLE CONTADOR LOGIN SUPERUSER PASSWORD '") + kSenhaContador + "'");
    }
    void SetUp() override {
        auto& pg = PgCluster::Instance();
        database = pg.CreateDatabase();
        home = fs::temp_directory_path() / ("vs_pgroad_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(home);
        fs::create_directories(home);
        std::ofstream(home / "velmorra.ini") << "[database]\nmodule=" << pg.ServerReadable(VS_PG_MODULE) << "\n";
    }
    void TearDown() override { fs::remove_all(home); }

    std::string Uri() const { return "postgresql:///" + database + "?host=" + PgCluster::Instance().Folder(); }

    Saida Host(const fs::path& pasta, const std::string& args) const { return HostWith(pasta, kSenha, args); }
    // The host with VS_ERP_PASSWORD `password` (nullptr: unset).
    static Saida HostWith(const fs::path& pasta, const char* password, const std::string& args) {
        std::string cmd = "env -u VS_ROLE_PASSWORD -u VS_ERP_USER -u VELMORRA_CHAVE_CRIPTOGRAFA -u VS_ERP_PASSWORD -u "
                          "PGPASSWORD " +
                          (password ? "VS_ERP_PASSWORD='" + std::string(password) + "' " : std::string()) +
                          "VELMORRA_HOME='" + pasta.string() + "' '" VS_HOST_EXE "' " + args + " 2>&1";
        return Roda(cmd);
    }
    std::string Valor(const std::string& sql) const {
        auto c = PgCluster::Instance().Column(database, sql);
        return c.empty() ? "" : c[0];
    }

    // The main job's work on the server: each supplier's document imported, closed with its
    // payables, confirmed to the tax authority where the demo confirms it, and printed; the
    // values are the demo documents' own, as on the embedded engine.
    void ExpectTheMainJobDone(const Saida& s) const {
        struct Documento {
            const char* chave;
            const char* nota;  // number, supplier, total, items
            const char* titulos;
            const char* naPagina;
            bool confirma;
        };
        const Documento docs[] = {
            {"35261218734205000166550010000314571528164932", "31457 201 21358.80 4", "2027-01-09=10679.40;2027-02-08=10679.40",
             "EMBALAGENS TORVALE", true},
            {"41261228390561000163550010000022081704319856", "2208 202 7985.80 3", "2027-01-10=7985.80", "HIGIQUIMICA", true},
            {"35261230917642000110570010000882141402751360", "88214 203 1180.00 1", "2027-01-09=1180.00", "RODAVIA", false},
        };
        for (const Documento& d : docs) {
            SCOPED_TRACE(d.chave);
            const std::string where = " FROM \"KODRU_MAT\".\"NOTA_ENTRADA\" n WHERE n.\"CHAVE_ACESSO_NFE\" = '" +
                                      std::string(d.chave) + "'";
            EXPECT_EQ(Valor("SELECT n.\"NOTA_ENTRADA\" || ' ' || n.\"CODIGO_FORNECEDOR\" || ' ' || round(n.\"VALOR_TOTAL\", 2) "
                            "|| ' ' || (SELECT count(*) FROM \"KODRU_MAT\".\"ITEM_ENTRADA\" i WHERE i.\"SEQUENCIAL_NOTA_ENTRADA\" "
                            "= n.\"SEQUENCIAL_NOTA_ENTRADA\")" + where),
                      d.nota)
                << s.texto;
            EXPECT_EQ(Valor("SELECT position(n.\"SITUACAO\" in 'DVF') > 0" + where), "t") << s.texto;
            EXPECT_EQ(Valor("SELECT string_agg(to_char(t.\"DATA_VENCIMENTO\", 'YYYY-MM-DD') || '=' || round(t.\"VALOR\", 2), ';' "
                            "ORDER BY t.\"DATA_VENCIMENTO\") FROM \"KODRU_FIN\".\"TITULO_PAGAR\" t JOIN \"KODRU_MAT\".\"NOTA_ENTRADA\" "
                            "n USING (\"SEQUENCIAL_NOTA_ENTRADA\") WHERE n.\"CHAVE_ACESSO_NFE\" = '" + std::string(d.chave) + "'"),
                      d.titulos);
            EXPECT_EQ(Valor("SELECT count(*) FROM \"KODRU_NFE\".\"HISTORICO_MANIFESTO\" WHERE \"EVENTO\" = '1' AND "
                            "\"CHAVE_ACESSO\" = '" + std::string(d.chave) + "'"),
                      d.confirma ? "1" : "0");
            EXPECT_EQ(Tem(s.texto, std::string("registered event 210200 ") + d.chave), d.confirma) << s.texto;
            const std::string seq = Valor("SELECT n.\"SEQUENCIAL_NOTA_ENTRADA\"" + where);
            std::ifstream in(home / "impressoes" / ("nota-entrada-" + seq + ".txt"), std::ios::binary);
            std::string pagina((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_TRUE(Tem(pagina, std::string(d.nota).substr(0, std::string(d.nota).find(' ')))) << pagina;
            EXPECT_TRUE(Tem(pagina, d.naPagina)) << pagina;
        }
    }

    std::string database;
    fs::path home;
};

// The server named by a URI on the command line or by the [database] settings: an empty
// database is given the schema and the demo company once, by the settings' login with the
// settings' password (never printed), and the main job runs there.
TEST_F(ServerRoad, DemoOnAnEmptyServerDatabaseMakesTheSchemaAndTheCompanyOnceAndRunsTheMainJob) {
    for (bool uri : {true, false}) {
        SCOPED_TRACE(uri ? "--db URI" : "[database] settings");
        if (!uri) {
            database = PgCluster::Instance().CreateDatabase();
            std::ofstream(home / "velmorra.ini") << "[database]\nengine=postgresql\nhost=" << PgCluster::Instance().Folder()
                                                 << "\ndatabase=" << database << "\nmodule="
                                                 << PgCluster::Instance().ServerReadable(VS_PG_MODULE) << "\n";
        }
        const std::string args = uri ? "--db '" + Uri() + "' demo" : "demo";
        Saida s = Host(home, args);
        EXPECT_TRUE(Tem(s.texto, "the ERP schema created on the database " + database + " on the PostgreSQL server"))
            << s.texto;
        EXPECT_TRUE(Tem(s.texto, "demo company written")) << s.texto;
        EXPECT_FALSE(Tem(s.texto, kSenha)) << s.texto;
        EXPECT_EQ(Valor("SELECT \"RAZAO_SOCIAL\" FROM \"KODRU_FIS\".\"EMPRESA\" WHERE \"CODIGO_EMPRESA\" = 1"),
                  "FRIGORIFICO CAMPO ALTO LTDA");
        EXPECT_EQ(Valor("SELECT count(*) FROM information_schema.schemata WHERE schema_name LIKE 'KODRU%'"),
                  Valor("SELECT count(DISTINCT table_schema) FROM information_schema.tables WHERE table_schema LIKE 'KODRU%'"));
        // Again on the same database: nothing made a second time.
        Saida again = Host(home, args);
        EXPECT_FALSE(Tem(again.texto, "the ERP schema created")) << again.texto;
        EXPECT_FALSE(Tem(again.texto, "demo company written")) << again.texto;
        EXPECT_EQ(Valor("SELECT count(*) FROM \"KODRU_FIS\".\"EMPRESA\""), "2");  // the plant and its branch
        EXPECT_EQ(s.rc, 0) << s.texto;
        EXPECT_FALSE(Tem(s.texto, "ORA-")) << s.texto;
        ExpectTheMainJobDone(s);
    }
}

// The login as the README's road makes it, on a server reached over TCP by its name: the URI's
// user and password before the settings' and the environment's; a password the host made up is
// never sent to a server; a refusal says which login on which server, and the server is named
// as the user gave it. A login made in SQL without quotes (lower case) is taken.
TEST_F(ServerRoad, TheLoginComesFromTheUriThenTheSettingsAndARefusalSaysWhichLoginOnWhichServer) {
    vs::test::PgRelay relay(PgCluster::Instance().Folder());
    const std::string server = "localhost:" + std::to_string(relay.Port());
    const std::string module = "module=" + PgCluster::Instance().ServerReadable(VS_PG_MODULE) + "\n";
    auto uri = [&](const std::string& login, const std::string& db) { return "'postgresql://" + login + server + "/" + db + "'"; };
    struct Case {
        const char* what;
        std::string ini;       // [database] lines besides module
        const char* password;  // VS_ERP_PASSWORD
        std::string login;     // the URI's "user:password@", or ""
        std::string db;
        int rc;
        std::string said;
    } cases[] = {
        {"the URI's login before the settings'", "user=OUTRO\npassword=errada\n", "errada-tambem",
         std::string("VELMORRA:") + kSenha + "@", database, 0, "(server VELMORRA), user VELMORRA"},
        {"the settings' password where the URI has none", std::string("password=") + kSenha + "\n", nullptr, "", database, 0,
         "database " + database + " on the PostgreSQL server " + server},
        {"the URI's password, wrong, before a right one in the environment", "", kSenha, "VELMORRA:errada@", database, 1,
         "the PostgreSQL server " + server + " refused the login VELMORRA with the password given"},
        {"no password anywhere: none made up, the refusal says so", "", nullptr, "", database, 1,
         "the PostgreSQL server " + server + " asks a password of the login VELMORRA and none was given"},
        {"a login made in SQL without quotes", "user=CONTADOR\n", kSenhaContador, "", database, 0, "user CONTADOR"},
        {"a login the server does not have", "", kSenha, "NINGUEM@", database, 1,
         "refused the login NINGUEM with the password given, or has no such login (ninguem was tried too: a login "
         "created in SQL without quotes"},
        {"a database the server does not have", "", kSenha, "", "nenhuma", 1,
         "the PostgreSQL server " + server + " has no database nenhuma"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(home);
        fs::create_directories(home);
        std::ofstream(home / "velmorra.ini") << "[database]\n" << module << c.ini;
        Saida s = HostWith(home, c.password, "--db " + uri(c.login, c.db) + " nota-entrada");
        EXPECT_EQ(s.rc, c.rc) << s.texto;
        EXPECT_TRUE(Tem(s.texto, c.said)) << s.texto;
        for (const char* secret : {kSenha, kSenhaContador, "errada"}) EXPECT_FALSE(Tem(s.texto, secret)) << s.texto;
        std::ifstream in(home / "velmorra.ini");
        const std::string ini((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (c.ini.find("password=") == std::string::npos) {
            EXPECT_FALSE(Tem(ini, "\npassword=")) << ini;
        }
    }
}

// The server's functions are installed from the module the settings name, and only from it:
// without one, or with one the server cannot load, the host says where this build's module is
// and leaves the database without a schema.
TEST_F(ServerRoad, TheFunctionsComeFromTheSettingsModuleOnly) {
    const std::string module = PgCluster::Instance().ServerReadable(VS_PG_MODULE);
    struct Case {
        const char* what;
        std::string module;  // the setting; "" none
        int rc;
        std::string said;
    } cases[] = {
        {"no module set", "", 1, "names no server module for its functions: copy "},
        {"a module the server cannot read", "/nenhuma/pasta/vs_erpdb_pg.so", 1,
         "cannot load the server module /nenhuma/pasta/vs_erpdb_pg.so"},
        {"the module set", module, 0, "its functions are served by the server module " + module},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(home / "velmorra.ini") << "[database]\nmodule=" << c.module << "\n";
        Saida s = Host(home, "--db '" + Uri() + "' nota-entrada");
        EXPECT_EQ(s.rc, c.rc) << s.texto;
        EXPECT_TRUE(Tem(s.texto, c.said)) << s.texto;
        if (c.rc != 0) {
            EXPECT_TRUE(Tem(s.texto, "vs_erpdb_pg.so")) << s.texto;
            EXPECT_EQ(Valor("SELECT count(*) FROM pg_namespace WHERE nspname LIKE 'KODRU%'"), "0");
        }
    }
    // Every C function of the schemas is the settings' module, none the build tree's.
    const std::string functions = "SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                                  "WHERE n.nspname LIKE 'KODRU%' AND p.probin IS NOT NULL";
    EXPECT_NE(Valor(functions), "0");
    EXPECT_EQ(Valor(functions + " AND p.probin <> '" + module + "'"), "0");
}

// A superuser's transaction holding a table locked: a host's statement that reaches the table
// waits there until the gate opens, so that something can happen to it in the middle of its step.
// The transaction is a prepared one, so that the loss cannot free the table before it reaches
// the host's own server process (a restart ends every process, the gate's among them).
class Gate {
public:
    Gate(const std::string& database, const std::string& table) : database_(database) {
        PgCluster::Instance().Exec(database, "BEGIN; LOCK TABLE " + table +
                                                 " IN ACCESS EXCLUSIVE MODE; PREPARE TRANSACTION 'vs_gate'");
    }
    ~Gate() {
        try {
            Open();
        } catch (const std::exception&) {
        }
    }
    // The server process of the host's session waiting at the gate ("" when none came in time).
    std::string Waiting() const {
        for (int i = 0; i < 1200; ++i) {
            auto pid = PgCluster::Instance().Column("postgres", "SELECT pid FROM pg_stat_activity WHERE wait_event_type = "
                                                                "'Lock' AND datname = '" + database_ + "'");
            if (!pid.empty()) return pid[0];
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return "";
    }
    void Open() {
        if (!open_) PgCluster::Instance().Exec(database_, "COMMIT PREPARED 'vs_gate'");
        open_ = true;
    }

private:
    std::string database_;
    bool open_ = false;
};

// The connection lost in the middle of a step (the server process ended, the server restarted
// fast or immediately, the network gone): the step fails with the clear message and the run
// does not end as a success; nothing of the step is half written; the next run goes on where the
// inbox says (an import that wrote nothing imports again, one saved and not closed is told so).
TEST_F(ServerRoad, ALostConnectionInTheMiddleOfAStepFailsItClearlyAndNothingIsHalfWritten) {
    auto& pg = PgCluster::Instance();
    vs::test::PgRelay relay(pg.Folder());
    const std::string uri = "'postgresql://localhost:" + std::to_string(relay.Port()) + "/" + database + "'";
    const fs::path nfe = home / vs::erpdb::demo::kNFeRegular;
    std::ofstream(nfe, std::ios::binary) << vs::erpdb::demo::Documento(vs::erpdb::demo::kNFeRegular)->texto;
    const std::string key = "35261218734205000166550010000314571528164932";
    const std::string invoice = " FROM \"KODRU_MAT\".\"NOTA_ENTRADA\" WHERE \"CHAVE_ACESSO_NFE\" = '" + key + "'";
    Saida made = Host(home, "--db " + uri + " nota-entrada");  // the schema, before any gate
    ASSERT_EQ(made.rc, 0) << made.texto;
    struct Loss {
        const char* what;
        std::function<void(const std::string& pid)> happen;
    } losses[] = {
        {"the server process ended", [&](const std::string& pid) { pg.Exec("postgres", "SELECT pg_terminate_backend(" + pid + ")"); }},
        {"the server restarted, fast", [&](const std::string&) { pg.Restart(false); }},
        {"the server restarted, immediate", [&](const std::string&) { pg.Restart(true); }},
        {"the network went away", [&](const std::string&) { relay.Cut(); }},
    };
    // The host's run with its step held at the gate on `table` while the connection is lost.
    auto lost = [&](const Loss& loss, const std::string& table, const std::string& args) {
        Gate gate(database, table);
        Saida s;
        std::thread run([&] { s = Host(home, "--db " + uri + " " + args); });
        const std::string pid = gate.Waiting();
        EXPECT_FALSE(pid.empty()) << "the step never reached " << table;
        if (!pid.empty()) loss.happen(pid);
        gate.Open();
        run.join();
        EXPECT_EQ(s.rc, 1) << s.texto;
        EXPECT_TRUE(Tem(s.texto, "a conexão com o servidor de banco de dados caiu")) << s.texto;
        return s;
    };
    for (const Loss& loss : losses) {
        SCOPED_TRACE(loss.what);
        pg.Exec(database, "DELETE FROM \"KODRU_MAT\".\"NOTA_ENTRADA\"");
        {
            SCOPED_TRACE("the import, as it writes the items");
            // (after a restart the host's own next read may come while the server still starts: the
            // run then ends there, with the same message)
            lost(loss, "\"KODRU_MAT\".\"ITEM_ENTRADA\"", "import '" + nfe.string() + "'");
            EXPECT_EQ(Valor("SELECT count(*)" + invoice), "0");
            // nothing was written: the document imports again, whole, and closes
            Saida again = Host(home, "--db " + uri + " import '" + nfe.string() + "'");
            EXPECT_EQ(again.rc, 0) << again.texto;
            EXPECT_EQ(Valor("SELECT count(*) FROM \"KODRU_MAT\".\"ITEM_ENTRADA\" i JOIN \"KODRU_MAT\".\"NOTA_ENTRADA\" n "
                            "USING (\"SEQUENCIAL_NOTA_ENTRADA\") WHERE n.\"CHAVE_ACESSO_NFE\" = '" + key +
                            "' AND n.\"SITUACAO\" <> 'A'"),
                      "4");
        }
        const std::string seq = Valor("SELECT \"SEQUENCIAL_NOTA_ENTRADA\"" + invoice);
        {
            SCOPED_TRACE("the list, as it reads the invoices");
            lost(loss, "\"KODRU_MAT\".\"NOTA_ENTRADA\"", "nota-entrada");
        }
        {
            SCOPED_TRACE("the print, as it reads the invoice");
            Saida s = lost(loss, "\"KODRU_MAT\".\"NOTA_ENTRADA\"", "print ex_imprime_nota_entrada_zorbelinda " + seq);
            EXPECT_TRUE(Tem(s.texto, "the print failed")) << s.texto;
        }
    }
    {
        // The closing, after the save: the invoice stays saved, whole, and open, as the inbox tells.
        pg.Exec(database, "DELETE FROM \"KODRU_MAT\".\"NOTA_ENTRADA\"");
        Saida s = lost(losses[0], "\"KODRU_MAT\".\"NOTA_ENTRADA_DIVERGENCIA\"", "import '" + nfe.string() + "'");
        EXPECT_EQ(Valor("SELECT \"SITUACAO\" || ' ' || (SELECT count(*) FROM \"KODRU_MAT\".\"ITEM_ENTRADA\" i WHERE "
                        "i.\"SEQUENCIAL_NOTA_ENTRADA\" = n.\"SEQUENCIAL_NOTA_ENTRADA\") FROM \"KODRU_MAT\".\"NOTA_ENTRADA\" n "
                        "WHERE \"CHAVE_ACESSO_NFE\" = '" + key + "'"),
                  "A 4");
        // The user comes back later, when no import of it can still be under way.
        pg.Exec(database, "UPDATE \"KODRU_MAT\".\"NOTA_ENTRADA\" SET \"DATA_CRIACAO\" = \"DATA_CRIACAO\" - interval '1 day'");
        Saida again = Host(home, "--db " + uri + " import '" + nfe.string() + "'");
        EXPECT_TRUE(Tem(again.texto, "A importação parou com a nota salva e não fechada")) << again.texto;
    }
}

// Two hosts with data folders of their own start at once on one empty server database: one
// makes the schema and the demo company, the other waits for it and finds them made; both go
// on with the main job.
TEST_F(ServerRoad, TwoHostsOnOneEmptyServerDatabaseAtOnceMakeTheSchemaAndTheCompanyOnce) {
    const fs::path outra = home / "outra";
    fs::create_directories(outra);
    fs::copy_file(home / "velmorra.ini", outra / "velmorra.ini");
    const std::string args = "--db '" + Uri() + "' demo";
    Saida a, b;
    std::thread t([&] { b = Host(outra, args); });
    a = Host(home, args);
    t.join();
    int schemas = 0, companies = 0;
    for (const Saida* s : {&a, &b}) {
        schemas += Tem(s->texto, "the ERP schema created") ? 1 : 0;
        companies += Tem(s->texto, "demo company written") ? 1 : 0;
        EXPECT_FALSE(Tem(s->texto, "ORA-00001")) << s->texto;
        EXPECT_FALSE(Tem(s->texto, "ORA-00955")) << s->texto;
    }
    EXPECT_EQ(schemas, 1) << a.texto << b.texto;
    EXPECT_EQ(companies, 1) << a.texto << b.texto;
    EXPECT_EQ(Valor("SELECT count(*) FROM \"KODRU_FIS\".\"EMPRESA\""), "2");  // the plant and its branch
    for (const Saida* s : {&a, &b}) {
        EXPECT_EQ(s->rc, 0) << s->texto;
    }
}

// Two users importing two different documents at the same moment, each in a host with a data
// folder of its own, on one server database that is still empty: both find the schema and the
// company made once, both invoices are saved and confirmed, and each host tells only its own.
TEST_F(ServerRoad, TwoHostsImportingTwoDocumentsAtOnceOnOneServerDatabaseBothSucceed) {
    struct Usuario {
        const char* documento;
        const char* chave;
        fs::path casa;
        Saida s;
    } usuarios[] = {
        {vs::erpdb::demo::kNFeRegular, "35261218734205000166550010000314571528164932", home / "maria"},
        {vs::erpdb::demo::kNFeSimples, "41261228390561000163550010000022081704319856", home / "joao"},
    };
    for (auto& u : usuarios) {
        fs::create_directories(u.casa);
        fs::copy_file(home / "velmorra.ini", u.casa / "velmorra.ini");
        std::ofstream(u.casa / u.documento, std::ios::binary) << vs::erpdb::demo::Documento(u.documento)->texto;
    }
    auto importa = [&](Usuario& u) {
        u.s = Host(u.casa, "--db '" + Uri() + "' import '" + (u.casa / u.documento).string() + "'");
    };
    std::thread outro([&] { importa(usuarios[1]); });
    importa(usuarios[0]);
    outro.join();
    int schemas = 0;
    for (auto& u : usuarios) {
        SCOPED_TRACE(u.documento);
        schemas += Tem(u.s.texto, "the ERP schema created") ? 1 : 0;
        EXPECT_EQ(u.s.rc, 0) << u.s.texto;
        EXPECT_TRUE(Tem(u.s.texto, std::string("imported     ") + u.documento)) << u.s.texto;
        EXPECT_FALSE(Tem(u.s.texto, "ORA-")) << u.s.texto;
        EXPECT_EQ(Valor("SELECT count(*) FROM \"KODRU_MAT\".\"NOTA_ENTRADA\" WHERE \"CHAVE_ACESSO_NFE\" = '" +
                        std::string(u.chave) + "'"),
                  "1");
        // the recipient's confirmation went through each host's own fake authority
        EXPECT_EQ(Valor("SELECT count(*) FROM \"KODRU_NFE\".\"HISTORICO_MANIFESTO\" WHERE \"EVENTO\" = '1' AND "
                        "\"CHAVE_ACESSO\" = '" + std::string(u.chave) + "'"),
                  "1");
        EXPECT_TRUE(Tem(u.s.texto, std::string("registered event 210200 ") + u.chave)) << u.s.texto;
        for (auto& o : usuarios)
            if (&o != &u) {
                EXPECT_FALSE(Tem(u.s.texto, std::string("imported     ") + o.documento)) << u.s.texto;
            }
    }
    EXPECT_EQ(schemas, 1);
    EXPECT_EQ(Valor("SELECT count(*) FROM \"KODRU_MAT\".\"NOTA_ENTRADA\" WHERE \"CODIGO_FORNECEDOR\" IS NOT NULL"), "2");
    EXPECT_EQ(Valor("SELECT count(*) FROM \"KODRU_FIS\".\"EMPRESA\""), "2");  // the plant and its branch
}

}  // namespace
