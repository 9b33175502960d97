// The user's locale as the Windows locale calls give it, from the locale name of the environment
// through a built-in table (not from the C library's locale data, which a machine may lack).
//
// The name is read as "ll_CC" from LC_ALL, else the category's own variable (LC_TIME for the date
// pattern, LC_NUMERIC for the decimal separator), else LANG; "de_DE.UTF-8@euro" reads as de_DE, a
// bare language ("de") as its main country. The C and POSIX locales and names not in the table
// have no locale values: GetLocaleInfo fails and GetUserDefaultLCID answers 0.
#pragma once

#include "platform/base/types.h"

using LCID = DWORD;
using LCTYPE = DWORD;

inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;

inline constexpr LCTYPE LOCALE_ILANGUAGE = 0x0001;  // the locale id, 4 hexadecimal digits
inline constexpr LCTYPE LOCALE_SDECIMAL = 0x000E;
inline constexpr LCTYPE LOCALE_STHOUSAND = 0x000F;
inline constexpr LCTYPE LOCALE_SINTLSYMBOL = 0x0015;  // ISO 4217 currency code
inline constexpr LCTYPE LOCALE_SSHORTDATE = 0x001F;
inline constexpr LCTYPE LOCALE_SISO639LANGNAME = 0x0059;
inline constexpr LCTYPE LOCALE_SISO3166CTRYNAME = 0x005A;

// The locale id of the user's locale, 0 when it has none.
LCID GetUserDefaultLCID();
inline LCID GetSystemDefaultLCID()
{
    return GetUserDefaultLCID();
}
// Copies the value with its zero; returns the characters written including the zero, or, with
// size 0, the size needed. 0 on failure (ERROR_INVALID_PARAMETER for an unknown locale or type,
// ERROR_INSUFFICIENT_BUFFER when the buffer is too small).
int GetLocaleInfo(LCID locale, LCTYPE type, LPTSTR buffer, int size);
