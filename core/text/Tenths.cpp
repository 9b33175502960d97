/*
 * Turns a count of tenths into decimal text and puts a colour mark before a text.
 */
#include "core/text/Tenths.h"

#include "core/text/Money.h"

void FormatTenths(int value, CString& out, BOOL bAlwaysDecimal)
{
    // Widened so that the smallest int can be negated below.
    const long long v = value;
    const long long q = v / 10;
    const long long r = v % 10;
    if (!bAlwaysDecimal && r == 0) {
        out.Format("%d", static_cast<int>(q));
        return;
    }
    const char c = DecimalSeparator();
    const long long a = v < 0 ? -v : v;
    // The minus is written as text because the whole part of -5 is 0 and would lose the sign.
    out.Format(v < 0 ? "-%d%c%d" : "%d%c%d", static_cast<int>(a / 10), c, static_cast<int>(a % 10));
}

CString FormatTenths(int value, BOOL bAlwaysDecimal)
{
    CString out;
    FormatTenths(value, out, bAlwaysDecimal);
    return out;
}

CString FormatRed(LPCTSTR text)
{
    CString out;
    out.Format("<red>%s", text ? text : "");
    return out;
}
