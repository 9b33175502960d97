#include "tests/core/store/StoreFixture.h"

#include "core/lang/LangString.h"
#include "core/store/RecordWalk.h"
#include "core/ui/UiServices.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <tuple>

using VarBase = StoreTest;

TEST_F(VarBase, FirstInsertCreatesHeaderAndRecord)
{
    TestRecord r(m_base);
    r.m_nValue = 0x11223344;
    r.m_strText = "Anna";
    ASSERT_TRUE(r.Insert());
    EXPECT_EQ(1u, r.GetRecordId());
    EXPECT_EQ(1u, r.GetFirstBlock());
    EXPECT_EQ(1, r.GetBlockCount());
    EXPECT_TRUE(r.IsUsed());

    std::vector<unsigned char> expected(512, 0);
    expected[0] = 1;
    expected[4] = 2;  // next id
    const unsigned char block[] = {1, 0, 1, 10, 1, 0, 0, 0, 0x44, 0x33, 0x22, 0x11, 'A', 'n', 'n', 'a', 0};
    std::copy(std::begin(block), std::end(block), expected.begin() + 256);
    EXPECT_EQ(expected, Bytes());
    EXPECT_EQ(0, m_base.GetOpenCount());
}

TEST_F(VarBase, AllocationExamples)
{
    TestRecord a(m_base), b(m_base), c(m_base);
    a.SetSize(248);
    b.SetSize(249);
    ASSERT_TRUE(a.Insert());
    ASSERT_TRUE(b.Insert());
    EXPECT_EQ(1u, a.GetFirstBlock());
    EXPECT_EQ(2u, b.GetRecordId());
    EXPECT_EQ(2u, b.GetFirstBlock());
    EXPECT_EQ(2, b.GetBlockCount());
    // Both blocks of the two-block record carry their index and the count.
    EXPECT_EQ(0, BlockByte(2, 1));
    EXPECT_EQ(2, BlockByte(2, 2));
    EXPECT_EQ(1, BlockByte(3, 1));
    EXPECT_EQ(2, BlockByte(3, 2));
    EXPECT_EQ(2u, Le32(Bytes(), 3 * 256 + 4));
    c.SetSize(497);
    ASSERT_TRUE(c.Insert());
    EXPECT_EQ(3, c.GetBlockCount());
    EXPECT_EQ(4u, c.GetFirstBlock());
    EXPECT_EQ(4u, Le32(Bytes(), 4));
}

TEST_F(VarBase, TheLastBlocksOfTheMappedRangeAreNotReused)
{
    TestRecord a(m_base), b(m_base), c(m_base);
    ASSERT_TRUE(a.Insert());
    ASSERT_TRUE(b.Insert());
    ASSERT_TRUE(b.Delete());
    ASSERT_TRUE(c.Insert());
    EXPECT_EQ(3u, c.GetFirstBlock());

    TestRecord d(m_base);
    ASSERT_TRUE(a.Delete());
    ASSERT_TRUE(d.Insert());
    EXPECT_EQ(1u, d.GetFirstBlock());
}

TEST_F(VarBase, GrowingMovesAndShrinkingStays)
{
    TestRecord a(m_base), b(m_base);
    a.m_strText = "one";
    ASSERT_TRUE(a.Insert());
    ASSERT_TRUE(b.Insert());
    a.SetSize(300, 'g');
    ASSERT_TRUE(a.Update());
    EXPECT_EQ(3u, a.GetFirstBlock());
    EXPECT_EQ(2, a.GetBlockCount());
    const auto bytes = Bytes();
    EXPECT_TRUE(std::all_of(bytes.begin() + 256, bytes.begin() + 512, [](unsigned char x) { return x == 0; }));

    TestRecord loaded(m_base);
    ASSERT_TRUE(loaded.LoadById(a.GetRecordId()));
    EXPECT_EQ(3u, loaded.GetFirstBlock());
    EXPECT_EQ(a.m_strText, loaded.m_strText);

    loaded.m_strText = "short";
    ASSERT_TRUE(loaded.Update());
    EXPECT_EQ(3u, loaded.GetFirstBlock());
    EXPECT_EQ(1, loaded.GetBlockCount());
    EXPECT_EQ(1, BlockByte(3, 2));
    EXPECT_EQ(0, BlockByte(4, 0));
}

TEST_F(VarBase, LoadAndDelete)
{
    TestRecord a(m_base);
    a.m_nValue = 42;
    ASSERT_TRUE(a.Insert());
    TestRecord b(m_base);
    EXPECT_FALSE(b.LoadById(99));
    EXPECT_EQ(VAR_NOT_FOUND, b.GetLastStatus());
    TestRecord wrongType(m_base, VAR_TYPE_URLAUB);
    EXPECT_FALSE(wrongType.LoadById(a.GetRecordId()));
    ASSERT_TRUE(b.LoadById(a.GetRecordId()));
    EXPECT_EQ(42, b.m_nValue);

    TestRecord fresh(m_base);
    EXPECT_FALSE(fresh.Delete());
    ASSERT_TRUE(b.Delete());
    EXPECT_FALSE(b.IsUsed());
    TestRecord again(m_base);
    EXPECT_FALSE(again.LoadById(a.GetRecordId()));
    EXPECT_EQ(0, m_base.GetOpenCount());
}

// The header's counter is not trusted: a new id is never one that is stored already, nor 0.
TEST_F(VarBase, ANewIdIsNeverOneThatIsStored)
{
    struct Case
    {
        DWORD counter;
        std::vector<DWORD> stored;
        DWORD expected;
    } cases[] = {
        {2, {1, 2, 3, 4, 5}, 6},
        {0, {7}, 8},
        {0, {}, 1},
        {9, {1, 5}, 9},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> file = HeaderOnly(c.counter);
        for (size_t i = 0; i < c.stored.size(); ++i)
            PutBlock(file, static_cast<UINT>(i + 1), 1, 0, 1, VAR_TYPE_ZEIT, c.stored[i]);
        WriteAll(m_path, file);
        CVarBase base;
        base.m_strPath = m_base.m_strPath;
        TestRecord r(base);
        ASSERT_TRUE(r.Insert()) << c.counter;
        EXPECT_EQ(c.expected, r.GetRecordId()) << c.counter;
        EXPECT_EQ(c.expected + 1, Le32(Bytes(), 4)) << c.counter;
    }

    // With the highest id stored, no id is left: the insert fails and writes nothing.
    std::vector<unsigned char> full = HeaderOnly(3);
    PutBlock(full, 1, 1, 0, 1, VAR_TYPE_ZEIT, 0xFFFFFFFF);
    WriteAll(m_path, full);
    TestRecord r(m_base);
    EXPECT_FALSE(r.Insert());
    EXPECT_EQ(VAR_OVERFLOW, r.GetLastStatus());
    EXPECT_EQ(full, Bytes());
}

// A counter that cannot be written fails the insert: no record gets an id that the next insert
// would draw again.
TEST_F(VarBase, AnInsertFailsWhenTheHeaderCannotBeWritten)
{
    TestRecord a(m_base);
    ASSERT_TRUE(a.Insert());
    const auto before = Bytes();
    CVarBase::SetIoHook([](VarIo io, ULONGLONG offset, UINT) { return io != VAR_IO_WRITE || offset != 0; });
    GetRecordingUiServices().ClearCalls();
    TestRecord b(m_base);
    EXPECT_FALSE(b.Insert());
    CVarBase::SetIoHook(nullptr);
    EXPECT_EQ(VAR_FILE_ERROR, b.GetLastStatus());
    EXPECT_FALSE(b.IsUsed());
    EXPECT_EQ(1u, GetRecordingUiServices().TakeCalls().size());
    EXPECT_EQ(before, Bytes());

    TestRecord c(m_base);
    ASSERT_TRUE(c.Insert());
    EXPECT_EQ(2u, c.GetRecordId());
    EXPECT_EQ(3u, Le32(Bytes(), 4));
}

// A grown record's new copy is made durable before its old blocks are cleared; when it cannot
// be, the growth is undone and the old record stays.
TEST_F(VarBase, AGrownCopyIsSyncedBeforeTheOldBlocksAreCleared)
{
    TestRecord a(m_base), b(m_base);
    a.m_strText = "old";
    ASSERT_TRUE(a.Insert());
    ASSERT_TRUE(b.Insert());
    std::vector<std::string> events;
    CVarBase::SetIoHook([&](VarIo io, ULONGLONG offset, UINT bytes) {
        events.push_back(io == VAR_IO_SYNC
                             ? std::string("sync")
                             : "write " + std::to_string(offset / 256) + "+" + std::to_string(bytes / 256));
        return TRUE;
    });
    a.SetSize(300, 'n');
    ASSERT_TRUE(a.Update());
    EXPECT_EQ((std::vector<std::string>{"write 3+2", "sync", "write 1+1"}), events);

    events.clear();
    CVarBase::SetIoHook([&](VarIo io, ULONGLONG, UINT) { return io != VAR_IO_SYNC; });
    GetRecordingUiServices().ClearCalls();
    a.SetSize(600, 'm');
    EXPECT_FALSE(a.Update());
    CVarBase::SetIoHook(nullptr);
    EXPECT_EQ(VAR_FILE_ERROR, a.GetLastStatus());
    EXPECT_EQ(1u, GetRecordingUiServices().TakeCalls().size());
    EXPECT_EQ(3u, a.GetFirstBlock());
    TestRecord loaded(m_base);
    ASSERT_TRUE(loaded.LoadById(a.GetRecordId()));
    EXPECT_EQ(CString('n', 295), loaded.m_strText);
    int copies = 0;
    TestRecord walker(m_base);
    while (walker.GetNext()) copies += walker.GetRecordId() == a.GetRecordId();
    EXPECT_EQ(1, copies);
}

TEST_F(VarBase, WalksReturnOneTypeInBlockOrder)
{
    const int types[] = {VAR_TYPE_ZEIT, VAR_TYPE_URLAUB, VAR_TYPE_ZEIT, VAR_TYPE_MITARBEITER, VAR_TYPE_ZEIT};
    for (int i = 0; i < 5; ++i) {
        TestRecord r(m_base, types[i]);
        r.m_nValue = i;
        if (i == 2) r.SetSize(600);
        ASSERT_TRUE(r.Insert());
    }
    TestRecord walker(m_base);
    for (int round = 0; round < 2; ++round) {
        std::vector<int> seen;
        while (walker.GetNext()) seen.push_back(walker.m_nValue);
        EXPECT_EQ((std::vector<int>{0, 2, 4}), seen);
        EXPECT_EQ(VAR_END, walker.GetLastStatus());
        EXPECT_FALSE(walker.WalkFailed());
        EXPECT_FALSE(walker.WalkMetDamage());
    }
    TestRecord none(m_base, VAR_TYPE_BETRIEBSFERIEN);
    EXPECT_FALSE(none.GetNext());
    EXPECT_EQ(0, m_base.GetOpenCount());
}

TEST_F(VarBase, SkipToEndLeavesTheStoreClosed)
{
    for (int i = 0; i < 3; ++i) {
        TestRecord r(m_base);
        ASSERT_TRUE(r.Insert());
    }
    TestRecord outer(m_base), inner(m_base);
    ASSERT_TRUE(outer.GetNext());
    EXPECT_EQ(1, m_base.GetOpenCount());
    int innerCount = 0;
    while (inner.GetNext()) ++innerCount;  // a nested walk
    EXPECT_EQ(3, innerCount);
    outer.SkipToEnd();
    EXPECT_FALSE(outer.GetNext());
    EXPECT_EQ(0, m_base.GetOpenCount());
}

// A record that goes while its walk runs (a loop left early) gives the file back.
TEST_F(VarBase, AWalkLeftUnfinishedClosesWithItsRecord)
{
    for (int i = 0; i < 3; ++i) {
        TestRecord r(m_base);
        ASSERT_TRUE(r.Insert());
    }
    {
        TestRecord walker(m_base);
        ASSERT_TRUE(walker.GetNext());
        EXPECT_EQ(1, m_base.GetOpenCount());
    }
    EXPECT_EQ(0, m_base.GetOpenCount());
    TestRecord again(m_base);
    int count = 0;
    while (again.GetNext()) ++count;
    EXPECT_EQ(3, count);
}

TEST_F(VarBase, AnEmptyFileFindsNothing)
{
    WriteAll(m_path, {});
    TestRecord r(m_base);
    EXPECT_FALSE(r.GetNext());
    EXPECT_FALSE(r.LoadById(1));
    ASSERT_TRUE(r.Insert());
    EXPECT_EQ(1u, r.GetRecordId());
    EXPECT_EQ(1u, r.GetFirstBlock());
}

TEST_F(VarBase, APartialLastBlockReadsZeroPadded)
{
    TestRecord r(m_base);
    r.m_nValue = 7;
    r.m_strText = "abc";
    ASSERT_TRUE(r.Insert());
    auto bytes = Bytes();
    bytes.resize(256 + 8 + 9);  // cut inside the payload, after the text
    WriteAll(m_path, bytes);
    TestRecord loaded(m_base);
    ASSERT_TRUE(loaded.LoadById(1));
    EXPECT_EQ(7, loaded.m_nValue);
    EXPECT_EQ(CString("abc"), loaded.m_strText);
    EXPECT_EQ(2u, m_base.GetBlockCount());
}

// A text, then a number: a text that runs to the end of a record's data leaves the number
// beyond it.
class TextThenNumber : public TestRecord
{
public:
    using TestRecord::TestRecord;
    void Serialize(CRecordBuffer& buffer) override
    {
        CVarData::Serialize(buffer);
        buffer.TransferString(m_strText);
        buffer.TransferInt(&m_nValue);
        buffer.TransferInt(&m_nAfter);
    }
    int m_nAfter = 0;
};

// A walk loads every record through one buffer and reads its file through one window: nothing
// of a longer record before, or of an earlier window, shows in the fields of the next one.
TEST_F(VarBase, AWalkReadsNothingBeyondEachRecordsData)
{
    std::vector<unsigned char> file(256, 0);
    file[0] = 1;
    file[4] = 9;
    auto put = [&](UINT block, DWORD id, const std::string& payload) {
        const BYTE n = BYTE(std::max<size_t>(1, (payload.size() + 247) / 248));
        for (BYTE i = 0; i < n; ++i) {
            PutBlock(file, block + i, 1, i, n, VAR_TYPE_ZEIT, id);
            for (size_t k = 0; k < 248 && i * 248u + k < payload.size(); ++k)
                file[(block + i) * 256u + 8 + k] = BYTE(payload[i * 248u + k]);
        }
    };
    const std::string longText(400, 'a');
    const std::string number7("\x07\0\0\0", 4), number8("\x08\0\0\0", 4);
    put(1, 1, longText + std::string(1, '\0') + number7 + number8);  // two blocks
    put(3, 2, std::string(248, 'b'));                              // a text to the data's end
    put(4, 3, std::string(239, 'c') + std::string(1, '\0') + number7 + number8);  // ends exactly there
    // A record in the last, partial block of the file, in a window of its own.
    const UINT last = VAR_CURSOR_BLOCKS + 6;
    for (UINT b = 5; b < last; ++b) put(b, 100 + b, longText.substr(0, 248));
    put(last, 4, "dd" + std::string(1, '\0') + number7);
    file.resize(last * 256u + 8 + 7);  // the file ends after the first number
    WriteAll(m_path, file);

    TextThenNumber walker(m_base);
    struct Seen
    {
        DWORD id;
        size_t length;
        int value, after;
    };
    std::vector<Seen> seen;
    while (walker.GetNext())
        if (walker.GetRecordId() < 100)
            seen.push_back({walker.GetRecordId(), static_cast<size_t>(walker.m_strText.GetLength()), walker.m_nValue,
                            walker.m_nAfter});
    ASSERT_EQ(4u, seen.size());
    const Seen expected[] = {{1, 400, 7, 8}, {2, 248, 0, 0}, {3, 239, 7, 8}, {4, 2, 7, 0}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].id, seen[i].id);
        EXPECT_EQ(expected[i].length, seen[i].length);
        EXPECT_EQ(expected[i].value, seen[i].value);
        EXPECT_EQ(expected[i].after, seen[i].after);
    }
    EXPECT_EQ(VAR_END, walker.GetLastStatus());
}

TEST_F(VarBase, AnOverflowedRecordIsNeverStored)
{
    TestRecord r(m_base);
    r.m_strText = CString('x', 60000);
    EXPECT_FALSE(r.Insert());
    EXPECT_EQ(VAR_OVERFLOW, r.GetLastStatus());
    EXPECT_FALSE(r.IsUsed());

    TestRecord s(m_base);
    ASSERT_TRUE(s.Insert());
    const auto before = Bytes();
    s.m_strText = CString('y', 60000);
    EXPECT_FALSE(s.Update());
    EXPECT_EQ(before, Bytes());
}

// Loading joins at most 241 payloads: a longer record is refused, never stored cut off.
TEST_F(VarBase, ARecordIsStoredOnlyWhenItLoadsWhole)
{
    TestRecord longest(m_base);
    longest.SetSize(241 * 248, 'l');
    ASSERT_TRUE(longest.Insert());
    EXPECT_EQ(241, longest.GetBlockCount());
    TestRecord loaded(m_base);
    ASSERT_TRUE(loaded.LoadById(longest.GetRecordId()));
    EXPECT_EQ(longest.m_strText, loaded.m_strText);

    const auto before = Bytes();
    for (int bytes : {241 * 248 + 1, 60000}) {
        TestRecord r(m_base);
        r.SetSize(bytes);
        EXPECT_FALSE(r.Insert()) << bytes;
        EXPECT_EQ(VAR_OVERFLOW, r.GetLastStatus());
        loaded.SetSize(bytes, 'g');
        EXPECT_FALSE(loaded.Update()) << bytes;
        EXPECT_EQ(VAR_OVERFLOW, loaded.GetLastStatus());
    }
    EXPECT_EQ(before, Bytes());
}

// A record that overflows through its numbers alone, at any length.
class NumbersRecord : public CVarData
{
public:
    NumbersRecord(CVarBase& base, int count) : CVarData(VAR_TYPE_ZEIT), m_pBase(&base), m_nCount(count) {}
    void Serialize(CRecordBuffer& buffer) override
    {
        for (int i = 0; i < m_nCount; ++i) buffer.TransferInt(&m_nValue);
    }
    CVarBase* GetBase() override { return m_pBase; }

private:
    CVarBase* m_pBase;
    int m_nCount;
    int m_nValue = 0x01010101;
};

TEST_F(VarBase, ARecordThatOverflowsThroughNumbersIsNeverStored)
{
    NumbersRecord fits(m_base, 100);
    ASSERT_TRUE(fits.Insert());
    const auto before = Bytes();
    NumbersRecord tooMany(m_base, 15001);
    EXPECT_FALSE(tooMany.Insert());
    EXPECT_EQ(VAR_OVERFLOW, tooMany.GetLastStatus());
    EXPECT_FALSE(tooMany.IsUsed());
    EXPECT_EQ(before, Bytes());
}

// A block that looks like a broken chain is skipped by walks and never written.
TEST_F(VarBase, WalksNeverWriteDamagedBlocks)
{
    std::vector<unsigned char> file = HeaderOnly(10);
    PutBlock(file, 1, 1, 0, 1, VAR_TYPE_ZEIT, 1);
    PutBlock(file, 2, 2, 2, 3, VAR_TYPE_ZEIT, 200000000);  // would have been "repaired"
    PutBlock(file, 3, 1, 0, 1, VAR_TYPE_ZEIT, 3);
    PutBlock(file, 4, 1, 1, 2, VAR_TYPE_ZEIT, 4);  // chain member without its first block
    PutBlock(file, 5, 1, 0, 2, VAR_TYPE_ZEIT, 5);  // a chain that breaks
    PutBlock(file, 6, 1, 1, 2, VAR_TYPE_ZEIT, 6);
    file[2 * 256 + 8] = 0x99;
    WriteAll(m_path, file);

    TestRecord walker(m_base);
    std::vector<DWORD> ids;
    while (walker.GetNext()) ids.push_back(walker.GetRecordId());
    EXPECT_EQ((std::vector<DWORD>{1, 3}), ids);
    EXPECT_TRUE(walker.WalkMetDamage());
    EXPECT_EQ(file, Bytes());
    TestRecord loaded(m_base);
    EXPECT_FALSE(loaded.LoadById(5));
    EXPECT_EQ(file, Bytes());
}

// One damaged or stale block in front of two intact records: the walk passes it alone, finds
// both records behind it and says whether it met damage.
TEST_F(VarBase, AWalkGoesOnBehindADamagedRun)
{
    struct Case
    {
        const char* what;
        BYTE used, index, count, type;
        bool damage;
    } cases[] = {
        {"own type, count past the end", 1, 0, 255, VAR_TYPE_ZEIT, true},
        {"own type, count into the next records", 1, 0, 3, VAR_TYPE_ZEIT, true},
        {"own type, a second block alone", 1, 1, 2, VAR_TYPE_ZEIT, true},
        {"other type, count past the end", 1, 0, 200, VAR_TYPE_MITARBEITER, true},
        {"other type, count into the next records", 1, 0, 3, VAR_TYPE_MITARBEITER, true},
        {"other type, intact", 1, 0, 1, VAR_TYPE_MITARBEITER, false},
        {"free block with an old count", 0, 0, 3, VAR_TYPE_ZEIT, false},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> file = HeaderOnly(10);
        PutBlock(file, 1, c.used, c.index, c.count, c.type, 1);
        PutBlock(file, 2, 1, 0, 1, VAR_TYPE_ZEIT, 2);
        PutBlock(file, 3, 1, 0, 1, VAR_TYPE_ZEIT, 3);
        WriteAll(m_path, file);

        TestRecord walker(m_base);
        std::vector<DWORD> ids;
        while (walker.GetNext()) ids.push_back(walker.GetRecordId());
        EXPECT_EQ((std::vector<DWORD>{2, 3}), ids) << c.what;
        EXPECT_EQ(VAR_END, walker.GetLastStatus()) << c.what;
        EXPECT_FALSE(walker.WalkFailed()) << c.what;
        EXPECT_EQ(c.damage, bool(walker.WalkMetDamage())) << c.what;
        EXPECT_EQ(file, Bytes()) << c.what;

        // The next walk starts afresh: with the block freed, it meets no damage.
        PutBlock(file, 1, 0, 0, 0, 0, 0);
        WriteAll(m_path, file);
        while (walker.GetNext()) {
        }
        EXPECT_FALSE(walker.WalkMetDamage()) << c.what;
    }
}

// A walk that met damage leaves a report for the next quiet moment, once per record file, a
// walk of several types too; an intact file leaves none.
TEST_F(VarBase, AWalkThatMetDamageTellsTheUserOnce)
{
    CLangString text;
    text.LoadString(IDS_STORE_DAMAGED);
    ASSERT_FALSE(text.IsEmpty());
    auto messages = [&] {
        int n = 0;
        for (const UiCall& call : GetRecordingUiServices().GetCalls())
            if (call.kind == UiCallKind::ShowMessageBox && call.text == text) ++n;
        return n;
    };
    TakeStoreDamageReport();  // one that the tests before left
    std::vector<unsigned char> file = HeaderOnly(10);
    PutBlock(file, 1, 1, 0, 1, VAR_TYPE_ZEIT, 1);
    PutBlock(file, 2, 1, 0, 1, VAR_TYPE_ZEIT, 2);
    WriteAll(m_path, file);
    GetRecordingUiServices().ClearCalls();
    TestRecord walker(m_base);
    while (walker.GetNext()) {
    }
    ShowPendingStoreDamage();
    EXPECT_EQ(0, messages()) << "intact";

    struct Case
    {
        const char* what;
        bool severalTypes;
    } cases[] = {{"walk of one type", false}, {"walk of several types", true}};
    for (const Case& c : cases) {
        CVarBase base;
        base.m_strPath = CString(m_folder.File(std::string(c.what) + ".vdt").c_str());
        PutBlock(file, 1, 1, 1, 2, VAR_TYPE_MITARBEITER, 1);  // a second block alone
        WriteAll(std::string(base.m_strPath), file);
        GetRecordingUiServices().ClearCalls();
        for (int round = 0; round < 2; ++round) {
            TestRecord entry(base), employee(base, VAR_TYPE_MITARBEITER);
            std::vector<DWORD> ids;
            if (c.severalTypes) {
                CRecordWalk walk;
                ASSERT_TRUE(walk.Add(entry));
                ASSERT_TRUE(walk.Add(employee));
                while (CVarData* r = walk.Next()) ids.push_back(r->GetRecordId());
            } else {
                while (entry.GetNext()) ids.push_back(entry.GetRecordId());
            }
            EXPECT_EQ((std::vector<DWORD>{2}), ids) << c.what;
            EXPECT_EQ(0, messages()) << c.what << ": not inside the walk's caller";
            ShowPendingStoreDamage();
            ShowPendingStoreDamage();
            EXPECT_EQ(round == 0 ? 1 : 0, messages()) << c.what << " round " << round;
            GetRecordingUiServices().ClearCalls();
            EXPECT_EQ(0, base.GetOpenCount());
        }
        EXPECT_EQ(file, ReadAll(std::string(base.m_strPath))) << c.what;
    }
}

// What a walk returned: type, id, first block, value and text length of each record.
using Walked = std::vector<std::tuple<int, DWORD, UINT, int, int>>;

static void Note(Walked& walked, const TestRecord& r)
{
    walked.emplace_back(r.GetType(), r.GetRecordId(), r.GetFirstBlock(), r.m_nValue, r.m_strText.GetLength());
}

// The records of a value the filter accepts (the value is the payload's first four bytes).
class OddValues final : public CRecordFilter
{
public:
    BOOL Accept(CVarData&, const BYTE* payload) override { return payload[0] & 1; }
};

// A walk of several types returns what one walk per type returns, merged in block order: runs
// of several blocks, deleted records, a type not asked for, a damaged block and a left-over copy
// (returned once, and cleared as a single walk clears it); a filter tests its own type only.
TEST_F(VarBase, AWalkOfSeveralTypesReturnsWhatOneWalkPerTypeReturns)
{
    const int types[] = {VAR_TYPE_ZEIT,  VAR_TYPE_MITARBEITER,    VAR_TYPE_ZEIT, VAR_TYPE_URLAUB,
                         VAR_TYPE_ZEIT,  VAR_TYPE_BETRIEBSFERIEN, VAR_TYPE_ZEIT, VAR_TYPE_MITARBEITER,
                         VAR_TYPE_URLAUB, VAR_TYPE_ZEIT};
    std::vector<DWORD> ids;
    for (int i = 0; i < 10; ++i) {
        TestRecord r(m_base, types[i]);
        r.m_nValue = i;
        if (i == 2 || i == 7) r.SetSize(600);
        ASSERT_TRUE(r.Insert());
        ids.push_back(r.GetRecordId());
    }
    for (int gone : {4, 8}) {
        TestRecord r(m_base, types[gone]);
        ASSERT_TRUE(r.LoadById(ids[gone]));
        ASSERT_TRUE(r.Delete());
    }
    // Behind the records: a damaged block, then a left-over copy of the first entry.
    std::vector<unsigned char> file = Bytes();
    const UINT end = static_cast<UINT>(file.size() / 256);
    PutBlock(file, end, 1, 1, 2, VAR_TYPE_ZEIT, 99);
    file.resize((end + 2) * 256u, 0);
    std::copy(file.begin() + 256, file.begin() + 512, file.begin() + (end + 1) * 256);
    WriteAll(m_path, file);

    CRecordWalk walk;
    TestRecord entry(m_base, VAR_TYPE_ZEIT), employee(m_base, VAR_TYPE_MITARBEITER), absence(m_base, VAR_TYPE_URLAUB);
    ASSERT_TRUE(walk.Add(entry));
    ASSERT_TRUE(walk.Add(employee));
    ASSERT_TRUE(walk.Add(absence));
    EXPECT_FALSE(walk.Add(entry));  // one object per type
    Walked merged;
    while (CVarData* r = walk.Next()) {
        EXPECT_EQ(VAR_OK, r->GetLastStatus());
        Note(merged, *static_cast<TestRecord*>(r));
    }
    EXPECT_EQ(VAR_END, walk.GetLastStatus());
    EXPECT_FALSE(walk.WalkFailed());
    EXPECT_TRUE(walk.WalkMetDamage());
    EXPECT_EQ(0, m_base.GetOpenCount());
    const std::vector<unsigned char> after = Bytes();
    ASSERT_EQ(file.size(), after.size());
    EXPECT_EQ(std::vector<unsigned char>(256, 0), std::vector<unsigned char>(after.begin() + (end + 1) * 256, after.end()));

    Walked single;
    for (int type : {VAR_TYPE_ZEIT, VAR_TYPE_MITARBEITER, VAR_TYPE_URLAUB}) {
        TestRecord r(m_base, type);
        while (r.GetNext()) Note(single, r);
    }
    std::sort(single.begin(), single.end(), [](const auto& a, const auto& b) { return std::get<2>(a) < std::get<2>(b); });
    EXPECT_EQ(single, merged);
    std::vector<int> values;
    for (const auto& w : merged) values.push_back(std::get<3>(w));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 6, 7, 9}), values);

    // Filtered entries, every employee; a second round starts afresh.
    OddValues odd;
    CRecordWalk filtered;
    ASSERT_TRUE(filtered.Add(entry, &odd));
    ASSERT_TRUE(filtered.Add(employee));
    for (int round = 0; round < 2; ++round) {
        values.clear();
        while (CVarData* r = filtered.Next()) values.push_back(static_cast<TestRecord*>(r)->m_nValue);
        EXPECT_EQ((std::vector<int>{1, 7, 9}), values);
        EXPECT_TRUE(filtered.WalkMetDamage());  // walks never write the damaged block
    }
    EXPECT_EQ(0, m_base.GetOpenCount());
}

// A walk left early gives the file back; a walk of no type finds nothing.
TEST_F(VarBase, AWalkOfSeveralTypesLeftEarlyClosesTheFile)
{
    for (int type : {VAR_TYPE_ZEIT, VAR_TYPE_URLAUB}) {
        TestRecord r(m_base, type);
        ASSERT_TRUE(r.Insert());
    }
    TestRecord entry(m_base, VAR_TYPE_ZEIT), absence(m_base, VAR_TYPE_URLAUB);
    {
        CRecordWalk walk;
        walk.Add(entry);
        walk.Add(absence);
        EXPECT_EQ(&entry, walk.Next());
        EXPECT_EQ(1, m_base.GetOpenCount());
        EXPECT_FALSE(walk.Add(absence));  // not while it runs
    }
    EXPECT_EQ(0, m_base.GetOpenCount());
    CRecordWalk none;
    EXPECT_EQ(nullptr, none.Next());
    EXPECT_EQ(VAR_END, none.GetLastStatus());
}

TEST_F(VarBase, LoadNeverReturnsARecordWithAnotherId)
{
    std::vector<unsigned char> file = HeaderOnly(10);
    PutBlock(file, 1, 1, 0, 1, VAR_TYPE_ZEIT, 7);
    WriteAll(m_path, file);
    TestRecord r(m_base);
    ASSERT_TRUE(r.LoadById(7));  // builds the map: block 1 holds id 7
    PutBlock(file, 1, 1, 0, 1, VAR_TYPE_ZEIT, 8);  // another station reused it
    WriteAll(m_path, file);
    TestRecord again(m_base);
    EXPECT_FALSE(again.LoadById(7));
    EXPECT_EQ(0u, again.GetRecordId());
}

TEST(FileError, CauseTexts)
{
    struct Case { int cause; const char* text; };
    const Case cases[] = {
        {0, "Keine Fehlerinformation"},
        {3, "Ungültiger Dateiname"},
        {5, "Zugriff verweigert"},
        {12, "Ein Bereich der bereits gesperrt ist, sollte noch einmal gesperrt werden"},
        {14, "Zugriff hinter Dateiende"},
        {15, " Diskerror : 15 "},
        {-1, " Diskerror : -1 "},
    };
    for (const Case& c : cases) EXPECT_EQ(CString(c.text), FileErrorCauseText(c.cause)) << c.cause;
    EXPECT_EQ(CString("Der folgende Fehler ist aufgetreten:\nZugriff verweigert\n/x/quendal.vdt"),
              FileErrorText(CString("/x/quendal.vdt"), 5));
}

TEST_F(VarBase, AMissingDataFolderShowsTheFileError)
{
    CVarBase base;
    base.m_strPath = CString((m_folder.Path() + "/missing/quendal.vdt").c_str());
    TestRecord r(base);
    GetRecordingUiServices().ClearCalls();
    EXPECT_FALSE(r.Insert());
    EXPECT_EQ(VAR_FILE_ERROR, r.GetLastStatus());
    const auto calls = GetRecordingUiServices().GetCalls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(FileErrorText(base.m_strPath, 3), calls[0].text);
    EXPECT_EQ(UINT(MB_OK | MB_ICONWARNING), calls[0].type);
}

TEST_F(VarBase, DeleteFileRemovesTheFile)
{
    TestRecord r(m_base);
    ASSERT_TRUE(r.Insert());
    EXPECT_TRUE(r.DeleteDataFile());
    struct stat st;
    EXPECT_NE(0, stat(m_path.c_str(), &st));
    EXPECT_FALSE(m_base.IsMapValid());
}

TEST_F(VarBase, DumpBlocksWritesOneLinePerBlock)
{
    TestRecord r(m_base);
    r.m_strText = "Zoë ä!";
    ASSERT_TRUE(r.Insert());
    TestRecord dumper(m_base);
    const std::string out = m_folder.File("dump.txt");
    ASSERT_TRUE(dumper.DumpBlocks(CString(out.c_str())));
    const auto bytes = ReadAll(out);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(0u, text.find("POS:00001\tID:001\tB0\tNR:1\tTYP:10\tCount:1\t....Zo. \xE4!."));
    EXPECT_EQ("\r\n", text.substr(text.size() - 2));
    EXPECT_EQ(0, m_base.GetOpenCount());
}

// A file of `count` one-block records written directly, next id count + 1.
static void WriteRecords(const std::string& path, DWORD count, DWORD nextId)
{
    std::vector<unsigned char> file(256, 0);
    file[0] = 1;
    file[4] = BYTE(nextId);
    file[5] = BYTE(nextId >> 8);
    for (DWORD id = 1; id <= count; ++id) PutBlock(file, id, 1, 0, 1, VAR_TYPE_ZEIT, id);
    WriteAll(path, file);
}

// Under the allocation lock the station's map is neither grown nor moved: the first insert
// after a rebuild (the map exactly as long as the file) updates it only after the unlock.
TEST_F(VarBase, TheMapDoesNotMoveWhileTheAllocationLockIsHeld)
{
    WriteRecords(m_path, 3000, 3001);
    ASSERT_TRUE(m_base.BuildOwnerMap());
    const size_t size = m_base.GetOwnerMap().size();
    const DWORD* data = m_base.GetOwnerMap().data();

    bool allocLocked = false;
    std::vector<std::pair<const DWORD*, size_t>> underLock;
    CVarBase::LockTiming timing;
    timing.onLock = [&](ULONGLONG offset, ULONGLONG) {
        if (offset == VAR_ALLOC_LOCK_OFFSET) allocLocked = true;
        if (allocLocked) underLock.emplace_back(m_base.GetOwnerMap().data(), m_base.GetOwnerMap().size());
    };
    CVarBase::SetLockTiming(timing);
    TestRecord r(m_base);
    ASSERT_TRUE(r.Insert());
    CVarBase::SetLockTiming(CVarBase::LockTiming());

    ASSERT_GE(underLock.size(), 3u);  // the allocation lock, the header, the new run
    for (const auto& [at, length] : underLock) {
        EXPECT_EQ(data, at);
        EXPECT_EQ(size, length);
    }
    EXPECT_EQ(data, m_base.GetOwnerMap().data());
    EXPECT_EQ(size + 1, m_base.GetOwnerMap().size());
    EXPECT_EQ(r.GetRecordId(), m_base.GetOwnerMap().back());
}

// Loads go through the id table: a stored id is read at its place, and an id the counter has
// not handed out is not looked for by a rebuild; an id stored above a low counter is found.
TEST_F(VarBase, LoadsByIdReadOnlyTheRecord)
{
    WriteRecords(m_path, 2000, 1990);  // the counter lags behind the stored ids
    TestRecord r(m_base);
    ASSERT_TRUE(r.LoadById(5));  // builds the map
    std::vector<ULONGLONG> lengths;
    CVarBase::LockTiming timing;
    timing.onLock = [&](ULONGLONG, ULONGLONG length) { lengths.push_back(length); };
    CVarBase::SetLockTiming(timing);

    ASSERT_TRUE(r.LoadById(1995));
    EXPECT_EQ(1995u, r.GetFirstBlock());
    EXPECT_EQ((std::vector<ULONGLONG>{256}), lengths);  // its one block, read once
    lengths.clear();
    EXPECT_FALSE(r.LoadById(2001));
    EXPECT_EQ(VAR_NOT_FOUND, r.GetLastStatus());
    EXPECT_EQ((std::vector<ULONGLONG>{256}), lengths);  // the header only
    EXPECT_TRUE(m_base.IsMapValid());
    CVarBase::SetLockTiming(CVarBase::LockTiming());

    // An id another station stored since is found after one rebuild.
    WriteRecords(m_path, 3, 4);
    CVarBase first, second;
    first.m_strPath = second.m_strPath = m_base.m_strPath;
    TestRecord known(first), added(second);
    ASSERT_TRUE(known.LoadById(3));
    ASSERT_TRUE(added.Insert());
    ASSERT_TRUE(known.LoadById(added.GetRecordId()));
    EXPECT_EQ(added.GetFirstBlock(), known.GetFirstBlock());
}

// A hand-made file of more than two windows: one-block records with gaps and backward steps in
// their ids, two-block runs across the ends of both the rebuild's and a walk's windows, free
// blocks, a lone second block, an id beyond the header's counter and a left-over copy of a
// company day off.
static std::vector<unsigned char> MapFile(std::vector<DWORD>& ids)
{
    std::vector<unsigned char> file = HeaderOnly(20000);
    DWORD id = 1;
    UINT b = 1;
    while (b < 4700) {
        DWORD use = id;
        if (b >= 1000 && b < 1100) use = 16000 - b;  // these ids count down
        if (b % 97 == 0) {
            ++b;
            continue;
        }
        if (b == 2047 || b == 4096 || b % 211 == 0) {
            PutBlock(file, b, 1, 0, 2, VAR_TYPE_URLAUB, use);
            PutBlock(file, b + 1, 1, 1, 2, VAR_TYPE_URLAUB, use);
            b += 2;
        } else if (b == 3001) {
            PutBlock(file, b, 1, 1, 2, VAR_TYPE_ZEIT, 99999);
            ++b;
            continue;
        } else {
            PutBlock(file, b, 1, 0, 1, b % 5 == 0 ? VAR_TYPE_MITARBEITER : VAR_TYPE_ZEIT, use);
            ++b;
        }
        ids.push_back(use);
        id += (b % 13 == 0) ? 2 : 1;
    }
    PutBlock(file, 4700, 1, 0, 1, VAR_TYPE_BETRIEBSFERIEN, 30000);  // beyond the counter
    PutBlock(file, 4701, 1, 0, 1, VAR_TYPE_BETRIEBSFERIEN, 30001);
    PutBlock(file, 4702, 1, 0, 1, VAR_TYPE_BETRIEBSFERIEN, 30001);  // its left-over copy
    ids.push_back(30000);
    ids.push_back(30001);
    return file;
}

// The owner map's entries of the data blocks (entry 0 is never consulted).
static std::vector<DWORD> MapBlocks(const CVarBase& base)
{
    return std::vector<DWORD>(base.GetOwnerMap().begin() + 1, base.GetOwnerMap().end());
}

// A walk that rebuilds the owner map leaves the map and id table a rebuild makes, so that loads
// and inserts after it read only their records; a walk left early leaves no map, and one during
// which the station rebuilt or wrote leaves what the station made.
TEST_F(VarBase, AWalkThatBuildsTheOwnerMapLeavesWhatARebuildLeaves)
{
    std::vector<DWORD> ids;
    WriteAll(m_path, MapFile(ids));
    ASSERT_EQ(ids.size(), std::set<DWORD>(ids.begin(), ids.end()).size());
    TestRecord entry(m_base), employee(m_base, VAR_TYPE_MITARBEITER);
    std::vector<UINT> walked;
    {
        CRecordWalk walk;
        EXPECT_FALSE(walk.BuildOwnerMap());  // nothing added yet
        walk.Add(entry);
        walk.Add(employee);
        ASSERT_TRUE(walk.BuildOwnerMap());
        while (CVarData* r = walk.Next()) walked.push_back(r->GetFirstBlock());
        EXPECT_EQ(VAR_END, walk.GetLastStatus());
        EXPECT_TRUE(walk.WalkMetDamage());
    }
    EXPECT_TRUE(m_base.IsMapValid());
    const std::vector<unsigned char> bytes = Bytes();
    ASSERT_EQ(4703u * 256, bytes.size());
    EXPECT_EQ(std::vector<unsigned char>(256, 0), std::vector<unsigned char>(bytes.begin() + 4702 * 256, bytes.end()));

    CVarBase rebuilt;
    rebuilt.m_strPath = m_base.m_strPath;
    ASSERT_TRUE(rebuilt.BuildOwnerMap());
    EXPECT_EQ(MapBlocks(rebuilt), MapBlocks(m_base));
    for (DWORD id = 0; id < 30100; ++id) ASSERT_EQ(rebuilt.GetTableFirstBlock(id), m_base.GetTableFirstBlock(id)) << id;
    for (DWORD id : ids) EXPECT_NE(0u, m_base.GetTableFirstBlock(id)) << id;

    // What one walk per type returns, and loads and an insert read no window.
    std::vector<UINT> single;
    for (TestRecord* r : {&entry, &employee})
        while (r->GetNext()) single.push_back(r->GetFirstBlock());
    std::sort(single.begin(), single.end());
    EXPECT_EQ(single, walked);
    std::vector<ULONGLONG> lengths;
    CVarBase::LockTiming timing;
    timing.onLock = [&](ULONGLONG offset, ULONGLONG length) {
        if (offset < VAR_ALLOC_LOCK_OFFSET) lengths.push_back(length);
    };
    CVarBase::SetLockTiming(timing);
    TestRecord loaded(m_base, VAR_TYPE_URLAUB);
    ASSERT_TRUE(loaded.LoadById(m_base.GetOwnerMap()[4096]));
    EXPECT_EQ(4096u, loaded.GetFirstBlock());
    TestRecord added(m_base);
    ASSERT_TRUE(added.Insert());
    CVarBase::SetLockTiming(CVarBase::LockTiming());
    for (ULONGLONG length : lengths) EXPECT_LE(length, 512u);

    // Left early: no map; the next load rebuilds it.
    CVarBase early;
    early.m_strPath = m_base.m_strPath;
    TestRecord first(early);
    {
        CRecordWalk walk;
        walk.Add(first);
        walk.BuildOwnerMap();
        ASSERT_NE(nullptr, walk.Next());
    }
    EXPECT_FALSE(early.IsMapValid());
    // A rebuild while the walk runs is the map from then on; an insert keeps it up to date.
    {
        CRecordWalk walk;
        walk.Add(first);
        walk.BuildOwnerMap();
        ASSERT_NE(nullptr, walk.Next());
        TestRecord loadedMeanwhile(early);
        ASSERT_TRUE(loadedMeanwhile.LoadById(ids[0]));
        TestRecord more(early);
        ASSERT_TRUE(more.Insert());
        while (walk.Next()) {
        }
    }
    EXPECT_TRUE(early.IsMapValid());
    CVarBase again;
    again.m_strPath = m_base.m_strPath;
    ASSERT_TRUE(again.BuildOwnerMap());
    EXPECT_EQ(MapBlocks(again), MapBlocks(early));
}

// A rebuild of the owner map, standalone or fed by a walk, notes the ids of the kept type: the
// ids a walk of that type returns (one-block records, runs of two blocks, an id with a later
// copy), the header's counter as it began, and afterwards no id the station deleted.
TEST_F(VarBase, ARebuildNotesTheIdsOfTheKeptType)
{
    std::vector<DWORD> all;
    WriteAll(m_path, MapFile(all));
    for (const int type : {VAR_TYPE_BETRIEBSFERIEN, VAR_TYPE_MITARBEITER, VAR_TYPE_URLAUB}) {
        SCOPED_TRACE(type);
        for (const bool byWalk : {false, true}) {
            CVarBase base;
            base.m_strPath = m_base.m_strPath;
            std::vector<DWORD> walked, kept;
            DWORD counter = 0, before = 0;
            ASSERT_TRUE(base.ReadIdCounter(before));
            TestRecord record(base, type);
            base.KeepIdsOf(static_cast<BYTE>(type));
            EXPECT_FALSE(base.GetKeptIds(static_cast<BYTE>(type), kept, counter));  // no map yet
            if (byWalk) {
                CRecordWalk walk;
                walk.Add(record);
                ASSERT_TRUE(walk.BuildOwnerMap());
                while (walk.Next()) walked.push_back(record.GetRecordId());
            } else {
                ASSERT_TRUE(base.BuildOwnerMap());
                while (record.GetNext()) walked.push_back(record.GetRecordId());
            }
            ASSERT_TRUE(base.GetKeptIds(static_cast<BYTE>(type), kept, counter));
            std::sort(walked.begin(), walked.end());
            ASSERT_FALSE(walked.empty());
            EXPECT_EQ(kept, walked);
            EXPECT_EQ(counter, before);
            EXPECT_FALSE(base.GetKeptIds(VAR_TYPE_ZEIT, kept, counter));  // a type not noted

            TestRecord gone(base, type);
            ASSERT_TRUE(gone.LoadById(walked[0]));
            ASSERT_TRUE(gone.Delete());
            ASSERT_TRUE(base.GetKeptIds(static_cast<BYTE>(type), kept, counter));
            EXPECT_EQ(kept, std::vector<DWORD>(walked.begin() + 1, walked.end()));
        }
    }
}

// A file of 300,000 blocks (sparse: a few records among free blocks) and ids up to 400,000: the
// owner map and the id table pass the size from which their memory lies on huge pages, and the
// table grows beyond it with the ids of new records.
TEST_F(VarBase, TheMapAndIdTableOfALargeFileFindEveryRecord)
{
    constexpr UINT kBlocks = 300000;
    struct Placed
    {
        UINT block;
        DWORD id;
        int value;
    };
    const Placed placed[] = {{1, 1, 11}, {150000, 200000, 22}, {kBlocks - 1, 400000, 33}};
    {
        std::vector<unsigned char> header(256, 0);
        header[0] = 1;
        const DWORD next = 400001;
        std::memcpy(header.data() + 4, &next, 4);
        WriteAll(m_path, header);
        const int fd = ::open(m_path.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        for (const Placed& p : placed) {
            std::vector<unsigned char> block;
            PutBlock(block, 0, 1, 0, 1, VAR_TYPE_ZEIT, p.id);
            std::memcpy(block.data() + 8, &p.value, 4);
            ASSERT_EQ(256, ::pwrite(fd, block.data(), 256, off_t(p.block) * 256));
        }
        ASSERT_EQ(0, ::ftruncate(fd, off_t(kBlocks) * 256));
        ::close(fd);
    }

    ASSERT_TRUE(m_base.BuildOwnerMap());
    ASSERT_EQ(kBlocks, m_base.GetOwnerMap().size());
    for (const Placed& p : placed) {
        EXPECT_EQ(p.id, m_base.GetOwnerMap()[p.block]);
        EXPECT_EQ(0u, m_base.GetOwnerMap()[p.block + 1 == kBlocks ? p.block - 1 : p.block + 1]);
        TestRecord r(m_base);
        ASSERT_TRUE(r.LoadById(p.id)) << p.id;
        EXPECT_EQ(p.block, r.GetFirstBlock());
        EXPECT_EQ(p.value, r.m_nValue);
    }

    std::vector<DWORD> added;
    for (int i = 0; i < 100; ++i) {
        TestRecord r(m_base);
        r.SetSize(600);
        r.m_nValue = i;
        ASSERT_TRUE(r.Insert());
        added.push_back(r.GetRecordId());
    }
    EXPECT_EQ(400001u, added.front());
    for (DWORD id : {added.front(), added[50], added.back(), placed[1].id, placed[2].id}) {
        TestRecord r(m_base);
        ASSERT_TRUE(r.LoadById(id)) << id;
        EXPECT_EQ(m_base.GetTableFirstBlock(id), r.GetFirstBlock());
    }
    CVarBase fresh;
    fresh.m_strPath = m_base.m_strPath;
    ASSERT_TRUE(fresh.BuildOwnerMap());
    const COwnerMap& kept = m_base.GetOwnerMap();
    const COwnerMap& rebuilt = fresh.GetOwnerMap();
    ASSERT_EQ(rebuilt.size(), kept.size());
    EXPECT_TRUE(std::equal(rebuilt.begin() + 1, rebuilt.end(), kept.begin() + 1));  // entry 0: the header
}
