/*
 * Checks the buffer that turns the fields of a record into bytes and back. The same Transfer
 * methods serve both ways: the direction of the buffer decides whether the variable is stored or
 * loaded, and each transfer that fits moves the position on, so loading must follow the order of
 * storing. Money and short dates that exceed their field are clamped, and the caller's variable is
 * changed to what was really stored. Scrambling replaces each byte through one of eight tables
 * picked by its position.
 */
#include "core/fixedstore/DataBuffer.h"
#include "core/values/Date.h"
#include "core/values/TimeOfDay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// Stores the amount, then loads the bytes back: the answer, the variable after the store, the
// raw field and the loaded value.
struct MoneyRun
{
    // FALSE when the amount had to be clamped or was not a number. Rounding to whole cents still
    // counts as held.
    BOOL held;
    double stored;
    std::int32_t raw;  // cents, or units << 8 | cents byte for the 3-byte form
    double loaded;
};

MoneyRun RunMoney(double amount, bool compact)
{
    CDataBuffer out(8, DATABUFFER_STORE);
    MoneyRun run{};
    run.stored = amount;
    run.held = compact ? out.TransferMoney3(run.stored) : out.TransferMoney(run.stored);
    if (compact) {
        std::int16_t units;
        std::memcpy(&units, out.GetData(), 2);
        // The cents byte carries its own sign, so it is added, not combined bit by bit: -5.25
        // gives -5 * 256 - 25 = -1305.
        run.raw = units * 256 + static_cast<signed char>(out.GetData()[2]);
    } else {
        std::memcpy(&run.raw, out.GetData(), 4);
    }
    CDataBuffer in(8, DATABUFFER_LOAD);
    std::memcpy(in.GetData(), out.GetData(), 8);
    // A value no case uses, so a load that left the variable alone would show.
    run.loaded = 12345.0;
    if (compact)
        in.TransferMoney3(run.loaded);
    else
        in.TransferMoney(run.loaded);
    return run;
}

}  // namespace

TEST(DataBuffer, ScrambleTablesArePermutationsAndUnscrambleEveryValueAtEveryPosition)
{
    for (int t = 0; t < 8; ++t) {
        bool seen[256] = {};
        int fixed = 0;
        for (int b = 0; b < 256; ++b) {
            const int s = GetScrambleValue(t, b);
            ASSERT_GE(s, 0);
            ASSERT_LT(s, 256);
            // A substitute that came up twice could not be turned back, so each of the 256 values
            // may occur once per table.
            EXPECT_FALSE(seen[s]) << "table " << t;
            seen[s] = true;
            EXPECT_EQ(b, GetUnscrambleValue(t, s));
            fixed += s == b;
        }
        EXPECT_LT(fixed, 8) << "table " << t << " leaves most bytes as they are";
    }
    // Position p holds the value p / 8 under table p % 8: all 8 x 256 pairs pass the buffer.
    CDataBuffer buffer(2048, DATABUFFER_STORE);
    for (int p = 0; p < 2048; ++p) {
        BYTE b = static_cast<BYTE>(p / 8);
        buffer.Transfer(b);
    }
    buffer.Scramble();
    for (int p = 0; p < 2048; ++p) ASSERT_EQ(GetScrambleValue(p % 8, p / 8), buffer.GetData()[p]);
    buffer.Unscramble(2048);
    for (int p = 0; p < 2048; ++p) ASSERT_EQ(p / 8, buffer.GetData()[p]);
}

TEST(DataBuffer, ScrambleTablesKeepTheirDocumentedValues)
{
    // A scrambled file written with other tables cannot be read: these values are the format.
    const int first[8][8] = {
        {208, 69, 158, 108, 188, 53, 47, 199}, {159, 118, 234, 227, 167, 219, 184, 15},
        {80, 235, 134, 62, 49, 249, 113, 12},  {94, 163, 242, 106, 79, 92, 181, 61},
        {40, 88, 78, 222, 5, 110, 188, 184},   {198, 95, 104, 18, 76, 126, 132, 165},
        {53, 149, 187, 19, 62, 152, 34, 253},  {164, 1, 191, 42, 226, 25, 155, 146},
    };
    // A reordered table would still pass the permutation test above, so fixed values are needed to
    // notice a change of the format.
    for (int t = 0; t < 8; ++t)
        for (int b = 0; b < 8; ++b) EXPECT_EQ(first[t][b], GetScrambleValue(t, b)) << t << " " << b;
}

TEST(DataBuffer, TransfersThatDoNotFitAreSkippedOneByOne)
{
    CDataBuffer buffer(8, DATABUFFER_STORE);
    BYTE one = 0x11;
    std::int32_t a = 0x22222222, b = 0x33333333;
    BYTE last = 0x44;
    buffer.Transfer(one);
    buffer.Transfer(a);
    buffer.Transfer(b);  // 9 > 8: skipped
    buffer.Transfer(last);
    // The lengths are 1 + 4 = 5, then 4 more would make 9 and are skipped without moving the
    // position, so the last byte still fits at offset 5.
    EXPECT_EQ(6u, buffer.GetLength());
    const BYTE want[8] = {0x11, 0x22, 0x22, 0x22, 0x22, 0x44, 0, 0};
    EXPECT_EQ(0, std::memcmp(want, buffer.GetData(), 8));

    // Without going back to the start the loads would begin at offset 6.
    buffer.Rewind();
    buffer.m_nDirection = DATABUFFER_LOAD;
    int tiny = 0, shrt = 0;
    buffer.GetData()[0] = 0xFE;  // -2
    buffer.GetData()[1] = 0x00;
    buffer.GetData()[2] = 0x80;  // -32768
    buffer.TransferTiny(tiny);
    // Takes bytes 1 and 2, low byte first: 0x00 and 0x80 make 0x8000, which is -32768 as a signed
    // 16-bit number.
    buffer.TransferShort(shrt);
    EXPECT_EQ(-2, tiny);
    EXPECT_EQ(-32768, shrt);
}

TEST(DataBuffer, MoneyAsCentsRoundsHalfAwayAndClampsWhatTheFieldCannotHold)
{
    const double inf = std::numeric_limits<double>::infinity();
    // 1.125 can be held exactly in binary, so its 112.5 cents are a true half and round to 113.
    // The limits are those of a signed 32-bit number of cents. An amount that is not a number is
    // stored as 0 and reported as not held.
    const struct
    {
        double amount;
        BOOL held;
        std::int32_t cents;
    } cases[] = {
        {1.125, TRUE, 113},
        {-1.125, TRUE, -113},
        {0.0, TRUE, 0},
        {21474836.47, TRUE, INT32_MAX},
        {-21474836.48, TRUE, INT32_MIN},
        {21474836.48, FALSE, INT32_MAX},
        {-21474836.49, FALSE, INT32_MIN},
        {1e300, FALSE, INT32_MAX},
        {-inf, FALSE, INT32_MIN},
        {std::nan(""), FALSE, 0},
    };
    for (const auto& c : cases) {
        const MoneyRun run = RunMoney(c.amount, false);
        EXPECT_EQ(c.held, run.held) << c.amount;
        EXPECT_EQ(c.cents, run.raw) << c.amount;
        // The variable must match the field after storing, so the caller goes on with the rounded
        // or clamped amount and not with its own.
        EXPECT_DOUBLE_EQ(c.cents / 100.0, run.stored) << c.amount;
        EXPECT_DOUBLE_EQ(c.cents / 100.0, run.loaded) << c.amount;
    }
    EXPECT_DOUBLE_EQ(1.13, RunMoney(1.125, false).stored);
}

TEST(DataBuffer, CompactMoneyKeepsTheSignInTheCentsAndClampsTo16BitUnits)
{
    // Amounts between -1 and 0 have 0 units, so the minus sign can be kept in the cents alone:
    // -0.05 is 0 units and -5 cents. The range is checked after rounding, so 32767.995 no longer
    // fits.
    const struct
    {
        double amount;
        BOOL held;
        int units, cents;
        double value;
    } cases[] = {
        {-0.05, TRUE, 0, -5, -0.05},
        {12.5, TRUE, 12, 50, 12.5},
        {-5.25, TRUE, -5, -25, -5.25},
        {-0.25, TRUE, 0, -25, -0.25},
        {-3.0, TRUE, -3, 0, -3.0},
        {32767.99, TRUE, 32767, 99, 32767.99},
        {-32768.99, TRUE, -32768, -99, -32768.99},
        {32767.995, FALSE, 32767, 99, 32767.99},  // rounds to 32768.00
        {40000.0, FALSE, 32767, 99, 32767.99},
        {-1e9, FALSE, -32768, -99, -32768.99},
        {std::nan(""), FALSE, 0, 0, 0.0},
    };
    for (const auto& c : cases) {
        const MoneyRun run = RunMoney(c.amount, true);
        EXPECT_EQ(c.held, run.held) << c.amount;
        EXPECT_EQ(c.units * 256 + c.cents, run.raw) << c.amount;
        EXPECT_DOUBLE_EQ(c.value, run.stored) << c.amount;
        EXPECT_DOUBLE_EQ(c.value, run.loaded) << c.amount;
    }
}

TEST(DataBuffer, ShortDateHoldsDaysAndMonthsSince1900AndClampsTheVariable)
{
    // The value is the day plus 32 times the months since January 1900. March 2012 is month 112 *
    // 12 + 2 = 1346, and 1346 * 32 + 15 = 43087. A real day is at least 1, which leaves 0 free for
    // the empty date. Dates outside 1900 to the start of 2070 move to the nearer end.
    const struct
    {
        CDate in;
        WORD value;
        CDate after;
    } cases[] = {
        {CDate(15, 3, 2012), 43087, CDate(15, 3, 2012)},
        {CDate(), 0, CDate()},
        {CDate(1, 1, 1900), 1, CDate(1, 1, 1900)},
        {CDate(31, 12, 1899), 1, CDate(1, 1, 1900)},
        {CDate(1, 1, 2070), static_cast<WORD>(1 | (170 * 12) << 5), CDate(1, 1, 2070)},
        {CDate(3, 4, 2080), static_cast<WORD>(1 | (170 * 12) << 5), CDate(1, 1, 2070)},
    };
    for (const auto& c : cases) {
        CDataBuffer out(2, DATABUFFER_STORE);
        CDate date = c.in;
        out.TransferShortDate(date);
        WORD value;
        std::memcpy(&value, out.GetData(), 2);
        EXPECT_EQ(c.value, value) << c.in.FormatIso().GetString();
        EXPECT_TRUE(c.after == date && c.after.IsEmpty() == date.IsEmpty());

        CDataBuffer in(2, DATABUFFER_LOAD);
        std::memcpy(in.GetData(), &value, 2);
        // Starts with a real date so that loading 0 has to empty it.
        CDate loaded(9, 9, 1999);
        in.TransferShortDate(loaded);
        EXPECT_TRUE(c.after == loaded && c.after.IsEmpty() == loaded.IsEmpty());
    }
}

TEST(DataBuffer, PackedDateTimeBitsAndFlagsRoundTrip)
{
    CDataBuffer out(16, DATABUFFER_STORE);
    CDate date(29, 2, 2012);
    CTimeOfDay time(7, 45), empty;
    int bits[9] = {1, 0, 0, 0, 0, 0, 0, 1, 1};
    int a = TRUE, b = FALSE, c = TRUE;
    out.TransferDate(date);
    out.TransferTime(time);
    out.TransferTime(empty);
    out.TransferBits(bits, 9);
    out.TransferFlags(a, b, c);
    // 4 bytes for the date, 2 for each time, 2 for nine bits and 1 for the three flags.
    ASSERT_EQ(4u + 2 + 2 + 2 + 1, out.GetLength());
    const BYTE* d = out.GetData();
    EXPECT_EQ(date.Pack(), DWORD(d[0] | d[1] << 8 | d[2] << 16 | d[3] << 24));
    EXPECT_EQ(0xFF, d[6]);  // the empty time
    // Values 0 and 7 are set, giving 1 + 128 = 0x81.
    EXPECT_EQ(0x81, d[8]);
    EXPECT_EQ(0x01, d[9]);  // value 8 is bit 0 of the second byte
    // The first flag is bit 0 and the third is bit 2: 1 + 4 = 5.
    EXPECT_EQ(5, d[10]);

    CDataBuffer in(16, DATABUFFER_LOAD);
    std::memcpy(in.GetData(), d, 16);
    in.GetData()[10] |= 0xF0;  // unlisted bits are ignored on load
    CDate date2;
    // empty2 starts as a real time, so the load has to clear it.
    CTimeOfDay time2, empty2(1, 1);
    int bits2[9] = {};
    // 7 is neither TRUE nor FALSE, so the checks for 1 and 0 show that the load has set each flag.
    int a2 = 7, b2 = 7, c2 = 7;
    in.TransferDate(date2);
    in.TransferTime(time2);
    in.TransferTime(empty2);
    in.TransferBits(bits2, 9);
    in.TransferFlags(a2, b2, c2);
    EXPECT_TRUE(date2 == date);
    EXPECT_TRUE(time2 == time);
    EXPECT_TRUE(empty2.IsEmpty());
    EXPECT_EQ(0, std::memcmp(bits, bits2, sizeof(bits)));
    EXPECT_EQ(1, a2);
    EXPECT_EQ(0, b2);
    EXPECT_EQ(1, c2);
}
