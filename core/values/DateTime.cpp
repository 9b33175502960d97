/*
 * Pairs a date with a time of day; added hours and minutes carry into the date before days, months
 * and years follow.
 */
#include "core/values/DateTime.h"

CDateTime::CDateTime()
{
    m_date.SetToday();
    m_time.SetNow();
}

BOOL CDateTime::Add(int hours, int minutes, int days, int months, int years)
{
    if (m_date.IsEmpty()) return FALSE;
    if ((hours > 0 || minutes > 0) && !m_time.IsEmpty()) {
        const long long total =
            m_time.GetTotalMinutes() + (hours > 0 ? hours * 60LL : 0) + (minutes > 0 ? minutes : 0);
        // 23:30 plus 45 minutes is 1410 + 45 = 1455: the remainder 15 becomes 0:15 and the
        // quotient 1 moves the date on a day.
        m_time.SetTotalMinutes(static_cast<int>(total % 1440));
        m_date.AddDays(static_cast<int>(total / 1440));
    }
    if (days > 0 || months > 0 || years > 0)
        m_date.AddYearsMonthsDays(days > 0 ? days : 0, months > 0 ? months : 0, years > 0 ? years : 0);
    return TRUE;
}

int CDateTime::MinutesSince(const CDateTime& other) const
{
    if (m_date.IsEmpty() || other.m_date.IsEmpty()) return -1;
    int minutes = m_time.MinutesSince(other.m_time);
    if (other.m_date > m_date)
        minutes -= 1440;
    else if (other.m_date < m_date)
        minutes += 1440;
    return minutes;
}

int CDateTime::MinutesFromNow() const
{
    return MinutesSince(CDateTime());
}
