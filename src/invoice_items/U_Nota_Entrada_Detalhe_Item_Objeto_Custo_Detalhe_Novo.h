#pragma once
// TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo: the editor of one cost line of an item
// in the ordinary mode: account or commitment, cost object, asset, fuel quantity and odometer,
// maintenance or fleet service order, each checked when its field is left. Its data controls
// bind to the distribution tab's data sources; storing runs the tab's rules.

#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_DetailGrid2.h"

class TDistribuicaoItem;

class TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo : public TF_DetailGrid2 {
public:
    TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo(TComponent* AOwner, TDistribuicaoItem& Aba);
    TDistribuicaoItem& A;

    TPanel* PNtopo;
    TDBText *DBText3, *DBText4, *DBText1, *DBText2, *DBText5, *DBTextDescOS, *DBText6;
    TDBEdit *DBEdit3, *DBEdit2, *DBEdit4, *DBEdit1, *edtQuantidadeComb, *edtKMAtual, *DBEditNROS, *DBEditQTOS, *DBEdit6,
        *DBEdit5;
    TGroupBox *GroupBox1, *gpbFrotas, *grpManutencaoIndustrial, *gpOrdemServicoFrotas;
    TButton *b_empenho, *b_equipamento, *b_objeto_custo, *b_pesquisaOrdemServicoFrotas, *b_OrdemServicoFrotas;
    TLabel *LabelBem, *LabelObjetoCusto;
    TQuery *Q_INFORMAR_EQUIPAMENTO, *Q_ObjCusto, *Q_ContaContabil;

    int plano_contas_unificado = 0;

    // The account rule; Q_ContaContabil reopened for the code.
    TQuery* verifica_conta_contabil(double codigo_empenho);
    // A financial ledger account of the invoice's company (or of the company it is a branch of).
    bool ContaFinanceiraDaEmpresa(double codigo_empenho);
    // The invoice's reference rule (0 without one).
    double Referenciada() const;
    void Atualiza_Valores();
    // The stored lines of the item plus Valor; Distribuido gets what that leaves of the item.
    double CalculaTotais(double Valor, double& distribuido);

    void DBEdit2Exit(TObject* Sender);
    void DBEdit1Exit(TObject* Sender);
    void DBEdit4Exit(TObject* Sender);
    void DBEditNROSExit(TObject* Sender);
    void DBEdit6Exit(TObject* Sender);
    void DBEdit3Exit(TObject* Sender);
    void b_empenhoClick();
    void b_objeto_custoClick();
    void b_OrdemServicoFrotasClick();

    void FormShow(TObject* Sender) override;
    void B_NovoClick(TObject* Sender) override;

private:
    TDataSet* Linha() const;
    bool LinhaEditando() const;
    double Empresa() const;
    // The values every look-up and check of an account may bind.
    vs::data::Params Chaves(const Variant& Conta = Variant()) const;
};
