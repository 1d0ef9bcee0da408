// The arithmetic of a line: rounding, relief, monophasic ICMS, PIS/COFINS, DIFAL sharing, the
// ICMS split, values and unit cost, retention and the IVA exits; hand-computed to the cent.

#include "src/invoice_items/ImpostosItem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>

#include "platform/rtl/SysUtils.h"

namespace {

// Feeds literal inputs to the line-tax functions and compares the results with figures worked out
// beforehand. Most tests walk a table whose rows carry a label, a lambda that edits a freshly
// built input and the expected output, so one row's state can't reach the next. A few tests
// instead reuse one struct through several calls, and there the order of the calls is part of what
// is checked. Where the functions need outside data (the DIFAL package, links between notes, note
// costs), the tests pass small lambdas in its place. Comparisons allow 1e-9, far below a cent,
// except where the very same double is required.
constexpr double kCent = 1e-9;

TEST(Arredondamento, EachRuleRoundsItsOwnWay) {
    struct Caso {
        double valor;
        // One expected figure per rule; par serves two functions, RedondaValores at two places and
        // Arredonda2Par.
        double banco, par, r2, trunca;
    };
    // 2.675 is stored as a double slightly under the half, so par expects 2.67, while banco and r2
    // expect 2.68, as the decimal text would round. 0.125 is exact in binary and so a true tie:
    // par goes to the even 0.12, the other two go away from zero to 0.13. The negative row mirrors
    // the positive one, so ties move by magnitude and not towards plus infinity.
    for (const Caso& c : {Caso{2.675, 2.68, 2.67, 2.68, 2.67}, Caso{0.125, 0.13, 0.12, 0.13, 0.12},
                          Caso{0.135, 0.14, 0.14, 0.14, 0.13}, Caso{-2.675, -2.68, -2.67, -2.68, -2.67},
                          Caso{12.3456, 12.35, 12.35, 12.35, 12.34}, Caso{12.3399999, 12.34, 12.34, 12.34, 12.34}}) {
        EXPECT_NEAR(ArredondaBanco(c.valor, 2), c.banco, kCent) << c.valor;
        EXPECT_NEAR(RedondaValores(c.valor, 2), c.par, kCent) << c.valor;
        EXPECT_NEAR(Arredonda2Par(c.valor), c.par, kCent) << c.valor;
        EXPECT_NEAR(R2(c.valor), c.r2, kCent) << c.valor;
        EXPECT_NEAR(TruncaDuasCasas(c.valor), c.trunca, kCent) << c.valor;
    }
    // The number of places is honoured: the fifth decimal, a 5, lifts 0.9876 to 0.9877.
    EXPECT_NEAR(ArredondaBanco(0.98765, 4), 0.9877, kCent);
}

// R2 is the money value written with two decimals and read back: the very same double, for ties,
// carries, values that round to zero, large and tiny ones and a spread of ordinary amounts.
TEST(Arredondamento, R2IsTheTwoDecimalTextReadBack) {
    // The slow route through text is the reference here; R2 has to agree with it bit for bit, not
    // just within a tolerance.
    auto texto = [](double v) { return StrToFloat(FormatFloat("0.00", v)); };
    // Picked edges: both zeros, ties of either sign, carries such as 9.995 into a new digit, the
    // subnormal 1e-320, and magnitudes such as 2.5e22 where a double no longer has a fraction.
    std::vector<double> valores{0,       -0.0,     0.005,    -0.005,  0.0049999, 1.005,   2.675,  -2.675,
                                9.995,   -9.995,   99.995,   0.125,   0.135,     1e-320,  -0.004, 123456789.125,
                                1.5e15,  -3.7e17,  2.5e22,   0.015,   0.025,     1234.565, 0.994999999999, 999999999.995};
    // A fixed seed makes the same sequence on each run, so a failure can be repeated. It must not
    // be 0, since the xorshift steps below would then give 0 for ever.
    std::uint64_t x = 88172645463325252ull;
    for (int i = 0; i < 20000; ++i) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        // At most 99999.999, with three decimals, so a last digit of 5 lands on a cent tie before
        // scaling.
        const double mantissa = static_cast<double>(x % 100000000) / 1000.0;
        // Signs alternate and the scale runs from 10^-4 to 10^4. The cast to int comes before the
        // subtraction because x is unsigned: 0 - 4 would otherwise wrap to a huge exponent.
        valores.push_back((i % 2 ? -1 : 1) * mantissa * std::pow(10.0, static_cast<int>(x % 9) - 4));
        // Adding 0.005 makes ties common: x % 10000000 = 1230 gives 1.23 + 0.005 = 1.235.
        valores.push_back(static_cast<double>(x % 10000000) / 1000.0 + 0.005);
    }
    for (double v : valores) {
        const double esperado = texto(v), r = R2(v);
        EXPECT_EQ(esperado, r) << v;
        // -0.0 and 0.0 compare equal, so the sign needs a check of its own; it matters for inputs
        // such as -0.004 that round to zero.
        EXPECT_EQ(std::signbit(esperado), std::signbit(r)) << v;
    }
}

// An amount already in its places (as lines store them) comes back as it is; one a hair beside
// it, or with more than 15 digits, is rounded by its text as any other.
TEST(Arredondamento, AmountsAlreadyInTheirPlacesComeBackAsTheyAre) {
    // Two places for casas == 2, four for any other value.
    auto texto = [](double v, int casas) { return StrToFloat(FormatFloat(casas == 2 ? "0.00" : "0.0000", v)); };
    std::vector<double> centavos{0.01, -0.01, 0.1, 1.1, 2.67, -2.68, 10.05, 1234.56, 99999.99, 123456789.12, -987654321.98,
                                 9999999999999.99, -9999999999999.99, 1e12};
    std::uint64_t x = 2463534242ull;
    for (int i = 0; i < 5000; ++i) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        // A whole number of cents divided by 100 gives the double nearest to that decimal amount,
        // the same one that reading its text gives. Multiplying by 0.01 could land one step beside
        // it and break the exact comparisons below.
        centavos.push_back((i % 2 ? -1 : 1) * static_cast<double>(x % 1000000000000ull) / 100);
    }
    for (double v : centavos) {
        EXPECT_EQ(R2(v), v) << v;
        EXPECT_EQ(ArredondaBanco(v, 2), v) << v;
        // An amount with two decimals is also one with four, so the wider rounding must leave it
        // alone too.
        EXPECT_EQ(ArredondaBanco(v, 4), v) << v;
        // The closest doubles on either side of the amount. They are not the amount itself, so
        // returning them unchanged would be wrong; the text form decides what they become.
        for (double vizinho : {std::nextafter(v, 1e300), std::nextafter(v, -1e300)}) {
            EXPECT_EQ(R2(vizinho), texto(vizinho, 2)) << vizinho;
            EXPECT_EQ(ArredondaBanco(vizinho, 4), texto(vizinho, 4)) << vizinho;
        }
    }
    // Sixteen digits: the last one goes in the 15-digit form before the cents are looked at.
    for (double v : {12345678901234.56, -12345678901234.57, 99999999999999.99}) EXPECT_EQ(R2(v), texto(v, 2)) << v;
    EXPECT_EQ(ArredondaBanco(0.1234, 4), 0.1234);
    EXPECT_EQ(ArredondaBanco(0.12345, 4), 0.1235);
}

// The tax is base × rate, and the percentage splits it into the part still due (restante) and the
// part relieved (desonerado).
TEST(CalculaIcmsDiferido, SplitsWithHalvesToEven) {
    struct Caso {
        double base, aliquota, percentual, restante, desonerado;
    };
    // 1000 at 12 % is 120; 33.33 % of it is 39.996, so 40.00 is relieved and 80.004 becomes 80.00.
    // Percentages 0 and 100 put the whole 120 on one side. 0.5 at 25 % is 0.125, a true tie, and
    // goes to the even 0.12.
    for (const Caso& c : {Caso{1000, 12, 33.33, 80.00, 40.00}, Caso{1000, 12, 0, 120, 0}, Caso{1000, 12, 100, 0, 120},
                          Caso{0.5, 25, 0, 0.12, 0}}) {
        TIcmsDiferido d = CalculaIcmsDiferido(c.base, c.aliquota, c.percentual);
        EXPECT_NEAR(d.restante, c.restante, kCent) << c.percentual;
        EXPECT_NEAR(d.desonerado, c.desonerado, kCent) << c.percentual;
    }
}

TEST(Desoneracao, FormulasAndTheRefusalAtFullRelief) {
    // F1 takes the rate on the full base, 1000 × 10 %. F2 starts from 900 already without the tax:
    // 900 / 0.9 = 1000, of which 100 is tax. F3 is 20 % of that same 100.
    EXPECT_NEAR(DesoneracaoF1(1000, 10), 100, kCent);
    EXPECT_NEAR(DesoneracaoF2(900, 10), 100, kCent);
    EXPECT_NEAR(DesoneracaoF3(900, 10, 20), 20, kCent);
    // At a rate of 100 the divisor 1 - rate is zero; the call must throw instead of returning an
    // infinite amount.
    EXPECT_THROW(DesoneracaoF2(900, 100), EImpostoItem);
    EXPECT_THROW(DesoneracaoF3(900, 100, 20), EImpostoItem);
}

TEST(Desoneracao, MethodTable) {
    using A = TAcaoDesoneracao;
    // The common starting point: method M, with the benefit. Its figures make F1 (1000 × 10 %) and
    // F2 (900 / 0.9 × 10 %) both 100 and F3 20, so changing one of them moves the expected values
    // of many rows.
    auto base = [] {
        TEntradaDesoneracao e;
        e.metodo = "METODO_M";
        e.beneficio = true;
        e.aliquota = 10;
        e.baseIcms = 1000;
        e.valorMercadoria = 900;
        e.reducao = 20;
        return e;
    };
    struct Caso {
        const char* oque;
        std::function<void(TEntradaDesoneracao&)> prepara;
        A::Tipo tipo;
        // This and the two fields below are compared only when the action is Escreve; in the other
        // rows they are fillers.
        double valor;
        int motivo;
        bool ajuste;
    };
    // Among the rows that write, the adjustment flag is expected exactly where resolucao is 1;
    // reasons 7 and 8 and the type 1 row without resolution write without it.
    const std::vector<Caso> casos = {
        {"M, public body with a valid SUFRAMA: 7", [](auto& e) { e.orgaoPublico = 1; e.suframa = "1"; e.suframaValido = true; },
         A::Escreve, 100, 7, false},
        {"M, public body without SUFRAMA: 8", [](auto& e) { e.orgaoPublico = 1; }, A::Escreve, 100, 8, false},
        {"M, expired SUFRAMA: the type table", [](auto& e) { e.suframa = "1"; e.tipoTributacao = 2; e.resolucao = 1; },
         A::Escreve, 100, 9, true},
        {"M, type 1 without resolution: F1", [](auto& e) { e.tipoTributacao = 1; }, A::Escreve, 100, 9, false},
        {"M, type 1, rule D with reduction: F3",
         [](auto& e) { e.tipoTributacao = 1; e.resolucao = 1; e.tipoReducao = 1; }, A::Escreve, 20, 9, true},
        {"M, type 1, rule D deferred: F2",
         [](auto& e) { e.tipoTributacao = 1; e.resolucao = 1; e.diferimento = 1; }, A::Escreve, 100, 9, true},
        {"M, type 1, rule D neither: clear", [](auto& e) { e.tipoTributacao = 1; e.resolucao = 1; }, A::Limpa, 0, 0, false},
        {"M without the benefit: clear", [](auto& e) { e.beneficio = false; }, A::Limpa, 0, 0, false},
        {"E without resolution: nothing", [](auto& e) { e.metodo = "METODO_E"; e.tipoTributacao = 2; }, A::Nada, 0, 0, false},
        {"E, other type with resolution: F2", [](auto& e) { e.metodo = "METODO_E"; e.tipoTributacao = 3; e.resolucao = 1; },
         A::Escreve, 100, 9, true},
        {"E ignores SUFRAMA", [](auto& e) { e.metodo = "METODO_E"; e.orgaoPublico = 1; e.resolucao = 1; e.tipoTributacao = 2; },
         A::Escreve, 100, 9, true},
        {"H, valid SUFRAMA: 7", [](auto& e) { e.metodo = "METODO_H"; e.suframa = "9"; e.suframaValido = true; },
         A::Escreve, 100, 7, false},
        {"O with SUFRAMA: nothing, not even a clear", [](auto& e) { e.metodo = "METODO_O"; e.suframa = "9"; e.beneficio = false; },
         A::Nada, 0, 0, false},
        {"P without SUFRAMA, no benefit: clear", [](auto& e) { e.metodo = "METODO_P"; e.beneficio = false; }, A::Limpa, 0, 0,
         false},
        {"another method: nothing", [](auto& e) { e.metodo = ""; }, A::Nada, 0, 0, false},
    };
    for (const Caso& c : casos) {
        // A new copy for each row, as prepara changes only the fields that its case is about.
        TEntradaDesoneracao e = base();
        c.prepara(e);
        A a = DecideDesoneracao(e);
        EXPECT_EQ(a.tipo, c.tipo) << c.oque;
        if (c.tipo == A::Escreve) {
            EXPECT_NEAR(a.valor, c.valor, kCent) << c.oque;
            EXPECT_EQ(a.motivo, c.motivo) << c.oque;
            EXPECT_EQ(a.comAjuste, c.ajuste) << c.oque;
        }
    }
}

TEST(Desoneracao, WritingAndClearingTheLine) {
    // The line starts with a reason and a code already filled, so that the steps below can show
    // which calls leave them alone. Each step works on what the one before left.
    TDesoneracaoLinha l{0, 7, std::string("X")};
    AplicaDesoneracao({TAcaoDesoneracao::Escreve, -5, 9, true}, "RJ001", l);  // not > 0: reason and code stay
    EXPECT_EQ(l.valor, -5);
    EXPECT_EQ(l.motivo, 7);
    EXPECT_EQ(l.ajuste, "X");
    AplicaDesoneracao({TAcaoDesoneracao::Limpa}, "", l);  // a value not > 0 is not cleared
    EXPECT_EQ(l.motivo, 7);
    // The first value above 0, so this time the reason and the code are replaced with it.
    AplicaDesoneracao({TAcaoDesoneracao::Escreve, 12.5, 9, true}, "RJ001", l);
    EXPECT_EQ(l.motivo, 9);
    EXPECT_EQ(l.ajuste, "RJ001");
    // The same clear that did nothing at -5 now acts, because the line holds 12.5.
    AplicaDesoneracao({TAcaoDesoneracao::Limpa}, "", l);
    EXPECT_EQ(l.valor, 0);
    EXPECT_FALSE(l.motivo);
    // The clear leaves no code at all, not an empty text.
    EXPECT_FALSE(l.ajuste);
}

TEST(Monofasico, LoadingByTheEnding) {
    // Filled by position, so the order of the struct's fields matters: 1.2, 0.98765 and 0.5 are
    // the rates, then come 10 of reduction, 40 of deferral, reason 1, 60 for the destination and
    // 25 of mixture.
    TTaxasMonofasico t{1.2, 0.98765, 0.5, 10, 40, 1, 60, 25};
    TMonofasico l;
    // Quantities from an earlier load, put here to see which of them survive each ending.
    l.QBCMONORETEN = 7;
    l.QBCMONORET = 8;
    CarregaMonofasico(true, "15", t, l);
    // 1.2 less the 10 % reduction; the next rate is rounded to four places, 0.98765 to 0.9877.
    EXPECT_NEAR(l.ICMS, 1.08, kCent);
    EXPECT_NEAR(l.ADREMICMSRETEN, 0.9877, kCent);
    EXPECT_EQ(l.REDUCAO_ICMS, 10);
    EXPECT_EQ(l.MOTREDADREM, 1);
    EXPECT_EQ(l.PERCENTUAL_INDICE_MISTURA, 25);
    EXPECT_EQ(l.PERCENTUAL_DESTINO, 60);
    EXPECT_EQ(l.QBCMONORETEN, 7);  // kept
    EXPECT_EQ(l.QBCMONORET, 0);

    // The same line is loaded again, so what ending 15 left must be cleared: the rate goes to 0,
    // the quantity kept until now is dropped and the reason falls back to 9.
    CarregaMonofasico(true, "61", t, l);
    EXPECT_EQ(l.ICMS, 0);
    EXPECT_EQ(l.ADREMICMSRET, 0.5);
    EXPECT_EQ(l.QBCMONORETEN, 0);
    EXPECT_EQ(l.MOTREDADREM, 9);

    CarregaMonofasico(true, "53", t, l);
    // Not 1.08: the 10 % reduction is applied for ending 15 and not for 53.
    EXPECT_EQ(l.ICMS, 1.2);
    EXPECT_EQ(l.ICMS_DIFERIDO, 40);
    // The flag outranks the ending: the 1.2 loaded just before goes back to 0.
    CarregaMonofasico(false, "02", t, l);  // a CST ending in 02 not flagged monophasic
    EXPECT_EQ(l.ICMS, 0);
    EXPECT_EQ(l.MOTREDADREM, 9);
}

TEST(Monofasico, ComputingByTheEnding) {
    struct Caso {
        const char* oque;
        std::string final;
        std::function<void(TMonofasico&, TLiberacoesMonofasico&)> prepara;
        double q;
        // Only the fields named here are compared, so a row says nothing about the others.
        std::map<std::string, double> esperado;
    };
    // Turns a short name from the table into a reference to that member of the line. A name absent
    // from the map makes at() throw, so a misspelt key can't pass unnoticed.
    auto campo = [](TMonofasico& l, const std::string& n) -> double& {
        static std::map<std::string, double TMonofasico::*> m = {
            {"BASE", &TMonofasico::BASE_CALCULO_ICMS},     {"VALOR", &TMonofasico::VALOR_ICMS_NFE},
            {"QRETEN", &TMonofasico::QBCMONORETEN},        {"VRETEN", &TMonofasico::VICMSMONORETEN},
            {"OP", &TMonofasico::VICMSMONOOP},             {"DIF", &TMonofasico::VICMSMONODIF},
            {"QRET", &TMonofasico::QBCMONORET},            {"VRET", &TMonofasico::VICMSMONORET},
            {"DESTACADO", &TMonofasico::VALOR_ICMS_DESTACADO_NFE}};
        return l.*m.at(n);
    };
    // With 25 % biofuel, 1000 splits into 750 × 1.08 = 810 and 250 × 0.9877 = 246.925, which
    // becomes 246.93. A destination of 40 % leaves 98.77 of that, and 1.5 % leaves 3.70. A
    // released base of 600 counts as the 75 % part, so the other part is 600 / 0.75 × 25 % = 200,
    // not 250. Ending 53: 500 × 1.2 = 600, less 40 % deferred (240), is 360.
    const std::vector<Caso> casos = {
        {"02", "02", [](auto& l, auto&) { l.ICMS = 1.2; l.VALOR_ICMS_DESTACADO_NFE = 5; }, 1000.5,
         {{"BASE", 1000.5}, {"VALOR", 1200.60}, {"DESTACADO", 0}}},
        {"15 with a quarter of biofuel", "15",
         [](auto& l, auto&) { l.ICMS = 1.08; l.PERCENTUAL_INDICE_MISTURA = 25; l.ADREMICMSRETEN = 0.9877; }, 1000,
         {{"BASE", 750}, {"VALOR", 810}, {"QRETEN", 250}, {"VRETEN", 246.93}}},
        {"15, destination 40 % on a listed fuel", "15",
         [](auto& l, auto&) { l.ICMS = 1.08; l.PERCENTUAL_INDICE_MISTURA = 25; l.ADREMICMSRETEN = 0.9877; l.PERCENTUAL_DESTINO = 40; },
         1000, {{"VRETEN", 98.77}}},
        {"15, destination 1.5 is a percentage too", "15",
         [](auto& l, auto&) { l.ICMS = 1.08; l.PERCENTUAL_INDICE_MISTURA = 25; l.ADREMICMSRETEN = 0.9877; l.PERCENTUAL_DESTINO = 1.5; },
         1000, {{"VRETEN", 3.70}}},
        {"15, a released base is kept", "15",
         [](auto& l, auto& b) { l.BASE_CALCULO_ICMS = 600; b.baseIcms = true; l.ICMS = 1; l.PERCENTUAL_INDICE_MISTURA = 25; }, 1000,
         {{"BASE", 600}, {"VALOR", 600}, {"QRETEN", 200}}},
        {"53 deferred 40 %", "53", [](auto& l, auto&) { l.ICMS = 1.2; l.ICMS_DIFERIDO = 40; }, 500,
         {{"BASE", 500}, {"OP", 600}, {"DIF", 240}, {"VALOR", 360}}},
        {"61 zeroes the ordinary ICMS even when released", "61",
         [](auto& l, auto& b) { l.BASE_CALCULO_ICMS = 9; l.VALOR_ICMS_NFE = 9; b.baseIcms = b.valorIcms = true; l.ADREMICMSRET = 0.5; },
         100, {{"BASE", 0}, {"VALOR", 0}, {"QRET", 100}, {"VRET", 50}}},
    };
    for (const Caso& c : casos) {
        TMonofasico l;
        TLiberacoesMonofasico b;
        c.prepara(l, b);
        // This fuel code is one for which the destination share applies; the call with 999999999
        // further down shows the other side.
        CalculaMonofasico(c.final, c.q, "420102004", b, l);
        for (const auto& [n, v] : c.esperado) EXPECT_NEAR(campo(l, n), v, kCent) << c.oque << " " << n;
    }
    TMonofasico l;
    l.PERCENTUAL_INDICE_MISTURA = 100;
    // A mixture of 100 leaves nothing for the ordinary part, the one the other part is worked out
    // from by division, and is refused.
    EXPECT_THROW(CalculaMonofasico("15", 1000, "", {}, l), EImpostoItem);
    l.PERCENTUAL_DESTINO = 40;  // not a listed fuel: the share does not apply
    l.PERCENTUAL_INDICE_MISTURA = 25;
    l.ICMS = 1.08;
    l.ADREMICMSRETEN = 0.9877;
    CalculaMonofasico("15", 1000, "999999999", {}, l);
    // The full 246.93 and not 98.77, although the destination is still 40.
    EXPECT_NEAR(l.VICMSMONORETEN, 246.93, kCent);
}

TEST(PisCofins, BaseExceptionAndPresumedCredit) {
    // The four flags choose which amounts enter the base, and PIS and COFINS can end up with
    // different ones.
    TBasesPisCofins b = ExcecaoBasePisCofins(1000, 50, 30, 20, {1, 1, 0, 1}, 180, 10);
    EXPECT_NEAR(b.pis, 860, kCent);
    EXPECT_NEAR(b.cofins, 850, kCent);
    // The 2000 to take away exceeds the base of 1000: both bases stop at 0 and don't turn
    // negative.
    b = ExcecaoBasePisCofins(1000, 0, 0, 0, {1, 1, 1, 1}, 2000, 10);
    EXPECT_EQ(b.pis, 0);
    EXPECT_EQ(b.cofins, 0);
    // With no flag set the base stays at 1000, though 180 and 10 are still passed.
    b = ExcecaoBasePisCofins(1000, 0, 0, 0, {}, 180, 10);
    EXPECT_EQ(b.pis, 1000);
    // The result is a fraction, not a percentage: 60 % of 1.65 % is 0.0099. A presumed share of 0
    // means no reduction, so the whole 1.65 % is credited.
    EXPECT_NEAR(AliquotaCreditoPisCofins(60, 1.65), 0.0099, 1e-12);
    EXPECT_NEAR(AliquotaCreditoPisCofins(0, 1.65), 0.0165, 1e-12);
}

// The package's figures stand in as the base itself and base × difference / 100.
TFuncoesDifal Pacote() {
    // The figures depend on the base and the difference alone, so a row that relies on the package
    // can be checked by hand: 1000 at 18 - 12 = 6 gives 60.
    return {[](const std::string&, double base, double, double, double) { return base; },
            [](const std::string&, double base, double diferencial, double, double, double) {
                return base * diferencial / 100;
            }};
}

TEST(PartilhaDifal, DoubleAndSingleBase) {
    struct Caso {
        const char* oque;
        std::string forma;
        double destino, inter, partilha, pobreza, reducao;
        TPartilhaDifal esperado;
    };
    // Double base with 2 % of fund: 1000 less 12 % is 880, over 1 - 0.20 is 1100; 20 % of it is
    // 220, less 120 is 100, of which 20 go to the fund and 80 are shared, 32 and 48 at 60/40. With
    // a reduction of 10: 880 / 0.82 = 1073.17, less 10 % is 965.85; 18 % of it is 173.85, less 120
    // is 53.85. Single base with reduction: 18 % becomes 16.2 %, so 4.2 % of 1000 is 42, and the
    // fund's 20 becomes 18.
    const std::vector<Caso> casos = {
        {"double, nothing to add: the package's figures", "D", 18, 12, 100, 0, 0, {1000, 0, 60, 0}},
        {"double with 2 % for the poverty fund", "D", 18, 12, 100, 2, 0, {1100, 0, 80, 20}},
        {"double, shared 60/40", "D", 18, 12, 60, 2, 0, {1100, 32, 48, 20}},
        {"double, empty share is 100", "D", 18, 12, 0, 2, 0, {1100, 0, 80, 20}},
        {"double with a destination reduction of 10", "D", 18, 12, 100, 0, 10, {965.85, 0, 53.85, 0}},
        {"single with a destination reduction", "U", 18, 12, 100, 2, 10, {1000, 0, 42, 18}},
        {"single, shared 60/40", "U", 18, 12, 60, 0, 0, {1000, 24, 36, 0}},
    };
    for (const Caso& c : casos) {
        // The last two figures are the base and the goods value, both 1000 in all rows.
        TEntradaPartilha e{c.forma, c.destino, c.inter, c.partilha, c.pobreza, c.reducao, 1000, 1000};
        TPartilhaDifal p;
        EXPECT_EQ(CalculaPartilhaDifal(e, Pacote(), p), TResultadoPartilha::Calculado) << c.oque;
        EXPECT_NEAR(p.DIFAL_BASE_ICMS_DESTINO, c.esperado.DIFAL_BASE_ICMS_DESTINO, kCent) << c.oque;
        EXPECT_NEAR(p.DIFAL_VALOR_ICMS_INICIO, c.esperado.DIFAL_VALOR_ICMS_INICIO, kCent) << c.oque;
        EXPECT_NEAR(p.DIFAL_VALOR_ICMS_DESTINO, c.esperado.DIFAL_VALOR_ICMS_DESTINO, kCent) << c.oque;
        EXPECT_NEAR(p.DIFAL_VALOR_COMBATE_POBREZA, c.esperado.DIFAL_VALOR_COMBATE_POBREZA, kCent) << c.oque;
    }
}

TEST(PartilhaDifal, MissingRatesAndTheRefusalAtAFullRate) {
    // Non-zero figures, so that a result set to zero can be told from one left untouched. They are
    // put back before later calls because a call may have cleared them.
    TPartilhaDifal p{1, 2, 3, 4};
    EXPECT_EQ(CalculaPartilhaDifal({"D", 0, 12, 100, 0, 0, 1000, 1000}, Pacote(), p), TResultadoPartilha::SemAliquotaDestino);
    EXPECT_EQ(p.DIFAL_VALOR_ICMS_DESTINO, 0);
    p = {1, 2, 3, 4};
    // Here the destination rate is present and the other one is missing, which has a result of its
    // own.
    EXPECT_EQ(CalculaPartilhaDifal({"D", 18, 0, 100, 0, 0, 1000, 1000}, Pacote(), p), TResultadoPartilha::SemAliquotas);
    EXPECT_EQ(p.DIFAL_BASE_ICMS_DESTINO, 0);
    p = {1, 2, 3, 4};
    EXPECT_EQ(CalculaPartilhaDifal({"D", 18, 12, 100, 0, 0, 1000, 0}, Pacote(), p), TResultadoPartilha::SemMercadoria);
    EXPECT_EQ(p.DIFAL_VALOR_ICMS_DESTINO, 3);  // left as it was
    // 99 % with 2 % of fund: J falls back to 0.99, so the base is the rest over 0.01.
    EXPECT_EQ(CalculaPartilhaDifal({"D", 99, 12, 100, 2, 0, 1000, 1000}, Pacote(), p), TResultadoPartilha::Calculado);
    // The rest is 1000 - 120 = 880, and 880 / 0.01 = 88000.
    EXPECT_NEAR(p.DIFAL_BASE_ICMS_DESTINO, 88000, kCent);
    // At 100 % even the rate without the fund leaves a divisor of zero, so there is nothing to
    // fall back to.
    EXPECT_THROW(CalculaPartilhaDifal({"D", 100, 12, 100, 2, 0, 1000, 1000}, Pacote(), p), EImpostoItem);
    EXPECT_EQ(DiferencialAliquota(4, 18), 14);
    // With the first rate missing, the whole second rate is the difference.
    EXPECT_EQ(DiferencialAliquota(0, 12), 12);
}

TEST(Valores, TotalUnitPriceAndLineTotal) {
    TValoresItem v;
    v.PERCENTUAL_DESCONTO_ITEM = 10;
    // 3 × 33.333 = 99.999 is rounded to 100 first and then loses 10 %. The false says that the
    // discount was accepted.
    EXPECT_FALSE(ValorTotalItem(ArredondaBanco(3 * 33.333, 2), v));
    EXPECT_NEAR(v.VALOR_MERCADORIA, 90, kCent);

    TValoresItem d;
    d.VALOR_DESCONTO_ITEM = 150;
    EXPECT_TRUE(ValorTotalItem(100, d));  // a discount above the total is refused and reset
    EXPECT_EQ(d.VALOR_DESCONTO_ITEM, 0);
    EXPECT_EQ(d.VALOR_MERCADORIA, 100);
    d.VALOR_MERCADORIA = 7;
    ValorTotalItem(0, d);  // a total of 0 keeps the goods value
    EXPECT_EQ(d.VALOR_MERCADORIA, 7);

    TValoresItem u;
    u.VALOR_MERCADORIA = 90;
    u.PERCENTUAL_DESCONTO_ITEM = 10;
    u.QUANTIDADE_CONVERSAO = 3;
    // Works back from the net value: 90 / 0.9 = 100 before the discount, shared among 3 units. The
    // price is not rounded to cents, hence the tighter tolerance.
    ValorUnitarioItem(u);
    EXPECT_NEAR(u.VALOR_UNITARIO_ITEM, 100.0 / 3, 1e-12);
    u.VALOR_UNITARIO_ITEM = 0;
    u.QUANTIDADE_CONVERSAO = 0;
    // A quantity of 0 would be a division by zero; the discount of 100 % below is refused for the
    // same reason, as nothing remains to work back from.
    EXPECT_THROW(ValorUnitarioItem(u), EImpostoItem);
    u.QUANTIDADE_CONVERSAO = 3;
    u.PERCENTUAL_DESCONTO_ITEM = 100;
    EXPECT_THROW(ValorUnitarioItem(u), EImpostoItem);

    TValoresItem t;
    t.VALOR_MERCADORIA = 90;
    t.VALOR_IPI = 9;
    t.VALOR_ICMS_ST = 1.5;
    ValorTotal(t);
    // 90 + 9 + 1.5; the fields not set here add nothing.
    EXPECT_NEAR(t.VALOR_TOTAL, 100.5, kCent);
}

TEST(CustoItemNota, SharesCreditsAndTheImportTwin) {
    struct Caso {
        const char* oque;
        std::function<void(TCustoLinha&)> prepara;
        bool bruto;
        double custo;
    };
    // The line is a quarter of the invoice (1000 of 4000), so a discount of 100 takes off 25 and
    // expenses of 40 add 10. Credits lower the cost: 12 % of 1000 gives 880, and on a base cut by
    // half 940. An IPI credit of 100 cancels the IPI of 100 added. In the import twin the goods
    // value is 900 + 100 = 1000, a third of 3000, so 10 of the discount of 30 is taken off: 990.
    const std::vector<Caso> casos = {
        {"a quarter of the invoice discount", [](auto& r) { r.DESCONTOS_NOTA = 100; }, false, 975},
        {"ICMS credited at 12", [](auto& r) { r.TOTAL_PRODUTOS_NOTA = 1000; r.CREDITA_ICMS = 1; r.ICMS = 12; }, false, 880},
        {"ICMS credited on a reduced base",
         [](auto& r) { r.CREDITA_ICMS = 1; r.ICMS = 12; r.REDUCAO_ICMS = 50; }, false, 940},
        {"IPI credited, IPI value added", [](auto& r) { r.CREDITA_IPI = 1; r.IPI = 10; r.VALOR_IPI = 100; }, false, 1000},
        {"PIS, COFINS, expenses, freight",
         [](auto& r) {
             r.CREDITA_PIS = r.CREDITA_COFINS = 1;
             r.VALOR_PIS_NFE = 16.5;
             r.VALOR_COFINS_NFE = 76;
             r.DESPESAS_ACESSORIAS_NOTA = 40;
             // Enters the cost rounded to cents, as 12.35.
             r.VALOR_FRETE = 12.346;
         },
         false, 1000 - 16.5 - 76 + 10 + 12.35},
        {"ST credited, the retained ST when there is no ST",
         [](auto& r) { r.CREDITA_ICMS_ST = 1; r.VALOR_ICMS_ST_RETIDO = 30; }, false, 1030},
        {"DIFAL added", [](auto& r) { r.VALOR_DIFERENCIAL_ALIQUOTA = 60.004; }, false, 1060},
        {"import twin: gross goods value, share cut",
         [](auto& r) { r.VALOR_MERCADORIA = 900; r.VALOR_DESCONTO_ITEM = 100; r.TOTAL_PRODUTOS_NOTA = 3000; r.DESCONTOS_NOTA = 30; },
         true, 990},
    };
    for (const Caso& c : casos) {
        TCustoLinha r;
        r.VALOR_MERCADORIA = 1000;
        r.TOTAL_PRODUTOS_NOTA = 4000;
        // The expected costs are those of the whole line: none of them is divided by these 10
        // units.
        r.QUANTIDADE_UND = 10;
        c.prepara(r);
        EXPECT_NEAR(CustoItemNota(r, c.bruto), c.custo, kCent) << c.oque;
    }
}

TEST(CadeiaComplementos, WalksBothWaysAndStopsOnACycle) {
    // 2 complements 1 and 3 complements 2; costs by note, quantities by note.
    std::map<double, double> complementoDe = {{1, 2}, {2, 3}}, origemDe = {{3, 2}, {2, 1}};
    // Cost first, then stock quantity. Only the start note has a quantity, and it is the one the
    // total is divided by.
    std::map<double, TCustoNota> custo = {{1, {975, 10}}, {2, {200, 0}}, {3, {25, 0}}};
    // Builds the step from a note to the next one. The lambda keeps a reference to the map, so the
    // map must outlive the walk; a note without an entry ends the chain.
    auto prox = [](std::map<double, double>& m) {
        return [&m](const TNotaCadeia& n) -> std::optional<TNotaCadeia> {
            auto it = m.find(n.nota);
            if (it == m.end()) return std::nullopt;
            return TNotaCadeia{it->second, 1, 5, 0};
        };
    };
    std::vector<double> custeadas;
    // Records the order in which the notes are costed and checks that only the start note, 1, is
    // announced as the initial one. It reads custo by reference, so a later change to the map is
    // seen.
    auto custa = [&](const TNotaCadeia& n, bool inicial) -> std::optional<TCustoNota> {
        custeadas.push_back(n.nota);
        EXPECT_EQ(inicial, n.nota == 1);
        return custo.at(n.nota);
    };
    // The first walk goes forward to the far end, 3; the average then comes back from there
    // through the origins to note 1, adding 25 + 200 + 975 = 1200.
    TNotaCadeia ultimo = UltimoComplemento({1, 1, 5, 0}, prox(complementoDe));
    EXPECT_EQ(ultimo.nota, 3);
    EXPECT_NEAR(CustoMedioCadeia(ultimo, 1, prox(origemDe), custa), 120, kCent);  // 1200 / 10, the start note last
    EXPECT_EQ(custeadas, (std::vector<double>{3, 2, 1}));

    // A note without complements whose stock quantity is 0: divisor 1.
    custo[1] = {975, 0};
    EXPECT_NEAR(CustoMedioCadeia({1, 1, 5, 0}, 1, [](const TNotaCadeia&) { return std::optional<TNotaCadeia>(); }, custa), 975,
                kCent);

    // 1 and 2 complement each other: each walk stops at the note already visited.
    std::map<double, double> ciclo = {{1, 2}, {2, 1}};
    // From 1 to 2, whose next note is 1 again: 2 is the last new one.
    EXPECT_EQ(UltimoComplemento({1, 1, 5, 0}, prox(ciclo)).nota, 2);
    // The calls above have filled the list; without this the order below could not match.
    custeadas.clear();
    CustoMedioCadeia({2, 1, 5, 0}, 1, prox(ciclo), custa);
    EXPECT_EQ(custeadas, (std::vector<double>{2, 1}));
}

TEST(Retencao, TotalsAndTheProposedBase) {
    TRetencao r;
    r.PREV_RETENCAO_PRINCIPAL = 110;
    r.PREV_RETENCAO_SUBCONTRATADO = 20;
    r.PREV_VALOR_PROCESSO_PRINCIPAL = 30;
    r.PREV_RETENCAO_ADICIONAL = 40;
    TotalizaRetencao(r);
    // 110 less the subcontracted 20 and the 30 under process; the additional 40 has nothing to
    // take off, and the two add up to 100.
    EXPECT_EQ(r.PREV_TOTAL_PRINCIPAL, 60);
    EXPECT_EQ(r.PREV_TOTAL_ADICIONAL, 40);
    EXPECT_EQ(r.PREV_TOTAL_GERAL, 100);
    // 1000 + 50 - 30. With the flag set, the 30 is not taken off and the base is 1050.
    EXPECT_EQ(BaseRetencaoProposta(1000, 50, 30, false), 1020);
    EXPECT_EQ(BaseRetencaoProposta(1000, 50, 30, true), 1050);
}

TEST(Iva, WhatEachExitRecomputes) {
    struct Caso {
        const char* oque;
        TAcaoIva acao;
        bool base, valor, manual, recalcula;
    };
    // A field the user has just edited is not written over: a changed base updates the value but
    // not the base, and a changed value updates neither and asks for no recalculation. Both mark
    // the line as manual, while a changed rubro or rate recomputes the two without marking it.
    for (const Caso& c : {Caso{"rubro changed", AcaoRubro(true, false), true, true, false, true},
                          Caso{"rubro kept, Inciso focusable", AcaoRubro(false, true), true, true, false, true},
                          Caso{"rubro kept", AcaoRubro(false, false), false, false, false, true},
                          Caso{"rate changed", AcaoAliquotaIva(true), true, true, false, true},
                          Caso{"base changed: value, marked", AcaoBaseIva(true), false, true, true, true},
                          Caso{"base kept: nothing marked", AcaoBaseIva(false), false, false, false, true},
                          Caso{"value changed: marked only", AcaoValorIva(true), false, false, true, false}}) {
        EXPECT_EQ(c.acao.atualizaBase, c.base) << c.oque;
        EXPECT_EQ(c.acao.atualizaValor, c.valor) << c.oque;
        EXPECT_EQ(c.acao.marcaManual, c.manual) << c.oque;
        EXPECT_EQ(c.acao.recalcula, c.recalcula) << c.oque;
    }
    EXPECT_EQ(ObservacaoRubro("", "1", true, true), TAcaoObservacao::Clique);
    // This call and the next differ in the last flag alone, and it decides between marking and
    // unmarking.
    EXPECT_EQ(ObservacaoRubro("2", "1", false, false), TAcaoObservacao::Marca);
    EXPECT_EQ(ObservacaoRubro("2", "1", false, true), TAcaoObservacao::Desmarca);
    EXPECT_EQ(ObservacaoRubro("1", "2", false, true), TAcaoObservacao::Clique);
    // Neither text is 1, so the observation is left as it is.
    EXPECT_EQ(ObservacaoRubro("2", "3", false, true), TAcaoObservacao::Nada);
}

}  // namespace
