// KODRU.EXTENSO_INGLES(value, currency index): an amount in English words followed by the
// currency's name (DESCRICAO of KODRU_FIN.INDICE, nothing when the index has no row), as the
// export invoices print their totals ("one thousand two hundred thirty-four GUARANIES and fifty
// cents"). Amounts are rounded to cents; cents are written only when there are any; NULL for a
// NULL value; a negative amount is preceded by "minus".
#include <cmath>
#include <cstdint>
#include <string>

#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

namespace {

const char* kUnidades[] = {"",        "one",     "two",       "three",    "four",     "five",    "six",
                           "seven",   "eight",   "nine",      "ten",      "eleven",   "twelve",  "thirteen",
                           "fourteen", "fifteen", "sixteen",  "seventeen", "eighteen", "nineteen"};
const char* kDezenas[] = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};

// 1..999
std::string Centena(int n) {
    std::string r;
    if (n >= 100) r = std::string(kUnidades[n / 100]) + " hundred";
    const int d = n % 100;
    std::string dezena = d < 20 ? kUnidades[d] : std::string(kDezenas[d / 10]) + (d % 10 ? std::string("-") + kUnidades[d % 10] : "");
    if (!dezena.empty()) r += (r.empty() ? "" : " ") + dezena;
    return r;
}

std::string Inteiro(std::int64_t n) {
    if (n == 0) return "zero";
    static const char* grupos[] = {"", " thousand", " million", " billion", " trillion"};
    std::string r;
    int g = 0;
    for (; n > 0 && g < 5; n /= 1000, ++g) {
        const int parte = static_cast<int>(n % 1000);
        if (parte) r = Centena(parte) + grupos[g] + (r.empty() ? "" : " " + r);
    }
    return r;
}

}  // namespace

void Register_KODRU_EXTENSO_INGLES(PackageRegistry& r) {
    using vs::data::DbType;
    r.Function("KODRU.EXTENSO_INGLES", DbType::String,
               {In("P_VALOR", DbType::Float), InDefault("P_INDICE", DbType::Float, Variant(1))},
               [](CallContext& c, std::vector<Variant>& a) {
                   if (a[0].IsNullOrEmpty()) return Variant::Null();
                   const std::string moeda = NomeMoedaIndice(c, a[1]);
                   const double valor = a[0].AsFloat();
                   const std::int64_t centavosTotal = std::llround(std::fabs(valor) * 100.0);
                   const int centavos = static_cast<int>(centavosTotal % 100);
                   std::string t = Inteiro(centavosTotal / 100);
                   if (!moeda.empty()) t += " " + moeda;
                   if (centavos > 0) t += " and " + Centena(centavos) + (centavos == 1 ? " cent" : " cents");
                   if (valor < 0 && centavosTotal > 0) t = "minus " + t;
                   return Variant(t);
               });
}

}  // namespace vs::erpdb
