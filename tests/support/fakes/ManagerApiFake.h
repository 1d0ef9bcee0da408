// The e-document vendor's manager service on 127.0.0.1, as far as the inbound-invoice editor
// speaks to it: the synchronisation post "/ManagerAPIWeb/nfe/envia" (a form with the field
// `arquivo`, the company's credentials in the "ManagerAPIWeb" cookie). Replies are scripted
// texts, one per request in order (the last one repeats); every request is recorded. The XML of a
// received NF-e by key, "GET /ManagerAPIWeb/nfe/xml?ChaveNota=...": the document given for that
// key, else the service's not-found exception text. The DANFE of a key (Danfe). The mode of each
// document kind ("modo?getconfig", "modo?Modo=") and its status ("/status"), as the manager
// screens read them: homologation, normal mode until changed.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/fakes/FakeServer.h"

namespace vs::fakes {

class ManagerApiFake {
public:
    struct Envio {
        std::string arquivo;                       // the form field, decoded
        std::map<std::string, std::string> cookie;  // the ManagerAPIWeb fields, decoded
        std::string cookieBruto;                    // the Cookie header (decoded by the server)
        std::string contentType;
    };

    ManagerApiFake();
    void Start() { server_.Start(); }
    void Stop() { server_.Stop(); }
    int Port() const { return server_.Port(); }

    // The next replies, in order.
    void Responde(std::vector<std::string> textos);
    // A reply with a status other than 200.
    void RespondeStatus(int status, std::string texto);

    std::vector<Envio> Envios() const;

    // The text served for a key's XML.
    void Documento(const std::string& chave, std::string xml);
    // The XML requests received, as sent.
    std::vector<Request> ConsultasXml() const;
    // "GET /ManagerAPIWeb/nfe/imprime?ChaveNota=...&Url=1" answers with an address; the DANFE of a
    // key is served at this fake's /danfe/<key>.pdf, or at Endereco when it is given.
    void Danfe(const std::string& chave, std::string pdf, std::string Endereco = "");
    // The DANFE as the service draws it from the XML it keeps: drawn when it is first asked for
    // (the address or the PDF), then kept until the key is given again; one whose drawing throws
    // is as if none was given.
    void Danfe(const std::string& chave, std::function<std::string()> desenha);
    // The expiry of the company's certificate ("dd/mm/yyyy hh:mm:ss") the service answers.
    void VencimentoCertificado(std::string DataHora);

private:
    FakeServer server_;
    std::mutex mu_;
    std::vector<std::string> respostas_;
    size_t proxima_ = 0;
    int status_ = 200;
    std::map<std::string, std::string> documentos_;
    struct Pdf {
        std::string pdf, endereco;
        std::function<std::string()> desenha;  // set while it is still to be drawn
        unsigned vez = 0;                      // which giving of the key it is
    };
    std::map<std::string, Pdf> danfes_;
    unsigned vezes_ = 0;
    // The key's DANFE, drawn now if it was still to be (outside the lock); false when it has none.
    bool DanfePronta(const std::string& chave, std::unique_lock<std::mutex>& lock);
    std::string vencimento_;
    std::map<std::string, std::string> modos_;  // kind ("nfe", "cte"...): mode as sent
    std::map<std::string, std::string> unidadeTributada_;  // kind: "0" or "1", as last set
    std::string Modo(const std::string& tipo) const;
};

}  // namespace vs::fakes
