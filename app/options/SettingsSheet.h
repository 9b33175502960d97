// The basic settings sheet: the work week, default vacation, start password, currency and
// decimal separator (COptionPage, dialog 159), the break rules (CPausenPage, dialog 216, with
// the rule dialog CPauseDlg, 219), the print margins and smallest list font (CDruckenPage, 195)
// and the captions of the extra fields (COptionZusatzPage, 223). RunBasicSettings reads every
// setting when the sheet opens and writes them after OK; the break rules are written at each
// change.
#pragma once

#include "controls/dialogs/BgPropertyPage.h"
#include "controls/dialogs/NewDialog.h"
#include "controls/lists/NewListCtrl3.h"
#include "core/values/TimeOfDay.h"

class COptionPage : public CBgPropertyPage
{
public:
    COptionPage();

    int m_bArbeitstage[7] = {1, 1, 1, 1, 1, 0, 0};  // Monday first
    int m_nJahresurlaub = 20;
    // Empty fields leave the stored password as it is, unless m_bKennwort is cleared.
    CString m_strKennwort;
    CString m_strKennwort2;
    int m_bKennwort = 0;  // a start password is asked
    BOOL m_bKennwortStored = FALSE;  // one is stored already
    CString m_strWaehrung;
    char m_chKomma = ',';

    // Both password fields equal (letter case aside), and a password typed or stored when one is
    // asked for; otherwise text 210 or 29927, this page active and the focus in the first field.
    BOOL CheckPasswords();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;
    afx_msg void OnKillfocusWaehrung();
    afx_msg void OnKillfocusNumber();
    DECLARE_MESSAGE_MAP()

private:
    void FillKommaCombo();
};

class CPausenPage : public CBgPropertyPage
{
public:
    CPausenPage();

    void FillList();
    // Column 0 the rule's text, column 1 its break; row -1 appends a row.
    void SetRuleRow(int rule, int row);
    void UpdateButtons();
    CNewListCtrl3* GetList() const { return m_pList; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnAdd();
    afx_msg void OnChange();
    afx_msg void OnDelete();
    afx_msg void OnDblClkList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnListSelChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    int SelectedRule(int* pRow) const;
    // Writes the table; after a failure the message and the table as the file holds it.
    BOOL SaveRules();

    CNewListCtrl3* m_pList = nullptr;
    CNewListCtrl3 m_ownList;
};

class CDruckenPage : public CBgPropertyPage
{
public:
    CDruckenPage();

    int m_nRand[4] = {10, 10, 10, 10};  // left, top, right, bottom, in millimetres
    int m_nMinFontsize = 6;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnKillActive() override;
    afx_msg void OnKillfocusRand();
    DECLARE_MESSAGE_MAP()
};

class COptionZusatzPage : public CBgPropertyPage
{
public:
    COptionZusatzPage();

    CString m_strZusatz[3];

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// A break rule: less than, more than or between two durations, and its break.
class CPauseDlg : public CNewDialog
{
public:
    explicit CPauseDlg(CWnd* pParent = nullptr);

    CTimeOfDay m_timeMehrAls;
    CTimeOfDay m_timeWenigerAls;
    CTimeOfDay m_timeVon;
    CTimeOfDay m_timeBis;
    int m_nPause = 0;
    int m_nVon = -1;  // minutes, -1 none
    int m_nBis = -1;
    int m_bWenigerAls = 0;
    int m_bMehrAls = 0;
    int m_bZwischen = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnWenigerAls();
    afx_msg void OnMehrAls();
    afx_msg void OnZwischen();
    afx_msg void OnKillfocusField();
    DECLARE_MESSAGE_MAP()

private:
    void Choose(int CPauseDlg::*flag);
    void EnableFields();
};

// A duration as "h:mm" (an empty field for an empty time); read with CTimeOfDay::Parse, and an
// empty or unreadable field gives the empty time.
void DDX_Duration(CDataExchange* pDX, int nIDC, CTimeOfDay& value);
// The list text of a rule: "weniger als", "mehr als" or "zwischen"; empty for a free rule.
CString FormatPausenRule(int from, int to);

inline constexpr int kMinFontsizeLow = 6;
inline constexpr int kMinFontsizeHigh = 12;
inline constexpr int kMaxVacationDays = 366;
inline constexpr int kMaxMargin = 100;
