/*
 * Answers the program's requests to a person when nobody is there, and decides which driver gets
 * them. Callers reach the current driver through Driver(), which falls back to one shared headless
 * instance while gDriver is null. That instance logs a line per request and returns a fixed answer
 * at once, so no call here waits. SetDriver swaps the pointer without taking ownership of the
 * object behind it.
 */
#include "platform/ui/UIDriver.h"

#include <iostream>

#include "platform/data/WriteTransactions.h"
#include "platform/ui/ButtonNames.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WriteCheck.h"

namespace vs::ui {

IUIDriver::~IUIDriver() = default;

namespace internal {
void CheckNotInWrite(const char* kind, const std::string& what) {
    // The count is tested first, so the description is built only while a write transaction is
    // open.
    if (vs::data::WriteTransactionsOpen() <= 0) return;
    vs::data::CheckNoWriteTransaction(std::string("a ") + kind + " (" + what + ")");
}
}  // namespace internal

namespace {

THeadlessDriver& Headless() {
    // Built at the first call and kept until the program ends, so its clipboard text outlasts a
    // period in which another driver was installed.
    static THeadlessDriver d;
    return d;
}

IUIDriver* gDriver = nullptr;

std::ostream& Log() { return std::clog << "[ui] "; }

}  // namespace

const char* ButtonName(TMsgDlgBtn b) {
    switch (b) {
        case mbYes: return "Yes";
        case mbNo: return "No";
        case mbOK: return "OK";
        case mbCancel: return "Cancel";
        case mbAbort: return "Abort";
        case mbRetry: return "Retry";
        case mbIgnore: return "Ignore";
        case mbAll: return "All";
        case mbNoToAll: return "NoToAll";
        case mbYesToAll: return "YesToAll";
        case mbHelp: return "Help";
        case mbClose: return "Close";
    }
    return "?";
}

IUIDriver& Driver() { return gDriver ? *gDriver : Headless(); }

// Passing the returned pointer back restores the earlier state; a null result means the headless
// driver was in use, and null brings it back.
IUIDriver* SetDriver(IUIDriver* driver) {
    IUIDriver* old = gDriver;
    gDriver = driver;
    return old;
}

TMsgDlgBtn DefaultButtonOf(TMsgDlgButtons buttons) {
    if (buttons.Contains(mbOK)) return mbOK;
    if (buttons.Contains(mbYes)) return mbYes;
    // Walks the enumeration, so "first" means lowest enumerator value, not the order in which the
    // caller added buttons. An empty set falls through to mbOK.
    for (int b = mbYes; b <= mbClose; ++b)
        if (buttons.Contains(static_cast<TMsgDlgBtn>(b))) return static_cast<TMsgDlgBtn>(b);
    return mbOK;
}

TModalResult THeadlessDriver::Message(const MessageRequest& Request) {
    // The requested default counts only if the box has that button. A Yes/No box that leaves
    // DefaultButton at mbOK therefore answers Yes.
    TMsgDlgBtn b = Request.Buttons.Contains(Request.DefaultButton) ? Request.DefaultButton
                                                                    : DefaultButtonOf(Request.Buttons);
    Log() << "message (" << MsgDlgTypeName(Request.Type) << ") " << Request.Caption << ": " << Request.Text
          << " -> " << ButtonName(b) << '\n';
    return ModalResultOf(b);
}

void THeadlessDriver::RunModal(TCustomForm& Form) {
    Log() << "modal form " << Form.Name() << " (" << Form.ClassName() << ") \"" << Form.Caption()
          << "\": nobody to answer, closed with Cancel\n";
    Form.SetModalResult(mrCancel);
}

void THeadlessDriver::ModalLeftOpen(TCustomForm& Form) {
    Log() << "modal form " << Form.Name() << " refused to close; closed with Cancel\n";
}

bool THeadlessDriver::Input(InputRequest& Request) {
    Log() << "input " << Request.Caption << ": " << Request.Prompt << " -> cancelled\n";
    return false;
}

bool THeadlessDriver::FileDialog(FileDialogRequest& Request, std::vector<std::string>&) {
    Log() << (Request.Kind == FileDialogKind::Open ? "open" : "save") << " dialog " << Request.Title
          << " -> cancelled\n";
    return false;
}

bool THeadlessDriver::SelectFolder(FolderRequest& Request) {
    Log() << "folder dialog " << Request.Caption << " -> cancelled\n";
    return false;
}

bool THeadlessDriver::PrintDialog(PrintDialogRequest&) {
    Log() << "printer dialog -> cancelled\n";
    return false;
}

bool THeadlessDriver::Shell(const ShellRequest& Request) {
    Log() << "shell " << (Request.Operation.empty() ? "open" : Request.Operation) << ' ' << Request.File << ' '
          << Request.Parameters << '\n';
    return true;
}

void THeadlessDriver::Print(const PrintJob& Job) {
    Log() << "print \"" << Job.Title << "\" on " << (Job.Printer.empty() ? "the default printer" : Job.Printer)
          << ", " << Job.Pages << " page(s), " << Job.Copies << " cop(y/ies)\n";
}

}  // namespace vs::ui
