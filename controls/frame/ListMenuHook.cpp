// The report lists' context menus prepared by the child frame: owner-drawn with icons and
// translated texts, the frame's tracked menu while open. The menu's owner is the list's target
// window, whose default handlers hand the owner-drawn items to the menu objects: every pop-up of
// the menu gets one that measures and draws through the frame.
#include "controls/frame/MainChildFrame.h"
#include "controls/lists/ListContextMenu.h"
#include "core/lang/Language.h"

#include <memory>
#include <vector>

namespace {

class HostedMenu : public CMenu
{
public:
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasure) override
    {
        CMainChildFrame* host = CMainChildFrame::GetHost();
        if (host && host->m_pTrackedMenu) host->MeasureMenuItem(host->m_pTrackedMenu, lpMeasure);
    }
    void DrawItem(LPDRAWITEMSTRUCT lpDraw) override
    {
        if (CMainChildFrame* host = CMainChildFrame::GetHost()) host->DrawMenuItem(this, lpDraw);
    }
};

std::vector<std::unique_ptr<HostedMenu>> g_hostedMenus;

void AttachPopups(HMENU menu)
{
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        const HMENU sub = ::GetSubMenu(menu, i);
        if (!sub || CMenu::FromHandlePermanent(sub)) continue;
        auto hosted = std::make_unique<HostedMenu>();
        hosted->Attach(sub);
        g_hostedMenus.push_back(std::move(hosted));
        AttachPopups(sub);
    }
}

void PrepareListMenu(CWnd*, CMenu* pMenu)
{
    CMainChildFrame* host = CMainChildFrame::GetHost();
    if (!host || !pMenu) {
        TranslateMenu(pMenu);
        return;
    }
    host->PrepareMenu(pMenu, FALSE);
    host->m_pTrackedMenu = pMenu;
    AttachPopups(pMenu->GetSafeHmenu());
}

void ReleaseListMenu(CWnd*, CMenu* pMenu)
{
    CMainChildFrame* host = CMainChildFrame::GetHost();
    if (host && host->m_pTrackedMenu == pMenu) host->m_pTrackedMenu = nullptr;
    for (auto& hosted : g_hostedMenus) hosted->Detach();
    g_hostedMenus.clear();
}

}  // namespace

void InstallListMenuHooks()
{
    g_pfnPrepareListMenu = &PrepareListMenu;
    g_pfnReleaseListMenu = &ReleaseListMenu;
}
