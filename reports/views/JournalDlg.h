// CJournalDlg: the time journal (main view 7). Every time entry of the view period of the
// employees of the group, one row each in date order, in the columns and colours the user chose,
// with the count and the wage sum in the footer; entries are created, edited, deleted, copied and
// pasted here.
#pragma once

#include "controls/colorlist/NewListCtrl4.h"
#include "controls/lists/ListDateSort.h"
#include "controls/mainview/MainChildDlg.h"
#include "core/text/StringValueList.h"

#include <functional>
#include <string>
#include <unordered_map>

class CColumnWnd;
class CMitarbeiter;
class CPeriod;
class CZeitItem;

// The process-wide group of the view (100 all employees).
extern int g_nJournalGroup;

inline constexpr int kJournalColumns = 9;

// What the journal reads, in one walk of the record file: every member of the group (member),
// then or meanwhile every entry of a member whose date from lies in the period (entry), in record
// order; an entry comes after its employee.
void WalkJournal(const CPeriod& period, int group, const std::function<void(const CMitarbeiter&)>& member,
                 const std::function<void(const CZeitItem&)>& entry);

class CJournalDlg : public CMainChildDlg
{
    DECLARE_DYNAMIC(CJournalDlg)

public:
    CJournalDlg();
    ~CJournalDlg() override;

    void SetupColumns();
    void FillList();
    int SetEntryRow(const CZeitItem& entry, int row);
    int ShowEntry(const CZeitItem& entry, int row);
    void UpdateFooter();
    void UpdateTitle();

    CNewListCtrl4 m_list;
    CStringValueList m_names;
    CStringValueList m_numbers;
    int m_bVisible[kJournalColumns] = {};
    int m_nColor[kJournalColumns] = {};
    int m_nDateColumn = 0;
    CColumnWnd* m_pFooter = nullptr;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnGroupChanged();
    afx_msg void OnLink();
    afx_msg void OnSpinPeriod(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDblClkList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnNewEntry();
    afx_msg void OnEditEntry();
    afx_msg void OnDeleteEntries();
    afx_msg void OnCopy();
    afx_msg void OnPaste();
    afx_msg void OnEditEmployee();
    afx_msg void OnShowEmployee();
    afx_msg void OnColumns();
    afx_msg void OnPeriod();
    afx_msg void OnPrint();
    afx_msg void OnCsv();
    afx_msg void OnOutput();
    afx_msg void OnUpdateSelection(CCmdUI* pCmdUI);
    afx_msg void OnUpdatePaste(CCmdUI* pCmdUI);
    afx_msg void OnUpdateAlways(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    int SelectedRow();
    BOOL LoadSelected(CZeitItem& entry, int& row);
    void SortByDate();
    void InsertAndShow(CZeitItem& entry);
    // The texts of an entry's shown columns in order, each appended to texts with a closing zero
    // and its start noted in cells, and its wage; the number of columns.
    int EntryCells(const CZeitItem& entry, std::string& texts, UINT (&cells)[kJournalColumns],
                   LONGLONG& cents) const;

    // Per listed entry id: its wage in cents for the footer (0 without a wage) and its stored
    // start, which orders the rows (the date cell's text does not read back under every format).
    struct RowFacts
    {
        LONGLONG cents = 0;
        ListDateKey start;
    };
    static int CALLBACK CompareRows(LPARAM itemData1, LPARAM itemData2, LPARAM rows);
    std::unordered_map<DWORD, RowFacts> m_rows;
    // Record id to position in the name and number lists.
    std::unordered_map<DWORD, int> m_memberIndex;
};

// The net minutes and the wage of an entry as the journal counts them: the wage only with the
// wage flag and a wage of at least one cent; 64-bit.
LONGLONG JournalEntryCents(const CZeitItem& entry, int netMinutes);
