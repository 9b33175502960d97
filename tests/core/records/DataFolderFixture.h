// A temporary data folder for one test: base folder, record file of g_VarBase, fixed clock,
// German texts and date format 0; everything is put back afterwards.
#pragma once

#include "core/files/Folders.h"
#include "core/lang/Language.h"
#include "core/records/WorkingDays.h"
#include "core/store/VarBase.h"
#include "core/ui/UiServices.h"
#include "platform/base/Time.h"

#include "tests/platform_base/ScopedEnv.h"
#include "tests/platform_base/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class DataFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_env.PinUser(m_tmp.Path());
        m_oldBase = GetBaseFolder();
        m_oldStore = g_VarBase.m_strPath;
        m_oldFormat = GetDateFormatIndex();
        SetBaseFolder(m_tmp.Path().c_str());
        std::filesystem::create_directory(m_tmp.Path("daten"));
        std::filesystem::create_directory(m_tmp.Path("bilder"));
        // The shared settings as the start leaves them: once the folder holds records, a
        // missing file is damage, which takes no write.
        m_tmp.WriteFile("daten/data.ini", "[GLOBAL]\r\nOption=\r\n");
        g_VarBase.m_strPath = GetDataFilePath("quendal.vdt");
        SetTestClock(2012, 6, 15, 10, 0, 0);
        CurrentLanguage(0);
        SetDateFormatIndex(0);
        GetBetriebsferienList()->RemoveAll();
    }
    void TearDown() override
    {
        GetBetriebsferienList()->RemoveAll();
        g_VarBase.m_strPath = m_oldStore;
        SetBaseFolder(m_oldBase);
        SetDateFormatIndex(m_oldFormat);
        ClearTestClock();
    }

    std::string DataPath(const std::string& name) const { return m_tmp.Path("daten/" + name); }
    std::string ReadData(const std::string& name) const { return m_tmp.ReadFile("daten/" + name); }
    void WriteData(const std::string& name, const std::string& bytes) const
    {
        m_tmp.WriteFile("daten/" + name, bytes);
    }
    // The bytes of the record file.
    std::vector<unsigned char> StoreBytes() const
    {
        std::ifstream in(DataPath("quendal.vdt"), std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
    }
    // Payload bytes of the record that starts at the block, up to length.
    std::vector<unsigned char> Payload(UINT block, size_t length) const
    {
        std::vector<unsigned char> file = StoreBytes();
        std::vector<unsigned char> out;
        for (size_t i = 0; i < length; ++i) {
            const size_t at = (block + i / 248) * 256 + 8 + i % 248;
            out.push_back(at < file.size() ? file[at] : 0);
        }
        return out;
    }

    TempFolder m_tmp;
    ScopedEnv m_env;
    CString m_oldBase;
    CString m_oldStore;
    int m_oldFormat = 0;
};

// A record object on a store of its own: another station writing the same record file (its
// byte-range locks conflict with this station's like those of another computer).
template <class Record>
class AtStation : public Record
{
public:
    explicit AtStation(CVarBase& base) : m_pBase(&base) {}
    CVarBase* GetBase() override { return m_pBase; }

private:
    CVarBase* m_pBase;
};

// Message boxes recorded as the recording services record them, each noting whether another
// station could take a record's lock while it shows: a box left open must hold up no other
// station's booking of that employee.
class CLockFreeAtBoxes : public CRecordingUiServices
{
public:
    CLockFreeAtBoxes(const CString& path, DWORD recordId) : m_path(path), m_nRecordId(recordId) {}
    int ShowMessageBox(const CString& text, UINT type) override
    {
        const CVarBase::LockTiming old = CVarBase::GetLockTiming();
        CVarBase::LockTiming once = old;
        once.nTotalMs = 1;
        once.nIntervalMs = 1;
        CVarBase::SetLockTiming(once);
        CVarBase other;
        other.m_strPath = m_path;
        if (!other.Open() || !other.LockRange(VAR_RECORD_LOCK_OFFSET + m_nRecordId, 1))
            ++m_nHeldAtBoxes;
        else
            other.UnlockRange(VAR_RECORD_LOCK_OFFSET + m_nRecordId, 1);
        other.Close();
        CVarBase::SetLockTiming(old);
        return GetRecordingUiServices().ShowMessageBox(text, type);
    }
    int m_nHeldAtBoxes = 0;  // boxes shown while the lock was held

private:
    CString m_path;
    DWORD m_nRecordId;
};
