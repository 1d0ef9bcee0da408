// What makes a received document acceptable as an inbound invoice. The protocol a document
// carries is the sender's word: only the authority's answer to the consultation of its key
// says it authorised that document, and it is that answer's protocol the document must match.

#include "src/xml_import/AceiteDocumento.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>

#include "platform/edoc_vendor/CodigosSefaz.h"
#include "platform/edoc_vendor/Componentes.h"
#include "platform/edoc_vendor/Verificacao.h"
#include "platform/os/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "platform/xml/ReceivedXml.h"
#include "platform/xml/XMLDoc.h"
#include "src/core/Rotinas.h"
#include "src/core/U_DataModule_Library.h"
#include "src/edoc/U_ControleTipoDocumento.h"
#include "src/xml_import/U_Nota_Entrada_Novo_Caixa.h"

namespace {

using vs::edoc_vendor::TSituacaoSefaz;

// Drops a namespace prefix, so "ds:Signature" gives "Signature" and a name without a colon comes
// back whole. The result points into nome and lives only as long as it does.
const char* Local(const char* nome) {
    const char* p = std::strchr(nome, ':');
    return p ? p + 1 : nome;
}

// Looks at direct children only and matches by local name, whatever prefix the sender used. A null
// node has no children, so nested calls such as Filho(Filho(a, "x"), "y") end in a null node when
// a level is missing, with no check needed in between.
pugi::xml_node Filho(pugi::xml_node n, const char* local) {
    for (pugi::xml_node c : n.children())
        if (c.type() == pugi::node_element && std::strcmp(Local(c.name()), local) == 0) return c;
    return {};
}

// The first element called `local` at or below n, in document order.
pugi::xml_node Busca(pugi::xml_node n, const char* local) {
    // Compares n itself before descending, so a root that already is the wanted element is found.
    // A null node falls through to the empty result.
    if (n.type() == pugi::node_element && std::strcmp(Local(n.name()), local) == 0) return n;
    for (pugi::xml_node c : n.children())
        if (pugi::xml_node r = Busca(c, local)) return r;
    return {};
}

std::string Texto(pugi::xml_node n, const char* local) { return Trim(XmlElementText(Filho(n, local))); }

// The environment variable wins over the INI key in section "seguranca". A variable that is set
// but empty counts as unset. The INI file is consulted again on each call that gets that far, so a
// changed setting takes effect without a restart.
std::string Configuracao(const char* ambiente, const char* chave) {
    if (const char* v = std::getenv(ambiente); v && *v) return v;
    return Trim(TMemIniFile(ArquivoConfiguracaoBiblioteca()).ReadString("seguranca", chave, ""));
}

// The authority's answer to the consultation of a key.
struct TConsulta {
    // Stays 0 when the answer could not be parsed, lacks the expected element or has no numeric
    // status. The acceptance reads 0 as "no answer".
    int cStat = 0;
    std::string xMotivo, chave, nProt, digVal, dhRecbto;
    bool eventoCancelamento = false;
};

// Never reports an error of its own: whatever is missing leaves its field empty or zero, and the
// caller must treat those as refusals. cte selects the element names of the CT-e answer instead of
// the NF-e one.
TConsulta LeConsulta(const std::string& resposta, bool cte) {
    TConsulta c;
    pugi::xml_document d;
    if (!ParseReceivedXml(d, resposta).empty()) return c;
    pugi::xml_node ret = Busca(d, cte ? "retConsSitCTe" : "retConsSitNFe");
    if (!ret) return c;
    c.cStat = std::atoi(Texto(ret, "cStat").c_str());
    c.xMotivo = Texto(ret, "xMotivo");
    pugi::xml_node prot = Filho(Filho(ret, cte ? "protCTe" : "protNFe"), "infProt");
    c.chave = Texto(prot, cte ? "chCTe" : "chNFe");
    c.nProt = Texto(prot, "nProt");
    c.digVal = Texto(prot, "digVal");
    c.dhRecbto = Texto(prot, "dhRecbto");
    // A cancellation registered as an event of the key, beside the protocol.
    for (pugi::xml_node ev : ret.children()) {
        if (std::strcmp(Local(ev.name()), cte ? "procEventoCTe" : "procEventoNFe") != 0) continue;
        const std::string tipo = Texto(Filho(Filho(ev, cte ? "eventoCTe" : "evento"), "infEvento"), "tpEvento");
        const int registro =
            std::atoi(Texto(Filho(Filho(ev, cte ? "retEventoCTe" : "retEvento"), "infEvento"), "cStat").c_str());
        // Both conditions are needed: the event must be of a cancellation type and its own return
        // status must say it was registered. A cancellation request that was turned down leaves
        // the flag alone.
        if (vs::edoc_vendor::EventoCancelamento(tipo) && vs::edoc_vendor::EventoRegistrado(registro))
            c.eventoCancelamento = true;
    }
    return c;
}

// Leaves aceito at its default; only the last step of AceiteDocumentoRecebido sets it to true.
TAceiteDocumento Recusado(const std::string& motivo, bool cancelado = false) {
    TAceiteDocumento r;
    r.cancelado = cancelado;
    r.motivo = motivo;
    return r;
}

// Status 100 with reason "Autorizado" reads "100 - Autorizado"; without a reason it is just "100".
std::string Situacao(const TConsulta& c) {
    return std::to_string(c.cStat) + (c.xMotivo.empty() ? "" : " - " + c.xMotivo);
}

}  // namespace

const char* const kRecusaCTeOS = "o arquivo é um CT-e OS (modelo 67), que não é importado por esta biblioteca";

// Expects the name already stripped of its prefix, and the comparison is case-sensitive.
bool RaizCTeOS(const std::string& NomeLocalRaiz) { return NomeLocalRaiz == "cteOSProc" || NomeLocalRaiz == "CTeOS"; }

// The setting counts only if the whole text is a number above zero. "5000000" is taken as it is;
// "5 MB" stops the conversion at the space, so it falls back to 10 MiB (10485760 bytes), as do "0"
// and an empty setting.
std::size_t TamanhoMaximoDocumento() {
    const std::string v = Configuracao("VS_TAMANHO_MAXIMO_XML", "tamanho_maximo_xml");
    char* fim = nullptr;
    const unsigned long long n = v.empty() ? 0 : std::strtoull(v.c_str(), &fim, 10);
    return n > 0 && fim && *fim == '\0' ? static_cast<std::size_t>(n) : 10u * 1024u * 1024u;
}

// An empty result means the size is acceptable; a document of exactly the limit passes.
std::string RecusaTamanhoDocumento(std::size_t Bytes) {
    const std::size_t limite = TamanhoMaximoDocumento();
    if (Bytes <= limite) return "";
    return "documento de " + std::to_string(Bytes) + " bytes, acima do limite de " + std::to_string(limite) +
           " bytes (tamanho_maximo_xml)";
}

// Returns an empty string on success and the refusal otherwise, with Texto left empty in that
// case. The size is checked before the buffer is allocated, so an oversized file is never loaded.
// An empty file succeeds with empty text.
std::string LeDocumentoRecebido(const std::string& Arquivo, std::string& Texto) {
    Texto.clear();
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(Arquivo, ec);
    if (ec) return "arquivo ilegível";
    if (std::string r = RecusaTamanhoDocumento(static_cast<std::size_t>(bytes)); !r.empty()) return r;
    std::ifstream in(Arquivo, std::ios::binary);
    Texto.resize(static_cast<std::size_t>(bytes));
    if (bytes > 0 && !in.read(Texto.data(), static_cast<std::streamsize>(bytes))) {
        Texto.clear();
        return "arquivo ilegível";
    }
    return "";
}

namespace {
// The last text parsed alone: a document of many items is megabytes, and the inbox's load, the
// acceptance and the import form come one after the other.
struct TLidoGuardado {
    // Guards both fields below, which must change together: documento is the tree of exactly the
    // text in xml.
    std::mutex trava;
    std::string xml;
    std::shared_ptr<pugi::xml_document> documento;
};
TLidoGuardado& LidoGuardado() {
    static TLidoGuardado lido;
    return lido;
}
}  // namespace

// Failure is told by Erro, not by the pointer: a text that does not parse still returns a non-null
// tree. Such a text is not kept, so the previous one stays available.
std::shared_ptr<const pugi::xml_document> DocumentoRecebidoLido(const std::string& Xml, std::string& Erro) {
    TLidoGuardado& ultimo = LidoGuardado();
    {
        std::lock_guard<std::mutex> guarda(ultimo.trava);
        if (ultimo.documento && ultimo.xml.size() == Xml.size() && ultimo.xml == Xml) {
            Erro.clear();
            return ultimo.documento;
        }
    }
    // Parsing runs outside the lock so that a large document does not hold up other threads. Two
    // threads may therefore parse the same text, and the later one to finish replaces the kept
    // copy.
    auto d = std::make_shared<pugi::xml_document>();
    Erro = ParseReceivedXml(*d, Xml);
    if (!Erro.empty()) return d;
    std::lock_guard<std::mutex> guarda(ultimo.trava);
    ultimo.xml = Xml;
    ultimo.documento = d;
    return d;
}

// Lookup only: returns null instead of parsing when the kept text is a different one.
std::shared_ptr<const pugi::xml_document> DocumentoRecebidoGuardado(const std::string& Xml) {
    TLidoGuardado& ultimo = LidoGuardado();
    std::lock_guard<std::mutex> guarda(ultimo.trava);
    if (!ultimo.documento || ultimo.xml.size() != Xml.size() || ultimo.xml != Xml) return nullptr;
    return ultimo.documento;
}

// Hands over ownership of the kept tree, sparing a second parse. Copies of the pointer are given
// out only under trava, so a count of 1 seen here cannot rise before the move.
std::unique_ptr<pugi::xml_document> TomaDocumentoRecebidoLido(const std::string& Xml) {
    TLidoGuardado& ultimo = LidoGuardado();
    std::lock_guard<std::mutex> guarda(ultimo.trava);
    // Only the keeper's reference left: nobody reads the tree that moves out.
    if (!ultimo.documento || ultimo.documento.use_count() != 1 || ultimo.xml.size() != Xml.size() || ultimo.xml != Xml)
        return nullptr;
    auto d = std::make_unique<pugi::xml_document>(std::move(*ultimo.documento));
    // Without this reset a later lookup of the same text would match and receive the emptied tree.
    ultimo.documento.reset();
    ultimo.xml.clear();
    return d;
}

// Reuses the kept tree when the document is a TXMLDocument that agrees to adopt it; in the other
// cases the text is set and goes the ordinary way.
void PoeDocumentoRecebido(IXMLDocument& Documento, const std::string& Xml) {
    if (auto* d = dynamic_cast<TXMLDocument*>(&Documento)) {
        std::unique_ptr<pugi::xml_document> lido = TomaDocumentoRecebidoLido(Xml);
        if (lido && d->AdoptReceivedParse(Xml, lido)) return;
    }
    Documento.SetActive(false);
    Documento.SetXML(Xml);
}

// Runs from the cheap local checks to the authority's answer and then the signature, returning at
// the first refusal. ComponenteNFe is used only for an NF-e and remains the caller's; when it is
// null a temporary component is created for Empresa. A CT-e always gets its own.
TAceiteDocumento AceiteDocumentoRecebido(const std::string& Xml, double Empresa, TspdNFe* ComponenteNFe) {
    if (std::string r = RecusaTamanhoDocumento(Xml.size()); !r.empty()) return Recusado(r);
    if (vs::edoc_vendor::TemDeclaracaoDTD(Xml)) return Recusado("documento com DTD");
    std::string erro;
    // Held until the function returns, because d and the nodes taken from it refer to this tree.
    // The extra reference also stops TomaDocumentoRecebidoLido from moving the tree away
    // meanwhile.
    const std::shared_ptr<const pugi::xml_document> lido = DocumentoRecebidoLido(Xml, erro);
    if (!erro.empty()) return Recusado("XML mal formado");
    const pugi::xml_document& d = *lido;
    pugi::xml_node raiz = d.document_element();
    const std::string nomeRaiz = Local(raiz.name());
    if (RaizCTeOS(nomeRaiz)) return Recusado(kRecusaCTeOS);
    const bool cte = nomeRaiz == "cteProc" || nomeRaiz == "CTe";
    const char* doc = cte ? "CTe" : "NFe";
    // The document may be the root or a child of a wrapper. A bare root gets past this point but
    // is refused below unless it holds the protocol element itself.
    pugi::xml_node documento = nomeRaiz == doc ? raiz : Filho(raiz, doc);
    pugi::xml_node inf = Filho(documento, cte ? "infCte" : "infNFe");
    if (!inf) return Recusado("o arquivo não é uma NF-e nem um CT-e");
    const std::string id = inf.attribute("Id").value();
    // The Id is a three-character prefix plus the 44-digit key, 47 in all. Any other length gives
    // an empty key, which the next line refuses along with keys containing non-digits.
    const std::string chave = id.size() == 47 ? id.substr(3) : "";
    if (chave.size() != 44 || SomenteNumeros(chave) != chave) return Recusado("chave de acesso inválida");
    pugi::xml_node protocolo = Filho(Filho(raiz, cte ? "protCTe" : "protNFe"), "infProt");
    if (!protocolo) return Recusado(std::string("o documento não traz o protocolo de autorização (") +
                                    (cte ? "protCTe" : "protNFe") + ")");
    // The signature's digest is what the authority recorded of the document it authorised.
    pugi::xml_node assinatura = Filho(documento, "Signature");
    if (!assinatura) return Recusado("assinatura inválida (documento sem assinatura)");
    const std::string digest = Trim(XmlElementText(Busca(Filho(assinatura, "SignedInfo"), "DigestValue")));

    std::string resposta;
    if (cte) {
        std::unique_ptr<TspdCTe> c(CriaComponenteCTe(static_cast<int>(Empresa)));
        // The state comes from the first two digits of the key and is set before the consultation
        // is made.
        c->UF = TCaixaEntradaXML::UfPorCodigoOrgao(chave.substr(0, 2));
        resposta = c->ConsultarCT(chave);
    } else if (ComponenteNFe) {
        resposta = ComponenteNFe->ConsultarNF(chave);
    } else {
        std::unique_ptr<TspdNFe> c(CriaComponenteNFe(static_cast<int>(Empresa)));
        resposta = c->ConsultarNF(chave);
    }
    const TConsulta c = LeConsulta(resposta, cte);
    if (c.cStat == 0) return Recusado("a Sefaz não respondeu a consulta da chave");
    const TSituacaoSefaz s = vs::edoc_vendor::SituacaoSefaz(c.cStat);
    // The event is tested beside the status, and before authorisation, so an answer whose status
    // still says authorised is refused when it carries a registered cancellation.
    if (c.eventoCancelamento || s == TSituacaoSefaz::Cancelada)
        return Recusado("a Sefaz informa que o documento foi cancelado (" + Situacao(c) + ")", true);
    // Denied use also sets cancelado, so that flag alone does not tell the two situations apart;
    // motivo does.
    if (s == TSituacaoSefaz::Denegada) return Recusado("a Sefaz informa que o uso do documento foi denegado (" + Situacao(c) + ")", true);
    if (s == TSituacaoSefaz::NaoEncontrada)
        return Recusado("a Sefaz não encontrou o documento na sua base (" + Situacao(c) + ")");
    if (s != TSituacaoSefaz::Autorizada) return Recusado("a Sefaz não confirmou a autorização (" + Situacao(c) + ")");
    // The protocol and digest compared below mean something only if the answer is about the key
    // that was asked.
    if (c.chave != chave) return Recusado("a Sefaz respondeu por outra chave de acesso (" + c.chave + ")");
    const std::string nProt = Texto(protocolo, "nProt");
    // The empty test matters: a missing protocol on both sides would otherwise compare as equal.
    if (c.nProt.empty() || c.nProt != nProt)
        return Recusado("o protocolo de autorização do documento (" + nProt + ") não é o registrado na Sefaz (" +
                        (c.nProt.empty() ? std::string("nenhum") : c.nProt) + ")");
    // Three digests must agree: the one the authority registered, the one in the signature and the
    // one in the file's own protocol. If the first two are "abc=" and the file's protocol says
    // "xyz=", the document is refused.
    if (c.digVal.empty() || c.digVal != digest || c.digVal != Texto(protocolo, "digVal"))
        return Recusado("o documento não é o que a Sefaz autorizou (o digVal do protocolo registrado difere do resumo da "
                        "assinatura)");
    // With no folder of authorities the signer cannot be judged, so the document is refused rather
    // than accepted unverified.
    const std::string autoridades = PastaAutoridadesConfiaveis();
    if (autoridades.empty())
        return Recusado("assinatura não verificada: nenhuma pasta de autoridades certificadoras confiáveis configurada "
                        "(VS_AC_CONFIAVEIS ou pasta_ac_confiaveis em velmorra.ini)");
    // The receipt time comes from the authority's answer, not from the protocol inside the file,
    // which is the sender's word.
    vs::edoc_vendor::TJulgamentoAssinante j{autoridades, c.dhRecbto, Configuracao("VS_PASTA_CRL", "pasta_crl")};
    if (std::string e = vs::edoc_vendor::VerificaAssinaturaFornecedor(Xml, id, j, &d); !e.empty())
        return Recusado("assinatura inválida (" + e + ")");
    TAceiteDocumento r;
    r.aceito = true;
    return r;
}
