// KODRU_FIS.PKG_COMPROVANTE_RETENCAO_IVA.RETORNA_TITULOS_COMPROVANTE(p_id_relacionamento): the
// payable titles an IVA retention receipt covers, as the receipt prints them: the NUMERO_TITULO
// of each title of the receipt's rows (KODRU_FIS.COMPROVANTE_RETENCAO_IVA with that relation),
// in title-key order, joined by ", "; NULL when the receipt covers none.
#include <string>

#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

void Register_KODRU_FIS_PKG_COMPROVANTE_RETENCAO_IVA(PackageRegistry& r) {
    using vs::data::DbType;
    r.Function("KODRU_FIS.PKG_COMPROVANTE_RETENCAO_IVA.RETORNA_TITULOS_COMPROVANTE", DbType::String,
               {In("P_ID_RELACIONAMENTO", DbType::Float)}, [](CallContext& c, std::vector<Variant>& a) {
                   if (a[0].IsNullOrEmpty()) return Variant::Null();
                   std::string titulos;
                   for (const auto& linha : c.session.Query(
                            "SELECT T.NUMERO_TITULO FROM KODRU_FIS.COMPROVANTE_RETENCAO_IVA C, KODRU_FIN.TITULO_PAGAR T "
                            "WHERE C.ID_RELACIONAMENTO_RETENCAO_IVA = :R "
                            "AND T.SEQUENCIAL_TITULO_PAGAR = C.SEQUENCIAL_TITULO_PAGAR "
                            "ORDER BY T.SEQUENCIAL_TITULO_PAGAR",
                            {{"R", a[0]}})) {
                       if (linha[0].IsNullOrEmpty()) continue;
                       titulos += (titulos.empty() ? "" : ", ") + linha[0].AsString();
                   }
                   return titulos.empty() ? Variant::Null() : Variant(titulos);
               });
}

}  // namespace vs::erpdb
