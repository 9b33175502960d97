// The backup archive: its bytes, a round trip between two folders, archives that must restore
// nothing, and the dialogs in front of both.
#include "core/backup/Backup.h"
#include "core/files/SafeFile.h"
#include "core/lang/LangString.h"
#include "core/records/Mitarbeiter.h"
#include "core/ui/UiServices.h"

#include "tests/core/records/DataFolderFixture.h"

#include <cerrno>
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

    // Every file below the base folder with its bytes.
    Snapshot Files(const std::string& base) const
    {
        Snapshot files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(base)) {
            if (!entry.is_regular_file()) continue;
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

    DWORD m_nEmployee = 0;
};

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
    WriteData("data.ini", "old settings");
    WriteData("mitarbeitergruppen.txt", "old groups");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_tmp.WriteFile("bad.bk3", c.bytes);
        const Snapshot before = Files(m_tmp.Path());
        EXPECT_FALSE(RestoreBackupFrom(m_tmp.Path("bad.bk3").c_str()));
        EXPECT_TRUE(before == Files(m_tmp.Path()));
        const std::vector<UiCall> calls = GetRecordingUiServices().TakeCalls();
        ASSERT_EQ(1u, calls.size());
        CLangString expected;
        expected.LoadString(c.message);
        EXPECT_EQ(expected, calls[0].text);
    }
    // The good archive restores both.
    m_tmp.WriteFile("good.bk3", good);
    EXPECT_TRUE(RestoreBackupFrom(m_tmp.Path("good.bk3").c_str()));
    EXPECT_EQ(first, ReadData("data.ini"));
    EXPECT_EQ(second, ReadData("mitarbeitergruppen.txt"));
}

int FailingRename(const char* from, const char* to)
{
    if (std::string(to).find("pausen.txt") != std::string::npos) {
        errno = EACCES;
        return -1;
    }
    return std::rename(from, to);
}

TEST_F(Backup, FailedRenameKeepsThatFileAndIsShown)
{
    FillDataFolder();
    ASSERT_TRUE(WriteAll());
    WriteData("pausen.txt", "newer");
    WriteData("data.ini", "newer");
    SafeRenameFunction old = SetSafeRenameFunction(&FailingRename);
    EXPECT_FALSE(RestoreBackupFrom(Archive().c_str()));
    SetSafeRenameFunction(old);
    EXPECT_EQ("newer", ReadData("pausen.txt"));
    EXPECT_EQ("[GLOBAL]\r\nJahresurlaub=25\r\n", ReadData("data.ini"));
    const std::vector<CString> shown = Shown();
    ASSERT_EQ(1u, shown.size());
    EXPECT_GE(shown[0].Find("pausen.txt"), 0);
    // No temporary file is left.
    for (const auto& entry : std::filesystem::directory_iterator(m_tmp.Path("daten")))
        EXPECT_EQ(std::string::npos, entry.path().filename().string().find(".tmp"));
}

// Another station that holds a lock on the record file's bytes throughout: the copy is not
// made, rather than copying a file it may be writing.
TEST_F(Backup, RecordFileIsCopiedUnderOneLock)
{
    FillDataFolder();
    CVarBase::LockTiming timing;
    DWORD now = 0;
    timing.tick = [&now] { return now += 100; };
    timing.sleep = [](DWORD) {};
    CVarBase::SetLockTiming(timing);

    CFile station;
    ASSERT_TRUE(station.Open(GetDataFilePath("quendal.vdt"), CFile::modeReadWrite | CFile::shareDenyNone));
    station.LockRange(256, 256);
    EXPECT_FALSE(WriteAll());
    const std::vector<CString> shown = Shown();
    ASSERT_EQ(1u, shown.size());
    EXPECT_GE(shown[0].Find("quendal.vdt"), 0);

    station.UnlockRange(256, 256);
    ASSERT_TRUE(WriteAll());
    // While the backup holds the lock, the station cannot lock any block of the record file.
    EXPECT_GT(GetBackupLockHoldMicros(), 0u);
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
