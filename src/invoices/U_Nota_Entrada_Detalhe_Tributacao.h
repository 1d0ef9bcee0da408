#pragma once
// The tax lines of the inbound-invoice editor's tab "Impostos": Q_Grid_Tributacao over
// kodru_mat.v_tributacao_entrada with its update object, the regeneration of the automatic lines
// (manual "M" and imported "I" lines stay), manual lines typed in the small line editor, and
// their delete.

#include <string>

#include "platform/data/DBTables.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "src/core/C_DetailGrid2.h"

class TF_Nota_Entrada_Detalhe_Novo;

// Deletes the invoice's automatic tax lines and has the database generate them again (the
// block commits).
void RegeneraTributacaoNota(double SequencialNota);

// The tax observation for a company, taxation type, tax type and CFOP: the first row of the
// company or of no company; "" when none.
Variant Observacao_Imposto(double Codigo_empresa, double Tipo_Tributacao, double Tipo_Imposto, double cfop);

class TF_Nota_Entrada_Detalhe_Tributacao_Novo : public TF_DetailGrid2 {
public:
    TF_Nota_Entrada_Detalhe_Tributacao_Novo(TComponent* AOwner, TF_Nota_Entrada_Detalhe_Novo& Editor);

    TPanel* PnlTributacao;
    TDBEdit* DBEdit1;          // BASE_CALCULO
    TDBRadioGroup* cx;         // CODIGO_TIPO_TRIBUTACAO
    TDBRadioGroup* rtipoimposto;  // CODIGO_TIPO_IMPOSTO
    TDBEdit* DBEdit2;          // ALIQUOTA
    TDBEdit* DBEdit3;          // IMPOSTO_CREDITADO
    TDBEdit* DBEdit4;          // ALIQUOTA_ICMS_CORRESP
    TDBEdit* DBEdit5;          // OBSERVACOES

    void FormShow(TObject* Sender) override;
    void B_NovoClick(TObject* Sender) override;
    // Which controls the current line lets the user change.
    void ConfiguraControles();
    void DBEdit2Exit(TObject* Sender);
    void cxExit(TObject* Sender);

private:
    TF_Nota_Entrada_Detalhe_Novo& E;
};

class TTributacaoNotaEntrada : public TComponent {
public:
    explicit TTributacaoNotaEntrada(TF_Nota_Entrada_Detalhe_Novo& Editor);

    TF_Nota_Entrada_Detalhe_Novo& E;
    TUpdateSQL* UpdateSQL1;
    TPopupMenu* PopupMenu5;
    TF_Nota_Entrada_Detalhe_Tributacao_Novo* EditorLinha();

    void b_gera_tributacaoClick();
    void b_adiciona_tributacaoClick();
    void b_exclui_tributacaoClick();
    void view_TributacaoCellClick();
    void ds_grid_tributacaoDataChange();
    // Reloads the tax lines and the other taxes and sets the CFOP box from the first line.
    void AtualizaAba();

    void Q_Grid_TributacaoAfterInsert(TDataSet* DataSet);
    void Q_Grid_TributacaoBeforePost(TDataSet* DataSet);

private:
    double Nota() const;
    TF_Nota_Entrada_Detalhe_Tributacao_Novo* linha_ = nullptr;
};
