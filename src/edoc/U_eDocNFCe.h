#pragma once
// The point-of-sale coupon operations of both e-document managers (TF_eDoc and TF_eDoc_Nativo
// inherit them): NFC-e and the NF-e of a coupon through the vendor's manager service, CF-e SAT
// through the SAT client. Nothing in the library calls them; a point-of-sale caller configures
// the screen with setarParametrosEDocNFCe and then calls the operations with a coupon key and,
// optionally, a receipt tape on which the progress lines appear.
//
// Every coupon statement runs on the point-of-sale connection (ConexaoPDV); state writes are
// blocks with their own commit. Split by area: U_eDocNFCe.cpp (configuration, send, replies,
// states, log), U_eDocNFCeOperacoes.cpp (consult, resolve, realign, cancel, discard, void,
// print, e-mail, XML), U_eDocNFCeSAT.cpp (CF-e SAT).

#include <memory>
#include <string>

#include "platform/rtl/Component.h"
#include "platform/ui/Types.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_eDocCliente.h"
#include "src/edoc/U_eDocTX2NFCe.h"

class TQuery;
class TRichEdit;
class TComboBox;
struct TFormaEmissao;

class TEdocNFCe {
public:
    TEdocNFCe();
    virtual ~TEdocNFCe();

    // ------------------------------------------------------------ configuration and send
    void setarParametrosEDocNFCe(int empresa, TTipoConexao tipoConexao, double Sequencial_PDV,
                                 TOrigemEnvio_Log Origem_Envio_log);
    bool EnviarNFCe(double idCupom, TRichEdit* mmFita, const TFormaEmissao& FormaEmissaoSelecionada,
                    TTipoEnvioNFCe TipoEnvio);
    double GerarNFCeNumeroLote(TTipoEnvioNFCe TipoEnvio);
    void RegistrarLogNFCe(const std::string& Ocorrencia, TRichEdit* mmFita, double idCupom);
    void GravarXMLRetornoSefaz(const std::string& XMLEnvio_RetornadoSEFAZ, const std::string& RetornoSEFAZ,
                               double id_cupom);
    TStatusNFCe ConsultarStatusNFCe(TRichEdit* mmFita);
    TStatusNFCe ConsultarStatusNFe(TRichEdit* mmFita);
    TStatusNFCe ValidarStatusNFCe(const std::string& retorno);
    // The NF-e status text of the point-of-sale side, with the contingency modes 4 (SVC-AN, EPEC)
    // and 5 (SVC-RS).
    TStatusNFCe ValidarStatusNFeParametros(const std::string& retorno);
    bool verificarManagerAtivoNFCe();
    void CarregarMotivosContingenciaNFCe(TComboBox* Combo);

    // ------------------------------------------------------------ follow-up
    TRetornoManager ConsultarNFCe(double id_Cupom, const std::string& chave_Acesso, TRichEdit* mmFita,
                                  TTipoEnvioNFCe TipoEnvio);
    std::string ResolverNFCe(double id_cupom, const std::string& chave_Acesso, TRichEdit* mmFita,
                             TTipoEnvioNFCe TipoEnvio);
    bool ReenviarNFCe(double idCupom, TRichEdit* mmFita, const TFormaEmissao& FormaEmissaoSelecionada,
                      const std::string& UserName, TTipoEnvioNFCe TipoEnvio, int docPendente);
    void TratarRejeicaoManagerNFCe(const std::string& retorno, double idCupom);
    void CancelarNFCe(double id_Cupom, const std::string& chave_Acesso, const std::string& Justificativa,
                      TRichEdit* mmFita, const std::string& UserName, TTipoEnvioNFCe TipoEnvio);
    void DescartarNFCe(double id_cupom, const std::string& chave_Acesso, TRichEdit* mmFita, TTipoEnvioNFCe TipoEnvio);
    TRetornoManager InutilizarNFCe(const std::string& Serie, const std::string& NotaIni, const std::string& NotaFin,
                                   const std::string& motivo, bool MostrarExcecao, TTipoEnvioNFCe TipoEnvio);
    void ImprimirNFCe(const std::string& chave_acesso, TRichEdit* mmFita);
    void PreviewNFCe(const std::string& chave_acesso, TRichEdit* mmFita);
    std::string ImprimirNFe_NFCeManagerEdoc(const std::string& ID_CUPOM, const std::string& chave_acesso,
                                            TTipoEnvioNFCe TipoEnvio, const std::string& TipoImpressao);
    void EnviarEmailNFCe(double idCupom, const std::string& Emails, const std::string& Chave_Acesso, TRichEdit* mmFita,
                         TTipoEnvioNFCe TipoEnvio);
    void RecuperarXMLNFCe(const std::string& chave_acesso, TRichEdit* mmFita, double id_Cupom, TTipoEnvioNFCe TipoEnvio);

    // ------------------------------------------------------------ emission type of the points of sale
    // (for the point-of-sale side of the ERP; the screens' own buttons do not call them)
    std::string ConsultaFormaEmissaoNFCE();
    std::string ConsultaFormaEmissaoNFE();
    // The point of sale's emission type ("1", "5", "9") as the service's NFC-e mode; a failure
    // shows an error box and is not raised.
    void SetarModoManagerNFCe(const std::string& tipoEmissao);
    // The NF-e mode by its description, with the success or failure box; nothing is raised.
    void AlterarModoNFeParametros(const std::string& modo);
    // The raw NF-e status text; empty when the service reports an expired certificate.
    std::string ConsultarStatusNFeParametros();
    // Every active point of sale of the company gets the type, the contingency date (none when
    // the date is not after 0) and the reason; committed.
    void AtualizarTipoEmissaoPDVs(const std::string& TipoEmissao, TTipoConexao TipoConexao, double Codigo_Empresa,
                                  const std::string& Motivo_Contingencia, TDateTime Data_Contingencia);
    // One log row per active online point of sale of the company; the point that made the change
    // gets the reason as typed, the others a note naming it. Committed.
    void InserirLogTipoEmissao(double SequencialPDV, double TipoEmissao, double IdUsuario, double CodigoEmpresa,
                               const std::string& Motivo, const std::string& Usuario, const std::string& ContingenciaForma,
                               TTipoConexao TipoConexao);
    // The database's date and time on the point-of-sale connection: fDataServidor turns any
    // failure into "Erro ao buscar a Data Servidor", ServerDate lets it through.
    TDateTime fDataServidor();
    TDateTime ServerDate();

    // ------------------------------------------------------------ CF-e SAT
    TRetornoManager EnviarCFeSAT(double id_Cupom, TRichEdit* mmFita, const TFormaEmissao& FormaEmissaoSelecionada,
                                 TTipoEnvioNFCe TipoEnvio);
    bool ReenviarCFe(double idCupom, TRichEdit* mmFita, const TFormaEmissao& FormaEmissaoSelecionada,
                     const std::string& UserName, TTipoEnvioNFCe TipoEnvio);
    void CancelarCFe(double id_Cupom, const std::string& chave_Acesso, const std::string& Justificativa,
                     TRichEdit* mmFita, const std::string& UserName, TTipoEnvioNFCe TipoEnvio);

    // ------------------------------------------------------------ the in-process screen's names
    // (the same services under the names its callers use)
    void CancelaCupomBanco(const std::string& DataCancelamento, const std::string& Motivo, const std::string& UserName,
                           double idCupom) {
        setarSituacaoCupomCancelado(DataCancelamento, Motivo, UserName, idCupom);
    }
    void AtualizaDataEmissaoCupom(double idCupom) { atualizarDataEmissaoCupom(idCupom); }
    void MarcaCupomNaoTransmitido(double idCupom) { setarSituacaoNFCeNaoTransmitido(idCupom); }
    // The state's text; a failure shows a warning and gives "".
    std::string DescricaoSituacaoCupom(const std::string& situacao);
    int CategoriaCupom(double idCupom);
    std::string CnpjIntermediadorCategoriaPDV(int categoria);
    std::string PerfilCategoriaPDV(int categoria);
    TDateTime DataVigenciaNotaTecnicaPDV(const std::string& CodTecnico, double Empresa, const std::string& ModeloDocumento,
                                         double Versao, const std::string& Ambiente);
    // Replies of events: protocol (of the cancellation), code, then the rest as the description.
    TRetornoManager LeRetornoCancelamentoManager(const std::string& retorno);
    void LeRetornoManager(const std::string& retorno, TRetornoManager& resultado);
    // Raises the reply after its second delimiter when it reports an exception or a rejection.
    void VerificaRejeicaoManager(const std::string& retorno);
    void EnviaCupomComoNFe(TRichEdit* mmFita, const TFormaEmissao& FormaEmissao, TRetornoManager& Resultado,
                           TTipoEnvioNFCe TipoEnvio, double idCupom);

    // ------------------------------------------------------------ shared pieces
    void consultarNFCePorChave(const std::string& chave, TTipoEnvioNFCe tipo, TRetornoManager& retorno, double id_cupom);
    void lerRetornoManagerNFCe(const std::string& linha, TRetornoManager& retorno, double id_cupom);
    void tratarRetornoContingenciaNFCe(const std::string& chave, const std::string& linha, TRetornoManager& retorno,
                                       const std::string& forma, TTipoEnvioNFCe tipo, double id_cupom);
    void atualizarSituacaoNFCe(TRetornoManager& retorno, TRichEdit* mmFita, TTipoEnvioNFCe tipo);
    void setarSituacaoNFCeAutorizada(const TRetornoManager& retorno);
    void setarSituacaoNFCeDenegada(double id_cupom);
    void setarSituacaoNFCeDigitacao(double id_cupom);
    void setarSituacaoNFCeProcessamento(double id_cupom);
    void setarSituacaoNFCeNaoTransmitido(double id_cupom);
    void setarSituacaoCupomCancelado(const std::string& dataCancelamento, const std::string& motivo,
                                     const std::string& usuario, double id_cupom);
    std::string buscarDescricaoSituacaoNFCe(const std::string& situacao);
    static std::string extrairXMLCData(const std::string& xml);
    std::string consultaNumeroAutomaticoNFCe(const std::string& tipo);
    bool caixaFechadoCupom(double id_cupom);

    TClienteManagerEdoc& ClienteNFCe() { return clienteNFCe_; }
    TQuery* Q_NFCe() { return qNFCe_.get(); }
    TQuery* Q_Cancelamento_NFCe() { return qCancelamento_.get(); }
    TQuery* Q_Parametros_NFCe_DBE() { return qParametros_.get(); }

    bool exceptionStandBy = false;
    TTipoConexao FtipoConexao = tcDBE;
    TOrigemEnvio_Log fOrigemEnvioNota = oePDV;

protected:
    // What the screen gives: its progress log, its environment label and whether it sends CF-e
    // through the SAT itself.
    virtual TRichEdit* ProgressoNFCe() = 0;
    virtual std::string AmbienteTelaNFCe() = 0;
    virtual bool EnviaCFePeloSAT() const { return true; }
    // Whether a status text reports an expired certificate (the manager-service screen also
    // shows its warning panel).
    virtual bool CertificadoVencidoNFCe(const std::string& status);

private:
    void enviarNFCeManager(TRichEdit* mmFita, const TFormaEmissao& forma, TRetornoManager& retorno,
                           TTipoEnvioNFCe tipo, double id_cupom);
    bool validarEnvioNFCe(const std::string& operacao, const TFormaEmissao& forma);
    void atualizarDataEmissaoCupom(double id_cupom);
    void gravarTX2NFCe(const TStringList& texto, double id_cupom);
    void gravarProtocoloCancelamentoNFCe(double id_cupom, const std::string& protocolo);
    void abrirCupom(double id_cupom);
    void fita(TRichEdit* mmFita, TColor cor, bool negrito);
    void linha(const std::string& texto, TRichEdit* mmFita, double id_cupom) { RegistrarLogNFCe(texto, mmFita, id_cupom); }
    std::string parametro(const char* campo);
    std::string servico(TTipoEnvioNFCe tipo) const { return tipo == teNFCE ? "nfce" : "nfe"; }

    TClienteManagerEdoc clienteNFCe_;
    std::unique_ptr<TQuery, TComponentFree> qNFCe_, qCancelamento_, qParametros_, qParametrosManager_;
    bool erroEnvio_ = false;
};
