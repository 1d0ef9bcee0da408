/*
 * Moves text between the UTF-8 used in memory and the bytes of the bank files. Reading runs from
 * LoadTextLines to SplitTextLines, which settles the encoding once for the whole file and then
 * converts line by line; SaveTextLines goes the other way and writes Windows-1252 whatever the
 * encoding read. The functions share no state, and pure ASCII skips conversion because its bytes
 * are the same in both encodings.
 */
#include "src/banking/BoletoTexto.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/rtl/Encoding.h"
#include "platform/rtl/SysUtils.h"

namespace vs::banking {


// The lead byte tells how many continuation bytes follow, and each of them adds six bits. For C3
// A7, the lead keeps 3 and the result is (3 << 6) | 0x27 = 0xE7, "ç".
std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    std::size_t extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
    char32_t cp = c;
    // A sequence cut off by the end of the text counts as invalid, so the inner loop never reads
    // past it.
    bool ok = extra > 0 && i + extra < s.size();
    if (ok) {
      cp = c & (0x3F >> extra);
      for (std::size_t k = 1; k <= extra && ok; ++k) {
        auto d = static_cast<unsigned char>(s[i + k]);
        ok = (d & 0xC0) == 0x80;
        cp = (cp << 6) | (d & 0x3F);
      }
    }
    // Only one byte is consumed here, so the bytes after a broken lead are examined again on their
    // own.
    if (!ok) {
      out.push_back(c);  // ASCII, or a stray byte read as Latin-1
      ++i;
    } else {
      out.push_back(cp);
      i += extra + 1;
    }
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string EncodeUtf8(std::u32string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t c : s) AppendUtf8(out, c);
  return out;
}

std::size_t Utf8Length(std::string_view s) {
  if (IsAscii(s)) return s.size();
  return DecodeUtf8(s).size();
}

bool IsAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  return IsAscii(bytes) ? std::string(bytes) : Win1252ToUtf8(bytes);
}

std::string Utf8ToCp1252(std::string_view text) {
  return IsAscii(text) ? std::string(text) : Utf8ToWin1252(text);
}

std::vector<std::string> SplitTextLines(std::string_view bytes) {
  bool utf8 = bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF";
  if (utf8) bytes.remove_prefix(3);
  // Declared outside the block because bytes becomes a view into it and is read until the function
  // ends.
  std::string utf16;  // a UTF-16 text (little or big endian by its mark), as UTF-8
  if (!utf8 && bytes.size() >= 2 && (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")) {
    utf16 = DecodeText(bytes);
    bytes = utf16;
    // The decoded text is already UTF-8; without this each line would be converted a second time.
    utf8 = true;
  }
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c != '\r' && c != '\n') continue;
    std::string_view line = bytes.substr(start, i - start);
    lines.push_back(utf8 ? std::string(line) : Cp1252ToUtf8(line));
    // Skips the LF of a CR LF pair, which would otherwise yield an extra empty line.
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < bytes.size()) {
    std::string_view line = bytes.substr(start);
    lines.push_back(utf8 ? std::string(line) : Cp1252ToUtf8(line));
  }
  return lines;
}

std::vector<std::string> LoadTextLines(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw EInOutError("Não foi possível abrir o arquivo " + fileName);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return SplitTextLines(bytes);
}

void SaveTextLines(const std::string& fileName, const std::vector<std::string>& lines) {
  std::string bytes;
  std::size_t total = 0;
  for (const auto& l : lines) total += l.size() + 2;
  bytes.reserve(total);
  // All lines are converted before the file is opened, so an exception during conversion leaves
  // the old file untouched.
  for (const auto& l : lines) {
    bytes += Utf8ToCp1252(l);
    bytes += "\r\n";
  }
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  if (!out) throw EInOutError("Não foi possível criar o arquivo " + fileName);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  // Buffered bytes may reach the disk only on closing, so the stream is tested again afterwards to
  // catch a late write failure.
  out.close();
  if (!out) throw EInOutError("Não foi possível gravar o arquivo " + fileName);
}

std::string Fmt(std::string_view msg, std::string_view a) {
  std::string s(msg);
  auto p = s.find("%s");
  // The inserted text is not searched again, and a message without "%s" comes back unchanged.
  if (p != std::string::npos) s.replace(p, 2, a);
  return s;
}

}  // namespace vs::banking
