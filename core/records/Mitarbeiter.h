// An employee (record type 12): address and contact texts, groups, wage, default note, card
// number, the current check-in, an own work week, automatic breaks and the yearly vacation
// entitlement.
#pragma once

#include "core/store/VarData.h"
#include "core/values/Date.h"
#include "core/values/TimeOfDay.h"

class CWnd;
class CCheckinDlg;

// Indexes of the employee's texts.
enum MitarbeiterField {
    MA_NUMBER = 0,
    MA_ADDRESS_ABOVE = 1,
    MA_NAME = 2,
    MA_STREET = 3,
    MA_CITY = 4,
    MA_ADDRESS_BELOW = 5,
    MA_PHONE = 6,
    MA_MOBILE = 8,
    MA_FAX = 9,
    MA_EMAIL = 10,
    MA_WEB = 11,
    MA_EXTRA1 = 13,
    MA_EXTRA2 = 14,
    MA_EXTRA3 = 15,
    MA_MEMO = 16,
};

constexpr int MA_FIELD_COUNT = 17;
constexpr int MA_GROUP_COUNT = 100;

enum MitarbeiterSalutation {
    MA_HERR = 0,
    MA_FRAU = 1,
    MA_NONE = 2,  // a firm or a name without salutation
};

class CMitarbeiter : public CVarData
{
public:
    CMitarbeiter();
    ~CMitarbeiter();

    void Clear() override;
    void Serialize(CRecordBuffer& buffer) override;

    // Callers pass only 0-16.
    CString GetField(int index) const { return m_strFields[index]; }
    CString GetNameLastFirst() const;
    CString GetNameFirstLast() const;
    // List picture by salutation: 0 Herr, 1 Frau, 6 none.
    int GetIconIndex() const;
    CString GetCardNumber() const { return m_strCardNumber; }
    CString GetDefaultNote() const { return m_strDefaultNote; }
    CDate GetBirthday() const { return m_dateBirthday; }

    // TRUE when the card number stored here is the number a card reader delivered. Both are
    // compared as whole decimal numbers; an empty card number or one without digits matches
    // nothing.
    BOOL HasCardNumber(ULONGLONG number) const;
    // The search text (already lower case; null finds nothing) in one of the texts, lowered, or
    // in the digits of the card number.
    BOOL ContainsText(LPCTSTR search) const;

    // The first half of a new employee: first year this year, one entitlement entry of the
    // setting "Jahresurlaub" (default 20). Other fields stay.
    void PrepareNew();
    // PrepareNew, then the employee sheet on its first page; TRUE after OK. Defined with the
    // sheet in the application.
    BOOL EditNew(CWnd* parent);
    // Deletes the employee's time entries and absences, then the employee. FALSE when any of
    // them could not be deleted or a walk failed; the employee is then kept (with the entries
    // not yet reached).
    BOOL DeleteWithEntries();

    // Booking, defined with the confirmation window in the application. CheckIn sets the stamp
    // (today, now, rounded as the settings say) after the window confirmed; FALSE when it was
    // cancelled. CheckOut turns the stamp and now into a time entry (none when now is not after
    // the stamp) and clears the stamp; FALSE without a complete stamp, when the window was
    // cancelled, or when the entry could not be stored (the stamp then stays). quiet shows no
    // window. Neither writes the employee record: the caller updates it after TRUE.
    BOOL CheckIn(CWnd* parent);
    BOOL CheckOut(CWnd* parent, BOOL quiet);
    // The same at a given moment (a card's swipe), not now. CheckOut keeps a stamp that lies
    // after the moment (the clock was put back), tells the user and answers FALSE; pEntryId (may
    // be null) gets the id of the time entry stored, 0 for none.
    BOOL CheckIn(CWnd* parent, const CDate& date, const CTimeOfDay& time);
    BOOL CheckOut(CWnd* parent, BOOL quiet, const CDate& date, const CTimeOfDay& time, DWORD* pEntryId = nullptr);
    // Writes the employee's row of the check-in/out view (defined with the view): -1 appends a
    // row, any other index replaces that row's cells and icon. Returns the row.
    int FillCheckinRow(CCheckinDlg* view, int row) const;
    // Present exactly when its day is above 0.
    CDate GetCheckinDate() const { return m_dateCheckIn; }
    BOOL IsCheckedIn() const { return m_dateCheckIn.GetDay() > 0; }

    CDate m_dateCreated;
    int m_nSalutation = MA_HERR;
    CDate m_dateBirthday;
    CString m_strFields[MA_FIELD_COUNT];
    BOOL m_bGroups[MA_GROUP_COUNT] = {};
    BOOL m_bWage = FALSE;
    int m_nWage = 0;  // cents per hour
    CString m_strDefaultNote;
    CDate m_dateCheckIn;  // empty when not checked in
    CTimeOfDay m_timeCheckIn;
    CString m_strCardNumber;
    BOOL m_bOwnWeek = FALSE;
    BOOL m_bWeek[7] = {};  // Monday first
    BOOL m_bAutoBreak = FALSE;
    int m_nFirstYear = 0;        // year of the first entitlement entry
    CDWordArray m_aEntitlement;  // vacation days, first year first
};

// The employee sheet on the record, starting on page nStartPage (0 address, 1 groups, 2 hours,
// 3 vacation, 4 memo); TRUE after OK with the fields copied back. Stores nothing. Defined with the
// sheet in the application.
BOOL EditMitarbeiter(CWnd* parent, CMitarbeiter& employee, int nStartPage);

// The digits of a card-number text as the number they write, without leading zeros ("0" for
// zeros only): white space and a plus sign before the digits are skipped, reading stops at the
// first non-digit. An empty text when there is no digit (a minus sign included).
CString CardNumberDigits(LPCTSTR text);

// String id of the default note of a new employee ("Arbeitszeit").
inline constexpr UINT IDS_DEFAULT_NOTE = 159;
