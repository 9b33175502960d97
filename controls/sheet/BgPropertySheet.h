// CBgPropertySheet: the base of the program's property sheets. No Apply button; a background in
// the sheet colour (or the background picture) that leaves the pages alone, tabs drawn in their
// pages' colours, OK and Cancel as flat buttons, and the caption, tab titles and button texts in
// the current language.
#pragma once

#include "controls/sheet/BgTabCtrl.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/gdi/Image.h"

class CBgPropertySheet : public CPropertySheet
{
    DECLARE_DYNAMIC(CBgPropertySheet)

public:
    CBgPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    CBgPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CBgPropertySheet() override;

    COLORREF m_backColor;
    CBgTabCtrl m_tabCtrl;  // takes over the sheet's tab control
    CImage m_backImage;    // the background picture, loaded on the first paint that needs it

protected:
    BOOL OnInitDialog() override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
