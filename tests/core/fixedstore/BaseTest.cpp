/*
 * Takes a file of fixed 53-byte records through counting, numbering, appending, deleting,
 * scanning, searching, packing and scrambling. A StoreSet is one record bound to a TestStore and
 * does its reading and writing through it, while ReadData and WriteData look at the file, or
 * damage it, behind the store's back. Deleting clears the used flag and leaves the slot in place
 * until an append takes it or a pack cuts it away. Opening nests and a running scan holds the
 * store open, so many tests finish by checking that it is closed again. An id table and an index
 * file can speed up searches, but the data file has the last word.
 */
#include "tests/core/fixedstore/FixedStoreFixture.h"

#include "core/fixedstore/SearchCriteria.h"

#include <cstring>
#include <string>

using FixedStore = FixedStoreTest;

TEST_F(FixedStore, RecordCountRoundsUpAndTheShortLastRecordReadsZerosBehindTheFile)
{
    TestStore store;
    EXPECT_EQ(0u, store.GetRecordCount());
    EXPECT_FALSE(Exists("kunden.dat"));  // counting creates nothing

    // 1000 bytes are 18 whole records of 53 bytes, 954 in all, and a rest of 46, so the count
    // rounds up to 19.
    std::string bytes(1000, '\0');
    for (int i = 0; i < 18; ++i) bytes[i * 53] = 1;
    bytes[18 * 53] = 1;  // record 18 has 46 bytes: Nummer, Extern, 37 name bytes
    // The low byte of Nummer, which starts behind the one-byte used flag. The other three bytes
    // are zero, so the number reads as 5.
    bytes[18 * 53 + 1] = 5;
    std::memset(&bytes[18 * 53 + 9], 'z', 37);
    WriteData("kunden.dat", bytes);
    EXPECT_EQ(19u, store.GetRecordCount());

    StoreSet r(store);
    // Set to 9 so that values left over in the object could be told from zeros that were really
    // read.
    r.Typ = 9;
    r.Symbol = 9;
    ASSERT_TRUE(store.ReadRecord(18, r));
    EXPECT_EQ(18u, r.Dnr);
    EXPECT_EQ(5, r.Nummer);
    EXPECT_EQ(CString('z', 37), r.GetName());
    EXPECT_EQ(0, r.Typ);  // the missing 7 bytes read as zeros
    EXPECT_EQ(0, r.Symbol);
    // Slots count from 0, so 19 is the first one behind the end.
    EXPECT_FALSE(store.ReadRecord(19, r));
    EXPECT_FALSE(store.IsOpen());
    // Nor is the short record filled up to its full 53 bytes, which would make the file 1007 bytes
    // long.
    EXPECT_EQ(1000u, ReadData("kunden.dat").size());  // a valid record is not written back
}

TEST_F(FixedStore, OpenNestsAndCreatesAMissingFile)
{
    TestStore store;
    ASSERT_TRUE(store.Open());
    EXPECT_TRUE(Exists("kunden.dat"));
    // Open counts its callers: the first Close below takes one level back, and the store closes
    // with the second. An Open without its Close would leave the file open.
    ASSERT_TRUE(store.Open());
    store.Close();
    EXPECT_TRUE(store.IsOpen());
    store.Close();
    EXPECT_FALSE(store.IsOpen());

    // Open creates a file but not the folder it belongs in, so here it fails and reports that in a
    // single box.
    SetBaseFolder(m_tmp.Path("missing").c_str());
    TestStore elsewhere;
    EXPECT_FALSE(elsewhere.Open());
    const auto calls = GetRecordingUiServices().GetCalls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_NE(-1, calls[0].text.Find("Der folgende Fehler ist aufgetreten:"));
}

TEST_F(FixedStore, InitWarnsWhenTheRecordSizeIsNotTheControlSize)
{
    // The second argument is the size the caller expects for a record. 0 differs from the real 53,
    // which brings up the warning but does not stop the setup.
    TestStore plain("abc", 0);
    const auto calls = GetRecordingUiServices().TakeCalls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(UiCallKind::MessageBox, calls[0].kind);
    EXPECT_EQ(UINT(MB_OK), calls[0].type);
    EXPECT_EQ(CString("WARNUNG!!\nControlSize stimmt nicht überein.\nSize=53 ControlSize=0\n"
                      "Daten können beschädigt werden!!Datei abc"),
              calls[0].text);
    EXPECT_EQ(53u, plain.GetRecordSize());  // set up all the same
    // A name without a dot is replaced as a whole: abc gives idx, not abc.idx, whereas kunden.dat
    // gives kunden.idx.
    EXPECT_EQ(CString("idx"), plain.GetIndexFileName());

    // The index object is open from its construction on. TakeCalls has emptied the list above, so
    // the check below sees just what this constructor might report.
    CIndexBase index("kunden.idx", FALSE, nullptr);
    EXPECT_TRUE(GetRecordingUiServices().GetCalls().empty());
    EXPECT_TRUE(index.IsOpen());
    TestStore named;
    EXPECT_EQ(CString("kunden.idx"), named.GetIndexFileName());
}

TEST_F(FixedStore, NumberingRules)
{
    struct Rec
    {
        int nummer, ext, belegt;
    };
    const struct
    {
        std::vector<Rec> file;
        // The search for an external number starts here and goes up to the first value that no
        // record holds, with 0 treated as 1. With 1, 2 and 4 in the file, a wish for 1 gives 3 and
        // a wish for 4 gives 5.
        int wantExtern;  // passed in
        // The number is the larger of the record count plus 1 and the highest number plus 1. In
        // the last case four records would give 5, but the 9 in a freed record leads to 10.
        int nummer, ext;
        // The first free slot, or the record count when none is free, which is the slot just
        // behind the last record.
        DWORD free;
    } cases[] = {
        {{}, 0, 1, 1, 0},
        {{}, 7, 1, 7, 0},
        {{{5, 1, 1}, {30000007, 2, 1}}, 1, 6, 3, 2},  // 30,000,000 and above is ignored
        {{{1, 1, 1}, {0, 0, 0}}, 1, 3, 2, 1},         // count + 1 wins over the numbers
        {{{1, 1, 1}, {2, 2, 1}, {3, 4, 1}}, 1, 4, 3, 3},
        {{{1, 1, 1}, {2, 2, 1}, {3, 4, 1}}, 4, 4, 5, 3},
        {{{1, 1, 1}, {9, 2, 0}, {3, 3, 1}, {0, 0, 0}}, 1, 10, 4, 1},  // free records count too
    };
    int n = 0;
    for (const auto& c : cases) {
        // A file of its own for each case keeps the records of one case out of the next. As n is
        // raised here, a failure message shows one more than the number in the file name: the case
        // in n0.dat reports 1.
        TestStore store(("n" + std::to_string(n++) + ".dat").c_str());
        std::vector<StoreSet> records;
        for (const Rec& r : c.file) records.push_back(Make(store, r.nummer, r.ext, "", r.belegt));
        WriteAll(store, records);
        // ext carries the wish in and the result out. -9 and 99 are values no case expects, so an
        // output that was not written would show.
        int nummer = -9, ext = c.wantExtern;
        DWORD free = 99;
        EXPECT_EQ(c.ext, store.GetNextIds(nummer, ext, free)) << n;
        EXPECT_EQ(c.nummer, nummer) << n;
        EXPECT_EQ(c.ext, ext) << n;
        EXPECT_EQ(c.free, free) << n;
        EXPECT_EQ(c.ext, store.GetNextExtern(c.wantExtern)) << n;
        EXPECT_FALSE(store.IsOpen());
    }
}

TEST_F(FixedStore, AppendReusesTheFirstFreeSlotUnlessAppendOnly)
{
    TestStore store;
    // Zeros ask Append to give the numbers itself. Numbers that are already set, such as 40 and 50
    // below, are kept.
    StoreSet a = Make(store, 0, 0, "a"), b = Make(store, 0, 0, "b");
    ASSERT_TRUE(a.Append());
    EXPECT_EQ(0u, a.Dnr);
    EXPECT_EQ(1, a.Nummer);
    EXPECT_EQ(1, a.Extern);
    ASSERT_TRUE(b.Append());
    EXPECT_EQ(1u, b.Dnr);
    EXPECT_EQ(2, b.Nummer);
    // With -1 the object frees the record it holds itself. Other arguments, as in the next test,
    // are looked up as a Nummer.
    ASSERT_TRUE(a.Delete(-1));
    // One character for each slot in file order: U for used, - for free.
    EXPECT_EQ("-U", UsedPattern(store));

    StoreSet c = Make(store, 0, 0, "c");
    ASSERT_TRUE(c.Append());
    // The slot is reused but the number is not: the freed record still holds 1 on disk, so its
    // bytes count when the next number is worked out.
    EXPECT_EQ(0u, c.Dnr);
    EXPECT_EQ(3, c.Nummer);  // the freed record's number is not given again
    EXPECT_EQ(3, c.Extern);  // nor its external number

    TestStore appendOnly("order.dat");
    // The TRUE at the end switches the reuse of free slots off, so a record number stays with its
    // slot even after a delete.
    appendOnly.Init(c, 128, "order.dat", FALSE, TRUE);
    StoreSet x = Make(appendOnly, 40, 50), y = Make(appendOnly, 41, 51);
    ASSERT_TRUE(x.Append());
    ASSERT_TRUE(x.Delete(-1));
    ASSERT_TRUE(y.Append());
    EXPECT_EQ(1u, y.Dnr);  // goes to the end
    EXPECT_EQ(41, y.Nummer);
    EXPECT_EQ(51, y.Extern);
    EXPECT_EQ("-U", UsedPattern(appendOnly));
}

TEST_F(FixedStore, DeleteByNumberFreesOnlyTheUsedFlag)
{
    TestStore store;
    WriteAll(store, {Make(store, 4, 1, "vier"), Make(store, 8, 2, "acht")});
    StoreSet any(store);
    EXPECT_FALSE(any.Delete(5));
    ASSERT_TRUE(any.Delete(8));
    // The flag is cleared in the object as well as on disk, so the caller sees the new state
    // without reading again.
    EXPECT_EQ(0, any.Belegt);
    EXPECT_EQ("U-", UsedPattern(store));
    StoreSet r(store);
    ASSERT_TRUE(r.Read(1));
    EXPECT_EQ(CString("acht"), r.GetName());  // the rest of the record stays
    // The bytes still hold number 8, but a free record does not count as a hit.
    EXPECT_FALSE(r.FindByNummer(8));
    EXPECT_FALSE(store.IsOpen());
}

TEST_F(FixedStore, ReadRepairsAnInvalidRecordOnDisk)
{
    TestStore store;
    WriteAll(store, {Make(store, 1, 1, "a")});
    std::string bytes = ReadData("kunden.dat");
    bytes[0] = 7;
    bytes[51] = static_cast<char>(0xE8);  // Symbol 1000
    bytes[52] = 0x03;
    WriteData("kunden.dat", bytes);
    StoreSet r(store);
    // Reading can write: a record that is out of range is corrected in the object and the
    // correction goes back to the file. The flag 7 becomes 1, and Symbol 1000 becomes -1, stored
    // as two bytes 0xFF.
    ASSERT_TRUE(store.ReadRecord(0, r));
    EXPECT_EQ(1, r.Belegt);
    EXPECT_EQ(-1, r.Symbol);
    bytes = ReadData("kunden.dat");
    EXPECT_EQ(1, bytes[0]);
    EXPECT_EQ(char(0xFF), bytes[51]);
}

TEST_F(FixedStore, ScrambledRecordsAreStoredSubstitutedAndReadBack)
{
    TestStore store;
    // Switched on before the first record is written, because the same setting must hold for
    // writing and reading.
    store.SetScrambled(TRUE);
    StoreSet a = Make(store, 0, 0, "Geheim");
    ASSERT_TRUE(a.Append());
    const std::string bytes = ReadData("kunden.dat");
    ASSERT_EQ(53u, bytes.size());
    // Byte 0 is the used flag with value 1. Position 0 uses table 0, so the file holds the
    // substitute of 1, and the record keeps its 53 bytes.
    EXPECT_EQ(GetScrambleValue(0, 1), static_cast<BYTE>(bytes[0]));
    EXPECT_EQ(std::string::npos, bytes.find("Geheim"));
    StoreSet r(store);
    ASSERT_TRUE(r.Read(0));
    EXPECT_EQ(CString("Geheim"), r.GetName());
    // A scan reads by another call than Read, so the way back to plain bytes is checked here too.
    ASSERT_TRUE(r.ScanNext(nullptr, FALSE));
    EXPECT_EQ(CString("Geheim"), r.GetName());
    EXPECT_FALSE(r.ScanNext(nullptr, FALSE));
}

TEST_F(FixedStore, ScanFiltersShowsProgressAndStopsCleanly)
{
    TestStore store;
    std::vector<StoreSet> records;
    // Slot 2 is free and slots 4 and 5 get Typ 3, so the filter has a free record and others of
    // the wrong Typ to pass over.
    for (int i = 0; i < 6; ++i) records.push_back(Make(store, i + 1, i + 1, "", i == 2 ? 0 : 1));
    records[4].Typ = 3;
    records[5].Typ = 3;
    WriteAll(store, records);
    GetRecordingUiServices().SetProgressAvailable(TRUE);

    CSearchCriteria criteria;
    criteria.AddInt(KEY_TYP, 3);
    StoreSet r(store);
    std::vector<DWORD> seen;
    while (r.ScanNext(&criteria, FALSE)) seen.push_back(r.Dnr);
    EXPECT_EQ((std::vector<DWORD>{4, 5}), seen);
    // A scan that runs to its end closes the store without a StopScan.
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(1, CountCalls(UiCallKind::BeginProgress));
    // Progress moves on with each record looked at, not with each hit: six steps for two hits.
    EXPECT_EQ(6, CountCalls(UiCallKind::StepProgress));
    EXPECT_EQ(1, CountCalls(UiCallKind::EndProgress));
    // Drops the recorded calls but leaves progress available, which the count of EndProgress below
    // depends on.
    GetRecordingUiServices().ClearCalls();

    ASSERT_TRUE(r.ScanNext(nullptr, TRUE));
    ASSERT_TRUE(r.ScanNext(nullptr, TRUE));
    EXPECT_TRUE(store.IsOpen());
    r.StopScan();
    EXPECT_FALSE(store.IsOpen());  // the stop ends the scan at once
    EXPECT_EQ(1, CountCalls(UiCallKind::EndProgress));
    EXPECT_FALSE(r.ScanNext(nullptr, TRUE));  // and ends the caller's loop
    ASSERT_TRUE(r.ScanNext(nullptr, TRUE));
    EXPECT_EQ(0u, r.Dnr);  // the following call starts anew
    // The next call has to take up the one FALSE that a stop leaves behind. Otherwise the searches
    // below would begin with it and find nothing.
    r.StopScan();
    EXPECT_FALSE(r.ScanNext(nullptr, TRUE));

    // Scans for one number leave the scan running after a hit.
    ASSERT_TRUE(r.ScanForExtern(5));
    EXPECT_EQ(4u, r.Dnr);
    // The search goes on behind slot 4, reaches the end without a second hit and so ends the scan.
    // That is why the next search starts at slot 0 again.
    EXPECT_FALSE(r.ScanForExtern(5));
    // -1 accepts any Typ, so the first used record is a hit.
    ASSERT_TRUE(r.FindNextWithTyp(-1));
    EXPECT_EQ(0u, r.Dnr);
    // Goes on from slot 1 and passes over slots 1 to 3, as their Typ is not 3 or they are free.
    ASSERT_TRUE(r.FindNextWithTyp(3));
    EXPECT_EQ(4u, r.Dnr);
    r.StopScan();
    EXPECT_FALSE(r.ScanNext(nullptr, TRUE));
    EXPECT_FALSE(store.IsOpen());
}

TEST_F(FixedStore, SearchesBetweenAndAfterACallersScanLeaveItAsItWas)
{
    TestStore store;
    WriteAll(store, {Make(store, 1, 11), Make(store, 2, 12), Make(store, 3, 13), Make(store, 4, 14)});
    // Two records share one store, each with its own contents, so a search through found must not
    // touch the scan of walker.
    StoreSet walker(store), found(store);

    // A search that stops its own scan early leaves nothing running.
    ASSERT_TRUE(found.FindByExtern(12));
    EXPECT_EQ(1u, found.Dnr);
    EXPECT_FALSE(store.IsOpen());
    ASSERT_TRUE(walker.ScanNext(nullptr, FALSE));
    EXPECT_EQ(0u, walker.Dnr);

    // One in the middle of the caller's scan neither ends nor moves it.
    ASSERT_TRUE(found.FindByExtern(14));
    EXPECT_EQ(3u, found.Dnr);
    // Appended in slot 4 while the scan is running. The scan does not reach it: the list below
    // ends with slot 3.
    StoreSet added = Make(store, 0, 0);
    ASSERT_TRUE(added.Append());
    EXPECT_EQ(5, added.Nummer);
    std::vector<DWORD> rest;
    while (walker.ScanNext(nullptr, FALSE)) rest.push_back(walker.Dnr);
    EXPECT_EQ((std::vector<DWORD>{1, 2, 3}), rest);
    EXPECT_FALSE(store.IsOpen());
}

TEST_F(FixedStore, FindByNummerThroughAStaleIdTable)
{
    TestStore store;
    // Switched on before the records are written, so that each write also enters its number and
    // the table is complete.
    store.SetIdTableEnabled(TRUE);
    WriteAll(store, {Make(store, 10, 1), Make(store, 20, 2), Make(store, 30, 3)});
    EXPECT_TRUE(store.IsIdTableComplete());

    // Another station swaps two numbers behind the table's back.
    TestStore other;
    // These change the file but not the table of store, which goes on saying 10, 20, 30 while the
    // file says 30, 20, 10.
    StoreSet a = Make(other, 30, 1), b = Make(other, 10, 3);
    a.Dnr = 0;
    b.Dnr = 2;
    ASSERT_TRUE(other.WriteRecord(a));
    ASSERT_TRUE(other.WriteRecord(b));

    StoreSet r(store);
    // The table points to slot 0, but the record there now has number 30. The entry is corrected
    // and a scan finds number 10 in slot 2.
    ASSERT_TRUE(r.FindByNummer(10));
    EXPECT_EQ(2u, r.Dnr);
    EXPECT_EQ(3, r.Extern);
    std::int32_t entries[3];
    store.GetIdTable()->SeekToBegin();
    // 12 bytes are three entries of 32 bits, one for each slot.
    ASSERT_EQ(12u, store.GetIdTable()->Read(entries, 12));
    EXPECT_EQ(30, entries[0]);  // corrected on the way
    EXPECT_EQ(10, entries[2]);  // and filled by the scan

    // Number 0 marks a free entry: the zeros of a gap are not a record with number 0.
    StoreSet far = Make(store, 50, 5);
    // The file ends after slot 2, so writing slot 4 leaves slot 3 as a gap of zeros.
    far.Dnr = 4;
    ASSERT_TRUE(store.WriteRecord(far));
    ASSERT_TRUE(store.ReadRecord(3, r));
    EXPECT_FALSE(r.IsUsed());
    EXPECT_FALSE(r.FindByNummer(0));
}

TEST_F(FixedStore, TheIndexFileFollowsEveryWriteAndAnswersSearches)
{
    TestStore store;
    // Switched on while the file is empty, so that the index covers each record from the first
    // append on.
    store.SetHasIndex(TRUE);
    StoreSet a = Make(store, 0, 0, "Meier, Hans"), b = Make(store, 0, 0, "Huber");
    b.Typ = 4;
    b.Symbol = 12;
    ASSERT_TRUE(a.Append());
    ASSERT_TRUE(b.Append());
    std::string index = ReadData("kunden.idx");
    ASSERT_EQ(106u, index.size());
    EXPECT_EQ(ReadData("kunden.dat"), index);  // a CDataSet store: the same 53 bytes

    // No index record for the number: not found, without scanning the data file.
    std::string data = ReadData("kunden.dat");
    // Written past the store, so the index is not told. Offset 53 is where record 1 begins and its
    // number starts one byte later.
    data[53 + 1] = 77;  // record 1 now carries Nummer 77, the index still says 2
    WriteData("kunden.dat", data);
    StoreSet r(store);
    EXPECT_FALSE(r.FindByNummer(77));
    EXPECT_FALSE(r.FindByNummer(2));  // the index record no longer fits the data record
    // Found through the index, checked against the data record.
    ASSERT_TRUE(r.FindByNummer(1));
    EXPECT_EQ(CString("Meier, Hans"), r.GetName());
    // Extern was not changed, so index and data still agree on it and the record is found.
    ASSERT_TRUE(r.FindByExtern(2));
    EXPECT_EQ(1u, r.Dnr);

    // A plain CData written back keeps the index record's name.
    StoreSet any(store);
    ASSERT_TRUE(any.Delete(1));
    index = ReadData("kunden.idx");
    EXPECT_EQ(0, index[0]);
    // The name starts at byte 9, behind the flag and two 4-byte numbers, and reads up to its first
    // zero byte.
    EXPECT_EQ("Meier, Hans", std::string(index.data() + 9));
}

TEST_F(FixedStore, NumbersComeFromTheDataFileWhileTheIndexDoesNotCoverIt)
{
    TestStore store;
    WriteAll(store, {Make(store, 1, 1), Make(store, 2, 2), Make(store, 3, 3)});
    store.SetHasIndex(TRUE);  // an index file that does not exist yet
    StoreSet r = Make(store, 0, 0, "neu");
    // The empty index alone would suggest number 1 and slot 0, and the append would then overwrite
    // the first record. The checks below show that slot 3 is taken and that record 0 is unharmed.
    ASSERT_TRUE(r.Append());
    EXPECT_EQ(3u, r.Dnr);
    EXPECT_EQ(4, r.Nummer);
    EXPECT_EQ("UUUU", UsedPattern(store));
    StoreSet first(store);
    ASSERT_TRUE(first.Read(0));
    EXPECT_EQ(1, first.Nummer);
}

TEST_F(FixedStore, PackMovesUsedRecordsForwardCutsTheFileAndRebuildsTheIndex)
{
    TestStore store;
    store.SetHasIndex(TRUE);
    store.SetIdTableEnabled(TRUE);
    std::vector<StoreSet> records = {Make(store, 1, 1, "eins"), Make(store, 2, 2, "zwei", 0),
                                     Make(store, 3, 3, "drei"), Make(store, 4, 4, "vier", 0)};
    for (StoreSet& r : records) {
        // WriteRecord writes to the slot in Dnr. The position in the vector gives it, which works
        // because r is a reference to the element, not a copy.
        r.Dnr = static_cast<DWORD>(&r - records.data());
        ASSERT_TRUE(store.WriteRecord(r));
    }
    struct Mover : StoreSet
    {
        using StoreSet::StoreSet;
        // Called for a record that changes its slot, with the old and the new slot, so that a
        // caller can adjust references to it. TRUE lets the pack go on.
        BOOL OnMove(DWORD from, DWORD to) override
        {
            moves.push_back({from, to});
            return TRUE;
        }
        std::vector<std::pair<DWORD, DWORD>> moves;
    } r(store);
    ASSERT_TRUE(r.Pack());
    // Slot 0 is in place already and slots 1 and 3 are free, so the one move is from 2 to 1. Two
    // records of 53 bytes remain, 106 in all.
    EXPECT_EQ((std::vector<std::pair<DWORD, DWORD>>{{2, 1}}), r.moves);
    EXPECT_EQ("UU", UsedPattern(store));
    EXPECT_EQ(106u, ReadData("kunden.dat").size());
    EXPECT_EQ(ReadData("kunden.dat"), ReadData("kunden.idx"));
    StoreSet found(store);
    ASSERT_TRUE(found.FindByNummer(3));
    // The id table must follow the move too, or number 3 would still be looked for in slot 2.
    EXPECT_EQ(1u, found.Dnr);
    EXPECT_EQ(CString("drei"), found.GetName());
    EXPECT_FALSE(store.IsOpen());

    TestStore other("other.dat");
    StoreSet wrongStore(other);
    EXPECT_FALSE(store.Pack(wrongStore));  // moved records are written through the record's store
}

TEST_F(FixedStore, DeleteAllEmptiesDataAndIndex)
{
    TestStore store;
    store.SetHasIndex(TRUE);
    store.SetIdTableEnabled(TRUE);
    StoreSet a = Make(store, 0, 0);
    ASSERT_TRUE(a.Append());
    ASSERT_TRUE(a.DeleteAll());
    EXPECT_EQ(0u, store.GetRecordCount());
    EXPECT_EQ("", ReadData("kunden.idx"));
    EXPECT_EQ(0u, store.GetIdTable()->GetLength());
    ASSERT_TRUE(a.Append());
    // Numbers are worked out from the records in the file, so an empty file starts at slot 0 and
    // number 1 again.
    EXPECT_EQ(0u, a.Dnr);
    EXPECT_EQ(1, a.Nummer);

    TestStore none("none.dat");
    // Emptying a store that has no file counts as success and does not create one.
    EXPECT_TRUE(none.DeleteAll());
    EXPECT_FALSE(Exists("none.dat"));
}

// A used flag that is neither 0 nor 1 counts as used everywhere: a scan shows the record, an
// append does not take its slot, a pack keeps it.
TEST_F(FixedStore, ADamagedUsedFlagCountsAsUsed)
{
    TestStore store;
    WriteAll(store, {Make(store, 1, 1, "eins"), Make(store, 2, 2, "zwei"), Make(store, 3, 3, "", 0)});
    std::string data = ReadData("kunden.dat");
    // The first byte of record 1 is its used flag.
    data[53] = 7;
    WriteData("kunden.dat", data);

    StoreSet r(store);
    std::vector<int> scanned;
    while (r.ScanNext(nullptr, FALSE)) scanned.push_back(r.Nummer);
    EXPECT_EQ((std::vector<int>{1, 2}), scanned);
    // The damage is put back because the scan has read record 1, and a read corrects such a flag
    // on disk. Without this line the append would meet a flag of 1.
    WriteData("kunden.dat", data);
    StoreSet added = Make(store, 0, 0, "neu");
    ASSERT_TRUE(added.Append());
    // The append takes the free slot 2 and leaves slot 1 with its odd flag alone.
    EXPECT_EQ(2u, added.Dnr);
    ASSERT_TRUE(store.ReadRecord(1, r));
    EXPECT_EQ(CString("zwei"), r.GetName());
}

// Numbers stop below 30,000,000: once the next one would reach it, an append is refused with a
// message instead of giving a number twice.
TEST_F(FixedStore, AppendRefusesANumberBeyondTheLastOne)
{
    TestStore store;
    // One below the last number: the next append still gets 29,999,999, and the one after it would
    // need 30,000,000. Numbers from there on are ignored when the highest is looked for, so they
    // could not be counted on.
    WriteAll(store, {Make(store, 29999998, 1)});
    StoreSet last = Make(store, 0, 0);
    ASSERT_TRUE(last.Append());
    EXPECT_EQ(29999999, last.Nummer);
    GetRecordingUiServices().Reset();
    const std::string before = ReadData("kunden.dat");
    // Tried twice, because a refusal must leave nothing behind that lets the next append through.
    // Each try shows its own box.
    for (int i = 0; i < 2; ++i) {
        StoreSet more = Make(store, 0, 0);
        EXPECT_FALSE(more.Append());
    }
    EXPECT_EQ(before, ReadData("kunden.dat"));
    EXPECT_EQ(2, CountCalls(UiCallKind::MessageBox));
    EXPECT_FALSE(store.IsOpen());
}
