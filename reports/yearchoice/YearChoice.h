// The year choice of the year planner and the statistics: five buttons around the given year
// and an edit for any other year.
#pragma once

#include "controls/dialogs/NewDialog.h"

inline constexpr UINT IDD_JAHR_AUSWAHL = 204;

class CJahrAuswahlDlg : public CNewDialog
{
    DECLARE_DYNAMIC(CJahrAuswahlDlg)

public:
    explicit CJahrAuswahlDlg(CWnd* pParent);

    int m_nYear = 0;        // in and out; 0 starts on the current year
    int m_nCenterYear = 0;  // the middle button's year

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
};

// The chosen year after OK, else the year given (0 starts on the current year).
int ChooseYear(int year, CWnd* parent);

// The year a view (the year planner, the statistics) keeps for the run: this year until another
// is chosen.
void StartViewYear(int& year);
// One step of the view's spin (a positive delta, the left arrow, steps back) within 1-2099.
void StepViewYear(int& year, int delta);
// The year chosen in the dialog; FALSE when cancelled, unchanged or outside 1-2099.
BOOL ChooseViewYear(int& year, CWnd* parent);
