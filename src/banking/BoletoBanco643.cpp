// Banco Pine: the Banco Original free field.
#include "src/banking/BoletoBancoComum.h"

namespace vs::banking {
namespace {

const std::string kCodigo = "643";
std::string Nome() { return "Banco Pine S/A"; }
std::string Digito(const TBoletoTitulo& t) { return Digito212(t); }
std::string CampoLivre(const TBoletoTitulo& t) { return CampoLivre212(t); }
void Formatar(const TBoletoTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp, std::string& uso) {
  const auto& c = t.Cedente.ContaBancaria;
  ag = NB(c.CodigoAgencia, 4, "Agência") + "/" + N(t.Cedente.CodigoCedente, 7);
  nn = NB(c.CodigoAgencia, 4, "Agência") + "/" + N(t.Carteira, 3) + "/" + NN(t, 10) + Digito(t);
  cart = N(t.Carteira, 3);
  esp = "DM";
  uso = c.UsoBanco;
}
bool Remessa(TBoletoCobranca&, std::vector<std::string>&) { RecusaRemessa(kCodigo, Nome()); }
bool Retorno(TBoletoCobranca&, const std::vector<std::string>&) { RecusaRetorno(kCodigo, Nome()); }

}  // namespace

void RegistrarBoletoBanco643() {
  RegistrarBanco(kCodigo, Nome, CampoLivre, Digito, Formatar, Retorno, Remessa);
}

}  // namespace vs::banking
