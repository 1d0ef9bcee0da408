#pragma once
// The purchase orders an inbound invoice delivers: the editor's list Q_Ordem_Compra_Entregue
// with its row rules, the order dialog (typed or searched order of the supplier's group), the
// invoice lines generated from the order by the database, and the header totals copied from the
// invoice's orders.

#include <vector>

#include "platform/data/DBTables.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_DetailGrid2.h"

class TF_Nota_Entrada_Detalhe_Novo;

class TF_Nota_Entrada_Detalhe_Ordem_Novo : public TF_DetailGrid2 {
public:
    TF_Nota_Entrada_Detalhe_Ordem_Novo(TComponent* AOwner, TF_Nota_Entrada_Detalhe_Novo& Editor);
    ~TF_Nota_Entrada_Detalhe_Ordem_Novo() override;
    TF_Nota_Entrada_Detalhe_Novo& E;
    TDBEdit* DBEdit1;  // NUMERO_ORDEM
    TSpeedButton* b_pesquisa;
    TLabel* Edit1;     // "Data"
    TLabel* Edit2;     // "Processo Compra"
    TLabel* Edit4;     // "Valor"
    TMenuItem* Enter1;

    void FormShow(TObject* Sender) override;
    void b_pesquisaClick(TObject* Sender);
    void DBEdit1Exit(TObject* Sender);
    void B_NovoClick(TObject* Sender) override;
    void B_GravaClick(TObject* Sender) override;
    void GeraItemEntrada();
    void atualizaDados();

private:
    void LimpaRotulos();
    // The generation block for one order, in a transaction of the main connection.
    void GeraItens(const Variant& Nota, const Variant& Ano, const Variant& Ordem);
};
extern TF_Nota_Entrada_Detalhe_Ordem_Novo* F_Nota_Entrada_Detalhe_Ordem_Novo;

// The invoices that received one purchase-order item (opened from the items tab).
class TF_Nota_Entrada_Detalhe_OC_Novo : public TF_DetailGrid2 {
public:
    explicit TF_Nota_Entrada_Detalhe_OC_Novo(TComponent* AOwner);
    ~TF_Nota_Entrada_Detalhe_OC_Novo() override;
    TQuery* Q_Notas;
    TDataSource* DS_Notas;
    TDBGrid* grdNotas;
    TLabel* DBText3;
    // The grid has no footer row: its quantity and total sums are kept here and shown in the
    // labels under it, refreshed whenever Q_Notas opens.
    double SomaQuantidade = 0, SomaValorTotal = 0;
    TLabel *lblSomaQuantidade, *lblSomaValorTotal;
    TPanel* pnlItemOrdem;
    std::vector<TDBText*> ItemOrdem;  // the order item's values of the editor's DS_ItensOrdemCompra
    void SomaRodape();
};
extern TF_Nota_Entrada_Detalhe_OC_Novo* F_Nota_Entrada_Detalhe_OC_Novo;

class TPedidosNotaEntrada : public TComponent {
public:
    explicit TPedidosNotaEntrada(TF_Nota_Entrada_Detalhe_Novo& Editor);
    TF_Nota_Entrada_Detalhe_Novo& E;
    TUpdateSQL* Upd_Ordem_Compra_Entregue;
    TDBGrid* grd_OC;
    // The order dialog, built the first time an action opens it (owned by the editor).
    TF_Nota_Entrada_Detalhe_Ordem_Novo* Dialogo();
    TSpeedButton* b_Historico_OC;
    TQuery* Q_ItensOrdemCompra;
    TDataSource* DS_ItensOrdemCompra;
    // The detail level of the items grid: an item's purchase-order lines.
    class TcxGridDBTableView* view_ItensOrdemCompra;

    // Shows "Histórico OC" when the current item's material is on a delivered order of the invoice.
    void exibeHistoricoOrdemCompra();
    void b_Historico_OCClick(TObject* Sender);

    void b_add_ordemClick(TObject* Sender);
    void b_exclui_ordemClick(TObject* Sender);
    void Q_Ordem_Compra_EntregueAfterInsert(TDataSet* DataSet);
    void Q_Ordem_Compra_EntregueBeforePost(TDataSet* DataSet);
    void Q_Ordem_Compra_EntregueAfterPost(TDataSet* DataSet);

private:
    TF_Nota_Entrada_Detalhe_Ordem_Novo* dialogo_ = nullptr;
};

// The CNPJ the supplier-group rule compares with: the header's head-office CNPJ, else the
// supplier's.
std::string CNPJGrupoFornecedor(TDataSet* Cabecalho);
