/*
 * Formats values through CString and compares the result with literal text, bytewise. Most tests
 * hand a table to CheckAll, whose rows are built by F, so each row formats into a string of its
 * own. Two tests go below CString: one compares the direct zero-padding writer with the general
 * format path, the other reads the success flag that AppendFormatted returns. The locale test
 * changes state of the whole process and has to put it back.
 */
#include "platform/base/CString.h"
#include "platform/base/ZeroPadded.h"
#include "test_support.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

// Arguments travel on by reference with their own types, so a row can pair a conversion with a
// type that does not fit it. The result of Format is not looked at here, only the text.
template <typename... Args>
CString F(const char* format, const Args&... args)
{
    CString s;
    s.Format(format, args...);
    return s;
}

// The texts in got are produced while the list is built, so all formatting of a table is over
// before its first comparison.
struct Case
{
    const char* want;
    CString got;
};

// EXPECT_EQ does not stop the loop, so one run shows every wrong row. Rows count from 0 in the
// order of the table.
void CheckAll(const std::initializer_list<Case>& cases)
{
    int row = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(CString(c.want), c.got) << "row " << row;
        ++row;
    }
}

}  // namespace

TEST(CStringFormat, IntegersWithFlagsWidthAndPrecision)
{
    // Precision sets the least number of digits, width then pads with spaces: "%8.3d" turns 7 into
    // "007" and puts five spaces before it. "%d" reads 3000000000u as signed 32 bits, 3000000000 -
    // 4294967296 = -1294967296.
    CheckAll({
        {"  -42", F("%5d", -42)},
        {"-42  |", F("%-5d|", -42)},
        {"-0042", F("%05d", -42)},
        {"07", F("%02d", 7)},
        {"123", F("%02d", 123)},
        {"0042", F("%04d", 42)},
        {"+5| 5", F("%+d|% d", 5, 5)},
        {"007", F("%.3d", 7)},
        {"     007", F("%8.3d", 7)},
        {"  007", F("%05.3d", 7)},  // precision switches zero padding off
        {"", F("%.0d", 0)},
        {"ff FF 0xff 0XFF", F("%x %X %#x %#X", 255, 255, 255, 255)},
        {"0 0", F("%#x %#o", 0, 0)},
        {"10 010", F("%o %#o", 8, 8)},
        {"0A", F("%02X", 10)},
        {"4294967295", F("%u", -1)},
        {"-1294967296", F("%d", 3000000000u)},
        {"A", F("%c", 'A')},
        {"  x|x  |", F("%3c|%-3c|", 'x', 'x')},
        {"ä", F("%c", 'ä')},
        {"-2147483648", F("%d", std::numeric_limits<int>::min())},
    });
}

// The direct writer of "%0*d" writes what the format does, signs and the widest numbers included.
TEST(CStringFormat, ZeroPaddedIntegersWriteWhatTheFormatWrites)
{
    const long long values[] = {0,
                                7,
                                -7,
                                42,
                                -42,
                                123,
                                -123,
                                2025,
                                99999,
                                std::numeric_limits<long long>::max(),
                                std::numeric_limits<long long>::min()};
    for (const long long v : values) {
        for (const int width : {0, 1, 2, 3, 4, 25}) {
            // The widest field, the writer's own extra room and one byte for the leading "x".
            // Writing starts behind that "x", so the comparison also notices a changed byte in
            // front of the number.
            char text[25 + ansi_format::kZeroPaddedRoom + 1] = "x";
            const std::string out(text, ansi_format::WriteZeroPadded(text + 1, v, width));
            // WriteZeroPadded returns the end of what it wrote, which closes the range of out. The
            // sign counts towards the width: -7 in width 3 gives "x-07".
            EXPECT_EQ(std::string(F("x%0*lld", width, v)), out) << v << " in " << width;
        }
    }
}

TEST(CStringFormat, LengthModifiersReadTheirWidth)
{
    // The modifier decides how many low bits of the argument count: "%hd" makes 70000 - 65536 =
    // 4464 and "%hhd" makes 300 - 256 = 44, whatever type was passed.
    CheckAll({
        {"    -7", F("%6ld", LONG(-7))},
        {"0000004711", F("%010lu", DWORD(4711))},
        {"4294967295", F("%lu", -1)},
        {"4464", F("%hd", 70000)},
        {"   -1", F("%5hd", -1)},
        {"65535", F("%hu", -1)},
        {"44", F("%hhd", 300)},
        {"1099511627776", F("%I64d", std::int64_t(1) << 40)},
        {"-9223372036854775808", F("%lld", std::numeric_limits<long long>::min())},
        {"18446744073709551615", F("%I64u", ~std::uint64_t(0))},
        {"ffffffffff", F("%llx", (std::uint64_t(1) << 40) - 1)},
        {"5", F("%d", (std::int64_t(1) << 32) + 5)},  // without a modifier: 32 bits, as on Windows
        {"-1", F("%I32d", std::uint64_t(0xFFFFFFFF))},
    });
}

TEST(CStringFormat, StarTakesWidthAndPrecisionFromArguments)
{
    // Each star uses up one argument ahead of the value, width before precision.
    CheckAll({
        {"    42", F("%*d", 6, 42)},
        {"1   |", F("%-*d|", 4, 1)},
        {"7   |", F("%*d|", -4, 7)},  // negative width: left-justified
        {"3.14", F("%.*f", 2, 3.14159)},
        {"abc", F("%.*s", 3, "abcdef")},
        {"3.141590", F("%.*f", -1, 3.14159)},  // negative precision: as if none
    });
}

TEST(CStringFormat, FloatingPoint)
{
    // "%g" picks its style after rounding to six digits: 999999.5 rounds up to 1000000, which
    // needs exponent 6 and so switches to "1.00000e+06". The tie 2.25 goes to the even digit,
    // "+2.2".
    CheckAll({
        {"1.500000", F("%f", 1.5)},
        {"12.35", F("%.2lf", 12.345678)},
        {"1", F("%.0lf", 0.6)},
        {"-0.00", F("%.2f", -0.001)},
        {"   3.142", F("%8.3f", 3.14159)},
        {"-003.142", F("%08.3f", -3.14159)},
        {"+2.2", F("%+.1f", 2.25)},
        {"3.", F("%#.0f", 3.0)},
        {"1.234568e+04 1.234568E+04", F("%e %E", 12345.678, 12345.678)},
        {"1e+100", F("%.0e", 1e100)},
        {"0.0001 1e-05", F("%g %g", 0.0001, 0.00001)},
        {"100000 1e+06", F("%g %g", 100000.0, 1000000.0)},
        {"1.23457e+08", F("%g", 123456789.0)},
        {"1E-10", F("%G", 1e-10)},
        {"1.00000", F("%#g", 1.0)},
        {"0.5", F("%g", 0.5)},
        {"1.00000e+06", F("%#g", 999999.5)},
        {"123456789012345677877719597056.00",
         F("%.2f", 123456789012345678901234567890.0)},  // exact decimal expansion of the double
        {"inf -inf   nan", F("%f %f %5.1f", HUGE_VAL, -HUGE_VAL, std::nan(""))},
        {"INF", F("%F", HUGE_VAL)},
        {"1.5", F("%g", 1.5f)},
    });
}

TEST(CStringFormat, StringsAndPointers)
{
    // A typed pointer, since a bare nullptr would reach F as std::nullptr_t and not as a text.
    const char* none = nullptr;
    CheckAll({
        {"Zürich", F("%s", CString("Zürich"))},
        {"ab    |", F("%-6s|", "ab")},
        {"    ab|", F("%6s|", CString("ab"))},
        {"ab", F("%.2s", "abcdef")},
        {"abc", F("%.3s", CString("abcdef"))},
        {"(null)", F("%s", none)},
        {"std", F("%s", std::string("std"))},
        {"view", F("%s", std::string_view("view!").substr(0, 4))},
        {"x y", F("%s %S", "x", "y")},
        {"0000000000001234", F("%p", reinterpret_cast<void*>(0x1234))},
        {"100%", F("100%%")},
        {"%d", F("%%d", 5)},
    });
}

TEST(CStringFormat, PrecisionReadsNoFurtherThanAllowed)
{
    const char unterminated[3] = {'a', 'b', 'c'};
    // The cast drops the array type, so only the precision tells where to stop. Looking for a zero
    // byte first would run past the array.
    EXPECT_EQ("ab", F("%.2s", static_cast<const char*>(unterminated)));
}

TEST(CStringFormat, ArgumentThatDoesNotFitWritesNothing)
{
    int untouched = 5;
    // A conversion without a fitting argument loses its padding too: "[%5d]" gives "[]", not five
    // spaces. In "[%s %d]" the 5 is used up by "%s", which leaves nothing for "%d".
    CheckAll({
        {"[]", F("[%d]", "text")},
        {"[]", F("[%s]", 42)},
        {"[]", F("[%f]", 42)},
        {"[]", F("[%d]", 1.5)},
        {"[]", F("[%c]", "x")},
        {"[]", F("[%5d]")},
        {"1 ", F("%d %d", 1)},
        // Each conversion uses up its argument, fitting or not: the rest stay in step.
        {"[|7]", F("[%d|%d]", "x", 7)},
        {"[ ]", F("[%s %d]", 5)},
        {"ab", F("a%yb", 1)},  // unknown conversion: no argument used
        {"abc", F("abc%")},
        {"abc", F("abc%-5")},
        {"", F("%n", &untouched)},
        {"", F(nullptr)},
    });
    // "%n" must not store a count through the pointer it is given.
    EXPECT_EQ(5, untouched);

    std::string out;
    // The flag turns false for a wrong type, a missing argument and an unknown conversion alike.
    EXPECT_TRUE(ansi_format::AppendFormatted(out, "%d %s", 1, "a"));
    EXPECT_FALSE(ansi_format::AppendFormatted(out, "%d", "a"));
    EXPECT_FALSE(ansi_format::AppendFormatted(out, "%d %d", 1));
    EXPECT_FALSE(ansi_format::AppendFormatted(out, "%q"));
}

TEST(CStringFormat, ArgumentsMayBeTheTargetItself)
{
    CString s("ab");
    // The arguments point into the buffer that Format replaces, so the new text has to be complete
    // before the old one goes.
    s.Format("%s-%s", s, s.GetString());
    EXPECT_EQ("ab-ab", s);
    s.AppendFormat("%d%s", 5, s);
    EXPECT_EQ("ab-ab5ab-ab", s);
}

TEST(CStringFormat, HugeWidthIsCapped)
{
    // The length must hit the cap exactly; unchecked, this width would ask for almost a gigabyte.
    EXPECT_EQ(ansi_format::kMaxField, F("%999999999d", 1).GetLength());
}

TEST(CStringFormat, PointWhateverTheLocale)
{
    // Copied at once, because a later setlocale may overwrite the text behind the returned
    // pointer.
    const std::string old = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE"))
        GTEST_SKIP() << "no German locale installed";
    const CString s = F("%.2f %g", 1.5, 2.5);
    // Restored before the check, so that later tests run in the old locale whatever the outcome.
    std::setlocale(LC_ALL, old.c_str());
    EXPECT_EQ("1.50 2.5", s);
}
