// Menus and windows: the default handling of the menu messages, owner-drawn menu items, and the
// frame's update of a pop-up's items before it opens.
#include "platform/ui/afxwin.h"

void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL)
{
    Default();
}

void CWnd::OnMenuSelect(UINT, UINT, HMENU)
{
    Default();
}

void AfxUpdateMenuItems(CCmdTarget* pTarget, CMenu* pMenu, BOOL bAutoMenuEnable)
{
    if (!pTarget || !pMenu) return;
    const HMENU hMenu = pMenu->m_hMenu;
    CCmdUI state;
    state.m_pMenu = pMenu;
    // The menu given to TrackPopupMenu is its own parent; a sub-menu opened from it has none.
    if (hMenu == platform::ui::TrackedMenu()) state.m_pParentMenu = pMenu;
    state.m_nIndexMax = pMenu->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = pMenu->GetMenuItemID(static_cast<int>(state.m_nIndex));
        if (state.m_nID == 0) continue;  // a separator
        if (state.m_nID == static_cast<UINT>(-1)) {
            // A sub-menu: its first command's handler may act on it (m_pSubMenu); no change of
            // the item itself.
            state.m_pSubMenu = pMenu->GetSubMenu(static_cast<int>(state.m_nIndex));
            if (!state.m_pSubMenu) continue;
            state.m_nID = state.m_pSubMenu->GetMenuItemID(0);
            if (state.m_nID == 0 || state.m_nID == static_cast<UINT>(-1)) continue;
            state.DoUpdate(pTarget, FALSE);
        } else {
            state.m_pSubMenu = nullptr;
            // System commands are never disabled for want of a handler.
            state.DoUpdate(pTarget, bAutoMenuEnable && state.m_nID < 0xF000);
        }
        if (!::IsMenu(hMenu)) return;  // a handler destroyed the menu
        // A handler that removed items: go on after the items already done (the index may
        // wrap below 0 here; the loop's step brings it back).
        const UINT count = pMenu->GetMenuItemCount();
        if (count < state.m_nIndexMax) {
            state.m_nIndex -= state.m_nIndexMax - count;
            while (state.m_nIndex < count &&
                   pMenu->GetMenuItemID(static_cast<int>(state.m_nIndex)) == state.m_nID)
                ++state.m_nIndex;
        }
        state.m_nIndexMax = count;
    }
}

void CFrameWnd::OnInitMenuPopup(CMenu* pMenu, UINT, BOOL bSysMenu)
{
    if (!bSysMenu) AfxUpdateMenuItems(this, pMenu, m_bAutoMenuEnable);
}
