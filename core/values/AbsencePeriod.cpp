/*
 * Keeps one shared period at a full calendar year; once initialised, later InitAbsencePeriod calls
 * leave the chosen year alone.
 */
#include "core/values/AbsencePeriod.h"

CPeriod g_AbsencePeriod;

void SetAbsenceYear(int year)
{
    g_AbsencePeriod.SetStart(1, 1, year);
    g_AbsencePeriod.SetEnd(CDate(31, 12, year));
}

void InitAbsencePeriod()
{
    static bool s_bDone = false;
    if (s_bDone) return;
    s_bDone = true;
    CDate today;
    today.SetToday();
    SetAbsenceYear(today.GetYear());
}
