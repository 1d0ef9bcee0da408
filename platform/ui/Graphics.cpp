/*
 * Loading checks that a regular file exists and remembers its name; its contents stay unread.
 */
#include "platform/ui/Graphics.h"

#include <filesystem>

#include "platform/rtl/Classes.h"

void TPicture::LoadFromFile(const std::string& FileName) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(FileName, ec)) throw EFOpenError("Cannot open file \"" + FileName + "\"");
    fileName_ = FileName;
}
