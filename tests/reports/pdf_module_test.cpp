// The optional PDF module: loaded only from the program's folder, every writer call handed to
// it as the call table says, a module without every export left alone, and a file of its name
// in the base or data folder ignored.
#include "core/files/Folders.h"
#include "platform/ui/module/RuntimeModule.h"
#include "reports/pagedoc/PageDocument.h"
#include "reports/pdf/PdfWriter.h"
#include "tests/reports/PdfPrintTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& log)
{
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A line, a red filled rectangle and a bold text on page 1, an empty page 2, a text on page 3.
void Record(CPageDocument& doc)
{
    doc.AddLine(100, 500, 1100, 500);
    doc.AddFilledRect(1000, 1000, 1400, 1400, RGB(255, 0, 0));
    doc.AddText("Zeile", CRect(200, 200, 2000, 400), DT_SINGLELINE, 12, TRUE, 0);
    doc.AddPageBreak();
    doc.AddPageBreak();
    doc.AddText("drei", CRect(200, 200, 2000, 400), DT_SINGLELINE, 10, FALSE, 0);
}

class PdfModule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        platform::ui::SetModuleFolderForTests(QUENDAL_QUICKPDF_DIR);
        m_stub = ::LoadLibrary(kQuickPdfModuleName);
        ASSERT_TRUE(m_stub);
        m_takeLog = reinterpret_cast<const char* (*)()>(::GetProcAddress(m_stub, "StubTakeLog"));
        ASSERT_TRUE(m_takeLog);
        m_takeLog();
    }
    void TearDown() override
    {
        if (m_stub) ::FreeLibrary(m_stub);
        platform::ui::SetModuleFolderForTests(CString());
    }
    std::vector<std::string> TakeLog() { return Lines(m_takeLog()); }

    QTemporaryDir dir;
    HMODULE m_stub = nullptr;
    const char* (*m_takeLog)() = nullptr;
};

TEST_F(PdfModule, EveryWriterCallGoesToTheModule)
{
    CPageDocument doc;
    Record(doc);
    {
        CPdfWriter w;
        doc.WritePdf(w, TRUE);
        EXPECT_TRUE(w.IsLibraryActive());
        EXPECT_TRUE(w.GetFileData().empty());
    }
    const std::vector<std::string> expected = {
        "CreateLibrary",
        "SetPageSize 7 A4",
        "SetMeasurementUnits 7 0",
        "SetOrigin 7 0",
        "AddStandardFont 7 4",
        "AddStandardFont 7 5",
        "SetLineColor 7 0.00 0.00 0.00",
        "SetLineWidth 7 1",
        "DrawLine 7 28 701 311 701",
        "SetFillColor 7 1.00 0.00 0.00",
        "DrawBox 7 283 559 113 113 1",
        "SelectFont 7 105",  // the id the module gave the bold face (5)
        "SetTextSize 7 12",
        "SetTextColor 7 0.00 0.00 0.00",
        "DrawText 7 56 774 Zeile",  // the baseline a font size below the upper edge 842 - 56
        "NewPage 7",
        "NewPage 7",  // the empty middle page stays
        "SelectFont 7 104",
        "SetTextSize 7 10",
        "SetTextColor 7 0.00 0.00 0.00",
        "DrawText 7 56 776 drei",
        "ReleaseLibrary 7",
    };
    EXPECT_EQ(expected, TakeLog());
}

// The file name reaches the module in UTF-8; its failing save answers FALSE.
TEST_F(PdfModule, SaveHandsTheModuleAUtf8Path)
{
    CPageDocument doc;
    Record(doc);
    const CString path = FromQString(dir.path()) + "/Gr\xf6\xdf" "e.pdf";  // cp1252
    ASSERT_TRUE(doc.SavePdf(path, FALSE));
    const auto log = TakeLog();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ("SaveToFile 7 " + std::string(QFile::encodeName(dir.path()).constData()) + "/Gr\xc3\xb6\xc3\x9f" "e.pdf",
              log[log.size() - 2]);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Größe.pdf"))));

    auto saveAnswer = reinterpret_cast<void (*)(int)>(::GetProcAddress(m_stub, "StubSaveAnswer"));
    ASSERT_TRUE(saveAnswer);
    saveAnswer(0);
    CPdfWriter w;
    doc.WritePdf(w, TRUE);
    EXPECT_FALSE(w.SaveToFile(path));
    saveAnswer(1);
}

TEST_F(PdfModule, AModuleWithoutEveryExportIsNotUsed)
{
    platform::ui::SetModuleFolderForTests(QUENDAL_QUICKPDF_PARTIAL_DIR);
    CPageDocument doc;
    Record(doc);
    CPdfWriter w;
    doc.WritePdf(w, TRUE);
    EXPECT_FALSE(w.IsLibraryActive());
    EXPECT_EQ("%PDF-1.4\r\n", w.GetFileData().substr(0, 10));
    EXPECT_EQ(2, w.GetPageCount());
}

// The base and data folders can be written by other stations: a module there changes nothing.
TEST_F(PdfModule, AModuleInTheBaseOrDataFolderIsIgnored)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("daten")));
    const QString module = QStringLiteral(QUENDAL_QUICKPDF_DIR "/QuickPDFDLL0723.dll");
    ASSERT_TRUE(QFile::copy(module, dir.filePath(QStringLiteral("QuickPDFDLL0723.dll"))));
    ASSERT_TRUE(QFile::copy(module, dir.filePath(QStringLiteral("daten/QuickPDFDLL0723.dll"))));
    const CString oldBase = GetBaseFolder();
    SetBaseFolder(FromQString(dir.path()));
    const QString oldCurrent = QDir::currentPath();
    QDir::setCurrent(dir.path());
    platform::ui::SetModuleFolderForTests(FromQString(empty.path()));

    CPageDocument doc;
    Record(doc);
    CPdfWriter w;
    doc.WritePdf(w, TRUE);
    EXPECT_FALSE(w.IsLibraryActive());
    EXPECT_EQ("%PDF-1.4\r\n", w.GetFileData().substr(0, 10));

    QDir::setCurrent(oldCurrent);
    SetBaseFolder(oldBase);
    EXPECT_TRUE(TakeLog().empty());
}

}  // namespace
