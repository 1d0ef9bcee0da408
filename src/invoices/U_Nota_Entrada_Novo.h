#pragma once
// TF_Nota_Entrada_Novo: the inbound-invoice list that the library's main export opens. It owns
// the invoice header dataset Q_Nota_Entrada (cached updates through Upd_Nota_Entrada, its
// record rules in U_Nota_Entrada_Novo_Regras.cpp) and creates the invoice editor once; the
// editor binds its header controls to DS_Nota_Entrada and saves that same record. Every other
// screen reaches the header through the global F_Nota_Entrada_Novo.

#include <functional>
#include <cstdint>
#include <map>
#include <string>

#include "platform/data/DBTables.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/cxGrid.h"
#include "platform/ui/cxGridEditors.h"
#include "src/core/C_DetailGrid2.h"
#include "src/core/C_EntryGrid2.h"

class TRDprint;
class TPrintDialog;

// The record of the walk from a complement invoice to its origin invoice.
struct TRetornoNFOrigem {
    double codigo_empresa = 0;
    double sequencial_nota_entrada = 0;
    double cod_cli_for = 0;
    int devolucao = 0;
    double Nota_Entrada = 0;
    std::string Serie;
    double Nota_Complemento = 0;
    std::string Serie_Complemento;
};

// What the header rules and the hand-off need of the invoice editor beyond its record-editor
// base: its state fields and a few of its routines. The editor's module installs the maker
// (CriaEditorNotaEntrada); tests install their own.
class INotaEntradaEditor {
public:
    virtual ~INotaEntradaEditor() = default;
    // The editor form itself (owned by the list form).
    virtual TF_DetailGrid2* Form() = 0;
    virtual std::string ErroChaveAcessoSefaz() = 0;
    virtual int vNFE_Produtor_Rural() = 0;
    virtual int plano_contas_unificado() = 0;
    virtual int contrato_despesa() = 0;
    virtual bool valida_ordem_compra_animais() = 0;
    // Loads the account of CODIGO_EMPENHO into the editor's Q_ContaContabil.
    virtual void verifica_conta_contabil() = 0;
    // Status letter of the invoice's own e-document ("C" cancelled), empty when none.
    virtual std::string retornaSituacaoNfe(double SequencialNotaEntrada) = 0;
    virtual void HabilitaFornecedorOuCliente(int Devolucao) = 0;
    // The next opening shows the conference tab (an import's close left what to settle there).
    virtual void AbreNaConferencia(bool Sim) { (void)Sim; }
};
class TF_Nota_Entrada_Novo;
// Set by the editor's module (or a test): creates the editor owned by the list form.
extern std::function<INotaEntradaEditor*(TF_Nota_Entrada_Novo* Owner)> CriaEditorNotaEntrada;

// The XML import (its own area) installs these at load: the XML data form the list creates and
// frees with itself, and the import of one document's text (kind "NFE" or "CTE") into a new
// inbound invoice through the third-generation import form, which raises a refusal's text.
extern std::function<TComponent*(TF_Nota_Entrada_Novo* Owner)> CriaDadosXML;
extern std::function<void(TF_Nota_Entrada_Novo* Owner, double Empresa, const std::string& Xml, const std::string& Especie,
                          const std::string& Chave)>
    ImportaDocumentoXML;
// The document inbox and Multi-CTe tabs (built on the list when it is created, owned by it).
extern std::function<TComponent*(TF_Nota_Entrada_Novo* Owner)> CriaCaixaEntradaXML;

class TF_Nota_Entrada_Novo : public TF_EntryGrid2 {
public:
    explicit TF_Nota_Entrada_Novo(TComponent* AOwner);
    ~TF_Nota_Entrada_Novo() override;

    // ---- datasets
    TQuery* Q_Nota_Entrada;
    TUpdateSQL* Upd_Nota_Entrada;
    TDataSource* DS_Nota_Entrada;
    TQuery* Q_Empresa;
    TDataSource* DS_Empresa;
    TQuery* Q_NotaEntradaParametro;
    TQuery* Q_ConfigKodru;
    TQuery* qryFluxoEntrada;
    TStoredProc* SP_DESCRICAO_SITUACAO_TELAS;
    TQuery* Q_BuscaNFOrigem;
    TQuery* Q_ConsultaNota;
    TQuery* Q_CNPJDestinatario;
    TQuery* Q_ImportaXML;
    TDataSource* DS_ImportaXML;
    TQuery* Q_MultiCTE;
    TDataSource* DS_MultiCTE;

    // ---- filter bar
    TPanel* pnlFiltro;
    TLabel* lbEmpresa;
    TDBLookupComboBox* Combo_Empresa;
    TComboBox* ComboCampo;
    TComboBox* ComboOperador;
    TEdit* Word_Search;
    TSpeedButton* btnPesquisaEmitente;
    TLabel* lbEmitente;
    TSpeedButton* btnLocaliza;
    TSpeedButton* BtneDoc;
    // The invoice's print, receipt, single-invoice report and cancel, on the tool bar too.
    TSpeedButton* b_imprime_nota;
    TSpeedButton* b_recibo;
    TSpeedButton* BtnImprime1;
    TSpeedButton* b_cancela_nota;

    // ---- tabs
    TPageControl* pgPrincipal;
    TTabSheet* tsNotasEntrada;
    TTabSheet* tsImportacaoXML;
    TTabSheet* tsMultiCTE;
    TLabel* lbPeriodoEntrada;
    TcxDateEdit* DataInicialEd;
    TcxDateEdit* DataFinalEd;
    TLabel* lbSituacao;
    TCheckBox* CkbAbertas;
    TCheckBox* CkbAdvertencia;
    TCheckBox* CkbDivergentes;
    TCheckBox* CkbCanceladas;
    TCheckBox* CkbDenegadas;
    TCheckBox* CkbFechadas;
    TCheckBox* ChkAgAnalise;
    TCheckBox* ChkAnalisado;
    TcxGrid* grdNotasEntrada;
    TcxGridDBBandedTableView* view_NotasEntrada;
    TcxGridLevel* lvlNotasEntrada;
    TSpeedButton* btn_ExportaExcelNotaEntrada;
    // XML and Multi-CTe tabs: their periods and result log (the inbox itself is its own module).
    TLabel* lbPeriodoEmissaoXML;
    TcxDateEdit* cxDataInicial;
    TcxDateEdit* cxDataFinal;
    TLabel* lbPeriodoEmissaoMultiCTE;
    TcxDateEdit* cxDataInicialMultiCTE;
    TcxDateEdit* cxDataFinalMultiCTE;
    TcxGrid* grdImportaXML;
    TcxGridDBBandedTableView* view_ImportaXML;
    TcxGrid* grdMultiCTE;
    TcxGridDBBandedTableView* view_MultiCTE;
    TRichEdit* redtResultado;
    TCheckBox* cbExibiDocumentosImportacaoXmllgnorada;
    TSpeedButton* btnIgnorarImportacao;
    TSpeedButton* btnDesfazerIgnorarImportacao;

    // ---- menu items added to the inherited pop-up
    TMenuItem* ExecutaConsulta1;
    TMenuItem* eDoc1;
    TMenuItem* ImportaXML1;
    // The invoice's print, receipt, single-invoice report and cancel actions (U_Nota_Entrada_Novo_Acoes).
    TMenuItem* ImprimeNota1;
    TMenuItem* Recibo1;
    TMenuItem* RelatorioNota1;
    TMenuItem* CancelaNota1;
    // The printer handed to the customer print layouts, and the receipt's print dialog.
    TRDprint* RDprint;
    TPrintDialog* PrintDialog1;

    // ---- state other screens read
    bool vAtivaCadNotaEntrada = true;
    std::string SQLOriginalNotaEntrada, SQLOriginalImportaXML, SQLOriginalMultiCTE;
    bool vLimpaMemo = true;
    std::string vFluxoEntrada;
    std::string vCalculoFaturamento;
    int utiliza_nfe = 0, tipo_ambiente = 0, tipo_emissor = 0;
    std::string v_numero_titulo;  // the contract instalment's title number an import chose
    bool vAtivaModoDesenvolvedor = false;

    // The invoice editor, created the first time the list opens it (EditorNotas, when a maker
    // is installed; owned by this form); null until then.
    INotaEntradaEditor* Editor = nullptr;
    INotaEntradaEditor* EditorNotas();

    // ---- form events
    void FormCreate(TObject* Sender) override;
    void FormShow(TObject* Sender) override;
    void FormDestroy(TObject* Sender) override;
    void FormClose(TObject* Sender, TCloseAction& Action);
    void B_NovoClick(TObject* Sender);
    void B_AlteraClick(TObject* Sender) override;
    void B_ExcluiClick(TObject* Sender) override;
    void btnLocalizaClick(TObject* Sender);
    void ComboCampoCloseUp(TObject* Sender);
    void ComboOperadorCloseUp(TObject* Sender);
    void Combo_EmpresaCloseUp(TObject* Sender);
    void Word_SearchChange(TObject* Sender);
    void Word_SearchExit(TObject* Sender);
    void Word_SearchKeyDown(TObject* Sender, unsigned short& Key, TShiftState Shift);
    void btnPesquisaEmitenteClick(TObject* Sender);
    void pgPrincipalChange(TObject* Sender);
    void btn_ExportaExcelNotaEntradaClick(TObject* Sender);
    void view_NotasEntradaDblClick(TObject* Sender);
    // The colour of a row of the invoice grid: the status box's colour of its SITUACAO.
    TColor CorSituacao(const std::string& Situacao) const;
    // Whether the "MDe" cell of a row shows the history button.
    static bool MostraBotaoMDe(const std::string& ImportadaD, const std::string& Mde);

    // ---- header dataset events
    void Q_Nota_EntradaBeforeOpen(TDataSet* DataSet);
    void Q_Nota_EntradaAfterOpen(TDataSet* DataSet);
    void Q_Nota_EntradaAfterScroll(TDataSet* DataSet);
    void Q_Nota_EntradaAfterInsert(TDataSet* DataSet);
    void Q_Nota_EntradaBeforePost(TDataSet* DataSet);
    void Q_Nota_EntradaAfterPost(TDataSet* DataSet);
    void Q_Nota_EntradaBeforeDelete(TDataSet* DataSet);
    TRetornoNFOrigem BuscaNFOrigem(TRetornoNFOrigem NF);

    // ---- actions on the current invoice
    void BtneDocClick(TObject* Sender);
    void b_imprime_notaClick(TObject* Sender);
    void b_reciboClick(TObject* Sender);
    void b_cancela_notaClick(TObject* Sender);
    void BtnImprime1Click(TObject* Sender);

    // ---- routines of the inbox and imports
    TComponent* DadosXML = nullptr;  // F_Dados_XML_Novo, owned by this form
    TComponent* CaixaEntrada = nullptr;  // the inbox and Multi-CTe tabs, owned by this form
    // The Multi-CTe tab's handlers (with the tab's code): the application's exception handler
    // while a row is imported unattended, and the grid's double-click.
    void NotificarErroMultiCTE(TObject* Sender, const Exception& E);
    void view_MultiCTEDblClick(TObject* Sender);
    // One document's text into a new inbound invoice through the import form; a refusal goes
    // to the result log in red.
    void ImportaXmlNotaEntrada(double Empresa, const std::string& Xml, const std::string& Especie,
                               const std::string& Chave);
    void AdicionaLinhaResultado(const std::string& Texto, TColor Cor, TFontStyles Estilo);
    static std::string MensagemNotaCancelada(const std::string& Situacao);

private:
    void MontaTela();
    void MontaDatasets();
    void MontaDatasetNotaEntrada();
    // The company of Q_Empresa's current row, else the session's company.
    double EmpresaEscolhida();
    // The condition of the search from the filter bar, for the active tab; false refuses.
    bool CondicaoPesquisa(TQuery* Query, int Aba);
    void PesquisaNotasEntrada();
    void PesquisaImportaXML(bool PeloUsuario);
    void PesquisaMultiCTE();
    bool RecusaTodas();
    void ExecutaBloco(const std::string& Texto);
    void LayoutCaixasSituacao(bool Console);
    void MontaAcoes();

    // The row colours of the invoice grid, by status letter.
    std::map<std::string, TcxStyle*> estilosSituacao_;
    TcxStyle* estiloPadrao_ = nullptr;
    // The list's text as the last opening's section switch left it, for that key or period: a
    // text the switch gives back unchanged, known by the list's change count and line break.
    struct TTrechoFeito {
        bool feito = false;
        bool porChave = false;
        std::uint64_t mudancas = 0;
        std::string quebra;
    } trechoFeito_;
    // The list's text as last read or set whole, known by the same marks: an opening reads it
    // without joining its lines again (a text of months of invoices is a few kilobytes).
    struct TTextoLido {
        bool lido = false;
        std::uint64_t mudancas = 0;
        std::string quebra;
        std::string texto;
    } textoLido_;
    const std::string& TextoNotaEntrada();
    void PoeTextoNotaEntrada(const std::string& Texto);
};

// What an import that stopped half-way left of an invoice, as an SQL expression over the
// KODRU_MAT.NOTA_ENTRADA row of alias Nota: "Salva e não fechada" (saved, never closed),
// "Fechada sem a confirmação" (an NF-e closed without the recipient's confirmation in its
// manifestation history), NULL for every other invoice and for those not imported.
std::string SituacaoImportacaoSql(const std::string& Nota);

// The insert, update and delete statements of the header (Upd_Nota_Entrada).
void MontaAtualizacaoNotaEntrada(TUpdateSQL& Upd);

// The entry categories a user may use: active and, when the category uses user permission, listed
// for the user. The condition (over the alias T of KODRU_MAT.CATEGORIA_NOTA_ENTRADA) for the lists
// a category is picked from, and the check of one category that every save of an invoice runs
// before it writes anything (the editor's header rule, the XML imports), with its refusal.
extern const char* const kCategoriaPermitidaUsuario;
extern const char* const kRecusaCategoriaUsuario;
bool CategoriaPermitidaUsuario(const Variant& Categoria);

extern TF_Nota_Entrada_Novo* F_Nota_Entrada_Novo;

// Installs the list as the form the library's main export opens (FabricaNotaEntrada).
void RegistraNotaEntrada();

