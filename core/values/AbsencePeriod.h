// The absence year of the employee view: 1 January to 31 December of one year, kept for the run.
#pragma once

#include "core/values/Period.h"

// Set to the current year by the first employee view of a run (InitAbsencePeriod).
extern CPeriod g_AbsencePeriod;

// 1 January to 31 December of the year.
void SetAbsenceYear(int year);
// The current year, but only at the first call of a run.
void InitAbsencePeriod();
