#include "src/banking/PixCDPSP.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/os/Folders.h"
#include "platform/rtl/SysUtils.h"

using json = nlohmann::json;

namespace {

// Reversible scrambling of a credential held in memory under its own key.
std::string Embaralha(const std::string& s, const std::string& chave) {
    std::string r = s;
    for (size_t i = 0; i < r.size(); ++i) r[i] = static_cast<char>(r[i] ^ chave[i % chave.size()] ^ static_cast<char>(0x5A + i));
    return r;
}
std::string ChaveDoMomento() { return FormatDateTime("hhnnsszzz", Now()); }

// The reply's body inflated (zlib or gzip, else raw deflate as some servers send it); the body
// as it came when it is neither. Never more than `limite` bytes: a small reply must not inflate
// into all the memory there is.
std::string Descomprime(const std::string& dados, size_t limite) {
    for (int janela : {15 + 32, -15}) {
        z_stream z{};
        if (inflateInit2(&z, janela) != Z_OK) return dados;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.data()));
        z.avail_in = static_cast<uInt>(dados.size());
        std::string out;
        char buf[16384];
        int r = Z_OK;
        do {
            z.next_out = reinterpret_cast<Bytef*>(buf);
            z.avail_out = sizeof buf;
            r = inflate(&z, Z_NO_FLUSH);
            if (r != Z_OK && r != Z_STREAM_END) break;
            if (sizeof buf - z.avail_out > limite - out.size()) {
                inflateEnd(&z);
                throw EPixHttpException("Resposta descompactada maior que o limite de " + std::to_string(limite) + " bytes");
            }
            out.append(buf, sizeof buf - z.avail_out);
            if (r == Z_OK && z.avail_in == 0 && z.avail_out != 0) r = Z_DATA_ERROR;  // the stream ended early
        } while (r == Z_OK);
        inflateEnd(&z);
        if (r == Z_STREAM_END) return out;
    }
    return dados;
}

std::string HeadersTexto(const vs::net::THttpHeaders& h) {
    std::string s;
    for (auto& [n, v] : h) s += (s.empty() ? "" : "\n") + n + ": " + v;
    return s;
}


std::string Str(const json& j, const char* k) {
    auto it = j.find(k);
    if (it == j.end() || it->is_null()) return "";
    return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace

std::string PercentEncode(const std::string& s) {
    std::string r;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') r += static_cast<char>(c);
        else {
            char b[4];
            std::snprintf(b, sizeof b, "%%%02X", c);
            r += b;
        }
    }
    return r;
}

std::string PercentDecode(const std::string& s) {
    std::string r;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            r += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else if (s[i] == '+') r += ' ';
        else r += s[i];
    }
    return r;
}

std::string TQueryParams::AsURL() const {
    std::string r;
    for (auto& [n, v] : Itens)
        if (!n.empty()) r += (r.empty() ? "" : "&") + PercentEncode(n) + "=" + PercentEncode(v);
    return r;
}

void TQueryParams::SetAsURL(const std::string& Texto) {
    Itens.clear();
    std::string t = Trim(Texto);
    if (!t.empty() && t[0] == '?') t.erase(0, 1);
    size_t i = 0;
    while (i <= t.size() && !t.empty()) {
        size_t j = t.find('&', i);
        std::string par = t.substr(i, j == std::string::npos ? std::string::npos : j - i);
        size_t e = par.find('=');
        Itens.emplace_back(PercentDecode(par.substr(0, e)), e == std::string::npos ? "" : PercentDecode(par.substr(e + 1)));
        if (j == std::string::npos) break;
        i = j + 1;
    }
}

// ---------------------------------------------------------------- PSP

TPSPCertificate::TPSPCertificate() : epLoc_(std::make_unique<TPixEndPointLoc>(this)) {}

TPSPCertificate::~TPSPCertificate() = default;

void TPSPCertificate::VerificarPixCDAtribuido() const {
    if (!PixCD()) throw EPixException("Componente PSP não atribuido");
}

void TPSPCertificate::Log(const std::string& Linha, int Nivel) {
    if (PixCD()) PixCD()->RegistrarLog(Linha, Nivel);
}

void TPSPCertificate::SetChavePIX(const std::string& Valor) {
    if (Valor == ChavePIX) return;
    TPixTipoChave t = DetectarTipoChavePix(Valor);
    if (t == tchNenhuma) throw EPixException("Chave Inválida: " + Valor);
    ChavePIX = Trim(Valor);
    tipoChave_ = t;
}

std::string TPSPCertificate::ClientID() const { return Embaralha(clientId_, chaveId_); }
std::string TPSPCertificate::ClientSecret() const { return Embaralha(clientSecret_, chaveSecret_); }
std::string TPSPCertificate::SenhaPFX() const { return Embaralha(senhaPfx_, chaveSenha_); }
void TPSPCertificate::SetClientID(const std::string& v) {
    if (v == ClientID()) return;
    chaveId_ = ChaveDoMomento();
    clientId_ = Embaralha(v, chaveId_);
    autenticado_ = false;
}
void TPSPCertificate::SetClientSecret(const std::string& v) {
    if (v == ClientSecret()) return;
    chaveSecret_ = ChaveDoMomento();
    clientSecret_ = Embaralha(v, chaveSecret_);
    autenticado_ = false;
}
void TPSPCertificate::SetSenhaPFX(const std::string& v) {
    chaveSenha_ = ChaveDoMomento();
    senhaPfx_ = Embaralha(v, chaveSenha_);
}
void TPSPCertificate::SetArquivoCertificado(const std::string& v) { arqCertificado_ = Trim(v); certificado_.clear(); }
void TPSPCertificate::SetArquivoChavePrivada(const std::string& v) { arqChave_ = Trim(v); chavePrivada_.clear(); }
void TPSPCertificate::SetArquivoPFX(const std::string& v) { arqPfx_ = Trim(v); pfx_.clear(); }
void TPSPCertificate::SetCertificado(const std::string& v) { certificado_ = v; arqCertificado_.clear(); }
void TPSPCertificate::SetChavePrivada(const std::string& v) { chavePrivada_ = v; arqChave_.clear(); }
void TPSPCertificate::SetPFX(const std::string& v) { pfx_ = v; arqPfx_.clear(); }

std::string TPSPCertificate::ObterURLAmbiente(TPixCDAmbienteLoc) {
    throw EPixHttpException(std::string("Método ObterURLAmbiente não implementado na Classe ") + ClassName());
}

std::string TPSPCertificate::Mascarado(const std::string& Texto) const {
    std::string r = Texto;
    // Tokens and secrets inside JSON answers and form bodies, whatever their value.
    for (const char* campo : {"access_token", "refresh_token", "client_secret"}) {
        std::string chave = std::string("\"") + campo + "\"";
        for (size_t p = r.find(chave); p != std::string::npos; p = r.find(chave, p + 1)) {
            size_t a = r.find('"', r.find(':', p + chave.size()) + 1);
            size_t b = a == std::string::npos ? a : r.find('"', a + 1);
            if (b != std::string::npos) r.replace(a + 1, b - a - 1, "***");
        }
        std::string form = std::string(campo) + "=";
        for (size_t p = r.find(form); p != std::string::npos; p = r.find(form, p + 1)) {
            size_t e = r.find('&', p);
            r.replace(p + form.size(), (e == std::string::npos ? r.size() : e) - p - form.size(), "***");
        }
    }
    for (const std::string& segredo : {token_, refreshToken_, ClientSecret(), SenhaPFX()}) {
        if (segredo.empty()) continue;
        for (const std::string& forma : {segredo, PercentEncode(segredo)})
            for (size_t p = r.find(forma); p != std::string::npos; p = r.find(forma, p + 3)) r.replace(p, forma.size(), "***");
    }
    return r;
}

void TPSPCertificate::ConfigurarHeaders(const std::string& Method, const std::string& URL) {
    Log("ConfigurarHeaders( " + Method + ", " + URL + " )", 3);
    Requisicao.Headers.emplace_back("Accept-Encoding", "gzip, compress, deflate");
    Requisicao.CaFile = ArquivoCA;
    Requisicao.ClientCertFile.clear();
    Requisicao.ClientKeyFile.clear();
    Requisicao.ClientCertType.clear();
    Requisicao.ClientKeyPassword = SenhaPFX();
    Requisicao.ClientCertBlob.clear();
    Requisicao.ClientKeyBlob.clear();
    // Material held in memory goes to the TLS layer as it is: key material never touches the disk.
    std::string material;
    if (PrecisaPFX(Method, URL)) {
        if (pfx_.empty()) Requisicao.ClientCertFile = arqPfx_;
        else Requisicao.ClientCertBlob = pfx_;
        Requisicao.ClientCertType = "P12";
        material = "PFX: " + (pfx_.empty() ? arqPfx_ : std::string("(em memória)"));
    } else {
        if (PrecisaCertificado(Method, URL)) {
            if (certificado_.empty()) Requisicao.ClientCertFile = arqCertificado_;
            else Requisicao.ClientCertBlob = certificado_;
            material += "Certificado: " + (certificado_.empty() ? arqCertificado_ : std::string("(em memória)"));
        }
        if (PrecisaChavePrivada(Method, URL)) {
            if (chavePrivada_.empty()) Requisicao.ClientKeyFile = arqChave_;
            else Requisicao.ClientKeyBlob = chavePrivada_;
            material += std::string(material.empty() ? "" : ", ") + "Chave Privada: " +
                        (chavePrivada_.empty() ? arqChave_ : std::string("(em memória)"));
        }
    }
    if (!material.empty()) Log("  " + material, 4);
}

bool TPSPCertificate::PrecisaPFX(const std::string&, const std::string&) { return !pfx_.empty() || !arqPfx_.empty(); }
bool TPSPCertificate::PrecisaCertificado(const std::string&, const std::string&) {
    return !certificado_.empty() || !arqCertificado_.empty();
}
bool TPSPCertificate::PrecisaChavePrivada(const std::string&, const std::string&) {
    return !chavePrivada_.empty() || !arqChave_.empty();
}

void TPSPCertificate::ConfigurarAutenticacao(const std::string& Method, const std::string& EndPoint) {
    Log("ConfigurarAutenticacao( " + Method + ", " + EndPoint + " )", 3);
    if (!token_.empty()) Requisicao.Headers.insert(Requisicao.Headers.begin(), {"Authorization", "Bearer " + token_});
}

void TPSPCertificate::PrepararParametrosCaminho(const std::string&, const std::string&) {}
void TPSPCertificate::PrepararParametrosConsulta(const std::string&, const std::string&) {}
std::string TPSPCertificate::CaminhoEndPoint(const std::string&, const std::string& EndPoint) { return Trim(EndPoint); }
void TPSPCertificate::PrepararCorpo(const std::string&, const std::string&, std::string&) {}

void TPSPCertificate::LimparHTTP() {
    Log("LimparHTTP", 3);
    Requisicao = vs::net::THttpRequest();
    Resposta = vs::net::THttpResponse();
    ParametrosCaminho.clear();
    ParametrosConsulta.Clear();
}

void TPSPCertificate::PrepararHTTP() {
    Log("PrepararHTTP", 3);
    VerificarPixCDAtribuido();
    VerificarAutenticacao();
    LimparHTTP();
}

std::string TPSPCertificate::NomeEscopo(TPSPScope S) {
    static const char* n[] = {"cob.write",     "cob.read",     "cobv.write",    "cobv.read",
                              "lotecobv.write", "lotecobv.read", "pix.write",     "pix.read",
                              "webhook.write", "webhook.read", "payloadlocation.write", "payloadlocation.read"};
    return n[S];
}

std::string TPSPCertificate::CalcularURLEndPoint(const std::string& Method, const std::string& EndPoint) {
    std::string base = ObterURLAmbiente(PixCD() ? PixCD()->Ambiente : ambTeste);
    while (!base.empty() && base.back() == '/') base.pop_back();
    std::string url = base + CaminhoEndPoint(Method, EndPoint);
    PrepararParametrosCaminho(Method, EndPoint);
    PrepararParametrosConsulta(Method, EndPoint);
    for (std::string p : ParametrosCaminho) {
        p = PercentEncode(p);
        while (!p.empty() && p.back() == '/') p.pop_back();
        if (url.empty() || url.back() != '/') url += "/";
        url += p;
    }
    std::string q = ParametrosConsulta.AsURL();
    if (!q.empty()) url += "?" + q;
    Log("CalcularURLEndPoint( " + Method + ", " + EndPoint + " )", 4);
    Log("  " + url, 4);
    return url;
}

bool TPSPCertificate::AcessarEndPoint(const std::string& Method, const std::string& EndPoint, std::string& Resp,
                                      int& ResultCode) {
    Log("AcessarEndPoint( " + Method + ", " + EndPoint + " )", 2);
    Resp.clear();
    ConfigurarAutenticacao(Method, EndPoint);
    std::string url = CalcularURLEndPoint(Method, EndPoint);
    std::string method = Method;
    if (QuandoAcessarEndPoint) {
        Log("ChamarEventoQuandoAcessarEndPoint( " + EndPoint + ", " + url + ", " + method + " )", 3);
        std::string u = url, m = method;
        QuandoAcessarEndPoint(EndPoint, u, m);
        if (u != url) Log("  URL modificada: " + url + " -> " + u, 3);
        if (m != method) Log("  Method modificado: " + method + " -> " + m, 3);
        url = u, method = m;
    }
    bool ok = TransmitirHttp(method, url, Resp, ResultCode);
    if (QuandoReceberRespostaEndPoint) {
        Log("ChamarEventoQuandoReceberRespostaEndPoint( " + EndPoint + ", " + url + ", " + method + ", " +
                std::to_string(ResultCode) + " )", 3);
        int antes = ResultCode;
        std::string r = Resp;
        QuandoReceberRespostaEndPoint(EndPoint, url, method, ResultCode, Resp);
        if (antes != ResultCode) Log("  ResultCode modificado: " + std::to_string(antes) + " -> " + std::to_string(ResultCode), 3);
        if (r != Resp) {
            Log("  RespostaHttp Original:\n" + Mascarado(r), 4);
            Log("  RespostaHTTP Modificada:", 3);
        }
    }
    Log("  ResultCode:" + std::to_string(ResultCode), 2);
    return ok;
}

bool TPSPCertificate::UmaTroca(std::string& Method, std::string& URL, std::string& Resp, int& ResultCode) {
    Log("ConfigurarHTTP", 3);
    if (PixCD()) {
        Log("ConfigurarProxy", 4);
        const THttpProxy& p = PixCD()->Proxy();
        Requisicao.Proxy = p.Host.empty() ? "" : (p.Port.empty() ? p.Host : p.Host + ":" + p.Port);
        Requisicao.ProxyUserName = p.User;
        Requisicao.ProxyPassword = p.Pass;
    }
    if (PixCD() && PixCD()->TimeOut != 0) {
        Log("ConfigurarTimeOut", 4);
        Requisicao.TimeoutMs = PixCD()->TimeOut;
        Requisicao.ConnectTimeoutMs = PixCD()->TimeOut;
    }
    ConfigurarHeaders(Method, URL);
    if (vs::net::OrigemUrl(URL) != origemToken_) {
        // a redirect to another host or scheme never carries the token
        auto& h = Requisicao.Headers;
        h.erase(std::remove_if(h.begin(), h.end(),
                               [](const auto& c) {
                                   return SameText(c.first, "Authorization") || SameText(c.first, "x-sandbox-token");
                               }),
                h.end());
    }
    if (QuandoTransmitirHttp) {
        std::string u = URL, m = Method;
        QuandoTransmitirHttp(u, m, Requisicao.Headers, Requisicao.Body);
        if (u != URL) Log("  URL modificada: " + URL + " -> " + u, 3);
        if (m != Method) Log("  Method modificado: " + Method + " -> " + m, 3);
        URL = u, Method = m;
    }
    Requisicao.Method = Method;
    Requisicao.Url = URL;
    Requisicao.FollowRedirects = false;
    Log("TransmitirHttp( " + Method + ", " + URL + " )", 2);
    Log("  Req.Headers:\n" + Mascarado(HeadersTexto(Requisicao.Headers)), 3);
    Log("  Req.Body:\n" + Mascarado(Requisicao.Body), 3);
    Resposta = vs::net::THttpClient().Send(Requisicao);
    ResultCode = Resposta.StatusCode;
    Resp = Resposta.Body;
    Log("  ResultCode: " + std::to_string(ResultCode) + " - " + Resposta.StatusText, 2);
    Log("  Resp.Headers:\n" + Mascarado(HeadersTexto(Resposta.Headers)), 4);
    return true;
}

bool TPSPCertificate::TransmitirHttp(const std::string& MethodIn, const std::string& URLIn, std::string& Resp, int& ResultCode) {
    VerificarPixCDAtribuido();
    std::string method = MethodIn, url = URLIn;
    vs::net::THttpHeaders headers = Requisicao.Headers;
    std::string body = Requisicao.Body;
    origemToken_ = vs::net::OrigemUrl(url);
    try {
        bool ok = UmaTroca(method, url, Resp, ResultCode);
        for (int redirecoes = 0; ok && redirecoes < 11 &&
                                 (ResultCode == 301 || ResultCode == 302 || ResultCode == 303 || ResultCode == 307);
             ++redirecoes) {
            Log("  Redirect: " + std::to_string(redirecoes + 1), 3);
            std::string loc = Trim(Resposta.Header("Location").substr(0, Resposta.Header("Location").find(';')));
            std::string lower = LowerCase(loc);
            if (lower.rfind("//", 0) == 0 || lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0 ||
                lower.rfind("ftp://", 0) == 0 || lower.rfind("www.", 0) == 0)
                url = lower.rfind("//", 0) == 0 ? url.substr(0, url.find("//")) + loc : loc;
            else url = url.substr(0, url.rfind('/') + 1) + loc;
            if (ResultCode == 303 || ((ResultCode == 301 || ResultCode == 302) && method == "POST")) method = "GET";
            Requisicao.Headers = headers;
            Requisicao.Body = method == "GET" ? std::string() : body;
            // The token goes no further than its own origin (UmaTroca drops the headers); a body or
            // a basic authentication holding a credential is not sent elsewhere at all: the
            // redirect is the answer.
            if (vs::net::OrigemUrl(url) != origemToken_ &&
                (Mascarado(Requisicao.Body) != Requisicao.Body || !Requisicao.UserName.empty())) {
                Log("  Redirect para outra origem não seguido: a requisição leva credenciais", 2);
                break;
            }
            ok = UmaTroca(method, url, Resp, ResultCode);
        }
        std::string enc = LowerCase(Resposta.Header("Content-Encoding"));
        if (enc.find("gzip") != std::string::npos || enc.find("deflate") != std::string::npos ||
            enc.find("compress") != std::string::npos) {
            Log("    Decompress Content", 3);
            Resp = Descomprime(Resp, Requisicao.MaxResponseBytes ? Requisicao.MaxResponseBytes : vs::net::LimiteRespostaHttp());
        }
        if (QuandoReceberRespostaHttp) {
            int antes = ResultCode;
            std::string r = Resp;
            QuandoReceberRespostaHttp(url, method, Resposta.Headers, ResultCode, Resp);
            if (antes != ResultCode) Log("  ResultCode modificado: " + std::to_string(antes) + " -> " + std::to_string(ResultCode), 3);
            if (r != Resp) Log("  RespostaHttp Modificada:", 3);
        }
        Log("Resp.Body:\n" + Mascarado(Resp), 3);
        return ok;
    } catch (const Exception& e) {
        Log(std::string(e.ClassName()) + ": " + e.Message, 1);
        throw;
    }
}

void TPSPCertificate::TratarRetornoComErro(int ResultCode, const std::string& Resp, TPixProblema& P) {
    Log("TratarRetornoComErro( " + std::to_string(ResultCode) + " )", 3);
    Log("  RespostaHttp: " + Mascarado(Resp), 3);
    if (ResultCode == 401) autenticado_ = false;
    P.Clear();
    if (!Trim(Resp).empty()) {
        try {
            json j = json::parse(Resp);
            P.type_uri = Str(j, "type");
            P.title = Str(j, "title");
            P.detail = Str(j, "detail");
            P.correlationId = Str(j, "correlationId");
            if (j.contains("status") && j["status"].is_number()) P.status = j["status"].get<int>();
            if (j.contains("violacoes") && j["violacoes"].is_array())
                for (auto& v : j["violacoes"]) P.violacoes.emplace_back(Str(v, "razao"), Str(v, "propriedade"));
        } catch (const std::exception&) {
        }
    }
    if (P.detail.empty() || Trim(Resp).empty()) CompletarProblema(P, ResultCode, Resp);
}

void TPSPCertificate::CompletarProblema(TPixProblema& P, int ResultCode, const std::string& Resp) {
    if (P.status == 0) P.status = ResultCode;
    if (P.title.empty()) P.title = Resposta.StatusText;
    if (P.detail.empty()) P.detail = Resp;
}

void TPSPCertificate::SetToken(const std::string& Token, TDateTime Validade) {
    token_ = Token;
    validadeToken_ = Validade;
    autenticado_ = !Token.empty();
}

void TPSPCertificate::Autenticar() {
    Log("Autenticar", 3);
    autenticado_ = true;
}

void TPSPCertificate::VerificarValidadeToken() {
    if (validadeToken_ != 0 && Now() > validadeToken_) RenovarToken();
}

void TPSPCertificate::RenovarToken() {
    Log("RenovarToken", 3);
    Autenticar();
    if (OnDepoisAutenticar) OnDepoisAutenticar(token_, validadeToken_);
}

void TPSPCertificate::VerificarAutenticacao() {
    if (!autenticado_) {
        std::string tk;
        TDateTime val = 0;
        if (OnAntesAutenticar) OnAntesAutenticar(tk, val);
        if (!tk.empty() && val != 0) {
            SetToken(tk, val);
            Log("Efetuada autenticação manual - Validade: " + FormatDateTime("dd/mm/yyyy hh:nn:ss", val), 2);
            return;
        }
        autenticado_ = false;
        Autenticar();
        if (OnDepoisAutenticar) OnDepoisAutenticar(token_, validadeToken_);
        return;  // a token just taken is not renewed before its first use
    }
    VerificarValidadeToken();
}

void TPSPCertificate::Clear() {
    LimparHTTP();
    epLoc_->Clear();
}

// ---------------------------------------------------------------- charges

bool TPSPCertificate::Cobranca(const std::string& Method, const std::string& Caminho, const std::string& TxId,
                               const std::string& Body, int Esperado, TPixCobranca& Cob, TPixProblema& Problema) {
    // The charge endpoints take 26 to 35 letters and digits.
    bool valido = TxId.size() >= 26 && TxId.size() <= 35 && TxIdPixValido(TxId.substr(0, 25)) && TxIdPixValido(TxId.substr(25));
    if (!valido) throw EPixException("TxId inválido: \"" + TxId + "\"");
    PrepararHTTP();
    ParametrosCaminho.push_back(TxId);
    std::string corpo = Body;
    PrepararCorpo(Method, Caminho, corpo);
    if (!corpo.empty()) {
        Requisicao.Body = corpo;
        Requisicao.Headers.emplace_back("Content-Type", "application/json");
    }
    std::string resp;
    int code = 0;
    AcessarEndPoint(Method, Caminho, resp, code);
    Cob = TPixCobranca();
    Problema.Clear();
    if (code != Esperado && !(Esperado == 201 && code == 200 && Method != "PUT")) {
        TratarRetornoComErro(code, resp, Problema);
        return false;
    }
    try {
        json j = json::parse(resp);
        Cob.json = resp;
        Cob.txid = Str(j, "txid");
        Cob.status = Str(j, "status");
        Cob.pixCopiaECola = Str(j, "pixCopiaECola");
        if (j.contains("loc") && j["loc"].is_object()) {
            Cob.location = Str(j["loc"], "location");
            if (j["loc"].contains("id") && j["loc"]["id"].is_number_integer()) Cob.locId = j["loc"]["id"].get<int64_t>();
        }
        if (Cob.location.empty()) Cob.location = Str(j, "location");
        if (j.contains("pix") && j["pix"].is_array() && !j["pix"].empty()) {
            const json& p = j["pix"][0];
            Cob.temPix = true;
            Cob.pixEndToEndId = Str(p, "endToEndId");
            Cob.pixHorario = Str(p, "horario");
            std::string v = Str(p, "valor");
            Cob.pixValor = v.empty() ? 0 : std::stod(v);
        }
    } catch (const std::exception& e) {
        Problema.status = code;
        Problema.detail = std::string("Resposta inválida: ") + e.what();
        return false;
    }
    return true;
}

bool TPSPCertificate::CriarCobrancaImediata(const std::string& TxId, const std::string& Body, TPixCobranca& Cob,
                                            TPixProblema& P) {
    return Cobranca("PUT", "/cob", TxId, Body, 201, Cob, P);
}
bool TPSPCertificate::ConsultarCobrancaImediata(const std::string& TxId, TPixCobranca& Cob, TPixProblema& P) {
    return Cobranca("GET", "/cob", TxId, "", 200, Cob, P);
}
bool TPSPCertificate::CriarCobranca(const std::string& TxId, const std::string& Body, TPixCobranca& Cob, TPixProblema& P) {
    return Cobranca("PUT", "/cobv", TxId, Body, 201, Cob, P);
}
bool TPSPCertificate::RevisarCobranca(const std::string& TxId, const std::string& Body, TPixCobranca& Cob, TPixProblema& P) {
    return Cobranca("PATCH", "/cobv", TxId, Body, 200, Cob, P);
}

// ---------------------------------------------------------------- /loc

TPixEndPointLoc::TPixEndPointLoc(TPSPCertificate* PSP) : psp_(PSP) {
    if (!PSP) throw EPixException("Componente PSP não atribuido");
}

void TPixEndPointLoc::Clear() {
    problema_.Clear();
    locCompleta_ = TLoc();
    copiaECola_.clear();
}

namespace {
void LeLoc(const std::string& resp, TPixEndPointLoc::TLoc& l) {
    json j = json::parse(resp);
    if (j.contains("id") && j["id"].is_number_integer()) l.id = j["id"].get<int64_t>();
    l.location = Str(j, "location");
    l.txId = Str(j, "txid");
    l.tipoCob = Str(j, "tipoCob");
    l.criacao = Str(j, "criacao");
}
}  // namespace

bool TPixEndPointLoc::CriarLocation(const std::string& TxId) {
    psp_->Log("CriarLocation( " + TxId + " )", 2);
    std::string body = LocSolicitadaTipoCob.empty() ? std::string("{\"tipoCob\" : \"cob\"}")
                                                    : json{{"tipoCob", LocSolicitadaTipoCob}}.dump();
    psp_->PrepararHTTP();
    psp_->PrepararCorpo("POST", endPoint_, body);
    psp_->Requisicao.Body = body;
    psp_->Requisicao.Headers.emplace_back("Content-Type", "application/json");
    Clear();
    std::string resp;
    int code = 0;
    psp_->AcessarEndPoint("POST", endPoint_, resp, code);
    if (code != 201) {
        psp_->TratarRetornoComErro(code, resp, problema_);
        return false;
    }
    LeLoc(resp, locCompleta_);
    TPixCDLoc* pix = psp_->PixCD();
    if (copiaECola_.empty() && pix && !locCompleta_.location.empty() && !pix->Recebedor().Nome().empty() &&
        !pix->Recebedor().Cidade().empty()) {
        try {
            copiaECola_ = pix->GerarQRCodeDinamico(locCompleta_.location);
        } catch (const Exception&) {
            copiaECola_.clear();
        }
    }
    return true;
}

bool TPixEndPointLoc::ConsultarLocation(const std::string& idLocation) {
    if (idLocation.empty()) return false;
    psp_->Log("ConsultarLocation( " + idLocation + " )", 2);
    Clear();
    psp_->PrepararHTTP();
    psp_->ParametrosCaminho.push_back(idLocation);
    std::string resp;
    int code = 0;
    psp_->AcessarEndPoint("GET", endPoint_, resp, code);
    if (code != 200) {
        psp_->TratarRetornoComErro(code, resp, problema_);
        return false;
    }
    LeLoc(resp, locCompleta_);
    return true;
}
