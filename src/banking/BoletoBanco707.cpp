// Daycoval: the Banco Original free field.
#include "src/banking/BoletoBancoComum.h"

namespace vs::banking {
namespace {

const std::string kCodigo = "707";
std::string Nome() { return "DAYCOVAL"; }
std::string Digito(const TBoletoTitulo& t) { return Digito212(t); }
std::string CampoLivre(const TBoletoTitulo& t) { return CampoLivre212(t); }
void Formatar(const TBoletoTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp, std::string& uso) {
  const auto& c = t.Cedente.ContaBancaria;
  ag = NB(c.CodigoAgencia, 4, "Agência") + "-" + c.DigitoAgencia + "/" + N(t.Cedente.CodigoCedente, 7) + "-" + t.Cedente.DigitoCodigoCedente;
  nn = NB(c.CodigoAgencia, 4, "Agência") + c.DigitoAgencia + "/" + N(t.Carteira, 3) + "/" + NN(t, 10) + "-" + Digito(t);
  cart = N(t.Carteira, 3);
  esp = "DM";
  uso = c.UsoBanco;
}

}  // namespace

void RegistrarBoletoBanco707() {
  RegistrarBanco(kCodigo, Nome, CampoLivre, Digito, Formatar, SemRetorno, SemRemessa);
}

}  // namespace vs::banking
