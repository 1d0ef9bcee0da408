#include "platform/os/Folders.h"

#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/os/Files.h"
#include "platform/rtl/SysUtils.h"

namespace vs::os {

namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

}  // namespace

std::string ExecutableFile() {
    std::vector<char> buf(4096);
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return {};
    return std::string(buf.data(), static_cast<std::size_t>(n));
}

std::string ExecutableFolder() {
    std::string home = Env("VELMORRA_HOME");
    if (!home.empty()) return IncludeTrailingPathDelimiter(home);
    std::string exe = ExecutableFile();
    return exe.empty() ? IncludeTrailingPathDelimiter(GetCurrentDir()) : ExtractFilePath(exe);
}

namespace {

// A folder this user alone owns and reaches: not a link, nobody else's, closed to others.
bool OwnFolder(const std::string& path) {
    struct stat s {};
    return ::lstat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode) && s.st_uid == ::geteuid() && (s.st_mode & 077) == 0;
}

// The shared /tmp holds every user's files, and the system names its files there by document
// (a key's ".pdf"): they go in a folder of this user's own, as Windows gives each user a
// temporary folder. One found there that is not this user's own is left alone, and a fresh one
// serves for the rest of the run.
std::string UserTempFolder() {
    static std::mutex mutex;
    static std::string chosen;
    std::lock_guard lock(mutex);
    const std::string base = "/tmp/velmorra-" + std::to_string(::geteuid());
    if (chosen.empty()) chosen = base;
    ::mkdir(chosen.c_str(), S_IRWXU);  // (again when a cleaner took it away)
    if (!OwnFolder(chosen)) {
        std::string pattern = base + "-XXXXXX";
        if (!::mkdtemp(pattern.data())) throw EInOutError("Não foi possível criar a pasta temporária " + pattern);
        chosen = pattern;
    }
    return chosen + "/";
}

}  // namespace

std::string TempFolder() {
    std::string t = Env("TMPDIR");
    if (t.empty()) return UserTempFolder();
    t = IncludeTrailingPathDelimiter(t);
    ForceDirectories(t);
    return t;
}

std::string HomeFolder() {
    std::string h = Env("HOME");
    if (h.empty()) {
        if (passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) h = pw->pw_dir;
    }
    return ExcludeTrailingPathDelimiter(h);
}

namespace {

std::string XdgFolder(const char* variable, const char* underHome) {
    std::string v = Env(variable);
    if (!v.empty()) return ExcludeTrailingPathDelimiter(v);
    std::string h = HomeFolder();
    return h.empty() ? std::string() : h + "/" + underHome;
}

}  // namespace

std::string UserConfigFolder() {
    std::string base = XdgFolder("XDG_CONFIG_HOME", ".config");
    if (base.empty()) base = ExcludeTrailingPathDelimiter(TempFolder());
    std::string f = base + "/velmorra/";
    ForceDirectories(f);
    return f;
}

std::string SystemFolder() { return "/usr/bin"; }

std::string SpecialFolder(int Csidl) {
    std::string h = HomeFolder();
    switch (Csidl) {
        case CSIDL_DESKTOP:
        case CSIDL_DESKTOPDIRECTORY:
            return h.empty() ? std::string() : h + "/Desktop";
        case CSIDL_PERSONAL:
            return h.empty() ? std::string() : h + "/Documents";
        case CSIDL_PROFILE:
            return h;
        case CSIDL_APPDATA:
            return XdgFolder("XDG_CONFIG_HOME", ".config");
        case CSIDL_LOCAL_APPDATA:
        case CSIDL_COMMON_APPDATA:
        case CSIDL_COMMON_DOCUMENTS:
            return XdgFolder("XDG_DATA_HOME", ".local/share");
        case CSIDL_SYSTEM:
            return SystemFolder();
        default:
            return {};
    }
}

}  // namespace vs::os
