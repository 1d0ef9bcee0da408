#pragma once
// TF_DetailGrid2: the record editor of the older generation. The caller passes its own query
// (usually a list form's MainTable, cached updates with an update object); the editor puts the
// row in insert (NovoRegistro), edit (AlteraRegistro) or leaves it in browse (ConsultaRegistro),
// runs modally, and saves in one transaction (Grava): post, apply MainTable's cache, OnCommit
// (where a derived editor applies its other caches and runs its procedures), commit; any error
// rolls back, puts the row back in edit and goes on to the error dialog, the editor staying
// open with what was typed. Without the update right the editor opens in view mode: every
// speed button but B_Sair and every menu item but Sair1 disabled, plain data grids read-only.
//
//     class TF_Banco_Detalhe : public TF_DetailGrid2 {
//         void FormShow(TObject* s) override { FirstTabField = DBEdit1; TF_DetailGrid2::FormShow(s); }
//         void Grava() override { if (!Valida()) Abort(); TF_DetailGrid2::Grava(); }
//     };
//     F_Banco_Detalhe->NovoRegistro(F_Banco->Q_Banco);

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/data/DBTables.h"
#include "platform/ui/siLang.h"
#include "src/core/C_Global_Form.h"

// A control state saved for view mode.
struct TSavedObject {
    TComponent* SavedObject = nullptr;
    std::string SavedClass;
    bool Enabled = false;
    bool ReadOnly = false;
    TNotifyEvent OnShow;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
};
// 513 entries, 0 to 512, as the form's array; only those written are held: a view-mode
// opening fills a few dozen, and a full array in every editor form built cost more to clear
// and free than the rest of the form.
class TSavedObjects {
public:
    static constexpr std::size_t kEntradas = 513;
    std::size_t size() const { return kEntradas; }
    TSavedObject& operator[](std::size_t i) {
        if (i >= kEntradas) throw std::out_of_range("SavedObjects index " + std::to_string(i));
        if (i >= v_.size()) v_.resize(i + 1);
        return v_[i];
    }

private:
    std::vector<TSavedObject> v_;
};

// Hooks run inside the save and delete transactions (Excluindo: true for a delete).
using TOnCommit = std::function<void(bool Excluindo)>;
using TOnCancel = std::function<void()>;

// The menus of both record-editor generations: PopupMenu1 (each item clicks its button) and
// PopupMenu2, offered to the derived forms' detail grids.
struct TMenusEditor {
    TPopupMenu* PopupMenu1;
    TMenuItem* Novo1;
    TMenuItem* Grava1;
    TMenuItem* N1;
    TMenuItem* Sair1;
    TPopupMenu* PopupMenu2;
    TMenuItem* Adiciona1;
    TMenuItem* Modifica1;
    TMenuItem* Exclui1;
};

// The state both generations keep from one use of the editor to the next.
struct TEstadoEditor {
    TSavedObjects SavedObjects;
    int SavedObjectsCount = 0;
    bool SaveObjectsNow = false;
    TComponentRef<TQuery> MainTable;  // held by the editor form (its constructor)
    TWinControl* FirstTabField = nullptr;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    TOnCommit OnCommit;
    TOnCancel OnCancel;
};

class TF_DetailGrid2 : public TForm, public TMenusEditor, public TEstadoEditor {
public:
    explicit TF_DetailGrid2(TComponent* AOwner);

    TPanel* Panel_ToolBar;
    TPanel* Panel_TopToolBar;
    TToolBar* ToolBar1;
    TBevel* Bevel_Panel;
    TSpeedButton* B_Novo;
    TSpeedButton* B_Grava;
    TSpeedButton* B_Sair;
    TsiLang* siLang_F_DetailGrid2;

    void NovoRegistro(TQuery* MTable);
    void AlteraRegistro(TQuery* MTable);
    void ExcluiRegistro(TQuery* MTable);
    void ConsultaRegistro(TQuery* MTable);

    // Inserts a row into MainTable.
    virtual void Novo();
    // The save transaction.
    virtual void Grava();
    void Altera();
    void Cancela();
    // Runs the exit handler of the focused data-aware edit once, its text having reached the
    // field.
    void ExecutaOnExit();

    virtual void B_GravaClick(TObject* Sender);
    virtual void B_NovoClick(TObject* Sender);
    virtual void B_SairClick(TObject* Sender);
    virtual void Sair1Click(TObject* Sender);
    virtual void Grava1Click(TObject* Sender);
    virtual void Novo1Click(TObject* Sender);
    virtual void FormCreate(TObject* Sender);
    virtual void FormShow(TObject* Sender);
    virtual void FormActivate(TObject* Sender);
    virtual void FormClose(TObject* Sender, TCloseAction& Action);
    virtual void FormKeyPress(TObject* Sender, char32_t& Key);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
};

// What both record-editor generations share.
namespace vs::core::editor {
// Gives back the control states a view-mode opening saved.
void RestauraEstados(TCustomForm& Form, TSavedObjects& Saved, int& Count, bool& SaveNow);
// Saves and disables as view mode does (except Sair and SairMenu).
void SalvaEstados(TCustomForm& Form, TSavedObjects& Saved, int& Count, bool& SaveNow, const TComponent* Sair,
                  const TComponent* SairMenu);
// The save transaction on MainTable with the given commit hook; Altera puts the row back in edit.
void Grava(TQuery* MainTable, const TOnCommit& OnCommit, const std::function<void()>& Altera);
void Exclui(TQuery* MainTable, const TOnCommit& OnCommit, const std::function<void()>& Cancela);
// Whether closing must ask to save.
bool PerguntaAoFechar(TQuery* MainTable, bool NO_Update);
}  // namespace vs::core::editor
