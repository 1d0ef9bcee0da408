// Banco BMP: our-number digit by the P rule over portfolio and our-number.
#include "src/banking/BoletoBancoComum.h"

namespace vs::banking {
namespace {

const std::string kCodigo = "274";
std::string Nome() { return "Banco BMP"; }

}  // namespace

void RegistrarBoletoBanco274() {
  RegistrarBanco(kCodigo, Nome, CampoLivre133, Digito133, Formatar133, SemRetorno, SemRemessa);
}

}  // namespace vs::banking
