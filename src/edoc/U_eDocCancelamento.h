#pragma once
// The cancellation dialog of the e-document managers: the justification, and for invoices of
// loads shipped box by box the reason ("D" the sale is given up, "N" billed again), the closed
// physical reception or the destination order with the transfer of the shipped boxes to it.
// Transfers not confirmed are undone when the dialog closes.
//
// TF_eDocCancelamentoComum holds the screen; TF_eDocCancelamento serves the manager-service
// screen F_eDoc and answers through its dadosCancelamento; TF_eDocNFeCancelamento
// (U_eDocNFeCancelamento) serves the in-process manager through its callback.

#include <string>

#include "platform/data/DBTables.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_Form5.h"

class TF_eDoc;

class TF_eDocCancelamentoComum : public TF_Single_Form5 {
public:
    explicit TF_eDocCancelamentoComum(TComponent* AOwner);

    TSpeedButton* SpeedButton3;
    TPanel *pnlJustificativa, *pnlMotivoCancelamento, *pnlRecepcaoFisica, *pnlPedidoDestino,
        *pnlRealizouTransferencia, *pnlDocumentosItensLeitor;
    TMemo* MemoJustificativaCancelamento;
    TRadioButton *rdbDesistenciaVenda, *rdbNovoFaturamento;
    TEdit *edtRecepcaoFisica, *edtPedidoDestino;
    TSpeedButton *spBtnPesquisaRecepFisica, *spBtnPesquisaPedidoDestino;
    TButton* btnTranferenciaExpedicao;
    TCheckBox* ckbRealizaTransferencia;
    TGroupBox* grpBoxVariasNotasSelecionadas;
    TDBGrid* cxGrid2Level1NotasFat;
    TDataSource* dtsDocumentosComLeitor;

    // ------------------------------------------------------------ operations
    void validaReimpressao(const std::string& tipo) {}
    void validaJustificativa(const std::string& justificativa);
    void ValidarRecepcaoFisica();
    void ValidaPedidoDestino();
    bool ValidaPedido(double vOrigem, double vDestino, double vOldDestino);

    // ------------------------------------------------------------ handlers
    void SpeedButton3Click(TObject* Sender);  // "&OK": confirms
    void B_SairClick(TObject* Sender) override;  // "&Sair": leaves
    void Sair1Click(TObject* Sender) override;
    void FormShow(TObject* Sender) override;
    void rdbDesistenciaVendaClick(TObject* Sender);
    void rdbNovoFaturamentoClick(TObject* Sender);
    void edtRecepcaoFisicaExit(TObject* Sender);
    void edtPedidoDestinoExit(TObject* Sender);
    void spBtnPesquisaRecepFisicaClick(TObject* Sender);
    void spBtnPesquisaPedidoDestinoClick(TObject* Sender);
    void btnTranferenciaExpedicaoClick(TObject* Sender);
    // The grid's button column: the transfer of the current row.
    void TransferirDocumentoAtual();
    // The grid's search buttons on the current row.
    void PesquisaRecepcaoLinha();
    void PesquisaPedidoDestinoLinha();
    // Enter in the grid on the current reason's column: the replaced destination's transfer
    // undone, the row checked, the next row.
    void GradeEnter(Word& Key);
    // Undoes the transfers not confirmed; false when one is refused.
    bool DesfazerTransferencias();

    // ------------------------------------------------------------ state
    std::string vMotivoCancelamento = "D";
    int vRecepcaoFisica = 0;
    int vPedidoDestino = 0;
    int vQtdNfeSelecComLeitor = 0;
    bool vExistePedidoItensLeitor = false;
    bool vConfirma = false;
    double oldPedido = 0, newPedido = 0;
    bool vExigeRecepcaoFisicaDesistencia = false;
    bool vNotaFaturamento = false;
    bool vRecepcaoAutomatica = false;
    bool vVariosDocumentosComLeitor = false;
    int imprime = 0;

protected:
    virtual TQuery* Selecao() = 0;
    virtual TQuery* ParametrosVendas() = 0;
    virtual bool TabRomaneioVisivel() = 0;
    virtual void EntregaConfirmado() = 0;
    virtual void EntregaSaida() = 0;
    void Coleta();
    void DesligaFiltro();

private:
    bool transferiu_ = false;
    bool selecaoAberta();
    void configuraEmpresa();
    void layoutMotivo();
    void controlesTransferencia();
    bool transferir(double origem, double destino);
    bool desfazer(double origem, double destino);
    bool destinoUsavel() const;
    int numero(TEdit* e) const;
    int codigoEmpresa();
    TColumn* coluna(const std::string& campo);
};

class TF_eDocCancelamento : public TF_eDocCancelamentoComum {
public:
    explicit TF_eDocCancelamento(TComponent* AOwner);

protected:
    TQuery* Selecao() override;
    TQuery* ParametrosVendas() override;
    bool TabRomaneioVisivel() override;
    void EntregaConfirmado() override;
    void EntregaSaida() override;
};

extern TF_eDocCancelamento* F_eDocCancelamento;

// Hooks the dialog into the manager-service screen's cancellation.
void RegistraCancelamentoEdoc();
