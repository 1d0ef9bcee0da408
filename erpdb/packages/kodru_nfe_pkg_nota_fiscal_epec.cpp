// KODRU_NFE.PKG_NOTA_FISCAL.GERAR_NFE(p_sequencial_nota, p_origem, p_regerar) and
// KODRU_NFE.PKG_ITEM_NOTA.GERAR_ITEM_NFE(p_item, p_origem, p_regerar): the rebuild of a note's
// NF-e data before an EPEC resend. Building the data from the source documents belongs to the
// issuing side, which this database does not hold; here a rebuild checks that the note of that
// source and origin exists ("ORA-20001: Nota fiscal não encontrada: <origem> <n>") and leaves
// its data as stored; an item rebuild checks its origin is given.
// KODRU_NFE.PKG_NOTA_FISCAL.LINHA_DIGITAVEL_NOTA(p_sequencial_nota): the typed line of the note's
// boleto, the one stored on the first of its receivable titles (by title key) that has one
// (KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER by the exit note); Null when no title of the note has
// a boleto yet.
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
               [](CallContext& c, std::vector<Variant>& a) {
                   if (a[0].IsNullOrEmpty()) return Variant::Null();
                   Params p{{"NOTA", a[0]}};
                   Variant v = c.session.QueryValue(
                       "SELECT T.LINHA_DIGITAVEL_BOLETO FROM KODRU_FIN.TITULO_RECEBER T,"
                       " KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER R"
                       " WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER"
                       "   AND R.SEQUENCIAL_NOTA_SAIDA = :NOTA AND T.LINHA_DIGITAVEL_BOLETO IS NOT NULL"
                       " ORDER BY T.SEQUENCIAL_TITULO_RECEBER",
                       p);
                   return v.IsNullOrEmpty() ? Variant::Null() : v;
               });
}

}  // namespace vs::erpdb
