#include "core/files/Folders.h"
#include "core/lang/LanguageTable.h"
#include "core/settings/GlobalDaten.h"
#include "core/settings/Settings.h"
#include "core/settings/Station.h"
#include "core/ui/UiServices.h"

#include "tests/platform_base/ExFatMount.h"
#include "tests/platform_base/FreeNameShim.h"
#include "tests/platform_base/ScopedEnv.h"
#include "tests/platform_base/TempFolder.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

int g_renameError = 0;

class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_env.PinUser(m_tmp.Path());
        m_oldBase = GetBaseFolder();
        SetBaseFolder(m_tmp.Path().c_str());
        std::filesystem::create_directory(m_tmp.Path("daten"));
        ResetLocaleSettingDefaults();
    }
    void TearDown() override
    {
        SetBaseFolder(m_oldBase);
        ResetLocaleSettingDefaults();
    }
    void Store(const std::string& lines) { m_tmp.WriteFile("daten/data.ini", "[GLOBAL]\r\n" + lines); }
    std::string File() const { return m_tmp.ReadFile("daten/data.ini"); }

    TempFolder m_tmp;
    ScopedEnv m_env;
    CString m_oldBase;
    CGlobalDaten m_settings;
};

TEST_F(SettingsTest, TypedValues)
{
    EXPECT_EQ(m_tmp.Path("daten/data.ini"), std::string(m_settings.GetFileName()));
    Store("Empty=\r\nMixed= 12ab\r\nLetters=abc\r\nNeg=-7\r\n");
    EXPECT_EQ(5, m_settings.GetInt("Empty", 5)) << "an empty value gives the default";
    EXPECT_EQ(12, m_settings.GetInt("mixed", 5));
    EXPECT_EQ(0, m_settings.GetInt("Letters", 5)) << "text that is no number reads as 0";
    EXPECT_EQ(-7, m_settings.GetInt("Neg", 5));
    EXPECT_EQ(5, m_settings.GetInt("Missing", 5));

    m_settings.SetInt("Jahresurlaub", 25);
    m_settings.SetDouble("D", 2.5);
    m_settings.SetULong("U", 4000000000u);
    EXPECT_EQ(25, CGlobalDaten().GetInt("JAHRESURLAUB", 0)) << "a second object reads the write at once";
    EXPECT_EQ("2.50", std::string(m_settings.GetString("D", "")));
    EXPECT_DOUBLE_EQ(2.5, m_settings.GetDouble("D", 0));
    EXPECT_DOUBLE_EQ(1.5, m_settings.GetDouble("none", 1.5));
    EXPECT_EQ("4000000000", std::string(m_settings.GetString("U", "")));
    EXPECT_EQ(7u, m_settings.GetULong("none", 7));

    std::string longText(9000, 'x');
    m_settings.SetString("Long", longText.c_str());
    EXPECT_EQ(8095, m_settings.GetString("Long", "").GetLength());
}

// A data.ini saved by an editor as UTF-8 with its byte-order mark keeps its settings: read as
// UTF-8, and the next write leaves one section in cp1252.
TEST_F(SettingsTest, AFileWithAUtf8ByteOrderMarkKeepsItsSettings)
{
    m_tmp.WriteFile("daten/data.ini", "\xEF\xBB\xBF[GLOBAL]\r\nJahresurlaub=25\r\nZusatz0=Gr\xC3\xB6\xC3\x9F" "e\r\n");
    EXPECT_EQ(25, m_settings.GetInt("Jahresurlaub", 20));
    EXPECT_EQ(CString("Gr\xF6\xDF" "e"), GetZusatz(m_settings, 0));
    m_settings.SetInt("LastID", 3);
    EXPECT_EQ("[GLOBAL]\r\nJahresurlaub=25\r\nZusatz0=Gr\xF6\xDF" "e\r\nLastID=3\r\n", File());
}

// A data folder gone (a share no longer there) reads as defaults; a write into it cannot be made
// and is told, naming the file.
TEST_F(SettingsTest, MissingFolderReadsDefaultsAndAWriteIsTold)
{
    std::filesystem::remove_all(m_tmp.Path("daten"));
    EXPECT_EQ("d", std::string(m_settings.GetString("Waehrung", "d")));
    m_settings.SetInt("LastID", 3);
    CString text;
    ASSERT_TRUE(TakeSettingsRefusal(text));
    EXPECT_GE(text.Find(m_tmp.Path("daten/data.ini").c_str()), 0) << text.GetString();
    EXPECT_EQ(0, m_settings.GetInt("LastID", 0));
    int days[7];
    m_settings.GetBitArray("Arbeitstage", days, 7, TRUE);
    EXPECT_EQ((std::vector<int>{1, 1, 1, 1, 1, 1, 1}), std::vector<int>(days, days + 7));
}

// A write into settings that exist but whose section cannot be read whole is not made: it would
// heal the file into a fresh section without the start password, the terminal mode and the card
// reader, which every station would then start on. It is told once, naming the file, and again
// once a write has gone through and the file is damaged anew. A new folder's file is written.
TEST_F(SettingsTest, AWriteIntoSettingsWhoseSectionCannotBeReadIsNotMadeAndIsToldOnce)
{
    const std::string path = m_tmp.Path("daten/data.ini");
    m_tmp.WriteFile("daten/quendal.vdt", std::string(512, '\1'));  // records beside
    const std::string hash = "Option=$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA\r\n";
    struct Case
    {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"the section's name changed by hand", "[GLOBALE]\r\n" + hash + "Mode_KASSE=1\r\n", "keinen Abschnitt"},
        {"the section line lost", hash + "Mode_KASSE=1\r\n", "keinen Abschnitt"},
        {"a second section holding the password", "[GLOBAL]\r\nLastChild=1\r\n[GLOBAL]\r\n" + hash, "zweites Mal"},
        {"a stray section line before the password", "[GLOBAL]\r\nLastChild=1\r\n[alt]\r\n" + hash,
         "fremden Abschnitt [alt]"},
        {"blank beside records", "\r\n \r\n", "leer"},
        {"cut after the section line", "[GLOBAL]\r\n", "abgeschnitten"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_tmp.WriteFile("daten/data.ini", c.bytes);
        m_settings.SetInt("LastChild", 1);
        CGlobalDaten().SetInt("LastID", 3);
        EXPECT_EQ(c.bytes, File());
        GetRecordingUiServices().ClearCalls();
        ShowPendingSettingsRefusal();
        ShowPendingSettingsRefusal();
        const auto calls = GetRecordingUiServices().TakeCalls();
        ASSERT_EQ(1u, calls.size()) << "told once";
        const CString& text = calls[0].text;
        EXPECT_EQ(UINT(MB_ICONSTOP), calls[0].type);
        EXPECT_GE(text.Find("Einstellungen nicht gespeichert"), 0) << text.GetString();
        EXPECT_GE(text.Find(path.c_str()), 0) << text.GetString();
        EXPECT_GE(text.Find(c.reason), 0) << text.GetString();
        CString later;
        // Mended, the file takes writes again, and a new damage is told anew.
        Store("Mode_KASSE=1\r\n");
        m_settings.SetInt("LastID", 4);
        EXPECT_EQ("[GLOBAL]\r\nMode_KASSE=1\r\nLastID=4\r\n", File());
        EXPECT_FALSE(TakeSettingsRefusal(later));
    }

    // What stands in the file's place is named.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    m_settings.SetInt("LastID", 5);
    CString text;
    ASSERT_TRUE(TakeSettingsRefusal(text));
    EXPECT_GE(text.Find("ein Ordner"), 0) << text.GetString();
    EXPECT_TRUE(std::filesystem::is_empty(path));
    std::filesystem::remove(path);
    Store("A=1\r\n");
    m_settings.SetInt("LastID", 5);
    std::filesystem::remove(path);
    std::filesystem::create_symlink(m_tmp.Path("daten/fort.ini"), path);
    m_settings.SetInt("LastID", 6);
    ASSERT_TRUE(TakeSettingsRefusal(text));
    EXPECT_GE(text.Find("fort.ini"), 0) << text.GetString();
    EXPECT_FALSE(std::filesystem::exists(m_tmp.Path("daten/fort.ini")));

    // A new data folder: a missing or blank file beside a record file without records.
    std::filesystem::remove(path);
    m_tmp.WriteFile("daten/quendal.vdt", std::string(256, '\0'));
    for (const char* fresh : {"", "\r\n"}) {
        if (*fresh || std::filesystem::exists(path)) m_tmp.WriteFile("daten/data.ini", fresh);
        m_settings.SetInt("LastChild", 2);
        EXPECT_EQ(2, m_settings.GetInt("LastChild", 0));
    }
    EXPECT_FALSE(TakeSettingsRefusal(text));
}

int FailingRename(const char*, const char*)
{
    errno = g_renameError;
    return -1;
}

// Where the data folder's file system has neither hard links nor a rename that keeps a taken
// name, the first session's settings are written all the same, and a later start beside records
// finds them sound. Where a write cannot be made at all, that is told with the file and the
// system's cause, in a new folder as beside records.
TEST_F(SettingsTest, SettingsAreWrittenWithoutHardLinksAndAWriteTheSystemRefusesIsTold)
{
    const std::string path = m_tmp.Path("daten/data.ini");
    {
        WithoutFreeNameCalls exfat;
        m_settings.SetInt("Jahresurlaub", 25);
        CGlobalDaten().SetInt("Mode_KASSE2", 1);
        EXPECT_FALSE(m_settings.WasWriteRefused());
    }
    m_tmp.WriteFile("daten/quendal.vdt", std::string(512, '\1'));  // the session booked
    EXPECT_EQ(ProfileProblem::None, CheckSharedSettingsFile(path.c_str()).problem);
    EXPECT_EQ("[GLOBAL]\r\nJahresurlaub=25\r\nMode_KASSE2=1\r\n", File());
    CString text;
    EXPECT_FALSE(TakeSettingsRefusal(text));

    struct Case
    {
        const char* what;
        bool records;  // else a new folder, the file not there yet
        int error;     // what the rename answers
        const char* reason;
    } cases[] = {
        {"a new folder, the rename not supported either", false, EOPNOTSUPP, "Das Dateisystem des Datenordners"},
        {"a new folder, the rename refused", false, EACCES, "Zugriff verweigert"},
        {"beside records, the rewrite refused", true, EPERM, "Zugriff verweigert"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(path);
        std::filesystem::remove(m_tmp.Path("daten/quendal.vdt"));
        if (c.records) {
            m_tmp.WriteFile("daten/quendal.vdt", std::string(512, '\1'));
            Store("Option=\r\nJahresurlaub=25\r\n");
        }
        const std::string before = c.records ? File() : std::string();
        EXPECT_EQ(c.records ? 25 : 20, m_settings.GetInt("Jahresurlaub", 20));  // read sound
        g_renameError = c.error;
        WithoutFreeNameCalls exfat;
        const SafeRenameFunction old = SetSafeRenameFunction(&FailingRename);
        CGlobalDaten writer;
        writer.SetInt("Jahresurlaub", 30);
        SetSafeRenameFunction(old);
        EXPECT_TRUE(writer.WasWriteRefused());
        ASSERT_TRUE(TakeSettingsRefusal(text));
        EXPECT_GE(text.Find("Einstellungen nicht gespeichert"), 0) << text.GetString();
        EXPECT_GE(text.Find(path.c_str()), 0) << text.GetString();
        EXPECT_GE(text.Find("kann nicht geschrieben werden"), 0) << text.GetString();
        EXPECT_GE(text.Find(c.reason), 0) << text.GetString();
        EXPECT_EQ(c.records, std::filesystem::exists(path));
        if (c.records) EXPECT_EQ(before, File());
        EXPECT_EQ(c.records ? 2 : 0, std::distance(std::filesystem::directory_iterator(m_tmp.Path("daten")), {}))
            << "no temporary file and no writers' lock left";
    }
}

// The same on a real exFAT file system: a new data folder there keeps its first session's
// settings, and the next start beside the records it booked finds them sound.
TEST_F(SettingsTest, OnExFatTheFirstSessionsSettingsAreKept)
{
    ExFatMount exfat;
    if (!exfat.Skipped().empty()) GTEST_SKIP() << exfat.Skipped();
    SetBaseFolder(exfat.Path().c_str());
    std::filesystem::create_directory(exfat.Path("daten"));
    const std::string path = exfat.Path("daten/data.ini");
    EXPECT_EQ(ProfileProblem::None, CheckSharedSettingsFile(path.c_str()).problem);
    m_settings.SetInt("Jahresurlaub", 25);
    ASSERT_TRUE(m_settings.SetStartPassword("geheim"));
    CGlobalDaten().SetInt("Mode_KASSE2", 1);
    EXPECT_FALSE(m_settings.WasWriteRefused());
    CString text;
    EXPECT_FALSE(TakeSettingsRefusal(text));
    std::ofstream(exfat.Path("daten/quendal.vdt"), std::ios::binary) << std::string(512, '\1');
    EXPECT_EQ(ProfileProblem::None, CheckSharedSettingsFile(path.c_str()).problem);
    EXPECT_EQ(25, CGlobalDaten().GetInt("Jahresurlaub", 20));
    EXPECT_TRUE(CGlobalDaten().CheckStartPassword("geheim"));
    EXPECT_EQ(2, std::distance(std::filesystem::directory_iterator(exfat.Path("daten")), {}));
    SetBaseFolder(m_tmp.Path().c_str());
}

// Settings damaged under a running station are read as the station last read them sound, never
// as the defaults: the section line misspelt, a line cut before its "=", the file blank, cut to
// its section line or gone, beside a record file that holds records. That is told once, naming
// the file and the damage, and the writes meanwhile are refused without a second box. Once the
// file reads sound again, it is read, and a new damage is told anew.
TEST_F(SettingsTest, DamagedSettingsReadAsLastReadSoundAndAreToldOnce)
{
    m_tmp.WriteFile("daten/quendal.vdt", std::string(512, '\1'));  // records beside
    const std::string path = m_tmp.Path("daten/data.ini");
    const std::string com = "MagCOM_" + std::string(GetStationName().GetString()) + "=2\r\n";
    const std::string sound = "[GLOBAL]\r\nOption=\r\nAnmeldenRundenMinuten=15\r\n" + com + "Jahresurlaub=27\r\n";
    struct Case
    {
        const char* what;
        std::string bytes;  // empty: the file removed
        const char* reason;
    } cases[] = {
        {"the section line misspelt", "[GLOBLA]" + sound.substr(8), "keinen Abschnitt"},
        {"a line cut before its =", "[GLOBAL]\r\nOption=\r\nAnmeldenRundenMinuten=15\r\nMagCOM_\r\nJahresurlaub=27\r\n",
         "Zeile 4 ist weder eine Einstellung"},
        {"blank", "\r\n", "leer"},
        {"cut to its section line", "[GLOBAL]\r\n", "abgeschnitten"},
        {"cut right after a key's =", sound.substr(0, sound.find('=', sound.find("MagCOM_")) + 1),
         "Zeile 4, die letzte der Datei, endet ohne Zeilenende"},
        {"gone", "", "Sie fehlt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_tmp.WriteFile("daten/data.ini", sound);
        EXPECT_EQ(2, GetMagCOM(m_settings));
        if (c.bytes.empty())
            std::filesystem::remove(path);
        else
            m_tmp.WriteFile("daten/data.ini", c.bytes);
        GetRecordingUiServices().ClearCalls();
        for (int read = 0; read < 2; ++read) {
            EXPECT_EQ(15, CGlobalDaten().GetInt("AnmeldenRundenMinuten", 5));
            EXPECT_EQ(2, GetMagCOM(m_settings));
            EXPECT_EQ(27, m_settings.GetInt("Jahresurlaub", 20));
            ShowPendingSettingsRefusal();
        }
        // A write meanwhile is refused and not told again, here or at the next idle time.
        CGlobalDaten writer;
        writer.SetInt("AnmeldenRundenMinuten", 10);
        EXPECT_TRUE(writer.WasWriteRefused());
        ShowPendingSettingsRefusal();
        writer.SetInt("LastChild", 1);
        ShowPendingSettingsRefusal();
        EXPECT_EQ(15, m_settings.GetInt("AnmeldenRundenMinuten", 5));
        const auto calls = GetRecordingUiServices().TakeCalls();
        ASSERT_EQ(1u, calls.size()) << "told once";
        EXPECT_GE(calls[0].text.Find("Einstellungen besch\xE4" "digt"), 0) << calls[0].text.GetString();
        EXPECT_GE(calls[0].text.Find(path.c_str()), 0) << calls[0].text.GetString();
        EXPECT_GE(calls[0].text.Find(c.reason), 0) << calls[0].text.GetString();
        EXPECT_EQ(!c.bytes.empty(), std::filesystem::exists(path));
        if (!c.bytes.empty()) EXPECT_EQ(c.bytes, File());

        // Mended, by another station: read as it now stands.
        m_tmp.WriteFile("daten/data.ini", "[GLOBAL]\r\nOption=\r\nAnmeldenRundenMinuten=30\r\n");
        EXPECT_EQ(30, m_settings.GetInt("AnmeldenRundenMinuten", 5));
        EXPECT_EQ(0, GetMagCOM(m_settings));
        EXPECT_FALSE(CGlobalDaten().WasWriteRefused());
    }
}

// The start password's key first: a file cut after any of its keys keeps it, and one without it
// (an older file: no password) gets it empty. Nothing else of the file changes.
TEST_F(SettingsTest, TheStartPasswordsKeyIsPutFirst)
{
    Store("LastChild=2\r\nOption=\r\nMode_KASSE=1\r\n");
    ASSERT_TRUE(m_settings.SetStartPassword("geheim"));
    ASSERT_TRUE(m_settings.PutStartPasswordKeyFirst());
    const std::string file = File();
    ASSERT_EQ(0u, file.find("[GLOBAL]\r\nOption=$argon2id$")) << file;
    EXPECT_NE(std::string::npos, file.find("\r\nLastChild=2\r\nMode_KASSE=1\r\n")) << file;
    EXPECT_TRUE(m_settings.CheckStartPassword("geheim"));
    EXPECT_FALSE(m_settings.PutStartPasswordKeyFirst()) << "first already: nothing written";

    Store("; Notiz\r\nLastChild=2\r\n");
    ASSERT_TRUE(m_settings.PutStartPasswordKeyFirst());
    EXPECT_EQ("[GLOBAL]\r\nOption=\r\n; Notiz\r\nLastChild=2\r\n", File());
    EXPECT_FALSE(m_settings.HasStartPassword());
}

TEST_F(SettingsTest, BitArrays)
{
    int week[7] = {1, 1, 1, 1, 1, 0, 0};
    m_settings.SetBitArray("Arbeitstage", week, 7);
    EXPECT_EQ("31", std::string(m_settings.GetString("Arbeitstage", "")));
    int ten[10] = {1, 0, 0, 0, 0, 0, 0, 0, 1, 1};
    m_settings.SetBitArray("Ten", ten, 10);
    EXPECT_EQ("1,3", std::string(m_settings.GetString("Ten", "")));

    struct Case
    {
        const char* stored;  // null: absent
        int count;
        BOOL defaultOn;
        std::vector<int> values;
    } cases[] = {
        {"31", 7, TRUE, {1, 1, 1, 1, 1, 0, 0}},
        {nullptr, 7, TRUE, {1, 1, 1, 1, 1, 1, 1}},
        {nullptr, 7, FALSE, {0, 0, 0, 0, 0, 0, 0}},
        {"255", 10, TRUE, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"255", 10, FALSE, {1, 1, 1, 1, 1, 1, 1, 1, 0, 0}},
        {"1,,,3", 10, FALSE, {1, 0, 0, 0, 0, 0, 0, 0, 1, 1}},
        {",2", 3, FALSE, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        if (c.stored)
            m_settings.SetString("Bits", c.stored);
        else
            WritePrivateProfileString("GLOBAL", "Bits", nullptr, m_settings.GetFileName());
        int values[16];
        m_settings.GetBitArray("Bits", values, c.count, c.defaultOn);
        EXPECT_EQ(c.values, std::vector<int>(values, values + c.count)) << (c.stored ? c.stored : "absent");
    }
}

TEST_F(SettingsTest, ScrambledStrings)
{
    EXPECT_EQ("", std::string(m_settings.GetScrambledString("Option", "")));
    m_settings.SetScrambledString("S", "Geheim 42!");
    CString stored = m_settings.GetString("S", "");
    EXPECT_EQ(10, stored.GetLength());
    EXPECT_EQ(std::string::npos, std::string(stored).find("geheim"));
    EXPECT_EQ(' ', stored[6]);
    EXPECT_EQ('!', stored[9]);
    EXPECT_EQ("geheim 42!", std::string(m_settings.GetScrambledString("S", "")));
    std::string all = "abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz0123456789";
    EXPECT_EQ(all, std::string(ScrambleText(ScrambleText(all.c_str(), 1), 0)));
}

TEST_F(SettingsTest, KeyedAccessorsAndTheirDefaults)
{
    Store("ListenFeld0=0\r\nFIELDS=4,2\r\nDruckenRand=5,5,5\r\nImportFields=3,,1\r\n");
    EXPECT_TRUE(GetListenFeld(m_settings, 0)) << "column 0 is always shown";
    EXPECT_FALSE(GetListenFeld(m_settings, 3));
    EXPECT_TRUE(GetListenFeld(m_settings, 2));
    EXPECT_TRUE(GetJournalFeld(m_settings, 8));
    EXPECT_FALSE(GetArbeitFeld(m_settings, 6));
    std::vector<BOOL> employees;
    for (int c = 0; c < 15; ++c) employees.push_back(GetMitarbeiterListenFeld(m_settings, c));
    EXPECT_EQ((std::vector<BOOL>{1, 1, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1}), employees);
    SetMitarbeiterListenFeld(m_settings, 0, 0);
    EXPECT_FALSE(GetMitarbeiterListenFeld(m_settings, 0)) << "the employee list forces no column";
    EXPECT_EQ(2, GetListenColor(m_settings, 2));
    EXPECT_EQ(1, GetListen2Color(m_settings, 3));
    EXPECT_EQ(2, GetJournalColor(m_settings, 4));
    EXPECT_EQ(3, GetArbeitColor(m_settings, 4));
    SetArbeitColor(m_settings, 4, 6);
    EXPECT_EQ(6, GetArbeitColor(m_settings, 4));

    int fields[kFieldCount];
    GetFields(m_settings, fields);
    EXPECT_EQ((std::vector<int>{4, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
              std::vector<int>(fields, fields + kFieldCount));
    m_settings.SetString("FIELDS", "");
    GetFields(m_settings, fields);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 0, 6, 7, 8, 10, 15}),
              std::vector<int>(fields, fields + kFieldCount));
    fields[0] = 9;
    SetFields(m_settings, fields);
    EXPECT_EQ("9,2,3,4,5,0,6,7,8,10,15", std::string(m_settings.GetString("FIELDS", "")));

    int l, t, r, b;
    GetDruckenRand(m_settings, l, t, r, b);
    EXPECT_EQ((std::vector<int>{10, 10, 10, 10}), (std::vector<int>{l, t, r, b}));
    m_settings.SetString("DruckenRand", "5,6,7,8,9");
    GetDruckenRand(m_settings, l, t, r, b);
    EXPECT_EQ((std::vector<int>{5, 6, 7, 8}), (std::vector<int>{l, t, r, b}));
    SetDruckenRand(m_settings, 1, 2, 3, 4);
    EXPECT_EQ("1,2,3,4", std::string(m_settings.GetString("DruckenRand", "")));

    int import[kImportFieldCount];
    GetImportFields(m_settings, import);
    EXPECT_EQ((std::vector<int>{3, 0, 1, -1, -1, -1, -1}),
              std::vector<int>(import, import + kImportFieldCount));

    int days[7];
    EXPECT_EQ(5, GetArbeitstage(m_settings, days));
    EXPECT_EQ((std::vector<int>{1, 1, 1, 1, 1, 0, 0}), std::vector<int>(days, days + 7));
    m_settings.SetString("Arbeitstage", "127");
    EXPECT_EQ(7, GetArbeitstage(m_settings, nullptr));

    EXPECT_EQ("Zusatzfeld 1", std::string(GetZusatz(m_settings, 0)));
    EXPECT_EQ("Zusatzfeld 3", std::string(GetZusatz(m_settings, 2)));
    SetZusatz(m_settings, 1, "Abteilung");
    EXPECT_EQ("Abteilung", std::string(GetZusatz(m_settings, 1)));
}

TEST_F(SettingsTest, TranslatedDefaultCaption)
{
    m_tmp.WriteFile("lang.ini", "item=Zusatzfeld %d#Extra veld %d#Extra field %d\r\n");
    ASSERT_TRUE(GetLanguageTable().Load(m_tmp.Path("lang.ini").c_str()));
    int old = CurrentLanguage(2);
    EXPECT_EQ("Extra field 1", std::string(GetZusatz(m_settings, 0)));
    CurrentLanguage(old);
    GetLanguageTable().Clear();
}

TEST_F(SettingsTest, CurrencyAndSeparatorFollowTheLocaleUntilSet)
{
    m_env.PinLocale("en_US.UTF-8");
    EXPECT_EQ('.', GetKomma(m_settings));
    EXPECT_EQ("USD", std::string(GetWaehrung(m_settings)));
    m_env.PinLocale("de_CH.UTF-8");
    EXPECT_EQ("USD", std::string(GetWaehrung(m_settings))) << "the locale is read once per run";
    ResetLocaleSettingDefaults();
    EXPECT_EQ("CHF", std::string(GetWaehrung(m_settings)));
    m_env.PinLocale("C.UTF-8");
    ResetLocaleSettingDefaults();
    EXPECT_EQ("EUR", std::string(GetWaehrung(m_settings)));
    EXPECT_EQ(',', GetKomma(m_settings));

    Store("Komma=\r\nWaehrung=SFr.\r\n");
    EXPECT_EQ(',', GetKomma(m_settings)) << "present and empty";
    EXPECT_EQ("SFr.", std::string(GetWaehrung(m_settings)));
    m_settings.SetString("Komma", ".x");
    EXPECT_EQ('.', GetKomma(m_settings));
}

// Two stations sharing the data folder keep their own port in one file.
TEST_F(SettingsTest, PerStationKeys)
{
    CString own = GetStationName();
    SetStationName("KASSE1");
    SetMagCOM(m_settings, 3);
    SetStationName("BUERO-PC");
    EXPECT_EQ(0, GetMagCOM(m_settings));
    SetMagCOM(m_settings, 5);
    EXPECT_EQ("Mode_BUERO-PC", std::string(StationKey("Mode_%s")));
    SetStationName("KASSE1");
    EXPECT_EQ(3, GetMagCOM(m_settings));
    SetStationName(own);
    EXPECT_EQ("[GLOBAL]\r\nMagCOM_KASSE1=3\r\nMagCOM_BUERO-PC=5\r\n", File());
}

TEST_F(SettingsTest, StartPasswordIsStoredAsAHashOnly)
{
    EXPECT_FALSE(m_settings.HasStartPassword());
    EXPECT_TRUE(m_settings.CheckStartPassword("anything")) << "no password set";

    ASSERT_TRUE(m_settings.SetStartPassword("Geheim42"));
    EXPECT_TRUE(m_settings.HasStartPassword());
    EXPECT_TRUE(m_settings.CheckStartPassword("GEHEIM42"));
    EXPECT_TRUE(m_settings.CheckStartPassword("geheim42"));
    EXPECT_FALSE(m_settings.CheckStartPassword("geheim43"));
    EXPECT_FALSE(m_settings.CheckStartPassword(""));

    std::string stored = std::string(m_settings.GetString("Option", ""));
    EXPECT_EQ(0u, stored.rfind("$argon2id$", 0));
    std::string file = File();
    for (const char* form : {"Geheim42", "geheim42", "GEHEIM42", "eheim", "heim4"}) {
        EXPECT_EQ(std::string::npos, file.find(form)) << form;
    }
    EXPECT_EQ(std::string::npos, file.find(std::string(ScrambleText("Geheim42", 1))));

    ASSERT_TRUE(m_settings.SetStartPassword("Geheim42"));
    EXPECT_NE(stored, std::string(m_settings.GetString("Option", ""))) << "a new salt each time";

    ASSERT_TRUE(m_settings.SetStartPassword(""));
    EXPECT_FALSE(m_settings.HasStartPassword());
    EXPECT_EQ("[GLOBAL]\r\nOption=\r\n", File());
}

TEST_F(SettingsTest, OlderScrambledPasswordIsReplacedAfterTheFirstCorrectEntry)
{
    m_settings.SetScrambledString("Option", "Alt99");
    const std::string scrambled = std::string(m_settings.GetString("Option", ""));
    EXPECT_TRUE(m_settings.HasStartPassword());
    EXPECT_FALSE(m_settings.CheckStartPassword("alt98"));
    EXPECT_EQ(scrambled, std::string(m_settings.GetString("Option", ""))) << "a wrong entry changes nothing";
    EXPECT_TRUE(m_settings.CheckStartPassword("ALT99"));
    std::string stored = std::string(m_settings.GetString("Option", ""));
    EXPECT_EQ(0u, stored.rfind("$argon2id$", 0));
    EXPECT_EQ(std::string::npos, File().find(scrambled));
    EXPECT_TRUE(m_settings.CheckStartPassword("alt99"));
}

// A hash of the right password with a cost above the one the program writes (data.ini is
// writable by anyone on the share; a large cost would stall every start) is refused unchecked,
// as is a hash whose parameters cannot be read.
TEST_F(SettingsTest, AHashWithParametersBeyondTheProgramsOwnIsADamagedSetting)
{
    ASSERT_GE(sodium_init(), 0);
    struct Case
    {
        unsigned long long passes;
        size_t memoryBytes;
    };
    for (const Case c : {Case{crypto_pwhash_OPSLIMIT_INTERACTIVE + 1, 8192},
                         Case{1, crypto_pwhash_MEMLIMIT_INTERACTIVE + 1024}}) {
        char hash[crypto_pwhash_STRBYTES];
        ASSERT_EQ(0, crypto_pwhash_str_alg(hash, "geheim", 6, c.passes, c.memoryBytes, crypto_pwhash_ALG_ARGON2ID13));
        m_settings.SetString("Option", hash);
        EXPECT_TRUE(m_settings.IsStartPasswordDamaged()) << hash;
        EXPECT_FALSE(m_settings.CheckStartPassword("geheim")) << hash;
        EXPECT_TRUE(m_settings.HasStartPassword()) << "the setting stays as it is";
    }
    // Forms that would cost minutes to check, or that do not read as parameters at all.
    for (const char* planted : {"$argon2id$v=19$m=65536,t=1000,p=1$c2FsdHNhbHRzYWx0c2FsdA$aGFzaA",
                                "$argon2id$v=19$m=4194304,t=2,p=1$c2FsdHNhbHRzYWx0c2FsdA$aGFzaA",
                                "$argon2id$v=19$m=65536,t=2,p=64$c2FsdHNhbHRzYWx0c2FsdA$aGFzaA",
                                "$argon2id$v=19$m=6553600000000000,t=2,p=1$c2FsdA$aGFzaA",
                                "$argon2id$v=19$t=2,m=65536,p=1$c2FsdA$aGFzaA", "$argon2id$"}) {
        m_settings.SetString("Option", planted);
        EXPECT_TRUE(m_settings.IsStartPasswordDamaged()) << planted;
        EXPECT_FALSE(m_settings.CheckStartPassword("geheim")) << planted;
    }
    // What the program writes itself is not damaged.
    ASSERT_TRUE(m_settings.SetStartPassword("geheim"));
    EXPECT_FALSE(m_settings.IsStartPasswordDamaged());
    EXPECT_TRUE(m_settings.CheckStartPassword("geheim"));
}

}  // namespace
