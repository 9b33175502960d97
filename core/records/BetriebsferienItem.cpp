/*
 * Holds one closing day with its yearly repeat flag as a stored record and decides whether it
 * covers a given date.
 */
#include "core/records/BetriebsferienItem.h"

CBetriebsferienItem::CBetriebsferienItem() : CVarData(VAR_TYPE_BETRIEBSFERIEN)
{
    CBetriebsferienItem::Clear();
}

CBetriebsferienItem::~CBetriebsferienItem() = default;

void CBetriebsferienItem::Clear()
{
    CVarData::Clear();
    m_date = CDate();
    m_bRepeat = FALSE;
}

void CBetriebsferienItem::Serialize(CRecordBuffer& buffer)
{
    CVarData::Serialize(buffer);
    buffer.TransferDate(m_date);
    buffer.TransferFlags(&m_bRepeat);
}

BOOL CBetriebsferienItem::FallsOn(const CDate& date) const
{
    if (m_date.IsEmpty() || date.IsEmpty()) return FALSE;
    if (m_date == date) return TRUE;
    if (!m_bRepeat || date.GetYear() <= m_date.GetYear()) return FALSE;
    // Comparing with the day rebuilt in the asked year, rather than comparing day and month,
    // leaves the treatment of 29 February to SetDate.
    CDate inYear;
    if (!inYear.SetDate(m_date.Day(), m_date.Month(), date.GetYear())) return FALSE;
    return inYear == date;
}
