// Banco do Nordeste.
#include "src/banking/BoletoBancoComum.h"

namespace vs::banking {
namespace {

const std::string kCodigo = "004";
std::string Nome() { return "BANCO DO NORDESTE"; }
// The same digit goes into the free field and the printed our-number, so a change here alters
// both.
std::string Digito(const TBoletoTitulo& t) { return Modulo11Boleto(NN(t, 7), 9, false); }
// The widths asked for must add up to the 25 positions of the free field: 4 + 7 + 1 + 7 + 1 + 2 +
// 3.
std::string CampoLivre(const TBoletoTitulo& t) {
  const auto& c = t.Cedente.ContaBancaria;
  return NB(c.CodigoAgencia, 4, "Agência") + NB(c.NumeroConta, 7, "Conta") + N(c.DigitoConta, 1) + NN(t, 7) + N(Digito(t), 1) +
         N(t.Carteira, 2) + "000";
}
void Formatar(const TBoletoTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp, std::string& uso) {
  const auto& c = t.Cedente.ContaBancaria;
  // The beneficiary code is printed here, whereas the free field is built from the account number
  // and its digit; the two come from different fields of the title.
  ag = NB(c.CodigoAgencia, 4, "Agência") + "-" + c.DigitoAgencia + "/" + N(t.Cedente.CodigoCedente, 7) + "-" + t.Cedente.DigitoCodigoCedente;
  nn = NN(t, 7) + "-" + Digito(t);
  cart = N(t.Carteira, 2);
  esp = "DM";
  uso = UsoT(t);
}
bool Remessa(TBoletoCobranca&, std::vector<std::string>&) { RecusaRemessa(kCodigo, Nome()); }
bool Retorno(TBoletoCobranca&, const std::vector<std::string>&) { RecusaRetorno(kCodigo, Nome()); }

}  // namespace

void RegistrarBoletoBanco004() {
  RegistrarBanco(kCodigo, Nome, CampoLivre, Digito, Formatar, Retorno, Remessa);
}

}  // namespace vs::banking
