#pragma once
// Text encodings. Inside the program text is UTF-8; files written "in the ANSI code page"
// are Windows-1252.

#include <cstdint>
#include <string>
#include <string_view>

// Windows-1252 bytes to UTF-8 (the five undefined bytes map to the C1 controls).
std::string Win1252ToUtf8(std::string_view ansi);
// UTF-8 to Windows-1252; characters without a code become '?'.
std::string Utf8ToWin1252(std::string_view utf8);
inline std::string AnsiToUtf8(std::string_view s) { return Win1252ToUtf8(s); }
inline std::string Utf8ToAnsi(std::string_view s) { return Utf8ToWin1252(s); }

bool IsValidUtf8(std::string_view s);
// Bytes of the character starting at s[byteIndex] (1 for a byte that is not valid UTF-8).
std::size_t Utf8SequenceLength(std::string_view s, std::size_t byteIndex);
// Decoding treats a byte that is not part of valid UTF-8 as a Windows-1252 character.
std::u32string Utf8ToUtf32(std::string_view s);
std::string Utf32ToUtf8(std::u32string_view s);
std::string CodePointToUtf8(char32_t c);
std::u16string Utf8ToUtf16(std::string_view s);
std::string Utf16ToUtf8(std::u16string_view s);

// The code point of the first character (0 for ""), and Chr as text.
char32_t Ord(std::string_view ch);
std::string Chr(char32_t code);

// Text for a file: explicit encodings, as Delphi's TEncoding.
enum class TEncoding { Default /* ANSI: Windows-1252 */, UTF8 /* with BOM */, UTF8NoBOM };
std::string EncodeText(std::string_view utf8, TEncoding encoding);
// Bytes of a file to UTF-8: a UTF-8 or UTF-16 BOM decides; without one, valid UTF-8 is taken
// as UTF-8 and anything else as Windows-1252.
std::string DecodeText(std::string_view bytes);
