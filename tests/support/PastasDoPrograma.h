#pragma once
// Folders a test program makes under /tmp, removed when the program ends: by the program itself,
// not by a child it forked and that exits through the same destructors.

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace vs::test {

inline void RemoveAoFim(const std::string& pasta) {
    static struct Pastas {
        pid_t dono = ::getpid();
        std::vector<std::string> lista;
        ~Pastas() {
            if (::getpid() != dono) return;
            for (const std::string& p : lista) {
                std::error_code erro;
                std::filesystem::remove_all(p, erro);
            }
        }
    } pastas;
    if (std::find(pastas.lista.begin(), pastas.lista.end(), pasta) == pastas.lista.end()) pastas.lista.push_back(pasta);
}

}  // namespace vs::test
