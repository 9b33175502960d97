#include "core/holidays/HolidayCalendar.h"

#include "core/lang/LangString.h"
#include "core/lang/LocaleDefaults.h"
#include "core/values/ReadInt.h"

#include <initializer_list>
#include <string_view>

namespace {

const UINT kHolidayNameBaseId = 29596;

enum class Rule {
    Fixed,              // day a, month b
    Easter,             // Easter Sunday + a days
    NthWeekday,         // the b-th weekday a (0 = Monday) of month c
    LastMonday,         // the last Monday of month b
    MondayOnOrBefore,   // the Monday on or before day a of month b
    WeekdayBefore,      // the last weekday c strictly before day a of month b
    KoninginnedagRule,  // 30 April (to 2013) or 27 April (from 2014), a day earlier on a Sunday
};

struct HolidayRule
{
    Rule rule;
    int a, b, c;
};

constexpr HolidayRule Fixed(int day, int month)
{
    return {Rule::Fixed, day, month, 0};
}
constexpr HolidayRule Easter(int offset)
{
    return {Rule::Easter, offset, 0, 0};
}
constexpr HolidayRule Nth(int n, int weekday, int month)
{
    return {Rule::NthWeekday, weekday, n, month};
}
constexpr HolidayRule LastMonday(int month)
{
    return {Rule::LastMonday, 0, month, 0};
}
constexpr HolidayRule MondayOnOrBefore(int day, int month)
{
    return {Rule::MondayOnOrBefore, day, month, 0};
}
constexpr HolidayRule WeekdayBefore(int weekday, int day, int month)
{
    return {Rule::WeekdayBefore, day, month, weekday};
}

const int kMonday = 0, kTuesday = 1, kWednesday = 2, kThursday = 3;

// The rules that do not depend on the region (35, 44 and 54 do; see RuleFor).
const HolidayRule kRules[kHolidayCount] = {
    Fixed(1, 1),                         // 0 Neujahr
    Fixed(1, 5),                         // 1 Maifeiertag
    Fixed(3, 10),                        // 2 Tag der deutschen Einheit
    Fixed(25, 12),                       // 3 1. Weihnachtsfeiertag
    Fixed(26, 12),                       // 4 2. Weihnachtsfeiertag
    Fixed(6, 1),                         // 5 Heilige Dreikönige
    Fixed(15, 8),                        // 6 Mariä Himmelfahrt
    Fixed(31, 10),                       // 7 Reformationstag
    Fixed(1, 11),                        // 8 Allerheiligen
    WeekdayBefore(kWednesday, 23, 11),   // 9 Buss- und Bettag
    Easter(-2),                          // 10 Karfreitag
    Easter(0),                           // 11 Ostersonntag
    Easter(1),                           // 12 Ostermontag
    Easter(39),                          // 13 Christi Himmelfahrt
    Easter(49),                          // 14 Pfingstsonntag
    Easter(50),                          // 15 Pfingstmontag
    Easter(60),                          // 16 Fronleichnam
    Fixed(26, 10),                       // 17 Nationalfeiertag Österreich
    Fixed(8, 12),                        // 18 Mariä Empfängnis
    Fixed(1, 8),                         // 19 Schweizer Nationalfeiertag
    {Rule::KoninginnedagRule, 0, 0, 0},  // 20 Königinnentag
    Fixed(5, 5),                         // 21 Befreiungstag
    Fixed(11, 11),                       // 22 Gedenktag 1918
    Fixed(21, 7),                        // 23 Nationalfeiertag Belgien
    Nth(3, kMonday, 1),                  // 24 Martin Luther King Day
    Nth(3, kMonday, 2),                  // 25 Washington's Birthday
    LastMonday(5),                       // 26 Memorial Day
    Fixed(4, 7),                         // 27 Unabhängigkeitstag
    Nth(1, kMonday, 9),                  // 28 Labor Day
    Nth(2, kMonday, 10),                 // 29 Columbus Day
    Fixed(11, 11),                       // 30 Veterans Day
    Nth(4, kThursday, 11),               // 31 Thanksgiving (USA)
    MondayOnOrBefore(24, 5),             // 32 Victoria Day
    Fixed(1, 7),                         // 33 Canada Day
    Nth(1, kMonday, 8),                  // 34 Civic Holiday
    Nth(1, kMonday, 10),                 // 35 Labour Day (by region)
    Nth(2, kMonday, 10),                 // 36 Thanksgiving (Canada)
    Nth(1, kMonday, 8),                  // 37 British Columbia Day
    Fixed(11, 11),                       // 38 Remembrance Day
    Nth(3, kMonday, 2),                  // 39 Family Day
    Nth(1, kMonday, 8),                  // 40 Heritage Day
    Nth(3, kMonday, 8),                  // 41 Discovery Day
    Fixed(26, 1),                        // 42 Australia Day
    Fixed(25, 4),                        // 43 Anzac Day
    Nth(2, kMonday, 6),                  // 44 Queen's Birthday (by region)
    Nth(2, kMonday, 3),                  // 45 Canberra Day
    Nth(2, kMonday, 3),                  // 46 Adelaide Cup
    Nth(1, kTuesday, 11),                // 47 Melbourne Cup
    Fixed(2, 1),                         // 48 2. Januar
    Fixed(17, 3),                        // 49 St. Patrick's Day
    Nth(1, kMonday, 5),                  // 50 May Day Bank Holiday
    LastMonday(5),                       // 51 Spring Bank Holiday
    Nth(1, kMonday, 6),                  // 52 June Bank Holiday
    Fixed(12, 7),                        // 53 Orangemen's Day
    LastMonday(8),                       // 54 Summer Bank Holiday (by region)
    LastMonday(10),                      // 55 October Bank Holiday
    Fixed(30, 11),                       // 56 St. Andrew's Day
    Fixed(6, 2),                         // 57 Waitangi Day
    Fixed(8, 5),                         // 58 Tag des Sieges (1945)
    Fixed(14, 7),                        // 59 Französischer Nationalfeiertag
    Fixed(25, 4),                        // 60 Befreiungstag Italien
    Fixed(2, 6),                         // 61 Nationalfeiertag Italien
    Fixed(12, 10),                       // 62 Nationalfeiertag Spanien
    Fixed(6, 12),                        // 63 Tag der Verfassung (Spanien)
    Easter(-3),                          // 64 Gründonnerstag
};

HolidayRule RuleFor(int number, int region, int year)
{
    switch (number) {
        case 35:  // Labour Day
            if (region >= 22 && region <= 25) return Nth(1, kMonday, 9);
            if (region == 33 || region == 34 || region == 37 || region == 38) return Nth(1, kMonday, 5);
            if (region == 29 || region == 31) return Nth(2, kMonday, 3);
            if (region == 28) return Nth(1, kMonday, 3);
            if (region == 39) return Nth(4, kMonday, 10);
            break;
        case 44:  // Queen's Birthday
            if (region == 39) return Nth(1, kMonday, 6);
            if (region == 34 && year >= 2016) return Nth(1, kMonday, 10);  // Queensland
            if (region == 28) return LastMonday(9);                        // Western Australia
            break;
        case 54:  // Summer Bank Holiday
            if (region == 36 || region == 38) return Nth(1, kMonday, 8);
            break;
    }
    return kRules[number];
}

CDate MondayOnOrBeforeDate(int day, int month, int year)
{
    CDate date(day, month, year);
    date.SubtractDays(date.GetDayOfWeek());
    return date;
}

CDate Evaluate(const HolidayRule& r, int year)
{
    switch (r.rule) {
        case Rule::Fixed:
            return CDate(r.a, r.b, year);
        case Rule::Easter:
            return GetEasterSunday(year) + r.a;
        case Rule::NthWeekday: {
            CDate date(1, r.c, year);
            date.SetNthWeekday(r.a, r.b);
            return date;
        }
        case Rule::LastMonday:
            return MondayOnOrBeforeDate(DaysInMonth(r.b, year), r.b, year);
        case Rule::MondayOnOrBefore:
            return MondayOnOrBeforeDate(r.a, r.b, year);
        case Rule::WeekdayBefore: {
            CDate date(r.a - 1, r.b, year);
            date.SubtractDays((date.GetDayOfWeek() - r.c + 7) % 7);
            return date;
        }
        case Rule::KoninginnedagRule: {
            CDate date(year <= 2013 ? 30 : 27, 4, year);
            if (date.GetDayOfWeek() == 6) date.SubtractDays(1);
            return date;
        }
    }
    return CDate();
}

// A default set as ranges of holiday numbers, each ascending, in the order they are added.
struct Range
{
    int first, last;
};
using Set = std::initializer_list<Range>;

// clang-format off
const Set kDefaultSets[kHolidayRegionCount] = {
    {{0, 5}, {8, 8}, {10, 16}},                                                    // 0 Baden-Württemberg
    {{0, 6}, {8, 8}, {10, 16}},                                                    // 1 Bayern
    {{0, 4}, {10, 15}},                                                            // 2 Berlin
    {{0, 4}, {7, 7}, {10, 15}},                                                    // 3 Brandenburg
    {{0, 4}, {7, 7}, {10, 15}},                                                    // 4 Bremen
    {{0, 4}, {7, 7}, {10, 15}},                                                    // 5 Hamburg
    {{0, 4}, {10, 16}},                                                            // 6 Hessen
    {{0, 4}, {7, 7}, {10, 15}},                                                    // 7 Mecklenburg-Vorpommern
    {{0, 4}, {7, 7}, {10, 15}},                                                    // 8 Niedersachsen
    {{0, 4}, {8, 8}, {10, 16}},                                                    // 9 Nordrhein-Westfalen
    {{0, 4}, {8, 8}, {10, 16}},                                                    // 10 Rheinland-Pfalz
    {{0, 4}, {6, 6}, {8, 8}, {10, 16}},                                            // 11 Saarland
    {{0, 4}, {7, 7}, {9, 16}},                                                     // 12 Sachsen
    {{0, 5}, {7, 7}, {10, 15}},                                                    // 13 Sachsen-Anhalt
    {{0, 4}, {7, 7}, {10, 15}},                                                    // 14 Schleswig-Holstein
    {{0, 4}, {7, 7}, {10, 16}},                                                    // 15 Thüringen
    {{0, 1}, {3, 6}, {8, 8}, {10, 18}},                                            // 16 Österreich
    {{0, 0}, {3, 4}, {10, 15}, {19, 19}},                                          // 17 Schweiz
    {{0, 0}, {3, 4}, {10, 15}, {20, 21}},                                          // 18 Niederlande
    {{0, 1}, {3, 4}, {6, 6}, {8, 8}, {11, 15}, {22, 23}},                          // 19 Belgien
    {{0, 64}},                                                                     // 20 Alle Feiertage
    {{0, 0}, {3, 3}, {24, 31}},                                                    // 21 USA
    {{0, 0}, {3, 4}, {10, 12}, {32, 36}, {38, 38}},                                // 22 Canada
    {{0, 0}, {3, 4}, {10, 12}, {32, 33}, {37, 37}, {35, 36}, {38, 38}},            // 23 Canada (BC)
    {{0, 0}, {3, 4}, {10, 12}, {32, 33}, {40, 40}, {35, 36}, {39, 39}, {38, 38}},  // 24 Canada (AB)
    {{0, 0}, {3, 4}, {10, 12}, {32, 36}, {41, 41}, {38, 38}},                      // 25 Canada (YK)
    {{0, 0}, {3, 4}, {10, 12}, {42, 44}, {35, 35}},                                // 26 Australien
    {{0, 0}, {3, 4}, {10, 12}, {42, 44}, {35, 35}, {46, 46}},                      // 27 South Australia
    {{0, 0}, {3, 4}, {10, 12}, {42, 43}, {35, 35}},                                // 28 Western Australia
    {{0, 0}, {3, 4}, {10, 12}, {42, 44}, {35, 35}, {47, 47}},                      // 29 Victoria
    {{0, 0}, {3, 4}, {10, 12}, {42, 44}, {35, 35}, {45, 45}},                      // 30 Capital Territory
    {{0, 0}, {3, 4}, {10, 12}, {42, 44}, {35, 35}},                                // 31 Tasmania
    {{0, 0}, {3, 4}, {10, 12}, {42, 44}, {35, 35}},                                // 32 New South Wales
    {{0, 0}, {3, 4}, {10, 12}, {42, 44}, {35, 35}},                                // 33 Northern Territory
    {{0, 0}, {3, 4}, {10, 12}, {42, 44}, {35, 35}},                                // 34 Queensland
    {{0, 0}, {10, 12}, {50, 51}, {54, 54}, {3, 4}},                                // 35 England
    {{0, 0}, {48, 48}, {10, 11}, {50, 51}, {54, 54}, {3, 4}, {56, 56}},            // 36 Schottland
    {{0, 0}, {49, 49}, {10, 12}, {35, 35}, {51, 51}, {53, 54}, {3, 4}},            // 37 Nordirland
    {{0, 0}, {49, 49}, {11, 12}, {35, 35}, {52, 52}, {54, 55}, {3, 4}},            // 38 Irland
    {{0, 0}, {48, 48}, {57, 57}, {10, 12}, {43, 44}, {35, 35}, {3, 4}},            // 39 Neuseeland
    // 40 Frankreich
    {{0, 0}, {10, 10}, {1, 1}, {6, 6}, {3, 4}, {11, 13}, {8, 8}, {14, 15}, {22, 22}, {58, 59}},
    // 41 Italien
    {{0, 0}, {5, 5}, {11, 12}, {1, 1}, {6, 6}, {8, 8}, {18, 18}, {3, 4}, {61, 61}, {60, 60}},
    // 42 Spanien
    {{0, 0}, {5, 5}, {14, 14}, {64, 64}, {10, 11}, {1, 1}, {6, 6}, {62, 62}, {8, 8}, {63, 63}, {18, 18}, {3, 3}},
};
// clang-format on

struct CountryRegion
{
    int country, region;
};

const CountryRegion kCountryRegions[] = {{2, 19},  {3, 18},  {4, 26},  {6, 22},  {9, 38},  {12, 39}, {17, 35},
                                         {18, 21}, {19, 40}, {21, 17}, {22, 16}, {25, 41}, {29, 42}};

}  // namespace

int GetHolidayRegionForCountry(int country)
{
    for (const CountryRegion& cr : kCountryRegions) {
        if (cr.country == country) return cr.region;
    }
    return 9;
}

int GetDefaultHolidayRegion()
{
    static const int region = [] {
        CLocaleDefaults locale;
        locale.ReadFromLocale();  // a locale that cannot be read leaves country 0
        return GetHolidayRegionForCountry(locale.m_nCountry);
    }();
    return region;
}

CHolidayCalendar::CHolidayCalendar() : m_nRegion(GetDefaultHolidayRegion())
{
    SetRegionDefaults();
}

void CHolidayCalendar::SetRegionDefaults()
{
    m_aSelection.RemoveAll();
    m_aDates.RemoveAll();
    const bool known = m_nRegion >= 0 && m_nRegion < kHolidayRegionCount;
    for (const Range& range : kDefaultSets[known ? m_nRegion : 20]) {
        for (int n = range.first; n <= range.last; ++n) m_aSelection.Add(static_cast<DWORD>(n));
    }
}

CString CHolidayCalendar::Format() const
{
    CString text;
    text.Format("%d", m_nRegion);
    for (INT_PTR i = 0; i < m_aSelection.GetSize(); ++i)
        text.AppendFormat(",%d", static_cast<int>(m_aSelection[i]));
    return text;
}

void CHolidayCalendar::Parse(LPCTSTR text)
{
    std::string_view t = text ? std::string_view(text) : std::string_view();
    if (t.empty()) {
        m_nRegion = GetDefaultHolidayRegion();
        SetRegionDefaults();
        return;
    }
    size_t comma = t.find(',');
    m_nRegion = ReadLeadingInt(t.substr(0, comma));
    if (comma == std::string_view::npos) {
        SetRegionDefaults();
        return;
    }
    m_aSelection.RemoveAll();
    while (comma != std::string_view::npos) {
        t.remove_prefix(comma + 1);
        comma = t.find(',');
        const int number = ReadLeadingInt(t.substr(0, comma));
        if (number >= 0) m_aSelection.Add(static_cast<DWORD>(number));
    }
}

void CHolidayCalendar::ComputeDates(int year)
{
    m_aDates.RemoveAll();
    for (INT_PTR i = 0; i < m_aSelection.GetSize(); ++i)
        m_aDates.AddDate(GetHolidayDate(static_cast<int>(m_aSelection[i]), year));
}

CDate CHolidayCalendar::GetHolidayDate(int number, int year) const
{
    if (number < 0 || number >= kHolidayCount) return CDate();
    return Evaluate(RuleFor(number, m_nRegion, year), year);
}

int CHolidayCalendar::GetNumber(int i) const
{
    if (i < 0 || i >= GetCount()) return -1;
    return static_cast<int>(m_aSelection[i]);
}

CString CHolidayCalendar::GetName(int i) const
{
    if (i < 0 || i >= GetCount()) return CString();
    return GetHolidayName(static_cast<int>(m_aSelection[i]));
}

CDate CHolidayCalendar::GetDate(int i) const
{
    if (i < 0 || i >= GetCount() || i >= m_aDates.GetSize()) return CDate();
    return m_aDates.GetDate(i);
}

void CHolidayCalendar::Add(int number)
{
    m_aSelection.Add(static_cast<DWORD>(number));
}

BOOL CHolidayCalendar::Remove(int number)
{
    for (INT_PTR i = 0; i < m_aSelection.GetSize(); ++i) {
        if (static_cast<int>(m_aSelection[i]) != number) continue;
        m_aSelection.RemoveAt(i);
        if (!m_aDates.IsEmpty() && i < m_aDates.GetSize()) m_aDates.RemoveAt(i);
        return TRUE;
    }
    return FALSE;
}

CString CHolidayCalendar::GetHolidayName(int number)
{
    CLangString name;
    if (number >= 0 && number < kHolidayCount) name.LoadString(kHolidayNameBaseId + number);
    return name;
}

CHolidayCalendar* GetHolidayCalendar()
{
    static CHolidayCalendar calendar;
    return &calendar;
}
