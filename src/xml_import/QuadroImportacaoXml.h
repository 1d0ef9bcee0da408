#pragma once
// TQuadroImportacaoXml: the frame of the three XML-import forms. One supplier document becomes
// one inbound invoice: the header, the items with the supplier's values ("De") beside the
// company's ("Para"), the titles, the referenced documents and the cost distribution.
//
// The frame holds what the three generations really share: the screen and its tables, reading
// the document through its binding, the mapping's and the save's sequence with its transaction,
// the columns of the invoice header every generation writes, the steps every generation states
// alike (listed with the private members below). Every rule in which two
// generations differ is a slot (the pure virtual members under "Rule slots" below): each
// generation's form fills every slot itself, in its own files, so that a rule one generation
// states never runs in another unless that generation's slot names it.
//
// The frame is one class spread over several translation units: opening and binding
// (QuadroImportacaoXml.cpp), the load (_Carrega), the tax-group readers and look-ups (_Leitores), the
// mapping by entry category (_Mapeamento), the grid's checks (_Grade), and the save side
// (_Salvar*, _Titulos, _Rateio, _Pedidos, _Paineis). Each generation's rules are in its own
// files (U_Nota_Entrada_DE_PARA_Produtos*.cpp); what generations 1 and 2 share of theirs is in
// QuadroGeracoesAntigas*.cpp.

#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/data/DBTables.h"
#include "platform/data/MemTable.h"
#include "platform/rtl/Variant.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/cxGrid.h"
#include "platform/ui/cxGridEditors.h"
#include "platform/xml/XMLIntf.h"
#include "src/core/C_DetailGrid5.h"
#include "src/xml_import/QuadroImportacaoXml_SalvarSql.h"
#include "src/xml_bindings/procCTe_v200/procCTe_v200.h"
#include "src/xml_bindings/procNFe_v400/procNFe_v400.h"

class TBandReport;
class TReportImage;
class TReportLabel;

// Module-level state of the import (one value for the whole library).
extern bool vImportacaoMultiCTe;       // unattended batch run: validations raise instead of showing
extern std::string vTipoDocumentoXML;  // "NFe" or "CTe" of the document being loaded
extern bool vParametroCteGravado;      // a CT-e import parameter was recorded by this form

// The per-item texts the tax-group readers give (the document's text, point as decimal mark).
// No entry-tax rule fits the row (the text names what was looked for).
class ERegraImpostoAusente : public Exception {
public:
    using Exception::Exception;
};

struct TTextosImpostoItem {
    std::string CstICMS, AliquotaICMS, BaseICMS, ValorICMS, AliquotaICMSReducao;
    std::string BaseICMSST, AliquotaICMSST, ValorICMSST, AliquotaICMSReducaoST;
    std::string BaseCalculoFCPST, AliquotaCalculoFCPST, ValorFCPST;
    std::string BaseCalculoFCPSTRet, AliquotaCalculooFCPSTRet, ValoroFCPSTRet;
    // ST retained earlier in the chain (ICMS60, ICMSST, ICMSSN500), kept apart from the ST the
    // issuer charges on this document.
    std::string BaseICMSSTRet, AliquotaICMSSTRet, ValorICMSSTRet;
    std::string CstIPI, AliquotaIPI, BaseIPI, ValorIPI;
    std::string CstPIS, AliquotaPIS, BasePIS, ValorPIS;
    std::string CstCOFINS, AliquotaCOFINS, BaseCOFINS, ValorCOFINS;
    // A CT-e of a Simples Nacional carrier (ICMSSN): its situation, no ICMS it charges.
    bool SimplesNacional = false;
};

class TF_Nota_Entrada_Detalhe_Item_RegrasImposto;

// The most items an NF-e 4.00 carries (its nItem runs from 1 to 990).
inline constexpr int kMaximoItensNFe = 990;

class TQuadroImportacaoXml : public TF_DetailGrid5 {
public:
    explicit TQuadroImportacaoXml(TComponent* AOwner);
    ~TQuadroImportacaoXml() override;

    // ------------------------------------------------------------ screen areas
    // Header
    TPanel* Panel_Dados;
    TLabel *L_Documento, *L_Remetente, *L_Valor, *lblCategoria, *lbPreenchimento, *lbAgruparQtde;
    TcxDateEdit* edt_Data;
    TcxDateEdit* edt_DataEmi;
    TcxTextEdit* edt_CategoriaEntrada;
    TSpeedButton* b_Pesquisa;
    TSpeedButton* btnPreview;
    // Right of the header
    TPanel* pnTopoDireito;
    TGroupBox *gbOrdemCompraAnimais, *gbBoletimOcorrencia, *gbOrdemCompra, *gbContratoDespesas;
    TcxGrid *cxGridOcAnimais, *cxGridBO, *cxGridOC;
    TcxGridDBTableView *view_OcAnimais, *view_BO, *view_OC;
    TSpeedButton *btnAdicionaOcAnimais, *btnExcluiOcAnimais, *btnAdicionaBO, *btnExcluiBO, *b_add_ordem,
        *b_exclui_ordem;
    TRadioGroup* cxDB_RegraFinanceira;
    TMemo* Memo_OrdemCompra;
    TcxTextEdit *edtContrato, *edtParcela;
    TcxDateEdit* edtDataVencimento;
    TSpeedButton *btnContrato, *btnParcela;
    TLabel *txtContrato, *txtValor;
    // Middle
    TPanel* pnlVencimentos;
    TGroupBox *grpDocReferenciados, *grpTituloPagar, *GBDistribuicao;
    TcxGrid *cxGrid3, *cxGrid2, *cxGrid5;
    TcxGridDBTableView *view_DocRef, *cxGrid2DBTableView1, *cxGridDBDistribuicaoFinanceira;
    TPanel *pnlDocRefNaoEncontrado, *pnlDocRefNaoEncontradoSaida, *pTituloPagar;
    TSpeedButton *sbInserirTitulo, *sbExcluirTitulo, *BIncluirDistribuicao, *BExcluirDistribuicao;
    // Bottom: the item grid
    TPanel* Panel3;
    TcxGrid* cxGrid1;
    TcxGridLevel* cxGrid1Level1;
    TcxGridDBBandedTableView* cxGrid1DBBandedTableView1;
    TSpeedButton* btn_ExportaExcelNotaEntrada;
    TSpeedButton* btnVisualizaRegrasImpostos;
    // Overlay shown while the save runs
    TPanel* pnlGerandoNota;

    // ------------------------------------------------------------ in-memory tables
    TRxMemoryData *RxMemoryData, *RxMemoryDataAux, *RxMTitulos, *RxMDistribuicaoCusto, *RxMDistribuicaoCustoAux,
        *RxMemoryOrdemCompra, *RxMemoryBO, *RxMemoryOcAnimais, *RxMemoryDocRelacionados;
    TDataSource *DataSource, *Ds_Titulos, *DS_DistribuicaoCusto, *DS_OrdemCompra, *DS_BO, *DS_OcAnimais,
        *DS_DocRelacionados, *ds_CategoriaEentrada, *ds_Almoxarifado, *DS_FormatoST, *DS_Titulo_Adiantamento;

    // ------------------------------------------------------------ statements
    TQuery *q_CategoriaEntrada, *Q_Almoxarifado, *Q_ParametrosMateriais, *Q_FormatoST, *Q_Titulo_Adiantamento,
        *Q_VerificaTransportadora, *Q_BuscaNotaEntradaSaida, *Q_BuscaNfe, *Q_BuscaNFP, *Q_MaterialFornecedor,
        *q_buscaMaterialFornecedor, *Q_NatOperacao, *Q_STIcmsPara, *Q_IPIPara, *Q_PISCofinsPara,
        *Q_UltimoLancamento, *Q_SituacaoTributaria, *Q_parametros_cte, *Q_BuscaParametroImport, *Q_ContaContabil,
        *Q_RateioCusto, *Q_ModeloDocumento, *Q_ParametroCobranca, *Q_Divergencia, *Q_InsereNotaEntrada,
        *Q_InsereItemNota, *Q_TituloPagar, *Q_InsereMatFornec, *Q_AlteraMatFornec, *Q_InsereConversao,
        *Q_AtualizaConversao, *Q_InsereOrdemCompra, *Q_InsereDistribuicaoCusto, *Q_InsereDistribuicaoCustoDespesa,
        *Q_GravaXML;

    // The document: the caller loads the received text into it; the bindings attach to it.
    IXMLDocumentPtr XMLDocument1;

    // ------------------------------------------------------------ public fields
    std::string nEspecie;     // "NFE"; anything else a CT-e
    std::string nChaveAcesso;  // access key as the caller knows it
    std::string CNPJEmitente;  // set by ExecutaWS
    std::string CNPJDestinatario;  // set by ExecutaWS
    std::string UfEmpresa;
    std::string UfDestinatario;
    double codigo_fornecedor = 0;
    double CodigoEmpresa = 0;
    double MultiCte_CONTA = 0, MultiCte_OBJETO_CUSTO = 0;
    std::string MultiCte_DESCR_CONTA_CONTABIL_MC, MultiCte_DESCR_OBJETO_CUSTO_MC;
    bool ImportacaoAutomatica = false;  // inbox import driven by the list: no progress panel

    Variant SeqCategoriaEntrada() const { return FSeqCategoriaEntrada; }
    void SetSeqCategoriaEntrada(const Variant& v) { FSeqCategoriaEntrada = v; }

    // ------------------------------------------------------------ opening (this module)
    // Binds XMLDocument1 as an NF-e 4.00 ("NFE") or a CT-e and reads the two CNPJs.
    // Reads the document's parties; an NF-e of more items than its layout admits is refused.
    void FormCreate(TObject* Sender) override;
    void FormShow(TObject* Sender) override;
    void FormClose(TObject* Sender, TCloseAction& Action) override;
    // A validation's refusal: raised in the unattended run, else a box and a silent abort.
    [[noreturn]] void Recusa(const std::string& Mensagem, int Icone);

    // ------------------------------------------------------------ load (_Carrega)
    // The load.
    void LancaDuplicatas(const IXMLNodePtr& cobr, double Adiantamentos);
    void CarregaTitulosCTe(const IXMLNodePtr& infCte, double Adiantamentos);
    // The titles of a CT-e's own billing group (the load's and the category's alike).
    void TitulosDaCobrancaCTe(const IXMLNodePtr& infCte, double Adiantamentos);
    // One title of the document's number for its issuer (no due date when Vencimento is 0).
    void NovoTituloCTe(double Valor, TDateTime Vencimento, int Aprovado);

    // ------------------------------------------------------------ readers and look-ups (_Leitores)
    std::string LeICMSItemNFe(const std::shared_ptr<procNFe_v400::IXMLICMS>& ICMS);
    std::string LeICMSCTe(const std::shared_ptr<procCTe_v200::IXMLTImp>& ICMS);
    std::string LeIPIItemNFe(const std::shared_ptr<procNFe_v400::IXMLTIpi>& IPI);
    std::string LePISItemNFe(const std::shared_ptr<procNFe_v400::IXMLPIS>& PIS);
    std::string LeCOFINSItemNFe(const std::shared_ptr<procNFe_v400::IXMLCOFINS>& COFINS);
    std::string AbrePesquisaCodigo(const std::string& SQL, int CampoPadrao, TParams* Parametros);

    // ------------------------------------------------------------ mapping (_Mapeamento)
    void buscaDeParaCategoria();
    // The category's mapping of a code through one of the mapping statements (empty: none).
    static std::string DeParaCategoria(TQuery* Consulta, const std::string& De, double Categoria, bool* Achou = nullptr);
    // The rows of each kind of document (generation 1 maps its own way).
    void AplicaRegrasAutomaticas(bool Icms, bool Ipi, bool PisCofins);
    // An entry-tax rule of the row that is missing (Aviso, the text naming what was looked for) or
    // whose look-up failed (Erro): here the mapping stops with the text.
    void ColunasSTRetidoEFCP(bool Automatico);
    void ValorNaColuna(const std::string& Texto, const char* Campo);
    // The ICMS, ICMS ST and IPI rates, bases and amounts of Imp into the current row.
    void ValoresImpostoNaLinha();
    // The taxes of a CT-e component without an import parameter: the rules when they are on (no
    // PIS/COFINS bases or values), else the category's CFOP, ICMS and IPI mappings found (IPI
    // "053" at 0), no PIS/COFINS and the CT-e's ICMS texts; the rule view's button follows.
    void ImpostosComponenteSemParametro(bool Regras, const std::optional<std::string>& Cfop,
                                        const std::optional<std::string>& Icms, const std::optional<std::string>& Ipi);
    // The situations and rates a learned CT-e parameter gives the current row.
    void SituacoesDoParametroCte(TDataSet* Parametro);
    // The NF-e's det elements in order (their count is the items the save expects).
    std::vector<IXMLNodePtr> ItensNFe();
    void AtribuiProduto(const std::string& Material);
    bool ExisteExcecaoUfCfop();
    void MontaRegraCfop();
    // Learns the CT-e parameter of the current grid row from the item just written (its work row).
    void RxMemoryDataIcmsParaChange(TField* Sender);
    void RxMemoryDataCofinsParaChange(TField* Sender);
    void RxMemoryDataAfterOpen(TDataSet* DataSet);

    // ------------------------------------------------------------ grid (_Grade)
    void MontaColunasItens();  // the banded view's columns and bands
    void LigaEventosItens();   // field and table events of RxMemoryData
    void HabilitaDesabilitaImpostoEntradaAutomatico();
    void HabilitaDesabilitaColunasImpostoAuto();
    bool ImpostoEntradaAutomaticoAtivo();
    void validaUnidadeMedida(const std::string& Unidade);
    void AtualizaFatorConversao(const std::string& Material, const std::string& Unidade);
    void AtualizaDadosMateriais();
    bool AlmoxarifadoPermitido(double Almoxarifado, double Material);
    bool LeMaterial(const std::string& Codigo, const std::string& UnidadeFornecedor, std::string& Nome,
                    std::string& Unidade, std::string& UnidadeEntrada, double BoletimOcorrencia = 0);
    void ValidaReducaoIcms(const Variant& Valor);
    // The look-up button of a PARA column (also F3), by the column's field.
    void BotaoColuna(const std::string& Campo, TObject* Sender);
    void ValidaSentidoCFOP(const std::string& Cfop);
    // The situation and CFOP checks of the item grid and the title's supplier rule (the older
    // generations have their own texts and queries).
    void RxMemoryDataProdutoParaValidate(TField* Sender);
    void RxMemoryDataProdutoParaChange(TField* Sender);
    void RxMemoryDataUnidadeMaterialValidate(TField* Sender);
    void RxMemoryDataNotaRemessaValidate(TField* Sender);
    void RxMemoryDataFatorConversaoChange(TField* Sender);
    void RxMemoryDataNewRecord(TDataSet* DataSet);
    void RxMemoryDataAfterScroll(TDataSet* DataSet);
    void cxGrid1DBBandedTableView1EditKeyDown(TcxGridTableView* Sender, TcxGridColumn* AItem, Word& Key,
                                              TShiftState Shift);
    void btn_ExportaExcelNotaEntradaClick(TObject* Sender);
    void btnVisualizaRegrasImpostosClick(TObject* Sender);

    // ------------------------------------------------------------ save side (_Salvar*, _Titulos,
    // _Rateio, _Pedidos, _Paineis)
    void B_GravaClick(TObject* Sender) override;
    void B_NovoClick(TObject* Sender) override;  // the day's import divergences (_Divergencia)
    void ppRDivergenciaBeforePrint(TBandReport* Sender, bool& PrintReport);
    TBandReport* ppRDivergencia = nullptr;
    TReportImage* ppImage1 = nullptr;
    TReportLabel* ppLabel2 = nullptr;
    void b_PesquisaClick(TObject* Sender);
    void ConfiguraPaineisCategoria();
    void LimpaDadosCategoria();
    void geraTitulosAutomaticos();
    double TotalAdiantamentos();
    void GravaDocumentosReferenciados(double SequencialNotaEntrada);
    void GeraDistribuicaoFrete();
    void GeraDistribuicaoMultiCte();
    void RateiaCustoItensOrdemCompra();
    void AtualizaOrdensCompra();
    // Rebuilds the memo from the listed orders (after every change of them).
    void verificaOrdemCompraDireta();
    void BuscaCreditoCategoria();
    void GravaArquivoXML(double SequencialNotaEntrada);
    // The advance-title picker for two or more open advances, called by the load.
    void SelecionaTitulosAdiantamento();

    // ------------------------------------------------------------ item grid columns reached by code
    TcxGridDBBandedColumn *cxGrid1DBBandedTableViewAliqICMS, *cxGrid1DBBandedTableViewAliqPIS,
        *cxGrid1DBBandedTableView1ColumnALQCOFINS, *cxGrid1DBBandedTableViewALIQIPI,
        *cxGrid1DBBandedTableView1ProdutoPara, *cxGrid1DBBandedTableView1CfopDe, *cxGrid1DBBandedTableView1CfopPara,
        *cxGrid1DBBandedTableView1IcmsDe, *cxGrid1DBBandedTableView1IcmsPara, *cxGrid1DBBandedTableView1IpiDe,
        *cxGrid1DBBandedTableView1IpiPara, *cxGrid1DBBandedTableView1CofinsDe, *cxGrid1DBBandedTableView1CofinsPara,
        *cxGrid1DBBandedTableView1ReducaoIcms, *cxGrid1DBBandedTableView1UnidadeMaterial,
        *cxGrid1DBBandedTableView1CodigoAlmoxarifado, *cxGrid1DBBandedTableView1AplicacaoDireta,
        *cxGrid1DBBandedTableView1NotaRemessa, *cxGrid1DBBandedTableView1FatorConversao,
        *cxGrid1DBBandedTableView1FORMATO_ICMS_ST_RETIDO, *cxGrid1DBBandedTableView1ALIQUOTA_ICMS_ST_RETIDO,
        *cxGrid1DBBandedTableView1BASE_CALCULO_ICMS_ST_RETIDO, *cxGrid1DBBandedTableView1VALOR_ICMS_ST_RETIDO,
        *cxGrid1DBBandedTableView1ALIQUOTA_RED_ICMS_ST_RETIDO;

    // ------------------------------------------------------------ state
    bool ExisteRegraCTE = false, ExisteRegraNFE = false;
    std::string SQLRegraCFOPCTE, SQLRegraCFOPNFE;
    std::shared_ptr<procNFe_v400::IXMLTNfeProc> DocXML;
    std::shared_ptr<procCTe_v200::IXMLCteProc> DocXMLCTe;
    bool Confere = false;
    Variant FSeqCategoriaEntrada;
    double CodigoProdutoAux = 0;
    double codFornec = 0, codFornecNf = 0;
    double IdEntidade = 0;
    std::string UF;
    std::string ChaveAcessoNFe;
    std::string DataEmissao;
    std::string NumeroNota, Serie, Especie;
    std::string DespesasAcessorias, ValorTotal, Descontos, TotalProdutos, valorServico, ValorIPINota, ValorFrete,
        SubstituicaoICMS, Valor_FCP_ST, Valor_FCP_ST_RET;
    std::string GValorIPI;
    std::string NumeroTitulo;
    double SeqTituloPagar = 0;
    int solicita_boletim_ocorrencia = 0, contrato_despesa = 0, ordem_compra_animais = 0;
    double ClienteBOCodigo = 0;
    std::string ClienteBOCnpj;
    std::string PlacaTransporte, UFTransportadora;
    std::string PesoBruto, PesoLiquido, EspVol;
    // Tax texts of the item being read (filled by the readers, used by the mapping).
    TTextosImpostoItem Imp;
    int ordemCompraDireta = 0;
    double old_Categoria = 0;
    double calcula_qtd = 0;
    bool permiteAlterarAliqPISCOFINS = false;
    std::string cMunicipioOrigem, cMunicipioDestino, UFIni, UFFim;
    int vRealizaApontamentoRetornoNotaRemessa = 0, vCategoriaServico = 0, vIdModalidadeTransporte = 0,
        vPermiteTrasporteInterestadual = 0;
    std::string nNF;
    int EnquadramentoFornecedor = 0, EnquadramentoCliente = 0, NaturezaEstabelecimento = 0;
    std::string EnquadramentoFornecedorDescricao, EnquadramentoClienteDescricao, NaturezaEstabelecimentoDescricao;
    bool vImpostoEntradaAutomatico = false;
    Variant vDataImpostoEntradaAutomatico;
    int IdClassificacaoFiscal = 0;
    Variant FormatoIcmsStRetido;
    double nValotTotalNF = 0;
    int V_Categoria_CreditaICMS = 0, V_Categoria_CreditaIPI = 0;
    // The issuer's name as read at the load (given to every title).
    std::string NomeEmitente;
    // The document's installments as read at the load (cobr/dup siblings of an NF-e).
    int ContadorTitulo = 1;
    // The mapping ran over every item of the document (a half-done one is rolled back).
    bool MapeamentoCompleto = false;
    // Number of items the document carries (det elements; 1 for a CT-e), checked by the save.
    int QuantidadeItensDocumento = 0;

    // ------------------------------------------------------------ save side's own members
    // (kept below this line by the save side)
    bool CategoriaExigeOrdemCompra(double Categoria);
    bool BoletimComPedidoCartao(double SequencialNotaEntrada);
    // The document's own access key (without "NFe"); the caller's when the document has none.
    std::string ChaveDocumento() const;
    std::string ModalidadeFrete();  // NFe/infNFe/transp/modFrete
    // Events of the titles and the cost distribution (wired at creation).
    void LigaEventosTitulosDistribuicao();
    void sbInserirTituloClick(TObject* Sender);
    void sbExcluirTituloClick(TObject* Sender);
    // "Adiciona" and "Exclui" of the pop-up of the titles and orders: a click of the titles'
    // buttons, when they can be clicked.
    void Adiciona1Click(TObject* Sender);
    void Exclui1Click(TObject* Sender);
    // Display formats of the supplier's open advances.
    void Q_Titulo_AdiantamentoAfterOpen(TDataSet* DataSet);
    // The supplier look-up of a title row (its button, or F3 in the column).
    void cxGrid2DBTableView1FornedeorPropertiesButtonClick(TObject* Sender);
    void BIncluirDistribuicaoClick(TObject* Sender);
    void BExcluirDistribuicaoClick(TObject* Sender);
    void RxMDistribuicaoCustoBeforePost(TDataSet* DataSet);

    // ------------------------------------------------------------ listed orders, material refresh and the
    // current item's distribution (_Materiais, _Pedidos, _Rateio)
    struct TDestinoMaterial {
        bool achou = false;
        int direta = 0;
        double almoxarifado = 0, empresa = 0;
    };
    TDestinoMaterial DestinoMaterial(const std::string& Codigo);
    // While the items are mapped nobody writes the units, operations, materials or the supplier:
    // the conversion factors, materials and CFOP checks are read once; null otherwise.
    struct TLidosMapeamento {
        std::map<std::pair<double, std::string>, std::optional<double>> fatores;
        std::set<double> todosFatores;  // materials whose every conversion is in fatores
        // The learned materials' own columns, read at once (a material listed without a row
        // has none); the units each converts to that are units of the catalogue.
        struct TMaterial {
            Variant aplicacao;
            std::string nome, unidade;
            bool disponivel = false;
            std::optional<TDestinoMaterial> proprio;  // its own warehouse of the company
        };
        std::map<double, TMaterial> materiais;
        std::set<double> todosMateriais;
        std::set<std::pair<double, std::string>> unidadesConversao;
        std::map<std::string, bool> cfops;
        // The tax situations' columns the items' checks ask, by the look-up's literals (the same
        // text under two addresses is only read twice) and the code.
        std::map<std::tuple<const char*, const char*, const char*, const char*, std::string>, Variant> situacoes;
        // The grid's fields by the literal naming them: the mapping neither closes nor reopens it.
        std::unordered_map<const char*, TField*> campos;
    };
    TLidosMapeamento* lidosMapeamento = nullptr;
    // RxMemoryData's field of that name (FieldByName), found once per literal while a mapping runs.
    TField* CampoLinha(const char* Nome);
    bool MaterialLido(const std::string& Codigo, const TLidosMapeamento::TMaterial*& Lido) const;
    // A tax situation's column by its code through BuscaValor, asked once per code while a
    // mapping runs.
    Variant ColunaSituacao(const char* Tabela, const char* Coluna, const char* CampoChave, const char* Condicao,
                           const std::string& Codigo);
    // "<Expressao> IN (...)" over the orders of Memo_OrdemCompra, held as values in key list 97.
    std::string CondicaoOrdensListadas(const std::string& Expressao);
    bool ExistemOrdensListadas() const;
    void FiltraDistribuicao(const std::string& Produto);
    void RxMDistribuicaoCustoFilterRecord(TDataSet* DataSet, bool& Accept);
    void LigaEventosPedidosRateio();
    // "Adiciona registro" of the orders: the issuer's open orders to pick one from.
    void LigaEventosDistribuicao();
    // The ledger account of a budget account code for the company (or a company it is a branch
    // of), and a cost object's description: Null when there is none.
    Variant DescricaoContaContabil(double Conta);
    Variant DescricaoObjetoCusto(const std::string& Codigo);
    // The cost line's account or cost-object description, the line put in edit.
    void DescreveLinhaDistribuicao(const char* Campo, const Variant& Descricao);
    // The account and cost-object look-up buttons (also F3) of the distribution grid.
    void BotaoDistribuicao(const std::string& Campo);
    // The sum of the current item's expense values over its visible lines.
    double ValorTotalDistribuicaoDespesa();
    // The header: the hint label, the "% Redução" column of the current row, the DANFE (_Paineis).
    void LigaEventosCabecalho();
    void CriaRelatorioDivergencia();
    void AtualizaAvisoPreenchimento();
    void MostraColunaReducao();
    void btnPreviewClick(TObject* Sender);
    // The referenced-documents grid of a CT-e: the text colour of the current row, showing the
    // warning panel it calls for; the form's show runs it over every row as the grid draws them.
    TColor CorDocumentoReferenciado();
    void ConfereDocumentosReferenciados();
    TLabel* lbDocRefNaoEncontrado = nullptr;
    // The side boxes: expense contract and instalment, occurrence reports, cattle orders (_Laterais).
    void LigaEventosPaineisLaterais();
    void LimpaContrato();
    void btnContratoClick(TObject* Sender);
    void edtContratoExit(TObject* Sender);
    void btnParcelaClick(TObject* Sender);
    void edtParcelaExit(TObject* Sender);
    void edtDataVencimentoExit(TObject* Sender);
    void btnAdicionaBOClick(TObject* Sender);
    void btnAdicionaOcAnimaisClick(TObject* Sender);
    TcxGridDBColumn *cxGrid5DBCodigoContaContabil = nullptr, *cxGrid5DBConta = nullptr, *cxGrid5DBCodObjetoCusto = nullptr,
                    *cxGrid5DBObjetoCusto = nullptr, *cxGrid5DBValor = nullptr;

public:
    // ================================================================ Rule slots
    // Each generation fills every one of these in its own files; none has a default here.
    // Opening and load
    virtual void ExecutaWS(const std::string& sEspecie) = 0;  // binds the document, reads its parties
    virtual void CarregaDadosNotaFiscal() = 0;
    virtual void CarregaTitulos(const IXMLNodePtr& inf, bool nfe) = 0;
    virtual void CarregaDocumentosReferenciados(const IXMLNodePtr& infCte) = 0;
    virtual std::string DataEmissaoXML(const IXMLNodePtr& infNFe) = 0;  // the NF-e's emission date
    virtual IXMLNodePtr NoDocumentosReferenciados(const IXMLNodePtr& infCte) = 0;  // a CT-e's NF-e keys' parent
    virtual bool TitulosDasDuplicatasCTe() const = 0;  // a CT-e's titles: fat and every dup, or fat only
    // Taxes read of the document
    virtual void LeImpostosItemNFe(int Indice, TTextosImpostoItem& T) = 0;
    virtual void LeImpostosCTe(TTextosImpostoItem& T) = 0;
    // Category mapping of NF-e items and of CT-e components, the entry-tax rules
    virtual void MapeiaItensNFe(double Categoria) = 0;
    virtual void MapeiaItemCTe(double Categoria) = 0;
    virtual bool UsaRegrasImpostoEntrada() const = 0;
    // A missing entry-tax rule (Aviso, what was looked for) or a failed look-up (Erro).
    virtual void FalhaRegraImposto(const std::string& Prefixo, const std::string& Aviso, const std::string& Erro) = 0;
    // The CT-e parameter learned from the item just written.
    virtual void gravaParametrosCte() = 0;
    // Look-ups and the grid's field rules
    virtual std::string MontaPesquisa(int Tipo) = 0;
    virtual std::string PesquisaCfopRegra() = 0;  // the statement narrowing the CFOP look-up (empty: none)
    virtual bool PesquisaCfopExcecaoUf() = 0;
    virtual void rxmDataProdutoChange() = 0;
    // Whether the "Ap.D" column may be typed in, the current row's direct application given.
    virtual bool EditaAplicacaoDireta(int Direta) const = 0;
    virtual void RxMemoryDataCfopParaValidate(TField* Sender) = 0;
    virtual void RxMemoryDataIcmsParaValidate(TField* Sender) = 0;
    virtual void RxMemoryDataIpiParaValidate(TField* Sender) = 0;
    virtual void RxMemoryDataIpiParaChange(TField* Sender) = 0;
    virtual void RxMemoryDataCofinsParaValidate(TField* Sender) = 0;
    virtual void RxMTitulosfornecedorChange(TField* Sender) = 0;
    virtual void edt_CategoriaEntradaExit(TObject* Sender) = 0;
    // Purchase-order references and their costs
    virtual void b_add_ordemClick(TObject* Sender) = 0;
    virtual void AtualizaListaOrdemCompra() = 0;  // the memo rebuilt from the listed orders
    virtual void RateiaCustoOrdemCompra(double Material) = 0;
    // One cost line of the current item from a purchase order: the share r of its values.
    virtual double ValorRateadoOrdemCompra(TDataSet* Item, double r, double Base) = 0;
    virtual void RxMDistribuicaoCustoCodigoContaContabilChange(TField* Sender) = 0;
    virtual void RxMDistribuicaoCustoCodigoObjetoCustoChange(TField* Sender) = 0;
    // The save: checks before the transaction, the cost lines made before the checks, the row,
    // distribution, title and entity checks, the header's values, the rows grouped into items
    // and written with their taxes, the category's links, the titles' species, the outcome.
    virtual std::string PrefixoRecusa() const = 0;
    virtual void ChecaAntesDaGravacao() = 0;
    virtual void GeraLinhasCusto() = 0;
    virtual void ChecaItens() = 0;
    virtual void ChecaDistribuicao() = 0;
    virtual void ChecaTitulos() = 0;
    virtual std::string BuscaEntidade() = 0;
    virtual void ValoresServicoEProdutos(double& Servico, double& Produtos) = 0;
    virtual double ValorIPICabecalho() = 0;
    // The invoice header: its key drawn and the row written (InsereCabecalho with the
    // generation's own columns); the key.
    virtual double GravaCabecalho(const std::string& Cliente) = 0;
    virtual void AgrupaItensNota() = 0;
    virtual void GravaItens(double Chave) = 0;
    virtual void GravaVinculosCategoria(double Chave) = 0;  // cattle orders and occurrence reports
    // After the referenced documents: the invoice's kind of related documents (from the last key
    // found among the company's e-documents, "NE" or "NS"; Tipo is empty when none was found).
    virtual void GravaTipoDocumentosRelacionados(double Chave, const std::string& Tipo) = 0;
    // The box quantities of the transfer orders the invoice receives, as the save's last step.
    virtual void AtualizaCaixasTransferencia(double Chave) = 0;
    virtual Variant EspecieTitulo() = 0;                    // SEQUENCIAL_ESPECIE_TITULO of the titles
    virtual Variant EmpresaLocalTitulos() = 0;              // CODIGO_EMPRESA_LOCAL of the titles
    // A title's supplier whose entity is inactive refuses the save.
    [[noreturn]] virtual void RecusaFornecedorInativo() = 0;
    virtual void ConcluiImportacao(double Chave, TObject* Sender) = 0;
    [[noreturn]] virtual void FalhaImportacao(const Exception& E) = 0;
    // ================================================================

protected:
    // ---- building blocks the generations' slots name (none runs unless a slot calls it)
    // The invoice list (and the editor's table) on the invoice just written.
    void PosicionaListaNotaImportada(double Chave);
    // Every item of the document must reach the invoice (the grid holds one row per item).
    void ChecaQuantidadeItensDocumento();
    // The header read of the document, the supplier rule of a title row and the look-ups by kind.
    void CarregaCabecalhoDocumento();
    // The end of the load of a generation with automatic entry-tax rules: the notice shown while the
    // entry date or the category is missing, the tax columns' editing by the rules' switch.
    void FimCargaRegrasImposto();
    // A generation's own item grid: only these columns show, in this order, under these bands and
    // captions, editable or not; a band without one of them is hidden. (As built, the grid shows
    // every column of the third generation.)
    struct TColunaItens {
        const char* Campo;
        const char* Banda;
        const char* Titulo;
        bool Edita;
    };
    void ColunasItens(std::initializer_list<TColunaItens> Colunas);
    void FornecedorDoTitulo(TField* Sender);
    std::string PesquisaPadrao(int Tipo);
    // The category's description in lblCategoria (empty for none or 0), and its row reopened in
    // q_CategoriaEntrada.
    void MostraDescricaoCategoria(double Categoria);
    void ReabreCategoria(double Categoria);
    // The NF-e's items as its layout admits them: each number (nItem) once, 990 at most; raises
    // naming what it refuses.
    void ChecaItensNFe();
    // Binds a CT-e through the 2.00 view and reads its two CNPJs.
    void LeDocumentoCTe200();
    // The entry and emission dates and the category, each opened by PrefixoRecusa().
    void ChecaDatasECategoria();
    // A check's box; in the unattended batch its text is raised instead.
    static void CaixaVerificacao(const std::string& Texto, const std::string& Titulo, int Flags);
    // A refusal before the save's transaction: the box (unattended, the error), the focus on
    // the field, the silent abort.
    [[noreturn]] static void RecusaAntesDaGravacao(const std::string& Texto, TWinControl* Foco = nullptr);
    static double DataDoCampo(TcxDateEdit* Campo);
    static bool CampoVazio(TcxDateEdit* Campo);
    // The user's local collection company for CodigoEmpresa (PARAMETRO_LOCAL_COBRANCA), Null
    // when the user has none there.
    Variant EmpresaLocalCobranca();
    // The company's default title species (PARAMETRO_MATERIAIS), Null when it has none.
    Variant EspeciePadraoEmpresa();
    // The CT-e import parameter of the grid's current component, from the item just written
    // (its work row), when none exists yet and none was recorded while the library is loaded.
    void GravaParametroCteDoItem();
    // Memo_OrdemCompra rebuilt from the rows of RxMemoryOrdemCompra (year/number).
    void ListaOrdensNoMemo();
    // The row's own material: its name, units, factor, warehouse and direct application.
    void MaterialDaLinha();
    // The columns of KODRU_MAT.NOTA_ENTRADA every generation writes (the amounts, parties, dates,
    // model and constants), then the generation's own (column, value) pairs; each value bound.
    void InsereCabecalho(double Chave, const std::string& Cliente, const importacao_xml::sql::TValores& Proprias);
    // ORIGEM_FRETE and DESTINO_FRETE: the cities of cMunicipioOrigem and cMunicipioDestino (Null
    // for an empty code or one no city has).
    importacao_xml::sql::TValores CidadesFrete();
    void GravaOrdensAnimais(double Chave);
    // KODRU_PCP.PKG_ORDEM_TRANSFERENCIA.ATUALIZA_QTDE_CX_NOTA_ENTRADA for the invoice.
    void AtualizaQuantidadeCaixas(double Chave);
    void GravaBoletins(double Chave);
    double ultimoAlmoxarifado_ = 0;  // warehouse of the last row grouped into an item
    // The materials of the grid's rows as a statement's list (ListaMateriais): while a save runs,
    // read from the rows once and shared by its steps that ask for all of them (the items'
    // table, grouped from these rows, has the same materials); each save reads them afresh.
    struct TMateriaisGravacao {
        std::string lista;
        importacao_xml::sql::TValores valores;
    };
    const TMateriaisGravacao& MateriaisGravacao();

private:
    bool gravando_ = false;  // inside "&Importar"'s transaction: the rows' materials are kept
    std::optional<TMateriaisGravacao> materiaisGravacao_;
    void ChecaDocumentoJaImportado();
    void CopiaDistribuicao();
    // Steps every generation states alike, so they have no slot:
    // - the supplier codes learned for the rows' materials (rows whose code has no digit, as a
    //   CT-e's, teach none), the code kept as the document writes it, since the mapping of every
    //   generation compares the whole code;
    void AprendeProdutosFornecedor();
    // - the conversions of the document's units (in capitals, as every generation looks them up)
    //   and the category's mappings of the unticked rows ("000" for no ICMS situation, "049" and
    //   the padded codes for IPI, no PIS/COFINS mapping without a situation);
    void AprendeConversoesEMapeamentos();
    // - the cost lines of RxMDistribuicaoCusto (a line without warehouse takes the last item's;
    //   trip expenses only for a trip category's lines that name a trip, which only generation 3
    //   makes);
    void GravaDistribuicaoCusto(double Chave);
    // - the deliveries of the listed orders that exist;
    void GravaOrdensCompra(double Chave);
    // - the titles in due-date order, numbered NumeroNota-1, -2 ..., with the slots' species,
    //   local company and inactive-supplier refusal.
    void GravaTitulos(double Chave);

protected:
    void ConfirmaRecebimento();  // the recipient's confirmation of an NF-e 4.00
};

