/*
 * Draws a toolbar itself and runs its buttons: hover, press, check, drop-down and tooltips. Each
 * button keeps a style and a state byte, which GetButtonStyle and SetButtonStyle pack into one
 * class-library style value. Rectangles are cached under m_layoutDirty and share their index with
 * m_buttons. A click runs from OnLButtonDown through m_pressed to OnLButtonUp, which sends the
 * command to the owner, while drop-downs send a notification instead. TB_ messages work on the
 * same button records through OnToolbarMessage.
 */
#include "platform/base/Resources.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/bars/Bars.h"
#include "platform/ui/bars/internal/BarText.h"
#include "platform/ui/text/internal/QtText.h"

#include <QCursor>
#include <QToolTip>

#include <algorithm>

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_TIMER()
ON_MESSAGE(TB_ENABLEBUTTON, &CToolBar::OnToolbarMessage)
ON_MESSAGE(TB_CHECKBUTTON, &CToolBar::OnToolbarMessage)
ON_MESSAGE(TB_PRESSBUTTON, &CToolBar::OnToolbarMessage)
ON_MESSAGE(TB_ISBUTTONENABLED, &CToolBar::OnToolbarMessage)
ON_MESSAGE(TB_ISBUTTONCHECKED, &CToolBar::OnToolbarMessage)
ON_MESSAGE(TB_ISBUTTONPRESSED, &CToolBar::OnToolbarMessage)
ON_MESSAGE(TB_GETITEMRECT, &CToolBar::OnToolbarMessage)
ON_MESSAGE(TB_BUTTONCOUNT, &CToolBar::OnToolbarMessage)
ON_MESSAGE(TB_COMMANDTOINDEX, &CToolBar::OnToolbarMessage)
ON_MESSAGE(TB_SETBUTTONWIDTH, &CToolBar::OnToolbarMessage)
ON_MESSAGE(TB_GETBUTTONINFO, &CToolBar::OnToolbarMessage)
ON_MESSAGE(TB_SETBUTTONINFO, &CToolBar::OnToolbarMessage)
ON_MESSAGE(TB_SETEXTENDEDSTYLE, &CToolBar::OnToolbarMessage)
ON_MESSAGE(TB_GETEXTENDEDSTYLE, &CToolBar::OnToolbarMessage)
END_MESSAGE_MAP()

namespace {

constexpr int kSeparatorWidth = 8;
constexpr int kArrowWidth = 14;  // the drop-down arrow part of a button
// Identifies the bar's own timer; OnTimer passes other ids to the base class.
constexpr UINT_PTR kTipTimer = 0xE0F1;
constexpr UINT kTipDelayMs = 500;

// A toolbar button's update: enabled and checked states.
class CToolCmdUI : public CCmdUI
{
public:
    CToolBar* bar = nullptr;
    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        const int i = static_cast<int>(m_nIndex);
        // Clears the bit first and sets it again if needed, leaving the other styles alone.
        // SetButtonStyle then notices when nothing changed.
        UINT style = bar->GetButtonStyle(i) & ~TBBS_DISABLED;
        if (!bOn) style |= TBBS_DISABLED;
        bar->SetButtonStyle(i, style);
    }
    void SetCheck(int nCheck) override
    {
        const int i = static_cast<int>(m_nIndex);
        // Checked and indeterminate exclude each other, so both are cleared before one is set; 0
        // leaves both off.
        UINT style = bar->GetButtonStyle(i) & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
        if (nCheck == 1) style |= TBBS_CHECKED;
        if (nCheck == 2) style |= TBBS_INDETERMINATE;
        // A command whose handler sets a check turns its button into a check button, which
        // OnLButtonUp then toggles on a click.
        bar->SetButtonStyle(i, style | TBBS_CHECKBOX);
    }
    void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
    // Texts meant for a menu item must not replace the button's text.
    void SetText(LPCTSTR) override {}
};

HFONT BarFont()
{
    return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

}  // namespace

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateEx(pParentWnd, 0, dwStyle, CRect(1, 3, 1, 3), nID);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID)
{
    m_dwCtrlStyle = dwCtrlStyle;
    // The rectangle carries four border widths, not a position.
    m_cxLeftBorder = rcBorders.left;
    m_cyTopBorder = rcBorders.top;
    m_cxRightBorder = rcBorders.right;
    m_cyBottomBorder = rcBorders.bottom;
    return CreateBar(nullptr, pParentWnd, dwStyle, nID);
}

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    const RESOURCE_ENTRY* e = FindResourceEntry(RT_TOOLBAR, nIDResource);
    // Four 16-bit words of header come first, so less than 8 bytes can't be read at all.
    if (!e || e->size < 8) {
        ::SetLastError(e ? ERROR_INVALID_DATA : ERROR_RESOURCE_NAME_NOT_FOUND);
        return FALSE;
    }
    const auto* p = static_cast<const BYTE*>(e->data);
    // Puts each word together from its bytes, low byte first, so the data needs no alignment.
    const auto word = [p](std::size_t i) { return static_cast<WORD>(p[2 * i] | (p[2 * i + 1] << 8)); };
    const WORD cx = word(1), cy = word(2), count = word(3);
    // The ids follow the header at 2 bytes each: three buttons need at least 14 bytes. This check
    // must come before the loop that reads them.
    if (word(0) != 1 || e->size < 8 + 2u * count) {
        ::SetLastError(ERROR_INVALID_DATA);
        return FALSE;
    }
    std::vector<UINT> ids(count);
    for (WORD i = 0; i < count; ++i) ids[i] = word(4 + i);
    // Images of 16 by 15 give buttons of 23 by 22. The sizes must be set before LoadBitmap, which
    // cuts the bitmap into images by m_sizeImage.
    SetSizes(CSize(cx + 7, cy + 7), CSize(cx, cy));
    if (!SetButtons(ids.data(), count)) return FALSE;
    // The images are optional: a toolbar of text buttons has none.
    LoadBitmap(nIDResource);
    return TRUE;
}

BOOL CToolBar::LoadBitmap(UINT nIDResource)
{
    CBitmap bmp;
    // A missing bitmap returns before the old images are deleted, so they stay in use.
    if (!bmp.LoadBitmap(nIDResource)) return FALSE;
    m_ownImages.DeleteImageList();
    if (!m_ownImages.Create(m_sizeImage.cx, m_sizeImage.cy, ILC_COLOR24 | ILC_MASK, 8, 8)) return FALSE;
    // Light grey, RGB(192, 192, 192), is the mask colour and becomes transparent.
    m_ownImages.Add(&bmp, RGB(192, 192, 192));
    m_pImages = &m_ownImages;
    Invalidate();
    return TRUE;
}

void CToolBar::SetImageList(CImageList* pList)
{
    // Just the pointer is kept, so the list must live as long as the bar may draw with it.
    m_pImages = pList;
    if (m_hWnd) Invalidate();
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    m_buttons.clear();
    int image = 0;
    for (int i = 0; i < nIDCount; ++i) {
        Button b;
        // Without an id array the buttons start as default records, to be filled in later, for
        // example with SetButtonInfo.
        if (lpIDArray) {
            b.id = lpIDArray[i];
            if (b.id == ID_SEPARATOR)
                b.style = TBSTYLE_SEP;
            else
                b.image = image++;
        }
        m_buttons.push_back(b);
    }
    m_layoutDirty = true;
    if (m_hWnd) Invalidate();
    return TRUE;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    m_layoutDirty = true;
    if (m_hWnd) Invalidate();
}

int CToolBar::CommandToIndex(UINT nIDFind) const
{
    // Separators are passed over, so looking up their id doesn't find one; among equal ids the
    // first button wins.
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].id == nIDFind && !(m_buttons[i].style & TBSTYLE_SEP)) return static_cast<int>(i);
    return -1;
}

UINT CToolBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_buttons[static_cast<size_t>(nIndex)].id : 0;
}

bool CToolBar::HasArrow(const Button& b) const
{
    // A whole-drop-down button has its arrow in any case; a split one needs the extended style as
    // well.
    return (b.style & BTNS_WHOLEDROPDOWN) || ((b.style & TBSTYLE_DROPDOWN) && (m_dwExStyle & TBSTYLE_EX_DRAWDDARROWS));
}

int CToolBar::ButtonWidth(const Button& b) const
{
    // A separator without a width of its own gets the standard one.
    if (b.style & TBSTYLE_SEP) return b.cxSep ? b.cxSep : kSeparatorWidth;
    int w = m_sizeButton.cx;
    if (!b.text.IsEmpty()) {
        CClientDC dc(nullptr);
        CFont* old = dc.SelectObject(CFont::FromHandle(BarFont()));
        w = std::max(w, static_cast<int>(dc.GetTextExtent(b.text).cx) + 8);
        dc.SelectObject(old);
    }
    // 0 means no limit, and the maximum wins over the minimum because it comes last. The arrow is
    // added after both: a text 40 wide asks for 48, a maximum of 45 cuts that, and the arrow makes
    // 59.
    if (m_cxMin) w = std::max(w, m_cxMin);
    if (m_cxMax) w = std::min(w, m_cxMax);
    return w + (HasArrow(b) ? kArrowWidth : 0);
}

void CToolBar::Layout() const
{
    if (!m_layoutDirty && m_rects.size() == m_buttons.size()) return;
    m_layoutDirty = false;
    m_rects.clear();
    int x = m_cxLeftBorder;
    for (const Button& b : m_buttons) {
        // A hidden button still gets a rectangle, of width 0, because m_rects and m_buttons are
        // read with the same index. The empty rectangle also keeps it from being hit or drawn.
        const int w = (b.state & TBSTATE_HIDDEN) ? 0 : ButtonWidth(b);
        // With a left border of 1, widths 23, 8 and 23 give spans 1 to 24, 24 to 32 and 32 to 55.
        m_rects.emplace_back(x, m_cyTopBorder, x + w, m_cyTopBorder + m_sizeButton.cy);
        x += w;
    }
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    if (!lpRect) return;
    *lpRect = RECT{};
    if (nIndex < 0 || nIndex >= GetCount()) return;
    Layout();
    *lpRect = m_rects[static_cast<size_t>(nIndex)];
}

int CToolBar::HitTest(CPoint pt) const
{
    // Brings m_rects up to date, so callers may read it right after a hit test.
    Layout();
    for (size_t i = 0; i < m_rects.size(); ++i)
        if (m_rects[i].PtInRect(pt) && !(m_buttons[i].style & TBSTYLE_SEP)) return static_cast<int>(i);
    return -1;
}

UINT CToolBar::GetButtonStyle(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount()) return 0;
    const Button& b = m_buttons[static_cast<size_t>(nIndex)];
    // TBBS_DISABLED is the enabled state inverted.
    const BYTE state = static_cast<BYTE>(b.state ^ TBSTATE_ENABLED);
    // The style takes the low word and the state the high one. An enabled, checked button has
    // state 0x05, which turns into 0x01 and reads as TBBS_CHECKED.
    return b.style | (static_cast<UINT>(state) << 16);
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    if (nIndex < 0 || nIndex >= GetCount()) return;
    Button& b = m_buttons[static_cast<size_t>(nIndex)];
    const BYTE style = static_cast<BYTE>(nStyle & 0xFF);
    // The same XOR undoes the inversion made in GetButtonStyle, so a value read there and written
    // back changes nothing.
    const BYTE state = static_cast<BYTE>(((nStyle >> 16) & 0xFF) ^ TBSTATE_ENABLED);
    // The idle update writes to each button it visits, so an unchanged value must not cause a
    // repaint.
    if (b.style == style && b.state == state) return;
    if ((b.style ^ style) & (TBSTYLE_SEP | TBSTYLE_DROPDOWN) || ((b.state ^ state) & TBSTATE_HIDDEN))
        m_layoutDirty = true;
    b.style = style;
    b.state = state;
    // A button disabled while held down loses its press, and letting go of the mouse then sends no
    // command.
    if (!(state & TBSTATE_ENABLED) && m_pressed == nIndex) m_pressed = -1;
    if (m_hWnd) Invalidate();
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const
{
    // A bad index gives id 0, style 0 and image -1.
    nID = GetItemID(nIndex);
    nStyle = GetButtonStyle(nIndex);
    iImage = nIndex >= 0 && nIndex < GetCount() ? m_buttons[static_cast<size_t>(nIndex)].image : -1;
    // For a separator the image is its width, as the class library gives it.
    if (nIndex >= 0 && nIndex < GetCount() && (m_buttons[static_cast<size_t>(nIndex)].style & TBSTYLE_SEP))
        iImage = ButtonWidth(m_buttons[static_cast<size_t>(nIndex)]);
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage)
{
    if (nIndex < 0 || nIndex >= GetCount()) return;
    Button& b = m_buttons[static_cast<size_t>(nIndex)];
    b.id = nID;
    if (nStyle & TBBS_SEPARATOR) {
        // For a separator iImage carries the width, and 0 selects the standard one.
        b.cxSep = iImage;
        b.image = -1;
    } else {
        b.image = iImage;
    }
    // Set here because SetButtonStyle returns early on an equal style and would miss a new
    // separator width. The Invalidate below is there for the same reason.
    m_layoutDirty = true;
    SetButtonStyle(nIndex, nStyle);
    if (m_hWnd) Invalidate();
}

BOOL CToolBar::SetButtonText(int nIndex, LPCTSTR lpszText)
{
    if (nIndex < 0 || nIndex >= GetCount()) return FALSE;
    m_buttons[static_cast<size_t>(nIndex)].text = lpszText ? lpszText : "";
    // The text can widen the button; its height follows when CalcFixedLayout runs next.
    m_layoutDirty = true;
    if (m_hWnd) Invalidate();
    return TRUE;
}

CString CToolBar::GetButtonText(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_buttons[static_cast<size_t>(nIndex)].text : CString();
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // The widths are summed from the cached rectangles, in which hidden buttons count 0.
    Layout();
    int cx = m_cxLeftBorder + m_cxRightBorder;
    for (const CRect& r : m_rects) cx += r.Width();
    int cy = m_sizeButton.cy;
    // Text under the image makes the button taller.
    for (const Button& b : m_buttons)
        if (!b.text.IsEmpty()) {
            CClientDC dc(nullptr);
            CFont* old = dc.SelectObject(CFont::FromHandle(BarFont()));
            // An image 16 high and a text 13 high need 16 + 13 + 8 = 37, so a button of height 23
            // grows to 37. One text is enough to measure, as they all use the same font on a
            // single line.
            cy = std::max<int>(cy, m_sizeImage.cy + dc.GetTextExtent(b.text).cy + 8);
            dc.SelectObject(old);
            break;
        }
    // A fixed height covers the whole bar, so the borders are taken off here and added again
    // below.
    if (m_cyFixed) cy = m_cyFixed - m_cyTopBorder - m_cyBottomBorder;
    if (cy != m_sizeButton.cy) {
        // The result is stored, not just returned: the button height changes with it, and the next
        // Layout builds taller or lower rectangles.
        m_sizeButton.cy = cy;
        m_layoutDirty = true;
    }
    cy += m_cyTopBorder + m_cyBottomBorder;
    if (bStretch) return bHorz ? CSize(32767, cy) : CSize(cx, 32767);
    return CSize(cx, cy);
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CToolCmdUI ui;
    ui.bar = this;
    ui.m_pOther = this;
    ui.m_nIndexMax = static_cast<UINT>(GetCount());
    // The count is read again on each pass, since an update handler may change the buttons.
    for (int i = 0; i < GetCount(); ++i) {
        if (!::IsWindow(m_hWnd)) return;  // an update handler destroyed the bar
        const Button& b = m_buttons[static_cast<size_t>(i)];
        if (b.style & TBSTYLE_SEP) continue;
        ui.m_nID = b.id;
        ui.m_nIndex = static_cast<UINT>(i);
        // A drop-down button with id 0 has no command to find a handler for, so it is not disabled
        // for lack of one.
        ui.DoUpdate(pTarget, bDisableIfNoHndler && !(b.style & TBSTYLE_DROPDOWN && !b.id));
    }
}

void CToolBar::DrawButton(CDC& dc, int i) const
{
    const Button& b = m_buttons[static_cast<size_t>(i)];
    CRect r = m_rects[static_cast<size_t>(i)];
    // Hidden buttons end here, as Layout gave them no width.
    if (r.IsRectEmpty()) return;
    if (b.style & TBSTYLE_SEP) {
        // A dark line with a light one to its right, in the middle of the gap, looks like a
        // groove.
        const int x = r.left + r.Width() / 2 - 1;
        dc.FillSolidRect(x, r.top + 2, 1, r.Height() - 4, ::GetSysColor(COLOR_BTNSHADOW));
        dc.FillSolidRect(x + 1, r.top + 2, 1, r.Height() - 4, ::GetSysColor(COLOR_BTNHIGHLIGHT));
        return;
    }
    const bool enabled = (b.state & TBSTATE_ENABLED) != 0;
    // A button held by the mouse looks pressed while the pointer is over it and comes up when the
    // pointer is dragged off.
    const bool down = (b.state & (TBSTATE_PRESSED | TBSTATE_CHECKED)) || (m_pressed == i && m_hot == i);
    const bool flat = (m_dwCtrlStyle & TBSTYLE_FLAT) != 0;
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT), dark = ::GetSysColor(COLOR_BTNSHADOW);
    if (b.state & TBSTATE_CHECKED) dc.FillSolidRect(&r, ::GetSysColor(COLOR_3DLIGHT));
    if (down)
        dc.Draw3dRect(&r, dark, light);
    else if (!flat || (m_hot == i && enabled))
        dc.Draw3dRect(&r, light, dark);
    CRect face = r;
    if (HasArrow(b)) {
        // Image and text are centred in what the arrow leaves free.
        face.right -= kArrowWidth;
        const int ax = face.right + kArrowWidth / 2, ay = r.top + r.Height() / 2 - 1;
        const COLORREF arrow = ::GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
        // Three rows of 5, 3 and 1 pixels, each starting one pixel further right, form the arrow.
        for (int k = 0; k < 3; ++k) dc.FillSolidRect(ax - 2 + k, ay + k, 5 - 2 * k, 1, arrow);
        const bool split = !(b.style & BTNS_WHOLEDROPDOWN);
        if (split && m_hot == i && enabled) dc.FillSolidRect(face.right, r.top + 2, 1, r.Height() - 4, dark);
    }
    // Moving image and text by one pixel makes the button look pushed in.
    const int shift = down ? 1 : 0;
    const bool hasText = !b.text.IsEmpty();
    if (m_pImages && m_pImages->GetSafeHandle() && b.image >= 0) {
        const int ix = face.left + (face.Width() - m_sizeImage.cx) / 2 + shift;
        // With a text below, the image sits at the top; alone, it is centred.
        const int iy = hasText ? face.top + 3 + shift : face.top + (face.Height() - m_sizeImage.cy) / 2 + shift;
        if (enabled)
            m_pImages->Draw(&dc, b.image, CPoint(ix, iy), ILD_TRANSPARENT);
        else
            ImageList_DrawGrayed(*m_pImages, b.image, dc.GetSafeHdc(), ix, iy);
    }
    if (hasText) {
        CRect t(face.left + 2 + shift, face.top + 3 + m_sizeImage.cy + shift, face.right - 2 + shift, face.bottom - 1);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(::GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        dc.DrawText(b.text, &t, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
}

void CToolBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    // DrawButton reads m_rects without checking it and draws text in the font selected next, so
    // both must be ready before the loop.
    Layout();
    CFont* old = dc.SelectObject(CFont::FromHandle(BarFont()));
    for (int i = 0; i < GetCount(); ++i) DrawButton(dc, i);
    dc.SelectObject(old);
}

void CToolBar::SendDropDown(int i)
{
    CWnd* owner = GetBarOwner();
    if (!owner) return;
    NMTOOLBAR nm{};
    nm.hdr.hwndFrom = m_hWnd;
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    nm.hdr.code = TBN_DROPDOWN;
    nm.iItem = static_cast<int>(m_buttons[static_cast<size_t>(i)].id);
    nm.rcButton = m_rects[static_cast<size_t>(i)];
    // SendMessage returns once the owner has finished, which can be after a menu was open. The
    // handler may have changed the buttons or destroyed the bar by then.
    owner->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

void CToolBar::OnLButtonDown(UINT, CPoint point)
{
    const int i = HitTest(point);
    if (i < 0 || !(m_buttons[static_cast<size_t>(i)].state & TBSTATE_ENABLED)) return;
    // A press ends any waiting or visible tip.
    KillTimer(kTipTimer);
    QToolTip::hideText();
    const Button& b = m_buttons[static_cast<size_t>(i)];
    const CRect& r = m_rects[static_cast<size_t>(i)];
    // The arrow part (or the whole of a drop-down button without a split arrow) asks the owner.
    const bool wholeDrop = (b.style & BTNS_WHOLEDROPDOWN) || ((b.style & TBSTYLE_DROPDOWN) && !HasArrow(b));
    // In a split button just the rightmost kArrowWidth pixels open the drop-down; a press further
    // left is an ordinary click.
    if (wholeDrop || ((b.style & TBSTYLE_DROPDOWN) && point.x >= r.right - kArrowWidth)) {
        const HWND self = m_hWnd;
        m_buttons[static_cast<size_t>(i)].state |= TBSTATE_PRESSED;
        Invalidate();
        // Paints the pressed look at once, because SendDropDown may not return for some time.
        UpdateWindow();
        SendDropDown(i);
        if (!::IsWindow(self)) return;  // the owner's handler destroyed the bar
        // The handler may have replaced the buttons, so the button is looked up again by index,
        // not through b.
        if (i < GetCount()) m_buttons[static_cast<size_t>(i)].state &= static_cast<BYTE>(~TBSTATE_PRESSED);
        Invalidate();
        return;
    }
    m_pressed = i;
    m_hot = i;
    // With the mouse captured, the release arrives here even if it happens outside the bar.
    SetCapture();
    Invalidate();
}

void CToolBar::OnLButtonUp(UINT, CPoint point)
{
    const int pressed = m_pressed;
    // Cleared before the command is sent, so the press is over whatever the owner's handler does.
    m_pressed = -1;
    if (GetCapture() == this) ReleaseCapture();
    Invalidate();
    // Letting go over another place cancels the click.
    if (pressed < 0 || pressed >= GetCount() || HitTest(point) != pressed) return;
    Button& b = m_buttons[static_cast<size_t>(pressed)];
    // Checked again because TB_ENABLEBUTTON can disable the button during the press.
    if (!(b.state & TBSTATE_ENABLED)) return;
    // Toggled before the command goes out, so the owner's handler already finds the new state.
    if (b.style & TBSTYLE_CHECK) b.state ^= TBSTATE_CHECKED;
    // The command goes to the owner as from a menu (its update handler decides once more).
    if (CWnd* owner = GetBarOwner()) owner->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(b.id), 0), 0);
}

void CToolBar::OnMouseMove(UINT, CPoint point)
{
    // During a press no other button can become hot: the result is the pressed button or -1.
    const int i = m_pressed >= 0 ? (HitTest(point) == m_pressed ? m_pressed : -1) : HitTest(point);
    // Moves within one button change nothing here, so they don't restart the tip's delay.
    if (i != m_hot) {
        m_hot = i;
        Invalidate();
        if (m_tipShown) QToolTip::hideText();
        m_tipShown = false;
        KillTimer(kTipTimer);
        if (i >= 0 && (m_dwStyle & CBRS_TOOLTIPS)) SetTimer(kTipTimer, kTipDelayMs, nullptr);
    }
    // The request for WM_MOUSELEAVE is used up once delivered, so it is renewed on each move.
    TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
    SetFlyBy(i >= 0 ? m_buttons[static_cast<size_t>(i)].id : 0);
}

void CToolBar::OnMouseLeave()
{
    KillTimer(kTipTimer);
    if (m_tipShown) QToolTip::hideText();
    m_tipShown = false;
    if (m_hot >= 0) Invalidate();
    m_hot = -1;
    SetFlyBy(0);
}

void CToolBar::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kTipTimer) {
        CControlBar::OnTimer(nIDEvent);
        return;
    }
    // Makes the timer fire once for each stay over a button.
    KillTimer(kTipTimer);
    // No tip over an open menu.
    if (m_hot < 0 || m_hot >= GetCount() || platform::ui::TrackedMenu()) return;
    const CString tip = RequestToolTipText(m_buttons[static_cast<size_t>(m_hot)].id);
    // Asking for the text runs notify handlers, and one of them may have destroyed the bar.
    if (tip.IsEmpty() || !::IsWindow(m_hWnd)) return;
    CRect r = m_rects[static_cast<size_t>(m_hot)];
    ClientToScreen(&r);
    QToolTip::showText(QPoint(r.left, r.bottom + 2), platform::ui::ToQString(tip));
    m_tipShown = true;
}

LRESULT CToolBar::OnToolbarMessage(WPARAM wParam, LPARAM lParam)
{
    const UINT msg = GetCurrentMessage()->message;
    // Worked out for all messages, but meaningful just for those whose wParam is a command id; the
    // others use wParam as an index or ignore it.
    const int byCmd = CommandToIndex(static_cast<UINT>(wParam));
    const auto setState = [&](BYTE bit, bool on) {
        if (byCmd < 0) return FALSE;
        Button& b = m_buttons[static_cast<size_t>(byCmd)];
        const BYTE state = on ? static_cast<BYTE>(b.state | bit) : static_cast<BYTE>(b.state & ~bit);
        // Setting a bit that is already set succeeds without a repaint.
        if (state != b.state) {
            b.state = state;
            Invalidate();
        }
        return TRUE;
    };
    const auto hasState = [&](BYTE bit) -> LRESULT {
        return byCmd >= 0 && (m_buttons[static_cast<size_t>(byCmd)].state & bit) != 0;
    };
    switch (msg) {
        case TB_ENABLEBUTTON:
            return setState(TBSTATE_ENABLED, LOWORD(lParam) != 0);
        case TB_CHECKBUTTON:
            return setState(TBSTATE_CHECKED, LOWORD(lParam) != 0);
        case TB_PRESSBUTTON: {
            const BOOL ok = setState(TBSTATE_PRESSED, LOWORD(lParam) != 0);
            // Shows the pressed look before the sender goes on, for instance when it releases the
            // button again right after.
            if (ok) UpdateWindow();
            return ok;
        }
        case TB_ISBUTTONENABLED:
            return hasState(TBSTATE_ENABLED);
        case TB_ISBUTTONCHECKED:
            return hasState(TBSTATE_CHECKED);
        case TB_ISBUTTONPRESSED:
            return hasState(TBSTATE_PRESSED);
        case TB_BUTTONCOUNT:
            return GetCount();
        case TB_COMMANDTOINDEX:
            return byCmd;
        case TB_GETITEMRECT:
            // Here wParam is an index, not a command id.
            if (static_cast<int>(wParam) < 0 || static_cast<int>(wParam) >= GetCount() || !lParam) return FALSE;
            GetItemRect(static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
            return TRUE;
        case TB_SETBUTTONWIDTH:
            // The low word is the minimum and the high word the maximum; ButtonWidth treats 0 as
            // no limit.
            m_cxMin = LOWORD(lParam);
            m_cxMax = HIWORD(lParam);
            m_layoutDirty = true;
            Invalidate();
            return TRUE;
        case TB_SETEXTENDEDSTYLE: {
            const DWORD old = m_dwExStyle;
            m_dwExStyle = static_cast<DWORD>(lParam);
            // The extended style decides in HasArrow whether split buttons have an arrow, so their
            // widths can change.
            m_layoutDirty = true;
            Invalidate();
            return static_cast<LRESULT>(old);
        }
        case TB_GETEXTENDEDSTYLE:
            return static_cast<LRESULT>(m_dwExStyle);
        case TB_GETBUTTONINFO:
        case TB_SETBUTTONINFO: {
            auto* info = reinterpret_cast<TBBUTTONINFO*>(lParam);
            // A smaller structure would lack fields used below. Failure is -1 because 0 is a valid
            // index.
            if (!info || info->cbSize < sizeof(TBBUTTONINFO)) return -1;
            // TBIF_BYINDEX makes wParam an index; otherwise it is a command id.
            const int i = (info->dwMask & TBIF_BYINDEX) ? static_cast<int>(wParam) : byCmd;
            if (i < 0 || i >= GetCount()) return -1;
            Button& b = m_buttons[static_cast<size_t>(i)];
            if (msg == TB_GETBUTTONINFO) {
                // Fields not named in dwMask stay as the caller left them.
                if (info->dwMask & TBIF_COMMAND) info->idCommand = static_cast<int>(b.id);
                if (info->dwMask & TBIF_IMAGE) info->iImage = b.image;
                if (info->dwMask & TBIF_STATE) info->fsState = b.state;
                if (info->dwMask & TBIF_STYLE) info->fsStyle = b.style;
                if (info->dwMask & TBIF_LPARAM) info->lParam = b.data;
                // The width reported is the computed one, with limits and arrow included.
                if (info->dwMask & TBIF_SIZE) info->cx = static_cast<WORD>(ButtonWidth(b));
                if ((info->dwMask & TBIF_TEXT) && info->pszText && info->cchText > 0)
                    platform::ui::CopyTextCut(info->pszText, b.text, static_cast<size_t>(info->cchText));
                return i;
            }
            // The mask limits writing in the same way, so a caller can change one property and
            // keep the rest.
            if (info->dwMask & TBIF_COMMAND) b.id = static_cast<UINT>(info->idCommand);
            if (info->dwMask & TBIF_IMAGE) b.image = info->iImage;
            if (info->dwMask & TBIF_STATE) b.state = info->fsState;
            if (info->dwMask & TBIF_STYLE) b.style = info->fsStyle;
            if (info->dwMask & TBIF_LPARAM) b.data = info->lParam;
            if (info->dwMask & TBIF_SIZE) b.cxSep = info->cx;
            if (info->dwMask & TBIF_TEXT) b.text = info->pszText ? info->pszText : "";
            // Text, state, style and width can all move the buttons, so the layout is rebuilt
            // whichever of them was set.
            m_layoutDirty = true;
            Invalidate();
            return TRUE;
        }
        default:
            return 0;
    }
}
