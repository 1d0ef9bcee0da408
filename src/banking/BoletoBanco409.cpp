// Unibanco: the free field carries the due date and a second check digit.
#include "src/banking/BoletoBancoComum.h"
#include "platform/rtl/SysUtils.h"

namespace vs::banking {
namespace {

const std::string kCodigo = "409";
std::string Nome() { return "UNIBANCO"; }
std::string Digito(const TBoletoTitulo& t) { return Modulo11Boleto(NN(t, 10), 9, false); }
std::string Segundo(const TBoletoTitulo& t) { return Modulo11Boleto("1" + NN(t, 10) + Digito(t), 9, false); }
std::string CampoLivre(const TBoletoTitulo& t) {
  const auto& c = t.Cedente.ContaBancaria;
  return "04" + FormatDateTime("yymmdd", t.DataVencimento) + NB(c.CodigoAgencia, 4, "Agência") + N(c.DigitoAgencia, 1) +
         NN(t, 10) + Digito(t) + Segundo(t);
}
void Formatar(const TBoletoTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp, std::string& uso) {
  const auto& c = t.Cedente.ContaBancaria;
  ag = B(c.CodigoAgencia, 4) + "-" + N(c.DigitoAgencia, 1) + "/" + N(t.Cedente.CodigoCedente, 6) + "-" + N(t.Cedente.DigitoCodigoCedente, 1);
  nn = "1/" + NN(t, 10) + Digito(t) + "/" + Segundo(t);
  cart = A(t.Carteira, 3);
  esp = "DM";
  uso = UsoT(t);
}
bool Remessa(TBoletoCobranca&, std::vector<std::string>&) { RecusaRemessa(kCodigo, Nome()); }
bool Retorno(TBoletoCobranca&, const std::vector<std::string>&) { RecusaRetorno(kCodigo, Nome()); }

}  // namespace

void RegistrarBoletoBanco409() {
  RegistrarBanco(kCodigo, Nome, CampoLivre, Digito, Formatar, Retorno, Remessa);
}

}  // namespace vs::banking
