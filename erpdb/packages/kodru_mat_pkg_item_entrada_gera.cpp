// KODRU_MAT.PKG_ITEM_ENTRADA.GERA_ITEM_ENTRADA(invoice, order year, order number): one invoice
// line per approved item of a purchase order delivered on the invoice (of every such order when
// the year and number are left out, as the editor's tab change calls it) whose quantity is not yet
// fully received: the open quantity, the item's unit value and unit, the item's warehouse (else
// the material's), goods value and total to the cent. A material that the invoice already has
// is left alone, so running it twice adds nothing. An order not delivered on the invoice raises
// ORA-20001. It commits nothing: the caller's block does.
#include <cmath>

#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

void Register_KODRU_MAT_PKG_ITEM_ENTRADA_GERA(PackageRegistry& r) {
    using vs::data::DbType;
    r.Procedure(
        "KODRU_MAT.PKG_ITEM_ENTRADA.GERA_ITEM_ENTRADA",
        {In("P_SEQUENCIAL_NOTA_ENTRADA", DbType::Float), InDefault("P_ANO_ORDEM_COMPRA", DbType::Float, Variant()),
         InDefault("P_NUMERO_ORDEM_COMPRA", DbType::Float, Variant())},
        [](CallContext& c, std::vector<Variant>& a) {
            PackageSession& s = c.session;
            vs::data::Params p{{"N", a[0]}, {"A", a[1]}, {"O", a[2]}};
            Variant entregue = s.QueryValue(
                "SELECT COUNT(*) FROM KODRU_MAT.ORDEM_COMPRA_ENTREGUE WHERE SEQUENCIAL_NOTA_ENTRADA = :N"
                " AND ANO_ORDEM_COMPRA = :A AND NUMERO_ORDEM_COMPRA = :O",
                p);
            const bool todas = a[1].IsNullOrEmpty() && a[2].IsNullOrEmpty();
            if (!todas && (entregue.IsNullOrEmpty() || entregue.AsFloat() == 0))
                RaiseApplicationError(20001, "A ordem de compra " + a[1].AsString() + "/" + a[2].AsString() +
                                                 " não está vinculada à nota de entrada " + a[0].AsString() + ".");
            auto itens = s.Query(
                "SELECT I.CODIGO_MATERIAL, NVL(I.QUANTIDADE,0) - NVL(I.QUANTIDADE_RECEBIDA,0), NVL(I.VALOR_UNITARIO,0),"
                " NVL(I.CODIGO_UNIDADE_MEDIDA, M.CODIGO_UNIDADE_MEDIDA), NVL(I.CODIGO_ALMOXARIFADO, M.CODIGO_ALMOXARIFADO),"
                " N.CODIGO_EMPRESA"
                " FROM KODRU_MAT.ITEM_COMPRA I, KODRU_MAT.MATERIAL M, KODRU_MAT.NOTA_ENTRADA N"
                " WHERE (I.ANO_ORDEM_COMPRA, I.NUMERO_ORDEM_COMPRA) IN (SELECT D.ANO_ORDEM_COMPRA, D.NUMERO_ORDEM_COMPRA"
                " FROM KODRU_MAT.ORDEM_COMPRA_ENTREGUE D WHERE D.SEQUENCIAL_NOTA_ENTRADA = :N"
                " AND (:A IS NULL OR (D.ANO_ORDEM_COMPRA = :A AND D.NUMERO_ORDEM_COMPRA = :O)))"
                " AND M.CODIGO_MATERIAL = I.CODIGO_MATERIAL"
                " AND N.SEQUENCIAL_NOTA_ENTRADA = :N AND NVL(I.APROVADO,0) = 1"
                " AND NVL(I.QUANTIDADE,0) > NVL(I.QUANTIDADE_RECEBIDA,0)"
                " AND NOT EXISTS (SELECT 1 FROM KODRU_MAT.ITEM_ENTRADA E WHERE E.SEQUENCIAL_NOTA_ENTRADA = :N"
                " AND E.CODIGO_MATERIAL = I.CODIGO_MATERIAL)"
                " ORDER BY I.ID_ITEM_COMPRA, I.CODIGO_MATERIAL",
                p);
            for (auto& i : itens) {
                double q = i[1].AsFloat(), vu = i[2].AsFloat();
                double total = std::round(q * vu * 100.0) / 100.0;
                vs::data::Params v{{"N", a[0]}, {"E", i[5]}, {"M", i[0]}, {"W", i[4]}, {"U", i[3]}, {"Q", Variant(q)},
                                   {"VU", Variant(vu)}, {"T", Variant(total)}};
                s.Execute(
                    "INSERT INTO KODRU_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA,"
                    " CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, CODIGO_UNIDADE_MEDIDA, QUANTIDADE, VALOR_UNITARIO,"
                    " VALOR_UNITARIO_ITEM, VALOR_MERCADORIA, VALOR_TOTAL) VALUES (KODRU_MAT.SQ_ITEM_ENTRADA.NEXTVAL, :N, :E,"
                    " :M, :W, :U, :Q, :VU, :VU, :T, :T)",
                    v);
            }
            return Variant();
        });
}

}  // namespace vs::erpdb
