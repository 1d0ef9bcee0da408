// Remittance writers and return readers of the banks that offer them: the CNAB 400 layout of
// Itaú (shared with Indusval) and Caixa's CNAB 240 and CNAB 400.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/banking/BoletoCobranca.h"

namespace vs::banking {

bool GerarRemessaCnab400Itau(TBoletoCobranca& ACobranca, std::vector<std::string>& Remessa,
                             const std::string& ACodigo, const std::string& ANome);
bool LerRetornoCnab400Itau(TBoletoCobranca& ACobranca, const std::vector<std::string>& Retorno,
                           const std::string& ACodigo, const std::string& ANome);

bool GerarRemessaCaixa(TBoletoCobranca& ACobranca, std::vector<std::string>& Remessa);
bool LerRetornoCaixa(TBoletoCobranca& ACobranca, const std::vector<std::string>& Retorno);

// A number field: zero-filled on the left, and refused with the field's name when it holds
// anything but digits or more significant digits than its positions (a cut number would be
// another title's). Onde says where ("da remessa"), Excede how the width is told.
std::string CampoNumerico(std::string_view Valor, int Tamanho, const char* Campo, const char* Onde,
                          const char* Excede);
// A number field of a remittance record.
std::string NC(std::string_view Valor, int Tamanho, const char* Campo);

// A remittance record, checked against its layout's width (a wrong width is a fault of the writer).
std::string RegistroCnab(std::string s, std::size_t tamanho);
std::string DDMMAA(TDateTime d);

// One line of a return file, read by position (1-based, inclusive). A field that must be a
// number and is not raises EConvertError naming the line, the field and its positions.
class LinhaRetorno {
 public:
  LinhaRetorno(const std::string& texto, int numero);
  int Numero() const { return numero_; }
  int Tamanho() const { return int(texto_.size()); }
  // Raw text of positions de..ate.
  std::string Texto(int de, int ate) const;
  std::string Aparado(int de, int ate) const;
  char Caractere(int pos) const { return pos >= 1 && pos <= Tamanho() ? texto_[std::size_t(pos - 1)] : ' '; }
  int64_t Inteiro(int de, int ate, const char* campo, bool aparar = false) const;
  // Cents in the file, as an amount.
  double Valor(int de, int ate, const char* campo, bool aparar = false) const;
  // "ddmmyy" with years above 69 in the 1900s, and "ddmmyyyy"; zeros or blanks are no date.
  TDateTime DataDDMMAA(int de, const char* campo) const;
  TDateTime DataDDMMAAAA(int de, const char* campo) const;
  // Refuses a record whose length is not the layout's.
  void ExigeTamanho(int tamanho) const;
  [[noreturn]] void Erro(const std::string& motivo) const;

 private:
  TDateTime Data(int de, int largura, const char* campo) const;
  std::string texto_;  // one byte per position: the file's single-byte code page
  int numero_;
};

// The record lines of a return file as the readers walk them: trailing empty lines dropped.
std::vector<LinhaRetorno> LinhasRetorno(const std::vector<std::string>& Retorno);

// Type of an inscription code read from a file: pf or pj, else other.
TTipoInscricao InscricaoLida(const std::string& s, const char* pf, const char* pj);
// A CNAB 400 return must end in its trailer: a file cut short is refused, not read in part.
void ExigeTrailer400(const TBoletoCobranca& ACobranca, const std::vector<LinhaRetorno>& linhas);
// The fields that open a CNAB 400 return detail: payee inscription, CPF/CNPJ and agency.
void LerCedente400(const LinhaRetorno& l, TBoletoTitulo& t);
// Calls f for each detail (type 1) between the header and the trailer of a CNAB 400 return;
// every record on the way must be 400 wide.
template <class F>
void ParaCadaDetalhe400(const std::vector<LinhaRetorno>& linhas, F&& f) {
  for (std::size_t i = 1; i + 1 < linhas.size(); ++i) {
    const LinhaRetorno& l = linhas[i];
    l.ExigeTamanho(400);
    if (l.Caractere(1) == '1') f(l);
  }
}
// Charges, IOF, rebate, discount, interest and other credits of a CNAB 400 return detail.
void LerEncargos400(const LinhaRetorno& l, TBoletoTitulo& t);

}  // namespace vs::banking
