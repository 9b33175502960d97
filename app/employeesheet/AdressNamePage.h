// CAdressNamePage (dialog 132): the first page of the employee sheet: number, salutation, name,
// street, city, birthday and contact data. It proposes the next free number for a new employee,
// offers the cities of all employees, and is not left while another employee holds the number
// unless the user takes the next free one.
#pragma once

#include "controls/combos/AutoComboBox.h"
#include "controls/dialogs/BgPropertyPage.h"
#include "core/values/Date.h"

class CAdressNamePage : public CBgPropertyPage
{
public:
    CAdressNamePage();

    // What a walk over the stored employees finds for an entered number.
    struct NumberCheck
    {
        BOOL bAnyEmployee = FALSE;  // at least one employee is stored
        BOOL bClash = FALSE;        // another employee (id not ownId) holds the number
        LONGLONG nNext = 1;         // 1 + the highest number read as a whole number, at least 1
    };
    // The entered number without its blanks is compared, without regard to case, with every other
    // employee's number trimmed of its blanks.
    static NumberCheck CheckNumber(LPCTSTR entered, DWORD ownId);
    // A number text as a whole number: blanks, then a sign and digits; 0 when there are none.
    // Saturates at the 64-bit limits.
    static LONGLONG NumberValue(LPCTSTR text);

    CAutoComboBox m_comboCity;
    DWORD m_nOwnId = 0;  // record id of the employee; 0 for a new one
    CString m_strNummer;
    int m_nAnrede = 0;  // 0 "Herr", 1 "Frau", 2 "-"
    CString m_strName;
    CString m_strStrasse;
    CString m_strStadt;
    CString m_strTelefon;
    CString m_strHandy;
    CDate m_dateGeburtstag;
    CString m_strEmail;
    CString m_strInternet;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    afx_msg void OnKillFocusBirthday();
    DECLARE_MESSAGE_MAP()
};
