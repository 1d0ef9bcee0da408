// The database's own packages and functions, written in C++ and registered by their Oracle
// names ("KODRU.PKG_KODRU.SET_EMPRESA", "KODRU.SO_NUMERO"). The engine calls them from SQL
// expressions, PL/SQL blocks and ISession::CallProcedure.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/data/Driver.h"
#include "platform/rtl/Variant.h"

namespace vs::erpdb {

class Session;

struct ProcParam {
    std::string name;  // upper case
    vs::data::ParamDir dir = vs::data::ParamDir::In;
    vs::data::DbType type = vs::data::DbType::Unknown;
    bool hasDefault = false;  // may be left out by the caller
    Variant defaultValue;
};

struct CallContext {
    Session& session;
};

// args holds one value per declared parameter, in declaration order (defaults filled in);
// a procedure writes OUT and IN OUT values back into it. A function returns its value,
// a procedure returns Unassigned.
using ProcBody = std::function<Variant(CallContext&, std::vector<Variant>& args)>;

struct ProcDef {
    std::string name;  // full Oracle name, upper case
    std::vector<ProcParam> params;
    bool isFunction = false;
    vs::data::DbType returnType = vs::data::DbType::Unknown;
    ProcBody body;
};

class PackageRegistry {
public:
    // Names are matched case-insensitively; a later registration replaces an earlier one.
    void Add(ProcDef def);
    const ProcDef* Find(const std::string& name) const;
    std::vector<std::string> Names() const;

    // Shorthands for the package files.
    void Procedure(const std::string& name, std::vector<ProcParam> params, ProcBody body);
    void Function(const std::string& name, vs::data::DbType returnType, std::vector<ProcParam> params,
                  ProcBody body);

private:
    std::map<std::string, ProcDef> defs_;
};

// Parameter shorthands: In("P_EMPRESA", DbType::Float), Out(...), InOut(...).
ProcParam In(const std::string& name, vs::data::DbType type = vs::data::DbType::Unknown);
ProcParam InDefault(const std::string& name, vs::data::DbType type, Variant value);
ProcParam Out(const std::string& name, vs::data::DbType type = vs::data::DbType::Unknown);
ProcParam InOut(const std::string& name, vs::data::DbType type = vs::data::DbType::Unknown);

// raise_application_error: "ORA-<code>: <text>", code between 20000 and 20999.
[[noreturn]] void RaiseApplicationError(int code, const std::string& text);

}  // namespace vs::erpdb
