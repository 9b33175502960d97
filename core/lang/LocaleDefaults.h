// The defaults the program takes once from the user's locale: the date format, the currency, the
// decimal separator and a country number from which the default public-holiday region follows.
#pragma once

#include "platform/base/afx.h"

class CLocaleDefaults
{
public:
    CLocaleDefaults() { Reset(); }

    // Country 0, date format 0, "EUR", ",".
    void Reset();
    // Fills the record from the user's locale; FALSE when its short date pattern or language
    // cannot be read (what was read until then stays).
    BOOL ReadFromLocale();

    int m_nCountry;         // 0 = none of the listed countries, else 1-31
    int m_nDateFormat;      // 0-5
    CString m_strCurrency;  // three-letter code
    char m_chDecimal;       // ',' or '.'
};

// The country number and currency of a Windows locale id (country 0 and null for other ids).
int CountryOfLocaleId(LCID lcid, LPCTSTR* currency);
// The date-format index (0-5) of a short date pattern.
int DateFormatOfPattern(LPCTSTR pattern);
