#pragma once
// What the in-process screen's tests share: a private, empty folder per test program and run,
// and the screen opened on one of its tabs with its progress log read back.

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/os/Files.h"
#include "platform/ui/User.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/edoc/U_ControleTipoDocumento.h"
#include "src/edoc/U_eDoc_Nativo.h"
#include "tests/support/PastasDoPrograma.h"

namespace vs::test {

// Emptied first: the system gives a pid out again, and a later program under it must not find
// what an earlier run left (a remembered printer, a user's settings file).
inline std::string PastaNativo(const std::string& programa, const std::string& nome) {
    std::string p = "/tmp/vs_nativo_" + programa + "_" + std::to_string(getpid()) + "_" + nome + "/";
    std::error_code erro;
    std::filesystem::remove_all(p, erro);
    ForceDirectories(p);
    RemoveAoFim(p);
    return p;
}

// Opens the screen on the tab `abre` manages, runs `acao` in it, leaves and returns the log.
inline std::string NaAbaNativo(vs::ui::TGTestDriver& ui, void (TF_eDoc_Nativo::*abre)(),
                               const std::function<void(TF_eDoc_Nativo&)>& acao) {
    std::string log;
    auto* t = dynamic_cast<TF_eDoc_Nativo*>(CriaGerenciadorEdoc(0, 1));
    EXPECT_NE(t, nullptr);
    if (!t) return log;
    ui.ExpectModal<TF_eDoc_Nativo>([&](TF_eDoc_Nativo& f) {
        acao(f);
        for (int i = 0; i < f.RichProgresso->Lines()->Count(); ++i) log += f.RichProgresso->Lines()->Strings(i) + "\n";
        vs::ui::user::Click(f.B_Sair);
    });
    (t->*abre)();
    return log;
}

}  // namespace vs::test
