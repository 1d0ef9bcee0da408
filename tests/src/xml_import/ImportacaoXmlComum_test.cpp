// The import's reading of document texts and access keys.

#include "src/xml_import/ImportacaoXmlComum.h"
#include "src/xml_import/GeracaoImportacao.h"

#include <gtest/gtest.h>

#include "platform/rtl/SysUtils.h"

namespace {

using namespace vs::xml_import;

TEST(ValorXML, ReadsTheDocumentsDecimalTexts) {
    // The total "1500.5" is 1500.50, not 150.05.
    struct Caso {
        const char* texto;
        double valor;
    } casos[] = {{"1500.5", 1500.5}, {"1500.50", 1500.5}, {"1500", 1500}, {"0.0100", 0.01},
                 {"12,30", 12.3},    {" 7.25 ", 7.25},   {"-3.5", -3.5},     {"+2.5", 2.5},
                 {"-0,75", -0.75},   {"0", 0},           {"990.0000", 990}};
    for (const Caso& c : casos) EXPECT_DOUBLE_EQ(ValorXML(c.texto), c.valor) << c.texto;
    for (const char* ruim : {"", "1.500.5", "1,5.0", "abc", "1e3", ".", "-", "1-2", "--1", "1..2", "1 5", "-.", "0x10"})
        EXPECT_THROW(ValorXML(ruim), EConvertError) << ruim;
    EXPECT_EQ(ValorXMLOuZero(""), 0);
    EXPECT_THROW(ValorXMLOuZero("x"), EConvertError);
}

TEST(ValorXML, CodesAndDates) {
    EXPECT_EQ(DataXMLParaTexto("2024-01-31T10:20:00-03:00"), "31/01/2024");
    EXPECT_EQ(DataXMLParaTexto(""), "//");
    EXPECT_EQ(SemMenosUm("0-100"), "000");
    EXPECT_EQ(SemMenosUm("040"), "040");
    EXPECT_EQ(CodigoSituacao("53"), "053");
    EXPECT_EQ(CodigoSituacao(""), "000");
    EXPECT_EQ(CodigoSituacao("5.0"), "050");
    EXPECT_EQ(Corta("12345678", 7), "1234567");
}

TEST(ChaveAcesso, FortyFourDigitsWithTheirCheckDigit) {
    const std::string boa = "35240112345678000195550010000012341000012348";
    ASSERT_EQ(boa.size(), 44u);
    // The valid key's last digit is its modulo-11 digit; any other last digit is refused.
    int validas = 0;
    for (char d = '0'; d <= '9'; ++d) validas += ChaveAcessoValida(boa.substr(0, 43) + d);
    EXPECT_EQ(validas, 1);
    EXPECT_TRUE(ChaveAcessoValida("35240112345678000195550010000012341000012340"));
    EXPECT_FALSE(ChaveAcessoValida(boa.substr(0, 43)));
    EXPECT_FALSE(ChaveAcessoValida(boa + "0"));
    EXPECT_FALSE(ChaveAcessoValida("3524011234567800019555001000001234100001234A"));
    EXPECT_FALSE(ChaveAcessoValida("/tmp/nota.xml"));
}

}  // namespace

// The generation each road hands a layout to: the source dialog's dispatcher and the inbox's
// import, and the Multi-CTe batch (which routes a CT-e 2.0 to generation 1 and a CT-e 4.00 to
// generation 2).
TEST(GeracaoDoLayout, EachRoadSendsEachLayoutToItsGeneration) {
    struct Caso {
        const char *especie, *versao;
        int dialogo, lote;
    } casos[] = {
        {"NFE", "2.00", 1, 1}, {"NFE", "2.0", 1, 1}, {"NFE", "3.10", 2, 2}, {"NFE", "4.00", 3, 3}, {"NFE", "1.10", 0, 0},
        {"NFE", "", 0, 0},     {"CTE", "1.04", 1, 1}, {"CTE", "2.0", 2, 1}, {"CTE", "2.00", 2, 2}, {"CTE", "3.00", 3, 3},
        {"CTE", "4.00", 3, 2}, {"CTE", "1.03", 2, 2},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(GeracaoDoLayout(c.especie, c.versao), c.dialogo) << c.especie << " " << c.versao;
        EXPECT_EQ(GeracaoDoLayout(c.especie, c.versao, TViaImportacao::LoteMultiCTe), c.lote) << c.especie << " " << c.versao;
    }
}
