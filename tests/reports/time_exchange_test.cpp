// The time export file, its import back (duplicates, the break, unreadable lines, a refused
// insert), the detection and split of foreign files, the wage texts, and the mail hand-over.
#include "core/records/Mitarbeiter.h"
#include "core/records/ZeitItem.h"
#include "core/store/VarBase.h"
#include "core/text/Money.h"
#include "core/ui/UiServices.h"
#include "core/values/Period.h"
#include "platform/base/MailLaunch.h"
#include "reports/exchange/MapiMail.h"
#include "reports/exchange/TimeExchange.h"
#include "tests/core/records/DataFolderFixture.h"
#include "tests/platform_base/StandInMailClient.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// /tmp for a test of what falls back to it. Where a mount namespace can be made (as root), the
// test's thread gets one of its own whose /tmp is a folder of the test, the test's own folder
// bound in again where it lay, so the real /tmp is never touched; the thread goes back to the
// namespace it came from at the end. Elsewhere /tmp is the real one, and every folder recorded
// as made there is removed at the end, whatever the test's outcome.
class StandInTmp
{
public:
    explicit StandInTmp(const TempFolder& test) : m_folder(test.Path("stand-in-tmp"))
    {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::create_directory(m_folder, ec);
        test.WriteFile("reachable", "x");
        if (ec || ::geteuid() != 0) return;
        const int outside = ::open("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC);
        if (outside < 0) return;
        if (::unshare(CLONE_NEWNS) != 0) {
            ::close(outside);
            return;
        }
        m_outside = outside;
        bool bound = ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        // The test's folder under the name it is used by and under its real path.
        const fs::path real = fs::canonical(test.Path(), ec);
        std::vector<fs::path> names{fs::path(test.Path())};
        if (real != names.front()) names.push_back(real);
        for (const fs::path& at : names) {
            const fs::path below = at.lexically_relative("/tmp");
            if (!bound || below.empty() || below == "." || *below.begin() == "..") continue;
            fs::create_directories(m_folder / below, ec);
            bound = !ec && ::mount(real.c_str(), (m_folder / below).c_str(), nullptr, MS_BIND, nullptr) == 0;
        }
        bound = bound && ::mount(m_folder.c_str(), "/tmp", nullptr, MS_BIND | MS_REC, nullptr) == 0;
        m_own = bound && fs::exists(test.Path("reachable"), ec) && fs::exists(real / "reachable", ec);
        if (!m_own) Leave();
    }
    ~StandInTmp()
    {
        Leave();
        std::error_code ec;
        for (const std::filesystem::path& folder : m_made) std::filesystem::remove_all(folder, ec);
    }
    StandInTmp(const StandInTmp&) = delete;
    StandInTmp& operator=(const StandInTmp&) = delete;

    // True when /tmp is the test's folder, not the real one.
    bool Own() const { return m_own; }
    const std::filesystem::path& Folder() const { return m_folder; }
    // A folder made in the real /tmp (a mailed copy's): removed at the end.
    void Made(const std::filesystem::path& folder)
    {
        namespace fs = std::filesystem;
        std::error_code ec;
        if (!m_own && folder.filename().string().rfind(kMailCopyPrefix, 0) == 0 &&
            folder.parent_path() == fs::canonical("/tmp", ec))
            m_made.push_back(folder);
    }

private:
    void Leave()
    {
        if (m_outside < 0) return;
        if (::setns(m_outside, CLONE_NEWNS) != 0)
            ADD_FAILURE() << "cannot leave the namespace of the stand-in /tmp";
        ::close(m_outside);
        m_outside = -1;
        m_own = false;
    }

    std::filesystem::path m_folder;
    int m_outside = -1;
    bool m_own = false;
    std::vector<std::filesystem::path> m_made;
};

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class TimeExchange : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        m_oldSeparator = DecimalSeparator();
        DecimalSeparator(",");
        m_oldCurrency = CurrencySymbol();
        CurrencySymbol("EUR");
        m_oldServices = SetUiServices(nullptr);
        GetRecordingUiServices().Reset();
        m_june.SetStart(1, 6, 2012);
        m_june.SetEnd(CDate(30, 6, 2012));
        // The copies of mailed attachments.
        std::filesystem::create_directory(m_tmp.Path("tmp"));
        m_env.Set("TMPDIR", m_tmp.Path("tmp").c_str());
    }
    void TearDown() override
    {
        SetMailLauncher(nullptr);
        GetRecordingUiServices().Reset();
        SetUiServices(m_oldServices == &GetRecordingUiServices() ? nullptr : m_oldServices);
        const char separator[2] = {m_oldSeparator, 0};
        DecimalSeparator(separator);
        CurrencySymbol(m_oldCurrency);
        DataFolderTest::TearDown();
    }

    // The mail program's arguments of the last hand-over, in place of starting it.
    std::vector<std::string>& CaptureMail()
    {
        SetMailLauncher([this](const std::vector<std::string>& args) {
            m_mailed = args;
            return TRUE;
        });
        return m_mailed;
    }

    static DWORD Add(DWORD employee, CDate from, CDate to, CTimeOfDay start, CTimeOfDay end, int wage, int pause,
                     LPCTSTR note)
    {
        CZeitItem z;
        z.m_nEmployeeId = employee;
        z.m_dateFrom = from;
        z.m_dateTo = to;
        z.m_timeFrom = start;
        z.m_timeTo = end;
        z.m_bWage = wage >= 0;
        z.m_nWage = wage < 0 ? 0 : wage;
        z.m_nBreak = pause;
        z.SetNote(note);
        EXPECT_TRUE(z.Insert());
        return z.GetRecordId();
    }
    static int Count(DWORD employee)
    {
        int n = 0;
        CZeitItem z;
        while (z.GetNext())
            if (z.m_nEmployeeId == employee) ++n;
        return n;
    }
    static ImportSettings OwnFormat(DWORD employee)
    {
        ImportSettings s;
        s.employeeId = employee;
        for (int i = 0; i < 6; ++i) s.columns[i] = i;
        s.separator = ";";
        return s;
    }
    // Dates and times in the first four fields, no wage or note column.
    static ImportSettings DatesAndTimes(DWORD employee)
    {
        ImportSettings s = OwnFormat(employee);
        s.columns[4] = s.columns[5] = -1;
        return s;
    }
    void FillJune()
    {
        Add(7, CDate(4, 6, 2012), CDate(4, 6, 2012), CTimeOfDay(8, 0), CTimeOfDay(16, 30), 1250, 30, "Bü;ro\r\nzwei");
        Add(7, CDate(30, 6, 2012), CDate(1, 7, 2012), CTimeOfDay(22, 0), CTimeOfDay(6, 0), -1, 0, "Nacht");
        Add(8, CDate(5, 6, 2012), CDate(5, 6, 2012), CTimeOfDay(9, 0), CTimeOfDay(10, 0), -1, 0, "andere");
        Add(7, CDate(31, 5, 2012), CDate(1, 6, 2012), CTimeOfDay(22, 0), CTimeOfDay(6, 0), -1, 0, "davor");
        Add(7, CDate(2, 6, 2012), CDate(2, 6, 2012), CTimeOfDay(7, 5), CTimeOfDay(9, 0), 1200, 0, "Später eingetragen");
    }

    CPeriod m_june;
    std::vector<std::string> m_mailed;
    char m_oldSeparator = ',';
    CString m_oldCurrency;
    CUiServices* m_oldServices = nullptr;
};

TEST_F(TimeExchange, TheExportWritesTheEmployeesEntriesOfThePeriodInRecordOrder)
{
    FillJune();
    int lines = 0;
    ASSERT_TRUE(WriteTimeExport(DataPath("export.txt").c_str(), 7, m_june, &lines));
    EXPECT_EQ(3, lines);
    // Exactly six fields: the break is not written.
    EXPECT_EQ("DATUM_VON;DATUM_BIS;ZEIT_VON;ZEIT_BIS;STUNDENLOHN;NOTIZ\r\n"
              "04.06.2012;04.06.2012;08:00 Uhr;16:30 Uhr;12,50 EUR;Bürozwei\r\n"
              "30.06.2012;01.07.2012;22:00 Uhr;06:00 Uhr;;Nacht\r\n"
              "02.06.2012;02.06.2012;07:05 Uhr;09:00 Uhr;12,00 EUR;Später eingetragen\r\n",
              ReadData("export.txt"));
    // Every employee: the other employee's entry too.
    ASSERT_TRUE(WriteTimeExport(DataPath("all.txt").c_str(), 0, m_june, &lines));
    EXPECT_EQ(4, lines);
    // An empty period: the header alone.
    CPeriod july;
    july.SetStart(2, 7, 2012);
    july.SetEnd(CDate(31, 7, 2012));
    ASSERT_TRUE(WriteTimeExport(DataPath("none.txt").c_str(), 7, july, &lines));
    EXPECT_EQ(std::string(kExportHeader) + "\r\n", ReadData("none.txt"));
    // A file that cannot be written is reported.
    EXPECT_FALSE(WriteTimeExport(DataPath("missing/export.txt").c_str(), 7, m_june));
    const auto calls = GetRecordingUiServices().TakeCalls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(UiCallKind::ShowMessageBox, calls[0].kind);
}

// A record file that cannot be read (the shared folder gone) gives no export that looks whole:
// the earlier file stays, the failure is told, and the mail variant mails nothing.
TEST_F(TimeExchange, AnExportThatCannotReadTheRecordsFailsAndWritesNothing)
{
    FillJune();
    WriteData("export.txt", "earlier");
    const CString store = g_VarBase.m_strPath;
    g_VarBase.m_strPath = DataPath("");  // a folder where the record file was
    bool mailed = false;
    SetMailLauncher([&](const std::vector<std::string>&) { return mailed = true; });
    EXPECT_FALSE(WriteTimeExport(DataPath("export.txt").c_str(), 7, m_june));
    EXPECT_FALSE(ExportZeitItems(m_june, TRUE, 0));
    g_VarBase.m_strPath = store;
    EXPECT_EQ("earlier", ReadData("export.txt"));
    EXPECT_FALSE(mailed);
    EXPECT_EQ(2u, GetRecordingUiServices().TakeCalls().size());
}

// The export carries the note without ";" and line breaks and no break: a re-import into the
// folder it came from finds every entry by what the file holds and adds nothing.
TEST_F(TimeExchange, ReimportingTheExportIntoItsFolderStoresNothing)
{
    FillJune();
    // A wage of 0 with the flag, and a wage kept without the flag: both read back as no wage.
    Add(7, CDate(6, 6, 2012), CDate(6, 6, 2012), CTimeOfDay(8, 0), CTimeOfDay(9, 0), 0, 0, "null");
    CZeitItem unflagged;
    unflagged.m_nEmployeeId = 7;
    unflagged.m_dateFrom = unflagged.m_dateTo = CDate(7, 6, 2012);
    unflagged.m_timeFrom = CTimeOfDay(8, 0);
    unflagged.m_timeTo = CTimeOfDay(9, 0);
    unflagged.m_nWage = 900;
    ASSERT_TRUE(unflagged.Insert());
    ASSERT_TRUE(WriteTimeExport(DataPath("export.txt").c_str(), 7, m_june));
    ImportResult result;
    ASSERT_TRUE(RunTimeImport(DataPath("export.txt").c_str(), OwnFormat(7), result));
    EXPECT_EQ(0, result.stored);
    EXPECT_EQ(5, result.duplicates);
    EXPECT_EQ(6, Count(7));
    // Into another employee: every line is new, with dates, times, wage and note, no break.
    ASSERT_TRUE(RunTimeImport(DataPath("export.txt").c_str(), OwnFormat(9), result));
    EXPECT_EQ(5, result.stored);
    EXPECT_EQ(0, result.unreadable);
    EXPECT_EQ(CDate(2, 6, 2012), result.earliest);
    CZeitItem z;
    bool found = false;
    while (z.GetNext())
        if (z.m_nEmployeeId == 9 && z.m_dateFrom == CDate(4, 6, 2012)) {
            found = true;
            EXPECT_EQ(CTimeOfDay(8, 0), z.m_timeFrom);
            EXPECT_EQ(CTimeOfDay(16, 30), z.m_timeTo);
            EXPECT_TRUE(z.m_bWage);
            EXPECT_EQ(1250, z.m_nWage);
            EXPECT_EQ(0, z.m_nBreak);
            EXPECT_EQ(CString("Bürozwei"), z.GetNote());
        }
    EXPECT_TRUE(found);
    ASSERT_TRUE(RunTimeImport(DataPath("export.txt").c_str(), OwnFormat(9), result));
    EXPECT_EQ(0, result.stored);
    EXPECT_TRUE(result.earliest.IsEmpty());
    // A file with its own break column is compared with its break: the line with another break is
    // no copy, but the time it claims is stored already.
    WriteData("pause.txt", std::string(kExportHeader) + ";PAUSE\r\n"
                           "04.06.2012;04.06.2012;08:00 Uhr;16:30 Uhr;12,50 EUR;Bürozwei;30\r\n"
                           "04.06.2012;04.06.2012;08:00 Uhr;16:30 Uhr;12,50 EUR;Bürozwei;15\r\n");
    ASSERT_TRUE(RunTimeImport(DataPath("pause.txt").c_str(), OwnFormat(7), result));
    EXPECT_EQ(1, result.duplicates);
    EXPECT_EQ(0, result.stored);
    ASSERT_EQ(1u, result.clashes.size());
    EXPECT_EQ(3, result.clashes[0].line);
}

// The export writes dates as the user's date setting gives them; a re-import under the same
// setting reads each date as the day it was, so nothing is stored again.
TEST_F(TimeExchange, TheExportReimportedUnderEachDateFormatStoresNothing)
{
    FillJune();
    for (int format = 0; format <= 5; ++format) {
        SCOPED_TRACE(testing::Message() << "date format " << format);
        SetDateFormatIndex(format);
        const BOOL written = WriteTimeExport(DataPath("export.txt").c_str(), 7, m_june);
        ImportResult result;
        const BOOL ran = RunTimeImport(DataPath("export.txt").c_str(), OwnFormat(7), result);
        const std::string text = ReadData("export.txt");
        SetDateFormatIndex(0);
        ASSERT_TRUE(written);
        ASSERT_TRUE(ran);
        EXPECT_EQ(0, result.stored) << text;
        EXPECT_EQ(0, result.unreadable) << text;
        EXPECT_EQ(3, result.duplicates) << text;
        EXPECT_EQ(4, Count(7));
    }
}

TEST_F(TimeExchange, EachStoredEntryCancelsOneEqualLineAndNotesCompareWithoutCase)
{
    Add(7, CDate(4, 6, 2012), CDate(4, 6, 2012), CTimeOfDay(8, 0), CTimeOfDay(9, 0), -1, 0, "Büro");
    WriteData("in.txt",
              "von;bis;start;ende;lohn;notiz\r\n"
              "04.06.2012;04.06.2012;08:00;09:00;;BÜRO\r\n"
              "04.06.2012;04.06.2012;8:00;9:00;;büro\r\n"
              "04.06.2012;04.06.2012;0800;0900;;Büro\r\n");
    ImportResult result;
    ASSERT_TRUE(RunTimeImport(DataPath("in.txt").c_str(), OwnFormat(7), result));
    EXPECT_EQ(1, result.duplicates);
    // The other two claim the time of the stored entry: refused, never paid twice.
    EXPECT_EQ(0, result.stored);
    EXPECT_EQ(2u, result.clashes.size());
    EXPECT_EQ(1, Count(7));
}

// A line is stored only when its time is the employee's for the first time: a line over a stored
// entry (one of the night before the file's first day among them), over the open stay from the
// check-in on, or over a line stored before it from the file is refused with the time it claims;
// lines that only touch are stored.
TEST_F(TimeExchange, LinesOverTimeStoredTheOpenStayOrAnEarlierLineAreRefusedWithTheirReason)
{
    CMitarbeiter eva;
    eva.m_strFields[MA_NAME] = "Eva Lang";
    eva.m_dateCheckIn = CDate(6, 6, 2012);
    eva.m_timeCheckIn = CTimeOfDay(8, 10);
    ASSERT_TRUE(eva.Insert());
    const DWORD id = eva.GetRecordId();
    const DWORD inventory = Add(id, CDate(4, 6, 2012), CDate(4, 6, 2012), CTimeOfDay(8, 0), CTimeOfDay(12, 0), -1, 0,
                                "Inventur");
    const DWORD night = Add(id, CDate(2, 6, 2012), CDate(3, 6, 2012), CTimeOfDay(22, 0), CTimeOfDay(6, 0), -1, 0,
                            eva.GetDefaultNote());
    WriteData("in.txt",
              "von;bis;start;ende;lohn;notiz\r\n"
              "03.06.2012;03.06.2012;05:00;07:00;;\r\n"          // 2: into the night shift
              "04.06.2012;04.06.2012;11:00;13:00;;\r\n"          // 3: into the typed morning
              "04.06.2012;04.06.2012;12:00;14:00;;a\r\n"         // 4: touches the morning: stored
              "04.06.2012;04.06.2012;13:30;15:00;;b\r\n"         // 5: over line 4
              "04.06.2012;04.06.2012;14:00;15:00;;c\r\n"         // 6: touches line 4: stored
              "06.06.2012;06.06.2012;07:00;08:10;;d\r\n"         // 7: ends at the check-in: stored
              "06.06.2012;06.06.2012;09:00;10:00;;e\r\n");       // 8: inside the open stay
    ImportResult result;
    ASSERT_TRUE(RunTimeImport(DataPath("in.txt").c_str(), OwnFormat(id), result));
    EXPECT_EQ(3, result.stored);
    EXPECT_EQ(7, result.lines);
    ASSERT_EQ(4u, result.clashes.size());
    const ImportClash& intoNight = result.clashes[0];
    EXPECT_EQ(2, intoNight.line);
    EXPECT_EQ(night, intoNight.clash.entryId);
    EXPECT_TRUE(intoNight.clash.note.IsEmpty());  // the default note names nothing
    const ImportClash& intoMorning = result.clashes[1];
    EXPECT_EQ(3, intoMorning.line);
    EXPECT_EQ(inventory, intoMorning.clash.entryId);
    EXPECT_EQ(CString("vom 04.06.2012 08:00 Uhr bis 04.06.2012 12:00 Uhr (\x84Inventur\x93)"),
              NameClashEntry(intoMorning.clash));
    EXPECT_EQ(5, result.clashes[2].line);
    EXPECT_EQ(4, result.clashes[2].otherLine);
    EXPECT_EQ(8, result.clashes[3].line);
    EXPECT_EQ(TimeClash::OPEN_STAY, result.clashes[3].clash.kind);
    EXPECT_EQ(CTimeOfDay(8, 10), result.clashes[3].clash.span.timeFrom);
    EXPECT_EQ(5, Count(id));
    // Again: every line is a copy of an entry stored now or still claims stored time.
    ASSERT_TRUE(RunTimeImport(DataPath("in.txt").c_str(), OwnFormat(id), result));
    EXPECT_EQ(0, result.stored);
    EXPECT_EQ(3, result.duplicates);
    EXPECT_EQ(4u, result.clashes.size());
}

TEST_F(TimeExchange, UnreadableLinesAreCountedWithTheirNumbersAndBlankLinesPassed)
{
    std::string text = "a;b;c;d;e;f\n"
                       "04.06.2012;04.06.2012;08:00;09:00;12;ok\n"  // 2: read, 12 means 12.00
                       "04.06.2012;04.06.2012\n"                     // 3: two fields
                       "\n"                                          // 4: blank
                       "heute;04.06.2012;08:00;09:00;;x\n"           // 5: no date
                       "04.06.2012;04.06.2012;;09:00;;x\n"           // 6: empty time
                       "04.06.2012;04.06.2012;08:00;09:00;-5;x\n"    // 7: negative wage
                       "04.06.2012;04.06.2012;08:00;09:00;999999999;x\n"  // 8: wage beyond the limit
                       "04.06.2012;04.06.2012;08:00;09:00;;" + std::string(kMaxImportNoteLength + 1, 'n') + "\n"  // 9
                       "05.06.2012;05.06.2012;25:00;09:00;;x\n"      // 10: no such time
                       "05.06.2012;05.06.2012;8:00 PM;9:00 PM;;x\n"; // 11: 12-hour times
    WriteData("in.txt", text);
    ImportResult result;
    ASSERT_TRUE(RunTimeImport(DataPath("in.txt").c_str(), OwnFormat(7), result));
    EXPECT_EQ(1, result.stored);
    EXPECT_EQ(8, result.unreadable);
    EXPECT_EQ((std::vector<int>{3, 5, 6, 7, 8, 9, 10, 11}), result.unreadableLines);
    CZeitItem z;
    ASSERT_TRUE(z.GetNext());
    EXPECT_EQ(1200, z.m_nWage);
    EXPECT_TRUE(z.m_bWage);
}

TEST_F(TimeExchange, ARefusedInsertStopsTheImportAndTellsHowManyWereStored)
{
    WriteData("in.txt",
              "a;b;c;d\n04.06.2012;04.06.2012;08:00;09:00\n05.06.2012;05.06.2012;08:00;09:00\n"
              "06.06.2012;06.06.2012;08:00;09:00\n");
    int writes = 0;
    CVarBase::SetIoHook([&](VarIo, ULONGLONG, UINT) { return ++writes < 6; });
    ImportSettings settings = DatesAndTimes(7);
    settings.defaultNote = "Arbeitszeit";
    ImportResult result;
    const BOOL ran = RunTimeImport(DataPath("in.txt").c_str(), settings, result);
    CVarBase::SetIoHook(nullptr);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(result.insertFailed);
    EXPECT_LT(result.stored, 3);
    EXPECT_EQ(result.stored, Count(7));
    CZeitItem z;
    ASSERT_EQ(result.stored > 0, z.GetNext() != FALSE);
    if (result.stored > 0) {
        EXPECT_EQ(CString("Arbeitszeit"), z.GetNote());
    }
}

// Two stations import one file into one data folder at the same moment (two processes): each
// line is stored once, and the counts they report add up to the file's lines. A station whose
// import cannot get its turn stores nothing and says so.
TEST_F(TimeExchange, TwoStationsImportingOneFileAtOnceStoreEachLineOnce)
{
    constexpr int kLines = 300;
    std::string text = "von;bis;start;ende\r\n";
    for (int i = 0; i < kLines; ++i) {
        char line[64];
        // Ten hours of their own on each of 30 days.
        std::snprintf(line, sizeof line, "%02d.06.2012;%02d.06.2012;%02d:00;%02d:30\r\n", 1 + i % 30, 1 + i % 30,
                      2 * (i / 30), 2 * (i / 30));
        text += line;
    }
    WriteData("in.txt", text);
    ImportSettings settings = DatesAndTimes(7);
    ASSERT_FALSE(g_VarBase.IsOpen());  // each station opens the record file itself

    int go[2], counts[2];
    ASSERT_EQ(0, pipe(go));
    ASSERT_EQ(0, pipe(counts));
    std::vector<pid_t> stations;
    for (int p = 0; p < 2; ++p) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            CVarBase::LockTiming quick;
            quick.nIntervalMs = 1;
            quick.nTotalMs = 20000;
            CVarBase::SetLockTiming(quick);
            char start = 0;
            if (read(go[0], &start, 1) != 1) _exit(2);
            ImportResult result;
            if (!RunTimeImport(DataPath("in.txt").c_str(), settings, result) || result.insertFailed ||
                result.lockTimeout)
                _exit(1);
            _exit(write(counts[1], &result.stored, sizeof result.stored) == sizeof result.stored ? 0 : 3);
        }
        stations.push_back(pid);
    }
    ASSERT_EQ(2, write(go[1], "gg", 2));  // both start together
    for (pid_t pid : stations) {
        int status = 0;
        ASSERT_EQ(pid, waitpid(pid, &status, 0));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    int reported = 0;
    for (int p = 0; p < 2; ++p) {
        int stored = 0;
        ASSERT_EQ(static_cast<ssize_t>(sizeof stored), read(counts[0], &stored, sizeof stored));
        reported += stored;
    }
    for (int fd : {go[0], go[1], counts[0], counts[1]}) close(fd);
    EXPECT_EQ(kLines, reported);
    EXPECT_EQ(kLines, Count(7));

    // The other station holds the import's turn past every wait: nothing is stored.
    CVarBase other;
    other.m_strPath = g_VarBase.m_strPath;
    ASSERT_TRUE(other.Open());
    ASSERT_TRUE(other.LockRange(VAR_IMPORT_LOCK_OFFSET, 1));
    DWORD now = 0;
    CVarBase::LockTiming fake;
    fake.tick = [&] { return now; };
    fake.sleep = [&](DWORD ms) { now += ms; };
    const CVarBase::LockTiming old = CVarBase::GetLockTiming();
    CVarBase::SetLockTiming(fake);
    ImportResult result;
    WriteData("neu.txt", "von;bis;start;ende\r\n04.07.2012;04.07.2012;08:00;09:00\r\n");
    const BOOL ran = RunTimeImport(DataPath("neu.txt").c_str(), settings, result);
    CVarBase::SetLockTiming(old);
    other.UnlockRange(VAR_IMPORT_LOCK_OFFSET, 1);
    other.Close();
    ASSERT_TRUE(ran);
    EXPECT_TRUE(result.lockTimeout);
    EXPECT_EQ(0, result.stored);
    EXPECT_EQ(kLines, Count(7));
}

TEST_F(TimeExchange, FormatsAreDetectedAndSplitByTheFirstLine)
{
    struct Case
    {
        const char* line;
        const char* separator;
        BOOL quoted;
        int fields;
    } cases[] = {
        {"\"Datum\";\"Von\";\"Bis\"", ";", TRUE, 3},
        {"\"Datum\",\"Von\",\"Bis\",\"x\"", ",", TRUE, 4},
        {"Datum\tVon;x\tBis", "\t", FALSE, 3},
        {"Datum,Von;Bis;x", ";", FALSE, 3},
        {"Datum,Von,Bis,,", ",", FALSE, 5},
        {"Datum Von Bis", "", FALSE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CString separator = "?";
        BOOL quoted = FALSE;
        DetectImportFormat(c.line, separator, quoted);
        EXPECT_EQ(CString(c.separator), separator);
        EXPECT_EQ(c.quoted, quoted);
        CTokenizer fields;
        EXPECT_EQ(c.fields, SplitImportLine(c.line, separator, quoted, fields));
    }
    CTokenizer fields;
    SplitImportLine("\"a\";\"b \"\"c\"\";\"d\"", ";", TRUE, fields);
    EXPECT_EQ(CString("a"), fields.GetAt(0));
    EXPECT_EQ(CString("d"), fields.GetAt(2));

    std::vector<CString> names;
    CString separator;
    BOOL quoted = FALSE;
    WriteData("h.txt", std::string(kExportHeader) + "\r\n");
    ASSERT_TRUE(ReadImportHeader(DataPath("h.txt").c_str(), names, separator, quoted));
    EXPECT_EQ(6u, names.size());
    EXPECT_EQ(CString(";"), separator);
    EXPECT_FALSE(ReadImportHeader(DataPath("nichtda.txt").c_str(), names, separator, quoted));
}

TEST(ImportWage, WageTextsAsCents)
{
    struct Case
    {
        const char* text;
        BOOL ok;
        int cents;
    } cases[] = {
        {"12,50 EUR", TRUE, 1250}, {"12.5", TRUE, 1250},  {"12", TRUE, 1200},    {"", TRUE, 0},
        {"1.250,00", TRUE, 125000}, {" 7,05 ", TRUE, 705}, {"0,00 EUR", TRUE, 0}, {"EUR", FALSE, 0},
        {"-3", FALSE, 0},           {"100001", FALSE, 0},  {"1.234", TRUE, 123400},
    };
    for (const Case& c : cases) {
        int cents = -1;
        EXPECT_EQ(c.ok, ParseImportWage(c.text, cents)) << c.text;
        if (c.ok) {
            EXPECT_EQ(c.cents, cents) << c.text;
        }
    }
}

// Times as other programs write them: read as they stand, or refused (the line is counted as
// unreadable), but never read as another time.
TEST(ImportTime, TimeTextsAreReadAsTheyStandOrRefused)
{
    struct Case
    {
        const char* text;
        BOOL ok;
        int minutes;  // -1: empty
    } cases[] = {
        {"08:00 Uhr", TRUE, 480}, {"16:30", TRUE, 990},  {"8:5", TRUE, 485},     {"16.30", TRUE, 990},
        {"16.30 Uhr", TRUE, 990}, {"0800", TRUE, 480},   {"930", TRUE, 570},     {"7", TRUE, 420},
        {"16:30:59", TRUE, 990},  {" 9:15h ", TRUE, 555}, {"", TRUE, -1},        {"8:00 PM", FALSE, 0},
        {"8:00 am", FALSE, 0},    {"8:00:00 PM", FALSE, 0}, {"8:00 p.m.", FALSE, 0}, {"25:00", FALSE, 0},
        {"16:30-17:00", FALSE, 0}, {"12345", FALSE, 0},  {"Mittag", FALSE, 0},   {"8:", FALSE, 0},
    };
    for (const Case& c : cases) {
        CTimeOfDay time(1, 1);
        EXPECT_EQ(c.ok, ParseImportTime(c.text, time)) << c.text;
        if (c.ok) {
            EXPECT_EQ(c.minutes, time.GetTotalMinutes()) << c.text;
        }
    }
}

// A time sheet's own break column, found by its name, holds minutes or hours and minutes.
TEST_F(TimeExchange, TheBreakColumnTakesMinutesOrHoursAndMinutes)
{
    WriteData("in.txt", "Datum;Bis;Von;Ende;Pause\r\n"
                        "04.06.2012;04.06.2012;08:00;16:00;0:45\r\n"
                        "05.06.2012;05.06.2012;08:00;16:00;1:05\r\n"
                        "06.06.2012;06.06.2012;08:00;16:00;30\r\n"
                        "07.06.2012;07.06.2012;08:00;16:00;0,5\r\n"
                        "08.06.2012;08.06.2012;08:00;16:00;0:75\r\n");
    ImportSettings settings = DatesAndTimes(7);
    ImportResult result;
    ASSERT_TRUE(RunTimeImport(DataPath("in.txt").c_str(), settings, result));
    EXPECT_EQ(3, result.stored);
    EXPECT_EQ((std::vector<int>{5, 6}), result.unreadableLines);
    std::vector<int> breaks;
    CZeitItem z;
    while (z.GetNext()) breaks.push_back(z.m_nBreak);
    EXPECT_EQ((std::vector<int>{45, 65, 30}), breaks);
}

// A file exported where the dates are day.month.year, imported by a user whose dates put the
// month first: dates with dots keep the day first, the user's own form follows the setting.
TEST_F(TimeExchange, DatesWithDotsAreDayMonthYearWhateverTheDateSetting)
{
    WriteData("in.txt", "von;bis;start;ende\r\n"
                        "04.06.2012;05.06.2012;08:00;09:00\r\n"
                        "13.06.2012;13.06.2012;08:00;09:00\r\n"
                        "06/20/2012;06/20/2012;08:00;09:00\r\n");
    ImportSettings settings = DatesAndTimes(7);
    SetDateFormatIndex(3);
    ImportResult result;
    const BOOL ran = RunTimeImport(DataPath("in.txt").c_str(), settings, result);
    SetDateFormatIndex(0);
    ASSERT_TRUE(ran);
    EXPECT_EQ(3, result.stored);
    EXPECT_EQ(0, result.unreadable);
    std::vector<std::pair<CDate, CDate>> dates;
    CZeitItem z;
    while (z.GetNext()) dates.emplace_back(z.m_dateFrom, z.m_dateTo);
    EXPECT_EQ((std::vector<std::pair<CDate, CDate>>{{CDate(4, 6, 2012), CDate(5, 6, 2012)},
                                                    {CDate(13, 6, 2012), CDate(13, 6, 2012)},
                                                    {CDate(20, 6, 2012), CDate(20, 6, 2012)}}),
              dates);
}

// A date in a file is taken only as it stands: never moved to the month's last day, never
// completed with this month or year (the dialogs complete typed dates; a file does not).
TEST(ImportDate, DatesAreTakenWholeAndRealOrRefused)
{
    struct Case
    {
        int format;
        const char* text;
        int day, month, year;  // day 0: refused
    } cases[] = {
        {0, "04.06.2012", 4, 6, 2012}, {0, "4.6.2012", 4, 6, 2012},   {0, " 29.02.2012 ", 29, 2, 2012},
        {0, "04.06.12", 4, 6, 2012},   {0, "2012-06-04", 4, 6, 2012}, {0, "31.02.2012", 0, 0, 0},
        {0, "32.06.2012", 0, 0, 0},    {0, "29.02.2011", 0, 0, 0},    {0, "15.06.", 0, 0, 0},
        {0, "15.06", 0, 0, 0},         {0, "15", 0, 0, 0},            {0, "", 0, 0, 0},
        {0, "04.13.2012", 0, 0, 0},    {0, "00.06.2012", 0, 0, 0},    {0, "04.06.212", 0, 0, 0},
        {0, "04.06.2012x", 0, 0, 0},   {0, "04.06.2012.1", 0, 0, 0},  {0, "04.06.1799", 0, 0, 0},
        {3, "06/04/2012", 4, 6, 2012}, {3, "02/30/2012", 0, 0, 0},    {3, "04.06.2012", 4, 6, 2012},
        {2, "04/06/2012", 4, 6, 2012}, {5, "2012-06-31", 0, 0, 0},    {5, "2012-06-30", 30, 6, 2012},
        {4, "06-", 0, 0, 0},           {1, "31-04-2012", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SetDateFormatIndex(c.format);
        CDate date;
        const BOOL ok = ParseImportDate(c.text, date);
        SetDateFormatIndex(0);
        EXPECT_EQ(c.day != 0, ok != FALSE) << c.format << " " << c.text;
        if (c.day != 0) {
            EXPECT_EQ(CDate(c.day, c.month, c.year), date) << c.text;
        }
    }
}

TEST_F(TimeExchange, LinesWithImpossibleOrPartialDatesAreUnreadableAndStoreNothing)
{
    WriteData("in.txt", "von;bis;start;ende\r\n"
                        "31.02.2012;31.02.2012;08:00;09:00\r\n"
                        "32.06.2012;32.06.2012;08:00;09:00\r\n"
                        "15.06.;15.06.;08:00;09:00\r\n"
                        "15;15;08:00;09:00\r\n"
                        "29.02.2012;01.03.2012;22:00;06:00\r\n");
    ImportSettings settings = DatesAndTimes(7);
    ImportResult result;
    ASSERT_TRUE(RunTimeImport(DataPath("in.txt").c_str(), settings, result));
    EXPECT_EQ(1, result.stored);
    EXPECT_EQ((std::vector<int>{2, 3, 4, 5}), result.unreadableLines);
    CZeitItem z;
    ASSERT_TRUE(z.GetNext());
    EXPECT_EQ(CDate(29, 2, 2012), z.m_dateFrom);
    EXPECT_FALSE(z.GetNext());
}

// Line ends of any kind, a damaged line, and the character set decided for the whole file: a
// cp1252 file whose bytes happen to form UTF-8 of characters the program cannot hold stays cp1252.
TEST_F(TimeExchange, LineEndsZeroBytesAndTheCharacterSetOfTheFile)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        int stored;
        std::vector<int> unreadable;
        ImportEncoding encoding;
        const char* lastNote;
    } cases[] = {
        {"CR alone", "a;b;c;d;e;f\r04.06.2012;04.06.2012;08:00;09:00;;eins\r05.06.2012;05.06.2012;08:00;09:00;;zwei\r",
         2, {}, ImportEncoding::Cp1252, "zwei"},
        {"mixed ends", "a;b;c;d;e;f\n04.06.2012;04.06.2012;08:00;09:00;;eins\r\n05.06.2012;05.06.2012;08:00;09:00;;zwei",
         2, {}, ImportEncoding::Cp1252, "zwei"},
        {"zero byte", std::string("a;b;c;d;e;f\r\n04.06.2012;04.06.2012;08:00;09:00;;No") + '\0' +
                          "te;x\r\n05.06.2012;05.06.2012;08:00;09:00;;zwei\r\n",
         1, {2}, ImportEncoding::Cp1252, "zwei"},
        {"cp1252 that forms UTF-8", "a;b;c;d;e;f\r\n04.06.2012;04.06.2012;08:00;09:00;;Ma\xDF\xBB Nord\r\n", 1, {},
         ImportEncoding::Cp1252, "Ma\xDF\xBB Nord"},
        {"cp1252 that forms C1 controls", "a;b;c;d;e;f\r\n04.06.2012;04.06.2012;08:00;09:00;;\xC2\x80 5\r\n", 1, {},
         ImportEncoding::Cp1252, "\xC2\x80 5"},
        {"UTF-8", "a;b;c;d;e;f\r\n04.06.2012;04.06.2012;08:00;09:00;;Ma\xC3\x9F \xE2\x82\xAC\r\n", 1, {},
         ImportEncoding::Utf8, "Ma\xDF \x80"},
    };
    DWORD employee = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteData("in.txt", c.bytes);
        ImportResult result;
        ASSERT_TRUE(RunTimeImport(DataPath("in.txt").c_str(), OwnFormat(++employee), result));
        EXPECT_EQ(c.stored, result.stored);
        EXPECT_EQ(c.unreadable, result.unreadableLines);
        EXPECT_EQ(c.encoding, result.encoding);
        CString note;
        CZeitItem z;
        while (z.GetNext())
            if (z.m_nEmployeeId == employee) note = z.GetNote();
        EXPECT_EQ(CString(c.lastNote), note);
    }
}

// The text as UTF-16 bytes with their mark.
std::string Utf16Bytes(const std::u16string& text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t u : text) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        bytes += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return bytes;
}

// A file saved as UTF-8 (with a byte-order mark or without) or as UTF-16 (a spreadsheet's
// "Unicode text", with its mark): the mark is no part of the first field name and the notes keep
// their letters; a cp1252 file (as the export writes) stays as it is.
TEST_F(TimeExchange, UnicodeFilesAreReadAsSuch)
{
    WriteData("bom.txt", "\xEF\xBB\xBF" "Datum;Bis;Von;Ende;Lohn;Notiz\r\n"
                         "04.06.2012;04.06.2012;08:00;09:00;;B\xC3\xBCro \xE2\x82\xAC\r\n");
    std::vector<CString> names;
    CString separator;
    BOOL quoted = FALSE;
    ASSERT_TRUE(ReadImportHeader(DataPath("bom.txt").c_str(), names, separator, quoted));
    ASSERT_EQ(6u, names.size());
    EXPECT_EQ(CString("Datum"), names[0]);
    ImportResult result;
    ASSERT_TRUE(RunTimeImport(DataPath("bom.txt").c_str(), OwnFormat(7), result));
    EXPECT_EQ(1, result.stored);
    CZeitItem z;
    ASSERT_TRUE(z.GetNext());
    EXPECT_EQ(CString("B\xFCro \x80"), z.GetNote());
    // Without the mark the bytes are cp1252 as the export writes them.
    WriteData("ansi.txt", "Datum;Bis;Von;Ende;Lohn;Notiz\r\n05.06.2012;05.06.2012;08:00;09:00;;B\xFCro\r\n");
    ASSERT_TRUE(RunTimeImport(DataPath("ansi.txt").c_str(), OwnFormat(7), result));
    EXPECT_EQ(1, result.stored);
    CString note;
    CZeitItem again;
    while (again.GetNext())
        if (again.m_dateFrom == CDate(5, 6, 2012)) note = again.GetNote();
    EXPECT_EQ(CString("B\xFCro"), note);
    // UTF-8 without the mark, its first letter beyond ASCII far into the file.
    WriteData("utf8.txt", "Datum;Bis;Von;Ende;Lohn;Notiz\r\n" + std::string(70000, '\n') +
                              "06.06.2012;06.06.2012;08:00;09:00;;Gr\xC3\xBC\xC3\x9F\r\n");
    ASSERT_TRUE(RunTimeImport(DataPath("utf8.txt").c_str(), OwnFormat(7), result));
    EXPECT_EQ(1, result.stored);
    CZeitItem third;
    while (third.GetNext())
        if (third.m_dateFrom == CDate(6, 6, 2012)) note = third.GetNote();
    EXPECT_EQ(CString("Gr\xFC\xDF"), note);

    // UTF-16, both byte orders, TAB between the fields; a character beyond cp1252 becomes "?".
    const std::u16string text = u"Datum\tBis\tVon\tEnde\tLohn\tNotiz\r\n"
                                u"07.06.2012\t07.06.2012\t08:00\t09:00\t\tK\u00FCche \u20AC \U0001F600\r\n";
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big ? "big endian" : "little endian");
        WriteData("utf16.txt", Utf16Bytes(text, big));
        ASSERT_TRUE(ReadImportHeader(DataPath("utf16.txt").c_str(), names, separator, quoted));
        ASSERT_EQ(6u, names.size());
        EXPECT_EQ(CString("Datum"), names[0]);
        EXPECT_EQ(CString("\t"), separator);
        ImportSettings settings = OwnFormat(big ? 8 : 9);
        settings.separator = separator;
        ASSERT_TRUE(RunTimeImport(DataPath("utf16.txt").c_str(), settings, result));
        EXPECT_EQ(1, result.stored);
        EXPECT_EQ(0, result.unreadable);
        note.Empty();
        CZeitItem entry;
        while (entry.GetNext())
            if (entry.m_nEmployeeId == settings.employeeId) note = entry.GetNote();
        EXPECT_EQ(CString("K\xFC" "che \x80 ?"), note);
    }

    // A note that ends in a lone surrogate (a character cut in two): it becomes one unknown
    // character, the line end after it still ends the line, and the lines after it are read and
    // numbered as they stand.
    std::u16string cut = u"Datum\tBis\tVon\tEnde\tLohn\tNotiz\r\n"
                         u"08.06.2012\t08.06.2012\t08:00\t09:00\t\tEnde ";
    cut += char16_t(0xD83D);
    cut += u"\n09.06.2012\t09.06.2012\t08:00\t09:00\t\tNeu\r\n"
           u"kaputt\r\n"
           u"10.06.2012\t10.06.2012\t08:00\t09:00\t\tHoch ";
    cut += char16_t(0xDBFF);
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big ? "big endian" : "little endian");
        WriteData("cut.txt", Utf16Bytes(cut, big));
        ImportSettings settings = OwnFormat(big ? 10 : 11);
        settings.separator = "\t";
        ASSERT_TRUE(RunTimeImport(DataPath("cut.txt").c_str(), settings, result));
        EXPECT_EQ(3, result.stored);
        EXPECT_EQ(std::vector<int>{4}, result.unreadableLines);
        std::vector<CString> notes;
        CZeitItem entry;
        while (entry.GetNext())
            if (entry.m_nEmployeeId == settings.employeeId) notes.push_back(entry.GetNote());
        EXPECT_EQ((std::vector<CString>{"Ende ?", "Neu", "Hoch ?"}), notes);
    }
}

TEST_F(TimeExchange, TheMailExportHandsTheFileToTheMailProgramOrSaysWhereItIs)
{
    FillJune();
    std::vector<std::string>& argv = CaptureMail();
    ASSERT_TRUE(ExportZeitItems(m_june, TRUE, 0));
    ASSERT_EQ(5u, argv.size());
    EXPECT_EQ("xdg-email", argv[0]);
    EXPECT_EQ("--attach", argv[2]);
    EXPECT_EQ(0u, argv[3].find(m_tmp.Path("tmp/quendal-mail-"))) << argv[3];
    EXPECT_EQ(ReadData("export.txt"), ReadWhole(argv[3]));
    EXPECT_EQ("mailto:?subject=Zeitexport%20Juni%202012", argv[4]);
    EXPECT_TRUE(GetRecordingUiServices().TakeCalls().empty());

    // The employee's address goes with the mail; one that cannot be handed over leaves the
    // recipient to the user, who is told, instead of losing the mail.
    struct Case
    {
        const char* stored;
        const char* uri;
        size_t boxes;
    } cases[] = {
        {"hans@firma.de ", "mailto:hans@firma.de?subject=", 0},
        {"Hans Maier <hans@firma.de>", "mailto:?subject=", 1},
    };
    for (const Case& c : cases) {
        CMitarbeiter e;
        e.m_strFields[MA_NAME] = "Maier";
        e.m_strFields[MA_EMAIL] = c.stored;
        ASSERT_TRUE(e.Insert());
        argv.clear();
        ASSERT_TRUE(ExportZeitItems(m_june, TRUE, e.GetRecordId()));
        ASSERT_EQ(5u, argv.size()) << c.stored;
        EXPECT_EQ(0u, argv[4].find(c.uri)) << argv[4];
        EXPECT_EQ(c.boxes, GetRecordingUiServices().TakeCalls().size()) << c.stored;
    }

    SetMailLauncher([](const std::vector<std::string>&) { return FALSE; });
    ASSERT_TRUE(ExportZeitItems(m_june, TRUE, 0));
    const auto calls = GetRecordingUiServices().TakeCalls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_NE(-1, calls[0].text.Find(DataPath("export.txt").c_str())) << calls[0].text;
}

// Each hand-over copies the attachment into a new private folder, so two compose windows keep
// their own; a copy stays a day for the mail program to read and a later hand-over removes it.
TEST_F(TimeExchange, AMailedCopyStaysADayAndALaterHandOverRemovesIt)
{
    FillJune();
    std::vector<std::string>& argv = CaptureMail();
    ASSERT_TRUE(ExportZeitItems(m_june, TRUE, 0));
    ASSERT_EQ(5u, argv.size());
    const std::filesystem::path first = std::filesystem::path(argv[3]).parent_path();
    EXPECT_EQ(std::filesystem::perms::owner_all,
              std::filesystem::status(first).permissions() & std::filesystem::perms::all);
    const auto now = std::filesystem::file_time_type::clock::now();
    struct Folder
    {
        const char* name;
        std::chrono::hours age;
        bool kept;
    } folders[] = {
        {"quendal-mail-aB3xY9", std::chrono::hours(25), false},
        {"quendal-mail-Young1", std::chrono::hours(23), true},
        {"quendal-mail-longer-name", std::chrono::hours(48), true},
        {"other-XXXXXX", std::chrono::hours(48), true},
    };
    for (const Folder& f : folders) {
        std::filesystem::create_directories(m_tmp.Path("tmp/" + std::string(f.name)));
        m_tmp.WriteFile("tmp/" + std::string(f.name) + "/export.txt", "x");
        std::filesystem::last_write_time(m_tmp.Path("tmp/" + std::string(f.name)), now - f.age);
    }
    ASSERT_TRUE(ExportZeitItems(m_june, TRUE, 0));
    ASSERT_EQ(5u, argv.size());
    EXPECT_NE(first, std::filesystem::path(argv[3]).parent_path());
    EXPECT_TRUE(std::filesystem::exists(first / "export.txt"));
    EXPECT_TRUE(std::filesystem::exists(argv[3]));
    for (const Folder& f : folders)
        EXPECT_EQ(f.kept, std::filesystem::exists(m_tmp.Path("tmp/" + std::string(f.name)))) << f.name;
}

// A TMPDIR whose real path the mail program would have to quote (a blank, a letter beyond ASCII
// behind a plain link) gives way to /tmp: the mail goes with its attachment all the same.
TEST_F(TimeExchange, AMailedCopyGoesToTmpWhereTmpdirIsNotPlain)
{
    namespace fs = std::filesystem;
    FillJune();
    std::vector<std::string>& argv = CaptureMail();
    fs::create_directory(m_tmp.Path("mit Leerzeichen"));
    fs::create_directory(m_tmp.Path("B\xC3\xBC" "cher"));
    fs::create_directory_symlink(m_tmp.Path("B\xC3\xBC" "cher"), m_tmp.Path("plain"));
    StandInTmp standIn(m_tmp);
    const fs::path tmp = fs::canonical("/tmp");
    for (const char* folder : {"mit Leerzeichen", "plain"}) {
        SCOPED_TRACE(folder);
        m_env.Set("TMPDIR", m_tmp.Path(folder).c_str());
        argv.clear();
        ASSERT_TRUE(ExportZeitItems(m_june, TRUE, 0));
        if (argv.size() > 3) standIn.Made(fs::path(argv[3]).parent_path());
        ASSERT_EQ(5u, argv.size());
        const fs::path copy(argv[3]);
        ASSERT_EQ(tmp, copy.parent_path().parent_path()) << argv[3];
        EXPECT_EQ(ReadData("export.txt"), ReadWhole(argv[3]));
        if (standIn.Own()) {
            EXPECT_TRUE(fs::exists(standIn.Folder() / copy.parent_path().filename() / copy.filename()))
                << argv[3];
        }
    }
}

// The mail export through the real xdg-email to a stand-in mail program (StandInMailClient). An
// address that would add a recipient or an attachment there reaches it as no recipient at all;
// one with umlauts reaches it whole as the one recipient. The attachment is a copy of the export
// with a plain path, whatever the data folder's path holds.
TEST_F(TimeExchange, OnlyOnePlainAddressReachesTheRealMailHandOver)
{
    StandInMailClient client;
    if (!client.Install(m_tmp, m_env)) GTEST_SKIP() << "xdg-email is not installed";
    SetMailLauncher(nullptr);

    struct Case
    {
        const char* folder;      // the base folder below the test's folder
        const char* stored;
        const char* recipients;  // null: none
    } cases[] = {
        {"", "hans@firma.de", "to='hans@firma.de,'"},
        {"", "a@b.de,eve@x.example", nullptr},
        {"", "x@b.de',attachment='/etc/passwd", nullptr},
        {"", "j\xFCrgen.wei\xDF@example.org", "to='j\xC3\xBCrgen.wei\xC3\x9F@example.org,'"},
        {"home/o'brien", "hans@firma.de", "to='hans@firma.de,'"},
        {"Hoch'komma',to='eve@evil.example'", "j\xFCrgen.wei\xDF@example.org",
         "to='j\xC3\xBCrgen.wei\xC3\x9F@example.org,'"},
        {"Hoch'komma',to='eve@evil.example'", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " " + c.stored);
        const std::string base = m_tmp.Path(c.folder);
        std::filesystem::create_directories(base + "/daten");
        SetBaseFolder(base.c_str());
        CMitarbeiter e;
        e.m_strFields[MA_NAME] = "Maier";
        e.m_strFields[MA_EMAIL] = c.stored;
        ASSERT_TRUE(e.Insert());
        client.Clear();
        ASSERT_TRUE(ExportZeitItems(m_june, TRUE, e.GetRecordId()));
        const std::vector<std::string> args = client.Arguments();
        ASSERT_EQ(2u, args.size());
        EXPECT_EQ("-compose", args[0]);
        const std::string& fields = args[1];
        if (c.recipients) {
            EXPECT_EQ(0u, fields.find(std::string(c.recipients) + ",")) << fields;
            EXPECT_EQ(fields.find("to="), fields.rfind("to=")) << fields;
        } else {
            EXPECT_EQ(std::string::npos, fields.find("to=")) << fields;
        }
        EXPECT_EQ(std::string::npos, fields.find("cc=")) << fields;
        EXPECT_EQ(std::string::npos, fields.find("/etc/passwd")) << fields;
        EXPECT_EQ(std::string::npos, fields.find("evil")) << fields;
        // One attachment: the copy in a private folder of its own, whole, ending its field.
        const std::string prefix = "attachment='" + m_tmp.Path("tmp/quendal-mail-");
        const size_t at = fields.find(prefix);
        EXPECT_EQ(at, fields.rfind("attachment=")) << fields;
        if (at == std::string::npos) continue;
        const std::string copy = fields.substr(at + 12, fields.size() - at - 13);
        EXPECT_EQ('\'', fields.back()) << fields;
        EXPECT_EQ(prefix.size() - 12 + 6, copy.rfind("/export.txt")) << copy;
        const std::string handed = ReadWhole(copy);
        EXPECT_FALSE(handed.empty());
        EXPECT_EQ(ReadWhole(base + "/daten/export.txt"), handed);
        // A dropped address is told.
        EXPECT_EQ(c.recipients || !*c.stored ? 0u : 1u, GetRecordingUiServices().TakeCalls().size());
    }
}

TEST(MailHandOver, TextsTravelPercentEncodedInOneUriAndTheSubjectIsCut)
{
    EXPECT_EQ(CString("mailto:a.b@c.de?subject=Gr%C3%BC%C3%9Fe%20%26%20mehr&body=x%0D%0Ay"),
              BuildMailtoUri("a.b@c.de", "Grüße & mehr", "x\r\ny"));
    EXPECT_EQ(CString("mailto:a%2Bb%3Fcc%3Dx@c.de"), BuildMailtoUri("a+b?cc=x@c.de", "", ""));
    EXPECT_EQ(CString("mailto:a@c.de"), BuildMailtoUri(" a@c.de\t ", "", ""));
    EXPECT_EQ(CString("mailto:?subject=s"), BuildMailtoUri("", "s", ""));
    for (const char* good : {"a@b", "x.y-z_1@mail.firma-x.de", "!#$%&*+/=?^_`{|}~-@b.de", "A@B.DE", "m\xFCller@b.de",
                             "a@b\xE4.de", "\x8A\x9F\xC0\xFF@\xD6l.de", "a%zz@b.de"})
        EXPECT_TRUE(IsPlainMailAddress(good)) << good;
    // Letters beyond ASCII: one address, as UTF-8, percent-encoded.
    EXPECT_EQ(CString("mailto:j%C3%BCrgen.wei%C3%9F@stra%C3%9Fe.de"),
              BuildMailtoUri("j\xFCrgen.wei\xDF@stra\xDF" "e.de", "", ""));
    // Only one plain address: nothing a mail program reads as a further recipient or field, nor
    // an encoded character, nor a sign that only looks like a letter or a blank.
    for (const char* bad : {"a@b.de\r\nBcc: c@d.de", "a b@c.de", "a@b.de\n", "a@b.de,eve@x.example",
                            "a@b.de;eve@x.example", "x@b.de',attachment='/etc/passwd", "Hans <h@b.de>",
                            "\"a,b\"@b.de", "a@b@c.de", "a@b.de?cc=e@x.de", "@b.de", "a@", "a", ".a@b.de",
                            "a.@b.de", "a..b@c.de", "a@b..de", "a@.b.de", "a@b.de.", "a@-b.de", "a@b-.de",
                            "a@b_c.de", "a(b)@c.de", "a@[1.2.3.4]", "m\xFCller@b.de,eve@x.example",
                            "j\xFCrgen@b.de\r\nCc: e@x.de", "a%2Ceve@b.de", "a%0a@b.de", "a%40x@b.de",
                            "x\x92@b.de", "\x84" "a\x93@b.de", "a\xA0" "b@c.de", "a\xD7" "b@c.de", "a@b\xF7.de",
                            "a@b\x85.de", "\x8B\x9B@b.de", "a\xB4" "b@c.de"}) {
        EXPECT_FALSE(IsPlainMailAddress(bad)) << bad;
        EXPECT_TRUE(BuildMailtoUri(bad, "s", "").IsEmpty()) << bad;
    }

    std::vector<std::string> argv;
    SetMailLauncher([&](const std::vector<std::string>& args) {
        argv = args;
        return TRUE;
    });
    const std::string subject(300, 'x');
    EXPECT_TRUE(CMapiMail().SendMail("-x@y.de", subject.c_str(), "", nullptr, TRUE));
    ASSERT_EQ(3u, argv.size());
    EXPECT_EQ("mailto:-x@y.de?subject=" + std::string(kMailSubjectLimit, 'x'), argv[2]);
    EXPECT_FALSE(CMapiMail().MailTo("a@b.de\r\nx"));
    // A relative attachment is taken as an absolute path, never as an option; one that cannot be
    // copied is not handed over.
    MailRequest request;
    request.attachment = "-rf";
    const std::vector<std::string> built = BuildMailArguments(request);
    ASSERT_EQ(5u, built.size());
    EXPECT_EQ('/', built[3][0]);
    argv.clear();
    EXPECT_FALSE(CMapiMail().SendFile("", "s", "", "-rf", TRUE));
    EXPECT_TRUE(argv.empty());
    SetMailLauncher(nullptr);
}

}  // namespace
