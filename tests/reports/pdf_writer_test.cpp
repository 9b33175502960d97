// The PDF writer's own back end: the bytes of the file (golden skeletons, xref offsets,
// ASCII85, escaping, numbers under a German locale), text placement by the DrawText flags, and
// files read back by independent readers (qpdf, pdfinfo, pdftotext, pdftoppm).
#include "core/ui/UiServices.h"
#include "reports/pagedoc/PageDocument.h"
#include "reports/pdf/PdfWriter.h"
#include "tests/platform_ui/PdfFiles.h"
#include "tests/platform_ui/TestApp.h"
#include "tests/reports/PdfPrintTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <clocale>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Golden(const char* name)
{
    return ReadBytes(std::string(QUENDAL_GOLDEN_DIR) + "/" + name);
}

// A writer on the own back end: the module folder is an empty one.
class OwnWriter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(empty.isValid());
        ASSERT_TRUE(dir.isValid());
        platform::ui::SetModuleFolderForTests(FromQString(empty.path()));
    }
    void TearDown() override { platform::ui::SetModuleFolderForTests(CString()); }

    // The content stream of a one-page document drawn by draw, without ASCII85.
    template <typename F>
    std::string Content(F draw, BOOL clip = FALSE)
    {
        CPdfWriter w;
        w.BeginDocument(595, 842);
        w.SetAscii85(FALSE);
        w.SetClipText(clip);
        draw(w);
        w.EndPage();
        w.EndDocument();
        const std::string& f = w.GetFileData();
        const size_t start = f.find("stream\r\n") + 8;
        return f.substr(start, f.find("endstream") - start);
    }
    CString Path(const char* name) { return FromQString(dir.filePath(QString::fromLatin1(name))); }

    QTemporaryDir empty;
    QTemporaryDir dir;
};

bool QpdfAccepts(const std::string& file)
{
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), QString::fromStdString(file)});
    return qpdf.waitForFinished(20000) && qpdf.exitCode() == 0;
}

// The golden files themselves are files that a reader accepts.
TEST(PdfGolden, ReadersAcceptTheGoldenFiles)
{
    for (const char* name : {"empty_page.pdf", "one_line.pdf", "one_line_a85.pdf"}) {
        const std::string file = std::string(QUENDAL_GOLDEN_DIR) + "/" + name;
        EXPECT_TRUE(QpdfAccepts(file)) << name;
        EXPECT_EQ(1, pdffiles::PageCount(QString::fromStdString(file))) << name;
    }
}

TEST_F(OwnWriter, EmptyDocumentIsTheOnePageSkeleton)
{
    CPageDocument doc;
    CPdfWriter w;
    doc.WritePdf(w, TRUE);
    EXPECT_FALSE(w.IsLibraryActive());
    EXPECT_EQ(Golden("empty_page.pdf"), w.GetFileData());
}

TEST_F(OwnWriter, OneLineGivesTheGoldenFileInBothEncodings)
{
    CPageDocument doc;
    doc.AddLine(100, 500, 1100, 500);
    for (const BOOL a85 : {FALSE, TRUE}) {
        CPdfWriter w;
        doc.WritePdf(w, a85);
        EXPECT_EQ(Golden(a85 ? "one_line_a85.pdf" : "one_line.pdf"), w.GetFileData()) << a85;
    }
}

// Every xref entry points at the line that opens its object, startxref at "xref", in files of
// several pages with and without ASCII85.
TEST_F(OwnWriter, CrossReferenceOffsetsPointAtTheirObjects)
{
    CPageDocument doc;
    for (int page = 0; page < 3; ++page) {
        if (page) doc.AddPageBreak();
        doc.AddText("Seite (x) \\ Ä", CRect(100, 100, 1000, 200), DT_SINGLELINE, 10, page == 1, 0);
        doc.AddFilledRect(100, 300, 500, 600, RGB(200, 10, 10));
    }
    for (const BOOL a85 : {FALSE, TRUE}) {
        CPdfWriter w;
        doc.WritePdf(w, a85);
        const std::string& f = w.GetFileData();
        const size_t xref = f.find("\r\nxref\r\n") + 2;
        ASSERT_NE(std::string::npos, xref);
        const size_t sx = f.find("startxref\r\n");
        EXPECT_EQ(std::to_string(xref), f.substr(sx + 11, f.find("\r\n", sx + 11) - sx - 11));
        std::istringstream table(f.substr(xref));
        std::string word;
        int first = 0, count = 0;
        table >> word >> first >> count;
        EXPECT_EQ(13, count);  // 3 pages: objects 1-12 and the free entry
        EXPECT_NE(std::string::npos, f.find("/Size 13\r\n"));
        const std::string entries = f.substr(f.find("65535 f\r\n", xref) + 9);
        for (int n = 1; n < count; ++n) {
            const std::string entry = entries.substr(static_cast<size_t>(n - 1) * 20, 20);
            EXPECT_EQ(" 00000 n\r\n", entry.substr(10));
            const size_t offset = std::stoul(entry.substr(0, 10));
            const std::string opening = std::to_string(n) + " 0 obj\r\n";
            EXPECT_EQ(opening, f.substr(offset, opening.size())) << "object " << n << " a85 " << a85;
        }
    }
}

TEST(PdfStream, Ascii85Vectors)
{
    const struct
    {
        std::string in, out;
    } cases[] = {
        {"", "~>"},
        {std::string(4, '\0'), "z~>"},
        {std::string(1, '\0'), "!!~>"},
        {std::string(5, '\0'), "z!!~>"},
        {"Man ", "9jqo^~>"},
        {"sure.", "F*2M7/c~>"},
        {"\xff\xff\xff\xff", "s8W-!~>"},
    };
    for (const auto& c : cases) {
        CPdfStream s;
        s.EncodeAscii85(c.in.data(), static_cast<int>(c.in.size()));
        EXPECT_EQ(c.out, s.GetData()) << c.in.size();
    }
}

TEST(PdfWriterColor, ComponentsHaveTwoDecimals)
{
    const struct
    {
        int c;
        double v;
    } cases[] = {{255, 1.0}, {254, 0.99}, {128, 0.5}, {1, 0.0}, {0, 0.0}, {64, 0.25}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.v, ColorComponentToPdf(c.c)) << c.c;
}

TEST_F(OwnWriter, DrawingOperatorsAndTheirNumbers)
{
    EXPECT_EQ("1.00 1.00 1.00 RG\r\n10 0 m\r\n20 842 l\r\nS\r\n", Content([](CPdfWriter& w) {
                  w.SetLineColor(RGB(255, 255, 255));
                  w.DrawLine(10, 900, 20, 0, 3);  // below the page: y 0, never negative
              }));
    EXPECT_EQ("0.00 0.50 0.00 rg\r\n1.00 0.00 0.00 rg\r\n10 732 90 100 re\r\nf\r\n0.00 0.50 0.00 rg\r\n"
              "10 732 90 100 re\r\nS\r\n",
              Content([](CPdfWriter& w) {
                  w.SetTextColor(RGB(0, 128, 0));
                  w.FillRect(CRect(10, 10, 100, 110), RGB(255, 0, 0));  // the text colour comes back
                  w.DrawRect(CRect(10, 10, 100, 110));
              }));
}

TEST_F(OwnWriter, TextIsEscapedAndWrittenInItsBytes)
{
    const std::string c = Content([](CPdfWriter& w) {
        w.SelectFont(1, 12);
        CRect r(50, 100, 500, 120);
        w.DrawText("a(b)c\\d \xc4\xdf", r, DT_SINGLELINE);
    });
    EXPECT_EQ("BT\r\n/F1 12 Tf\r\n50 730 Td\r\n(a\\(b\\)c\\\\d \xc4\xdf) Tj\r\nET\r\n", c);
}

// Numbers go into the file with a point also while the C library's locale is German.
TEST_F(OwnWriter, NumbersKeepTheirPointUnderAGermanLocale)
{
    const std::string old = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(nullptr, std::setlocale(LC_ALL, "de_DE.UTF-8"));
    const std::string c = Content([](CPdfWriter& w) { w.SetTextColor(RGB(128, 64, 255)); });
    std::setlocale(LC_ALL, old.c_str());
    EXPECT_EQ("0.50 0.25 1.00 rg\r\n", c);
}

// Where a line of text starts (its "x y Td"), by the flags and the clip.
TEST_F(OwnWriter, TextPlacementByTheFlags)
{
    // At 10 pt "Wo" is (944 + 556) / 100 = 15 points wide, "MMMM" 33; the rectangle's upper
    // edge lies at 842 - 100 = 742, the baseline a font size below.
    struct Case
    {
        const char* text;
        int font;
        CRect rect;
        UINT format;
        BOOL clip;
        std::string expected;  // the Td operands and the shown text
    };
    const Case cases[] = {
        {"Wo", 0, CRect(100, 100, 200, 140), DT_SINGLELINE, FALSE, "100 732 Td\r\n(Wo)"},
        {"Wo", 0, CRect(100, 100, 200, 140), DT_SINGLELINE | DT_RIGHT, FALSE, "185 732 Td\r\n(Wo)"},
        {"Wo", 0, CRect(100, 100, 200, 140), DT_SINGLELINE | DT_CENTER, FALSE, "142 732 Td\r\n(Wo)"},
        // Vertically centred: the upper edge comes down by (40 - 10) / 2.
        {"Wo", 0, CRect(100, 100, 200, 140), DT_SINGLELINE | DT_VCENTER, FALSE, "100 717 Td\r\n(Wo)"},
        // Wider than its rectangle, right-aligned: starts at the left edge.
        {"MMMM", 0, CRect(100, 100, 120, 140), DT_SINGLELINE | DT_RIGHT, FALSE, "100 732 Td\r\n(MMMM)"},
        // With the clip: cut from the end until it fits, at least one character kept.
        {"MMMM", 0, CRect(100, 100, 120, 140), DT_SINGLELINE, TRUE, "100 732 Td\r\n(MM)"},
        {"MMMM", 0, CRect(100, 100, 101, 140), DT_SINGLELINE, TRUE, "100 732 Td\r\n(M)"},
        // Bold text is measured with the bold widths: "iiii" is 4 x 222 = 8 regular, 4 x 278 =
        // 11 bold, so centred in 100 points it starts at 44, not 46.
        {"iiii", 1, CRect(0, 100, 100, 140), DT_SINGLELINE | DT_CENTER, FALSE, "44 732 Td\r\n(iiii)"},
        {"iiii", 0, CRect(0, 100, 100, 140), DT_SINGLELINE | DT_CENTER, FALSE, "46 732 Td\r\n(iiii)"},
    };
    for (const Case& c : cases) {
        const std::string content = Content(
            [&](CPdfWriter& w) {
                w.SelectFont(c.font, 10);
                CRect r = c.rect;
                w.DrawText(c.text, r, c.format);
            },
            c.clip);
        EXPECT_NE(std::string::npos, content.find(c.expected)) << c.text << " " << c.format << "\n" << content;
    }
}

TEST_F(OwnWriter, SeveralLinesWrapAtBlanksAndLineFeeds)
{
    CPdfWriter w;
    w.BeginDocument(595, 842);
    w.SelectFont(0, 10);
    CStringArray lines;
    // "aaaa" is 22 points at 10 pt, a blank 2.
    EXPECT_EQ(3, w.WrapText("aaaa aaaa aaaa\nb", 50, lines, TRUE));
    EXPECT_EQ(CString("aaaa aaaa"), lines[0]);
    EXPECT_EQ(CString("aaaa"), lines[1]);
    EXPECT_EQ(CString("b"), lines[2]);
    EXPECT_EQ(2, w.WrapText("aaaa aaaa aaaa\nb", 50, lines, FALSE));
    // A first word wider than the line stands alone, with no empty line above it.
    EXPECT_EQ(2, w.WrapText("aaaaaaaaaaaa b", 20, lines, TRUE));
    EXPECT_EQ(CString("aaaaaaaaaaaa"), lines[0]);

    // Lines 12 points apart; the clip draws as many as fit, at least one; CALCRECT measures.
    CRect r(0, 0, 100, 30);
    EXPECT_EQ(36, w.DrawText("a\nb\nc", r, 0));
    w.SetClipText(TRUE);
    EXPECT_EQ(24, w.DrawText("a\nb\nc", r, 0));
    CRect low(0, 0, 100, 5);
    EXPECT_EQ(12, w.DrawText("a\nb\nc", low, 0));
    CRect calc(10, 0, 10, 100);
    EXPECT_EQ(24, w.DrawText("aaaa\nb", calc, DT_CALCRECT | DT_WORDBREAK));
    EXPECT_EQ(10 + 22, calc.right);
}

TEST_F(OwnWriter, EmptyPagesAreDropped)
{
    CPageDocument doc;
    doc.AddLine(0, 0, 100, 100);
    doc.AddPageBreak();
    doc.AddPageBreak();
    doc.AddText("drei", CRect(100, 100, 900, 200), DT_SINGLELINE, 10, FALSE, 0);
    CPdfWriter w;
    doc.WritePdf(w, TRUE);
    EXPECT_EQ(2, w.GetPageCount());
    EXPECT_NE(std::string::npos, w.GetFileData().find("/Count 2\r\n"));
}

// A printout saved and read back by other programs: structure, pages, size, text with umlauts
// and escaped characters, and the colour of a filled rectangle.
TEST_F(OwnWriter, SavedFileReadsBackInOtherReaders)
{
    CPageDocument doc;
    doc.AddText("Müller (Büro) C:\\Daten", CRect(200, 200, 2000, 300), DT_SINGLELINE, 12, FALSE, 0);
    doc.AddFilledRect(1000, 1000, 1400, 1400, RGB(0, 0, 255));
    doc.AddPageBreak();
    doc.AddText("Größe", CRect(200, 200, 2000, 300), DT_SINGLELINE | DT_CENTER, 14, TRUE, 0);
    const CString path = Path("liste.pdf");
    ASSERT_TRUE(doc.SavePdf(path, FALSE));
    const QString file = QString::fromUtf8(path.GetString());

    EXPECT_TRUE(QpdfAccepts(path.GetString()));
    EXPECT_EQ(2, pdffiles::PageCount(file));
    EXPECT_EQ(QSize(595, 842), pdffiles::PageSize(file));
    EXPECT_TRUE(pdffiles::PageText(file, 1).contains(QStringLiteral("Müller (Büro) C:\\Daten")));
    EXPECT_TRUE(pdffiles::PageText(file, 2).contains(QStringLiteral("Größe")));

    // 72 dpi: the rectangle covers points 283-396; its middle is blue, outside white.
    const QString prefix = dir.filePath(QStringLiteral("probe"));
    QProcess ppm;
    ppm.start(QStringLiteral("pdftoppm"),
              {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
               QStringLiteral("1"), QStringLiteral("-png"), QStringLiteral("-singlefile"), file, prefix});
    ASSERT_TRUE(ppm.waitForFinished(20000));
    const QImage image(prefix + QStringLiteral(".png"));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(qRgb(0, 0, 255), image.pixel(340, 340) | 0xFF000000u);
    EXPECT_EQ(qRgb(255, 255, 255), image.pixel(340, 450) | 0xFF000000u);
}

// A file of several write pieces: the saved bytes are the file assembled in memory, and its
// cross references hold across the pieces' seams.
TEST_F(OwnWriter, LargeFileIsSavedAsAssembled)
{
    CPageDocument doc;
    for (int page = 0; page < 60; ++page) {
        if (page) doc.AddPageBreak();
        for (int row = 0; row < 400; ++row)
            doc.AddText(("Zeile " + std::to_string(page * 400 + row)).c_str(), CRect(100, 50 + row * 7, 1000, 57 + row * 7),
                        DT_SINGLELINE, 8, row % 2, 0);
    }
    CPdfWriter w;
    doc.WritePdf(w, TRUE);
    const CString path = Path("gross.pdf");
    ASSERT_TRUE(w.SaveToFile(path));
    const std::string saved = ReadBytes(path.GetString());
    EXPECT_GT(saved.size(), 3u << 19);  // two pieces and more
    EXPECT_TRUE(saved == w.GetFileData()) << saved.size() << " " << w.GetFileData().size();
    EXPECT_TRUE(QpdfAccepts(path.GetString()));
}

// A file that cannot be written tells the user and answers FALSE; the old file stays.
TEST_F(OwnWriter, SaveFailuresAreReported)
{
    CUiServices* old = SetUiServices(nullptr);
    GetRecordingUiServices().Reset();
    CPageDocument doc;
    doc.AddLine(0, 0, 10, 10);
    EXPECT_FALSE(doc.SavePdf(Path("fehlt/liste.pdf"), FALSE));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("ordner.pdf")));
    EXPECT_FALSE(doc.SavePdf(Path("ordner.pdf"), FALSE));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("ordner.pdf"))).isDir());
    const auto calls = GetRecordingUiServices().TakeCalls();
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ(UiCallKind::ShowMessageBox, calls[0].kind);
    EXPECT_NE(-1, calls[0].text.Find("liste.pdf")) << calls[0].text.GetString();
    EXPECT_EQ(UiCallKind::ShowMessageBox, calls[1].kind);
    EXPECT_NE(-1, calls[1].text.Find("ordner.pdf")) << calls[1].text.GetString();
    EXPECT_TRUE(pdffiles::Names(dir.path()).isEmpty());  // no temporary file stays behind
    SetUiServices(old == &GetRecordingUiServices() ? nullptr : old);
}

// The save dialog proposes "Dokument" with PDF files; cancelling writes nothing.
TEST_F(OwnWriter, SaveDialogOffersPdfAndCancelWritesNothing)
{
    CUiServices* old = SetUiServices(nullptr);
    GetRecordingUiServices().Reset();
    CPageDocument doc;
    doc.AddLine(0, 0, 10, 10);
    GetRecordingUiServices().QueueAnswer(FALSE);
    EXPECT_FALSE(doc.SavePdf("Dokument", TRUE));
    GetRecordingUiServices().QueueAnswer(TRUE, Path("Dokument.pdf"));
    EXPECT_TRUE(doc.SavePdf("Dokument", TRUE));
    const auto calls = GetRecordingUiServices().TakeCalls();
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ(UiCallKind::FileDialog, calls[0].kind);
    EXPECT_FALSE(calls[0].bOpen);
    EXPECT_NE(-1, calls[0].filter.Find("*.pdf"));
    EXPECT_EQ(CString("pdf"), calls[0].defaultExt);
    EXPECT_NE(-1, calls[0].path.Find("Dokument"));
    EXPECT_EQ("%PDF-1.4\r\n", ReadBytes(Path("Dokument.pdf").GetString()).substr(0, 10));
    SetUiServices(old == &GetRecordingUiServices() ? nullptr : old);
}

}  // namespace
