// QI SCD: the CRESOL free field.
#include "src/banking/BoletoBancoComum.h"

namespace vs::banking {
namespace {

const std::string kCodigo = "329";
std::string Nome() { return "QI SCD"; }

}  // namespace

void RegistrarBoletoBanco329() {
  RegistrarBanco(kCodigo, Nome, CampoLivre133, Digito133, Formatar329, SemRetorno, SemRemessa);
}

}  // namespace vs::banking
