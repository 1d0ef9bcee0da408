// ASA SCD: the Banco Original free field.
#include "src/banking/BoletoBancoComum.h"

namespace vs::banking {
namespace {

const std::string kCodigo = "594";
std::string Nome() { return "ASA SCD."; }
bool Remessa(TBoletoCobranca&, std::vector<std::string>&) { RecusaRemessa(kCodigo, Nome()); }
bool Retorno(TBoletoCobranca&, const std::vector<std::string>&) { RecusaRetorno(kCodigo, Nome()); }

}  // namespace

void RegistrarBoletoBanco594() {
  RegistrarBanco(kCodigo, Nome, CampoLivre212, Digito212, Formatar594, Retorno, Remessa);
}

}  // namespace vs::banking
