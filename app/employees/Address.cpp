// An employee's address through the clipboard's text: copied from the employee on display, and a
// new employee from an address text.
#include "app/employees/EmployeeIds.h"
#include "app/employees/MitarbeiterDlg.h"
#include "app/shell/QuendalApp.h"
#include "core/records/AddressText.h"
#include "core/records/EmployeeStore.h"
#include "core/records/Mitarbeiter.h"
#include "platform/base/GlobalMem.h"
#include "platform/ui/clipboard/Clipboard.h"

#include <cstring>

// Gives an empty string alike when the clipboard cannot be opened, holds no text or cannot be
// locked. The text is copied before unlocking and closing, since the data stays the clipboard's.
CString GetClipboardText()
{
    CWnd* main = AfxGetMainWnd();
    if (!OpenClipboard(main ? main->GetSafeHwnd() : nullptr)) return CString();
    CString text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* bytes = static_cast<const char*>(GlobalLock(data))) {
            text = bytes;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

BOOL CMitarbeiter::CopyAddress() const
{
    const CString text = BuildAddressText(*this);
    // One byte more than the text for the terminating zero that CF_TEXT requires: 20 characters
    // need 21 bytes.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(text.GetLength()) + 1);
    if (!block) return FALSE;
    char* bytes = static_cast<char*>(GlobalLock(block));
    if (!bytes) {
        GlobalFree(block);
        return FALSE;
    }
    memcpy(bytes, text.GetString(), static_cast<size_t>(text.GetLength()) + 1);
    GlobalUnlock(block);
    CWnd* main = AfxGetMainWnd();
    if (!OpenClipboard(main ? main->GetSafeHwnd() : nullptr)) {
        GlobalFree(block);
        return FALSE;
    }
    // Until SetClipboardData succeeds the block is ours and is freed on failure; afterwards it
    // belongs to the system and must not be freed.
    if (!EmptyClipboard() || !SetClipboardData(CF_TEXT, block)) {
        CloseClipboard();
        GlobalFree(block);
        return FALSE;
    }
    CloseClipboard();
    return TRUE;
}

// Only a text of one line brings a message; an empty one ends silently.
BOOL CMitarbeiter::PasteAddress()
{
    switch (ParseAddressText(GetClipboardText(), *this)) {
    case AddressParse::Read:
        return TRUE;
    case AddressParse::OneLine:
        ShowBoxId(IDS_ADDRESS_NOT_READ, MB_OK | MB_ICONWARNING);
        return FALSE;
    case AddressParse::Empty:
        break;
    }
    return FALSE;
}

void CMitarbeiterDlg::OnCopyAddress()
{
    CMitarbeiter employee;
    // Zero or less means that no employee is on display.
    if (g_nCurrentMitarbeiter > 0 && employee.LoadById(static_cast<DWORD>(g_nCurrentMitarbeiter))) employee.CopyAddress();
}

void CMitarbeiterDlg::OnPasteAddress()
{
    CMitarbeiter employee;
    if (!employee.PasteAddress()) return;
    // Nothing is stored until the sheet ends with OK, and only a stored employee is added to the
    // view.
    if (!GetEmployeeViewDialogs().editNew(employee, this) || !StoreMitarbeiter(employee)) return;
    AddAndShow(employee);
}
