#include "app/booking/CardRouter.h"

#include "app/booking/Booking.h"
#include "app/booking/BookingIds.h"
#include "app/cardreader/CardReader.h"
#include "core/lang/LangString.h"
#include "core/records/Mitarbeiter.h"
#include "core/records/ZeitItem.h"
#include "core/ui/UiServices.h"
#include "platform/base/Time.h"

#include <algorithm>

namespace {

void Tell(UINT textId, const CMitarbeiter& employee)
{
    CLangString text;
    text.Format(textId, employee.GetNameFirstLast().GetString());
    GetUiServices().ShowMessageBox(text, MB_ICONEXCLAMATION);
}

void TellUnknownCard(ULONGLONG card)
{
    // The number as read, all 64 bits: the text's "%ld" stands for it.
    CLangString text;
    text.LoadString(IDS_CARD_NOT_FOUND);
    CString digits;
    digits.Format("%llu", card);
    text.Replace("%ld", digits);
    GetUiServices().ShowMessageBox(text, MB_ICONINFORMATION);
}

// What a booking decides on: absent, or present since a moment.
struct Stamp
{
    bool present = false;
    CDate date;
    CTimeOfDay time;

    bool operator==(const Stamp& o) const
    {
        return present == o.present && (!present || (date == o.date && time == o.time));
    }
};

Stamp StampOf(const CMitarbeiter& employee)
{
    Stamp stamp;
    stamp.present = employee.IsCheckedIn() != FALSE;
    if (stamp.present) {
        stamp.date = employee.m_dateCheckIn;
        stamp.time = employee.m_timeCheckIn;
    }
    return stamp;
}

}  // namespace

CCardRouter& GetCardRouter()
{
    static CCardRouter router;
    return router;
}

CCardRouter::Moment CCardRouter::Now()
{
    SYSTEMTIME st;
    GetLocalTime(&st);
    Moment m;
    m.date.SetDate(st.wDay, st.wMonth, st.wYear);
    m.time.SetTime(st.wHour, st.wMinute);
    return m;
}

void CCardRouter::OnCardNumber(CWnd* parent, WPARAM port, LPARAM number)
{
    if (number == 0) return;
    if (m_pCardReceiver && ::IsWindow(m_pCardReceiver->m_hWnd)) {
        ::PostMessage(m_pCardReceiver->m_hWnd, WM_CARDNUMBER, port, number);
        return;
    }
    const ULONGLONG card = static_cast<ULONGLONG>(number);
    const Waiting arrived{0, Now(), m_onBooked};
    DWORD id = 0;
    if (!m_lookup.Find(card, id)) {
        // Outside the guard: cards swiped while the message is open are booked at once.
        TellUnknownCard(card);
        return;
    }
    if (m_bBusy) {
        const bool repeat = id == m_nCurrent || std::any_of(m_waiting.begin(), m_waiting.end(),
                                                            [id](const Waiting& w) { return w.employeeId == id; });
        if (!repeat) m_waiting.push_back({id, arrived.swiped, arrived.onBooked});
        return;
    }
    m_bBusy = TRUE;
    // Held here: a card arriving inside this booking's window comes through a caller that sets
    // and clears m_onBooked around its own call.
    BookWaiting(parent, {id, arrived.swiped, arrived.onBooked});
    DrainWaiting(parent);
}

void CCardRouter::DrainWaiting(CWnd* parent)
{
    while (!m_waiting.empty()) {
        const Waiting next = std::move(m_waiting.front());
        m_waiting.pop_front();
        BookWaiting(parent, next);
    }
    m_nCurrent = 0;
    m_bBusy = FALSE;
}

void CCardRouter::BookWaiting(CWnd* parent, const Waiting& card)
{
    m_nCurrent = card.employeeId;
    // Loaded now: the booking before may have changed the record.
    CMitarbeiter employee;
    if (!employee.LoadById(card.employeeId)) return;
    Book(employee, parent, FALSE, card.swiped, card.onBooked);
}

namespace {

// The booking stored under the employee's record lock, from the record as it is stored now and
// only while its stamp is still the one decided on; the employee written back.
BOOL StoreLocked(CMitarbeiter& employee, DWORD id, const Stamp& decidedOn, const BookingStep& step,
                 const std::function<void(DWORD)>& onBooked)
{
    CVarBase& base = *employee.GetBase();
    CRecordLock lock(base, id);
    CMitarbeiter stored;
    if (!lock || !stored.LoadById(id)) {
        // A file error was shown already; a lock not had in time or a record gone is told here.
        if ((lock ? stored.GetLastStatus() : base.GetLastStatus()) != VAR_FILE_ERROR)
            Tell(IDS_BOOKING_TAKEN_BACK, employee);
        return FALSE;
    }
    CopyStoredRecord(employee, stored);
    if (!(StampOf(employee) == decidedOn)) {
        if (onBooked) onBooked(id);  // the row shows the other station's booking
        return FALSE;
    }
    DWORD entryId = 0;
    if (!StoreBooking(employee, step, &entryId)) return FALSE;
    if (!employee.Update()) {
        // The record keeps its stamp: an entry already stored would be booked again by the next
        // check-out, so it is taken back.
        if (entryId != 0) {
            CZeitItem entry;
            const BOOL takenBack = entry.LoadById(entryId) && entry.Delete();
            Tell(takenBack ? IDS_BOOKING_TAKEN_BACK : IDS_BOOKING_HALF_STORED, employee);
        } else if (employee.GetLastStatus() != VAR_FILE_ERROR) {
            Tell(IDS_BOOKING_TAKEN_BACK, employee);
        }
        return FALSE;
    }
    return TRUE;
}

}  // namespace

BOOL CCardRouter::Book(CMitarbeiter& employee, CWnd* parent, BOOL quiet, const Moment& at,
                       const BookedCallback& onBooked)
{
    const DWORD id = employee.GetRecordId();
    m_nCurrent = id;
    const Stamp decidedOn = StampOf(employee);
    BookingStep step;
    if (!AskBooking(employee, parent, !employee.IsCheckedIn(), quiet, at.date, at.time, step)) return FALSE;
    // Another station may have booked the same employee while the window was open: the booking
    // goes on under the employee's record lock, from the record as it is stored now, and only
    // while its stamp is still the one decided on. Otherwise the card was a repeat there.
    if (!StoreLocked(employee, id, decidedOn, step, onBooked)) return FALSE;
    // Told once the lock is given back, so that a box left open holds up no other station.
    TellBookingOverlap(employee, step);
    if (onBooked) onBooked(id);
    return TRUE;
}

BOOL CCardRouter::BookEmployee(CMitarbeiter& employee, CWnd* parent, BOOL quiet)
{
    if (m_bBusy) {
        CLangString text;
        text.LoadString(IDS_BOOKING_BUSY);
        GetUiServices().ShowMessageBox(text, MB_ICONINFORMATION);
        return FALSE;
    }
    m_bBusy = TRUE;
    const BOOL ok = Book(employee, parent, quiet, Now(), BookedCallback(m_onBooked));
    DrainWaiting(parent);
    return ok;
}
