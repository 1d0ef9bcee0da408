// XML-DSig of e-document events and the A1 certificate behind it.

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <xmlsec/base64.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/keys.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/edoc_vendor/XmlSec.h"
#include "platform/rtl/DateTime.h"

namespace vs::edoc_vendor {

namespace {

template <class T, void (*F)(T*)>
struct Libera {
    void operator()(T* p) const { F(p); }
};
using Doc = std::unique_ptr<xmlDoc, Libera<xmlDoc, xmlFreeDoc>>;
using DSigCtx = std::unique_ptr<xmlSecDSigCtx, Libera<xmlSecDSigCtx, xmlSecDSigCtxDestroy>>;

TDateTime DeAsn1(const ASN1_TIME* t) {
    struct tm tm {};
    if (!t || ASN1_TIME_to_tm(t, &tm) != 1) return 0;
    return EncodeDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, 0);
}

}  // namespace

// Shared with the opened key: OpenSSL keeps a private key's blinding between signatures.
xmlSecKeyPtr ChaveAberta(EVP_PKEY* k) {
    if (EVP_PKEY_up_ref(k) != 1) return nullptr;
    xmlSecKeyDataPtr dados = xmlSecOpenSSLEvpKeyAdopt(k);
    if (!dados) {
        EVP_PKEY_free(k);
        return nullptr;
    }
    xmlSecKeyPtr chave = xmlSecKeyCreate();
    if (!chave || xmlSecKeySetValue(chave, dados) < 0) {
        if (chave) xmlSecKeyDestroy(chave);
        xmlSecKeyDataDestroy(dados);
        return nullptr;
    }
    return chave;
}

std::string ParaBase64(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

xmlNodePtr ElementoComId(xmlNodePtr n, const std::string& id) {
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        // The value is copied out only where there is an Id: few elements of a document have one.
        if (xmlHasProp(n, BAD_CAST "Id")) {
            xmlChar* v = xmlGetProp(n, BAD_CAST "Id");
            bool achou = v && id == reinterpret_cast<const char*>(v);
            xmlFree(v);
            if (achou) return n;
        }
        if (xmlNodePtr c = ElementoComId(n->children, id)) return c;
    }
    return nullptr;
}

std::string DeBase64(const std::string& texto) {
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


void IniciaXmlSec() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        // The host may hold a second copy of this code beside the plug-in's; the library is one
        // per process, and set up again it drops the I/O callbacks of the first set-up. The line
        // feed set below tells that another copy has already done it.
        const xmlChar* avanco = xmlSecGetDefaultLineFeed();
        if (avanco && *avanco == 0) return;
        if (xmlSecInit() < 0 || xmlSecCheckVersion() != 1 || xmlSecCryptoAppInit(nullptr) < 0 || xmlSecCryptoInit() < 0)
            throw EspdError("Não foi possível iniciar a biblioteca de assinatura XML.");
        // Failures surface as our own errors; the library's report lines would only add noise.
        xmlSecErrorsSetCallback([](const char*, int, const char*, const char*, const char*, int, const char*) {});
        // The authority refuses line breaks between the signature's tags and inside its values
        // (reject 588): the templates and the Base64 values are written on one line.
        xmlSecSetDefaultLineFeed(BAD_CAST "");
        xmlSecBase64SetDefaultLineSize(0);
    });
}

namespace {

// What a PKCS#12 file gave: the leaf certificate kept for the validity checks of every use.
struct TA1Aberto {
    TCertificadoA1 a1;
    std::unique_ptr<X509, Libera<X509, X509_free>> cert;
    // The certificate's validity as instants, read once when it was opened (false: unreadable,
    // asked of the certificate at every opening).
    bool instantes = false;
    std::time_t desde = 0, ate = 0;
};

// An ASN.1 time as a UTC instant; false when it does not read.
bool Instante(const ASN1_TIME* t, std::time_t& r) {
    struct tm tm {};
    if (!t || ASN1_TIME_to_tm(t, &tm) != 1) return false;
    r = timegm(&tm);
    return r != static_cast<std::time_t>(-1);
}

TA1Aberto AbrePkcs12(const std::string& dados, const std::string& senha, const std::string& recusa) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(dados.data());
    std::unique_ptr<PKCS12, Libera<PKCS12, PKCS12_free>> p12(d2i_PKCS12(nullptr, &p, static_cast<long>(dados.size())));
    if (!p12) throw EspdError(recusa + "o arquivo não é um certificado A1 (PKCS#12).");
    EVP_PKEY* chave = nullptr;
    X509* cert = nullptr;
    STACK_OF(X509)* cadeia = nullptr;
    if (PKCS12_parse(p12.get(), senha.c_str(), &chave, &cert, &cadeia) != 1 || !chave || !cert) {
        EVP_PKEY_free(chave);
        X509_free(cert);
        sk_X509_pop_free(cadeia, X509_free);
        throw EspdError(recusa + "senha incorreta ou arquivo inválido.");
    }
    std::unique_ptr<EVP_PKEY, Libera<EVP_PKEY, EVP_PKEY_free>> k(chave);
    TA1Aberto r;
    r.cert.reset(cert);
    {
        std::unique_ptr<BIO, Libera<BIO, BIO_free_all>> pem(BIO_new(BIO_s_mem()));
        PEM_write_bio_X509(pem.get(), cert);
        for (int i = 0; i < sk_X509_num(cadeia); ++i) PEM_write_bio_X509(pem.get(), sk_X509_value(cadeia, i));
        char* texto = nullptr;
        long tamanho = BIO_get_mem_data(pem.get(), &texto);
        r.a1.cadeiaPem.assign(texto, static_cast<size_t>(tamanho));
    }
    sk_X509_pop_free(cadeia, X509_free);

    std::unique_ptr<BIO, Libera<BIO, BIO_free_all>> bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_PrivateKey(bio.get(), k.get(), nullptr, nullptr, 0, nullptr, nullptr);
    char* mem = nullptr;
    long n = BIO_get_mem_data(bio.get(), &mem);
    r.a1.chavePem.assign(mem, static_cast<size_t>(n));
    OPENSSL_cleanse(mem, static_cast<size_t>(n));
    unsigned char* der = nullptr;
    int dn = i2d_X509(cert, &der);
    r.a1.certificadoDer.assign(reinterpret_cast<char*>(der), static_cast<size_t>(dn > 0 ? dn : 0));
    OPENSSL_free(der);
    char linha[512];
    X509_NAME_oneline(X509_get_subject_name(cert), linha, sizeof linha);
    r.a1.titular = linha;
    r.a1.validoAte = DeAsn1(X509_get0_notAfter(cert));
    r.instantes = Instante(X509_get0_notBefore(cert), r.desde) && Instante(X509_get0_notAfter(cert), r.ate);
    r.a1.chave.reset(k.release(), EVP_PKEY_free);
    return r;
}

// Opened certificates, kept for the process: most of PKCS12_parse is the key derivation of the
// password, and every request and signature needs the certificate. An entry serves only the same
// file bytes opened with the same password; the password itself is not kept, only a keyed digest
// of it under a key drawn at random for this process, and the key stays in memory.
class TCacheA1 {
public:
    using Marca = std::array<unsigned char, 32>;

    static TCacheA1& Instancia() {
        static TCacheA1 c;
        return c;
    }

    // Called with `trava` held. The MAC is set up once with the key: fetching the algorithm
    // again for every opening cost more than the digest itself.
    Marca MarcaDaSenha(const std::string& senha) const {
        Marca m{};
        std::unique_ptr<EVP_MAC_CTX, Libera<EVP_MAC_CTX, EVP_MAC_CTX_free>> ctx(EVP_MAC_CTX_dup(mac_.get()));
        size_t n = 0;
        if (!ctx || EVP_MAC_update(ctx.get(), reinterpret_cast<const unsigned char*>(senha.data()), senha.size()) != 1 ||
            EVP_MAC_final(ctx.get(), m.data(), &n, m.size()) != 1 || n != m.size())
            throw EspdError("Não foi possível iniciar a guarda do certificado digital.");
        return m;
    }

    const TA1Aberto* Procura(const std::string& arquivo, const std::string& dados, const Marca& marca) const {
        for (const auto& e : entradas_)
            if (e->arquivo == arquivo && e->dados == dados && CRYPTO_memcmp(e->marca.data(), marca.data(), marca.size()) == 0)
                return &e->aberto;
        return nullptr;
    }

    const TA1Aberto& Guarda(const std::string& arquivo, std::string dados, const Marca& marca, TA1Aberto aberto) {
        for (auto it = entradas_.begin(); it != entradas_.end(); ++it)
            if ((*it)->arquivo == arquivo) {
                entradas_.erase(it);
                break;
            }
        if (entradas_.size() >= kMaximo) entradas_.erase(entradas_.begin());
        auto e = std::make_unique<Entrada>();
        e->arquivo = arquivo;
        e->dados = std::move(dados);
        e->marca = marca;
        e->aberto = std::move(aberto);
        entradas_.push_back(std::move(e));
        return entradas_.back()->aberto;
    }

    std::mutex trava;

private:
    static constexpr size_t kMaximo = 8;
    struct Entrada {
        std::string arquivo, dados;
        Marca marca{};
        TA1Aberto aberto;
        ~Entrada() { OPENSSL_cleanse(aberto.a1.chavePem.data(), aberto.a1.chavePem.size()); }
    };

    TCacheA1() {
        std::array<unsigned char, 32> segredo{};
        std::unique_ptr<EVP_MAC, Libera<EVP_MAC, EVP_MAC_free>> hmac(EVP_MAC_fetch(nullptr, "HMAC", nullptr));
        if (hmac) mac_.reset(EVP_MAC_CTX_new(hmac.get()));
        char digesto[] = "SHA256";
        const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string("digest", digesto, 0), OSSL_PARAM_construct_end()};
        const bool pronto = RAND_bytes(segredo.data(), static_cast<int>(segredo.size())) == 1 && mac_ &&
                            EVP_MAC_init(mac_.get(), segredo.data(), segredo.size(), params) == 1;
        OPENSSL_cleanse(segredo.data(), segredo.size());
        if (!pronto) throw EspdError("Não foi possível iniciar a guarda do certificado digital.");
    }

    // Holds the random key of this process (inside OpenSSL's MAC state, never written out).
    std::unique_ptr<EVP_MAC_CTX, Libera<EVP_MAC_CTX, EVP_MAC_CTX_free>> mac_;
    std::vector<std::unique_ptr<Entrada>> entradas_;
};

}  // namespace

TCertificadoA1 AbreCertificadoA1(const std::string& arquivo, const std::string& senha, bool aceitaForaDaValidade) {
    const std::string recusa = "Não foi possível abrir o certificado digital \"" + arquivo + "\": ";
    if (arquivo.empty()) throw EspdError("Certificado digital não configurado.");
    // Read without streams: every request and signature opens it.
    std::string dados;
    {
        std::FILE* f = std::fopen(arquivo.c_str(), "rb");
        if (!f) throw EspdError(recusa + "arquivo não encontrado.");
        char buf[16 * 1024];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) dados.append(buf, n);
        std::fclose(f);
    }

    TCacheA1& cache = TCacheA1::Instancia();
    std::lock_guard<std::mutex> guarda(cache.trava);
    const TCacheA1::Marca marca = cache.MarcaDaSenha(senha);
    const TA1Aberto* aberto = cache.Procura(arquivo, dados, marca);
    if (!aberto) aberto = &cache.Guarda(arquivo, dados, marca, AbrePkcs12(dados, senha, recusa));
    TCertificadoA1 a1 = aberto->a1;
    if (aceitaForaDaValidade) return a1;
    // The bounds of X509_cmp_current_time: valid from notBefore on, up to before notAfter.
    const std::time_t agora = std::time(nullptr);
    if (aberto->instantes ? aberto->ate <= agora : X509_cmp_current_time(X509_get0_notAfter(aberto->cert.get())) < 0)
        throw EspdError("Certificado digital vencido (" + a1.titular + ").");
    if (aberto->instantes ? aberto->desde > agora : X509_cmp_current_time(X509_get0_notBefore(aberto->cert.get())) > 0)
        throw EspdError("Certificado digital ainda não válido (" + a1.titular + ").");
    return a1;
}

namespace {

// What the library's signing of the template does, for the element whose canonical form the tree
// tells (CanonicaDireta) and an opened RSA key: the SHA-1 of the element's canonical form into
// DigestValue, then RSA-SHA1 of the SignedInfo's canonical form into SignatureValue, each in
// Base64 on one line. The SignedInfo has the element's ancestors, so its form is told as well.
// false, with the template untouched, when the library must sign it.
bool AssinaDireto(xmlNodePtr alvo, xmlNodePtr assinatura, const TCertificadoA1& certificado) {
    EVP_PKEY* chave = certificado.chave.get();
    if (!chave || EVP_PKEY_get_base_id(chave) != EVP_PKEY_RSA) return false;
    xmlNodePtr info = xmlSecFindChild(assinatura, xmlSecNodeSignedInfo, xmlSecDSigNs);
    xmlNodePtr valor = xmlSecFindChild(assinatura, xmlSecNodeSignatureValue, xmlSecDSigNs);
    xmlNodePtr ref = info ? xmlSecFindChild(info, xmlSecNodeReference, xmlSecDSigNs) : nullptr;
    xmlNodePtr digest = ref ? xmlSecFindChild(ref, xmlSecNodeDigestValue, xmlSecDSigNs) : nullptr;
    std::string canonica;
    if (!valor || !digest || digest->children || valor->children || !CanonicaDireta(alvo, canonica)) return false;
    unsigned char resumo[EVP_MAX_MD_SIZE];
    unsigned int tamanho = 0;
    if (EVP_Digest(canonica.data(), canonica.size(), resumo, &tamanho, EVP_sha1(), nullptr) != 1)
        throw EspdError("Falha ao assinar o evento.");
    xmlNodeAddContent(digest, BAD_CAST ParaBase64(std::string(reinterpret_cast<char*>(resumo), tamanho)).c_str());
    std::string assinado;
    if (!CanonicaDireta(info, assinado)) {
        xmlNodeSetContent(digest, nullptr);
        return false;
    }
    std::string bytes;
    if (!AssinaRsaSha1(chave, assinado, bytes)) throw EspdError("Falha ao assinar o evento.");
    xmlNodeAddContent(valor, BAD_CAST ParaBase64(bytes).c_str());
    return true;
}

// The plain form this system writes its own documents in: elements with content, attributes in
// canonical order written name="value", no namespace but the default one (none inside the signed
// element), no declaration, comment, CDATA or reference but &amp; &lt; &gt;, ASCII only. There
// the text is what libxml2 writes back from its tree and, with the default namespace in scope
// put on the signed element, that element's canonical form. Tells where the element with Id
// `id` starts and ends and that namespace; false for any other text.
struct TAlvoSimples {
    size_t inicio = 0, fim = 0, fimNome = 0;
    std::string_view ns;
    bool nsProprio = false;
};

bool NomeSimples(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
}

bool LeAlvoSimples(std::string_view x, std::string_view id, TAlvoSimples& alvo) {
    struct TAberto {
        std::string_view nome, ns;
    };
    std::vector<TAberto> abertos;
    size_t profundidadeAlvo = 0;  // 1 + depth of the element with the Id, once it is open
    bool achou = false;
    size_t i = 0;
    if (x.empty() || x[0] != '<') return false;
    while (i < x.size()) {
        if (x[i] != '<') {
            if (abertos.empty()) return false;  // text outside the root
            for (; i < x.size() && x[i] != '<'; ++i) {
                const unsigned char c = static_cast<unsigned char>(x[i]);
                if (c >= 0x80 || c == '>' || c == '\r') return false;
                if (c == '&') {
                    const std::string_view resto = x.substr(i);
                    if (!resto.starts_with("&amp;") && !resto.starts_with("&lt;") && !resto.starts_with("&gt;")) return false;
                }
            }
            continue;
        }
        if (++i >= x.size()) return false;
        if (x[i] == '/') {
            const size_t n = ++i;
            while (i < x.size() && NomeSimples(x[i])) ++i;
            if (abertos.empty() || i >= x.size() || x[i] != '>' || x.substr(n, i - n) != abertos.back().nome) return false;
            ++i;
            if (profundidadeAlvo == abertos.size()) {
                alvo.fim = i;
                profundidadeAlvo = 0;
            }
            abertos.pop_back();
            if (abertos.empty()) return i == x.size() && achou && alvo.fim;
            continue;
        }
        const size_t inicio = i - 1, n = i;
        while (i < x.size() && NomeSimples(x[i])) ++i;
        if (i == n) return false;
        TAberto e{x.substr(n, i - n), abertos.empty() ? std::string_view() : abertos.back().ns};
        const size_t fimNome = i;
        bool nsProprio = false, temId = false;
        std::string_view anterior;
        for (bool primeiro = true;; primeiro = false) {
            if (i >= x.size()) return false;
            if (x[i] == '>') break;
            if (x[i] != ' ') return false;
            const size_t a = ++i;
            while (i < x.size() && NomeSimples(x[i])) ++i;
            const std::string_view nome = x.substr(a, i - a);
            if (nome.empty() || x.substr(i, 2) != "=\"") return false;
            i += 2;
            const size_t v = i;
            for (; i < x.size() && x[i] != '"'; ++i) {
                const unsigned char c = static_cast<unsigned char>(x[i]);
                if (c >= 0x80 || c < 0x20 || c == '<' || c == '>' || c == '&') return false;
            }
            if (i >= x.size()) return false;
            const std::string_view valor = x.substr(v, i - v);
            ++i;
            if (nome == "xmlns") {
                // Declared first, as the canonical form writes it; never empty nor inside the signed element.
                if (!primeiro || valor.empty() || profundidadeAlvo) return false;
                e.ns = valor;
                nsProprio = true;
                continue;
            }
            if (!anterior.empty() && !(anterior < nome)) return false;
            anterior = nome;
            if (nome == "Id" && valor == id) temId = true;
        }
        ++i;
        abertos.push_back(e);
        if (temId) {
            if (achou) return false;  // two elements with the Id: the tree picks one
            achou = true;
            profundidadeAlvo = abertos.size();
            alvo.inicio = inicio;
            alvo.fimNome = fimNome;
            alvo.ns = e.ns;
            alvo.nsProprio = nsProprio;
        }
    }
    return false;
}


// AssinaXml of a text in the plain form (LeAlvoSimples) with an opened RSA key: the canonical
// forms written from the text itself, the Signature as libxml2 writes the template back.
bool AssinaTextoSimples(const std::string& xml, const std::string& id, const TCertificadoA1& certificado,
                        std::string& out) {
    EVP_PKEY* chave = certificado.chave.get();
    if (!chave || EVP_PKEY_get_base_id(chave) != EVP_PKEY_RSA) return false;
    TAlvoSimples alvo;
    if (!LeAlvoSimples(xml, id, alvo)) return false;
    const std::string_view texto(xml);
    std::string canonica;
    canonica.reserve(alvo.fim - alvo.inicio + alvo.ns.size() + 10);
    canonica.append(texto.substr(alvo.inicio, alvo.fimNome - alvo.inicio));
    if (!alvo.nsProprio && !alvo.ns.empty()) canonica.append(" xmlns=\"").append(alvo.ns).append("\"");
    canonica.append(texto.substr(alvo.fimNome, alvo.fim - alvo.fimNome));
    unsigned char resumo[EVP_MAX_MD_SIZE];
    unsigned int tamanho = 0;
    if (EVP_Digest(canonica.data(), canonica.size(), resumo, &tamanho, EVP_sha1(), nullptr) != 1)
        throw EspdError("Falha ao assinar o evento.");
    const std::string digesto = ParaBase64(std::string(reinterpret_cast<char*>(resumo), tamanho));
    // The SignedInfo's elements, each written in full for the canonical form and short where
    // libxml2 writes an empty element back.
    auto Info = [&](bool canonico) {
        auto Vazio = [&](std::string_view nome, std::string_view algoritmo) {
            std::string e = "<" + std::string(nome) + " Algorithm=\"" + std::string(algoritmo) + "\"";
            return canonico ? e + "></" + std::string(nome) + ">" : e + "/>";
        };
        return std::string(canonico ? "<SignedInfo xmlns=\"" + std::string(kDsig) + "\">" : "<SignedInfo>") +
               Vazio("CanonicalizationMethod", kC14N) + Vazio("SignatureMethod", kRsaSha1) +
               "<Reference URI=\"#" + id + "\"><Transforms>" +
               Vazio("Transform", kEnveloped) + Vazio("Transform", kC14N) +
               "</Transforms>" + Vazio("DigestMethod", kSha1) + "<DigestValue>" + digesto +
               "</DigestValue></Reference></SignedInfo>";
    };
    std::string bytes;
    if (!AssinaRsaSha1(chave, Info(true), bytes)) throw EspdError("Falha ao assinar o evento.");
    const std::string assinatura = "<Signature xmlns=\"" + std::string(kDsig) + "\">" + Info(false) + "<SignatureValue>" +
                                   ParaBase64(bytes) + "</SignatureValue><KeyInfo><X509Data><X509Certificate>" +
                                   ParaBase64(certificado.certificadoDer) + "</X509Certificate></X509Data></KeyInfo></Signature>";
    out.clear();
    out.reserve(xml.size() + assinatura.size());
    out.append(texto.substr(0, alvo.fim)).append(assinatura).append(texto.substr(alvo.fim));
    return true;
}

}  // namespace

std::string AssinaXml(const std::string& xml, const std::string& id, const TCertificadoA1& certificado) {
    std::string assinado;
    if (AssinaTextoSimples(xml, id, certificado, assinado)) return assinado;
    return AssinaXmlPelaArvore(xml, id, certificado);
}

std::string AssinaXmlPelaArvore(const std::string& xml, const std::string& id, const TCertificadoA1& certificado) {
    IniciaXmlSec();
    Doc doc(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "evento.xml", "UTF-8", XML_PARSE_NONET));
    if (!doc || !xmlDocGetRootElement(doc.get())) throw EspdError("Evento a assinar não é um XML válido.");
    xmlNodePtr alvo = ElementoComId(xmlDocGetRootElement(doc.get()), id);
    if (!alvo) throw EspdError("Elemento a assinar não encontrado: " + id);
    xmlAttrPtr attr = xmlHasProp(alvo, BAD_CAST "Id");
    xmlAddID(nullptr, doc.get(), BAD_CAST id.c_str(), attr);

    xmlNodePtr assinatura = xmlSecTmplSignatureCreate(doc.get(), xmlSecTransformInclC14NId, xmlSecTransformRsaSha1Id, nullptr);
    if (!assinatura) throw EspdError("Falha ao montar a assinatura do evento.");
    xmlAddNextSibling(alvo, assinatura);
    const std::string uri = "#" + id;
    xmlNodePtr ref = xmlSecTmplSignatureAddReference(assinatura, xmlSecTransformSha1Id, nullptr, BAD_CAST uri.c_str(), nullptr);
    if (!ref || !xmlSecTmplReferenceAddTransform(ref, xmlSecTransformEnvelopedId) ||
        !xmlSecTmplReferenceAddTransform(ref, xmlSecTransformInclC14NId))
        throw EspdError("Falha ao montar a assinatura do evento.");

    // Ids the system makes (letters and digits) are the ones the library's references take as they are.
    const bool idSimples = std::all_of(id.begin(), id.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
    if (!idSimples || !AssinaDireto(alvo, assinatura, certificado)) {
        DSigCtx ctx(xmlSecDSigCtxCreate(nullptr));
        if (!ctx) throw EspdError("Falha ao montar a assinatura do evento.");
        ctx->signKey = certificado.chave
                           ? ChaveAberta(certificado.chave.get())
                           : xmlSecCryptoAppKeyLoadMemory(reinterpret_cast<const xmlSecByte*>(certificado.chavePem.data()),
                                                          static_cast<xmlSecSize>(certificado.chavePem.size()),
                                                          xmlSecKeyDataFormatPem, nullptr, nullptr, nullptr);
        if (!ctx->signKey) throw EspdError("A chave do certificado digital não pôde ser usada para assinar.");
        if (xmlSecDSigCtxSign(ctx.get(), assinatura) < 0) throw EspdError("Falha ao assinar o evento.");
    }

    // KeyInfo lies outside what is signed: written after signing, with the leaf certificate only.
    xmlNodePtr keyInfo = xmlNewChild(assinatura, nullptr, BAD_CAST "KeyInfo", nullptr);
    xmlNodePtr x509 = xmlNewChild(keyInfo, nullptr, BAD_CAST "X509Data", nullptr);
    xmlNewChild(x509, nullptr, BAD_CAST "X509Certificate", BAD_CAST ParaBase64(certificado.certificadoDer).c_str());

    xmlBufferPtr buf = xmlBufferCreate();
    xmlNodeDump(buf, doc.get(), xmlDocGetRootElement(doc.get()), 0, 0);
    std::string out(reinterpret_cast<const char*>(xmlBufferContent(buf)), static_cast<size_t>(xmlBufferLength(buf)));
    xmlBufferFree(buf);
    return out;
}

}  // namespace vs::edoc_vendor
