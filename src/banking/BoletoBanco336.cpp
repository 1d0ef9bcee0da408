// C6 Bank: the print variant picks the last digit of the free field.
#include "src/banking/BoletoBancoComum.h"

namespace vs::banking {
namespace {

const std::string kCodigo = "336";
std::string Nome() { return "C6 BANK"; }
// The portfolio counts with 3 positions here and in print but with 2 in the free field, so the
// widths are not interchangeable.
std::string Digito(const TBoletoTitulo& t) { return RegraP(N(t.Carteira, 3) + NN(t, 10)); }
std::string CampoLivre(const TBoletoTitulo& t) {
  // Print type 0 ends the field in "3", any other value in "4"; the total is 12 + 10 + 2 + 1 = 25.
  return N(t.Cedente.CodigoCedente, 12) + NN(t, 10) + N(t.Carteira, 2) + (t.TipoImpressaoBoleto != 0 ? "4" : "3");
}
void Formatar(const TBoletoTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp, std::string& uso) {
  const auto& c = t.Cedente.ContaBancaria;
  ag = NB(c.CodigoAgencia, 4, "Agência") + "-" + c.DigitoAgencia + "/" + N(t.Cedente.CodigoCedente, W7(t)) + "-" + t.Cedente.DigitoCodigoCedente;
  // Portfolio, our-number and digit are printed as one run, without separators.
  nn = N(t.Carteira, 3) + NN(t, 10) + Digito(t);
  cart = N(t.Carteira, 3);
  esp = "DM";
  uso = c.UsoBanco;
}

}  // namespace

void RegistrarBoletoBanco336() {
  RegistrarBanco(kCodigo, Nome, CampoLivre, Digito, Formatar, SemRetorno, SemRemessa);
}

}  // namespace vs::banking
