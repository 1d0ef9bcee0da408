#pragma once
// TF_GerarParcelasContasPagar: copies the payable title being edited into N installments, each
// with its own key, number, due date and value and a copy of the title's cost lines. The whole
// series is one transaction: all installments are made, or none, so a refused series leaves no
// titles behind that the user was told were not permitted.
#include <vector>

#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_Form.h"
#include "src/payables/TituloPagarRegras.h"

class TF_GerarParcelasContasPagar : public TF_Single_Form {
public:
    explicit TF_GerarParcelasContasPagar(TComponent* AOwner);
    ~TF_GerarParcelasContasPagar() override;
    TEdit* Edit1;       // installments
    TLabel* Label7;     // value of each installment
    TRadioGroup* AdrockRadioGroup1;
    TEdit* cxDateEdit1;  // first due date "dd/mm/yyyy"
    TEdit* Edit2;        // days between installments
    TEdit* edtDiaFixo;
    TRadioGroup* cxRadioGroup1;  // "Manter  Origem", "Previsão"
    TPanel* Panel2;
    TEdit* EditEmpresaLocal;
    TLabel* Label10;
    TSpeedButton* B_Local;
    TLabel* Label6;  // "Valor Parcela", shown once the count is typed
    TEdit* cxDateEdit2;  // emission date of forecasts
    TSpeedButton* B_OK;
    double v_new_sequencial = 0;
    std::string v_numero_titulo;
    TDateTime PrimeiroVencimento = 0;
    // "Valor Total Parcela", "Valor Contrato" and their values: hidden by the editor.
    std::vector<TControl*> RotulosContrato;
    void FormShow(TObject* Sender) override;
    void B_OKClick(TObject* Sender);
    void Edit1Exit(TObject* Sender);
    void B_LocalClick(TObject* Sender);
    void EditEmpresaLocalExit(TObject* Sender);

private:
    // The cost lines of title S copied to installment K of value V, the last one taking the
    // difference.
    void CopiaRateioParcela(const Variant& S, double K, double V);
};
extern TF_GerarParcelasContasPagar* F_GerarParcelasContasPagar;
