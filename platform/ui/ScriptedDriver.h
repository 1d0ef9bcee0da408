#pragma once
// The scripted UI driver for tests. Creating one installs it (the previous driver comes back
// when it goes). Every dialog and modal form the code under test raises must have been
// expected, in order:
//
//     vs::ui::TScriptedDriver ui(sink);
//     ui.ExpectMessage("Deseja excluir registro?").Type(mtConfirmation).Answer(mrYes);
//     ui.ExpectModal<TF_Filtro>([](TF_Filtro& f) { vs::ui::user::Click(f.B_OK); });
//     ui.ExpectInput("Motivo").Answer("duplicada");
//     ui.ExpectSaveDialog().Answer("/tmp/grid.xlsx");
//     ui.ExpectPrintDialog();
//
// A message is matched by its exact text (.Containing() matches a part), and by type, buttons
// and caption when given; unanswered, it returns its default button. A modal form is matched by
// its class name or its component name; its handler acts on the form (user actions or setting
// ModalResult) and must leave it closed. Anything unexpected or mismatched is reported to the
// failure sink with the dialog's text and thrown as ETestFailure; expectations left over are
// reported when the driver goes (or at Verify()). Shell requests, print jobs and every message
// shown are recorded for the test to look at; the clipboard is kept here.
//
// With GoogleTest, use vs::ui::TGTestDriver from platform/ui/testing/GTestUI.h, whose sink is
// ADD_FAILURE.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/UIDriver.h"

namespace vs::ui {

class TScriptedDriver : public IUIDriver {
public:
    using FailureSink = std::function<void(const std::string& Message)>;
    using ModalHandler = std::function<void(TCustomForm& Form)>;

    enum class Kind { Message, Modal, Input, OpenDialog, SaveDialog, Folder, PrintDialog };

    class Expectation {
    public:
        // Message boxes.
        Expectation& Type(TMsgDlgType t) { type_ = t; return *this; }
        Expectation& Buttons(TMsgDlgButtons b) { buttons_ = b; return *this; }
        Expectation& Caption(std::string c) { caption_ = std::move(c); return *this; }
        Expectation& Containing() { containing_ = true; return *this; }
        Expectation& Answer(TModalResult r) { result_ = r; return *this; }
        // Input (the typed text), file dialogs (the chosen file), folder (the chosen folder).
        Expectation& Answer(std::string value) { values_ = {std::move(value)}; cancel_ = false; return *this; }
        Expectation& Answer(const char* value) { return Answer(std::string(value)); }
        // Open dialog with several files.
        Expectation& Answer(std::vector<std::string> files) { values_ = std::move(files); cancel_ = false; return *this; }
        Expectation& Cancel() { cancel_ = true; return *this; }
        // Something that happens elsewhere while the user looks at this dialog (another station).
        Expectation& While(std::function<void()> meanwhile) { meanwhile_ = std::move(meanwhile); return *this; }
        std::string Describe() const;

    private:
        friend class TScriptedDriver;
        Kind kind_ = Kind::Message;
        std::string text_;  // message text, modal form's class or name, input prompt, dialog title
        bool containing_ = false;
        std::optional<TMsgDlgType> type_;
        std::optional<TMsgDlgButtons> buttons_;
        std::optional<std::string> caption_;
        std::optional<TModalResult> result_;
        ModalHandler handler_;
        std::function<bool(TCustomForm&)> match_;
        std::vector<std::string> values_;
        bool cancel_ = false;
        std::function<void()> meanwhile_;
    };

    explicit TScriptedDriver(FailureSink Sink = {});
    ~TScriptedDriver() override;
    TScriptedDriver(const TScriptedDriver&) = delete;
    TScriptedDriver& operator=(const TScriptedDriver&) = delete;

    Expectation& ExpectMessage(std::string Text);
    Expectation& ExpectModal(std::string ClassOrName, ModalHandler Handler);
    template <class F>
    Expectation& ExpectModal(std::function<void(F&)> Handler);
    template <class F, class H>
    Expectation& ExpectModal(H Handler) {
        return ExpectModal<F>(std::function<void(F&)>(std::move(Handler)));
    }
    // Prompt: matched exactly unless empty (any prompt).
    Expectation& ExpectInput(std::string Prompt = "");
    // Title: matched exactly unless empty (any title).
    Expectation& ExpectOpenDialog(std::string Title = "");
    Expectation& ExpectSaveDialog(std::string Title = "");
    Expectation& ExpectFolder(std::string Caption = "");
    // Confirmed unless .Cancel(); .Answer("printer") picks a printer.
    Expectation& ExpectPrintDialog();

    // Expectations not yet met.
    int Pending() const { return static_cast<int>(queue_.size()); }
    // Reports the expectations left over (and forgets them).
    void Verify();

    // What was shown and done, for the test to look at.
    const std::vector<MessageRequest>& Messages() const { return messages_; }
    const std::vector<ShellRequest>& ShellRequests() const { return shells_; }
    const std::vector<PrintJob>& PrintJobs() const { return prints_; }
    // Whether the shell reports success (true unless a test wants it to fail).
    void SetShellSucceeds(bool v) { shellSucceeds_ = v; }

    // IUIDriver
    TModalResult Message(const MessageRequest& Request) override;
    void RunModal(TCustomForm& Form) override;
    void ModalLeftOpen(TCustomForm& Form) override;
    bool Input(InputRequest& Request) override;
    bool FileDialog(FileDialogRequest& Request, std::vector<std::string>& Files) override;
    bool SelectFolder(FolderRequest& Request) override;
    bool PrintDialog(PrintDialogRequest& Request) override;
    bool Shell(const ShellRequest& Request) override;
    void Print(const PrintJob& Job) override;
    std::string ClipboardText() override { return clipboard_; }
    void SetClipboardText(const std::string& Text) override { clipboard_ = Text; }

private:
    Expectation& Push(Kind k, std::string text);
    // Takes the next expectation when it is of kind k; otherwise reports and throws.
    Expectation Take(Kind k, const std::string& what);
    void Report(const std::string& message);
    [[noreturn]] void Fail(const std::string& message);

    FailureSink sink_;
    IUIDriver* previous_ = nullptr;
    std::deque<Expectation> queue_;
    std::vector<MessageRequest> messages_;
    std::vector<ShellRequest> shells_;
    std::vector<PrintJob> prints_;
    std::string clipboard_;
    bool shellSucceeds_ = true;
};

template <class F>
TScriptedDriver::Expectation& TScriptedDriver::ExpectModal(std::function<void(F&)> Handler) {
    // Matched by the class (a derived class matches too).
    Expectation& e = ExpectModal(ClassNameOf(typeid(F)), [Handler](TCustomForm& form) { Handler(dynamic_cast<F&>(form)); });
    e.match_ = [](TCustomForm& form) { return dynamic_cast<F*>(&form) != nullptr; };
    return e;
}

// The description of a form for failure messages: name (class) "caption".
std::string DescribeForm(const TCustomForm& Form);

}  // namespace vs::ui
