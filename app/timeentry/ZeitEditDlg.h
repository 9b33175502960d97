// CZeitEditDlg (dialog 139): one time entry typed or corrected by hand. It shows the worked time
// and, with a wage, the money earned while the user types, and for a new entry of an employee
// with automatic breaks proposes the break of the break rules when the end time is left. It
// stores nothing; CZeitItem::Edit copies the entry in and, after OK, back.
#pragma once

#include "controls/dialogs/NewDialog.h"
#include "core/values/Date.h"
#include "core/values/TimeOfDay.h"

class CTextWnd;
class CZeitItem;

class CZeitEditDlg : public CNewDialog
{
public:
    explicit CZeitEditDlg(CWnd* pParent = nullptr);

    CDate m_dateVon;
    CDate m_dateBis;
    CTimeOfDay m_timeVon;
    CTimeOfDay m_timeBis;
    int m_nMitarbeiter = 0;  // employee record id; 0 when none is chosen
    int m_bLohn = 0;         // the entry carries a wage
    int m_nLohn = 0;         // cents per hour
    int m_bPauseVorschlag = 0;  // break proposal armed (a new entry)
    CString m_strNotiz;
    int m_nPause = 0;  // break minutes; a negative number typed reads as 0
    DWORD m_nOwnId = 0;  // record id of the entry edited, 0 for a new one

    // The check of OK on the fields: 0 when they may be stored, else the text to show and, in
    // *pFocusId, the control to go to (0: the focus stays).
    static UINT CheckEntry(const CDate& dateVon, const CDate& dateBis, const CTimeOfDay& timeVon,
                           const CTimeOfDay& timeBis, int* pFocusId);
    // What minutes at a wage in cents per hour earn, in whole cents (64 bits: the product of
    // minutes and wage outgrows 32 bits long before the result does).
    static LONGLONG WageCents(int minutes, int centsPerHour);
    // An amount of cents as FormatMoney writes it, for any 64-bit amount.
    static CString FormatMoney64(LONGLONG cents);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnPickFrom();
    afx_msg void OnPickTo();
    afx_msg void OnKillFocusDateFrom();
    afx_msg void OnKillFocusField();
    afx_msg void OnKillFocusTimeTo();
    afx_msg void OnKillFocusBreak();
    afx_msg void OnWageFlag();
    DECLARE_MESSAGE_MAP()

private:
    void UpdateSummary();
    void ShowWageState();
    bool EndDateFollows() const;
    CTextWnd* Panel(int id);
};
