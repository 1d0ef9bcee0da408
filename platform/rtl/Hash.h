#pragma once
// Message digests over raw bytes.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

std::array<std::uint8_t, 20> SHA1Digest(std::string_view bytes);
std::string SHA1HexDigest(std::string_view bytes);  // 40 lower-case hexadecimal digits
