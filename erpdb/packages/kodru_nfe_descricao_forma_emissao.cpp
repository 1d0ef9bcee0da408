// KODRU_NFE.DESCRICAO_FORMA_EMISSAO(p_forma_emissao): the text of an e-document's emission form
// (tpEmis of the NF-e layout): 1 "NORMAL", 2 "CONTINGÊNCIA FS", 3 "CONTINGÊNCIA SCAN",
// 4 "CONTINGÊNCIA EPEC", 5 "CONTINGÊNCIA FS-DA", 6 "CONTINGÊNCIA SVC-AN",
// 7 "CONTINGÊNCIA SVC-RS", 9 "CONTINGÊNCIA OFF-LINE"; NULL for NULL or another code.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

using vs::data::DbType;

void Register_KODRU_NFE_DESCRICAO_FORMA_EMISSAO(PackageRegistry& r) {
    r.Function("KODRU_NFE.DESCRICAO_FORMA_EMISSAO", DbType::String, {In("P_FORMA_EMISSAO", DbType::Float)},
               [](CallContext&, std::vector<Variant>& a) {
                   if (a[0].IsNullOrEmpty() || !a[0].IsNumeric()) return Variant::Null();
                   switch (static_cast<int>(a[0].AsFloat())) {
                       case 1: return Variant("NORMAL");
                       case 2: return Variant("CONTINGÊNCIA FS");
                       case 3: return Variant("CONTINGÊNCIA SCAN");
                       case 4: return Variant("CONTINGÊNCIA EPEC");
                       case 5: return Variant("CONTINGÊNCIA FS-DA");
                       case 6: return Variant("CONTINGÊNCIA SVC-AN");
                       case 7: return Variant("CONTINGÊNCIA SVC-RS");
                       case 9: return Variant("CONTINGÊNCIA OFF-LINE");
                       default: return Variant::Null();
                   }
               });
}

}  // namespace vs::erpdb
