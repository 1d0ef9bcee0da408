/*
 * Answers GET and POST requests under "/ManagerAPIWeb/" from scripts looked up by path, first
 * query name or filter, and serves files under "/arquivos/". The setters fill the scripts and
 * files under the lock the handlers also take, so a test may change them while the server runs.
 * Pedidos rebuilds decoded requests from the server's record.
 */
#include "tests/support/fakes/ManagerServiceFake.h"

#include <cstdlib>

namespace vs::fakes {

std::string ManagerServiceFake::Decodifica(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Both digits must be present: "%20" gives a blank, while a cut-off "%2" at the end stays
        // as it is.
        if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else if (s[i] == '+') {
            out += ' ';
        } else {
            out += s[i];
        }
    }
    return out;
}

std::map<std::string, std::string> ManagerServiceFake::Campos(const std::string& texto) {
    std::map<std::string, std::string> m;
    size_t i = 0;
    while (i < texto.size()) {
        size_t fim = texto.find('&', i);
        if (fim == std::string::npos) fim = texto.size();
        std::string par = texto.substr(i, fim - i);
        size_t igual = par.find('=');
        // A bare name counts as a field with an empty value, so "GetConfig&x=1" gives GetConfig ""
        // and x "1"; empty parts are skipped.
        if (igual != std::string::npos)
            m[Decodifica(par.substr(0, igual))] = Decodifica(par.substr(igual + 1));
        else if (!par.empty())
            m[Decodifica(par)] = "";
        i = fim + 1;
    }
    return m;
}

// The name must match in case; an absent field and an empty one both give "".
std::string ManagerServiceFake::Pedido::Campo(const std::string& nome) const {
    auto it = campos.find(nome);
    return it == campos.end() ? std::string() : it->second;
}

ManagerServiceFake::ManagerServiceFake() {
    // The server's threads read the scripts and files the test thread sets: every access holds
    // the lock.
    auto responde = [this](const Request& q) {
        std::lock_guard lock(mu_);
        Reply r;
        r.contentType = "text/html; charset=utf-8";
        // A script for the path and its first query name ("/ManagerAPIWeb/nfe/modo?GetConfig")
        // comes before the path's own.
        std::string primeiro = q.query.substr(0, q.query.find_first_of("=&"));
        // The most specific script wins: "Filtro=handle%3D77" is looked up as path#handle=77, then
        // path?Filtro, then the bare path. The keys come from the query even for a POST.
        auto consulta = Campos(q.query);
        auto it = roteiros_.end();
        if (consulta.count("Filtro")) it = roteiros_.find(q.path + "#" + consulta["Filtro"]);
        if (it == roteiros_.end()) it = roteiros_.find(q.path + "?" + primeiro);
        if (primeiro.empty() || it == roteiros_.end()) it = roteiros_.find(q.path);
        if (it == roteiros_.end()) return r;
        Roteiro& rt = it->second;
        r.status = rt.status;
        // The delay is handed over in the reply, not waited out here, where it would hold the
        // lock.
        r.delayMs = rt.atrasoMs;
        if (!rt.respostas.empty()) {
            r.body = rt.respostas[rt.proxima < rt.respostas.size() ? rt.proxima : rt.respostas.size() - 1];
            ++rt.proxima;
        }
        return r;
    };
    // GET and POST share the scripts and their counters, so both methods on one path use up the
    // same sequence.
    server_.On("GET", "/ManagerAPIWeb/.*", responde);
    server_.On("GET", "/arquivos/.*", [this](const Request& q) {
        std::lock_guard lock(mu_);
        Reply r;
        auto it = arquivos_.find(q.path);
        if (it == arquivos_.end()) r.status = 404;
        else r.body = it->second;
        return r;
    });
    server_.On("POST", "/ManagerAPIWeb/.*", responde);
}

void ManagerServiceFake::Responde(const std::string& caminho, std::vector<std::string> textos) {
    std::lock_guard lock(mu_);
    // Only the texts and the position are replaced; a delay or status set earlier for this key
    // stays.
    Roteiro& rt = roteiros_[caminho];
    rt.respostas = std::move(textos);
    rt.proxima = 0;
}

void ManagerServiceFake::RespondeFiltro(const std::string& caminho, const std::string& filtro,
                                        std::vector<std::string> textos) {
    // Takes no lock itself, because Responde locks mu_ and a second lock by the same thread would
    // deadlock.
    Responde(caminho + "#" + filtro, std::move(textos));
}

void ManagerServiceFake::Arquivo(const std::string& caminho, const std::string& conteudo) {
    std::lock_guard lock(mu_);
    // The path must begin with "/arquivos/" for the handler to be reached, and is compared without
    // the query.
    arquivos_[caminho] = conteudo;
}

void ManagerServiceFake::Atraso(const std::string& caminho, int ms) {
    std::lock_guard lock(mu_);
    // Belongs to the script under this exact key, which is created if missing: a delay on the bare
    // path does not reach a "?" or "#" script.
    roteiros_[caminho].atrasoMs = ms;
}
void ManagerServiceFake::Status(const std::string& caminho, int status) {
    std::lock_guard lock(mu_);
    roteiros_[caminho].status = status;
}

std::vector<ManagerServiceFake::Pedido> ManagerServiceFake::Pedidos() const {
    std::vector<Pedido> out;
    for (const Request& r : server_.Requests()) {
        Pedido p;
        p.metodo = r.method;
        p.caminho = r.path;
        p.consulta = r.query;
        p.corpo = r.body;
        // For a POST the fields come from the body alone; its query is left raw in consulta.
        p.campos = Campos(r.method == "POST" ? r.body : r.query);
        p.cookieBruto = r.Header("Cookie");
        std::string c = p.cookieBruto;
        const std::string prefixo = "ManagerAPIWeb=";
        if (c.rfind(prefixo, 0) == 0) {
            c = c.substr(prefixo.size());
            if (!c.empty() && c.back() == ';') c.pop_back();
            // The HTTP server hands header values over decoded: the fields are found by their
            // names in the service's order, the password running to the end.
            const char* nomes[] = {"cnpj", "grupo", "usuario", "senha"};
            size_t pos = 0;
            for (int i = 0; i < 4; ++i) {
                std::string marca = std::string(i ? "&" : "") + nomes[i] + "=";
                if (c.compare(pos, marca.size(), marca) != 0) break;
                size_t ini = pos + marca.size();
                // Looking for the next marker lets a value contain '&'. If "&grupo=" is missing,
                // even cnpj is not stored.
                size_t fim = i < 3 ? c.find(std::string("&") + nomes[i + 1] + "=", ini) : c.size();
                if (fim == std::string::npos) break;
                p.cookie[nomes[i]] = c.substr(ini, fim - ini);
                pos = fim;
            }
        }
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<ManagerServiceFake::Pedido> ManagerServiceFake::Pedidos(const std::string& caminho) const {
    std::vector<Pedido> out;
    for (Pedido& p : Pedidos())
        if (p.caminho == caminho) out.push_back(std::move(p));
    return out;
}

}  // namespace vs::fakes
