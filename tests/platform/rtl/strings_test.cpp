#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/SysUtils.h"

namespace {

TEST(RtlStrings, PositionsAndLengthsCountCharactersNotBytes) {
    const std::string s = "Ação é já";
    EXPECT_EQ(Length(s), 9);
    EXPECT_EQ(Copy(s, 2, 3), "ção");
    EXPECT_EQ(Copy(s, 0, 2), "Aç");      // index below 1 reads from the start
    EXPECT_EQ(Copy(s, 8, 100), "já");
    EXPECT_EQ(Copy(s, 20, 1), "");
    EXPECT_EQ(Copy(s, 3, -1), "");
    EXPECT_EQ(Pos("é", s), 6);
    EXPECT_EQ(Pos("x", s), 0);
    EXPECT_EQ(Pos("", s), 0);
    EXPECT_EQ(PosEx("a", "banana", 3), 4);
    std::string t = s;
    Delete(t, 2, 3);
    EXPECT_EQ(t, "A é já");
    Insert("ção", t, 2);
    EXPECT_EQ(t, s);
    EXPECT_EQ(RightStr(s, 2), "já");
}

TEST(RtlStrings, CaseAndTrim) {
    EXPECT_EQ(UpperCase("ação"), "AçãO");  // plain UpperCase leaves accented letters
    EXPECT_EQ(AnsiUpperCase("ação çÿ"), "AÇÃO ÇŸ");
    EXPECT_EQ(AnsiLowerCase("ÁGUA ÑANDU"), "água ñandu");
    EXPECT_EQ(Trim("\t a b \r\n"), "a b");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a "), "  a");
    EXPECT_TRUE(AnsiSameText("João", "JOÃO"));
    EXPECT_LT(AnsiCompareText("Ábaco", "Bola"), 0);  // accents do not push letters after Z
    // plain CompareText/SameText fold ASCII letters only, and order bytes as unsigned
    EXPECT_TRUE(SameText("Numero_1", "NUMERO_1"));
    EXPECT_FALSE(SameText("ação", "AÇÃO"));
    EXPECT_FALSE(SameText("NUMERO", "NUMEROS"));
    EXPECT_EQ(CompareText("abc", "ABD"), -1);
    EXPECT_EQ(CompareText("ABC", "ab"), 1);
    EXPECT_EQ(CompareText("_", "a"), 1);  // compared upper-cased: '_' (95) after 'A' (65)
    EXPECT_EQ(CompareText("ç", "Z"), 1);
}

// The locale's order, not the bytes': punctuation and digits before letters, case folded unless
// asked, then lower case before upper case; plain ASCII texts and accented ones alike.
TEST(RtlStrings, AnsiCompareOrdersByCollationNotBytes) {
    struct Caso {
        const char* a;
        const char* b;
        int texto, str;  // the signs of AnsiCompareText and AnsiCompareStr
    };
    const Caso casos[] = {
        {"Z", "_", 1, 1},          // '_' (95) is punctuation: before every letter
        {"a", "[", 1, 1},
        {"9", "A", -1, -1},        // digits before letters
        {"0", "!", 1, 1},          // punctuation before digits
        {"abc", "ABD", -1, -1},
        {"ABC", "abc", 0, 1},      // lower case before upper case
        {"abc", "Abc", 0, -1},
        {"ab", "abc", -1, -1},
        {"NUMERO_1", "numero_1", 0, 1},
        {"b", "Ábaco", 1, 1},      // an accented letter by its base letter
        {"ação", "acao", 1, 1},    // accents after the base letters tie
        {"", "", 0, 0},
        {"", "a", -1, -1},
        {"ab", "acé", -1, -1},     // told apart before an accented letter
        {"abc", "abç", -1, -1},    // alike up to an accented letter, then by its accent
        {"abé", "abc", 1, 1},
        {"Ab", "abé", -1, -1},     // one longer by an accented letter
    };
    auto sinal = [](int v) { return (v > 0) - (v < 0); };
    for (const Caso& c : casos) {
        EXPECT_EQ(sinal(AnsiCompareText(c.a, c.b)), c.texto) << c.a << " / " << c.b;
        EXPECT_EQ(sinal(AnsiCompareText(c.b, c.a)), -c.texto) << c.b << " / " << c.a;
        EXPECT_EQ(sinal(AnsiCompareStr(c.a, c.b)), c.str) << c.a << " / " << c.b;
    }
}

TEST(RtlStrings, StartsEndsAndContainsTextIgnoreCaseOfAccentedLettersToo) {
    struct Caso {
        const char* sub;
        const char* texto;
        bool inicia, termina, contem;
    } casos[] = {
        {"old_", "OLD_CODIGO_MATERIAL", true, false, true},
        {"Material", "OLD_CODIGO_MATERIAL", false, true, true},
        {"codigo", "OLD_CODIGO_MATERIAL", false, false, true},
        {"OLD_CODIGO_MATERIAL_", "OLD_CODIGO_MATERIAL", false, false, false},
        {"", "NOTA", true, true, true},
        {"", "", true, true, true},
        {"a", "", false, false, false},
        {"ação", "AÇÃO FISCAL", true, false, true},
        {"fiscal", "AÇÃO FISCAL", false, true, true},
        {"ÇÃ", "não à ação", false, false, true},
        {"AÇ", "ação", true, false, true},
        {"ÇÃO", "ação", false, true, true},
        {"ção", "ACAO", false, false, false},  // an accent is a different letter here
        {"A", "ação", true, false, true},
        {"O", "ação", false, true, true},
        {"é", "É", true, true, true},
        {"ÿ", "Ÿ", true, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.sub) + " / " + c.texto);
        EXPECT_EQ(StartsText(c.sub, c.texto), c.inicia);
        EXPECT_EQ(EndsText(c.sub, c.texto), c.termina);
        EXPECT_EQ(ContainsText(c.texto, c.sub), c.contem);
    }
}

TEST(RtlStrings, StringReplaceFlags) {
    struct Case { const char* s; const char* from; const char* to; TReplaceFlags f; const char* want; };
    const Case cases[] = {
        {"a.b.c", ".", "", rfNone, "ab.c"},
        {"a.b.c", ".", "", rfReplaceAll, "abc"},
        {"Ação AÇÃO ação", "ação", "x", rfReplaceAll | rfIgnoreCase, "x x x"},
        {"aaa", "aa", "a", rfReplaceAll, "aa"},  // a replacement is never searched again
        {"abc", "", "x", rfReplaceAll, "abc"},
    };
    for (const auto& c : cases) EXPECT_EQ(StringReplace(c.s, c.from, c.to, c.f), c.want) << c.s;
    EXPECT_EQ(QuotedStr("d'Ávila"), "'d''Ávila'");
    EXPECT_EQ(AnsiDequotedStr("'d''Ávila'", '\''), "d'Ávila");
}

TEST(RtlStrings, ExceptionsCarryTheirMessageAndAbortIsSilent) {
    try {
        throw EConvertError("Valor %s inválido: %d", {"x", 3});
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Valor x inválido: 3");
        EXPECT_STREQ(e.what(), "Valor x inválido: 3");
        EXPECT_FALSE(IsSilentException(e));
    }
    try {
        Abort();
    } catch (const Exception& e) {
        EXPECT_TRUE(IsSilentException(e));
        EXPECT_STREQ(e.ClassName(), "EAbort");
    }
}

}  // namespace
