// A scripted database session: SELECTs answer from registered results, other statements are
// recorded with their binds and answered by a handler. For tests that check exactly what the
// data layer sends to the database.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/Driver.h"

namespace vs::test {

struct FakeCall {
    std::string kind;  // "cursor", "exec", "call", "start", "commit", "rollback"
    std::string sql;
    vs::data::Params params;

    Variant Bind(const std::string& name) const {
        for (const auto& p : params)
            if (SameText(p.name, name)) return p.value;
        return Variant::Unassigned();
    }
};

struct FakeResult {
    std::vector<vs::data::ColumnInfo> columns;
    std::vector<std::vector<Variant>> rows;
};

class FakeSession;

class FakeDriver : public vs::data::IDriver {
public:
    std::vector<std::string> logins;  // "server/user/password"
    std::unique_ptr<vs::data::ISession> Connect(const std::string& server, const std::string& user,
                                                const std::string& password) override;
};

class FakeSession : public vs::data::ISession {
public:
    std::vector<FakeCall> calls;
    // The first result whose key is found in the SELECT text answers it.
    std::vector<std::pair<std::string, FakeResult>> results;
    // Answers a statement (rows affected); may change OUT binds or throw.
    std::function<int64_t(const std::string& sql, vs::data::Params& params)> onExecute;
    std::function<void(const std::string& name, vs::data::Params& params)> onCall;
    std::map<std::string, vs::data::Params> procedures;  // declared parameters by upper-case name
    // Answers a SELECT before the registered results do (true: `out` is the answer).
    std::function<bool(const std::string& sql, const vs::data::Params& params, FakeResult& out)> onCursor;
    bool inTransaction = false;

    FakeDriver& driver() { return driver_; }

    vs::data::IDriver& Driver() override { return driver_; }
    std::string ServerName() const override { return "FAKE"; }
    std::string UserName() const override { return "TESTE"; }
    bool rowsFromServer = true;
    bool RowsFromServer() const override { return rowsFromServer; }

    std::unique_ptr<vs::data::ICursor> OpenCursor(const std::string& sql, const vs::data::Params& params) override {
        calls.push_back({"cursor", sql, params});
        if (onCursor) {
            FakeResult r;
            if (onCursor(sql, params, r)) return std::make_unique<Cursor>(std::move(r));
        }
        for (const auto& [key, r] : results)
            if (sql.find(key) != std::string::npos) return std::make_unique<Cursor>(r);
        return std::make_unique<Cursor>(FakeResult{});
    }

    int64_t Execute(const std::string& sql, vs::data::Params& params) override {
        calls.push_back({"exec", sql, params});
        int64_t n = onExecute ? onExecute(sql, params) : 1;
        calls.back().params = params;
        return n;
    }

    void CallProcedure(const std::string& name, vs::data::Params& params) override {
        calls.push_back({"call", name, params});
        if (onCall) onCall(name, params);
    }

    vs::data::Params DescribeProcedure(const std::string& name) override {
        auto it = procedures.find(UpperCase(name));
        if (it == procedures.end()) throw vs::data::EOraError::Make(6550, "PLS-00201: identifier '" + name + "' must be declared");
        return it->second;
    }

    void StartTransaction() override {
        if (inTransaction) throw vs::data::EOraError::Make(1453, "SET TRANSACTION must be first statement of transaction");
        calls.push_back({"start", "", {}});
        inTransaction = true;
    }
    void Commit() override {
        calls.push_back({"commit", "", {}});
        inTransaction = false;
    }
    void Rollback() override {
        calls.push_back({"rollback", "", {}});
        inTransaction = false;
    }
    bool InTransaction() const override { return inTransaction; }

    // The kinds of the calls made so far, "exec:INSERT..." shortened to the first word.
    std::vector<std::string> Trace() const {
        std::vector<std::string> out;
        for (const auto& c : calls) {
            std::string first = Trim(c.sql);
            auto sp = first.find_first_of(" \r\n(");
            out.push_back(c.sql.empty() ? c.kind : c.kind + ":" + UpperCase(first.substr(0, sp)));
        }
        return out;
    }

private:
    FakeDriver driver_;

    class Cursor : public vs::data::ICursor {
    public:
        explicit Cursor(FakeResult r) : r_(std::move(r)) {}
        const std::vector<vs::data::ColumnInfo>& Columns() const override { return r_.columns; }
        bool Fetch(std::vector<Variant>& row) override {
            if (next_ >= r_.rows.size()) return false;
            row = r_.rows[next_++];
            return true;
        }

    private:
        FakeResult r_;
        std::size_t next_ = 0;
    };
};

inline std::unique_ptr<vs::data::ISession> FakeDriver::Connect(const std::string& server, const std::string& user,
                                                               const std::string& password) {
    logins.push_back(server + "/" + user + "/" + password);
    if (password == "wrong") throw vs::data::EOraError::Make(1017, "invalid username/password; logon denied");
    return std::make_unique<FakeSession>();
}

inline vs::data::ColumnInfo Col(const std::string& name, vs::data::DbType type, int size = 0) {
    vs::data::ColumnInfo c;
    c.name = name;
    c.type = type;
    c.size = size;
    return c;
}

// A key statement (its text found in the SELECT) counted and read a page at a time as a server
// runs Oracle's idioms: "SELECT COUNT(*) FROM (keys)", and its rows numbered by ROWNUM with those
// from :VS_CHAVES_DE (exclusive) to :VS_CHAVES_ATE kept. `keys` is read at each statement.
inline void PageKeys(FakeSession& session, std::string keysText, const FakeResult* keysNow) {
    session.onCursor = [keysText = std::move(keysText), keysNow](const std::string& sql, const vs::data::Params& params,
                                                                  FakeResult& out) {
        const FakeResult& keys = *keysNow;
        if (sql.find(keysText) == std::string::npos) return false;
        if (sql.rfind("SELECT COUNT(*) FROM (", 0) == 0) {
            out.columns.push_back(Col("COUNT(*)", vs::data::DbType::Float));
            out.rows.emplace_back(1, Variant(static_cast<double>(keys.rows.size())));
            return true;
        }
        if (sql.find("ROWNUM VS_LUGAR") == std::string::npos) return false;
        double from = -1, to = -1;
        for (const auto& p : params) {
            if (SameText(p.name, "VS_CHAVES_DE")) from = p.value.AsFloat();
            if (SameText(p.name, "VS_CHAVES_ATE")) to = p.value.AsFloat();
        }
        out.columns = keys.columns;
        out.columns.push_back(Col("VS_LUGAR", vs::data::DbType::Float));
        for (std::size_t i = 0; i < keys.rows.size(); ++i) {
            const double rn = static_cast<double>(i + 1);
            if (rn > from && rn <= to) {
                std::vector<Variant> row = keys.rows[i];
                Variant place;
                place = rn;
                row.push_back(std::move(place));
                out.rows.push_back(std::move(row));
            }
        }
        return true;
    };
}

}  // namespace vs::test
