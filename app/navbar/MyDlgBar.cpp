/*
 * Runs the navigation bar: a search field, a line with date and time, and the list of navigation
 * groups, drawn over two rounded boxes. WM_INITDIALOG binds the template's controls to members and
 * creates the list where a placeholder stands. From then on a timer renews the time, and each
 * resize fits the list and its box to the bar's height.
 */
#include "app/navbar/MyDlgBar.h"

#include "controls/look/LookTables.h"
#include "controls/navigation/NewDialogBar.h"
#include "controls/widgets/WidgetSupport.h"
#include "core/lang/LangString.h"
#include "core/lang/Language.h"
#include "core/values/Date.h"
#include "core/values/TimeOfDay.h"

#include <algorithm>

namespace {
constexpr int kHandCursorRole = 0;
constexpr int kHeaderImagesRole = 5;
constexpr int kItemIconsRole = 6;
constexpr UINT IDS_SEARCH_LABEL = 255;
constexpr UINT IDS_SEARCH_BUTTON = 256;
constexpr UINT IDS_APP_TITLE = 57344;
constexpr int kFrench = 3;
constexpr COLORREF kDateTextColor = 0x3C3C3C;
constexpr int kListBottomGap = 30;  // below the list, to the bar's bottom
constexpr int kBoxBelowList = 20;   // the rounded box reaches this far below the list
constexpr int kBoxCorner = 10;

// The control's rectangle in the bar's client coordinates; FALSE when it has no window.
BOOL ItemRect(CWnd* pBar, UINT nID, CRect& r)
{
    CWnd* item = pBar->GetDlgItem(static_cast<int>(nID));
    if (!item || !item->m_hWnd) return FALSE;
    item->GetWindowRect(&r);
    pBar->ScreenToClient(&r);
    return TRUE;
}
}  // namespace

BOOL CSearchEdit::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        // Posted with a zero notification code and no control handle, the message looks like a
        // menu command. It runs only after the key itself has been handled.
        if (CWnd* parent = GetParent()) parent->PostMessage(WM_COMMAND, MAKEWPARAM(m_nCommand, 0), 0);
    }
    return CEdit::PreTranslateMessage(pMsg);
}

BEGIN_MESSAGE_MAP(CMyDlgBar, CDialogBar)
ON_WM_ERASEBKGND()
ON_MESSAGE(WM_INITDIALOG, &CMyDlgBar::OnInitDialog)
ON_WM_SIZE()
ON_EN_CHANGE(IDC_SEARCH_FIELD, &CMyDlgBar::OnChangeSearch)
ON_WM_DESTROY()
ON_WM_TIMER()
END_MESSAGE_MAP()

// The colours are read now, so they are those that start-up set before the frame was made.
CMyDlgBar::CMyDlgBar()
    : m_boxFill(GetThemeColor(4)), m_barColor(GetThemeColor(7)), m_boxFrame(GetThemeColor(9))
{
}

CMyDlgBar::~CMyDlgBar() = default;

LRESULT CMyDlgBar::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    // The default handling of the message comes first, and its result is returned once the
    // controls are set up.
    const LRESULT result = Default();
    (void)wParam, (void)lParam;
    m_wndSearchLabel.SubclassDlgItem(IDC_SEARCH_LABEL, this);
    if (m_wndDateTime.SubclassDlgItem(IDC_DATE_TIME, this)) {
        m_wndDateTime.SetFillColor(m_boxFill);
        m_wndDateTime.SetTextColor(kDateTextColor);
    }
    m_btnLos.SubclassDlgItem(ID_JETZTSUCHEN, this);
    m_wndSearch.SubclassDlgItem(IDC_SEARCH_FIELD, this);
    m_wndSearch.m_nCommand = ID_JETZTSUCHEN;

    CRect place;
    if (CWnd* placeholder = GetDlgItem(IDC_LIST_PLACE)) {
        placeholder->GetClientRect(&place);
        // The placeholder's client rectangle starts at 0, 0, so it must be mapped to the bar's
        // coordinates before the list can be created there.
        placeholder->MapWindowPoints(this, &place);
        placeholder->ShowWindow(SW_HIDE);
    }
    m_wndGroups.SetItemBitmap(GetThemeBitmapId(kItemIconsRole));
    m_wndGroups.SetHeaderResources(GetThemeBitmapId(kHandCursorRole), GetThemeBitmapId(kHeaderImagesRole));
    if (m_wndGroups.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, place, this, IDC_NAVIGATION_LIST)) {
        m_wndGroups.LoadFromMenu(IDR_NAVIGATION_MENU);
        m_wndGroups.m_backColor = m_boxFill;
    }
    UpdateTexts();
    SetTimer(kDateTimeTimer, kDateTimePeriod);
    return result;
}

void CMyDlgBar::UpdateTexts()
{
    CLangString text;
    // A text that cannot be loaded leaves the control with the one it has.
    if (text.LoadString(IDS_SEARCH_LABEL)) SetDlgItemText(IDC_SEARCH_LABEL, text);
    if (text.LoadString(IDS_SEARCH_BUTTON)) SetDlgItemText(ID_JETZTSUCHEN, text);
    // In French the first group takes the first word of the application title: "Alpha Beta" gives
    // "Alpha". Trimming comes first so that a leading blank is not taken for the end of the word;
    // a title of one word changes nothing.
    if (CurrentLanguage() == kFrench && text.LoadString(IDS_APP_TITLE)) {
        text.Trim();
        const int blank = text.Find(' ');
        if (blank > 0 && m_wndGroups.GetGroupCount() > 0) {
            m_wndGroups.GetGroup(0)->m_strTitle = text.Left(blank);
            m_wndGroups.Refresh();
        }
    }
    UpdateDateTime();
}

void CMyDlgBar::UpdateDateTime()
{
    CDate today;
    today.SetToday();
    CTimeOfDay now;
    now.SetNow();
    CString line;
    line.Format("%s, %s   %s", GetWeekdayName(today.GetDayOfWeek()).GetString(),
                today.FormatDayMonth().GetString(), now.Format().GetString());
    if (m_wndDateTime.m_hWnd) m_wndDateTime.SetWindowText(line);
}

void CMyDlgBar::OnChangeSearch()
{
    m_strSearch.Empty();
    m_wndSearch.GetWindowText(m_strSearch);
}

BOOL CMyDlgBar::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    // The whole bar is filled first, then the boxes are drawn at the present places of their two
    // controls, so moving such a control moves its box.
    pDC->FillSolidRect(&client, m_barColor);
    CPen pen(PS_SOLID, 1, m_boxFrame);
    CBrush brush(m_boxFill);
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    for (const UINT box : {IDC_SEARCH_BOX, IDC_LIST_BOX}) {
        CRect r;
        if (ItemRect(this, box, r)) pDC->RoundRect(r.left, r.top, r.right, r.bottom, kBoxCorner, kBoxCorner);
    }
    // The old objects go back into the device context before the local pen and brush are
    // destroyed, as GDI does not delete an object that is still selected.
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
    return TRUE;
}

void CMyDlgBar::OnSize(UINT nType, int cx, int cy)
{
    CDialogBar::OnSize(nType, cx, cy);
    // A size message can arrive before OnInitDialog has made the list.
    if (!m_wndGroups.m_hWnd) return;
    CRect list;
    m_wndGroups.GetWindowRect(&list);
    ScreenToClient(&list);
    // The list ends 30 pixels above the bottom, or just below its last group when that is higher.
    const int h = std::max(0, std::min(cy - list.top - kListBottomGap, m_wndGroups.GetContentHeight()));
    m_wndGroups.MoveWindow(list.left, list.top, list.Width(), h, TRUE);
    CRect box;
    if (ItemRect(this, IDC_LIST_BOX, box)) {
        // With cy 500, both tops at 100 and a content height of 250, the list gets min(370, 250) =
        // 250 and the box min(380, 270) = 270. The lower bound of 0 keeps a very low bar from
        // giving negative heights.
        const int boxHeight = std::max(0, std::min(cy - box.top - kBoxBelowList, h + kBoxBelowList));
        // Moved without a repaint because the box is painted by OnEraseBkgnd; the bar is repainted
        // as a whole next.
        GetDlgItem(IDC_LIST_BOX)->MoveWindow(box.left, box.top, box.Width(), boxHeight, FALSE);
        RepaintNow(this);
    }
}

void CMyDlgBar::OnDestroy()
{
    KillTimer(kDateTimeTimer);
    CDialogBar::OnDestroy();
}

void CMyDlgBar::OnTimer(UINT_PTR nIDEvent)
{
    UpdateDateTime();
    CDialogBar::OnTimer(nIDEvent);
}

BOOL CreateNavigationBar(CMyDlgBar& bar, CFrameWnd* pFrame)
{
    if (!pFrame) return FALSE;
    if (bar.Create(pFrame, IDD_NAVIGATION_BAR, CBRS_ALIGN_LEFT | WS_VISIBLE, IDW_NAVIGATION_BAR)) return TRUE;
    // A failed creation may leave a window behind, which is destroyed here; the bar object itself
    // stays the caller's.
    if (bar.m_hWnd) bar.DestroyWindow();
    return FALSE;
}
