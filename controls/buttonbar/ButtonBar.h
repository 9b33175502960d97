// CButtonBar: a flat bar of up to 20 text buttons side by side on an owner-drawn button, with
// hover and pressed states, optional drop-down menus, bold labels and right alignment. A click on
// an enabled button with a command and no menu posts WM_COMMAND to the parent (the parent frame
// in frame mode).
#pragma once

#include "controls/widgets/WidgetSupport.h"

inline constexpr int kMaxBarButtons = 20;
inline constexpr UINT IDB_BUTTONBAR_ARROWS = 24596;

class CButtonBar : public CSelfDeleting<CButton>
{
public:
    CButtonBar();
    ~CButtonBar() override;

    // Splits text at "|" into at most 20 labels ("<b>" in front: bold) and clears the window text.
    void SetButtons(const CString& text);
    // By index; ignored outside the buttons.
    void SetCommand(int nButton, UINT nCommand);
    void SetMenu(int nButton, UINT nMenuId);
    void EnableButton(int nButton, BOOL bEnable = TRUE);
    void CheckButton(int nButton, BOOL bCheck = TRUE);
    // Every button with that command.
    void EnableCommand(UINT nCommand, BOOL bEnable = TRUE);
    // The button at a client point, -1 none (lays the bar out first when needed).
    int HitTest(CPoint point);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    COLORREF m_backColor = 0xD9E9ED;
    COLORREF m_separatorColor = 0xBBCBCF;
    COLORREF m_pressedFrameColor = 0x89999D;
    COLORREF m_hotColor = 0xE3F3F7;
    COLORREF m_textColor = 0x000000;
    COLORREF m_disabledTextColor = 0x9DADB1;
    CImageList m_arrows;  // made at the first drawing
    CRect m_rects[kMaxBarButtons];
    CString m_texts[kMaxBarButtons];
    BOOL m_bBold[kMaxBarButtons] = {};
    UINT m_menuIds[kMaxBarButtons] = {};
    UINT m_commands[kMaxBarButtons] = {};
    BOOL m_bDisabled[kMaxBarButtons] = {};
    BOOL m_bChecked[kMaxBarButtons] = {};
    int m_nCount = 0;
    int m_nHot = -1;
    int m_nPressed = -1;
    BOOL m_bLayoutDirty = TRUE;
    BOOL m_bCaptured = FALSE;
    BOOL m_bFrameMode = FALSE;  // menus open on press; commands go to the parent frame
    BOOL m_bMenuAbove = FALSE;
    int m_nArrow = 0;
    int m_nAlignment = 0;  // 2: right-aligned

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    bool Valid(int nButton) const { return nButton >= 0 && nButton < m_nCount; }
    void Layout(CDC* pDC, const CRect& client);
    void OpenMenu(int nButton);
    CWnd* CommandTarget();
};
