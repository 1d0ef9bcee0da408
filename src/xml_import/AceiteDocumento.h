#pragma once
// The one check every road into the import forms makes of a supplier's document before a form
// opens (the inbox's invoice generation, its Multi-CTe batch, the "Dados XML" dialog): the
// text within its size and without a DTD, the authority's consultation of its key confirming
// that it authorised this very document (status 100 or 150, the protocol's nProt and digVal
// equal to the document's), and the signature judged at the authority's receipt time.

#include <cstddef>
#include <memory>
#include <string>

namespace pugi {
class xml_document;
}
class IXMLDocument;
class TspdNFe;

struct TAceiteDocumento {
    bool aceito = false;
    // The authority says the document is cancelled or denied: the inbox marks its row.
    bool cancelado = false;
    // Why it is refused, to follow "Documento recusado: " or the like.
    std::string motivo;
};

// Xml: the processed NF-e or CT-e as received; Empresa: the company whose e-document component
// consults the authority. A consultation that fails (no answer at all) raises, as every error of
// the authority's services does, and nothing has been written.
// ComponenteNFe: that company's NF-e component, when the caller holds one already.
TAceiteDocumento AceiteDocumentoRecebido(const std::string& Xml, double Empresa, TspdNFe* ComponenteNFe = nullptr);

// A CT-e OS (model 67, root cteOSProc or CTeOS) is not imported by this library: why, to the user.
bool RaizCTeOS(const std::string& NomeLocalRaiz);
extern const char* const kRecusaCTeOS;

// The most bytes a received document may have (VS_TAMANHO_MAXIMO_XML or tamanho_maximo_xml in
// [seguranca] of velmorra.ini; 10 MB when not set).
std::size_t TamanhoMaximoDocumento();
// Reads a supplier's file into Texto, refusing it before reading when it is larger than
// TamanhoMaximoDocumento; "" when read, else why not.
std::string LeDocumentoRecebido(const std::string& Arquivo, std::string& Texto);
// Why a text of that many bytes is refused for its size ("" when it is within the limit).
std::string RecusaTamanhoDocumento(std::size_t Bytes);

// The received document's parse (as ParseReceivedXml makes it), one for the same bytes: the
// inbox's load and the import's acceptance read the very text they stored. Erro says why it did
// not parse (then the document is empty and kept for no one).
std::shared_ptr<const pugi::xml_document> DocumentoRecebidoLido(const std::string& Xml, std::string& Erro);
// The parse kept for these very bytes, shared and unchanged; null when none is kept for them
// (nothing is parsed here).
std::shared_ptr<const pugi::xml_document> DocumentoRecebidoGuardado(const std::string& Xml);
// That parse of these very bytes given up to the caller, who then holds the only one: null when
// none is kept for them, or when a reader still holds it.
std::unique_ptr<pugi::xml_document> TomaDocumentoRecebidoLido(const std::string& Xml);
// The import form's document set to Xml, active: on the parse kept for these bytes where there
// is one (TomaDocumentoRecebidoLido), else parsed at its activation as ever.
void PoeDocumentoRecebido(IXMLDocument& Documento, const std::string& Xml);
