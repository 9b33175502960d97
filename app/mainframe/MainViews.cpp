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

#include <new>

namespace {

template <class View>
CMainChildDlg* MakeView()
{
    return new View;
}

CMainChildDlg* MakeCheckinView()
{
    return new CCheckinDlg;
}

CMainChildDlg* MakePlannerView()
{
    return new CPlanungDlg;
}

CMainChildDlg* MakePreviewView()
{
    return new CDruckenDlg;
}

constexpr MainViewFactory kProgramViews[kMainViewCount] = {
    MakeView<CMitarbeiterDlg>,  // employees
    MakeView<COptionDlg>,  // options
    MakePlannerView,  // year planner
    MakePreviewView,  // print preview
    MakeView<CMonatDlg>,  // monthly list
    MakeCheckinView,  // check-in/out
    MakeView<CListenDlg>,  // employee list
    MakeView<CJournalDlg>,  // time journal
    MakeView<CStatistikDlg>,  // statistics
};

MainViewFactory g_views[kMainViewCount] = {kProgramViews[0], kProgramViews[1], kProgramViews[2],
                                           kProgramViews[3], kProgramViews[4], kProgramViews[5],
                                           kProgramViews[6], kProgramViews[7], kProgramViews[8]};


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
    g_views[nIndex] = factory ? factory : kProgramViews[nIndex];
}

CMainChildDlg* MakeMainView(int nIndex)
{
    if (nIndex < 0 || nIndex >= kMainViewCount) return nullptr;
    try {
        return g_views[nIndex]();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
