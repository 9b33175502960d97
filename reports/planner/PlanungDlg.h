// CPlanungDlg: the year planner, main view 2. Every absence of one year of the employees of one
// group as bars on the planner grid; the year spin and the year choice, the group list, the
// commands on absences and employees, and the printout of chosen months through the preview.
// CPlanungDruckenDlg is the month choice of that printout.
#pragma once

#include "controls/combos/BitmapCombo.h"
#include "controls/dialogs/NewDialog.h"
#include "controls/lists/NewListCtrl3.h"
#include "controls/mainview/MainChildDlg.h"
#include "reports/planner/PlanCtrl.h"

class CMitarbeiter;
class CUrlaubItem;

inline constexpr UINT IDD_PLANUNG = 162;
inline constexpr UINT IDR_PLANUNG_MENU = 165;
inline constexpr UINT IDR_PLANUNG_CONTEXT = 166;
inline constexpr UINT IDR_PLANUNG_TOOLBAR = 172;
inline constexpr UINT IDB_PLANUNG_TOOLBAR = 173;
inline constexpr UINT IDR_PLANUNG_NAVIGATION = 138;
inline constexpr UINT IDD_PLANUNG_DRUCKEN = 172;
inline constexpr UINT IDB_PLANUNG_DRUCKEN = 168;
inline constexpr UINT IDC_PLANUNG_SPIN = 1011;
inline constexpr UINT IDC_PLANUNG_TITLE = 1013;
inline constexpr UINT IDC_PLANUNG_GRID = 1014;
inline constexpr UINT IDC_PLANUNG_GROUP = 1024;
inline constexpr UINT IDC_PLANUNG_MONTHS = 1015;
inline constexpr UINT IDC_PLANUNG_ALL = 1013;
inline constexpr UINT IDC_PLANUNG_NONE = 1051;
inline constexpr UINT ID_PLANUNG_NEW = 32817;
inline constexpr UINT ID_PLANUNG_EDIT = 32819;
inline constexpr UINT ID_PLANUNG_DELETE = 32821;
inline constexpr UINT ID_PLANUNG_SHOW_EMPLOYEE = 32829;
inline constexpr UINT ID_PLANUNG_EDIT_EMPLOYEE = 32785;
inline constexpr UINT ID_PLANUNG_PRINT = 32800;
inline constexpr UINT ID_PLANUNG_CHOOSE_YEAR = 32855;
inline constexpr UINT IDS_PLANUNG_DELETE = 151;
inline constexpr UINT IDS_PLANUNG_TITLE = 152;
inline constexpr UINT IDS_PLANUNG_PRINT_TITLE = 158;

extern int g_nPlannerYear;   // 0 until the first view sets the current year
extern int g_nPlannerGroup;  // 0-99 a group, 100 all

class CPlanungDruckenDlg : public CNewDialog
{
public:
    explicit CPlanungDruckenDlg(CWnd* pParent);

    int m_bMonths[12] = {};
    CNewListCtrl3 m_list;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnAll();
    afx_msg void OnNone();
    DECLARE_MESSAGE_MAP()

private:
    void CheckAll(BOOL bCheck);
};

class CPlanungDlg : public CMainChildDlg
{
    DECLARE_DYNAMIC(CPlanungDlg)

public:
    CPlanungDlg();
    ~CPlanungDlg() override;

    void UpdateTitle();
    void LoadPlan();
    // Copies the absence into bar index (-1 a new bar); the index, or -1. A bar whose absence no
    // longer touches the planned year leaves the grid (then -1).
    int SetBar(const CUrlaubItem& absence, int index);
    // After the absence dialog: stores the absence and sets its bar; a failed write is reported
    // and leaves the grid as it was.
    BOOL AddAbsence(CUrlaubItem& absence);
    BOOL SaveAbsence(CUrlaubItem& absence, int index);
    // A positive step goes a year back, a negative one a year on (1 to 2099).
    void StepYear(int nDelta);
    // The chosen months into both page documents; FALSE when none was chosen.
    BOOL PrintMonths(const int months[12]);

    CPlanCtrl m_grid;
    CBitmapCombo m_groups;
    BOOL m_bLoading = TRUE;

    afx_msg void OnNewAbsence();
    afx_msg void OnEditAbsence();
    afx_msg void OnDeleteAbsence();
    afx_msg void OnShowEmployee();
    afx_msg void OnEditEmployee();
    afx_msg void OnPrint();
    afx_msg void OnTitleLink();
    afx_msg void OnChooseYear();
    afx_msg void OnGridDoubleClick();

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnYearSpin(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnSelChangeGroup();
    afx_msg void OnUpdateEmployeeCommand(CCmdUI* pCmdUI);
    afx_msg void OnUpdateAbsenceCommand(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    void SelectGroup();
    // The row's employee id; 0 for a row outside the list.
    DWORD RowEmployee(int row) const;
    CString RowText(const CMitarbeiter& employee) const;
};
