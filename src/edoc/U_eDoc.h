#pragma once
// U_eDoc: TF_eDoc, the e-document manager that drives the vendor's manager service. A caller
// obtains it from CriaGerenciadorEdoc as an IImplementsEdoc, names one document set and the
// screen shows modally on it; the user sends, resolves, cancels and prints the documents.
//
// One form, split by area: U_eDoc.cpp (entries, NF-e cycle, cancellation), U_eDocListas.cpp
// (lists, selection, dispatch), U_eDocModos.cpp, U_eDocCTe.cpp, U_eDocMDFe.cpp,
// U_eDocNFSeTela.cpp, U_eDocCargas.cpp (loads, purchase orders, trips and the integrations),
// U_eDocImpressao.cpp and U_eDocExpedicaoTela.cpp. The NF-e steps it shares with the in-process
// screen are in U_eDocComum.

#include <functional>
#include <string>

#include "platform/data/DBTables.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/cxGrid.h"
#include "src/core/C_Form5.h"
#include "src/edoc/U_ControleTipoDocumento.h"
#include "src/edoc/U_eDocCliente.h"
#include "src/edoc/U_eDocComum.h"
#include "src/edoc/U_eDocExpedicao.h"
#include "src/edoc/U_eDocNFCe.h"
#include "src/edoc/U_eDocRetorno.h"
#include "src/edoc/U_eDocTX2MDFe.h"

struct TFormaEmissao {
    int codigo = 1;
    std::string descricao = "Normal";
    std::string MotivoContingencia;
};

class TF_eDoc;
class TDBText;
class TConferenciaNFe;
class TConferenciaCTe;
class TConferenciaNFSe;
class TVoucherDevolucao;
class TCanhotosPendentes;
class TValePalletNFe;
class TOrdemAbastecimentoViagem;
class TcxGrid;
class TcxGridDBTableView;
class TNFSeManagerEdoc;
class TCartaFreteEdoc;
class TBoletosServicoEdoc;
class TImpressaoFormularioEdoc;
class TIntegracoesEdoc;
struct TCTe;

// The cancellation dialog (TF_eDocCancelamento of the e-document dialogs): shows itself for the
// screen with the reprint kind and calls back dadosCancelamento. Installed by the dialogs' module;
// without it the cancellation says the dialog is not available.
using TDialogoCancelamentoEdoc = std::function<void(TF_eDoc& tela, const std::string& reimprime)>;
void RegistraDialogoCancelamentoEdoc(TDialogoCancelamentoEdoc dialogo);
const TDialogoCancelamentoEdoc& DialogoCancelamentoEdoc();


class TF_eDoc : public TF_Single_Form5, public IImplementsEdoc, public TEdocNFCe {
public:
    explicit TF_eDoc(TComponent* AOwner);
    ~TF_eDoc() override;

    // ------------------------------------------------------------ components
    TPageControl* PageControl1;
    TTabSheet *TabSheetNFe, *TabSheetCTe, *TabSheetNFSe, *TabSheetRomaneio, *TabSheetOrdemCompra, *TabSheetViagem,
        *TabSheetMDFe, *TabSheetDFe;
    TPanel *Panel1, *Panel4, *Pnl_Impressao, *pnlVerificaCertificado, *pnlAlerta, *pnlStatusComunicacaoManager;
    TPanel* PnlProtocolo = nullptr;
    TLabel *Label15, *Label17, *LblDanfeDacte, *lblAmbiente, *lblSefaz, *lblScan, *lblInfoCertificado,
        *lblInfoDataCertificado, *lblTextoDocumentosPendentes;
    TButton *btnEnvia, *btnResolve, *btnCancela, *btnEncerra, *btnImprime, *btnPreview, *btnComprovante, *btnReenvia,
        *btnExporta, *btnInutiliza, *btnDocumentos, *BtnCertificados, *btnTermoCompromisso, *BtnMonitoramento,
        *btnAtualizaStatus, *btnObservacoesRomaneio, *btnObservacoesCompraGado;
    TSpeedButton *b_SelecionarTodos, *b_DesmarcarTodos, *b_InverterSelecao;
    TGroupBox *GroupBoxProgresso, *GroupBoxEdoc, *GroupBoxMotivoContingencia, *GroupCancelamento;
    TRichEdit* RichProgresso;
    TComboBox *comboModo, *ComboBoxMotivoContingencia, *ComboBoxImpressoras;
    TCheckBox* CheckUtilizaImpressaoEdoc;
    TMemo* MemoMensagemFalhaComunicacao;
    TTimer* TimerAtualizaStatus;
    TQuery *Q_Parametros, *Q_ParametrosVendas, *Q_NFe, *Q_NFeSelecionada;
    TDataSource* DS_NFe;
    // the NF-e page's data-bound labels
    TDBText *DBTextIdNotaFiscal, *DBTextTipo, *DBTextNumeroDocumento, *DBTextNomeDest, *DBTextChaveAcesso,
        *DBTextSituacao, *DBTextModo, *DBTextProtocolo, *DBTextProtocoloCancelamento;

    // the document lists of the other tabs and their selected sets (U_eDocListas.cpp)
    TQuery *Q_Cte, *Q_CTeSelecionado, *Q_Viagem, *Q_MDFe, *Q_MDFeSelecionado, *Q_Romaneio, *Q_OrdemCompra,
        *Q_Observacoes;
    TDataSource *DS_Cte, *DS_Viagem, *DS_MDFe, *DS_Romaneio, *DS_OrdemCompra, *DS_Observacoes;
    TcxGrid *cxGridCTe, *cxGridViagem, *cxGridMDFe, *cxGridRomaneio, *cxGridOrdemCompra;
    TcxGridDBTableView *cxGridDBTCTeAvulso, *cxGridDBTViagem, *cxGridDBTVMDFe, *DBTVRomaneio, *DBTVOrdemCompra;
    TButton *btnObservacoesViagem, *btnObservacaoMDFe, *btnInserirCondutor, *btnDesfazer, *btnExportaRomaneioExcel,
        *btnDesfazerFaturamentoCTe, *btnAverbarSeguro;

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
    void mostrarDocumentoImportado();
    void fncSetIdentificador(const std::string& pIdentificador) override { vIdentificador = pIdentificador; }
    void fncSetEmitenteCTe(double) override {}
    TQuery* selecionarNFe() override;
    TQuery* selecionarCTe() override;

    TQuery* selecionarMDFe();

    // ------------------------------------------------------------ lists, selection, dispatch (U_eDocListas.cpp)
    void criarListas();
    // Envia and Resolve by context: MDF-e, CT-e, NFS-e, else NF-e.
    void enviarDocumentos();
    void resolverDocumentos();
    bool abaMDFeAtiva();
    bool contextoCTeAtivo();
    // Select all or none (reopens the page's list first) and invert, on the active page.
    void marcarSelecao(int valor);
    void inverterSelecao();
    void habilitaEdoc_Nfe_Cte(int sequencial_romaneio);
    void habilitaEdocViagem(int sequencial_romaneio, int id_cte_viagem);
    void verificarCTeRomaneio(int sequencial_romaneio);
    void verificarMDFeRomaneioViagem(int sequencial_romaneio, int id_cte_viagem);
    void ajustarTelaPorAba();
    // The list's NF-e with the load that carried its sale: the load page beside the NF-e page,
    // and that load's trip CT-e and manifests on theirs (key list 14 holds the loads).
    void mostrarCargasDaNota(int id_nota_fiscal);
    void cxGridSelCTeEditValueChanged(TcxGridDBTableView* grade);
    void observacoes();
    void verificaSelecaoObservacoes(TQuery* query);
    void observacoesCTe();
    // the access key's pop-up menu: its only item copies the key of the active page's document
    TPopupMenu* ppChaveAcesso = nullptr;
    TMenuItem* CopiarChaveAcesso1 = nullptr;
    void CopiarChaveAcesso1Click(TObject* Sender);
    // the key labels' click opens the menu
    void DBText4Click(TObject* Sender);
    int v_sequencial_romaneio_selecionado = 0, v_sequencial_romaneio_viagem = 0, v_sequencial_viagem_selecionada = 0,
        V_QtdeReentradaSelecionado = 0;

    // ------------------------------------------------------------ MDF-e (U_eDocMDFe.cpp)
    TQuery *Q_CancelamentoMDFe, *Q_EncerramentoMDFe;
    void criarMDFe();
    void carregarModosMDFe();
    TFormaEmissao formaEmissaoAtualMDFe();
    void consultarStatusMDFe();
    void validarStatusMDFe(const std::string& status);
    void enviarMDFe(TQuery* selecionados);
    bool verificaSelecaoMDFe(const std::string& operacao);
    void transmitirLoteMDFe(TQuery* selecionados, TRetornoManager& retorno);
    void setarFormaEmissaoMDFe(TMDFe& R);
    void setarSituacaoMDFeProcessamento(int id_mdfe);
    void setarSituacaoMDFeAutorizado(const TRetornoManager& retorno);
    void setarSituacaoMDFeEncerrado(const TRetornoManager& retorno);
    void setarSituacaoMDFeCancelado(const std::string& chave, int id_mdfe);
    void setarSituacaoMDFeDenegado(int id_mdfe);
    void setarSituacaoMDFeDigitacao(int id_mdfe);
    void consultarMDFe(const std::string& chave, TRetornoManager& retorno, double id_mdfe);
    void atualizarSituacaoMDFe(TRetornoManager& retorno, bool descartar);
    void gravarXMLMDFe(const TRetornoManager& retorno);
    void descartarMDFe(const std::string& chave);
    void exibirResultadoMDFe(const TRetornoManager& retorno);
    void remarcarSelecaoMDFe(TQuery* selecionados);
    void resolverMDFe(TQuery* selecionados);
    void resolverDocumentoMDFe(int id_mdfe, const std::string& chave, TRetornoManager& retorno);
    void cancelarMDFeFacade();
    bool verificaSelecaoCancelamentoMDFe(TQuery* selecionados);
    void gerenciaCancelamentoMDFe(TQuery* selecionados);
    void cancelarMDFe(int id_mdfe);
    void validaRetornoCancelamentoMDFe(const std::string& retorno, int id_mdfe);
    void btnEncerraClick(TObject* Sender);
    void encerrarFacade();
    void gerenciaEncerramentoMDFe(TQuery* selecionados);
    void encerrarMDFe(int id_mdfe);
    void btnObservacaoMDFeClick(TObject* Sender);
    // Driver insertion on authorised manifests (the button stays hidden on the MDF-e tab).
    TQuery* Q_DadosCondutorMDFe = nullptr;
    void btnInserirCondutorClick(TObject* Sender);
    void inserirCondutorMDFe();
    // ------------------------------------------------------------ load tab and integrations (U_eDocCargas.cpp)
    TIntegracoesEdoc integracoes();
    void lerFlagsIntegracao(int codigo_empresa);
    void integracoesAntesEnvioNFe();
    void integracoesAposEnvioNFe();
    void integracoesMonitoramentoNFe();
    void BtnMonitoramentoClick(TObject* Sender);
    void verificaSelecaoFaturamento(TQuery* selecao);
    void btnDesfazerFaturamentoCTeClick(TObject* Sender);
    void btnDesfazerClick(TObject* Sender);
    void btnExportaRomaneioExcelClick(TObject* Sender);
    void EnviarEmailTransportadora(TQuery* selecao);
    // After a send or an e-mail resend on the load screen: the carriers' notices, then the
    // clients' expedition files, for the same selection.
    void avisosRomaneio(TQuery* selecao);

    // The cancellation dialog for this screen; false (with a warning) when none is installed.
    bool abrirDialogoCancelamento(const std::string& reimprime);

    // ------------------------------------------------------------ shared services
    void exibirLog(const std::string& texto, TColor cor);
    void limparLog();
    // One audit row: it joins the connection's open transaction when there is one (never commits
    // another's work) and a failure is raised to the caller.
    void Registra_Log_Retorno(const std::string& form, const std::string& action, const std::string& obs);
    void habilitarBotoes(bool habilitar, bool extras);
    TQuery* datasetDocumentoAtual();
    void setarParametrosEDoc(const Variant& CNPJ);
    TClienteManagerEdoc& Manager() { return manager_; }
    TContextoRetorno ContextoRetorno();

    // modes
    void carregarModosNFe();
    void carregarModoManager();
    void carregarMotivosContingencia(const std::string& motivos);
    TFormaEmissao formaEmissaoAtual();
    std::string motivoContingenciaAtual();
    std::string consultarNumeroAutomatico(const std::string& tipo);
    void setarFormaEmissaoNFe(int id_nota, int forma_emissao);
    void alterarModoNFe(const std::string& descricao);
    void alterarModoCTe(const std::string& descricao);
    void alterarModoMDFe(const std::string& descricao);
    // Asks the service for a mode of one document kind ("nfe", "cte", "mdfe"); false when it
    // refused (logged in red, the error box shown).
    bool pedirModoManager(const std::string& tipo, const std::string& modo);
    void consultarStatusNFe();
    std::string validarStatus(const std::string& status);
    bool verificarCertificadoVencido(const std::string& status);
    void VerificaVencimentoCertificado(const std::string& tipo);
    static bool ufValida(const std::string& uf);
    void btnAtualizaStatusClick(TObject* Sender);
    // "Atualiza": the status step of the context (nothing in the country mode 5860).
    void atualizarStatusServico();

    // the NF-e cycle
    void enviarNFeFacade(TQuery* selecionadas);
    void resolverNFeFacade(TQuery* notas);
    bool validarSelecaoNFe(TQuery* selecionadas, const std::string& operacao);
    void enviarLoteNFe(TQuery* selecionadas, TRetornoManager& retorno);
    void reenviarNFe(const std::string& id_nota, const std::string& chave, TRetornoManager& retorno);
    void atualizarSituacaoNFe(TRetornoManager& retorno, bool reenviar);
    void consultarResolverNFe(int id_nota, const std::string& chave, TRetornoManager& retorno);
    void consultarNFePorChave(const std::string& chave, TRetornoManager& retorno, double id_nota);
    void descartarNFe(const std::string& chave);
    void gravarXMLNFe(const TRetornoManager& retorno);
    void setarSituacaoNFeProcessamento(int id_nota);
    void setarSituacaoNFeAutorizada(const TRetornoManager& retorno);
    void setarSituacaoNFeDigitacao(int id_nota);
    void setarSituacaoNFeDenegada(int id_nota);
    void remarcarSelecaoNFe(TQuery* tratadas);
    bool gerarTX2NFe(TNFe& nota);

    // cancellation
    void cancelarFacade();
    bool verificaSelecaoCancelamento(TQuery* selecionadas);
    void gerenciaCancelamento(TQuery* selecionadas);
    // Printed invoices ("Integral" 0, "Formulário" 1) are cancelled in the database only.
    void cancelarImpressao(int pImprime);
    void BtnCancelaIntegralClick(TObject* Sender);    // pImprime 0
    void BtnCancelaFormularioClick(TObject* Sender);  // pImprime 1
    bool cancelamentoConfirmado(TQuery* selecionadas, const std::string& pergunta);
    bool executarCancelamento(TQuery* selecionadas, void (TF_eDoc::*habilita)(bool, bool));
    void cancelarNotaImpressa(int id_nota_fiscal);
    int cancImprimeFormulario_ = 0;
    void dadosCancelamento(const std::string& justificativa, const std::string& motivo, bool cancelamento_nota,
                           int sequencial_pedido_destino, int id_recepcao_produto, int reimprime);
    void cancelarNFe(const std::string& chave, int id_nota);
    // Keeps the cancellation reply's message and consults the note for its outcome.
    void validaRetornoCancelamento(const std::string& resposta, const std::string& chave, TRetornoManager& retorno,
                                   int id_nota);
    void cancelarNFeBanco(int id_nota, TDateTime data);
    // The dialog's choices kept for the database cancellation.
    edoc_comum::TEscolhasCancelamento& escolhasCancelamento() { return canc_; }
    void setarSituacaoNFeCancelada(const std::string& chave, const std::string& protocolo, const std::string& data,
                                   int id_nota);
    // The cancellation XML of a note or a manifest from the service; empty when it cannot be had.
    void buscarXMLCancelamentoNFe(const std::string& chave, std::string& xml);
    void buscarXMLCancelamentoMDFe(const std::string& chave, std::string& xml);

    // printing and printer preference (U_eDocImpressao.cpp)
    TQuery* Q_UsuarioPreferencias = nullptr;
    TConferenciaNFe* ConferenciaNFe = nullptr;
    TConferenciaCTe* ConferenciaCTe = nullptr;
    TConferenciaNFSe* ConferenciaNFSe = nullptr;
    TVoucherDevolucao* VoucherDevolucao = nullptr;
    // The pending stubs of the loads' clients and the pallet voucher (ppRelatorio, ValePallet).
    TCanhotosPendentes* CanhotosPendentes = nullptr;
    TValePalletNFe* ValePalletNFe = nullptr;
    // The trip fuelling orders of the selected CT-e (the documents dialog asks for them).
    TOrdemAbastecimentoViagem* OrdemAbastecimento = nullptr;
    void previewAbastecimentoViagem(bool p_imprimir);
    double vIdEntidadePreferencia = 0;
    std::string vImpressoraPreferencia;
    void criarComponentesImpressao();
    void imprimeFacade();
    void previewFacade();
    // The manifests and CT-es the service renders: printed on its printer or fetched as PDF.
    void imprimirMDFe();
    void imprimirCTe();
    void previewCTe();
    void previewMDFe();
    void visualizarDanfeNFe();
    void visualizarNFSe();
    void configurarImpressaoUnidadeTributada();
    void carregarPreferenciasImpressao();
    void gravarPreferenciasImpressao();
    void carregarImpressorasEdoc(const std::string& lista, const std::string& impressora);
    void CheckUtilizaImpressaoEdocClick(TObject* Sender);
    void ComboBoxImpressorasCloseUp(TObject* Sender);
    void exibirAvisoComunicacao(bool exibir, const std::string& texto);
    // "&Impressora=" value: the chosen service printer, encoded; empty for the default one.
    std::string impressoraEdoc();
    // Writes the document at the address the service gave into the file (tests replace it).
    static std::function<void(const std::string& url, const std::string& arquivo)> BaixaArquivo;

    // boletos through the boleto service (U_eDocDocumentosTela.cpp)
    TBoletosServicoEdoc* BoletosServico = nullptr;
    TBoletosServicoEdoc* boletosServico();
    std::string obterTipoRemessa();
    void gerarNossoNumero(const Variant& sequencial_titulo_receber);
    void incluirBoletosPlugBoleto();
    void btnDocumentosClick(TObject* Sender);
    // the data text the boleto form's standard duplicata reads, chosen by the documents run
    std::string sql_impressao_duplicata;
    // One certificate and transit-guide dialog per selected authorised NF-e.
    void BtnCertificadosClick(TObject* Sender);
    void btnTermoCompromissoClick(TObject* Sender);
    void btnComprovanteClick(TObject* Sender);
    // The paper form "Custom" of 18 by 18 cm on the application's printer.
    void AtribuiPropriedadesImpressora();
    static bool verificaSelecaoAutorizada(TQuery* selecionadas);
    // One run of the boleto issuing form over lists 7 and 9 (operation 0 send, 1 again, 2 view).
    bool gerarBoletos(int empresa, bool apenasSeNaoExistir, bool devolucao, int operacao);
    // Boletos of the notes just authorised (the NF-e cycle's notes query).
    void tratarBoletosNotas(TQuery* notas);
    void gerarBoletosNotas(TQuery* notas, int operacao);

    // printed-invoice mode (U_eDocImpressaoFormularioTela.cpp)
    TButton *btnImprimeNota = nullptr, *BtnCancelaIntegral = nullptr, *BtnCancelaFormulario = nullptr,
            *btnComprovantePy = nullptr, *btnDocumentosPy = nullptr;
    TImpressaoFormularioEdoc* ImpressaoFormulario = nullptr;
    void criarPainelImpressao();
    void habilitaControlesImpressao(bool habilitar, bool habilitarCasoException);
    void btnImprimeNotaClick(TObject* Sender);
    void imprimirNotasFormulario(TQuery* selecionadas);

    // freight letters (U_eDocCartaFreteTela.cpp)
    TCartaFreteEdoc* CartaFrete = nullptr;
    void imprimeCartaFrete(bool p_imprimir);
    void geraNotaEntradaCartaFrete();

    // e-mail and export
    // False when a selection check refused the resend.
    bool reenviarEmailFacade();
    bool verificaSelecaoReenviarEmail(TQuery* sel);
    void gerenciaReenvioemails(TQuery* sel);
    void enviarEmailNFe(const std::string& chave, const std::string& nome, const std::string& numero, double entidade);
    // The e-mail resend of one document through the manager service; the kind's own texts.
    struct TEmailDocumento {
        std::string caminho, assunto, texto, semEmail, documento, confirmacao, enviado;
    };
    void enviarEmailDocumento(const TEmailDocumento& d, const std::string& chave, const std::string& nome,
                              const std::string& numero, double entidade);
    void exportarXmlFacade();
    bool verificaSelecaoExportaXml(TQuery* sel);
    void exportarXMLNFe(const std::string& chave, const std::string& pasta, int id_nota);

    // the CT-e set (U_eDocCTe.cpp)
    TQuery* Q_CancelamentoCTe = nullptr;
    TButton* btnAverbarSeguroManual = nullptr;
    void criarComponentesCTe();
    TFormaEmissao formaEmissaoAtualCTe();
    void consultarStatusCTe();
    void gerenciarEnvioCTe(TQuery* selecao);
    bool validarSelecaoCTe(TQuery* selecao, const std::string& operacao);
    void enviarCTe(TQuery* selecao, TRetornoManager& retorno);
    void gravarFormaEmissaoCTe(TCTe& cte);
    void consultarCTe(const std::string& chave, TRetornoManager& retorno, double id_cte);
    void atualizarSituacaoCTe(TRetornoManager& retorno, bool descartar);
    void gravarXMLCTe(const TRetornoManager& retorno);
    void descartarCTe(const std::string& chave);
    void exibirResultadoCTe(const TRetornoManager& retorno);
    void remarcarSelecaoCTe(TQuery* selecao);
    void gerenciarResolucaoCTe(TQuery* selecao);
    void resolverCTe(int id_cte, const std::string& chave, TRetornoManager& retorno);
    void averbarSeguroCTe(TQuery* selecao, bool status);
    void btnAverbarSeguroClick(TObject* Sender);
    void cancelarCTeFacade();
    bool validarSelecaoCancelamentoCTe(TQuery* selecao);
    void cancelarCTesSelecionados(TQuery* selecao);
    void cancelarCTe(int id_cte);
    void executarCancelamentoCTe(int id_cte, const std::string& data_cancelamento);
    bool existeTituloRecebidoCTe(int id_cte);
    double documentoEmitidoForaSistema(int id_cte);
    void validaRetornoCancelamentoCTe(const std::string& retorno, std::string& cStat, int id_cte);
    void setarSituacaoCTeCancelado(const std::string& chave, const std::string& tipo, int id_cte);
    void consultarXMLCancelamentoCTe(const std::string& chave, std::string& xml);
    static void extrairProcEventoCTe(const std::string& resposta, std::string& xml);
    bool verificaSelecaoExportaXMLCTe(TQuery* selecao);
    void exportarXmlCTeFacade();
    void exportarXMLCTe(const std::string& chave, const std::string& pasta);
    bool verificaSelecaoReenviarEmailCTe(TQuery* selecao);
    bool reenviarEmailCTeFacade();
    void gerenciaReenvioEmailsCte(TQuery* selecao);
    void enviarEmailCTe(const std::string& chave, const std::string& nome, const std::string& numero, double id_entidade);

    // buttons
    void btnEnviaClick(TObject* Sender);
    void btnResolveClick(TObject* Sender);
    void btnCancelaClick(TObject* Sender);
    void btnImprimeClick(TObject* Sender);
    void btnInutilizaClick(TObject* Sender);
    void btnReenviaClick(TObject* Sender);
    // the MDF-e e-mail and export
    bool verificaSelecaoReenviarEmailMDFe(TQuery* selecao);
    void gerenciaReenvioEmailsMDFe(TQuery* selecao);
    void enviarEmailMDFe(const std::string& chave, int id_mdfe, const std::string& numero);
    bool verificaSelecaoExportaXMLMDFe(TQuery* selecao);
    void exportarXMLMDFe(const std::string& chave, const std::string& pasta);
    void btnExportaClick(TObject* Sender) { exportarXmlFacade(); }
    void FormShow(TObject* Sender) override;

    // ------------------------------------------------------------ NFS-e (U_eDocNFSeTela.cpp)
    TQuery* Q_NFSe = nullptr;
    TDataSource* DS_NFSe = nullptr;
    TcxGrid* cxGridNFSe = nullptr;
    TcxGridDBTableView* cxGridNFSeDBTb = nullptr;
    void criarAbaNFSe();
    bool abaNFSeAtiva();
    TQuery* selecionarNFSe();
    // The NFS-e operations (send, resolve, consults, discard, e-mail, export) on this screen.
    TNFSeManagerEdoc NFSe();
    std::string impressoraNFSe();
    void enviarNFSe(TQuery* selecionadas);
    void resolverNFSe(TQuery* selecionadas);
    void atualizarStatusNFSe();
    void configurarModoNFSe();
    void gerenciaReenvioemailsNFSe(TQuery* selecionadas);
    void remarcarSelecaoNFSe(TQuery* tratadas);
    // The cancellation request of the current NFS-e note; the outcome as the service reports it.
    TRetornoManager cancelarNFSeServico(int id_nota, TQuery* nota);

    // ------------------------------------------------------------ modes, FS-DA and EPEC (U_eDocModos.cpp)
    TTimer* TimerStandBy = nullptr;
    TButton* btnContingencia = nullptr;
    bool vPermiteContigenciaFSDA = true;
    void criarComponentesModos();
    void prepararModosExibicao();
    bool permiteContingenciaFSDA(double codigo_empresa);
    void desabilitarItemModo(TComboBox* combo, int indice, bool desabilitar);
    void comboModoChange(TObject* Sender);
    void comboModoCloseUp(TObject* Sender);
    void alterarModoTransmissao();
    void carregarModosCTe();
    std::string retornaModoCTe();
    void validarStatusCTe(const std::string& status);
    void HabilitarControleContingenciaEPEC(bool habilitar);
    void TrataIndicadoresContingencia(const TFormaEmissao& forma);
    void btnContingenciaClick(TObject* Sender);
    // The number voiding of the context: none for MDF-e, the CT-e dialog, or the NF-e / NFS-e one.
    void inutilizarFacade();

    // ------------------------------------------------------------ expedition file (U_eDocExpedicaoTela.cpp)
    TArquivoExpedicao Expedicao;
    // The expedition file of each selected note whose recipient asks for it.
    void enviarArquivoExpedicao(TQuery* selecionadas);

    // ------------------------------------------------------------ imported inbound document (U_eDocImportadoTela.cpp)
    TQuery* Q_NotasDestinadas = nullptr;
    TDataSource* DS_NotasDestinadas = nullptr;
    // "Exportar", "Visualizar" or "Imprimir": what the imported-document routine does.
    std::string vTipo;
    bool documentoImportado();
    void tratarDocumentoImportado();
    // Runs the routine for the button when the screen shows an imported document (true then).
    bool acaoDocumentoImportado(const std::string& tipo);

    // ------------------------------------------------------------ state
    std::string vIdentificador;
    int vParametroDataFaturamento = 0;
    std::string vDataFaturamento;
    int vCodigoEmpresa = 0;
    bool FSemControle = false;
    bool utilizaSistemaMonitoramento = false;
    bool utilizaIntegracaoSafeTrace = false;
    bool V_ExistGuiaRecolhimento = false;
    bool V_ValidaSigSifApuracaoFechamentoAbate = false;

protected:
    // The point-of-sale coupon operations (U_eDocNFCe) log to this screen's progress log.
    TRichEdit* ProgressoNFCe() override { return RichProgresso; }
    std::string AmbienteTelaNFCe() override { return lblAmbiente->Caption(); }
    bool CertificadoVencidoNFCe(const std::string& status) override { return verificarCertificadoVencido(status); }

private:
    bool paisModo5860();
    void guardaSemControle(const std::string& operacao);
    void executarBloco(const std::string& sql, const std::vector<std::pair<std::string, Variant>>& params,
                       const std::string& lead);
    int empresaAtual();
    std::string ambienteLetra();

    TClienteManagerEdoc manager_;
    int indiceModoLembrado_ = 0;
    std::string mensagemCancelamento_;
    edoc_comum::TEscolhasCancelamento canc_;
};

extern TF_eDoc* F_eDoc;

// Installs TF_eDoc as the manager-service screen of the e-document factory.
void RegistraEDoc();
