// KODRU_NFE.CHAVE_ACESSO_CONTINGENCIA(id_nota_fiscal): the 36-digit code a note issued in the
// security-form contingency (FS-DA) carries as its second bar code: state code (2), emission form
// (1), the recipient's CNPJ or CPF (14, zeros abroad), the note's total in cents (14), 1 or 2 for
// own ICMS shown or not, 1 or 2 for ICMS-ST shown or not, the day of issue (2) and a modulo-11
// check digit as the access key's; NULL when the note does not exist.
#include <cstdio>
#include <string>

#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

namespace {

std::string Digitos(const std::string& s) {
    std::string d;
    for (char c : s)
        if (c >= '0' && c <= '9') d += c;
    return d;
}

std::string Zeros(const std::string& d, size_t n) {
    return d.size() >= n ? d.substr(d.size() - n) : std::string(n - d.size(), '0') + d;
}

}  // namespace

std::string ChaveAcessoContingencia(const std::string& uf, int forma, const std::string& documento, double total,
                                    bool icms, bool st, int dia) {
    char centavos[32];
    std::snprintf(centavos, sizeof centavos, "%lld", static_cast<long long>(total * 100.0 + (total < 0 ? -0.5 : 0.5)));
    std::string c = Zeros(Digitos(uf), 2) + std::to_string(forma % 10) + Zeros(Digitos(documento), 14) +
                    Zeros(Digitos(centavos), 14) + (icms ? "1" : "2") + (st ? "1" : "2") + Zeros(std::to_string(dia), 2);
    return c + DigitoChaveAcesso(c);
}

void Register_KODRU_NFE_CHAVE_ACESSO_CONTINGENCIA(PackageRegistry& r) {
    r.Function("KODRU_NFE.CHAVE_ACESSO_CONTINGENCIA", vs::data::DbType::String,
               {In("P_ID_NOTA_FISCAL", vs::data::DbType::Float)}, [](CallContext& ctx, std::vector<Variant>& a) {
                   if (a[0].IsNullOrEmpty()) return Variant::Null();
                   const auto linhas = ctx.session.Query(
                       "SELECT v.uf, n.forma_emissao, CASE WHEN v.uf_dest = 'EX' THEN NULL ELSE v.cnpj_cpf_dest END, "
                       "NVL(v.valor_total_nota, 0), NVL(v.valor_icms, 0), NVL(v.valor_icms_st, 0), "
                       "TO_NUMBER(TO_CHAR(n.data_emissao, 'DD')) FROM kodru_nfe.nota_fiscal n, kodru_nfe.vw_nfe2 v "
                       "WHERE n.id_nota_fiscal = :id AND v.id_nota_fiscal = n.id_nota_fiscal",
                       {{"id", a[0]}});
                   if (linhas.empty()) return Variant::Null();
                   const auto& l = linhas[0];
                   return Variant(ChaveAcessoContingencia(l[0].AsString(), l[1].IsNullOrEmpty() ? 5 : l[1].AsInteger(),
                                                          l[2].IsNullOrEmpty() ? std::string() : l[2].AsString(),
                                                          l[3].AsFloat(), l[4].AsFloat() > 0, l[5].AsFloat() > 0,
                                                          l[6].IsNullOrEmpty() ? 0 : l[6].AsInteger()));
               });
}

}  // namespace vs::erpdb
