#include "app/booking/CardRouter.h"

#include "app/booking/BookingIds.h"
#include "app/cardreader/CardReader.h"
#include "core/ui/UiServices.h"
#include "core/lang/LangString.h"
#include "core/records/Mitarbeiter.h"

#include <algorithm>

CCardRouter& GetCardRouter()
{
    static CCardRouter router;
    return router;
}

void CCardRouter::OnCardNumber(CWnd* parent, WPARAM port, LPARAM number)
{
    if (number <= 0) return;
    if (m_pCardReceiver && ::IsWindow(m_pCardReceiver->m_hWnd)) {
        ::PostMessage(m_pCardReceiver->m_hWnd, WM_CARDNUMBER, port, number);
        return;
    }
    const ULONGLONG card = static_cast<ULONGLONG>(number);
    if (m_bBusy) {
        const bool repeat = card == m_nCurrent || std::any_of(m_waiting.begin(), m_waiting.end(),
                                                              [card](const Waiting& w) { return w.card == card; });
        if (!repeat) m_waiting.push_back({card, m_onBooked});
        return;
    }
    m_bBusy = TRUE;
    // Held here: a card arriving inside this booking's window comes through a caller that sets
    // and clears m_onBooked around its own call.
    const BookedCallback onBooked = m_onBooked;
    BookCard(parent, card, onBooked);
    DrainWaiting(parent);
}

void CCardRouter::DrainWaiting(CWnd* parent)
{
    while (!m_waiting.empty()) {
        const Waiting next = std::move(m_waiting.front());
        m_waiting.pop_front();
        BookCard(parent, next.card, next.onBooked);
    }
    m_nCurrent = 0;
    m_bBusy = FALSE;
}

void CCardRouter::BookCard(CWnd* parent, ULONGLONG number, const BookedCallback& onBooked)
{
    m_nCurrent = number;
    DWORD id = 0;
    if (!m_lookup.Find(number, id)) {
        CLangString text;
        text.Format(IDS_CARD_NOT_FOUND, static_cast<long>(number));
        GetUiServices().ShowMessageBox(text, MB_ICONINFORMATION);
        return;
    }
    CMitarbeiter employee;
    if (!employee.LoadById(id)) return;
    Book(employee, parent, FALSE, onBooked);
}

BOOL CCardRouter::Book(CMitarbeiter& employee, CWnd* parent, BOOL quiet, const BookedCallback& onBooked)
{
    const BOOL present = employee.IsCheckedIn();
    const BOOL done = present ? employee.CheckOut(parent, quiet) : employee.CheckIn(parent);
    if (!done) return FALSE;
    if (!employee.Update()) return FALSE;
    if (onBooked) onBooked(employee.GetRecordId());
    return TRUE;
}

BOOL CCardRouter::BookEmployee(CMitarbeiter& employee, CWnd* parent, BOOL quiet)
{
    if (m_bBusy) return FALSE;
    m_bBusy = TRUE;
    m_nCurrent = 0;
    const BOOL ok = Book(employee, parent, quiet, BookedCallback(m_onBooked));
    DrainWaiting(parent);
    return ok;
}
