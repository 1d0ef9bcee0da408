#include "erpdb/postgres/ModuleValues.h"

// Ours first: the server's headers redefine printf and friends.
#include <cmath>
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
#include "utils/lsyscache.h"
#include "utils/timestamp.h"
}

namespace vs::erpdb::pg {

namespace {

constexpr double kServerEpochDay = 36526;  // 2000-01-01, the server's epoch, as a TDateTime day number

}  // namespace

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
        case INT2OID: return Variant(static_cast<int64_t>(DatumGetInt16(d)));
        case INT4OID: return Variant(static_cast<int64_t>(DatumGetInt32(d)));
        case INT8OID: return Variant(static_cast<int64_t>(DatumGetInt64(d)));
        case BOOLOID: return Variant(static_cast<int64_t>(DatumGetBool(d) ? 1 : 0));
        case FLOAT4OID: return Variant(static_cast<double>(DatumGetFloat4(d)));
        case FLOAT8OID: return Variant(DatumGetFloat8(d));
        case TIMESTAMPOID:
        case TIMESTAMPTZOID:
            return Variant(TDateTime(kServerEpochDay + static_cast<double>(DatumGetTimestamp(d)) / USECS_PER_DAY));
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
        case TIMESTAMPTZOID: {
            const double day = v.Type() == varDate ? v.AsDateTime().Value : v.AsFloat();
            const double ms = std::round((day - kServerEpochDay) * 86400000.0);
            return TimestampGetDatum(static_cast<Timestamp>(ms) * 1000);
        }
        case BOOLOID: return BoolGetDatum(v.IsNumeric() ? v.AsFloat() != 0 : VarToStr(v) == "1");
        case INT8OID:
            if (v.Type() == varInt64) return Int64GetDatum(v.AsInteger());
            return Int64GetDatum(v.IsNumeric() ? static_cast<int64>(v.AsFloat()) : std::atoll(VarToStr(v).c_str()));
        case FLOAT8OID: return Float8GetDatum(v.AsFloat());
        case BYTEAOID: {
            std::string bytes;
            if (v.Type() == varBytes) bytes.assign(v.AsBytes().begin(), v.AsBytes().end());
            else bytes = VarToStr(v);
            auto* b = static_cast<bytea*>(palloc(VARHDRSZ + bytes.size()));
            SET_VARSIZE(b, VARHDRSZ + bytes.size());
            std::memcpy(VARDATA(b), bytes.data(), bytes.size());
            return PointerGetDatum(b);
        }
        case NUMERICOID: {
            if (v.Type() == varInt64) return DirectFunctionCall1(int8_numeric, Int64GetDatum(v.AsInteger()));
            std::string text;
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
