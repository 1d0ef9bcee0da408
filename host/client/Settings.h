// The host's settings: where its ERP database lives and the passwords of its database user
// and of the application role. Passwords are never built in and never printed.
//
// Settings file: velmorra.ini in $VELMORRA_HOME, else $XDG_CONFIG_HOME/velmorra/ or
// ~/.config/velmorra/ (section [database]: server, user, password, role_password, master — the
// file of the master database that the link MASTER reaches, none when empty; section
// [seguranca]: chave_criptografia, the constant of the library's text scrambler;
// pasta_ac_confiaveis, the folder of the CA certificates a supplier's signer must chain to,
// <data folder>/ac-confiaveis when not set; tamanho_maximo_xml, the most bytes of a supplier's
// document the host reads for an import, as the plug-in takes it (10 MB when not set);
// lock_wait in [database]: the seconds a session
// waits for another user's write lock before ORA-00054, the database's default when absent;
// engine, host, port, database, module in [database]: the company's PostgreSQL server, below).
// The environment overrides it: VS_ERP_USER, VS_ERP_PASSWORD, VS_ROLE_PASSWORD,
// VELMORRA_CHAVE_CRIPTOGRAFA, VS_AC_CONFIAVEIS, VS_TAMANHO_MAXIMO_XML, VS_LOCK_WAIT. A password or key found in neither is made up at random on the
// first run and kept in the settings file (mode 0600), so the library finds the same role
// password and scrambler key there. The database user's password is made up only for the
// embedded database, which the host creates: a server's login has the password its
// administrator gave it, or none (the server's own sources then).
#pragma once

#include <string>

namespace vs::host {

struct Settings {
    std::string file;  // the settings file read (and written when passwords were made up)
    std::string server = "VELMORRA";
    std::string user = "VELMORRA";
    std::string password;
    std::string rolePassword;
    std::string master;  // file of the master database behind the link MASTER; empty: no link
    std::string scramblerKey;  // 47 characters
    std::string trustedCaFolder;
    unsigned long long maxXmlBytes = 10ull * 1024 * 1024;
    double lockWaitSeconds = -1;  // negative: the database's default
    // [database] engine: "embedded" (the file, the default) or "postgresql", the company's
    // server at host (a host name or a Unix socket's folder), port and database, logged in as
    // user with password; module: the server module's path as the server reads it, for the
    // built-ins a new database is given.
    std::string engine = "embedded";
    std::string host, port, database, module;
    bool generated = false;  // passwords or the key were made up and written to `file`
};

std::string SettingsFile();
// $VELMORRA_HOME, else $XDG_DATA_HOME/velmorra or ~/.local/share/velmorra.
std::string DataFolder();
// Makes `folder` (and its parents) when missing; the folder itself is the user's alone (0700).
void MakePrivateFolder(const std::string& folder);
// `db`: the --db value, which decides the engine before the setting engine does.
// `makeMissing` false (a worker of the department's server): a password found nowhere stays
// empty and the file is never written.
Settings LoadSettings(const std::string& db = "", bool makeMissing = true);

}  // namespace vs::host
