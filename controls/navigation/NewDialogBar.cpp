/*
 * Runs a side bar that holds a navigation list above an optional clickable logo. Creating the
 * bar's window creates the list inside it, with its look set beforehand. Erasing the background
 * draws the logo and records its rectangle and the space it takes; sizing uses that space to keep
 * the list above the logo, and the mouse handlers use the rectangle for hit tests. A click on the
 * logo is posted to the main window as a command.
 */
#include "controls/navigation/NewDialogBar.h"

#include "controls/bitmaps/BitmapDraw.h"
#include "controls/dialogs/NewDialog.h"
#include "controls/look/LookTables.h"
#include "core/text/Look.h"

#include <algorithm>
#include <new>

BEGIN_MESSAGE_MAP(CNewDialogBar, CDialogBar)
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_CREATE()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {
constexpr int kHandCursorRole = 0;
constexpr int kHeaderImagesRole = 5;
constexpr int kItemIconsRole = 6;
constexpr int kLogoRole = 9;
constexpr int kLogoCommandRole = 10;
constexpr int kLogoBottomGap = 15;
}  // namespace

CNewDialogBar::CNewDialogBar()
    : m_barColor(GetThemeColor(7)),
      m_lineColor(GetThemeColor(9)),
      m_hHandCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(GetThemeBitmapId(kHandCursorRole))))
{
}

CNewDialogBar::~CNewDialogBar() = default;

void CNewDialogBar::SetNavigationMenu(UINT nMenuId)
{
    m_nMenuId = nMenuId;
    m_wndGroups.LoadFromMenu(nMenuId);
}

int CNewDialogBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDialogBar::OnCreate(lpCreateStruct) == -1) return -1;
    CRect r;
    GetClientRect(&r);
    r.left += 1;
    r.top += 1;
    r.bottom -= 1;
    // Keeps the rectangle from turning negative: a client area of 0 x 0 gives left 1 and right 0,
    // which becomes 1.
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    m_wndGroups.SetItemBitmap(GetThemeBitmapId(kItemIconsRole));
    m_wndGroups.SetHeaderResources(GetThemeBitmapId(kHandCursorRole), GetThemeBitmapId(kHeaderImagesRole));
    m_wndGroups.m_backColor = m_barColor;
    // Answering -1 makes the creation of the bar itself fail, so a bar never exists without its
    // list window.
    if (!m_wndGroups.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, r, this, IDC_SIDE_GROUP_LIST))
        return -1;
    return 0;
}

bool CNewDialogBar::OverLogo(CPoint point) const
{
    // Without a command id, or before a logo has been drawn, no point counts as over the logo.
    return GetThemeBitmapId(kLogoCommandRole) != 0 && m_nLogoSpace > 0 && m_logoRect.PtInRect(point);
}

BOOL CNewDialogBar::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    const int saved = pDC->SaveDC();
    CBitmap logo;
    if (const UINT logoId = GetThemeBitmapId(kLogoRole); logoId && logo.LoadBitmap(logoId)) {
        BITMAP info{};
        logo.GetBitmap(&info);
        const int x = info.bmWidth > client.Width() ? 0 : (client.Width() - info.bmWidth) / 2;
        const int bottom = client.bottom - kLogoBottomGap;
        // In a client area 200 wide and 400 high, a logo of 150 x 60 gets x 25, top 325 and bottom
        // 385, and the space becomes 75.
        m_logoRect.SetRect(x, bottom - info.bmHeight, x + info.bmWidth, bottom);
        m_nLogoSpace = info.bmHeight + kLogoBottomGap;
        DrawBitmapAt(&logo, pDC, m_logoRect.left, m_logoRect.top);
        // Keeps the fills below from painting over the logo; RestoreDC lifts the exclusion again.
        pDC->ExcludeClipRect(&m_logoRect);
    }
    if (VisualStyleLevel() < 2 || !IsWindowsVistaOrLater() || g_bClassicLook) {
        pDC->FillSolidRect(CRect(client.left + 1, client.top + 1, client.right, client.bottom - 1),
                           m_barColor);
        CPen pen(PS_SOLID, 1, m_lineColor);
        CPen* old = pDC->SelectObject(&pen);
        pDC->MoveTo(client.right, client.bottom - 1);
        pDC->LineTo(client.left, client.bottom - 1);
        pDC->MoveTo(client.left, client.bottom - 1);
        pDC->LineTo(client.left, client.top);
        pDC->MoveTo(client.left, client.top);
        pDC->LineTo(client.right, client.top);
        pDC->SelectObject(old);
    } else {
        pDC->FillSolidRect(&client, m_barColor);
    }
    pDC->RestoreDC(saved);
    return TRUE;
}

void CNewDialogBar::OnSize(UINT nType, int cx, int cy)
{
    CDialogBar::OnSize(nType, cx, cy);
    if (!m_wndGroups.m_hWnd) return;
    // With height 400 and logo space 75 the list is 323 high and ends at 324, just above the
    // logo's top at 325.
    m_wndGroups.MoveWindow(1, 1, std::max(0, cx - 1), std::max(0, cy - m_nLogoSpace - 2), TRUE);
    RepaintNow(this);
}

void CNewDialogBar::OnMouseMove(UINT nFlags, CPoint point)
{
    if (OverLogo(point) && m_hHandCursor) ::SetCursor(m_hHandCursor);
    CDialogBar::OnMouseMove(nFlags, point);
}

void CNewDialogBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (OverLogo(point)) {
        if (m_hHandCursor) ::SetCursor(m_hHandCursor);
        // Posted rather than sent, so the command runs after this handler has returned.
        if (CWnd* main = AfxGetMainWnd())
            main->PostMessage(WM_COMMAND, GetThemeBitmapId(kLogoCommandRole), 0);
        return;
    }
    CDialogBar::OnLButtonDown(nFlags, point);
}

CNewDialogBar* CreateSideDialogBar(CWnd* pParent)
{
    auto* bar = new (std::nothrow) CNewDialogBar;
    if (!bar) return nullptr;
    if (!bar->Create(pParent, IDD_SIDE_DIALOG_BAR, CBRS_LEFT | WS_VISIBLE, IDW_SIDE_DIALOG_BAR)) {
        if (bar->m_hWnd) bar->DestroyWindow();
        delete bar;
        return nullptr;
    }
    // Set only after success: on the failure path above, DestroyWindow must not delete the object
    // before the explicit delete does.
    bar->SetAutoDelete(true);
    return bar;
}
