// The approval level of a purchase order (year, number), from its KODRU_MAT.ORDEM_COMPRA row:
//   TIPO_ALCADA: 'E' when the order names a special level (SEQUENCIAL_ALCADA_ESPECIAL), 'N'
//   when it names an ordinary one (SEQUENCIAL_ALCADA), NULL otherwise;
//   SEQUENCIAL_ALCADA: that level's key (the special one first), NULL when none.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

namespace {

std::vector<Variant> Alcadas(CallContext& c, const Variant& ano, const Variant& numero) {
    auto rows = c.session.Query(
        "SELECT SEQUENCIAL_ALCADA_ESPECIAL, SEQUENCIAL_ALCADA FROM KODRU_MAT.ORDEM_COMPRA "
        "WHERE ANO_ORDEM_COMPRA = :A AND NUMERO_ORDEM_COMPRA = :N",
        {{"A", ano}, {"N", numero}});
    if (rows.empty()) return {Variant::Null(), Variant::Null()};
    return rows[0];
}

}  // namespace

void Register_KODRU_MAT_ALCADA(PackageRegistry& r) {
    using vs::data::DbType;
    r.Function("KODRU_MAT.TIPO_ALCADA", DbType::String, {In("P_ANO", DbType::Float), In("P_NUMERO", DbType::Float)},
               [](CallContext& c, std::vector<Variant>& a) {
                   auto v = Alcadas(c, a[0], a[1]);
                   if (!v[0].IsNullOrEmpty()) return Variant("E");
                   if (!v[1].IsNullOrEmpty()) return Variant("N");
                   return Variant::Null();
               });
    r.Function("KODRU_MAT.SEQUENCIAL_ALCADA", DbType::Float, {In("P_ANO", DbType::Float), In("P_NUMERO", DbType::Float)},
               [](CallContext& c, std::vector<Variant>& a) {
                   auto v = Alcadas(c, a[0], a[1]);
                   return !v[0].IsNullOrEmpty() ? v[0] : v[1];
               });
}

}  // namespace vs::erpdb
