/*
 * Carries out a host's requests as readings of, and user actions on, this module's own forms. A
 * caller takes a form from Global, finds a component under it with Busca and hands that pointer
 * back to the other calls. Readings try the known classes in turn and give a neutral answer for
 * the rest, while clicks, typing, keys and picks end in Precisa, which throws on an unsuitable
 * component. The dataset calls move the dataset's own cursor. The automation object has no fields:
 * the state lies in Screen, Application, the driver and the components.
 */
#include "platform/ui/Automacao.h"

#include "platform/data/DB.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/User.h"
#include "platform/ui/web/WebScreen.h"

namespace vs::ui {

namespace {

// Direct children are tried before any descent, so a name owned by the root wins over the same
// name deeper down. Among nested owners the first match in component order wins.
TComponent* Procura(TComponent* raiz, const std::string& nome) {
    if (!raiz) return nullptr;
    if (TComponent* c = raiz->FindComponent(nome)) return c;
    for (int i = 0; i < raiz->ComponentCount(); ++i) {
        // Most of a form's components own nothing: nothing to look for under them.
        TComponent* filho = raiz->Components(i);
        if (filho->ComponentCount() == 0) continue;
        if (TComponent* c = Procura(filho, nome)) return c;
    }
    return nullptr;
}

template <class T>
T* Precisa(TComponent* c, const char* oque) {
    // A null component also casts to null, so it takes the same throw with "(nenhum)" for a name.
    // A speed button named Sair passed to Preenche gives "Sair is not a windowed control".
    T* t = dynamic_cast<T*>(c);
    if (!t) throw ETestFailure(std::string(c ? c->Name() : "(nenhum)") + " is not " + oque);
    return t;
}

class TAutomacao final : public IAutomacao {
public:
    IUIDriver* InstalaDriver(IUIDriver* Driver) override { return SetDriver(Driver); }

    TComponent* Busca(TComponent* Raiz, const std::string& Nome) override { return Procura(Raiz, Nome); }

    // The name must match exactly, case included, and the first match in Screen's order is
    // returned.
    TCustomForm* Global(const std::string& Nome) override {
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (TCustomForm* f = Screen->Forms(i); f && f->Name() == Nome) return f;
        return nullptr;
    }

    std::string Nome(TComponent* C) override { return C ? C->Name() : ""; }
    std::string Classe(TComponent* C) override { return C ? C->ClassName() : ""; }

    std::string Texto(TComponent* C) override {
        // A memo is a control too, so it is tested first to give its lines rather than the control
        // text.
        if (auto* memo = dynamic_cast<TCustomMemo*>(C)) return memo->Lines()->Text();
        if (auto* ctl = dynamic_cast<TControl*>(C)) return ctl->Text();
        if (auto* item = dynamic_cast<TMenuItem*>(C)) return item->Caption();
        return "";
    }

    bool Visivel(TComponent* C) override {
        if (auto* ctl = dynamic_cast<TControl*>(C)) return ctl->Visible();
        if (auto* item = dynamic_cast<TMenuItem*>(C)) return item->Visible();
        // A component that is neither control nor menu item counts as visible merely by existing;
        // null gives false.
        return C != nullptr;
    }

    bool Habilitado(TComponent* C) override {
        if (auto* ctl = dynamic_cast<TControl*>(C)) return ctl->Enabled();
        if (auto* item = dynamic_cast<TMenuItem*>(C)) return item->Enabled();
        return C != nullptr;
    }

    void Clica(TComponent* C) override {
        if (auto* item = dynamic_cast<TMenuItem*>(C)) return user::ClickMenu(item);
        // A tab sheet is itself a control, so this test must precede the general click, or the tab
        // would not be selected.
        if (auto* aba = dynamic_cast<TTabSheet*>(C)) return user::SelectPage(aba->PageControl(), aba);
        user::Click(Precisa<TControl>(C, "a control"));
    }

    void Preenche(TComponent* C, const std::string& Texto) override {
        user::Fill(Precisa<TWinControl>(C, "a windowed control"), Texto);
    }

    void Tecla(TComponent* C, unsigned short Tecla) override {
        user::Key(Precisa<TWinControl>(C, "a windowed control"), Tecla);
    }

    void Escolhe(TComponent* C, int Indice) override {
        if (auto* grupo = dynamic_cast<TCustomRadioGroup*>(C)) return user::Select(grupo, Indice);
        if (auto* lista = dynamic_cast<TCustomListBox*>(C)) return user::Select(lista, Indice);
        // Reached when the first two casts fail, null included, which is why the message names all
        // three classes.
        user::Select(Precisa<TCustomComboBox>(C, "a radio group, list or combo box"), Indice);
    }

    void Encerra(TCustomForm* F, TModalResult Resultado) override { F->SetModalResult(Resultado); }

    std::vector<std::map<std::string, std::string>> Linhas(TComponent* DataSet,
                                                           const std::vector<std::string>& Campos) override {
        auto* ds = Precisa<TDataSet>(DataSet, "a dataset");
        std::vector<std::map<std::string, std::string>> r;
        // A closed dataset reads as no rows rather than as an error.
        if (!ds->Active()) return r;
        // The loop below moves the real cursor, so the current row is remembered and the linked
        // controls are kept from following each step.
        TBookmark marca = ds->GetBookmark();
        ds->DisableControls();
        for (ds->First(); !ds->Eof(); ds->Next()) {
            std::map<std::string, std::string> linha;
            if (Campos.empty()) {
                for (int i = 0; i < ds->FieldCount(); ++i) {
                    TField* f = ds->Fields[i];
                    linha[f->FieldName] = f->AsString();
                }
            } else {
                // A name the dataset lacks gets no key in the row, so the caller can tell it from
                // an empty value.
                for (const auto& nome : Campos)
                    if (TField* f = ds->FindField(nome)) linha[nome] = f->AsString();
            }
            r.push_back(std::move(linha));
        }
        // The cursor returns before the controls are enabled again, so they wake on the row the
        // user had.
        if (ds->BookmarkValid(marca)) ds->GotoBookmark(marca);
        ds->EnableControls();
        return r;
    }

    void Seleciona(TComponent* DataSet, int Linha) override { Precisa<TDataSet>(DataSet, "a dataset")->SetRecNo(Linha); }

    void EditaCampo(TComponent* DataSet, int Linha, const std::string& Campo, const std::string& Valor) override {
        // The class check and the row move stand outside the try, so their exceptions reach the
        // caller; those of the edit and the post go to the application's handler.
        auto* ds = Precisa<TDataSet>(DataSet, "a dataset");
        ds->SetRecNo(Linha);
        // A refused value stays in the cell, as the grid leaves it; the message comes up.
        try {
            ds->Edit();
            ds->FieldByName(Campo)->SetText(Valor);
            // The field's own handlers may have posted the row already.
            if (ds->State() == dsEdit || ds->State() == dsInsert) ds->Post();
        } catch (const Exception&) {
            Application->HandleException(nullptr);
        }
    }

    web::IWebWorker* TelaWeb(const web::TWebOptions& Opcoes) override { return web::CreateWebWorker(Opcoes).release(); }
    // DoIdle's answer is inverted, so a host can loop for as long as this returns true.
    bool Ocioso() override { return !Application->DoIdle(); }
};

}  // namespace

IAutomacao& Automacao() {
    // Built on the first call and shared by all later ones; callers must not delete it.
    static TAutomacao a;
    return a;
}

}  // namespace vs::ui
