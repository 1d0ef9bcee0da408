// Banco Rural: our-number digit by the 0-1-9-7-3-1 weights over the contract.
#include "src/banking/BoletoBancoComum.h"

namespace vs::banking {
namespace {

const std::string kCodigo = "453";
std::string Nome() { return "BANCO RURAL"; }
std::string Digito(const TBoletoTitulo& t) {
  const auto& c = t.Cedente.ContaBancaria;
  return W19731(NB(c.CodigoAgencia, 4, "Agência") + N(c.TipoContrato, 2) + N(c.NumeroContrato, 7) + N(c.DigitoContrato, 1) +
                NN(t, 7));
}
std::string CampoLivre(const TBoletoTitulo& t) {
  const auto& c = t.Cedente.ContaBancaria;
  return "0" + N(c.CodigoAgencia, 3) + N(c.TipoContrato, 2) + N(c.NumeroContrato, 7) + N(c.DigitoContrato, 1) +
         NN(t, 7) + N(Digito(t), 1) + "000";
}
void Formatar(const TBoletoTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp, std::string& uso) {
  const auto& c = t.Cedente.ContaBancaria;
  ag = NB(c.CodigoAgencia, 4, "Agência") + " " + N(c.TipoConta, 2) + "." + NB(c.NumeroConta, 7, "Conta") + "-" + c.DigitoConta;
  nn = NN(t, 7) + "-" + Digito(t);
  cart = "CV";
  esp = "DM";
  uso = N(c.UsoBanco, 10);
}
bool Remessa(TBoletoCobranca&, std::vector<std::string>&) { RecusaRemessa(kCodigo, Nome()); }
bool Retorno(TBoletoCobranca&, const std::vector<std::string>&) { RecusaRetorno(kCodigo, Nome()); }

}  // namespace

void RegistrarBoletoBanco453() {
  RegistrarBanco(kCodigo, Nome, CampoLivre, Digito, Formatar, Retorno, Remessa);
}

}  // namespace vs::banking
