#pragma once
// The pieces of an authorised document as the authority writes them: an element's text as it
// travels (no indentation, no declaration) and the authorisation protocol (protNFe, protCTe,
// protMDFe) that goes beside the signed document in its processed form (nfeProc, cteProc,
// mdfeProc). The components, the authority's fake and the demo's documents write them here.

#include <optional>
#include <string>

namespace pugi {
class xml_node;
}

namespace vs::edoc_vendor {

// The node and its children as one run of text: no indentation, no declaration.
std::string TextoXml(const pugi::xml_node& no);

// A kind of document the authority authorises: its namespace, processed and protocol elements,
// layout version, the prefix of its Id, its protocol's key element and the text of an authorised one.
struct TTipoAutorizado {
    const char* ns;
    const char* proc;
    const char* prot;
    const char* versao;
    const char* prefixo;
    const char* chave;
    const char* autorizado;
};
extern const TTipoAutorizado kAutorizadoNFe, kAutorizadoCTe, kAutorizadoMDFe;

// One protocol's fields, in the order the layout writes them.
struct TProtocoloAutorizacao {
    bool comNamespace = false;  // xmlns on the protocol element (a protocol standing on its own)
    std::string versao;         // the layout's version of the document; empty: the kind's own
    std::string id;             // infProt's Id; none when empty
    std::string tpAmb = "2";
    std::string verAplic = "SVRS202401";
    std::string chave;
    std::string dhRecbto;
    std::optional<std::string> nProt;  // none: no nProt element (a document not authorised)
    std::string digVal;                // none when empty
    int cStat = 100;
    std::string xMotivo;
};

std::string EscreveProtocolo(const TTipoAutorizado& tipo, const TProtocoloAutorizacao& p);

// The processed document of the kind: the signed document's text, then its protocol's, which
// takes the kind's namespace where it states none.
std::string DocumentoProcessado(const TTipoAutorizado& tipo, const std::string& documento, std::string protocolo);

}  // namespace vs::edoc_vendor
