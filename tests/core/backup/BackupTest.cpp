// The backup archive: its bytes, a round trip between two folders, archives that must restore
// nothing, and the dialogs in front of both.
#include "core/backup/Backup.h"
#include "platform/base/SafeFile.h"
#include "core/lang/LangString.h"
#include "core/records/Mitarbeiter.h"
#include "core/ui/UiServices.h"

#include "tests/core/records/DataFolderFixture.h"
#include "tests/platform_base/Unprivileged.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include <cerrno>
#include <functional>
#include <map>

namespace {

using Snapshot = std::map<std::string, std::string>;

class Backup : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        GetRecordingUiServices().Reset();
    }
    void TearDown() override
    {
        GetRecordingUiServices().Reset();
        CVarBase::SetLockTiming(CVarBase::LockTiming());
        DataFolderTest::TearDown();
    }

    // Every file below the base folder with its bytes, but the per-user store's (config/).
    Snapshot Files(const std::string& base) const
    {
        Snapshot files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(base)) {
            if (!entry.is_regular_file() || *std::filesystem::relative(entry.path(), base).begin() == "config")
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            files[std::filesystem::relative(entry.path(), base).string()] =
                std::string(std::istreambuf_iterator<char>(in), {});
        }
        return files;
    }
    // A complete data folder: settings, records, groups, break rules and a picture.
    void FillDataFolder()
    {
        WriteData("data.ini", "[GLOBAL]\r\nJahresurlaub=25\r\n");
        WriteData("arbeitsgruppen.txt", "8;Arbeitszeit;0;1;\r\n");
        WriteData("mitarbeitergruppen.txt", "6;Standardgruppe;0;0;\r\n");
        WriteData("pausen.txt", "-1,240,0,-1\r\n");
        m_tmp.WriteFile("bilder/anna.jpg", std::string("\xFF\xD8\x00\x01jpeg", 8));
        CMitarbeiter e;
        e.m_strFields[MA_NAME] = "Anna Müller";
        e.m_strFields[MA_MEMO] = CString('m', 40000);  // more than one chunk
        ASSERT_TRUE(e.Insert());
        m_nEmployee = e.GetRecordId();
    }
    std::string Archive() const { return m_tmp.Path("sicherung.bk3"); }
    BOOL WriteAll()
    {
        CStringArray list;
        AddDataFolderBackupFiles(list);
        list.Add("bilder/anna.jpg");
        return WriteBackupTo(list, Archive().c_str());
    }
    // The kinds of the calls shown so far, which are then forgotten.
    static std::vector<CString> Shown()
    {
        std::vector<CString> texts;
        for (const UiCall& call : GetRecordingUiServices().TakeCalls()) texts.push_back(call.text);
        return texts;
    }

    // The names of temporary files left in a folder.
    static std::vector<std::string> Temporaries(const std::string& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string()[0] == '.') names.push_back(entry.path().filename());
        return names;
    }
    // Lock retries that take no time.
    static void InstantLockTiming()
    {
        CVarBase::LockTiming timing;
        static DWORD now = 0;
        timing.tick = [] { return now += 100; };
        timing.sleep = [](DWORD) {};
        CVarBase::SetLockTiming(timing);
    }

    DWORD m_nEmployee = 0;
};

// The files of an archive by name; false when its headers do not describe exactly its bytes.
bool ParseArchive(const std::string& archive, std::map<std::string, std::string>& files)
{
    files.clear();
    size_t at = 0;
    while (at < archive.size()) {
        if (archive.size() - at < 96) return false;
        const auto* h = reinterpret_cast<const unsigned char*>(archive.data() + at);
        const size_t length = h[84] | h[85] << 8 | h[86] << 16 | size_t(h[87]) << 24;
        if (archive.size() - at - 96 < length) return false;
        files[std::string(archive.data() + at + 4)] = archive.substr(at + 96, length);
        at += 96 + length;
    }
    return true;
}

std::string Le32(DWORD v)
{
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

std::string Header(const std::string& name, DWORD length, DWORD count, DWORD kind)
{
    std::string h = Le32(23) + name;
    h.resize(84, '\0');
    return h + Le32(length) + Le32(count) + Le32(kind);
}

TEST_F(Backup, ArchiveBytes)
{
    WriteData("data.ini", "[GLOBAL]\r\n");
    CStringArray list;
    AddDataFolderBackupFiles(list);
    ASSERT_EQ(1, list.GetSize());
    EXPECT_EQ(CString("daten/data.ini"), list[0]);
    // A listed file that does not exist is left out, also from the count.
    AddBackupFile(list, "fehlt.txt");
    ASSERT_TRUE(WriteBackupTo(list, Archive().c_str()));
    EXPECT_EQ(Header("data.ini", 10, 1, 0) + "[GLOBAL]\r\n", m_tmp.ReadFile("sicherung.bk3"));
    EXPECT_TRUE(Shown().empty());

    // A name of 80 characters is stored as its first 79; a picture has kind 1.
    const std::string longName(80, 'n');
    m_tmp.WriteFile("bilder/" + longName, "x");
    CStringArray pictures;
    pictures.Add(CString(("bilder/" + longName).c_str()));
    ASSERT_TRUE(WriteBackupTo(pictures, Archive().c_str()));
    EXPECT_EQ(Header(longName.substr(0, 79), 1, 1, 1) + "x", m_tmp.ReadFile("sicherung.bk3"));

    // Nothing found to save (the data folder gone, or the files): no archive that passes for a
    // backup; the earlier one stays and the box says where the data were looked for.
    const std::string earlier = m_tmp.ReadFile("sicherung.bk3");
    std::filesystem::remove_all(m_tmp.Path("daten"));
    CStringArray none;
    AddDataFolderBackupFiles(none);
    EXPECT_EQ(0, none.GetSize());
    AddBackupFile(none, "data.ini");
    EXPECT_FALSE(WriteBackupTo(none, Archive().c_str()));
    EXPECT_EQ(earlier, m_tmp.ReadFile("sicherung.bk3"));
    const std::vector<CString> shown = Shown();
    ASSERT_EQ(1u, shown.size());
    EXPECT_NE(-1, shown[0].Find(GetDataFilePath(""))) << shown[0];
}

TEST_F(Backup, RoundTripIntoANewFolder)
{
    FillDataFolder();
    ASSERT_TRUE(WriteAll());
    const Snapshot before = Files(m_tmp.Path());

    TempFolder other;
    std::filesystem::create_directory(other.Path("daten"));
    std::filesystem::create_directory(other.Path("bilder"));
    SetBaseFolder(other.Path().c_str());
    g_VarBase.m_strPath = GetDataFilePath("quendal.vdt");
    ASSERT_TRUE(RestoreBackupFrom(Archive().c_str()));
    EXPECT_TRUE(Shown().empty());

    Snapshot restored = Files(other.Path());
    Snapshot expected = before;
    expected.erase("sicherung.bk3");
    EXPECT_EQ(expected.size(), restored.size());
    for (const auto& [name, bytes] : expected) EXPECT_TRUE(restored[name] == bytes) << name;
    CMitarbeiter e;
    ASSERT_TRUE(e.LoadById(m_nEmployee));
    EXPECT_EQ(CString("Anna Müller"), e.GetField(MA_NAME));
}

TEST_F(Backup, RestoreReplacesExistingFiles)
{
    FillDataFolder();
    ASSERT_TRUE(WriteAll());
    WriteData("pausen.txt", "changed\r\n");
    WriteData("extra.txt", "stays");
    ASSERT_TRUE(RestoreBackupFrom(Archive().c_str()));
    EXPECT_EQ("-1,240,0,-1\r\n", ReadData("pausen.txt"));
    EXPECT_EQ("stays", ReadData("extra.txt"));
}

// Archives that must change nothing: each leaves the target folder as it was and says why.
TEST_F(Backup, BadArchivesChangeNothing)
{
    const std::string first = "[GLOBAL]\r\n", second = "6;Standardgruppe;0;0;\r\n";
    const std::string good = Header("data.ini", DWORD(first.size()), 2, 0) + first +
                             Header("mitarbeitergruppen.txt", DWORD(second.size()), 2, 0) + second;
    const size_t secondHeader = 96 + first.size();
    struct Case
    {
        const char* what;
        std::string bytes;
        UINT message;  // 0: the file-error box
    } cases[] = {
        {"wrong magic", Le32(24) + good.substr(4), IDS_RESTORE_WRONG_ARCHIVE},
        {"empty", "", IDS_RESTORE_CUT_ARCHIVE},
        {"cut in the second header", good.substr(0, secondHeader + 50), IDS_RESTORE_CUT_ARCHIVE},
        {"cut payload", good.substr(0, good.size() - 3), IDS_RESTORE_CUT_ARCHIVE},
        {"fewer files than counted", good.substr(0, secondHeader), IDS_RESTORE_CUT_ARCHIVE},
        {"name with a folder", Header("../data.ini", 1, 1, 0) + "x", IDS_RESTORE_DAMAGED_ARCHIVE},
        {"name with a slash", Header("x/data.ini", 1, 1, 0) + "x", IDS_RESTORE_DAMAGED_ARCHIVE},
        {"name ..", Header("..", 1, 1, 0) + "x", IDS_RESTORE_DAMAGED_ARCHIVE},
        {"name with a drive", Header("c:data.ini", 1, 1, 0) + "x", IDS_RESTORE_DAMAGED_ARCHIVE},
        {"empty name", Header("", 1, 1, 0) + "x", IDS_RESTORE_DAMAGED_ARCHIVE},
        {"kind 2", good.substr(0, secondHeader) + Header("pausen.txt", 1, 2, 2) + "x",
         IDS_RESTORE_DAMAGED_ARCHIVE},
        {"name without end", Le32(23) + std::string(80, 'a') + Le32(1) + Le32(1) + Le32(0) + "x",
         IDS_RESTORE_DAMAGED_ARCHIVE},
    };
    // The folder as the box shows: a file begun beside its target is gone by then.
    struct FolderAtTheBox : CRecordingUiServices
    {
        std::function<void()> seen;
        int ShowMessageBox(const CString& text, UINT type) override
        {
            if (seen) seen();
            return CRecordingUiServices::ShowMessageBox(text, type);
        }
    } ui;
    CUiServices* const oldUi = SetUiServices(&ui);
    WriteData("data.ini", "old settings");
    WriteData("mitarbeitergruppen.txt", "old groups");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_tmp.WriteFile("bad.bk3", c.bytes);
        const Snapshot before = Files(m_tmp.Path());
        Snapshot atTheBox;
        ui.seen = [&] { atTheBox = Files(m_tmp.Path()); };
        EXPECT_FALSE(RestoreBackupFrom(m_tmp.Path("bad.bk3").c_str()));
        EXPECT_TRUE(before == Files(m_tmp.Path()));
        if (c.message) {
            EXPECT_TRUE(before == atTheBox);
        }
        const std::vector<UiCall> calls = ui.TakeCalls();
        ASSERT_EQ(1u, calls.size());
        CLangString expected;
        expected.LoadString(c.message);
        EXPECT_EQ(expected, calls[0].text);
    }
    SetUiServices(oldUi);
    // The good archive restores both.
    m_tmp.WriteFile("good.bk3", good);
    EXPECT_TRUE(RestoreBackupFrom(m_tmp.Path("good.bk3").c_str()));
    EXPECT_EQ(first, ReadData("data.ini"));
    EXPECT_EQ(second, ReadData("mitarbeitergruppen.txt"));
}

const char* g_failingName = "pausen.txt";
int FailingRename(const char* from, const char* to)
{
    if (std::string(to).find(g_failingName) != std::string::npos) {
        errno = EACCES;
        return -1;
    }
    return std::rename(from, to);
}

// A file that cannot be put into place after others were (the settings and groups before the
// break rules) puts those back: the folder holds the old files only, and says which failed.
TEST_F(Backup, FailedRenamePutsEveryOldFileBackAndIsShown)
{
    FillDataFolder();
    ASSERT_TRUE(WriteAll());
    WriteData("pausen.txt", "newer");
    WriteData("data.ini", "newer");
    WriteData("arbeitsgruppen.txt", "newer");
    const Snapshot before = Files(m_tmp.Path("daten"));
    SafeRenameFunction old = SetSafeRenameFunction(&FailingRename);
    EXPECT_FALSE(RestoreBackupFrom(Archive().c_str()));
    SetSafeRenameFunction(old);
    EXPECT_TRUE(before == Files(m_tmp.Path("daten")));
    for (const std::string& name : Temporaries(m_tmp.Path("daten"))) ADD_FAILURE() << name;
    const std::vector<CString> shown = Shown();
    ASSERT_EQ(1u, shown.size());
    EXPECT_GE(shown[0].Find("pausen.txt"), 0);
    // No temporary file is left.
    EXPECT_TRUE(Temporaries(m_tmp.Path("daten")).empty());

    // A record file that cannot be replaced (another station keeps it) is put into place first
    // and stops the restore there: no other file changes, so settings and records still belong
    // together.
    WriteData("data.ini", "newer");
    const std::vector<unsigned char> records = StoreBytes();
    g_failingName = "quendal.vdt";
    old = SetSafeRenameFunction(&FailingRename);
    EXPECT_FALSE(RestoreBackupFrom(Archive().c_str()));
    SetSafeRenameFunction(old);
    g_failingName = "pausen.txt";
    EXPECT_EQ("newer", ReadData("data.ini"));
    EXPECT_EQ("newer", ReadData("pausen.txt"));
    EXPECT_TRUE(records == StoreBytes());
    const std::vector<CString> boxes = Shown();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_GE(boxes[0].Find("quendal.vdt"), 0);
    EXPECT_TRUE(Temporaries(m_tmp.Path("daten")).empty());
}

// The settings are in place when the break rules fail, and a folder has come where the settings
// were: putting the old settings back fails too. The journal keeps the undoing, and the next
// start finishes it: all the old files again, nothing beside them.
std::string g_blockedTarget;
int FailingRenameThatBlocksTheSettings(const char* from, const char* to)
{
    if (std::string(to).find("pausen.txt") != std::string::npos) {
        std::filesystem::remove(g_blockedTarget);
        std::filesystem::create_directories(g_blockedTarget + "/held");
        errno = EACCES;
        return -1;
    }
    return std::rename(from, to);
}

TEST_F(Backup, AnUndoingThatCouldNotPutEveryOldFileBackIsFinishedAtTheNextStart)
{
    FillDataFolder();
    ASSERT_TRUE(WriteAll());
    WriteData("pausen.txt", "newer");
    WriteData("data.ini", "newer");
    WriteData("arbeitsgruppen.txt", "newer");
    const Snapshot before = Files(m_tmp.Path("daten"));
    g_blockedTarget = DataPath("data.ini");
    SafeRenameFunction old = SetSafeRenameFunction(&FailingRenameThatBlocksTheSettings);
    EXPECT_FALSE(RestoreBackupFrom(Archive().c_str()));
    SetSafeRenameFunction(old);
    EXPECT_EQ(1u, Shown().size());
    EXPECT_FALSE(before == Files(m_tmp.Path("daten"))) << "the settings could not be put back";
    std::filesystem::remove_all(g_blockedTarget);
    EXPECT_TRUE(FinishInterruptedRestore());
    EXPECT_TRUE(before == Files(m_tmp.Path("daten")));
    EXPECT_EQ("newer", ReadData("data.ini"));
    EXPECT_TRUE(Temporaries(m_tmp.Path("daten")).empty());
}

// The data and picture folders without the archive, which lies in the base folder.
#define FOLDERS() (std::make_pair(Files(m_tmp.Path("daten")), Files(m_tmp.Path("bilder"))))

// Runs the restore in a child process that is killed (SIGKILL) at the given step of it.
void RestoreKilledAt(const std::string& archive, int step)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SetRestoreStepHook([step](int at) {
            if (at == step) ::raise(SIGKILL);
        });
        RestoreBackupFrom(archive.c_str());
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_TRUE(WIFSIGNALED(status)) << "the restore ran to its end before step " << step;
}

// A restore killed at any step, then the next start: the folders hold all the archive's files
// once the last new file was complete, else all the old ones, and nothing beside them.
TEST_F(Backup, ARestoreKilledAtAnyStepIsFinishedOrUndoneAtTheNextStart)
{
    FillDataFolder();
    ASSERT_TRUE(WriteAll());
    const auto archived = FOLDERS();
    for (int step = -1; step <= 6; ++step) {
        SCOPED_TRACE(step);
        WriteData("data.ini", "[GLOBAL]\r\nJahresurlaub=30\r\n");
        WriteData("pausen.txt", "newer");
        m_tmp.WriteFile("bilder/anna.jpg", "other picture");
        std::filesystem::remove(m_tmp.Path("daten/arbeitsgruppen.txt"));  // a file only the archive has
        CMitarbeiter e;
        e.m_strFields[MA_NAME] = "Bernd Neu";
        ASSERT_TRUE(e.Insert());
        const auto before = FOLDERS();

        RestoreKilledAt(Archive(), step);
        EXPECT_TRUE(FinishInterruptedRestore());
        EXPECT_TRUE(FOLDERS() == (step < 0 ? before : archived));
        EXPECT_TRUE(Temporaries(m_tmp.Path("daten")).empty());
        EXPECT_TRUE(Temporaries(m_tmp.Path("bilder")).empty());
    }
    EXPECT_TRUE(Shown().empty());
}

// What writers killed in the middle left beside the data, the pictures and an archive is
// removed, at the next start and the next backup to that archive; a file that a writer still
// holds (another station saving its settings) stays, and while a restore runs elsewhere the
// start removes nothing.
TEST_F(Backup, LeftoversOfKilledWritersAreRemovedAndHeldOnesStay)
{
    FillDataFolder();
    auto killedWhileWriting = [](const CString& path) {
        const pid_t child = ::fork();
        if (child == 0) {
            CSafeFileWriter writer;
            const std::string bytes(100000, 'x');
            if (writer.Begin(path) && writer.Write(bytes.data(), bytes.size())) ::raise(SIGKILL);
            ::_exit(1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status));
    };
    killedWhileWriting(GetDataFilePath("quendal.vdt"));
    killedWhileWriting(GetPictureFilePath("anna.jpg"));
    m_tmp.WriteFile("daten/.eigene", "a file of the user's");
    ASSERT_EQ(1u, Temporaries(m_tmp.Path("bilder")).size());
    CSafeFileWriter held;
    ASSERT_TRUE(held.Begin(GetDataFilePath("data.ini")));
    ASSERT_EQ(3u, Temporaries(m_tmp.Path("daten")).size());

    {
        // Another station's restore holds the journal.
        const int journal = ::open(m_tmp.Path("daten/.quendal.restore").c_str(), O_RDWR | O_CREAT, 0666);
        ASSERT_TRUE(TryLockWholeFile(journal));
        EXPECT_FALSE(FinishInterruptedRestore());
        EXPECT_EQ(4u, Temporaries(m_tmp.Path("daten")).size());
        ::unlink(m_tmp.Path("daten/.quendal.restore").c_str());
        ::close(journal);
    }
    EXPECT_TRUE(FinishInterruptedRestore());
    std::vector<std::string> left = Temporaries(m_tmp.Path("daten"));
    std::sort(left.begin(), left.end());
    ASSERT_EQ(2u, left.size());
    EXPECT_EQ(0u, left[0].rfind(".data.ini.", 0)) << left[0];
    EXPECT_EQ(".eigene", left[1]);
    EXPECT_TRUE(Temporaries(m_tmp.Path("bilder")).empty());
    ASSERT_TRUE(held.Write("[GLOBAL]\r\n", 10));
    EXPECT_TRUE(held.Commit());

    // A backup killed in the middle of its archive, in a folder of its own: the next start
    // removes the part, and so does the next backup to another name in that folder. A file of
    // the user's there stays.
    std::filesystem::create_directories(m_tmp.Path("sicherungen"));
    m_tmp.WriteFile("sicherungen/.Sicherung.202406", "the firm's own");
    const std::string archive = m_tmp.Path("sicherungen/quendal.bk3");
    auto killedBackup = [this](const std::string& path) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SetBackupChunkHook([](const CString&) { ::raise(SIGKILL); });
            CStringArray list;
            AddDataFolderBackupFiles(list);
            WriteBackupTo(list, path.c_str());
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_EQ(2u, Temporaries(m_tmp.Path("sicherungen")).size());
    };
    killedBackup(archive);
    EXPECT_TRUE(FinishInterruptedRestore());
    EXPECT_EQ((std::vector<std::string>{".Sicherung.202406"}), Temporaries(m_tmp.Path("sicherungen")));
    killedBackup(archive);
    CStringArray list;
    AddDataFolderBackupFiles(list);
    ASSERT_TRUE(WriteBackupTo(list, m_tmp.Path("sicherungen/andere.bk3").c_str()));
    EXPECT_EQ((std::vector<std::string>{".Sicherung.202406"}), Temporaries(m_tmp.Path("sicherungen")));
    EXPECT_EQ("the firm's own", m_tmp.ReadFile("sicherungen/.Sicherung.202406"));
    EXPECT_TRUE(FinishInterruptedRestore());
    EXPECT_TRUE(Shown().empty());
}

// Another station that holds a lock on any block of the record file (the first, one in the
// middle, the last, the next one past the end where an insert writes): the copy is not made,
// rather than copying a file it may be writing.
// A start without a restore to finish writes nothing into the data folder: no journal made
// and removed (with a sync of the folder) at every start.
TEST_F(Backup, AStartWithNothingToFinishLeavesTheDataFolderUnwritten)
{
    FillDataFolder();
    const std::string folder = m_tmp.Path("daten");
    const timespec past[2] = {{946684800, 0}, {946684800, 0}};
    ASSERT_EQ(0, ::utimensat(AT_FDCWD, folder.c_str(), past, 0));
    EXPECT_TRUE(FinishInterruptedRestore());
    struct stat after {};
    ASSERT_EQ(0, ::stat(folder.c_str(), &after));
    EXPECT_EQ(946684800, after.st_mtim.tv_sec);
    EXPECT_FALSE(std::filesystem::exists(folder + "/.quendal.restore"));
    EXPECT_TRUE(Shown().empty());
}

TEST_F(Backup, RecordFileIsCopiedUnderOneLock)
{
    FillDataFolder();
    InstantLockTiming();
    const ULONGLONG blocks = (std::filesystem::file_size(DataPath("quendal.vdt")) + 255) / 256;
    ASSERT_GT(blocks, 100u);
    const ULONGLONG lockedBlocks[] = {1, blocks / 2, blocks - 1, blocks};

    CFile station;
    ASSERT_TRUE(station.Open(GetDataFilePath("quendal.vdt"), CFile::modeReadWrite | CFile::shareDenyNone));
    for (ULONGLONG block : lockedBlocks) {
        SCOPED_TRACE(block);
        station.LockRange(block * 256, 256);
        EXPECT_FALSE(WriteAll());
        const std::vector<CString> shown = Shown();
        ASSERT_EQ(1u, shown.size());
        EXPECT_GE(shown[0].Find("quendal.vdt"), 0);
        station.UnlockRange(block * 256, 256);
    }

    // While the backup copies the record file, the station can lock none of these blocks; once
    // it is done, all of them.
    int copied = 0, refused = 0;
    SetBackupChunkHook([&](const CString& name) {
        if (name != "quendal.vdt") return;
        ++copied;
        for (ULONGLONG block : lockedBlocks) {
            try {
                station.LockRange(block * 256, 256);
                station.UnlockRange(block * 256, 256);
            } catch (CFileException* e) {
                e->Delete();
                ++refused;
            }
        }
    });
    const BOOL ok = WriteAll();
    SetBackupChunkHook(nullptr);
    ASSERT_TRUE(ok);
    EXPECT_GE(copied, 2);
    EXPECT_EQ(copied * int(std::size(lockedBlocks)), refused);
    station.LockRange(0, VAR_ALLOC_LOCK_OFFSET);
    std::map<std::string, std::string> files;
    ASSERT_TRUE(ParseArchive(m_tmp.ReadFile("sicherung.bk3"), files));
    EXPECT_TRUE(files["quendal.vdt"] == ReadData("quendal.vdt"));
}

// A backup that fails leaves the earlier archive as it was and no temporary file; one that
// succeeds has its archive on the disk before it replaces the earlier one.
TEST_F(Backup, ArchiveReplacesTheEarlierOneOnlyWhenComplete)
{
    FillDataFolder();
    InstantLockTiming();
    m_tmp.WriteFile("sicherung.bk3", "earlier");

    CFile station;
    ASSERT_TRUE(station.Open(GetDataFilePath("quendal.vdt"), CFile::modeReadWrite | CFile::shareDenyNone));
    station.LockRange(256, 256);
    EXPECT_FALSE(WriteAll());
    station.UnlockRange(256, 256);
    EXPECT_EQ(1u, Shown().size());
    EXPECT_EQ("earlier", m_tmp.ReadFile("sicherung.bk3"));
    EXPECT_TRUE(Temporaries(m_tmp.Path()).empty());

    static std::vector<std::string> steps;
    steps.clear();
    const SafeRenameFunction oldRename = SetSafeRenameFunction([](const char*, const char* to) {
        steps.push_back(std::string("rename ") + to);
        errno = EACCES;
        return -1;
    });
    EXPECT_FALSE(WriteAll());
    std::vector<CString> shown = Shown();
    ASSERT_EQ(1u, shown.size());
    EXPECT_GE(shown[0].Find("sicherung.bk3"), 0);
    EXPECT_EQ("earlier", m_tmp.ReadFile("sicherung.bk3"));
    EXPECT_TRUE(Temporaries(m_tmp.Path()).empty());

    steps.clear();
    SetSafeRenameFunction([](const char* from, const char* to) {
        steps.push_back(std::string("rename ") + to);
        return std::rename(from, to);
    });
    const SafeSyncFunction oldSync = SetSafeSyncFunction([](int fd) {
        struct stat st;
        ::fstat(fd, &st);
        steps.push_back(S_ISDIR(st.st_mode) ? "sync folder" : "sync file");
        return ::fsync(fd);
    });
    const BOOL ok = WriteAll();
    SetSafeSyncFunction(oldSync);
    SetSafeRenameFunction(oldRename);
    ASSERT_TRUE(ok);
    // The archive's steps among those of the per-user note of its folder.
    const auto rename = std::find(steps.begin(), steps.end(), "rename " + Archive());
    ASSERT_TRUE(rename != steps.end() && rename != steps.begin() && rename + 1 != steps.end());
    EXPECT_EQ((std::vector<std::string>{"sync file", "rename " + Archive(), "sync folder"}),
              std::vector<std::string>(rename - 1, rename + 2));
    EXPECT_EQ(1, std::count(steps.begin(), steps.end(), "rename " + Archive()));
    std::map<std::string, std::string> files;
    EXPECT_TRUE(ParseArchive(m_tmp.ReadFile("sicherung.bk3"), files));
    EXPECT_EQ(6u, files.size());
    EXPECT_TRUE(Temporaries(m_tmp.Path()).empty());
}

// An archive that would overwrite what it saves, or lie beside it, is refused before anything
// is written: the record file itself, spelt otherwise or reached through links, and any name in
// the data or picture folder.
TEST_F(Backup, ArchiveAmongTheSourcesIsRefused)
{
    FillDataFolder();
    std::filesystem::create_directory(m_tmp.Path("extern"));
    m_tmp.WriteFile("extern/regeln.txt", "rules kept elsewhere");
    std::filesystem::create_symlink(m_tmp.Path("extern/regeln.txt"), DataPath("regeln.txt"));
    std::filesystem::create_symlink(DataPath("quendal.vdt"), m_tmp.Path("link.bk3"));
    std::filesystem::create_hard_link(DataPath("quendal.vdt"), m_tmp.Path("hard.bk3"));
    const std::string refused[] = {
        DataPath("quendal.vdt"), m_tmp.Path("DATEN/QUENDAL.VDT"), m_tmp.Path("daten/../daten/quendal.vdt"),
        m_tmp.Path("link.bk3"),  m_tmp.Path("hard.bk3"),          m_tmp.Path("extern/regeln.txt"),
        DataPath("neu.bk3"),     m_tmp.Path("BILDER/neu.bk3"),
    };
    CStringArray list;
    AddDataFolderBackupFiles(list);
    AddBackupFile(list, "regeln.txt");
    list.Add("bilder/anna.jpg");
    CLangString message;
    message.LoadString(IDS_BACKUP_ARCHIVE_AMONG_SOURCES);
    const Snapshot before = Files(m_tmp.Path());
    for (const std::string& archive : refused) {
        SCOPED_TRACE(archive);
        EXPECT_FALSE(WriteBackupTo(list, archive.c_str()));
        EXPECT_EQ(std::vector<CString>{message}, Shown());
        EXPECT_TRUE(before == Files(m_tmp.Path()));
    }
    EXPECT_TRUE(WriteBackupTo(list, m_tmp.Path("extern/sicherung.bk3").c_str()));
    std::map<std::string, std::string> files;
    ASSERT_TRUE(ParseArchive(m_tmp.ReadFile("extern/sicherung.bk3"), files));
    EXPECT_EQ("rules kept elsewhere", files["regeln.txt"]);
}

// The header gives the length that follows, also for a file whose size by its status is not
// what can be read of it: one that reads more (a kernel file of size 0) is stored as it stood
// (empty); one that reads less fails the backup.
TEST_F(Backup, LengthsInTheHeadersAreTheBytesThatFollow)
{
    WriteData("data.ini", "[GLOBAL]\r\n");
    m_tmp.WriteFile("sicherung.bk3", "earlier");
    std::filesystem::create_symlink("/proc/version", DataPath("mehr.txt"));
    CStringArray list;
    AddBackupFile(list, "data.ini");
    AddBackupFile(list, "mehr.txt");
    ASSERT_TRUE(WriteBackupTo(list, Archive().c_str()));
    std::map<std::string, std::string> files;
    ASSERT_TRUE(ParseArchive(m_tmp.ReadFile("sicherung.bk3"), files));
    EXPECT_EQ("[GLOBAL]\r\n", files["data.ini"]);
    EXPECT_EQ("", files["mehr.txt"]);

    const char* shorter = "/sys/kernel/mm/transparent_hugepage/enabled";
    std::error_code ec;
    if (std::filesystem::file_size(shorter, ec) <= 1000 || ec)
        GTEST_SKIP() << "no kernel file that reads shorter than its size";
    std::filesystem::create_symlink(shorter, DataPath("weniger.txt"));
    AddBackupFile(list, "weniger.txt");
    const std::string earlier = m_tmp.ReadFile("sicherung.bk3");
    EXPECT_FALSE(WriteBackupTo(list, Archive().c_str()));
    const std::vector<CString> shown = Shown();
    ASSERT_EQ(1u, shown.size());
    EXPECT_GE(shown[0].Find("weniger.txt"), 0);
    EXPECT_EQ(earlier, m_tmp.ReadFile("sicherung.bk3"));
}

// A user who may only read the data folder saves all of it; a listed file that cannot be read
// fails the backup with its name rather than leaving it out.
TEST_F(Backup, ReadOnlySourcesAreSavedAndUnreadableOnesFail)
{
    FillDataFolder();
    ::chmod(m_tmp.Path().c_str(), 0777);
    ASSERT_EQ(0, ::chmod(DataPath("quendal.vdt").c_str(), 0444));
    const int saved = RunUnprivileged([&] {
        if (!WriteAll()) return 1;
        return Shown().empty() ? 0 : 2;
    });
    EXPECT_EQ(0, saved);
    std::map<std::string, std::string> files;
    ASSERT_TRUE(ParseArchive(m_tmp.ReadFile("sicherung.bk3"), files));
    EXPECT_EQ(6u, files.size());
    EXPECT_TRUE(files["quendal.vdt"] == ReadData("quendal.vdt"));

    const std::string earlier = m_tmp.ReadFile("sicherung.bk3");
    ASSERT_EQ(0, ::chmod(DataPath("pausen.txt").c_str(), 0));
    const int failed = RunUnprivileged([&] {
        if (WriteAll()) return 1;
        const std::vector<CString> shown = Shown();
        return shown.size() == 1 && shown[0].Find("pausen.txt") >= 0 ? 0 : 2;
    });
    EXPECT_EQ(0, failed);
    EXPECT_EQ(earlier, m_tmp.ReadFile("sicherung.bk3"));
}

TEST_F(Backup, DialogsInFront)
{
    WriteData("data.ini", "[GLOBAL]\r\n");
    CStringArray list;
    AddDataFolderBackupFiles(list);
    CRecordingUiServices& ui = GetRecordingUiServices();

    // Cancel writes nothing.
    ui.QueueAnswer(FALSE);
    EXPECT_FALSE(WriteBackup(list, "Velmorant"));
    std::vector<UiCall> calls = ui.TakeCalls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(UiCallKind::FileDialog, calls[0].kind);
    EXPECT_FALSE(calls[0].bOpen);
    EXPECT_EQ(CString("Backup-Datei (*.bk3)|*.bk3||"), calls[0].filter);
    EXPECT_EQ(CString("bk3"), calls[0].defaultExt);
    EXPECT_EQ(CString("Velmorant.bk3"), calls[0].path);

    // A typed name without extension gets ".bk3".
    ui.QueueAnswer(TRUE, CString(m_tmp.Path("meine").c_str()));
    EXPECT_TRUE(WriteBackup(list, "Velmorant"));
    EXPECT_TRUE(std::filesystem::exists(m_tmp.Path("meine.bk3")));
    ui.TakeCalls();

    // Restore: cancelled at the question, nothing changes.
    WriteData("data.ini", "changed");
    ui.QueueAnswer(TRUE, CString(m_tmp.Path("meine.bk3").c_str()));
    ui.QueueAnswer(IDCANCEL);
    EXPECT_FALSE(RestoreBackup());
    calls = ui.TakeCalls();
    ASSERT_EQ(2u, calls.size());
    EXPECT_TRUE(calls[0].bOpen);
    EXPECT_EQ(CString("Sicherungen (*.bk3)|*.bk3||"), calls[0].filter);
    EXPECT_EQ(CString("*.bk3"), calls[0].path);
    EXPECT_EQ(MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2, calls[1].type);
    EXPECT_EQ(0, calls[1].text.Find("<strong>Daten wiederherstellen</strong>"));
    EXPECT_EQ("changed", ReadData("data.ini"));

    ui.QueueAnswer(TRUE, CString(m_tmp.Path("meine.bk3").c_str()));
    ui.QueueAnswer(IDOK);
    EXPECT_TRUE(RestoreBackup());
    EXPECT_EQ("[GLOBAL]\r\n", ReadData("data.ini"));
}

}  // namespace
