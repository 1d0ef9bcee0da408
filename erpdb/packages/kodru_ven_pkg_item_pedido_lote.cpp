// KODRU_VEN.PKG_ITEM_PEDIDO_LOTE: the order-item side of shipped boxes.
// ATUALIZA_ITEM_PEDIDO(item): the item's shipped quantity and weight are the sums of its boxes.
// ATUALIZA_CONSIST_ITEM_RECEPCAO(box): the box's entry-consistency rows follow the box to the
// order of its current item.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

using vs::data::DbType;

void Register_KODRU_VEN_PKG_ITEM_PEDIDO_LOTE(PackageRegistry& r) {
    r.Procedure("KODRU_VEN.PKG_ITEM_PEDIDO_LOTE.ATUALIZA_ITEM_PEDIDO", {In("P_SEQUENCIAL_ITEM_PEDIDO", DbType::Float)},
                [](CallContext& c, std::vector<Variant>& a) {
                    vs::data::Params p = {{"I", a[0]}};
                    c.session.Execute(
                        "UPDATE KODRU_VEN.ITEM_PEDIDO SET "
                        "QUANTIDADE_EXPEDIDA = (SELECT NVL(SUM(L.QUANTIDADE), 0) FROM KODRU_VEN.ITEM_PEDIDO_LOTE L "
                        "WHERE L.SEQUENCIAL_ITEM_PEDIDO = :I), "
                        "PESO_EXPEDIDO = (SELECT NVL(SUM(L.PESO), 0) FROM KODRU_VEN.ITEM_PEDIDO_LOTE L "
                        "WHERE L.SEQUENCIAL_ITEM_PEDIDO = :I) WHERE SEQUENCIAL_ITEM_PEDIDO = :I",
                        p);
                    return Variant();
                });
    r.Procedure("KODRU_VEN.PKG_ITEM_PEDIDO_LOTE.ATUALIZA_CONSIST_ITEM_RECEPCAO", {In("P_ID_ITEM_PEDIDO_LOTE", DbType::Float)},
                [](CallContext& c, std::vector<Variant>& a) {
                    vs::data::Params p = {{"L", a[0]}};
                    c.session.Execute(
                        "UPDATE KODRU_VEN.CONSISTENCIA_ITEM_RECEPCAO SET SEQUENCIAL_PEDIDO = "
                        "(SELECT I.SEQUENCIAL_PEDIDO FROM KODRU_VEN.ITEM_PEDIDO_LOTE L, KODRU_VEN.ITEM_PEDIDO I "
                        "WHERE L.ID_ITEM_PEDIDO_LOTE = :L AND I.SEQUENCIAL_ITEM_PEDIDO = L.SEQUENCIAL_ITEM_PEDIDO) "
                        "WHERE ID_ITEM_PEDIDO_LOTE = :L",
                        p);
                    return Variant();
                });
}

}  // namespace vs::erpdb
