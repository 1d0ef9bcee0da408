// Sudameris: the free field carries its own check digit, not the our-number digit.
#include "src/banking/BoletoBancoComum.h"

namespace vs::banking {
namespace {

const std::string kCodigo = "347";
std::string Nome() { return "SUDAMERIS"; }
std::string Digito(const TBoletoTitulo& t) { return Modulo11Boleto(N(t.Carteira, 2) + N(t.NossoNumero, 6), 9, false); }
std::string CampoLivre(const TBoletoTitulo& t) {
  const auto& c = t.Cedente.ContaBancaria;
  std::string ag = NB(c.CodigoAgencia, 4, "Agência"), ced = N(t.Cedente.CodigoCedente, 7), nn = NN(t, 13);
  // The digit is computed with the our-number first, 13 + 4 + 7 positions, although the field
  // stores the our-number last. The field itself is 4 + 7 + 1 + 13 = 25.
  return ag + ced + Modulo10Boleto(nn + ag + ced) + nn;
}
void Formatar(const TBoletoTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp, std::string& uso) {
  const auto& c = t.Cedente.ContaBancaria;
  std::string a = NB(c.CodigoAgencia, 4, "Agência"), ced = N(t.Cedente.CodigoCedente, 7);
  // Repeats the free field's digit with the same parts in the same order; change both together or
  // the slip will show a digit that differs from the field.
  ag = a + "." + ced + "." + Modulo10Boleto(NN(t, 13) + a + ced);
  // The our-number is printed without a check digit.
  nn = NN(t, 13);
  cart = A(t.Carteira, 2);
  // Commercial and service invoices share a code with their "by indication" forms; kinds not
  // listed leave the text empty.
  switch (t.EspecieDocumento) {
    case edDuplicataMercantil: case edDuplicataMercantialIndicacao: esp = "01"; break;
    case edDuplicataServico: case edDuplicataServicoIndicacao: esp = "08"; break;
    case edNotaSeguro: esp = "03"; break;
    case edRecibo: esp = "05"; break;
    default: esp.clear();
  }
  uso = UsoT(t);
}
bool Remessa(TBoletoCobranca&, std::vector<std::string>&) { RecusaRemessa(kCodigo, Nome()); }
bool Retorno(TBoletoCobranca&, const std::vector<std::string>&) { RecusaRetorno(kCodigo, Nome()); }

}  // namespace

void RegistrarBoletoBanco347() {
  RegistrarBanco(kCodigo, Nome, CampoLivre, Digito, Formatar, Retorno, Remessa);
}

}  // namespace vs::banking
