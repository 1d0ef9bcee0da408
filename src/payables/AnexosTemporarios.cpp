/*
 * Puts a stored attachment on disk and hands it to the shell. AbreArquivoAnexo first decides by
 * extension whether the type may be opened, then asks PastaTemporariaAnexos for the folder, writes
 * the bytes and opens the copy. A refused type ends in a warning, while a folder or write failure
 * ends in an exception.
 */
#include "src/payables/AnexosTemporarios.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/os/Files.h"
#include "platform/os/Folders.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ShellAPI.h"
#include "src/core/U_KODRU.h"
#include "src/payables/TituloPagarRegras.h"

namespace vs::payables {

std::string PastaTemporariaAnexos() {
    std::string base = IncludeTrailingPathDelimiter(vs::os::TempFolder());
    std::string pasta = base + "VELMORRA-" + AnsiUpperCase(Trim(UsuarioAtual())) + "-" + std::to_string(::getuid()) + "/";
    // With ec neither filesystem call throws; a folder that could not be created is caught by the
    // stat test below.
    std::error_code ec;
    std::filesystem::create_directories(pasta, ec);
    std::filesystem::permissions(pasta, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace, ec);
    struct stat st {};
    if (::lstat(pasta.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        throw Exception("Pasta temporária de anexos inválida: " + pasta);
    return pasta;
}

void AbreArquivoAnexo(const std::string& NomeArquivo, const TBytes& Conteudo) {
    std::string extensao = ExtensaoArquivo(NomeArquivo);
    std::string tipos = VarToStr(ValorConfiguracao("ANEXO_TIPOS_ABERTURA"));
    if (tipos.empty()) tipos = "pdf,png,jpg,jpeg,gif,txt,xml,csv,doc,docx,xls,xlsx,odt,ods";
    bool permitido = false;
    // The list is lowered because ExtensaoArquivo answers in lower case and without the dot: "PDF"
    // in the setting admits "Nota.pdf", but ".pdf" admits nothing.
    for (const std::string& t : DivideTexto(AnsiLowerCase(tipos), ",; "))
        if (!t.empty() && Trim(t) == extensao) permitido = true;
    if (!permitido) {
        MessageDlg("Tipo de arquivo não permitido para abertura: " + (extensao.empty() ? std::string("(sem extensão)") : extensao),
                   mtWarning, {mbOK});
        return;
    }
    std::string caminho = PastaTemporariaAnexos() + LimpaNomeArquivo(NomeArquivo);
    {
        std::ofstream out(caminho, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(Conteudo.data()), static_cast<std::streamsize>(Conteudo.size()));
        if (!out) throw Exception("Não foi possível gravar o anexo em " + caminho);
    }
    // The block above has ended the stream's life, so the file is closed before another program
    // opens it.
    ShellExecute(nullptr, "open", caminho, "", "", SW_SHOWNORMAL);
}

}  // namespace vs::payables
