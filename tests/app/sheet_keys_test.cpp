// The program's property sheets and dialogs at the keyboard: Tab leaves the page for the sheet's
// own buttons and tabs, Ctrl+Tab turns the pages, Enter on a check box presses the default button,
// the focus shows on the tab strip, on a list's current row, on an empty list and on the
// calendar buttons, and Return on a calendar button confirms its dialog.
#include "app/employeesheet/EmployeeSheet.h"
#include "app/options/HolidaySheet.h"
#include "app/options/OptionDialogs.h"
#include "controls/calendar/KalenderDlg.h"
#include "core/records/UrlaubItem.h"
#include "core/records/ZeitItem.h"
#include "reports/columns/ColumnDialogs.h"
#include "core/groups/Gruppen.h"
#include "reports/planner/PlanungDlg.h"
#include "app/password/KennwortDlg.h"
#include "controls/widgets/NewCheckBox.h"
#include "controls/look/LookTables.h"
#include "controls/sheet/BgPropertySheet.h"
#include "core/records/Mitarbeiter.h"
#include "core/settings/GlobalDaten.h"
#include "core/settings/Station.h"
#include "platform/base/StartupEntry.h"
#include "tests/controls/ModalSteps.h"
#include "tests/core/records/DataFolderFixture.h"
#include "tests/platform_ui/TestApp.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

class SheetKeys : public DataFolderTest
{
protected:
    void TearDown() override
    {
        ExpectNoStepWaiting();
        EndOpenDialogs();
        DataFolderTest::TearDown();
    }
};

void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(WidgetOf(::GetFocus()), key, mods);
}

TEST_F(SheetKeys, TabReachesOkCancelAndTheTabsOfTheEmployeeSheetAndCtrlTabTurnsItsPages)
{
    std::vector<int> reached;
    std::vector<int> pages;
    LaterOn<CBgPropertySheet>("the employee sheet", [&](CBgPropertySheet& sheet) {
        for (int i = 0; i < 60 && reached.size() < 3; ++i) {
            Key(Qt::Key_Tab);
            const int id = ::GetDlgCtrlID(::GetFocus());
            if (::GetParent(::GetFocus()) == sheet.m_hWnd && (reached.empty() || reached.back() != id))
                reached.push_back(id);
        }
        Key(Qt::Key_Tab, Qt::ControlModifier);
        pages.push_back(sheet.GetActiveIndex());
        Key(Qt::Key_PageDown, Qt::ControlModifier);
        pages.push_back(sheet.GetActiveIndex());
        Key(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
        pages.push_back(sheet.GetActiveIndex());
        Key(Qt::Key_Escape);
    });
    CMitarbeiter employee;
    EXPECT_FALSE(EditMitarbeiter(nullptr, employee, 0));
    EXPECT_EQ(reached, (std::vector<int>{IDOK, IDCANCEL, 12320}));
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 1}));
}

// What the screen shows of the window, and where a child lies in it.
QImage Shown(HWND top)
{
    return QGuiApplication::primaryScreen()->grabWindow(WidgetOf(top)->winId()).toImage();
}
QRect PlaceIn(HWND top, HWND child)
{
    QWidget* c = WidgetOf(child);
    return QRect(c->mapTo(WidgetOf(top), QPoint(0, 0)), c->size());
}

// Tab from the town field of a new employee to "Abbrechen": the button shows the focus ring
// (the look's role 51 around it) and the town field no focus frame any more.
TEST_F(SheetKeys, TheFocusShowsOnTheButtonsAndLeavesTheTownField)
{
    const COLORREF oldRing = GetThemeColor(51);
    SetThemeColor(51, RGB(0, 120, 215));
    QImage start, inTown, onCancel;
    QRect town, cancel, ok;
    LaterOn<CBgPropertySheet>("the employee sheet", [&](CBgPropertySheet& sheet) {
        HWND page = sheet.GetPage(0)->m_hWnd;
        HWND city = ::GetDlgItem(page, 1008);
        town = PlaceIn(sheet.m_hWnd, city);
        cancel = PlaceIn(sheet.m_hWnd, ::GetDlgItem(sheet.m_hWnd, IDCANCEL));
        ok = PlaceIn(sheet.m_hWnd, ::GetDlgItem(sheet.m_hWnd, IDOK));
        PumpPending();
        start = Shown(sheet.m_hWnd);
        ::SetFocus(city);
        PumpPending();
        inTown = Shown(sheet.m_hWnd);
        for (int i = 0; i < 40 && ::GetDlgCtrlID(::GetFocus()) != IDCANCEL; ++i) Key(Qt::Key_Tab);
        PumpPending();
        onCancel = Shown(sheet.m_hWnd);
        onCancel.save(QDir::current().filePath(QStringLiteral("employee_sheet_focus_cancel.png")));
        Key(Qt::Key_Escape);
    });
    CMitarbeiter employee;
    EXPECT_FALSE(EditMitarbeiter(nullptr, employee, 0));
    SetThemeColor(51, oldRing);
    ASSERT_FALSE(onCancel.isNull());
    const QColor ring(0, 120, 215);
    auto ringed = [&](const QRect& button) {
        return onCancel.pixelColor(button.left(), button.center().y()) == ring &&
               onCancel.pixelColor(button.center().x(), button.top()) == ring;
    };
    EXPECT_TRUE(ringed(cancel)) << "the focused button";
    EXPECT_FALSE(ringed(ok));
    EXPECT_NE(inTown.copy(town), start.copy(town)) << "the town field showed the focus";
    EXPECT_EQ(onCancel.copy(town), start.copy(town)) << "and shows it no more";
}

// The button that holds the focus before: "Abbrechen", else "OK".
HWND Away(HWND top)
{
    const HWND cancel = ::GetDlgItem(top, IDCANCEL);
    return cancel ? cancel : ::GetDlgItem(top, IDOK);
}
// Its place: it loses its ring when the focus leaves it.
QRect AwayPlace(HWND top)
{
    return PlaceIn(top, Away(top)).adjusted(-2, -2, 2, 2);
}

// The dialog itself (page -1), or the page of the sheet, shown; null when it is no sheet.
HWND ShownPage(HWND top, int page)
{
    if (page < 0) return top;
    auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(top));
    if (!sheet) return nullptr;
    sheet->SetActivePage(page);
    return sheet->GetPage(page)->m_hWnd;
}

// Runs the checks inside the dialog in front, then cancels it however they ended.
void InsideThenCancel(std::function<void()> checks)
{
    Later([checks] {
        const HWND top = ActiveDialog();
        checks();
        QTimer::singleShot(0, [top] {
            if (auto* open = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(top)); open && ::IsWindowVisible(top))
                open->EndDialog(IDCANCEL);
        });
    });
}

// The place of a tab in the picture of its sheet.
QRect TabPlace(HWND sheet, HWND strip, int index)
{
    CRect r;
    ::SendMessage(strip, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    return QRect(r.left, r.top, r.Width(), r.Height()).translated(PlaceIn(sheet, strip).topLeft());
}

// Tab from "Abbrechen" to the tab strip, Left and Right, a click on a tab: the strip has the
// focus and marks it on the selected tab, and nothing else in the sheet changes its look.
TEST_F(SheetKeys, TheTabStripShowsTheFocusOnTheSelectedTabAsLeftAndRightTurnThePages)
{
    CMitarbeiter employee;
    const struct
    {
        const char* sheet;
        std::function<BOOL()> run;
    } cases[] = {
        {"employee", [&] { return EditMitarbeiter(nullptr, employee, 0); }},
        {"basic_settings", [] { return RunBasicSettings(nullptr); }},
        {"holidays", [] { return EditFeiertage(nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        std::vector<int> pages, expected;
        InsideThenCancel([&] {
            auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(ActiveDialog()));
            ASSERT_NE(sheet, nullptr);
            const HWND top = sheet->m_hWnd, strip = ::GetDlgItem(top, 12320);
            // The focus on "Abbrechen", then Tab to the strip; the mark shows on the selected tab.
            auto marked = [&](const char* picture) {
                ::SetFocus(::GetDlgItem(top, IDCANCEL));
                PumpPending();
                const QImage off = Shown(top);
                Key(Qt::Key_Tab);
                PumpPending();
                EXPECT_EQ(::GetFocus(), strip);
                const QImage on = Shown(top);
                on.save(QDir::current().filePath(QStringLiteral("focus_tabs_%1_%2.png").arg(QString::fromLatin1(c.sheet), QString::fromLatin1(picture))));
                const QRect changed = Differing(off, on, AwayPlace(top));
                EXPECT_FALSE(changed.isEmpty()) << picture << ": no focus mark";
                EXPECT_TRUE(TabPlace(top, strip, sheet->GetActiveIndex()).contains(changed)) << picture;
            };
            marked("first");
            Key(Qt::Key_Right);
            pages.push_back(sheet->GetActiveIndex());
            Key(Qt::Key_Left);
            pages.push_back(sheet->GetActiveIndex());
            Key(Qt::Key_Right);
            marked("second");
            // A click on the last tab takes the focus there and shows it.
            ::SetFocus(::GetDlgItem(top, IDCANCEL));
            CRect last;
            last.SetRectEmpty();
            const int count = static_cast<int>(::SendMessage(strip, TCM_GETITEMCOUNT, 0, 0));
            ::SendMessage(strip, TCM_GETITEMRECT, static_cast<WPARAM>(count - 1), reinterpret_cast<LPARAM>(&last));
            QTest::mouseClick(WidgetOf(strip), Qt::LeftButton, {}, QPoint(last.CenterPoint().x, last.CenterPoint().y));
            expected = {1, 0, count - 1};
            PumpPending();
            pages.push_back(sheet->GetActiveIndex());
            EXPECT_EQ(::GetFocus(), strip);
            const QImage clicked = Shown(top);
            Key(Qt::Key_Tab, Qt::ShiftModifier);
            PumpPending();
            const QRect changed = Differing(Shown(top), clicked, AwayPlace(top));
            EXPECT_TRUE(!changed.isEmpty() && TabPlace(top, strip, count - 1).contains(changed)) << "clicked";
        });
        EXPECT_FALSE(c.run());
        EXPECT_EQ(pages, expected);
    }
}

// A list that takes the focus with no current row makes its first row current: the focus mark
// shows on that row alone, the selection stays as it was, and Space ticks its box at once. The
// planner's month choice opens with the focus on its list.
TEST_F(SheetKeys, AListTakingTheFocusWithoutACurrentRowMarksItsFirstRowAndSpaceTicksIt)
{
    GetMitarbeitergruppen()->SetDefaults();
    CMitarbeiter employee;
    const struct
    {
        const char* dialog;
        int page;     // of the sheet in front; -1 for a dialog
        bool boxes;   // check boxes that Space ticks
        std::function<BOOL()> run;
    } cases[] = {
        {"planner_months", -1, true, [] { return CPlanungDruckenDlg(nullptr).DoModal() == IDOK; }},
        {"groups", -1, false, [] { return EditGroupList(*GetMitarbeitergruppen(), nullptr); }},
        {"holidays", 0, false, [] { return EditFeiertage(nullptr); }},
        {"employee_groups", SHEET_PAGE_GROUPS, true, [&] { return EditMitarbeiter(nullptr, employee, SHEET_PAGE_GROUPS); }},
        // Owner-drawn lists: the rows draw the mark themselves.
        {"fields", -1, true, [] { return CListenSpaltenDlg(nullptr).DoModal() == IDOK; }},
        {"employee_vacation", SHEET_PAGE_VACATION, false,
         [&] { return EditMitarbeiter(nullptr, employee, SHEET_PAGE_VACATION); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        InsideThenCancel([&] {
            const HWND top = ActiveDialog();
            const HWND dlg = ShownPage(top, c.page);
            ASSERT_NE(dlg, nullptr);
            auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(dlg, 1015)));
            ASSERT_NE(list, nullptr);
            ASSERT_GT(list->GetItemCount(), 0);
            PumpPending();
            if (c.page < 0 && ::GetFocus() == list->m_hWnd) {
                // Opened with the focus on the list: its first row is current.
                EXPECT_EQ(list->GetNextItem(-1, LVNI_FOCUSED), 0);
            }
            ::SetFocus(Away(top));
            for (int row = 0; row < list->GetItemCount(); ++row) list->SetItemState(row, 0, LVIS_FOCUSED);
            PumpPending();
            std::vector<int> selected;
            for (int row = 0; row < list->GetItemCount(); ++row)
                if (list->GetItemState(row, LVIS_SELECTED)) selected.push_back(row);
            const QImage off = Shown(top);
            list->SetFocus();
            PumpPending();
            const QImage on = Shown(top);
            on.save(QDir::current().filePath(QStringLiteral("focus_list_%1.png").arg(QString::fromLatin1(c.dialog))));
            EXPECT_EQ(list->GetNextItem(-1, LVNI_FOCUSED), 0);
            std::vector<int> still;
            for (int row = 0; row < list->GetItemCount(); ++row)
                if (list->GetItemState(row, LVIS_SELECTED)) still.push_back(row);
            EXPECT_EQ(still, selected) << "the selection changed";
            const QRect place = RowPlaceInPicture(list->m_hWnd, 0).translated(PlaceIn(top, list->m_hWnd).topLeft());
            const QRect changed = Differing(off, on, AwayPlace(top));
            EXPECT_FALSE(changed.isEmpty()) << "no focus mark";
            EXPECT_TRUE(place.contains(changed)) << place.x() << "," << place.y() << " " << place.width() << "x"
                                                 << place.height() << " holds not " << changed.x() << ","
                                                 << changed.y() << " " << changed.width() << "x" << changed.height();
            if (c.boxes) {
                const BOOL ticked = list->GetCheck(0);
                Key(Qt::Key_Space);
                EXPECT_NE(list->GetCheck(0), ticked);
            }
            // Taking the focus again keeps the current row, and Space ticks that row's box.
            if (list->GetItemCount() < 3) return;
            Key(Qt::Key_Down);
            Key(Qt::Key_Down);
            ASSERT_EQ(list->GetNextItem(-1, LVNI_FOCUSED), 2);
            ::SetFocus(Away(top));
            list->SetFocus();
            EXPECT_EQ(list->GetNextItem(-1, LVNI_FOCUSED), 2) << "the focus came back to another row";
            if (c.boxes) {
                const BOOL first = list->GetCheck(0), third = list->GetCheck(2);
                Key(Qt::Key_Space);
                EXPECT_EQ(list->GetCheck(0), first);
                EXPECT_NE(list->GetCheck(2), third);
            }
        });
        c.run();
    }
}

bool Ticked(HWND box)
{
    auto* own = dynamic_cast<CNewCheckBox*>(CWnd::FromHandlePermanent(box));
    return own ? own->m_nState == 1 : ::SendMessage(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Enter on a focused check box of the converted dialogs (owner-drawn boxes) confirms the dialog
// as Enter anywhere else does; the box keeps its state and what was stored stays.
TEST_F(SheetKeys, EnterOnAFocusedCheckBoxPressesTheDefaultButtonAndLeavesTheBox)
{
    ASSERT_TRUE(CGlobalDaten().SetStartPassword("Halle"));
    CMitarbeiter employee;
    employee.m_strFields[MA_NAME] = "Muster";
    employee.m_bWage = false;
    struct Case
    {
        const char* dialog;
        int page;  // of the sheet in front; -1 for a dialog
        int box;
        std::function<BOOL()> run;
    };
    const Case cases[] = {
        {"the employee sheet's check-in/out page, hourly wage", SHEET_PAGE_HOURS, 1029,
         [&] { return EditMitarbeiter(nullptr, employee, SHEET_PAGE_HOURS); }},
        {"the basic settings, start password", 0, 1142, [] { return RunBasicSettings(nullptr); }},
        {"the station dialog, terminal mode", -1, 1099, [] { return EditStationSettings(nullptr); }},
        {"the station dialog, autostart", -1, 1105, [] { return EditStationSettings(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        bool before = false, after = false, converted = false, focusShown = false;
        Later([&] {
            const HWND top = ActiveDialog();
            const HWND dlg = ShownPage(top, c.page);
            ASSERT_NE(dlg, nullptr);
            HWND box = ::GetDlgItem(dlg, c.box);
            ASSERT_NE(box, nullptr);
            converted = (::GetWindowLong(box, GWL_STYLE) & BS_TYPEMASK) == BS_OWNERDRAW;
            before = Ticked(box);
            ::SetFocus(::GetDlgItem(top, IDCANCEL));
            PumpPending();
            const QImage unfocused = Render(box);
            ::SetFocus(box);
            PumpPending();
            focusShown = Render(box) != unfocused;
            Key(Qt::Key_Return);
            PumpPending();
            after = Ticked(box);
            // A dialog that Enter did not end is cancelled.
            QTimer::singleShot(0, [top] {
                if (auto* open = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(top));
                    open && ::IsWindowVisible(top))
                    open->EndDialog(IDCANCEL);
            });
        });
        EXPECT_TRUE(c.run()) << "confirmed by Enter";
        EXPECT_TRUE(converted) << "an owner-drawn box";
        EXPECT_TRUE(focusShown) << "the box shows the focus";
        EXPECT_EQ(after, before) << "the box kept its state";
    }
    EXPECT_FALSE(employee.m_bWage);
    CGlobalDaten settings;
    EXPECT_TRUE(settings.HasStartPassword());
    EXPECT_EQ(GetMode(settings, GetStationName()), 0);
    EXPECT_FALSE(AutostartEntryExists(GetAutostartFolder(), "Velmorant"));
}

// An empty list that takes the focus marks the place of its first row, and nothing else.
TEST_F(SheetKeys, AnEmptyListShowsTheFocusWhereItsFirstRowWouldBe)
{
    InsideThenCancel([&] {
        const HWND top = ActiveDialog();
        const HWND page = ShownPage(top, 1);
        ASSERT_NE(page, nullptr);
        auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(page, 1015)));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetItemCount(), 0) << "the company days off of a new folder";
        ::SetFocus(Away(top));
        PumpPending();
        const QImage off = Shown(top);
        Key(Qt::Key_Tab, Qt::ShiftModifier);
        for (int i = 0; i < 20 && ::GetFocus() != list->m_hWnd; ++i) Key(Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_EQ(::GetFocus(), list->m_hWnd);
        PumpPending();
        const QImage on = Shown(top);
        on.save(QDir::current().filePath(QStringLiteral("focus_empty_list_days_off.png")));
        CHeaderCtrl* header = list->GetHeaderCtrl();
        ASSERT_NE(header, nullptr);
        const QRect place = PlaceIn(top, list->m_hWnd);
        const QRect below = PlaceIn(top, header->m_hWnd);
        const QRect firstRow(place.left(), below.bottom() + 1, place.width(), below.height() + 4);
        const QRect changed = Differing(off, on, AwayPlace(top));
        EXPECT_FALSE(changed.isEmpty()) << "no focus mark";
        EXPECT_TRUE(firstRow.contains(changed)) << changed.x() << "," << changed.y() << " " << changed.width()
                                                << "x" << changed.height();
    });
    EditFeiertage(nullptr);
}

// The calendar buttons beside the date fields: Tab from the field shows the focus on the button
// alone, Space opens the calendar, Return there takes its date and gives the focus back to the
// button, and Return on the button then confirms the dialog instead of opening the calendar again.
TEST_F(SheetKeys, CalendarButtonsShowTheFocusSpaceOpensTheCalendarAndReturnConfirms)
{
    CMitarbeiter anna;
    anna.m_strFields[MA_NAME] = "Anna Berger";
    ASSERT_TRUE(anna.Insert());
    CZeitItem entry;
    entry.m_nEmployeeId = anna.GetRecordId();
    CUrlaubItem absence;
    absence.m_nEmployeeId = anna.GetRecordId();
    absence.m_dateFrom = CDate(8, 5, 2017);
    absence.m_dateTo = CDate(12, 5, 2017);
    CBetriebsferienDlg dayOff;
    dayOff.m_date = CDate(24, 12, 2026);
    CMyZeitraumDlg period;
    const struct
    {
        const char* dialog;
        int field;   // the date field before the button
        int button;
        std::function<BOOL()> run;
    } cases[] = {
        {"time_entry", 1016, 1014, [&] { return entry.Edit(nullptr); }},
        {"absence", 1041, 1013, [&] { return absence.Edit(nullptr); }},
        {"day_off", 1138, 1013, [&] { return dayOff.DoModal() == IDOK; }},
        {"period", 49153, 49155, [&] { return period.DoModal() == IDOK; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        int calendars = 0;
        Later([&] {
            const HWND top = ActiveDialog();
            const HWND field = ::GetDlgItem(top, c.field), button = ::GetDlgItem(top, c.button);
            ASSERT_TRUE(field && button);
            if (c.field == 1016) {
                // A time entry that OK takes: its date and times.
                for (const auto& [id, text] : {std::pair{1016, "15.06.2012"}, {1017, "08:00"}, {1019, "16:30"}}) {
                    ::SetWindowText(::GetDlgItem(top, id), text);
                    ::SendMessage(top, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS),
                                  reinterpret_cast<LPARAM>(::GetDlgItem(top, id)));
                }
            }
            ::SetFocus(field);
            PumpPending();
            const QImage off = Shown(top);
            Key(Qt::Key_Tab);
            PumpPending();
            ASSERT_EQ(::GetFocus(), button);
            const QImage on = Shown(top);
            on.save(QDir::current().filePath(QStringLiteral("focus_calendar_button_%1.png").arg(QString::fromLatin1(c.dialog))));
            const QRect changed = Differing(off, on, PlaceIn(top, field).adjusted(-2, -2, 2, 2));
            EXPECT_FALSE(changed.isEmpty()) << "no focus mark";
            EXPECT_TRUE(PlaceIn(top, button).contains(changed));

            LaterOn<CMyKalenderDlg>("the calendar", [&](CMyKalenderDlg& calendar) {
                ++calendars;
                EndIfLeftOpen(calendar.m_hWnd, "the calendar after Return");
                Key(Qt::Key_Return);
            });
            Key(Qt::Key_Space);
            EXPECT_EQ(calendars, 1);
            EXPECT_EQ(::GetFocus(), button) << "the focus came back to the button";
            EndIfLeftOpen(top, "the dialog after Return on the calendar button");
            Key(Qt::Key_Return);
        });
        EXPECT_TRUE(c.run()) << "confirmed by Return";
        EXPECT_EQ(calendars, 1);
    }
    EXPECT_EQ(entry.m_dateFrom, CDate(15, 6, 2012));
    EXPECT_EQ(absence.m_dateFrom, CDate(8, 5, 2017));
    EXPECT_EQ(absence.m_dateTo, CDate(12, 5, 2017));
    EXPECT_EQ(dayOff.m_date, CDate(24, 12, 2026));
}

}  // namespace
