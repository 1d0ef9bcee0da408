// Bradesco: the correspondent bank (320, 422, 229, 707) changes the our-number and the free field.
#include "src/banking/BoletoBancoComum.h"

namespace vs::banking {
namespace {

const std::string kCodigo = "237";
std::string Nome() { return "BRADESCO S.A."; }
// Current year, 8-position our-number and the digit over that number: 2 + 8 + 1 fills the same 11
// positions as the plain our-number it replaces.
std::string Meio422(const TBoletoTitulo& t) {
  std::string n = NN(t, 8);
  return AnoCorrente2() + n + M11S(n);
}
// Each case gives the P rule 13 positions: 2 + 2 + 9 for 320, and 2 + 11 for 422 and for the rest.
// Correspondents 229 and 707 take the last case, as does an account without one.
std::string Digito(const TBoletoTitulo& t) {
  const auto& c = t.Cedente.ContaBancaria;
  if (c.BancoCorrespondente == "320")
    return RegraP(N(t.Carteira, 2) + N(c.CodigoAgenciaCorrespondente, 2) + NN(t, 9));
  if (c.BancoCorrespondente == "422") return RegraP(N(t.Carteira, 2) + Meio422(t));
  return RegraP(N(t.Carteira, 2) + NN(t, 11));
}
std::string CampoLivre(const TBoletoTitulo& t) {
  const auto& c = t.Cedente.ContaBancaria;
  std::string meio = c.BancoCorrespondente == "422" ? Meio422(t) : NN(t, 11);
  // For these two correspondents the beneficiary code takes the 7 positions of the account number,
  // so the field keeps 4 + 2 + 11 + 7 + 1 = 25.
  bool peloCedente = c.BancoCorrespondente == "229" || c.BancoCorrespondente == "707";
  return NB(c.CodigoAgencia, 4, "Agência") + N(t.Carteira, 2) + meio + N(peloCedente ? t.Cedente.CodigoCedente : c.NumeroConta, 7) + "0";
}
void Formatar(const TBoletoTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp, std::string& uso) {
  const auto& c = t.Cedente.ContaBancaria;
  ag = NB(c.CodigoAgencia, 4, "Agência") + "-" + c.DigitoAgencia + "/" + N(t.Cedente.CodigoCedente, W7(t)) + "-" + t.Cedente.DigitoCodigoCedente;
  esp = "DM";
  // The default numbering rule counts only without a correspondent; with one, or with the flag
  // off, the later branches decide.
  if (c.BancoCorrespondente.empty() && c.NossoNumeroRegraPadrao == 1) {
    nn = N(t.Carteira, 3) + "/" + N(Copia(t.NossoNumero, 1, 4), 4) + "/" + N(t.NossoNumero, 7) + "-" + Digito(t);
    cart = N(t.Carteira, 3);
    uso = Uso7(t, uso);
  } else if (c.BancoCorrespondente == "422") {
    nn = N(t.Carteira, 2) + "/" + AnoCorrente2() + NN(t, 8) + M11S(t.NossoNumero) + "-" + Digito(t);
    cart = N(t.Carteira, 2);
    // An empty bank-use text is replaced by a fixed one for this correspondent only.
    uso = UsoT(t).empty() ? std::string("CIP130") : UsoT(t);
  } else {
    nn = N(t.Carteira, 2) + "/" + NN(t, 11) + "-" + Digito(t);
    cart = N(t.Carteira, 2);
    uso = c.UsoBanco;
  }
}

}  // namespace

void RegistrarBoletoBanco237() {
  RegistrarBanco(kCodigo, Nome, CampoLivre, Digito, Formatar, SemRetorno, SemRemessa);
}

}  // namespace vs::banking
