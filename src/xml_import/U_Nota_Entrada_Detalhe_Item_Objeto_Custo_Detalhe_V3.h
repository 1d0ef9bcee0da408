#pragma once
// TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_V3 ("Detalhes da Distribuição Financeira"):
// one new cost line of an import item of a trip-expense category, entered on the current row of
// the import form's RxMDistribuicaoCusto: amount, open trip and its vehicle, a fleet-cost account,
// cost object, quantity and the trip-expense flags. Nothing is written here; the opener posts the
// line ("Grava") or the line is dropped ("Sair").

#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_DetailGrid2.h"

class TQuadroImportacaoXml;

class TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_V3 : public TF_DetailGrid2 {
public:
    TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_V3(TComponent* AOwner, TQuadroImportacaoXml& Importacao);

    TPanel *pnlTopo, *pnlViagemBem, *pnlViagem;
    TDBText *DBText3, *DBText4, *DBText5, *DBText2, *DBText1;
    TDBEdit *DBEdit3, *dbeIdViagem, *DBEdit4, *DBEdit2, *DBEdit1, *dbeQuantidade;
    TLabel *lblViagem, *LabelValor, *LabelViagem, *LabelBem, *LabelConta, *LabelObjetoCusto, *LabelQuantidade;
    TButton *btnViagem, *b_equipamento, *b_empenho, *b_objeto_custo;
    TGroupBox* GroupBox1;
    TDBCheckBox *DBCheckBox1, *DBCheckBox2;
    TQuery* Q_Parametros;

    void FormShow(TObject* Sender) override;
    void B_GravaClick(TObject* Sender) override;
    void B_SairClick(TObject* Sender) override;
    void B_NovoClick(TObject* Sender) override;
    void dbeIdViagemExit(TObject* Sender);
    void DBEdit4Exit(TObject* Sender);
    void DBEdit2Exit(TObject* Sender);
    void DBEdit1Exit(TObject* Sender);
    void btnViagemClick(TObject* Sender);
    void b_equipamentoClick(TObject* Sender);
    void b_empenhoClick(TObject* Sender);
    void b_objeto_custoClick(TObject* Sender);

private:
    void SugereObjetoCustoEquipamento();
    bool ContaDeducaoAutomatica(double Conta);
    double Empresa() const;
    TDataSet* Linha() const;
    bool LinhaEditando() const;
    void HabilitaDestino(bool Sim);
    TQuadroImportacaoXml& F;
    double v_codigo_conta_contabil_old = 0;
};
extern TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_V3* F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_V3;
