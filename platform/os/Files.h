#pragma once
// Files and folders with Delphi's names (SysUtils and IOUtils). Paths use '/' as the
// separator; a folder path returned with a trailing separator says so.
//
// The Boolean routines answer false where Delphi's do (a missing file, a refused operation)
// instead of raising; the byte and text readers raise EFOpenError and the writers EFCreateError
// naming the file.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/Classes.h"
#include "platform/rtl/Variant.h"

inline constexpr char PathDelim = '/';
inline constexpr char DriveDelim = '\0';
inline constexpr char PathSep = ':';

// ---------------------------------------------------------------- names

// Up to and including the last separator ("" when there is none).
std::string ExtractFilePath(const std::string& FileName);
// The same without the trailing separator (except for the root "/").
std::string ExtractFileDir(const std::string& FileName);
std::string ExtractFileName(const std::string& FileName);
// From the last dot of the name part, the dot included ("" when the name has no dot).
std::string ExtractFileExt(const std::string& FileName);
// Extension replaced (Extension with its dot, or "" to drop it).
std::string ChangeFileExt(const std::string& FileName, const std::string& Extension);
std::string IncludeTrailingPathDelimiter(const std::string& Path);
std::string ExcludeTrailingPathDelimiter(const std::string& Path);
// Absolute, with "." and ".." resolved against the current folder.
std::string ExpandFileName(const std::string& FileName);

// ---------------------------------------------------------------- files and folders

bool FileExists(const std::string& FileName);  // a file (not a folder)
bool DirectoryExists(const std::string& Directory);
bool CreateDir(const std::string& Dir);
// Creates the folder and every missing parent; true when it exists afterwards.
bool ForceDirectories(const std::string& Dir);
bool RemoveDir(const std::string& Dir);  // empty folders only
bool DeleteFile(const std::string& FileName);
bool RenameFile(const std::string& OldName, const std::string& NewName);
// As Windows' CopyFile: FailIfExists keeps an existing target and answers false.
bool CopyFile(const std::string& ExistingFileName, const std::string& NewFileName, bool FailIfExists);
std::int64_t FileSize(const std::string& FileName);  // -1 when the file does not exist
std::string GetCurrentDir();
bool SetCurrentDir(const std::string& Dir);

namespace vs::os {

TBytes ReadAllBytes(const std::string& FileName);
void WriteAllBytes(const std::string& FileName, const TBytes& Bytes);
// The file's bytes as they are (no decoding).
std::string ReadAllText(const std::string& FileName);
void WriteAllText(const std::string& FileName, const std::string& Text);

// Names (not paths) of the files of Folder whose name matches Mask ("*.xml", "NF?.pdf"),
// compared without regard to case as Windows does; sorted by name.
std::vector<std::string> FindFiles(const std::string& Folder, const std::string& Mask = "*");
// Whether Name matches a mask of '*' and '?' without regard to case (ASCII letters).
bool MatchesMask(const std::string& Name, const std::string& Mask);

// A text made usable as a file name: the characters Windows refuses in a name (quotation
// mark, '*', '/', ':', '<', '>', '?', backslash, '|') and control characters become
// Replacement.
std::string SafeFileName(const std::string& Text, const std::string& Replacement = "-");

}  // namespace vs::os
