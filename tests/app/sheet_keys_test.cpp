// The program's property sheets at the keyboard: Tab leaves the page for the sheet's own buttons
// and tabs, Ctrl+Tab turns the pages.
#include "app/employeesheet/EmployeeSheet.h"
#include "controls/look/LookTables.h"
#include "controls/sheet/BgPropertySheet.h"
#include "core/records/Mitarbeiter.h"
#include "tests/controls/ModalSteps.h"
#include "tests/core/records/DataFolderFixture.h"
#include "tests/platform_ui/TestApp.h"

#include <QTest>
#include <gtest/gtest.h>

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

}  // namespace
