// Banco Original.
#include "src/banking/BoletoBancoComum.h"

namespace vs::banking {
namespace {

const std::string kCodigo = "212";
std::string Nome() { return " Banco Original S/A"; }
bool Remessa(TBoletoCobranca&, std::vector<std::string>&) { RecusaRemessa(kCodigo, Nome()); }
bool Retorno(TBoletoCobranca&, const std::vector<std::string>&) { RecusaRetorno(kCodigo, Nome()); }

}  // namespace

// The three layout functions are shared: bank 246 registers them too and bank 224 calls two of
// them, so a change there reaches all three.
void RegistrarBoletoBanco212() {
  RegistrarBanco(kCodigo, Nome, CampoLivre212, Digito212, Formatar212, Retorno, Remessa);
}

}  // namespace vs::banking
