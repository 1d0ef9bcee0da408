// UY3: our-number digit by the P rule over portfolio and our-number.
#include "src/banking/BoletoBancoComum.h"

namespace vs::banking {
namespace {

const std::string kCodigo = "457";
std::string Nome() { return "UY3"; }
std::string Digito(const TBoletoTitulo& t) { return Digito133(t); }
std::string CampoLivre(const TBoletoTitulo& t) { return CampoLivre133(t); }
void Formatar(const TBoletoTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp, std::string& uso) {
  const auto& c = t.Cedente.ContaBancaria;
  ag = N(c.CodigoAgencia, 4) + "-" + c.DigitoAgencia + "/" + N(t.Cedente.CodigoCedente, W7(t)) + "-" + t.Cedente.DigitoCodigoCedente;
  nn = N(t.Carteira, 2) + "/" + N(t.NossoNumero, 11) + "-" + Digito(t);
  cart = N(t.Carteira, 2);
  esp = "DM";
  uso = c.UsoBanco;
}
// This bank offers no remittance or return files: both operations decline.
bool Remessa(TBoletoCobranca&, std::vector<std::string>&) { return false; }
bool Retorno(TBoletoCobranca&, const std::vector<std::string>&) { return false; }

}  // namespace

void RegistrarBoletoBanco457() {
  TBoletoBancoClasse c;
  c.NomeClasse = "TBoletoBanco457";
  c.GetNomeBanco = Nome;
  c.GetCampoLivreCodigoBarra = CampoLivre;
  c.CalcularDigitoNossoNumero = Digito;
  c.FormatarBoleto = Formatar;
  c.LerRetorno = Retorno;
  c.GerarRemessa = Remessa;
  RegistrarClasseBanco(c);
}

}  // namespace vs::banking
