// CMonatDlg: the monthly list (main view 4). Per employee of the group over the view period:
// the target days left after vacation and absences, the vacation and absence days, the worked
// hours, the average hourly wage and the total wage, with the sums in the footer.
#pragma once

#include "controls/colorlist/NewListCtrl4.h"
#include "controls/mainview/MainChildDlg.h"

#include <vector>

class CColumnWnd;
class CPeriod;

// The process-wide group of the view (100 all employees).
extern int g_nMonthGroup;

inline constexpr int kMonthColumns = 8;

// One employee's figures; days in tenths, money in cents.
struct MonthListRow
{
    DWORD id = 0;
    CString name;
    CString number;
    int image = 0;
    int target = 0;
    int vacation = 0;
    int absence = 0;
    LONGLONG minutes = 0;
    LONGLONG cents = 0;
};

// The figures of every member of the group over the period, in record order: one walk of the
// record file for the employees, the time entries and the absences.
std::vector<MonthListRow> ComputeMonthList(const CPeriod& period, int group);

class CMonatDlg : public CMainChildDlg
{
    DECLARE_DYNAMIC(CMonatDlg)

public:
    CMonatDlg();
    ~CMonatDlg() override;

    void SetupColumns();
    void FillList();
    void UpdateTitle();
    void UpdateFooter();

    int m_bVisible[kMonthColumns] = {};
    int m_nColor[kMonthColumns] = {};
    CNewListCtrl4 m_list;
    CColumnWnd* m_pFooter = nullptr;
    std::vector<MonthListRow> m_rows;  // of the last fill, in record order

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnGroupChanged();
    afx_msg void OnLink();
    afx_msg void OnSpin(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDblClkList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnShowEmployee();
    afx_msg void OnEditEmployee();
    afx_msg void OnColumns();
    afx_msg void OnPeriod();
    afx_msg void OnPrint();
    afx_msg void OnCsv();
    afx_msg void OnOutput();
    afx_msg void OnUpdateSelection(CCmdUI* pCmdUI);
    afx_msg void OnUpdateAlways(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    int SelectedRow();
    void Refresh();
};
