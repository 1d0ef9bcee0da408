#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/rtl/Encoding.h"
#include "platform/rtl/SysUtils.h"
#include "src/core/U_KODRU_Criptografa.h"

namespace {

class Criptografia : public ::testing::Test {
protected:
    void TearDown() override { unsetenv("VELMORRA_CHAVE_CRIPTOGRAFA"); }
};

TEST_F(Criptografia, UnscramblesAKnownTextUnderAKnownKey) {
    // key "A" + "B": seed 0x10, then 'H' -> ((16+72) mod 255) xor 65 = 0x19,
    // 'i' -> ((25+105) mod 255) xor 66 = 0xC0, '!' -> key wraps to 'A': 0xA0
    setenv("VELMORRA_CHAVE_CRIPTOGRAFA", "B", 1);
    std::string r;
    Criptografa("D", "1019C0A0", "A", r);
    EXPECT_EQ(r, "Hi!");
    // after a byte 255 a character 255 becomes ((255 + 255) mod 255) xor 'A' = 0x41, which the
    // plain formula would read back as a character 0
    Criptografa("D", "FF41", "A", r);
    EXPECT_EQ(r, "\u00FF");
    Criptografa("D", "FF40", "A", r);  // and a character 1 stays 1
    EXPECT_EQ(r, "\x01");
}

TEST_F(Criptografia, RoundTripsEveryCodeAndVariesTheSeed) {
    std::u32string todos;
    for (char32_t c = 1; c <= 255; ++c) todos += c;
    const std::string texto = Utf32ToUtf8(todos);
    std::string a, b, volta;
    Criptografa("E", texto, "PREFIXO", a);
    EXPECT_EQ(a.size(), 2 + 2 * 255u);
    EXPECT_EQ(a.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    Criptografa("D", a, "PREFIXO", volta);
    EXPECT_EQ(volta, texto);

    // the seed differs sooner or later, and with it everything after it
    for (int i = 0; i < 50 && (b.empty() || b.substr(0, 2) == a.substr(0, 2)); ++i) Criptografa("E", texto, "PREFIXO", b);
    ASSERT_NE(b.substr(0, 2), a.substr(0, 2));
    EXPECT_NE(b.substr(2, 2), a.substr(2, 2));
    Criptografa("D", b, "PREFIXO", volta);
    EXPECT_EQ(volta, texto);
}

TEST_F(Criptografia, LengthModesAndPrefix) {
    std::string r, outro;
    Criptografa("E", "12345", "X", r);
    EXPECT_EQ(r.size(), 12u);
    Criptografa("D", r, "Y", outro);  // another prefix: another text, no error
    EXPECT_NE(outro, "12345");
    for (const char* modo : {"e", "d", "", "X"}) {
        std::string z = "lixo";
        Criptografa(modo, "12345", "X", z);
        EXPECT_EQ(z, "") << modo;
    }
}

TEST_F(Criptografia, TheConstantIsASetting) {
    std::string r, volta;
    Criptografa("E", "segredo", "P", r);
    setenv("VELMORRA_CHAVE_CRIPTOGRAFA", "outra-chave-da-instalacao", 1);
    EXPECT_EQ(ChaveCriptografa(), "outra-chave-da-instalacao");
    Criptografa("D", r, "P", volta);
    EXPECT_NE(volta, "segredo");
    unsetenv("VELMORRA_CHAVE_CRIPTOGRAFA");
    EXPECT_EQ(ChaveCriptografa().size(), 47u);
    Criptografa("D", r, "P", volta);
    EXPECT_EQ(volta, "segredo");
}

TEST_F(Criptografia, MalformedTextIsAConversionError) {
    std::string r;
    for (const char* ruim : {"", "1A", "1A2", "1AZZ", "1A 2"}) EXPECT_THROW(Criptografa("D", ruim, "", r), EConvertError) << ruim;
}

}  // namespace
