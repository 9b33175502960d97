// The dialog manager: Tab and Shift+Tab through the tab order, arrows inside a group, Enter for
// the default button, Esc for IDCANCEL and mnemonics, over any window holding controls. A child
// dialog with WS_EX_CONTROLPARENT (a property page) is part of the dialog holding it: its
// controls join that dialog's tab order and mnemonics, and its keys are that dialog's.
#include "platform/ui/dialog/Dialog.h"

#include "platform/base/AnsiCase.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/dialog/internal/DialogState.h"

#include <algorithm>

using namespace platform::ui;

namespace {

DWORD StyleOf(HWND h)
{
    return static_cast<DWORD>(::GetWindowLong(h, GWL_STYLE));
}

// Shown (its own WS_VISIBLE: the dialog may not show yet) and enabled.
bool Usable(HWND h)
{
    const DWORD s = StyleOf(h);
    return (s & WS_VISIBLE) && !(s & WS_DISABLED);
}

bool IsControlParent(HWND h)
{
    return (::GetWindowLong(h, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) != 0;
}

std::vector<HWND> Controls(HWND dlg)
{
    std::vector<HWND> out;
    for (HWND c = ::GetWindow(dlg, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
    return out;
}

// The controls in tab order: those of a shown and enabled control parent in its place, instead
// of it.
void AddFlatControls(HWND dlg, std::vector<HWND>& out)
{
    for (HWND c = ::GetWindow(dlg, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        if (IsControlParent(c) && (StyleOf(c) & WS_CHILD)) {
            if (Usable(c)) AddFlatControls(c, out);
        } else {
            out.push_back(c);
        }
    }
}
std::vector<HWND> FlatControls(HWND dlg)
{
    std::vector<HWND> out;
    AddFlatControls(dlg, out);
    return out;
}

// The direct child of dlg that holds h (h itself for a control).
HWND ControlHolding(HWND dlg, HWND h)
{
    while (h && ::GetParent(h) != dlg) {
        if (!(StyleOf(h) & WS_CHILD)) return nullptr;
        h = ::GetParent(h);
    }
    return h;
}

// The control of the list that is h or holds it; nullptr when none does.
HWND ListedControlHolding(const std::vector<HWND>& list, HWND h)
{
    for (; h; h = (StyleOf(h) & WS_CHILD) ? ::GetParent(h) : nullptr)
        if (std::find(list.begin(), list.end(), h) != list.end()) return h;
    return nullptr;
}

// The dialog whose keys these are: a child dialog that is a control parent belongs to the
// dialog holding it.
HWND DialogRoot(HWND dlg)
{
    while ((StyleOf(dlg) & WS_CHILD) && IsControlParent(dlg)) {
        const HWND parent = ::GetParent(dlg);
        if (!parent || !DialogStateOf(parent)) break;
        dlg = parent;
    }
    return dlg;
}

// The dialog or control parent that directly holds the control with the focus: its group.
HWND GroupOwner(HWND root, HWND focus)
{
    for (HWND h = focus ? ::GetParent(focus) : nullptr; h && h != root; h = ::GetParent(h))
        if (IsControlParent(h) || !(StyleOf(h) & WS_CHILD)) return h;
    return root;
}

UINT DlgCode(HWND h, MSG* msg = nullptr)
{
    return h ? static_cast<UINT>(
                   ::SendMessage(h, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)))
             : 0;
}

bool IsPushButton(UINT code)
{
    return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// The character after a single '&' of the text, upper-cased; 0 when none.
char MnemonicOf(const CString& text)
{
    for (int i = 0; i + 1 < text.GetLength(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return AnsiToUpper(text[i + 1]);
    }
    return 0;
}

void Click(HWND dlg, HWND button)
{
    if (!button || !Usable(button)) return;
    ::SendMessage(button, BM_CLICK, 0, 0);
    (void)dlg;
}

// A mnemonic typed: a static passes the focus to the next control, a button is clicked.
bool HandleMnemonic(HWND dlg, char ch)
{
    const char key = AnsiToUpper(ch);
    if (!key) return false;
    const std::vector<HWND> all = FlatControls(dlg);
    for (size_t i = 0; i < all.size(); ++i) {
        HWND c = all[i];
        if (!Usable(c)) continue;
        const DWORD s = StyleOf(c);
        CString text;
        const int len = ::GetWindowTextLength(c);
        ::GetWindowText(c, text.GetBuffer(len + 1), len + 1);
        text.ReleaseBuffer();
        const UINT code = DlgCode(c);
        if ((code & DLGC_STATIC) && (s & SS_NOPREFIX) && !(code & DLGC_BUTTON)) continue;
        if (MnemonicOf(text) != key) continue;
        if (code & DLGC_STATIC) {
            // A label (or group box): the next control that takes the focus.
            for (size_t j = i + 1; j < all.size(); ++j) {
                const UINT next = DlgCode(all[j]);
                if (Usable(all[j]) && !(next & DLGC_STATIC)) {
                    DialogSetFocus(all[j]);
                    return true;
                }
            }
            return true;
        }
        if (code & DLGC_BUTTON) {
            if (!IsPushButton(code)) DialogSetFocus(c);
            Click(dlg, c);
            return true;
        }
        DialogSetFocus(c);
        return true;
    }
    return false;
}

// Enter: the focused push button, else the default button, else IDOK.
void PressDefault(HWND dlg, HWND focus)
{
    if (focus && IsPushButton(DlgCode(focus))) {
        Click(dlg, focus);
        return;
    }
    const LRESULT def = ::SendMessage(dlg, DM_GETDEFID, 0, 0);
    const int id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
    HWND button = ::GetDlgItem(dlg, id);
    if (button && !Usable(button)) return;
    ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

}  // namespace

HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    const std::vector<HWND> all = FlatControls(hDlg);
    if (all.empty()) return nullptr;
    const int n = static_cast<int>(all.size());
    int start = -1;
    hCtl = ListedControlHolding(all, hCtl);
    for (int i = 0; i < n; ++i)
        if (all[i] == hCtl) start = i;
    const int step = bPrevious ? -1 : 1;
    if (start < 0) start = bPrevious ? 0 : n - 1;  // so that the first step lands on an end
    for (int k = 1; k <= n; ++k) {
        HWND c = all[((start + step * k) % n + n) % n];
        if (Usable(c) && (StyleOf(c) & WS_TABSTOP)) return c;
    }
    return hCtl;
}

HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    const std::vector<HWND> all = Controls(hDlg);
    hCtl = ControlHolding(hDlg, hCtl);
    int at = -1;
    for (int i = 0; i < static_cast<int>(all.size()); ++i)
        if (all[i] == hCtl) at = i;
    if (at < 0) return all.empty() ? nullptr : all.front();
    // The group: from the nearest WS_GROUP at or before the control to the next WS_GROUP.
    int first = at;
    while (first > 0 && !(StyleOf(all[first]) & WS_GROUP)) --first;
    int last = at;
    while (last + 1 < static_cast<int>(all.size()) && !(StyleOf(all[last + 1]) & WS_GROUP)) ++last;
    const int n = last - first + 1;
    const int step = bPrevious ? -1 : 1;
    for (int k = 1; k < n; ++k) {
        HWND c = all[first + ((at - first + step * k) % n + n) % n];
        if (Usable(c)) return c;
    }
    return hCtl;
}

BOOL IsDialogMessage(HWND hDlg, LPMSG msg)
{
    if (!msg || !::IsWindow(hDlg) || (msg->hwnd != hDlg && !::IsChild(hDlg, msg->hwnd))) return FALSE;
    hDlg = DialogRoot(hDlg);
    const HWND focus = ::GetFocus();
    const HWND target = msg->hwnd;
    switch (msg->message) {
        case WM_KEYDOWN: {
            const UINT code = DlgCode(target, msg);
            if (code & DLGC_WANTMESSAGE) return FALSE;
            switch (msg->wParam) {
                case VK_TAB: {
                    if (code & DLGC_WANTTAB) return FALSE;
                    const BOOL back = (::GetKeyState(VK_SHIFT) & 0x8000) ? TRUE : FALSE;
                    if (HWND next = ::GetNextDlgTabItem(hDlg, focus, back)) DialogSetFocus(next);
                    return TRUE;
                }
                case VK_LEFT:
                case VK_UP:
                case VK_RIGHT:
                case VK_DOWN: {
                    if (code & DLGC_WANTARROWS) return FALSE;
                    const BOOL back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
                    const HWND group = GroupOwner(hDlg, focus);
                    const HWND from = ControlHolding(group, focus);
                    // A label or a text is no stop for the arrows: the move goes past it.
                    HWND next = ::GetNextDlgGroupItem(group, focus, back);
                    for (size_t left = Controls(group).size(); next && next != from && left > 0; --left) {
                        if (!(DlgCode(next) & DLGC_STATIC)) break;
                        next = ::GetNextDlgGroupItem(group, next, back);
                    }
                    if (next && (DlgCode(next) & DLGC_STATIC)) return TRUE;
                    if (!next || next == from) return TRUE;
                    DialogSetFocus(next);
                    // An automatic radio button is chosen by moving onto it.
                    const DWORD type = StyleOf(next) & BS_TYPEMASK;
                    if ((DlgCode(next) & DLGC_RADIOBUTTON) && type == BS_AUTORADIOBUTTON)
                        ::SendMessage(next, BM_CLICK, 0, 0);
                    return TRUE;
                }
                case VK_RETURN:
                    PressDefault(hDlg, focus);
                    return TRUE;
                case VK_ESCAPE: {
                    HWND cancel = ::GetDlgItem(hDlg, IDCANCEL);
                    if (cancel && !Usable(cancel)) return TRUE;
                    ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                                  reinterpret_cast<LPARAM>(cancel));
                    return TRUE;
                }
                default:
                    return FALSE;
            }
        }
        case WM_CHAR: {
            const UINT code = DlgCode(target, msg);
            if (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) return FALSE;
            const char ch = static_cast<char>(msg->wParam);
            if (static_cast<unsigned char>(ch) <= ' ') return FALSE;
            return HandleMnemonic(hDlg, ch) ? TRUE : FALSE;
        }
        case WM_SYSCHAR:
            return HandleMnemonic(hDlg, static_cast<char>(msg->wParam)) ? TRUE : FALSE;
        default:
            return FALSE;
    }
}

BOOL CWnd::IsDialogMessage(LPMSG lpMsg)
{
    return ::IsDialogMessage(m_hWnd, lpMsg);
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    return FromHandle(::GetNextDlgTabItem(m_hWnd, pWndCtl ? pWndCtl->m_hWnd : nullptr, bPrevious));
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    return FromHandle(::GetNextDlgGroupItem(m_hWnd, pWndCtl ? pWndCtl->m_hWnd : nullptr, bPrevious));
}
