/*
 * Gives bars on a frame window their common behaviour, and builds one kind of bar whose controls
 * come from a dialog template. A bar keeps its owner apart from its parent, so commands, fly-by
 * texts and idle updates can still reach the owner after the bar is moved into another window.
 * CreateBar records style and owner before the window is made. Derived bars then report their size
 * through CalcFixedLayout and refresh themselves in OnUpdateCmdUI.
 */
#include "platform/ui/bars/Bars.h"
#include "platform/ui/bars/internal/BarText.h"

#include "platform/base/Resources.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/dialog/DialogTemplate.h"
#include "platform/ui/dialog/internal/DialogState.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
ON_MESSAGE(WM_IDLEUPDATECMDUI, &CControlBar::OnIdleUpdateCmdUI)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CControlBar::CreateBar(LPCTSTR lpszClass, CWnd* pParentWnd, DWORD dwStyle, UINT nID, DWORD dwExStyle)
{
    if (!pParentWnd || !::IsWindow(pParentWnd->m_hWnd)) return FALSE;
    m_dwStyle = dwStyle & CBRS_ALL;
    m_hWndOwner = pParentWnd->m_hWnd;
    // The CBRS_ bits stay in m_dwStyle; passed on to CreateEx they could be read as unrelated
    // window styles.
    const DWORD wndStyle = (dwStyle & ~CBRS_ALL) | WS_CHILD;
    return CreateEx(dwExStyle, lpszClass, "", wndStyle, 0, 0, 0, 0, pParentWnd->m_hWnd,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)));
}

BOOL CControlBar::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass) cs.lpszClass = "AfxWnd";
    return TRUE;
}

void CControlBar::PostNcDestroy()
{
    // Applies to bars made with new; nothing may touch the object after this line.
    if (m_bAutoDelete) delete this;
}

void CControlBar::SetBarStyle(DWORD dwStyle)
{
    m_dwStyle = dwStyle & CBRS_ALL;
    if (m_hWnd) Invalidate();
}

int CControlBar::GetCount() const
{
    return 0;
}

CWnd* CControlBar::GetBarOwner() const
{
    // Falls back to the parent when no owner was set or the owner's window is gone.
    if (::IsWindow(m_hWndOwner)) return CWnd::FromHandle(m_hWndOwner);
    return GetParent();
}

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CSize size(m_cxLeftBorder + m_cxRightBorder, m_cyTopBorder + m_cyBottomBorder);
    // Stretching swaps one dimension for 32767, far more than a window needs; the other stays the
    // sum of its borders.
    if (bStretch) (bHorz ? size.cx : size.cy) = 32767;
    return size;
}

void CControlBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // A hidden bar skips the update and catches up on the first idle message after it is shown.
    if (!IsWindowVisible()) return 0;
    CWnd* owner = GetBarOwner();
    CFrameWnd* target = DYNAMIC_DOWNCAST(CFrameWnd, owner);
    if (!target) target = GetParentFrame();
    if (target) OnUpdateCmdUI(target, static_cast<BOOL>(wParam));
    return 0;
}

BOOL CControlBar::OnEraseBkgnd(CDC* pDC)
{
    CRect r;
    GetClientRect(&r);
    pDC->FillSolidRect(&r, ::GetSysColor(COLOR_BTNFACE));
    return TRUE;
}

void CControlBar::SetFlyBy(UINT nID)
{
    // Mouse moves call this again and again, so an unchanged id stops here. Id 0 brings back the
    // idle message.
    if (!(m_dwStyle & CBRS_FLYBY) || nID == m_nFlyBy) return;
    m_nFlyBy = nID;
    if (CWnd* owner = GetBarOwner())
        owner->SendMessage(WM_SETMESSAGESTRING, nID ? nID : AFX_IDS_IDLEMESSAGE, 0);
}

BOOL CControlBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A nonzero lParam is a control's window, so the bar's own handlers try first. Commands
    // without a control go straight to the owner.
    if (lParam && CWnd::OnCommand(wParam, lParam)) return TRUE;
    if (!::IsWindow(m_hWnd)) return TRUE;  // a handler destroyed the bar
    CWnd* owner = GetBarOwner();
    if (owner && owner != this) {
        owner->SendMessage(WM_COMMAND, wParam, lParam);
        return TRUE;
    }
    return FALSE;
}

BOOL CControlBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (CWnd::OnNotify(wParam, lParam, pResult)) return TRUE;
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr->code != TTN_NEEDTEXTA && hdr->code != TTN_NEEDTEXTW) return FALSE;
    // The library's answer: the command's string after its "\n".
    auto* ttt = reinterpret_cast<TOOLTIPTEXT*>(lParam);
    CString tip;
    // "Save the file\nSave" gives the tip "Save"; a command without a string gives an empty tip.
    if (LPCTSTR text = FindResourceString(static_cast<UINT>(hdr->idFrom))) AfxExtractSubString(tip, text, 1);
    platform::ui::CopyTextCut(ttt->szText, tip, sizeof ttt->szText);
    ttt->lpszText = ttt->szText;
    *pResult = 0;
    return TRUE;
}

CString CControlBar::RequestToolTipText(UINT nID)
{
    TOOLTIPTEXT ttt{};
    ttt.hdr.hwndFrom = m_hWnd;
    ttt.hdr.idFrom = nID;
    ttt.hdr.code = TTN_NEEDTEXT;
    ttt.lpszText = ttt.szText;
    // Sent to the bar itself, so a notify handler can supply the tip before OnNotify falls back to
    // the command's string.
    SendMessage(WM_NOTIFY, nID, reinterpret_cast<LPARAM>(&ttt));
    return CString(ttt.lpszText ? ttt.lpszText : "");
}

// ---- CDialogBar

CDialogBar::~CDialogBar()
{
    // The window goes first, so no control still shows a picture when it is deleted.
    if (m_hWnd) DestroyWindow();
    for (HGDIOBJ o : m_pictures) ::DeleteObject(o);
}

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID)
{
    DIALOG_TEMPLATE_MODEL model;
    if (!LoadDialogTemplate(nIDTemplate, model)) return FALSE;
    if (!CreateBar(nullptr, pParentWnd, nStyle | WS_CHILD, nID)) return FALSE;
    const HFONT font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    const SIZE units = platform::ui::MeasureBaseUnits(font);
    // Template sizes are in dialog units; the same font units scale the bar and its items, which
    // keeps them in proportion.
    RECT size{0, 0, model.cx, model.cy};
    platform::ui::ScaleDialogRect(size, units);
    m_sizeDefault = CSize(size.right, size.bottom);
    for (const DIALOG_ITEM_MODEL& item : model.items) {
        RECT r{item.x, item.y, item.x + item.cx, item.y + item.cy};
        platform::ui::ScaleDialogRect(r, units);
        platform::ui::CreateTemplateItem(m_hWnd, item, r, font, m_pictures);
    }
    // As a dialog made from its template, the bar is told once its controls exist.
    SendMessage(WM_INITDIALOG, 0, 0);
    // The WM_INITDIALOG handler may have destroyed the bar.
    return ::IsWindow(m_hWnd) ? TRUE : FALSE;
}

BOOL CDialogBar::Create(CWnd* pParentWnd, LPCTSTR lpszTemplateName, UINT nStyle, UINT nID)
{
    // The pointer's value is taken as the numeric id, as MAKEINTRESOURCE packs it.
    return Create(pParentWnd, static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpszTemplateName)), nStyle, nID);
}

CSize CDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    if (bStretch) return bHorz ? CSize(32767, m_sizeDefault.cy) : CSize(m_sizeDefault.cx, 32767);
    return m_sizeDefault;
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}
