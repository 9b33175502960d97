// The navigation bar as the main frame makes, reads, refills and releases it.
#include "app/mainframe/MainFrame.h"
#include "app/navbar/MyDlgBar.h"

#include <new>

namespace {

// Makes the bar in two steps, the object first and then its window. When the window fails the
// object is freed here, so the frame gets a complete bar or nullptr.
CControlBar* CreateBar(CFrameWnd* pFrame)
{
    auto* bar = new (std::nothrow) CMyDlgBar;
    if (!bar) return nullptr;
    if (!CreateNavigationBar(*bar, pFrame)) {
        delete bar;
        return nullptr;
    }
    return bar;
}

CString SearchText(CControlBar* pBar)
{
    return static_cast<CMyDlgBar*>(pBar)->m_strSearch;
}

void Reload(CControlBar* pBar)
{
    auto* bar = static_cast<CMyDlgBar*>(pBar);
    // The list is emptied and loaded again before UpdateTexts, which also sets the first group's
    // title.
    bar->m_wndGroups.RemoveAll();
    bar->m_wndGroups.LoadFromMenu(IDR_NAVIGATION_MENU);
    bar->UpdateTexts();
}

// Counterpart of CreateBar, whose new this delete matches.
void Release(CControlBar* pBar)
{
    delete static_cast<CMyDlgBar*>(pBar);
}

}  // namespace

void InstallNavigationBar()
{
    NavigationBarHooks hooks;
    hooks.create = CreateBar;
    hooks.searchText = SearchText;
    hooks.reload = Reload;
    hooks.release = Release;
    SetNavigationBarHooks(hooks);
}
