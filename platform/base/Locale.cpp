/*
 * Answers locale queries from a constant table, whose row is chosen either by the locale name in
 * the environment or by a numeric id. GetLocaleInfo picks the row, turns the requested field into
 * a string and hands it over under one set of size rules, while GetUserDefaultLCID returns only
 * the row's id. The environment is read again on each call and no result is kept, so a changed
 * variable shows at the next query.
 */
#include "platform/base/Locale.h"

#include "platform/base/WinError.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A row's name must have two letters, one separator and then the country, because GetLocaleInfo
// cuts it at fixed offsets. An lcid may occur twice (nb_NO and no_NO share 1044); a search by id
// then gives the upper row.
struct LocaleEntry
{
    const char* name;  // ll_CC
    LCID lcid;
    const char* shortDate;
    const char* decimal;
    const char* thousand;
    const char* currency;
};

// The locales the program knows, with the values a Windows installation gives them.
const LocaleEntry kLocales[] = {
    {"de_DE", 1031, "dd.MM.yyyy", ",", ".", "EUR"},  {"de_AT", 3079, "dd.MM.yyyy", ",", ".", "EUR"},
    {"de_CH", 2055, "dd.MM.yyyy", ".", "'", "CHF"},  {"de_LU", 4103, "dd.MM.yyyy", ",", ".", "EUR"},
    {"de_LI", 5127, "dd.MM.yyyy", ".", "'", "CHF"},  {"da_DK", 1030, "dd-MM-yyyy", ",", ".", "DKK"},
    {"nl_NL", 1043, "d-M-yyyy", ",", ".", "EUR"},    {"nl_BE", 2067, "d/MM/yyyy", ",", ".", "EUR"},
    {"fy_NL", 1122, "d-M-yyyy", ",", ".", "EUR"},    {"fr_FR", 1036, "dd/MM/yyyy", ",", " ", "EUR"},
    {"fr_BE", 2060, "dd-MM-yy", ",", ".", "EUR"},    {"fr_CA", 3084, "yyyy-MM-dd", ",", " ", "CAD"},
    {"fr_CH", 4108, "dd.MM.yyyy", ".", "'", "CHF"},  {"fr_LU", 5132, "dd/MM/yyyy", ",", ".", "EUR"},
    {"lb_LU", 1134, "dd.MM.yy", ",", ".", "EUR"},    {"it_IT", 1040, "dd/MM/yyyy", ",", ".", "EUR"},
    {"it_CH", 2064, "dd.MM.yyyy", ".", "'", "CHF"},  {"en_US", 1033, "M/d/yyyy", ".", ",", "USD"},
    {"en_GB", 2057, "dd/MM/yyyy", ".", ",", "GBP"},  {"en_AU", 3081, "d/MM/yyyy", ".", ",", "AUD"},
    {"en_CA", 4105, "dd/MM/yyyy", ".", ",", "CAD"},  {"en_NZ", 5129, "d/MM/yyyy", ".", ",", "NZD"},
    {"en_IE", 6153, "dd/MM/yyyy", ".", ",", "EUR"},  {"en_ZA", 7177, "yyyy/MM/dd", ".", ",", "ZAR"},
    {"en_JM", 8201, "dd/MM/yyyy", ".", ",", "JMD"},  {"en_BZ", 10249, "dd/MM/yyyy", ".", ",", "BZD"},
    {"en_TT", 11273, "dd/MM/yyyy", ".", ",", "TTD"}, {"en_PH", 13321, "M/d/yyyy", ".", ",", "PHP"},
    {"en_IN", 16393, "dd-MM-yyyy", ".", ",", "INR"}, {"en_MY", 17417, "d/M/yyyy", ".", ",", "MYR"},
    {"en_SG", 18441, "d/M/yyyy", ".", ",", "SGD"},   {"el_GR", 1032, "d/M/yyyy", ",", ".", "EUR"},
    {"es_ES", 3082, "dd/MM/yyyy", ",", ".", "EUR"},  {"fi_FI", 1035, "d.M.yyyy", ",", " ", "EUR"},
    {"nb_NO", 1044, "dd.MM.yyyy", ",", " ", "NOK"},  {"no_NO", 1044, "dd.MM.yyyy", ",", " ", "NOK"},
    {"nn_NO", 2068, "dd.MM.yyyy", ",", " ", "NOK"},  {"pl_PL", 1045, "dd.MM.yyyy", ",", " ", "PLN"},
    {"sv_SE", 1053, "yyyy-MM-dd", ",", " ", "SEK"},  {"tr_TR", 1055, "dd.MM.yyyy", ",", ".", "TRY"},
    {"pt_PT", 2070, "dd-MM-yyyy", ",", " ", "EUR"},  {"pt_BR", 1046, "dd/MM/yyyy", ",", ".", "BRL"},
    {"es_MX", 2058, "dd/MM/yyyy", ".", ",", "MXN"},  {"cs_CZ", 1029, "d.M.yyyy", ",", " ", "CZK"},
    {"hu_HU", 1038, "yyyy.MM.dd.", ",", " ", "HUF"}, {"ru_RU", 1049, "dd.MM.yyyy", ",", " ", "RUB"},
    {"ja_JP", 1041, "yyyy/MM/dd", ".", ",", "JPY"},
};

// The main country of a bare language name.
const char* const kMainCountry[][2] = {
    {"de", "de_DE"}, {"da", "da_DK"}, {"nl", "nl_NL"}, {"fr", "fr_FR"}, {"it", "it_IT"}, {"en", "en_US"},
    {"el", "el_GR"}, {"es", "es_ES"}, {"fi", "fi_FI"}, {"nb", "nb_NO"}, {"no", "nb_NO"}, {"nn", "nn_NO"},
    {"pl", "pl_PL"}, {"sv", "sv_SE"}, {"tr", "tr_TR"}, {"pt", "pt_PT"}, {"cs", "cs_CZ"}, {"hu", "hu_HU"},
    {"ru", "ru_RU"}, {"ja", "ja_JP"}, {"lb", "lb_LU"}, {"fy", "fy_NL"},
};

// The locale name of a category: LC_ALL, the category's variable, LANG.
std::string LocaleName(const char* category)
{
    // The first variable that is set and not empty decides, even when its name has no row:
    // LC_ALL=C with LANG=de_DE gives "C" and so no locale. A null category skips the middle step.
    for (const char* var : {"LC_ALL", category, "LANG"}) {
        if (!var) continue;
        const char* v = std::getenv(var);
        if (v && *v) return v;
    }
    return {};
}

// Takes its own copy of the name because it is normalised in place: "de-AT.UTF-8" is cut to
// "de-AT", then becomes "de_AT". The comparison is exact, so "de_at" finds nothing.
const LocaleEntry* FindByName(std::string name)
{
    size_t cut = name.find_first_of(".@");
    if (cut != std::string::npos) name.erase(cut);
    size_t dash = name.find('-');
    if (dash != std::string::npos) name[dash] = '_';
    // Only a name without a country is mapped; "de_XX" is not replaced by de_DE and ends as a null
    // result.
    if (name.find('_') == std::string::npos) {
        for (const auto& m : kMainCountry)
            if (name == m[0]) {
                name = m[1];
                break;
            }
    }
    for (const LocaleEntry& e : kLocales)
        if (name == e.name) return &e;
    return nullptr;
}

const LocaleEntry* FindByLcid(LCID lcid)
{
    for (const LocaleEntry& e : kLocales)
        if (e.lcid == lcid) return &e;
    return nullptr;
}

// Null for the id and the language and country names: these then follow LC_ALL and LANG alone, as
// GetUserDefaultLCID does.
const char* CategoryOf(LCTYPE type)
{
    switch (type) {
        case LOCALE_SSHORTDATE:
            return "LC_TIME";
        case LOCALE_SDECIMAL:
        case LOCALE_STHOUSAND:
            return "LC_NUMERIC";
        case LOCALE_SINTLSYMBOL:
            return "LC_MONETARY";
        default:
            return nullptr;
    }
}

}  // namespace

LCID GetUserDefaultLCID()
{
    const LocaleEntry* e = FindByName(LocaleName(nullptr));
    return e ? e->lcid : 0;
}

int GetLocaleInfo(LCID locale, LCTYPE type, LPTSTR buffer, int size)
{
    // The default ids are resolved per category, so one user can get fields of different rows:
    // LC_TIME=en_GB with LANG=de_DE gives the date "dd/MM/yyyy" but the decimal ",". An explicit
    // id ignores the environment.
    const LocaleEntry* e = locale == LOCALE_USER_DEFAULT || locale == LOCALE_SYSTEM_DEFAULT
                               ? FindByName(LocaleName(CategoryOf(type)))
                               : FindByLcid(locale);
    // A null buffer is accepted with size 0, since that call only asks for the length.
    if (!e || size < 0 || (size > 0 && !buffer)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string value;
    switch (type) {
        case LOCALE_ILANGUAGE: {
            static const char digits[] = "0123456789abcdef";
            // Highest digit first, with leading zeros: 1031 is 0x407 and gives "0407".
            for (int shift = 12; shift >= 0; shift -= 4) value += digits[(e->lcid >> shift) & 15];
            break;
        }
        case LOCALE_SDECIMAL:
            value = e->decimal;
            break;
        case LOCALE_STHOUSAND:
            value = e->thousand;
            break;
        case LOCALE_SINTLSYMBOL:
            value = e->currency;
            break;
        case LOCALE_SSHORTDATE:
            value = e->shortDate;
            break;
        case LOCALE_SISO639LANGNAME:
            value.assign(e->name, 2);
            break;
        case LOCALE_SISO3166CTRYNAME:
            value = e->name + 3;
            break;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
    }
    // Counts the closing zero, so "EUR" needs 4; with size 3 the call fails and leaves the buffer
    // untouched.
    const int needed = static_cast<int>(value.size()) + 1;
    if (size == 0) return needed;
    if (size < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, value.c_str(), static_cast<size_t>(needed));
    return needed;
}
