#pragma once
// The item editor's tab "Lote Validade": the batches of a batch-controlled material
// (KODRU_MAT.LOTE_VALIDADE, and those transferred to the item), each written the moment it is
// posted or deleted, their total in the stock unit, and the close's check that they add up to
// the item's stock quantity.

#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "src/invoice_items/AbaItem.h"

class TLoteItem : public vs::itens::TAbaItem {
public:
    explicit TLoteItem(TF_Nota_Entrada_Detalhe_Item_Novo& Editor);

    TQuery *Q_LoteValidade, *Q_TotalLote;
    TUpdateSQL* Upd_LoteValidade;
    TDataSource *DS_LoteValidade, *DS_TotalLote;
    TDBGrid* DBGrid2;
    TButton *b_AdicionaLote, *b_ModificaLote, *b_ExcluiLote;
    TDBText* DBTextTotalLote;
    TPopupMenu* PopupMenu3;

    bool ClickAdiciona = false;

    // The tab applies: "S", no transfer, not cancelled, returned or "O".
    bool AbaDisponivel() const;
    // The close's batch check applies: "S", no transfer, not cancelled or returned.
    bool ConfereLotes() const;
    void Abre();  // each time the editor is shown
    void AbaAtiva();
    void AbreTotal();
    double Total() const;

    void b_AdicionaLoteClick();
    void b_ModificaLoteClick();
    void b_ExcluiLoteClick();
    void DBGrid2ColExit(int Coluna);
    void Q_LoteValidadeBeforePost(TDataSet* d);
    void Q_LoteValidadeAfterPost(TDataSet* d);
    // After the close's check: the pending batch posted, the empty ones removed.
    void FinalizaLotes();

private:
    void Grava(TDataSet* d);
    void FocaColuna(int Coluna);
};
