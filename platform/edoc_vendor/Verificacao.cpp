// XML-DSig verification of a received document, over libxml2 and xmlsec1.

#include "platform/edoc_vendor/Verificacao.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <openssl/evp.h>
#include <xmlsec/crypto.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <cctype>
#include <memory>

#include "platform/edoc_vendor/XmlSec.h"

namespace vs::edoc_vendor {

namespace {

std::string Conteudo(xmlNodePtr n) {
    xmlChar* t = xmlNodeGetContent(n);
    std::string r = t ? reinterpret_cast<const char*>(t) : "";
    xmlFree(t);
    return r;
}

}  // namespace

std::string VerificaAssinaturaXml(const std::string& xml, const std::string& id) {
    IniciaXmlSec();
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc(
        xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "documento.xml", nullptr, XML_PARSE_NONET),
        xmlFreeDoc);
    if (!doc) return "XML mal formado";
    xmlNodePtr raiz = xmlDocGetRootElement(doc.get());
    xmlNodePtr alvo = ElementoComId(raiz, id);
    if (!alvo) return "elemento " + id + " ausente";
    xmlNodePtr assinatura = xmlSecFindNode(raiz, xmlSecNodeSignature, xmlSecDSigNs);
    if (!assinatura) return "documento sem assinatura";
    xmlNodePtr ref = xmlSecFindNode(assinatura, xmlSecNodeReference, xmlSecDSigNs);
    xmlChar* uri = ref ? xmlGetProp(ref, BAD_CAST "URI") : nullptr;
    const bool mesmo = uri && std::string(reinterpret_cast<char*>(uri)) == "#" + id;
    xmlFree(uri);
    if (!mesmo) return "a assinatura não se refere ao elemento " + id;
    xmlNodePtr cert = xmlSecFindNode(assinatura, xmlSecNodeX509Certificate, xmlSecDSigNs);
    const std::string der = cert ? DeBase64(Conteudo(cert)) : "";
    if (der.empty()) return "certificado do assinante ausente";
    xmlAddID(nullptr, doc.get(), BAD_CAST id.c_str(), xmlHasProp(alvo, BAD_CAST "Id"));
    std::unique_ptr<xmlSecDSigCtx, void (*)(xmlSecDSigCtxPtr)> ctx(xmlSecDSigCtxCreate(nullptr), xmlSecDSigCtxDestroy);
    ctx->signKey = xmlSecCryptoAppKeyLoadMemory(reinterpret_cast<const xmlSecByte*>(der.data()),
                                                static_cast<xmlSecSize>(der.size()), xmlSecKeyDataFormatCertDer, nullptr,
                                                nullptr, nullptr);
    if (!ctx->signKey) return "certificado do assinante ilegível";
    if (xmlSecDSigCtxVerify(ctx.get(), assinatura) < 0 || ctx->status != xmlSecDSigStatusSucceeded)
        return "assinatura difere do calculado";
    return "";
}

}  // namespace vs::edoc_vendor
