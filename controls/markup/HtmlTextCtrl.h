// CHtmlTextCtrl: the mark-up label. An owner-drawn button that shows its window text with the tags
// "<b>", "</b>", "<u>", "</u>", "<link>", "</link>", "<big>", "</big>", "<br>" and "<line>",
// wrapped word by word to its width; clicks reach the button's default handling (and so the
// parent's BN_CLICKED) only over the link.
#pragma once

#include "controls/markup/MarkupLayout.h"
#include "platform/ui/afxwin.h"

class CHtmlTextCtrl : public CButton
{
public:
    enum TokenId {
        kText = 0,
        kBold,
        kBoldEnd,
        kUnderline,
        kUnderlineEnd,
        kLink,
        kLinkEnd,
        kBig,
        kBigEnd,
        kBreak,
        kLine,
    };

    CHtmlTextCtrl();
    ~CHtmlTextCtrl() override;

    void SetImageIndex(int index) { m_nImageIndex = index; }
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // Lays the window text out in rect and draws it unless measureOnly; the height used.
    int RenderText(CDC* pDC, RECT rect, BOOL measureOnly);
    // Takes the next token off the front of rest; FALSE when rest is empty.
    BOOL NextToken(CString& token, CString& rest, int& id);
    // TRUE when the client point lies on the (last) link.
    BOOL HitTestLink(int x, int y);

    CImageList m_imageList;
    int m_nImageIndex = -1;
    UINT m_nIconStripId = 0;
    COLORREF m_backColor = 0xFFFFFF;
    COLORREF m_textColor = 0x000000;
    COLORREF m_disabledLinkColor = 0xC0C0C0;
    COLORREF m_linkColor;
    COLORREF m_ruleColor;
    CRect m_linkRect;
    int m_nLineHeight = 10;
    HCURSOR m_hLinkCursor = nullptr;
    BOOL m_bAutoDelete = FALSE;
    int m_nMeasuredHeight = 0;
    CString m_measuredText;
    BOOL m_bAlignBottom = FALSE;
    BOOL m_bCentre = FALSE;
    BOOL m_bGradient = FALSE;

    // When set, every layout fills it with what it laid out (not owned).
    CMarkupLayout* m_pLayout = nullptr;

protected:
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    // The token at pos of text; pos moves past it. FALSE at the end.
    static BOOL TakeToken(const CString& text, int& pos, CString& token, int& id);
    BOOL LoadIconStrip();
};
