// CBgPropertyPage: the base of the program's property pages, the lighter twin of CNewDialog: a
// solid background, no header box, the control texts translated (the sheet translates the tab
// titles), and the controls always converted.
#pragma once

#include "platform/ui/afxwin.h"

class CBgPropertyPage : public CPropertyPage
{
    DECLARE_DYNAMIC(CBgPropertyPage)

public:
    CBgPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    // A template given in code.
    explicit CBgPropertyPage(const DIALOG_TEMPLATE_MODEL& dialogTemplate, UINT nIDCaption = 0);

    COLORREF m_backColor;  // the page; background handed to converted controls and statics
    COLORREF m_textColor;
    COLORREF m_headColor1;  // "<head>" boxes: fill
    COLORREF m_headColor2;  // "<head>" boxes: text
    BOOL m_bConvertLists = TRUE;
    BOOL m_bConvertCombos = TRUE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

private:
    void TakeColours();
};
