/*
 * Drives CFileDialog and AfxChooseFolder through the real Qt dialogs and checks the helpers that
 * parse filters and append a default extension. Showing a dialog blocks the caller, so a test
 * first sets up a DialogDriver, then makes the call; the driver's callback runs while the dialog
 * is open, types names, answers message boxes and copies what it sees into locals that are checked
 * after the call returns. One test puts a hook in place of the dialog and looks at the request it
 * receives. The fixture supplies a temporary folder and resets the state that outlives a test:
 * hooks, current directory and quit request.
 */
#include "DialogDriver.h"
#include "TestApp.h"
#include "platform/ui/queue/internal/MessagePump.h"
#include "platform/ui/stddlg/StdDlgHooks.h"
#include "platform/ui/text/internal/QtText.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using platform::ui::FileFilterEntry;

// Gives each test its own folder with one file, alt.csv, and one empty subfolder, unter. The
// expected paths are built from folder, so no test depends on where the temporary directory lies.
class FileDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = platform::ui::FromQString(dir.path());
        char cwd[4096];
        // GetCurrentDirectory returns 0 on failure. The directory is saved because a dialog
        // without OFN_NOCHANGEDIR moves the whole process to the chosen folder.
        ASSERT_GT(GetCurrentDirectory(sizeof cwd, cwd), 0u);
        savedCwd = cwd;
        QFile f(dir.filePath(QStringLiteral("alt.csv")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        QDir(dir.path()).mkdir(QStringLiteral("unter"));
    }
    // The hook set by a test captures that test's locals by reference, and they are gone by now,
    // so the hooks are cleared before anything else runs. The current directory is put back while
    // dir still exists, as the temporary folder is removed only when the fixture itself is
    // destroyed.
    void TearDown() override
    {
        platform::ui::SetFileDialogHook(nullptr);
        platform::ui::SetFolderDialogHook(nullptr);
        SetCurrentDirectory(savedCwd);
        theTestApp().Reset();
        // A main window destroyed by a test asked the program to quit: later loops must run.
        PumpPending();
        // Comes after the pumping, so that a quit request raised by the messages just handled is
        // dropped too.
        platform::ui::ClearQuit();
    }
    QTemporaryDir dir;
    CString folder;
    CString savedCwd;
};

// Types a name into the dialog's name field and presses Enter.
void TypeAndAccept(QFileDialog* d, const QString& name)
{
    // Finds the field by the object name Qt gives it inside its own widget dialog; a native system
    // dialog would have no such child. The ASSERT leaves only this helper, so a caller carries on
    // after a failure here.
    auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
    QTest::keyClick(edit, Qt::Key_Return);
}

}  // namespace

// Parts separated by | are read in pairs, and an empty description ends the list. Within a pattern
// part ; separates the patterns and blanks around them go, so "*.txt; *.csv" gives two, while a
// description keeps its blanks, as "*.bk3 " shows. A description whose pattern is missing or empty
// yields no entry.
TEST(FileDialogFilter, PairsOfDescriptionAndPatternsUpToTheEnd)
{
    struct Case
    {
        const char* filter;
        std::vector<std::pair<CString, std::vector<CString>>> entries;
    };
    const Case cases[] = {
        {"Sicherungen (*.bk3)|*.bk3||", {{"Sicherungen (*.bk3)", {"*.bk3"}}}},
        {"Text|*.txt; *.csv|Alle Dateien|*.*||", {{"Text", {"*.txt", "*.csv"}}, {"Alle Dateien", {"*.*"}}}},
        {"*.bk3 | Backup-Datei ||", {{"*.bk3 ", {"Backup-Datei"}}}},  // as written: the pattern is a name
        {"A|*.a||B|*.b||", {{"A", {"*.a"}}}},                         // nothing after the end
        {"A|*.a|B", {{"A", {"*.a"}}}},                                // a description without pattern
        {"A|*.a", {{"A", {"*.a"}}}},                                  // no end
        {"Leer||", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        // The entries are turned into pairs so that one comparison covers count, order,
        // descriptions and patterns.
        std::vector<std::pair<CString, std::vector<CString>>> got;
        for (const FileFilterEntry& e : platform::ui::ParseFileDialogFilter(c.filter))
            got.emplace_back(e.description, e.patterns);
        EXPECT_EQ(got, c.entries);
    }
    // The zeros are part of the text, and the parser is given no length: the empty string after
    // the last pattern is its only sign to stop.
    const char zeroForm[] = "Text\0*.txt\0Alle\0*.*\0\0";
    const auto z = platform::ui::ParseZeroSeparatedFilter(zeroForm);
    ASSERT_EQ(z.size(), 2u);
    EXPECT_EQ(z[1].description, "Alle");
}

// Only the part after the last slash counts: the dot in "/d.x/liste" is no extension, so .csv is
// added. An extension given with its dot does not get a second one, a null or empty one changes
// nothing, and a path that ends in a slash has no name to extend.
TEST(FileDialogFilter, DefaultExtensionOnlyForANameWithoutOne)
{
    struct Case
    {
        const char* path;
        const char* ext;
        const char* result;
    };
    const Case cases[] = {
        {"/d/liste", "csv", "/d/liste.csv"},
        {"/d/liste", ".pdf", "/d/liste.pdf"},
        {"/d/liste.txt", "csv", "/d/liste.txt"},
        {"/d.x/liste", "csv", "/d.x/liste.csv"},
        {"/d/liste", "", "/d/liste"},
        {"/d/liste", nullptr, "/d/liste"},
        {"/d/", "csv", "/d/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::ui::AppendDefaultExtension(c.path, c.ext), c.result) << c.path;
}

TEST_F(FileDialog, SaveDialogAppendsTheExtensionAndAsksBeforeOverwriting)
{
    CFileDialog dlg(FALSE, "csv", "liste.csv", OFN_OVERWRITEPROMPT, "CSV-Datei (*.csv)|*.csv|Alle|*.*||");
    dlg.m_ofn.lpstrInitialDir = folder;
    QString shownFolder, shownFilter;
    QStringList shownFilters;
    bool fileMustExist = true;
    int prompts = 0;
    // Typing "alt" leads to alt.csv, which the fixture created, so the default extension must be
    // added before the check for an existing file. The first round answers No and the second Yes,
    // hence two prompts in all.
    DialogDriver<QFileDialog> driver([&](QFileDialog* d) {
        shownFolder = d->directory().path();
        shownFilter = d->selectedNameFilter();
        shownFilters = d->nameFilters();
        fileMustExist = d->fileMode() == QFileDialog::ExistingFile;
        // An existing name: the prompt comes; No keeps the dialog open.
        DialogDriver<QMessageBox> no([&](QMessageBox* box) {
            ++prompts;
            box->button(QMessageBox::No)->click();
        });
        TypeAndAccept(d, QStringLiteral("alt"));
        // Waits for the first prompt before the Yes driver exists; otherwise that driver could
        // answer the first prompt.
        ASSERT_TRUE(PumpUntil([&] { return prompts == 1; }));
        EXPECT_TRUE(d->isVisible());
        DialogDriver<QMessageBox> yes([&](QMessageBox* box) {
            ++prompts;
            box->button(QMessageBox::Yes)->click();
        });
        TypeAndAccept(d, QStringLiteral("alt"));
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(prompts, 2);
    EXPECT_EQ(shownFolder, dir.path());
    EXPECT_EQ(shownFilter, QStringLiteral("CSV-Datei (*.csv)"));
    // Qt reads the patterns from the last parentheses (and shows only what stands before them).
    EXPECT_EQ(shownFilters,
              QStringList({QStringLiteral("CSV-Datei (*.csv) (*.csv)"), QStringLiteral("Alle (*)")}));
    // A save dialog has to accept names that do not exist yet.
    EXPECT_FALSE(fileMustExist);
    EXPECT_EQ(dlg.GetPathName(), folder + "/alt.csv");
    EXPECT_EQ(dlg.GetFileName(), "alt.csv");
    EXPECT_EQ(dlg.GetFileExt(), "csv");
    EXPECT_EQ(dlg.GetFileTitle(), "alt");
    EXPECT_EQ(dlg.GetFolderPath(), folder);
    EXPECT_STREQ(dlg.m_ofn.lpstrFileTitle, "alt.csv");
    // Both offsets count from the start of lpstrFile. With a folder of 10 characters the slash is
    // at 10, the name starts at 11 and the extension, after the dot, at 15.
    EXPECT_EQ(CString(dlg.m_ofn.lpstrFile + dlg.m_ofn.nFileOffset), "alt.csv");
    EXPECT_EQ(CString(dlg.m_ofn.lpstrFile + dlg.m_ofn.nFileExtension), "csv");
    char cwd[4096];
    GetCurrentDirectory(sizeof cwd, cwd);
    EXPECT_EQ(CString(cwd), folder);  // as on Windows, without OFN_NOCHANGEDIR
}

TEST_F(FileDialog, OpenDialogWantsAnExistingFileAndRefusesANameOutsideCp1252)
{
    CFileDialog dlg(TRUE, nullptr, "*.csv", OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR, "CSV|*.csv||");
    dlg.m_ofn.lpstrInitialDir = folder;
    bool mustExist = false, open = false;
    QString typedAtFirst = QStringLiteral("?");
    int warnings = 0;
    DialogDriver<QFileDialog> driver([&](QFileDialog* d) {
        mustExist = d->fileMode() == QFileDialog::ExistingFile;
        open = d->acceptMode() == QFileDialog::AcceptOpen;
        typedAtFirst = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        // Makes a new driver for each expected warning. The callback holds it through a
        // unique_ptr, so it stays in place while the loop is pumped.
        const auto warnOnce = [&] {
            return std::make_unique<DialogDriver<QMessageBox>>([&](QMessageBox* box) {
                ++warnings;
                box->accept();
            });
        };
        auto first = warnOnce();
        TypeAndAccept(d, QStringLiteral("\u0100pfel.csv"));  // Ā: no cp1252 character
        ASSERT_TRUE(PumpUntil([&] { return warnings == 1; }));
        // The first refusal could also have come from the missing file. With the file created,
        // only the name's characters are left as a reason for the second warning.
        QFile(dir.filePath(QStringLiteral("\u0100pfel.csv"))).open(QIODevice::WriteOnly);
        auto second = warnOnce();
        TypeAndAccept(d, QStringLiteral("\u0100pfel.csv"));  // existing, and still refused
        ASSERT_TRUE(PumpUntil([&] { return warnings == 2; }));
        EXPECT_TRUE(d->isVisible());
        TypeAndAccept(d, QStringLiteral("alt.csv"));
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(mustExist);
    EXPECT_TRUE(open);
    EXPECT_EQ(typedAtFirst, QString());  // a wildcard name is no name
    EXPECT_EQ(dlg.GetPathName(), folder + "/alt.csv");
    char cwd[4096];
    GetCurrentDirectory(sizeof cwd, cwd);
    EXPECT_EQ(CString(cwd), savedCwd);  // OFN_NOCHANGEDIR
}

TEST_F(FileDialog, HookSeesTheRequestWithTheOwnerDisabledAndAPathTooLongCancels)
{
    CWnd main;
    ASSERT_TRUE(
        main.CreateEx(0, nullptr, "Main", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 80, nullptr, nullptr));
    // The dialogs below are built without a parent, so the owner seen by the hook has to come from
    // the application's main window.
    theTestApp().m_pMainWnd = &main;
    platform::ui::FileDialogRequest seen;
    // Starts as TRUE, so the later check for FALSE also proves that the hook ran.
    BOOL ownerEnabled = TRUE;
    // Has no extension on purpose: the .pdf in the result must be added after the hook returns.
    // The same hook also answers the second dialog.
    CString answer = folder + "/bericht";
    platform::ui::SetFileDialogHook([&](const platform::ui::FileDialogRequest& r, CString& chosen) {
        seen = r;
        ownerEnabled = ::IsWindowEnabled(main.m_hWnd);
        chosen = answer;
        return TRUE;
    });
    CFileDialog dlg(FALSE, "pdf", "bericht", OFN_OVERWRITEPROMPT, "PDF-Datei|*.pdf||");
    dlg.m_ofn.lpstrTitle = "Speichern";
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetPathName(), folder + "/bericht.pdf");
    EXPECT_EQ(seen.owner, main.m_hWnd);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(main.IsWindowEnabled());
    EXPECT_FALSE(seen.bOpen);
    EXPECT_EQ(seen.filter, "PDF-Datei|*.pdf||");
    EXPECT_EQ(seen.fileName, "bericht");
    EXPECT_EQ(seen.defaultExt, "pdf");
    EXPECT_EQ(seen.title, "Speichern");
    EXPECT_TRUE(seen.flags & OFN_OVERWRITEPROMPT);

    // A caller's buffer that cannot hold the path: cancelled, never a cut path.
    char small[8] = "x";
    // The answer is at least "/bericht", 8 characters and a terminator, so it can never fit into 8
    // bytes whatever the folder is. The old content "x" must survive.
    CFileDialog shortBuffer(TRUE);
    shortBuffer.m_ofn.lpstrFile = small;
    shortBuffer.m_ofn.nMaxFile = sizeof small;
    EXPECT_EQ(shortBuffer.DoModal(), IDCANCEL);
    EXPECT_STREQ(small, "x");
    // Destroyed by hand while the object is still alive; the quit request this causes is cleared
    // in TearDown.
    main.DestroyWindow();
}

TEST_F(FileDialog, FolderChoiceGivesTheChosenFolderAndCancelKeepsTheOld)
{
    // The string goes both ways: it names the folder the dialog starts in and receives the choice.
    CString chosen = folder;
    DialogDriver<QFileDialog> pick([&](QFileDialog* d) {
        EXPECT_EQ(d->fileMode(), QFileDialog::Directory);
        EXPECT_EQ(d->directory().path(), dir.path());
        // The dialog lists the folder from a thread of its own: the name typed must be listed.
        auto* model = d->findChild<QFileSystemModel*>();
        ASSERT_NE(nullptr, model);
        EXPECT_TRUE(PumpUntil([&] { return model->rowCount(model->index(dir.path())) > 0; }));
        TypeAndAccept(d, QStringLiteral("unter"));
    });
    // The escape is the cp1252 byte for ä. It ends at the h only because h is no hex digit; a
    // following letter from a to f would be read as part of it.
    ASSERT_TRUE(AfxChooseFolder(nullptr, "Ordner w\xE4hlen", chosen));
    EXPECT_EQ(chosen, folder + "/unter");

    CString kept = folder;
    DialogDriver<QFileDialog> cancel([](QFileDialog* d) { d->reject(); });
    // A null title is allowed here, and the string passed in must be left as it was when the user
    // cancels.
    EXPECT_FALSE(AfxChooseFolder(nullptr, nullptr, kept));
    EXPECT_EQ(kept, folder);
}
