/*
 * Makes the main views by index. MakeMainView calls the function it finds in a table that starts
 * as a copy of the program's own constant one, and RegisterMainView replaces single entries, which
 * affects only views made afterwards.
 */
#include "app/mainframe/MainViews.h"

#include "app/checkin/CheckinDlg.h"
#include "app/employees/MitarbeiterDlg.h"
#include "app/options/OptionDlg.h"
#include "reports/planner/PlanungDlg.h"
#include "reports/preview/DruckenDlg.h"
#include "reports/views/JournalDlg.h"
#include "reports/views/ListenDlg.h"
#include "reports/views/MonatDlg.h"
#include "reports/views/StatistikDlg.h"

#include <array>
#include <new>

namespace {

template <class View>
CMainChildDlg* MakeView()
{
    return new View;
}

constexpr std::array<MainViewFactory, kMainViewCount> kProgramViews = {
    MakeView<CMitarbeiterDlg>,  // employees
    MakeView<COptionDlg>,       // options
    MakeView<CPlanungDlg>,      // year planner
    MakeView<CDruckenDlg>,      // print preview
    MakeView<CMonatDlg>,        // monthly list
    MakeView<CCheckinDlg>,      // check-in/out
    MakeView<CListenDlg>,       // employee list
    MakeView<CJournalDlg>,      // time journal
    MakeView<CStatistikDlg>,    // statistics
};

std::array<MainViewFactory, kMainViewCount> g_views = kProgramViews;

}  // namespace

CEmptyMainView::CEmptyMainView(UINT nTemplate, UINT nMenu, UINT nToolbar, UINT nToolbarBitmap, UINT nNavigationMenu)
{
    m_nTemplateId = nTemplate;
    m_nMenuId = nMenu;
    m_nToolbarId = nToolbar;
    m_nToolbarBitmapId = nToolbarBitmap;
    m_nNavigationMenuId = nNavigationMenu;
}

void RegisterMainView(int nIndex, MainViewFactory factory)
{
    if (nIndex < 0 || nIndex >= kMainViewCount) return;
    // The fallback comes from the constant table, which has a function for all nine indexes, so no
    // entry ever becomes null and MakeMainView can call it untested.
    g_views[static_cast<size_t>(nIndex)] = factory ? factory : kProgramViews[static_cast<size_t>(nIndex)];
}

CMainChildDlg* MakeMainView(int nIndex)
{
    if (nIndex < 0 || nIndex >= kMainViewCount) return nullptr;
    // Only lack of memory becomes null here, which SwitchView treats as a failed switch; other
    // exceptions from a view's constructor pass on to the caller.
    try {
        return g_views[static_cast<size_t>(nIndex)]();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
