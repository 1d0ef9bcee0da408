/*
 * Plays a SOAP service for tests, with its records held in memory. Every POST to the one route
 * reaches Responde, which logs the call, finds the operation in the body, checks the token and
 * then reads or changes smps_. Requests are searched with regular expressions, not parsed, and
 * replies are built as strings. Tests look at the outcome through Chamadas and Status, which share
 * mu_ with Responde.
 */
#include "tests/support/fakes/ApisulSmpFake.h"

#include <cstdlib>
#include <regex>

namespace vs::fakes {

namespace {

const std::string kDc = "http://schemas.datacontract.org/2004/07/";
const std::string kRetorno = kDc + "ApisulLog.Integracao.Modelo.Retorno";
const std::string kComum = kDc + "ApisulLog.Modelo.Retorno";

// The text of the first element with that local name (any prefix).
std::string Elemento(const std::string& xml, const std::string& nome) {
    // An absent element and an empty one both give an empty string. The text comes back as
    // written, with entities such as &amp; left in place, and nome enters the pattern unescaped,
    // so it must be a plain name.
    std::regex re("<(?:[A-Za-z0-9_]+:)?" + nome + R"((?:\s[^>]*)?>([^<]*)</)");
    std::smatch m;
    if (!std::regex_search(xml, m, re)) return {};
    return m[1].str();
}

// Takes the local name of the first element inside Body: <s:Body><t:BuscaSMP> gives BuscaSMP. The
// name must consist of letters; when nothing matches the result is empty, and with a valid token
// Responde then answers with the unsupported-operation fault.
std::string Operacao(const std::string& xml) {
    std::regex re(R"(<(?:soap:|s:)?Body[^>]*>\s*<(?:[A-Za-z0-9_]+:)?([A-Za-z]+)[\s>/])");
    std::smatch m;
    return std::regex_search(xml, m, re) ? m[1].str() : std::string();
}

std::string Mensagens(const std::string& lista, int codigo, const std::string& texto) {
    // Without a text the list is still written, as an empty element, and codigo is not used.
    if (texto.empty()) return "<" + lista + " xmlns=\"" + kComum + "\"/>";
    return "<" + lista + " xmlns=\"" + kComum + "\"><RetornoMensagem><Codigo>" + std::to_string(codigo) +
           "</Codigo><Mensagem>" + texto + "</Mensagem></RetornoMensagem></" + lista + ">";
}

// A reply record as WCF writes it: the base contract's members in its namespace, then the
// derived contract's own members (prefix a, the reply namespace).
std::string Resposta(const std::string& op, bool ok, const std::string& erro, const std::string& sucesso,
                     bool comMensagens, const std::string& proprios) {
    // ok and erro are independent arguments, so the caller must keep them in agreement: a refusal
    // passes false together with a text.
    std::string corpo = Mensagens("MensagensErro", 1, erro) + "<TransacaoOk xmlns=\"" + kComum + "\">" +
                        (ok ? "true" : "false") + "</TransacaoOk>";
    // The notice and success lists are written when comMensagens is set, which Responde does for
    // InsereSMP alone.
    if (comMensagens) corpo += Mensagens("MensagensAviso", 0, "") + Mensagens("MensagensSucesso", 0, sucesso);
    return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><" + op +
           "Response xmlns=\"http://tempuri.org/\"><" + op + "Result xmlns:a=\"" + kRetorno +
           "\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">" + corpo + proprios + "</" + op + "Result></" + op +
           "Response></s:Body></s:Envelope>";
}

}  // namespace

ApisulSmpFake::ApisulSmpFake(int token) : token_(token) {
    // The handler keeps this, so the object must stay at its address for as long as server_ can
    // call it.
    server_.On("POST", "/ApisulLog.Integracao.SMP.svc", [this](const Request& r) { return Responde(r); });
}

std::vector<ApisulSmpFake::Chamada> ApisulSmpFake::Chamadas() const {
    std::lock_guard<std::mutex> lock(mu_);
    // A copy, so the test can go through it while further requests are being added.
    return chamadas_;
}

std::string ApisulSmpFake::Status(int numero) const {
    std::lock_guard<std::mutex> lock(mu_);
    auto it = smps_.find(numero);
    // A number never handed out gives an empty string; a known one gives Aberta or Cancelada.
    return it == smps_.end() ? std::string() : it->second;
}

Reply ApisulSmpFake::Responde(const Request& r) {
    // Held for the whole reply, so requests are handled one at a time and the log has the order in
    // which they were served.
    std::lock_guard<std::mutex> lock(mu_);
    Chamada c{r.Header("SOAPAction"), Operacao(r.body), r.body};
    // Logged before any check, so refused and failed calls appear in Chamadas as well.
    chamadas_.push_back(c);
    Reply rep;
    rep.delayMs = atrasoMs_;
    // A configured failure wins over everything else, the token check included, and leaves smps_
    // untouched. Its text goes into the XML as it is, so it must not contain markup characters.
    if (!falha_.empty()) {
        rep.status = 500;
        rep.body = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault><faultcode>s:Server</faultcode>"
                   "<faultstring>" + falha_ + "</faultstring></s:Fault></s:Body></s:Envelope>";
        return rep;
    }
    const std::string& op = c.operacao;
    // atoi turns a missing or non-numeric token into 0, which is refused unless token_ is 0. The
    // refusal is an ordinary reply with TransacaoOk false, not a SOAP fault, and rep.status keeps
    // its default.
    if (std::atoi(Elemento(r.body, "token").c_str()) != token_) {
        rep.body = Resposta(op, false, "Token inválido.", "", op == "InsereSMP", "");
        return rep;
    }
    const std::string ano = "<a:AnoSMP>" + std::to_string(Ano()) + "</a:AnoSMP>";
    if (op == "InsereSMP") {
        if (Elemento(r.body, "CNPJTransportadora").empty()) {
            rep.body = Resposta(op, false, "CNPJ da transportadora não informado.", "", true, "");
            return rep;
        }
        // Taken after the checks, so a refused insertion uses up no number. The IdSMP in the reply
        // is a different value from NumeroSMP: number 12 goes out with the id 900012.
        const int numero = proximo_++;
        smps_[numero] = "Aberta";
        rep.body = Resposta(op, true, "", "SMP inserida.", true,
                            ano + "<a:IdSMP>" + std::to_string(900000 + numero) + "</a:IdSMP><a:NumeroSMP>" +
                                std::to_string(numero) + "</a:NumeroSMP>");
    } else if (op == "BuscaSMP" || op == "CancelaSMP") {
        const int numero = std::atoi(Elemento(r.body, "NumeroSMP").c_str());
        auto it = smps_.find(numero);
        if (it == smps_.end()) {
            rep.body = Resposta(op, false, "SMP não encontrada.", "", false, "");
        } else if (op == "CancelaSMP") {
            // Read before the status is overwritten. The first cancellation answers true; a
            // repeated one answers false with a message. The record stays in the map, so BuscaSMP
            // still finds it, now as Cancelada.
            const bool cancelou = it->second != "Cancelada";
            it->second = "Cancelada";
            rep.body = Resposta(op, cancelou, cancelou ? "" : "SMP já cancelada.", "", false,
                                std::string("<a:SMPCancelada>") + (cancelou ? "true" : "false") + "</a:SMPCancelada>");
        } else {
            rep.body = Resposta(op, true, "", "", false,
                                "<a:SMP xmlns:b=\"" + kDc + "ApisulLog.Integracao.Modelo\"><b:AnoSMP>" + std::to_string(Ano()) +
                                    "</b:AnoSMP><b:NumeroSMP>" + std::to_string(numero) + "</b:NumeroSMP><b:Status>" + it->second +
                                    "</b:Status></a:SMP>");
        }
    } else {
        // An operation not handled above is a fault with status 500, unlike the refusals, which
        // are normal replies.
        rep.status = 500;
        rep.body = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault><faultcode>s:Client</faultcode>"
                   "<faultstring>Operação não suportada: " + op + "</faultstring></s:Fault></s:Body></s:Envelope>";
    }
    return rep;
}

}  // namespace vs::fakes
