#pragma once
// TF_ExportacaoProdutosExpedidos: moves shipped boxes (KODRU_VEN.ITEM_PEDIDO_LOTE) from one
// sales order to another and records every moved box in KODRU_VEN.CONTROLE_ETIQUETA until it
// goes back. Opened by the e-document cancellation dialog: SetarPedidoOrigemDestino moves the
// boxes of a cancelled invoice's order, DesfazerTransferenciaPedidoOrigemDestino moves them back.
//
// Each order is looked up in this database first and then in the master database over the link
// MASTER; boxes are read and written on the side where their order lives, and a move between
// the two databases is one transaction of the session spanning both.

#include <string>
#include <vector>

#include "platform/data/DBTables.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_Form.h"

class TF_ExportacaoProdutosExpedidos : public TF_Single_Form {
public:
    explicit TF_ExportacaoProdutosExpedidos(TComponent* AOwner);

    TGroupBox *grpOrigem, *grpDestino;
    TPanel *pnlOrigem, *pnlDestino, *pnlBotoes;
    TEdit *nedtPedOrigem, *Edt_ItemOrigem, *nedtPedDestino, *Edt_ItemDestino;
    TSpeedButton *btnPsqPedOrigem, *b_item_origem, *btnPsqPedDestino, *b_item_destino;
    TLabel *lblPedidoOrigem, *lb_ItemOrigem, *lblPedidoDestino, *Lb_ItemDestino;
    TButton *btnOrigemDestino, *btnOrigemDestinoTodos, *btnDestinoOrigem, *btnDestinoOrigemTodos;
    TDBGrid *cxGridOrigemDBTableView1, *cxGridDestinoDBTableView1;
    TQuery *Q_Origem, *Q_Destino;
    TDataSource *DS_Origem, *DS_Destino;

    // ------------------------------------------------------------ what the cancellation uses
    void SetarPedidoOrigemDestino(double AOrigem, double ADestino);
    bool DesfazerTransferenciaPedidoOrigemDestino(double AOrigem, double ADestino);
    bool vFinalizadaTransferencia = false;

    // ------------------------------------------------------------ steps of the screen
    // Leaving an order edit: the order must exist (and not be billed); false when refused.
    bool ValidaPedido(bool origem);
    // Leaving an item edit: the item is chosen and the side's grid loaded; false when refused.
    bool CarregaItem(bool origem);
    void AtualizaBotoes();
    // The order search of a side; the chosen order goes into the edit and is looked up.
    void PesquisaPedido(bool origem);
    // ">" and "<" (nTodos 0), ">>" (1), "<<" (2).
    void TransferirCaixas(bool daOrigem, int todos);
    void btnOrigemDestinoClick(TObject*) { TransferirCaixas(true, 0); }
    void btnOrigemDestinoTodosClick(TObject*) { TransferirCaixas(true, 1); }
    void btnDestinoOrigemClick(TObject*) { TransferirCaixas(false, 0); }
    void btnDestinoOrigemTodosClick(TObject*) { TransferirCaixas(false, 2); }
    // The control row of a box moved between the two orders (either way) is deleted; false when
    // the box has no such row.
    bool RemoveControleEtiqueta(const std::string& numeroCaixa, double pedidoA, double pedidoB);
    void FormShow(TObject* Sender) override;
    void FormClose(TObject* Sender, TCloseAction& Action);

    // ------------------------------------------------------------ state
    std::string link_PedidoOrigem, link_PedidoDestino;
    double pedidoOrigemAntigo = 0, pedidoDestinoAntigo = 0;
    double nSeqItemPedidoOrigem = 0, nSeqItemPedidoDestino = 0;
    double nTodos = 0;
    bool vSimilarComposicao = true;
    bool executandoCancelamentoNFe = false;
    bool vDesfazerTransferenciaPedido = false;

private:
    double numeroEdit(TEdit* e) const;
    bool composicaoOuSimilar(double pedido);
    bool pedidoPossuiCaixas(double pedido);
    void mostraTela();
};

// The order's items are composite (their product is shipped through its composition) or have
// similar products; such boxes are moved item by item.
// `remoto`: the order lives in the master database.
bool ExpedicaoPedidoComposto(double pedido, bool remoto = false);
bool ExpedicaoPedidoSimilar(double pedido, bool remoto = false);

extern TF_ExportacaoProdutosExpedidos* F_ExportacaoProdutosExpedidos;
