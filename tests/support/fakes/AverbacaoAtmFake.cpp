/*
 * Answers SOAP posts to /index.soap with a Latin-1 envelope around the text last scripted, and
 * lets a test read back what was sent. Le does the reading for both sides: the handler needs the
 * operation's name for the reply's element, and Chamadas runs it again over the requests the
 * server recorded, so no second list of calls is kept here.
 */
#include "tests/support/fakes/AverbacaoAtmFake.h"

#include <pugixml.hpp>

namespace vs::fakes {

namespace {

// A two-byte UTF-8 sequence folds into one Latin-1 byte: "é", C3 A9, gives (3 << 6) | 29h = E9.
// The markup signs are escaped so that the service's XML travels as plain text inside the result
// element.
std::string EscapaLatin1(const std::string& utf8) {
    std::string o;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c == '<') o += "&lt;";
        else if (c == '>') o += "&gt;";
        else if (c == '&') o += "&amp;";
        else if (c >= 0xC0 && c < 0xE0 && i + 1 < utf8.size()) {
            o += static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
        } else o += static_cast<char>(c);
    }
    return o;
}

std::string LocalName(const char* name) {
    std::string n = name;
    auto p = n.find(':');
    return p == std::string::npos ? n : n.substr(p + 1);
}

AverbacaoAtmFake::Chamada Le(const Request& r) {
    AverbacaoAtmFake::Chamada c;
    c.soapAction = r.Header("SOAPAction");
    c.contentType = r.Header("Content-Type");
    c.bruto = r.body;
    c.declaraLatin1 = r.body.rfind("<?xml", 0) == 0 && r.body.substr(0, r.body.find("?>")).find("ISO-8859-1") != std::string::npos;
    pugi::xml_document doc;
    // pugixml converts to UTF-8 while loading, from Latin-1 when the body declares it. A body that
    // does not parse still counts as a call, with its headers and raw text but no operation or
    // arguments.
    if (!doc.load_buffer(r.body.data(), r.body.size(), pugi::parse_default, c.declaraLatin1 ? pugi::encoding_latin1 : pugi::encoding_auto))
        return c;
    pugi::xml_node body;
    for (pugi::xml_node n : doc.document_element().children())
        if (LocalName(n.name()) == "Body") body = n;
    pugi::xml_node op = body.first_child();
    c.operacao = LocalName(op.name());
    for (pugi::xml_node a : op.children()) c.argumentos[LocalName(a.name())] = a.text().as_string();
    return c;
}

}  // namespace

AverbacaoAtmFake::AverbacaoAtmFake() {
    server_.On("POST", "/index.soap", [this](const Request& r) {
        const Chamada c = Le(r);
        Reply rep;
        rep.contentType = "text/xml; charset=ISO-8859-1";
        rep.body = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><SOAP-ENV:Envelope "
                   "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                   "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><SOAP-ENV:Body><NS1:" +
                   c.operacao + "Response xmlns:NS1=\"urn:ATMWebSvr\"><return xsi:type=\"xsd:string\">" + EscapaLatin1(resposta_) +
                   "</return></NS1:" + c.operacao + "Response></SOAP-ENV:Body></SOAP-ENV:Envelope>";
        return rep;
    });
}

std::vector<AverbacaoAtmFake::Chamada> AverbacaoAtmFake::Chamadas() const {
    std::vector<Chamada> out;
    for (const Request& r : server_.Requests()) out.push_back(Le(r));
    return out;
}

}  // namespace vs::fakes
