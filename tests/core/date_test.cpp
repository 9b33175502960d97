/*
 * Checks date parsing, formatting and arithmetic against fixed tables and, for days, weeks and
 * Easter, against independent calculations over long spans of years. Parsing fills missing fields
 * and expands two-digit years from the clock, and Parse and Format follow the date-format setting,
 * so the fixture pins both before each test. Many results go through Text, which shows the day
 * clipped to its month, whereas m_nDay shows the stored one.
 */
#include "core/values/Date.h"

#include "core/lang/Language.h"
#include "platform/base/Time.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// Pins the clock to Friday 15 June 2012 and the date-format setting to 0.
class DateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetTestClock(2012, 6, 15, 10, 0, 0);
        SetDateFormatIndex(0);
    }
    void TearDown() override
    {
        SetDateFormatIndex(0);
        ClearTestClock();
    }
};

// Reads the day through Day, so a stored 31.2.2012 shows as 29.2.2012. The date-format setting has
// no effect here.
CString Text(const CDate& d)
{
    CString s;
    if (d.IsEmpty()) return CString("empty");
    s.Format("%d.%d.%d", d.Day(), d.Month(), d.GetYear());
    return s;
}

struct ParseCase
{
    int setting;
    const char* text;
    const char* expected;  // nullptr: the parse fails
};

// With the clock on 15.6.2012, the text 5 becomes 5.6.2012. Four, six and eight digits are cut
// into day, month and year; five fail. A day past its month's end is clipped, so 31.2.2011 gives
// 28.2.2011, but day 0, day 32 and month 13 fail.
TEST_F(DateTest, ParseByDateFormatSetting)
{
    // A range start without a year borrows the end's year, less one if it would then fall after
    // the end: 24.12 before 6.1.2013 is 24.12.2012, and 10.5 before 9.5.2011 is 10.5.2010. Setting
    // 5 reads year, month, day, so a missing third field is the day and comes from the clock:
    // 2012-12 gives 15.12.2012.
    const ParseCase cases[] = {
        // Setting 0: digits only.
        {0, "5", "5.6.2012"},
        {0, "3112", "31.12.2012"},
        {0, "311212", "31.12.2012"},
        {0, "31122012", "31.12.2012"},
        {0, "12345", nullptr},
        {0, "3213", nullptr},
        {0, "", nullptr},
        // Setting 0: fields cut at "." and ",".
        {0, "15.6", "15.6.2012"},
        {0, "1,3", "1.3.2012"},
        {0, "7.", "7.6.2012"},
        {0, "1..3..2011", "1.3.2011"},
        {0, "31.2.2011", "28.2.2011"},
        {0, "1.1.25", "1.1.2025"},
        {0, "1.1.199", "1.1.1999"},
        {0, "1.1.205", "1.1.2005"},
        {0, "1.1.999", nullptr},
        {0, "1.13.2012", nullptr},
        {0, "0.1.2012", nullptr},
        {0, "1.1.2101", nullptr},
        {0, ".,", nullptr},
        {0, "1.2.", "1.2.2012"},
        // Setting 0: ranges give their start.
        {0, "24.12 - 6.1.2013", "24.12.2012"},
        {0, "24.12 - 6.1.13", "24.12.2012"},
        {0, "3.5.2011 - 4.5.2011", "3.5.2011"},
        {0, "3.5 - 9.5.2011", "3.5.2011"},
        {0, "15.11 - 10.1.2013", "15.11.2012"},
        {0, "10.5 - 9.5.2011", "10.5.2010"},
        {0, "2012-12-24", nullptr},
        // Settings 1-5: one separator, fields in the setting's order.
        {1, "24-12-2012", "24.12.2012"},
        {1, "24.12.2012", "24.12.2012"},
        {2, "24/12/2012", "24.12.2012"},
        {2, "24/12", "24.12.2012"},
        // An empty field is a missing one: this year, not 2000.
        {2, "24/12/", "24.12.2012"},
        {1, "1.2.", "1.2.2012"},
        {3, "12/31/", "31.12.2012"},
        {3, "12/31/2012", "31.12.2012"},
        {3, "12/32/2012", nullptr},
        {4, "12-24-12", "24.12.2012"},
        {5, "2012-12-24", "24.12.2012"},
        {5, "2012-12", "15.12.2012"},
        {5, "0-12-24", "24.12.2012"},
        {5, "2012,2,30", "29.2.2012"},
        {1, "", nullptr},
        // Any other setting reads like 0.
        {9, "24.12.2012", "24.12.2012"},
    };
    for (const ParseCase& c : cases) {
        SetDateFormatIndex(c.setting);
        // The preset 3.4.2005 shows that a failed parse leaves the date as it was.
        CDate d(3, 4, 2005);
        const BOOL ok = d.Parse(c.text);
        if (c.expected) {
            EXPECT_TRUE(ok) << c.setting << " '" << c.text << "'";
            EXPECT_STREQ(c.expected, Text(d)) << c.setting << " '" << c.text << "'";
        } else {
            EXPECT_FALSE(ok) << c.setting << " '" << c.text << "'";
            EXPECT_STREQ("3.4.2005", Text(d)) << c.setting << " '" << c.text << "'";
        }
    }
}

// Two-digit years go to the century that puts them at most 20 years after the current year,
// in every form that reads one. A fixed pivot sends "010125" and "1.1.25 - 3.1.25" to 1925.
TEST_F(DateTest, TwoDigitYearsFollowTheClock)
{
    struct Case
    {
        int clockYear;
        const char* text;
        const char* expected;
    };
    // Both sides of the limit are tried: with the clock in 2025, 45 is 2045 but 46 is 1946. In a
    // range the end's year is expanded first and the start then steps back over New Year: 6.1.00
    // lies in 2000, so 24.12 falls in 1999.
    const Case cases[] = {
        {2025, "010125", "1.1.2025"},           {2025, "1.1.25 - 3.1.25", "1.1.2025"},
        {2025, "1.1.25", "1.1.2025"},           {2025, "1.1.45", "1.1.2045"},
        {2025, "1.1.46", "1.1.1946"},           {2012, "1.1.30", "1.1.2030"},
        {2012, "1.1.32", "1.1.2032"},           {2012, "010133", "1.1.1933"},
        {2012, "1.1.00", "1.1.2000"},           {2012, "1.1.99", "1.1.1999"},
        {2012, "24.12 - 6.1.00", "24.12.1999"}, {2012, "24.12 - 6.1.33", "24.12.1932"},
    };
    for (const Case& c : cases) {
        SetTestClock(c.clockYear, 3, 1, 12, 0, 0);
        CDate d;
        EXPECT_TRUE(d.Parse(c.text)) << c.clockYear << " " << c.text;
        EXPECT_STREQ(c.expected, Text(d)) << c.clockYear << " " << c.text;
    }
    SetTestClock(2025, 3, 1, 12, 0, 0);
    // The constructor and Unpack expand two-digit years as Parse does, while 150 is outside that
    // rule and stays as given.
    EXPECT_EQ(2025, CDate(1, 1, 25).GetYear());
    EXPECT_EQ(1999, CDate(1, 1, 99).GetYear());
    EXPECT_EQ(150, CDate(1, 1, 150).GetYear());
    CDate packed;
    ASSERT_TRUE(packed.Unpack(1u | 1u << 8 | 25u << 16));
    EXPECT_EQ(2025, packed.GetYear());
}

TEST_F(DateTest, FormatBySettingReadsBack)
{
    const CDate d(5, 3, 2012);
    const struct
    {
        int setting;
        const char* full;
        const char* dayMonth;
    } cases[] = {{0, "05.03.2012", "05.03"}, {1, "05-03-2012", "05-03"}, {2, "05/03/2012", "05/03"},
                 {3, "03/05/2012", "03/05"}, {4, "03-05-2012", "03-05"}, {5, "2012-03-05", "03-05"},
                 {-1, "05.03.2012", "05.03"}};
    for (const auto& c : cases) {
        SetDateFormatIndex(c.setting);
        EXPECT_STREQ(c.full, d.Format()) << c.setting;
        EXPECT_STREQ(c.dayMonth, d.FormatDayMonth()) << c.setting;
        CDate back;
        EXPECT_TRUE(back.Parse(d.Format())) << c.setting;
        EXPECT_TRUE(back == d) << c.setting;
        EXPECT_STREQ("", CDate().Format());
        EXPECT_STREQ("", CDate().FormatDayMonth());
    }
    // FormatIso keeps to year-month-day although the loop left setting -1, which Format writes
    // with dots. An empty date becomes zeros here, where Format gives an empty text.
    EXPECT_STREQ("05.03.2012", d.FormatGerman());
    EXPECT_STREQ("2012-03-05", d.FormatIso());
    EXPECT_STREQ("0000-00-00", CDate().FormatIso());
}

TEST_F(DateTest, IsoAndDayMonthYearReaders)
{
    CDate d;
    EXPECT_TRUE(d.ParseIso("2012-12-24"));
    EXPECT_STREQ("24.12.2012", Text(d));
    // ParseIso takes nothing from the clock and empties the date when it fails. Parse and
    // ParseDayMonthYear keep the old date instead.
    EXPECT_FALSE(d.ParseIso("2012-12"));
    EXPECT_TRUE(d.IsEmpty());
    d = CDate(1, 1, 2000);
    EXPECT_FALSE(d.ParseIso("0-12-24"));
    EXPECT_TRUE(d.IsEmpty());

    EXPECT_TRUE(d.ParseDayMonthYear("24.12"));
    EXPECT_STREQ("24.12.2012", Text(d));
    EXPECT_TRUE(d.ParseDayMonthYear("24.12."));
    EXPECT_STREQ("24.12.2012", Text(d));
    EXPECT_TRUE(d.ParseDayMonthYear("3"));
    EXPECT_STREQ("3.6.2012", Text(d));
    EXPECT_FALSE(d.ParseDayMonthYear("3.4.1799"));
    EXPECT_STREQ("3.6.2012", Text(d));
}

TEST_F(DateTest, MonthArithmeticKeepsTheStoredDay)
{
    CDate d(31, 1, 2012);
    // The stored day stays 31 through February, so the next month gets back to 31.3. instead of
    // sticking at 29.
    d.AddMonths(1, 0);
    EXPECT_EQ(31, d.m_nDay);
    EXPECT_STREQ("29.2.2012", Text(d));
    EXPECT_STREQ("29.02.2012", d.Format());
    d.AddMonths(1, 0);
    EXPECT_STREQ("31.3.2012", Text(d));
    d.AddMonths(22, 1);
    EXPECT_STREQ("31.1.2015", Text(d));

    CDate s(15, 1, 2012);
    // Subtract takes days, months and years in that order, whereas AddMonths takes months and then
    // years.
    s.Subtract(0, 13, 0);
    EXPECT_STREQ("15.12.2010", Text(s));
    s = CDate(31, 3, 2012);
    s.Subtract(0, 1, 0);
    EXPECT_STREQ("29.2.2012", Text(s));
    s = CDate(31, 3, 2012);
    s.Subtract(31, 0, 1);
    EXPECT_STREQ("28.2.2011", Text(s));
    // A day kept beyond its month counts as the month's last: 31.2.2012 reads 29.2.2012.
    s = CDate(31, 1, 2012);
    s.AddMonths(1, 0);
    s.Subtract(1, 0, 0);
    EXPECT_STREQ("28.2.2012", Text(s));

    CDate f(31, 1, 2012);
    f.SetFirstOfNextMonth();
    EXPECT_STREQ("1.2.2012", Text(f));
    // The days come first among the arguments but are added last: 1.2.2012 goes to 1.3.2013, and
    // 30 days on is 31.3.2013. Adding them first would end on 2.4.2013.
    f.AddYearsMonthsDays(30, 1, 1);
    EXPECT_STREQ("31.3.2013", Text(f));
}

TEST_F(DateTest, DayArithmeticAgainstTheCalendar)
{
    EXPECT_STREQ("1.1.2013", Text(CDate(31, 12, 2012) + 1));
    EXPECT_STREQ("29.2.2012", Text(CDate(1, 3, 2012) - 1));
    EXPECT_STREQ("1.3.2011", Text(CDate(28, 2, 2011) + 1));

    // Walk day by day from 1.1.1900 to 31.12.2100 (both century years without 29 February) and
    // check every jump, weekday and difference against the Gregorian calendar.
    using namespace std::chrono;
    const sys_days origin = sys_days(year(1900) / January / 1);
    const CDate start(1, 1, 1900);
    CDate walk = start;
    // The end is exclusive, so the last day checked is 31.12.2100. That makes 73414 days: 201
    // years of 365 plus 49 leap days.
    const int total = static_cast<int>((sys_days(year(2101) / January / 1) - origin).count());
    for (int n = 0; n < total; n += 1) {
        const year_month_day ymd(origin + days(n));
        // ASSERT stops at the first wrong day, since the walk would carry an error into the days
        // after it.
        ASSERT_EQ(static_cast<int>(unsigned(ymd.day())), walk.Day()) << n;
        ASSERT_EQ(static_cast<int>(unsigned(ymd.month())), walk.Month()) << n;
        ASSERT_EQ(static_cast<int>(ymd.year()), walk.GetYear()) << n;
        const int isoWeekday = static_cast<int>(std::chrono::weekday(sys_days(ymd)).iso_encoding()) - 1;
        ASSERT_EQ(isoWeekday, walk.GetDayOfWeek()) << Text(walk);
        // Jumps from the start are only sampled. 97 shares no factor with 7, so the samples still
        // fall on every weekday.
        if (n % 97 == 0) {
            EXPECT_TRUE(start + n == walk) << n;
            EXPECT_EQ(n, walk.DaysSince(start)) << n;
            EXPECT_TRUE(walk - n == start) << n;
        }
        walk.AddDays(1);
    }
}

// A day kept beyond its month (31 January plus one month) counts as the month's last day when
// days are counted, as everywhere else; the stored day gave -1 here.
TEST_F(DateTest, DaysSinceUsesTheClippedDay)
{
    CDate feb(31, 1, 2012);
    feb.AddMonths(1, 0);
    EXPECT_EQ(1, CDate(1, 3, 2012).DaysSince(feb));
    EXPECT_EQ(0, CDate(29, 2, 2012).DaysSince(feb));
    EXPECT_EQ(365, CDate(28, 2, 2013).DaysSince(feb));
}

TEST_F(DateTest, ComparisonAndTheEmptyDate)
{
    const CDate a(1, 3, 2012), b(2, 3, 2012), empty;
    CDate stored(31, 1, 2012);
    stored.AddMonths(1, 0);
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b > a);
    EXPECT_FALSE(a < a);
    EXPECT_TRUE(a <= a && a >= a);
    EXPECT_TRUE(stored == CDate(29, 2, 2012));
    EXPECT_TRUE(stored < a);
    EXPECT_TRUE(CDate(31, 12, 2011) < CDate(1, 1, 2012));

    // An empty left side is neither less nor greater, yet both <= and >= hold. With the empty date
    // on the right, a > empty is true, so swapping the operands changes the answer and sorting
    // must not rely on these operators when empty dates occur.
    EXPECT_FALSE(empty < a);
    EXPECT_FALSE(empty > a);
    EXPECT_TRUE(empty >= a);
    EXPECT_TRUE(empty <= a);
    EXPECT_TRUE(a > empty);
    EXPECT_FALSE(a < empty);
    EXPECT_TRUE(empty == CDate());
    EXPECT_TRUE(a != empty);

    // An empty date has no weekday but counts as valid and reports 30 days, so IsValid does not
    // replace a test with IsEmpty.
    EXPECT_EQ(-1, empty.GetDayOfWeek());
    EXPECT_EQ(30, empty.GetDaysInMonth());
    EXPECT_TRUE(empty.IsValid());
    EXPECT_EQ(0, CDate(1, 1, 1850).GetDayOfWeek());
}

TEST_F(DateTest, SetDayKeepsWithinTheMonth)
{
    CDate d(10, 2, 2012);
    // SetDay clamps to between 1 and the month's last day, while SetDayMax31 stops at 31 and can
    // store a day that February lacks. An empty date ignores SetDay.
    d.SetDay(40);
    EXPECT_EQ(29, d.m_nDay);
    d.SetDay(-3);
    EXPECT_EQ(1, d.m_nDay);
    d.SetDayMax31(40);
    EXPECT_EQ(31, d.m_nDay);
    CDate empty;
    empty.SetDay(5);
    EXPECT_TRUE(empty.IsEmpty());

    CDate today;
    today.SetToday();
    EXPECT_STREQ("15.6.2012", Text(today));
}

TEST_F(DateTest, NthWeekday)
{
    const struct
    {
        int month, year, weekday, n;
        int day;
    } cases[] = {{1, 2012, 0, 3, 16}, {11, 2012, 3, 4, 22}, {2, 2012, 0, 5, 29},
                 {6, 2012, 4, 1, 1},  {6, 2012, 6, 5, 30},  {9, 2012, 0, 1, 3}};
    for (const auto& c : cases) {
        // The count starts at the first of the month, not at the 20th set here. Without a fifth
        // such weekday the month's last day is used: the Mondays of February 2012 end on the 27th,
        // so the fifth gives 29.
        CDate d(20, c.month, c.year);
        d.SetNthWeekday(c.weekday, c.n);
        EXPECT_EQ(c.day, d.Day()) << c.month << "/" << c.year << " " << c.weekday << " #" << c.n;
    }
}

// The week number as the date's own year counts it: ISO weeks, except that late-December days in
// ISO week 1 of the next year stay in week 53.
TEST_F(DateTest, WeekNumbers)
{
    // 1.1.2012 is a Sunday in the last week of 2011 and keeps that week's 52. 31.12.2012 is a
    // Monday in week 1 of 2013 and is reported as 53.
    const struct
    {
        int d, m, y, week;
    } cases[] = {{31, 12, 2012, 53}, {1, 1, 2013, 1},   {1, 1, 2012, 52}, {1, 1, 2010, 53},
                 {29, 12, 2014, 53}, {15, 6, 2012, 24}, {4, 1, 2015, 1},  {31, 12, 2015, 53}};
    for (const auto& c : cases)
        EXPECT_EQ(c.week, CDate(c.d, c.m, c.y).GetWeekOfYear()) << c.d << "." << c.m << "." << c.y;

    using namespace std::chrono;
    for (sys_days day = sys_days(year(2000) / January / 1); day < sys_days(year(2031) / January / 1);
         day += days(1)) {
        const year_month_day ymd(day);
        // A week belongs to the year of its Thursday. For Friday 15.6.2012 that is 14.6., 165 days
        // after New Year: 165 / 7 is 23, plus one is week 24.
        const sys_days thursday = day - days(weekday(day).iso_encoding() - 1) + days(3);
        const year isoYear = year_month_day(thursday).year();
        int expected = (thursday - sys_days(isoYear / January / 1)).count() / 7 + 1;
        if (isoYear > ymd.year()) expected = 53;
        const CDate d(static_cast<int>(unsigned(ymd.day())), static_cast<int>(unsigned(ymd.month())),
                      static_cast<int>(ymd.year()));
        ASSERT_EQ(expected, d.GetWeekOfYear()) << Text(d);
    }
}

// Easter by the anonymous Gregorian algorithm (Meeus, Jones, Butcher).
std::pair<int, int> EasterByMeeus(int y)
{
    // For 2012 the steps give h = 17, l = 0 and m = 0, so 131 / 31 is month 4 and 131 % 31 + 1 is
    // day 8. The bracket for l cannot go negative, as h is at most 29 and k at most 3.
    const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4;
    const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
    return {day, month};
}

TEST_F(DateTest, EasterSunday)
{
    // In 1981, 2049 and 2076 Gauss's plain formula lands a week late, on 26 April instead of 19 in
    // 1981, so these years test its exceptions.
    const struct
    {
        int year, day, month;
    } cases[] = {{2008, 23, 3}, {2013, 31, 3}, {2012, 8, 4},  {1981, 19, 4},
                 {1992, 19, 4}, {2049, 18, 4}, {2076, 19, 4}, {2285, 22, 3}};
    for (const auto& c : cases) {
        const CDate e = GetEasterSunday(c.year);
        EXPECT_EQ(c.day, e.Day()) << c.year;
        EXPECT_EQ(c.month, e.Month()) << c.year;
    }
    // 1583 is the first full year of the Gregorian calendar.
    for (int y = 1583; y <= 2100; ++y) {
        const CDate e = GetEasterSunday(y);
        const auto [day, month] = EasterByMeeus(y);
        ASSERT_EQ(day, e.Day()) << y;
        ASSERT_EQ(month, e.Month()) << y;
        ASSERT_EQ(y, e.GetYear());
    }
    // An empty date takes the year from the clock, a filled one uses its own.
    CDate d;
    d.SetEasterSunday();
    EXPECT_STREQ("8.4.2012", Text(d));
    d = CDate(1, 1, 2013);
    d.SetEasterSunday();
    EXPECT_STREQ("31.3.2013", Text(d));
}

TEST_F(DateTest, MonthsUntil)
{
    // Whole months are counted first and the days are the remainder: 15.1.2012 to 14.3.2012 is one
    // month to 15.2. plus 28 days. From 31.1. to 29.2. is a full month, since the added month
    // reads as the 29th. Swapped dates give the same figures, so the result does not tell the
    // direction.
    const struct
    {
        CDate from, to;
        int months, years, rest, days;
    } cases[] = {
        {CDate(31, 1, 2012), CDate(29, 2, 2012), 1, 0, 1, 0},
        {CDate(15, 1, 2012), CDate(14, 3, 2012), 1, 0, 1, 28},
        {CDate(15, 1, 2012), CDate(20, 3, 2013), 14, 1, 2, 5},
        {CDate(20, 3, 2013), CDate(15, 1, 2012), 14, 1, 2, 5},
        {CDate(1, 1, 2012), CDate(1, 1, 2012), 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        CDateSplit split;
        EXPECT_EQ(c.months, c.from.MonthsUntil(c.to, &split)) << Text(c.from) << " " << Text(c.to);
        EXPECT_EQ(c.years, split.years);
        EXPECT_EQ(c.rest, split.months);
        EXPECT_EQ(c.days, split.days) << Text(c.from) << " " << Text(c.to);
    }
}

}  // namespace
