/*
 * Opens the list's context menu at the point of a right click. The handler marks the row that was
 * hit, loads the menu, has it prepared for owner drawing or translated, and sends its commands to
 * m_pContextTarget or else the parent.
 */
#include "controls/lists/ListContextMenu.h"

#include "controls/lists/NewListCtrl2.h"
#include "core/lang/Language.h"

ListMenuPreparer g_pfnPrepareListMenu = nullptr;
ListMenuPreparer g_pfnReleaseListMenu = nullptr;

void CNewListCtrl2::OnRightClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (m_nContextMenu == 0) return;
    const auto* nm = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR);
    const CPoint local(nm->ptAction);
    const int row = HitTest(local);
    if (row >= 0) SetSelectionMark(row);
    CPoint cursor = local;
    // HitTest needed the list's client coordinates, but TrackPopupMenu expects screen coordinates.
    ClientToScreen(&cursor);

    CMenu menu;
    if (!menu.LoadMenu(m_nContextMenu)) return;
    // Remembered so that the release hook runs only for a menu that was really prepared.
    const BOOL prepared = m_bOwnerDrawnContextMenu && g_pfnPrepareListMenu;
    if (prepared)
        g_pfnPrepareListMenu(this, &menu);
    else
        TranslateMenu(&menu);
    if (CMenu* popup = menu.GetSubMenu(0)) {
        CWnd* target = m_pContextTarget ? m_pContextTarget : GetParent();
        popup->TrackPopupMenu(TPM_LEFTBUTTON, cursor.x, cursor.y, target);
    }
    // The list may be gone by now (a handler run from the menu's loop); only the menu is used.
    if (prepared && g_pfnReleaseListMenu) g_pfnReleaseListMenu(nullptr, &menu);
    menu.DestroyMenu();
}
