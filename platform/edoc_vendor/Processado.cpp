/*
 * Builds the authority's XML by joining strings, without parsing the pieces again.
 * EscreveProtocolo turns a protocol's fields into one element, and DocumentoProcessado wraps a
 * signed document and a protocol in the kind's processed element. The TTipoAutorizado constants
 * supply the names that differ between kinds, so both functions work alike for NF-e, CT-e and
 * MDF-e. The signed text is copied byte for byte, since a changed character inside the signed part
 * would no longer match its digest.
 */
#include "platform/edoc_vendor/Processado.h"

#include <pugixml.hpp>

namespace vs::edoc_vendor {

namespace {

// print delivers its output in chunks, so write appends and must not replace what came before.
struct Acumula : pugi::xml_writer {
    std::string texto;
    void write(const void* dados, size_t tamanho) override { texto.append(static_cast<const char*>(dados), tamanho); }
};

}  // namespace

std::string TextoXml(const pugi::xml_node& no) {
    Acumula a;
    no.print(a, "", pugi::format_raw | pugi::format_no_declaration);
    return a.texto;
}

const TTipoAutorizado kAutorizadoNFe{"http://www.portalfiscal.inf.br/nfe", "nfeProc", "protNFe", "4.00", "NFe", "chNFe",
                                     "Autorizado o uso da NF-e"};
const TTipoAutorizado kAutorizadoCTe{"http://www.portalfiscal.inf.br/cte", "cteProc", "protCTe", "4.00", "CTe", "chCTe",
                                     "Autorizado o uso do CT-e"};
const TTipoAutorizado kAutorizadoMDFe{"http://www.portalfiscal.inf.br/mdfe", "mdfeProc", "protMDFe", "3.00", "MDFe",
                                      "chMDFe", "Autorizado o uso do MDF-e"};

std::string EscreveProtocolo(const TTipoAutorizado& t, const TProtocoloAutorizacao& p) {
    // character data as pugixml escapes it
    auto campo = [](const char* nome, const std::string& valor) {
        std::string r = "<" + std::string(nome) + ">";
        for (char c : valor) r += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
        return r + "</" + nome + ">";
    };
    std::string r = "<" + std::string(t.prot);
    if (p.comNamespace) r += " xmlns=\"" + std::string(t.ns) + "\"";
    // The document's own version wins here, while the wrapper made by DocumentoProcessado takes
    // the kind's.
    r += " versao=\"" + (p.versao.empty() ? std::string(t.versao) : p.versao) + "\"><infProt";
    if (!p.id.empty()) r += " Id=\"" + p.id + "\"";  // letters and digits
    r += ">" + campo("tpAmb", p.tpAmb) + campo("verAplic", p.verAplic) + campo(t.chave, p.chave) + campo("dhRecbto", p.dhRecbto);
    if (p.nProt) r += campo("nProt", *p.nProt);
    if (!p.digVal.empty()) r += campo("digVal", p.digVal);
    return r + campo("cStat", std::to_string(p.cStat)) + campo("xMotivo", p.xMotivo) + "</infProt></" + t.prot + ">";
}

std::string DocumentoProcessado(const TTipoAutorizado& t, const std::string& documento, std::string protocolo) {
    const size_t nome = protocolo.find(' '), fim = protocolo.find('>');
    // The search stops at the first closing bracket, so an xmlns on an inner element does not
    // count as the protocol's own.
    if (nome != std::string::npos && nome < fim && protocolo.substr(0, fim).find(" xmlns=\"") == std::string::npos)
        protocolo.insert(nome, " xmlns=\"" + std::string(t.ns) + "\"");
    return "<" + std::string(t.proc) + " xmlns=\"" + t.ns + "\" versao=\"" + t.versao + "\">" + documento + protocolo + "</" +
           t.proc + ">";
}

}  // namespace vs::edoc_vendor
