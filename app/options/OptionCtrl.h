// COptionCtrl: the link panel of the options view. Up to 20 entries (icon, title, description,
// link) in two columns on a white page that scrolls vertically; a click on a link posts the
// entry's command to the frame. The page is drawn once into a back buffer as tall as its content
// and only copied when painted or scrolled.
#pragma once

#include "platform/ui/afxwin.h"

inline constexpr int kOptionEntryCount = 20;

struct COptionEntry
{
    CString strTitle;  // empty: the entry is unused
    CString strDescription;
    CString strLink;
    CRect rcLink;  // content coordinates; empty until laid out
    int nIcon = -1;
    int nCommand = 0;
    int nHeight = 0;
};

enum OptionFont {
    OPTION_FONT_TITLE = 0,
    OPTION_FONT_DESCRIPTION = 1,
    OPTION_FONT_LINK = 2,
};

// What the layout measures with: the panel's context when drawing, a table in tests.
class COptionMetrics
{
public:
    virtual ~COptionMetrics() = default;
    // The size of "AAA": the units of spacing.
    virtual CSize Unit() = 0;
    // The height of a text broken into lines of the width (DT_WORDBREAK), in the font.
    virtual int TextHeight(OptionFont font, const CString& text, int width) = 0;
    virtual int TextWidth(OptionFont font, const CString& text) = 0;
};

// Where the layout puts one entry's parts, in content coordinates.
struct COptionPlace
{
    CRect rcBox;  // empty for an unused entry
    CRect rcTitle, rcDescription, rcLinkText;
    CPoint ptIcon;
};

// Measures the entries for a page of the width and places them: even indices in the left
// column, odd ones in the right; each entry's height and link rectangle are set. Returns the
// content height, at least clientHeight.
int LayoutOptionEntries(COptionEntry* entries, int count, int width, int clientHeight, COptionMetrics& metrics,
                        COptionPlace* places);
// The lowest index of a used entry whose link rectangle holds the point; -1 for none.
int HitTestOptionEntries(const COptionEntry* entries, int count, CPoint point);

class COptionCtrl : public CButton
{
public:
    COptionCtrl();
    ~COptionCtrl() override;

    // The first unused entry; marks the layout dirty. -1 when all 20 are used.
    int AddEntry(LPCTSTR title, LPCTSTR description, LPCTSTR link, int icon, int command);
    // A string-table text "title|description|link", translated; -1 with fewer than three parts.
    int AddEntryById(UINT stringId, int icon, int command);
    int HitTest(int x, int y) const { return HitTestOptionEntries(m_entries, kOptionEntryCount, CPoint(x, y)); }
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // Lays out and draws the page into the back buffer for the client rectangle.
    void RenderBuffer(CDC* pDC, const CRect& client);
    void UpdateScrollBar();

    HCURSOR m_hCursor = nullptr;
    COptionEntry m_entries[kOptionEntryCount];
    BOOL m_bLayoutDirty = TRUE;
    UINT m_nBitmapId = 0;
    CImageList m_imageList;
    CBitmap m_bmpBuffer;
    COLORREF m_crBack = 0xFFFFFF;
    int m_nScrollPos = 0;
    int m_nContentHeight = 0;
    int m_nMaxScroll = 0;
    BOOL m_bPressed = FALSE;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    int CommandAt(CPoint client) const;
    void ScrollTo(int pos);
};
