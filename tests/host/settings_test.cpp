// The host's lock wait setting: seconds from velmorra.ini or VS_LOCK_WAIT, the database's own
// default when neither says, and a text that is no number of seconds refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "host/client/Servidor.h"
#include "host/client/Settings.h"

namespace fs = std::filesystem;

TEST(HostSettings, LockWaitInSeconds) {
    fs::path home = fs::temp_directory_path() / ("vs_settings_" + std::to_string(::getpid()));
    fs::create_directories(home);
    ::setenv("VELMORRA_HOME", home.c_str(), 1);
    ::setenv("VS_ERP_PASSWORD", "Senha.De.Teste1", 1);
    ::setenv("VS_ROLE_PASSWORD", "Papel.De.Teste2", 1);
    ::setenv("VELMORRA_CHAVE_CRIPTOGRAFA", std::string(47, 'k').c_str(), 1);
    struct Case {
        const char* ini;  // the [database] line, "" none
        const char* env;  // VS_LOCK_WAIT, nullptr unset
        double seconds;   // -1 the database's default; -2 refused
    } cases[] = {
        {"", nullptr, -1},
        {"lock_wait=45", nullptr, 45},
        {"lock_wait=2.5", nullptr, 2.5},
        {"lock_wait=45", "10", 10},
        {"", "0", 0},
        {"lock_wait=muito", nullptr, -2},
        {"", "-3", -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ini) + " / " + (c.env ? c.env : "-"));
        std::ofstream(home / "velmorra.ini") << "[database]\n" << c.ini << "\n";
        if (c.env) ::setenv("VS_LOCK_WAIT", c.env, 1);
        else ::unsetenv("VS_LOCK_WAIT");
        if (c.seconds == -2) {
            EXPECT_THROW(vs::host::LoadSettings(), std::runtime_error);
        } else {
            EXPECT_DOUBLE_EQ(vs::host::LoadSettings().lockWaitSeconds, c.seconds);
        }
    }
    ::unsetenv("VS_LOCK_WAIT");
    fs::remove_all(home);
}

#include "host/client/Demo.h"

// The inbox's refusal as the host tells it: the whole refusal after the progress lines, however
// many lines it spans (the duplicate's text carries the invoice, its date and the key).
// Where the ERP database is: the embedded file unless --db is a server's URI or the settings
// name the PostgreSQL engine; the server's connection string from the settings, without the
// password and with each value quoted as libpq reads it.
TEST(HostSettings, EngineAndServerConnection) {
    fs::path home = fs::temp_directory_path() / ("vs_settings_pg_" + std::to_string(::getpid()));
    fs::create_directories(home);
    ::setenv("VELMORRA_HOME", home.c_str(), 1);
    ::setenv("VS_ERP_PASSWORD", "Senha.Do.Servidor", 1);
    ::setenv("VS_ROLE_PASSWORD", "Papel.De.Teste2", 1);
    ::setenv("VELMORRA_CHAVE_CRIPTOGRAFA", std::string(47, 'k').c_str(), 1);
    struct Case {
        const char* ini;    // the [database] lines
        const char* db;     // --db
        int onServer;       // 1 yes, 0 no, -1 refused
        const char* where;  // the connection string from the settings
    } cases[] = {
        {"", "", 0, ""},
        {"", "/srv/erp.db", 0, ""},
        {"", "postgresql://erp.empresa.local/kodru", 1, ""},
        {"", "postgres:///kodru?host=/run/postgresql", 1, ""},
        {"engine=postgresql\nhost=/run/postgresql\ndatabase=kodru", "", 1, "host='/run/postgresql' dbname='kodru'"},
        {"engine=postgresql\nhost=erp.local\nport=5433\ndatabase=o'neil db", "", 1,
         "host='erp.local' port='5433' dbname='o\\'neil db'"},
        {"engine=postgresql\ndatabase=kodru", "/srv/erp.db", 0, "dbname='kodru'"},
        {"engine=oracle", "", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ini) + " / " + c.db);
        std::ofstream(home / "velmorra.ini") << "[database]\n" << c.ini << "\n";
        vs::host::Settings s = vs::host::LoadSettings();
        if (c.onServer < 0) {
            EXPECT_THROW(vs::host::OnServer(s, c.db), std::runtime_error);
            continue;
        }
        EXPECT_EQ(vs::host::OnServer(s, c.db), c.onServer == 1);
        EXPECT_EQ(vs::host::ServerWhere(s), c.where);
        EXPECT_EQ(vs::host::ServerWhere(s).find("Senha"), std::string::npos);
    }
    fs::remove_all(home);
}

TEST(HostDemo, TheRefusalIsTheWholeTextAfterTheInboxsProgressLines) {
    const std::string chave = "41261228390561000163550010000022081704319856";
    const std::string duplicada = "Uma nota de entrada com esta chave de acesso já existe cadastrada no sistema\n\nDocumento: 2208\n"
                                  "Data de Entrada: 15/12/2026\nChave de Acesso: " + chave;
    struct Case {
        std::string log, refusal;
    } cases[] = {
        {"Consultando situação da NFe na Sefaz.\n" + duplicada + "\n", duplicada},
        {"Consultando situação do CTe na Sefaz.\nBuscando xml pendente de importação.\nXml completo ainda não disponível\n",
         "Xml completo ainda não disponível"},
        {"Não é permitido importar a chave " + chave + " já possui download", "Não é permitido importar a chave " + chave + " já possui download"},
        {"Consultando situação da NFe na Sefaz.\n", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(vs::host::RecusaDoLog(c.log), c.refusal) << c.log;
}
