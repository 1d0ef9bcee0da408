// The Oracle built-ins as SQLite functions, and the Variant <-> SQLite value conventions.

#include "platform/sql/Builtins.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

#include "platform/rtl/Clock.h"
#include "platform/rtl/SysUtils.h"
#include "platform/sql/DateMath.h"
#include "platform/sql/Formats.h"
#include "platform/sql/Text.h"

namespace vs::sql {

// ---------------------------------------------------------------- session defaults

const Nls& SessionContext::NlsSettings() { return nls_; }
std::string SessionContext::User() { return "KODRU"; }
std::int64_t SessionContext::Uid() { return 0; }
double SessionContext::Now() { return vs::clock::Current().Value; }
Variant SessionContext::NextVal(const std::string&) { throw ESqlError::Make(2289, "sequence does not exist"); }
Variant SessionContext::CurrVal(const std::string&) { throw ESqlError::Make(2289, "sequence does not exist"); }
Variant SessionContext::CallFunction(const std::string& name, const std::vector<Variant>&) {
    throw ESqlError::Make(904, "\"" + name + "\": invalid identifier");
}

// ---------------------------------------------------------------- values

// ([[gnu::hot]]: a step of a statement run again and again, row after row: the linker places
// such steps together, apart from the code run once, in fewer instruction-cache lines)
[[gnu::hot]] const std::string& BindableText(const std::string& s, std::string& spare) {
    // A bind may hold a whole document: both questions are asked eight bytes a step, the last
    // step overlapping the one before (no byte-by-byte tail). A short text, as most binds are,
    // is asked for its NUL in the same words rather than by a call.
    const std::size_t n = s.size();
    const char* p = s.data();
    auto load8 = [](const char* at) { std::uint64_t w; std::memcpy(&w, at, 8); return w; };
    auto load4 = [](const char* at) { std::uint32_t w; std::memcpy(&w, at, 4); return std::uint64_t{w}; };
    constexpr std::uint64_t kLow = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    std::uint64_t altos = 0, nul = 0;
    auto take = [&](std::uint64_t w) {
        altos |= w;
        nul |= (w - kLow) & ~w & kHigh;  // (not zero only when one of its bytes is)
    };
    if (n > 64) {
        if (std::memchr(p, '\0', n)) throw ESqlError::Make(911, "invalid character");
        for (std::size_t i = 0; i + 8 < n; i += 8) altos |= load8(p + i);
        altos |= load8(p + n - 8);
    } else if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8) take(load8(p + i));
        take(load8(p + n - 8));
    } else if (n >= 4) {
        // (the word above the bytes read is filled with bytes of 1, neither NUL nor above ASCII)
        constexpr std::uint64_t kAbove4 = kLow & ~std::uint64_t{0xFFFFFFFF};
        take(load4(p) | kAbove4);
        take(load4(p + n - 4) | kAbove4);
    } else {
        constexpr std::uint64_t kAbove1 = kLow & ~std::uint64_t{0xFF};
        for (std::size_t i = 0; i < n; ++i) take(static_cast<unsigned char>(p[i]) | kAbove1);
    }
    if (nul) throw ESqlError::Make(911, "invalid character");
    const bool ascii = (altos & kHigh) == 0;
    if (ascii || text::RoundTrips(s)) return s;
    spare = text::Encode(text::Decode(s));
    return spare;
}

[[gnu::hot]] void BindValue(::sqlite3_stmt* stmt, int index, const Variant& v) {
    switch (v.Type()) {
        case varEmpty:
        case varNull: sqlite3_bind_null(stmt, index); break;
        case varBoolean: sqlite3_bind_int64(stmt, index, v.AsBoolean() ? 1 : 0); break;
        case varInt64: sqlite3_bind_int64(stmt, index, v.AsInteger()); break;
        case varDouble: {
            // a whole number binds as one: a text column compared with it then reads "123", not "123.0"
            double d = v.AsFloat();
            if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
                sqlite3_bind_int64(stmt, index, static_cast<sqlite3_int64>(d));
            else
                sqlite3_bind_double(stmt, index, d);
            break;
        }
        case varDate: sqlite3_bind_double(stmt, index, v.AsDateTime().Value); break;
        case varString: {
            std::string spare;
            const std::string& s = BindableText(*v.IfString(), spare);  // SQLite copies it
            if (s.empty()) sqlite3_bind_null(stmt, index);
            else sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            break;
        }
        case varBytes: {
            TBytes b = v.AsBytes();
            if (b.empty()) sqlite3_bind_null(stmt, index);
            else sqlite3_bind_blob(stmt, index, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case varArray: throw ESqlError::Make(1484, "arrays can only be bound to PL/SQL statements");
    }
}

// Oracle's NUMBER holds magnitudes below 1e126; beyond is ORA-01426.
[[gnu::hot]] void CheckNumberRange(double v) {
    if (!std::isfinite(v) || std::fabs(v) >= 1e126) throw ESqlError::Make(1426, "numeric overflow");
}

namespace {

// Column i's value in its place at the end of `row`, which has room for it.
[[gnu::always_inline]] inline void AppendValue(::sqlite3_value* v, SqlType type, std::vector<Variant>& row) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_NULL: {
            // a copy of one Null: most columns of a wide row are empty
            static const Variant null = Variant::Null();
            row.push_back(null);
            return;
        }
        case SQLITE_INTEGER:
            if (type == SqlType::Date) row.emplace_back(TDateTime(static_cast<double>(sqlite3_value_int64(v))));
            else row.emplace_back(static_cast<std::int64_t>(sqlite3_value_int64(v)));
            return;
        case SQLITE_FLOAT: {
            double d = sqlite3_value_double(v);
            if (type == SqlType::Date) {
                row.emplace_back(TDateTime(d));
                return;
            }
            CheckNumberRange(d);
            row.emplace_back(d);
            return;
        }
        case SQLITE_TEXT: {
            const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
            row.emplace_back(std::string_view(t, static_cast<std::size_t>(sqlite3_value_bytes(v))));
            return;
        }
        default: {
            const auto* b = static_cast<const std::uint8_t*>(sqlite3_value_blob(v));
            int n = sqlite3_value_bytes(v);
            row.emplace_back(TBytes(b, b + n));
        }
    }
}

}  // namespace

void AppendColumnValue(::sqlite3_stmt* stmt, int i, SqlType type, std::vector<Variant>& row) {
    // One look-up of the cell instead of one per accessor: the statement's connection is used by
    // one thread at a time, so the value needs no protection of its own. Each value is made in
    // its place in the row.
    AppendValue(sqlite3_column_value(stmt, i), type, row);
}

[[gnu::hot, gnu::flatten]] void AppendRowValues(::sqlite3_stmt* stmt, const SqlType* types, int columns, std::vector<Variant>& row) {
    // a whole row per call: a query reads a few columns per row, and a call per column cost more
    // than reading most of them (flatten: nor a call per value to make it in its place)
    row.reserve(row.size() + static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) AppendValue(sqlite3_column_value(stmt, c), types[c], row);
}

SqlType ResultColumnType(::sqlite3_stmt* stmt, int index, const Translation* translation) {
    if (translation && index >= 0 && static_cast<std::size_t>(index) < translation->columnTypes.size() &&
        translation->columnTypes[static_cast<std::size_t>(index)] != SqlType::Unknown)
        return translation->columnTypes[static_cast<std::size_t>(index)];
    const char* decl = sqlite3_column_decltype(stmt, index);
    if (!decl) return SqlType::Unknown;
    return ParseDeclaredType(decl).type;
}

Variant FromSqlite(::sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_NULL: return Variant::Null();
        case SQLITE_INTEGER: return Variant(static_cast<std::int64_t>(sqlite3_value_int64(v)));
        case SQLITE_FLOAT: return Variant(sqlite3_value_double(v));
        case SQLITE_TEXT: {
            const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
            return Variant(std::string_view(t, static_cast<std::size_t>(sqlite3_value_bytes(v))));
        }
        default: {
            const auto* b = static_cast<const std::uint8_t*>(sqlite3_value_blob(v));
            int n = sqlite3_value_bytes(v);
            return Variant(TBytes(b, b + n));
        }
    }
}

void ResultVariant(::sqlite3_context* ctx, const Variant& v) {
    switch (v.Type()) {
        case varEmpty:
        case varNull: sqlite3_result_null(ctx); break;
        case varBoolean: sqlite3_result_int64(ctx, v.AsBoolean() ? 1 : 0); break;
        case varInt64: sqlite3_result_int64(ctx, v.AsInteger()); break;
        case varDouble: sqlite3_result_double(ctx, v.AsFloat()); break;
        case varDate: sqlite3_result_double(ctx, v.AsDateTime().Value); break;
        case varString: {
            const std::string& s = *v.IfString();
            if (s.empty()) sqlite3_result_null(ctx);
            else sqlite3_result_text64(ctx, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8_ZT);
            break;
        }
        case varBytes: {
            TBytes b = v.AsBytes();
            if (b.empty()) sqlite3_result_null(ctx);
            else sqlite3_result_blob(ctx, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case varArray: sqlite3_result_error(ctx, "ORA-00932: inconsistent datatypes", -1); break;
    }
}

namespace {

// ---------------------------------------------------------------- function plumbing

struct Args {
    sqlite3_context* ctx;
    int argc;
    sqlite3_value** argv;
    // The longest text a result may be: 4,000 bytes in SQL, 32,767 in PL/SQL expressions.
    std::size_t limit = kSqlTextLimit;
    // A text longer than the limit: ORA-01489 in SQL, ORA-06502 in PL/SQL.
    void CheckLength(std::size_t bytes) const {
        if (bytes <= limit) return;
        if (limit > kSqlTextLimit)
            throw ESqlError::Make(6502, "PL/SQL: numeric or value error: character string buffer too small");
        throw ESqlError::Make(1489, "result of string concatenation is too long");
    }
    SessionContext* session() const { return static_cast<SessionContext*>(sqlite3_user_data(ctx)); }
    const Nls& nls() const { return session()->NlsSettings(); }
    bool null(int i) const { return i >= argc || sqlite3_value_type(argv[i]) == SQLITE_NULL; }
    int type(int i) const { return sqlite3_value_type(argv[i]); }
    bool numeric(int i) const { return type(i) == SQLITE_INTEGER || type(i) == SQLITE_FLOAT; }
    std::string str(int i) const { return std::string(view(i)); }
    // The value's text read in place, valid until the argument is read another way.
    std::string_view view(int i) const {
        const char* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[i]));
        return t ? std::string_view(t, static_cast<std::size_t>(sqlite3_value_bytes(argv[i]))) : std::string_view();
    }
    // As text(), read in place unless it is a number; `spare` holds a number's text.
    std::string_view textIn(int i, std::string& spare) const {
        if (!numeric(i)) return view(i);
        spare = text(i);
        return spare;
    }
    // The text of a value as Oracle would convert it (numbers with the NLS decimal character).
    std::string text(int i) const {
        switch (type(i)) {
            case SQLITE_INTEGER: return IntegerText(sqlite3_value_int64(argv[i]));
            case SQLITE_FLOAT: return NumberText(sqlite3_value_double(argv[i]), nls());
            default: return str(i);
        }
    }
    double num(int i) const {
        switch (type(i)) {
            case SQLITE_INTEGER: return static_cast<double>(sqlite3_value_int64(argv[i]));
            case SQLITE_FLOAT: return sqlite3_value_double(argv[i]);
            case SQLITE_TEXT: {
                double d = 0;
                if (!LenientNumber(view(i), nls(), d)) throw ESqlError::Make(1722, "invalid number");
                return d;
            }
            default: throw ESqlError::Make(932, "inconsistent datatypes: expected NUMBER got BLOB");
        }
    }
    std::int64_t integer(int i) const {
        if (type(i) == SQLITE_INTEGER) return sqlite3_value_int64(argv[i]);
        return static_cast<std::int64_t>(std::trunc(num(i)));
    }
    bool isInteger(int i) const { return type(i) == SQLITE_INTEGER; }
};

void ResultText(sqlite3_context* ctx, const std::string& s) {
    if (s.empty()) sqlite3_result_null(ctx);  // Oracle has no empty strings
    // a std::string's bytes end in a zero: the result keeps it, so reading it as text (an outer
    // function, the row's fetch) needs no copy to terminate it
    else sqlite3_result_text64(ctx, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8_ZT);
}

void ResultNumber(sqlite3_context* ctx, double v) {
    CheckNumberRange(v);
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 9.0e15) sqlite3_result_int64(ctx, static_cast<std::int64_t>(v));
    else sqlite3_result_double(ctx, v);
}

using Impl = void (*)(const Args&);

template <Impl F, std::size_t Limit = kSqlTextLimit>
void Call(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    try {
        F(Args{ctx, argc, argv, Limit});
    } catch (const vs::data::EOraError& e) {
        sqlite3_result_error(ctx, e.Message.c_str(), -1);
    } catch (const std::exception& e) {
        std::string m = e.what();
        if (m.rfind("ORA-", 0) != 0) m = "ORA-06502: PL/SQL: numeric or value error: " + m;
        sqlite3_result_error(ctx, m.c_str(), -1);
    }
}

// ---------------------------------------------------------------- strings

void Concat(const Args& a) {
    std::string r;
    for (int i = 0; i < a.argc; ++i) {
        if (a.null(i)) continue;
        if (a.type(i) == SQLITE_BLOB) {
            const auto* b = static_cast<const unsigned char*>(sqlite3_value_blob(a.argv[i]));
            int n = sqlite3_value_bytes(a.argv[i]);
            static const char* hex = "0123456789ABCDEF";
            a.CheckLength(r.size() + 2 * static_cast<std::size_t>(n));
            for (int k = 0; k < n; ++k) {
                r += hex[b[k] >> 4];
                r += hex[b[k] & 15];
            }
            a.CheckLength(r.size() + 2 * static_cast<std::size_t>(n));
            continue;
        }
        std::size_t n = static_cast<std::size_t>(sqlite3_value_bytes(a.argv[i]));
        if (a.type(i) == SQLITE_TEXT) {
            a.CheckLength(r.size() + n);
            r += a.view(i);
        } else {
            r += a.text(i);
        }
        a.CheckLength(r.size());
    }
    ResultText(a.ctx, r);
}

// SUBSTR's start and length over a text of `len` characters; false when the answer is NULL.
bool SubstrRange(const Args& a, std::int64_t len, std::int64_t& pos, std::int64_t& count) {
    pos = a.integer(1);
    if (pos == 0) pos = 1;
    if (pos < 0) pos = len + pos + 1;
    if (pos < 1 || pos > len) return false;
    count = len - pos + 1;
    if (a.argc > 2) {
        double c = a.num(2);
        if (c < 1) return false;
        count = std::min<std::int64_t>(count, static_cast<std::int64_t>(std::trunc(c)));
    }
    return true;
}

void Substr(const Args& a) {
    if (a.null(0) || a.null(1) || (a.argc > 2 && a.null(2))) return sqlite3_result_null(a.ctx);
    std::string s = a.text(0);
    std::int64_t pos = 0, count = 0;
    if (text::IsAscii(s)) {
        // one byte per character: the positions are the bytes'
        if (!SubstrRange(a, static_cast<std::int64_t>(s.size()), pos, count)) return sqlite3_result_null(a.ctx);
        return ResultText(a.ctx, s.substr(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(count)));
    }
    auto cps = text::Decode(s);
    if (!SubstrRange(a, static_cast<std::int64_t>(cps.size()), pos, count)) return sqlite3_result_null(a.ctx);
    ResultText(a.ctx, text::Encode(cps, static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(count)));
}

void Instr(const Args& a) {
    for (int i = 0; i < a.argc; ++i)
        if (a.null(i)) return sqlite3_result_null(a.ctx);
    auto s = text::Decode(a.text(0));
    auto sub = text::Decode(a.text(1));
    std::int64_t pos = a.argc > 2 ? a.integer(2) : 1;
    std::int64_t occ = a.argc > 3 ? a.integer(3) : 1;
    if (occ < 1) throw ESqlError::Make(1428, "argument '" + std::to_string(occ) + "' is out of range");
    std::int64_t n = static_cast<std::int64_t>(s.size()), m = static_cast<std::int64_t>(sub.size());
    if (pos == 0 || m == 0) return sqlite3_result_int64(a.ctx, 0);
    auto matchAt = [&](std::int64_t i) {
        if (i < 0 || i + m > n) return false;
        for (std::int64_t k = 0; k < m; ++k)
            if (s[static_cast<std::size_t>(i + k)] != sub[static_cast<std::size_t>(k)]) return false;
        return true;
    };
    if (pos > 0) {
        for (std::int64_t i = pos - 1; i + m <= n; ++i)
            if (matchAt(i) && --occ == 0) return sqlite3_result_int64(a.ctx, i + 1);
    } else {
        for (std::int64_t i = n + pos; i >= 0; --i)
            if (matchAt(i) && --occ == 0) return sqlite3_result_int64(a.ctx, i + 1);
    }
    sqlite3_result_int64(a.ctx, 0);
}

void Length(const Args& a) {
    if (a.null(0)) return sqlite3_result_null(a.ctx);
    std::string spare;
    const std::string_view s = a.textIn(0, spare);
    if (s.empty()) return sqlite3_result_null(a.ctx);
    sqlite3_result_int64(a.ctx, static_cast<std::int64_t>(text::Length(s)));
}

void Pad(const Args& a, bool left) {
    if (a.null(0) || a.null(1) || (a.argc > 2 && a.null(2))) return sqlite3_result_null(a.ctx);
    std::string text = a.text(0);
    double width = std::trunc(a.num(1));
    if (width < 1) return sqlite3_result_null(a.ctx);
    a.CheckLength(static_cast<std::size_t>(std::min(width, 1e12)));  // each character takes a byte at least
    std::int64_t n = static_cast<std::int64_t>(width);
    std::string padText = a.argc > 2 ? a.text(2) : std::string(" ");
    if (text::IsAscii(text) && text::IsAscii(padText)) {
        // one byte per character: padded and cut by bytes
        if (padText.empty()) return sqlite3_result_null(a.ctx);
        std::size_t want = static_cast<std::size_t>(n);
        if (text.size() >= want) return ResultText(a.ctx, text.substr(0, want));
        std::string out;
        out.reserve(want);
        if (!left) out = text;
        for (std::size_t k = 0; k + text.size() < want; ++k) out += padText[k % padText.size()];
        if (left) out += text;
        a.CheckLength(out.size());
        return ResultText(a.ctx, out);
    }
    auto s = text::Decode(text);
    auto pad = text::Decode(padText);
    if (pad.empty()) return sqlite3_result_null(a.ctx);
    std::size_t want = static_cast<std::size_t>(n);
    if (s.size() >= want) return ResultText(a.ctx, text::Encode(s, 0, want));
    std::vector<std::uint32_t> fill;
    while (fill.size() + s.size() < want) fill.push_back(pad[fill.size() % pad.size()]);
    std::vector<std::uint32_t> r = left ? fill : s;
    const auto& tail = left ? s : fill;
    r.insert(r.end(), tail.begin(), tail.end());
    std::string out = text::Encode(r);
    a.CheckLength(out.size());
    ResultText(a.ctx, out);
}
void Lpad(const Args& a) { Pad(a, true); }
void Rpad(const Args& a) { Pad(a, false); }

void Translate(const Args& a) {
    if (a.null(0) || a.null(1) || a.null(2)) return sqlite3_result_null(a.ctx);
    auto s = text::Decode(a.text(0));
    auto from = text::Decode(a.text(1));
    auto to = text::Decode(a.text(2));
    std::vector<std::uint32_t> r;
    for (std::uint32_t c : s) {
        auto it = std::find(from.begin(), from.end(), c);
        if (it == from.end()) {
            r.push_back(c);
            continue;
        }
        std::size_t k = static_cast<std::size_t>(it - from.begin());
        if (k < to.size()) r.push_back(to[k]);
    }
    ResultText(a.ctx, text::Encode(r));
}

void Replace(const Args& a) {
    if (a.null(0)) return sqlite3_result_null(a.ctx);
    std::string s = a.text(0);
    if (a.null(1)) return ResultText(a.ctx, s);
    std::string from = a.text(1);
    std::string to = a.argc > 2 && !a.null(2) ? a.text(2) : std::string();
    if (from.empty()) return ResultText(a.ctx, s);
    std::string r;
    std::size_t p = 0;
    for (;;) {
        std::size_t f = s.find(from, p);
        if (f == std::string::npos) break;
        r.append(s, p, f - p);
        r += to;
        p = f + from.size();
        a.CheckLength(r.size());
    }
    r.append(s, p, std::string::npos);
    a.CheckLength(r.size());
    ResultText(a.ctx, r);
}

void UpperF(const Args& a) {
    if (a.null(0)) return sqlite3_result_null(a.ctx);
    ResultText(a.ctx, text::Upper(a.text(0)));
}
void LowerF(const Args& a) {
    if (a.null(0)) return sqlite3_result_null(a.ctx);
    ResultText(a.ctx, text::Lower(a.text(0)));
}
void InitCapF(const Args& a) {
    if (a.null(0)) return sqlite3_result_null(a.ctx);
    ResultText(a.ctx, text::InitCap(a.text(0)));
}

// Where `s` starts and ends once the characters of `set` are cut from the sides asked for.
template <class Texto>
std::pair<std::size_t, std::size_t> Aparas(const Texto& s, bool left, bool right,
                                           const std::vector<std::uint32_t>& set) {
    auto in = [&](std::uint32_t c) { return std::find(set.begin(), set.end(), c) != set.end(); };
    using Unidade = std::make_unsigned_t<typename Texto::value_type>;  // a byte or a code point
    auto at = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<Unidade>(s[i])); };
    std::size_t b = 0, e = s.size();
    if (left)
        while (b < e && in(at(b))) ++b;
    if (right)
        while (e > b && in(at(e - 1))) --e;
    return {b, e - b};
}

void TrimSet(const Args& a, bool left, bool right, const std::vector<std::uint32_t>& set) {
    std::string spare;
    const std::string_view t = a.textIn(0, spare);
    // A stored document's whole text is trimmed to see whether it is blank: characters below
    // 0x80 are trimmed as bytes when the text would come back unchanged from decoding.
    if (std::all_of(set.begin(), set.end(), [](std::uint32_t c) { return c < 0x80; }) && text::RoundTrips(t)) {
        const auto [b, n] = Aparas(t, left, right, set);
        return ResultText(a.ctx, std::string(t.substr(b, n)));
    }
    const auto s = text::Decode(t);
    const auto [b, n] = Aparas(s, left, right, set);
    ResultText(a.ctx, text::Encode(s, b, n));
}
void Ltrim(const Args& a) {
    if (a.null(0) || (a.argc > 1 && a.null(1))) return sqlite3_result_null(a.ctx);
    TrimSet(a, true, false, text::Decode(a.argc > 1 ? a.text(1) : std::string(" ")));
}
void Rtrim(const Args& a) {
    if (a.null(0) || (a.argc > 1 && a.null(1))) return sqlite3_result_null(a.ctx);
    TrimSet(a, false, true, text::Decode(a.argc > 1 ? a.text(1) : std::string(" ")));
}
// vs_trim(s, char, mode)
void TrimF(const Args& a) {
    if (a.null(0) || a.null(1)) return sqlite3_result_null(a.ctx);
    auto set = text::Decode(a.text(1));
    if (set.size() != 1) throw ESqlError::Make(30001, "trim set should have only one character");
    std::string mode = a.str(2);
    TrimSet(a, mode != "TRAILING", mode != "LEADING", set);
}

void Chr(const Args& a) {
    if (a.null(0)) return sqlite3_result_null(a.ctx);
    std::int64_t n = a.integer(0);
    if (n < 0 || n > 0x10FFFF) throw ESqlError::Make(1428, "argument is out of range");
    std::string r;
    text::Append(r, static_cast<std::uint32_t>(n));
    sqlite3_result_text(a.ctx, r.data(), static_cast<int>(r.size()), SQLITE_TRANSIENT);
}

void Ascii(const Args& a) {
    if (a.null(0)) return sqlite3_result_null(a.ctx);
    auto cps = text::Decode(a.text(0));
    if (cps.empty()) return sqlite3_result_null(a.ctx);
    sqlite3_result_int64(a.ctx, cps[0]);
}

// Oracle's LIKE: case-sensitive, by character, '%' and '_' wildcards.
bool LikeMatch(const std::vector<std::uint32_t>& p, std::size_t pi, const std::vector<std::uint32_t>& s, std::size_t si,
               std::int64_t esc) {
    while (pi < p.size()) {
        std::uint32_t c = p[pi];
        if (esc >= 0 && c == static_cast<std::uint32_t>(esc)) {
            if (pi + 1 >= p.size()) throw ESqlError::Make(1424, "missing or illegal character following the escape character");
            std::uint32_t lit = p[pi + 1];
            if (si >= s.size() || s[si] != lit) return false;
            pi += 2;
            ++si;
            continue;
        }
        if (c == '%') {
            while (pi < p.size() && p[pi] == '%') ++pi;
            if (pi == p.size()) return true;
            for (std::size_t k = si; k <= s.size(); ++k)
                if (LikeMatch(p, pi, s, k, esc)) return true;
            return false;
        }
        if (si >= s.size()) return false;
        if (c != '_' && c != s[si]) return false;
        ++pi;
        ++si;
    }
    return si == s.size();
}

void Like(const Args& a) {
    // like(pattern, value[, escape])
    if (a.null(0) || a.null(1) || (a.argc > 2 && a.null(2))) return sqlite3_result_null(a.ctx);
    std::int64_t esc = -1;
    if (a.argc > 2) {
        auto e = text::Decode(a.text(2));
        if (e.size() != 1) throw ESqlError::Make(1425, "escape character must be character string of length 1");
        esc = e[0];
    }
    sqlite3_result_int(a.ctx, LikeMatch(text::Decode(a.text(0)), 0, text::Decode(a.text(1)), 0, esc) ? 1 : 0);
}

// ---------------------------------------------------------------- comparisons

// Oracle equality as DECODE sees it: NULL matches NULL; a number against text compares as numbers.
int Compare(const Args& a, int i, int j, bool& comparable) {
    comparable = true;
    if (a.numeric(i) || a.numeric(j)) {
        double x = 0, y = 0;
        try {
            x = a.num(i);
            y = a.num(j);
        } catch (const ESqlError&) {
            comparable = false;
            return 0;
        }
        return x < y ? -1 : x > y ? 1 : 0;
    }
    std::string x = a.str(i), y = a.str(j);
    return x.compare(y) < 0 ? -1 : x.compare(y) > 0 ? 1 : 0;
}

void Eq(const Args& a) {
    bool n0 = a.null(0), n1 = a.null(1);
    if (n0 || n1) return sqlite3_result_int(a.ctx, n0 && n1 ? 1 : 0);
    bool ok = true;
    int c = Compare(a, 0, 1, ok);
    sqlite3_result_int(a.ctx, ok && c == 0 ? 1 : 0);
}

void Extreme(const Args& a, bool greatest) {
    for (int i = 0; i < a.argc; ++i)
        if (a.null(i)) return sqlite3_result_null(a.ctx);
    int best = 0;
    bool numeric = a.numeric(0);
    for (int i = 1; i < a.argc; ++i) {
        int c;
        if (numeric) {
            double x = a.num(i), y = a.num(best);
            c = x < y ? -1 : x > y ? 1 : 0;
        } else {
            c = a.text(i).compare(a.text(best));
        }
        if (greatest ? c > 0 : c < 0) best = i;
    }
    if (numeric) {
        if (a.isInteger(best)) sqlite3_result_int64(a.ctx, sqlite3_value_int64(a.argv[best]));
        else sqlite3_result_double(a.ctx, a.num(best));
    } else {
        ResultText(a.ctx, a.text(best));
    }
}
void Greatest(const Args& a) { Extreme(a, true); }
void Least(const Args& a) { Extreme(a, false); }

// ---------------------------------------------------------------- numbers

void Div(const Args& a) {
    if (a.null(0) || a.null(1)) return sqlite3_result_null(a.ctx);
    if (a.isInteger(0) && a.isInteger(1)) {
        std::int64_t x = sqlite3_value_int64(a.argv[0]), y = sqlite3_value_int64(a.argv[1]);
        if (y == 0) throw ESqlError::Make(1476, "divisor is equal to zero");
        if (x == std::numeric_limits<std::int64_t>::min() && y == -1) throw ESqlError::Make(1426, "numeric overflow");
        if (x % y == 0) return sqlite3_result_int64(a.ctx, x / y);
        return sqlite3_result_double(a.ctx, static_cast<double>(x) / static_cast<double>(y));
    }
    double y = a.num(1);
    if (y == 0) throw ESqlError::Make(1476, "divisor is equal to zero");
    double q = a.num(0) / y;
    CheckNumberRange(q);
    sqlite3_result_double(a.ctx, q);
}

void Mod(const Args& a) {
    if (a.null(0) || a.null(1)) return sqlite3_result_null(a.ctx);
    if (a.isInteger(0) && a.isInteger(1)) {
        std::int64_t x = sqlite3_value_int64(a.argv[0]), y = sqlite3_value_int64(a.argv[1]);
        if (y == 0) return sqlite3_result_int64(a.ctx, x);
        if (y == -1) return sqlite3_result_int64(a.ctx, 0);
        return sqlite3_result_int64(a.ctx, x % y);
    }
    double x = a.num(0), y = a.num(1);
    if (y == 0) return ResultNumber(a.ctx, x);
    ResultNumber(a.ctx, RoundDecimal(x - y * std::trunc(x / y), 12, false));
}

void RoundTrunc(const Args& a, bool truncate) {
    if (a.null(0) || (a.argc > 1 && a.null(1))) return sqlite3_result_null(a.ctx);
    if (a.argc > 1 && a.type(1) == SQLITE_TEXT && !a.numeric(0) && a.type(0) == SQLITE_TEXT) {
        // a date written as text: read it with the NLS date format
        double d = ParseDate(a.str(0), "", a.nls(), a.session()->Now());
        return sqlite3_result_double(a.ctx, RoundDate(d, a.str(1), truncate));
    }
    if (a.argc > 1 && a.type(1) == SQLITE_TEXT) {
        double places = 0;
        if (!LenientNumber(a.str(1), a.nls(), places)) return ResultNumber(a.ctx, RoundDate(a.num(0), a.str(1), truncate));
        if (a.isInteger(0) && places >= 0) return sqlite3_result_int64(a.ctx, sqlite3_value_int64(a.argv[0]));
        return ResultNumber(a.ctx, RoundDecimal(a.num(0), static_cast<int>(places), truncate));
    }
    int places = a.argc > 1 ? static_cast<int>(a.integer(1)) : 0;
    if (a.isInteger(0) && places >= 0) return sqlite3_result_int64(a.ctx, sqlite3_value_int64(a.argv[0]));
    double r = RoundDecimal(a.num(0), places, truncate);
    if (places <= 0) return ResultNumber(a.ctx, r);
    sqlite3_result_double(a.ctx, r);
}
void Round(const Args& a) { RoundTrunc(a, false); }
void Trunc(const Args& a) { RoundTrunc(a, true); }

void Power(const Args& a) {
    if (a.null(0) || a.null(1)) return sqlite3_result_null(a.ctx);
    double x = a.num(0), y = a.num(1);
    if (x < 0 && y != std::trunc(y)) throw ESqlError::Make(1428, "argument '" + a.text(0) + "' is out of range");
    ResultNumber(a.ctx, std::pow(x, y));
}
void Sqrt(const Args& a) {
    if (a.null(0)) return sqlite3_result_null(a.ctx);
    double x = a.num(0);
    if (x < 0) throw ESqlError::Make(1428, "argument '" + a.text(0) + "' is out of range");
    sqlite3_result_double(a.ctx, std::sqrt(x));
}
void Exp(const Args& a) {
    if (a.null(0)) return sqlite3_result_null(a.ctx);
    double v = std::exp(a.num(0));
    CheckNumberRange(v);
    sqlite3_result_double(a.ctx, v);
}
void Ln(const Args& a) {
    if (a.null(0)) return sqlite3_result_null(a.ctx);
    double x = a.num(0);
    if (x <= 0) throw ESqlError::Make(1428, "argument '" + a.text(0) + "' is out of range");
    sqlite3_result_double(a.ctx, std::log(x));
}
void Log(const Args& a) {
    if (a.null(0) || a.null(1)) return sqlite3_result_null(a.ctx);
    double b = a.num(0), x = a.num(1);
    if (b <= 0 || b == 1 || x <= 0) throw ESqlError::Make(1428, "argument is out of range");
    sqlite3_result_double(a.ctx, std::log(x) / std::log(b));
}
void Ceil(const Args& a) {
    if (a.null(0)) return sqlite3_result_null(a.ctx);
    if (a.isInteger(0)) return sqlite3_result_int64(a.ctx, sqlite3_value_int64(a.argv[0]));
    ResultNumber(a.ctx, std::ceil(RoundDecimal(a.num(0), 12, false)));
}
void Floor(const Args& a) {
    if (a.null(0)) return sqlite3_result_null(a.ctx);
    if (a.isInteger(0)) return sqlite3_result_int64(a.ctx, sqlite3_value_int64(a.argv[0]));
    ResultNumber(a.ctx, std::floor(RoundDecimal(a.num(0), 12, false)));
}
void Sign(const Args& a) {
    if (a.null(0)) return sqlite3_result_null(a.ctx);
    double x = a.num(0);
    sqlite3_result_int(a.ctx, x > 0 ? 1 : x < 0 ? -1 : 0);
}

// ---------------------------------------------------------------- conversions

// NLS overrides of TO_CHAR/TO_NUMBER's third argument ("NLS_NUMERIC_CHARACTERS = '.,'").
Nls WithNlsParam(const Nls& base, const std::string& param) {
    Nls n = base;
    std::string u = text::Upper(param);
    auto value = [&](const char* key) -> std::string {
        auto p = u.find(key);
        if (p == std::string::npos) return "";
        auto q = param.find('=', p);
        if (q == std::string::npos) return "";
        ++q;
        while (q < param.size() && param[q] == ' ') ++q;
        if (q < param.size() && (param[q] == '\'' || param[q] == '"')) {
            char quote = param[q];
            auto e = param.find(quote, q + 1);
            return param.substr(q + 1, e == std::string::npos ? std::string::npos : e - q - 1);
        }
        auto e = param.find_first_of(" ,", q);
        return param.substr(q, e == std::string::npos ? std::string::npos : e - q);
    };
    std::string num = value("NLS_NUMERIC_CHARACTERS");
    if (num.size() >= 2) {
        n.decimal = num[0];
        n.group = num[1];
    }
    std::string cur = value("NLS_CURRENCY");
    if (!cur.empty()) n.currency = cur;
    std::string lang = text::Upper(value("NLS_DATE_LANGUAGE"));
    if (!lang.empty()) n.portuguese = lang.find("PORTUGUESE") != std::string::npos;
    return n;
}

// vs_to_char(x, fmt, kind[, nls]): kind 'D' date, 'N' number, 'T' text, '?' unknown.
void ToChar(const Args& a) {
    if (a.null(0)) return sqlite3_result_null(a.ctx);
    // An integer without format (a code into a text) needs neither the NLS nor the format: its digits.
    if (a.isInteger(0) && a.argc > 1 && a.argc <= 3 && a.null(1)) {
        std::string_view kind = a.argc > 2 ? a.view(2) : std::string_view("?");
        if (kind == "N" || kind == "?") return ResultText(a.ctx, IntegerText(sqlite3_value_int64(a.argv[0])));
    }
    Nls nls = a.argc > 3 && !a.null(3) ? WithNlsParam(a.nls(), a.str(3)) : a.nls();
    std::string fmt = a.null(1) ? std::string() : a.str(1);
    std::string kind = a.argc > 2 ? a.str(2) : "?";
    if (a.argc > 1 && a.null(1) && kind != "D" && kind != "?") {
        // an explicit NULL format yields NULL
    }
    bool isDate = kind == "D";
    if (kind == "?") isDate = a.numeric(0) && !fmt.empty() && !IsNumberFormat(fmt);
    if (isDate) {
        if (!a.numeric(0)) return ResultText(a.ctx, a.str(0));
        return ResultText(a.ctx, FormatDate(a.num(0), fmt, nls));
    }
    if (kind == "T" && fmt.empty()) return ResultText(a.ctx, a.str(0));
    if (!a.numeric(0) && fmt.empty()) return ResultText(a.ctx, a.str(0));
    if (fmt.empty()) {
        if (a.isInteger(0)) return ResultText(a.ctx, IntegerText(sqlite3_value_int64(a.argv[0])));
        return ResultText(a.ctx, NumberText(a.num(0), nls));
    }
    double v = a.numeric(0) ? a.num(0) : ParseNumber(a.str(0), "", nls);
    ResultText(a.ctx, FormatNumber(v, fmt, nls));
}

void ToDate(const Args& a) {
    if (a.null(0)) return sqlite3_result_null(a.ctx);
    if (a.numeric(0)) return sqlite3_result_double(a.ctx, a.num(0));  // already a date
    std::string fmt = a.argc > 1 && !a.null(1) ? a.str(1) : std::string();
    Nls nls = a.argc > 2 && !a.null(2) ? WithNlsParam(a.nls(), a.str(2)) : a.nls();
    sqlite3_result_double(a.ctx, ParseDate(a.str(0), fmt, nls, a.session()->Now()));
}

void ToNumber(const Args& a) {
    if (a.null(0)) return sqlite3_result_null(a.ctx);
    if (a.numeric(0)) {
        if (a.isInteger(0)) return sqlite3_result_int64(a.ctx, sqlite3_value_int64(a.argv[0]));
        CheckNumberRange(a.num(0));
        return sqlite3_result_double(a.ctx, a.num(0));
    }
    std::string fmt = a.argc > 1 && !a.null(1) ? a.str(1) : std::string();
    Nls nls = a.argc > 2 && !a.null(2) ? WithNlsParam(a.nls(), a.str(2)) : a.nls();
    ResultNumber(a.ctx, ParseNumber(a.str(0), fmt, nls));
}

// vs_store_num(x, scale, precision): a value as a NUMBER(p,s) column keeps it.
// 10^n, from a table for the exponents column sizes give
constexpr std::array<double, 23> kPowersOf10 = [] {
    std::array<double, 23> t{};  // exact up to 10^22
    double p = 1;
    for (auto& x : t) {
        x = p;
        p *= 10;
    }
    return t;
}();

double Pow10(int n) {
    return n >= 0 && n < static_cast<int>(kPowersOf10.size()) ? kPowersOf10[static_cast<std::size_t>(n)]
                                                                : std::pow(10.0, n);
}

// v as a NUMBER column of this scale and precision keeps it (hasScale false: a column without
// either); ORA-01438 when it is too large. A whole number is kept as it is. (Inlined: every stored
// number bind of an INSERT or UPDATE runs it.)
[[gnu::always_inline]] inline double KeptNumber(double v, bool integer, bool hasScale, int scale, int precision) {
    if (!hasScale) return v;
    if (!integer) {
        // (an amount with no more decimals than the column keeps is kept as it is: RoundDecimal's
        // own first answer, told here without the call)
        const double y = scale >= 0 && scale <= 15 ? v * kPowersOf10[static_cast<std::size_t>(scale)] : 0.5;
        const bool asItIs = v == 0 || (std::fabs(y) < 9007199254740992.0 && y == std::trunc(y));
        if (!asItIs) v = RoundDecimal(v, scale, false);
    }
    if (precision > 0 && std::fabs(v) >= Pow10(precision - scale))
        throw ESqlError::Make(1438, "value larger than specified precision allowed for this column");
    return v;
}

void StoreNum(const Args& a) {
    if (a.null(0)) return sqlite3_result_null(a.ctx);
    if (a.type(0) == SQLITE_BLOB) throw ESqlError::Make(932, "inconsistent datatypes: expected NUMBER got BLOB");
    bool integer = a.isInteger(0);
    double v = integer ? static_cast<double>(sqlite3_value_int64(a.argv[0])) : a.num(0);
    bool hasScale = !a.null(1);
    v = KeptNumber(v, integer, hasScale, hasScale ? static_cast<int>(a.integer(1)) : 0,
                   a.null(2) ? 0 : static_cast<int>(a.integer(2)));
    if (integer) return sqlite3_result_int64(a.ctx, sqlite3_value_int64(a.argv[0]));
    ResultNumber(a.ctx, v);
}

void StoreDate(const Args& a) {
    if (a.null(0)) return sqlite3_result_null(a.ctx);
    if (a.numeric(0)) return sqlite3_result_double(a.ctx, a.num(0));
    if (a.type(0) == SQLITE_BLOB) throw ESqlError::Make(932, "inconsistent datatypes: expected DATE got BLOB");
    sqlite3_result_double(a.ctx, ParseDate(a.str(0), "", a.nls(), a.session()->Now()));
}

// CheckTextSize's count of the characters, for a text of more bytes than the column has room for.
[[gnu::noinline]] void CheckTextLength(std::string_view s, std::int64_t size) {
    std::size_t len = text::Length(s);
    if (static_cast<std::int64_t>(len) > size)
        throw ESqlError::Make(12899, "value too large for column (actual: " + std::to_string(len) +
                                         ", maximum: " + std::to_string(size) + ")");
}
// ORA-12899 for a text longer than a column of `size` characters (0: no size).
inline void CheckTextSize(std::string_view s, std::int64_t size) {
    // no more bytes than the column has characters: short enough, whatever they spell
    if (size <= 0 || static_cast<std::int64_t>(s.size()) <= size) return;
    CheckTextLength(s, size);
}

// s as a CHAR(size) column keeps it: blank-padded to size characters.
void PadChar(std::string& s, std::int64_t size) {
    if (size <= 0) return;
    CheckTextSize(s, size);
    std::size_t len = text::Length(s);
    if (static_cast<std::int64_t>(len) < size) s.append(static_cast<std::size_t>(size) - len, ' ');
}

// vs_store_text(x, size, kind)
void StoreText(const Args& a) {
    if (a.null(0)) return sqlite3_result_null(a.ctx);
    std::string kind = a.argc > 2 ? a.str(2) : "?";
    std::string s;
    if (a.type(0) == SQLITE_BLOB) {
        Concat(a);  // hex, as Oracle converts RAW to text
        return;
    }
    if (kind == "D" && a.numeric(0)) s = FormatDate(a.num(0), "", a.nls());
    else s = a.text(0);
    CheckTextSize(s, a.null(1) ? 0 : a.integer(1));
    ResultText(a.ctx, s);
}

// vs_store_char(x, n, kind): a CHAR(n) column's value, blank-padded to n characters.
void StoreChar(const Args& a) {
    if (a.null(0)) return sqlite3_result_null(a.ctx);
    std::string kind = a.argc > 2 ? a.str(2) : "?";
    std::string s = kind == "D" && a.numeric(0) ? FormatDate(a.num(0), "", a.nls()) : a.text(0);
    PadChar(s, a.null(1) ? 0 : a.integer(1));
    ResultText(a.ctx, s);
}

// vs_num(x): x as a number; a text is read with the session's NLS (ORA-01722 when it is none).
void Num(const Args& a) {
    if (a.null(0)) return sqlite3_result_null(a.ctx);
    if (a.isInteger(0)) return sqlite3_result_int64(a.ctx, sqlite3_value_int64(a.argv[0]));
    ResultNumber(a.ctx, a.num(0));
}

// vs_dec(x): a computed number as Oracle's decimal NUMBER holds it, to 15 significant digits
// (0.1 + 0.2 is 0.3); integers and texts pass unchanged.
void Dec(const Args& a) {
    if (a.type(0) != SQLITE_FLOAT) return sqlite3_result_value(a.ctx, a.argv[0]);
    double v = sqlite3_value_double(a.argv[0]);
    if (!std::isfinite(v) || v == 0) return sqlite3_result_double(a.ctx, v);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    sqlite3_result_double(a.ctx, std::strtod(buf, nullptr));
}

// vs_single(x), an aggregate: the one value of a scalar subquery; a second row is ORA-01427.
struct Single {
    sqlite3_value* value;
    bool seen;
};
void SingleStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* s = static_cast<Single*>(sqlite3_aggregate_context(ctx, sizeof(Single)));
    if (!s) return sqlite3_result_error_nomem(ctx);
    if (s->seen) return sqlite3_result_error(ctx, "ORA-01427: single-row subquery returns more than one row", -1);
    s->seen = true;
    s->value = sqlite3_value_dup(argv[0]);
}
void SingleFinal(sqlite3_context* ctx) {
    auto* s = static_cast<Single*>(sqlite3_aggregate_context(ctx, 0));
    if (!s || !s->value) return sqlite3_result_null(ctx);
    sqlite3_result_value(ctx, s->value);
    sqlite3_value_free(s->value);
    s->value = nullptr;
}

// ---------------------------------------------------------------- dates

double DateArg(const Args& a, int i) {
    if (a.numeric(i)) return a.num(i);
    if (a.type(i) == SQLITE_TEXT) return ParseDate(a.str(i), "", a.nls(), a.session()->Now());
    throw ESqlError::Make(932, "inconsistent datatypes: expected DATE got BLOB");
}

void AddMonths(const Args& a) {
    if (a.null(0) || a.null(1)) return sqlite3_result_null(a.ctx);
    double d = DateArg(a, 0);
    double months = std::trunc(a.num(1));
    if (std::fabs(months) > 12.0 * 20000) throw ESqlError::Make(1841, "(full) year must be between -4713 and +9999, and not be 0");
    std::int64_t n = static_cast<std::int64_t>(months);
    datemath::Parts p = datemath::Decode(d);
    bool last = p.day == datemath::DaysIn(p.year, p.month);
    std::int64_t m = static_cast<std::int64_t>(p.year) * 12 + (p.month - 1) + n;
    p.year = static_cast<int>(m >= 0 ? m / 12 : (m - 11) / 12);
    p.month = static_cast<int>(m - static_cast<std::int64_t>(p.year) * 12) + 1;
    if (p.year > 9999 || p.year < -4712) throw ESqlError::Make(1841, "(full) year must be between -4713 and +9999, and not be 0");
    int dim = datemath::DaysIn(p.year, p.month);
    if (last || p.day > dim) p.day = dim;
    sqlite3_result_double(a.ctx, datemath::Compose(p));
}

// A date reached by arithmetic: Oracle's calendar ends at 9999 and starts at -4712.
double Checked(double d) {
    if (!datemath::InCalendar(d)) throw ESqlError::Make(1841, datemath::kYearOutOfRange);
    return d;
}
void CheckedDate(const Args& a) {
    if (a.null(0)) return sqlite3_result_null(a.ctx);
    sqlite3_result_double(a.ctx, Checked(a.num(0)));
}
// Oracle's date arithmetic in days, on an engine whose dates are not day numbers: DATE + n,
// DATE - n, DATE - DATE (SQLite's day numbers add and subtract as they are, then vs_date).
void AddDays(const Args& a) {
    if (a.null(0) || a.null(1)) return sqlite3_result_null(a.ctx);
    sqlite3_result_double(a.ctx, Checked(DateArg(a, 0) + a.num(1)));
}
void SubDays(const Args& a) {
    if (a.null(0) || a.null(1)) return sqlite3_result_null(a.ctx);
    sqlite3_result_double(a.ctx, Checked(DateArg(a, 0) - a.num(1)));
}
void DaysBetween(const Args& a) {
    if (a.null(0) || a.null(1)) return sqlite3_result_null(a.ctx);
    ResultNumber(a.ctx, DateArg(a, 0) - DateArg(a, 1));
}

void LastDay(const Args& a) {
    if (a.null(0)) return sqlite3_result_null(a.ctx);
    datemath::Parts p = datemath::Decode(DateArg(a, 0));
    p.day = datemath::DaysIn(p.year, p.month);
    sqlite3_result_double(a.ctx, datemath::Compose(p));
}

void MonthsBetween(const Args& a) {
    if (a.null(0) || a.null(1)) return sqlite3_result_null(a.ctx);
    double d1 = DateArg(a, 0), d2 = DateArg(a, 1);
    datemath::Parts p1 = datemath::Decode(d1), p2 = datemath::Decode(d2);
    double months = (p1.year - p2.year) * 12.0 + (p1.month - p2.month);
    bool last1 = p1.day == datemath::DaysIn(p1.year, p1.month);
    bool last2 = p2.day == datemath::DaysIn(p2.year, p2.month);
    if (p1.day == p2.day || (last1 && last2)) return ResultNumber(a.ctx, months);
    double t1 = d1 - std::floor(d1), t2 = d2 - std::floor(d2);
    months += ((p1.day - p2.day) + (t1 - t2)) / 31.0;
    sqlite3_result_double(a.ctx, months);
}

void Extract(const Args& a) {
    if (a.null(1)) return sqlite3_result_null(a.ctx);
    datemath::Parts p = datemath::Decode(DateArg(a, 1));
    std::string f = a.str(0);
    int v = f == "YEAR" ? p.year : f == "MONTH" ? p.month : f == "DAY" ? p.day : f == "HOUR" ? p.hour
          : f == "MINUTE" ? p.minute : p.second;
    sqlite3_result_int(a.ctx, v);
}

// The rows ROWNUM <= n (kind "<=") or ROWNUM < n ("<") keeps, as a LIMIT: none for a null, all of
// them for a number beyond any count.
void RownumLimit(const Args& a) {
    if (a.null(0)) return sqlite3_result_int64(a.ctx, 0);
    const double n = a.num(0);
    const double rows = a.str(1) == "<" ? std::ceil(n) - 1 : std::floor(n);
    sqlite3_result_int64(a.ctx, RowLimit(rows));
}

// ---------------------------------------------------------------- session

void Sysdate(const Args& a) {
    // Oracle's DATE holds whole seconds
    datemath::Parts p = datemath::Decode(a.session()->Now());
    p.msec = 0;
    sqlite3_result_double(a.ctx, datemath::Compose(p));
}
void UserF(const Args& a) { ResultText(a.ctx, a.session()->User()); }
void UidF(const Args& a) { sqlite3_result_int64(a.ctx, a.session()->Uid()); }
void NextVal(const Args& a) { ResultVariant(a.ctx, a.session()->NextVal(a.str(0))); }
void CurrVal(const Args& a) { ResultVariant(a.ctx, a.session()->CurrVal(a.str(0))); }

// vs_pkg(name, types, args...); vs_pkg_pl in PL/SQL, where a routine that does not exist is
// PLS-00201, as Oracle compiles the block
template <bool PlSql>
void Pkg(const Args& a) {
    std::string name = a.str(0);
    std::string sig = a.argc > 1 && !a.null(1) ? a.str(1) : std::string();
    std::vector<Variant> args;
    for (int i = 2; i < a.argc; ++i) {
        char t = static_cast<std::size_t>(i - 2) < sig.size() ? sig[static_cast<std::size_t>(i - 2)] : '?';
        if (t == 'D' && a.numeric(i)) args.emplace_back(TDateTime(a.num(i)));
        else args.push_back(FromSqlite(a.argv[i]));
    }
    if constexpr (PlSql) {
        try {
            ResultVariant(a.ctx, a.session()->CallFunction(name, args));
        } catch (const ESqlError& e) {
            if (e.Code() == 904 && e.Message == ESqlError::Make(904, "\"" + name + "\": invalid identifier").Message)
                throw ESqlError::Make(6550, "PLS-00201: identifier '" + name + "' must be declared");
            throw;
        }
    } else {
        ResultVariant(a.ctx, a.session()->CallFunction(name, args));
    }
}

struct FnDef {
    const char* name;
    int argc;  // -1: any
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
    bool pure;
    ServerResult server;
    bool fixed;  // the same answer in any session (the server may index by it)
};

using R = ServerResult;

// Every built-in, installed on each connection of the embedded engine and as the functions of a
// server database (erpdb/postgres), which its server module runs with this same code.
const FnDef kBuiltins[] = {
    {"vs_concat", -1, Call<Concat>, true, R::Text, false},
    {"vs_substr", 2, Call<Substr>, true, R::Text, true},
    {"vs_substr", 3, Call<Substr>, true, R::Text, true},
    {"vs_instr", -1, Call<Instr>, true, R::Number, true},
    {"vs_length", 1, Call<Length>, true, R::Number, true},
    {"vs_lpad", -1, Call<Lpad>, true, R::Text, false},
    {"vs_rpad", -1, Call<Rpad>, true, R::Text, false},
    {"vs_concat_pl", -1, Call<Concat, kPlSqlTextLimit>, true, R::Text, false},
    {"vs_lpad_pl", -1, Call<Lpad, kPlSqlTextLimit>, true, R::Text, false},
    {"vs_rpad_pl", -1, Call<Rpad, kPlSqlTextLimit>, true, R::Text, false},
    {"vs_replace_pl", -1, Call<Replace, kPlSqlTextLimit>, true, R::Text, true},
    {"vs_translate", 3, Call<Translate>, true, R::Text, true},
    {"vs_replace", -1, Call<Replace>, true, R::Text, true},
    {"vs_upper", 1, Call<UpperF>, true, R::Text, true},
    {"vs_lower", 1, Call<LowerF>, true, R::Text, true},
    {"vs_initcap", 1, Call<InitCapF>, true, R::Text, true},
    {"vs_ltrim", -1, Call<Ltrim>, true, R::Text, true},
    {"vs_rtrim", -1, Call<Rtrim>, true, R::Text, true},
    {"vs_trim", 3, Call<TrimF>, true, R::Text, true},
    {"vs_chr", 1, Call<Chr>, true, R::Text, true},
    {"vs_ascii", 1, Call<Ascii>, true, R::Number, true},
    // SQLite's own LIKE made Oracle's; the server's LIKE is Oracle's already
    {"like", 2, Call<Like>, true, R::None, false},
    {"like", 3, Call<Like>, true, R::None, false},
    {"vs_eq", 2, Call<Eq>, true, R::Boolean, true},
    {"vs_greatest", -1, Call<Greatest>, true, R::AsFirst, true},
    {"vs_least", -1, Call<Least>, true, R::AsFirst, true},
    {"vs_div", 2, Call<Div>, true, R::Number, true},
    {"vs_mod", 2, Call<Mod>, true, R::Number, true},
    {"vs_round", -1, Call<Round>, true, R::NumberOrDate, true},
    {"vs_trunc", -1, Call<Trunc>, true, R::NumberOrDate, true},
    {"vs_power", 2, Call<Power>, true, R::Number, true},
    {"vs_sqrt", 1, Call<Sqrt>, true, R::Number, true},
    {"vs_exp", 1, Call<Exp>, true, R::Number, true},
    {"vs_ln", 1, Call<Ln>, true, R::Number, true},
    {"vs_log", 2, Call<Log>, true, R::Number, true},
    {"vs_ceil", 1, Call<Ceil>, true, R::Number, true},
    {"vs_floor", 1, Call<Floor>, true, R::Number, true},
    {"vs_sign", 1, Call<Sign>, true, R::Number, true},
    {"vs_to_char", -1, Call<ToChar>, true, R::Text, false},
    {"vs_to_date", -1, Call<ToDate>, false, R::Date, false},
    {"vs_to_number", -1, Call<ToNumber>, true, R::Number, false},
    {"vs_store_num", 3, Call<StoreNum>, true, R::Number, false},
    {"vs_store_date", 1, Call<StoreDate>, false, R::Date, false},
    {"vs_store_text", 3, Call<StoreText>, true, R::Text, false},
    {"vs_store_char", 3, Call<StoreChar>, true, R::Text, false},
    {"vs_num", 1, Call<Num>, true, R::Number, false},
    {"vs_dec", 1, Call<Dec>, true, R::Number, true},
    {"vs_add_months", 2, Call<AddMonths>, true, R::Date, true},
    {"vs_last_day", 1, Call<LastDay>, true, R::Date, true},
    {"vs_date", 1, Call<CheckedDate>, true, R::Date, true},
    {"vs_add_days", 2, Call<AddDays>, true, R::Date, true},
    {"vs_sub_days", 2, Call<SubDays>, true, R::Date, true},
    {"vs_days_between", 2, Call<DaysBetween>, true, R::Number, true},
    {"vs_months_between", 2, Call<MonthsBetween>, true, R::Number, true},
    {"vs_extract", 2, Call<Extract>, true, R::Number, true},
    {"vs_rownum_limit", 2, Call<RownumLimit>, true, R::Integer, true},
    {"vs_sysdate", 0, Call<Sysdate>, false, R::Date, false},
    {"vs_user", 0, Call<UserF>, false, R::Text, false},
    {"vs_uid", 0, Call<UidF>, false, R::Number, false},
    // the server's sequences and packages are its own (erpdb/postgres)
    {"vs_nextval", 1, Call<NextVal>, false, R::None, false},
    {"vs_currval", 1, Call<CurrVal>, false, R::None, false},
    {"vs_pkg", -1, Call<Pkg<false>>, false, R::None, false},
    {"vs_pkg_pl", -1, Call<Pkg<true>>, false, R::None, false},
};

}  // namespace

// ---------------------------------------------------------------- values stored at bind time

// The same results as vs_store_num, vs_store_date, vs_store_text and vs_store_char give the value
// as BindValue binds it; values those read with the session's NLS (a text into a NUMBER or DATE
// column, a number into a text column), Booleans, bytes and non-finite numbers stay with them.
// `out` takes the kept value: Null(), Integer(i), Real(d), Date(day), Text(s) (s may be the
// value's own text, to be copied) or Value(v) for a bind of no rule.
template <class Out>
void Keep(const Variant& v, const BindStore& r, Out& out, const Nls* nls) {
    if (v.IsNullOrEmpty()) return out.Null();
    switch (r.kind) {
        case BindStore::Number: {
            // a whole double binds as an integer (BindValue), and is then kept as that integer
            std::int64_t i = 0;
            double d = v.Type() == varInt64 ? static_cast<double>(i = v.AsInteger()) : v.AsFloat();
            bool integer = v.Type() == varInt64;
            if (!integer && d == std::trunc(d) && std::fabs(d) < 9.0e15) {
                integer = true;
                i = static_cast<std::int64_t>(d);
            }
            d = KeptNumber(d, integer, r.scale >= 0, r.scale, r.precision);
            if (integer) return out.Integer(i);
            CheckNumberRange(d);
            if (d == std::trunc(d) && std::fabs(d) < 9.0e15) return out.Integer(static_cast<std::int64_t>(d));
            return out.Real(d);
        }
        case BindStore::Date: return out.Date(v.AsFloat());  // (a date's AsFloat is its day number)
        case BindStore::Text:
        case BindStore::Char: {
            if (const std::string* held = v.IfString(); held && r.kind == BindStore::Text) {
                // as it is held: no copy of ours
                std::string spare;
                const std::string& t = BindableText(*held, spare);
                if (t.empty()) return out.Null();
                CheckTextSize(t, r.size);
                return out.Text(t);
            }
            // a date as its text in the session's date format, as Oracle writes one into a text column
            std::string spare, s = v.Type() == varDate && nls ? FormatDate(v.AsDateTime().Value, "", *nls)
                                                               : BindableText(v.AsString(), spare);
            if (s.empty()) return out.Null();
            if (r.kind == BindStore::Char) PadChar(s, r.size);
            else CheckTextSize(s, r.size);
            return out.Text(s);
        }
        case BindStore::None: return out.Value(v);
    }
}

namespace {

[[gnu::noinline]] void BindKept(::sqlite3_stmt* stmt, int index, const Variant& v, const BindStore& r, const Nls* nls) {
    struct {
        ::sqlite3_stmt* stmt;
        int index;
        void Null() { sqlite3_bind_null(stmt, index); }
        void Integer(std::int64_t i) { sqlite3_bind_int64(stmt, index, i); }
        void Real(double d) { sqlite3_bind_double(stmt, index, d); }
        void Date(double day) { sqlite3_bind_double(stmt, index, day); }
        // (SQLite copies it)
        void Text(const std::string& s) { sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT); }
        void Value(const Variant& x) { BindValue(stmt, index, x); }
    } out{stmt, index};
    Keep(v, r, out, nls);
}

}  // namespace

[[gnu::hot]] void BindStored(::sqlite3_stmt* stmt, int index, const Variant& v, const BindStore& r, const Nls* nls) {
    // The commonest binds of a write, as Keep binds them, told before the rest is set up: an
    // integer into a NUMBER column and a date into a DATE column.
    const TVarType type = v.Type();
    if (type == varInt64 && r.kind == BindStore::Number) {
        const std::int64_t i = v.AsInteger();
        KeptNumber(static_cast<double>(i), true, r.scale >= 0, r.scale, r.precision);
        sqlite3_bind_int64(stmt, index, i);
        return;
    }
    if (type == varDate && r.kind == BindStore::Date) {
        sqlite3_bind_double(stmt, index, v.AsFloat());
        return;
    }
    BindKept(stmt, index, v, r, nls);
}

Variant StoredValue(const Variant& v, const BindStore& r, const Nls* nls) {
    struct {
        Variant kept;
        void Null() { kept = Variant::Null(); }
        void Integer(std::int64_t i) { kept = Variant(i); }
        void Real(double d) { kept = Variant(d); }
        void Date(double day) { kept = Variant(TDateTime(day)); }
        void Text(const std::string& s) { kept = Variant(s); }
        void Value(const Variant& x) { kept = x; }
    } out;
    Keep(v, r, out, nls);
    return out.kept;
}

void RegisterBuiltins(::sqlite3* db, SessionContext* ctx) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    for (const FnDef& d : kBuiltins) {
        int flags = SQLITE_UTF8;
        if (d.pure) flags |= SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
        int rc = sqlite3_create_function_v2(db, d.name, d.argc, flags, ctx, d.fn, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) throw ESqlError::Make(600, std::string("internal error code, arguments: [") + d.name + "]");
    }
    // (the server refuses a second row itself)
    if (sqlite3_create_function_v2(db, "vs_single", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr, SingleStep,
                                   SingleFinal, nullptr) != SQLITE_OK)
        throw ESqlError::Make(600, "internal error code, arguments: [vs_single]");
}

const std::vector<BuiltinInfo>& Builtins() {
    static const std::vector<BuiltinInfo> list = [] {
        std::vector<BuiltinInfo> out;
        for (const FnDef& d : kBuiltins) out.push_back({d.name, d.argc, d.pure, d.server, d.fixed});
        return out;
    }();
    return list;
}

}  // namespace vs::sql
