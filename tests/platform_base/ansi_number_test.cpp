/*
 * Checks the text-to-number functions for int, 64-bit, unsigned and double results, mainly against
 * tables of input and expected value. Where a table has a used column, the end pointer is compared
 * too, so a row fixes both the value and how far reading went. The last test switches the process
 * locale and restores it.
 */
#include "platform/base/AnsiNumber.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <climits>
#include <string>

TEST(AnsiNumber, ToIntReadsLikeAtoi)
{
    struct Row
    {
        const char* text;
        int want;
    };
    // Reading stops at the first byte that does not fit, so "0x1A" gives 0 from its leading zero;
    // values out of range clamp to INT_MAX or INT_MIN.
    const Row rows[] = {
        {"42", 42},
        {"  -17xyz", -17},
        {"+8", 8},
        {"\t\n 5", 5},
        {"0730", 730},
        {"7:5", 7},
        {"1745 h", 1745},
        {"1.9", 1},
        {"12 34", 12},
        {"abc", 0},
        {"", 0},
        {nullptr, 0},
        {"--5", 0},
        {"- 5", 0},
        {"0x1A", 0},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999999999999999", INT_MIN},
        {"99999999999999999999999", INT_MAX},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text ? r.text : "(null)");
        EXPECT_EQ(r.want, AnsiToInt(r.text));
        EXPECT_EQ(r.want, _ttoi(r.text));
    }
    EXPECT_EQ(-9000000000LL, _atoi64(" -9000000000"));
    EXPECT_EQ(LLONG_MAX, AnsiToInt64("99999999999999999999"));
}

TEST(AnsiNumber, StrToLongWithBasesAndEnd)
{
    struct Row
    {
        const char* text;
        int base;
        LONG want;
        int used;  // bytes read
    };
    // Base 0 takes the base from the prefix: "017" is octal, 1*8+7 = 15, and "08" stops after the
    // 0 because 8 is no octal digit. "zz" is 35*36+35 = 1295. Base 1 is invalid and uses no bytes.
    const Row rows[] = {
        {"0x1F", 16, 31, 4},
        {"1F", 16, 31, 2},
        {"0x1F", 0, 31, 4},
        {"017", 0, 15, 3},
        {"19", 0, 19, 2},
        {"zz", 36, 1295, 2},
        {"  12abc", 10, 12, 4},
        {"-0x10", 16, -16, 5},
        {"0x", 16, 0, 1},
        {"08", 0, 0, 1},
        {"abc", 10, 0, 0},
        {"12", 1, 0, 0},
        {"99999999999", 10, 2147483647, 11},
        {"-99999999999", 10, -2147483647 - 1, 12},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        char* end = nullptr;
        EXPECT_EQ(r.want, _tcstol(r.text, &end, r.base));
        EXPECT_EQ(r.used, end - r.text);
    }
    char* end = nullptr;
    // -1 wraps to 4294967295, while 4294967296 is too large and clamps to the same value.
    EXPECT_EQ(4294967295u, AnsiStrToULong("-1", &end, 10));
    EXPECT_EQ(4294967295u, AnsiStrToULong("4294967296", &end, 10));
    EXPECT_EQ(4000000000u, AnsiStrToULong("4000000000", &end, 10));
    EXPECT_EQ(-5, AnsiStrToInt64("-5", nullptr, 10));
    EXPECT_EQ(0, AnsiStrToLong(nullptr, &end, 10));
    EXPECT_EQ(nullptr, end);
}

TEST(AnsiNumber, ToDoubleReadsLikeAtofWithAPoint)
{
    struct Row
    {
        const char* text;
        double want;
        int used;
    };
    // An exponent without digits is not read, so "1e" uses one byte. The 30 digits with e300 make
    // about 1.2e329, above the double range, hence HUGE_VAL.
    const Row rows[] = {
        {"1.5", 1.5, 3},
        {" -2.25e2x", -225.0, 8},
        {"+.5", 0.5, 3},
        {"1,5", 1.0, 1},
        {"12.34 EUR", 12.34, 5},
        {"1e", 1.0, 1},
        {"abc", 0.0, 0},
        {"", 0.0, 0},
        {"--1", 0.0, 0},
        {"1e400", HUGE_VAL, 5},
        {"-1e400", -HUGE_VAL, 6},
        {"1e-400", 0.0, 6},
        {"0.000000000000000000001e-330", 0.0, 28},
        {"123456789012345678901234567890e300", HUGE_VAL, 34},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        char* end = nullptr;
        EXPECT_EQ(r.want, AnsiStrToDouble(r.text, &end));
        EXPECT_EQ(r.used, end - r.text);
        EXPECT_EQ(r.want, _ttof(r.text));
    }
    EXPECT_EQ(0.0, AnsiToDouble(nullptr));
}

TEST(AnsiNumber, PointWhateverTheLocale)
{
    // The name is copied, since a later setlocale call may overwrite the string the pointer refers
    // to.
    const std::string old = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE"))
        GTEST_SKIP() << "no German locale installed";
    const double v = AnsiToDouble("2.75");
    std::setlocale(LC_ALL, old.c_str());
    EXPECT_EQ(2.75, v);
}
