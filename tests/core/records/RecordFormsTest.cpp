// Stored forms of the four record types, and records read back by a second store object.
#include "core/records/BetriebsferienItem.h"
#include "core/records/Mitarbeiter.h"
#include "core/records/UrlaubItem.h"
#include "core/records/ZeitItem.h"

#include "core/values/Period.h"

#include "tests/core/records/DataFolderFixture.h"

#include <memory>

namespace {

using Bytes = std::vector<unsigned char>;

// A record class bound to another store object on the same file.
template <class Record>
class OnStore : public Record
{
public:
    explicit OnStore(CVarBase& base) : m_pBase(&base) {}
    CVarBase* GetBase() override { return m_pBase; }

private:
    CVarBase* m_pBase;
};

class RecordForms : public DataFolderTest
{
protected:
    // Inserts the record and returns its serialised bytes (its stored length, as the tests
    // give it).
    Bytes Stored(CVarData& record, size_t length)
    {
        EXPECT_TRUE(record.Insert());
        EXPECT_EQ(1, record.GetBlockCount());
        const Bytes file = StoreBytes();
        EXPECT_EQ(record.GetType(), file.at(record.GetFirstBlock() * 256 + 3));
        Bytes payload = Payload(record.GetFirstBlock(), 248);
        // Nothing after the record's own bytes.
        for (size_t i = length; i < payload.size(); ++i) EXPECT_EQ(0, payload[i]) << "byte " << i;
        payload.resize(length);
        return payload;
    }
};

TEST_F(RecordForms, DefaultTimeEntryTakes26Bytes)
{
    CZeitItem entry;
    const Bytes expected = {0,    0, 0,    0, 0, 0, 0, 0,   // dates
                            0xFF, 0, 0xFF, 0,               // empty times
                            0,    0, 0,    0,               // employee
                            0,                              // note
                            0,                              // flags
                            0,    0, 0,    0, 0, 0, 0, 0};  // wage, break
    EXPECT_EQ(expected, Stored(entry, 26));
}

TEST_F(RecordForms, DefaultAbsenceTakes19Bytes)
{
    CUrlaubItem absence;
    EXPECT_EQ(Bytes(19, 0), Stored(absence, 19));
}

TEST_F(RecordForms, CompanyDayOffTakesFiveBytes)
{
    CBetriebsferienItem off;
    EXPECT_EQ(Bytes(5, 0), Stored(off, 5));
    CBetriebsferienItem repeating;
    repeating.m_date = CDate(24, 12, 2012);
    repeating.m_bRepeat = TRUE;
    EXPECT_EQ((Bytes{24, 12, 0xDC, 0x07, 0x01}), Stored(repeating, 5));
}

TEST_F(RecordForms, DefaultEmployeeTakes83Bytes)
{
    CMitarbeiter employee;
    Bytes expected = {0x0F, 0x06, 0xDC, 0x07,  // created 15.6.2012 (today)
                      0,    0,    0,    0,     // Herr
                      0,    0,    0,    0};    // no birthday
    expected.insert(expected.end(), 13, 0);    // groups
    expected.insert(expected.end(), {17, 0, 0, 0});
    expected.insert(expected.end(), 17, 0);  // empty texts
    expected.push_back(0);                   // flags
    expected.insert(expected.end(), {0, 0, 0, 0});
    for (char c : std::string("Arbeitszeit")) expected.push_back(static_cast<unsigned char>(c));
    expected.push_back(0);
    expected.insert(expected.end(), {0, 0, 0, 0, 0xFF, 0});  // not checked in
    expected.push_back(0);                                   // card number
    expected.push_back(0);                                   // own week
    expected.insert(expected.end(), {0xDC, 0x07, 0, 0, 1, 0, 0, 0, 20, 0, 0, 0});
    ASSERT_EQ(83u, expected.size());
    EXPECT_EQ(expected, Stored(employee, 83));
}

TEST_F(RecordForms, FilledEmployee)
{
    CMitarbeiter e;
    e.m_nSalutation = MA_FRAU;
    e.m_dateBirthday = CDate(3, 4, 1970);
    e.m_bGroups[0] = TRUE;
    e.m_bGroups[9] = TRUE;
    e.m_bGroups[99] = TRUE;
    e.m_strFields[MA_NUMBER] = "7";
    e.m_strFields[MA_NAME] = "Anna Müller";
    e.m_strFields[MA_MEMO] = "m";
    e.m_bWage = TRUE;
    e.m_bAutoBreak = TRUE;
    e.m_nWage = 1250;
    e.m_strDefaultNote = "Büro";
    e.m_dateCheckIn = CDate(15, 6, 2012);
    e.m_timeCheckIn = CTimeOfDay(7, 30);
    e.m_strCardNumber = "123";
    e.m_bOwnWeek = TRUE;
    e.m_bWeek[0] = e.m_bWeek[2] = e.m_bWeek[6] = TRUE;
    e.m_nFirstYear = 2011;
    e.m_aEntitlement.RemoveAll();
    e.m_aEntitlement.Add(25);
    e.m_aEntitlement.Add(30);

    Bytes expected = {0x0F, 0x06, 0xDC, 0x07, 1, 0, 0, 0, 3, 4, 0xB2, 0x07};
    Bytes groups(13, 0);
    groups[0] = 0x01;
    groups[1] = 0x02;   // group 9
    groups[12] = 0x08;  // group 99
    expected.insert(expected.end(), groups.begin(), groups.end());
    expected.insert(expected.end(), {17, 0, 0, 0, '7', 0, 0});
    for (unsigned char c : std::string("Anna M\xFCller")) expected.push_back(c);
    expected.push_back(0);
    expected.insert(expected.end(), 13, 0);  // texts 3-15
    expected.insert(expected.end(), {'m', 0});
    expected.push_back(0x07);  // wage, own week, automatic break
    expected.insert(expected.end(), {0xE2, 0x04, 0, 0, 'B', 0xFC, 'r', 'o', 0});
    expected.insert(expected.end(), {0x0F, 0x06, 0xDC, 0x07, 7, 30, '1', '2', '3', 0});
    expected.push_back(0x45);  // Monday, Wednesday, Sunday
    expected.insert(expected.end(), {0xDB, 0x07, 0, 0, 2, 0, 0, 0, 25, 0, 0, 0, 30, 0, 0, 0});
    EXPECT_EQ(expected, Stored(e, expected.size()));
}

TEST_F(RecordForms, RecordsWrittenByOneStoreReadBackByAnother)
{
    CMitarbeiter employee;
    employee.m_strFields[MA_NAME] = "Hans Müller";
    employee.m_strCardNumber = "4711";
    employee.m_aEntitlement.Add(28);
    // Long enough for two blocks.
    employee.m_strFields[MA_MEMO] = CString('x', 300);
    ASSERT_TRUE(employee.Insert());
    EXPECT_EQ(2, employee.GetBlockCount());

    CZeitItem entry;
    entry.m_dateFrom = entry.m_dateTo = CDate(14, 6, 2012);
    entry.m_timeFrom = CTimeOfDay(8, 0);
    entry.m_timeTo = CTimeOfDay(16, 45);
    entry.m_nEmployeeId = employee.GetRecordId();
    entry.SetNote("Montage");
    entry.m_bWage = TRUE;
    entry.m_nWage = 1500;
    entry.m_nBreak = 45;
    ASSERT_TRUE(entry.Insert());

    CUrlaubItem absence;
    absence.m_nEmployeeId = employee.GetRecordId();
    absence.m_dateFrom = CDate(2, 7, 2012);
    absence.m_dateTo = CDate(6, 7, 2012);
    absence.m_nKind = CUrlaubItem::KIND_OTHER;
    absence.m_strNote = "krank";
    absence.m_bWeekdays[0] = absence.m_bWeekdays[4] = TRUE;
    absence.m_bHalfDay = TRUE;
    ASSERT_TRUE(absence.Insert());

    CVarBase other;
    other.m_strPath = g_VarBase.m_strPath;
    OnStore<CMitarbeiter> e2(other);
    ASSERT_TRUE(e2.LoadById(employee.GetRecordId()));
    EXPECT_EQ(CString("Hans Müller"), e2.GetField(MA_NAME));
    EXPECT_EQ(CString('x', 300), e2.GetField(MA_MEMO));
    EXPECT_EQ(CString("4711"), e2.GetCardNumber());
    ASSERT_EQ(2, e2.m_aEntitlement.GetSize());
    EXPECT_EQ(28u, e2.m_aEntitlement[1]);

    OnStore<CZeitItem> t2(other);
    ASSERT_TRUE(t2.GetNext());
    EXPECT_TRUE(t2.IsEqual(entry));
    EXPECT_EQ(entry.m_timeTo, t2.m_timeTo);
    EXPECT_FALSE(t2.GetNext());

    OnStore<CUrlaubItem> a2(other);
    ASSERT_TRUE(a2.LoadById(absence.GetRecordId()));
    EXPECT_EQ(employee.GetRecordId(), a2.m_nEmployeeId);
    EXPECT_EQ(CDate(6, 7, 2012), a2.GetDateTo());
    EXPECT_EQ(CUrlaubItem::KIND_OTHER, a2.m_nKind);
    EXPECT_EQ(CString("krank"), a2.GetNote());
    EXPECT_TRUE(a2.m_bWeekdays[0] && a2.m_bWeekdays[4] && !a2.m_bWeekdays[1]);
    EXPECT_TRUE(a2.m_bHalfDay);
}

// An employee stored with a text count of 15 (an older record): texts 15 and 16 read empty, and
// the fields after the texts are read at the right place.
TEST_F(RecordForms, EmployeeWithFifteenTexts)
{
    CMitarbeiter stored;
    stored.m_strCardNumber = "99";
    stored.m_nFirstYear = 2010;
    ASSERT_TRUE(stored.Insert());
    // Drop texts 15 and 16 (one 0 byte each) and set the count to 15.
    std::vector<unsigned char> file = StoreBytes();
    unsigned char* payload = file.data() + stored.GetFirstBlock() * 256 + 8;
    ASSERT_EQ(17, payload[25]);
    payload[25] = 15;
    std::copy(payload + 46, payload + 248, payload + 44);
    std::ofstream(DataPath("quendal.vdt"), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

    // The object held another employee's texts before: texts 15 and 16 are empty.
    CMitarbeiter loaded;
    loaded.m_strFields[15] = "memo of another";
    loaded.m_strFields[16] = "memo of another";
    ASSERT_TRUE(loaded.LoadById(stored.GetRecordId()));
    EXPECT_EQ(CString(), loaded.GetField(15));
    EXPECT_EQ(CString(), loaded.GetField(16));
    EXPECT_EQ(CString("Arbeitszeit"), loaded.GetDefaultNote());
    EXPECT_EQ(CString("99"), loaded.GetCardNumber());
    EXPECT_EQ(2010, loaded.m_nFirstYear);
    ASSERT_EQ(1, loaded.m_aEntitlement.GetSize());
    EXPECT_EQ(20u, loaded.m_aEntitlement[0]);
}

// A stored date or time that is not valid (a damaged record) reads as empty, whether the record
// is walked, walked through a period filter or loaded by id into an object that held another
// record before: it never shows the value of the record before.
TEST_F(RecordForms, ADamagedDateOrTimeReadsEmpty)
{
    const CDate day(14, 6, 2012);
    const CTimeOfDay time(7, 30);
    // Stored forms that do not unpack: day 40, day 0 of a month, month 13, year 2101; hour 24,
    // minute 60.
    const Bytes badDates[] = {{40, 6, 0xDC, 0x07}, {0, 6, 0xDC, 0x07}, {14, 13, 0xDC, 0x07}, {14, 6, 0x35, 0x08}};
    const Bytes badTimes[] = {{24, 0}, {7, 60}};
    struct Case
    {
        const char* what;
        int type;
        size_t offset;  // of the field in the stored form
        bool isDate;
    };
    const Case cases[] = {
        {"entry date from", VAR_TYPE_ZEIT, 0, true},         {"entry date to", VAR_TYPE_ZEIT, 4, true},
        {"entry time from", VAR_TYPE_ZEIT, 8, false},        {"entry time to", VAR_TYPE_ZEIT, 10, false},
        {"employee created", VAR_TYPE_MITARBEITER, 0, true}, {"birthday", VAR_TYPE_MITARBEITER, 8, true},
        {"check-in date", VAR_TYPE_MITARBEITER, 63, true},   {"check-in time", VAR_TYPE_MITARBEITER, 67, false},
        {"absence from", VAR_TYPE_URLAUB, 4, true},          {"absence to", VAR_TYPE_URLAUB, 8, true},
        {"day off", VAR_TYPE_BETRIEBSFERIEN, 0, true},
    };
    auto fill = [&](CVarData& r) {
        if (auto* e = dynamic_cast<CZeitItem*>(&r)) {
            e->m_dateFrom = e->m_dateTo = day;
            e->m_timeFrom = e->m_timeTo = time;
        } else if (auto* m = dynamic_cast<CMitarbeiter*>(&r)) {
            m->m_dateCreated = m->m_dateBirthday = m->m_dateCheckIn = day;
            m->m_timeCheckIn = time;
        } else if (auto* a = dynamic_cast<CUrlaubItem*>(&r)) {
            a->m_dateFrom = a->m_dateTo = day;
        } else {
            static_cast<CBetriebsferienItem&>(r).m_date = day;
        }
    };
    auto field = [](CVarData& r, size_t offset) -> std::pair<const CDate*, const CTimeOfDay*> {
        if (auto* e = dynamic_cast<CZeitItem*>(&r))
            return {offset == 0 ? &e->m_dateFrom : offset == 4 ? &e->m_dateTo : nullptr,
                    offset == 8 ? &e->m_timeFrom : offset == 10 ? &e->m_timeTo : nullptr};
        if (auto* m = dynamic_cast<CMitarbeiter*>(&r))
            return {offset == 0 ? &m->m_dateCreated : offset == 8 ? &m->m_dateBirthday : offset == 63 ? &m->m_dateCheckIn : nullptr,
                    offset == 67 ? &m->m_timeCheckIn : nullptr};
        if (auto* a = dynamic_cast<CUrlaubItem*>(&r)) return {offset == 4 ? &a->m_dateFrom : &a->m_dateTo, nullptr};
        return {&static_cast<CBetriebsferienItem&>(r).m_date, nullptr};
    };
    // Record objects are deleted as what they are (CVarData's destructor is not virtual).
    using Record = std::unique_ptr<CVarData, void (*)(CVarData*)>;
    auto make = [](int type) -> Record {
        switch (type) {
            case VAR_TYPE_ZEIT: return Record(new CZeitItem, [](CVarData* p) { delete static_cast<CZeitItem*>(p); });
            case VAR_TYPE_MITARBEITER:
                return Record(new CMitarbeiter, [](CVarData* p) { delete static_cast<CMitarbeiter*>(p); });
            case VAR_TYPE_URLAUB: return Record(new CUrlaubItem, [](CVarData* p) { delete static_cast<CUrlaubItem*>(p); });
            default:
                return Record(new CBetriebsferienItem, [](CVarData* p) { delete static_cast<CBetriebsferienItem*>(p); });
        }
    };
    for (const Case& c : cases) {
        for (const Bytes& bad : c.isDate ? std::vector<Bytes>(std::begin(badDates), std::end(badDates))
                                         : std::vector<Bytes>(std::begin(badTimes), std::end(badTimes))) {
            SCOPED_TRACE(testing::Message() << c.what << " " << int(bad[0]) << "," << int(bad[1]));
            ASSERT_TRUE(g_VarBase.DeleteFile());  // a new file for each case
            auto good = make(c.type), damaged = make(c.type);
            fill(*good);
            fill(*damaged);
            ASSERT_TRUE(good->Insert());
            ASSERT_TRUE(damaged->Insert());
            Bytes file = StoreBytes();
            std::copy(bad.begin(), bad.end(), file.begin() + damaged->GetFirstBlock() * 256 + 8 + c.offset);
            std::ofstream(DataPath("quendal.vdt"), std::ios::binary)
                .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

            auto isEmpty = [&](CVarData& r) {
                const auto [d, t] = field(r, c.offset);
                return d ? d->IsEmpty() == TRUE : t->IsEmpty() == TRUE;
            };
            auto walked = make(c.type);
            ASSERT_TRUE(walked->GetNext());
            EXPECT_FALSE(isEmpty(*walked));
            ASSERT_TRUE(walked->GetNext());
            EXPECT_EQ(damaged->GetRecordId(), walked->GetRecordId());
            EXPECT_TRUE(isEmpty(*walked)) << "walk";
            EXPECT_FALSE(walked->GetNext());
            if (c.type == VAR_TYPE_ZEIT) {
                CPeriod all;
                all.m_start = CDate(1, 1, 2000);
                all.m_end = CDate(31, 12, 2020);
                CZeitItem filtered;
                ASSERT_TRUE(filtered.GetNextIn(all));
                // The damaged entry's date from is empty, so only a time leaves it in the period.
                if (filtered.GetNextIn(all)) {
                    EXPECT_EQ(damaged->GetRecordId(), filtered.GetRecordId());
                    EXPECT_TRUE(isEmpty(filtered)) << "period walk";
                    EXPECT_FALSE(filtered.GetNextIn(all));
                } else {
                    EXPECT_EQ(0u, c.offset) << "only a damaged date from leaves the period";
                }
            }
            auto loaded = make(c.type);
            ASSERT_TRUE(loaded->LoadById(good->GetRecordId()));
            ASSERT_TRUE(loaded->LoadById(damaged->GetRecordId()));
            EXPECT_TRUE(isEmpty(*loaded)) << "load by id";
        }
    }
}

// A text holding a zero byte (read from a damaged file, say) is stored up to it: the fields
// after it read back as they were, never from the rest of the text.
TEST_F(RecordForms, ATextWithAZeroByteIsStoredUpToIt)
{
    const CString text(std::string("ab\0\x10\x27\0\0cd", 8));
    CZeitItem entry;
    entry.m_strNote = text;
    entry.m_bWage = TRUE;
    entry.m_nWage = 1500;
    entry.m_nBreak = 30;
    ASSERT_TRUE(entry.Insert());
    CZeitItem e;
    ASSERT_TRUE(e.LoadById(entry.GetRecordId()));
    EXPECT_EQ(CString("ab"), e.GetNote());
    EXPECT_TRUE(e.m_bWage);
    EXPECT_EQ(1500, e.m_nWage);
    EXPECT_EQ(30, e.m_nBreak);

    CMitarbeiter employee;
    employee.m_strFields[MA_NAME] = text;
    employee.m_strCardNumber = "4711";
    employee.m_nFirstYear = 2010;
    ASSERT_TRUE(employee.Insert());
    CMitarbeiter m;
    ASSERT_TRUE(m.LoadById(employee.GetRecordId()));
    EXPECT_EQ(CString("ab"), m.GetField(MA_NAME));
    EXPECT_EQ(CString(), m.GetField(MA_STREET));
    EXPECT_EQ(CString("4711"), m.GetCardNumber());
    EXPECT_EQ(2010, m.m_nFirstYear);

    CUrlaubItem absence;
    absence.m_strNote = text;
    absence.m_bWeekdays[2] = TRUE;
    absence.m_bHalfDay = TRUE;
    ASSERT_TRUE(absence.Insert());
    CUrlaubItem a;
    ASSERT_TRUE(a.LoadById(absence.GetRecordId()));
    EXPECT_EQ(CString("ab"), a.GetNote());
    EXPECT_TRUE(a.m_bWeekdays[2] && !a.m_bWeekdays[0]);
    EXPECT_TRUE(a.m_bHalfDay);
}

// A damaged entitlement count: the load reads no more entries than the record's bytes hold.
TEST_F(RecordForms, DamagedEntitlementCountIsBoundedByTheRecord)
{
    CMitarbeiter stored;
    ASSERT_TRUE(stored.Insert());
    std::vector<unsigned char> file = StoreBytes();
    unsigned char* count = file.data() + stored.GetFirstBlock() * 256 + 8 + 75;
    ASSERT_EQ(1, count[0]);
    count[0] = count[1] = count[2] = 0xFF;
    count[3] = 0x7F;
    std::ofstream(DataPath("quendal.vdt"), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

    CMitarbeiter loaded;
    ASSERT_TRUE(loaded.LoadById(stored.GetRecordId()));
    // One block of 248 bytes, 79 before the entries.
    EXPECT_LE(loaded.m_aEntitlement.GetSize(), (248 - 79) / 4);
    ASSERT_GE(loaded.m_aEntitlement.GetSize(), 1);
    EXPECT_EQ(20u, loaded.m_aEntitlement[0]);

    // Copying a record in memory still carries every entry.
    CMitarbeiter copy;
    stored.m_aEntitlement.Add(31);
    CopyRecord(copy, stored);
    ASSERT_EQ(2, copy.m_aEntitlement.GetSize());
    EXPECT_EQ(31u, copy.m_aEntitlement[1]);
}

}  // namespace
