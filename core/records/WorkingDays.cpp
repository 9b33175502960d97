#include "core/records/WorkingDays.h"

#include "core/holidays/HolidayCalendar.h"
#include "core/records/BetriebsferienItem.h"
#include "core/settings/GlobalDaten.h"
#include "core/settings/Settings.h"
#include "platform/base/FileStamp.h"

#include <algorithm>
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

int MinutesBetween(const CDate& startDate, const CTimeOfDay& startTime, const CDate& endDate,
                   const CTimeOfDay& endTime)
{
    if (startDate.IsEmpty()) return 0;
    const CDate end = endDate.IsEmpty() ? startDate : endDate;
    if (end == startDate) {
        if (!startTime.IsEmpty() && !endTime.IsEmpty() && endTime > startTime)
            return endTime.MinutesSince(startTime);
        return 0;
    }
    const int days = end.DaysSince(startDate);
    const int whole = std::max(days - 1, 0) * 1440;
    if (startTime.IsEmpty() || endTime.IsEmpty()) return whole;
    return whole + (1440 - startTime.GetTotalMinutes()) + endTime.GetTotalMinutes();
}

CString FormatMinutes(int minutes)
{
    if (minutes < 0) minutes = 0;
    CString text;
    text.Format("%d:%02d", minutes / 60, minutes % 60);
    return text;
}

CString MakeBold(LPCTSTR text)
{
    CString bold;
    bold.Format("<b>%s", text ? text : "");
    return bold;
}
