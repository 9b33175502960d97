#include "core/records/Mitarbeiter.h"

#include "core/lang/LangString.h"
#include "core/records/EmployeeStore.h"
#include "core/records/UrlaubItem.h"
#include "core/records/ZeitItem.h"
#include "core/settings/GlobalDaten.h"

#include <algorithm>

CMitarbeiter::CMitarbeiter() : CVarData(VAR_TYPE_MITARBEITER)
{
    CMitarbeiter::Clear();
}

CMitarbeiter::~CMitarbeiter() = default;

void CMitarbeiter::Clear()
{
    CVarData::Clear();
    m_dateCreated.SetToday();
    m_nSalutation = MA_HERR;
    m_dateBirthday = CDate();
    for (CString& text : m_strFields) text.Empty();
    std::fill(std::begin(m_bGroups), std::end(m_bGroups), FALSE);
    m_bWage = FALSE;
    m_nWage = 0;
    CLangString note;
    note.LoadString(IDS_DEFAULT_NOTE);
    m_strDefaultNote = note;
    m_dateCheckIn = CDate();
    m_timeCheckIn.Clear();
    m_strCardNumber.Empty();
    m_bOwnWeek = FALSE;
    std::fill(std::begin(m_bWeek), std::end(m_bWeek), FALSE);
    m_bAutoBreak = FALSE;
    m_nFirstYear = m_dateCreated.GetYear();
    m_aEntitlement.RemoveAll();
    m_aEntitlement.Add(20);
}

void CMitarbeiter::Serialize(CRecordBuffer& buffer)
{
    CVarData::Serialize(buffer);
    // Loading right after the store joined the blocks, the buffer's length is the bytes joined
    // and grows with every transfer; the difference tells the bytes that are left.
    const UINT start = buffer.GetLength();
    buffer.TransferDate(m_dateCreated);
    buffer.TransferInt(&m_nSalutation);
    buffer.TransferDate(m_dateBirthday);
    buffer.TransferBits(m_bGroups, MA_GROUP_COUNT);

    int count = MA_FIELD_COUNT;
    buffer.TransferInt(&count);
    count = std::clamp(count, 0, MA_FIELD_COUNT);
    for (int i = 0; i < count; ++i) buffer.TransferString(m_strFields[i]);
    // An older record with fewer texts: the rest are empty, never those of an employee walked
    // over before.
    if (!buffer.IsStoring())
        for (int i = count; i < MA_FIELD_COUNT; ++i) m_strFields[i].Empty();

    buffer.TransferFlags(&m_bWage, &m_bOwnWeek, &m_bAutoBreak);
    buffer.TransferInt(&m_nWage);
    buffer.TransferString(m_strDefaultNote);
    buffer.TransferDate(m_dateCheckIn);
    buffer.TransferTime(m_timeCheckIn);
    buffer.TransferString(m_strCardNumber);
    buffer.TransferBits(m_bWeek, 7);
    buffer.TransferInt(&m_nFirstYear);

    DWORD entries = static_cast<DWORD>(m_aEntitlement.GetSize());
    buffer.TransferInt(&entries);
    if (buffer.IsStoring()) {
        for (INT_PTR i = 0; i < m_aEntitlement.GetSize(); ++i) {
            DWORD days = m_aEntitlement[i];
            buffer.TransferInt(&days);
        }
        return;
    }
    m_aEntitlement.RemoveAll();
    // A damaged count never reads past the record's bytes.
    const UINT consumed = buffer.GetLength() - start;
    const UINT total = start > 0 ? start : VAR_BUFFER_SIZE;
    const DWORD fit = consumed < total ? (total - consumed) / 4 : 0;
    entries = std::min(entries, fit);
    for (DWORD i = 0; i < entries && !buffer.IsOverflowed(); ++i) {
        DWORD days = 0;
        buffer.TransferInt(&days);
        m_aEntitlement.Add(days);
    }
}

namespace {

// A part of the name with the blanks at both ends removed.
CString Trimmed(const CString& text)
{
    CString t = text;
    t.Trim();
    return t;
}

// Position p of the character with 0 < p < length - 1, else -1.
int Inner(const CString& text, int p)
{
    return p > 0 && p < text.GetLength() - 1 ? p : -1;
}

}  // namespace

CString CMitarbeiter::GetNameLastFirst() const
{
    if (m_nSalutation == MA_NONE) return m_strFields[MA_NAME];
    const CString name = Trimmed(m_strFields[MA_NAME]);
    const int comma = Inner(name, name.Find(','));
    if (comma > 0) return Trimmed(name.Left(comma)) + ", " + Trimmed(name.Mid(comma + 1));
    const int blank = Inner(name, name.ReverseFind(' '));
    if (blank > 0) return Trimmed(name.Mid(blank + 1)) + ", " + Trimmed(name.Left(blank));
    return name;
}

CString CMitarbeiter::GetNameFirstLast() const
{
    const CString name = Trimmed(m_strFields[MA_NAME]);
    if (m_nSalutation == MA_HERR || m_nSalutation == MA_FRAU) {
        const int comma = Inner(name, name.Find(','));
        if (comma > 0) {
            CString turned;
            turned.Format("%s %s", Trimmed(name.Mid(comma + 1)), Trimmed(name.Left(comma)));
            return turned;
        }
    }
    return name;
}

int CMitarbeiter::GetIconIndex() const
{
    if (m_nSalutation == MA_HERR) return 0;
    if (m_nSalutation == MA_FRAU || m_nSalutation < 0) return 1;
    return 6;
}

CString CardNumberDigits(LPCTSTR text)
{
    CString digits;
    if (!text) return digits;
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    if (*p == '+') ++p;  // a minus sign gives a negative number, which no card carries
    while (*p == '0' && p[1] >= '0' && p[1] <= '9') ++p;
    while (*p >= '0' && *p <= '9') digits += *p++;
    return digits;
}

BOOL CMitarbeiter::HasCardNumber(ULONGLONG number) const
{
    const CString digits = CardNumberDigits(m_strCardNumber);
    if (digits.IsEmpty()) return FALSE;
    CString delivered;
    delivered.Format("%llu", number);
    return digits == delivered;
}

BOOL CMitarbeiter::ContainsText(LPCTSTR search) const
{
    if (!search) return FALSE;
    for (const CString& field : m_strFields) {
        CString lower = field;
        lower.MakeLower();
        if (lower.Find(search) >= 0) return TRUE;
    }
    const CString digits = CardNumberDigits(m_strCardNumber);
    return !digits.IsEmpty() && digits.Find(search) >= 0;
}

void CMitarbeiter::PrepareNew()
{
    CDate today;
    today.SetToday();
    m_nFirstYear = today.GetYear();
    CGlobalDaten settings;
    m_aEntitlement.RemoveAll();
    m_aEntitlement.Add(static_cast<DWORD>(settings.GetInt("Jahresurlaub", 20)));
}

namespace {

// Deletes every record of the type that belongs to the employee. FALSE when one could not be
// deleted (the walk then stops), or the walk failed or met damage and so may have missed one.
template <class Item>
BOOL DeleteEntriesOf(DWORD employeeId)
{
    Item item;
    BOOL ok = TRUE;
    while (item.GetNext()) {
        if (item.m_nEmployeeId != employeeId) continue;
        if (!item.Delete()) {
            ok = FALSE;
            item.SkipToEnd();
        }
    }
    return ok && !item.WalkFailed() && !item.WalkMetDamage();
}

}  // namespace

BOOL CMitarbeiter::DeleteWithEntries()
{
    // A new object stands for no stored employee: entries without an employee stay.
    if (GetRecordId() == 0) return FALSE;
    // Under the employee's lock no station stores an entry for it meanwhile.
    CEmployeeLock lock(*GetBase(), GetRecordId());
    if (!lock) return FALSE;
    if (!DeleteEntriesOf<CZeitItem>(GetRecordId())) return FALSE;
    if (!DeleteEntriesOf<CUrlaubItem>(GetRecordId())) return FALSE;
    return Delete();
}
