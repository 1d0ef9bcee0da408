/*
 * Checks that one dispatcher's active language drives the texts of the forms whose translator is
 * attached to it. TF_Traduzida fills its own tables in the constructor, with texts in the order
 * Portuguese, Spanish, English, so language numbers 1 to 3 pick the first to the third text. The
 * test makes the dispatcher before the forms, switches it through known and unknown numbers, and
 * frees it while a form still refers to it.
 */
#include <gtest/gtest.h>

#include "platform/ui/siLang.h"
#include "platform/ui/testing/GTestUI.h"
#include "tests/platform/ui/TestForms.h"

using namespace vs::ui;

namespace {

class TF_Traduzida : public TF_Janela {
public:
    explicit TF_Traduzida(TComponent* AOwner) : TF_Janela(AOwner) {
        SetName("F_Traduzida");
        SetCaption("Pesquisa");
        Operadores = Make<TComboBox>(this, this, "ComboBox2");
        Operadores->Items()->SetText("Contendo\r\nIniciado");
        // Choosing the second entry gives the switch something to lose: the index must still be 1
        // after the list's texts are replaced.
        Operadores->SetItemIndex(1);
        siLang = Make<TsiLang>(this, nullptr, "siLang_F_Traduzida");
        siLang->AddCaption("F_Traduzida", {"Pesquisa", "Búsqueda", "Search"});
        siLang->AddCaption("B_Sair", {"&Sair", "&Salir", "&Exit"});
        // An empty text counts as missing, so language 3 falls back to the first one.
        siLang->AddHint("B_Sair", {"Fechar a tela", "Cerrar la pantalla", ""});
        siLang->AddCaption("Sair1", {"&Sair", "&Salir", "&Exit"});
        siLang->AddProperty("ComboBox2", "Items", {"Contendo\r\nIniciado", "Conteniendo\r\nIniciado", "Containing\r\nStarting"});
        // No component made here bears this name; a switch has to pass over the entry without
        // failing.
        siLang->AddCaption("NaoExiste", {"a", "b", "c"});
        siLang->AddString("IDS_0", {"Deseja excluir registro?", "Desea borrar el registro?", "Do you delete record?"});
        B_Sair->SetHint("Fechar a tela");
    }
    TComboBox* Operadores;
    TsiLang* siLang;
};

class UiLanguage : public UiTest {};

}  // namespace

TEST_F(UiLanguage, SwitchingTheDispatcherRetranslatesEveryFormAndNewOnes) {
    auto* dm = Create<TDataModule>(Application);
    auto* dispatcher = Make<TsiLangDispatcher>(dm, nullptr, "siLangDispatcher_Main");
    auto* a = Create<TF_Traduzida>(Application);
    EXPECT_EQ(a->siLang->LangDispatcher(), dispatcher);

    dispatcher->SetActiveLanguage(2);
    EXPECT_EQ(a->Caption(), "Búsqueda");
    EXPECT_EQ(a->B_Sair->Caption(), "&Salir");
    EXPECT_EQ(a->Sair1->Caption(), "&Salir");
    EXPECT_EQ(a->Operadores->Items()->Strings(0), "Conteniendo");
    EXPECT_EQ(a->Operadores->ItemIndex(), 1);  // the choice stays
    EXPECT_EQ(a->siLang->GetText("IDS_0"), "Desea borrar el registro?");

    // A form built while Spanish is active comes up in Spanish.
    auto* b = Create<TF_Traduzida>(nullptr);
    b->SetName("F_Traduzida2");
    EXPECT_EQ(b->B_Sair->Caption(), "&Salir");

    dispatcher->SetActiveLanguage(3);
    EXPECT_EQ(a->B_Sair->Caption(), "&Exit");
    EXPECT_EQ(b->B_Sair->Caption(), "&Exit");
    EXPECT_EQ(a->B_Sair->Hint(), "Fechar a tela");  // no English hint: the Portuguese one
    EXPECT_EQ(a->siLang->GetTextOrDefault("IDS_9", "?"), "?");

    dispatcher->SetActiveLanguage(7);  // not in the tables: the form's own texts
    EXPECT_EQ(a->Caption(), "Pesquisa");
    dispatcher->SetActiveLanguage(1);
    EXPECT_EQ(a->Operadores->Items()->Strings(0), "Contendo");
    EXPECT_EQ(a->siLang->GetText("IDS_0"), "Deseja excluir registro?");

    // Forms let go of a dispatcher that goes first.
    dm->Free();
    EXPECT_EQ(b->siLang->LangDispatcher(), nullptr);
    // b was made without an owner, so it has to be freed by hand.
    b->Free();
}
