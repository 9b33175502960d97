/*
 * Checks a calendar that turns a region and an ordered list of holiday numbers into dates. The
 * list comes from the region's default set or from a text such as "12,0,3"; ComputeDates then
 * fills a date for each entry, and lookups by index read numbers and dates side by side.
 * Hand-written tables pin down single rules, and the last test recomputes the movable holidays
 * with std::chrono and a separate Easter formula. The default region is fixed once per process, so
 * tests that depend on the locale run in child processes. The calendar shared by the whole program
 * is put back by the test that changes it.
 */
#include "core/holidays/HolidayCalendar.h"

#include "platform/base/Time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

// Keeps the stored order, so comparing two selections checks the sequence and duplicates as well
// as the members.
std::vector<int> Selection(const CHolidayCalendar& c)
{
    std::vector<int> numbers;
    for (int i = 0; i < c.GetCount(); ++i) numbers.push_back(c.GetNumber(i));
    return numbers;
}

// Both ends are included: Range(0, 64) gives the 65 known holiday numbers.
std::vector<int> Range(int first, int last)
{
    std::vector<int> numbers;
    for (int n = first; n <= last; ++n) numbers.push_back(n);
    return numbers;
}

// An empty date becomes a word of its own, so a table row can expect "no date" in the same column
// as a real one.
CString Text(const CDate& d)
{
    CString s;
    if (d.IsEmpty()) return CString("empty");
    s.Format("%02d.%02d.%04d", d.Day(), d.Month(), d.GetYear());
    return s;
}

// The region is set before the defaults are loaded, because SetRegionDefaults reads it; the region
// that the constructor took from the locale is overwritten.
CHolidayCalendar InRegion(int region)
{
    CHolidayCalendar c;
    c.m_nRegion = region;
    c.SetRegionDefaults();
    return c;
}

// Bremen, Hamburg, Niedersachsen and Schleswig-Holstein (4, 5, 8, 14) keep Reformationstag since
// 2018, as Brandenburg and the other eastern states do; Belgium (19) keeps Mariä Himmelfahrt and
// Allerheiligen, New Zealand (39) the 2nd of January.
TEST(HolidayCalendar, EveryRegionsDefaultSet)
{
    // The index is the region number, so a new region has to be inserted at its own position. The
    // order inside a row counts too: region 23 lists 37 between 33 and 35.
    const std::vector<int> expected[kHolidayRegionCount] = {
        {0, 1, 2, 3, 4, 5, 8, 10, 11, 12, 13, 14, 15, 16},
        {0, 1, 2, 3, 4, 5, 6, 8, 10, 11, 12, 13, 14, 15, 16},
        {0, 1, 2, 3, 4, 10, 11, 12, 13, 14, 15},
        {0, 1, 2, 3, 4, 7, 10, 11, 12, 13, 14, 15},
        {0, 1, 2, 3, 4, 7, 10, 11, 12, 13, 14, 15},
        {0, 1, 2, 3, 4, 7, 10, 11, 12, 13, 14, 15},
        {0, 1, 2, 3, 4, 10, 11, 12, 13, 14, 15, 16},
        {0, 1, 2, 3, 4, 7, 10, 11, 12, 13, 14, 15},
        {0, 1, 2, 3, 4, 7, 10, 11, 12, 13, 14, 15},
        {0, 1, 2, 3, 4, 8, 10, 11, 12, 13, 14, 15, 16},
        {0, 1, 2, 3, 4, 8, 10, 11, 12, 13, 14, 15, 16},
        {0, 1, 2, 3, 4, 6, 8, 10, 11, 12, 13, 14, 15, 16},
        {0, 1, 2, 3, 4, 7, 9, 10, 11, 12, 13, 14, 15, 16},
        {0, 1, 2, 3, 4, 5, 7, 10, 11, 12, 13, 14, 15},
        {0, 1, 2, 3, 4, 7, 10, 11, 12, 13, 14, 15},
        {0, 1, 2, 3, 4, 7, 10, 11, 12, 13, 14, 15, 16},
        {0, 1, 3, 4, 5, 6, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18},
        {0, 3, 4, 10, 11, 12, 13, 14, 15, 19},
        {0, 3, 4, 10, 11, 12, 13, 14, 15, 20, 21},
        {0, 1, 3, 4, 6, 8, 11, 12, 13, 14, 15, 22, 23},
        Range(0, 64),
        {0, 3, 24, 25, 26, 27, 28, 29, 30, 31},
        {0, 3, 4, 10, 11, 12, 32, 33, 34, 35, 36, 38},
        {0, 3, 4, 10, 11, 12, 32, 33, 37, 35, 36, 38},
        {0, 3, 4, 10, 11, 12, 32, 33, 40, 35, 36, 39, 38},
        {0, 3, 4, 10, 11, 12, 32, 33, 34, 35, 36, 41, 38},
        {0, 3, 4, 10, 11, 12, 42, 43, 44, 35},
        {0, 3, 4, 10, 11, 12, 42, 43, 44, 35, 46},
        {0, 3, 4, 10, 11, 12, 42, 43, 35},
        {0, 3, 4, 10, 11, 12, 42, 43, 44, 35, 47},
        {0, 3, 4, 10, 11, 12, 42, 43, 44, 35, 45},
        {0, 3, 4, 10, 11, 12, 42, 43, 44, 35},
        {0, 3, 4, 10, 11, 12, 42, 43, 44, 35},
        {0, 3, 4, 10, 11, 12, 42, 43, 44, 35},
        {0, 3, 4, 10, 11, 12, 42, 43, 44, 35},
        {0, 10, 11, 12, 50, 51, 54, 3, 4},
        {0, 48, 10, 11, 50, 51, 54, 3, 4, 56},
        {0, 49, 10, 11, 12, 35, 51, 53, 54, 3, 4},
        {0, 49, 11, 12, 35, 52, 54, 55, 3, 4},
        {0, 48, 57, 10, 11, 12, 43, 44, 35, 3, 4},
        {0, 10, 1, 6, 3, 4, 11, 12, 13, 8, 14, 15, 22, 58, 59},
        {0, 5, 11, 12, 1, 6, 8, 18, 3, 4, 61, 60},
        {0, 5, 14, 64, 10, 11, 1, 6, 62, 8, 63, 18, 3},
    };
    for (int region = 0; region < kHolidayRegionCount; ++region)
        EXPECT_EQ(expected[region], Selection(InRegion(region))) << "region " << region;
    // A region outside 0 to 42 falls back to the complete set, the same one region 20 has.
    for (int region : {-1, 43, 57, 1000}) EXPECT_EQ(Range(0, 64), Selection(InRegion(region))) << region;
}

// One expected result: the date is written as dd.mm.yyyy, or as "empty" when the number has no
// rule.
struct DateCase
{
    int number, region, year;
    const char* date;
};

// Asks for the date by number and year with nothing but the region set. No selection and no
// ComputeDates call is needed, so a rule can be checked even for a region whose default set leaves
// that holiday out.
void ExpectDates(const DateCase* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const DateCase& c = cases[i];
        CHolidayCalendar calendar;
        calendar.m_nRegion = c.region;
        EXPECT_STREQ(c.date, Text(calendar.GetHolidayDate(c.number, c.year)))
            << "holiday " << c.number << " region " << c.region << " year " << c.year;
    }
}

TEST(HolidayCalendar, RuleKinds)
{
    // The region matters for a few numbers only, such as 35, 44 and 54; elsewhere it is just a
    // plausible value. Easter offsets can be followed by hand: 08.04.2012 plus 39 days is
    // 17.05.2012 for number 13. May 2011 has five Mondays, so its row for number 26 tells the last
    // Monday (30.05.) from the fourth (23.05.).
    const DateCase cases[] = {
        // Fixed dates.
        {0, 9, 2012, "01.01.2012"},
        {2, 9, 2012, "03.10.2012"},
        {4, 9, 2012, "26.12.2012"},
        {7, 9, 2012, "31.10.2012"},
        {17, 16, 2012, "26.10.2012"},
        {22, 40, 2012, "11.11.2012"},
        {48, 36, 2012, "02.01.2012"},
        {63, 42, 2012, "06.12.2012"},
        // Easter Sunday 8.4.2012 and its offsets.
        {64, 9, 2012, "05.04.2012"},
        {10, 9, 2012, "06.04.2012"},
        {11, 9, 2012, "08.04.2012"},
        {12, 9, 2012, "09.04.2012"},
        {13, 9, 2012, "17.05.2012"},
        {14, 9, 2012, "27.05.2012"},
        {15, 9, 2012, "28.05.2012"},
        {16, 9, 2012, "07.06.2012"},
        {16, 9, 2013, "30.05.2013"},
        // n-th weekday of a month.
        {24, 21, 2012, "16.01.2012"},
        {25, 21, 2012, "20.02.2012"},
        {28, 21, 2012, "03.09.2012"},
        {29, 21, 2012, "08.10.2012"},
        {31, 21, 2012, "22.11.2012"},
        {34, 22, 2012, "06.08.2012"},
        {36, 22, 2012, "08.10.2012"},
        {41, 25, 2012, "20.08.2012"},
        {50, 35, 2012, "07.05.2012"},
        {52, 38, 2012, "04.06.2012"},
        {44, 26, 2012, "11.06.2012"},
        {44, 26, 2023, "12.06.2023"},
        // Last Monday of a month.
        {26, 21, 2012, "28.05.2012"},
        {51, 35, 2012, "28.05.2012"},
        {55, 38, 2012, "29.10.2012"},
        {26, 21, 2011, "30.05.2011"},
        // By region.
        {35, 22, 2012, "03.09.2012"},
        {35, 25, 2012, "03.09.2012"},
        {35, 34, 2012, "07.05.2012"},
        {35, 37, 2012, "07.05.2012"},
        {54, 36, 2012, "06.08.2012"},
        {54, 38, 2012, "06.08.2012"},
        {54, 35, 2012, "27.08.2012"},
        {54, 37, 2012, "27.08.2012"},
        // Outside the 65.
        {65, 9, 2012, "empty"},
        {-1, 9, 2012, "empty"},
    };
    ExpectDates(cases, std::size(cases));
}

// The holidays that a first version of the rules placed on wrong days.
TEST(HolidayCalendar, CorrectedRules)
{
    // The years are picked to hit the edges of the rules. Number 9 is the last Wednesday up to 22
    // November, and in 2017 and 2023 that day is itself a Wednesday. Number 20 falls on 30 April
    // up to 2013 and on 27 April from 2014, one day earlier if that is a Sunday: 29.04.2006 and
    // 26.04.2014. Region 57 does not exist and gets the general rule for number 35, the first
    // Monday of October.
    const DateCase cases[] = {
        {9, 12, 2012, "21.11.2012"},  {9, 12, 2017, "22.11.2017"},  {9, 12, 2023, "22.11.2023"},
        {9, 12, 2024, "20.11.2024"},  {32, 22, 2012, "21.05.2012"}, {32, 22, 2023, "22.05.2023"},
        {32, 22, 2016, "23.05.2016"}, {38, 22, 2023, "11.11.2023"}, {35, 29, 2023, "13.03.2023"},
        {35, 31, 2024, "11.03.2024"}, {35, 28, 2023, "06.03.2023"}, {35, 39, 2012, "22.10.2012"},
        {35, 39, 2023, "23.10.2023"}, {35, 26, 2023, "02.10.2023"}, {35, 32, 2012, "01.10.2012"},
        {35, 9, 2023, "02.10.2023"},  {35, 57, 2023, "02.10.2023"}, {45, 30, 2023, "13.03.2023"},
        {46, 27, 2023, "13.03.2023"}, {47, 29, 2023, "07.11.2023"}, {47, 29, 2024, "05.11.2024"},
        {44, 39, 2012, "04.06.2012"}, {44, 39, 2023, "05.06.2023"}, {20, 18, 2006, "29.04.2006"},
        {20, 18, 2012, "30.04.2012"}, {20, 18, 2013, "30.04.2013"}, {20, 18, 2014, "26.04.2014"},
        {20, 18, 2017, "27.04.2017"}, {20, 18, 2023, "27.04.2023"},
    };
    ExpectDates(cases, std::size(cases));
}

// Queensland keeps the Queen's Birthday on the first Monday of October from 2016, before that on
// the second Monday of June like the other states.
TEST(HolidayCalendar, QueenslandQueensBirthday)
{
    // 2015 and 2016 stand on either side of the change, and region 32 in 2016 shows that the other
    // states stay in June. In 2035 the first Monday is the 1st, the earliest day it can be.
    const DateCase cases[] = {
        {44, 34, 2012, "11.06.2012"}, {44, 34, 2015, "08.06.2015"}, {44, 34, 2016, "03.10.2016"},
        {44, 34, 2023, "02.10.2023"}, {44, 34, 2035, "01.10.2035"}, {44, 32, 2016, "13.06.2016"},
    };
    ExpectDates(cases, std::size(cases));
}

// Western Australia: the last Monday of September.
TEST(HolidayCalendar, WesternAustraliaQueensBirthday)
{
    // September 2025 has five Mondays, so the 29th tells the last Monday from the fourth, which
    // would be the 22nd. The default set of region 28 leaves out 44, but its date can still be
    // asked for.
    const DateCase cases[] = {
        {44, 28, 2012, "24.09.2012"}, {44, 28, 2016, "26.09.2016"},
        {44, 28, 2023, "25.09.2023"}, {44, 28, 2025, "29.09.2025"},
    };
    ExpectDates(cases, std::size(cases));
}

TEST(HolidayCalendar, TextForm)
{
    CHolidayCalendar c;
    // A region without numbers selects that region's defaults, and Format then writes them out, so
    // the text comes back longer than it went in.
    c.Parse("12");
    EXPECT_EQ(12, c.m_nRegion);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 7, 9, 10, 11, 12, 13, 14, 15, 16}), Selection(c));
    EXPECT_STREQ("12,0,1,2,3,4,7,9,10,11,12,13,14,15,16", c.Format());

    // Numbers after the region replace its defaults instead of adding to them.
    c.Parse("12,0,3");
    EXPECT_EQ(12, c.m_nRegion);
    EXPECT_EQ((std::vector<int>{0, 3}), Selection(c));
    EXPECT_STREQ("12,0,3", c.Format());

    // The -1 is dropped, but 99 stays in the selection although no holiday has that number; it
    // simply gets an empty date and an empty name.
    c.Parse("9,-1,99");
    EXPECT_EQ((std::vector<int>{99}), Selection(c));
    c.ComputeDates(2012);
    EXPECT_TRUE(c.GetDate(0).IsEmpty());
    EXPECT_STREQ("", c.GetName(0));

    // The empty field and the "x" both read as 0 and so select holiday 0 twice, while the blank
    // before 7 is ignored.
    c.Parse("35,,5, 7,x");
    EXPECT_EQ(35, c.m_nRegion);
    EXPECT_EQ((std::vector<int>{0, 5, 7, 0}), Selection(c));
}

TEST(HolidayCalendar, DatesFollowTheSelection)
{
    CHolidayCalendar c;
    // Number 11 is given twice, and both entries are kept in the order of the text.
    c.Parse("9,0,11,3,11");
    c.ComputeDates(2012);
    ASSERT_EQ(4, c.GetCount());
    EXPECT_STREQ("08.04.2012", Text(c.GetDate(1)));
    EXPECT_STREQ("25.12.2012", Text(c.GetDate(2)));
    // Index 4 is one past the end. Bad indexes give -1, an empty date or an empty name, so callers
    // need no range check.
    EXPECT_EQ(-1, c.GetNumber(4));
    EXPECT_EQ(-1, c.GetNumber(-1));
    EXPECT_TRUE(c.GetDate(4).IsEmpty());
    EXPECT_STREQ("", c.GetName(-1));

    // Only the first occurrence goes, with its date.
    EXPECT_TRUE(c.Remove(11));
    EXPECT_EQ((std::vector<int>{0, 3, 11}), Selection(c));
    // Dates have to move up together with their numbers: 25.12. belongs to number 3 and goes from
    // index 2 to index 1.
    EXPECT_STREQ("25.12.2012", Text(c.GetDate(1)));
    EXPECT_STREQ("08.04.2012", Text(c.GetDate(2)));
    EXPECT_FALSE(c.Remove(5));

    // Added numbers have no date until the next computation.
    c.Add(5);
    EXPECT_TRUE(c.GetDate(3).IsEmpty());
    // A new year recomputes the whole selection: the added entry gets its date, and the Easter
    // entry moves from 08.04.2012 to 31.03.2013.
    c.ComputeDates(2013);
    EXPECT_STREQ("06.01.2013", Text(c.GetDate(3)));
    EXPECT_STREQ("31.03.2013", Text(c.GetDate(2)));

    // Without computed dates, a removal leaves the (empty) dates alone.
    CHolidayCalendar fresh;
    fresh.Parse("9,1,2");
    EXPECT_TRUE(fresh.Remove(1));
    EXPECT_EQ(0, fresh.m_aDates.GetSize());
}

TEST(HolidayCalendar, DefaultRegionOfTheLocaleCountry)
{
    // The last five rows expect region 9, which also serves numbers lying between mapped
    // countries, such as 23 between 22 and 25.
    const struct
    {
        int country, region;
    } cases[] = {{2, 19},  {3, 18},  {4, 26},  {6, 22},  {9, 38}, {12, 39}, {17, 35}, {18, 21}, {19, 40},
                 {21, 17}, {22, 16}, {25, 41}, {29, 42}, {0, 9},  {1, 9},   {5, 9},   {23, 9},  {31, 9}};
    for (const auto& c : cases) EXPECT_EQ(c.region, GetHolidayRegionForCountry(c.country)) << c.country;
}

// The default region is worked out once per run from the locale: each case runs in a fresh run
// of the test program with its own locale name.
TEST(HolidayCalendar, NewCalendarsTakeTheLocalesRegion)
{
    // The "threadsafe" style starts the test program anew for the child. A plain fork would
    // inherit a default region that an earlier test in this process had already worked out.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct
    {
        const char* locale;
        int region;
        const char* text;
    } cases[] = {
        {"de_DE.UTF-8", 9, "9,0,1,2,3,4,8,10,11,12,13,14,15,16"},
        {"de_AT.UTF-8", 16, "16,0,1,3,4,5,6,8,10,11,12,13,14,15,16,17,18"},
        {"en_GB.UTF-8", 35, "35,0,10,11,12,50,51,54,3,4"},
        {"C", 9, "9,0,1,2,3,4,8,10,11,12,13,14,15,16"},
    };
    for (const auto& c : cases) {
        // The environment must be set before the first calendar is built, since that fixes the
        // region. LC_ALL, LC_TIME and LC_NUMERIC take precedence over LANG and are therefore
        // cleared. The child reports through its exit code, 0 for a match and 1 otherwise.
        EXPECT_EXIT(
            {
                setenv("LANG", c.locale, 1);
                unsetenv("LC_ALL");
                unsetenv("LC_TIME");
                unsetenv("LC_NUMERIC");
                CHolidayCalendar calendar;
                std::exit(calendar.m_nRegion == c.region && calendar.Format() == c.text ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << c.locale;
    }
}

// An empty stored selection means the locale's default region, not region 0 (Baden-Württemberg).
TEST(HolidayCalendar, EmptyTextGivesTheLocalesRegion)
{
    // Set here again because GoogleTest restores its flags after each test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* locale : {"de_DE.UTF-8", "fr_FR.UTF-8"}) {
        // The calendar first gets another region, a selection of its own and computed dates, so
        // parsing the empty text has to reset all three. Using two locales rules out a fixed
        // fallback: the German one expects region 9, the French one 40.
        EXPECT_EXIT(
            {
                setenv("LANG", locale, 1);
                unsetenv("LC_ALL");
                unsetenv("LC_TIME");
                unsetenv("LC_NUMERIC");
                CHolidayCalendar calendar;
                calendar.Parse("12,0,3");
                calendar.ComputeDates(2012);
                calendar.Parse("");
                const int expected = locale[0] == 'd' ? 9 : 40;
                CHolidayCalendar defaults;
                const bool ok = calendar.m_nRegion == expected && calendar.Format() == defaults.Format() &&
                                calendar.m_aDates.GetSize() == 0;
                std::exit(ok ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << locale;
    }
}

// The program has one calendar: what is set through one call is what the next call finds.
TEST(HolidayCalendar, TheProgramsCalendar)
{
    CHolidayCalendar* calendar = GetHolidayCalendar();
    ASSERT_NE(nullptr, calendar);
    // The calendar outlives this test, so its state is kept as text and parsed back at the end.
    const CString before = calendar->Format();
    calendar->Parse("7,0,5,12");
    EXPECT_EQ(7, GetHolidayCalendar()->m_nRegion);
    EXPECT_EQ(CString("7,0,5,12"), GetHolidayCalendar()->Format());
    // A newly built calendar starts from the locale's defaults and must not see what was set in
    // the shared one.
    EXPECT_NE(CHolidayCalendar().Format(), GetHolidayCalendar()->Format());
    calendar->Parse(before);
    EXPECT_EQ(before, GetHolidayCalendar()->Format());
}

}  // namespace

namespace {

using namespace std::chrono;

// Easter Sunday in the Gregorian calendar by integer arithmetic, valid without tables. It shares
// no code with the calendar under test, so an error there cannot hide in the expected value.
sys_days EasterByMeeus(int y)
{
    const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4;
    // h counts the days from 21 March to the Easter full moon, and l leads on to the following
    // Sunday. For 2012, a is 17, h is 347 % 30 = 17 and l is 21 % 7 = 0.
    const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // m takes a week off where the date would come too late. The quotient by 31 is the month and
    // the remainder plus 1 the day: for 2012, n is 131, which gives month 4 and day 7 + 1 = 8.
    const int n = h + l - 7 * m + 114;
    return sys_days(year(y) / (n / 31) / (n % 31 + 1));
}

// n has to be 1 to 4, which exist in every month. A fifth weekday that the month lacks would
// silently run into the next month.
sys_days Nth(int y, unsigned m, weekday wd, unsigned n)
{
    return sys_days(year(y) / month(m) / wd[n]);
}

// Finds the fourth or the fifth occurrence, depending on the month.
sys_days Last(int y, unsigned m, weekday wd)
{
    return sys_days(year(y) / month(m) / wd[last]);
}

// The last given weekday on or before a day.
sys_days OnOrBefore(sys_days day, weekday wd)
{
    // Subtracting weekdays in chrono gives 0 to 6 days, so a day that already is the wanted
    // weekday stays put. Tuesday 24.05.2016 minus one day gives Monday 23.05.2016.
    return day - (weekday(day) - wd);
}

// The date of every holiday whose date has to be worked out, by the calendar of the library.
bool Expected(int number, int region, int y, sys_days& out)
{
    const sys_days easter = EasterByMeeus(y);
    switch (number) {
        // The result lies between 16 and 22 November.
        case 9: out = OnOrBefore(sys_days(year(y) / November / 22), Wednesday); return true;
        case 10: out = easter - days(2); return true;
        case 11: out = easter; return true;
        case 12: out = easter + days(1); return true;
        case 13: out = easter + days(39); return true;
        case 14: out = easter + days(49); return true;
        case 15: out = easter + days(50); return true;
        case 16: out = easter + days(60); return true;
        case 64: out = easter - days(3); return true;
        case 20: {
            const sys_days day = sys_days(year(y) / April / (y <= 2013 ? 30 : 27));
            // Only a Sunday moves the day: 30.04.2006 was one, so the 29th is expected.
            out = weekday(day) == Sunday ? day - days(1) : day;
            return true;
        }
        case 24: out = Nth(y, 1, Monday, 3); return true;
        case 25: case 39: out = Nth(y, 2, Monday, 3); return true;
        case 26: case 51: out = Last(y, 5, Monday); return true;
        case 28: out = Nth(y, 9, Monday, 1); return true;
        case 29: case 36: out = Nth(y, 10, Monday, 2); return true;
        case 31: out = Nth(y, 11, Thursday, 4); return true;
        // The result lies between 18 and 24 May; 24.05.2012 was a Thursday, which leads to the
        // 21st.
        case 32: out = OnOrBefore(sys_days(year(y) / May / 24), Monday); return true;
        case 34: case 37: case 40: out = Nth(y, 8, Monday, 1); return true;
        case 41: out = Nth(y, 8, Monday, 3); return true;
        case 45: case 46: out = Nth(y, 3, Monday, 2); return true;
        case 47: out = Nth(y, 11, Tuesday, 1); return true;
        case 50: out = Nth(y, 5, Monday, 1); return true;
        case 52: out = Nth(y, 6, Monday, 1); return true;
        case 55: out = Last(y, 10, Monday); return true;
        case 54:
            // For 2012 this gives 06.08. in regions 36 and 38 and 27.08. elsewhere.
            out = region == 36 || region == 38 ? Nth(y, 8, Monday, 1) : Last(y, 8, Monday);
            return true;
        case 44:
            // Region 34 before 2016 fails the second condition and drops through to the general
            // rule, the second Monday of June.
            if (region == 39) out = Nth(y, 6, Monday, 1);
            else if (region == 34 && y >= 2016) out = Nth(y, 10, Monday, 1);
            else if (region == 28) out = Last(y, 9, Monday);
            else out = Nth(y, 6, Monday, 2);
            return true;
        case 35:
            // Regions 26, 27, 30 and 32 are left to the last branch together with those that have
            // no rule of their own. For 2023 the results are 13.03. in region 29, 06.03. in region
            // 28, 23.10. in region 39 and 02.10. in the last branch.
            if (region >= 22 && region <= 25) out = Nth(y, 9, Monday, 1);
            else if (region == 33 || region == 34 || region == 37 || region == 38) out = Nth(y, 5, Monday, 1);
            else if (region == 29 || region == 31) out = Nth(y, 3, Monday, 2);
            else if (region == 28) out = Nth(y, 3, Monday, 1);
            else if (region == 39) out = Nth(y, 10, Monday, 4);
            else out = Nth(y, 10, Monday, 1);
            return true;
    }
    // The number has a fixed date or is unknown; out is left untouched and must not be read.
    return false;
}

}  // namespace

// Every movable holiday of every region, worked out independently, in the years around now and at
// both ends of the century (2100 has no 29 February, so its weekdays from March on are its own).
TEST(HolidayCalendar, MovableHolidaysAgainstAnIndependentCalendar)
{
    for (int y : {1999, 2000, 2024, 2025, 2026, 2027, 2028, 2029, 2030, 2099, 2100}) {
        for (int region = 0; region < kHolidayRegionCount; ++region) {
            CHolidayCalendar calendar;
            calendar.m_nRegion = region;
            // Runs through all numbers, not just the region's default set, so the general branch
            // of a rule is checked for regions that do not select the holiday.
            for (int number = 0; number < kHolidayCount; ++number) {
                sys_days expected;
                if (!Expected(number, region, y, expected)) continue;
                const year_month_day ymd(expected);
                CString want;
                // Has to match the format in Text, because the dates are compared as strings.
                want.Format("%02u.%02u.%04d", unsigned(ymd.day()), unsigned(ymd.month()), int(ymd.year()));
                // Stops at the first mismatch; one wrong rule could otherwise fail for 43 regions
                // in 11 years, 473 times.
                ASSERT_STREQ(want, Text(calendar.GetHolidayDate(number, y)))
                    << "holiday " << number << " region " << region << " year " << y;
            }
        }
    }
}
