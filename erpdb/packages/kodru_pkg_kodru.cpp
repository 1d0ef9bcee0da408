// KODRU.PKG_KODRU: the session's current company and the screen rights. SET_EMPRESA(code) makes
// the company current for the session (a whole number; NULL clears it) and GET_EMPRESA returns it
// (NULL until set). GET_NO_INSERT, GET_NO_UPDATE and GET_NO_DELETE return the session's denial
// flags (1 denied; NULL, read as 0, until the engine's host sets them); SQL calls them with or
// without parentheses. SET_USUARIO(name) is accepted: the engine's session already knows its user.
#include <cmath>

#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

using vs::data::DbType;

namespace {

Variant WholeOrNull(const Variant& v) {
    if (v.IsNullOrEmpty()) return Variant::Null();
    double d = v.AsFloat();
    if (std::trunc(d) == d && std::fabs(d) < 9e15) return Variant(static_cast<int64_t>(d));
    return Variant(d);
}

}  // namespace

void Register_KODRU_PKG_KODRU(PackageRegistry& r) {
    r.Procedure("KODRU.PKG_KODRU.SET_EMPRESA", {In("P_EMPRESA", DbType::Float)},
                [](CallContext& c, std::vector<Variant>& a) {
                    c.session.State().company = WholeOrNull(a[0]);
                    return Variant();
                });
    r.Procedure("KODRU.PKG_KODRU.SET_USUARIO", {In("P_USUARIO", DbType::String)},
                [](CallContext&, std::vector<Variant>&) { return Variant(); });
    r.Function("KODRU.PKG_KODRU.GET_EMPRESA", DbType::Float, {},
               [](CallContext& c, std::vector<Variant>&) { return c.session.State().company; });
    r.Function("KODRU.PKG_KODRU.GET_NO_INSERT", DbType::Float, {},
               [](CallContext& c, std::vector<Variant>&) { return WholeOrNull(c.session.State().noInsert); });
    r.Function("KODRU.PKG_KODRU.GET_NO_UPDATE", DbType::Float, {},
               [](CallContext& c, std::vector<Variant>&) { return WholeOrNull(c.session.State().noUpdate); });
    r.Function("KODRU.PKG_KODRU.GET_NO_DELETE", DbType::Float, {},
               [](CallContext& c, std::vector<Variant>&) { return WholeOrNull(c.session.State().noDelete); });
}

}  // namespace vs::erpdb
