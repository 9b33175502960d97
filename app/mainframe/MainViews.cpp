#include "app/mainframe/MainViews.h"

#include "app/checkin/CheckinDlg.h"
#include "app/options/OptionDlg.h"
#include "reports/preview/DruckenDlg.h"
#include "reports/views/JournalDlg.h"
#include "reports/views/ListenDlg.h"
#include "reports/views/MonatDlg.h"
#include "reports/views/StatistikDlg.h"

#include <new>

namespace {

constexpr UINT kNavigationMenu = 138;
// The check-in/out view's own template comes with that view; until then it shows this one.
constexpr UINT kEmptyViewTemplate = 30200;
constexpr UINT kFrameMenu = 128;

template <UINT Template, UINT Menu, UINT Toolbar, UINT Bitmap>
CMainChildDlg* MakeEmpty()
{
    return new CEmptyMainView(Template, Menu, Toolbar, Bitmap, kNavigationMenu);
}

// The views' resource ids: template, menu, toolbar, toolbar bitmap.
constexpr MainViewFactory kEmptyViews[kMainViewCount] = {
    MakeEmpty<137, 139, 139, 143>,                    // employees
    MakeEmpty<140, 147, 149, 148>,                    // options
    MakeEmpty<162, 165, 172, 173>,                    // year planner
    MakeEmpty<164, 167, 167, 166>,                    // print preview
    MakeEmpty<173, 169, 174, 175>,                    // monthly list
    MakeEmpty<kEmptyViewTemplate, kFrameMenu, 0, 0>,  // check-in/out
    MakeEmpty<196, 194, 183, 196>,                    // employee list
    MakeEmpty<201, 197, 184, 200>,                    // time journal
    MakeEmpty<203, 199, 188, 201>,                    // statistics
};

template <class View>
CMainChildDlg* MakeView()
{
    return new View;
}

CMainChildDlg* MakeCheckinView()
{
    return new CCheckinDlg;
}

CMainChildDlg* MakePreviewView()
{
    return new CDruckenDlg;
}

MainViewFactory g_views[kMainViewCount] = {
    kEmptyViews[0],   // employees
    MakeView<COptionDlg>,  // options
    kEmptyViews[2],   // year planner
    MakePreviewView,  // print preview
    MakeView<CMonatDlg>,  // monthly list
    MakeCheckinView,  // check-in/out
    MakeView<CListenDlg>,  // employee list
    MakeView<CJournalDlg>,  // time journal
    MakeView<CStatistikDlg>,  // statistics
};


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
    g_views[nIndex] = factory ? factory : kEmptyViews[nIndex];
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
