/*
 * Books check-ins and check-outs in two steps. AskBooking rounds the moment, checks the stamp and
 * asks for confirmation, leaving the employee as it was and its result in a BookingStep.
 * StoreBooking then applies that step: a check-in sets the stamp, a check-out turns stamp and
 * moment into a time entry and clears the stamp. The stamp changes only in the employee object
 * passed in, so writing that record back is up to the caller. CheckIn and CheckOut chain both
 * steps, and the confirmation goes through the shared pointer g_confirm.
 */
#include "app/booking/Booking.h"

#include "app/booking/BookingIds.h"
#include "app/booking/KommenDlg.h"
#include "core/groups/Pausenregeln.h"
#include "core/records/Mitarbeiter.h"
#include "core/records/TimeClash.h"
#include "core/records/ZeitItem.h"
#include "core/settings/GlobalDaten.h"
#include "core/values/Date.h"
#include "platform/base/Time.h"
#include "platform/ui/afxwin.h"
#include "core/lang/LangString.h"
#include "core/ui/UiServices.h"

#include <algorithm>

namespace {

INT_PTR RunConfirmDialog(CWnd* parent, const BookingPrompt& prompt, CString& note)
{
    CKommenDlg dlg(parent);
    dlg.m_bKommen = prompt.checkIn;
    dlg.m_bNotiz = prompt.withNote;
    dlg.m_strName = prompt.name;
    dlg.m_nIcon = prompt.icon;
    dlg.m_nSekunden = prompt.seconds;
    dlg.m_time = prompt.time;
    dlg.m_strOverlap = prompt.overlap;
    const INT_PTR result = dlg.DoModal();
    // Copied whatever the result; AskBooking uses the note only after IDOK.
    note = dlg.m_strNotiz;
    return result;
}

// Never null, since SetBookingConfirm turns null into the dialog; AskBooking can therefore call it
// unchecked.
BookingConfirm g_confirm = RunConfirmDialog;

// The stamp of now: today and the current hour and minute, seconds dropped.
void Now(CDate& date, CTimeOfDay& time)
{
    // Date and time come from one reading of the clock. Two readings around midnight could pair
    // the old date with the new time.
    SYSTEMTIME st;
    GetLocalTime(&st);
    date.SetDate(st.wDay, st.wMonth, st.wYear);
    time.SetTime(st.wHour, st.wMinute);
}

BookingPrompt PromptFor(const CMitarbeiter& employee, BOOL checkIn, const CTimeOfDay& time, int seconds)
{
    // Fills what both forms share. The note field and the overlap line keep their defaults, and
    // AskBooking sets them for a check-out.
    BookingPrompt prompt;
    prompt.checkIn = checkIn;
    prompt.name = employee.GetNameFirstLast();
    prompt.icon = PersonPictureOf(employee.m_nSalutation);
    prompt.time = time;
    prompt.seconds = seconds;
    return prompt;
}

bool After(const CDate& d1, const CTimeOfDay& t1, const CDate& d2, const CTimeOfDay& t2)
{
    // The dates decide first and the minutes only on the same day. The comparison is strict: the
    // same minute is not after.
    if (d2 < d1) return true;
    if (d1 < d2) return false;
    return t1.GetTotalMinutes() > t2.GetTotalMinutes();
}

// The stamp lies after the moment by more than the check-in rounding can move a time forward.
bool IsStampAhead(const CDate& stampDate, const CTimeOfDay& stampTime, const CDate& date, const CTimeOfDay& time,
                  const BookingSettings& s)
{
    // Another date needs no allowance for rounding, because RoundTimeToStep stays within the day
    // and never moves a check-in to the next date.
    if (date < stampDate) return true;
    if (stampDate < date) return false;
    int ahead = 0;
    // The furthest a check-in can have been moved forward. Rounding up with step 15 turns 8:01
    // into 8:15, 14 minutes ahead; to the nearest with step 5, 8:03 becomes 8:05, 2 ahead.
    // Rounding down moves nothing forward.
    if (s.roundIn && s.inStep > 0) ahead = s.inType == 0 ? s.inStep - 1 : s.inType == 2 ? s.inStep / 2 : 0;
    return stampTime.GetTotalMinutes() > time.GetTotalMinutes() + ahead;
}

}  // namespace

int PersonPictureOf(int salutation)
{
    return salutation == 0 ? 0 : salutation == 1 ? 1 : 6;
}

BookingConfirm SetBookingConfirm(BookingConfirm confirm)
{
    // The function returned is never null, so a caller can hand it back later to restore it.
    const BookingConfirm old = g_confirm;
    g_confirm = confirm ? confirm : RunConfirmDialog;
    return old;
}

void RoundTimeToStep(CTimeOfDay& time, int step, int type)
{
    // Also keeps a step of 0 from reaching the divisions below.
    if (step <= 0 || time.IsEmpty()) return;
    // 64 bits wide, so that adding a very large step from the settings cannot overflow.
    long long m = static_cast<long long>(time.GetHour()) * 60 + time.GetMinute();
    switch (type) {
        // Adding step - 1 before the integer division rounds up but leaves exact multiples alone:
        // with step 15, 481 (8:01) becomes 495 (8:15), while 480 stays 480.
        case 0: m = (m + step - 1) / step * step; break;
        case 1: m = m / step * step; break;
        // With step 5, 482 (8:02) goes to 480 and 483 (8:03) to 485.
        case 2: m = (m + step / 2) / step * step; break;
        default: break;
    }
    // Rounding up may reach midnight: 23:58 with step 5 gives 1440, which is held at 1439 (23:59)
    // because the date is not moved along.
    m = std::clamp<long long>(m, 0, 1439);
    time.SetTime(static_cast<int>(m / 60), static_cast<int>(m % 60));
}

BookingSettings BookingSettings::Read()
{
    CGlobalDaten g;
    BookingSettings s;
    // Only the upper end is limited: 300 is read as 60. A stored 0 or less passes through, and
    // AskBooking takes it as no window.
    s.windowSeconds = g.GetInt("CheckinMelden", 1) ? std::min(g.GetInt("CheckinSekunden", 5), kMaxConfirmSeconds) : 0;
    s.roundIn = g.GetInt("AnmeldenRunden", 0) != 0;
    s.inType = g.GetInt("AnmeldenRundenTyp", 2);
    s.inStep = g.GetInt("AnmeldenRundenMinuten", 5);
    s.roundOut = g.GetInt("AbmeldenRunden", 0) != 0;
    s.outType = g.GetInt("AbmeldenRundenTyp", 2);
    s.outStep = g.GetInt("AbmeldenRundenMinuten", 5);
    s.checkoutNote = g.GetInt("CheckoutNotiz", 0) != 0;
    return s;
}

BOOL AskBooking(CMitarbeiter& employee, CWnd* parent, BOOL checkIn, BOOL quiet, const CDate& date,
                const CTimeOfDay& moment, BookingStep& step)
{
    step = BookingStep();
    step.checkIn = checkIn;
    step.date = date;
    step.time = moment;
    const BookingSettings s = BookingSettings::Read();
    // A check-in needs no stamp and no clash search. The quiet flag is not consulted here, and the
    // note the window returns is dropped.
    if (checkIn) {
        if (s.roundIn) RoundTimeToStep(step.time, s.inStep, s.inType);
        if (s.windowSeconds <= 0) return TRUE;
        CString note;
        return g_confirm(parent, PromptFor(employee, TRUE, step.time, s.windowSeconds), note) == IDOK;
    }
    const CDate& stampDate = employee.m_dateCheckIn;
    const CTimeOfDay& stampTime = employee.m_timeCheckIn;
    // Without a complete stamp there is no stay to book; this case returns without a message.
    if (stampDate.IsEmpty() || stampTime.IsEmpty()) return FALSE;
    // A check-in rounded up may lie up to a step ahead; a stamp further ahead was made before
    // the clock was put back: no stay can be booked from it, and it is not thrown away.
    if (IsStampAhead(stampDate, stampTime, date, moment, s)) {
        CLangString text;
        text.Format(IDS_STAMP_IN_FUTURE, employee.GetNameFirstLast().GetString(), stampDate.Format().GetString(),
                    stampTime.Format().GetString());
        GetUiServices().ShowMessageBox(text, MB_ICONEXCLAMATION);
        return FALSE;
    }
    // Rounding may bring the end onto the stamp itself: checked in at 8:03 and rounded to 8:05,
    // then out at 8:04, also rounded to 8:05. StoreBooking then makes no entry.
    if (s.roundOut) RoundTimeToStep(step.time, s.outStep, s.outType);
    // Time typed for the stay before the check-in would be paid twice: told, never cut off.
    TimeClash clash;
    if (FindEntryClash(*employee.GetBase(), employee, 0, {stampDate, stampTime, step.date, step.time}, clash))
        step.overlap = NameClashEntry(clash);
    if (s.windowSeconds > 0 && !quiet) {
        BookingPrompt prompt = PromptFor(employee, FALSE, step.time, s.windowSeconds);
        prompt.withNote = s.checkoutNote;
        if (!step.overlap.IsEmpty()) {
            CLangString line;
            line.Format(IDS_CHECKOUT_OVERLAP, step.overlap.GetString());
            prompt.overlap = line;
            // Keeps TellBookingOverlap from reporting the same entry again after the booking.
            step.overlapShown = TRUE;
        }
        CString typed;
        if (g_confirm(parent, prompt, typed) != IDOK) return FALSE;
        if (s.checkoutNote) step.note = typed;
    }
    return TRUE;
}

BOOL StoreBooking(CMitarbeiter& employee, const BookingStep& step, DWORD* pEntryId)
{
    // Cleared first, so that 0 afterwards means no entry was stored. CCardRouter relies on this to
    // know whether there is an entry to take back.
    if (pEntryId) *pEntryId = 0;
    if (step.checkIn) {
        employee.m_dateCheckIn = step.date;
        employee.m_timeCheckIn = step.time;
        return TRUE;
    }
    // A check-out not later than the stamp stores no entry but still succeeds, and the stamp is
    // cleared below.
    if (After(step.date, step.time, employee.m_dateCheckIn, employee.m_timeCheckIn)) {
        CZeitItem entry;
        entry.m_dateFrom = employee.m_dateCheckIn;
        entry.m_timeFrom = employee.m_timeCheckIn;
        entry.m_dateTo = step.date;
        entry.m_timeTo = step.time;
        entry.m_nEmployeeId = employee.GetRecordId();
        entry.m_bWage = employee.m_bWage;
        entry.m_nWage = employee.m_nWage;
        if (employee.m_bAutoBreak) {
            // Read before a break is set on the entry, so it is the gross length on which the
            // rules decide.
            const int gross = entry.GetNetMinutes();
            // As stored now: another station may have changed the rules.
            CPausenregeln& rules = *GetPausenregeln();
            rules.LoadIfChanged();
            // The break never exceeds the stay: if the rules gave 30 minutes for a stay of 20, 20
            // would be stored.
            entry.m_nBreak = std::min(gross, rules.GetBreakMinutes(gross));
        }
        entry.SetNote(step.note.IsEmpty() ? employee.GetDefaultNote() : step.note);
        if (!entry.Insert()) {
            // The stamp stays, so the check-out can be repeated; a file error was shown already.
            if (entry.GetLastStatus() != VAR_FILE_ERROR) {
                CLangString text;
                text.LoadString(IDS_CHECKOUT_NOT_STORED);
                GetUiServices().ShowMessageBox(text, MB_ICONEXCLAMATION);
            }
            return FALSE;
        }
        if (pEntryId) *pEntryId = entry.GetRecordId();
    }
    // Reached only when the entry is stored or none was due. Clearing the stamp earlier would lose
    // the start of the stay if Insert failed.
    employee.m_dateCheckIn = CDate();
    employee.m_timeCheckIn.Clear();
    return TRUE;
}

void TellBookingOverlap(const CMitarbeiter& employee, const BookingStep& step)
{
    if (step.checkIn || step.overlap.IsEmpty() || step.overlapShown) return;
    CLangString text;
    text.Format(IDS_CHECKOUT_OVERLAP_BOX, employee.GetNameFirstLast().GetString(), step.overlap.GetString());
    GetUiServices().ShowMessageBox(text, MB_ICONEXCLAMATION);
}

BOOL CMitarbeiter::CheckIn(CWnd* parent)
{
    CDate date;
    CTimeOfDay time;
    // Taken before the window opens, so the time it stays open does not shift the booking.
    Now(date, time);
    return CheckIn(parent, date, time);
}

BOOL CMitarbeiter::CheckIn(CWnd* parent, const CDate& date, const CTimeOfDay& moment)
{
    BookingStep step;
    return AskBooking(*this, parent, TRUE, FALSE, date, moment, step) && StoreBooking(*this, step);
}

BOOL CMitarbeiter::CheckOut(CWnd* parent, BOOL quiet)
{
    CDate date;
    CTimeOfDay time;
    Now(date, time);
    return CheckOut(parent, quiet, date, time);
}

BOOL CMitarbeiter::CheckOut(CWnd* parent, BOOL quiet, const CDate& date, const CTimeOfDay& moment, DWORD* pEntryId)
{
    // StoreBooking resets the id as well, but it is not reached when AskBooking refuses.
    if (pEntryId) *pEntryId = 0;
    BookingStep step;
    if (!AskBooking(*this, parent, FALSE, quiet, date, moment, step) || !StoreBooking(*this, step, pEntryId))
        return FALSE;
    TellBookingOverlap(*this, step);
    return TRUE;
}
