// The rows that hold secrets and settings are the application role's: a session reaches them
// once SET ROLE enabled the role with its password, never before (nor after SET ROLE NONE); the
// database's own routines reach them with their owner's rights. And the database file is the
// user's alone from the moment it is made.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/erpdb/Support.h"
#include "tests/support/ErpDb.h"

using vs::test::ErpDb;

namespace {

const char* const kGuardados[] = {
    "SELECT COUNT(*) FROM KODRU_NFE.PARAMETROS",
    "UPDATE KODRU_NFE.PARAMETROS SET SENHA_CERTIFICADO = 'x'",
    "DELETE FROM KODRU_NFE.PARAMETROS",
    "INSERT INTO KODRU_NFE.PARAMETROS (CODIGO_EMPRESA) VALUES (9)",
    "SELECT COUNT(*) FROM KODRU.CONFIG_KODRU",
    "SELECT COUNT(*) FROM KODRU_FIN.PARAMETROS_COBRANCA",
    "SELECT COUNT(*) FROM KODRU_VEN.PARAMETROS",
    "SELECT COUNT(*) FROM KODRU_MAT.INTEGRACAO_API",
    // A guarded table met inside a join or a subquery is refused as well.
    "SELECT COUNT(*) FROM KODRU_FIS.EMPRESA E WHERE EXISTS (SELECT 1 FROM KODRU_NFE.PARAMETROS P WHERE P.CODIGO_EMPRESA = E.CODIGO_EMPRESA)",
};

TEST(ErpdbGrants, TheRoleMustBeEnabledWithItsPassword) {
    ErpDb erp;
    auto s = erp.Connect();
    for (const char* sql : kGuardados) {
        std::string msg;
        EXPECT_EQ(OraCode([&] { s->Execute(sql); }, &msg), 942) << sql;
        EXPECT_EQ(msg, "ORA-00942: table or view does not exist") << sql;
    }
    // Tables outside the grants stay open to any logged-in user.
    EXPECT_EQ(OraCode([&] { s->Execute("SELECT COUNT(*) FROM KODRU_FIS.EMPRESA"); }), 0);
    EXPECT_EQ(OraCode([&] { s->Execute("SET ROLE KODRU_USER IDENTIFIED BY \"wrong\""); }), 1979);
    EXPECT_EQ(OraCode([&] { s->Execute(kGuardados[0]); }), 942);

    s->Execute("SET ROLE KODRU_USER IDENTIFIED BY \"" + erp.RolePassword() + "\"");
    for (const char* sql : kGuardados) EXPECT_EQ(OraCode([&] { s->Execute(sql); }), 0) << sql;
    // The statements prepared meanwhile are judged again once the role is off.
    s->Execute("SET ROLE NONE");
    for (const char* sql : kGuardados) EXPECT_EQ(OraCode([&] { s->Execute(sql); }), 942) << sql;
    // The schema owner's own session needs no role.
    EXPECT_EQ(OraCode([&] { erp.Owner().Execute(kGuardados[0]); }), 0);
}

TEST(ErpdbGrants, TheEngineCatalogOfPasswordsIsNotReadable) {
    ErpDb erp;
    auto s = erp.ConnectPrepared();
    for (const char* t : {"VS_SYS_USER", "VS_SYS_ROLE", "VS_SYS_ROLE_GRANT"}) {
        const std::string sql = std::string("SELECT COUNT(*) FROM ") + t;
        EXPECT_NE(OraCode([&] { s->Execute(sql); }), 0) << t;
        EXPECT_NE(OraCode([&] { erp.Owner().Execute(sql); }), 0) << t;
    }
}

TEST(ErpdbStorage, TheDatabaseFileIsPrivateFromItsCreation) {
    namespace fs = std::filesystem;
    const fs::path pasta = fs::temp_directory_path() / ("vs_grants_" + std::to_string(::getpid()));
    fs::remove_all(pasta);
    fs::create_directories(pasta);
    const mode_t antes = umask(022);
    {
        auto db = vs::erpdb::Engine::Instance().Open("VS_GRANTS_FILE", (pasta / "erp.db").string());
        db->LoadSchema();
        auto s = db->OpenSession("KODRU");
        s->StartTransaction();
        s->Execute("UPDATE KODRU_NFE.PARAMETROS SET SENHA_CERTIFICADO = 'x'");
        for (const auto& e : fs::directory_iterator(pasta))
            EXPECT_EQ(e.status().permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write) << e.path();
        s->Rollback();
    }
    umask(antes);
    fs::remove_all(pasta);
}

}  // namespace
