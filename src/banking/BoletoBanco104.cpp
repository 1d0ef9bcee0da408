// Caixa: CNAB 240 and CNAB 400 remittance and return.
#include "src/banking/BoletoBancoComum.h"
#include "src/banking/BoletoCnab.h"

namespace vs::banking {
namespace {

const std::string kCodigo = "104";
std::string Nome() { return "Caixa Econ. Federal"; }
// This digit is only printed; the free field ends in a different one.
std::string Digito(const TBoletoTitulo& t) { return Modulo11Boleto(NN(t, 17), 9, false); }
std::string CampoLivre(const TBoletoTitulo& t) {
  std::string n = NN(t, 17);
  // Either form takes 7 positions: a 7-position code goes without its digit, a 6-position code is
  // followed by it.
  std::string cedente = t.Cedente.Cedente7posicoes ? N(t.Cedente.CodigoCedente, 7)
                                                   : N(t.Cedente.CodigoCedente, 6) + N(t.Cedente.DigitoCodigoCedente, 1);
  // Splits the our-number and moves its first two digits between the groups: "24123456789012345"
  // becomes "123" "2" "456" "4" "789012345". It needs all 17 characters, since substr throws when
  // fewer than 8 are there.
  std::string s = cedente + n.substr(2, 3) + n.substr(0, 1) + n.substr(5, 3) + n.substr(1, 1) + n.substr(8, 9);
  // The closing digit covers the 24 positions before it, 7 of beneficiary and 17 of our-number,
  // and makes 25.
  return s + Modulo11Boleto(s, 9, false);
}
// A kind of document not listed here gives an empty text, so the slip shows no abbreviation for
// it.
std::string Especie(TEspecieDocumento e) {
  switch (e) {
    case edApoliceSeguro: return "AP";
    case edCheque: return "CH";
    case edDuplicataMercantil: return "DM";
    case edDuplicataMercantialIndicacao: return "DMI";
    case edDuplicataRural: return "DR";
    case edDuplicataServico: return "DS";
    case edDuplicataServicoIndicacao: return "DSI";
    case edFatura: return "FAT";
    case edLetraCambio: return "LC";
    case edMensalidadeEscolar: return "ME";
    case edNotaCreditoComercial: return "NCC";
    case edNotaCreditoExportacao: return "NCE";
    case edNotaCreditoIndustrial: return "NCI";
    case edNotaCreditoRural: return "NCR";
    case edNotaDebito: return "ND";
    case edNotaPromissoria: return "NP";
    case edNotaPromissoriaRural: return "NPR";
    case edNotaSeguro: return "NS";
    case edParcelaConsorcio: return "PC";
    case edRecibo: return "RC";
    case edTriplicataMercantil: return "TM";
    case edTriplicataServico: return "TS";
    default: return std::string();
  }
}
void Formatar(const TBoletoTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp, std::string& uso) {
  const auto& c = t.Cedente.ContaBancaria;
  // The code's width follows the same flag as in the free field, but its digit is printed in both
  // cases.
  ag = NB(c.CodigoAgencia, 4, "Agência") + "/" + N(t.Cedente.CodigoCedente, t.Cedente.Cedente7posicoes ? 7 : 6) + "-" + t.Cedente.DigitoCodigoCedente;
  nn = NN(t, 17) + "-" + Digito(t);
  cart = A(t.Carteira, 2);
  esp = Especie(t.EspecieDocumento);
  uso = UsoT(t);
}
// Remittance and return go to the shared Caixa routines, whose result is passed on unchanged.
bool Remessa(TBoletoCobranca& c, std::vector<std::string>& r) { return GerarRemessaCaixa(c, r); }
bool Retorno(TBoletoCobranca& c, const std::vector<std::string>& r) { return LerRetornoCaixa(c, r); }

}  // namespace

void RegistrarBoletoBanco104() {
  RegistrarBanco(kCodigo, Nome, CampoLivre, Digito, Formatar, Retorno, Remessa);
}

}  // namespace vs::banking
