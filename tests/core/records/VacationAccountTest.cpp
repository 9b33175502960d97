// The vacation account: entitlement per year, the start year, and the share of an absence in a year.
#include "core/records/Mitarbeiter.h"
#include "core/records/UrlaubItem.h"
#include "core/records/VacationAccount.h"
#include "core/text/StringValueList.h"
#include "core/values/Period.h"

#include "tests/core/records/DataFolderFixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace {

void Entitle(CMitarbeiter& m, int firstYear, std::initializer_list<int> days)
{
    m.m_nFirstYear = firstYear;
    m.m_aEntitlement.RemoveAll();
    for (int d : days) m.m_aEntitlement.Add(static_cast<DWORD>(d));
}

CStringValueList Taken(std::initializer_list<std::pair<int, int>> years)
{
    CStringValueList list;
    for (const auto& [year, tenths] : years) list.AddNumber(static_cast<DWORD>(year), static_cast<DWORD>(tenths));
    list.Sort();
    return list;
}

TEST(VacationAccount, AvailableDaysCarryTheRestOfEarlierYears)
{
    struct Case
    {
        const char* what;
        int firstYear;
        std::initializer_list<int> days;
        std::initializer_list<std::pair<int, int>> taken;
        int year;
        int available;
    } cases[] = {
        // 25 and 28 days from 2007, 20 taken in 2007 and 30 in 2008: 25 + 28 + 28 - 50 in 2009.
        {"the example", 2007, {25, 28}, {{2007, 200}, {2008, 300}}, 2009, 310},
        {"vacation of the year itself is not taken off", 2007, {25, 28}, {{2009, 100}}, 2009, 810},
        {"an empty list counts 20 a year", 2010, {}, {}, 2011, 400},
        {"before 2000", 2007, {25}, {}, 1999, 0},
        {"before the first year, nothing taken", 2007, {25}, {}, 2006, 0},
        // One vacation day before the first year credits no year of its own: it is taken off
        // the first year's days.
        {"taken before the first year is taken in it", 2007, {25, 30}, {{2005, 50}}, 2007, 200},
        {"and so in the years after it", 2007, {25, 30}, {{2005, 50}, {2007, 100}}, 2008, 400},
        {"a year before the first has no account", 2007, {25}, {{2005, 50}}, 2005, 0},
        {"after the list its last entry", 2007, {25, 30}, {}, 2010, 25 * 10 + 30 * 30},
        {"overdrawn", 2012, {20}, {{2012, 250}}, 2013, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMitarbeiter employee;
        Entitle(employee, c.firstYear, c.days);
        EXPECT_EQ(c.available, AvailableVacationTenths(employee, Taken(c.taken), c.year));
    }
}

// The table of the account: the stored years, then the last entry up to the year asked for.
TEST(VacationAccount, YearsFromTheFirstEntryToTheLastYear)
{
    CStringValueList taken;
    taken.AddNumber(2012, 25);
    taken.AddNumber(2013, 220);
    CDWordArray twenty;
    twenty.Add(20);
    std::vector<VacationYear> rows = VacationAccountYears(2012, twenty, taken, 2014);
    ASSERT_EQ(rows.size(), 3u);
    const VacationYear expected[] = {
        {2012, 20, 25, 175, TRUE}, {2013, 20, 220, -20, FALSE}, {2014, 20, 0, 200, FALSE}};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].year, expected[i].year);
        EXPECT_EQ(rows[i].days, expected[i].days);
        EXPECT_EQ(rows[i].taken, expected[i].taken);
        EXPECT_EQ(rows[i].rest, expected[i].rest);
        EXPECT_EQ(rows[i].stored, expected[i].stored);
    }
    // An emptied list shows 20 days a year, none of them stored; a stored year after the last
    // year asked for is shown.
    CDWordArray empty;
    rows = VacationAccountYears(2012, empty, CStringValueList(), 2014);
    ASSERT_EQ(rows.size(), 3u);
    for (const VacationYear& r : rows) EXPECT_TRUE(r.days == 20 && !r.stored);
    CDWordArray ahead;
    for (DWORD d : {20u, 22u, 24u, 26u}) ahead.Add(d);
    EXPECT_EQ(VacationAccountYears(2012, ahead, CStringValueList(), 2013).size(), 4u);
    // Vacation before the first year is used in the first year.
    rows = VacationAccountYears(2012, twenty, Taken({{2010, 10}, {2011, 5}, {2012, 25}}), 2013);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].taken, 40);
    EXPECT_EQ(rows[0].rest, 160);
    EXPECT_EQ(rows[1].taken, 0);
}

// The account row of every year, less that year's vacation, is the sum of the table's rests up
// to that year: the employee view and the vacation page show one account.
TEST(VacationAccount, TheAvailableDaysAndTheTableAgreeInEveryYear)
{
    CMitarbeiter employee;
    Entitle(employee, 2025, {25, 26});
    const CStringValueList taken = Taken({{2024, 10}, {2025, 125}, {2026, 300}, {2027, 40}});
    const std::vector<VacationYear> rows = VacationAccountYears(2025, employee.m_aEntitlement, taken, 2029);
    ASSERT_EQ(rows.size(), 5u);
    int sum = 0;
    for (const VacationYear& row : rows) {
        SCOPED_TRACE(row.year);
        sum += row.rest;
        const int index = taken.FindNumber(static_cast<DWORD>(row.year));
        const int own = index >= 0 ? static_cast<int>(taken.GetValue(index)) : 0;
        EXPECT_EQ(sum, AvailableVacationTenths(employee, taken, row.year) - own);
    }
    EXPECT_EQ(250 - 10, AvailableVacationTenths(employee, taken, 2025));
    EXPECT_EQ(0, AvailableVacationTenths(employee, taken, 2024));
}

class AbsenceShare : public DataFolderTest
{
};

void Span(CUrlaubItem& u, CDate from, CDate to)
{
    u.m_dateFrom = from;
    u.m_dateTo = to;
    for (int d = 0; d < 5; ++d) u.m_bWeekdays[d] = TRUE;
}

TEST_F(AbsenceShare, AnAbsenceTouchesAYearWhenAnyDayLiesInIt)
{
    CPeriod year2013;
    year2013.SetStart(1, 1, 2013);
    year2013.SetEnd(CDate(31, 12, 2013));
    struct Case
    {
        CDate from, to;
        bool touches;
    } cases[] = {
        {CDate(28, 12, 2012), CDate(3, 1, 2013), true},
        {CDate(30, 12, 2013), CDate(2, 1, 2014), true},
        {CDate(1, 12, 2012), CDate(31, 1, 2014), true},  // neither end inside
        {CDate(1, 12, 2012), CDate(31, 12, 2012), false},
        {CDate(1, 1, 2014), CDate(2, 1, 2014), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from.Format()) + " - " + std::string(c.to.Format()));
        CUrlaubItem absence;
        Span(absence, c.from, c.to);
        EXPECT_EQ(c.touches, AbsenceTouchesPeriod(absence, year2013) != FALSE);
    }
}

TEST_F(AbsenceShare, ItsDaysAreSplitExactlyByYear)
{
    // Thursday 27.12.2012 to Friday 4.1.2013: 27., 28., 31. and 2.-4. (1.1. is a holiday).
    CUrlaubItem winter;
    Span(winter, CDate(27, 12, 2012), CDate(4, 1, 2013));
    EXPECT_EQ(30, AbsenceTenthsInYear(winter, 2012));
    EXPECT_EQ(30, AbsenceTenthsInYear(winter, 2013));
    EXPECT_EQ(0, AbsenceTenthsInYear(winter, 2014));
    EXPECT_EQ(winter.GetDayTenths(), AbsenceTenthsInYear(winter, 2012) + AbsenceTenthsInYear(winter, 2013));
    // Inside one year: the whole count, the half day included.
    CUrlaubItem half;
    Span(half, CDate(5, 3, 2013), CDate(5, 3, 2013));
    half.m_bHalfDay = TRUE;
    EXPECT_EQ(half.GetDayTenths(), AbsenceTenthsInYear(half, 2013));
    EXPECT_EQ(5, AbsenceTenthsInYear(half, 2013));
}

// A day covered by several vacations of an employee is taken once; a lone vacation counts as
// its per-year split does.
TEST_F(AbsenceShare, OverlappingVacationsTakeEachDayOnce)
{
    struct Vacation
    {
        CDate from, to;
        int kind = CUrlaubItem::KIND_VACATION;
        bool half = false;
        std::vector<int> week = {0, 1, 2, 3, 4};
    };
    const CDate mon(2, 7, 2012), tue(3, 7, 2012), wed(4, 7, 2012), fri(6, 7, 2012);
    struct Case
    {
        const char* what;
        std::vector<Vacation> vacations;
        std::vector<std::pair<int, int>> perYear;
    } cases[] = {
        {"alone", {{mon, fri}}, {{2012, 50}}},
        {"overlapping", {{mon, fri}, {wed, CDate(11, 7, 2012)}}, {{2012, 80}}},
        {"the same twice", {{mon, fri}, {mon, fri}}, {{2012, 50}}},
        {"one inside the other", {{mon, CDate(13, 7, 2012)}, {wed, wed}}, {{2012, 100}}},
        {"two half days of one date", {{tue, tue, 0, true}, {tue, tue, 0, true}}, {{2012, 10}}},
        {"a half day inside a whole", {{mon, fri}, {wed, wed, 0, true}}, {{2012, 50}}},
        {"other absences are not vacation", {{mon, fri}, {mon, fri, CUrlaubItem::KIND_OTHER}}, {{2012, 50}}},
        {"each its own weekdays", {{mon, CDate(13, 7, 2012), 0, false, {0}}, {mon, CDate(13, 7, 2012), 0, false, {0, 4}}},
         {{2012, 40}}},
        {"across the new year", {{CDate(27, 12, 2012), CDate(4, 1, 2013)}, {CDate(2, 1, 2013), CDate(4, 1, 2013)}},
         {{2012, 30}, {2013, 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CVacationTaken taken;
        for (const Vacation& v : c.vacations) {
            CUrlaubItem u;
            u.m_dateFrom = v.from;
            u.m_dateTo = v.to;
            u.m_nKind = v.kind;
            u.m_bHalfDay = v.half;
            for (int d : v.week) u.m_bWeekdays[d] = TRUE;
            taken.Add(u);
        }
        CStringValueList list;
        taken.AddPerYear(list);
        ASSERT_EQ(static_cast<int>(c.perYear.size()), list.GetCount());
        for (const auto& [year, tenths] : c.perYear) {
            const int index = list.FindNumber(static_cast<DWORD>(year));
            ASSERT_GE(index, 0) << year;
            EXPECT_EQ(static_cast<DWORD>(tenths), list.GetValue(index)) << year;
        }
    }
}

}  // namespace
