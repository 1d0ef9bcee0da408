// ABC do Brasil: the Banco Original free field and layout.
#include "src/banking/BoletoBancoComum.h"

namespace vs::banking {
namespace {

const std::string kCodigo = "246";
std::string Nome() { return "ABC do Brasil"; }
bool Remessa(TBoletoCobranca&, std::vector<std::string>&) { RecusaRemessa(kCodigo, Nome()); }
bool Retorno(TBoletoCobranca&, const std::vector<std::string>&) { RecusaRetorno(kCodigo, Nome()); }

}  // namespace

void RegistrarBoletoBanco246() {
  RegistrarBanco(kCodigo, Nome, CampoLivre212, Digito212, Formatar212, Retorno, Remessa);
}

}  // namespace vs::banking
