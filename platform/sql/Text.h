#pragma once
// UTF-8 helpers for the built-ins: code points, character counts, case mapping of accented
// letters (internal to platform/sql).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vs::sql::text {

// Decodes into code points; invalid bytes pass through one by one as their byte value.
std::vector<std::uint32_t> Decode(std::string_view s);
void Append(std::string& out, std::uint32_t cp);
std::string Encode(const std::vector<std::uint32_t>& cps, std::size_t from = 0, std::size_t count = std::string::npos);

std::uint32_t UpperCp(std::uint32_t c);
std::uint32_t LowerCp(std::uint32_t c);
std::string Upper(std::string_view s);
std::string Lower(std::string_view s);
std::string InitCap(std::string_view s);
std::size_t Length(std::string_view s);

// Whether every byte is ASCII: then each byte is one character, and decoding and encoding
// give the text back unchanged.
inline bool IsAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Whether Encode(Decode(s)) gives s back: no invalid byte and no overlong form. Then a
// character below 0x80 is exactly a byte below 0x80, and the text can be cut at such bytes.
bool RoundTrips(std::string_view s);

}  // namespace vs::sql::text
