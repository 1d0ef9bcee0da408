#include "tests/support/fakes/SmtpFake.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>
#include <strings.h>

namespace vs::fakes {

namespace {

std::string Base64Dec(const std::string& t) {
    std::string out(t.size(), '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()), reinterpret_cast<const unsigned char*>(t.data()),
                            static_cast<int>(t.size()));
    if (n < 0) return "";
    size_t pad = 0;
    while (pad < t.size() && t[t.size() - 1 - pad] == '=') ++pad;
    out.resize(static_cast<size_t>(n) - pad);
    return out;
}

// One connection, plain or encrypted.
class Conexao {
public:
    explicit Conexao(int s) : s_(s) {}
    ~Conexao() {
        if (ssl_) {
            SSL_shutdown(ssl_);
            SSL_free(ssl_);
        }
        if (ctx_) SSL_CTX_free(ctx_);
        close(s_);
    }
    bool Tls(const std::string& cert, const std::string& chave) {
        ctx_ = SSL_CTX_new(TLS_server_method());
        if (SSL_CTX_use_certificate_file(ctx_, cert.c_str(), SSL_FILETYPE_PEM) != 1 ||
            SSL_CTX_use_PrivateKey_file(ctx_, chave.c_str(), SSL_FILETYPE_PEM) != 1)
            return false;
        ssl_ = SSL_new(ctx_);
        SSL_set_fd(ssl_, s_);
        buffer_.clear();
        return SSL_accept(ssl_) == 1;
    }
    bool Cifrada() const { return ssl_ != nullptr; }
    void Envia(const std::string& linha) {
        std::string t = linha + "\r\n";
        if (ssl_) SSL_write(ssl_, t.data(), static_cast<int>(t.size()));
        else (void)!write(s_, t.data(), t.size());
    }
    // A line without its CR LF; false when the peer is gone.
    bool Linha(std::string& l) {
        for (;;) {
            size_t p = buffer_.find("\r\n");
            if (p != std::string::npos) {
                l = buffer_.substr(0, p);
                buffer_.erase(0, p + 2);
                return true;
            }
            pollfd pf{s_, POLLIN, 0};
            if (!(ssl_ && SSL_pending(ssl_) > 0) && poll(&pf, 1, 10000) <= 0) return false;
            char b[4096];
            int n = ssl_ ? SSL_read(ssl_, b, sizeof b) : static_cast<int>(read(s_, b, sizeof b));
            if (n <= 0) return false;
            buffer_.append(b, static_cast<size_t>(n));
        }
    }

private:
    int s_;
    SSL_CTX* ctx_ = nullptr;
    SSL* ssl_ = nullptr;
    std::string buffer_;
};

std::string Endereco(const std::string& linha) {
    size_t a = linha.find('<'), b = linha.find('>');
    return a == std::string::npos || b == std::string::npos ? "" : linha.substr(a + 1, b - a - 1);
}

bool Comeca(const std::string& l, const char* p) { return strncasecmp(l.c_str(), p, std::char_traits<char>::length(p)) == 0; }

}  // namespace

SmtpFake::SmtpFake(std::string certificado, std::string chave, bool implicito)
    : certificado_(std::move(certificado)), chave_(std::move(chave)), implicito_(implicito) {}

SmtpFake::~SmtpFake() { Stop(); }

void SmtpFake::Start() {
    escuta_ = socket(AF_INET, SOCK_STREAM, 0);
    int um = 1;
    setsockopt(escuta_, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(escuta_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(escuta_, 4) != 0)
        throw std::runtime_error("SmtpFake: cannot listen");
    socklen_t n = sizeof a;
    getsockname(escuta_, reinterpret_cast<sockaddr*>(&a), &n);
    porta_ = ntohs(a.sin_port);
    thread_ = std::thread([this] {
        while (!parar_) {
            pollfd pf{escuta_, POLLIN, 0};
            if (poll(&pf, 1, 100) <= 0) continue;
            int s = accept(escuta_, nullptr, nullptr);
            if (s >= 0) Atende(s);
        }
    });
}

void SmtpFake::Stop() {
    parar_ = true;
    if (thread_.joinable()) thread_.join();
    if (escuta_ >= 0) close(escuta_);
    escuta_ = -1;
}

std::vector<SmtpMensagem> SmtpFake::Mensagens() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return mensagens_;
}

void SmtpFake::Atende(int socket) {
    Conexao c(socket);
    if (implicito_ && !c.Tls(certificado_, chave_)) return;
    c.Envia("220 smtp.fake ESMTP");
    SmtpMensagem m;
    std::string l;
    while (c.Linha(l)) {
        if (Comeca(l, "EHLO") || Comeca(l, "HELO")) {
            c.Envia("250-smtp.fake");
            if (!c.Cifrada() && !semTls_) c.Envia("250-STARTTLS");
            c.Envia("250-AUTH PLAIN LOGIN");
            c.Envia("250 8BITMIME");
        } else if (Comeca(l, "STARTTLS")) {
            c.Envia("220 Ready to start TLS");
            if (!c.Tls(certificado_, chave_)) return;
        } else if (Comeca(l, "AUTH PLAIN")) {
            std::string arg = l.size() > 11 ? l.substr(11) : "";
            if (arg.empty()) {
                c.Envia("334 ");
                if (!c.Linha(arg)) return;
            }
            std::string t = Base64Dec(arg);
            size_t a = t.find('\0'), b = t.find('\0', a + 1);
            if (a != std::string::npos && b != std::string::npos) m.usuario = t.substr(a + 1, b - a - 1), m.senha = t.substr(b + 1);
            m.tlsNoLogin = c.Cifrada();
            c.Envia("235 Authentication successful");
        } else if (Comeca(l, "AUTH LOGIN")) {
            std::string u, p;
            c.Envia("334 VXNlcm5hbWU6");
            if (!c.Linha(u)) return;
            c.Envia("334 UGFzc3dvcmQ6");
            if (!c.Linha(p)) return;
            m.usuario = Base64Dec(u), m.senha = Base64Dec(p), m.tlsNoLogin = c.Cifrada();
            c.Envia("235 Authentication successful");
        } else if (Comeca(l, "MAIL FROM")) {
            m.remetente = Endereco(l);
            c.Envia("250 OK");
        } else if (Comeca(l, "RCPT TO")) {
            m.destinatarios.push_back(Endereco(l));
            c.Envia("250 OK");
        } else if (Comeca(l, "DATA")) {
            c.Envia("354 End data with <CR><LF>.<CR><LF>");
            std::string d;
            while (c.Linha(l) && l != ".") d += l + "\r\n";
            m.dados = d;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                mensagens_.push_back(m);
            }
            c.Envia("250 OK queued");
        } else if (Comeca(l, "QUIT")) {
            c.Envia("221 Bye");
            return;
        } else if (Comeca(l, "RSET") || Comeca(l, "NOOP")) {
            c.Envia("250 OK");
        } else {
            c.Envia("502 Command not implemented");
        }
    }
}

}  // namespace vs::fakes
