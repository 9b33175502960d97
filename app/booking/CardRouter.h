// The road of a card number from the reader to the booking: a registered receiver gets it
// unchanged; otherwise it names an employee, who is checked out when present and checked in when
// not. Every card is booked at the moment it was swiped, whenever its booking runs. One guard
// covers the bookings of found employees, by card and by button, so a stay never gives two
// entries: while a booking runs (behind its confirmation window), a card of the employee being
// booked or already waiting is dropped, and a card of any other employee waits and is booked
// afterwards, in the order of arrival. An unknown card's message holds nothing up. Between
// stations, a booking is stored under the employee's record lock and only while the stored stamp
// is still the one it was decided on; otherwise it was the other station's repeat and is dropped.
#pragma once

#include "app/booking/CardLookup.h"
#include "core/values/Date.h"
#include "core/values/TimeOfDay.h"
#include "platform/ui/afxwin.h"

#include <deque>
#include <functional>

class CMitarbeiter;

class CCardRouter
{
public:
    // The window that gets card numbers instead of the booking (not owned); null for none.
    CWnd* m_pCardReceiver = nullptr;
    // Called on the user-interface thread after an employee was booked and written back, and
    // after a booking dropped because another station had booked the employee meanwhile.
    std::function<void(DWORD employeeId)> m_onBooked;

    // WM_CARDNUMBER (wParam the reader's port, lParam the card number's 64 bits, unsigned; 0
    // is no number); parent of the windows.
    void OnCardNumber(CWnd* parent, WPARAM port, LPARAM number);

    // A booking by button: FALSE (nothing done, the user told) while another booking runs.
    // Otherwise it checks the employee in or out as CheckIn/CheckOut do (quiet for a check-out
    // without window), writes the record back after TRUE, then books the cards that arrived
    // meanwhile.
    BOOL BookEmployee(CMitarbeiter& employee, CWnd* parent, BOOL quiet = FALSE);

    BOOL IsBusy() const { return m_bBusy; }
    size_t GetWaitingCount() const { return m_waiting.size(); }
    // The station's card-number lookup that card bookings go through.
    CCardLookup& GetLookup() { return m_lookup; }

private:
    using BookedCallback = std::function<void(DWORD employeeId)>;
    struct Moment
    {
        CDate date;
        CTimeOfDay time;
    };
    // A card waiting for the running booking: its employee, when it was swiped, and the
    // callback set when it arrived (the caller that set it may take it away before the card is
    // booked).
    struct Waiting
    {
        DWORD employeeId;
        Moment swiped;
        BookedCallback onBooked;
    };
    void BookWaiting(CWnd* parent, const Waiting& card);
    BOOL Book(CMitarbeiter& employee, CWnd* parent, BOOL quiet, const Moment& at, const BookedCallback& onBooked);
    void DrainWaiting(CWnd* parent);
    static Moment Now();

    BOOL m_bBusy = FALSE;
    DWORD m_nCurrent = 0;  // the employee being booked
    std::deque<Waiting> m_waiting;
    CCardLookup m_lookup;
};

// The main window's router.
CCardRouter& GetCardRouter();
