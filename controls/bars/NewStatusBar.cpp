/*
 * Shows a progress bar inside one status bar pane and lets code elsewhere drive it through three
 * free functions. CreateProgressPane lays a child control over the pane and registers it in a
 * global pointer; BeginProgress, StepProgress and EndProgress reach it there, so their callers
 * need no status bar object. The progress window lives from Start to Stop, while the control
 * around it stays. The control does not follow its pane by itself, so PlacePaneCtrl has to run
 * after pane widths or the bar's size change.
 */
#include "controls/bars/NewStatusBar.h"

#include "core/lang/LangString.h"

namespace {

CStatusCtrl* g_pProgressTarget = nullptr;
BOOL g_bProgressRunning = FALSE;

}  // namespace

BEGIN_MESSAGE_MAP(CStatusCtrl, CButton)
ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CStatusCtrl::Start(int total, BOOL bSmooth)
{
    if (!::IsWindow(m_hWnd)) return FALSE;
    m_nTotal = total;
    m_nLastPos = 0;
    CRect r;
    GetClientRect(&r);
    r.DeflateRect(20, 1, 2, 1);
    // A bar left from an earlier run goes first, since m_progress can be attached to one window at
    // a time.
    if (::IsWindow(m_progress.m_hWnd)) m_progress.DestroyWindow();
    if (!m_progress.Create(WS_CHILD | WS_VISIBLE | (bSmooth ? PBS_SMOOTH : 0), r, this, kProgressCtrlId))
        return FALSE;
    m_progress.SetRange(0, 20);
    m_progress.SetPos(0);
    return TRUE;
}

// Integer division cuts the progress into steps of 5 percent, so the bar is redrawn on a change
// only: with a total of 50, step 12 gives 24 / 5 = 4 and step 13 gives 26 / 5 = 5.
void CStatusCtrl::Step(int step)
{
    if (m_nTotal <= 0) return;
    const int pos = step * 100 / m_nTotal / 5;
    if (pos == m_nLastPos) return;
    m_nLastPos = pos;
    if (::IsWindow(m_progress.m_hWnd)) m_progress.SetPos(pos);
}

void CStatusCtrl::Stop()
{
    if (::IsWindow(m_progress.m_hWnd)) m_progress.DestroyWindow();
}

void CStatusCtrl::OnDestroy()
{
    Stop();
    CButton::OnDestroy();
}

BEGIN_MESSAGE_MAP(CNewStatusBar, CStatusBar)
ON_WM_DESTROY()
ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CNewStatusBar::CreateProgressPane(int nPane)
{
    if (nPane < 0 || nPane >= GetCount()) return FALSE;
    UINT id = 0, style = 0;
    int cx = 0;
    GetPaneInfo(nPane, id, style, cx);
    SetPaneInfo(nPane, id, style | SBPS_DISABLED, kProgressPaneWidth);
    CRect r;
    GetItemRect(nPane, &r);
    r.DeflateRect(1, 1);
    if (!m_paneCtrl.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, r, this, kProgressPaneCtrlId)) return FALSE;
    g_pProgressTarget = &m_paneCtrl;
    m_nProgressPane = nPane;
    return TRUE;
}

void CNewStatusBar::TranslateIndicators()
{
    CClientDC dc(this);
    CFont* old = dc.SelectObject(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
    for (int i = 0; i < GetCount(); ++i) {
        UINT id = 0, style = 0;
        int cx = 0;
        GetPaneInfo(i, id, style, cx);
        if (id == ID_SEPARATOR || i == m_nProgressPane || id == kProgressPaneIndicator) continue;
        CLangString text;
        if (!text.LoadString(id)) continue;
        SetPaneText(i, text);
        SetPaneInfo(i, id, style, dc.GetTextExtent(text).cx);
    }
    dc.SelectObject(old);
    // The new text widths can shift the progress pane, so its control is put back over it.
    PlacePaneCtrl();
}

void CNewStatusBar::PlacePaneCtrl()
{
    if (m_nProgressPane < 0 || !::IsWindow(m_paneCtrl.m_hWnd)) return;
    CRect r;
    GetItemRect(m_nProgressPane, &r);
    r.DeflateRect(1, 1);
    m_paneCtrl.SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    m_paneCtrl.ShowWindow(SW_SHOW);
}

void CNewStatusBar::OnSize(UINT nType, int cx, int cy)
{
    CStatusBar::OnSize(nType, cx, cy);
    PlacePaneCtrl();
}

void CNewStatusBar::OnDestroy()
{
    // Clears the registration only if it is this bar's own; afterwards BeginProgress returns FALSE
    // instead of using a destroyed control.
    if (g_pProgressTarget == &m_paneCtrl) {
        g_pProgressTarget = nullptr;
        g_bProgressRunning = FALSE;
    }
    CStatusBar::OnDestroy();
}

BOOL BeginProgress(int total, BOOL bSmooth)
{
    if (!g_pProgressTarget || g_bProgressRunning) return FALSE;
    g_bProgressRunning = TRUE;
    g_pProgressTarget->Start(total, bSmooth);
    return TRUE;
}

void StepProgress(int step)
{
    if (g_pProgressTarget) g_pProgressTarget->Step(step);
}

void EndProgress()
{
    if (!g_bProgressRunning) return;
    g_bProgressRunning = FALSE;
    if (g_pProgressTarget) g_pProgressTarget->Stop();
}
