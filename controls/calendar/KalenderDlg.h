// CMyKalenderDlg picks one date in a month calendar and closes as soon as a day is chosen;
// CMyZeitraumDlg edits a period with two date fields, a calendar button for each and a pop-up of
// the last twelve months that sets a whole month at once.
#pragma once

#include "controls/dialogs/NewDialog.h"
#include "core/values/Date.h"

// Lets the window layer's month calendars draw month names, weekdays and today's line in the
// current language, today in the user's date format.
void InstallMonthCalTexts();

class CMyKalenderDlg : public CNewDialog
{
public:
    explicit CMyKalenderDlg(CWnd* pParentWnd = nullptr);

    CDate m_date;  // today after construction; an empty date opens on today

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;  // Enter takes the day chosen by the keyboard
    afx_msg void OnSelect(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    BOOL TakeSelection();  // the calendar's day into m_date
};

class CMyZeitraumDlg : public CNewDialog
{
public:
    explicit CMyZeitraumDlg(CWnd* pParentWnd = nullptr);

    CDate m_dateVon;  // the first day of the current month after construction
    CDate m_dateBis;  // today after construction

    // The month pop-up of today's date: the twelve months up to the current one, a separator
    // before each change of year, the commands of kPeriodMonthCommands. The caller destroys it.
    static HMENU BuildMonthMenu(const CDate& today);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnFromCalendar();
    afx_msg void OnToCalendar();
    afx_msg void OnMonthButton();
    afx_msg void OnMonthCommand(UINT nID);
    DECLARE_MESSAGE_MAP()

private:
    void PickInto(CDate& field);
};
