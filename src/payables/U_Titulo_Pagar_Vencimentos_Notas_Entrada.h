#pragma once
// TF_Titulo_Pagar_Vencimentos_Notas_Entrada: the payable titles of one inbound invoice (its own
// titles not linked by due-date rows, and the titles its due-date rows link) with what is open
// and what was paid of each. Read only; the caller sets pb_Sequencial_Nota_Entrada.
#include "platform/data/DBTables.h"
#include "platform/ui/DBGrids.h"
#include "src/core/C_Form5.h"

class TF_Titulo_Pagar_Vencimentos_Notas_Entrada : public TF_Single_Form5 {
public:
    explicit TF_Titulo_Pagar_Vencimentos_Notas_Entrada(TComponent* AOwner);

    int pb_Sequencial_Nota_Entrada = 0;
    TQuery* Q_VencimentosNotaEntrada;
    TDataSource* DS_VencimentosNotaEntrada;
    TDBGrid* DBGrid1;

    void FormShow(TObject* Sender) override;
};

extern TF_Titulo_Pagar_Vencimentos_Notas_Entrada* F_Titulo_Pagar_Vencimentos_Notas_Entrada;
