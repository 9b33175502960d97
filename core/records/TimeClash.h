// An employee's time is counted once, whatever way it comes in (the time-entry dialog, a paste,
// the import, a check-out): a span clashes with another stored entry of the employee that shares
// time with it, and with the employee's open stay, the time from a check-in on that the check-out
// is going to book.
#pragma once

#include "core/values/Date.h"
#include "core/values/TimeOfDay.h"
#include "platform/base/afx.h"

class CMitarbeiter;
class CVarBase;
class CZeitItem;

// A span from a start moment to an end moment.
struct TimeSpan
{
    CDate dateFrom;
    CTimeOfDay timeFrom;
    CDate dateTo;
    CTimeOfDay timeTo;

    static TimeSpan Of(const CZeitItem& entry);
    // Both dates and times given and the end after the start: the span counts a minute.
    bool CountsTime() const;
    // Both count time and share some: spans that only touch share none.
    bool SharesTimeWith(const TimeSpan& other) const;
    // Counts time and ends after the moment.
    bool EndsAfter(const CDate& date, const CTimeOfDay& time) const;
    bool operator==(const TimeSpan& other) const
    {
        return dateFrom == other.dateFrom && timeFrom == other.timeFrom && dateTo == other.dateTo &&
               timeTo == other.timeTo;
    }
};

// What a span would count a second time.
struct TimeClash
{
    enum Kind
    {
        NONE,
        ENTRY,      // another stored entry: its id, span and its note when a user typed one
        OPEN_STAY,  // the employee is checked in: the check-in in span.dateFrom and span.timeFrom
    };
    Kind kind = NONE;
    DWORD entryId = 0;
    TimeSpan span;
    CString note;
};

// The clash of the span (another record id than ownId) with the employee's stored entries, then
// with the stay the employee record holds, both as the store holds them now; TRUE with it in
// clash. Employee 0, an employee no longer stored and a span that counts no minute clash with
// nothing.
BOOL FindTimeClash(CVarBase& base, DWORD employeeId, DWORD ownId, const TimeSpan& span, TimeClash& clash);
// The same with the stored entries alone (a check-out's stay is the open stay itself).
BOOL FindEntryClash(CVarBase& base, const CMitarbeiter& employee, DWORD ownId, const TimeSpan& span,
                    TimeClash& clash);
// The clash with the employee's open stay alone, as the record given holds it.
BOOL FindStayClash(const CMitarbeiter& employee, const TimeSpan& span, TimeClash& clash);
// The clash with the stored entry, named as the employee's default note tells.
TimeClash ClashWithEntry(const CZeitItem& entry, const CMitarbeiter& employee);

// A note a user typed: not empty and none of the notes given by default (the employee's own, the
// program's for a new employee and for an import).
BOOL IsTypedNote(const CString& note, const CMitarbeiter& employee);
// The other entry by its times, and by its note where a user typed one: "vom 12.03.2012 08:00 Uhr
// bis 12.03.2012 12:00 Uhr („Inventur“)".
CString NameClashEntry(const TimeClash& clash);
// The time-entry dialog's refusal of the span.
CString TimeClashText(const TimeClash& clash);

inline constexpr UINT IDS_CLASH_ENTRY_NAME = 29880;       // "vom %s bis %s"
inline constexpr UINT IDS_CLASH_ENTRY_NAME_NOTE = 29881;  // "vom %s bis %s („%s“)"
inline constexpr UINT IDS_CLASH_OPEN_STAY = 29882;        // the refusal over an open stay: check-in twice
inline constexpr UINT IDS_CLASH_ENTRY = 29980;            // the refusal over another entry: its name
