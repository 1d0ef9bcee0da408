#pragma once
// Criptografa (module U_KODRU): reversible keyed scrambling of short texts into upper-case
// hexadecimal, with a random first byte so one text scrambles differently each time.
//
// The key is the caller's prefix followed by the installation's constant (47 characters),
// read on every call from the environment variable VELMORRA_CHAVE_CRIPTOGRAFA, else from
// "chave_criptografia" in the section [seguranca] of the library's velmorra.ini. The program
// holds no constant of its own: without the setting both directions refuse. Both directions
// must see the same constant, or values stored earlier no longer unscramble.

#include <string>
#include <string_view>

// Modo "E" scrambles Texto, "D" unscrambles it; any other mode gives an empty Resultado.
// Unscrambling a text that is not a seed followed by hexadecimal pairs raises EConvertError.
void Criptografa(std::string_view Modo, std::string_view Texto, std::string_view Prefixo, std::string& Resultado);

// The constant part of the key currently in force; Exception when it is not configured.
std::string ChaveCriptografa();
