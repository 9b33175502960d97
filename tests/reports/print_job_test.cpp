/*
 * Runs print jobs from the dialog to the finished PDF and reads the result back from the file. A
 * job goes through StartDoc, NewPage before each page, drawing on GetPrinterDC, and EndDoc; the
 * tests find no printer context before StartDoc or after EndDoc. StartDoc uses a dialog module
 * from the program's folder if one can be loaded and the platform's dialog otherwise. Hooks and a
 * stub module answer in place of the user.
 */
#include "reports/printjob/PrintJob.h"
#include "tests/platform_ui/PdfFiles.h"
#include "tests/reports/PdfPrintTest.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// The stub module fills this record through a plain pointer, so the order and width of the fields
// must match the module's own layout.
struct StubRecord
{
    std::int32_t landscape, option, fontSize, fitToWidth;
    void* dc;
    std::int32_t reserved;
};

class PrintJob : public PdfPrintTest
{
protected:
    PrintJob() : PdfPrintTest("job.pdf") {}
};

TEST_F(PrintJob, TwoPagesWithCounterRectangleAndTheCallersFont)
{
    CPrintJob job;
    EXPECT_EQ(nullptr, job.GetPrinterDC());
    ASSERT_TRUE(job.StartDoc("Liste", 0));
    CDC* pDC = job.GetPrinterDC();
    ASSERT_TRUE(pDC);
    EXPECT_TRUE(pDC->IsPrinting());
    EXPECT_EQ(CRect(0, 0, pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES)), job.GetPageRect());
    EXPECT_LT(job.GetPageRect().Width(), job.GetPageRect().Height());
    // The counter is -1 until the first NewPage and then counts from 0, so it is the index of the
    // current page.
    EXPECT_EQ(-1, job.GetPageCounter());

    CFont font;
    font.CreatePointFont(110, "Arial", pDC);
    ASSERT_TRUE(job.NewPage());
    EXPECT_EQ(0, job.GetPageCounter());
    pDC->SelectObject(&font);
    pDC->TextOut(200, 200, "Seite eins der Liste");
    ASSERT_TRUE(job.NewPage());
    EXPECT_EQ(1, job.GetPageCounter());
    // The font was selected on the first page only; NewPage has to carry it over to the next one.
    EXPECT_EQ(&font, pDC->GetCurrentFont());
    pDC->TextOut(200, 200, "Seite zwei der Liste");
    ASSERT_TRUE(job.EndDoc());
    EXPECT_EQ(nullptr, job.GetPrinterDC());

    ASSERT_EQ(2, pdffiles::PageCount(file));
    EXPECT_TRUE(pdffiles::PageText(file, 1).contains(QStringLiteral("Seite eins")));
    EXPECT_TRUE(pdffiles::PageText(file, 2).contains(QStringLiteral("Seite zwei")));
}

// Only 1 means landscape to the platform's dialog.
TEST_F(PrintJob, LandscapeOnlyForOne)
{
    struct Case
    {
        int landscape;
        QSize page;
    };
    // The sizes are A4 in points, 595 by 842. The value 2 gives an upright page just as 0 does.
    for (const Case c : {Case{1, {842, 595}}, Case{0, {595, 842}}, Case{2, {595, 842}}}) {
        SCOPED_TRACE(c.landscape);
        CPrintJob job;
        ASSERT_TRUE(job.StartDoc("Ausrichtung", c.landscape));
        ASSERT_TRUE(job.NewPage());
        job.GetPrinterDC()->TextOut(0, 0, "x");
        ASSERT_TRUE(job.EndDoc());
        EXPECT_EQ(c.page, pdffiles::PageSize(file));
    }
}

TEST_F(PrintJob, CancelPrintsNothingAndAnEmptyJobWritesNoFile)
{
    platform::ui::SetPrintDialogHook([](const platform::ui::PrintDialogRequest& r, platform::ui::PrintDialogAnswer&) {
        // The platform's own warning is left out: the program tells a missing printer itself.
        EXPECT_EQ(0x14000Cu | PD_NOWARNING | PD_RETURNDC, r.flags);
        return FALSE;
    });
    {
        CPrintJob job;
        EXPECT_FALSE(job.StartDoc("Abbruch", 0));
        EXPECT_EQ(nullptr, job.GetPrinterDC());
        EXPECT_FALSE(job.NewPage());
        // After a refused StartDoc the later calls report failure, so a caller that goes on
        // regardless is told at each step.
        EXPECT_FALSE(job.EndDoc());
    }
    platform::ui::SetPrintDialogHook(nullptr);
    {
        CPrintJob job;
        ASSERT_TRUE(job.StartDoc("Leer", 0));
        EXPECT_TRUE(job.EndDoc());
    }
    {
        // A job given up after a page, without EndDoc, leaves no file either.
        CPrintJob job;
        ASSERT_TRUE(job.StartDoc("Halb", 0));
        ASSERT_TRUE(job.NewPage());
        job.GetPrinterDC()->TextOut(0, 0, "halb");
    }
    // Checked after the blocks have closed, because the abandoned job is only cleaned up when it
    // goes out of scope. The folder must be empty after all three jobs.
    EXPECT_TRUE(pdffiles::Names(dir.path()).isEmpty());
}

TEST_F(PrintJob, MarginRectangle)
{
    // 600 dpi, offsets 100, sheet 4960 x 7016, printable 4760 x 6816.
    platform::ui::DeviceInfo info;
    info.technology = DT_RASPRINTER;
    info.dpiX = info.dpiY = 600;
    info.bounds = QRect(0, 0, 4760, 6816);
    info.physicalSize = QSize(4960, 7016);
    info.physicalOffset = QPoint(100, 100);
    CDC dc;
    ASSERT_TRUE(dc.Attach(platform::ui::CreatePainterContext(nullptr, info)));
    struct Case
    {
        int l, t, r, b;
        CRect expected;
    };
    // A margin becomes margin * 600 / 25 pixels, less the 100 the printer cannot reach: 10 gives
    // 240 - 100 = 140, so the right edge is 4760 - 140 = 4620. Margins inside the unprintable
    // strip count as 0: 4 gives 96 - 100, and the edge stays at 4760. 30 gives 720 - 100 = 620 off
    // the bottom.
    for (const Case& c : {Case{10, 10, 10, 10, CRect(140, 140, 4620, 6676)},
                          Case{0, 0, 0, 0, CRect(0, 0, 4760, 6816)},
                          Case{2, 3, 4, 30, CRect(0, 0, 4760, 6816 - (30 * 600 / 25 - 100))}}) {
        EXPECT_EQ(c.expected, CPrintJob::GetMarginRect(&dc, c.l, c.t, c.r, c.b)) << c.l << " " << c.b;
    }
}

TEST_F(PrintJob, AMissingOrBrokenModuleFallsBackToThePlatformDialog)
{
    {
        QFile broken(empty.filePath(QStringLiteral("newprn.dll")));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("kein Modul");
    }
    // The first folder does not exist; the second holds the file just written, which has the right
    // name but is no module.
    for (const QString& folder : {dir.filePath(QStringLiteral("fehlt")), empty.path()}) {
        platform::ui::SetModuleFolderForTests(FromQString(folder));
        int asked = 0;
        platform::ui::SetPrintDialogHook([&](const platform::ui::PrintDialogRequest&, platform::ui::PrintDialogAnswer&) {
            ++asked;
            return FALSE;
        });
        CPrintJob job;
        EXPECT_FALSE(job.StartDoc("Ohne Modul", 0));
        EXPECT_EQ(1, asked);
    }
}

// The module in the program's folder replaces the platform's dialog and exchanges font size
// and fit-to-width; its context is the job's.
TEST_F(PrintJob, TheExternalDialogExchangesItsRecord)
{
    platform::ui::SetModuleFolderForTests(QUENDAL_NEWPRN_DIR);
    // The test loads the module itself to reach its two helper functions. Within one process this
    // is the same loaded copy the job uses, so an answer set here is the one StartDoc gets.
    HMODULE stub = ::LoadLibrary("newprn.dll");
    ASSERT_TRUE(stub);
    auto answer = reinterpret_cast<void (*)(int, void*)>(::GetProcAddress(stub, "StubAnswer"));
    auto seen = reinterpret_cast<int (*)(StubRecord*)>(::GetProcAddress(stub, "StubSeen"));
    ASSERT_TRUE(answer && seen);
    platform::ui::SetPrintDialogHook([](const platform::ui::PrintDialogRequest&, platform::ui::PrintDialogAnswer&) {
        ADD_FAILURE() << "the platform's dialog was asked";
        return FALSE;
    });
    StubRecord rec{};
    {
        answer(0, nullptr);
        CPrintJob job;
        job.SetOption(1);
        job.SetFontSize(9);
        EXPECT_FALSE(job.StartDoc("Abgelehnt", 2));
        EXPECT_EQ(9, job.GetFontSize());
        ASSERT_EQ(1, seen(&rec));
        EXPECT_EQ(2, rec.landscape);  // unchanged, not read as portrait
        EXPECT_EQ(1, rec.option);
        EXPECT_EQ(9, rec.fontSize);
        // The test never sets fit-to-width, so the 1 is the job's own default.
        EXPECT_EQ(1, rec.fitToWidth);
        EXPECT_EQ(nullptr, rec.dc);
    }
    {
        DEVMODE dm;
        dm.dmOrientation = DMORIENT_PORTRAIT;
        answer(1, ::CreateDC(PDF_PRINTER_DRIVER, "PDF", FromQString(file), &dm));
        CPrintJob job;
        ASSERT_TRUE(job.StartDoc("Extern", 1));
        // Neither value was set on this job: an accepted dialog writes its font size and
        // fit-to-width back, while the declined one above left the 9 alone.
        EXPECT_EQ(14, job.GetFontSize());
        EXPECT_FALSE(job.GetFitToWidth());
        ASSERT_TRUE(job.NewPage());
        job.GetPrinterDC()->TextOut(100, 100, "Vom externen Dialog");
        ASSERT_TRUE(job.EndDoc());
        // Only the context given to the stub names this file, so finding the text in it shows that
        // the job drew on the module's context.
        EXPECT_TRUE(pdffiles::PageText(file, 1).contains(QStringLiteral("Vom externen Dialog")));
    }
    // A missing context is a failure.
    {
        answer(1, nullptr);
        CPrintJob job;
        EXPECT_FALSE(job.StartDoc("Ohne Kontext", 0));
    }
    ::FreeLibrary(stub);
}

}  // namespace
