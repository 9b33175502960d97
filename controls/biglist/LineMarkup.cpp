/*
 * Measures text in fonts made on the spot and splits marked-up text piece by piece.
 * MeasurePointText gets its font from CreatePointTextFont, while CutMarkupPiece shortens the
 * caller's text with each call and is meant to be repeated until it returns kNone.
 */
#include "controls/biglist/LineMarkup.h"

#include <cstring>

void CreatePointTextFont(CFont& font, CDC* pDC, int tenths, LPCTSTR face, bool bold, bool underline,
                         bool strikeOut)
{
    LOGFONT lf{};
    lf.lfHeight = tenths;
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfUnderline = underline ? 1 : 0;
    lf.lfStrikeOut = strikeOut ? 1 : 0;
    // lf starts zeroed and at most LF_FACESIZE - 1 characters are copied, so a cut name still ends
    // in a zero.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    font.CreatePointFontIndirect(&lf, pDC);
}

int MeasurePointText(CWnd* pWnd, const CString& text, int tenths, LPCTSTR face, bool bold)
{
    CClientDC dc(pWnd);
    CFont font;
    CreatePointTextFont(font, &dc, tenths, face, bold);
    CFont* old = dc.SelectObject(&font);
    const int width = dc.GetTextExtent(text).cx;
    // The old font goes back first, since font is destroyed before dc and must not be deleted
    // while selected.
    dc.SelectObject(old);
    return width;
}

MarkupPiece CutMarkupPiece(CString& remaining, CString& piece)
{
    if (remaining.IsEmpty()) return MarkupPiece::kNone;
    int n = 0;
    const int length = remaining.GetLength();
    while (n < length && remaining[n] != '<' && remaining[n] != ' ') ++n;
    if (n < length && remaining[n] == ' ') ++n;
    // n is 0 only when the text starts with "<". "ab <b>c" comes off as "ab ", "<b>" and "c".
    if (n > 0) {
        piece = remaining.Left(n);
        remaining = remaining.Mid(n);
        return MarkupPiece::kWord;
    }
    const int close = remaining.Find('>');
    if (close < 0) {
        piece = remaining;
        remaining.Empty();
        return MarkupPiece::kMissingEnd;
    }
    piece = remaining.Left(close + 1);
    remaining = remaining.Mid(close + 1);
    return MarkupPiece::kTag;
}

CRect RowAreaToClientRight(CWnd* pList, const CRect& item)
{
    CRect client;
    pList->GetClientRect(&client);
    return CRect(item.left, item.top, client.right, item.bottom);
}
