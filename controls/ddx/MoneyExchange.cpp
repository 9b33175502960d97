// DDX_Money: an amount in cents in an edit control.
#include "core/text/Money.h"
#include "platform/ui/afxwin.h"

// Loading treats a null unit as empty. Saving sizes the buffer by the text's length plus its
// terminator; without a window, cents stays as it was.
void DDX_Money(CDataExchange* pDX, int nIDC, int& cents, LPCTSTR unit)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!h) return;
    if (!pDX->m_bSaveAndValidate) {
        ::SetWindowText(h, FormatMoneyForEdit(cents, unit ? unit : ""));
        return;
    }
    const int length = ::GetWindowTextLength(h);
    CString text;
    ::GetWindowText(h, text.GetBuffer(length + 1), length + 1);
    text.ReleaseBuffer();
    cents = ParseMoney(text);
}
