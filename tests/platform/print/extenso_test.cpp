// Amounts in Portuguese words, as the receipts print them.

#include "platform/print/Extenso.h"

#include <gtest/gtest.h>

namespace {

// The last group is joined with "e" when it is below 100 or a round hundred, as in 1001 and 1200,
// and with a comma otherwise, as in 1250. Whole millions and billions take "de" before the
// currency, but 1000001 does not.
TEST(Extenso, AmountsInWords) {
    struct Caso {
        double valor;
        const char* texto;
    } casos[] = {
        {0, "zero reais"},
        {1, "um real"},
        {0.01, "um centavo"},
        {1.01, "um real e um centavo"},
        {2.5, "dois reais e cinquenta centavos"},
        {21, "vinte e um reais"},
        {100, "cem reais"},
        {101, "cento e um reais"},
        {115.99, "cento e quinze reais e noventa e nove centavos"},
        {1000, "mil reais"},
        {1001, "mil e um reais"},
        {1200, "mil e duzentos reais"},
        {1250, "mil, duzentos e cinquenta reais"},
        {2000, "dois mil reais"},
        {1000000, "um milhão de reais"},
        {2000000, "dois milhões de reais"},
        {1000001, "um milhão e um reais"},
        {1001000, "um milhão e mil reais"},
        {2345678.90, "dois milhões, trezentos e quarenta e cinco mil, seiscentos e setenta e oito reais e noventa centavos"},
        {1000000000, "um bilhão de reais"},
        {0.005, "um centavo"},  // to the cent, halves up
        {-3, "menos três reais"},
    };
    // The amount is printed on failure to identify the row.
    for (const auto& c : casos) EXPECT_EQ(vs::print::ValorPorExtenso(c.valor), c.texto) << c.valor;
}

TEST(Extenso, TheComponentWritesItsValue) {
    // Created on the stack with no owner, so nothing else frees it.
    TExtenso e(nullptr);
    e.SetValor(1001);
    EXPECT_EQ(e.Texto(), "mil e um reais");
    // The plain number function adds no currency.
    EXPECT_EQ(vs::print::NumeroPorExtenso(16), "dezesseis");
}

}  // namespace
