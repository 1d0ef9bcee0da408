/*
 * Stands in for the person at the screen by answering dialogs from a queue of expectations filled
 * beforehand. Each dialog call takes the front entry, which must be of its kind, compares the
 * details, and returns the scripted answer or fails by reporting and throwing ETestFailure. Shell
 * requests and print jobs are recorded without touching the queue. The object installs itself as
 * driver when constructed; when destroyed it reports leftover expectations and puts the former
 * driver back.
 */
#include "platform/ui/ScriptedDriver.h"

#include <iostream>

#include "platform/rtl/SysUtils.h"

namespace vs::ui {

namespace {

std::string ButtonsText(TMsgDlgButtons b) {
    // Indexed by the button's enum value, so the order must be that of TMsgDlgBtn with mbYes at 0.
    static const char* names[] = {"Yes", "No", "OK", "Cancel", "Abort", "Retry", "Ignore", "All", "NoToAll", "YesToAll", "Help", "Close"};
    std::string s;
    for (int i = mbYes; i <= mbClose; ++i)
        if (b.Contains(static_cast<TMsgDlgBtn>(i))) {
            if (!s.empty()) s += ",";
            s += names[i];
        }
    return "[" + s + "]";
}

std::string DescribeMessage(const MessageRequest& r) {
    return "message box (" + std::string(MsgDlgTypeName(r.Type)) + ", " + ButtonsText(r.Buttons) + ") \"" + r.Caption +
           "\": \"" + r.Text + "\"";
}

bool ResultIsAButton(TModalResult r, TMsgDlgButtons b) {
    for (int i = mbYes; i <= mbClose; ++i)
        if (b.Contains(static_cast<TMsgDlgBtn>(i)) && ModalResultOf(static_cast<TMsgDlgBtn>(i)) == r) return true;
    return false;
}

}  // namespace

std::string DescribeForm(const TCustomForm& Form) {
    return Form.Name() + " (" + Form.ClassName() + ") \"" + Form.Caption() + "\"";
}

std::string TScriptedDriver::Expectation::Describe() const {
    switch (kind_) {
        case Kind::Message: {
            std::string s = "message box ";
            if (type_) s += "(" + std::string(MsgDlgTypeName(*type_)) + ") ";
            return s + (containing_ ? "containing \"" : "\"") + text_ + "\"";
        }
        case Kind::Modal: return "modal form " + text_;
        case Kind::Input: return "input box" + (text_.empty() ? std::string() : " \"" + text_ + "\"");
        case Kind::OpenDialog: return "open dialog" + (text_.empty() ? std::string() : " \"" + text_ + "\"");
        case Kind::SaveDialog: return "save dialog" + (text_.empty() ? std::string() : " \"" + text_ + "\"");
        case Kind::Folder: return "folder dialog" + (text_.empty() ? std::string() : " \"" + text_ + "\"");
        case Kind::PrintDialog: return "printer dialog";
    }
    return "?";
}

TScriptedDriver::TScriptedDriver(FailureSink Sink) : sink_(std::move(Sink)) { previous_ = SetDriver(this); }

TScriptedDriver::~TScriptedDriver() {
    // Verify goes through Report and not Fail, as an exception leaving a destructor would end the
    // program. Nested drivers must go in reverse order of creation, or SetDriver restores the
    // wrong one.
    Verify();
    SetDriver(previous_);
}

void TScriptedDriver::Report(const std::string& message) {
    if (sink_)
        sink_(message);
    else
        std::cerr << "[ui script] " << message << '\n';
}

void TScriptedDriver::Fail(const std::string& message) {
    // Reported before the throw, so the failure is on record even if code on the way to the test
    // catches the exception.
    Report(message);
    throw ETestFailure(message);
}

void TScriptedDriver::Verify() {
    if (queue_.empty()) return;
    std::string s = "expected but never shown:";
    for (const Expectation& e : queue_) s += "\n  " + e.Describe();
    // Emptied so that a second call, such as the destructor's after an explicit Verify, does not
    // report the same entries again.
    queue_.clear();
    Report(s);
}

// The reference lets the caller refine the entry while it is queued; it is no longer valid once
// Take has popped the entry.
TScriptedDriver::Expectation& TScriptedDriver::Push(Kind k, std::string text) {
    queue_.emplace_back();
    Expectation& e = queue_.back();
    e.kind_ = k;
    e.text_ = std::move(text);
    return e;
}

TScriptedDriver::Expectation& TScriptedDriver::ExpectMessage(std::string Text) { return Push(Kind::Message, std::move(Text)); }

TScriptedDriver::Expectation& TScriptedDriver::ExpectModal(std::string ClassOrName, ModalHandler Handler) {
    Expectation& e = Push(Kind::Modal, ClassOrName);
    e.handler_ = std::move(Handler);
    // The name is captured by value because the match runs later, when the form opens. Either the
    // class or the form name may fit, ignoring case.
    e.match_ = [ClassOrName](TCustomForm& f) {
        return SameText(f.ClassName(), ClassOrName) || SameText(f.Name(), ClassOrName);
    };
    return e;
}

TScriptedDriver::Expectation& TScriptedDriver::ExpectInput(std::string Prompt) { return Push(Kind::Input, std::move(Prompt)); }

TScriptedDriver::Expectation& TScriptedDriver::ExpectOpenDialog(std::string Title) {
    return Push(Kind::OpenDialog, std::move(Title));
}

TScriptedDriver::Expectation& TScriptedDriver::ExpectSaveDialog(std::string Title) {
    return Push(Kind::SaveDialog, std::move(Title));
}

TScriptedDriver::Expectation& TScriptedDriver::ExpectFolder(std::string Caption) {
    return Push(Kind::Folder, std::move(Caption));
}

TScriptedDriver::Expectation TScriptedDriver::Take(Kind k, const std::string& what) {
    // Order is strict: only the front entry counts. On a wrong kind it stays queued, so Verify
    // lists it too. Fail throws, so front() is not reached on an empty queue.
    if (queue_.empty()) Fail("unexpected " + what + " (nothing more was expected)");
    if (queue_.front().kind_ != k) Fail("unexpected " + what + " (expected: " + queue_.front().Describe() + ")");
    // Moved out and popped before meanwhile_ runs, so a dialog raised from there meets the next
    // entry, not this one again.
    Expectation e = std::move(queue_.front());
    queue_.pop_front();
    if (e.meanwhile_) e.meanwhile_();
    return e;
}

TModalResult TScriptedDriver::Message(const MessageRequest& Request) {
    // Recorded before the checks, so an unexpected box is on the list too.
    messages_.push_back(Request);
    std::string what = DescribeMessage(Request);
    Expectation e = Take(Kind::Message, what);
    // Empty text is no wildcard here, unlike in the input, file and folder dialogs: without
    // containing_ it matches only an empty message. Type, buttons and caption are compared only if
    // given.
    bool textOk = e.containing_ ? Request.Text.find(e.text_) != std::string::npos : Request.Text == e.text_;
    if (!textOk || (e.type_ && *e.type_ != Request.Type) || (e.buttons_ && *e.buttons_ != Request.Buttons) ||
        (e.caption_ && *e.caption_ != Request.Caption))
        Fail("unexpected " + what + " (expected: " + e.Describe() +
             (e.buttons_ ? " with " + ButtonsText(*e.buttons_) : std::string()) +
             (e.caption_ ? " captioned \"" + *e.caption_ + "\"" : std::string()) + ")");
    // Without a scripted answer the default button is pressed. The result must belong to a button
    // shown: mrYes for a box with only OK fails.
    TModalResult r = e.result_ ? *e.result_ : ModalResultOf(Request.DefaultButton);
    if (!ResultIsAButton(r, Request.Buttons))
        Fail("answer " + std::string(ModalResultName(r)) + " is not a button of " + what);
    return r;
}

void TScriptedDriver::RunModal(TCustomForm& Form) {
    std::string what = "modal form " + DescribeForm(Form);
    Expectation e = Take(Kind::Modal, what);
    if (!e.match_(Form)) Fail("unexpected " + what + " (expected: " + e.Describe() + ")");
    // The handler plays the user on the form; without one the call returns at once and nothing
    // here sets ModalResult.
    if (e.handler_) e.handler_(Form);
}

void TScriptedDriver::ModalLeftOpen(TCustomForm& Form) {
    Report("modal form " + DescribeForm(Form) + " is still open after its handler (ModalResult " +
           ModalResultName(Form.ModalResult()) + "); it was closed with mrCancel");
}

bool TScriptedDriver::Input(InputRequest& Request) {
    std::string what = "input box \"" + Request.Caption + "\": \"" + Request.Prompt + "\"";
    Expectation e = Take(Kind::Input, what);
    if (!e.text_.empty() && e.text_ != Request.Prompt) Fail("unexpected " + what + " (expected: " + e.Describe() + ")");
    // An entry without values counts as cancelled, and Request.Value keeps what it had.
    if (e.cancel_ || e.values_.empty()) return false;
    Request.Value = e.values_.front();
    return true;
}

bool TScriptedDriver::FileDialog(FileDialogRequest& Request, std::vector<std::string>& Files) {
    bool open = Request.Kind == FileDialogKind::Open;
    std::string what = std::string(open ? "open" : "save") + " dialog \"" + Request.Title + "\"";
    Expectation e = Take(open ? Kind::OpenDialog : Kind::SaveDialog, what);
    if (!e.text_.empty() && e.text_ != Request.Title) Fail("unexpected " + what + " (expected: " + e.Describe() + ")");
    if (e.cancel_ || e.values_.empty()) return false;
    // Checked before Files is written; a single file passes with or without MultiSelect.
    if (e.values_.size() > 1 && !Request.MultiSelect) Fail(what + " does not allow several files");
    Files = e.values_;
    return true;
}

bool TScriptedDriver::SelectFolder(FolderRequest& Request) {
    std::string what = "folder dialog \"" + Request.Caption + "\"";
    Expectation e = Take(Kind::Folder, what);
    if (!e.text_.empty() && e.text_ != Request.Caption) Fail("unexpected " + what + " (expected: " + e.Describe() + ")");
    if (e.cancel_ || e.values_.empty()) return false;
    Request.Directory = e.values_.front();
    return true;
}

TScriptedDriver::Expectation& TScriptedDriver::ExpectPrintDialog() { return Push(Kind::PrintDialog, ""); }

bool TScriptedDriver::PrintDialog(PrintDialogRequest& Request) {
    Expectation e = Take(Kind::PrintDialog, "printer dialog");
    if (e.cancel_) return false;
    // An entry without values still accepts the dialog and leaves Request.Printer as it came,
    // where the input, file and folder dialogs would return a cancel.
    if (!e.values_.empty()) Request.Printer = e.values_.front();
    return true;
}

bool TScriptedDriver::Shell(const ShellRequest& Request) {
    // Nothing is started: the request is only stored, and shellSucceeds_ decides the answer.
    shells_.push_back(Request);
    return shellSucceeds_;
}

void TScriptedDriver::Print(const PrintJob& Job) { prints_.push_back(Job); }

}  // namespace vs::ui
