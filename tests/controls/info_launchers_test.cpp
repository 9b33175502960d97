// The welcome and information dialogs over their templates, and the launchers of the manual,
// the version text and the welcome page.
#include "controls/info/InfoDialogs.h"
#include "controls/info/InfoIds.h"
#include "controls/launchers/Launchers.h"
#include "controls/markup/NewHtmlCtrl.h"
#include "core/files/Folders.h"
#include "core/lang/Language.h"
#include "core/ui/UiServices.h"
#include "platform/base/Registry.h"
#include "tests/controls/ModalSteps.h"
#include "tests/platform_base/ScopedEnv.h"
#include "tests/platform_base/TempFolder.h"
#include "tests/platform_ui/TestApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace {

// The shell's calls recorded by the default UI services; the user's profile in a folder of the
// test's own; the base folder and the language put back afterwards.
class Launchers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = SetUiServices(nullptr);
        GetRecordingUiServices().Reset();
        m_env.PinUser(m_tmp.Path());
        m_oldStore = AfxGetProfileStore();
        AfxGetProfileStore().SetRegistryKey("Tessavolmark");
        AfxGetProfileStore().SetProfileName("Velmorant");
        m_oldBase = GetBaseFolder();
        SetBaseFolder(m_tmp.Path("base").c_str());
        PlaceManual("base/handbuch");
        m_oldLanguage = CurrentLanguage();
    }
    void TearDown() override
    {
        CurrentLanguage(m_oldLanguage);
        SetBaseFolder(m_oldBase);
        AfxGetProfileStore() = m_oldStore;
        GetRecordingUiServices().Reset();
        SetUiServices(m_previous == &GetRecordingUiServices() ? nullptr : m_previous);
    }
    static std::vector<std::string> ShellTargets()
    {
        std::vector<std::string> targets;
        for (const UiCall& call : GetRecordingUiServices().TakeCalls())
            if (call.kind == UiCallKind::ShellOpen) targets.emplace_back(call.text.GetString());
        return targets;
    }
    // An index page in the folder, made with its parents.
    void PlaceManual(const std::string& folder) const
    {
        std::filesystem::create_directories(m_tmp.Path(folder));
        m_tmp.WriteFile(folder + "/index.htm", "<html>");
    }
    static int WelcomeValue()
    {
        return static_cast<int>(AfxGetProfileStore().GetProfileInt("Velmorant", "Welcome", 1));
    }

    TempFolder m_tmp;
    ScopedEnv m_env;
    CRegistryStore m_oldStore;
    CString m_oldBase;
    int m_oldLanguage = 0;
    CUiServices* m_previous = nullptr;
};

// What the running dialog's mark-up page shows.
struct PageSeen
{
    CString text;
    HBITMAP picture = nullptr;
};

PageSeen ReadPage(HWND dlg)
{
    PageSeen seen;
    seen.text = ItemText(dlg, kInfoPageId);
    if (auto* page = dynamic_cast<CNewHtmlCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(dlg, kInfoPageId))))
        seen.picture = page->m_hBitmap;
    return seen;
}

}  // namespace

// The manual installed beside the program comes first; the base folder's (a shared data
// folder's own copy) next; neither there is said, naming the folder looked for and both places.
TEST_F(Launchers, ManualBesideTheProgramThenInTheBaseFolder)
{
    const char* folders[kLanguageCount] = {"handbuch",    "handbuch_nl", "handbuch_com", "handbuch_fr",
                                           "handbuch_es", "handbuch_it", "handbuch_pl"};
    const std::string program = m_tmp.Path("programm");
    const std::string base = m_tmp.Path("base");
    for (int language = 0; language < kLanguageCount; ++language) {
        SCOPED_TRACE(language);
        CurrentLanguage(language);
        const std::string folder = folders[language];
        PlaceManual("base/" + folder);
        EXPECT_TRUE(ShowManualFrom(program.c_str()));
        EXPECT_EQ(ShellTargets(), std::vector<std::string>{base + "/" + folder + "/index.htm"});
        PlaceManual("programm/" + folder);
        EXPECT_TRUE(ShowManualFrom(program.c_str()));
        EXPECT_EQ(ShellTargets(), std::vector<std::string>{program + "/" + folder + "/index.htm"});
    }

    CurrentLanguage(2);
    std::filesystem::remove_all(program + "/handbuch_com");
    std::filesystem::remove_all(base + "/handbuch_com");
    EXPECT_FALSE(ShowManualFrom(program.c_str()));
    const std::vector<UiCall> calls = GetRecordingUiServices().TakeCalls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(UiCallKind::ShowMessageBox, calls[0].kind);
    for (const std::string& part : {std::string("handbuch_com"), program + "/", base + "/"})
        EXPECT_GE(calls[0].text.Find(part.c_str()), 0) << calls[0].text.GetString();
}

TEST(VersionText, PointBeforeTheLastTwoDigits)
{
    EXPECT_EQ(GetVersionText(), "1.14");  // string 130
    EXPECT_EQ(FormatVersion(114), "1.14");
    EXPECT_EQ(FormatVersion(7), "0.07");
    EXPECT_EQ(FormatVersion(0), "0.00");
    EXPECT_EQ(FormatVersion(1203), "12.03");
}

// The check box, clicked, is stored at once, so that "Schliessen" still writes "Welcome" 0; the
// manual button opens the manual and leaves the value alone when the box is not ticked.
TEST_F(Launchers, WelcomeCheckBoxWritesTheValueAndTheManualButtonOpensTheManual)
{
    PageSeen seen;
    Later([&] {
        HWND dlg = ActiveDialog();
        seen = ReadPage(dlg);
        ClickItem(dlg, kWelcomeCheckBoxId);
        PumpPending();  // the box's own click reaches the dialog as a posted command
        ClickItem(dlg, IDCANCEL);
    });
    EXPECT_TRUE(ShowWelcome(nullptr));
    EXPECT_EQ(WelcomeValue(), 0);
    EXPECT_TRUE(ShellTargets().empty());
    EXPECT_EQ(seen.text, GetWelcomeText());
    EXPECT_EQ(seen.text.Find("<hbmp><tab40><strong>Willkommen beim Programm Velmorant.</strong>"), 0);
    EXPECT_GT(seen.text.Find("[Hilfe] aufrufen."), 0);
    EXPECT_NE(seen.picture, nullptr);

    AfxGetProfileStore().WriteProfileInt("Velmorant", "Welcome", 1);
    Later([] { ClickItem(ActiveDialog(), IDOK); });
    EXPECT_TRUE(ShowWelcome(nullptr));
    EXPECT_EQ(WelcomeValue(), 1);
    EXPECT_EQ(ShellTargets(), std::vector<std::string>{m_tmp.Path("base/handbuch/index.htm")});
}

TEST_F(Launchers, InformationShowsTitleAndVersionAndClosesOnOk)
{
    CMyInfoDlg dlg;
    PageSeen seen;
    Later([&] {
        seen = ReadPage(ActiveDialog());
        ClickItem(ActiveDialog(), IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(seen.text, "<hbmp><tab40><strong>Velmorant</strong><br><tab40>1.14");
    EXPECT_NE(seen.picture, nullptr);
    EXPECT_EQ(dlg.m_bmpHeader.GetSafeHandle(), nullptr);  // deleted with the window
}

// The information's text is no stop for the arrows: they leave the focus on its one button, and
// Enter closes it.
TEST_F(Launchers, InformationKeepsTheFocusOnItsButtonUnderTheArrows)
{
    CMyInfoDlg dlg;
    std::vector<int> focus;
    Later([&] {
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Right, Qt::Key_Left}) {
            QTest::keyClick(WidgetOf(::GetFocus()), key);
            focus.push_back(::GetDlgCtrlID(::GetFocus()));
        }
        QTest::keyClick(WidgetOf(::GetFocus()), Qt::Key_Return);
        EndIfLeftOpen(ActiveDialog(), "the information after Enter");
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(focus, std::vector<int>(4, IDCANCEL));
}

// The welcome page drawn as part of the whole dialog in one pass shows what the page drawn on
// its own shows: every word, the last one too.
TEST_F(Launchers, TheWelcomePageDrawsAllItsWordsWhenTheDialogIsDrawnInOnePass)
{
    CMyWelcomeDlg dlg;
    ASSERT_TRUE(dlg.Create(kWelcomeDialogId));
    HWND page = ::GetDlgItem(dlg.m_hWnd, kInfoPageId);
    ASSERT_TRUE(page);
    const QImage whole = Render(dlg.m_hWnd);
    const QImage alone = Render(page);

    CRect r;
    ::GetWindowRect(page, &r);
    dlg.ScreenToClient(&r);
    // The text's ink ends at the same place in both: no word cut at the right.
    auto inkRight = [](const QImage& image, int x0, int y0, int w, int h) {
        int right = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (qGray(image.pixel(x0 + x, y0 + y)) < 100) right = std::max(right, x);
        return right;
    };
    const int aloneRight = inkRight(alone, 0, 0, alone.width(), alone.height());
    EXPECT_GT(aloneRight, alone.width() / 2);
    EXPECT_NEAR(inkRight(whole, r.left, r.top, alone.width(), alone.height()), aloneRight, 2);  // smoothing
    whole.save(QStringLiteral("welcome_one_pass.png"));
    alone.save(QStringLiteral("welcome_page.png"));
    dlg.DestroyWindow();
}
