#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace vs {

// Short names and line breaks compared in place (a call of memcmp costs more than they do),
// eight bytes at a time: column names run to a dozen letters or more.
inline bool SameBytes(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    auto load8 = [](const char* s) { std::uint64_t w; std::memcpy(&w, s, 8); return w; };
    auto load4 = [](const char* s) { std::uint32_t w; std::memcpy(&w, s, 4); return w; };
    // the last word overlaps the one before: no byte-by-byte tail
    if (n >= 8) {
        if (load8(p + n - 8) != load8(q + n - 8)) return false;
        for (std::size_t i = 0; i + 8 < n; i += 8)
            if (load8(p + i) != load8(q + i)) return false;
        return true;
    }
    if (n >= 4) return load4(p) == load4(q) && load4(p + n - 4) == load4(q + n - 4);
    // the first, middle and last bytes are all of one, two or three
    return n == 0 || (p[0] == q[0] && p[n / 2] == q[n / 2] && p[n - 1] == q[n - 1]);
}

// A long text's hash, sixteen bytes a step in two lanes (a statement runs to kilobytes and every
// new one is hashed): texts that differ anywhere hash apart, a rare tie costs a comparison.
inline std::size_t HashOfBytes(std::string_view text) {
    constexpr std::uint64_t kA = 0x9E3779B97F4A7C15ull, kB = 0xC2B2AE3D27D4EB4Full;
    const char* p = text.data();
    std::size_t n = text.size();
    std::uint64_t a = kA ^ n, b = kB;
    for (; n >= 16; p += 16, n -= 16) {
        std::uint64_t w[2];
        std::memcpy(w, p, 16);
        a = (a ^ w[0]) * kA;
        b = (b ^ w[1]) * kB;
        a ^= a >> 31;
        b ^= b >> 29;
    }
    std::uint64_t w[2] = {0, 0};
    std::memcpy(w, p, n);
    a = (a ^ w[0]) * kA;
    b = (b ^ w[1]) * kB;
    const std::uint64_t h = (a ^ (b >> 32) ^ (b << 32)) * kA;
    return static_cast<std::size_t>(h ^ (h >> 32));
}

// For the maps keyed by such texts.
struct BytesHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return HashOfBytes(s); }
};

}  // namespace vs
