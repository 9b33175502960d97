/*
 * Derives the regional defaults from the Windows user locale. ReadFromLocale first resets the
 * record, then overwrites it value by value, with the two lookup functions turning the date
 * pattern and the locale id into the program's own numbers.
 */
#include "core/lang/LocaleDefaults.h"

#include <cstring>

namespace {

struct CountryEntry
{
    int country;
    LCID lcids[3];
    const char* currency;
};

const CountryEntry kCountries[] = {
    {1, {1030}, "DKK"},
    {2, {2060, 2067}, "EUR"},
    {3, {1043, 1122}, "EUR"},
    {4, {3081}, "AUD"},
    {5, {10249}, "USD"},
    {6, {3084, 4105}, "CAD"},
    {7, {9225}, "EUR"},
    {8, {16393}, "INR"},
    {9, {6153}, "EUR"},
    {10, {8201}, "JMD"},
    {11, {17417}, "MYR"},
    {12, {5129}, "NZD"},
    {13, {13321}, "PHP"},
    {14, {18441}, "SGD"},
    {15, {7177}, "ZAR"},
    {16, {11273}, "TTD"},
    {17, {2057}, "GBP"},
    {18, {1033}, "USD"},
    {19, {1036}, "EUR"},
    {20, {1134, 4103, 5132}, "EUR"},
    {21, {2055, 2064, 4108}, "CHF"},
    {22, {3079}, "EUR"},
    {23, {5127}, "CHF"},
    {24, {1032}, "EUR"},
    {25, {1040}, "EUR"},
    {26, {1044, 2068}, "NKR"},
    {27, {1045}, "EUR"},
    {28, {1035}, "EUR"},
    {29, {1034, 3082}, "EUR"},
    {30, {1053}, "SEK"},
    {31, {1055}, "TRY"},
};

}  // namespace

int CountryOfLocaleId(LCID lcid, LPCTSTR* currency)
{
    if (currency) *currency = nullptr;
    // Unused lcids slots are zero, so without this test an id of 0 would match the first entry and
    // return country 1.
    if (lcid == 0) return 0;
    for (const CountryEntry& e : kCountries)
        for (LCID id : e.lcids)
            if (id == lcid) {
                if (currency) *currency = e.currency;
                return e.country;
            }
    return 0;
}

// The first letter gives the field order and the separator the variant: "dd.MM.yyyy" gives 0,
// "dd/MM/yyyy" 2, "M/d/yyyy" 3 and "yyyy-MM-dd" 5. A null or empty pattern gives 0.
int DateFormatOfPattern(LPCTSTR pattern)
{
    const char* p = pattern ? pattern : "";
    char sep = std::strchr(p, '/') ? '/' : std::strchr(p, '-') ? '-' : '.';
    switch (p[0]) {
        case 'y':
        case 'Y':
            return 5;
        case 'm':
        case 'M':
            return sep == '-' ? 4 : sep == '/' ? 3 : 0;
        default:
            return sep == '.' ? 0 : sep == '-' ? 1 : 2;
    }
}

void CLocaleDefaults::Reset()
{
    m_nCountry = 0;
    m_nDateFormat = 0;
    m_strCurrency = "EUR";
    m_chDecimal = ',';
}

BOOL CLocaleDefaults::ReadFromLocale()
{
    Reset();
    char buffer[101];
    int n = GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, buffer, sizeof buffer);
    // The count includes the terminating null, so this refuses a failed call (0) and patterns
    // shorter than three characters.
    if (n - 1 < 3) return FALSE;
    m_nDateFormat = DateFormatOfPattern(buffer);

    // Only whether the language name can be read matters; its text is not used.
    if (GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SISO639LANGNAME, buffer, sizeof buffer) <= 0) return FALSE;

    LPCTSTR currency = nullptr;
    m_nCountry = CountryOfLocaleId(GetUserDefaultLCID(), &currency);
    if (currency) m_strCurrency = currency;

    // If this read fails, the comma from Reset stays and the result is still TRUE.
    if (GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buffer, sizeof buffer) > 0)
        m_chDecimal = std::strcmp(buffer, ".") == 0 ? '.' : ',';
    return TRUE;
}
