#pragma once
// Other taxes and withholdings of the inbound-invoice editor (group " Outros Impostos " of the tab
// "Impostos"): Q_Outra_Tributacao with its update object, the line editor with its tax-type and
// withholding-code checks, the hand-typed value switch and the checks before a line is posted.
// A line typed here is stored with ORIGEM "M", so a regeneration of the automatic lines keeps it.

#include "platform/data/DBTables.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_DetailGrid2.h"

class TF_Nota_Entrada_Detalhe_Novo;

class TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo : public TF_DetailGrid2 {
public:
    TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo(TComponent* AOwner, TF_Nota_Entrada_Detalhe_Novo& Editor);

    TDBEdit* DBEdit4;  // CODIGO_TIPO_IMPOSTO
    TButton* b_imposto;
    TDBText* DBText3;  // NOME_IMPOSTO
    TPanel* PanelCodigoRetencao;
    TDBEdit* DBEdit5;  // CODIGO_RETENCAO
    TButton* b_CodigoRetencao;
    TDBText* DBText1;  // DESCRICAO_CODIGO_RETENCAO
    TDBEdit* DBEdit1;  // BASE_CALCULO
    TDBEdit* DBEdit2;  // ALIQUOTA
    TDBEdit* DBEdit3;  // IMPOSTO_CREDITADO
    TDBCheckBox* chkLiberadoImposto;

    double baseCalculo_Old = 0, baseCalculo_New = 0, aliquota_Old = 0, aliquota_New = 0;

    void FormShow(TObject* Sender) override;
    void DBEdit4Exit(TObject* Sender);
    void b_impostoClick(TObject* Sender);
    void DBEdit5Exit(TObject* Sender);
    void b_CodigoRetencaoClick(TObject* Sender);
    void DBEdit1Exit(TObject* Sender);
    void DBEdit2Exit(TObject* Sender);
    void chkLiberadoImpostoClick(TObject* Sender);

private:
    void Recalcula(double& Old, double& New, const char* Campo);
    TF_Nota_Entrada_Detalhe_Novo& E;
};

class TOutrosImpostosNotaEntrada : public TComponent {
public:
    explicit TOutrosImpostosNotaEntrada(TF_Nota_Entrada_Detalhe_Novo& Editor);

    TF_Nota_Entrada_Detalhe_Novo& E;
    TUpdateSQL* Upd_Outra_Tributacao;
    TSpeedButton* b_add_tributacao;  // beside the editor's modify and delete buttons
    TPopupMenu* PopupMenu7;
    TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo* EditorLinha();

    void b_add_tributacaoClick();
    void b_modifica_tributacaoClick();
    void b_del_tributacaoClick();

    void Q_Outra_TributacaoAfterInsert(TDataSet* DataSet);
    void Q_Outra_TributacaoAfterScroll(TDataSet* DataSet);
    void Q_Outra_TributacaoBeforePost(TDataSet* DataSet);
    void Q_Outra_TributacaoAfterPost(TDataSet* DataSet);

private:
    double Nota() const;
    TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo* linha_ = nullptr;
};

// The header's country code (55 when the header has none).
double PaisNotaEntrada(TDataSet* Cabecalho);
