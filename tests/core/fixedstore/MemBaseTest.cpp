/*
 * Exercises CMemBase, a table of equally sized records held in memory: appending, searching,
 * iterating, saving and loading as a file, and filling it from a store's index. The table learns
 * its record size from a record handed to it and derives count and positions from that size. Dnr
 * is the record's index in the table, and records with Belegt 0 count as free and are passed over
 * by searches and iteration.
 */
#include "tests/core/fixedstore/FixedStoreFixture.h"

#include "core/fixedstore/MemBase.h"
#include "core/fixedstore/SearchCriteria.h"
#include "platform/base/SafeFile.h"

#include <cstdio>

namespace {

// Leaves Dnr at its default, since Append assigns it and a test that uses Write sets it itself.
CDataSet Set(int nummer, int ext, int belegt = 1)
{
    CDataSet r;
    r.Nummer = nummer;
    r.Extern = ext;
    r.Belegt = belegt;
    return r;
}

}  // namespace

TEST(MemBase, AppendMeasuresTheRecordAndMarksItUsed)
{
    CMemBase table;
    CDataSet r = Set(4, 5, 0);
    // A stale index: Append replaces it with the real one, 0, and also sets Belegt in the caller's
    // record. AppendCopy below changes only what is stored.
    r.Dnr = 99;
    ASSERT_TRUE(table.Append(&r));
    EXPECT_EQ(53u, table.GetRecordSize());
    EXPECT_EQ(1u, table.GetCount());
    EXPECT_EQ(0u, r.Dnr);
    EXPECT_EQ(1, r.Belegt);

    CDataSet copy = Set(6, 7, 0);
    copy.Dnr = 42;
    ASSERT_TRUE(table.AppendCopy(&copy));
    EXPECT_EQ(42u, copy.Dnr);
    EXPECT_EQ(0, copy.Belegt);
    ASSERT_TRUE(table.ReadAt(&copy, 1));
    EXPECT_EQ(1, copy.Belegt);  // stored as used
    EXPECT_EQ(1u, copy.Dnr);
    EXPECT_FALSE(table.ReadAt(&copy, 2));
    EXPECT_FALSE(table.Append(nullptr));
    EXPECT_FALSE(table.Write(nullptr));

    // 100 bytes hold one whole 53-byte record; the other 47 do not count.
    table.SetLength(100);
    EXPECT_EQ(1u, table.GetCount());  // rounded down
}

TEST(MemBase, FindPassesFreeRecordsAndIterationWraps)
{
    CMemBase table;
    CDataSet records[] = {Set(1, 9), Set(2, 7, 0), Set(3, 7), Set(4, 8)};
    for (DWORD i = 0; i < 4; ++i) {
        // Write places a record at its Dnr, so the index must be set first.
        records[i].Dnr = i;
        ASSERT_TRUE(table.Write(&records[i]));
    }
    CDataSet r;
    ASSERT_TRUE(table.FindByExtern(7, &r));
    EXPECT_EQ(2u, r.Dnr);  // the free record with Extern 7 is passed over
    ASSERT_TRUE(table.FindByNummer(4, &r));
    EXPECT_EQ(3u, r.Dnr);
    EXPECT_TRUE(table.Find(3, 7, nullptr));
    // Nummer 3 and Extern 8 both occur, but in different records; one record has to match both.
    EXPECT_FALSE(table.Find(3, 8, &r));
    EXPECT_FALSE(table.FindByNummer(2, &r));

    records[3].Belegt = 0;
    ASSERT_TRUE(table.Write(&records[3]));
    std::vector<DWORD> walk;
    // 99 marks a call that returned FALSE. Indexes 1 and 3 are free, so the walk gives 0, 2, the
    // end, and then starts over at 0.
    for (int i = 0; i < 4; ++i) walk.push_back(table.IterateNext(&r) ? r.Dnr : 99);
    EXPECT_EQ((std::vector<DWORD>{0, 2, 99, 0}), walk);
    EXPECT_FALSE(table.IterateNext(nullptr));  // resets
    ASSERT_TRUE(table.IterateNext(&r));
    EXPECT_EQ(0u, r.Dnr);
}

TEST_F(FixedStoreTest, MemBaseSavesAndLoadsItsBytesWhole)
{
    CMemBase table;
    std::vector<BYTE> bytes(70000);
    // Without the i / 251 term the pattern would repeat every 256 bytes, and a misplaced block
    // could go unnoticed.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<BYTE>(i * 7 + i / 251);
    table.Write(bytes.data(), 70000);
    const std::string path = m_tmp.Path("table.bin");
    ASSERT_TRUE(table.SaveToFile(path.c_str()));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), m_tmp.ReadFile("table.bin"));

    CMemBase loaded;
    CDataSet r;
    // Gives the table a record and a size of 53, both of which the load has to replace.
    ASSERT_TRUE(loaded.Append(&r));
    ASSERT_TRUE(loaded.LoadFromFile(path.c_str()));
    ASSERT_EQ(70000u, loaded.GetLength());
    std::vector<BYTE> back(70000);
    loaded.SeekToBegin();
    ASSERT_EQ(70000u, loaded.Read(back.data(), 70000));
    EXPECT_EQ(bytes, back);
    CData small;
    ASSERT_TRUE(loaded.ReadAt(&small, 1));  // the size is learned again from the next record
    EXPECT_EQ(9u, loaded.GetRecordSize());
    // 7777 whole records of 9 bytes, with 7 bytes left over.
    EXPECT_EQ(70000u / 9, loaded.GetCount());

    // A failed load leaves the table empty, not with its former contents.
    EXPECT_FALSE(loaded.LoadFromFile(m_tmp.Path("missing.bin").c_str()));
    EXPECT_EQ(0u, loaded.GetLength());
}

TEST_F(FixedStoreTest, MemBaseSaveThatFailsKeepsTheOldFile)
{
    const std::string path = m_tmp.Path("table.bin");
    m_tmp.WriteFile("table.bin", "old contents");
    CMemBase table;
    CDataSet r;
    table.Append(&r);
    // Makes the rename step fail. The old file survives only if the new bytes go to another file
    // first. The previous function must be put back, or later saves would fail too.
    SafeRenameFunction old = SetSafeRenameFunction([](const char*, const char*) { return -1; });
    EXPECT_FALSE(table.SaveToFile(path.c_str()));
    SetSafeRenameFunction(old);
    EXPECT_EQ("old contents", m_tmp.ReadFile("table.bin"));
    EXPECT_FALSE(table.SaveToFile(m_tmp.Path("missing/table.bin").c_str()));
}

TEST_F(FixedStoreTest, StoreCopiesItsMatchingUsedIndexRecordsIntoATable)
{
    TestStore store;
    store.SetHasIndex(TRUE);
    // The store numbers these records 1 to 4. Once 3 is deleted, Nummer 1 is the only used record
    // with Typ 1.
    for (int typ : {1, 2, 1, 2}) {
        StoreSet r = Make(store, 0, 0);
        r.Typ = typ;
        ASSERT_TRUE(r.Append());
    }
    StoreSet gone(store);
    ASSERT_TRUE(gone.Delete(3));
    CMemBase table;
    CSearchCriteria criteria;
    criteria.AddInt(KEY_TYP, 1);
    StoreSet any(store);
    ASSERT_TRUE(any.LoadIndexInto(table, &criteria));
    ASSERT_EQ(1u, table.GetCount());
    CDataSet r;
    ASSERT_TRUE(table.FindByNummer(1, &r));
    // A load replaces the table's contents: three records, not one plus three.
    ASSERT_TRUE(any.LoadIndexInto(table, nullptr));
    EXPECT_EQ(3u, table.GetCount());
    EXPECT_FALSE(table.FindByNummer(3, &r));

    store.SetHasIndex(FALSE);
    EXPECT_FALSE(any.LoadIndexInto(table, nullptr));
}
