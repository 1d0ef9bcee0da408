#pragma once
// What both record-editor generations do alike (included by their modules only): the menus and
// the form's handlers wired, the entry points around the modal loop, the answer to the close
// question and Enter.

#include "platform/ui/Dialogs.h"
#include "src/core/C_DetailGrid2.h"
#include "src/core/U_KODRU_Controles.h"

namespace vs::core::editor {

// A form that hides its new or save button hides the pop-up item that clicks it, too.
template <class F>
void MenusSeguemBotoes(F* Form) {
    Form->Novo1->SetVisible(Form->B_Novo->Visible());
    Form->Grava1->SetVisible(Form->B_Grava->Visible());
}

// PopupMenu1 (each item clicks its button), PopupMenu2 for the derived forms' detail grids, and
// the form's create, show, activate, close and key handlers.
template <class F>
void MontaMenus(F* Form) {
    Form->PopupMenu1 = NovoComponente<TPopupMenu>(Form, nullptr, "PopupMenu1");
    Form->Novo1 = NovoItemMenu(Form, Form->PopupMenu1, "Novo1", "&Novo", "Insert");
    Form->Novo1->OnClick = [Form](TObject* s) { Form->Novo1Click(s); };
    Form->Grava1 = NovoItemMenu(Form, Form->PopupMenu1, "Grava1", "&Grava", "Ctrl+S");
    Form->Grava1->OnClick = [Form](TObject* s) { Form->Grava1Click(s); };
    Form->N1 = NovoItemMenu(Form, Form->PopupMenu1, "N1", "-", "");
    Form->Sair1 = NovoItemMenu(Form, Form->PopupMenu1, "Sair1", "&Sair", "Esc");
    Form->Sair1->OnClick = [Form](TObject* s) { Form->Sair1Click(s); };
    Form->SetPopupMenu(Form->PopupMenu1);
    Form->PopupMenu2 = NovoComponente<TPopupMenu>(Form, nullptr, "PopupMenu2");
    Form->Adiciona1 = NovoItemMenu(Form, Form->PopupMenu2, "Adiciona1", "&Adiciona", "Insert");
    Form->Modifica1 = NovoItemMenu(Form, Form->PopupMenu2, "Modifica1", "&Modifica", "Alt+Enter");
    Form->Exclui1 = NovoItemMenu(Form, Form->PopupMenu2, "Exclui1", "&Exclui", "Ctrl+Delete");

    Form->OnCreate = [Form](TObject* s) { Form->FormCreate(s); };
    Form->OnShow = [Form](TObject* s) {
        Form->FormShow(s);
        MenusSeguemBotoes(Form);  // as the show left the buttons
    };
    Form->OnActivate = [Form](TObject* s) { Form->FormActivate(s); };
    Form->OnClose = [Form](TObject* s, TCloseAction& a) { Form->FormClose(s, a); };
    Form->OnKeyPress = [Form](TObject* s, char32_t& k) { Form->FormKeyPress(s, k); };
}

// A component the editor points at is going away.
template <class F>
void Esquece(F* Form, TComponent* AComponent) {
    if (AComponent == Form->MainTable) Form->MainTable = nullptr;
    if (AComponent == Form->FirstTabField) Form->FirstTabField = nullptr;
    // Only the first SavedObjectsCount entries are read back; the form hears every component of
    // its own leave, so this stays short.
    for (int i = 0; i < Form->SavedObjectsCount; ++i)
        if (Form->SavedObjects[static_cast<std::size_t>(i)].SavedObject == AComponent)
            Form->SavedObjects[static_cast<std::size_t>(i)].SavedObject = nullptr;
}

// After the modal loop whatever is still being edited is cancelled.
inline void CancelaPendente(TQuery* MainTable) {
    if (MainTable && (MainTable->State() == dsEdit || MainTable->State() == dsInsert)) MainTable->Cancel();
}

template <class F>
void NovoRegistro(F* Form, TQuery* MTable) {
    LeDireitosTela(Form->NO_Insert, Form->NO_Update, Form->NO_Delete);
    RestauraEstados(*Form, Form->SavedObjects, Form->SavedObjectsCount, Form->SaveObjectsNow);
    Form->MainTable = MTable;
    Form->Novo();
    Form->ShowModal();
    CancelaPendente(Form->MainTable);
}

template <class F>
void AlteraRegistro(F* Form, TQuery* MTable) {
    Form->MainTable = MTable;
    LeDireitosTela(Form->NO_Insert, Form->NO_Update, Form->NO_Delete);
    if (!Form->OnShow && Form->SavedObjectsCount > 0) Form->OnShow = Form->SavedObjects[0].OnShow;
    Form->SaveObjectsNow = Form->NO_Update;
    Form->Altera();
    Form->ShowModal();
    CancelaPendente(Form->MainTable);
}

// The close question, asked when closing must ask: Yes saves (a failed save is shown and the
// editor stays open), No drops the changes, Cancel stays.
template <class F>
void PerguntaGravar(F* Form, const std::string& Pergunta, TCloseAction& Action) {
    if (!PerguntaAoFechar(Form->MainTable, Form->NO_Update)) return;
    switch (MessageDlg(Pergunta, mtConfirmation, mbYesNoCancel)) {
        case mrYes:
            try {
                Form->Grava();
            } catch (...) {
                Action = caNone;
                Application->HandleException(Form);
            }
            break;
        case mrNo:
            Form->Cancela();
            break;
        default:
            Action = caNone;
            break;
    }
}

// Enter: the next column in a data grid, kept by a memo, else the next control.
inline void TeclaEnter(TCustomForm* Form, char32_t& Key) {
    if (Key != 13) return;
    TWinControl* c = Form->ActiveControl();
    if (ProximaColunaGrid(c) || EhMemo(c)) return;
    ProximoControle(Form, Key);
}

}  // namespace vs::core::editor
