/*
 * Pins down what CData and CDataSet do without a file: byte layout, defaults, repair of bad
 * values, splitting of names, and the answers of store operations when no store is bound. Transfer
 * serves both directions, and the mode of the CDataBuffer decides whether fields are stored or
 * loaded. The offsets checked here are the record format, so a change in field order or width
 * shows up as a failure.
 */
#include "core/fixedstore/DataBuffer.h"
#include "core/fixedstore/FixedData.h"
#include "core/fixedstore/MemBase.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(FixedData, RecordsStoreTheirFieldsInOrderAndATooSmallBufferTakesWhatFits)
{
    CDataSet set;
    set.Belegt = 1;
    set.Nummer = 0x01020304;
    set.Extern = -1;
    set.SetName("Meier");
    set.Typ = -3;
    set.Symbol = 999;
    CDataBuffer out(128, DATABUFFER_STORE);
    set.Transfer(out);
    // 1 byte Belegt, 4 Nummer, 4 Extern, 40 name, 2 Typ and 2 Symbol make 53.
    ASSERT_EQ(53u, out.GetLength());
    const BYTE* d = out.GetData();
    EXPECT_EQ(1, d[0]);
    // Numbers lie low byte first: 0x01020304 starts with 04 at offset 1 and ends with 01 at offset
    // 4.
    EXPECT_EQ(0x04, d[1]);
    EXPECT_EQ(0x01, d[4]);
    EXPECT_EQ(0xFF, d[5]);
    EXPECT_EQ(0, std::memcmp(d + 9, "Meier\0", 6));
    // -3 in 16 bits is 0xFFFD, stored as FD, FF.
    EXPECT_EQ(0xFD, d[49]);
    EXPECT_EQ(0xFF, d[50]);
    EXPECT_EQ(999 & 0xFF, d[51]);

    // Eight bytes cover Belegt and Nummer (1 + 4) but only three of the four bytes of Extern,
    // which is then left untouched rather than half loaded.
    CDataBuffer small(8, DATABUFFER_LOAD);
    std::memcpy(small.GetData(), d, 8);
    CData data;
    data.Extern = 77;
    data.Transfer(small);
    EXPECT_EQ(1, data.Belegt);
    EXPECT_EQ(0x01020304, data.Nummer);
    EXPECT_EQ(77, data.Extern);  // 9 bytes do not fit into 8

    CDataSet fresh;
    EXPECT_EQ(-1, fresh.Symbol);
    EXPECT_EQ(0, fresh.Belegt);
    EXPECT_EQ(CString(), fresh.GetName());
}

TEST(FixedData, ValidityAndRepair)
{
    CDataSet r;
    r.Belegt = 7;
    r.Nummer = -1;
    r.Typ = -4;
    r.Symbol = 1000;
    // Fills the array to its last byte with no NUL, so Repair has to terminate it; 39 characters
    // remain.
    std::memset(r.Name, 'x', sizeof(r.Name));
    EXPECT_FALSE(r.IsValid());
    // TRUE does not mean that the record is now valid, as the IsValid check below shows.
    EXPECT_TRUE(r.Repair());
    EXPECT_EQ(1, r.Belegt);
    EXPECT_EQ(-1, r.Nummer);  // only values below -1 become 0
    EXPECT_EQ(0, r.Typ);
    EXPECT_EQ(-1, r.Symbol);
    EXPECT_EQ(39, r.GetName().GetLength());
    EXPECT_FALSE(r.IsValid());  // Nummer -1 stays invalid
    r.Nummer = -5;
    r.Repair();
    EXPECT_EQ(0, r.Nummer);
    EXPECT_TRUE(r.IsValid());
    r.Symbol = -1;
    r.Repair();
    EXPECT_EQ(-1, r.Symbol);
    r.Belegt = 0;
    r.Repair();
    EXPECT_EQ(0, r.Belegt);
}

TEST(FixedData, NameParts)
{
    CDataSet r;
    r.SetName(CString('a', 50));
    EXPECT_EQ(39, r.GetName().GetLength());
    // A space after the comma is dropped. The swapped form puts a space between the parts only
    // when both exist, so ",Hans" gives "Hans".
    const struct
    {
        const char* name;
        const char* before;
        const char* after;
        const char* swapped;
    } cases[] = {
        {"Meier, Hans", "Meier", "Hans", "Hans Meier"},
        {"Meier,Hans", "Meier", "Hans", "Hans Meier"},
        {"Meier, H", "Meier", "", "Meier"},
        {"Meier", "Meier", "", "Meier"},
        {",Hans", "", "Hans", "Hans"},
        {"Meier,", "Meier", "", "Meier"},
    };
    for (const auto& c : cases) {
        r.SetName(c.name);
        EXPECT_EQ(CString(c.before), r.GetNameBefore(',')) << c.name;
        EXPECT_EQ(CString(c.after), r.GetNameAfter(',')) << c.name;
        EXPECT_EQ(CString(c.swapped), r.GetNameSwapped(',')) << c.name;
    }
}

TEST(FixedData, StoreOperationsWithoutAStoreAnswerFalse)
{
    // A plain CDataSet has no store bound to it, so each call has to fail quietly, and the record
    // count is 0.
    CDataSet r;
    CMemBase table;
    EXPECT_FALSE(r.Read(0));
    EXPECT_FALSE(r.Save());
    EXPECT_FALSE(r.Write());
    EXPECT_FALSE(r.Append());
    EXPECT_FALSE(r.Delete(-1));
    EXPECT_FALSE(r.Pack());
    EXPECT_FALSE(r.DeleteAll());
    EXPECT_FALSE(r.FindByNummer(1));
    EXPECT_FALSE(r.ScanNext(nullptr, TRUE));
    EXPECT_FALSE(r.ScanForExtern(1));
    EXPECT_FALSE(r.FindNextWithTyp(-1));
    EXPECT_FALSE(r.SetIdTableEnabled(TRUE));
    EXPECT_FALSE(r.CopyFrom(r));
    EXPECT_FALSE(r.HasIndex());
    EXPECT_FALSE(r.LoadIndexInto(table, nullptr));
    EXPECT_EQ(0u, r.GetRecordCount());
}
