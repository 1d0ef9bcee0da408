// Test fixture: a fresh in-memory ERP database with the whole KODRU schema, the test user
// (granted the application role KODRU_USER) and sessions on it.
//
//   vs::test::ErpDb erp;                                   // a new database per fixture
//   erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "Frigorifico"}});
//   auto s = erp.Connect();                                // the test user, with its password
//   s->Execute("SET ROLE KODRU_USER IDENTIFIED BY " + erp.RolePassword());
//
// The schema is loaded once per process into a template database; each fixture copies it.
// Credentials come from tests/support/data/erpdb.ini (VS_TEST_DATA) or the environment.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "erpdb/engine/Engine.h"

namespace vs::test {

struct ErpDbSettings {
    std::string user;
    std::string password;
    std::string rolePassword;
};
const ErpDbSettings& TestSettings();

// Column name and value of one row to insert.
using Row = std::vector<std::pair<std::string, Variant>>;

class ErpDb {
public:
    ErpDb();
    ~ErpDb();
    ErpDb(const ErpDb&) = delete;
    ErpDb& operator=(const ErpDb&) = delete;

    vs::erpdb::Database& Db() { return *db_; }
    const std::string& ServerName() const { return db_->ServerName(); }
    const std::string& User() const { return TestSettings().user; }
    const std::string& Password() const { return TestSettings().password; }
    const std::string& RolePassword() const { return TestSettings().rolePassword; }

    // A new session of the test user, logged in with its password.
    std::unique_ptr<vs::erpdb::Session> Connect();
    // A new session logged in as the test user, role enabled, NLS and company set, as the
    // library's own connection prepares itself.
    std::unique_ptr<vs::erpdb::Session> ConnectPrepared(int company = 1);
    // A further user with a password, granted KODRU_USER.
    void CreateUser(const std::string& name, const std::string& password);

    // The schema owner's session, kept open; set-up rows go through it (rows of temporary
    // tables must be written on the session that reads them: use the overloads with a session).
    vs::erpdb::Session& Owner();
    void Insert(const std::string& table, const Row& row);
    void Insert(vs::erpdb::Session& s, const std::string& table, const Row& row);
    // Sets columns of the one KODRU.CONFIG_KODRU row (made when missing).
    void SetConfig(const Row& values);
    int64_t Exec(const std::string& sql, vs::data::Params params = {});
    Variant Value(const std::string& sql, const vs::data::Params& params = {});
    std::vector<std::vector<Variant>> Rows(const std::string& sql, const vs::data::Params& params = {});

private:
    std::shared_ptr<vs::erpdb::Database> db_;
    std::unique_ptr<vs::erpdb::Session> owner_;
};

}  // namespace vs::test
