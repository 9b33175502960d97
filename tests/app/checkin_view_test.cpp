// The check-in/out view on a real record file with a fixed clock: its rows and presence times,
// booking by its commands through the router, bookings of another station within one tick, the
// list recorded into the page document, and the CSV file.
#include "app/booking/Booking.h"
#include "app/booking/CardRouter.h"
#include "app/checkin/CheckinDlg.h"
#include "app/checkin/CheckinIds.h"
#include "app/cardreader/CardReader.h"
#include "controls/sheet/BgPropertySheet.h"
#include "core/records/Mitarbeiter.h"
#include "core/records/ZeitItem.h"
#include "core/ui/UiServices.h"
#include "reports/pagedoc/PageDocument.h"
#include "core/settings/GlobalDaten.h"
#include "tests/controls/ModalSteps.h"
#include "tests/core/records/DataFolderFixture.h"
#include "tests/platform_ui/TestApp.h"
#include "tests/platform_ui/TestWindows.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <QTimer>

#include <set>
#include <string>

namespace {

INT_PTR ConfirmAtOnce(CWnd*, const BookingPrompt&, CString&)
{
    return IDOK;
}

// A record object on a store of its own: another station writing the same file.
class StationEmployee : public CMitarbeiter
{
public:
    explicit StationEmployee(CVarBase& base) : m_pBase(&base) {}
    CVarBase* GetBase() override { return m_pBase; }

private:
    CVarBase* m_pBase;
};

class CheckinView : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        m_oldConfirm = SetBookingConfirm(ConfirmAtOnce);
        m_oldServices = SetUiServices(nullptr);
        GetRecordingUiServices().Reset();
        // Müller in since 08:15 today, Schmidt since 22:15 yesterday, Firma Kraus away.
        m_mueller = Add("1", "Müller", "Hans", MA_HERR, CDate(15, 6, 2012), CTimeOfDay(8, 15));
        m_schmidt = Add("2", "Schmidt", "Eva", MA_FRAU, CDate(14, 6, 2012), CTimeOfDay(22, 15));
        m_kraus = Add("3", "Kraus", "", MA_NONE, CDate(), CTimeOfDay());
    }
    void TearDown() override
    {
        if (m_frame) m_frame->DestroyWindow();
        GetCardRouter() = CCardRouter();
        GetRecordingUiServices().Reset();
        SetUiServices(m_oldServices == &GetRecordingUiServices() ? nullptr : m_oldServices);
        SetBookingConfirm(m_oldConfirm);
        DataFolderTest::TearDown();
    }

    static DWORD Add(LPCTSTR number, LPCTSTR last, LPCTSTR first, int salutation, CDate date, CTimeOfDay time)
    {
        CMitarbeiter m;
        m.m_strFields[MA_NUMBER] = number;
        m.m_strFields[MA_NAME] = CString(first).IsEmpty() ? CString(last) : CString(first) + " " + last;
        m.m_nSalutation = salutation;
        m.m_dateCheckIn = date;
        m.m_timeCheckIn = time;
        EXPECT_TRUE(m.Insert());
        return m.GetRecordId();
    }

    CCheckinDlg& Open()
    {
        m_frame = new CFrameWnd;
        EXPECT_TRUE(m_frame->Create(nullptr, "Rahmen"));
        m_frame->MoveWindow(0, 0, 640, 400);
        m_view = new CCheckinDlg;
        EXPECT_TRUE(m_view->Create(m_view->m_nTemplateId, m_view->m_nMenuId, m_frame));
        m_view->MoveWindow(0, 0, 640, 400);
        m_view->ShowWindow(SW_SHOW);
        m_frame->ShowWindow(SW_SHOW);
        return *m_view;
    }
    int RowOf(DWORD id) { return m_view->m_list.FindItemData(id); }
    std::string Cell(DWORD id, int column) { return std::string(m_view->m_list.GetCellText(RowOf(id), column)); }
    void Select(DWORD id) { m_view->m_list.SetItemSelected(RowOf(id), TRUE); }
    void Command(UINT id) { m_view->SendMessage(WM_COMMAND, id); }
    void Tick() { m_view->SendMessage(WM_TIMER, kCheckinTimer); }

    DWORD m_mueller = 0, m_schmidt = 0, m_kraus = 0;
    CFrameWnd* m_frame = nullptr;
    CCheckinDlg* m_view = nullptr;
    BookingConfirm m_oldConfirm = nullptr;
    CUiServices* m_oldServices = nullptr;
};

TEST_F(CheckinView, RowsShowWhoIsPresentSinceWhenAndForHowLong)
{
    CCheckinDlg& view = Open();
    ASSERT_EQ(3, view.m_list.GetItemCount());
    const std::string yesterday = std::string(CDate(14, 6, 2012).Format()) + "\n22:15 Uhr";
    struct Row
    {
        DWORD id;
        int icon;
        const char* number;
        const char* name;
        std::string since;
        const char* hours;
    } rows[] = {
        {m_mueller, 1, "1", "<big>Müller, Hans", "<big>08:15 Uhr", "<big>1:45"},
        {m_schmidt, 2, "2", "<big>Schmidt, Eva", yesterday, "<big>11:45"},
        {m_kraus, 3, "<gray>3", "<gray><big>Kraus", "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.number);
        ASSERT_GE(RowOf(r.id), 0);
        EXPECT_EQ(r.icon, view.m_list.GetCellImage(RowOf(r.id), 0));
        EXPECT_EQ(r.number, Cell(r.id, 0));
        EXPECT_EQ(r.name, Cell(r.id, 1));
        EXPECT_EQ(r.since, Cell(r.id, 2));
        EXPECT_EQ(r.hours, Cell(r.id, 3));
    }

    // A check-in stored for the current minute shows no duration until the next one.
    SetTestClock(2012, 6, 15, 8, 15, 40);
    view.UpdateDurationCell(RowOf(m_mueller));
    EXPECT_EQ("", Cell(m_mueller, 3));
    // After midnight the tick shows today's check-in with its date.
    SetTestClock(2012, 6, 16, 0, 5, 0);
    Tick();
    EXPECT_EQ(std::string(CDate(15, 6, 2012).Format()) + "\n08:15 Uhr", Cell(m_mueller, 2));
    EXPECT_EQ("<big>15:50", Cell(m_mueller, 3));
}

TEST_F(CheckinView, KommenAndGehenBookThroughTheRouter)
{
    Open();
    Select(m_kraus);
    Command(ID_CHECKIN_KOMMEN);
    CMitarbeiter kraus;
    ASSERT_TRUE(kraus.LoadById(m_kraus));
    EXPECT_EQ(CDate(15, 6, 2012), kraus.GetCheckinDate());
    EXPECT_EQ("<big>10:00 Uhr", Cell(m_kraus, 2));
    EXPECT_EQ(0, m_view->m_list.GetCellImage(RowOf(m_kraus), 0));

    // "Gehen" turns the stay into one time entry.
    SetTestClock(2012, 6, 15, 11, 30, 0);
    Select(m_kraus);
    Command(ID_CHECKIN_GEHEN);
    ASSERT_TRUE(kraus.LoadById(m_kraus));
    EXPECT_TRUE(kraus.GetCheckinDate().IsEmpty());
    EXPECT_EQ("<gray>3", Cell(m_kraus, 0));
    EXPECT_EQ("", Cell(m_kraus, 2));
    EXPECT_EQ("", Cell(m_kraus, 3));
    CZeitItem entry;
    ASSERT_TRUE(entry.GetNext());
    EXPECT_EQ(m_kraus, entry.m_nEmployeeId);
    EXPECT_EQ(90, entry.GetNetMinutes());
    entry.SkipToEnd();
    EXPECT_FALSE(entry.GetNext());  // closes the walk

    // "Gehen" is not offered for someone away (the command is disabled and not run).
    Select(m_kraus);
    Command(ID_CHECKIN_GEHEN);
    EXPECT_TRUE(GetRecordingUiServices().TakeCalls().empty());
    EXPECT_EQ("", Cell(m_kraus, 2));
}

TEST_F(CheckinView, AnotherStationsBookingShowsWithinOneTick)
{
    CCheckinDlg& view = Open();
    Tick();  // the minute is seen
    CVarBase other;
    other.m_strPath = g_VarBase.m_strPath;
    {
        StationEmployee kraus(other);
        ASSERT_TRUE(kraus.LoadById(m_kraus)) << kraus.GetLastStatus();
        kraus.m_dateCheckIn = CDate(15, 6, 2012);
        kraus.m_timeCheckIn = CTimeOfDay(9, 40);
        ASSERT_TRUE(kraus.Update());
        StationEmployee mueller(other);
        ASSERT_TRUE(mueller.LoadById(m_mueller));
        mueller.m_dateCheckIn = CDate();
        mueller.m_timeCheckIn = CTimeOfDay();
        ASSERT_TRUE(mueller.Update());
    }
    SetTestClock(2012, 6, 15, 10, 0, 20);  // the same minute: no jump of the clock
    Tick();
    EXPECT_EQ("<big>09:40 Uhr", Cell(m_kraus, 2));
    EXPECT_EQ("<big>0:20", Cell(m_kraus, 3));
    EXPECT_EQ("", Cell(m_mueller, 2));
    EXPECT_EQ(4, view.m_list.GetCellImage(RowOf(m_mueller), 0));
}

// A row not yet showing another station's booking: "Kommen" asks whether to check out instead
// (and "Gehen" whether to check in), and OK books the other way for the same row; Cancel books
// nothing and the row shows the record.
TEST_F(CheckinView, AStaleRowAsksAndOkBooksTheOtherWay)
{
    Open();
    const struct
    {
        DWORD id;
        UINT command;
        int answer;
        bool presentAfter;
        const char* asked;
    } cases[] = {
        {m_kraus, ID_CHECKIN_KOMMEN, IDOK, false, "Bereits angemeldet"},
        {m_schmidt, ID_CHECKIN_GEHEN, IDCANCEL, false, "Bereits abgemeldet"},
        {m_mueller, ID_CHECKIN_GEHEN, IDOK, true, "Bereits abgemeldet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked + std::string(c.answer == IDOK ? " OK" : " Cancel"));
        // Another station books the other way; the row still shows the old state.
        CVarBase other;
        other.m_strPath = g_VarBase.m_strPath;
        StationEmployee station(other);
        ASSERT_TRUE(station.LoadById(c.id));
        const bool wasPresent = station.IsCheckedIn();
        station.m_dateCheckIn = wasPresent ? CDate() : CDate(15, 6, 2012);
        station.m_timeCheckIn = wasPresent ? CTimeOfDay() : CTimeOfDay(9, 30);
        ASSERT_TRUE(station.Update());
        ASSERT_EQ(Cell(c.id, 2).empty(), !wasPresent);

        Select(c.id);
        GetRecordingUiServices().ClearCalls();
        GetRecordingUiServices().QueueAnswer(c.answer);
        Command(c.command);
        PumpPending();
        const auto calls = GetRecordingUiServices().TakeCalls();
        ASSERT_FALSE(calls.empty());
        EXPECT_GE(calls[0].text.Find(c.asked), 0) << calls[0].text.GetString();
        CMitarbeiter stored;
        ASSERT_TRUE(stored.LoadById(c.id));
        EXPECT_EQ(stored.IsCheckedIn() != FALSE, c.presentAfter);
        EXPECT_EQ(Cell(c.id, 2).empty(), !c.presentAfter);
    }
}

TEST_F(CheckinView, PrintRecordsTitleHeaderAndRowsIntoThePageDocument)
{
    CCheckinDlg& view = Open();
    Command(ID_CHECKIN_PRINT);
    const CPageDocument& doc = g_PageDocument;
    std::vector<std::string> texts;
    std::vector<int> rules;
    int bands = 0;
    for (int i = 0; i < doc.GetItemCount(); ++i) {
        const CPageItem& item = doc.GetItem(i);
        if (item.m_nKind == kPageItemText) texts.push_back(std::string(item.m_strText));
        if (item.m_nKind == kPageItemLine && item.m_color == 0xC0C0C0) rules.push_back(item.m_rect.top);
        if (item.m_nKind == kPageItemFilledRect && item.m_color == 0xC0C0C0) ++bands;
    }
    EXPECT_EQ(1, doc.GetPageCount());
    EXPECT_EQ(1, bands);
    ASSERT_GE(texts.size(), 5u);
    EXPECT_EQ("Check-In/Out     " + std::string(CDate(15, 6, 2012).Format()), texts[0]);
    const std::vector<std::string> titles(texts.begin() + 1, texts.begin() + 5);
    EXPECT_EQ((std::vector<std::string>{"Nr.", "Mitarbeiter", "Anwesend seit", "Stunden"}), titles);
    const std::set<std::string> shown(texts.begin(), texts.end());
    for (const char* s : {"Müller, Hans", "08:15 Uhr", "1:45", "22:15 Uhr", "Kraus", "3"})
        EXPECT_TRUE(shown.count(s)) << s;
    // Rows are two line heights high, the one checked in on another day three.
    ASSERT_EQ(3u, rules.size());
    const int q = CPageDocument::GetWrappedTextHeight("0", CRect(0, 0, 2100, 2970), 10, FALSE);
    EXPECT_EQ(3 * q, rules[1] - rules[0]);
    EXPECT_EQ(2 * q, rules[2] - rules[1]);

    // An empty list records nothing and answers 0.
    view.m_list.DeleteAllRows();
    ResetPageDocuments(FALSE);
    EXPECT_EQ(0, view.m_list.PrintToGlobalDocument("x", 10, 10, 10, 10));
    EXPECT_EQ(0, g_PageDocument.GetItemCount());
}

TEST_F(CheckinView, CsvHoldsTitlesAndExportTexts)
{
    CCheckinDlg& view = Open();
    view.m_list.SetCellText(RowOf(m_kraus), 1, "<gray><big>Kraus \"K\"; GmbH");
    const std::string path = DataPath("checkin.csv");
    GetRecordingUiServices().QueueAnswer(TRUE, path.c_str());
    Command(ID_CHECKIN_CSV);
    const std::string day = std::string(CDate(14, 6, 2012).Format());
    EXPECT_EQ("\"Nr.\";\"Mitarbeiter\";\"Anwesend seit\";\"Stunden\"\r\n"
              "\"1\";\"Müller, Hans\";\"08:15 Uhr\";\"1:45\"\r\n"
              "\"2\";\"Schmidt, Eva\";\"" + day + " 22:15 Uhr\";\"11:45\"\r\n"
              "\"3\";\"Kraus \"\"K\"\"; GmbH\";\"\";\"\"\r\n",
              ReadData("checkin.csv"));
    const auto calls = GetRecordingUiServices().TakeCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(CString("checkin.csv"), calls[0].path);
}

// "Optionen..." runs the check-in/out options and takes the double-click action they stored.
TEST_F(CheckinView, OptionsRunTheOptionsDialogAndRereadTheDoubleClick)
{
    CCheckinDlg& view = Open();
    ASSERT_EQ(1, view.m_nDblClk);
    CGlobalDaten().SetInt("CheckinDblClk", 0);
    bool shown = false;
    Later([&] {
        HWND h = ActiveDialog();
        shown = ::GetDlgItem(h, 1054) != nullptr && ::GetDlgItem(h, 1067) != nullptr;
        ClickItem(h, IDOK);
    });
    Command(ID_CHECKIN_OPTIONS);
    EXPECT_TRUE(shown);
    EXPECT_EQ(0, view.m_nDblClk);
}

// The view's menu stands in for the frame's while the view shows: the ways to the other views,
// back, exit, the manual, the language and the information are on it.
// The list's context menu enables "Kommen" and "Gehen" as the toolbar does: by the row's state.
TEST_F(CheckinView, TheContextMenuEnablesKommenAndGehenByTheRow)
{
    CCheckinDlg& view = Open();
    PumpPending();
    for (const auto& [id, present] : {std::pair{m_mueller, true}, std::pair{m_kraus, false}}) {
        SCOPED_TRACE(present ? "present" : "away");
        CRect r;
        ASSERT_TRUE(view.m_list.GetItemRect(RowOf(id), &r, LVIR_BOUNDS));
        UINT kommen = 0, gehen = 0;
        bool opened = false;
        QTimer::singleShot(0, [&] {
            const HMENU menu = platform::ui::TrackedMenu();
            opened = menu != nullptr;
            kommen = ::GetMenuState(menu, ID_CHECKIN_KOMMEN, MF_BYCOMMAND);
            gehen = ::GetMenuState(menu, ID_CHECKIN_GEHEN, MF_BYCOMMAND);
            ::EndMenu();
        });
        QTest::mouseClick(WidgetOf(view.m_list.m_hWnd), Qt::RightButton, Qt::NoModifier,
                          QPoint(r.CenterPoint().x, r.CenterPoint().y));
        PumpPending();
        ASSERT_TRUE(opened);
        EXPECT_EQ((kommen & MF_GRAYED) != 0, present);
        EXPECT_EQ((gehen & MF_GRAYED) != 0, !present);
    }
}

// While the station's reader is lost the headline says so, with its port; back, it does not.
TEST_F(CheckinView, TheHeadlineTellsWhileTheReaderIsAway)
{
    m_env.Set("QUENDAL_COM4", m_tmp.Path("kein-leser").c_str());
    CMagnetLeser& reader = GetCardReader();
    EXPECT_FALSE(reader.Open(4, TRUE));
    CCheckinDlg& view = Open();
    CString head;
    view.GetDlgItemText(IDC_CHECKIN_HEAD, head);
    EXPECT_GE(head.Find("Check-In / Check-Out"), 0) << head.GetString();
    EXPECT_GE(head.Find("Kartenleser nicht verbunden (COM 4)"), 0) << head.GetString();
    PumpPending();
    const QImage image = Render(view.m_hWnd);
    EXPECT_TRUE(image.save(QDir::current().filePath(QStringLiteral("checkin_reader_away.png"))));

    reader.Close();
    view.ShowReaderState();
    view.GetDlgItemText(IDC_CHECKIN_HEAD, head);
    EXPECT_LT(head.Find("Kartenleser"), 0) << head.GetString();
    EXPECT_GE(head.Find("Check-In / Check-Out"), 0) << head.GetString();
}

TEST(CheckinViewMenu, OffersTheFramesCommands)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_CHECKIN_MENU));
    for (const UINT command : {32775u, 32860u, 32809u, 32884u, 32853u, 32823u, 32777u, 32779u, 32807u, 32781u,
                               40004u, 32935u, 57664u})
        EXPECT_NE(menu.GetMenuState(command, MF_BYCOMMAND), static_cast<UINT>(-1)) << command;
}

// The list with the focus marks its current row, and nothing else of it changes.
TEST_F(CheckinView, TheListWithTheFocusMarksItsCurrentRow)
{
    CCheckinDlg& view = Open();
    const int row = RowOf(m_schmidt);
    for (int r = 0; r < view.m_list.GetItemCount(); ++r) view.m_list.SetItemState(r, 0, LVIS_SELECTED);
    view.m_list.SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
    ::SetFocus(nullptr);
    PumpPending();
    const QImage off = Render(view.m_list.m_hWnd);
    view.m_list.SetFocus();
    PumpPending();
    const QImage on = Render(view.m_list.m_hWnd);
    on.save(QDir::current().filePath(QStringLiteral("checkin_list_focus.png")));
    const QRect changed = Differing(off, on);
    EXPECT_FALSE(changed.isEmpty()) << "no focus mark";
    // The row is drawn out to the list's right edge.
    const QRect place = RowPlaceInPicture(view.m_list.m_hWnd, row);
    EXPECT_TRUE(QRect(0, place.top(), on.width(), place.height()).contains(changed));
}

TEST_F(CheckinView, RendersThreeEmployees)
{
    CCheckinDlg& view = Open();
    view.m_list.SelectItem(RowOf(m_schmidt));
    PumpPending();
    const QImage image = Render(view.m_hWnd);
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(QDir::current().filePath(QStringLiteral("checkin_view.png"))));
}

}  // namespace

// "Bearbeiten" opens the employee sheet on the address page; OK stores the record and the row
// shows the new name. When the employee was deleted meanwhile, the sheet's OK tells the user and
// nothing is stored.
TEST_F(CheckinView, EditOpensTheEmployeeSheetAndStoresItsChanges)
{
    CCheckinDlg& view = Open();
    Select(m_kraus);
    LaterOn<CBgPropertySheet>("the employee sheet", [](CBgPropertySheet& sheet) {
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        ::SetWindowText(::GetDlgItem(sheet.GetPage(0)->m_hWnd, 1004), "Kraus & Co");
        sheet.PressButton(PSBTN_OK);
    });
    Command(ID_CHECKIN_EDIT);
    ExpectNoStepWaiting();
    CMitarbeiter stored;
    ASSERT_TRUE(stored.LoadById(m_kraus));
    EXPECT_EQ(stored.GetField(MA_NAME), "Kraus & Co");
    EXPECT_NE(view.m_list.GetCellText(RowOf(m_kraus), 1).Find("Kraus & Co"), -1);

    Select(m_schmidt);
    LaterOn<CBgPropertySheet>("the employee sheet", [&](CBgPropertySheet& sheet) {
        CMitarbeiter gone;
        ASSERT_TRUE(gone.LoadById(m_schmidt) && gone.Delete());
        ::SetWindowText(::GetDlgItem(sheet.GetPage(0)->m_hWnd, 1004), "Eva Neu");
        sheet.PressButton(PSBTN_OK);
    });
    GetRecordingUiServices().ClearCalls();
    Command(ID_CHECKIN_EDIT);
    ExpectNoStepWaiting();
    EXPECT_EQ(view.m_list.GetCellText(RowOf(m_schmidt), 1).Find("Neu"), -1);
    bool told = false;
    for (const UiCall& c : GetRecordingUiServices().TakeCalls())
        told = told || c.text.Find("Mitarbeiter gel\xF6scht") >= 0;
    EXPECT_TRUE(told);
}
