// XML-DSig verification of a received document, over libxml2, xmlsec1 and OpenSSL.

#include "platform/edoc_vendor/Verificacao.h"

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <xmlsec/base64.h>
#include <xmlsec/buffer.h>

#include <pugixml.hpp>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/edoc_vendor/XmlSec.h"
#include "platform/xml/ReceivedXml.h"

namespace vs::edoc_vendor {

namespace {

template <typename T, void (*F)(T*)>
struct Libera {
    void operator()(T* p) const { F(p); }
};
using Doc = std::unique_ptr<xmlDoc, Libera<xmlDoc, xmlFreeDoc>>;
using Cert = std::unique_ptr<X509, Libera<X509, X509_free>>;
using Store = std::unique_ptr<X509_STORE, Libera<X509_STORE, X509_STORE_free>>;
using StoreCtx = std::unique_ptr<X509_STORE_CTX, Libera<X509_STORE_CTX, X509_STORE_CTX_free>>;

std::string Conteudo(xmlNodePtr n) {
    xmlChar* t = xmlNodeGetContent(n);
    std::string r = t ? reinterpret_cast<const char*>(t) : "";
    xmlFree(t);
    return r;
}

std::string Atributo(xmlNodePtr n, const char* nome) {
    xmlChar* v = xmlGetProp(n, BAD_CAST nome);
    std::string r = v ? reinterpret_cast<const char*>(v) : "";
    xmlFree(v);
    return r;
}

std::string SemEspacos(const std::string& s) {
    std::string r;
    for (char c : s)
        if (!std::isspace(static_cast<unsigned char>(c))) r += c;
    return r;
}

std::string Digitos(const std::string& s) {
    std::string r;
    for (char c : s)
        if (c >= '0' && c <= '9') r += c;
    return r;
}

bool Nome(xmlNodePtr n, const char* local, const char* ns = nullptr) {
    return n && n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(n->name), local) == 0 &&
           (!ns || (n->ns && n->ns->href && std::strcmp(reinterpret_cast<const char*>(n->ns->href), ns) == 0));
}

xmlNodePtr Filho(xmlNodePtr n, const char* local, const char* ns = nullptr) {
    for (xmlNodePtr c = n ? n->children : nullptr; c; c = c->next)
        if (Nome(c, local, ns)) return c;
    return nullptr;
}

// Every element of that name in the signature's namespace at or below `n`.
void Todos(xmlNodePtr n, const char* local, std::vector<xmlNodePtr>& r) {
    for (; n; n = n->next) {
        if (Nome(n, local, kDsig)) r.push_back(n);
        if (n->type == XML_ELEMENT_NODE) Todos(n->children, local, r);
    }
}
std::vector<xmlNodePtr> Todos(xmlNodePtr raiz, const char* local) {
    std::vector<xmlNodePtr> r;
    if (raiz) Todos(raiz->children, local, r);
    return r;
}

}  // namespace

bool TemDeclaracaoDTD(const std::string& xml) {
    size_t p = 0;
    while ((p = xml.find('<', p)) != std::string::npos) {
        if (xml.compare(p, 4, "<!--") == 0) {
            p = xml.find("-->", p + 4);
            if (p == std::string::npos) return false;
        } else if (xml.compare(p, 2, "<?") == 0) {
            p = xml.find("?>", p + 2);
            if (p == std::string::npos) return false;
        } else {
            return xml.compare(p, 9, "<!DOCTYPE") == 0;
        }
    }
    return false;
}

namespace {

// One walk of the tree in document order from `n` and its siblings: the elements whose Id is
// `id` (the first of them kept) and the first element called `local` below that level.
struct TPasseio {
    const std::string& id;
    const char* local;
    size_t ids = 0;
    xmlNodePtr primeiro = nullptr, achado = nullptr;
};
void Percorre(xmlNodePtr n, TPasseio& p, bool abaixo = false) {
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        if (abaixo && !p.achado && Nome(n, p.local)) p.achado = n;
        // The value is copied out only where there is an Id: few elements of a document have one.
        if (xmlHasProp(n, BAD_CAST "Id") && Atributo(n, "Id") == p.id && p.ids++ == 0) p.primeiro = n;
        Percorre(n->children, p, true);
    }
}

// The first element called `local` anywhere below `n` (any namespace).
xmlNodePtr Busca(xmlNodePtr n, const char* local) {
    for (; n; n = n->next) {
        if (Nome(n, local)) return n;
        if (n->type == XML_ELEMENT_NODE)
            if (xmlNodePtr c = Busca(n->children, local)) return c;
    }
    return nullptr;
}

// The signer's certificate from its DER. A supplier signs all its documents with one
// certificate, and decoding its key costs more than checking the signature: the last few
// certificates are kept, each for exactly the bytes it was read from.
Cert Certificado(const std::string& der) {
    static std::mutex trava;
    static std::vector<std::pair<std::string, Cert>> lidos;
    std::lock_guard<std::mutex> guarda(trava);
    auto it = std::find_if(lidos.begin(), lidos.end(), [&](const auto& l) { return l.first == der; });
    if (it == lidos.end()) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
        Cert x(d2i_X509(nullptr, &p, static_cast<long>(der.size())));
        if (!x) return Cert(nullptr);
        if (lidos.size() >= 16) lidos.erase(lidos.begin());
        it = lidos.insert(lidos.end(), {der, std::move(x)});
    }
    X509_up_ref(it->second.get());
    return Cert(it->second.get());
}

// A document and its signature in the published form, ready for xmlsec.
struct Assinado {
    Doc doc{nullptr};
    // protocolo: the authority's infProt, the first below the root.
    xmlNodePtr alvo = nullptr, assinatura = nullptr, protocolo = nullptr;
    std::string der, digest;
    Cert cert{nullptr};
};

std::string Le(const std::string& xml, const std::string& id, Assinado& a) {
    IniciaXmlSec();
    // A document type is refused before the parser sees it: its entities (a billion laughs)
    // would otherwise make the parse fail as if the text were merely broken.
    if (TemDeclaracaoDTD(xml)) return "documento com DTD";
    // No network, no DTD: nothing outside the text is ever read while parsing.
    // Small texts kept inside their nodes: the tree is only read (an element at most taken out
    // and put back), and a document is mostly short values.
    a.doc.reset(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "documento.xml", nullptr,
                              XML_PARSE_NONET | XML_PARSE_COMPACT));
    if (!a.doc) return "XML mal formado";
    if (a.doc->intSubset || a.doc->extSubset) return "documento com DTD";
    // A document of many items is walked once for the element, its twins and the protocol.
    TPasseio passeio{id, "infProt"};
    Percorre(xmlDocGetRootElement(a.doc.get()), passeio);
    a.alvo = passeio.primeiro;
    a.protocolo = passeio.achado;
    if (!a.alvo) return "elemento " + id + " ausente";
    if (passeio.ids != 1) return "mais de um elemento com Id " + id;
    for (xmlNodePtr c = a.alvo->parent ? a.alvo->parent->children : nullptr; c && !a.assinatura; c = c->next)
        if (Nome(c, "Signature", kDsig)) a.assinatura = c;
    if (!a.assinatura) return "documento sem assinatura";

    auto refs = Todos(a.assinatura, "Reference");
    xmlNodePtr info = Filho(a.assinatura, "SignedInfo", kDsig);
    if (refs.size() != 1 || !info || refs[0]->parent != info || Atributo(refs[0], "URI") != "#" + id)
        return "a assinatura não se refere só ao elemento " + id;
    if (!Todos(a.assinatura, "Object").empty() || !Todos(a.assinatura, "RetrievalMethod").empty() ||
        !Todos(a.assinatura, "Manifest").empty())
        return "assinatura fora do padrão (elementos além dos publicados)";
    if (Atributo(Filho(info, "CanonicalizationMethod", kDsig), "Algorithm") != kC14N)
        return "canonicalização diferente de C14N";
    if (Atributo(Filho(info, "SignatureMethod", kDsig), "Algorithm") != kRsaSha1)
        return "método de assinatura diferente de RSA-SHA1";
    if (Atributo(Filho(refs[0], "DigestMethod", kDsig), "Algorithm") != kSha1) return "resumo diferente de SHA-1";
    bool envelopada = false, canonica = false;
    for (xmlNodePtr t : Todos(refs[0], "Transform")) {
        const std::string alg = Atributo(t, "Algorithm");
        bool& visto = alg == kEnveloped ? envelopada : canonica;
        bool parametros = false;
        for (xmlNodePtr c = t->children; c; c = c->next) parametros = parametros || c->type == XML_ELEMENT_NODE;
        if ((alg != kEnveloped && alg != kC14N) || visto || parametros)
            return "transformações diferentes de enveloped + C14N";
        visto = true;
    }
    if (!envelopada) return "transformações diferentes de enveloped + C14N";
    a.digest = SemEspacos(Conteudo(Filho(refs[0], "DigestValue", kDsig)));

    auto certs = Todos(a.assinatura, "X509Certificate");
    if (certs.size() > 1) return "mais de um certificado na assinatura";
    a.der = certs.empty() ? "" : DeBase64(Conteudo(certs[0]));
    if (a.der.empty()) return "certificado do assinante ausente";
    a.cert = Certificado(a.der);
    return "";
}

// The element at or after `n` among its siblings, skipping text and comments.
xmlNodePtr Elemento(xmlNodePtr n) {
    while (n && n->type != XML_ELEMENT_NODE) n = n->next;
    return n;
}

// The Signature's elements in the published order and nothing else: SignedInfo, SignatureValue,
// KeyInfo; in SignedInfo the methods then the one Reference; in it the Transforms (Transform
// only, the enveloped one first), DigestMethod and DigestValue.
bool NaOrdem(xmlNodePtr assinatura, xmlNodePtr& info, xmlNodePtr& valor, xmlNodePtr& ref) {
    xmlNodePtr c = Elemento(assinatura->children);
    if (!Nome(c, "SignedInfo", kDsig)) return false;
    info = c;
    c = Elemento(c->next);
    if (!Nome(c, "SignatureValue", kDsig)) return false;
    valor = c;
    c = Elemento(c->next);
    if (Nome(c, "KeyInfo", kDsig)) c = Elemento(c->next);
    if (c) return false;

    c = Elemento(info->children);
    if (!Nome(c, "CanonicalizationMethod", kDsig)) return false;
    c = Elemento(c->next);
    if (!Nome(c, "SignatureMethod", kDsig)) return false;
    c = Elemento(c->next);
    if (!Nome(c, "Reference", kDsig) || Elemento(c->next)) return false;
    ref = c;

    c = Elemento(ref->children);
    if (Nome(c, "Transforms", kDsig)) {
        xmlNodePtr t = Elemento(c->children);
        if (t && Atributo(t, "Algorithm") != kEnveloped) return false;
        for (; t; t = Elemento(t->next))
            if (!Nome(t, "Transform", kDsig)) return false;
        c = Elemento(c->next);
    }
    if (!Nome(c, "DigestMethod", kDsig)) return false;
    c = Elemento(c->next);
    return Nome(c, "DigestValue", kDsig) && !Elemento(c->next);
}

// The Base64 text of a signature's value read as the XML-DSig library reads it; false when it is not.
bool ValorBase64(xmlNodePtr n, std::string& bytes) {
    std::unique_ptr<xmlSecBuffer, Libera<xmlSecBuffer, xmlSecBufferDestroy>> buf(xmlSecBufferCreate(0));
    if (!n || !buf || xmlSecBufferBase64NodeContentRead(buf.get(), n) < 0) return false;
    bytes.assign(reinterpret_cast<const char*>(xmlSecBufferGetData(buf.get())), xmlSecBufferGetSize(buf.get()));
    return true;
}

// The canonical form's visibility of the subtree of `raiz`, comments left out: a node is seen when
// it or the element holding it lies at or below raiz (a namespace node stands for its element).
int NaSubarvore(void* raiz, xmlNodePtr n, xmlNodePtr pai) {
    if (n && n->type == XML_COMMENT_NODE) return 0;
    for (xmlNodePtr c = n && n->type != XML_NAMESPACE_DECL ? n : pai; c; c = c->parent)
        if (c == raiz) return 1;
    return 0;
}

// The canonical form (C14N 1.0 without comments) of the subtree of `raiz` fed to `ctx` as it is
// written: a digest, or a signature being checked.
struct TSaida {
    EVP_MD_CTX* ctx;
    bool verifica;
};
int EscreveCanonica(void* d, const char* b, int n) {
    auto* s = static_cast<TSaida*>(d);
    const int ok = s->verifica ? EVP_DigestVerifyUpdate(s->ctx, b, static_cast<size_t>(n))
                               : EVP_DigestUpdate(s->ctx, b, static_cast<size_t>(n));
    return ok == 1 ? n : -1;
}
// The canonical form written directly where the tree alone tells it: no namespace declared
// inside the subtree, none in scope with a prefix, a default one (if any) with a plain absolute
// URI, no attribute with a namespace there or above (no xml:lang coming down), and only elements,
// text and comments inside: the form of every published document. Anything else goes to the
// library's C14N, as does a subtree this finds outside that case half-way (`out` is then dropped).
// The canonical form's escape of one character of a text or (atributo) of an attribute's value;
// false when the character is written as it is.
template <class Saida>
bool EscapaCaractereCanonico(char32_t c, bool atributo, Saida& out) {
    switch (c) {
        case '&': out += "&amp;"; return true;
        case '<': out += "&lt;"; return true;
        case '\r': out += "&#xD;"; return true;
        case '>':
            if (atributo) return false;
            out += "&gt;";
            return true;
        case '"':
            if (!atributo) return false;
            out += "&quot;";
            return true;
        case '\t':
        case '\n':
            if (!atributo) return false;
            out += c == '\t' ? "&#x9;" : "&#xA;";
            return true;
    }
    return false;
}

template <class Saida>
void EscapaCanonica(const xmlChar* t, bool atributo, Saida& out) {
    const char* c = reinterpret_cast<const char*>(t);
    const char* especiais = atributo ? "&<\"\t\n\r" : "&<>\r";
    for (;;) {
        const size_t n = std::strcspn(c, especiais);
        out.append(c, n);
        c += n;
        if (*c == '\0') return;
        EscapaCaractereCanonico(static_cast<unsigned char>(*c), atributo, out);
        ++c;
    }
}

bool ElementoCanonico(xmlNodePtr e, xmlNsPtr padrao, bool raiz, std::string& out) {
    if ((!raiz && e->nsDef) || e->ns != padrao) return false;
    const char* nome = reinterpret_cast<const char*>(e->name);
    out += '<';
    out += nome;
    if (raiz && padrao) {
        out += " xmlns=\"";
        out += reinterpret_cast<const char*>(padrao->href);
        out += '"';
    }
    std::vector<xmlAttrPtr> atributos;
    for (xmlAttrPtr a = e->properties; a; a = a->next) {
        if (a->ns) return false;
        for (xmlNodePtr t = a->children; t; t = t->next)
            if (t->type != XML_TEXT_NODE) return false;
        atributos.push_back(a);
    }
    std::sort(atributos.begin(), atributos.end(), [](xmlAttrPtr x, xmlAttrPtr y) { return xmlStrcmp(x->name, y->name) < 0; });
    for (xmlAttrPtr a : atributos) {
        out += ' ';
        out += reinterpret_cast<const char*>(a->name);
        out += "=\"";
        for (xmlNodePtr t = a->children; t; t = t->next)
            if (t->content) EscapaCanonica(t->content, true, out);
        out += '"';
    }
    out += '>';
    for (xmlNodePtr c = e->children; c; c = c->next) {
        if (c->type == XML_ELEMENT_NODE) {
            if (!ElementoCanonico(c, padrao, false, out)) return false;
        } else if (c->type == XML_TEXT_NODE) {
            if (c->content) EscapaCanonica(c->content, false, out);
        } else if (c->type != XML_COMMENT_NODE) {
            return false;
        }
    }
    out += "</";
    out += nome;
    out += '>';
    return true;
}

}  // namespace

bool CanonicaDireta(xmlNodePtr raiz, std::string& out) {
    xmlNsPtr padrao = nullptr;
    for (xmlNodePtr e = raiz; e && e->type == XML_ELEMENT_NODE; e = e->parent) {
        for (xmlNsPtr ns = e->nsDef; ns; ns = ns->next) {
            if (ns->prefix) return false;
            if (!padrao) padrao = ns;
        }
        if (e != raiz)
            for (xmlAttrPtr a = e->properties; a; a = a->next)
                if (a->ns) return false;
    }
    if (padrao) {
        const char* uri = reinterpret_cast<const char*>(padrao->href);
        if (!uri || (std::strncmp(uri, "http://", 7) != 0 && std::strncmp(uri, "https://", 8) != 0)) return false;
        for (const char* c = uri; *c; ++c)
            if (!std::isalnum(static_cast<unsigned char>(*c)) && !std::strchr(":/._-#", *c)) return false;
    }
    return ElementoCanonico(raiz, padrao, true, out);
}

namespace {

// `fora`, when given, is an element beside raiz's ancestors that the library need not walk: it is
// taken out of the tree while it canonicalizes, and put back in its place.
bool Canonica(xmlDocPtr doc, xmlNodePtr raiz, TSaida& saida, xmlNodePtr fora = nullptr) {
    std::string direta;
    if (CanonicaDireta(raiz, direta))
        return EscreveCanonica(&saida, direta.data(), static_cast<int>(direta.size())) >= 0;
    xmlOutputBufferPtr out = xmlOutputBufferCreateIO(EscreveCanonica, nullptr, &saida, nullptr);
    if (!out) return false;
    xmlNodePtr pai = fora ? fora->parent : nullptr, proximo = fora ? fora->next : nullptr;
    if (fora) xmlUnlinkNode(fora);
    const int r = xmlC14NExecute(doc, NaSubarvore, raiz, XML_C14N_1_0, nullptr, 0, out);
    if (fora && proximo) xmlAddPrevSibling(proximo, fora);
    else if (fora) xmlAddChild(pai, fora);
    return xmlOutputBufferClose(out) >= 0 && r >= 0;
}

// The published form only (Le checked the algorithms and the one reference): the element's SHA-1
// over its canonical form against the DigestValue, then RSA-SHA1 of the canonical SignedInfo
// against the SignatureValue with the certificate's key. The enveloped transform takes nothing
// from the element, as the Signature is its sibling. Done here rather than by the library's
// generic transform chain, which tested every node of the element against a node set.
std::string Verifica(Assinado& a) {
    EVP_PKEY* publica = a.cert ? X509_get0_pubkey(a.cert.get()) : nullptr;
    if (!publica) return "certificado do assinante ilegível";
    const std::string difere = "assinatura difere do calculado";
    xmlNodePtr info = nullptr, valor = nullptr, ref = nullptr;
    if (!NaOrdem(a.assinatura, info, valor, ref)) return difere;
    std::string digest, assinatura;
    if (!ValorBase64(Filho(ref, "DigestValue", kDsig), digest) || !ValorBase64(valor, assinatura)) return difere;
    if (EVP_PKEY_get_base_id(publica) != EVP_PKEY_RSA) return difere;

    std::unique_ptr<EVP_MD_CTX, Libera<EVP_MD_CTX, EVP_MD_CTX_free>> md(EVP_MD_CTX_new());
    if (!md || EVP_DigestInit_ex(md.get(), EVP_sha1(), nullptr) != 1) return "falha ao preparar a verificação";
    TSaida resumo{md.get(), false};
    unsigned char calculado[EVP_MAX_MD_SIZE];
    unsigned int tamanho = 0;
    if (!Canonica(a.doc.get(), a.alvo, resumo) || EVP_DigestFinal_ex(md.get(), calculado, &tamanho) != 1) return difere;
    if (digest.size() != tamanho || std::memcmp(digest.data(), calculado, tamanho) != 0) return difere;

    std::unique_ptr<EVP_MD_CTX, Libera<EVP_MD_CTX, EVP_MD_CTX_free>> vc(EVP_MD_CTX_new());
    if (!vc || EVP_DigestVerifyInit(vc.get(), nullptr, EVP_sha1(), nullptr, publica) != 1)
        return "falha ao preparar a verificação";
    // The SignedInfo lies beside the element, never inside it: its form takes nothing from the
    // element, and walking every item of the document again was a good part of the check.
    TSaida conferencia{vc.get(), true};
    if (!Canonica(a.doc.get(), info, conferencia, a.alvo) ||
        EVP_DigestVerifyFinal(vc.get(), reinterpret_cast<const unsigned char*>(assinatura.data()), assinatura.size()) != 1)
        return difere;
    return "";
}

// The CA certificates of a folder: every PEM certificate of every file, or the file as one DER.
Store LeAutoridades(const std::vector<std::pair<std::string, std::string>>& arquivos, int& quantas) {
    Store store(X509_STORE_new());
    quantas = 0;
    for (const auto& [nome, dados] : arquivos) {
        if (dados.find("-----BEGIN CERTIFICATE-----") != std::string::npos) {
            std::unique_ptr<BIO, Libera<BIO, BIO_free_all>> bio(BIO_new_mem_buf(dados.data(), static_cast<int>(dados.size())));
            while (X509* x = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
                if (X509_STORE_add_cert(store.get(), x) == 1) ++quantas;
                X509_free(x);
            }
        } else {
            const unsigned char* p = reinterpret_cast<const unsigned char*>(dados.data());
            Cert x(d2i_X509(nullptr, &p, static_cast<long>(dados.size())));
            if (x && X509_STORE_add_cert(store.get(), x.get()) == 1) ++quantas;
        }
    }
    return store;
}

// The files of a folder, or of several separated by ':', as (path, bytes) in order.
std::vector<std::pair<std::string, std::string>> Arquivos(const std::string& pastas) {
    std::vector<std::pair<std::string, std::string>> arquivos;
    size_t i = 0;
    while (i <= pastas.size()) {
        size_t j = pastas.find(':', i);
        if (j == std::string::npos) j = pastas.size();
        const std::string pasta = pastas.substr(i, j - i);
        i = j + 1;
        if (pasta.empty()) continue;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(pasta, ec)) {
            if (!e.is_regular_file(ec)) continue;
            // Read without streams: the folders are read again at every check.
            std::string dados;
            if (std::FILE* f = std::fopen(e.path().c_str(), "rb")) {
                char buf[16 * 1024];
                for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) dados.append(buf, n);
                std::fclose(f);
            }
            arquivos.emplace_back(e.path().string(), std::move(dados));
        }
    }
    std::sort(arquivos.begin(), arquivos.end());
    return arquivos;
}

// The CRLs of a folder: every PEM CRL of every file, or the file as one DER CRL.
std::vector<X509_CRL*> LeCrls(const std::string& pasta) {
    std::vector<X509_CRL*> r;
    for (const auto& [nome, dados] : Arquivos(pasta)) {
        if (dados.find("-----BEGIN X509 CRL-----") != std::string::npos) {
            std::unique_ptr<BIO, Libera<BIO, BIO_free_all>> bio(BIO_new_mem_buf(dados.data(), static_cast<int>(dados.size())));
            while (X509_CRL* c = PEM_read_bio_X509_CRL(bio.get(), nullptr, nullptr, nullptr)) r.push_back(c);
        } else {
            const unsigned char* p = reinterpret_cast<const unsigned char*>(dados.data());
            if (X509_CRL* c = d2i_X509_CRL(nullptr, &p, static_cast<long>(dados.size()))) r.push_back(c);
        }
    }
    return r;
}

// A CRL folder need not hold every authority's list: an issuer without one is not judged for
// revocation (the README says so). The folder's lists are the current ones, read for a receipt
// in the past: their own dates do not make them unusable. Every other failure stands.
int SemCrlNaoReprova(int ok, X509_STORE_CTX* ctx) {
    if (ok) return ok;
    switch (X509_STORE_CTX_get_error(ctx)) {
        case X509_V_ERR_UNABLE_TO_GET_CRL:
        case X509_V_ERR_CRL_NOT_YET_VALID:
        case X509_V_ERR_CRL_HAS_EXPIRED: return 1;
        default: return ok;
    }
}

// The folder's files are read on every check, but their certificates are parsed again only when
// the bytes differ from the last check of that folder: parsing them was most of a check's cost.
Store Autoridades(const std::string& pasta, int& quantas) {
    std::vector<std::pair<std::string, std::string>> arquivos = Arquivos(pasta);

    struct Lida {
        std::string pasta;
        std::vector<std::pair<std::string, std::string>> arquivos;
        Store store{nullptr};
        int quantas = 0;
    };
    static std::mutex trava;
    static std::vector<Lida> lidas;
    std::lock_guard<std::mutex> guarda(trava);
    auto it = std::find_if(lidas.begin(), lidas.end(), [&](const Lida& l) { return l.pasta == pasta; });
    if (it == lidas.end() || it->arquivos != arquivos) {
        if (it == lidas.end()) {
            if (lidas.size() >= 4) lidas.erase(lidas.begin());
            it = lidas.insert(lidas.end(), Lida{pasta, {}, Store(nullptr), 0});
        }
        it->store = LeAutoridades(arquivos, it->quantas);
        it->arquivos = std::move(arquivos);
    }
    quantas = it->quantas;
    X509_STORE_up_ref(it->store.get());
    return Store(it->store.get());
}

// The chain that last verified a signer's certificate under a store of trusted authorities.
// What X509_verify_cert judges of it besides the time (the CAs' signatures, trust, constraints)
// depends only on the certificates and the store, so a later document of that signer emitted
// while every certificate of that chain was valid chains the same way: it is taken without
// checking the CAs' signatures again. Any other time goes through the full check. The store is
// held, so its address never names another store (a changed folder makes a new one).
class TCadeiasAceitas {
public:
    bool Valida(X509_STORE* store, const std::string& der, std::time_t quando) {
        std::lock_guard<std::mutex> guarda(trava_);
        for (const auto& c : cadeias_) {
            if (c.store.get() != store || c.der != der) continue;
            // As X509_cmp_time judges it: from notBefore on, up to before notAfter.
            for (const auto& [desde, ate] : c.validade)
                if (quando < desde || quando >= ate) return false;
            return true;
        }
        return false;
    }
    void Guarda(X509_STORE* store, const std::string& der, STACK_OF(X509)* cadeia) {
        if (!cadeia || sk_X509_num(cadeia) == 0 || X509_STORE_up_ref(store) != 1) return;
        Aceita a{Store(store), der, {}, {}};
        for (int i = 0; i < sk_X509_num(cadeia); ++i) {
            X509* x = sk_X509_value(cadeia, i);
            if (X509_up_ref(x) != 1) return;
            a.cadeia.emplace_back(x);
            // The validity read once as instants: the dates' text was parsed at every document.
            std::tm desde{}, ate{};
            if (ASN1_TIME_to_tm(X509_get0_notBefore(x), &desde) != 1 || ASN1_TIME_to_tm(X509_get0_notAfter(x), &ate) != 1) return;
            a.validade.emplace_back(timegm(&desde), timegm(&ate));
        }
        std::lock_guard<std::mutex> guarda(trava_);
        for (auto it = cadeias_.begin(); it != cadeias_.end(); ++it)
            if (it->store.get() == store && it->der == der) {
                cadeias_.erase(it);
                break;
            }
        if (cadeias_.size() >= 16) cadeias_.erase(cadeias_.begin());
        cadeias_.push_back(std::move(a));
    }

private:
    struct Aceita {
        Store store;
        std::string der;
        std::vector<Cert> cadeia;
        std::vector<std::pair<std::time_t, std::time_t>> validade;  // of each certificate of the chain
    };
    std::mutex trava_;
    std::vector<Aceita> cadeias_;
};

TCadeiasAceitas& CadeiasAceitas() {
    static TCadeiasAceitas c;
    return c;
}

// "2026-12-10T08:15:00-03:00" (or the old layouts' date "2026-12-10") as a UTC time; 0 if unreadable.
std::time_t Instante(const std::string& t) {
    std::tm tm{};
    int ano = 0, mes = 0, dia = 0, h = 0, m = 0, s = 0;
    if (std::sscanf(t.c_str(), "%4d-%2d-%2d", &ano, &mes, &dia) != 3) return 0;
    long deslocamento = 0;
    if (t.size() >= 19 && std::sscanf(t.c_str() + 11, "%2d:%2d:%2d", &h, &m, &s) == 3 && t.size() >= 25) {
        const int sinal = t[19] == '-' ? -1 : 1;
        deslocamento = sinal * (std::atoi(t.substr(20, 2).c_str()) * 3600L + std::atoi(t.substr(23, 2).c_str()) * 60L);
    }
    tm.tm_year = ano - 1900, tm.tm_mon = mes - 1, tm.tm_mday = dia, tm.tm_hour = h, tm.tm_min = m, tm.tm_sec = s;
    return timegm(&tm) - deslocamento;
}

// What ICP-Brasil allows as the certificate of a document's signer (an A1 or A3 of a holder):
// "" or the rule it breaks. Where the certificate says nothing (no key usage, no extended key
// usage), it restricts nothing.
std::string RegrasDoAssinante(X509* x) {
    // An authority's certificate signs certificates and lists, never documents.
    if (auto* basicas = static_cast<BASIC_CONSTRAINTS*>(X509_get_ext_d2i(x, NID_basic_constraints, nullptr, nullptr))) {
        const bool ac = basicas->ca != 0;
        BASIC_CONSTRAINTS_free(basicas);
        if (ac) return "o certificado do assinante é de autoridade certificadora (CA:TRUE), não de um titular";
    }
    const uint32_t uso = X509_get_key_usage(x);
    if (uso != UINT32_MAX && !(uso & KU_DIGITAL_SIGNATURE))
        return "o certificado do assinante não é de assinatura digital (uso da chave)";
    // A holder's certificate is for client authentication and e-mail protection; one only for a
    // TLS server (or any other use alone) signs no document.
    const uint32_t estendido = X509_get_extended_key_usage(x);
    if (estendido != UINT32_MAX && !(estendido & (XKU_SSL_CLIENT | XKU_SMIME)))
        return "o certificado do assinante não é de assinatura de documentos (o uso estendido da chave não inclui "
               "autenticação de cliente nem proteção de e-mail)";
    EVP_PKEY* chave = X509_get0_pubkey(x);
    if (!chave || EVP_PKEY_get_base_id(chave) != EVP_PKEY_RSA) return "a chave do certificado do assinante não é RSA";
    if (const int bits = EVP_PKEY_get_bits(chave); bits < 2048)
        return "a chave do certificado do assinante tem " + std::to_string(bits) + " bits (o mínimo é RSA de 2048 bits)";
    return "";
}

std::string NomeComum(X509* x) {
    char cn[512] = {0};
    if (!x || X509_NAME_get_text_by_NID(X509_get_subject_name(x), NID_commonName, cn, sizeof cn) <= 0) return "";
    return cn;
}

// The CNPJ (or CPF) of the certificate's holder where ICP-Brasil puts it: the subjectAltName's
// otherName 2.16.76.1.3.3 (CNPJ) or 2.16.76.1.3.1 (birth date then CPF), else the CN's
// "NAME:NUMBER".
std::string DocumentoTitular(X509* x) {
    std::string r;
    if (auto* nomes = static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(x, NID_subject_alt_name, nullptr, nullptr))) {
        for (int i = 0; i < sk_GENERAL_NAME_num(nomes) && r.empty(); ++i) {
            GENERAL_NAME* g = sk_GENERAL_NAME_value(nomes, i);
            if (g->type != GEN_OTHERNAME) continue;
            char oid[64];
            OBJ_obj2txt(oid, sizeof oid, g->d.otherName->type_id, 1);
            ASN1_TYPE* v = g->d.otherName->value;
            if (!v || (v->type != V_ASN1_OCTET_STRING && v->type != V_ASN1_PRINTABLESTRING && v->type != V_ASN1_UTF8STRING &&
                       v->type != V_ASN1_IA5STRING))
                continue;
            const ASN1_STRING* s = v->value.asn1_string;
            const std::string texto(reinterpret_cast<const char*>(ASN1_STRING_get0_data(s)),
                                    static_cast<size_t>(ASN1_STRING_length(s)));
            if (std::strcmp(oid, "2.16.76.1.3.3") == 0) r = Digitos(texto.substr(0, 14));
            else if (std::strcmp(oid, "2.16.76.1.3.1") == 0 && texto.size() >= 19) r = Digitos(texto.substr(8, 11));
        }
        GENERAL_NAMES_free(nomes);
    }
    if (!r.empty()) return r;
    char cn[512] = {0};
    if (X509_NAME_get_text_by_NID(X509_get_subject_name(x), NID_commonName, cn, sizeof cn) > 0) {
        const std::string t = cn;
        const size_t p = t.rfind(':');
        const std::string n = p == std::string::npos ? "" : Digitos(t.substr(p + 1));
        if (n.size() == 14 || n.size() == 11) r = n;
    }
    return r;
}

}  // namespace

std::string VerificaAssinaturaXml(const std::string& xml, const std::string& id) {
    Assinado a;
    if (std::string e = Le(xml, id, a); !e.empty()) return e;
    return Verifica(a);
}

std::string VerificaAssinaturaFornecedor(const std::string& xml, const std::string& id, const std::string& pastaAutoridades) {
    return VerificaAssinaturaFornecedor(xml, id, TJulgamentoAssinante{pastaAutoridades, "", ""});
}

namespace {

// Elements at or below `n` (and its siblings) called `local`, counted up to 2.
void Conta(xmlNodePtr n, const xmlChar* local, int& vezes) {
    for (; n && vezes < 2; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        if (xmlStrEqual(n->name, local)) ++vezes;
        Conta(n->children, local, vezes);
    }
}

}  // namespace

namespace {

// What a received document's signature says, read and verified once for the same bytes: the
// inbox's load and the import's acceptance both judge one document's signer, each at its own
// instant and with its own lists, from the same parse, canonicalisation and verification.
struct TLeituraAssinada {
    std::string erro;  // why the signature does not hold ("" when it does)
    std::string der, digest;
    std::string dhEmi, dEmi, cnpj, cpf;
    bool protocolo = false;
    std::string digVal;
};

std::shared_ptr<const TLeituraAssinada> LeAssinado(const std::string& xml, const std::string& id) {
    auto l = std::make_shared<TLeituraAssinada>();
    Assinado a;
    if (std::string e = Le(xml, id, a); !e.empty()) {
        l->erro = std::move(e);
        return l;
    }
    // What is stored and read later is the whole text: an unsigned twin of the signed element
    // (a second NFe after the signed one, a second infNFe) would be read as if it were signed.
    for (xmlNodePtr n : {a.alvo->parent, a.alvo}) {
        if (!n || n->type != XML_ELEMENT_NODE) continue;
        int vezes = 0;
        Conta(xmlDocGetRootElement(a.doc.get()), n->name, vezes);
        if (vezes != 1) {
            l->erro = std::string("o documento traz mais de um elemento ") + reinterpret_cast<const char*>(n->name) +
                      " (só um é o assinado)";
            return l;
        }
    }
    if (std::string e = Verifica(a); !e.empty()) {
        l->erro = std::move(e);
        return l;
    }
    l->der = a.der;
    l->digest = a.digest;
    xmlNodePtr ide = Filho(a.alvo, "ide");
    l->dhEmi = Conteudo(Filho(ide, "dhEmi"));
    l->dEmi = Conteudo(Filho(ide, "dEmi"));
    xmlNodePtr emit = Filho(a.alvo, "emit");
    l->cnpj = Digitos(Conteudo(Filho(emit, "CNPJ")));
    l->cpf = Digitos(Conteudo(Filho(emit, "CPF")));
    if (xmlNodePtr prot = a.protocolo) {
        l->protocolo = true;
        l->digVal = SemEspacos(Conteudo(Busca(prot->children, "digVal")));
    }
    return l;
}

// ---------------------------------------------------------------- the same reading on a parse made

// The document read by pugixml (the caller's own parse of these bytes where it kept every white
// space, else a parse that keeps it): the published form checked, its canonical forms written and
// verified on that tree instead of building libxml2's. It answers only when everything holds and
// the tree is in the plain form the direct canonical writing takes (no prefix anywhere, text,
// elements and comments only, no attribute twice); anything else, and every refusal, is left to
// the full reading above, which says why.
namespace lido {

using pugi::xml_node;

bool Elemento(xml_node n) { return n.type() == pugi::node_element; }

// The default namespace in scope ("" when none).
const char* Espaco(xml_node n) {
    for (; n && Elemento(n); n = n.parent())
        if (pugi::xml_attribute a = n.attribute("xmlns")) return a.value();
    return "";
}

bool Nome(xml_node n, const char* local, const char* ns = nullptr) {
    return Elemento(n) && std::strcmp(n.name(), local) == 0 && (!ns || std::strcmp(Espaco(n), ns) == 0);
}

xml_node Filho(xml_node n, const char* local, const char* ns = nullptr) {
    for (xml_node c = n.first_child(); c; c = c.next_sibling())
        if (Nome(c, local, ns)) return c;
    return {};
}

void Todos(xml_node n, const char* local, std::vector<xml_node>& r) {
    for (xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (Nome(c, local, kDsig)) r.push_back(c);
        if (Elemento(c)) Todos(c, local, r);
    }
}
std::vector<xml_node> Todos(xml_node n, const char* local) {
    std::vector<xml_node> r;
    if (n) Todos(n, local, r);
    return r;
}

std::string Atributo(xml_node n, const char* nome) { return n.attribute(nome).value(); }

// Every text below the node, as the tree's content.
void Conteudo(xml_node n, std::string& r) {
    for (xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) r += c.value();
        else if (Elemento(c)) Conteudo(c, r);
    }
}
std::string Conteudo(xml_node n) {
    std::string r;
    if (n) Conteudo(n, r);
    return r;
}

xml_node Busca(xml_node n, const char* local) {
    for (xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (Nome(c, local)) return c;
        if (Elemento(c))
            if (xml_node d = Busca(c, local)) return d;
    }
    return {};
}

xml_node ProximoElemento(xml_node n) {
    while (n && !Elemento(n)) n = n.next_sibling();
    return n;
}

// The tree in the plain form, walked once: no name with a prefix, no attribute named twice, only
// elements, text and comments below the root; the elements whose Id is `id` (the first kept)
// and the first infProt below the root. `pula`: the walk does not go into the first element of
// that Id (the reading of its text looks there).
struct TPasseioLido {
    const std::string& id;
    size_t ids = 0;
    xml_node primeiro, protocolo;
};
bool Simples(xml_node raiz, TPasseioLido& p, bool pula) {
    std::vector<xml_node> pilha{raiz};
    while (!pilha.empty()) {
        xml_node e = pilha.back();
        pilha.pop_back();
        if (std::strchr(e.name(), ':')) return false;
        for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute()) {
            if (std::strchr(a.name(), ':')) return false;
            for (pugi::xml_attribute b = e.first_attribute(); b != a; b = b.next_attribute())
                if (std::strcmp(a.name(), b.name()) == 0) return false;
            if (std::strcmp(a.name(), "Id") == 0 && p.id == a.value() && p.ids++ == 0) p.primeiro = e;
        }
        if (e != raiz && !p.protocolo && std::strcmp(e.name(), "infProt") == 0) p.protocolo = e;
        if (pula && e == p.primeiro) continue;
        // Children pushed last first, so that they come off in document order.
        for (xml_node c = e.last_child(); c; c = c.previous_sibling()) {
            if (Elemento(c)) pilha.push_back(c);
            else if (c.type() != pugi::node_pcdata && c.type() != pugi::node_comment) return false;
        }
    }
    return true;
}

// Whether each name (null: none asked) names exactly one element of the tree, in one walk that
// does not go into `pula` (when not null).
bool UmDeCada(xml_node raiz, const char* a, const char* b, xml_node pula) {
    int vezesA = 0, vezesB = 0;
    std::vector<xml_node> pilha{raiz};
    while (!pilha.empty() && vezesA < 2 && vezesB < 2) {
        xml_node e = pilha.back();
        pilha.pop_back();
        if (a && std::strcmp(e.name(), a) == 0) ++vezesA;
        if (b && std::strcmp(e.name(), b) == 0) ++vezesB;
        if (pula && e == pula) continue;
        for (xml_node c = e.first_child(); c; c = c.next_sibling())
            if (Elemento(c)) pilha.push_back(c);
    }
    return (!a || vezesA == 1) && (!b || vezesB == 1);
}

template <class Saida>
bool ElementoCanonico(xml_node e, const char* padrao, bool raiz, Saida& out) {
    out += '<';
    out += e.name();
    if (raiz && *padrao) {
        out += " xmlns=\"";
        out += padrao;
        out += '"';
    }
    std::vector<pugi::xml_attribute> atributos;
    for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute()) {
        if (std::strcmp(a.name(), "xmlns") == 0) {
            if (!raiz) return false;
            continue;
        }
        atributos.push_back(a);
    }
    std::sort(atributos.begin(), atributos.end(),
              [](pugi::xml_attribute x, pugi::xml_attribute y) { return std::strcmp(x.name(), y.name()) < 0; });
    for (pugi::xml_attribute a : atributos) {
        out += ' ';
        out += a.name();
        out += "=\"";
        EscapaCanonica(reinterpret_cast<const xmlChar*>(a.value()), true, out);
        out += '"';
    }
    out += '>';
    for (xml_node c = e.first_child(); c; c = c.next_sibling()) {
        if (Elemento(c)) {
            if (!ElementoCanonico(c, padrao, false, out)) return false;
        } else if (c.type() == pugi::node_pcdata) {
            EscapaCanonica(reinterpret_cast<const xmlChar*>(c.value()), false, out);
        } else if (c.type() != pugi::node_comment) {
            return false;
        }
    }
    out += "</";
    out += e.name();
    out += '>';
    return true;
}

// The default namespace in scope of `raiz` ("" for none) where the direct writing renders it: a
// plain absolute URI, written as it stands. Null for any other.
const char* PadraoSimples(xml_node raiz) {
    const char* padrao = Espaco(raiz);
    if (*padrao) {
        if (std::strncmp(padrao, "http://", 7) != 0 && std::strncmp(padrao, "https://", 8) != 0) return nullptr;
        for (const char* c = padrao; *c; ++c)
            if (!std::isalnum(static_cast<unsigned char>(*c)) && !std::strchr(":/._-#", *c)) return nullptr;
    }
    return padrao;
}

bool Base64(xml_node n, std::string& bytes) {
    if (!n) return false;
    const std::string texto = Conteudo(n);
    bytes.resize(texto.size());
    xmlSecSize escritos = 0;
    if (xmlSecBase64Decode_ex(reinterpret_cast<const xmlChar*>(texto.c_str()), reinterpret_cast<xmlSecByte*>(bytes.data()),
                              static_cast<xmlSecSize>(bytes.size()), &escritos) < 0)
        return false;
    bytes.resize(escritos);
    return true;
}

bool NaOrdem(xml_node assinatura, xml_node& info, xml_node& valor, xml_node& ref) {
    xml_node c = ProximoElemento(assinatura.first_child());
    if (!Nome(c, "SignedInfo", kDsig)) return false;
    info = c;
    c = ProximoElemento(c.next_sibling());
    if (!Nome(c, "SignatureValue", kDsig)) return false;
    valor = c;
    c = ProximoElemento(c.next_sibling());
    if (Nome(c, "KeyInfo", kDsig)) c = ProximoElemento(c.next_sibling());
    if (c) return false;
    c = ProximoElemento(info.first_child());
    if (!Nome(c, "CanonicalizationMethod", kDsig)) return false;
    c = ProximoElemento(c.next_sibling());
    if (!Nome(c, "SignatureMethod", kDsig)) return false;
    c = ProximoElemento(c.next_sibling());
    if (!Nome(c, "Reference", kDsig) || ProximoElemento(c.next_sibling())) return false;
    ref = c;
    c = ProximoElemento(ref.first_child());
    if (Nome(c, "Transforms", kDsig)) {
        xml_node t = ProximoElemento(c.first_child());
        if (t && Atributo(t, "Algorithm") != kEnveloped) return false;
        for (; t; t = ProximoElemento(t.next_sibling()))
            if (!Nome(t, "Transform", kDsig)) return false;
        c = ProximoElemento(c.next_sibling());
    }
    if (!Nome(c, "DigestMethod", kDsig)) return false;
    c = ProximoElemento(c.next_sibling());
    return Nome(c, "DigestValue", kDsig) && !ProximoElemento(c.next_sibling());
}

// The canonical form written straight into the digest a buffer at a time: at many items it runs
// to megabytes that nothing else reads.
class TCanonica {
public:
    TCanonica(EVP_MD_CTX* ctx, bool verifica) : ctx_(ctx), verifica_(verifica) {}
    void append(const char* p, size_t n) {
        // A long stretch of the text goes straight in, without a copy.
        if (n > sizeof buf_ - usado_ || n >= 1024) {
            Esvazia();
            if (n >= 1024) return Passa(p, n);
        }
        std::memcpy(buf_ + usado_, p, n);
        usado_ += n;
    }
    TCanonica& operator+=(const char* z) {
        append(z, std::strlen(z));
        return *this;
    }
    TCanonica& operator+=(char c) {
        if (usado_ == sizeof buf_) Esvazia();
        buf_[usado_++] = c;
        return *this;
    }
    // The digest begun anew, nothing written.
    bool Recomeca() {
        usado_ = 0;
        ok_ = !verifica_ && EVP_DigestInit_ex(ctx_, EVP_sha1(), nullptr) == 1;
        return ok_;
    }
    // Whether every byte went into the digest.
    bool Fecha() {
        Esvazia();
        return ok_;
    }

private:
    void Esvazia() {
        Passa(buf_, usado_);
        usado_ = 0;
    }
    void Passa(const char* p, size_t n) {
        if (n && ok_) ok_ = (verifica_ ? EVP_DigestVerifyUpdate(ctx_, p, n) : EVP_DigestUpdate(ctx_, p, n)) == 1;
    }
    EVP_MD_CTX* ctx_;
    bool verifica_, ok_ = true;
    size_t usado_ = 0;
    char buf_[16 * 1024];
};

// White space between two marks after the root's start: the parse dropped it as the layout's,
// where the canonical form keeps it.
bool EspacoEntreMarcas(const std::string& xml) {
    size_t p = 0;
    while ((p = xml.find('<', p)) != std::string::npos && p + 1 < xml.size() && (xml[p + 1] == '?' || xml[p + 1] == '!')) ++p;
    if (p == std::string::npos) return false;
    while ((p = xml.find('>', p)) != std::string::npos) {
        size_t q = ++p;
        while (q < xml.size() && (xml[q] == ' ' || xml[q] == '\t' || xml[q] == '\r' || xml[q] == '\n')) ++q;
        if (q > p && q < xml.size() && xml[q] == '<') return true;
    }
    return false;
}

// Whether no element is inside `n`: its text is the same whether the parse kept the layout's white
// space or dropped it.
bool SoTexto(xml_node n) {
    for (xml_node c = n.first_child(); c; c = c.next_sibling())
        if (Elemento(c)) return false;
    return true;
}

// ---------------------------------------------------------------- the canonical form from the text

// Where the parse's offsets fall in `xml`: pugixml read the text's own bytes (UTF-8 or US-ASCII
// by its declaration, after a UTF-8 byte order mark). npos where the parser read a conversion,
// whose offsets name other bytes of the text.
size_t InicioDoLido(const std::string& xml) {
    const size_t base = xml.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    if (xml.compare(base, 1, "<") != 0 || xml.compare(base, 2, "<\0", 2) == 0) return std::string::npos;
    if (xml.compare(base, 5, "<?xml") != 0) return base;
    const size_t fim = xml.find("?>", base);
    if (fim == std::string::npos) return std::string::npos;
    const std::string_view declaracao(xml.data() + base, fim - base);
    const size_t e = declaracao.find("encoding");
    if (e == std::string_view::npos) return base;
    if (declaracao.find("encoding", e + 1) != std::string_view::npos) return std::string::npos;
    size_t p = e + 8;
    auto Espacos = [&] {
        while (p < declaracao.size() && std::strchr(" \t\r\n", declaracao[p]) && declaracao[p]) ++p;
    };
    Espacos();
    if (p >= declaracao.size() || declaracao[p] != '=') return std::string::npos;
    ++p;
    Espacos();
    if (p >= declaracao.size() || (declaracao[p] != '"' && declaracao[p] != '\'')) return std::string::npos;
    const size_t q = declaracao.find(declaracao[p], p + 1);
    if (q == std::string_view::npos) return std::string::npos;
    std::string nome(declaracao.substr(p + 1, q - p - 1));
    for (char& c : nome) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return nome == "UTF-8" || nome == "UTF8" || nome == "US-ASCII" || nome == "ASCII" ? base : std::string::npos;
}

// The bytes that end a plain run of a text, of an attribute's value; those of a name.
struct TClasses {
    bool texto[256], valor[256], nome[256], inicioNome[256];
    constexpr TClasses() : texto(), valor(), nome(), inicioNome() {
        for (int c = 0; c < 0x20; ++c) texto[c] = valor[c] = true;
        texto[int('\t')] = texto[int('\n')] = false;
        for (char c : {'<', '&', '>', '\r'}) texto[static_cast<unsigned char>(c)] = true;
        for (char c : {'<', '&', '"'}) valor[static_cast<unsigned char>(c)] = true;
        for (int c = 'a'; c <= 'z'; ++c) nome[c] = inicioNome[c] = nome[c - 'a' + 'A'] = inicioNome[c - 'a' + 'A'] = true;
        for (int c = '0'; c <= '9'; ++c) nome[c] = true;
        nome[int('_')] = inicioNome[int('_')] = nome[int('.')] = nome[int('-')] = true;
    }
};
constexpr TClasses kClasses{};

// The canonical form (C14N 1.0 without comments) of the element whose start tag opens at `p`,
// written from the text in one pass, for the plain form the tree's writing above takes: names of
// ASCII letters, digits and "_.-" only (no prefix), no namespace declared below the element
// (`padrao`, the default one in scope, is rendered on it), the predefined entities and character
// references only, elements, text and comments inside. Anything else, and any text this does not
// read as well-formed, answers false: the tree's writing is then the one to say. What the text
// already writes as the canonical form does (most of a document) goes out as the text's own
// bytes, a stretch at a time.
class TCanonicaDoTexto {
public:
    TCanonicaDoTexto(std::string_view xml, const char* padrao) : t_(xml), padrao_(padrao) {}
    // What the tree's walks left to this reading, below the element: an element named `a` or `b`
    // (a twin of the signed element or of its parent), an infProt, an Id of value `id` answer
    // false, as does an Id the text writes other than as it reads.
    void Recusa(const char* a, const char* b, const std::string& id) {
        recusaA_ = a ? a : "";
        recusaB_ = b ? b : "";
        id_ = &id;
    }

    template <class Saida>
    bool Escreve(size_t p, Saida& out) {
        if (p + 1 >= t_.size() || t_[p] != '<' || !kClasses.inicioNome[static_cast<unsigned char>(t_[p + 1])]) return false;
        p_ = copia_ = p;
        size_t profundidade = 0;
        do {
            if (!Marca(out, profundidade)) return false;
            if (profundidade && !Texto(out)) return false;
        } while (profundidade);
        Solta(out, p_);
        return true;
    }

private:
    static constexpr size_t kFundo = 256, kAtributos = 32;
    struct TAtributo {
        std::string_view nome, valor;
    };

    static bool Espaco(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    static bool Igual(std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
    }
    bool Fim() const { return p_ >= t_.size(); }
    // p_ at the first byte from p_ on that ends a plain run of text (n when none does).
    void PassaTexto() {
        const size_t n = t_.size();
        const char* d = t_.data();
#if defined(__SSE2__)
        // Sixteen bytes at a time: '<', '&', '>' and the control characters but tab and line feed.
        while (p_ + 16 <= n) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + p_));
            const __m128i controle = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1F)), v);
            const __m128i livres = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
            const __m128i marcas = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('<')), _mm_cmpeq_epi8(v, _mm_set1_epi8('&'))),
                                                _mm_cmpeq_epi8(v, _mm_set1_epi8('>')));
            const unsigned m = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(marcas, _mm_andnot_si128(livres, controle))));
            if (m) {
                p_ += static_cast<size_t>(__builtin_ctz(m));
                return;
            }
            p_ += 16;
        }
#endif
        while (p_ < n && !kClasses.texto[static_cast<unsigned char>(d[p_])]) ++p_;
    }
    __attribute__((always_inline)) void Espacos() {
        while (!Fim() && Espaco(t_[p_])) ++p_;
    }
    __attribute__((always_inline)) bool Nome(std::string_view& nome) {
        const size_t ini = p_;
        if (Fim() || !kClasses.inicioNome[static_cast<unsigned char>(t_[p_])]) return false;
        const size_t n = t_.size();
        const char* d = t_.data();
        while (++p_ < n && kClasses.nome[static_cast<unsigned char>(d[p_])]) {
        }
        nome = t_.substr(ini, p_ - ini);
        return true;
    }
    // The text's bytes not yet written, up to `ate`, go out as they are.
    template <class Saida>
    void Solta(Saida& out, size_t ate) {
        if (ate > copia_) out.append(t_.data() + copia_, ate - copia_);
        copia_ = ate;
    }

    // A reference at p ('&') of t: its character in `cp`, p past its ';'.
    static bool Referencia(std::string_view t, size_t& p, char32_t& cp) {
        const size_t fim = t.find(';', p + 1);
        if (fim == std::string_view::npos || fim - p > 12) return false;
        const std::string_view r = t.substr(p + 1, fim - p - 1);
        p = fim + 1;
        if (r == "amp") cp = '&';
        else if (r == "lt") cp = '<';
        else if (r == "gt") cp = '>';
        else if (r == "quot") cp = '"';
        else if (r == "apos") cp = '\'';
        else {
            if (r.size() < 2 || r[0] != '#') return false;
            const bool hexa = r[1] == 'x';
            const std::string_view d = r.substr(hexa ? 2 : 1);
            if (d.empty()) return false;
            cp = 0;
            for (char c : d) {
                int v;
                if (c >= '0' && c <= '9') v = c - '0';
                else if (hexa && c >= 'a' && c <= 'f') v = c - 'a' + 10;
                else if (hexa && c >= 'A' && c <= 'F') v = c - 'A' + 10;
                else return false;
                cp = cp * (hexa ? 16 : 10) + static_cast<char32_t>(v);
                if (cp > 0x10FFFF) return false;
            }
            // The characters XML allows.
            if (!(cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
                  cp >= 0x10000))
                return false;
        }
        return true;
    }
    template <class Saida>
    static void Utf8(char32_t cp, Saida& out) {
        char b[4];
        size_t n;
        if (cp < 0x80) b[0] = static_cast<char>(cp), n = 1;
        else if (cp < 0x800) b[0] = static_cast<char>(0xC0 | (cp >> 6)), b[1] = static_cast<char>(0x80 | (cp & 0x3F)), n = 2;
        else if (cp < 0x10000)
            b[0] = static_cast<char>(0xE0 | (cp >> 12)), b[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
            b[2] = static_cast<char>(0x80 | (cp & 0x3F)), n = 3;
        else
            b[0] = static_cast<char>(0xF0 | (cp >> 18)), b[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
            b[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), b[3] = static_cast<char>(0x80 | (cp & 0x3F)), n = 4;
        out.append(b, n);
    }

    // Text up to the next '<': line ends read as one line feed, references by their character,
    // written escaped as the canonical form escapes a text.
    template <class Saida>
    bool Texto(Saida& out) {
        const size_t n = t_.size();
        const char* d = t_.data();
        for (;;) {
            PassaTexto();
            if (p_ == n) return false;
            const char c = d[p_];
            if (c == '<') return true;
            Solta(out, p_);
            if (c == '&') {
                char32_t cp;
                if (!Referencia(t_, p_, cp)) return false;
                if (!EscapaCaractereCanonico(cp, false, out)) Utf8(cp, out);
            } else if (c == '>') {
                // "]]>" is not text.
                if (p_ >= 2 && d[p_ - 1] == ']' && d[p_ - 2] == ']') return false;
                out += "&gt;";
                ++p_;
            } else if (c == '\r') {
                out += '\n';
                if (++p_ < n && d[p_] == '\n') ++p_;
            } else {
                return false;  // a control character
            }
            copia_ = p_;
        }
    }

    // An attribute's value as the parser normalises it (white space to spaces, a line end to one),
    // written escaped as the canonical form escapes a value.
    template <class Saida>
    static bool Valor(std::string_view v, Saida& out) {
        for (size_t i = 0; i < v.size();) {
            const size_t ini = i;
            while (i < v.size() && !kClasses.valor[static_cast<unsigned char>(v[i])]) ++i;
            out.append(v.data() + ini, i - ini);
            if (i == v.size()) return true;
            const char c = v[i];
            if (c == '\t' || c == '\n') {
                out += ' ';
                ++i;
            } else if (c == '\r') {
                out += ' ';
                if (++i < v.size() && v[i] == '\n') ++i;
            } else if (c == '"') {
                out += "&quot;";
                ++i;
            } else if (c == '&') {
                char32_t cp;
                if (!Referencia(v, i, cp)) return false;
                if (!EscapaCaractereCanonico(cp, true, out)) Utf8(cp, out);
            } else {
                return false;  // '<' or a control character
            }
        }
        return true;
    }
    static bool ValorPronto(std::string_view v) {
        for (char c : v)
            if (kClasses.valor[static_cast<unsigned char>(c)]) return false;
        return true;
    }

    // The markup at p_ ('<'): a start or end tag, written; a comment, passed over.
    template <class Saida>
    bool Marca(Saida& out, size_t& profundidade) {
        const size_t ini = p_;
        if (Fim() || t_[p_] != '<' || p_ + 1 >= t_.size()) return false;
        const char c = t_[p_ + 1];
        if (c == '!') {
            if (t_.compare(p_, 4, "<!--") != 0) return false;  // a CDATA section, a declaration
            const size_t fim = t_.find("-->", p_ + 4);
            if (fim == std::string_view::npos) return false;
            Solta(out, ini);
            p_ = copia_ = fim + 3;
            return true;
        }
        if (c == '/') {
            p_ += 2;
            if (!profundidade) return false;
            const std::string_view nome = pilha_[profundidade - 1];
            if (!Igual(t_.substr(p_, nome.size()), nome)) return false;
            p_ += nome.size();
            if (!Fim() && kClasses.nome[static_cast<unsigned char>(t_[p_])]) return false;
            const size_t depois = p_;
            Espacos();
            if (Fim() || t_[p_] != '>') return false;
            ++p_;
            --profundidade;
            if (p_ - depois != 1) {
                Solta(out, ini);
                out += "</";
                out.append(nome.data(), nome.size());
                out += '>';
                copia_ = p_;
            }
            return true;
        }
        if (!kClasses.inicioNome[static_cast<unsigned char>(c)] || profundidade == kFundo) return false;
        ++p_;
        std::string_view nome;
        Nome(nome);
        if (id_ && profundidade && (Igual(nome, recusaA_) || Igual(nome, recusaB_) || Igual(nome, "infProt"))) return false;
        // The usual element below the signed one: its name and nothing else, as the canonical form writes it.
        if (profundidade && !Fim() && t_[p_] == '>') {
            ++p_;
            pilha_[profundidade++] = nome;
            return true;
        }
        TAtributo* atributos = atributos_;
        size_t n = 0;
        bool espaco = false;
        // Whether the tag is written as its canonical form: the element's name, each attribute after
        // one space in its order, between quotes, with nothing to escape, and the '>' right after.
        bool pronta = profundidade > 0;
        for (;;) {
            const size_t antes = p_;
            Espacos();
            if (Fim()) return false;
            if (t_[p_] == '>' || t_[p_] == '/') {
                pronta = pronta && p_ == antes;
                break;
            }
            if (p_ == antes || n == kAtributos) return false;
            pronta = pronta && p_ == antes + 1 && t_[antes] == ' ';
            TAtributo& a = atributos[n];
            if (!Nome(a.nome)) return false;
            const size_t igual = p_;
            Espacos();
            if (Fim() || t_[p_] != '=') return false;
            ++p_;
            Espacos();
            if (Fim() || (t_[p_] != '"' && t_[p_] != '\'')) return false;
            pronta = pronta && p_ == igual + 1 && t_[p_] == '"';
            const size_t fim = t_.find(t_[p_], p_ + 1);
            if (fim == std::string_view::npos) return false;
            a.valor = t_.substr(p_ + 1, fim - p_ - 1);
            p_ = fim + 1;
            for (size_t i = 0; i < n; ++i)
                if (Igual(atributos[i].nome, a.nome)) return false;
            // The namespace in scope is rendered on the element itself, and declared nowhere inside.
            if (Igual(a.nome, "xmlns")) {
                if (profundidade || espaco) return false;
                espaco = true;
                continue;
            }
            if (id_ && profundidade && Igual(a.nome, "Id") &&
                (a.valor.find_first_of("&\t\n\r") != std::string_view::npos || Igual(a.valor, *id_)))
                return false;
            pronta = pronta && (n == 0 || atributos[n - 1].nome < a.nome) && ValorPronto(a.valor);
            ++n;
        }
        const bool vazio = t_[p_] == '/';
        if (vazio && (++p_ >= t_.size() || t_[p_] != '>')) return false;
        ++p_;
        const bool apice = profundidade == 0;
        if (!vazio) pilha_[profundidade++] = nome;
        if (pronta && !vazio) return true;
        Solta(out, ini);
        out += '<';
        out.append(nome.data(), nome.size());
        if (apice && *padrao_) {
            out += " xmlns=\"";
            out += padrao_;
            out += '"';
        }
        std::sort(atributos, atributos + n, [](const TAtributo& x, const TAtributo& y) { return x.nome < y.nome; });
        for (size_t i = 0; i < n; ++i) {
            out += ' ';
            out.append(atributos[i].nome.data(), atributos[i].nome.size());
            out += "=\"";
            // In a value between apostrophes a quote is a plain character, written escaped.
            if (!Valor(atributos[i].valor, out)) return false;
            out += '"';
        }
        out += '>';
        if (vazio) {
            out += "</";
            out.append(nome.data(), nome.size());
            out += '>';
        }
        copia_ = p_;
        return true;
    }

    std::string_view t_;
    const char* padrao_;
    std::string_view recusaA_, recusaB_;
    const std::string* id_ = nullptr;
    size_t p_ = 0, copia_ = 0;
    std::string_view pilha_[kFundo];
    TAtributo atributos_[kAtributos];
};

// The canonical form of the element `e` of a parse of `xml` written from the text, where the
// parse's offsets (from `inicio`, InicioDoLido) name the element's bytes and the text is in the
// plain form; `recusa` sets what the reading must not find below the element. False where it
// does not write it: `out` is then to be emptied.
template <class Saida, class Recusa>
bool CanonicaDoTexto(const std::string& xml, size_t inicio, xml_node e, const char* padrao, Saida& out, Recusa recusa) {
    const ptrdiff_t o = e.offset_debug();
    const size_t nome = std::strlen(e.name());
    if (inicio == std::string::npos || o <= 0 || inicio + static_cast<size_t>(o) + nome > xml.size() ||
        xml[inicio + static_cast<size_t>(o) - 1] != '<' || xml.compare(inicio + static_cast<size_t>(o), nome, e.name()) != 0)
        return false;
    auto texto = std::make_unique<TCanonicaDoTexto>(xml, padrao);
    recusa(*texto);
    return texto->Escreve(inicio + static_cast<size_t>(o) - 1, out);
}

}  // namespace lido

// What LeAssinado reads, on a parse `d` of `xml` (`completa`: one that kept every white space);
// null when the full reading must answer, or a parse that keeps the white space.
std::shared_ptr<const TLeituraAssinada> LeAssinadoLido(const std::string& xml, const std::string& id, const pugi::xml_document& d,
                                                       bool completa) {
    using namespace lido;
    for (xml_node c = d.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_doctype) return nullptr;
    const xml_node raiz = d.document_element();
    if (!raiz) return nullptr;
    // The signed element's inside is looked through by the reading of its text, where that answers.
    TPasseioLido passeio{id};
    if (!Simples(raiz, passeio, true) || passeio.ids != 1) return nullptr;
    const xml_node alvo = passeio.primeiro;
    xml_node assinatura;
    for (xml_node c = alvo.parent().first_child(); c && !assinatura; c = c.next_sibling())
        if (Nome(c, "Signature", kDsig)) assinatura = c;
    if (!assinatura) return nullptr;
    auto refs = Todos(assinatura, "Reference");
    const xml_node info = Filho(assinatura, "SignedInfo", kDsig);
    if (refs.size() != 1 || !info || refs[0].parent() != info || Atributo(refs[0], "URI") != "#" + id) return nullptr;
    if (!Todos(assinatura, "Object").empty() || !Todos(assinatura, "RetrievalMethod").empty() ||
        !Todos(assinatura, "Manifest").empty())
        return nullptr;
    if (Atributo(Filho(info, "CanonicalizationMethod", kDsig), "Algorithm") != kC14N ||
        Atributo(Filho(info, "SignatureMethod", kDsig), "Algorithm") != kRsaSha1 ||
        Atributo(Filho(refs[0], "DigestMethod", kDsig), "Algorithm") != kSha1)
        return nullptr;
    bool envelopada = false, canonica = false;
    for (xml_node t : Todos(refs[0], "Transform")) {
        const std::string alg = Atributo(t, "Algorithm");
        bool& visto = alg == kEnveloped ? envelopada : canonica;
        bool parametros = false;
        for (xml_node c = t.first_child(); c; c = c.next_sibling()) parametros = parametros || Elemento(c);
        if ((alg != kEnveloped && alg != kC14N) || visto || parametros) return nullptr;
        visto = true;
    }
    if (!envelopada) return nullptr;
    auto certs = Todos(assinatura, "X509Certificate");
    if (certs.size() != 1) return nullptr;
    auto l = std::make_shared<TLeituraAssinada>();
    l->digest = SemEspacos(Conteudo(Filho(refs[0], "DigestValue", kDsig)));
    l->der = DeBase64(Conteudo(certs[0]));
    if (l->der.empty()) return nullptr;
    // No unsigned twin of the element or of its parent.
    const char* pai = Elemento(alvo.parent()) ? alvo.parent().name() : nullptr;
    if (!UmDeCada(raiz, pai, alvo.name(), alvo)) return nullptr;

    // The digest of the element's canonical form, then the SignedInfo's signature.
    Cert cert = Certificado(l->der);
    EVP_PKEY* publica = cert ? X509_get0_pubkey(cert.get()) : nullptr;
    if (!publica || EVP_PKEY_get_base_id(publica) != EVP_PKEY_RSA) return nullptr;
    xml_node ordemInfo, valor, ref;
    if (!NaOrdem(assinatura, ordemInfo, valor, ref)) return nullptr;
    std::string digest, valorAssinatura;
    if (!Base64(Filho(ref, "DigestValue", kDsig), digest) || !Base64(valor, valorAssinatura)) return nullptr;
    const char* padrao = PadraoSimples(alvo);
    const char* padraoInfo = PadraoSimples(ordemInfo);
    if (!padrao || !padraoInfo) return nullptr;
    const size_t inicio = InicioDoLido(xml);
    std::unique_ptr<EVP_MD_CTX, Libera<EVP_MD_CTX, EVP_MD_CTX_free>> md(EVP_MD_CTX_new());
    unsigned char calculado[EVP_MAX_MD_SIZE];
    unsigned int tamanho = 0;
    if (!md || EVP_DigestInit_ex(md.get(), EVP_sha1(), nullptr) != 1) return nullptr;
    {
        auto forma = std::make_unique<TCanonica>(md.get(), false);
        if (!CanonicaDoTexto(xml, inicio, alvo, padrao, *forma, [&](TCanonicaDoTexto& t) { t.Recusa(pai, alvo.name(), id); })) {
            // The tree then says it all: the element's inside walked too, and its form written from
            // the tree where that holds the text's white space.
            TPasseioLido todo{id};
            if (!Simples(raiz, todo, false) || todo.ids != 1 || !UmDeCada(raiz, pai, alvo.name(), xml_node())) return nullptr;
            passeio.protocolo = todo.protocolo;
            if (!completa || !forma->Recomeca() || !ElementoCanonico(alvo, padrao, true, *forma)) return nullptr;
        }
        if (!forma->Fecha() || EVP_DigestFinal_ex(md.get(), calculado, &tamanho) != 1) return nullptr;
    }
    if (digest.size() != tamanho || std::memcmp(digest.data(), calculado, tamanho) != 0) return nullptr;
    std::string formaInfo;
    if (!CanonicaDoTexto(xml, inicio, ordemInfo, padraoInfo, formaInfo, [](TCanonicaDoTexto&) {})) {
        formaInfo.clear();
        if (!completa || !ElementoCanonico(ordemInfo, padraoInfo, true, formaInfo)) return nullptr;
    }
    std::unique_ptr<EVP_MD_CTX, Libera<EVP_MD_CTX, EVP_MD_CTX_free>> vc(EVP_MD_CTX_new());
    if (!vc || EVP_DigestVerifyInit(vc.get(), nullptr, EVP_sha1(), nullptr, publica) != 1 ||
        EVP_DigestVerify(vc.get(), reinterpret_cast<const unsigned char*>(valorAssinatura.data()), valorAssinatura.size(),
                         reinterpret_cast<const unsigned char*>(formaInfo.data()), formaInfo.size()) != 1)
        return nullptr;

    const xml_node ide = Filho(alvo, "ide"), emit = Filho(alvo, "emit");
    const xml_node digVal = passeio.protocolo ? Busca(passeio.protocolo, "digVal") : xml_node();
    // A parse that dropped the layout's white space reads the same values only where they are texts.
    if (!completa)
        for (xml_node n : {Filho(ref, "DigestValue", kDsig), valor, certs[0], Filho(ide, "dhEmi"), Filho(ide, "dEmi"),
                           Filho(emit, "CNPJ"), Filho(emit, "CPF"), digVal})
            if (!SoTexto(n)) return nullptr;
    l->dhEmi = Conteudo(Filho(ide, "dhEmi"));
    l->dEmi = Conteudo(Filho(ide, "dEmi"));
    l->cnpj = Digitos(Conteudo(Filho(emit, "CNPJ")));
    l->cpf = Digitos(Conteudo(Filho(emit, "CPF")));
    if (passeio.protocolo) {
        l->protocolo = true;
        l->digVal = SemEspacos(Conteudo(digVal));
    }
    return l;
}

// The readings of the last documents, found by their very bytes and the signed element's id (a
// comparison costs a fraction of hashing the text, and no two texts can share a reading).
std::shared_ptr<const TLeituraAssinada> LeituraAssinada(const std::string& xml, const std::string& id,
                                                        const pugi::xml_document* lido) {
    struct TLida {
        std::string xml, id;
        std::shared_ptr<const TLeituraAssinada> leitura;
    };
    static std::mutex trava;
    static std::vector<TLida> lidas;
    {
        std::lock_guard<std::mutex> guarda(trava);
        for (const TLida& l : lidas)
            if (l.id == id && l.xml.size() == xml.size() && l.xml == xml) return l.leitura;
    }
    // The caller's parse (the canonical forms read from the text where its white space was dropped),
    // else one that keeps it all; the full reading where neither answers.
    std::shared_ptr<const TLeituraAssinada> l = lido ? LeAssinadoLido(xml, id, *lido, !lido::EspacoEntreMarcas(xml)) : nullptr;
    if (!l) {
        pugi::xml_document d;
        if (ParseReceivedXmlWithLayout(d, xml).empty()) l = LeAssinadoLido(xml, id, d, true);
    }
    if (!l) l = LeAssinado(xml, id);
    std::lock_guard<std::mutex> guarda(trava);
    if (lidas.size() >= 2) lidas.erase(lidas.begin());
    lidas.push_back({xml, id, l});
    return l;
}

}  // namespace

std::string VerificaAssinaturaFornecedor(const std::string& xml, const std::string& id, const TJulgamentoAssinante& j) {
    return VerificaAssinaturaFornecedor(xml, id, j, nullptr);
}

std::string VerificaAssinaturaFornecedor(const std::string& xml, const std::string& id, const TJulgamentoAssinante& j,
                                         const pugi::xml_document* documento) {
    const std::shared_ptr<const TLeituraAssinada> lido = LeituraAssinada(xml, id, documento);
    const TLeituraAssinada& a = *lido;
    if (!a.erro.empty()) return a.erro;

    Cert cert = Certificado(a.der);
    int quantas = 0;
    Store store = Autoridades(j.pastaAutoridades, quantas);
    if (quantas == 0) return "nenhuma autoridade certificadora confiável em \"" + j.pastaAutoridades + "\"";
    std::string emissao = j.instante;
    const bool naEmissao = emissao.empty();
    if (naEmissao) emissao = a.dhEmi;
    if (emissao.empty()) emissao = a.dEmi;
    const std::time_t quando = Instante(emissao);
    if (quando == 0) return naEmissao ? "data de emissão ilegível" : "data de recebimento da Sefaz ilegível";
    if (!cert) return "certificado do assinante ilegível";
    if (std::string e = RegrasDoAssinante(cert.get()); !e.empty()) return e;
    std::vector<X509_CRL*> crls = j.pastaCrl.empty() ? std::vector<X509_CRL*>() : LeCrls(j.pastaCrl);
    if (!crls.empty() || !CadeiasAceitas().Valida(store.get(), a.der, quando)) {
        StoreCtx ctx(X509_STORE_CTX_new());
        std::unique_ptr<STACK_OF(X509_CRL), void (*)(STACK_OF(X509_CRL)*)> pilha(
            sk_X509_CRL_new_null(), [](STACK_OF(X509_CRL)* p) { sk_X509_CRL_pop_free(p, X509_CRL_free); });
        for (X509_CRL* c : crls) sk_X509_CRL_push(pilha.get(), c);
        if (!ctx || X509_STORE_CTX_init(ctx.get(), store.get(), cert.get(), nullptr) != 1)
            return "falha ao preparar a verificação";
        X509_STORE_CTX_set_time(ctx.get(), 0, quando);
        if (!crls.empty()) {
            X509_STORE_CTX_set0_crls(ctx.get(), pilha.get());
            // Every certificate of the chain: an authority revoked above the signer revokes what it issued.
            X509_STORE_CTX_set_flags(ctx.get(), X509_V_FLAG_CRL_CHECK | X509_V_FLAG_CRL_CHECK_ALL);
            X509_STORE_CTX_set_verify_cb(ctx.get(), SemCrlNaoReprova);
        }
        if (X509_verify_cert(ctx.get()) != 1) {
            const int erro = X509_STORE_CTX_get_error(ctx.get());
            if (erro == X509_V_ERR_CERT_HAS_EXPIRED || erro == X509_V_ERR_CERT_NOT_YET_VALID)
                return "certificado do assinante fora da validade " +
                       std::string(naEmissao ? "na emissão (" : "no recebimento pela Sefaz (") + emissao + ")";
            if (erro == X509_V_ERR_CERT_REVOKED) {
                if (X509_STORE_CTX_get_error_depth(ctx.get()) == 0) return "certificado do assinante revogado";
                return "certificado da autoridade certificadora \"" + NomeComum(X509_STORE_CTX_get_current_cert(ctx.get())) +
                       "\" da cadeia do assinante revogado";
            }
            return std::string("certificado do assinante não emitido por autoridade confiável (") +
                   X509_verify_cert_error_string(erro) + ")";
        }
        // A chain judged with a CRL is not kept: the next list may revoke it.
        if (crls.empty()) CadeiasAceitas().Guarda(store.get(), a.der, X509_STORE_CTX_get0_chain(ctx.get()));
    }

    const std::string& cnpj = a.cnpj;
    const std::string& cpf = a.cpf;
    const std::string titular = DocumentoTitular(cert.get());
    const bool confere = cnpj.size() == 14 ? titular.size() == 14 && titular.compare(0, 8, cnpj, 0, 8) == 0
                                           : !cpf.empty() && titular == cpf;
    if (!confere)
        return "o certificado do assinante (" + (titular.empty() ? std::string("sem CNPJ") : titular) +
               ") não é do emitente (" + (cnpj.empty() ? cpf : cnpj) + ")";

    if (a.protocolo) {
        if (a.digVal.empty()) return "protocolo de autorização sem digVal";
        if (a.digVal != a.digest) return "o digVal do protocolo de autorização difere do DigestValue do documento";
    }
    return "";
}

}  // namespace vs::edoc_vendor
