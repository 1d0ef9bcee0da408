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

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"

namespace vs::edoc_vendor {
struct TCertificadoA1;
}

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

// How documents are issued. NF-e: moNormal, moSVCAN, moSVCRS, moEPEC; CT-e: moNormal, moFSDA,
// moSVCRS, moSVCSP, moEPEC, moNFF; MDF-e: moNormal, moContingencia. A component refuses a mode
// that its kind does not have.
enum TspdModoOperacao { moNormal, moSVCAN, moSVCRS, moSVCSP, moEPEC, moFSDA, moNFF, moContingencia };

// What ConverterLoteParaXml is given: TX2 text (lkTXTDataSet) or XML documents already built.
enum TspdTipoLote { lkTXTDataSet, lkXML };

// The message of the next e-mail send. The password is used for the SMTP login only: never
// logged, never part of an error. Port 465 speaks TLS from the start; any other port must
// offer STARTTLS, else the send is refused (credentials never travel in clear).
struct TspdEmailSettings {
    std::string ServidorSmtp;
    int Porta = 587;
    std::string EmailRemetente;
    std::string Usuario;
    std::string Senha;
    std::string EmailDestinatario;  // one or more addresses separated by ";" or ","
    std::string CC;
    std::string CCo;
    std::string Assunto;
    std::string Mensagem;
    std::string ArquivoCA;  // CA bundle the mail server is checked against; empty: the system's
    int TimeoutMs = 60000;
};

// Called before each receipt consultation while waiting for a batch (attempt 1 is the first
// consultation) and after it with the reply; lets the caller show progress.
using TspdAoConsultarRecibo = std::function<void(int Tentativa, const std::string& Resposta)>;

// The configuration file of a component kind ("nfeConfig.ini" ...): the user's own copy in
// the user's configuration folder when there is one, else the read-only copy in the
// executable's folder. Changes are written to the user's copy only (ArquivoConfiguracaoGravacao
// creates the folder and, on first use, starts the copy from the executable's file).
std::string ArquivoConfiguracaoLeitura(const std::string& Nome);
std::string ArquivoConfiguracaoGravacao(const std::string& Nome);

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

    // Folder where processed documents are left: key + "-nfe.xml" / "-cte.xml" / "-mdfe.xml"
    // (document with its authorisation), key + "-caneve.xml" (cancellation event with its
    // registration). Key "DiretorioXmlDestinatario" of the configuration; by default a folder
    // of the user's data. Created when needed; it ends with its separator, so that the folder
    // and a file name can be joined directly.
    std::string DiretorioXmlDestinatario;
    std::string GetDiretorioXmlDestinatario() const;
    std::string GetDiretorioTemplates() const { return DiretorioTemplates; }
    std::string GetUF() const { return UF; }

    TspdModoOperacao GetModoOperacao() const { return modo_; }
    // Raises for a mode the kind does not have; the mode stays as it was.
    void SetModoOperacao(TspdModoOperacao Modo);
    // Expiry of the company's certificate (opened with its password); raises when it cannot be
    // opened.
    TDateTime ValidadeCertificado() const;

    // The authority's service status (consStatServ) in the current mode: its reply element.
    virtual std::string StatusDoServico() = 0;

    TspdEmailSettings EmailSettings;

protected:
    TspdComponente(TComponent* AOwner, std::string secaoImpressao);
    // Posts one SOAP 1.2 message to the service and returns the first element of the reply's
    // body, as text; faults, HTTP errors and unreadable replies raise. With `elemento`, that
    // element inside it instead, as ElementoDaResposta(reply, elemento, servicoElemento) reads it.
    std::string Requisita(const std::string& Servico, const std::string& wsdlNs, const std::string& operacao,
                          const std::string& corpo, std::string_view elemento = {},
                          std::string_view servicoElemento = {}) const;
    // The company's certificate and key, signed into the event's info element.
    std::string AssinaEvento(const std::string& xml, const std::string& id) const;
    // The event signed and posted inside `antes` ... `depois` with one opening of the
    // certificate for both: the signed text and the reply's element, as Requisita returns it.
    std::string RequisitaEventoAssinado(const std::string& Servico, const std::string& wsdlNs, const std::string& operacao,
                                        const std::string& xml, const std::string& id, const std::string& antes,
                                        const std::string& depois, std::string_view elemento = {},
                                        std::string_view servicoElemento = {}) const;
    virtual void LeImpressao(const std::string& logotipo) = 0;
    // Settings of a kind beyond the common ones: `le` gives the value of a key of a section of
    // the configuration file ("" when it has none).
    virtual void LeConfiguracao(const std::function<std::string(const std::string&, const std::string&)>& /*le*/) {}
    // A key of an environment's section of the configuration file; "" when it has none.
    std::string ValorAmbiente(TspdAmbiente ambiente, const std::string& chave) const;
    virtual bool ModoPermitido(TspdModoOperacao Modo) const = 0;
    // Service key of the current mode: the contingency modes look for "SVCAN_", "SVCRS_",
    // "SVCSP_" + Servico first and fall back to the normal service's key.
    std::string ServicoDoModo(const std::string& Servico) const;
    // Sends the message with the settings of EmailSettings and these files attached.
    void EnviaEmail(const std::vector<std::string>& Anexos) const;
    // Writes text into the folder of processed documents.
    void GravaProcessado(const std::string& nomeArquivo, const std::string& xml) const;

private:
    // Requisita at the service's https address with the certificate already opened.
    std::string Requisita(const std::string& Servico, const std::string& url, const std::string& wsdlNs,
                          const std::string& operacao, const std::string& corpo,
                          const vs::edoc_vendor::TCertificadoA1& a1, std::string_view elemento,
                          std::string_view servicoElemento) const;

    TspdModoOperacao modo_ = moNormal;
    std::string secaoImpressao_;
    std::map<std::string, std::string> servicos_[2];  // [producao, homologacao]
};

// What the NF-e (model 55) and NFC-e (model 65) components share: issuing through
// NFeAutorizacao4 / NFeRetAutorizacao4, consultation, cancellation, EPEC, voiding and status.
class TspdCustomNFe : public TspdComponente {
public:
    // TX2 text of one or more notes ("INCLUIR" ... "SALVAR" each; directive lines such as
    // "Formato=tx2" or "ignorarmodo=true" are not part of a note) to the batch enviNFe 4.00
    // holding the notes unsigned, elements in the layout's order. At most 50 notes; a field
    // identifier that the layout does not know, or a bracket left open, raises. With lkXML the
    // text is one or more NFe documents already built. The layout package must be "pl_009o"
    // (or empty).
    std::string ConverterLoteParaXml(const std::string& Lote, TspdTipoLote Tipo = lkTXTDataSet,
                                     const std::string& Versao = "pl_009o");
    // Signs every infNFe of the text (a batch or one NFe) with the company's certificate. An NFC-e
    // (model 65) gets its supplement after the signature: the QR code (version 2; online, or
    // offline with the digest for tpEmis 9) and the key-consultation address of its state's
    // portal for its environment. The configuration file's environment sections may name other
    // portals: "NFCeQRCode_" + state and "NFCeUrlChave_" + state.
    std::string AssinarNota(const std::string& Xml);
    // NFC-e: the company's CSC id and CSC for the QR code's hash; section "NFCe", keys "IdToken"
    // and "CSC" of the configuration file, or set by the caller. The CSC is a secret: it is never
    // logged, never part of a message and never written into the document.
    std::string IdToken;
    std::string CSC;
    // Sends a signed batch (NFeAutorizacao4, asynchronous) with the given batch number; the reply
    // retEnviNFe (its infRec/nRec is the receipt). Keeps the signed notes to write, once they are
    // authorised, key + "-nfe.xml" into DiretorioXmlDestinatario.
    std::string EnviarNF(const std::string& NumLote, const std::string& Xml);
    // NFeRetAutorizacao4: the reply retConsReciNFe. Each authorised note (100, 150) of a batch
    // sent by this component is written as nfeProc into DiretorioXmlDestinatario.
    std::string ConsultarRecibo(const std::string& Recibo);
    // Waits EsperaInicialMs, consults the receipt and, while the batch is not processed ("104";
    // "105" is still in processing), consults again up to Tentativas more times IntervaloMs
    // apart. The last reply.
    std::string AguardarRecibo(const std::string& Recibo, int EsperaInicialMs, int Tentativas, int IntervaloMs,
                               const TspdAoConsultarRecibo& AoConsultar = {});
    // NFeConsultaProtocolo4: the reply retConsSitNFe. An authorised note whose signed text this
    // component knows is written as nfeProc into DiretorioXmlDestinatario as well.
    std::string ConsultarNF(const std::string& ChaveAcesso);
    // Cancellation event 110111 (NFeRecepcaoEvento4): DataHora "yyyy-mm-ddThh:nn:ss" (Fuso is
    // added when it carries no zone), justification of 15 to 255 characters. The reply:
    // nfeResultMsg holding retEnvEvento. A registered event (135, 155) is also written as
    // procEventoNFe, key + "-caneve.xml", into DiretorioXmlDestinatario.
    std::string CancelarNFeEvento(const std::string& ChaveAcesso, const std::string& Protocolo,
                                  const std::string& Sequencia, const std::string& Fuso, int NumeroLote,
                                  const std::string& DataHora, const std::string& Justificativa);
    // EPEC (event 110140 to the national environment) of each note of an unsigned or signed
    // batch: the envEvento, then signed, then sent. EnviarEPEC raises unless the batch was
    // processed (128) and every event was registered (135, 136); its reply: nfeResultMsg
    // holding retEnvEvento.
    std::string MontarEPEC(const std::string& NumLote, const std::string& XmlLote, const std::string& Fuso,
                           const std::string& DataHora);
    std::string AssinarEPEC(const std::string& Xml);
    std::string EnviarEPEC(const std::string& Xml);
    // Voiding of a number range (NFeInutilizacao4): Ano two digits, Modelo "55"/"65". The reply
    // retInutNFe. The first argument is not read.
    std::string InutilizarNF(const std::string& Reservado, const std::string& Ano, const std::string& CNPJCPF,
                             const std::string& Modelo, const std::string& Serie, const std::string& NFIni,
                             const std::string& NFFin, const std::string& Justificativa);
    // NFeStatusServico4 of the current mode: the reply retConsStatServ.
    std::string StatusDoServico() override;
    // The DANFE of the batch's notes on a printer (through the system's print driver).
    void ImprimirDanfe(const std::string& NumLote, const std::string& LoteNotas, const std::string& Impressora,
                       const std::string& ArquivoModelo);

protected:
    TspdCustomNFe(TComponent* AOwner, std::string secaoImpressao, std::string modelo);
    bool ModoPermitido(TspdModoOperacao Modo) const override;
    void LeConfiguracao(const std::function<std::string(const std::string&, const std::string&)>& le) override;
    std::string modelo_;

private:
    std::string EnviaEventoNFe(const std::string& xml, const std::string& servico);
    // The signed text with the QR code supplement of each NFC-e in it.
    std::string ComSuplementoNFCe(const std::string& assinado) const;
    // Writes key + "-nfe.xml" for an authorised protNFe whose signed note is known.
    void GravaAutorizada(const std::string& protNFe);
    std::map<std::string, std::string> assinadas_;  // key -> signed NFe text
};

class TspdNFe : public TspdCustomNFe {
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
    // The same for every note of the batch text into one PDF file; Formato 1 is PDF.
    void ExportarDanfe(const std::string& NumLote, const std::string& LoteNotas, bool CnpjDeTerceiro,
                       const std::string& Arquivo, int Formato, const std::string& ArquivoModelo);
    // E-mail (EmailSettings) of the note's files to its recipient; Outros: more files, ";" apart.
    void EnviarNotaDestinatarioAnexos(const std::string& ArquivoPdf, const std::string& ArquivoXml,
                                      const std::string& Outros);

protected:
    void LeImpressao(const std::string& logotipo) override { DanfeSettings.LogotipoEmitente = logotipo; }
};

class TspdCTe : public TspdComponente {
public:
    explicit TspdCTe(TComponent* AOwner = nullptr);
    TspdImpressaoSettings DacteSettings;
    // Where authorised CT-e are left (key + "-cte.xml"); the default folder of processed
    // documents unless the caller sets another.
    std::string DiretorioXmlTomadorServico;

    // TX2 text of one CT-e ("incluirCTe" ... "salvarCTe", directive lines ignored) to the CTe
    // 4.00 document, unsigned. In moEPEC the emission type written is 4 (the layout's EPEC).
    std::string GerarXMLporTX2(const std::string& Tx2);
    std::string AssinarCT(const std::string& Xml);
    // CTeRecepcaoSincV4: the reply retCTe. An authorised CT-e (100) is written as cteProc,
    // key + "-cte.xml", into DiretorioXmlTomadorServico.
    std::string EnviarCTSincrono(const std::string& Xml);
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
    // Cancellation event 110111: the reply retEventoCTe; a registered event is also written as
    // procEventoCTe, key + "-caneve.xml".
    std::string CancelarCTEvento(const std::string& ChaveAcesso, const std::string& Protocolo,
                                 const std::string& Sequencia, const std::string& DataHora,
                                 const std::string& Justificativa);
    // The authority no longer offers CT-e number voiding: always raises EspdError.
    std::string InutilizarCT(const std::string& Ano, const std::string& CNPJCPF, const std::string& Justificativa,
                             const std::string& NumeroFinal, const std::string& NumeroInicial,
                             const std::string& Serie, const std::string& Modelo);
    // CTeStatusServicoV4 of the current mode: the reply retConsStatServCTe.
    std::string StatusDoServico() override;
    // The DACTE of a processed CT-e's text as a PDF file (Impressao.cpp); the template is not read.
    void ExportarDACTEParaPDF(const std::string& Xml, const std::string& ArquivoRtm, const std::string& FileName);
    void ExportarDACTEParaPDF(const std::string& Xml, const std::string& ArquivoRtm, int FormataExportacao,
                              const std::string& FileName);
    void ImprimirDACTE(const std::string& Xml, const std::string& ArquivoRtm, const std::string& Impressora);
    // E-mail (EmailSettings) of the CT-e's files.
    void EnviarConhecimentoTomadorAnexos(const std::string& ArquivoXml, const std::string& ArquivoPdf);

protected:
    void LeImpressao(const std::string& logotipo) override { DacteSettings.LogotipoEmitente = logotipo; }
    bool ModoPermitido(TspdModoOperacao Modo) const override;

private:
    std::string EnviaEventoCTe(const std::string& ChaveAcesso, const std::string& DataHora, const std::string& tipo,
                               const std::string& Sequencia, const std::string& detalhe);
};

class TspdMDFe : public TspdComponente {
public:
    explicit TspdMDFe(TComponent* AOwner = nullptr);
    TspdImpressaoSettings DAMDFESettings;

    // TX2 text of one manifest ("incluirenviMDFe" ... "salvarenviMDFe" and its parts) to the
    // MDFe 3.00 document, unsigned.
    std::string ConverterTx2ParaXml(const std::string& Tx2);
    std::string AssinarMDFe(const std::string& Xml);
    // MDFeRecepcaoSinc: the reply retMDFe. An authorised manifest (100) is written as mdfeProc,
    // key + "-mdfe.xml", into DiretorioXmlDestinatario.
    std::string EnviarMDFeSincrono(const std::string& Xml);
    // MDFeConsulta: the reply retConsSitMDFe.
    std::string ConsultarMDFe(const std::string& ChaveAcesso);
    // Events through MDFeRecepcaoEvento (the reply retEventoMDFe): cancellation 110111, closing
    // 110112 (aDataEncerramento "yyyy-mm-dd"), driver inclusion 110114. aDHEvento gets
    // aFusoHorario when it carries no zone. A registered cancellation is also written as
    // key + "-caneve.xml".
    std::string CancelarMDFe(const std::string& aChaveMDFe, const std::string& aNumProtocolo,
                             const std::string& aJustificativa, const std::string& aDHEvento,
                             const std::string& aSequenciaEvento, const std::string& aFusoHorario);
    std::string EncerrarMDFe(const std::string& aChaveMDFe, const std::string& aNumProtocolo,
                             const std::string& aDHEvento, const std::string& aSequenciaEvento,
                             const std::string& aDataEncerramento, const std::string& aCodUFEncerramento,
                             const std::string& aCodMunicipioEncerramento, const std::string& aFusoHorario,
                             const std::string& aEncPorTerceiro);
    std::string IncluirCondutorMDFe(const std::string& aChaveMDFe, const std::string& aDHEvento,
                                    const std::string& aSequenciaEvento, const std::string& aNomeCondutor,
                                    const std::string& aCPFCondutor, const std::string& aFusoHorario);
    // MDFeStatusServico: the reply retConsStatServMDFe.
    std::string StatusDoServico() override;
    // The DAMDFE of a processed manifest's text as a PDF file; Formato 1 is PDF; the template is
    // not read.
    void ExportarMDFe(const std::string& Xml, const std::string& ArquivoRtm, const std::string& FileName, int Formato);
    void ImprimirMDFe(const std::string& aXMLDestinatario, const std::string& aArquivoRtm,
                      const std::string& aImpressora);
    // E-mail (EmailSettings, with aEmailDestinatario as the recipient when given) of the
    // manifest's XML and the files of aOutros (";" apart).
    void EnviaEmailXMLMDFe(const std::string& aArquivoXML, const std::string& aOutros,
                           const std::string& aEmailDestinatario);

protected:
    void LeImpressao(const std::string& logotipo) override { DAMDFESettings.LogotipoEmitente = logotipo; }
    bool ModoPermitido(TspdModoOperacao Modo) const override;

private:
    std::string EnviaEventoMDFe(const std::string& chave, const std::string& dhEvento, const std::string& fuso,
                                const std::string& tipo, const std::string& sequencia, const std::string& detalhe);
};

class TspdNFCe : public TspdCustomNFe {
public:
    explicit TspdNFCe(TComponent* AOwner = nullptr);
    TspdImpressaoSettings DanfceSettings;

    // The NFC-e's cancellation: as CancelarNFeEvento.
    std::string CancelarNF(const std::string& ChaveAcesso, const std::string& Protocolo, const std::string& Sequencia,
                           const std::string& Fuso, int NumeroLote, const std::string& DataHora,
                           const std::string& Justificativa);
    void ExportarDanfce(const std::string& NumLote, const std::string& LoteNotas, const std::string& Arquivo,
                        int Formato, const std::string& ArquivoModelo);
    void ImprimirDanfce(const std::string& NumLote, const std::string& LoteNotas, const std::string& Impressora,
                        const std::string& ArquivoModelo);

protected:
    void LeImpressao(const std::string& logotipo) override { DanfceSettings.LogotipoEmitente = logotipo; }
};

// IBGE code of a state ("PR" -> "41"); "" for an unknown one.
std::string CodigoUFIBGE(const std::string& uf);
