#pragma once
// TExtenso: an amount of money written in Portuguese words, as receipts print it:
// 1.01 "um real e um centavo", 1001 "mil e um reais", 1000000 "um milhão de reais",
// 0.5 "cinquenta centavos". The amount is taken to the cent (halves away from zero); a
// negative amount is written with "menos " in front.
//
//     TExtenso* e = Create<TExtenso>(Owner);
//     e->SetValor(2345678.90);
//     e->Texto();   // "dois milhões, trezentos e quarenta e cinco mil, seiscentos e setenta e oito reais e noventa centavos"

#include <string>

#include "platform/rtl/Component.h"

namespace vs::print {
// The amount in words, in reais and centavos.
std::string ValorPorExtenso(double Valor);
// A whole number in words (masculine): 0 "zero", 21 "vinte e um", 1001 "mil e um".
std::string NumeroPorExtenso(long long Numero);
}  // namespace vs::print

class TExtenso : public TComponent {
public:
    using TComponent::TComponent;
    double Valor() const { return valor_; }
    void SetValor(double v) { valor_ = v; }
    std::string Texto() const { return vs::print::ValorPorExtenso(valor_); }

private:
    double valor_ = 0;
};
