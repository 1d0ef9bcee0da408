// The QR code of an NFC-e (version 2 of the authority's QR code layout) and the per-state portals
// it points at. Online issue: key|2|environment|token id|hash; offline issue (tpEmis 9) adds the
// issue day, the total and the signature's digest. The hash is the SHA-1 (hex, capitals) of the
// parameters followed by the company's CSC, so the CSC itself never appears in the document.

#include <openssl/evp.h>

#include <cstdio>
#include <map>
#include <string>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/edoc_vendor/Interno.h"

namespace vs::edoc_vendor {

namespace {

// Both addresses are handed out exactly as written here: some consultation addresses carry a
// scheme and others start at www, so a caller cannot assume either form.
struct TPortalNFCe {
    const char* qrCode;
    const char* consulta;
};

// The states' published NFC-e portals: QR code address and key-consultation address, production
// then homologation. The configuration file's environment sections override them
// (keys "NFCeQRCode_" + state and "NFCeUrlChave_" + state).
const std::map<std::string, std::pair<TPortalNFCe, TPortalNFCe>>& Portais() {
    // Built on the first call and kept until the program ends, so the reference returned and the
    // iterators taken from it stay valid. A state whose two environments share an address still
    // fills both halves of the pair, which lets PortalNFCe pick a half without testing for a gap.
    static const std::map<std::string, std::pair<TPortalNFCe, TPortalNFCe>> p = {
        {"AC", {{"http://www.sefaznet.ac.gov.br/nfce/qrcode", "www.sefaznet.ac.gov.br/nfce/consulta"},
                {"http://www.hml.sefaznet.ac.gov.br/nfce/qrcode", "www.sefaznet.ac.gov.br/nfce/consulta"}}},
        {"AL", {{"http://nfce.sefaz.al.gov.br/QRCode/consultarNFCe.jsp", "www.sefaz.al.gov.br/nfce/consulta"},
                {"http://nfce.sefaz.al.gov.br/QRCode/consultarNFCe.jsp", "www.sefaz.al.gov.br/nfce/consulta"}}},
        {"AM", {{"https://sistemas.sefaz.am.gov.br/nfceweb/consultarNFCe.jsp", "www.sefaz.am.gov.br/nfce/consulta"},
                {"https://sistemas.sefaz.am.gov.br/nfceweb-hom/consultarNFCe.jsp", "www.sefaz.am.gov.br/nfce/consulta"}}},
        {"AP", {{"https://www.sefaz.ap.gov.br/nfce/nfcep.php", "www.sefaz.ap.gov.br/nfce/consulta"},
                {"https://www.sefaz.ap.gov.br/nfcehml/nfce.php", "www.sefaz.ap.gov.br/nfce/consulta"}}},
        {"BA", {{"http://nfe.sefaz.ba.gov.br/servicos/nfce/qrcode.aspx", "http://www.sefaz.ba.gov.br/nfce/consulta"},
                {"http://hnfe.sefaz.ba.gov.br/servicos/nfce/qrcode.aspx", "http://hinternet.sefaz.ba.gov.br/nfce/consulta"}}},
        {"CE", {{"http://nfce.sefaz.ce.gov.br/pages/ShowNFCe.html", "www.sefaz.ce.gov.br/nfce/consulta"},
                {"http://nfceh.sefaz.ce.gov.br/pages/ShowNFCe.html", "www.sefaz.ce.gov.br/nfce/consulta"}}},
        {"DF", {{"http://www.fazenda.df.gov.br/nfce/qrcode", "www.fazenda.df.gov.br/nfce/consulta"},
                {"http://www.fazenda.df.gov.br/nfce/qrcode", "www.fazenda.df.gov.br/nfce/consulta"}}},
        {"ES", {{"http://app.sefaz.es.gov.br/ConsultaNFCe/qrcode.aspx", "www.sefaz.es.gov.br/nfce/consulta"},
                {"http://homologacao.sefaz.es.gov.br/ConsultaNFCe/qrcode.aspx", "www.sefaz.es.gov.br/nfce/consulta"}}},
        {"GO", {{"https://nfe.sefaz.go.gov.br/nfeweb/sites/nfce/danfeNFCe", "www.sefaz.go.gov.br/nfce/consulta"},
                {"https://nfewebhomolog.sefaz.go.gov.br/nfeweb/sites/nfce/danfeNFCe", "www.sefaz.go.gov.br/nfce/consulta"}}},
        {"MA", {{"http://www.nfce.sefaz.ma.gov.br/portal/consultarNFCe.jsp", "www.sefaz.ma.gov.br/nfce/consulta"},
                {"http://www.hom.nfce.sefaz.ma.gov.br/portal/consultarNFCe.jsp", "www.sefaz.ma.gov.br/nfce/consulta"}}},
        {"MG", {{"https://portalsped.fazenda.mg.gov.br/portalnfce/sistema/qrcode.xhtml", "https://portalsped.fazenda.mg.gov.br/portalnfce"},
                {"https://portalsped.fazenda.mg.gov.br/portalnfce/sistema/qrcode.xhtml", "https://portalsped.fazenda.mg.gov.br/portalnfce"}}},
        {"MS", {{"http://www.dfe.ms.gov.br/nfce/qrcode", "www.dfe.ms.gov.br/nfce/consulta"},
                {"http://www.dfe.ms.gov.br/nfce/qrcode", "www.dfe.ms.gov.br/nfce/consulta"}}},
        {"MT", {{"http://www.sefaz.mt.gov.br/nfce/consultanfce", "www.sefaz.mt.gov.br/nfce/consulta"},
                {"http://homologacao.sefaz.mt.gov.br/nfce/consultanfce", "http://homologacao.sefaz.mt.gov.br/nfce/consultanfce"}}},
        {"PA", {{"https://appnfc.sefa.pa.gov.br/portal/view/consultas/nfce/nfceForm.seam", "www.sefa.pa.gov.br/nfce/consulta"},
                {"https://appnfc.sefa.pa.gov.br/portal-homologacao/view/consultas/nfce/nfceForm.seam", "www.sefa.pa.gov.br/nfce/consulta"}}},
        {"PB", {{"http://www.sefaz.pb.gov.br/nfce", "www.sefaz.pb.gov.br/nfce/consulta"},
                {"http://www.sefaz.pb.gov.br/nfcehom", "www.sefaz.pb.gov.br/nfcehom"}}},
        {"PE", {{"http://nfce.sefaz.pe.gov.br/nfce/consulta", "nfce.sefaz.pe.gov.br/nfce/consulta"},
                {"http://nfcehomolog.sefaz.pe.gov.br/nfce/consulta", "nfce.sefaz.pe.gov.br/nfce/consulta"}}},
        {"PI", {{"http://www.sefaz.pi.gov.br/nfce/qrcode", "www.sefaz.pi.gov.br/nfce/consulta"},
                {"http://www.sefaz.pi.gov.br/nfce/qrcode", "www.sefaz.pi.gov.br/nfce/consulta"}}},
        {"PR", {{"http://www.fazenda.pr.gov.br/nfce/qrcode", "http://www.fazenda.pr.gov.br/nfce/consulta"},
                {"http://www.fazenda.pr.gov.br/nfce/qrcode", "http://www.fazenda.pr.gov.br/nfce/consulta"}}},
        {"RJ", {{"http://www4.fazenda.rj.gov.br/consultaNFCe/QRCode", "www.fazenda.rj.gov.br/nfce/consulta"},
                {"http://www4.fazenda.rj.gov.br/consultaNFCe/QRCode", "www.fazenda.rj.gov.br/nfce/consulta"}}},
        {"RN", {{"http://nfce.set.rn.gov.br/consultarNFCe.aspx", "www.set.rn.gov.br/nfce/consulta"},
                {"http://hom.nfce.set.rn.gov.br/consultarNFCe.aspx", "www.set.rn.gov.br/nfce/consulta"}}},
        {"RO", {{"http://www.nfce.sefin.ro.gov.br/consultanfce/consulta.jsp", "www.sefin.ro.gov.br/nfce/consulta"},
                {"http://www.nfce.sefin.ro.gov.br/consultanfce/consulta.jsp", "www.sefin.ro.gov.br/nfce/consulta"}}},
        {"RR", {{"https://www.sefaz.rr.gov.br/nfce/servlet/qrcode", "www.sefaz.rr.gov.br/nfce/consulta"},
                {"http://200.174.88.103:8080/nfce/servlet/qrcode", "www.sefaz.rr.gov.br/nfce/consulta"}}},
        {"RS", {{"https://www.sefaz.rs.gov.br/NFCE/NFCE-COM.aspx", "www.sefaz.rs.gov.br/nfce/consulta"},
                {"https://www.sefaz.rs.gov.br/NFCE/NFCE-COM.aspx", "www.sefaz.rs.gov.br/nfce/consulta"}}},
        {"SC", {{"https://sat.sef.sc.gov.br/nfce/consulta", "https://sat.sef.sc.gov.br/nfce/consulta"},
                {"https://hom.sat.sef.sc.gov.br/nfce/consulta", "https://hom.sat.sef.sc.gov.br/nfce/consulta"}}},
        {"SE", {{"http://www.nfce.se.gov.br/nfce/qrcode", "http://www.nfce.se.gov.br/nfce/consulta"},
                {"http://www.hom.nfe.se.gov.br/nfce/qrcode", "http://www.hom.nfe.se.gov.br/nfce/consulta"}}},
        {"SP", {{"https://www.nfce.fazenda.sp.gov.br/NFCeConsultaPublica/Paginas/ConsultaQRCode.aspx",
                 "https://www.nfce.fazenda.sp.gov.br/NFCeConsultaPublica"},
                {"https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica/Paginas/ConsultaQRCode.aspx",
                 "https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica"}}},
        {"TO", {{"http://www.sefaz.to.gov.br/nfce/qrcode", "www.sefaz.to.gov.br/nfce/consulta"},
                {"http://homologacao.sefaz.to.gov.br/nfce/qrcode", "www.sefaz.to.gov.br/nfce/consulta"}}},
    };
    return p;
}

// SHA-1 gives 20 bytes, so the result has 40 characters. The capitals matter because the hash is
// compared as text; Hex below writes small letters for another field, and the two cannot be
// swapped.
std::string Sha1Hex(const std::string& texto) {
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    // EVP_Digest returns 1 on success and puts the digest's length in n. The buffer has the
    // largest size that OpenSSL's digests need, so the loop below must stop at n and not at the
    // end of the array.
    if (EVP_Digest(texto.data(), texto.size(), d, &n, EVP_sha1(), nullptr) != 1)
        throw EspdError("Falha ao calcular o hash do QR Code da NFC-e.");
    std::string r;
    // Two digits and the terminating zero that snprintf writes.
    char b[3];
    for (unsigned int i = 0; i < n; ++i) {
        // The 02 keeps the leading zero: byte 10 becomes 0A. Without it the text would get shorter
        // and the digits of neighbouring bytes would run together.
        std::snprintf(b, sizeof b, "%02X", d[i]);
        r += b;
    }
    return r;
}

// Writes the characters of the text themselves as hexadecimal and does not decode them first: a
// digest given in Base64 is written as the codes of its Base64 letters. The text "Az" becomes
// 417a.
std::string Hex(const std::string& texto) {
    std::string r;
    char b[3];
    // The unsigned type matters. Where char is signed, a byte such as C3 would reach snprintf as a
    // negative int, print as ffffffc3 and be cut to ff by the three-character buffer.
    for (unsigned char c : texto) {
        std::snprintf(b, sizeof b, "%02x", c);
        r += b;
    }
    return r;
}

}  // namespace

// Looks only at the table above. The state must be in capitals as in the keys: "SP" is found,
// while "sp" throws like an unknown state.
std::string PortalNFCe(const std::string& uf, bool producao, bool qrCode) {
    auto it = Portais().find(uf);
    if (it == Portais().end()) throw EspdError("UF sem portal de consulta de NFC-e: \"" + uf + "\".");
    // In each pair, first is production and second is homologation, the order in which the table
    // is filled. The reference points into the static table, and the return below makes a string
    // of its own.
    const TPortalNFCe& p = producao ? it->second.first : it->second.second;
    return qrCode ? p.qrCode : p.consulta;
}

// Checks the key, the token and the CSC before joining anything, so a failure gives no partial
// text. An online note with tpAmb 2 and idToken 000001 gives key|2|2|1|hash, where the first 2 is
// the layout's version and the second the environment. The result holds only the parameters; the
// portal's address is not part of it.
std::string ParametrosQrCodeNFCe(const TDadosQrCodeNFCe& d) {
    if (!SoDigitos(d.chave, 44, 44)) throw EspdError("NFC-e sem chave de acesso válida para o QR Code.");
    // The identifier is reduced to its digits and then loses its leading zeros, but one digit is
    // kept: 000001 becomes 1 and 0000 becomes 0. The size is tested after this, so zeros on the
    // left do not count towards the limit of six. An identifier without a digit ends up empty and
    // is refused.
    std::string token = ApenasDigitos(d.idToken);
    while (token.size() > 1 && token[0] == '0') token.erase(0, 1);
    if (token.empty() || token.size() > 6) throw EspdError("Identificador do CSC da NFC-e não configurado ou inválido.");
    // The hash could be computed without the CSC too, so an empty one has to be stopped here;
    // nothing further down would notice it.
    if (d.csc.empty()) throw EspdError("CSC da NFC-e não configurado.");
    std::string p = d.chave + "|2|" + d.tpAmb;
    // The offline fields go between the environment and the token, and their order is part of the
    // hashed text. The total is used as the caller wrote it.
    if (d.tpEmis == "9") {
        // With the date written as year-month-day, the day is at positions 8 and 9. Ten characters
        // guarantee that substr finds both; on a text shorter than eight it would throw an
        // exception of the standard library instead of this message.
        if (d.dhEmi.size() < 10) throw EspdError("NFC-e em contingência sem data de emissão para o QR Code.");
        p += "|" + d.dhEmi.substr(8, 2) + "|" + d.vNF + "|" + Hex(d.digestValue);
    }
    // Both kinds of issue meet here, so p now holds every parameter that the hash must cover.
    p += "|" + token;
    // The CSC follows the token directly, with no bar between them, and goes only into the hash's
    // input. A separator or a change in the order would give another hash.
    return p + "|" + Sha1Hex(p + d.csc);
}

}  // namespace vs::edoc_vendor
