// Banco Safra.
#include "src/banking/BoletoBancoComum.h"

namespace vs::banking {
namespace {

const std::string kCodigo = "422";
std::string Nome() { return "Banco Safra"; }
std::string Digito(const TBoletoTitulo& t) { return M11S(NN(t, 8)); }
std::string CampoLivre(const TBoletoTitulo& t) {
  const auto& c = t.Cedente.ContaBancaria;
  return "7" + NB(c.CodigoAgencia, 5, "Agência") + NB(c.NumeroConta, 8, "Conta") + N(t.Cedente.DigitoCodigoCedente, 1) + NN(t, 8) +
         N(Digito(t), 1) + "2";
}
void Formatar(const TBoletoTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp, std::string& uso) {
  const auto& c = t.Cedente.ContaBancaria;
  ag = NB(c.CodigoAgencia, 5, "Agência") + "/" + N(t.Cedente.CodigoCedente, 8) + "-" + N(t.Cedente.DigitoCodigoCedente, 1);
  nn = NN(t, 8) + "-" + Digito(t);
  cart = N(t.Carteira, 2);
  esp = "DM";
  uso = UsoT(t);
}
bool Remessa(TBoletoCobranca&, std::vector<std::string>&) { RecusaRemessa(kCodigo, Nome()); }
bool Retorno(TBoletoCobranca&, const std::vector<std::string>&) { RecusaRetorno(kCodigo, Nome()); }

}  // namespace

void RegistrarBoletoBanco422() {
  RegistrarBanco(kCodigo, Nome, CampoLivre, Digito, Formatar, Retorno, Remessa);
}

}  // namespace vs::banking
