#pragma once
// U_eDoc_Nativo: TF_eDoc_Nativo, the e-document manager of the companies whose messenger is not
// "M". NF-e, CT-e and MDF-e go through the vendor's in-process components on the form (spdNFe,
// spdCTe, spdMDFe), configured by the factory; the TX2 text of each document comes from the
// builders shared with the manager-service screen.
//
// One form, split by area: U_eDoc_Nativo.cpp (creation, entries, lists, log, dispatch),
// U_eDoc_NativoModos.cpp (status, modes, certificate), U_eDoc_NativoNFe.cpp (NF-e cycle,
// cancellation, voiding), U_eDoc_NativoCTe.cpp, U_eDoc_NativoMDFe.cpp,
// U_eDoc_NativoImpressao.cpp (printing, e-mail, export) and U_eDoc_NativoExpedicao.cpp.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/DBTables.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/cxGrid.h"
#include "src/core/C_Form5.h"
#include "src/edoc/U_ControleTipoDocumento.h"
#include "src/edoc/U_eDoc.h"
#include "src/edoc/U_eDocExpedicao.h"
#include "src/edoc/U_eDocIntegracoes.h"
#include "src/edoc/U_eDocTX2MDFe.h"

class TspdNFe;
class TspdCTe;
struct TCTe;
class TspdMDFe;
class TspdNFCe;
class TDBText;
class TF_eDocNFeCancelamento;
class TCartaFreteEdoc;
class TVoucherDevolucao;
class TCanhotosPendentes;
class TValePalletNFe;
class TNFSeManagerEdoc;
class TBoletosServicoEdoc;
class TImpressaoFormularioEdoc;
class TIntegracoesEdoc;

class TF_eDoc_Nativo : public TF_Single_Form5, public IImplementsEdoc, public TEdocNFCe {
public:
    explicit TF_eDoc_Nativo(TComponent* AOwner);
    ~TF_eDoc_Nativo() override;

    // ------------------------------------------------------------ components
    TspdNFe* spdNFe;
    TspdCTe* spdCTe;
    TspdMDFe* spdMDFe;
    TspdNFCe* spdNFCe = nullptr;  // made for an NFC-e note's company

    TPageControl* PageControl1;
    TTabSheet *TabSheetNFe, *TabSheetCTe, *TabSheetNFSe, *TabSheetRomaneio, *TabSheetOrdemCompra, *TabSheetViagem,
        *TabSheetMDFe, *TabSheetDFe;
    TPanel *Panel1, *Panel4, *Pnl_Impressao, *pnlVerificaCertificado, *pnlAlerta;
    TLabel *Label15, *Label17, *Label22, *LblDanfeDacte, *lblAmbiente, *lblSefaz, *lblScan, *lblInfoCertificado,
        *lblInfoDataCertificado, *lblTextoDocumentosPendentes, *lblImpressoras;
    TButton *btnEnvia, *btnResolve, *btnCancela, *btnEncerra, *btnImprime, *btnPreview, *btnComprovante, *btnReenvia,
        *btnExporta, *btnInutiliza, *btnDocumentos, *BtnCertificados, *btnTermoCompromisso, *BtnMonitoramento,
        *btnAtualizaStatus, *btnGerarBoleto, *btnInserirCondutor;
    TSpeedButton *b_SelecionarTodos, *b_DesmarcarTodos, *b_InverterSelecao;
    TGroupBox *GroupBoxProgresso, *GroupBoxEdoc, *GroupBoxMotivoContingencia, *GroupCancelamento;
    TPanel* PnlProtocolo = nullptr;  // the authorisation protocol's panel
    TRichEdit* RichProgresso;
    TComboBox *comboModo, *ComboBoxMotivoContingencia, *cmbImpressoras;
    TTimer *TimerAtualizaStatus, *TimerStandBy;

    TQuery *Q_Parametros, *Q_ParametrosVendas, *Q_NFe, *Q_NFeSelecionada, *Q_Cte, *Q_CTeSelecionado, *Q_MDFe,
        *Q_MDFeSelecionado, *Q_cancelamento, *Q_CancelamentoCTe, *Q_CancelamentoMDFe, *Q_EncerramentoMDFe, *Q_email,
        *Q_MDFeEmail;
    TDataSource *DS_NFe, *DS_Cte, *DS_MDFe;
    TcxGrid *cxGridCTe, *cxGridMDFe;
    TcxGridDBTableView *cxGridDBTCTeAvulso, *cxGridDBTVMDFe;
    TDBText *DBTextNumeroDocumento, *DBTextNomeDest, *DBTextChaveAcesso, *DBTextSituacao, *DBTextModo,
        *DBTextProtocolo;

    // ------------------------------------------------------------ IImplementsEdoc
    void parametroControleDataFaturamento(int pParametroDataFaturamento, const std::string& pDataFaturamento,
                                          int pCodigoEmpresa) override;
    void gerenciarRomaneio() override;
    void gerenciarCTe() override;
    void gerenciarMDFe() override;
    void gerenciarViagem() override;
    void gerenciarNFSe(int id_nota_fiscal) override;
    void gerenciarOrdemCompra(int id_ordem_compra) override;
    TNFe gerenciarNFe(int id_nota_fiscal) override;
    void fncSetIdentificador(const std::string& pIdentificador) override { vIdentificador = pIdentificador; }
    void fncSetEmitenteCTe(double pEmitente) override { FEmitente_CTe = pEmitente; }
    TQuery* selecionarNFe() override;
    TQuery* selecionarCTe() override;
    TQuery* selecionarMDFe();

    // ------------------------------------------------------------ creation and settings
    // The consultation settings: the user's "nfeConfig.ini" first, then the program's (read
    // only); missing keys are written back, with their defaults, to the user's file.
    void lerConfiguracaoConsulta();
    static std::string ArquivoConfiguracaoUsuario();
    static std::string ArquivoConfiguracaoPrograma();
    void Q_ParametrosAfterOpen(TDataSet* DataSet);
    void abrirParametros(int codigo_empresa);
    // The system's printers, in their order.
    static std::function<std::vector<std::string>()> ListaImpressoras;

    // ------------------------------------------------------------ log and helpers
    void exibirLog(const std::string& texto, TColor cor);
    void limparLog();
    void habilitarBotoes(bool habilitar, bool extras);
    void Registra_Log_Retorno(const std::string& form, const std::string& action, const std::string& obs);
    TQuery* datasetDocumentoAtual();
    int empresaAtual();
    bool abaMDFeAtiva();
    bool abaCTeAtiva();
    bool abaNFSeAtiva();
    bool paisModo5860();
    std::string GetNomeDiretorioTemp();
    // Waits the given time with the screen responsive; under a frozen clock (tests) the clock
    // is moved instead.
    void Espera(int ms);
    void validaException(const std::string& retorno);
    std::string buscarDescricaoSituacao(const std::string& situacao);

    // ------------------------------------------------------------ status and modes
    void componenteSteps(TspdNFe* nfe, TspdCTe* cte, TspdMDFe* mdfe);
    void carregarModosNFe();
    void carregarModosCTe();
    void carregarModosMDFe();
    void carregarModoNormal();
    void carregarMotivosContingencia(const std::string& motivos);
    std::string motivoContingenciaAtual();
    TFormaEmissao formaEmissaoAtual();
    TFormaEmissao formaEmissaoAtualCTe();
    TFormaEmissao formaEmissaoMDFe();
    void alterarModoNFe(const std::string& descricao);
    void alterarModoCTe(const std::string& descricao);
    void alterarModoMDFe(const std::string& descricao);
    void comboModoChange(TObject* Sender);
    void consultarStatusServicoNFe();
    void consultarStatusServicoCTe();
    void consultarStatusServicoMDFe();
    void consultarStatusServicoNFCe();
    void consultarStatusNFe();
    void consultarStatusCTe();
    void atualizarStatusMDFe();
    void btnAtualizaStatusClick(TObject* Sender);
    bool PermiteContingenciaFSDA(double codigo_empresa);
    void VerificaVencimentoCertificado(const std::string& tipo);
    void HabilitarControleContingenciaEPEC(bool habilitar);
    // The alert of the company's NF-e waiting in EPEC (in the normal form), on showing the screen
    // and on each stand-by tick; its button opens them.
    void TrataIndicadoresContingencia(const TFormaEmissao& forma);
    TButton* btnContingencia = nullptr;
    void btnContingenciaClick(TObject* Sender);
    void selecionarImpressoraNFe();
    void gravarImpressoraNFe();

    // ------------------------------------------------------------ outcomes
    void completarRetornoComponente(const TRetornoManager& lido, TRetornoManager& retorno, double id_documento);
    void tratarRetornoContingencia(double id_documento, const TRetornoManager& componente, TRetornoManager& retorno,
                                   const std::string& formaEmissao);

    // ------------------------------------------------------------ NF-e
    void enviarNFeFacade(TQuery* selecionadas);
    bool validarSelecaoNFe(TQuery* selecionadas, const std::string& operacao);
    void enviarLoteNFe(TQuery* selecionadas);
    void reenviarNFe(int id_nota, TRetornoManager& retorno);
    // Waits, consults the receipt and, while the batch is not processed, consults again up to
    // FNumeroTentativas times FIntervaloConsultaSefaz apart, showing each consultation.
    TRetornoRecibo consultarReciboNFe(const std::string& nRec, int quantidade, int esperaInicial);
    // The complete documents of notes issued under EPEC, as one batch, from the current row on.
    void enviar_nfeEpec_completo(TQuery* q_notas);
    void atualizarSituacaoNFe(TRetornoManager& retorno, bool reenviar);
    void consultarNFePorChave(const std::string& chave, TRetornoManager& retorno, double id_nota);
    void consultarResolverNFe(int id_nota, TRetornoManager& retorno);
    void resolverNFeFacade(TQuery* notas);
    // The resolve of every note of the current note's receipt, when the authority has processed
    // it and the user agrees: true when it ran (the ordinary resolve is then skipped).
    bool resolverReciboInteiro(TQuery* notas);
    // After a resolve: re-marking, supplier billing and boletos, the notes' boletos, the card
    // capture and the supplier cancellations.
    void resolverNFeSeguimento(TQuery* notas);
    void tratarBoletosNotas(TQuery* notas);
    void gravarXMLNFeArquivo(int id_nota, const TStringList& xml);
    void setarNumeroReciboNFe(int id_nota, const std::string& recibo);
    void setarSituacaoNFeProcessamento(int id_nota);
    void setarSituacaoNFeAutorizada(const TRetornoManager& retorno);
    void setarSituacaoNFeDigitacao(int id_nota);
    void setarSituacaoNFeDenegada(int id_nota);
    void setarFormaEmissaoNFe(int id_nota, int forma_emissao);
    void remarcarSelecaoNFe(TQuery* tratadas);
    bool gerarTX2NFe(TNFe& nota);
    std::string arquivoXmlDestinatario(const std::string& chave, const std::string& sufixo);
    // cancellation and voiding
    void cancelarFacade();
    void InformacoesDoCancelamento(TObject* Sender);
    bool verificaSelecaoCancelamento(TQuery* selecionadas);
    void cancelarNFe(int id_nota);
    void cancelarNFeBanco(int id_nota, TDateTime data);
    // printed-invoice cancellation: "Integral" (0) and "Formulário" (1), and one invoice's database side
    void BtnCancelaIntegralClick(TObject* Sender);
    void BtnCancelaFormularioClick(TObject* Sender);
    void cancelarImpressao(int pImprime);
    void CancelaNotaImpressa(double id_nota_fiscal);
    void setarSituacaoNFeCancelada(const std::string& protocolo, const std::string& data, const std::string& xml,
                                   int id_nota);
    void setarSituacaoCupomCancelado(const std::string& dataHora, const std::string& justificativa,
                                     const std::string& usuario, double id_cupom);
    void inutilizarFacade();
    TRetornoManager InutilizarNFe(const std::string& aAno, const std::string& aCNPJCPF, const std::string& aModelo,
                                  const std::string& aSerie, const std::string& aNFIni, const std::string& aNFFin,
                                  const std::string& aJustificativa);
    void prcInutilizarCTe(TObject* Sender, const std::string& ano, const std::string& cnpj, const std::string& modelo,
                          const std::string& serie, const std::string& inicial, const std::string& final_,
                          const std::string& justificativa, TRetornoManager& retorno);

    // ------------------------------------------------------------ CT-e
    bool validarSelecaoCTe(TQuery* selecionados, const std::string& operacao);
    void consultarCTe(const std::string& chave, TRetornoManager& retorno, double id_cte);
    void gerenciarResolucaoCTe(TQuery* selecionados);
    void resolverCTe(int id_cte, const std::string& chave);
    void atualizarSituacaoCTe(TRetornoManager& retorno, bool descartar);
    void gravarXMLCTe(int id_cte, const TStringList& xml);
    void setarSituacaoCTe(int id_cte, const std::string& situacao, const std::string& lead);
    void setarSituacaoCTeAutorizado(const TRetornoManager& retorno);
    void setarSituacaoCTeCancelado(const std::string& chave, const std::string& tipo, const std::string& data,
                                   const std::string& xml, int id_cte);
    void cancelarCTesSelecionados(TQuery* selecionados);
    void cancelarCTe(int id_cte);
    void exportarXMLCTe(const std::string& chave, const std::string& pasta, const std::string& xml);
    void exibirResultadoCTe(const TRetornoManager& retorno);
    // the send through the component, the endorsement and the e-mail after authorisation
    TButton* btnAverbarSeguroManual = nullptr;
    TButton* btnAverbarSeguro = nullptr;  // the same on the trip tab (U_eDoc_NativoViagem.cpp)
    void criarComponentesCTe();
    void gerenciarEnvioCTe(TQuery* selecionados);
    void enviarCTe(TQuery* selecionados);
    void gravarFormaEmissaoCTe(TCTe& cte);
    void remarcarSelecaoCTe(TQuery* selecionados);
    void averbarSeguroCTe(TQuery* selecionados);
    void btnAverbarSeguroClick(TObject* Sender);
    void gerenciaReenvioEmailsCte(TQuery* selecionados, bool pEnviandoAposAutorizacao);
    void enviarEmailCTe(const std::string& chave, bool exibirMensagens, const TStringList& xml, double codigo_empresa,
                        const std::string& nome, const std::string& numero, double id_entidade);

    // ------------------------------------------------------------ MDF-e
    void enviarMDFeFacade(TQuery* selecionados);
    bool validarSituacaoMDFe(const std::string& operacao);
    void transmitirLoteMDFe(TQuery* selecionados);
    void setarFormaEmissaoMDFe(TMDFe& R);
    void setarSituacaoMDFe(int id_mdfe, const std::string& bloco, const std::string& lead,
                           const std::vector<std::pair<std::string, Variant>>& params = {});
    void gravarXMLMDFe(int id_mdfe, const TStringList& xml);
    void atualizarSituacaoMDFe(const TRetornoManager& retorno, bool digitacao);
    void exibirRetornoMDFe(const TRetornoManager& retorno, const std::string& forma);
    void consultarMDFeSefaz(const std::string& chave, TRetornoManager& retorno, double id_mdfe);
    void resolverMDFeFacade(TQuery* selecionados);
    void atualizarGradeMDFe(TQuery* tratados);
    void marcarTodosMDFe(int valor);
    void cxGridDBTCTeAvulsoSelPropertiesEditValueChanged(TObject* Sender);
    void CopiarChaveAcesso1Click(TObject* Sender);
    void inverterSelecaoMDFe();
    // 1 ticks, 0 unticks, -1 inverts the current tab's list.
    void marcarSelecao(int valor);
    bool verificaSelecaoCancelamentoMDFe(TQuery* selecionados);
    void cancelarMDFe(int id_mdfe);
    std::string validaRetornoCancelamentoMDFe(const TRetornoManager& r, const std::string& justificativa, double id_mdfe);
    void encerrarFacade();
    void encerrarMDFe(int id_mdfe);
    void setarSituacaoMDFeEncerrado(const TRetornoManager& r);
    void setarSituacaoMDFeCancelado(const TRetornoManager& r);
    void gerenciaReenvioEmailsMDFe(TQuery* selecionados, bool pEnviandoAposAutorizacao);
    // The manifest observations in the shared editor (typing manifests only), and the driver
    // inclusion, posted to the manager service set up by setarParametrosEDocNFCe (its button
    // stays hidden on the MDF-e tab).
    TQuery *Q_Observacoes = nullptr, *Q_DadosCondutorMDFe = nullptr;
    TDataSource* DS_Observacoes = nullptr;
    TButton* btnObservacaoMDFe = nullptr;
    void btnObservacaoMDFeClick(TObject* Sender);
    void btnInserirCondutorClick(TObject* Sender);
    void inserirCondutorMDFe();

    // ------------------------------------------------------------ printing, e-mail, export
    void imprimeFacade();
    void visualizarDanfeNFe();
    // the service notes, still through the manager service, and their conference copy
    void visualizarNFSe();
    void previewCTe();
    // the conference copies of the notes, service notes and CT-es not yet authorised, as the
    // manager-service screen's (DacteConferencia and ppRCT of the CT-e one, RelatorioNFSe)
    TConferenciaNFe* ConferenciaNFe = nullptr;
    TConferenciaNFSe* ConferenciaNFSe = nullptr;
    TConferenciaCTe* ConferenciaCTe = nullptr;
    // the download of a PDF the manager service rendered (tests put a stand-in here)
    static std::function<void(const std::string& url, const std::string& arquivo)> BaixaArquivo;
    void previewMDFe();
    void cmbImpressorasCloseUp(TObject* Sender);
    void reenviarEmailFacade();
    bool verificaSelecaoReenviarEmail(TQuery* selecao, bool pEnviandoAposAutorizacao);
    void gerenciaReenvioemails(TQuery* selecao, bool pEnviandoAposAutorizacao);
    void enviarEmailNFe(const std::string& chave, bool log, const TStringList& xml, double empresa,
                        const std::string& nome, const std::string& numero, double entidade);
    void exportarXmlFacade();
    void gerenciaExportacao(TQuery* selecao, const std::string& pasta);

    // ------------------------------------------------------------ expedition file by layout
    static std::string FormatoLayoutExpedicao(double id_layout);
    // Writes the rows of dados from the current one as the layout's text file (types F, P, I,
    // T); any other type gives an empty file.
    static void GeraArquivoLayout(TDataSet& dados, const std::string& tipo, double id_layout, const std::string& arquivo);
    static std::string FormataTextoLayout(const std::string& formato, const Variant& valor);
    // The field being written, as its position + " - " + its name (for the caller's message).
    static const std::string& CampoLayoutAtual();
    static std::string formatarNumeroMascara(const std::string& mascara, const Variant& valor);
    static std::string formatarDataMascara(const std::string& valor, const std::string& mascara);
    // The expedition file of each selected note whose recipient asks for it (the run the
    // manager-service screen has).
    TArquivoExpedicao Expedicao;
    void enviarArquivoExpedicao(TQuery* selecionadas);

    // ------------------------------------------------------------ NFS-e (U_eDoc_NativoNFSe.cpp)
    // through the manager service, with its own client of the company's manager settings
    TQuery* Q_NFSe = nullptr;
    TDataSource* DS_NFSe = nullptr;
    TcxGrid* cxGridNFSe = nullptr;
    TcxGridDBTableView* cxGridNFSeDBTb = nullptr;
    TClienteManagerEdoc managerNFSe;
    void criarAbaNFSe();
    void configurarManagerNFSe(int codigo_empresa);
    TQuery* selecionarNFSe();
    TNFSeManagerEdoc NFSe();
    std::string impressoraNFSe();
    void enviarNFSe(TQuery* selecionadas);
    void resolverNFSe(TQuery* selecionadas);
    void configurarModoNFSe();
    void gerenciaReenvioemailsNFSe(TQuery* selecionadas);
    void remarcarSelecaoNFSe(TQuery* tratadas);

    // ------------------------------------------------------------ boletos through the boleto service
    // and printed-invoice mode (U_eDoc_NativoImpressao.cpp)
    TBoletosServicoEdoc* BoletosServico = nullptr;
    TBoletosServicoEdoc* boletosServico();
    std::string TipoRemessaContaPadrao();
    void GeraBoletosPlugBoleto();
    void GeraNossoNumeroPlugBoleto(int SequencialTitulo);
    void btnDocumentosClick(TObject* Sender);
    // the data text the boleto form's standard duplicata reads, chosen by the documents run
    std::string sql_impressao_duplicata;
    // The boleto step of Documentos: the pending-boleto question, then the view of the boletos.
    void gerarBoletosDocumentos(int empresa);
    void btnTermoCompromissoClick(TObject* Sender);
    // the sanitary certificate of each selected authorised note
    void BtnCertificadosClick(TObject* Sender);
    void btnComprovanteClick(TObject* Sender);
    // The paper form "Custom" of 18 by 18 cm on the application's printer.
    void AtribuiPropriedadesImpressora();
    TButton *btnImprimeNota = nullptr, *BtnCancelaIntegral = nullptr, *BtnCancelaFormulario = nullptr,
            *btnComprovantePy = nullptr, *btnDocumentosPy = nullptr;
    TImpressaoFormularioEdoc* ImpressaoFormulario = nullptr;
    // The pending stubs of the loads' clients and the pallet voucher (ppRelatorio, ValePallet).
    TVoucherDevolucao* VoucherDevolucao = nullptr;
    TCanhotosPendentes* CanhotosPendentes = nullptr;
    TValePalletNFe* ValePalletNFe = nullptr;
    void criarPainelImpressao();
    void habilitaControlesImpressao(bool habilitar, bool habilitarCasoException);
    void btnImprimeNotaClick(TObject* Sender);
    void ImprimeNotasLayout(TQuery* selecionadas);

    // ------------------------------------------------------------ freight letters
    TCartaFreteEdoc* CartaFrete;
    TQuery *Q_CartaFrete, *Q_CartaFreteImpressa;  // the letters' queries of CartaFrete
    // The letters of the selected CT-e, printed or previewed.
    void imprimeCartaFrete(bool imprimir);
    void ImprimeCartaFreteReimpressao(bool imprimir);
    // Records one printing of the letter.
    void RegistraEmissaoCartaFrete(double sequencial_carta_frete);
    // The inbound invoice of every letter of the selected CT-e that has none yet.
    void geraNotaEntradaCartaFrete();

    // ------------------------------------------------------------ integration hooks (U_eDoc_NativoCargas.cpp)
    TIntegracoesEdoc integracoes();
    void lerFlagsIntegracao(int codigo_empresa);
    void EnviaMonitoramentoRomaneios();
    void CancelaMonitoramentoRomaneios();
    void BtnMonitoramentoClick(TObject* Sender);
    void EnviaRomaneiosSafeTrace();
    void SupplierPayRevalidaPreAutorizacoes();
    void SupplierPayEnviaFaturamento();
    void SupplierPaySolicitaBoletos();
    void SupplierPayCancelaFaturamento(double id_nota_fiscal);
    void consultarPagamentoCartao();
    void capturarTransacaoCartao();
    void RecalculaICMSSTRetido(const std::string& sequencial_nota_saida);
    void ExcluiControleICMSSTRetido(double sequencial_nota_saida);
    void EnviaReclassificacaoWebhook(const std::string& AId_Reclassificacao, const std::string& AOperacao);
    void integracoesAntesEnvioNFe();
    void integracoesAposEnvioNFe();
    void integracoesMonitoramentoNFe();
    bool utilizaSistemaMonitoramento = false;

    // ------------------------------------------------------------ load tab (U_eDoc_NativoCargas.cpp)
    // the list and grid of the manager-service screen (U_eDocRomaneio) with the in-process columns
    TQuery* Q_Romaneio = nullptr;
    TDataSource* DS_Romaneio = nullptr;
    TcxGrid* cxGridRomaneio = nullptr;
    TcxGridDBTableView* DBTVRomaneio = nullptr;
    TButton *btnDesfazer = nullptr, *btnExportaRomaneioExcel = nullptr;
    // "Observações" of the load, purchase-order and trip tabs, and "Desfazer Manifestação"
    TButton *btnObservacoesRomaneio = nullptr, *btnObservacoesCompraGado = nullptr, *btnObservacoesViagem = nullptr,
            *btnDesfazerFaturamentoCTe = nullptr;
    // observations of the selected notes, or of the trip tab's CT-es
    void observacoes();
    void observacoesCTe();
    void btnDesfazerFaturamentoCTeClick(TObject* Sender);
    int V_QtdeReentradaSelecionado = 0;
    void criarAbaRomaneio();
    bool abaRomaneioAtiva();
    void btnDesfazerClick(TObject* Sender);
    void btnExportaRomaneioExcelClick(TObject* Sender);
    // As the manager-service screen's, each notice also carrying every note's XML and DANFE.
    void EnviarEmailTransportadora(TQuery* selecao);
    // After a send or an e-mail resend on the load screen: the carriers' notices, then the
    // clients' expedition files, for the same selection.
    void avisosRomaneio(TQuery* selecao);
    // The pending boletos of the selected authorised notes, generated once for the selection.
    void btnGerarBoletoClick(TObject* Sender);
    void GerarBoletosNota(TQuery* notas);
    // A load with an order of a category requiring the acquirer's key whose acquirer sale note
    // has no key or whose remittance is not closed; a database error is logged and gives false.
    bool validarChaveAdquirenteRomaneio(int sequencial_romaneio);
    bool RomaneioPendenteChaveAdquirente(int sequencial_romaneio) { return validarChaveAdquirenteRomaneio(sequencial_romaneio); }
    // The look-ups the invoice and purchase-order entries of the screen use.
    static bool RomaneioPossuiPedidoComLote(double sequencial_romaneio) {
        return TIntegracoesEdoc::romaneioPossuiPedidoComLote(sequencial_romaneio);
    }
    static bool OrdemCompraPossuiGuiaRecolhimento(double codigo_empresa, double id_ordem_compra_gado) {
        return TIntegracoesEdoc::existeGuiaRecolhimento(static_cast<int>(id_ordem_compra_gado), static_cast<int>(codigo_empresa));
    }
    static bool OrdemCompraComApuracaoFechada(int id_ordem_compra_gado) {
        return TIntegracoesEdoc::acertoAbateFechado(id_ordem_compra_gado);
    }
    static double EmpresaNotaFiscal(double id_nota_fiscal) { return TIntegracoesEdoc::empresaNotaFiscal(id_nota_fiscal); }
    // "Boletos Pendentes" drawn in red when above 0.
    void DBTVRomaneioCustomDrawCell(TcxCustomGridRecord* registro, TcxGridColumn* coluna, TcxStyle*& estilo);
    TcxStyle* estiloBoletosPendentes_ = nullptr;

    // ------------------------------------------------------------ purchase-order tab (U_eDoc_NativoCargas.cpp)
    // the manager-service screen's list with the settlements' reversed notes
    TQuery* Q_OrdemCompra = nullptr;
    TDataSource* DS_OrdemCompra = nullptr;
    TcxGrid* cxGridOrdemCompra = nullptr;
    TcxGridDBTableView* DBTVOrdemCompra = nullptr;
    // the trip tab, with the trip list and grid of the manager-service screen (U_eDocViagem)
    TQuery* Q_Viagem = nullptr;
    TDataSource* DS_Viagem = nullptr;
    TcxGrid* cxGridViagem = nullptr;
    TcxGridDBTableView* cxGridDBTViagem = nullptr;
    // the load whose neighbour tabs were last loaded, the load the trip list follows (0: the
    // trips of list 14) and the trip whose manifests were last looked for
    int v_sequencial_romaneio_selecionado = 0, v_sequencial_romaneio_viagem = 0, v_sequencial_viagem_selecionada = 0;
    void criarAbaViagem();
    // the list of the CT-e grid the actions work on: the loose CT-e while their tab is shown,
    // else the trip's
    TQuery* listaCTe();
    void verificarCTeRomaneio(int sequencial_romaneio);
    void verificaViagemMDFe(int sequencial_romaneio, int id_cte_viagem);
    void habilitaEdocViagem(int sequencial_romaneio, int id_cte_viagem);
    void Q_RomaneioAfterScroll(TDataSet* DataSet);
    void Q_ViagemAfterScroll(TDataSet* DataSet);
    void PageControl1Change(TObject* Sender);
    // The list's NF-e with the load that carried its sale: the load page beside the NF-e page,
    // and that load's trip CT-e and manifests on theirs (key list 14 holds the loads).
    void mostrarCargasDaNota(int id_nota_fiscal);
    void cxGridDBTViagemSelPropertiesEditValueChanged(TObject* Sender);
    void criarAbaOrdemCompra();
    bool abaOrdemCompraAtiva();
    bool utilizaIntegracaoSafeTrace = false;

    // ------------------------------------------------------------ buttons
    void btnEnviaClick(TObject* Sender);
    void btnResolveClick(TObject* Sender);
    void btnCancelaClick(TObject* Sender);
    void btnImprimeClick(TObject* Sender) { imprimeFacade(); }
    void btnPreviewClick(TObject* Sender);
    void btnInutilizaClick(TObject* Sender);
    void btnEncerraClick(TObject* Sender) { encerrarFacade(); }
    void btnReenviaClick(TObject* Sender) { reenviarEmailFacade(); }
    void btnExportaClick(TObject* Sender) { exportarXmlFacade(); }
    void FormShow(TObject* Sender) override;

    // ------------------------------------------------------------ state
    std::string vIdentificador;
    // the imported inbound invoice of the " DFe " tab (U_eDoc_NativoImportado.cpp)
    TQuery* Q_NotasDestinadas = nullptr;
    // "Exportar", "Visualizar" or "Imprimir"
    std::string vTipo;
    bool documentoImportado();
    void mostrarDocumentoImportado();
    void tratarDocumentoImportado();
    bool acaoDocumentoImportado(const std::string& tipo);
    int vParametroDataFaturamento = 0;
    std::string vDataFaturamento;
    int vCodigoEmpresa = 0;
    double FEmitente_CTe = 0;
    bool FSemControle = false;
    bool FIs_NFCe = false;
    bool vPermiteContigenciaFSDA = true;
    bool V_ExistGuiaRecolhimento = false;
    bool V_ValidaSigSifApuracaoFechamentoAbate = false;
    int FIntervaloConsultaSefaz = 5000;
    int FNumeroTentativas = 2;
    std::string FNomeImpressora;
    std::string Caminho_Logo, Caminho_RTM;
    // the cancellation dialog's answers
    std::string vJustificativa, vMotivoCancelamento, vReimprime;
    bool vCancelar = false;
    int vRecepcaoFisica = 0, vPedidoDestino = 0;
    bool vVariosDocumentosComLeitor = false;

protected:
    // The point-of-sale coupons go through the manager service as on TF_eDoc; CF-e SAT is not
    // sent from this screen.
    TRichEdit* ProgressoNFCe() override { return RichProgresso; }
    std::string AmbienteTelaNFCe() override { return lblAmbiente->Caption(); }
    bool EnviaCFePeloSAT() const override { return false; }

private:
    void mostrarSomente(TTabSheet* aba);
    void prepararCTe();
    // The panels of the company's issuing mode (electronic or printed invoices); electronic: the
    // certificate check for "nfe" and the contingency reasons. True for electronic invoices.
    bool aplicarModoEmissaoNFe();
    void executarBloco(const std::string& sql, const std::vector<std::pair<std::string, Variant>>& params,
                       const std::string& lead);
    std::string ambienteLetra();
    void posicionarImpressao(int esquerda);
    std::string mensagemCancelamento_;
};

extern TF_eDoc_Nativo* F_eDoc_Nativo;

// Installs TF_eDoc_Nativo as the in-process screen of the e-document factory.
void RegistraEDocNativo();
