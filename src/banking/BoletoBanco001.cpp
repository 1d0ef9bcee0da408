// Banco do Brasil: 11-digit our-number, or 17 digits under a 7-digit agreement.
#include "src/banking/BoletoBancoComum.h"
#include "src/banking/BoletoTexto.h"

namespace vs::banking {
namespace {

const std::string kCodigo = "001";
std::string Nome() { return "Banco do Brasil SA"; }
// This one test picks the our-number width in the digit, the free field and the printed form, so
// the three stay in step.
bool Conv7(const TBoletoTitulo& t) { return Utf8Length(t.Cedente.CodigoConvenio) == 7; }
std::string Digito(const TBoletoTitulo& t) {
  return Modulo11Boleto(N(t.NossoNumero, Conv7(t) ? 17 : 11), 9, false);
}
// Both layouts ask for 25 positions: 6 + 17 + 2 under a 7-digit agreement, which leaves out branch
// and beneficiary, and 11 + 4 + 8 + 2 otherwise.
std::string CampoLivre(const TBoletoTitulo& t) {
  const auto& c = t.Cedente.ContaBancaria;
  if (Conv7(t)) return "000000" + NN(t, 17) + N(t.Carteira, 2);
  return NN(t, 11) + NB(c.CodigoAgencia, 4, "Agência") + N(t.Cedente.CodigoCedente, 8) + N(t.Carteira, 2);
}
void Formatar(const TBoletoTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp, std::string& uso) {
  const auto& c = t.Cedente.ContaBancaria;
  ag = NB(c.CodigoAgencia, 4, "Agência") + "-" + c.DigitoAgencia + "/" + N(t.Cedente.CodigoCedente, 8) + "-" + t.Cedente.DigitoCodigoCedente;
  nn = N(t.NossoNumero, Conv7(t) ? 17 : 11);
  // The check digit is printed only when the account's flag is exactly 1.
  if (c.ImprimirDigitoBoleto == 1) nn += "-" + Digito(t);
  cart = N(t.Carteira, 2);
  esp = "DM";
  uso = UsoT(t);
}
// RecusaRemessa must not return, since this function has no return value of its own.
bool Remessa(TBoletoCobranca&, std::vector<std::string>&) { RecusaRemessa(kCodigo, Nome()); }
bool Retorno(TBoletoCobranca&, const std::vector<std::string>&) { RecusaRetorno(kCodigo, Nome()); }

}  // namespace

// Reads the global kCodigo, so a static initializer in another file may call this only if it runs
// after this file's globals are built.
void RegistrarBoletoBanco001() {
  RegistrarBanco(kCodigo, Nome, CampoLivre, Digito, Formatar, Retorno, Remessa);
}

}  // namespace vs::banking
