/*
 * Shows a set of dialog pages behind tabs in one modal window with OK, Cancel and, unless switched
 * off, Apply. DoModal builds the window's template in memory, OnInitDialog adds tabs and buttons
 * and fits the size, and ShowPage creates a page's window when it is first shown. Clicks on tabs,
 * keys and SetActivePage ask the current page's OnKillActive before they end in ShowPage, while OK
 * and Apply go through ApplyPages. The sheet holds plain pointers to its pages and never deletes
 * them, so they must outlive its use of them.
 */
#include "platform/ui/sheet/PropertySheet.h"

#include "platform/ui/afxwin.h"

using namespace platform::ui;

namespace {

// Pixels between the sheet's edge, the tab control and the buttons; the buttons' size.
constexpr int kMargin = 7;
constexpr int kButtonGap = 6;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;

// Empty for id 0 and for an id without a string.
CString ResourceText(UINT id)
{
    LPCTSTR text = id ? FindResourceString(id) : nullptr;
    return text ? CString(text) : CString();
}

// The child's window rectangle in the parent's client coordinates, converted corner by corner by
// way of the screen.
RECT ChildRect(HWND parent, HWND child)
{
    RECT r;
    ::GetWindowRect(child, &r);
    POINT tl{r.left, r.top}, br{r.right, r.bottom};
    ::ScreenToClient(parent, &tl);
    ::ScreenToClient(parent, &br);
    return RECT{tl.x, tl.y, br.x, br.y};
}

}  // namespace

// ---- CPropertyPage

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

CPropertyPage::CPropertyPage()
{
    m_psp.dwSize = sizeof(PROPSHEETPAGE);
}

// pszTitle points into m_strCaption, so changing that string later can leave the title dangling;
// set both together.
CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption, DWORD dwSize)
    : CDialog(nIDTemplate), m_nIDPageTemplate(nIDTemplate), m_nIDCaption(nIDCaption)
{
    m_psp.dwSize = dwSize;
    m_psp.nIDTemplate = nIDTemplate;
    if (nIDCaption) {
        m_strCaption = ResourceText(nIDCaption);
        m_psp.pszTitle = m_strCaption;
        m_psp.dwFlags |= PSP_USETITLE;
    }
}

// Passes template id 0 and keeps its own copy of the model, so PageTemplate finds it without a
// resource and the caller's model may go away.
CPropertyPage::CPropertyPage(const DIALOG_TEMPLATE_MODEL& dialogTemplate, UINT nIDCaption)
    : CPropertyPage(0, nIDCaption)
{
    m_pageTemplate = std::make_unique<DIALOG_TEMPLATE_MODEL>(dialogTemplate);
}

CPropertyPage::~CPropertyPage() = default;

// Loaded at the first call and kept, so the pointer stays valid as long as the page. A failed load
// is not remembered and is tried again at the next call.
const DIALOG_TEMPLATE_MODEL* CPropertyPage::PageTemplate()
{
    if (m_pageTemplate) return m_pageTemplate.get();
    if (!m_nIDPageTemplate) return nullptr;
    auto t = std::make_unique<DIALOG_TEMPLATE_MODEL>();
    if (!LoadDialogTemplate(m_nIDPageTemplate, *t)) return nullptr;
    m_pageTemplate = std::move(t);
    return m_pageTemplate.get();
}

// A title set in m_psp wins over the caption of the template.
CString CPropertyPage::TabTitle()
{
    if ((m_psp.dwFlags & PSP_USETITLE) && m_psp.pszTitle) return CString(m_psp.pszTitle);
    const DIALOG_TEMPLATE_MODEL* t = PageTemplate();
    return t ? t->caption : CString();
}

// Changes a copy of the template, so the cached one keeps its own style and size. Each button is
// sent to the bottom in turn, which leaves them behind the page in the order OK, Cancel, Apply.
BOOL CPropertyPage::CreatePage(CPropertySheet* sheet, const RECT& place)
{
    const DIALOG_TEMPLATE_MODEL* t = PageTemplate();
    if (!t) return FALSE;
    DIALOG_TEMPLATE_MODEL model = *t;
    // A page is a control of the sheet: no frame or caption of its own, shown by the sheet.
    model.style &= ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME | DS_CENTER |
                     WS_VISIBLE | WS_DISABLED);
    model.style |= WS_CHILD | DS_CONTROL;
    model.exStyle |= WS_EX_CONTROLPARENT;
    model.x = model.y = 0;
    // Set before the window is made, so that handlers running during creation can already reach
    // the sheet.
    m_pSheet = sheet;
    m_bFirstSetActive = TRUE;
    m_bModified = FALSE;
    if (!CreateIndirect(model, sheet)) return FALSE;
    // The template's size is in dialog units, whereas place is in pixels of the sheet's client
    // area; this call decides the final position and size.
    SetWindowPos(nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // The tab order: the tabs, the page's controls, then the sheet's buttons.
    for (const UINT id : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL), ID_APPLY_NOW})
        if (HWND button = ::GetDlgItem(sheet->m_hWnd, static_cast<int>(id)))
            ::SetWindowPos(button, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

// The parent test keeps the sheet's page keys out of a page whose window is not a child of that
// sheet.
BOOL CPropertyPage::PreTranslateMessage(MSG* pMsg)
{
    if (m_pSheet && m_pSheet->m_hWnd && ::GetParent(m_hWnd) == m_pSheet->m_hWnd &&
        m_pSheet->SwitchPageByKey(pMsg))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

// The first activation follows directly on the creation of the page, when its controls have just
// been filled. Later ones reload the controls from the members, so changes made there while
// another page was shown become visible.
BOOL CPropertyPage::OnSetActive()
{
    if (m_bFirstSetActive)
        m_bFirstSetActive = FALSE;
    else
        UpdateData(FALSE);
    return TRUE;
}

// Moves the controls into the members. When validation fails the result is FALSE, and the sheet
// stays on this page.
BOOL CPropertyPage::OnKillActive()
{
    return UpdateData(TRUE);
}

// An override that returns FALSE stops ApplyPages, and with it the closing of the sheet by OK.
BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

BOOL CPropertyPage::OnQueryCancel()
{
    return TRUE;
}

void CPropertyPage::OnReset()
{
    OnCancel();
}

// Empty, because the CDialog version would end the dialog; a page only stores its data here, and
// the sheet decides about closing. The same holds for OnCancel.
void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

// May be called before the sheet is shown: the flag is then only stored, and CreatePage clears it
// again.
void CPropertyPage::SetModified(BOOL bChanged)
{
    m_bModified = bChanged;
    if (m_pSheet && m_pSheet->m_hWnd) m_pSheet->PageModified();
}

BOOL CPropertyPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Enter and Esc in a page (the page's dialog manager) are the sheet's OK and Cancel.
    const UINT id = LOWORD(wParam);
    if ((id == IDOK || id == IDCANCEL) && m_pSheet && m_pSheet->m_hWnd &&
        ::GetParent(m_hWnd) == m_pSheet->m_hWnd) {
        // Sent as a click on the sheet's own button, so the sheet's OnOK or OnCancel runs with all
        // its checks.
        m_pSheet->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                              reinterpret_cast<LPARAM>(::GetDlgItem(m_pSheet->m_hWnd, static_cast<int>(id))));
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// ---- CPropertySheet

IMPLEMENT_DYNAMIC(CPropertySheet, CDialog)

BEGIN_MESSAGE_MAP(CPropertySheet, CDialog)
ON_COMMAND(ID_APPLY_NOW, &CPropertySheet::OnApplyNow)
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet()
{
    m_psh.dwSize = sizeof(PROPSHEETHEADER);
}

// The temporary string lives until the other constructor has returned, and that one copies it into
// m_strCaption.
CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(static_cast<LPCTSTR>(ResourceText(nIDCaption)), pParentWnd, iSelectPage)
{
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_strCaption(pszCaption ? pszCaption : "")
{
    m_psh.dwSize = sizeof(PROPSHEETHEADER);
    m_psh.nStartPage = iSelectPage;
    m_pParentWnd = pParentWnd;
}

// In a shown sheet the tab is appended at once, but the page gets its window and its m_pSheet only
// when ShowPage first creates it. The tab control's size is not fitted again to a larger page.
void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    if (!pPage) return;
    m_pages.push_back(pPage);
    if (m_hTab) {
        const CString title = pPage->TabTitle();
        TCITEM item{TCIF_TEXT, 0, 0, const_cast<LPSTR>(title.GetString()), 0, -1, 0};
        ::SendMessage(m_hTab, TCM_INSERTITEM, m_pages.size() - 1, reinterpret_cast<LPARAM>(&item));
    }
}

// Destroys the page's window but not the page object, which stays with the caller. Another page is
// shown first when the active one goes; that page's OnKillActive is not asked.
void CPropertySheet::RemovePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount()) return;
    // The current page of a shown sheet cannot go while it is the only one.
    if (m_hWnd && nPage == m_nActive) {
        if (GetPageCount() == 1) return;
        ShowPage(nPage == 0 ? 1 : nPage - 1);
    }
    CPropertyPage* page = m_pages[static_cast<size_t>(nPage)];
    if (page->m_hWnd) page->DestroyWindow();
    page->m_pSheet = nullptr;
    m_pages.erase(m_pages.begin() + nPage);
    if (m_hTab) ::SendMessage(m_hTab, TCM_DELETEITEM, static_cast<WPARAM>(nPage), 0);
    // Later pages have moved down by one. With page 0 active and removed, ShowPage(1) made 1 the
    // active index, and it becomes 0 here; removing active page 2 showed page 1, which stays 1.
    if (m_nActive > nPage) --m_nActive;
    if (m_hTab && m_nActive >= 0) ::SendMessage(m_hTab, TCM_SETCURSEL, static_cast<WPARAM>(m_nActive), 0);
}

// nullptr for an index out of range; ShowPage relies on this when there is no previous page and
// the index is -1.
CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[static_cast<size_t>(nPage)] : nullptr;
}

// -1 for a page not in the sheet, which SetActivePage then refuses.
int CPropertySheet::GetPageIndex(CPropertyPage* pPage) const
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_pages[static_cast<size_t>(i)] == pPage) return i;
    return -1;
}

// Before a page is shown this is the start page, or 0 when the start page is out of range. It is
// also 0 for a sheet without pages, where GetActivePage gives nullptr.
int CPropertySheet::GetActiveIndex() const
{
    if (m_hWnd && m_nActive >= 0) return m_nActive;
    return static_cast<int>(m_psh.nStartPage) < GetPageCount() ? static_cast<int>(m_psh.nStartPage) : 0;
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    return GetPage(GetActiveIndex());
}

CTabCtrl* CPropertySheet::GetTabControl() const
{
    if (!m_hWnd || !::IsWindow(m_hTab)) return nullptr;
    return static_cast<CTabCtrl*>(CWnd::FromHandle(m_hTab));
}

void CPropertySheet::SetTitle(LPCTSTR lpszText, UINT)
{
    m_strCaption = lpszText ? lpszText : "";
    if (m_hWnd) SetWindowText(m_strCaption);
}

// TRUE says that the command was sent, not that the sheet closed: a page may still have refused. A
// missing or disabled Apply button gives FALSE.
BOOL CPropertySheet::PressButton(int nButton)
{
    if (!m_hWnd) return FALSE;
    UINT id;
    switch (nButton) {
        case PSBTN_OK:
            id = IDOK;
            break;
        case PSBTN_CANCEL:
            id = IDCANCEL;
            break;
        case PSBTN_APPLYNOW:
            id = ID_APPLY_NOW;
            break;
        default:
            return FALSE;
    }
    HWND button = ::GetDlgItem(m_hWnd, static_cast<int>(id));
    if (id == ID_APPLY_NOW && (!button || !::IsWindowEnabled(button))) return FALSE;
    SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    return TRUE;
}

// Without a window this only chooses the start page. In a shown sheet the current page can refuse
// to be left, and the new one can refuse to be shown; both give FALSE.
BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount()) return FALSE;
    if (!m_hWnd) {
        m_psh.nStartPage = static_cast<UINT>(nPage);
        return TRUE;
    }
    if (nPage == m_nActive) return TRUE;
    if (CPropertyPage* cur = GetPage(m_nActive); cur && cur->m_hWnd && !cur->OnKillActive()) return FALSE;
    return ShowPage(nPage);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage)
{
    return SetActivePage(GetPageIndex(pPage));
}

// TCM_ADJUSTRECT with FALSE shrinks the tab control's rectangle to the area below its tabs, where
// a page belongs.
RECT CPropertySheet::PagePlace() const
{
    RECT r = ChildRect(m_hWnd, m_hTab);
    ::SendMessage(m_hTab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    return r;
}

// Does not ask the page being left: callers that must respect its refusal call OnKillActive first.
// On failure the old page stays visible and active.
BOOL CPropertySheet::ShowPage(int nPage)
{
    CPropertyPage* page = GetPage(nPage);
    if (!page || !m_hWnd) return FALSE;
    const int old = m_nActive;
    const HWND focus = ::GetFocus();
    if (!page->m_hWnd) {
        if (!page->CreatePage(this, PagePlace())) return FALSE;
        // Made on a click on its tab: the focus stays on the tab.
        if (focus == m_hTab) ::SetFocus(m_hTab);
    }
    // Set before OnSetActive, so that the page's handler already sees itself as the active one; a
    // refusal puts index and tab back.
    m_nActive = nPage;
    ::SendMessage(m_hTab, TCM_SETCURSEL, static_cast<WPARAM>(nPage), 0);
    if (!page->OnSetActive()) {
        m_nActive = old;
        if (old >= 0) ::SendMessage(m_hTab, TCM_SETCURSEL, static_cast<WPARAM>(old), 0);
        return FALSE;
    }
    CPropertyPage* previous = GetPage(old);
    // Read before the old page is hidden, and anew rather than from focus, since creating the page
    // or its OnSetActive may have moved the focus.
    const bool focusInPrevious = previous && previous->m_hWnd && ::IsChild(previous->m_hWnd, ::GetFocus());
    if (previous && old != nPage && previous->m_hWnd) previous->ShowWindow(SW_HIDE);
    page->ShowWindow(SW_SHOW);
    // The focus does not stay behind in a hidden page.
    if (focusInPrevious && old != nPage) {
        const HWND first = ::GetNextDlgTabItem(page->m_hWnd, nullptr, FALSE);
        ::SetFocus(first ? first : m_hTab);
    }
    return TRUE;
}

// Returns -1 without showing anything when there are no pages, the sheet is already open or a page
// has no template. OnInitDialog relies on that last check, as it uses each template without
// testing it.
INT_PTR CPropertySheet::DoModal()
{
    if (m_pages.empty() || m_hWnd) return -1;
    for (CPropertyPage* page : m_pages)
        if (!page->PageTemplate()) return -1;
    // The sheet speaks the first page's font; its size follows in OnInitDialog.
    const DIALOG_TEMPLATE_MODEL& first = *m_pages.front()->PageTemplate();
    DIALOG_TEMPLATE_MODEL t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | (first.style & DS_SETFONT);
    t.caption = m_strCaption;
    t.pointSize = first.pointSize;
    t.weight = first.weight;
    t.italic = first.italic;
    t.charset = first.charset;
    t.faceName = first.faceName;
    // A provisional size; OnInitDialog replaces it once the tabs can be measured.
    t.cx = t.cy = 50;
    m_nActive = -1;
    m_hTab = nullptr;
    // The local template t has to live until the modal loop has ended, so it must not move into a
    // narrower scope.
    InitModalIndirect(t, m_pParentWnd);
    const INT_PTR result = CDialog::DoModal();
    // The pages outlast the window. Without this, their key handling and SetModified would still
    // refer to a sheet that may be gone.
    for (CPropertyPage* page : m_pages) page->m_pSheet = nullptr;
    m_hTab = nullptr;
    m_nActive = -1;
    return result;
}

BOOL CPropertySheet::OnInitDialog()
{
    CDialog::OnInitDialog();
    const HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    // The display area holds the largest page, in the sheet's dialog units.
    m_pageSize = SIZE{0, 0};
    for (CPropertyPage* page : m_pages) {
        const DIALOG_TEMPLATE_MODEL* t = page->PageTemplate();
        // Converts dialog units to pixels. Width and height are maximised separately: pages of 200
        // by 100 and 150 by 120 pixels give an area of 200 by 120.
        RECT r{0, 0, t->cx, t->cy};
        MapDialogRect(&r);
        m_pageSize.cx = std::max(m_pageSize.cx, r.right);
        m_pageSize.cy = std::max(m_pageSize.cy, r.bottom);
    }
    // The 100 by 100 size is provisional: the control must exist, with its font and tabs, before
    // it can tell how much room its tabs take.
    m_hTab = ::CreateWindowEx(
        0, WC_TABCONTROL, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, kMargin, kMargin, 100,
        100, m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDC_TAB_CONTROL)), nullptr, nullptr);
    if (!m_hTab) return TRUE;
    ::SendMessage(m_hTab, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    for (size_t i = 0; i < m_pages.size(); ++i) {
        m_pages[i]->m_pSheet = this;
        const CString title = m_pages[i]->TabTitle();
        TCITEM item{TCIF_TEXT, 0, 0, const_cast<LPSTR>(title.GetString()), 0, -1, 0};
        ::SendMessage(m_hTab, TCM_INSERTITEM, i, reinterpret_cast<LPARAM>(&item));
    }
    // With TRUE the message goes the other way, from the display area to the whole control. The
    // left and top edges can become negative, hence the differences below.
    RECT tab{0, 0, m_pageSize.cx, m_pageSize.cy};
    ::SendMessage(m_hTab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&tab));
    const int tabWidth = tab.right - tab.left, tabHeight = tab.bottom - tab.top;
    ::SetWindowPos(m_hTab, nullptr, kMargin, kMargin, tabWidth, tabHeight, SWP_NOZORDER | SWP_NOACTIVATE);

    // OK, Cancel and Apply at the bottom right.
    struct Button
    {
        UINT id;
        const char* text;
        DWORD style;
    };
    std::vector<Button> buttons{{IDOK, "OK", BS_DEFPUSHBUTTON}, {IDCANCEL, "Abbrechen", BS_PUSHBUTTON}};
    // The label is split into two literals because a hex escape takes every hex digit that
    // follows, and the "b" and "e" after it would be read as part of the number.
    if (!(m_psh.dwFlags & PSH_NOAPPLYNOW))
        buttons.push_back({ID_APPLY_NOW,
                           "\xDC"
                           "bernehmen",
                           BS_PUSHBUTTON});
    const int top = kMargin + tabHeight + kButtonGap;
    // Sets the row flush with the right edge of the tab control. With a width of 300 and three
    // buttons, x is 7 + 300 - 225 - 12 = 70; the buttons start at 70, 151 and 232, and the last
    // ends at 307, as the tabs do.
    int x = kMargin + tabWidth - static_cast<int>(buttons.size()) * kButtonWidth -
            (static_cast<int>(buttons.size()) - 1) * kButtonGap;
    for (const Button& b : buttons) {
        DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | b.style;
        // Nothing is changed yet; PageModified enables the button when a page reports a change.
        if (b.id == ID_APPLY_NOW) style |= WS_DISABLED;
        HWND h = ::CreateWindowEx(0, "Button", b.text, style, x, top, kButtonWidth, kButtonHeight, m_hWnd,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(b.id)), nullptr, nullptr);
        if (h) ::SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        x += kButtonWidth + kButtonGap;
    }

    // The window around the client area the sheet needs.
    RECT win, client;
    GetWindowRect(&win);
    GetClientRect(&client);
    const int width = kMargin + tabWidth + kMargin, height = top + kButtonHeight + kMargin;
    // The window's size less the client area is the frame and caption, which is added to the
    // client size needed. A window 320 wide with a client area of 314 has 6 pixels of frame.
    SetWindowPos(nullptr, 0, 0, win.right - win.left - client.right + width,
                 win.bottom - win.top - client.bottom + height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Only now is the size final; the centring by DS_CENTER applied to the provisional size.
    CenterWindow();

    const int start =
        static_cast<int>(m_psh.nStartPage) < GetPageCount() ? static_cast<int>(m_psh.nStartPage) : 0;
    // When the start page cannot be created or refuses to be active, the first page is tried
    // instead.
    if (!ShowPage(start) && start != 0) ShowPage(0);
    // The focus goes to the page's first control (set as it was made), else to the tabs.
    const HWND f = ::GetFocus();
    if (!f || !::IsChild(m_hWnd, f)) ::SetFocus(m_hTab);
    // FALSE tells the dialog manager that the focus has been set here and must not be moved.
    return FALSE;
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg)
{
    if (SwitchPageByKey(pMsg)) return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

// Ctrl+Tab and Ctrl+Page Down go forward, Ctrl+Shift+Tab and Ctrl+Page Up go back. A negative
// GetKeyState means that the key is down. The result is true even when there is just one page or
// the switch is refused, so the key does not reach a control.
bool CPropertySheet::SwitchPageByKey(const MSG* pMsg)
{
    if (!m_hWnd || pMsg->message != WM_KEYDOWN || ::GetKeyState(VK_CONTROL) >= 0 ||
        (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)))
        return false;
    int step = 0;
    if (pMsg->wParam == VK_TAB)
        step = ::GetKeyState(VK_SHIFT) < 0 ? -1 : 1;
    else if (pMsg->wParam == VK_NEXT)
        step = 1;
    else if (pMsg->wParam == VK_PRIOR)
        step = -1;
    if (step == 0) return false;
    // The added n keeps the index from going negative, since % keeps the sign in C++: with three
    // pages, going back from page 0 gives (-1 + 3) % 3 = 2.
    const int n = GetPageCount();
    if (n > 1) {
        // As a click on the tab: the current page may refuse to be left.
        const int next = ((m_nActive + step) % n + n) % n;
        const bool focusOnTabs = ::GetFocus() == m_hTab;
        if (SetActivePage(next) && focusOnTabs) ::SetFocus(m_hTab);
    }
    return true;
}

// The base class goes first, so a notification handled there does not reach the tab logic.
BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (CDialog::OnNotify(wParam, lParam, pResult)) return TRUE;
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (!m_hTab || hdr->hwndFrom != m_hTab) return FALSE;
    // Sent before the tab changes; a nonzero result keeps the old one. The page is asked here, and
    // so not again at TCN_SELCHANGE.
    if (hdr->code == TCN_SELCHANGING) {
        CPropertyPage* cur = GetPage(m_nActive);
        *pResult = cur && cur->m_hWnd && !cur->OnKillActive();
        return TRUE;
    }
    if (hdr->code == TCN_SELCHANGE) {
        // The control has already moved its selection, while m_nActive still names the old page;
        // if ShowPage finds the new page refusing, it selects the old tab again.
        const int chosen = static_cast<int>(::SendMessage(m_hTab, TCM_GETCURSEL, 0, 0));
        ShowPage(chosen);
        *pResult = 0;
        return TRUE;
    }
    return FALSE;
}

// The current page is validated first, then every page that has a window is applied in order;
// pages never shown have no controls to read. A refusal stops the round: pages before it have been
// applied already, and all the modified flags stay set.
bool CPropertySheet::ApplyPages()
{
    if (CPropertyPage* cur = GetPage(m_nActive); cur && cur->m_hWnd && !cur->OnKillActive()) return false;
    for (CPropertyPage* page : m_pages)
        if (page->m_hWnd && !page->OnApply()) return false;
    for (CPropertyPage* page : m_pages) page->m_bModified = FALSE;
    PageModified();
    return true;
}

// The Apply button is enabled while at least one page is marked as modified; nothing happens when
// the sheet has no such button.
void CPropertySheet::PageModified()
{
    bool any = false;
    for (CPropertyPage* page : m_pages) any = any || page->m_bModified;
    if (HWND apply = ::GetDlgItem(m_hWnd, static_cast<int>(ID_APPLY_NOW))) ::EnableWindow(apply, any);
}

// When a page refuses, the sheet stays open.
void CPropertySheet::OnOK()
{
    if (ApplyPages()) EndDialog(IDOK);
}

// Only the current page can veto the cancel; after that, each page that has a window gets OnReset
// before the sheet closes.
void CPropertySheet::OnCancel()
{
    if (CPropertyPage* cur = GetPage(m_nActive); cur && cur->m_hWnd && !cur->OnQueryCancel()) return;
    for (CPropertyPage* page : m_pages)
        if (page->m_hWnd) page->OnReset();
    EndDialog(IDCANCEL);
}

void CPropertySheet::OnApplyNow()
{
    ApplyPages();
}
