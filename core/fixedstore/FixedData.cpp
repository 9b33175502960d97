/*
 * Gives each record its byte layout, its checks and its way to a store. Clear, Transfer, IsValid,
 * Repair, Matches and ExchangeFields are layered: a class runs its base class's version first,
 * where there is one, and then handles its own fields, so the stored bytes run from the used flag
 * through the two numbers to name, type and symbol. The store operations ask GetBase for the store
 * and pass the work on. Belegt links the two sides: Save chooses between writing and appending by
 * it, and Delete frees a record by clearing it.
 */
#include "core/fixedstore/FixedData.h"

#include "core/fixedstore/Base.h"
#include "core/fixedstore/DataBuffer.h"
#include "core/fixedstore/FieldList.h"
#include "core/fixedstore/MemBase.h"
#include "core/fixedstore/SearchCriteria.h"

#include <cstring>

// ---------------------------------------------------------------------------------------------
// CBasicData

void CBasicData::Clear()
{
    Belegt = 0;
    Dnr = 0;
}

void CBasicData::Transfer(CDataBuffer& buffer)
{
    // Dnr stays out of the bytes because it is the position itself; CMemBase::ReadAt, for one,
    // sets it from the index it read.
    buffer.TransferTiny(Belegt);
}

BOOL CBasicData::IsValid()
{
    return Belegt == 0 || Belegt == 1;
}

BOOL CBasicData::Repair()
{
    // Any value other than 0 counts as used, so a stored 7 becomes 1.
    if (Belegt != 0) Belegt = 1;
    return TRUE;
}

BOOL CBasicData::NeedsRewrite()
{
    return FALSE;
}

BOOL CBasicData::Matches(const CSearchCriteria& criteria)
{
    // A key without a condition matches too, so empty criteria accept the record whatever its
    // fields hold.
    return criteria.MatchFlag(KEY_BELEGT, IsUsed()) && criteria.MatchInt(KEY_DNR, static_cast<int>(Dnr));
}

BOOL CBasicData::UsesIdTable()
{
    return FALSE;
}

BOOL CBasicData::IsDataSet()
{
    return FALSE;
}

BOOL CBasicData::ReservedFlag()
{
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// CData

void CData::Clear()
{
    CBasicData::Clear();
    Nummer = 0;
    Extern = 0;
    m_nStoredNummer = -1;
}

// The call order is the stored layout: 1 byte for Belegt, 4 for Nummer, 4 for Extern, 9 in all. A
// field inserted here would shift everything derived classes store behind it, and data already
// written would be read wrongly.
void CData::Transfer(CDataBuffer& buffer)
{
    CBasicData::Transfer(buffer);
    buffer.Transfer(Nummer);
    buffer.Transfer(Extern);
}

BOOL CData::IsValid()
{
    return CBasicData::IsValid() && Nummer >= 0;
}

BOOL CData::Repair()
{
    CBasicData::Repair();
    if (Nummer < -1) Nummer = 0;
    return TRUE;
}

BOOL CData::Matches(const CSearchCriteria& criteria)
{
    return CBasicData::Matches(criteria) && criteria.MatchInt(KEY_NUMMER, Nummer) &&
           criteria.MatchInt(KEY_EXTERN, Extern);
}

// Copies by storing the source into a buffer and loading this object from the same bytes, so the
// two classes need no common fields by name, only a matching layout. It needs a store, whose
// control size sets the buffer's size; without one nothing is changed.
BOOL CData::CopyFrom(CBasicData& source)
{
    CBase* base = GetBase();
    if (!base || base->GetControlSize() == 0) return FALSE;
    CDataBuffer buffer(base->GetControlSize(), DATABUFFER_STORE);
    if (!buffer.IsValid()) return FALSE;
    source.Transfer(buffer);
    // Both steps are needed before loading: back to the first byte, and the direction turned
    // round, or Transfer would store this object instead of filling it.
    buffer.Rewind();
    buffer.m_nDirection = DATABUFFER_LOAD;
    Clear();
    Transfer(buffer);
    // Not among the transferred bytes, so it is carried over by hand.
    Dnr = source.Dnr;
    return TRUE;
}

void CData::ExchangeFields(CFieldList& list)
{
    // The list works on its own integer types, so the values pass through locals and are copied
    // back below; a value the list put in reaches the record that way.
    LONG nNummer = Nummer, nExtern = Extern;
    ULONG nDnr = Dnr;
    list.ExchangeInt("Belegt", Belegt);
    list.ExchangeULong("Dnr", nDnr);
    list.ExchangeLong("Nummer", nNummer);
    list.ExchangeLong("Extern", nExtern);
    Dnr = nDnr;
    Nummer = nNummer;
    Extern = nExtern;
    if (list.m_nMode == FIELDLIST_DESCRIBE) list.MarkKey("Dnr");
}

BOOL CData::DeleteAll()
{
    CBase* base = GetBase();
    return base ? base->DeleteAll() : FALSE;
}

BOOL CData::Pack()
{
    CBase* base = GetBase();
    return base ? base->Pack(*this) : FALSE;
}

BOOL CData::Write()
{
    CBase* base = GetBase();
    return base ? base->WriteRecord(*this) : FALSE;
}

BOOL CData::Append()
{
    CBase* base = GetBase();
    return base ? base->Append(*this) : FALSE;
}

BOOL CData::OnMove(DWORD, DWORD)
{
    return TRUE;
}

// Freeing does not remove the record: it is written back with Belegt 0. Once Open has succeeded,
// each way out closes the store again.
BOOL CData::Delete(int nNummer)
{
    CBase* base = GetBase();
    if (!base || !base->Open()) return FALSE;
    if (nNummer == -1) {
        Belegt = 0;
        const BOOL bResult = base->WriteRecord(*this);
        base->Close();
        return bResult;
    }
    CData found;
    if (!base->FindByNummer(nNummer, found)) {
        base->Close();
        return FALSE;
    }
    found.Belegt = 0;
    const BOOL bResult = base->WriteRecord(found);
    base->Close();
    if (bResult) Belegt = 0;
    return bResult;
}

BOOL CData::Read(DWORD nIndex)
{
    CBase* base = GetBase();
    return base ? base->ReadRecord(nIndex, *this) : FALSE;
}

// A cleared record, or one that Delete has just freed, has Belegt 0 and is therefore appended, not
// written back to its old index.
BOOL CData::Save()
{
    return IsUsed() ? Write() : Append();
}

BOOL CData::ScanNext(const CSearchCriteria* pCriteria, BOOL bIncludeFree)
{
    CBase* base = GetBase();
    return base ? base->ScanNext(*this, pCriteria, bIncludeFree) : FALSE;
}

void CData::StopScan()
{
    if (CBase* base = GetBase()) base->StopScan();
}

BOOL CData::FindByNummer(int nNummer)
{
    CBase* base = GetBase();
    return base ? base->FindByNummer(nNummer, *this) : FALSE;
}

BOOL CData::FindByExtern(int nExtern)
{
    CBase* base = GetBase();
    return base ? base->FindByExtern(nExtern, *this) : FALSE;
}

// Steps through the running scan until a used record carries the value. The record found is left
// in this object, and the next call goes on behind it. A key other than KEY_NUMMER is compared
// with Extern, so only the two number keys may be passed.
BOOL CData::ScanForKey(int nKey, int nValue)
{
    CSearchCriteria criteria;
    criteria.AddInt(nKey, nValue);
    while (ScanNext(&criteria, FALSE))
        if (IsUsed() && (nKey == KEY_NUMMER ? Nummer : Extern) == nValue) return TRUE;
    return FALSE;
}

BOOL CData::ScanForNummer(int nNummer)
{
    return ScanForKey(KEY_NUMMER, nNummer);
}

BOOL CData::ScanForExtern(int nExtern)
{
    return ScanForKey(KEY_EXTERN, nExtern);
}

int CData::AssignNextExtern()
{
    CBase* base = GetBase();
    if (!base) return Extern;
    // The search starts at 1 for an Extern of 0 or below, and at Extern itself otherwise. Without
    // a store the number stays as it is.
    Extern = base->GetNextExtern(Extern < 1 ? 1 : Extern);
    return Extern;
}

BOOL CData::RenewExtern()
{
    AssignNextExtern();
    return TRUE;
}

BOOL CData::SetIdTableEnabled(BOOL bEnabled)
{
    CBase* base = GetBase();
    if (base) base->SetIdTableEnabled(bEnabled);
    return base != nullptr;
}

UINT CData::GetRecordCount()
{
    CBase* base = GetBase();
    return base ? base->GetRecordCount() : 0;
}

BOOL CData::Open()
{
    CBase* base = GetBase();
    return base ? base->Open() : FALSE;
}

void CData::Close()
{
    if (CBase* base = GetBase()) base->Close();
}

// ---------------------------------------------------------------------------------------------
// CDataSet

void CDataSet::Clear()
{
    CData::Clear();
    std::memset(Name, 0, sizeof(Name));
    Typ = 0;
    Symbol = -1;
}

void CDataSet::Transfer(CDataBuffer& buffer)
{
    CData::Transfer(buffer);
    buffer.TransferBytes(Name, kNameLength);
    buffer.TransferShort(Typ);
    buffer.TransferShort(Symbol);
}

BOOL CDataSet::IsValid()
{
    // The name must have its NUL within the 40 bytes, since a full array could be read past its
    // end by string functions.
    return CData::IsValid() && std::memchr(Name, 0, kNameLength) != nullptr && Typ >= 0 && Symbol >= -1 &&
           Symbol <= 999;
}

BOOL CDataSet::Repair()
{
    CData::Repair();
    // The terminator takes the place of the last byte, so an unterminated name keeps its first 39
    // characters.
    if (!std::memchr(Name, 0, kNameLength)) Name[kNameLength - 1] = '\0';
    if (Typ < 0) Typ = 0;
    if (Symbol < -1 || Symbol > 999) Symbol = -1;
    return TRUE;
}

BOOL CDataSet::Matches(const CSearchCriteria& criteria)
{
    // Asks GetSymbol rather than the field, so a derived class that overrides it is filtered by
    // the symbol it reports.
    return CData::Matches(criteria) && criteria.MatchInt(KEY_TYP, Typ) &&
           criteria.MatchInt(KEY_SYMBOL, GetSymbol());
}

void CDataSet::ExchangeFields(CFieldList& list)
{
    CData::ExchangeFields(list);
    list.ExchangeString("Name", Name, kNameLength);
    list.ExchangeInt("Typ", Typ);
    list.ExchangeInt("Symbol", Symbol);
}

CString CDataSet::GetName() const
{
    // The length is bounded by the array, so a name loaded without a terminator is still read
    // within its 40 bytes.
    return CString(Name, static_cast<int>(strnlen(Name, kNameLength)));
}

void CDataSet::SetName(LPCTSTR name)
{
    // Clears all 40 bytes first, because Transfer stores the whole array: the rest of a longer old
    // name would otherwise be stored too. The 40th byte stays 0 as the terminator, and a null name
    // leaves the name empty.
    std::memset(Name, 0, sizeof(Name));
    if (name) std::memcpy(Name, name, strnlen(name, kNameLength - 1));
}

CString CDataSet::GetNameBefore(char separator) const
{
    const CString name = GetName();
    const int at = name.Find(separator);
    return at < 0 ? name : name.Left(at);
}

CString CDataSet::GetNameAfter(char separator) const
{
    const CString name = GetName();
    int at = name.Find(separator);
    if (at < 0) return CString();
    ++at;
    while (at < name.GetLength() && name[at] == ' ') ++at;
    return at < name.GetLength() - 1 ? name.Mid(at) : CString();
}

// For "Meier, Hans" the comma is at 5, so the part before is "Meier"; the part after starts at 7,
// past the space. The joining space is added only when both parts have text, so "Meier," gives
// "Meier".
CString CDataSet::GetNameSwapped(char separator) const
{
    const CString name = GetName();
    if (name.Find(separator) < 0) return name;
    const CString before = GetNameBefore(separator), after = GetNameAfter(separator);
    return after + (!before.IsEmpty() && !after.IsEmpty() ? " " : "") + before;
}

// Scans without criteria and tests the type here, which lets a negative nTyp accept every used
// record.
BOOL CDataSet::FindNextWithTyp(int nTyp)
{
    while (ScanNext(nullptr, FALSE))
        if (IsUsed() && (nTyp < 0 || Typ == nTyp)) return TRUE;
    return FALSE;
}

BOOL CDataSet::HasIndex()
{
    CBase* base = GetBase();
    return base ? base->HasIndex() : FALSE;
}

BOOL CDataSet::LoadIndexInto(CMemBase& table, const CSearchCriteria* pCriteria)
{
    CBase* base = GetBase();
    return base && base->HasIndex() ? base->LoadIndexInto(table, pCriteria) : FALSE;
}
