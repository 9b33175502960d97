/*
 * Keeps the buttons in parallel arrays indexed by position and computes their rectangles late: a
 * change of texts, menu or size sets m_bLayoutDirty, and the next paint or hit test runs Layout.
 * The mouse handlers turn a point into an index with HitTest, keep it in m_nHot and m_nPressed and
 * repaint, and DrawItem draws from that state. A command goes out on release, whereas in frame
 * mode a menu opens on the press. SetButtons has to come before the setters by index, which ignore
 * positions beyond the current count.
 */
#include "controls/buttonbar/ButtonBar.h"

#include "controls/widgets/ImageStrip.h"

BEGIN_MESSAGE_MAP(CButtonBar, CButton)
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_SIZE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
constexpr int kArrowSize = 10;
constexpr int kMenuReserve = 16;
constexpr int kRightAligned = 2;
}  // namespace

CButtonBar::CButtonBar() = default;

CButtonBar::~CButtonBar() = default;

void CButtonBar::SetButtons(const CString& text)
{
    m_nCount = 0;
    const int length = text.GetLength();
    // The "<=" lets a trailing "|" count: "A|" has length 2, so pos 2 still yields a second, empty
    // label, while "A|B" stops at pos 4. An empty text gives one empty label.
    for (int pos = 0; pos <= length && m_nCount < kMaxBarButtons;) {
        int end = text.Find('|', pos);
        if (end < 0) end = length;
        CString label = text.Mid(pos, end - pos);
        m_bBold[m_nCount] = CutLeadingTag(label, "<b>");
        m_texts[m_nCount] = label;
        // Commands, menus and states start afresh, so they must be set again after each
        // SetButtons.
        m_menuIds[m_nCount] = m_commands[m_nCount] = 0;
        m_bDisabled[m_nCount] = m_bChecked[m_nCount] = FALSE;
        ++m_nCount;
        pos = end + 1;
    }
    // The old indexes may lie beyond the new count.
    m_nHot = m_nPressed = -1;
    m_bLayoutDirty = TRUE;
    if (m_hWnd) {
        SetWindowText("");
        Invalidate(TRUE);
    }
}

void CButtonBar::SetCommand(int nButton, UINT nCommand)
{
    if (Valid(nButton)) m_commands[nButton] = nCommand;
}

void CButtonBar::SetMenu(int nButton, UINT nMenuId)
{
    if (!Valid(nButton)) return;
    m_menuIds[nButton] = nMenuId;
    m_bLayoutDirty = TRUE;
}

void CButtonBar::EnableButton(int nButton, BOOL bEnable)
{
    if (!Valid(nButton)) return;
    m_bDisabled[nButton] = !bEnable;
    RepaintNow(this);
}

void CButtonBar::CheckButton(int nButton, BOOL bCheck)
{
    if (!Valid(nButton)) return;
    m_bChecked[nButton] = bCheck;
    RepaintNow(this);
}

void CButtonBar::EnableCommand(UINT nCommand, BOOL bEnable)
{
    for (int i = 0; i < m_nCount; ++i)
        if (m_commands[i] == nCommand) m_bDisabled[i] = !bEnable;
    RepaintNow(this);
}

// Every label is measured in bold, even a normal one, and padded by four widths of "A". With "A" 6
// wide, a label of 40 takes 64, or 80 with a menu. The next button starts one pixel further on,
// which leaves a gap for the separator.
void CButtonBar::Layout(CDC* pDC, const CRect& client)
{
    CPointFontPair fonts(pDC, 80, "Ms Shell Dlg");
    CFont* old = pDC->SelectObject(&fonts.bold);
    const int padding = 4 * pDC->GetTextExtent("A", 1).cx;
    int x = client.left;
    for (int i = 0; i < m_nCount; ++i) {
        int width = pDC->GetTextExtent(m_texts[i]).cx + padding;
        if (m_menuIds[i]) width += kMenuReserve;
        m_rects[i].SetRect(x, client.top, x + width, client.bottom);
        x += width + 1;
    }
    pDC->SelectObject(old);
    if (m_nAlignment == kRightAligned && m_nCount > 0) {
        // The row is laid out from the left and then moved as a whole. With a client edge at 300
        // and the last button ending at 210, the shift is 89 and the row ends at 299.
        const int shift = client.right - 1 - m_rects[m_nCount - 1].right;
        for (int i = 0; i < m_nCount; ++i) m_rects[i].OffsetRect(shift, 0);
    }
    m_bLayoutDirty = FALSE;
}

int CButtonBar::HitTest(CPoint point)
{
    // A click can arrive before the first paint after a change, so the rectangles are brought up
    // to date here too. Without a window there is no context to measure with, and the old ones are
    // used.
    if (m_bLayoutDirty && m_hWnd) {
        CClientDC dc(this);
        CRect client;
        GetClientRect(&client);
        Layout(&dc, client);
    }
    for (int i = 0; i < m_nCount; ++i)
        if (m_rects[i].PtInRect(point)) return i;
    return -1;
}

void CButtonBar::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect client;
    GetClientRect(&client);
    if (m_bLayoutDirty) Layout(pDC, client);
    if (!m_arrows.GetSafeHandle()) AddImageStrip(m_arrows, IDB_BUTTONBAR_ARROWS, kArrowSize);

    // Everything is drawn into a memory bitmap and copied once at the end, so no half-drawn state
    // shows.
    CDC memDC;
    CBitmap bitmap;
    if (!memDC.CreateCompatibleDC(pDC) || !bitmap.CreateCompatibleBitmap(pDC, client.Width(), client.Height()))
        return;
    CBitmap* oldBitmap = memDC.SelectObject(&bitmap);
    CPointFontPair fonts(&memDC, 80, "Ms Shell Dlg");
    CFont* oldFont = memDC.SelectObject(&fonts.normal);
    memDC.FillSolidRect(&client, m_backColor);
    memDC.SetBkMode(TRANSPARENT);
    CPen separator(PS_SOLID, 1, m_separatorColor);
    for (int i = 0; i < m_nCount; ++i) {
        const CRect& r = m_rects[i];
        const bool enabled = !m_bDisabled[i];
        const bool down = m_nPressed == i || m_bChecked[i];
        // The hover fill shows only while no button is pressed. A pressed or checked button keeps
        // the fill and also gets the frame; a disabled one gets neither.
        if (enabled && ((m_nHot == i && m_nPressed < 0) || down)) memDC.FillSolidRect(&r, m_hotColor);
        if (enabled && down) memDC.Draw3dRect(&r, m_pressedFrameColor, m_pressedFrameColor);
        CPen* oldPen = memDC.SelectObject(&separator);
        // In a left-aligned bar the line falls into the gap after the button, in a right-aligned
        // one on the button's own first column.
        const int edge = m_nAlignment == kRightAligned ? r.left : r.right;
        memDC.MoveTo(edge, r.top);
        memDC.LineTo(edge, r.bottom);
        memDC.SelectObject(oldPen);

        memDC.SelectObject(m_bBold[i] ? &fonts.bold : &fonts.normal);
        memDC.SetTextColor(enabled ? m_textColor : m_disabledTextColor);
        const bool arrow = m_menuIds[i] || m_bChecked[i];
        CRect text = r;
        if (arrow) text.right -= kMenuReserve;
        if (down) text.OffsetRect(1, 0);
        memDC.DrawText(m_texts[i], &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (arrow && m_arrows.GetSafeHandle()) {
            // The check mark image wins over the menu arrow, whose image depends on the side the
            // menu opens to. The image is centred in the reserve: (16 - 10) / 2 = 3, so it starts
            // 13 pixels before the right edge.
            const int image = m_bChecked[i] ? 2 : (m_bMenuAbove ? 0 : 1);
            // In the reserve after the label.
            const int x = r.right - kMenuReserve + (kMenuReserve - kArrowSize) / 2;
            m_arrows.Draw(&memDC, image, CPoint(x, r.top + (r.Height() - kArrowSize) / 2), ILD_TRANSPARENT);
        }
    }
    pDC->BitBlt(0, 0, client.Width(), client.Height(), &memDC, 0, 0, SRCCOPY);
    // The old objects go back before fonts and bitmap are destroyed, which happens ahead of memDC.
    memDC.SelectObject(oldFont);
    memDC.SelectObject(oldBitmap);
}

BOOL CButtonBar::OnEraseBkgnd(CDC*)
{
    // DrawItem covers the whole client area, so erasing first would only flicker.
    return TRUE;
}

void CButtonBar::OnMouseMove(UINT, CPoint point)
{
    const int hot = HitTest(point);
    // Repaints only when the pointer has changed buttons, not on every move.
    if (hot == m_nHot) return;
    m_nHot = hot;
    RepaintNow(this);
}

CWnd* CButtonBar::CommandTarget()
{
    // Without a parent frame the direct parent takes the commands even in frame mode.
    if (m_bFrameMode)
        if (CFrameWnd* frame = GetParentFrame()) return frame;
    return GetParent();
}

void CButtonBar::OpenMenu(int nButton)
{
    CMenu menu;
    if (!menu.LoadMenu(m_menuIds[nButton])) return;
    // The pop-up belongs to menu and goes with it on return; that is late enough, as
    // TrackPopupMenu comes back only after the menu has closed.
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    // A copy, because ClientToScreen would otherwise overwrite the layout.
    CRect r = m_rects[nButton];
    ClientToScreen(&r);
    const UINT flags = TPM_LEFTBUTTON | TPM_LEFTALIGN | (m_bMenuAbove ? TPM_BOTTOMALIGN : TPM_TOPALIGN);
    popup->TrackPopupMenu(flags, r.left, m_bMenuAbove ? r.top : r.bottom, CommandTarget());
}

void CButtonBar::OnLButtonDown(UINT, CPoint point)
{
    // With the capture, the release arrives here even when the pointer has left the bar.
    SetCapture();
    m_bCaptured = TRUE;
    m_nPressed = HitTest(point);
    RepaintNow(this);
    if (m_bFrameMode && Valid(m_nPressed) && m_menuIds[m_nPressed]) {
        const int pressed = m_nPressed;
        // The capture is given up before the menu runs its own mouse loop, and the cleared flag
        // keeps a later button-up from releasing a capture the bar no longer holds.
        ReleaseCapture();
        m_bCaptured = FALSE;
        OpenMenu(pressed);
        // The menu's loop may have ended the bar.
        if (!m_hWnd) return;
        m_nHot = m_nPressed = -1;
        RepaintNow(this);
    }
}

void CButtonBar::OnLButtonUp(UINT, CPoint point)
{
    const int pressed = m_nPressed;
    if (m_bCaptured) {
        m_bCaptured = FALSE;
        ReleaseCapture();
    }
    // Press and release must hit the same button, so moving off before letting go cancels the
    // click.
    if (Valid(pressed) && HitTest(point) == pressed && !m_bDisabled[pressed] && m_commands[pressed] &&
        !m_menuIds[pressed]) {
        // Posted rather than sent, so the command's handler runs after this function is done with
        // the bar's members.
        if (CWnd* target = CommandTarget()) target->PostMessage(WM_COMMAND, m_commands[pressed], 0);
    }
    m_nHot = m_nPressed = -1;
    RepaintNow(this);
}

void CButtonBar::OnSize(UINT nType, int cx, int cy)
{
    CButton::OnSize(nType, cx, cy);
    // The rectangles take their height, and when right-aligned their position, from the client
    // area.
    m_bLayoutDirty = TRUE;
}

void CButtonBar::OnDestroy()
{
    if (m_arrows.GetSafeHandle()) m_arrows.DeleteImageList();
    CButton::OnDestroy();
}
