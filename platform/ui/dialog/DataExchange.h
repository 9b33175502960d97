// Dialog data exchange: CDataExchange and the DDX_/DDV_ functions of the class library. Saving
// (m_bSaveAndValidate) reads the controls into the members; loading fills the controls. A field
// that does not read gets a message and the focus, and the exchange fails (CUserException).
#pragma once

#include "platform/base/CString.h"
#include "platform/base/types.h"
#include "platform/ui/defs/WinDef.h"

class CWnd;

class CDataExchange
{
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    UINT m_idLastControl = 0;
    BOOL m_bEditLastControl = FALSE;

    // The control with this id (noted as the last one, for Fail); nullptr when the window has
    // no such control (then the exchange of that field does nothing).
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // The focus goes back to the last prepared control (an edit's text selected); throws.
    [[noreturn]] void Fail();
};

// The message of a failed exchange: the application routes it to its message box; the
// default shows the layer's standard message box. Returns the previous function.
using DataExchangeMessageFn = void (*)(LPCTSTR text);
DataExchangeMessageFn SetDataExchangeMessageFunction(DataExchangeMessageFn fn);
void ShowDataExchangeMessage(LPCTSTR text);

// Text. The control's text is set only when it differs (no needless EN_CHANGE).
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, LPTSTR value, int nMaxLen);
// Numbers: leading and trailing blanks are allowed, anything else fails the field.
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
// Saving: more than nChars characters fail the field; loading: limits the edit to nChars.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);

// Buttons: the check state of a check box; the index of the checked radio button in the group
// that starts at nIDC (-1 for none).
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// Combo and list boxes: the selected index (-1 for none), the text of the selection.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
// Subclasses the control with this object once.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
