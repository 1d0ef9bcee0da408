#include "host/client/Settings.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

namespace vs::host {

namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::string Trim(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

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
    for (int i = 0; i < 24; ++i) s += digits[rd() & 15];
    return s;
}

}  // namespace

std::string SettingsFile() {
    std::string home = Env("VELMORRA_HOME");
    if (!home.empty()) return home + "/velmorra.ini";
    return Folder("XDG_CONFIG_HOME", "/.config/velmorra") + "/velmorra.ini";
}

std::string DataFolder() { return Folder("XDG_DATA_HOME", "/.local/share/velmorra"); }

Settings LoadSettings() {
    Settings s;
    s.file = SettingsFile();
    {
        std::ifstream in(s.file);
        std::string line;
        while (std::getline(in, line)) {
            line = Trim(line);
            if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '[') continue;
            std::size_t eq = line.find('=');
            if (eq == std::string::npos) continue;
            std::string key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
            if (key == "server" && !value.empty()) s.server = value;
            if (key == "user" && !value.empty()) s.user = value;
            if (key == "password") s.password = value;
            if (key == "role_password") s.rolePassword = value;
        }
    }
    if (std::string v = Env("VS_ERP_USER"); !v.empty()) s.user = v;
    if (std::string v = Env("VS_ERP_PASSWORD"); !v.empty()) s.password = v;
    if (std::string v = Env("VS_ROLE_PASSWORD"); !v.empty()) s.rolePassword = v;

    std::string add;
    if (s.password.empty()) {
        s.password = RandomSecret();
        add += "password=" + s.password + "\n";
    }
    if (s.rolePassword.empty()) {
        s.rolePassword = RandomSecret();
        add += "role_password=" + s.rolePassword + "\n";
    }
    if (!add.empty()) {
        std::filesystem::create_directories(std::filesystem::path(s.file).parent_path());
        bool fresh = !std::filesystem::exists(s.file);
        mode_t old = umask(077);
        std::ofstream out(s.file, std::ios::app);
        umask(old);
        if (!out) throw std::runtime_error("cannot write the settings file " + s.file);
        if (fresh) out << "# Velmorra host settings. Keep this file private: it holds the database passwords.\n";
        out << add;
        out.close();
        std::filesystem::permissions(s.file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        s.generated = true;
    }
    return s;
}

}  // namespace vs::host
