// Field and check-digit routines of the boleto kit, shared by the title model, the per-bank
// rules, the layout fillers and the remittance files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A field of exactly Tamanho characters: upper case, trimmed, accents folded, characters outside
// the banks' set turned into blanks; left-aligned keeps the first characters, right-aligned the last.
std::string FormataCampo(std::string_view Texto, int Tamanho, bool AlinhaEsquerda, char Preenche);

// Mod 10 with weights 2, 1 from the right; a product's digits are added one by one.
std::string Modulo10Boleto(std::string_view Numero);
// Mod 11 with weights 2..Base from the right: with Resto the remainder itself, else 11 - r
// (0 for remainders 0 and 1).
std::string Modulo11Boleto(std::string_view Numero, int Base, bool Resto);
std::string Modulo11Base9(std::string_view Numero);

// Due-date factor: days since 07/10/1997, restarting at 1000 on 22/02/2025.
std::string FatorVencimento(double Data);
// The factor as a number, for the checks of the bar code.
int64_t FatorVencimentoNumero(double Data);

std::string AplicaMascara(std::string_view Mascara, std::string_view Texto);
std::string RemoveZerosEsquerda(std::string_view Texto);
// Interleaved 2 of 5: "1" wide, "0" narrow, alternating bar and space; "Erro" for a non-digit.
std::string PadraoBarrasI25(std::string_view Codigo);
// The 47-digit typed line of a 44-digit bar code.
std::string LinhaDigitavelBoleto(std::string_view Codigo);

namespace vs::banking {

// Whole cents of an amount, rounded half away from zero after the ten-thousandths the
// system's currency keeps.
int64_t Centavos(double Valor);
// Cents zero-filled on the left to Tamanho digits; a negative amount or one too wide is refused.
std::string CampoValor(double Valor, int Tamanho);

}  // namespace vs::banking
