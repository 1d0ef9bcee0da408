// Salted password hashes of database users and roles (PBKDF2-HMAC-SHA256).
#pragma once

#include <string>

namespace vs::erpdb {

struct PasswordHash {
    std::string salt;  // hex
    std::string hash;  // hex
    int iterations = 0;
};

// A fresh random salt each call; passwords are compared case-sensitively.
PasswordHash HashPassword(const std::string& password, int iterations);
bool VerifyPassword(const std::string& password, const PasswordHash& stored);
// The work of a check of `password` at `iterations` rounds, against nothing: a log-in of a user
// who does not exist takes as long as a wrong password of one who does.
void SpendPasswordCheck(const std::string& password, int iterations);

}  // namespace vs::erpdb
