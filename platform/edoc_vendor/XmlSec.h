#pragma once
// XML-DSig as the tax authority requires it, over libxml2 and xmlsec1 (OpenSSL engine):
// an enveloped signature of one element named by its Id, C14N 1.0, SHA-1 digest and RSA-SHA1,
// with the signer's certificate in KeyInfo/X509Data.

#include <memory>
#include <string>
#include <string_view>

#include <libxml/tree.h>
#include <xmlsec/keys.h>

struct evp_pkey_st;  // OpenSSL's EVP_PKEY

namespace vs::edoc_vendor {

// The signature's namespace and algorithms, as the signing and the checks write and expect them.
inline constexpr const char* kDsig = "http://www.w3.org/2000/09/xmldsig#";
inline constexpr const char* kC14N = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
inline constexpr const char* kEnveloped = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";
inline constexpr const char* kRsaSha1 = "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
inline constexpr const char* kSha1 = "http://www.w3.org/2000/09/xmldsig#sha1";

// Starts libxml2 and xmlsec1 once per process; any user of xmlsec calls it first.
void IniciaXmlSec();

// The signer: a PKCS#12 (A1) file opened with its password. Errors never quote the password.
struct TCertificadoA1 {
    std::string chavePem;         // private key, PEM (kept in memory only)
    std::shared_ptr<evp_pkey_st> chave;  // the same key, opened: signing parses no PEM
    std::string certificadoDer;   // leaf certificate, DER
    std::string cadeiaPem;        // leaf certificate then the file's other certificates, PEM (for TLS)
    std::string titular;          // subject, one line
    double validoAte = 0;         // TDateTime
};
// An expired (or not yet valid) certificate raises unless `aceitaForaDaValidade`.
TCertificadoA1 AbreCertificadoA1(const std::string& arquivo, const std::string& senha,
                                 bool aceitaForaDaValidade = false);

// Signs the element whose attribute Id is `id` inside `xml` (a whole document) and returns the
// document's root element as text (no XML declaration), the Signature after the element.
std::string AssinaXml(const std::string& xml, const std::string& id, const TCertificadoA1& certificado);
// The same through the libraries' tree and template, for any text; AssinaXml writes the plain
// form this system builds its documents in straight from the text, to the same bytes.
std::string AssinaXmlPelaArvore(const std::string& xml, const std::string& id, const TCertificadoA1& certificado);

// RSA-SHA1 (PKCS#1 v1.5) of `dados` with the private key `chave`; false when it cannot be made.
bool AssinaRsaSha1(evp_pkey_st* chave, std::string_view dados, std::string& assinatura);

// An xmlsec key over an opened OpenSSL key (private or public), holding its own reference.
xmlSecKeyPtr ChaveAberta(evp_pkey_st* k);

// The canonical form (C14N 1.0 without comments) of the subtree of `raiz`, written straight from
// the tree when the tree alone tells it (see Verificacao.cpp); false, with `out` to be dropped,
// for any other subtree, which the library's C14N must write.
bool CanonicaDireta(xmlNodePtr raiz, std::string& out);

// The first element at or below `n` (and its following siblings) whose attribute Id is `id`.
xmlNodePtr ElementoComId(xmlNodePtr n, const std::string& id);
// Standard Base64 (white space in the text ignored); an empty text when it is not Base64.
std::string ParaBase64(const std::string& bytes);
std::string DeBase64(const std::string& texto);

}  // namespace vs::edoc_vendor
