#pragma once
// The e-document components (NF-e, CT-e, MDF-e, NFC-e) that the system's code drives, and behind
// them a client of the tax authority's published web services: SOAP 1.2 over HTTPS with the
// company's A1 certificate (PKCS#12) for mutual TLS, events signed with XML-DSig (enveloped,
// C14N, RSA-SHA1). Addresses per environment come from the component's configuration file
// (README.md beside this file). Every operation returns the authority's reply as it came (the
// reply element, see README.md) or raises EspdError: a failed call never yields a reply.
//
// The certificate password is a setting handed in by the caller; it is never logged and never
// part of a message.

#include <map>
#include <string>

#include "platform/rtl/Component.h"
#include "platform/rtl/SysUtils.h"

// Configuration, certificate, transport or an unreadable reply.
VS_RTL_EXCEPTION(EspdError, Exception);
// The service did not answer in time.
VS_RTL_EXCEPTION(EspdTimeout, EspdError);

enum TspdAmbiente { akProducao = 1, akHomologacao = 2 };

// Which documents a distribution query by NSU asks for: those after the given NSU (distNSU)
// or exactly the one of that NSU (consNSU).
enum TspdTipoNSU { nkUltimo, nkEspecifico };

// Settings of the printed document (DANFE, DACTE, DAMDFE, DANFC-e).
struct TspdImpressaoSettings {
    std::string LogotipoEmitente;
};

class TspdComponente : public TComponent {
public:
    // Read from the configuration file by LoadConfig and set by the caller afterwards.
    bool AtualizarArquivoServidores = true;  // kept for the callers; the address list is the file's
    std::string CNPJ;
    std::string UF;  // state of the company, two letters
    std::string CaminhoCertificado;  // PKCS#12 (A1) file
    std::string SenhaCertificado;
    TspdAmbiente Ambiente = akHomologacao;
    std::string DiretorioTemplates;
    std::string DiretorioEsquemas;
    std::string DiretorioLog;
    std::string ArquivoCA;  // CA bundle of the authority's servers; empty: the system's
    int TimeoutMs = 30000;
    int ConnectTimeoutMs = 10000;

    // Reads the configuration file (format in README.md). A missing file raises.
    void LoadConfig(const std::string& Arquivo);

    // Address of a service for the current environment; raises when the file names none.
    std::string EnderecoServico(const std::string& Servico) const;
    void DefineEnderecoServico(TspdAmbiente ambiente, const std::string& Servico, const std::string& Url);

    // Base64 of a gzip stream (a docZip of the distribution) to the document's text.
    std::string DescompactarXMLZip(const std::string& DocZip) const;

protected:
    TspdComponente(TComponent* AOwner, std::string secaoImpressao);
    // Posts one SOAP 1.2 message to the service and returns the first element of the reply's
    // body, as text; faults, HTTP errors and unreadable replies raise.
    std::string Requisita(const std::string& Servico, const std::string& wsdlNs, const std::string& operacao,
                          const std::string& corpo) const;
    // The company's certificate and key, signed into the event's info element.
    std::string AssinaEvento(const std::string& xml, const std::string& id) const;
    virtual void LeImpressao(const std::string& logotipo) = 0;

private:
    std::string secaoImpressao_;
    std::map<std::string, std::string> servicos_[2];  // [producao, homologacao]
};

class TspdNFe : public TspdComponente {
public:
    explicit TspdNFe(TComponent* AOwner = nullptr);
    TspdImpressaoSettings DanfeSettings;

    // National distribution (NFeDistribuicaoDFe): the reply retDistDFeInt.
    std::string ConsultarDistribuicaoDFeChave(const std::string& cUFAutor, const std::string& CNPJInteressado,
                                              const std::string& ChaveAcesso);
    std::string ConsultarDistribuicaoDFe(const std::string& cUFAutor, const std::string& CNPJInteressado,
                                         TspdTipoNSU Tipo, const std::string& NSU);
    // Recipient's manifestation (NFeRecepcaoEvento4), one signed event: Tipo 1 confirmation,
    // 2 awareness, 3 unknown operation, 4 operation not performed (justification of 15 to 255
    // characters required; optional for 3; not sent for 1 and 2). DataHora "yyyy-mm-ddThh:nn:ss"
    // plus Fuso ("-03:00"). The reply: nfeResultMsg holding retEnvEvento.
    std::string EnviarManifestacaoDestinatario(int Tipo, const std::string& ChaveAcesso, const std::string& Orgao,
                                               const std::string& Fuso, int Sequencia, const std::string& DataHora,
                                               const std::string& Justificativa, const std::string& CNPJAutor);
    // The DANFE of a processed NF-e's text as a PDF file (Impressao.cpp); the template is not read.
    void ExportarDanfe(const std::string& Xml, const std::string& Arquivo, const std::string& Modelo);

protected:
    void LeImpressao(const std::string& logotipo) override { DanfeSettings.LogotipoEmitente = logotipo; }
};

class TspdCTe : public TspdComponente {
public:
    explicit TspdCTe(TComponent* AOwner = nullptr);
    TspdImpressaoSettings DacteSettings;

    // CT-e consultation (CTeConsultaV4): the reply retConsSitCTe.
    std::string ConsultarCT(const std::string& ChaveAcesso);
    // CT-e distribution (CTeDistribuicaoDFe): the reply retDistDFeInt.
    std::string ConsultarDistribuicaoDFe(const std::string& cUFAutor, const std::string& CNPJInteressado,
                                         TspdTipoNSU Tipo, const std::string& NSU);
    // Service in disagreement (event 610110) and its cancellation (610111, naming the protocol
    // of the disagreement event), through CTeRecepcaoEventoV4; DataHora carries its time zone;
    // the observation has 15 to 255 characters. The reply: retEventoCTe.
    std::string EnviarDesacordo(const std::string& ChaveAcesso, const std::string& DataHora,
                                const std::string& Observacao, const std::string& Sequencia);
    std::string EnviarCancelamentoDesacordo(const std::string& ChaveAcesso, const std::string& DataHora,
                                            const std::string& ProtocoloDesacordo, const std::string& Sequencia);
    // The DACTE of a processed CT-e's text as a PDF file (Impressao.cpp); the template is not read.
    void ExportarDACTEParaPDF(const std::string& Xml, const std::string& ArquivoRtm, const std::string& FileName);

protected:
    void LeImpressao(const std::string& logotipo) override { DacteSettings.LogotipoEmitente = logotipo; }

private:
    std::string EnviaEventoCTe(const std::string& ChaveAcesso, const std::string& DataHora, const std::string& tipo,
                               const std::string& Sequencia, const std::string& detalhe);
};

class TspdMDFe : public TspdComponente {
public:
    explicit TspdMDFe(TComponent* AOwner = nullptr);
    TspdImpressaoSettings DAMDFESettings;

protected:
    void LeImpressao(const std::string& logotipo) override { DAMDFESettings.LogotipoEmitente = logotipo; }
};

class TspdNFCe : public TspdComponente {
public:
    explicit TspdNFCe(TComponent* AOwner = nullptr);
    TspdImpressaoSettings DanfceSettings;

protected:
    void LeImpressao(const std::string& logotipo) override { DanfceSettings.LogotipoEmitente = logotipo; }
};

// IBGE code of a state ("PR" -> "41"); "" for an unknown one.
std::string CodigoUFIBGE(const std::string& uf);
