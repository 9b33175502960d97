// The employee sheet: EditMitarbeiter (declared with the record) runs it on an employee in a
// property sheet of five pages, address, groups, hours, vacation and memo, and copies the values
// back after OK. CMemoPage (dialog 189) is the last page.
#pragma once

#include "controls/dialogs/BgPropertyPage.h"

class CMitarbeiter;

class CMemoPage : public CBgPropertyPage
{
public:
    CMemoPage();

    CString m_strMemo;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// The pages in their order on the sheet.
enum EmployeeSheetPage {
    SHEET_PAGE_ADDRESS = 0,
    SHEET_PAGE_GROUPS = 1,
    SHEET_PAGE_HOURS = 2,
    SHEET_PAGE_VACATION = 3,
    SHEET_PAGE_MEMO = 4,
};

// The sheet on the employee from the page given, then the record stored: Insert for one that has
// no record id yet, else Update. FALSE after Cancel, and when the record could not be stored
// (the user is told; the caller keeps showing what is stored).
BOOL EditAndStoreMitarbeiter(CWnd* parent, CMitarbeiter& employee, int nStartPage);
