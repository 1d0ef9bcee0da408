// Amounts in Portuguese words. Groups of three digits are written from the highest down; a
// group is joined to the one before by " e " when it is the last one and is below a hundred or
// a round hundred ("mil e um", "mil e duzentos"), by ", " otherwise ("mil, duzentos e um").
#include "platform/print/Extenso.h"

#include <cmath>
#include <vector>

#include "platform/rtl/Math.h"

namespace vs::print {
namespace {

const char* const kUnidades[] = {"zero", "um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove",
                                 "dez", "onze", "doze", "treze", "quatorze", "quinze", "dezesseis", "dezessete",
                                 "dezoito", "dezenove"};
const char* const kDezenas[] = {"", "", "vinte", "trinta", "quarenta", "cinquenta", "sessenta", "setenta", "oitenta",
                                "noventa"};
const char* const kCentenas[] = {"", "cento", "duzentos", "trezentos", "quatrocentos", "quinhentos", "seiscentos",
                                 "setecentos", "oitocentos", "novecentos"};
// Scale names of the groups above the units, singular and plural.
const char* const kEscalaSingular[] = {"", "mil", "milhão", "bilhão", "trilhão", "quatrilhão"};
const char* const kEscalaPlural[] = {"", "mil", "milhões", "bilhões", "trilhões", "quatrilhões"};

// 1 to 999.
std::string Grupo(int n) {
    if (n == 100) return "cem";
    std::string s;
    int c = n / 100, r = n % 100;
    if (c > 0) s = kCentenas[c];
    if (r > 0) {
        if (!s.empty()) s += " e ";
        if (r < 20) {
            s += kUnidades[r];
        } else {
            s += kDezenas[r / 10];
            if (r % 10) s += std::string(" e ") + kUnidades[r % 10];
        }
    }
    return s;
}

}  // namespace

std::string NumeroPorExtenso(long long Numero) {
    if (Numero == 0) return "zero";
    if (Numero < 0) return "menos " + NumeroPorExtenso(-Numero);
    std::vector<int> grupos;  // lowest first
    for (long long n = Numero; n > 0; n /= 1000) grupos.push_back(static_cast<int>(n % 1000));
    std::string s;
    for (int i = static_cast<int>(grupos.size()) - 1; i >= 0; --i) {
        int g = grupos[i];
        if (g == 0) continue;
        std::string parte;
        if (i == 1 && g == 1)
            parte = "mil";  // "mil", never "um mil"
        else if (i == 0)
            parte = Grupo(g);
        else
            parte = Grupo(g) + " " + (g == 1 ? kEscalaSingular[i] : kEscalaPlural[i]);
        if (!s.empty()) {
            bool ultimo = true;
            for (int j = i - 1; j >= 0; --j)
                if (grupos[j]) ultimo = false;
            s += (ultimo && (g < 100 || g % 100 == 0)) ? " e " : ", ";
        }
        s += parte;
    }
    return s;
}

std::string ValorPorExtenso(double Valor) {
    if (Valor < 0) return "menos " + ValorPorExtenso(-Valor);
    long long centavosTotal = std::llround(SimpleRoundTo(Valor, -2) * 100.0);
    long long reais = centavosTotal / 100;
    int centavos = static_cast<int>(centavosTotal % 100);
    if (reais == 0 && centavos == 0) return "zero reais";
    std::string s;
    if (reais > 0) {
        s = NumeroPorExtenso(reais);
        // "um milhão de reais": a whole million, billion ... takes "de".
        bool de = reais >= 1000000 && reais % 1000000 == 0;
        s += reais == 1 ? " real" : (de ? " de reais" : " reais");
    }
    if (centavos > 0) {
        if (!s.empty()) s += " e ";
        s += NumeroPorExtenso(centavos) + (centavos == 1 ? " centavo" : " centavos");
    }
    return s;
}

}  // namespace vs::print
