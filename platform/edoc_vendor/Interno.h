#pragma once
// Helpers shared by the component sources; not part of the components' interface.

#include <string>

// The first element named `nome` of a service result (or the result itself), as a document of
// its own; raises when there is none.
std::string ElementoDaResposta(const std::string& resultado, const std::string& nome, const std::string& servico);

namespace vs::edoc_vendor {

std::string EscapaXml(const std::string& texto);
bool SoDigitos(const std::string& s, size_t minimo, size_t maximo);
// The text as one line (control characters as blanks), trimmed; raises unless it has between
// `minimo` and `maximo` characters.
std::string TextoLivre(const std::string& texto, size_t minimo, size_t maximo, const std::string& campo);
// "yyyy-mm-ddThh:nn:ss" followed by a UTC offset "+hh:mm" / "-hh:mm"; raises otherwise.
void ValidaDataHoraUTC(const std::string& valor);
std::string ApenasDigitos(const std::string& s);
// The NSU part of a distribution request (<consNSU> for one NSU, <distNSU> from the last one),
// after the author's state code and the NSU are checked.
std::string ConsultaPorNSU(const std::string& cUFAutor, int tipo, const std::string& NSU);
// The signed document with its supplement (the QR code address) placed between the signed
// element and its Signature, where the layout wants it; the signature is not touched.
std::string ComQrCode(const std::string& assinado, const std::string& supl, const std::string& qr,
                      const std::string& url);
// Base64 of the RSA-SHA1 signature of the text with the private key (PEM): the "sign" of a QR
// code address of a document issued in contingency.
std::string AssinaturaQrCode(const std::string& texto, const std::string& chavePem);
// The text compressed as gzip, in Base64 (what the synchronous CT-e and MDF-e services take).
std::string CompactaBase64(const std::string& texto);

// What the QR code of an NFC-e is made of (QrCodeNFCe.cpp).
struct TDadosQrCodeNFCe {
    std::string chave, tpAmb, tpEmis;
    std::string dhEmi, vNF, digestValue;  // offline issue only
    std::string idToken, csc;
};
// The state's NFC-e portal for the environment: its QR code address, or its key-consultation
// address; raises for a state without one.
std::string PortalNFCe(const std::string& uf, bool producao, bool qrCode);
// The value of the QR code address's "p" parameter, hash included.
std::string ParametrosQrCodeNFCe(const TDadosQrCodeNFCe& dados);

}  // namespace vs::edoc_vendor
