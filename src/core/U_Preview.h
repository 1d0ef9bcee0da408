#pragma once
// TF_Preview: the common preview window every subsystem shows its reports in. Execute hands
// the report to the viewer and shows the window modally: first, prior, next and last page, a
// page number to go to, the zoom list, printing through the printer dialog and Esc to leave.
//
//     F_Preview = Create<TF_Preview>(Owner);
//     F_Preview->Execute(Report);            // until the person closes it
//     FreeAndNil(F_Preview);
//
// ExecutaPreview does the three steps, freeing the window also when the preview fails.

#include "platform/print/Viewer.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

class TF_Preview : public TForm {
public:
    explicit TF_Preview(TComponent* AOwner);

    TReportViewer* ppViewer1;
    TPanel* Panel_ToolBar;
    TToolBar* ToolBar1;
    TSpeedButton* B_Sair;
    TSpeedButton* B_Imprime;
    TToolButton* ToolButton1;
    TGroupBox* GroupBox_Paginacao;
    TSpeedButton* SpeedButton3;  // first page
    TSpeedButton* SpeedButton4;  // previous page
    TSpeedButton* SpeedButton5;  // next page
    TSpeedButton* SpeedButton6;  // last page
    TEdit* NumEdit1;
    TGroupBox* GroupBox_Zoom;
    TComboBox* AdrockComboBox1;
    TPanel* Panel1;
    TLabel* L_Status;
    TPopupMenu* PopupMenu1;
    TMenuItem* Imprime1;
    TMenuItem* IrParaPagina1;
    TMenuItem* Zoom1;
    TMenuItem* Sair1;

    // All pages have been generated (the page edit took the focus once).
    bool Executed = false;

    void Execute(TBandReport* Report);

    virtual void FormShow(TObject* Sender);
    virtual void B_SairClick(TObject* Sender);
    virtual void B_ImprimeClick(TObject* Sender);
    virtual void AdrockComboBox1Change(TObject* Sender);
    virtual void NumEdit1Enter(TObject* Sender);
    virtual void NumEdit1Exit(TObject* Sender);
    virtual void NumEdit1KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    virtual void NumEdit1KeyPress(TObject* Sender, char32_t& Key);
    virtual void ppViewer1PageChange(TObject* Sender);
    virtual void ppViewer1StatusChange(TObject* Sender);

private:
    void VaiParaPagina();
};

extern TF_Preview* F_Preview;

// Creates F_Preview owned by Owner, runs it on the report and frees it again, also when the
// preview fails.
void ExecutaPreview(TComponent* Owner, TBandReport& Report);
