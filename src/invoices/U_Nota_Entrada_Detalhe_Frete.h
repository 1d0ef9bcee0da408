#pragma once
// Freight of the invoice editor: the NF-e freight modalities behind the header's freight type
// (by the layout version of the company), and the goods invoices a freight invoice covers
// (Q_Frete_Nota) with their record dialog; the category keeps that tab hidden.

#include "platform/data/DBTables.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"
#include "src/core/C_DetailGrid2.h"

class TF_Nota_Entrada_Detalhe_Novo;

class TF_Nota_Entrada_Frete_Novo : public TF_DetailGrid2 {
public:
    TF_Nota_Entrada_Frete_Novo(TComponent* AOwner, TF_Nota_Entrada_Detalhe_Novo& Editor);
    ~TF_Nota_Entrada_Frete_Novo() override;
    TF_Nota_Entrada_Detalhe_Novo& E;
    TDBEdit* DBEdit1;  // CODIGO_FORNECEDOR
    TSpeedButton* b_fornecedor;
    TLabel* lblFornecedor;
    TDBEdit* DBEdit2;  // NOTA_ENTRADA
    TSpeedButton* b_Nota;
    void DBEdit1Exit(TObject* Sender);
    // The covered invoice by number, supplier and company: one match is taken, several are
    // chosen from, none leaves the row as it was.
    void ObtemSequencialNota();
    void B_GravaClick(TObject* Sender) override;
    void B_NovoClick(TObject* Sender) override;
};
extern TF_Nota_Entrada_Frete_Novo* F_Nota_Entrada_Frete_Novo;

class TFreteNotaEntrada : public TComponent {
public:
    explicit TFreteNotaEntrada(TF_Nota_Entrada_Detalhe_Novo& Editor);
    TF_Nota_Entrada_Detalhe_Novo& E;
    TDataSource* DS_ModalidadeFrete;
    TUpdateSQL* Upd_Frete_Nota;
    TSpeedButton* B_Adiciona_Nota;
    TSpeedButton* B_Exclui_Nota;
    // The tab's line dialog, built the first time an action opens it (owned by the editor).
    TF_Nota_Entrada_Frete_Novo* Dialogo();
    void B_Adiciona_NotaClick(TObject* Sender);
    void B_Exclui_NotaClick(TObject* Sender);
    void Q_Frete_NotaBeforePost(TDataSet* DataSet);

private:
    TF_Nota_Entrada_Frete_Novo* dialogo_ = nullptr;
};
