// KODRU_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(p_codigo_conta_contabil): 1 when another ledger
// account of KODRU_FIS.CONTA_CONTABIL has it as its parent (CODIGO_CONTA_CONTABIL_PAI), else 0;
// only accounts without children take postings.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

using vs::data::DbType;
using vs::data::Params;

void Register_KODRU_FIS_PKG_CONTA_CONTABIL(PackageRegistry& r) {
    r.Function("KODRU_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS", DbType::Float,
               {In("P_CODIGO_CONTA_CONTABIL", DbType::Float)}, [](CallContext& c, std::vector<Variant>& a) {
                   if (a[0].IsNullOrEmpty()) return Variant(static_cast<int64_t>(0));
                   Params p{{"CONTA", a[0]}};
                   Variant n = c.session.QueryValue(
                       "SELECT COUNT(*) FROM KODRU_FIS.CONTA_CONTABIL WHERE CODIGO_CONTA_CONTABIL_PAI = :CONTA", p);
                   return Variant(static_cast<int64_t>(n.AsFloat() > 0 ? 1 : 0));
               });
}

}  // namespace vs::erpdb
