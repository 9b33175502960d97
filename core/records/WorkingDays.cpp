#include "core/records/WorkingDays.h"

#include "core/holidays/HolidayCalendar.h"
#include "core/records/BetriebsferienItem.h"
#include "core/settings/GlobalDaten.h"
#include "core/settings/Settings.h"
#include "platform/base/FileStamp.h"
#include "platform/base/Time.h"
#include "platform/base/ZeroPadded.h"

#include <algorithm>
#include <climits>
#include <ctime>
#include <random>
#include <vector>

void CBetriebsferienList::RemoveAll()
{
    m_dates.RemoveAll();
    m_repeats.RemoveAll();
}

void CBetriebsferienList::Add(const CBetriebsferienItem& item)
{
    m_dates.Add(item.m_date.Pack());
    m_repeats.Add(item.m_bRepeat ? 1 : 0);
}

CString CBetriebsferienList::GetAt(int index) const
{
    CString text;
    if (index < 0 || index >= GetSize()) return text;
    CDate date;
    date.Unpack(m_dates[index]);
    text.Format("%s,%d", date.Format(), static_cast<int>(m_repeats[index]));
    return text;
}

CBetriebsferienList* GetBetriebsferienList()
{
    // A read of the record file on another thread may be filling it.
    AwaitStore();
    static CBetriebsferienList list;
    return &list;
}

void LoadBetriebsferien(CBetriebsferienList* list)
{
    if (!list) return;
    list->RemoveAll();
    CBetriebsferienItem item;
    while (item.GetNext()) list->Add(item);
}

BOOL GetBetriebsferienEntry(const CBetriebsferienList* list, CBetriebsferienItem& item, int index)
{
    if (!list || index < 0 || index >= list->GetSize()) return FALSE;
    item.m_date = CDate();
    item.m_date.Unpack(list->m_dates[index]);
    item.m_bRepeat = list->m_repeats[index] > 0;
    return TRUE;
}

namespace {

// What the working-day counts keep of the shared settings, and the stamp of the settings file
// they were read from: another station's change of the file is noticed at the next count.
struct CompanyWeek
{
    int days[7] = {};
    bool loaded = false;
    platform::FileWatch settingsFile;
    bool daysOffRead = false;  // the list holds the days off as of daysOffMark
    CString daysOffMark;
    CString holidays;  // the holiday text last taken over
};

CompanyWeek& GetCompanyWeek()
{
    static CompanyWeek week;
    return week;
}

}  // namespace

void RefreshCompanyCalendar(BOOL bForce)
{
    CompanyWeek& company = GetCompanyWeek();
    CGlobalDaten settings;
    const CString path = settings.GetFileName();
    if (!bForce && company.loaded && !company.settingsFile.Changed(path)) return;
    company.settingsFile.Note(path);
    GetArbeitstage(settings, company.days);
    const CString mark = settings.GetString(kDaysOffMarkKey, "");
    if (bForce || !company.daysOffRead || mark != company.daysOffMark) LoadBetriebsferien(GetBetriebsferienList());
    company.daysOffRead = true;
    company.daysOffMark = mark;
    // Taken over only when it changed: the holiday dialog edits the calendar in place.
    const CString holidays = settings.GetString(kHolidaysKey, "");
    if (!holidays.IsEmpty() && holidays != company.holidays) GetHolidayCalendar()->Parse(holidays);
    company.holidays = holidays;
    company.loaded = true;
}

void NoteBetriebsferienRead(const CString& mark)
{
    CompanyWeek& company = GetCompanyWeek();
    company.daysOffRead = true;
    company.daysOffMark = mark;
}

void NoteBetriebsferienChanged()
{
    std::random_device random;
    CString mark;
    mark.Format("%08x%08x", random(), random());
    CGlobalDaten().SetString(kDaysOffMarkKey, mark);
}

int CountWorkingDays(const CDate& from, const CDate& to, const int* workWeek, BOOL bReload)
{
    RefreshCompanyCalendar(bReload);
    const CompanyWeek& company = GetCompanyWeek();
    const int* week = workWeek ? workWeek : company.days;
    if (from.IsEmpty() || to.IsEmpty() || to < from) return 0;

    // The public holidays of every year of the range, packed and sorted.
    std::vector<DWORD> holidays;
    CHolidayCalendar* calendar = GetHolidayCalendar();
    for (int year = from.GetYear(); year <= to.GetYear(); ++year) {
        calendar->ComputeDates(year);
        for (int i = 0; i < calendar->GetCount(); ++i) {
            const CDate date = calendar->GetDate(i);
            if (!date.IsEmpty()) holidays.push_back(date.Pack());
        }
    }
    std::sort(holidays.begin(), holidays.end());

    const CBetriebsferienList* daysOff = GetBetriebsferienList();
    std::vector<CBetriebsferienItem> offs(static_cast<size_t>(daysOff->GetSize()));
    for (int i = 0; i < daysOff->GetSize(); ++i)
        GetBetriebsferienEntry(daysOff, offs[static_cast<size_t>(i)], i);

    int count = 0;
    for (CDate day = from; day <= to; day.AddDays(1)) {
        const int weekday = day.GetDayOfWeek();
        if (weekday < 0 || weekday > 6 || !week[weekday]) continue;
        const CDate clipped(day.Day(), day.Month(), day.GetYear());
        if (std::binary_search(holidays.begin(), holidays.end(), clipped.Pack())) continue;
        if (std::any_of(offs.begin(), offs.end(),
                        [&](const CBetriebsferienItem& off) { return off.FallsOn(day); }))
            continue;
        ++count;
    }
    return count;
}

namespace {

// The local zone's UTC offset in seconds at a point in time.
long long UtcOffsetAt(long long t)
{
    const std::time_t at = static_cast<std::time_t>(t);
    std::tm tm{};
    if (!localtime_r(&at, &tm)) return 0;
    return tm.tm_gmtoff;
}

// The UTC offset in force at a wall-clock reading of the local zone (seconds since 1.1.1970 as
// if the reading were UTC). A reading that a change of the clock skips or repeats takes the
// offset in force before the change.
long long OffsetOfReading(long long wall)
{
    const long long before = UtcOffsetAt(wall - 86400), after = UtcOffsetAt(wall + 86400);
    if (UtcOffsetAt(wall - before) == before) return before;
    if (after != before && UtcOffsetAt(wall - after) == after) return after;
    return before;
}

// The offsets of the dates asked for last, per thread. A date whose neighbourhood (the day
// before to the day after) has one offset keeps it for every reading of it; only the days
// around a change of the clock look at each reading. Read anew when the zone changed (tzset).
struct DateOffset
{
    bool known = false;
    long long day = 0;  // days since 1.1.1970
    long long offset = 0;
    bool uniform = false;
};

struct OffsetCache
{
    long zone = 0;
    const char* names[2] = {};
    DateOffset dates[256];
};

// The cache's slot of a date, filled when the date is asked first.
const DateOffset& OffsetSlot(const CDate& date)
{
    thread_local OffsetCache cache;
    if (cache.zone != ::timezone || cache.names[0] != ::tzname[0] || cache.names[1] != ::tzname[1]) {
        cache = OffsetCache();
        cache.zone = ::timezone;
        cache.names[0] = ::tzname[0];
        cache.names[1] = ::tzname[1];
    }
    const long long day = DaysFromCivil(date.GetYear(), date.Month(), date.Day());
    DateOffset& slot = cache.dates[static_cast<size_t>(day & 0xFF)];
    if (!slot.known || slot.day != day) {
        const long long midnight = day * 86400;
        slot.known = true;
        slot.day = day;
        slot.offset = UtcOffsetAt(midnight - 86400 - 43200);
        slot.uniform = slot.offset == UtcOffsetAt(midnight + 2 * 86400 + 43200);
    }
    return slot;
}

long long OffsetAt(const CDate& date, int minutes)
{
    const DateOffset& slot = OffsetSlot(date);
    return slot.uniform ? slot.offset : OffsetOfReading(slot.day * 86400 + minutes * 60LL);
}

}  // namespace

int MinutesBetween(const CDate& startDate, const CTimeOfDay& startTime, const CDate& endDate,
                   const CTimeOfDay& endTime)
{
    if (startDate.IsEmpty()) return 0;
    const CDate end = endDate.IsEmpty() ? startDate : endDate;
    if (startTime.IsEmpty() || endTime.IsEmpty()) {
        if (end == startDate) return 0;
        return std::max(end.DaysSince(startDate) - 1, 0) * 1440;
    }
    long long wall = 0;
    if (end == startDate) {
        if (!(endTime > startTime)) return 0;
        wall = endTime.MinutesSince(startTime);
    } else {
        wall = std::max(end.DaysSince(startDate) - 1, 0) * 1440LL + (1440 - startTime.GetTotalMinutes()) +
               endTime.GetTotalMinutes();
    }
    // The wall clock jumps by the change of the offset: a night into summer time is an hour
    // shorter than the clock shows, one out of it an hour longer.
    // Within a day whose neighbourhood has one offset the clock makes no jump.
    const long long shift = end == startDate && OffsetSlot(startDate).uniform
                                ? 0
                                : OffsetAt(startDate, startTime.GetTotalMinutes()) -
                                      OffsetAt(end, endTime.GetTotalMinutes());
    return static_cast<int>(std::clamp<long long>(wall + shift / 60, 0, INT_MAX));
}

CString FormatMinutes(int minutes)
{
    std::string text;
    AppendMinutes(text, minutes);
    return CString(std::move(text));
}

void AppendMinutes(std::string& out, int minutes)
{
    if (minutes < 0) minutes = 0;
    char text[2 * ansi_format::kZeroPaddedRoom + 4];
    char* p = ansi_format::WriteZeroPadded(text, minutes / 60, 0);
    *p++ = ':';
    p = ansi_format::WriteZeroPadded(p, minutes % 60, 2);
    out.append(text, static_cast<size_t>(p - text));
}

CString MakeBold(LPCTSTR text)
{
    CString bold;
    bold.Format("<b>%s", text ? text : "");
    return bold;
}
