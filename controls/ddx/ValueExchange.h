// Dialog data exchange of the program's own values: times and dates in edits, numbers with a
// unit, numbers chosen in combo boxes by item data or by item text. None reports an error:
// text that does not read gives the empty value (dates, times) or the value listed.
#pragma once

#include "core/values/Date.h"
#include "core/values/TimeOfDay.h"
#include "platform/ui/afxwin.h"

// Loading: CTimeOfDay::Format (empty for the empty time); saving: up to 63 characters read by
// CTimeOfDay::Parse, the empty time when empty or unreadable.
void DDX_TimeOfDay(CDataExchange* pDX, int nIDC, CTimeOfDay& value);
// The same with CDate::Format and CDate::Parse under the current date-format setting.
void DDX_Date(CDataExchange* pDX, int nIDC, CDate& value);
// Saving: an empty date shows the warning box and fails the exchange.
void DDV_Date(CDataExchange* pDX, const CDate& value);

// "%d %s" of the value and the unit; saving reads the leading number (the unit is ignored).
void DDX_IntUnit(CDataExchange* pDX, int nIDC, int& value, LPCTSTR unit);
void DDX_UIntUnit(CDataExchange* pDX, int nIDC, UINT& value, LPCTSTR unit);
// As DDX_IntUnit; a negative value shows empty text, and empty text reads as -1.
void DDX_IntUnitOrNone(CDataExchange* pDX, int nIDC, int& value, LPCTSTR unit);
// "%.2lf %s"; saving reads the number with "," taken as ".".
void DDX_DoubleUnit(CDataExchange* pDX, int nIDC, double& value, LPCTSTR unit);
// As DDX_DoubleUnit; -1 or less shows empty text, and empty text reads as -1.
void DDX_DoubleUnitOrNone(CDataExchange* pDX, int nIDC, double& value, LPCTSTR unit);
// A number in hundredths (tenths) shown with two (one) decimals and the decimal separator.
void DDX_Hundredths(CDataExchange* pDX, int nIDC, int& value, LPCTSTR unit);
void DDX_Tenths(CDataExchange* pDX, int nIDC, int& value, LPCTSTR unit);
// A 64-bit amount in ten-thousandths (FormatFixed4); saving scales the decimals to four places.
void DDX_Amount64(CDataExchange* pDX, int nIDC, LONGLONG& value, LPCTSTR unit);
// Limits the edit to size - 1 characters (when its limit differs), then exchanges the buffer.
void DDX_TextLimit(CDataExchange* pDX, int nIDC, LPTSTR buffer, int size);

// The first item whose item data (value part: item data >> 8) or text read as a number equals
// the value; -1 when none.
int FindComboItemData(CWnd* pCombo, int value);
int FindBitmapComboItem(CWnd* pCombo, UINT value, BOOL bByValuePart);
int FindComboNumber(CWnd* pCombo, int value);

// Selects the item carrying the value (no selection when none); saving gives the selected
// item's data, -1 when nothing is selected.
void DDX_CBItemData(CDataExchange* pDX, int nIDC, int& value);
void DDX_CBItemDataUInt(CDataExchange* pDX, int nIDC, UINT& value);
// DDX_CBItemData, or with the flag by the value part; 0 when nothing is selected.
void DDX_CBItemDataOrValue(CDataExchange* pDX, int nIDC, int& value, BOOL bByValuePart);
// By the number written in the item text; saving with no selection leaves the value.
void DDX_CBNumber(CDataExchange* pDX, int nIDC, int& value);
// A picture combo (CBitmapCombo) by the value part of its items: loading selects the first item
// of that value (none when no item has it), saving gives the chosen item's value, 0 when nothing
// is chosen. DDX_BitmapComboValue is the same exchange under the name the record dialogs use.
void DDX_BitmapCombo(CDataExchange* pDX, int nIDC, int& value);
void DDX_BitmapComboValue(CDataExchange* pDX, int nIDC, int& value);
