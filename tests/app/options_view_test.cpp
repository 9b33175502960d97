// The options view: its link panel's layout and hit test (measured with a table), the press and
// release of a link, the view with its nine entries, and the backup and restore commands.
#include "app/options/OptionDialogs.h"
#include "app/options/OptionDlg.h"
#include "core/backup/Backup.h"
#include "core/files/Folders.h"
#include "tests/app/OptionsFixture.h"

#include <QTest>

#include <filesystem>

namespace {

// Every character 7 pixels wide, lines 13 pixels high, "AAA" 21 x 13.
class TableMetrics : public COptionMetrics
{
public:
    CSize Unit() override { return CSize(21, 13); }
    int TextHeight(OptionFont font, const CString& text, int width) override
    {
        const int perLine = std::max(1, width / 7);
        const int lines = std::max(1, (text.GetLength() + perLine - 1) / perLine);
        return lines * (font == OPTION_FONT_TITLE ? 17 : 13);
    }
    int TextWidth(OptionFont, const CString& text) override { return 7 * text.GetLength(); }
};

void Fill(COptionEntry* entries, int count, const std::vector<std::pair<int, int>>& lengths)
{
    for (size_t i = 0; i < lengths.size() && static_cast<int>(i) < count; ++i) {
        entries[i].strTitle = "Titel";
        entries[i].strDescription = CString('d', lengths[i].first);
        entries[i].strLink = CString('l', lengths[i].second);
        entries[i].nCommand = 100 + static_cast<int>(i);
    }
}

// Two columns of a 600-pixel page: text from 48 pixels into each column; the left column ends at
// 300 - 21, the right begins at 300 + 21. Entries stack in their own column.
TEST(OptionPanelLayout, PlacesEvenEntriesLeftAndOddEntriesRightAndStacksThem)
{
    COptionEntry entries[kOptionEntryCount];
    // Descriptions of 1, 2 and 3 lines at the left column's 231 pixels (33 characters a line).
    Fill(entries, kOptionEntryCount, {{10, 5}, {40, 100}, {70, 3}});
    COptionPlace places[kOptionEntryCount];
    TableMetrics metrics;
    const int content = LayoutOptionEntries(entries, kOptionEntryCount, 600, 50, metrics, places);

    const int spacing = 2 * (13 + 6);
    EXPECT_EQ(entries[0].nHeight, 17 + 13 + 13 + spacing);
    EXPECT_EQ(places[0].rcBox, CRect(0, 0, 279, entries[0].nHeight));
    EXPECT_EQ(places[0].ptIcon, CPoint(0, 4));
    EXPECT_EQ(places[2].rcBox.top, entries[0].nHeight);  // below entry 0 in the left column
    EXPECT_EQ(places[1].rcBox.left, 321);
    EXPECT_EQ(places[1].rcBox.top, 0);
    EXPECT_EQ(places[1].rcTitle.left, 321 + 48);
    // The right column's text is 579 - 369 = 210 pixels wide: 30 characters a line.
    EXPECT_EQ(entries[1].nHeight, 17 + 2 * 13 + 4 * 13 + spacing);
    // The link rectangle is as wide as the link text, never wider than the column.
    EXPECT_EQ(entries[0].rcLink, CRect(48, 17 + 6 + 13 + 6, 48 + 35, 17 + 6 + 13 + 6 + 13));
    EXPECT_EQ(entries[1].rcLink.right, 579);
    EXPECT_EQ(content, std::max(entries[0].nHeight + entries[2].nHeight, entries[1].nHeight));
    // A page taller than its content keeps the page's height.
    EXPECT_EQ(LayoutOptionEntries(entries, kOptionEntryCount, 600, 5000, metrics, places), 5000);
}

TEST(OptionPanelLayout, HitTestFindsOnlyTheLinkTexts)
{
    COptionEntry entries[kOptionEntryCount];
    Fill(entries, kOptionEntryCount, {{10, 5}, {10, 5}});
    COptionPlace places[kOptionEntryCount];
    TableMetrics metrics;
    LayoutOptionEntries(entries, kOptionEntryCount, 600, 50, metrics, places);
    const CPoint inLink0 = entries[0].rcLink.CenterPoint();
    EXPECT_EQ(HitTestOptionEntries(entries, kOptionEntryCount, inLink0), 0);
    EXPECT_EQ(HitTestOptionEntries(entries, kOptionEntryCount, entries[1].rcLink.CenterPoint()), 1);
    // Beside the link text, on the title and on the icon: nothing.
    EXPECT_EQ(HitTestOptionEntries(entries, kOptionEntryCount, CPoint(entries[0].rcLink.right + 2, inLink0.y)), -1);
    EXPECT_EQ(HitTestOptionEntries(entries, kOptionEntryCount, places[0].rcTitle.CenterPoint()), -1);
    EXPECT_EQ(HitTestOptionEntries(entries, kOptionEntryCount, CPoint(10, 10)), -1);
}

TEST(OptionPanel, TakesTwentyEntriesAndOnlyThreePartTexts)
{
    COptionCtrl panel;
    for (int i = 0; i < kOptionEntryCount; ++i) EXPECT_EQ(panel.AddEntry("T", "D", "L", 0, 1), i);
    EXPECT_EQ(panel.AddEntry("T", "D", "L", 0, 1), -1);
    COptionCtrl second;
    EXPECT_EQ(second.AddEntryById(148, 4, 32815), 0);
    EXPECT_EQ(second.m_entries[0].strTitle, "Grundeinstellungen");
    EXPECT_EQ(second.m_entries[0].strLink, "Programmoptionen...");
    EXPECT_EQ(second.AddEntryById(32897, 0, 1), -1);  // "Daten sichern\nDaten sichern": one part
}

// Stands for the frame: the commands the panel posts.
class CommandSink : public CFrameWnd
{
public:
    std::vector<UINT> commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }
};

class OptionView : public OptionsTest
{
protected:
    void TearDown() override
    {
        if (m_frame) m_frame->DestroyWindow();
        OptionsTest::TearDown();
    }
    COptionDlg& Open(int cx = 760, int cy = 480)
    {
        m_frame = new CommandSink;
        EXPECT_TRUE(m_frame->Create(nullptr, "Rahmen"));
        m_frame->MoveWindow(0, 0, cx, cy);
        m_view = new COptionDlg;
        EXPECT_TRUE(m_view->Create(m_view->m_nTemplateId, m_view->m_nMenuId, m_frame));
        m_view->MoveWindow(0, 0, cx, cy);
        m_view->ShowWindow(SW_SHOW);
        m_frame->ShowWindow(SW_SHOW);
        Render(m_view->m_hWnd);  // the first paint lays the panel out
        return *m_view;
    }
    QPoint LinkPoint(int entry)
    {
        const CRect r = m_view->m_optionCtrl.m_entries[entry].rcLink;
        return QPoint(r.left + 3, r.CenterPoint().y - m_view->m_optionCtrl.m_nScrollPos);
    }
    CommandSink* m_frame = nullptr;
    COptionDlg* m_view = nullptr;
};

TEST_F(OptionView, ShowsNineLinkedEntriesInTwoColumns)
{
    COptionDlg& view = Open();
    const COptionCtrl& panel = view.m_optionCtrl;
    const UINT commands[] = {32815, 32833, 32871, 32889, 32891, 32933, 32897, 32899, 32936};
    for (int i = 0; i < kOptionEntryCount; ++i) {
        SCOPED_TRACE(i);
        if (i < 9) {
            EXPECT_EQ(panel.m_entries[i].nCommand, static_cast<int>(commands[i]));
            EXPECT_FALSE(panel.m_entries[i].rcLink.IsRectEmpty());
        } else {
            EXPECT_TRUE(panel.m_entries[i].strTitle.IsEmpty());
        }
    }
    EXPECT_LT(panel.m_entries[0].rcLink.right, panel.m_entries[1].rcLink.left);
    EXPECT_GT(panel.m_entries[2].rcLink.top, panel.m_entries[0].rcLink.bottom);
    EXPECT_TRUE(Render(view.m_hWnd).save(QDir::current().filePath(QStringLiteral("options_view.png"))));
}

// A press on one link and the release on another posts the second's command; a release beside
// every link posts nothing.
TEST_F(OptionView, PostsTheCommandOfTheLinkUnderTheRelease)
{
    COptionDlg& view = Open();
    QWidget* panel = WidgetOf(view.m_optionCtrl.m_hWnd);
    QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, LinkPoint(0));
    EXPECT_TRUE(view.m_optionCtrl.m_bPressed);
    QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, LinkPoint(3));
    PumpPending();
    EXPECT_EQ(m_frame->commands, std::vector<UINT>{32889});

    m_frame->commands.clear();
    QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, LinkPoint(1));
    QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    PumpPending();
    EXPECT_FALSE(view.m_optionCtrl.m_bPressed);
    EXPECT_TRUE(m_frame->commands.empty());
}

// A short view scrolls; a tall one has the range 0..0.
TEST_F(OptionView, ScrollsOnlyWhenTheContentIsTaller)
{
    COptionDlg& small = Open(520, 220);
    COptionCtrl& panel = small.m_optionCtrl;
    ASSERT_GT(panel.m_nMaxScroll, 0);
    panel.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    EXPECT_EQ(panel.m_nScrollPos, std::min(12, panel.m_nMaxScroll));
    panel.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, panel.m_nMaxScroll), 0);
    EXPECT_EQ(panel.m_nScrollPos, panel.m_nMaxScroll);
    // The link under the pointer is found in content coordinates.
    QWidget* widget = WidgetOf(panel.m_hWnd);
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, LinkPoint(8));
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, LinkPoint(8));
    PumpPending();
    EXPECT_EQ(m_frame->commands, std::vector<UINT>{32936});
    SavePng(small.m_hWnd, "options_view_scrolled.png");
    m_frame->DestroyWindow();
    m_frame = nullptr;

    COptionDlg& tall = Open(900, 1400);
    EXPECT_EQ(tall.m_optionCtrl.m_nMaxScroll, 0);
    tall.m_optionCtrl.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(tall.m_optionCtrl.m_nScrollPos, 0);
}

// The backup holds the settings, the record file, the group files and the break rules that
// exist; the archive name proposed has no blanks.
TEST_F(OptionView, BackupWritesTheArchiveThatRestoreTakesBack)
{
    WriteData("data.ini", "[GLOBAL]\r\nJahresurlaub=25\r\n");
    WriteData("quendal.vdt", std::string(256, '\0'));
    WriteData("pausen.txt", "-1;240;0;-1\r\n");
    const std::string archive = m_tmp.Path("extern.bk3");
    std::filesystem::create_directory(m_tmp.Path("extern"));
    GetRecordingUiServices().QueueAnswer(TRUE, m_tmp.Path("extern/sicherung.bk3").c_str());
    ASSERT_TRUE(BackupDataFolder());
    std::vector<UiCall> calls = GetRecordingUiServices().TakeCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, UiCallKind::FileDialog);
    EXPECT_EQ(calls[0].path, "Velmorant.bk3");
    EXPECT_EQ(calls[0].filter, "Backup-Datei (*.bk3)|*.bk3||");
    EXPECT_EQ(std::string(calls[1].text), Text(IDS_BACKUP_DONE));

    WriteData("data.ini", "[GLOBAL]\r\nJahresurlaub=30\r\n");
    std::filesystem::remove(DataPath("pausen.txt"));
    GetRecordingUiServices().QueueAnswer(TRUE, m_tmp.Path("extern/sicherung.bk3").c_str());
    GetRecordingUiServices().QueueAnswer(IDOK);
    ASSERT_TRUE(RestoreDataFolder());
    EXPECT_EQ(ReadData("data.ini"), "[GLOBAL]\r\nJahresurlaub=25\r\n");
    EXPECT_EQ(ReadData("pausen.txt"), "-1;240;0;-1\r\n");
    const std::vector<std::string> boxes = Boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), Text(IDS_RESTORE_DONE));
}

// A restore that is cancelled shows nothing more and the program goes on; after a restore the
// main window gets the exit command.
TEST_F(OptionView, RestoreEndsTheProgramOnlyAfterSuccess)
{
    COptionDlg& view = Open();
    CWnd* oldMain = theTestApp().m_pMainWnd;
    theTestApp().m_pMainWnd = m_frame;
    WriteData("data.ini", "[GLOBAL]\r\n");
    GetRecordingUiServices().QueueAnswer(TRUE, m_tmp.Path("sicherung.bk3").c_str());
    ASSERT_TRUE(BackupDataFolder());
    GetRecordingUiServices().QueueAnswer(TRUE, m_tmp.Path("sicherung.bk3").c_str());
    GetRecordingUiServices().QueueAnswer(IDOK);
    view.SendMessage(WM_COMMAND, ID_OPTIONS_RESTORE);
    PumpPending();
    EXPECT_EQ(m_frame->commands, std::vector<UINT>{ID_APP_EXIT});
    m_frame->commands.clear();
    Boxes();

    GetRecordingUiServices().QueueAnswer(FALSE);  // the file dialog cancelled
    view.SendMessage(WM_COMMAND, ID_OPTIONS_RESTORE);
    PumpPending();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(m_frame->commands.empty());
    theTestApp().m_pMainWnd = oldMain;
}

}  // namespace
