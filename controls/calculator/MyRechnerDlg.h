// CMyRechnerDlg: a four-function calculator over an entry and an accumulator held as texts.
// "OK" applies the pending operation and ends the dialog; the accumulator is the result.
#pragma once

#include "controls/calculator/DisplayCtrl.h"
#include "controls/dialogs/NewDialog.h"

class CMyRechnerDlg : public CNewDialog
{
public:
    enum Operation {
        kNone = 0,
        kAdd = 1,
        kSubtract = 2,
        kMultiply = 3,
        kDivide = 4,
        kEquals = 5,
        kPercent = 8
    };
    static constexpr int kMaxEntry = 12;
    static constexpr const char* kErrorText = "Error";  // what the display shows for an error

    CMyRechnerDlg();

    CDisplayCtrl m_display;
    CString m_strEntry;        // what is being typed; "." is the decimal point
    BOOL m_bOperand = FALSE;   // an operand was entered since the last operation
    CString m_strAccumulator;  // the running result; after IDOK the result
    int m_nOperation = kNone;  // pending
    BOOL m_bError = FALSE;     // a division by zero or an overflow is shown

    // The result written as the display shows it: "%.2lf" without trailing zeros and point.
    static CString FormatResult(double value);
    // a op e; division by 0 gives NaN.
    static double Apply(int operation, double a, double e);
    // A finite result whose text fits the display's 12 characters.
    static BOOL ResultFits(double value);
    // a / 100 rounded to two decimals, halves away from zero.
    static double Percent(double a);

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;  // "=" (button 1 and Return)
    afx_msg void OnDigit(UINT nID);
    afx_msg void OnDecimal();
    afx_msg void OnOperation(UINT nID);
    afx_msg void OnPercent();
    afx_msg void OnClear();
    afx_msg void OnClearAll();
    afx_msg void OnFinish();
    DECLARE_MESSAGE_MAP()

private:
    void Append(char c);
    void Operate(int operation);
    void Show(const CString& text);
};
