#pragma once
// Where things live on this machine.
//
// - The executable's folder: VELMORRA_HOME when set, else the folder of the running program
//   (the host). Files the system keeps "beside the executable" ("nfeConfig.ini",
//   "traducaodevexpress.ini") are looked for there.
// - The temporary folder: TMPDIR when set, else a folder of the user's own under /tmp
//   ("/tmp/velmorra-<uid>/", 0700), as Windows' GetTempPath gives each user's (with a trailing
//   separator).
// - The user's configuration folder: XDG_CONFIG_HOME (else ~/.config) + "/velmorra/"; the
//   registry stand-in keeps its files there.
// - Special folders by their Windows identifiers (CSIDL_...), mapped to the XDG folders.

#include <string>

inline constexpr int CSIDL_DESKTOP = 0x0000;
inline constexpr int CSIDL_PERSONAL = 0x0005;
inline constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
inline constexpr int CSIDL_APPDATA = 0x001A;
inline constexpr int CSIDL_LOCAL_APPDATA = 0x001C;
inline constexpr int CSIDL_COMMON_APPDATA = 0x0023;
inline constexpr int CSIDL_WINDOWS = 0x0024;
inline constexpr int CSIDL_SYSTEM = 0x0025;
inline constexpr int CSIDL_PROFILE = 0x0028;
inline constexpr int CSIDL_COMMON_DOCUMENTS = 0x002E;

namespace vs::os {

// With a trailing separator.
std::string ExecutableFolder();
// The running program's own file (the host), whatever VELMORRA_HOME says.
std::string ExecutableFile();
// With a trailing separator; created when missing.
std::string TempFolder();
// With a trailing separator; created when missing.
std::string UserConfigFolder();
// The user's home folder, without a trailing separator ("" when unknown).
std::string HomeFolder();

// The folder for a CSIDL identifier, without a trailing separator, as SHGetFolderPath gives
// it; "" for an identifier that has no counterpart here:
//   CSIDL_DESKTOP, CSIDL_DESKTOPDIRECTORY   ~/Desktop
//   CSIDL_PERSONAL                          ~/Documents
//   CSIDL_PROFILE                           ~
//   CSIDL_APPDATA                           XDG_CONFIG_HOME (~/.config)
//   CSIDL_LOCAL_APPDATA                     XDG_DATA_HOME (~/.local/share)
//   CSIDL_COMMON_APPDATA, CSIDL_COMMON_DOCUMENTS
//                                           the same as CSIDL_LOCAL_APPDATA: a program of
//                                           the user cannot write a machine-wide folder here
//   CSIDL_SYSTEM                            /usr/bin
std::string SpecialFolder(int Csidl);
// The folder of the system's programs (/usr/bin).
std::string SystemFolder();

}  // namespace vs::os
