// The record classes of the fixed-record store: CBasicData (used flag, index in the file), CData
// (number and external number) and CDataSet (name, type, symbol). A derived record transfers its
// base class first; its CData::GetBase names its store (these classes have none, so their store
// operations answer FALSE).
#pragma once

#include "platform/base/CString.h"
#include "platform/base/types.h"

class CBase;
class CDataBuffer;
class CFieldList;
class CMemBase;
class CSearchCriteria;

class CBasicData
{
public:
    CBasicData() { CBasicData::Clear(); }
    virtual ~CBasicData() = default;

    virtual void Clear();
    virtual void Transfer(CDataBuffer& buffer);
    virtual BOOL IsValid();
    // Mends what IsValid refuses, as far as it can; TRUE when the record may be used.
    virtual BOOL Repair();
    // TRUE when a record just read should be written back (a derived class's format change).
    virtual BOOL NeedsRewrite();
    virtual BOOL Matches(const CSearchCriteria& criteria);
    virtual BOOL UsesIdTable();
    virtual BOOL IsDataSet();
    virtual BOOL ReservedFlag();

    BOOL IsUsed() const { return Belegt == 1; }
    void SetBelegt(int value) { Belegt = value; }
    DWORD GetDnr() const { return Dnr; }
    void SetDnr(DWORD value) { Dnr = value; }

    int Belegt;  // 1 used, 0 free; stored as 1 byte
    DWORD Dnr;   // index in the file; not stored
};

class CData : public CBasicData
{
public:
    CData() { CData::Clear(); }

    void Clear() override;
    void Transfer(CDataBuffer& buffer) override;
    BOOL IsValid() override;
    BOOL Repair() override;
    BOOL Matches(const CSearchCriteria& criteria) override;
    BOOL UsesIdTable() override { return TRUE; }

    virtual CBase* GetBase() { return nullptr; }
    // Copies the source's fields through a buffer of the store's control size.
    virtual BOOL CopyFrom(CBasicData& source);
    virtual int ReservedQuery() { return 0; }
    virtual void ExchangeFields(CFieldList& list);
    virtual BOOL DeleteAll();
    virtual BOOL Pack();
    virtual BOOL Write();
    virtual BOOL Append();
    // Told before a pack moves the record from one index to another.
    virtual BOOL OnMove(DWORD nOldIndex, DWORD nNewIndex);
    // Frees this record (number -1) or the used record with that number.
    virtual BOOL Delete(int nNummer);
    virtual void ReservedHook() {}

    int GetNummer() const { return Nummer; }
    void SetNummer(int value) { Nummer = value; }
    int GetExtern() const { return Extern; }
    void SetExtern(int value) { Extern = value; }

    BOOL Read(DWORD nIndex);
    // Write when used, else Append.
    BOOL Save();
    BOOL ScanNext(const CSearchCriteria* pCriteria, BOOL bIncludeFree);
    void StopScan();
    BOOL FindByNummer(int nNummer);
    BOOL FindByExtern(int nExtern);
    // The next used record with that number; the scan stays running after TRUE.
    BOOL ScanForNummer(int nNummer);
    BOOL ScanForExtern(int nExtern);
    // Extern := the smallest free external number not below Extern (at least 1).
    int AssignNextExtern();
    BOOL RenewExtern();
    BOOL SetIdTableEnabled(BOOL bEnabled);
    UINT GetRecordCount();
    BOOL Open();
    void Close();

    int Nummer;  // 4 bytes
    int Extern;  // 4 bytes
    // Not stored: the Nummer the record had when it was last read from or written to its index
    // (-1 none); a write checks that the index still holds that record.
    int m_nStoredNummer = -1;

private:
    BOOL ScanForKey(int nKey, int nValue);
};

class CDataSet : public CData
{
public:
    static constexpr int kNameLength = 40;

    CDataSet() { CDataSet::Clear(); }

    void Clear() override;
    void Transfer(CDataBuffer& buffer) override;
    BOOL IsValid() override;
    BOOL Repair() override;
    BOOL Matches(const CSearchCriteria& criteria) override;
    BOOL IsDataSet() override { return TRUE; }
    void ExchangeFields(CFieldList& list) override;
    virtual int GetSymbol() { return Symbol; }

    int GetTyp() const { return Typ; }
    void SetTyp(int value) { Typ = value; }
    void SetSymbol(int value) { Symbol = value; }
    CString GetName() const;
    // At most 39 characters.
    void SetName(LPCTSTR name);
    // The parts of the name around the first separator, and the two swapped ("Meier, Hans"
    // gives "Hans Meier").
    CString GetNameBefore(char separator) const;
    CString GetNameAfter(char separator) const;
    CString GetNameSwapped(char separator) const;

    // The next used record of that type (any type when negative); the scan stays running.
    BOOL FindNextWithTyp(int nTyp);
    BOOL HasIndex();
    BOOL LoadIndexInto(CMemBase& table, const CSearchCriteria* pCriteria);

    char Name[kNameLength];  // NUL-terminated
    int Typ;                 // 2 bytes
    int Symbol;              // 2 bytes, -1 none
};
