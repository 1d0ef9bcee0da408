// Citibank: the agreement code is part of the free field.
#include "src/banking/BoletoBancoComum.h"

namespace vs::banking {
namespace {

const std::string kCodigo = "745";
std::string Nome() { return "CITIBANK"; }
std::string Digito(const TBoletoTitulo& t) { return Modulo11Boleto(NN(t, 11), 9, false); }
std::string CampoLivre(const TBoletoTitulo& t) {
  return "3" + N(t.Carteira, 3) + N(Trim(t.Cedente.CodigoConvenio), 9) + NN(t, 11) + Digito(t);
}
void Formatar(const TBoletoTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp, std::string& uso) {
  const auto& c = t.Cedente.ContaBancaria;
  ag = NB(c.CodigoAgencia, 4, "Agência") + "/" + N(Trim(t.Cedente.CodigoConvenio), 9);
  nn = NN(t, 10) + "-" + Digito(t);
  if (t.EspecieDocumento == edDuplicataMercantil) esp = "DM";
  else if (t.EspecieDocumento == edDuplicataMercantialIndicacao) esp = "DMI";
  uso = UsoT(t);
}
bool Remessa(TBoletoCobranca&, std::vector<std::string>&) { RecusaRemessa(kCodigo, Nome()); }
bool Retorno(TBoletoCobranca&, const std::vector<std::string>&) { RecusaRetorno(kCodigo, Nome()); }

}  // namespace

void RegistrarBoletoBanco745() {
  RegistrarBanco(kCodigo, Nome, CampoLivre, Digito, Formatar, Retorno, Remessa);
}

}  // namespace vs::banking
