// A fake mail server on 127.0.0.1: ESMTP with STARTTLS (or TLS from the start), AUTH PLAIN and
// LOGIN, and the messages it took. It can be told to offer no TLS, to see a client refuse it.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vs::fakes {

struct SmtpMensagem {
    std::string remetente;                 // MAIL FROM
    std::vector<std::string> destinatarios;  // RCPT TO
    std::string dados;                     // DATA, as sent
    std::string usuario, senha;            // AUTH
    bool tlsNoLogin = false;               // the session was encrypted when it logged in
};

class SmtpFake {
public:
    // certificado/chave: PEM files of the server (127.0.0.1). implicito: TLS from the first byte.
    SmtpFake(std::string certificado, std::string chave, bool implicito = false);
    ~SmtpFake();
    void Start();
    void Stop();
    int Porta() const { return porta_; }
    // The server no longer offers STARTTLS.
    void SemTls(bool sem) { semTls_ = sem; }
    std::vector<SmtpMensagem> Mensagens() const;

private:
    void Atende(int socket);
    std::string certificado_, chave_;
    bool implicito_;
    std::atomic<bool> semTls_{false}, parar_{false};
    int escuta_ = -1, porta_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<SmtpMensagem> mensagens_;
};

}  // namespace vs::fakes
