#pragma once
// The invoice editor's remaining tabs and header links, one module each: attachments,
// referenced documents, purchase, cattle and fuel orders, occurrence bulletins, expense
// contracts and commission closings, freight, export invoices and asset notes. The editor
// creates them once (MontaAbasComplementares) and calls them on show, after a save and on close.

#include "platform/data/DBTables.h"

class TF_Nota_Entrada_Detalhe_Novo;
class TAnexosNotaEntrada;
class TDocumentosNotaEntrada;
class TPedidosNotaEntrada;
class TOcorrenciasNotaEntrada;
class TContratoNotaEntrada;
class TFreteNotaEntrada;
class TAbastecimentoNotaEntrada;
class TInvoiceNotaEntrada;

class TAbasNotaEntrada : public TComponent {
public:
    explicit TAbasNotaEntrada(TF_Nota_Entrada_Detalhe_Novo& Editor);
    TF_Nota_Entrada_Detalhe_Novo& E;
    TAnexosNotaEntrada* Anexos = nullptr;
    TDocumentosNotaEntrada* Documentos = nullptr;
    TPedidosNotaEntrada* Pedidos = nullptr;
    TOcorrenciasNotaEntrada* Ocorrencias = nullptr;
    TContratoNotaEntrada* Contrato = nullptr;
    TFreteNotaEntrada* Frete = nullptr;
    TAbastecimentoNotaEntrada* Abastecimento = nullptr;
    TInvoiceNotaEntrada* Invoice = nullptr;

    // End of the editor's show: lists opened, the save hook chained.
    void AoMostrar();
    // Inside the editor's save transaction, after the header was written.
    void AoGravar(bool Excluindo);
    // The editor closes; what was written at once and never saved with the invoice is undone.
    void AoFechar();
};

TAbasNotaEntrada* MontaAbasComplementares(TF_Nota_Entrada_Detalhe_Novo& Editor);

// Puts the header in edit when it is not, saves the invoice and puts it back in edit, so that
// the invoice row exists before a detail refers to it.
void GravaNotaEmEdicao(TF_Nota_Entrada_Detalhe_Novo& E);
// Closes the query, gives its invoice parameter the header's key and opens it.
void ReabreDaNota(TF_Nota_Entrada_Detalhe_Novo& E, TQuery* Q);
