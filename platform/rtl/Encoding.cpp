#include "platform/rtl/Encoding.h"

#include <cstdint>
#include <cstring>

namespace {

// Code points of the Windows-1252 bytes 0x80..0x9F (undefined ones map to the C1 control).
constexpr char32_t kHigh1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t From1252(unsigned char b) {
    if (b >= 0x80 && b < 0xA0) return kHigh1252[b - 0x80];
    return b;
}

int To1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh1252[i] == c) return 0x80 + i;
    return -1;
}

// Decodes one UTF-8 sequence at s[i]; returns its length, or 0 when the bytes are not valid.
std::size_t DecodeOne(std::string_view s, std::size_t i, char32_t& out) {
    auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        out = b0;
        return 1;
    }
    int n;
    char32_t c;
    if ((b0 & 0xE0) == 0xC0) { n = 2; c = b0 & 0x1F; }
    else if ((b0 & 0xF0) == 0xE0) { n = 3; c = b0 & 0x0F; }
    else if ((b0 & 0xF8) == 0xF0) { n = 4; c = b0 & 0x07; }
    else return 0;
    if (i + n > s.size()) return 0;
    for (int k = 1; k < n; ++k) {
        auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        c = (c << 6) | (b & 0x3F);
    }
    // overlong forms, surrogates and out-of-range values are not valid
    if ((n == 2 && c < 0x80) || (n == 3 && c < 0x800) || (n == 4 && c < 0x10000) || c > 0x10FFFF ||
        (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    out = c;
    return static_cast<std::size_t>(n);
}

// One character at s[i]: its UTF-8 sequence, or a byte outside one read as Windows-1252 (text
// from older files mixes the two). Returns the bytes taken, at least one.
inline std::size_t DecodeOrAnsi(std::string_view s, std::size_t i, char32_t& out) {
    const std::size_t n = DecodeOne(s, i, out);
    if (n != 0) return n;
    out = From1252(static_cast<unsigned char>(s[i]));
    return 1;
}

void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string Win1252ToUtf8(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size());
    for (char ch : ansi) Append(out, From1252(static_cast<unsigned char>(ch)));
    return out;
}

std::string Utf8ToWin1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // (ASCII is itself in both: a printed page's lines are mostly that)
    for (std::size_t i = 0; i < utf8.size();) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            out += utf8[i++];
            continue;
        }
        char32_t c;
        i += DecodeOrAnsi(utf8, i, c);
        const int b = To1252(c);
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

bool IsValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        // Every statement's text is checked before it is translated, and is mostly ASCII:
        // eight bytes without a high bit are skipped at once.
        std::uint64_t w;
        if (i + 8 <= s.size() && (std::memcpy(&w, s.data() + i, 8), (w & 0x8080808080808080ull) == 0)) {
            i += 8;
            continue;
        }
        char32_t c;
        std::size_t n = DecodeOne(s, i, c);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::size_t Utf8SequenceLength(std::string_view s, std::size_t byteIndex) {
    char32_t c;
    std::size_t n = DecodeOne(s, byteIndex, c);
    return n == 0 ? 1 : n;
}

std::u32string Utf8ToUtf32(std::string_view s) {
    // A character per byte at most: written in place, ASCII without decoding.
    std::u32string out(s.size(), U'\0');
    char32_t* o = out.data();
    for (std::size_t i = 0; i < s.size();) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            *o++ = static_cast<unsigned char>(s[i++]);
            continue;
        }
        i += DecodeOrAnsi(s, i, *o++);
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

std::string Utf32ToUtf8(std::u32string_view s) {
    // The ASCII run a text starts with (a printed line is mostly one) is written in place,
    // without a check of room per character; the rest as it comes.
    std::size_t ascii = 0;
    while (ascii < s.size() && s[ascii] < 0x80) ++ascii;
    std::string out(ascii, '\0');
    for (std::size_t i = 0; i < ascii; ++i) out[i] = static_cast<char>(s[i]);
    if (ascii == s.size()) return out;
    out.reserve(s.size() + (s.size() - ascii));
    for (char32_t c : s.substr(ascii)) {
        if (c < 0x80) out += static_cast<char>(c);
        else Append(out, c);
    }
    return out;
}

std::string CodePointToUtf8(char32_t c) {
    std::string out;
    Append(out, c);
    return out;
}

std::u16string Utf8ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (char32_t c : Utf8ToUtf32(s)) {
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        Append(out, c);
    }
    return out;
}

char32_t Ord(std::string_view ch) {
    if (ch.empty()) return 0;
    char32_t c;
    DecodeOrAnsi(ch, 0, c);
    return c;
}

std::string Chr(char32_t code) { return CodePointToUtf8(code); }

std::string EncodeText(std::string_view utf8, TEncoding encoding) {
    switch (encoding) {
        case TEncoding::Default: return Utf8ToWin1252(utf8);
        case TEncoding::UTF8: return "\xEF\xBB\xBF" + std::string(utf8);
        case TEncoding::UTF8NoBOM: break;
    }
    return std::string(utf8);
}

std::string DecodeText(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return std::string(bytes.substr(3));
    bool le = bytes.substr(0, 2) == "\xFF\xFE";
    bool be = bytes.substr(0, 2) == "\xFE\xFF";
    if (le || be) {
        std::u16string u;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            auto a = static_cast<unsigned char>(bytes[i]);
            auto b = static_cast<unsigned char>(bytes[i + 1]);
            u += static_cast<char16_t>(le ? (a | (b << 8)) : ((a << 8) | b));
        }
        return Utf16ToUtf8(u);
    }
    if (IsValidUtf8(bytes)) return std::string(bytes);
    return Win1252ToUtf8(bytes);
}
