#include "tests/support/fakes/XmlStoreFake.h"

#include <cstdlib>
#include <regex>

namespace vs::fakes {

namespace {

std::string Desescapa(std::string s) {
    const std::pair<const char*, const char*> ent[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [de, para] : ent)
        for (size_t p = s.find(de); p != std::string::npos; p = s.find(de, p + 1)) s.replace(p, std::string(de).size(), para);
    return s;
}

std::string Escapa(const std::string& s) {
    std::string o;
    for (char c : s) {
        if (c == '<') o += "&lt;";
        else if (c == '>') o += "&gt;";
        else if (c == '&') o += "&amp;";
        else o += c;
    }
    return o;
}

// The text of the first element with that local name (any prefix).
std::string Elemento(const std::string& xml, const std::string& nome) {
    std::regex re("<(?:[A-Za-z0-9_]+:)?" + nome + R"((?:\s[^>]*)?>([^<]*)</)");
    std::smatch m;
    if (!std::regex_search(xml, m, re)) return {};
    return Desescapa(m[1].str());
}

XmlStoreFake::Consulta Le(const Request& r) {
    XmlStoreFake::Consulta c;
    c.soapAction = r.Header("SOAPAction");
    c.grupo = Elemento(r.body, "grupo");
    c.cnpj = Elemento(r.body, "cnpj");
    c.datainicial = Elemento(r.body, "datainicial");
    c.datafinal = Elemento(r.body, "datafinal");
    c.customwhere = Elemento(r.body, "customwhere");
    c.limit = std::atoi(Elemento(r.body, "limit").c_str());
    return c;
}

const char* const kEnvelope =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\"><SOAP-ENV:Body "
    "SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">";

}  // namespace

using Consulta = XmlStoreFake::Consulta;

XmlStoreFake::XmlStoreFake() {
    server_.On("POST", "/XmlDbWS.dll/soap/ISDM", [this](const Request& r) {
        Reply rep;
        if (!falha_.empty()) {
            rep.status = 500;
            rep.body = std::string(kEnvelope) + "<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode><faultstring>" + Escapa(falha_) +
                       "</faultstring></SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>";
            return rep;
        }
        Consulta c = Le(r);
        std::vector<const Documento*> achados;
        for (const Documento& d : docs_)
            if (!d.chave.empty() && c.customwhere.find("'" + d.chave + "'") != std::string::npos) achados.push_back(&d);
        std::string itens;
        for (const Documento* d : achados)
            itens += "<item xsi:type=\"NS2:NFeStruct\"><chave xsi:type=\"xsd:string\">" + Escapa(d->chave) +
                     "</chave><situacao xsi:type=\"xsd:string\">" + Escapa(d->situacao) + "</situacao><serie xsi:type=\"xsd:string\">" +
                     Escapa(d->serie) + "</serie><nnf xsi:type=\"xsd:int\">" + std::to_string(d->nnf) + "</nnf></item>";
        rep.body = std::string(kEnvelope) +
                   "<NS1:ConsultaNotasDestinadasResponse xmlns:NS1=\"urn:U_SDM-ISDM\" xmlns:NS2=\"urn:U_SDM\">"
                   "<return xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"NS2:NFeStruct[" +
                   std::to_string(achados.size()) + "]\">" + itens +
                   "</return></NS1:ConsultaNotasDestinadasResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";
        return rep;
    });
}

std::vector<Consulta> XmlStoreFake::Consultas() const {
    std::vector<Consulta> out;
    for (const Request& r : server_.Requests())
        if (r.path == "/XmlDbWS.dll/soap/ISDM") out.push_back(Le(r));
    return out;
}

}  // namespace vs::fakes
