// CRESOL: our-number digit by the P rule over portfolio and our-number.
#include "src/banking/BoletoBancoComum.h"

namespace vs::banking {
namespace {

const std::string kCodigo = "133";
std::string Nome() { return "CRESOL"; }

}  // namespace

void RegistrarBoletoBanco133() {
  RegistrarBanco(kCodigo, Nome, CampoLivre133, Digito133, Formatar133, SemRetorno, SemRemessa);
}

}  // namespace vs::banking
