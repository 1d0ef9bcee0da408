// Banco Real.
#include "src/banking/BoletoBancoComum.h"

namespace vs::banking {
namespace {

const std::string kCodigo = "275";
std::string Nome() { return "Banco Real S.A."; }
std::string Digito(const TBoletoTitulo& t) {
  const auto& c = t.Cedente.ContaBancaria;
  // The digit covers the our-number at 15 positions, then branch and account: 15 + 4 + 7.
  return Modulo10Boleto(NN(t, 15) + NB(c.CodigoAgencia, 4, "Agência") + NB(c.NumeroConta, 7, "Conta"));
}
std::string CampoLivre(const TBoletoTitulo& t) {
  const auto& c = t.Cedente.ContaBancaria;
  // The our-number takes only 13 positions here, not the 15 used for the digit and in print,
  // because 4 + 7 + 1 + 13 already makes 25.
  return NB(c.CodigoAgencia, 4, "Agência") + NB(c.NumeroConta, 7, "Conta") + N(c.DigitoConta, 1) + NN(t, 13);
}
void Formatar(const TBoletoTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp, std::string& uso) {
  const auto& c = t.Cedente.ContaBancaria;
  // Prints the account number and its digit, not the beneficiary code.
  ag = NB(c.CodigoAgencia, 4, "Agência") + "/" + NB(c.NumeroConta, 7, "Conta") + "-" + c.DigitoConta;
  nn = NN(t, 15) + "-" + Digito(t);
  cart = N(t.Carteira, 1);
  // Clears whatever the caller left in esp, so no document kind is reported for this bank.
  esp.clear();
  uso = UsoT(t);
}
bool Remessa(TBoletoCobranca&, std::vector<std::string>&) { RecusaRemessa(kCodigo, Nome()); }
bool Retorno(TBoletoCobranca&, const std::vector<std::string>&) { RecusaRetorno(kCodigo, Nome()); }

}  // namespace

void RegistrarBoletoBanco275() {
  RegistrarBanco(kCodigo, Nome, CampoLivre, Digito, Formatar, Retorno, Remessa);
}

}  // namespace vs::banking
