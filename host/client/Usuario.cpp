/*
 * Plays the user for the plug-in: each dialog request is answered from prepared scripts or with a
 * fixed reply, and told on standard output. Message boxes and the library's error dialog end up in
 * one list, mensagens_, which UltimaRecusa and ErrosDoPasso search for what went wrong.
 * ErrosDoPasso installs such a driver for a single step and then puts the previous one back.
 */
#include "host/client/Usuario.h"

#include <cstdio>

#include "platform/ui/Forms.h"

namespace vs::host {

// Replaces character by character, so the length stays the same and "\r\n" becomes two spaces.
std::string UmaLinha(std::string s) {
    for (char& c : s)
        if (c == '\r' || c == '\n') c = ' ';
    return s;
}

namespace {

TComponent* Componente(TCustomForm& f) { return &f; }

}  // namespace

std::string TUsuario::UltimaRecusa(size_t Desde) const {
    // `Desde` is a message count taken before a step. With 5 messages and Desde = 3, indexes 4 and
    // 3 are looked at, newest first. Keeping i one above the index stops the unsigned counter from
    // wrapping below zero.
    for (size_t i = mensagens_.size(); i > Desde; --i) {
        const auto& m = mensagens_[i - 1];
        if (m.tipo == mtError || m.tipo == mtWarning) return m.texto;
    }
    return "";
}

TModalResult TUsuario::Message(const vs::ui::MessageRequest& Request) {
    mensagens_.push_back({Request.Type, Request.Caption, Request.Text});
    TModalResult r = ModalResultOf(Request.Buttons.Contains(Request.DefaultButton)
                                               ? Request.DefaultButton
                                               : vs::ui::DefaultButtonOf(Request.Buttons));
    // The loop runs to the end, so when several fragments occur in the text the one registered
    // last wins. The answer is not checked against the buttons offered.
    for (const auto& [trecho, resposta] : respostas_)
        if (Request.Text.find(trecho) != std::string::npos) r = resposta;
    std::printf("velmorra-host:   message (%s) %s: %s -> %s\n", MsgDlgTypeName(Request.Type), Request.Caption.c_str(),
                UmaLinha(Request.Text).c_str(), ModalResultName(r));
    return r;
}

void TUsuario::RunModal(TCustomForm& Form) {
    TComponent* f = Componente(Form);
    std::string classe = a_.Classe(f);
    vistas_.push_back(classe);
    std::printf("velmorra-host:   screen %s (%s) \"%s\"\n", a_.Nome(f).c_str(), classe.c_str(), a_.Texto(f).c_str());
    std::fflush(stdout);
    // Tested before the scripts, so one registered for this class would not run. The text is
    // stored as an mtError message, which lets the callers find it like an ordinary error box.
    if (classe == "TF_Erro") {
        // The library's error dialog: what it says is what the user reads, then OK.
        std::string texto = a_.Texto(a_.Busca(f, "Memo1"));
        mensagens_.push_back({mtError, a_.Texto(f), texto});
        std::printf("velmorra-host:   error: %s -> OK\n", UmaLinha(texto).c_str());
        a_.Encerra(&Form, mrOk);
        return;
    }
    auto t = telas_.find(classe);
    if (t == telas_.end()) {
        std::printf("velmorra-host:   nothing to do there; closed\n");
        a_.Encerra(&Form, mrCancel);
        return;
    }
    // A failed script step cancels this screen and lets the run continue; other exceptions pass
    // through to the caller. After a normal return nothing is closed here, so the script has to
    // end the screen itself.
    try {
        t->second(Form);
    } catch (const vs::ui::ETestFailure& e) {
        std::printf("velmorra-host:   could not go on in %s: %s\n", classe.c_str(), e.what());
        a_.Encerra(&Form, mrCancel);
    }
    std::fflush(stdout);
}

void TUsuario::ModalLeftOpen(TCustomForm& Form) {
    std::printf("velmorra-host:   screen %s stayed open; closed\n", a_.Nome(Componente(Form)).c_str());
}

bool TUsuario::Input(vs::ui::InputRequest& Request) {
    std::printf("velmorra-host:   input %s: %s -> cancelled\n", Request.Caption.c_str(), UmaLinha(Request.Prompt).c_str());
    return false;
}

bool TUsuario::FileDialog(vs::ui::FileDialogRequest& Request, std::vector<std::string>& Files) {
    // The prepared file serves one open dialog: it is cleared once handed over, and the next
    // request is cancelled. Dialogs of another kind leave it waiting.
    if (Request.Kind == vs::ui::FileDialogKind::Open && !arquivo_.empty()) {
        std::printf("velmorra-host:   open dialog %s -> %s\n", Request.Title.c_str(), arquivo_.c_str());
        Files = {arquivo_};
        arquivo_.clear();
        return true;
    }
    std::printf("velmorra-host:   file dialog %s -> cancelled\n", Request.Title.c_str());
    return false;
}

bool TUsuario::SelectFolder(vs::ui::FolderRequest& Request) {
    std::printf("velmorra-host:   folder dialog %s -> cancelled\n", Request.Caption.c_str());
    return false;
}

bool TUsuario::PrintDialog(vs::ui::PrintDialogRequest&) {
    std::printf("velmorra-host:   printer dialog -> the default printer\n");
    return true;
}

// Reports success without starting anything.
bool TUsuario::Shell(const vs::ui::ShellRequest& Request) {
    std::printf("velmorra-host:   shell %s %s\n", Request.Operation.empty() ? "open" : Request.Operation.c_str(),
                Request.File.c_str());
    return true;
}

void TUsuario::Print(const vs::ui::PrintJob& Job) {
    std::printf("velmorra-host:   printed \"%s\", %d page(s)\n", Job.Title.c_str(), Job.Pages);
}

std::vector<std::string> ErrosDoPasso(vs::ui::IAutomacao* maos, const std::function<void()>& passo) {
    if (!maos) {
        passo();
        return {};
    }
    TUsuario u(*maos);
    // The plug-in now holds a pointer to the local `u`, so the earlier driver must be back before
    // this function ends, by return or by exception.
    vs::ui::IUIDriver* anterior = maos->InstalaDriver(&u);
    try {
        passo();
    } catch (...) {
        maos->InstalaDriver(anterior);
        throw;
    }
    maos->InstalaDriver(anterior);
    // the error dialog's texts are among the error boxes
    std::vector<std::string> erros;
    for (const MensagemVista& m : u.Mensagens()) {
        // Warnings are left out, though UltimaRecusa counts them as refusals.
        if (m.tipo != mtError) continue;
        std::string linha = UmaLinha(m.texto);
        while (!linha.empty() && linha.back() == ' ') linha.pop_back();
        // An error with blank text still adds an entry, so a caller testing for an empty list sees
        // the failure. A text "Falha\r\n" arrives here as "Falha".
        erros.push_back(linha);
    }
    return erros;
}

}  // namespace vs::host
