#pragma once
// TF_Titulo_Pagar_Detalhe_Custo: the editor of one cost line of a payable title, bound to the
// title editor's DS_Custo_Titulo_Pagar. The destination is a unified-chart account or a
// commitment of the user's cost objects (setting plano_contas_unificado), checked as it is
// typed; the save posts the line and applies it in a transaction of its own.
#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "src/core/C_DetailGrid2.h"

class TF_Titulo_Pagar_Detalhe_Custo : public TF_DetailGrid2 {
public:
    explicit TF_Titulo_Pagar_Detalhe_Custo(TComponent* AOwner);
    ~TF_Titulo_Pagar_Detalhe_Custo() override;
    TDBText *DBText13, *DBText12, *DBText2, *DBText1, *DBText4;  // distributed, to distribute, names
    TDBEdit *DBEdit1, *DBEdit3, *DBEdit2, *DBEdit4;             // value, commitment, cost object, history
    TDBMemo* DBMemo1;
    TLabel *Label2, *Label3, *Label4, *L_Conta_Contabil;
    TGroupBox* GroupBox_Destino;
    TPanel* Panelhistorico;
    TSpeedButton *b_empenho, *b_objeto, *btn_historico;
    TQuery* Q_ContaContabil;
    int plano_contas_unificado = 0;

    void FormShow(TObject* Sender) override;
    void FormClose(TObject* Sender, TCloseAction& Action) override;
    void B_GravaClick(TObject* Sender) override;
    // The cost-object rules of the account: a single cost object filled and locked, none
    // without a cost centre.
    void verifica_conta_contabil(const Variant& codigo_empenho);
    void DBEdit3Exit(TObject* Sender);
    void DBEdit2Exit(TObject* Sender);
    void DBEdit4Exit(TObject* Sender);
    // F3 clicks the field's search button while it is enabled.
    void DBEdit3KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void DBEdit2KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void DBEdit4KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void b_empenhoClick(TObject* Sender);
    void b_objetoClick(TObject* Sender);
    void btn_historicoClick(TObject* Sender);

private:
    Variant Empresa() const;
    void MostraContaContabil(bool SoDoEmpenho);
    // A value chosen in a search goes into the line and the field's exit check runs.
    void Escolhe(TDBEdit* Campo, const Variant& Valor);
};
extern TF_Titulo_Pagar_Detalhe_Custo* F_Titulo_Pagar_Detalhe_Custo;
