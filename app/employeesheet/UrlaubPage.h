// CUrlaubPage (dialog 205): the fourth page of the employee sheet: the yearly vacation
// entitlement from a first year on, with the days taken and the rest of every year up to the
// current one. CUrlaubstageEditDlg (dialog 206) takes one year's days.
#pragma once

#include "controls/dialogs/BgPropertyPage.h"
#include "controls/dialogs/NewDialog.h"
#include "core/text/StringValueList.h"

class CNewListCtrl3;

class CUrlaubstageEditDlg : public CNewDialog
{
public:
    explicit CUrlaubstageEditDlg(CWnd* pParent = nullptr);

    int m_nYear = 0;
    int m_nDays = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnKillFocusDays();
    DECLARE_MESSAGE_MAP()
};

class CUrlaubPage : public CBgPropertyPage
{
public:
    CUrlaubPage();

    CStringValueList m_listTaken;  // text = year, value = vacation tenths taken; read at opening
    int m_nFirstYear;              // year of the first entitlement entry
    DWORD m_nEmployeeId = 0;
    int m_nFirstYearField = 0;
    CDWordArray m_aEntitlement;  // whole days, first year first

    // The rows shown now (the table's model).
    int GetRowCount() const { return m_nRows; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnUpdateStartYear();
    afx_msg void OnAdd();
    afx_msg void OnChange();
    afx_msg void OnDblClkList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnSelChange(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDelete();
    afx_msg void OnPrint();
    DECLARE_MESSAGE_MAP()

private:
    void FillYearList();
    void UpdateButtons();
    void RestoreFirstYear(int oldFirstYear, UINT textId);
    int SelectedRow();
    // Runs the days dialog for the year; TRUE with days set after OK.
    BOOL AskDays(int year, int& days);
    CNewListCtrl3* List();

    int m_nRows = 0;
};
