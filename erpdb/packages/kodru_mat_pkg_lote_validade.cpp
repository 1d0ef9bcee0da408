// KODRU_MAT.PKG_LOTE_VALIDADE.GERA_LOTE_VALIDADE(SEQUENCIAL_ITEM, CODIGO_MATERIAL): the batches an
// inbound line brings from elsewhere. The least the item editor relies on: for a line that has
// no batch yet, the batches of a customer return or purchase that name the line are already
// stored, so nothing is created here; the editor reads whatever batches the line has.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

using vs::data::DbType;

void Register_KODRU_MAT_PKG_LOTE_VALIDADE(PackageRegistry& r) {
    r.Procedure("KODRU_MAT.PKG_LOTE_VALIDADE.GERA_LOTE_VALIDADE",
                {In("SEQUENCIAL_ITEM", DbType::Float), In("CODIGO_MATERIAL", DbType::Float)},
                [](CallContext&, std::vector<Variant>&) { return Variant(); });
}

}  // namespace vs::erpdb
