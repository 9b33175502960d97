/*
 * Stacks child windows in horizontal bands, one under the other, and keeps them placed and painted
 * without a native rebar control. m_bands holds one record per child, in display order.
 * LayoutBands, CalcFixedLayout and OnPaint each walk that list with the same BandHeight and edge
 * arithmetic, so a change to one must be made in all three. The RB_ messages and the matching
 * methods end in the same handler, OnReBarMessage.
 */
#include "platform/ui/afxwin.h"
#include "platform/ui/bars/Bars.h"

IMPLEMENT_DYNAMIC(CReBar, CControlBar)

BEGIN_MESSAGE_MAP(CReBar, CControlBar)
ON_WM_PAINT()
ON_WM_SIZE()
ON_MESSAGE(RB_DELETEBAND, &CReBar::OnReBarMessage)
ON_MESSAGE(RB_GETBANDCOUNT, &CReBar::OnReBarMessage)
ON_MESSAGE(RB_SETBKCOLOR, &CReBar::OnReBarMessage)
ON_MESSAGE(RB_GETBKCOLOR, &CReBar::OnReBarMessage)
END_MESSAGE_MAP()

BOOL CReBar::Create(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID)
{
    m_dwCtrlStyle = dwCtrlStyle;
    if ((dwStyle & CBRS_ALIGN_ANY) == 0) dwStyle |= CBRS_ALIGN_TOP;
    // The bands start at the client's edges; spacing comes from the band edge alone.
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
    return CreateBar(nullptr, pParentWnd, dwStyle, nID);
}

BOOL CReBar::AddBar(CWnd* pBar, LPCTSTR pszText, CBitmap*, DWORD dwStyle)
{
    if (!m_hWnd || !pBar || !::IsWindow(pBar->m_hWnd)) return FALSE;
    // The bar keeps its owner: its commands still reach the frame.
    if (CControlBar* bar = DYNAMIC_DOWNCAST(CControlBar, pBar); bar && !::IsWindow(bar->GetBarOwner()->m_hWnd))
        bar->SetBarOwner(GetBarOwner());
    // Reparenting comes before LayoutBands, because the child is positioned in the rebar's client
    // coordinates.
    pBar->SetParent(this);
    m_bands.push_back(Band{pBar->m_hWnd, dwStyle, pszText ? CString(pszText) : CString()});
    LayoutBands();
    pBar->ShowWindow(SW_SHOWNA);
    Invalidate();
    return TRUE;
}

BOOL CReBar::AddBar(CWnd* pBar, COLORREF, COLORREF clrBack, LPCTSTR pszText, DWORD dwStyle)
{
    if (!AddBar(pBar, pszText, nullptr, dwStyle)) return FALSE;
    // The last band is the one just added: LayoutBands drops bands whose window is gone, and this
    // window was checked on entry.
    m_bands.back().back = clrBack;
    return TRUE;
}

int CReBar::BandHeight(const Band& b) const
{
    // Height 0 tells the callers to leave the band out, so a hidden band takes no room, not even
    // for its edges.
    if (!::IsWindow(b.child) || (b.style & RBBS_HIDDEN)) return 0;
    // A control bar is asked for the height it wants; any other window keeps the height it has
    // now.
    if (CControlBar* bar = DYNAMIC_DOWNCAST(CControlBar, CWnd::FromHandlePermanent(b.child)))
        return bar->CalcFixedLayout(FALSE, TRUE).cy;
    CRect r;
    ::GetWindowRect(b.child, &r);
    return r.Height();
}

void CReBar::LayoutBands()
{
    // Bands whose child went away are dropped.
    std::erase_if(m_bands, [](const Band& b) { return !::IsWindow(b.child); });
    CRect client;
    GetClientRect(&client);
    const int edge = (m_dwCtrlStyle & RBS_BANDBORDERS) ? 1 : 0;
    int y = 0;
    // With borders on, heights 22 and 26 put the first child at y 1 and the second at 25, since
    // each band takes its height plus 2. Without a gripper, a client 200 wide gives a child 196
    // wide at x 2.
    for (const Band& b : m_bands) {
        const int h = BandHeight(b);
        if (!h) continue;
        const bool gripper = (b.style & RBBS_GRIPPERALWAYS) && !(b.style & RBBS_NOGRIPPER);
        const int x = gripper ? kGripperWidth : 2;
        ::SetWindowPos(b.child, nullptr, x, y + edge, std::max(0, client.Width() - x - 2), h,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        y += h + 2 * edge;
    }
}

CSize CReBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    const int edge = (m_dwCtrlStyle & RBS_BANDBORDERS) ? 1 : 0;
    int cy = 0;
    for (const Band& b : m_bands)
        if (const int h = BandHeight(b)) cy += h + 2 * edge;
    if (bStretch) return bHorz ? CSize(32767, cy) : CSize(cy, 32767);
    return CSize(0, cy);
}

// The rebar has no commands of its own to update.
void CReBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}

void CReBar::OnSize(UINT nType, int cx, int cy)
{
    CControlBar::OnSize(nType, cx, cy);
    LayoutBands();
}

void CReBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // CLR_INVALID means no colour was set, so the system's face colour is used.
    const COLORREF back = m_clrBack == CLR_INVALID ? ::GetSysColor(COLOR_BTNFACE) : m_clrBack;
    dc.FillSolidRect(&client, back);
    const int edge = (m_dwCtrlStyle & RBS_BANDBORDERS) ? 1 : 0;
    int y = 0;
    for (const Band& b : m_bands) {
        const int h = BandHeight(b);
        if (!h) continue;
        CRect band(0, y, client.right, y + h + 2 * edge);
        // A band's own colour covers the bar's, then gripper and edge line are drawn on top.
        if (b.back != CLR_INVALID) dc.FillSolidRect(&band, b.back);
        if ((b.style & RBBS_GRIPPERALWAYS) && !(b.style & RBBS_NOGRIPPER)) {
            CRect grip(3, band.top + 2, 6, band.bottom - 2);
            dc.Draw3dRect(&grip, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
        }
        if (edge) {
            dc.FillSolidRect(0, band.bottom - 1, client.right, 1, ::GetSysColor(COLOR_BTNSHADOW));
        }
        y = band.bottom;
    }
}

LRESULT CReBar::OnReBarMessage(WPARAM wParam, LPARAM lParam)
{
    // One handler serves several messages, and its parameters don't tell which one arrived.
    const MSG* msg = GetCurrentMessage();
    switch (msg->message) {
        case RB_GETBANDCOUNT:
            return static_cast<LRESULT>(m_bands.size());
        case RB_GETBKCOLOR:
            return static_cast<LRESULT>(m_clrBack);
        case RB_SETBKCOLOR: {
            const COLORREF old = m_clrBack;
            m_clrBack = static_cast<COLORREF>(lParam);
            Invalidate();
            return static_cast<LRESULT>(old);
        }
        case RB_DELETEBAND:
            // wParam is unsigned, so a negative index arrives as a huge one and is refused here
            // too.
            if (wParam >= m_bands.size()) return FALSE;
            // Just the band's record goes; the child window is not destroyed here.
            m_bands.erase(m_bands.begin() + static_cast<std::ptrdiff_t>(wParam));
            LayoutBands();
            Invalidate();
            return TRUE;
        default:
            return 0;
    }
}

BOOL CReBar::DeleteBand(UINT uBand)
{
    return static_cast<BOOL>(SendMessage(RB_DELETEBAND, uBand, 0));
}

COLORREF CReBar::SetBkColor(COLORREF clr)
{
    return static_cast<COLORREF>(SendMessage(RB_SETBKCOLOR, 0, static_cast<LPARAM>(clr)));
}

int CReBar::IdToIndex(UINT uBandID) const
{
    // A band has no id of its own: the child's control id serves, and the first match wins.
    for (size_t i = 0; i < m_bands.size(); ++i)
        if (static_cast<UINT>(::GetDlgCtrlID(m_bands[i].child)) == uBandID) return static_cast<int>(i);
    return -1;
}
