#include "tests/support/ErpDb.h"

#include <openssl/rand.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>

namespace vs::test {

namespace {

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

std::string RandomSecret() {
    unsigned char raw[12];
    RAND_bytes(raw, sizeof raw);
    static const char* digits = "0123456789abcdef";
    std::string s = "Vs";
    for (unsigned char c : raw) {
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s;
}

std::string DataDir() {
    if (const char* d = std::getenv("VS_TEST_DATA"); d && *d) return d;
#ifdef VS_TEST_DATA_DIR
    return VS_TEST_DATA_DIR;
#else
    return "tests/support/data";
#endif
}

ErpDbSettings LoadSettings() {
    ErpDbSettings s;
    std::ifstream in(DataDir() + "/erpdb.ini");
    std::string line;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
        if (key == "user") s.user = value;
        if (key == "password") s.password = value;
        if (key == "role_password") s.rolePassword = value;
    }
    if (const char* v = std::getenv("VS_TEST_USER"); v && *v) s.user = v;
    if (const char* v = std::getenv("VS_TEST_PASSWORD"); v && *v) s.password = v;
    if (const char* v = std::getenv("VS_ROLE_PASSWORD"); v && *v) s.rolePassword = v;
    if (s.user.empty()) s.user = "VSTESTE";
    if (s.password.empty()) s.password = RandomSecret();
    if (s.rolePassword.empty()) s.rolePassword = RandomSecret();
    return s;
}

// Few hash rounds: the databases live for one test only.
constexpr int kTestIterations = 64;

vs::erpdb::Database& Template() {
    static std::shared_ptr<vs::erpdb::Database> tpl = [] {
        auto db = vs::erpdb::Engine::Instance().Open("VS_TEST_TEMPLATE");
        db->LoadSchema();
        auto& s = TestSettings();
        db->CreateRole("KODRU_USER", s.rolePassword, kTestIterations);
        db->CreateUser(s.user, s.password, kTestIterations);
        db->GrantRole("KODRU_USER", s.user);
        return db;
    }();
    return *tpl;
}

}  // namespace

const ErpDbSettings& TestSettings() {
    static const ErpDbSettings s = LoadSettings();
    return s;
}

ErpDb::ErpDb() {
    static std::mutex m;
    static std::atomic<int> counter{0};
    std::lock_guard lock(m);
    db_ = vs::erpdb::Engine::Instance().OpenCopy("VS_TEST_" + std::to_string(++counter), Template());
    // One thread runs every session of a test: waiting for a lock could only end in a time-out.
    db_->SetLockWait(0);
}

ErpDb::~ErpDb() {
    owner_.reset();
    db_.reset();
}

std::unique_ptr<vs::erpdb::Session> ErpDb::Connect() { return db_->Connect(User(), Password()); }

std::unique_ptr<vs::erpdb::Session> ErpDb::ConnectPrepared(int company) {
    auto s = Connect();
    s->Execute("SET ROLE KODRU_USER IDENTIFIED BY " + RolePassword());
    s->Execute("BEGIN KODRU.SET_NLS_PARAMETERS; END;");
    vs::data::Params p{{"empresa", Variant(company)}};
    s->Execute("BEGIN KODRU.PKG_KODRU.SET_EMPRESA(:empresa); END;", p);
    return s;
}

void ErpDb::CreateUser(const std::string& name, const std::string& password) {
    db_->CreateUser(name, password, kTestIterations);
    db_->GrantRole("KODRU_USER", name);
}

vs::erpdb::Session& ErpDb::Owner() {
    if (!owner_) owner_ = db_->OpenSession("KODRU");
    return *owner_;
}

void ErpDb::Insert(const std::string& table, const Row& row) { Insert(Owner(), table, row); }

void ErpDb::Insert(vs::erpdb::Session& s, const std::string& table, const Row& row) {
    std::string cols, values;
    vs::data::Params p;
    for (size_t i = 0; i < row.size(); ++i) {
        if (i) {
            cols += ", ";
            values += ", ";
        }
        cols += row[i].first;
        values += ":P" + std::to_string(i + 1);
        p.push_back({"P" + std::to_string(i + 1), row[i].second});
    }
    s.Execute("INSERT INTO " + table + " (" + cols + ") VALUES (" + values + ")", p);
}

void ErpDb::SetConfig(const Row& values) {
    if (Value("SELECT COUNT(*) FROM KODRU.CONFIG_KODRU").AsInteger() == 0) {
        Insert("KODRU.CONFIG_KODRU", values);
        return;
    }
    std::string sets;
    vs::data::Params p;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) sets += ", ";
        sets += values[i].first + " = :P" + std::to_string(i + 1);
        p.push_back({"P" + std::to_string(i + 1), values[i].second});
    }
    Owner().Execute("UPDATE KODRU.CONFIG_KODRU SET " + sets, p);
}

int64_t ErpDb::Exec(const std::string& sql, vs::data::Params params) { return Owner().Execute(sql, params); }

Variant ErpDb::Value(const std::string& sql, const vs::data::Params& params) { return Owner().QueryValue(sql, params); }

std::vector<std::vector<Variant>> ErpDb::Rows(const std::string& sql, const vs::data::Params& params) {
    return Owner().Query(sql, params);
}

}  // namespace vs::test
