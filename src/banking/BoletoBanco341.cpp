// Itaú: CNAB 400 remittance and return in the layout shared with Indusval.
#include "src/banking/BoletoBancoComum.h"
#include "src/banking/BoletoCnab.h"

namespace vs::banking {
namespace {

const std::string kCodigo = "341";
std::string Nome() { return "Banco Itaú S.A."; }
// Modulo 10 over branch, account, portfolio and our-number, in that order: 4 + 5 + 3 + 8 = 20
// positions.
std::string Digito(const TBoletoTitulo& t) {
  const auto& c = t.Cedente.ContaBancaria;
  return Modulo10Boleto(NB(c.CodigoAgencia, 4, "Agência") + NB(c.NumeroConta, 5, "Conta") + N(t.Carteira, 3) + NN(t, 8));
}
std::string CampoLivre(const TBoletoTitulo& t) {
  const auto& c = t.Cedente.ContaBancaria;
  std::string agConta = NB(c.CodigoAgencia, 4, "Agência") + NB(c.NumeroConta, 5, "Conta");
  // Two check digits are involved: the first covers all four parts, the second only branch and
  // account. The field adds up to 3 + 8 + 1 + 4 + 5 + 1 + 3 = 25.
  return N(t.Carteira, 3) + NN(t, 8) + Digito(t) + agConta + Modulo10Boleto(agConta) + "000";
}
void Formatar(const TBoletoTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp, std::string& uso) {
  const auto& c = t.Cedente.ContaBancaria;
  // The printed code is the beneficiary's, while both digits are computed from the account number.
  ag = NB(c.CodigoAgencia, 4, "Agência") + "/" + N(t.Cedente.CodigoCedente, 5) + "-" + t.Cedente.DigitoCodigoCedente;
  nn = N(t.Carteira, 3) + "/" + NN(t, 8) + "-" + Digito(t);
  cart = N(t.Carteira, 3);
  esp = "DM";
  uso = UsoT(t);
}
// The layout routine serves more than one bank, so this bank's code and name go with each call.
bool Remessa(TBoletoCobranca& c, std::vector<std::string>& r) { return GerarRemessaCnab400Itau(c, r, kCodigo, Nome()); }
bool Retorno(TBoletoCobranca& c, const std::vector<std::string>& r) { return LerRetornoCnab400Itau(c, r, kCodigo, Nome()); }

}  // namespace

void RegistrarBoletoBanco341() {
  RegistrarBanco(kCodigo, Nome, CampoLivre, Digito, Formatar, Retorno, Remessa);
}

}  // namespace vs::banking
