// Copies of stored files for the desktop: a fresh private folder each time, the final name part
// only, readable by the user alone and never executable.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/os/Files.h"
#include "platform/os/PrivateTemp.h"

namespace {

TEST(PrivateTempCopy, EachCopyGoesToAFreshFolderOfTheUserOwnWithTheBytesAsTheyAre) {
    // The bytes 0 and 255 would expose a copy that stops at a terminator or converts text.
    TBytes bytes{0, 1, 2, 255, 'P', 'D', 'F'};
    // Parent steps, a drive letter and backslashes must all be dropped. Both calls then give the
    // same file name, so only separate folders keep the copies from colliding.
    std::string a = vs::os::WritePrivateTempCopy("../../etc/nota.pdf", bytes);
    std::string b = vs::os::WritePrivateTempCopy("C:\\Docs\\nota.pdf", bytes);
    EXPECT_NE(ExtractFilePath(a), ExtractFilePath(b));
    for (const std::string& p : {a, b}) {
        EXPECT_EQ(ExtractFileName(p), "nota.pdf");
        EXPECT_EQ(vs::os::ReadAllBytes(p), bytes);
        struct stat f {}, d {};
        ASSERT_EQ(::stat(p.c_str(), &f), 0);
        ASSERT_EQ(::stat(ExtractFileDir(p).c_str(), &d), 0);
        // The mask leaves out the file type bits that st_mode also holds.
        EXPECT_EQ(f.st_mode & 0777, 0600u);
        EXPECT_EQ(d.st_mode & 0777, 0700u);
        EXPECT_EQ(f.st_uid, ::getuid());
        // Removed last, since the checks above still need the file and its folder.
        std::filesystem::remove_all(ExtractFileDir(p));
    }
}

TEST(PrivateTempCopy, NamesWithoutAFinalPartAndLaunchers) {
    EXPECT_EQ(vs::os::FinalNamePart("pasta/"), "arquivo");
    EXPECT_EQ(vs::os::FinalNamePart(".."), "arquivo");
    EXPECT_EQ(vs::os::FinalNamePart("a\\b/c.xlsx"), "c.xlsx");
    // Case does not matter in the extension, and a folder before the name does not hide it.
    for (const char* n : {"x.EXE", "setup.msi", "run.sh", "app.desktop", "a/b.Bat"}) EXPECT_TRUE(vs::os::IsLauncherFile(n)) << n;
    for (const char* n : {"nota.pdf", "planilha.xlsx", "semextensao", "foto.jpeg"}) EXPECT_FALSE(vs::os::IsLauncherFile(n)) << n;
}

}  // namespace
