// Working days of a date range, minutes between two moments, and the company days off that the
// working-day count leaves out.
#pragma once

#include "core/values/Date.h"
#include "core/values/TimeOfDay.h"
#include "platform/base/afx.h"

#include <string>

class CBetriebsferienItem;

// The company days off in record order. Each entry keeps the packed date and the repeat flag,
// so a change of the date format while the program runs never changes what an entry means; the
// text form "date,flag" is made when it is asked for.
class CBetriebsferienList
{
public:
    int GetSize() const { return static_cast<int>(m_dates.GetSize()); }
    void RemoveAll();
    void Add(const CBetriebsferienItem& item);
    // "%s,%d": the date by the current date format and the repeat flag; empty outside the list.
    CString GetAt(int index) const;

private:
    friend BOOL GetBetriebsferienEntry(const CBetriebsferienList* list, CBetriebsferienItem& item, int index);

    CDWordArray m_dates;   // packed dates
    CByteArray m_repeats;  // 1 for a day off that recurs every year
};

// The working days from from to to, both included: days whose weekday is on in the work week
// (seven values, Monday first; null for the company week), less public holidays and company days
// off. 0 when either date is empty. The company week, the holidays and the days off are read on
// the first call, again whenever the shared settings file changed since (another station may
// have changed them), and when bReload is set. The days off are read again only when bReload is
// set or their mark in the settings moved (NoteBetriebsferienChanged).
int CountWorkingDays(const CDate& from, const CDate& to, const int* workWeek = nullptr, BOOL bReload = FALSE);
// Reads the company week, the holidays and the days off again as CountWorkingDays does: when
// the shared settings file changed since the last read, or with bForce.
void RefreshCompanyCalendar(BOOL bForce = FALSE);
// The list of days off was read whole when the mark in the shared settings was this: the next
// count reads them again only when the mark has moved since.
void NoteBetriebsferienRead(const CString& mark);
// Moves the mark of the company days off in the shared settings, after a day off was stored,
// changed or deleted: every station reads the days off again at its next count.
void NoteBetriebsferienChanged();
inline constexpr const char* kDaysOffMarkKey = "BetriebsferienStand";
inline constexpr const char* kHolidaysKey = "FeiertageNeu";
// Minutes from the start moment to the end moment; an empty end date is the start date, an
// empty time counts only the whole days in between.
int MinutesBetween(const CDate& startDate, const CTimeOfDay& startTime, const CDate& endDate,
                   const CTimeOfDay& endTime);
// "h:mm"; a negative number of minutes shows as 0:00.
CString FormatMinutes(int minutes);
void AppendMinutes(std::string& out, int minutes);
// The text with the bold prefix of the list cells.
CString MakeBold(LPCTSTR text);

// The process-wide list of company days off (empty until loaded), after a pending read of the
// record file (AwaitStore).
CBetriebsferienList* GetBetriebsferienList();
// Empties the list and appends every company-day-off record in record order.
void LoadBetriebsferien(CBetriebsferienList* list);
// Entry index into the record's date and repeat flag; FALSE outside the list.
BOOL GetBetriebsferienEntry(const CBetriebsferienList* list, CBetriebsferienItem& item, int index);
