// Sicredi: an empty payee code falls back to the account number.
#include "src/banking/BoletoBancoComum.h"

namespace vs::banking {
namespace {

const std::string kCodigo = "748";
std::string Nome() { return "SICREDI"; }
std::string Beneficiario(const TBoletoTitulo& t) {
  std::string p = N(t.Cedente.CodigoCedente, 5);
  return p == "00000" ? NB(t.Cedente.ContaBancaria.NumeroConta, 5, "Conta") : p;
}
std::string Digito(const TBoletoTitulo& t) {
  const auto& c = t.Cedente.ContaBancaria;
  return Modulo11Boleto(NB(c.CodigoAgencia, 4, "Agência") + N(c.PostoAgencia, 2) + Beneficiario(t) + NN(t, 8), 9, false);
}
std::string CampoLivre(const TBoletoTitulo& t) {
  const auto& c = t.Cedente.ContaBancaria;
  std::string s = std::string(t.CobrancaRegistrada == 1 ? "1" : "3") + N(t.Carteira, 1) + N(t.NossoNumero + Digito(t), 9) +
                  NB(c.CodigoAgencia, 4, "Agência") + N(c.PostoAgencia, 2) + Beneficiario(t) + "10";
  return s + Modulo11Boleto(s, 9, false);
}
void Formatar(const TBoletoTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp, std::string& uso) {
  const auto& c = t.Cedente.ContaBancaria;
  ag = NB(c.CodigoAgencia, 4, "Agência") + "." + c.PostoAgencia + "." + N(t.Cedente.CodigoCedente, 5);
  nn = N(Copia(t.NossoNumero, 1, 2), 2) + "/" + N(Copia(t.NossoNumero, 3, 6), 6) + "-" + Digito(t);
  cart = N(t.Carteira, 3);
  esp = "DM";
  uso = Uso7(t, uso);
}

}  // namespace

void RegistrarBoletoBanco748() {
  RegistrarBanco(kCodigo, Nome, CampoLivre, Digito, Formatar, SemRetorno, SemRemessa);
}

}  // namespace vs::banking
