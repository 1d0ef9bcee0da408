// Bank Boston.
#include "src/banking/BoletoBancoComum.h"

namespace vs::banking {
namespace {

const std::string kCodigo = "479";
std::string Nome() { return "Bank Boston"; }
std::string Digito(const TBoletoTitulo& t) { return Modulo11Boleto(NN(t, 8), 9, false); }
std::string CampoLivre(const TBoletoTitulo& t) {
  return N(t.Cedente.CodigoCedente, 9) + NN(t, 14) + Digito(t) + "8";
}
void Formatar(const TBoletoTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp, std::string& uso) {
  const auto& c = t.Cedente.ContaBancaria;
  ag = c.CodigoAgencia + "/" + t.Cedente.CodigoCedente;
  nn = B(t.NossoNumero, 14) + "-" + Digito(t);
  cart = A(t.Carteira, 3);
  esp = "DM";
  uso = UsoT(t);
}
bool Remessa(TBoletoCobranca&, std::vector<std::string>&) { RecusaRemessa(kCodigo, Nome()); }
bool Retorno(TBoletoCobranca&, const std::vector<std::string>&) { RecusaRetorno(kCodigo, Nome()); }

}  // namespace

void RegistrarBoletoBanco479() {
  RegistrarBanco(kCodigo, Nome, CampoLivre, Digito, Formatar, Retorno, Remessa);
}

}  // namespace vs::banking
