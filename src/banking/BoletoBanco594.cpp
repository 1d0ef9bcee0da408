// ASA SCD: the Banco Original free field.
#include "src/banking/BoletoBancoComum.h"

namespace vs::banking {
namespace {

const std::string kCodigo = "594";
std::string Nome() { return "ASA SCD."; }
std::string Digito(const TBoletoTitulo& t) { return Digito212(t); }
std::string CampoLivre(const TBoletoTitulo& t) { return CampoLivre212(t); }
void Formatar(const TBoletoTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp, std::string& uso) {
  const auto& c = t.Cedente.ContaBancaria;
  ag = N(c.CodigoAgencia, 4) + "/" + N(t.Cedente.CodigoCedente, W7(t)) + "-" + t.Cedente.DigitoCodigoCedente;
  nn = N(Copia(t.NossoNumero, 1, 11), 11) + "-" + Digito(t);
  cart = N(t.Carteira, 3);
  esp = "DM";
  uso = Uso7(t, uso);
}
bool Remessa(TBoletoCobranca&, std::vector<std::string>&) { RecusaRemessa(kCodigo, Nome()); }
bool Retorno(TBoletoCobranca&, const std::vector<std::string>&) { RecusaRetorno(kCodigo, Nome()); }

}  // namespace

void RegistrarBoletoBanco594() {
  TBoletoBancoClasse c;
  c.NomeClasse = "TBoletoBanco594";
  c.GetNomeBanco = Nome;
  c.GetCampoLivreCodigoBarra = CampoLivre;
  c.CalcularDigitoNossoNumero = Digito;
  c.FormatarBoleto = Formatar;
  c.LerRetorno = Retorno;
  c.GerarRemessa = Remessa;
  RegistrarClasseBanco(c);
}

}  // namespace vs::banking
