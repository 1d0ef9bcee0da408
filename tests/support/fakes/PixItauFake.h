// A fake of Banco Itaú's Pix API on 127.0.0.1: the OAuth token (client credentials, form
// body), payload locations "/loc", immediate charges "/cob/{txid}", charges with due date
// "/cobv/{txid}" and the certificate request and renewal, in the published request and reply
// layouts, on both the production and the sandbox paths. Error answers are problem records.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "tests/support/fakes/FakeServer.h"

namespace vs::fakes {

class PixItauFake {
public:
    PixItauFake();
    explicit PixItauFake(const TlsOptions& tls);
    void Start();
    void Stop();
    std::string BaseUrl() const { return server_.BaseUrl(); }
    FakeServer& Servidor() { return server_; }

    // Accepted credentials; the token lasts ExpiresIn seconds (0: the field is left out).
    std::string ClientId = "cliente-itau", ClientSecret = "segredo-itau";
    int ExpiresIn = 300;
    // The txid a location reports: "TXLOC" and its id zero-filled to 32 characters.
    static std::string TxIdDaLocation(int64_t id);
    // Tokens issued so far.
    int TokensEmitidos() const;
    // The status a charge read back reports ("ATIVA", "CONCLUIDA" ...).
    void StatusCobranca(const std::string& txid, const std::string& status);

private:
    void Rotas();
    bool Autorizado(const Request& r) const;
    FakeServer server_;
    mutable std::mutex m_;
    int tokens_ = 0;
    int64_t proximaLoc_ = 7001;
    std::map<std::string, std::string> tokensValidos_;
    std::map<int64_t, std::string> locs_;  // id -> location
    std::map<std::string, std::string> statusCob_;
};

}  // namespace vs::fakes
