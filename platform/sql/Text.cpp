/*
 * Turns UTF-8 bytes into code points and back, and builds case mapping, word capitals and
 * character counting on that. Caractere recognises one sequence at a time for both Decode and
 * RoundTrips; Append is the inverse step, used by Encode, Upper, Lower and InitCap. No state is
 * kept between calls, and malformed bytes are carried through as code points instead of raising an
 * error.
 */
#include "platform/sql/Text.h"

#include <cstring>

namespace vs::sql::text {

namespace {

// The character at s[i] and how many bytes it takes; 0 for a byte that starts none (Decode then
// reads that byte alone as its value).
inline int Caractere(std::string_view s, std::size_t i, std::uint32_t& cp) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // Tested before the loop reads ahead, so a sequence cut off by the end of the text counts as
    // no character. On a 0 return cp may be half built and must not be used.
    if (len == 0 || i + len > s.size()) return 0;
    cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: C3 A9 gives 0x03, then 0x03 << 6 | 0x29 = 0xE9.
        cp = (cp << 6) | (cc & 0x3F);
    }
    return len;
}

}  // namespace

std::vector<std::uint32_t> Decode(std::string_view s) {
    std::vector<std::uint32_t> r;
    r.reserve(s.size());
    std::size_t i = 0, n = s.size();
    while (i < n) {
        std::uint32_t cp = 0;
        const int len = Caractere(s, i, cp);
        if (len == 0) {
            // A lone E9 becomes U+00E9, as in Latin-1, so Append later writes it as the two bytes
            // C3 A9.
            r.push_back(static_cast<unsigned char>(s[i]));
            ++i;
            continue;
        }
        r.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return r;
}

// Tells whether encoding the decoded text would give back the same bytes, without building either;
// empty text does.
bool RoundTrips(std::string_view s) {
    std::size_t i = 0, n = s.size();
    while (i < n) {
        // runs of ASCII eight bytes a step: a document's text is mostly ASCII
        for (std::uint64_t w; i + 8 <= n; i += 8) {
            std::memcpy(&w, s.data() + i, 8);
            // Tests the top bit of all eight bytes at once, so byte order does not matter; i stays
            // at the start of the block.
            if (w & 0x8080808080808080ull) break;
        }
        // The eight-byte steps may end exactly at the end, where Caractere would read past the
        // text.
        if (i >= n) break;
        std::uint32_t cp = 0;
        const int len = Caractere(s, i, cp);
        // a byte read alone, or an overlong form, comes back encoded otherwise
        if (len == 0 || cp < (len == 1 ? 0u : len == 2 ? 0x80u : len == 3 ? 0x800u : 0x10000u)) return false;
        i += static_cast<std::size_t>(len);
    }
    return true;
}

void Append(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Encode(const std::vector<std::uint32_t>& cps, std::size_t from, std::size_t count) {
    std::string r;
    // npos is tested first because from + count would wrap around. A from beyond the end yields an
    // empty string.
    std::size_t end = count == std::string::npos || from + count > cps.size() ? cps.size() : from + count;
    for (std::size_t i = from; i < end; ++i) Append(r, cps[i]);
    return r;
}

std::uint32_t UpperCp(std::uint32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c < 0x80) return c;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    if (c == 0xFF) return 0x178;
    // Pairs here have the capital on the even code (0x101 to 0x100); in the ranges starting at
    // 0x139 and 0x179 it is on the odd one (0x13A to 0x139).
    if (c >= 0x100 && c <= 0x137) return (c & 1) ? c - 1 : c;
    if (c >= 0x139 && c <= 0x148) return (c & 1) ? c : c - 1;
    if (c >= 0x14A && c <= 0x177) return (c & 1) ? c - 1 : c;
    if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c : c - 1;
    // 0x3C2, the final sigma, has no capital 0x20 below it and stays as it is.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    return c;
}

std::uint32_t LowerCp(std::uint32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0x80) return c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if (c == 0x178) return 0xFF;
    if (c >= 0x100 && c <= 0x137) return (c & 1) ? c : c + 1;
    if (c >= 0x139 && c <= 0x148) return (c & 1) ? c + 1 : c;
    if (c >= 0x14A && c <= 0x177) return (c & 1) ? c : c + 1;
    if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c + 1 : c;
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    return c;
}

std::string Upper(std::string_view s) {
    std::string r;
    r.reserve(s.size());
    for (std::uint32_t c : Decode(s)) Append(r, UpperCp(c));
    return r;
}

std::string Lower(std::string_view s) {
    std::string r;
    r.reserve(s.size());
    for (std::uint32_t c : Decode(s)) Append(r, LowerCp(c));
    return r;
}

namespace {
bool IsAlnum(std::uint32_t c) {
    // A letter is recognised by having two cases; 0xDF has no pair in these mappings, so it is
    // named.
    return (c >= '0' && c <= '9') || UpperCp(c) != LowerCp(c) || c == 0xDF;
}
}  // namespace

std::string InitCap(std::string_view s) {
    std::string r;
    bool start = true;
    for (std::uint32_t c : Decode(s)) {
        Append(r, start ? UpperCp(c) : LowerCp(c));
        // Digits continue a word, other signs end it: "o'neil 2ND" becomes "O'Neil 2nd".
        start = !IsAlnum(c);
    }
    return r;
}

// Counts the bytes that are not continuation bytes; where RoundTrips holds, this equals
// Decode(s).size() without the vector.
std::size_t Length(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace vs::sql::text
