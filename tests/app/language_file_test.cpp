// The program's texts in the other languages: every text the resources can show has its English,
// French and Spanish translation with the German text's printf conversions; the language file
// made from the source reads back through the language table as the source says; the program
// started in English shows no German text in its views; every link of the manual resolves.
#include "app/booking/BookingIds.h"
#include "app/booking/KommenDlg.h"
#include "app/absence/UrlaubEditDlg.h"
#include "app/employeesheet/UrlaubPage.h"
#include "app/mainframe/MainFrame.h"
#include "app/mainframe/MainViews.h"
#include "app/navbar/MyDlgBar.h"
#include "app/options/OptionDlg.h"
#include "app/shell/QuendalApp.h"
#include "controls/dialogs/NewDialog.h"
#include "controls/language/MySpracheDlg.h"
#include "controls/launchers/Launchers.h"
#include "controls/frame/MainChildFrame.h"
#include "controls/sheet/BgPropertySheet.h"
#include "controls/look/LookTables.h"
#include "core/files/Folders.h"
#include "core/lang/LangString.h"
#include "core/lang/LanguageTable.h"
#include "core/records/Mitarbeiter.h"
#include "core/records/UrlaubItem.h"
#include "core/records/ZeitItem.h"
#include "core/values/Period.h"
#include "platform/base/Resources.h"
#include "platform/base/Time.h"
#include "reports/exchange/TimeExchange.h"
#include "reports/planner/PlanungDlg.h"
#include "reports/views/StatistikDlg.h"
#include "core/settings/GlobalDaten.h"
#include "core/store/VarBase.h"
#include "core/text/Tokenizer.h"
#include "core/ui/UiServices.h"
#include "core/lang/Language.h"
#include "platform/ui/menu/internal/MenuTable.h"
#include "platform/ui/menu/internal/PopupMenu.h"
#include "platform/ui/queue/internal/MessagePump.h"
#include "tests/controls/ModalSteps.h"
#include "tests/controls/TemplateTextFit.h"
#include "tests/platform_base/ScopedEnv.h"
#include "tests/platform_base/TempFolder.h"
#include "tests/platform_ui/TestApp.h"
#include "tests/platform_ui/StepScript.h"
#include "tests/platform_ui/TestWindows.h"
#include "tools/lang/LangCatalog.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

const std::string kSource = std::string(QUENDAL_SOURCE_DIR) + "/res/lang/translations.txt";
const std::string kLanguageFile = std::string(QUENDAL_RUN_DIR) + "/lang_quendal.ini";

lang::Source ReadTheSource()
{
    lang::Source source;
    std::string error;
    EXPECT_TRUE(lang::ReadSource(kSource, source, error)) << error;
    return source;
}

// Restores the language and the table after a test that changed them.
struct LanguageScope
{
    int old = CurrentLanguage();
    ~LanguageScope()
    {
        CurrentLanguage(old);
        GetLanguageTable().Clear();
    }
};

TEST(ProgramTexts, EveryTextHasEnglishFrenchAndSpanishWithTheGermanConversions)
{
    const lang::Source source = ReadTheSource();
    const std::vector<lang::ProgramText> texts = lang::CollectProgramTexts();
    ASSERT_FALSE(texts.empty());
    for (const lang::ProgramText& t : texts)
        EXPECT_NE(nullptr, source.Find(t.german))
            << t.origin.GetString() << " \"" << t.german.GetString()
            << "\" has no translation: run quendal_lang missing res/lang/translations.txt --append";
    for (const std::string& fault : lang::CheckSource(source)) ADD_FAILURE() << fault;
}

// The program runs in a desktop session of any system: no text of it, in any language, speaks
// of Windows (the station's autostart box said "mit Windows starten").
TEST(ProgramTexts, NoTextNamesWindows)
{
    const lang::Source source = ReadTheSource();
    for (const lang::ProgramText& t : lang::CollectProgramTexts()) {
        EXPECT_LT(t.german.Find("Windows"), 0) << t.origin.GetString() << " " << t.german.GetString();
        if (const lang::Record* record = source.Find(t.german))
            for (const CString& text : record->text)
                EXPECT_LT(text.Find("Windows"), 0) << t.origin.GetString() << " " << text.GetString();
    }
}

TEST(ProgramTexts, TheWalkReadsStringsDialogsAndMenusAndLeavesOutWhatNeedsNoTranslation)
{
    std::set<std::string> texts;
    for (const lang::ProgramText& t : lang::CollectProgramTexts()) texts.insert(t.german.GetString());
    for (const char* expected : {"Sprache w\xE4hlen\nSprache",      // a command's prompt and tip
                                 "Sprache w\xE4hlen",                // a dialog caption
                                 "<htext><big><b>Datumsformat<line>",  // a mark-up control text
                                 "&Datei", "Auswertung",             // menu items, pop-ups
                                 "Deutschland (Bayern)", "Fronleichnam"})
        EXPECT_TRUE(texts.count(expected)) << expected;
    for (const char* rule : {"<cal>", "<textwnd>", "#209", "%02d:%02d", "+", "114", "1"})
        EXPECT_FALSE(texts.count(rule)) << rule;

    struct Case
    {
        const char* text;
        bool needs;
    };
    const Case cases[] = {{"<htext><big><b>Zeiteintrag<line>", true}, {"%d Tag(e)", true}, {"OK", true},
                          {"\xC4", true},       {"<html>", false}, {"%lu / %s", false},
                          {"&7", false},        {"100 %", false},  {"", false}};
    for (const Case& c : cases) EXPECT_EQ(c.needs, lang::NeedsTranslation(c.text)) << c.text;
}

// The made file read by the program's own reader gives every record's texts back, which also
// proves that no two records collide in the table's case-blind lookup.
TEST(ProgramTexts, TheLanguageFileReadsBackAsTheSourceSays)
{
    const lang::Source source = ReadTheSource();
    LanguageScope scope;
    CLanguageTable& table = GetLanguageTable();
    ASSERT_TRUE(table.Load(kLanguageFile.c_str()));
    EXPECT_EQ(static_cast<int>(source.records.size()), table.GetRowCount());
    for (const lang::Record& r : source.records)
        for (int language = 1; language < kLanguageCount; ++language) {
            const CString expected = r.text[language].IsEmpty() ? r.text[0] : r.text[language];
            EXPECT_STREQ(expected, table.Translate(r.text[0], language))
                << lang::kColumnTags[language] << " of line " << r.line;
        }
    // Through the string class as the program loads its texts: the welcome text keeps its
    // conversion, a multi-line command string its line break.
    CurrentLanguage(2);
    CLangString text;
    text.Format(29000u, "Velmorant");
    EXPECT_NE(-1, text.Find("Welcome to Velmorant.")) << text.GetString();
    ASSERT_TRUE(text.LoadString(32935));
    EXPECT_STREQ("Choose language\nLanguage", text);
}

namespace {

struct MenuLevelItem
{
    CString german, translated;
};

// The items of one level of a menu, German and translated, and the levels below it.
void CollectMenuLevels(HMENU german, HMENU translated, const std::string& path,
                       std::vector<std::pair<std::string, std::vector<MenuLevelItem>>>& levels)
{
    std::vector<MenuLevelItem> items;
    const int count = ::GetMenuItemCount(german);
    for (int i = 0; i < count; ++i) {
        if (::GetMenuState(german, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) continue;
        char a[200] = {}, b[200] = {};
        ::GetMenuString(german, static_cast<UINT>(i), a, sizeof a, MF_BYPOSITION);
        ::GetMenuString(translated, static_cast<UINT>(i), b, sizeof b, MF_BYPOSITION);
        items.push_back({a, b});
        if (HMENU sub = ::GetSubMenu(german, i))
            CollectMenuLevels(sub, ::GetSubMenu(translated, i), path + " > " + a, levels);
    }
    levels.emplace_back(path, std::move(items));
}

}  // namespace

// In every language a letter of a menu reaches its own item: two items of one level whose German
// letters differ have different letters in the translation too (where the German texts share
// one, the translation may as well), and an item with a letter in German keeps one. The menus
// are translated from the made language file by the program's own call, and the letters are
// those the menus themselves answer.
TEST(ProgramTexts, NoTwoItemsOfAMenuShareALetterTheirGermanTextsDoNotShare)
{
    LanguageScope scope;
    ASSERT_TRUE(GetLanguageTable().Load(kLanguageFile.c_str()));
    const std::vector<UINT> ids = ListResourceIds(RT_MENU);
    ASSERT_GT(ids.size(), 10u);
    for (int language : {2, 3, 4}) {
        SCOPED_TRACE(lang::kColumnTags[language]);
        for (UINT id : ids) {
            CMenu german, translated;
            ASSERT_TRUE(german.LoadMenu(id)) << id;
            ASSERT_TRUE(translated.LoadMenu(id)) << id;
            CurrentLanguage(language);
            TranslateMenu(&translated);
            CurrentLanguage(0);
            std::vector<std::pair<std::string, std::vector<MenuLevelItem>>> levels;
            CollectMenuLevels(german.m_hMenu, translated.m_hMenu, "menu " + std::to_string(id), levels);
            for (const auto& [path, items] : levels)
                for (size_t a = 0; a < items.size(); ++a) {
                    const MenuLevelItem& x = items[a];
                    const unsigned char gx = platform::ui::MenuMnemonic(x.german.GetString());
                    const unsigned char tx = platform::ui::MenuMnemonic(x.translated.GetString());
                    EXPECT_TRUE(!gx || tx) << path << ": \"" << x.translated.GetString() << "\" has no letter";
                    for (size_t b = a + 1; b < items.size(); ++b) {
                        const MenuLevelItem& y = items[b];
                        if (gx == platform::ui::MenuMnemonic(y.german.GetString())) continue;
                        EXPECT_FALSE(tx && tx == platform::ui::MenuMnemonic(y.translated.GetString()))
                            << path << ": \"" << x.translated.GetString() << "\" and \""
                            << y.translated.GetString() << "\" share their letter (\""
                            << x.german.GetString() << "\", \"" << y.german.GetString() << "\")";
                    }
                }
        }
    }
}

// Every href and src of the manual's pages names a file; every folder the program opens exists.
TEST(Manual, EveryLinkResolvesToAFile)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::path(QUENDAL_SOURCE_DIR) / "res" / "manual";
    for (const char* folder : {"handbuch", "handbuch_com", "handbuch_fr", "handbuch_es"})
        EXPECT_TRUE(fs::is_regular_file(root / folder / "index.htm")) << folder;
    const std::regex link(R"re((?:href|src)\s*=\s*"([^"]*)")re", std::regex::icase);
    int links = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
        if (e.path().extension() != ".htm") continue;
        std::ifstream in(e.path());
        std::stringstream page;
        page << in.rdbuf();
        const std::string text = page.str();
        for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
            std::string target = (*it)[1];
            if (target.rfind("http:", 0) == 0 || target.rfind("https:", 0) == 0 || target.rfind("mailto:", 0) == 0)
                continue;
            target = target.substr(0, target.find('#'));
            if (target.empty()) continue;
            ++links;
            EXPECT_TRUE(fs::is_regular_file(e.path().parent_path() / target))
                << e.path().string() << " links to " << target;
        }
    }
    EXPECT_GT(links, 0);
}

// Starts the program in an empty folder on a base folder elsewhere, in English, and lets it end
// after its first paint. A language file it cannot find holds the start in the file-error box, so
// the program does not end by itself. Answers the exit status, or -1 when it had to be killed.
int StartInEnglishElsewhere(const std::string& program, const TempFolder& tmp)
{
    namespace fs = std::filesystem;
    for (const char* folder : {"home/config/Tessavolmark", "runtime", "base", "cwd"})
        fs::create_directories(tmp.Path(folder));
    fs::permissions(tmp.Path("runtime"), fs::perms::owner_all, fs::perm_options::replace);
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    tmp.WriteFile("home/config/Tessavolmark/Velmorant.ini",
                  std::string("[Software\\Tessavolmark\\Velmorant\\Velmorant]\nLanguage=dword:00000002\n"
                              "DateFormat=dword:00000000\nStationWarned=") + host + "\n");
    const pid_t child = ::fork();
    if (child < 0) return -2;
    if (child == 0) {
        if (::chdir(tmp.Path("cwd").c_str()) != 0) ::_exit(126);
        ::setenv("HOME", tmp.Path("home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", tmp.Path("home/config").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", tmp.Path("runtime").c_str(), 1);
        ::setenv("QUENDAL_DATEN", tmp.Path("base").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("QUENDAL_QUIT_AFTER_FIRST_PAINT", "1", 1);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    for (int i = 0; i < 3000; ++i) {
        if (::waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        ::usleep(10000);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return -1;
}

// The files the program looks for beside itself lie there.
void ExpectFilesBeside(const std::filesystem::path& program)
{
    const std::filesystem::path folder = program.parent_path();
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "lang_quendal.ini")) << folder;
    for (const char* manual : {"handbuch", "handbuch_com", "handbuch_fr", "handbuch_es"})
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / manual / "index.htm")) << folder << " " << manual;
}

// The manual of each language opened from beside the program, the base folder elsewhere.
void ExpectManualOpenedBeside(const std::filesystem::path& program, const TempFolder& tmp)
{
    LanguageScope scope;
    const CString oldBase = GetBaseFolder();
    SetBaseFolder(tmp.Path().c_str());
    const std::string folder = program.parent_path().string();
    for (const auto& [language, manual] : std::vector<std::pair<int, std::string>>{{0, "handbuch"}, {2, "handbuch_com"}, {3, "handbuch_fr"}, {4, "handbuch_es"}}) {
        CurrentLanguage(language);
        GetRecordingUiServices().ClearCalls();
        EXPECT_TRUE(ShowManualFrom(folder.c_str())) << manual;
        const std::vector<UiCall> calls = GetRecordingUiServices().TakeCalls();
        ASSERT_EQ(1u, calls.size());
        EXPECT_EQ(UiCallKind::ShellOpen, calls[0].kind);
        EXPECT_EQ(folder + "/" + manual + "/index.htm", std::string(calls[0].text.GetString()));
    }
    SetBaseFolder(oldBase);
}

// The build makes the program beside its language file and manual, where `make run` starts it:
// started in another folder on a base folder elsewhere, it finds them.
TEST(ProgramFiles, TheBuiltProgramFindsItsLanguageFileAndManualFromAnyFolder)
{
    ExpectFilesBeside(QUENDAL_PROGRAM);
    TempFolder tmp;
    ExpectManualOpenedBeside(QUENDAL_PROGRAM, tmp);
    EXPECT_EQ(0, StartInEnglishElsewhere(QUENDAL_PROGRAM, tmp)) << "the start stopped (at the file-error box?)";
}

// The installation puts program, language file and manual into one folder; the installed
// program finds them from any folder.
TEST(ProgramFiles, TheInstalledProgramFindsItsLanguageFileAndManual)
{
    TempFolder tmp;
    const std::string command = std::string("\"") + QUENDAL_CMAKE + "\" --install \"" + QUENDAL_BUILD_DIR +
                                "\" --prefix \"" + tmp.Path("prefix") + "\" > /dev/null";
    ASSERT_EQ(0, std::system(command.c_str())) << command;
    const std::string program = tmp.Path("prefix/quendal/quendal");
    ExpectFilesBeside(program);
    ExpectManualOpenedBeside(program, tmp);
    EXPECT_EQ(0, StartInEnglishElsewhere(program, tmp)) << "the start stopped (at the file-error box?)";
}

// The options' dialogs show their whole texts in English, French and Spanish as in German.
TEST(ProgramTexts, TheOptionsDialogsFitTheirTranslatedTexts)
{
    CLanguageTable table;
    ASSERT_TRUE(table.Load(kLanguageFile.c_str()));
    for (const std::string& fault : TranslatedTemplateTextsThatDoNotFit(
             table, {140u, 151u, 152u, 153u, 159u, 195u, 207u, 216u, 219u, 220u, 221u, 222u, 223u}))
        ADD_FAILURE() << fault;
}

namespace {

// The rectangles of a dialog's controls as CNewDialog sets it up in the current language, in
// window order, the last one its client area; a picture of it is kept where one is named.
std::vector<CRect> ControlRectsOf(UINT id, CWnd& owner, const QString& picture = QString())
{
    CNewDialog dlg(id, &owner);
    std::vector<CRect> rects;
    if (!dlg.Create(id, &owner)) return rects;
    for (CWnd* c = dlg.GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) {
        CRect r;
        c->GetWindowRect(&r);
        dlg.ScreenToClient(&r);
        rects.push_back(r);
    }
    CRect client;
    dlg.GetClientRect(&client);
    rects.push_back(client);
    if (!picture.isEmpty()) {
        dlg.ShowWindow(SW_SHOW);
        Render(dlg.m_hWnd).save(picture);
    }
    dlg.DestroyWindow();
    return rects;
}

}  // namespace

// No control of any dialog covers another in English, French or Spanish, nor leaves the dialog:
// where a translation widens one, it takes the room beside it. The dialogs whose controls moved
// are kept as pictures in the build folder (widened/).
TEST(ProgramTexts, NoWidenedControlCoversAnotherInAnyDialogOrLanguage)
{
    LanguageScope scope;
    ASSERT_TRUE(GetLanguageTable().Load(kLanguageFile.c_str()));
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPED, 0, 0, 800, 600, nullptr, nullptr));
    QDir().mkpath(QStringLiteral("widened"));
    int dialogs = 0;
    for (UINT id = 1; id <= 0xFFFF; ++id) {
        if (!FindResourceEntry(RT_DIALOG, id)) continue;
        CurrentLanguage(0);
        const std::vector<CRect> german = ControlRectsOf(id, owner);
        if (german.empty()) continue;
        ++dialogs;
        for (int language : {2, 3, 4}) {
            CurrentLanguage(language);
            const std::vector<CRect> shown = ControlRectsOf(id, owner);
            const std::string where =
                "dialog " + std::to_string(id) + " (language " + std::to_string(language) + ")";
            ASSERT_EQ(shown.size(), german.size()) << where;
            const size_t controls = shown.size() - 1;
            const CRect& client = shown.back();
            bool moved = false;
            for (size_t i = 0; i < controls; ++i) {
                if (shown[i] == german[i]) continue;
                moved = true;
                CRect inside;
                inside.IntersectRect(&shown[i], &client);
                EXPECT_EQ(inside, shown[i]) << where << ": control " << i << " widened out of the dialog";
                for (size_t j = 0; j < controls; ++j) {
                    CRect before, now;
                    if (j == i || before.IntersectRect(&german[i], &german[j])) continue;
                    EXPECT_FALSE(now.IntersectRect(&shown[i], &shown[j]))
                        << where << ": control " << i << " widened to " << shown[i].left << ".."
                        << shown[i].right << " covers control " << j << " at " << shown[j].left << ".."
                        << shown[j].right;
                }
            }
            if (moved)
                ControlRectsOf(id, owner, QStringLiteral("widened/dialog_%1_%2.png").arg(id).arg(language));
        }
    }
    owner.DestroyWindow();
    EXPECT_GT(dialogs, 0);
}

// The dialogs of employees, times and absences show their whole texts in every language (the
// confirmation window lays out its countdown line itself: see below).
TEST(ProgramTexts, TheEmployeeTimeAndAbsenceDialogsFitTheirTranslatedTexts)
{
    CLanguageTable table;
    ASSERT_TRUE(table.Load(kLanguageFile.c_str()));
    for (const std::string& fault :
         TranslatedTemplateTextsThatDoNotFit(table, {132u, 163u, 168u, 205u, 206u, 189u, 161u, 139u}))
        ADD_FAILURE() << fault;
}

// The confirmation window's countdown line, "automatisch in 30 Sekunde(n)", shows its whole
// words in every language: a longer translation pushes the count and its unit along.
TEST(ProgramTexts, TheConfirmationWindowsCountdownLineFitsEveryLanguage)
{
    LanguageScope scope;
    ASSERT_TRUE(GetLanguageTable().Load(kLanguageFile.c_str()));
    for (int language : {1, 2, 3, 4}) {
        SCOPED_TRACE(language);
        CurrentLanguage(language);
        CKommenDlg dlg;
        dlg.m_strName = "Anna Berger";
        dlg.m_time = CTimeOfDay(8, 5);
        dlg.m_nSekunden = 600;
        CRect label, count, unit;
        int needed = 0;
        CString text;
        Later([&] {
            HWND h = ActiveDialog();
            auto place = [h](int id) {
                CRect r;
                ::GetWindowRect(::GetDlgItem(h, id), &r);
                ::ScreenToClient(h, reinterpret_cast<POINT*>(&r.left));
                ::ScreenToClient(h, reinterpret_cast<POINT*>(&r.right));
                return r;
            };
            label = place(IDC_KOMMEN_AUTO);
            count = place(IDC_KOMMEN_SECONDS);
            unit = place(IDC_KOMMEN_SECONDS_UNIT);
            if (language == 3) Render(h).save(QDir::current().filePath(QStringLiteral("confirm_checkin_fr.png")));
            CWnd* w = CWnd::FromHandle(::GetDlgItem(h, IDC_KOMMEN_AUTO));
            w->GetWindowText(text);
            CClientDC dc(w);
            CFont* old = dc.SelectObject(w->GetFont());
            needed = dc.GetTextExtent(text, text.GetLength()).cx;
            dc.SelectObject(old);
            ClickItem(h, IDCANCEL);
        });
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
        EXPECT_GE(label.Width(), needed) << text.GetString();
        EXPECT_LE(label.right, count.left);
        EXPECT_LE(count.right, unit.left);
    }
}

// Runs with the language of the parameter: 2 English, 3 French, 4 Spanish.
class TranslatedProgram : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        m_env.PinUser(m_tmp.Path());
        m_oldBase = GetBaseFolder();
        m_oldRecordFile = g_VarBase.m_strPath;
        SetBaseFolder(m_tmp.Path().c_str());
        std::filesystem::create_directories(m_tmp.Path("daten"));
        g_VarBase.m_strPath = GetDataFilePath("quendal.vdt");
        g_bTerminalLock = 0;
        SetThemeTables();  // the program's pictures and colours, as start-up sets them
        ASSERT_TRUE(GetLanguageTable().Load(kLanguageFile.c_str()));
        CurrentLanguage(GetParam());
        m_source = ReadTheSource();
        for (const lang::Record& r : m_source.records) m_translated.insert(r.text[GetParam()].GetString());
    }
    void TearDown() override
    {
        if (CWnd* main = theTestApp().m_pMainWnd; main && ::IsWindow(main->m_hWnd)) main->DestroyWindow();
        theTestApp().Reset();
        ResetLookTables();
        SetBaseFolder(m_oldBase);
        g_VarBase.m_strPath = m_oldRecordFile;
        PumpPending();
        platform::ui::ClearQuit();
    }

    // The fault in a shown text: a German text of the source whose translation differs, or a
    // German letter in a text that is no translation of the source.
    std::string GermanIn(const CString& shown) const
    {
        // One letter tells no language: the absence dialog's Sunday is "D" in French and Spanish.
        if (shown.GetLength() < 2) return {};
        const lang::Record* r = m_source.Find(shown);
        const CString& translated = r ? r->text[GetParam()] : shown;
        // A text that is another record's translation ("Di", Sunday in French) is no German.
        if (r && lang::NeedsTranslation(shown) && shown != translated && translated != r->text[0] &&
            !m_translated.count(shown.GetString()))
            return "German text";
        if (!m_translated.count(shown.GetString()) && shown.FindOneOf("\xE4\xF6\xFC\xC4\xD6\xDC\xDF") >= 0)
            return "German letter";
        return {};
    }
    void CheckWindowTree(HWND h, const std::string& where)
    {
        const CString text = TextOf(h);
        const bool page = dynamic_cast<CPropertyPage*>(CWnd::FromHandlePermanent(h)) != nullptr;
        if (const std::string fault = page ? std::string() : GermanIn(text); !fault.empty())
            ADD_FAILURE() << where << ": " << fault << " \"" << text.GetString() << "\"";
        for (HWND c = ::GetWindow(h, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) CheckWindowTree(c, where);
    }
    void CheckMenu(HMENU menu, const std::string& where)
    {
        for (int i = 0; menu && i < ::GetMenuItemCount(menu); ++i) {
            char text[256] = {};
            ::GetMenuString(menu, i, text, sizeof text, MF_BYPOSITION);
            if (const std::string fault = GermanIn(text); !fault.empty())
                ADD_FAILURE() << where << " menu: " << fault << " \"" << text << "\"";
            CheckMenu(::GetSubMenu(menu, i), where);
        }
    }

    TempFolder m_tmp;
    ScopedEnv m_env;
    CString m_oldBase, m_oldRecordFile;
    LanguageScope m_language;
    lang::Source m_source;
    std::set<std::string> m_translated;
};

TEST_P(TranslatedProgram, ShowsNoGermanTextInTheMainWindowAndItsViews)
{
    ASSERT_TRUE(StartMainWindow(theTestApp()));
    PumpPending();
    auto* frame = dynamic_cast<CMainFrame*>(theTestApp().m_pMainWnd);
    ASSERT_NE(nullptr, frame);
    struct View
    {
        UINT command;
        const char* name;
    };
    const View views[] = {{32860, "checkin"}, {32775, "employees"}, {32779, "options"},  {32823, "planner"},
                          {32853, "month"},   {32809, "list"},      {32884, "journal"},  {32777, "statistics"}};
    for (const View& v : views) {
        frame->SendMessage(WM_COMMAND, v.command);
        PumpPending();
        CheckWindowTree(frame->m_hWnd, v.name);
        CheckMenu(::GetMenu(frame->m_hWnd), v.name);
        // The panes beside the message: the key indicators come from the string table too.
        CStatusBar& status = frame->m_wndStatusBar;
        for (int i = 0; i < status.GetCount(); ++i)
            if (const std::string fault = GermanIn(status.GetPaneText(i)); !fault.empty())
                ADD_FAILURE() << v.name << " status bar: " << fault << " \"" << status.GetPaneText(i).GetString() << "\"";
        if (v.command == 32860 || v.command == 32809 || v.command == 32779) {
            const QString name = QStringLiteral("%1_%2.png").arg(QString::fromLatin1(v.name),
                                                                 QString::fromLatin1(lang::kColumnTags[GetParam()]));
            EXPECT_TRUE(Render(frame->m_hWnd).save(QDir::current().filePath(name)));
        }
    }
    char title[64] = {};
    ::GetMenuString(::GetMenu(frame->m_hWnd), 0, title, sizeof title, MF_BYPOSITION);
    EXPECT_STRNE("&Datei", title);
}

// A change of the language reaches the status bar's key indicators at once: back to German here.
// By keyboard in the language: Alt and the letter of the employee view's View menu open it, and
// the letter of each view's item shows that view (L reached "Set columns" before "List").
TEST_P(TranslatedProgram, TheLettersOfTheViewMenuReachTheirViews)
{
    ASSERT_TRUE(StartMainWindow(theTestApp()));
    PumpPending();
    auto* frame = dynamic_cast<CMainFrame*>(theTestApp().m_pMainWnd);
    ASSERT_NE(nullptr, frame);
    const auto command = [frame](UINT id) {
        frame->SendMessage(WM_COMMAND, id);
        PumpPending();
    };
    const auto letterKey = [](const char* text) {
        const unsigned char c = platform::ui::MenuMnemonic(text);
        return c >= 'A' && c <= 'Z' ? Qt::Key(Qt::Key_A + (c - 'A')) : Qt::Key_unknown;
    };
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* w = WidgetOf(::GetFocus());
        QTest::keyClick(w ? w : QApplication::focusWidget(), k, mods);
    };
    for (UINT view : {32809u, 32884u, 32853u, 32823u, 32777u, 32779u, 32860u}) {
        command(view);
        const int expected = frame->m_nCurrentView;
        command(32775);  // the employee view, whose View menu has the most items
        const int employees = frame->m_nCurrentView;
        ASSERT_NE(expected, employees) << view;
        const HMENU bar = ::GetMenu(frame->m_hWnd);
        int viewMenuItem = -1;
        HMENU viewMenu = nullptr;
        for (int i = 0; i < ::GetMenuItemCount(bar) && !viewMenu; ++i) {
            HMENU sub = ::GetSubMenu(bar, i);
            if (sub && ::GetMenuState(sub, view, MF_BYCOMMAND) != static_cast<UINT>(-1)) viewMenu = sub, viewMenuItem = i;
        }
        ASSERT_NE(nullptr, viewMenu) << view;
        char barText[64] = {}, itemText[64] = {};
        ::GetMenuString(bar, static_cast<UINT>(viewMenuItem), barText, sizeof barText, MF_BYPOSITION);
        ::GetMenuString(viewMenu, view, itemText, sizeof itemText, MF_BYCOMMAND);
        SCOPED_TRACE(std::string(barText) + " > " + itemText);
        const Qt::Key open = letterKey(barText), pick = letterKey(itemText);
        ASSERT_NE(open, Qt::Key_unknown);
        ASSERT_NE(pick, Qt::Key_unknown);
        StepScript keys;
        keys.Then([&] { return platform::ui::PopupMenuLevelCount() == 1 && platform::ui::PopupMenuOfLevel(0) == viewMenu; },
                  [&] {
                      if (view == 32809u) {
                          QWidget* w = platform::ui::PopupMenuWidget(0);
                          QImage shown(w->size(), QImage::Format_ARGB32);
                          w->render(&shown);
                          shown.save(QDir::current().filePath(
                              QStringLiteral("view_menu_%1.png").arg(QString::fromLatin1(lang::kColumnTags[GetParam()]))));
                      }
                      key(pick);
                  });
        EXPECT_TRUE(keys.Run([&] { key(open, Qt::AltModifier); })) << "the menu did not open, or the letter left it open";
        if (platform::ui::PopupMenuLevelCount() > 0) ::EndMenu();
        PumpPending();
        EXPECT_EQ(frame->m_nCurrentView, expected) << "the letter did not reach its view";
    }
}

TEST_P(TranslatedProgram, TheKeyIndicatorsFollowAChangeOfTheLanguage)
{
    ASSERT_TRUE(StartMainWindow(theTestApp()));
    PumpPending();
    auto* frame = dynamic_cast<CMainFrame*>(theTestApp().m_pMainWnd);
    ASSERT_NE(nullptr, frame);
    LaterOn<CMySpracheDlg>("the language dialog", [](CMySpracheDlg& dlg) {
        for (int i = 0; i < dlg.m_comboLanguage.GetCount(); ++i)
            if (dlg.m_comboLanguage.GetItemData(i) == 0) dlg.m_comboLanguage.SetCurSel(i);
        ClickItem(dlg.m_hWnd, IDOK);
    });
    frame->SendMessage(WM_COMMAND, 32935);
    PumpPending();
    ASSERT_EQ(CurrentLanguage(), 0);
    CStatusBar& status = frame->m_wndStatusBar;
    EXPECT_EQ(status.GetPaneText(status.CommandToIndex(ID_INDICATOR_CAPS)), "CAP");
    EXPECT_EQ(status.GetPaneText(status.CommandToIndex(ID_INDICATOR_SCRL)), "SCRL");
}

// Every file dialog the views open shows its filter's descriptions and its proposed name in the
// language (a translation of the source: "CSV file", "employees.csv"; "checkin.csv" reads the
// same everywhere): the lists' CSV files, the preview's PDF, the time export, the backup and its
// restore.
TEST_P(TranslatedProgram, TheFileDialogsShowTheirFiltersAndNamesInTheLanguage)
{
    ASSERT_TRUE(StartMainWindow(theTestApp()));
    PumpPending();
    auto* frame = dynamic_cast<CMainFrame*>(theTestApp().m_pMainWnd);
    ASSERT_NE(nullptr, frame);
    struct Step
    {
        UINT view;
        UINT command;
        const char* what;
    };
    const Step steps[] = {{32860, 32845, "check-in CSV"}, {32809, 32845, "list CSV"}, {32853, 32845, "monthly CSV"},
                          {32884, 32845, "journal CSV"},  {32860, 32800, "preview"},  {0, 32836, "preview PDF"},
                          {32779, 32897, "backup"},       {32779, 32899, "restore"}};
    std::vector<std::string> shown;
    auto check = [&](const char* what) {
        for (const UiCall& call : GetRecordingUiServices().TakeCalls()) {
            if (call.kind != UiCallKind::FileDialog) continue;
            shown.push_back(what);
            CTokenizer fields(call.filter, "|");
            for (int i = 0; i < fields.m_nCount; i += 2) {
                const CString description = fields.GetAt(i);
                if (description.IsEmpty()) continue;
                EXPECT_TRUE(m_translated.count(description.GetString()))
                    << what << " filter: \"" << description.GetString() << "\"";
            }
            // A pattern ("*.bk3") or a name made of the program's title reads the same everywhere.
            if (call.path.IsEmpty() || call.path[0] == '*' || call.path.Find("Velmorant") == 0) continue;
            EXPECT_TRUE(m_translated.count(call.path.GetString())) << what << " name: \"" << call.path.GetString() << "\"";
        }
    };
    GetRecordingUiServices().ClearCalls();
    for (const Step& step : steps) {
        if (step.view) frame->SendMessage(WM_COMMAND, step.view);
        PumpPending();
        // The file dialog answers cancel: nothing is written.
        frame->SendMessage(WM_COMMAND, step.command);
        PumpPending();
        check(step.what);
    }
    // The employee view's time export, as its command runs it for all employees.
    EXPECT_FALSE(ExportZeitItems(GetViewPeriod(), FALSE, 0));
    check("time export");
    EXPECT_EQ((std::vector<std::string>{"check-in CSV", "list CSV", "monthly CSV", "journal CSV", "preview PDF", "backup",
                                        "restore", "time export"}),
              shown);
}

// The planner's month choice heads its list with the translated "Monate wählen...".
TEST_P(TranslatedProgram, ThePlannersMonthChoiceHeadsItsListInTheLanguage)
{
    ASSERT_TRUE(StartMainWindow(theTestApp()));
    PumpPending();
    auto* frame = dynamic_cast<CMainFrame*>(theTestApp().m_pMainWnd);
    ASSERT_NE(nullptr, frame);
    frame->SendMessage(WM_COMMAND, 32823);
    PumpPending();
    bool seen = false;
    LaterOn<CPlanungDruckenDlg>("the month choice", [&](CPlanungDruckenDlg& dlg) {
        seen = true;
        const lang::Record* r = m_source.Find("Monate w\xE4hlen...");
        ASSERT_NE(nullptr, r);
        EXPECT_EQ(r->text[GetParam()], dlg.m_list.GetColumnTitle(0));
        EXPECT_TRUE(Render(dlg.m_hWnd).save(QDir::current().filePath(
            QStringLiteral("planner_months_%1.png").arg(QString::fromLatin1(lang::kColumnTags[GetParam()])))));
        ClickItem(dlg.m_hWnd, IDCANCEL);
    });
    frame->m_pChildFrame->m_pView->SendMessage(WM_COMMAND, 32800);
    PumpPending();
    EXPECT_TRUE(seen);
}

// Every literal text of the program's sources that is shown goes through the language table and
// has its translations; none is shown as it stands.
TEST(ProgramTexts, EveryTextTheSourcesShowPassesThroughTheLanguageTable)
{
    const lang::Source source = ReadTheSource();
    const lang::SourceScan scan = lang::ScanSources(QUENDAL_SOURCE_DIR);
    for (const std::string& fault : scan.faults) ADD_FAILURE() << fault;
    std::set<std::string> texts;
    for (const lang::ProgramText& t : scan.texts) {
        texts.insert(t.german.GetString());
        EXPECT_NE(nullptr, source.Find(t.german))
            << t.origin.GetString() << " \"" << t.german.GetString()
            << "\" has no translation: run quendal_lang missing res/lang/translations.txt --append";
    }
    // The file dialogs' texts, the planner's column and a table of texts are among them.
    for (const char* expected : {"PDF-Datei", "Backup-Datei (*.bk3)", "Dokument", "mitarbeiter.csv", "checkin.csv",
                                 "Monate w\xE4hlen...", "Datei nicht gefunden", "Mo"})
        EXPECT_TRUE(texts.count(expected)) << expected;
}

// The scan on a small tree: what it takes as shown through the table and what it reports.
TEST(ProgramTexts, TheSourceScanFindsTranslatedTextsAndReportsTextsShownAsTheyStand)
{
    TempFolder tmp;
    std::filesystem::create_directories(tmp.Path("app/x"));
    std::filesystem::create_directories(tmp.Path("core/fixedstore"));
    // The sources are UTF-8: the umlauts are written as its bytes.
    tmp.WriteFile("app/x/X.cpp", R"src(// "Kommentar mit )src" "\xC3\x9C" R"src(mlaut" is no text
void CX::OnInit()
{
    SetWindowText(TranslateText("Fenster"));
    m_list.SetColumn(0, GetLanguageTable().Translate(b ? "Urlaub" : "Fehltage", CurrentLanguage()), 0);
    static const char* const kNames[] = {LangText("Montag"), LangText("Dienstag")};
    m_list.InsertColumn(0, "Spalte", 0);
    AfxMessageBox("100 %");
    text.Format("<strong>Fehler</strong><br>%s", name);
    CString key = )src" "\"Gr\xC3\xB6\xC3\x9F" "e\"" R"src(;
}

void CX::OnCsv()
{
    CString name = "liste.csv", path;
    if (!ShowSaveFileDialog("CSV-Datei (*.csv)|*.csv||", nullptr, "csv", name, path)) return;
    ExportListCsv(m_list, "mitarbeiter.csv");
    CString pattern("*.txt");
    ShowOpenFileDialog("Text-Datei|*.txt|Alle|*.*||", nullptr, pattern, path);
    GetUiServices().FileDialog(FALSE, "PDF-Datei|*.pdf||", CString(), CString(), CString(), path);
}
)src");
    tmp.WriteFile("core/fixedstore/F.cpp", "void F() { AfxMessageBox(\"Warnung: besch\xC3\xA4" "digt\"); }\n");
    const lang::SourceScan scan = lang::ScanSources(tmp.Path());
    std::vector<std::string> texts;
    for (const lang::ProgramText& t : scan.texts) texts.push_back(std::string(t.german.GetString()) + " @" + t.origin.GetString());
    EXPECT_EQ((std::vector<std::string>{"Fenster @app/x/X.cpp:4", "Urlaub @app/x/X.cpp:5", "Fehltage @app/x/X.cpp:5",
                                        "Montag @app/x/X.cpp:6", "Dienstag @app/x/X.cpp:6",
                                        "CSV-Datei (*.csv) @app/x/X.cpp:16", "Text-Datei @app/x/X.cpp:19",
                                        "Alle @app/x/X.cpp:19", "liste.csv @app/x/X.cpp:15",
                                        "mitarbeiter.csv @app/x/X.cpp:17"}),
              texts);
    ASSERT_EQ(4u, scan.faults.size()) << ::testing::PrintToString(scan.faults);
    EXPECT_NE(std::string::npos, scan.faults[0].find("X.cpp:7: \"Spalte\" is shown by InsertColumn")) << scan.faults[0];
    EXPECT_NE(std::string::npos, scan.faults[1].find("X.cpp:9: \"<strong>Fehler")) << scan.faults[1];
    EXPECT_NE(std::string::npos, scan.faults[2].find("X.cpp:10: \"Gr\xC3\xB6\xC3\x9F" "e\"")) << scan.faults[2];
    EXPECT_NE(std::string::npos, scan.faults[3].find("X.cpp:20: \"PDF-Datei|*.pdf||\" is shown by FileDialog"))
        << scan.faults[3];
}

// The options' dialogs, opened from the options view's menu commands: every page of the sheets
// and the dialogs opened from them.
TEST_P(TranslatedProgram, ShowsNoGermanTextInTheOptionsDialogs)
{
    ASSERT_TRUE(StartMainWindow(theTestApp()));
    PumpPending();
    auto* frame = dynamic_cast<CMainFrame*>(theTestApp().m_pMainWnd);
    ASSERT_NE(nullptr, frame);
    frame->SendMessage(WM_COMMAND, 32779);
    PumpPending();
    ASSERT_NE(nullptr, dynamic_cast<COptionDlg*>(frame->m_pChildFrame->m_pView));
    const std::string tag = lang::kColumnTags[GetParam()];
    // Checks the dialog in front (each page of a sheet), saves it, opens what `inner` names by
    // the button of its page or dialog, then ends it.
    struct Inner
    {
        int page;
        int button;
        const char* name;
    };
    auto check = [&](const char* name, std::vector<Inner> inner) {
        HWND dlg = ActiveDialog();
        auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(dlg));
        const int pages = sheet ? sheet->GetPageCount() : 1;
        for (int page = 0; page < pages; ++page) {
            if (sheet) sheet->SetActivePage(page);
            PumpPending();
            CheckWindowTree(dlg, name);
            if (sheet) {
                // A page's title shows on its tab, not as its window's text.
                char title[255] = {};
                TCITEM item{TCIF_TEXT, 0, 0, title, static_cast<int>(sizeof title), -1, 0};
                EXPECT_TRUE(sheet->GetTabControl()->GetItem(page, &item));
                if (const std::string fault = GermanIn(title); !fault.empty())
                    ADD_FAILURE() << name << " tab: " << fault << " \"" << title << "\"";
            }
            const QString file = QStringLiteral("options_%1_%2_%3.png")
                                     .arg(QString::fromLatin1(name), QString::number(page), QString::fromStdString(tag));
            EXPECT_TRUE(Render(dlg).save(QDir::current().filePath(file)));
            HWND host = sheet ? sheet->GetPage(page)->m_hWnd : dlg;
            for (const Inner& i : inner) {
                if (i.page != page) continue;
                bool seen = false;
                Later([&] {
                    seen = ActiveDialog() != dlg;
                    CheckWindowTree(ActiveDialog(), i.name);
                    EXPECT_TRUE(Render(ActiveDialog())
                                    .save(QDir::current().filePath(QStringLiteral("options_%1_%2.png")
                                                                       .arg(QString::fromLatin1(i.name),
                                                                            QString::fromStdString(tag)))));
                    ::SendMessage(ActiveDialog(), WM_COMMAND, IDCANCEL, 0);
                });
                ::SendMessage(host, WM_COMMAND, MAKEWPARAM(i.button, BN_CLICKED), 0);
                PumpPending();
                EXPECT_TRUE(seen) << i.name;
            }
        }
        ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
    };
    struct Command
    {
        UINT id;
        const char* name;
        std::vector<Inner> inner;
    };
    const Command commands[] = {{32815, "basic", {{1, 1013, "break_rule"}}},
                                {32933, "holidays", {{1, 1013, "day_off"}}},
                                {32833, "groups", {{0, 1013, "group"}}},
                                {32891, "station", {}}};
    for (const Command& c : commands) {
        bool opened = false;
        Later([&] {
            opened = ActiveDialog() != frame->m_hWnd;
            check(c.name, c.inner);
        });
        frame->SendMessage(WM_COMMAND, c.id);
        PumpPending();
        EXPECT_TRUE(opened) << c.name;
    }
}

// The views and dialogs the manual shows, with a small firm's June: in the other languages they
// show no German text; each is saved as manual_<picture>_<language>.png for the manual.
class ManualPictures : public TranslatedProgram
{
protected:
    void SetUp() override
    {
        TranslatedProgram::SetUp();
        SetTestClock(2012, 6, 15, 10, 0, 0);
        // The views' month and year are kept for the whole run: June 2012 here.
        m_oldPeriod = GetViewPeriod();
        GetViewPeriod().SetStart(1, 6, 2012);
        GetViewPeriod().SetEnd(CDate(30, 6, 2012));
        m_oldYear = g_nStatisticsYear;
        g_nStatisticsYear = 2012;
        m_anna = Add("1", "Anna Berger", MA_FRAU, "1001", CTimeOfDay(8, 15));
        m_tom = Add("2", "Tom Keller", MA_HERR, "1002", CTimeOfDay(7, 30));
        Add("3", "Lisa Roth", MA_FRAU, "1003", CTimeOfDay());
        for (int day : {4, 5, 6, 7, 8, 11, 12, 13, 14}) {
            if (day != 13) Entry(m_anna, day, CTimeOfDay(8, 0), CTimeOfDay(16, 30), "Lager");
            Entry(m_tom, day, CTimeOfDay(7, 0), CTimeOfDay(15, 45), "");
        }
        Absence(m_anna, CDate(13, 6, 2012), CDate(13, 6, 2012), CUrlaubItem::KIND_OTHER);
        Absence(m_tom, CDate(25, 6, 2012), CDate(29, 6, 2012), CUrlaubItem::KIND_VACATION);
    }
    void TearDown() override
    {
        TranslatedProgram::TearDown();
        SetNavigationBarHooks({});
        GetViewPeriod() = m_oldPeriod;
        g_nStatisticsYear = m_oldYear;
        ClearTestClock();
    }
    static DWORD Add(LPCTSTR number, LPCTSTR name, int salutation, LPCTSTR card, CTimeOfDay in)
    {
        CMitarbeiter m;
        m.m_strFields[MA_NUMBER] = number;
        m.m_strFields[MA_NAME] = name;
        m.m_nSalutation = salutation;
        m.m_strCardNumber = card;
        m.m_bWage = TRUE;
        m.m_nWage = 1850;
        m.m_nFirstYear = 2012;
        m.m_aEntitlement.RemoveAll();
        m.m_aEntitlement.Add(25);
        if (in.GetHour() > 0) {
            m.m_dateCheckIn = CDate(15, 6, 2012);
            m.m_timeCheckIn = in;
        }
        EXPECT_TRUE(m.Insert());
        return m.GetRecordId();
    }
    static void Entry(DWORD employee, int day, CTimeOfDay from, CTimeOfDay to, LPCTSTR note)
    {
        CZeitItem e;
        e.m_nEmployeeId = employee;
        e.m_dateFrom = e.m_dateTo = CDate(day, 6, 2012);
        e.m_timeFrom = from;
        e.m_timeTo = to;
        e.m_nBreak = 30;
        e.m_bWage = TRUE;
        e.m_nWage = 1850;
        e.SetNote(note);
        EXPECT_TRUE(e.Insert());
    }
    static void Absence(DWORD employee, CDate from, CDate to, int kind)
    {
        CUrlaubItem a;
        a.m_nEmployeeId = employee;
        a.m_dateFrom = from;
        a.m_dateTo = to;
        a.m_nKind = kind;
        for (int d = 0; d < 5; ++d) a.m_bWeekdays[d] = TRUE;
        EXPECT_TRUE(a.Insert());
    }
    // Checks the window in the other languages and saves it as the picture of the name.
    void Picture(HWND h, const char* name)
    {
        theTestApp().OnIdle(0);  // the bars' panes and buttons as the program's idle time sets them
        PumpPending();
        if (GetParam() != 0) CheckWindowTree(h, name);
        const QString file = QStringLiteral("manual_%1_%2.png")
                                 .arg(QString::fromLatin1(name), QString::fromLatin1(lang::kColumnTags[GetParam()]));
        EXPECT_TRUE(Render(h).save(QDir::current().filePath(file))) << name;
    }

    DWORD m_anna = 0, m_tom = 0;
    CPeriod m_oldPeriod;
    int m_oldYear = 0;
};

TEST_P(ManualPictures, TheViewsOfTheMainWindow)
{
    InstallNavigationBar();  // as the program's start does
    ASSERT_TRUE(StartMainWindow(theTestApp()));
    PumpPending();
    auto* frame = dynamic_cast<CMainFrame*>(theTestApp().m_pMainWnd);
    ASSERT_NE(nullptr, frame);
    frame->MoveWindow(0, 0, 1080, 640);
    PumpPending();
    struct View
    {
        UINT command;
        const char* name;
    };
    const View views[] = {{32809, "list"},    {32775, "employee_view"}, {32860, "checkin"},
                          {32853, "monthly"}, {32884, "journal"},       {32777, "statistics"}};
    for (const View& v : views) {
        frame->SendMessage(WM_COMMAND, v.command);
        PumpPending();
        Picture(frame->m_hWnd, v.name);
    }
    // The check-in list in the print preview.
    frame->SendMessage(WM_COMMAND, 32860);
    PumpPending();
    frame->m_pChildFrame->m_pView->SendMessage(WM_COMMAND, 32800);
    PumpPending();
    ASSERT_EQ(kPreviewView, frame->m_nCurrentView);
    Picture(frame->m_hWnd, "preview");
}

TEST_P(ManualPictures, TheDialogsOfTheEmployeesTimesAndAbsences)
{
    CMitarbeiter anna;
    ASSERT_TRUE(anna.LoadById(m_anna));
    LaterOn<CBgPropertySheet>("the employee sheet", [&](CBgPropertySheet& sheet) {
        for (int page : {0, 2}) {
            sheet.SetActivePage(page);
            PumpPending();
            Picture(sheet.m_hWnd, page == 0 ? "employee_sheet_address" : "employee_sheet_hours");
        }
        EXPECT_TRUE(sheet.SetActivePage(3));
        PumpPending();
        LaterOn<CUrlaubstageEditDlg>("the days dialog", [&](CUrlaubstageEditDlg& dlg) {
            Picture(dlg.m_hWnd, "vacation_days");
            ClickItem(dlg.m_hWnd, IDCANCEL);
        });
        ClickItem(sheet.GetPage(3)->m_hWnd, 1013);
        PumpPending();
        sheet.PressButton(PSBTN_CANCEL);
    });
    EditMitarbeiter(nullptr, anna, 0);

    CZeitItem entry;
    entry.m_nEmployeeId = m_anna;
    entry.m_dateFrom = entry.m_dateTo = CDate(15, 6, 2012);
    entry.m_timeFrom = CTimeOfDay(8, 0);
    entry.m_timeTo = CTimeOfDay(16, 30);
    entry.m_nBreak = 30;
    entry.m_bWage = TRUE;
    entry.m_nWage = 1850;
    entry.SetNote("Lager");
    Later([&] {
        Picture(ActiveDialog(), "time_entry");
        ClickItem(ActiveDialog(), IDCANCEL);
    });
    EXPECT_FALSE(entry.Edit(nullptr));

    CUrlaubItem absence;
    absence.m_nEmployeeId = m_anna;
    absence.m_dateFrom = CDate(16, 7, 2012);
    absence.m_dateTo = CDate(27, 7, 2012);
    for (int d = 0; d < 5; ++d) absence.m_bWeekdays[d] = TRUE;
    LaterOn<CUrlaubEditDlg>("the absence dialog", [&](CUrlaubEditDlg& dlg) {
        Picture(dlg.m_hWnd, "absence");
        ClickItem(dlg.m_hWnd, IDCANCEL);
    });
    EXPECT_FALSE(absence.Edit(nullptr));

    // The confirmation at a check-out that asks for a note.
    CKommenDlg confirm;
    confirm.m_strName = "Anna Berger";
    confirm.m_time = CTimeOfDay(16, 30);
    confirm.m_nSekunden = 10;
    confirm.m_nIcon = 1;
    confirm.m_bKommen = 0;
    confirm.m_bNotiz = 1;
    Later([&] {
        Picture(ActiveDialog(), "confirm_checkout");
        ClickItem(ActiveDialog(), IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, confirm.DoModal());
}

INSTANTIATE_TEST_SUITE_P(Languages, ManualPictures, ::testing::Values(0, 2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(lang::kColumnTags[info.param]); });

INSTANTIATE_TEST_SUITE_P(Languages, TranslatedProgram, ::testing::Values(2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(lang::kColumnTags[info.param]); });

}  // namespace
