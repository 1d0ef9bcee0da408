// The tax authority's replies read into TRetornoManager / TRetornoRecibo, the status letters
// and the small text helpers around them.

#include <pugixml.hpp>

#include <cstring>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "platform/edoc_vendor/CodigosSefaz.h"
#include "platform/rtl/SysUtils.h"
#include "src/core/Rotinas.h"
#include "src/edoc/U_ControleTipoDocumento.h"

namespace {

using Campo = std::string TRetornoManager::*;

// The reply as a DOM. Document type declarations are refused, like the platform's DOM does;
// anything not well-formed raises.
class Resposta {
public:
    // parse_doctype keeps a document type declaration as a node in the tree; without that flag
    // pugixml would skip it silently and the loop below could not refuse it.
    explicit Resposta(const std::string& xml) {
        auto r = doc_.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_doctype,
                                  pugi::encoding_auto);
        if (!r) throw Exception("XML inválido na resposta da Sefaz: " + std::string(r.description()));
        for (pugi::xml_node n : doc_.children())
            if (n.type() == pugi::node_doctype)
                throw Exception("XML inválido na resposta da Sefaz: declaração de tipo de documento recusada");
        raiz_ = doc_.document_element();
    }
    // The node is only a handle into doc_, so it and any node reached from it are valid only while
    // this object lives.
    pugi::xml_node Raiz() const { return raiz_; }

private:
    pugi::xml_document doc_;
    pugi::xml_node raiz_;
};

// Compares the full name, case and prefix included: "ns:cStat" does not match "cStat". A null node
// has the name "" and matches none of the names used here.
bool Nome(pugi::xml_node n, const char* nome) { return std::strcmp(n.name(), nome) == 0; }
// The element's first text or CDATA child, a text of white space alone passed over: what
// child_value gives on Resposta's tree, which keeps no such text, and the same on a received
// document's parse, which keeps it beside comments and alone in an element.
std::string Valor(pugi::xml_node n) {
    for (pugi::xml_node c : n.children()) {
        // CDATA is taken even when blank; only plain text must hold something besides white space.
        // The value is returned untrimmed.
        if (c.type() == pugi::node_cdata) return c.value();
        if (c.type() != pugi::node_pcdata) continue;
        const std::string_view v = c.value();
        if (v.find_first_not_of(" \t\r\n") != std::string_view::npos) return c.value();
    }
    return {};
}

// The first element child (the info element of the published layouts).
pugi::xml_node PrimeiroFilho(pugi::xml_node n) {
    // Skips text and comments, so the caller need not know the info element's name, which differs
    // by reply. Without an element child the result is a null node, over which Le loops zero
    // times.
    for (pugi::xml_node c : n.children())
        if (c.type() == pugi::node_element) return c;
    return {};
}

// Only these two names are converted by Le; a date-time under another name would be copied as it
// stands.
bool EhDataHora(const char* nome) { return std::strcmp(nome, "dhRecbto") == 0 || std::strcmp(nome, "dhRegEvento") == 0; }

// Copies the children named in the table into the record (date-times converted).
void Le(TRetornoManager& r, pugi::xml_node pai, std::initializer_list<std::pair<const char*, Campo>> mapa) {
    for (pugi::xml_node c : pai.children()) {
        if (c.type() != pugi::node_element) continue;
        // Several names may point to one field, as chNFe, chCTe and chMDFe do, so one table serves
        // all kinds. A repeated element overwrites the earlier value, even with an empty one.
        for (const auto& [nome, campo] : mapa)
            if (Nome(c, nome)) r.*campo = EhDataHora(nome) ? FormataDataHoraRetorno(Valor(c)) : Valor(c);
    }
}

void GuardaXml(TRetornoManager& r, const std::string& xml) {
    // A raw allocation that the record's receiver must free. The parsers call this only after
    // Resposta has accepted the text, so a malformed reply raises before anything is allocated.
    r.XML = new TStringList;
    r.XML->SetText(xml);
}

// An event's info element applied only when its tpEvento says so.
void LeEventoCancelamento(TRetornoManager& r, pugi::xml_node inf, const char* chave) {
    // The type is read before any field is written, so an event of another type leaves the record
    // as it was. 110112 counts only with chMDFe, where it is the closing of the manifest and fills
    // the encerramento fields instead of the cancellation ones.
    std::string tipo = inf.child_value("tpEvento");
    if (tipo == "110111") {
        Le(r, inf, {{chave, &TRetornoManager::chaveAcesso},
                    {"nProt", &TRetornoManager::protocoloCancelamento},
                    {"dhRegEvento", &TRetornoManager::dataCancelamento}});
    } else if (tipo == "110112" && std::strcmp(chave, "chMDFe") == 0) {
        Le(r, inf, {{chave, &TRetornoManager::chaveAcesso},
                    {"nProt", &TRetornoManager::protocoloEncerramento},
                    {"dhRegEvento", &TRetornoManager::dataEncerramento}});
    }
}

}  // namespace

// ---------------------------------------------------------------- parsers

TRetornoManager LeRetornoStatusServico(const std::string& XML) {
    TRetornoManager r;
    Resposta doc(XML);
    // Here xMotivo goes to descricaoRetorno, while LeRetornoEnvio and LeRetornoSefaz put it in
    // descricaoSituacao; callers must read the field that belongs to their parser.
    Le(r, doc.Raiz(), {{"cStat", &TRetornoManager::situacao}, {"xMotivo", &TRetornoManager::descricaoRetorno}});
    GuardaXml(r, XML);
    return r;
}

TRetornoManager LeRetornoEnvio(const std::string& XML) {
    TRetornoManager r;
    Resposta doc(XML);
    pugi::xml_node raiz = doc.Raiz();
    r.situacao = raiz.child_value("cStat");
    r.descricaoSituacao = raiz.child_value("xMotivo");
    for (pugi::xml_node c : raiz.children()) {
        if (Nome(c, "infRec")) {
            r.recibo = c.child_value("nRec");
        } else if (Nome(c, "protCTe") || Nome(c, "protMDFe")) {
            // The protocol's own cStat and xMotivo are not in the table, so situacao remains the
            // status of the sending as a whole, not that of the document.
            Le(r, PrimeiroFilho(c), {{"chCTe", &TRetornoManager::chaveAcesso},
                                     {"chMDFe", &TRetornoManager::chaveAcesso},
                                     {"nProt", &TRetornoManager::protocolo},
                                     {"dhRecbto", &TRetornoManager::dataAutorizacao}});
        }
    }
    GuardaXml(r, XML);
    return r;
}

TRetornoManager LeRetornoEventoCTe(const std::string& XML) {
    TRetornoManager r;
    Resposta doc(XML);
    pugi::xml_node raiz = doc.Raiz();
    // Two layouts are told apart by the root. A bare retEventoCTe gives the key and puts its
    // reason in descricaoSituacao; a reply wrapped in retEnvEvento gives no key and puts the
    // reason in descricaoRetorno.
    if (Nome(raiz, "retEventoCTe")) {
        Le(r, raiz.child("infEvento"), {{"chCTe", &TRetornoManager::chaveAcesso},
                                        {"nProt", &TRetornoManager::protocolo},
                                        {"dhRegEvento", &TRetornoManager::dataAutorizacao},
                                        {"cStat", &TRetornoManager::situacao},
                                        {"xMotivo", &TRetornoManager::descricaoSituacao}});
    } else {
        // With several events each field keeps the last value seen. Children of a missing
        // retEnvEvento are an empty range, so the fields then stay empty.
        for (pugi::xml_node ret : raiz.child("retEnvEvento").children("retEvento"))
            for (pugi::xml_node inf : ret.children("infEvento"))
                Le(r, inf, {{"xMotivo", &TRetornoManager::descricaoRetorno},
                            {"cStat", &TRetornoManager::situacao},
                            {"dhRegEvento", &TRetornoManager::dataAutorizacao},
                            {"nProt", &TRetornoManager::protocolo}});
    }
    GuardaXml(r, XML);
    return r;
}

TRetornoManager LeRetornoSefaz(const std::string& XML, bool ComLinhas) {
    TRetornoManager r;
    Resposta doc(XML);
    // Children are handled in document order, which decides the winner when two of them write the
    // same field.
    for (pugi::xml_node c : doc.Raiz().children()) {
        if (c.type() != pugi::node_element) continue;
        if (Nome(c, "cStat")) {
            r.situacao = Valor(c);
        } else if (Nome(c, "xMotivo")) {
            r.descricaoSituacao = Valor(c);
        } else if (Nome(c, "protNFe") || Nome(c, "protCTe") || Nome(c, "protMDFe")) {
            // The protocol's cStat is left out on purpose of the result: for a reply with cStat
            // 101 whose protocol says 100, situacao stays 101, the key's present state, beside the
            // data of its authorization.
            Le(r, PrimeiroFilho(c), {{"chNFe", &TRetornoManager::chaveAcesso},
                                     {"chCTe", &TRetornoManager::chaveAcesso},
                                     {"chMDFe", &TRetornoManager::chaveAcesso},
                                     {"nProt", &TRetornoManager::protocolo},
                                     {"dhRecbto", &TRetornoManager::dataAutorizacao}});
        } else if (Nome(c, "retCancNFe")) {
            // The cancellation has its own protocol and date fields, so the authorization read
            // from the protocol above is kept.
            Le(r, PrimeiroFilho(c), {{"chNFe", &TRetornoManager::chaveAcesso},
                                     {"nProt", &TRetornoManager::protocoloCancelamento},
                                     {"dhRecbto", &TRetornoManager::dataCancelamento}});
        } else if (Nome(c, "procEventoNFe")) {
            // Reads the authority's answer to the event, not the request beside it. Events that
            // are no cancellation, such as a correction letter (110110), pass without a trace.
            for (pugi::xml_node ret : c.children("retEvento")) LeEventoCancelamento(r, PrimeiroFilho(ret), "chNFe");
        } else if (Nome(c, "procEventoCTe")) {
            for (pugi::xml_node ret : c.children("retEventoCTe")) LeEventoCancelamento(r, PrimeiroFilho(ret), "chCTe");
        } else if (Nome(c, "procEventoMDFe")) {
            for (pugi::xml_node ret : c.children("retEventoMDFe")) LeEventoCancelamento(r, PrimeiroFilho(ret), "chMDFe");
        } else if (Nome(c, "retEnvEvento")) {
            // Here the event's status does replace situacao: a batch cStat of 128 read earlier
            // gives way to the event's 135.
            for (pugi::xml_node ret : c.children("retEvento"))
                Le(r, PrimeiroFilho(ret), {{"cStat", &TRetornoManager::situacao},
                                           {"xMotivo", &TRetornoManager::descricaoSituacao},
                                           {"chNFe", &TRetornoManager::chaveAcesso},
                                           {"nProt", &TRetornoManager::protocoloCancelamento},
                                           {"dhRegEvento", &TRetornoManager::dataCancelamento}});
        }
    }
    if (ComLinhas) GuardaXml(r, XML);
    return r;
}

TRetornoRecibo LeRetornoRecibo(const std::string& XML, int Quantidade) {
    TRetornoRecibo r;
    Resposta doc(XML);
    // The result has exactly Quantidade entries, whatever the reply holds. With 3 expected and 2
    // protocols the third stays at its defaults; with 5 the last two are ignored. A negative count
    // must become 0, since the cast would turn it into a huge size.
    r.protNFe.resize(Quantidade > 0 ? static_cast<size_t>(Quantidade) : 0);
    size_t proximo = 0;
    for (pugi::xml_node c : doc.Raiz().children()) {
        if (c.type() != pugi::node_element) continue;
        if (Nome(c, "nRec")) {
            r.nRec = Valor(c);
        } else if (Nome(c, "cStat")) {
            r.cStat = Valor(c);
        } else if (Nome(c, "dhRecbto")) {
            r.dhRecbto = FormataDataHoraRetorno(Valor(c));
        } else if (Nome(c, "xMotivo")) {
            r.xMotivo = Valor(c);
        } else if (Nome(c, "protNFe") && proximo < r.protNFe.size()) {
            // The reference stays good because the vector is not resized after this point.
            TRetornoManager& p = r.protNFe[proximo++];
            Le(p, PrimeiroFilho(c), {{"chNFe", &TRetornoManager::chaveAcesso},
                                     {"cStat", &TRetornoManager::situacao},
                                     {"nProt", &TRetornoManager::protocolo},
                                     {"dhRecbto", &TRetornoManager::dataAutorizacao},
                                     {"xMotivo", &TRetornoManager::descricaoSituacao}});
            // Each filled entry gets its own copy of the whole reply, so each must be freed
            // separately.
            GuardaXml(p, XML);
        }
    }
    return r;
}

TRetornoManager LeRetornoEvento(const std::string& XML) {
    TRetornoManager r;
    Resposta doc(XML);
    for (pugi::xml_node c : doc.Raiz().children()) {
        if (c.type() != pugi::node_element) continue;
        if (Nome(c, "retEnvEvento")) {
            for (pugi::xml_node ret : c.children("retEvento")) {
                // In this layout cStat goes to codigoRetorno and situacao is not touched. The
                // order of elements matters: xMotivo sets descricaoRetorno and a following xEvento
                // is joined to it, so "Evento registrado" and "Cancelamento" give "Evento
                // registrado. Cancelamento". An xMotivo after xEvento would overwrite the joined
                // text.
                for (pugi::xml_node v : PrimeiroFilho(ret).children()) {
                    if (Nome(v, "chNFe")) r.chaveAcesso = Valor(v);
                    else if (Nome(v, "cStat")) r.codigoRetorno = Valor(v);
                    else if (Nome(v, "nProt")) r.protocoloCancelamento = Valor(v);
                    else if (Nome(v, "dhRegEvento")) r.dataCancelamento = FormataDataHoraRetorno(Valor(v));
                    else if (Nome(v, "xMotivo")) r.descricaoRetorno = Valor(v);
                    else if (Nome(v, "xEvento")) r.descricaoRetorno = r.descricaoRetorno + ". " + Valor(v);
                }
            }
        } else if (Nome(c, "infEvento")) {
            // An infEvento directly under the root is the reply of a CT-e or MDF-e event, as the
            // key names show; its status goes to situacao.
            Le(r, c, {{"chCTe", &TRetornoManager::chaveAcesso},
                      {"chMDFe", &TRetornoManager::chaveAcesso},
                      {"nProt", &TRetornoManager::protocoloCancelamento},
                      {"cStat", &TRetornoManager::situacao},
                      {"dhRegEvento", &TRetornoManager::dataCancelamento},
                      {"xMotivo", &TRetornoManager::descricaoSituacao}});
        } else if (Nome(c, "retEvento")) {
            // A retEvento directly under the root fills situacao and keeps the plain reason in
            // descricaoSituacao; descricaoRetorno receives the reason joined with xEvento.
            for (pugi::xml_node v : PrimeiroFilho(c).children()) {
                if (Nome(v, "chNFe")) r.chaveAcesso = Valor(v);
                else if (Nome(v, "cStat")) r.situacao = Valor(v);
                else if (Nome(v, "nProt")) r.protocoloCancelamento = Valor(v);
                else if (Nome(v, "dhRegEvento")) r.dataCancelamento = FormataDataHoraRetorno(Valor(v));
                else if (Nome(v, "xMotivo")) r.descricaoSituacao = Valor(v);
                else if (Nome(v, "xEvento")) r.descricaoRetorno = r.descricaoSituacao + ". " + Valor(v);
            }
            // Without an xEvento nothing was joined, so the plain reason is copied and
            // descricaoRetorno is filled whenever a reason came.
            if (!Trim(r.descricaoSituacao).empty() && Trim(r.descricaoRetorno).empty())
                r.descricaoRetorno = r.descricaoSituacao;
        }
    }
    GuardaXml(r, XML);
    return r;
}

TRetornoManager LeRetornoInutilizacao(const std::string& XML) {
    TRetornoManager r;
    Resposta doc(XML);
    // The status lands in codigoRetorno, and situacao stays empty. A reply without infInut gives a
    // null node and so empty fields, not an error.
    Le(r, doc.Raiz().child("infInut"), {{"cStat", &TRetornoManager::codigoRetorno},
                                        {"dhRecbto", &TRetornoManager::dataAutorizacao},
                                        {"xMotivo", &TRetornoManager::descricaoRetorno},
                                        {"nProt", &TRetornoManager::protocolo}});
    GuardaXml(r, XML);
    return r;
}

namespace {

TRetornoManager RetornoDistribuicao(pugi::xml_node raiz) {
    TRetornoManager r;
    for (pugi::xml_node c : raiz.children()) {
        if (c.type() != pugi::node_element) continue;
        // A summary that is itself the root has cSitNFe as a direct child; one nested in the root
        // is read by the resNFe branch below.
        if (Nome(c, "cStat") || Nome(c, "cSitNFe")) {
            r.situacao = Valor(c);
        } else if (Nome(c, "xMotivo")) {
            r.descricaoSituacao = Valor(c);
        } else if (Nome(c, "protNFe")) {
            // Unlike LeRetornoSefaz, the protocol's cStat is taken: a distributed NF-e with its
            // protocol has no cStat under the root, so the 100 inside protNFe is what tells its
            // state.
            Le(r, PrimeiroFilho(c), {{"cStat", &TRetornoManager::situacao},
                                     {"xMotivo", &TRetornoManager::descricaoSituacao},
                                     {"chNFe", &TRetornoManager::chaveAcesso},
                                     {"nProt", &TRetornoManager::protocolo},
                                     {"dhRecbto", &TRetornoManager::dataAutorizacao}});
        } else if (Nome(c, "resNFe")) {
            Le(r, c, {{"cSitNFe", &TRetornoManager::situacao},
                      {"chNFe", &TRetornoManager::chaveAcesso},
                      {"nProt", &TRetornoManager::protocolo},
                      {"dhRecbto", &TRetornoManager::dataAutorizacao}});
        }
    }
    // No reader of a distribution reply keeps its lines (the documents come from its docZip):
    // the record carries none, so none is left behind.
    return r;
}

std::string SituacaoEvento(pugi::xml_node raiz) {
    const std::string nome = NomeLocal(raiz.name());
    if (nome != "procEventoNFe" && nome != "resEvento" && nome != "evento") return "";
    // The search goes through all depths and stops at the first tpEvento in document order,
    // because the element sits deeper in procEventoNFe than in resEvento. When there is none,
    // Valor of the null node is "" and the event reads as "AUTORIZADA", as does a 110110.
    pugi::xml_node tipo = raiz.find_node(
        [](pugi::xml_node n) { return n.type() == pugi::node_element && NomeLocal(n.name()) == "tpEvento"; });
    const std::string t = Trim(Valor(tipo));
    return t == "110111" || t == "110112" ? "CANCELADA" : "AUTORIZADA";
}

}  // namespace

// The temporary Resposta lives until the end of this expression, and the record holds copies of
// the texts, so no node outlives its document.
TRetornoManager LeRetornoDistribuicaoDFe(const std::string& XML) { return RetornoDistribuicao(Resposta(XML).Raiz()); }

// A document Resposta takes has no doctype, so it is the tree SituacaoEventoDistribuicao reads.
TRetornoManager LeRetornoDistribuicaoDFe(const std::string& XML, std::string& Evento) {
    // Raises on malformed text before Evento is assigned, so the caller's string then keeps its
    // old value.
    Resposta doc(XML);
    TRetornoManager r = RetornoDistribuicao(doc.Raiz());
    Evento = SituacaoEvento(doc.Raiz());
    return r;
}

TRetornoManager LeRetornoDistribuicaoDFe(const pugi::xml_node& Raiz, std::string& Evento) {
    // Works on the caller's tree, which must stay alive during the call. That tree may keep blank
    // texts and comments, the case Valor is written for.
    TRetornoManager r = RetornoDistribuicao(Raiz);
    Evento = SituacaoEvento(Raiz);
    return r;
}

std::string ExtraiDocZip(const std::string& XML) {
    Resposta doc(XML);
    // child() of a null node is again a null node, so a missing loteDistDFeInt needs no test of
    // its own.
    pugi::xml_node doc_zip = doc.Raiz().child("loteDistDFeInt").child("docZip");
    return doc_zip ? Valor(doc_zip) : std::string();
}

// ---------------------------------------------------------------- status letters

std::string SituacaoPorCodigoRetorno(int codigo) {
    // Two scales share this switch: 1 and 3 are summary states, the hundreds are cStat codes. The
    // summary's 2 (denied) has no case and falls to "D" with every other unlisted code.
    switch (codigo) {
        case 1: case 100: case 138: return "A";
        case 3: case 101: case 135: case 151: return "C";
        case 103: case 104: case 105: case 204: case 501: return "P";
        case 110: return "G";
        case 132: return "E";
        case 656: return "X";
        default: return "D";
    }
}

// The manager's situation is the consultation's cStat or the distribution's cSitNFe (1 authorised,
// 2 denied, 3 cancelled); 653 and 135 are what the manager answers for a cancelled key. The cStat
// codes themselves are told apart by the plug-in's one list.
bool SituacaoCanceladaOuDenegada(const std::string& situacao) {
    const std::string s = Trim(situacao);
    // Compared as text before the number is classified, since these four are answers the
    // classification is not relied on for.
    for (const char* c : {"653", "135", "2", "3"})
        if (s == c) return true;
    // Empty or non-numeric text becomes -1 instead of raising here.
    const vs::edoc_vendor::TSituacaoSefaz k = vs::edoc_vendor::SituacaoSefaz(StrToIntDef(s, -1));
    return k == vs::edoc_vendor::TSituacaoSefaz::Cancelada || k == vs::edoc_vendor::TSituacaoSefaz::Denegada;
}

std::string SituacaoChaveSefaz(const TRetornoManager& retorno) {
    const std::string s = Trim(retorno.situacao);
    // Cancelled is tested first, then authorised, and whatever remains raises. "1" needs its own
    // test because it is a summary state, not a cStat.
    if (SituacaoCanceladaOuDenegada(s)) return "CANCELADA";
    if (s == "1" || vs::edoc_vendor::SituacaoSefaz(StrToIntDef(s, -1)) == vs::edoc_vendor::TSituacaoSefaz::Autorizada)
        return "AUTORIZADA";
    std::string motivo = Trim(retorno.descricaoSituacao);
    // Builds the bracketed part from what is known: "656 - reason", "656" alone without a reason,
    // or a fixed text when there is no situation at all.
    throw Exception("A Sefaz não confirmou a autorização da chave de acesso " + retorno.chaveAcesso + " (" +
                    (s.empty() ? std::string("resposta sem situação") : s + (motivo.empty() ? "" : " - " + motivo)) +
                    ")!");
}

std::string SituacaoEventoDistribuicao(const std::string& Documento) {
    pugi::xml_document doc;
    // Text that cannot be parsed gives "" like a document that is no event, whereas the parsers
    // built on Resposta raise.
    if (!doc.load_buffer(Documento.data(), Documento.size())) return "";
    return SituacaoEvento(doc.document_element());
}

// ---------------------------------------------------------------- text helpers

std::string FormataDataHoraXML(TDateTime DataHora, const std::string& Fuso) {
    // The T is quoted because it is itself a format letter, and minutes are nn because mm means
    // the month. Fuso is appended unchecked, without shifting the time.
    return FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", DataHora) + Fuso;
}

std::string FormataDataHoraRetorno(const std::string& valor) {
    // Nineteen characters reach up to the seconds, so an offset such as "-03:00" is dropped and
    // the time stays in the sender's zone. Day, month and year are then picked from positions 8, 5
    // and 0, and the time from 11.
    std::string v = valor.substr(0, 19);
    // Shorter text is padded with blanks, since substr raises when its start lies beyond the end.
    // An empty value therefore gives separators among blanks, not "".
    if (v.size() < 19) v.resize(19, ' ');
    return v.substr(8, 2) + "/" + v.substr(5, 2) + "/" + v.substr(0, 4) + " " + v.substr(11, 8);
}

std::string ExtraiValorTag(const std::string& XML, const std::string& Abertura, const std::string& Fechamento) {
    size_t a = XML.find(Abertura);
    if (a == std::string::npos) return "";
    // Searched from the start of the text, not from the opening, so an earlier Fechamento makes
    // the result "" even if another follows.
    size_t f = XML.find(Fechamento);
    // Abertura is passed without its closing bracket, which the 1 skips; the element must
    // therefore have no attributes. An opening of 6 characters at 0 gives inicio 7, and a closing
    // at 10 returns the 3 characters from 7 to 9.
    size_t inicio = a + Abertura.size() + 1;
    if (f == std::string::npos || f < inicio) return "";
    return XML.substr(inicio, f - inicio);
}
