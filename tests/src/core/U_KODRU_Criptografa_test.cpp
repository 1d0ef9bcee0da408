#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/rtl/Encoding.h"
#include "platform/rtl/SysUtils.h"
#include "src/core/U_KODRU_Criptografa.h"

namespace {

namespace fs = std::filesystem;

// The installation's constant of the tests (47 characters).
const char* const kChaveTeste = "Tq8!Lm3#Vz6$Rw1&Hn4*Kc9@Pb2%Xs7^Jd5(Fg0)Yu-Ea+N";

class Criptografia : public ::testing::Test {
protected:
    void SetUp() override {
        home = fs::temp_directory_path() / ("vs_cripto_" + std::to_string(::getpid()));
        fs::create_directories(home);
        setenv("VELMORRA_HOME", home.c_str(), 1);
        setenv("VELMORRA_CHAVE_CRIPTOGRAFA", kChaveTeste, 1);
    }
    void TearDown() override {
        unsetenv("VELMORRA_CHAVE_CRIPTOGRAFA");
        unsetenv("VELMORRA_HOME");
        fs::remove_all(home);
    }
    fs::path home;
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
    // From the settings file when the environment has none.
    unsetenv("VELMORRA_CHAVE_CRIPTOGRAFA");
    std::ofstream(home / "velmorra.ini") << "[seguranca]\nchave_criptografia=" << kChaveTeste << "\n";
    EXPECT_EQ(ChaveCriptografa(), kChaveTeste);
    Criptografa("D", r, "P", volta);
    EXPECT_EQ(volta, "segredo");

    // The program has no constant of its own: without the setting both directions refuse.
    fs::remove(home / "velmorra.ini");
    for (const char* modo : {"E", "D"}) {
        volta = "lixo";
        try {
            Criptografa(modo, r, "P", volta);
            ADD_FAILURE() << modo;
        } catch (const Exception& e) {
            EXPECT_NE(std::string(e.what()).find("VELMORRA_CHAVE_CRIPTOGRAFA"), std::string::npos) << e.what();
        }
    }
    Criptografa("e", r, "P", volta);  // another mode needs no key
    EXPECT_EQ(volta, "");
}

TEST_F(Criptografia, MalformedTextIsAConversionError) {
    std::string r;
    for (const char* ruim : {"", "1A", "1A2", "1AZZ", "1A 2"}) EXPECT_THROW(Criptografa("D", ruim, "", r), EConvertError) << ruim;
}

}  // namespace
