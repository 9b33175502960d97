/*
 * Keeps the process-wide language and date-format index and carries both between memory and the
 * user's profile. Loading refills the translation table before it switches the language, so
 * lookups find the texts of the new choice. Saving writes whatever the globals hold then.
 */
#include "core/lang/Language.h"

#include "core/lang/LanguageTable.h"
#include "core/lang/LocaleDefaults.h"

namespace {

int g_language = 0;
int g_dateFormat = 0;

}  // namespace

int CurrentLanguage(int n)
{
    if (n >= 0 && n < kLanguageCount) g_language = n;
    return g_language;
}

void SetDateFormatIndex(int index)
{
    g_dateFormat = index;
}

int GetDateFormatIndex()
{
    return g_dateFormat;
}

BOOL LoadLanguageSettings(LPCTSTR languageFile)
{
    const int oldLanguage = CurrentLanguage();
    const int oldDateFormat = GetDateFormatIndex();
    CRegistryStore& store = AfxGetProfileStore();
    const CString section = AfxGetAppName();

    int language = static_cast<int>(store.GetProfileInt(section, "Language", 0));
    CLanguageTable& table = GetLanguageTable();
    table.Clear();
    // When the table cannot be loaded, German becomes current but the profile is not touched here;
    // it keeps the user's choice until SaveLanguageSettings writes the current one.
    if (language != 0 && !table.Load(languageFile)) language = 0;
    CurrentLanguage(language);

    int dateFormat = static_cast<int>(store.GetProfileInt(section, "DateFormat", -1));
    // A failed locale read also stores 0, so the next start no longer asks the locale.
    if (dateFormat < 0) {
        CLocaleDefaults locale;
        dateFormat = locale.ReadFromLocale() ? locale.m_nDateFormat : 0;
        store.WriteProfileInt(section, "DateFormat", dateFormat);
    }
    SetDateFormatIndex(dateFormat);
    return CurrentLanguage() != oldLanguage || GetDateFormatIndex() != oldDateFormat;
}

void SaveLanguageSettings()
{
    CRegistryStore& store = AfxGetProfileStore();
    const CString section = AfxGetAppName();
    store.WriteProfileInt(section, "Language", CurrentLanguage());
    store.WriteProfileInt(section, "DateFormat", GetDateFormatIndex());
}
