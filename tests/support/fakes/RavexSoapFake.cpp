/*
 * Plays a trip service over SOAP from an in-memory table of trips. One POST handler, Responde,
 * records the call and then decides in a fixed order: scripted fault, login, operation. That
 * handler and the readers Chamadas and Status share mu_, so a test can look while a request is
 * being answered. Requests are read with regular expressions and replies are built as text, so no
 * XML parser is involved.
 */
#include "tests/support/fakes/RavexSoapFake.h"

#include <cstdlib>
#include <regex>

namespace vs::fakes {

namespace {

const std::string kNs = "http://ws.ravex.com.br/sivirafull/Service.asmx";

// Matches the first element of that local name, whatever its prefix or attributes. A missing
// element and an empty one both give "", which Responde relies on to notice an absent field.
std::string Elemento(const std::string& xml, const std::string& nome) {
    std::regex re("<(?:[A-Za-z0-9_]+:)?" + nome + R"((?:\s[^>]*)?>([^<]*)</)");
    std::smatch m;
    if (!std::regex_search(xml, m, re)) return {};
    return m[1].str();
}

// The operation is the first element inside Body, and "" when the text has no such shape.
std::string Operacao(const std::string& xml) {
    std::regex re(R"(<(?:soap:|s:)?Body[^>]*>\s*<(?:[A-Za-z0-9_]+:)?([A-Za-z]+)[\s>/])");
    std::smatch m;
    return std::regex_search(xml, m, re) ? m[1].str() : std::string();
}

std::string Fault(const std::string& code, const std::string& texto) {
    return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault><faultcode>soap:" +
           code + "</faultcode><faultstring>" + texto + "</faultstring></soap:Fault></soap:Body></soap:Envelope>";
}

// The reply as the ASMX service writes it: default namespace on the response element.
std::string Resposta(const std::string& op, int id, const std::string& mensagem, const std::string& identificador) {
    std::string r = "<Id>" + std::to_string(id) + "</Id>";
    if (!mensagem.empty()) r += "<Mensagem>" + mensagem + "</Mensagem>";
    if (!identificador.empty()) r += "<Identificador>" + identificador + "</Identificador>";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><soap:Body><" +
           op + "Response xmlns=\"" + kNs + "\"><" + op + "Result>" + r + "</" + op + "Result></" + op +
           "Response></soap:Body></soap:Envelope>";
}

}  // namespace

RavexSoapFake::RavexSoapFake(std::string login, std::string senha) : login_(std::move(login)), senha_(std::move(senha)) {
    // The handler captures this, so the object must stay at its address while the server runs.
    server_.On("POST", "/sivirafull/Service.asmx", [this](const Request& r) { return Responde(r); });
}

std::vector<RavexSoapFake::Chamada> RavexSoapFake::Chamadas() const {
    std::lock_guard<std::mutex> lock(mu_);
    return chamadas_;
}

std::string RavexSoapFake::Status(int id) const {
    std::lock_guard<std::mutex> lock(mu_);
    auto it = viagens_.find(id);
    return it == viagens_.end() ? std::string() : it->second;
}

Reply RavexSoapFake::Responde(const Request& r) {
    std::lock_guard<std::mutex> lock(mu_);
    // Recorded before the checks, so faulted and refused calls show up in Chamadas too.
    Chamada c{r.Header("SOAPAction"), Operacao(r.body), r.body};
    chamadas_.push_back(c);
    Reply rep;
    if (!falha_.empty()) {
        rep.status = 500;
        rep.body = Fault("Server", falha_);
        return rep;
    }
    const std::string& op = c.operacao;
    if (Elemento(r.body, "Login") != login_ || Elemento(r.body, "Senha") != senha_) {
        rep.body = Resposta(op, 0, "Usuário ou senha inválidos.", "");
        return rep;
    }
    if (op == "ImportarViagem") {
        const std::string ident = Elemento(r.body, "Identificador");
        if (Elemento(r.body, "EstimativaInicio").empty()) {
            rep.body = Resposta(op, 0, "Estimativa de início não informada.", ident);
            return rep;
        }
        // A repeated identifier makes a second trip, and porIdentificador_ then points to the
        // newer one.
        const int id = proximo_++;
        viagens_[id] = "Importada";
        if (!ident.empty()) porIdentificador_[ident] = id;
        rep.body = Resposta(op, id, "Viagem importada com sucesso.", ident);
    } else if (op == "CancelarViagem") {
        if (cancelaFixa_) {
            // The scripted answer is used up by one call and leaves the trip table untouched.
            cancelaFixa_ = false;
            rep.body = Resposta(op, cancelaId_, cancelaMsg_, "");
            return rep;
        }
        int id = std::atoi(Elemento(r.body, "IdViagem").c_str());
        const std::string ident = Elemento(r.body, "Identificador");
        // A positive IdViagem wins. With it empty, atoi gives 0 and an identifier imported as 5001
        // cancels trip 5001.
        if (id <= 0 && porIdentificador_.count(ident)) id = porIdentificador_[ident];
        auto it = viagens_.find(id);
        if (it == viagens_.end() || it->second == "Cancelada") {
            // Both refusals answer Id 0 and differ in the message.
            rep.body = Resposta(op, 0, it == viagens_.end() ? "Viagem não encontrada." : "Viagem já cancelada.", ident);
            return rep;
        }
        it->second = "Cancelada";
        rep.body = Resposta(op, id, "Viagem cancelada.", ident);
    } else {
        rep.status = 500;
        rep.body = Fault("Client", "Operação não suportada: " + op);
    }
    return rep;
}

}  // namespace vs::fakes
