// The sheet "Feiertage & Betriebsferien": the region and the public holidays that count
// (CFeiertagePage, dialog 220) and the firm's own days off (CBetriebsferienPage, 221) with the
// dialog of one day off (CBetriebsferienDlg, 222, run by CBetriebsferienItem::Edit).
#pragma once

#include "controls/dialogs/BgPropertyPage.h"
#include "controls/dialogs/NewDialog.h"
#include "controls/lists/NewListCtrl3.h"
#include "core/values/Date.h"

class CHolidayCalendar;
class CBetriebsferienItem;

class CFeiertagePage : public CBgPropertyPage
{
public:
    explicit CFeiertagePage(CHolidayCalendar* pCalendar);

    // The selected holidays with their dates of this year, in date order.
    void FillList();
    CNewListCtrl3* GetList() const { return m_pList; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnUebernehmen();
    afx_msg void OnHinzufuegen();
    afx_msg void OnEntfernen();
    afx_msg LRESULT OnListSelChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void UpdateButtons();

    CHolidayCalendar* m_pCalendar;
    CNewListCtrl3* m_pList = nullptr;
    CNewListCtrl3 m_ownList;
};

class CBetriebsferienPage : public CBgPropertyPage
{
public:
    CBetriebsferienPage();

    void FillList();
    // Row -1 appends a row.
    void SetRow(int row, const CBetriebsferienItem& item);
    CNewListCtrl3* GetList() const { return m_pList; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnNeu();
    afx_msg void OnBearbeiten();
    afx_msg void OnLoeschen();
    afx_msg void OnDblClkList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnListSelChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void UpdateButtons();

    CNewListCtrl3* m_pList = nullptr;
    CNewListCtrl3 m_ownList;
};

class CBetriebsferienDlg : public CNewDialog
{
public:
    explicit CBetriebsferienDlg(CWnd* pParent = nullptr);

    CDate m_date;
    int m_bWiederholen = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnKalender();
    afx_msg void OnKillfocusDate();
    DECLARE_MESSAGE_MAP()
};
