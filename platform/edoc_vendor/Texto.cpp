// Checks and escaping of the values that go into the authority's messages.

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <zlib.h>

#include <memory>

#include <regex>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/edoc_vendor/Interno.h"
#include "platform/edoc_vendor/XmlSec.h"
#include "platform/os/Zip.h"

namespace vs::edoc_vendor {

// Works character by character on the input, so the ampersands it writes are not escaped again.
// Text that already holds an entity does get its ampersand escaped, so each value must pass
// through here once.
std::string EscapaXml(const std::string& texto) {
    std::string out;
    out.reserve(texto.size());
    for (char c : texto) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

// Both limits are inclusive, and equal limits ask for an exact length. An empty text passes only
// when minimo is 0.
bool SoDigitos(const std::string& s, size_t minimo, size_t maximo) {
    if (s.size() < minimo || s.size() > maximo) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string ConsultaPorNSU(const std::string& cUFAutor, int tipo, const std::string& NSU) {
    if (!SoDigitos(cUFAutor, 2, 2)) throw EspdError("Código da UF do autor inválido: \"" + cUFAutor + "\".");
    // A blank NSU counts as zero, which asks from the beginning.
    std::string nsu = Trim(NSU).empty() ? "0" : Trim(NSU);
    if (!SoDigitos(nsu, 1, 15)) throw EspdError("NSU inválido: \"" + NSU + "\".");
    // The check above keeps the size at 15 or less; a longer text would make this unsigned
    // subtraction wrap round. 1234 gets eleven zeros in front.
    nsu = std::string(15 - nsu.size(), '0') + nsu;
    return tipo == nkEspecifico ? "<consNSU><NSU>" + nsu + "</NSU></consNSU>"
                                : "<distNSU><ultNSU>" + nsu + "</ultNSU></distNSU>";
}

std::string ComQrCode(const std::string& assinado, const std::string& supl, const std::string& qr,
                      const std::string& url) {
    // The supplement goes right before the first Signature element, outside the text already
    // signed. The address is escaped because its parameters may contain ampersands.
    size_t p = assinado.find("<Signature");
    if (p == std::string::npos) throw EspdError("Documento sem assinatura: o QR Code vem depois de assinar.");
    return assinado.substr(0, p) + "<" + supl + "><" + qr + ">" + EscapaXml(url) + "</" + qr + "></" + supl + ">" +
           assinado.substr(p);
}

std::string AssinaturaQrCode(const std::string& texto, const std::string& chavePem) {
    // The BIO reads chavePem's memory without copying it, so the key text must stay alive and
    // unchanged until the key is parsed.
    std::unique_ptr<BIO, void (*)(BIO*)> bio(BIO_new_mem_buf(chavePem.data(), static_cast<int>(chavePem.size())),
                                             BIO_free_all);
    std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> k(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr),
                                                     EVP_PKEY_free);
    std::string sig;
    // A PEM that cannot be read leaves k null, and the test stops before signing with it.
    if (!k || !AssinaRsaSha1(k.get(), texto, sig)) throw EspdError("Falha ao assinar o QR Code do documento.");
    return ParaBase64(sig);
}

bool AssinaRsaSha1(EVP_PKEY* chave, std::string_view dados, std::string& assinatura) {
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    const auto* d = reinterpret_cast<const unsigned char*>(dados.data());
    size_t n = 0;
    // The first EVP_DigestSign has no output buffer and only reports the largest size the
    // signature can take. The second one signs and sets n to the size really used, hence the
    // resize at the end.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha1(), nullptr, chave) != 1 ||
        EVP_DigestSign(ctx.get(), nullptr, &n, d, dados.size()) != 1)
        return false;
    assinatura.assign(n, '\0');
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(assinatura.data()), &n, d, dados.size()) != 1) return false;
    assinatura.resize(n);
    return true;
}

std::string CompactaBase64(const std::string& texto) {
    const std::string out = vs::os::Gzip(texto, Z_BEST_COMPRESSION);
    // A gzip stream has a header even for an empty input, so an empty result can only mean
    // failure.
    if (out.empty()) throw EspdError("Falha ao compactar o documento.");
    return ParaBase64(out);
}

std::string ApenasDigitos(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c >= '0' && c <= '9') out += c;
    return out;
}

std::string TextoLivre(const std::string& texto, size_t minimo, size_t maximo, const std::string& campo) {
    std::string t;
    // Control characters become blanks before the trim, so line breaks at the ends disappear and
    // inner ones remain as spaces.
    for (char c : texto) t += (static_cast<unsigned char>(c) < ' ') ? ' ' : c;
    t = Trim(t);
    size_t caracteres = 0;
    for (unsigned char c : t)
        if ((c & 0xC0) != 0x80) ++caracteres;
    if (caracteres < minimo || caracteres > maximo)
        throw EspdError(campo + " deve ter de " + std::to_string(minimo) + " a " + std::to_string(maximo) +
                        " caracteres.");
    return t;
}

void ValidaDataHoraUTC(const std::string& valor) {
    // Compiled once. The offset is required, so a time ending in Z is refused; only the shape is
    // checked.
    static const std::regex forma(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}[+-]\d{2}:\d{2})");
    if (!std::regex_match(valor, forma))
        throw EspdError("Data e hora do evento inválida (esperado aaaa-mm-ddThh:mm:ss com o fuso horário): \"" + valor +
                        "\".");
}

}  // namespace vs::edoc_vendor
