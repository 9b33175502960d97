// CMitarbeiterDlg: the employee view (main view 0). One employee at a time: the headline with a
// spin through all employees, the header card of up to eleven chosen fields, the time entries of
// the view period with their sums, and the absences of the absence year with the vacation account.
#pragma once

#include "app/employees/KalenderCtrl.h"
#include "controls/colorlist/NewListCtrl4.h"
#include "controls/columnstrip/ColumnWnd.h"
#include "controls/fieldpanel/FieldCtrl.h"
#include "controls/mainview/MainChildDlg.h"
#include "controls/panels/TextWnd.h"
#include "core/records/VacationAccount.h"
#include "core/text/StringValueList.h"

class CImportDlg;
class CMitarbeiter;
class CPeriod;
struct CStartRecords;
class CUrlaubItem;
class CZeitItem;

// The dialogs the view runs; an entry left null runs the program's own. Each answers TRUE after OK.
struct EmployeeViewDialogs
{
    BOOL (*editNew)(CMitarbeiter& employee, CWnd* parent) = nullptr;             // CMitarbeiter::EditNew
    BOOL (*editEmployee)(CWnd* parent, CMitarbeiter& employee, int page) = nullptr;  // EditMitarbeiter
    BOOL (*editTime)(CZeitItem& entry, CWnd* parent) = nullptr;                  // CZeitItem::Edit
    BOOL (*editAbsence)(CUrlaubItem& absence, CWnd* parent) = nullptr;           // CUrlaubItem::Edit
    BOOL (*editColumns)(CWnd* parent) = nullptr;                                 // EditTimeListColumns
    BOOL (*editPeriod)(CPeriod& period, CWnd* parent) = nullptr;                 // CPeriod::Edit
    BOOL (*editFields)(int kinds[11], CWnd* parent) = nullptr;                   // the field chooser
    // The output choice: 0 time list, 1 absence list, -1 cancelled.
    int (*chooseOutput)(BOOL bCsv, CWnd* parent) = nullptr;
    INT_PTR (*runImport)(CImportDlg& dialog) = nullptr;  // DoModal
};
void SetEmployeeViewDialogs(const EmployeeViewDialogs& dialogs);
// The installed dialogs, every entry set.
const EmployeeViewDialogs& GetEmployeeViewDialogs();
// A web field's value as the address to open: http and https only, "http://" before a value
// without a scheme; empty when it is refused.
CString WebAddressToOpen(const CString& value);
// The program's message box with a string-table text, through the UI services.
int ShowBoxId(UINT textId, UINT type);
// The clipboard's text (CF_TEXT), opened with the main window as owner; empty when it cannot be
// opened or holds no text.
CString GetClipboardText();

// A list of the view that clears the other list's selection when it gets the focus.
class CEmployeeListCtrl : public CNewListCtrl4
{
public:
    CNewListCtrl2* m_pOther = nullptr;

protected:
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    DECLARE_MESSAGE_MAP()
};

class CMitarbeiterDlg : public CMainChildDlg
{
    DECLARE_DYNAMIC(CMitarbeiterDlg)

public:
    CMitarbeiterDlg();
    ~CMitarbeiterDlg() override;

    // With start, the records the start-up read kept stand for the walks of the lists.
    void ShowMitarbeiter(CMitarbeiter& employee, const CStartRecords* start = nullptr);
    void ReloadCurrent();
    void UpdatePeriodTitles();
    void SetupFieldCard();
    void SetupColumns();
    void FillZeitList();
    int SetZeitRow(const CZeitItem& entry, int row);
    int ShowZeitItem(const CZeitItem& entry, int row);
    void FillUrlaubList(const CMitarbeiter& employee);
    // Both lists from one walk of the record file.
    void FillZeitAndUrlaubLists(const CMitarbeiter& employee, const CStartRecords* start = nullptr);
    void BeginUrlaubList();
    void TakeUrlaub(const CUrlaubItem& absence);
    void EndUrlaubList(const CMitarbeiter& employee);
    int SetUrlaubRow(const CUrlaubItem& absence, int row);
    void UpdateSums();
    // The display text of an employee in the headline and the previous/next order.
    static CString DisplayText(const CMitarbeiter& employee);
    // Set up while the start-up read still ran: no employee is shown until it has been taken
    // over (WM_START_READ_ENDED, or a command to the view, which waits for it).
    BOOL IsAwaitingStartRead() const { return m_bAwaitingStart; }

    // Spins: employees (1011), view period (1016), absence year (1018); a positive delta steps back.
    void OnSpinEmployee(int delta);
    void OnSpinPeriod(int delta);
    void OnSpinYear(int delta);
    void OnFieldCardClick();

    CFieldCtrl m_wndFieldCard;
    int m_nFieldKind[11] = {};
    int m_nSheetPage = 0;
    CStringValueList m_listNavigation;
    int m_bShowColumn[6] = {};
    int m_nColumnColor[6] = {};
    int m_nWageColumn = 0;
    CEmployeeListCtrl m_listZeit;
    CEmployeeListCtrl m_listUrlaub;
    CKalenderCtrl m_wndKalender;
    CStringValueList m_listTakenPerYear;
    CVacationTaken m_taken;
    // Vacation tenths of the absence year that the rows count more than once (stored vacations
    // that overlap); the footer counts those days once.
    int m_nSharedTenths = 0;
    int m_nRowVacationTenths = 0;
    // The absence year lies before the entitlement's first year: it has no account, so the
    // footer shows no rest.
    BOOL m_bBeforeAccount = FALSE;
    BOOL m_bAwaitingStart = FALSE;

    CColumnWnd m_footerZeit;
    CColumnWnd m_footerUrlaub;
    CTextWnd m_wndPeriodTitle;
    CTextWnd m_wndYearTitle;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    afx_msg void OnDestroy();
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnStartReadEnded(WPARAM wParam, LPARAM lParam);
    afx_msg void OnNewEmployee();
    afx_msg void OnEditEmployee();
    afx_msg void OnDeleteEmployee();
    afx_msg void OnNext();
    afx_msg void OnPrevious();
    afx_msg void OnPrint();
    afx_msg void OnCsv();
    afx_msg void OnOutput();
    afx_msg void OnExport();
    afx_msg void OnMailExport();
    afx_msg void OnImport();
    afx_msg void OnPeriod();
    afx_msg void OnColumns();
    afx_msg void OnFields();
    afx_msg void OnCopyAddress();
    afx_msg void OnPasteAddress();
    afx_msg void OnNewTime();
    afx_msg void OnEditTime();
    afx_msg void OnDeleteTimes();
    afx_msg void OnCopyTime();
    afx_msg void OnPasteTime();
    afx_msg void OnNewAbsence();
    afx_msg void OnEditAbsence();
    afx_msg void OnDeleteAbsences();
    afx_msg void OnCardClicked();
    afx_msg void OnPeriodTitleClicked();
    afx_msg void OnDeltaEmployee(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDeltaPeriod(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDeltaYear(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDblClkTimes(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDblClkAbsences(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnUpdateAlways(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEmployee(CCmdUI* pCmdUI);
    afx_msg void OnUpdateTimeSelected(CCmdUI* pCmdUI);
    afx_msg void OnUpdateTimeCopy(CCmdUI* pCmdUI);
    afx_msg void OnUpdateTimePaste(CCmdUI* pCmdUI);
    afx_msg void OnUpdateAbsenceSelected(CCmdUI* pCmdUI);
    afx_msg void OnUpdatePasteAddress(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    // The navigation, the employee to show and its lists, from the start-up read's records when
    // they are there.
    void ShowFirstEmployee();
    void SetupList(CEmployeeListCtrl& list, CColumnWnd& footer, UINT contextMenu);
    void FillCardValues(const CMitarbeiter& employee);
    void ShowNavigationEntry(int index);
    // Adds a stored new employee to the previous/next order and shows it.
    void AddAndShow(CMitarbeiter& employee);
    void ShowAfterRemoval(DWORD id);
    int FirstSelected(CNewListCtrl2& list);
    void ApplyAbsence(const CUrlaubItem& absence, int row);
    void ReloadZeitRow(DWORD id, int row);
};

