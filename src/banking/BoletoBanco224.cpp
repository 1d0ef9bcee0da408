// Banco Fibra: the Banco Original free field.
#include "src/banking/BoletoBancoComum.h"

namespace vs::banking {
namespace {

const std::string kCodigo = "224";
std::string Nome() { return "BANCO FIBRA"; }
// Digit and free field are passed straight on to the shared 212 functions; only the printed layout
// below is this bank's own.
std::string Digito(const TBoletoTitulo& t) { return Digito212(t); }
std::string CampoLivre(const TBoletoTitulo& t) { return CampoLivre212(t); }
void Formatar(const TBoletoTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp, std::string& uso) {
  const auto& c = t.Cedente.ContaBancaria;
  ag = NB(c.CodigoAgencia, 4, "Agência") + "/" + N(t.Cedente.CodigoCedente, 9) + t.Cedente.DigitoCodigoCedente;
  // The printed our-number starts with the branch and the portfolio, separated by slashes, and
  // ends with the shared digit.
  nn = NB(c.CodigoAgencia, 4, "Agência") + "/" + N(t.Carteira, 3) + "/" + NN(t, 10) + "-" + Digito(t);
  cart = N(t.Carteira, 3);
  esp = "DM";
  // Taken directly from the account, so an empty value there stays empty.
  uso = c.UsoBanco;
}

}  // namespace

void RegistrarBoletoBanco224() {
  RegistrarBanco(kCodigo, Nome, CampoLivre, Digito, Formatar, SemRetorno, SemRemessa);
}

}  // namespace vs::banking
