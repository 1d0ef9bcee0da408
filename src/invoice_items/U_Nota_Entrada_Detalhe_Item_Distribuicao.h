#pragma once
// The item editor's tab "Distribuição Financeira": the item's cost lines
// (KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA) with the rules before a line is stored, the totals that
// tell what is still to distribute, add / change / remove through the line editors, the
// apportionment table, the trip-expense picker and the refresh of the distribution.

#include "platform/ui/DBGrids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "src/invoice_items/AbaItem.h"

class TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo;
class TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Viagem;

class TDistribuicaoItem : public vs::itens::TAbaItem {
public:
    explicit TDistribuicaoItem(TF_Nota_Entrada_Detalhe_Item_Novo& Editor);

    TQuery* Q_Objeto_Custo_Empenho;
    TUpdateSQL* UPD_Objeto_Custo_Empenho;
    TDataSource* DS_Objeto_Custo_Empenho;
    TQuery* Q_Total_Custo;
    TDataSource* DS_Total_Custo;
    TQuery* Q_Viagem_Despesa;
    // The service orders of the purchase requests behind the invoice's delivered purchase
    // orders (ORDEM 0: all of them).
    TQuery* Q_VerificaOrdemServicoIndustrial;
    TDBGrid* cxGridDistribuicao;
    TButton *b_add_obj_custo_empenho, *b_modify_obj_custo_empenho, *b_exc_obj_custo_empenho, *btnDespesa;
    TPanel* Panel5;
    TEdit* Edit2;
    TButton *SpeedButton1, *SpeedButton2;
    TLabel* Label29;
    TMenuItem* Despesa1;

    TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo* F_Detalhe;
    TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Viagem* F_Viagem;

    bool UtilizaDespesaViagem = false;

    // Opened when the editor is shown, closed when it closes.
    void Abre();
    // The tab shown: the fuel columns for a fuel material of a category that informs the
    // equipment, the service-order columns when the invoice asks for orders.
    void TabSheet2Show();
    void Fecha();
    void AbreTotais();
    double ADistribuir() const;
    double Distribuido() const;
    // Q_VerificaOrdemServicoIndustrial reopened for the invoice; the orders it lists.
    std::vector<double> OrdensServicoDaNota();

    // Category and material facts the rules read.
    double Categoria(const std::string& Coluna) const;
    bool MaterialFamiliaCombustivel() const;
    bool PlanoContasUnificado() const;

    void b_add_obj_custo_empenhoClick();
    void b_modify_obj_custo_empenhoClick();
    void b_exc_obj_custo_empenhoClick();
    void btnDespesaClick();
    void SpeedButton1Click();
    void Edit2Exit();
    void SpeedButton2Click();
    void AtualizarDistribuicaoFinanceira();

    void Q_Objeto_Custo_EmpenhoAfterInsert(TDataSet* d);
    void Q_Objeto_Custo_EmpenhoBeforePost(TDataSet* d);

private:
    Variant excluida_;
    void AtualizaMaterial();
};
