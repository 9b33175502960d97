// Texts of dates, times, periods and holidays that come from the string table, in German and
// through a language file.
#include "core/holidays/HolidayCalendar.h"
#include "core/lang/LangString.h"
#include "core/lang/Language.h"
#include "core/lang/LanguageTable.h"
#include "core/values/Period.h"
#include "core/values/TimeOfDay.h"
#include "platform/base/Time.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Language, language table, date format and test clock outlive a test, so each one starts from 10
// February 2012, format 0 and language 0, and TearDown resets them.
class DateNamesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetTestClock(2012, 2, 10, 9, 0, 0);
        SetDateFormatIndex(0);
        CurrentLanguage(0);
    }
    void TearDown() override
    {
        CurrentLanguage(0);
        GetLanguageTable().Clear();
        if (!m_file.empty()) {
            // The file goes first, since a folder can be removed only when empty.
            std::remove(m_file.c_str());
            std::remove(m_file.substr(0, m_file.rfind('/')).c_str());
        }
        SetDateFormatIndex(0);
        ClearTestClock();
    }
    // Loads a language file of "item=" lines (German#nl#en...) and makes English current.
    void LoadEnglish(const std::string& items)
    {
        // mkdtemp writes the final name over the X's, so the template must be a writable array.
        char folder[] = "/tmp/datenamesXXXXXX";
        ASSERT_TRUE(mkdtemp(folder));
        m_file = std::string(folder) + "/lang.ini";
        // The temporary stream closes at the end of this statement, so Load finds the complete
        // file.
        std::ofstream(m_file, std::ios::binary) << items;
        ASSERT_TRUE(GetLanguageTable().Load(m_file.c_str()));
        // Languages count from 0 in the order of the fields, so 2 picks the text after the second
        // #.
        CurrentLanguage(2);
    }
    std::string m_file;
};

TEST_F(DateNamesTest, MonthAndWeekdayNames)
{
    // Indexes start at 0, with Monday as day 0, and those tried outside the range give the first
    // name. Umlauts are single bytes, not UTF-8.
    EXPECT_STREQ("Januar", GetMonthName(0));
    EXPECT_STREQ("M\xE4rz", GetMonthName(2));
    EXPECT_STREQ("Dezember", GetMonthName(11));
    EXPECT_STREQ("Januar", GetMonthName(12));
    EXPECT_STREQ("Januar", GetMonthName(-1));
    EXPECT_STREQ("Montag", GetWeekdayName(0));
    EXPECT_STREQ("Sonntag", GetWeekdayName(6));
    EXPECT_STREQ("Montag", GetWeekdayName(7));

    const CDate christmasEve(24, 12, 2012);
    EXPECT_STREQ("Montag, 24. Dezember 2012", christmasEve.FormatLong());
    SetDateFormatIndex(3);
    EXPECT_STREQ("Montag, Dezember 24, 2012", christmasEve.FormatLong());
    EXPECT_STREQ("", CDate().FormatLong());
}

TEST_F(DateNamesTest, PeriodText)
{
    // A period that covers exactly one calendar month or year shortens to its name. February 2012
    // has 29 days, so an end on the 28th keeps both dates. An open end leaves nothing after the
    // dash.
    const struct
    {
        CDate start, end;
        const char* text;
    } cases[] = {
        {CDate(1, 2, 2012), CDate(29, 2, 2012), "Februar 2012"},
        {CDate(1, 1, 2012), CDate(31, 12, 2012), "2012"},
        {CDate(1, 1, 2012), CDate(31, 1, 2012), "Januar 2012"},
        {CDate(1, 2, 2012), CDate(28, 2, 2012), "01.02.2012 - 28.02.2012"},
        {CDate(1, 1, 2012), CDate(31, 12, 2013), "01.01.2012 - 31.12.2013"},
        {CDate(1, 2, 2012), CDate(), "01.02.2012 - "},
    };
    for (const auto& c : cases) {
        CPeriod p;
        p.m_start = c.start;
        p.SetEnd(c.end);
        EXPECT_STREQ(c.text, p.Format());
    }
}

// The view period is set up on the first call of a run: checked in a fresh run of this test.
TEST_F(DateNamesTest, ViewPeriodStartsAsTheCurrentMonth)
{
    // The threadsafe style runs the test binary again for the statement below, so no earlier test
    // has called GetViewPeriod there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit code carries both results out of the child process. The end set to 15 February must
    // survive the clock's move to May 2013: later calls return the same object without rebuilding
    // it.
    EXPECT_EXIT(
        {
            SetTestClock(2012, 2, 10, 9, 0, 0);
            CPeriod& view = GetViewPeriod();
            const bool month = view.GetStart() == CDate(1, 2, 2012) && view.GetEnd() == CDate(29, 2, 2012);
            view.SetEnd(CDate(15, 2, 2012));
            SetTestClock(2013, 5, 1, 9, 0, 0);
            const bool kept = GetViewPeriod().GetEnd() == CDate(15, 2, 2012) && &GetViewPeriod() == &view;
            std::exit(month && kept ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(DateNamesTest, TimeText)
{
    EXPECT_STREQ("07:05 Uhr", CTimeOfDay(7, 5).Format());
    EXPECT_STREQ("", CTimeOfDay().Format());
    CTimeOfDay back;
    ASSERT_TRUE(back.Parse(CTimeOfDay(17, 45).Format()));
    EXPECT_TRUE(back == CTimeOfDay(17, 45));
}

// A translated time format is used only when its text reads back as the same time.
TEST_F(DateNamesTest, TimeTextFallsBackWhenTheTranslationDoesNotReadBack)
{
    const struct
    {
        const char* translation;
        const char* text;
    } cases[] = {
        {"%02d:%02d h", "07:05 h"},   {"%02d.%02d h", "07:05 Uhr"},   // reads as 7:00
        {"%02d h %02d", "07:05 Uhr"},                                 // reads as 7:00
        {"%d:%02d", "7:05"},          {"%02d:%02d %s", "07:05 Uhr"},  // other conversions
    };
    for (const auto& c : cases) {
        LoadEnglish(std::string("item=%02d:%02d Uhr##") + c.translation + "\r\n");
        EXPECT_STREQ(c.text, CTimeOfDay(7, 5).Format()) << c.translation;
        // The next LoadEnglish overwrites m_file, so this case's folder must go now. Clearing the
        // name then keeps the fixture's own TearDown from removing it twice.
        TearDown();
        m_file.clear();
    }
}

TEST_F(DateNamesTest, HolidayNamesAndTheirTranslation)
{
    CHolidayCalendar c;
    c.Parse("9,0,9,29,64,65");
    EXPECT_STREQ("Neujahr", c.GetName(0));
    EXPECT_STREQ("Buss- und Bettag", c.GetName(1));
    EXPECT_STREQ("Columbus Day", c.GetName(2));
    EXPECT_STREQ("Gr\xFCndonnerstag", c.GetName(3));
    EXPECT_STREQ("", c.GetName(4));
    EXPECT_STREQ("", CHolidayCalendar::GetHolidayName(-1));

    // Names follow the language at the time of the call: the calendar parsed before the load now
    // answers in English. A name without a translation stays German.
    LoadEnglish("item=Neujahr##New Year's Day\r\n");
    EXPECT_STREQ("New Year's Day", c.GetName(0));
    EXPECT_STREQ("Buss- und Bettag", c.GetName(1));
}

TEST_F(DateNamesTest, RegionAndHolidayNamesAreInTheStringTable)
{
    // The region names lie in one run of string ids from 29532, so region 9 is id 29541, and a new
    // region needs the next id.
    for (int r = 0; r < kHolidayRegionCount; ++r) {
        CLangString name;
        EXPECT_TRUE(name.LoadString(29532 + r)) << r;
    }
    CLangString name;
    ASSERT_TRUE(name.LoadString(29532 + 9));
    EXPECT_STREQ("Deutschland (Nordrhein-Westfalen)", name);
    for (int n = 0; n < kHolidayCount; ++n) EXPECT_STRNE("", CHolidayCalendar::GetHolidayName(n)) << n;
}

}  // namespace
