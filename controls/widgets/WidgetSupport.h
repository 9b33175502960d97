// What the library's small owner-drawn controls share: the delete-on-destroy flag, the repaint at
// once that their setters ask for, caption tags and the bold twin of a font.
#pragma once

#include "platform/ui/afxwin.h"

// A control that the converter or a base class creates on the heap sets m_bAutoDelete; the
// object goes once its window is gone and no handler of it runs any more.
template <class Base>
class CSelfDeleting : public Base
{
public:
    BOOL m_bAutoDelete = FALSE;

protected:
    void PostNcDestroy() override
    {
        Base::PostNcDestroy();
        if (m_bAutoDelete) delete this;
    }
};

// Invalidates with erase and updates, when the window exists.
inline void RepaintNow(CWnd* pWnd)
{
    if (!pWnd->m_hWnd) return;
    pWnd->Invalidate(TRUE);
    pWnd->UpdateWindow();
}

// Cuts tag from the front of text (ignoring case unless exactCase); TRUE when it was there.
BOOL CutLeadingTag(CString& text, const char* tag, BOOL exactCase = FALSE);

// Makes font, tenths of a point of face for the context, and bold, its twin of weight 700.
void CreatePointFontPair(CDC* pDC, int tenths, LPCTSTR face, CFont& font, CFont& bold);
// A font of tenths of a point of face for the context, and its bold twin.
struct CPointFontPair
{
    CFont normal, bold;
    CPointFontPair(CDC* pDC, int tenths, LPCTSTR face) { CreatePointFontPair(pDC, tenths, face, normal, bold); }
};
// Makes bold as font with weight 700.
void CreateBoldTwin(const CFont& font, CFont& bold);
