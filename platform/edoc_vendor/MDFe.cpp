// MDF-e component: the manifest built from TX2, its signature, the synchronous send, the
// consultation, the events (cancellation, closing, driver inclusion) and the service status.

#include <pugixml.hpp>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/edoc_vendor/Interno.h"
#include "platform/edoc_vendor/Processado.h"
#include "platform/edoc_vendor/Tx2.h"
#include "platform/edoc_vendor/XmlSec.h"

using namespace vs::edoc_vendor;

namespace {

const std::string kNsMDFe = "http://www.portalfiscal.inf.br/mdfe";
const std::string kWsdl = "http://www.portalfiscal.inf.br/mdfe/wsdl/";
const std::string kUrlQrCode = "https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=";

// Cuts the 44-digit key out of the Id of infMDFe. The length test expects 4 characters of prefix
// plus 44 digits, 48 in all, and comes first so that substr(4) works on a string long enough. A
// missing infMDFe or Id reads as empty text in pugixml, so it ends in the same exception.
std::string ChaveDoManifesto(pugi::xml_node mdfe) {
    std::string id = mdfe.child("infMDFe").attribute("Id").value();
    if (id.size() != 48 || id.rfind("MDFe", 0) != 0 || !SoDigitos(id.substr(4), 44, 44))
        throw EspdError("MDF-e sem chave de acesso válida (Id \"" + id + "\").");
    return id.substr(4);
}

void ValidaChaveMDFe(const std::string& chave) {
    if (!SoDigitos(chave, 44, 44)) throw EspdError("Chave de acesso do MDF-e inválida: \"" + chave + "\".");
}

// Joins the zone to a date and time that lacks one. A trimmed text of 19 characters has the length
// of yyyy-mm-ddThh:mm:ss, so "-03:00" would be appended and give 25; with another length the text
// goes on as it came and fuso is ignored.
std::string ComFuso(const std::string& dataHora, const std::string& fuso) {
    std::string d = Trim(dataHora);
    if (d.size() == 19) d += Trim(fuso);
    ValidaDataHoraUTC(d);
    return d;
}

}  // namespace

TspdMDFe::TspdMDFe(TComponent* AOwner) : TspdComponente(AOwner, "Damdfe") {}

bool TspdMDFe::ModoPermitido(TspdModoOperacao m) const { return m == moNormal || m == moContingencia; }

// The signing and sending methods read the document root as the one manifest, so a TX2 that yields
// none or several is refused here.
std::string TspdMDFe::ConverterTx2ParaXml(const std::string& Tx2) {
    std::vector<std::string> docs = ConverteTx2(LayoutMDFe(), Tx2);
    if (docs.size() != 1) throw EspdError("O TX2 do MDF-e deve trazer um manifesto.");
    return docs[0];
}

// The parsed tree serves for reading the key, tpAmb and tpEmis; what gets signed is the text as
// received. The QR code is added to the signed text, so this order has to stay.
std::string TspdMDFe::AssinarMDFe(const std::string& Xml) {
    pugi::xml_document d;
    if (!d.load_buffer(Xml.data(), Xml.size(), pugi::parse_default | pugi::parse_ws_pcdata)) throw EspdError("MDF-e a assinar: XML mal formado.");
    const std::string chave = ChaveDoManifesto(d.document_element());
    pugi::xml_node ide = d.document_element().child("infMDFe").child("ide");
    TCertificadoA1 a1 = AbreCertificadoA1(CaminhoCertificado, SenhaCertificado);
    const std::string assinado = AssinaXml(Xml, "MDFe" + chave, a1);
    // The QR code of the DAMDFE; a manifest issued in contingency signs its key in it.
    std::string tpAmb = ide.child_value("tpAmb");
    // The environment written in the manifest wins over the configured one, so the QR code agrees
    // with the document; Ambiente fills in when tpAmb is missing or empty.
    std::string url = kUrlQrCode + chave + "&tpAmb=" + (tpAmb.empty() ? std::to_string(Ambiente) : tpAmb);
    if (std::string(ide.child_value("tpEmis")) == "2") url += "&sign=" + AssinaturaQrCode(chave, a1.chavePem);
    return ComQrCode(assinado, "infMDFeSupl", "qrCodMDFe", url);
}

std::string TspdMDFe::EnviarMDFeSincrono(const std::string& Xml) {
    pugi::xml_document d;
    // parse_ws_pcdata keeps text nodes made of white space alone, which the default flags drop.
    // The tree is written back as text below, and a signed element that lost such nodes would no
    // longer match its digest.
    if (!d.load_buffer(Xml.data(), Xml.size(), pugi::parse_default | pugi::parse_ws_pcdata)) throw EspdError("MDF-e a enviar: XML mal formado.");
    pugi::xml_node mdfe = d.document_element();
    const std::string chave = ChaveDoManifesto(mdfe);
    if (!mdfe.child("Signature")) throw EspdError("MDF-e " + chave + " sem assinatura: assine antes de enviar.");
    // The same text is sent and later joined to the protocol, so the stored document holds what
    // the service received.
    const std::string texto = TextoXml(mdfe);
    const std::string wsdl = kWsdl + "MDFeRecepcaoSinc";
    // The synchronous service takes the manifest compressed (gzip) in Base64.
    std::string r = Requisita("MDFeRecepcaoSinc", wsdl, "mdfeRecepcao",
                              "<mdfeDadosMsg xmlns=\"" + wsdl + "\">" + CompactaBase64(texto) + "</mdfeDadosMsg>");
    std::string ret = ElementoDaResposta(r, "retMDFe", "MDFeRecepcaoSinc");
    pugi::xml_document rd;
    // A reply that pugixml cannot parse is not an error at this point: it goes back to the caller
    // and nothing is stored.
    if (rd.load_string(ret.c_str())) {
        pugi::xml_node prot = rd.document_element().child("protMDFe");
        // This is the status inside infProt, which belongs to the manifest, not the one at the top
        // of the reply. Without a protMDFe the chain of null nodes gives "" and no file is
        // written.
        if (std::string(prot.child("infProt").child_value("cStat")) == "100") {
            GravaProcessado(chave + "-mdfe.xml", DocumentoProcessado(kAutorizadoMDFe, texto, TextoXml(prot)));
        }
    }
    return ret;
}

std::string TspdMDFe::ConsultarMDFe(const std::string& ChaveAcesso) {
    ValidaChaveMDFe(ChaveAcesso);
    const std::string wsdl = kWsdl + "MDFeConsulta";
    std::string xml = "<consSitMDFe xmlns=\"" + kNsMDFe + "\" versao=\"3.00\"><tpAmb>" + std::to_string(Ambiente) +
                      "</tpAmb><xServ>CONSULTAR</xServ><chMDFe>" + ChaveAcesso + "</chMDFe></consSitMDFe>";
    std::string r = Requisita("MDFeConsulta", wsdl, "mdfeConsultaMDF", "<mdfeDadosMsg xmlns=\"" + wsdl + "\">" + xml + "</mdfeDadosMsg>");
    return ElementoDaResposta(r, "retConsSitMDFe", "MDFeConsulta");
}

// Common path of the three events. tipo goes into both the Id and tpEvento, and detalhe is pasted
// in as XML, so a caller has to escape free text before passing it.
std::string TspdMDFe::EnviaEventoMDFe(const std::string& chave, const std::string& dhEvento, const std::string& fuso,
                                      const std::string& tipo, const std::string& sequencia, const std::string& detalhe) {
    // Comes first because the substr calls below count on a key of 44 digits.
    ValidaChaveMDFe(chave);
    const std::string dh = ComFuso(dhEvento, fuso);
    // A blank sequence means 1. The digit test runs before stoi, which limits the value to 999,
    // and the conversion back drops leading zeros: "007" becomes "7".
    std::string s = Trim(sequencia).empty() ? "1" : Trim(sequencia);
    if (!SoDigitos(s, 1, 3) || std::stoi(s) < 1) throw EspdError("Sequência do evento inválida: \"" + sequencia + "\".");
    s = std::to_string(std::stoi(s));
    // The Id pads the sequence to three digits while nSeqEvento does not: "7" gives "007" here.
    // With a six-digit tipo the Id has 2 + 6 + 44 + 3 = 55 characters. The padding cannot
    // underflow, since s has one to three digits.
    const std::string id = "ID" + tipo + chave + std::string(3 - s.size(), '0') + s;
    // With no CNPJ configured, the author is taken from the 14 digits of the key that follow its
    // first six. Punctuation in a configured value is dropped, and 11 remaining digits select the
    // CPF element.
    std::string doc = ApenasDigitos(CNPJ.empty() ? chave.substr(6, 14) : CNPJ);
    std::string autor = doc.size() == 11 ? "<CPF>" + doc + "</CPF>" : "<CNPJ>" + doc + "</CNPJ>";
    std::string xml = "<eventoMDFe xmlns=\"" + kNsMDFe + "\" versao=\"3.00\"><infEvento Id=\"" + id + "\"><cOrgao>" +
                      chave.substr(0, 2) + "</cOrgao><tpAmb>" + std::to_string(Ambiente) + "</tpAmb>" + autor +
                      "<chMDFe>" + chave + "</chMDFe><dhEvento>" + dh + "</dhEvento><tpEvento>" + tipo +
                      "</tpEvento><nSeqEvento>" + s + "</nSeqEvento><detEvento versaoEvento=\"3.00\">" + detalhe +
                      "</detEvento></infEvento></eventoMDFe>";
    // id must equal the Id attribute written above, as it tells the signature which element to
    // refer to.
    const std::string assinado = AssinaEvento(xml, id);
    const std::string wsdl = kWsdl + "MDFeRecepcaoEvento";
    std::string r = Requisita("MDFeRecepcaoEvento", wsdl, "mdfeRecepcaoEvento",
                              "<mdfeDadosMsg xmlns=\"" + wsdl + "\">" + assinado + "</mdfeDadosMsg>");
    std::string ret = ElementoDaResposta(r, "retEventoMDFe", "MDFeRecepcaoEvento");
    pugi::xml_document d;
    // Of the events, the cancellation alone leaves a file, and just when its own status is 135 or
    // 136. The file pairs the signed event with the reply; the other types are simply returned.
    if (tipo == "110111" && d.load_string(ret.c_str())) {
        std::string cStat = d.document_element().child("infEvento").child_value("cStat");
        if (cStat == "135" || cStat == "136")
            GravaProcessado(chave + "-caneve.xml",
                            "<procEventoMDFe xmlns=\"" + kNsMDFe + "\" versao=\"3.00\">" + assinado + ret + "</procEventoMDFe>");
    }
    return ret;
}

std::string TspdMDFe::CancelarMDFe(const std::string& aChaveMDFe, const std::string& aNumProtocolo,
                                   const std::string& aJustificativa, const std::string& aDHEvento,
                                   const std::string& aSequenciaEvento, const std::string& aFusoHorario) {
    const std::string prot = Trim(aNumProtocolo);
    if (!SoDigitos(prot, 15, 15)) throw EspdError("Protocolo de autorização inválido: \"" + aNumProtocolo + "\".");
    // The limits 15 and 255 are handed over with the raw text and escaping comes afterwards, so an
    // "&" is not counted as the five characters of its entity.
    const std::string just = TextoLivre(aJustificativa, 15, 255, "A justificativa do cancelamento");
    return EnviaEventoMDFe(aChaveMDFe, aDHEvento, aFusoHorario, "110111", aSequenciaEvento,
                           "<evCancMDFe><descEvento>Cancelamento</descEvento><nProt>" + prot + "</nProt><xJust>" +
                               EscapaXml(just) + "</xJust></evCancMDFe>");
}

std::string TspdMDFe::EncerrarMDFe(const std::string& aChaveMDFe, const std::string& aNumProtocolo,
                                   const std::string& aDHEvento, const std::string& aSequenciaEvento,
                                   const std::string& aDataEncerramento, const std::string& aCodUFEncerramento,
                                   const std::string& aCodMunicipioEncerramento, const std::string& aFusoHorario,
                                   const std::string& aEncPorTerceiro) {
    const std::string prot = Trim(aNumProtocolo);
    if (!SoDigitos(prot, 15, 15)) throw EspdError("Protocolo de autorização inválido: \"" + aNumProtocolo + "\".");
    // Accepts a full date and time and keeps its first 10 characters. The size is tested before
    // positions 4 and 7 are read, which keeps a short text from being indexed past its end.
    const std::string data = Trim(aDataEncerramento).substr(0, 10);
    if (data.size() != 10 || data[4] != '-' || data[7] != '-')
        throw EspdError("Data de encerramento inválida (esperado aaaa-mm-dd): \"" + aDataEncerramento + "\".");
    std::string uf = Trim(aCodUFEncerramento);
    // Takes either the two-digit code, used as it is, or the letters, which are looked up: "SP"
    // becomes "35". An empty lookup result is what marks an unknown UF.
    if (!SoDigitos(uf, 2, 2)) uf = CodigoUFIBGE(uf);
    if (uf.empty()) throw EspdError("UF de encerramento inválida: \"" + aCodUFEncerramento + "\".");
    const std::string mun = Trim(aCodMunicipioEncerramento);
    if (!SoDigitos(mun, 7, 7)) throw EspdError("Município de encerramento inválido: \"" + aCodMunicipioEncerramento + "\".");
    // The indicator is written for "1" alone; with a blank or another value the element is left
    // out, not sent as zero.
    const bool terceiro = Trim(aEncPorTerceiro) == "1";
    return EnviaEventoMDFe(aChaveMDFe, aDHEvento, aFusoHorario, "110112", aSequenciaEvento,
                           "<evEncMDFe><descEvento>Encerramento</descEvento><nProt>" + prot + "</nProt><dtEnc>" + data +
                               "</dtEnc><cUF>" + uf + "</cUF><cMun>" + mun + "</cMun>" +
                               (terceiro ? "<indEncPorTerceiro>1</indEncPorTerceiro>" : "") + "</evEncMDFe>");
}

std::string TspdMDFe::IncluirCondutorMDFe(const std::string& aChaveMDFe, const std::string& aDHEvento,
                                          const std::string& aSequenciaEvento, const std::string& aNomeCondutor,
                                          const std::string& aCPFCondutor, const std::string& aFusoHorario) {
    // Dots and dashes are dropped before the count, so a formatted CPF passes, and the bare digits
    // go into the event.
    const std::string cpf = ApenasDigitos(aCPFCondutor);
    if (cpf.size() != 11) throw EspdError("CPF do condutor inválido: \"" + aCPFCondutor + "\".");
    const std::string nome = TextoLivre(aNomeCondutor, 2, 60, "O nome do condutor");
    return EnviaEventoMDFe(aChaveMDFe, aDHEvento, aFusoHorario, "110114", aSequenciaEvento,
                           "<evIncCondutorMDFe><descEvento>Inclusao Condutor</descEvento><condutor><xNome>" +
                               EscapaXml(nome) + "</xNome><CPF>" + cpf + "</CPF></condutor></evIncCondutorMDFe>");
}

// wsdl does double duty here as in the other requests: it is an argument of Requisita and the
// namespace of mdfeDadosMsg, so the two cannot drift apart.
std::string TspdMDFe::StatusDoServico() {
    const std::string wsdl = kWsdl + "MDFeStatusServico";
    std::string xml = "<consStatServMDFe xmlns=\"" + kNsMDFe + "\" versao=\"3.00\"><tpAmb>" + std::to_string(Ambiente) +
                      "</tpAmb><xServ>STATUS</xServ></consStatServMDFe>";
    std::string r = Requisita("MDFeStatusServico", wsdl, "mdfeStatusServicoMDF",
                              "<mdfeDadosMsg xmlns=\"" + wsdl + "\">" + xml + "</mdfeDadosMsg>");
    return ElementoDaResposta(r, "retConsStatServMDFe", "MDFeStatusServico");
}
