// Sicoob: our-number digit by the 3-1-9-7 weights; the installment closes the free field.
#include "src/banking/BoletoBancoComum.h"

#include "platform/rtl/SysUtils.h"

namespace vs::banking {
namespace {

const std::string kCodigo = "756";
std::string Nome() { return "SICOOB"; }
std::string Digito(const TBoletoTitulo& t) {
  const auto& c = t.Cedente.ContaBancaria;
  return W3197(NB(c.CodigoAgencia, 4, "Agência") + N(t.Cedente.CodigoCedente, 9) + N(t.Cedente.DigitoCodigoCedente, 1) +
               NN(t, 7));
}
// The installment fills its three positions from the left: a longer one is refused, as a cut
// would print another installment's boleto.
std::string Parcela(const TBoletoTitulo& t) {
  const std::string p = Trim(t.Parcela);
  if (p.size() > 3)
    throw Exception("Campo \"Parcela\" do boleto com \"" + p + "\" excede as 3 posições do banco");
  return Z(p, 3);
}
std::string CampoLivre(const TBoletoTitulo& t) {
  const auto& c = t.Cedente.ContaBancaria;
  return N(t.Carteira, 1) + NB(c.CodigoAgencia, 4, "Agência") + N(t.Carteira, 2) + N(RemoveZerosEsquerda(t.Cedente.CodigoCedente), 6) +
         N(t.Cedente.DigitoCodigoCedente, 1) + NN(t, 7) + N(Digito(t), 1) + Parcela(t);
}
void Formatar(const TBoletoTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp, std::string& uso) {
  const auto& c = t.Cedente.ContaBancaria;
  ag = NB(c.CodigoAgencia, 4, "Agência") + "/" + N(RemoveZerosEsquerda(t.Cedente.CodigoCedente), 6) + t.Cedente.DigitoCodigoCedente;
  nn = NN(t, 7);
  if (c.ImprimirDigitoBoleto == 1) nn += "-" + Digito(t);
  cart = N(t.Carteira, 1);
  esp = "DM";
  uso = UsoT(t);
}

}  // namespace

void RegistrarBoletoBanco756() {
  RegistrarBanco(kCodigo, Nome, CampoLivre, Digito, Formatar, SemRetorno, SemRemessa);
}

}  // namespace vs::banking
