#include "tests/support/fakes/DocumentoAssinado.h"

#include <stdexcept>

#include "platform/edoc_vendor/XmlSec.h"

namespace vs::fakes {

namespace {

// The text between `abre` and the next '<' at or after `de`; npos-safe.
std::string Entre(const std::string& t, const std::string& abre, size_t de) {
    size_t p = t.find(abre, de);
    if (p == std::string::npos) return "";
    p += abre.size();
    return t.substr(p, t.find('<', p) - p);
}

}  // namespace

std::string AssinaDocumento(const std::string& Xml, const std::string& Id, const SefazCertificados& Signatario) {
    std::string xml = Xml;
    size_t ini = xml.find("<Signature");
    if (ini != std::string::npos) {
        const std::string fim = "</Signature>";
        size_t f = xml.find(fim, ini);
        if (f == std::string::npos) throw std::runtime_error("unterminated Signature");
        xml.erase(ini, f + fim.size() - ini);
    }
    std::string declaracao;
    if (xml.rfind("<?xml", 0) == 0) declaracao = xml.substr(0, xml.find("?>") + 2) + "\n";
    auto a1 = vs::edoc_vendor::AbreCertificadoA1(Signatario.clientePfx, Signatario.senhaPfx, true);
    std::string r = declaracao + vs::edoc_vendor::AssinaXml(xml, Id, a1);
    const size_t assinatura = r.find("<Signature");
    const std::string digest = Entre(r, "<DigestValue>", assinatura);
    if (size_t d = r.find("<digVal>", assinatura); d != std::string::npos && !digest.empty()) {
        d += 8;
        r.replace(d, r.find('<', d) - d, digest);
    }
    return r;
}

std::string AssinaDocumento(const std::string& Xml, const std::string& Id) {
    const size_t elemento = Xml.find("Id=\"" + Id + "\"");
    if (elemento == std::string::npos) throw std::runtime_error("no element " + Id);
    const std::string cnpj = Entre(Xml, "<CNPJ>", Xml.find("<emit>", elemento));
    return AssinaDocumento(Xml, Id, SignatarioFornecedor(cnpj));
}

}  // namespace vs::fakes
