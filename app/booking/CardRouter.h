// The road of a card number from the reader to the booking: a registered receiver gets it
// unchanged; otherwise it names an employee, who is checked out when present and checked in when
// not. One guard covers card and button bookings, so a stay never gives two entries: while a
// booking runs (behind its confirmation window), a repeat of the card being booked or waiting is
// dropped and any other card waits and is booked afterwards, in the order of arrival.
#pragma once

#include "app/booking/CardLookup.h"
#include "platform/ui/afxwin.h"

#include <deque>
#include <functional>

class CMitarbeiter;

class CCardRouter
{
public:
    // The window that gets card numbers instead of the booking (not owned); null for none.
    CWnd* m_pCardReceiver = nullptr;
    // Called on the user-interface thread after an employee was booked and written back.
    std::function<void(DWORD employeeId)> m_onBooked;

    // WM_CARDNUMBER (wParam the reader's port, lParam the card number); parent of the windows.
    void OnCardNumber(CWnd* parent, WPARAM port, LPARAM number);

    // A booking by button: FALSE (nothing done) while another booking runs. Otherwise it checks
    // the employee in or out as CheckIn/CheckOut do (quiet for a check-out without window),
    // writes the record back after TRUE, then books the cards that arrived meanwhile.
    BOOL BookEmployee(CMitarbeiter& employee, CWnd* parent, BOOL quiet = FALSE);

    BOOL IsBusy() const { return m_bBusy; }
    size_t GetWaitingCount() const { return m_waiting.size(); }
    // The station's card-number lookup that card bookings go through.
    CCardLookup& GetLookup() { return m_lookup; }

private:
    using BookedCallback = std::function<void(DWORD employeeId)>;
    // A card waiting for the running booking, with the callback set when it arrived: the caller
    // that set it may take it away before the card is booked.
    struct Waiting
    {
        ULONGLONG card;
        BookedCallback onBooked;
    };
    void BookCard(CWnd* parent, ULONGLONG number, const BookedCallback& onBooked);
    BOOL Book(CMitarbeiter& employee, CWnd* parent, BOOL quiet, const BookedCallback& onBooked);
    void DrainWaiting(CWnd* parent);

    BOOL m_bBusy = FALSE;
    ULONGLONG m_nCurrent = 0;  // the card being booked, 0 for a button booking
    std::deque<Waiting> m_waiting;
    CCardLookup m_lookup;
};

// The main window's router.
CCardRouter& GetCardRouter();
