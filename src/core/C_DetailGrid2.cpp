/*
 * Runs a record editor over a query the caller owns, and holds the save, delete and view-mode
 * routines in vs::core::editor that work on any form and query passed to them. A button click goes
 * to Grava, which flushes the focused edit and then runs one transaction through NaTransacao.
 * Errors are thrown again after the rollback, so the steps that follow a save, such as Close or
 * Novo, do not run. View mode is a pair: SalvaEstados records and disables, RestauraEstados puts
 * back, and both share the saved array and its count.
 */
#include "src/core/C_DetailGrid2.h"

#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "src/core/C_DetailGridComum.h"
#include "src/core/U_KODRU_Controles.h"

namespace vs::core::editor {

// Slot 0 belongs to the form and carries just its OnShow, so the controls start at 1. SavedClass
// decides which cast is valid, and entries with a null SavedObject are skipped. Count goes back to
// 0, which makes a second call harmless to the handlers and controls.
void RestauraEstados(TCustomForm& Form, TSavedObjects& Saved, int& Count, bool& SaveNow) {
    if (Count > 0) Form.OnShow = Saved[0].OnShow;
    for (int i = 1; i < Count; ++i) {
        TSavedObject& s = Saved[static_cast<std::size_t>(i)];
        if (!s.SavedObject) continue;
        if (s.SavedClass == "TSpeedButton") static_cast<TControl*>(s.SavedObject)->SetEnabled(s.Enabled);
        else if (s.SavedClass == "TMenuItem") static_cast<TMenuItem*>(s.SavedObject)->SetEnabled(s.Enabled);
        else if (s.SavedClass == "TDBGrid") static_cast<TDBGrid*>(s.SavedObject)->SetReadOnly(s.ReadOnly);
        s = TSavedObject{};
    }
    Count = 0;
    SaveNow = false;
}

void SalvaEstados(TCustomForm& Form, TSavedObjects& Saved, int& Count, bool& SaveNow, const TComponent* Sair,
                  const TComponent* SairMenu) {
    // An earlier save has to be undone first. Otherwise the disabled states would be recorded as
    // the original ones and could not be given back.
    if (Count != 0) RestauraEstados(Form, Saved, Count, SaveNow);
    Form.Show();
    Saved[0] = TSavedObject{};
    Saved[0].SavedObject = &Form;
    Saved[0].OnShow = Form.OnShow;
    // While OnShow is set aside here, code that calls it must test it first, as B_NovoClick does.
    Form.OnShow = nullptr;
    Count = 1;
    // Slot 0 is taken, so at most 512 controls fit in the 513 entries. ClassNameIs matches the
    // exact class name, so a control of a derived class with another name keeps its state.
    for (int i = 0; i < Form.ComponentCount() && Count < static_cast<int>(Saved.size()); ++i) {
        TComponent* c = Form.Components(i);
        TSavedObject s;
        s.SavedObject = c;
        s.SavedClass = c->ClassName();
        if (c->ClassNameIs("TSpeedButton") && c != Sair) {
            auto* b = static_cast<TControl*>(c);
            s.Enabled = b->Enabled();
            b->SetEnabled(false);
        } else if (c->ClassNameIs("TMenuItem") && c != SairMenu) {
            auto* m = static_cast<TMenuItem*>(c);
            s.Enabled = m->Enabled();
            m->SetEnabled(false);
        } else if (c->ClassNameIs("TDBGrid")) {
            auto* g = static_cast<TDBGrid*>(c);
            s.ReadOnly = g->ReadOnly();
            g->SetReadOnly(true);
        } else {
            continue;
        }
        Saved[static_cast<std::size_t>(Count++)] = std::move(s);
    }
    SaveNow = false;
}

namespace {

// One transaction on MainTable's database (a caller's active one is used and ended here): Corpo,
// then commit; any error rolls back, runs Desfaz and goes on. After the commit the applied
// updates leave the cache.
void NaTransacao(TQuery* MainTable, const std::function<void()>& Corpo, const std::function<void()>& Desfaz) {
    TDatabase* db = MainTable->Database();
    if (!db) MainTable->DatabaseError("Database '" + MainTable->DatabaseName + "' not found");
    if (!db->InTransaction()) db->StartTransaction();
    try {
        Corpo();
        // The hook called by Corpo may have ended the transaction itself, so it is checked again
        // before the commit, and likewise before the rollback.
        if (db->InTransaction()) db->Commit();
    } catch (...) {
        if (db->InTransaction()) db->Rollback();
        try {
            Desfaz();
        } catch (...) {
            // The transaction's own error is the one the user must see.
        }
        throw;
    }
    // Clearing the cache has to wait for the commit. If it came earlier, a rollback would leave no
    // pending changes to apply again.
    MainTable->CommitUpdates();
}

}  // namespace

// Post moves the row into the cache, ApplyUpdates sends the cache to the database, and the hook
// then sees the written row inside the same transaction. A row in browse state is not posted, but
// changes already in the cache are still applied.
void Grava(TQuery* MainTable, const TOnCommit& OnCommit, const std::function<void()>& Altera) {
    NaTransacao(
        MainTable,
        [&] {
            TDataSetState st = MainTable->State();
            if (st == dsEdit || st == dsInsert) MainTable->Post();
            MainTable->ApplyUpdates();
            if (OnCommit) OnCommit(false);
        },
        Altera);
}

// The delete goes through the cache too, so after a failure Cancela drops the pending delete and
// the row comes back to the data set.
void Exclui(TQuery* MainTable, const TOnCommit& OnCommit, const std::function<void()>& Cancela) {
    NaTransacao(
        MainTable,
        [&] {
            MainTable->Delete();
            MainTable->ApplyUpdates();
            if (OnCommit) OnCommit(true);
        },
        Cancela);
}

// No question is asked without a table, without cached updates or when NO_Update is set. Otherwise
// either changes already in the cache or a positive DadosAlterados is enough.
bool PerguntaAoFechar(TQuery* MainTable, bool NO_Update) {
    if (!MainTable || NO_Update || !MainTable->CachedUpdates) return false;
    return MainTable->UpdatesPending() || DadosAlterados(MainTable);
}

}  // namespace vs::core::editor

using namespace vs::core;

TF_DetailGrid2::TF_DetailGrid2(TComponent* AOwner) : TForm(AOwner) {
    MainTable.SetHolder(this);
    SetCaption("F_DetailGrid2");
    SetBorderStyle(bsSingle);
    SetBorderIcons(TBorderIcons{biSystemMenu, biMinimize});
    SetPosition(poScreenCenter);
    SetKeyPreview(true);
    MontaFaixaBarra(this, 67, 26);
    B_Novo = NovoBotaoBarra(this, ToolBar1, "B_Novo", "&Novo", "Grava e insere um novo registro", 67, 26);
    B_Novo->OnClick = [this](TObject* s) { B_NovoClick(s); };
    B_Grava = NovoBotaoBarra(this, ToolBar1, "B_Grava", "&Grava", "Grava e fecha a tela", 67, 26);
    B_Grava->OnClick = [this](TObject* s) { B_GravaClick(s); };
    B_Sair = NovoBotaoBarra(this, ToolBar1, "B_Sair", "&Sair", "Fechar a tela", 67, 26);
    B_Sair->OnClick = [this](TObject* s) { B_SairClick(s); };

    editor::MontaMenus(this);
    siLang_F_DetailGrid2 = NovoComponente<TsiLang>(this, nullptr, "siLang_F_DetailGrid2");
}

void TF_DetailGrid2::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    editor::Esquece(this, AComponent);
}

void TF_DetailGrid2::NovoRegistro(TQuery* MTable) {
    editor::NovoRegistro(this, MTable);
}

void TF_DetailGrid2::AlteraRegistro(TQuery* MTable) {
    editor::AlteraRegistro(this, MTable);
}

void TF_DetailGrid2::ExcluiRegistro(TQuery* MTable) {
    if (MessageDlg("Deseja excluir registro?", mtConfirmation, mbYesNo) != mrYes) return;
    // MainTable is set after the confirmation, so a refusal keeps the previous one, and before
    // Exclui, because Cancela works on MainTable.
    MainTable = MTable;
    editor::Exclui(MainTable, OnCommit, [this] { Cancela(); });
}

void TF_DetailGrid2::ConsultaRegistro(TQuery* MTable) {
    MainTable = MTable;
    for (TSpeedButton* b : {B_Grava, B_Novo}) b->SetEnabled(false);
    for (TMenuItem* m : {Grava1, Novo1}) m->SetEnabled(false);
    // The destructor enables the four controls again when ShowModal ends, even by an exception,
    // since the same form can be used next for an insert or an edit.
    struct Volta {
        TF_DetailGrid2* f;
        ~Volta() {
            for (TSpeedButton* b : {f->B_Grava, f->B_Novo}) b->SetEnabled(true);
            for (TMenuItem* m : {f->Grava1, f->Novo1}) m->SetEnabled(true);
        }
    } volta{this};
    ShowModal();
}

void TF_DetailGrid2::Novo() { MainTable->Insert(); }

void TF_DetailGrid2::Altera() { MainTable->Edit(); }

void TF_DetailGrid2::Cancela() { MainTable->CancelUpdates(); }

void TF_DetailGrid2::Grava() {
    // Must come before the transaction: the text still in the focused edit has to reach its field
    // before Post. If the exit handler throws, nothing has been started in the database.
    ExecutaOnExit();
    editor::Grava(MainTable, OnCommit, [this] { Altera(); });
}

void TF_DetailGrid2::ExecutaOnExit() {
    auto* e = dynamic_cast<TCustomDBEdit*>(ActiveControl());
    if (!e) return;
    // The handler is taken off the edit so that the focus change below does not run it, and it is
    // then called once by hand. saida is declared before volta and so is still alive when the
    // destructor copies it back.
    TNotifyEvent saida = std::move(e->OnExit);
    e->OnExit = nullptr;
    struct Volta {
        TCustomDBEdit* e;
        TNotifyEvent& saida;
        ~Volta() {
            e->OnExit = saida;
            if (e->CanFocus()) {
                try {
                    e->SetFocus();
                } catch (Exception&) {
                }
            }
        }
    } volta{e, saida};
    SetActiveControl(nullptr);
    if (saida) saida(e);
}

void TF_DetailGrid2::B_GravaClick(TObject*) {
    Grava();
    Close();
}

void TF_DetailGrid2::B_NovoClick(TObject*) {
    Grava();
    Novo();
    // Runs the show handler again for the new row, with B_Novo as the sender, which lets a handler
    // tell this call from a real opening.
    if (OnShow) OnShow(B_Novo);
}

void TF_DetailGrid2::B_SairClick(TObject*) { Close(); }

void TF_DetailGrid2::Sair1Click(TObject*) { B_Sair->Click(); }

// An item (or its shortcut) clicks its button only while the form shows that button.
void TF_DetailGrid2::Grava1Click(TObject*) {
    if (B_Grava->Visible()) B_Grava->Click();
}

void TF_DetailGrid2::Novo1Click(TObject*) {
    if (B_Novo->Visible()) B_Novo->Click();
}

void TF_DetailGrid2::FormCreate(TObject*) {
    // Empty hooks by default, so a derived form sets just the ones it needs.
    OnCommit = [](bool) {};
    OnCancel = [] {};
    SavedObjectsCount = 0;
}

void TF_DetailGrid2::FormShow(TObject*) {
    try {
        if (FirstTabField && FirstTabField->Enabled() && FirstTabField->CanFocus()) FirstTabField->SetFocus();
    } catch (Exception&) {
    }
}

void TF_DetailGrid2::FormActivate(TObject*) {
    // Activation can happen many times during one opening. SalvaEstados clears SaveObjectsNow, so
    // the states are taken once per request.
    if (!SaveObjectsNow) return;
    editor::SalvaEstados(*this, SavedObjects, SavedObjectsCount, SaveObjectsNow, B_Sair, Sair1);
}

void TF_DetailGrid2::FormClose(TObject*, TCloseAction& Action) {
    editor::PerguntaGravar(this, "Dados alterados. Deseja gravar o registro?", Action);
}

void TF_DetailGrid2::FormKeyPress(TObject*, char32_t& Key) {
    editor::TeclaEnter(this, Key);
}
