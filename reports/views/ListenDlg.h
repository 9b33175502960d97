// CListenDlg: the employee list (main view 6). Up to 15 chosen fields per employee of the group,
// sorted by a column the user clicks (the field is kept in the settings); employees are created,
// edited and deleted here.
#pragma once

#include "controls/colorlist/NewListCtrl4.h"
#include "controls/mainview/MainChildDlg.h"

class CMitarbeiter;

// The process-wide group of the view (100 all employees).
extern int g_nListGroup;

inline constexpr int kListFields = 15;

// A field's column: title string (0: the caption of an extra field), alignment and sort type.
struct EmployeeListField
{
    UINT titleId;
    int format;
    int sortType;
};
const EmployeeListField& GetEmployeeListField(int field);
// The text of the field's cell for the employee.
CString EmployeeListCell(const CMitarbeiter& employee, int field);

class CListenDlg : public CMainChildDlg
{
    DECLARE_DYNAMIC(CListenDlg)

public:
    CListenDlg();
    ~CListenDlg() override;

    void SetupColumns();
    void FillList();
    int SetMitarbeiterRow(const CMitarbeiter& employee, int row);
    // The field shown at the list's current sort column; 0 when none.
    int SortField() const;

    CNewListCtrl4 m_list;
    int m_bVisible[kListFields] = {};

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnDestroy();
    afx_msg void OnGroupChanged();
    afx_msg void OnDblClkList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnNewEmployee();
    afx_msg void OnEditEmployee();
    afx_msg void OnDeleteEmployee();
    afx_msg void OnShowEmployee();
    afx_msg void OnFields();
    afx_msg void OnPrint();
    afx_msg void OnCsv();
    afx_msg void OnOutput();
    afx_msg void OnUpdateSelection(CCmdUI* pCmdUI);
    afx_msg void OnUpdateAlways(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    int SelectedRow();
};
