/*
 * Feeds fixed inputs to free-standing text, number, date, check-digit and hash routines and
 * compares the exact answers. The tests need no fixture and no order among themselves, and those
 * built on a table print the failing input. The one shared state they change is the global decimal
 * separator, which the conversion test sets and puts back. The check-digit tests build on the same
 * arithmetic, from single sums up to a whole bar code and its typed line.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/rtl/SysUtils.h"
#include "src/core/Rotinas.h"

namespace {

// The number of fill characters is the width less the untrimmed length, and they go before the
// trimmed text. For " 12" and 5 that is 5 - 3 = 2, which gives "0012", one short of the width.
TEST(Rotinas, PaddingCountsTheUntrimmedText) {
    struct Case { std::string texto; int largura; const char* direita; const char* zeros; };
    const Case cases[] = {
        {"12", 5, "   12", "00012"},
        {" 12", 5, "  12", "0012"},       // padding counted before trimming: four characters
        {"123", 7, "    123", "0000123"},
        {"123456", 3, "123456", "123456"},  // neither padded nor cut
        {"ção", 5, "  ção", "00ção"},     // characters, not bytes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AlinhaDireita(c.texto, c.largura), c.direita) << c.texto;
        EXPECT_EQ(CompletaZeros(c.texto, c.largura), c.zeros) << c.texto;
    }
    // The character is passed as a char32_t because "ç" takes more than one byte in UTF-8.
    EXPECT_EQ(RepeteCaractere(U'ç', 3), "ççç");
    EXPECT_EQ(RepeteCaractere('x', 0), "");
    EXPECT_EQ(RepeteCaractere("-", -2), "");
}

TEST(Rotinas, TextCleaning) {
    EXPECT_EQ(SomenteNumeros("12.345.678/0001-90 nº ½"), "12345678000190");
    EXPECT_EQ(TiraEspacos("  a b  "), "a b");
    EXPECT_EQ(TiraEspacos("\t a \t"), "\t a \t");  // only the blank is removed
    EXPECT_EQ(TiraEspacosEsquerda("  a  "), "a  ");
    EXPECT_EQ(TiraEspacosDireita("  a  "), "  a");
    EXPECT_EQ(TiraEspacos("   "), "");
    EXPECT_EQ(Numero14Digitos("12.345.678/0001-90"), "12345678000190");
    EXPECT_EQ(Numero14Digitos("CPF 123"), "00000000000123");
    EXPECT_EQ(Numero14Digitos("sem digitos"), "00000000000000");
    // Fourteen is a minimum: longer numbers come back whole.
    EXPECT_EQ(Numero14Digitos("1234567890123456"), "1234567890123456");
    EXPECT_EQ(TrocaCaractere("1.234.567", '.', ','), "1,234,567");
    EXPECT_EQ(TrocaCaractere("ação", "ç", "c"), "acão");
    // Positions count from 1 and in characters: 3 characters from position 2 take out "bcd".
    EXPECT_EQ(RemoveTrecho("abcdef", 2, 3), "aef");
    EXPECT_EQ(RemoveTrecho("ação", 2, 1), "aão");
}

TEST(Rotinas, RemoveAcentosFollowsItsTable) {
    struct Case { const char* de; const char* para; };
    const Case cases[] = {
        {"Ação, Müller & D'Ávila", "Acao, Müller & D Avila"},  // ü stays, apostrophe -> blank
        {"ÀÁÂÃÄÅÆ àáâãäåæ", "AAAAAAA aaaaaaa"},
        {"ÇçÑñÐð", "CcNnDð"},
        {"ÈÉÊË ÌÍÎÏ ÒÓÔÕÖØ ÙÚÛÜ Ý", "EEEE IIII OOOOOO UUUÜ Y"},
        {"ß²³ºª°§µ¥ƒ", "b23oaoouyf"},
        {"\"£©±¿÷†‡”", "         "},
        {"ŠšŽžŸÿŒœ", "SšZzYyRS"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(RemoveAcentos(c.de), c.para) << c.de;
}

TEST(Rotinas, TextoParaValorDependsOnTheDecimalComma) {
    EXPECT_DOUBLE_EQ(TextoParaValor("1.234,56", 0), 1234.56);
    EXPECT_DOUBLE_EQ(TextoParaValor("-0,5", 0), -0.5);
    EXPECT_DOUBLE_EQ(TextoParaValor("abc", -1), -1);
    EXPECT_DOUBLE_EQ(TextoParaValor("", 7), 7);
    // The setting is global to the process, so it is saved for the tests that follow. The cases
    // above rely on it being a comma.
    const char saved = FormatSettings.DecimalSeparator;
    FormatSettings.DecimalSeparator = '.';
    EXPECT_DOUBLE_EQ(TextoParaValor("12", 9), 9);  // any other separator: the default
    FormatSettings.DecimalSeparator = saved;
}

TEST(Rotinas, ArredondaCasasHalvesToEvenOnTheBinaryValue) {
    struct Case { double valor; int casas; double esperado; };
    const Case cases[] = {
        {2.5, 0, 2},   {3.5, 0, 4},       {-2.5, 0, -2},
        {0.125, 2, 0.12},                  // exactly half: to the even cent
        {0.375, 2, 0.38},
        {1.005, 2, 1.00},                  // 1.005 is stored just below the half
        {1.2345678, 4, 1.2346},
        {1234.5678, 0, 1235},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(ArredondaCasas(c.valor, c.casas), c.esperado) << c.valor;
}

TEST(Rotinas, NvlAndDateParts) {
    EXPECT_EQ(Nvl(Variant::Null(), 5), Variant(5));
    // An unassigned Variant is Empty, which is a different state from Null and passes through
    // unchanged.
    EXPECT_TRUE(Nvl(Variant(), 5).IsEmpty());  // only Null is replaced
    EXPECT_EQ(Nvl("x", 5), Variant("x"));
    // The last millisecond of a leap day: any rounding upwards would show as 1 March.
    TPartesDataHora p = DecodificaDataHora(EncodeDateTime(2024, 2, 29, 23, 59, 58, 999));
    EXPECT_EQ(p.Ano, 2024);
    EXPECT_EQ(p.Mes, 2);
    EXPECT_EQ(p.Dia, 29);
    EXPECT_EQ(p.Hora, 23);
    EXPECT_EQ(p.Minuto, 59);
    EXPECT_EQ(p.Segundo, 58);
    EXPECT_EQ(p.Milissegundo, 999);
    std::string caminho = CaminhoBiblioteca();
    EXPECT_TRUE(std::filesystem::path(caminho).is_absolute()) << caminho;
    EXPECT_TRUE(std::filesystem::exists(caminho)) << caminho;
}

// Digits are weighted from the right, starting at 2. "0001" sums to 2: with true the remainder 2
// itself is returned, with false 11 - 2 = 9. The remainder can have two characters, as "5" gives
// 10.
TEST(Rotinas, Modulo11) {
    // the access key of the NF-e manual's example: digit 5
    EXPECT_EQ(Modulo11("5206043300991100250655012000000780026730161", 9, false), "5");
    EXPECT_EQ(Modulo11("0001", 9, true), "2");
    EXPECT_EQ(Modulo11("0001", 9, false), "9");
    EXPECT_EQ(Modulo11("5", 9, true), "10");
    EXPECT_EQ(Modulo11("6", 9, false), "0");       // remainder 1
    EXPECT_EQ(Modulo11("111111111", 9, false), "9");  // weights 2..9, then 2 again
    EXPECT_EQ(Modulo11("111111111", 7, false), "8");  // weights 2..7, then 2, 3, 4
    EXPECT_THROW(Modulo11("12.3", 9, false), EConvertError);
}

TEST(Rotinas, DigitoModulo) {
    EXPECT_EQ(DigitoModulo("0001", 11), 9);
    // From the right the weights alternate 2 and 1, and two-digit products count as the sum of
    // their digits. Here that makes 1 + 9 + 1 + 9 + 1 = 21, and 9 are missing to 30.
    EXPECT_EQ(DigitoModulo("0019050095", 10), 9);
    EXPECT_EQ(DigitoModulo("001.905-0095", 10), 9);  // separators are skipped
    EXPECT_EQ(DigitoModulo("0.0/0-1", 11), 9);
    EXPECT_EQ(DigitoModulo("", 10), 0);
    EXPECT_EQ(DigitoModulo("", 11), 0);
    EXPECT_EQ(DigitoModulo("123", 7), 0);  // unknown modulo
    EXPECT_EQ(DigitoModulo("6", 11), 0);   // remainder 1
    EXPECT_EQ(DigitoModulo("5", 10), 9);   // 5 x 2 = 10 counts as 1 + 0
}

TEST(Rotinas, DigitoAgenciaConta) {
    // 4x2 + 3x3 + 2x4 + 1x5 = 30, remainder 8, and 11 - 8 = 3. Leading zeros add nothing to the
    // sum.
    EXPECT_EQ(DigitoAgenciaConta("1234"), "3");  // over 0001234
    EXPECT_EQ(DigitoAgenciaConta("0001234"), "3");
    EXPECT_EQ(DigitoAgenciaConta("6"), "0");     // remainder 1
    EXPECT_EQ(DigitoAgenciaConta("14"), "0");    // remainder 0
    EXPECT_THROW(DigitoAgenciaConta("12-34"), EConvertError);
}

TEST(Rotinas, BoletoBarCodeAndTypedLine) {
    const std::string barras = "00195100000000100000000001234567890000001718";
    const std::string linha = "00190000090123456789700000017186510000000010000";
    // The fifth character is the check digit. The other 43, weighted 2 to 9 from the right, sum to
    // 402; the remainder by 11 is 6, and 11 - 6 = 5.
    EXPECT_TRUE(ValidaDVCodigoBarras(barras));
    std::string outro = barras;
    outro[4] = '6';
    EXPECT_FALSE(ValidaDVCodigoBarras(outro));
    outro = barras;
    outro[20] = '9';
    EXPECT_FALSE(ValidaDVCodigoBarras(outro));
    EXPECT_FALSE(ValidaDVCodigoBarras(barras.substr(0, 43)));
    // A wrong length returns false, but a letter in a text of the right length raises an
    // exception.
    EXPECT_THROW(ValidaDVCodigoBarras("0019X100000000100000000001234567890000001718"), EConvertError);

    EXPECT_TRUE(ValidaLinhaDigitavel(linha));
    // These positions, counted from 1, close the first three fields of the typed line. The swap
    // below puts in a different digit whatever stood there.
    for (int checkDigit : {10, 21, 32}) {
        std::string l = linha;
        l[static_cast<std::size_t>(checkDigit - 1)] = l[static_cast<std::size_t>(checkDigit - 1)] == '0' ? '1' : '0';
        EXPECT_FALSE(ValidaLinhaDigitavel(l)) << checkDigit;
    }
    std::string geral = linha;
    geral[32] = '0';  // the general digit and the rest are not checked
    geral[46] = '9';
    EXPECT_TRUE(ValidaLinhaDigitavel(geral));
    EXPECT_FALSE(ValidaLinhaDigitavel(linha + "0"));
}

TEST(Rotinas, Sha1AndCodifica64) {
    struct Case { const char* texto; const char* sha1; };
    const Case cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    };
    // The third text has 56 bytes: with the end marker and the 8-byte length it exceeds one
    // 64-byte block, so the padding runs into a second.
    for (const auto& c : cases) {
        TResumoSHA1 r{};
        SHA1Texto(c.texto, r);
        EXPECT_EQ(SHA1Hex(r), c.sha1) << c.texto;
    }
    EXPECT_EQ(Codifica64("abc"), "OM9Z");
    EXPECT_EQ(Codifica64("ab"), "OM8");   // 4 bits left, filled with zeros
    EXPECT_EQ(Codifica64("a"), "OG");     // 2 bits left
    EXPECT_EQ(Codifica64(""), "");
    // 40 bytes are 320 bits; in groups of 6 that is 53 full characters and one partial, with no
    // padding signs added.
    EXPECT_EQ(Codifica64(std::string(40, 'z')).size(), 54u);
}

}  // namespace
