#pragma once
// Criptografa (module U_KODRU): reversible keyed scrambling of short texts into upper-case
// hexadecimal, with a random first byte so one text scrambles differently each time.
//
// The key is the caller's prefix followed by the installation's constant, read from the
// environment variable VELMORRA_CHAVE_CRIPTOGRAFA on every call; when that variable is
// unset or empty the program's default constant is used. Both directions must see the same
// constant, or values stored earlier no longer unscramble.

#include <string>
#include <string_view>

// Modo "E" scrambles Texto, "D" unscrambles it; any other mode gives an empty Resultado.
// Unscrambling a text that is not a seed followed by hexadecimal pairs raises EConvertError.
void Criptografa(std::string_view Modo, std::string_view Texto, std::string_view Prefixo, std::string& Resultado);

// The constant part of the key currently in force.
std::string ChaveCriptografa();
