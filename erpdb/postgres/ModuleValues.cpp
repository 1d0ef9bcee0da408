/*
 * Carries values between the server's Datums, a SQLite statement and Variants, choosing each
 * conversion by the pg_type number. A built-in's call takes the short way: BindDatum sets the
 * statement's parameters and ResultDatum reads its first column back, while FromDatum and ToDatum
 * go by a Variant. Both ways share one pair of day and timestamp conversions, so a date reads
 * alike on either. Empty text becomes null on the way in; the way out returns a bare Datum, which
 * has no place for a null, so the caller deals with nulls first.
 */
#include "erpdb/postgres/ModuleValues.h"

// Ours first: the server's headers redefine printf and friends.
#include <sqlite3.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "erpdb/postgres/Wire.h"
#include "platform/rtl/SysUtils.h"

extern "C" {
#include "postgres.h"
#include "fmgr.h"
#include "catalog/pg_type_d.h"
#include "utils/builtins.h"
#include "utils/date.h"
#include "utils/fmgrprotos.h"
#include "utils/lsyscache.h"
#include "utils/timestamp.h"
}

namespace vs::erpdb::pg {

namespace {

constexpr double kServerEpochDay = 36526;  // 2000-01-01, the server's epoch, as a TDateTime day number

// A numeric's text as an integer when it is one, else a double.
template <class Int, class Real>
void ReadNumeric(const char* s, Int&& integer, Real&& real) {
    // A point, an exponent or NaN goes straight to the double. "Infinity" passes this test, but
    // strtoll stops at its first letter, so it ends as a double too.
    if (!std::strpbrk(s, ".eEN")) {
        // strtoll sets errno only on failure, so a stale ERANGE would turn a good integer into a
        // double.
        errno = 0;
        char* end = nullptr;
        long long v = std::strtoll(s, &end, 10);
        // 9223372036854775807 still fits; one more sets ERANGE and is read as a double, with its
        // last digits rounded.
        if (errno == 0 && *end == 0) return integer(v);
    }
    real(std::strtod(s, nullptr));
}

}  // namespace

std::uintptr_t TimestampOfDay(double day) {
    // A day's fraction is seldom exact in binary, so it is rounded to whole milliseconds before
    // the cast, which would otherwise cut to the one below. Day 36526.5 gives 43200000 ms, then
    // 43200000000 microseconds.
    const double ms = std::round((day - kServerEpochDay) * 86400000.0);
    return TimestampGetDatum(static_cast<Timestamp>(ms) * 1000);
}

double DayOfTimestamp(std::uintptr_t timestamp) {
    return kServerEpochDay + static_cast<double>(DatumGetTimestamp(timestamp)) / USECS_PER_DAY;
}

void BindDatum(sqlite3_stmt* st, int i, unsigned type, std::uintptr_t datum) {
    const Datum d = datum;
    switch (type) {
        case TEXTOID:
        case VARCHAROID:
        case BPCHAROID: {
            // (the server's text is UTF-8 without a NUL; it lives while the call runs)
            struct varlena* v = PG_DETOAST_DATUM_PACKED(d);
            // The packed form may keep a one-byte header, so the length and data are read with the
            // ANY macros, which take either header.
            const std::size_t n = VARSIZE_ANY_EXHDR(v);
            if (n == 0) sqlite3_bind_null(st, i);  // Oracle has no empty texts
            else sqlite3_bind_text64(st, i, VARDATA_ANY(v), n, SQLITE_STATIC, SQLITE_UTF8);
            return;
        }
        case UNKNOWNOID:
        case CSTRINGOID: {
            const char* s = DatumGetCString(d);
            if (*s) sqlite3_bind_text(st, i, s, -1, SQLITE_STATIC);
            else sqlite3_bind_null(st, i);
            return;
        }
        case INT2OID: sqlite3_bind_int64(st, i, DatumGetInt16(d)); return;
        case INT4OID: sqlite3_bind_int64(st, i, DatumGetInt32(d)); return;
        case INT8OID: sqlite3_bind_int64(st, i, DatumGetInt64(d)); return;
        case BOOLOID: sqlite3_bind_int64(st, i, DatumGetBool(d) ? 1 : 0); return;
        case FLOAT4OID: sqlite3_bind_double(st, i, DatumGetFloat4(d)); return;
        case FLOAT8OID: sqlite3_bind_double(st, i, DatumGetFloat8(d)); return;
        case NUMERICOID: {
            // The number is read from its text: 1500 binds as an integer, 12.50 as the double
            // 12.5. SQLite holds the number itself, so the text can be freed at once.
            char* s = DatumGetCString(DirectFunctionCall1(numeric_out, d));
            ReadNumeric(s, [&](long long v) { sqlite3_bind_int64(st, i, v); }, [&](double v) { sqlite3_bind_double(st, i, v); });
            pfree(s);
            return;
        }
        case TIMESTAMPOID:
        case TIMESTAMPTZOID: sqlite3_bind_double(st, i, DayOfTimestamp(d)); return;
        // A date counts days from the same epoch, so 1 is day 36527.
        case DATEOID: sqlite3_bind_double(st, i, kServerEpochDay + DatumGetDateADT(d)); return;
        default: {
            // any other type as its text
            Oid output;
            bool varlena;
            getTypeOutputInfo(type, &output, &varlena);
            char* text = OidOutputFunctionCall(output, d);
            // SQLite must take its own copy here, since the text is freed just below; the cases
            // above bind the caller's memory without one.
            if (*text) sqlite3_bind_text(st, i, text, -1, SQLITE_TRANSIENT);
            else sqlite3_bind_null(st, i);
            pfree(text);
            return;
        }
    }
}

std::uintptr_t ResultDatum(sqlite3_stmt* st, unsigned type) {
    // Taken before the value is read: sqlite3_column_text may convert the column in place, after
    // which its type is undefined. The statement must already stand on a row.
    const int kind = sqlite3_column_type(st, 0);
    switch (type) {
        case NUMERICOID:
            if (kind == SQLITE_INTEGER) return DirectFunctionCall1(int8_numeric, Int64GetDatum(sqlite3_column_int64(st, 0)));
            // a fraction to 15 digits, as Oracle's NUMBER and the embedded engine show it; a whole
            // one of fewer digits is that integer (the same value, without its text made and read)
            if (kind == SQLITE_FLOAT) {
                const double v = sqlite3_column_double(st, 0);
                // Below 1e15 a whole double has at most 15 digits, so both routes give the same
                // numeric: 1200.0 becomes 1200, while 2.5 goes on to float8_numeric. Infinity and
                // NaN fail the test and never reach the cast.
                if (v == std::trunc(v) && std::fabs(v) < 1e15)
                    return DirectFunctionCall1(int8_numeric, Int64GetDatum(static_cast<int64>(v)));
                return DirectFunctionCall1(float8_numeric, Float8GetDatum(v));
            }
            return DirectFunctionCall3(numeric_in, CStringGetDatum(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                                       ObjectIdGetDatum(InvalidOid), Int32GetDatum(-1));
        case BOOLOID: return BoolGetDatum(sqlite3_column_int64(st, 0) != 0);
        case FLOAT8OID: return Float8GetDatum(sqlite3_column_double(st, 0));
        case INT8OID: {
            if (kind == SQLITE_INTEGER) return Int64GetDatum(sqlite3_column_int64(st, 0));
            const double v = sqlite3_column_double(st, 0);
            // Casting a double beyond int64's range is undefined, so large values stop at the
            // ends: 1e19 gives INT64_MAX. Others lose their fraction, 2.9 giving 2.
            return Int64GetDatum(v >= 9.2e18 ? INT64_MAX : v <= -9.2e18 ? INT64_MIN : static_cast<int64>(v));
        }
        case TIMESTAMPOID:
        case TIMESTAMPTZOID: return TimestampOfDay(sqlite3_column_double(st, 0));
        default: {
            // The text is asked for before its byte count, so that the count is that of the UTF-8
            // form. It belongs to SQLite and is copied into server memory.
            const char* s = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            return PointerGetDatum(cstring_to_text_with_len(s, sqlite3_column_bytes(st, 0)));
        }
    }
}

Variant FromDatum(unsigned type, std::uintptr_t datum) {
    const Datum d = datum;
    switch (type) {
        case TEXTOID:
        case VARCHAROID:
        case BPCHAROID: {
            struct varlena* v = PG_DETOAST_DATUM_PACKED(d);
            const std::size_t n = VARSIZE_ANY_EXHDR(v);
            return n ? Variant(std::string(VARDATA_ANY(v), n)) : Variant::Null();
        }
        case UNKNOWNOID:
        case CSTRINGOID: {
            const char* s = DatumGetCString(d);
            return *s ? Variant(std::string(s)) : Variant::Null();
        }
        // Integers and booleans all become int64, the kind ToDatum passes on without a double
        // between.
        case INT2OID: return Variant(static_cast<int64_t>(DatumGetInt16(d)));
        case INT4OID: return Variant(static_cast<int64_t>(DatumGetInt32(d)));
        case INT8OID: return Variant(static_cast<int64_t>(DatumGetInt64(d)));
        case BOOLOID: return Variant(static_cast<int64_t>(DatumGetBool(d) ? 1 : 0));
        case FLOAT4OID: return Variant(static_cast<double>(DatumGetFloat4(d)));
        case FLOAT8OID: return Variant(DatumGetFloat8(d));
        case TIMESTAMPOID:
        case TIMESTAMPTZOID: return Variant(TDateTime(DayOfTimestamp(d)));
        case DATEOID: return Variant(TDateTime(kServerEpochDay + DatumGetDateADT(d)));
        case BYTEAOID: {
            struct varlena* v = PG_DETOAST_DATUM_PACKED(d);
            const auto* p = reinterpret_cast<const std::uint8_t*>(VARDATA_ANY(v));
            const std::size_t n = VARSIZE_ANY_EXHDR(v);
            return n ? Variant(TBytes(p, p + n)) : Variant::Null();
        }
        default: {
            // numeric and the rest: their text, as the client session reads it
            Oid output;
            bool varlena;
            getTypeOutputInfo(type, &output, &varlena);
            char* text = OidOutputFunctionCall(output, d);
            Variant v = FromText(text, type);
            pfree(text);
            return v;
        }
    }
}

std::uintptr_t ToDatum(const Variant& v, unsigned type) {
    switch (type) {
        case TIMESTAMPOID:
        case TIMESTAMPTZOID: return TimestampOfDay(v.Type() == varDate ? v.AsDateTime().Value : v.AsFloat());
        // A number is true unless zero; of anything else, only the text "1" is true.
        case BOOLOID: return BoolGetDatum(v.IsNumeric() ? v.AsFloat() != 0 : VarToStr(v) == "1");
        case INT8OID:
            // Kept apart from the double route, which is exact only to 2^53: 9007199254740993
            // would come back as 9007199254740992.
            if (v.Type() == varInt64) return Int64GetDatum(v.AsInteger());
            // Fractions are cut toward zero. Text is read up to its first non-digit, so "12abc"
            // gives 12 and "abc" gives 0.
            return Int64GetDatum(v.IsNumeric() ? static_cast<int64>(v.AsFloat()) : std::atoll(VarToStr(v).c_str()));
        case FLOAT8OID: return Float8GetDatum(v.AsFloat());
        case BYTEAOID: {
            std::string bytes;
            if (v.Type() == varBytes) bytes.assign(v.AsBytes().begin(), v.AsBytes().end());
            else bytes = VarToStr(v);
            auto* b = static_cast<bytea*>(palloc(VARHDRSZ + bytes.size()));
            // The stored size counts the four-byte header: three bytes of data make 7.
            SET_VARSIZE(b, VARHDRSZ + bytes.size());
            std::memcpy(VARDATA(b), bytes.data(), bytes.size());
            return PointerGetDatum(b);
        }
        case NUMERICOID: {
            if (v.Type() == varInt64) return DirectFunctionCall1(int8_numeric, Int64GetDatum(v.AsInteger()));
            std::string text;
            // A date goes in as its day number, so 2000-01-01 becomes 36526.
            if (v.Type() == varDate) BindText(Variant(v.AsDateTime().Value), text);
            else BindText(v, text);
            return DirectFunctionCall3(numeric_in, CStringGetDatum(text.c_str()), ObjectIdGetDatum(InvalidOid), Int32GetDatum(-1));
        }
        default: {
            std::string text;
            BindText(v, text);
            return PointerGetDatum(cstring_to_text_with_len(text.data(), static_cast<int>(text.size())));
        }
    }
}

}  // namespace vs::erpdb::pg
