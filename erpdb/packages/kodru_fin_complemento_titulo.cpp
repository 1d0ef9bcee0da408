// KODRU_FIN.COMPLEMENTO_TITULO(invoice, complement text, invoice complement, OUT title number):
// the number of the next payable title of an inbound invoice: the invoice number, " a " and
// the invoice's complement when it has one, then, when the materials parameters give a
// complement text, that text and the title's position among the invoice's titles (1 for the
// first). An unknown invoice raises ORA-20001.
#include <cmath>

#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

namespace {
std::string Inteiro(const Variant& v) {
    if (v.IsNullOrEmpty()) return "";
    double d = v.AsFloat();
    if (d == std::floor(d)) return std::to_string(static_cast<long long>(d));
    return v.AsString();
}
}  // namespace

void Register_KODRU_FIN_COMPLEMENTO_TITULO(PackageRegistry& r) {
    using vs::data::DbType;
    r.Procedure("KODRU_FIN.COMPLEMENTO_TITULO",
                {In("P_SEQUENCIAL_NOTA_ENTRADA", DbType::Float), In("P_COMPLEMENTO_TITULO", DbType::String),
                 In("P_NUMERO_COMPLEMENTO", DbType::String), Out("P_COMPLEMENTO_TITULO_NUMERO", DbType::String)},
                [](CallContext& c, std::vector<Variant>& a) {
                    auto nota = c.session.Query(
                        "SELECT NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N", {{"N", a[0]}});
                    if (nota.empty())
                        RaiseApplicationError(20001, "Nota de entrada " + Inteiro(a[0]) + " não encontrada.");
                    std::string numero = Inteiro(nota[0][0]);
                    std::string complemento = a[2].IsNullOrEmpty() ? "" : a[2].AsString();
                    if (!complemento.empty() && complemento != "0") numero += " a " + complemento;
                    std::string texto = a[1].IsNullOrEmpty() ? "" : a[1].AsString();
                    if (!texto.empty()) {
                        Variant n = c.session.QueryValue(
                            "SELECT COUNT(*) FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA = :N "
                            "AND NVL(ORIGEM,'M') NOT IN ('A','T')",
                            {{"N", a[0]}});
                        numero += texto + std::to_string(n.AsInteger() + 1);
                    }
                    a[3] = Variant(numero);
                    return Variant();
                });
}

}  // namespace vs::erpdb
