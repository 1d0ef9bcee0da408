/*
 * Holds the registered routines by upper-case Oracle name, with a second index from SQLite name to
 * Oracle name for those that return rows. Procedure, Function and TableFunction each build a
 * ProcDef and hand it to Add, which fills both maps. Lookups return pointers into the first map,
 * and registering a name again overwrites its entry in place, so a pointer handed out earlier then
 * shows the new definition.
 */
#include "erpdb/engine/Packages.h"

#include <algorithm>

#include "erpdb/engine/Errors.h"
#include "erpdb/engine/Internal.h"

namespace vs::erpdb {

using vs::data::DbType;
using vs::data::ParamDir;

void PackageRegistry::Add(ProcDef def) {
    def.name = UpperAscii(def.name);
    for (auto& p : def.params) p.name = UpperAscii(p.name);
    for (auto& c : def.columns) c.name = UpperAscii(c.name);
    std::string key = def.name;
    if (def.ReturnsRows()) {
        // Only a row-returning routine moves the generation; adding a plain procedure or function
        // leaves it as it was.
        tableFunctions_[TableFunctionName(key)] = key;
        ++generation_;
    }
    defs_[key] = std::move(def);
}

std::string PackageRegistry::TableFunctionName(const std::string& oracleName) {
    std::string r;
    for (char c : UpperAscii(oracleName)) {
        if (c == '.') r += "__";
        else r += c;
    }
    return r;
}

const ProcDef* PackageRegistry::FindTableFunction(const std::string& sqliteName) const {
    auto it = tableFunctions_.find(sqliteName);
    if (it == tableFunctions_.end()) return nullptr;
    const ProcDef* def = Find(it->second);
    // The index entry stays when a name is registered again without rows, so the definition itself
    // is asked before it is returned.
    return def && def->ReturnsRows() ? def : nullptr;
}

std::vector<const ProcDef*> PackageRegistry::TableFunctions() const {
    std::vector<const ProcDef*> out;
    for (auto& [k, v] : defs_)
        if (v.ReturnsRows()) out.push_back(&v);
    return out;
}

const ProcDef* PackageRegistry::Find(const std::string& name) const {
    // The translated SQL names a function in capitals already (a call per row): no copy then.
    const bool upper = std::none_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    auto it = upper ? defs_.find(name) : defs_.find(UpperAscii(name));
    return it == defs_.end() ? nullptr : &it->second;
}

std::vector<std::string> PackageRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& [k, v] : defs_) out.push_back(k);
    return out;
}

void PackageRegistry::Procedure(const std::string& name, std::vector<ProcParam> params, ProcBody body) {
    // The initializer stops at the body, leaving columns and rows empty, so ReturnsRows() is
    // false.
    Add({name, std::move(params), false, DbType::Unknown, std::move(body)});
}

void PackageRegistry::Function(const std::string& name, DbType returnType, std::vector<ProcParam> params,
                               ProcBody body) {
    Add({name, std::move(params), true, returnType, std::move(body)});
}

void PackageRegistry::TableFunction(const std::string& name, std::vector<ResultColumn> columns,
                                    std::vector<ProcParam> params, RowsBody body) {
    // The scalar body stays empty and the return type Unknown: the columns carry the types, and
    // setting rows is what makes Add index the routine.
    ProcDef def{name, std::move(params), true, DbType::Unknown, {}};
    def.columns = std::move(columns);
    def.rows = std::move(body);
    Add(std::move(def));
}

ProcParam In(const std::string& name, DbType type) { return {name, ParamDir::In, type, false, Variant()}; }
ProcParam InDefault(const std::string& name, DbType type, Variant value) {
    return {name, ParamDir::In, type, true, std::move(value)};
}
ProcParam Out(const std::string& name, DbType type) { return {name, ParamDir::Out, type, false, Variant()}; }
ProcParam InOut(const std::string& name, DbType type) { return {name, ParamDir::InOut, type, false, Variant()}; }

// Takes the code with either sign: -20015 is raised as 20015. A code such as -1403 becomes 1403,
// fails the range check and raises 21000 instead, without the caller's text.
void RaiseApplicationError(int code, const std::string& text) {
    if (code < 0) code = -code;
    if (code < 20000 || code > 20999)
        Raise(21000, "error number argument to raise_application_error of " + std::to_string(code) +
                         " is out of range");
    Raise(code, text);
}

}  // namespace vs::erpdb
