// CCheckinDlg: the check-in/out view (main view 5). A clock above the list of employees, who is
// present since when and for how long; "Kommen", "Gehen" and "Alle abmelden" book through the
// card router's one guard. Every 20 seconds the rows are re-read from the record file, so that
// bookings made at other stations show.
#pragma once

#include "app/clock/ClockCtrl.h"
#include "controls/biglist/BigListCtrl.h"
#include "controls/mainview/MainChildDlg.h"

class CMitarbeiter;

// The dialogs the view opens that live elsewhere in the program; a command whose dialog is not
// installed does nothing. Each answers TRUE after OK. Until SetCheckinViewDialogs the employee
// sheet is EditMitarbeiter on its first page; the options are EditCheckinOptions unless another
// is given.
struct CheckinViewDialogs
{
    BOOL (*editEmployee)(CMitarbeiter& employee, CWnd* parent) = nullptr;  // the employee sheet, page 0
    BOOL (*editOptions)(CWnd* parent) = nullptr;                           // the check-in/out options
};
void SetCheckinViewDialogs(const CheckinViewDialogs& dialogs);

class CCheckinDlg : public CMainChildDlg
{
    DECLARE_DYNAMIC(CCheckinDlg)

public:
    CCheckinDlg();
    ~CCheckinDlg() override;

    void FillList();
    // Re-fills the row of every listed employee from its record; rows of employees that cannot
    // be loaded stay, employees without a row are not added.
    void RefreshRows();
    // Column 3 from what column 2 shows, at minute resolution.
    void UpdateDurationCell(int row);
    // The headline tells while the station's card reader is lost.
    void ShowReaderState();

    CBigListCtrl m_list;
    CClockCtrl m_clock;
    int m_nGruppe = 100;  // 100 all employees, 0-99 the members of that group
    int m_nDblClk = 1;    // double click: 0 check in or out, 1 show the employee
    CString m_strHeadline;  // the headline as the template has it

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    afx_msg void OnDblClkList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnAnzeigen();
    afx_msg void OnBearbeiten();
    afx_msg void OnKommen();
    afx_msg void OnGehen();
    afx_msg void OnAlleAbmelden();
    afx_msg void OnOptionen();
    afx_msg void OnDrucken();
    afx_msg void OnCsvDatei();
    afx_msg void OnOutput();
    afx_msg void OnUpdateSelection(CCmdUI* pCmdUI);
    afx_msg void OnUpdateKommen(CCmdUI* pCmdUI);
    afx_msg void OnUpdateGehen(CCmdUI* pCmdUI);
    afx_msg void OnUpdateAlleAbmelden(CCmdUI* pCmdUI);
    afx_msg void OnUpdateAlways(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    int SelectedRow();
    // The employee of the selected row; FALSE without a selection or when it cannot be loaded.
    BOOL LoadSelected(CMitarbeiter& employee, int& row);
    void BookSelected(BOOL checkIn);
    BOOL IsRowPresent(int row);
};

// Called by the main frame after a card booking while the view is current: re-fills the
// employee's row, or appends one when the employee is not listed.
void RefreshCheckinRow(CCheckinDlg* view, DWORD employeeId);
