// Small text helpers of the boleto kit: UTF-8 code points, the Windows-1252 code page of the
// bank files, and text lists as the banks' files hold them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vs::banking {

// Decodes UTF-8 into code points; an invalid byte stands for itself (read as Latin-1).
std::u32string DecodeUtf8(std::string_view s);
void AppendUtf8(std::string& out, char32_t c);
std::string EncodeUtf8(std::u32string_view s);
// Number of characters (code points) of a UTF-8 text.
std::size_t Utf8Length(std::string_view s);
bool IsAscii(std::string_view s);

// Windows-1252 <-> UTF-8. A character the code page lacks becomes '?'.
std::string Cp1252ToUtf8(std::string_view bytes);
std::string Utf8ToCp1252(std::string_view text);

// A file's bytes as text lines: a UTF-8 or UTF-16 byte-order mark is honoured, otherwise the
// bytes are Windows-1252. Lines end at CR LF, LF or CR; a final line break adds no empty line.
std::vector<std::string> SplitTextLines(std::string_view bytes);
std::vector<std::string> LoadTextLines(const std::string& fileName);
// Writes every line followed by CR LF, in Windows-1252, replacing the file.
void SaveTextLines(const std::string& fileName, const std::vector<std::string>& lines);

// A message with its first "%s" replaced by a.
std::string Fmt(std::string_view msg, std::string_view a);

}  // namespace vs::banking
