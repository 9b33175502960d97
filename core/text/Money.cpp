#include "core/text/Money.h"

#include "core/text/Tokenizer.h"
#include "platform/base/ZeroPadded.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <string>

namespace {

CString& Currency()
{
    static CString currency("EUR");
    return currency;
}

char g_separator = '.';

// "%03d " (or "%04d " when negative) with the separator before the last two digits, then the
// trailer.
CString FormatAmount(int cents, LPCTSTR trailer)
{
    CString text;
    text.Format(cents < 0 ? "%04d " : "%03d ", cents);
    text.Insert(text.GetLength() - 3, DecimalSeparator());
    text += trailer ? trailer : "";
    return text;
}

int Saturate(LONGLONG v)
{
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The leading number by the C library's rule (blanks, a sign, digits), in 64 bits, saturated.
LONGLONG LeadingNumber(const CString& s)
{
    int i = 0;
    while (i < s.GetLength() && IsAnsiSpace(static_cast<unsigned char>(s[i]))) ++i;
    bool negative = false;
    if (i < s.GetLength() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    LONGLONG v = 0;
    for (; i < s.GetLength() && IsDigit(s[i]); ++i)
        if (v < LONGLONG(1) << 40) v = v * 10 + (s[i] - '0');
    return negative ? -v : v;
}

// The reading of the plain rule: split at "." when there is one, else at ","; the second field's
// leading number is the fraction (times 10 when the field has fewer than two characters).
int ParsePlain(const CString& text)
{
    CTokenizer fields(text, text.Find('.') >= 0 ? "." : ",");
    LONGLONG whole = LeadingNumber(fields.GetAt(0));
    if (fields.m_nCount < 2) return Saturate(whole * 100);
    CString second = fields.GetAt(1);
    LONGLONG fraction = LeadingNumber(second);
    if (second.GetLength() < 2) fraction *= 10;
    bool negative = whole < 0 || (whole == 0 && fields.GetAt(0).Find('-') >= 0);
    return Saturate(negative ? whole * 100 - fraction : whole * 100 + fraction);
}

}  // namespace

CString CurrencySymbol(LPCTSTR text)
{
    if (text) Currency() = text;
    return Currency();
}

char DecimalSeparator(LPCTSTR text)
{
    if (text && *text) g_separator = text[0];
    return g_separator;
}

CString FormatMoney(int cents)
{
    return FormatAmount(cents, Currency());
}

CString FormatMoney64(LONGLONG cents)
{
    std::string text;
    AppendMoney64(text, cents);
    return CString(std::move(text));
}

namespace {

// The amount's digits, at least three (so that one whole digit stands before the separator),
// the sign in front and the separator before the last two; the end.
char* WriteAmount(char* p, LONGLONG cents)
{
    char* end = ansi_format::WriteZeroPadded(p, cents, cents < 0 ? 4 : 3);
    end[0] = end[-1];
    end[-1] = end[-2];
    end[-2] = DecimalSeparator();
    return end + 1;
}

}  // namespace

void AppendMoney64(std::string& out, LONGLONG cents)
{
    char text[4 + ansi_format::kZeroPaddedRoom + 2];
    char* p = WriteAmount(text, cents);
    *p++ = ' ';
    out.append(text, static_cast<size_t>(p - text));
    out += Currency().View();
}

CString FormatCents(int cents, LPCTSTR unit)
{
    std::string text;
    AppendCents(text, cents, unit);
    return CString(std::move(text));
}

void AppendCents(std::string& out, int cents, LPCTSTR unit)
{
    char text[4 + ansi_format::kZeroPaddedRoom + 2];
    out.append(text, static_cast<size_t>(WriteAmount(text, cents) - text));
    if (unit && *unit) {
        out += ' ';
        out += unit;
    }
}

CString FormatNumberUnit(LONG number, LPCTSTR unit)
{
    CString text;
    text.Format("%ld %s", number, unit ? unit : "");
    return text;
}

CString FormatMoneyForEdit(int cents, LPCTSTR unit)
{
    return FormatAmount(cents, unit);
}

int ParseMoney(LPCTSTR input, char separator)
{
    CString text;
    for (const char* p = input ? input : ""; *p; ++p)
        if (IsDigit(*p) || *p == ',' || *p == '.' || *p == '-' || *p == '+') text += *p;
    const char other = separator == '.' ? ',' : '.';
    const char point = separator == '.' ? '.' : ',';

    // The other separator groups thousands when exactly three digits follow it.
    CString normal;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] != other) {
            normal += text[i];
            continue;
        }
        int digits = 0;
        while (i + 1 + digits < text.GetLength() && IsDigit(text[i + 1 + digits])) ++digits;
        if (digits != 3) normal += point;
    }
    int points = 0;
    for (int i = 0; i < normal.GetLength(); ++i) points += normal[i] == point ? 1 : 0;
    if (points > 1) return ParsePlain(text);  // no one reading: as the plain rule reads it

    int at = normal.Find(point);
    CString first = at < 0 ? normal : normal.Left(at);
    LONGLONG whole = LeadingNumber(first);
    if (at < 0) return Saturate(whole * 100);
    CString decimals;
    for (int i = at + 1; i < normal.GetLength() && IsDigit(normal[i]); ++i) decimals += normal[i];
    LONGLONG fraction = 0;
    if (decimals.GetLength() >= 1) fraction = (decimals[0] - '0') * 10;
    if (decimals.GetLength() >= 2) fraction += decimals[1] - '0';
    if (decimals.GetLength() >= 3 && decimals[2] >= '5') fraction += 1;  // half away from zero
    bool negative = whole < 0 || (whole == 0 && first.Find('-') >= 0);
    return Saturate(negative ? whole * 100 - fraction : whole * 100 + fraction);
}

double RoundTo2Decimals(double x)
{
    double scaled = x * 1000.0;
    if (scaled > static_cast<double>(INT_MAX) || scaled < static_cast<double>(INT_MIN)) return x;
    int a = static_cast<int>(scaled);
    return ((a < 0 ? a - 5 : a + 5) / 10) / 100.0;
}

int ParseTrailingNumber(LPCTSTR input)
{
    CString text(input);
    int k = text.GetLength() - 1;
    while (k >= 0 && !IsDigit(text[k])) --k;
    if (k < 0) return 0;
    // Up to ten digits or blanks leftwards from the last digit.
    for (int taken = 0; k >= 0 && taken < 10 && (IsDigit(text[k]) || text[k] == ' '); ++taken) --k;
    return Saturate(LeadingNumber(text.Mid(k + 1)));
}

CString FormatFixed4(LONGLONG amount, LPCTSTR unit)
{
    bool negative = amount < 0;
    ULONGLONG v = negative ? 0 - static_cast<ULONGLONG>(amount) : static_cast<ULONGLONG>(amount);
    CString decimals;
    decimals.Format("%04I64u", static_cast<ULONGLONG>(v % 10000));
    while (decimals.GetLength() > 2 && decimals[decimals.GetLength() - 1] == '0')
        decimals = decimals.Left(decimals.GetLength() - 1);
    CString text;
    text.Format("%s%I64u.%s", negative ? "-" : "", static_cast<ULONGLONG>(v / 10000), decimals.GetString());
    if (unit && *unit) {
        text += ' ';
        text += unit;
    }
    return text;
}

BOOL IsTwoDecimalExact(double x)
{
    return std::fabs(x - RoundTo2Decimals(x)) < 0.002;
}

int RoundToInt(double x)
{
    return static_cast<int>(x * 10 + 5) / 10;
}
