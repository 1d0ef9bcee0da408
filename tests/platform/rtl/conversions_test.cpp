/*
 * Pins how text, numbers, booleans and dates convert to and from each other, directly and through
 * Variant, and how a refusal reads in each session language. Most checks are table rows run
 * through a loop, with the input or type names streamed into the failure message. Expected texts
 * rely on the default settings: decimal comma and day/month/year. Only the first test changes
 * shared state, the runtime language, and it ends with that back at 1.
 */
#include <gtest/gtest.h>

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variant.h"

namespace {

// What the runtime tells a person who typed something it cannot take, and an abort's own
// text, in the session's language (Portuguese unless the screens switched).
TEST(RtlConversions, RefusalsSpeakTheSessionsLanguage) {
    // Runs one conversion and returns the text of its EConvertError. If nothing is thrown it
    // returns "(taken)", so a conversion that accepts bad text shows up as a plain mismatch.
    // Another exception type is not caught and fails the test.
    auto refusal = [](auto convert) {
        try {
            convert();
        } catch (const EConvertError& e) {
            return e.Message;
        }
        return std::string("(taken)");
    };
    struct Case { int language; std::string integer, number, date, time, stamp, abort; };
    const Case cases[] = {
        {1, "'12a' não é um número inteiro válido", "'abc' não é um número válido", "'31/02/2026' não é uma data válida",
         "'25:61' não é uma hora válida", "'32/01/2026 10:00' não é uma data e hora válida", "Operação cancelada"},
        {2, "'12a' no es un número entero válido", "'abc' no es un número válido", "'31/02/2026' no es una fecha válida",
         "'25:61' no es una hora válida", "'32/01/2026 10:00' no es una fecha y hora válida", "Operación cancelada"},
        {3, "'12a' is not a valid integer value", "'abc' is not a valid floating point value", "'31/02/2026' is not a valid date",
         "'25:61' is not a valid time", "'32/01/2026 10:00' is not a valid date and time", "Operation aborted"},
    };
    for (const Case& c : cases) {
        // Must come before the conversions, because each message is expected in the language
        // current when the error is raised.
        SetRuntimeLanguage(c.language);
        EXPECT_EQ(refusal([] { StrToInt("12a"); }), c.integer);
        EXPECT_EQ(refusal([] { StrToInt64("12a"); }), c.integer);
        EXPECT_EQ(refusal([] { StrToFloat("abc"); }), c.number);
        EXPECT_EQ(refusal([] { StrToDate("31/02/2026"); }), c.date);
        EXPECT_EQ(refusal([] { StrToTime("25:61"); }), c.time);
        EXPECT_EQ(refusal([] { StrToDateTime("32/01/2026 10:00"); }), c.stamp);
        // Built without being thrown: the abort text is already there on construction.
        EXPECT_EQ(EAbort().Message, c.abort);
    }
    // This also moves the language off 3, where the loop left it.
    SetRuntimeLanguage(0);  // out of range: Portuguese
    EXPECT_EQ(RuntimeLanguage(), 1);
}

TEST(RtlConversions, TextToNumbers) {
    struct IntCase { const char* s; bool ok; std::int64_t v; };
    // A leading blank or sign is taken, a trailing blank is not. Decimal 2147483648 is one past
    // the int range and is refused, while $FFFFFFFF is read as a 32-bit pattern and so gives -1.
    const IntCase ints[] = {
        {"42", true, 42},   {" 42", true, 42},  {"-7", true, -7},     {"+7", true, 7},
        {"$FF", true, 255}, {"0x10", true, 16}, {"42 ", false, 0},    {"4.2", false, 0},
        {"", false, 0},     {"-", false, 0},    {"2147483648", false, 0}, {"$FFFFFFFF", true, -1},
    };
    for (const auto& c : ints) {
        int v = 0;
        EXPECT_EQ(TryStrToInt(c.s, v), c.ok) << c.s;
        // The value is compared only on success; what a refused call leaves in v is not pinned.
        if (c.ok) {
            EXPECT_EQ(v, c.v) << c.s;
        }
    }
    EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
    // One past INT64_MAX: the default comes back, not a wrapped number.
    EXPECT_EQ(StrToInt64Def("9223372036854775808", -1), -1);
    EXPECT_EQ(StrToIntDef("x", 3), 3);

    struct FloatCase { const char* s; bool ok; double v; };
    // Unlike integers, floats accept blanks on both sides, and digits may be absent on one side of
    // the comma. Grouping points are refused, so "1.234,56" as FormatFloat writes it does not read
    // back. 1e999 exceeds a double and is a refusal, not infinity.
    const FloatCase floats[] = {
        {"1234,56", true, 1234.56}, {" -0,5 ", true, -0.5}, {"1E3", true, 1000}, {"2,5e-2", true, 0.025},
        {",5", true, 0.5},          {"5,", true, 5},         {"1.5", false, 0},  {"1.234,56", false, 0},
        {"", false, 0},             {"1e", false, 0},        {"1,2,3", false, 0}, {"1e999", false, 0},
    };
    for (const auto& c : floats) {
        double v = 0;
        EXPECT_EQ(TryStrToFloat(c.s, v), c.ok) << c.s;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.v) << c.s;
        }
    }
    EXPECT_DOUBLE_EQ(StrToFloat("1.5", TFormatSettings::Invariant()), 1.5);
    EXPECT_DOUBLE_EQ(StrToFloatDef("abc", -1), -1);
    EXPECT_THROW(StrToFloat("1.5"), EConvertError);
    EXPECT_TRUE(StrToBool("true"));
    // "-1" is what BoolToStr(true) writes by default, so that pair round-trips.
    EXPECT_TRUE(StrToBool("-1"));
    EXPECT_FALSE(StrToBool("0"));
    EXPECT_THROW(StrToBool("sim"), EConvertError);
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    EXPECT_EQ(BoolToStr(true), "-1");
    EXPECT_EQ(BoolToStr(false, true), "False");
}

TEST(RtlConversions, VariantReadsLikeDelphi) {
    // The two blank states differ: an empty Variant reads as "", 0 or false, while Null throws
    // when read as text or float. VarToStr and VarToStrDef are the calls that accept Null.
    const Variant empty, null = Variant::Null();
    EXPECT_EQ(empty.AsString(), "");
    EXPECT_EQ(empty.AsInteger(), 0);
    EXPECT_FALSE(empty.AsBoolean());
    EXPECT_THROW(null.AsString(), EConvertError);
    EXPECT_THROW(null.AsFloat(), EVariantTypeCastError);
    EXPECT_EQ(VarToStr(null), "");
    EXPECT_EQ(VarToStrDef(null, "-"), "-");
    EXPECT_TRUE(VarIsNull(null) && VarIsNullOrEmpty(null) && !VarIsEmpty(null));
    EXPECT_TRUE(VarIsEmpty(empty) && VarIsNullOrEmpty(empty));

    // True counts as -1, not 1, yet its text is "True", unlike the default BoolToStr result.
    EXPECT_EQ(Variant(true).AsInteger(), -1);
    EXPECT_EQ(Variant(true).AsString(), "True");
    EXPECT_EQ(Variant(2.5).AsInteger(), 2);  // halves to even
    EXPECT_EQ(Variant(3.5).AsInteger(), 4);
    EXPECT_EQ(Variant(1.5).AsString(), "1,5");
    EXPECT_EQ(Variant(int64_t{1} << 40).AsString(), "1099511627776");
    EXPECT_DOUBLE_EQ(Variant("1,5").AsFloat(), 1.5);
    // The trailing blank is accepted here, although TryStrToInt refuses "42 ".
    EXPECT_EQ(Variant(" 12 ").AsInteger(), 12);
    EXPECT_EQ(Variant("2,5").AsInteger(), 2);
    EXPECT_THROW(Variant("abc").AsFloat(), EConvertError);
    EXPECT_THROW(Variant("1.5").AsFloat(), EConvertError);
    EXPECT_TRUE(Variant("True").AsBoolean());
    EXPECT_TRUE(Variant(" 1 ").AsBoolean());

    const TDateTime d = EncodeDateTime(2024, 3, 5, 14, 7, 9, 0);
    // A date keeps its own type instead of becoming a plain double, which is why its text is a
    // date while AsFloat still gives the day number.
    EXPECT_EQ(Variant(d).Type(), varDate);
    EXPECT_EQ(Variant(d).AsString(), "05/03/2024 14:07:09");
    // With no time of day the text drops the time part.
    EXPECT_EQ(Variant(DateOf(d)).AsString(), "05/03/2024");
    EXPECT_DOUBLE_EQ(Variant("05/03/2024").AsDateTime(), EncodeDate(2024, 3, 5));
    EXPECT_DOUBLE_EQ(Variant(d).AsFloat(), d);
    EXPECT_EQ(Variant(TBytes{'a', 'b'}).AsString(), "ab");
}

TEST(RtlConversions, VariantEquality) {
    struct Case { Variant a, b; bool equal; };
    // Null equals Null but neither Empty nor 0. Empty equals both "" and 0. Text against a number
    // is compared by value using the decimal comma, so "1,5" equals 1.5, and text that is no
    // number is unequal instead of throwing.
    const Case cases[] = {
        {Variant::Null(), Variant::Null(), true}, {Variant::Null(), Variant(), false},
        {Variant::Null(), 0, false},              {Variant(), "", true},
        {Variant(), 0, true},                     {Variant(), "x", false},
        {1, 1.0, true},                           {1, 2, false},
        {"1,5", 1.5, true},                       {"abc", 1, false},
        {"a", "A", false},                        {true, -1, true},
        {Variant(TDateTime(2.0)), 2, true},
        {VarArrayOf({1, "a"}), VarArrayOf({1, "a"}), true},
        {VarArrayOf({1, "a"}), VarArrayOf({1, "b"}), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.TypeName() << " vs " << c.b.TypeName();
        // Swapped operands must agree, since each type pairing could be handled separately.
        EXPECT_EQ(c.b == c.a, c.equal) << c.b.TypeName() << " vs " << c.a.TypeName();
    }
    const Variant arr = VarArrayOf({1, "dois", Variant::Null()});
    EXPECT_EQ(arr.ArrayCount(), 3);
    EXPECT_EQ(arr[1].AsString(), "dois");
    EXPECT_TRUE(arr[2].IsNull());
    // Indexes run from 0 to 2 here; the first one past the end throws.
    EXPECT_THROW(arr[3], EConvertError);
}

}  // namespace
