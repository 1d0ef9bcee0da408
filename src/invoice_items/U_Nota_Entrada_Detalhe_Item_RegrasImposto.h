#pragma once
// TF_Nota_Entrada_Detalhe_Item_RegrasImposto (global F_Nota_Entrada_Detalhe_Item_RegrasImposto):
// the ICMS, IPI and PIS/COFINS rule rows applied to a line, side by side and read only.
#include "platform/data/DBTables.h"
#include "platform/ui/DBGrids.h"
#include "src/core/C_Form5.h"

class TF_Nota_Entrada_Detalhe_Item_RegrasImposto : public TF_Single_Form5 {
public:
    explicit TF_Nota_Entrada_Detalhe_Item_RegrasImposto(TComponent* AOwner);

    double vID_ParametroICMS = 0, vID_ParametroIPI = 0, vID_ParametroPISCOFINS = 0;
    TQuery *Q_ICMS, *Q_IPI, *Q_PISCOFINS;
    TDataSource *DS_ICMS, *DS_IPI, *DS_PISCOFINS;
    TGroupBox *GroupBoxICMS, *GroupBoxIPI, *GroupBoxPISCOFINS;
    TDBGrid *cxDBVerticalGrid1, *cxDBVerticalGrid3, *cxDBVerticalGrid2;

    void ChamaTela(double ID_ParametroICMS, double ID_ParametroIPI, double ID_ParametroPISCOFINS);
    void FormShow(TObject* Sender) override;
    void FormResize(TObject* Sender);
};

extern TF_Nota_Entrada_Detalhe_Item_RegrasImposto* F_Nota_Entrada_Detalhe_Item_RegrasImposto;
