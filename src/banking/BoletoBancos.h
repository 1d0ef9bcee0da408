// The per-bank rules of the boleto kit. Each bank is a class "TBoletoBanco" + three-digit code
// that publishes its operations by name; callers find the class and the operation by name and
// report a missing one with their own message. A missing operation is a null entry.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class TBoletoTitulo;
class TBoletoCobranca;

struct TBoletoBancoClasse {
  std::string NomeClasse;  // "TBoletoBanco001"
  std::string (*GetNomeBanco)() = nullptr;
  std::string (*GetCampoLivreCodigoBarra)(const TBoletoTitulo& ATitulo) = nullptr;
  std::string (*CalcularDigitoNossoNumero)(const TBoletoTitulo& ATitulo) = nullptr;
  void (*FormatarBoleto)(const TBoletoTitulo& ATitulo, std::string& AAgenciaCodigoCedente,
                         std::string& ANossoNumero, std::string& ACarteira,
                         std::string& AEspecieDocumento, std::string& AUsoBanco) = nullptr;
  bool (*LerRetorno)(TBoletoCobranca& ACobranca, const std::vector<std::string>& Retorno) = nullptr;
  bool (*GerarRemessa)(TBoletoCobranca& ACobranca, std::vector<std::string>& Remessa) = nullptr;
};

// Registers (or replaces) a bank class under its name.
void RegistrarClasseBanco(const TBoletoBancoClasse& AClasse);
// The class of that name, or null.
const TBoletoBancoClasse* ProcurarClasseBanco(std::string_view ANomeClasse);
// "TBoletoBanco" + the code zero-filled to three digits.
std::string NomeClasseBanco(std::string_view ACodigoBanco);

// Registers the 32 banks of the kit; the library's start-up calls it. Calling it again is harmless.
void RegisterBoletoBanks();

// Layout texts of a printed boleto: the caller's defaults stand when the bank or the operation is missing.
void FormatarBoletoBanco(const TBoletoTitulo& ATitulo, std::string& AAgenciaCodigoCedente,
                         std::string& ANossoNumero, std::string& ACarteira,
                         std::string& AEspecieDocumento, std::string& AUsoBanco);
