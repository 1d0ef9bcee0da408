#pragma once
// A supplier's document changed by a test or a benchmark (another number, issuer or layout) and
// signed again as the supplier's signer would, so that a receiver checking its signature takes it.

#include <string>

#include "tests/support/fakes/SefazFake.h"

namespace vs::fakes {

// The document with its Signature replaced by a new one over the element whose Id is `Id`,
// made with the A1 file of `Signatario`; the XML declaration is kept, and the authorisation
// protocol's digVal, when there is one, takes the new digest as the authority would have.
std::string AssinaDocumento(const std::string& Xml, const std::string& Id, const SefazCertificados& Signatario);
// The same with the issuer's own signer (SignatarioFornecedor of its emit/CNPJ).
std::string AssinaDocumento(const std::string& Xml, const std::string& Id);

}  // namespace vs::fakes
