#include <gtest/gtest.h>

#include "platform/rtl/Encoding.h"

namespace {

TEST(RtlEncoding, Windows1252RoundTripsEveryByte) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = Win1252ToUtf8(all);
    EXPECT_TRUE(IsValidUtf8(utf8));
    EXPECT_EQ(Utf8ToWin1252(utf8), all);
    EXPECT_EQ(Win1252ToUtf8("\x80\x96\xE7"), "€–ç");
    EXPECT_EQ(Utf8ToWin1252("Ação 日本"), "A\xE7\xE3o ??");
}

TEST(RtlEncoding, Utf8DecodingAndBoms) {
    EXPECT_EQ(Utf8ToUtf32("aç€😀"), U"aç€😀");
    EXPECT_EQ(Utf32ToUtf8(U"aç€😀"), "aç€😀");
    // A character past ASCII anywhere in a line, or none at all.
    EXPECT_EQ(Utf32ToUtf8(U""), "");
    for (std::size_t antes : {0u, 1u, 7u, 8u, 31u, 130u}) {
        EXPECT_EQ(Utf32ToUtf8(std::u32string(antes, U'x')), std::string(antes, 'x'));
        EXPECT_EQ(Utf32ToUtf8(std::u32string(antes, U'x') + U"ç€\x7f😀 fim"), std::string(antes, 'x') + "ç€\x7f😀 fim");
    }
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16("aç€😀")), "aç€😀");
    EXPECT_EQ(Utf8ToUtf16("😀").size(), 2u);
    // a stray Windows-1252 byte inside UTF-8 is read as that character
    EXPECT_EQ(Utf8ToUtf32("a\xE7o"), U"aço");
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));  // overlong
    EXPECT_EQ(Ord("ç"), 0xE7u);
    EXPECT_EQ(Chr(0x20AC), "€");

    EXPECT_EQ(DecodeText("\xEF\xBB\xBF" "ação"), "ação");
    EXPECT_EQ(DecodeText("a\xE7\xE3o"), "ação");
    EXPECT_EQ(DecodeText("ação"), "ação");
    EXPECT_EQ(DecodeText(std::string("\xFF\xFE" "a\0\xE7\0", 6)), "aç");
    EXPECT_EQ(EncodeText("ç", TEncoding::Default), "\xE7");
    EXPECT_EQ(EncodeText("ç", TEncoding::UTF8), "\xEF\xBB\xBF" "ç");
}

// Long ASCII runs around a sequence, broken or whole, at every offset within a word: a bad
// byte is found wherever it falls, a good sequence split across two words is taken.
TEST(RtlEncoding, Utf8CheckFindsABadByteAnywhereInALongText) {
    struct Caso {
        const char* seq;
        bool valida;
    } casos[] = {{"ç", true}, {"€", true}, {"😀", true}, {"\xE7", false}, {"\xC3", false},
                 {"\xE2\x82", false}, {"\xED\xA0\x80", false}, {"\x80", false}};
    for (const Caso& c : casos)
        for (std::size_t antes = 0; antes < 20; ++antes) {
            const std::string texto = std::string(antes, 'a') + c.seq + std::string(19 - antes, 'b');
            EXPECT_EQ(IsValidUtf8(texto), c.valida) << antes << " " << c.seq;
        }
    EXPECT_TRUE(IsValidUtf8(std::string(64, 'x')));
    EXPECT_TRUE(IsValidUtf8(std::string("SELECT\0X", 8)));
}

}  // namespace
