#pragma once
// TF_eDocValidaNumeroNota: the user types the next number of the invoice series as a
// confirmation; it must equal v_numero_nota as a number.

#include "src/core/C_Filter5.h"

class TF_eDocValidaNumeroNota : public TFilter5 {
public:
    explicit TF_eDocValidaNumeroNota(TComponent* AOwner);
    TGroupBox* GroupBox1;
    TLabel* Label1;
    TEdit* Edit_Numero;
    double v_numero_nota = 0;

    void SpeedButton2Click(TObject* Sender) override;
};
