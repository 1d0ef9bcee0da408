// The demo's stand-in for the traceability provider's library (envioXML: service address, order
// document, login, password; the service's reply). It keeps the service's checks: the login the
// host made up for the run (VS_SAFETRACE_DEMO_SENHA), an address, and an order document; it
// answers as the service does, in plain text, a refusal holding "FALHA".
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
thread_local std::string resposta;

bool Contem(const char* texto, const char* parte) { return texto && std::strstr(texto, parte) != nullptr; }

// The value of the first <numeroPedido> of the document, "" when none.
std::string NumeroPedido(const std::string& xml) {
    const std::string abre = "<numeroPedido>", fecha = "</numeroPedido>";
    const size_t i = xml.find(abre);
    if (i == std::string::npos) return "";
    const size_t f = xml.find(fecha, i);
    return f == std::string::npos ? "" : xml.substr(i + abre.size(), f - i - abre.size());
}
}  // namespace

extern "C" __attribute__((visibility("default"))) const char* envioXML(const char* url, const char* xml,
                                                                         const char* login, const char* senha) {
    const char* esperada = std::getenv("VS_SAFETRACE_DEMO_SENHA");
    if (!esperada || !*esperada || !login || !senha || std::strcmp(login, "campoalto") != 0 ||
        std::strcmp(senha, esperada) != 0) {
        resposta = "FALHA: usuario ou senha invalidos";
    } else if (!url || !*url) {
        resposta = "FALHA: endereco do servico ausente";
    } else if (!Contem(xml, "<pedido")) {
        resposta = "FALHA: documento sem pedido";
    } else {
        const std::string numero = NumeroPedido(xml);
        resposta = numero.empty() ? "FALHA: pedido sem numeroPedido" : "Pedido " + numero + " recebido";
    }
    return resposta.c_str();
}
