// The Pix PSP client: a call of the central bank's Pix API as an HTTPS request with the PSP's
// URL, OAuth token, headers, TLS client certificate and time-out; redirects followed,
// compressed answers decompressed, error answers read as problem records, the token renewed
// when it expires, every step logged through the linked Pix component with secrets masked.
// TPSPCertificate adds client credentials and TLS material; a concrete PSP supplies its URLs
// and authentication (TPixCDPSPItau). Each PSP owns its payload-location endpoint (epLoc) and
// the charge endpoints cob and cobv.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/Http.h"
#include "platform/rtl/DateTime.h"
#include "src/banking/PixCDLoc.h"

// The problem details of an error answer.
struct TPixProblema {
    std::string type_uri, title, detail, correlationId;
    int status = 0;
    std::vector<std::pair<std::string, std::string>> violacoes;  // razao, propriedade
    void Clear() { *this = TPixProblema(); }
};

// Name=value lines with their URL text.
class TQueryParams {
public:
    std::vector<std::pair<std::string, std::string>> Itens;
    void Add(const std::string& Nome, const std::string& Valor) { Itens.emplace_back(Nome, Valor); }
    void Clear() { Itens.clear(); }
    std::string AsURL() const;
    void SetAsURL(const std::string& Texto);
};

std::string PercentEncode(const std::string& s);
std::string PercentDecode(const std::string& s);

enum TPSPScope { scCobWrite, scCobRead, scCobVWrite, scCobVRead, scLoteCobVWrite, scLoteCobVRead, scPixWrite, scPixRead,
                 scWebhookWrite, scWebhookRead, scPayloadLocationWrite, scPayloadLocationRead };

class TPSPCertificate;

// The endpoint "/loc": payload locations.
class TPixEndPointLoc {
public:
    struct TLoc {
        int64_t id = 0;
        std::string location, txId, tipoCob, criacao;
    };
    explicit TPixEndPointLoc(TPSPCertificate* PSP);
    const std::string& EndPoint() const { return endPoint_; }
    const TPixProblema& Problema() const { return problema_; }
    const TLoc& LocCompleta() const { return locCompleta_; }
    std::string LocSolicitadaTipoCob;  // empty asks for {"tipoCob" : "cob"}
    const std::string& CopiaECola() const { return copiaECola_; }
    void Clear();
    bool CriarLocation(const std::string& TxId);
    bool ConsultarLocation(const std::string& idLocation);

private:
    TPSPCertificate* psp_;
    std::string endPoint_ = "/loc";
    TPixProblema problema_;
    TLoc locCompleta_;
    std::string copiaECola_;
};

// A charge (cob or cobv) as the Pix API carries it; Json is the whole record.
struct TPixCobranca {
    std::string txid, status, pixCopiaECola, location, json;
    int64_t locId = 0;
    // First Pix payment of a concluded charge.
    double pixValor = 0;
    std::string pixEndToEndId, pixHorario;
    bool temPix = false;
};

class TPSPCertificate : public TPixCDPSP {
public:
    TPSPCertificate();
    ~TPSPCertificate() override;
    const char* ClassName() const override { return "TPSPCertificate"; }

    // ---- settings
    void SetChavePIX(const std::string& Valor);  // "Chave Inválida: %s" when no key kind fits
    TPixTipoChave TipoChave() const { return tipoChave_; }
    std::string ClientID() const;
    void SetClientID(const std::string& Valor);
    std::string ClientSecret() const;
    void SetClientSecret(const std::string& Valor);
    std::string SenhaPFX() const;
    void SetSenhaPFX(const std::string& Valor);
    const std::string& ArquivoCertificado() const { return arqCertificado_; }
    void SetArquivoCertificado(const std::string& v);
    const std::string& ArquivoChavePrivada() const { return arqChave_; }
    void SetArquivoChavePrivada(const std::string& v);
    const std::string& ArquivoPFX() const { return arqPfx_; }
    void SetArquivoPFX(const std::string& v);
    const std::string& Certificado() const { return certificado_; }
    void SetCertificado(const std::string& v);
    const std::string& ChavePrivada() const { return chavePrivada_; }
    void SetChavePrivada(const std::string& v);
    const std::string& PFX() const { return pfx_; }
    void SetPFX(const std::string& v);
    // CA bundle the PSP's certificate is checked against (empty: the system's).
    std::string ArquivoCA;
    std::vector<TPSPScope> Scopes{scCobWrite, scCobRead, scPixWrite, scPixRead};
    bool IsBacen = true;

    std::function<void(std::string& URL, std::string& Method, vs::net::THttpHeaders& Headers, std::string& Body)>
        QuandoTransmitirHttp;
    std::function<void(const std::string& URL, const std::string& Method, const vs::net::THttpHeaders& Headers,
                       int& ResultCode, std::string& RespostaHttp)>
        QuandoReceberRespostaHttp;
    std::function<void(std::string& Token, TDateTime& Validade)> OnAntesAutenticar;
    std::function<void(const std::string& Token, TDateTime Validade)> OnDepoisAutenticar;

    // ---- state
    bool Autenticado() const { return autenticado_; }
    TDateTime ValidadeToken() const { return validadeToken_; }
    TPixEndPointLoc& epLoc() { return *epLoc_; }
    // Path segments and query parameters of the next call.
    std::vector<std::string> ParametrosCaminho;
    TQueryParams ParametrosConsulta;
    // The request being prepared.
    vs::net::THttpRequest Requisicao;
    vs::net::THttpResponse Resposta;

    // ---- operations
    virtual std::string ObterURLAmbiente(TPixCDAmbienteLoc Ambiente);
    virtual void ConfigurarHeaders(const std::string& Method, const std::string& URL);
    virtual void ConfigurarAutenticacao(const std::string& Method, const std::string& EndPoint);
    virtual void PrepararParametrosCaminho(const std::string& Method, const std::string& EndPoint);
    virtual void PrepararParametrosConsulta(const std::string& Method, const std::string& EndPoint);
    virtual void PrepararCorpo(const std::string& Method, const std::string& EndPoint, std::string& Body);
    void LimparHTTP();
    void PrepararHTTP();
    bool AcessarEndPoint(const std::string& Method, const std::string& EndPoint, std::string& Resposta, int& ResultCode);
    std::string CalcularURLEndPoint(const std::string& Method, const std::string& EndPoint);
    virtual std::string CaminhoEndPoint(const std::string& Method, const std::string& EndPoint);
    static std::string NomeEscopo(TPSPScope S);
    bool TransmitirHttp(const std::string& Method, const std::string& URL, std::string& Resposta, int& ResultCode);
    void TratarRetornoComErro(int ResultCode, const std::string& Resposta, TPixProblema& Problema);
    // What an error answer's problem lacks: the HTTP status, its text, the raw answer.
    virtual void CompletarProblema(TPixProblema& Problema, int ResultCode, const std::string& Resposta);
    virtual void Autenticar();
    void VerificarValidadeToken();
    void RenovarToken();
    void VerificarAutenticacao();
    void Clear();
    virtual bool PrecisaPFX(const std::string& Method, const std::string& URL);
    virtual bool PrecisaCertificado(const std::string& Method, const std::string& URL);
    virtual bool PrecisaChavePrivada(const std::string& Method, const std::string& URL);

    // ---- charges (cob, cobv) of the central bank's Pix API; body is the request record (JSON)
    bool CriarCobrancaImediata(const std::string& TxId, const std::string& Body, TPixCobranca& Cob, TPixProblema& Problema);
    bool ConsultarCobrancaImediata(const std::string& TxId, TPixCobranca& Cob, TPixProblema& Problema);
    bool CriarCobranca(const std::string& TxId, const std::string& Body, TPixCobranca& Cob, TPixProblema& Problema);
    bool RevisarCobranca(const std::string& TxId, const std::string& Body, TPixCobranca& Cob, TPixProblema& Problema);

    // Logs through the linked component (nothing without one).
    void Log(const std::string& Linha, int Nivel);
    // The component link; "Componente PSP não atribuido" without one.
    void VerificarPixCDAtribuido() const;

protected:
    // Hooks around an endpoint call, for a derived PSP: the URL and method about to be used,
    // and the result code and answer it got.
    std::function<void(const std::string& EndPoint, std::string& URL, std::string& Method)> QuandoAcessarEndPoint;
    std::function<void(const std::string& EndPoint, const std::string& URL, const std::string& Method, int& ResultCode,
                       std::string& RespostaHttp)>
        QuandoReceberRespostaEndPoint;

    std::string token_, refreshToken_;
    bool autenticado_ = false;
    TDateTime validadeToken_ = 0;
    std::string ObterToken() const { return token_; }
    void SetToken(const std::string& Token, TDateTime Validade);
    // A secret as it goes into a log line.
    std::string Mascarado(const std::string& Texto) const;

private:
    bool UmaTroca(std::string& Method, std::string& URL, std::string& Resposta, int& ResultCode);
    // The origin the token was meant for, while a call follows its redirects.
    std::string origemToken_;
    bool Cobranca(const std::string& Method, const std::string& Caminho, const std::string& TxId, const std::string& Body,
                  int Esperado, TPixCobranca& Cob, TPixProblema& Problema);

    TPixTipoChave tipoChave_ = tchNenhuma;
    std::string clientId_, clientSecret_, senhaPfx_;  // scrambled
    std::string chaveId_, chaveSecret_, chaveSenha_;  // their scrambling keys
    std::string arqCertificado_, arqChave_, arqPfx_, certificado_, chavePrivada_, pfx_;
    std::unique_ptr<TPixEndPointLoc> epLoc_;
};
