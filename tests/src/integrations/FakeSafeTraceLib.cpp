// A stand-in for the traceability provider's library, built by the tests into their own
// folder: envioXML answers in Windows-1252 as the provider does, refusing a wrong login.
#include <cstring>
#include <string>

namespace {
thread_local std::string resposta;
}

extern "C" __attribute__((visibility("default"))) const char* envioXML(const char* url, const char* xml,
                                                                         const char* login, const char* senha) {
    if (std::strcmp(login, "velmorra") != 0 || std::strcmp(senha, "segredo") != 0) {
        resposta = "Falha de autentica\xE7\xE3o";
        return resposta.c_str();
    }
    // The document's bytes as they arrived: one byte per accented letter in the ANSI code page.
    resposta = std::string("Recebido ") + url + " " + std::to_string(std::strlen(xml)) + " bytes: a\xE7\xE3o";
    return resposta.c_str();
}
