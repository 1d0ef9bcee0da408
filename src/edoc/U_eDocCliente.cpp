#include "src/edoc/U_eDocCliente.h"

#include <cctype>

#include "platform/data/DB.h"
#include "platform/net/Http.h"
#include "platform/rtl/SysUtils.h"

namespace {

std::string Texto(TDataSet& p, const char* campo) {
    TField* f = p.FindField(campo);
    return f && !f->IsNull() ? Trim(f->AsString()) : std::string();
}

int Segundos(TDataSet& p, const char* campo, int padrao) {
    TField* f = p.FindField(campo);
    if (!f || f->IsNull()) return padrao;
    int v = f->AsInteger();
    return v > 0 ? v : padrao;
}

const char* kHex = "0123456789ABCDEF";

void Percent(std::string& out, unsigned char c) {
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

// Where the service's exception text starts: the word in any case.
bool TemException(const std::string& r) { return AnsiUpperCase(r).find("EXCEPTION") != std::string::npos; }

}  // namespace

std::string TClienteManagerEdoc::Codifica(const std::string& valor) {
    std::string out;
    for (unsigned char c : valor) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~')
            out += static_cast<char>(c);
        else
            Percent(out, c);
    }
    return out;
}

std::string TClienteManagerEdoc::CodificaEmail(const std::string& texto) {
    std::string out;
    for (unsigned char c : texto) {
        if (c < 128 && (std::isalnum(c) || std::string_view("!$'()*-.@_").find(static_cast<char>(c)) != std::string_view::npos))
            out += static_cast<char>(c);
        else if (c == ' ')
            out += '+';
        else
            Percent(out, c);
    }
    return out;
}

void TClienteManagerEdoc::Configura(TDataSet& p, const Variant& CNPJ) {
    const std::pair<const char*, const char*> obrigatorios[] = {
        {"EDOC_HOST", "Atenção! Host não configurado!"},       {"EDOC_PORTA", "Atenção! Porta não configurada!"},
        {"EDOC_GRUPO", "Atenção! Grupo não configurado!"},     {"EDOC_USUARIO", "Atenção! Usuario não configurado!"},
        {"EDOC_SENHA", "Atenção! Senha não configurada!"},     {"EDOC_DELIMITADOR", "Atenção! Delimitador não configurado!"},
    };
    for (const auto& [campo, mensagem] : obrigatorios) {
        TField* f = p.FindField(campo);
        if (p.IsEmpty() || !f || f->IsNull()) throw Exception(mensagem);
    }
    // The delimiter is taken as written: a blank may be the separator.
    std::string delim = p.FieldByName("EDOC_DELIMITADOR")->AsString();
    std::string cnpj = CNPJ.IsNullOrEmpty() ? Texto(p, "CNPJ") : VarToStr(CNPJ);
    Configura(Texto(p, "EDOC_HOST"), Texto(p, "EDOC_PORTA"), Texto(p, "EDOC_GRUPO"), Texto(p, "EDOC_USUARIO"),
              p.FieldByName("EDOC_SENHA")->AsString(), delim, cnpj, Segundos(p, "EDOC_TEMPO_CONEXAO", TempoConexaoPadrao),
              Segundos(p, "EDOC_TEMPO_RESPOSTA", TempoRespostaPadrao));
}

void TClienteManagerEdoc::Configura(const std::string& host, const std::string& porta, const std::string& grupo,
                                    const std::string& usuario, const std::string& senha, const std::string& delim,
                                    const std::string& cnpj, int tempoConexao, int tempoResposta) {
    std::string h = host;
    std::string esquema = "http://";
    if (AnsiUpperCase(h.substr(0, 8)) == "HTTPS://") {
        esquema = "https://";
        h = h.substr(8);
    } else if (AnsiUpperCase(h.substr(0, 7)) == "HTTP://") {
        h = h.substr(7);
    }
    while (!h.empty() && h.back() == '/') h.pop_back();
    ServerURL = esquema + h + ":" + porta;
    delimitador = delim;
    grupo_ = grupo;
    cnpj_ = cnpj;
    cookie_ = "ManagerAPIWeb=cnpj=" + Codifica(cnpj) + "&grupo=" + Codifica(grupo) + "&usuario=" + Codifica(usuario) +
              "&senha=" + Codifica(senha) + ";";
    tempoConexao_ = tempoConexao > 0 ? tempoConexao : TempoConexaoPadrao;
    tempoResposta_ = tempoResposta > 0 ? tempoResposta : TempoRespostaPadrao;
}

std::string TClienteManagerEdoc::Envia(const std::string& metodo, const std::string& caminho,
                                       const std::string& corpo) const {
    vs::net::THttpRequest req;
    req.Method = metodo;
    req.Url = ServerURL + caminho;
    req.ConnectTimeoutMs = tempoConexao_ * 1000;
    req.TimeoutMs = tempoResposta_ * 1000;
    req.FollowRedirects = false;
    if (metodo == "POST") {
        req.Body = corpo;
        req.SetHeader("Content-Type", "application/x-www-form-urlencoded");
    }
    req.SetHeader("Content-Language", "pt-br");
    req.SetHeader("Accept", "*/*");
    req.SetHeader("Cookie", cookie_);
    vs::net::THttpResponse r;
    try {
        r = vs::net::THttpClient().Send(req);
    } catch (const vs::net::ENetTimeout&) {
        throw Exception("Atenção! O Manager eDoc não respondeu dentro do tempo configurado (" +
                        std::to_string(tempoResposta_) + " segundos). Verifique se ele está ativo.");
    }
    if (!r.IsSuccess())
        throw Exception("HTTP/1.1 " + std::to_string(r.StatusCode) + (r.StatusText.empty() ? "" : " " + r.StatusText));
    return r.Body;
}

std::string TClienteManagerEdoc::Get(const std::string& caminho) const { return Envia("GET", caminho, ""); }

std::string TClienteManagerEdoc::Post(const std::string& caminho, const TCamposManager& campos) const {
    std::string corpo;
    for (const auto& [nome, valor] : campos) {
        if (!corpo.empty()) corpo += '&';
        corpo += Codifica(nome) + "=" + Codifica(valor);
    }
    return Envia("POST", caminho, corpo);
}

std::string TClienteManagerEdoc::PostEmail(const std::string& caminho, const TCamposManager& campos) const {
    std::string texto;
    for (const auto& [nome, valor] : campos) {
        if (valor.empty()) continue;
        texto += nome + "=" + valor + "\r\n";
    }
    return Envia("POST", caminho, CodificaEmail(texto));
}

bool TClienteManagerEdoc::validaExceptionSemRetornarExcecao(const std::string& Retorno) const {
    return TemException(Retorno);
}

void TClienteManagerEdoc::validaException(const std::string& Retorno) const {
    if (!TemException(Retorno)) return;
    std::string resto = Retorno, classe;
    size_t p = delimitador.empty() ? std::string::npos : resto.find(delimitador);
    if (p != std::string::npos) {
        resto = resto.substr(p + delimitador.size());
        size_t q = resto.find(delimitador);
        if (q != std::string::npos) {
            classe = resto.substr(0, q);
            resto = resto.substr(q + delimitador.size());
        } else {
            classe = resto;
            resto.clear();
        }
    }
    throw Exception(classe + " " + resto);
}

std::string TClienteManagerEdoc::TextoRetorno(const std::string& Retorno) const {
    size_t p = delimitador.empty() ? std::string::npos : Retorno.find(delimitador);
    return Trim(p == std::string::npos ? Retorno : Retorno.substr(p + delimitador.size()));
}
