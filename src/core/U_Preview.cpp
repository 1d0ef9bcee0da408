#include "src/core/U_Preview.h"

#include "src/core/C_Global_Form.h"

TF_Preview* F_Preview = nullptr;

void ExecutaPreview(TComponent* Owner, TBandReport& Report) {
    F_Preview = Create<TF_Preview>(Owner);
    try {
        F_Preview->Execute(&Report);
    } catch (...) {
        FreeAndNil(F_Preview);
        throw;
    }
    FreeAndNil(F_Preview);
}

TF_Preview::TF_Preview(TComponent* AOwner) : TForm(AOwner) {
    SetName("F_Preview");
    SetCaption("Visualização");
    SetWindowState(wsMaximized);
    SetPosition(poScreenCenter);
    SetKeyPreview(true);

    Panel_ToolBar = NovoComponente<TPanel>(this, this, "Panel_ToolBar");
    Panel_ToolBar->SetAlign(alTop);
    Panel_ToolBar->SetHeight(54);
    Panel_ToolBar->SetColor(clWhite);
    Panel_ToolBar->SetBevelOuter(bvNone);
    ToolBar1 = NovoComponente<TToolBar>(this, Panel_ToolBar, "ToolBar1");
    ToolBar1->SetAlign(alLeft);
    ToolBar1->SetButtonWidth(87);
    ToolBar1->SetButtonHeight(50);
    ToolBar1->SetFlat(true);
    ToolBar1->SetShowCaptions(true);
    B_Sair = NovoBotaoBarra(this, ToolBar1, "B_Sair", "&Sair", "Fechar a janela", 87, 50);
    B_Imprime = NovoBotaoBarra(this, ToolBar1, "B_Imprime", "&Imprime", "Imprimir o relatório", 87, 50);
    ToolButton1 = NovoDivisorBarra(this, ToolBar1, "ToolButton1");

    GroupBox_Paginacao = NovoComponente<TGroupBox>(this, Panel_ToolBar, "GroupBox_Paginacao");
    GroupBox_Paginacao->SetCaption("Paginação");
    GroupBox_Paginacao->SetBounds(190, 0, 230, 52);
    auto botao = [&](const std::string& nome, const std::string& dica, int left) {
        auto* b = NovoComponente<TSpeedButton>(this, GroupBox_Paginacao, nome);
        b->SetFlat(true);
        b->SetHint(dica);
        b->SetShowHint(true);
        b->SetBounds(left, 18, 28, 26);
        return b;
    };
    SpeedButton3 = botao("SpeedButton3", "Primeira página", 4);
    SpeedButton4 = botao("SpeedButton4", "Página anterior", 32);
    NumEdit1 = NovoComponente<TEdit>(this, GroupBox_Paginacao, "NumEdit1");
    NumEdit1->SetHint("Ir para a página ...");
    NumEdit1->SetShowHint(true);
    NumEdit1->SetBounds(62, 20, 50, 21);
    NumEdit1->SetTabStop(true);
    SpeedButton5 = botao("SpeedButton5", "Próxima página", 116);
    SpeedButton6 = botao("SpeedButton6", "Última página", 144);

    GroupBox_Zoom = NovoComponente<TGroupBox>(this, Panel_ToolBar, "GroupBox_Zoom");
    GroupBox_Zoom->SetCaption("Zoom");
    GroupBox_Zoom->SetBounds(424, 0, 160, 52);
    AdrockComboBox1 = NovoComponente<TComboBox>(this, GroupBox_Zoom, "AdrockComboBox1");
    AdrockComboBox1->SetStyle(csDropDownList);
    AdrockComboBox1->SetBounds(6, 20, 148, 21);
    AdrockComboBox1->SetTabStop(true);
    for (const char* z : {"Largura da Página", "Página Inteira", "Tamanho Normal", "10%", "25%", "50%", "75%", "100%", "150%"})
        AdrockComboBox1->Items()->Add(z);

    Panel1 = NovoComponente<TPanel>(this, this, "Panel1");
    Panel1->SetAlign(alBottom);
    Panel1->SetHeight(22);
    L_Status = NovoComponente<TLabel>(this, Panel1, "L_Status");
    L_Status->SetCaption("");

    ppViewer1 = NovoComponente<TReportViewer>(this, this, "ppViewer1");
    ppViewer1->SetAlign(alClient);
    ppViewer1->SetZoomSetting(zsPageWidth);
    ppViewer1->SetDeadSpace(30);

    PopupMenu1 = NovoComponente<TPopupMenu>(this, nullptr, "PopupMenu1");
    Imprime1 = NovoItemMenu(this, PopupMenu1, "Imprime1", "Imprime", "Ctrl+P");
    IrParaPagina1 = NovoItemMenu(this, PopupMenu1, "IrParaPagina1", "Ir para página ...", "Ctrl+G");
    Zoom1 = NovoItemMenu(this, PopupMenu1, "Zoom1", "Zoom", "Ctrl+Z");
    Sair1 = NovoItemMenu(this, PopupMenu1, "Sair1", "Sair", "Esc");
    SetPopupMenu(PopupMenu1);

    B_Sair->OnClick = [this](TObject* s) { B_SairClick(s); };
    B_Imprime->OnClick = [this](TObject* s) { B_ImprimeClick(s); };
    SpeedButton3->OnClick = [this](TObject*) { ppViewer1->FirstPage(); };
    SpeedButton4->OnClick = [this](TObject*) { ppViewer1->PriorPage(); };
    SpeedButton5->OnClick = [this](TObject*) { ppViewer1->NextPage(); };
    SpeedButton6->OnClick = [this](TObject*) { ppViewer1->LastPage(); };
    AdrockComboBox1->OnChange = [this](TObject* s) { AdrockComboBox1Change(s); };
    NumEdit1->OnEnter = [this](TObject* s) { NumEdit1Enter(s); };
    NumEdit1->OnExit = [this](TObject* s) { NumEdit1Exit(s); };
    NumEdit1->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { NumEdit1KeyDown(s, k, sh); };
    NumEdit1->OnKeyPress = [this](TObject* s, char32_t& k) { NumEdit1KeyPress(s, k); };
    ppViewer1->OnPageChange = [this](TObject* s) { ppViewer1PageChange(s); };
    ppViewer1->OnStatusChange = [this](TObject* s) { ppViewer1StatusChange(s); };
    Imprime1->OnClick = [this](TObject*) { B_Imprime->Click(); };
    IrParaPagina1->OnClick = [this](TObject*) { NumEdit1->SetFocus(); };
    Zoom1->OnClick = [this](TObject*) { AdrockComboBox1->SetFocus(); };
    Sair1->OnClick = [this](TObject*) { B_Sair->Click(); };
    OnShow = [this](TObject* s) { FormShow(s); };
}

void TF_Preview::Execute(TBandReport* Report) {
    ppViewer1->SetReport(Report);
    // The first page is on view as the window opens.
    ppViewer1->Generate();
    ShowModal();
}

void TF_Preview::FormShow(TObject*) {
    Executed = false;
    AdrockComboBox1->SetItemIndex(0);
}

void TF_Preview::B_SairClick(TObject*) { Close(); }

void TF_Preview::B_ImprimeClick(TObject*) { ppViewer1->Print(); }

void TF_Preview::AdrockComboBox1Change(TObject*) {
    std::string z = AdrockComboBox1->Text();
    if (z == "Largura da Página") {
        ppViewer1->SetZoomSetting(zsPageWidth);
    } else if (z == "Página Inteira") {
        ppViewer1->SetZoomSetting(zsWholePage);
    } else if (z == "Tamanho Normal") {
        ppViewer1->SetZoomSetting(zsPercentage);
        ppViewer1->SetZoomPercentage(100);
    } else if (!z.empty()) {
        ppViewer1->SetZoomSetting(zsPercentage);
        ppViewer1->SetZoomPercentage(StrToIntDef(StringReplace(z, "%", ""), 100));
    }
    NumEdit1->SetFocus();
}

void TF_Preview::NumEdit1Enter(TObject*) {
    if (Executed) return;
    ppViewer1->Generate();
    Executed = true;
}

void TF_Preview::VaiParaPagina() {
    int pagina = 0;
    if (TryStrToInt(Trim(NumEdit1->Text()), pagina)) ppViewer1->GotoPage(pagina);
    // The edit always shows the page on view.
    NumEdit1->SetText(IntToStr(ppViewer1->AbsolutePageNo()));
}

void TF_Preview::NumEdit1Exit(TObject*) { VaiParaPagina(); }

void TF_Preview::NumEdit1KeyPress(TObject*, char32_t& Key) {
    if (Key != 13) return;
    VaiParaPagina();
    Key = 0;
}

void TF_Preview::NumEdit1KeyDown(TObject*, Word& Key, TShiftState Shift) {
    TReportViewer* v = ppViewer1;
    bool ctrl = Shift.Contains(ssCtrl);
    switch (Key) {
        case VK_PRIOR:
            if (v->AtTop() && v->AbsolutePageNo() > 1) {
                v->PriorPage();
                v->ScrollToBottom();
            } else {
                v->ScrollBy(-10);
            }
            break;
        case VK_NEXT:
            if (v->AtBottom() && v->AbsolutePageNo() < v->PageCount())
                v->NextPage();  // a new page shows its top
            else
                v->ScrollBy(10);
            break;
        case VK_HOME:
            ctrl ? v->FirstPage() : v->ScrollToTop();
            break;
        case VK_END:
            ctrl ? v->LastPage() : v->ScrollToBottom();
            break;
        case VK_UP: v->ScrollBy(-1); break;
        case VK_DOWN: v->ScrollBy(1); break;
        case VK_LEFT:
        case VK_RIGHT:
            break;  // the viewer keeps no horizontal position
        default:
            return;
    }
    Key = 0;
}

void TF_Preview::ppViewer1PageChange(TObject*) { NumEdit1->SetText(IntToStr(ppViewer1->AbsolutePageNo())); }

void TF_Preview::ppViewer1StatusChange(TObject*) { L_Status->SetCaption(ppViewer1->Status()); }
