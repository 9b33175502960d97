// A time entry (record type 10): one span of work of one employee, with break, note and wage.
#pragma once

#include "core/store/VarData.h"
#include "core/values/Date.h"
#include "core/values/TimeOfDay.h"

class CPeriod;
class CWnd;

// The test of GetNextOf and GetNextIn on a stored entry, for a walk of several record types
// (CRecordWalk): the entries of one employee, or of every employee, whose date from lies in the
// period. The packed date is tested against the period's months first: only an entry of a first
// or last month of the period (or a date stored in another form) is unpacked for the test, and an
// entry refused leaves the record object as it was.
class CZeitPeriodFilter final : public CRecordFilter
{
public:
    // Every employee's entries.
    explicit CZeitPeriodFilter(const CPeriod& period);
    CZeitPeriodFilter(DWORD employeeId, const CPeriod& period);

    BOOL Accept(CVarData& record, const BYTE* payload) override;

private:
    void SetBounds();

    DWORD m_nEmployeeId = 0;
    const CPeriod& m_period;
    bool m_bAnyEmployee = false;
    // Year and month (year << 8 | month) of the period's first and last months; a date of a
    // month strictly between them lies in the period, one outside them does not.
    DWORD m_nFirstMonth = 0;
    DWORD m_nLastMonth = 0;
    bool m_bBounded = false;  // both ends of the period are dates
};

// The id of the time entry last copied (0 none), shared by every list that copies and pastes.
extern int g_nCopiedZeitItem;

class CZeitItem : public CVarData
{
public:
    CZeitItem();
    ~CZeitItem();

    void Clear() override;
    void Serialize(CRecordBuffer& buffer) override;

    CDate GetDateFrom() const { return m_dateFrom; }
    CDate GetDateTo() const { return m_dateTo; }
    CString GetNote() const { return m_strNote; }
    // A null text gives an empty note.
    void SetNote(LPCTSTR note);

    // Worked minutes from the start to the end, less the break; never below 0.
    int GetNetMinutes() const;
    // Dates, times, note (letter case aside), employee, wage flag, wage and break all agree.
    BOOL IsEqual(const CZeitItem& other) const;
    // The next entry of the employee whose date from lies in the period, in block order: the
    // entries that GetNext with that test after it returns, found by testing each entry's
    // stored bytes before it is decoded. Runs and ends like GetNext. Between the entries it
    // returns, the dates and times follow every entry passed over as in a full walk (a stored
    // date or time that is not valid leaves the field as it was).
    BOOL GetNextOf(DWORD employeeId, const CPeriod& period);
    // The same for the entries of every employee whose date from lies in the period.
    BOOL GetNextIn(const CPeriod& period);
    // Runs the time-entry dialog on the entry; defined with the dialog in the application library.
    BOOL Edit(CWnd* parent);

    CDate m_dateFrom;
    CDate m_dateTo;
    CTimeOfDay m_timeFrom;
    CTimeOfDay m_timeTo;
    DWORD m_nEmployeeId = 0;  // record id of the employee
    CString m_strNote;
    BOOL m_bReserved = FALSE;  // stored, never set by the program
    BOOL m_bWage = FALSE;      // an hourly wage applies
    int m_nWage = 0;           // cents per hour
    int m_nBreak = 0;          // break minutes inside the span

protected:
    BOOL LoadOneBlock(const BYTE* payload) override;

private:
    // LoadOneBlock of an entry that is not the usual one: [[gnu::noinline]] keeps the usual
    // step free of calls.
    [[gnu::noinline]] BOOL LoadOneBlockFully(const BYTE* payload);
    void LoadHead(const BYTE* head);
    void LoadTail(const BYTE* tail);
};

// The first other entry of the same employee (another record id than ownId) that shares time with
// the span from its start to its end: TRUE with it in other. Spans that only touch share none, nor
// does an empty span (start equal to end) or a stored one without both dates and times or with its
// end before its start: neither counts a minute.
BOOL FindOverlappingZeitItem(DWORD employeeId, DWORD ownId, const CDate& dateFrom, const CTimeOfDay& timeFrom,
                             const CDate& dateTo, const CTimeOfDay& timeTo, CZeitItem& other);
