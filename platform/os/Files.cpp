/*
 * Gives path, file and folder routines in the global namespace, and whole-file reading and
 * writing, mask search and name cleaning in vs::os. The Extract, Change and TrailingPathDelimiter
 * helpers work on the text alone and never touch the disk. The Boolean routines pass an error_code
 * to std::filesystem, so a refused operation becomes a false answer. Byte reads and writes go
 * through the text ones, so the checks and exceptions for opening a file sit in one place.
 */
#include "platform/os/Files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string::size_type LastDelim(const std::string& s) { return s.rfind(PathDelim); }

}  // namespace

std::string ExtractFilePath(const std::string& FileName) {
    auto p = LastDelim(FileName);
    return p == std::string::npos ? std::string() : FileName.substr(0, p + 1);
}

std::string ExtractFileDir(const std::string& FileName) {
    auto p = LastDelim(FileName);
    if (p == std::string::npos) return {};
    // For "/etc" the text before the separator is empty, which would read as no folder, so the
    // root is given by name.
    if (p == 0) return "/";
    return FileName.substr(0, p);
}

std::string ExtractFileName(const std::string& FileName) {
    auto p = LastDelim(FileName);
    return p == std::string::npos ? FileName : FileName.substr(p + 1);
}

std::string ExtractFileExt(const std::string& FileName) {
    // Searching the name part alone keeps a dot in a folder from counting: "/a.d/file" has no
    // extension. A name such as ".profile" is extension from start to end.
    std::string name = ExtractFileName(FileName);
    auto p = name.rfind('.');
    return p == std::string::npos ? std::string() : name.substr(p);
}

std::string ChangeFileExt(const std::string& FileName, const std::string& Extension) {
    std::string ext = ExtractFileExt(FileName);
    // The extension is the tail of FileName, so cutting by length is enough: "a.tar.gz" with
    // ".zip" gives "a.tar.zip".
    return FileName.substr(0, FileName.size() - ext.size()) + Extension;
}

std::string IncludeTrailingPathDelimiter(const std::string& Path) {
    if (!Path.empty() && Path.back() == PathDelim) return Path;
    return Path + PathDelim;
}

std::string ExcludeTrailingPathDelimiter(const std::string& Path) {
    // The length test leaves the root "/" as it is. A single separator is taken off, so "a//"
    // becomes "a/".
    if (Path.size() > 1 && Path.back() == PathDelim) return Path.substr(0, Path.size() - 1);
    return Path;
}

std::string ExpandFileName(const std::string& FileName) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(FileName), ec);
    if (ec) return FileName;
    std::string r = p.lexically_normal().string();
    // lexically_normal turns "/a/b/.." into "/a/"; the separator is dropped unless the caller's
    // own text ended in one. Links are not followed when ".." is resolved.
    if (r.size() > 1 && r.back() == PathDelim && (FileName.empty() || FileName.back() != PathDelim)) r.pop_back();
    return r;
}

bool FileExists(const std::string& FileName) {
    std::error_code ec;
    return !FileName.empty() && fs::is_regular_file(fs::path(FileName), ec);
}

bool DirectoryExists(const std::string& Directory) {
    std::error_code ec;
    return !Directory.empty() && fs::is_directory(fs::path(Directory), ec);
}

bool CreateDir(const std::string& Dir) {
    std::error_code ec;
    // create_directory makes one level only and returns false for a folder that is already there,
    // so true means this call made it.
    return !Dir.empty() && fs::create_directory(fs::path(Dir), ec) && !ec;
}

bool ForceDirectories(const std::string& Dir) {
    if (Dir.empty()) return false;
    std::error_code ec;
    // The result of create_directories only tells whether something was made, so it is ignored and
    // the folder itself is looked up afterwards.
    fs::create_directories(fs::path(ExcludeTrailingPathDelimiter(Dir)), ec);
    return DirectoryExists(Dir);
}

bool RemoveDir(const std::string& Dir) {
    std::error_code ec;
    // fs::remove deletes files as well as empty folders; the DirectoryExists test limits this
    // routine to folders, as FileExists limits DeleteFile to files.
    return DirectoryExists(Dir) && fs::remove(fs::path(Dir), ec) && !ec;
}

bool DeleteFile(const std::string& FileName) {
    std::error_code ec;
    return FileExists(FileName) && fs::remove(fs::path(FileName), ec) && !ec;
}

bool RenameFile(const std::string& OldName, const std::string& NewName) {
    std::error_code ec;
    // Delphi refuses to replace an existing file.
    if (fs::exists(fs::path(NewName), ec)) return false;
    // A POSIX rename replaces an existing target without asking, hence the test before it. Nothing
    // is copied, so a move to another file system answers false.
    fs::rename(fs::path(OldName), fs::path(NewName), ec);
    return !ec;
}

bool CopyFile(const std::string& ExistingFileName, const std::string& NewFileName, bool FailIfExists) {
    if (!FileExists(ExistingFileName)) return false;
    std::error_code ec;
    // With none, an existing target makes copy_file report an error, which becomes the false
    // answer.
    auto options = FailIfExists ? fs::copy_options::none : fs::copy_options::overwrite_existing;
    return fs::copy_file(fs::path(ExistingFileName), fs::path(NewFileName), options, ec) && !ec;
}

std::int64_t FileSize(const std::string& FileName) {
    if (!FileExists(FileName)) return -1;
    std::error_code ec;
    auto n = fs::file_size(fs::path(FileName), ec);
    return ec ? -1 : static_cast<std::int64_t>(n);
}

std::string GetCurrentDir() {
    std::error_code ec;
    return fs::current_path(ec).string();
}

bool SetCurrentDir(const std::string& Dir) {
    std::error_code ec;
    // The current folder belongs to the whole process: changing it alters how relative paths
    // resolve in every thread.
    fs::current_path(fs::path(Dir), ec);
    return !ec;
}

namespace vs::os {

std::string ReadAllText(const std::string& FileName) {
    std::ifstream in(FileName, std::ios::binary);
    // On Linux a stream can open a folder without an error, so FileExists is asked too.
    if (!in || !FileExists(FileName)) throw EFOpenError("Cannot open file \"" + FileName + "\". No such file or directory");
    // Read at once into room of the size the file tells (settings files are read at every
    // import); whatever it holds past that, or all of a file that tells none (/proc), as it comes.
    std::string s;
    if (in.seekg(0, std::ios::end)) {
        const std::streamoff size = in.tellg();
        in.seekg(0, std::ios::beg);
        if (size > 0 && in) {
            s.resize(static_cast<std::size_t>(size));
            in.read(s.data(), size);
            // Cuts the room to what was really read: if the file told 100 bytes and gave 80, no 20
            // zero bytes stay at the end.
            s.resize(static_cast<std::size_t>(in.gcount()));
        }
    }
    in.clear();
    s.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return s;
}

TBytes ReadAllBytes(const std::string& FileName) {
    std::string s = ReadAllText(FileName);
    return TBytes(s.begin(), s.end());
}

void WriteAllText(const std::string& FileName, const std::string& Text) {
    std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
    if (!out) throw EFCreateError("Cannot create file \"" + FileName + "\"");
    out.write(Text.data(), static_cast<std::streamsize>(Text.size()));
    // Buffered bytes may reach the disk only on closing, so a full disk can show up here; the
    // stream is tested after it.
    out.close();
    if (!out) throw EFCreateError("Cannot write file \"" + FileName + "\"");
}

void WriteAllBytes(const std::string& FileName, const TBytes& Bytes) {
    WriteAllText(FileName, std::string(Bytes.begin(), Bytes.end()));
}

namespace {

// Only ASCII letters are folded; the bytes of accented letters must be equal to match.
char Fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// After a '*' the rest of the mask is tried at once, and on a mismatch again one character further
// on. "aab" against "*ab" fails at the second 'a', resumes there and matches. Only the latest '*'
// need be retried, since the earlier ones have already matched as early as they could.
bool Match(const char* n, const char* m) {
    // Iterative wildcard match with one back-tracking point, enough for '*' and '?'.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*n) {
        // Tested before the plain comparison, or a '*' within the name itself would use up the
        // mask's '*' as a literal.
        if (*m == '*') {
            star = m++;
            resume = n;
        } else if (*m == '?' || (*m && Fold(*m) == Fold(*n))) {
            ++m;
            ++n;
        } else if (star) {
            m = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (*m == '*') ++m;
    // The name is used up, so only '*' may be left of the mask: "ab" matches "ab*" but not "ab?".
    return *m == '\0';
}

}  // namespace

bool MatchesMask(const std::string& Name, const std::string& Mask) {
    // Windows takes this mask as every file; Match alone would demand a dot and pass over a name
    // like "README".
    if (Mask == "*.*") return true;
    return Match(Name.c_str(), Mask.c_str());
}

std::vector<std::string> FindFiles(const std::string& Folder, const std::string& Mask) {
    std::vector<std::string> names;
    std::error_code ec;
    // A missing folder sets ec and yields an empty list. increment(ec) stands in for ++, which
    // would throw; an error midway ends the search with the names found so far.
    for (fs::directory_iterator it(fs::path(Folder), ec), end; !ec && it != end; it.increment(ec)) {
        // A separate code, so that an entry that cannot be examined is skipped without ending the
        // loop through ec.
        std::error_code ec2;
        if (!it->is_regular_file(ec2)) continue;
        std::string name = it->path().filename().string();
        if (MatchesMask(name, Mask)) names.push_back(name);
    }
    // The directory gives its entries in no set order. Sorting is by byte, so "B" comes before
    // "a".
    std::sort(names.begin(), names.end());
    return names;
}

std::string SafeFileName(const std::string& Text, const std::string& Replacement) {
    std::string r;
    r.reserve(Text.size());
    for (char c : Text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters; unsigned, the letters of UTF-8 text are kept.
        unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
            case '"': case '*': case '/': case ':': case '<': case '>': case '?': case '\\': case '|':
                r += Replacement;
                break;
            default:
                if (u < 0x20 || u == 0x7F)
                    r += Replacement;
                else
                    r += c;
        }
    }
    return r;
}

}  // namespace vs::os
