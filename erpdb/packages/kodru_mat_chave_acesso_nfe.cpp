// KODRU_MAT.CHAVE_ACESSO_NFE(p_chave, p_tipo): the 44-digit access key of a note the company
// issues, as the pipe-layout NF-e text carries it: the issuer's state code (the first two digits
// of the company's city code), year and month of issue (YYMM), the company's CNPJ, model 55, the
// series (3 digits), the number (9 digits), emission form 1, the note key (its last 8 digits)
// and the modulo-11 check digit. p_tipo 'S' reads KODRU_MAT.NOTA_SAIDA, 'E' and 'EG' (cattle
// purchase) KODRU_MAT.NOTA_ENTRADA; NULL when there is no such note.
#include <cstdint>
#include <string>

#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"
#include "platform/rtl/SysUtils.h"

namespace vs::erpdb {

namespace {

std::string Digitos(const Variant& v) {
    std::string r;
    if (v.IsNullOrEmpty()) return r;
    for (char c : v.AsString())
        if (c >= '0' && c <= '9') r += c;
    return r;
}

std::string Ajusta(std::string s, size_t n) {
    if (s.size() > n) return s.substr(s.size() - n);
    return std::string(n - s.size(), '0') + s;
}

}  // namespace

char DigitoChaveAcesso(const std::string& chave43) {
    int soma = 0, peso = 2;
    for (auto it = chave43.rbegin(); it != chave43.rend(); ++it) {
        soma += (*it - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int dv = 11 - soma % 11;
    return static_cast<char>('0' + (dv >= 10 ? 0 : dv));
}

void Register_KODRU_MAT_CHAVE_ACESSO_NFE(PackageRegistry& r) {
    using vs::data::DbType;
    r.Function("KODRU_MAT.CHAVE_ACESSO_NFE", DbType::String, {In("P_CHAVE", DbType::Float), In("P_TIPO", DbType::String)},
               [](CallContext& c, std::vector<Variant>& a) {
                   if (a[0].IsNullOrEmpty() || a[1].IsNullOrEmpty()) return Variant::Null();
                   const std::string tipo = a[1].AsString();
                   const std::string sql =
                       tipo == "S"
                           ? "SELECT E.CODIGO_CIDADE, NVL(N.DATA_EMISSAO, N.DATA_SAIDA), E.CGC, N.SERIE, N.NOTA_SAIDA "
                             "FROM KODRU_MAT.NOTA_SAIDA N, KODRU_FIS.EMPRESA E "
                             "WHERE N.SEQUENCIAL_NOTA_SAIDA = :K AND E.CODIGO_EMPRESA(+) = N.CODIGO_EMPRESA"
                           : "SELECT E.CODIGO_CIDADE, NVL(N.DATA_EMISSAO, N.DATA_ENTRADA), E.CGC, N.SERIE, N.NOTA_ENTRADA "
                             "FROM KODRU_MAT.NOTA_ENTRADA N, KODRU_FIS.EMPRESA E "
                             "WHERE N.SEQUENCIAL_NOTA_ENTRADA = :K AND E.CODIGO_EMPRESA(+) = N.CODIGO_EMPRESA";
                   if (tipo != "S" && tipo != "E" && tipo != "EG") return Variant::Null();
                   auto linhas = c.session.Query(sql, {{"K", a[0]}});
                   if (linhas.empty()) return Variant::Null();
                   const auto& l = linhas[0];
                   std::string aamm = "0000";
                   if (!l[1].IsNullOrEmpty()) aamm = FormatDateTime("yymm", l[1].AsDateTime());
                   const std::string chave = Ajusta(Digitos(l[0]).substr(0, 2), 2) + aamm + Ajusta(Digitos(l[2]), 14) +
                                             "55" + Ajusta(Digitos(l[3]), 3) + Ajusta(Digitos(l[4]), 9) + "1" +
                                             Ajusta(std::to_string(static_cast<std::int64_t>(a[0].AsFloat())), 8);
                   return Variant(chave + DigitoChaveAcesso(chave));
               });
}

}  // namespace vs::erpdb
