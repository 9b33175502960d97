// Check-in and check-out booking: the stamp in the employee record, its rounding, the
// confirmation window and the time entry a check-out makes. CMitarbeiter::CheckIn and CheckOut
// are declared with the record in the core and defined here, since they run a dialog.
#pragma once

#include "core/values/Date.h"
#include "core/values/TimeOfDay.h"

class CWnd;
class CMitarbeiter;

// Rounds a time of day in place to a step of minutes: type 0 up, 1 down, 2 to the nearest (half
// a step up); any other type and a step of 0 or less leave it. The result stays within 0:00-23:59.
void RoundTimeToStep(CTimeOfDay& time, int step, int type);

// An employee's picture in the booking window and the time-entry list: a man, a woman, else the
// neutral one (also for a salutation never chosen, which is stored as -1).
int PersonPictureOf(int salutation);

// The confirmation window's seconds ("CheckinSekunden"): the options take no more, and a stored
// value beyond is read as this, so that the window still confirms itself at an unattended
// terminal.
inline constexpr int kMaxConfirmSeconds = 60;

// The booking settings, read at every booking from the shared settings.
struct BookingSettings
{
    int windowSeconds = 5;  // 0: no confirmation window
    BOOL roundIn = FALSE;
    int inType = 2;
    int inStep = 5;
    BOOL roundOut = FALSE;
    int outType = 2;
    int outStep = 5;
    BOOL checkoutNote = FALSE;

    static BookingSettings Read();
};

// What the confirmation window is asked: check-in or check-out form, the name, picture, time,
// seconds and the note field. IDOK confirms; the note typed comes back.
struct BookingPrompt
{
    BOOL checkIn = TRUE;
    CString name;
    int icon = -1;
    CTimeOfDay time;
    int seconds = 5;
    BOOL withNote = FALSE;
    CString overlap;  // a check-out's stay over an entry stored already: the line that tells it
};
using BookingConfirm = INT_PTR (*)(CWnd* parent, const BookingPrompt& prompt, CString& note);
// Sets the function that shows the window (the dialog by default; tests put their own); null
// puts the dialog back. Returns the previous one.
BookingConfirm SetBookingConfirm(BookingConfirm confirm);

// A booking in its two steps, for a caller that makes sure between them that no other station
// booked the employee meanwhile (CMitarbeiter::CheckIn and CheckOut take both at once).
struct BookingStep
{
    BOOL checkIn = TRUE;
    CDate date;  // the moment, its time rounded
    CTimeOfDay time;
    CString note;  // typed in the check-out window
    // A check-out whose stay shares time with a stored entry: that entry, named. The stay is
    // stored whole all the same (a swipe is never cut), and the window tells it; without a
    // window, TellBookingOverlap does once the booking is stored.
    CString overlap;
    BOOL overlapShown = FALSE;
};
// Rounds the moment and asks the confirmation window (unless quiet or switched off). FALSE when
// the window was cancelled, and for a check-out without a complete stamp or with one ahead of the
// clock (the user is told); nothing is changed.
BOOL AskBooking(CMitarbeiter& employee, CWnd* parent, BOOL checkIn, BOOL quiet, const CDate& date,
                const CTimeOfDay& moment, BookingStep& step);
// A check-in sets the stamp; a check-out stores the time entry (when the moment lies after the
// stamp) and clears the stamp. FALSE when the entry could not be stored: the stamp stays.
BOOL StoreBooking(CMitarbeiter& employee, const BookingStep& step, DWORD* pEntryId = nullptr);
// After a stored check-out whose overlap no window showed: the box that names the entry it
// shares time with, so that the times can be put right. Not under the employee's lock.
void TellBookingOverlap(const CMitarbeiter& employee, const BookingStep& step);
