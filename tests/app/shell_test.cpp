// Start-up before the main frame, the version switch, the station name, the first view and the
// accelerator rule.
#include "app/shell/QuendalApp.h"
#include "app/password/KennwortDlg.h"

#include "controls/look/LookTables.h"
#include "controls/messagebox/MessageBox.h"
#include "controls/markup/MarkupLayout.h"
#include "controls/markup/NewHtmlCtrl.h"
#include "controls/messagebox/MessageBoxIds.h"
#include "controls/messagebox/MyMessageBoxDlg.h"
#include "controls/services/WindowUiServices.h"

#include "core/files/Folders.h"
#include "core/lang/Language.h"
#include "core/lang/LanguageTable.h"
#include "core/settings/GlobalDaten.h"
#include "core/settings/Station.h"
#include "core/settings/SettingsWayBack.h"
#include "core/backup/Backup.h"
#include "core/records/Mitarbeiter.h"
#include "core/records/StartRecords.h"
#include "core/store/VarBase.h"
#include "core/ui/UiServices.h"
#include "platform/base/System.h"
#include "platform/ui/app/Accelerators.h"
#include "tests/platform_base/ChildWait.h"
#include "tests/platform_base/ExFatMount.h"
#include "tests/platform_base/ScopedEnv.h"
#include "tests/platform_base/TempFolder.h"
#include "tests/controls/ModalSteps.h"
#include "tests/platform_ui/TestApp.h"
#include "tests/controls/MarkupTestSupport.h"
#include "tests/platform_ui/TestWindows.h"

#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <future>
#include <thread>

namespace {

namespace fs = std::filesystem;

// A temporary user and base folder; the application's registry key and the record file's name
// are put back afterwards.
class StartUp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_env.PinUser(m_tmp.Path());
        m_env.Set("QUENDAL_DATEN", nullptr);
        m_oldBase = GetBaseFolder();
        m_oldRecordFile = g_VarBase.m_strPath;
        m_oldKey = theTestApp().m_pszRegistryKey ? theTestApp().m_pszRegistryKey : "";
        theTestApp().SetRegistryKey("Tessavolmark");
        GetRecordingUiServices().ClearCalls();
    }
    void TearDown() override
    {
        EndStartRead();  // the one that PrepareStart began
        DropStartRecords();
        theTestApp().SetRegistryKey(m_oldKey);
        SetBaseFolder(m_oldBase);
        g_VarBase.m_strPath = m_oldRecordFile;
        GetRecordingUiServices().ClearCalls();
    }
    void SetDaten(const std::string& folder)
    {
        theTestApp().WriteProfileString(theTestApp().m_pszAppName, "Daten", folder.c_str());
    }
    // The data folder of the temporary base folder, with one employee in its record file.
    bool MakeRecords()
    {
        fs::create_directories(m_tmp.Path("daten"));
        SetBaseFolder(m_tmp.Path().c_str());
        g_VarBase.m_strPath = GetDataFilePath("quendal.vdt");
        CMitarbeiter anna;
        anna.m_strFields[2] = "Anna Berger";
        return anna.Insert();
    }
    int MessagesShown() const
    {
        int n = 0;
        for (const UiCall& c : GetRecordingUiServices().GetCalls()) n += c.kind == UiCallKind::ShowMessageBox;
        return n;
    }

    TempFolder m_tmp;
    ScopedEnv m_env;
    CString m_oldBase, m_oldRecordFile, m_oldKey;
};

TEST_F(StartUp, OnAnEmptyFolderMakesTheDataFolderAndRecordFileAndFillsTheHolidays)
{
    const std::string base = m_tmp.Path("firma");
    SetDaten(base);
    fs::create_directories(base + "/daten");
    m_tmp.WriteFile("firma/daten/data.ini", "[GLOBAL]\r\nBundesland=5\r\n");
    fs::remove_all(base + "/daten/quendal.vdt");

    ASSERT_TRUE(PrepareStart(theTestApp()));
    EXPECT_TRUE(fs::is_regular_file(base + "/daten/quendal.vdt"));
    EXPECT_STREQ(CString((base + "/daten/quendal.vdt").c_str()), g_VarBase.m_strPath);
    CGlobalDaten settings;
    EXPECT_EQ(0, settings.GetString("FeiertageNeu", "").Find("5,"));

    // A folder that does not exist at all is made whole; the environment wins over "Daten".
    const std::string chosen = m_tmp.Path("neu/ort");
    m_env.Set("QUENDAL_DATEN", chosen.c_str());
    ASSERT_TRUE(PrepareStart(theTestApp()));
    EXPECT_TRUE(fs::is_regular_file(chosen + "/daten/quendal.vdt"));
    EXPECT_EQ(0, MessagesShown());
}

// What a killed writer left beside the record file and a picture goes at the start; the files
// stay, and so does every file the program did not make, however like a leftover its name looks.
TEST_F(StartUp, AnExistingRecordFileIsLeftAsItIsAndLeftoversBesideItGo)
{
    SetDaten(m_tmp.Path());
    fs::create_directories(m_tmp.Path("daten"));
    m_tmp.WriteFile("daten/quendal.vdt", std::string(512, '\1'));
    m_tmp.WriteFile("daten/data.ini", "[GLOBAL]\r\nOption=\r\n");
    m_tmp.WriteFile("daten/.quendal.vdt.quendal-tmp.aB3xYz", std::string(512, '\2'));
    fs::create_directories(m_tmp.Path("bilder"));
    m_tmp.WriteFile("bilder/.anna.jpg.quendal-tmp.Zz0901", "part of a picture");
    const char* users[] = {"daten/.quendal.vdt.backup", "daten/.Sicherung.202406", "daten/.data.ini.orig01",
                           "bilder/.anna.jpg.aB3xYz", "daten/.x.quendal-tmp.ab", "daten/.quendal-tmp.abcdef",
                           "daten/.Sicherung-Maerz-2024.a1b2c3"};
    for (const char* name : users) m_tmp.WriteFile(name, "kept by the firm");
    ASSERT_TRUE(PrepareStart(theTestApp()));
    EXPECT_EQ(std::string(512, '\1'), m_tmp.ReadFile("daten/quendal.vdt"));
    EXPECT_FALSE(fs::exists(m_tmp.Path("daten/.quendal.vdt.quendal-tmp.aB3xYz")));
    EXPECT_FALSE(fs::exists(m_tmp.Path("bilder/.anna.jpg.quendal-tmp.Zz0901")));
    for (const char* name : users) EXPECT_EQ("kept by the firm", m_tmp.ReadFile(name)) << name;
}

TEST_F(StartUp, ADataFolderThatCannotBeMadeIsReportedAndEndsTheStart)
{
    m_tmp.WriteFile("datei", "x");
    SetDaten(m_tmp.Path("datei"));
    EXPECT_FALSE(PrepareStart(theTestApp()));
    EXPECT_EQ(1, MessagesShown());
    EXPECT_EQ("x", m_tmp.ReadFile("datei"));
}

// The strips start-up puts in the look table exist, and every command icon it registers lies
// in its strip.
TEST_F(StartUp, TheLooksPicturesHoldEveryIconStartUpUses)
{
    SetDaten(m_tmp.Path());
    ASSERT_TRUE(PrepareStart(theTestApp()));
    struct
    {
        int role;
        UINT id;
        int size;
        int images;  // at least
    } const strips[] = {{3, 141, 16, 64}, {6, 198, 16, 0}, {7, 142, 32, 1}};
    int highestIcon = 0;
    for (const DWORD entry : g_menuIconMap)
        if (entry >> 16) highestIcon = std::max(highestIcon, static_cast<int>(entry & 0xFFFF));
    for (const auto& s : strips) {
        EXPECT_EQ(s.id, GetThemeBitmapId(s.role));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.LoadBitmap(s.id)) << s.id;
        BITMAP info{};
        bitmap.GetBitmap(&info);
        EXPECT_EQ(s.size, info.bmHeight) << s.id;
        EXPECT_GE(info.bmWidth / s.size, s.role == 6 ? highestIcon + 1 : s.images) << s.id;
    }
    ResetLookTables();
}

TEST(VersionSwitch, OnlyAWholeArgumentCounts)
{
    struct
    {
        std::vector<CString> args;
        BOOL expected;
    } const cases[] = {
        {{"/version"}, TRUE},     {{"/VERSION"}, TRUE},    {{"-x", "/Version"}, TRUE},
        {{"xx/version"}, FALSE},  {{"/versions"}, FALSE},  {{"version"}, FALSE},
        {{"/version.htm"}, FALSE}, {{}, FALSE},
    };
    for (const auto& c : cases) {
        const CString joined = c.args.empty() ? CString() : c.args.front();
        EXPECT_EQ(c.expected, HasVersionSwitch(c.args)) << joined.GetString();
    }
}

TEST(VersionSwitch, WritesTheVersionWithoutALineEnd)
{
    TempFolder tmp;
    EXPECT_TRUE(RunVersionSwitch(tmp.Path().c_str()));
    EXPECT_EQ("114", tmp.ReadFile("version.htm"));
    EXPECT_TRUE(RunVersionSwitch(tmp.Path().c_str()));  // replaced, not appended
    EXPECT_EQ("114", tmp.ReadFile("version.htm"));
    EXPECT_FALSE(RunVersionSwitch(tmp.Path("fehlt").c_str()));
    EXPECT_FALSE(fs::exists(tmp.Path("fehlt")));
}

TEST_F(StartUp, StationNameRulesAndTheWarningWhenItWasCut)
{
    struct
    {
        const char* host;
        const char* name;
        BOOL cut;
    } const cases[] = {
        {"kasse1", "KASSE1", FALSE},
        {"Kasse1.firma.example", "KASSE1", FALSE},
        {"abcdefghijklmno", "ABCDEFGHIJKLMNO", FALSE},
        {"abcdefghijklmno.lan", "ABCDEFGHIJKLMNO", FALSE},
        {"empfang-obergeschoss.lan", "EMPFANG-OBERGES", TRUE},
        {"abcdefghijklmnop", "ABCDEFGHIJKLMNO", TRUE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.name, platform::ComputerNameFromHostName(c.host)) << c.host;
        EXPECT_EQ(c.cut, IsStationNameCut(c.host)) << c.host;
    }

    // Once per host name: a second start says nothing, another long name warns again.
    EXPECT_FALSE(WarnIfStationNameCut(theTestApp(), "kasse1.lan"));
    EXPECT_TRUE(WarnIfStationNameCut(theTestApp(), "empfang-obergeschoss.lan"));
    EXPECT_FALSE(WarnIfStationNameCut(theTestApp(), "empfang-obergeschoss.lan"));
    EXPECT_TRUE(WarnIfStationNameCut(theTestApp(), "empfang-untergeschoss"));
    const auto calls = GetRecordingUiServices().GetCalls();
    ASSERT_EQ(2u, calls.size());
    EXPECT_GE(calls[0].text.Find("EMPFANG-OBERGES"), 0);
}

TEST_F(StartUp, FirstViewByModeAndPassword)
{
    SetBaseFolder(m_tmp.Path().c_str());
    fs::create_directories(m_tmp.Path("daten"));
    CGlobalDaten settings;
    const CString modeKey = "Mode_" + GetStationName();
    struct
    {
        int mode;
        const char* password;
        int lastChild;
        FirstViewPlan plan;
    } const cases[] = {
        {1, "geheim", 4, {5, TRUE, FALSE, -1}},
        {1, "", 2, {5, TRUE, FALSE, -1}},
        {0, "", 2, {2, FALSE, FALSE, -1}},
        {0, "", 3, {0, FALSE, FALSE, -1}},
        {0, "geheim", 4, {1, FALSE, TRUE, 4}},
        {0, "geheim", 3, {1, FALSE, TRUE, 0}},
    };
    for (const auto& c : cases) {
        settings.SetInt(modeKey, c.mode);
        ASSERT_TRUE(settings.SetStartPassword(c.password));
        settings.SetInt("LastChild", c.lastChild);
        const FirstViewPlan p = PlanFirstView(settings);
        EXPECT_EQ(c.plan.nFirstView, p.nFirstView) << c.mode << c.password << c.lastChild;
        EXPECT_EQ(c.plan.bTerminalLock, p.bTerminalLock) << c.mode << c.password;
        EXPECT_EQ(c.plan.bAskPassword, p.bAskPassword) << c.mode << c.password;
        EXPECT_EQ(c.plan.nSecondView, p.nSecondView) << c.mode << c.password << c.lastChild;
    }
}

// A terminal started with a start password keeps its lock by it when the file, still sound,
// loses the password meanwhile (its key misspelt): leaving the check-in view asks for it.
TEST_F(StartUp, TheLockGoesByThePasswordReadAtTheStart)
{
    // The file as another station wrote it.
    SetBaseFolder(m_tmp.Path("andere").c_str());
    fs::create_directories(m_tmp.Path("andere/daten"));
    ASSERT_TRUE(CGlobalDaten().SetStartPassword("Halle"));
    const std::string written = m_tmp.ReadFile("andere/daten/data.ini");
    SetDaten(m_tmp.Path());
    fs::create_directories(m_tmp.Path("daten"));
    m_tmp.WriteFile("daten/data.ini", written + "Mode_" + std::string(GetStationName().GetString()) + "=1\r\n");
    ASSERT_TRUE(PrepareStart(theTestApp()));
    const size_t key = written.find("Option=");
    ASSERT_NE(std::string::npos, key) << written;
    std::string misspelt = m_tmp.ReadFile("daten/data.ini");
    misspelt.replace(misspelt.find("Option="), 6, "Optoin");
    m_tmp.WriteFile("daten/data.ini", misspelt);

    bool asked = false;
    LaterOn<CDialog>("the password prompt", [&](CDialog& prompt) {
        asked = true;
        ::SetWindowText(::GetDlgItem(prompt.m_hWnd, 1099), "halle");
        ClickItem(prompt.m_hWnd, IDOK);
        EndIfLeftOpen(prompt.m_hWnd, "the password prompt");
    });
    EXPECT_TRUE(AskPassword(nullptr));
    EXPECT_TRUE(asked);
    ExpectNoStepWaiting();
}

// Settings damaged or removed right after the start has judged them: the start acts on the read it
// judged, so the station keeps its start password (asked, and the lock goes by it) and is never
// started on the defaults of the damaged file.
TEST_F(StartUp, DamageAfterTheStartsCheckKeepsThePasswordItJudged)
{
    ASSERT_TRUE(MakeRecords());
    m_tmp.WriteFile("daten/data.ini", "[GLOBAL]\r\nOption=\r\nLastChild=2\r\n");
    ASSERT_TRUE(CGlobalDaten().SetStartPassword("geheim"));
    const std::string sound = m_tmp.ReadFile("daten/data.ini");
    const std::pair<const char*, std::function<void(const std::string&)>> damages[] = {
        {"removed", [](const std::string& ini) { fs::remove(ini); }},
        {"without its section line",
         [&](const std::string& ini) { std::ofstream(ini, std::ios::binary) << sound.substr(sound.find('\n') + 1); }},
        {"cut to its section line", [](const std::string& ini) { std::ofstream(ini, std::ios::binary) << "[GLOBAL]\r\n"; }},
    };
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        // A folder of its own each time, which no station has read sound before.
        const std::string base = m_tmp.Path(what);
        fs::create_directories(base + "/daten");
        fs::copy_file(m_tmp.Path("daten/quendal.vdt"), base + "/daten/quendal.vdt");
        std::ofstream(base + "/daten/data.ini", std::ios::binary) << sound;
        SetDaten(base);
        SetSettingsCheckedHook([&, ini = base + "/daten/data.ini"] { damage(ini); });
        const BOOL started = PrepareStart(theTestApp());
        SetSettingsCheckedHook(nullptr);
        ASSERT_TRUE(started);
        CGlobalDaten settings;
        EXPECT_TRUE(PlanFirstView(settings).bAskPassword) << "started without its password";
        const CString lock = settings.GetLockPassword();
        EXPECT_TRUE(settings.CheckStartPasswordAgainst(lock, "geheim"));
        EXPECT_FALSE(settings.CheckStartPasswordAgainst(lock, "")) << "the lock opens without the password";
    }
}

// The start's box over settings lost beside records, and the file dialog after "Aus Sicherung...".
struct ShownBox
{
    CString text, buttons;
};
std::vector<ShownBox> BoxesShown(const std::vector<UiCall>& calls)
{
    std::vector<ShownBox> boxes;
    for (const UiCall& c : calls)
        if (c.kind == UiCallKind::ShowMessageBox) boxes.push_back({c.text, c.caption});
    return boxes;
}

// The files of a folder with their bytes, to see that nothing was written.
std::map<std::string, std::string> FolderBytes(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

// data.ini lost while no station ran, beside records booked after the last backup: the start's
// box offers the backup this station made last; taking it brings back data.ini alone, with its
// password and settings, and the records booked since stay.
TEST_F(StartUp, SettingsLostBesideRecordsAreTakenAloneFromTheLastBackup)
{
    ASSERT_TRUE(MakeRecords());
    SetDaten(m_tmp.Path());
    m_tmp.WriteFile("daten/data.ini", "[GLOBAL]\r\nOption=\r\nJahresurlaub=25\r\nAnmeldenRunden=1\r\n");
    ASSERT_TRUE(CGlobalDaten().SetStartPassword("geheim"));
    const std::string settings = m_tmp.ReadFile("daten/data.ini");
    fs::create_directories(m_tmp.Path("sicherung"));
    CStringArray files;
    AddDataFolderBackupFiles(files);
    ASSERT_TRUE(WriteBackupTo(files, m_tmp.Path("sicherung/Velmorant.bk3").c_str()));
    CMitarbeiter bernd;
    bernd.m_strFields[2] = "Bernd Kaiser";
    ASSERT_TRUE(bernd.Insert());
    const std::string records = m_tmp.ReadFile("daten/quendal.vdt");
    fs::remove(m_tmp.Path("daten/data.ini"));

    GetRecordingUiServices().QueueAnswer(1);  // "Aus Sicherung..."
    GetRecordingUiServices().QueueAnswer(TRUE, m_tmp.Path("sicherung/Velmorant.bk3").c_str());
    ASSERT_TRUE(PrepareStart(theTestApp()));
    const auto calls = GetRecordingUiServices().TakeCalls();
    const auto boxes = BoxesShown(calls);
    ASSERT_EQ(2u, boxes.size());
    EXPECT_GE(boxes[0].text.Find("Einstellungen fehlen"), 0) << boxes[0].text.GetString();
    EXPECT_GE(boxes[0].text.Find(m_tmp.Path("daten/data.ini").c_str()), 0) << boxes[0].text.GetString();
    EXPECT_LT(boxes[0].text.Find("unver\xE4ndert"), 0) << "a missing file cannot stay unchanged";
    EXPECT_GE(boxes[0].text.Find(m_tmp.Path("sicherung/Velmorant.bk3").c_str()), 0) << "the last backup named";
    EXPECT_STREQ("Aus Sicherung...|Beenden", boxes[0].buttons) << "the password was set at this station";
    EXPECT_GE(boxes[1].text.Find("Einstellungen \xFC" "bernommen"), 0) << boxes[1].text.GetString();
    const auto dialog = std::find_if(calls.begin(), calls.end(), [](const UiCall& c) { return c.kind == UiCallKind::FileDialog; });
    ASSERT_NE(calls.end(), dialog);
    EXPECT_STREQ((m_tmp.Path("sicherung") + "/").c_str(), dialog->folder) << "the last backup chosen";
    EXPECT_STREQ("Velmorant.bk3", dialog->path);

    EXPECT_EQ(records, m_tmp.ReadFile("daten/quendal.vdt")) << "the records booked since the backup stay";
    CGlobalDaten taken;
    EXPECT_EQ(25, taken.GetInt("Jahresurlaub", 20));
    EXPECT_EQ(1, taken.GetInt("AnmeldenRunden", 0));
    EXPECT_TRUE(PlanFirstView(taken).bAskPassword);
    EXPECT_TRUE(taken.CheckStartPasswordAgainst(taken.GetLockPassword(), "geheim"));
    EXPECT_FALSE(taken.CheckStartPasswordAgainst(taken.GetLockPassword(), ""));
    EXPECT_EQ(settings, m_tmp.ReadFile("daten/data.ini"));
    EXPECT_TRUE(StationLastRanLocked());

    // A damaged file is replaced the same way, and kept beside under a name of its own.
    const std::string damaged = settings.substr(settings.find('\n') + 1);
    m_tmp.WriteFile("daten/data.ini", damaged);
    GetRecordingUiServices().QueueAnswer(1);
    GetRecordingUiServices().QueueAnswer(TRUE, m_tmp.Path("sicherung/Velmorant.bk3").c_str());
    ASSERT_TRUE(PrepareStart(theTestApp()));
    const auto again = BoxesShown(GetRecordingUiServices().TakeCalls());
    ASSERT_EQ(2u, again.size());
    EXPECT_GE(again[0].text.Find("keinen Abschnitt [GLOBAL]"), 0) << again[0].text.GetString();
    EXPECT_EQ(settings, m_tmp.ReadFile("daten/data.ini"));
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(m_tmp.Path("daten")))
        if (entry.path().filename().string().rfind("data-beschaedigt-", 0) == 0) kept.push_back(entry.path().filename().string());
    ASSERT_EQ(1u, kept.size());
    EXPECT_EQ(damaged, m_tmp.ReadFile("daten/" + kept[0]));
    EXPECT_GE(again[1].text.Find(kept[0].c_str()), 0) << "the kept file named: " << again[1].text.GetString();
    EXPECT_EQ(records, m_tmp.ReadFile("daten/quendal.vdt"));
}

// Where no backup serves: "Beenden" writes nothing; the defaults are taken only after a question
// that names what returns to its default, and only at a station that did not last run locked;
// there an archive's settings without a password are refused. A cut or foreign archive, or one
// without settings, is said and nothing is written.
TEST_F(StartUp, SettingsLostBesideRecordsGoBackToTheDefaultsOnlyByChoiceAndNeverUnlocked)
{
    ASSERT_TRUE(MakeRecords());
    SetDaten(m_tmp.Path());
    m_tmp.WriteFile("daten/data.ini", "[GLOBAL]\r\nOption=\r\nJahresurlaub=25\r\n");
    fs::create_directories(m_tmp.Path("sicherung"));
    CStringArray files;
    AddDataFolderBackupFiles(files);
    ASSERT_TRUE(WriteBackupTo(files, m_tmp.Path("sicherung/offen.bk3").c_str()));
    CStringArray recordsOnly;
    AddBackupFile(recordsOnly, "quendal.vdt");
    ASSERT_TRUE(WriteBackupTo(recordsOnly, m_tmp.Path("sicherung/ohne.bk3").c_str()));
    const std::string whole = m_tmp.ReadFile("sicherung/offen.bk3");
    m_tmp.WriteFile("sicherung/kurz.bk3", whole.substr(0, whole.size() - 3));
    m_tmp.WriteFile("sicherung/fremd.bk3", "PK\3\4 kein Archiv dieses Programms" + std::string(100, 'x'));
    fs::remove(m_tmp.Path("daten/data.ini"));
    const auto untouched = FolderBytes(m_tmp.Path("daten"));

    const std::string archive = m_tmp.Path("sicherung/");
    struct
    {
        const char* what;
        bool locked;
        std::vector<std::pair<INT_PTR, std::string>> answers;  // a box's button, or a file dialog's archive
        std::vector<const char*> said;                        // the other boxes, in order
    } const cases[] = {
        {"Beenden", false, {{3, ""}}, {}},
        {"closed", false, {{0, ""}}, {}},
        {"the question declined", false, {{2, ""}, {IDNO, ""}, {3, ""}}, {"Mit Standardeinstellungen starten?"}},
        {"the file dialog cancelled", false, {{1, ""}, {FALSE, "-"}, {3, ""}}, {}},
        {"a cut archive", false, {{1, ""}, {TRUE, archive + "kurz.bk3"}, {3, ""}}, {"Sicherung unvollst\xE4ndig"}},
        {"a foreign file", false, {{1, ""}, {TRUE, archive + "fremd.bk3"}, {3, ""}}, {"Falsche Sicherung"}},
        {"an archive without settings", false, {{1, ""}, {TRUE, archive + "ohne.bk3"}, {3, ""}},
         {"Keine Einstellungen in der Sicherung"}},
        {"locked: Beenden", true, {{2, ""}}, {}},
        {"locked: settings without a password", true, {{1, ""}, {TRUE, archive + "offen.bk3"}, {2, ""}},
         {"kein Startkennwort"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NoteStationLocked(c.locked);
        for (const auto& [answer, path] : c.answers)
            GetRecordingUiServices().QueueAnswer(answer, path == "-" ? CString() : CString(path.c_str()));
        EXPECT_FALSE(PrepareStart(theTestApp()));
        const auto boxes = BoxesShown(GetRecordingUiServices().TakeCalls());
        ASSERT_GE(boxes.size(), 1u);
        EXPECT_STREQ(c.locked ? "Aus Sicherung...|Beenden" : "Aus Sicherung...|Standardwerte...|Beenden", boxes[0].buttons);
        std::vector<CString> others;  // the boxes other than the start's own
        for (const ShownBox& b : boxes)
            if (b.buttons.IsEmpty()) others.push_back(b.text);
        ASSERT_EQ(c.said.size(), others.size());
        for (size_t i = 0; i < c.said.size(); ++i) EXPECT_GE(others[i].Find(c.said[i]), 0) << others[i].GetString();
        EXPECT_EQ(untouched, FolderBytes(m_tmp.Path("daten"))) << "nothing written";
        GetRecordingUiServices().Reset();
    }

    // The defaults, asked for with what returns to its default, at a station that ran unlocked.
    NoteStationLocked(FALSE);
    GetRecordingUiServices().QueueAnswer(2);
    GetRecordingUiServices().QueueAnswer(IDYES);
    ASSERT_TRUE(PrepareStart(theTestApp()));
    const auto boxes = BoxesShown(GetRecordingUiServices().TakeCalls());
    ASSERT_EQ(3u, boxes.size());
    for (const char* named : {"kein Startkennwort", "kein Terminalbetrieb", "keine Rundung", "20 Urlaubstage",
                              "keine Feiertage", "Pausenregeln (pausen.txt) fehlen"})
        EXPECT_GE(boxes[1].text.Find(named), 0) << named << " in " << boxes[1].text.GetString();
    EXPECT_GE(boxes[2].text.Find("Standardeinstellungen"), 0) << boxes[2].text.GetString();
    EXPECT_EQ("[GLOBAL]\r\nOption=\r\n", m_tmp.ReadFile("daten/data.ini"));
    EXPECT_EQ(untouched.at("quendal.vdt"), m_tmp.ReadFile("daten/quendal.vdt"));
    EXPECT_FALSE(StationLastRanLocked());
}

// The start's box as the user sees it, in every language: its whole text inside its page, each
// button wide enough for its caption and beside the others; a button answers by its place
// ("Standardwerte..." asks first), Escape and "Beenden" end the start.
TEST_F(StartUp, TheWayBackBoxShowsItsWholeTextAndButtonsInEveryLanguage)
{
    ASSERT_TRUE(MakeRecords());
    const CString path = GetDataFilePath("data.ini");
    CWindowUiServices window;
    CUiServices* const old = SetUiServices(&window);
    const int oldLanguage = CurrentLanguage();
    ASSERT_TRUE(GetLanguageTable().Load((std::string(QUENDAL_RUN_DIR) + "/lang_quendal.ini").c_str()));
    ProfileCheck missing, damaged;
    missing.problem = ProfileProblem::Missing;
    damaged.problem = ProfileProblem::NoSection;
    for (const int language : {0, 2, 3, 4}) {
        SCOPED_TRACE(language);
        CurrentLanguage(language);
        // In Spanish, the box of a damaged file at a station that last ran locked: two buttons.
        const bool locked = language == 4;
        NoteStationLocked(locked);
        LaterOn<CMyMessageBoxDlg>("the start's box", [&](CMyMessageBoxDlg& box) {
            auto* page = dynamic_cast<CNewHtmlCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(box.m_hWnd, kMessageBoxPageId)));
            ASSERT_NE(page, nullptr);
            CMarkupLayout layout;
            const QImage image = RenderLaidOut(box.m_hWnd, *page, layout);
            if (language != 3)
                EXPECT_TRUE(image.save(QDir::current().filePath(QStringLiteral("settings_way_back_%1.png")
                                                                    .arg(QLatin1String(language == 0   ? "de"
                                                                                       : language == 2 ? "en"
                                                                                                       : "locked_es")))));
            CRect inside;
            page->GetClientRect(&inside);
            for (const CMarkupPiece& piece : layout)
                if (piece.kind == MarkupPieceKind::Word)
                    EXPECT_TRUE(inside.left <= piece.rect.left && piece.rect.right <= inside.right &&
                                inside.top <= piece.rect.top && piece.rect.bottom <= inside.bottom)
                        << piece.text.GetString();
            CRect client, previous;
            box.GetClientRect(&client);
            CClientDC dc(&box);
            CFont* font = dc.SelectObject(box.GetFont());
            for (const int id : {kMessageBoxFirstButtonId, kMessageBoxSecondButtonId, kMessageBoxThirdButtonId}) {
                CWnd* button = box.GetDlgItem(id);
                ASSERT_TRUE(button);
                EXPECT_EQ(!(locked && id == kMessageBoxThirdButtonId), button->IsWindowVisible() != FALSE) << id;
                if (!button->IsWindowVisible()) continue;
                CString caption;
                button->GetWindowText(caption);
                CRect r;
                button->GetWindowRect(&r);
                box.ScreenToClient(&r);
                EXPECT_GT(r.Width(), dc.GetTextExtent(caption).cx + 8) << caption.GetString();
                EXPECT_TRUE(client.left <= r.left && r.right <= client.right) << caption.GetString();
                if (!previous.IsRectEmpty()) EXPECT_LT(previous.right, r.left) << caption.GetString();
                previous = r;
            }
            dc.SelectObject(font);
            if (language == 0) {
                ClickItem(box.m_hWnd, kMessageBoxSecondButtonId);  // "Standardwerte...": the question
                LaterOn<CMyMessageBoxDlg>("the question", [](CMyMessageBoxDlg& question) {
                    EXPECT_TRUE(question.m_strText.Find("Mit Standardeinstellungen starten?") >= 0);
                    EXPECT_TRUE(Render(question.m_hWnd).save(QDir::current().filePath(QStringLiteral("settings_defaults_question_de.png"))));
                    PressKey(Qt::Key_Return);  // "Nein", the default: back to the box
                    LaterOn<CMyMessageBoxDlg>("the start's box again", [](CMyMessageBoxDlg& again) {
                        ClickItem(again.m_hWnd, kMessageBoxThirdButtonId);
                    });
                });
            } else if (language == 2) {
                PressKey(Qt::Key_Escape);
            } else {
                ClickItem(box.m_hWnd, locked ? kMessageBoxSecondButtonId : kMessageBoxThirdButtonId);
            }
        });
        EXPECT_FALSE(OfferSettingsWayBack(path, locked ? damaged : missing));
        ExpectNoStepWaiting();
    }
    EXPECT_FALSE(fs::exists(m_tmp.Path("daten/data.ini")));
    CurrentLanguage(oldLanguage);
    GetLanguageTable().Clear();
    SetUiServices(old);
}

// A base folder whose name the code page cannot spell is said and ends the start; no data
// folder is made anywhere else (the current folder's, say) in its place.
TEST_F(StartUp, ABaseFolderThatCannotBeSpeltIsSaidAndNoOtherDataFolderIsMade)
{
    const std::string chosen = m_tmp.Path("\xC5\x81\xC3\xB3" "d\xC5\xBA");  // "Łódź"
    fs::create_directories(chosen + "/daten");
    const fs::path cwd = fs::current_path();
    fs::create_directories(m_tmp.Path("start"));
    fs::current_path(m_tmp.Path("start"));
    m_env.Set("QUENDAL_DATEN", chosen.c_str());
    const BOOL started = PrepareStart(theTestApp());
    fs::current_path(cwd);
    EXPECT_FALSE(started);
    const auto calls = GetRecordingUiServices().GetCalls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_GE(calls[0].text.Find("Datenordner nicht verwendbar"), 0) << calls[0].text.GetString();
    EXPECT_GE(calls[0].text.Find("?\xF3" "d?"), 0) << "the name as far as it can be written";
    EXPECT_FALSE(fs::exists(m_tmp.Path("start/daten")));
    EXPECT_TRUE(fs::is_empty(chosen + "/daten"));

    // The box as the user sees it.
    LaterOn<CMyMessageBoxDlg>("the message box", [](CMyMessageBoxDlg& box) {
        EXPECT_TRUE(Render(box.m_hWnd).save(QDir::current().filePath(QStringLiteral("unusable_base_folder.png"))));
        PressKey(Qt::Key_Return);
    });
    ::ShowMessageBox(calls[0].text, MB_ICONSTOP);
}

// Runs the program on the folder until its record file exists, then ends it with SIGTERM; the
// program ends through its own exit, which stores the last view. FALSE when it ended by itself
// or did not end.
bool RunProgramUntilTerminated(const std::string& folder, const std::function<void()>& whileRunning = {})
{
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        ::execl(QUENDAL_PROGRAM, QUENDAL_PROGRAM, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    for (int i = 0; i < 3000 && !fs::exists(folder + "/daten/quendal.vdt"); ++i) {
        if (::waitpid(child, &status, WNOHANG) == child) return false;
        ::usleep(10000);
    }
    ::usleep(300000);  // past the settings' check
    if (whileRunning) whileRunning();
    ::kill(child, SIGTERM);
    return WaitOrKill(child, status, 30000) && WIFEXITED(status);
}

// Shared settings that exist but whose section cannot be read end the start with a message that
// names the file and what is wrong; the file stays as it was. A missing or empty file is a new
// data folder's and starts.
TEST_F(StartUp, SharedSettingsWhoseSectionCannotBeReadAreSaidAndEndTheStart)
{
    SetDaten(m_tmp.Path());
    fs::create_directories(m_tmp.Path("daten"));
    const std::string file = m_tmp.Path("daten/data.ini");
    const std::pair<std::string, const char*> damaged[] = {
        {"Option=$argon2id$v=19$m=65536,t=2,p=1$x$y\r\nMode_KASSE=1\r\n", "keinen Abschnitt [GLOBAL]"},
        {"[GLOBL]\r\nOption=x\r\n", "keinen Abschnitt [GLOBAL]"},
        {std::string("[GLOBAL]\r\n\0Option=x\r\n", 21), "Zeile 2 enth\xE4lt ein Nullzeichen"},
        {"[GLOBAL]\r\nOption=\r\nMode_KASSE2=1\r\nMagCOM_KASSE2=", "Zeile 4, die letzte der Datei, endet ohne Zeilenende"},
    };
    // The start ends with one box that names the file and the reason.
    auto expectSaid = [&](const std::string& reason) {
        SCOPED_TRACE(reason);
        EXPECT_FALSE(PrepareStart(theTestApp()));
        const auto calls = GetRecordingUiServices().TakeCalls();
        ASSERT_EQ(1u, calls.size());
        EXPECT_GE(calls[0].text.Find("Einstellungen nicht lesbar"), 0) << calls[0].text.GetString();
        EXPECT_GE(calls[0].text.Find(file.c_str()), 0) << calls[0].text.GetString();
        EXPECT_GE(calls[0].text.Find(reason.c_str()), 0) << calls[0].text.GetString();
    };
    for (const auto& [bytes, reason] : damaged) {
        m_tmp.WriteFile("daten/data.ini", bytes);
        expectSaid(reason);
        EXPECT_EQ(bytes, m_tmp.ReadFile("daten/data.ini"));
    }
    for (const char* fresh : {"", "\r\n"}) {
        m_tmp.WriteFile("daten/data.ini", fresh);
        EXPECT_TRUE(PrepareStart(theTestApp()));
    }
    fs::remove(file);
    EXPECT_TRUE(PrepareStart(theTestApp()));
    EXPECT_TRUE(GetRecordingUiServices().TakeCalls().empty());
    EXPECT_EQ("[GLOBAL]\r\nOption=\r\n", m_tmp.ReadFile("daten/data.ini")) << "the key always written";

    // Beside a record file that holds records, a file the program cannot have written: empty,
    // blank, cut before the password line, a second section holding the password, a stray
    // section line before it; and what stands in the file's place when it cannot be opened.
    m_tmp.WriteFile("daten/quendal.vdt", std::string(512, '\1'));
    const std::string hash = "Option=$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA\r\n";
    const std::pair<std::string, const char*> unwritten[] = {
        {"", "Sie ist leer"},
        {"\r\n\r\n", "Sie ist leer"},
        {"[GLOBAL]\r\n", "abgeschnitten"},
        {"[GLOBAL]\r\nLastChild=0\r\n[GLOBAL]\r\n" + hash, "Zeile 3 beginnt den Abschnitt [GLOBAL] ein zweites Mal"},
        {"[GLOBAL]\r\nLastChild=0\r\n[Kasse]\r\n" + hash, "Zeile 3 beginnt einen fremden Abschnitt [Kasse]"},
    };
    for (const auto& [bytes, reason] : unwritten) {
        m_tmp.WriteFile("daten/data.ini", bytes);
        expectSaid(reason);
        EXPECT_EQ(bytes, m_tmp.ReadFile("daten/data.ini"));
    }
    fs::remove(file);
    fs::create_directory(file);
    fs::create_symlink(m_tmp.Path("daten/anderswo.ini"), m_tmp.Path("daten/link.ini"));
    fs::create_symlink(m_tmp.Path("daten/kreis.ini"), m_tmp.Path("daten/kreis.ini"));
    const std::pair<const char*, std::string> instead[] = {
        {nullptr, "Sie ist ein Ordner, keine Datei."},
        {"link.ini", "Sie ist eine Verkn\xFCpfung auf " + m_tmp.Path("daten/anderswo.ini") + ", das nicht vorhanden ist."},
        {"kreis.ini", "im Kreis"},
    };
    for (const auto& [link, reason] : instead) {
        if (link) {
            fs::remove_all(file);
            fs::create_symlink(link, file);
        }
        expectSaid(reason);
    }
    fs::remove(file);

    // An older file without the password's key still starts, and gets it first.
    m_tmp.WriteFile("daten/data.ini", "[GLOBAL]\r\nLastChild=0\r\n");
    EXPECT_TRUE(PrepareStart(theTestApp()));
    EXPECT_EQ("[GLOBAL]\r\nOption=\r\nLastChild=0\r\n", m_tmp.ReadFile("daten/data.ini"));
    EXPECT_TRUE(GetRecordingUiServices().TakeCalls().empty());

    // The box as the user sees it.
    m_tmp.WriteFile("daten/data.ini", "Option=x\r\n");
    EXPECT_FALSE(PrepareStart(theTestApp()));
    const auto calls = GetRecordingUiServices().TakeCalls();
    ASSERT_EQ(1u, calls.size());
    LaterOn<CMyMessageBoxDlg>("the message box", [](CMyMessageBoxDlg& box) {
        EXPECT_TRUE(Render(box.m_hWnd).save(QDir::current().filePath(QStringLiteral("unreadable_settings.png"))));
        PressKey(Qt::Key_Return);
    });
    ::ShowMessageBox(calls[0].text, MB_ICONSTOP);
}

// The program itself on a new data folder on an exFAT file system (no hard links, no rename that
// keeps a taken name, as many shared folders): what its first session stores is in data.ini,
// and the next start beside the records booked meanwhile finds it sound and starts.
TEST_F(StartUp, OnExFatTheFirstSessionsSettingsAreThereForTheNextStart)
{
    ExFatMount exfat;
    if (!exfat.Skipped().empty()) GTEST_SKIP() << exfat.Skipped();
    m_env.Set("QUENDAL_DATEN", exfat.Path().c_str());
    m_env.Set("QT_QPA_PLATFORM", "offscreen");
    auto settingsText = [&] {
        std::ifstream in(exfat.Path("daten/data.ini"), std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
    ASSERT_TRUE(RunProgramUntilTerminated(exfat.Path()));
    // The start's password key and what its exit stored.
    const std::string settings = settingsText();
    EXPECT_EQ(0u, settings.find("[GLOBAL]\r\nOption=\r\n")) << settings;
    EXPECT_NE(std::string::npos, settings.find("\r\nLastChild=")) << settings;

    SetBaseFolder(exfat.Path().c_str());
    g_VarBase.m_strPath = GetDataFilePath("quendal.vdt");
    CMitarbeiter anna;
    anna.m_strFields[2] = "Anna Berger";
    ASSERT_TRUE(anna.Insert());
    SetDaten(exfat.Path());
    EXPECT_TRUE(PrepareStart(theTestApp()));
    EXPECT_EQ(0, MessagesShown());
    EndStartRead();
    DropStartRecords();
    g_VarBase.m_strPath = m_oldRecordFile;
    SetBaseFolder(m_oldBase);
}

// The program itself, on shared settings saved by an editor as UTF-16 with CR line ends: this
// station's terminal mode is read (the exit stores the check-in view); on settings without their
// section it ends at the start and writes nothing into them.
TEST_F(StartUp, TheProgramReadsAnEditorsSettingsAndLeavesUnreadableOnesUntouched)
{
    fs::create_directories(m_tmp.Path("daten"));
    m_env.Set("QUENDAL_DATEN", m_tmp.Path().c_str());
    m_env.Set("QT_QPA_PLATFORM", "offscreen");
    const std::string text = "[GLOBAL]\rMode_" + std::string(GetStationName()) + "=1\rLastChild=0\r";
    std::string utf16 = "\xFF\xFE";
    for (char c : text) utf16 += std::string{c, '\0'};
    m_tmp.WriteFile("daten/data.ini", utf16);
    ASSERT_TRUE(RunProgramUntilTerminated(m_tmp.Path()));
    EXPECT_NE(std::string::npos, m_tmp.ReadFile("daten/data.ini").find("LastChild=5"))
        << m_tmp.ReadFile("daten/data.ini");

    fs::remove(m_tmp.Path("daten/quendal.vdt"));
    const std::string damaged = "Mode_" + std::string(GetStationName()) + "=1\r\nLastChild=0\r\n";
    m_tmp.WriteFile("daten/data.ini", damaged);
    EXPECT_TRUE(RunProgramUntilTerminated(m_tmp.Path()));
    EXPECT_EQ(damaged, m_tmp.ReadFile("daten/data.ini"));
}

// Settings saved by hand under a running station without their section line (or with it
// misspelt): the station's write at its exit is not made, so the file is not healed into a
// fresh section that starts every station without the start password; the next start says so.
TEST_F(StartUp, ARunningStationWritesNothingIntoSettingsDamagedUnderIt)
{
    fs::create_directories(m_tmp.Path("daten"));
    SetBaseFolder(m_tmp.Path().c_str());
    const std::string station = "Mode_" + std::string(GetStationName()) + "=1\r\n";
    m_tmp.WriteFile("daten/data.ini", "[GLOBAL]\r\n" + station + "LastChild=0\r\n");
    ASSERT_TRUE(CGlobalDaten().SetStartPassword("geheim"));
    const std::string whole = m_tmp.ReadFile("daten/data.ini");
    m_env.Set("QUENDAL_DATEN", m_tmp.Path().c_str());
    m_env.Set("QT_QPA_PLATFORM", "offscreen");
    for (const std::string& damaged : {"[GLOBALE]" + whole.substr(whole.find("\r\n")), whole.substr(whole.find('\n') + 1)}) {
        SCOPED_TRACE(damaged.substr(0, 10));
        m_tmp.WriteFile("daten/data.ini", whole);
        ASSERT_TRUE(RunProgramUntilTerminated(m_tmp.Path(), [&] { m_tmp.WriteFile("daten/data.ini", damaged); }));
        EXPECT_EQ(damaged, m_tmp.ReadFile("daten/data.ini"));
    }
    EXPECT_FALSE(PrepareStart(theTestApp()));
    EXPECT_EQ(1, MessagesShown());
}

// The same beside a record file that holds records, where the file is removed under the running
// station or one of its lines is cut before its "=": the exit's write makes no new file and
// heals no line, and the next start says what is wrong.
TEST_F(StartUp, ARunningStationBesideRecordsWritesNothingIntoSettingsRemovedOrCutUnderIt)
{
    ASSERT_TRUE(MakeRecords());
    const std::string mode = "Mode_" + std::string(GetStationName()) + "=1\r\n";
    const std::string sound = "[GLOBAL]\r\nOption=\r\n" + mode + "Bundesland=2\r\nLastChild=0\r\n";
    m_env.Set("QUENDAL_DATEN", m_tmp.Path().c_str());
    m_env.Set("QT_QPA_PLATFORM", "offscreen");
    const std::string path = m_tmp.Path("daten/data.ini");
    const std::pair<std::optional<std::string>, const char*> damaged[] = {
        {std::nullopt, "data.ini fehlt, obwohl die Datendatei"},
        {"[GLOBAL]\r\nOption=\r\n" + mode.substr(0, mode.find('=')) + "\r\nBundesland=2\r\nLastChild=0\r\n",
         "Zeile 3 ist weder eine Einstellung"},
    };
    for (const auto& [bytes, reason] : damaged) {
        SCOPED_TRACE(reason);
        m_tmp.WriteFile("daten/data.ini", sound);
        ASSERT_TRUE(RunProgramUntilTerminated(m_tmp.Path(), [&, bytes = bytes] {
            // Past its start: it has filled in the holidays of its region.
            for (int i = 0; i < 2000 && m_tmp.ReadFile("daten/data.ini").find("FeiertageNeu=") == std::string::npos; ++i)
                ::usleep(10000);
            ASSERT_NE(std::string::npos, m_tmp.ReadFile("daten/data.ini").find("FeiertageNeu="))
                << "the running program did not store its holidays within 20 s";
            if (bytes)
                m_tmp.WriteFile("daten/data.ini", *bytes);
            else
                fs::remove(path);
        }));
        EXPECT_EQ(bytes.has_value(), fs::exists(path));
        if (bytes) EXPECT_EQ(*bytes, m_tmp.ReadFile("daten/data.ini"));
        GetRecordingUiServices().ClearCalls();
        EXPECT_FALSE(PrepareStart(theTestApp()));
        const auto calls = GetRecordingUiServices().TakeCalls();
        ASSERT_EQ(1u, calls.size());
        EXPECT_GE(calls[0].text.Find(reason), 0) << calls[0].text.GetString();
    }
}

// The program itself on a data folder whose settings were lost: it waits in the start's box, and
// ended there (a logout) it leaves the folder as it was: no settings file made, the records as
// they were.
TEST_F(StartUp, TheProgramOnSettingsLostBesideRecordsWritesNothingWhileItsBoxWaits)
{
    ASSERT_TRUE(MakeRecords());
    const auto before = FolderBytes(m_tmp.Path("daten"));
    ASSERT_EQ(0u, before.count("data.ini"));
    m_env.Set("QUENDAL_DATEN", m_tmp.Path().c_str());
    m_env.Set("QT_QPA_PLATFORM", "offscreen");
    ASSERT_TRUE(RunProgramUntilTerminated(m_tmp.Path())) << "ended by itself, by a signal or not at all";
    EXPECT_EQ(before, FolderBytes(m_tmp.Path("daten")));
}

// The toolkit's own dialogs take the language chosen, at start as the language setting says.
TEST_F(StartUp, TheToolkitsDialogsSpeakTheChosenLanguage)
{
    SetDaten(m_tmp.Path());
    const fs::path cwd = fs::current_path();
    fs::current_path(QUENDAL_RUN_DIR);  // where the language file lies
    const int oldLanguage = CurrentLanguage();
    for (const auto& [language, code] : std::vector<std::pair<int, std::string>>{{3, "fr"}, {0, "de"}, {2, "en"}}) {
        theTestApp().WriteProfileInt(theTestApp().m_pszAppName, "Language", language);
        ASSERT_TRUE(PrepareStart(theTestApp()));
        EXPECT_EQ(code, AfxGetUiLanguage());
    }
    fs::current_path(cwd);
    CurrentLanguage(oldLanguage);
    GetLanguageTable().Clear();
    AfxSetUiLanguage("de");
}

// The start-up read runs beside the building of the windows: the first input of the user while
// it may still run waits for it and tells the main window's windows, once; its end message then
// changes nothing and goes no further.
TEST_F(StartUp, TheFirstInputWhileTheStartReadRunsWaitsForItAndTellsTheWindowsOnce)
{
    SetDaten(m_tmp.Path());
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    SetStartReadHook([released] { released.wait(); });
    ASSERT_TRUE(PrepareStart(theTestApp()));
    SetStartReadHook(nullptr);
    ASSERT_TRUE(IsStartReadPending());
    auto* frame = new CFrameWnd;  // deletes itself when destroyed
    ASSERT_TRUE(frame->Create(nullptr, "Start"));
    std::vector<LoggedMessage> log;
    LogWnd view("view", &log, {WM_START_READ_ENDED});
    ASSERT_TRUE(view.Create(nullptr, "view", WS_CHILD | WS_VISIBLE, R(0, 0, 50, 50), frame, 1));
    theTestApp().m_pMainWnd = frame;

    MSG move{view.m_hWnd, WM_MOUSEMOVE, 0, 0, 0, POINT{1, 1}};
    EXPECT_FALSE(HandleStartRead(theTestApp(), &move));
    EXPECT_TRUE(IsStartReadPending()) << "a mouse move does not wait";
    std::thread releaser([&release] { release.set_value(); });
    MSG key{view.m_hWnd, WM_KEYDOWN, VK_RIGHT, 0, 0, POINT{0, 0}};
    EXPECT_FALSE(HandleStartRead(theTestApp(), &key)) << "the key goes on as usual";
    releaser.join();
    EXPECT_FALSE(IsStartReadPending());
    EXPECT_EQ((std::vector<LoggedMessage>{{"view", WM_START_READ_ENDED}}), log);
    MSG ended{nullptr, WM_START_READ_ENDED, 0, 0, 0, POINT{0, 0}};
    EXPECT_TRUE(HandleStartRead(theTestApp(), &ended));
    EXPECT_EQ(1u, log.size()) << "told once";

    view.DestroyWindow();
    frame->DestroyWindow();
    theTestApp().m_pMainWnd = nullptr;
    PumpPending();  // the read's end message, posted to this thread
}

// SIGTERM (a logout, a shutdown) ends the program through its own exit: the last view is
// stored as the user's exit stores it, also at a locked check-in station, whose close would
// otherwise ask for the start password when one is set.
TEST_F(StartUp, ATerminationSignalEndsTheProgramThroughItsOwnExit)
{
    for (const bool password : {false, true}) {
        SCOPED_TRACE(password ? "with a start password" : "without a start password");
        const std::string base = m_tmp.Path(password ? "locked" : "open");
        fs::create_directories(base + "/daten");
        m_tmp.WriteFile(fs::path(base).filename().string() + "/daten/data.ini",
                        "[GLOBAL]\r\nMode_" + std::string(GetStationName()) + "=1\r\nLastChild=0\r\n");
        if (password) {
            SetBaseFolder(base.c_str());
            ASSERT_TRUE(CGlobalDaten().SetStartPassword("geheim"));
        }
        m_env.Set("QUENDAL_DATEN", base.c_str());
        m_env.Set("QT_QPA_PLATFORM", "offscreen");
        ASSERT_TRUE(RunProgramUntilTerminated(base)) << "ended by itself, by a signal or not at all";
        const std::string ini = m_tmp.ReadFile(fs::path(base).filename().string() + "/daten/data.ini");
        EXPECT_NE(std::string::npos, ini.find("LastChild=5")) << ini;
    }
}

// A main frame with one accelerator (Right arrow: next employee) that records its commands.
class CFakeShellFrame : public CFrameWnd, public CShellFrame
{
public:
    CFakeShellFrame()
    {
        ACCEL next{FVIRTKEY | FNOINVERT, VK_RIGHT, 32922};
        m_hAccel = ::CreateAcceleratorTable(&next, 1);
    }
    ~CFakeShellFrame() override { ::DestroyAcceleratorTable(m_hAccel); }

    BOOL HasViewFrame() override { return bViewFrame; }
    void UpdateViewControls() override { ++updates; }
    BOOL IsViewActive() override { return bActive; }
    int GetCurrentView() override { return nView; }
    HACCEL GetAccelerators() override { return m_hAccel; }

    BOOL bViewFrame = TRUE, bActive = TRUE;
    int nView = 0, updates = 0;
    std::vector<UINT> commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND) commands.push_back(LOWORD(wParam));
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }

private:
    HACCEL m_hAccel;
};

TEST(Accelerators, OnlyWhileTheEmployeeViewIsCurrentAndActive)
{
    const HACCEL table = reinterpret_cast<HACCEL>(1);
    EXPECT_TRUE(OffersAccelerators(TRUE, TRUE, 0, table));
    EXPECT_FALSE(OffersAccelerators(FALSE, TRUE, 0, table));
    EXPECT_FALSE(OffersAccelerators(TRUE, FALSE, 0, table));  // a modal dialog in front
    EXPECT_FALSE(OffersAccelerators(TRUE, TRUE, 5, table));
    EXPECT_FALSE(OffersAccelerators(TRUE, TRUE, 0, nullptr));

    // A frame deletes itself when its window is destroyed.
    auto* pFrame = new CFakeShellFrame;
    CFakeShellFrame& frame = *pFrame;
    ASSERT_TRUE(frame.Create(nullptr, "Rahmen"));
    theTestApp().m_pMainWnd = &frame;
    MSG key{frame.m_hWnd, WM_KEYDOWN, VK_RIGHT, 0, 0, POINT{0, 0}};
    MSG up{frame.m_hWnd, WM_KEYUP, VK_RIGHT, 0, 0, POINT{0, 0}};

    EXPECT_TRUE(TranslateShellKey(theTestApp(), &key));
    EXPECT_FALSE(TranslateShellKey(theTestApp(), &up));
    frame.nView = 1;  // the lists: Right arrow moves in the list, not to the next employee
    EXPECT_FALSE(TranslateShellKey(theTestApp(), &key));
    frame.nView = 0;
    frame.bActive = FALSE;
    EXPECT_FALSE(TranslateShellKey(theTestApp(), &key));
    EXPECT_EQ(std::vector<UINT>{32922}, frame.commands);

    UpdateShellFrame(theTestApp());
    frame.bViewFrame = FALSE;
    UpdateShellFrame(theTestApp());
    EXPECT_EQ(1, frame.updates);

    theTestApp().m_pMainWnd = nullptr;
    EXPECT_FALSE(TranslateShellKey(theTestApp(), &key));
    frame.DestroyWindow();
}

}  // namespace
