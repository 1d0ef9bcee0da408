#include "src/core/U_KODRU_Sistema.h"

#include <dlfcn.h>

#include "platform/os/Files.h"
#include "platform/os/Folders.h"
#include "platform/os/PdfMerge.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ShellAPI.h"

namespace {

bool Shell(const std::string& verbo, const std::string& arquivo, const std::string& parametros, int janela) {
    return ShellExecute(nullptr, verbo, arquivo, parametros, "", janela) > 32;
}

}  // namespace

bool AbreArquivo(const std::string& Arquivo) {
    if (!FileExists(Arquivo)) return false;
    Shell("open", Arquivo, "", SW_SHOWNORMAL);
    return true;
}

bool ImprimeArquivo(const std::string& Arquivo) {
    if (!FileExists(Arquivo)) return false;
    Shell("print", Arquivo, "", SW_HIDE);
    return true;
}

void MesclaPDF(const TStringList& Arquivos, const std::string& NomeArquivo, std::string& Resultado) {
    std::string saida = vs::os::TempFolder() + NomeArquivo;
    std::vector<std::string> lista;
    for (int i = 0; i < Arquivos.Count(); ++i) lista.push_back(Arquivos[i]);
    vs::os::MergePdfFiles(lista, saida);
    Resultado = saida;
}

std::string MesclaPDF(const TStringList& Arquivos, const std::string& NomeArquivo) {
    std::string r;
    MesclaPDF(Arquivos, NomeArquivo, r);
    return r;
}

bool ExecutaComoAdministrador(const std::string& Programa, const std::string& Parametros) {
    return Shell("runas", Programa, Parametros, SW_HIDE);
}

void RegistraDLL(const std::string& /*CaminhoRegsvr32: not needed*/, const std::string& ArquivoDLL, bool Registrar, bool MostraMensagem) {
    void* biblioteca = dlopen(ArquivoDLL.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!biblioteca) return;
    try {
        bool exporta = dlsym(biblioteca, "DllRegisterServer") != nullptr;
        dlclose(biblioteca);
        if (!exporta) throw Exception("A biblioteca não exporta a função de registro DllRegisterServer.");
        if (!ExecutaComoAdministrador("regsvr32", (Registrar ? "/s " : "/u ") + ArquivoDLL))
            throw Exception("O registro foi recusado.");
        if (MostraMensagem) MessageDlg(Format("DLL %s registrada com sucesso!", {ArquivoDLL}), mtInformation, {mbOK});
    } catch (const Exception& e) {
        MessageDlg(Format("Atenção não foi possível registrar a DLL %s", {ArquivoDLL}) + sLineBreak + e.Message, mtError,
                   {mbOK});
    }
}

void InstalaDLLsPDF(bool) {}

bool ExisteDLL(const std::string& Arquivo) {
    void* biblioteca = dlopen(Arquivo.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!biblioteca) return false;
    dlclose(biblioteca);
    return true;
}

std::string PastaSistema() { return vs::os::SystemFolder(); }

std::string PastaEspecial(int CSIDL) { return vs::os::SpecialFolder(CSIDL); }

std::string PastaDadosComuns() { return PastaEspecial(CSIDL_COMMON_APPDATA); }

std::string CaminhoRegsvr32() {
    // The original also made the system folder the current one; changing the whole process's
    // folder under the host's feet is left out.
    std::string caminho = PastaSistema() + "/regsvr32.exe";
    return FileExists(caminho) ? caminho : std::string();
}

std::string AjustaNomeArquivo(const std::string& Texto) {
    std::string r;
    r.reserve(Texto.size());
    for (char c : Texto) {
        switch (c) {
            case '"': case '*': case '/': case ':': case '<': case '>': case '?': case '\\': case '|':
                r += '-';
                break;
            default:
                r += c;
        }
    }
    return r;
}
