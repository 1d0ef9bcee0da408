/*
 * Free functions for cleaning and padding texts, rounding, computing and checking check digits,
 * and hashing or encoding text. Texts come in as UTF-8; routines that work by character convert to
 * UTF-32 first, while those that look only for ASCII characters walk the bytes. The check-digit
 * functions share a pattern, weights applied from the right and a remainder turned into a digit,
 * but differ in weight cycle and in what small remainders give. The hash and the 64-character
 * encoding both start from the same one-byte-per-character form of the text.
 */
#include "src/core/Rotinas.h"

#include <dlfcn.h>

#include <climits>
#include <cmath>
#include <cstdlib>

#include "platform/rtl/Encoding.h"
#include "platform/rtl/Hash.h"
#include "platform/rtl/SysUtils.h"

namespace {

int Digito(char32_t c) {
    // the platform's whole-number conversion of one character
    return StrToInt(CodePointToUtf8(c));
}

// Keeps the low eight bits of each character, so "ç" (U+00E7) becomes the single byte E7 instead
// of its two UTF-8 bytes. Above U+00FF the high part is lost: U+20AC becomes AC. Hashes and
// encodings of accented texts depend on this form.
std::string Bytes(std::string_view Texto) {
    std::string b;
    for (char32_t c : Utf8ToUtf32(Texto)) b += static_cast<char>(c & 0xFF);
    return b;
}

// Replaces one character by exactly one other, so the text keeps its character count and
// fixed-width layouts hold. Both straight quotes are among those that become a space.
char32_t SemAcento(char32_t c) {
    switch (c) {
        case 0x22: case 0x27: case 0xA3: case 0xA4: case 0xA9: case 0xAC: case 0xB1: case 0xB6:
        case 0xBC: case 0xBD: case 0xBE: case 0xBF: case 0xDE: case 0xFE: case 0xF7:
        case 0x201D: case 0x2020: case 0x2021:
            return U' ';
        case U'À': case U'Á': case U'Â': case U'Ã': case U'Ä': case U'Å': case U'Æ': return U'A';
        case U'¦': case U'ª': case U'à': case U'á': case U'â': case U'ã': case U'ä': case U'å': case U'æ': return U'a';
        case U'ß': return U'b';
        case U'Ç': return U'C';
        case U'¢': case U'ç': return U'c';
        case U'Ð': return U'D';
        case U'È': case U'É': case U'Ê': case U'Ë': return U'E';
        case U'è': case U'é': case U'ê': case U'ë': return U'e';
        case U'ƒ': return U'f';
        case U'¡': case U'Ì': case U'Í': case U'Î': case U'Ï': return U'I';
        case U'ì': case U'í': case U'î': case U'ï': return U'i';
        case U'Ñ': return U'N';
        case U'ñ': return U'n';
        case U'Ò': case U'Ó': case U'Ô': case U'Õ': case U'Ö': case U'Ø': return U'O';
        case U'§': case U'°': case U'º': case U'ò': case U'ó': case U'ô': case U'õ': case U'ö': case U'ø': return U'o';
        case U'Œ': return U'R';
        case U'œ': case U'Š': return U'S';
        case U'Ù': case U'Ú': case U'Û': return U'U';
        case U'µ': case U'ù': case U'ú': case U'û': return U'u';
        case U'Ý': case U'Ÿ': return U'Y';
        case U'¥': case U'ý': case U'ÿ': return U'y';
        case U'Ž': return U'Z';
        case U'ž': return U'z';
        case U'²': return U'2';
        case U'³': return U'3';
        default: return c;
    }
}

}  // namespace

std::string SomenteNumeros(std::string_view Texto) {
    std::string r;
    // Bytes are enough here: in UTF-8 no part of a multi-byte character falls in the range '0' to
    // '9'.
    for (char c : Texto)
        if (c >= '0' && c <= '9') r += c;
    return r;
}

std::string TiraEspacosEsquerda(std::string_view Texto) {
    // Only the space character is trimmed, tabs and line breaks stay; a text of spaces alone gives
    // an empty one.
    std::size_t b = Texto.find_first_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(Texto.substr(b));
}

std::string TiraEspacosDireita(std::string_view Texto) {
    std::size_t e = Texto.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string() : std::string(Texto.substr(0, e + 1));
}

std::string TiraEspacos(std::string_view Texto) { return TiraEspacosDireita(TiraEspacosEsquerda(Texto)); }

std::string RepeteCaractere(char32_t C, int N) {
    std::string one = CodePointToUtf8(C), r;
    // Zero or a negative N gives an empty text, which the padding functions rely on when the text
    // is already wider than asked.
    for (int i = 0; i < N; ++i) r += one;
    return r;
}

std::string RepeteCaractere(std::string_view C, int N) { return RepeteCaractere(Ord(C), N); }

std::string AlinhaDireita(std::string_view Texto, int Largura) {
    return RepeteCaractere(U' ', Largura - Length(Texto)) + TiraEspacos(Texto);
}

std::string CompletaZeros(std::string_view Texto, int Largura) {
    // Pads but never cuts: "42" at width 5 gives "00042", and a longer text comes back at its own
    // length, trimmed.
    return RepeteCaractere(U'0', Largura - Length(Texto)) + TiraEspacos(Texto);
}

std::string Numero14Digitos(std::string_view Texto) {
    std::string d = SomenteNumeros(Texto);
    std::size_t nz = d.find_first_not_of('0');
    // Leading zeros go before padding, so differently padded forms of a number agree: "00.123"
    // becomes "123" and then eleven zeros and "123". No digits at all gives fourteen zeros; more
    // than 14 significant digits are kept whole.
    d = nz == std::string::npos ? std::string() : d.substr(nz);
    if (d.size() < 14) d.insert(0, 14 - d.size(), '0');
    return d;
}

std::string TrocaCaractere(std::string_view Texto, char32_t De, char32_t Para) {
    std::u32string u = Utf8ToUtf32(Texto);
    for (auto& c : u)
        if (c == De) c = Para;
    return Utf32ToUtf8(u);
}

std::string TrocaCaractere(std::string_view Texto, std::string_view De, std::string_view Para) {
    return TrocaCaractere(Texto, Ord(De), Ord(Para));
}

std::string RemoveTrecho(std::string_view Texto, int Posicao, int Quantidade) {
    std::string r(Texto);
    Delete(r, Posicao, Quantidade);
    return r;
}

std::string RemoveAcentos(std::string_view Texto) {
    std::u32string u = Utf8ToUtf32(Texto);
    for (auto& c : u) c = SemAcento(c);
    return Utf32ToUtf8(u);
}

double TextoParaValor(std::string_view Texto, double Padrao) {
    // Dots are removed as thousands separators, which only holds when the decimal separator is a
    // comma: "1.234,56" becomes "1234,56" and is read as 1234.56. Under another separator the
    // default is returned without parsing.
    if (FormatSettings.DecimalSeparator != ',') return Padrao;
    return StrToFloatDef(StringReplace(Texto, ".", "", rfReplaceAll), Padrao);
}

double ArredondaCasas(double Valor, int Casas) {
    // extended precision, as the original; x86-64's long double is the same 80-bit format
    long double fator = 1;
    for (int i = 0; i < Casas; ++i) fator *= 10;
    long double v = static_cast<long double>(Valor) * fator;
    // With two places, 0.125 scales to 12.5 and gives 0.12, the even neighbour. A value such as
    // 1.005 is stored slightly below the tie and gives 1.00.
    long double inteiro = std::nearbyint(v);  // current rounding mode: halves to even
    return static_cast<double>(inteiro / fator);
}

Variant Nvl(const Variant& Valor, const Variant& Padrao) { return Valor.IsNull() ? Padrao : Valor; }

TPartesDataHora DecodificaDataHora(TDateTime DataHora) {
    TPartesDataHora p;
    DecodeDateTime(DataHora, p.Ano, p.Mes, p.Dia, p.Hora, p.Minuto, p.Segundo, p.Milissegundo);
    return p;
}

std::string CaminhoBiblioteca() {
    Dl_info info{};
    // Looks up this function's own address, so the answer is the module that contains this code,
    // not the program that loaded it. An unresolvable path falls back to the loader's name, a
    // failed look-up to an empty text.
    if (dladdr(reinterpret_cast<void*>(&CaminhoBiblioteca), &info) == 0 || info.dli_fname == nullptr) return {};
    char full[PATH_MAX];
    if (realpath(info.dli_fname, full) != nullptr) return full;
    return info.dli_fname;
}

std::string Modulo11(std::string_view Texto, int PesoMaximo, bool Resto) {
    std::u32string u = Utf8ToUtf32(Texto);
    int soma = 0, peso = 2;
    for (std::size_t i = u.size(); i > 0; --i) {
        // Weights run from the right, 2 up to PesoMaximo and then 2 again. "123" with maximum 9
        // sums 3*2 + 2*3 + 1*4 = 16, remainder 5: the result is "6", or "5" when Resto asks for
        // the remainder itself.
        soma += Digito(u[i - 1]) * peso;
        peso = peso >= PesoMaximo ? 2 : peso + 1;
    }
    int r = soma % 11;
    if (Resto) return IntToStr(r);
    return IntToStr(r <= 1 ? 0 : 11 - r);
}

int DigitoModulo(std::string_view Texto, int Modulo) {
    if (Modulo != 10 && Modulo != 11) return 0;
    int soma = 0, peso = 2;
    for (std::size_t i = Texto.size(); i > 0; --i) {
        char c = Texto[i - 1];
        // Separators are skipped without using up a weight, so a formatted number gives the same
        // digit as a bare one.
        if (c < '0' || c > '9') continue;
        int produto = (c - '0') * peso;
        if (Modulo == 10) {
            // Modulo 10 adds the digits of each product: for "18", 8*2 = 16 counts 7 and 1*1
            // counts 1, so the sum 8 gives check digit 2.
            soma += produto / 10 + produto % 10;
            peso = peso == 2 ? 1 : 2;
        } else {
            soma += produto;
            peso = peso == 9 ? 2 : peso + 1;
        }
    }
    int r = soma % Modulo;
    if (Modulo == 10) return r == 0 ? 0 : 10 - r;
    return r <= 1 ? 0 : 11 - r;
}

bool ChaveAcessoValida(std::string_view Chave) {
    if (Chave.size() != 44) return false;
    // All characters must be digits before the calculation, because DigitoModulo would silently
    // skip others and shift the weights.
    for (char c : Chave)
        if (c < '0' || c > '9') return false;
    return DigitoModulo(Chave.substr(0, 43), 11) == Chave[43] - '0';
}

std::string NomeLocal(std::string_view NomeQualificado) {
    std::size_t p = NomeQualificado.find(':');
    return std::string(p == std::string_view::npos ? NomeQualificado : NomeQualificado.substr(p + 1));
}

std::string DigitoAgenciaConta(std::string_view Numero) {
    static constexpr int kPesos[7] = {2, 7, 6, 5, 4, 3, 2};
    // Padding to seven lines the weights up with the right end: "1234" becomes "0001234", summing
    // 5 + 8 + 9 + 8 = 30, remainder 8, digit "3". Characters past the seventh do not count.
    std::u32string u = Utf8ToUtf32(CompletaZeros(Numero, 7));
    int soma = 0;
    for (std::size_t i = 0; i < 7 && i < u.size(); ++i) soma += Digito(u[i]) * kPesos[i];
    int r = soma % 11;
    return r <= 1 ? "0" : IntToStr(11 - r);
}

bool ValidaDVCodigoBarras(std::string_view Codigo) {
    if (Length(Codigo) != 44) return false;
    std::u32string u = Utf8ToUtf32(Codigo);
    int soma = 0, peso = 2;
    for (std::size_t i = 44; i > 0; --i) {
        // The fifth position holds the check digit itself, so it is left out and does not advance
        // the weight.
        if (i == 5) continue;
        soma += Digito(u[i - 1]) * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    int r = soma % 11;
    // Remainders 0 and 1 give 1 here, not 0 as in the other modulo 11 functions, so the expected
    // digit is always 1 to 9.
    int esperado = r <= 1 ? 1 : 11 - r;
    return Digito(u[4]) == esperado;
}

bool ValidaLinhaDigitavel(std::string_view Linha) {
    if (Length(Linha) != 47) return false;
    std::u32string u = Utf8ToUtf32(Linha);
    // (first digit, last digit, check digit), 1-based
    static constexpr int kCampos[3][3] = {{1, 9, 10}, {11, 20, 21}, {22, 31, 32}};
    // Each field is checked on its own with weights 2 and 1 from its right end, restarting at 2.
    // Positions 33 to 47 are not checked here.
    for (const auto& campo : kCampos) {
        int soma = 0, peso = 2;
        for (int i = campo[1]; i >= campo[0]; --i) {
            int produto = Digito(u[static_cast<std::size_t>(i - 1)]) * peso;
            soma += produto / 10 + produto % 10;
            peso = peso == 2 ? 1 : 2;
        }
        // The outer remainder turns 10 into 0: a sum of 23 expects 7, a sum of 30 expects 0.
        int esperado = (10 - soma % 10) % 10;
        if (Digito(u[static_cast<std::size_t>(campo[2] - 1)]) != esperado) return false;
    }
    return true;
}

void SHA1Texto(std::string_view Texto, TResumoSHA1& Resumo) {
    Resumo = SHA1Digest(Bytes(Texto));
}

std::string SHA1Hex(const TResumoSHA1& Resumo) {
    static const char* kHex = "0123456789abcdef";
    std::string r;
    for (auto byte : Resumo) {
        r += kHex[byte >> 4];
        r += kHex[byte & 15];
    }
    return r;
}

std::string Codifica64(std::string_view Texto) {
    // The digits come first in this alphabet and no "=" is added, so a standard Base64 decoder
    // does not read the result. "A" (41 hex) splits into 010000 and 01, the latter filled to
    // 010000, and gives "GG".
    static const char* kAlfabeto = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+/";
    std::string r;
    unsigned acumulador = 0;
    int bits = 0;
    for (char c : Bytes(Texto)) {
        acumulador = (acumulador << 8) | static_cast<unsigned char>(c);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            r += kAlfabeto[(acumulador >> bits) & 63];
        }
        // Drops the bits already written; zero, two or four remain for the next byte.
        acumulador &= (1u << bits) - 1;
    }
    if (bits > 0) r += kAlfabeto[(acumulador << (6 - bits)) & 63];
    return r;
}
