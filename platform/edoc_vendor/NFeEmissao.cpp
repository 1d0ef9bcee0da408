// NF-e and NFC-e issuing: the batch built from TX2, its signature, the asynchronous send and
// the receipt, the consultation, cancellation, EPEC, number voiding and service status.

#include <pugixml.hpp>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/edoc_vendor/Interno.h"
#include "platform/edoc_vendor/Processado.h"
#include "platform/edoc_vendor/Tx2.h"
#include "platform/edoc_vendor/XmlSec.h"

using namespace vs::edoc_vendor;

namespace {

const std::string kNsNFe = "http://www.portalfiscal.inf.br/nfe";
const std::string kWsdl = "http://www.portalfiscal.inf.br/nfe/wsdl/";
constexpr size_t kMaxNotasLote = 50;
// Applied when the EPEC batch is built; kMaxNotasLote is applied both on conversion and on
// sending.
constexpr size_t kMaxEventosLote = 20;

// The node returned points into d, which the caller owns and must keep alive as long as it uses
// that node or others reached from it. White-space text nodes are kept because some callers write
// signed notes back as text.
pugi::xml_node Carrega(pugi::xml_document& d, const std::string& xml, const std::string& oQue) {
    if (!d.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata)) throw EspdError(oQue + ": XML mal formado.");
    return d.document_element();
}

// The NFe elements of a batch (enviNFe) or of a text of NFe documents.
std::vector<pugi::xml_node> Notas(pugi::xml_node raiz) {
    std::vector<pugi::xml_node> r;
    // A lone NFe root counts as a batch of one. Otherwise just the direct children are looked at,
    // and an empty result is left for the caller to judge.
    if (std::string(raiz.name()) == "NFe") {
        r.push_back(raiz);
        return r;
    }
    for (pugi::xml_node n : raiz.children("NFe")) r.push_back(n);
    return r;
}

// Strips the "NFe" prefix from the Id: 3 characters plus 44 digits make the 47 required. Callers
// use the key in file names and Ids, so a malformed one stops here.
std::string ChaveDe(pugi::xml_node nfe) {
    std::string id = nfe.child("infNFe").attribute("Id").value();
    if (id.size() != 47 || id.rfind("NFe", 0) != 0 || !SoDigitos(id.substr(3), 44, 44))
        throw EspdError("NF-e sem chave de acesso válida (Id \"" + id + "\").");
    return id.substr(3);
}

// Builds the batch around notes that are already text, pasted unchanged so that existing
// signatures keep their content. indSinc 0 asks for asynchronous processing, which is why the
// result is fetched later by receipt. A blank number becomes "1".
std::string Lote(const std::string& numero, const std::vector<std::string>& notas) {
    std::string n = Trim(numero).empty() ? "1" : Trim(numero);
    if (!SoDigitos(n, 1, 15)) throw EspdError("Número de lote inválido: \"" + numero + "\".");
    std::string r = "<enviNFe xmlns=\"" + kNsNFe + "\" versao=\"4.00\"><idLote>" + n + "</idLote><indSinc>0</indSinc>";
    for (const std::string& x : notas) r += x;
    return r + "</enviNFe>";
}

void ValidaQuantidade(size_t n) {
    if (n == 0) throw EspdError("Lote sem NF-e.");
    if (n > kMaxNotasLote)
        throw EspdError("Lote com " + std::to_string(n) + " NF-e: o limite é de " + std::to_string(kMaxNotasLote) +
                        " notas por lote.");
}

void ValidaChaveNFe(const std::string& chave) {
    if (!SoDigitos(chave, 44, 44)) throw EspdError("Chave de acesso inválida: \"" + chave + "\".");
}

// An input of 19 characters has no offset and receives fuso; one of another length, such as 25
// with "-03:00" already in it, keeps its own.
std::string ComFuso(const std::string& dataHora, const std::string& fuso) {
    std::string d = Trim(dataHora);
    if (d.size() == 19) d += Trim(fuso);
    ValidaDataHoraUTC(d);
    return d;
}

// Chooses the element by the number of digits left after punctuation is dropped, so formatted
// input is accepted, unlike in Interessado of the NFe component.
std::string Documento(const std::string& doc) {
    std::string d = ApenasDigitos(doc);
    if (d.size() == 14) return "<CNPJ>" + d + "</CNPJ>";
    if (d.size() == 11) return "<CPF>" + d + "</CPF>";
    throw EspdError("CNPJ ou CPF inválido: \"" + doc + "\".");
}

// Expects a sequence without leading zeros, as Sequencia returns it: "1" becomes "01", and a
// six-digit type gives 2 + 6 + 44 + 2 = 54 characters.
std::string IdEvento(const std::string& tipo, const std::string& chave, const std::string& seq) {
    return "ID" + tipo + chave + (seq.size() < 2 ? "0" + seq : seq);
}

// Blank means 1, and the accepted range is 1 to 20. SoDigitos runs first, so stoi sees two digits
// at most. Going through a number drops zeros, so "05" becomes "5" and is padded again just in the
// Id.
std::string Sequencia(const std::string& s) {
    std::string t = Trim(s).empty() ? "1" : Trim(s);
    if (!SoDigitos(t, 1, 2) || std::stoi(t) < 1 || std::stoi(t) > 20)
        throw EspdError("Sequência do evento inválida: \"" + s + "\".");
    return std::to_string(std::stoi(t));
}

}  // namespace

TspdCustomNFe::TspdCustomNFe(TComponent* AOwner, std::string secaoImpressao, std::string modelo)
    : TspdComponente(AOwner, std::move(secaoImpressao)), modelo_(std::move(modelo)) {}

// moContingencia, which the MDF-e component accepts, is refused here; the contingency modes of
// these notes are the two SVC ones and EPEC.
bool TspdCustomNFe::ModoPermitido(TspdModoOperacao m) const {
    return m == moNormal || m == moSVCAN || m == moSVCRS || m == moEPEC;
}

std::string TspdCustomNFe::ConverterLoteParaXml(const std::string& Lote, TspdTipoLote Tipo, const std::string& Versao) {
    // An empty version is accepted as the supported one, and the comparison ignores case through
    // SameText.
    if (!Trim(Versao).empty() && !SameText(Trim(Versao), "pl_009o"))
        throw EspdError("Pacote de leiaute não suportado: \"" + Versao + "\" (esperado pl_009o).");
    std::vector<std::string> notas;
    if (Tipo == lkXML) {
        pugi::xml_document d;
        // The text may hold several NFe side by side, which is not one XML document, so a root is
        // put around them. Just its direct children are taken: input already inside an enviNFe
        // yields no notes and fails the count below.
        std::string texto = "<lote>" + Lote + "</lote>";
        if (!d.load_string(texto.c_str(), pugi::parse_default | pugi::parse_ws_pcdata)) throw EspdError("Lote de NF-e: XML mal formado.");
        for (pugi::xml_node n : d.document_element().children("NFe")) notas.push_back(TextoXml(n));
    } else {
        notas = ConverteTx2(LayoutNFe(), Lote);
    }
    ValidaQuantidade(notas.size());
    // The :: is needed because the parameter Lote hides the function. The number "1" is
    // provisional, since EnviarNF rebuilds the batch with the number it is given.
    return ::Lote("1", notas);
}

// Signs the notes one after another with a certificate opened once. The NFC-e supplement goes last
// because its QR code takes the digest from the finished signature.
std::string TspdCustomNFe::AssinarNota(const std::string& Xml) {
    TCertificadoA1 a1 = AbreCertificadoA1(CaminhoCertificado, SenhaCertificado);
    pugi::xml_document d;
    std::vector<pugi::xml_node> notas = Notas(Carrega(d, Xml, "Lote de NF-e"));
    if (notas.empty()) throw EspdError("Nenhuma NF-e a assinar.");
    std::string atual = Xml;
    // Each round signs the text left by the round before, so earlier signatures are kept. The
    // nodes still belong to the tree of the unsigned input and serve just to supply the keys.
    for (pugi::xml_node n : notas) atual = AssinaXml(atual, "NFe" + ChaveDe(n), a1);
    return ComSuplementoNFCe(atual);
}

// An empty answer from le leaves the current value alone, so a missing entry does not erase a
// token or CSC set earlier.
void TspdCustomNFe::LeConfiguracao(const std::function<std::string(const std::string&, const std::string&)>& le) {
    if (std::string v = le("NFCe", "IdToken"); !v.empty()) IdToken = v;
    if (std::string v = le("NFCe", "CSC"); !v.empty()) CSC = v;
}

// Adds the QR code and the consultation address to the NFC-e of a batch. The tree is used for
// reading, while the insertion is made in the text itself, so the signed part is not serialized
// again.
std::string TspdCustomNFe::ComSuplementoNFCe(const std::string& assinado) const {
    pugi::xml_document d;
    std::vector<pugi::xml_node> notas = Notas(Carrega(d, assinado, "Lote de NF-e"));
    std::string atual = assinado;
    for (pugi::xml_node n : notas) {
        pugi::xml_node inf = n.child("infNFe"), ide = inf.child("ide");
        // Notes of another model pass untouched, and so does one that already has its supplement,
        // so a second pass does not add it twice.
        if (std::string(ide.child_value("mod")) != "65" || n.child("infNFeSupl")) continue;
        const std::string chave = ChaveDe(n);
        TDadosQrCodeNFCe q;
        q.chave = chave;
        q.tpAmb = ide.child_value("tpAmb");
        q.tpEmis = ide.child_value("tpEmis");
        q.dhEmi = ide.child_value("dhEmi");
        q.vNF = inf.child("total").child("ICMSTot").child_value("vNF");
        // Read from the signature already in the text; this method therefore has to run after
        // AssinaXml.
        q.digestValue = n.child("Signature").child("SignedInfo").child("Reference").child_value("DigestValue");
        q.idToken = IdToken;
        q.csc = CSC;
        // Turns the first two digits of the key back into letters by trying each UF against
        // CodigoUFIBGE: a key starting with 35 gives "SP". The letters are needed to form the
        // names of the settings below.
        std::string uf;
        for (const char* s : {"RO", "AC", "AM", "RR", "PA", "AP", "TO", "MA", "PI", "CE", "RN", "PB", "PE", "AL",
                              "SE", "BA", "MG", "ES", "RJ", "SP", "PR", "SC", "RS", "MS", "MT", "GO", "DF"})
            if (CodigoUFIBGE(s) == chave.substr(0, 2)) uf = s;
        // The environment comes from the note and not from the component; a value other than "1"
        // counts as homologation.
        const TspdAmbiente amb = q.tpAmb == "1" ? akProducao : akHomologacao;
        // An address configured for this environment and UF has priority, and PortalNFCe fills in
        // just what is empty. Its last argument tells the QR code address (true) from that of the
        // key consultation (false).
        std::string urlQr = ValorAmbiente(amb, "NFCeQRCode_" + uf), urlChave = ValorAmbiente(amb, "NFCeUrlChave_" + uf);
        if (urlQr.empty()) urlQr = PortalNFCe(uf, amb == akProducao, true);
        if (urlChave.empty()) urlChave = PortalNFCe(uf, amb == akProducao, false);
        // The whole address is escaped because it becomes element text, where a bare "&" would
        // break the XML.
        const std::string supl = "<infNFeSupl><qrCode>" + EscapaXml(urlQr + "?p=" + ParametrosQrCodeNFCe(q)) +
                                 "</qrCode><urlChave>" + EscapaXml(urlChave) + "</urlChave></infNFeSupl>";
        // between this note's signed info and its own signature
        const size_t id = atual.find("Id=\"NFe" + chave + "\"");
        const size_t sig = id == std::string::npos ? std::string::npos : atual.find("<Signature", id);
        if (sig == std::string::npos) throw EspdError("NFC-e " + chave + " sem assinatura para o QR Code.");
        atual.insert(sig, supl);
    }
    return atual;
}

// Checks the signed notes, sends them as one batch and keeps a copy of each for the moment its
// protocol arrives through ConsultarRecibo or ConsultarNF.
std::string TspdCustomNFe::EnviarNF(const std::string& NumLote, const std::string& Xml) {
    pugi::xml_document d;
    std::vector<pugi::xml_node> notas = Notas(Carrega(d, Xml, "Lote de NF-e"));
    ValidaQuantidade(notas.size());
    std::vector<std::string> textos;
    for (pugi::xml_node n : notas) {
        if (!n.child("Signature")) throw EspdError("NF-e " + ChaveDe(n) + " sem assinatura: assine o lote antes de enviar.");
        // In a batch the namespace may be declared on enviNFe alone. The note's text is also kept
        // and stored by itself, so it needs its own declaration.
        if (!n.attribute("xmlns")) n.append_attribute("xmlns") = kNsNFe.c_str();
        textos.push_back(TextoXml(n));
    }
    const std::string lote = ::Lote(NumLote, textos);
    const std::string wsdl = kWsdl + "NFeAutorizacao4";
    std::string r = Requisita(ServicoDoModo("NFeAutorizacao"), wsdl, "nfeAutorizacaoLote",
                              "<nfeDadosMsg xmlns=\"" + wsdl + "\">" + lote + "</nfeDadosMsg>");
    std::string ret = ElementoDaResposta(r, "retEnviNFe", "NFeAutorizacao4");
    // Done once the reply has been extracted, so an exception in the request leaves nothing
    // behind, but whatever status the reply carries. The copy in memory serves this object; the
    // file lets a later run find the note. textos and notas share their order, so index i is the
    // same note in both.
    for (size_t i = 0; i < notas.size(); ++i) {
        const std::string chave = ChaveDe(notas[i]);
        assinadas_[chave] = textos[i];
        GravaProcessado(chave + "-env.xml", textos[i]);
    }
    return ret;
}

// Joins a protocol to the note it authorizes and stores the result. It leaves silently when the
// status is neither 100 nor 150 or the note cannot be found, so that the consultation that called
// it can still return its reply.
void TspdCustomNFe::GravaAutorizada(const std::string& protTexto) {
    pugi::xml_document dp;
    if (!dp.load_string(protTexto.c_str())) return;
    pugi::xml_node protNFe = dp.document_element();
    pugi::xml_node inf = protNFe.child("infProt");
    const std::string cStat = inf.child_value("cStat");
    if (cStat != "100" && cStat != "150") return;
    const std::string chave = inf.child_value("chNFe");
    std::string nfe;
    // The copy in memory comes first. The file written by EnviarNF is the fallback, for instance
    // when another instance of the component did the sending.
    if (auto it = assinadas_.find(chave); it != assinadas_.end()) {
        nfe = it->second;
    } else {
        // The directory is joined straight to the file name, so it has to end in a separator.
        std::ifstream in(GetDiretorioXmlDestinatario() + chave + "-env.xml", std::ios::binary);
        if (!in) return;
        std::stringstream b;
        b << in.rdbuf();
        pugi::xml_document d;
        // The stored note is signed, so its white space is kept when it is parsed and written out
        // again.
        if (!d.load_string(b.str().c_str(), pugi::parse_default | pugi::parse_ws_pcdata)) return;
        nfe = TextoXml(d.document_element());
    }
    GravaProcessado(chave + "-nfe.xml", DocumentoProcessado(kAutorizadoNFe, nfe, TextoXml(protNFe)));
}

std::string TspdCustomNFe::ConsultarRecibo(const std::string& Recibo) {
    const std::string rec = Trim(Recibo);
    if (!SoDigitos(rec, 15, 15)) throw EspdError("Número de recibo inválido: \"" + Recibo + "\".");
    const std::string wsdl = kWsdl + "NFeRetAutorizacao4";
    std::string xml = "<consReciNFe xmlns=\"" + kNsNFe + "\" versao=\"4.00\"><tpAmb>" + std::to_string(Ambiente) +
                      "</tpAmb><nRec>" + rec + "</nRec></consReciNFe>";
    std::string r = Requisita(ServicoDoModo("NFeRetAutorizacao"), wsdl, "nfeRetAutorizacaoLote",
                              "<nfeDadosMsg xmlns=\"" + wsdl + "\">" + xml + "</nfeDadosMsg>");
    std::string ret = ElementoDaResposta(r, "retConsReciNFe", "NFeRetAutorizacao4");
    pugi::xml_document d;
    if (d.load_string(ret.c_str()))
        for (pugi::xml_node p : d.document_element().children("protNFe")) GravaAutorizada(TextoXml(p));
    return ret;
}

// Polls the receipt until the batch is processed or the tries run out, and returns the last reply
// in both cases, so the caller must look at its cStat. The thread is blocked during the waits, and
// an exception from ConsultarRecibo ends the loop.
std::string TspdCustomNFe::AguardarRecibo(const std::string& Recibo, int EsperaInicialMs, int Tentativas,
                                          int IntervaloMs, const TspdAoConsultarRecibo& AoConsultar) {
    auto espera = [](int ms) {
        if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    };
    espera(EsperaInicialMs);
    std::string resposta;
    for (int tentativa = 1;; ++tentativa) {
        // The callback runs twice per try, first with an empty text to announce it and then with
        // the reply.
        if (AoConsultar) AoConsultar(tentativa, "");
        resposta = ConsultarRecibo(Recibo);
        if (AoConsultar) AoConsultar(tentativa, resposta);
        pugi::xml_document d;
        // A reply that cannot be parsed gives an empty status and counts as not finished yet.
        std::string cStat = d.load_string(resposta.c_str()) ? d.document_element().child_value("cStat") : "";
        // 104: processed; anything else (105 still in processing, a busy service) is asked again.
        if (cStat == "104" || tentativa > Tentativas) break;
        espera(IntervaloMs);
    }
    return resposta;
}

// Besides returning the situation, it can complete the storing of a note whose receipt was never
// read: a protNFe in the reply goes through GravaAutorizada just as in ConsultarRecibo.
std::string TspdCustomNFe::ConsultarNF(const std::string& ChaveAcesso) {
    ValidaChaveNFe(ChaveAcesso);
    const std::string wsdl = kWsdl + "NFeConsultaProtocolo4";
    std::string xml = "<consSitNFe xmlns=\"" + kNsNFe + "\" versao=\"4.00\"><tpAmb>" + std::to_string(Ambiente) +
                      "</tpAmb><xServ>CONSULTAR</xServ><chNFe>" + ChaveAcesso + "</chNFe></consSitNFe>";
    std::string ret = Requisita(ServicoDoModo("NFeConsultaProtocolo"), wsdl, "nfeConsultaNF",
                                "<nfeDadosMsg xmlns=\"" + wsdl + "\">" + xml + "</nfeDadosMsg>", "retConsSitNFe",
                                "NFeConsultaProtocolo4");
    pugi::xml_document d;
    if (d.load_string(ret.c_str()))
        if (pugi::xml_node p = d.document_element().child("protNFe")) GravaAutorizada(TextoXml(p));
    return ret;
}

// Shared by the cancellation and the EPEC, which differ in servico and not in the WSDL. The
// extracted reply is wrapped again in nfeResultMsg, so callers must step down from that root to
// retEnvEvento.
std::string TspdCustomNFe::EnviaEventoNFe(const std::string& xml, const std::string& servico) {
    const std::string wsdl = kWsdl + "NFeRecepcaoEvento4";
    std::string r = Requisita(servico, wsdl, "nfeRecepcaoEvento", "<nfeDadosMsg xmlns=\"" + wsdl + "\">" + xml + "</nfeDadosMsg>");
    return "<nfeResultMsg xmlns=\"" + wsdl + "\">" + ElementoDaResposta(r, "retEnvEvento", servico) + "</nfeResultMsg>";
}

// Validates, builds and signs the event, wraps it in a batch of one, sends it and stores the
// accepted cancellation. The reply is returned whether or not the event was accepted.
std::string TspdCustomNFe::CancelarNFeEvento(const std::string& ChaveAcesso, const std::string& Protocolo,
                                             const std::string& Sequencia, const std::string& Fuso, int NumeroLote,
                                             const std::string& DataHora, const std::string& Justificativa) {
    ValidaChaveNFe(ChaveAcesso);
    const std::string prot = Trim(Protocolo);
    if (!SoDigitos(prot, 15, 15)) throw EspdError("Protocolo de autorização inválido: \"" + Protocolo + "\".");
    // The :: reaches the function, which the parameter of the same name hides.
    const std::string seq = ::Sequencia(Sequencia);
    const std::string dh = ComFuso(DataHora, Fuso);
    const std::string just = TextoLivre(Justificativa, 15, 255, "A justificativa do cancelamento");
    const std::string id = IdEvento("110111", ChaveAcesso, seq);
    // Without a configured CNPJ the author is the one in the key: the 14 digits after the first
    // six, within range because the key was validated above.
    const std::string autor = CNPJ.empty() ? "<CNPJ>" + ChaveAcesso.substr(6, 14) + "</CNPJ>" : Documento(CNPJ);
    // The event declares the namespace itself because it is signed before being placed in
    // envEvento and is stored later without it.
    const std::string evento =
        "<evento xmlns=\"" + kNsNFe + "\" versao=\"1.00\"><infEvento Id=\"" + id + "\"><cOrgao>" + ChaveAcesso.substr(0, 2) +
        "</cOrgao><tpAmb>" + std::to_string(Ambiente) + "</tpAmb>" + autor + "<chNFe>" + ChaveAcesso + "</chNFe><dhEvento>" +
        dh + "</dhEvento><tpEvento>110111</tpEvento><nSeqEvento>" + seq + "</nSeqEvento><verEvento>1.00</verEvento>"
        "<detEvento versao=\"1.00\"><descEvento>Cancelamento</descEvento><nProt>" + prot + "</nProt><xJust>" +
        EscapaXml(just) + "</xJust></detEvento></infEvento></evento>";
    const std::string assinado = AssinaEvento(evento, id);
    // Zero or a negative number falls back to batch 1.
    const std::string lote = std::to_string(NumeroLote > 0 ? NumeroLote : 1);
    std::string resposta = EnviaEventoNFe("<envEvento xmlns=\"" + kNsNFe + "\" versao=\"1.00\"><idLote>" + lote +
                                              "</idLote>" + assinado + "</envEvento>",
                                          "NFeRecepcaoEvento");
    pugi::xml_document d;
    if (d.load_string(resposta.c_str())) {
        pugi::xml_node ret = d.document_element().child("retEnvEvento").child("retEvento");
        std::string cStat = ret.child("infEvento").child_value("cStat");
        // This is the status of the event, not of the batch: just 135 and 155 lead to a stored
        // cancellation.
        if (cStat == "135" || cStat == "155") {
            std::string r = TextoXml(ret);
            // Cut out of its parent, retEvento may lose the namespace declared there. The
            // insertion point is the first space, the one after the tag name, so the tag
            // "<retEvento versao=..." gets xmlns ahead of versao.
            if (!ret.attribute("xmlns")) r.insert(r.find(' '), " xmlns=\"" + kNsNFe + "\"");
            GravaProcessado(ChaveAcesso + "-caneve.xml",
                            "<procEventoNFe xmlns=\"" + kNsNFe + "\" versao=\"1.00\">" + assinado + r + "</procEventoNFe>");
        }
    }
    return resposta;
}

// Builds one unsigned event per note, all with the same date and time. The result goes to
// AssinarEPEC and then to EnviarEPEC.
std::string TspdCustomNFe::MontarEPEC(const std::string& NumLote, const std::string& XmlLote, const std::string& Fuso,
                                      const std::string& DataHora) {
    pugi::xml_document d;
    std::vector<pugi::xml_node> notas = Notas(Carrega(d, XmlLote, "Lote de NF-e"));
    if (notas.empty()) throw EspdError("Lote sem NF-e para o EPEC.");
    if (notas.size() > kMaxEventosLote)
        throw EspdError("O EPEC aceita até " + std::to_string(kMaxEventosLote) + " NF-e por lote; o lote tem " +
                        std::to_string(notas.size()) + ".");
    const std::string dh = ComFuso(DataHora, Fuso);
    std::string n = Trim(NumLote).empty() ? "1" : Trim(NumLote);
    if (!SoDigitos(n, 1, 15)) throw EspdError("Número de lote inválido: \"" + NumLote + "\".");
    std::string xml = "<envEvento xmlns=\"" + kNsNFe + "\" versao=\"1.00\"><idLote>" + n + "</idLote>";
    for (pugi::xml_node nfe : notas) {
        const std::string chave = ChaveDe(nfe);
        pugi::xml_node inf = nfe.child("infNFe");
        pugi::xml_node ide = inf.child("ide"), emit = inf.child("emit"), dest = inf.child("dest");
        pugi::xml_node tot = inf.child("total").child("ICMSTot");
        // The note must already have been issued with tpEmis 4; one of another kind aborts the
        // whole batch, and nothing is returned for the notes before it.
        if (std::string(ide.child_value("tpEmis")) != "4")
            throw EspdError("NF-e " + chave + " não foi gerada para EPEC (tpEmis " + ide.child_value("tpEmis") + ").");
        // Takes the recipient's document under the name it has in the note. With none of the three
        // present the text stays empty and the event carries no such element.
        std::string docDest;
        for (const char* t : {"CNPJ", "CPF", "idEstrangeiro"})
            if (dest.child(t)) docDest = "<" + std::string(t) + ">" + dest.child_value(t) + "</" + t + ">";
        // A recipient without an address UF is written as "EX" below.
        std::string ufDest = dest.child("enderDest").child_value("UF");
        // The sequence is fixed at 1 and must match the nSeqEvento in the text that follows;
        // IdEvento pads it to "01".
        const std::string id = IdEvento("110140", chave, "1");
        xml += "<evento versao=\"1.00\"><infEvento Id=\"" + id + "\"><cOrgao>91</cOrgao><tpAmb>" +
               std::to_string(Ambiente) + "</tpAmb>" + Documento(emit.child("CNPJ") ? emit.child_value("CNPJ") : emit.child_value("CPF")) +
               "<chNFe>" + chave + "</chNFe><dhEvento>" + dh + "</dhEvento><tpEvento>110140</tpEvento>"
               "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\"><descEvento>EPEC</descEvento>"
               "<cOrgaoAutor>" + ide.child_value("cUF") + "</cOrgaoAutor><tpAutor>1</tpAutor><verAplic>" +
               EscapaXml(Trim(ide.child_value("verProc")).empty() ? "Velmorra" : ide.child_value("verProc")) +
               "</verAplic><dhEmi>" + ide.child_value("dhEmi") + "</dhEmi><tpNF>" + ide.child_value("tpNF") + "</tpNF><IE>" +
               emit.child_value("IE") + "</IE><dest><UF>" + (ufDest.empty() ? "EX" : ufDest) + "</UF>" + docDest +
               (dest.child("IE") ? "<IE>" + std::string(dest.child_value("IE")) + "</IE>" : "") + "<vNF>" +
               tot.child_value("vNF") + "</vNF><vICMS>" + tot.child_value("vICMS") + "</vICMS><vST>" + tot.child_value("vST") +
               "</vST></dest></detEvento></infEvento></evento>";
    }
    return xml + "</envEvento>";
}

// Signs the events cumulatively, as AssinarNota does with notes: the Ids come from the input tree
// while the text grows with each signature. Events are sought directly under the root, and finding
// none is an error.
std::string TspdCustomNFe::AssinarEPEC(const std::string& Xml) {
    TCertificadoA1 a1 = AbreCertificadoA1(CaminhoCertificado, SenhaCertificado);
    pugi::xml_document d;
    pugi::xml_node raiz = Carrega(d, Xml, "EPEC");
    std::string atual = Xml;
    int n = 0;
    for (pugi::xml_node ev : raiz.children("evento")) {
        atual = AssinaXml(atual, ev.child("infEvento").attribute("Id").value(), a1);
        ++n;
    }
    if (n == 0) throw EspdError("EPEC sem evento a assinar.");
    return atual;
}

// Succeeds only if the batch was processed and each event returned was registered. The first
// refused event throws for the whole call, even when earlier ones in the same reply were
// registered.
std::string TspdCustomNFe::EnviarEPEC(const std::string& Xml) {
    pugi::xml_document enviado;
    // Parsed just to reject malformed XML before the request; the text sent is the original, with
    // the signed events untouched.
    Carrega(enviado, Xml, "EPEC");
    std::string resposta = EnviaEventoNFe(Xml, "NFeRecepcaoEPEC");
    // A batch the authority did not take, or an event it refused, is no contingency at all.
    pugi::xml_document d;
    if (!d.load_string(resposta.c_str())) throw EspdError("Resposta do EPEC ilegível.");
    pugi::xml_node ret = d.document_element().child("retEnvEvento");
    const std::string cStat = ret.child_value("cStat");
    // 128 concerns the batch and says nothing about its events, so their own statuses are still
    // checked in the loop below.
    if (cStat != "128")
        throw EspdError("EPEC recusado pela Sefaz: " + cStat + " - " + std::string(ret.child_value("xMotivo")));
    int registrados = 0;
    for (pugi::xml_node ev : ret.children("retEvento")) {
        pugi::xml_node inf = ev.child("infEvento");
        const std::string c = inf.child_value("cStat");
        if (c != "135" && c != "136")
            throw EspdError("EPEC da NF-e " + std::string(inf.child_value("chNFe")) + " recusado pela Sefaz: " + c + " - " +
                            inf.child_value("xMotivo"));
        ++registrados;
    }
    // Covers a batch reported as processed that brings no retEvento, for which the loop would find
    // nothing to refuse.
    if (registrados == 0) throw EspdError("A Sefaz não registrou o EPEC: resposta sem eventos.");
    return resposta;
}

// Voids a range of numbers never used. The values are normalized first because they go into the Id
// padded with zeros and into the elements without them.
std::string TspdCustomNFe::InutilizarNF(const std::string& /*Reservado*/, const std::string& Ano,
                                        const std::string& CNPJCPF, const std::string& Modelo, const std::string& Serie,
                                        const std::string& NFIni, const std::string& NFFin,
                                        const std::string& Justificativa) {
    std::string ano = Trim(Ano);
    if (ano.size() == 4) ano = ano.substr(2);
    if (!SoDigitos(ano, 2, 2)) throw EspdError("Ano da inutilização inválido: \"" + Ano + "\".");
    const std::string cnpj = ApenasDigitos(CNPJCPF);
    if (cnpj.size() != 14) throw EspdError("A inutilização de NF-e exige o CNPJ do emitente: \"" + CNPJCPF + "\".");
    // A blank model means that of the component, given to the constructor.
    const std::string mod = Trim(Modelo).empty() ? modelo_ : Trim(Modelo);
    if (mod != "55" && mod != "65") throw EspdError("Modelo inválido para a inutilização: \"" + Modelo + "\".");
    // max sets the number of digits and also tells the fields apart: with 3, a series from 0 to
    // 999; with 9, a number from 1 to 999999999. The digit test precedes stoll, so it cannot
    // overflow, and "007" comes back as "7".
    auto numero = [](const std::string& v, size_t max, const char* campo) {
        std::string t = Trim(v);
        if (!SoDigitos(t, 1, max) || std::stoll(t) < (max == 3 ? 0 : 1))
            throw EspdError(std::string(campo) + " inválido: \"" + v + "\".");
        return std::to_string(std::stoll(t));
    };
    const std::string serie = numero(Serie, 3, "Série"), ini = numero(NFIni, 9, "Número inicial"),
                      fim = numero(NFFin, 9, "Número final");
    // Compared as numbers, since as text "10" would come before "9". Equal limits are allowed and
    // void a single number.
    if (std::stoll(fim) < std::stoll(ini)) throw EspdError("O número final é menor que o inicial.");
    const std::string just = TextoLivre(Justificativa, 15, 255, "A justificativa da inutilização");
    const std::string uf = CodigoUFIBGE(UF);
    if (uf.empty()) throw EspdError("UF do emitente não configurada.");
    // The subtraction relies on s being no longer than n, which the limits in numero guarantee for
    // the three uses below.
    auto zeros = [](const std::string& s, size_t n) { return std::string(n - s.size(), '0') + s; };
    // Series 1 with numbers 5 to 12 ends in "001", "000000005" and "000000012". The length is 2 +
    // 2 + 2 + 14 + 2 + 3 + 9 + 9 = 43 characters.
    const std::string id = "ID" + uf + ano + cnpj + mod + zeros(serie, 3) + zeros(ini, 9) + zeros(fim, 9);
    std::string xml = "<inutNFe xmlns=\"" + kNsNFe + "\" versao=\"4.00\"><infInut Id=\"" + id + "\"><tpAmb>" +
                      std::to_string(Ambiente) + "</tpAmb><xServ>INUTILIZAR</xServ><cUF>" + uf + "</cUF><ano>" + ano +
                      "</ano><CNPJ>" + cnpj + "</CNPJ><mod>" + mod + "</mod><serie>" + serie + "</serie><nNFIni>" + ini +
                      "</nNFIni><nNFFin>" + fim + "</nNFFin><xJust>" + EscapaXml(just) + "</xJust></infInut></inutNFe>";
    const std::string assinado = AssinaEvento(xml, id);
    const std::string wsdl = kWsdl + "NFeInutilizacao4";
    // ServicoDoModo derives the service from the operating mode, while the cancellation and the
    // EPEC pass theirs by a fixed name.
    std::string r = Requisita(ServicoDoModo("NFeInutilizacao"), wsdl, "nfeInutilizacaoNF",
                              "<nfeDadosMsg xmlns=\"" + wsdl + "\">" + assinado + "</nfeDadosMsg>");
    return ElementoDaResposta(r, "retInutNFe", "NFeInutilizacao4");
}

// Unlike the MDF-e status query, this one carries the UF code, so it cannot be sent until UF is
// configured with a value that CodigoUFIBGE knows.
std::string TspdCustomNFe::StatusDoServico() {
    const std::string uf = CodigoUFIBGE(UF);
    if (uf.empty()) throw EspdError("UF do emitente não configurada.");
    const std::string wsdl = kWsdl + "NFeStatusServico4";
    std::string xml = "<consStatServ xmlns=\"" + kNsNFe + "\" versao=\"4.00\"><tpAmb>" + std::to_string(Ambiente) +
                      "</tpAmb><cUF>" + uf + "</cUF><xServ>STATUS</xServ></consStatServ>";
    std::string r = Requisita(ServicoDoModo("NFeStatusServico"), wsdl, "nfeStatusServicoNF",
                              "<nfeDadosMsg xmlns=\"" + wsdl + "\">" + xml + "</nfeDadosMsg>");
    return ElementoDaResposta(r, "retConsStatServ", "NFeStatusServico4");
}

// The NFC-e is cancelled by the same event as the NF-e, so the checks and the stored file of
// CancelarNFeEvento apply here too.
std::string TspdNFCe::CancelarNF(const std::string& ChaveAcesso, const std::string& Protocolo,
                                 const std::string& Sequencia, const std::string& Fuso, int NumeroLote,
                                 const std::string& DataHora, const std::string& Justificativa) {
    return CancelarNFeEvento(ChaveAcesso, Protocolo, Sequencia, Fuso, NumeroLote, DataHora, Justificativa);
}
