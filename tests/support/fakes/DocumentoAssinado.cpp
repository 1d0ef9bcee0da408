#include "tests/support/fakes/DocumentoAssinado.h"

#include <stdexcept>

#include "platform/edoc_vendor/XmlSec.h"

namespace vs::fakes {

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
    auto a1 = vs::edoc_vendor::AbreCertificadoA1(Signatario.clientePfx, Signatario.senhaPfx);
    return declaracao + vs::edoc_vendor::AssinaXml(xml, Id, a1);
}

}  // namespace vs::fakes
