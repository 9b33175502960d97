/*
 * Tests dates against an inclusive range, words the range as text and keeps one shared range for
 * the whole program. Callers get that one by reference, so a change made through it shows at the
 * next call.
 */
#include "core/values/Period.h"

#include "platform/base/Time.h"

CPeriod::CPeriod()
{
    m_end.SetToday();
    m_start = m_end - 30;
}

void CPeriod::SetStart(int day, int month, int year)
{
    m_start.m_nDay = day;
    m_start.m_nMonth = month;
    m_start.m_nYear = year;
}

BOOL CPeriod::Contains(const CDate& date) const
{
    return !date.IsEmpty() && date >= m_start && date <= m_end;
}

CString CPeriod::Format() const
{
    CString text;
    const bool sameMonth = m_start.GetYear() == m_end.GetYear() && m_start.Month() == m_end.Month();
    if (m_start.Day() == 1 && m_end.Day() == m_end.GetDaysInMonth() && sameMonth) {
        // GetMonthName counts from 0: January, month 1, is asked for as 0.
        text.Format("%s %04d", GetMonthName(m_start.Month() - 1), m_start.GetYear());
    } else if (m_start.Day() == 1 && m_start.Month() == 1 && m_end.Day() == 31 && m_end.Month() == 12 &&
               m_start.GetYear() == m_end.GetYear()) {
        text.Format("%04d", m_start.GetYear());
    } else {
        text.Format("%s - %s", m_start.Format(), m_end.Format());
    }
    return text;
}

CPeriod& GetViewPeriod()
{
    // The lambda runs at the first call only, so the period keeps later edits and does not follow
    // a change of month.
    static CPeriod period = [] {
        CPeriod p;
        SYSTEMTIME st;
        GetLocalTime(&st);
        p.SetStart(1, st.wMonth, st.wYear);
        p.SetEnd(CDate(31, st.wMonth, st.wYear));
        return p;
    }();
    return period;
}
