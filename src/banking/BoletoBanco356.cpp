// Banco Real ABN AMRO: the free field carries its own check digit.
#include "src/banking/BoletoBancoComum.h"

namespace vs::banking {
namespace {

const std::string kCodigo = "356";
std::string Nome() { return "Banco Real ABN AMRO"; }
std::string Digito(const TBoletoTitulo& t) {
  const auto& c = t.Cedente.ContaBancaria;
  return Modulo10Boleto(NN(t, 15) + NB(c.CodigoAgencia, 4, "Agência") + NB(c.NumeroConta, 7, "Conta"));
}
std::string CampoLivre(const TBoletoTitulo& t) {
  const auto& c = t.Cedente.ContaBancaria;
  std::string ag = NB(c.CodigoAgencia, 4, "Agência"), conta = NB(c.NumeroConta, 7, "Conta"), nn = NN(t, 13);
  return ag + conta + Modulo10Boleto(nn + ag + conta) + nn;
}
void Formatar(const TBoletoTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp, std::string& uso) {
  const auto& c = t.Cedente.ContaBancaria;
  std::string a = NB(c.CodigoAgencia, 4, "Agência"), conta = NB(c.NumeroConta, 7, "Conta");
  ag = a + "/" + conta + "-" + Modulo10Boleto(N(t.NossoNumero, 7) + a + conta);
  nn = N(t.NossoNumero, 7);
  cart = N(t.Carteira, 2);
  esp = "DM";
  uso = UsoT(t);
}
bool Remessa(TBoletoCobranca&, std::vector<std::string>&) { RecusaRemessa(kCodigo, Nome()); }
bool Retorno(TBoletoCobranca&, const std::vector<std::string>&) { RecusaRetorno(kCodigo, Nome()); }

}  // namespace

void RegistrarBoletoBanco356() {
  RegistrarBanco(kCodigo, Nome, CampoLivre, Digito, Formatar, Retorno, Remessa);
}

}  // namespace vs::banking
