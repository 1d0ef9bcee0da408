/*
 * OpenSSL computes the SHA-1 digest in one call, and the hexadecimal form is spelled out from
 * those 20 bytes.
 */
#include "platform/rtl/Hash.h"

#include <openssl/sha.h>

std::array<std::uint8_t, 20> SHA1Digest(std::string_view bytes) {
    std::array<std::uint8_t, 20> out{};
    SHA1(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out.data());
    return out;
}

std::string SHA1HexDigest(std::string_view bytes) {
    static const char* kHex = "0123456789abcdef";
    std::string r;
    for (auto b : SHA1Digest(bytes)) {
        // High half first: 0x3F gives 3, then f.
        r += kHex[b >> 4];
        r += kHex[b & 15];
    }
    return r;
}
