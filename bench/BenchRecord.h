// Stand-in records of the sizes of the program's own: a time entry fits one block, an
// employee takes two, an absence one.
#pragma once

#include "core/store/VarData.h"

class BenchRecord : public CVarData
{
public:
    BenchRecord(int type, CVarBase& base) : CVarData(type), m_pBase(&base) {}
    void Serialize(CRecordBuffer& b) override
    {
        CVarData::Serialize(b);
        b.TransferInt(&m_nValue);
        b.TransferString(m_strText);
    }
    CVarBase* GetBase() override { return m_pBase; }
    int m_nValue = 0;
    CString m_strText;

private:
    CVarBase* m_pBase;
};
