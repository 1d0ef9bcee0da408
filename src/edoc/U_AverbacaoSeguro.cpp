/*
 * Sends a CT-e or its cancellation to the insurance endorsement web service and turns the XML
 * answer into a TXMLAverbacao. AverbaCTe drives the work: LeDadosAverbacao reads the login data
 * and documents from the database, the port makes the call and LeRetornoAverbacao interprets the
 * reply. A document without a web service to use ends before any call is made.
 */
#include "src/edoc/U_AverbacaoSeguro.h"

#include <pugixml.hpp>

#include "platform/data/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "src/edoc/U_AverbacaoSeguroATM.h"

TEnvioAverbacao LeDadosAverbacao(double id_cte) {
    // The deleter frees the query on every way out, including the early return and an exception.
    std::unique_ptr<TQuery, TComponentFree> q(new TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    // NVL lets a row with no situation yet through: a null would otherwise compare as unknown
    // against 'C' and drop the row.
    q->SQL.SetText(
        "SELECT C.ARQUIVO_CTE, C.XML_CANCELAMENTO, S.UTILIZA_WEB_SERVICE, S.CODIGO_ATM,\r\n"
        "       S.USUARIO_WEB_SERVICE, S.SENHA_WEB_SERVICE\r\n"
        "  FROM KODRU_FIS.CTE C, KODRU_FIS.CTE_SEGURO CS, KODRU_FIS.SEGURADORA S\r\n"
        " WHERE C.ID_CTE = :ID_CTE\r\n"
        "   AND C.TIPO_CTE = 0\r\n"
        "   AND CS.ID_CTE = C.ID_CTE\r\n"
        "   AND CS.RESPONSAVEL_SEGURO = 4\r\n"
        "   AND NVL(CS.SITUACAO_AVERBACAO, 'P') <> 'C'\r\n"
        "   AND S.ID_SEGURADORA = CS.ID_SEGURADORA");
    q->ParamByName("ID_CTE")->SetAsFloat(id_cte);
    q->Open();
    TEnvioAverbacao e;
    // With no matching row the struct goes back with its defaults; retorno becomes 1 or 0 only
    // when a row is found.
    if (q->IsEmpty()) return e;
    e.utilizaWebService = q->FieldByName("UTILIZA_WEB_SERVICE")->AsInteger() == 1;
    e.retorno = e.utilizaWebService ? 1 : 0;
    e.usuario = q->FieldByName("USUARIO_WEB_SERVICE")->AsString();
    e.senha = q->FieldByName("SENHA_WEB_SERVICE")->AsString();
    e.codAtm = q->FieldByName("CODIGO_ATM")->AsString();
    e.xmlCte = q->FieldByName("ARQUIVO_CTE")->AsString();
    e.xmlCteCancel = q->FieldByName("XML_CANCELAMENTO")->AsString();
    return e;
}

namespace {

// A missing element yields an empty string, since pugixml returns a null node whose text is empty,
// so optional parts of the reply need no checks.
std::string Texto(const pugi::xml_node& no, const char* caminho) {
    return no.first_element_by_path(caminho).text().as_string();
}

void LeProtocolo(const pugi::xml_node& protocolo, TXMLAverbacao& r) {
    r.DataAverbacao = Texto(protocolo, "DATA");
    r.HoraAverbacao = Texto(protocolo, "HORA");
    r.ProtocoloAverbacao = Texto(protocolo, "PROTOCOLONUMERO");
}

}  // namespace

TXMLAverbacao LeRetornoAverbacao(const std::string& retorno) {
    TXMLAverbacao r;
    r.XML = retorno;
    const std::string maiusculo = UpperCase(retorno);
    // ERRO is the fallback, so a reply with neither of the other two marks is read as an error.
    const char* tipo = "ERRO";
    if (maiusculo.find("<AVERBADO>") != std::string::npos)
        tipo = "AVERBADO";
    else if (maiusculo.find("<TESTE>") != std::string::npos)
        tipo = "TESTE";

    pugi::xml_document doc;
    pugi::xml_parse_result ok = doc.load_string(retorno.c_str());
    // Text that is not well-formed XML raises instead of returning an error result.
    if (!ok) throw Exception(std::string("Retorno da averbação inválido: ") + ok.description());
    const pugi::xml_node no = doc.document_element().child(tipo);
    r.NumDoc = Texto(no, "NUMDOC");
    r.SerieDoc = Texto(no, "SERIEDOC");
    r.FilialDoc = Texto(no, "FILIALDOC");
    r.CNPJEmissor = Texto(no, "CNPJEMISSOR");
    if (std::string(tipo) != "ERRO") {
        LeProtocolo(no.child("PROTOCOLO"), r);
        r.tipoRetorno = std::string(tipo) == "AVERBADO" ? trAverbado : trTeste;
        return r;
    }
    const pugi::xml_node detalhe = no.child("ERRODETALHE");
    r.CodigoErro = Texto(detalhe, "CODIGO");
    r.ValorEnviado = Texto(detalhe, "VALORENVIADO");
    r.ValorEsperado = Texto(detalhe, "VALORESPERADO");
    r.Limite = Texto(detalhe, "LIMITE");
    r.DescCompletaErro = Texto(detalhe, "DESCCOMPLETA");
    r.tipoRetorno = trErroAverbacao;
    // The error fields stay filled here although the result is trAverbado, so callers must judge
    // by tipoRetorno and not by CodigoErro.
    if (r.CodigoErro == "001") {  // already endorsed: the earlier protocol stands
        LeProtocolo(detalhe.child("PROTOCOLO"), r);
        r.tipoRetorno = trAverbado;
    }
    return r;
}

// Operacao 0 sends the CT-e itself; any other value sends the cancellation XML. The function takes
// ownership of rio.
TXMLAverbacao AverbaCTe(unsigned char Operacao, double id_cte, std::unique_ptr<vs::soap::THTTPRIO> rio) {
    const TEnvioAverbacao envio = LeDadosAverbacao(id_cte);
    if (!envio.utilizaWebService) {
        TXMLAverbacao r;
        r.tipoRetorno = envio.retorno == -1 ? trNaoPossuiSeguradora : trNaoUtilizaWebService;
        return r;
    }
    std::unique_ptr<ATMWebSvrPortType> porta = CriaPortaAverbacao(false, rio ? rio->URL : std::string(), std::move(rio));
    const std::string retorno = porta->averbaCTe20(envio.usuario, envio.senha, envio.codAtm,
                                                   Operacao == 0 ? envio.xmlCte : envio.xmlCteCancel);
    return LeRetornoAverbacao(retorno);
}
