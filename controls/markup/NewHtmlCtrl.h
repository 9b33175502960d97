// CNewHtmlCtrl: a vertically scrollable page of the program's page mark-up (paragraphs, bold and
// headline text, red text, rules, a highlighted band, tab and right-tab positions, pictures, web
// and mail links, button areas). An owner-drawn button whose window text is the page; the page is
// laid out into a bitmap only when the text, the size or the colour changed. A page taller than
// the control is a Tab stop and scrolls by the arrows, Page Up/Down, Home/End and the wheel; a
// page that fits is a text, no stop for the arrows and no button for Enter.
#pragma once

#include "controls/markup/MarkupLayout.h"
#include "platform/ui/afxwin.h"

class CNewHtmlCtrl : public CButton
{
public:
    static constexpr int kMaxAreas = 20;
    static constexpr int kClickableAreas = 10;
    enum AreaKind { kAreaNone = 0, kAreaWeb = 1, kAreaMail = 2, kAreaButton = 3 };
    enum TokenIndex {
        kBreak = 0,
        kStrong,
        kStrongEnd,
        kRed,
        kRedEnd,
        kRule,
        kYellowLine,
        kTab,
        kImage,
        kBitmap,
        kHeadline,
        kHeadlineEnd,
        kRightTab,
        kSmallRule,
        kNewline,
        kHandleBitmap,
        kButton,
        kButtonEnd,
    };

    CNewHtmlCtrl();
    ~CNewHtmlCtrl() override;

    // Subclasses the dialog's control and gives it the vertical scroll bar style.
    BOOL SubclassWithScrollBar(UINT nID, CWnd* pParent);
    void SetBackColor(COLORREF color);
    // Images of width imageSize cut from the bitmap, with the mask colour 0x800080.
    BOOL SetImageList(UINT nBitmapId, int imageSize);
    // The height the window text needs at the current client width.
    int GetContentHeight();

    // The token at pos of text (pos moves past it); FALSE at the end.
    static BOOL NextToken(const CString& text, int& pos, CString& token);
    // The tag's index, -1 for a word or a tag that is not recognised; number receives its N.
    static int GetTokenIndex(const CString& token, int* number = nullptr);
    // Lays text out in rect and draws it unless measureOnly; the bottom of the last line.
    int LayoutText(CDC* pDC, const RECT& rect, const CString& text, BOOL measureOnly, int pointSize = 8);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    BOOL m_bAutoDelete = FALSE;
    int m_nImageSize = 16;
    CImageList m_imageList;
    HCURSOR m_hHandCursor = nullptr;
    HBITMAP m_hBitmap = nullptr;  // drawn by "<hbmp>"; not owned
    COLORREF m_backColor = 0xFFFFFF;
    CRect m_margins;  // left, top, right, bottom
    int m_nLineStep = 10;
    int m_nScrollPos = 0;
    int m_nScrollMax = 0;
    BOOL m_bLayoutValid = FALSE;
    CString m_laidOutText;
    CBitmap m_pageBitmap;
    CRect m_pageRect;
    CRect m_areaRects[kMaxAreas];
    CString m_areaTargets[kMaxAreas];
    int m_areaKinds[kMaxAreas] = {};
    int m_nPressedArea = -1;

    // When set, every layout fills it with what it laid out (not owned).
    CMarkupLayout* m_pLayout = nullptr;
    int m_nLayoutCount = 0;  // page layouts made so far

protected:
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    void Render();
    // Lays the window text out unless the page bitmap shows it already.
    void EnsureLayout();
    // A page: the client height less one line, at least one line.
    int PageStep() const;
    // Scrolls to pos (kept within 0 and the maximum) and repaints when it moved.
    void ScrollTo(int pos);
    // Shows the scroll bar when the text does not fit at the width without it and hides it
    // otherwise; the full width and the text's height there come back.
    void DecideScrollBar(int& fullWidth, int& fullHeight);
    void UpdateScrollBar();
    int MeasureAt(int width);
    int HitArea(CPoint point) const;
    BOOL OpenLink(int area);

    BOOL m_bRendering = FALSE;
    BOOL m_bDecidingBar = FALSE;
    BOOL m_bTabStopAdded = FALSE;  // WS_TABSTOP given for the scroll bar, taken away with it
};
