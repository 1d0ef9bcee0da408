#pragma once
// Closing and reopening an inbound invoice, its divergences, their write-off (plain or through
// the approval workflow), the hand-off of purchase divergences to the purchasing console and
// the conference tabs with the payment protocol. The editor creates one TFechamentoNotaEntrada
// (owned by it), which installs the editor's b_conferir_notaClick and Verifica_Divergencia and
// wires the buttons, menu items and tabs it owns.
//
// The tax-authority step of a close reads the key's status through SituacaoChaveSefaz, so an
// error, "nothing found" or a rejection never reads as authorised: the close is refused with
// the reply's text and no event is sent. A registered event (135) on the distribution reply is
// read by its type: only a cancellation event cancels.

#include <functional>
#include <string>
#include <vector>

#include "platform/data/DBTables.h"
#include "platform/print/Report.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/cxGrid.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_Filter.h"
#include "src/core/C_Form.h"
#include "src/invoices/FechaNotaEntrada.h"

class TF_Nota_Entrada_Detalhe_Novo;

// The divergence list shown after a close that left divergences (caption "Detalhes Divergências").
class TF_Consulta_Divergencia_Detalhe_Novo : public TF_Single_Form {
public:
    explicit TF_Consulta_Divergencia_Detalhe_Novo(TComponent* AOwner);
    ~TF_Consulta_Divergencia_Detalhe_Novo() override;
    TQuery* Q_Compra;
    TDataSource* DS_Compra;
    TDBGrid* grdDivergencias;
    void FormShow(TObject* Sender) override;
};
extern TF_Consulta_Divergencia_Detalhe_Novo* F_Consulta_Divergencia_Detalhe_Novo;

// The justification of a write-off (caption "Informe uma Justificativa...").
class TF_Consulta_Divergencia_Baixar : public TFilter {
public:
    explicit TF_Consulta_Divergencia_Baixar(TComponent* AOwner);
    TMemo* Memo1;
    TMenuItem* Cancela1;
    void B_OKClick(TObject* Sender) override;
    void B_CancelaClick(TObject* Sender) override;
};
extern TF_Consulta_Divergencia_Baixar* F_Consulta_Divergencia_Baixar;

// Colours of a divergence row: red text for an obligatory one ("O"), black otherwise; a selected
// row white on dark blue.
void CorDivergencia(const std::string& Tipo, bool Selecionada, TColor& Fonte, TColor& Fundo);
// A reception row: struck out when it is to be disregarded; the weight difference bold red
// below zero.
struct TEstiloCelula {
    TColor Fonte = clBlack;
    TColor Fundo = clWindow;
    bool Negrito = false;
    bool Riscado = false;
};
TEstiloCelula EstiloRecepcao(const std::string& Desconsiderar, bool Selecionada);
TEstiloCelula EstiloDiferencaPeso(double Diferenca, bool Selecionada);
// The grids drawn with those colours: divergence lists by TIPO; the reception view struck out
// by DESCONSIDERAR, its weight difference column by its value.
void PintaDivergencias(TDBGrid* Grade);
void PintaRecepcao(TcxGridTableView* View);

// The key's status from a distribution reply that was already unzipped: "CANCELADA" or
// "AUTORIZADA"; anything else raises with the reply's text.
std::string SituacaoDistribuicao(const std::string& Documento);

class TFechamentoNotaEntrada : public TComponent {
public:
    explicit TFechamentoNotaEntrada(TF_Nota_Entrada_Detalhe_Novo& Editor);

    TF_Nota_Entrada_Detalhe_Novo& E;
    // The tax generation with the tax tab refreshed (the items' area); empty: the closing makes
    // the lines from the stored items.
    std::function<void()> b_gera_tributacaoClick;

    TQuery* qryConsultaSituacaoChave;
    TQuery* Q_Divergencias;
    TQuery* Q_PermissaoBaixarDivergencias;
    TQuery* qryWorkflow;
    TDataSource* dsWorkflow;
    TQuery* Q_DivergenciaCompra;
    TDataSource* DS_DivergenciaCompra;
    TQuery* Q_ItensOcorencias;
    TDataSource* DS_ItensOcorencias;
    TQuery* Q_ParametrosFinanceiro;
    TQuery* Q_Protocolo;
    TDataSource* DS_Compra;
    TDataSource* DS_DivergenciaRecepcaoFisica;
    TcxGrid* grd_Conferencia;  // the invoice's divergences (view_Conferencia)
    TcxGridDBTableView* view_Conferencia;
    TDBGrid* cxGrid1;
    // The current purchase divergence's console occurrence and its state.
    TLabel* lblIdOcorrencia;
    TDBText* txtIdOcorrencia;
    TLabel* lblSituacaoOcorrencia;
    TDBText* txtSituacaoOcorrencia;
    // What the purchase console resolved: divergence, occurrence of resolution, creation, approval.
    TcxGrid* grd_ItensOcorrencias;
    TcxGridDBBandedTableView* view_ItensOcorrencias;
    // The reception against the invoice, one band per source of pieces and kilograms, with the
    // components of composed products under their product (level shown only when the invoice
    // has such products) and the text on how to resolve the current row's divergence.
    TGroupBox* grpRecepcaoFisica;
    TSplitter* Splitter3;
    TcxGrid* grd_RecepcaoFisica;
    TcxGridDBBandedTableView* view_RecepcaoFisica;
    TcxGridLevel* lvl_RecepcaoFisica;
    TDataSource* DS_DivergenciaRecepcaoFisicaDet;
    TcxGridDBTableView* view_RecepcaoFisicaDet;
    TcxGridLevel* lvl_RecepcaoFisica2;
    TGroupBox* grpResolucaoDivergencia;
    TDBMemo* mmResolucaoDivergecia;
    TPanel* Panel36;
    TPanel* pnlWorkflow;
    TBandReport* ppProtocolo;
    TReportBand* ppDetailBand1;

    // The close (through FechaNotaEntrada, with the editor's record and screen) or the reopen.
    void b_conferir_notaClick();
    void Verifica_Divergencia();
    // The report of a return shown without its financial rule chosen.
    bool FaltaRegraFinanceira() const;
    bool VerificaApuracaoFechada(double SequencialNota);
    // Refuses payable titles while an item's cost distribution differs from its value.
    void verificaDivergenciaRateioItem();
    void b_baixarClick(TObject* Sender);
    void verificaAdvertenciaObrigatoria();
    void verificaAdvertencia();
    void verificaWorkflow();
    void b_reabrirClick(TObject* Sender);
    void b_EnviarAnaliseClick(TObject* Sender);
    void TabSheetConferenciaShow(TObject* Sender);
    void tbsDivergenciaNotaShow(TObject* Sender);
    void tbsDivergenciaCompraShow(TObject* Sender);
    void pgcConferenciaChange(TObject* Sender);
    // The reception bands for the page the editor shows: the outbound band for return invoices
    // with an occurrence bulletin on the conference page, the complement and return bands
    // otherwise; the product column as wide as the editor says.
    void AjustaBandasRecepcao(bool BoletimNaConferencia, int LarguraProduto);
    // The reception group goes under the invoice's divergences, or under the purchase-order
    // ones for companies with the divergence console.
    void PosicionaRecepcao();
    void btnProtocoloClick(TObject* Sender);

private:
    double Chave() const;
    int Console() const;
    void GravaEVolta();
    TPedidoFechamento Pedido();
    void MostraAvaliacao(const TAvaliacaoNota& a);
    void Salva();
    void Atualiza();
    void Reabre(TQuery* Q);
    void RecarregaRegistro();
    void MontaProtocolo();
    void MontaRecepcao();
    void MontaItensOcorrencias();
    void Trava(bool Travar);
    int contadorPagina_ = 0;
    struct Lembrado {
        Variant valores[5];
    } lembrado_;
    std::vector<TDBText*> textosBaixa_;  // of Panel36, bound to the header once the editor has its list
};

// Creates the closing road of the editor (called by the editor as it is built).
TFechamentoNotaEntrada* MontaFechamento(TF_Nota_Entrada_Detalhe_Novo& Editor);
