#pragma once
// Rotinas: pure text, check-digit, rounding and hash routines (no database access).
// Texts are UTF-8; lengths and positions count characters, from 1.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variant.h"

// Date-time parts, in this order.
struct TPartesDataHora {
    Word Ano = 0;
    Word Mes = 0;
    Word Dia = 0;
    Word Hora = 0;
    Word Minuto = 0;
    Word Segundo = 0;
    Word Milissegundo = 0;
};

using TResumoSHA1 = std::array<std::uint8_t, 20>;

// Text
std::string SomenteNumeros(std::string_view Texto);
std::string TiraEspacos(std::string_view Texto);          // blanks only, not tabs
std::string TiraEspacosEsquerda(std::string_view Texto);
std::string TiraEspacosDireita(std::string_view Texto);
std::string RepeteCaractere(char32_t C, int N);
std::string RepeteCaractere(std::string_view C, int N);   // first character of C
std::string AlinhaDireita(std::string_view Texto, int Largura);
std::string CompletaZeros(std::string_view Texto, int Largura);
std::string Numero14Digitos(std::string_view Texto);
std::string TrocaCaractere(std::string_view Texto, char32_t De, char32_t Para);
std::string TrocaCaractere(std::string_view Texto, std::string_view De, std::string_view Para);
std::string RemoveTrecho(std::string_view Texto, int Posicao, int Quantidade);
std::string RemoveAcentos(std::string_view Texto);
// An XML element's name without its namespace prefix ("nfe:docZip" -> "docZip").
std::string NomeLocal(std::string_view NomeQualificado);

// Values
double TextoParaValor(std::string_view Texto, double Padrao);
double ArredondaCasas(double Valor, int Casas);  // halves to even, on the binary value
Variant Nvl(const Variant& Valor, const Variant& Padrao);
TPartesDataHora DecodificaDataHora(TDateTime DataHora);
std::string CaminhoBiblioteca();

// Check digits; a character that is not a digit raises EConvertError (DigitoModulo skips it).
std::string Modulo11(std::string_view Texto, int PesoMaximo, bool Resto);
int DigitoModulo(std::string_view Texto, int Modulo);
// 44 digits whose last is the modulus-11 digit of the first 43 (NF-e, CT-e, MDF-e keys).
bool ChaveAcessoValida(std::string_view Chave);
std::string DigitoAgenciaConta(std::string_view Numero);
bool ValidaDVCodigoBarras(std::string_view Codigo);   // 44 digits; other lengths are invalid
bool ValidaLinhaDigitavel(std::string_view Linha);    // 47 digits; other lengths are invalid

// Hash and encoding; each character counts as one byte (its code, low 8 bits).
void SHA1Texto(std::string_view Texto, TResumoSHA1& Resumo);
std::string SHA1Hex(const TResumoSHA1& Resumo);
std::string Codifica64(std::string_view Texto);
