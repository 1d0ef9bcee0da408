// The host run as a program by the host tests: what it printed and how it ended.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace vs::test {

struct Saida {
    int rc = -1;
    std::string texto;  // standard output and error together
};

// What a host started with popen printed, and how it ended.
inline Saida Termina(FILE* p) {
    Saida s;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) s.texto.append(buf.data(), n);
    int status = pclose(p);
    s.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return s;
}

// The shell command run to its end.
inline Saida Roda(const std::string& cmd) {
    FILE* p = popen(cmd.c_str(), "r");
    return p ? Termina(p) : Saida{};
}

inline bool Tem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

}  // namespace vs::test
