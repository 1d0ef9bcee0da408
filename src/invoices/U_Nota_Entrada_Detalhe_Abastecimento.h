#pragma once
// The cattle purchase orders an invoice pays (qryOrdCompAnimais) and the trip fuel orders a
// fuel supplier's invoice covers (Q_OrdemAbastecimento): links added and removed at once.

#include "platform/data/DBTables.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Menus.h"

class TF_Nota_Entrada_Detalhe_Novo;

class TAbastecimentoNotaEntrada : public TComponent {
public:
    explicit TAbastecimentoNotaEntrada(TF_Nota_Entrada_Detalhe_Novo& Editor);
    TF_Nota_Entrada_Detalhe_Novo& E;
    TUpdateSQL* updOrdCompAnimais;
    TDataSource* dsOrdCompAnimais;
    TDataSource* DS_OrdemAbastecimento;
    TDBGrid* grd_OrdCompAnimais;
    TDBGrid* grd_OrdemAbastecimento;
    TPopupMenu* PopupMenu15;  // of the cattle orders' grid
    TPopupMenu* PopupMenu12;  // of the fuel orders' grid
    TMenuItem *MenuItem21, *MenuItem23, *MenuItem13, *MenuItem15;
    TSpeedButton* btnAdicionaOrdemAbastecimento;
    TSpeedButton* btnExcluiOrdemAbastecimento;

    void btnAdicionaOcClick(TObject* Sender);
    void btnExcluiOcClick(TObject* Sender);
    void btnAdicionaOrdemAbastecimentoClick(TObject* Sender);
    void btnExcluiOrdemAbastecimentoClick(TObject* Sender);
    void AoMostrar();
};
