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
#include <iterator>
#include <string>
#include <thread>

#include "erpdb/demo/DemoData.h"
#include "tests/support/PgCluster.h"
#include "tests/host/HostProgram.h"

namespace {

namespace fs = std::filesystem;
using vs::test::Roda;
using vs::test::Saida;
using vs::test::Tem;
using vs::test::Termina;
using vs::test::PgCluster;

const char* const kSenha = "senha-do-servidor-81";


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
