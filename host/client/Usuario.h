// The person at the keyboard for the host's main job: a UI driver installed in the plug-in that
// answers its dialogs as the script says and plays each modal screen through the plug-in's
// automation (platform/ui/Automacao.h). Everything it sees and does is told on standard output,
// one line each, so that the run reads as what a user did.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/Automacao.h"
#include "platform/ui/UIDriver.h"

namespace vs::host {

struct MensagemVista {
    TMsgDlgType tipo = mtCustom;
    std::string titulo;
    std::string texto;
};

class TUsuario final : public vs::ui::IUIDriver {
public:
    using Tela = std::function<void(TCustomForm& Form)>;

    explicit TUsuario(vs::ui::IAutomacao& a) : a_(a) {}

    // What the person does when the screen of this class comes up modally; a screen without a
    // script is closed with Cancel (and told).
    void NaTela(const std::string& Classe, Tela t) { telas_[Classe] = std::move(t); }
    // The answer to a message box whose text contains `Trecho` (otherwise its default button).
    void Responde(const std::string& Trecho, TModalResult r) { respostas_.push_back({Trecho, r}); }
    // The file the next open dialog gets.
    void ArquivoParaAbrir(std::string f) { arquivo_ = std::move(f); }

    const std::vector<MensagemVista>& Mensagens() const { return mensagens_; }
    // The text of the last error or warning box shown after message number `Desde`.
    std::string UltimaRecusa(size_t Desde = 0) const;
    std::vector<std::string> Telas() const { return vistas_; }

    vs::ui::IAutomacao& Maos() { return a_; }

    TModalResult Message(const vs::ui::MessageRequest& Request) override;
    void RunModal(TCustomForm& Form) override;
    void ModalLeftOpen(TCustomForm& Form) override;
    bool Input(vs::ui::InputRequest& Request) override;
    bool FileDialog(vs::ui::FileDialogRequest& Request, std::vector<std::string>& Files) override;
    bool SelectFolder(vs::ui::FolderRequest& Request) override;
    bool PrintDialog(vs::ui::PrintDialogRequest& Request) override;
    bool Shell(const vs::ui::ShellRequest& Request) override;
    void Print(const vs::ui::PrintJob& Job) override;
    std::string ClipboardText() override { return clipboard_; }
    void SetClipboardText(const std::string& Text) override { clipboard_ = Text; }

private:
    vs::ui::IAutomacao& a_;
    std::map<std::string, Tela> telas_;
    std::vector<std::pair<std::string, TModalResult>> respostas_;
    std::vector<MensagemVista> mensagens_;
    std::vector<std::string> vistas_;
    std::string arquivo_;
    std::string clipboard_;
};

// A text as one line of the host's account (line ends as spaces).
std::string UmaLinha(std::string s);

// Runs `passo` (a step of the plug-in's, without screens of its own to play) with a person who
// reads the library's error dialog and error boxes and presses OK; what they said, each time
// (none: the step went through). Without automation the step runs as it is.
std::vector<std::string> ErrosDoPasso(vs::ui::IAutomacao* maos, const std::function<void()>& passo);

}  // namespace vs::host
