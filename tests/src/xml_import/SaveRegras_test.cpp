// The save's arithmetic and code rules: amounts compared in cents, the carrier's installment
// split, title numbers in due-date order, rows grouped into items without losing their codes.

#include "src/xml_import/ImportacaoXmlComum.h"
#include "src/xml_import/QuadroImportacaoXml_SalvarRegras.h"

#include <gtest/gtest.h>

#include "platform/rtl/SysUtils.h"

using vs::xml_import::CodigoSituacao;
using namespace importacao_xml;

TEST(SaveRegras, AmountsAreComparedInCents) {
    struct Caso {
        double a, b;
        bool iguais;
    } casos[] = {
        {1000.004, 1000.00, true},  {1000.006, 1000.00, false}, {100.0, 100.0000001, true},
        {0.1 + 0.2, 0.3, true},     {99.99, 100.0, false},      {-5.0, -5.004, true},
    };
    for (const Caso& c : casos) EXPECT_EQ(MesmosCentavos(c.a, c.b), c.iguais) << c.a << " x " << c.b;
}

TEST(SaveRegras, DocumentAmountTextsReadWithTheDecimalPoint) {
    EXPECT_DOUBLE_EQ(ValorDocumento("1500.5"), 1500.5);
    EXPECT_DOUBLE_EQ(ValorDocumento("0.01"), 0.01);
    EXPECT_DOUBLE_EQ(ValorDocumento(""), 0.0);
    // The second argument is what an empty text yields, 0 when left out. A malformed text does not
    // fall back to it: "12a" throws, and is not read as 12 either.
    EXPECT_DOUBLE_EQ(ValorDocumento("", -1), -1.0);
    EXPECT_THROW(ValorDocumento("12a"), EConvertError);
}

TEST(SaveRegras, CarrierPlanSplitsTheTotal) {
    // Three thirds: the last takes the remainder; only the first of several is approved.
    auto r = TitulosDoPlano(100.0, {{1, 33.33, 10, 3}, {2, 33.33, 20, 3}, {3, 33.34, 30, 3}});
    ASSERT_EQ(r.size(), 3u);
    EXPECT_DOUBLE_EQ(r[0].valor, 33.33);
    EXPECT_DOUBLE_EQ(r[1].valor, 33.33);
    EXPECT_DOUBLE_EQ(r[2].valor, 33.34);
    EXPECT_TRUE(r[0].aprovado);
    EXPECT_FALSE(r[1].aprovado);
    EXPECT_EQ(r[2].dias_vencimento, 30);
    // Halves away from zero: 10.005 -> 10.01, remainder 10.00 -> 9.99.
    r = TitulosDoPlano(20.01, {{1, 50, 0, 2}, {2, 50, 0, 2}});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_DOUBLE_EQ(r[0].valor, 10.01);
    // The last title is 20.01 - 10.01 = 10.00. Its own 50 % would also round to 10.01, and the two
    // would add up to 20.02, a cent above the total.
    EXPECT_DOUBLE_EQ(r[1].valor, 10.0);
    // One installment: the whole total, not approved.
    r = TitulosDoPlano(250.0, {{1, 100, 15, 1}});
    ASSERT_EQ(r.size(), 1u);
    EXPECT_DOUBLE_EQ(r[0].valor, 250.0);
    EXPECT_FALSE(r[0].aprovado);
    // Shares above 100 % leave nothing for the last installment.
    r = TitulosDoPlano(100.0, {{1, 60, 0, 3}, {2, 50, 0, 3}, {3, 0, 0, 3}});
    // 60 and 50 already pass 100, so the third title is dropped, not written as zero or negative,
    // and the result is shorter than the plan. The second keeps its full 50.00 and is not cut to
    // the 40.00 left.
    ASSERT_EQ(r.size(), 2u);
    EXPECT_DOUBLE_EQ(r[1].valor, 50.0);
}

TEST(SaveRegras, TitlesAreNumberedInDueDateOrder) {
    // 10/03, 10/01, 10/02 -> -3, -1, -2; equal dates keep the grid order.
    EXPECT_EQ(PosicaoPorVencimento({45361, 45301, 45332}), (std::vector<int>{3, 1, 2}));
    // Only the day counts: 45301.7 and 45301.2 are one date, so they keep their row order as 2 and
    // 3. Element i of the result is the position of row i, not the row at position i.
    EXPECT_EQ(PosicaoPorVencimento({45301.7, 45301.2, 45300}), (std::vector<int>{2, 3, 1}));
}

TEST(SaveRegras, RowsBecomeItemsWithoutLosingTheirCodes) {
    using L = TLinhaAgrupamento;
    // Each inner list of itens holds the row indexes of one item. Rows need not be adjacent to
    // share one: 0 and 2 join around another CFOP. A change in the second field does separate
    // them, so 1, 2, 1 gives three items. A row with the third field true joins by material, its
    // empty codes not compared.
    struct Caso {
        const char* nome;
        std::vector<L> linhas;
        std::vector<std::vector<std::size_t>> itens;
    } casos[] = {
        {"one material, same codes", {{"10", 0, false, "1102", "000", "049", "50"}, {"10", 0, false, "1102", "000", "049", "50"}},
         {{0, 1}}},
        {"AgruparMaterial joins the material's item",
         {{"10", 0, false, "1102", "000", "049", "50"}, {"10", 0, false, "1102", "000", "049", "50"}, {"10", 0, true, "", "", "", ""}},
         {{0, 1, 2}}},
        {"different CFOP kept apart",
         {{"10", 0, false, "1102", "000", "049", "50"}, {"10", 0, false, "1403", "060", "049", "50"},
          {"10", 0, false, "1102", "000", "049", "50"}},
         {{0, 2}, {1}}},
        {"different CST kept apart", {{"10", 0, false, "1102", "000", "049", "50"}, {"10", 0, false, "1102", "020", "049", "50"}},
         {{0}, {1}}},
        {"different IPI or PIS/COFINS kept apart",
         {{"10", 0, false, "1102", "000", "049", "50"}, {"10", 0, false, "1102", "000", "050", "50"},
          {"10", 0, false, "1102", "000", "049", "73"}},
         {{0}, {1}, {2}}},
        {"shipment note changes start a new item",
         {{"10", 1, false, "1102", "000", "049", "50"}, {"10", 2, false, "1102", "000", "049", "50"},
          {"10", 1, false, "1102", "000", "049", "50"}},
         {{0}, {1}, {2}}},
        {"two materials", {{"10", 0, false, "1102", "000", "049", "50"}, {"11", 0, false, "1102", "000", "049", "50"}}, {{0}, {1}}},
        {"a lone AgruparMaterial row is an item", {{"12", 0, true, "", "", "", ""}}, {{0}}},
    };
    for (const Caso& c : casos) EXPECT_EQ(AgrupaItens(c.linhas), c.itens) << c.nome;
}

TEST(SaveRegras, CodeFormsOfTheLearnedMappings) {
    // An empty code has a default per tax, 000 here and 049 for IPI. CodigoSituacao pads on the
    // left to three digits and does not cut a longer code.
    EXPECT_EQ(CodigoIcmsDe(""), "000");
    EXPECT_EQ(CodigoIcmsDe("060"), "060");
    EXPECT_EQ(CodigoSituacao("2"), "002");
    EXPECT_EQ(CodigoSituacao("50"), "050");
    EXPECT_EQ(CodigoSituacao("0500"), "0500");
    EXPECT_EQ(CodigoIpiDe(""), "049");
    EXPECT_EQ(CodigoIpiDe("3"), "003");
    EXPECT_EQ(EspecieNota("55"), "NFe");
    EXPECT_EQ(EspecieNota("CTe"), "CTe");
    EXPECT_EQ(EspecieNota("01"), "NF");
    // With false the code decides, "9" giving F and "0" giving C.
    EXPECT_EQ(TipoFrete(false, "9"), "F");
    EXPECT_EQ(TipoFrete(false, "0"), "C");
    EXPECT_EQ(TipoFrete(true, "1"), "C");
}
