// KODRU_PDV.DESCRICAO_SITUACAO(situacao): the text of a coupon's state letter: D "DIGITAÇÃO",
// P "PROCESSAMENTO", A "AUTORIZADA", C "CANCELADA", G "DENEGADA", B "NÃO TRANSMITIDO",
// I "IGNORADO"; an unknown letter comes back as it is, NULL as NULL.
#include <utility>

#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

using vs::data::DbType;

void Register_KODRU_PDV_DESCRICAO_SITUACAO(PackageRegistry& r) {
    r.Function("KODRU_PDV.DESCRICAO_SITUACAO", DbType::String, {In("P_SITUACAO", DbType::String)},
               [](CallContext&, std::vector<Variant>& a) {
                   if (a[0].IsNullOrEmpty()) return Variant::Null();
                   static const std::pair<const char*, const char*> textos[] = {
                       {"D", "DIGITAÇÃO"}, {"P", "PROCESSAMENTO"},   {"A", "AUTORIZADA"}, {"C", "CANCELADA"},
                       {"G", "DENEGADA"},  {"B", "NÃO TRANSMITIDO"}, {"I", "IGNORADO"}};
                   const std::string s = a[0].AsString();
                   for (const auto& [l, t] : textos)
                       if (s == l) return Variant(std::string(t));
                   return Variant(s);
               });
}

}  // namespace vs::erpdb
