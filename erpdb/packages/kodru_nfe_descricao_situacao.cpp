// KODRU_NFE.DESCRICAO_SITUACAO(p_situacao, p_tipo): the text of a status letter. p_tipo 'NE'
// (an inbound invoice's SITUACAO): A "ABERTA", D "DIVERGÊNCIAS", V "ADVERTÊNCIAS",
// O "AG. ANÁLISE", L "ANALISADO", F "FECHADA", C "CANCELADA", R "DENEGADA". Any other type (an
// e-document's state, 'NF'): D "DIGITAÇÃO", P "PROCESSAMENTO", A "AUTORIZADA",
// C "CANCELADA", G "DENEGADA", E "ENCERRADA", X "INUTILIZADA". An unknown letter is returned
// as it is; NULL gives NULL.
#include <utility>

#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

using vs::data::DbType;

void Register_KODRU_NFE_DESCRICAO_SITUACAO(PackageRegistry& r) {
    r.Function("KODRU_NFE.DESCRICAO_SITUACAO", DbType::String,
               {In("P_SITUACAO", DbType::String), InDefault("P_TIPO", DbType::String, Variant("NF"))},
               [](CallContext&, std::vector<Variant>& a) {
                   if (a[0].IsNullOrEmpty()) return Variant::Null();
                   static const std::pair<const char*, const char*> nota[] = {
                       {"A", "ABERTA"},      {"D", "DIVERGÊNCIAS"}, {"V", "ADVERTÊNCIAS"}, {"O", "AG. ANÁLISE"},
                       {"L", "ANALISADO"},   {"F", "FECHADA"},      {"C", "CANCELADA"},    {"R", "DENEGADA"}};
                   static const std::pair<const char*, const char*> documento[] = {
                       {"D", "DIGITAÇÃO"}, {"P", "PROCESSAMENTO"}, {"A", "AUTORIZADA"}, {"C", "CANCELADA"},
                       {"G", "DENEGADA"},  {"E", "ENCERRADA"},     {"X", "INUTILIZADA"}};
                   std::string s = a[0].AsString();
                   bool ne = !a[1].IsNullOrEmpty() && a[1].AsString() == "NE";
                   if (ne) {
                       for (const auto& [l, t] : nota)
                           if (s == l) return Variant(std::string(t));
                   } else {
                       for (const auto& [l, t] : documento)
                           if (s == l) return Variant(std::string(t));
                   }
                   return Variant(s);
               });
}

}  // namespace vs::erpdb
