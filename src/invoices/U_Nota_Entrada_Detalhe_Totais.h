#pragma once
// Header totals of the inbound-invoice editor apportioned over the items: a change of the
// products value, accessory expenses or discounts recomputes every item's shares of the expenses
// and of the discount with its ICMS base and value (each item with its own deferral, price list,
// modality, own discount and CST 090 rule), its cost-object lines follow the change, the rounding
// residue goes to the largest item and the tax summary is regenerated. The items and the header
// with its new amounts are written in one transaction: an error leaves both as they were.

#include "platform/data/DBTables.h"

class TF_Nota_Entrada_Detalhe_Novo;

class TTotaisNotaEntrada : public TComponent {
public:
    explicit TTotaisNotaEntrada(TF_Nota_Entrada_Detalhe_Novo& Editor);

    TF_Nota_Entrada_Detalhe_Novo& E;
    TQuery* Q_Atualiza_Item;

    void DBEdit7Enter();
    void DBEdit9Enter();
    void RecalculaImpostoItens();
    void ReprocessaTributacaoItens();
    // Net and gross weight of the invoice's items that have a product, into the header.
    void PesoNota();

private:
    double Nota() const;
    // The three amounts back to what they were before the change; nothing left to recompute.
    void RestauraValores();
};

// Puts the rounding residue of the apportioned discount and expenses on the invoice's largest
// item (and on that item's last cost-object line), then, with a discount, the items' unit
// values. Desconto is the discount that was apportioned over the items.
void AjustaDiferencaDescontoDespesa(double SequencialNota, double Despesas, double Desconto);
