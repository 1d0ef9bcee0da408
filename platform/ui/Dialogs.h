#pragma once
// Message boxes, input boxes and the file and folder dialogs. All go through the UI driver
// (UIDriver.h): the headless driver answers them alone, the scripted driver of a test expects
// each one in order.

#include <memory>
#include <string>

#include "platform/rtl/Component.h"
#include "platform/ui/Types.h"
#include "platform/ui/UIDriver.h"

// Caption by type in the session's language ("Aviso", "Erro", "Informação", "Confirmação"); mtCustom:
// the application title.
// The default button is OK, else Yes, else the first button, unless one is given.
int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx = 0);
int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx,
               TMsgDlgBtn DefaultButton);
int MessageDlgPos(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx, int X, int Y);
// A plain box with OK, captioned with the application title.
void ShowMessage(const std::string& Msg);

// The typed text on OK, ADefault on Cancel.
std::string InputBox(const std::string& ACaption, const std::string& APrompt, const std::string& ADefault);
// Value is the proposal going in and the answer coming out (unchanged on Cancel).
bool InputQuery(const std::string& ACaption, const std::string& APrompt, std::string& Value);

// A folder chosen by the user; Directory is the proposal going in and the answer on OK.
bool SelectDirectory(const std::string& Caption, const std::string& Root, std::string& Directory);

enum TOpenOption {
    ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate, ofAllowMultiSelect,
    ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt, ofShareAware, ofNoReadOnlyReturn,
    ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames, ofOldStyleDialog, ofNoDereferenceLinks,
    ofEnableIncludeNotify, ofEnableSizing, ofDontAddToRecent, ofForceShowHidden
};
using TOpenOptions = TSet<TOpenOption>;

class TCommonDialog : public TComponent {
public:
    using TComponent::TComponent;
    virtual bool Execute() = 0;
};

class TOpenDialog : public TCommonDialog {
public:
    explicit TOpenDialog(TComponent* AOwner);
    ~TOpenDialog() override;

    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& v) { fileName_ = v; }
    // The chosen names (several with ofAllowMultiSelect).
    TStrings* Files() { return files_.get(); }
    const std::string& Filter() const { return filter_; }
    void SetFilter(const std::string& v) { filter_ = v; }
    int FilterIndex() const { return filterIndex_; }
    void SetFilterIndex(int v) { filterIndex_ = v; }
    const std::string& InitialDir() const { return initialDir_; }
    void SetInitialDir(const std::string& v) { initialDir_ = v; }
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& v) { title_ = v; }
    // Appended (with a dot) to a chosen name that has no extension, as the dialog does.
    const std::string& DefaultExt() const { return defaultExt_; }
    void SetDefaultExt(const std::string& v) { defaultExt_ = v; }
    TOpenOptions Options() const { return options_; }
    void SetOptions(TOpenOptions v) { options_ = v; }

    bool Execute() override;

protected:
    virtual vs::ui::FileDialogKind Kind() const { return vs::ui::FileDialogKind::Open; }

private:
    std::string fileName_;
    std::unique_ptr<TStringList> files_;
    std::string filter_;
    int filterIndex_ = 1;
    std::string initialDir_;
    std::string title_;
    std::string defaultExt_;
    TOpenOptions options_{ofHideReadOnly, ofEnableSizing};
};

enum TPrintRange { prAllPages, prSelection, prPageNums };

class TPrintDialog : public TCommonDialog {
public:
    using TCommonDialog::TCommonDialog;
    int Copies() const { return copies_; }
    void SetCopies(int v) { copies_ = v; }
    int FromPage() const { return fromPage_; }
    void SetFromPage(int v) { fromPage_ = v; }
    int ToPage() const { return toPage_; }
    void SetToPage(int v) { toPage_ = v; }
    int MinPage() const { return minPage_; }
    void SetMinPage(int v) { minPage_ = v; }
    int MaxPage() const { return maxPage_; }
    void SetMaxPage(int v) { maxPage_ = v; }
    TPrintRange PrintRange() const { return printRange_; }
    void SetPrintRange(TPrintRange v) { printRange_ = v; }
    // The printer chosen ("" for the default one).
    const std::string& Printer() const { return printer_; }
    bool Execute() override;

private:
    int copies_ = 1;
    int fromPage_ = 0, toPage_ = 0, minPage_ = 0, maxPage_ = 0;
    TPrintRange printRange_ = prAllPages;
    std::string printer_;
};

class TSaveDialog : public TOpenDialog {
public:
    using TOpenDialog::TOpenDialog;

protected:
    vs::ui::FileDialogKind Kind() const override { return vs::ui::FileDialogKind::Save; }
};
