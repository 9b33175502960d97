/*
 * Pins how dates and times of day pack into one integer and which values they accept. Values enter
 * through the setters, the constructors or Unpack; a refused setter or Unpack call must leave the
 * old fields standing, which Pack then shows. A date keeps its stored day apart from the day it
 * reports, so Pack and m_nDay can say 31 where Day says 29.
 */
#include "core/values/Date.h"
#include "core/values/TimeOfDay.h"

#include <gtest/gtest.h>

namespace {

TEST(DateFields, PackAndUnpack)
{
    // The day fills the low byte, the month the next one and the year the upper 16 bits. Zero
    // stands for the empty date in both directions.
    CDate d(25, 12, 2012);
    EXPECT_EQ(25u + 12u * 256u + 2012u * 65536u, d.Pack());

    CDate back;
    ASSERT_TRUE(back.Unpack(d.Pack()));
    EXPECT_EQ(25, back.Day());
    EXPECT_EQ(12, back.Month());
    EXPECT_EQ(2012, back.GetYear());

    EXPECT_EQ(0u, CDate().Pack());
    ASSERT_TRUE(back.Unpack(0));
    EXPECT_TRUE(back.IsEmpty());
}

TEST(DateFields, UnpackOfAnInvalidValueLeavesTheDate)
{
    CDate d(3, 4, 2005);
    // Each value has one field out of range: day 32, month 13, year 2101, day 0. Zero throughout
    // means empty, but day 0 beside a month and a year is refused.
    const DWORD bad[] = {32u | 1u << 8 | 2012u << 16, 5u | 13u << 8 | 2012u << 16, 5u | 1u << 8 | 2101u << 16,
                         0u | 1u << 8 | 2012u << 16};
    for (DWORD v : bad) {
        EXPECT_FALSE(d.Unpack(v)) << std::hex << v;
        EXPECT_EQ(d.Pack(), CDate(3, 4, 2005).Pack());
    }
}

TEST(DateFields, StoredDayBeyondTheMonthReadsClippedAndPacksAsStored)
{
    CDate d;
    // 2012 is a leap year, so a stored 31 February reads as 29, while Pack keeps the 31.
    ASSERT_TRUE(d.SetDateExact(31, 2, 2012));
    EXPECT_EQ(31, d.m_nDay);
    EXPECT_EQ(29, d.Day());
    EXPECT_EQ(29, d.GetDay());
    EXPECT_EQ(31u | 2u << 8 | 2012u << 16, d.Pack());

    ASSERT_TRUE(d.SetDateExact(31, 4, 2011));
    EXPECT_EQ(30, d.Day());
    ASSERT_TRUE(d.SetDateExact(28, 2, 2011));
    EXPECT_EQ(28, d.Day());
}

TEST(DateFields, SetDateClipsAndSetDateExactDoesNot)
{
    CDate d;
    ASSERT_TRUE(d.SetDate(31, 2, 2011));
    EXPECT_EQ(28, d.m_nDay);
    ASSERT_TRUE(d.SetDateExact(31, 2, 2011));
    EXPECT_EQ(31, d.m_nDay);
    ASSERT_TRUE(d.SetDate(30, 2, 2012));
    EXPECT_EQ(29, d.m_nDay);

    // A day above 31 is clipped by SetDate before the range test, and refused by SetDateExact.
    EXPECT_FALSE(d.SetDateExact(32, 1, 2012));
    ASSERT_TRUE(d.SetDate(32, 1, 2012));
    EXPECT_EQ(31, d.m_nDay);
}

TEST(DateFields, InvalidInputChangesNothing)
{
    struct Case
    {
        int day, month, year;
    };
    const Case cases[] = {{0, 1, 2012}, {-3, 1, 2012}, {1, 0, 2012}, {1, 13, 2012}, {1, 1, -1}, {1, 1, 2101}};
    for (const Case& c : cases) {
        // The setters must fail without touching 3.4.2005. The constructor has no earlier date to
        // keep and comes out empty.
        CDate d(3, 4, 2005);
        EXPECT_FALSE(d.SetDate(c.day, c.month, c.year)) << c.day << "." << c.month << "." << c.year;
        EXPECT_FALSE(d.SetDateExact(c.day, c.month, c.year));
        EXPECT_EQ(CDate(3, 4, 2005).Pack(), d.Pack());
        EXPECT_TRUE(CDate(c.day, c.month, c.year).IsEmpty());
    }
}

// Gregorian: 1900 and 2100 have no 29 February, 2000 has one.
TEST(DateFields, LeapYearsFollowTheGregorianCalendar)
{
    const struct
    {
        int year;
        BOOL leap;
    } cases[] = {{1900, FALSE}, {2000, TRUE},  {2100, FALSE}, {2012, TRUE}, {1992, TRUE},
                 {2011, FALSE}, {2013, FALSE}, {1, FALSE},    {0, TRUE},   {2400, TRUE}};
    for (const auto& c : cases) EXPECT_EQ(c.leap, IsLeapYear(c.year)) << c.year;

    EXPECT_EQ(28, DaysInMonth(2, 2100));
    EXPECT_EQ(29, DaysInMonth(2, 2000));
    EXPECT_EQ(28, CDate(29, 2, 2100).Day());
    EXPECT_EQ(28, DaysInMonth(2, 2011));
    const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(lengths[m - 1], DaysInMonth(m, 2013)) << m;
}

TEST(TimeFields, PackAndUnpack)
{
    // The hour is the low byte, the minute the high one: 7:30 gives 0x1E07, as 30 is 0x1E. Empty
    // is hour -1 with minute 0, hence 0x00FF, which leaves 0x0000 for midnight.
    CTimeOfDay t;
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_EQ(0x00FF, t.Pack());
    ASSERT_TRUE(t.SetTime(7, 30));
    EXPECT_EQ(0x1E07, t.Pack());

    ASSERT_TRUE(t.Unpack(0x0000));
    EXPECT_EQ(0, t.GetHour());
    EXPECT_EQ(0, t.GetMinute());
    ASSERT_TRUE(t.Unpack(0x00FF));
    EXPECT_TRUE(t.IsEmpty());
    ASSERT_TRUE(t.Unpack(0x3B17));
    EXPECT_EQ(23, t.GetHour());
    EXPECT_EQ(59, t.GetMinute());
}

TEST(TimeFields, InvalidPairsChangeNothing)
{
    const WORD badPacked[] = {0x0018 /* hour 24 */, 0x3C07 /* minute 60 */, 0x01FF /* empty hour, minute 1 */,
                              0x00FE /* hour -2 */};
    for (WORD v : badPacked) {
        CTimeOfDay t(7, 30);
        EXPECT_FALSE(t.Unpack(v)) << std::hex << v;
        EXPECT_EQ(0x1E07, t.Pack());
    }
    CTimeOfDay t(7, 30);
    EXPECT_FALSE(t.SetTime(-1, 5));
    EXPECT_FALSE(t.SetTime(12, -1));
    EXPECT_EQ(0x1E07, t.Pack());
    // Hour -1 with minute 0 is the empty time and is accepted; with minute 5 it was refused above.
    EXPECT_TRUE(t.SetTime(-1, 0));
    EXPECT_TRUE(t.IsEmpty());
}

}  // namespace
