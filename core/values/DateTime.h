// A date with a time of day.
#pragma once

#include "core/values/Date.h"
#include "core/values/TimeOfDay.h"

class CDateTime
{
public:
    CDate m_date;
    CTimeOfDay m_time;

    // Today and the current time.
    CDateTime();

    // FALSE on an empty date. Hours and minutes move the time and carry each full day into the
    // date; then days, months and years move the date.
    BOOL Add(int hours, int minutes, int days, int months, int years);
    // This time minus the other's, a day's minutes off when the other date is later and on when
    // it is earlier (for dates at most one day apart); -1 when either date is empty.
    int MinutesSince(const CDateTime& other) const;
    // Minutes from now until this date and time.
    int MinutesFromNow() const;
};
