// The column and colour dialogs of the report lists: which columns a list shows and, for three
// of them, the background colour of each column (an index into g_listColumnColors). Each edits
// only its public arrays: the caller fills them before DoModal and reads them after IDOK.
#pragma once

#include "controls/dialogs/NewDialog.h"
#include "controls/lists/NewListCtrl3.h"

#include <vector>

inline constexpr UINT IDD_SPALTEN_JOURNAL = 202;
inline constexpr UINT IDD_SPALTEN_MONAT = 174;
inline constexpr UINT IDD_SPALTEN = 154;
inline constexpr UINT IDD_LISTEN_SPALTEN = 197;
inline constexpr UINT IDB_COLOR_CHIPS = 157;
inline constexpr UINT IDS_COLOR_NAMES = 1048;  // 1048-1054 "Weiss" .. "Grau"
inline constexpr int kColumnColorCount = 7;

// The shared pattern: one colour combo per column, a check box for the columns that can be
// hidden; a colour combo is enabled only while its column's check box is set.
class CColumnColorDlg : public CNewDialog
{
    DECLARE_DYNAMIC(CColumnColorDlg)

public:
    // The controls of one column: check box (0 none: the flag passes through), colour combo,
    // and the exchanged values.
    struct Column
    {
        int checkId;
        int comboId;
        int* color;
        int* visible;  // null: a colour-only column
    };

protected:
    CColumnColorDlg(UINT nTemplate, CWnd* pParent);
    void AddColumn(int checkId, int comboId, int* color, int* visible);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Each combo of a column with a check box follows its flag.
    void EnableCombos();

    std::vector<Column> m_columns;
};

class CSpaltenJournalDlg : public CColumnColorDlg
{
public:
    explicit CSpaltenJournalDlg(CWnd* pParent);
    int m_nColor[9] = {};
    int m_bVisible[9] = {};
};

class CSpaltenMonatDlg : public CColumnColorDlg
{
public:
    explicit CSpaltenMonatDlg(CWnd* pParent);
    int m_nColor[8] = {};
    int m_bVisible[8] = {1, 1};
};

class CSpaltenDlg : public CColumnColorDlg
{
public:
    explicit CSpaltenDlg(CWnd* pParent);
    int m_nTimeColor[6] = {};
    int m_bTimeVisible[6] = {1, 1};
    int m_nAbsenceColor[4] = {};

protected:
    BOOL OnInitDialog() override;
};

// The employee list's 15 fields as a check list; no colours.
class CListenSpaltenDlg : public CNewDialog
{
    DECLARE_DYNAMIC(CListenSpaltenDlg)

public:
    static constexpr int kFieldCount = 15;
    explicit CListenSpaltenDlg(CWnd* pParent);

    int m_bField[kFieldCount] = {};
    CNewListCtrl3 m_list;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};
