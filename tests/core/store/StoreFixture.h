// Temporary record files and a small record class for the store tests.
#pragma once

#include "core/store/VarData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A record of a chosen type with a number and a text, bound to a given store.
class TestRecord : public CVarData
{
public:
    explicit TestRecord(CVarBase& base, int type = VAR_TYPE_ZEIT) : CVarData(type), m_pBase(&base)
    {
        TestRecord::Clear();
    }
    void Clear() override
    {
        CVarData::Clear();
        m_nValue = 0;
        m_strText.Empty();
    }
    // The order of the transfers is the stored layout: the number fills payload bytes 0 to 3, the
    // text follows with its closing zero.
    void Serialize(CRecordBuffer& buffer) override
    {
        CVarData::Serialize(buffer);
        buffer.TransferInt(&m_nValue);
        buffer.TransferString(m_strText);
    }
    CVarBase* GetBase() override { return m_pBase; }

    // Serialised length: 4 + text + 1.
    void SetSize(int bytes, char fill = 'x') { m_strText = CString(fill, bytes - 5); }

    int m_nValue = 0;
    CString m_strText;

private:
    // Not owned: the store must outlive the record, because a record destroyed in mid-walk still
    // closes it.
    CVarBase* m_pBase;
};

class TempFolder
{
public:
    TempFolder()
    {
        // A writable array, since mkdtemp replaces the X's in place.
        char tmpl[] = "/tmp/quendal-store-XXXXXX";
        m_path = mkdtemp(tmpl);
    }
    ~TempFolder() { std::system(("rm -rf '" + m_path + "'").c_str()); }
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

inline std::vector<unsigned char> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators skip no whitespace, so every byte arrives; a file that cannot be
    // opened gives an empty vector.
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteAll(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline DWORD Le32(const std::vector<unsigned char>& b, size_t at)
{
    // Each byte is widened before its shift; as a promoted int, 0x80 << 24 would reach the sign
    // bit. The caller ensures that at + 3 lies inside b.
    return DWORD(b[at]) | DWORD(b[at + 1]) << 8 | DWORD(b[at + 2]) << 16 | DWORD(b[at + 3]) << 24;
}

// A block of a hand-made file.
inline void PutBlock(std::vector<unsigned char>& file, UINT block, BYTE used, BYTE index, BYTE count, BYTE type,
                     DWORD id)
{
    // Grows only: block 3 needs 4 * 256 = 1024 bytes, and skipped blocks stay zero, which reads as
    // free. An existing block keeps its payload, as only its first eight bytes are set below.
    if (file.size() < (block + 1) * 256u) file.resize((block + 1) * 256u, 0);
    unsigned char* b = file.data() + block * 256u;
    b[0] = used;
    b[1] = index;
    b[2] = count;
    b[3] = type;
    b[4] = BYTE(id);
    b[5] = BYTE(id >> 8);
    b[6] = BYTE(id >> 16);
    b[7] = BYTE(id >> 24);
}

class StoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_path = m_folder.File("quendal.vdt");
        m_base.m_strPath = CString(m_path.c_str());
        CVarBase::SetLockTiming(CVarBase::LockTiming());
    }
    void TearDown() override
    {
        // Timing and hook are static, and tests install lambdas that capture locals; a failed
        // ASSERT skips the test's own reset, so they are dropped here.
        CVarBase::SetLockTiming(CVarBase::LockTiming());
        CVarBase::SetIoHook(nullptr);
    }

    std::vector<unsigned char> Bytes() const { return ReadAll(m_path); }
    BYTE BlockByte(UINT block, UINT offset) const { return Bytes().at(block * 256u + offset); }

    // Declared before m_base and so destroyed after it: the folder outlasts the store.
    TempFolder m_folder;
    std::string m_path;
    CVarBase m_base;
};
