#include "controls/messagebox/MyMessageBoxDlg.h"

#include "controls/markup/NewHtmlCtrl.h"
#include "controls/messagebox/MessageBoxIds.h"
#include "core/lang/LangString.h"

#include <algorithm>

namespace {

constexpr int kButtonIds[3] = {kMessageBoxFirstButtonId, kMessageBoxSecondButtonId, kMessageBoxThirdButtonId};
constexpr int kButtonGap = 8;

CRect ChildRect(const CWnd& dlg, const CWnd& child)
{
    CRect r;
    child.GetWindowRect(&r);
    dlg.ScreenToClient(&r);
    return r;
}

// The image of bitmap 113 that a type shows: 1 question (icon field 0x20), 0 information (0x40),
// 2 error (0x10), 3 warning (every other icon field, 0 and 0x30 among them).
int MessageBoxImage(UINT type)
{
    switch (type & MB_ICONMASK) {
        case MB_ICONQUESTION:
            return 1;
        case MB_ICONINFORMATION:
            return 0;
        case MB_ICONHAND:
            return 2;
        default:
            return 3;
    }
}

// The page's text: the image, then the text with every line starting at 40 pixels.
CString MessageBoxPageText(int image, const CString& text)
{
    CString shown;
    shown.Format("<img%d><tab40>%s", image, text.GetString());
    shown.Replace("<br>", "<br><tab40>");
    return shown;
}

constexpr int kIdTryAgain = 10;
constexpr int kIdContinue = 11;

// The buttons 2010, 2011 and 2009 of a type, as the standard box has them: what each answers
// (0 hides it) and the text it shows instead of the template's (0 keeps that).
struct MessageBoxButtons
{
    int results[3];
    unsigned captions[3];
};

MessageBoxButtons ButtonsOfType(UINT type)
{
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {{IDOK, IDCANCEL, 0}, {0, 0, 0}};
        case MB_ABORTRETRYIGNORE:
            return {{IDABORT, IDRETRY, IDIGNORE}, {kIdsAbort, kIdsRetry, kIdsIgnore}};
        case MB_YESNOCANCEL:
            return {{IDYES, IDNO, IDCANCEL}, {kIdsYes, kIdsNo, 0}};
        case MB_YESNO:
            return {{IDYES, IDNO, 0}, {kIdsYes, kIdsNo, 0}};
        case MB_RETRYCANCEL:
            return {{IDRETRY, IDCANCEL, 0}, {kIdsRetry, 0, 0}};
        case MB_CANCELTRYCONTINUE:
            return {{IDCANCEL, kIdTryAgain, kIdContinue}, {kIdsAbort, kIdsRetry, kIdsContinue}};
        default:
            return {{IDOK, 0, 0}, {0, 0, 0}};
    }
}

// The left edge of button index of count, all w wide, 8 apart and centred in the client width.
int MessageBoxButtonLeft(int clientWidth, int w, int count, int index)
{
    return (clientWidth - count * w - (count - 1) * kButtonGap) / 2 + index * (w + kButtonGap);
}

}  // namespace

BEGIN_MESSAGE_MAP(CMyMessageBoxDlg, CNewDialog)
ON_BN_CLICKED(kMessageBoxFirstButtonId, &CMyMessageBoxDlg::OnFirstButton)
ON_BN_CLICKED(kMessageBoxSecondButtonId, &CMyMessageBoxDlg::OnSecondButton)
ON_BN_CLICKED(kMessageBoxThirdButtonId, &CMyMessageBoxDlg::OnThirdButton)
END_MESSAGE_MAP()

CMyMessageBoxDlg::CMyMessageBoxDlg(CWnd* pParentWnd) : CNewDialog(kMessageBoxDialogId, pParentWnd) {}

BOOL CMyMessageBoxDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();

    const MessageBoxButtons buttons = ButtonsOfType(m_nType);
    const bool ownCaptions = !m_strButtons[0].IsEmpty();
    for (int i = 0; i < 3; ++i) {
        if (ownCaptions) {
            m_nResult[i] = m_strButtons[i].IsEmpty() ? 0 : kChoiceResult + i + 1;
            SetDlgItemText(kButtonIds[i], m_strButtons[i]);
            continue;
        }
        m_nResult[i] = buttons.results[i];
        if (!buttons.captions[i]) continue;
        CLangString caption;
        caption.LoadString(buttons.captions[i]);
        SetDlgItemText(kButtonIds[i], caption);
    }
    for (int i = 1; i < 3; ++i)
        if (CWnd* button = GetDlgItem(kButtonIds[i])) button->ShowWindow(m_nResult[i] ? SW_SHOW : SW_HIDE);
    PlaceButtons();

    const CString shown = MessageBoxPageText(MessageBoxImage(m_nType), m_strText);
    CWnd* pageWnd = GetDlgItem(kMessageBoxPageId);
    if (auto* page =
            pageWnd ? dynamic_cast<CNewHtmlCtrl*>(CWnd::FromHandlePermanent(pageWnd->m_hWnd)) : nullptr) {
        page->SetImageList(kMessageBoxImagesId, 32);  // no bitmap: no image
        page->SetWindowText(shown);
        FitToText();
    } else {
        SetDlgItemText(kMessageBoxPageId, shown);
    }

    // The focus goes to the default button here, so that Enter answers it; the dialog manager
    // would otherwise give it to the first control with a tab stop.
    const int defId = DefaultButtonId();
    SetDefID(defId);
    if (CWnd* def = GetDlgItem(defId)) GotoDlgCtrl(def);
    return FALSE;
}

// Page Up/Down and Home/End (with or without Ctrl), which no button uses, scroll a text that
// scrolls wherever the focus is in the box; the arrows stay with the buttons.
BOOL CMyMessageBoxDlg::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && m_hWnd && ::IsChild(m_hWnd, pMsg->hwnd)) {
        const UINT vk = static_cast<UINT>(pMsg->wParam);
        CWnd* page = GetDlgItem(kMessageBoxPageId);
        if ((vk == VK_PRIOR || vk == VK_NEXT || vk == VK_HOME || vk == VK_END) && page &&
            pMsg->hwnd != page->m_hWnd && (page->GetStyle() & WS_VSCROLL)) {
            page->SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
            return TRUE;
        }
    }
    return CNewDialog::PreTranslateMessage(pMsg);
}

int CMyMessageBoxDlg::DefaultButtonId() const
{
    if (m_nType & MB_DEFBUTTON2) return kMessageBoxSecondButtonId;
    if (m_nType & MB_DEFBUTTON3) return kMessageBoxThirdButtonId;
    return kMessageBoxFirstButtonId;
}

void CMyMessageBoxDlg::PlaceButtons()
{
    CWnd* first = GetDlgItem(kMessageBoxFirstButtonId);
    if (!first) return;
    const CRect row = ChildRect(*this, *first);
    CRect client;
    GetClientRect(&client);
    const int count = 1 + (m_nResult[1] ? 1 : 0) + (m_nResult[2] ? 1 : 0);
    const int width = ButtonWidth(row.Width());
    // A row wider than the box widens the box, its header and its page with it.
    const int rowWidth = count * width + (count - 1) * kButtonGap + 2 * row.Height();
    if (rowWidth > client.Width()) {
        const int d = rowWidth - client.Width();
        CRect window;
        GetWindowRect(&window);
        SetWindowPos(nullptr, 0, 0, window.Width() + d, window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (!m_headerRect.IsRectEmpty()) m_headerRect.right += d;
        for (int id : {kMessageBoxPageId, 1000})
            if (CWnd* child = GetDlgItem(id)) {
                const CRect r = ChildRect(*this, *child);
                child->MoveWindow(r.left, r.top, r.Width() + d, r.Height());
            }
        GetClientRect(&client);
    }
    int index = 0;
    for (int i = 0; i < 3; ++i) {
        CWnd* button = GetDlgItem(kButtonIds[i]);
        if (!button || (i > 0 && !m_nResult[i])) continue;
        button->MoveWindow(MessageBoxButtonLeft(client.Width(), width, count, index++), row.top, width, row.Height());
    }
}

int CMyMessageBoxDlg::ButtonWidth(int templateWidth)
{
    if (m_strButtons[0].IsEmpty()) return templateWidth;
    CClientDC dc(this);
    CFont* old = dc.SelectObject(GetFont());
    int width = templateWidth;
    for (const CString& caption : m_strButtons) {
        CString shown = caption;
        shown.Remove('&');
        if (!shown.IsEmpty()) width = std::max(width, dc.GetTextExtent(shown).cx + 4 * dc.GetTextExtent("0", 1).cx);
    }
    dc.SelectObject(old);
    return width;
}

void CMyMessageBoxDlg::FitToText()
{
    CWnd* pageWnd = GetDlgItem(kMessageBoxPageId);
    auto* page = dynamic_cast<CNewHtmlCtrl*>(CWnd::FromHandlePermanent(pageWnd->m_hWnd));
    CRect pageClient;
    page->GetClientRect(&pageClient);
    const int needed = std::max(page->GetContentHeight(), 40) + 20;
    if (pageClient.Height() >= needed) return;
    int d = needed - pageClient.Height();
    if (d > 200) d = 300;

    CRect window;
    GetWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() + d,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!m_headerRect.IsRectEmpty()) m_headerRect.bottom += d;
    for (int id : kButtonIds)
        if (CWnd* button = GetDlgItem(id)) {
            const CRect r = ChildRect(*this, *button);
            button->MoveWindow(r.left, r.top + d, r.Width(), r.Height());
        }
    const CRect r = ChildRect(*this, *page);
    page->MoveWindow(r.left, r.top, r.Width(), r.Height() + d);
}

void CMyMessageBoxDlg::OnFirstButton()
{
    EndDialog(m_nResult[0]);
}

void CMyMessageBoxDlg::OnSecondButton()
{
    if (m_nResult[1]) EndDialog(m_nResult[1]);
}

void CMyMessageBoxDlg::OnThirdButton()
{
    if (m_nResult[2]) EndDialog(m_nResult[2]);
}
