#pragma once
// TF_Consult_Form5: the base of query screens: TF_Single_Form5 with a search button, details,
// print and (hidden) chart buttons after the exit button, and title-click ordering of a data
// grid's query.

#include "platform/ui/Dialogs.h"
#include "src/core/C_Form5.h"

class TColumn;

class TF_Consult_Form5 : public TF_Single_Form5 {
public:
    explicit TF_Consult_Form5(TComponent* AOwner);

    TToolButton* ToolButton2;
    TSpeedButton* B_Localiza;
    TSpeedButton* b_detalhe;
    TSpeedButton* b_imprime;
    TSpeedButton* b_grafico;
    TPrintDialog* PrintDialog1;

    // Takes the focus away from the active control; derived screens add their search.
    virtual void B_LocalizaClick(TObject* Sender);
    // Orders the grid's query by the clicked column: everything from the last
    // "/* Clausula ORDER BY */" line on goes (or "/* Clausula WHERE */" is added when there is
    // no such line after the first), then that marker and "ORDER BY "<field>"" are added and the
    // query opens again, under the hourglass cursor.
    virtual void CliqueTitulo(TColumn* Column);
};
