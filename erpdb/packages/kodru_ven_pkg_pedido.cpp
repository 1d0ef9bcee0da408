// KODRU_VEN.PKG_PEDIDO, the members the card checkout calls:
//   BUSCA_VALOR_PRE_AUTORIZACAO(order): the amount to pre-authorize on the card, the order's
//     VALOR_PRE_AUTORIZACAO (NULL when unset or no order);
//   ATUALIZA_PERC_PRE_AUTORIZACAO(order) and INSERIR_NOTIFICACAO_LINK_PGTO(order): accepted and
//     do nothing here (nothing in the library reads what they would write).
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

using vs::data::DbType;

void Register_KODRU_VEN_PKG_PEDIDO(PackageRegistry& r) {
    const std::string p = "KODRU_VEN.PKG_PEDIDO.";
    r.Function(p + "BUSCA_VALOR_PRE_AUTORIZACAO", DbType::Float, {In("P_SEQUENCIAL_PEDIDO", DbType::Float)},
               [](CallContext& c, std::vector<Variant>& a) {
                   if (a[0].IsNullOrEmpty()) return Variant::Null();
                   return c.session.QueryValue(
                       "SELECT VALOR_PRE_AUTORIZACAO FROM KODRU_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P", {{"P", a[0]}});
               });
    for (const char* nome : {"ATUALIZA_PERC_PRE_AUTORIZACAO", "INSERIR_NOTIFICACAO_LINK_PGTO"})
        r.Procedure(p + nome, {In("P_SEQUENCIAL_PEDIDO", DbType::Float)},
                    [](CallContext&, std::vector<Variant>&) { return Variant(); });
}

}  // namespace vs::erpdb
