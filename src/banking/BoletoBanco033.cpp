// Santander: a long our-number (over 7 characters) takes 12 digits.
#include "src/banking/BoletoBancoComum.h"
#include "src/banking/BoletoTexto.h"

namespace vs::banking {
namespace {

const std::string kCodigo = "033";
std::string Nome() { return "Santander"; }
// Seven characters still count as short: "1234567" is handled at width 7, "12345678" at width 12.
// The digit, the free field and the printed form all rely on this test and must agree.
bool Longo(const TBoletoTitulo& t) { return Utf8Length(t.NossoNumero) > 7; }
std::string Digito(const TBoletoTitulo& t) {
  return Modulo11Boleto(N(t.NossoNumero, Longo(t) ? 12 : 7), 9, false);
}
std::string CampoLivre(const TBoletoTitulo& t) {
  // Both forms fill 13 positions, 12 + 1 or 5 + 7 + 1, so the whole field stays at 1 + 7 + 13 + 1
  // + 3 = 25.
  std::string meio = Longo(t) ? NN(t, 12) + Digito(t) : "00000" + NN(t, 7) + Digito(t);
  return "9" + N(t.Cedente.CodigoCedente, 7) + meio + "0" + N(t.Carteira, 3);
}
void Formatar(const TBoletoTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp, std::string& uso) {
  const auto& c = t.Cedente.ContaBancaria;
  // A beneficiary code of more than 7 characters is printed at width 9; the free field uses width
  // 7 in either case.
  ag = NB(c.CodigoAgencia, 4, "Agência") + "/" + N(t.Cedente.CodigoCedente, Utf8Length(t.Cedente.CodigoCedente) > 7 ? 9 : 7);
  nn = N(t.NossoNumero, Longo(t) ? 12 : 7) + "-" + Digito(t);
  cart = N(t.Carteira, 3);
  esp = "DM";
  uso = UsoT(t);
}
bool Remessa(TBoletoCobranca&, std::vector<std::string>&) { RecusaRemessa(kCodigo, Nome()); }
bool Retorno(TBoletoCobranca&, const std::vector<std::string>&) { RecusaRetorno(kCodigo, Nome()); }

}  // namespace

void RegistrarBoletoBanco033() {
  RegistrarBanco(kCodigo, Nome, CampoLivre, Digito, Formatar, Retorno, Remessa);
}

}  // namespace vs::banking
