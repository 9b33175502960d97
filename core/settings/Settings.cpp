/*
 * Turns typed requests for shared settings into text reads and writes on the CGlobalDaten object
 * the caller passes in. A getter builds the key, from a fixed name, a column number or the station
 * name, and works out the default that applies when nothing is stored; the matching setter writes
 * under the same key. Lists of numbers travel as one comma-separated text, joined and split by the
 * helpers at the top. The only state kept here is the pair of locale defaults for currency and
 * decimal character, which lasts for the run unless it is reset.
 */
#include "core/settings/Settings.h"

#include "core/lang/LangString.h"
#include "core/lang/LocaleDefaults.h"
#include "core/settings/Station.h"
#include "core/text/Tokenizer.h"

#include <optional>

namespace {

// An empty optional means "not read from the locale yet", which differs from a locale that
// supplies an empty currency. The two members are filled independently, by whichever getter runs
// first.
struct LocaleSettingDefaults
{
    std::optional<CString> currency;
    std::optional<char> decimal;
};

LocaleSettingDefaults& LocaleCache()
{
    static LocaleSettingDefaults cache;
    return cache;
}

// The stem is used as the format string itself, so it must hold exactly one %d: "ListenFeld%d"
// with 3 gives "ListenFeld3".
CString IndexedKey(LPCTSTR stem, int index)
{
    CString key;
    key.Format(stem, index);
    return key;
}

CString JoinNumbers(const int* values, int count)
{
    CString text;
    for (int i = 0; i < count; ++i) {
        CString n;
        // The comma goes in front of every number but the first, so {4,7,0} becomes "4,7,0" with
        // no trailing separator.
        n.Format(i ? ",%d" : "%d", values[i]);
        text += n;
    }
    return text;
}

// The first min(fields, count) fields of a "," list as numbers (an empty field gives 0).
void ReadNumbers(const CString& text, int* values, int count)
{
    CTokenizer fields(text, ",");
    // Entries beyond the stored fields are left untouched, so callers must fill the array first.
    // Surplus stored fields are ignored.
    for (int i = 0; i < fields.m_nCount && i < count; ++i) values[i] = AnsiToInt(fields.GetAt(i));
}

// Guards the default tables: a negative column or one past the end gets the fallback instead of an
// access outside the array.
int ColumnDefault(const int* defaults, int count, int column, int otherwise)
{
    return column >= 0 && column < count ? defaults[column] : otherwise;
}

}  // namespace

CString StationKey(LPCTSTR stem)
{
    CString key;
    key.Format(stem, GetStationName().GetString());
    return key;
}

int GetMagCOM(CGlobalDaten& settings)
{
    return settings.GetInt(StationKey("MagCOM_%s"), 0);
}

void SetMagCOM(CGlobalDaten& settings, int port)
{
    settings.SetInt(StationKey("MagCOM_%s"), port);
}

void ResetLocaleSettingDefaults()
{
    // Assigning a fresh value empties both optionals, so the next getter asks the locale again.
    LocaleCache() = LocaleSettingDefaults();
}

CString GetWaehrung(CGlobalDaten& settings)
{
    LocaleSettingDefaults& cache = LocaleCache();
    // The default is worked out before the stored value is looked up, so the locale is read even
    // when the key exists.
    if (!cache.currency) {
        CLocaleDefaults locale;
        locale.ReadFromLocale();
        cache.currency = locale.m_strCurrency;
    }
    return settings.GetString("Waehrung", *cache.currency);
}

char GetKomma(CGlobalDaten& settings)
{
    LocaleSettingDefaults& cache = LocaleCache();
    if (!cache.decimal) {
        CLocaleDefaults locale;
        locale.ReadFromLocale();
        cache.decimal = locale.m_chDecimal;
    }
    // GetString takes its default as a zero-terminated text, so the single character needs a
    // terminator behind it.
    const char def[2] = {*cache.decimal, 0};
    CString text = settings.GetString("Komma", def);
    return text.IsEmpty() ? ',' : text[0];
}

void GetFields(CGlobalDaten& settings, int fields[kFieldCount])
{
    static const int kDefaults[kFieldCount] = {1, 2, 3, 4, 5, 0, 6, 7, 8, 10, 15};
    CString text = settings.GetString("FIELDS", "");
    // The defaults count only when nothing is stored. A shorter list is completed with zeros, not
    // defaults: "3,1" gives 3, 1 and then nine zeros.
    for (int i = 0; i < kFieldCount; ++i) fields[i] = text.IsEmpty() ? kDefaults[i] : 0;
    if (!text.IsEmpty()) ReadNumbers(text, fields, kFieldCount);
}

void SetFields(CGlobalDaten& settings, const int fields[kFieldCount])
{
    settings.SetString("FIELDS", JoinNumbers(fields, kFieldCount));
}

BOOL GetListenFeld(CGlobalDaten& settings, int column)
{
    static const int kDefaults[] = {1, 1, 1, 0, 0, 1};
    BOOL shown =
        settings.GetInt(IndexedKey("ListenFeld%d", column), ColumnDefault(kDefaults, 6, column, 1)) != 0;
    // Columns 0 and 1 read as shown even when 0 is stored for them; SetListenFeld does not refuse
    // that value.
    return shown || column == 0 || column == 1;
}

BOOL GetJournalFeld(CGlobalDaten& settings, int column)
{
    BOOL shown = settings.GetInt(IndexedKey("JournalFeld%d", column), 1) != 0;
    // The forced columns here are 1 to 3, so column 0 can be hidden, unlike in the other two lists
    // with forced columns.
    return shown || column == 1 || column == 2 || column == 3;
}

BOOL GetArbeitFeld(CGlobalDaten& settings, int column)
{
    static const int kDefaults[] = {1, 1, 0, 1, 1, 1, 0, 1};
    BOOL shown =
        settings.GetInt(IndexedKey("ArbeitFeld%d", column), ColumnDefault(kDefaults, 8, column, 1)) != 0;
    return shown || column == 0 || column == 1;
}

// No column is forced to show here, and one beyond the table is hidden by default, whereas
// GetListenFeld and GetArbeitFeld show it.
BOOL GetMitarbeiterListenFeld(CGlobalDaten& settings, int column)
{
    static const int kDefaults[] = {1, 1, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1};
    return settings.GetInt(IndexedKey("MitarbeiterListenFeld%d", column),
                           ColumnDefault(kDefaults, 15, column, 0)) != 0;
}

int GetListenColor(CGlobalDaten& settings, int column)
{
    return settings.GetInt(IndexedKey("ListenColor%d", column), column == 2 ? 2 : 0);
}

int GetListen2Color(CGlobalDaten& settings, int column)
{
    // Without a stored value, column 2 gets colour index 3, column 3 gets 1 and the others get 0.
    return settings.GetInt(IndexedKey("Listen2Color%d", column), column == 2 ? 3 : column == 3 ? 1 : 0);
}

int GetJournalColor(CGlobalDaten& settings, int column)
{
    return settings.GetInt(IndexedKey("JournalColor%d", column), column == 4 ? 2 : 0);
}

int GetArbeitColor(CGlobalDaten& settings, int column)
{
    static const int kDefaults[] = {0, 0, 0, 1, 3, 2, 0, 0};
    return settings.GetInt(IndexedKey("ArbeitColor%d", column), ColumnDefault(kDefaults, 8, column, 0));
}

void SetListenFeld(CGlobalDaten& s, int column, int value)
{
    s.SetInt(IndexedKey("ListenFeld%d", column), value);
}
void SetListenColor(CGlobalDaten& s, int column, int value)
{
    s.SetInt(IndexedKey("ListenColor%d", column), value);
}
void SetListen2Color(CGlobalDaten& s, int column, int value)
{
    s.SetInt(IndexedKey("Listen2Color%d", column), value);
}
void SetJournalFeld(CGlobalDaten& s, int column, int value)
{
    s.SetInt(IndexedKey("JournalFeld%d", column), value);
}
void SetJournalColor(CGlobalDaten& s, int column, int value)
{
    s.SetInt(IndexedKey("JournalColor%d", column), value);
}
void SetArbeitFeld(CGlobalDaten& s, int column, int value)
{
    s.SetInt(IndexedKey("ArbeitFeld%d", column), value);
}
void SetArbeitColor(CGlobalDaten& s, int column, int value)
{
    s.SetInt(IndexedKey("ArbeitColor%d", column), value);
}
void SetMitarbeiterListenFeld(CGlobalDaten& s, int column, int value)
{
    s.SetInt(IndexedKey("MitarbeiterListenFeld%d", column), value);
}

int GetArbeitstage(CGlobalDaten& settings, int* days)
{
    int values[7];
    settings.GetBitArray("Arbeitstage", values, 7, TRUE);
    // With no stored bytes, GetBitArray turns all seven days on, so this second read of the key
    // tells "nothing stored" from a stored week. Only then are Saturday and Sunday cleared, giving
    // 5 working days; a stored "127" has bits 0 to 6 set and keeps all 7.
    if (settings.GetString("Arbeitstage", "").IsEmpty()) values[5] = values[6] = 0;
    int count = 0;
    for (int i = 0; i < 7; ++i) {
        // Adding up the values counts the days only because each one is 0 or 1.
        count += values[i];
        if (days) days[i] = values[i];
    }
    return count;
}

void GetDruckenRand(CGlobalDaten& settings, int& left, int& top, int& right, int& bottom)
{
    CTokenizer fields(settings.GetString("DruckenRand", ""), ",");
    // The margins are taken together or not at all: "5,5,5" has three fields, so all four sides
    // become 10 and the stored values are dropped.
    if (fields.m_nCount < 4) {
        left = top = right = bottom = 10;
        return;
    }
    left = AnsiToInt(fields.GetAt(0));
    top = AnsiToInt(fields.GetAt(1));
    right = AnsiToInt(fields.GetAt(2));
    bottom = AnsiToInt(fields.GetAt(3));
}

void SetDruckenRand(CGlobalDaten& settings, int left, int top, int right, int bottom)
{
    CString text;
    text.Format("%d,%d,%d,%d", left, top, right, bottom);
    settings.SetString("DruckenRand", text);
}

CString GetZusatz(CGlobalDaten& settings, int index)
{
    CLangString caption;
    // The key counts from 0 and the caption from 1, so "Zusatz0" defaults to the caption with
    // number 1.
    caption.Format(IDS_ZUSATZFELD, index + 1);
    return settings.GetString(IndexedKey("Zusatz%d", index), caption);
}

void SetZusatz(CGlobalDaten& settings, int index, LPCTSTR text)
{
    settings.SetString(IndexedKey("Zusatz%d", index), text);
}

void GetImportFields(CGlobalDaten& settings, int fields[kImportFieldCount])
{
    // Marks every entry as unset first, so that a missing or short list leaves -1, distinct from a
    // stored 0: "4,7" gives 4, 7 and five times -1.
    for (int i = 0; i < kImportFieldCount; ++i) fields[i] = -1;
    CString text = settings.GetString("ImportFields", "");
    if (!text.IsEmpty()) ReadNumbers(text, fields, kImportFieldCount);
}

void SetImportFields(CGlobalDaten& settings, const int fields[kImportFieldCount])
{
    settings.SetString("ImportFields", JoinNumbers(fields, kImportFieldCount));
}
