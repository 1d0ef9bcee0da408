#pragma once
// A supplier's document changed by a test or a benchmark (another number, issuer or layout) and
// signed again as the supplier's signer would, so that a receiver checking its signature takes it.

#include <string>

#include "tests/support/fakes/SefazFake.h"

namespace vs::erpdb {
class Session;
}

namespace vs::fakes {

// The document with its Signature replaced by a new one over the element whose Id is `Id`,
// made with the A1 file of `Signatario`; the XML declaration is kept, and the authorisation
// protocol's digVal, when there is one, takes the new digest as the authority would have.
std::string AssinaDocumento(const std::string& Xml, const std::string& Id, const SefazCertificados& Signatario);
// The same with the issuer's own signer (SignatarioFornecedor of its emit/CNPJ).
std::string AssinaDocumento(const std::string& Xml, const std::string& Id);

// The check digit (modulo 11) of an access key's first 43 digits.
int DigitoChaveAcesso(const std::string& Primeiros43);

// The most items an NF-e holds (nItem 1..990).
constexpr int kMaximoItensNFe = 990;
// The demo's regular-regime NF-e (unsigned) under number `numero`: nNF, the key's number field
// and its check digit; `chave` gets the new key. With `itens` > 0 its first item repeated that
// many times, each under its own supplier code (CodigoItemRepetido), with the totals and one
// installment to match.
std::string NotaDemo(int numero, int itens, std::string& chave);
std::string CodigoItemRepetido(int item);
// Materials 50001.. (as the demo's material 1001, the stretch film, with stock and the unit RL)
// learned from the demo supplier under the codes of the repeated items 1..kMaximoItensNFe.
void CadastraItensRepetidos(vs::erpdb::Session& dono);

}  // namespace vs::fakes
