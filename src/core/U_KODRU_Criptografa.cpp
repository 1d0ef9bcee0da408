/*
 * Turns text into upper-case hexadecimal and back with a chained XOR, where each output byte
 * depends on the one before it. Scrambling draws a random seed byte and writes it first;
 * unscrambling reads that seed and undoes the steps in the same order. Both walk the key from its
 * first character, so prefix and configured constant must be the same on both sides.
 */
#include "src/core/U_KODRU_Criptografa.h"

#include <chrono>
#include <cstdlib>
#include <random>

#include "platform/os/IniFiles.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/SysUtils.h"
#include "src/core/U_DataModule_Library.h"

namespace {

std::string Hex2(unsigned v) {
    static const char* kHex = "0123456789ABCDEF";
    return {kHex[(v >> 4) & 15], kHex[v & 15]};
}

[[noreturn]] void ErroConversao(std::string_view texto) {
    std::string m = "'";
    m += texto;
    m += "' is not a valid integer value";
    throw EConvertError(m);
}

unsigned LeHex(std::string_view par) {
    if (par.size() != 2) ErroConversao(par);
    std::string hex = "$";
    hex += par;
    return static_cast<unsigned>(StrToInt(hex));
}

}  // namespace

std::string ChaveCriptografa() {
    const char* env = std::getenv("VELMORRA_CHAVE_CRIPTOGRAFA");
    std::string chave = env ? env : "";
    if (chave.empty())
        chave = TMemIniFile(ArquivoConfiguracaoBiblioteca()).ReadString("seguranca", "chave_criptografia", "");
    if (chave.empty())
        throw Exception("A chave de criptografia não está configurada (VELMORRA_CHAVE_CRIPTOGRAFA ou "
                        "chave_criptografia em velmorra.ini).");
    return chave;
}

void Criptografa(std::string_view Modo, std::string_view Texto, std::string_view Prefixo, std::string& Resultado) {
    Resultado.clear();
    if (Modo != "E" && Modo != "D") return;
    const std::u32string chave = Utf8ToUtf32(std::string(Prefixo) + ChaveCriptografa());
    const std::size_t L = chave.size();
    std::size_t p = 0;
    auto proximaChave = [&]() -> unsigned {
        // p counts from 1 and wraps after the last key character; it must advance exactly once per
        // text character, or the two directions fall out of step.
        p = p < L ? p + 1 : 1;
        return static_cast<unsigned>(chave[p - 1]) & 0xFF;
    };

    if (Modo == "E") {
        std::mt19937 gerador(static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
        unsigned s = std::uniform_int_distribution<unsigned>(0, 255)(gerador);
        std::string r = Hex2(s);
        for (char32_t c : Utf8ToUtf32(Texto)) {
            // With s 200, character 65 and key byte 65: 265 % 255 = 10, then 10 ^ 65 = 75, written
            // as 4B and carried on as the next s.
            s = ((s + static_cast<unsigned>(c)) % 255) ^ proximaChave();
            r += Hex2(s);
        }
        Resultado = r;
        return;
    }

    if (Texto.size() < 4 || Texto.size() % 2 != 0)
        ErroConversao(Texto);
    unsigned s = LeHex(Texto.substr(0, 2));
    std::u32string r;
    for (std::size_t i = 2; i < Texto.size(); i += 2) {
        unsigned v = LeHex(Texto.substr(i, 2));
        unsigned d = v ^ proximaChave();
        // Undoes the sum modulo 255: s 200 and d 10 give 10 + 255 - 200 = 65.
        unsigned c = s < d ? d - s : d + 255 - s;
        // A character 255 after a byte 255 scrambles to 0 as a character 0 would; texts hold
        // no character 0, so it was 255.
        r += static_cast<char32_t>(c == 0 ? 255 : c);
        s = v;
    }
    Resultado = Utf32ToUtf8(r);
}
