/*
 * Compresses byte strings with zlib and writes and reads zip archives through minizip, holding
 * each entry whole in memory. ZipWriter appends one entry per Add; the archive's directory is
 * written only on closing, so the file is not readable as a zip before that. ZipReader lists the
 * entry names once, when it opens the archive, and Read finds entries by those names.
 */
#include "platform/os/Zip.h"

#include <unzip.h>
#include <zip.h>
#include <zlib.h>

#include <ctime>

#include "platform/os/Files.h"

namespace vs::os {

// deflateBound gives room for the worst case, so a single call with Z_FINISH can complete the
// stream; any result but Z_STREAM_END is treated as failure.
std::string Deflate(std::string_view bytes, int level, int windowBits) {
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())), '\0');
    // zlib's input pointer is not const by default, but deflate only reads from it.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    // Cut to the bytes really produced, as the bound is usually larger.
    out.resize(z.total_out);
    deflateEnd(&z);
    return rc == Z_STREAM_END ? out : std::string();
}

ZipWriter::ZipWriter(const std::string& FileName) : fileName_(FileName) {
    zip_ = zipOpen64(fileName_.c_str(), APPEND_STATUS_CREATE);
    if (!zip_) throw EZipError("Não foi possível criar o arquivo compactado " + fileName_);
}

// The result of closing is dropped here, since a destructor must not throw. Callers that need to
// know whether the archive is complete call Close themselves.
ZipWriter::~ZipWriter() {
    if (zip_) zipClose(static_cast<zipFile>(zip_), nullptr);
}

void ZipWriter::Add(const std::string& EntryName, const std::string& Bytes) { Add(EntryName, Bytes, true); }

void ZipWriter::Add(const std::string& EntryName, const std::string& Bytes, bool Comprimir) {
    if (!zip_) throw EZipError("O arquivo compactado " + fileName_ + " já foi fechado");
    zip_fileinfo info{};
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    info.tmz_date.tm_sec = static_cast<uInt>(t.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(t.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(t.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(t.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(t.tm_mon);
    // tm counts years from 1900, so 124 becomes 2024; the month stays counted from 0, as minizip
    // takes it.
    info.tmz_date.tm_year = static_cast<uInt>(t.tm_year + 1900);
    zipFile z = static_cast<zipFile>(zip_);
    // The classic size field has 32 bits and its highest value is the mark for zip64, so an entry
    // of exactly that size already needs the larger format.
    bool big = Bytes.size() >= 0xFFFFFFFFu;
    if (zipOpenNewFileInZip64(z, EntryName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Comprimir ? Z_DEFLATED : 0,
                              Comprimir ? Z_DEFAULT_COMPRESSION : 0, big ? 1 : 0) != ZIP_OK)
        throw EZipError("Não foi possível incluir " + EntryName + " em " + fileName_);
    std::size_t done = 0;
    while (done < Bytes.size()) {
        // The length parameter is an unsigned int, so large entries go in pieces of at most 1 GiB:
        // 2.5 GiB takes three writes. Empty content skips the loop and still makes an entry.
        unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(Bytes.size() - done, 1u << 30));
        if (zipWriteInFileInZip(z, Bytes.data() + done, chunk) != ZIP_OK) {
            zipCloseFileInZip(z);
            throw EZipError("Não foi possível gravar " + EntryName + " em " + fileName_);
        }
        done += chunk;
    }
    // Closing the entry flushes the last compressed data, so it can fail even when every write
    // succeeded.
    if (zipCloseFileInZip(z) != ZIP_OK) throw EZipError("Não foi possível gravar " + EntryName + " em " + fileName_);
}

void ZipWriter::AddFile(const std::string& FileName, const std::string& EntryName) {
    Add(EntryName.empty() ? ExtractFileName(FileName) : EntryName, ReadAllText(FileName));
}

void ZipWriter::Close() {
    if (!zip_) return;
    int r = zipClose(static_cast<zipFile>(zip_), nullptr);
    // Cleared before the check, so after a failure neither the destructor nor another Close uses
    // the freed handle.
    zip_ = nullptr;
    if (r != ZIP_OK) throw EZipError("Não foi possível fechar o arquivo compactado " + fileName_);
}

ZipReader::ZipReader(const std::string& FileName) : fileName_(FileName) {
    unz_ = unzOpen64(fileName_.c_str());
    if (!unz_) throw EZipError("Arquivo compactado inválido ou inexistente: " + fileName_);
    unzFile u = static_cast<unzFile>(unz_);
    for (int r = unzGoToFirstFile(u); r == UNZ_OK; r = unzGoToNextFile(u)) {
        unz_file_info64 info{};
        char name[4096];
        if (unzGetCurrentFileInfo64(u, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
        entries_.emplace_back(name);
    }
}

ZipReader::~ZipReader() {
    if (unz_) unzClose(static_cast<unzFile>(unz_));
}

// Names must match exactly, including case and folder part.
bool ZipReader::Has(const std::string& EntryName) const {
    for (const auto& e : entries_)
        if (e == EntryName) return true;
    return false;
}

std::string ZipReader::Read(const std::string& EntryName) {
    unzFile u = static_cast<unzFile>(unz_);
    // The 1 asks minizip for a case-sensitive search, the same rule as in Has.
    if (!Has(EntryName) || unzLocateFile(u, EntryName.c_str(), 1) != UNZ_OK)
        throw EZipError(EntryName + " não está em " + fileName_);
    if (unzOpenCurrentFile(u) != UNZ_OK) throw EZipError("Não foi possível abrir " + EntryName + " em " + fileName_);
    std::string out;
    char buf[65536];
    int n;
    while ((n = unzReadCurrentFile(u, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    // The CRC is compared only when the entry was read to its end, which the loop above ensures
    // unless it met an error. The entry is closed before throwing, so other entries can still be
    // read.
    int closed = unzCloseCurrentFile(u);  // checks the CRC
    if (n < 0 || closed != UNZ_OK) throw EZipError(EntryName + " está danificado em " + fileName_);
    return out;
}

}  // namespace vs::os
