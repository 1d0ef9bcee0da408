#pragma once
// TF_eDoc_Impressao_Comprovantes: asks which delivery papers of the selected invoices the
// e-document manager prints (the delivery receipt, the list of stubs) and whether as a preview;
// it prints nothing itself.

#include "platform/ui/StdCtrls.h"
#include "src/core/C_Print_Form5.h"

class TF_eDoc_Impressao_Comprovantes : public TF_Print_Form5 {
public:
    explicit TF_eDoc_Impressao_Comprovantes(TComponent* AOwner);

    TCheckBox* cbxComprovanteEntrega;
    TCheckBox* cbxRelacaoCanhotos;
    bool vVisualiza = false;

    void FormShow(TObject* Sender);
    void B_VisualizaClick(TObject* Sender) override;
    void B_ImprimeClick(TObject* Sender) override;
    void B_SairClick(TObject* Sender) override;

private:
    void Escolhe(bool visualiza);
};

extern TF_eDoc_Impressao_Comprovantes* F_eDoc_Impressao_Comprovantes;
