// Working days, minutes between moments, the company days off, and the absence and time-entry
// lengths built on them.
#include "core/holidays/HolidayCalendar.h"
#include "core/records/BetriebsferienItem.h"
#include "core/records/UrlaubItem.h"
#include "core/records/VacationAccount.h"
#include "core/records/WorkingDays.h"
#include "core/records/ZeitItem.h"
#include "core/text/StringValueList.h"

#include "tests/core/records/DataFolderFixture.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace {

const int kNeujahr = 0, kMaifeiertag = 1, kWeihnacht1 = 3, kWeihnacht2 = 4, kHimmelfahrt = 13;

class WorkingDays : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        CHolidayCalendar* calendar = GetHolidayCalendar();
        m_oldRegion = calendar->m_nRegion;
        m_oldSelection.Copy(calendar->m_aSelection);
        SelectHolidays({});
        Reload();
    }
    void TearDown() override
    {
        CHolidayCalendar* calendar = GetHolidayCalendar();
        calendar->m_nRegion = m_oldRegion;
        calendar->m_aSelection.Copy(m_oldSelection);
        // The company week cache goes back to the default week.
        std::filesystem::remove(DataPath("data.ini"));
        Reload();
        DataFolderTest::TearDown();
    }
    static void SelectHolidays(std::initializer_list<int> numbers)
    {
        CHolidayCalendar* calendar = GetHolidayCalendar();
        calendar->m_nRegion = 9;
        calendar->m_aSelection.RemoveAll();
        for (int n : numbers) calendar->Add(n);
    }
    static void Reload() { CountWorkingDays(CDate(), CDate(), nullptr, TRUE); }
    static void AddDayOff(const CDate& date, BOOL repeat)
    {
        CBetriebsferienItem off;
        off.m_date = date;
        off.m_bRepeat = repeat;
        ASSERT_TRUE(off.Insert());
    }

    int m_oldRegion = 0;
    CDWordArray m_oldSelection;
};

TEST_F(WorkingDays, CompanyWeekAndEmptyDates)
{
    // June 2012: 21 weekdays.
    EXPECT_EQ(21, CountWorkingDays(CDate(1, 6, 2012), CDate(30, 6, 2012)));
    EXPECT_EQ(0, CountWorkingDays(CDate(), CDate(30, 6, 2012)));
    EXPECT_EQ(0, CountWorkingDays(CDate(1, 6, 2012), CDate()));
    EXPECT_EQ(0, CountWorkingDays(CDate(30, 6, 2012), CDate(1, 6, 2012)));
}

// What another station changes in the shared settings counts at this station's next count,
// without a restart: the company week, the holidays and (by their mark) the company days off.
// May and June 2012 have 44 weekdays and 9 Saturdays; 1.5. is Maifeiertag, 28.5. Pfingstmontag,
// 7.6. Fronleichnam, and the day off is Friday 15.6.
TEST_F(WorkingDays, AnotherStationsChangesCountAtTheNextCount)
{
    const CDate from(1, 5, 2012), to(30, 6, 2012);
    EXPECT_EQ(44, CountWorkingDays(from, to));
    struct Case
    {
        const char* settings;  // data.ini as the other station left it
        bool dayOff;           // it stored a company day off on 15.6. before
        int expected;
    };
    const Case cases[] = {
        {"Arbeitstage=63\r\n", false, 53},                           // Monday to Saturday
        {"FeiertageNeu=9,15\r\n", false, 43},                         // Pfingstmontag
        {"FeiertageNeu=9,15,16\r\nArbeitstage=31\r\n", false, 42},  // and Fronleichnam
        {"FeiertageNeu=9,15,16\r\nBetriebsferienStand=a1\r\n", true, 41},
        {"FeiertageNeu=9,1\r\nBetriebsferienStand=b2\r\n", false, 43},  // the day off deleted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        CBetriebsferienItem old;
        while (old.GetNext()) ASSERT_TRUE(old.Delete());
        if (c.dayOff) AddDayOff(CDate(15, 6, 2012), FALSE);
        WriteData("data.ini", std::string("[GLOBAL]\r\n") + c.settings);
        EXPECT_EQ(c.expected, CountWorkingDays(from, to));
    }
    // A day off stored through the program moves the mark itself.
    AddDayOff(CDate(15, 6, 2012), FALSE);
    NoteBetriebsferienChanged();
    EXPECT_EQ(42, CountWorkingDays(from, to));
}

TEST_F(WorkingDays, OwnWorkWeek)
{
    const int mondayToWednesday[7] = {1, 1, 1, 0, 0, 0, 0};
    // June 2012 has four Mondays, Tuesdays and Wednesdays each.
    EXPECT_EQ(12, CountWorkingDays(CDate(1, 6, 2012), CDate(30, 6, 2012), mondayToWednesday));
    const int weekend[7] = {0, 0, 0, 0, 0, 1, 1};
    EXPECT_EQ(9, CountWorkingDays(CDate(1, 6, 2012), CDate(30, 6, 2012), weekend));
}

TEST_F(WorkingDays, HolidaysCountOnceEvenWhenTwoFallOnOneDay)
{
    SelectHolidays({kMaifeiertag, kHimmelfahrt});
    // 1.5.2008 is both; May 2008 has 22 weekdays.
    EXPECT_EQ(0, CountWorkingDays(CDate(1, 5, 2008), CDate(1, 5, 2008)));
    EXPECT_EQ(21, CountWorkingDays(CDate(1, 5, 2008), CDate(31, 5, 2008)));
}

TEST_F(WorkingDays, HolidaysOfBothYearsAcrossTheYearChange)
{
    SelectHolidays({kNeujahr, kWeihnacht1, kWeihnacht2});
    // 20.12.2012-10.1.2013: 16 weekdays, 25./26.12.2012 and 1.1.2013 off.
    EXPECT_EQ(13, CountWorkingDays(CDate(20, 12, 2012), CDate(10, 1, 2013)));
}

// Whole years of Nordrhein-Westfalen and Sachsen with their default holidays, counted here from
// the Gregorian calendar with Easter by Meeus, Buss- und Bettag as the Wednesday before 23
// November and a repeating company day off on 24 December.
TEST_F(WorkingDays, WholeYearsAgainstAnIndependentCount)
{
    using namespace std::chrono;
    auto easter = [](int y) {
        const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4;
        const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
        const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
        const int m = (a + 11 * h + 22 * l) / 451, n = h + l - 7 * m + 114;
        return sys_days(year(y) / (n / 31) / (n % 31 + 1));
    };
    AddDayOff(CDate(24, 12, 2020), TRUE);
    Reload();
    CHolidayCalendar* calendar = GetHolidayCalendar();
    for (int region : {9, 12}) {
        calendar->m_nRegion = region;
        calendar->SetRegionDefaults();
        for (int y : {2024, 2025, 2026, 2027, 2028, 2029, 2030, 2100}) {
            const sys_days e = easter(y);
            std::vector<sys_days> off = {sys_days(year(y) / 1 / 1),   sys_days(year(y) / 5 / 1),
                                         sys_days(year(y) / 10 / 3),  sys_days(year(y) / 12 / 24),
                                         sys_days(year(y) / 12 / 25), sys_days(year(y) / 12 / 26),
                                         e - days(2), e + days(1), e + days(39), e + days(50), e + days(60)};
            if (region == 9) off.push_back(sys_days(year(y) / 11 / 1));
            if (region == 12) {
                off.push_back(sys_days(year(y) / 10 / 31));
                const sys_days nov22 = sys_days(year(y) / 11 / 22);
                off.push_back(nov22 - (weekday(nov22) - Wednesday));
            }
            int expected = 0;
            for (sys_days d = sys_days(year(y) / 1 / 1); d <= sys_days(year(y) / 12 / 31); d += days(1)) {
                const unsigned iso = weekday(d).iso_encoding();
                if (iso <= 5 && std::find(off.begin(), off.end(), d) == off.end()) ++expected;
            }
            EXPECT_EQ(expected, CountWorkingDays(CDate(1, 1, y), CDate(31, 12, y))) << region << " " << y;
        }
    }
}

TEST_F(WorkingDays, CompanyDaysOff)
{
    SelectHolidays({kNeujahr, kWeihnacht1, kWeihnacht2});
    const CDate from(20, 12, 2012), to(10, 1, 2013);
    struct Case
    {
        CDate date;
        BOOL repeat;
        int expected;
    } cases[] = {
        {CDate(27, 12, 2012), FALSE, 12},  // in the range
        {CDate(27, 12, 2011), TRUE, 12},   // repeats on 27.12.2012
        {CDate(27, 12, 2011), FALSE, 13},  // only in 2011
        {CDate(2, 1, 2012), TRUE, 12},     // repeats on 2.1.2013, after the year change
        {CDate(2, 1, 2014), TRUE, 13},     // repeats only in later years
        {CDate(25, 12, 2012), FALSE, 13},  // on a holiday: counted off once
        {CDate(22, 12, 2012), FALSE, 13},  // a Saturday
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.FormatGerman() + (c.repeat ? " repeating" : ""));
        CBetriebsferienItem old;
        while (old.GetNext()) ASSERT_TRUE(old.Delete());
        AddDayOff(c.date, c.repeat);
        Reload();
        EXPECT_EQ(c.expected, CountWorkingDays(from, to));
    }
}

TEST_F(WorkingDays, RepeatingLeapDayFallsOn28February)
{
    AddDayOff(CDate(29, 2, 2012), TRUE);
    Reload();
    // 28.2.2013 is a Thursday.
    EXPECT_EQ(0, CountWorkingDays(CDate(28, 2, 2013), CDate(28, 2, 2013)));
    EXPECT_EQ(1, CountWorkingDays(CDate(27, 2, 2013), CDate(27, 2, 2013)));
}

// The list keeps the dates themselves: a change of the date format after loading neither
// loses a day off nor misreads it.
TEST_F(WorkingDays, DaysOffSurviveAChangeOfTheDateFormat)
{
    AddDayOff(CDate(27, 12, 2012), FALSE);
    AddDayOff(CDate(3, 1, 2011), TRUE);
    Reload();
    CBetriebsferienList* list = GetBetriebsferienList();
    ASSERT_EQ(2, list->GetSize());
    EXPECT_EQ(CString("27.12.2012,0"), list->GetAt(0));
    EXPECT_EQ(CString("03.01.2011,1"), list->GetAt(1));

    SetDateFormatIndex(3);
    EXPECT_EQ(CString("12/27/2012,0"), list->GetAt(0));
    CBetriebsferienItem item;
    ASSERT_TRUE(GetBetriebsferienEntry(list, item, 1));
    EXPECT_EQ(CDate(3, 1, 2011), item.GetDate());
    EXPECT_TRUE(item.m_bRepeat);
    EXPECT_FALSE(GetBetriebsferienEntry(list, item, 2));
    EXPECT_FALSE(GetBetriebsferienEntry(list, item, -1));
    // 27.12.2012 and 3.1.2013 are still off.
    EXPECT_EQ(14, CountWorkingDays(CDate(20, 12, 2012), CDate(10, 1, 2013)));
}

struct MinutesCase
{
    CDate startDate;
    CTimeOfDay startTime;
    CDate endDate;
    CTimeOfDay endTime;
    int expected;
    const char* what = "";
};

void ExpectMinutes(std::initializer_list<MinutesCase> cases)
{
    for (const MinutesCase& c : cases)
        EXPECT_EQ(c.expected, MinutesBetween(c.startDate, c.startTime, c.endDate, c.endTime))
            << c.what << " " << c.startDate.FormatGerman() << " " << c.endDate.FormatGerman();
}

TEST_F(WorkingDays, MinutesBetween)
{
    const CDate d1(1, 3, 2012), d2(2, 3, 2012), d3(3, 3, 2012);
    const CTimeOfDay none;
    ExpectMinutes({
        {d1, CTimeOfDay(22, 0), d2, CTimeOfDay(6, 0), 480},        // overnight
        {d1, CTimeOfDay(8, 0), d3, none, 1440},                    // only the whole day between
        {d1, CTimeOfDay(17, 0), d1, CTimeOfDay(8, 0), 0},          // end before start
        {d1, CTimeOfDay(8, 0), CDate(), CTimeOfDay(12, 30), 270},  // empty end date
        {d1, none, d1, CTimeOfDay(12, 0), 0},
        {CDate(), CTimeOfDay(8, 0), d1, CTimeOfDay(9, 0), 0},
        {d1, CTimeOfDay(8, 0), d3, CTimeOfDay(7, 0), 1440 + 960 + 420},
        {CDate(31, 12, 2011), CTimeOfDay(23, 0), CDate(1, 1, 2012), CTimeOfDay(1, 15), 135},
    });
}

// The program's clock runs in the station's zone; these tests set it for the process.
class LocalZone : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* old = std::getenv("TZ");
        m_hadZone = old != nullptr;
        if (old) m_oldZone = old;
    }
    void TearDown() override
    {
        if (m_hadZone)
            setenv("TZ", m_oldZone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // FALSE when the zone's data is not installed (tzdata).
    static bool UseZone(const char* zone, long summerOffset)
    {
        setenv("TZ", zone, 1);
        tzset();
        std::tm july{};
        july.tm_year = 2027 - 1900;
        july.tm_mon = 6;
        july.tm_mday = 1;
        july.tm_hour = 12;
        july.tm_isdst = -1;
        const std::time_t t = std::mktime(&july);
        std::tm back{};
        return localtime_r(&t, &back) && back.tm_gmtoff == summerOffset;
    }

    bool m_hadZone = false;
    std::string m_oldZone;
};

// Minutes are the time that passed: a night into summer time is an hour shorter than the clock
// shows, one out of it an hour longer; a reading the change skips or repeats takes the offset
// before the change.
TEST_F(LocalZone, MinutesBetweenCountTheTimeThatPassedAcrossTheClockChange)
{
    if (!UseZone("Europe/Berlin", 7200)) GTEST_SKIP() << "no zone data for Europe/Berlin (package tzdata)";
    ExpectMinutes({
        {CDate(27, 3, 2027), CTimeOfDay(22, 0), CDate(28, 3, 2027), CTimeOfDay(6, 0), 420,
         "into summer time"},
        {CDate(30, 10, 2027), CTimeOfDay(22, 0), CDate(31, 10, 2027), CTimeOfDay(6, 0), 540,
         "out of summer time"},
        {CDate(28, 3, 2027), CTimeOfDay(1, 0), CDate(28, 3, 2027), CTimeOfDay(4, 0), 120,
         "on the day of the change"},
        {CDate(31, 10, 2027), CTimeOfDay(1, 0), CDate(31, 10, 2027), CTimeOfDay(4, 0), 240,
         "on the day it ends"},
        {CDate(28, 3, 2027), CTimeOfDay(2, 30), CDate(28, 3, 2027), CTimeOfDay(6, 0), 150,
         "from a skipped reading"},
        {CDate(31, 10, 2027), CTimeOfDay(2, 30), CDate(31, 10, 2027), CTimeOfDay(6, 0), 270,
         "from a repeated reading"},
        {CDate(31, 10, 2027), CTimeOfDay(0, 0), CDate(31, 10, 2027), CTimeOfDay(2, 30), 150,
         "to a repeated reading"},
        {CDate(25, 3, 2027), CTimeOfDay(8, 0), CDate(29, 3, 2027), CTimeOfDay(17, 0),
         3 * 1440 + 960 + 1020 - 60, "a stay of days into summer time"},
        {CDate(29, 10, 2027), CTimeOfDay(20, 0), CDate(2, 11, 2027), CTimeOfDay(7, 0),
         3 * 1440 + 240 + 420 + 60, "a stay of days out of it"},
        {CDate(27, 3, 2027), CTimeOfDay(12, 0), CDate(31, 10, 2027), CTimeOfDay(12, 0),
         CDate(31, 10, 2027).DaysSince(CDate(27, 3, 2027)) * 1440, "a stay over both changes"},
        {CDate(1, 3, 2012), CTimeOfDay(22, 0), CDate(2, 3, 2012), CTimeOfDay(6, 0), 480, "a night in winter"},
        {CDate(1, 7, 2027), CTimeOfDay(22, 0), CDate(2, 7, 2027), CTimeOfDay(6, 0), 480, "a night in summer"},
        {CDate(27, 3, 2027), CTimeOfDay(22, 0), CDate(29, 3, 2027), CTimeOfDay(), 1440,
         "only the whole days without a time"},
        // A year asked from 1 January: 14.9. comes 256 days after 1.1., 13.9. does not.
        {CDate(1, 1, 2027), CTimeOfDay(8, 0), CDate(1, 1, 2027), CTimeOfDay(16, 0), 480, "a day in winter"},
        {CDate(13, 9, 2027), CTimeOfDay(22, 0), CDate(14, 9, 2027), CTimeOfDay(6, 0), 480,
         "a night in summer, 256 days after a day in winter"},
    });

    // A time entry over the night into summer time is paid for what passed.
    CZeitItem night;
    night.m_dateFrom = CDate(27, 3, 2027);
    night.m_dateTo = CDate(28, 3, 2027);
    night.m_timeFrom = CTimeOfDay(22, 0);
    night.m_timeTo = CTimeOfDay(6, 0);
    night.m_nBreak = 30;
    EXPECT_EQ(390, night.GetNetMinutes());

    // The zone changed while the program runs: the same night counts by the new one.
    ASSERT_TRUE(UseZone("UTC0", 0));
    EXPECT_EQ(480,
              MinutesBetween(CDate(27, 3, 2027), CTimeOfDay(22, 0), CDate(28, 3, 2027), CTimeOfDay(6, 0)));
}

TEST_F(WorkingDays, FormatMinutesAndMakeBold)
{
    EXPECT_EQ(CString("2:05"), FormatMinutes(125));
    EXPECT_EQ(CString("0:00"), FormatMinutes(0));
    EXPECT_EQ(CString("0:00"), FormatMinutes(-30));
    EXPECT_EQ(CString("100:00"), FormatMinutes(6000));
    EXPECT_EQ(CString("<b>1:00"), MakeBold("1:00"));
}

TEST_F(WorkingDays, NetMinutesAndEquality)
{
    CZeitItem a;
    a.m_dateFrom = a.m_dateTo = CDate(14, 6, 2012);
    a.m_timeFrom = CTimeOfDay(8, 0);
    a.m_timeTo = CTimeOfDay(12, 30);
    a.m_nBreak = 30;
    EXPECT_EQ(240, a.GetNetMinutes());
    a.m_nBreak = 300;
    EXPECT_EQ(0, a.GetNetMinutes());

    CZeitItem b;
    CopyRecord(b, a);
    a.SetNote("Montage");
    b.SetNote("MONTAGE");
    EXPECT_TRUE(a.IsEqual(b));
    b.m_bReserved = TRUE;
    EXPECT_TRUE(a.IsEqual(b));
    b.m_bWage = TRUE;
    EXPECT_FALSE(a.IsEqual(b));
    b.m_bWage = FALSE;
    b.m_timeTo = CTimeOfDay(12, 31);
    EXPECT_FALSE(a.IsEqual(b));
    b.SetNote(nullptr);
    EXPECT_EQ(CString(), b.GetNote());
}

// An absence counted Monday to Friday.
void Fill(CUrlaubItem& a, const CDate& from, const CDate& to, BOOL halfDay = FALSE)
{
    a.m_dateFrom = from;
    a.m_dateTo = to;
    a.m_bHalfDay = halfDay;
    for (int d = 0; d < 5; ++d) a.m_bWeekdays[d] = TRUE;
}

int Tenths(const CDate& from, const CDate& to, BOOL halfDay = FALSE)
{
    CUrlaubItem a;
    Fill(a, from, to, halfDay);
    return a.GetDayTenths();
}

TEST_F(WorkingDays, DayTenthsOfAnAbsence)
{
    // 19.6.2012 is a Tuesday, 23.6.2012 a Saturday.
    EXPECT_EQ(5, Tenths(CDate(19, 6, 2012), CDate(19, 6, 2012), TRUE));
    EXPECT_EQ(0, Tenths(CDate(23, 6, 2012), CDate(23, 6, 2012), TRUE));
    CUrlaubItem tuesdayOff;
    Fill(tuesdayOff, CDate(19, 6, 2012), CDate(19, 6, 2012), TRUE);
    tuesdayOff.m_bWeekdays[1] = FALSE;
    EXPECT_EQ(0, tuesdayOff.GetDayTenths());
    // The half-day flag of a longer absence is ignored.
    EXPECT_EQ(50, Tenths(CDate(18, 6, 2012), CDate(24, 6, 2012), TRUE));
    EXPECT_EQ(10, Tenths(CDate(19, 6, 2012), CDate(19, 6, 2012)));
    // Company days off and holidays on counted weekdays are left out.
    SelectHolidays({kWeihnacht1});
    AddDayOff(CDate(27, 12, 2012), FALSE);
    Reload();
    EXPECT_EQ(30, Tenths(CDate(24, 12, 2012), CDate(28, 12, 2012)));
}

// A half day counts half of what the whole day would: nothing on a public holiday or a company
// day off, as in the absence's length, its split by year and the vacation taken of an employee.
TEST_F(WorkingDays, AHalfDayOnADayThatIsNotAWorkingDayCountsNothing)
{
    SelectHolidays({kWeihnacht1});          // Tuesday 25.12.2012
    AddDayOff(CDate(27, 12, 2012), FALSE);  // Thursday
    AddDayOff(CDate(2, 1, 2012), TRUE);     // Monday; again on Wednesday 2.1.2013
    Reload();
    struct Case
    {
        const char* what;
        CDate day;
        int tenths;
    } cases[] = {
        {"a public holiday", CDate(25, 12, 2012), 0},          {"a company day off", CDate(27, 12, 2012), 0},
        {"a repeating company day off", CDate(2, 1, 2013), 0}, {"a working day", CDate(28, 12, 2012), 5},
        {"a weekday not counted", CDate(29, 12, 2012), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.tenths, Tenths(c.day, c.day, TRUE));
        CUrlaubItem half;
        Fill(half, c.day, c.day, TRUE);
        CStringValueList perYear;
        half.AddDayTenthsPerYear(perYear);
        ASSERT_EQ(1, perYear.GetCount());
        EXPECT_EQ(static_cast<DWORD>(c.tenths), perYear.GetValue(0));
        // Two half days of the date are one day, or none.
        CVacationTaken taken;
        taken.Add(half);
        taken.Add(half);
        CStringValueList twice;
        taken.AddPerYear(twice);
        ASSERT_EQ(1, twice.GetCount());
        EXPECT_EQ(static_cast<DWORD>(2 * c.tenths), twice.GetValue(0));
    }
}

// Year -> tenths of the list.
std::map<int, int> PerYear(const CDate& from, const CDate& to, BOOL halfDay = FALSE)
{
    CUrlaubItem absence;
    Fill(absence, from, to, halfDay);
    CStringValueList list;
    absence.AddDayTenthsPerYear(list);
    std::map<int, int> years;
    for (int i = 0; i < list.GetCount(); ++i)
        years[atoi(list.GetText(i))] = static_cast<int>(list.GetValue(i));
    return years;
}

TEST_F(WorkingDays, DayTenthsPerYear)
{
    using Years = std::map<int, int>;
    // 31.12.2011 is a Saturday and 1.1.2012 a Sunday.
    EXPECT_EQ((Years{{2011, 30}, {2012, 20}}), PerYear(CDate(28, 12, 2011), CDate(3, 1, 2012)));
    // Days before 2000 never count; 1.1.2000 is a Saturday.
    EXPECT_EQ((Years{{2000, 30}}), PerYear(CDate(20, 12, 1999), CDate(5, 1, 2000)));
    EXPECT_EQ(Years{}, PerYear(CDate(1, 12, 1999), CDate(31, 12, 1999)));
    // An end before the start in one year gives that year 0.
    EXPECT_EQ((Years{{2012, 0}}), PerYear(CDate(10, 6, 2012), CDate(5, 6, 2012)));
    EXPECT_EQ((Years{{2012, 5}}), PerYear(CDate(19, 6, 2012), CDate(19, 6, 2012), TRUE));
    // Three years, the middle one whole: 2012 has 261 weekdays.
    EXPECT_EQ((Years{{2011, 10}, {2012, 2610}, {2013, 10}}), PerYear(CDate(30, 12, 2011), CDate(1, 1, 2013)));

    // Values are added to the years already in the list.
    CStringValueList list;
    list.AddNumber(2012, 15);
    CUrlaubItem absence;
    Fill(absence, CDate(28, 12, 2011), CDate(3, 1, 2012));
    absence.AddDayTenthsPerYear(list);
    ASSERT_EQ(2, list.GetCount());
    EXPECT_EQ(35u, list.GetValue(list.FindNumber(2012)));
    EXPECT_EQ(30u, list.GetValue(list.FindNumber(2011)));
}

}  // namespace
