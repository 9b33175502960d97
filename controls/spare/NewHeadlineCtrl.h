// CNewHeadlineCtrl: a headline of a title and a subtitle (the window text split at its first line
// feed), with an optional picture at the top left. Style 1 ("<h1>"): both on one line, the title
// centred vertically; style 0 ("<h2>"): the subtitle under the title.
#pragma once

#include "controls/widgets/WidgetSupport.h"

class CNewHeadlineCtrl : public CSelfDeleting<CButton>
{
public:
    CNewHeadlineCtrl();
    ~CNewHeadlineCtrl() override;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    UINT m_nBitmapId = 0;  // the picture; 0 none
    CString m_strTitle;
    CString m_strSubtitle;
    BOOL m_bSplit = FALSE;  // title and subtitle taken from the window text
    CSize m_pictureSize{0, 0};
    CImageList m_picture;
    COLORREF m_backColor;
    COLORREF m_textColor;
    int m_nStyle = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Split();
    void LoadPicture();
};
