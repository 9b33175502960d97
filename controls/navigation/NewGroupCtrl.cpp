/*
 * Paints one collapsible group and turns mouse input into messages for its parent. Changes to the
 * items or the size only set m_bDirty; Measure works out the word-wrapped heights once, when
 * GetHeight, HitTest or DrawItem next needs them. Painting and hit testing then both step down the
 * same m_itemHeight values from kItemsTop, so they agree on where an item lies. The control never
 * flips m_bCollapsed itself: it posts its control id, and the parent changes the state and resizes
 * it. That id therefore has to stay equal to the group's index in the owning list.
 */
#include "controls/navigation/NewGroupCtrl.h"

#include "controls/look/LookTables.h"
#include "core/lang/LangString.h"
#include "core/text/Look.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CNewGroupCtrl, CButton)
ON_WM_DESTROY()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {

constexpr int kGap = 8;
constexpr int kItemsTop = kGroupHeaderHeight + kGap;  // 32
constexpr int kBelowItems = 4;
constexpr int kHitLeft = 34;
constexpr int kImageLeft = 10;
constexpr int kTextLeft = 34;
constexpr int kTextRightInset = 4;
// Measuring uses one pixel less on each side than drawing (35 and 5 against 34 and 4).
constexpr int kMeasureLeft = 35;
constexpr int kMeasureRightInset = 5;
constexpr int kMinTextHeight = 16;
constexpr int kItemPadding = 6;
// CreatePointFont counts in tenths of a point, so this is 8 points.
constexpr int kPointTenths = 80;

// The toggle box of the header, in client coordinates.
CRect ToggleBox(const CRect& client)
{
    // 16 pixels square. With a client 200 wide, x 180 to 195 and y 3 to 18 are inside, because
    // PtInRect leaves out the right and bottom edges.
    return CRect(client.right - 20, client.top + 3, client.right - 4, client.top + 19);
}

// A 16 x 16 image list with mask from a strip, 24-bit for a strip of more than 23 bits per pixel;
// FALSE (list untouched) when the bitmap does not load.
BOOL LoadStrip(CImageList& list, UINT nBitmapId, UINT colorFlags)
{
    CBitmap strip;
    if (nBitmapId == 0 || !strip.LoadBitmap(nBitmapId)) return FALSE;
    // The new list is completed in a local object and handed over only at the end, so each early
    // return leaves the caller's old images in place and frees the half-made list.
    CImageList fresh;
    BITMAP info{};
    strip.GetBitmap(&info);
    if (info.bmBitsPixel > 23 || info.bmPlanes == 3) colorFlags = ILC_COLOR24;
    // The width gives the initial image count: a strip 160 pixels wide starts with 10 images. The
    // lower bound of 1 covers a strip narrower than 16.
    if (!fresh.Create(16, 16, colorFlags | ILC_MASK, std::max(1, static_cast<int>(info.bmWidth / 16)), 4)) return FALSE;
    if (fresh.Add(&strip, kImageMaskColor) < 0) return FALSE;
    if (list.GetSafeHandle()) list.DeleteImageList();
    list.Attach(fresh.Detach());
    return TRUE;
}

const char* ItemFace()
{
    return VisualStyleLevel() < 2 ? "MS Sans Serif" : "Ms Shell Dlg";
}

}  // namespace

CNewGroupCtrl::CNewGroupCtrl()
    : m_itemBackColor(GetThemeColor(11)),
      m_frameColor(GetThemeColor(12)),
      m_unusedColor(GetThemeColor(13)),
      m_itemTextColor(GetThemeColor(14)),
      m_hotTextColor(GetThemeColor(15)),
      m_headerBackColor(GetThemeColor(16)),
      m_headerTextColor(GetThemeColor(17))
{
    // Zero would be a real image index, so unused slots need -1, which DrawItems takes as no
    // image.
    std::fill(std::begin(m_itemImage), std::end(m_itemImage), -1);
}

CNewGroupCtrl::~CNewGroupCtrl() = default;

void CNewGroupCtrl::SetItemImages(UINT nBitmapId, int nColorDepth)
{
    const UINT flags = nColorDepth == 256 ? ILC_COLOR8 : nColorDepth == 24 ? ILC_COLOR24 : ILC_COLOR4;
    LoadStrip(m_itemImages, nBitmapId, flags);
}

void CNewGroupCtrl::SetHeaderResources(UINT nCursorId, UINT nBitmapId)
{
    m_nHandCursorId = nCursorId;
    // LoadCursor returns a shared cursor, so nothing here has to destroy it.
    m_hHandCursor = nCursorId ? ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(nCursorId)) : nullptr;
    LoadStrip(m_headerImages, nBitmapId, ILC_COLOR24);
}

// Neither measures nor repaints. The height stays 0 until the next Measure, and the owner has to
// trigger the redraw.
int CNewGroupCtrl::AddItem(const CString& text, int nImage, int nCommand)
{
    if (m_nCount >= kMaxGroupItems) return -1;
    const int n = m_nCount++;
    m_itemText[n] = text;
    m_itemImage[n] = nImage;
    m_itemCommand[n] = nCommand;
    m_itemHeight[n] = 0;
    m_bDirty = 1;
    return n;
}

int CNewGroupCtrl::AddItemById(UINT nStringId, int nImage, int nCommand)
{
    CLangString text;
    text.LoadString(nStringId);
    return AddItem(text, nImage, nCommand);
}

// Closes the gap in all four parallel arrays, which must stay in step, then resets the freed last
// slot. Removing item 1 of 4 moves items 2 and 3 to 1 and 2. Indices a caller has kept for later
// items are out of date afterwards.
BOOL CNewGroupCtrl::RemoveItem(int nItem)
{
    if (!ValidItem(nItem)) return FALSE;
    for (int i = nItem; i + 1 < m_nCount; ++i) {
        m_itemText[i] = m_itemText[i + 1];
        m_itemImage[i] = m_itemImage[i + 1];
        m_itemCommand[i] = m_itemCommand[i + 1];
        m_itemHeight[i] = m_itemHeight[i + 1];
    }
    --m_nCount;
    m_itemText[m_nCount].Empty();
    m_itemImage[m_nCount] = -1;
    m_itemCommand[m_nCount] = 0;
    m_itemHeight[m_nCount] = 0;
    // A hot or pressed index that now lies past the last item is dropped, so that it cannot name
    // an empty slot.
    if (m_nHot >= m_nCount) m_nHot = -1;
    if (m_nPressed >= m_nCount) m_nPressed = -1;
    m_bDirty = 1;
    return TRUE;
}

// DT_CALCRECT draws nothing: it keeps the width and extends the rectangle to the wrapped text. A
// one-line text 13 high is raised to 16 and becomes an item of 22; a text 39 high gives 45. The
// result holds only for this client width, which is why OnSize sets the dirty flag again.
void CNewGroupCtrl::Measure(CDC* pDC, const CRect& client)
{
    CFont font;
    font.CreatePointFont(kPointTenths, "MS Sans Serif", pDC);
    CFont* old = pDC->SelectObject(&font);
    m_charSize = pDC->GetTextExtent("X", 1);
    m_nItemsHeight = 0;
    for (int i = 0; i < m_nCount; ++i) {
        CRect r(client.left + kMeasureLeft, 0, client.right - kMeasureRightInset, 0);
        pDC->DrawText(m_itemText[i], &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        m_itemHeight[i] = std::max(r.Height(), kMinTextHeight) + kItemPadding;
        m_nItemsHeight += m_itemHeight[i];
    }
    pDC->SelectObject(old);
    m_bDirty = 0;
}

void CNewGroupCtrl::MeasureIfDirty()
{
    // Without a window there is no client width to wrap to, so the flag stays set for a later
    // call.
    if (!m_bDirty || !m_hWnd) return;
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    Measure(&dc, client);
}

int CNewGroupCtrl::GetHeight()
{
    if (!m_hWnd) return 0;
    if (m_bCollapsed) return kGroupHeaderHeight;
    MeasureIfDirty();
    // Two items of 22 give 44 + 32 + 4 = 80.
    return m_nItemsHeight + kItemsTop + kBelowItems;
}

void CNewGroupCtrl::SetTop(int y)
{
    if (!m_hWnd) return;
    CRect r;
    GetWindowRect(&r);
    // MoveWindow takes a child's position in the parent's client coordinates, while GetWindowRect
    // reports screen coordinates.
    if (CWnd* parent = GetParent()) parent->ScreenToClient(&r);
    if (y != -1) r.MoveToY(y);
    MoveWindow(r.left, r.top, r.Width(), GetHeight(), TRUE);
}

// The image column left of x = 34 does not count as part of an item. A window at its collapsed
// height of 24 gives -1 for every point, since the items start at 32. Ranges are half open: with
// two items of 22, y = 53 is the first and y = 54 the second.
int CNewGroupCtrl::HitTest(CPoint point)
{
    if (!m_hWnd) return -1;
    CRect client;
    GetClientRect(&client);
    CRect items = client;
    items.top += kItemsTop;
    items.left += kHitLeft;
    if (!items.PtInRect(point)) return -1;
    MeasureIfDirty();
    int y = client.top + kItemsTop;
    for (int i = 0; i < m_nCount; ++i) {
        if (point.y >= y && point.y < y + m_itemHeight[i]) return i;
        y += m_itemHeight[i];
    }
    return -1;
}

void CNewGroupCtrl::SetHot(int nItem)
{
    if (nItem == m_nHot) return;
    m_nHot = nItem;
    if (!m_hWnd) return;
    // No erasing is needed, because DrawItem repaints the area and OnEraseBkgnd does nothing.
    Invalidate(FALSE);
    UpdateWindow();
}

// Relies on heights already measured by DrawItem. Each row fills its own background, short of the
// sides by one pixel, or two from level 3 on, so that the frame drawn earlier survives.
void CNewGroupCtrl::DrawItems(CDC* pDC, const CRect& client)
{
    const int level = VisualStyleLevel();
    const int inset = level >= 3 ? 1 : 0;
    CPointFontPair fonts(pDC, kPointTenths, ItemFace());
    CFont underlined;
    LOGFONT lf{};
    fonts.normal.GetLogFont(&lf);
    lf.lfUnderline = TRUE;
    underlined.CreateFontIndirect(&lf);
    CFont* old = pDC->SelectObject(&fonts.normal);
    pDC->SetBkColor(m_itemBackColor);
    pDC->SetBkMode(OPAQUE);
    // Centres one line in the smallest row of 22: a character height of 13 gives an offset of 4.
    // Further lines of a wrapped text run down from there.
    const int textTop = std::max(1, (22 - static_cast<int>(m_charSize.cy)) / 2);
    int y = client.top + kItemsTop;
    for (int i = 0; i < m_nCount; ++i) {
        const CRect item(client.left + 1 + inset, y, client.right - 1 - inset, y + m_itemHeight[i]);
        pDC->FillSolidRect(&item, m_itemBackColor);
        if (m_itemImage[i] >= 0 && m_itemImages.GetSafeHandle())
            m_itemImages.Draw(pDC, m_itemImage[i], CPoint(client.left + kImageLeft, y + (item.Height() - 16) / 2),
                              ILD_TRANSPARENT);
        const bool hot = i == m_nHot;
        pDC->SelectObject(hot ? &underlined : &fonts.normal);
        pDC->SetTextColor(hot ? m_hotTextColor : m_itemTextColor);
        CRect text(client.left + kTextLeft, y + textTop, client.right - kTextRightInset, item.bottom);
        pDC->DrawText(m_itemText[i], &text, DT_WORDBREAK | DT_NOPREFIX);
        y += m_itemHeight[i];
    }
    // The fonts are locals and must be out of the DC before they are destroyed.
    pDC->SelectObject(old);
}

void CNewGroupCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect client;
    GetClientRect(&client);
    // Has to come first: the fill below the items and DrawItems both use the measured heights.
    if (m_bDirty) Measure(pDC, client);
    const CRect header(client.left + 1, client.top, client.right - 1, client.top + kGroupHeaderHeight);
    const bool classic = VisualStyleLevel() < 3;
    // Declared before SaveDC so that they outlive their selection.
    CFont title, bold;
    title.CreatePointFont(kPointTenths, classic ? "MS Sans Serif" : ItemFace(), pDC);
    CreateBoldTwin(title, bold);
    CBrush frame(m_frameColor), fill(m_itemBackColor);
    CPen pen(PS_SOLID, 1, m_frameColor);
    const int saved = pDC->SaveDC();
    CRect text(header.left + 10, header.top, header.right, header.bottom);
    CPoint image(header.right - 20, header.top + 3);
    if (classic) {
        if (!m_bCollapsed) {
            // The strips above and below the items span the full width, so they are filled before
            // the frame is drawn over their ends.
            pDC->FillSolidRect(CRect(client.left, header.bottom, client.right, header.bottom + kGap), m_itemBackColor);
            const int below = client.top + kItemsTop + m_nItemsHeight;
            if (below < client.bottom)
                pDC->FillSolidRect(CRect(client.left, below, client.right, client.bottom), m_itemBackColor);
        }
        pDC->FrameRect(&client, &frame);
        pDC->FillSolidRect(&header, m_headerBackColor);
        pDC->SelectObject(&bold);
    } else {
        pDC->FillSolidRect(&client, m_headerBackColor);
        pDC->SelectObject(&pen);
        pDC->SelectObject(&fill);
        pDC->RoundRect(client.left, header.bottom, client.right, client.bottom, 10, 10);
        pDC->SelectObject(&title);
        text.bottom -= 3;
        image.y = header.bottom - 19;
    }
    pDC->SetTextColor(m_headerTextColor);
    pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(m_strTitle, &text, DT_SINGLELINE | DT_NOPREFIX | (classic ? DT_VCENTER : DT_BOTTOM));
    if (m_headerImages.GetSafeHandle()) m_headerImages.Draw(pDC, m_bCollapsed ? 0 : 1, image, ILD_TRANSPARENT);
    // Takes the local fonts, pen and brush out of the DC, and DrawItems starts from the DC's
    // original state.
    pDC->RestoreDC(saved);
    if (!m_bCollapsed) DrawItems(pDC, client);
}

void CNewGroupCtrl::PostToParent(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Posted rather than sent, so the parent reacts after the mouse handler has returned, even if
    // its reaction destroys this control.
    if (CWnd* parent = GetParent()) parent->PostMessage(message, wParam, lParam);
}

BOOL CNewGroupCtrl::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CNewGroupCtrl::OnSize(UINT nType, int cx, int cy)
{
    CButton::OnSize(nType, cx, cy);
    m_bDirty = 1;
}

void CNewGroupCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point)) {
        // Capture keeps the moves coming once the pointer has left the window; the first one
        // outside releases it and, with no button down, clears the hot item.
        if (::GetCapture() != m_hWnd) SetCapture();
    } else if (::GetCapture() == m_hWnd) {
        ReleaseCapture();
    }
    // While the left button is held the hot item stays as the press set it.
    if (nFlags & MK_LBUTTON) return;
    const int item = HitTest(point);
    SetHot(item);
    if (item >= 0 && m_hHandCursor) ::SetCursor(m_hHandCursor);
}

// CButton's handler is not called, so the press does not start the standard button click; the
// posted messages take its place.
void CNewGroupCtrl::OnLButtonDown(UINT, CPoint point)
{
    m_nPressed = HitTest(point);
    SetHot(m_nPressed);
    if (m_nPressed >= 0) {
        if (m_hHandCursor) ::SetCursor(m_hHandCursor);
        return;
    }
    CRect client;
    GetClientRect(&client);
    if (ToggleBox(client).PtInRect(point)) PostToParent(WM_GROUP_TOGGLE, GetDlgCtrlID(), 0);
}

void CNewGroupCtrl::OnLButtonUp(UINT, CPoint point)
{
    const int item = HitTest(point);
    SetHot(item);
    // A release counts only for the press that began here: a press elsewhere dragged in, or a
    // second release, posts nothing.
    const int pressed = m_nPressed;
    m_nPressed = -1;
    if (item >= 0 && item == pressed) PostToParent(WM_GROUP_ITEM_CLICKED, GetDlgCtrlID(), item);
}

void CNewGroupCtrl::OnDestroy()
{
    if (m_itemImages.GetSafeHandle()) m_itemImages.DeleteImageList();
    if (m_headerImages.GetSafeHandle()) m_headerImages.DeleteImageList();
    CButton::OnDestroy();
}
