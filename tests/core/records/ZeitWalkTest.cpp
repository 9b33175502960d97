// The walk of one employee's entries in a period against the full walk with the test after it.
#include "core/records/UrlaubItem.h"
#include "core/records/ZeitItem.h"
#include "core/store/RecordWalk.h"
#include "core/values/Period.h"

#include "tests/core/records/DataFolderFixture.h"

#include <algorithm>
#include <tuple>

namespace {

using Bytes = std::vector<unsigned char>;

DWORD PackDate(int day, int month, int year)
{
    return DWORD(day) | DWORD(month) << 8 | DWORD(year) << 16;
}

// A hand-made record file: header, then runs put block by block.
class FileImage
{
public:
    FileImage() : m_bytes(256, 0) { m_bytes[0] = 1; }

    // A run of the given type holding the payload, at the end of the file; returns its block.
    UINT Run(BYTE type, DWORD id, const Bytes& payload, BYTE used = 1)
    {
        const UINT first = Blocks();
        const UINT n = std::max<UINT>(1, static_cast<UINT>((payload.size() + 247) / 248));
        m_bytes.resize((first + n) * 256u, 0);
        for (UINT i = 0; i < n; ++i) {
            unsigned char* b = &m_bytes[(first + i) * 256u];
            b[0] = used;
            b[1] = BYTE(i);
            b[2] = BYTE(n);
            b[3] = type;
            for (int k = 0; k < 4; ++k) b[4 + k] = BYTE(id >> (8 * k));
            for (size_t k = 0; k < 248 && i * 248 + k < payload.size(); ++k) b[8 + k] = payload[i * 248 + k];
        }
        m_nNextId = std::max(m_nNextId, id + 1);
        return first;
    }
    // The stored form of a time entry.
    UINT Entry(DWORD id, DWORD employee, DWORD dateFrom, const char* note = "Arbeit", WORD timeFrom = 0x1E07)
    {
        CZeitItem e;
        e.m_dateFrom.Unpack(dateFrom);
        e.m_dateTo.Unpack(dateFrom);
        e.m_timeFrom.Unpack(timeFrom);
        e.m_timeTo = CTimeOfDay(16, 0);
        e.m_nEmployeeId = employee;
        e.SetNote(note);
        e.m_bWage = id % 2;
        e.m_nWage = static_cast<int>(id * 10);
        e.m_nBreak = 30;
        return Run(VAR_TYPE_ZEIT, id, Serialised(e));
    }
    // Leading fields only, as written raw: dates, times, employee; what follows reads as zero.
    static Bytes Leading(DWORD dateFrom, DWORD dateTo, WORD timeFrom, WORD timeTo, DWORD employee)
    {
        Bytes b;
        for (DWORD v : {dateFrom, dateTo})
            for (int k = 0; k < 4; ++k) b.push_back(BYTE(v >> (8 * k)));
        for (WORD v : {timeFrom, timeTo}) {
            b.push_back(BYTE(v));
            b.push_back(BYTE(v >> 8));
        }
        for (int k = 0; k < 4; ++k) b.push_back(BYTE(employee >> (8 * k)));
        return b;
    }
    static Bytes Serialised(CVarData& record)
    {
        CRecordBuffer buffer(TRUE);
        record.Serialize(buffer);
        return Bytes(buffer.GetData(), buffer.GetData() + buffer.GetLength());
    }
    UINT Blocks() const { return static_cast<UINT>(m_bytes.size() / 256); }
    unsigned char* Block(UINT block) { return &m_bytes[block * 256u]; }
    Bytes Finish()
    {
        for (int k = 0; k < 4; ++k) m_bytes[4 + k] = BYTE(m_nNextId >> (8 * k));
        return m_bytes;
    }

private:
    Bytes m_bytes;
    DWORD m_nNextId = 1;
};

// What a returned entry shows, field by field.
using Seen = std::tuple<DWORD, UINT, int, BOOL, DWORD, DWORD, WORD, WORD, DWORD, std::string, BOOL, BOOL, int, int>;

Seen Snapshot(const CZeitItem& e)
{
    return {e.GetRecordId(),    e.GetFirstBlock(),    e.GetBlockCount(), e.IsUsed(),
            e.m_dateFrom.Pack(), e.m_dateTo.Pack(),   e.m_timeFrom.Pack(), e.m_timeTo.Pack(),
            e.m_nEmployeeId,    std::string(e.m_strNote.View()), e.m_bReserved, e.m_bWage,
            e.m_nWage,          e.m_nBreak};
}

CPeriod Period(DWORD from, DWORD to)
{
    CPeriod p;
    p.m_start.Unpack(from);
    p.m_end.Unpack(to);
    if (from == 0) p.m_start = CDate();
    if (to == 0) p.m_end = CDate();
    return p;
}

class ZeitWalk : public DataFolderTest
{
protected:
    void Write(const Bytes& file) { WriteData("quendal.vdt", std::string(file.begin(), file.end())); }

    std::vector<Seen> FilterAfter(DWORD employee, const CPeriod& period, VarStatus& end, BOOL& damage)
    {
        std::vector<Seen> seen;
        CZeitItem e;
        while (e.GetNext())
            if (e.m_nEmployeeId == employee && period.Contains(e.m_dateFrom)) seen.push_back(Snapshot(e));
        end = e.GetLastStatus();
        damage = e.WalkMetDamage();
        return seen;
    }
    std::vector<Seen> Filtered(DWORD employee, const CPeriod& period, VarStatus& end, BOOL& damage)
    {
        std::vector<Seen> seen;
        CZeitItem e;
        while (e.GetNextOf(employee, period)) seen.push_back(Snapshot(e));
        end = e.GetLastStatus();
        damage = e.WalkMetDamage();
        return seen;
    }
};

constexpr DWORD kA = 5, kB = 6;

// Entries of two employees around March 2008 among records of other types, damaged runs,
// short older records and stored dates and times that are not valid.
Bytes MixedFile()
{
    FileImage f;
    Bytes employee(300, 'm');  // an employee record of two blocks; its bytes 12-15 hold kA
    for (int k = 0; k < 4; ++k) employee[12 + k] = BYTE(kA >> (8 * k));
    f.Run(VAR_TYPE_MITARBEITER, 1, employee);
    f.Entry(10, kA, PackDate(29, 2, 2008));
    f.Entry(11, kA, PackDate(1, 3, 2008));
    f.Entry(12, kB, PackDate(2, 3, 2008));
    // Not valid: the dates read empty, so the entry lies in no period.
    f.Run(VAR_TYPE_ZEIT, 13, FileImage::Leading(PackDate(40, 3, 2008), PackDate(40, 3, 2008), 0x0005, 0x00FF, kA));
    f.Entry(14, kA, PackDate(15, 3, 2008), "Montage");
    f.Entry(15, kA, PackDate(31, 3, 2008), std::string(300, 'n').c_str());  // two blocks
    f.Entry(16, kB, PackDate(1, 4, 2008));
    // Not valid again: empty date from and time from, outside every period.
    f.Run(VAR_TYPE_ZEIT, 17, FileImage::Leading(PackDate(1, 13, 2008), 0, 0x1E30, 0x0010, kA));
    f.Entry(18, kA, 0);  // empty date
    // An absence whose bytes look like an entry of kA in March.
    f.Run(VAR_TYPE_URLAUB, 19, FileImage::Leading(PackDate(3, 3, 2008), PackDate(3, 3, 2008), 0, 0, kA));
    // A free block with an entry's bytes.
    f.Run(VAR_TYPE_ZEIT, 20, FileImage::Leading(PackDate(3, 3, 2008), 0, 0, 0, kA), 0);
    // A run whose second block breaks the chain, and a lone second block.
    UINT broken = f.Entry(21, kA, PackDate(4, 3, 2008), std::string(260, 'b').c_str());
    f.Block(broken + 1)[1] = 3;
    UINT lone = f.Entry(22, kA, PackDate(5, 3, 2008), std::string(260, 'l').c_str());
    std::fill_n(f.Block(lone), 256, 0);
    // A block of another type with a count of 0.
    f.Run(VAR_TYPE_URLAUB, 23, Bytes(10, 1));
    f.Block(f.Blocks() - 1)[2] = 0;
    // Short older entries: only dates, times and employee stored.
    f.Run(VAR_TYPE_ZEIT, 24, FileImage::Leading(PackDate(6, 3, 2008), PackDate(6, 3, 2008), 0x1E07, 0x000C, kA));
    f.Run(VAR_TYPE_ZEIT, 25, FileImage::Leading(PackDate(6, 3, 2008), 0, 0x00FF, 0x00FF, 0));
    f.Entry(26, kB, PackDate(31, 3, 2008), "", 0x0018);  // hour 24: an empty time from
    f.Entry(27, kA, PackDate(31, 3, 2008), "", 0x0019);
    // Stored days that their month lacks (counted as its last day) and a two-digit year.
    f.Entry(28, kA, PackDate(31, 2, 2008));
    f.Entry(29, kB, PackDate(31, 4, 2008));
    f.Run(VAR_TYPE_ZEIT, 30, FileImage::Leading(PackDate(5, 3, 8), PackDate(5, 3, 8), 0x1E07, 0x000C, kA));
    f.Entry(31, kA, PackDate(1, 5, 2008), "Mai", 0x1E08);
    return f.Finish();
}

TEST_F(ZeitWalk, GetNextOfAndInReturnWhatTheWalkWithTheTestAfterItReturns)
{
    Write(MixedFile());
    struct Case
    {
        DWORD employee;
        DWORD from, to;
    };
    const Case cases[] = {
        {kA, PackDate(1, 3, 2008), PackDate(31, 3, 2008)},  // the month
        {kA, PackDate(1, 2, 2008), PackDate(29, 2, 2008)},  // 31.2. counts as the 29th
        {kB, PackDate(30, 4, 2008), PackDate(30, 4, 2008)}, // and 31.4. as the 30th
        {kA, PackDate(15, 2, 2008), PackDate(2, 3, 2008)},  // two months, both cut
        {kA, PackDate(28, 5, 2008), PackDate(3, 6, 2008)},  // a week into June; 1.5. lies before
        {kA, PackDate(1, 2, 2008), PackDate(30, 4, 2008)},  // March lies wholly inside
        {kB, PackDate(1, 1, 2008), PackDate(31, 12, 2008)}, // the year
        {kA, PackDate(15, 12, 2007), PackDate(15, 1, 2008)}, // across the turn of a year
        {kA, PackDate(1, 3, 8), PackDate(31, 3, 8)},        // a two-digit year
        {kB, PackDate(1, 3, 2008), PackDate(31, 3, 2008)},
        {kA, PackDate(1, 3, 2008), PackDate(1, 3, 2008)},   // one day, at the start
        {kA, PackDate(31, 3, 2008), PackDate(31, 3, 2008)}, // one day, at the end
        {kA, 0, PackDate(31, 3, 2008)},                     // no lower bound
        {kA, PackDate(1, 1, 2000), 0},                      // an empty end admits nothing
        {0, PackDate(1, 1, 2000), PackDate(31, 12, 2020)},  // the employee a short entry lacks
        {99, PackDate(1, 1, 2000), PackDate(31, 12, 2020)}, // nobody
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "employee " << c.employee << " " << c.from << "-" << c.to);
        const CPeriod period = Period(c.from, c.to);
        VarStatus afterEnd = VAR_OK, filteredEnd = VAR_OK;
        BOOL afterDamage = FALSE, filteredDamage = FALSE;
        const std::vector<Seen> after = FilterAfter(c.employee, period, afterEnd, afterDamage);
        EXPECT_EQ(after, Filtered(c.employee, period, filteredEnd, filteredDamage));
        EXPECT_EQ(afterEnd, filteredEnd);
        EXPECT_EQ(afterDamage, filteredDamage);
        EXPECT_EQ(0, g_VarBase.GetOpenCount());
        // The same filter in a walk of entries and absences, as the employee view walks.
        {
            CZeitItem entry;
            CUrlaubItem absence;
            CZeitPeriodFilter ofEmployee(c.employee, period);
            CRecordWalk both;
            both.Add(entry, &ofEmployee);
            both.Add(absence);
            std::vector<Seen> walked;
            while (CVarData* record = both.Next())
                if (record == &entry) walked.push_back(Snapshot(entry));
            EXPECT_EQ(after, walked);
            EXPECT_EQ(afterEnd, both.GetLastStatus());
        }
        // GetNextIn: the same with the period test alone, for every employee.
        std::vector<Seen> inPeriod, walkedIn;
        CZeitItem walk, in;
        while (walk.GetNext())
            if (period.Contains(walk.m_dateFrom)) inPeriod.push_back(Snapshot(walk));
        while (in.GetNextIn(period)) walkedIn.push_back(Snapshot(in));
        EXPECT_EQ(inPeriod, walkedIn);
        EXPECT_EQ(walk.GetLastStatus(), in.GetLastStatus());
    }
    // The month of kA holds what the file was made to hold.
    VarStatus end = VAR_OK;
    BOOL damage = FALSE;
    std::vector<DWORD> ids;
    for (const Seen& s : Filtered(kA, Period(PackDate(1, 3, 2008), PackDate(31, 3, 2008)), end, damage))
        ids.push_back(std::get<0>(s));
    EXPECT_EQ((std::vector<DWORD>{11, 14, 15, 24, 27, 30}), ids);  // the year 8 reads as 2008
    EXPECT_EQ(VAR_END, end);
    EXPECT_TRUE(damage);
}

// The test on the stored bytes decodes nothing into the record object: an entry refused leaves
// it as the last one returned left it.
TEST_F(ZeitWalk, ARefusedEntryLeavesTheRecordAsItWas)
{
    Write(MixedFile());
    CZeitItem e;
    std::vector<DWORD> ids;
    DWORD lastDate = 0;
    WORD lastTime = 0;
    while (e.GetNextOf(kA, Period(PackDate(1, 3, 2008), PackDate(31, 3, 2008)))) {
        ids.push_back(e.GetRecordId());
        lastDate = e.m_dateFrom.Pack();
        lastTime = e.m_timeFrom.Pack();
    }
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(lastDate, e.m_dateFrom.Pack());  // not 1.5. of entry 31, the file's last
    EXPECT_EQ(lastTime, e.m_timeFrom.Pack());
}

TEST_F(ZeitWalk, GetNextOfIsLeftEarlyLikeGetNext)
{
    Write(MixedFile());
    const CPeriod march = Period(PackDate(1, 3, 2008), PackDate(31, 3, 2008));
    CZeitItem e;
    ASSERT_TRUE(e.GetNextOf(kA, march));
    EXPECT_EQ(11u, e.GetRecordId());
    e.SkipToEnd();
    EXPECT_FALSE(e.GetNextOf(kA, march));
    EXPECT_EQ(0, g_VarBase.GetOpenCount());
    ASSERT_TRUE(e.GetNextOf(kA, march));  // a new walk starts at block 1
    EXPECT_EQ(11u, e.GetRecordId());
    e.SkipToEnd();
    EXPECT_FALSE(e.GetNext());
}

// Notes that end around the block's end, and notes that follow each other differing in one byte
// or in their length: the walk shows each entry as a load by id does.
TEST_F(ZeitWalk, AWalkShowsEachEntryAsALoadByIdDoes)
{
    FileImage f;
    const std::vector<std::string> notes = {
        "Arbeitszeit", "Arbeitszeit", "Arbeitszeix", "Xrbeitszeit", "Arbeitszei", "Arbeitszeit!",
        "Arbeitszeit! Ende", "Arbeitszeit! Endf", "Arbeitszeit fr", "Arbeitszeit fr", "Arbeitszeit frx",
        "Arbeitszeit frx", "Arbeitszeit frxy", "Arbeitszeit frxy", "ab", "ac", "a", "", "Urlaub",
        std::string(221, 'n'), std::string(222, 'n'), std::string(223, 'n'), "Urlaub"};
    DWORD id = 1;
    for (const std::string& note : notes) f.Entry(id++, kA, PackDate(3, 3, 2008), note.c_str());
    // One block each: a note to the block's end, and one after which the trailing fields pass
    // the block's end (what lies beyond reads as zero).
    const Bytes head = FileImage::Leading(PackDate(3, 3, 2008), PackDate(3, 3, 2008), 0x1E07, 0x0010, kA);
    Bytes toEnd = head;
    toEnd.insert(toEnd.end(), 232, 'e');
    f.Run(VAR_TYPE_ZEIT, id++, toEnd);
    Bytes tailCut = head;
    tailCut.insert(tailCut.end(), 224, 't');
    tailCut.push_back(0);
    tailCut.insert(tailCut.end(), 7, 0x03);
    f.Run(VAR_TYPE_ZEIT, id++, tailCut);
    f.Entry(id++, kA, PackDate(3, 3, 2008), "Arbeitszeit");
    Write(f.Finish());

    std::vector<Seen> walked;
    CZeitItem e;
    while (e.GetNext()) walked.push_back(Snapshot(e));
    EXPECT_EQ(VAR_END, e.GetLastStatus());
    ASSERT_EQ(size_t(id - 1), walked.size());
    for (const Seen& w : walked) {
        CZeitItem loaded;
        ASSERT_TRUE(loaded.LoadById(std::get<0>(w)));
        EXPECT_EQ(Snapshot(loaded), w) << "entry " << std::get<0>(w);
    }
}

// Dates and times at the ends of their plain stored form and just beyond, each behind an entry
// with the same note, so that the walk takes them the short way where it can: every field as a
// load by id (the full transfers) shows it.
TEST_F(ZeitWalk, DatesAndTimesAtTheEndsOfTheirFormsLoadAsByTheirTransfers)
{
    struct Head
    {
        DWORD from, to;
        WORD timeFrom, timeTo;
    };
    const DWORD plain = PackDate(3, 3, 2008);
    const WORD seven = 0x1E07;
    const Head heads[] = {
        {PackDate(1, 1, 100), PackDate(31, 12, 2100), 0x0000, 0x3B17},  // all at the plain ends
        {PackDate(0, 3, 2008), plain, seven, seven},   {PackDate(32, 3, 2008), plain, seven, seven},
        {PackDate(3, 0, 2008), plain, seven, seven},   {PackDate(3, 13, 2008), plain, seven, seven},
        {PackDate(3, 3, 99), plain, seven, seven},     {PackDate(3, 3, 2101), plain, seven, seven},
        {plain, PackDate(3, 3, 0x8000), seven, seven}, {plain, PackDate(3, 3, 0xFFFF), seven, seven},
        {plain, PackDate(3, 3, 8), seven, seven},      {plain, 0, seven, seven},
        {plain, PackDate(32, 3, 2008), seven, seven},  {plain, PackDate(3, 13, 2008), seven, seven},
        {plain, PackDate(0xFF, 0xFF, 2008), seven, seven},
        {plain, plain, 0x0018, seven},                 {plain, plain, 0x3C07, seven},
        {plain, plain, 0x007F, seven},                 {plain, plain, 0x0080, seven},
        {plain, plain, seven, 0x00FF},                 {plain, plain, seven, 0xFF07},
        {plain, plain, seven, 0x3B17},                 {plain, plain, seven, 0x0017},
    };
    FileImage f;
    DWORD id = 1;
    for (const Head& h : heads) {
        f.Entry(id++, kA, plain, "Arbeit");
        Bytes entry = FileImage::Leading(h.from, h.to, h.timeFrom, h.timeTo, kB);
        for (char c : std::string("Arbeit")) entry.push_back(static_cast<BYTE>(c));
        entry.push_back(0);
        for (BYTE b : {0x02, 0x10, 0x27, 0, 0, 0x1E, 0, 0, 0}) entry.push_back(b);  // wage flag, wage, break
        f.Run(VAR_TYPE_ZEIT, id++, entry);
    }
    Write(f.Finish());

    CZeitItem e;
    DWORD n = 0;
    while (e.GetNext()) {
        ++n;
        CZeitItem loaded;
        ASSERT_TRUE(loaded.LoadById(e.GetRecordId()));
        EXPECT_EQ(Snapshot(loaded), Snapshot(e)) << "entry " << e.GetRecordId();
    }
    EXPECT_EQ(id - 1, n);
}

// Another station cut the file short behind the walk's first window: the walk returns what is
// left and ends as at the file's end, with nothing taken for damage.
TEST_F(ZeitWalk, AWalkEndsCleanlyWhenTheFileWasCutShortBehindItsWindow)
{
    FileImage f;
    for (DWORD id = 1; id <= 2 * VAR_CURSOR_BLOCKS; ++id) f.Entry(id, kA, PackDate(3, 3, 2008));
    Write(f.Finish());
    CZeitItem e;
    ASSERT_TRUE(e.GetNext());
    std::filesystem::resize_file(DataPath("quendal.vdt"), (VAR_CURSOR_BLOCKS + 10) * 256ull);
    UINT n = 1;
    while (e.GetNext()) ++n;
    EXPECT_EQ(VAR_CURSOR_BLOCKS + 9, n);  // the entries in blocks 1 to the file's new end
    EXPECT_EQ(VAR_END, e.GetLastStatus());
    EXPECT_FALSE(e.WalkMetDamage());
    EXPECT_EQ(0, g_VarBase.GetOpenCount());
}

}  // namespace
