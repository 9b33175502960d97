// The program's property sheets and dialogs at the keyboard: Tab leaves the page for the sheet's
// own buttons and tabs, Ctrl+Tab turns the pages, Enter on a check box presses the default button.
#include "app/employeesheet/EmployeeSheet.h"
#include "app/options/OptionDialogs.h"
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
            HWND dlg = top;
            if (c.page >= 0) {
                auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(dlg));
                ASSERT_NE(sheet, nullptr);
                sheet->SetActivePage(c.page);
                dlg = sheet->GetPage(c.page)->m_hWnd;
            }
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

}  // namespace
