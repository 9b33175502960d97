/*
 * Paints a button as a small marked-up label and lets a press through only where its link lies.
 * DrawItem fills the background, draws the optional icon, has RenderText measure the text, shifts
 * the area for the alignment and calls RenderText again to draw. RenderText takes tokens from
 * TakeToken and moves one line box along and down. It leaves the link's place in m_linkRect and
 * the line height in m_nLineHeight, which the mouse handlers read through HitTestLink, so a hit
 * refers to the latest layout.
 */
#include "controls/markup/HtmlTextCtrl.h"

#include "controls/look/DrawHelpers.h"
#include "controls/look/LookTables.h"
#include "core/text/Look.h"

#include <memory>

namespace {

constexpr int kLinkColorRole = 44;
constexpr int kRuleColorRole = 58;
constexpr int kLinkCursorRole = 0;
constexpr int kMargin = 4;
constexpr int kImageSize = 32;
constexpr int kImageColumn = 38;
constexpr int kRuleHeight = 4;

struct TagName
{
    const char* tag;
    int id;
};
constexpr TagName kTags[] = {
    {"<b>", CHtmlTextCtrl::kBold},      {"</b>", CHtmlTextCtrl::kBoldEnd},
    {"<u>", CHtmlTextCtrl::kUnderline}, {"</u>", CHtmlTextCtrl::kUnderlineEnd},
    {"<link>", CHtmlTextCtrl::kLink},   {"</link>", CHtmlTextCtrl::kLinkEnd},
    {"<big>", CHtmlTextCtrl::kBig},     {"</big>", CHtmlTextCtrl::kBigEnd},
    {"<br>", CHtmlTextCtrl::kBreak},    {"<line>", CHtmlTextCtrl::kLine},
};

// The font being drawn with: created anew from the working LOGFONT at every change, selected,
// and the one before it freed once it is no longer selected.
class WorkingFont
{
public:
    explicit WorkingFont(CDC* pDC) : m_pDC(pDC) {}
    void Select(const LOGFONT& lf)
    {
        // RenderText passes Log() back in, so lf may be m_logFont itself; changing one field
        // through Log() thus keeps all the others.
        m_logFont = lf;
        auto font = std::make_unique<CFont>();
        font->CreateFontIndirect(&m_logFont);
        m_pDC->SelectObject(font.get());
        m_font = std::move(font);
    }
    LOGFONT& Log() { return m_logFont; }

private:
    CDC* m_pDC;
    LOGFONT m_logFont{};
    std::unique_ptr<CFont> m_font;
};

LOGFONT PointFontLog(int tenths, LPCTSTR face, CDC* pDC)
{
    CFont font;
    font.CreatePointFont(tenths, face, pDC);
    LOGFONT lf{};
    font.GetLogFont(&lf);
    return lf;
}

}  // namespace

BEGIN_MESSAGE_MAP(CHtmlTextCtrl, CButton)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CHtmlTextCtrl::CHtmlTextCtrl()
    : m_linkColor(GetThemeColor(kLinkColorRole)),
      m_ruleColor(GetThemeColor(kRuleColorRole)),
      m_linkRect(0, 0, 0, 0),
      m_hLinkCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(GetThemeBitmapId(kLinkCursorRole))))
{
}

CHtmlTextCtrl::~CHtmlTextCtrl()
{
    if (m_imageList.GetSafeHandle()) m_imageList.DeleteImageList();
}

// Splits off either a run of text or one whole tag, and each TRUE moves pos forward, which ends
// the loop in RenderText. Errors come back as kText, so they are drawn like words. A second blank
// in a row becomes a token of its own.
BOOL CHtmlTextCtrl::TakeToken(const CString& text, int& pos, CString& token, int& id)
{
    id = kText;
    token.Empty();
    const int length = text.GetLength();
    if (pos >= length) return FALSE;

    int end = pos;
    while (end < length && text[end] != '<' && text[end] != ' ') ++end;
    if (end < length && text[end] == ' ') ++end;  // a word takes one blank with it
    if (end > pos) {
        token = text.Mid(pos, end - pos);
        pos = end;
        return TRUE;
    }

    const int close = text.Find('>', pos);
    if (close < 0) {
        token = "(error: missing endtag)";
        pos = length;
        return TRUE;
    }
    token = text.Mid(pos, close + 1 - pos);
    pos = close + 1;
    for (const TagName& t : kTags) {
        if (token.CompareNoCase(t.tag) == 0) {
            id = t.id;
            return TRUE;
        }
    }
    // Format writes into token, so the tag it quotes must be a separate copy.
    CString tag = token;
    token.Format("(error: unknown token \"%s\")", tag);
    return TRUE;
}

BOOL CHtmlTextCtrl::NextToken(CString& token, CString& rest, int& id)
{
    int pos = 0;
    if (!TakeToken(rest, pos, token, id)) return FALSE;
    rest = rest.Mid(pos);
    return TRUE;
}

// The left edge of box is where the next word goes, its top and bottom are the current line.
// Measuring and drawing take the same path and differ only in the drawing calls, so the heights
// agree. Empty text still returns one line height.
int CHtmlTextCtrl::RenderText(CDC* pDC, RECT rect, BOOL measureOnly)
{
    const BOOL enabled = !m_hWnd || IsWindowEnabled();
    const COLORREF linkColor = enabled || VisualStyleLevel() < 3 ? m_linkColor : m_disabledLinkColor;
    LPCTSTR face = VisualStyleLevel() >= 2 ? "Ms Shell Dlg" : "Ms Sans Serif";

    const int saved = pDC->SaveDC();
    m_linkRect.SetRectEmpty();
    if (m_pLayout) m_pLayout->clear();

    WorkingFont font(pDC);
    font.Select(PointFontLog(100, face, pDC));
    // The 10 point font sets the height for all lines, so big and normal words share it; at least
    // 1 keeps the strips in HitTestLink moving.
    m_nLineHeight = std::max(1, static_cast<int>(pDC->GetTextExtent("Abq", 3).cy));
    font.Select(PointFontLog(80, face, pDC));

    CPen pen(PS_SOLID, 1, m_ruleColor);
    CPen* oldPen = pDC->SelectObject(&pen);
    COLORREF textColor = m_textColor;
    pDC->SetTextColor(textColor);
    pDC->SetBkMode(TRANSPARENT);

    const int left = rect.left + kMargin;
    const int right = rect.right - kMargin;
    CRect box(left, rect.top, right, rect.top + m_nLineHeight);
    BOOL big = FALSE;
    BOOL afterRule = FALSE;  // text after a rule starts a line below it
    const auto nextLine = [&] {
        box.SetRect(left, box.bottom, right, box.bottom + m_nLineHeight);
        afterRule = FALSE;
    };

    CString text;
    if (m_hWnd) GetWindowText(text);
    CString token;
    int id = kText;
    for (int pos = 0; TakeToken(text, pos, token, id);) {
        switch (id) {
            case kText: {
                if (afterRule) nextLine();
                const int cx = pDC->GetTextExtent(token).cx;
                // A word moves down only if it would fit on an empty line. With rect from 0 to
                // 200, left is 4 and right 196: a word of 60 at 150 has 46 left and wraps, one of
                // 192 or more stays and is clipped by DrawText.
                if (cx > box.right - box.left && cx < right - left) nextLine();
                CRect wordRect = box;
                if (!big) wordRect.top += 2;
                if (!measureOnly)
                    pDC->DrawText(token, &wordRect, DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP);
                if (m_pLayout)
                    m_pLayout->push_back({MarkupPieceKind::Word, token, wordRect,
                                          static_cast<int>(font.Log().lfWeight), font.Log().lfUnderline != 0,
                                          big ? 10 : 8, textColor});
                box.left += cx;
                break;
            }
            case kBold:
            case kBoldEnd:
                font.Log().lfWeight = id == kBold ? FW_BOLD : FW_NORMAL;
                font.Select(font.Log());
                break;
            case kUnderline:
            case kUnderlineEnd:
                font.Log().lfUnderline = id == kUnderline;
                font.Select(font.Log());
                break;
            case kLink:
                font.Log().lfUnderline = TRUE;
                font.Select(font.Log());
                // The link starts where the next word would go, and its end is taken the same way
                // at the closing tag. A later link overwrites this one. After a wrap the end can
                // lie left of the start.
                m_linkRect.left = box.left;
                m_linkRect.top = box.top;
                textColor = linkColor;
                pDC->SetTextColor(textColor);
                break;
            case kLinkEnd:
                font.Log().lfUnderline = FALSE;
                font.Select(font.Log());
                m_linkRect.right = box.left;
                m_linkRect.bottom = box.bottom;
                textColor = m_textColor;
                pDC->SetTextColor(textColor);
                break;
            case kBig:
            case kBigEnd: {
                // The new size starts from a fresh LOGFONT, so weight and underline are carried
                // over; bold text stays bold when it grows.
                LOGFONT lf = PointFontLog(id == kBig ? 100 : 80, face, pDC);
                lf.lfWeight = font.Log().lfWeight;
                lf.lfUnderline = font.Log().lfUnderline;
                font.Select(lf);
                big = id == kBig;
                break;
            }
            case kBreak:
                nextLine();
                break;
            case kLine:
                // The rule ignores the margins and takes 4 pixels below the current line. With a
                // first line from 0 to 16, box becomes 16 to 20, the line is drawn at 18 and the
                // next text runs from 20 to 36.
                box.SetRect(left - kMargin, box.bottom, right + kMargin, box.bottom + kRuleHeight);
                if (!measureOnly) {
                    pDC->MoveTo(box.left, box.top + 2);
                    pDC->LineTo(box.right, box.top + 2);
                }
                if (m_pLayout)
                    m_pLayout->push_back({MarkupPieceKind::Rule, CString(),
                                          CRect(box.left, box.top + 2, box.right, box.top + 3), 400, FALSE, 0,
                                          m_ruleColor});
                afterRule = TRUE;
                break;
        }
    }

    // The pen and the working font must leave the context before the locals that own them are
    // destroyed; RestoreDC brings back the caller's font.
    pDC->SelectObject(oldPen);
    pDC->RestoreDC(saved);
    return box.bottom - rect.top;
}

BOOL CHtmlTextCtrl::LoadIconStrip()
{
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(m_nIconStripId)) return FALSE;
    BITMAP info{};
    bitmap.GetBitmap(&info);
    const UINT depth = info.bmBitsPixel >= 24 ? ILC_COLOR24 : ILC_COLOR4;
    if (!m_imageList.Create(kImageSize, kImageSize, depth | ILC_MASK, info.bmWidth / kImageSize, 4))
        return FALSE;
    m_imageList.Add(&bitmap, kImageMaskColor);
    bitmap.DeleteObject();
    m_imageList.SetBkColor(m_backColor);
    return TRUE;
}

void CHtmlTextCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect client;
    GetClientRect(&client);
    const int saved = pDC->SaveDC();

    if (m_bGradient)
        DrawGradientRect(pDC, client, m_backColor, 0xFFFFFF, 0);
    else
        pDC->FillSolidRect(&client, m_backColor);

    CString text;
    GetWindowText(text);
    CRect area = client;
    // The icon column is kept even when m_nImageIndex is negative. If the strip cannot be loaded,
    // only the background is painted, and the next paint tries again.
    if (m_nIconStripId != 0) {
        if (!m_imageList.GetSafeHandle() && !LoadIconStrip()) {
            pDC->RestoreDC(saved);
            return;
        }
        if (m_nImageIndex >= 0) {
            int y = client.top;
            if (client.Height() > kImageSize) y += (client.Height() - kImageSize) / 2;
            m_imageList.Draw(pDC, m_nImageIndex, CPoint(0, y), ILD_NORMAL);
        }
        area.left += kImageColumn;
    }

    // Measured once per text, on this very context: nothing here asks for another paint.
    if (text != m_measuredText || m_nMeasuredHeight == 0) {
        m_nMeasuredHeight = RenderText(pDC, area, TRUE);
        m_measuredText = text;
    }
    const int available = area.Height();
    // Bottom wins when both flags are set. With 100 available and 36 measured, bottom moves the
    // top by 63 and centre by 32; text that does not fit starts at the top.
    if (m_bAlignBottom && m_nMeasuredHeight < available)
        area.top += available - m_nMeasuredHeight - 1;
    else if (m_bCentre && m_nMeasuredHeight < available)
        area.top += (available - m_nMeasuredHeight) / 2;
    // This pass also replaces the link place left by measuring, which did not know the shift.
    RenderText(pDC, area, FALSE);

    pDC->RestoreDC(saved);
}

// An end left of the start means the link wrapped, and it is tested as one strip per line. With
// line height 16, start 120,0, end 40,32 and a client 200 wide, the strips are 120 to 200 in the
// first line and 0 to 40 in the second.
BOOL CHtmlTextCtrl::HitTestLink(int x, int y)
{
    const CRect& link = m_linkRect;
    if (link.right - link.left == 0) return FALSE;
    const CPoint p(x, y);
    if (link.left <= link.right) return link.PtInRect(p);
    // The strips move down by the line height; with zero the loop below would not end.
    if (m_nLineHeight <= 0) return FALSE;

    CRect client;
    GetClientRect(&client);
    CRect strip(link.left, link.top, client.right, link.top + m_nLineHeight);
    if (strip.PtInRect(p)) return TRUE;
    while (strip.bottom < link.bottom && strip.top <= client.bottom) {
        const int top = strip.bottom;
        const int bottom = top + m_nLineHeight;
        strip.SetRect(client.left, top, bottom >= link.bottom ? link.right : client.right, bottom);
        if (strip.PtInRect(p)) return TRUE;
    }
    return FALSE;
}

void CHtmlTextCtrl::OnMouseMove(UINT, CPoint point)
{
    if (m_hLinkCursor && HitTestLink(point.x, point.y)) ::SetCursor(m_hLinkCursor);
    Default();
}

void CHtmlTextCtrl::OnLButtonDown(UINT, CPoint point)
{
    if (HitTestLink(point.x, point.y)) Default();
}

BOOL CHtmlTextCtrl::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CHtmlTextCtrl::OnDestroy()
{
    CButton::OnDestroy();
    // DeleteImageList clears the handle, so the destructor then finds nothing left to free.
    if (m_imageList.GetSafeHandle()) m_imageList.DeleteImageList();
}

void CHtmlTextCtrl::PostNcDestroy()
{
    CButton::PostNcDestroy();
    // With m_bAutoDelete set the object must have come from new, and nothing may touch a member
    // after this.
    if (m_bAutoDelete) delete this;
}
