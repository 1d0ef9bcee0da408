/*
 * Takes boletos in batches, gives each an id ("pb1", "pb2"...) and keeps the accepted ones in
 * registrados_, which the state query reads and the discard empties. Printing has two steps: a
 * request answers a protocol that carries the boleto's id, and a GET on that protocol returns a
 * generated PDF. The marks set by Falha and Processando steer the answers for chosen ids. Handlers
 * and test calls share these sets under m_.
 */
#include "tests/support/fakes/PlugBoletoFake.h"

#include <cstdio>
#include <vector>

#include <nlohmann/json.hpp>

namespace vs::fakes {

using json = nlohmann::json;

namespace {
Reply Json(int status, const json& j) {
    Reply r;
    r.status = status;
    r.body = j.dump();
    r.contentType = "application/json";
    return r;
}
// The service reads its bodies in the ANSI code page (Windows-1252; Latin-1 for the letters used).
std::string Ansi(const std::string& b) {
    // Widens each byte from 0x80 up into its two-byte UTF-8 form, since the JSON parser throws on
    // invalid UTF-8. Example: 0xE7 (ç) becomes 0xC3 0xA7. A body already in UTF-8 would be encoded
    // twice and its accents would come out changed.
    std::string r;
    for (unsigned char c : b) {
        if (c < 0x80) r += static_cast<char>(c);
        else {
            r += static_cast<char>(0xC0 | (c >> 6));
            r += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return r;
}
}  // namespace

namespace {
// The service's PDF of a boleto: a whole one-page document (objects, cross-reference table,
// trailer) that names the boleto, as a PDF reader or merger takes it.
std::string PdfDoBoleto(const std::string& id) {
    const std::string texto = "BT /F1 12 Tf 72 760 Td (Boleto " + id + ") Tj ET";
    // Position fixes the number: the entry at index i is written as object i + 1, and references
    // such as "4 0 R" rely on it, so reordering the list breaks them. /Length is the exact byte
    // count of the text between the stream line breaks.
    const std::vector<std::string> objetos = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>",
        "<< /Length " + std::to_string(texto.size()) + " >>\nstream\n" + texto + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> posicoes;
    for (size_t i = 0; i < objetos.size(); ++i) {
        // The offset is taken before the object is appended, as the cross-reference table must
        // point at its first byte; the first is 9, the length of the header line.
        posicoes.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objetos[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    // Five objects plus the free entry 0 give "0 6". Each entry must be exactly 20 bytes, hence
    // the space before the line break.
    pdf += "xref\n0 " + std::to_string(objetos.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t p : posicoes) {
        // Room for the 20 bytes of an entry and the terminator.
        char linha[24];
        std::snprintf(linha, sizeof linha, "%010zu 00000 n \n", p);
        pdf += linha;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objetos.size() + 1) + " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) +
           "\n%%EOF\n";
    return pdf;
}
}  // namespace

PlugBoletoFake::PlugBoletoFake() {
    // Compares with the public fields at each request, so a test can change them later. Handlers
    // copy this lambda, as it is local to the constructor.
    auto autorizado = [this](const Request& r) { return r.Header("cnpj-sh") == CnpjSH && r.Header("token-sh") == TokenSH; };
    server_.On("POST", "/api/v1/boletos/lote", [this, autorizado](const Request& r) {
        if (!autorizado(r)) return Json(401, {{"_status", "erro"}, {"_mensagem", "Token inválido"}});
        json lote;
        try {
            lote = json::parse(Ansi(r.body));
        } catch (const std::exception&) {
            return Json(400, {{"_status", "erro"}, {"_mensagem", "JSON inválido"}});
        }
        json sucesso = json::array(), falha = json::array();
        // The numbers "400" and "403" make the whole batch fail at that point; boletos handled
        // earlier in the loop stay registered although the reply does not list them.
        for (const json& b : lote) {
            std::string nn = b.value("TituloNossoNumero", "");
            if (nn == "400") return Json(400, {{"_status", "erro"}, {"_mensagem", "Campos obrigatórios"}});
            if (nn == "403") return Json(403, {{"_status", "erro"}, {"_mensagem", "Conta inválida"}});
            std::lock_guard<std::mutex> l(m_);
            // A refused boleto uses up an id too: if the second of three has no SacadoNome, a new
            // fake registers pb1 and pb3.
            std::string id = "pb" + std::to_string(proximo_++);
            if (b.value("SacadoNome", "").empty()) {
                json f = {{"_dados", json::object()}, {"_erro", {{"erros", {{"SacadoNome", "Campo obrigatório"}}}}}};
                // Only this number gets an id with its failure; the id is still not registered.
                if (nn == "falhacomid") f["_dados"]["idintegracao"] = id;
                falha.push_back(f);
            } else {
                registrados_.insert(id);
                sucesso.push_back({{"idintegracao", id}, {"situacao", "SALVO"}, {"TituloNossoNumero", nn}});
            }
        }
        // Answers "sucesso" even when every boleto failed; the outcome of each is in the two
        // lists.
        return Json(200, {{"_status", "sucesso"}, {"_dados", {{"_sucesso", sucesso}, {"_falha", falha}}}});
    });
    server_.On("GET", "/api/v1/boletos", [this, autorizado](const Request& r) {
        if (!autorizado(r)) return Json(401, {{"_status", "erro"}});
        std::string id = r.Param("IdIntegracao");
        if (id.empty()) id = r.Param("idIntegracao");
        std::lock_guard<std::mutex> l(m_);
        json dados = json::array();
        // An unknown or discarded id gives 200 with an empty list, not an error.
        if (registrados_.count(id))
            dados.push_back({{"IdIntegracao", id}, {"situacao", falhas_.count(id) ? "FALHA" : "REGISTRADO"},
                             {"motivo", falhas_.count(id) ? "Cedente sem convênio" : ""}});
        return Json(200, {{"_status", "sucesso"}, {"_dados", dados}});
    });
    server_.On("POST", "/api/v1/boletos/impressao/lote", [this, autorizado](const Request& r) {
        if (!autorizado(r)) return Json(401, {{"_status", "erro"}});
        json p = json::parse(r.body);
        // Only the first id of the array counts: one protocol per request.
        std::string id = p["Boletos"].at(0).get<std::string>();
        std::lock_guard<std::mutex> l(m_);
        if (falhas_.count(id)) return Json(200, {{"_status", "FALHA"}, {"_mensagem", "Boleto em FALHA"}});
        // The id travels inside the protocol ("prot-pb3"), so no table of protocols is kept.
        json d = {{"protocolo", "prot-" + id}};
        if (processando_.count(id)) d["situacao"] = "PROCESSANDO";
        return Json(200, {{"_status", "sucesso"}, {"_dados", d}});
    });
    server_.On("GET", "/api/v1/boletos/impressao/lote/prot-.*", [this](const Request& r) {
        std::string id = r.path.substr(r.path.find("prot-") + 5);
        Reply rep;
        std::lock_guard<std::mutex> l(m_);
        // A mark in processando_ is never cleared, so polling a marked boleto keeps getting this
        // answer.
        rep.body = processando_.count(id) ? std::string("{\"_status\":\"PROCESSANDO\"}") : PdfDoBoleto(id);
        rep.contentType = processando_.count(id) ? "application/json" : "application/pdf";
        return rep;
    });
    server_.On("POST", "/api/v1/boletos/descarta/lote", [this, autorizado](const Request& r) {
        if (!autorizado(r)) return Json(401, {{"_status", "erro"}});
        std::lock_guard<std::mutex> l(m_);
        // The body is a bare array of ids; erasing an unknown one does nothing.
        for (const json& id : json::parse(r.body)) registrados_.erase(id.get<std::string>());
        return Json(200, {{"_status", "sucesso"}, {"_dados", {{"_sucesso", json::array()}}}});
    });
}

void PlugBoletoFake::Falha(const std::string& id) {
    std::lock_guard<std::mutex> l(m_);
    falhas_.insert(id);
}
void PlugBoletoFake::Processando(const std::string& id) {
    std::lock_guard<std::mutex> l(m_);
    processando_.insert(id);
}
std::set<std::string> PlugBoletoFake::Registrados() const {
    std::lock_guard<std::mutex> l(m_);
    // Returns a copy, which the caller can walk without the lock.
    return registrados_;
}
void PlugBoletoFake::Esquece(const std::string& id) {
    std::lock_guard<std::mutex> l(m_);
    // Removes only the registration; marks from Falha and Processando remain.
    registrados_.erase(id);
}

}  // namespace vs::fakes
