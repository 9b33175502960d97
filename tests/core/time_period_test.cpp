/*
 * Checks times of day, periods and combined date-times against a clock fixed at 31 March 2012,
 * 14:25. Default-constructed periods and date-times, SetNow and MinutesFromNow take their value
 * from that clock, so it has to be set before such an object is created. Much of the rest concerns
 * empty dates and times, whose results differ from type to type.
 */
#include "core/values/DateTime.h"
#include "core/values/Period.h"
#include "core/values/TimeOfDay.h"

#include "core/lang/Language.h"
#include "platform/base/Time.h"

#include <gtest/gtest.h>

namespace {

// Date format and language are set as well, so that earlier tests can't influence parsing or
// printing. The clock is released afterwards.
class TimePeriodTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetTestClock(2012, 3, 31, 14, 25, 0);
        SetDateFormatIndex(0);
        CurrentLanguage(0);
    }
    void TearDown() override { ClearTestClock(); }
};

// Shows an empty time as "empty", so that it can't be mistaken for midnight, "00:00".
CString Text(const CTimeOfDay& t)
{
    CString s;
    if (t.IsEmpty()) return CString("empty");
    s.Format("%02d:%02d", t.GetHour(), t.GetMinute());
    return s;
}

TEST_F(TimePeriodTest, ParseTypedTimes)
{
    // Without a colon, one or two digits are an hour, and the last two of three or four are
    // minutes: "730" is 07:30. With a colon either side may be missing and counts as 0. Text after
    // the time is ignored. An empty input succeeds and clears the time, while hour 24, minute 60
    // and five digits fail.
    const struct
    {
        const char* text;
        const char* expected;  // nullptr: fails
    } cases[] = {
        {"7", "07:00"},     {"0", "00:00"},     {"730", "07:30"},       {"1745", "17:45"},
        {"7:5", "07:05"},   {"23:59", "23:59"}, {"07:30 Uhr", "07:30"}, {"12:", "12:00"},
        {":30", "00:30"},   {"", "empty"},      {"25", nullptr},        {"2400", nullptr},
        {"12:60", nullptr}, {"1260", nullptr},  {"12345", nullptr},     {"-5", nullptr},
        {"8:", "08:00"},    {"24:", nullptr},
    };
    for (const auto& c : cases) {
        // The start value 09:15 shows that a failed parse leaves the time as it was.
        CTimeOfDay t(9, 15);
        const BOOL ok = t.Parse(c.text);
        EXPECT_EQ(c.expected != nullptr, ok != FALSE) << "'" << c.text << "'";
        EXPECT_STREQ(c.expected ? c.expected : "09:15", Text(t)) << "'" << c.text << "'";
    }
}

TEST_F(TimePeriodTest, TimeArithmeticAndOrder)
{
    // 17:00 is minute 1020 and 08:30 is minute 510, hence the difference of 510. If one side is
    // empty the difference is 0, although an empty time alone counts as -1 minutes.
    const CTimeOfDay five(17, 0), half8(8, 30), empty;
    EXPECT_EQ(510, five.MinutesSince(half8));
    EXPECT_EQ(-510, half8.MinutesSince(five));
    EXPECT_EQ(0, empty.MinutesSince(half8));
    EXPECT_EQ(0, half8.MinutesSince(empty));
    EXPECT_EQ(1020, five.GetTotalMinutes());
    EXPECT_EQ(-1, empty.GetTotalMinutes());

    EXPECT_TRUE(empty < CTimeOfDay(0, 0));
    EXPECT_TRUE(half8 < five && five > half8 && half8 <= half8 && half8 >= half8);
    EXPECT_TRUE(CTimeOfDay(8, 30) == half8);
    EXPECT_TRUE(CTimeOfDay(8, 31) != half8);

    // Arithmetic wraps at midnight and drops whole days: 23:30 plus 45 is 00:15, three days and 5
    // minutes add just 5, and 00:20 minus 30 goes back to 23:50. An empty time stays empty.
    CTimeOfDay t(23, 30);
    t.AddMinutes(45);
    EXPECT_STREQ("00:15", Text(t));
    t.AddMinutes(3 * 1440 + 5);
    EXPECT_STREQ("00:20", Text(t));
    t.SubtractMinutes(30);
    EXPECT_STREQ("23:50", Text(t));
    CTimeOfDay e;
    e.AddMinutes(10);
    e.SubtractMinutes(10);
    EXPECT_TRUE(e.IsEmpty());

    t.SetNow();
    EXPECT_STREQ("14:25", Text(t));
}

TEST_F(TimePeriodTest, NewPeriodIsTheLastThirtyDays)
{
    const CPeriod p;
    EXPECT_TRUE(p.GetStart() == CDate(1, 3, 2012));
    EXPECT_TRUE(p.GetEnd() == CDate(31, 3, 2012));
}

TEST_F(TimePeriodTest, ContainsWithOpenBounds)
{
    // Both bounds belong to the period. A missing end makes Contains answer FALSE for these dates,
    // but a missing start, set with 0, 0, 0, leaves the period open towards the past. An empty
    // date is never inside.
    CPeriod p;
    p.SetStart(1, 2, 2012);
    p.SetEnd(CDate(29, 2, 2012));
    const struct
    {
        CDate date;
        BOOL inside;
    } cases[] = {{CDate(1, 2, 2012), TRUE},   {CDate(29, 2, 2012), TRUE}, {CDate(15, 2, 2012), TRUE},
                 {CDate(31, 1, 2012), FALSE}, {CDate(1, 3, 2012), FALSE}, {CDate(), FALSE}};
    for (const auto& c : cases) EXPECT_EQ(c.inside, p.Contains(c.date)) << c.date.FormatGerman();

    CPeriod noEnd = p;
    noEnd.SetEnd(CDate());
    for (const auto& c : cases) EXPECT_FALSE(noEnd.Contains(c.date)) << c.date.FormatGerman();

    CPeriod noStart = p;
    noStart.SetStart(0, 0, 0);
    EXPECT_TRUE(noStart.Contains(CDate(1, 1, 1900)));
    EXPECT_TRUE(noStart.Contains(CDate(29, 2, 2012)));
    EXPECT_FALSE(noStart.Contains(CDate(1, 3, 2012)));
    EXPECT_FALSE(noStart.Contains(CDate()));
}

TEST_F(TimePeriodTest, DateTimeMinutes)
{
    CDateTime late;
    EXPECT_TRUE(late.m_date == CDate(31, 3, 2012));
    EXPECT_STREQ("14:25", Text(late.m_time));

    // Hours and minutes carry into the date: 23:00 plus 25:30 passes midnight twice and lands on 2
    // January at 00:30. The last three arguments move day, month and year.
    CDateTime a;
    a.m_date = CDate(31, 12, 2012);
    a.m_time.SetTime(23, 0);
    EXPECT_TRUE(a.Add(25, 30, 0, 0, 0));
    EXPECT_TRUE(a.m_date == CDate(2, 1, 2013));
    EXPECT_STREQ("00:30", Text(a.m_time));
    EXPECT_TRUE(a.Add(0, 0, 1, 1, 1));
    EXPECT_TRUE(a.m_date == CDate(3, 2, 2014));

    CDateTime before;
    before.m_date = CDate(31, 12, 2012);
    before.m_time.SetTime(23, 45);
    CDateTime after;
    after.m_date = CDate(1, 1, 2013);
    after.m_time.SetTime(0, 30);
    EXPECT_EQ(45, after.MinutesSince(before));
    EXPECT_EQ(-45, before.MinutesSince(after));

    CDateTime soon;
    soon.m_time.SetTime(15, 0);
    EXPECT_EQ(35, soon.MinutesFromNow());

    // Without a date, Add refuses and MinutesSince gives -1, not the 0 an empty time of day gives.
    CDateTime none;
    none.m_date = CDate();
    EXPECT_FALSE(none.Add(1, 0, 0, 0, 0));
    EXPECT_EQ(-1, none.MinutesSince(after));
}

}  // namespace
