// Banco Itaú's Pix API: OAuth client-credentials token, the Pix API base, the x-correlationID
// and sandbox headers, the TLS rule (client certificate only in production and never on a
// certificate request) and the bank's certificate service with a PKCS#10 request signed with
// SHA-512. The hosts are settings (defaults are the bank's published ones).
#pragma once

#include <functional>
#include <string>

#include "src/banking/PixCDPSP.h"

// The bank's hosts, with their scheme: token service, developer portal (sandbox), production API.
struct TPixItauHosts {
    std::string Token = "https://sts.itau.com.br";
    std::string Sandbox = "https://devportal.itau.com.br";
    std::string Producao = "https://secure.api.itau";
};

class TPixCDPSPItau : public TPSPCertificate {
public:
    TPixCDPSPItau();
    const char* ClassName() const override { return "TPixCDPSPItau"; }

    std::string APIVersion = "2.6.2";
    std::function<void(const std::string& TipoCredencial, std::string& Resposta)> QuandoNecessitarCredenciais;
    std::string xCorrelationID;
    std::string SandboxStatusCode;
    TPixItauHosts Hosts;

    std::string ObterURLAmbiente(TPixCDAmbienteLoc Ambiente) override;
    void Autenticar() override;
    void ConfigurarHeaders(const std::string& Method, const std::string& URL) override;
    void PrepararParametrosConsulta(const std::string& Method, const std::string& EndPoint) override;
    bool PrecisaCertificado(const std::string& Method, const std::string& URL) override;
    bool PrecisaChavePrivada(const std::string& Method, const std::string& URL) override;

    std::string SolicitarCertificado(const std::string& TokenTemporario);
    std::string RenovarCertificado();
    // PEM text of the request (subject CN client id, O receiver, OU application, L, ST, C BR).
    std::string GerarCertificadoCSR();
    // The private key of the request as PEM (file, then text, then the credentials event).
    std::string CarregarChavePrivada();

    std::string URLToken() const;
    std::string URLCertificado(bool Renovacao) const;

private:
    bool Producao() const;
    std::string Certificar(const std::string& URL, const std::string& Bearer);
};
