// The holiday dialogs over the holiday calendar: CMyFeierAuswahlDlg picks one of the 65 holidays
// (dialog 24591), CMyFeiertageDlg edits a whole calendar: region, the year's holidays, add and
// remove (dialog 24588), run by CHolidayCalendar::EditDialog.
#pragma once

#include "controls/dialogs/NewDialog.h"
#include "controls/lists/NewListCtrl3.h"

class CHolidayCalendar;

// The calendar's holidays with their dates of the current year into the list (emptied first):
// the date in dateColumn, the name in the other of columns 0 and 1, the number as item data;
// sorted by the date.
void FillHolidayRows(CNewListCtrl3& list, CHolidayCalendar& calendar, int dateColumn);
// The choice of one holiday; it is appended unless it is selected already. TRUE when added.
BOOL AddChosenHoliday(CHolidayCalendar& calendar, CWnd* parent);
// Takes the first selected row's holiday out of the calendar and the row out of the list; TRUE
// when it went.
BOOL RemoveSelectedHoliday(CHolidayCalendar& calendar, CNewListCtrl3& list);

class CMyFeierAuswahlDlg : public CNewDialog
{
    DECLARE_DYNAMIC(CMyFeierAuswahlDlg)

public:
    explicit CMyFeierAuswahlDlg(CWnd* pParent = nullptr);
    ~CMyFeierAuswahlDlg() override;

    UINT m_nHoliday = 0;  // the chosen holiday number, read after IDOK

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()
};

class CMyFeiertageDlg : public CNewDialog
{
    DECLARE_DYNAMIC(CMyFeiertageDlg)

public:
    // Edits the calendar in place while it runs (not owned).
    CMyFeiertageDlg(CHolidayCalendar* pCalendar, CWnd* pParent = nullptr);
    ~CMyFeiertageDlg() override;

    // The calendar's holidays of the current year in date order, the number in each row's data.
    void FillList();
    void UpdateRemoveButton();
    CNewListCtrl3* GetList() const { return m_pList; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnApplyRegion();
    afx_msg void OnRemoveHoliday();
    afx_msg void OnAddHoliday();
    afx_msg LRESULT OnListSelChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CHolidayCalendar* m_pCalendar;
    CNewListCtrl3* m_pList = nullptr;
    CNewListCtrl3 m_ownList;  // takes the list view over when the converter has not
};
