// A supplier's signed document: only the published signature form is verified (nothing fetched or
// opened on the way), and the signer is judged as a peer (trusted chain, validity at emission,
// the issuer's CNPJ, the protocol's digVal).
#include <sys/inotify.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <openssl/evp.h>
#include <pugixml.hpp>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmltree.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/edoc_vendor/Verificacao.h"
#include "platform/edoc_vendor/XmlSec.h"
#include "platform/xml/ReceivedXml.h"
#include "tests/support/fakes/DocumentoAssinado.h"
#include "tests/support/fakes/FakeServer.h"

namespace {

namespace fs = std::filesystem;
using vs::edoc_vendor::VerificaAssinaturaFornecedor;
using vs::edoc_vendor::VerificaAssinaturaXml;
using vs::fakes::OndeCnpj;
using vs::fakes::SignatarioFornecedor;

const std::string kChave = "35240312345678000190550010000012341000012340";
// The Id of the signed element and, behind "#", the target of the signature's one reference.
const std::string kId = "NFe" + kChave;
// The same 14 digits stand inside kChave after the state and the month, and in the emit group that
// Processada writes.
const std::string kCnpj = "12345678000190";

// A processed NF-e of `cnpj`, emitted at `dhEmi`, with the protocol's digVal to be filled in.
std::string Processada(const std::string& cnpj = kCnpj, const std::string& dhEmi = "2024-03-14T10:00:00-03:00") {
    // The text has no Signature yet. infNFe is written with versao before Id, the reverse of the
    // canonical order, so each document made here already needs its attributes sorted. The tests
    // change this text by exact fragments such as <emit>, <cUF> and 150.25; rewording one here
    // turns their replacements into no-ops.
    return "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe><infNFe versao=\"4.00\" Id=\"" + kId +
           "\"><ide><cUF>35</cUF><dhEmi>" + dhEmi + "</dhEmi></ide><emit><CNPJ>" + cnpj +
           "</CNPJ><xNome>EMBALAGENS PAULISTA</xNome></emit><total><ICMSTot><vNF>150.25</vNF></ICMSTot></total></infNFe></NFe>"
           "<protNFe versao=\"4.00\"><infProt><chNFe>" +
           kChave + "</chNFe><nProt>135240000000001</nProt><digVal>-</digVal></infProt></protNFe></nfeProc>";
}

// Replaces the first occurrence and returns the text unchanged when there is none. A case that
// expects a refusal would then fail, but one that expects acceptance would pass without testing
// anything, so check that the fragment is there when adding such a case.
std::string Troca(std::string t, const std::string& de, const std::string& para) {
    size_t p = t.find(de);
    if (p != std::string::npos) t.replace(p, de.size(), para);
    return t;
}

// The XML-DSig library's own check of a signature (its C14N and transforms) with the key of the
// certificate in KeyInfo: a judge independent of the canonical form this system writes itself,
// which both signs (the tests' supplier documents too) and verifies.
bool AceitaPelaBiblioteca(const std::string& xml, const std::string& id) {
    // The library must be initialised before its first use. Each missing piece below (an
    // unreadable text, no element with the Id, no Signature, no certificate) gives false, so the
    // answer is true for a completed and successful check and for nothing else.
    vs::edoc_vendor::IniciaXmlSec();
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc(
        xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "t.xml", nullptr, XML_PARSE_NONET), xmlFreeDoc);
    if (!doc) return false;
    xmlNodePtr raiz = xmlDocGetRootElement(doc.get());
    xmlNodePtr alvo = vs::edoc_vendor::ElementoComId(raiz, id);
    xmlNodePtr assinatura = xmlSecFindNode(raiz, xmlSecNodeSignature, xmlSecDSigNs);
    xmlNodePtr certificado = assinatura ? xmlSecFindNode(assinatura, xmlSecNodeX509Certificate, xmlSecDSigNs) : nullptr;
    if (!alvo || !certificado) return false;
    // The reference "#id" is resolved through the document's table of IDs. Without a DTD the
    // parser does not know that an attribute called Id is one, so it is registered by hand;
    // otherwise the library would not find the element.
    xmlAddID(nullptr, doc.get(), BAD_CAST id.c_str(), xmlHasProp(alvo, BAD_CAST "Id"));
    xmlChar* texto = xmlNodeGetContent(certificado);
    const std::string der = vs::edoc_vendor::DeBase64(reinterpret_cast<const char*>(texto));
    xmlFree(texto);
    // d2i_X509 moves the pointer it is given, hence a separate p and not der.data() itself. der
    // must stay alive until the call is done.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
    std::unique_ptr<X509, void (*)(X509*)> x(d2i_X509(nullptr, &p, static_cast<long>(der.size())), X509_free);
    std::unique_ptr<xmlSecDSigCtx, void (*)(xmlSecDSigCtxPtr)> ctx(xmlSecDSigCtxCreate(nullptr), xmlSecDSigCtxDestroy);
    if (!x || !ctx) return false;
    // The key is set directly, because the context was created without a key manager. The context
    // owns it from here on and frees it together with itself, while the certificate keeps its own
    // public key.
    ctx->signKey = vs::edoc_vendor::ChaveAberta(X509_get0_pubkey(x.get()));
    // A return value of zero or more says that the processing reached its end, not that the
    // signature matches; the match is told by status, so both are needed.
    return ctx->signKey && xmlSecDSigCtxVerify(ctx.get(), assinatura) >= 0 && ctx->status == xmlSecDSigStatusSucceeded;
}

class Verificacao : public ::testing::Test {
protected:
    // The folder of trusted authorities is filled in when the fixture is built. A fatal failure in
    // SetUp makes gtest skip the test's body, so no test judges a signature against an empty path.
    void SetUp() override { ASSERT_FALSE(pasta.empty()); }
    const std::string pasta = vs::fakes::ACsConfiaveis();
};

TEST_F(Verificacao, ReferencesOutsideTheDocumentAreRefusedWithoutBeingFollowed) {
    // The server and the file below are bait: the altered documents refer to one or the other, and
    // any attempt to follow such a reference leaves a trace that is read at the end of the test.
    vs::fakes::FakeServer ouvinte;
    ouvinte.Start();
    // The process id in the name keeps test processes that run at the same time from sharing the
    // file.
    const std::string isca = (fs::temp_directory_path() / ("vs_isca_" + std::to_string(::getpid()))).string();
    std::ofstream(isca) << "segredo";
    // Non-blocking, because the expected result is that no event happened: the read at the end
    // must return at once instead of waiting for one.
    int in = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(in, 0);
    // The watch is set after the file was written and closed. Set earlier, it would report the
    // test's own opening of the file.
    ASSERT_GE(inotify_add_watch(in, isca.c_str(), IN_OPEN | IN_ACCESS), 0);

    const std::string boa = vs::fakes::AssinaDocumento(Processada(), kId);
    // The unchanged document has to pass first; without that, the refusals below would prove
    // nothing about the changes.
    ASSERT_EQ(VerificaAssinaturaFornecedor(boa, kId, pasta), "");
    const std::string http = ouvinte.BaseUrl() + "/x.xml", arquivo = "file://" + isca;
    // A Reference with an arbitrary digest. Its value does not matter, since the cases that use it
    // are refused for their form.
    auto Ref = [](const std::string& uri, const std::string& transformacoes = "") {
        return "<Reference URI=\"" + uri + "\">" + transformacoes +
               "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue>AAAA</DigestValue></Reference>";
    };
    const std::string fimRef = "</Reference>";
    // Inserts after the first </Reference>, which puts the extra one inside SignedInfo beside the
    // genuine one.
    auto DepoisDaReferencia = [&](const std::string& extra) {
        std::string t = boa;
        size_t p = t.find(fimRef);
        t.insert(p + fimRef.size(), extra);
        return t;
    };
    // Each case changes one thing in the sound document. The expected reason names the form that
    // was broken, not the general "assinatura difere do calculado": the refusal has to come from
    // looking at the structure, before anything is fetched or compared.
    struct Caso {
        const char* nome;
        std::string xml;
        std::string motivo;
    } casos[] = {
        {"second reference over http", DepoisDaReferencia(Ref(http)), "a assinatura não se refere só ao elemento " + kId},
        {"second reference to a file", DepoisDaReferencia(Ref(arquivo)), "a assinatura não se refere só ao elemento " + kId},
        {"the one reference elsewhere", Troca(boa, "URI=\"#" + kId + "\"", "URI=\"" + arquivo + "\""),
         "a assinatura não se refere só ao elemento " + kId},
        {"whole-document reference", Troca(boa, "URI=\"#" + kId + "\"", "URI=\"\""),
         "a assinatura não se refere só ao elemento " + kId},
        {"reference inside an Object", Troca(boa, "</Signature>", "<Object><Manifest>" + Ref(http) + "</Manifest></Object></Signature>"),
         "a assinatura não se refere só ao elemento " + kId},
        {"key fetched by RetrievalMethod", Troca(boa, "<KeyInfo>", "<KeyInfo><RetrievalMethod URI=\"" + http + "\"/>"),
         "assinatura fora do padrão (elementos além dos publicados)"},
        {"XSLT transform",
         Troca(boa, "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>",
               "<Transform Algorithm=\"http://www.w3.org/TR/1999/REC-xslt-19991116\"><xsl:include xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" href=\"" +
                   arquivo + "\"/></Transform>"),
         "transformações diferentes de enveloped + C14N"},
        {"DTD with an external entity",
         "<!DOCTYPE nfeProc [<!ENTITY e SYSTEM \"" + arquivo + "\">]>" + Troca(boa, "<xNome>EMBALAGENS PAULISTA", "<xNome>&e;"),
         "documento com DTD"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(VerificaAssinaturaFornecedor(c.xml, kId, pasta), c.motivo);
        // The plain signature check must give the same reason as the supplier check, so neither
        // entry point follows a reference that the other refuses.
        EXPECT_EQ(VerificaAssinaturaXml(c.xml, kId), c.motivo);
    }
    EXPECT_EQ(ouvinte.RequestCount(), 0u);
    char evento[4096];
    // With no event waiting, the non-blocking read returns -1. Any opening or reading of the file
    // during all the cases above would make it positive.
    EXPECT_LT(read(in, evento, sizeof evento), 0) << "the verifier opened " << isca;
    close(in);
    fs::remove(isca);
}

TEST_F(Verificacao, TheSignerMustBeTheIssuerUnderATrustedAuthority) {
    const std::string doc = Processada();
    auto Com = [&](const vs::fakes::SefazCertificados& s, const std::string& xml) {
        return vs::fakes::AssinaDocumento(xml, kId, s);
    };
    const std::string semCnpj = "o certificado do assinante (sem CNPJ) não é do emitente (" + kCnpj + ")";
    // motivo is the beginning of the expected reason, or empty for acceptance. A branch passes
    // because the first eight digits of the CNPJ name the company: 12345678000271 and
    // 12345678000190 share 12345678, while 98765432000198 does not. The protocol lies outside the
    // signed element, so changing its digVal leaves the signature itself valid.
    struct Caso {
        const char* nome;
        std::string xml;
        std::string motivo;
    } casos[] = {
        {"CNPJ in the CN", Com(SignatarioFornecedor(kCnpj), doc), ""},
        {"CNPJ in the ICP-Brasil otherName", Com(SignatarioFornecedor(kCnpj, OndeCnpj::OutroNome), doc), ""},
        {"a branch of the same company", Com(SignatarioFornecedor("12345678000271"), doc), ""},
        {"no CNPJ in the certificate", Com(SignatarioFornecedor(kCnpj, OndeCnpj::Nenhum), doc), semCnpj},
        {"another company", Com(SignatarioFornecedor("98765432000198"), doc),
         "o certificado do assinante (98765432000198) não é do emitente (" + kCnpj + ")"},
        {"self-signed", Com(SignatarioFornecedor(kCnpj, OndeCnpj::NomeComum, true), doc),
         "certificado do assinante não emitido por autoridade confiável ("},
        {"emitted before the certificate was valid",
         Com(SignatarioFornecedor(kCnpj), Processada(kCnpj, "1999-12-30T10:00:00-03:00")),
         "certificado do assinante fora da validade na emissão (1999-12-30T10:00:00-03:00)"},
        {"the protocol's digVal of another document",
         Troca(Com(SignatarioFornecedor(kCnpj), doc), "<digVal>", "<digVal>x"),
         "o digVal do protocolo de autorização difere do DigestValue do documento"},
        {"a protocol without digVal", Com(SignatarioFornecedor(kCnpj), Troca(doc, "<digVal>-</digVal>", "")),
         "protocolo de autorização sem digVal"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A refusal of the chain goes on with OpenSSL's own words for it.
        const std::string motivo = VerificaAssinaturaFornecedor(c.xml, kId, pasta);
        // With an empty motivo the whole result is compared and must be empty; otherwise its first
        // characters are. For the self-signed case that means everything up to and including the
        // opening parenthesis.
        EXPECT_EQ(motivo.substr(0, c.motivo.empty() ? std::string::npos : c.motivo.size()), c.motivo) << motivo;
        // Each of them is a sound signature as such.
        EXPECT_EQ(VerificaAssinaturaXml(c.xml, kId), "");
    }
    const std::string vazia = (fs::temp_directory_path() / ("vs_ac_vazia_" + std::to_string(::getpid()))).string();
    fs::create_directories(vazia);
    // The first case is the one that is accepted with the full folder. Here the same text is
    // refused because the folder exists but holds no authority.
    EXPECT_EQ(VerificaAssinaturaFornecedor(casos[0].xml, kId, vazia),
              "nenhuma autoridade certificadora confiável em \"" + vazia + "\"");
    fs::remove_all(vazia);
}

// The signed element is the only one with its Id (no twin to be read in its place), and the
// authority's protocol is the first one in the document.
TEST_F(Verificacao, TheElementHasNoTwinAndTheFirstProtocolIsChecked) {
    const std::string boa = vs::fakes::AssinaDocumento(Processada(), kId);
    ASSERT_EQ(VerificaAssinaturaFornecedor(boa, kId, pasta), "");
    // A key of the same issuer and month with another number, so it is a plausible Id that is
    // simply not in the document.
    const std::string outra = "NFe35240312345678000190550010000099991000099990";
    // soFornecedor marks a case that the supplier check alone refuses, because the protocol is no
    // part of the signature. The twins are placed outside the signed element: its digest still
    // matches, and it is the count of elements with the Id that refuses them.
    struct Caso {
        const char* nome;
        std::string xml, id, motivo;
        bool soFornecedor;
    } casos[] = {
        {"a twin beside the document", Troca(boa, "<protNFe", "<infNFe Id=\"" + kId + "\"/><protNFe"), kId,
         "mais de um elemento com Id " + kId, false},
        {"a twin inside the protocol", Troca(boa, "<nProt>", "<nProt Id=\"" + kId + "\">"), kId,
         "mais de um elemento com Id " + kId, false},
        {"another document's Id", boa, outra, "elemento " + outra + " ausente", false},
        {"another protocol before the document's",
         Troca(boa, "<NFe>", "<protNFe><infProt><digVal>eA==</digVal></infProt></protNFe><NFe>"), kId,
         "o digVal do protocolo de autorização difere do DigestValue do documento", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(VerificaAssinaturaFornecedor(c.xml, c.id, pasta), c.motivo);
        EXPECT_EQ(VerificaAssinaturaXml(c.xml, c.id), c.soFornecedor ? "" : c.motivo);
    }
}

// What is signed is the element and the SignedInfo, wherever the Signature stands beside the
// element: a change of either one refuses the document.
TEST_F(Verificacao, AChangeOfTheElementOrOfTheSignedInfoIsRefused) {
    const std::string boa = vs::fakes::AssinaDocumento(Processada(), kId);
    ASSERT_EQ(VerificaAssinaturaFornecedor(boa, kId, pasta), "");
    // ini and fim enclose the whole Signature element, closing tag included, so it can be cut out
    // and put back elsewhere.
    const size_t ini = boa.find("<Signature"), fim = boa.find("</Signature>") + std::string("</Signature>").size();
    ASSERT_NE(ini, std::string::npos);
    const std::string assinatura = boa.substr(ini, fim - ini);
    std::string antes = boa;
    antes.erase(ini, fim - ini);
    // The Signature moves from behind infNFe to just before it. Neither the element nor the
    // SignedInfo changes, so the document must still be accepted, and each kind of damage must be
    // found in this arrangement too.
    antes.insert(antes.find("<infNFe"), assinatura);
    // The first character of the element's text changed.
    auto Troca1 = [](std::string t, const std::string& marca) {
        const size_t p = t.find(marca);
        EXPECT_NE(p, std::string::npos) << marca;
        if (p == std::string::npos) return t;
        char& c = t[p + marca.size()];
        c = c == 'A' ? 'B' : 'A';
        return t;
    };
    // The KeyInfo moved before the SignatureValue.
    auto ChaveAntes = [](std::string t) {
        const size_t valor = t.find("<SignatureValue>"), ini = t.find("<KeyInfo>"), fim = t.find("</KeyInfo>") + 10;
        const std::string chave = t.substr(ini, fim - ini);
        t.erase(ini, fim - ini);
        return t.insert(valor, chave);
    };
    const std::string difere = "assinatura difere do calculado";
    // An empty motivo marks a change that the canonical form does not show: a comment, the order
    // of attributes, a letter written as a reference, line breaks in the Base64 value. The other
    // cases change what is signed, or the order of the Signature's own elements. A namespace or
    // xml:lang above the element counts because inclusive canonicalization copies it onto the
    // signed element.
    struct Caso {
        const char* nome;
        std::string xml, motivo;
    } casos[] = {
        {"the Signature before the element", antes, ""},
        {"a value of the element", Troca(boa, "150.25", "950.25"), difere},
        {"a value of the element, the Signature before it", Troca(antes, "150.25", "950.25"), difere},
        {"the SignatureValue", Troca1(boa, "<SignatureValue>"), difere},
        {"the SignatureValue, the Signature before the element", Troca1(antes, "<SignatureValue>"), difere},
        {"the DigestValue", Troca1(boa, "<DigestValue>"), difere},
        {"the SignedInfo's canonicalization",
         Troca(boa, "<SignedInfo>", "<SignedInfo xmlns:x=\"urn:x\">"), difere},
        // The element's canonical form: comments and the order of attributes are not signed, the
        // namespaces and xml: attributes it inherits are.
        {"a comment inside the element", Troca(boa, "<emit>", "<emit><!-- conferido -->"), ""},
        {"the element's attributes in another order",
         Troca(boa, "<infNFe versao=\"4.00\" Id=\"" + kId + "\">", "<infNFe Id=\"" + kId + "\" versao=\"4.00\">"), ""},
        {"a character reference for a plain letter", Troca(boa, "EMBALAGENS", "&#69;MBALAGENS"), ""},
        {"a namespace declared above the element", Troca(boa, "<nfeProc ", "<nfeProc xmlns:x=\"urn:x\" "), difere},
        {"xml:lang above the element", Troca(boa, "<NFe>", "<NFe xml:lang=\"pt\">"), difere},
        {"the SignatureValue across lines", Troca(boa, "<SignatureValue>", "<SignatureValue>\n"), ""},
        // The Signature's own elements in the published order and nothing else.
        {"an element after the DigestValue", Troca(boa, "</DigestValue>", "</DigestValue><DigestValue/>"), difere},
        {"an element after the Reference", Troca(boa, "</Reference>", "</Reference><KeyName>x</KeyName>"), difere},
        {"the KeyInfo before the SignatureValue", ChaveAntes(boa), difere},
        {"the canonicalization before the enveloped transform",
         Troca(boa,
               "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
               "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>",
               "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
               "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"),
         difere},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(VerificaAssinaturaFornecedor(c.xml, kId, pasta), c.motivo);
        // The signer and the protocol are sound throughout, so both checks must say exactly the
        // same for each case.
        EXPECT_EQ(VerificaAssinaturaXml(c.xml, kId), c.motivo);
    }
}

// A signature made over the element's canonical form holds whatever the element's text needs
// escaped there, and however the namespaces above it are declared.
TEST_F(Verificacao, ASoundSignatureHoldsForEveryFormOfTheElementsText) {
    const std::string doc = Processada();
    // Each text is altered before it is signed, unlike in the test above, where the change comes
    // afterwards. The same xml:lang or namespace that refuses a signed document there is part of
    // what is signed here and must hold.
    struct Caso {
        const char* nome;
        std::string xml;
    } casos[] = {
        {"markup characters in a text", Troca(doc, "EMBALAGENS PAULISTA", "A &amp; B &lt;C&gt; \"D\" 'E'")},
        {"a carriage return and a tab in a text", Troca(doc, "EMBALAGENS PAULISTA", "A&#13;B&#9;C\nD")},
        {"markup and white space in an attribute",
         Troca(doc, "<cUF>", "<cUF obs=\"a&quot;b&#9;c&#10;d&#13;e&lt;f&gt;g&amp;h'i\">")},
        {"an empty attribute and an empty element written short",
         Troca(Troca(doc, "<cUF>", "<cUF obs=\"\">"), "</emit>", "<IEST/></emit>")},
        {"white space between the elements", Troca(Troca(doc, "<ide>", "<ide>\n  "), "</emit>", "</emit>\r\n\t")},
        {"a CDATA section", Troca(doc, "EMBALAGENS PAULISTA", "<![CDATA[A & B <C>]]>")},
        {"a prefixed namespace above the element",
         Troca(doc, "<nfeProc ", "<nfeProc xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" ")},
        {"a prefixed element inside it",
         Troca(doc, "</emit>", "</emit><x:obs xmlns:x=\"urn:velmorra:obs\" x:tipo=\"1\">ok</x:obs>")},
        {"the default namespace declared again on the element",
         Troca(doc, "<infNFe ", "<infNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" ")},
        {"xml:lang above the element", Troca(doc, "<NFe>", "<NFe xml:lang=\"pt\">")},
        {"a processing instruction inside it", Troca(doc, "<emit>", "<emit><?velmorra conferido?>")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string assinado = vs::fakes::AssinaDocumento(c.xml, kId);
        // The library judges first. The canonical form is written by the code under test both when
        // signing and when verifying, so a mistake made the same way on both sides would go
        // unnoticed by the two checks that follow.
        EXPECT_TRUE(AceitaPelaBiblioteca(assinado, kId));
        EXPECT_EQ(VerificaAssinaturaFornecedor(assinado, kId, pasta), "");
        EXPECT_EQ(VerificaAssinaturaXml(assinado, kId), "");
        // And the same text changed afterwards is not.
        EXPECT_EQ(VerificaAssinaturaXml(Troca(assinado, "<CNPJ>1", "<CNPJ>2"), kId), "assinatura difere do calculado");
    }
}

// What this system signs (an event, a document it issues) holds for the verifier whatever its text
// needs escaped, with the Signature on one line as the authority requires.
TEST_F(Verificacao, WhatThisSystemSignsHoldsForEveryFormOfItsText) {
    const auto& signatario = SignatarioFornecedor(kCnpj);
    // The certificate and its key are opened once and used for all the events of this test.
    const vs::edoc_vendor::TCertificadoA1 a1 = vs::edoc_vendor::AbreCertificadoA1(signatario.clientePfx, signatario.senhaPfx);
    const std::string id = "ID210200" + kChave + "01";
    // detalhe is the content of detEvento, raiz adds attributes to the root element, above the
    // signed one, and eid replaces the usual Id when it is not empty.
    auto Evento = [&](const std::string& detalhe, const std::string& raiz = "", const std::string& eid = "") {
        return "<envEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\"" + raiz + " versao=\"1.00\"><idLote>1</idLote>"
               "<evento versao=\"1.00\"><infEvento Id=\"" + (eid.empty() ? id : eid) + "\"><cOrgao>91</cOrgao><CNPJ>" + kCnpj +
               "</CNPJ><chNFe>" + kChave + "</chNFe><tpEvento>210240</tpEvento><detEvento versao=\"1.00\">" + detalhe +
               "</detEvento></infEvento></evento></envEvento>";
    };
    // The case carries its own Id because the signer, the library and the verifier must all be
    // pointed at the same element, and one case uses an Id of another shape.
    struct Caso {
        const char* nome;
        std::string xml, id;
    } casos[] = {
        {"plain text", Evento("<descEvento>Confirmacao da Operacao</descEvento>"), id},
        {"a justification with markup characters",
         Evento("<descEvento>Operacao nao Realizada</descEvento><xJust>Nota &amp; pedido &lt;123&gt; \"a\" 'b' ação</xJust>"), id},
        {"a carriage return and a tab", Evento("<xJust>a&#13;b&#9;c</xJust>"), id},
        {"an attribute with markup and a line feed", Evento("<descEvento obs=\"a&quot;b&lt;c&#10;d\">X</descEvento>"), id},
        {"a prefixed namespace above the element",
         Evento("<descEvento>X</descEvento>", " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""), id},
        {"an Id with a hyphen", Evento("<descEvento>X</descEvento>", "", "ID-1"), "ID-1"},
        {"a comment and an empty element", Evento("<descEvento>X</descEvento><!-- c --><xCorrecao/>"), id},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string assinado = vs::edoc_vendor::AssinaXml(c.xml, c.id, a1);
        const std::string assinatura = assinado.substr(assinado.find("<Signature"));
        // The search runs from <Signature to the end of the document, so neither wrapped Base64
        // nor a line break after the signature is allowed. The cases write their carriage return
        // and line feed as references, in the part before it.
        EXPECT_EQ(assinatura.find_first_of("\r\n"), std::string::npos);
        EXPECT_TRUE(AceitaPelaBiblioteca(assinado, c.id));
        EXPECT_EQ(VerificaAssinaturaXml(assinado, c.id), "");
        // cOrgao is inside infEvento, so the change must break the signature whatever form the
        // rest of the text has.
        EXPECT_EQ(VerificaAssinaturaXml(Troca(assinado, "<cOrgao>91", "<cOrgao>92"), c.id), "assinatura difere do calculado");
    }
}

// An event in the form this system writes it is signed to the very bytes the libraries' tree and
// template give; a text off that form (each case a rule of the canonical form or of libxml2's
// writing back) gets them too, and every one holds for the library's own check.
TEST_F(Verificacao, AnEventSignedFromItsTextIsTheOneTheTreeSigns) {
    const auto& signatario = SignatarioFornecedor(kCnpj);
    const vs::edoc_vendor::TCertificadoA1 a1 = vs::edoc_vendor::AbreCertificadoA1(signatario.clientePfx, signatario.senhaPfx);
    const std::string id = "ID210200" + kChave + "01";
    const std::string inf = "<cOrgao>91</cOrgao><tpAmb>2</tpAmb><CNPJ>" + kCnpj + "</CNPJ><chNFe>" + kChave +
                            "</chNFe><dhEvento>2024-03-14T10:00:00-03:00</dhEvento><tpEvento>210200</tpEvento>"
                            "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">";
    // raiz holds the root's attributes, by default the namespace declaration. atributos, when
    // given, replaces the whole attribute list of infEvento, so a case that uses it has to write
    // the Id itself.
    auto Evento = [&](const std::string& detalhe, const std::string& raiz = " xmlns=\"http://www.portalfiscal.inf.br/nfe\"",
                      const std::string& atributos = "") {
        return "<envEvento" + raiz + " versao=\"1.00\"><idLote>202403141000001</idLote><evento versao=\"1.00\"><infEvento" +
               (atributos.empty() ? " Id=\"" + id + "\"" : atributos) + ">" + inf + detalhe + "</detEvento></infEvento></evento></envEvento>";
    };
    const std::string desc = "<descEvento>Confirmacao da Operacao</descEvento>";
    // The first six cases are in the form that can be signed straight from the text; those after
    // the comment in the list leave it by one detail each. The expectation is the same for both
    // groups: which way the signer takes must not be visible in the result.
    struct Caso {
        const char* nome;
        std::string xml;
    } casos[] = {
        {"the recipient's confirmation", Evento(desc)},
        {"a justification with escaped markup", Evento(desc + "<xJust>Nota &amp; pedido &lt;123&gt; sem entrega</xJust>")},
        {"white space in a text", Evento("<descEvento>Operacao nao Realizada</descEvento><xJust>linha\n\tseguinte</xJust>")},
        {"no namespace at all", Evento(desc, "")},
        {"the namespace declared on the signed element", Evento(desc, "", " xmlns=\"http://www.portalfiscal.inf.br/nfe\" Id=\"" + id + "\"")},
        {"two attributes in order on the signed element", Evento(desc, " xmlns=\"http://www.portalfiscal.inf.br/nfe\"", " Id=\"" + id + "\" versao=\"1.00\"")},
        // Off the form: the canonical form or libxml2's writing differs from the text.
        {"attributes out of canonical order", Evento(desc, " xmlns=\"http://www.portalfiscal.inf.br/nfe\"", " versao=\"1.00\" Id=\"" + id + "\"")},
        {"the namespace declared again inside the signed element",
         Evento("<descEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\">Confirmacao da Operacao</descEvento>")},
        {"a bare greater-than in a text", Evento("<descEvento>a > b</descEvento>")},
        {"a quote written as a reference", Evento("<descEvento>&quot;a&quot;</descEvento>")},
        {"a letter beyond ASCII", Evento("<descEvento>Confirmação da Operação</descEvento>")},
        {"a tab in an attribute", Evento(desc, " xmlns=\"http://www.portalfiscal.inf.br/nfe\" obs=\"a\tb\"")},
        {"an empty element", Evento(desc + "<xJust/>")},
        {"a comment", Evento(desc + "<!-- c -->")},
        {"an XML declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + Evento(desc)},
        {"two elements with the Id", Evento(desc + "<x Id=\"" + id + "\">1</x>")},
        {"a prefixed namespace above the element",
         Evento(desc, " xmlns=\"http://www.portalfiscal.inf.br/nfe\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string assinado = vs::edoc_vendor::AssinaXml(c.xml, id, a1);
        // Equality down to the byte is a fair demand: an RSA signature with this scheme's padding
        // has no random part, so the same canonical bytes and key give the same value. Any
        // difference therefore comes from the text or from its canonical form.
        EXPECT_EQ(assinado, vs::edoc_vendor::AssinaXmlPelaArvore(c.xml, id, a1));
        // Two equal results could still share a mistake, so the library's verdict is asked for as
        // well.
        EXPECT_TRUE(AceitaPelaBiblioteca(assinado, id));
    }
}

// One signer's documents one after another: each is judged at its own emission, whatever the
// documents before it were.
TEST_F(Verificacao, EachDocumentOfASignerIsJudgedAtItsOwnEmission) {
    const auto& signatario = SignatarioFornecedor(kCnpj);
    const std::string fora = "certificado do assinante fora da validade na emissão (";
    // The order matters. Accepted and refused emissions alternate and the first one returns later
    // in the list, so a verdict kept from the preceding document of the same signer would show up
    // as a wrong answer.
    struct Caso {
        const char* emissao;
        bool valida;
    } casos[] = {{"2024-03-14T10:00:00-03:00", true},  {"1999-12-30T10:00:00-03:00", false},
                 {"2030-06-01T08:00:00-03:00", true},  {"2050-01-10T10:00:00-03:00", false},
                 {"2024-03-14T10:00:00-03:00", true},  {"1999-12-31T20:59:59-03:00", false}, {"1999-12-31T21:00:01-03:00", true},
                 // The certificates' own seconds (2000-01-01T00:00:00Z to 2049-12-31T23:59:59Z), as
                 // OpenSSL's check takes them: valid from the first, no longer at the last.
                 {"1999-12-31T21:00:00-03:00", true},  {"2049-12-31T20:59:58-03:00", true},  {"2049-12-31T20:59:59-03:00", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.emissao);
        // The emission is part of the signed element, so each case needs a signature of its own;
        // the signer stays the same.
        const std::string xml = vs::fakes::AssinaDocumento(Processada(kCnpj, c.emissao), kId, signatario);
        const std::string motivo = VerificaAssinaturaFornecedor(xml, kId, pasta);
        if (c.valida) EXPECT_EQ(motivo, "");
        else EXPECT_EQ(motivo, fora + c.emissao + ")");
    }
}

TEST_F(Verificacao, TheTrustedFolderIsJudgedByWhatItHoldsAtEachCheck) {
    const std::string xml = vs::fakes::AssinaDocumento(Processada(), kId, SignatarioFornecedor(kCnpj));
    // The test works on a copy, because the folder behind pasta is used by the other tests and its
    // files are about to be overwritten.
    const fs::path copia = fs::temp_directory_path() / ("vs_ac_troca_" + std::to_string(::getpid()));
    fs::remove_all(copia);
    fs::create_directories(copia);
    for (const auto& e : fs::directory_iterator(pasta))
        if (e.is_regular_file()) fs::copy_file(e.path(), copia / e.path().filename());
    const std::string recusa = "certificado do assinante não emitido por autoridade confiável (";
    // The document and the path are the same at each call. What changes between the calls is what
    // the files contain, so a differing answer shows that the folder was read again.
    auto Motivo = [&] { return VerificaAssinaturaFornecedor(xml, kId, copia.string()); };
    ASSERT_EQ(Motivo(), "");
    // The same file names with another authority in them: the supplier's chain no longer holds.
    std::vector<std::pair<fs::path, std::string>> guardados;
    for (const auto& e : fs::directory_iterator(copia)) {
        std::ifstream in(e.path(), std::ios::binary);
        // The whole file is kept in memory before GeraCA writes a new authority over it, under the
        // same name. The names thus stay as they were and do not betray the change.
        guardados.emplace_back(e.path(), std::string(std::istreambuf_iterator<char>(in), {}));
        vs::fakes::SefazCertificados::GeraCA(e.path().string());
    }
    // Compared up to the opening parenthesis, behind which OpenSSL's own words follow.
    EXPECT_EQ(Motivo().substr(0, recusa.size()), recusa);
    // The same bytes go back under the same names, and the document must be accepted again: a
    // refusal is no more lasting than an acceptance.
    for (const auto& [arquivo, dados] : guardados) std::ofstream(arquivo, std::ios::binary | std::ios::trunc) << dados;
    EXPECT_EQ(Motivo(), "");
    // And a folder emptied after a check trusts nobody.
    for (const auto& [arquivo, dados] : guardados) fs::remove(arquivo);
    // An empty folder has its own reason, different from a chain that does not hold, so the two
    // situations can be told apart.
    EXPECT_EQ(Motivo(), "nenhuma autoridade certificadora confiável em \"" + copia.string() + "\"");
    fs::remove_all(copia);
}

// The signer is judged at the authority's receipt of the document, not at the emission the signer
// wrote: a certificate that expired before the receipt signs nothing, whatever dhEmi says. Its
// stated key usage must allow signing, and a CRL of its issuer in the CRL folder can revoke it.
TEST_F(Verificacao, TheSignerIsJudgedAtTheReceiptWithItsKeyUsageAndItsIssuersList) {
    using vs::edoc_vendor::TJulgamentoAssinante;
    const std::string emitida2024 = Processada(kCnpj, "2024-03-14T10:00:00-03:00");
    const auto& comum = SignatarioFornecedor(kCnpj);
    // The revoked signer has the CNPJ of a branch of the issuer's company. It therefore passes the
    // check of the issuer, and the list alone makes the difference.
    const auto& revogado = SignatarioFornecedor("12345678000271");
    // Both certificates name the issuer itself and differ in their stated key usage: the first
    // allows encryption of keys and nothing else, the second allows signatures.
    const auto& soCifra = vs::fakes::SignatarioFornecedorComUso(kCnpj, "critical,keyEncipherment");
    const auto& assina = vs::fakes::SignatarioFornecedorComUso(kCnpj, "critical,digitalSignature,nonRepudiation");
    const fs::path crl = fs::temp_directory_path() / ("vs_crl_" + std::to_string(::getpid()));
    fs::create_directories(crl);
    // The list is addressed to the one revoked signer, so comum, which the same authority issued,
    // must still pass against the same folder.
    vs::fakes::GeraCrlFornecedores((crl / "fornecedores.crl").string(), {&revogado});
    // A folder inside the CRL folder, so the removal at the end of the test clears both. It exists
    // but holds no list.
    const fs::path semLista = crl / "vazia";
    fs::create_directories(semLista);
    // An empty instante stands for a receipt that is not known, and the emission is used in its
    // place. An empty pastaCrl means that revocation is not judged.
    struct Caso {
        const char* nome;
        const vs::fakes::SefazCertificados* signatario;
        std::string instante, pastaCrl, motivo;
    } casos[] = {
        {"received inside the validity", &comum, "2024-03-14T10:05:00-03:00", "", ""},
        {"received after the certificate expired", &comum, "2050-01-10T10:00:00-03:00", "",
         "certificado do assinante fora da validade no recebimento pela Sefaz (2050-01-10T10:00:00-03:00)"},
        {"received before it was valid", &comum, "1999-12-30T10:00:00-03:00", "",
         "certificado do assinante fora da validade no recebimento pela Sefaz (1999-12-30T10:00:00-03:00)"},
        {"no receipt given: the emission", &comum, "", "", ""},
        {"a key for encryption only", &soCifra, "2024-03-14T10:05:00-03:00", "",
         "o certificado do assinante não é de assinatura digital (uso da chave)"},
        {"a key for signatures", &assina, "2024-03-14T10:05:00-03:00", "", ""},
        {"revoked by its issuer's list", &revogado, "2024-03-14T10:05:00-03:00", crl.string(), "certificado do assinante revogado"},
        {"revoked, no CRL folder given", &revogado, "2024-03-14T10:05:00-03:00", "", ""},
        {"revoked, the folder has no list of its issuer", &revogado, "2024-03-14T10:05:00-03:00", semLista.string(), ""},
        {"another signer of that issuer", &comum, "2024-03-14T10:05:00-03:00", crl.string(), ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string xml = vs::fakes::AssinaDocumento(emitida2024, kId, *c.signatario);
        // The members are, in order, the folder of authorities, the instant of the receipt and the
        // folder of lists. The emission in the document is the same for each case and lies inside
        // the validity, so the refusals for time come from the receipt.
        EXPECT_EQ(VerificaAssinaturaFornecedor(xml, kId, TJulgamentoAssinante{pasta, c.instante, c.pastaCrl}), c.motivo);
    }
    fs::remove_all(crl);
}

// An ICP-Brasil-like chain made here: a root, an intermediate authority under it, and signers under
// the intermediate for the issuer's CNPJ, each certificate with the extensions its case gives it
// (OpenSSL's configuration words), valid from 2020 to 2039.
class CadeiaDeTeste {
public:
    // The order is fixed by the chain: the root's key and certificate must exist before the
    // intermediate can be signed with them. Whatever an earlier run left in the folder is removed
    // first, so no foreign authority or list can take part. A step that cannot write its file
    // throws.
    explicit CadeiaDeTeste(const fs::path& pasta) : pasta_(pasta) {
        fs::remove_all(pasta_);
        fs::create_directories(pasta_ / "ac");
        chaveRaiz_.reset(EVP_EC_gen("P-256"));
        // Without an issuer and an issuer's key, Emite makes a self-signed certificate.
        raiz_.reset(Emite(chaveRaiz_.get(), "AC Raiz Teste", nullptr, nullptr,
                          {{NID_basic_constraints, "critical,CA:TRUE"}, {NID_key_usage, "critical,keyCertSign,cRLSign"}}));
        chaveIntermediaria_.reset(EVP_EC_gen("P-256"));
        // pathlen:0 allows this authority to issue certificates to holders but not to further
        // authorities below it.
        intermediaria_.reset(Emite(chaveIntermediaria_.get(), "AC Intermediaria Teste", raiz_.get(), chaveRaiz_.get(),
                                   {{NID_basic_constraints, "critical,CA:TRUE,pathlen:0"},
                                    {NID_key_usage, "critical,keyCertSign,cRLSign"}}));
        for (auto [arquivo, x] : {std::pair{"raiz.pem", raiz_.get()}, std::pair{"intermediaria.pem", intermediaria_.get()}}) {
            // The file is closed at the end of each round, when f goes out of scope, so its
            // content is on disk before a verifier reads the folder.
            std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen((pasta_ / "ac" / arquivo).c_str(), "wb"), std::fclose);
            if (!f || PEM_write_X509(f.get(), x) != 1) throw std::runtime_error("cannot write the chain");
        }
    }
    std::string Autoridades() const { return (pasta_ / "ac").string(); }

    // A signer of kCnpj with an RSA key of `bits` and these extensions, in an A1 file.
    vs::fakes::SefazCertificados Signatario(const std::string& nome, int bits, const std::vector<std::pair<int, const char*>>& extensoes) {
        // The key is borrowed from the chaves_ map and must not be freed here.
        EVP_PKEY* chave = Chave(bits);
        // The CNPJ follows the holder's name and a colon in the CN, the place where the verifier
        // looks for it when the certificate has no entry for it among its alternative names.
        std::unique_ptr<X509, void (*)(X509*)> x(Emite(chave, "FORNECEDOR TESTE:" + kCnpj, intermediaria_.get(),
                                                       chaveIntermediaria_.get(), extensoes),
                                                 X509_free);
        vs::fakes::SefazCertificados r;
        r.cnpj = kCnpj;
        r.senhaPfx = "assina";
        r.clientePfx = (pasta_ / (nome + ".pfx")).string();
        // The null argument means that no further certificates go into the file: it holds the
        // signer's certificate and key alone, and the intermediate is found in the authorities'
        // folder. The zeros leave the algorithms and iteration counts to OpenSSL's defaults.
        std::unique_ptr<PKCS12, void (*)(PKCS12*)> p12(PKCS12_create(r.senhaPfx.c_str(), "assinante", chave, x.get(), nullptr, 0,
                                                                     0, 0, 0, 0),
                                                       PKCS12_free);
        std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(r.clientePfx.c_str(), "wb"), std::fclose);
        if (!p12 || !f || i2d_PKCS12_fp(f.get(), p12.get()) != 1) throw std::runtime_error("cannot write " + r.clientePfx);
        // Remembered under the name so that Lista can revoke this signer later. A second signer of
        // the same name would replace both the entry and the file.
        seriais_[nome] = ASN1_INTEGER_get(X509_get_serialNumber(x.get()));
        return r;
    }
    // A CRL of the root revoking the intermediate, or of the intermediate revoking these signers,
    // written (PEM) into the folder `pasta`.
    void Lista(const fs::path& pasta, bool daRaiz, bool revogaIntermediaria, const std::vector<std::string>& signatarios = {}) {
        fs::create_directories(pasta);
        X509* emissor = daRaiz ? raiz_.get() : intermediaria_.get();
        std::unique_ptr<X509_CRL, void (*)(X509_CRL*)> crl(X509_CRL_new(), X509_CRL_free);
        // Versions are counted from zero, so 1 means version 2.
        X509_CRL_set_version(crl.get(), 1);
        X509_CRL_set_issuer_name(crl.get(), X509_get_subject_name(emissor));
        // The list is dated by the clock of the run: it begins a day ago and is due for renewal in
        // 30 days. Revocations carry that same beginning and are expected to count although the
        // test judges the signer at a fixed receipt.
        std::unique_ptr<ASN1_TIME, void (*)(ASN1_TIME*)> agora(X509_gmtime_adj(nullptr, -86400), ASN1_TIME_free),
            proxima(X509_gmtime_adj(nullptr, 30 * 86400), ASN1_TIME_free);
        X509_CRL_set1_lastUpdate(crl.get(), agora.get());
        X509_CRL_set1_nextUpdate(crl.get(), proxima.get());
        std::vector<long> revogados;
        if (revogaIntermediaria) revogados.push_back(ASN1_INTEGER_get(X509_get_serialNumber(intermediaria_.get())));
        // at() throws for a name that Signatario has not issued yet, so signers must be made
        // before the lists that revoke them.
        for (const std::string& s : signatarios) revogados.push_back(seriais_.at(s));
        for (long serial : revogados) {
            X509_REVOKED* r = X509_REVOKED_new();
            ASN1_INTEGER* n = ASN1_INTEGER_new();
            ASN1_INTEGER_set(n, serial);
            X509_REVOKED_set_serialNumber(r, n);
            // The entry has taken a copy of the number, so this one is freed here. The entry
            // itself passes to the list with X509_CRL_add0_revoked below and must not be freed.
            ASN1_INTEGER_free(n);
            X509_REVOKED_set_revocationDate(r, agora.get());
            X509_CRL_add0_revoked(crl.get(), r);
        }
        // Sorting comes before signing, since the signature covers the entries in the order in
        // which they are written.
        X509_CRL_sort(crl.get());
        // Signed with the key of the authority named as issuer above. Both choices depend on
        // daRaiz and have to agree, or the list would not verify.
        X509_CRL_sign(crl.get(), daRaiz ? chaveRaiz_.get() : chaveIntermediaria_.get(), EVP_sha256());
        std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen((pasta / (daRaiz ? "raiz.crl" : "intermediaria.crl")).c_str(), "wb"),
                                                std::fclose);
        if (!f || PEM_write_X509_CRL(f.get(), crl.get()) != 1) throw std::runtime_error("cannot write the CRL");
    }

private:
    using Chave_ = std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)>;
    // One key of each size serves every signer: the cases differ in their certificates.
    EVP_PKEY* Chave(int bits) {
        // The map owns the keys, and its entries do not move when others are added, so the
        // returned pointer stays valid as long as this object lives. Making an RSA key is slow,
        // which matters with a signer for each case.
        auto it = chaves_.find(bits);
        if (it == chaves_.end()) it = chaves_.emplace(bits, Chave_(EVP_RSA_gen(static_cast<unsigned>(bits)), EVP_PKEY_free)).first;
        return it->second.get();
    }
    // Returns a certificate that the caller owns. A null emissor makes it its own issuer, and a
    // null chaveEmissor signs it with its own key; the two go together.
    X509* Emite(EVP_PKEY* chave, const std::string& cn, X509* emissor, EVP_PKEY* chaveEmissor,
                const std::vector<std::pair<int, const char*>>& extensoes) {
        X509* x = X509_new();
        // The value 2 means version 3, the version that allows extensions.
        X509_set_version(x, 2);
        // The counter is raised first, so the root gets 101, the intermediate 102 and the signers
        // the numbers from 103 on. The numbers must be distinct because the lists revoke by them.
        ASN1_INTEGER_set(X509_get_serialNumber(x), ++serial_);
        ASN1_TIME_set_string(X509_getm_notBefore(x), "20200101000000Z");
        ASN1_TIME_set_string(X509_getm_notAfter(x), "20391231235959Z");
        X509_set_pubkey(x, chave);
        X509_NAME* nome = X509_get_subject_name(x);
        X509_NAME_add_entry_by_txt(nome, "C", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("BR"), -1, -1, 0);
        X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(cn.c_str()), -1, -1, 0);
        X509_set_issuer_name(x, emissor ? X509_get_subject_name(emissor) : nome);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        // Tells OpenSSL which certificate is the issuer and which the subject, for extensions
        // whose value depends on one of them. A self-signed certificate is both.
        X509V3_set_ctx(&ctx, emissor ? emissor : x, x, nullptr, nullptr, 0);
        for (const auto& [nid, valor] : extensoes) {
            X509_EXTENSION* e = X509V3_EXT_conf_nid(nullptr, &ctx, nid, valor);
            // The words of an extension are interpreted while the test runs, so a misspelt one
            // stops the test here instead of producing a certificate without it.
            if (!e) throw std::runtime_error(std::string("bad extension ") + valor);
            X509_add_ext(x, e, -1);
            // X509_add_ext has put a copy into the certificate.
            X509_EXTENSION_free(e);
        }
        // Signing is the last step: the signature covers the names, the validity, the key and the
        // extensions, and a later change to one of them would break it.
        X509_sign(x, chaveEmissor ? chaveEmissor : chave, EVP_sha256());
        return x;
    }

    fs::path pasta_;
    long serial_ = 100;
    std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> chaveRaiz_{nullptr, EVP_PKEY_free}, chaveIntermediaria_{nullptr, EVP_PKEY_free};
    std::unique_ptr<X509, void (*)(X509*)> raiz_{nullptr, X509_free}, intermediaria_{nullptr, X509_free};
    std::map<int, Chave_> chaves_;
    // The serial number of each signer under the name given to Signatario.
    std::map<std::string, long> seriais_;
};

// ICP-Brasil's rules for the certificate of a document's signer: a holder's certificate (not an
// authority's), for digital signatures, for client authentication or e-mail protection where it
// names its uses, with an RSA key of at least 2048 bits; and no certificate of its chain revoked
// by a list of the CRL folder, the intermediate authority included.
TEST(VerificacaoIcpBrasil, TheSignerAndEveryCertificateOfItsChainFollowTheRules) {
    const fs::path pasta = fs::temp_directory_path() / ("vs_icp_" + std::to_string(::getpid()));
    CadeiaDeTeste cadeia(pasta);
    // The usage that most cases share, so that a refusal comes from the one trait the case is
    // about.
    const char* const titular = "critical,digitalSignature,nonRepudiation,keyEncipherment";
    const std::string recebimento = "2024-03-14T10:05:00-03:00";
    // The three folders lie beside the authorities' folder and inside pasta, so removing pasta at
    // the end clears all of it.
    const fs::path semRevogacao = pasta / "crl-nenhuma", intermediariaRevogada = pasta / "crl-raiz",
                   signatarioRevogado = pasta / "crl-intermediaria";
    const std::string estendido =
        "o certificado do assinante não é de assinatura de documentos (o uso estendido da chave não inclui autenticação de "
        "cliente nem proteção de e-mail)";
    // nome has a second use: it becomes the name of the signer's file and the key under which its
    // serial number is kept. The names must therefore be distinct and usable as file names.
    struct Caso {
        const char* nome;
        int bits;
        std::vector<std::pair<int, const char*>> extensoes;
        fs::path crl;
        std::string motivo;
    } casos[] = {
        {"a holder's certificate for client authentication and e-mail", 2048,
         {{NID_basic_constraints, "critical,CA:FALSE"}, {NID_key_usage, titular}, {NID_ext_key_usage, "clientAuth,emailProtection"}},
         semRevogacao, ""},
        {"no extended key usage", 2048, {{NID_key_usage, titular}}, semRevogacao, ""},
        {"e-mail protection alone", 2048, {{NID_key_usage, titular}, {NID_ext_key_usage, "emailProtection"}}, semRevogacao, ""},
        {"a TLS server and client", 2048, {{NID_key_usage, titular}, {NID_ext_key_usage, "serverAuth,clientAuth"}}, semRevogacao, ""},
        {"a TLS server alone", 2048, {{NID_key_usage, titular}, {NID_ext_key_usage, "serverAuth"}}, semRevogacao, estendido},
        {"code signing alone", 2048, {{NID_key_usage, titular}, {NID_ext_key_usage, "codeSigning"}}, semRevogacao, estendido},
        {"an authority's certificate", 2048,
         {{NID_basic_constraints, "critical,CA:TRUE"}, {NID_key_usage, "critical,digitalSignature,keyCertSign,cRLSign"}},
         semRevogacao, "o certificado do assinante é de autoridade certificadora (CA:TRUE), não de um titular"},
        {"a 1024-bit key", 1024, {{NID_key_usage, titular}}, semRevogacao,
         "a chave do certificado do assinante tem 1024 bits (o mínimo é RSA de 2048 bits)"},
        {"the intermediate authority revoked by the root's list", 2048, {{NID_key_usage, titular}}, intermediariaRevogada,
         "certificado da autoridade certificadora \"AC Intermediaria Teste\" da cadeia do assinante revogado"},
        {"the signer revoked by the intermediate's list", 2048, {{NID_key_usage, titular}}, signatarioRevogado,
         "certificado do assinante revogado"},
    };
    std::vector<vs::fakes::SefazCertificados> signatarios;
    // The signers are issued before the lists, because the last list needs the serial number of
    // one of them. The vector follows the order of casos, so the same index finds a case's signer.
    for (const Caso& c : casos) signatarios.push_back(cadeia.Signatario(c.nome, c.bits, c.extensoes));
    // Lists of both authorities that revoke nothing; the root's revoking the intermediate; the
    // intermediate's revoking the last case's signer.
    cadeia.Lista(semRevogacao, true, false);
    // Each folder gets a list of both authorities, so there is one to consult for the signer and
    // one for the intermediate. The folders differ in what those lists revoke.
    cadeia.Lista(semRevogacao, false, false);
    cadeia.Lista(intermediariaRevogada, true, true);
    cadeia.Lista(intermediariaRevogada, false, false);
    cadeia.Lista(signatarioRevogado, true, false);
    // Addresses the last case by position: a case added behind it would be revoked in its place,
    // and the case about the revoked signer would no longer be refused.
    cadeia.Lista(signatarioRevogado, false, false, {casos[std::size(casos) - 1].nome});
    for (size_t i = 0; i < std::size(casos); ++i) {
        const Caso& c = casos[i];
        SCOPED_TRACE(c.nome);
        const std::string xml = vs::fakes::AssinaDocumento(Processada(), kId, signatarios[i]);
        // Shows that the refusals below concern the certificate. Should one signature not hold,
        // nothing after it would have a meaning, so the test stops.
        ASSERT_EQ(VerificaAssinaturaXml(xml, kId), "");  // each one a sound signature as such
        EXPECT_EQ(VerificaAssinaturaFornecedor(xml, kId, vs::edoc_vendor::TJulgamentoAssinante{cadeia.Autoridades(), recebimento,
                                                                                                 c.crl.string()}),
                  c.motivo);
    }
    // Without lists, revocation is not judged; the other rules stand.
    for (size_t i = 0; i < std::size(casos); ++i) {
        const Caso& c = casos[i];
        SCOPED_TRACE(std::string(c.nome) + ", no CRL folder");
        const std::string xml = vs::fakes::AssinaDocumento(Processada(), kId, signatarios[i]);
        // The two cases whose folder is not semRevogacao are refused for revocation alone, so
        // without a folder they must pass. The others keep their reason, or their acceptance.
        const bool revogacao = c.crl != semRevogacao;
        EXPECT_EQ(VerificaAssinaturaFornecedor(xml, kId, vs::edoc_vendor::TJulgamentoAssinante{cadeia.Autoridades(), recebimento, ""}),
                  revogacao ? "" : c.motivo);
    }
    fs::remove_all(pasta);
}

// What is stored and read later is the whole text: an element beside the signed one with its
// name or its parent's (a second NFe after the signed one, a second infNFe, one of them without
// an Id) is refused, as is a document type before the parser sees it (a billion laughs too).
TEST_F(Verificacao, NoUnsignedTwinOfTheSignedElementAndNoDocumentType) {
    const std::string boa = vs::fakes::AssinaDocumento(Processada(), kId);
    // A note with the signed issuer's CNPJ and another total, 9150.25 in place of 150.25, and
    // without an Id. The search for a second element with the signed Id does not find it, so the
    // names of the elements have to be counted as well.
    const std::string outraNFe = "<NFe><infNFe versao=\"4.00\"><ide><cUF>35</cUF></ide><emit><CNPJ>" + kCnpj +
                                 "</CNPJ></emit><total><ICMSTot><vNF>9150.25</vNF></ICMSTot></total></infNFe></NFe>";
    std::string risos = "<!DOCTYPE nfeProc [<!ENTITY a \"ha\">";
    // Defines the entities b to j, each as ten references to the one before. &j; would therefore
    // expand to ten to the ninth power copies of the first text, and the case ends in reasonable
    // time only if nothing is expanded.
    for (int i = 1; i < 10; ++i) {
        risos += "<!ENTITY " + std::string(1, static_cast<char>('a' + i)) + " \"";
        for (int j = 0; j < 10; ++j) risos += "&" + std::string(1, static_cast<char>('a' + i - 1)) + ";";
        risos += "\">";
    }
    risos += "]>";
    struct Caso {
        const char* nome;
        std::string xml, motivo;
    } casos[] = {
        {"a second NFe after the signed one", Troca(boa, "<protNFe", outraNFe + "<protNFe"),
         "o documento traz mais de um elemento NFe (só um é o assinado)"},
        {"a second NFe inside the protocol", Troca(boa, "<nProt>", outraNFe + "<nProt>"),
         "o documento traz mais de um elemento NFe (só um é o assinado)"},
        {"a second infNFe in the NFe", Troca(boa, "</infNFe>", "</infNFe><infNFe versao=\"4.00\"><total/></infNFe>"),
         "o documento traz mais de um elemento infNFe (só um é o assinado)"},
        {"a billion laughs", risos + Troca(boa, "<xNome>EMBALAGENS PAULISTA", "<xNome>&j;"), "documento com DTD"},
        {"a document type after a comment", "<!-- c --><!DOCTYPE nfeProc>" + boa, "documento com DTD"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The additions to the sound document lie outside its signed element, so its signature
        // still matches and the reason must name the surplus element or the document type.
        EXPECT_EQ(VerificaAssinaturaFornecedor(c.xml, kId, vs::edoc_vendor::TJulgamentoAssinante{pasta, "", ""}), c.motivo);
    }
    EXPECT_FALSE(vs::edoc_vendor::TemDeclaracaoDTD(boa));
    // The word DOCTYPE inside a comment declares nothing: the test for a document type has to
    // follow the text's structure and not just search for the word.
    EXPECT_FALSE(vs::edoc_vendor::TemDeclaracaoDTD("<?xml version=\"1.0\"?><!-- <!DOCTYPE x> --><r/>"));

    // Inside the signed element, signed with it, a twin is as much a twin, and a protocol there
    // is the first one: on the caller's parse and on the verifier's own.
    const std::string doc = Processada(kCnpj, "2024-03-14T10:00:13-03:00");
    const std::string idOutro = "NFe35240312345678000190550010000099991000099990";
    // These texts are changed before signing, so their signatures hold and the refusal rests on
    // the structure alone. In one of them the Id is written with a character reference, and must
    // be compared after the reference has been resolved; an Id of another value is no twin and
    // passes.
    struct Dentro {
        const char* nome;
        std::string xml, motivo;
    } dentro[] = {
        {"an NFe inside the element", vs::fakes::AssinaDocumento(Troca(doc, "<emit>", "<NFe/><emit>"), kId),
         "o documento traz mais de um elemento NFe (só um é o assinado)"},
        {"an infNFe inside the element", vs::fakes::AssinaDocumento(Troca(doc, "</emit>", "</emit><infNFe versao=\"4.00\"/>"), kId),
         "o documento traz mais de um elemento infNFe (só um é o assinado)"},
        {"the element's Id again inside it",
         vs::fakes::AssinaDocumento(Troca(doc, "<cUF>", "<cUF Id=\"" + kId + "\">"), kId), "mais de um elemento com Id " + kId},
        {"the element's Id by references inside it",
         vs::fakes::AssinaDocumento(Troca(doc, "<cUF>", "<cUF Id=\"&#78;Fe" + kChave + "\">"), kId), "mais de um elemento com Id " + kId},
        {"another Id inside it", vs::fakes::AssinaDocumento(Troca(doc, "<cUF>", "<cUF Id=\"" + idOutro + "\">"), kId), ""},
        {"a protocol inside it",
         vs::fakes::AssinaDocumento(Troca(doc, "</emit>", "</emit><infProt><digVal>eA==</digVal></infProt>"), kId),
         "o digVal do protocolo de autorização difere do DigestValue do documento"},
    };
    for (const Dentro& c : dentro) {
        SCOPED_TRACE(c.nome);
        pugi::xml_document d;
        // ParseReceivedXml returns the reason of a refusal, so an empty string means that d holds
        // the document.
        ASSERT_EQ(ParseReceivedXml(d, c.xml), "");
        const vs::edoc_vendor::TJulgamentoAssinante j{pasta, "", ""};
        EXPECT_EQ(VerificaAssinaturaFornecedor(c.xml, kId, j, &d), c.motivo);
        // The blank at the end gives bytes that differ from those judged a line above, and without
        // a parse of the caller's the verifier has to read them itself. Both ways must come to the
        // same reason.
        EXPECT_EQ(VerificaAssinaturaFornecedor(c.xml + " ", kId, j), c.motivo);
    }
}

// The check made on the caller's parse of the same bytes says what the check on its own parse
// says, for a sound document in every form and for each change that refuses one.
TEST_F(Verificacao, OnTheCallersParseTheVerdictIsTheSame) {
    // An emission of its own: these bytes were read by no other test.
    const std::string doc = Processada(kCnpj, "2024-03-14T10:00:07-03:00");
    const std::string boa = vs::fakes::AssinaDocumento(doc, kId);
    const size_t ini = boa.find("<Signature"), fim = boa.find("</Signature>") + std::string("</Signature>").size();
    ASSERT_NE(ini, std::string::npos);
    std::string antes = boa;
    antes.erase(ini, fim - ini);
    // As in the test of changes above, the Signature is moved before the element it signs.
    antes.insert(antes.find("<infNFe"), boa.substr(ini, fim - ini));
    const std::string difere = "assinatura difere do calculado";
    const std::string outra = "NFe35240312345678000190550010000099991000099990";
    // id is the element asked for, which in one case is not in the document. The expected reasons
    // are those that the verifier gives on its own parse.
    struct Caso {
        const char* nome;
        std::string xml, id, motivo;
    } casos[] = {
        {"the document as signed", boa, kId, ""},
        {"the Signature before the element", antes, kId, ""},
        {"a comment inside the element", Troca(boa, "<emit>", "<emit><!-- conferido -->"), kId, ""},
        {"the SignatureValue across lines", Troca(boa, "<SignatureValue>", "<SignatureValue>\n"), kId, ""},
        {"a value of the element", Troca(boa, "150.25", "950.25"), kId, difere},
        {"a value of the element, the Signature before it", Troca(antes, "150.25", "950.25"), kId, difere},
        {"the SignedInfo's namespaces", Troca(boa, "<SignedInfo>", "<SignedInfo xmlns:x=\"urn:x\">"), kId, difere},
        {"a namespace declared above the element", Troca(boa, "<nfeProc ", "<nfeProc xmlns:x=\"urn:x\" "), kId, difere},
        {"xml:lang above the element", Troca(boa, "<NFe>", "<NFe xml:lang=\"pt\">"), kId, difere},
        {"an element after the DigestValue", Troca(boa, "</DigestValue>", "</DigestValue><DigestValue/>"), kId, difere},
        // The layout's white space is dropped by the caller's parse, not by the canonical form.
        {"white space put between the signed elements", Troca(Troca(boa, "<ide>", "<ide>\n  "), "</emit>", "</emit>\n"),
         kId, difere},
        {"the element named in another namespace",
         Troca(Troca(boa, "<infNFe ", "<infNFe xmlns=\"urn:outro\" "), "</infNFe>", "</infNFe>"), kId, difere},
        {"an attribute written twice outside the element", Troca(boa, "<protNFe versao=\"4.00\">",
                                                                "<protNFe versao=\"4.00\" versao=\"4.00\">"),
         kId, "XML mal formado"},
        {"a twin beside the document", Troca(boa, "<protNFe", "<infNFe Id=\"" + kId + "\"/><protNFe"), kId,
         "mais de um elemento com Id " + kId},
        {"another document's Id", boa, outra, "elemento " + outra + " ausente"},
        {"a second infNFe in the NFe", Troca(boa, "</infNFe>", "</infNFe><infNFe versao=\"4.00\"><total/></infNFe>"), kId,
         "o documento traz mais de um elemento infNFe (só um é o assinado)"},
        {"another protocol before the document's",
         Troca(boa, "<NFe>", "<protNFe><infProt><digVal>eA==</digVal></infProt></protNFe><NFe>"), kId,
         "o digVal do protocolo de autorização difere do DigestValue do documento"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        pugi::xml_document d;
        // For a text that the caller's parser refuses there is no tree to pass on. A null pointer
        // is given instead, and the verifier must find the fault while reading the text itself.
        const bool lido = ParseReceivedXml(d, c.xml).empty();
        EXPECT_EQ(VerificaAssinaturaFornecedor(c.xml, c.id, vs::edoc_vendor::TJulgamentoAssinante{pasta, "", ""},
                                               lido ? &d : nullptr),
                  c.motivo);
    }
    // Every form of a sound document's text, each signed as it stands, and then changed.
    const std::string formas[] = {
        Troca(doc, "EMBALAGENS PAULISTA", "A &amp; B &lt;C&gt; \"D\" 'E'"),
        Troca(doc, "EMBALAGENS PAULISTA", "A&#13;B&#9;C\nD\r\nE"),
        Troca(doc, "<cUF>", "<cUF obs=\"a&quot;b&#9;c&#10;d&#13;e&lt;f&gt;g&amp;h'i\" b=\"x\ny\">"),
        Troca(Troca(doc, "<cUF>", "<cUF obs=\"\">"), "</emit>", "<IEST/></emit>"),
        Troca(Troca(doc, "<ide>", "<ide>\n  "), "</emit>", "</emit>\r\n\t"),
        Troca(doc, "EMBALAGENS PAULISTA", "<![CDATA[A & B <C>]]>"),
        Troca(doc, "</emit>", "</emit><x:obs xmlns:x=\"urn:velmorra:obs\" x:tipo=\"1\">ok</x:obs>"),
        Troca(doc, "<infNFe ", "<infNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" "),
        Troca(doc, "<emit>", "<emit><?velmorra conferido?>"),
        Troca(doc, "<xNome>", "<xNome>  "),
        // Attributes out of their canonical order: two, and more than an element usually has.
        Troca(doc, "<cUF>", "<cUF z=\"1\" b=\"&lt;2&gt;\">"),
        Troca(doc, "<cUF>", "<cUF l=\"1\" k=\"2\" j=\"3\" i=\"4\" h=\"5\" g=\"6\" f=\"7\" e=\"8\" d=\"9\" c=\"a&#9;b\" bb=\"\" b=\"x\">"),
        // Markup, line ends and letters beyond ASCII past the first sixteen bytes of a text.
        Troca(doc, "EMBALAGENS PAULISTA",
              "EMBALAGENS PAULISTA a\xC3\xA7\xC3\xA3o " + std::string(20, 'z') + "&gt;>\xC3\x81\xC3\x89 " + std::string(33, 'y') +
                  "&amp;\r\n" + std::string(17, 'x') + "\rfim\t" + std::string(16, 'w')),
        // Canonical forms longer than any buffer: one long text, and many short elements.
        Troca(doc, "EMBALAGENS PAULISTA", std::string(70000, 'x') + "&amp;" + std::string(5000, 'y')),
        Troca(doc, "</emit>", [] {
            // Puts 3000 small elements with a numbered attribute behind the issuer's closing tag,
            // so the canonical form grows by many short pieces; the case before it grows by one
            // text of more than 75000 characters.
            std::string obs = "</emit>";
            for (int i = 0; i < 3000; ++i) obs += "<obsCont xCampo=\"c" + std::to_string(i) + "\"><xTexto>t</xTexto></obsCont>";
            return obs;
        }()),
    };
    for (const std::string& forma : formas) {
        // The longest forms have tens of thousands of characters, so the trace shows the beginning
        // of each.
        SCOPED_TRACE(forma.substr(0, 400));
        const std::string assinado = vs::fakes::AssinaDocumento(forma, kId);
        // The text as signed and two changes of it: the first digit of the issuer's CNPJ and the
        // last digit of the total. One lies before the altered part in several forms and the other
        // behind it, so the comparison must cover the element to its end.
        for (const std::string& xml :
             {assinado, Troca(assinado, "<CNPJ>1", "<CNPJ>2"), Troca(assinado, "150.25", "150.26")}) {
            pugi::xml_document d;
            ASSERT_EQ(ParseReceivedXml(d, xml), "");
            // The first text of the three is the one to accept. The other two must be refused on
            // the caller's parse, whose tree holds the changed values too.
            EXPECT_EQ(VerificaAssinaturaFornecedor(xml, kId, vs::edoc_vendor::TJulgamentoAssinante{pasta, "", ""}, &d),
                      xml == assinado ? "" : difere);
        }
    }
}

}  // namespace

namespace {

// A processed NF-e whose infNFe holds `trecho` before its total, signed over `canonica` (the
// fragment's canonical form as written by hand): the digest is SHA-1 of the element's canonical
// form put together from the rules, the SignedInfo written with empty-element tags and signed in
// its canonical form. No canonicalizer of this system takes part in making it.
std::string AssinadaSobre(const std::string& trecho, const std::string& canonica) {
    const std::string dsig = "http://www.w3.org/2000/09/xmldsig#";
    const std::string c14n = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
    // Written without attributes, empty elements or characters that need escaping, so this part
    // reads the same in the document and in its canonical form. All the differences between the
    // two lie in the fragment and in the start tag of infNFe.
    const std::string corpo = "<ide><cUF>35</cUF><dhEmi>2024-03-14T10:00:09-03:00</dhEmi></ide><emit><CNPJ>" + kCnpj +
                              "</CNPJ><xNome>EMBALAGENS PAULISTA</xNome></emit>";
    const std::string total = "<total><ICMSTot><vNF>150.25</vNF></ICMSTot></total>";
    // The canonical start tag as it must come out: the namespace inherited from nfeProc is written
    // on infNFe and Id comes before versao. In the document further down the tag has no namespace
    // and the attributes stand the other way round.
    const std::string forma = "<infNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" Id=\"" + kId + "\" versao=\"4.00\">" + corpo +
                              canonica + total + "</infNFe>";
    // A SHA-1 digest has 20 bytes. The array's size is used below to build the string, since the
    // digest may contain zero bytes.
    unsigned char resumo[20];
    EVP_Digest(forma.data(), forma.size(), resumo, nullptr, EVP_sha1(), nullptr);
    const std::string digest = vs::edoc_vendor::ParaBase64(std::string(reinterpret_cast<char*>(resumo), sizeof resumo));
    // One description in two writings. With canonico the element carries the namespace it inherits
    // from Signature and its empty elements have separate end tags; without it they are written
    // short. Keeping both in one lambda ensures that they differ in nothing else.
    auto Info = [&](bool canonico) {
        auto Vazio = [&](const std::string& nome, const std::string& alg) {
            return "<" + nome + " Algorithm=\"" + alg + (canonico ? "\"></" + nome + ">" : "\"/>");
        };
        return "<SignedInfo" + (canonico ? " xmlns=\"" + dsig + "\"" : std::string()) + ">" +
               Vazio("CanonicalizationMethod", c14n) + Vazio("SignatureMethod", dsig + "rsa-sha1") + "<Reference URI=\"#" + kId +
               "\"><Transforms>" + Vazio("Transform", dsig + "enveloped-signature") + Vazio("Transform", c14n) + "</Transforms>" +
               Vazio("DigestMethod", dsig + "sha1") + "<DigestValue>" + digest + "</DigestValue></Reference></SignedInfo>";
    };
    const auto& signatario = SignatarioFornecedor(kCnpj);
    const vs::edoc_vendor::TCertificadoA1 a1 = vs::edoc_vendor::AbreCertificadoA1(signatario.clientePfx, signatario.senhaPfx, true);
    std::string valor;
    // The signature is made over the canonical writing, while the document carries the short one.
    // A verifier that hashed the SignedInfo as it stands in the text would therefore refuse the
    // document.
    if (!vs::edoc_vendor::AssinaRsaSha1(a1.chave.get(), Info(true), valor)) throw std::runtime_error("RSA-SHA1");
    // The fragment goes into the document as trecho, but the digest was taken over canonica. If
    // canonica is not the canonical form of trecho, the digest cannot match, and this is how the
    // test below tells the right form from the wrong ones. The protocol's digVal repeats the
    // digest, so it adds no refusal of its own.
    return "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe><infNFe versao=\"4.00\" Id=\"" + kId + "\">" +
           corpo + trecho + total + "</infNFe><Signature xmlns=\"" + dsig + "\">" + Info(false) + "<SignatureValue>" +
           vs::edoc_vendor::ParaBase64(valor) + "</SignatureValue><KeyInfo><X509Data><X509Certificate>" +
           vs::edoc_vendor::ParaBase64(a1.certificadoDer) +
           "</X509Certificate></X509Data></KeyInfo></Signature></NFe><protNFe versao=\"4.00\"><infProt><chNFe>" + kChave +
           "</chNFe><nProt>135240000000001</nProt><digVal>" + digest + "</digVal></infProt></protNFe></nfeProc>";
}

// The canonical form of what a document's text writes, as the W3C rules for C14N 1.0 give it
// (their own examples where they have one): a signature over that form holds on the caller's
// parse, on the verifier's own and for the XML-DSig library; a signature over a form one
// character off is refused everywhere.
TEST_F(Verificacao, TheElementsCanonicalFormIsTheOneTheW3CRulesGive) {
    // errada: the forms a canonicalizer off the rules would write.
    struct Caso {
        const char* nome;
        std::string trecho, canonica;
        std::vector<std::string> erradas;
    } casos[] = {
        // The W3C C14N example of start and end tags, its elements without namespaces.
        {"empty elements, attributes sorted, white space in tags",
         "<e1   /><e2   ></e2><e3   name = \"elem3\"   id=\"elem3\"   /><e4   name=\"elem4\"   id=\"elem4\"   ></e4>",
         "<e1></e1><e2></e2><e3 id=\"elem3\" name=\"elem3\"></e3><e4 id=\"elem4\" name=\"elem4\"></e4>",
         {"<e1></e1><e2></e2><e3 name=\"elem3\" id=\"elem3\"></e3><e4 id=\"elem4\" name=\"elem4\"></e4>",
          "<e1/><e2></e2><e3 id=\"elem3\" name=\"elem3\"></e3><e4 id=\"elem4\" name=\"elem4\"></e4>"}},
        // Its elements with namespaces: declarations first and each once, then the attributes
        // by namespace URI and local name; beneath the NF-e's default namespace, e6's xmlns="" is
        // a change of the default and is rendered.
        {"namespace declarations and qualified attributes",
         "<e5 a:attr=\"out\" b:attr=\"sorted\" attr2=\"all\" attr=\"I'm\" xmlns:b=\"http://www.ietf.org\" "
         "xmlns:a=\"http://www.w3.org\" xmlns=\"http://example.org\"/><e6 xmlns=\"\" xmlns:a=\"http://www.w3.org\"><e7 "
         "xmlns=\"http://www.ietf.org\"><e8 xmlns=\"\" xmlns:a=\"http://www.w3.org\"><e9 xmlns=\"\" "
         "xmlns:a=\"http://www.ietf.org\"/></e8></e7></e6>",
         "<e5 xmlns=\"http://example.org\" xmlns:a=\"http://www.w3.org\" xmlns:b=\"http://www.ietf.org\" attr=\"I'm\" "
         "attr2=\"all\" b:attr=\"sorted\" a:attr=\"out\"></e5><e6 xmlns=\"\" xmlns:a=\"http://www.w3.org\"><e7 "
         "xmlns=\"http://www.ietf.org\"><e8 xmlns=\"\"><e9 xmlns:a=\"http://www.ietf.org\"></e9></e8></e7></e6>",
         {"<e5 xmlns=\"http://example.org\" xmlns:a=\"http://www.w3.org\" xmlns:b=\"http://www.ietf.org\" attr=\"I'm\" "
         "attr2=\"all\" a:attr=\"out\" b:attr=\"sorted\"></e5><e6 xmlns=\"\" xmlns:a=\"http://www.w3.org\"><e7 "
         "xmlns=\"http://www.ietf.org\"><e8 xmlns=\"\"><e9 xmlns:a=\"http://www.ietf.org\"></e9></e8></e7></e6>",
         "<e5 xmlns=\"http://example.org\" xmlns:a=\"http://www.w3.org\" xmlns:b=\"http://www.ietf.org\" attr=\"I'm\" "
         "attr2=\"all\" b:attr=\"sorted\" a:attr=\"out\"></e5><e6 xmlns:a=\"http://www.w3.org\"><e7 "
         "xmlns=\"http://www.ietf.org\"><e8 xmlns=\"\"><e9 xmlns:a=\"http://www.ietf.org\"></e9></e8></e7></e6>",
         "<e5 xmlns=\"http://example.org\" xmlns:a=\"http://www.w3.org\" xmlns:b=\"http://www.ietf.org\" attr=\"I'm\" "
         "attr2=\"all\" b:attr=\"sorted\" a:attr=\"out\"></e5><e6 xmlns=\"\" xmlns:a=\"http://www.w3.org\"><e7 "
         "xmlns=\"http://www.ietf.org\" xmlns:a=\"http://www.w3.org\"><e8 xmlns=\"\"><e9 xmlns:a=\"http://www.ietf.org\"></e9></e8></e7></e6>"}},
        // Its example of character modifications and references, without its document type (the
        // attributes are then all CDATA) and its CDATA section.
        {"character references, line ends and escaping",
         "\n   <text>First line&#x0d;&#10;Second line</text>\n   <value>&#x32;</value>\n   <compute "
         "expr='value>\"0\" &amp;&amp; value&lt;\"10\" ?\"valid\":\"error\"'>valid</compute>\n   <norm attr=' &apos;   "
         "&#x20;&#13;&#xa;&#9;   &apos; '/>\n   <normNames attr='   A   &#x20;&#13;&#xa;&#9;   B   '/>\n",
         "\n   <text>First line&#xD;\nSecond line</text>\n   <value>2</value>\n   <compute "
         "expr=\"value>&quot;0&quot; &amp;&amp; value&lt;&quot;10&quot; ?&quot;valid&quot;:&quot;error&quot;\">valid</compute>\n"
         "   <norm attr=\" '    &#xD;&#xA;&#x9;   ' \"></norm>\n   <normNames attr=\"   A    &#xD;&#xA;&#x9;   B   "
         "\"></normNames>\n",
         {"\n   <text>First line&#xD;\nSecond line</text>\n   <value>2</value>\n   <compute "
         "expr=\"value&gt;&quot;0&quot; &amp;&amp; value&lt;&quot;10&quot; ?&quot;valid&quot;:&quot;error&quot;\">valid</compute>\n"
         "   <norm attr=\" '    &#xD;&#xA;&#x9;   ' \"></norm>\n   <normNames attr=\"   A    &#xD;&#xA;&#x9;   B   "
         "\"></normNames>\n",
         "\n   <text>First line\r\nSecond line</text>\n   <value>2</value>\n   <compute "
         "expr=\"value>&quot;0&quot; &amp;&amp; value&lt;&quot;10&quot; ?&quot;valid&quot;:&quot;error&quot;\">valid</compute>\n"
         "   <norm attr=\" '    &#xD;&#xA;&#x9;   ' \"></norm>\n   <normNames attr=\"   A    &#xD;&#xA;&#x9;   B   "
         "\"></normNames>\n",
         "\n   <text>First line&#xD;\nSecond line</text>\n   <value>2</value>\n   <compute "
         "expr=\"value>&quot;0&quot; &amp;&amp; value&lt;&quot;10&quot; ?&quot;valid&quot;:&quot;error&quot;\">valid</compute>\n"
         "   <norm attr=\" '    &#xD;&#xA;&#x9;   ' \"></norm>\n   <normNames attr=\"A &#xD;&#xA;&#x9; B\"></normNames>\n"}},
        {"a CDATA section",
         "<compute><![CDATA[value>\"0\" && value<\"10\" ?\"valid\":\"error\"]]></compute>",
         "<compute>value&gt;\"0\" &amp;&amp; value&lt;\"10\" ?\"valid\":\"error\"</compute>",
         {"<compute>value>\"0\" &amp;&amp; value&lt;\"10\" ?\"valid\":\"error\"</compute>",
          "<compute><![CDATA[value>\"0\" && value<\"10\" ?\"valid\":\"error\"]]></compute>"}},
        // Line ends of the text read as one line feed (a character reference keeps its CR), and
        // white space of a value read as spaces before it is escaped.
        {"line ends and white space in text and values",
         "<obs b='x&#9;y&#10;z&#13;w' a=\"t\tu\nv\r\nw\rx\">a\r\nb\rc\td&#13;</obs>",
         "<obs a=\"t u v w x\" b=\"x&#x9;y&#xA;z&#xD;w\">a\nb\nc\td&#xD;</obs>",
         {"<obs a=\"t&#x9;u v w x\" b=\"x&#x9;y&#xA;z&#xD;w\">a\nb\nc\td&#xD;</obs>",
          "<obs a=\"t&#x9;u&#xA;v&#xD;&#xA;w&#xD;x\" b=\"x&#x9;y&#xA;z&#xD;w\">a\nb\nc\td&#xD;</obs>",
          "<obs a=\"t u v  w x\" b=\"x&#x9;y&#xA;z&#xD;w\">a\nb\nc\td&#xD;</obs>",
          "<obs a=\"t u v w x\" b=\"x y z w\">a\nb\nc\td&#xD;</obs>",
          "<obs a=\"t u v w x\" b=\"x&#x9;y&#xA;z&#xD;w\">a&#xD;\nb&#xD;c\td&#xD;</obs>",
          "<obs a=\"t u v w x\" b=\"x&#x9;y&#xA;z&#xD;w\">a\nb\nc\td\n</obs>"}},
        {"markup characters and quotes",
         "<obs q='\"1\" &apos;2&apos;' r=\"&lt;&gt;&amp;\">&lt;&#x3E;&amp;&quot;&apos;>\"'</obs>",
         "<obs q=\"&quot;1&quot; '2'\" r=\"&lt;>&amp;\">&lt;&gt;&amp;\"'&gt;\"'</obs>",
         {"<obs q=\"&quot;1&quot; '2'\" r=\"&lt;&gt;&amp;\">&lt;&gt;&amp;\"'&gt;\"'</obs>",
          "<obs q=\"&quot;1&quot; &apos;2&apos;\" r=\"&lt;>&amp;\">&lt;&gt;&amp;\"'&gt;\"'</obs>",
          "<obs q=\"&quot;1&quot; '2'\" r=\"&lt;>&amp;\">&lt;>&amp;\"'>\"'</obs>",
          "<obs q=\"&quot;1&quot; '2'\" r=\"&lt;>&amp;\">&lt;&gt;&amp;&quot;'&gt;&quot;'</obs>"}},
        {"characters by reference beyond ASCII",
         "<obs>&#233;&#xE9;\xC3\xA9&#x20AC;&#x1F600;</obs>", "<obs>\xC3\xA9\xC3\xA9\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80</obs>",
         {"<obs>&#233;\xC3\xA9\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80</obs>", "<obs>\xC3\xA9\xC3\xA9\xC3\xA9&#x20AC;&#x1F600;</obs>"}},
        {"comments left out, end tags and an empty element with attributes",
         "<obs>x<!-- um -->y<!--\n-->z</obs   ><c k=\"1\" j='2'/>", "<obs>xyz</obs><c j=\"2\" k=\"1\"></c>",
         {"<obs>x<!-- um -->y<!--\n-->z</obs><c j=\"2\" k=\"1\"></c>", "<obs>xyz</obs><c k=\"1\" j=\"2\"></c>",
          "<obs>xyz</obs><c j=\"2\" k=\"1\"/>"}},
        {"an attribute out of order among plain ones",
         "<obs a=\"1\" c=\"3\" b=\"2\"><p x=\"1\">t</p></obs>", "<obs a=\"1\" b=\"2\" c=\"3\"><p x=\"1\">t</p></obs>",
         {"<obs a=\"1\" c=\"3\" b=\"2\"><p x=\"1\">t</p></obs>"}},
    };
    const std::string difere = "assinatura difere do calculado";
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Pointers to the right form and then to the wrong ones. They refer to strings inside
        // casos, which does not change while they are in use.
        std::vector<const std::string*> formas{&c.canonica};
        for (const std::string& e : c.erradas) formas.push_back(&e);
        for (const std::string* forma : formas) {
            SCOPED_TRACE(*forma);
            const std::string xml = AssinadaSobre(c.trecho, *forma);
            // The right form is recognised by its address and not by its text, so it does not
            // depend on the position in the list or on a comparison of long strings.
            const std::string motivo = forma == &c.canonica ? "" : difere;
            // The library must agree on each form, right or wrong. This checks the expectations
            // themselves: a canonical form written wrongly in the table would show here and not be
            // blamed on the verifier.
            EXPECT_EQ(AceitaPelaBiblioteca(xml, kId), motivo.empty());
            pugi::xml_document d;
            ASSERT_EQ(ParseReceivedXml(d, xml), "");
            const vs::edoc_vendor::TJulgamentoAssinante j{pasta, "", ""};
            // The two calls take different ways to the element: this one uses the caller's parse,
            // the next reads the text itself. They must agree for each form.
            EXPECT_EQ(VerificaAssinaturaFornecedor(xml, kId, j, &d), motivo);
            EXPECT_EQ(VerificaAssinaturaXml(xml, kId), motivo);
            // After a byte order mark, and declared UTF-8.
            for (const std::string& antes : {std::string("\xEF\xBB\xBF"), std::string("<?xml version=\"1.0\" encoding='utf-8'?>\n")}) {
                pugi::xml_document e;
                ASSERT_EQ(ParseReceivedXml(e, antes + xml), "");
                EXPECT_EQ(VerificaAssinaturaFornecedor(antes + xml, kId, j, &e), motivo);
            }
        }
    }
}

// The element is read where the parse found it: in a text the parser read converted (Latin-1
// here, each accented letter two bytes once read) the same offsets fall elsewhere in the bytes,
// where a copy of the signed element in a comment lies in wait beside a changed one.
TEST_F(Verificacao, TheSignedElementIsTheOneTheParseRead) {
    const std::string boa = vs::fakes::AssinaDocumento(Processada(kCnpj, "2024-03-14T10:00:11-03:00"), kId);
    // 9 is the length of </infNFe>, so copia below holds the complete signed element.
    const size_t ini = boa.find("<infNFe"), fim = boa.find("</infNFe>") + 9;
    const std::string copia = boa.substr(ini, fim - ini);
    // Both amounts have six characters, so the changed document is as long as the sound one and
    // the positions taken from boa remain valid in it.
    const std::string mudada = Troca(boa, "150.25", "950.25");
    // The parser reads the real element k bytes further on than it lies: the copy lies there.
    const size_t k = mudada.size() - ini + 4;
    // The changed document is the one that is parsed; the sound copy stands behind it in a
    // comment. A verifier that applied the parse's positions to the original bytes would hash the
    // copy and accept a total that nobody signed.
    const std::string xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!--" + std::string(k, '\xE9') + "-->" + mudada + "<!--" +
                            copia + "-->";
    pugi::xml_document d;
    ASSERT_EQ(ParseReceivedXml(d, xml), "");
    // The refusal shows that what was compared is the element the parse holds, with its changed
    // total.
    EXPECT_EQ(VerificaAssinaturaFornecedor(xml, kId, vs::edoc_vendor::TJulgamentoAssinante{pasta, "", ""}, &d),
              "assinatura difere do calculado");
    // Unchanged, the same Latin-1 text holds.
    const std::string inteira = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!--" + std::string(k, '\xE9') + "-->" + boa;
    pugi::xml_document e;
    ASSERT_EQ(ParseReceivedXml(e, inteira), "");
    EXPECT_EQ(VerificaAssinaturaFornecedor(inteira, kId, vs::edoc_vendor::TJulgamentoAssinante{pasta, "", ""}, &e), "");
}

}  // namespace
