// The client of the vendor's boleto REST service: registers receivable titles as boletos,
// consults them, discards failed ones, fetches the PDF of registered boletos and stores it, with
// one history entry per title and request. Addresses, the software house's CNPJ and token and
// the placeholder payee CNPJ are settings.
#pragma once

#include <string>
#include <vector>

#include "platform/data/DB.h"
#include "platform/net/Http.h"
#include "platform/ui/ComCtrls.h"

struct TConfiguracaoPlugBoleto {
    std::string BaseProducao, BaseSandbox;    // the boleto service
    std::string Base2Producao, Base2Sandbox;  // the vendor's second service (PDF by protocol)
    std::string CnpjSH, TokenSH, CnpjCedentePadrao;
    int TimeOutMs = 60000;
};
TConfiguracaoPlugBoleto& ConfiguracaoPlugBoleto();
// The above with velmorra.ini's [boletos] (producao, sandbox, pdf_producao, pdf_sandbox, cnpj_sh,
// token_sh) where set.
TConfiguracaoPlugBoleto ConfiguracaoPlugBoletoEfetiva();

class TServicosPlugBoleto {
public:
    std::string Producao;  // "1": production
    std::string ConsultaBoleto() const;
    std::string IncluiServicoBoleto() const;
    std::string DescartaServicoBoleto() const;
    std::string SolicitandoPDF() const;
    std::string ProtocoloPDF(const std::string& Protocolo) const;
    std::string GeraArquivoRemessa() const;
    std::string GeraArquivoRemessaAlteracao() const;
    std::string GeraArquivoRemessaBaixa() const;
    std::string ConsultaRemessaAlteracao() const;
    std::string ConsultaRemessaBaixa() const;
    std::string UploadArquivoRetornoRemessa() const;
    std::string ConsultaArquivoRetornoRemessa() const;
    std::string IncluiContaCorrente() const;
    std::string AlteraContaCorrente() const;
    std::string IncluiConvenioConta() const;
    std::string AlteraConvenioConta() const;

private:
    std::string Base() const;
    std::string Base2() const;
};

struct tplugBoleto {
    std::string id_integracao, situacao;
};
struct tLogBoleto {
    double sequencialTitulo = 0;
    std::string json_envio, json_retorno, resultado, mensagem;
};
struct TDadosBoleto {
    double sequencialTitulo = 0, valorBoleto = 0;
    std::string nomeArquivo, origem, justificativa, arquivoBoleto;
};

// An HTTP client with the service's headers for the dataset's current row.
class TClientePlugBoleto {
public:
    vs::net::THttpHeaders Headers;
    int TimeOutMs = 60000;
    // The status code and body; an HTTP error status raises EPlugBoletoHttp with both.
    vs::net::THttpResponse Get(const std::string& Url) const;
    vs::net::THttpResponse Post(const std::string& Url, const std::string& Body) const;
};
// An HTTP error status of the service, with the status and the reply body.
class EPlugBoletoHttp : public Exception {
public:
    EPlugBoletoHttp(int AStatus, std::string ACorpo, const std::string& AMensagem)
        : Exception(AMensagem), Status(AStatus), Corpo(std::move(ACorpo)) {}
    int Status;
    std::string Corpo;
};

void IncluiBoletosPlugBoleto(TDataSet* Titulos, TDataSet* Observacao, TRichEdit* Log);
void ConsultaBoletosPlugBoleto(TDataSet* Titulos, const std::string& ModuloOrigem, const std::string& Origem,
                               const std::string& Justificativa, TRichEdit* Log);
tplugBoleto ConsultaSituacaoBoleto(TDataSet* D);
void DescartaBoleto(TDataSet* D, const std::string& IdIntegracao);
void VerificaCertificadoBoleto(TDataSet* D);
TClientePlugBoleto CriaClientePlugBoleto(TDataSet* D);
void DefineAmbientePlugBoleto(TDataSet* D, TServicosPlugBoleto& S);
void GravaIntegracaoTitulo(const std::string& Id, int64_t Titulo, const std::string& TipoRemessa);
std::string TipoRemessaConta(double Conta);
void GravaHistoricoPlugBoleto(const tLogBoleto& L);
// False (and the message shown) when the row cannot be stored.
bool GravaBoletoImpresso(const TDadosBoleto& D, const std::string& ModuloOrigem, const std::string& Justificativa);
void ExcluiBoletosArmazenados(double Titulo);
void ExibeLogPlugBoleto(TRichEdit* Log, const std::string& Texto, TColor Cor);
std::string ResultadoInclusao(const std::string& Resposta);
std::string IdIntegracaoSucesso(const std::string& Resposta);
std::string IdIntegracaoFalha(const std::string& Resposta);
std::string MensagemErroInclusao(const std::string& Resposta);
std::string ProtocoloImpressao(const std::string& Resposta);
