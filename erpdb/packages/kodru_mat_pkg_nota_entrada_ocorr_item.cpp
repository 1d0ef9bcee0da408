// KODRU_MAT.PKG_NOTA_ENTRADA_OCORR_ITEM, as far as closing an inbound invoice calls it.
// VERIFICA_OCORRENCIA_PENDENTE(p_sequencial_nota_entrada): "NENHUMA" when every console
//   occurrence that took up a divergence of the invoice is resolved ('R'); otherwise the keys of
//   the occurrences still open, "Ocorrência <key>" joined by ", " in key order.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

using vs::data::DbType;

void Register_KODRU_MAT_PKG_NOTA_ENTRADA_OCORR_ITEM(PackageRegistry& r) {
    r.Function("KODRU_MAT.PKG_NOTA_ENTRADA_OCORR_ITEM.VERIFICA_OCORRENCIA_PENDENTE", DbType::String,
               {In("P_SEQUENCIAL_NOTA_ENTRADA", DbType::Float)}, [](CallContext& c, std::vector<Variant>& a) {
                   auto rows = c.session.Query(
                       "SELECT DISTINCT O.ID_NOTA_ENTRADA_OCORRENCIA FROM KODRU_MAT.NOTA_ENTRADA_DIVERGENCIA D, "
                       "KODRU_MAT.NOTA_ENTRADA_OCORR_ITEM I, KODRU_MAT.NOTA_ENTRADA_OCORRENCIA O "
                       "WHERE I.ID_NOTA_ENTRADA_DIVERGENCIA = D.ID_NOTA_ENTRADA_DIVERGENCIA "
                       "AND O.ID_NOTA_ENTRADA_OCORRENCIA = I.ID_NOTA_ENTRADA_OCORRENCIA AND D.SEQUENCIAL_NOTA_ENTRADA = :N "
                       "AND NVL(O.SITUACAO,'P') <> 'R' ORDER BY O.ID_NOTA_ENTRADA_OCORRENCIA",
                       {{"N", a[0]}});
                   if (rows.empty()) return Variant("NENHUMA");
                   std::string t;
                   for (auto& row : rows) t += (t.empty() ? "" : ", ") + std::string("Ocorrência ") + row[0].AsString();
                   return Variant(t);
               });
}

}  // namespace vs::erpdb
