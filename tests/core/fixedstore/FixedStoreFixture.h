// A temporary data folder for the fixed-record store, a store class with the index record's
// control size, and a record class bound to a given store. Lock waits run on a test clock.
#pragma once

#include "core/files/Folders.h"
#include "core/fixedstore/Base.h"
#include "core/fixedstore/DataBuffer.h"
#include "core/fixedstore/FixedData.h"
#include "core/ui/UiServices.h"
#include "platform/base/Time.h"

#include "tests/platform_base/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// A store of 53-byte CDataSet records (no warning at set-up).
class TestStore : public CBase
{
public:
    explicit TestStore(LPCTSTR fileName = "kunden.dat", UINT controlSize = 53)
    {
        SetControlSize(controlSize);
        CDataSet prototype;
        Init(prototype, 128, fileName, FALSE, FALSE);
    }
};

class StoreSet : public CDataSet
{
public:
    explicit StoreSet(CBase& base) : m_pBase(&base) {}
    CBase* GetBase() override { return m_pBase; }

private:
    CBase* m_pBase;
};

class FixedStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oldBase = GetBaseFolder();
        SetBaseFolder(m_tmp.Path().c_str());
        std::filesystem::create_directory(m_tmp.Path("daten"));
        GetRecordingUiServices().Reset();
        CBase::SetWaitClock(&m_clock);
    }
    void TearDown() override
    {
        CBase::SetWaitClock(nullptr);
        GetRecordingUiServices().Reset();
        SetBaseFolder(m_oldBase);
    }

    std::string DataPath(const std::string& name) const { return m_tmp.Path("daten/" + name); }
    std::string ReadData(const std::string& name) const { return m_tmp.ReadFile("daten/" + name); }
    void WriteData(const std::string& name, const std::string& bytes) const
    {
        m_tmp.WriteFile("daten/" + name, bytes);
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(DataPath(name)); }

    // Appends a used record with the given numbers (kept as given) through the store's own
    // numbering rules when keep is FALSE.
    static StoreSet Make(CBase& base, int nummer, int ext, const char* name = "", int belegt = 1)
    {
        StoreSet r(base);
        r.Belegt = belegt;
        r.Nummer = nummer;
        r.Extern = ext;
        r.SetName(name);
        return r;
    }
    // Writes records at indexes 0, 1, ... as given.
    static void WriteAll(CBase& base, std::vector<StoreSet> records)
    {
        for (size_t i = 0; i < records.size(); ++i) {
            records[i].Dnr = static_cast<DWORD>(i);
            ASSERT_TRUE(base.WriteRecord(records[i]));
        }
    }
    // The used flags of the file's records in order.
    static std::string UsedPattern(CBase& base)
    {
        std::string pattern;
        StoreSet r(base);
        for (DWORD i = 0; i < base.GetRecordCount(); ++i) {
            EXPECT_TRUE(base.ReadRecord(i, r));
            pattern += r.IsUsed() ? 'U' : '-';
        }
        return pattern;
    }
    static int CountCalls(UiCallKind kind)
    {
        int n = 0;
        for (const UiCall& call : GetRecordingUiServices().GetCalls())
            if (call.kind == kind) ++n;
        return n;
    }

    TempFolder m_tmp;
    CString m_oldBase;
    CTestWaitClock m_clock;
};
