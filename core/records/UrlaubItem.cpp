/*
 * Holds an absence and measures it in tenths of a working day, which keeps half days in whole
 * numbers. The total and the split by year both check the half-day rule first and otherwise count
 * with the record's own weekdays. The split adds to the caller's list, so several absences can be
 * summed in one list.
 */
#include "core/records/UrlaubItem.h"

#include "core/records/WorkingDays.h"
#include "core/text/StringValueList.h"

CUrlaubItem::CUrlaubItem() : CVarData(VAR_TYPE_URLAUB)
{
    CUrlaubItem::Clear();
}

CUrlaubItem::~CUrlaubItem() = default;

void CUrlaubItem::Clear()
{
    CVarData::Clear();
    m_dateFrom = CDate();
    m_dateTo = CDate();
    m_nKind = KIND_VACATION;
    m_strNote.Empty();
    m_nEmployeeId = 0;
    for (BOOL& day : m_bWeekdays) day = FALSE;
    m_bHalfDay = FALSE;
}

void CUrlaubItem::Serialize(CRecordBuffer& buffer)
{
    CVarData::Serialize(buffer);
    buffer.TransferInt(&m_nEmployeeId);
    buffer.TransferDate(m_dateFrom);
    buffer.TransferDate(m_dateTo);
    buffer.TransferInt(&m_nKind);
    buffer.TransferString(m_strNote);
    buffer.TransferBits(m_bWeekdays, 7);
    buffer.TransferFlags(&m_bHalfDay);
}

BOOL CUrlaubItem::IsHalfDay() const
{
    // The flag alone is not enough: on a longer range it is ignored and the days count whole.
    return !m_dateFrom.IsEmpty() && m_dateFrom == m_dateTo && m_bHalfDay;
}

int CUrlaubItem::HalfDayTenths() const
{
    // Half of what the whole day would count: nothing on a day that is not a working day.
    return CountWorkingDays(m_dateFrom, m_dateFrom, m_bWeekdays, FALSE) > 0 ? 5 : 0;
}

int CUrlaubItem::GetDayTenths() const
{
    if (IsHalfDay()) return HalfDayTenths();
    // Without a to date, or with one before the start, the count is 0.
    return CountWorkingDays(m_dateFrom, m_dateTo, m_bWeekdays, FALSE) * 10;
}

namespace {

void AddToYear(CStringValueList& list, int year, int tenths)
{
    const int index = list.FindNumber(static_cast<DWORD>(year));
    if (index < 0)
        list.AddNumber(static_cast<DWORD>(year), static_cast<DWORD>(tenths));
    else
        list.SetValue(index, list.GetValue(index) + static_cast<DWORD>(tenths));
}

}  // namespace

void CUrlaubItem::AddDayTenthsPerYear(CStringValueList& list) const
{
    if (IsHalfDay()) {
        AddToYear(list, m_dateFrom.GetYear(), HalfDayTenths());
        return;
    }
    if (m_dateFrom.IsEmpty() || m_dateTo.IsEmpty()) return;
    const CDate first(1, 1, 2000);
    CDate start = m_dateFrom < first ? first : m_dateFrom;
    while (start.GetYear() <= m_dateTo.GetYear()) {
        // Cuts the range at each year's end: 30.12.2011 to 2.1.2012 becomes 30.12. to 31.12.2011
        // and 1.1. to 2.1.2012.
        const CDate end = start.GetYear() < m_dateTo.GetYear() ? CDate(31, 12, start.GetYear()) : m_dateTo;
        // A range reversed within one year still gets an entry, of 0 tenths.
        const int tenths = start <= end ? CountWorkingDays(start, end, m_bWeekdays, FALSE) * 10 : 0;
        AddToYear(list, start.GetYear(), tenths);
        start = CDate(1, 1, start.GetYear() + 1);
    }
}
