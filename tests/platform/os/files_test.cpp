// File names, folder and file operations, masks, the executable's and the special folders,
// and zip archives.

#include "platform/os/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/os/Folders.h"
#include "platform/os/Zip.h"
#include "tests/platform/os/TempFolder.h"

namespace {

using vs::test::TempFolder;

// Checks the file and folder helpers, from functions that only cut up names to those that touch
// the disk, look up folders or pack zip archives. Files are mostly made in a TempFolder, which
// deletes them when the test ends. The folder tests steer the results through environment
// variables, which belong to the whole process and so reach any code that runs after them.
TEST(Files, NamesAreSplitAtTheLastSeparatorAndTheLastDot) {
    struct Case {
        const char* name;
        const char* path;
        const char* dir;
        const char* file;
        const char* ext;
        const char* pdf;  // ChangeFileExt(name, ".pdf")
    };
    // A dot in a folder name starts no extension (/tmp/v1.2/arquivo has none), and of .tar.gz only
    // .gz counts. The folder of /danfe stays "/", since cutting that separator would leave
    // nothing.
    const Case cases[] = {
        {"/tmp/nfe/35240101234567000189550010000000011000000010.xml", "/tmp/nfe/", "/tmp/nfe",
         "35240101234567000189550010000000011000000010.xml", ".xml", "/tmp/nfe/35240101234567000189550010000000011000000010.pdf"},
        {"/tmp/v1.2/arquivo", "/tmp/v1.2/", "/tmp/v1.2", "arquivo", "", "/tmp/v1.2/arquivo.pdf"},
        {"relatório.tar.gz", "", "", "relatório.tar.gz", ".gz", "relatório.tar.pdf"},
        {"/danfe", "/", "/", "danfe", "", "/danfe.pdf"},
        {"/tmp/", "/tmp/", "/tmp", "", "", "/tmp/.pdf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.name), c.path) << c.name;
        EXPECT_EQ(ExtractFileDir(c.name), c.dir) << c.name;
        EXPECT_EQ(ExtractFileName(c.name), c.file) << c.name;
        EXPECT_EQ(ExtractFileExt(c.name), c.ext) << c.name;
        EXPECT_EQ(ChangeFileExt(c.name, ".pdf"), c.pdf) << c.name;
    }
    EXPECT_EQ(IncludeTrailingPathDelimiter("/tmp"), "/tmp/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/tmp/"), "/tmp/");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/tmp/"), "/tmp");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "/");
    // Each ".." takes away the folder before it and "." disappears; nothing here creates /tmp/a,
    // so the name alone is enough.
    EXPECT_EQ(ExpandFileName("/tmp/a/../b/./c.txt"), "/tmp/b/c.txt");
}

TEST(Files, FoldersAndFilesAnswerAsDelphiDoes) {
    TempFolder t;
    std::string deep = t / "a/b/c";
    EXPECT_FALSE(DirectoryExists(deep));
    EXPECT_TRUE(ForceDirectories(deep));
    EXPECT_TRUE(DirectoryExists(deep + "/"));
    EXPECT_FALSE(FileExists(deep));  // a folder is not a file

    std::string f = t / "a/x.txt";
    vs::os::WriteAllText(f, "conteúdo");
    EXPECT_TRUE(FileExists(f));
    // Eight letters but nine bytes: ú takes two in UTF-8.
    EXPECT_EQ(FileSize(f), 9);
    EXPECT_EQ(vs::os::ReadAllText(f), "conteúdo");

    vs::os::WriteAllText(t / "a/y.txt", "outro");
    // The third argument set to true forbids replacing an existing target; false allows it.
    EXPECT_FALSE(CopyFile(f, t / "a/y.txt", true));  // kept
    EXPECT_EQ(vs::os::ReadAllText(t / "a/y.txt"), "outro");
    EXPECT_TRUE(CopyFile(f, t / "a/y.txt", false));
    EXPECT_EQ(vs::os::ReadAllText(t / "a/y.txt"), "conteúdo");
    EXPECT_FALSE(CopyFile(t / "a/nao_existe.txt", t / "a/z.txt", false));

    // POSIX rename() would silently replace y.txt, so RenameFile has to refuse by itself.
    EXPECT_FALSE(RenameFile(f, t / "a/y.txt"));  // an existing target is not replaced
    EXPECT_TRUE(RenameFile(f, t / "a/z.txt"));
    EXPECT_FALSE(FileExists(f));

    EXPECT_FALSE(RemoveDir(t / "a"));  // not empty
    EXPECT_TRUE(DeleteFile(t / "a/z.txt"));
    EXPECT_FALSE(DeleteFile(t / "a/z.txt"));
    // The folder is empty, so C's remove() would delete it; DeleteFile must tell folders from
    // files first.
    EXPECT_FALSE(DeleteFile(deep));  // folders are not deleted as files

    // Reading and writing whole files report failure by exception, unlike the functions above,
    // which return false.
    EXPECT_THROW(vs::os::ReadAllText(t / "nao_existe"), EFOpenError);
    // Read whole whatever its size, its NULs kept, and a file that tells no size (/proc) too.
    std::string grande;
    // The pattern repeats every 251 bytes, which does not divide a block size such as 4096, so a
    // lost or repeated block would shift it and show up.
    for (int i = 0; i < 70000; ++i) grande += static_cast<char>(i % 251);
    for (const std::string& conteudo : {std::string(), std::string("\0", 1), std::string("a\0\r\nb"), grande}) {
        vs::os::WriteAllText(t / "bytes.bin", conteudo);
        EXPECT_EQ(vs::os::ReadAllText(t / "bytes.bin"), conteudo) << conteudo.size();
    }
    EXPECT_NE(vs::os::ReadAllText("/proc/self/status").find("Name:"), std::string::npos);
    // On Linux a folder can be opened for reading and only the read fails; that must still end as
    // EFOpenError.
    EXPECT_THROW(vs::os::ReadAllBytes(deep), EFOpenError);
    // The parent folder is missing, and writing does not create it.
    EXPECT_THROW(vs::os::WriteAllText(t / "sem/pasta.txt", "x"), EFCreateError);
}

TEST(Files, MasksIgnoreCaseAndFindFilesListsOnlyFiles) {
    struct Case {
        const char* name;
        const char* mask;
        bool match;
    };
    // A mask must cover the whole name, so *.xml refuses nota.xml.bak, and ? stands for exactly
    // one character. As on Windows, *.* also takes names without a dot. In abcabd the first "ab"
    // leaves "abd" over, so the star has to stretch to the second one.
    const Case cases[] = {
        {"NOTA.XML", "*.xml", true},     {"nota.xml.bak", "*.xml", false}, {"NF1.pdf", "NF?.pdf", true},
        {"NF12.pdf", "NF?.pdf", false},  {"a", "*", true},                 {"semponto", "*.*", true},
        {"abcabd", "*ab?", true},        {"", "*", true},                  {"x", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(vs::os::MatchesMask(c.name, c.mask), c.match) << c.name << " " << c.mask;

    TempFolder t;
    for (const char* n : {"b.XML", "a.xml", "c.txt"}) vs::os::WriteAllText(t / n, "x");
    ForceDirectories(t / "pasta.xml");
    // The names come sorted and without their folder; pasta.xml fits the mask but is a folder.
    EXPECT_EQ(vs::os::FindFiles(t.Path(), "*.xml"), (std::vector<std::string>{"a.xml", "b.XML"}));
    EXPECT_TRUE(vs::os::FindFiles(t / "nao_existe", "*").empty());
}

TEST(Files, SafeFileNameReplacesWhatWindowsRefuses) {
    EXPECT_EQ(vs::os::SafeFileName("NF 1/2"), "NF 1-2");
    EXPECT_EQ(vs::os::SafeFileName("a:b*c\"d<e>f?g\\h|i"), "a-b-c-d-e-f-g-h-i");
    EXPECT_EQ(vs::os::SafeFileName("tab\there\n"), "tab-here-");
    // Accented letters are bytes above 127, negative where char is signed; a plain test for codes
    // below 32 would take them for control characters.
    EXPECT_EQ(vs::os::SafeFileName("Açúcar & Cia.", "_"), "Açúcar & Cia.");
}

// Without TMPDIR the files named by document go in a folder of the user's own, never in the
// shared /tmp itself; one opened to others is not used again.
TEST(Folders, WithoutTmpdirTheTemporaryFolderIsTheUsersOwn) {
    const char* antes = std::getenv("TMPDIR");
    // Copied because the pointer from getenv may no longer hold after the environment changes;
    // antes then only tells whether the variable was set.
    const std::string guardado = antes ? antes : "";
    unsetenv("TMPDIR");
    // lstat judges a symbolic link itself, not its target. The trailing separator has to go first,
    // because with it the link would be followed.
    auto propria = [](const std::string& pasta) {
        struct stat s {};
        return ::lstat(ExcludeTrailingPathDelimiter(pasta).c_str(), &s) == 0 && S_ISDIR(s.st_mode) &&
               s.st_uid == ::geteuid() && (s.st_mode & 0777) == 0700;
    };
    const std::string base = "/tmp/velmorra-" + std::to_string(::geteuid());
    const std::string a = vs::os::TempFolder();
    // A search from position 0 backwards is a "starts with" test; the name may carry a suffix
    // after the base.
    EXPECT_EQ(a.rfind(base, 0), 0u) << a;
    EXPECT_EQ(a.back(), '/');
    EXPECT_TRUE(propria(a)) << a;
    EXPECT_EQ(vs::os::TempFolder(), a);
    // With the folder open to everyone, the next call must move to another one, named with a dash
    // after the base.
    ASSERT_EQ(::chmod(ExcludeTrailingPathDelimiter(a).c_str(), 0777), 0);
    const std::string b = vs::os::TempFolder();
    ::chmod(ExcludeTrailingPathDelimiter(a).c_str(), 0700);
    EXPECT_NE(b, a);
    EXPECT_EQ(b.rfind(base + "-", 0), 0u) << b;
    EXPECT_TRUE(propria(b)) << b;
    std::filesystem::remove_all(ExcludeTrailingPathDelimiter(b));
    // Restored only if it was set before: an empty variable is not the same as none.
    if (antes) setenv("TMPDIR", guardado.c_str(), 1);
}

TEST(Folders, ExecutableTemporaryAndSpecialFolders) {
    setenv("VELMORRA_HOME", "/opt/velmorra", 1);
    EXPECT_EQ(vs::os::ExecutableFolder(), "/opt/velmorra/");
    unsetenv("VELMORRA_HOME");
    // Without it, the running program's folder (this test's).
    EXPECT_EQ(vs::os::ExecutableFolder(), ExtractFilePath(vs::os::ExecutableFile()));
    EXPECT_TRUE(FileExists(vs::os::ExecutableFile()));

    // This is the test's own class; the function being tested is written vs::os::TempFolder().
    TempFolder t;
    // The folder does not exist yet, and asking for it creates it. Passing a temporary string is
    // fine because setenv copies the value.
    setenv("TMPDIR", (t / "tmp").c_str(), 1);
    EXPECT_EQ(vs::os::TempFolder(), t / "tmp/");
    EXPECT_TRUE(DirectoryExists(t / "tmp"));
    setenv("XDG_CONFIG_HOME", (t / "config").c_str(), 1);
    // This one ends in a separator, while SpecialFolder returns its folders without one, even for
    // XDG_DATA_HOME given as "data/".
    EXPECT_EQ(vs::os::UserConfigFolder(), t / "config/velmorra/");
    EXPECT_EQ(vs::os::SpecialFolder(CSIDL_APPDATA), t / "config");
    setenv("XDG_DATA_HOME", (t / "data/").c_str(), 1);
    EXPECT_EQ(vs::os::SpecialFolder(CSIDL_COMMON_APPDATA), t / "data");
    setenv("HOME", "/home/fiscal", 1);
    EXPECT_EQ(vs::os::SpecialFolder(CSIDL_PERSONAL), "/home/fiscal/Documents");
    EXPECT_EQ(vs::os::SpecialFolder(CSIDL_SYSTEM), "/usr/bin");
    // An unknown number gives an empty text, not an exception.
    EXPECT_EQ(vs::os::SpecialFolder(0x7777), "");
    unsetenv("TMPDIR");
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
}

TEST(Zip, EntriesRoundTripAndDamageIsReported) {
    TempFolder t;
    std::string xml = "<nfeProc versao=\"4.00\">" + std::string(20000, 'x') + "</nfeProc>";
    {
        vs::os::ZipWriter z(t / "xml.zip");
        z.Add("35240101234567000189550010000000011000000010-nfe.xml", xml);
        z.Add("pasta/vazio.txt", "");
        vs::os::WriteAllText(t / "danfe.pdf", "%PDF-1.4");
        // The entry is named after the file alone, without its folder.
        z.AddFile(t / "danfe.pdf");
        // A zip's directory stands at the end of the file, so the archive has to be finished
        // before the reader opens it.
        z.Close();
    }
    vs::os::ZipReader r(t / "xml.zip");
    EXPECT_EQ(r.Entries(), (std::vector<std::string>{"35240101234567000189550010000000011000000010-nfe.xml",
                                                     "pasta/vazio.txt", "danfe.pdf"}));
    EXPECT_EQ(r.Read("35240101234567000189550010000000011000000010-nfe.xml"), xml);
    EXPECT_EQ(r.Read("pasta/vazio.txt"), "");
    EXPECT_EQ(r.Read("danfe.pdf"), "%PDF-1.4");
    // A missing entry raises, so it cannot be mistaken for an empty one such as vazio.txt.
    EXPECT_THROW(r.Read("outro.xml"), EZipError);
    // The entry holds over 20,000 bytes, nearly all the same letter, so a file this small shows
    // that it was compressed.
    EXPECT_LT(FileSize(t / "xml.zip"), 2000);  // deflated

    vs::os::WriteAllText(t / "falso.zip", "não é um zip");
    EXPECT_THROW(vs::os::ZipReader(t / "falso.zip"), EZipError);
    EXPECT_THROW(vs::os::ZipReader(t / "nao_existe.zip"), EZipError);
    // A folder that does not exist is already reported by the constructor, before anything is
    // added.
    EXPECT_THROW(vs::os::ZipWriter(t / "sem/pasta.zip"), EZipError);
}

}  // namespace
