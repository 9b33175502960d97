/*
 * Runs a calculator that works strictly from left to right, without operator precedence. Digit and
 * decimal keys build m_strEntry through Append; an operation key calls Operate, which first
 * carries out the operation left pending by the previous key and then stores its own. m_bOperand
 * tells whether an entry is waiting, so operators pressed in a row just replace one another.
 * Keyboard input is turned into the same commands as the buttons. The accumulator is kept as the
 * displayed text, so each step continues with the rounded value.
 */
#include "controls/calculator/MyRechnerDlg.h"

#include "controls/calculator/CalculatorIds.h"

#include "platform/base/AnsiNumber.h"

#include <cmath>

namespace {

constexpr COLORREF kDisplayMask = 0x800000;

double Value(const CString& text)
{
    return AnsiToDouble(text);  // with a point, whatever the locale
}

}  // namespace

BEGIN_MESSAGE_MAP(CMyRechnerDlg, CNewDialog)
ON_COMMAND_RANGE(kCalcDigit0Id, kCalcDigit0Id + 9, &CMyRechnerDlg::OnDigit)
ON_BN_CLICKED(kCalcDecimalId, &CMyRechnerDlg::OnDecimal)
ON_COMMAND_RANGE(kCalcDivideId, kCalcAddId, &CMyRechnerDlg::OnOperation)
ON_BN_CLICKED(kCalcPercentId, &CMyRechnerDlg::OnPercent)
ON_BN_CLICKED(kCalcClearId, &CMyRechnerDlg::OnClear)
ON_BN_CLICKED(kCalcClearAllId, &CMyRechnerDlg::OnClearAll)
ON_BN_CLICKED(kCalcOkId, &CMyRechnerDlg::OnFinish)
END_MESSAGE_MAP()

CMyRechnerDlg::CMyRechnerDlg() : CNewDialog(kCalculatorDialogId, nullptr), m_strAccumulator("0") {}

BOOL CMyRechnerDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    if (m_display.SubclassDlgItem(kCalcDisplayId, this)) {
        m_display.LoadImages(kCalculatorDigitsBitmapId, kDisplayMask);
        m_display.SetRightAlign(TRUE);
    }
    Show("0");
    return TRUE;
}

CString CMyRechnerDlg::FormatResult(double value)
{
    CString s;
    s.Format("%.2lf", value);
    // 12.50 becomes "12.5" and 3.00 becomes "3". The test for a point keeps zeros of a text
    // without one from being trimmed.
    if (s.Find('.') >= 0) {
        s.TrimRight('0');
        s.TrimRight('.');
    }
    // A small negative such as -0.001 is formatted as "-0.00" and trimmed to "-0".
    if (s == "-0") s = "0";
    return s;
}

double CMyRechnerDlg::Apply(int operation, double a, double e)
{
    switch (operation) {
        case kAdd:
            return a + e;
        case kSubtract:
            return a - e;
        case kMultiply:
            return a * e;
        case kDivide:
            // NaN is not finite, so ResultFits turns it down and Operate shows the error.
            return e == 0 ? std::nan("") : a / e;
        default:  // none, equals, and percent (whose step was made at its key): a new operand
            return e;
    }
}

// Rounds to a whole number before dividing: 12.5 becomes 13 and then 0.13, and -12.5 gives -0.13.
double CMyRechnerDlg::Percent(double a)
{
    // a / 100 counted in hundredths is a itself.
    return (a < 0 ? std::ceil(a - 0.5) : std::floor(a + 0.5)) / 100;
}

void CMyRechnerDlg::Show(const CString& text)
{
    // Once subclassed, the display is repainted explicitly, because its picture is drawn from the
    // window text.
    if (m_display.m_hWnd) {
        m_display.SetWindowText(text);
        m_display.Invalidate();
    } else {
        SetDlgItemText(kCalcDisplayId, text);
    }
}

BOOL CMyRechnerDlg::ResultFits(double value)
{
    return std::isfinite(value) && FormatResult(value).GetLength() <= kMaxEntry;
}

void CMyRechnerDlg::Append(char c)
{
    // Typing a new number ends the error state. Operate has already emptied the entry and set the
    // accumulator to "0" by then.
    m_bError = FALSE;
    if (m_strEntry.GetLength() >= kMaxEntry) return;
    m_strEntry += c;
    m_bOperand = TRUE;
    Show(m_strEntry);
}

void CMyRechnerDlg::OnDigit(UINT nID)
{
    Append(static_cast<char>('0' + (nID - kCalcDigit0Id)));
}

void CMyRechnerDlg::OnDecimal()
{
    // The key is captioned ","; the entry holds the point that the number is read with.
    if (m_strEntry.Find('.') >= 0) return;
    Append('.');
}

void CMyRechnerDlg::Operate(int operation)
{
    if (m_bError) return;  // until C, CL or a new number
    double result = Value(m_strAccumulator);
    // The pending operation is applied, not the one just pressed. In 2 + 3 * the "+" only takes
    // over the 2, and the "*" computes 2 + 3 = 5 and stays pending itself.
    if (m_bOperand) result = Apply(m_nOperation, result, Value(m_strEntry));
    // Percent acts on the finished result: 200 * 5 % gives 1000 and then 10. NaN passes by
    // unchanged to the error check below.
    if (operation == kPercent && std::isfinite(result)) result = Percent(result);
    // The entry is used up before the check, so the error path leaves it empty too.
    m_bOperand = FALSE;
    m_strEntry.Empty();
    if (!ResultFits(result)) {
        // A division by zero or a result the display cannot hold: no number is shown for it.
        m_bError = TRUE;
        m_nOperation = kNone;
        m_strAccumulator = "0";
        Show(kErrorText);
        return;
    }
    m_strAccumulator = FormatResult(result);
    // After "=" a new number replaces the result, as Apply returns the operand for kEquals, while
    // an operator carries on from it.
    m_nOperation = operation;
    Show(m_strAccumulator);
}

void CMyRechnerDlg::OnOperation(UINT nID)
{
    // The order must follow the button ids, since the id's distance from kCalcDivideId is the
    // index.
    static constexpr int kByButton[] = {kDivide, kMultiply, kSubtract, kAdd};  // 49170-49173
    Operate(kByButton[nID - kCalcDivideId]);
}

void CMyRechnerDlg::OnPercent()
{
    Operate(kPercent);
}

void CMyRechnerDlg::OnOK()
{
    // The base class is not called, so "=" and Return calculate without closing the dialog.
    Operate(kEquals);
}

void CMyRechnerDlg::OnClear()
{
    m_bError = FALSE;
    m_nOperation = kNone;
    // The accumulator becomes the entry and can be typed on. After 5 + 3, this key drops the "+"
    // and the 3 and shows 5; a 7 then makes it 57.
    m_strEntry = m_strAccumulator;
    m_bOperand = TRUE;
    Show(m_strEntry);
}

void CMyRechnerDlg::OnClearAll()
{
    m_bError = FALSE;
    m_nOperation = kNone;
    m_strEntry.Empty();
    m_bOperand = FALSE;
    m_strAccumulator = "0";
    Show("0");
}

void CMyRechnerDlg::OnFinish()
{
    // Completes a pending calculation so that the accumulator holds the final value; after an
    // error it is "0".
    Operate(kEquals);
    EndDialog(IDOK);
}

BOOL CMyRechnerDlg::PreTranslateMessage(MSG* pMsg)
{
    // Keys are caught before the focused child gets them, but only when meant for this dialog or
    // one of its children.
    if (pMsg->message == WM_KEYDOWN && m_hWnd && (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
        const UINT key = static_cast<UINT>(pMsg->wParam);
        int id = 0;
        if (key >= '0' && key <= '9')
            id = kCalcDigit0Id + static_cast<int>(key - '0');
        else if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9)
            id = kCalcDigit0Id + static_cast<int>(key - VK_NUMPAD0);
        else if (key == VK_ADD)
            id = kCalcAddId;
        else if (key == VK_SUBTRACT)
            id = kCalcSubtractId;
        else if (key == VK_MULTIPLY)
            id = kCalcMultiplyId;
        else if (key == VK_DIVIDE)
            id = kCalcDivideId;
        else if (key == VK_DECIMAL)
            id = kCalcDecimalId;
        else if (key == VK_RETURN)
            id = IDOK;
        if (id) {
            // Sent as a button click, so it runs through the message map like the mouse; TRUE then
            // keeps the key from being handled a second time.
            SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
            return TRUE;
        }
    }
    return CNewDialog::PreTranslateMessage(pMsg);
}
