// Day counts in tenths of a working day as text, and the red cell mark-up of the lists.
#pragma once

#include "platform/base/CString.h"

// value / 10 with the current decimal separator and one decimal; without bAlwaysDecimal a whole
// number shows no decimal (120 gives "12", 125 "12,5", -5 "-0,5").
void FormatTenths(int value, CString& out, BOOL bAlwaysDecimal);
CString FormatTenths(int value, BOOL bAlwaysDecimal);
// "<red>" before the text.
CString FormatRed(LPCTSTR text);
