// The frame's side-bar hooks served by CNewDialogBar.
#include "controls/frame/MainChildFrame.h"
#include "controls/navigation/NewDialogBar.h"

namespace {
CNewDialogBar* AsSideBar(CControlBar* pBar)
{
    return static_cast<CNewDialogBar*>(pBar);
}
}  // namespace

void InstallSideDialogBar()
{
    SideBarHooks hooks;
    // The frame keeps the bar until its own destructor releases it, after the windows are gone.
    hooks.create = [](CFrameWnd* pFrame) -> CControlBar* {
        CNewDialogBar* bar = CreateSideDialogBar(pFrame);
        if (bar) bar->SetAutoDelete(false);
        return bar;
    };
    hooks.shownMenu = [](CControlBar* pBar) { return AsSideBar(pBar)->GetNavigationMenu(); };
    hooks.removeAll = [](CControlBar* pBar) { AsSideBar(pBar)->GetGroupList()->RemoveAll(); };
    hooks.loadNavigation = [](CControlBar* pBar, UINT nMenuId) {
        AsSideBar(pBar)->SetNavigationMenu(nMenuId);
    };
    hooks.release = [](CControlBar* pBar) {
        if (::IsWindow(pBar->m_hWnd)) pBar->DestroyWindow();
        delete AsSideBar(pBar);
    };
    SetSideBarHooks(hooks);
}
