#pragma once
// Opening files and running programs through the shell, reported to the UI driver (which does
// the opening, or records it in tests).

#include <cstdint>
#include <string>

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_NORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SE_ERR_FNF = 2;

// As Windows' ShellExecute: a value above 32 when the shell took the request, SE_ERR_FNF when
// the driver reports it could not. The window handle is ignored.
std::intptr_t ShellExecute(void* Wnd, const std::string& Operation, const std::string& FileName,
                           const std::string& Parameters, const std::string& Directory, int ShowCmd);
