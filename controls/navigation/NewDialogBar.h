// CNewDialogBar: the library's side bar for a frame, a control bar docked left holding a
// navigation list (CNewGroupList) filled from the current view's navigation menu, and optionally
// a logo picture at its bottom (look-table ids 9 and 10) that posts a command when clicked.
// Commands of the list go on to the bar's owner, the frame.
#pragma once

#include "controls/navigation/NewGroupList.h"

inline constexpr UINT IDD_SIDE_DIALOG_BAR = 114;
inline constexpr UINT IDW_SIDE_DIALOG_BAR = 59397;
inline constexpr UINT IDC_SIDE_GROUP_LIST = 40002;

class CNewDialogBar : public CDialogBar
{
public:
    CNewDialogBar();
    ~CNewDialogBar() override;

    // Stores the menu as the one shown and fills the list from it (CNewGroupList::LoadFromMenu).
    void SetNavigationMenu(UINT nMenuId);
    UINT GetNavigationMenu() const { return m_nMenuId; }
    CNewGroupList* GetGroupList() { return &m_wndGroups; }
    // The bar deletes itself once its window is gone (bars the frame made with new).
    void SetAutoDelete(bool bAutoDelete) { m_bAutoDelete = bAutoDelete; }

    COLORREF m_barColor;   // look colour 7
    COLORREF m_lineColor;  // look colour 9
    CNewGroupList m_wndGroups;
    UINT m_nMenuId = 0;
    int m_nLogoSpace = 0;  // the logo's height plus 15, 0 without logo
    CRect m_logoRect;
    HCURSOR m_hHandCursor = nullptr;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    bool OverLogo(CPoint point) const;
};

// The frame's side bar: a self-deleting CNewDialogBar created in pParent from template 114,
// docked left (CBRS_LEFT), visible, id 59397; nullptr (nothing left behind) when it cannot be made.
CNewDialogBar* CreateSideDialogBar(CWnd* pParent);

// Fills the frame's side-bar hooks (SetSideBarHooks) with this bar, so that a CNewFrame whose
// side-bar flag is set shows one.
void InstallSideDialogBar();
