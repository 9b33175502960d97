// The simple printouts of a report list on the PDF printer, read back with pdftotext: every row,
// the page header "Seite n/m" on each page, the footer row once, a range of rows, a printout into
// a job the caller started.
#include "controls/columnstrip/ColumnWnd.h"
#include "controls/lists/NewListCtrl3.h"
#include "core/ui/UiServices.h"
#include "reports/printjob/PrintJob.h"
#include "tests/platform_ui/PdfFiles.h"
#include "tests/platform_ui/TestApp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Each test starts with one list of a text and a number column, under a plain parent window, and
// with an environment variable that names a PDF in a fresh temporary folder as the print target. A
// test adds rows, prints, and then judges the result by the text of the finished pages and by the
// message boxes that the recording UI services noted. The variable and the recorder are shared by
// the whole process, so SetUp and TearDown both put them in order. Pages can only be read once the
// job has ended.
class SimpleListPrint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("liste.pdf"));
        ::setenv("QUENDAL_PRINT_TO_PDF", QFile::encodeName(file).constData(), 1);
        // Calls left from an earlier test would be counted by the checks on TakeCalls.
        GetRecordingUiServices().Reset();
        ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_OVERLAPPED, 0, 0, 600, 400, nullptr, nullptr));
        ASSERT_TRUE(list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 500, 300), &top, 10));
        list.SetColumnCount(2);
        list.SetColumn(0, "Name", LVCFMT_LEFT, kColText);
        list.SetColumn(1, "Stunden", LVCFMT_RIGHT, kColNumber);
    }
    void TearDown() override
    {
        ::unsetenv("QUENDAL_PRINT_TO_PDF");
        top.DestroyWindow();
        GetRecordingUiServices().Reset();
        theTestApp().Reset();
    }
    void Rows(int count)
    {
        // Three padded digits keep each name up to 999 from being part of another: unpadded, a
        // search for row 1 would also hit rows 10 to 19.
        for (int i = 0; i < count; ++i) {
            CString name;
            name.Format("Mitarbeiter%03d", i);
            const int row = list.AddItem(name, -1);
            // Row 2 alone carries mark-up, so a test needs at least three rows to see how it is
            // printed.
            list.SetCellText(row, 1, i == 2 ? "<red>8" : "8");
        }
    }
    // The text of every page.
    QStringList Pages() const
    {
        QStringList pages;
        // Pages count from 1 here, while the returned list counts from 0.
        for (int p = 1, n = pdffiles::PageCount(file); p <= n; ++p) pages << pdffiles::PageText(file, p);
        return pages;
    }

    QTemporaryDir dir;
    QString file;
    CWnd top;
    CNewListCtrl3 list;
    CColumnWnd strip;
};

TEST_F(SimpleListPrint, EveryRowWithThePageHeaderOnEachPageAndTheFooterAfterTheLast)
{
    // Enough rows to need a second page, which the check on the page count below relies on.
    Rows(150);
    ASSERT_TRUE(strip.Create("", WS_CHILD | BS_OWNERDRAW, CRect(0, 300, 500, 320), &top, 11));
    list.SetFooter(&strip);
    strip.SetColumnText(0, "Summe", FALSE);
    strip.SetColumnText(1, "1200", FALSE);
    ASSERT_TRUE(list.PrintListSimple("Stundenliste", FALSE, 10, 0, 0, 0, 0));
    // A printout that succeeds must not bring up a message box.
    EXPECT_TRUE(GetRecordingUiServices().TakeCalls().empty());

    const QStringList pages = Pages();
    ASSERT_GE(pages.size(), 2);
    const QString all = pages.join(QStringLiteral("\n"));
    // A count of exactly 1 over the joined pages finds a row lost at a page break as well as one
    // printed on both sides of it.
    for (int i = 0; i < 150; ++i)
        EXPECT_EQ(all.count(QStringLiteral("Mitarbeiter%1").arg(i, 3, 10, QLatin1Char('0'))), 1) << i;
    for (int p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Stundenliste")));
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Seite %1/%2").arg(p + 1).arg(pages.size())));
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Stunden")));  // the column titles
    }
    // The mark-up is cut; the sums come once, after the last row.
    EXPECT_FALSE(all.contains(QStringLiteral("<red>")));
    EXPECT_EQ(all.count(QStringLiteral("1200")), 1);
    EXPECT_TRUE(pages.last().contains(QStringLiteral("1200")));
    // The position in the extracted text stands for the order on the page: the sum has to follow
    // the last row, number 149.
    EXPECT_GT(pages.last().indexOf(QStringLiteral("1200")),
              pages.last().indexOf(QStringLiteral("Mitarbeiter149")));
}

TEST_F(SimpleListPrint, ARangeOfRowsAndAnEmptyListOrRange)
{
    EXPECT_FALSE(list.PrintListSimple("Leer", FALSE, 10, 0, 0, 0, 0));
    Rows(20);
    // The first row lies after the last, so the range is empty although the list has rows.
    EXPECT_FALSE(list.PrintRowRange(12, 4, "Leer", FALSE, 10, 0, 0, 0, 0));
    EXPECT_FALSE(QFile::exists(file));  // no printer was asked for

    // Both ends belong to the range: 5 to 7 prints the three rows 5, 6 and 7. The TRUE asks for
    // landscape, which the page size confirms below.
    ASSERT_TRUE(list.PrintRowRange(5, 7, "Auszug", TRUE, 10, 10, 10, 10, 10));
    const QStringList pages = Pages();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Seite 1/1")));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(pages[0].contains(QStringLiteral("Mitarbeiter%1").arg(i, 3, 10, QLatin1Char('0'))),
                  i >= 5 && i <= 7)
            << i;
    const QSize size = pdffiles::PageSize(file);
    EXPECT_GT(size.width(), size.height());  // landscape
}

TEST_F(SimpleListPrint, IntoAStartedJobBelowWhatTheCallerPrinted)
{
    Rows(3);
    CPrintJob job;
    ASSERT_TRUE(job.StartDoc("Bericht", 0));
    // The page has to be open before the caller draws its own line on it.
    ASSERT_TRUE(job.NewPage());
    CDC* pDC = job.GetPrinterDC();
    CRect caller(0, 0, 2000, 100);
    pDC->DrawText(CString("Kopfzeile des Aufrufers"), &caller, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    // The list starts at 200, clear of the caller's line, which ends at 100. The result is the
    // position below the list, where the caller can go on.
    const int used = list.PrintIntoJob(200, "Liste im Bericht", &job, 0, 0, 0, 0);
    // Three rows and four rows of header and footer below the offset.
    CSize aBq;
    {
        CFont font;
        // Measures with the font the expected height is based on, made for the same device context
        // and the job's font size.
        CNewListCtrl2::CreatePrintFont(font, pDC, job.GetFontSize(), FW_NORMAL, FALSE, "Arial");
        CFont* old = pDC->SelectObject(&font);
        aBq = pDC->GetTextExtent(CString("aBq"));
        // The old font goes back before the block ends, because the local font is destroyed there
        // and must not still be selected.
        pDC->SelectObject(old);
    }
    // A row is the text height plus a fifth, in whole numbers: a height of 50 gives 60, and the
    // expected result is then 7 * 60 + 200 + 1 = 621.
    const int rowHeight = aBq.cy + aBq.cy / 5;
    EXPECT_EQ(used, 7 * rowHeight + 200 + 1);
    // The caller goes on printing on the same job.
    CRect below(0, used, 2000, used + 100);
    pDC->DrawText(CString("Ende des Berichts"), &below, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    ASSERT_TRUE(job.EndDoc());

    const QStringList pages = Pages();
    ASSERT_EQ(pages.size(), 1);
    const QString& page = pages[0];
    const int head = page.indexOf(QStringLiteral("Kopfzeile des Aufrufers"));
    const int title = page.indexOf(QStringLiteral("Liste im Bericht"));
    const int last = page.indexOf(QStringLiteral("Mitarbeiter002"));
    const int end = page.indexOf(QStringLiteral("Ende des Berichts"));
    // indexOf gives -1 for a missing text. As head must be at least 0 and each position greater
    // than the one before, the chain also proves that all four texts are there.
    EXPECT_TRUE(head >= 0 && title > head && last > title && end > last) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Seite 1/1")));
}

}  // namespace

namespace {

TEST_F(SimpleListPrint, AJobThatFailsIsReportedAndAnswersFalse)
{
    // A folder stands where the PDF goes: the job fails at its end, and the user is told.
    const QString blocked = dir.filePath(QStringLiteral("ordner.pdf"));
    ASSERT_TRUE(QDir().mkdir(blocked));
    ::setenv("QUENDAL_PRINT_TO_PDF", QFile::encodeName(blocked).constData(), 1);
    Rows(5);
    // Pass 0 prints the whole list, pass 1 a range, so both ways in must report the failure.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        const BOOL printed = pass == 0 ? list.PrintListSimple("Liste", FALSE, 10, 0, 0, 0, 0)
                                       : list.PrintRowRange(0, 2, "Liste", FALSE, 10, 0, 0, 0, 0);
        EXPECT_FALSE(printed);
        const auto calls = GetRecordingUiServices().TakeCalls();
        // Exactly one box for each pass; the assertion also guards the access to calls[0].
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].kind, UiCallKind::ShowMessageBox);
        EXPECT_NE(std::string(calls[0].text).find("Druckfehler"), std::string::npos);
    }
}

}  // namespace
