// The sub-forms' arithmetic: what is left to distribute and what a line may take, batches against
// the item in cents, the hand-out of assets over location rows, the CIAP parcel check and the
// checks of an import addition.

#include "src/invoice_items/RegrasSubItem.h"

#include <gtest/gtest.h>

#include "src/invoice_items/EstadoCamposItem.h"

using namespace vs::itens;

namespace {

// The rate is the invoice discount over products plus services: 50 / (900 + 100) gives 5 %. The
// line then has 333.33 + 10 + 5 to place, less its 16.67 share and the 100 already distributed, so
// 231.66 is left.
TEST(TotaisCusto, InvoiceDiscountOnlyWhenNoItemDiscounts) {
    TTotaisCusto t;
    t.totalProdutos = 900;
    t.valorServico = 100;
    t.descontosNota = 50;
    t.valorMercadoria = 333.33;
    t.valorTotal = 333.33;
    t.despesasAcessorias = 10;
    t.valorFrete = 5;
    t.distribuido = 100;
    TResultadoTotais r = TotaisCusto(t);
    EXPECT_DOUBLE_EQ(r.percDesconto, 5);
    EXPECT_DOUBLE_EQ(r.descontoNota, 16.67);  // 50 × 333.33 / 1000, halves away
    EXPECT_DOUBLE_EQ(r.aDistribuir, 333.33 + 10 + 5 - 16.67 - 100);
    // Nothing else in the input changes, so the balance grows by exactly the share that is no
    // longer taken off: 231.66 + 16.67 = 248.33.
    t.descontoItem = 1;  // item discounts in use: the invoice's discount is not spread
    r = TotaisCusto(t);
    EXPECT_DOUBLE_EQ(r.descontoNota, 0);
    EXPECT_DOUBLE_EQ(r.aDistribuir, 248.33);
    t = {};
    EXPECT_DOUBLE_EQ(TotaisCusto(t).aDistribuir, 0);  // an empty invoice divides by nothing
}

// The return value is the sum of the lines with the typed value added, and the second argument
// receives what is left. In the second case the discount rate is 100 / 4000, so 25 leaves the
// goods of 1000 and 1100 - 25 - 300.12 = 774.88 remains.
TEST(CalculaTotais, TheItemLessItsShareOfTheInvoiceDiscountAgainstItsLines) {
    struct Caso {
        TTotaisLinha t;
        double valor, total, distribuido;
    } casos[] = {
        {{0, 4000, 1000, 1000, 300}, 200, 500, 500},                // no invoice discount
        {{100, 4000, 1100, 1000, 300.125}, 0, 300.12, 774.88},     // 2.5 % of the goods off; halves to even
        {{100, 0, 1000, 1000, 0}, 250, 250, 750},                  // no products: no discount rate
    };
    for (const Caso& c : casos) {
        // Starts at -1, which no case expects, so a call that leaves the output untouched fails.
        double distribuido = -1;
        EXPECT_DOUBLE_EQ(CalculaTotais(c.valor, distribuido, c.t), c.total);
        EXPECT_DOUBLE_EQ(distribuido, c.distribuido);
    }
}

TEST(SaldoLinha, TheLineMayTakeTheBalanceToTheCent) {
    TSaldoLinha s;
    s.valorMercadoria = 100;
    s.despesasAcessorias = 0.1;
    s.valorIpi = 0.2;
    s.valorFrete = 0;
    s.valorIcmsSt = 0;
    s.outrasLinhas = 50.3;
    // 100 + 0.1 + 0.2 + 0 + 0 - 50.3 leaves 50.
    EXPECT_DOUBLE_EQ(SaldoLinha(s), 50);
    struct Caso {
        double valor;
        bool cabe;
    };
    // The typed value is rounded to cents before the comparison: 50.004 counts as 50.00 and fits,
    // while 50.006 counts as 50.01 and is one cent too much.
    for (const Caso& c : std::vector<Caso>{{50, true}, {50.004, true}, {49.99, true}, {50.01, false}, {50.006, false}}) {
        EXPECT_EQ(ValorCabeNoSaldo(c.valor, s), c.cabe) << c.valor;
    }
    // The binary sum can land a hair above 50.3, which would push the balance under 50 if it were
    // compared without rounding.
    s.outrasLinhas = 0.1 + 0.2 + 50;  // floating sums of the other lines still give 50.00
    EXPECT_TRUE(ValorCabeNoSaldo(50, s));
}

TEST(MesmaQuantidadeCentavos, FloatingSumsOfBatchesMatchTheItem) {
    EXPECT_TRUE(MesmaQuantidadeCentavos(0.1 + 0.2, 0.3));
    EXPECT_TRUE(MesmaQuantidadeCentavos(6 + 4, 10));
    EXPECT_FALSE(MesmaQuantidadeCentavos(6 + 5, 10));
    // One whole cent apart is already a different quantity.
    EXPECT_FALSE(MesmaQuantidadeCentavos(9.99, 10));

    TFechamento f;
    // Errors and the finishing step write to the same list, so finding just "lotes" in it proves
    // that no error was raised and that the batches were finished once.
    std::vector<std::string> feito;
    f.validaCiap = [] { return true; };
    f.conferirLotes = true;
    f.quantidadeUnd = 0.3;
    f.totalLotes = [] { return 0.1 + 0.2; };
    f.erro = [&](const std::string& t) { feito.push_back(t); };
    f.finalizaLotes = [&] { feito.push_back("lotes"); };
    EXPECT_TRUE(SequenciaFechamento(f));
    EXPECT_EQ(feito, std::vector<std::string>{"lotes"});
}

TEST(DistribuiBens, EachRowTakesItsCountAndZeroTakesTheRest) {
    using O = std::optional<double>;
    // The expected vector has one entry per asset, in asset order; nullopt marks an asset that no
    // row reached and that receives no new place.
    struct Caso {
        std::vector<TLocalizacao> linhas;
        size_t bens;
        std::vector<O> esperado;
    };
    const std::vector<Caso> casos = {
        {{{10, 3}, {20, 2}}, 5, {10, 10, 10, 20, 20}},
        {{{10, 0}, {20, 2}}, 5, {10, 10, 10, 10, 10}},               // 0 takes every asset left
        {{{10, 2}, {20, -1}}, 5, {10, 10, 20, 20, 20}},              // so does a negative count
        {{{10, 2}}, 5, {10, 10, std::nullopt, std::nullopt, std::nullopt}},  // the rest keep theirs
        {{{10, 4}, {20, 4}}, 3, {10, 10, 10}},                       // rows past the last asset change nothing
        {{{10, 1.9}}, 2, {10, std::nullopt}},                        // the quantity read as an integer
        {{}, 2, {std::nullopt, std::nullopt}},
    };
    // A table row has no name of its own, so its index is printed on failure.
    for (size_t i = 0; i < casos.size(); ++i) EXPECT_EQ(DistribuiBens(casos[i].linhas, casos[i].bens), casos[i].esperado) << i;
}

// An empty register starts the codes at 1. The useful life is 100 divided by the yearly rate, 100
// / 4 = 25, and a rate of zero gives 0 instead of a division.
TEST(Bens, NextCodeAndUsefulLife) {
    EXPECT_DOUBLE_EQ(ProximoCodigoBem(std::nullopt), 1);
    EXPECT_DOUBLE_EQ(ProximoCodigoBem(120), 121);
    EXPECT_DOUBLE_EQ(VidaUtil(4), 25);
    EXPECT_DOUBLE_EQ(VidaUtil(0), 0);
}

// The order of the checks decides the answer: zero parcels is reported as missing ones and not as
// a wrong count, and 47 of 48 fails even though the sums agree. At four places 100.00004 equals
// 100, but 100.0001 does not.
TEST(ConfereParcelasCiap, CountThenSumAtFourPlaces) {
    struct Caso {
        int parcelas;
        double numero, total, credito;
        TFalhaCiap falha;
    };
    const std::vector<Caso> casos = {
        {48, 48, 480, 480, TFalhaCiap::Nenhuma},
        {0, 48, 0, 480, TFalhaCiap::SemParcelas},
        {47, 48, 480, 480, TFalhaCiap::QuantidadeDifere},
        {24, 24, 100.00004, 100, TFalhaCiap::Nenhuma},
        {24, 24, 100.0001, 100, TFalhaCiap::SomaDifere},
    };
    for (const Caso& c : casos) EXPECT_EQ(ConfereParcelasCiap(c.parcelas, c.numero, c.total, c.credito), c.falha) << c.total;
    EXPECT_EQ(MensagemCiap(TFalhaCiap::SomaDifere, 1234.5, 1000),
              "A Soma das parcelas do CIAP (R$ 1.234,50) não confere com o valor do Crédito (R$ 1.000,00). \rPor favor, "
              "verifique os valores na aba CIAP dentro da aba Patrimônio!");
    EXPECT_EQ(MensagemCiap(TFalhaCiap::SemParcelas, 0, 0),
              "As parcelas do CIAP não foram geradas. \rPor favor, verifique na aba CIAP dentro da aba Patrimônio!");
    // No failure gives an empty text, so the text alone tells whether there is anything to show.
    EXPECT_TRUE(MensagemCiap(TFalhaCiap::Nenhuma, 0, 0).empty());
}

// Blanks count as a missing number, and when both fields are missing the number is the one
// reported.
TEST(ValidaAdicao, NumberThenManufacturer) {
    struct Caso {
        TAdicao a;
        std::string msg;
    };
    const std::vector<Caso> casos = {
        {{"001", "500"}, ""},
        {{"", "500"}, "O campo número adição deve ser informado!"},
        {{"  ", ""}, "O campo número adição deve ser informado!"},
        {{"001", ""}, "Código do Fabricante inválido ou não informado!"},
    };
    for (const Caso& c : casos) EXPECT_EQ(ValidaAdicao(c.a), c.msg) << c.a.numeroAdicao;
}

}  // namespace
