// CMainChildDlg: the base of the program's main views, the modeless dialogs that the child frame
// shows one at a time. It holds what the frame needs to host a view (the ids of its template,
// menu, toolbar and navigation menu, the drop-down menus of toolbar buttons), never closes on
// Enter or Esc, and lets every control follow the view's size in proportion to the size the
// layout was recorded at.
#pragma once

#include "controls/dialogs/NewDialog.h"

// One recorded control: its id and window rectangle in the view's client coordinates at the
// recorded size. Entry 0 of a layout is the view itself (the template id and the client area).
struct LAYOUT_ENTRY
{
    UINT nID = 0;
    RECT rect{};
    BYTE bReserved = 0;  // always 0
    BYTE bCombo = 0;     // a combo box: keeps its height
    BYTE bPicture = 0;   // a bitmap or metafile static: keeps its size
};

inline constexpr int kMaxLayoutEntries = 200;
inline constexpr int kMaxToolbarMenus = 10;

// Where a recorded control goes when the view's client area, recorded as view (entry 0), is now
// cx x cy: left, top, width and height scaled by the ratios of the sizes and truncated toward
// zero; a combo box keeps its height, a picture its width and height. FALSE (out untouched) when
// either size, now or recorded, is 0 or less.
BOOL ScaleLayoutRect(const LAYOUT_ENTRY& view, const LAYOUT_ENTRY& control, int cx, int cy, CRect& out);

class CMainChildDlg : public CNewDialog
{
    DECLARE_DYNAMIC(CMainChildDlg)

public:
    CMainChildDlg();
    ~CMainChildDlg() override;

    UINT m_nTemplateId = 0;
    UINT m_nMenuId = 0;
    UINT m_nToolbarId = 0;  // 0: the view has no toolbar
    UINT m_nToolbarBitmapId = 0;
    UINT m_nNavigationMenuId = 0;
    UINT m_dropDownCommands[kMaxToolbarMenus] = {};  // 0 marks a free pair
    UINT m_dropDownMenus[kMaxToolbarMenus] = {};
    LAYOUT_ENTRY m_layout[kMaxLayoutEntries];
    int m_nLayoutCount = 0;  // entry 0 included; 0 until the layout is recorded

    // Stores both ids and creates the view as a modeless child of pParent.
    BOOL Create(UINT nIDTemplate, UINT nIDMenu, CWnd* pParent);
    // Records entry 0 with nID and the client area, then every child with an id, in window order.
    BOOL RecordLayout(UINT nID);
    // Moves every recorded control to its place at the current client size.
    void ScaleControls();
    // Registers the menu of a toolbar button in the first free pair; FALSE when all are used.
    BOOL AddToolbarMenu(UINT nCommand, UINT nMenuId);
    // Destroys the window and deletes this object; FALSE (and nothing done) without a window.
    BOOL DestroyView();
    // TRUE when the active window is the view or one of its parents.
    BOOL IsInActiveWindow() const;
    // Offers a command to the view's own message map only.
    BOOL RouteCommand(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);
    int FindLayoutEntry(UINT nID) const;
    BOOL GetLayoutEntry(UINT nID, LAYOUT_ENTRY& entry) const;
    BOOL SetLayoutEntry(UINT nID, const LAYOUT_ENTRY& entry);

    // Hooks of the frame.
    virtual void OnViewActivated();
    virtual BOOL GetMenuItemText(UINT nID, CString& text);
    virtual void AdjustMenuItemText(UINT nID, CString& text);
    // Runs the update handlers of the view's controls (controls without one stay as they are).
    virtual void UpdateControls();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    // A pop-up opened on the view (a list's context menu) gets the enabling its update handlers
    // give the same commands in the menu and the toolbar.
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bDeleteWhenGone = FALSE;
};
