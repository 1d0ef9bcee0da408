#pragma once
// The expense of an invoice spread over export invoices (tab "Invoices", Q_NotaEntradaInvoice)
// and the notes about the assets its cost lines charge (tab "Histórico do Bem",
// Q_HistoricoEquip) with their record dialog.

#include "platform/data/DBTables.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "src/core/C_DetailGrid2.h"

class TF_Nota_Entrada_Detalhe_Novo;

class TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo : public TF_DetailGrid2 {
public:
    TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo(TComponent* AOwner, TF_Nota_Entrada_Detalhe_Novo& Editor);
    ~TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo() override;
    TF_Nota_Entrada_Detalhe_Novo& E;
    TDBEdit* DBEdit4;  // CODIGO_BEM
    TSpeedButton* b_equipamento;
    TDBText* DBText5;  // DESCRICAO
    TDBMemo* DBMemo1;  // OBSERVACOES
    void b_equipamentoClick(TObject* Sender);
    void DBEdit4Exit(TObject* Sender);
};
extern TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo* F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo;

class TInvoiceNotaEntrada : public TComponent {
public:
    explicit TInvoiceNotaEntrada(TF_Nota_Entrada_Detalhe_Novo& Editor);
    TF_Nota_Entrada_Detalhe_Novo& E;
    TUpdateSQL* Upd_NotaEntradaInvoice;
    TQuery* Q_Invoice;  // one export invoice with its sales order
    TDataSource* DS_NotaEntradaInvoice;
    TDBGrid* view_NotaEntradaInvoice;
    TSpeedButton* SpeedButton4;
    TSpeedButton* SpeedButton6;
    TUpdateSQL* Upd_HistoricoEquip;
    TDBGrid* view_HistoricoEquip;
    TSpeedButton* b_AdicionaHistorico;
    TSpeedButton* b_ModificaHist;
    TSpeedButton* b_ExcluiHistorico;
    // The equipment history dialog, built the first time an action opens it (owned by the editor).
    TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo* DialogoHistorico();

    void SpeedButton4Click(TObject* Sender);
    void SpeedButton6Click(TObject* Sender);
    void cxGrid1DBTableView1NUMERO_INVOICEPropertiesButtonClick(TObject* Sender);
    void Q_NotaEntradaInvoiceBeforePost(TDataSet* DataSet);
    void b_AdicionaHistoricoClick(TObject* Sender);
    void b_ModificaHistClick(TObject* Sender);
    void b_ExcluiHistoricoClick(TObject* Sender);
    void Q_HistoricoEquipBeforePost(TDataSet* DataSet);
    // Whether the asset is charged on a cost line of the invoice.
    bool BemLancado(const Variant& IdBem);
    // The "Valor Despesa" footer: the sum of VALOR over the rows, refreshed on open, post and
    // delete (Null while the list is closed). SomaDespesas() recomputes it, keeping the row.
    Variant SomaRodape;
    double SomaDespesas();
    // The footer check the grid does not run by itself: a positive sum over the invoice total
    // is refused ("... não pode ultrapassar ...") with the focus on the grid.
    void VerificaSomaDespesas();

private:
    TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo* dialogoHistorico_ = nullptr;
};
