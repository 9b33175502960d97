#include "core/records/ZeitItem.h"

#include "core/records/WorkingDays.h"

CZeitItem::CZeitItem() : CVarData(VAR_TYPE_ZEIT)
{
    CZeitItem::Clear();
}

CZeitItem::~CZeitItem() = default;

void CZeitItem::Clear()
{
    CVarData::Clear();
    m_dateFrom = CDate();
    m_dateTo = CDate();
    m_timeFrom.Clear();
    m_timeTo.Clear();
    m_nEmployeeId = 0;
    m_strNote.Empty();
    m_bReserved = FALSE;
    m_bWage = FALSE;
    m_nWage = 0;
    m_nBreak = 0;
}

void CZeitItem::Serialize(CRecordBuffer& buffer)
{
    CVarData::Serialize(buffer);
    buffer.TransferDate(m_dateFrom);
    buffer.TransferDate(m_dateTo);
    buffer.TransferTime(m_timeFrom);
    buffer.TransferTime(m_timeTo);
    buffer.TransferInt(&m_nEmployeeId);
    buffer.TransferString(m_strNote);
    buffer.TransferFlags(&m_bReserved, &m_bWage);
    buffer.TransferInt(&m_nWage);
    buffer.TransferInt(&m_nBreak);
}

void CZeitItem::SetNote(LPCTSTR note)
{
    m_strNote = note ? note : "";
}

int CZeitItem::GetNetMinutes() const
{
    const long long net =
        static_cast<long long>(MinutesBetween(m_dateFrom, m_timeFrom, m_dateTo, m_timeTo)) - m_nBreak;
    return net > 0 ? static_cast<int>(net) : 0;
}

BOOL CZeitItem::IsEqual(const CZeitItem& other) const
{
    return m_dateFrom == other.m_dateFrom && m_dateTo == other.m_dateTo && m_timeFrom == other.m_timeFrom &&
           m_timeTo == other.m_timeTo && m_strNote.CompareNoCase(other.m_strNote) == 0 &&
           m_nEmployeeId == other.m_nEmployeeId && m_bWage == other.m_bWage && m_nWage == other.m_nWage &&
           m_nBreak == other.m_nBreak;
}
