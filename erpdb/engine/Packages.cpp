#include "erpdb/engine/Packages.h"

#include "erpdb/engine/Errors.h"
#include "erpdb/engine/Internal.h"

namespace vs::erpdb {

using vs::data::DbType;
using vs::data::ParamDir;

void PackageRegistry::Add(ProcDef def) {
    def.name = UpperAscii(def.name);
    for (auto& p : def.params) p.name = UpperAscii(p.name);
    std::string key = def.name;
    defs_[key] = std::move(def);
}

const ProcDef* PackageRegistry::Find(const std::string& name) const {
    auto it = defs_.find(UpperAscii(name));
    return it == defs_.end() ? nullptr : &it->second;
}

std::vector<std::string> PackageRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& [k, v] : defs_) out.push_back(k);
    return out;
}

void PackageRegistry::Procedure(const std::string& name, std::vector<ProcParam> params, ProcBody body) {
    Add({name, std::move(params), false, DbType::Unknown, std::move(body)});
}

void PackageRegistry::Function(const std::string& name, DbType returnType, std::vector<ProcParam> params,
                               ProcBody body) {
    Add({name, std::move(params), true, returnType, std::move(body)});
}

ProcParam In(const std::string& name, DbType type) { return {name, ParamDir::In, type, false, Variant()}; }
ProcParam InDefault(const std::string& name, DbType type, Variant value) {
    return {name, ParamDir::In, type, true, std::move(value)};
}
ProcParam Out(const std::string& name, DbType type) { return {name, ParamDir::Out, type, false, Variant()}; }
ProcParam InOut(const std::string& name, DbType type) { return {name, ParamDir::InOut, type, false, Variant()}; }

void RaiseApplicationError(int code, const std::string& text) {
    if (code < 0) code = -code;
    if (code < 20000 || code > 20999)
        Raise(21000, "error number argument to raise_application_error of " + std::to_string(code) +
                         " is out of range");
    Raise(code, text);
}

}  // namespace vs::erpdb
