/*
 * Draws a flat push button with hover, focus, pressed and disabled looks, an optional icon and
 * formatting tags at the start of its caption. TrackHover keeps m_bHot in step with the mouse and
 * repaints when it changes; DrawItem builds the whole picture from that flag, the item state and
 * the two mode flags m_bLinkLook and m_bFrameless. The mouse handlers end with Default, so the
 * standard button still handles the press and sends the click. The embossed icon for the disabled
 * look is made when first needed and kept in m_greyIcon.
 */
#include "controls/notebox/FlatButton.h"

#include "controls/look/LookTables.h"
#include "core/text/Look.h"

namespace {
// Passed to GetThemeBitmapId, whose result serves here as a cursor resource id.
constexpr int kHandCursorRole = 0;
constexpr int kFocusRingRole = 51;
// RoundRect takes the width and height of the corner ellipse, so this is a diameter and not a
// radius.
constexpr int kCorner = 5;
constexpr int kIconSize = 16;
constexpr COLORREF kPressedLine = 0xBEBEBE;

// Shared by all buttons and loaded on the first TrackHover; while it is null, each later call
// tries again.
HCURSOR g_hHandCursor = nullptr;

// A ring of one pixel, without fill, rounded at look level 2 and above.
void Ring(CDC* pDC, const CRect& r, COLORREF color, BOOL rounded)
{
    CPen pen(PS_SOLID, 1, color);
    CPen* oldPen = pDC->SelectObject(&pen);
    CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    if (rounded)
        pDC->RoundRect(&r, CPoint(kCorner, kCorner));
    else
        pDC->Rectangle(&r);
    // The pen is a local and must leave the DC before it is destroyed.
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

// Averages each channel on its own and rounds down: 255 and 100 give 177.
COLORREF Mean(COLORREF a, COLORREF b)
{
    return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2,
               (GetBValue(a) + GetBValue(b)) / 2);
}
}  // namespace

BEGIN_MESSAGE_MAP(CNewButtonCtrl2, CButton)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CNewButtonCtrl2::CNewButtonCtrl2()
    : m_frameColor(GetThemeColor(25)),
      m_fillColor(GetThemeColor(20)),
      m_textColor(GetThemeColor(21)),
      m_disabledFrameColor(GetThemeColor(22)),
      m_disabledFillColor(GetThemeColor(23)),
      m_disabledTextColor(GetThemeColor(24)),
      m_hoverColor(GetThemeColor(26)),
      m_hoverTextColor(GetThemeColor(27))
{
}

// Without capture, no move message would arrive once the pointer is outside, and the button would
// stay hot. Capture is therefore held while the pointer is inside and released on the first point
// outside.
void CNewButtonCtrl2::TrackHover(int x, int y)
{
    if (!g_hHandCursor)
        g_hHandCursor =
            ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(GetThemeBitmapId(kHandCursorRole)));
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(CPoint(x, y))) {
        if (g_hHandCursor) ::SetCursor(g_hHandCursor);
        if (!m_bHot) {
            m_bHot = TRUE;
            SetCapture();
            RepaintNow(this);
        } else if (GetCapture() != this) {
            // Already hot, but capture was lost in the meantime, so it is taken again without a
            // repaint.
            SetCapture();
        }
    } else if (m_bHot) {
        m_bHot = FALSE;
        ::ReleaseCapture();
        RepaintNow(this);
    }
}

void CNewButtonCtrl2::OnMouseMove(UINT, CPoint point)
{
    TrackHover(point.x, point.y);
    Default();
}

void CNewButtonCtrl2::OnLButtonDown(UINT, CPoint point)
{
    TrackHover(point.x, point.y);
    Default();
}

void CNewButtonCtrl2::OnLButtonUp(UINT, CPoint)
{
    // The repaint has to precede Default, after which the object may no longer exist. The next
    // move inside the button makes it hot again.
    if (m_bHot) {
        m_bHot = FALSE;
        RepaintNow(this);
    }
    Default();  // the click notification; its handler may destroy the button
}

BOOL CNewButtonCtrl2::OnEraseBkgnd(CDC* pDC)
{
    // A framed button at level 2 and above skips erasing, since DrawItem fills its body; the other
    // looks are erased by the base class first.
    if (VisualStyleLevel() >= 2 && !m_bLinkLook && !m_bFrameless) return TRUE;
    return CButton::OnEraseBkgnd(pDC);
}

// Works in two passes: the icon is drawn on white to find its shape, then the shape is embossed on
// the fill colour. m_greyIcon must still be empty, which DrawItem checks. The icon and the colours
// are fixed in the bitmap from then on.
void CNewButtonCtrl2::MakeGreyIcon(CDC* pDC)
{
    CDC picture;
    if (!picture.CreateCompatibleDC(pDC)) return;
    CBitmap image;
    image.CreateCompatibleBitmap(pDC, kIconSize, kIconSize);
    CBitmap* old = picture.SelectObject(&image);
    picture.FillSolidRect(0, 0, kIconSize, kIconSize, RGB(255, 255, 255));
    GetSharedImageList().Draw(&picture, m_nIconIndex, CPoint(0, 0), ILD_TRANSPARENT);
    bool foreground[kIconSize][kIconSize] = {};
    const COLORREF corner = picture.GetPixel(0, 0);
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) {
            const COLORREF c = picture.GetPixel(x, y);
            // Pixels that match the top left corner or are pure white count as background.
            foreground[y][x] = c != corner && c != RGB(255, 255, 255);
        }
    // Frees the first bitmap from the DC, so that it can be deleted and the DC used for the
    // second.
    picture.SelectObject(old);

    m_greyIcon.CreateCompatibleBitmap(pDC, kIconSize, kIconSize);
    old = picture.SelectObject(&m_greyIcon);
    picture.FillSolidRect(0, 0, kIconSize, kIconSize, m_fillColor);
    const COLORREF highlight = ::GetSysColor(COLOR_3DHILIGHT), shadow = ::GetSysColor(COLOR_3DSHADOW);
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x)
            if (foreground[y][x] && x + 1 < kIconSize && y + 1 < kIconSize)
                picture.SetPixel(x + 1, y + 1, highlight);
    // Drawn after the highlight so that the shadow wins where they overlap. A shape pixel at (3,
    // 3) puts a highlight at (4, 4), which is overwritten if (4, 4) belongs to the shape too.
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x)
            if (foreground[y][x]) picture.SetPixel(x, y, shadow);
    picture.SelectObject(old);
}

void CNewButtonCtrl2::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect r(lpDrawItemStruct->rcItem);
    const int saved = pDC->SaveDC();
    const BOOL rounded = VisualStyleLevel() >= 2;
    LPCTSTR face = rounded ? "Ms Shell Dlg" : "Ms Sans Serif";
    if (CFont* own = GetFont()) pDC->SelectObject(own);

    CString text;
    GetWindowText(text);
    // The tags are tested in this fixed order: left, big, b. The big one has an effect only
    // together with bold or the link look, as no other case builds a font.
    const BOOL left = CutLeadingTag(text, "<left>");
    const BOOL big = CutLeadingTag(text, "<big>");
    const BOOL bold = CutLeadingTag(text, "<b>");

    CFont font;
    if (bold || m_bLinkLook) {
        // Serves only to turn the point size into a LOGFONT and is never selected, so it may end
        // with this block; the font made from it must last until RestoreDC.
        CFont sized;
        sized.CreatePointFont(big ? 100 : 80, face, pDC);
        LOGFONT lf{};
        sized.GetLogFont(&lf);
        lf.lfWeight = FW_BOLD;
        lf.lfUnderline = static_cast<BYTE>(m_bLinkLook ? 1 : 0);
        font.CreateFontIndirect(&lf);
        pDC->SelectObject(&font);
    }

    const BOOL disabled = (lpDrawItemStruct->itemState & ODS_DISABLED) != 0;
    COLORREF textColor = m_bHot ? m_hoverTextColor : m_textColor;
    // Comes after the hover choice, so a disabled button never shows the hover text colour.
    if (disabled) textColor = m_disabledTextColor;
    // A disabled frameless button keeps its normal fill, and only its text and icon change.
    const BOOL greyed = disabled && !m_bFrameless;
    const COLORREF fill = greyed ? m_disabledFillColor : m_fillColor;
    const COLORREF frame = greyed ? m_disabledFrameColor : m_frameColor;

    CPen framePen(PS_SOLID, 1, frame);
    CBrush fillBrush;
    fillBrush.CreateSolidBrush(fill);
    if (m_bLinkLook || m_bFrameless) {
        pDC->FillSolidRect(&r, fill);
    } else {
        // The ring follows the focus state, so that it goes with the focus and stays through
        // the repaints while the button keeps it.
        if (lpDrawItemStruct->itemState & ODS_FOCUS) {
            Ring(pDC, r, GetThemeColor(kFocusRingRole), rounded);
            // Everything after this is placed inside the ring, one pixel further in.
            r.DeflateRect(1, 1);
        }
        pDC->SelectObject(&framePen);
        pDC->SelectObject(&fillBrush);
        if (rounded)
            pDC->RoundRect(&r, CPoint(kCorner, kCorner));
        else
            pDC->Rectangle(&r);
    }

    if (!m_bLinkLook) {
        if (lpDrawItemStruct->itemState & ODS_SELECTED) {
            // The two offsets together move the icon and text 2 pixels right and down, with the
            // grey line along the top and left drawn between them.
            r.OffsetRect(1, 1);
            CPen pressed(PS_SOLID, 1, kPressedLine);
            CPen* oldPen = pDC->SelectObject(&pressed);
            pDC->MoveTo(r.right - 2, r.top);
            pDC->LineTo(r.left, r.top);
            pDC->LineTo(r.left, r.bottom - 1);
            pDC->SelectObject(oldPen);
            r.OffsetRect(1, 1);
        } else if (m_bHot && !disabled) {
            // The inner ring is halfway between the hover and fill colours, which softens the edge
            // towards the body.
            Ring(pDC, CRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1), m_hoverColor, rounded);
            Ring(pDC, CRect(r.left + 2, r.top + 2, r.right - 2, r.bottom - 2),
                 Mean(m_hoverColor, m_fillColor), rounded);
        }
    }

    if (m_nIconIndex >= 0) {
        const int cx = pDC->GetTextExtent(text).cx;
        // Puts the icon 4 pixels before the centred text: in a width of 100 with text 40 wide, the
        // text starts at 30 and the icon covers 10 to 25.
        CPoint at(r.left + (r.Width() - cx) / 2 - 20, r.top + (r.Height() - kIconSize) / 2);
        if (left) {
            at.x = r.left + 4;
            // The text then starts at 28, with the icon ending at 20.
            r.left += 24;
        }
        if (disabled) {
            if (!m_greyIcon.GetSafeHandle()) MakeGreyIcon(pDC);
            m_greyIcon.DrawStretched(pDC, CRect(at.x, at.y, at.x + kIconSize, at.y + kIconSize));
        } else {
            GetSharedImageList().Draw(pDC, m_nIconIndex, at, ILD_TRANSPARENT);
        }
    }

    if (!text.IsEmpty()) {
        pDC->SetTextColor(textColor);
        pDC->SetBkMode(TRANSPARENT);
        CRect textRect(r.left + 4, r.top, r.right - 4, r.bottom);
        pDC->DrawText(text, &textRect, DT_SINGLELINE | DT_VCENTER | (left ? DT_LEFT : DT_CENTER));
    }
    // Takes the local font, pen and brush out of the DC before their destructors run.
    pDC->RestoreDC(saved);
}
