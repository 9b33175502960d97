// The small dialogs of the employee view: the output choice (dialog 167) and the field chooser of
// the header card (dialog 200).
#pragma once

#include "controls/dialogs/NewDialog.h"

class CMitarbeiterDruckenAuswahlDlg : public CNewDialog
{
public:
    explicit CMitarbeiterDruckenAuswahlDlg(CWnd* pParent = nullptr);

    int m_nChoice = 0;   // 0 time list, 1 absence list
    BOOL m_bCsv = FALSE;  // FALSE printing, TRUE a CSV file

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnZeitListe();
    afx_msg void OnUrlaubListe();
    DECLARE_MESSAGE_MAP()
};

class CFieldsDlg : public CNewDialog
{
public:
    explicit CFieldsDlg(CWnd* pParent = nullptr);

    int m_nFieldKind[11] = {};

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

// The output choice: 0 or 1 after a choice (Enter alone chooses the time list), -1 cancelled.
int RunOutputChoice(BOOL bCsv, CWnd* parent);
// The field chooser on the kinds; TRUE after OK with the kinds changed.
BOOL RunFieldsDialog(int kinds[11], CWnd* parent);

inline constexpr UINT IDD_OUTPUT_CHOICE = 167;
inline constexpr UINT IDD_FIELDS = 200;
inline constexpr int IDC_OUTPUT_TIMES = 1044;
inline constexpr int IDC_OUTPUT_ABSENCES = 1045;
inline constexpr int IDC_OUTPUT_PRINT_PICTURE = 1048;
inline constexpr int IDC_OUTPUT_CSV_PICTURE = 1047;
inline constexpr int IDC_FIELD_FIRST = 1080;
