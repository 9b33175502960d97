// An absence (record type 13): a range of days of one employee, vacation or another absence,
// with the weekdays that count and an optional half day. Lengths are tenths of a working day.
#pragma once

#include "core/store/VarData.h"
#include "core/values/Date.h"

class CWnd;
class CStringValueList;

class CUrlaubItem : public CVarData
{
public:
    enum { KIND_VACATION = 0, KIND_OTHER = 1 };

    CUrlaubItem();
    ~CUrlaubItem();

    void Clear() override;
    void Serialize(CRecordBuffer& buffer) override;

    CDate GetDateFrom() const { return m_dateFrom; }
    CDate GetDateTo() const { return m_dateTo; }
    CString GetNote() const { return m_strNote; }

    // The absence's length: 10 a working day, 5 a half day on a working day (a counted weekday
    // that is no public holiday or company day off).
    int GetDayTenths() const;
    // Adds the tenths of each calendar year the absence touches (from 2000 on) to the list's
    // value of that year, appending the years that are missing.
    void AddDayTenthsPerYear(CStringValueList& list) const;
    // Runs the absence dialog on the absence; defined with the dialog in the controls library.
    BOOL Edit(CWnd* parent);

    CDate m_dateFrom;
    CDate m_dateTo;
    int m_nKind = KIND_VACATION;
    CString m_strNote;
    DWORD m_nEmployeeId = 0;
    BOOL m_bWeekdays[7] = {};  // counted weekdays, 0 = Monday
    BOOL m_bHalfDay = FALSE;   // only for a one-day absence

private:
    // The half-day rule applies: a one-day absence with the half-day flag.
    BOOL IsHalfDay() const;
    int HalfDayTenths() const;
};
