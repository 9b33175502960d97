/*
 * Helpers for caption tags and for fonts made in a regular and a bold version.
 */
#include "controls/widgets/WidgetSupport.h"

#include <cctype>
#include <cstring>
#include <strings.h>

// Text is changed only on a match. An empty tag matches and cuts nothing.
BOOL CutLeadingTag(CString& text, const char* tag, BOOL exactCase)
{
    const int length = static_cast<int>(std::strlen(tag));
    if (text.GetLength() < length) return FALSE;
    // A differing first character settles it before the full comparison.
    if (length > 0 && text[0] != tag[0] && (exactCase || std::tolower(static_cast<unsigned char>(text[0])) !=
                                                          std::tolower(static_cast<unsigned char>(tag[0]))))
        return FALSE;
    // Tags are ASCII: the start is compared in place.
    const LPCTSTR start = text;
    if ((exactCase ? std::strncmp(start, tag, static_cast<size_t>(length))
                   : ::strncasecmp(start, tag, static_cast<size_t>(length))) != 0)
        return FALSE;
    text.Delete(0, length);
    return TRUE;
}

// Copies everything but the weight from font, which must already be created; hence the order in
// CreatePointFontPair.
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
