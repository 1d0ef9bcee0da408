/*
 * Implements Delphi-style text routines over UTF-8 strings: cutting and searching by 1-based
 * character position, comparing, collating, replacing, and reading integers, floats, booleans and
 * dates from text. Positions turn into byte offsets through ByteAt and back through CharsIn, so
 * the editing itself works on bytes. Each conversion has its parser in a Try function that returns
 * false on bad text and writes its output only on success; the StrTo forms wrap it and throw
 * EConvertError, while the Def forms return the caller's default. Calls given no settings read the
 * shared FormatSettings, and error texts follow the language set through SetRuntimeLanguage.
 */
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/rtl/Encoding.h"

// Starts with the pt-BR values of TFormatSettings' own initialisers. The overloads without a
// settings argument read it at each call, so changing a separator here changes how later text is
// parsed.
TFormatSettings FormatSettings;

Exception::Exception(const std::string& format, std::initializer_list<Variant> args)
    : Message(Format(format, args)) {}

Exception::~Exception() = default;

namespace {
// Written only by SetRuntimeLanguage, which keeps it from 1 to 3.
int gRuntimeLanguage = 1;

// "'abc' não é um número válido." and its kin, in the runtime's language.
std::string NotValid(std::string_view s, const char* pt, const char* es, const char* en) {
    return "'" + std::string(s) + "' " + ByLanguage(pt, es, en);
}
}  // namespace

// A number outside 1 to 3 selects Portuguese instead of keeping the previous language.
void SetRuntimeLanguage(int Language) { gRuntimeLanguage = Language >= 1 && Language <= 3 ? Language : 1; }
int RuntimeLanguage() { return gRuntimeLanguage; }
// The choice is made at the call, so a message already built, such as the one inside a thrown
// exception, keeps its language after a later SetRuntimeLanguage.
const char* ByLanguage(const char* Portuguese, const char* Spanish, const char* English) {
    return gRuntimeLanguage == 2 ? Spanish : gRuntimeLanguage == 3 ? English : Portuguese;
}

EAbort::EAbort() : Exception(ByLanguage("Operação cancelada", "Operación cancelada", "Operation aborted")) {}

void Abort() { throw EAbort(); }

// The pointer form of dynamic_cast gives null on a mismatch instead of throwing, and it also
// matches classes derived from EAbort.
bool IsSilentException(const std::exception& e) { return dynamic_cast<const EAbort*>(&e) != nullptr; }

// Begins from the pt-BR defaults and overrides some of them. Fields not assigned here, such as
// DateSeparator, TimeSeparator, the AM/PM strings and TwoDigitYearCenturyWindow, keep their
// default values.
TFormatSettings TFormatSettings::Invariant() {
    TFormatSettings fs;
    fs.DecimalSeparator = '.';
    fs.ThousandSeparator = ',';
    fs.ListSeparator = ',';
    fs.ShortDateFormat = "MM/dd/yyyy";
    fs.LongDateFormat = "dddd, dd MMMMM yyyy HH:mm:ss";
    fs.ShortTimeFormat = "HH:mm";
    fs.LongTimeFormat = "HH:mm:ss";
    fs.CurrencyString = "\xC2\xA4";
    fs.CurrencyFormat = 0;
    fs.NegCurrFormat = 0;
    static const char* sm[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static const char* lm[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};
    // Sunday has index 0, the same order as the Portuguese day names in TFormatSettings.
    static const char* sd[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* ld[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    for (int i = 0; i < 12; ++i) {
        fs.ShortMonthNames[i] = sm[i];
        fs.LongMonthNames[i] = lm[i];
    }
    for (int i = 0; i < 7; ++i) {
        fs.ShortDayNames[i] = sd[i];
        fs.LongDayNames[i] = ld[i];
    }
    return fs;
}

// ---------------------------------------------------------------- character helpers

namespace {

// Byte offset of the 0-based character index (s.size() when past the end).
// (an ASCII byte is a character of its own: no call to read it; most texts are ASCII)
std::size_t ByteAt(std::string_view s, std::size_t chars) {
    std::size_t i = 0;
    while (chars > 0 && i < s.size()) {
        i += static_cast<unsigned char>(s[i]) < 0x80 ? 1 : Utf8SequenceLength(s, i);
        --chars;
    }
    // Keeps the offset usable in substr and insert, which throw beyond the size, should a sequence
    // cut short at the end of the text carry i past it.
    return std::min(i, s.size());
}

// The reverse of ByteAt: counts the characters that begin before the given byte offset. In "ação"
// offset 5, where the "o" starts, gives 3.
int CharsIn(std::string_view s, std::size_t bytes) {
    int n = 0;
    const std::size_t end = std::min(bytes, s.size());
    for (std::size_t i = 0; i < end; ++n) i += static_cast<unsigned char>(s[i]) < 0x80 ? 1 : Utf8SequenceLength(s, i);
    return n;
}

// Maps one code point to one code point for ASCII, Latin-1, Latin Extended-A and the basic Greek
// and Cyrillic letters; others come back unchanged, ß among them. A range added here must keep the
// UTF-8 length of each character, because StringReplace reuses offsets from the upper-cased copy,
// and must not cross the ASCII border, because ContainsText and its kin depend on that.
char32_t UpperChar(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
    // The division sign, 0xF7, sits among the lower-case letters but has no upper case. The letter
    // at 0xFF is handled apart because its capital lies outside Latin-1.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F) {
        // In these runs the capital is the even code and its small letter the next odd one, so
        // clearing the low bit is enough: 0x161 (š) becomes 0x160 (Š).
        if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c & ~char32_t{1};
        // Here the parity is the other way round, with capitals on odd codes: 0x17E (ž) becomes
        // 0x17D (Ž).
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 0) ? c - 1 : c;
        return c;
    }
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;
    // Final sigma shares its capital with the ordinary one; subtracting 0x20 would land on 0x3A2,
    // which is not a letter.
    if (c == 0x3C2) return 0x3A3;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    return c;
}

// Mirrors UpperChar range by range, so the two must change together. The round trip is not exact
// for final sigma: its capital comes back as the ordinary small sigma, 0x3C3.
char32_t LowerChar(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if (c == 0x178) return 0xFF;
    if (c >= 0x100 && c <= 0x17F) {
        if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c | 1;
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 1) ? c + 1 : c;
        return c;
    }
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    return c;
}

// Base letter of an accented Latin letter (upper case), for collation.
char32_t BaseLetter(char32_t c) {
    // Upper-casing first lets the table cover capitals alone: é becomes É, 0xC9, whose index 9
    // holds 'E'.
    c = UpperChar(c);
    if (c < 0xC0 || c > 0x17F) return c;
    // One entry for each code point in order, so none may be dropped; '*' merely fills the place
    // of the multiplication sign. Æ counts as A and ß as S.
    static const char* kLatin1 = "AAAAAAACEEEEIIIIDNOOOOO*OUUUUYTS";  // U+00C0..U+00DF
    if (c <= 0xDF) return static_cast<unsigned char>(kLatin1[c - 0xC0]);
    if (c == 0x178) return 'Y';
    if (c == 0x152) return 'O';
    if (c == 0x160) return 'S';
    if (c == 0x17D) return 'Z';
    // The other Latin Extended-A letters are their own base, so CollateCodigos gives them weights
    // above Z.
    return c;
}

char32_t Ponto(const std::u32string& t, std::size_t i) { return t[i]; }

// Compares in passes of falling importance: base letters, length, accents and, if asked, case. A
// later pass runs only when the earlier ones found no difference, so accents never outweigh a
// different letter. Texto must offer size() and be readable through Ponto.
template <class Texto>
int CollateCodigos(const Texto& x, const Texto& y, bool caseSensitive) {
    // The added constants set up separate bands: ASCII punctuation, then digits, then A to Z with
    // their accented forms, then all else. Both 'é' and 'E' weigh 0x100045, while '9' weighs
    // 0x80039 and so sorts before any letter.
    auto primary = [](char32_t c) -> std::uint32_t {
        char32_t base = BaseLetter(c);
        if (base >= 'A' && base <= 'Z') return 0x100000u + base;
        if (c >= '0' && c <= '9') return 0x80000u + c;
        if (c < 0x80) return c;
        return 0x200000u + UpperChar(c);
    };
    std::size_t n = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto p = primary(Ponto(x, i)), q = primary(Ponto(y, i));
        if (p != q) return p < q ? -1 : 1;
    }
    // Length is settled before accents, so the passes below may index both texts up to n.
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    for (std::size_t i = 0; i < n; ++i) {
        // Only accents can still differ here: "agua" precedes "água" because A is 0x41 and Á is
        // 0xC1.
        auto p = UpperChar(Ponto(x, i)), q = UpperChar(Ponto(y, i));
        if (p != q) return p < q ? -1 : 1;
    }
    if (caseSensitive) {
        for (std::size_t i = 0; i < n; ++i) {
            const char32_t a = Ponto(x, i), b = Ponto(y, i);
            // The upper cases are equal at this point, so unequal characters differ in case alone,
            // and the one that is already lower case goes first.
            if (a != b) return (a == LowerChar(a)) ? -1 : 1;
        }
    }
    return 0;
}

// The primary weight of each ASCII character, as CollateCodigos gives it.
constexpr std::array<std::uint32_t, 128> kPrimarioAscii = [] {
    std::array<std::uint32_t, 128> t{};
    for (std::uint32_t c = 0; c < 128; ++c) t[c] = c;
    for (std::uint32_t c = '0'; c <= '9'; ++c) t[c] = 0x80000u + c;
    // A small letter shares the weight of its capital, which is why Collate can skip the accent
    // pass for ASCII texts.
    for (std::uint32_t c = 'A'; c <= 'Z'; ++c) t[c] = t[c + 32] = 0x100000u + c;
    return t;
}();

// Collation: letters by their base letter (digits and punctuation before letters), then
// accents, then (case-sensitive only) lower case before upper case.
int Collate(std::string_view a, std::string_view b, bool caseSensitive) {
    // ASCII texts are their own code points: compared in place by a table of their weights,
    // with nothing converted, as far as both are ASCII. Their weights alike means their upper
    // cases alike, so only the case is left to compare.
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        // The whole texts are handed over, not just the rest: the prefix passed so far has equal
        // weights but may still differ in case, which the last pass has to see.
        if ((x | y) >= 0x80) return CollateCodigos(Utf8ToUtf32(a), Utf8ToUtf32(b), caseSensitive);
        // A difference found before the first non-ASCII byte decides the result at once, as the
        // first pass of CollateCodigos would.
        if (kPrimarioAscii[x] != kPrimarioAscii[y]) return kPrimarioAscii[x] < kPrimarioAscii[y] ? -1 : 1;
    }
    // (the longer one holds one character more at least, whatever it is)
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    if (caseSensitive)
        for (std::size_t i = 0; i < n; ++i)
            if (a[i] != b[i]) return (a[i] >= 'a' && a[i] <= 'z') ? -1 : 1;
    return 0;
}

// Goes through UTF-32 so that fn sees whole characters; the number of characters does not change.
std::string MapChars(std::string_view s, char32_t (*fn)(char32_t)) {
    std::u32string u = Utf8ToUtf32(s);
    for (auto& c : u) c = fn(c);
    return Utf32ToUtf8(u);
}

}  // namespace

// ---------------------------------------------------------------- strings

int Length(std::string_view s) { return CharsIn(s, s.size()); }

// An index below 1 is taken as 1 without shortening count, and a range past the end is cut.
// Copy("ação", 2, 2) starts at byte 1, takes the next 4 bytes and returns "çã".
std::string Copy(std::string_view s, int index, int count) {
    if (count <= 0) return {};
    if (index < 1) index = 1;
    std::size_t from = ByteAt(s, static_cast<std::size_t>(index - 1));
    std::string_view rest = s.substr(from);
    std::size_t to = ByteAt(rest, static_cast<std::size_t>(count));
    return std::string(rest.substr(0, to));
}

// INT_MAX serves as "to the end", since ByteAt stops at the size of the text.
std::string Copy(std::string_view s, int index) { return Copy(s, index, INT_MAX); }

int Pos(std::string_view sub, std::string_view s) { return PosEx(sub, s, 1); }

// Offset and result both count characters from 1, and the result is relative to the whole text,
// not to offset. An empty sub is never found.
int PosEx(std::string_view sub, std::string_view s, int offset) {
    if (sub.empty() || offset < 1) return 0;
    std::size_t from = ByteAt(s, static_cast<std::size_t>(offset - 1));
    if (from >= s.size()) return 0;
    // A byte search is enough for valid UTF-8, where the bytes of one character cannot match from
    // the middle of another.
    std::size_t p = s.find(sub, from);
    if (p == std::string_view::npos) return 0;
    // For "o" in "ação" find gives byte 5; three characters lie before it, so the result is 4.
    return CharsIn(s, p) + 1;
}

int AnsiPos(std::string_view sub, std::string_view s) { return Pos(sub, s); }

// Each character of delimiters counts on its own, and the result is the 1-based position of the
// last one found: "./" in "a/b.c" gives 4.
int LastDelimiter(std::string_view delimiters, std::string_view s) {
    std::u32string d = Utf8ToUtf32(delimiters), u = Utf8ToUtf32(s);
    for (std::size_t i = u.size(); i > 0; --i)
        if (d.find(u[i - 1]) != std::u32string::npos) return static_cast<int>(i);
    return 0;
}

// Unlike Copy, an index below 1 removes nothing instead of being raised to 1. A count beyond the
// end removes the rest.
void Delete(std::string& s, int index, int count) {
    if (index < 1 || count <= 0) return;
    std::size_t from = ByteAt(s, static_cast<std::size_t>(index - 1));
    if (from >= s.size()) return;
    std::size_t len = ByteAt(std::string_view(s).substr(from), static_cast<std::size_t>(count));
    s.erase(from, len);
}

// Positions are clamped at both ends: below 1 inserts at the front, past the end appends.
void Insert(std::string_view sub, std::string& s, int index) {
    if (index < 1) index = 1;
    s.insert(ByteAt(s, static_cast<std::size_t>(index - 1)), sub);
}

// The check is needed because Copy would raise an index of 0 to 1 and return the first character.
std::string CharAt(std::string_view s, int index) { return index < 1 ? std::string() : Copy(s, index, 1); }

std::string LeftStr(std::string_view s, int count) { return Copy(s, 1, count); }

std::string RightStr(std::string_view s, int count) {
    int len = Length(s);
    // Keeps the start position below from falling under 1. A zero or negative count goes on to
    // Copy, which returns an empty string.
    if (count >= len) return std::string(s);
    return Copy(s, len - count + 1, count);
}

std::string MidStr(std::string_view s, int index, int count) { return Copy(s, index, count); }

std::string StringOfChar(char c, int count) { return count > 0 ? std::string(static_cast<std::size_t>(count), c) : std::string(); }

// Repeats the first character of ch whole, even when it takes several bytes; the char overload can
// repeat only a single byte.
std::string StringOfChar(std::string_view ch, int count) { return DupeString(Copy(ch, 1, 1), count); }

std::string DupeString(std::string_view s, int count) {
    std::string r;
    for (int i = 0; i < count; ++i) r += s;
    return r;
}

std::string ReverseString(std::string_view s) {
    // Reversing the bytes directly would break characters of more than one byte.
    std::u32string u = Utf8ToUtf32(s);
    std::reverse(u.begin(), u.end());
    return Utf32ToUtf8(u);
}

std::string Trim(std::string_view s) {
    // Bytes are compared as unsigned because, where char is signed, the bytes of accented letters
    // would be negative and be trimmed as blanks. Tabs, line breaks and other control characters
    // go too.
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return std::string(s.substr(b, e - b));
}

std::string TrimLeft(std::string_view s) {
    std::size_t b = 0;
    while (b < s.size() && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    return std::string(s.substr(b));
}

std::string TrimRight(std::string_view s) {
    std::size_t e = s.size();
    while (e > 0 && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return std::string(s.substr(0, e));
}

// Touches the bytes a to z alone, so the length stays the same and accented letters keep their
// case: "ação" becomes "AçãO". AnsiUpperCase handles those as well.
std::string UpperCase(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return r;
}

std::string LowerCase(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return r;
}

std::string AnsiUpperCase(std::string_view s) { return MapChars(s, UpperChar); }
std::string AnsiLowerCase(std::string_view s) { return MapChars(s, LowerChar); }

// Reduces the result to -1, 0 or 1, as compare promises no more than its sign.
int CompareStr(std::string_view a, std::string_view b) {
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
// Field and parameter look-ups compare names all the time: no upper-cased copies.
static inline unsigned char AsciiUpper(char c) {
    return static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 32 : c);
}
int CompareText(std::string_view a, std::string_view b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = AsciiUpper(a[i]), y = AsciiUpper(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    // When one text is a prefix of the other, the shorter comes first.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}
bool SameStr(std::string_view a, std::string_view b) { return a == b; }
// Different lengths settle it at once, since folding ASCII case never changes the number of bytes.
// Equal bytes are tried first by words, and a mismatch there only leads to the slower loop, never
// straight to false. Accented letters must match exactly.
bool SameText(std::string_view a, std::string_view b) {
    std::size_t n = a.size();
    if (n != b.size()) return false;
    const char* x = a.data();
    const char* y = b.data();
    // Names mostly come in one case: the same bytes need no upper-casing (compared a word at
    // a time, the last word overlapping the one before).
    auto load8 = [](const char* p) { std::uint64_t w; std::memcpy(&w, p, 8); return w; };
    // memcpy reads the word without requiring the address to be aligned.
    auto load4 = [](const char* p) { std::uint32_t w; std::memcpy(&w, p, 4); return w; };
    bool same;
    if (n >= 8) {
        // The last word goes first and covers the tail, so the loop below can stop before it. With
        // 11 bytes this reads bytes 3 to 10 and the loop reads 0 to 7.
        same = load8(x + n - 8) == load8(y + n - 8);
        for (std::size_t k = 0; same && k + 8 < n; k += 8) same = load8(x + k) == load8(y + k);
    } else if (n >= 4) {
        // Two overlapping reads cover 4 to 7 bytes: with 5, they take bytes 0 to 3 and 1 to 4.
        same = load4(x) == load4(y) && load4(x + n - 4) == load4(y + n - 4);
    } else {
        same = n == 0 || (x[0] == y[0] && (n < 2 || x[1] == y[1]) && (n < 3 || x[2] == y[2]));
    }
    if (same) return true;
    std::size_t i = 0;
    for (; i < n; ++i)
        if (x[i] != y[i] && AsciiUpper(x[i]) != AsciiUpper(y[i])) return false;
    return true;
}
int AnsiCompareStr(std::string_view a, std::string_view b) { return Collate(a, b, true); }
int AnsiCompareText(std::string_view a, std::string_view b) { return Collate(a, b, false); }
// Ignores case but not accents: "É" equals "é" and differs from "e".
bool AnsiSameText(std::string_view a, std::string_view b) { return AnsiUpperCase(a) == AnsiUpperCase(b); }
bool AnsiSameStr(std::string_view a, std::string_view b) { return a == b; }

// Upper-casing never turns a character outside ASCII into one inside it nor the reverse, so
// where the bytes compared are all ASCII the texts need no upper-cased copies.
static bool Ascii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}
bool ContainsStr(std::string_view text, std::string_view sub) { return text.find(sub) != std::string_view::npos; }
// With both texts in ASCII it tries SameText at each position and copies nothing; otherwise both
// are upper-cased in full. An empty sub is contained in any text on either path.
bool ContainsText(std::string_view text, std::string_view sub) {
    if (Ascii(sub) && Ascii(text)) {
        // Without this test substr would still be skipped by the loop, but the answer for a longer
        // sub is plain at once.
        if (sub.size() > text.size()) return false;
        for (std::size_t i = 0; i + sub.size() <= text.size(); ++i)
            if (SameText(text.substr(i, sub.size()), sub)) return true;
        return false;
    }
    return ContainsStr(AnsiUpperCase(text), AnsiUpperCase(sub));
}
// substr cuts a text shorter than sub, and the comparison then fails on length.
bool StartsStr(std::string_view sub, std::string_view text) { return text.substr(0, sub.size()) == sub; }
bool StartsText(std::string_view sub, std::string_view text) {
    // Only as much of the text as sub is long has to be ASCII for the quick path; accents further
    // on do not matter.
    std::string_view inicio = text.substr(0, sub.size());
    if (Ascii(sub) && Ascii(inicio)) return inicio.size() == sub.size() && SameText(inicio, sub);
    return StartsStr(AnsiUpperCase(sub), AnsiUpperCase(text));
}
bool EndsStr(std::string_view sub, std::string_view text) {
    return text.size() >= sub.size() && text.substr(text.size() - sub.size()) == sub;
}
bool EndsText(std::string_view sub, std::string_view text) {
    // The min keeps the offset from wrapping below zero when sub is longer than the text; the size
    // check then rejects it. A cut inside a multi-byte character leaves non-ASCII bytes, which
    // lead to the upper-casing path.
    std::string_view fim = text.substr(text.size() - std::min(text.size(), sub.size()));
    if (Ascii(sub) && Ascii(fim)) return fim.size() == sub.size() && SameText(fim, sub);
    return EndsStr(AnsiUpperCase(sub), AnsiUpperCase(text));
}

// The result is 0-based, unlike the string positions, and the first of any duplicates wins.
int IndexStr(std::string_view text, std::initializer_list<std::string_view> values) {
    int i = 0;
    for (auto v : values) {
        if (v == text) return i;
        ++i;
    }
    return -1;
}

int IndexText(std::string_view text, std::initializer_list<std::string_view> values) {
    int i = 0;
    for (auto v : values) {
        if (AnsiSameText(v, text)) return i;
        ++i;
    }
    return -1;
}

bool MatchStr(std::string_view text, std::initializer_list<std::string_view> values) { return IndexStr(text, values) >= 0; }
bool MatchText(std::string_view text, std::initializer_list<std::string_view> values) { return IndexText(text, values) >= 0; }

std::string StringReplace(std::string_view s, std::string_view oldPattern, std::string_view newPattern,
                          TReplaceFlags flags) {
    // An empty pattern would match at the same place for ever in the loop below.
    if (oldPattern.empty()) return std::string(s);
    // Upper-casing keeps every character's byte length, so offsets in the folded copy are
    // offsets in the original.
    const bool ignoreCase = flags & rfIgnoreCase;
    std::string hay = ignoreCase ? AnsiUpperCase(s) : std::string(s);
    std::string needle = ignoreCase ? AnsiUpperCase(oldPattern) : std::string(oldPattern);
    std::string out;
    std::size_t from = 0;
    while (true) {
        std::size_t p = hay.find(needle, from);
        if (p == std::string::npos) break;
        // Taken from s and not from hay, so the text between matches keeps its own case.
        out.append(s.substr(from, p - from));
        out.append(newPattern);
        // The search goes on after the match in the source, so inserted text is never searched
        // again: replacing all "a" with "aa" ends. Matches do not overlap, and "aaa" with "aa"
        // replaced by "b" gives "ba".
        from = p + needle.size();
        if (!(flags & rfReplaceAll)) break;
    }
    out.append(s.substr(from));
    return out;
}

std::string ReplaceStr(std::string_view s, std::string_view from, std::string_view to) {
    return StringReplace(s, from, to, rfReplaceAll);
}
std::string ReplaceText(std::string_view s, std::string_view from, std::string_view to) {
    return StringReplace(s, from, to, rfReplaceAll | rfIgnoreCase);
}

std::string QuotedStr(std::string_view s) { return AnsiQuotedStr(s, '\''); }

std::string AnsiQuotedStr(std::string_view s, char quote) {
    std::string r(1, quote);
    for (char c : s) {
        r += c;
        // An inner quote is doubled so that AnsiDequotedStr can tell it from the closing one.
        if (c == quote) r += c;
    }
    r += quote;
    return r;
}

// Text without the quote at both ends comes back as it is, including a lone quote character.
std::string AnsiDequotedStr(std::string_view s, char quote) {
    if (s.size() < 2 || s.front() != quote || s.back() != quote) return std::string(s);
    std::string r;
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (s[i] == quote) {
            // A doubled quote stands for one and both are consumed; a single one ends the text.
            // Thus 'it''s' gives it's.
            if (i + 1 < s.size() && s[i + 1] == quote) {
                r += quote;
                ++i;
            } else {
                break;
            }
        } else {
            r += s[i];
        }
    }
    return r;
}

std::vector<std::string> SplitString(std::string_view s, std::string_view delimiters) {
    std::vector<std::string> out;
    // Empty text gives no parts at all, not one empty part.
    if (s.empty()) return out;
    std::u32string d = Utf8ToUtf32(delimiters);
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = Utf8SequenceLength(s, i);
        // Compares whole characters, so a delimiter may be an accented letter or another
        // multi-byte character.
        if (d.find(Ord(s.substr(i, n))) != std::u32string::npos) {
            out.emplace_back(s.substr(start, i - start));
            start = i + n;
        }
        i += n;
    }
    // The last part is added even when empty: "a;b;" split at ";" gives "a", "b" and "".
    out.emplace_back(s.substr(start));
    return out;
}

// ---------------------------------------------------------------- integers

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

// A negative value is shown in 64-bit two's complement, so -1 gives sixteen F's. digits is a
// minimum width and never cuts: 255 with 4 gives "00FF".
std::string IntToHex(std::int64_t value, int digits) {
    static const char* kHex = "0123456789ABCDEF";
    auto u = static_cast<std::uint64_t>(value);
    std::string r;
    // The body runs once before the test, so zero gives "0".
    do {
        r.insert(r.begin(), kHex[u & 15]);
        u >>= 4;
    } while (u != 0);
    while (static_cast<int>(r.size()) < digits) r.insert(r.begin(), '0');
    return r;
}

std::string BoolToStr(bool value, bool useBoolStrs) {
    if (useBoolStrs) return value ? "True" : "False";
    return value ? "-1" : "0";
}

// Accepts leading spaces, a sign, then a hexadecimal prefix ($, 0x or x) or plain decimal digits.
// Anything left after the digits, a trailing space included, makes it fail.
bool TryStrToInt64(std::string_view s, std::int64_t& value) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    int base = 10;
    if (i < s.size() && s[i] == '$') { base = 16; ++i; }
    else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) { base = 16; i += 2; }
    else if (i < s.size() && (s[i] == 'x' || s[i] == 'X')) { base = 16; ++i; }
    // Rejects empty text as well as a sign or prefix with no digits after it.
    if (i >= s.size()) return false;
    std::uint64_t acc = 0;
    // The negative side reaches one further, to 2^63, so that the smallest 64-bit value can be
    // read.
    const std::uint64_t limit = neg ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    for (; i < s.size(); ++i) {
        int d;
        char c = s[i];
        if (c >= '0' && c <= '9') d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return false;
        // Tests for overflow before multiplying. With acc at 922337203685477580 a final 7 still
        // fits the positive limit, while an 8 lowers the quotient to ...579 and is refused.
        if (acc > (limit - static_cast<std::uint64_t>(d)) / static_cast<std::uint64_t>(base)) {
            // hexadecimal may fill all 64 bits, as Delphi's
            if (base != 16 || acc > (UINT64_MAX - static_cast<std::uint64_t>(d)) / 16) return false;
        }
        acc = acc * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
    }
    // The negation is done unsigned, since 2^63 has no positive signed form to negate.
    value = neg ? static_cast<std::int64_t>(0 - acc) : static_cast<std::int64_t>(acc);
    return true;
}

bool TryStrToInt(std::string_view s, int& value) {
    std::int64_t v;
    if (!TryStrToInt64(s, v)) return false;
    if (v < INT_MIN || v > INT_MAX) {
        // "$FFFFFFFF" is -1 for a 32-bit integer in Delphi
        bool hex = s.find_first_of("$xX") != std::string_view::npos;
        // Only unsigned 32-bit values written in hexadecimal get the second chance: "$FFFFFFFF"
        // becomes -1, whereas decimal 4294967295 is refused.
        if (!hex || v < 0 || v > 0xFFFFFFFFLL) return false;
        v = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    }
    value = static_cast<int>(v);
    return true;
}

int StrToInt(std::string_view s) {
    int v;
    if (!TryStrToInt(s, v))
        throw EConvertError(NotValid(s, "não é um número inteiro válido", "no es un número entero válido", "is not a valid integer value"));
    return v;
}

std::int64_t StrToInt64(std::string_view s) {
    std::int64_t v;
    if (!TryStrToInt64(s, v))
        throw EConvertError(NotValid(s, "não é um número inteiro válido", "no es un número entero válido", "is not a valid integer value"));
    return v;
}

int StrToIntDef(std::string_view s, int def) {
    int v;
    return TryStrToInt(s, v) ? v : def;
}

std::int64_t StrToInt64Def(std::string_view s, std::int64_t def) {
    std::int64_t v;
    return TryStrToInt64(s, v) ? v : def;
}

// ---------------------------------------------------------------- floats

bool TryStrToFloat(std::string_view s, double& value, const TFormatSettings& fs) {
    // Rewrites the text into the form std::from_chars reads, with '.' as the decimal point, and
    // checks its shape on the way. With ',' as separator "1,5" becomes "1.5", and "1.234,5" is
    // refused because the loop stops at the dot.
    std::size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    std::string t;
    std::size_t i = b;
    if (i < e && (s[i] == '+' || s[i] == '-')) {
        // A leading plus is dropped because from_chars does not accept one; after the exponent
        // letter it does.
        if (s[i] == '-') t += '-';
        ++i;
    }
    bool digits = false, point = false;
    for (; i < e; ++i) {
        char c = s[i];
        if (c >= '0' && c <= '9') { t += c; digits = true; }
        else if (c == fs.DecimalSeparator && !point) { t += '.'; point = true; }
        else break;
    }
    // Needs a digit on at least one side of the separator, which also rules out words such as
    // "inf" and "nan".
    if (!digits) return false;
    if (i < e && (s[i] == 'e' || s[i] == 'E')) {
        t += 'e';
        ++i;
        if (i < e && (s[i] == '+' || s[i] == '-')) t += s[i++];
        bool expDigits = false;
        for (; i < e && s[i] >= '0' && s[i] <= '9'; ++i) { t += s[i]; expDigits = true; }
        if (!expDigits) return false;
    }
    // Whatever the scan did not consume, such as a second separator or a unit, makes the text
    // invalid.
    if (i != e) return false;
    double v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // underflow (a negative exponent) reads as zero; overflow is an error, as Delphi
        if (t.find("e-") == std::string::npos) return false;
        // So "1e-400" reads as 0, while "1e400" fails on the line above.
        v = 0;
    } else if (r.ec != std::errc() || r.ptr != t.data() + t.size()) {
        return false;
    }
    if (std::isinf(v)) return false;
    value = v;
    return true;
}

bool TryStrToFloat(std::string_view s, double& value) { return TryStrToFloat(s, value, FormatSettings); }

double StrToFloat(std::string_view s, const TFormatSettings& fs) {
    double v;
    if (!TryStrToFloat(s, v, fs))
        throw EConvertError(NotValid(s, "não é um número válido", "no es un número válido", "is not a valid floating point value"));
    return v;
}

double StrToFloat(std::string_view s) { return StrToFloat(s, FormatSettings); }

double StrToFloatDef(std::string_view s, double def, const TFormatSettings& fs) {
    double v;
    return TryStrToFloat(s, v, fs) ? v : def;
}

double StrToFloatDef(std::string_view s, double def) { return StrToFloatDef(s, def, FormatSettings); }

// Words are tried before numbers. The number is read with the shared FormatSettings, and any
// non-zero value is true, so the "-1" and "0" of BoolToStr read back correctly.
bool TryStrToBool(std::string_view s, bool& value) {
    if (SameText(s, "True")) { value = true; return true; }
    if (SameText(s, "False")) { value = false; return true; }
    double d;
    if (TryStrToFloat(s, d)) { value = d != 0; return true; }
    return false;
}

bool StrToBool(std::string_view s) {
    bool b;
    if (!TryStrToBool(s, b))
        throw EConvertError(NotValid(s, "não é um valor lógico válido", "no es un valor lógico válido", "is not a valid boolean value"));
    return b;
}

bool StrToBoolDef(std::string_view s, bool def) {
    bool b;
    return TryStrToBool(s, b) ? b : def;
}

// ---------------------------------------------------------------- dates from text

namespace {

// A cursor over the text being parsed. Each read skips blanks first and moves i past what it
// accepted; a failed read may still have passed the blanks. i stays at or below the size of s,
// which the subtraction in Word relies on.
struct Scanner {
    std::string_view s;
    std::size_t i = 0;

    void Blanks() { while (i < s.size() && s[i] == ' ') ++i; }
    bool AtEnd() const { return i >= s.size(); }
    bool Char(char c) {
        Blanks();
        if (i < s.size() && s[i] == c) { ++i; return true; }
        return false;
    }
    // Reads at most nine digits, so the value fits an int; further digits stay unread and make the
    // next step of the parse fail. len reports the digits typed, which lets ScanDate tell "30"
    // from "0030".
    bool Number(int& value, int& len) {
        Blanks();
        std::size_t start = i;
        long v = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - start < 9) v = v * 10 + (s[i++] - '0');
        len = static_cast<int>(i - start);
        value = static_cast<int>(v);
        return len > 0;
    }
    bool Word(std::string_view w) {
        Blanks();
        // An empty word never matches, so settings with an empty AM or PM string do not accept
        // every text.
        if (w.empty() || s.size() - i < w.size()) return false;
        if (!SameText(s.substr(i, w.size()), w)) return false;
        i += w.size();
        return true;
    }
};

// Order of day, month and year in a date format: "DMY", "MDY" or "YMD".
std::string DateOrder(std::string_view fmt) {
    std::string order;
    for (std::size_t k = 0; k < fmt.size(); ++k) {
        // Clearing this bit turns a small ASCII letter into its capital, so "dd" and "DD" count
        // alike.
        char c = static_cast<char>(fmt[k] & ~0x20);
        // Quoted text is skipped because its letters are literal: the 'de' in "d 'de' m" must not
        // count as a day.
        if (fmt[k] == '\'' || fmt[k] == '"') {
            char q = fmt[k];
            ++k;
            while (k < fmt.size() && fmt[k] != q) ++k;
            continue;
        }
        // Only the first appearance of each letter counts: "dd/mm/yyyy" gives "DMY" and
        // "MM/dd/yyyy" gives "MDY".
        if ((c == 'D' || c == 'M' || c == 'Y') && order.find(c) == std::string::npos) order += c;
    }
    // A format that lacks one of the three parts falls back to day, month, year.
    if (order.size() != 3) return "DMY";
    return order;
}

// Reads two or three numbers split by DateSeparator and assigns them by DateOrder. It does not
// require the text to end there, so TryStrToDateTime can read a time from the same Scanner.
bool ScanDate(Scanner& sc, TDateTime& date, const TFormatSettings& fs) {
    const std::string order = DateOrder(fs.ShortDateFormat);
    int n[3], len[3], count = 0;
    if (!sc.Number(n[0], len[0])) return false;
    count = 1;
    if (!sc.Char(fs.DateSeparator)) return false;
    if (!sc.Number(n[1], len[1])) return false;
    count = 2;
    if (sc.Char(fs.DateSeparator)) {
        if (!sc.Number(n[2], len[2])) return false;
        count = 3;
    }
    int y, m, d, yearLen = 4;
    const int currentYear = YearOf(Now());
    if (count == 3) {
        int pos[3];
        // Finds where each part stands among the numbers typed. For "YMD" the day is at 2, the
        // month at 1 and the year at 0, so 2024/3/5 gives 5 March 2024.
        for (int k = 0; k < 3; ++k) pos[k] = static_cast<int>(order.find("DMY"[k]));
        d = n[pos[0]];
        m = n[pos[1]];
        y = n[pos[2]];
        yearLen = len[pos[2]];
    } else {
        y = currentYear;
        // the two numbers keep the order of day and month
        if (order.find('D') < order.find('M')) { d = n[0]; m = n[1]; }
        else { m = n[0]; d = n[1]; }
    }
    if (count == 3 && yearLen <= 2) {
        // The window begins this many years before the current one. In 2025 with 50 it starts at
        // 1975: 80 becomes 1980, while 30 becomes 1930, falls before the start and moves to 2030.
        // With a window of 0 the current century is used.
        int base = currentYear - fs.TwoDigitYearCenturyWindow;
        y += base / 100 * 100;
        if (fs.TwoDigitYearCenturyWindow > 0 && y < base) y += 100;
    }
    return TryEncodeDate(y, m, d, date);
}

// Reads an hour, then optional minutes, seconds and a last number, with an AM or PM mark before or
// after them. An hour alone is enough. Range checks on the parts are left to TryEncodeTime.
bool ScanTime(Scanner& sc, TDateTime& time, const TFormatSettings& fs) {
    // -1 means no mark was seen, 0 is AM and 12 is PM, so the value can be added to the hour
    // directly.
    int base = -1;
    auto ampm = [&] {
        if (sc.Word(fs.TimeAMString) || sc.Word("AM")) base = 0;
        else if (sc.Word(fs.TimePMString) || sc.Word("PM")) base = 12;
    };
    ampm();
    int h, n = 0, s = 0, z = 0, len;
    if (!sc.Number(h, len)) return false;
    if (sc.Char(fs.TimeSeparator)) {
        if (!sc.Number(n, len)) return false;
        if (sc.Char(fs.TimeSeparator)) {
            if (!sc.Number(s, len)) return false;
            if (sc.Char(fs.DecimalSeparator) || sc.Char('.')) {
                if (!sc.Number(z, len)) return false;
            }
        }
    }
    // The mark at the end is looked for only if none stood in front.
    if (base < 0) ampm();
    if (base >= 0) {
        // With a mark the hour must be 1 to 12, and 12 counts as 0: 12 AM gives 0, 12 PM gives 12
        // and 3 PM gives 15.
        if (h == 0 || h > 12) return false;
        if (h == 12) h = 0;
        h += base;
    }
    // Trailing blanks are consumed here because the callers test AtEnd straight after.
    sc.Blanks();
    return TryEncodeTime(h, n, s, z, time);
}

}  // namespace

bool TryStrToDate(std::string_view s, TDateTime& value, const TFormatSettings& fs) {
    // Parses into a local and copies it at the end, so the caller's value is unchanged when text
    // follows the date.
    Scanner sc{s};
    TDateTime d;
    if (!ScanDate(sc, d, fs)) return false;
    sc.Blanks();
    if (!sc.AtEnd()) return false;
    value = d;
    return true;
}

bool TryStrToDate(std::string_view s, TDateTime& value) { return TryStrToDate(s, value, FormatSettings); }

TDateTime StrToDate(std::string_view s, const TFormatSettings& fs) {
    TDateTime d;
    if (!TryStrToDate(s, d, fs)) throw EConvertError(NotValid(s, "não é uma data válida", "no es una fecha válida", "is not a valid date"));
    return d;
}

TDateTime StrToDate(std::string_view s) { return StrToDate(s, FormatSettings); }

TDateTime StrToDateDef(std::string_view s, TDateTime def) {
    TDateTime d;
    return TryStrToDate(s, d) ? d : def;
}

bool TryStrToTime(std::string_view s, TDateTime& value, const TFormatSettings& fs) {
    Scanner sc{s};
    TDateTime t;
    if (!ScanTime(sc, t, fs) || !sc.AtEnd()) return false;
    value = t;
    return true;
}

bool TryStrToTime(std::string_view s, TDateTime& value) { return TryStrToTime(s, value, FormatSettings); }

TDateTime StrToTime(std::string_view s) {
    TDateTime t;
    if (!TryStrToTime(s, t)) throw EConvertError(NotValid(s, "não é uma hora válida", "no es una hora válida", "is not a valid time"));
    return t;
}

TDateTime StrToTimeDef(std::string_view s, TDateTime def) {
    TDateTime t;
    return TryStrToTime(s, t) ? t : def;
}

bool TryStrToDateTime(std::string_view s, TDateTime& value, const TFormatSettings& fs) {
    Scanner sc{s};
    TDateTime d;
    // Without a date the whole text is tried again as a time, from the start and not from where
    // ScanDate stopped: "10:30" fails at the missing date separator and is then read as a time.
    if (!ScanDate(sc, d, fs)) return TryStrToTime(s, value, fs);
    sc.Blanks();
    if (sc.AtEnd()) {
        value = d;
        return true;
    }
    TDateTime t;
    if (!ScanTime(sc, t, fs) || !sc.AtEnd()) return false;
    // In Delphi's date values the fraction counts forward in the day even when the whole part is
    // negative. Day -1 at 06:00 is therefore -1.25; adding would give -0.75, which belongs to
    // another day.
    value = d.Value < 0 ? d.Value - t.Value : d.Value + t.Value;
    return true;
}

bool TryStrToDateTime(std::string_view s, TDateTime& value) { return TryStrToDateTime(s, value, FormatSettings); }

TDateTime StrToDateTime(std::string_view s, const TFormatSettings& fs) {
    TDateTime d;
    if (!TryStrToDateTime(s, d, fs))
        throw EConvertError(NotValid(s, "não é uma data e hora válida", "no es una fecha y hora válida", "is not a valid date and time"));
    return d;
}

TDateTime StrToDateTime(std::string_view s) { return StrToDateTime(s, FormatSettings); }

TDateTime StrToDateTimeDef(std::string_view s, TDateTime def) {
    TDateTime d;
    return TryStrToDateTime(s, d) ? d : def;
}
