#pragma once
// The UI driver: everything that waits for a person goes through it. Modal forms, message
// boxes, input boxes, open/save/folder dialogs, opening files with the shell, printing and the
// clipboard.
//
// The program runs with the headless driver unless another one is installed: it writes one
// line per request to the standard error stream and answers as a person who only ever presses
// Enter would: a message box returns its default button (OK when it has one, else Yes, else
// the first button), a modal form is closed with mrCancel, input, file, folder and printer
// dialogs are cancelled, shell opening and printing are logged and reported as done, and the clipboard is
// kept in memory. Tests install the scripted driver (ScriptedDriver.h) instead.

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Types.h"

class TCustomForm;

namespace vs::ui {

struct MessageRequest {
    TMsgDlgType Type = mtCustom;
    TMsgDlgButtons Buttons{mbOK};
    TMsgDlgBtn DefaultButton = mbOK;
    std::string Caption;
    std::string Text;
};

struct InputRequest {
    std::string Caption;
    std::string Prompt;
    std::string Value;  // the proposed text; the answer on OK
};

enum class FileDialogKind { Open, Save };

struct FileDialogRequest {
    FileDialogKind Kind = FileDialogKind::Open;
    std::string Title;
    std::string InitialDir;
    std::string FileName;  // proposed name
    std::string Filter;    // "Text (*.txt)|*.txt|All|*.*"
    int FilterIndex = 1;
    std::string DefaultExt;
    bool MultiSelect = false;
};

struct FolderRequest {
    std::string Caption;
    std::string Root;
    std::string Directory;  // the proposed folder; the answer on OK
};

struct ShellRequest {
    std::string Operation;  // "open", "print", "runas", "" (the default verb)
    std::string File;
    std::string Parameters;
    std::string Directory;
    int ShowCmd = 1;
};

// The printer dialog: the proposal going in, the person's choice coming out.
struct PrintDialogRequest {
    std::string Printer;  // "" for the default printer
    int Copies = 1;
    int FromPage = 0;
    int ToPage = 0;
    int MinPage = 0;
    int MaxPage = 0;
};

// A finished print job, as a person would find it in the printer's tray.
struct PrintJob {
    std::string Title;
    std::string Printer;  // "" for the default printer
    int Copies = 1;
    int Pages = 0;
    std::string Content;  // the printed text, or the file that was printed
    // Pages laid out (a report's): writes them as a PDF into the file named, true when written;
    // a driver that shows the printed pages asks for it, the others read Content.
    std::function<bool(const std::string& File)> WritePdf;
};

class IUIDriver {
public:
    virtual ~IUIDriver();
    // Returns the modal result of the button pressed.
    virtual TModalResult Message(const MessageRequest& Request) = 0;
    // Plays the person in front of a modal form: acts on it until it sets its ModalResult.
    virtual void RunModal(TCustomForm& Form) = 0;
    // Told when RunModal returned and the form still does not close; the form is then closed
    // with mrCancel.
    virtual void ModalLeftOpen(TCustomForm& Form) = 0;
    // False for Cancel; Request.Value holds the answer.
    virtual bool Input(InputRequest& Request) = 0;
    // False for Cancel; Files holds the chosen names (one unless MultiSelect), FilterIndex the
    // chosen filter.
    virtual bool FileDialog(FileDialogRequest& Request, std::vector<std::string>& Files) = 0;
    virtual bool SelectFolder(FolderRequest& Request) = 0;
    // False for Cancel.
    virtual bool PrintDialog(PrintDialogRequest& Request) = 0;
    // True when the shell could open the file.
    virtual bool Shell(const ShellRequest& Request) = 0;
    virtual void Print(const PrintJob& Job) = 0;
    virtual std::string ClipboardText() = 0;
    virtual void SetClipboardText(const std::string& Text) = 0;
};

// The installed driver (the headless one when none is installed).
IUIDriver& Driver();
// Installs a driver (nullptr: the headless one) and returns the one it replaces.
IUIDriver* SetDriver(IUIDriver* driver);

// The default button of a message box: OK, else Yes, else the first button present.
TMsgDlgBtn DefaultButtonOf(TMsgDlgButtons buttons);

// A test failure found by the scripted driver or the user simulation. It is not an Exception,
// so the system's own handlers and the application's error handling let it through.
class ETestFailure : public std::exception {
public:
    explicit ETestFailure(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

class THeadlessDriver : public IUIDriver {
public:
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
    std::string clipboard_;
};

}  // namespace vs::ui
