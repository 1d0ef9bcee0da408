/*
 * Turns a password into a salted PBKDF2-HMAC-SHA256 hash and checks a password against a stored
 * one. Hashing, checking and the dummy check share one derivation, so they cost the same at equal
 * iterations. The count is kept with each hash, which lets hashes made with different counts be
 * checked side by side.
 */
#include "erpdb/engine/Password.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace vs::erpdb {
namespace {

std::string ToHex(const unsigned char* p, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    s.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

// The salt goes in as its hex text, 32 characters for one made here, not as the 16 bytes behind
// it; decoding it first would no longer match stored hashes.
std::string Derive(const std::string& password, const std::string& salt, int iterations) {
    unsigned char out[32];
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), sizeof out, out) != 1)
        throw std::runtime_error("password hashing failed");
    return ToHex(out, sizeof out);
}

}  // namespace

PasswordHash HashPassword(const std::string& password, int iterations) {
    if (iterations < 1) iterations = 1;
    unsigned char raw[16];
    if (RAND_bytes(raw, sizeof raw) != 1) throw std::runtime_error("no random bytes for a password salt");
    PasswordHash h;
    h.salt = ToHex(raw, sizeof raw);
    h.iterations = iterations;
    h.hash = Derive(password, h.salt, iterations);
    return h;
}

bool VerifyPassword(const std::string& password, const PasswordHash& stored) {
    if (stored.hash.empty() || stored.iterations < 1) return false;
    std::string h = Derive(password, stored.salt, stored.iterations);
    // Lengths are compared first because CRYPTO_memcmp reads h.size() bytes from both sides; its
    // time does not depend on where they differ.
    return h.size() == stored.hash.size() && CRYPTO_memcmp(h.data(), stored.hash.data(), h.size()) == 0;
}

void SpendPasswordCheck(const std::string& password, int iterations) {
    static const std::string salt(32, '0');
    (void)Derive(password, salt, iterations < 1 ? 1 : iterations);
}

}  // namespace vs::erpdb
