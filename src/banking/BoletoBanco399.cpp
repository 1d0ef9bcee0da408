// HSBC: registered and unregistered collection differ in digit, free field and layout.
#include "src/banking/BoletoBancoComum.h"
#include "src/banking/BoletoTexto.h"

namespace vs::banking {
namespace {

const std::string kCodigo = "399";
std::string Nome() { return "HSBC"; }
bool Conta637(const TBoletoTitulo& t) {
  const auto& c = t.Cedente.ContaBancaria;
  return c.BancoCorrespondente == "637" && Utf8Length(c.DigitoConta) == 1;
}
std::string Digito(const TBoletoTitulo& t) {
  if (t.CobrancaRegistrada != 0) return Modulo11Boleto(NN(t, 10), 7, false);
  return Modulo11Boleto(t.NossoNumero, 9, false);
}
std::string CampoLivre(const TBoletoTitulo& t) {
  const auto& c = t.Cedente.ContaBancaria;
  if (t.CobrancaRegistrada != 0) {
    std::string conta = Conta637(t) ? NB(c.NumeroConta, 6, "Conta") + c.DigitoConta : NB(c.NumeroConta, 5, "Conta") + N(c.DigitoConta, 2);
    return NN(t, 10) + Digito(t) + NB(c.CodigoAgencia, 4, "Agência") + conta + "001";
  }
  int n = int(Utf8Length(t.NossoNumero));
  return N(t.Cedente.CodigoCedente, 7) + N(Copia(t.NossoNumero, 1, n - 3), 13) + N(t.DataJuliana, 4) + "2";
}
void Formatar(const TBoletoTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp, std::string& uso) {
  const auto& c = t.Cedente.ContaBancaria;
  esp.clear();
  if (t.CobrancaRegistrada != 1) return;
  std::string conta = Conta637(t) ? NB(c.NumeroConta, 6, "Conta") + "-" + c.DigitoConta : NB(c.NumeroConta, 5, "Conta") + "-" + N(c.DigitoConta, 2);
  ag = NB(c.CodigoAgencia, 4, "Agência") + "/" + conta;
  nn = NN(t, 10) + "-" + Digito(t);
  uso = UsoT(t);
}
bool Remessa(TBoletoCobranca&, std::vector<std::string>&) { RecusaRemessa(kCodigo, Nome()); }
bool Retorno(TBoletoCobranca&, const std::vector<std::string>&) { RecusaRetorno(kCodigo, Nome()); }

}  // namespace

void RegistrarBoletoBanco399() {
  RegistrarBanco(kCodigo, Nome, CampoLivre, Digito, Formatar, Retorno, Remessa);
}

}  // namespace vs::banking
