#pragma once
// TF_Nota_Entrada_Detalhe_Item_Novo (global F_Nota_Entrada_Detalhe_Item_Novo): the editor of one
// line of an inbound invoice. It edits the current row of the invoice editor's item dataset
// (Q_Item_Entrada, through DS_Item_Entrada): material, warehouse, units and quantities, values,
// the line's taxes with their liberation marks, DIFAL, monophasic ICMS, IVA and the
// social-security retention. The arithmetic lives in ImpostosItem, SituacaoTributaria, LinhaItem and
// EstadoCamposItem; this form loads the row and its reference data, calls them and writes back.
//
// The invoice editor creates it once and hands it what it reads of the invoice (TContextoNota).

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_DetailGrid2.h"
#include "src/invoice_items/AbaItem.h"
#include "src/invoice_items/EstadoCamposItem.h"
#include "src/invoice_items/LinhaItem.h"
#include "src/invoice_items/SituacaoTributaria.h"

// What the item editor reads and calls of the invoice editor and the list form.
struct TContextoNota {
    TQuery* Q_Nota_Entrada = nullptr;      // the header row (list form's MainTable)
    TDataSource* DS_Item_Entrada = nullptr;
    TWinControl* DBEdit8 = nullptr;        // the header's discount edit
    int solicita_boletim_ocorrencia = 0;
    int Estoque = 1;
    int vInformarQtdeAuxMovEstoque = 0;
    int vRealizaApontamentoRetornoNotaRemessa = 0;
    double NFE_transferenciaICMS = 0;
    std::function<bool()> Verifica_RateioItem;    // the line's distribution adds up
    std::function<bool()> BoletimVinculado;       // Q_BO has rows
    std::function<bool()> OrdemCompraEntregue;    // Q_Ordem_Compra_Entregue has rows
    std::function<bool()> ItensPedidoBO;          // Q_ItemPedidoBO reopened for the invoice: has rows
    std::function<void()> BeforePostItemEntrada;  // the invoice editor's completions of the item
    // The warehouse's name when it may receive the material for the company; empty after its message.
    std::function<std::string(double, double, double)> ValidaAlmoxarifado;
    // The invoice's reference rule (Q_VerificaNotasReferenciadas): 0 when unset.
    std::function<double()> NotaReferenciada;
};

class TF_Nota_Entrada_Detalhe_Item_Processos;
class TDistribuicaoItem;
class TPatrimonioItem;
class TCiapItem;
class TLoteItem;
class TImportacaoItem;

class TF_Nota_Entrada_Detalhe_Item_Novo : public TF_DetailGrid2 {
public:
    TF_Nota_Entrada_Detalhe_Item_Novo(TComponent* AOwner, const TContextoNota& Contexto);
    ~TF_Nota_Entrada_Detalhe_Item_Novo() override;

    TContextoNota Contexto;
    TQuery* Q_Categoria;
    TQuery* Q_Unidade;
    TDataSource* DS_Unidade;

    TPanel* Panel1;
    TPanel* pnlCodigo;
    TPanel* pnlValores;
    TPanel* pnlNotaSaida;
    TPanel *pnlCodigoProduto, *pnlFabricante, *pnlAplicacaoDireta;
    TLabel* lblQuantidadeCaixa;
    TGroupBox* GroupBox1;
    TGroupBox* GroupBox2;
    TPageControl* PageControl4;
    TPageControl* PageControl1;
    TTabSheet *TabSheet10, *TSICMSST, *TabSheet12, *TabSheet13, *TabSheet14, *TabIVA, *TbS_TributacaoMonofasica, *tbDifal,
        *tbPrevidencia;
    TTabSheet *TabSheet2, *TabLoteValidade, *TabSheet1, *TS_Importacao;

    // Material line
    TDBEdit *DBEdit1, *DBEdit11, *DBEdit13, *DBEdit19, *edtNotaRemessa, *DBTxtQdtEstoque;
    TButton *b_fornecedor, *b_almoxarifado, *btnNotaRemessa;
    TEdit* Edit1;
    TDBText *DBText1, *DBText3;
    TDBLookupComboBox* DBLookupComboBox1;
    TDBCheckBox* cbTipoAplicacao;
    TDBMemo* DBMemo1;
    // Values
    TDBEdit *DBEdit3, *DBEdit12, *DBEdit14, *DBEdit15, *DBEdit17, *DBEdit46, *DBEditCustoMedio;
    TDBCheckBox* cbNaoConsideraDesconto;
    // ICMS
    TDBEdit *DBEdit18, *DBEdit20, *DBEdit4, *DBEdit16, *DBEdit43, *DBEdit44, *edtIcmsDiferido, *Edt_AliquotaDesoneracao,
        *Edt_ValorDesoneracao, *Edt_ValorIcmsDestacadoNfe, *DBEdit45, *DBEdit37, *Edt_AliquotaEstadoOrigem,
        *DBEditBASEDIFERENCIAL, *Edt_ValorDiferencialAliquota;
    TButton *b_cfop, *b_STributaria;
    TDBCheckBox *chkLiberadaBaseICMS, *chkLiberadoICMS, *chkLiberadaValorDesoneracao, *CKLIBERABASEDIF;
    // ICMS ST
    TGroupBox *GBAproveitamentoCreditoICMSST, *GBSemAproveitamentoCreditoICMSST;
    TDBEdit *DbEdtBaseCalculoAproveitamentoICMSST, *DbEdtAliquotaAproveitamentoICMSST,
        *DbEdtAliquotaRedAproveitamentoICMSST, *DbEdtValorAproveitamentoICMSST, *DbEdtBaseCalculoSAproveitamentoICMSST,
        *DbEdtAliquotaSAproveitamentoICMSST, *DbEdtAliquotaRedSAproveitamentoICMSST, *DbEdtValorSAproveitamentoICMSST;
    // How the retained ST is reported: an empty entry, then the codes of
    // KODRU_FIS.VW_FORMATO_ICMS_ST_RETIDO (key CODIGO, text DESCRICAO); reopened at every show.
    TDBLookupComboBox* DBLCBFormatoICMSST;
    TQuery* Q_FormatoICMSSTRetido;
    TDataSource* DS_FormatoICMSSTRetido;
    // A format chosen: the fields follow the ST situation again and, for 1 or 2, the retained
    // value becomes the ST value.
    void DBLCBFormatoICMSSTCloseUp(TObject* Sender);
    TDBEdit *Edt_BaseFCPST, *Edt_AliquotaFCPST, *Edt_ValorFCPST, *Edt_BaseFCPSTRet, *Edt_AliquotaFCPSTRet,
        *Edt_ValorFCPSTRet;
    // IPI
    TDBEdit *DBEdit38, *DBEdit5, *DBEdit47, *DBEdit48;
    TButton* SpeedButton11;
    TDBCheckBox* chkLiberadoIPI;
    // PIS/COFINS
    TDBEdit *DBEdit49, *DBEdit50, *DBEdit51, *DBEdit52, *Edt_BaseCalculoCofins, *DBEdit53, *DBEdit54, *DBEdit55,
        *DBEdit56, *DBEdit57;
    TButton *b_base_credito, *b_tipo_credito, *b_sit_pis_cofins;
    TDBText *DBText14, *DBText15;
    TDBCheckBox *chkLiberadoPIS, *chkLiberadoCOFINS;
    // ISS
    TDBEdit *DBEdit58, *DBEdit59, *DBEdit60;
    TDBCheckBox* chkLiberadoISS;
    // IVA
    TDBEdit *DBEditRubro, *DBEditAliquotaIVA, *DBEditBaseIVA, *DBEditImpostoIVA, *DBEditInciso, *DBEditCasilla;
    TButton* B_Rubro;
    TDBText* DBText20;
    // Monophasic
    TDBEdit *BEdt_qBCMonoReten, *BEdt_adRemICMSReten, *Edt_vICMSMonoReten, *Edt_PercentualDestino, *Edt_qBCMonoRet,
        *Edt_adRemICMSRet, *Edt_vICMSMonoRet;
    TDBCheckBox *CkB_Libera_qBCMonoReten, *CkB_LiberavICMSMonoReten, *CkB_LiberaqBCMonoRet, *CkB_LiberavICMSMonoRet;
    TLabel *Label4, *Label12, *Label56, *Label57;
    // DIFAL tab
    TDBEdit *edtDifaBaseCalcUFTermino, *edtDifaAliquotaUFDestino, *edtDifaPercentualPartilha, *edtAliquotaReducaoUfDest,
        *edtDifaAliquotaInterEstadual, *edtDifaValorICMSInicio, *edtDifaValorICMSDestino, *edtDifaPercentualPobreza,
        *edtDifaValorCombatePobreza;
    TButton* btnCalculoDifal;
    // Stock group
    TDBCheckBox *cbIcms, *cbIpi, *cbPis, *cbCofins, *CBICMSST, *cbxDifAliquota;
    // Retention
    TDBCheckBox *chkPossuiContribuicao, *chkLiberaRetencaoPrincipal, *chkLiberaRetencaoAdicional;
    TDBEdit *edtTipoImposto, *edtTipoServico, *edtPrevBaseCalculo, *edtPrincipalAliq, *edtPrincipalRetApurada,
        *edtPrincipalSub, *edtPrincipalRetido, *edtPrincipalTotal, *edt15Anos, *edt20anos, *edt25Anos, *edtAliq15Anos,
        *edtAliq20Anos, *edtAliq25Anos, *edtAdicionalApurada, *edtValorProcessoAdicional, *edtAdicionalTotal,
        *edtTotalGeralPrevidencia;
    TLabel *lblPrevProcessoPrincipal, *lblPrevProcessoAdicional;
    TPanel *pnlPrevClient, *pnlTotalPrev;
    TPageControl* PageControlPrevidencia;
    TTabSheet *tbPrincipal, *tbAdicional;
    TButton* btnVisualizaRegrasImpostos;
    // ICMS observation printed in the fiscal books
    TDBCheckBox *dbCheckImprimeObsLivros, *dbCheckModalidadeICMS, *dbCheckModalidadeICMSST;
    TDBEdit *DBEditCSTOBS, *DBEditObsAliq, *DBEditObsAliqRed, *DBEditObsBase, *DBEditObsValor;
    TButton* b_cst_obsicms;
    TDBText* DBText20ObsCst;
    // Retention types
    TButton *btnTipoImposto, *btnTipoServico;
    // Purchase intermediary (import tab)
    TTabSheet* tsIntermediador;
    TDBRadioGroup *rgViaTransporteIntermediador, *rgTipoIntermediador;
    TLabel *lbValorAdicionalRenovacao, *lbIntermediador;
    TDBEdit *DBEValorAdicionalRenovacao, *DBIntermediador;
    TButton* b_Intermediador;
    TDBText* DBTxtIntermediador;

    // Working state.
    bool Novo = false, ClickAdiciona = false, executaVerificaSituacao = false, vImpostoEntradaAutomatico = false;
    bool V_TributacaoMonofasica = false, V_SituacaoTributariaIcmsOrigemMonofasica = false, V_CteDifal = false;
    bool vCalculaQtdeEstoque = true;
    bool vHabilitaCheck = false;  // rate and base opened by hand for a transfer or special regime
    double Cfop_Old = 0, CFOP_new = 0;
    double base_Old = 0, base_New = 0, valor_icms_old = 0, valor_icms_new = 0;
    int V_CodigoTipoTributacao = 0, V_Diferimento = 0, V_CodigoTipoReducao = 0;
    int V_Categoria_CreditaICMS = 0, V_Categoria_CreditaIPI = 0;
    std::string V_CodigoSituacaoTributaria;
    double v_aliquota_adrem_icms = 0, v_indice_mistura = 0;
    double aliq_Old = 0, aliq_New = 0, aliq_IPI_Old = 0, aliq_IPI_New = 0;
    double quantidade_Old = 0, quantidade_new = 0, Custo_medio_unit_old = 0, Custo_medio_unit_new = 0;
    double old_total_item = 0, new_total_item = 0, ValorUnitarioAntigo = 0, ValorAntigo = 0, Qtde_Old = 0;
    std::string UNIDADE_MEDIDA_OLD;
    std::string sit_trib_Old, sit_trib_New, sit_trib_pis_cofins_old, sit_trib_pis_cofins_new, sitTribIPIOld,
        sitTribIPINew;

    // The sub-forms of the tabs.
    TDistribuicaoItem* Distribuicao;
    TPatrimonioItem* Patrimonio;
    TCiapItem* Ciap;
    TLoteItem* Lote;
    TImportacaoItem* Importacao;
    // The item's asset rows as shown, put back when the user leaves without saving.
    vs::itens::TCopiaBensItem CopiaBens;
    // What the invoice editor's item check calls.
    bool GerarBem();
    void atualizaDadosBemPatrimonio();
    bool validaSomaParcelaCIAPBem();
    void excluirCiapItem(double sequencialItemEntrada);

    // The tax situation engine over the current row.
    void verifica_situacao(const std::string& situacao_icms, const std::string& situacao_ipi,
                           const std::string& situacao_pis_cofins, bool pergunta, bool atualiza_base,
                           bool atualiza_valor_imposto, bool atualiza_base_ipi, bool atualiza_valor_ipi,
                           bool atualiza_base_pis_cofins, bool atualiza_base_iss, bool atualiza_valor_pis,
                           bool atualiza_valor_cofins, bool atualiza_valor_iss, bool atualiza_valor_desoneracao);
    void verifica_situacao(const TFlagsSituacao& Flags);
    bool BuscaBaseICMS();
    void Valor_Unitario(TObject* Sender);
    // Valor_Unitario; Bruto: the first-generation import's variant (gross goods value, share cut
    // to two places, DIFAL through AtualizaDifalItem).
    void CustoMedioUnitario(bool Bruto);
    void AtualizaDifalItem();
    void Valor_Total_Item(TObject* Sender);
    void Valor_Unitario_Item(TObject* Sender);
    void Valor_Total(TObject* Sender);
    double Redonda(double VR, int casasDecimais);
    // The FCP-ST value column := base × rate / 100 by the database's rounding to 2 places.
    void CalculaValorFCP(TDBEdit* Edit, TField* Valor, double Base, double Aliquota);
    bool configurarCampoDesconto(double sequencial_item_entrada, double desconto_item, const std::string& gravar_valor);
    void CalculaDifalItem();
    void AtualizaDifal();
    void AtualizaDiferencialAliquota();
    void MarcaDiferencialAliquota();
    bool MarcarAutoDifal(double Empresa);
    bool VerificaDifalCTe();
    void HabilitaAbaDifal();
    void CalculaPartilhaDifal();
    void CalculaDesoneracaoICMS();
    void CarregaDadosMonofasico();
    void CalculaICMSMonofasico();
    double QuantidadeUnidadeTributavel(double Material);
    void RecalculaPisCofins();
    void CalculaRetencaoPrevidencia();
    void TotalizaRetencaoPrevidencia();
    void ConfiguraImpostoEntradaAutomatico();
    void BloqueiaTributacao();
    // The window's height by the lower tabs shown, kept on the screen.
    void AjustaForm();
    // Paints the tax-code, rate and FCP-ST fields in one colour.
    void CorCamposTributacao(TColor Cor);
    void LimpaTributacao();
    void AtualizaDeducoesCusto(int TipoIcms, int SubstituicaoIcms, int IncideCustoMedio, int TipoPisCofins, int TipoIpi);
    // Unticks a ticked box (its click runs) or runs the click of an unticked one: either way the
    // box's field ends locked and its value the engine's.
    void ResetaLiberacao(TDBCheckBox* Caixa);

    // Liberation boxes: ticked, the value beside them is typed and kept by the engine; unticked,
    // it is locked and, on the user's own click, recomputed. One handler per family, dispatching
    // on the box's column.
    void chkLiberadoICMSClick(TObject* Sender);
    void CkB_Libera_qBCMonoRetenClick(TObject* Sender);
    void CKLIBERABASEDIFClick(TObject* Sender);
    void DBEditBASEDIFERENCIALExit(TObject* Sender);
    void chkLiberaRetencaoPrincipalClick(TObject* Sender);
    void chkLiberaRetencaoAdicionalClick(TObject* Sender);
    // The DIFAL tab.
    void tbDifalShow(TObject* Sender);
    void btnCalculoDifalClick(TObject* Sender);
    void edtDifaValorCombatePobrezaExit(TObject* Sender);
    void edtIcmsDiferidoExit(TObject* Sender);

    // Tax-code fields.
    void DBEdit18Enter(TObject* Sender);
    void DBEdit18Exit(TObject* Sender);
    void DBEdit20Enter(TObject* Sender);
    void DBEdit20Exit(TObject* Sender);
    void DBEdit38Enter(TObject* Sender);
    void DBEdit38Exit(TObject* Sender);
    void DBEdit51Enter(TObject* Sender);
    void DBEdit51Exit(TObject* Sender);
    void DBEdit49Exit(TObject* Sender);
    void DBEdit50Exit(TObject* Sender);
    void DBEditCSTOBSExit(TObject* Sender);
    // F3 clicks the field's look-up button while it is enabled.
    void DBEdit18KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void DBEdit20KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void DBEdit38KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void DBEdit49KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void DBEdit50KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void DBEdit51KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    // The ICMS situation takes digits and Backspace only.
    void DBEdit20KeyPress(TObject* Sender, char32_t& Key);
    void b_cfopClick(TObject* Sender);
    void b_STributariaClick(TObject* Sender);
    void b_cst_obsicmsClick(TObject* Sender);
    void SpeedButton11Click(TObject* Sender);
    void b_sit_pis_cofinsClick(TObject* Sender);
    void b_base_creditoClick(TObject* Sender);
    void b_tipo_creditoClick(TObject* Sender);
    // The observation box and the two guideline-price boxes.
    void dbCheckImprimeObsLivrosClick(TObject* Sender);
    // The smallest credit base and type linked to a CFOP, with their descriptions.
    TQuery* Q_BaseCreditoCFOP;
    void ValidaAlteracaoMonofasica();
    void HabilitaCamposDesoneracao(TDBEdit* Aliquota, TDBEdit* Valor, double RegimeEspecial, TDBCheckBox* Caixa);
    void HabilitaObservacaoICMS(bool Habilita);
    void HabilitaIcmsDestacado(int TipoTributacao);

    // Material line.
    void b_fornecedorClick(TObject* Sender);
    void Edit1Exit(TObject* Sender);
    void cbTipoAplicacaoClick(TObject* Sender);
    void VerificaAplicacaoDireta();
    void b_almoxarifadoClick(TObject* Sender);
    void btnNotaRemessaClick(TObject* Sender);
    void edtNotaRemessaExit(TObject* Sender);
    bool ValidaNotaAlmoxarifado();
    double RetornaSequencialProduto(double Material);
    double ContaProdutosCaixaUnitaria();
    std::string RetornaSituacaoMaterial(const std::string& Material);
    double RetornaIdBem(double Bem, double Empresa);
    bool MaterialOrdemCompraEntregue(double Material, double Nota);
    void Verifica_Insercao_Automatica();

    void edtTipoImpostoExit(TObject* Sender);
    void HabilitaRetencaoPrevidenciaria(bool Habilita);
    void PosicionaPaineisItem();
    void BloqueiaColunasLote(bool Bloqueia);
    void tbPrevidenciaShow(TObject* Sender);
    void edtTipoServicoExit(TObject* Sender);
    void DBIntermediadorExit(TObject* Sender);
    void DBEditRubroExit(TObject* Sender);

    // Field handlers.
    void DBEdit1Exit(TObject* Sender);
    void DBEdit11Exit(TObject* Sender);
    void DBEdit13Enter(TObject* Sender);
    void verificaBoletimNotaEntrada();
    void DBEdit13Exit(TObject* Sender);
    void DBEdit4Exit(TObject* Sender);
    void DBEdit5Exit(TObject* Sender);
    void cbNaoConsideraDescontoClick(TObject* Sender);
    void chkPossuiContribuicaoClick(TObject* Sender);
    void AbreProcessosRetencao(int TipoRetencao, const std::string& Coluna, double Empresa, double SequencialItem);

    void FormShow(TObject* Sender) override;
    void FormClose(TObject* Sender, TCloseAction& Action) override;
    void B_GravaClick(TObject* Sender) override;
    void B_SairClick(TObject* Sender) override;
    void B_NovoClick(TObject* Sender) override;

private:
    // The value fields' entry copies (valor_unitario_Old, desconto_Old, base_pis_cofins_old ...), one
    // per edit, Null as 0; the exit copy is the value read on leaving (ValorCampoSaida).
    std::map<TDBEdit*, double> entrada_;
    TField* Campo(const std::string& Nome) const;
    TLinhaItem Linha() const { return TLinhaItem(MainTable, Contexto.Q_Nota_Entrada); }
    double N(const std::string& Nome) const;          // Null as 0
    std::string T(const std::string& Nome) const;
    void Define(const std::string& Nome, const Variant& Valor);
    Variant Cabecalho(const std::string& Nome) const;
    double NC(const std::string& Nome) const;         // header, Null as 0
    bool Editando() const;
    bool NotaAberta() const;
    char Situacao() const;
    void ValorCampoSaida(TDBEdit* Edit);
    void LigaCampoValor(TDBEdit* Edit);
    void AplicaAbertura();
    // The opening's steps for the line's quantities, prices, material, discount and focus.
    void AbreLinha(bool ItensPedidoBO);
    void ExibeTributacaoMonofasica(bool Exibe);
    void AjustaRotulosMonofasico(bool Monofasico);
    void HabilitaCamposMonofasico(const std::string& Final);
    void LigaCodigos();
    void LigaMaterial();
    void LigaRetencao();
    void LigaIva();
    void CarregaIvaMaterial();
    void AplicaAcaoIva(const TAcaoIva& Acao);  // the material's IVA data (Paraguay)
    // A value written as if typed: the field's enter, the value, its exit.
    void Atravessa(TDBEdit* Edit, const Variant& Valor);
    void AbreCodigos();  // the show's steps of the tax-code and material fields
    void UnidadeCompra();
    bool executandoNovo_ = false;
    std::vector<TWinControl*> focoAbertura_;
    bool retencaoGuardada_ = false;
    std::vector<TNotifyEvent> cliquesRetencao_;
    void ConfereCfop();
    void LigaLiberacoes();
    void TeclaPesquisa(Word Key, TButton* Botao);
    void PesquisaCodigo(TButton* Botao, TDBEdit* Edit, const std::string& Sql, int Resultado, int Padrao,
                        std::initializer_list<const char*> Colunas, void (TF_Nota_Entrada_Detalhe_Item_Novo::*Saida)(TObject*));
    std::string SqlCreditoCfop(const char* Tabela, const char* Ligacao, const char* Coluna) const;
    void LiberaRetencao(TDBCheckBox* Caixa, TDBEdit* Edit);
    // The engine over PIS/COFINS when the supplier's court order takes the shown ICMS out of their base.
    void BasePisCofinsLiminar();
    bool Paraguai() const;
    double NumCategoria(const std::string& Coluna) const;  // Q_Categoria, Null as 0
};

extern TF_Nota_Entrada_Detalhe_Item_Novo* F_Nota_Entrada_Detalhe_Item_Novo;

// The unit cost of the item form's row as the first-generation XML import costs it; the import
// form is not used.
void CalculaValorUnitarioItem(TF_Nota_Entrada_Detalhe_Item_Novo* Item, TForm* Importacao);
