#pragma once
// TF_Titulo_Pagar_Detalhe: the payable-title editor. It edits the current row of the list's
// Q_TituloPagar (its MainTable) with the title's cost distribution, payment modalities,
// occurrences and attachments, and shows the payment history and the invoices it pays. The
// save is one transaction: the title, then every cached line, then the cost generation from
// the inbound invoice; any failure rolls all of it back.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/DBTables.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"
#include "platform/print/Report.h"
#include "src/core/C_DetailGrid2.h"
#include "src/payables/TituloPagarRegras.h"

class TF_Titulo_Pagar_Detalhe_Custo;
class TF_Titulo_Pagar_Detalhe_Ocorrencia;
class TF_Titulo_Pagar_Detalhe_Anexos;
class TF_GerarParcelasContasPagar;

namespace vs::payables {
// The payment-modality form is built apart; the editor reaches it only through this seam.
class IModalidadeTituloPagar {
public:
    virtual ~IModalidadeTituloPagar() = default;
    virtual void NovoRegistro(TQuery* Modalidades) = 0;
    virtual void AlteraRegistro(TQuery* Modalidades) = 0;
    virtual void ExcluiRegistro(TQuery* Modalidades) = 0;
    // Copies the boleto layout values into the row being posted.
    virtual void SetaValorCampoBoleto(bool TodosCampos) = 0;
    virtual std::string leiaute_pagfor() const = 0;
};
// Made by the modality form's module when the editor is created; none while that form is not
// in the library (the modality buttons then only reopen the tab's data).
using TFabricaModalidade = std::function<std::unique_ptr<IModalidadeTituloPagar>(TComponent* Editor)>;
extern TFabricaModalidade FabricaModalidade;
}  // namespace vs::payables

class TF_Titulo_Pagar_Detalhe : public TF_DetailGrid2 {
public:
    explicit TF_Titulo_Pagar_Detalhe(TComponent* AOwner);
    ~TF_Titulo_Pagar_Detalhe() override;

    // ---- data
    TQuery *Q_Baixa, *Q_Custo_Titulo_Pagar, *Q_Total_Custo, *Q_Conversao, *Q_Titulo_Modalidade, *Q_Total_Modalidade;
    TQuery *Q_HistoricoOcorrencia, *Q_NotaEntrada, *Q_ValorAtualizado, *Q_Cotacao, *Q_TituloPagarAnexos;
    TQuery *Q_HistoricoCancelamento, *Q_HistoricoAprovacao, *Q_Parametros, *Q_Aux;
    TUpdateSQL *Upd_Custo_Titulo_Pagar, *Upd_Titulo_Modalidade, *Upd_HistoricoOcorrencia, *UPD_TituloPagarAnexos;
    TDataSource *DSQ_Baixa, *DS_Custo_Titulo_Pagar, *DS_Total_Custo, *DS_Titulo_Modalidade, *DS_HistoricoOcorrencia;
    TDataSource *DS_NotaEntrada, *DS_TituloPagarAnexos;
    TDatabase* DB_Anexos;
    // related documents and histories (U_Titulo_Pagar_Detalhe_Historicos.cpp)
    TQuery *Q_ConfigKodru, *Q_Resumo, *Q_Total, *Q_TipoBaixa, *Q_TitulosAdiantamento, *Q_ConversaoOrigem, *Q_ConversaoDestino;
    TQuery* Q_HistoricoCancelamentoPagFor;
    TDataSource *DS_Resumo, *Ds_Total, *DS_TipoBaixa, *DS_TitulosAdiantamento, *ds_ConversaoOrigem, *ds_ConversaoDestino;
    TDataSource *DTS_HistoricoCancelamentoPagFor, *dsHistoricoCancelamento, *DS_HistoricoAprovacao;

    // ---- controls
    TPanel* Panel_Cabecalho;
    TDBEdit *DBEdit20, *DBEdit13, *DBEdit15, *DBEdit1, *DBEdit2, *DBEdit10, *DBEdit4, *DBEdit7, *DBEdit8;
    TDBEdit *dbMultaPerc, *dbMoraPerc, *DBEdit12, *DBEdit9, *AdrockDBCalcEdit4, *DBEdit16, *DBEdit_Despesas;
    TDBEdit *DBEdit_NumeroBanco, *DBEdit_TaxaBoleto, *DBEdit_Favorecido, *DBEdit_Contrato, *DBEdit_Documento;
    TDBDateEdit *DBDateEdit1, *DBDateEdit2, *DBDateEdit3, *DBDateEdit4;
    TDBComboBox* DBComboBox_TipoDesconto;
    TDBMemo *DBMemo1, *DBMemo2;
    TDBRadioGroup* RG_Origem;
    TLabel* LabelEmissao;  // "Emissão", or "Movimento" when billing by movement
    TSpeedButton *b_Empresa, *B_Local, *B_Especie, *b_Fornecedor, *b_Banco, *b_indice, *b_parcela;
    TPageControl* PageControl1;
    TTabSheet *TabDocumento, *TabDistribuicao, *TabFavorecido, *TabModalidade, *TabHistoricoPagamento, *TabOcorrencias;
    TTabSheet *TabAnexos, *TabNotaEntrada, *TabHistoricoCancelamentoPagFor, *TabConversao, *TabTitulosAdiantamento;
    TTabSheet *TabHistoricoCancelamento, *TabHistoricoAprovacao;
    TDBGrid *DBGridCusto, *DBGridModalidade, *DBGridOcorrencia, *DBGridAnexos, *DBGridBaixa, *DBGridNotaEntrada;
    TButton *b_adiciona, *b_modifica, *b_exclui;
    TButton *SpeedButton1, *SpeedButton2, *SpeedButton3;
    TButton *B_AdicionaOcorrencia, *B_ExcluiOcorrencia;
    TButton *B_AdicionaAnexo, *B_ModificaAnexo, *B_ExcluiAnexo, *B_AbreAnexo;
    TButton* b_imprimir;
    TDBGrid *DBGridTipoBaixa, *DBGridTitulosAdiantamento, *DBGridConversaoOrigem, *DBGridConversaoDestino;
    TDBGrid *DBGridHistoricoCancelamentoPagFor, *DBGridHistoricoCancelamento, *DBGridHistoricoAprovacao;
    TPanel *PanelTotalAdiantamento, *PanelLegenda, *PanelNacional, *PanelCotacao, *PanelEstrangeira;
    TGroupBox *GroupBoxNotaEntrada, *GroupBoxTipoBaixa;
    TButton *B_Vencimentos, *B_AnexosNota;
    TLabel *L_Conversao, *L_ValorTituloAdiantamento, *L_Compensado, *L_Ressarcido, *L_Saldo, *L_TotalPago;
    // payment summary: captions and values
    TLabel *L_MoedaNacional, *L_MoedaEstrangeira, *L_LiquidadoN, *L_Liquidado1E, *L_Liquidado2E;
    TLabel *L_ValorLiquidadoN, *L_ValorLiquidado1E, *L_ValorLiquidado2E, *L_ValorAberto;
    TBandReport* RB_Relatorio = nullptr;
    // currency quotation and exchange closing (U_Titulo_Pagar_Detalhe_Cabecalho.cpp)
    TLabel* L_CotacaoDia;
    TDBEdit *DBEdit_CotacaoDia, *DBEdit_FechamentoCambio;
    TPanel* PanelFechamentoCambio;
    TDBDateEdit* DBDateEdit_FechamentoCambio;
    // favoured party, contract and sales-order searches
    TSpeedButton *b_Favorecido = nullptr, *b_Contrato = nullptr, *b_OrdemVenda = nullptr;
    TPanel* PanelOrdemVenda = nullptr;
    TDBEdit* DBEdit_OrdemVenda = nullptr;
    TLabel* L_OrdemVenda = nullptr;
    // contract and enrolment fields beside the header's right-hand fields, shown by origin
    TLabel *L_Contrato = nullptr, *L_Documento = nullptr;
    TSpeedButton* b_Matricula = nullptr;
    // apportionment table of the distribution tab (unified chart)
    TPanel* PanelTabelaRateio;
    TEdit* edt_Tabela_Rateio;
    TSpeedButton* b_Tabela_Rateio;
    TButton* b_Aplica_Tabela_Rateio;
    TLabel* L_Tabela_Rateio;
    TLabel* LabelADistribuir;
    TLabel* LabelValorCarteira;

    // ---- state
    int oldOrigem = 0;
    std::string sql_baixa;
    int gerou_parcela = 0;
    std::string numero;
    bool aprovacao = false;
    bool v_nota_entrada_fechado = false;
    bool altera_distribuicao = false;
    int plano_contas_unificado = 0;
    bool nao_gravou = false;
    std::string tela_aprovacao_titulo_chamou;
    bool AtivaOuDesativa = false;
    bool AdiantamentoFornecedorDetalhe = false;
    vs::payables::TEstadoControles UltimoEstado;
    // Cost generation asked for by a post of the title, done inside the save.
    bool gerar_custo_pendente = false;

    std::unique_ptr<vs::payables::IModalidadeTituloPagar> Modalidade;
    // the foreign currencies the title was paid in, in the order of their bank movements
    std::vector<std::string> CifrasPagamento;

    // ---- header searches and currency rules
    void MontaPesquisas();
    void b_EmpresaClick(TObject* Sender);
    void B_LocalClick(TObject* Sender);
    void B_EspecieClick(TObject* Sender);
    void b_FornecedorClick(TObject* Sender);
    void b_BancoClick(TObject* Sender);
    void b_indiceClick(TObject* Sender);
    void DBEdit4Exit(TObject* Sender);
    void DBEdit10Exit(TObject* Sender);
    std::string CifraMoeda(const Variant& Indice);
    void MostraCotacaoDia();
    void AtualizaFechamentoCambio();
    void MontaTabelaRateio();
    void MostraTabelaRateio();
    void b_Tabela_RateioClick(TObject* Sender);
    void b_Aplica_Tabela_RateioClick(TObject* Sender);

    // ---- related documents and histories
    void MontaHistoricos();
    void ReabreHistoricos();
    void LegendasResumo();
    void AjustaPainelResumo(bool DuasMoedas);
    void RestauraLegendasResumo();
    void b_imprimirClick(TObject* Sender);
    void B_VencimentosClick(TObject* Sender);
    void B_AnexosNotaClick(TObject* Sender);
    // The local company's minimum days from emission to due date (FormClose); false keeps the editor open.
    bool VerificaPrazoMinimo();

    // ---- operations
    void FormCreate(TObject* Sender) override;
    void FormShow(TObject* Sender) override;
    void FormClose(TObject* Sender, TCloseAction& Action) override;
    void B_NovoClick(TObject* Sender) override;
    void Grava() override;
    void B_GravaClick(TObject* Sender) override;
    // Post and apply the title and put it back in edit (no transaction of its own).
    void Gravar(TQuery* DataSet);
    void PageControl1Change(TObject* Sender);
    void b_parcelaClick(TObject* Sender);
    bool Verifica_Rateio();
    void Calcula_Valor_Liquido();
    double ValorLiquidoTitulo();
    double TotalPagoSemModalidade();
    double ValorIndiceDia(double Indice);
    void AtivaDesativaControle();
    void AplicaEstadoControles();
    void GeraCustoTituloPagar();
    void RecarregaTitulo();
    void ReabreCustos();
    void ReabreModalidades();
    // Distribution buttons
    void b_adicionaClick(TObject* Sender);
    void b_modificaClick(TObject* Sender);
    void b_excluiClick(TObject* Sender);
    bool PermissaoDistribuicao(const std::string& Acao);
    // Modality buttons
    void SpeedButton1Click(TObject* Sender);
    void SpeedButton2Click(TObject* Sender);
    void SpeedButton3Click(TObject* Sender);
    // Occurrences
    void B_AdicionaOcorrenciaClick(TObject* Sender);
    void B_ExcluiOcorrenciaClick(TObject* Sender);
    // A click on the observation column shows the whole text.
    void MostraObservacaoOcorrencia();
    // Attachments
    void B_AdicionaAnexoClick(TObject* Sender);
    void B_ModificaAnexoClick(TObject* Sender);
    void B_ExcluiAnexoClick(TObject* Sender);
    void AbreAnexo();
    // The private folder the opened attachments go to.
    std::string PastaTemporariaAnexos();
    // Field exits
    void DBEdit20Exit(TObject* Sender);
    void DBEdit13Exit(TObject* Sender);
    void DBEdit15Exit(TObject* Sender);
    void DBEdit1Exit(TObject* Sender);
    void DBEdit2Exit(TObject* Sender);
    void DBEdit7Exit(TObject* Sender);
    void DBDateEdit2Exit(TObject* Sender);
    void DBDateEdit3Exit(TObject* Sender);
    void DBEdit8Exit(TObject* Sender);
    void dbMultaPercExit(TObject* Sender);
    void dbMoraPercExit(TObject* Sender);
    void DBEdit12Exit(TObject* Sender);
    void AdrockDBCalcEdit4Exit(TObject* Sender);
    void DBEdit16Exit(TObject* Sender);
    void DBComboBox_TipoDescontoExit(TObject* Sender);
    void DBEdit_FavorecidoExit(TObject* Sender);
    void b_FavorecidoClick(TObject* Sender);
    void b_ContratoClick(TObject* Sender);
    void DBEdit_ContratoExit(TObject* Sender);
    void RG_OrigemExit(TObject* Sender);
    void b_OrdemVendaClick(TObject* Sender);
    void DBEdit_OrdemVendaExit(TObject* Sender);
    // The sales order's description beside its edit; nothing without an order.
    void MostraOrdemVenda(const Variant& Ordem);
    void RG_OrigemClick(TObject* Sender);
    // The origin's value change: which of the contract and enrolment fields show.
    void RG_OrigemChange(const std::string& Origem);
    void b_MatriculaClick(TObject* Sender);
    void DefineLocalCobranca();
    void VerificaEmpresaPermitida(double Empresa);
    void ItensOrigem();

private:
    // A search's choice (not Null) written to the field's column, then the field's exit.
    void EscolheCodigo(TWinControl* Campo, const char* Coluna, const Variant& Valor, void (TF_Titulo_Pagar_Detalhe::*Saida)(TObject*));
    TQuery* Principal() const;
    bool EmEdicao() const;
    void Q_Custo_Titulo_PagarAfterInsert(TDataSet* DataSet);
    void Q_Custo_Titulo_PagarBeforePost(TDataSet* DataSet);
    void Q_Custo_Titulo_PagarBeforeDelete(TDataSet* DataSet);
    // The cost sub-form's unified-chart view of a line: account, its cost objects and visibility.
    void VerificaContaUnificada(TDataSet* Linha);
    void Q_Total_CustoAfterOpen(TDataSet* DataSet);
    void Q_Titulo_ModalidadeAfterOpen(TDataSet* DataSet);
    void Q_Titulo_ModalidadeAfterInsert(TDataSet* DataSet);
    void Q_Titulo_ModalidadeBeforePost(TDataSet* DataSet);
    void Q_HistoricoOcorrenciaAfterInsert(TDataSet* DataSet);
    void Q_HistoricoOcorrenciaBeforePost(TDataSet* DataSet);
    void Q_HistoricoOcorrenciaBeforeDelete(TDataSet* DataSet);
    void Q_TituloPagarAnexosAfterInsert(TDataSet* DataSet);
    void Q_TituloPagarAnexosBeforePost(TDataSet* DataSet);
    void Q_TituloPagarAnexosAfterPost(TDataSet* DataSet);
    void Q_BaixaAfterOpen(TDataSet* DataSet);
public:
    // Closing asks to save: the title has changes of the user's own.
    bool PerguntaAoFechar() const;

private:
    // Changes the user made: the values the editor itself keeps in step with the modalities
    // (the carteira value and the net value it moves) are no change of his.
    bool AlteradoPeloUsuario() const;
    std::map<std::string, std::string> seguidos_;
};

extern TF_Titulo_Pagar_Detalhe* F_Titulo_Pagar_Detalhe;
