// Banestes: two-character our-number digit and the ASBACE key as free field.
#include "src/banking/BoletoBancoComum.h"

namespace vs::banking {
namespace {

const std::string kCodigo = "021";
std::string Nome() { return "BANESTES"; }
// The order matters: the second digit is computed over the our-number with the first digit already
// appended, and with 10 as its second argument instead of 9.
std::string Digito(const TBoletoTitulo& t) {
  std::string n = NN(t, 8);
  std::string d1 = Modulo11Boleto(n, 9, false);
  return d1 + Modulo11Boleto(n + d1, 10, false);
}
std::string CampoLivre(const TBoletoTitulo& t) {
  const auto& c = t.Cedente.ContaBancaria;
  // The account number and its digit are joined first and share 11 positions. The key asks for 8 +
  // 11 + 1 + 3 = 23 positions, and the double digit computed over all of them fills the last two
  // of the 25.
  std::string chave = NN(t, 8) + N(Copia(c.NumeroConta + c.DigitoConta, 1, 11), 11) + "4" + "021";
  return chave + DuploDigitoAsbace(chave);
}
void Formatar(const TBoletoTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp, std::string& uso) {
  const auto& c = t.Cedente.ContaBancaria;
  ag = NB(c.CodigoAgencia, 4, "Agência") + "/" + N(t.Cedente.CodigoCedente, 11) + "-" + t.Cedente.DigitoCodigoCedente;
  // The our-number's own two digits appear only in print; the free field does not carry them.
  nn = NN(t, 8) + "-" + Digito(t);
  cart = N(t.Carteira, 2);
  esp = "DM";
  uso = UsoT(t);
}
bool Remessa(TBoletoCobranca&, std::vector<std::string>&) { RecusaRemessa(kCodigo, Nome()); }
bool Retorno(TBoletoCobranca&, const std::vector<std::string>&) { RecusaRetorno(kCodigo, Nome()); }

}  // namespace

void RegistrarBoletoBanco021() {
  RegistrarBanco(kCodigo, Nome, CampoLivre, Digito, Formatar, Retorno, Remessa);
}

}  // namespace vs::banking
