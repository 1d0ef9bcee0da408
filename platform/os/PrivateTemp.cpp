/*
 * Writes stored bytes to a file in a new private folder, and tells by extension which names the
 * desktop would run. Both tasks cut the name with FinalNamePart first, so folders in a stored name
 * neither steer where the file lands nor affect the extension test.
 */
#include "platform/os/PrivateTemp.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "platform/os/Folders.h"
#include "platform/rtl/SysUtils.h"

namespace vs::os {

std::string FinalNamePart(const std::string& Name) {
    std::string n = Name;
    auto p = n.find_last_of("/\\");
    if (p != std::string::npos) n = n.substr(p + 1);
    // A drive letter left without a separator ("C:x.pdf").
    if (n.size() > 1 && n[1] == ':') n = n.substr(2);
    // Tested last, since the cuts above can produce these names: "docs/" leaves "" and "C:.."
    // leaves "..", and both become "arquivo".
    if (n.empty() || n == "." || n == "..") n = "arquivo";
    return n;
}

std::string WritePrivateTempCopy(const std::string& Name, const TBytes& Bytes) {
    std::string pattern = TempFolder() + "velmorra-" + std::to_string(::getuid()) + "-XXXXXX";
    // mkdtemp overwrites the six X in place, so from here on pattern is the real folder name.
    if (!::mkdtemp(pattern.data())) throw EInOutError("Não foi possível criar a pasta temporária " + pattern);
    ::chmod(pattern.c_str(), S_IRWXU);
    std::string path = pattern + "/" + FinalNamePart(Name);
    // O_EXCL and O_NOFOLLOW: the folder is new, so anything already there is not ours.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) throw EInOutError("Não foi possível criar o arquivo " + path);
    std::size_t done = 0;
    // write may take fewer bytes than asked; done moves on by that count and the rest follows.
    // Empty Bytes leave an empty file.
    while (done < Bytes.size()) {
        ssize_t w = ::write(fd, Bytes.data() + done, Bytes.size() - done);
        if (w <= 0) {
            ::close(fd);
            throw EInOutError("Não foi possível gravar o arquivo " + path);
        }
        done += static_cast<std::size_t>(w);
    }
    if (::close(fd) != 0) throw EInOutError("Não foi possível gravar o arquivo " + path);
    return path;
}

bool IsLauncherFile(const std::string& Name) {
    static const char* const kinds[] = {".exe", ".com", ".bat", ".cmd", ".scr", ".pif", ".msi", ".msp", ".vbs", ".vbe",
                                        ".js",  ".jse", ".wsf", ".wsh", ".ps1", ".psm1", ".hta", ".cpl", ".lnk", ".reg",
                                        ".jar", ".sh",  ".bash", ".run", ".bin", ".appimage", ".desktop", ".py", ".pl", ".deb", ".rpm"};
    std::string n = FinalNamePart(Name);
    auto p = n.rfind('.');
    if (p == std::string::npos) return false;
    // The last dot decides: "nota.pdf.EXE" gives ".exe" once lowered and matches, "a.sh.txt" does
    // not.
    std::string ext = n.substr(p);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find_if(std::begin(kinds), std::end(kinds), [&](const char* k) { return ext == k; }) != std::end(kinds);
}

}  // namespace vs::os
