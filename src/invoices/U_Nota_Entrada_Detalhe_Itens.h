#pragma once
// The items tab of the inbound-invoice editor: the editor's Q_Item_Entrada on the item record's
// query and update object, the values of a new line, what follows an item post (written at
// once, header totals, the automatic tax lines), add, modify and delete of items, and the item
// editor created with what it reads of the invoice (sub-form slot sfItem).

#include <functional>

#include "platform/data/DBTables.h"

class TF_Nota_Entrada_Detalhe_Novo;
class TF_Nota_Entrada_Detalhe_Item_Novo;

class TItensNotaEntrada : public TComponent {
public:
    explicit TItensNotaEntrada(TF_Nota_Entrada_Detalhe_Novo& Editor);

    TF_Nota_Entrada_Detalhe_Novo& E;
    TUpdateSQL* Upd_Item_Entrada;

    // The item editor, created on first use with the invoice's context and kept in its slot.
    TF_Nota_Entrada_Detalhe_Item_Novo* EditorItem();

    // Rebuilds the invoice's automatic tax lines (given the invoice key); the tax-line area
    // installs it, empty does nothing.
    std::function<void(double)> RegeneraTributacao;

    void b_add_itemClick();
    void b_modifica_itemClick();
    void b_exclui_itemClick();

    void Q_Item_EntradaAfterInsert(TDataSet* DataSet);
    void Q_Item_EntradaAfterPost(TDataSet* DataSet);
    void Q_Item_EntradaBeforeDelete(TDataSet* DataSet);
    void Q_Item_EntradaAfterDelete(TDataSet* DataSet);

private:
    void AtualizaContexto();
    void Regenera();
    double Nota() const;
    TF_Nota_Entrada_Detalhe_Item_Novo* item_ = nullptr;
};

TItensNotaEntrada* MontaItens(TF_Nota_Entrada_Detalhe_Novo& Editor);
