// Text of CDC: TextOut, ExtTextOut, DrawText with its formats, measuring and metrics.

#include "platform/ui/gdi/DC.h"

#include "platform/ui/gdi/internal/DcInternal.h"
#include "platform/ui/text/internal/QtText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace platform::ui;
using namespace platform::ui::dcimpl;

namespace {

// The underline entries are indexes into `text` as it stands after prefix removal. Whoever changes
// `text` must also adjust them and measure `width` again, as Ellipsize does.
struct TextLine
{
    std::string text;
    std::vector<size_t> underline;  // characters marked by a "&" prefix
    int width = 0;                  // device pixels
};

struct Layout
{
    // Not owned: the caller must hold the shared font for as long as the layout is used, as
    // DrawText does with its local pointer.
    const RealFont* font;
    int charExtra;
    int tabWidth;  // 0: tabs are not expanded

    // Tab stops count from the start of the string passed in. With tabWidth 40, a tab at x = 35
    // leads to 40, and one at exactly 40 leads to 80. A piece taken from the middle of a line may
    // therefore measure differently than it does in place, so callers measure from the line's
    // start or cut the text at tabs.
    int Width(std::string_view s) const
    {
        int x = 0;
        for (char c : s) {
            if (c == '\t' && tabWidth > 0)
                x = (x / tabWidth + 1) * tabWidth;
            else
                x += font->Advance(c) + charExtra;
        }
        return x;
    }
};

// Takes the "&" prefixes out: "&&" stands for "&", "&x" marks x, a last lone "&" is dropped.
std::string StripPrefixes(std::string_view s, std::vector<size_t>* marks)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        if (i + 1 >= s.size()) break;
        if (s[i + 1] == '&') {
            out += '&';
            ++i;
        } else {
            // The mark is the index the next character will get in the output, not its place in
            // the input: "Save && E&xit" becomes "Save & Exit" with mark 8, the "x".
            marks->push_back(out.size());
        }
    }
    return out;
}

// Breaks a paragraph into lines no wider than `width` between words. A word wider than the
// width stands alone on its line (and is clipped); the blanks at a break are dropped.
void WrapParagraph(const std::string& text, const std::vector<size_t>& marks, const Layout& layout, int width,
                   std::vector<TextLine>* lines)
{
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    size_t n = text.size();
    size_t start = 0;
    // The body runs at least once, so an empty paragraph still yields one empty line and keeps its
    // height. With characters 10 pixels wide and a width of 50, "aa bb cc" gives "aa bb" and then
    // "cc".
    do {
        size_t j = start, contentEnd = start;
        while (j < n) {
            size_t wordEnd = j;
            while (wordEnd < n && isBlank(text[wordEnd])) ++wordEnd;  // blanks before the word
            while (wordEnd < n && !isBlank(text[wordEnd])) ++wordEnd;
            // Measures from the start of the line instead of adding up words, so that blanks and
            // tab stops count as they will when drawn.
            int w = layout.Width(std::string_view(text).substr(start, wordEnd - start));
            // Stops only if an earlier word is already on the line. Without the second condition
            // an overlong first word would produce an empty line and the outer loop would not
            // advance.
            if (w > width && contentEnd > start) break;
            contentEnd = wordEnd;
            j = wordEnd;
            // The overlong word has just been accepted as the line's sole content, so nothing may
            // follow it.
            if (w > width) break;
        }
        TextLine line;
        line.text = text.substr(start, contentEnd - start);
        // Marks are rebased from the paragraph to the line.
        for (size_t m : marks)
            if (m >= start && m < contentEnd) line.underline.push_back(m - start);
        line.width = layout.Width(line.text);
        lines->push_back(std::move(line));
        // Blanks are skipped only after a break, so the ones that open a paragraph stay as its
        // indent.
        start = j;
        while (start < n && isBlank(text[start])) ++start;
    } while (start < n);
}

// Cuts a line so that it fits with "..." after it.
void Ellipsize(TextLine& line, const Layout& layout, int width)
{
    // Shortens from the end until the rest plus the dots fits, then removes spaces before the
    // dots. At 10 pixels a character and a width of 60, "abcdefgh" becomes "abc...". If not even
    // the dots fit, they remain alone and the line is still wider than the limit.
    if (line.width <= width) return;
    const std::string dots = "...";
    int dotsWidth = layout.Width(dots);
    size_t keep = line.text.size();
    while (keep > 0 && layout.Width(std::string_view(line.text).substr(0, keep)) + dotsWidth > width) --keep;
    while (keep > 0 && line.text[keep - 1] == ' ') --keep;
    line.text = line.text.substr(0, keep) + dots;
    // Marks on removed characters have to go, or they would underline one of the dots.
    line.underline.erase(
        std::remove_if(line.underline.begin(), line.underline.end(), [&](size_t u) { return u >= keep; }),
        line.underline.end());
    line.width = layout.Width(line.text);
}

// Draws one line with its top-left corner at `at` (device), tabs expanded by the layout.
void DrawLine(QPainter& p, const RealFont& font, const Layout& layout, QPoint at, const TextLine& line,
              const QColor& color, bool textToo)
{
    if (textToo) {
        size_t from = 0;
        int x = 0;
        // Runs one step past the last character so that the end of the text flushes the final
        // piece just as a tab does.
        for (size_t i = 0; i <= line.text.size(); ++i) {
            if (i < line.text.size() && !(line.text[i] == '\t' && layout.tabWidth > 0)) continue;
            std::string_view piece = std::string_view(line.text).substr(from, i - from);
            DrawTextRun(p, font, QPointF(at.x() + x, at.y() + font.ascent), piece, nullptr, layout.charExtra,
                        color);
            x += layout.Width(piece);
            // Must stay the same formula as in Layout::Width, or the pieces would not land where
            // the line was measured for alignment and wrapping.
            if (i < line.text.size()) x = (x / layout.tabWidth + 1) * layout.tabWidth;
            from = i + 1;
        }
    }
    for (size_t u : line.underline) {
        if (u >= line.text.size()) continue;
        // Measured from the start of the line so that tabs before the marked character are
        // included. The stroke covers the glyph's own advance, without the extra spacing.
        int x = layout.Width(std::string_view(line.text).substr(0, u));
        int w = font.Advance(line.text[u]);
        p.fillRect(QRect(at.x() + x, at.y() + font.ascent + font.underlinePos, w, font.lineThickness), color);
    }
}

// Rotates the painter for an escapement about a point.
struct Rotation
{
    // The pivot is moved to the origin, turned and moved back, so the given point stays fixed.
    // lfEscapement is in tenths of a degree counterclockwise while QPainter turns clockwise for
    // positive angles, hence the minus: 900 becomes rotate(-90) and the text runs upwards.
    Rotation(QPainter& p, const RealFont& font, QPoint origin) : m_p(p)
    {
        m_angle = font.logFont.lfEscapement / 10.0;
        if (m_angle != 0) {
            m_p.save();
            m_p.translate(origin);
            m_p.rotate(-m_angle);
            m_p.translate(-origin);
        }
    }
    // Undoes the save when the scope ends, so the painter must outlive this object and any saves
    // made in between must already be restored.
    ~Rotation()
    {
        if (m_angle != 0) m_p.restore();
    }
    // A copy would restore the painter a second time for a single save.
    Rotation(const Rotation&) = delete;
    Rotation& operator=(const Rotation&) = delete;

private:
    QPainter& m_p;
    double m_angle = 0;
};

// A negative count means a zero-terminated string. Null gives 0 whatever the count, which matches
// the empty string the callers put in its place.
size_t Length(LPCTSTR s, int n)
{
    if (!s) return 0;
    return n < 0 ? std::strlen(s) : static_cast<size_t>(n);
}

}  // namespace

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount)
{
    // A negative count turns into 0, so unlike in DrawText, -1 does not mean "up to the
    // terminator" and no text is drawn.
    return ExtTextOut(x, y, 0, nullptr, lpszString, static_cast<UINT>(std::max(0, nCount)), nullptr);
}

// Works in device pixels from the reference point on: measure, align, move the current position,
// then paint. The position is updated before a painter is asked for, so it advances even when
// there is nothing to paint on.
BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount,
                     LPINT lpDxWidths)
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc) return FALSE;
    std::string_view text(lpszString ? lpszString : "", lpszString ? nCount : 0);
    std::shared_ptr<const RealFont> font = CurrentFont(*dc);

    std::vector<int> dx;
    int width = 0;
    if (lpDxWidths) {
        // Each distance is converted by itself and the width is the sum of the converted values,
        // so the background and alignment match the steps used for drawing. The caller's array
        // must hold nCount entries.
        for (size_t i = 0; i < text.size(); ++i) dx.push_back(ToDeviceWidth(*dc, lpDxWidths[i]));
        for (int d : dx) width += d;
    } else {
        width = font->Width(text, dc->charExtra);
    }

    bool updateCp = (dc->textAlign & TA_UPDATECP) != 0;
    // With TA_UPDATECP the x and y arguments are ignored in favour of the current position.
    QPoint ref = updateCp ? ToDevice(*dc, dc->currentPos.x, dc->currentPos.y) : ToDevice(*dc, x, y);
    int left = ref.x(), top = ref.y();
    // TA_CENTER contains the bit of TA_RIGHT, so it serves as the mask for the horizontal choice;
    // testing single bits would mistake centred for right-aligned. TA_BASELINE plays the same part
    // for the vertical choice below.
    switch (dc->textAlign & TA_CENTER) {
        case TA_RIGHT:
            left -= width;
            break;
        case TA_CENTER:
            left -= width / 2;
            break;
        default:
            break;
    }
    switch (dc->textAlign & TA_BASELINE) {
        case TA_BOTTOM:
            top -= font->height;
            break;
        case TA_BASELINE:
            top -= font->ascent;
            break;
        default:
            break;
    }
    // Left-aligned text moves the position to its right end and right-aligned text to its left
    // end; centred text leaves it alone. The vertical position does not change.
    if (updateCp && (dc->textAlign & TA_CENTER) != TA_CENTER) {
        int advance = ToLogicalWidth(*dc, width);
        dc->currentPos.x += (dc->textAlign & TA_CENTER) == TA_RIGHT ? -advance : advance;
    }

    QRect box = lpRect ? ToDeviceRect(*dc, *lpRect) : QRect();
    QRegion clipTo;
    if ((nOptions & ETO_CLIPPED) && lpRect) clipTo = QRegion(box);
    QPainter* p = Ready(*dc, (nOptions & ETO_CLIPPED) && lpRect ? &clipTo : nullptr);
    if (!p) return TRUE;
    // Comes before the test for empty text, so a call without characters can be used to fill a
    // rectangle, and before the rotation, so the rectangle stays upright.
    if ((nOptions & ETO_OPAQUE) && lpRect && !box.isEmpty()) p->fillRect(box, DevColor(*dc, dc->bkColor));
    if (text.empty()) return TRUE;
    // Turns about the reference point, not the corner of the text, so aligned text keeps its
    // anchor at any angle. The background that follows is turned along with it.
    Rotation rotation(*p, *font, ref);
    if (dc->bkMode == OPAQUE) p->fillRect(QRect(left, top, width, font->height), DevColor(*dc, dc->bkColor));
    // DrawTextRun wants the baseline, hence the ascent. When distances are given they replace both
    // the advances and the extra spacing.
    DrawTextRun(*p, *font, QPointF(left, top + font->ascent), text, dx.empty() ? nullptr : dx.data(),
                dc->charExtra, DevColor(*dc, dc->textColor));
    return TRUE;
}

// Splits the text into paragraphs, makes lines of them, places the block and either reports its
// size or paints it. Layout is done in device pixels; only the returned height and the calculated
// rectangle are converted back to logical units.
int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc || !lpRect) return 0;
    std::string_view text(lpszString ? lpszString : "", Length(lpszString, nCount));
    std::shared_ptr<const RealFont> font = CurrentFont(*dc);
    const bool singleLine = (nFormat & DT_SINGLELINE) != 0;

    Layout layout{font.get(), dc->charExtra, 0};
    if (nFormat & DT_EXPANDTABS) {
        // The tab distance in characters sits in bits 8 to 15 when DT_TABSTOP is given, and is 8
        // otherwise: with an average width of 6 pixels that makes 48. The outer lower bound of 1
        // keeps a count of 0 from turning expansion off.
        int chars = (nFormat & DT_TABSTOP) ? static_cast<int>((nFormat >> 8) & 0xFF) : 8;
        layout.tabWidth = std::max(1, chars * std::max(1, font->aveCharWidth));
    }
    const int lineHeight = font->height + ((nFormat & DT_EXTERNALLEADING) ? font->externalLeading : 0);
    QRect r = ToDeviceRect(*dc, *lpRect);

    // Paragraphs: the whole text on one line, or split at CR LF, CR and LF.
    std::vector<std::string> paragraphs;
    if (singleLine) {
        // Line breaks vanish without a replacement: "a", CR LF, "b" becomes "ab".
        std::string one;
        for (char c : text)
            if (c != '\r' && c != '\n') one += c;
        paragraphs.push_back(std::move(one));
    } else {
        std::string current;
        for (size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            if (c == '\r' || c == '\n') {
                paragraphs.push_back(std::move(current));
                current.clear();
                // CR LF counts as one break, so the LF is skipped; otherwise each such pair would
                // add an empty line.
                if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            } else {
                current += c;
            }
        }
        // Pushed even if empty, so there is at least one paragraph and text ending in a break gets
        // a blank last line. The ellipsis step depends on this when it takes the last line.
        paragraphs.push_back(std::move(current));
    }

    std::vector<TextLine> lines;
    for (const std::string& para : paragraphs) {
        std::vector<size_t> marks;
        std::string plain = (nFormat & DT_NOPREFIX) ? para : StripPrefixes(para, &marks);
        // The "&" characters are still removed; only the underlines are left out.
        if (nFormat & DT_HIDEPREFIX) marks.clear();
        if ((nFormat & DT_WORDBREAK) && !singleLine) {
            WrapParagraph(plain, marks, layout, r.width(), &lines);
        } else {
            TextLine line;
            line.text = std::move(plain);
            line.underline = std::move(marks);
            line.width = layout.Width(line.text);
            lines.push_back(std::move(line));
        }
    }
    if ((nFormat & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) && !(nFormat & DT_CALCRECT))
        Ellipsize(lines.back(), layout, r.width());

    const int height = lineHeight * static_cast<int>(lines.size());
    // Vertical placement applies to single-line text only; other text starts at the top.
    // QRect::bottom() is the last row inside the rectangle, hence the + 1.
    int top = r.top();
    if (singleLine && (nFormat & DT_VCENTER))
        top = r.top() + (r.height() - height) / 2;
    else if (singleLine && (nFormat & DT_BOTTOM))
        top = r.bottom() + 1 - height;
    const int logicalHeight = ToLogicalHeight(*dc, height);
    // For centred or bottom text the result reaches from the rectangle's top to the end of the
    // text. In a rectangle 100 high with a line of 20, that is 40 + 20 = 60 when centred and 80 +
    // 20 = 100 at the bottom.
    const int result = (singleLine && (nFormat & (DT_VCENTER | DT_BOTTOM)))
                           ? ToLogicalHeight(*dc, top - r.top() + height)
                           : logicalHeight;

    if (nFormat & DT_CALCRECT) {
        int widest = 0;
        for (const TextLine& l : lines) widest = std::max(widest, l.width);
        int w = ToLogicalWidth(*dc, widest);
        // Only the right and bottom edges change. Where an axis is mirrored the size is
        // subtracted, so the rectangle still extends the way the text runs on the device.
        lpRect->right = lpRect->left + (ScaleX(*dc) < 0 ? -w : w);
        lpRect->bottom = lpRect->top + (ScaleY(*dc) < 0 ? -logicalHeight : logicalHeight);
        return result;
    }

    QRegion clipTo(r);
    QPainter* p = Ready(*dc, (nFormat & DT_NOCLIP) ? nullptr : &clipTo);
    if (!p) return result;
    QColor color = DevColor(*dc, dc->textColor);
    QColor bk = DevColor(*dc, dc->bkColor);
    int y = top;
    for (const TextLine& line : lines) {
        int x = r.left();
        if (nFormat & DT_CENTER)
            x = r.left() + (r.width() - line.width) / 2;
        else if (nFormat & DT_RIGHT)
            x = r.right() + 1 - line.width;
        // Created anew for each line, so every line turns about its own corner and the painter is
        // back upright before the next one is placed.
        Rotation rotation(*p, *font, QPoint(x, y));
        if (dc->bkMode == OPAQUE && !(nFormat & DT_PREFIXONLY))
            p->fillRect(QRect(x, y, line.width, lineHeight), bk);
        DrawLine(*p, *font, layout, QPoint(x, y), line, color, !(nFormat & DT_PREFIXONLY));
        y += lineHeight;
    }
    return result;
}

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc) return CSize();
    std::string_view text(lpszString ? lpszString : "", Length(lpszString, nCount));
    std::shared_ptr<const RealFont> font = CurrentFont(*dc);
    // Tabs are not expanded here. Empty text has width 0 but still the height of the font.
    return CSize(ToLogicalWidth(*dc, font->Width(text, dc->charExtra)), ToLogicalHeight(*dc, font->height));
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC lpMetrics) const
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc || !lpMetrics) return FALSE;
    std::shared_ptr<const RealFont> f = CurrentFont(*dc);
    const LOGFONT& lf = f->logFont;
    TEXTMETRIC& tm = *lpMetrics;
    tm = TEXTMETRIC{};
    tm.tmHeight = ToLogicalHeight(*dc, f->height);
    tm.tmAscent = ToLogicalHeight(*dc, f->ascent);
    // Taken as the difference and not converted separately, so that ascent and descent add up to
    // the height despite rounding.
    tm.tmDescent = tm.tmHeight - tm.tmAscent;
    tm.tmInternalLeading = ToLogicalHeight(*dc, f->internalLeading);
    tm.tmExternalLeading = ToLogicalHeight(*dc, f->externalLeading);
    tm.tmAveCharWidth = ToLogicalWidth(*dc, f->aveCharWidth);
    tm.tmMaxCharWidth = ToLogicalWidth(*dc, f->maxCharWidth);
    tm.tmWeight = lf.lfWeight > 0 ? lf.lfWeight : FW_NORMAL;
    tm.tmDigitizedAspectX = dc->info.dpiX;
    tm.tmDigitizedAspectY = dc->info.dpiY;
    tm.tmFirstChar = 0x1E;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = lf.lfItalic ? 0xFF : 0;
    tm.tmUnderlined = lf.lfUnderline ? 0xFF : 0;
    tm.tmStruckOut = lf.lfStrikeOut ? 0xFF : 0;
    QString family = f->Family();
    BYTE familyBits = FF_SWISS;
    // Pitch and family are read off the name of the face in use, which works for names containing
    // "Mono" or "Serif", such as those SubstituteFace falls back to.
    bool fixed = family.contains(QStringLiteral("Mono"));
    if (fixed)
        familyBits = FF_MODERN;
    else if (family.contains(QStringLiteral("Serif")))
        familyBits = FF_ROMAN;
    // TMPF_FIXED_PITCH has the reverse of its name's meaning in the Windows API: the bit is set
    // for variable pitch, so fixed faces leave it out.
    tm.tmPitchAndFamily =
        static_cast<BYTE>(familyBits | TMPF_TRUETYPE | TMPF_VECTOR | (fixed ? 0 : TMPF_FIXED_PITCH));
    tm.tmCharSet = ANSI_CHARSET;
    return TRUE;
}

int CDC::GetTextFace(CString& rString) const
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc) return 0;
    std::shared_ptr<const RealFont> f = CurrentFont(*dc);
    // Reports the face that was asked for, so a request for "Arial" answers "Arial" although
    // another face draws it. Only a request without a name gets the real family.
    size_t n = strnlen(f->logFont.lfFaceName, LF_FACESIZE);
    rString = n ? CString(f->logFont.lfFaceName, static_cast<int>(n)) : FromQString(f->Family());
    return rString.GetLength();
}

BOOL CDC::GetCharWidth(UINT nFirstChar, UINT nLastChar, LPINT lpBuffer) const
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    // Characters are single bytes, so 0xFF is the last valid one. The buffer must have room for
    // nLastChar - nFirstChar + 1 entries.
    if (!dc || !lpBuffer || nFirstChar > nLastChar || nLastChar > 0xFF) return FALSE;
    std::shared_ptr<const RealFont> f = CurrentFont(*dc);
    for (UINT c = nFirstChar; c <= nLastChar; ++c)
        lpBuffer[c - nFirstChar] = ToLogicalWidth(*dc, f->Advance(static_cast<char>(c)));
    return TRUE;
}

// ---- API functions ----

int DrawText(HDC hdc, LPCTSTR lpchText, int cchText, LPRECT lprc, UINT format)
{
    // The functions from here on look up the CDC for the handle and pass the call on, so the rules
    // of the methods above apply; a handle without a CDC yields 0 or FALSE.
    CDC* dc = CDC::FromHandle(hdc);
    return dc ? dc->DrawText(lpchText, cchText, lprc, format) : 0;
}

BOOL TextOut(HDC hdc, int x, int y, LPCTSTR lpString, int c)
{
    CDC* dc = CDC::FromHandle(hdc);
    return dc && dc->TextOut(x, y, lpString, c);
}

BOOL GetTextExtentPoint32(HDC hdc, LPCTSTR lpString, int c, LPSIZE psizl)
{
    CDC* dc = CDC::FromHandle(hdc);
    if (!dc || !psizl) return FALSE;
    *psizl = dc->GetTextExtent(lpString, c);
    return TRUE;
}

BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC lptm)
{
    CDC* dc = CDC::FromHandle(hdc);
    return dc && dc->GetTextMetrics(lptm);
}
