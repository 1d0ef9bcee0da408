// QI SCD: the CRESOL free field.
#include "src/banking/BoletoBancoComum.h"

namespace vs::banking {
namespace {

const std::string kCodigo = "329";
std::string Nome() { return "QI SCD"; }
std::string Digito(const TBoletoTitulo& t) { return Digito133(t); }
std::string CampoLivre(const TBoletoTitulo& t) { return CampoLivre133(t); }
void Formatar(const TBoletoTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp, std::string& uso) {
  const auto& c = t.Cedente.ContaBancaria;
  ag = N(c.CodigoAgencia, 4) + "/" + N(t.Cedente.CodigoCedente, W7(t)) + "-" + t.Cedente.DigitoCodigoCedente;
  nn = N(Copia(t.NossoNumero, 1, 11), 11) + "-" + Digito(t);
  cart = N(t.Carteira, 3);
  esp = "DM";
  uso = Uso7(t, uso);
}
// This bank offers no remittance or return files: both operations decline.
bool Remessa(TBoletoCobranca&, std::vector<std::string>&) { return false; }
bool Retorno(TBoletoCobranca&, const std::vector<std::string>&) { return false; }

}  // namespace

void RegistrarBoletoBanco329() {
  TBoletoBancoClasse c;
  c.NomeClasse = "TBoletoBanco329";
  c.GetNomeBanco = Nome;
  c.GetCampoLivreCodigoBarra = CampoLivre;
  c.CalcularDigitoNossoNumero = Digito;
  c.FormatarBoleto = Formatar;
  c.LerRetorno = Retorno;
  c.GerarRemessa = Remessa;
  RegistrarClasseBanco(c);
}

}  // namespace vs::banking
