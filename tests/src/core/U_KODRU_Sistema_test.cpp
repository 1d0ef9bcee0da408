// The system helpers: shell opening and printing through the UI driver, PDF merging into the
// temporary folder with truthful failures, library loading and registration, folders and
// file names.

#include "src/core/U_KODRU_Sistema.h"

#include <gtest/gtest.h>
#include <hpdf.h>

#include <cstdlib>

#include "platform/os/Files.h"
#include "platform/os/Folders.h"
#include "platform/os/PdfMerge.h"
#include "platform/ui/ShellAPI.h"
#include "platform/ui/testing/GTestUI.h"
#include "tests/platform/os/TempFolder.h"

namespace {

using vs::test::TempFolder;

// Each test works in its own temporary folder, with TMPDIR pointing to a subfolder, so merged
// files are kept apart from their sources and can be looked for by exact path.
class Sistema : public vs::ui::UiTest {
protected:
    TempFolder t;
    void SetUp() override {
        vs::ui::UiTest::SetUp();
        setenv("TMPDIR", (t / "tmp").c_str(), 1);
    }
    void TearDown() override {
        // Removed again because the environment belongs to the whole process and would reach the
        // tests that follow.
        unsetenv("TMPDIR");
        vs::ui::UiTest::TearDown();
    }
    // Writes a real document with the given number of blank pages, since the merge has to read its
    // sources and the page count is what the tests compare.
    void Pdf(const std::string& file, int pages) {
        HPDF_Doc pdf = HPDF_New(nullptr, nullptr);
        for (int i = 0; i < pages; ++i) HPDF_AddPage(pdf);
        HPDF_SaveToFile(pdf, file.c_str());
        HPDF_Free(pdf);
    }
};

TEST_F(Sistema, FilesOpenAndPrintThroughTheShellOnlyWhenTheyExist) {
    // Four characters are enough: only the file's existence is checked before the request goes to
    // the shell.
    vs::os::WriteAllText(t / "danfe.pdf", "%PDF");
    EXPECT_FALSE(AbreArquivo(t / "nao_existe.pdf"));
    EXPECT_FALSE(ImprimeArquivo(t / "nao_existe.pdf"));
    // A missing file is refused before the shell is asked, so no request may be recorded.
    EXPECT_TRUE(ui.ShellRequests().empty());
    EXPECT_TRUE(AbreArquivo(t / "danfe.pdf"));
    EXPECT_TRUE(ImprimeArquivo(t / "danfe.pdf"));
    ASSERT_EQ(ui.ShellRequests().size(), 2u);
    EXPECT_EQ(ui.ShellRequests()[0].Operation, "open");
    EXPECT_EQ(ui.ShellRequests()[0].File, t / "danfe.pdf");
    EXPECT_EQ(ui.ShellRequests()[0].ShowCmd, SW_SHOWNORMAL);
    EXPECT_EQ(ui.ShellRequests()[1].Operation, "print");
    // Printing hides the window of the program that does it, while opening shows it normally.
    EXPECT_EQ(ui.ShellRequests()[1].ShowCmd, SW_HIDE);
}

TEST_F(Sistema, MesclaPDFWritesIntoTheTemporaryFolderOrSaysWhyNot) {
    Pdf(t / "a.pdf", 2);
    Pdf(t / "b.pdf", 1);
    TStringList arquivos;
    arquivos.Add(t / "a.pdf");
    arquivos.Add(t / "b.pdf");
    std::string resultado;
    MesclaPDF(arquivos, "Danfe15032024103000.pdf", resultado);
    EXPECT_EQ(resultado, t / "tmp/Danfe15032024103000.pdf");
    // Two pages from a.pdf and one from b.pdf.
    EXPECT_EQ(vs::os::PdfPageCount(resultado), 3);

    TStringList um;
    um.Add(t / "b.pdf");
    // This form returns the path of the merged file instead of filling a parameter.
    EXPECT_EQ(vs::os::PdfPageCount(MesclaPDF(um, "Dactes.pdf")), 1);

    // A download that came back as an error page: the merge fails and says which file.
    vs::os::WriteAllText(t / "c.pdf", "EXCEPTION: nota não encontrada");
    arquivos.Add(t / "c.pdf");
    // The earlier text has to survive a failed merge, so the result never names a file that was
    // not written.
    resultado = "antes";
    try {
        MesclaPDF(arquivos, "Danfe2.pdf", resultado);
        ADD_FAILURE() << "merged";
    } catch (const EPdfMergeError& e) {
        EXPECT_NE(e.Message.find("c.pdf"), std::string::npos) << e.Message;
    }
    EXPECT_EQ(resultado, "antes");
    // The two valid sources come before the bad one, yet no partial document may remain.
    EXPECT_FALSE(FileExists(t / "tmp/Danfe2.pdf"));
    // An empty list is an error too, not a document without pages.
    EXPECT_THROW(MesclaPDF(TStringList(), "Vazio.pdf"), EPdfMergeError);
}

TEST_F(Sistema, LibrariesAndRegistration) {
    EXPECT_FALSE(ExisteDLL("PDFSplitMerge.DLL"));
    // The name has no folder, so the system's loader finds the library on its own search path.
    EXPECT_TRUE(ExisteDLL("libz.so.1"));
    // A library that cannot be loaded: not a word.
    RegistraDLL(CaminhoRegsvr32(), t / "PDFSplitMerge.DLL", true, true);
    // One without the registration function: the failure is told, never a success.
    ui.ExpectMessage("Atenção não foi possível registrar a DLL libz.so.1\r\n"
                     "A biblioteca não exporta a função de registro DllRegisterServer.")
        .Type(mtError);
    // The library loads but lacks the registration function, so this call gets past the loading
    // step at which the previous one ended silently.
    RegistraDLL("", "libz.so.1", true, true);
    EXPECT_TRUE(ui.ShellRequests().empty());
    // Nothing to install: merging needs no library.
    InstalaDLLsPDF(true);
    // There is no registration program here, so the path is empty, and registering works without
    // it.
    EXPECT_EQ(CaminhoRegsvr32(), "");

    EXPECT_TRUE(ExecutaComoAdministrador("regsvr32", "/s x.dll"));
    ASSERT_EQ(ui.ShellRequests().size(), 1u);
    EXPECT_EQ(ui.ShellRequests()[0].Operation, "runas");
    EXPECT_EQ(ui.ShellRequests()[0].Parameters, "/s x.dll");
    // The return value follows the shell's answer, so a refused elevation reaches the caller as
    // false.
    ui.SetShellSucceeds(false);
    EXPECT_FALSE(ExecutaComoAdministrador("regsvr32", "/s x.dll"));
}

TEST_F(Sistema, FoldersAndFileNames) {
    setenv("XDG_DATA_HOME", (t / "dados").c_str(), 1);
    EXPECT_EQ(PastaDadosComuns(), t / "dados");
    EXPECT_EQ(PastaEspecial(CSIDL_COMMON_APPDATA), t / "dados");
    // An unknown folder number gives an empty text and no error.
    EXPECT_EQ(PastaEspecial(0x7777), "");
    EXPECT_EQ(PastaSistema(), "/usr/bin");
    // Undone here because TearDown restores only TMPDIR.
    unsetenv("XDG_DATA_HOME");

    struct Caso {
        const char* texto;
        const char* nome;
    };
    // Each character not allowed in a file name becomes one hyphen, and neighbours are not merged:
    // the quote and the "<" after x give "x--y". Blanks, accents and the dot of the extension
    // stay.
    for (const Caso& c : {Caso{"NF 1/2", "NF 1-2"}, Caso{"a:b*c", "a-b-c"}, Caso{"\"x\"<y>?z\\w|v", "-x--y--z-w-v"},
                          Caso{"Relatório de Preços.pdf", "Relatório de Preços.pdf"}, Caso{"", ""}})
        EXPECT_EQ(AjustaNomeArquivo(c.texto), c.nome) << c.texto;
}

}  // namespace
