// Sicredi: an empty payee code falls back to the account number.
#include "src/banking/BoletoBancoComum.h"

namespace vs::banking {
namespace {

const std::string kCodigo = "748";
std::string Nome() { return "SICREDI"; }
std::string Beneficiario(const TBoletoTitulo& t) {
  std::string p = N(t.Cedente.CodigoCedente, 5);
  return p == "00000" ? N(t.Cedente.ContaBancaria.NumeroConta, 5) : p;
}
std::string Digito(const TBoletoTitulo& t) {
  const auto& c = t.Cedente.ContaBancaria;
  return Modulo11Boleto(N(c.CodigoAgencia, 4) + N(c.PostoAgencia, 2) + Beneficiario(t) + N(t.NossoNumero, 8), 9, false);
}
std::string CampoLivre(const TBoletoTitulo& t) {
  const auto& c = t.Cedente.ContaBancaria;
  std::string s = std::string(t.CobrancaRegistrada == 1 ? "1" : "3") + N(t.Carteira, 1) + N(t.NossoNumero + Digito(t), 9) +
                  N(c.CodigoAgencia, 4) + N(c.PostoAgencia, 2) + Beneficiario(t) + "10";
  return s + Modulo11Boleto(s, 9, false);
}
void Formatar(const TBoletoTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp, std::string& uso) {
  const auto& c = t.Cedente.ContaBancaria;
  ag = N(c.CodigoAgencia, 4) + "." + c.PostoAgencia + "." + N(t.Cedente.CodigoCedente, 5);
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
