// UY3: our-number digit by the P rule over portfolio and our-number.
#include "src/banking/BoletoBancoComum.h"

namespace vs::banking {
namespace {

const std::string kCodigo = "457";
std::string Nome() { return "UY3"; }

}  // namespace

void RegistrarBoletoBanco457() {
  RegistrarBanco(kCodigo, Nome, CampoLivre133, Digito133, Formatar133, SemRetorno, SemRemessa);
}

}  // namespace vs::banking
