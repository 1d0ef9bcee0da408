// CT-e component: consultation, distribution and the taker's disagreement events.

#include "platform/edoc_vendor/Componentes.h"
#include "platform/edoc_vendor/Interno.h"

using namespace vs::edoc_vendor;

namespace {

const std::string kNsCTe = "http://www.portalfiscal.inf.br/cte";
const std::string kWsdlConsulta = "http://www.portalfiscal.inf.br/cte/wsdl/CTeConsultaV4";
const std::string kWsdlEvento = "http://www.portalfiscal.inf.br/cte/wsdl/CTeRecepcaoEventoV4";
const std::string kWsdlDistribuicao = "http://www.portalfiscal.inf.br/cte/wsdl/CTeDistribuicaoDFe";

void ValidaChave(const std::string& chave) {
    // 12 digits, the issuer's CNPJ or CPF (letters allowed from 2026 on), then digits.
    bool ok = chave.size() == 44;
    for (size_t i = 0; ok && i < chave.size(); ++i) {
        char c = chave[i];
        bool digito = c >= '0' && c <= '9';
        ok = (i >= 12 && i < 24) ? (digito || (c >= 'A' && c <= 'Z')) : digito;
    }
    if (!ok) throw EspdError("Chave de acesso do CT-e inválida: \"" + chave + "\".");
}

std::string Documento(const std::string& documento) {
    std::string d = ApenasDigitos(documento);
    if (d.size() == 14 && d == Trim(documento)) return "<CNPJ>" + d + "</CNPJ>";
    if (d.size() == 11 && d == Trim(documento)) return "<CPF>" + d + "</CPF>";
    throw EspdError("CNPJ ou CPF do componente inválido: \"" + documento + "\".");
}

}  // namespace

TspdCTe::TspdCTe(TComponent* AOwner) : TspdComponente(AOwner, "Dacte") {}

std::string TspdCTe::ConsultarCT(const std::string& ChaveAcesso) {
    ValidaChave(ChaveAcesso);
    std::string xml = "<consSitCTe xmlns=\"" + kNsCTe + "\" versao=\"4.00\"><tpAmb>" + std::to_string(Ambiente) +
                      "</tpAmb><xServ>CONSULTAR</xServ><chCTe>" + ChaveAcesso + "</chCTe></consSitCTe>";
    std::string r = Requisita("CTeConsulta", kWsdlConsulta, "cteConsultaCT",
                              "<cteDadosMsg xmlns=\"" + kWsdlConsulta + "\">" + xml + "</cteDadosMsg>");
    return ElementoDaResposta(r, "retConsSitCTe", "CTeConsulta");
}

std::string TspdCTe::ConsultarDistribuicaoDFe(const std::string& cUFAutor, const std::string& CNPJInteressado,
                                              TspdTipoNSU Tipo, const std::string& NSU) {
    std::string consulta = ConsultaPorNSU(cUFAutor, Tipo, NSU);
    std::string xml = "<distDFeInt xmlns=\"" + kNsCTe + "\" versao=\"1.00\"><tpAmb>" + std::to_string(Ambiente) +
                      "</tpAmb><cUFAutor>" + cUFAutor + "</cUFAutor>" + Documento(CNPJInteressado) + consulta +
                      "</distDFeInt>";
    std::string r = Requisita("CTeDistribuicaoDFe", kWsdlDistribuicao, "cteDistDFeInteresse",
                              "<cteDistDFeInteresse xmlns=\"" + kWsdlDistribuicao + "\"><cteDadosMsg>" + xml +
                                  "</cteDadosMsg></cteDistDFeInteresse>");
    return ElementoDaResposta(r, "retDistDFeInt", "CTeDistribuicaoDFe");
}

std::string TspdCTe::EnviarDesacordo(const std::string& ChaveAcesso, const std::string& DataHora,
                                     const std::string& Observacao, const std::string& Sequencia) {
    std::string obs = TextoLivre(Observacao, 15, 255, "A observação do Desacordo");
    return EnviaEventoCTe(ChaveAcesso, DataHora, "610110", Sequencia,
                          "<evPrestDesacordo><descEvento>Prestacao do Servico em Desacordo</descEvento>"
                          "<indDesacordoOper>1</indDesacordoOper><xObs>" + EscapaXml(obs) +
                              "</xObs></evPrestDesacordo>");
}

std::string TspdCTe::EnviarCancelamentoDesacordo(const std::string& ChaveAcesso, const std::string& DataHora,
                                                 const std::string& ProtocoloDesacordo, const std::string& Sequencia) {
    std::string prot = Trim(ProtocoloDesacordo);
    if (!SoDigitos(prot, 15, 15))
        throw EspdError("Protocolo do evento de Desacordo a cancelar inválido: \"" + ProtocoloDesacordo + "\".");
    return EnviaEventoCTe(ChaveAcesso, DataHora, "610111", Sequencia,
                          "<evCancPrestDesacordo><descEvento>Cancelamento Prestacao do Servico em Desacordo"
                          "</descEvento><nProtEvPrestDes>" + prot + "</nProtEvPrestDes></evCancPrestDesacordo>");
}

std::string TspdCTe::EnviaEventoCTe(const std::string& ChaveAcesso, const std::string& DataHora, const std::string& tipo,
                                    const std::string& Sequencia, const std::string& detalhe) {
    ValidaChave(ChaveAcesso);
    ValidaDataHoraUTC(Trim(DataHora));
    std::string s = Trim(Sequencia);
    if (!SoDigitos(s, 1, 3) || std::stoi(s) < 1) throw EspdError("Sequência do evento inválida: \"" + Sequencia + "\".");
    s = std::to_string(std::stoi(s));
    // The event goes to the authority that authorised the CT-e: the key's state.
    std::string orgao = ChaveAcesso.substr(0, 2);
    std::string id = "ID" + tipo + ChaveAcesso + std::string(3 - s.size(), '0') + s;
    std::string xml = "<eventoCTe xmlns=\"" + kNsCTe + "\" versao=\"4.00\"><infEvento Id=\"" + id + "\"><cOrgao>" +
                      orgao + "</cOrgao><tpAmb>" + std::to_string(Ambiente) + "</tpAmb>" + Documento(CNPJ) +
                      "<chCTe>" + ChaveAcesso + "</chCTe><dhEvento>" + Trim(DataHora) + "</dhEvento><tpEvento>" +
                      tipo + "</tpEvento><nSeqEvento>" + s + "</nSeqEvento><detEvento versaoEvento=\"4.00\">" +
                      detalhe + "</detEvento></infEvento></eventoCTe>";
    std::string assinado = AssinaEvento(xml, id);
    std::string r = Requisita("CTeRecepcaoEvento", kWsdlEvento, "cteRecepcaoEvento",
                              "<cteDadosMsg xmlns=\"" + kWsdlEvento + "\">" + assinado + "</cteDadosMsg>");
    return ElementoDaResposta(r, "retEventoCTe", "CTeRecepcaoEvento");
}
