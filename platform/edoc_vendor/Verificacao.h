#pragma once
// Checking the XML-DSig signature of a document received from outside (an NF-e or CT-e that
// someone loads by hand): an enveloped signature of the element with the given Id, verified
// with the signer's certificate carried in KeyInfo/X509Data.

#include <string>

namespace vs::edoc_vendor {

// "" when the signature of the element `id` holds; else why it does not (no signature, a
// reference to another element, no certificate, a digest or value that does not verify).
std::string VerificaAssinaturaXml(const std::string& xml, const std::string& id);

}  // namespace vs::edoc_vendor
