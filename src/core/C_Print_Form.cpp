/*
 * Builds the tool bar, pop-up menu and key handling that a report dialog starts from. The
 * constructor makes the controls and then binds their events. The creation event later puts the
 * guard around the two report handlers, and each showing enables or disables those two buttons by
 * the "print" permission for the form's name.
 */
#include "src/core/C_Print_Form.h"

#include "src/core/U_KODRU_Controles.h"

TF_Print_Form::TF_Print_Form(TComponent* AOwner) : TF_Global_Form(AOwner) {
    SetCaption("Relatorio");
    SetBorderStyle(bsSingle);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetPosition(poScreenCenter);
    SetKeyPreview(true);
    ToolBar1->SetButtonWidth(87);
    B_Visualiza = NovoBotaoBarra(this, ToolBar1, "B_Visualiza", "&Visualiza", "Exibe o relatório no vídeo", 87, 26);
    B_Imprime = NovoBotaoBarra(this, ToolBar1, "B_Imprime", "&Imprime", "Imprime o relatório", 87, 26);
    ToolButton1 = NovoDivisorBarra(this, ToolBar1, "ToolButton1");
    B_Sair = NovoBotaoBarra(this, ToolBar1, "B_Sair", "&Sair", "Fecha a tela", 87, 26);
    PrintDialog1 = NovoComponente<TPrintDialog>(this, nullptr, "PrintDialog1");
    PopupMenu1 = NovoComponente<TPopupMenu>(this, nullptr, "PopupMenu1");
    Visualiza1 = NovoItemMenu(this, PopupMenu1, "Visualiza1", "&Visualiza", "Ctrl+L");
    Imprime1 = NovoItemMenu(this, PopupMenu1, "Imprime1", "&Imprime", "Ctrl+P");
    N1 = NovoItemMenu(this, PopupMenu1, "N1", "-", "");
    Sair1 = NovoItemMenu(this, PopupMenu1, "Sair1", "&Sair", "Esc");
    SetPopupMenu(PopupMenu1);

    // Comes after the buttons are made, because it assigns OnClick through their pointers.
    LigaEventosImpressao(this);
    OnShow = [this](TObject* s) { FormShow(s); };
}

void TF_Print_Form::FormCreate(TObject*) {
    Application->ProcessMessages();
    // Captures the OnClick handlers as they stand now; one assigned later replaces the guarded
    // handler.
    botoes_.Instala(this, B_Visualiza, B_Imprime);
}

void TF_Print_Form::FormShow(TObject*) {
    bool pode = PermiteAcesso("print", Name());
    B_Imprime->SetEnabled(pode);
    B_Visualiza->SetEnabled(pode);
}

void TF_Print_Form::FormKeyPress(TObject*, char32_t& Key) {
    if (Key != 13) return;
    // Enter goes to the grid first; the focus moves on only when no grid column took it.
    if (ProximaColunaGrid(ActiveControl())) return;
    ProximoControle(this, Key);
}

void TF_Print_Form::B_SairClick(TObject*) { Close(); }

void TF_Print_Form::B_ConfiguraClick(TObject*) { PrintDialog1->Execute(); }
