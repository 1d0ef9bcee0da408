// The fake tax authority: request checks, schema validation, signature verification and the
// published reply layouts.

#include "tests/support/fakes/SefazFake.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <pugixml.hpp>
#include <xmlsec/crypto.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "erpdb/demo/DemoData.h"
#include "platform/edoc_vendor/Processado.h"
#include "platform/edoc_vendor/XmlSec.h"
#include "platform/os/Zip.h"
#include "tests/support/fakes/DocumentoAssinado.h"
#include "tests/support/PastasDoPrograma.h"

namespace vs::fakes {

namespace {

// ---------------------------------------------------------------- certificates

// A holder's key: RSA, as the authority's signatures are RSA-SHA1.
EVP_PKEY* NovaChave() { return EVP_RSA_gen(2048); }
// An authority's or the TLS server's key: elliptic, made in a moment where an RSA key takes a
// good part of a fresh start.
EVP_PKEY* ChaveDeAC() { return EVP_EC_gen("P-256"); }

// A validity from a day count around now, or (`fixa`) from 2000-01-01 to 2049-12-31.
X509* NovoCertificado(EVP_PKEY* chave, const std::string& cn, X509* emissor, EVP_PKEY* chaveEmissor, bool ca,
                      bool servidor, long desdeDias, long ateDias, bool fixa = false, const std::string& san = "",
                      const std::string& usoChave = "") {
    // Gives each certificate of the process its own serial number. GeraCrlFornecedores revokes by
    // serial, so two certificates of one issuer sharing a number would be revoked together.
    static std::atomic<long> serial{1000};
    X509* x = X509_new();
    // The version field counts from zero: 2 means X.509 v3, the version that may carry the
    // extensions added below.
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), serial++);
    if (fixa) {
        ASN1_TIME_set_string(X509_getm_notBefore(x), "20000101000000Z");
        ASN1_TIME_set_string(X509_getm_notAfter(x), "20491231235959Z");
    } else {
        // Day counts are relative to now. With -1 and 365 the certificate has been valid since
        // yesterday and lasts a year; with -30 and -1 it ended yesterday.
        X509_gmtime_adj(X509_getm_notBefore(x), desdeDias * 86400);
        X509_gmtime_adj(X509_getm_notAfter(x), ateDias * 86400);
    }
    X509_set_pubkey(x, chave);
    X509_NAME* nome = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(nome, "C", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("BR"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(nome, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("ICP-Teste"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(cn.c_str()), -1, -1, 0);
    // Without an issuer the certificate names itself as issuer, and the signature below then uses
    // its own key, which makes it self-signed. The name is copied here, so the subject entries
    // must already be in place.
    X509_set_issuer_name(x, emissor ? X509_get_subject_name(emissor) : nome);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The extensions are built from strings that may refer to the issuer and the subject, so the
    // context gets both. No configuration database is attached, which means each value must be
    // complete in itself.
    X509V3_set_ctx(&ctx, emissor ? emissor : x, x, nullptr, nullptr, 0);
    auto ext = [&](int nid, const char* valor) {
        X509_EXTENSION* e = X509V3_EXT_conf_nid(nullptr, &ctx, nid, valor);
        // X509_add_ext stores a copy (at the end, because of -1), so the extension made here is
        // still ours to free.
        X509_add_ext(x, e, -1);
        X509_EXTENSION_free(e);
    };
    ext(NID_basic_constraints, ca ? "critical,CA:TRUE" : "CA:FALSE");
    // cRLSign is needed besides keyCertSign, because the suppliers' authority also signs the
    // revocation list in GeraCrlFornecedores.
    if (ca) ext(NID_key_usage, "critical,keyCertSign,cRLSign");
    // The server certificate must name the loopback address, since a TLS client compares the host
    // it dialled with these entries.
    if (servidor) ext(NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    if (!san.empty()) ext(NID_subject_alt_name, san.c_str());
    if (!usoChave.empty()) ext(NID_key_usage, usoChave.c_str());
    // Signing comes last because the signature covers everything set above; a later change would
    // invalidate it. The result belongs to the caller, who frees it.
    X509_sign(x, chaveEmissor ? chaveEmissor : chave, EVP_sha256());
    return x;
}

// Either part may be null and is then left out, which is how Gera writes the server's certificate
// and key to separate files. The key is written without a passphrase.
void GravaPem(const std::string& arquivo, X509* cert, EVP_PKEY* chave) {
    FILE* f = std::fopen(arquivo.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + arquivo);
    if (cert) PEM_write_X509(f, cert);
    if (chave) PEM_write_PrivateKey(f, chave, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
}

// ---------------------------------------------------------------- texts

std::string Gzip64(const std::string& texto) {
    const std::string out = vs::os::Gzip(texto, Z_DEFAULT_COMPRESSION);
    // Base64 turns each started group of 3 bytes into 4 characters, and EVP_EncodeBlock adds a
    // terminating NUL. For 10 bytes that is 4 * 4 + 1 = 17; the returned length, 16, leaves the
    // NUL out and the resize drops it.
    std::string b64(4 * ((out.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(b64.data()), reinterpret_cast<const unsigned char*>(out.data()),
                            static_cast<int>(out.size()));
    b64.resize(static_cast<size_t>(n));
    return b64;
}

// Strips the prefix: "soap:Body" gives "Body", and a name without a colon is returned whole. The
// sender picks its prefixes freely, so elements are recognised by this name together with Ns.
std::string Local(const char* nome) {
    std::string n = nome;
    size_t p = n.find(':');
    return p == std::string::npos ? n : n.substr(p + 1);
}

// pugixml does not resolve namespaces, so this climbs from the element to the nearest ancestor
// that declares its prefix. For "soap:Body" it looks for "xmlns:soap" on Body and then on
// Envelope; an element without a prefix looks for plain "xmlns". "" means that no declaration was
// found.
std::string Ns(pugi::xml_node n) {
    std::string nome = n.name();
    size_t p = nome.find(':');
    std::string attr = p == std::string::npos ? "xmlns" : "xmlns:" + nome.substr(0, p);
    for (pugi::xml_node a = n; a; a = a.parent())
        if (pugi::xml_attribute at = a.attribute(attr.c_str())) return at.value();
    return "";
}

// First child element with that local name, or a null node. A null node has no children, so calls
// can be nested, as Mensagem does for Envelope, Body and operation, with one test at the end.
pugi::xml_node Filho(pugi::xml_node n, const std::string& local) {
    for (pugi::xml_node c : n.children())
        if (c.type() == pugi::node_element && Local(c.name()) == local) return c;
    return {};
}

// The clock is moved back three hours and then formatted as UTC, so the result does not depend on
// the machine's time zone: 15:00:00 UTC becomes 12:00:00-03:00.
std::string Agora() {
    std::time_t t = std::time(nullptr) - 3 * 3600;
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S-03:00", std::gmtime(&t));
    return buf;
}

// The body is pasted in as it stands, so callers must pass well-formed XML.
std::string Soap(const std::string& corpo) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
           "<soap:Body>" + corpo + "</soap:Body></soap:Envelope>";
}

// Used for requests that cannot be read as the expected message. A fiscal rejection is a different
// thing: it goes through Resposta with HTTP 200 and carries its code in cStat.
Reply Falha(int status, const std::string& motivo) {
    return Reply{status,
                 Soap("<soap:Fault><soap:Code><soap:Value>soap:Sender</soap:Value></soap:Code><soap:Reason>"
                      "<soap:Text xml:lang=\"pt\">" + motivo + "</soap:Text></soap:Reason></soap:Fault>"),
                 "application/soap+xml; charset=utf-8"};
}

Reply Resposta(const std::string& corpo) { return Reply{200, Soap(corpo), "application/soap+xml; charset=utf-8"}; }

// ---------------------------------------------------------------- schemas and signature

// The authority refuses a message with edit characters (line breaks, tabs) between two of its
// tags (reject 588): "" when there are none, else where they were found.
std::string CaracteresDeEdicao(const std::string& xml) {
    auto edicao = [](char c) { return c == '\r' || c == '\n' || c == '\t'; };
    // Looks at the whitespace after each '>' and reports it when it holds an edit character and is
    // followed directly by another tag. "<a>\n<b>" is reported as after "<a>", while "<a> <b>" and
    // "<a>\ntext" pass.
    for (size_t i = xml.find('>'); i != std::string::npos; i = xml.find('>', i + 1)) {
        size_t j = i + 1;
        bool achou = false;
        while (j < xml.size() && std::isspace(static_cast<unsigned char>(xml[j]))) achou = achou || edicao(xml[j++]);
        if (achou && j < xml.size() && xml[j] == '<') {
            // Goes back to the '<' of the tag that ended at i, so that the message can quote the
            // whole tag.
            const size_t ini = xml.rfind('<', i);
            return "caracteres de edição depois de " + xml.substr(ini, i + 1 - ini);
        }
    }
    return "";
}
const char* const kMotivo588 =
    "Rejeição: Não é permitida a presença de caracteres de edição no início/fim da mensagem ou entre as tags da mensagem";

// Validates messages against XSD files, keeping each parsed schema by file name because the same
// few serve every request. One mutex covers the cache and erro_, so validations run one after
// another, independently of the state mutex in Impl.
class Esquemas {
public:
    explicit Esquemas(std::string pasta) : pasta_(std::move(pasta)) {}
    ~Esquemas() {
        for (auto& [k, s] : cache_) xmlSchemaFree(s);
    }
    // "" when valid (or without a schema folder), else the first error.
    std::string Valida(const std::string& xml, const std::string& arquivo) {
        if (pasta_.empty()) return "";
        std::lock_guard<std::mutex> lock(mutex_);
        // A reference into the map, so the assignment below fills the cache. A schema that fails
        // to parse leaves a null entry, and the next call tries it again.
        xmlSchemaPtr& s = cache_[arquivo];
        if (!s) {
            std::string caminho = pasta_ + "/" + arquivo;
            xmlSchemaParserCtxtPtr pc = xmlSchemaNewParserCtxt(caminho.c_str());
            s = xmlSchemaParse(pc);
            xmlSchemaFreeParserCtxt(pc);
            if (!s) return "esquema ilegível: " + caminho;
        }
        // Parsed with libxml2 because its schema validator works on that tree. XML_PARSE_NONET
        // keeps the parser from fetching anything over the network.
        xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "msg.xml", "UTF-8", XML_PARSE_NONET);
        if (!doc) return "XML mal formado";
        erro_.clear();
        xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(s);
        // libxml2 calls this for every problem it finds and the first message is kept. The lambda
        // captures nothing, as it has to convert to a C function pointer; it reaches erro_ through
        // the ctx argument.
        xmlSchemaSetValidStructuredErrors(vc, [](void* ctx, xmlErrorPtr e) {
            auto* erro = static_cast<std::string*>(ctx);
            if (erro->empty() && e && e->message) *erro = e->message;
        }, &erro_);
        int rc = xmlSchemaValidateDoc(vc, doc);
        xmlSchemaFreeValidCtxt(vc);
        xmlFreeDoc(doc);
        // Callers take "" as valid, so a failure that brought no message still needs some text.
        if (rc != 0 && erro_.empty()) erro_ = "inválido";
        return rc == 0 ? "" : erro_;
    }

private:
    std::string pasta_;
    std::map<std::string, xmlSchemaPtr> cache_;
    std::string erro_;
    std::mutex mutex_;
};

// Blanks and line breaks are removed first, since certificate text is often wrapped.
// EVP_DecodeBlock counts the padding as output bytes, so one byte is taken off for each '=':
// "QUI=" decodes to 3 bytes, less 1, giving "AB". Malformed input gives "".
std::string DecodeB64(const std::string& t) {
    std::string limpo;
    for (char c : t)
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

// Depth-first search in document order through the siblings of n and everything below them, for an
// element whose Id attribute equals id. Null when there is none.
xmlNodePtr ElementoId(xmlNodePtr n, const std::string& id) {
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        xmlChar* v = xmlGetProp(n, BAD_CAST "Id");
        bool ok = v && id == reinterpret_cast<char*>(v);
        // xmlGetProp returns an allocated copy, so it is freed on each turn, whether it matched or
        // not.
        xmlFree(v);
        if (ok) return n;
        if (xmlNodePtr c = ElementoId(n->children, id)) return c;
    }
    return nullptr;
}

// The signer's certificate decoded from its DER, kept for the next request with the same bytes:
// the companies sign every event with one certificate.
std::shared_ptr<X509> CertificadoDe(const std::string& der) {
    static std::mutex m;
    static std::vector<std::pair<std::string, std::shared_ptr<X509>>> lidos;
    // The lock also covers decoding, so two requests with the same new certificate do not both add
    // it.
    std::lock_guard<std::mutex> lock(m);
    for (const auto& [bytes, cert] : lidos)
        if (bytes == der) return cert;
    const unsigned char* pd = reinterpret_cast<const unsigned char*>(der.data());
    // d2i_X509 yields null for bytes that are not a certificate. That null is handed back but not
    // remembered.
    std::shared_ptr<X509> cert(d2i_X509(nullptr, &pd, static_cast<long>(der.size())), X509_free);
    if (!cert) return cert;
    // At 16 entries the oldest one goes. A caller still using that certificate keeps it alive
    // through its shared_ptr.
    if (lidos.size() >= 16) lidos.erase(lidos.begin());
    lidos.emplace_back(der, cert);
    return cert;
}

// "" when the event's signature holds: one Signature after the info element, referring to its
// Id, with the algorithms the authority requires, a signer certificate issued by the test CA
// and a digest and signature value that verify.
std::string VerificaAssinatura(const std::string& xml, const std::string& id, X509* ca) {
    // The xmlsec library must be initialised before its calls below. The work is then done in two
    // passes: pugixml checks the structure so that a refusal can name its reason, and xmlsec
    // recomputes the digest and the signature value.
    vs::edoc_vendor::IniciaXmlSec();
    pugi::xml_document p;
    p.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    std::string erro;
    // Keeps the first failure, so the order of the checks decides which message is reported. Later
    // checks still run after a failure and must cope with missing nodes; the returns in between
    // stand where the next step depends on what was just checked.
    auto exige = [&](bool cond, const std::string& e) {
        if (!cond && erro.empty()) erro = e;
    };
    pugi::xml_node sig = p.select_node("//*[local-name()='Signature']").node();
    exige(sig, "sem assinatura");
    if (!erro.empty()) return erro;
    exige(Ns(sig) == "http://www.w3.org/2000/09/xmldsig#", "assinatura fora do namespace xmldsig");
    // A missing element gives "" here, which fails the comparison and is reported like a wrong
    // algorithm.
    auto alg = [&](const char* caminho) {
        return std::string(sig.select_node(caminho).node().attribute("Algorithm").value());
    };
    exige(alg(".//*[local-name()='CanonicalizationMethod']") == "http://www.w3.org/TR/2001/REC-xml-c14n-20010315",
          "canonicalização diferente de C14N");
    exige(alg(".//*[local-name()='SignatureMethod']") == "http://www.w3.org/2000/09/xmldsig#rsa-sha1",
          "método de assinatura diferente de RSA-SHA1");
    exige(alg(".//*[local-name()='DigestMethod']") == "http://www.w3.org/2000/09/xmldsig#sha1", "resumo diferente de SHA-1");
    auto refs = sig.select_nodes(".//*[local-name()='Reference']");
    // Ties the signature to the element the caller names: for Id "NFe35..." the single reference
    // has to be "#NFe35...". A signature over some other element is refused here.
    exige(refs.size() == 1 && std::string(refs.first().node().attribute("URI").value()) == "#" + id,
          "a referência não é o elemento " + id);
    auto transforms = sig.select_nodes(".//*[local-name()='Transform']");
    // The order counts as well as the number: the signature is taken out first and the rest is
    // then canonicalised. Testing the size first keeps the indexing below within range.
    exige(transforms.size() == 2 &&
              std::string(transforms[0].node().attribute("Algorithm").value()) ==
                  "http://www.w3.org/2000/09/xmldsig#enveloped-signature" &&
              std::string(transforms[1].node().attribute("Algorithm").value()) ==
                  "http://www.w3.org/TR/2001/REC-xml-c14n-20010315",
          "transformações diferentes de enveloped + C14N");
    auto certs = sig.select_nodes(".//*[local-name()='X509Certificate']");
    exige(certs.size() == 1, "certificado do assinante ausente");
    if (!erro.empty()) return erro;

    std::string der = DecodeB64(certs.first().node().child_value());
    std::shared_ptr<X509> cert = CertificadoDe(der);
    // X509_verify checks the certificate's own signature against the authority's public key. It
    // returns 1 on success and 0 or a negative value otherwise, hence the comparison with 1.
    exige(cert && X509_verify(cert.get(), X509_get0_pubkey(ca)) == 1, "certificado do assinante não emitido pela AC de teste");
    if (!erro.empty()) return erro;

    // A second parse, since xmlsec works on a libxml2 tree and not on the pugixml one.
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "evento.xml", "UTF-8", XML_PARSE_NONET);
    if (!doc) return "XML mal formado";
    xmlNodePtr alvo = ElementoId(xmlDocGetRootElement(doc), id);
    // Without a DTD libxml2 does not know that "Id" is an identifier, so the reference "#..."
    // would lead nowhere. Registering the attribute lets xmlsec find the signed element.
    if (alvo) xmlAddID(nullptr, doc, BAD_CAST id.c_str(), xmlHasProp(alvo, BAD_CAST "Id"));
    xmlNodePtr no = xmlSecFindNode(xmlDocGetRootElement(doc), xmlSecNodeSignature, xmlSecDSigNs);
    xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(nullptr);
    // The key comes from the certificate checked above. The context takes it over and releases it
    // when destroyed.
    ctx->signKey = vs::edoc_vendor::ChaveAberta(X509_get0_pubkey(cert.get()));
    // xmlSecDSigCtxVerify returning 0 or more just means that the processing went through; whether
    // the signature matches is told by status, so both are tested. The conditions before it stop
    // the call when the element, the signature or the key is missing.
    bool ok = alvo && no && ctx->signKey && xmlSecDSigCtxVerify(ctx, no) >= 0 && ctx->status == xmlSecDSigStatusSucceeded;
    xmlSecDSigCtxDestroy(ctx);
    xmlFreeDoc(doc);
    return ok ? "" : "assinatura difere do calculado";
}

// A document waiting in the distribution queue. PublicaNFe and PublicaCTe fill the first five
// fields by position, so their order must not change without changing those two.
struct Documento {
    // nsu is padded to fifteen digits, which lets the distribution service compare two of them as
    // text.
    std::string chave, xml, schema, nsu;
    bool cte = false;
    // The docZip of `xml`, made on the first answer that carries it.
    std::string zip, zipDe;
    const std::string& Zip() {
        // zipDe remembers the text the archive was made from, so a changed xml is compressed again
        // and an unchanged one is not. This writes to the object, so the distribution handler
        // calls it with the state mutex held.
        if (zip.empty() || zipDe != xml) zip = Gzip64(xml), zipDe = xml;
        return zip;
    }
};

}  // namespace

// ---------------------------------------------------------------- certificates

std::string SefazCertificados::GeraCA(const std::string& arquivo) {
    // An authority unrelated to the one Gera creates: a client that accepts this file alone will
    // refuse the fake's TLS certificate. The key is dropped after signing, so nothing else can be
    // issued under it. The path is returned so that the call can be used directly as an argument.
    EVP_PKEY* k = ChaveDeAC();
    X509* c = NovoCertificado(k, "AC Outra", nullptr, nullptr, true, false, -1, 365);
    GravaPem(arquivo, c, nullptr);
    X509_free(c);
    EVP_PKEY_free(k);
    return arquivo;
}

// Creates an authority and two certificates issued by it, one for the TLS server and one for the
// client company. The same authority therefore serves both ends of the connection, and SefazFake
// loads it again to check who signed a message. The client's key is RSA because it also signs
// documents.
SefazCertificados SefazCertificados::Gera(const std::string& pasta, const std::string& cnpj, const std::string& senha,
                                          bool vencido) {
    std::filesystem::create_directories(pasta);
    SefazCertificados r;
    r.pasta = pasta;
    r.cnpj = cnpj;
    r.senhaPfx = senha;
    r.caPem = pasta + "/ac.pem";
    r.servidorCert = pasta + "/sefaz.pem";
    r.servidorChave = pasta + "/sefaz.key";
    r.clientePfx = pasta + "/empresa.pfx";
    EVP_PKEY* kca = ChaveDeAC();
    X509* ca = NovoCertificado(kca, "AC Teste Sefaz", nullptr, nullptr, true, false, -1, 365);
    EVP_PKEY* ks = ChaveDeAC();
    X509* s = NovoCertificado(ks, "127.0.0.1", ca, kca, false, true, -1, 365);
    EVP_PKEY* kc = NovaChave();
    // An expired client certificate runs from 30 days ago until yesterday, so it is well formed
    // and correctly issued but out of date. The normal one runs from yesterday for a year.
    X509* c = NovoCertificado(kc, "EMPRESA TESTE:" + cnpj, ca, kca, false, false, vencido ? -30 : -1, vencido ? -1 : 365);
    GravaPem(r.caPem, ca, nullptr);
    GravaPem(r.servidorCert, s, nullptr);
    GravaPem(r.servidorChave, nullptr, ks);
    // The archive holds the company's key and certificate without the authority's. The zeros leave
    // the encryption algorithms and iteration counts to the library's defaults.
    PKCS12* p12 = PKCS12_create(senha.c_str(), "empresa", kc, c, nullptr, 0, 0, 0, 0, 0);
    FILE* f = std::fopen(r.clientePfx.c_str(), "wb");
    i2d_PKCS12_fp(f, p12);
    std::fclose(f);
    // The archive contains a private key, so access is narrowed to the owner.
    std::filesystem::permissions(r.clientePfx, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    PKCS12_free(p12);
    for (X509* x : {ca, s, c}) X509_free(x);
    for (EVP_PKEY* k : {kca, ks, kc}) EVP_PKEY_free(k);
    return r;
}

namespace {

// The authority that issues the suppliers' signing certificates, held in memory for the life of
// the process because Signatario and GeraCrlFornecedores keep needing its key.
struct AcFornecedores {
    EVP_PKEY* chave = nullptr;
    X509* cert = nullptr;
    std::string pasta;
};

AcFornecedores& AcDosTestes() {
    // A function-local static is initialised once, even when several threads arrive together, so
    // the process has a single suppliers' authority.
    static AcFornecedores ac = [] {
        AcFornecedores a;
        // The process id in the name keeps test programs running side by side from emptying each
        // other's folder.
        a.pasta = (std::filesystem::temp_directory_path() / ("vs_ac_confiaveis_" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(a.pasta);  // only this run's authorities are trusted
        std::filesystem::create_directories(a.pasta);
        a.chave = ChaveDeAC();
        // The two zeros are day counts that go unused, because the last argument asks for the
        // fixed validity.
        a.cert = NovoCertificado(a.chave, "AC Teste Fornecedores", nullptr, nullptr, true, false, 0, 0, true);
        GravaPem(a.pasta + "/ac-testes.pem", a.cert, nullptr);
        std::ofstream(a.pasta + "/ac-demo.pem", std::ios::binary) << vs::erpdb::demo::CertificadoAC();
        vs::test::RemoveAoFim(a.pasta);
        return a;
    }();
    return ac;
}

}  // namespace

const std::string& ACsConfiaveis() {
    // The environment variable is set on the first call and not on later ones, so that call has to
    // come before the code under test reads it. AcDosTestes has filled the folder by then.
    static const std::string pasta = [] {
        const std::string p = AcDosTestes().pasta;
        setenv("VS_AC_CONFIAVEIS", p.c_str(), 1);
        return p;
    }();
    return pasta;
}

namespace {

const SefazCertificados& Signatario(const std::string& cnpj, OndeCnpj onde, bool autoassinado, const std::string& uso) {
    static std::mutex m;
    // The cache spares making a new RSA key for each request. The lock is held while a certificate
    // is being made, so two threads asking for the same one do not both create it. References into
    // a std::map survive later insertions, which is what allows returning one.
    static std::map<std::string, SefazCertificados> feitos;
    std::lock_guard lock(m);
    const std::string pasta = ACsConfiaveis();
    // The name is both cache key and file name, so it must reflect every argument that changes the
    // certificate. Two calls that differ just in autoassinado get "<cnpj>_<onde>" and
    // "<cnpj>_<onde>_auto".
    std::string nome = cnpj + "_" + std::to_string(static_cast<int>(onde)) + (autoassinado ? "_auto" : "");
    // The key usage is a comma-separated OpenSSL list, so its hash stands in for it in the file
    // name.
    if (!uso.empty()) nome += "_uso_" + std::to_string(std::hash<std::string>{}(uso));
    auto it = feitos.find(nome);
    if (it != feitos.end()) return it->second;
    AcFornecedores& ac = AcDosTestes();
    SefazCertificados r;
    r.pasta = pasta;
    r.cnpj = cnpj;
    r.senhaPfx = "assina-" + cnpj;
    r.clientePfx = pasta + "/signatarios/" + nome + ".pfx";
    std::filesystem::create_directories(pasta + "/signatarios");
    EVP_PKEY* k = NovaChave();
    // The holder's number goes either after a colon in the common name or into an otherName entry
    // of the alternative names. For any other value of onde it appears in neither, and the
    // certificate does not identify a holder number.
    const std::string cn = onde == OndeCnpj::NomeComum ? "FORNECEDOR TESTE:" + cnpj : "FORNECEDOR TESTE";
    const std::string san = onde == OndeCnpj::OutroNome ? "otherName:2.16.76.1.3.3;PRINTABLESTRING:" + cnpj : "";
    // A null issuer and key make NovoCertificado sign the certificate with its own key; otherwise
    // the suppliers' authority issues it. The validity is the fixed one in both cases.
    X509* c = NovoCertificado(k, cn, autoassinado ? nullptr : ac.cert, autoassinado ? nullptr : ac.chave, false, false, 0, 0,
                              true, san, uso);
    PKCS12* p12 = PKCS12_create(r.senhaPfx.c_str(), "fornecedor", k, c, nullptr, 0, 0, 0, 0, 0);
    FILE* f = std::fopen(r.clientePfx.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + r.clientePfx);
    i2d_PKCS12_fp(f, p12);
    std::fclose(f);
    PKCS12_free(p12);
    X509_free(c);
    EVP_PKEY_free(k);
    // Stored once the file is complete, so a failure above leaves no entry behind and the next
    // call starts again.
    return feitos.emplace(nome, r).first->second;
}

}  // namespace

const SefazCertificados& SignatarioFornecedor(const std::string& cnpj, OndeCnpj onde, bool autoassinado) {
    return Signatario(cnpj, onde, autoassinado, "");
}

// Same cache and authority as SignatarioFornecedor, with the number in the common name and a key
// usage extension in OpenSSL's text form.
const SefazCertificados& SignatarioFornecedorComUso(const std::string& cnpj, const std::string& usoChave) {
    return Signatario(cnpj, OndeCnpj::NomeComum, false, usoChave);
}

// Reads the files back, to tell whether a set kept from an earlier run can still be used. A file
// that is missing or cannot be parsed counts as not valid instead of raising an error.
bool SefazCertificados::ValidosAgora() const {
    auto vale = [](X509* x) {
        // X509_cmp_current_time is negative for a moment in the past, positive for one in the
        // future and 0 on error. The strict comparisons therefore require a start in the past and
        // an end in the future, and an unreadable date fails both.
        return x && X509_cmp_current_time(X509_get0_notBefore(x)) < 0 && X509_cmp_current_time(X509_get0_notAfter(x)) > 0;
    };
    for (const std::string* pem : {&caPem, &servidorCert}) {
        FILE* f = std::fopen(pem->c_str(), "rb");
        if (!f) return false;
        X509* x = PEM_read_X509(f, nullptr, nullptr, nullptr);
        std::fclose(f);
        const bool ok = vale(x);
        X509_free(x);
        if (!ok) return false;
    }
    FILE* f = std::fopen(clientePfx.c_str(), "rb");
    if (!f) return false;
    PKCS12* p12 = d2i_PKCS12_fp(f, nullptr);
    std::fclose(f);
    EVP_PKEY* k = nullptr;
    X509* x = nullptr;
    // Parsing needs the password kept in the struct, so an archive made with another password is
    // also reported as not valid. k and x stay null on failure, and the free functions below
    // accept null.
    const bool aberto = p12 && PKCS12_parse(p12, senhaPfx.c_str(), &k, &x, nullptr) == 1;
    const bool ok = aberto && vale(x);
    PKCS12_free(p12);
    X509_free(x);
    EVP_PKEY_free(k);
    return ok;
}

void GeraCrlFornecedores(const std::string& arquivo, const std::vector<const SefazCertificados*>& revogados) {
    AcFornecedores& ac = AcDosTestes();
    X509_CRL* crl = X509_CRL_new();
    // Counts from zero like the certificate version: 1 means a v2 list.
    X509_CRL_set_version(crl, 1);
    X509_CRL_set_issuer_name(crl, X509_get_subject_name(ac.cert));
    // Issued a day ago and due for renewal in 30 days, so the list is current at the time of the
    // test.
    ASN1_TIME* agora = X509_gmtime_adj(nullptr, -86400);
    ASN1_TIME* proxima = X509_gmtime_adj(nullptr, 30 * 86400);
    // The set1 functions copy the time, so agora can be used again for each revocation date and is
    // freed at the end.
    X509_CRL_set1_lastUpdate(crl, agora);
    X509_CRL_set1_nextUpdate(crl, proxima);
    for (const SefazCertificados* s : revogados) {
        FILE* f = std::fopen(s->clientePfx.c_str(), "rb");
        if (!f) throw std::runtime_error("cannot read " + s->clientePfx);
        PKCS12* p12 = d2i_PKCS12_fp(f, nullptr);
        std::fclose(f);
        EVP_PKEY* k = nullptr;
        X509* c = nullptr;
        if (!p12 || PKCS12_parse(p12, s->senhaPfx.c_str(), &k, &c, nullptr) != 1) throw std::runtime_error("bad " + s->clientePfx);
        X509_REVOKED* r = X509_REVOKED_new();
        // An entry identifies a certificate by serial number within the issuer of the list. It
        // therefore concerns certificates the suppliers' authority issued and not a self-signed
        // one, even if that is passed in.
        X509_REVOKED_set_serialNumber(r, X509_get_serialNumber(c));
        X509_REVOKED_set_revocationDate(r, agora);
        // add0 hands the entry over to the list, so it must not be freed here.
        X509_CRL_add0_revoked(crl, r);
        X509_free(c);
        EVP_PKEY_free(k);
        PKCS12_free(p12);
    }
    // Sorted before signing, because the signature covers the entries in their final order.
    X509_CRL_sort(crl);
    X509_CRL_sign(crl, ac.chave, EVP_sha256());
    FILE* f = std::fopen(arquivo.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + arquivo);
    PEM_write_X509_CRL(f, crl);
    std::fclose(f);
    X509_CRL_free(crl);
    ASN1_TIME_free(agora);
    ASN1_TIME_free(proxima);
}

// ---------------------------------------------------------------- the fake

struct SefazFake::Impl {
    // All the state behind the services, shared by the request handlers and the test's own calls.
    // The mutex guards it, except for esquemas, which has its own, and ca, which is set in the
    // constructor. Recusa takes the mutex itself, whereas Processa, ProximoProtocolo and
    // EventoExiste expect the caller to hold it. It is not recursive, so calling Recusa with it
    // held would block.
    explicit Impl(std::string xsd) : esquemas(std::move(xsd)) {}
    mutable std::mutex mutex;
    Esquemas esquemas;
    // Owned here and freed by the destructor of SefazFake.
    X509* ca = nullptr;
    // Kept in publication order. An entry's number is its position plus one, so removing entries
    // would make numbers repeat.
    std::vector<Documento> documentos;
    // Scripted answers to the CT-e consultation, by key. They win over what emitidos says.
    std::map<std::string, std::pair<int, std::string>> ctes;
    // Zero means that nothing is scripted and the service decides by its own rules.
    int statusDistribuicao = 0, statusEvento = 0;
    std::string motivoDistribuicao, motivoEvento;
    int atraso = 0;
    std::vector<std::string> eventos;  // "tpEvento chave seq nProt"
    // Why the last request was turned down, in more detail than the reply gives. Each handler
    // resets it, so it speaks of the latest request alone.
    std::string recusa;
    // Incremented before use, so the first protocol is 891240000000001. The receipt counter below
    // works the same way.
    long protocolo = 891240000000000;
    long recibo = 411000000000000;

    // Issued documents (NF-e, CT-e and MDF-e), by key.
    struct Emitido {
        int cStat = 100;
        std::string xMotivo, nProt, dhRecbto, protCancelamento, protEncerramento;
        std::string digVal;  // the digest of the document authorised, where it was told
        bool cancelado = false, encerrado = false;
        // Its protocol, as the authority recorded it.
        std::string Protocolo(const vs::edoc_vendor::TTipoAutorizado& tipo, const std::string& chave,
                              std::optional<std::string> numero, const std::string& digest) const {
            // The number and the digest come as arguments and not from the entry, so a caller can
            // pass no number for an outcome without one, or an empty digest.
            vs::edoc_vendor::TProtocoloAutorizacao p;
            p.chave = chave;
            p.dhRecbto = dhRecbto;
            p.nProt = std::move(numero);
            p.digVal = digest;
            p.cStat = cStat;
            p.xMotivo = xMotivo;
            return vs::edoc_vendor::EscreveProtocolo(tipo, p);
        }
    };
    std::map<std::string, Emitido> emitidos;
    std::map<std::string, std::vector<std::string>> recibos;  // nRec -> keys
    std::map<std::string, std::pair<int, std::string>> resultados;  // key -> scripted outcome
    // emProcessamento is the number of receipt queries still to be answered "in processing";
    // consultasRecibo counts the queries that arrived.
    int emProcessamento = 0, consultasRecibo = 0;
    int statusServico = 107, statusEPEC = 0;
    std::string motivoServico = "Servico em Operacao", motivoEPEC;
    // mensagens mixes two kinds of entry: the XML of received documents and events, and the
    // request path for service status queries.
    std::vector<std::string> inutilizacoes, mensagens;

    // The outcome of a document received now: scripted for its key, else authorised.
    Emitido Processa(const std::string& chave, const char* autorizado) {
        Emitido e;
        e.dhRecbto = Agora();
        auto it = resultados.find(chave);
        if (it != resultados.end()) e.cStat = it->second.first, e.xMotivo = it->second.second;
        else e.xMotivo = autorizado;
        // These four outcomes get a protocol number and are remembered. Any other code is a plain
        // rejection: it leaves no entry, and the same key can be sent again. The number has to be
        // set before the copy goes into emitidos, or the stored document would lack it.
        if (e.cStat == 100 || e.cStat == 110 || e.cStat == 301 || e.cStat == 302) e.nProt = ProximoProtocolo();
        if (e.cStat == 100 || e.cStat == 110 || e.cStat == 301 || e.cStat == 302) emitidos[chave] = e;
        return e;
    }

    void Recusa(const std::string& r) {
        std::lock_guard<std::mutex> lock(mutex);
        recusa = r;
    }
    std::string ProximoProtocolo() { return std::to_string(++protocolo); }
    // Searches the recorded events, whose blank-separated fields the stream splits again. An empty
    // seq accepts any sequence number, and prot receives the protocol of the first match.
    // Sequences are compared as text, so "1" and "01" are different.
    bool EventoExiste(const std::string& chave, const std::string& tp, const std::string& seq, std::string* prot = nullptr) {
        for (const std::string& e : eventos) {
            std::istringstream in(e);
            std::string t, c, s, p;
            in >> t >> c >> s >> p;
            if (t == tp && c == chave && (seq.empty() || s == seq)) {
                if (prot) *prot = p;
                return true;
            }
        }
        return false;
    }
};

namespace {

using vs::edoc_vendor::kAutorizadoCTe;
using vs::edoc_vendor::kAutorizadoMDFe;
using vs::edoc_vendor::kAutorizadoNFe;
using vs::edoc_vendor::TextoXml;
using vs::edoc_vendor::TTipoAutorizado;

// The protocol number of an outcome that has one.
std::optional<std::string> SeHouver(const std::string& nProt) {
    return nProt.empty() ? std::nullopt : std::optional<std::string>(nProt);
}

// The SOAP 1.2 message: Envelope/Body/<operation element in wsdlNs>[/<dados>]/<message>.
pugi::xml_node Mensagem(pugi::xml_document& d, const Request& rq, const std::string& wsdlNs,
                        const std::string& operacao, const std::string& dados, std::string& erro) {
    // Returns the first element inside the data element, or a null node with the reason in erro.
    // The node is a handle into d, so the document belongs to the caller and must outlive it.
    std::string tipo = rq.Header("Content-Type");
    if (tipo.find("application/soap+xml") == std::string::npos) {
        erro = "Content-Type não é SOAP 1.2: " + tipo;
        return {};
    }
    // The subject is empty when the client presented no certificate, and the services here do not
    // answer without one.
    if (rq.clientCertSubject.empty()) {
        erro = "sem certificado de cliente";
        return {};
    }
    // parse_ws_pcdata keeps text made of whitespace alone. Without it line breaks between tags
    // would vanish before CaracteresDeEdicao and the signature check could see them.
    if (!d.load_buffer(rq.body.data(), rq.body.size(), pugi::parse_default | pugi::parse_ws_pcdata)) {
        erro = "mensagem não é XML";
        return {};
    }
    pugi::xml_node env = d.document_element();
    if (Local(env.name()) != "Envelope" || Ns(env) != "http://www.w3.org/2003/05/soap-envelope") {
        erro = "envelope não é SOAP 1.2";
        return {};
    }
    pugi::xml_node op = Filho(Filho(env, "Body"), operacao);
    if (!op || Ns(op) != wsdlNs) {
        erro = "corpo sem " + operacao + " de " + wsdlNs;
        return {};
    }
    // Distribution wraps the message twice, as in nfeDistDFeInteresse/nfeDadosMsg/distDFeInt. The
    // other services put it directly under the data element and pass dados empty.
    pugi::xml_node dadosMsg = dados.empty() ? op : Filho(op, dados);
    pugi::xml_node msg;
    // Whitespace nodes are kept by the parser, so the first child may be text and has to be
    // skipped.
    for (pugi::xml_node c : dadosMsg.children())
        if (c.type() == pugi::node_element) {
            msg = c;
            break;
        }
    if (!msg) erro = "mensagem vazia";
    return msg;
}

}  // namespace

SefazFake::SefazFake(const SefazCertificados& c, std::string xsdDir)
    : server_(TlsOptions{c.servidorCert, c.servidorChave, c.caPem}), impl_(std::make_unique<Impl>(std::move(xsdDir))) {
    FILE* f = std::fopen(c.caPem.c_str(), "rb");
    // Loaded to check the signers' certificates; the TLS layer gets the same file through its
    // options.
    impl_->ca = PEM_read_X509(f, nullptr, nullptr, nullptr);
    std::fclose(f);
    // The handlers hold this bare pointer. It stays good because the destructor stops the server
    // before impl_ is released.
    Impl* im = impl_.get();

    // ----- NF-e and CT-e distribution: the same service of each kind's namespace
    for (bool cte : {false, true}) {
        const std::string kind = cte ? "cte" : "nfe";
        const std::string servico = cte ? "CTeDistribuicaoDFe" : "NFeDistribuicaoDFe";
        server_.On("POST", "/" + servico + "/" + servico + ".asmx", [im, cte, kind, servico](const Request& rq) {
            const std::string wsdl = "http://www.portalfiscal.inf.br/" + kind + "/wsdl/" + servico;
            const std::string ns = "http://www.portalfiscal.inf.br/" + kind;
            const std::string versao = cte ? "1.00" : "1.01";
            pugi::xml_document d;
            std::string erro;
            pugi::xml_node msg = Mensagem(d, rq, wsdl, kind + "DistDFeInteresse", kind + "DadosMsg", erro);
            if (!msg) {
                im->Recusa(erro);
                return Falha(400, erro);
            }
            int cStat = 0;
            std::string xMotivo, lote, ultNSU = "000000000000000", maxNSU = ultNSU;
            std::string esquema = im->esquemas.Valida(
                TextoXml(msg), cte ? "cte_dist_dfe-v1_0/distDFeInt_v1.00.xsd" : "nfe_dist_dfe-v1_0/distDFeInt_v1.01.xsd");
            // Taken after the schema validation, so a slow check does not hold up the test's calls
            // or other requests.
            std::lock_guard<std::mutex> lock(im->mutex);
            im->recusa.clear();
            // The order runs from the shape of the message through the schema to the scripted
            // status. A test that scripts a status still learns of a malformed message, since that
            // is refused first.
            if (Local(msg.name()) != "distDFeInt" || Ns(msg) != ns) {
                cStat = 215, xMotivo = "Rejeição: Falha no schema XML";
                im->recusa = "mensagem não é distDFeInt de " + ns;
            } else if (!esquema.empty()) {
                cStat = 215, xMotivo = "Rejeição: Falha no schema XML";
                im->recusa = esquema;
            } else if (im->statusDistribuicao) {
                cStat = im->statusDistribuicao, xMotivo = im->motivoDistribuicao;
            } else {
                // Three ways of asking: by key, by one number, or everything after a number. An
                // absent element reads as "" and its condition below then matches nothing.
                std::string chave = msg.child("consChNFe").child_value("chNFe");
                std::string nsu = msg.child("consNSU").child_value("NSU");
                std::string ult = msg.child("distNSU").child_value("ultNSU");
                for (Documento& doc : im->documentos) {
                    if (doc.cte != cte) continue;
                    // Set before the filter, so it ends as the highest number of this kind even if
                    // that document is not taken. With three documents of the kind numbered 1 to
                    // 3, asking for number 2 answers ultNSU 2 and maxNSU 3; asking after 1 returns
                    // 2 and 3 and answers 3 for both.
                    maxNSU = doc.nsu;
                    // The numbers all have fifteen digits, so comparing text gives the numeric
                    // order: ...010 comes after ...009.
                    bool pega = (!chave.empty() && doc.chave == chave) || (!nsu.empty() && doc.nsu == nsu) ||
                                (!ult.empty() && msg.child("distNSU") && doc.nsu > ult);
                    if (!pega) continue;
                    lote += "<docZip NSU=\"" + doc.nsu + "\" schema=\"" + doc.schema + "\">" + doc.Zip() + "</docZip>";
                    ultNSU = doc.nsu;
                }
                if (lote.empty()) cStat = 137, xMotivo = "Nenhum documento localizado";
                else cStat = 138, xMotivo = "Documento localizado";
            }
            // With nothing found the batch element is left out altogether, not sent empty.
            Reply r = Resposta(
                "<" + kind + "DistDFeInteresseResponse xmlns=\"" + wsdl + "\"><" + kind + "DistDFeInteresseResult>"
                "<retDistDFeInt xmlns=\"" + ns + "\" versao=\"" + versao + "\"><tpAmb>2</tpAmb>"
                "<verAplicativo>1.4.0</verAplicativo><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo +
                "</xMotivo><dhResp>" + Agora() + "</dhResp><ultNSU>" + ultNSU + "</ultNSU><maxNSU>" + maxNSU + "</maxNSU>" +
                (lote.empty() ? "" : "<loteDistDFeInt>" + lote + "</loteDistDFeInt>") + "</retDistDFeInt></" + kind +
                "DistDFeInteresseResult></" + kind + "DistDFeInteresseResponse>");
            r.delayMs = im->atraso;
            return r;
        });
    }

    // ----- NF-e events: the recipient's manifestation, the issuer's cancellation and EPEC
    auto eventoNFe = [im](const Request& rq, bool epec) {
        // One routine serves two addresses; epec tells which one was called. The contract
        // namespace is the same for both, so the event type has to show whether the event belongs
        // there.
        const std::string wsdl = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeRecepcaoEvento4";
        pugi::xml_document d;
        std::string erro;
        pugi::xml_node msg = Mensagem(d, rq, wsdl, "nfeDadosMsg", "", erro);
        if (!msg) {
            im->Recusa(erro);
            return Falha(400, erro);
        }
        std::string xml = TextoXml(msg);
        // The first event's type picks the schema for the whole batch. A type other than
        // cancellation or EPEC is checked as a recipient's manifestation.
        std::string tp0 = msg.child("evento").child("infEvento").child_value("tpEvento");
        const char* arquivo = tp0 == "110111"   ? "nfe_evento_cancel-v1_0/envEventoCancNFe_v1.00.xsd"
                              : tp0 == "110140" ? "nfe_epec-v1_0/envEPEC_v1.00.xsd"
                                                : "nfe_evento_mde-v1_0/envConfRecebto_v1.00.xsd";
        std::string esquema = im->esquemas.Valida(xml, arquivo);
        const std::string edicao = CaracteresDeEdicao(xml);
        // Verified before the mutex is taken, because it is the slow part. The results are in the
        // order of the events, and the loop below picks them up with the same index.
        std::vector<std::string> assinaturas;
        for (pugi::xml_node ev : msg.children("evento"))
            assinaturas.push_back(VerificaAssinatura(xml, ev.child("infEvento").attribute("Id").value(), im->ca));
        std::lock_guard<std::mutex> lock(im->mutex);
        im->recusa.clear();
        // Recorded before the decision, so refused messages are visible in Mensagens too.
        im->mensagens.push_back(xml);
        std::string retornos;
        size_t i = 0;
        for (pugi::xml_node ev : msg.children("evento")) {
            pugi::xml_node inf = ev.child("infEvento");
            std::string id = inf.attribute("Id").value();
            std::string chave = inf.child_value("chNFe"), tp = inf.child_value("tpEvento"), seq = inf.child_value("nSeqEvento");
            const std::string& assinatura = assinaturas[i++];
            int cStat;
            std::string xMotivo, nProt;
            // The first branch that applies decides, running from the form of the message through
            // signature and scripted status to the stored state. Edit characters and schema errors
            // concern the whole message, so they refuse every event in it.
            if (!edicao.empty()) {
                cStat = 588, xMotivo = kMotivo588, im->recusa = edicao;
            } else if (Local(msg.name()) != "envEvento" || !inf) {
                cStat = 215, xMotivo = "Rejeição: Falha no schema XML", im->recusa = "mensagem não é envEvento";
            } else if (!esquema.empty()) {
                cStat = 215, xMotivo = "Rejeição: Falha no schema XML", im->recusa = esquema;
            } else if (id != "ID" + tp + chave + (seq.size() < 2 ? "0" + seq : seq)) {
                // The Id must be "ID", type, key and a sequence of at least two digits. For type
                // 110111 and sequence 1 that is "ID110111", the key and then "01".
                cStat = 216, xMotivo = "Rejeição: Id do evento difere da concatenação dos campos", im->recusa = id;
            } else if (!assinatura.empty()) {
                cStat = 297, xMotivo = "Rejeição: Assinatura difere do calculado", im->recusa = assinatura;
            } else if (epec != (tp == "110140")) {
                // EPEC events belong to the EPEC address and the others to the normal one; either
                // kind sent to the wrong address ends here.
                cStat = 489, xMotivo = "Rejeição: evento não atendido por este serviço", im->recusa = tp;
            } else if (epec && im->statusEPEC) {
                cStat = im->statusEPEC, xMotivo = im->motivoEPEC;
            } else if (!epec && im->statusEvento) {
                cStat = im->statusEvento, xMotivo = im->motivoEvento;
            } else if (tp == "110140") {
                // An EPEC announces a note before the note itself is sent, so its key is not
                // looked up among the issued documents.
                cStat = 136, xMotivo = "Evento registrado, mas não vinculado a NF-e";
                nProt = im->ProximoProtocolo();
                im->eventos.push_back(tp + " " + chave + " " + seq + " " + nProt);
            } else if (tp == "110111") {
                // Cancelling needs a document this authority authorised (cStat 100), not yet
                // cancelled, and its exact protocol number. Marking it here makes the consultation
                // by key answer 101 from then on. A second attempt gets 218 from the flag, so this
                // branch does not search the recorded events.
                auto it = im->emitidos.find(chave);
                if (it == im->emitidos.end() || it->second.cStat != 100) {
                    cStat = 494, xMotivo = "Rejeição: Chave de Acesso inexistente";
                } else if (it->second.cancelado) {
                    cStat = 218, xMotivo = "Rejeição: NF-e já está cancelada na base de dados da SEFAZ";
                } else if (it->second.nProt != inf.child("detEvento").child_value("nProt")) {
                    cStat = 222, xMotivo = "Rejeição: Protocolo de Autorização de Uso difere do cadastrado";
                } else {
                    cStat = 135, xMotivo = "Evento registrado e vinculado a NF-e";
                    nProt = im->ProximoProtocolo();
                    it->second.cancelado = true;
                    it->second.protCancelamento = nProt;
                    im->eventos.push_back(tp + " " + chave + " " + seq + " " + nProt);
                }
            } else if (std::none_of(im->documentos.begin(), im->documentos.end(),
                                    [&](const Documento& doc) { return !doc.cte && doc.chave == chave; })) {
                // Manifestations concern documents received from others, so the key is looked up
                // among those published for distribution and not in emitidos.
                cStat = 494, xMotivo = "Rejeição: Chave de Acesso inexistente";
            } else if (im->EventoExiste(chave, tp, seq)) {
                // A repeat is the same key, type and sequence. The same event with a new sequence
                // number is accepted.
                cStat = 573, xMotivo = "Rejeição: Duplicidade de evento";
            } else {
                cStat = 135, xMotivo = "Evento registrado e vinculado a NF-e";
                nProt = im->ProximoProtocolo();
                im->eventos.push_back(tp + " " + chave + " " + seq + " " + nProt);
            }
            std::string desc = inf.child("detEvento").child_value("descEvento");
            // Each event gets its own result, echoing its fields. nProt appears when the event was
            // registered, so a client can tell acceptance from that as well as from cStat.
            retornos += "<retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><verAplic>AN_1.5.0</verAplic><cOrgao>" +
                        std::string(inf.child_value("cOrgao")) + "</cOrgao><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" +
                        xMotivo + "</xMotivo><chNFe>" + chave + "</chNFe><tpEvento>" + tp + "</tpEvento><xEvento>" + desc +
                        "</xEvento><nSeqEvento>" + seq + "</nSeqEvento>" +
                        (inf.child("CNPJ") ? "<CNPJDest>" + std::string(inf.child_value("CNPJ")) + "</CNPJDest>" : "") +
                        "<dhRegEvento>" + Agora() + "</dhRegEvento>" + (nProt.empty() ? "" : "<nProt>" + nProt + "</nProt>") +
                        "</infEvento></retEvento>";
        }
        // The batch answers 128 even if its events were refused; the outcome to look at is the
        // cStat inside each retEvento.
        Reply r = Resposta(
            "<nfeResultMsg xmlns=\"" + wsdl + "\"><retEnvEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">"
            "<idLote>" + std::string(msg.child_value("idLote")) + "</idLote><tpAmb>2</tpAmb><verAplic>AN_1.5.0</verAplic>"
            "<cOrgao>91</cOrgao><cStat>128</cStat><xMotivo>Lote de evento processado</xMotivo>" + retornos +
            "</retEnvEvento></nfeResultMsg>");
        r.delayMs = im->atraso;
        return r;
    };
    server_.On("POST", "/NFeRecepcaoEvento4/NFeRecepcaoEvento4.asmx", [eventoNFe](const Request& rq) { return eventoNFe(rq, false); });
    server_.On("POST", "/NFeRecepcaoEPEC/NFeRecepcaoEPEC.asmx", [eventoNFe](const Request& rq) { return eventoNFe(rq, true); });

    RegistraEmissaoNFe();
    RegistraEmissaoCTeMDFe();

    // ----- CT-e consultation
    server_.On("POST", "/CTeConsultaV4/CTeConsultaV4.asmx", [im](const Request& rq) {
        const std::string wsdl = "http://www.portalfiscal.inf.br/cte/wsdl/CTeConsultaV4";
        pugi::xml_document d;
        std::string erro;
        pugi::xml_node msg = Mensagem(d, rq, wsdl, "cteDadosMsg", "", erro);
        if (!msg) {
            im->Recusa(erro);
            return Falha(400, erro);
        }
        std::string esquema = im->esquemas.Valida(TextoXml(msg), "cte-v4_0/consSitCTe_v4.00.xsd");
        std::string chave = msg.child_value("chCTe");
        std::lock_guard<std::mutex> lock(im->mutex);
        // Holds the schema error, or "" when the message is valid, which also clears an earlier
        // refusal.
        im->recusa = esquema;
        int cStat = 217;
        std::string xMotivo = "Rejeição: CT-e não consta na base de dados da SEFAZ", prot;
        // A result scripted with SituacaoCTe comes before the stored document, and 217 remains
        // when neither knows the key. The stored protocol is added in either case, so a scripted
        // status can travel together with a real protocol.
        auto e = im->emitidos.find(chave);
        if (!esquema.empty()) cStat = 215, xMotivo = "Rejeição: Falha no schema XML";
        else if (auto it = im->ctes.find(chave); it != im->ctes.end()) cStat = it->second.first, xMotivo = it->second.second;
        else if (e != im->emitidos.end())
            cStat = e->second.cancelado ? 101 : e->second.cStat,
            xMotivo = e->second.cancelado ? "Cancelamento do CT-e homologado" : e->second.xMotivo;
        // The protocol of a CT-e the authority authorised, as it recorded it.
        if (esquema.empty() && e != im->emitidos.end() && !e->second.nProt.empty())
            prot = e->second.Protocolo(kAutorizadoCTe, chave, e->second.nProt, e->second.digVal);
        // The first two digits of a key are the state code, which the reply repeats as cUF.
        Reply r = Resposta("<cteConsultaCTResult xmlns=\"" + wsdl + "\"><retConsSitCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" "
                           "versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SVRS202401</verAplic><cStat>" +
                           std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo><cUF>" +
                           chave.substr(0, 2) + "</cUF>" + prot + "</retConsSitCTe></cteConsultaCTResult>");
        r.delayMs = im->atraso;
        return r;
    });

    // ----- CT-e events (service in disagreement and its cancellation)
    server_.On("POST", "/CTeRecepcaoEventoV4/CTeRecepcaoEventoV4.asmx", [im](const Request& rq) {
        const std::string wsdl = "http://www.portalfiscal.inf.br/cte/wsdl/CTeRecepcaoEventoV4";
        pugi::xml_document d;
        std::string erro;
        pugi::xml_node msg = Mensagem(d, rq, wsdl, "cteDadosMsg", "", erro);
        if (!msg) {
            im->Recusa(erro);
            return Falha(400, erro);
        }
        std::string xml = TextoXml(msg);
        pugi::xml_node inf = msg.child("infEvento");
        std::string id = inf.attribute("Id").value();
        std::string chave = inf.child_value("chCTe"), tp = inf.child_value("tpEvento"), seq = inf.child_value("nSeqEvento");
        pugi::xml_node det;
        // Whitespace between the tags is kept as text nodes, so just elements count as the detail.
        for (pugi::xml_node c : inf.child("detEvento").children())
            if (c.type() == pugi::node_element) det = c;
        std::string esquema = im->esquemas.Valida(xml, "cte-v4_0/eventoCTe_v4.00.xsd");
        const std::string edicao = CaracteresDeEdicao(xml);
        // The event schema and the detail's own schema are separate files, so the detail is
        // checked on its own once the event has passed.
        if (esquema.empty() && det) {
            pugi::xml_document detalhe;
            pugi::xml_node copia = detalhe.append_copy(det);
            // In the message the detail inherits its namespace from an ancestor. The copy stands
            // alone, so the namespace has to be written on it or the schema would not recognise
            // the element.
            copia.append_attribute("xmlns") = "http://www.portalfiscal.inf.br/cte";
            esquema = im->esquemas.Valida(TextoXml(copia), tp == "610111"   ? "cte-v4_0/evCancPrestDesacordo_v4.00.xsd"
                                                         : tp == "110111" ? "cte-v4_0/evCancCTe_v4.00.xsd"
                                                                          : "cte-v4_0/evPrestDesacordo_v4.00.xsd");
        }
        std::string assinatura = VerificaAssinatura(xml, id, im->ca);
        std::lock_guard<std::mutex> lock(im->mutex);
        im->recusa.clear();
        int cStat;
        std::string xMotivo, nProt, protDesacordo;
        // Same principle as for NF-e events: form, schema, signature, scripted status and then
        // stored state, with the first match deciding.
        if (!edicao.empty()) {
            cStat = 588, xMotivo = kMotivo588, im->recusa = edicao;
        } else if (Local(msg.name()) != "eventoCTe" || !inf) {
            cStat = 215, xMotivo = "Rejeição: Falha no schema XML", im->recusa = "mensagem não é eventoCTe";
        } else if (!esquema.empty()) {
            cStat = 215, xMotivo = "Rejeição: Falha no schema XML", im->recusa = esquema;
        } else if (!assinatura.empty()) {
            cStat = 297, xMotivo = "Rejeição: Assinatura difere do calculado", im->recusa = assinatura;
        } else if (im->statusEvento) {
            cStat = im->statusEvento, xMotivo = im->motivoEvento;
        } else if (tp == "110111") {
            // Works on the CT-e documents in emitidos, with the same three conditions as an NF-e
            // cancellation: authorised, not yet cancelled, matching protocol.
            auto it = im->emitidos.find(chave);
            if (it == im->emitidos.end() || it->second.cStat != 100) {
                cStat = 217, xMotivo = "Rejeição: CT-e não consta na base de dados da SEFAZ";
            } else if (it->second.cancelado) {
                cStat = 218, xMotivo = "Rejeição: CT-e já está cancelado na base de dados da SEFAZ";
            } else if (it->second.nProt != det.child_value("nProt")) {
                cStat = 222, xMotivo = "Rejeição: Protocolo de Autorização de Uso difere do cadastrado";
            } else {
                cStat = 135, xMotivo = "Evento registrado e vinculado a CT-e";
                nProt = im->ProximoProtocolo();
                it->second.cancelado = true;
                it->second.protCancelamento = nProt;
                im->eventos.push_back(tp + " " + chave + " " + seq + " " + nProt);
            }
        } else if (tp == "610111" && (!im->EventoExiste(chave, "610110", "", &protDesacordo) ||
                                      protDesacordo != det.child_value("nProtEvPrestDes"))) {
            // Undoing a disagreement (610111) must quote the protocol of the 610110 event recorded
            // for the same key. EventoExiste runs first and fills protDesacordo, so the comparison
            // after it has the stored number.
            cStat = 222, xMotivo = "Rejeição: Protocolo de evento de desacordo difere do cadastrado";
        } else if (im->EventoExiste(chave, tp, seq)) {
            // The CT-e service reports a repeated event as 631, where the NF-e service uses 573.
            cStat = 631, xMotivo = "Rejeição: Duplicidade de evento";
        } else {
            cStat = 135, xMotivo = "Evento registrado e vinculado a CT-e";
            nProt = im->ProximoProtocolo();
            im->eventos.push_back(tp + " " + chave + " " + seq + " " + nProt);
        }
        Reply r = Resposta("<cteRecepcaoEventoResult xmlns=\"" + wsdl + "\"><retEventoCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" "
                           "versao=\"4.00\"><infEvento><tpAmb>2</tpAmb><verAplic>SVRS202401</verAplic><cOrgao>" +
                           std::string(inf.child_value("cOrgao")) + "</cOrgao><cStat>" + std::to_string(cStat) +
                           "</cStat><xMotivo>" + xMotivo + "</xMotivo><chCTe>" + chave + "</chCTe><tpEvento>" + tp +
                           "</tpEvento><xEvento>" + std::string(det.child_value("descEvento")) + "</xEvento><nSeqEvento>" +
                           seq + "</nSeqEvento><dhRegEvento>" + Agora() + "</dhRegEvento>" +
                           (nProt.empty() ? "" : "<nProt>" + nProt + "</nProt>") + "</infEvento></retEventoCTe></cteRecepcaoEventoResult>");
        r.delayMs = im->atraso;
        return r;
    });
}

// ----- NF-e issuing: authorisation (asynchronous, with a receipt), the receipt, the
// consultation by key, the service status and number voiding. The contingency services
// (SVCAN_, SVCRS_ prefixes) take only notes of their emission type.
void SefazFake::RegistraEmissaoNFe() {
    Impl* im = impl_.get();
    const std::string ns = "http://www.portalfiscal.inf.br/nfe";
    for (std::string prefixo : {"", "SVCAN_", "SVCRS_"}) {
        // The emission type each address demands: 6 for SVCAN_, 7 for SVCRS_. Empty marks the
        // normal service, which refuses those two types and takes the rest.
        const std::string tpEmisExigido = prefixo == "SVCAN_" ? "6" : prefixo == "SVCRS_" ? "7" : "";
        server_.On("POST", "/" + prefixo + "NFeAutorizacao/NFeAutorizacao.asmx", [im, ns, tpEmisExigido](const Request& rq) {
            const std::string wsdl = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4";
            pugi::xml_document d;
            std::string erro;
            pugi::xml_node msg = Mensagem(d, rq, wsdl, "nfeDadosMsg", "", erro);
            if (!msg) {
                im->Recusa(erro);
                return Falha(400, erro);
            }
            const std::string xml = TextoXml(msg);
            std::string esquema = im->esquemas.Valida(xml, "nfe-v4_0/enviNFe_v4.00.xsd");
            const std::string edicao = CaracteresDeEdicao(xml);
            // One variable carries two kinds of refusal: a signature failure, or a text starting
            // with "tpEmis" for a note sent to the wrong service. The prefix tells them apart when
            // cStat is chosen below.
            std::string assinatura;
            std::vector<std::string> chaves;
            for (pugi::xml_node nfe : msg.children("NFe")) {
                std::string id = nfe.child("infNFe").attribute("Id").value();
                // A full Id is "NFe" plus the 44-digit key, 47 characters, and the key is what
                // remains after the prefix. Another length is kept as it is.
                chaves.push_back(id.size() == 47 ? id.substr(3) : id);
                // Each note is verified on its own text, because VerificaAssinatura looks at the
                // first Signature of what it is given. The first failing note settles the answer
                // for the batch.
                if (assinatura.empty()) assinatura = VerificaAssinatura(TextoXml(nfe), id, im->ca);
                std::string tpEmis = nfe.child("infNFe").child("ide").child_value("tpEmis");
                if (!tpEmisExigido.empty() && tpEmis != tpEmisExigido && assinatura.empty())
                    assinatura = "tpEmis " + tpEmis + " no serviço de contingência";
                else if (tpEmisExigido.empty() && (tpEmis == "6" || tpEmis == "7") && assinatura.empty())
                    assinatura = "tpEmis " + tpEmis + " no serviço normal";
            }
            std::lock_guard<std::mutex> lock(im->mutex);
            im->recusa.clear();
            im->mensagens.push_back(xml);
            // 103 says that the batch was received, not that its notes were authorised. That is
            // learnt later through the receipt.
            int cStat = 103;
            std::string xMotivo = "Lote recebido com sucesso", nRec;
            if (!edicao.empty()) {
                cStat = 588, xMotivo = kMotivo588, im->recusa = edicao;
            } else if (Local(msg.name()) != "enviNFe" || Ns(msg) != ns) {
                cStat = 215, xMotivo = "Rejeição: Falha no schema XML", im->recusa = "mensagem não é enviNFe";
            } else if (!esquema.empty()) {
                cStat = 215, xMotivo = "Rejeição: Falha no schema XML", im->recusa = esquema;
            } else if (assinatura.rfind("tpEmis", 0) == 0) {
                cStat = 570, xMotivo = "Rejeição: Tipo de Emissão incompatível com o serviço", im->recusa = assinatura;
            } else if (!assinatura.empty()) {
                cStat = 297, xMotivo = "Rejeição: Assinatura difere do calculado", im->recusa = assinatura;
            } else {
                // The receipt just remembers the keys. Processa runs when the receipt is first
                // queried, so a consultation by key made before that still answers 217 for a new
                // note.
                nRec = std::to_string(++im->recibo);
                im->recibos[nRec] = chaves;
            }
            // infRec is present only when a receipt was issued, so a refused batch gives the
            // client nothing to query.
            Reply r = Resposta("<nfeResultMsg xmlns=\"" + wsdl + "\"><retEnviNFe xmlns=\"" + ns + "\" versao=\"4.00\">"
                               "<tpAmb>2</tpAmb><verAplic>SVRS202401</verAplic><cStat>" + std::to_string(cStat) +
                               "</cStat><xMotivo>" + xMotivo + "</xMotivo><cUF>41</cUF><dhRecbto>" + Agora() + "</dhRecbto>" +
                               (nRec.empty() ? "" : "<infRec><nRec>" + nRec + "</nRec><tMed>1</tMed></infRec>") +
                               "</retEnviNFe></nfeResultMsg>");
            r.delayMs = im->atraso;
            return r;
        });
        server_.On("POST", "/" + prefixo + "NFeRetAutorizacao/NFeRetAutorizacao.asmx", [im, ns](const Request& rq) {
            const std::string wsdl = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeRetAutorizacao4";
            pugi::xml_document d;
            std::string erro;
            pugi::xml_node msg = Mensagem(d, rq, wsdl, "nfeDadosMsg", "", erro);
            if (!msg) {
                im->Recusa(erro);
                return Falha(400, erro);
            }
            std::string esquema = im->esquemas.Valida(TextoXml(msg), "nfe-v4_0/consReciNFe_v4.00.xsd");
            std::lock_guard<std::mutex> lock(im->mutex);
            im->recusa = esquema;
            // Counted before the outcome is known, so queries with a schema error or an unknown
            // receipt are included.
            ++im->consultasRecibo;
            const std::string nRec = msg.child_value("nRec");
            int cStat;
            std::string xMotivo, prots;
            auto it = im->recibos.find(nRec);
            // An unknown receipt is answered before the processing count is looked at, so it does
            // not use up one of the scripted waits.
            if (!esquema.empty()) {
                cStat = 215, xMotivo = "Rejeição: Falha no schema XML";
            } else if (it == im->recibos.end()) {
                cStat = 106, xMotivo = "Lote não localizado";
            } else if (im->emProcessamento > 0) {
                // Each query takes one off: after LotesEmProcessamento(2) the first two answer 105
                // and the third answers 104 with the protocols.
                --im->emProcessamento;
                cStat = 105, xMotivo = "Lote em processamento";
            } else {
                cStat = 104, xMotivo = "Lote processado";
                for (const std::string& chave : it->second) {
                    Impl::Emitido e;
                    // A key already in emitidos keeps its stored outcome, so asking again for the
                    // same receipt returns the same protocol number. A rejected note was not
                    // stored and is processed anew on each query.
                    if (auto j = im->emitidos.find(chave); j != im->emitidos.end()) e = j->second;
                    else e = im->Processa(chave, "Autorizado o uso da NF-e");
                    prots += e.Protocolo(kAutorizadoNFe, chave, SeHouver(e.nProt), "");
                }
            }
            Reply r = Resposta("<nfeResultMsg xmlns=\"" + wsdl + "\"><retConsReciNFe xmlns=\"" + ns + "\" versao=\"4.00\">"
                               "<tpAmb>2</tpAmb><verAplic>SVRS202401</verAplic><nRec>" + nRec + "</nRec><cStat>" +
                               std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo><cUF>41</cUF><dhRecbto>" +
                               Agora() + "</dhRecbto>" + prots + "</retConsReciNFe></nfeResultMsg>");
            r.delayMs = im->atraso;
            return r;
        });
    }
    server_.On("POST", "/NFeConsultaProtocolo/NFeConsultaProtocolo.asmx", [im, ns](const Request& rq) {
        const std::string wsdl = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeConsultaProtocolo4";
        pugi::xml_document d;
        std::string erro;
        pugi::xml_node msg = Mensagem(d, rq, wsdl, "nfeDadosMsg", "", erro);
        if (!msg) {
            im->Recusa(erro);
            return Falha(400, erro);
        }
        std::string esquema = im->esquemas.Valida(TextoXml(msg), "nfe-v4_0/consSitNFe_v4.00.xsd");
        std::lock_guard<std::mutex> lock(im->mutex);
        im->recusa = esquema;
        const std::string chave = msg.child_value("chNFe");
        // The answer for an unknown key, unless a branch below replaces it.
        int cStat = 217;
        std::string xMotivo = "Rejeição: NF-e não consta na base de dados da SEFAZ", prot;
        auto it = im->emitidos.find(chave);
        if (!esquema.empty()) {
            cStat = 215, xMotivo = "Rejeição: Falha no schema XML";
        } else if (it != im->emitidos.end()) {
            const Impl::Emitido& e = it->second;
            // Cancellation overrides the original result in the status, while the protocol below
            // still shows the authorisation as it was first recorded.
            cStat = e.cancelado ? 101 : e.cStat;
            xMotivo = e.cancelado ? "Cancelamento de NF-e homologado" : e.xMotivo;
            prot = e.Protocolo(kAutorizadoNFe, chave, e.nProt, e.digVal);
        }
        Reply r = Resposta("<nfeResultMsg xmlns=\"" + wsdl + "\"><retConsSitNFe xmlns=\"" + ns + "\" versao=\"4.00\">"
                           "<tpAmb>2</tpAmb><verAplic>SVRS202401</verAplic><cStat>" + std::to_string(cStat) +
                           "</cStat><xMotivo>" + xMotivo + "</xMotivo><cUF>" + chave.substr(0, 2) + "</cUF><dhRecbto>" +
                           Agora() + "</dhRecbto><chNFe>" + chave + "</chNFe>" + prot + "</retConsSitNFe></nfeResultMsg>");
        r.delayMs = im->atraso;
        return r;
    });
    for (std::string prefixo : {"", "SVCAN_", "SVCRS_"})
        server_.On("POST", "/" + prefixo + "NFeStatusServico/NFeStatusServico.asmx", [im, ns](const Request& rq) {
            const std::string wsdl = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4";
            pugi::xml_document d;
            std::string erro;
            pugi::xml_node msg = Mensagem(d, rq, wsdl, "nfeDadosMsg", "", erro);
            if (!msg) {
                im->Recusa(erro);
                return Falha(400, erro);
            }
            std::string esquema = im->esquemas.Valida(TextoXml(msg), "nfe-v4_0/consStatServ_v4.00.xsd");
            std::lock_guard<std::mutex> lock(im->mutex);
            im->recusa = esquema;
            // Stores the path and not the message, so a test can see whether the normal or a
            // contingency address was asked.
            im->mensagens.push_back(rq.path);
            // The three addresses share one scripted status; a contingency service cannot be up
            // while the normal one is down.
            int cStat = esquema.empty() ? im->statusServico : 215;
            std::string xMotivo = esquema.empty() ? im->motivoServico : "Rejeição: Falha no schema XML";
            Reply r = Resposta("<nfeResultMsg xmlns=\"" + wsdl + "\"><retConsStatServ xmlns=\"" + ns + "\" versao=\"4.00\">"
                               "<tpAmb>2</tpAmb><verAplic>SVRS202401</verAplic><cStat>" + std::to_string(cStat) +
                               "</cStat><xMotivo>" + xMotivo + "</xMotivo><cUF>" + msg.child_value("cUF") +
                               "</cUF><dhRecbto>" + Agora() + "</dhRecbto><tMed>1</tMed></retConsStatServ></nfeResultMsg>");
            r.delayMs = im->atraso;
            return r;
        });
    server_.On("POST", "/NFeInutilizacao/NFeInutilizacao.asmx", [im, ns](const Request& rq) {
        const std::string wsdl = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeInutilizacao4";
        pugi::xml_document d;
        std::string erro;
        pugi::xml_node msg = Mensagem(d, rq, wsdl, "nfeDadosMsg", "", erro);
        if (!msg) {
            im->Recusa(erro);
            return Falha(400, erro);
        }
        const std::string xml = TextoXml(msg);
        pugi::xml_node inf = msg.child("infInut");
        std::string esquema = im->esquemas.Valida(xml, "nfe-v4_0/inutNFe_v4.00.xsd");
        // The signature must refer to the Id of infInut, the element with the number range.
        std::string assinatura = VerificaAssinatura(xml, inf.attribute("Id").value(), im->ca);
        std::lock_guard<std::mutex> lock(im->mutex);
        im->recusa.clear();
        int cStat = 102;
        std::string xMotivo = "Inutilização de número homologado", nProt;
        // The schema comes first, so a message with both problems is reported as 215. Just a
        // request that passes both checks uses up a protocol number and is recorded.
        if (!esquema.empty()) cStat = 215, xMotivo = "Rejeição: Falha no schema XML", im->recusa = esquema;
        else if (!assinatura.empty()) cStat = 297, xMotivo = "Rejeição: Assinatura difere do calculado", im->recusa = assinatura;
        else {
            nProt = im->ProximoProtocolo();
            // The record reads "model series first-last protocol", for example "55 1 10-12
            // 891240000000001".
            im->inutilizacoes.push_back(std::string(inf.child_value("mod")) + " " + inf.child_value("serie") + " " +
                                        inf.child_value("nNFIni") + "-" + inf.child_value("nNFFin") + " " + nProt);
        }
        std::string campos;
        // Copies the request's fields back in this fixed order. The reply includes them when the
        // range was voided; a refusal repeats cUF alone.
        for (const char* c : {"cUF", "ano", "CNPJ", "mod", "serie", "nNFIni", "nNFFin"})
            campos += "<" + std::string(c) + ">" + inf.child_value(c) + "</" + c + ">";
        Reply r = Resposta("<nfeResultMsg xmlns=\"" + wsdl + "\"><retInutNFe xmlns=\"" + ns + "\" versao=\"4.00\"><infInut>"
                           "<tpAmb>2</tpAmb><verAplic>SVRS202401</verAplic><cStat>" + std::to_string(cStat) +
                           "</cStat><xMotivo>" + xMotivo + "</xMotivo>" + (cStat == 102 ? campos : "<cUF>" + std::string(inf.child_value("cUF")) + "</cUF>") +
                           "<dhRecbto>" + Agora() + "</dhRecbto>" + (nProt.empty() ? "" : "<nProt>" + nProt + "</nProt>") +
                           "</infInut></retInutNFe></nfeResultMsg>");
        r.delayMs = im->atraso;
        return r;
    });
}

// ----- CT-e and MDF-e issuing: the synchronous reception (the document compressed in Base64),
// the MDF-e consultation and events, and the service status of both.
namespace {

std::string Descompacta64(const std::string& b64) {
    std::string dados = DecodeB64(b64);
    z_stream z{};
    // 15 is the largest window, and adding 32 makes zlib detect from the header whether the data
    // is gzip or zlib.
    if (inflateInit2(&z, 15 + 32) != Z_OK) return "";
    z.next_in = reinterpret_cast<Bytef*>(dados.data());
    z.avail_in = static_cast<uInt>(dados.size());
    std::string out;
    char bloco[16384];
    int rc = Z_OK;
    // Each turn yields up to 16384 bytes, and the loop goes on until inflate reports the end of
    // the stream or an error.
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(bloco);
        z.avail_out = sizeof bloco;
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(bloco, sizeof bloco - z.avail_out);
        // All input used with room left in the block means the stream was cut short. It is turned
        // into an error, since another turn could bring nothing more.
        if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) rc = Z_DATA_ERROR;
    }
    inflateEnd(&z);
    // Output counts only if the stream ended properly; a partial document is dropped and "" tells
    // the caller that unpacking failed.
    return rc == Z_STREAM_END ? out : "";
}

// The text of the data element of a SOAP 1.2 message (the synchronous services carry text).
std::string TextoDaMensagem(const Request& rq, const std::string& wsdlNs, const std::string& dados, std::string& erro) {
    // Makes the same checks as Mensagem, for services whose data element holds text and not an
    // element. "" can also be an empty text, so the caller has to look at erro to recognise a
    // failure.
    if (rq.Header("Content-Type").find("application/soap+xml") == std::string::npos) {
        erro = "Content-Type não é SOAP 1.2";
        return "";
    }
    if (rq.clientCertSubject.empty()) {
        erro = "sem certificado de cliente";
        return "";
    }
    pugi::xml_document d;
    if (!d.load_buffer(rq.body.data(), rq.body.size())) {
        erro = "mensagem não é XML";
        return "";
    }
    pugi::xml_node op = Filho(Filho(d.document_element(), "Body"), dados);
    if (!op || Ns(op) != wsdlNs) {
        erro = "corpo sem " + dados + " de " + wsdlNs;
        return "";
    }
    return op.child_value();
}

// The detail of an event (the first element inside detEvento) validated on its own schema.
std::string ValidaDetalhe(Esquemas& esquemas, pugi::xml_node detEvento, const std::string& ns, const std::string& arquivo) {
    pugi::xml_node det;
    for (pugi::xml_node c : detEvento.children())
        if (c.type() == pugi::node_element) det = c;
    // Needs a text of its own, because "" would mean a valid detail.
    if (!det) return "evento sem detalhe";
    pugi::xml_document detalhe;
    pugi::xml_node copia = detalhe.append_copy(det);
    // The namespace is normally inherited from the message and would be lost in the copy. An
    // element that declares its own keeps it, as a second xmlns attribute would not be
    // well-formed.
    if (!copia.attribute("xmlns")) copia.append_attribute("xmlns") = ns.c_str();
    return esquemas.Valida(TextoXml(copia), arquivo);
}

}  // namespace

void SefazFake::RegistraEmissaoCTeMDFe() {
    Impl* im = impl_.get();
    // What distinguishes the two synchronous receptions, so that one handler can serve both. The
    // entries below are filled by position, so a new field has to be added in the same place in
    // each.
    struct Sinc {
        std::string servico, wsdl, dados, ns, raiz, esquema, modal, modalEsquema, ret, versao;
        const TTipoAutorizado* tipo;
    };
    const Sinc sincronos[] = {
        {"CTeRecepcaoSinc", "http://www.portalfiscal.inf.br/cte/wsdl/CTeRecepcaoSincV4", "cteDadosMsg",
         "http://www.portalfiscal.inf.br/cte", "CTe", "cte-v4_0/cte_v4.00.xsd", "rodo", "cte-v4_0/cteModalRodoviario_v4.00.xsd",
         "retCTe", "4.00", &kAutorizadoCTe},
        {"MDFeRecepcaoSinc", "http://www.portalfiscal.inf.br/mdfe/wsdl/MDFeRecepcaoSinc", "mdfeDadosMsg",
         "http://www.portalfiscal.inf.br/mdfe", "MDFe", "mdfe-v3_0/mdfe_v3.00.xsd", "rodo",
         "mdfe-v3_0/mdfeModalRodoviario_v3.00.xsd", "retMDFe", "3.00", &kAutorizadoMDFe},
    };
    for (const Sinc& sc : sincronos) {
        for (std::string prefixo : {"", "SVCSP_", "SVCRS_"}) {
            // The contingency addresses exist for CT-e alone; MDF-e is registered without a
            // prefix.
            if (!prefixo.empty() && sc.raiz != "CTe") continue;
            // sc is captured by copy, because the table is local to this method and the handler
            // runs long after it has returned.
            server_.On("POST", "/" + prefixo + sc.servico + "/" + sc.servico + ".asmx", [im, sc](const Request& rq) {
                std::string erro;
                std::string b64 = TextoDaMensagem(rq, sc.wsdl, sc.dados, erro);
                // Tests erro and not the text: an empty data element is a readable message and is
                // refused further down as a schema failure.
                if (!erro.empty()) {
                    im->Recusa(erro);
                    return Falha(400, erro);
                }
                const std::string xml = Descompacta64(b64);
                pugi::xml_document d;
                d.load_string(xml.c_str());
                pugi::xml_node doc = d.document_element();
                pugi::xml_node inf = doc.first_child();
                std::string id = inf.attribute("Id").value();
                // Takes the last 44 characters, which works for both prefixes: "CTe" plus 44 is 47
                // long, "MDFe" plus 44 is 48.
                std::string chave = id.size() > 44 ? id.substr(id.size() - 44) : id;
                // Data that could not be unpacked is reported through the same variable as a
                // schema error, so it answers 215 and the reason stays readable in recusa.
                std::string esquema = xml.empty() ? "documento não é gzip em Base64" : im->esquemas.Valida(xml, sc.esquema);
                if (esquema.empty()) {
                    // The road part has its own schema file and is checked separately, once the
                    // document as a whole has passed. Other modes of transport go without this
                    // second check.
                    pugi::xml_node modal = inf.child("infModal").child(sc.modal.c_str());
                    if (modal) esquema = ValidaDetalhe(im->esquemas, inf.child("infModal"), sc.ns, sc.modalEsquema);
                }
                // Not attempted on a document that already failed its schema; the answer is
                // decided by then.
                std::string assinatura = esquema.empty() ? VerificaAssinatura(xml, id, im->ca) : "";
                const std::string edicao = CaracteresDeEdicao(xml);
                std::lock_guard<std::mutex> lock(im->mutex);
                im->recusa.clear();
                im->mensagens.push_back(xml);
                int cStat;
                std::string xMotivo, prot;
                if (!edicao.empty()) {
                    cStat = 588, xMotivo = kMotivo588, im->recusa = edicao;
                } else if (!esquema.empty()) {
                    cStat = 215, xMotivo = "Rejeição: Falha no schema XML", im->recusa = esquema;
                } else if (!assinatura.empty()) {
                    cStat = 297, xMotivo = "Rejeição: Assinatura difere do calculado", im->recusa = assinatura;
                } else {
                    // The outcome is decided at once, in the same reply, where NF-e goes through a
                    // receipt. A key scripted with ResultadoDocumento gets its code here too.
                    Impl::Emitido e = im->Processa(chave, sc.tipo->autorizado);
                    cStat = e.cStat, xMotivo = e.xMotivo;
                    prot = e.Protocolo(*sc.tipo, chave, SeHouver(e.nProt), "");
                }
                // Cutting the 8 letters of "DadosMsg" leaves the prefix of the result element:
                // "cteDadosMsg" gives "cte" and "mdfeDadosMsg" gives "mdfe".
                Reply r = Resposta("<" + sc.dados.substr(0, sc.dados.size() - 8) + "RecepcaoResult xmlns=\"" + sc.wsdl + "\"><" +
                                   sc.ret + " xmlns=\"" + sc.ns + "\" versao=\"" + sc.versao + "\"><tpAmb>2</tpAmb><cUF>" +
                                   chave.substr(0, 2) + "</cUF><verAplic>SVRS202401</verAplic><cStat>" + std::to_string(cStat) +
                                   "</cStat><xMotivo>" + xMotivo + "</xMotivo>" + prot + "</" + sc.ret + "></" +
                                   sc.dados.substr(0, sc.dados.size() - 8) + "RecepcaoResult>");
                r.delayMs = im->atraso;
                return r;
            });
        }
    }

    // Describes one service status address. The CT-e rows differ just in the path, since the
    // contingency services take the same message and give the same reply.
    struct Status {
        std::string caminho, wsdl, dados, ns, msg, esquema, ret, versao;
    };
    const Status status[] = {
        {"CTeStatusServico", "http://www.portalfiscal.inf.br/cte/wsdl/CTeStatusServicoV4", "cteDadosMsg",
         "http://www.portalfiscal.inf.br/cte", "consStatServCTe", "cte-v4_0/consStatServCTe_v4.00.xsd", "retConsStatServCTe", "4.00"},
        {"SVCSP_CTeStatusServico", "http://www.portalfiscal.inf.br/cte/wsdl/CTeStatusServicoV4", "cteDadosMsg",
         "http://www.portalfiscal.inf.br/cte", "consStatServCTe", "cte-v4_0/consStatServCTe_v4.00.xsd", "retConsStatServCTe", "4.00"},
        {"SVCRS_CTeStatusServico", "http://www.portalfiscal.inf.br/cte/wsdl/CTeStatusServicoV4", "cteDadosMsg",
         "http://www.portalfiscal.inf.br/cte", "consStatServCTe", "cte-v4_0/consStatServCTe_v4.00.xsd", "retConsStatServCTe", "4.00"},
        {"MDFeStatusServico", "http://www.portalfiscal.inf.br/mdfe/wsdl/MDFeStatusServico", "mdfeDadosMsg",
         "http://www.portalfiscal.inf.br/mdfe", "consStatServMDFe", "mdfe-v3_0/consStatServMDFe_v3.00.xsd",
         "retConsStatServMDFe", "3.00"},
    };
    // The folder keeps the contingency prefix and the file name drops it:
    // "/SVCSP_CTeStatusServico/CTeStatusServico.asmx". Without an underscore find returns npos,
    // adding 1 wraps to 0, and the whole name is used.
    for (const Status& st : status)
        server_.On("POST", "/" + st.caminho + "/" + st.caminho.substr(st.caminho.find('_') + 1) + ".asmx", [im, st](const Request& rq) {
            pugi::xml_document d;
            std::string erro;
            pugi::xml_node msg = Mensagem(d, rq, st.wsdl, st.dados, "", erro);
            if (!msg) {
                im->Recusa(erro);
                return Falha(400, erro);
            }
            // The element name is tested before the schema, so a message meant for another service
            // gets a reason that names the expected one.
            std::string esquema = Local(msg.name()) == st.msg ? im->esquemas.Valida(TextoXml(msg), st.esquema) : "mensagem não é " + st.msg;
            std::lock_guard<std::mutex> lock(im->mutex);
            im->recusa = esquema;
            im->mensagens.push_back(rq.path);
            int cStat = esquema.empty() ? im->statusServico : 215;
            std::string xMotivo = esquema.empty() ? im->motivoServico : "Rejeição: Falha no schema XML";
            Reply r = Resposta("<" + st.dados.substr(0, 4) + "StatusServicoResult xmlns=\"" + st.wsdl + "\"><" + st.ret +
                               " xmlns=\"" + st.ns + "\" versao=\"" + st.versao + "\"><tpAmb>2</tpAmb><verAplic>SVRS202401</verAplic><cStat>" +
                               std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo><cUF>41</cUF><dhRecbto>" +
                               Agora() + "</dhRecbto><tMed>1</tMed></" + st.ret + "></" + st.dados.substr(0, 4) +
                               "StatusServicoResult>");
            r.delayMs = im->atraso;
            return r;
        });

    const std::string nsM = "http://www.portalfiscal.inf.br/mdfe";
    server_.On("POST", "/MDFeConsulta/MDFeConsulta.asmx", [im, nsM](const Request& rq) {
        const std::string wsdl = "http://www.portalfiscal.inf.br/mdfe/wsdl/MDFeConsulta";
        pugi::xml_document d;
        std::string erro;
        pugi::xml_node msg = Mensagem(d, rq, wsdl, "mdfeDadosMsg", "", erro);
        if (!msg) {
            im->Recusa(erro);
            return Falha(400, erro);
        }
        std::string esquema = im->esquemas.Valida(TextoXml(msg), "mdfe-v3_0/consSitMDFe_v3.00.xsd");
        std::lock_guard<std::mutex> lock(im->mutex);
        im->recusa = esquema;
        const std::string chave = msg.child_value("chMDFe");
        int cStat = 217;
        std::string xMotivo = "Rejeição: MDF-e não consta na base de dados da SEFAZ", extra;
        auto it = im->emitidos.find(chave);
        if (!esquema.empty()) {
            cStat = 215, xMotivo = "Rejeição: Falha no schema XML";
        } else if (it != im->emitidos.end()) {
            const Impl::Emitido& e = it->second;
            // Cancelled takes precedence over closed, and closed over the result of the reception.
            cStat = e.cancelado ? 101 : e.encerrado ? 132 : e.cStat;
            xMotivo = e.cancelado ? "Cancelamento de MDF-e homologado" : e.encerrado ? "Encerramento de MDF-e homologado" : e.xMotivo;
            extra = e.Protocolo(kAutorizadoMDFe, chave, e.nProt, "");
            // Appends a registered event after the protocol, as the consultation reports the
            // history of the document. The number comes from the entry in emitidos, where the
            // event service stored it.
            auto evento = [&](const char* tp, const std::string& nProt) {
                extra += "<procEventoMDFe versao=\"3.00\"><retEventoMDFe versao=\"3.00\"><infEvento><tpAmb>2</tpAmb>"
                         "<verAplic>SVRS202401</verAplic><cOrgao>" + chave.substr(0, 2) + "</cOrgao><cStat>135</cStat>"
                         "<xMotivo>Evento registrado e vinculado a MDF-e</xMotivo><chMDFe>" + chave + "</chMDFe><tpEvento>" +
                         tp + "</tpEvento><nSeqEvento>1</nSeqEvento><dhRegEvento>" + Agora() + "</dhRegEvento><nProt>" +
                         nProt + "</nProt></infEvento></retEventoMDFe></procEventoMDFe>";
            };
            if (e.encerrado) evento("110112", e.protEncerramento);
            if (e.cancelado) evento("110111", e.protCancelamento);
        }
        Reply r = Resposta("<mdfeConsultaMDFResult xmlns=\"" + wsdl + "\"><retConsSitMDFe xmlns=\"" + nsM + "\" versao=\"3.00\">"
                           "<tpAmb>2</tpAmb><verAplic>SVRS202401</verAplic><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" +
                           xMotivo + "</xMotivo><cUF>" + chave.substr(0, 2) + "</cUF>" + extra +
                           "</retConsSitMDFe></mdfeConsultaMDFResult>");
        r.delayMs = im->atraso;
        return r;
    });

    server_.On("POST", "/MDFeRecepcaoEvento/MDFeRecepcaoEvento.asmx", [im, nsM](const Request& rq) {
        const std::string wsdl = "http://www.portalfiscal.inf.br/mdfe/wsdl/MDFeRecepcaoEvento";
        pugi::xml_document d;
        std::string erro;
        pugi::xml_node msg = Mensagem(d, rq, wsdl, "mdfeDadosMsg", "", erro);
        if (!msg) {
            im->Recusa(erro);
            return Falha(400, erro);
        }
        const std::string xml = TextoXml(msg);
        pugi::xml_node inf = msg.child("infEvento");
        std::string id = inf.attribute("Id").value();
        std::string chave = inf.child_value("chMDFe"), tp = inf.child_value("tpEvento"), seq = inf.child_value("nSeqEvento");
        std::string esquema = im->esquemas.Valida(xml, "mdfe-v3_0/eventoMDFe_v3.00.xsd");
        const std::string edicao = CaracteresDeEdicao(xml);
        // The detail is checked once the event itself is valid. The type picks its schema, and any
        // type other than cancelling or closing falls to that of 110114.
        if (esquema.empty())
            esquema = ValidaDetalhe(im->esquemas, inf.child("detEvento"), nsM,
                                    tp == "110111"   ? "mdfe-v3_0/evCancMDFe_v3.00.xsd"
                                    : tp == "110112" ? "mdfe-v3_0/evEncMDFe_v3.00.xsd"
                                                     : "mdfe-v3_0/evIncCondutorMDFe_v3.00.xsd");
        std::string assinatura = VerificaAssinatura(xml, id, im->ca);
        std::lock_guard<std::mutex> lock(im->mutex);
        im->recusa.clear();
        im->mensagens.push_back(xml);
        int cStat;
        std::string xMotivo, nProt;
        auto it = im->emitidos.find(chave);
        // The detail is the first node inside detEvento, and cancelling and closing quote there
        // the protocol of the authorisation.
        std::string protDoc = inf.child("detEvento").first_child().child_value("nProt");
        if (!edicao.empty()) {
            cStat = 588, xMotivo = kMotivo588, im->recusa = edicao;
        } else if (!esquema.empty()) {
            cStat = 215, xMotivo = "Rejeição: Falha no schema XML", im->recusa = esquema;
        } else if (!assinatura.empty()) {
            cStat = 297, xMotivo = "Rejeição: Assinatura difere do calculado", im->recusa = assinatura;
        } else if (im->statusEvento) {
            cStat = im->statusEvento, xMotivo = im->motivoEvento;
        } else if (it == im->emitidos.end() || it->second.cStat != 100) {
            // Just an MDF-e authorised by this fake can take events; a denied one is answered as
            // unknown.
            cStat = 217, xMotivo = "Rejeição: MDF-e não consta na base de dados da SEFAZ";
        } else if (it->second.cancelado || (tp != "110114" && it->second.encerrado)) {
            // A cancelled document takes no further event. A closed one refuses all types but
            // 110114, which is also exempt from the protocol comparison in the next branch.
            cStat = 609, xMotivo = "Rejeição: MDF-e já cancelado ou encerrado";
        } else if (tp != "110114" && protDoc != it->second.nProt) {
            cStat = 222, xMotivo = "Rejeição: Protocolo de Autorização de Uso difere do cadastrado";
        } else if (im->EventoExiste(chave, tp, seq)) {
            cStat = 631, xMotivo = "Rejeição: Duplicidade de evento";
        } else {
            cStat = 135, xMotivo = "Evento registrado e vinculado a MDF-e";
            nProt = im->ProximoProtocolo();
            // Besides the list of events, the state and its protocol go into the document's entry,
            // from which MDFeConsulta builds its answer.
            if (tp == "110111") it->second.cancelado = true, it->second.protCancelamento = nProt;
            if (tp == "110112") it->second.encerrado = true, it->second.protEncerramento = nProt;
            im->eventos.push_back(tp + " " + chave + " " + seq + " " + nProt);
        }
        Reply r = Resposta("<mdfeRecepcaoEventoResult xmlns=\"" + wsdl + "\"><retEventoMDFe xmlns=\"" + nsM + "\" versao=\"3.00\">"
                           "<infEvento><tpAmb>2</tpAmb><verAplic>SVRS202401</verAplic><cOrgao>" +
                           std::string(inf.child_value("cOrgao")) + "</cOrgao><cStat>" + std::to_string(cStat) +
                           "</cStat><xMotivo>" + xMotivo + "</xMotivo><chMDFe>" + chave + "</chMDFe><tpEvento>" + tp +
                           "</tpEvento><nSeqEvento>" + seq + "</nSeqEvento><dhRegEvento>" + Agora() + "</dhRegEvento>" +
                           (nProt.empty() ? "" : "<nProt>" + nProt + "</nProt>") +
                           "</infEvento></retEventoMDFe></mdfeRecepcaoEventoResult>");
        r.delayMs = im->atraso;
        return r;
    });
}

// Takes effect when the document is processed: for an NF-e at the first query of its receipt, for
// a CT-e or MDF-e on reception. It remains for that key until replaced, so a resend after a
// rejection needs a new script.
void SefazFake::ResultadoDocumento(const std::string& chave, int cStat, const std::string& xMotivo) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->resultados[chave] = {cStat, xMotivo};
}

// The count belongs to the fake as a whole and not to one receipt, so queries for different
// batches share it.
void SefazFake::LotesEmProcessamento(int consultas) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->emProcessamento = consultas;
}

int SefazFake::ConsultasRecibo() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->consultasRecibo;
}

// One status for the NF-e, CT-e and MDF-e status services, contingency addresses included.
void SefazFake::StatusServico(int cStat, const std::string& xMotivo) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->statusServico = cStat;
    impl_->motivoServico = xMotivo;
}

// Affects the EPEC address alone and applies after schema and signature have passed. Zero returns
// to normal behaviour.
void SefazFake::StatusEPEC(int cStat, const std::string& xMotivo) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->statusEPEC = cStat;
    impl_->motivoEPEC = xMotivo;
}

std::vector<std::string> SefazFake::Inutilizacoes() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->inutilizacoes;
}

// In order of arrival, as a copy taken under the mutex, so later requests do not change what the
// caller holds.
std::vector<std::string> SefazFake::Mensagens() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->mensagens;
}

// The server stops first, because a handler still running would use the state and the certificate
// released next.
SefazFake::~SefazFake() {
    server_.Stop();
    X509_free(impl_->ca);
}

void SefazFake::Start() { server_.Start(); }
void SefazFake::Stop() { server_.Stop(); }

// Three services have addresses with a version suffix that their configuration names lack. For the
// rest, folder and file both carry the name, as in "/NFeAutorizacao/NFeAutorizacao.asmx".
std::string SefazFake::Url(const std::string& servico) const {
    if (servico == "NFeRecepcaoEvento") return server_.BaseUrl() + "/NFeRecepcaoEvento4/NFeRecepcaoEvento4.asmx";
    if (servico == "CTeConsulta") return server_.BaseUrl() + "/CTeConsultaV4/CTeConsultaV4.asmx";
    if (servico == "CTeRecepcaoEvento") return server_.BaseUrl() + "/CTeRecepcaoEventoV4/CTeRecepcaoEventoV4.asmx";
    // The three prefixes are six characters long, so "SVCAN_NFeAutorizacao" becomes
    // "/SVCAN_NFeAutorizacao/NFeAutorizacao.asmx", matching the paths registered above.
    for (const char* p : {"SVCAN_", "SVCRS_", "SVCSP_"})
        if (servico.rfind(p, 0) == 0) return server_.BaseUrl() + "/" + servico + "/" + servico.substr(6) + ".asmx";
    return server_.BaseUrl() + "/" + servico + "/" + servico + ".asmx";
}

void SefazFake::EscreveConfiguracao(const std::string& arquivo, const SefazCertificados& c) const {
    std::ofstream out(arquivo);
    // Ambiente=2 agrees with the tpAmb 2 in the replies, and the addresses that follow go under
    // the matching section. The archive's password is not written.
    out << "[Geral]\nAmbiente=2\nArquivoCA=" << c.caPem << "\nCaminhoCertificado=" << c.clientePfx
        << "\nTimeoutMs=10000\nConnectTimeoutMs=5000\n\n[Homologacao]\n";
    // A service added to the fake must also be listed here, or the generated configuration has no
    // address for it.
    for (const char* s : {"NFeDistribuicaoDFe", "NFeRecepcaoEvento", "CTeConsulta", "CTeRecepcaoEvento", "CTeDistribuicaoDFe",
                          "NFeAutorizacao", "NFeRetAutorizacao", "NFeConsultaProtocolo", "NFeStatusServico",
                          "NFeInutilizacao", "NFeRecepcaoEPEC", "SVCAN_NFeAutorizacao", "SVCAN_NFeRetAutorizacao",
                          "SVCAN_NFeStatusServico", "SVCRS_NFeAutorizacao", "SVCRS_NFeRetAutorizacao",
                          "SVCRS_NFeStatusServico", "CTeRecepcaoSinc", "CTeStatusServico", "SVCSP_CTeRecepcaoSinc",
                          "SVCSP_CTeStatusServico", "SVCRS_CTeRecepcaoSinc", "SVCRS_CTeStatusServico",
                          "MDFeRecepcaoSinc", "MDFeConsulta", "MDFeRecepcaoEvento", "MDFeStatusServico"})
        out << s << "=" << Url(s) << "\n";
}

void SefazFake::PublicaNFe(const std::string& chave, const std::string& xml, const std::string& schema) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // The number is the count plus one, padded with zeros: the first document gets
    // 000000000000001. NF-e and CT-e share the sequence, so after an NF-e, a CT-e and another
    // NF-e, the NF-e service has numbers 1 and 3.
    std::string nsu = std::to_string(impl_->documentos.size() + 1);
    impl_->documentos.push_back({chave, xml, schema, std::string(15 - nsu.size(), '0') + nsu, false});
}

void SefazFake::PublicaCTe(const std::string& chave, const std::string& xml, const std::string& schema) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    std::string nsu = std::to_string(impl_->documentos.size() + 1);
    impl_->documentos.push_back({chave, xml, schema, std::string(15 - nsu.size(), '0') + nsu, true});
}

// Answers every well-formed distribution query with this code and no documents, until set back to
// 0.
void SefazFake::StatusDistribuicao(int cStat, const std::string& xMotivo) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->statusDistribuicao = cStat;
    impl_->motivoDistribuicao = xMotivo;
}

void SefazFake::AutorizaRecebido(const std::string& chave, const std::string& nProt, const std::string& digVal,
                                 const std::string& dhRecbto, int cStat) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // A fresh entry replaces whatever the key had, including a cancellation registered through an
    // event.
    Impl::Emitido e;
    e.cStat = cStat;
    // Digits 21 and 22 of a key are the document model, and 57 is the CT-e. The length is tested
    // first because substr throws when it starts past the end.
    const bool cte = chave.size() > 21 && chave.substr(20, 2) == "57";
    switch (cStat) {
        case 100: e.xMotivo = cte ? "Autorizado o uso do CT-e" : "Autorizado o uso da NF-e"; break;
        case 150: e.xMotivo = "Autorizado o uso da NF-e, autorização fora de prazo"; break;
        // Kept as a status with the cancelled flag unset, so the consultation returns it directly
        // and a later cancellation is answered as for an unknown key.
        case 101: e.xMotivo = cte ? "Cancelamento do CT-e homologado" : "Cancelamento de NF-e homologado"; break;
        case 110: e.xMotivo = "Uso Denegado"; break;
        default: e.xMotivo = "Rejeição"; break;
    }
    e.nProt = nProt;
    e.digVal = digVal;
    e.dhRecbto = dhRecbto.empty() ? Agora() : dhRecbto;
    impl_->emitidos[chave] = e;
}

// Registers a processed document with the protocol number, date and digest written in it, so that
// a consultation of its key agrees with the file. Returns the key.
std::string SefazFake::AutorizaDocumento(const std::string& xml) {
    pugi::xml_document d;
    if (!d.load_buffer(xml.data(), xml.size())) throw std::runtime_error("AutorizaDocumento: XML mal formado");
    pugi::xml_node raiz = d.document_element();
    const bool cte = Local(raiz.name()) == "cteProc";
    pugi::xml_node doc = raiz.child(cte ? "CTe" : "NFe");
    const std::string id = doc.child(cte ? "infCte" : "infNFe").attribute("Id").value();
    pugi::xml_node prot = raiz.child(cte ? "protCTe" : "protNFe").child("infProt");
    // Read from the signature and not from the protocol, so the registered digest is that of the
    // document actually signed.
    const std::string digest = doc.child("Signature").child("SignedInfo").child("Reference").child_value("DigestValue");
    // 47 is a three-letter prefix plus the 44-digit key. Raising an error here stops a test at an
    // incomplete document, not later at a puzzling consultation result.
    if (id.size() != 47 || !prot || digest.empty())
        throw std::runtime_error("AutorizaDocumento: o documento não é um documento processado e assinado");
    AutorizaRecebido(id.substr(3), prot.child_value("nProt"), digest, prot.child_value("dhRecbto"));
    return id.substr(3);
}

// Writes the same settings under both file names and then points the environment at the folder, in
// that order, so the files exist once the variables do. The variables hold for the whole process
// until DesapontaComponentes removes them.
void ApontaComponentes(const SefazFake& sefaz, const SefazCertificados& certificados, const std::string& pasta) {
    std::filesystem::create_directories(pasta);
    for (const char* nome : {"nfeConfig.ini", "cteConfig.ini"}) sefaz.EscreveConfiguracao(pasta + "/" + nome, certificados);
    setenv("VS_CONFIG_COMPONENTES", pasta.c_str(), 1);
    setenv("VELMORRA_HOME", pasta.c_str(), 1);
}

void DesapontaComponentes() {
    // Removes the variables outright; values they had before ApontaComponentes are not restored.
    unsetenv("VS_CONFIG_COMPONENTES");
    unsetenv("VELMORRA_HOME");
}

std::string DocumentoAutorizado(SefazFake& sefaz, const std::string& Xml) {
    std::string xml = Xml;
    const bool cte = xml.find("<cteProc") != std::string::npos;
    const size_t i = xml.find(cte ? "Id=\"CTe" : "Id=\"NFe");
    if (i == std::string::npos) throw std::runtime_error("DocumentoAutorizado: documento sem Id");
    // Skips the 4 characters of Id=" and takes the 47 of the Id, such as "NFe" followed by the
    // key.
    const std::string id = xml.substr(i + 4, 47);
    // A document that already has a protocol keeps it; just one without is given the fixed
    // protocol below.
    if (xml.find(cte ? "<protCTe" : "<protNFe") == std::string::npos) {
        const std::string fim = cte ? "</cteProc>" : "</nfeProc>";
        const size_t f = xml.rfind(fim);
        if (f == std::string::npos) throw std::runtime_error("DocumentoAutorizado: documento não processado");
        // The protocol of the document's own layout (its version is what a reader looks for).
        const size_t v = xml.find("versao=\"");
        vs::edoc_vendor::TProtocoloAutorizacao p;
        // Takes the first version attribute in the text; 8 is the length of versao=" and the value
        // runs to the next quote. Without one the layout is assumed to be 4.00.
        p.versao = v == std::string::npos ? "4.00" : xml.substr(v + 8, xml.find('"', v + 8) - v - 8);
        p.chave = id.substr(3);
        p.dhRecbto = "2024-03-14T10:05:00-03:00";
        p.nProt = "135240000000001";
        p.digVal = "-";
        p.xMotivo = "Autorizado o uso";
        // Goes in just before the last closing tag, so the protocol follows the document inside
        // the processed file.
        xml.insert(f, vs::edoc_vendor::EscreveProtocolo(cte ? kAutorizadoCTe : kAutorizadoNFe, p));
    }
    // Signing has to precede the registration, because AutorizaDocumento refuses a document
    // without a digest.
    xml = AssinaDocumento(xml, id);
    sefaz.AutorizaDocumento(xml);
    return xml;
}

// Changes the consultation of that key and nothing else: events still look at the issued
// documents.
void SefazFake::SituacaoCTe(const std::string& chave, int cStat, const std::string& xMotivo) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->ctes[chave] = {cStat, xMotivo};
}

// Applies to the events of NF-e, CT-e and MDF-e, but not to EPEC, which has its own status. A
// malformed or wrongly signed event is still refused for that reason first.
void SefazFake::StatusEvento(int cStat, const std::string& xMotivo) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->statusEvento = cStat;
    impl_->motivoEvento = xMotivo;
}

// Delays the replies of the services by this many milliseconds; the faults for unreadable requests
// are sent without it.
void SefazFake::Atraso(int ms) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->atraso = ms;
}

std::vector<std::string> SefazFake::EventosRegistrados() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->eventos;
}

// "" when the last request passed the checks of form, schema and signature. A rejection decided by
// the stored state or by a script also leaves it empty, so cStat is the place to look for those.
std::string SefazFake::UltimaRecusa() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->recusa;
}

}  // namespace vs::fakes
