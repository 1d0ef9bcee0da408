#pragma once
// TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada: the attachments of an inbound invoice and of its
// payable titles (own, linked by due-date rows, or paying a cattle settlement the invoice is
// in). Read only; a click on a file name opens a copy of the stored file.
#include "platform/data/DBTables.h"
#include "platform/ui/DBGrids.h"
#include "src/core/C_Form.h"

class TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada : public TF_Single_Form {
public:
    explicit TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada(TComponent* AOwner);

    TQuery* Q_NotaEntradaAnexos;
    TDataSource* DS_NotaEntradaAnexos;
    TDBGrid* cxGridAnexos;

    // The hyperlink of the current row's "Arquivo".
    void AbreArquivo();
};

extern TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada* F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada;
