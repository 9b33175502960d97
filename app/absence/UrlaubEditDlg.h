// CUrlaubEditDlg (dialog 161): one absence entered or changed: who, from when to when, vacation
// or other absence days, a half day, the weekdays that count, and a note. It shows the working
// days the absence costs while the user edits. It stores nothing: CUrlaubItem::Edit copies the
// absence in and, after OK, back.
#pragma once

#include "controls/dialogs/NewDialog.h"
#include "core/values/Date.h"

class CTextWnd;

class CUrlaubEditDlg : public CNewDialog
{
public:
    explicit CUrlaubEditDlg(CWnd* pParent = nullptr);

    int m_bNew = 0;  // the absence is not stored yet: the weekdays come from the employee
    CDate m_dateVon;
    CDate m_dateBis;
    int m_nArt = 0;          // 0 vacation, 1 other absence days; other values kept as they come
    int m_nMitarbeiter = 0;  // employee record id; 0 none chosen
    int m_bTage[7] = {};     // counted weekdays, Monday first
    CString m_strNotiz;
    int m_bUrlaub = 0;    // box "Urlaubszeit", mirrors the kind
    int m_bFehltage = 0;  // box "Fehltage"
    int m_bHalberTag = 0;
    DWORD m_nOwnId = 0;  // record id of the absence edited, 0 for a new one

    // The day count shown for the members, in tenths of a working day.
    int GetDayTenths() const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnVacation();
    afx_msg void OnAbsence();
    afx_msg void OnKillFocusDate();
    afx_msg void OnPickFrom();
    afx_msg void OnPickTo();
    afx_msg void OnDayOption();
    afx_msg void OnSelChangeEmployee();
    DECLARE_MESSAGE_MAP()

private:
    void UpdateDayCount();
    void LoadEmployeeWeek();
    void EnableHalfDay();
    void SetKind(int kind, int otherBox);
    void FocusControl(int id);
};
