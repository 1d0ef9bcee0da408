// Finaxis.
#include "src/banking/BoletoBancoComum.h"

namespace vs::banking {
namespace {

const std::string kCodigo = "094";
std::string Nome() { return "Banco FINAXIS"; }
// The P rule runs over portfolio and our-number together, 2 + 10 positions.
std::string Digito(const TBoletoTitulo& t) { return RegraP(N(t.Carteira, 2) + NN(t, 10)); }
// Asks for 12 + 10 + 2 + 1 = 25 positions; the our-number digit is not among them and appears only
// in print.
std::string CampoLivre(const TBoletoTitulo& t) {
  return N(t.Cedente.CodigoCedente, 12) + NN(t, 10) + N(t.Carteira, 2) + "3";
}
void Formatar(const TBoletoTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp, std::string& uso) {
  const auto& c = t.Cedente.ContaBancaria;
  ag = NB(c.CodigoAgencia, 4, "Agência") + "-" + c.DigitoAgencia + "/" + N(t.Cedente.CodigoCedente, W7(t)) + "-" + t.Cedente.DigitoCodigoCedente;
  nn = N(Copia(t.NossoNumero, 1, 10), 10) + "-" + Digito(t);
  cart = N(t.Carteira, 2);
  esp = "DM";
  // uso is input as well as output: the caller's value is handed to Uso7 before being replaced.
  uso = Uso7(t, uso);
}

}  // namespace

void RegistrarBoletoBanco094() {
  RegistrarBanco(kCodigo, Nome, CampoLivre, Digito, Formatar, SemRetorno, SemRemessa);
}

}  // namespace vs::banking
