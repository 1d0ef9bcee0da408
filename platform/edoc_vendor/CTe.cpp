// CT-e component: consultation, distribution and the taker's disagreement events.

#include <pugixml.hpp>

#include <filesystem>
#include <fstream>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/edoc_vendor/Interno.h"
#include "platform/edoc_vendor/Processado.h"
#include "platform/edoc_vendor/Tx2.h"
#include "platform/edoc_vendor/XmlSec.h"

using namespace vs::edoc_vendor;

namespace {

// Builds the XML requests for the CT-e services, sends them through the inherited SOAP transport
// and hands back the reply element as text. A document passes through GerarXMLporTX2, AssinarCT
// and EnviarCTSincrono in that order, each taking the text the previous one returned. Cancellation
// and the disagreement events supply only their detail group, and EnviaEventoCTe wraps, signs and
// sends it. Bad input, transport failures and SOAP faults throw EspdError or EspdTimeout, while a
// refusal expressed as a cStat is returned normally, so callers must read the reply. An authorised
// CT-e and a registered cancellation are also written to disk.
const std::string kNsCTe = "http://www.portalfiscal.inf.br/cte";
// Each WSDL namespace serves twice: as the xmlns of the message body and, joined by Requisita with
// "/" and the operation name, as the SOAP action.
const std::string kWsdlConsulta = "http://www.portalfiscal.inf.br/cte/wsdl/CTeConsultaV4";
const std::string kWsdlEvento = "http://www.portalfiscal.inf.br/cte/wsdl/CTeRecepcaoEventoV4";
const std::string kWsdlDistribuicao = "http://www.portalfiscal.inf.br/cte/wsdl/CTeDistribuicaoDFe";
const std::string kWsdlRecepcao = "http://www.portalfiscal.inf.br/cte/wsdl/CTeRecepcaoSincV4";
const std::string kWsdlStatus = "http://www.portalfiscal.inf.br/cte/wsdl/CTeStatusServicoV4";
const std::string kUrlQrCode = "https://dfe-portal.svrs.rs.gov.br/cte/qrCode?chCTe=";

void ValidaChave(const std::string& chave) {
    // 12 digits, the issuer's CNPJ or CPF (letters allowed from 2026 on), then digits.
    bool ok = chave.size() == 44;
    // A wrong length leaves ok false, so the loop never starts. Lower-case letters fail at every
    // position.
    for (size_t i = 0; ok && i < chave.size(); ++i) {
        char c = chave[i];
        bool digito = c >= '0' && c <= '9';
        ok = (i >= 12 && i < 24) ? (digito || (c >= 'A' && c <= 'Z')) : digito;
    }
    if (!ok) throw EspdError("Chave de acesso do CT-e inválida: \"" + chave + "\".");
}

// Returns the element ready to paste into a request, with the tag chosen by length: 14 digits give
// CNPJ, 11 give CPF. Comparing with the trimmed input means outer blanks are tolerated but a
// punctuated number is refused rather than cleaned up.
std::string Documento(const std::string& documento) {
    std::string d = ApenasDigitos(documento);
    if (d.size() == 14 && d == Trim(documento)) return "<CNPJ>" + d + "</CNPJ>";
    if (d.size() == 11 && d == Trim(documento)) return "<CPF>" + d + "</CPF>";
    throw EspdError("CNPJ ou CPF do componente inválido: \"" + documento + "\".");
}

}  // namespace

// The base constructor has already set DiretorioXmlDestinatario to its default folder, which is
// copied here once. From then on the two are separate: authorised documents follow
// DiretorioXmlTomadorServico, cancellations follow DiretorioXmlDestinatario.
TspdCTe::TspdCTe(TComponent* AOwner) : TspdComponente(AOwner, "Dacte") { DiretorioXmlTomadorServico = DiretorioXmlDestinatario; }

std::string TspdCTe::ConsultarCT(const std::string& ChaveAcesso) {
    ValidaChave(ChaveAcesso);
    std::string xml = "<consSitCTe xmlns=\"" + kNsCTe + "\" versao=\"4.00\"><tpAmb>" + std::to_string(Ambiente) +
                      "</tpAmb><xServ>CONSULTAR</xServ><chCTe>" + ChaveAcesso + "</chCTe></consSitCTe>";
    std::string r = Requisita("CTeConsulta", kWsdlConsulta, "cteConsultaCT",
                              "<cteDadosMsg xmlns=\"" + kWsdlConsulta + "\">" + xml + "</cteDadosMsg>");
    // Requisita returns the first element of the SOAP Body. This digs out the reply inside it and
    // throws if there is none.
    return ElementoDaResposta(r, "retConsSitCTe", "CTeConsulta");
}

std::string TspdCTe::ConsultarDistribuicaoDFe(const std::string& cUFAutor, const std::string& CNPJInteressado,
                                              TspdTipoNSU Tipo, const std::string& NSU) {
    std::string consulta = ConsultaPorNSU(cUFAutor, Tipo, NSU);
    std::string xml = "<distDFeInt xmlns=\"" + kNsCTe + "\" versao=\"1.00\"><tpAmb>" + std::to_string(Ambiente) +
                      "</tpAmb><cUFAutor>" + cUFAutor + "</cUFAutor>" + Documento(CNPJInteressado) + consulta +
                      "</distDFeInt>";
    // Here cteDadosMsg sits inside an element named after the operation, whereas the other
    // requests in this class send cteDadosMsg as the outermost element.
    std::string r = Requisita("CTeDistribuicaoDFe", kWsdlDistribuicao, "cteDistDFeInteresse",
                              "<cteDistDFeInteresse xmlns=\"" + kWsdlDistribuicao + "\"><cteDadosMsg>" + xml +
                                  "</cteDadosMsg></cteDistDFeInteresse>");
    return ElementoDaResposta(r, "retDistDFeInt", "CTeDistribuicaoDFe");
}

std::string TspdCTe::EnviarDesacordo(const std::string& ChaveAcesso, const std::string& DataHora,
                                     const std::string& Observacao, const std::string& Sequencia) {
    // The limits are applied to the plain text and the escaping comes afterwards, so characters
    // that grow when escaped do not count against them.
    std::string obs = TextoLivre(Observacao, 15, 255, "A observação do Desacordo");
    return EnviaEventoCTe(ChaveAcesso, DataHora, "610110", Sequencia,
                          "<evPrestDesacordo><descEvento>Prestacao do Servico em Desacordo</descEvento>"
                          "<indDesacordoOper>1</indDesacordoOper><xObs>" + EscapaXml(obs) +
                              "</xObs></evPrestDesacordo>");
}

std::string TspdCTe::EnviarCancelamentoDesacordo(const std::string& ChaveAcesso, const std::string& DataHora,
                                                 const std::string& ProtocoloDesacordo, const std::string& Sequencia) {
    std::string prot = Trim(ProtocoloDesacordo);
    // This is the protocol of the disagreement event being cancelled, not the one that authorised
    // the CT-e.
    if (!SoDigitos(prot, 15, 15))
        throw EspdError("Protocolo do evento de Desacordo a cancelar inválido: \"" + ProtocoloDesacordo + "\".");
    return EnviaEventoCTe(ChaveAcesso, DataHora, "610111", Sequencia,
                          "<evCancPrestDesacordo><descEvento>Cancelamento Prestacao do Servico em Desacordo"
                          "</descEvento><nProtEvPrestDes>" + prot + "</nProtEvPrestDes></evCancPrestDesacordo>");
}

// Common path of the events. `detalhe` goes into the XML as it is, so callers must escape any free
// text in it first. The input checks run before the certificate is opened or anything is sent.
std::string TspdCTe::EnviaEventoCTe(const std::string& ChaveAcesso, const std::string& DataHora, const std::string& tipo,
                                    const std::string& Sequencia, const std::string& detalhe) {
    ValidaChave(ChaveAcesso);
    ValidaDataHoraUTC(Trim(DataHora));
    std::string s = Trim(Sequencia);
    if (!SoDigitos(s, 1, 3) || std::stoi(s) < 1) throw EspdError("Sequência do evento inválida: \"" + Sequencia + "\".");
    // Drops leading zeros: "007" becomes "7", which goes into nSeqEvento, while the Id below pads
    // it back to "007".
    s = std::to_string(std::stoi(s));
    // The event goes to the authority that authorised the CT-e: the key's state.
    std::string orgao = ChaveAcesso.substr(0, 2);
    // The Id is "ID", the type, the key and the sequence in three digits: 2 + 6 + 44 + 3 = 55
    // characters. The length check on the sequence keeps 3 - s.size() from going below zero.
    std::string id = "ID" + tipo + ChaveAcesso + std::string(3 - s.size(), '0') + s;
    std::string xml = "<eventoCTe xmlns=\"" + kNsCTe + "\" versao=\"4.00\"><infEvento Id=\"" + id + "\"><cOrgao>" +
                      orgao + "</cOrgao><tpAmb>" + std::to_string(Ambiente) + "</tpAmb>" + Documento(CNPJ) +
                      "<chCTe>" + ChaveAcesso + "</chCTe><dhEvento>" + Trim(DataHora) + "</dhEvento><tpEvento>" +
                      tipo + "</tpEvento><nSeqEvento>" + s + "</nSeqEvento><detEvento versaoEvento=\"4.00\">" +
                      detalhe + "</detEvento></infEvento></eventoCTe>";
    // From here on the signed text is only concatenated, never parsed and rewritten, because a
    // change inside the signed element would invalidate its signature.
    std::string assinado = AssinaEvento(xml, id);
    std::string r = Requisita("CTeRecepcaoEvento", kWsdlEvento, "cteRecepcaoEvento",
                              "<cteDadosMsg xmlns=\"" + kWsdlEvento + "\">" + assinado + "</cteDadosMsg>");
    std::string ret = ElementoDaResposta(r, "retEventoCTe", "CTeRecepcaoEvento");
    pugi::xml_document d;
    // Only a cancellation is kept on disk, as the signed event and its reply joined in one
    // procEventoCTe, and only when registered with 135 or 136. Disagreement events just return
    // their reply.
    if (tipo == "110111" && d.load_string(ret.c_str())) {
        std::string cStat = d.document_element().child("infEvento").child_value("cStat");
        if (cStat == "135" || cStat == "136")
            GravaProcessado(ChaveAcesso + "-caneve.xml",
                            "<procEventoCTe xmlns=\"" + kNsCTe + "\" versao=\"4.00\">" + assinado + ret + "</procEventoCTe>");
    }
    return ret;
}

// SetModoOperacao asks this before changing the mode and throws when the answer is false. SVC-AN
// is among the modes refused.
bool TspdCTe::ModoPermitido(TspdModoOperacao m) const {
    return m == moNormal || m == moFSDA || m == moSVCRS || m == moSVCSP || m == moEPEC || m == moNFF;
}

std::string TspdCTe::GerarXMLporTX2(const std::string& Tx2) {
    std::vector<std::string> docs = ConverteTx2(LayoutCTe(), Tx2);
    if (docs.size() != 1) throw EspdError("O TX2 do CT-e deve trazer um conhecimento.");
    pugi::xml_document d;
    d.load_string(docs[0].c_str());
    pugi::xml_node inf = d.document_element().child("infCte");
    // The simple regime's group carries only its flag in the text; its tax situation is always 90.
    if (pugi::xml_node sn = inf.child("imp").child("ICMS").child("ICMSSN"); sn && !sn.child("CST"))
        sn.prepend_child("CST").text().set("90");
    if (GetModoOperacao() == moEPEC) {
        // The CT-e layout's code for EPEC is 4, whatever the text says.
        pugi::xml_node ide = inf.child("ide");
        pugi::xml_node tp = ide.child("tpEmis");
        // The layout fixes the order of the elements in ide, so a missing tpEmis is inserted right
        // after tpImp instead of being appended at the end.
        if (!tp) tp = ide.insert_child_after("tpEmis", ide.child("tpImp"));
        // AssinarCT reads this value back to decide whether the QR code carries a signature, so it
        // must be set before signing.
        tp.text().set("4");
    }
    return TextoXml(d.document_element());
}

std::string TspdCTe::AssinarCT(const std::string& Xml) {
    pugi::xml_document d;
    if (!d.load_buffer(Xml.data(), Xml.size(), pugi::parse_default | pugi::parse_ws_pcdata)) throw EspdError("CT-e a assinar: XML mal formado.");
    std::string id = d.document_element().child("infCte").attribute("Id").value();
    // 47 characters are the prefix "CTe" plus the 44 of the access key, which substr(3) then
    // extracts.
    if (id.size() != 47 || id.rfind("CTe", 0) != 0) throw EspdError("CT-e sem chave de acesso válida (Id \"" + id + "\").");
    const std::string chave = id.substr(3);
    pugi::xml_node ide = d.document_element().child("infCte").child("ide");
    TCertificadoA1 a1 = AbreCertificadoA1(CaminhoCertificado, SenhaCertificado);
    // The original text is signed, not the parsed tree, which only serves to read fields. The QR
    // code group is added afterwards: it lies outside infCte, the element the signature refers to
    // by Id.
    const std::string assinado = AssinaXml(Xml, id, a1);
    // The QR code of the DACTE; a CT-e issued in contingency (EPEC, FS-DA) signs its key in it.
    std::string tpAmb = ide.child_value("tpAmb"), tpEmis = ide.child_value("tpEmis");
    // The environment written in the document wins over the component's setting, so the QR code
    // agrees with the XML it belongs to. Ambiente fills in only when tpAmb is empty.
    std::string url = kUrlQrCode + chave + "&tpAmb=" + (tpAmb.empty() ? std::to_string(Ambiente) : tpAmb);
    // With tpEmis "1" the address ends at tpAmb; with "4" or "5" it gains a signature of the key
    // made with the same certificate.
    if (tpEmis == "4" || tpEmis == "5") url += "&sign=" + AssinaturaQrCode(chave, a1.chavePem);
    return ComQrCode(assinado, "infCTeSupl", "qrCodCTe", url);
}

std::string TspdCTe::EnviarCTSincrono(const std::string& Xml) {
    pugi::xml_document d;
    // parse_ws_pcdata keeps text nodes made only of white space. The tree is written out again
    // below, and losing them would change the signed content and break its digest.
    if (!d.load_buffer(Xml.data(), Xml.size(), pugi::parse_default | pugi::parse_ws_pcdata)) throw EspdError("CT-e a enviar: XML mal formado.");
    pugi::xml_node cte = d.document_element();
    std::string id = cte.child("infCte").attribute("Id").value();
    if (id.size() != 47) throw EspdError("CT-e sem chave de acesso válida (Id \"" + id + "\").");
    const std::string chave = id.substr(3);
    if (!cte.child("Signature")) throw EspdError("CT-e " + chave + " sem assinatura: assine antes de enviar.");
    // The same text is sent and later archived, so the stored file holds what the authority
    // received.
    const std::string texto = TextoXml(cte);
    // In SVC-RS mode this gives "SVCRS_CTeRecepcaoSinc" if that address is configured, and
    // otherwise the plain service name.
    const std::string servico = ServicoDoModo("CTeRecepcaoSinc");
    std::string r = Requisita(servico, kWsdlRecepcao, "cteRecepcao",
                              "<cteDadosMsg xmlns=\"" + kWsdlRecepcao + "\">" + CompactaBase64(texto) + "</cteDadosMsg>");
    std::string ret = ElementoDaResposta(r, "retCTe", "CTeRecepcaoSincV4");
    pugi::xml_document rd;
    if (rd.load_string(ret.c_str())) {
        pugi::xml_node prot = rd.document_element().child("protCTe");
        // A reply without protCTe yields an empty cStat here, since pugixml returns empty values
        // for missing nodes, so nothing is stored and the reply is simply returned.
        if (std::string(prot.child("infProt").child_value("cStat")) == "100") {
            const std::string proc = DocumentoProcessado(kAutorizadoCTe, texto, TextoXml(prot));
            std::string pasta = Trim(DiretorioXmlTomadorServico);
            if (pasta.empty()) {
                // A blank taker folder falls back to the base class's folder for processed
                // documents.
                GravaProcessado(chave + "-cte.xml", proc);
            } else {
                if (pasta.back() != '/') pasta += '/';
                std::error_code ec;
                // The error code is ignored because a folder that could not be created makes the
                // open below fail, which the stream check reports.
                std::filesystem::create_directories(pasta, ec);
                std::ofstream out(pasta + chave + "-cte.xml", std::ios::binary | std::ios::trunc);
                out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" << proc;
                // The CT-e is already authorised at this point, so this exception means a failed
                // local write, not a refusal by the authority.
                if (!out) throw EspdError("Não foi possível gravar " + pasta + chave + "-cte.xml.");
            }
        }
    }
    return ret;
}

std::string TspdCTe::CancelarCTEvento(const std::string& ChaveAcesso, const std::string& Protocolo,
                                      const std::string& Sequencia, const std::string& DataHora,
                                      const std::string& Justificativa) {
    const std::string prot = Trim(Protocolo);
    if (!SoDigitos(prot, 15, 15)) throw EspdError("Protocolo de autorização inválido: \"" + Protocolo + "\".");
    const std::string just = TextoLivre(Justificativa, 15, 255, "A justificativa do cancelamento");
    // An empty sequence means the first event, "1". The type 110111 is also what makes
    // EnviaEventoCTe store the result.
    return EnviaEventoCTe(ChaveAcesso, DataHora, "110111", Sequencia.empty() ? "1" : Sequencia,
                          "<evCancCTe><descEvento>Cancelamento</descEvento><nProt>" + prot + "</nProt><xJust>" +
                              EscapaXml(just) + "</xJust></evCancCTe>");
}

std::string TspdCTe::InutilizarCT(const std::string&, const std::string&, const std::string&, const std::string&,
                                  const std::string&, const std::string&, const std::string&) {
    // Throws whatever the arguments, without contacting any service.
    throw EspdError("O serviço de inutilização de CT-e foi desativado pela Sefaz (Nota Técnica 2023.001).");
}

std::string TspdCTe::StatusDoServico() {
    // CodigoUFIBGE turns "SP" into "35" and gives an empty text for an unknown state as well as an
    // unset one, so both end in the error below.
    const std::string uf = CodigoUFIBGE(UF);
    if (uf.empty()) throw EspdError("UF do emitente não configurada.");
    std::string xml = "<consStatServCTe xmlns=\"" + kNsCTe + "\" versao=\"4.00\"><tpAmb>" + std::to_string(Ambiente) +
                      "</tpAmb><cUF>" + uf + "</cUF><xServ>STATUS</xServ></consStatServCTe>";
    // The service is chosen by operating mode, as in EnviarCTSincrono, so a contingency mode with
    // its own address configured asks about that server.
    std::string r = Requisita(ServicoDoModo("CTeStatusServico"), kWsdlStatus, "cteStatusServicoCT",
                              "<cteDadosMsg xmlns=\"" + kWsdlStatus + "\">" + xml + "</cteDadosMsg>");
    return ElementoDaResposta(r, "retConsStatServCTe", "CTeStatusServicoV4");
}
