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
        const bool repeat =
            card == m_nCurrent || std::find(m_waiting.begin(), m_waiting.end(), card) != m_waiting.end();
        if (!repeat) m_waiting.push_back(card);
        return;
    }
    m_bBusy = TRUE;
    BookCard(parent, card);
    DrainWaiting(parent);
}

void CCardRouter::DrainWaiting(CWnd* parent)
{
    while (!m_waiting.empty()) {
        const ULONGLONG next = m_waiting.front();
        m_waiting.pop_front();
        BookCard(parent, next);
    }
    m_nCurrent = 0;
    m_bBusy = FALSE;
}

void CCardRouter::BookCard(CWnd* parent, ULONGLONG number)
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
    Book(employee, parent, FALSE);
}

BOOL CCardRouter::Book(CMitarbeiter& employee, CWnd* parent, BOOL quiet)
{
    const BOOL present = employee.GetCheckinDate().GetDay() > 0;
    const BOOL done = present ? employee.CheckOut(parent, quiet) : employee.CheckIn(parent);
    if (!done) return FALSE;
    if (!employee.Update()) return FALSE;
    if (m_onBooked) m_onBooked(employee.GetRecordId());
    return TRUE;
}

BOOL CCardRouter::BookEmployee(CMitarbeiter& employee, CWnd* parent, BOOL quiet)
{
    if (m_bBusy) return FALSE;
    m_bBusy = TRUE;
    m_nCurrent = 0;
    const BOOL ok = Book(employee, parent, quiet);
    DrainWaiting(parent);
    return ok;
}
