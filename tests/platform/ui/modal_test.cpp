/*
 * Checks how modal forms, message boxes and the other dialogs run when a script answers them
 * instead of a person. A test first queues what it expects, then acts as the user; each dialog
 * that opens takes the next expectation, so the order of the queue is the order of the dialogs.
 * TF_Lista opens TF_Dialogo from a click, which puts a modal loop, a close question and a deferred
 * release on one path. The last two tests leave the fixture aside and use a driver with its own
 * failure list, then the driver that works without a script.
 */
#include <gtest/gtest.h>

#include "platform/ui/Clipbrd.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ShellAPI.h"
#include "platform/ui/testing/GTestUI.h"
#include "tests/platform/ui/TestForms.h"

using namespace vs::ui;

namespace {

// A small OK/Cancel dialog that asks before closing with unsaved text and frees itself.
class TF_Dialogo : public TF_Janela {
public:
    explicit TF_Dialogo(TComponent* AOwner) : TF_Janela(AOwner) {
        SetName("F_Dialogo");
        Edit1 = Make<TEdit>(this, this, "Edit1");
        B_OK = Make<TButton>(this, this, "B_OK");
        B_OK->SetModalResult(mrOk);
        // Asks only when text would be lost. With "abc" typed, OK closes at once because
        // ModalResult is already mrOk; Esc brings the question, where Cancel keeps the form open
        // and Yes or No lets it close.
        OnCloseQuery = [this](TObject*, bool& CanClose) {
            if (ModalResult() == mrOk || Edit1->Text().empty()) return;
            int r = MessageDlg("Dados alterados. Deseja gravar o registro?", mtConfirmation, mbYesNoCancel);
            CanClose = r != mrCancel;
        };
        OnClose = [](TObject*, TCloseAction& Action) { Action = caFree; };
        // Counts in a static member because the instance is gone by the time the test looks.
        OnDestroy = [](TObject*) { ++destroyed; };
    }
    TEdit* Edit1;
    TButton* B_OK;
    static inline int destroyed = 0;
};

// The calling screen: its button opens the dialog and takes the typed text on OK.
class TF_Lista : public TF_Janela {
public:
    explicit TF_Lista(TComponent* AOwner) : TF_Janela(AOwner) {
        SetName("F_Lista");
        B_Filtro = Make<TButton>(this, this, "B_Filtro");
        Resultado = Make<TLabel>(this, this, "Resultado");
        B_Filtro->OnClick = [this](TObject*) {
            // Owned by the list, so that the dialog can reach it through Owner() and FindComponent
            // can tell whether the dialog still exists.
            auto* d = Create<TF_Dialogo>(this);
            int r = d->ShowModal();
            // Reading Edit1 after ShowModal relies on caFree putting off the release: the dialog
            // must live until this handler has ended.
            Resultado->SetCaption(r == mrOk ? d->Edit1->Text() : std::string(ModalResultName(r)));
        };
        OnActivate = [this](TObject*) { ++activations; };
    }
    TButton* B_Filtro;
    TLabel* Resultado;
    int activations = 0;
};

class UiModal : public UiTest {};

}  // namespace

TEST_F(UiModal, ScriptedModalFormIsDrivenClosedAndReleased) {
    auto* lista = Create<TF_Lista>(Application);
    lista->Show();
    // The counter is shared by all instances and outlives each test, so it starts again from zero
    // here.
    TF_Dialogo::destroyed = 0;
    // The script is queued before the click, since the click does not return until the dialog has
    // closed.
    ui.ExpectModal<TF_Dialogo>([](TF_Dialogo& d) {
        EXPECT_EQ(Screen->ActiveForm(), &d);
        EXPECT_TRUE(d.Edit1->Focused());
        user::Type("abc");
        // A person cannot reach the list behind the modal dialog.
        EXPECT_THROW(user::Click(static_cast<TF_Lista*>(d.Owner())->B_Filtro), ETestFailure);
        user::Click(d.B_OK);
        EXPECT_FALSE(d.Visible());
    });
    // Taken after Show, whose own activation must not be counted; the one more expected below
    // comes from the dialog's closing.
    int before = lista->activations;
    user::Click(lista->B_Filtro);
    EXPECT_EQ(lista->Resultado->Caption(), "abc");
    EXPECT_EQ(TF_Dialogo::destroyed, 1);  // caFree: freed once the click was over
    EXPECT_EQ(lista->FindComponent("F_Dialogo"), nullptr);
    EXPECT_EQ(Screen->ActiveForm(), lista);
    EXPECT_EQ(lista->activations, before + 1);  // the list is active again
}

TEST_F(UiModal, CloseQuestionAnsweredInOrderKeepsOrClosesTheDialog) {
    auto* lista = Create<TF_Lista>(Application);
    lista->Show();
    ui.ExpectModal("TF_Dialogo", [this](TCustomForm& f) {
        auto& d = static_cast<TF_Dialogo&>(f);
        user::Type(d.Edit1, "xyz");
        // Queued inside the running handler, just before the key that raises the question. The
        // outer modal expectation is already in use, so this one is next in line.
        ui.ExpectMessage("Dados alterados. Deseja gravar o registro?")
            .Type(mtConfirmation)
            .Buttons(mbYesNoCancel)
            .Answer(mrCancel);
        user::Key(VK_ESCAPE);  // Sair1 -> B_Sair -> Close -> the question -> Cancel
        EXPECT_TRUE(d.Visible());
        EXPECT_EQ(d.Edit1->Text(), "xyz");
        // Containing() accepts a part of the text, so the opening words are enough to match the
        // whole question.
        ui.ExpectMessage("Dados alterados").Containing().Answer(mrNo);
        user::CloseForm(&d);
    });
    user::Click(lista->B_Filtro);
    EXPECT_EQ(lista->Resultado->Caption(), "mrCancel");
    // One question answered with Cancel and one with No; both stay on record.
    EXPECT_EQ(ui.Messages().size(), 2u);
}

TEST_F(UiModal, ExceptionsOfHandlersReachTheApplicationHandler) {
    auto* lista = Create<TF_Lista>(Application);
    lista->Show();
    lista->B_Filtro->OnClick = [](TObject*) { throw EConvertError("'x' is not a valid integer value"); };
    // Without a handler the default box shows the message with a full stop, as Delphi does.
    ui.ExpectMessage("'x' is not a valid integer value.").Type(mtError).Caption(Application->Title());
    user::Click(lista->B_Filtro);

    std::string seen;
    Application->OnException = [&](TObject*, Exception& E) { seen = E.ClassName() + std::string(": ") + E.Message; };
    user::Click(lista->B_Filtro);
    EXPECT_EQ(seen, "EConvertError: 'x' is not a valid integer value");
    // Emptied so that the text of the previous exception cannot pass for a report of the Abort
    // that follows.
    seen.clear();
    lista->B_Filtro->OnClick = [](TObject*) { Abort(); };  // silent
    user::Click(lista->B_Filtro);
    EXPECT_EQ(seen, "");
}

TEST_F(UiModal, DialogsAreAnsweredFromTheScript) {
    // The whole queue is laid down first and is used up in the order of the calls below. Texts
    // given to an expectation are checked; one without a text takes what comes.
    ui.ExpectInput("Motivo").Answer("duplicada");
    ui.ExpectInput().Cancel();
    ui.ExpectSaveDialog("Exportar dados do grid").Answer("/tmp/grade");
    ui.ExpectOpenDialog().Answer(std::vector<std::string>{"/x/a.xml", "/x/b.xml"});
    ui.ExpectFolder().Answer("/tmp/xml");
    ui.ExpectMessage("Exportação do grid concluída.").Type(mtInformation);
    ui.ExpectPrintDialog().Answer("Matricial");
    ui.ExpectPrintDialog().Cancel();

    EXPECT_EQ(InputBox("Cancelar", "Motivo", ""), "duplicada");
    // A cancelled query must leave the caller's variable as it was, hence a value that can be
    // recognised.
    std::string v = "keep";
    EXPECT_FALSE(InputQuery("Outro", "Qualquer", v));
    EXPECT_EQ(v, "keep");
    TSaveDialog save(nullptr);
    save.SetTitle("Exportar dados do grid");
    save.SetDefaultExt("Null");  // a name typed without extension gets it
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName(), "/tmp/grade.Null");
    TOpenDialog open(nullptr);
    // Adds multiple selection to the options already set; the scripted answer holds two files.
    open.SetOptions(open.Options() + TOpenOptions{ofAllowMultiSelect});
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(open.Files()->Count(), 2);
    std::string dir;
    EXPECT_TRUE(SelectDirectory("Pasta", "", dir));
    EXPECT_EQ(dir, "/tmp/xml");
    EXPECT_EQ(MessageDlg("Exportação do grid concluída.", mtInformation, {mbOK}), mrOk);
    TPrintDialog print(nullptr);
    ASSERT_TRUE(print.Execute());
    EXPECT_EQ(print.Printer(), "Matricial");
    EXPECT_FALSE(print.Execute());

    // Shell opening and the clipboard need no answer; the test sees what happened.
    EXPECT_GT(ShellExecute(nullptr, "open", "/tmp/danfe.pdf", "", "", SW_SHOWNORMAL), 32);
    // A result above 32 is ShellExecute's sign of success; here the request is only recorded, with
    // its file.
    ASSERT_EQ(ui.ShellRequests().size(), 1u);
    EXPECT_EQ(ui.ShellRequests()[0].File, "/tmp/danfe.pdf");
    Clipboard()->SetAsText("****** Mensagem Exibida ******");
    EXPECT_EQ(Clipboard()->AsText(), "****** Mensagem Exibida ******");
}

// The scripted driver with a sink of its own, to check what it reports.
TEST(UiScript, UnexpectedMismatchedAndLeftoverDialogsAreReportedWithTheirText) {
    ResetState();
    std::vector<std::string> failures;
    {
        // The driver lives in this inner block because leftovers are reported when it is
        // destroyed. The list of failures is declared outside so that it can be read afterwards.
        TScriptedDriver ui([&](const std::string& m) { failures.push_back(m); });
        EXPECT_THROW(MessageDlg("Data/hora do servidor é muito diferente do computador local.", mtWarning, {mbOK}),
                     ETestFailure);
        ui.ExpectMessage("Deseja excluir registro?").Answer(mrYes);
        EXPECT_THROW(MessageDlg("Deseja excluir o item?", mtConfirmation, mbYesNo), ETestFailure);
        ui.ExpectMessage("Confirma?").Answer(mrOk);  // not a button of a Yes/No box
        EXPECT_THROW(MessageDlg("Confirma?", mtConfirmation, mbYesNo), ETestFailure);
        // The form shown below is a TF_Janela, so the class name does not match. The expectation
        // is used up all the same: the final report names only the input box.
        ui.ExpectModal("TF_Outro", nullptr);
        auto* f = Create<TF_Janela>(Application);
        EXPECT_THROW(f->ShowModal(), ETestFailure);
        EXPECT_FALSE(f->Visible());
        ui.ExpectModal("F_Janela", [](TCustomForm&) {});  // does nothing: the form stays open
        // A handler that leaves its form open gets a failure reported, and the form is closed with
        // mrCancel so that ShowModal can return.
        EXPECT_EQ(f->ShowModal(), mrCancel);
        ui.ExpectInput("Nunca");
    }
    // In order: a box with nothing expected, a wrong text, an answer without a button, a wrong
    // form, a form left open, and the input box that never came.
    ASSERT_EQ(failures.size(), 6u);
    EXPECT_NE(failures[0].find("(warning, [OK]) \"Aviso\": \"Data/hora do servidor é muito diferente do computador local.\""),
              std::string::npos);
    EXPECT_NE(failures[0].find("nothing more was expected"), std::string::npos);
    EXPECT_NE(failures[1].find("Deseja excluir o item?"), std::string::npos);
    EXPECT_NE(failures[1].find("expected: message box \"Deseja excluir registro?\""), std::string::npos);
    EXPECT_NE(failures[2].find("answer mrOk is not a button"), std::string::npos);
    EXPECT_NE(failures[3].find("F_Janela (TF_Janela) \"Janela\""), std::string::npos);
    EXPECT_NE(failures[4].find("still open after its handler"), std::string::npos);
    EXPECT_NE(failures[5].find("expected but never shown:\n  input box \"Nunca\""), std::string::npos);
    ResetState();
}

TEST(UiScript, HeadlessDriverAnswersWithTheDefaultButtonAndCancelsTheRest) {
    ResetState();
    ASSERT_EQ(&Driver(), &Driver());  // no scripted driver installed here
    EXPECT_EQ(MessageDlg("Deseja excluir registro?", mtConfirmation, mbYesNo), mrYes);
    // The last argument names the default button and overrides the choice of Yes seen above.
    EXPECT_EQ(MessageDlg("Continuar?", mtConfirmation, mbYesNoCancel, 0, mbCancel), mrCancel);
    // MB_DEFBUTTON2 makes the second button of Yes/No the default, so the answer is IDNO.
    EXPECT_EQ(Application->MessageBox("Gravar?", "Atenção", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), IDNO);
    std::string v = "x";
    EXPECT_FALSE(InputQuery("c", "p", v));
    auto* f = Create<TF_Janela>(Application);
    EXPECT_EQ(f->ShowModal(), mrCancel);
    ResetState();
}
