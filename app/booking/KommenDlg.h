// CKommenDlg: the window a booking shows before it is stored. It names the employee, shows the
// time to be booked and confirms itself after a number of seconds (a worker thread that only
// posts), unless the user presses OK or "Abbrechen" first; a check-out with a note field waits.
#pragma once

#include "controls/dialogs/NewDialog.h"
#include "core/values/TimeOfDay.h"

#include <atomic>
#include <thread>

class CWaitClock;

// Posted by the countdown: wParam the seconds left.
inline constexpr UINT WM_KOMMEN_SECONDS = WM_USER + 120;

class CKommenDlg : public CNewDialog
{
public:
    explicit CKommenDlg(CWnd* pParentWnd = nullptr);
    ~CKommenDlg() override;

    int m_bNotiz = 0;
    int m_bKommen = 1;
    CString m_strName;
    int m_nIcon = -1;
    int m_nSekunden = 10;
    CTimeOfDay m_time;
    std::atomic<int> m_bThreadRunning{0};
    std::atomic<int> m_bStop{0};
    CString m_strNotiz;
    // A check-out over an entry stored already: the line that tells it (empty: none).
    CString m_strOverlap;

    // The ticks and sleeps of the countdown (the system's unless a test gives its own; not owned).
    CWaitClock* m_pClock = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnDestroy();
    afx_msg LRESULT OnSecondsLeft(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void FitCountdownLine();
    void ShowOverlapLine();
    void CountdownThread();
    void StopCountdown();
    void Finish(int result);
    std::thread m_thread;
    bool m_bEnded = false;  // a late IDOK of the countdown after OK or Abbrechen changes nothing
};
