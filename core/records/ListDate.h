// The date of a list cell read back from its text, for lists sorted by date.
#pragma once

#include "core/values/Date.h"

// The cell's date by the current date format: a single date, or the start of a range
// "from - to" whose start may lack its year ("24.12 - 6.1.2013" is 24.12.2012). The date is
// empty when the text does not read.
void ParseListDate(LPCTSTR text, CDate& date);
