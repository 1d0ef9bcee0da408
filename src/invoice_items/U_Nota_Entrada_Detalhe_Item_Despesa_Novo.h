#pragma once
// TF_Nota_Entrada_Detalhe_Item_Despesa_Novo: the trip-expense picker of an item's distribution.
// It lists the supplier's open trip expenses of the invoice's company; the user marks those the
// item pays and saves: each becomes a cost line of the item and is linked to it, all in one
// transaction.

#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_EntryGrid2.h"

class TDistribuicaoItem;

class TF_Nota_Entrada_Detalhe_Item_Despesa_Novo : public TF_EntryGrid2 {
public:
    TF_Nota_Entrada_Detalhe_Item_Despesa_Novo(TComponent* AOwner, TDistribuicaoItem& Aba);
    TDistribuicaoItem& A;

    TQuery* Q_ViagemDespesa;
    TUpdateSQL* UpdateSQL1;
    TDataSource* ds_ViagemDespesa;
    TDBGrid* grdClientes;
    TComboBox *ComboCampo, *ComboBox2;
    TEdit* edPesquisa;
    TButton *btnGravar, *btnLocalizar, *btnMarcarTodosImportar, *btnDesmarcarTodosImportar, *btnInverterTodosImportar;
    TLabel* lblTotal;

    void FormShow(TObject* Sender) override;
    void btnLocalizarClick();
    void Marca(int Como);  // 1 mark, 0 unmark, -1 invert
    void btnMarcarTodosImportarClick() { Marca(1); }
    void btnDesmarcarTodosImportarClick() { Marca(0); }
    void btnInverterTodosImportarClick() { Marca(-1); }
    void AtualizaTotal();
    void btnGravarClick();

private:
    std::string sqlBase_;
};
