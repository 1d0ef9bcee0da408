// KODRU.EXTENSO_ESPANHOL(value, currency index): an amount in Spanish words followed by the
// currency's name, as the Paraguayan invoices and retention receipts print their totals
// ("un millón de GUARANIES", "veintiún DOLARES con cincuenta centavos"). The currency's name is
// DESCRICAO of KODRU_FIN.INDICE for the index (nothing when the index has no row); amounts are
// rounded to cents; cents are written only when there are any; NULL for a NULL value; a negative
// amount is written as its absolute value preceded by "menos".
#include <cmath>
#include <cstdint>
#include <string>

#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

namespace {

const char* kUnidades[] = {"",          "uno",        "dos",       "tres",       "cuatro",    "cinco",     "seis",
                           "siete",     "ocho",       "nueve",     "diez",       "once",      "doce",      "trece",
                           "catorce",   "quince",     "dieciséis", "diecisiete", "dieciocho", "diecinueve", "veinte",
                           "veintiuno", "veintidós",  "veintitrés", "veinticuatro", "veinticinco", "veintiséis",
                           "veintisiete", "veintiocho", "veintinueve"};
const char* kDezenas[] = {"", "", "", "treinta", "cuarenta", "cincuenta", "sesenta", "setenta", "ochenta", "noventa"};
const char* kCentenas[] = {"",           "ciento",      "doscientos",  "trescientos", "cuatrocientos",
                           "quinientos", "seiscientos", "setecientos", "ochocientos", "novecientos"};

// 1..999
std::string Centena(int n) {
    if (n == 100) return "cien";
    std::string r = kCentenas[n / 100];
    const int d = n % 100;
    std::string dezena;
    if (d < 30)
        dezena = kUnidades[d];
    else
        dezena = std::string(kDezenas[d / 10]) + (d % 10 ? std::string(" y ") + kUnidades[d % 10] : "");
    if (!dezena.empty()) r += (r.empty() ? "" : " ") + dezena;
    return r;
}

// "uno" before a noun ("mil", "millones", the currency) is "un"; "veintiuno" is "veintiún".
std::string Apocope(std::string s) {
    const std::string veintiuno = "veintiuno", uno = "uno";
    if (s.size() >= veintiuno.size() && s.compare(s.size() - veintiuno.size(), veintiuno.size(), veintiuno) == 0)
        return s.substr(0, s.size() - veintiuno.size()) + "veintiún";
    if (s.size() >= uno.size() && s.compare(s.size() - uno.size(), uno.size(), uno) == 0 &&
        (s.size() == uno.size() || s[s.size() - uno.size() - 1] == ' '))
        return s.substr(0, s.size() - 1);
    return s;
}

// 1..999999
std::string Milhar(int n) {
    const int milhares = n / 1000, resto = n % 1000;
    std::string r;
    if (milhares == 1)
        r = "mil";
    else if (milhares > 1)
        r = Apocope(Centena(milhares)) + " mil";
    if (resto) r += (r.empty() ? "" : " ") + Centena(resto);
    return r;
}

std::string Inteiro(std::int64_t n) {
    if (n == 0) return "cero";
    const std::int64_t bilhoes = n / 1000000000000LL, milhoes = (n / 1000000) % 1000000, resto = n % 1000000;
    std::string r;
    auto junta = [&](const std::string& p) { r += (r.empty() ? "" : " ") + p; };
    if (bilhoes) junta(bilhoes == 1 ? "un billón" : Apocope(Milhar(static_cast<int>(bilhoes))) + " billones");
    if (milhoes) junta(milhoes == 1 ? "un millón" : Apocope(Milhar(static_cast<int>(milhoes))) + " millones");
    if (resto) junta(Milhar(static_cast<int>(resto)));
    return r;
}

}  // namespace

std::string ValorPorExtensoEspanhol(double valor, const std::string& moeda) {
    const std::int64_t centavosTotal = std::llround(std::fabs(valor) * 100.0);
    const std::int64_t inteiro = centavosTotal / 100;
    const int centavos = static_cast<int>(centavosTotal % 100);
    std::string r = Apocope(Inteiro(inteiro));
    // "un millón de guaraníes": a round million takes "de" before the currency
    if (inteiro > 0 && inteiro % 1000000 == 0 && !moeda.empty()) r += " de";
    if (!moeda.empty()) r += " " + moeda;
    if (centavos > 0) r += " con " + Apocope(Centena(centavos)) + (centavos == 1 ? " centavo" : " centavos");
    if (valor < 0 && centavosTotal > 0) r = "menos " + r;
    return r;
}

std::string NomeMoedaIndice(CallContext& c, const Variant& indice) {
    if (indice.IsNullOrEmpty()) return "";
    const Variant moeda =
        c.session.QueryValue("SELECT DESCRICAO FROM KODRU_FIN.INDICE WHERE CODIGO_INDICE = :I", {{"I", indice}});
    return moeda.IsNullOrEmpty() ? "" : moeda.AsString();
}

void Register_KODRU_EXTENSO_ESPANHOL(PackageRegistry& r) {
    using vs::data::DbType;
    r.Function("KODRU.EXTENSO_ESPANHOL", DbType::String,
               {In("P_VALOR", DbType::Float), InDefault("P_INDICE", DbType::Float, Variant(1))},
               [](CallContext& c, std::vector<Variant>& a) {
                   if (a[0].IsNullOrEmpty()) return Variant::Null();
                   return Variant(ValorPorExtensoEspanhol(a[0].AsFloat(), NomeMoedaIndice(c, a[1])));
               });
}

}  // namespace vs::erpdb
