/*
 * Decides whether a span of an employee's time would be counted a second time, and words the
 * refusal. FindTimeClash loads the employee, asks FindEntryClash for a stored entry and only then
 * FindStayClash for the open check-in, so an entry wins when both clash. The result travels in a
 * TimeClash whose kind tells which of its fields are filled, and NameClashEntry and TimeClashText
 * turn it into text. The comparisons rest on TimeSpan, where the end moment no longer belongs to
 * the span.
 */
#include "core/records/TimeClash.h"

#include "core/lang/LangString.h"
#include "core/records/Mitarbeiter.h"
#include "core/records/ZeitItem.h"
#include "core/store/VarBase.h"
#include "platform/base/Resources.h"

namespace {

// The moment of the first date and time lies before that of the second.
bool IsBefore(const CDate& date, const CTimeOfDay& time, const CDate& otherDate, const CTimeOfDay& otherTime)
{
    return date < otherDate || (date == otherDate && time < otherTime);
}

// Texts a note is given without a user typing it: a new employee's default note and the
// import's, in German and in the current language.
constexpr UINT kGivenNotes[] = {IDS_DEFAULT_NOTE, 226};

bool IsGivenText(const CString& note, UINT id)
{
    const LPCTSTR german = FindResourceString(id);
    // Without a German text only this comparison is skipped; the translated one below is still
    // tried.
    if (german && note.CompareNoCase(german) == 0) return true;
    CLangString translated;
    return translated.LoadString(id) && note.CompareNoCase(translated) == 0;
}

CString Moment(const CDate& date, const CTimeOfDay& time)
{
    return date.Format() + " " + time.Format();
}

}  // namespace

TimeSpan TimeSpan::Of(const CZeitItem& entry)
{
    return {entry.m_dateFrom, entry.m_timeFrom, entry.m_dateTo, entry.m_timeTo};
}

bool TimeSpan::CountsTime() const
{
    return !dateFrom.IsEmpty() && !dateTo.IsEmpty() && !timeFrom.IsEmpty() && !timeTo.IsEmpty() &&
           IsBefore(dateFrom, timeFrom, dateTo, timeTo);
}

bool TimeSpan::SharesTimeWith(const TimeSpan& other) const
{
    // Each span has to start before the other ends. 08:00 to 12:00 and 12:00 to 13:00 of one day
    // pass as free, because 12:00 is not before 12:00.
    return CountsTime() && other.CountsTime() && IsBefore(other.dateFrom, other.timeFrom, dateTo, timeTo) &&
           IsBefore(dateFrom, timeFrom, other.dateTo, other.timeTo);
}

bool TimeSpan::EndsAfter(const CDate& date, const CTimeOfDay& time) const
{
    return CountsTime() && IsBefore(date, time, dateTo, timeTo);
}

BOOL IsTypedNote(const CString& note, const CMitarbeiter& employee)
{
    // Trimmed on a copy, so that a note of blanks alone counts as empty.
    CString text = note;
    text.Trim();
    if (text.IsEmpty() || text.CompareNoCase(employee.GetDefaultNote()) == 0) return FALSE;
    for (UINT id : kGivenNotes)
        if (IsGivenText(text, id)) return FALSE;
    return TRUE;
}

TimeClash ClashWithEntry(const CZeitItem& entry, const CMitarbeiter& employee)
{
    TimeClash clash;
    clash.kind = TimeClash::ENTRY;
    clash.entryId = entry.GetRecordId();
    clash.span = TimeSpan::Of(entry);
    // An empty clash.note tells NameClashEntry to choose the wording without a note.
    if (IsTypedNote(entry.GetNote(), employee)) clash.note = entry.GetNote();
    return clash;
}

BOOL FindEntryClash(CVarBase& base, const CMitarbeiter& employee, DWORD ownId, const TimeSpan& span,
                    TimeClash& clash)
{
    // Reset before the search, so that FALSE leaves kind NONE instead of an earlier result.
    clash = TimeClash();
    CRecordAt<CZeitItem> other(base);
    if (!FindOverlappingZeitItem(employee.GetRecordId(), ownId, span.dateFrom, span.timeFrom, span.dateTo,
                                 span.timeTo, other))
        return FALSE;
    clash = ClashWithEntry(other, employee);
    return TRUE;
}

BOOL FindTimeClash(CVarBase& base, DWORD employeeId, DWORD ownId, const TimeSpan& span, TimeClash& clash)
{
    clash = TimeClash();
    if (employeeId == 0 || !span.CountsTime()) return FALSE;
    CRecordAt<CMitarbeiter> employee(base);
    // An employee no longer stored has no entry to be stored for (the store refuses it).
    if (!employee.LoadById(employeeId)) return FALSE;
    return FindEntryClash(base, employee, ownId, span, clash) || FindStayClash(employee, span, clash);
}

// Leaves clash as it was when it returns FALSE; FindTimeClash has reset it by then. With a
// check-in at 08:00 a span from 07:00 to 08:00 passes, while one to 08:01 clashes.
BOOL FindStayClash(const CMitarbeiter& employee, const TimeSpan& span, TimeClash& clash)
{
    // The check-out books the time from the check-in on: a span may only end by then.
    if (!employee.IsCheckedIn() || employee.m_timeCheckIn.IsEmpty() ||
        !span.EndsAfter(employee.m_dateCheckIn, employee.m_timeCheckIn))
        return FALSE;
    clash = TimeClash();
    clash.kind = TimeClash::OPEN_STAY;
    // Only the start is set, as the stay has no end yet.
    clash.span.dateFrom = employee.m_dateCheckIn;
    clash.span.timeFrom = employee.m_timeCheckIn;
    return TRUE;
}

CString NameClashEntry(const TimeClash& clash)
{
    const CString from = Moment(clash.span.dateFrom, clash.span.timeFrom);
    const CString to = Moment(clash.span.dateTo, clash.span.timeTo);
    CLangString text;
    if (clash.note.IsEmpty())
        text.Format(IDS_CLASH_ENTRY_NAME, from.GetString(), to.GetString());
    else
        text.Format(IDS_CLASH_ENTRY_NAME_NOTE, from.GetString(), to.GetString(), clash.note.GetString());
    return text;
}

CString TimeClashText(const TimeClash& clash)
{
    CLangString text;
    if (clash.kind == TimeClash::OPEN_STAY) {
        const CString since = Moment(clash.span.dateFrom, clash.span.timeFrom);
        text.Format(IDS_CLASH_OPEN_STAY, since.GetString(), since.GetString());
    } else if (clash.kind == TimeClash::ENTRY) {
        // The temporary name lives until the whole statement is done, so its buffer is still valid
        // while Format reads it.
        text.Format(IDS_CLASH_ENTRY, NameClashEntry(clash).GetString());
    }
    return text;
}
