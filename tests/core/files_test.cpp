/*
 * Checks the folder paths, registry reads, file and folder dialogs, shell calls and file error
 * texts of the program. Dialogs, shell calls and message boxes go to a recorder: a test queues the
 * user's answers first, makes the calls, then takes the list of what was asked and compares it.
 * The fixture points the user's environment at a temporary folder and saves the base folder and
 * the profile store, which are shared by the whole process, so that TearDown can put them back.
 * The last test runs without the fixture and resets the recorder itself.
 */
#include "core/files/FileError.h"
#include "core/files/Folders.h"
#include "core/files/Shell.h"
#include "core/ui/UiServices.h"

#include "tests/platform_base/ScopedEnv.h"
#include "tests/platform_base/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

namespace {

class FilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_env.PinUser(m_tmp.Path());
        m_oldBase = GetBaseFolder();
        // The copy is taken before the registry key and the profile name are changed below, so the
        // assignment in TearDown brings the earlier names back as well.
        m_oldStore = AfxGetProfileStore();
        AfxGetProfileStore().SetRegistryKey("Tessavolmark");
        AfxGetProfileStore().SetProfileName("Velmorant");
        GetRecordingUiServices().Reset();
    }
    void TearDown() override
    {
        SetBaseFolder(m_oldBase);
        AfxGetProfileStore() = m_oldStore;
        GetRecordingUiServices().Reset();
    }
    // Declared before m_env and therefore destroyed after it: the folder handed to PinUser still
    // exists while the environment object is taken down.
    TempFolder m_tmp;
    ScopedEnv m_env;
    CString m_oldBase;
    CRegistryStore m_oldStore;
};

TEST_F(FilesTest, BaseDataAndPictureFolders)
{
    char cwd[4096];
    // The comparison below needs a process in which no earlier test has left another base folder
    // behind, which is why TearDown restores it.
    ASSERT_TRUE(::getcwd(cwd, sizeof cwd));
    EXPECT_EQ(std::string(cwd) + "/", std::string(GetBaseFolder())) << "the start folder when none is set";
    // A closing slash is added when there is none, and the one in "/srv/other/" further down is
    // not doubled. File paths can therefore be built by plain joining.
    SetBaseFolder("/srv/zeit");
    EXPECT_EQ("/srv/zeit/", std::string(GetBaseFolder()));
    EXPECT_EQ("/srv/zeit/daten/data.ini", std::string(GetDataFilePath("data.ini")));
    EXPECT_EQ("/srv/zeit/bilder/12.jpg", std::string(GetPictureFilePath("12.jpg")));
    SetBaseFolder("/srv/other/");
    EXPECT_EQ("/srv/other/", std::string(GetBaseFolder()));
    SetBaseFolder("");
    EXPECT_EQ("/srv/other/", std::string(GetBaseFolder())) << "an empty folder is not taken";
}

TEST_F(FilesTest, RegistryStringByPath)
{
    // The section ends up below the registry key and the profile name, so Velmorant occurs twice
    // in the paths below: first as the profile name, then as the section.
    AfxGetProfileStore().WriteProfileString("Velmorant", "Daten", "/srv/zeit/");
    // The root name matches in either case, and the empty parts left by a doubled or closing slash
    // are skipped. The short form HKCU is not recognised. An unknown value, an unknown key and a
    // bare root give an empty string, not an error.
    struct Case
    {
        const char* path;
        const char* value;
        const char* expected;
    } cases[] = {
        {"HKEY_CURRENT_USER/Software/Tessavolmark/Velmorant/Velmorant", "Daten", "/srv/zeit/"},
        {"hkey_current_user/Software//Tessavolmark/Velmorant/Velmorant/", "Daten", "/srv/zeit/"},
        {"HKCU/Software/Tessavolmark/Velmorant/Velmorant", "Daten", ""},
        {"HKEY_CURRENT_USER/Software/Tessavolmark/Velmorant/Velmorant", "Missing", ""},
        {"HKEY_CURRENT_USER/Software/Nobody", "Daten", ""},
        {"HKEY_CURRENT_USER", "Daten", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, std::string(GetRegistryString(c.path, c.value))) << c.path;

    // With its closing zero the value takes 4096 bytes. It is expected to come back empty, not cut
    // short.
    std::string big(4095, 'x');
    AfxGetProfileStore().WriteProfileString("Velmorant", "Big", big.c_str());
    EXPECT_EQ("", std::string(GetRegistryString("HKEY_CURRENT_USER/Software/Tessavolmark/Velmorant/Velmorant",
                                                "Big")))
        << "a value that does not fit";

    HKEY software = CRegistry::OpenSoftwareKey(FALSE);
    ASSERT_NE(nullptr, software);
    HKEY key = CRegistry::CreateKey(software, "Tessavolmark\\Werkzeug");
    ASSERT_NE(nullptr, key);
    EXPECT_TRUE(CRegistry::WriteString(key, "Name", "Wert"));
    EXPECT_TRUE(CRegistry::WriteDword(key, "Zahl", 5));
    EXPECT_EQ("Wert", std::string(CRegistry::ReadString(key, "Name", "d")));
    EXPECT_EQ("d", std::string(CRegistry::ReadString(key, "Fehlt", "d")));
    EXPECT_TRUE(CRegistry::DeleteValue(key, "Name"));
    CRegistry::CloseKey(key);
    // The key is closed before it is deleted, and it goes although the value Zahl is still in it.
    EXPECT_TRUE(CRegistry::DeleteKey(software, "Tessavolmark\\Werkzeug"));
    CRegistry::CloseKey(software);
    EXPECT_EQ(nullptr, CRegistry::OpenSoftwareKey(TRUE)) << "the machine's keys read as empty";
}

TEST_F(FilesTest, FileDialogsKeepTheCurrentFolder)
{
    char before[4096];
    ASSERT_TRUE(::getcwd(before, sizeof before));
    CRecordingUiServices& ui = GetRecordingUiServices();

    // Both strings are passed in and out. Their starting values differ from what a dialog would
    // return, so a cancelled dialog that wrote to them would be noticed.
    CString name("alt.bk3"), path("unchanged");
    ui.QueueAnswer(FALSE);
    EXPECT_FALSE(ShowSaveFileDialog("Sicherungen (*.bk3)|*.bk3||", m_tmp.Path().c_str(), "bk3", name, path));
    EXPECT_EQ("alt.bk3", std::string(name));
    EXPECT_EQ("unchanged", std::string(path));
    char after[4096];
    ASSERT_TRUE(::getcwd(after, sizeof after));
    EXPECT_STREQ(before, after);

    // The answer is a full path. The dialog function hands it on whole in path and puts its last
    // part in name.
    ui.QueueAnswer(TRUE, (m_tmp.Path() + "/neu.bk3").c_str());
    EXPECT_TRUE(ShowOpenFileDialog("Sicherungen (*.bk3)|*.bk3||", m_tmp.Path().c_str(), name, path));
    EXPECT_EQ("neu.bk3", std::string(name));
    EXPECT_EQ(m_tmp.Path() + "/neu.bk3", std::string(path));
    ASSERT_TRUE(::getcwd(after, sizeof after));
    EXPECT_STREQ(before, after);

    auto calls = ui.TakeCalls();
    ASSERT_EQ(2u, calls.size());
    EXPECT_FALSE(calls[0].bOpen);
    EXPECT_EQ("bk3", std::string(calls[0].defaultExt));
    // The recorder keeps the name proposed when the dialog opened, which is why the old name is
    // here although name has changed since.
    EXPECT_EQ("alt.bk3", std::string(calls[0].path));
    EXPECT_EQ(m_tmp.Path(), std::string(calls[0].folder));
    EXPECT_TRUE(calls[1].bOpen);
}

TEST_F(FilesTest, ShellAndFolderChoice)
{
    CRecordingUiServices& ui = GetRecordingUiServices();
    EXPECT_TRUE(OpenWithShell("https://example.org/handbuch"));
    EXPECT_TRUE(OpenInNotepad("/tmp/export.txt"));
    // One answer is queued for two dialogs. The second finds none, counts as cancelled and returns
    // an empty string, yet it is still recorded as the fourth call.
    ui.QueueAnswer(TRUE, "/srv/zeit");
    EXPECT_EQ("/srv/zeit", std::string(BrowseForFolder()));
    EXPECT_EQ("", std::string(BrowseForFolder()));
    auto calls = ui.TakeCalls();
    ASSERT_EQ(4u, calls.size());
    EXPECT_EQ(UiCallKind::ShellOpen, calls[0].kind);
    EXPECT_EQ("https://example.org/handbuch", std::string(calls[0].text));
    EXPECT_EQ("/tmp/export.txt", std::string(calls[1].text));
    EXPECT_EQ(UiCallKind::ChooseFolder, calls[2].kind);
}

TEST(FileError, TextByTheLastError)
{
    EXPECT_EQ(
        "<strong>Dateifehler</strong><br>Beim Zugriff auf die Datei:<br>a.txt<br>ist ein Fehler aufgetreten."
        "<br><br>Datei nicht gefunden (Fehler Nr.2)",
        std::string(LastFileErrorText("a.txt", 2)));
    EXPECT_NE(std::string::npos,
              std::string(LastFileErrorText("a.txt", 5)).find("<br><br>Zugriff verweigert (Fehler Nr.5)"));
    // Number 32 has no text of its own: the place before the bracket stays empty, but the number
    // is still shown.
    EXPECT_NE(std::string::npos, std::string(LastFileErrorText("a.txt", 32)).find("<br><br> (Fehler Nr.32)"));
    GetRecordingUiServices().Reset();
    // Set directly before the call, because other calls in between could replace the last error.
    // ERROR_ACCESS_DENIED is the 5 expected below.
    SetLastError(ERROR_ACCESS_DENIED);
    ShowLastFileError("b.txt");
    auto calls = GetRecordingUiServices().TakeCalls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_NE(std::string::npos, std::string(calls[0].text).find("b.txt<br>"));
    EXPECT_NE(std::string::npos, std::string(calls[0].text).find("(Fehler Nr.5)"));

    // A file exception: its cause and its file name, in the same box.
    CFileException e(CFileException::badPath, -1, "c.txt");
    ShowFileExceptionError(e);
    // TakeCalls also empties the list, so the size of 1 below counts just the box of the
    // exception.
    calls = GetRecordingUiServices().TakeCalls();
    ASSERT_EQ(1u, calls.size());
    // The cause itself serves as the error number. The -1 given as the system's error does not
    // appear in the text.
    EXPECT_EQ(std::string(LastFileErrorText("c.txt", CFileException::badPath)), std::string(calls[0].text));
    EXPECT_EQ(UINT(MB_ICONEXCLAMATION), calls[0].type);
}

}  // namespace
