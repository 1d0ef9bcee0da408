#include <gtest/gtest.h>

#include "platform/ui/ActnList.h"
#include "platform/data/MemTable.h"
#include "platform/ui/Automacao.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/testing/GTestUI.h"
#include "tests/platform/ui/TestForms.h"

using namespace vs::ui;

namespace {
class UiControls : public UiTest {};
}  // namespace

TEST_F(UiControls, RichEditLogKeepsAColourPerLine) {
    auto* f = Create<TF_Janela>(Application);
    auto* log = Make<TRichEdit>(f, f, "memoLog");
    auto add = [&](TColor c, const std::string& line) {
        log->SetSelStart(Length(log->Text()));
        log->SelAttributes()->SetColor(c);
        log->Lines()->Add(line);
    };
    add(clBlack, "Consultando documentos...");
    add(clRed, "Rejeição: 539 - Duplicidade de NF-e");
    add(clGreen, "Importado com sucesso");
    log->Lines()->Insert(0, "Início");  // inserted text takes the current attributes
    ASSERT_EQ(log->Lines()->Count(), 4);
    EXPECT_EQ(log->LineColor(1), clBlack);
    EXPECT_EQ(log->LineColor(2), clRed);
    EXPECT_EQ(log->LineColor(3), clGreen);
    // Selecting a line and colouring it changes that line only.
    log->SetSelStart(Length("Início\r\n"));
    log->SetSelLength(3);
    log->SelAttributes()->SetColor(clBlue);
    EXPECT_EQ(log->LineColor(1), clBlue);
    EXPECT_EQ(log->LineColor(2), clRed);
    log->Lines()->Delete(1);
    EXPECT_EQ(log->LineColor(1), clRed);
    log->Clear();
    EXPECT_EQ(log->Lines()->Count(), 0);
}

TEST_F(UiControls, TabClicksAskOnChangingWhileCodeSwitchesSilently) {
    auto* f = Create<TF_Janela>(Application);
    auto* pc = Make<TPageControl>(f, f, "PageControl1");
    auto* t1 = Make<TTabSheet>(f, nullptr, "tsDados");
    auto* t2 = Make<TTabSheet>(f, nullptr, "tsItens");
    auto* t3 = Make<TTabSheet>(f, nullptr, "tsOculta");
    for (TTabSheet* t : {t1, t2, t3}) t->SetPageControl(pc);
    t3->SetTabVisible(false);
    auto* e1 = Make<TEdit>(f, t1, "Edit1");
    std::vector<std::string> events;
    bool allow = false;
    pc->OnChanging = [&](TObject*, bool& a) { events.push_back("changing"); a = allow; };
    pc->OnChange = [&](TObject*) { events.push_back("change " + pc->ActivePage()->Name()); };
    f->Show();
    EXPECT_EQ(pc->ActivePage(), t1);  // the first page inserted is active
    EXPECT_EQ(f->ActiveControl(), pc);  // a page control takes Tab, and comes first here
    user::Focus(e1);

    user::SelectPage(pc, t2);  // refused by OnChanging
    EXPECT_EQ(pc->ActivePage(), t1);
    allow = true;
    user::SelectPage(pc, t2);
    EXPECT_EQ(pc->ActivePage(), t2);
    EXPECT_FALSE(e1->CanFocus());  // its page is hidden now
    EXPECT_EQ(f->ActiveControl(), pc);  // the focus left the page with it
    EXPECT_THROW(user::SelectPage(pc, t3), ETestFailure);
    pc->SetActivePage(t3);  // code may show a page without a tab, and says nothing
    EXPECT_EQ(events, (std::vector<std::string>{"changing", "changing", "change tsItens"}));
    user::Key(VK_TAB, {ssCtrl});  // Ctrl+Tab goes to the next visible tab
    EXPECT_EQ(pc->ActivePage(), t1);
}

TEST_F(UiControls, ComboAndCheckBoxEventsFollowDelphi) {
    auto* f = Create<TF_Janela>(Application);
    auto* cb = Make<TComboBox>(f, f, "ComboBox2");
    cb->SetStyle(csDropDownList);
    cb->Items()->SetText("Contendo\r\nIniciado\r\nFinalizado");
    auto* chk = Make<TCheckBox>(f, f, "CheckBox1");
    std::vector<std::string> events;
    cb->OnChange = [&](TObject*) { events.push_back("change " + cb->Text()); };
    cb->OnClick = [&](TObject*) { events.push_back("click"); };
    chk->OnClick = [&](TObject*) { events.push_back(chk->Checked() ? "checked" : "unchecked"); };
    f->Show();

    cb->SetItemIndex(1);  // code: nothing fires
    EXPECT_EQ(cb->Text(), "Iniciado");
    cb->SetText("finalizado");
    EXPECT_EQ(cb->ItemIndex(), 2);
    cb->Items()->Clear();
    EXPECT_EQ(cb->ItemIndex(), -1);
    cb->Items()->SetText("Contendo\r\nIniciado");
    user::Select(cb, "Iniciado");
    chk->SetChecked(true);  // code fires OnClick for a check box
    user::Click(chk);
    EXPECT_EQ(events, (std::vector<std::string>{"click", "change Iniciado", "checked", "unchecked"}));
}

TEST_F(UiControls, ActionsDriveTheirClientsAndAnswerTheirShortcut) {
    auto* f = Create<TF_Janela>(Application);
    auto* list = Make<TActionList>(f, nullptr, "ActionList1");
    auto* atualiza = Make<TAction>(f, nullptr, "acAtualiza");
    atualiza->SetActionList(list);
    atualiza->SetCaption("&Atualizar");
    atualiza->SetShortCut(TextToShortCut("F5"));
    int runs = 0;
    atualiza->OnExecute = [&](TObject*) { ++runs; };
    auto* bt = Make<TSpeedButton>(f, f, "B_Atualiza");
    bt->SetAction(atualiza);
    auto* menu = Make<TMainMenu>(f, nullptr, "MainMenu1");
    auto* item = Make<TMenuItem>(f, nullptr, "Atualizar1");
    item->SetAction(atualiza);
    menu->Items()->Add(item);
    f->SetMenu(menu);
    f->Show();
    EXPECT_EQ(bt->Caption(), "&Atualizar");

    user::Click(bt);
    user::ClickMenu(item);
    user::Key(VK_F5);
    EXPECT_EQ(runs, 3);
    // Disabling the action disables its clients; its shortcut is taken but runs nothing.
    atualiza->SetEnabled(false);
    EXPECT_FALSE(bt->Enabled());
    EXPECT_FALSE(item->Enabled());
    EXPECT_THROW(user::Click(bt), ETestFailure);
    user::Key(VK_F5);
    EXPECT_EQ(runs, 3);
    atualiza->Free();
    EXPECT_EQ(bt->Action(), nullptr);
    EXPECT_EQ(list->ActionCount(), 0);
}

TEST_F(UiControls, RadioGroupChoicesDisabledOneByOneAreSkippedByArrowsAndRefusedToClicks) {
    auto* f = Create<TF_Janela>(Application);
    auto* rg = Make<TRadioGroup>(f, f, "rgModalidade");
    rg->Items()->SetText("Boleto\r\nDOC\r\nTED\r\nPix");
    std::vector<int> clicks;
    rg->OnClick = [&](TObject*) { clicks.push_back(rg->ItemIndex()); };
    f->Show();
    rg->SetItemEnabled(1, false);
    rg->SetItemEnabled(2, false);
    EXPECT_TRUE(rg->ItemEnabled(0));
    EXPECT_FALSE(rg->ItemEnabled(1));
    EXPECT_FALSE(rg->ItemEnabled(9));  // no such choice

    user::Select(rg, 0);
    user::Key(rg, VK_DOWN);  // over DOC and TED to Pix
    EXPECT_EQ(rg->ItemIndex(), 3);
    user::Key(VK_DOWN);  // the last one stays
    user::Key(VK_UP);
    EXPECT_EQ(rg->ItemIndex(), 0);
    EXPECT_THROW(user::Select(rg, 2), ETestFailure);
    EXPECT_EQ(rg->ItemIndex(), 0);

    rg->SetItemIndex(1);  // code may still choose a disabled one
    user::Key(VK_UP);
    EXPECT_EQ(rg->ItemIndex(), 0);
    rg->SetItemEnabled(2, true);
    user::Select(rg, 2);
    EXPECT_EQ(clicks, (std::vector<int>{0, 3, 0, 1, 0, 2}));

    // From no choice an arrow lands on the first enabled one; the enabling survives new items.
    rg->SetItemEnabled(0, false);
    rg->SetItemIndex(-1);
    user::Key(VK_UP);
    EXPECT_EQ(rg->ItemIndex(), 2);
    rg->Items()->Add("Cheque");
    EXPECT_FALSE(rg->ItemEnabled(0));
    EXPECT_TRUE(rg->ItemEnabled(4));
    rg->Items()->Clear();
    rg->Items()->Add("Boleto");
    EXPECT_TRUE(rg->ItemEnabled(0));  // a new item starts enabled
    EXPECT_THROW(rg->SetItemEnabled(3, false), EListError);
}

namespace {
// Records the form it sits on as it goes.
class TEditQueAnota : public TEdit {
public:
    TEditQueAnota(TComponent* AOwner, std::vector<TCustomForm*>& Formas) : TEdit(AOwner), formas_(Formas) {}

protected:
    void Dismantle() override {
        formas_.push_back(GetParentForm(this));
        TEdit::Dismantle();
    }

private:
    std::vector<TCustomForm*>& formas_;
};
}  // namespace

// Windowed controls and forms are told apart as a dynamic_cast would, also while a form's
// parts are taken down: a control freed by the form's base destructor (a bare delete) finds
// no form above it any more, one freed by Free still finds it whole.
TEST_F(UiControls, ControlsKnowWhetherTheyAreWindowedOrAFormAsTheyComeAndGo) {
    auto* f = Create<TF_Janela>(Application);
    auto* painel = Make<TPanel>(f, f, "Painel1");
    auto* rotulo = Make<TLabel>(f, painel, "Label1");
    auto* edit = Make<TEdit>(f, painel, "Edit1");
    for (TControl* c : std::initializer_list<TControl*>{f, painel, rotulo, edit, f->B_Sair}) {
        EXPECT_EQ(c->IsWinControl(), dynamic_cast<TWinControl*>(c) != nullptr) << c->Name();
        EXPECT_EQ(c->IsForm(), dynamic_cast<TCustomForm*>(c) != nullptr) << c->Name();
        EXPECT_EQ(GetParentForm(c), f) << c->Name();
    }
    EXPECT_EQ(painel->ControlCount(), 2);
    EXPECT_EQ(edit->TabOrder(), 0);  // the label is no windowed sibling
    EXPECT_EQ(GetParentForm(Make<TEdit>(f, nullptr, "Solto")), nullptr);

    std::vector<TCustomForm*> formas;
    auto* g = Create<TF_Janela>(nullptr);
    Create<TEditQueAnota>(nullptr, formas)->SetParent(g);  // owned by none: its parent frees it
    g->Free();
    auto* h = Create<TF_Janela>(nullptr);
    Create<TEditQueAnota>(nullptr, formas)->SetParent(h);
    delete h;
    EXPECT_EQ(formas, (std::vector<TCustomForm*>{g, nullptr}));
}

// A parent of many children keeps them in creation order and its windowed ones in tab order
// through moves and children that leave, whichever of them goes.
TEST_F(UiControls, AParentOfManyChildrenKeepsTheirOrderAndTabOrderAsTheyMoveAndLeave) {
    auto* f = Create<TF_Janela>(Application);
    auto* painel = Make<TPanel>(f, f, "Painel1");
    std::vector<TEdit*> e;
    for (int i = 0; i < 7; ++i) {
        if (i == 2) Make<TLabel>(f, painel, "Rotulo");
        e.push_back(Make<TEdit>(f, painel, "E" + std::to_string(i)));
    }
    auto names = [&](bool tabs) {
        std::string s;
        if (tabs) {
            for (TWinControl* w : painel->TabList()) s += w->Name() + " ";
        } else {
            for (int i = 0; i < painel->ControlCount(); ++i) s += painel->Controls(i)->Name() + " ";
        }
        return s;
    };
    EXPECT_EQ(names(false), "E0 E1 Rotulo E2 E3 E4 E5 E6 ");
    e[6]->SetTabOrder(0);
    e[1]->SetTabOrder(5);
    e[3]->SetTabOrder(99);  // past the end: last
    EXPECT_EQ(names(true), "E6 E0 E2 E4 E1 E5 E3 ");
    EXPECT_EQ(e[4]->TabOrder(), 3);
    e[2]->SetParent(nullptr);
    e[0]->Free();
    e[5]->SetParent(f);
    EXPECT_EQ(names(false), "E1 Rotulo E3 E4 E6 ");
    EXPECT_EQ(names(true), "E6 E4 E1 E3 ");
    EXPECT_EQ(e[5]->TabOrder(), static_cast<int>(f->TabList().size()) - 1);
    e[2]->SetParent(painel);  // back in: last in both
    EXPECT_EQ(names(false), "E1 Rotulo E3 E4 E6 E2 ");
    EXPECT_EQ(names(true), "E6 E4 E1 E3 E2 ");
    f->Free();
}

TEST_F(UiControls, TheHostsHandsFindAComponentByItsNameDepthFirstThroughWhatTheFormsComponentsOwn) {
    // F_Janela owns a leaf and a box; the box owns a panel that owns "Alvo"; a second box owns
    // its own "Alvo" and "Raso". The first one met depth first is the one found.
    auto* f = Create<TF_Janela>(Application);
    Make<TEdit>(f, f, "Folha");
    auto* caixa = Make<TComponent>(f, nullptr, "Caixa");
    auto* painel = Make<TComponent>(caixa, nullptr, "Painel");
    auto* alvo = Make<TComponent>(painel, nullptr, "Alvo");
    auto* caixa2 = Make<TComponent>(f, nullptr, "Caixa2");
    Make<TComponent>(caixa2, nullptr, "Alvo");
    auto* raso = Make<TComponent>(caixa2, nullptr, "Raso");
    IAutomacao& a = Automacao();
    EXPECT_EQ(a.Busca(f, "Folha"), f->FindComponent("Folha"));
    EXPECT_EQ(a.Busca(f, "alvo"), alvo);
    EXPECT_EQ(a.Busca(f, "Raso"), raso);
    EXPECT_EQ(a.Busca(f, "Painel"), painel);
    EXPECT_EQ(a.Busca(f, "Nenhum"), nullptr);
    f->Free();
}

// Typing at the end of a text takes the short road (the text grows where it is kept); what a
// person and the form's handlers see must be what typing key by key always gave.
TEST_F(UiControls, TypingKeyByKeyGivesTheTextTheCaretAndTheChangesOfEachKey) {
    auto* f = Create<TF_Janela>(Application);
    auto* q = Make<TRxMemoryData>(f, nullptr, "Q_Obs");
    q->FieldDefs.Add("OBS", ftString, 60);
    q->Open();
    q->AppendRecord({""});
    auto* ds = Make<TDataSource>(f, nullptr, "DS_Obs");
    ds->SetDataSet(q);
    auto* edit = Make<TEdit>(f, f, "edtObs");
    auto* memo = Make<TMemo>(f, f, "mmObs");
    auto* dbedit = Make<TDBEdit>(f, f, "dbObs");
    dbedit->SetDataSource(ds);
    dbedit->SetDataField("OBS");
    auto* upper = Make<TEdit>(f, f, "edtCurto");
    upper->SetCharCase(ecUpperCase);
    upper->SetMaxLength(5);
    f->Show();

    // Each change shows the text up to the key that made it, its length in characters.
    for (TCustomEdit* e : std::initializer_list<TCustomEdit*>{edit, memo, dbedit}) {
        std::vector<std::string> seen;
        e->OnChange = [&](TObject*) { seen.push_back(e->Text()); };
        user::Fill(e, "pão");
        EXPECT_EQ(seen, (std::vector<std::string>{"p", "pã", "pão"})) << e->Name();
        EXPECT_EQ(e->SelStart(), 3) << e->Name();
        // The caret moved back: the next key goes where it is, and Backspace takes one character.
        user::Key(VK_HOME);
        user::Type("x");
        user::Key(VK_END);
        user::Type("\b!");
        EXPECT_EQ(e->Text(), "xpã!") << e->Name();
        EXPECT_EQ(e->SelStart(), 4) << e->Name();
        e->OnChange = nullptr;
    }
    EXPECT_EQ(q->FieldByName("OBS")->AsString(), "");  // a data-aware edit writes when it is left
    user::Focus(edit);
    EXPECT_EQ(q->FieldByName("OBS")->AsString(), "xpã!");

    // A memo's lines follow, also when they were read between two keys.
    user::Fill(memo, "linha um\rlinha");
    EXPECT_EQ(memo->Lines()->Count(), 2);
    EXPECT_EQ(memo->Lines()->Strings(1), "linha");
    user::Type(memo, " dois\rtrês");
    ASSERT_EQ(memo->Lines()->Count(), 3);
    EXPECT_EQ(memo->Lines()->Strings(1), "linha dois");
    EXPECT_EQ(memo->Lines()->Strings(2), "três");
    EXPECT_EQ(memo->Text(), "linha um\r\nlinha dois\r\ntrês");

    // The case and the limit of the field count characters, accents included.
    user::Fill(upper, "ação livre");
    EXPECT_EQ(upper->Text(), "AÇÃO ");
    user::Type("\b\bÉ");
    EXPECT_EQ(upper->Text(), "AÇÃÉ");
}
