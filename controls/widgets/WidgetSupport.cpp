#include "controls/widgets/WidgetSupport.h"

#include <cstring>

BOOL CutLeadingTag(CString& text, const char* tag, BOOL exactCase)
{
    const int length = static_cast<int>(std::strlen(tag));
    const CString head = text.Left(length);
    if (head.GetLength() != length || (exactCase ? head != tag : head.CompareNoCase(tag) != 0)) return FALSE;
    text = text.Mid(length);
    return TRUE;
}

void CreateBoldTwin(const CFont& font, CFont& bold)
{
    LOGFONT lf{};
    font.GetLogFont(&lf);
    lf.lfWeight = FW_BOLD;
    bold.CreateFontIndirect(&lf);
}

void CreatePointFontPair(CDC* pDC, int tenths, LPCTSTR face, CFont& font, CFont& bold)
{
    font.CreatePointFont(tenths, face, pDC);
    CreateBoldTwin(font, bold);
}
