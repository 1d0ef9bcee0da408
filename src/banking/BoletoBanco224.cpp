// Banco Fibra: the Banco Original free field.
#include "src/banking/BoletoBancoComum.h"

namespace vs::banking {
namespace {

const std::string kCodigo = "224";
std::string Nome() { return "BANCO FIBRA"; }
std::string Digito(const TBoletoTitulo& t) { return Digito212(t); }
std::string CampoLivre(const TBoletoTitulo& t) { return CampoLivre212(t); }
void Formatar(const TBoletoTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp, std::string& uso) {
  const auto& c = t.Cedente.ContaBancaria;
  ag = N(c.CodigoAgencia, 4) + "/" + N(t.Cedente.CodigoCedente, 9) + t.Cedente.DigitoCodigoCedente;
  nn = N(c.CodigoAgencia, 4) + "/" + N(t.Carteira, 3) + "/" + N(t.NossoNumero, 10) + "-" + Digito(t);
  cart = N(t.Carteira, 3);
  esp = "DM";
  uso = c.UsoBanco;
}
// This bank offers no remittance or return files: both operations decline.
bool Remessa(TBoletoCobranca&, std::vector<std::string>&) { return false; }
bool Retorno(TBoletoCobranca&, const std::vector<std::string>&) { return false; }

}  // namespace

void RegistrarBoletoBanco224() {
  TBoletoBancoClasse c;
  c.NomeClasse = "TBoletoBanco224";
  c.GetNomeBanco = Nome;
  c.GetCampoLivreCodigoBarra = CampoLivre;
  c.CalcularDigitoNossoNumero = Digito;
  c.FormatarBoleto = Formatar;
  c.LerRetorno = Retorno;
  c.GerarRemessa = Remessa;
  RegistrarClasseBanco(c);
}

}  // namespace vs::banking
