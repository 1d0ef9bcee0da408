#pragma once
// Checking the XML-DSig signature of a document: an enveloped signature of the element with the
// given Id, verified with the signer's certificate carried in KeyInfo/X509Data. Only the form the
// tax authority publishes is taken (one Reference to "#Id", the enveloped and C14N transforms,
// SHA-1 and RSA-SHA1, no DTD); anything else is refused before the verifier runs, so verifying
// never fetches a URL nor opens a file.

#include <string>

namespace pugi {
class xml_document;
}

namespace vs::edoc_vendor {

// Whether the text declares a document type (a "<!DOCTYPE" before its root element).
bool TemDeclaracaoDTD(const std::string& xml);

// "" when the signature of the element `id` holds; else why it does not (no signature, a
// reference to another element, a form outside the published one, no certificate, a digest or
// value that does not verify). For documents this system signed itself: the key is not judged.
std::string VerificaAssinaturaXml(const std::string& xml, const std::string& id);

// The same for a document a supplier sent (NF-e, CT-e), with the signer judged as a peer: the
// certificate chains to a CA certificate of the folder `pastaAutoridades` (PEM or DER files) and
// was valid at the document's emission; its CNPJ (subjectAltName otherName 2.16.76.1.3.3, else
// the CN's "NAME:CNPJ") has the root of the issuer's emit/CNPJ; and the authorisation protocol's
// digVal, where the document carries the protocol, is the signature's DigestValue.
std::string VerificaAssinaturaFornecedor(const std::string& xml, const std::string& id,
                                         const std::string& pastaAutoridades);

// How the signer of a received document is judged.
struct TJulgamentoAssinante {
    // The CA folder; several folders separated by ':'.
    std::string pastaAutoridades;
    // The instant the certificate must have been valid at, as the authority writes it
    // ("2026-12-10T08:15:00-03:00"): the receipt of the protocol the authority confirmed. Empty:
    // the document's own emission (a value the signer chose).
    std::string instante;
    // A folder of CRLs (PEM or DER); every certificate of the chain (the signer's and each
    // authority's above it) that a CRL of its issuer there revokes is refused. Empty: no
    // revocation check.
    std::string pastaCrl;
};

// VerificaAssinaturaFornecedor judged as `j` says; besides, the signed element must be the only
// element of its name and its parent the only one of its own (no unsigned twin beside it), and
// the certificate must be one ICP-Brasil lets sign a document: a holder's (not CA:TRUE), for
// digital signatures where it states its key usage, for client authentication or e-mail
// protection where it states its extended key usage, with an RSA key of 2048 bits or more.
std::string VerificaAssinaturaFornecedor(const std::string& xml, const std::string& id, const TJulgamentoAssinante& j);
// The same, with `documento` the caller's parse of these very bytes (ParseReceivedXml): the
// signature is checked on it rather than on a parse of its own where the document is in the
// plain published form; the verdict is the same either way.
std::string VerificaAssinaturaFornecedor(const std::string& xml, const std::string& id, const TJulgamentoAssinante& j,
                                         const pugi::xml_document* documento);

}  // namespace vs::edoc_vendor
