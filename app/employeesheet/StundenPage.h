// CStundenPage (dialog 168): the third page of the employee sheet: wage, default note, card
// number, own work week and automatic breaks. While it is the active page it is the card
// router's receiver, so a swipe fills in the card number instead of booking.
#pragma once

#include "controls/dialogs/BgPropertyPage.h"

class CStundenPage : public CBgPropertyPage
{
public:
    CStundenPage();

    int m_nLohn = 0;  // cents per hour
    int m_bLohn = 0;
    CString m_strNotiz;
    CString m_strAusweis;  // the card number as typed or swiped
    int m_bEigeneWoche = 0;
    int m_bWoche[7] = {};  // Monday first
    int m_bAutoPause = 0;
    DWORD m_nOwnId = 0;  // record id of the employee edited, 0 for a new one

    // The employee other than ownId whose card number reads as the same number as the entered
    // one (FALSE when none does, or when the entered text holds no number).
    static BOOL FindCardHolder(LPCTSTR entered, DWORD ownId, CString& holder);

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnCheckBox();
    afx_msg void OnKillFocusWage();
    afx_msg LRESULT OnCardNumber(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void UpdateEnables();
    void TakeCardReceiver();
    void ReleaseCardReceiver();

    CWnd* m_pPreviousReceiver = nullptr;
    BOOL m_bReceiving = FALSE;
};
