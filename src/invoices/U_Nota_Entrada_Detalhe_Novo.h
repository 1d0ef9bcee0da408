#pragma once
// The inbound-invoice editor: one header row of the list form's Q_Nota_Entrada edited in place
// (its controls bind to the list's DS_Nota_Entrada), the invoice's details in the editor's own
// datasets shown in tabs, the category, header-field, party and freight-place rules, the
// tax-authority status of the access key and the webhook posted inside the save. The list form
// creates it once (owner: the list) and hands it its header through LigaLista.
//
// Rules are split by area: U_Nota_Entrada_Detalhe_Novo.cpp (frame, show, close, save, screen
// state, tab change, small services), ..._Categoria.cpp (entry category, transport panel),
// ..._Cabecalho.cpp (header fields, parties, freight places, document model, series),
// ..._Sefaz.cpp (key status, manager-service sync, webhook hook).

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/DBTables.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_DetailGrid2.h"

// What the editor reads of the list form that owns it.
struct TListaNotaEntrada {
    TDataSource* DS_Nota_Entrada = nullptr;         // the header (Q_Nota_Entrada)
    TDataSet* Q_NotaEntradaParametro = nullptr;     // invoice parameters of the chosen company
    TDataSet* Q_ConfigKodru = nullptr;              // CODIGO_PAIS_EMPRESA, CALCULO_FATURAMENTO
    std::function<int()> utiliza_nfe;               // 1 when the company issues NF-e
    std::function<std::string()> vCalculoFaturamento;
    std::function<bool()> v_AprovacaoTituloPagar;
    std::function<Variant()> v_numero_titulo;
};

// The sub-forms of the tabs, released by the editor's destruction in this order. A factory's form
// is created by the editor's creation; a tab's line dialog the first time its action opens it. A
// slot without either stays empty.
enum TSubFormNotaEntrada {
    sfFrete,
    sfOrdem,
    sfItem,
    sfOutraTributacao,
    sfConsultaDivergencia,
    sfCusto,
    sfHistoricoEquipamento,
    sfTributacao,
    sfDocumentos,
    sfAnexos,
    sfQuantidade
};
using TCriaSubFormNotaEntrada = TForm* (*)();
extern TCriaSubFormNotaEntrada CriaSubFormNotaEntrada[sfQuantidade];

// The reclassification post of the commit hook (AId_Reclassificacao, AOperacao,
// ATipoReclassificacao, AJsonRetorno) -> "OK" or the reason of a refusal; the webhook
// connector's by default.
using TPostReclassificacao = std::string (*)(const std::string& AId, const std::string& AOperacao,
                                              const std::string& ATipo, const std::string& AJsonRetorno);
extern TPostReclassificacao PostReclassificacao;

class TFechamentoNotaEntrada;
class TItensNotaEntrada;
class TcxGrid;
class TcxGridLevel;
class TcxGridDBBandedTableView;
class TcxGridTableViewStyleSheet;
class TTitulosNotaEntrada;
class TAbasNotaEntrada;

class TF_Nota_Entrada_Detalhe_Novo : public TF_DetailGrid2 {
public:
    explicit TF_Nota_Entrada_Detalhe_Novo(TComponent* AOwner);
    ~TF_Nota_Entrada_Detalhe_Novo() override;

    // Binds the header controls to the list's data source and keeps what the rules read of it.
    void LigaLista(const TListaNotaEntrada& Lista);
    const TListaNotaEntrada& Lista() const { return lista_; }
    // The header: the list's row (MainTable once the editor was opened on it).
    TDataSet* Cabecalho() const;

    // ---------------------------------------------------------------- tool bar and menu
    TSpeedButton* b_conferir_nota;
    TSpeedButton* btnProtocolo;
    TMenuItem* FecharNota1;
    TMenuItem* BaixarDivergncias1;
    TMenuItem* ReabrirDivergncias1;
    TMenuItem* Protocolo1;
    TSpeedButton* b_baixar;
    TSpeedButton* b_reabrir;
    TSpeedButton* b_EnviarAnalise;

    // ---------------------------------------------------------------- header panel
    TPanel* Panel1;
    TPanel* pnTopoEsquerdo;
    TPanel* pnTopoDireito;
    TLabel* Label1;
    TDBEdit* DBEdit1;            // party code
    TDBEdit* DBEdtCNPJPessoa;    // party CNPJ
    TDBText* DBText1;            // party name
    TEdit* edtCodTransparente;   // placeholders over the empty party fields
    TEdit* edtCNPJTransparente;
    TSpeedButton* b_fornecedor;
    TDBEdit* DBEdit28;           // category
    TSpeedButton* b_categoria;
    TDBText* DBTextCategoria;
    TDBEdit* DBEdit4;            // NOTA_ENTRADA
    TDBEdit* DBEdit2;            // ESPECIE
    TDBEdit* DBEdit3;            // SERIE
    TDBEdit* DBEdit25;           // DOCUMENTO
    TDBEdit* DBEdit30;           // NUMERO_COMPLEMENTO
    TLabel* Label29;
    TDBDateEdit* DBDateEdit1;    // DATA_ENTRADA
    TDBDateEdit* dbDataEmissao;  // DATA_EMISSAO
    TDBEdit* DBEdit5;            // company
    TSpeedButton* b_empresa;
    TDBEdit* DBEdit31;           // currency
    TSpeedButton* b_moeda;
    TDBEdit* DBEdtModeloDocumento;
    TSpeedButton* B_ModeloDocumento;
    TDBEdit* DBEdit_ChaveAcessoNFe;
    TPanel* PnConsultaChaveAcesso;
    TSpeedButton* SBConsultaSEFAZ;
    TSpeedButton* SBSinconizaSEFAZ;
    TLabel* LblResultadoSefaz;
    TSpeedButton* SBResultadoSefazOk;
    TSpeedButton* SBResultadoSefazErro;
    TTimer* TimerSefaz;
    TLabel* lblNFOrigem;
    TDBEdit* dbNFOrigem;
    TSpeedButton* b_NF_Origem;
    TLabel* lblSerieOrigem;
    TDBEdit* dbSerieOrigem;
    TPanel* panel_propriedade;
    TPanel* Panel25;  // origin invoice of a complement
    TDBEdit* DBEdit32;
    TSpeedButton* b_propriedade;
    TPanel* panel_Solicitante;
    TDBEdit* DBEdit11;
    TSpeedButton* b_solicitante;
    TPanel* PnRecepcao;
    TDBEdit* DBEdit16;
    TSpeedButton* SpeedButton7;
    TSpeedButton* SpeedButton5;
    TLabel* lblUFDestino;
    TDBComboBox* cbUFDestino;
    // Order groups
    TGroupBox* GroupBox1;        // "Ordem Compra"
    TSpeedButton* b_add_ordem;
    TSpeedButton* b_exclui_ordem;
    TGroupBox* GroupBox6;        // "Boletim Ocorrência"
    TSpeedButton* SpeedButton8;
    TSpeedButton* SpeedButton9;
    TGroupBox* GRB_RegraFinanceira;
    TDBRadioGroup* cxDB_RegraFinanceira;
    TGroupBox* gbOrdemAbastecimento;
    TGroupBox* grbContratoDespesas;
    TDBEdit* edtContrato;
    TSpeedButton* btnContrato;
    TDBEdit* edtParcela;
    TSpeedButton* btnParcela;
    TDBDateEdit* edtDataVencimento;
    TGroupBox* groupOrdemCompraAnimais;
    TSpeedButton* btnAdicionaOc;
    TSpeedButton* btnExcluiOc;
    TGroupBox* gbCartaFrete;
    TPanel* PnlContaCorrente;
    TPanel* Pnl_FechamentoComissaEntidade;
    TLabel* lblFechamentoComissao;

    // ---------------------------------------------------------------- lower header tabs
    TPanel* pnlPageControl2;
    TPageControl* PageControl2;
    TTabSheet* tbsTransporte;
    TTabSheet* tbsContabil;
    TTabSheet* tbsEnergia;
    TPanel* PnlTransporte;
    TPanel* pnModalidadeFrete;
    TLabel* lblModalidadeFrete;
    TDBLookupComboBox* cbModalidadeFrete;  // TIPO_FRETE, from Q_ModalidadeFrete
    TPanel* pnModalidadeTransporte;
    TLabel* lblModalidadeTransporte;
    TDBEdit* DBEdit17;               // CODIGO_MODALIDADE_TRANSPORTE
    TSpeedButton* b_modalidade;
    TDBText* DBTextModalidade;
    TPanel* pnTransportadora;
    TLabel* lblTransportadora;
    TDBEdit* DBEdit13;               // SEQUENCIAL_TRANSPORTADORA
    TSpeedButton* b_transportadora;
    TDBText* DBTextTransportadora;
    TLabel* lblPlaca;
    TDBEdit* DBEdit14;               // PLACA_VEICULO
    TDBEdit* DBEdit15;               // UF_PLACA
    TLabel* lblCidadeOrigem;
    TDBEdit* DBEdit19;               // ORIGEM_FRETE
    TSpeedButton* btnCidadeOrigem;
    TDBText* DBText3;
    TLabel* lblCidadeDestino;
    TDBEdit* DBEdit22;               // DESTINO_FRETE
    TSpeedButton* btnCidadeDestino;
    TDBText* DBText20;
    TPanel* PnlQuantVol;
    TLabel* lblQuantidadeVolumes;
    TDBEdit* DBEditQuantidadeVolumes;
    TLabel* lblEspecieVolumes;
    TDBEdit* DBEditEspecieVolumes;
    TDBEdit* DBEdit23;               // CODIGO_EMPENHO
    TSpeedButton* b_empenho;
    TLabel* lblEmpenho;
    TPanel* PnlOBjCustoEmpenho;      // the header's cost object
    TDBEdit* DBEdit24;               // CODIGO_OBJETO_CUSTO
    TSpeedButton* b_objeto_custo;
    TComboBox* cmbTipoLigacao;
    TComboBox* cmbGrupoTensao;

    // ---------------------------------------------------------------- main tabs
    TPageControl* PageControl1;
    TTabSheet* TabSheetItens;
    TTabSheet* TabSheetImpostos;
    TTabSheet* TabSheetFrete;
    TTabSheet* TabSheetCusto;
    TTabSheet* TabSheetEquipamento;
    TTabSheet* TabInvoice;
    TTabSheet* tsDocumentosRelacionados;
    TTabSheet* tabAnexos;
    TTabSheet* TabSheetConferencia;
    TPageControl* pgcConferencia;
    TTabSheet* tbsDivergenciaNota;
    TTabSheet* tbsDivergenciaCompra;
    TTabSheet* tbsDivergenciaResolvida;
    // Items
    TPanel* Panel7;
    TSpeedButton* b_add_item;
    TSpeedButton* b_modifica_item;
    TSpeedButton* b_exclui_item;
    // The items' banded grid (view and level built with the items tab).
    TcxGrid* grd_ItensEntrada;
    TcxGridDBBandedTableView* view_ItensEntrada = nullptr;
    TcxGridLevel* lvl_ItensEntrada = nullptr;
    TGroupBox* grbPesquisa;
    TPanel* panelFrete;  // buttons of the freight tab's links
    TDBGrid* grdFrete;
    TComboBox* cbCampoPesq;
    TEdit* edtPesq;
    TSpeedButton* b_MarcarTodos;
    TSpeedButton* b_DesmarcarTodos;
    // Taxes
    TGroupBox* GrIcmsIpi;
    TGroupBox* grbOutrosImpostos;
    TPanel* Panel8;
    TComboBox* Edit1;                // CFOP box
    TLabel* Label32;
    TSpeedButton* SpeedButton1;
    TSpeedButton* b_gera_tributacao;
    TDBGrid* grdTributacao;
    TPanel* Panel13;
    TSpeedButton* b_adiciona_tributacao;
    TSpeedButton* b_exclui_tributacao;
    TPanel* Panel12;
    TDBGrid* grdOutraTributacao;
    TSpeedButton* b_modifica_tributacao;
    TSpeedButton* b_del_tributacao;
    // Finance
    TGroupBox* GrCusto;
    TPanel* pnDistribuicaoFinanceiraTopo;
    TComboBox* Edit2;                // distribution table
    TSpeedButton* SpeedButton2;
    TSpeedButton* SpeedButton3;
    TLabel* Label39;
    TPanel* Panel16;
    TDBGrid* grdCusto;
    TGroupBox* GrTitulo;
    TPageControl* pgcTitulos;
    TTabSheet* tbsTituloPagar;
    TTabSheet* tbsTituloReceber;
    TDBGrid* grd_Titulo_Pagar;
    TDBGrid* view_TitulosCompensados;  // receivables compensated on the invoice, read-only
    TSpeedButton* b_add_vencimento;
    TSpeedButton* b_modifica_vencimento;
    TSpeedButton* b_exclui_vencimento;
    // Related documents and attachments
    TComboBox* dbcomboTipo;
    TCheckBox* checkRateioManual;
    TPanel* Panel22;
    TPanel* Panel26;

    // ---------------------------------------------------------------- bottom
    TPanel* pnBottom;
    TPanel* Panel3;
    TDBEdit* DBEdit7;    // TOTAL_PRODUTOS
    TDBEdit* DBEdit6;    // FRETE
    TDBEdit* DBEdit27;   // VALOR_IPI
    TDBEdit* DBEdit29;   // VALOR_SERVICO
    TDBEdit* DBEdit8;    // DESCONTOS
    TDBEdit* DBEdit9;    // DESPESAS_ACESSORIAS
    TDBEdit* DBEdit26;   // SUBSTITUICAO_ICMS
    TDBEdit* DBEdit10;   // VALOR_TOTAL
    TPanel* PnlPeso;
    TDBEdit* DBEditPesoBruto;    // PESO_BRUTO
    TDBEdit* DBEditPesoLiquido;  // PESO_LIQUIDO
    TPanel* Panel35;
    TGroupBox* GroupBox4;
    TGroupBox* grpInformacoesfisco;

    // ---------------------------------------------------------------- datasets
    // Header, category and frame
    TQuery* Q_Parametros;
    TQuery* Q_ParametrosEDoc;
    TQuery* Q_NumeroNFe;
    TQuery* Q_EspecieSerie;
    TQuery* Q_ModalidadeTransporte;
    TQuery* Q_ModalidadeFrete;
    TQuery* Q_UF;
    TQuery* Q_ContaContabil;
    TQuery* Q_VerificaNotasReferenciadas;
    // Details (their statements come with their tabs; a slot without one is never opened)
    TQuery* Q_Item_Entrada;
    TDataSource* DS_Item_Entrada;
    TQuery* Q_Grid_Tributacao;
    TDataSource* ds_grid_tributacao;
    TQuery* Q_Outra_Tributacao;
    TDataSource* DS_Outra_Tributacao;
    TQuery* Q_DistribuicaoCusto;
    TDataSource* DS_DistribuicaoCusto;
    TQuery* Q_Total_Custo;
    TDataSource* DS_Total_Custo;
    TQuery* Q_Titulo_Pagar;
    TDataSource* DS_Titulo_Pagar;
    TQuery* Q_Titulo_Compensacao;
    TDataSource* DS_Titulo_Compensacao;
    TQuery* Q_Ordem_Compra_Entregue;
    TDataSource* DS_Ordem_Compra_Entregue;
    TQuery* Q_Frete_Nota;
    TDataSource* DS_Frete_Nota;
    TQuery* Q_HistoricoEquip;
    TDataSource* DS_HistoricoEquip;
    TQuery* Q_NotaEntradaInvoice;
    TQuery* qryOrdCompAnimais;
    TQuery* q_DocumentosRelacionados;
    TQuery* Q_NotaEntradaAnexos;
    TDataSource* DS_NotaEntradaAnexos;
    TQuery* Q_BO;
    TQuery* Q_OrdemAbastecimento;
    TQuery* Q_CartaFrete;  // the freight letter of the invoice's SEQUENCIAL_CARTA_FRETE
    TDataSource* DS_CartaFrete;
    TDBGrid* grdCartaFrete;
    void Q_CartaFreteAfterOpen(TDataSet* DataSet);
    TQuery* Q_Compra;
    TQuery* Q_DivergenciaRecepcaoFisica;
    TQuery* Q_DivergenciaRecepcaoFisicaDet;
    TQuery* qryTipoLigacao;
    TQuery* qryGrupoTensao;
    TQuery* Qr_Ressarcimento;

    // ---------------------------------------------------------------- editor state
    TWinControl* ctrl = nullptr;
    std::string vCGCFornecedorold;
    double codigo_fornecedor_pesquisa_lupa = 0;
    double v_codigo_cliente_old = 0, v_codigo_fornecedor_old = 0;
    std::string v_ChaveAcessoNfe;
    int SincronizaGerenciador = 0;
    std::string ErroChaveAcessoSefaz = "N";
    bool encontrouDivergencia = false;
    double new_total_produtos = 0, old_total_produtos = 0;
    double new_despesas_acessorias = 0, old_despesas_acessorias = 0;
    double new_descontos = 0, old_descontos = 0;
    bool v_nf_importacao_cat108 = false;
    bool valida_comissao = false, valida_comissao_compra = false, valida_fechamento_frete_compra = false;
    int auxT = 0;
    int GERAR_ITEM_ENTRADA = 0;
    bool V_Carrega_CPF_CNPJ = false;
    int v_larguracoluna = 193;
    double numero_antigo = 0;
    std::string Usuario, Log_Kodru;
    std::string v_codigo_modelo_documento_old;
    double v_sequencial_categoria_entrada_old = 0;
    int plano_contas_unificado = 0, utiliza_workflow = 0;
    std::string Tipo_Operacao, EnviaWebHooks = "N";
    bool vSelecao = false;
    std::string V_Ressarcimento_Automatico = "N";
    int tamanho_form = 0;
    TcxGridTableViewStyleSheet* SubGrid;  // of the reception's component rows
    std::string ServerURL;
    std::string CookieManager;  // the manager service's cookie header value
    // Category flags
    bool v_atualiza_boletim = false;
    int NFE_transferenciaICMS = 0, NFeEstorno = 0, vInformarQtdeAuxMovEstoque = 0, vNFE_Produtor_Rural = 0;
    int utiliza_registroc100 = 0, vObrigatorioTituloPagar = 0, vRealizaApontamentoRetornoNotaRemessa = 0;
    int utilizaQuantidadeCaixa = 0, vNF_Frete = 0, FsolicitarBoletimOcorrencia = 0;
    int v_credito_icms_ativo_permanente = 0, Estoque = 0, solicita_boletim_ocorrencia = 0;
    int exige_ordem_abastecimento = 0, contrato_despesa = 0, obriga_ordem_compra = 1;
    int quebraPeso = 0;
    bool valida_ordem_compra_animais = true, nao_gravou_detalhe = false;

    // ---------------------------------------------------------------- frame (2.110)
    void FormCreate(TObject* Sender) override;
    void FormShow(TObject* Sender) override;
    void FormClose(TObject* Sender, TCloseAction& Action) override;
    void B_GravaClick(TObject* Sender) override;
    void B_NovoClick(TObject* Sender) override;
    // Closing and its status evaluation belong to the closing road; the frame calls them.
    std::function<void()> Verifica_Divergencia;
    std::function<void()> b_conferir_notaClick;
    // Closing, reopening, divergences and conference tabs (U_Nota_Entrada_Fechamento).
    TFechamentoNotaEntrada* Fechamento = nullptr;
    // The items tab: item dataset, add, modify, delete (U_Nota_Entrada_Detalhe_Itens).
    TItensNotaEntrada* Itens = nullptr;
    // The payable titles of the financial tab (U_Nota_Entrada_Detalhe_Titulos).
    TTitulosNotaEntrada* Titulos = nullptr;
    // Attachments, referenced documents, orders, bulletins, contracts and the other tabs
    // (U_Nota_Entrada_Detalhe_Abas).
    TAbasNotaEntrada* Abas = nullptr;
    // Puts a sub-form in its slot (released with the others).
    void InstalaSubForm(TSubFormNotaEntrada Slot, TForm* Form) { subForms_[Slot] = Form; }
    // A tab's line dialog: built and put in its slot the first time an action asks for it.
    template <class T, class... A>
    T* SubFormSobDemanda(T*& Form, TSubFormNotaEntrada Slot, A&&... Args) {
        if (!Form) {
            Form = Create<T>(this, std::forward<A>(Args)...);
            InstalaSubForm(Slot, Form);
        }
        return Form;
    }

    // ---------------------------------------------------------------- screen state (2.113)
    void ativaDesativaTela(bool Editavel);
    void habilitaCabecalho(bool Habilita);
    void PageControl1Change(TObject* Sender);
    // Reloads the tax lines for the CFOP box (nothing while the box is empty).
    void atualizaTributacaoCFOP(TObject* Sender);
    void habilitaDesabilitaCampos();
    void exibePageControlInferior();
    void ConfiguraAbaEnergia();

    // ---------------------------------------------------------------- category (2.111)
    void b_categoriaClick(TObject* Sender);
    void DBEdit28Exit(TObject* Sender);
    void atualizaPainelTransporte();
    void bloqueiaTransporte();
    void liberaTransporte();
    void exibePlacaVeiculo(bool Visivel);

    // ---------------------------------------------------------------- header fields (2.103, 2.207)
    void HabilitaFornecedorOuCliente(int Devolucao);
    void b_fornecedorClick(TObject* Sender);
    void DBEdit1Enter(TObject* Sender);
    void DBEdit1Exit(TObject* Sender);
    void DBEdtCNPJPessoaExit(TObject* Sender);
    void DBEdit1Change(TObject* Sender);
    void PesquisaFornecedor();
    void PesquisaCliente();
    // The counterpart's controls bound to the supplier or the customer, as the code field is.
    void AtualizaCamposEntidade();
    void exibeCamposTransparentes();
    // The company's RESSARCIMENTO_AUTOMATICO setting; "N" without a row.
    void LeRessarcimentoAutomatico(std::string& Valor);
    void VerificaPropriedadeRural();
    void HabilitaPropriedadeRural(bool Value);
    void SugereTransportadora();
    void b_empresaClick(TObject* Sender);
    void DBEdit5Exit(TObject* Sender);
    void DBEdit_ChaveAcessoNFeExit(TObject* Sender);
    void DBEdit7Exit(TObject* Sender);
    void DBEdit9Exit(TObject* Sender);
    void DBEdit8Exit(TObject* Sender);
    void Valor_Total();
    double ValorNotaTransferenciaICMS(double Sequencial);
    void b_moedaClick(TObject* Sender);
    void DBEdit31Exit(TObject* Sender);
    void DBEdit32Exit(TObject* Sender);
    void b_propriedadeClick(TObject* Sender);
    void DBEdit11Exit(TObject* Sender);
    void b_solicitanteClick(TObject* Sender);
    void DBEdit13Exit(TObject* Sender);
    void b_transportadoraClick(TObject* Sender);
    void DBEdit17Exit(TObject* Sender);
    void b_modalidadeClick(TObject* Sender);
    void DBEdtModeloDocumentoExit(TObject* Sender);
    void B_ModeloDocumentoClick(TObject* Sender);
    void DBEdit3Exit(TObject* Sender);
    void Edit1Exit(TObject* Sender);
    void SpeedButton1Click(TObject* Sender);
    void DBEdit19Exit(TObject* Sender);
    void DBEdit22Exit(TObject* Sender);
    void btnCidadeOrigemClick(TObject* Sender);
    void btnCidadeDestinoClick(TObject* Sender);
    void DBEdit23Exit(TObject* Sender);
    void DBEdit24Exit(TObject* Sender);
    void verifica_conta_contabil(const Variant& Conta);
    void b_NF_OrigemClick(TObject* Sender);
    void b_empenhoClick(TObject* Sender);
    void b_objeto_custoClick(TObject* Sender);
    void SpeedButton2Click(TObject* Sender);
    void Edit2Exit(TObject* Sender);
    void SpeedButton3Click(TObject* Sender);
    // The items' taxes after a change of the header's values (installed with the items tab).
    std::function<void()> RecalculaImpostoItens;
    // Whether the item editor's own discount fields may be typed (no header discount).
    bool DescontoItemLiberado = true;

    // ---------------------------------------------------------------- key status and webhook (2.112, 2.202)
    void EnviaReclassificacaoWebHooks(bool Excluindo);
    bool PossuiItensCompostosReclassificacao(double SequencialNota);
    void ConectaEDocCookie();
    void SincronizaSefazEDoc();
    void VerificaChaveSefaz();
    void exibeConsultaChaveAcesso();
    bool ConsultaChaveAcessoAtiva();
    void ExibeChaveAcesso();
    void SBConsultaSEFAZClick(TObject* Sender);
    void SBSinconizaSEFAZClick(TObject* Sender);
    void TimerSefazTimer(TObject* Sender);
    std::string retornaSituacaoNfe(double sequencial_nota);

    // ---------------------------------------------------------------- services (2.103, 2.114, 2.115, 2.207)
    bool validar_emissao_compra();
    void SpeedButton7Click(TObject* Sender);
    void DBEdit16Exit(TObject* Sender);
    void DBETimbradoExit(TObject* Sender);
    // With the item's invoice, a walk over it reads the stock rows of all its items at once.
    std::string ValidaAlmoxarifado(double codigo_almoxarifado, double codigo_empresa, double codigo_material, double nota = 0);
    void edtPesqChange(TObject* Sender);
    void marcaItens(int Marca);
    void RecarregaCabecalho();
    bool PossuiBOPedidoCartao(double Sequencial);
    // With "Regra Financeira" shown: a bulletin paid by card makes the return a reimbursement
    // ("R", chosen and locked when Escolhe); otherwise the rule is free while Editavel.
    void RegraFinanceiraPeloCartao(bool Editavel, bool Escolhe);
    void AtualizaValorNota();
    bool VerificaInventarioFinalizado(const std::string& Operacao);
    // The supplier's advance balance left over this invoice, as VALOR_RESSARCIMENTO.
    void calculaRessarcimentoAutomatico();
    // Whether an item of the invoice is a composed product (its components are listed).
    bool existemItensCompostos();
    void excluiTitulosDifal(double codigo_empresa, double sequencial_nota_entrada);

    // The header's state: edit or insert.
    bool EmEdicao() const;

private:
    void MontaCabecalho();
    void MontaAbas();
    void MontaConsultas();
    void LigaCampos(TDataSource* DS);
    // Closes the query, gives it the invoice key and opens it (queries without a statement are
    // slots of later tabs and stay closed).
    void Reabre(TQuery* Q);
    // The rows of a tab the show leaves hidden and nothing of the show reads (attachments,
    // freight notes, export invoices): read for the invoice shown when the tab is first shown;
    // the show closes what an earlier one read.
    std::vector<TQuery*> lidasAoMostrarAba_;
    void LeAoMostrarAba(TTabSheet* Aba, TQuery* Q);
    void CabecalhoEmEdicao();
    // Reads the category row and applies it (steps of the category exit that need the row).
    bool AplicaCategoria(TObject* Sender);
    void AplicaNumeracao(TDataSet* cat);
    void MostraStatusSefaz(const std::string& Texto, TColor Cor);
    bool FornecedorLigado() const;
    void SaidaParte(TWinControl* Campo);
    void SelecionaFornecedorPorCNPJ(double CodigoBase, Variant& Codigo, Variant& Nome, Variant& UF);
    void PesquisaCidade(TDBEdit* Campo);
    void GravaEVoltaEdicao();

    TListaNotaEntrada lista_;
    TForm* subForms_[sfQuantidade] = {};
    // The company whose settings (Q_Parametros) the show opened just before it runs the
    // category's exit; Null outside that call.
    Variant parametrosDoShow_;
    // The show's call of the category's exit read the workflow flag (utiliza_workflow) a moment
    // ago; the show takes it from there. False outside that stretch of the show.
    bool workflowDoShow_ = false;
};

extern TF_Nota_Entrada_Detalhe_Novo* F_Nota_Entrada_Detalhe_Novo;

// Makes the list form create this editor (done as the library loads; a test linking the area
// statically calls it itself).
void InstalaEditorNotaEntrada();

// Rounding of the other-taxes checks: 2 or 4 decimals, halves to the even neighbour.
double ArredondaValor(unsigned char casas, double valor);
// The tax authority's numeric code of a state and back; "" when unknown.
std::string CodigoOrgaoSefazUF(const std::string& uf);
std::string UFCodigoOrgaoSefaz(int codigo);
