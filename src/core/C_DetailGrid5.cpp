/*
 * Runs the second record editor on the same shared editor routines, with its questions translated
 * through siLang. Here the button handlers, and not Grava, flush the focused control: they call
 * ExecutaOnExit, then Grava, then close the form or insert the next row. An exception in one step
 * stops the ones after it. Closing takes another path, which flushes a row still being edited and
 * then leaves the question about saving to the shared code.
 */
#include "src/core/C_DetailGrid5.h"

#include "src/core/C_DetailGridComum.h"

#include "platform/ui/DBCtrls.h"
#include "platform/ui/Dialogs.h"
#include "src/core/C_EntryGrid5.h"
#include "src/core/U_KODRU_Controles.h"

using namespace vs::core;

TF_DetailGrid5::TF_DetailGrid5(TComponent* AOwner) : TForm(AOwner) {
    MainTable.SetHolder(this);
    SetCaption("F_DetailGrid5");
    SetBorderStyle(bsSingle);
    SetBorderIcons(TBorderIcons{biSystemMenu, biMinimize});
    SetPosition(poScreenCenter);
    SetKeyPreview(true);
    MontaFaixaBarra(this, 70, 26);
    Template_Separator1 = NovoDivisorBarra(this, ToolBar1, "Template_Separator1");
    B_Novo = NovoBotaoBarra(this, ToolBar1, "B_Novo", "&Novo", "Gravar e inserir um registro", 70, 26);
    B_Novo->OnClick = [this](TObject* s) { B_NovoClick(s); };
    B_Grava = NovoBotaoBarra(this, ToolBar1, "B_Grava", "&Grava", "Gravar e fechar a tela", 70, 26);
    B_Grava->OnClick = [this](TObject* s) { B_GravaClick(s); };
    Template_Separator2 = NovoDivisorBarra(this, ToolBar1, "Template_Separator2");
    B_Sair = NovoBotaoBarra(this, ToolBar1, "B_Sair", "&Sair", "Fechar a janela", 70, 26);
    B_Sair->OnClick = [this](TObject* s) { B_SairClick(s); };

    editor::MontaMenus(this);
    siLang_F_DetailGrid5 = NovoComponente<TsiLang>(this, nullptr, "siLang_F_DetailGrid5");
    // Each identifier carries its texts in the order Portuguese, Spanish, English. IDS_0 is asked
    // by ExcluiRegistro and IDS_1 by FormClose.
    siLang_F_DetailGrid5->AddString("IDS_0", {"Deseja excluir registro?", "Desea borrar el registro?", "Do you delete record?"});
    siLang_F_DetailGrid5->AddString(
        "IDS_1", {"Dados alterados. Deseja gravar o registro?", "Desea gravar el registro?", "Do you save record?"});
}

void TF_DetailGrid5::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    editor::Esquece(this, AComponent);
}

void TF_DetailGrid5::NovoRegistro(TQuery* MTable) {
    editor::NovoRegistro(this, MTable);
}

void TF_DetailGrid5::AlteraRegistro(TQuery* MTable) {
    editor::AlteraRegistro(this, MTable);
}

// With Pergunta false no dialog appears and Retorno stands for the answer: false with mrYes
// deletes at once, false with mrNo does nothing.
void TF_DetailGrid5::ExcluiRegistro(TQuery* MTable, bool Pergunta, TModalResult Retorno) {
    TModalResult resposta =
        Pergunta ? MessageDlg(siLang_F_DetailGrid5->GetText("IDS_0"), mtConfirmation, mbYesNo) : Retorno;
    if (resposta != mrYes) return;
    MainTable = MTable;
    editor::Exclui(MainTable, OnCommit, [this] { Cancela(); });
}

void TF_DetailGrid5::ConsultaRegistro(TQuery* MTable) {
    MainTable = MTable;
    // The states are read from the menu items before anything is disabled, and each one serves its
    // button as well. If Novo1 was disabled on entry, both Novo1 and B_Novo are disabled
    // afterwards.
    bool grava = Grava1->Enabled(), novo = Novo1->Enabled();
    for (TSpeedButton* b : {B_Grava, B_Novo}) b->SetEnabled(false);
    for (TMenuItem* m : {Grava1, Novo1}) m->SetEnabled(false);
    struct Volta {
        TF_DetailGrid5* f;
        bool grava, novo;
        ~Volta() {
            f->B_Grava->SetEnabled(grava);
            f->Grava1->SetEnabled(grava);
            f->B_Novo->SetEnabled(novo);
            f->Novo1->SetEnabled(novo);
        }
    } volta{this, grava, novo};
    ShowModal();
}

void TF_DetailGrid5::Novo() { MainTable->Insert(); }

void TF_DetailGrid5::Altera() { MainTable->Edit(); }

void TF_DetailGrid5::Cancela() { MainTable->CancelUpdates(); }

// Does not flush the focused control, so a caller other than the two button handlers has to run
// ExecutaOnExit first or the text being typed may miss the save.
void TF_DetailGrid5::Grava() { editor::Grava(MainTable, OnCommit, [this] { Altera(); }); }

// Takes the focus off whatever control has it and then gives it back, which makes the control hand
// over its text. A data-aware edit also has its OnExit held back during the change and called once
// afterwards. For other controls saida stays empty and no handler is called by hand.
void TF_DetailGrid5::ExecutaOnExit() {
    TWinControl* e = ActiveControl();
    if (!e) return;
    auto* edit = dynamic_cast<TCustomDBEdit*>(e);
    TNotifyEvent saida;
    if (edit) {
        saida = std::move(edit->OnExit);
        edit->OnExit = nullptr;
    }
    struct Volta {
        TWinControl* e;
        TCustomDBEdit* edit;
        TNotifyEvent& saida;
        // Runs when the exit handler throws too, so the edit gets its handler and the focus back,
        // and the user is returned to the field that was refused.
        ~Volta() {
            if (edit) edit->OnExit = saida;
            if (e->CanFocus()) {
                try {
                    e->SetFocus();
                } catch (Exception&) {
                }
            }
        }
    } volta{e, edit, saida};
    SetActiveControl(nullptr);
    if (saida) saida(e);
}

void TF_DetailGrid5::CliqueTitulo(TColumn* Column) { OrdenaQueryPorColuna(Column, true); }

void TF_DetailGrid5::B_GravaClick(TObject*) {
    ExecutaOnExit();
    Grava();
    Close();
}

void TF_DetailGrid5::B_NovoClick(TObject*) {
    ExecutaOnExit();
    Grava();
    Novo();
    // OnShow is empty while SalvaEstados holds it, hence the test. Otherwise the call puts the
    // focus back on the first field for the new row.
    if (OnShow) OnShow(B_Novo);
}

void TF_DetailGrid5::B_SairClick(TObject*) { Close(); }

void TF_DetailGrid5::Sair1Click(TObject*) { B_Sair->Click(); }

// An item (or its shortcut) clicks its button only while the form shows that button.
void TF_DetailGrid5::Grava1Click(TObject*) {
    if (B_Grava->Visible()) B_Grava->Click();
}

void TF_DetailGrid5::Novo1Click(TObject*) {
    if (B_Novo->Visible()) B_Novo->Click();
}

void TF_DetailGrid5::FormCreate(TObject*) {
    OnCommit = [](bool) {};
    OnCancel = [] {};
    // Remembers the control that is active at creation as the first field. It may be null, in
    // which case FormShow leaves the focus alone.
    FirstTabField = ActiveControl();
}

void TF_DetailGrid5::FormShow(TObject*) {
    if (FirstTabField && FirstTabField->Enabled() && FirstTabField->CanFocus()) FirstTabField->SetFocus();
}

void TF_DetailGrid5::FormActivate(TObject*) {
    // Does nothing unless view mode was requested. B_Sair and Sair1 are passed as the exceptions
    // so that the form can still be closed.
    if (!SaveObjectsNow) return;
    editor::SalvaEstados(*this, SavedObjects, SavedObjectsCount, SaveObjectsNow, B_Sair, Sair1);
}

void TF_DetailGrid5::FormClose(TObject*, TCloseAction& Action) {
    // A value still being typed has to reach its field before PerguntaGravar looks for changes. In
    // browse state there is no edit to finish, so the exit handler is not run.
    if (MainTable && (MainTable->State() == dsEdit || MainTable->State() == dsInsert)) ExecutaOnExit();
    editor::PerguntaGravar(this, siLang_F_DetailGrid5->GetText("IDS_1"), Action);
}

void TF_DetailGrid5::FormKeyPress(TObject*, char32_t& Key) {
    editor::TeclaEnter(this, Key);
}
