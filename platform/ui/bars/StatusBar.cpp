/*
 * Shows a row of text panes along the edge of a frame and keeps their texts and looks current.
 * SetIndicators builds the panes from command ids; ID_SEPARATOR marks the stretching message pane,
 * which also stands for the window's text. Pane rectangles are cached: changes to widths or styles
 * set m_laidOut to (-1, -1), and Layout works them out again when painting or GetItemRect needs
 * them. During idle time OnUpdateCmdUI lets command handlers change the other panes through
 * CStatusCmdUI.
 */
#include "platform/base/Resources.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/bars/Bars.h"
#include "platform/ui/bars/internal/BarText.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
ON_WM_PAINT()
ON_WM_SIZE()
ON_MESSAGE(WM_SETTEXT, &CStatusBar::OnSetText)
ON_MESSAGE(WM_GETTEXT, &CStatusBar::OnGetText)
END_MESSAGE_MAP()

namespace {

constexpr int kPaneGap = 2;   // between panes
constexpr int kTextInset = 3;  // text inside a pane's border
constexpr int kGrip = 14;      // the size grip at the right end

// A status-bar command's update: the pane's enabled look and its text.
class CStatusCmdUI : public CCmdUI
{
public:
    CStatusBar* bar = nullptr;
    void Enable(BOOL bOn) override
    {
        // Tells the CCmdUI machinery that a handler has decided the state.
        m_bEnableChanged = TRUE;
        // Reads the whole style and changes one bit, so stretch and border settings survive the
        // update.
        const UINT style = bar->GetPaneStyle(static_cast<int>(m_nIndex));
        bar->SetPaneStyle(static_cast<int>(m_nIndex), bOn ? style & ~SBPS_DISABLED : style | SBPS_DISABLED);
    }
    void SetCheck(int nCheck) override
    {
        const UINT style = bar->GetPaneStyle(static_cast<int>(m_nIndex));
        // A checked pane is drawn raised instead of sunken.
        bar->SetPaneStyle(static_cast<int>(m_nIndex), nCheck ? style | SBPS_POPOUT : style & ~SBPS_POPOUT);
    }
    void SetText(LPCTSTR lpszText) override { bar->SetPaneText(static_cast<int>(m_nIndex), lpszText); }
};

HFONT BarFont()
{
    return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

}  // namespace

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateEx(pParentWnd, 0, dwStyle, nID);
}

BOOL CStatusBar::CreateEx(CWnd* pParentWnd, DWORD, DWORD dwStyle, UINT nID)
{
    // Without an alignment from the caller the bar goes to the bottom.
    if ((dwStyle & CBRS_ALIGN_ANY) == 0) dwStyle |= CBRS_ALIGN_BOTTOM;
    m_cxLeftBorder = m_cxRightBorder = 0;
    m_cyTopBorder = 2;
    m_cyBottomBorder = 0;
    return CreateBar(nullptr, pParentWnd, dwStyle, nID);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    m_panes.clear();
    BOOL ok = TRUE;
    // Works before the window exists too: a null window gives the screen's DC, which is enough to
    // measure text.
    CClientDC dc(m_hWnd ? this : nullptr);
    CFont* old = dc.SelectObject(CFont::FromHandle(BarFont()));
    for (int i = 0; i < nIDCount && lpIDArray; ++i) {
        Pane p;
        p.id = lpIDArray[i];
        if (p.id == ID_SEPARATOR) {
            // The message pane gets no measured width; it lives on the space the others leave.
            p.style = SBPS_STRETCH | SBPS_NOBORDERS;
        } else if (LPCTSTR text = FindResourceString(p.id)) {
            p.text = text;
            p.cx = dc.GetTextExtent(p.text).cx;
        } else {
            // The pane is still added, empty, so that pane indices keep matching the id array; the
            // caller learns of the missing string from the result.
            ok = FALSE;
        }
        m_panes.push_back(p);
    }
    dc.SelectObject(old);
    // No client area has size (-1, -1), so the next Layout can't take the cache for valid.
    m_laidOut = CSize(-1, -1);
    if (m_hWnd) Invalidate();
    return ok;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].id == nIDFind) return static_cast<int>(i);
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].id : 0;
}

void CStatusBar::Layout() const
{
    CRect client;
    GetClientRect(&client);
    // Both tests are needed: the client size can stay the same while the number of panes changes.
    if (m_laidOut == client.Size() && m_rects.size() == m_panes.size()) return;
    m_laidOut = client.Size();
    m_rects.assign(m_panes.size(), CRect());
    // Fixed panes take their width plus the text inset; stretched ones share what is left.
    const int top = m_cyTopBorder, bottom = client.bottom;
    int fixed = 0, stretched = 0;
    for (const Pane& p : m_panes) {
        if (p.style & SBPS_STRETCH)
            ++stretched;
        else
            fixed += p.cx + 2 * kTextInset;
    }
    // Each pane brings one gap, the last one included, and the grip's width is kept free at the
    // right.
    fixed += kPaneGap * static_cast<int>(m_panes.size()) + kGrip;
    // In a client 300 wide with one stretched pane and one fixed pane of width 40, fixed is 46 + 4
    // + 14 = 64 and 236 is left. The panes then span 0 to 236 and 238 to 284.
    const int spare = std::max(0, client.Width() - fixed);
    int x = 0, shared = 0;
    for (size_t i = 0; i < m_panes.size(); ++i) {
        const Pane& p = m_panes[i];
        int w = p.cx + 2 * kTextInset;
        if (p.style & SBPS_STRETCH) {
            // The last stretched pane takes the remainder: 101 spare pixels for two panes become
            // 50 and 51. The division can't meet zero, as a stretched pane was counted above.
            w = spare / stretched + (++shared == stretched ? spare % stretched : 0);
            // In a narrow window a stretched pane keeps its own width, even if later panes move
            // out of view.
            w = std::max(w, p.cx);
        }
        m_rects[i] = CRect(x, top, x + w, bottom);
        x += w + kPaneGap;
    }
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    // The rectangle is emptied first, so a bad index yields an empty one rather than old data.
    if (!lpRect) return;
    *lpRect = RECT{};
    if (nIndex < 0 || nIndex >= GetCount()) return;
    Layout();
    *lpRect = m_rects[static_cast<size_t>(nIndex)];
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const
{
    if (nIndex < 0 || nIndex >= GetCount()) {
        nID = nStyle = 0;
        cxWidth = 0;
        return;
    }
    const Pane& p = m_panes[static_cast<size_t>(nIndex)];
    nID = p.id;
    nStyle = p.style;
    cxWidth = p.cx;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    if (nIndex < 0 || nIndex >= GetCount()) return;
    Pane& p = m_panes[static_cast<size_t>(nIndex)];
    p.id = nID;
    p.style = nStyle;
    // A negative width counts as 0. The pane's text is not changed here.
    p.cx = std::max(0, cxWidth);
    m_laidOut = CSize(-1, -1);
    if (m_hWnd) Invalidate();
}

UINT CStatusBar::GetPaneStyle(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].style : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle)
{
    // Idle updates set the same style over and over; leaving here avoids a new layout and a
    // repaint each time.
    if (nIndex < 0 || nIndex >= GetCount() || m_panes[static_cast<size_t>(nIndex)].style == nStyle) return;
    m_panes[static_cast<size_t>(nIndex)].style = nStyle;
    m_laidOut = CSize(-1, -1);
    if (m_hWnd) Invalidate();
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].text : CString();
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate)
{
    if (nIndex < 0 || nIndex >= GetCount()) return FALSE;
    Pane& p = m_panes[static_cast<size_t>(nIndex)];
    const CString text = lpszNewText ? lpszNewText : "";
    // An unchanged text counts as success but costs no repaint.
    if (p.text == text) return TRUE;
    p.text = text;
    // Text has no part in the layout, so repainting this one pane is enough. With bUpdate off, the
    // new text shows at the next repaint.
    if (bUpdate && m_hWnd) {
        CRect r;
        GetItemRect(nIndex, &r);
        InvalidateRect(&r);
    }
    return TRUE;
}

LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam)
{
    // The window text is the first pane's.
    const int pane = CommandToIndex(ID_SEPARATOR);
    return SetPaneText(pane < 0 ? 0 : pane, reinterpret_cast<LPCTSTR>(lParam));
}

LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam)
{
    const int pane = CommandToIndex(ID_SEPARATOR);
    const CString text = GetPaneText(pane < 0 ? 0 : pane);
    if (!lParam || !wParam) return 0;
    platform::ui::CopyTextCut(reinterpret_cast<LPTSTR>(lParam), text, wParam);
    // wParam counts the terminator, the result does not: 25 characters asked for with a buffer of
    // 10 return 9.
    return std::min<LRESULT>(text.GetLength(), static_cast<LRESULT>(wParam) - 1);
}

CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CClientDC dc(nullptr);
    CFont* old = dc.SelectObject(CFont::FromHandle(BarFont()));
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    dc.SelectObject(old);
    // A font 13 high with the top border of 2 set in CreateEx gives 13 + 6 + 2 = 21.
    const int cy = tm.tmHeight + 2 * kTextInset + m_cyTopBorder + m_cyBottomBorder;
    if (bStretch) return bHorz ? CSize(32767, cy) : CSize(cy, 32767);
    return CSize(0, cy);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CStatusCmdUI ui;
    ui.bar = this;
    ui.m_pOther = this;
    ui.m_nIndexMax = static_cast<UINT>(GetCount());
    // The count and the pane are read afresh on each pass, because an update handler may change
    // the panes.
    for (int i = 0; i < GetCount(); ++i) {
        const UINT id = m_panes[static_cast<size_t>(i)].id;
        if (id == ID_SEPARATOR) continue;  // the message pane is the frame's
        ui.m_nID = id;
        ui.m_nIndex = static_cast<UINT>(i);
        // Panes need no command handler to be shown.
        ui.DoUpdate(pTarget, FALSE);
        (void)bDisableIfNoHndler;
    }
}

void CStatusBar::OnSize(UINT nType, int cx, int cy)
{
    CControlBar::OnSize(nType, cx, cy);
    // Stretched panes change width with the window and push the panes after them, so the whole bar
    // is laid out and repainted.
    m_laidOut = CSize(-1, -1);
    Invalidate();
}

void CStatusBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    // Must come before m_rects is read below; it also guarantees one rectangle per pane.
    Layout();
    CFont* old = dc.SelectObject(CFont::FromHandle(BarFont()));
    dc.SetBkMode(TRANSPARENT);
    for (size_t i = 0; i < m_panes.size(); ++i) {
        const Pane& p = m_panes[i];
        CRect r = m_rects[i];
        if (!(p.style & SBPS_NOBORDERS)) {
            if (p.style & SBPS_POPOUT)
                dc.Draw3dRect(&r, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
            else
                dc.Draw3dRect(&r, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        }
        if (p.style & SBPS_DISABLED) continue;  // an indicator that is off shows no text
        // The same inset Layout added to the width, so a measured text fits its pane exactly.
        r.DeflateRect(kTextInset, 1);
        dc.SetTextColor(::GetSysColor(COLOR_BTNTEXT));
        dc.DrawText(p.text, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    dc.SelectObject(old);
}
