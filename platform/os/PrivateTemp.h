#pragma once
// Copies of stored files handed to the desktop: each goes into a new folder of the user's own
// under the temporary folder (mode 0700, a name nobody can guess), as a plain file that is
// readable by the user only and never executable.

#include <string>

#include "platform/rtl/Variant.h"

namespace vs::os {

// The final name part of a stored file name: folders of either separator dropped; a name that
// is empty, "." or ".." becomes "arquivo".
std::string FinalNamePart(const std::string& Name);

// Writes Bytes to a fresh private folder as FinalNamePart(Name) (mode 0600) and returns the
// file's path. Raises EInOutError naming the step that failed.
std::string WritePrivateTempCopy(const std::string& Name, const TBytes& Bytes);

// Whether the desktop would run a file of this name instead of showing it (programs, scripts,
// installers, launchers), by its extension.
bool IsLauncherFile(const std::string& Name);

}  // namespace vs::os
