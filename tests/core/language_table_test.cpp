/*
 * Checks how a language file is read into the process-wide table and looked up again by its German
 * text, along with the user's language settings, the entity conversion and the defaults taken from
 * the locale. The file tests write a few lines into a temporary folder, load them through the
 * shared table and compare what a lookup returns for a German text and a language number.
 * Language, date format, base folder and profile store belong to the whole process, so the fixture
 * saves them before each test and puts them back afterwards, and it empties the table. The last
 * tests work on plain values or on objects of their own and need no fixture.
 */
#include "core/files/Folders.h"
#include "core/lang/LangString.h"
#include "core/lang/LanguageTable.h"
#include "core/lang/LocaleDefaults.h"
#include "core/ui/UiServices.h"

#include "tests/platform_base/ScopedEnv.h"
#include "tests/platform_base/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class LanguageFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_env.PinUser(m_tmp.Path());
        m_oldLanguage = CurrentLanguage();
        m_oldDateFormat = GetDateFormatIndex();
        m_oldBase = GetBaseFolder();
        // Saved before the three setters below change the shared store. The member is an object,
        // not a reference, so TearDown can assign it back over the store as a whole.
        m_oldStore = AfxGetProfileStore();
        AfxGetProfileStore().SetRegistryKey("Tessavolmark");
        AfxGetProfileStore().SetProfileName("Velmorant");
        AfxGetProfileStore().SetAppName("Velmorant");
        GetRecordingUiServices().Reset();
    }
    void TearDown() override
    {
        CurrentLanguage(m_oldLanguage);
        SetDateFormatIndex(m_oldDateFormat);
        SetBaseFolder(m_oldBase);
        AfxGetProfileStore() = m_oldStore;
        // The table outlives the test. Rows left in it would still translate texts in the next
        // test, which may expect German.
        GetLanguageTable().Clear();
        GetRecordingUiServices().Reset();
    }
    // Loads a language file of the given bytes.
    void LoadFile(const std::string& bytes)
    {
        m_tmp.WriteFile("lang_quendal.ini", bytes);
        // A failed ASSERT_TRUE leaves only this helper, not the test that called it. The checks
        // after LoadFile then still run on whatever the table holds.
        ASSERT_TRUE(GetLanguageTable().Load(m_tmp.Path("lang_quendal.ini").c_str()));
    }
    // The language number counts the fields of a row: 0 is the German text, 2 the second field
    // after it. The copy into a std::string makes EXPECT_EQ compare characters with the literals.
    std::string T(const char* german, int language) const
    {
        return std::string(GetLanguageTable().Translate(german, language));
    }

    // Declared before m_env and therefore destroyed after it, so the folder outlives the
    // environment object that was given its path.
    TempFolder m_tmp;
    ScopedEnv m_env;
    int m_oldLanguage = 0;
    int m_oldDateFormat = 0;
    CString m_oldBase;
    CRegistryStore m_oldStore;
};

TEST_F(LanguageFileTest, RowsFieldsAndKeys)
{
    LoadFile(
        "item=Datum##Date\r\n"
        "ITEM=Name#Naam#Name#Nom#Nombre#Nome#Nazwisko#extra\r\n"
        "item =Zeit#Tijd\r\n"
        "item=#Leer#Empty\r\n"
        "no equals sign\r\n"
        "other=Zeit#x\r\n"
        "item=Zwei\\nZeilen#Twee\\tregels\n"
        "item=Ende#Einde\r");
    CLanguageTable& table = GetLanguageTable();
    EXPECT_TRUE(table.IsLoaded());
    // Of the eight lines only Datum, Name, Zwei/Zeilen and Ende become rows. The blank before the
    // equals sign, the empty German text, the missing equals sign and the key "other" each cost a
    // line its row.
    EXPECT_EQ(4, table.GetRowCount());
    EXPECT_EQ("Date", T("Datum", 2));
    EXPECT_EQ("Datum", T("Datum", 1)) << "empty field";
    EXPECT_EQ("Datum", T("Datum", 3)) << "missing field";
    EXPECT_EQ("Nazwisko", T("NAME", 6)) << "the German key without regard to case";
    EXPECT_EQ("Zeit", T("Zeit", 1)) << "a blank before = belongs to the key";
    // The file holds a backslash and a letter. Reading turns the pair into one control character,
    // in the German key as well as in the translation, so the lookup has to pass the real newline.
    EXPECT_EQ("Twee\tregels", T("Zwei\nZeilen", 1));
    EXPECT_EQ("Name", T("Name", 0));
    // The line has a text at position 7, "extra", yet German comes back: the last language read
    // from this row is 6.
    EXPECT_EQ("Name", T("Name", 7));
    EXPECT_EQ("Unbekannt", T("Unbekannt", 2));
    EXPECT_EQ("Einde", T("Ende", 1)) << "a carriage return at the end is removed";
}

// A translation that would read other arguments than the German text never reaches a format
// call: it is refused on reading, and the German text shows.
TEST_F(LanguageFileTest, TranslationsWithOtherConversionsAreRefusedOnReading)
{
    LoadFile(
        "item=Seite %d von %d##Page %d of %d#Page %d sur %s#P\xe1gina %d\r\n"
        "item=Fehlercode: %lu##Error code: %s#Code : %lu\r\n"
        "item=Rabatt in %##Discount in %#Remise en %%\r\n"
        "item=Zeit##Time %s\r\n");
    // Each field is judged by itself. The refused French and Spanish texts of this row do not cost
    // it the English one, which takes the same two ints as the German text.
    EXPECT_EQ("Page %d of %d", T("Seite %d von %d", 2));
    EXPECT_EQ("Seite %d von %d", T("Seite %d von %d", 3)) << "a text for an int";
    EXPECT_EQ("Seite %d von %d", T("Seite %d von %d", 4)) << "an argument missing";
    EXPECT_EQ("Fehlercode: %lu", T("Fehlercode: %lu", 2)) << "a text for a number";
    EXPECT_EQ("Code : %lu", T("Fehlercode: %lu", 3));
    EXPECT_EQ("Discount in %", T("Rabatt in %", 2)) << "a text that is never formatted";
    EXPECT_EQ("Rabatt in %", T("Rabatt in %", 3)) << "%% is no stray %";
    EXPECT_EQ("Zeit", T("Zeit", 2)) << "an argument added";
    CurrentLanguage(2);
    CLangString text;
    // Format takes its text by the current language, hence the switch to 2 before it. The German
    // text is "Zusatzfeld %d", and the argument fills its number.
    text.Format(IDS_ZUSATZFELD, 2);
    EXPECT_EQ("Zusatzfeld 2", std::string(text)) << "no row: German";
}

TEST_F(LanguageFileTest, Utf8ModeEntitiesAndItsSwitch)
{
    // After the utf8=1 line, fields are split at tabs and the text ends up in cp1252: the bytes C3
    // BC become FC in the key, and &#250; becomes FA. A # is then an ordinary character, as in
    // Raute#Zeichen.
    LoadFile(
        "item=Vor#Voor#Before\r\n"
        "utf8=1\r\n"
        "item=Men\xC3\xBC\tMenu\tMenu\tMen&#250;\r\n"
        "item=Caf&#233;\t&#65;B\tPfeil \xE2\x86\x92\r\n"
        "item=Raute#Zeichen\tHash\r\n"
        "utf8=0\r\n"
        "item=Noch\tNog\r\n");
    EXPECT_EQ("Voor", T("Vor", 1)) << "lines before the switch are split at #";
    EXPECT_EQ("Men\xFA", T("Men\xFC", 3));
    EXPECT_EQ("B", T("Caf\xE9", 1)) << "an entity below 128 disappears";
    EXPECT_EQ("Pfeil ?", T("Caf\xE9", 2)) << "outside cp1252";
    EXPECT_EQ("Hash", T("Raute#Zeichen", 1));
    EXPECT_EQ("Nog", T("Noch", 1)) << "a later 0 does not switch back";
}

TEST_F(LanguageFileTest, AByteOrderMarkHidesTheSwitchOnTheFirstLine)
{
    // The three mark bytes become part of the first key, so it is not "utf8" and the mode stays
    // off. The next line is split at #, which leaves the tab inside the English field.
    LoadFile("\xEF\xBB\xBFutf8=1\r\nitem=Ja#Ja#Yes\tno\r\n");
    EXPECT_EQ("Yes\tno", T("Ja", 2));
}

TEST_F(LanguageFileTest, AFileOfAnotherFormatLoadsNoRows)
{
    // The file saved as UTF-16: no line holds "item=" in single bytes.
    std::string utf16 = "\xFF\xFE";
    // Two bytes for each character, low byte first. The zero after each letter is what keeps
    // "item=" from being found.
    for (char c : std::string("item=Datum#Datum#Date\r\n")) {
        utf16 += c;
        utf16 += '\0';
    }
    LoadFile(utf16);
    // LoadFile has already asserted that Load succeeded. A file without usable rows is no error,
    // unlike a file that cannot be found.
    EXPECT_EQ(0, GetLanguageTable().GetRowCount());
    CurrentLanguage(2);
    CLangString s;
    ASSERT_TRUE(s.LoadString(IDS_ZUSATZFELD));
    EXPECT_EQ("Zusatzfeld %d", std::string(s));
}

TEST_F(LanguageFileTest, MissingFileShowsTheFileErrorAndTheBaseFolderIsTried)
{
    SetBaseFolder(m_tmp.Path().c_str());
    m_tmp.WriteFile("lang_quendal.ini", "item=Datum##Date\r\n");
    EXPECT_TRUE(GetLanguageTable().Load("lang_quendal.ini")) << "found in the base folder";
    EXPECT_EQ("Date", T("Datum", 2));

    EXPECT_FALSE(GetLanguageTable().Load("missing.ini"));
    // The Datum row loaded above is gone: a failed load leaves the table empty instead of keeping
    // the former rows.
    EXPECT_EQ(0, GetLanguageTable().GetRowCount());
    auto calls = GetRecordingUiServices().TakeCalls();
    // One call in all, so the first load, which found its file in the base folder, showed no box.
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(UiCallKind::ShowMessageBox, calls[0].kind);
    EXPECT_EQ(MB_ICONEXCLAMATION, calls[0].type);
    // The box names the file where it was looked for last, in the base folder.
    EXPECT_EQ("<strong>Dateifehler</strong><br>Beim Zugriff auf die Datei:<br>" + m_tmp.Path("missing.ini") +
                  "<br>ist ein Fehler aufgetreten.<br><br>Datei nicht gefunden (Fehler Nr.2)",
              std::string(calls[0].text));
}

// A bare name is looked for beside the program, then in the current folder, then in the base
// folder: the program started from another folder on a base folder elsewhere finds the file it
// was installed with.
TEST_F(LanguageFileTest, TheFileIsFoundBesideTheProgramThenInTheCurrentThenInTheBaseFolder)
{
    namespace fs = std::filesystem;
    for (const char* folder : {"program", "cwd", "base"}) fs::create_directories(m_tmp.Path(folder));
    // The current folder belongs to the whole process and TearDown does not restore it. The test
    // does so in its last line, and an ASSERT before that line would return too early.
    const fs::path oldCwd = fs::current_path();
    fs::current_path(m_tmp.Path("cwd"));
    SetBaseFolder(m_tmp.Path("base").c_str());
    const std::string program = m_tmp.Path("program");
    struct Place
    {
        const char* folder;
        const char* english;
    };
    const Place places[] = {{"program", "Date (program)"}, {"cwd", "Date (current)"}, {"base", "Date (base)"}};
    // Each place gets its own English text, so the translation tells which of the three files was
    // read.
    for (const Place& p : places)
        m_tmp.WriteFile(std::string(p.folder) + "/lang_quendal.ini", std::string("item=Datum##") + p.english + "\r\n");
    // Each pass removes the file it has just read, so the next pass has to fall through to the
    // next place. After the third pass none is left and the load fails.
    for (const Place& p : places) {
        SCOPED_TRACE(p.folder);
        EXPECT_TRUE(GetLanguageTable().Load("lang_quendal.ini", program.c_str()));
        EXPECT_EQ(p.english, T("Datum", 2));
        fs::remove(m_tmp.Path(std::string(p.folder) + "/lang_quendal.ini"));
    }
    EXPECT_FALSE(GetLanguageTable().Load("lang_quendal.ini", program.c_str()));
    EXPECT_EQ((std::vector<CString>{CString((program + "/lang_quendal.ini").c_str()), CString("lang_quendal.ini"),
                                    CString(m_tmp.Path("base/lang_quendal.ini").c_str())}),
              CLanguageTable::Places("lang_quendal.ini", program.c_str()));
    EXPECT_EQ(std::vector<CString>{CString("/etc/lang.ini")}, CLanguageTable::Places("/etc/lang.ini", program.c_str()))
        << "a path from the root is read there only";
    fs::current_path(oldCwd);
}

TEST_F(LanguageFileTest, SettingsOfTheUser)
{
    m_env.PinLocale("en_US.UTF-8");
    m_tmp.WriteFile("lang_quendal.ini", "item=Datum##Date\r\n");
    const std::string file = m_tmp.Path("lang_quendal.ini");
    CurrentLanguage(0);
    SetDateFormatIndex(0);
    CRegistryStore& store = AfxGetProfileStore();

    // Only the language is stored, no date format. That is the case in which the format comes from
    // the locale and is written back.
    store.WriteProfileInt("Velmorant", "Language", 2);
    EXPECT_TRUE(LoadLanguageSettings(file.c_str()));
    EXPECT_EQ(2, CurrentLanguage());
    EXPECT_EQ(3, GetDateFormatIndex()) << "month/day/year from the locale";
    EXPECT_EQ(3u, store.GetProfileInt("Velmorant", "DateFormat", 0)) << "written back";
    EXPECT_EQ("Date", T("Datum", CurrentLanguage()));
    EXPECT_FALSE(LoadLanguageSettings(file.c_str())) << "nothing changed";

    // A language whose file is missing falls back to German.
    EXPECT_TRUE(LoadLanguageSettings(m_tmp.Path("gone.ini").c_str()));
    EXPECT_EQ(0, CurrentLanguage());

    // Both values differ from those stored so far, 2 and 3, so the checks below can only pass if
    // saving wrote them.
    CurrentLanguage(3);
    SetDateFormatIndex(5);
    SaveLanguageSettings();
    EXPECT_EQ(3u, store.GetProfileInt("Velmorant", "Language", 0));
    EXPECT_EQ(5u, store.GetProfileInt("Velmorant", "DateFormat", 0));
}

TEST(Entities, DecodeAndEncode)
{
    // A lone & stays, and an unfinished &# at the end is dropped. &#233 also counts without its
    // semicolon at the end of the text. Codes below 128 vanish: &#12x;y loses everything up to the
    // semicolon and leaves y.
    struct Case
    {
        const char* text;
        const char* decoded;
    } cases[] = {
        {"Caf&#233;", "Caf\xC3\xA9"}, {"&#65;x", "x"},  {"&#8364; 5", "\xE2\x82\xAC 5"},   {"a&b &#", "a&b "},
        {"&#233", "\xC3\xA9"},        {"&#12x;y", "y"}, {"&#128512;", "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        CString s(c.text);
        DecodeEntitiesToUtf8(s);
        EXPECT_EQ(c.decoded, std::string(s)) << c.text;
    }
    // The bytes 80 and FF start no UTF-8 character here and are dropped, while the z between them
    // stays.
    CString s("Caf\xC3\xA9 \xE2\x82\xAC \x80z\xFF");
    EncodeUtf8AsEntities(s);
    EXPECT_EQ("Caf&#233; &#8364; z", std::string(s));
}

TEST(LocaleDefaults, FromTheLocaleName)
{
    // The last two names cannot be read: the result is FALSE, yet the members hold usable German
    // values. Country 0 alone does not show a failure, since de_DE gives it with TRUE.
    struct Case
    {
        const char* lang;
        BOOL ok;
        int format;
        int country;
        const char* currency;
        char decimal;
    } cases[] = {
        {"de_DE.UTF-8", TRUE, 0, 0, "EUR", ','},  {"en_US.UTF-8", TRUE, 3, 18, "USD", '.'},
        {"sv_SE.UTF-8", TRUE, 5, 30, "SEK", ','}, {"en_GB.UTF-8", TRUE, 2, 17, "GBP", '.'},
        {"de_AT.UTF-8", TRUE, 0, 22, "EUR", ','}, {"de_CH.UTF-8", TRUE, 0, 21, "CHF", '.'},
        {"nl_NL", TRUE, 1, 3, "EUR", ','},        {"da_DK.UTF-8", TRUE, 1, 1, "DKK", ','},
        {"C.UTF-8", FALSE, 0, 0, "EUR", ','},     {"", FALSE, 0, 0, "EUR", ','},
    };
    ScopedEnv env;
    for (const Case& c : cases) {
        env.PinLocale(c.lang);
        // A new object for each name, so that a failed read cannot show the values of the case
        // before.
        CLocaleDefaults d;
        EXPECT_EQ(c.ok, d.ReadFromLocale()) << c.lang;
        EXPECT_EQ(c.format, d.m_nDateFormat) << c.lang;
        EXPECT_EQ(c.country, d.m_nCountry) << c.lang;
        EXPECT_EQ(c.currency, std::string(d.m_strCurrency)) << c.lang;
        EXPECT_EQ(c.decimal, d.m_chDecimal) << c.lang;
    }
    LPCTSTR currency = nullptr;
    // 3079 gives the country and currency that de_AT gave above, and 2055 those of de_CH.
    EXPECT_EQ(22, CountryOfLocaleId(3079, &currency));
    EXPECT_STREQ("EUR", currency);
    EXPECT_EQ(21, CountryOfLocaleId(2055, &currency));
    EXPECT_STREQ("CHF", currency);
    EXPECT_EQ(0, CountryOfLocaleId(1031, &currency)) << "German is not in the table";
    // The pointer still held "CHF" from the call before, so a miss must clear it.
    EXPECT_EQ(nullptr, currency);

    // With dots the order of day and month does not count: MM.dd.yyyy gives 0 as dd.MM.yyyy does.
    // A year in front gives 5, with dashes or dots and also with a capital Y.
    struct Pattern
    {
        const char* pattern;
        int format;
    } patterns[] = {{"dd.MM.yyyy", 0}, {"dd-MM-yyyy", 1}, {"dd/MM/yyyy", 2}, {"MM/dd/yyyy", 3},
                    {"MM-dd-yyyy", 4}, {"MM.dd.yyyy", 0}, {"yyyy-MM-dd", 5}, {"Yyyy.MM.dd", 5}};
    for (const Pattern& p : patterns) EXPECT_EQ(p.format, DateFormatOfPattern(p.pattern)) << p.pattern;
}

}  // namespace

namespace {

TEST(LanguageTable, OfferedLanguages)
{
    // A table of its own, so that offering language 3 does not change the shared one. Nothing is
    // loaded into it: which languages are offered does not depend on a file.
    CLanguageTable table;
    EXPECT_TRUE(table.IsAvailable(0));
    EXPECT_TRUE(table.IsAvailable(2));
    EXPECT_FALSE(table.IsAvailable(3));
    table.SetAvailable(3, TRUE);
    EXPECT_TRUE(table.IsAvailable(3));
    EXPECT_FALSE(table.IsAvailable(7));
    EXPECT_FALSE(table.IsLoaded());
}

}  // namespace
