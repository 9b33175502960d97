// The group dialogs: the list of a group table (dialog 151), one group's name, symbol and note
// (dialog 152, run by CGruppen::Edit) and the choice of a symbol (dialog 153).
#pragma once

#include "controls/dialogs/NewDialog.h"
#include "controls/lists/NewListCtrl3.h"

#include <vector>

class CGruppen;

class CGruppenDlg : public CNewDialog
{
public:
    explicit CGruppenDlg(CWnd* pParent = nullptr);

    CGruppen* m_pGruppen = nullptr;
    BOOL m_bChanged = FALSE;
    std::vector<int> m_deletedSlots;  // slots deleted while the dialog ran, in order

    CNewListCtrl3* GetList() const { return m_pList; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnNeueGruppe();
    afx_msg void OnAendern();
    afx_msg void OnLoeschen();
    afx_msg void OnDblClkList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnListSelChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    int SelectedSlot(int* pRow = nullptr) const;
    void UpdateButtons();

    CNewListCtrl3* m_pList = nullptr;
    CNewListCtrl3 m_ownList;
};

class CArbeitsgruppeDlg : public CNewDialog
{
public:
    explicit CArbeitsgruppeDlg(CWnd* pParent = nullptr);

    int m_nSymbol = -1;
    BOOL m_bShowNote = FALSE;
    CString m_strName;  // at most 100 characters
    CString m_strNote;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSymbolWaehlen();
    DECLARE_MESSAGE_MAP()

private:
    void ShowSymbol();
};

class CSymbolWaehlenDlg : public CNewDialog
{
public:
    explicit CSymbolWaehlenDlg(CWnd* pParent = nullptr);

    int m_nSymbol = -1;
    CNewListCtrl3 m_list;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnKeinSymbol();
    afx_msg void OnDblClkList(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};

// Makes CGruppen::Edit run CArbeitsgruppeDlg.
void InstallGroupDialog();

inline constexpr int kGroupSymbolCount = 64;
