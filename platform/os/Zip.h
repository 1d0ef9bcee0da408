#pragma once
// Zip archives (minizip): writing entries deflated, reading them back by name.
//
// Entry names are kept as given ("pasta/arquivo.xml"); nothing here writes an entry to disk
// under its own name, so a hostile name ("../x") cannot place a file anywhere.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/SysUtils.h"

VS_RTL_EXCEPTION(EZipError, Exception);

namespace vs::os {

// The bytes deflated at zlib's level (0–9) in the frame zlib's windowBits name (31 gzip, 15 the
// zlib wrapper); "" when zlib fails (a frame is never empty).
std::string Deflate(std::string_view bytes, int level, int windowBits);
// The bytes deflated in a gzip frame at zlib's level (0–9); "" when zlib fails.
inline std::string Gzip(std::string_view bytes, int level) { return Deflate(bytes, level, 15 + 16); }

class ZipWriter {
public:
    explicit ZipWriter(const std::string& FileName);  // a new archive (an old file is replaced)
    ~ZipWriter();                                     // closes when Close() was not called
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    void Add(const std::string& EntryName, const std::string& Bytes);
    // Stored as it is when Comprimir is false (an OpenDocument's "mimetype" must be).
    void Add(const std::string& EntryName, const std::string& Bytes, bool Comprimir);
    // The file's bytes under EntryName (its own name when EntryName is "").
    void AddFile(const std::string& FileName, const std::string& EntryName = "");
    void Close();

private:
    std::string fileName_;
    void* zip_ = nullptr;
};

class ZipReader {
public:
    explicit ZipReader(const std::string& FileName);  // EZipError when it is not an archive
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // In archive order.
    const std::vector<std::string>& Entries() const { return entries_; }
    bool Has(const std::string& EntryName) const;
    // The entry's bytes; EZipError when it is missing or damaged.
    std::string Read(const std::string& EntryName);

private:
    std::string fileName_;
    void* unz_ = nullptr;
    std::vector<std::string> entries_;
};

}  // namespace vs::os
