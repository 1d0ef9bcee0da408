#pragma once
// TF_Titulo_Pagar_Detalhe_Ocorrencia: the editor of one occurrence of a payable title (bound to
// the title editor's DS_HistoricoOcorrencia), and TF_Titulo_Pagar_Ocorrencia, the read-only
// viewer of an occurrence's observation.
#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Mask.h"
#include "src/core/C_DetailGrid2.h"
#include "src/core/C_Form5.h"

class TF_Titulo_Pagar_Detalhe_Ocorrencia : public TF_DetailGrid2 {
public:
    explicit TF_Titulo_Pagar_Detalhe_Ocorrencia(TComponent* AOwner);
    ~TF_Titulo_Pagar_Detalhe_Ocorrencia() override;
    TDBDateEdit* DBDateEdit1;
    TDBEdit* DBEdit1;
    TLabel* DBText3;
    TMaskEdit* AdrockMaskEdit1;
    TDBMemo* DBMemo1;
    TSpeedButton* b_ocorrencia;
    TLabel *Label1, *Label2, *Label3, *Label4;  // date, occurrence, complement, observation
    void FormShow(TObject* Sender) override;
    void B_NovoClick(TObject* Sender) override;
    void DBEdit1Exit(TObject* Sender);
    // The occurrences the user may use, searched by description.
    void b_ocorrenciaClick(TObject* Sender);
};
extern TF_Titulo_Pagar_Detalhe_Ocorrencia* F_Titulo_Pagar_Detalhe_Ocorrencia;
