// Small functions that run a reusable dialog or open an outside document and hand back a simple
// result.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/types.h"

class CDate;
class CWnd;

// The calendar dialog on the date (an empty date opens on today); TRUE and the chosen date after
// OK, FALSE and the date unchanged otherwise.
BOOL PickDate(CDate& date);
// The manual of the current language, "handbuch" + suffix + "/index.htm", opened by the shell:
// the one installed beside the program, else the one in the base folder (TRUE whatever the
// shell answers). Neither there: a message names both places, FALSE.
BOOL ShowManual();
// The same with the program's folder given.
BOOL ShowManualFrom(LPCTSTR programFolder);
// The folder suffix of a language's manual: "" (German), "_nl", "_com", "_fr", "_es", "_it", "_pl".
LPCTSTR ManualSuffix(int language);
// The version number (string 130) as "%03d" with a point before its last two digits: "1.14".
CString GetVersionText();
CString FormatVersion(int number);
// The welcome dialog; its check box writes the profile value "Welcome" 0, its manual button opens
// the manual. TRUE.
BOOL ShowWelcome(CWnd* parent);
// The calculator; after OK its result in hundredths (cut after two decimals) or in thousandths
// (rounded half away from zero). FALSE on cancel, and when the result does not fit 32 bits.
BOOL PickAmountCents(int& value);
BOOL PickAmountThousandths(int& value);
// The conversions of the calculator's result text.
BOOL ResultToCents(const CString& text, int& value);
BOOL ResultToThousandths(const CString& text, int& value);
