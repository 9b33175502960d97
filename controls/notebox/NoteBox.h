// The note box: a filled box with a one-line or word-wrapped text that may begin with "<b>"
// (bold), then "<c>" (centred) or "<r>" (right-aligned). DrawNoteBox paints the dialogs'
// owner-drawn statics; CNewTextCtrl is the note box as a control.
#pragma once

#include "controls/widgets/WidgetSupport.h"

// Paints the box over rect in the fill colour (rounded top corners with roundedTop; nothing of it
// with textOnly) and the text: in font when given, else pointSize points of faceName. A text
// wider than rect wraps at words; format is replaced by DT_CENTER or DT_RIGHT for "<c>" and "<r>".
void DrawNoteBox(CDC* pDC, RECT rect, LPCTSTR text, COLORREF fill, COLORREF textColour, UINT format,
                 int pointSize, LPCTSTR faceName, const LOGFONT* font, BOOL roundedTop, BOOL textOnly);

class CNewTextCtrl : public CSelfDeleting<CButton>
{
public:
    CNewTextCtrl() = default;

    void SetFillColor(COLORREF color) { m_fillColor = color; }
    void SetTextColor(COLORREF color) { m_textColor = color; }
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    COLORREF m_fillColor = 0xC0FFFF;
    COLORREF m_textColor = 0x000000;
    int m_nPointSize = 8;
    CString m_faceName = "Ms Sans Serif";
    BOOL m_bRoundedTop = FALSE;
    UINT m_nFormat = DT_VCENTER;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};
