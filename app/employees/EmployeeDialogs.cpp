/*
 * Runs two modal dialogs, each behind a function that copies the caller's values in and hands a
 * result back only after IDOK. The output choice closes at the click on one of its two buttons.
 * The field chooser offers the same sixteen kinds in eleven combo boxes and moves the selections
 * through the data exchange.
 */
#include "app/employees/EmployeeDialogs.h"

#include "app/employees/EmployeeIds.h"
#include "core/lang/LangString.h"
#include "core/settings/GlobalDaten.h"
#include "core/settings/Settings.h"

BEGIN_MESSAGE_MAP(CMitarbeiterDruckenAuswahlDlg, CNewDialog)
    ON_BN_CLICKED(IDC_OUTPUT_TIMES, &CMitarbeiterDruckenAuswahlDlg::OnZeitListe)
    ON_BN_CLICKED(IDC_OUTPUT_ABSENCES, &CMitarbeiterDruckenAuswahlDlg::OnUrlaubListe)
END_MESSAGE_MAP()

CMitarbeiterDruckenAuswahlDlg::CMitarbeiterDruckenAuswahlDlg(CWnd* pParent) : CNewDialog(IDD_OUTPUT_CHOICE, pParent) {}

BOOL CMitarbeiterDruckenAuswahlDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    // The two pictures exclude each other: printing shows the first, CSV the second.
    if (CWnd* print = GetDlgItem(IDC_OUTPUT_PRINT_PICTURE)) print->ShowWindow(m_bCsv ? SW_HIDE : SW_SHOW);
    if (CWnd* csv = GetDlgItem(IDC_OUTPUT_CSV_PICTURE)) csv->ShowWindow(m_bCsv ? SW_SHOW : SW_HIDE);
    if (m_bCsv) {
        CLangString headline;
        headline.LoadString(IDS_CSV_HEADLINE);
        SetDlgItemText(IDC_EMP_HEADLINE, headline);
    }
    return TRUE;
}

void CMitarbeiterDruckenAuswahlDlg::OnZeitListe()
{
    // Set before the dialog ends, since RunOutputChoice reads it afterwards.
    m_nChoice = 0;
    EndDialog(IDOK);
}

void CMitarbeiterDruckenAuswahlDlg::OnUrlaubListe()
{
    m_nChoice = 1;
    EndDialog(IDOK);
}

int RunOutputChoice(BOOL bCsv, CWnd* parent)
{
    CMitarbeiterDruckenAuswahlDlg dialog(parent);
    dialog.m_bCsv = bCsv;
    return dialog.DoModal() == IDOK ? dialog.m_nChoice : -1;
}

CFieldsDlg::CFieldsDlg(CWnd* pParent) : CNewDialog(IDD_FIELDS, pParent) {}

BOOL CFieldsDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    CGlobalDaten settings;
    CString extra[3];
    for (int i = 0; i < 3; ++i) extra[i] = GetZusatz(settings, i);
    for (int list = 0; list < 11; ++list) {
        auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_FIELD_FIRST + list));
        if (!combo) continue;
        combo->ResetContent();
        for (int kind = 0; kind < 16; ++kind) {
            CLangString text;
            // Kinds 11 to 13 are named by the settings, so kind 12 shows extra[1]; the others come
            // from the string table, kind 5 from 1208 + 5 = 1213.
            if (kind >= 11 && kind <= 13)
                text = extra[kind - 11];
            else
                text.LoadString(IDS_FIELD_KINDS + kind);
            text.Remove(':');
            combo->AddString(text);
        }
    }
    // Only now do the entries exist that the exchange can select.
    UpdateData(FALSE);
    return TRUE;
}

void CFieldsDlg::DoDataExchange(CDataExchange* pDX)
{
    CNewDialog::DoDataExchange(pDX);
    // The index in the combo box is the kind itself, so the entries must keep the order in which
    // they were added.
    for (int i = 0; i < 11; ++i) DDX_CBIndex(pDX, IDC_FIELD_FIRST + i, m_nFieldKind[i]);
}

BOOL RunFieldsDialog(int kinds[11], CWnd* parent)
{
    CFieldsDlg dialog(parent);
    for (int i = 0; i < 11; ++i) dialog.m_nFieldKind[i] = kinds[i];
    if (dialog.DoModal() != IDOK) return FALSE;
    for (int i = 0; i < 11; ++i) kinds[i] = dialog.m_nFieldKind[i];
    return TRUE;
}
