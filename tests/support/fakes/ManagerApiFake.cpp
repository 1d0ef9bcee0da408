/*
 * Answers the manager service's HTTP paths from state a test sets, and turns the recorded requests
 * back into fields the test can check. The constructor installs the handlers, which run on the
 * server's threads and share the scripts, documents, DANFEs and modes with the setters through
 * mu_. A DANFE given as a function is drawn inside a request that needs it, with the lock released
 * meanwhile. Envios and ConsultasXml read the server's own record instead, so they do not take
 * mu_.
 */
#include "tests/support/fakes/ManagerApiFake.h"

#include <cctype>
#include <cstdlib>

namespace vs::fakes {

namespace {

// Turns %XX escapes into bytes; '+' becomes a blank only for form text, so a query keeps it as
// sent.
std::string Decodifica(const std::string& s, bool formulario) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // An escape needs two characters after the '%': "%41" has them and gives 'A', while a '%'
        // nearer the end is copied as it stands.
        if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else if (formulario && s[i] == '+') {
            out += ' ';
        } else {
            out += s[i];
        }
    }
    return out;
}

// "a=1&b=2" into its fields (split before decoding, as a peer must).
std::map<std::string, std::string> Campos(const std::string& texto, bool formulario) {
    std::map<std::string, std::string> m;
    size_t i = 0;
    // The bound takes in i == size, so empty text makes one pass over an empty part, which adds
    // nothing; the last part sets i to size + 1 and ends the loop.
    while (i <= texto.size()) {
        size_t fim = texto.find('&', i);
        if (fim == std::string::npos) fim = texto.size();
        std::string par = texto.substr(i, fim - i);
        size_t igual = par.find('=');
        // The first '=' divides name from value, so "a=b=c" gives a the value "b=c". A part
        // without '=' is dropped, and a repeated name keeps its last value.
        if (igual != std::string::npos) m[Decodifica(par.substr(0, igual), formulario)] = Decodifica(par.substr(igual + 1), formulario);
        i = fim + 1;
    }
    return m;
}

// A query field by its name in any case: the service reads "Url" and "url", "ChaveNota" and
// "chavenota" alike.
std::string Campo(const Request& q, const std::string& nome) {
    auto minusculas = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    for (const auto& [k, v] : Campos(q.query, false))
        if (minusculas(k) == minusculas(nome)) return v;
    return "";
}

}  // namespace

ManagerApiFake::ManagerApiFake() {
    // The server's threads read what the test thread sets: every access holds the lock.
    server_.On("POST", "/ManagerAPIWeb/nfe/envia", [this](const Request&) {
        std::lock_guard lock(mu_);
        Reply r;
        r.status = status_;
        r.contentType = "text/html; charset=utf-8";
        if (!respostas_.empty()) {
            // With two replies the indexes run 0, 1, 1, 1. The emptiness test above keeps size() -
            // 1 from wrapping round.
            r.body = respostas_[proxima_ < respostas_.size() ? proxima_ : respostas_.size() - 1];
            ++proxima_;
        }
        return r;
    });
    server_.On("GET", "/ManagerAPIWeb/nfe/xml", [this](const Request& q) {
        std::lock_guard lock(mu_);
        Reply r;
        r.contentType = "text/html; charset=utf-8";
        auto it = documentos_.find(q.Param("ChaveNota"));
        r.body = it != documentos_.end()
                     ? it->second
                     : "br.com.vendor.manager.EspdManNFeHandleNotFoundException|Documento nao encontrado|" + q.Param("ChaveNota");
        return r;
    });
    server_.On("GET", "/ManagerAPIWeb/nfe/imprime", [this](const Request& q) {
        // A unique_lock, because DanfePronta releases and retakes it around a drawing.
        std::unique_lock lock(mu_);
        Reply r;
        r.contentType = "text/plain; charset=utf-8";
        const std::string chave = Campo(q, "ChaveNota");
        // Url is tested first, so a request without Url=1 causes no drawing.
        const bool pronta = Campo(q, "Url") == "1" && DanfePronta(chave, lock);
        // Looked up only after DanfePronta, which may have erased the key or let other threads
        // change the map.
        auto it = danfes_.find(chave);
        if (!pronta || it == danfes_.end()) {
            r.body = "br.com.vendor.manager.EspdManNFeHandleNotFoundException|Documento nao encontrado|" + chave;
            return r;
        }
        r.body = it->second.endereco.empty() ? "http://127.0.0.1:" + std::to_string(server_.Port()) + "/danfe/" + it->first + ".pdf"
                                             : it->second.endereco;
        return r;
    });
    // The company certificate's expiry the service keeps, asked by the manager screens as
    // "modo?GETVENCIMENTOCERTIFICADO" ("dd/mm/yyyy hh:mm:ss"); "" when none was given. The mode
    // of each kind: "modo?getconfig" (also "GetConfig=1") answers its name and value lines,
    // "modo?Modo=" changes it; "modo?ImprimirUnidadeTributada=" 0 or 1 sets the DANFE's unit.
    server_.On("GET", "/ManagerAPIWeb/[a-z]+/modo", [this](const Request& q) {
        std::lock_guard lock(mu_);
        Reply r;
        r.contentType = "text/plain; charset=utf-8";
        // Cuts the kind out from between "/ManagerAPIWeb/" (15 characters) and "/modo" (5): the 23
        // characters of "/ManagerAPIWeb/nfe/modo" leave 23 - 20 = 3, "nfe".
        const std::string tipo = q.path.substr(15, q.path.size() - 20);
        // The lower-case copy serves only to recognise the command; values are cut from q.query at
        // the same offsets, which lowering does not shift.
        std::string consulta = q.query;
        for (char& c : consulta) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (consulta.rfind("getvencimentocertificado", 0) == 0) {
            r.body = vencimento_;
            return r;
        }
        if (consulta.rfind("getconfig", 0) == 0) {
            r.body = "ModoOperacao=" + Modo(tipo) + "\r\nAMBIENTE=2\r\nNumeroAutomatico=0\r\n";
            return r;
        }
        // whether the DANFE prints the taxable unit: kept for the next print, answered as taken
        if (consulta.rfind("imprimirunidadetributada=", 0) == 0) {
            // The whole rest of the raw query is the value, so "1&x=2" also gets 400 and changes
            // nothing.
            const std::string valor = q.query.substr(25);
            if (valor != "0" && valor != "1") {
                r.status = 400;
                return r;
            }
            unidadeTributada_[tipo] = valor;
            r.body = "OK|ImprimirUnidadeTributada=" + valor;
            return r;
        }
        if (consulta.rfind("modo=", 0) == 0) {
            // Everything after "modo=" is the mode: "Modo=scan" stores SCAN for this kind alone,
            // and getconfig and status then report it.
            std::string modo = Decodifica(q.query.substr(5), true);
            for (char& c : modo) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            modos_[tipo] = modo;
            r.body = "OK|Modo de operação alterado para " + modo;
            return r;
        }
        r.status = 404;
        return r;
    });
    // The service's status of a kind: its environment, mode and the authority's services.
    server_.On("GET", "/ManagerAPIWeb/[a-z]+/status", [this](const Request& q) {
        std::lock_guard lock(mu_);
        Reply r;
        r.contentType = "text/plain; charset=utf-8";
        // Here 22 is the prefix's 15 plus the 7 of "/status".
        const std::string tipo = q.path.substr(15, q.path.size() - 22);
        r.body = "[Status]\r\nAMBIENTE=2 - Homologação|\r\nMODOATUAL=" + Modo(tipo) +
                 "|\r\nSCAN=    Inativo|\r\nNORMAL=    Em operação|\r\n[Estatística]\r\nDocumentos=0\r\n";
        return r;
    });
    server_.On("GET", "/danfe/[0-9]+\\.pdf", [this](const Request& q) {
        std::unique_lock lock(mu_);
        Reply r;
        const std::string nome = q.path.substr(7);
        const std::string chave = nome.size() > 4 ? nome.substr(0, nome.size() - 4) : "";
        if (!DanfePronta(chave, lock)) {
            r.status = 404;
            return r;
        }
        r.contentType = "application/pdf";
        // DanfePronta returned true with the lock held, so the key is present. The PDF is served
        // here even when the key has an outside address.
        r.body = danfes_.find(chave)->second.pdf;
        return r;
    });
}

// Takes no lock: the handlers that call it already hold mu_, which a thread cannot lock twice.
std::string ManagerApiFake::Modo(const std::string& tipo) const {
    auto it = modos_.find(tipo);
    return it == modos_.end() ? "NORMAL" : it->second;
}

void ManagerApiFake::VencimentoCertificado(std::string DataHora) {
    std::lock_guard lock(mu_);
    vencimento_ = std::move(DataHora);
}

void ManagerApiFake::Danfe(const std::string& chave, std::string pdf, std::string Endereco) {
    std::lock_guard lock(mu_);
    // A null desenha marks the PDF as ready. The fresh number tells a drawing still under way for
    // this key that its result is out of date.
    danfes_[chave] = {std::move(pdf), std::move(Endereco), nullptr, ++vezes_};
}

void ManagerApiFake::Danfe(const std::string& chave, std::function<std::string()> desenha) {
    std::lock_guard lock(mu_);
    danfes_[chave] = {"", "", std::move(desenha), ++vezes_};
}

// Must be entered with the lock held and returns with it held, so the caller can use the entry at
// once. In between it is released for the drawing, letting other requests and setters go on.
bool ManagerApiFake::DanfePronta(const std::string& chave, std::unique_lock<std::mutex>& lock) {
    for (;;) {
        auto it = danfes_.find(chave);
        if (it == danfes_.end()) return false;
        if (!it->second.desenha) return true;
        // Copied, since the entry may be replaced or erased once the lock is released.
        const auto desenha = it->second.desenha;
        const unsigned vez = it->second.vez;
        std::string pdf;
        bool desenhada = true;
        lock.unlock();
        try {
            pdf = desenha();
        } catch (...) {
            desenhada = false;
        }
        lock.lock();
        // Found anew, as the old iterator may no longer be valid. If giving 3 was being drawn when
        // the key was given again as 4, the outcome of 3, even a failure, is discarded and the
        // loop goes on with 4.
        it = danfes_.find(chave);
        // Given again while it was drawn: the newer one is the key's.
        if (it == danfes_.end() || it->second.vez != vez) continue;
        if (!desenhada) {
            // Removing the key makes later requests find none, without trying the failed drawing
            // again.
            danfes_.erase(it);
            return false;
        }
        it->second.pdf = std::move(pdf);
        it->second.desenha = nullptr;
        return true;
    }
}

void ManagerApiFake::Documento(const std::string& chave, std::string xml) {
    std::lock_guard lock(mu_);
    documentos_[chave] = std::move(xml);
}

std::vector<Request> ManagerApiFake::ConsultasXml() const {
    std::vector<Request> out;
    for (const Request& r : server_.Requests())
        if (r.path == "/ManagerAPIWeb/nfe/xml") out.push_back(r);
    return out;
}

// Restarts at the first text and puts back status 200, undoing an earlier RespondeStatus.
void ManagerApiFake::Responde(std::vector<std::string> textos) {
    std::lock_guard lock(mu_);
    respostas_ = std::move(textos);
    proxima_ = 0;
    status_ = 200;
}

void ManagerApiFake::RespondeStatus(int status, std::string texto) {
    std::lock_guard lock(mu_);
    respostas_ = {std::move(texto)};
    proxima_ = 0;
    status_ = status;
}

std::vector<ManagerApiFake::Envio> ManagerApiFake::Envios() const {
    std::vector<Envio> out;
    for (const Request& r : server_.Requests()) {
        if (r.path != "/ManagerAPIWeb/nfe/envia") continue;
        Envio e;
        e.arquivo = Campos(r.body, true)["arquivo"];
        e.cookieBruto = r.Header("Cookie");
        e.contentType = r.Header("Content-Type");
        // The HTTP server hands header values over percent-decoded, so the fields are found by
        // their names in the order the service defines.
        std::string c = e.cookieBruto;
        const std::string prefixo = "ManagerAPIWeb=";
        if (c.rfind(prefixo, 0) == 0) {
            c = c.substr(prefixo.size());
            if (!c.empty() && c.back() == ';') c.pop_back();
            const char* nomes[] = {"cnpj", "grupo", "usuario", "senha"};
            size_t pos = 0;
            for (int i = 0; i < 4; ++i) {
                std::string marca = std::string(i ? "&" : "") + nomes[i] + "=";
                if (c.compare(pos, marca.size(), marca) != 0) break;
                size_t ini = pos + marca.size();
                // A value runs to the next field's marker, not to the next '&': in
                // "cnpj=1&grupo=a&b&usuario=u&senha=p&q" grupo is "a&b" and senha "p&q". When the
                // marker is missing the loop stops, keeping only the fields stored before.
                size_t fim = i < 3 ? c.find(std::string("&") + nomes[i + 1] + "=", ini) : c.size();
                if (fim == std::string::npos) break;
                e.cookie[nomes[i]] = c.substr(ini, fim - ini);
                pos = fim;
            }
        }
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace vs::fakes
