// Money and numbers: amounts are whole cents in an int; the currency text and the decimal
// separator are process-wide, set at start-up from the shared settings.
#pragma once

#include "platform/base/afx.h"

#include <string>

class CDataExchange;

// Sets the currency text when a text is given; returns it ("EUR" at start).
CString CurrencySymbol(LPCTSTR text = nullptr);
// Sets the separator to the text's first character when a text is given; returns it ("." at
// start).
char DecimalSeparator(LPCTSTR text = nullptr);

// "12,34 EUR": at least one whole digit, the separator, two decimals, a blank and the currency.
CString FormatMoney(int cents);
// FormatMoney of a 64-bit amount (the sums of long lists).
CString FormatMoney64(LONGLONG cents);
void AppendMoney64(std::string& out, LONGLONG cents);
// "12,34", then a blank and the unit when the unit is not empty.
CString FormatCents(int cents, LPCTSTR unit);
void AppendCents(std::string& out, int cents, LPCTSTR unit);
// "%ld %s".
CString FormatNumberUnit(LONG number, LPCTSTR unit);
// The text an amount edit shows: as FormatMoney with the unit in place of the currency.
CString FormatMoneyForEdit(int cents, LPCTSTR unit);
// Reads a typed amount (docs/settings-language-text.md): only 0-9 , . - + count; the separator
// is the decimal point, the other one a thousands separator when three digits follow it and a
// decimal point otherwise; more than two decimals round half away from zero; results beyond an
// int saturate.
int ParseMoney(LPCTSTR text, char separator);
inline int ParseMoney(LPCTSTR text)
{
    return ParseMoney(text, DecimalSeparator());
}

// Rounded to two decimals, halves away from zero as seen in the third decimal.
double RoundTo2Decimals(double x);
// The number formed by the digits at the end of the text ("Name 12" gives 12, no digits 0).
int ParseTrailingNumber(LPCTSTR text);
// A 64-bit amount in ten-thousandths: whole part, ".", two to four decimals, then " " and the
// unit when it is not empty.
CString FormatFixed4(LONGLONG amount, LPCTSTR unit);
// The value equals its two-decimal rounding within 0.002.
BOOL IsTwoDecimalExact(double x);
// (x * 10 + 5) div 10.
int RoundToInt(double x);

// An amount edit: shows FormatMoneyForEdit of the cents with the unit; saving reads the text with
// ParseMoney under the current separator. Defined with the exchanges in the control library.
void DDX_Money(CDataExchange* pDX, int nIDC, int& cents, LPCTSTR unit);
