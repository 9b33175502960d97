// The import dialog as a user works it: the stored file's fields read at once, the assignment
// enabling the start, the import and its report, and a file with nothing after its header.
#include "core/lang/Language.h"
#include "core/lang/LanguageTable.h"
#include "core/records/ZeitItem.h"
#include "core/ui/UiServices.h"
#include "controls/markup/NewHtmlCtrl.h"
#include "controls/messagebox/MessageBox.h"
#include "controls/messagebox/MessageBoxIds.h"
#include "controls/messagebox/MyMessageBoxDlg.h"
#include "reports/exchange/ImportDlg.h"
#include "tests/controls/ModalSteps.h"
#include "tests/core/records/DataFolderFixture.h"
#include "tests/platform_ui/TestApp.h"
#include "tests/platform_ui/TestWindows.h"

#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>
#include <filesystem>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

class ImportDialog : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        m_old = SetUiServices(nullptr);
        GetRecordingUiServices().Reset();
    }
    void TearDown() override
    {
        EndOpenDialogs();
        ExpectNoStepWaiting();
        GetRecordingUiServices().Reset();
        SetUiServices(m_old == &GetRecordingUiServices() ? nullptr : m_old);
        DataFolderTest::TearDown();
    }
    CUiServices* m_old = nullptr;
};

TEST_F(ImportDialog, ReadsTheFieldsAtOnceAndImportsWhenTheColumnsAreAssigned)
{
    WriteData("export.txt", "DATUM_VON;DATUM_BIS;ZEIT_VON;ZEIT_BIS;STUNDENLOHN;NOTIZ;PAUSE\r\n"
                            "04.06.2012;04.06.2012;08:00 Uhr;16:30 Uhr;12,50 EUR;Büro;30\r\n"
                            "05.06.2012;05.06.2012;08:00 Uhr;12:00 Uhr;;;0\r\n"
                            "kaputt\r\n");
    CImportDlg dialog;
    dialog.m_nMitarbeiterId = 4;
    dialog.m_strMitarbeiter = "Hans Müller (1)";
    dialog.m_strFile = DataPath("export.txt").c_str();
    bool startEnabledBefore = true, startEnabledAfter = false, cardHidden = false;
    int names = 0;
    Later([&] {
        // The posted "Weiter >>" has read the field names by the time the loop runs this.
        PumpUntil([&] { return ::IsWindowVisible(::GetDlgItem(ActiveDialog(), IDC_IMPORT_START)) != FALSE; });
        HWND h = ActiveDialog();
        auto combo = [&](int id) { return static_cast<CComboBox*>(CWnd::FromHandle(::GetDlgItem(h, id))); };
        names = combo(1113)->GetCount();
        startEnabledBefore = ::IsWindowEnabled(::GetDlgItem(h, IDC_IMPORT_START)) != FALSE;
        cardHidden = !::IsWindowVisible(::GetDlgItem(h, 1032));
        const int ids[6] = {1113, 1114, 1115, 1116, 1030, 1021};
        for (int i = 0; i < 6; ++i) {
            combo(ids[i])->SetCurSel(i);
            ::SendMessage(h, WM_COMMAND, MAKEWPARAM(ids[i], CBN_SELCHANGE), reinterpret_cast<LPARAM>(::GetDlgItem(h, ids[i])));
        }
        startEnabledAfter = ::IsWindowEnabled(::GetDlgItem(h, IDC_IMPORT_START)) != FALSE;
        Render(h).save(QDir::current().filePath(QStringLiteral("import_dialog.png")));
        ClickItem(h, IDC_IMPORT_START);
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(7, names);
    EXPECT_FALSE(startEnabledBefore);
    EXPECT_TRUE(startEnabledAfter);
    EXPECT_TRUE(cardHidden);
    EXPECT_EQ(2, dialog.m_result.stored);
    EXPECT_EQ(CDate(4, 6, 2012), dialog.m_dateEarliest);
    EXPECT_EQ(4, dialog.m_nColumns[4]);
    std::vector<CString> boxes;
    for (const UiCall& call : GetRecordingUiServices().TakeCalls())
        if (call.kind == UiCallKind::ShowMessageBox) boxes.push_back(call.text);
    ASSERT_EQ(2u, boxes.size());
    EXPECT_NE(-1, boxes[0].Find("Es wurden 2 Arbeitszeit-Einträge"));
    EXPECT_NE(-1, boxes[1].Find("(Zeile 4)")) << boxes[1];
    CZeitItem z;
    ASSERT_TRUE(z.GetNext());
    EXPECT_EQ(30, z.m_nBreak);
}

TEST_F(ImportDialog, AHeaderAloneCancelsAndAnUnknownFormatIsTold)
{
    WriteData("header.txt", "a;b;c;d\r\n");
    WriteData("plain.txt", "nur Text\r\n1 2 3\r\n");
    CImportDlg dialog;
    dialog.m_nMitarbeiterId = 4;
    for (int i = 0; i < 4; ++i) dialog.m_nColumns[i] = i;
    dialog.m_strFile = DataPath("plain.txt").c_str();
    bool assignmentShown = true, startEnabled = false;
    Later([&] {
        PumpUntil([] { return !GetRecordingUiServices().GetCalls().empty(); });
        HWND h = ActiveDialog();
        assignmentShown = ::IsWindowVisible(::GetDlgItem(h, 1113)) != FALSE;
        // Another file: its fields are read, then the import finds no line after the header.
        ::SetDlgItemText(h, IDC_IMPORT_FILE, DataPath("header.txt").c_str());
        ClickItem(h, IDC_IMPORT_READ);
        const int ids[4] = {1113, 1114, 1115, 1116};
        for (int i = 0; i < 4; ++i) {
            static_cast<CComboBox*>(CWnd::FromHandle(::GetDlgItem(h, ids[i])))->SetCurSel(i);
            ::SendMessage(h, WM_COMMAND, MAKEWPARAM(ids[i], CBN_SELCHANGE), reinterpret_cast<LPARAM>(::GetDlgItem(h, ids[i])));
        }
        startEnabled = ::IsWindowEnabled(::GetDlgItem(h, IDC_IMPORT_START)) != FALSE;
        ClickItem(h, IDC_IMPORT_START);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_FALSE(assignmentShown);
    EXPECT_TRUE(startEnabled);
    const auto calls = GetRecordingUiServices().TakeCalls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_NE(-1, calls[0].text.Find("Import nicht möglich"));
    CZeitItem z;
    EXPECT_FALSE(z.GetNext());
}

// Runs the dialog on the file with the assignment given and starts the import as the user does;
// the texts of the boxes it showed.
std::vector<CString> ImportWith(const std::string& path, const int (&columns)[kImportColumns], ImportResult& result,
                                size_t* fieldNames = nullptr)
{
    CImportDlg dialog;
    dialog.m_nMitarbeiterId = 4;
    dialog.m_strFile = path.c_str();
    std::copy(std::begin(columns), std::end(columns), dialog.m_nColumns);
    Later([&] {
        HWND h = ActiveDialog();
        PumpUntil([&] { return ::IsWindowVisible(::GetDlgItem(h, IDC_IMPORT_START)) != FALSE; });
        ClickItem(h, IDC_IMPORT_START);
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    result = dialog.m_result;
    if (fieldNames) *fieldNames = dialog.m_arrFieldNames.size();
    std::vector<CString> boxes;
    for (const UiCall& call : GetRecordingUiServices().TakeCalls())
        if (call.kind == UiCallKind::ShowMessageBox) boxes.push_back(call.text);
    return boxes;
}

// A file with CR alone at its line ends is read line by line (not as a header alone that closes
// the dialog without a word), and the report names the character set the file was read in.
TEST_F(ImportDialog, ACrOnlyFileIsImportedAndTheReportNamesTheCharacterSet)
{
    WriteData("mac.txt", "DATUM_VON;DATUM_BIS;ZEIT_VON;ZEIT_BIS;STUNDENLOHN;NOTIZ\r"
                         "04.06.2012;04.06.2012;08:00 Uhr;16:30 Uhr;;B\xFCro\r"
                         "05.06.2012;05.06.2012;08:00 Uhr;12:00 Uhr;;Lager\r");
    const int columns[kImportColumns] = {0, 1, 2, 3, 4, 5, -1};
    ImportResult result;
    size_t names = 0;
    const std::vector<CString> boxes = ImportWith(DataPath("mac.txt"), columns, result, &names);
    EXPECT_EQ(6u, names);
    EXPECT_EQ(2, result.stored);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_NE(-1, boxes[0].Find("Es wurden 2 Arbeitszeit-Eintr")) << boxes[0];
    EXPECT_NE(-1, boxes[0].Find("Zeichensatz Windows-1252")) << boxes[0];
}

// The assignment kept from the last import shows again once the file's fields are read, also when
// the kept file is gone and the user types the path of another one.
TEST_F(ImportDialog, TheStoredAssignmentShowsAgainWithTheFieldsOfTheFile)
{
    for (const char* name : {"export.txt", "andere.txt"})
        WriteData(name, std::string("DATUM_VON;DATUM_BIS;ZEIT_VON;ZEIT_BIS;STUNDENLOHN;NOTIZ;PAUSE\r\n") +
                            (name[0] == 'e' ? "04.06.2012;04.06.2012" : "05.06.2012;05.06.2012") +
                            ";08:00 Uhr;16:30 Uhr;12,50 EUR;Büro;30\r\n");
    const int stored[kImportColumns] = {0, 1, 2, 3, 4, 5, -1};
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "kept file gone, another typed" : "kept file");
        GetRecordingUiServices().Reset();
        CImportDlg dialog;
        dialog.m_nMitarbeiterId = 4;
        dialog.m_strFile = DataPath(gone ? "weg.txt" : "export.txt").c_str();
        std::copy(std::begin(stored), std::end(stored), dialog.m_nColumns);
        int shown[6] = {};
        bool startEnabled = false;
        Later([&] {
            HWND h = ActiveDialog();
            if (gone) {
                PumpUntil([] { return !GetRecordingUiServices().GetCalls().empty(); });  // the file error
                ::SetDlgItemText(h, IDC_IMPORT_FILE, DataPath("andere.txt").c_str());
                ClickItem(h, IDC_IMPORT_READ);
            }
            PumpUntil([&] { return ::IsWindowVisible(::GetDlgItem(h, IDC_IMPORT_START)) != FALSE; });
            const int ids[6] = {1113, 1114, 1115, 1116, 1030, 1021};
            for (int i = 0; i < 6; ++i)
                shown[i] = static_cast<int>(::SendMessage(::GetDlgItem(h, ids[i]), CB_GETCURSEL, 0, 0));
            startEnabled = ::IsWindowEnabled(::GetDlgItem(h, IDC_IMPORT_START)) != FALSE;
            ClickItem(h, startEnabled ? IDC_IMPORT_START : IDCANCEL);
        });
        EXPECT_EQ(IDOK, dialog.DoModal());
        for (int i = 0; i < 6; ++i) EXPECT_EQ(stored[i], shown[i]) << i;
        EXPECT_TRUE(startEnabled);
        EXPECT_EQ(1, dialog.m_result.stored);
        for (int i = 0; i < kImportColumns; ++i) EXPECT_EQ(stored[i], dialog.m_nColumns[i]) << i;
    }
}

// An import file of 3000 lines with every other line refused, and the list of those lines. The
// lines read lie on days of their own.
std::string ManyRefused()
{
    std::string many = "DATUM_VON;DATUM_BIS;ZEIT_VON;ZEIT_BIS;STUNDENLOHN;NOTIZ\r\n";
    for (int i = 0; i < 3000; ++i) {
        const std::string day = std::to_string(1 + i % 28) + "." + std::to_string(1 + i / 28 % 12) + "." +
                                std::to_string(2000 + i / 336);
        many += "kaputt\r\n" + day + ";" + day + ";08:00;" + std::to_string(10 + i % 10) + ":" +
                std::to_string(10 + i / 10 % 50) + ";;n" + std::to_string(i) + "\r\n";
    }
    return many;
}

std::string ManyRefusedList()
{
    std::string expected;
    for (int i = 0; i < 3000; ++i) expected += std::to_string(2 + 2 * i) + "\r\n";
    return expected;
}

// Fields assigned wrongly: not one line is read, and the one box says so first, naming the lines;
// it does not say first that there was nothing new. Every refused line is named, the sixth and
// later ones too; a list too long for the box is written beside the file and the box says where.
TEST_F(ImportDialog, EveryRefusedLineIsNamedAndNoLineReadIsSaidFirstInOneBox)
{
    std::string text = "DATUM_VON;DATUM_BIS;ZEIT_VON;ZEIT_BIS;STUNDENLOHN;NOTIZ\r\n";
    for (int day = 1; day <= 17; ++day)
        text += (day < 10 ? "0" : "") + std::to_string(day) + ".06.2012;" + (day < 10 ? "0" : "") +
                std::to_string(day) + ".06.2012;08:00 Uhr;16:30 Uhr;;B\xFCro\r\n";
    WriteData("export.txt", text);
    ImportResult result;
    const int swapped[kImportColumns] = {2, 3, 0, 1, 4, 5, -1};  // dates and times exchanged
    std::vector<CString> boxes = ImportWith(DataPath("export.txt"), swapped, result);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_NE(-1, boxes[0].Find("keine Zeile gelesen")) << boxes[0];
    EXPECT_NE(-1, boxes[0].Find("Keine der 17 Zeilen")) << boxes[0];
    EXPECT_NE(-1, boxes[0].Find("(Zeile 2-18)")) << boxes[0];
    EXPECT_EQ(-1, boxes[0].Find("keine neuen")) << boxes[0];
    const CString noLineRead = boxes[0];

    // Two lines read, eight refused here and there: all eight named.
    std::string mixed = "DATUM_VON;DATUM_BIS;ZEIT_VON;ZEIT_BIS;STUNDENLOHN;NOTIZ\r\n";
    for (int line = 2; line <= 11; ++line)
        mixed += line == 4 || line == 10 ? "04.06.2012;04.06.2012;0" + std::to_string(line - 2) + ":00;0" +
                                               std::to_string(line - 2) + ":30;;x\r\n"
                                         : "kaputt\r\n";
    WriteData("mixed.txt", mixed);
    const int right[kImportColumns] = {0, 1, 2, 3, 4, 5, -1};
    boxes = ImportWith(DataPath("mixed.txt"), right, result);
    EXPECT_EQ(2, result.stored);
    ASSERT_EQ(2u, boxes.size());
    EXPECT_NE(-1, boxes[0].Find("Es wurden 2 Arbeitszeit-Eintr")) << boxes[0];
    EXPECT_NE(-1, boxes[1].Find("8 Zeile(n)")) << boxes[1];
    EXPECT_NE(-1, boxes[1].Find("(Zeile 2-3, 5-9, 11)")) << boxes[1];

    // Every other line refused, 3000 of them: the box names those that fit and where the list of
    // all of them lies.
    WriteData("many.txt", ManyRefused());
    boxes = ImportWith(DataPath("many.txt"), right, result);
    ASSERT_EQ(2u, boxes.size());
    const std::string list = DataPath("many.txt") + kRefusedLinesSuffix;
    EXPECT_NE(-1, boxes[1].Find("(Zeile 2, 4, 6, ")) << boxes[1];
    EXPECT_NE(-1, boxes[1].Find(list.c_str())) << boxes[1];
    EXPECT_EQ(ManyRefusedList(), ReadData("many.txt.nicht-gelesen.txt"));

    // The box as the user sees it.
    LaterOn<CMyMessageBoxDlg>("the message box", [](CMyMessageBoxDlg& box) {
        EXPECT_TRUE(Render(box.m_hWnd).save(QDir::current().filePath(QStringLiteral("import_no_line_read.png"))));
        PressKey(Qt::Key_Return);
    });
    ::ShowMessageBox(noLineRead, MB_ICONINFORMATION);
    LaterOn<CMyMessageBoxDlg>("the message box", [](CMyMessageBoxDlg& box) {
        EXPECT_TRUE(Render(box.m_hWnd).save(QDir::current().filePath(QStringLiteral("import_many_refused.png"))));
        PressKey(Qt::Key_Return);
    });
    ::ShowMessageBox(boxes[1], MB_ICONINFORMATION);
}

// Lines refused for time the employee has already: a box of their own after the result names each
// with the time it claims.
TEST_F(ImportDialog, LinesOverTimeStoredAreNamedWithTheTimeTheyClaim)
{
    CZeitItem typed;
    typed.m_nEmployeeId = 4;
    typed.m_dateFrom = typed.m_dateTo = CDate(4, 6, 2012);
    typed.m_timeFrom = CTimeOfDay(8, 0);
    typed.m_timeTo = CTimeOfDay(12, 0);
    typed.SetNote("Inventur");
    ASSERT_TRUE(typed.Insert());
    WriteData("over.txt", "DATUM_VON;DATUM_BIS;ZEIT_VON;ZEIT_BIS;STUNDENLOHN;NOTIZ\r\n"
                          "04.06.2012;04.06.2012;09:00 Uhr;10:00 Uhr;;B\xFCro\r\n"
                          "05.06.2012;05.06.2012;08:00 Uhr;12:00 Uhr;;Lager\r\n"
                          "05.06.2012;05.06.2012;11:00 Uhr;13:00 Uhr;;Lager\r\n");
    const int right[kImportColumns] = {0, 1, 2, 3, 4, 5, -1};
    ImportResult result;
    const std::vector<CString> boxes = ImportWith(DataPath("over.txt"), right, result);
    EXPECT_EQ(1, result.stored);
    ASSERT_EQ(2u, boxes.size());
    EXPECT_NE(-1, boxes[0].Find("Es wurden 1 Arbeitszeit-Eintr")) << boxes[0];
    EXPECT_NE(-1, boxes[1].Find("2 Zeile(n) wurden nicht \xFC" "bernommen")) << boxes[1];
    EXPECT_NE(-1, boxes[1].Find("Zeile 2: \xFC" "berschneidet sich mit der Arbeitszeit vom 04.06.2012 08:00 Uhr bis "
                                "04.06.2012 12:00 Uhr (\x84Inventur\x93)"))
        << boxes[1];
    EXPECT_NE(-1, boxes[1].Find("Zeile 4: \xFC" "berschneidet sich mit Zeile 3")) << boxes[1];
    LaterOn<CMyMessageBoxDlg>("the message box", [](CMyMessageBoxDlg& box) {
        EXPECT_TRUE(Render(box.m_hWnd).save(QDir::current().filePath(QStringLiteral("import_clashing_lines.png"))));
        PressKey(Qt::Key_Return);
    });
    ::ShowMessageBox(boxes[1], MB_ICONINFORMATION);
    ExpectNoStepWaiting();
}

// Makes a folder take no new entry, even for root (the immutable flag), while it lives.
class CNoNewFiles
{
public:
    explicit CNoNewFiles(const std::string& folder) : m_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY))
    {
        int flags = 0;
        m_set = m_fd >= 0 && ::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                (flags |= FS_IMMUTABLE_FL, ::ioctl(m_fd, FS_IOC_SETFLAGS, &flags) == 0);
    }
    ~CNoNewFiles()
    {
        int flags = 0;
        if (m_set && ::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(m_fd, FS_IOC_SETFLAGS, &flags);
        }
        if (m_fd >= 0) ::close(m_fd);
    }
    bool IsSet() const { return m_set; }

private:
    int m_fd;
    bool m_set = false;
};

// The list of refused lines lies beside the import file, often in a shared exchange folder: it is
// a new file of the program's own, never written through a link (the firm's file the link names
// stays) nor over a file the program did not write (the next free name is taken; a file of
// numbers whose last line has no line end is not one of its lists), and again over its own
// earlier list; its name follows the language. Where the folder takes no file, the box names
// every line, and no file error comes first for a file the user never named.
TEST_F(ImportDialog, TheListOfRefusedLinesIsANewFileOfItsOwn)
{
    namespace fs = std::filesystem;
    const std::string folder = DataPath("austausch");
    fs::create_directory(folder);
    WriteData("austausch/zeiten.csv", ManyRefused());
    WriteData("austausch/Lohnliste.xlsx", "PK\x03\x04 Lohnliste M\xE4rz");
    fs::create_symlink("Lohnliste.xlsx", folder + "/zeiten.csv.nicht-gelesen.txt");
    WriteData("austausch/zeiten.csv.nicht-gelesen-2.txt", "12\r\nNotizen der Firma\r\n");
    WriteData("austausch/zeiten.csv.nicht-gelesen-3.txt", "4711\r\n4712");  // the firm's numbers, no line end
    const int right[kImportColumns] = {0, 1, 2, 3, 4, 5, -1};
    ImportResult result;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first import" : "again: over its own list");
        const std::vector<CString> boxes = ImportWith(folder + "/zeiten.csv", right, result);
        ASSERT_EQ(2u, boxes.size());
        EXPECT_NE(-1, boxes[1].Find((folder + "/zeiten.csv.nicht-gelesen-4.txt").c_str())) << boxes[1];
        EXPECT_EQ(ManyRefusedList(), ReadData("austausch/zeiten.csv.nicht-gelesen-4.txt"));
        EXPECT_EQ("PK\x03\x04 Lohnliste M\xE4rz", ReadData("austausch/Lohnliste.xlsx"));
        EXPECT_TRUE(fs::is_symlink(folder + "/zeiten.csv.nicht-gelesen.txt"));
        EXPECT_EQ("12\r\nNotizen der Firma\r\n", ReadData("austausch/zeiten.csv.nicht-gelesen-2.txt"));
        EXPECT_EQ("4711\r\n4712", ReadData("austausch/zeiten.csv.nicht-gelesen-3.txt"));
        EXPECT_FALSE(fs::exists(folder + "/zeiten.csv.nicht-gelesen-5.txt"));
    }

    // In English.
    WriteData("lang.ini", "item=.nicht-gelesen.txt##.not-read.txt\r\n");
    const int oldLanguage = CurrentLanguage();
    ASSERT_TRUE(GetLanguageTable().Load(DataPath("lang.ini").c_str()));
    CurrentLanguage(2);
    std::vector<CString> boxes = ImportWith(folder + "/zeiten.csv", right, result);
    CurrentLanguage(oldLanguage);
    GetLanguageTable().Clear();
    ASSERT_EQ(2u, boxes.size());
    EXPECT_NE(-1, boxes[1].Find((folder + "/zeiten.csv.not-read.txt").c_str())) << boxes[1];
    EXPECT_EQ(ManyRefusedList(), ReadData("austausch/zeiten.csv.not-read.txt"));

    // A folder that takes no new file.
    fs::remove(folder + "/zeiten.csv.nicht-gelesen-4.txt");
    const CNoNewFiles closed(folder);
    if (!closed.IsSet()) GTEST_SKIP() << "the folder cannot be closed to new files here (no immutable flag)";
    boxes = ImportWith(folder + "/zeiten.csv", right, result);
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ(-1, boxes[0].Find("Dateifehler")) << boxes[0];
    EXPECT_NE(-1, boxes[1].Find("5996, 5998, 6000)")) << "every line named";
    EXPECT_EQ(-1, boxes[1].Find("...")) << boxes[1];
    EXPECT_FALSE(fs::exists(folder + "/zeiten.csv.nicht-gelesen-4.txt"));

    // The box as the user sees it, read to its end by keys: Tab to the text, Ctrl+End.
    LaterOn<CMyMessageBoxDlg>("the message box", [](CMyMessageBoxDlg& box) {
        EXPECT_TRUE(Render(box.m_hWnd).save(QDir::current().filePath(QStringLiteral("import_every_refused.png"))));
        auto* page = dynamic_cast<CNewHtmlCtrl*>(
            CWnd::FromHandlePermanent(::GetDlgItem(box.m_hWnd, kMessageBoxPageId)));
        ASSERT_NE(page, nullptr);
        const QImage top = Render(page->m_hWnd);
        PressKey(Qt::Key_Tab);
        PressKey(Qt::Key_End, Qt::ControlModifier);
        EXPECT_GT(page->m_nScrollMax, 0);
        EXPECT_EQ(page->m_nScrollPos, page->m_nScrollMax);
        const QImage end = Render(page->m_hWnd);
        EXPECT_NE(top, end);
        EXPECT_TRUE(end.save(QDir::current().filePath(QStringLiteral("import_every_refused_end.png"))));
        PressKey(Qt::Key_Return);
        EndIfLeftOpen(box.m_hWnd, "the box after Enter");
    });
    EXPECT_EQ(IDOK, ::ShowMessageBox(boxes[1], MB_ICONINFORMATION));
}

}  // namespace
