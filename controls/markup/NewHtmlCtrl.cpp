/*
 * Shows marked-up text on a button as a page that can scroll, with links and button areas. A
 * change of text or size settles the scroll bar through DecideScrollBar; the next paint or scroll
 * calls EnsureLayout, which has Render lay out and draw the whole page into m_pageBitmap if it is
 * out of date. DrawItem then only copies the visible part from m_nScrollPos. LayoutText does both
 * measuring and drawing and records the clickable areas in page coordinates, which HitArea
 * compares with the mouse. The flags m_bRendering and m_bDecidingBar keep the control's own bar
 * changes from starting this again.
 */
#include "controls/markup/NewHtmlCtrl.h"

#include "controls/bitmaps/BitmapDraw.h"
#include "controls/look/LookTables.h"
#include "controls/markup/MarkupLinks.h"
#include "core/text/Look.h"
#include "platform/base/AnsiNumber.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kHandCursorRole = 0;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kRedText = 0x0000E0;
constexpr COLORREF kLinkBlue = 0xFF0000;
constexpr COLORREF kYellowBand = 0xC0FFFF;
// The page bitmap is never higher than this, whatever the text asks for.
constexpr int kMaxPageHeight = 16384;
// Positions of the layout stay within this, so no text can make them overflow.
constexpr int kLayoutLimit = 1 << 24;
constexpr int kNumberLimit = 32767;

// GetTokenIndex returns the position in this array as the token's number, so the order must match
// the enumerators that LayoutText switches on.
const char* const kExactTags[] = {"<br>", "<strong>", "</strong>", "<red>", "</red>", "<hr>", "<yellowline>"};
struct NumberedTag
{
    const char* name;
    int index;
    bool signedNumber;  // "<img" and "<bmp": a digit or "-" follows the name; others need N > 0
};
constexpr NumberedTag kNumberedTags[] = {
    {"<tab", CNewHtmlCtrl::kTab, false},         {"<img", CNewHtmlCtrl::kImage, true},
    {"<bmp", CNewHtmlCtrl::kBitmap, true},       {"<rtab", CNewHtmlCtrl::kRightTab, false},
    {"<newline", CNewHtmlCtrl::kNewline, false},
};
struct ExactTag
{
    const char* tag;
    int index;
};
constexpr ExactTag kLaterExactTags[] = {
    {"<h1>", CNewHtmlCtrl::kHeadline},       {"</h1>", CNewHtmlCtrl::kHeadlineEnd},
    {"<smallhr>", CNewHtmlCtrl::kSmallRule}, {"<hbmp>", CNewHtmlCtrl::kHandleBitmap},
    {"<button>", CNewHtmlCtrl::kButton},     {"</button>", CNewHtmlCtrl::kButtonEnd},
};

int Clamp(long long v, int limit)
{
    return static_cast<int>(std::clamp<long long>(v, -limit, limit));
}

// The sum is formed in 64 bits and then limited: 16777000 plus 32767 gives 16777216, the layout
// limit, not a larger value.
void Advance(int& v, long long delta)
{
    v = Clamp(v + delta, kLayoutLimit);
}

// Adds a quarter as line spacing, rounded down: a height of 13 gives 16.
int QuarterMore(int h)
{
    return h + h / 4;
}

CSize Extent(CDC* pDC, const CString& text)
{
    return pDC->GetTextExtent(text);
}

}  // namespace

BEGIN_MESSAGE_MAP(CNewHtmlCtrl, CButton)
ON_WM_VSCROLL()
ON_WM_SIZE()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
ON_WM_GETDLGCODE()
ON_WM_KEYDOWN()
ON_WM_MOUSEWHEEL()
ON_MESSAGE(WM_SETTEXT, &CNewHtmlCtrl::OnSetText)
END_MESSAGE_MAP()

CNewHtmlCtrl::CNewHtmlCtrl()
    : m_hHandCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(GetThemeBitmapId(kHandCursorRole)))),
      m_margins(3, 2, 3, 2),
      m_pageRect(0, 0, 0, 0)
{
}

CNewHtmlCtrl::~CNewHtmlCtrl()
{
    if (m_imageList.GetSafeHandle()) m_imageList.DeleteImageList();
}

BOOL CNewHtmlCtrl::SubclassWithScrollBar(UINT nID, CWnd* pParent)
{
    if (!pParent || !SubclassDlgItem(nID, pParent)) return FALSE;
    // The frame change makes the window recompute its client area for the bar; DecideScrollBar
    // hides the bar again when the text fits.
    ModifyStyle(0, WS_VSCROLL, SWP_FRAMECHANGED);
    return TRUE;
}

void CNewHtmlCtrl::SetBackColor(COLORREF color)
{
    m_backColor = color;
    // The colour is painted into the page bitmap, so the page must be drawn anew; this happens at
    // the next paint, which is not requested here.
    m_bLayoutValid = FALSE;
}

BOOL CNewHtmlCtrl::SetImageList(UINT nBitmapId, int imageSize)
{
    if (m_imageList.GetSafeHandle()) m_imageList.DeleteImageList();
    // Kept even if the list cannot be created, because LayoutText reserves the place of an image
    // by this size.
    m_nImageSize = imageSize;
    m_bLayoutValid = FALSE;
    return imageSize > 0 && m_imageList.Create(nBitmapId, imageSize, 4, kImageMaskColor);
}

// A word takes all the blanks after it, so "one  two" gives "one  " and "two"; leading blanks form
// a token of their own. Each TRUE moves pos forward. An unclosed tag consumes the rest of the text
// and shows one message instead.
BOOL CNewHtmlCtrl::NextToken(const CString& text, int& pos, CString& token)
{
    token.Empty();
    const int length = text.GetLength();
    if (pos >= length) return FALSE;
    if (text[pos] == '<') {
        const int close = text.Find('>', pos);
        if (close < 0) {
            token = "[Syntax Error]";
            pos = length;
            return TRUE;
        }
        token = text.Mid(pos, close + 1 - pos);
        pos = close + 1;
        return TRUE;
    }
    int end = pos;
    while (end < length && text[end] != ' ' && text[end] != '<') ++end;
    while (end < length && text[end] == ' ') ++end;
    token = text.Mid(pos, end - pos);
    pos = end;
    return TRUE;
}

// Gives -1 for plain words and unknown tags alike; LayoutText tells them apart by the first
// character. The number stays 0 except for a recognised numbered tag, where it lies between -32767
// and 32767.
int CNewHtmlCtrl::GetTokenIndex(const CString& token, int* number)
{
    if (number) *number = 0;
    if (token.IsEmpty() || token[0] != '<' || token[token.GetLength() - 1] != '>') return -1;
    for (int i = 0; i < static_cast<int>(std::size(kExactTags)); ++i)
        if (token.CompareNoCase(kExactTags[i]) == 0) return i;
    for (const ExactTag& t : kLaterExactTags)
        if (token.CompareNoCase(t.tag) == 0) return t.index;
    for (const NumberedTag& t : kNumberedTags) {
        const int n = static_cast<int>(strlen(t.name));
        if (token.GetLength() <= n || token.Left(n).CompareNoCase(t.name) != 0) continue;
        const int value = Clamp(AnsiToInt(token.Mid(n)), kNumberLimit);
        const char next = token[n];
        // A tab, rtab or newline tag with 0 is therefore unknown and has no effect, while img and
        // bmp accept 0 and negative numbers; LayoutText draws nothing for the negative ones.
        const bool recognised = t.signedNumber ? (next == '-' || (next >= '0' && next <= '9')) : value > 0;
        if (!recognised) continue;
        if (number) *number = value;
        return t.index;
    }
    return -1;
}

// Walks the tokens with a pen position x, y and the height of the current line, and returns the
// bottom of the last line. Measuring skips the drawing but otherwise takes the same path. Both
// rewrite the areas, the attached layout and m_nLineStep, so the pass whose areas are to count
// must run last.
int CNewHtmlCtrl::LayoutText(CDC* pDC, const RECT& rect, const CString& text, BOOL measureOnly, int pointSize)
{
    for (int i = 0; i < kMaxAreas; ++i) {
        m_areaRects[i].SetRectEmpty();
        m_areaTargets[i].Empty();
        m_areaKinds[i] = kAreaNone;
    }
    if (m_pLayout) m_pLayout->clear();
    const int saved = pDC->SaveDC();
    if (!measureOnly) pDC->FillSolidRect(&rect, m_backColor);

    LPCTSTR face = VisualStyleLevel() < 2 ? "Ms Sans Serif" : "Ms Shell Dlg";
    CFont normal, bold, link, headline;
    normal.CreatePointFont(pointSize * 10, face, pDC);
    LOGFONT lf{};
    normal.GetLogFont(&lf);
    lf.lfWeight = FW_BOLD;
    bold.CreateFontIndirect(&lf);
    lf.lfWeight = FW_NORMAL;
    lf.lfUnderline = TRUE;
    link.CreateFontIndirect(&lf);
    headline.CreatePointFont(VisualStyleLevel() < 3 ? 160 : 120, face, pDC);

    CFont* current = &normal;
    const auto select = [&](CFont* font) {
        current = font;
        pDC->SelectObject(font);
    };
    // Measures with another font and selects the current one again, so it can be called in the
    // middle of a line.
    const auto lineHeightOf = [&](CFont* font) {
        pDC->SelectObject(font);
        const int h = Extent(pDC, "Abq").cy;
        pDC->SelectObject(current);
        return h;
    };
    const int base = std::max(1, QuarterMore(lineHeightOf(&normal)));
    m_nLineStep = base;

    CPen blackPen(PS_SOLID, 1, kBlack);
    CPen* oldPen = pDC->SelectObject(&blackPen);
    pDC->SetBkMode(TRANSPARENT);
    select(&normal);
    COLORREF color = kBlack;
    pDC->SetTextColor(color);

    const int left = rect.left + m_margins.left;
    const int right = rect.right - m_margins.right;
    int x = left;
    int y = rect.top + m_margins.top;
    int lineHeight = base;
    int tabIndent = 0;
    int rightTab = 0;
    int areas = 0;
    bool buttonOpen = false;
    CPoint buttonStart;
    int buttonRight = 0;

    const auto log = [&](MarkupPieceKind kind, const CString& word, const CRect& r, COLORREF c) {
        if (!m_pLayout) return;
        LOGFONT f{};
        current->GetLogFont(&f);
        m_pLayout->push_back({kind, word, r, static_cast<int>(f.lfWeight), f.lfUnderline != 0,
                              current == &headline ? (VisualStyleLevel() < 3 ? 16 : 12) : pointSize, c});
    };
    // Starts a line at the left margin and drops the tab indent and any extra height of the old
    // line. A word that wraps does not come through here, because it keeps the indent.
    const auto newLine = [&](int step) {
        x = left;
        Advance(y, step);
        lineHeight = base;
        tabIndent = 0;
    };
    // A rule needs a line of its own, so a line already begun is ended first. With a base of 16,
    // the hr tag draws 8 pixels down and moves on by 16, the smallhr tag draws 2 down and moves on
    // by 5.
    const auto rule = [&](int offset, int advance) {
        if (x > left) newLine(lineHeight);
        const int ruleY = y + offset;
        if (!measureOnly) {
            pDC->MoveTo(left, ruleY);
            pDC->LineTo(right, ruleY);
        }
        log(MarkupPieceKind::Rule, CString(), CRect(left, ruleY, right, ruleY + 1), kBlack);
        Advance(y, advance);
    };

    CString token;
    for (int pos = 0; NextToken(text, pos, token);) {
        int n = 0;
        switch (GetTokenIndex(token, &n)) {
            case kBreak:
                newLine(lineHeight);
                rightTab = 0;
                break;
            case kNewline:
                // Here the step is the tag's number in pixels, not the height of the line.
                newLine(n);
                rightTab = 0;
                break;
            case kStrong:
                select(&bold);
                // The height only grows within a line, so the next line clears its tallest word.
                lineHeight = std::max(lineHeight, QuarterMore(lineHeightOf(&bold)));
                break;
            case kStrongEnd:
            case kHeadlineEnd:
                select(&normal);
                break;
            case kHeadline:
                select(&headline);
                lineHeight = std::max(lineHeight, lineHeightOf(&headline));
                break;
            case kRed:
            case kRedEnd:
                color = token.CompareNoCase("<red>") == 0 ? kRedText : kBlack;
                pDC->SetTextColor(color);
                break;
            case kRule:
                rule(base / 2, base);
                break;
            case kSmallRule:
                rule(2, 5);
                break;
            case kYellowLine: {
                // The band is filled at once with the line height known so far, so it belongs
                // before the words of its line; words already drawn there would be painted over.
                const CRect band(left - 1, y - 1, right + 1, y + lineHeight + 1);
                if (!measureOnly) pDC->FillSolidRect(&band, kYellowBand);
                log(MarkupPieceKind::Band, CString(), band, kYellowBand);
                break;
            }
            case kTab:
                // A tab never moves back. With left at 3, a tab of 50 moves x to 53, or leaves it
                // if it is further right; lines that wrap afterwards start at 53 again.
                x = std::max(x, Clamp(static_cast<long long>(left) + n, kLayoutLimit));
                tabIndent = n;
                break;
            case kRightTab:
                rightTab = n;
                break;
            case kImage:
                if (n < 0) break;
                if (x + m_nImageSize > right) {
                    x = left;
                    Advance(y, lineHeight);
                }
                if (!measureOnly && m_imageList.GetSafeHandle())
                    m_imageList.Draw(pDC, n, CPoint(x, y), ILD_TRANSPARENT);
                log(MarkupPieceKind::Image, CString(), CRect(x, y, x + m_nImageSize, y + m_nImageSize), 0);
                // The place is taken even without an image list, so the layout does not depend on
                // it. The height of the line is not raised.
                Advance(x, m_nImageSize + 4);
                break;
            case kBitmap:
                // A bitmap leaves x and y as they are, so the text that follows is laid over it
                // unless tabs or line tags move it away.
                if (n >= 0 && !measureOnly) {
                    CBitmap bitmap;
                    if (bitmap.LoadBitmap(static_cast<UINT>(n))) DrawBitmapAt(&bitmap, pDC, x, y);
                }
                break;
            case kHandleBitmap:
                if (m_hBitmap && !measureOnly) DrawBitmapAt(CBitmap::FromHandle(m_hBitmap), pDC, x, y);
                break;
            case kButton:
                buttonOpen = true;
                buttonStart = CPoint(x, y);
                buttonRight = 0;
                break;
            case kButtonEnd:
                // The area runs from the opening tag to the furthest right edge a word reached,
                // and down to the end of the current line. A closing tag without an opening one
                // adds nothing, nor does one beyond kMaxAreas.
                if (buttonOpen && areas < kMaxAreas) {
                    m_areaRects[areas].SetRect(buttonStart.x, buttonStart.y, buttonRight, y + lineHeight);
                    m_areaKinds[areas] = kAreaButton;
                    ++areas;
                }
                buttonOpen = false;
                break;
            case -1: {
                if (token[0] == '<') break;  // a tag of no meaning here
                CString word = token;
                const CSize size = Extent(pDC, word);
                const int w = size.cx;
                // A word at the left margin is not wrapped, however wide, since a new line would
                // give it no more room and leave an empty one above.
                if (x > left && static_cast<long long>(x) + w > right) {  // wrap: the tab indent stays
                    x = tabIndent ? Clamp(static_cast<long long>(left) + tabIndent, kLayoutLimit) : left;
                    Advance(y, lineHeight);
                    lineHeight = base;
                }
                lineHeight = std::max(lineHeight, static_cast<int>(size.cy));
                // Once kClickableAreas areas are in use, further links are drawn as ordinary
                // words, because HitArea would not find them.
                const int kind = areas < kClickableAreas ? GetMarkupLinkKind(word) : kLinkNone;
                CString target = word;
                if (kind == kLinkMail) {
                    // Cuts off the 7 characters of "mailto:", so the address alone is shown and
                    // kept. Trailing blanks stay in the target until it is opened.
                    target = word.Mid(7);
                    word = target;
                }
                CFont* restore = current;
                COLORREF drawColor = color;
                if (kind != kLinkNone) {
                    pDC->SelectObject(&link);
                    current = &link;
                    drawColor = kLinkBlue;
                    pDC->SetTextColor(drawColor);
                }
                CRect wordRect(x, y, right, y + lineHeight);
                UINT format = DT_SINGLELINE | DT_NOPREFIX | DT_LEFT;
                // A right tab holds for one word, which ends at the tab: with left at 3, a tab of
                // 100 and a word 40 wide, x becomes 63 and the word ends at 103.
                if (rightTab > 0) {
                    wordRect.right = Clamp(static_cast<long long>(left) + rightTab, kLayoutLimit);
                    format = DT_SINGLELINE | DT_NOPREFIX | DT_RIGHT;
                    x = Clamp(static_cast<long long>(left) + rightTab - w, kLayoutLimit);
                    rightTab = 0;
                }
                if (!measureOnly) pDC->DrawText(word, &wordRect, format);
                log(MarkupPieceKind::Word, word, CRect(x, y, x + w, y + lineHeight), drawColor);
                if (kind != kLinkNone) {
                    select(restore);
                    pDC->SetTextColor(color);
                    m_areaRects[areas].SetRect(x, y, x + w, y + size.cy);
                    m_areaTargets[areas] = target;
                    // The link kind is stored as the area kind, so kAreaWeb and kAreaMail must
                    // have the same values as kLinkWeb and kLinkMail.
                    m_areaKinds[areas] = kind;
                    ++areas;
                }
                Advance(x, w);
                buttonRight = std::max(buttonRight, x);
                break;
            }
            default:
                break;
        }
    }

    pDC->SelectObject(oldPen);
    // Takes the local fonts out of the context before they are destroyed.
    pDC->RestoreDC(saved);
    return Clamp(static_cast<long long>(y) + lineHeight, kLayoutLimit);
}

// Measures on a memory context, so it works outside a paint. Newlines become blanks as in
// EnsureLayout, otherwise the measured text would differ from the drawn one. Gives 0 if no context
// can be had.
int CNewHtmlCtrl::MeasureAt(int width)
{
    CDC scratch;
    if (!scratch.CreateCompatibleDC(nullptr)) return 0;
    CString text;
    GetWindowText(text);
    text.Replace('\n', ' ');
    return LayoutText(&scratch, CRect(0, 0, width, 0), text, TRUE);
}

int CNewHtmlCtrl::GetContentHeight()
{
    CRect client;
    GetClientRect(&client);
    return MeasureAt(client.Width());
}

// The order matters: the bar is settled first because it changes the client width, then the page
// is measured at that width, and drawing comes last so that the areas match the bitmap. Scrolling
// starts again at the top.
void CNewHtmlCtrl::Render()
{
    m_bRendering = TRUE;
    ++m_nLayoutCount;
    m_nScrollPos = 0;
    CRect client;
    GetClientRect(&client);

    int fullWidth = 0, fullHeight = 0;
    DecideScrollBar(fullWidth, fullHeight);
    GetClientRect(&client);

    // A second measurement is needed only when the bar takes width away, say 283 instead of 300.
    // The page is at least as high as the client area, so its background covers it all, up to
    // kMaxPageHeight.
    const int measured = client.Width() == fullWidth ? fullHeight : MeasureAt(client.Width());
    const int pageHeight = std::min(std::max(measured, static_cast<int>(client.Height())), kMaxPageHeight);
    m_pageBitmap.DeleteObject();
    m_pageRect.SetRect(0, 0, client.Width(), pageHeight);
    if (client.Width() > 0 && pageHeight > 0 &&
        m_pageBitmap.CreateBitmap(client.Width(), pageHeight, 1, 32, nullptr)) {
        CDC pageDC;
        if (pageDC.CreateCompatibleDC(nullptr)) {
            CBitmap* old = pageDC.SelectObject(&m_pageBitmap);
            LayoutText(&pageDC, m_pageRect, m_laidOutText, FALSE);
            // A bitmap can be selected into only one context at a time, and DrawItem selects this
            // one again.
            pageDC.SelectObject(old);
        }
    }
    m_bLayoutValid = TRUE;
    UpdateScrollBar();
    m_bRendering = FALSE;
}

void CNewHtmlCtrl::DecideScrollBar(int& fullWidth, int& fullHeight)
{
    // The bar is needed when the text does not fit at the width without it; the text is then
    // laid out at the width beside it. Deciding so, the bar never comes and goes by turns.
    m_bDecidingBar = TRUE;
    CRect client;
    GetClientRect(&client);
    const BOOL hasBar = (GetStyle() & WS_VSCROLL) != 0;
    // The width as it would be without the bar: 283 with a bar of 17 gives 300. The decision thus
    // does not depend on whether the bar is showing now.
    fullWidth = client.Width() + (hasBar ? ::GetSystemMetrics(SM_CXVSCROLL) : 0);
    fullHeight = MeasureAt(fullWidth);
    const BOOL needBar = fullHeight > client.Height();
    if (needBar != hasBar) {
        if (needBar) {
            // A range of 0 to 1 is enough to make the bar appear; UpdateScrollBar sets the real
            // range once the page exists.
            SCROLLINFO si{sizeof si, SIF_RANGE | SIF_POS, 0, 1, 0, 0, 0};
            SetScrollInfo(SB_VERT, &si, FALSE);
        } else {
            ShowScrollBar(SB_VERT, FALSE);
        }
    }
    // A page with more than it shows is read by keys, so Tab stops on it.
    if (needBar) {
        // Only a tab stop added here is taken away again, so one that the dialog gave the control
        // survives.
        if (!(GetStyle() & WS_TABSTOP)) {
            ModifyStyle(0, WS_TABSTOP);
            m_bTabStopAdded = TRUE;
        }
    } else if (m_bTabStopAdded) {
        ModifyStyle(WS_TABSTOP, 0);
        m_bTabStopAdded = FALSE;
    }
    m_bDecidingBar = FALSE;
}

// The bar is settled as soon as the text or the size changes, not at the first paint: a paint
// that changed it would already be clipped to the old width (a window drawn in one pass).
LRESULT CNewHtmlCtrl::OnSetText(WPARAM, LPARAM)
{
    // The new text must be stored first, because measuring reads it back from the window.
    const LRESULT result = Default();
    if (!m_bRendering && !m_bDecidingBar) {
        int fullWidth = 0, fullHeight = 0;
        DecideScrollBar(fullWidth, fullHeight);
    }
    return result;
}

void CNewHtmlCtrl::UpdateScrollBar()
{
    CRect client;
    GetClientRect(&client);
    // A page of 500 in a client area of 200 can scroll to 300. The maximum is never negative,
    // which the clamp in ScrollTo relies on; 0 lets the bar disappear.
    m_nScrollMax = std::max(0, m_pageRect.Height() - client.Height());
    m_nScrollPos = std::min(m_nScrollPos, m_nScrollMax);
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_POS, 0, m_nScrollMax, 0, m_nScrollPos, 0};
    SetScrollInfo(SB_VERT, &si, TRUE);
}

void CNewHtmlCtrl::EnsureLayout()
{
    CString text;
    GetWindowText(text);
    // A newline only separates words here; lines are broken by tags and by wrapping.
    text.Replace('\n', ' ');
    if (text != m_laidOutText || !m_bLayoutValid) {
        // Stored before Render, which draws the page from this copy.
        m_laidOutText = text;
        Render();
    }
}

void CNewHtmlCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    EnsureLayout();
    if (!m_pageBitmap.GetSafeHandle()) return;
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CDC pageDC;
    if (!pageDC.CreateCompatibleDC(pDC)) return;
    CRect client;
    GetClientRect(&client);
    CBitmap* old = pageDC.SelectObject(&m_pageBitmap);
    pDC->BitBlt(0, 0, client.Width(), client.Height(), &pageDC, 0, m_nScrollPos, SRCCOPY);
    pageDC.SelectObject(old);
    // The focus frame goes onto the screen and not into the page, so it neither scrolls nor stays
    // behind.
    if (lpDrawItemStruct->itemState & ODS_FOCUS) {
        CRect focus = client;
        focus.DeflateRect(1, 1);
        pDC->DrawFocusRect(&focus);
    }
}

int CNewHtmlCtrl::PageStep() const
{
    CRect client;
    GetClientRect(&client);
    // A page step keeps one line in view: 200 high with lines of 20 moves by 180. It never falls
    // below one line, even in a very low window.
    return std::max(m_nLineStep, static_cast<int>(client.Height()) - m_nLineStep);
}

void CNewHtmlCtrl::ScrollTo(int pos)
{
    // The limit belongs to the latest layout, so an outdated one is renewed before pos is clamped.
    EnsureLayout();
    pos = std::clamp(pos, 0, m_nScrollMax);
    if (pos == m_nScrollPos) return;
    m_nScrollPos = pos;
    SetScrollPos(SB_VERT, pos, TRUE);
    Invalidate(FALSE);
    UpdateWindow();
}

void CNewHtmlCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    switch (nSBCode) {
        case SB_LINEUP:
            ScrollTo(m_nScrollPos - m_nLineStep);
            break;
        case SB_LINEDOWN:
            ScrollTo(m_nScrollPos + m_nLineStep);
            break;
        case SB_PAGEUP:
            ScrollTo(m_nScrollPos - PageStep());
            break;
        case SB_PAGEDOWN:
            ScrollTo(m_nScrollPos + PageStep());
            break;
        case SB_TOP:
            ScrollTo(0);
            break;
        case SB_BOTTOM:
            ScrollTo(m_nScrollMax);
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            // The scroll message carries only 16 bits of position; kMaxPageHeight keeps every
            // position within them.
            ScrollTo(static_cast<int>(nPos));
            break;
        default:
            break;
    }
}

// Only a page with something to scroll takes the arrows; otherwise it is a text like a label,
// never a stop for the arrows nor a button that Enter would press.
UINT CNewHtmlCtrl::OnGetDlgCode()
{
    return (GetStyle() & WS_VSCROLL) ? DLGC_WANTARROWS : DLGC_STATIC;
}

void CNewHtmlCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const UINT code = ScrollCodeOfKey(nChar);
    // SB_ENDSCROLL stands for a key that does not scroll; such keys go to the button, as do all
    // keys when there is no bar.
    if (!(GetStyle() & WS_VSCROLL) || code == SB_ENDSCROLL) {
        CButton::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    OnVScroll(code, 0, nullptr);
}

BOOL CNewHtmlCtrl::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    if (!(GetStyle() & WS_VSCROLL)) return CButton::OnMouseWheel(nFlags, zDelta, pt);
    // One notch is WHEEL_DELTA and moves three lines. With lines of 20, a notch down adds 60 and
    // half a notch 30, because the division comes last.
    ScrollTo(m_nScrollPos - zDelta * 3 * m_nLineStep / WHEEL_DELTA);
    return TRUE;
}

void CNewHtmlCtrl::OnSize(UINT nType, int cx, int cy)
{
    CButton::OnSize(nType, cx, cy);
    // Showing or hiding the bar sends a size message of its own; handling it would start the
    // decision again and discard the layout just made.
    if (m_bRendering || m_bDecidingBar) return;
    m_bLayoutValid = FALSE;
    int fullWidth = 0, fullHeight = 0;
    DecideScrollBar(fullWidth, fullHeight);
}

int CNewHtmlCtrl::HitArea(CPoint point) const
{
    // The areas are in page coordinates, so the scroll position is added first. They are filled
    // from index 0, and the first empty rectangle ends the search.
    point.y += m_nScrollPos;
    for (int i = 0; i < kClickableAreas && !m_areaRects[i].IsRectEmpty(); ++i)
        if (m_areaRects[i].PtInRect(point)) return i;
    return -1;
}

void CNewHtmlCtrl::OnMouseMove(UINT, CPoint point)
{
    if (HitArea(point) >= 0 && m_hHandCursor) ::SetCursor(m_hHandCursor);
    Default();  // the button's own tracking of a press
}

BOOL CNewHtmlCtrl::OpenLink(int area)
{
    return OpenMarkupLink(m_areaKinds[area] == kAreaMail ? kLinkMail : kLinkWeb, m_areaTargets[area]);
}

void CNewHtmlCtrl::OnLButtonDown(UINT, CPoint point)
{
    // Reset at each press and set before Default, so the button's handling already finds the right
    // area. A press on a web or mail link opens it and returns, so the button never goes down for
    // it.
    m_nPressedArea = -1;
    const int area = HitArea(point);
    if (area >= 0) {
        if (m_hHandCursor) ::SetCursor(m_hHandCursor);
        if (m_areaKinds[area] == kAreaWeb || m_areaKinds[area] == kAreaMail) {
            OpenLink(area);
            return;
        }
        if (m_areaKinds[area] == kAreaButton) m_nPressedArea = area;
    }
    Default();
}

BOOL CNewHtmlCtrl::OnEraseBkgnd(CDC*)
{
    // DrawItem copies the finished page over the client area, so erasing first would only flicker.
    return TRUE;
}

void CNewHtmlCtrl::OnDestroy()
{
    CButton::OnDestroy();
    if (m_imageList.GetSafeHandle()) m_imageList.DeleteImageList();
    // The page goes with the window; the image list's handle is cleared too, so the destructor
    // does not free it twice.
    m_pageBitmap.DeleteObject();
}

void CNewHtmlCtrl::PostNcDestroy()
{
    CButton::PostNcDestroy();
    // Needs an object made with new, and must stay the last statement, since no member exists
    // after it.
    if (m_bAutoDelete) delete this;
}
