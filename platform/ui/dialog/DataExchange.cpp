// Dialog data exchange of the class library's kinds: text, numbers, buttons, combo and list
// boxes, controls.
#include "platform/ui/dialog/DataExchange.h"

#include "platform/base/AnsiNumber.h"
#include "platform/base/Exception.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/dialog/Dialog.h"
#include "platform/ui/dialog/internal/DialogState.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

using namespace platform::ui;

namespace {

// The layer's standard box: the text, the warning image and an OK button.
void PlainMessageBox(LPCTSTR text)
{
    AfxStandardMessageBox(text, nullptr, MB_OK | MB_ICONEXCLAMATION);
}

// One hook for the whole program. It is never null: it starts with the default, and the setter
// puts the default back when given null, so callers need no check.
DataExchangeMessageFn g_message = &PlainMessageBox;

CString TextOf(HWND h)
{
    CString s;
    // The reported length can exceed the real one, so it only sizes the buffer, with one more for
    // the terminator; ReleaseBuffer then takes the length from the text itself.
    const int len = ::GetWindowTextLength(h);
    ::GetWindowText(h, s.GetBuffer(len + 1), len + 1);
    s.ReleaseBuffer();
    return s;
}

// Sets the text only when it differs.
void SetTextIfChanged(HWND h, LPCTSTR text)
{
    if (TextOf(h) != text) ::SetWindowText(h, text);
}

// Also true for an empty string, so a number that ends the text passes.
bool OnlyBlanks(const char* p)
{
    while (*p == ' ' || *p == '\t') ++p;
    return *p == '\0';
}

// A whole number with optional blanks around it, within [lo, hi].
bool ReadWhole(const CString& text, LONGLONG lo, LONGLONG hi, bool allowMinus, LONGLONG* out)
{
    const char* p = text.GetString();
    while (*p == ' ' || *p == '\t') ++p;
    // The sign itself is refused, so even "-0" fails for an unsigned field.
    if (*p == '-' && !allowMinus) return false;
    const char* digits = (*p == '-' || *p == '+') ? p + 1 : p;
    // A digit must follow the sign directly: "- 5", "+-5" and an empty field all end here.
    if (*digits < '0' || *digits > '9') return false;
    if (std::strlen(digits) > 19) return false;  // far beyond any range asked for
    char* end = nullptr;
    const LONGLONG v = AnsiStrToInt64(p, &end, 10);
    // With limits 0 to 100, "12 " passes, while "12x" fails on its tail and "101" on its range.
    // The result is written only after all checks hold.
    if (!end || !OnlyBlanks(end) || v < lo || v > hi) return false;
    *out = v;
    return true;
}

// Shared by the whole-number fields. The limits do double duty: the range check uses both, and a
// negative lower limit is what permits a minus sign.
template <typename T>
void ExchangeWhole(CDataExchange* pDX, int nIDC, T& value, LONGLONG lo, LONGLONG hi, LPCTSTR fmt,
                   LPCTSTR message)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) {
        LONGLONG v = 0;
        if (!ReadWhole(TextOf(h), lo, hi, lo < 0, &v)) {
            ShowDataExchangeMessage(message);
            // Does not return, so the member keeps its old value when the text is refused.
            pDX->Fail();
        }
        // Loses nothing, as the value already lies within the limits of the target type.
        value = static_cast<T>(v);
    } else {
        CString s;
        if constexpr (std::is_same_v<T, long>)
            s.Format(fmt, static_cast<LONG>(value));
        else
            s.Format(fmt, value);
        SetTextIfChanged(h, s);
    }
}

}  // namespace

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND h = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), nIDC) : nullptr;
    // A missing control leaves the previously noted one in place, so Fail and DDV_MaxChars would
    // still refer to that earlier control.
    if (!h) return nullptr;
    m_idLastControl = static_cast<UINT>(nIDC);
    m_bEditLastControl = FALSE;
    return h;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND h = PrepareCtrl(nIDC);
    // Must come after PrepareCtrl, which clears the flag for each control it finds.
    if (h) m_bEditLastControl = TRUE;
    return h;
}

void CDataExchange::Fail()
{
    // An id of 0 counts as no control prepared yet; then, and when loading, the exception is
    // thrown without moving the focus.
    if (m_bSaveAndValidate && m_pDlgWnd && m_idLastControl) {
        HWND h = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), static_cast<int>(m_idLastControl));
        if (h) {
            ::SetFocus(h);
            // The range 0 to -1 selects the whole text, so that typing replaces the bad entry.
            if (m_bEditLastControl) ::SendMessage(h, EM_SETSEL, 0, -1);
        }
    }
    AfxThrowUserException();
}

DataExchangeMessageFn SetDataExchangeMessageFunction(DataExchangeMessageFn fn)
{
    const DataExchangeMessageFn old = g_message;
    // Null restores the default box.
    g_message = fn ? fn : &PlainMessageBox;
    return old;
}

void ShowDataExchangeMessage(LPCTSTR text)
{
    g_message(text);
}

// Runs the window's DoDataExchange in one direction and turns a failed field into FALSE. Members
// exchanged before the failing field keep their new values, and exceptions of other types pass
// through to the caller.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (CUserException* e) {
        // The exception is caught by pointer, so it has to be released here.
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

// With no override there is nothing to exchange, and UpdateData returns TRUE.
void CWnd::DoDataExchange(CDataExchange*) {}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!h) return;
    if (pDX->m_bSaveAndValidate)
        value = TextOf(h);
    else
        SetTextIfChanged(h, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, LPTSTR value, int nMaxLen)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    // nMaxLen counts the terminator: with 10, at most 9 characters are read and longer text is cut
    // without a message.
    if (!h || !value || nMaxLen <= 0) return;
    if (pDX->m_bSaveAndValidate)
        ::GetWindowText(h, value, nMaxLen);
    else
        SetTextIfChanged(h, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    ExchangeWhole(pDX, nIDC, value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), "%d",
                  "Bitte geben Sie eine ganze Zahl ein.");
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    // The lower limit of 0 also rules out a minus sign. The upper one, 4294967295, fits the 64-bit
    // value the text is read into.
    ExchangeWhole(pDX, nIDC, value, 0, std::numeric_limits<UINT>::max(), "%u",
                  "Bitte geben Sie eine positive ganze Zahl ein.");
}

void DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    // The program's long is 32 bits wide.
    ExchangeWhole(pDX, nIDC, value, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max(), "%ld",
                  "Bitte geben Sie eine ganze Zahl ein.");
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) {
        const CString text = TextOf(h);
        const char* p = text.GetString();
        while (*p == ' ' || *p == '\t') ++p;
        char* end = nullptr;
        const double v = AnsiStrToDouble(p, &end);
        // Demands a digit somewhere, so words such as "inf" are refused whatever the conversion
        // makes of them.
        const bool digit = std::strpbrk(p, "0123456789") != nullptr;
        // Only a NaN differs from itself, which is what the last test catches.
        if (!digit || !end || end == p || !OnlyBlanks(end) || v != v) {
            ShowDataExchangeMessage("Bitte geben Sie eine Zahl ein.");
            pDX->Fail();
        }
        value = v;
    } else {
        CString s;
        // Fifteen significant digits keep typed decimals as they were: 0.1 shows as "0.1", not
        // with the tail of its binary form.
        s.Format("%.15g", value);
        SetTextIfChanged(h, s);
    }
}

// Has to follow directly the exchange of the field it checks, because it finds the control through
// m_idLastControl.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (pDX->m_bSaveAndValidate) {
        // Exactly nChars characters still pass.
        if (value.GetLength() > nChars) {
            CString message;
            message.Format("Bitte geben Sie nicht mehr als %d Zeichen ein.", nChars);
            ShowDataExchangeMessage(message);
            pDX->Fail();
        }
        return;
    }
    if (!pDX->m_idLastControl || !pDX->m_pDlgWnd) return;
    HWND h = ::GetDlgItem(pDX->m_pDlgWnd->GetSafeHwnd(), static_cast<int>(pDX->m_idLastControl));
    if (!h) return;
    char cls[32] = {};
    ::GetClassName(h, cls, sizeof cls);
    // A combo box prepared by DDX_CBString has no edit flag set, so it is recognised by its class
    // name, compared without case, and gets its own limit message.
    if (CString(cls).CompareNoCase("ComboBox") == 0)
        ::SendMessage(h, CB_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
    else if (pDX->m_bEditLastControl)
        ::SendMessage(h, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) {
        value = static_cast<int>(::SendMessage(h, BM_GETCHECK, 0, 0));
    } else {
        // The member itself is reset, not just the value sent; 0, 1 and 2 are unchecked, checked
        // and indeterminate.
        if (value < 0 || value > 2) value = 0;
        ::SendMessage(h, BM_SETCHECK, static_cast<WPARAM>(value), 0);
    }
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!h) return;
    // Set before the walk, so that a group with no checked button saves as -1.
    if (pDX->m_bSaveAndValidate) value = -1;
    int index = 0;
    for (HWND c = h; c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        // The first button normally carries WS_GROUP itself and is exempt; the next control with
        // it begins another group.
        if (c != h && (static_cast<DWORD>(::GetWindowLong(c, GWL_STYLE)) & WS_GROUP)) break;
        // Other controls between the buttons take no index: in the row radio, label, radio the
        // second radio button is 1, not 2.
        if (!(::SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) continue;
        if (pDX->m_bSaveAndValidate) {
            if (::SendMessage(c, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
        } else {
            ::SendMessage(c, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
}

// -1 works both ways: CB_GETCURSEL returns it for no selection, and CB_SETCURSEL clears the
// selection with it.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!h) return;
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessage(h, CB_GETCURSEL, 0, 0));
    else
        ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) {
        value = TextOf(h);
        if (!value.IsEmpty()) return;
        // A drop-down list has no text of its own: the selected item's.
        const LRESULT sel = ::SendMessage(h, CB_GETCURSEL, 0, 0);
        // Nothing is selected, so the value stays empty.
        if (sel == CB_ERR) return;
        const LRESULT len = ::SendMessage(h, CB_GETLBTEXTLEN, static_cast<WPARAM>(sel), 0);
        // Covers both an error, which is negative, and an empty item, before a buffer is sized
        // from the length.
        if (len <= 0) return;
        ::SendMessage(h, CB_GETLBTEXT, static_cast<WPARAM>(sel),
                      reinterpret_cast<LPARAM>(value.GetBuffer(static_cast<int>(len) + 1)));
        value.ReleaseBuffer();
    } else if (::SendMessage(h, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>(value.GetString())) == CB_ERR) {
        // No item begins with it: the text of the edit part (a drop-down list ignores it).
        SetTextIfChanged(h, value);
    }
}

// The message pair is meant for single-selection list boxes; -1 again stands for no selection.
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!h) return;
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessage(h, LB_GETCURSEL, 0, 0));
    else
        ::SendMessage(h, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // An attached object returns before the control is prepared, so repeated exchanges in either
    // direction do not subclass twice, and the last noted control does not change.
    if (rControl.GetSafeHwnd()) return;
    HWND h = pDX->PrepareCtrl(nIDC);
    if (h) rControl.SubclassWindow(h);
}
