// Indusval: CNAB 400 remittance and return in the Itaú layout.
#include "src/banking/BoletoBancoComum.h"
#include "src/banking/BoletoCnab.h"

namespace vs::banking {
namespace {

const std::string kCodigo = "653";
std::string Nome() { return "Banco Indusval S. A. - Voiter"; }
std::string Digito(const TBoletoTitulo& t) { return Modulo10Boleto(NN(t, 8)); }
std::string CampoLivre(const TBoletoTitulo& t) {
  return "30000" + NN(t, 8) + N(t.Cedente.CodigoEmpresaBanco, 8) + "0000";
}
void Formatar(const TBoletoTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp, std::string& uso) {
  const auto& c = t.Cedente.ContaBancaria;
  ag = NB(c.CodigoAgencia, 4, "Agência") + "/" + N(t.Cedente.CodigoCedente, 9) + "-" + t.Cedente.DigitoCodigoCedente;
  nn = NN(t, 8);
  cart = N(t.Carteira, 3);
  esp = "DM";
  uso = UsoT(t);
}
bool Remessa(TBoletoCobranca& c, std::vector<std::string>& r) { return GerarRemessaCnab400Itau(c, r, kCodigo, Nome()); }
bool Retorno(TBoletoCobranca& c, const std::vector<std::string>& r) { return LerRetornoCnab400Itau(c, r, kCodigo, Nome()); }

}  // namespace

void RegistrarBoletoBanco653() {
  RegistrarBanco(kCodigo, Nome, CampoLivre, Digito, Formatar, Retorno, Remessa);
}

}  // namespace vs::banking
