/*
 * Builds the host's Settings in layers: the struct's defaults, then the ini file, then for some
 * settings a non-empty environment variable, and last, when the caller allows it, random values
 * for passwords and key still empty. Made-up values go back into the same ini file, so the next
 * run reads them instead of drawing new ones. Creating the file or a private folder narrows the
 * process-wide umask for a moment and then restores it.
 */
#include "host/client/Settings.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "host/client/Servidor.h"
#include "platform/os/IniFiles.h"

namespace vs::host {

namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// VELMORRA_HOME is returned bare, so configuration and data then share one folder. An XDG base
// gets "/velmorra" appended, while `fallback` must already end in it: HOME=/home/u with
// "/.config/velmorra" gives /home/u/.config/velmorra.
std::string Folder(const char* xdgVar, const char* fallback) {
    if (std::string home = Env("VELMORRA_HOME"); !home.empty()) return home;
    if (std::string xdg = Env(xdgVar); !xdg.empty()) return xdg + "/velmorra";
    std::string home = Env("HOME");
    if (home.empty()) throw std::runtime_error("neither VELMORRA_HOME nor HOME is set");
    return home + fallback;
}

std::string RandomSecret() {
    std::random_device rd;  // the kernel's random source
    static const char* digits = "0123456789abcdef";
    std::string s = "Vs";
    // Sixteen digits divide the random range evenly, so the mask favours none. The result is 26
    // characters long, 24 of them random.
    for (int i = 0; i < 24; ++i) s += digits[rd() & 15];
    return s;
}

// Letters, digits and punctuation, as the scrambler's constant is made of.
std::string RandomKey() {
    std::random_device rd;
    static const std::string chars =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!#$%&*+-.:;<>?@^_~";
    std::string s;
    while (s.size() < 47) {
        unsigned v = rd() & 127;
        // The set has 80 characters, so draws from 80 to 127 are thrown away and repeated: 5 gives
        // F, 100 gives nothing. Taking the remainder instead would make the first 48 characters
        // twice as likely.
        if (v < chars.size()) s += chars[v];
    }
    return s;
}

}  // namespace

std::string SettingsFile() {
    std::string home = Env("VELMORRA_HOME");
    if (!home.empty()) return home + "/velmorra.ini";
    return Folder("XDG_CONFIG_HOME", "/.config/velmorra") + "/velmorra.ini";
}

std::string DataFolder() { return Folder("XDG_DATA_HOME", "/.local/share/velmorra"); }

void MakePrivateFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    const fs::path p = fs::absolute(folder);
    if (!fs::exists(p)) {
        // Parents made on the way get mode 0700 as well. The error_code overload reports failure
        // without throwing, so the old umask is back before the exception below.
        mode_t old = umask(077);
        std::error_code ec;
        fs::create_directories(p, ec);
        umask(old);
        if (ec) throw std::runtime_error("cannot make the folder " + p.string() + ": " + ec.message());
    }
    // Applies to a folder that already existed too: one at 0755 becomes 0700.
    fs::permissions(p, fs::perms::owner_all, fs::perm_options::replace);
}

Settings LoadSettings(const std::string& db, bool makeMissing) {
    Settings s;
    s.file = SettingsFile();
    TMemIniFile ini(s.file);
    // Passing the field as the default keeps the struct's initial value when the key is absent.
    s.server = ini.ReadString("database", "server", s.server);
    s.user = ini.ReadString("database", "user", s.user);
    s.password = ini.ReadString("database", "password", "");
    s.rolePassword = ini.ReadString("database", "role_password", "");
    s.master = ini.ReadString("database", "master", "");
    s.engine = ini.ReadString("database", "engine", s.engine);
    s.host = ini.ReadString("database", "host", "");
    s.port = ini.ReadString("database", "port", "");
    s.database = ini.ReadString("database", "database", "");
    s.module = ini.ReadString("database", "module", "");
    if (std::string v = Env("VS_ERP_USER"); !v.empty()) s.user = v;
    if (std::string v = Env("VS_ERP_PASSWORD"); !v.empty()) s.password = v;
    if (std::string v = Env("VS_ROLE_PASSWORD"); !v.empty()) s.rolePassword = v;
    std::string wait = ini.ReadString("database", "lock_wait", "");
    if (std::string v = Env("VS_LOCK_WAIT"); !v.empty()) wait = v;
    if (!wait.empty()) {
        char* end = nullptr;
        double seconds = std::strtod(wait.c_str(), &end);
        // The whole text must be a number: "2.5" passes, "5s" and "abc" throw. Negatives are
        // refused because a negative lockWaitSeconds stands for the database's default.
        if (end == wait.c_str() || *end || seconds < 0)
            throw std::runtime_error("the setting lock_wait (VS_LOCK_WAIT) is not a number of seconds: " + wait);
        s.lockWaitSeconds = seconds;
    }
    s.scramblerKey = ini.ReadString("seguranca", "chave_criptografia", "");
    if (std::string v = Env("VELMORRA_CHAVE_CRIPTOGRAFA"); !v.empty()) s.scramblerKey = v;
    s.trustedCaFolder = ini.ReadString("seguranca", "pasta_ac_confiaveis", "");
    if (std::string v = Env("VS_AC_CONFIAVEIS"); !v.empty()) s.trustedCaFolder = v;
    if (s.trustedCaFolder.empty()) s.trustedCaFolder = DataFolder() + "/ac-confiaveis";
    std::string maximo = ini.ReadString("seguranca", "tamanho_maximo_xml", "");
    if (std::string v = Env("VS_TAMANHO_MAXIMO_XML"); !v.empty()) maximo = v;
    if (!maximo.empty()) {
        char* end = nullptr;
        const unsigned long long n = std::strtoull(maximo.c_str(), &end, 10);
        // Unlike lock_wait, a value that does not parse to the end, or is zero, raises no error
        // and leaves the default limit in force.
        if (end && *end == '\0' && n > 0) s.maxXmlBytes = n;
    }

    if (!makeMissing) return s;
    // OnServer needs the engine and host settings read above. On a server the password stays
    // empty, since a made-up one would match no login there.
    if (s.password.empty() && !OnServer(s, db)) {
        s.password = RandomSecret();
        ini.WriteString("database", "password", s.password);
        s.generated = true;
    }
    if (s.rolePassword.empty()) {
        s.rolePassword = RandomSecret();
        ini.WriteString("database", "role_password", s.rolePassword);
        s.generated = true;
    }
    if (s.scramblerKey.empty()) {
        s.scramblerKey = RandomKey();
        ini.WriteString("seguranca", "chave_criptografia", s.scramblerKey);
        s.generated = true;
    }
    // WriteString has changed just the in-memory copy so far; UpdateFile puts it on disk. Values
    // that came from the environment are not written.
    if (s.generated) {
        std::filesystem::create_directories(std::filesystem::path(s.file).parent_path());
        // Private from the first byte on: the file holds the passwords.
        mode_t old = umask(077);
        try {
            ini.UpdateFile();
        } catch (...) {
            umask(old);
            throw;
        }
        umask(old);
        // The umask affects newly created files alone; a settings file that was already there with
        // wider permissions is narrowed here.
        std::filesystem::permissions(s.file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    return s;
}

}  // namespace vs::host
