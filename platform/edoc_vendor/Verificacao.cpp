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

xmlNodePtr ComId(xmlNodePtr n, const std::string& id) {
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        xmlChar* v = xmlGetProp(n, BAD_CAST "Id");
        bool achou = v && id == reinterpret_cast<const char*>(v);
        xmlFree(v);
        if (achou) return n;
        if (xmlNodePtr c = ComId(n->children, id)) return c;
    }
    return nullptr;
}

std::string Conteudo(xmlNodePtr n) {
    xmlChar* t = xmlNodeGetContent(n);
    std::string r = t ? reinterpret_cast<const char*>(t) : "";
    xmlFree(t);
    return r;
}

std::string DecodificaBase64(const std::string& texto) {
    std::string limpo;
    for (char c : texto)
        if (!std::isspace(static_cast<unsigned char>(c))) limpo += c;
    std::string out(limpo.size(), '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()), reinterpret_cast<const unsigned char*>(limpo.data()),
                            static_cast<int>(limpo.size()));
    if (n < 0) return "";
    size_t pad = 0;
    while (pad < limpo.size() && limpo[limpo.size() - 1 - pad] == '=') ++pad;
    out.resize(static_cast<size_t>(n) - pad);
    return out;
}

}  // namespace

std::string VerificaAssinaturaXml(const std::string& xml, const std::string& id) {
    IniciaXmlSec();
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc(
        xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "documento.xml", nullptr, XML_PARSE_NONET),
        xmlFreeDoc);
    if (!doc) return "XML mal formado";
    xmlNodePtr raiz = xmlDocGetRootElement(doc.get());
    xmlNodePtr alvo = ComId(raiz, id);
    if (!alvo) return "elemento " + id + " ausente";
    xmlNodePtr assinatura = xmlSecFindNode(raiz, xmlSecNodeSignature, xmlSecDSigNs);
    if (!assinatura) return "documento sem assinatura";
    xmlNodePtr ref = xmlSecFindNode(assinatura, xmlSecNodeReference, xmlSecDSigNs);
    xmlChar* uri = ref ? xmlGetProp(ref, BAD_CAST "URI") : nullptr;
    const bool mesmo = uri && std::string(reinterpret_cast<char*>(uri)) == "#" + id;
    xmlFree(uri);
    if (!mesmo) return "a assinatura não se refere ao elemento " + id;
    xmlNodePtr cert = xmlSecFindNode(assinatura, xmlSecNodeX509Certificate, xmlSecDSigNs);
    const std::string der = cert ? DecodificaBase64(Conteudo(cert)) : "";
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
