/*
 * Checks that the services set up by InstallWindowUiServices pass message boxes, file and folder
 * dialogs and shell calls on to the platform layer. Hooks in that layer take the user's place:
 * they record each request and give a fixed answer, which the tests compare with what the caller
 * gets back. Further tests read the Qt translations and the month calendar texts that the same
 * installation provides. The services, hooks, language and date format are global state, so what a
 * test changes has to be put back.
 */
#include "controls/services/WindowUiServices.h"
#include "core/files/Shell.h"
#include "core/lang/Language.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/controls/MonthCalCtrl.h"
#include "platform/ui/stddlg/StdDlgHooks.h"
#include "tests/platform_ui/TestApp.h"

#include <QCoreApplication>
#include <QString>
#include <gtest/gtest.h>

namespace {

namespace ui = platform::ui;

class WindowUiServices : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(
            main.CreateEx(0, nullptr, "Main", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
        theTestApp().m_pMainWnd = &main;
        // Fetched before the installation; afterwards the call would return the table just
        // installed and the earlier one would be lost.
        previous = SetUiServices(nullptr);
        InstallWindowUiServices();
    }
    void TearDown() override
    {
        SetUiServices(previous == &GetRecordingUiServices() ? nullptr : previous);
        // The hooks capture locals of the test body by reference, and those are gone by now, so no
        // hook may outlive its test.
        ui::SetMessageBoxHook(nullptr);
        ui::SetFileDialogHook(nullptr);
        ui::SetFolderDialogHook(nullptr);
        ui::SetShellOpenHook(nullptr);
        theTestApp().Reset();
        main.DestroyWindow();
    }
    CWnd main;
    CUiServices* previous = nullptr;
};

}  // namespace

TEST_F(WindowUiServices, InstalledTableRoutesBoxesDialogsAndTheShellToTheLayer)
{
    std::vector<ui::MessageBoxRequest> boxes;
    std::vector<BOOL> mainEnabled;
    ui::SetMessageBoxHook([&](const ui::MessageBoxRequest& r) {
        boxes.push_back(r);
        // Sampled while the box is up, because the owner is disabled only for that time; after the
        // call it is enabled again.
        mainEnabled.push_back(::IsWindowEnabled(main.m_hWnd));
        return IDNO;
    });
    std::vector<ui::FileDialogRequest> files;
    ui::SetFileDialogHook([&](const ui::FileDialogRequest& r, CString& chosen) {
        files.push_back(r);
        // Has no extension, so the save dialog's caller must see "csv" added: path becomes
        // "/tmp/liste.csv" and name its last part.
        chosen = "/tmp/liste";
        return TRUE;
    });
    ui::SetFolderDialogHook([&](const ui::FolderDialogRequest& r, CString& chosen) {
        EXPECT_EQ(r.folder, "/start");
        chosen = "/ziel";
        return TRUE;
    });
    std::vector<CString> opened;
    ui::SetShellOpenHook([&](const CString& url) {
        opened.push_back(url);
        return TRUE;
    });

    EXPECT_EQ(AfxMessageBox("Speichern?", MB_YESNO | MB_ICONQUESTION), IDNO);
    CString name = "liste.csv", path;
    EXPECT_TRUE(ShowSaveFileDialog("CSV-Datei (*.csv)|*.csv||", nullptr, "csv", name, path));
    EXPECT_EQ(path, "/tmp/liste.csv");
    EXPECT_EQ(name, "liste.csv");
    CString openName = "*.txt";
    EXPECT_TRUE(ShowOpenFileDialog("Text-Export (*.txt)|*.txt||", "/tmp", openName, path));
    CString folder = "/start";
    EXPECT_TRUE(GetUiServices().ChooseFolder("Ordner", folder));
    EXPECT_EQ(folder, "/ziel");
    EXPECT_TRUE(GetUiServices().ShellOpen("https://example.org/hilfe"));
    // The hook would answer TRUE, so FALSE shows that this scheme is refused before the hook;
    // opened keeps one entry.
    EXPECT_FALSE(GetUiServices().ShellOpen("javascript:alert(1)"));
    EXPECT_FALSE(GetUiServices().BeginProgress(10, TRUE));

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, main.m_hWnd);
    EXPECT_EQ(boxes[0].caption, "QuendalTest");
    EXPECT_EQ(boxes[0].text, "Speichern?");
    EXPECT_EQ(boxes[0].type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(mainEnabled, (std::vector<BOOL>{FALSE}));
    EXPECT_TRUE(main.IsWindowEnabled());
    // The save call comes first, the open call second; the folder dialog has its own hook and adds
    // nothing here.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_FALSE(files[0].bOpen);
    EXPECT_TRUE(files[0].flags & OFN_OVERWRITEPROMPT);
    EXPECT_EQ(files[0].defaultExt, "csv");
    EXPECT_EQ(files[0].fileName, "liste.csv");
    EXPECT_EQ(files[0].filter, "CSV-Datei (*.csv)|*.csv||");
    EXPECT_TRUE(files[1].bOpen);
    EXPECT_TRUE(files[1].flags & OFN_FILEMUSTEXIST);
    EXPECT_EQ(files[1].initialFolder, "/tmp");
    EXPECT_EQ(files[1].owner, main.m_hWnd);
    EXPECT_EQ(opened, std::vector<CString>{"https://example.org/hilfe"});
}

TEST_F(WindowUiServices, StandardDialogsSpeakTheProgramsLanguage)
{
    EXPECT_STREQ(LanguageCode(0), "de");
    EXPECT_STREQ(LanguageCode(2), "en");
    EXPECT_STREQ(LanguageCode(6), "pl");
    // 42 gives the same code as language 0.
    EXPECT_STREQ(LanguageCode(42), "de");
    const int language = CurrentLanguage();
    CurrentLanguage(3);
    // Installed again after each language change; the second round shows that German replaces the
    // French texts.
    InstallWindowUiServices();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annuler"));
    CurrentLanguage(0);
    InstallWindowUiServices();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    CurrentLanguage(language);
}

// The table the program installs at its start gives the month calendars its texts: today's
// line in the user's date format, not the toolkit's own German.
TEST_F(WindowUiServices, InstallingTheTableGivesTheMonthCalendarsTheProgramsTexts)
{
    // SetUp has already installed a source; clearing it means the texts below come from the next
    // installation.
    AfxSetMonthCalTextSource(nullptr);
    InstallWindowUiServices();
    // Set after the installation, so the format must be read when the texts are asked for: index 3
    // puts the month first.
    SetDateFormatIndex(3);
    SYSTEMTIME today{};
    today.wYear = 2012;
    today.wMonth = 3;
    today.wDay = 15;
    const MonthCalTexts texts = AfxGetMonthCalTexts(today);
    SetDateFormatIndex(0);
    AfxSetMonthCalTextSource(nullptr);
    EXPECT_EQ(texts.today, "Heute: 03/15/2012");
    // Months count from 0, so index 2 is March; \xE4 is the single-byte "ä".
    EXPECT_EQ(texts.months[2], "M\xE4rz");
}
