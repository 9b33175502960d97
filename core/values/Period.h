// A date range with inclusive bounds, and the view period shared by the lists.
#pragma once

#include "core/values/Date.h"

class CWnd;

class CPeriod
{
public:
    CDate m_start;
    CDate m_end;

    // The last 30 days up to today.
    CPeriod();

    CDate GetStart() const { return m_start; }
    CDate GetEnd() const { return m_end; }
    // Stores the numbers as they are, without validation or clipping.
    void SetStart(int day, int month, int year);
    void SetEnd(const CDate& end) { m_end = end; }

    // Not empty, not before the start, not after the end: an empty start sets no lower bound,
    // an empty end admits no date.
    BOOL Contains(const CDate& date) const;
    // "Januar 2012" for a whole month, "2012" for a whole year, else "from - to".
    CString Format() const;
    // Runs the period dialog; defined with the dialog in the controls library.
    BOOL Edit(CWnd* parent);
};

// The period of the time list, the journal and the monthly list; the current month at first use.
CPeriod& GetViewPeriod();
