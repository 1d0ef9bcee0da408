#include "src/banking/PixCDPSPItau.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/rtl/SysUtils.h"

namespace {

std::string LeArquivo(const std::string& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string NovoGuid() {
    std::random_device rd;
    std::mt19937_64 g(rd());
    std::uniform_int_distribution<int> d(0, 15);
    const char* hex = "0123456789ABCDEF";
    std::string s = "{";
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) s += '-';
        s += hex[i == 12 ? 4 : (i == 16 ? (8 + d(g) % 4) : d(g))];
    }
    return s + "}";
}

using PKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

// A private key from PEM text (key, or a PFX given as its bytes).
PKey LeChave(const std::string& texto, const std::string& senha) {
    BIO* b = BIO_new_mem_buf(texto.data(), static_cast<int>(texto.size()));
    EVP_PKEY* k = PEM_read_bio_PrivateKey(b, nullptr, nullptr, const_cast<char*>(senha.c_str()));
    BIO_free(b);
    if (!k) {
        BIO* b2 = BIO_new_mem_buf(texto.data(), static_cast<int>(texto.size()));
        PKCS12* p12 = d2i_PKCS12_bio(b2, nullptr);
        BIO_free(b2);
        if (p12) {
            X509* cert = nullptr;
            PKCS12_parse(p12, senha.c_str(), &k, &cert, nullptr);
            X509_free(cert);
            PKCS12_free(p12);
        }
    }
    return PKey(k, EVP_PKEY_free);
}

std::string PemDaChave(EVP_PKEY* k) {
    BIO* b = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(b, k, nullptr, nullptr, 0, nullptr, nullptr);
    char* p = nullptr;
    long n = BIO_get_mem_data(b, &p);
    std::string s(p, static_cast<size_t>(n));
    BIO_free(b);
    return s;
}

}  // namespace

TPixCDPSPItau::TPixCDPSPItau() = default;

bool TPixCDPSPItau::Producao() const { return PixCD() && PixCD()->Ambiente == ambProducao; }

std::string TPixCDPSPItau::ObterURLAmbiente(TPixCDAmbienteLoc Ambiente) {
    return Ambiente == ambProducao ? Hosts.Producao + "/pix_recebimentos/v2"
                                   : Hosts.Sandbox + "/sandboxapi/pix_recebimentos_ext_v2/v2";
}

std::string TPixCDPSPItau::URLToken() const {
    return Producao() ? Hosts.Token + "/as/token.oauth2" : Hosts.Sandbox + "/api/jwt";
}

std::string TPixCDPSPItau::URLCertificado(bool Renovacao) const {
    std::string p = Renovacao ? "/seguranca/v1/certificado/renovacao" : "/seguranca/v1/certificado/solicitacao";
    return Producao() ? Hosts.Token + p : Hosts.Sandbox + "/sandboxapi" + p;
}

void TPixCDPSPItau::Autenticar() {
    Log("Autenticar", 3);
    LimparHTTP();
    std::string url = URLToken();
    TQueryParams corpo;
    corpo.Add("grant_type", "client_credentials");
    corpo.Add("client_id", ClientID());
    corpo.Add("client_secret", ClientSecret());
    Requisicao.Body = corpo.AsURL();
    Requisicao.Headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    std::string resp;
    int code = 0;
    TransmitirHttp("POST", url, resp, code);
    if (code != 200) {
        std::string msg = "Erro HTTP: " + std::to_string(code) + ", Metodo: POST, URL: " + url;
        Log(std::string("EPixHttpException: ") + msg, 1);
        throw EPixHttpException(msg);
    }
    std::string tk, refresh;
    double expira = 0;
    try {
        auto j = nlohmann::json::parse(resp);
        if (j.contains("access_token") && j["access_token"].is_string()) tk = j["access_token"];
        if (j.contains("refresh_token") && j["refresh_token"].is_string()) refresh = j["refresh_token"];
        if (j.contains("expires_in") && j["expires_in"].is_number()) expira = j["expires_in"].get<double>();
    } catch (const std::exception&) {
    }
    if (Trim(tk).empty()) {
        Log("EPixHttpException: Erro de Autenticação", 1);
        throw EPixHttpException("Erro de Autenticação");
    }
    refreshToken_ = refresh;
    // Without "expires_in" the token expires at once: the next call authenticates again.
    SetToken(tk, Now() + expira / 86400.0);
    if (expira == 0) validadeToken_ = Now() - 1.0 / 86400.0;
}

void TPixCDPSPItau::ConfigurarHeaders(const std::string& Method, const std::string& URL) {
    TPSPCertificate::ConfigurarHeaders(Method, URL);
    std::string id = Trim(xCorrelationID);
    Requisicao.Headers.emplace_back("x-correlationID", id.empty() ? NovoGuid() : id);
    if (PixCD() && PixCD()->Ambiente == ambTeste && !token_.empty()) Requisicao.Headers.emplace_back("x-sandbox-token", token_);
}

void TPixCDPSPItau::PrepararParametrosConsulta(const std::string&, const std::string&) {
    if (!SandboxStatusCode.empty()) ParametrosConsulta.Add("status_code", SandboxStatusCode);
}

bool TPixCDPSPItau::PrecisaCertificado(const std::string& Method, const std::string& URL) {
    return TPSPCertificate::PrecisaCertificado(Method, URL) && Producao() && URL.find("/solicitacao") == std::string::npos;
}

bool TPixCDPSPItau::PrecisaChavePrivada(const std::string& Method, const std::string& URL) {
    return TPSPCertificate::PrecisaChavePrivada(Method, URL) && Producao() && URL.find("/solicitacao") == std::string::npos;
}

std::string TPixCDPSPItau::CarregarChavePrivada() {
    PKey k(nullptr, EVP_PKEY_free);
    if (!ArquivoChavePrivada().empty() && std::filesystem::exists(ArquivoChavePrivada()))
        k = LeChave(LeArquivo(ArquivoChavePrivada()), SenhaPFX());
    else if (!ChavePrivada().empty())
        k = LeChave(ChavePrivada(), SenhaPFX());
    else if (QuandoNecessitarCredenciais) {
        std::string r;
        QuandoNecessitarCredenciais("ChavePrivada", r);
        if (!Trim(r).empty()) k = LeChave(Trim(r), SenhaPFX());
    }
    return k ? PemDaChave(k.get()) : std::string();
}

std::string TPixCDPSPItau::GerarCertificadoCSR() {
    VerificarPixCDAtribuido();
    std::string pem = CarregarChavePrivada();
    auto falta = [](const std::string& p) { throw EPSPException("Propriedade " + p + " não atribuida"); };
    TPixCDLoc* pix = PixCD();
    if (Trim(ClientID()).empty()) falta("ClientID");
    if (Trim(pix->Recebedor().Nome()).empty()) falta("PixCD.Recebedor.Nome");
    if (Trim(pix->Recebedor().Cidade()).empty()) falta("PixCD.Recebedor.Cidade");
    if (Trim(pix->Recebedor().UF()).empty()) falta("PixCD.Recebedor.UF");
    if (Trim(pix->DadosAutomacao().NomeAplicacao).empty()) falta("PixCD.DadosAutomacao.NomeAplicacao");
    PKey chave = LeChave(pem, "");
    if (!chave) throw EPSPException("Chave privada não carregada para o pedido de certificado");
    std::unique_ptr<X509_REQ, decltype(&X509_REQ_free)> req(X509_REQ_new(), X509_REQ_free);
    X509_REQ_set_version(req.get(), 0);
    X509_NAME* n = X509_REQ_get_subject_name(req.get());
    auto add = [&](const char* campo, const std::string& v) {
        X509_NAME_add_entry_by_txt(n, campo, MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(v.c_str()), -1, -1, 0);
    };
    add("CN", ClientID());
    add("O", pix->Recebedor().Nome());
    add("OU", pix->DadosAutomacao().NomeAplicacao);
    add("L", pix->Recebedor().Cidade());
    add("ST", pix->Recebedor().UF());
    add("C", "BR");
    X509_REQ_set_pubkey(req.get(), chave.get());
    if (X509_REQ_sign(req.get(), chave.get(), EVP_sha512()) <= 0) throw EPSPException("Falha ao assinar o pedido de certificado");
    BIO* b = BIO_new(BIO_s_mem());
    PEM_write_bio_X509_REQ(b, req.get());
    char* p = nullptr;
    long len = BIO_get_mem_data(b, &p);
    std::string r(p, static_cast<size_t>(len));
    BIO_free(b);
    return r;
}

std::string TPixCDPSPItau::Certificar(const std::string& URL, const std::string& Bearer) {
    std::string csr = GerarCertificadoCSR();
    LimparHTTP();
    if (!Bearer.empty()) Requisicao.Headers.insert(Requisicao.Headers.begin(), {"Authorization", "Bearer " + Bearer});
    Requisicao.Body = csr;
    Requisicao.Headers.emplace_back("Content-Type", "text/plain");
    std::string resp;
    int code = 0;
    TransmitirHttp("POST", URL, resp, code);
    if (code != 200) {
        std::string msg = "Erro HTTP: " + std::to_string(code) + ", Metodo: POST, URL: " + URL;
        Log(std::string("EPixHttpException: ") + msg, 1);
        throw EPixHttpException(msg);
    }
    return resp;
}

std::string TPixCDPSPItau::SolicitarCertificado(const std::string& TokenTemporario) {
    VerificarPixCDAtribuido();
    if (!Producao()) VerificarAutenticacao();
    std::string url = URLCertificado(false);
    std::string bearer = Trim(TokenTemporario).empty() ? token_ : Trim(TokenTemporario);
    return Certificar(url, bearer);
}

std::string TPixCDPSPItau::RenovarCertificado() {
    VerificarPixCDAtribuido();
    if (!Producao()) VerificarAutenticacao();
    std::string url = URLCertificado(true);
    PrepararHTTP();
    return Certificar(url, token_);
}
