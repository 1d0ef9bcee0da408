// KODRU_NFE.PKG_NOTA_FISCAL.GERAR_NFE(p_sequencial_nota, p_origem, p_regerar) and
// KODRU_NFE.PKG_ITEM_NOTA.GERAR_ITEM_NFE(p_item, p_origem, p_regerar): the rebuild of a note's
// NF-e data before an EPEC resend. Building the data from the source documents belongs to the
// issuing side, which this database does not hold; here a rebuild checks that the note of that
// source and origin exists ("ORA-20001: Nota fiscal não encontrada: <origem> <n>") and leaves
// its data as stored; an item rebuild checks its origin is given.
// KODRU_NFE.PKG_NOTA_FISCAL.LINHA_DIGITAVEL_NOTA(p_sequencial_nota): the typed line of the note's
// boleto; no boleto data is kept here, so Null.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

using vs::data::DbType;
using vs::data::Params;

void Register_KODRU_NFE_PKG_NOTA_FISCAL_EPEC(PackageRegistry& r) {
    r.Procedure("KODRU_NFE.PKG_NOTA_FISCAL.GERAR_NFE",
                {In("P_SEQUENCIAL_NOTA", DbType::Float), In("P_ORIGEM", DbType::String), In("P_REGERAR", DbType::Float)},
                [](CallContext& c, std::vector<Variant>& a) {
                    Params p{{"SEQ", a[0]}, {"ORIGEM", a[1]}};
                    Variant n = c.session.QueryValue(
                        "SELECT COUNT(*) FROM KODRU_NFE.NOTA_FISCAL WHERE SEQUENCIAL_NOTA = :SEQ AND ORIGEM = :ORIGEM", p);
                    if (n.IsNullOrEmpty() || n.AsFloat() == 0)
                        RaiseApplicationError(20001, "Nota fiscal não encontrada: " + (a[1].IsNullOrEmpty() ? "" : a[1].AsString()) +
                                                         " " + (a[0].IsNullOrEmpty() ? "" : a[0].AsString()));
                    return Variant();
                });
    r.Procedure("KODRU_NFE.PKG_ITEM_NOTA.GERAR_ITEM_NFE",
                {In("P_ITEM", DbType::Float), In("P_ORIGEM", DbType::String), In("P_REGERAR", DbType::Float)},
                [](CallContext&, std::vector<Variant>& a) {
                    if (a[1].IsNullOrEmpty()) RaiseApplicationError(20001, "Origem do item não informada");
                    return Variant();
                });
    r.Function("KODRU_NFE.PKG_NOTA_FISCAL.LINHA_DIGITAVEL_NOTA", DbType::String, {In("P_SEQUENCIAL_NOTA", DbType::Float)},
               [](CallContext&, std::vector<Variant>&) { return Variant::Null(); });
}

}  // namespace vs::erpdb
