// KODRU.EXTENSO(value): an amount in Brazilian Portuguese words, as printed on invoices and
// receipts ("mil e duzentos reais e cinquenta centavos"); NULL for NULL. Amounts are rounded to
// cents; a negative amount is written as its absolute value preceded by "menos".
#include <cmath>
#include <cstdint>
#include <string>

#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

namespace {

// Indexed by the number itself, 0 to 19. Entry 0 is empty so that a round ten or hundred adds no
// unit word.
const char* kUnidades[] = {"",      "um",    "dois",    "três",     "quatro",   "cinco",    "seis",
                           "sete",  "oito",  "nove",    "dez",      "onze",     "doze",     "treze",
                           "catorze", "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
const char* kDezenas[] = {"", "", "vinte", "trinta", "quarenta", "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
const char* kCentenas[] = {"",           "cento",      "duzentos",  "trezentos",  "quatrocentos",
                           "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};

// 1..999
std::string Centena(int n) {
    // Exactly 100 is "cem"; the table's "cento" serves 101 to 199, as in "cento e um".
    if (n == 100) return "cem";
    std::string r;
    // Joins the parts with " e " and skips empty ones: 305 gives "trezentos e cinco", with nothing
    // for the missing ten.
    auto junta = [&](const std::string& p) {
        if (p.empty()) return;
        r += (r.empty() ? "" : " e ") + p;
    };
    junta(kCentenas[n / 100]);
    int d = n % 100;
    if (d < 20) {
        junta(kUnidades[d]);
    } else {
        junta(kDezenas[d / 10]);
        junta(kUnidades[d % 10]);
    }
    return r;
}

// Peels off groups of three digits from the trillions down. n must be below 10^15, as Centena
// indexes its tables with the group and takes at most 999.
std::string Inteiro(std::int64_t n) {
    if (n == 0) return "zero";
    struct Escala {
        std::int64_t valor;
        const char* singular;
        const char* plural;
    };
    const Escala escalas[] = {{1000000000000LL, "trilhão", "trilhões"},
                              {1000000000LL, "bilhão", "bilhões"},
                              {1000000LL, "milhão", "milhões"},
                              {1000LL, "mil", "mil"},
                              {1LL, "", ""}};
    std::string r;
    std::int64_t resto = n;
    for (const Escala& e : escalas) {
        const int grupo = static_cast<int>(resto / e.valor);
        resto %= e.valor;
        if (grupo == 0) continue;
        // One thousand is plain "mil", not "um mil", while one million keeps its "um".
        std::string parte = (e.valor == 1000 && grupo == 1) ? "mil" : Centena(grupo);
        if (e.valor > 1000) parte += std::string(" ") + (grupo == 1 ? e.singular : e.plural);
        else if (e.valor == 1000 && grupo > 1) parte += " mil";
        // "e" joins the last group when it is below one hundred or a round hundred.
        const bool ultimo = resto == 0;
        // 1200500 shows both cases: "duzentos mil" is not the last group and follows a space,
        // while 500 is last and a round hundred, giving "um milhão duzentos mil e quinhentos".
        if (!r.empty()) r += (ultimo && (grupo < 100 || grupo % 100 == 0)) ? " e " : " ";
        r += parte;
    }
    return r;
}

}  // namespace

std::string ValorPorExtenso(double valor) {
    // Rounding comes before the split, so that cents can carry into the reais: 2.999 becomes 300
    // cents and reads "três reais".
    const std::int64_t centavosTotal = std::llround(std::fabs(valor) * 100.0);
    const std::int64_t reais = centavosTotal / 100;
    const int centavos = static_cast<int>(centavosTotal % 100);
    std::string r;
    if (reais > 0) {
        r = Inteiro(reais);
        // "um milhão de reais", "dois milhões de reais"
        if (reais % 1000000 == 0) r += " de";
        r += reais == 1 ? " real" : " reais";
    }
    if (centavos > 0) {
        if (!r.empty()) r += " e ";
        r += Centena(centavos) + (centavos == 1 ? " centavo" : " centavos");
    }
    if (r.empty()) r = "zero real";
    // The sign is judged after rounding, so -0.001 gives "zero real" without "menos".
    if (valor < 0 && centavosTotal > 0) r = "menos " + r;
    return r;
}

void Register_KODRU_EXTENSO(PackageRegistry& r) {
    r.Function("KODRU.EXTENSO", vs::data::DbType::String, {In("P_VALOR", vs::data::DbType::Float)},
               [](CallContext&, std::vector<Variant>& a) {
                   if (a[0].IsNullOrEmpty()) return Variant::Null();
                   return Variant(ValorPorExtenso(a[0].AsFloat()));
               });
}

}  // namespace vs::erpdb
