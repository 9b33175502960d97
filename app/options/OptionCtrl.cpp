/*
 * Draws a scrolling page of link entries into a back buffer and turns clicks on the links into
 * commands. Adding an entry or resizing the control just sets m_bLayoutDirty; the next DrawItem
 * measures, places and draws through RenderBuffer, which also stores the link rectangles and the
 * content height. Hit tests and scrolling rely on these results, so before the first paint no link
 * can be hit and nothing scrolls. A mouse position needs m_nScrollPos added to its y before it is
 * tested.
 */
#include "app/options/OptionCtrl.h"

#include "controls/look/LookTables.h"
#include "controls/widgets/ImageStrip.h"
#include "core/lang/LangString.h"
#include "core/text/Tokenizer.h"

#include <algorithm>

namespace {

constexpr int kTextIndent = 48;  // icon column
constexpr int kIconTop = 4;
// In pixels, like the wheel step; the line step is a single pixel.
constexpr int kPageStep = 12;
constexpr int kWheelStep = 36;
// Measuring and drawing must share these flags, or lines would break elsewhere than the layout
// assumed. DT_NOPREFIX keeps an ampersand in a text as it is.
constexpr UINT kTextFlags = DT_WORDBREAK | DT_NOPREFIX;
constexpr COLORREF kTitleColor = 0x126E00;
constexpr COLORREF kDescriptionColor = 0x3C3C3C;
constexpr COLORREF kLinkColor = 0xD56767;
constexpr UINT kHandCursor = 101;

// The three fonts of the page, made from the panel's font.
struct OptionFonts
{
    CFont fonts[3];
    // Negative heights ask for a character height in pixels; weight and face come from the base
    // font. Without a usable base font the sizes are in tenths of a point, so 120 is 12 points.
    explicit OptionFonts(CFont* base)
    {
        LOGFONT lf{};
        if (base && base->GetLogFont(&lf)) {
            lf.lfHeight = -15;
            fonts[OPTION_FONT_TITLE].CreateFontIndirect(&lf);
            lf.lfHeight = -12;
            fonts[OPTION_FONT_DESCRIPTION].CreateFontIndirect(&lf);
            fonts[OPTION_FONT_LINK].CreateFontIndirect(&lf);
        } else {
            fonts[OPTION_FONT_TITLE].CreatePointFont(120, "MS Sans Serif");
            fonts[OPTION_FONT_DESCRIPTION].CreatePointFont(90, "MS Sans Serif");
            fonts[OPTION_FONT_LINK].CreatePointFont(90, "MS Sans Serif");
            // Title and link are to be bold. The weight of an existing font cannot be changed, so
            // its description is read back and the font is made again.
            for (int i : {0, 2}) {
                fonts[i].GetLogFont(&lf);
                lf.lfWeight = FW_BOLD;
                fonts[i].DeleteObject();
                fonts[i].CreateFontIndirect(&lf);
            }
        }
    }
};

// Measures in a context with the page's fonts.
class DcMetrics : public COptionMetrics
{
public:
    DcMetrics(CDC* pDC, OptionFonts& fonts) : m_pDC(pDC), m_fonts(fonts) {}
    // Measured in the font the context holds at the moment, not in one of the three. The other two
    // methods put the old font back, so the unit does not depend on the order of calls.
    CSize Unit() override { return m_pDC->GetTextExtent("AAA", 3); }
    int TextHeight(OptionFont font, const CString& text, int width) override
    {
        CFont* old = m_pDC->SelectObject(&m_fonts.fonts[font]);
        CRect r(0, 0, std::max(1, width), 0);
        // DT_CALCRECT draws nothing and extends the rectangle downwards to the height of the
        // wrapped text.
        m_pDC->DrawText(text, &r, DT_CALCRECT | kTextFlags);
        m_pDC->SelectObject(old);
        return r.Height();
    }
    int TextWidth(OptionFont font, const CString& text) override
    {
        CFont* old = m_pDC->SelectObject(&m_fonts.fonts[font]);
        const CSize size = m_pDC->GetTextExtent(text, text.GetLength());
        m_pDC->SelectObject(old);
        return size.cx;
    }

private:
    CDC* m_pDC;
    OptionFonts& m_fonts;
};

}  // namespace

// With width 600 and a unit of 24 x 16, the left column spans 0 to 276 and the right one 324 to
// 576. After the indent the texts run from 48 and from 372, so they get 228 and 204 pixels.
int LayoutOptionEntries(COptionEntry* entries, int count, int width, int clientHeight, COptionMetrics& metrics,
                        COptionPlace* places)
{
    const CSize unit = metrics.Unit();
    const int cx = unit.cx, cy = unit.cy;
    const int columnLeft[2] = {0, width / 2 + cx};
    const int columnRight[2] = {width / 2 - cx, width - cx};
    int columnTop[2] = {0, 0};
    for (int i = 0; i < count; ++i) {
        COptionEntry& e = entries[i];
        COptionPlace& p = places[i];
        p = COptionPlace();
        // Cleared before the test for an unused entry, so that no link rectangle of an earlier
        // layout can still be hit.
        e.rcLink.SetRectEmpty();
        if (e.strTitle.IsEmpty()) {
            e.nHeight = 0;
            continue;
        }
        // The index picks the column, not the number of entries in use. An unused index does not
        // move its column's top and so leaves no gap.
        const int column = i % 2;
        // Each column measures at its own text width, so nothing wraps below its box.
        const int left = columnLeft[column] + kTextIndent, right = columnRight[column];
        const int textWidth = std::max(1, right - left);
        const int titleH = metrics.TextHeight(OPTION_FONT_TITLE, e.strTitle, textWidth);
        const int descH = metrics.TextHeight(OPTION_FONT_DESCRIPTION, e.strDescription, textWidth);
        const int linkH = metrics.TextHeight(OPTION_FONT_LINK, e.strLink, textWidth);
        // With cy = 16 the spacing adds 48: two gaps of 8 between the parts, and 32 below the link
        // that keep the next entry of the column apart.
        e.nHeight = titleH + descH + linkH + 2 * (cy + cy / 2);

        const int top = columnTop[column];
        p.rcBox.SetRect(columnLeft[column], top, right, top + e.nHeight);
        p.ptIcon = CPoint(columnLeft[column], top + kIconTop);
        int y = top;
        p.rcTitle.SetRect(left, y, right, y + titleH);
        y += titleH + cy / 2;
        p.rcDescription.SetRect(left, y, right, y + descH);
        y += descH + cy / 2;
        p.rcLinkText.SetRect(left, y, right, y + linkH);
        // The clickable part ends with the text, not with the column; a link too long for one line
        // gets the full text width.
        const int linkRight = std::min(right, left + metrics.TextWidth(OPTION_FONT_LINK, e.strLink));
        e.rcLink.SetRect(left, y, linkRight, y + linkH);
        columnTop[column] = top + e.nHeight;
    }
    return std::max({columnTop[0], columnTop[1], clientHeight});
}

// PtInRect leaves out the right and bottom edges, so the empty rectangle of an entry not yet laid
// out holds no point.
int HitTestOptionEntries(const COptionEntry* entries, int count, CPoint point)
{
    for (int i = 0; i < count; ++i)
        if (!entries[i].strTitle.IsEmpty() && entries[i].rcLink.PtInRect(point)) return i;
    return -1;
}

BEGIN_MESSAGE_MAP(COptionCtrl, CButton)
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
ON_WM_SETCURSOR()
ON_WM_DESTROY()
END_MESSAGE_MAP()

COptionCtrl::COptionCtrl()
{
    if (CWinApp* app = AfxGetApp()) m_hCursor = app->LoadCursor(kHandCursor);
}

COptionCtrl::~COptionCtrl() = default;

// The slot found decides the column. The title must not be empty, because an empty title marks a
// free slot and the next call would overwrite the entry.
int COptionCtrl::AddEntry(LPCTSTR title, LPCTSTR description, LPCTSTR link, int icon, int command)
{
    for (int i = 0; i < kOptionEntryCount; ++i) {
        COptionEntry& e = m_entries[i];
        if (!e.strTitle.IsEmpty()) continue;
        e.strTitle = title;
        e.strDescription = description;
        e.strLink = link;
        e.rcLink.SetRectEmpty();
        e.nIcon = icon;
        e.nCommand = command;
        e.nHeight = 0;
        m_bLayoutDirty = TRUE;
        return i;
    }
    return -1;
}

int COptionCtrl::AddEntryById(UINT stringId, int icon, int command)
{
    CLangString text;
    text.LoadString(stringId);
    CTokenizer parts(text, "|");
    if (parts.m_nCount < 3) return -1;
    return AddEntry(parts.GetAt(0), parts.GetAt(1), parts.GetAt(2), icon, command);
}

// Replaces the back buffer, so the old bitmap must not be selected into a context; DrawItem takes
// it out again after each copy.
void COptionCtrl::RenderBuffer(CDC* pDC, const CRect& client)
{
    m_bmpBuffer.DeleteObject();
    // The image list is made once and kept until the window is destroyed; a different m_nBitmapId
    // has no effect after that.
    if (m_nBitmapId && !m_imageList.GetSafeHandle()) {
        if (AddImageStrip(m_imageList, m_nBitmapId, 32)) m_imageList.SetBkColor(m_crBack);
    }
    CDC mem;
    mem.CreateCompatibleDC(pDC);
    OptionFonts fonts(GetFont());
    DcMetrics metrics(&mem, fonts);
    COptionPlace places[kOptionEntryCount];
    const int width = client.Width();
    m_nContentHeight =
        LayoutOptionEntries(m_entries, kOptionEntryCount, width, client.Height(), metrics, places);

    // Made from pDC, not from mem: a new memory context holds a monochrome bitmap, and a buffer
    // compatible with it would have no colours.
    m_bmpBuffer.CreateCompatibleBitmap(pDC, std::max(1, width), std::max(1, m_nContentHeight));
    CBitmap* oldBitmap = mem.SelectObject(&m_bmpBuffer);
    mem.FillSolidRect(0, 0, width, m_nContentHeight, m_crBack);
    mem.SetBkMode(OPAQUE);
    mem.SetBkColor(m_crBack);
    CFont* oldFont = mem.SelectObject(&fonts.fonts[OPTION_FONT_TITLE]);
    for (int i = 0; i < kOptionEntryCount; ++i) {
        const COptionEntry& e = m_entries[i];
        if (e.nHeight < 1) continue;
        const COptionPlace& p = places[i];
        if (e.nIcon >= 0 && m_imageList.GetSafeHandle()) m_imageList.Draw(&mem, e.nIcon, p.ptIcon, ILD_TRANSPARENT);
        CRect r = p.rcTitle;
        mem.SelectObject(&fonts.fonts[OPTION_FONT_TITLE]);
        mem.SetTextColor(kTitleColor);
        mem.DrawText(e.strTitle, &r, kTextFlags);
        r = p.rcDescription;
        mem.SelectObject(&fonts.fonts[OPTION_FONT_DESCRIPTION]);
        mem.SetTextColor(kDescriptionColor);
        mem.DrawText(e.strDescription, &r, kTextFlags);
        r = p.rcLinkText;
        mem.SelectObject(&fonts.fonts[OPTION_FONT_LINK]);
        mem.SetTextColor(kLinkColor);
        mem.DrawText(e.strLink, &r, kTextFlags);
    }
    // The fonts are destroyed at the end of this method and must not be selected then. The buffer
    // must leave this context too, since DrawItem selects it into another one.
    mem.SelectObject(oldFont);
    mem.SelectObject(oldBitmap);
    // Cleared before the scroll bar is updated: a bar that appears or goes resizes the client
    // area, and the mark OnSize then sets has to last.
    m_bLayoutDirty = FALSE;
    UpdateScrollBar();
}

void COptionCtrl::UpdateScrollBar()
{
    if (!m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    // Content of 900 in a client height of 600 gives a largest position of 300, and an older
    // position of 400 is drawn back to it.
    m_nMaxScroll = std::max(0, m_nContentHeight - client.Height());
    m_nScrollPos = std::min(m_nScrollPos, m_nMaxScroll);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = m_nMaxScroll;
    // With a page of 1 the thumb can reach nMax itself, and a range of 0 to 0 hides the bar.
    si.nPage = 1;
    si.nPos = m_nScrollPos;
    SetScrollInfo(SB_VERT, &si, TRUE);
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Renders when the page is out of date, then copies the visible part. Since the position is at
// most content height less client height, the copied rows lie within the buffer.
void COptionCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect client;
    GetClientRect(&client);
    // A change of the scroll bar changes the client width: lay out again at the new width.
    for (int pass = 0; pass < 2 && (m_bLayoutDirty || !m_bmpBuffer.GetSafeHandle()); ++pass) {
        RenderBuffer(pDC, client);
        CRect now;
        GetClientRect(&now);
        // If the second pass changes the width once more, the layout stays dirty for the next
        // paint. The limit of two passes keeps a bar that comes and goes from looping here.
        if (now.Width() != client.Width()) {
            m_bLayoutDirty = TRUE;
            client = now;
        }
    }
    CDC mem;
    mem.CreateCompatibleDC(pDC);
    CBitmap* old = mem.SelectObject(&m_bmpBuffer);
    pDC->BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, m_nScrollPos, SRCCOPY);
    mem.SelectObject(old);
}

BOOL COptionCtrl::OnEraseBkgnd(CDC*)
{
    // The buffer covers the whole client area; erasing before the copy would flicker.
    return TRUE;
}

void COptionCtrl::OnSize(UINT nType, int cx, int cy)
{
    CButton::OnSize(nType, cx, cy);
    m_bLayoutDirty = TRUE;
}

// 0 means no command, so an entry added with command 0 does not react to clicks.
int COptionCtrl::CommandAt(CPoint client) const
{
    const int entry = HitTest(client.x, client.y + m_nScrollPos);
    return entry >= 0 ? m_entries[entry].nCommand : 0;
}

// While the mouse is captured Windows sends no WM_SETCURSOR, so the hand is kept up here during a
// press.
void COptionCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    if ((m_bPressed || HitTest(point.x, point.y + m_nScrollPos) >= 0) && m_hCursor) ::SetCursor(m_hCursor);
    CButton::OnMouseMove(nFlags, point);
}

BOOL COptionCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    if (nHitTest == HTCLIENT && m_hCursor && (m_bPressed || HitTest(point.x, point.y + m_nScrollPos) >= 0)) {
        ::SetCursor(m_hCursor);
        // Ends the handling, as the default would put the ordinary cursor back.
        return TRUE;
    }
    return CButton::OnSetCursor(pWnd, nHitTest, message);
}

void COptionCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (CommandAt(point) != 0) {
        if (m_hCursor) ::SetCursor(m_hCursor);
        // With the capture the release arrives here even outside the control, so m_bPressed cannot
        // stay set after a drag.
        SetCapture();
        m_bPressed = TRUE;
        return;
    }
    CButton::OnLButtonDown(nFlags, point);
}

void COptionCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!m_bPressed) {
        CButton::OnLButtonUp(nFlags, point);
        return;
    }
    m_bPressed = FALSE;
    // The link under the release point counts; letting go beside the links cancels the click.
    const int command = CommandAt(point);
    ReleaseCapture();
    if (command == 0) return;
    CWnd* target = GetParentFrame();
    if (!target) target = GetParent();
    // Posted, not sent, so that a dialog run by the command opens after this mouse handler has
    // returned.
    if (target) target->PostMessage(WM_COMMAND, static_cast<WPARAM>(command), 0);
}

// Clamps to the range of the last rendering. UpdateWindow paints at once, so the page follows a
// dragged thumb.
void COptionCtrl::ScrollTo(int pos)
{
    pos = std::clamp(pos, 0, m_nMaxScroll);
    if (pos == m_nScrollPos) return;
    m_nScrollPos = pos;
    SetScrollPos(SB_VERT, m_nScrollPos, TRUE);
    Invalidate(TRUE);
    UpdateWindow();
}

void COptionCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    switch (nSBCode) {
        case SB_LINEUP:
            ScrollTo(m_nScrollPos - 1);
            break;
        case SB_LINEDOWN:
            ScrollTo(m_nScrollPos + 1);
            break;
        case SB_PAGEUP:
            ScrollTo(m_nScrollPos - kPageStep);
            break;
        case SB_PAGEDOWN:
            ScrollTo(m_nScrollPos + kPageStep);
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            ScrollTo(static_cast<int>(nPos));
            break;
        default:
            break;
    }
}

BOOL COptionCtrl::OnMouseWheel(UINT, short zDelta, CPoint)
{
    // Just the direction of the wheel counts: a negative delta, towards the user, moves 36 pixels
    // down the page whatever its size.
    ScrollTo(m_nScrollPos + (zDelta < 0 ? kWheelStep : zDelta > 0 ? -kWheelStep : 0));
    return TRUE;
}

void COptionCtrl::OnDestroy()
{
    if (m_imageList.GetSafeHandle()) m_imageList.DeleteImageList();
    m_bmpBuffer.DeleteObject();
    CButton::OnDestroy();
}
