/*
 * Turns message boxes, input boxes and the file, folder and print dialogs into request records,
 * hands each to the UI driver and copies the answer back to the caller. The message functions meet
 * in Ask, which settles buttons, default and caption. CheckNotInWrite runs before each dialog
 * reaches the driver. A cancelled dialog leaves the caller's variables and the dialog object's
 * fields as they were. Clipboard access and ShellExecute go straight to the driver without that
 * check.
 */
#include "platform/ui/Dialogs.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ShellAPI.h"
#include "platform/ui/WriteCheck.h"

namespace {

std::string CaptionOf(TMsgDlgType t) {
    switch (t) {
        case mtWarning: return ByLanguage("Aviso", "Advertencia", "Warning");
        case mtError: return ByLanguage("Erro", "Error", "Error");
        case mtInformation: return ByLanguage("Informação", "Información", "Information");
        case mtConfirmation: return ByLanguage("Confirmação", "Confirmación", "Confirm");
        case mtCustom: break;
    }
    // Reached by mtCustom and by a value outside the enumeration, so a caption is returned in
    // every case.
    return Application->Title();
}

int Ask(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, TMsgDlgBtn def) {
    vs::ui::MessageRequest r;
    r.Type = DlgType;
    r.Buttons = Buttons.Empty() ? TMsgDlgButtons{mbOK} : Buttons;
    // A default that is not among the buttons is replaced: with {mbYes, mbNo} and mbOK asked for,
    // the result is mbYes. The test runs on r.Buttons because an empty Buttons has become {mbOK}
    // by then.
    r.DefaultButton = r.Buttons.Contains(def) ? def : vs::ui::DefaultButtonOf(r.Buttons);
    r.Caption = CaptionOf(DlgType);
    r.Text = Msg;
    vs::ui::internal::CheckNotInWrite("message box", r.Text);
    return vs::ui::Driver().Message(r);
}

}  // namespace

int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int) {
    return Ask(Msg, DlgType, Buttons, vs::ui::DefaultButtonOf(Buttons));
}

int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int, TMsgDlgBtn DefaultButton) {
    return Ask(Msg, DlgType, Buttons, DefaultButton);
}

int MessageDlgPos(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int, int, int) {
    // The help context and the position are dropped, so the box is the same one MessageDlg gives.
    return Ask(Msg, DlgType, Buttons, vs::ui::DefaultButtonOf(Buttons));
}

void ShowMessage(const std::string& Msg) { Ask(Msg, mtCustom, TMsgDlgButtons{mbOK}, mbOK); }

std::string InputBox(const std::string& ACaption, const std::string& APrompt, const std::string& ADefault) {
    std::string value = ADefault;
    if (InputQuery(ACaption, APrompt, value)) return value;
    return ADefault;
}

bool InputQuery(const std::string& ACaption, const std::string& APrompt, std::string& Value) {
    vs::ui::InputRequest r;
    r.Caption = ACaption;
    r.Prompt = APrompt;
    r.Value = Value;
    vs::ui::internal::CheckNotInWrite("input box", r.Caption);
    if (!vs::ui::Driver().Input(r)) return false;
    Value = r.Value;
    return true;
}

bool SelectDirectory(const std::string& Caption, const std::string& Root, std::string& Directory) {
    vs::ui::FolderRequest r;
    r.Caption = Caption;
    r.Root = Root;
    r.Directory = Directory;
    vs::ui::internal::CheckNotInWrite("folder dialog", r.Caption);
    if (!vs::ui::Driver().SelectFolder(r)) return false;
    Directory = r.Directory;
    return true;
}

// ---------------------------------------------------------------- file dialogs

TOpenDialog::TOpenDialog(TComponent* AOwner) : TCommonDialog(AOwner), files_(std::make_unique<TStringList>()) {}

TOpenDialog::~TOpenDialog() = default;

bool TOpenDialog::Execute() {
    vs::ui::FileDialogRequest r;
    r.Kind = Kind();
    r.Title = title_;
    r.InitialDir = initialDir_;
    r.FileName = fileName_;
    r.Filter = filter_;
    r.FilterIndex = filterIndex_;
    r.DefaultExt = defaultExt_;
    r.MultiSelect = options_.Contains(ofAllowMultiSelect);
    std::vector<std::string> chosen;
    vs::ui::internal::CheckNotInWrite("file dialog", r.Title);
    // An accepted dialog with no names counts as cancelled; past this line chosen has at least one
    // entry, which Strings(0) below depends on.
    if (!vs::ui::Driver().FileDialog(r, chosen) || chosen.empty()) return false;
    files_->Clear();
    for (std::string f : chosen) {
        if (!defaultExt_.empty()) {
            // Only the part after the last slash or backslash is searched for a dot. With the
            // extension "txt", "C:\data.old\report" becomes "C:\data.old\report.txt"; a search of
            // the whole path would stop at the folder's dot.
            std::string name = f.substr(f.find_last_of("/\\") == std::string::npos ? 0 : f.find_last_of("/\\") + 1);
            if (name.find('.') == std::string::npos) f += "." + defaultExt_;
        }
        files_->Add(f);
    }
    fileName_ = files_->Strings(0);
    filterIndex_ = r.FilterIndex;
    return true;
}

bool TPrintDialog::Execute() {
    vs::ui::PrintDialogRequest r;
    r.Printer = printer_;
    r.Copies = copies_;
    r.FromPage = fromPage_;
    r.ToPage = toPage_;
    r.MinPage = minPage_;
    r.MaxPage = maxPage_;
    vs::ui::internal::CheckNotInWrite("printer dialog", r.Printer);
    if (!vs::ui::Driver().PrintDialog(r)) return false;
    printer_ = r.Printer;
    copies_ = r.Copies;
    fromPage_ = r.FromPage;
    toPage_ = r.ToPage;
    return true;
}

// ---------------------------------------------------------------- clipboard, shell

std::string TClipboard::AsText() const { return vs::ui::Driver().ClipboardText(); }

void TClipboard::SetAsText(const std::string& Value) { vs::ui::Driver().SetClipboardText(Value); }

TClipboard* Clipboard() {
    // One object for the whole program, made on the first call; callers must not delete it.
    static TClipboard c;
    return &c;
}

std::intptr_t ShellExecute(void*, const std::string& Operation, const std::string& FileName,
                           const std::string& Parameters, const std::string& Directory, int ShowCmd) {
    vs::ui::ShellRequest r;
    r.Operation = Operation;
    r.File = FileName;
    r.Parameters = Parameters;
    r.Directory = Directory;
    r.ShowCmd = ShowCmd;
    // As with the Win32 function, a result above 32 means success. Any failure is reported as
    // SE_ERR_FNF, whatever the cause.
    return vs::ui::Driver().Shell(r) ? 42 : SE_ERR_FNF;
}
