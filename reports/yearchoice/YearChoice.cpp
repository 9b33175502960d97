/*
 * Lets the user pick a year by button or by typing, and holds the helpers with which views start,
 * step and change their year. A button ends the dialog at once, while a typed year passes the
 * range check in DoDataExchange and the question in OnOK. ChooseViewYear then applies the narrower
 * limit of the views.
 */
#include "reports/yearchoice/YearChoice.h"

#include "core/lang/LangString.h"
#include "core/ui/UiServices.h"
#include "core/values/Date.h"

namespace {

constexpr int kYearButtons[5] = {1013, 1087, 1088, 1089, 1090};
constexpr int kYearEdit = 1085;
constexpr UINT IDS_YEAR_BEFORE_2000 = 232;
constexpr UINT IDS_YEAR_OUT_OF_RANGE = 30440;
constexpr int kMinYear = 1;
constexpr int kMaxYear = 9999;
constexpr int kViewYearEnd = 2100;  // the views' years lie below it, as dates do

}  // namespace

IMPLEMENT_DYNAMIC(CJahrAuswahlDlg, CNewDialog)

CJahrAuswahlDlg::CJahrAuswahlDlg(CWnd* pParent) : CNewDialog(IDD_JAHR_AUSWAHL, pParent) {}

BOOL CJahrAuswahlDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    if (m_nYear == 0) {
        CDate today;
        today.SetToday();
        m_nYear = today.GetYear();
    }
    // Keeps the lowest button at 2000 or later: 1995 gives the buttons 2000 to 2004, while the
    // edit still shows 1995.
    m_nCenterYear = m_nYear >= 2002 ? m_nYear : 2002;
    for (int i = 0; i < 5; ++i) {
        CString caption;
        caption.Format("%04d", m_nCenterYear - 2 + i);
        SetDlgItemText(kYearButtons[i], caption);
    }
    UpdateData(FALSE);
    return TRUE;
}

void CJahrAuswahlDlg::DoDataExchange(CDataExchange* pDX)
{
    CNewDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kYearEdit, m_nYear);
    // A year the calendar cannot hold is refused like a text that is no number.
    if (pDX->m_bSaveAndValidate && (m_nYear < kMinYear || m_nYear > kMaxYear)) {
        CLangString text;
        text.Format(IDS_YEAR_OUT_OF_RANGE, kMinYear, kMaxYear);
        ShowDataExchangeMessage(text);
        // Fail throws, which makes UpdateData return FALSE, so OnOK leaves the dialog open.
        pDX->Fail();
    }
}

BOOL CJahrAuswahlDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED)
        for (int i = 0; i < 5; ++i)
            if (LOWORD(wParam) == kYearButtons[i]) {
                // Bypasses OnOK, so text in the edit is neither read nor checked.
                m_nYear = m_nCenterYear - 2 + i;
                EndDialog(IDOK);
                return TRUE;
            }
    return CNewDialog::OnCommand(wParam, lParam);
}

void CJahrAuswahlDlg::OnOK()
{
    if (!UpdateData(TRUE)) return;
    CLangString question;
    if (m_nYear < 2000) question.LoadString(IDS_YEAR_BEFORE_2000);
    // Cancel is the default answer, so a typed 17 is not confirmed by a stray Enter; declining
    // returns to the edit.
    if (m_nYear >= 2000 || GetUiServices().ShowMessageBox(question, MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) == IDOK) {
        EndDialog(IDOK);
        return;
    }
    if (CWnd* edit = GetDlgItem(kYearEdit)) edit->SetFocus();
}

int ChooseYear(int year, CWnd* parent)
{
    CJahrAuswahlDlg dlg(parent);
    dlg.m_nYear = year;
    dlg.m_nCenterYear = 0;
    return dlg.DoModal() == IDOK ? dlg.m_nYear : year;
}

void StartViewYear(int& year)
{
    if (year != 0) return;
    CDate today;
    today.SetToday();
    year = today.GetYear();
}

void StepViewYear(int& year, int delta)
{
    // At either end the year stays put: 2099 does not rise, because 2100 is not below
    // kViewYearEnd.
    if (delta > 0 && year > 1) --year;
    if (delta < 0 && year + 1 < kViewYearEnd) ++year;
}

BOOL ChooseViewYear(int& year, CWnd* parent)
{
    const int chosen = ChooseYear(year, parent);
    // The dialog accepts years up to 9999, so 2150 can come back from it; the view's year is then
    // left untouched.
    if (chosen == year || chosen <= 0 || chosen >= kViewYearEnd) return FALSE;
    year = chosen;
    return TRUE;
}
