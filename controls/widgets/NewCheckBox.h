// CNewCheckBox: a check box drawn from the 13 x 13 image strip of look role 1 (images 0-2 the
// states unchecked, checked and third, 3-5 the same disabled), with an optional third state, and
// its data exchange DDX_NewCheckBox.
#pragma once

#include "controls/widgets/WidgetSupport.h"
#include "platform/ui/afxwin.h"

// Answered with 1 by a CNewCheckBox, so an exchange knows what it talks to.
inline constexpr UINT WM_NEWCHECKBOX_IDENTIFY = WM_USER + 106;

class CNewCheckBox : public CSelfDeleting<CButton>
{
public:
    CNewCheckBox() = default;

    void SetTextColor(COLORREF color) { m_textColor = color; }
    void SetBackColor(COLORREF color) { m_backColor = color; }
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    CImageList m_imageList;  // made on the first paint, freed with the window
    COLORREF m_textColor = 0x000000;
    COLORREF m_backColor = 0xFFFFFF;
    int m_nState = 0;  // 0 unchecked, 1 checked, 2 the third state
    BOOL m_bThreeStates = FALSE;

protected:
    // A click moves the state on, repaints, and posts the click to the parent as WM_COMMAND with
    // the control id and no control handle, so the parent's handler runs after the change.
    afx_msg void OnClicked();
    afx_msg LRESULT OnIdentify(WPARAM, LPARAM);
    // A check box's code, also when owner-drawn (which would make it a push button): Enter in
    // a dialog presses the default button, Space ticks.
    afx_msg UINT OnGetDlgCode();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

// The exchange of a CNewCheckBox's state with value: saving reads the state, loading sets it
// (and repaints when it changed). A window that is no CNewCheckBox is left alone, and so is value.
void ExchangeNewCheckBox(HWND hCtrl, BOOL bSave, int& value);

// For any data exchange with the class library's PrepareCtrl and m_bSaveAndValidate.
template <class DataExchange>
void DDX_NewCheckBox(DataExchange* pDX, int nIDC, int& value)
{
    ExchangeNewCheckBox(pDX->PrepareCtrl(nIDC), pDX->m_bSaveAndValidate, value);
}
