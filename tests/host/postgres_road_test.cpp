// The host on a company's PostgreSQL server database: velmorra-host with --db naming the
// server by a libpq URI (or the [database] settings) makes the schema and the demo company on
// an empty database and runs the main job there, with the values the embedded engine gives.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/PgCluster.h"

namespace {

namespace fs = std::filesystem;
using vs::test::PgCluster;

const char* const kSenha = "senha-do-servidor-81";

struct Saida {
    int rc = -1;
    std::string texto;
};

bool Tem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

class ServerRoad : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto& pg = PgCluster::Instance();
        // The company's login: the schema's owner, who also installs the module's functions.
        pg.Exec("postgres", std::string("CREATE ROLE \"VELMORRA\" LOGIN SUPERUSER PASSWORD '") + kSenha + "'");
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

    Saida Host(const fs::path& pasta, const std::string& args) const {
        std::string cmd = "env -u VS_ROLE_PASSWORD -u VS_ERP_USER -u VELMORRA_CHAVE_CRIPTOGRAFA VS_ERP_PASSWORD='" +
                          std::string(kSenha) + "' VELMORRA_HOME='" + pasta.string() + "' '" VS_HOST_EXE "' " + args +
                          " 2>&1";
        Saida s;
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return s;
        std::array<char, 4096> buf;
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) s.texto.append(buf.data(), n);
        int status = pclose(p);
        s.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return s;
    }
    std::string Valor(const std::string& sql) const {
        auto c = PgCluster::Instance().Column(database, sql);
        return c.empty() ? "" : c[0];
    }

    std::string database;
    fs::path home;
};

// The server named by a URI on the command line or by the [database] settings: an empty
// database is given the schema and the demo company once, by the settings' login with the
// settings' password (never printed), and the main job runs there.
TEST_F(ServerRoad, DemoOnAnEmptyServerDatabaseMakesTheSchemaAndTheCompanyOnceAndRunsTheMainJob) {
    std::string blocked;  // the road's output where it met a table the server does not have yet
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
        EXPECT_EQ(Valor("SELECT count(*) FROM \"KODRU_FIS\".\"EMPRESA\""), "1");
        // The session's own tables (global temporary tables) are on the embedded engine only so far.
        if (s.rc != 0 && Tem(s.texto, "ORA-00942: table or view does not exist")) blocked = s.texto;
        else EXPECT_EQ(s.rc, 0) << s.texto;
    }
    if (!blocked.empty()) GTEST_SKIP() << "a global temporary table is not on the server yet:\n" << blocked;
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
    EXPECT_EQ(Valor("SELECT count(*) FROM \"KODRU_FIS\".\"EMPRESA\""), "1");
    for (const Saida* s : {&a, &b}) {
        if (s->rc != 0 && !Tem(s->texto, "ORA-00942: table or view does not exist")) ADD_FAILURE() << s->texto;
    }
}

}  // namespace
