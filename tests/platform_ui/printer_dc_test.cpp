/*
 * Drives printer device contexts through GDI-style calls, CDC and CPrintDialog, and judges them by
 * the PDF files they leave behind. A test gets a context from CreateDC or from the dialog, runs a
 * job as StartDoc, StartPage, drawing, EndPage and EndDoc, then reads the result back with the
 * pdffiles helpers as page count, text, page size or pixels. Output goes to a temporary folder
 * owned by the fixture, so a listing of that folder also shows files that should not exist. The
 * dialog hook and QUENDAL_PRINT_TO_PDF are process-wide state, which the fixture clears after each
 * test.
 */
#include "PdfFiles.h"
#include "TestApp.h"
#include "platform/ui/print/internal/PrinterDevice.h"
#include "platform/ui/stddlg/StdDlgHooks.h"
#include "platform/ui/text/internal/QtText.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using platform::ui::FromQString;

// GoogleTest builds a new fixture object for each test, so every test starts with an empty folder
// and can compare the whole file listing.
class PrinterDC : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override
    {
        // A hook may hold references to locals of the test body, so it must not outlive the test.
        // TearDown also runs when an ASSERT ended the body early.
        platform::ui::SetPrintDialogHook(nullptr);
        ::unsetenv("QUENDAL_PRINT_TO_PDF");
        theTestApp().Reset();
    }
    // Only composes the name. No file is created, so a listing stays empty until a job really
    // writes.
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // A PDF printer context writing file, portrait or landscape.
    HDC Pdf(const QString& file, short orientation = DMORIENT_PORTRAIT)
    {
        DEVMODE dm;
        // dmFields names the members that count; here the caller supplies nothing but the
        // orientation.
        dm.dmFields = DM_ORIENTATION;
        dm.dmOrientation = orientation;
        // The target file travels in the output argument. The caller owns the returned context and
        // either attaches it to a CDC or calls DeleteDC.
        return ::CreateDC(PDF_PRINTER_DRIVER, "PDF", FromQString(file), &dm);
    }
    QTemporaryDir dir;
};

TEST_F(PrinterDC, TwoPagesGoToTheirPagesAndNothingIsDrawnBetweenPages)
{
    const QString file = Path("zwei.pdf");
    CDC dc;
    ASSERT_TRUE(dc.Attach(Pdf(file)));
    EXPECT_TRUE(dc.IsPrinting());
    ASSERT_GT(dc.StartDoc("Zwei Seiten"), 0);
    CFont font;
    // The size is in tenths of a point and is converted with the resolution of dc: 12 pt at 600
    // dpi gives 12 * 600 / 72 = 100 pixels.
    font.CreatePointFont(120, "Arial", &dc);
    dc.SelectObject(&font);
    dc.TextOut(100, 100, "Vor der ersten Seite");  // no page open: dropped
    ASSERT_GT(dc.StartPage(), 0);
    dc.TextOut(100, 100, "Erste Seite");
    ASSERT_GT(dc.EndPage(), 0);
    dc.TextOut(100, 300, "Zwischen den Seiten");
    ASSERT_GT(dc.StartPage(), 0);
    dc.TextOut(100, 100, "Zweite Seite");
    ASSERT_GT(dc.EndPage(), 0);
    ASSERT_GT(dc.EndDoc(), 0);

    ASSERT_EQ(2, pdffiles::PageCount(file));
    const QString one = pdffiles::PageText(file, 1);
    const QString two = pdffiles::PageText(file, 2);
    EXPECT_TRUE(one.contains(QStringLiteral("Erste Seite"))) << one.toStdString();
    EXPECT_FALSE(one.contains(QStringLiteral("Zweite")));
    EXPECT_TRUE(two.contains(QStringLiteral("Zweite Seite"))) << two.toStdString();
    EXPECT_FALSE((one + two).contains(QStringLiteral("Zwischen")));
    EXPECT_FALSE((one + two).contains(QStringLiteral("Vor der")));
    // Comparing the full listing also catches a working file left beside the result.
    EXPECT_EQ(QStringList{QStringLiteral("zwei.pdf")}, pdffiles::Names(dir.path()));
}

TEST_F(PrinterDC, AJobWithoutPagesWritesNoFile)
{
    const QString file = Path("leer.pdf");
    CDC dc;
    ASSERT_TRUE(dc.Attach(Pdf(file)));
    ASSERT_GT(dc.StartDoc("Leer"), 0);
    // Ending a job that has no pages counts as success, although nothing is written.
    EXPECT_GT(dc.EndDoc(), 0);
    EXPECT_TRUE(pdffiles::Names(dir.path()).isEmpty());
}

TEST_F(PrinterDC, CallsOutOfOrderFailAndChangeNothing)
{
    const QString file = Path("folge.pdf");
    // Uses the raw handle, so that the return codes of the API functions are checked directly.
    HDC h = Pdf(file);
    ASSERT_TRUE(h);
    EXPECT_EQ(SP_ERROR, ::StartPage(h));  // no document
    EXPECT_EQ(SP_ERROR, ::EndDoc(h));
    EXPECT_EQ(SP_ERROR, ::AbortDoc(h));
    DOCINFO di;
    di.lpszDocName = "Folge";
    ASSERT_GT(::StartDoc(h, &di), 0);
    // The refused second StartDoc must leave the first job open; the StartPage that succeeds below
    // depends on it.
    EXPECT_EQ(SP_ERROR, ::StartDoc(h, &di));
    EXPECT_EQ(SP_ERROR, ::EndPage(h));
    ASSERT_GT(::StartPage(h), 0);
    EXPECT_EQ(SP_ERROR, ::StartPage(h));
    ASSERT_GT(::EndPage(h), 0);
    ASSERT_GT(::EndDoc(h), 0);
    // Exactly one page shows that the refused StartPage and EndPage calls added none.
    EXPECT_EQ(1, pdffiles::PageCount(file));
    // Not a printer context at all.
    QImage image(10, 10, QImage::Format_RGB32);
    HDC screen = platform::ui::CreateImageContext(&image);
    // The same DOCINFO was accepted above, so the refusal comes from the kind of context.
    EXPECT_EQ(SP_ERROR, ::StartDoc(screen, &di));
    ::DeleteDC(screen);
    ::DeleteDC(h);
}

// An aborted job, and a context deleted in the middle of its job, leave no half file; a file
// that stood under the name stays as it was.
TEST_F(PrinterDC, AnAbortedOrDroppedJobLeavesNoHalfFile)
{
    const QString file = Path("alt.pdf");
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("alt");
    }
    // Both passes use the same file, so the second also relies on the first having left it
    // untouched.
    for (bool abort : {true, false}) {
        SCOPED_TRACE(abort ? "AbortDoc" : "DeleteDC");
        HDC h = Pdf(file);
        ASSERT_GT(::StartDoc(h, nullptr), 0);
        // A page is opened and drawn on first, so there is real content to throw away.
        ASSERT_GT(::StartPage(h), 0);
        ::TextOut(h, 10, 10, "halb", 4);
        if (abort) {
            EXPECT_GT(::AbortDoc(h), 0);
            EXPECT_EQ(SP_ERROR, ::EndDoc(h));  // the job is gone
        }
        ::DeleteDC(h);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ("alt", f.readAll());
        EXPECT_EQ(QStringList{QStringLiteral("alt.pdf")}, pdffiles::Names(dir.path()));
    }
}

TEST_F(PrinterDC, DeviceCapsOfThePdfPrinterAgree)
{
    struct Case
    {
        short orientation;
        bool wide;
    };
    for (const Case c : {Case{DMORIENT_PORTRAIT, false}, Case{DMORIENT_LANDSCAPE, true}}) {
        SCOPED_TRACE(c.orientation);
        CDC dc;
        ASSERT_TRUE(dc.Attach(Pdf(Path("caps.pdf"), c.orientation)));
        const int pw = dc.GetDeviceCaps(PHYSICALWIDTH), ph = dc.GetDeviceCaps(PHYSICALHEIGHT);
        const int ox = dc.GetDeviceCaps(PHYSICALOFFSETX), oy = dc.GetDeviceCaps(PHYSICALOFFSETY);
        EXPECT_EQ(600, dc.GetDeviceCaps(LOGPIXELSX));
        EXPECT_EQ(600, dc.GetDeviceCaps(LOGPIXELSY));
        EXPECT_EQ(DT_RASPRINTER, dc.GetDeviceCaps(TECHNOLOGY));
        // 100 pixels at 600 dpi are a margin of 1/6 inch on each side.
        EXPECT_EQ(100, ox);
        EXPECT_EQ(100, oy);
        // The printable area is the sheet less both margins: in portrait about 4958 - 200 = 4758
        // pixels.
        EXPECT_EQ(pw - 2 * ox, dc.GetDeviceCaps(HORZRES));
        EXPECT_EQ(ph - 2 * oy, dc.GetDeviceCaps(VERTRES));
        // A4 (595 x 842 points, as Qt measures it) at 600 dpi, within rounding.
        EXPECT_NEAR(c.wide ? 7016 : 4958, pw, 2);
        // 595 points are 595 * 600 / 72 = 4958 pixels and 842 points are 7016; landscape swaps the
        // two.
        EXPECT_NEAR(c.wide ? 4958 : 7016, ph, 2);
        // HORZSIZE is in millimetres and covers the printable width only: 4758 * 25.4 / 600 is
        // about 201.
        EXPECT_NEAR((pw - 200) * 25.4 / 600, dc.GetDeviceCaps(HORZSIZE), 1);
        EXPECT_NEAR((ph - 200) * 25.4 / 600, dc.GetDeviceCaps(VERTSIZE), 1);
        // Point sizes convert with the printer's own resolution.
        CFont font;
        ASSERT_TRUE(font.CreatePointFont(100, "Arial", &dc));
        LOGFONT lf;
        font.GetLogFont(&lf);
        // 10 pt at 600 dpi is 83.3, rounded to 83. The minus sign marks a character height rather
        // than a cell height.
        EXPECT_EQ(-83, lf.lfHeight);
    }
}

// Frames, lines and a slanted line reach the paper as a few strokes and rectangles, not pixel by
// pixel: the page of 200 frames stays small, and every edge is where the pixels say.
TEST_F(PrinterDC, FramesAndLinesPrintAsStrokesNotPixels)
{
    const QString file = Path("rahmen.pdf");
    CDC dc;
    ASSERT_TRUE(dc.Attach(Pdf(file)));
    ASSERT_GT(dc.StartDoc("Rahmen"), 0);
    ASSERT_GT(dc.StartPage(), 0);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    dc.SelectObject(&pen);
    // Without a fill, only the outlines go to the paper.
    dc.SelectStockObject(NULL_BRUSH);
    // The last frame ends at 120 + 20 * 199 = 4100, clear of the shapes below that are measured.
    for (int i = 0; i < 200; ++i) dc.Rectangle(100, 100 + 20 * i, 4000, 120 + 20 * i);  // 3900 px wide
    // Rectangle leaves out its right and bottom coordinates, so the edges are looked for at 3799
    // and 5999.
    dc.Rectangle(200, 4300, 3800, 6000);
    dc.MoveTo(3800, 6200);  // right to left and bottom to top
    dc.LineTo(200, 6200);
    dc.LineTo(200, 4200);
    dc.MoveTo(200, 6400);  // slanted
    dc.LineTo(3800, 6600);
    ASSERT_GT(dc.EndPage(), 0);
    ASSERT_GT(dc.EndDoc(), 0);

    // A pixel-by-pixel bottom and left edge would take some 8,000 rectangles per frame.
    EXPECT_LT(QFileInfo(file).size(), 40000) << QFileInfo(file).size();
    EXPECT_EQ(QStringLiteral("OK"), pdffiles::Check(file));

    // Read back at 100 dpi (a sixth of the device's): device (x, y) at (x / 6, y / 6) plus the
    // 1/6 inch strip, 17 pixels.
    const QImage page = pdffiles::PageImage(file, 1, 100);
    ASSERT_FALSE(page.isNull());
    // The threshold accepts grey as well as black, since a line one device pixel wide covers just
    // a sixth of a pixel at 100 dpi.
    const auto dark = [&](int x, int y) {
        const QColor c = page.pixelColor(17 + x / 6, 17 + y / 6);
        return c.lightness() < 200;
    };
    // Six device units are one image pixel. Looking one pixel to each side absorbs the rounding of
    // the 17 pixel strip and of the division by 6.
    const auto darkNear = [&](int x, int y) {
        for (int d = -1; d <= 1; ++d)
            if (dark(x, y + 6 * d) || dark(x + 6 * d, y)) return true;
        return false;
    };
    // These columns keep away from the corners at 200 and 3800, so a vertical edge cannot pass for
    // a horizontal one.
    for (int x : {300, 2000, 3700}) {
        EXPECT_TRUE(darkNear(x, 4300)) << x;  // the top edge
        EXPECT_TRUE(darkNear(x, 5999)) << x;  // the bottom edge
        EXPECT_TRUE(darkNear(x, 6200)) << x;  // the line drawn leftwards
        EXPECT_FALSE(dark(x, 5150)) << x;     // inside the frame
    }
    for (int y : {4500, 5150, 5900}) {
        EXPECT_TRUE(darkNear(200, y)) << y;   // the left edge
        EXPECT_TRUE(darkNear(3799, y)) << y;  // the right edge
        EXPECT_FALSE(dark(2000, y)) << y;
    }
    // Halfway from (200, 6400) to (3800, 6600) the line has dropped 100 units, to 6500.
    EXPECT_TRUE(darkNear(2000, 6500));  // the slanted line's middle
    // Blank paper between the horizontal line at 6200 and the slanted one.
    EXPECT_FALSE(dark(2000, 6300));
}

TEST_F(PrinterDC, UnknownPrinterOrPdfWithoutFileGivesNoContext)
{
    EXPECT_EQ(nullptr, ::CreateDC(PDF_PRINTER_DRIVER, "PDF", "", nullptr));
    EXPECT_EQ(nullptr, ::CreateDC("winspool", "Kein Drucker dieses Namens", nullptr, nullptr));
}

// Adds nothing to the fixture; it gives the dialog tests a suite name of their own with the same
// setup and cleanup.
class PrintDialog : public PrinterDC
{
};

// The test printer of QUENDAL_PRINT_TO_PDF answers the dialog; the device mode set before the
// dialog decides the paper's orientation.
TEST_F(PrintDialog, TheDeviceModeTurnsThePaper)
{
    const QString file = Path("quer.pdf");
    ::setenv("QUENDAL_PRINT_TO_PDF", QFile::encodeName(file).constData(), 1);
    CPrintDialog dlg(FALSE, PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIESANDCOLLATE | PD_HIDEPRINTTOFILE);
    // The flag was not passed in, so the constructor adds it.
    EXPECT_TRUE(dlg.m_pd.Flags & PD_RETURNDC);
    // Fills the record with the default printer without showing a dialog, which provides the
    // device mode edited below.
    ASSERT_TRUE(dlg.GetDefaults());
    ASSERT_TRUE(dlg.m_pd.hDC);
    ::DeleteDC(dlg.m_pd.hDC);
    // The context was just deleted; clearing the field keeps a dead handle out of the record that
    // DoModal receives.
    dlg.m_pd.hDC = nullptr;
    auto* dm = static_cast<DEVMODE*>(::GlobalLock(dlg.m_pd.hDevMode));
    ASSERT_TRUE(dm);
    dm->dmOrientation = DMORIENT_LANDSCAPE;
    ::GlobalUnlock(dlg.m_pd.hDevMode);

    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(CString("PDF"), dlg.GetDeviceName());
    EXPECT_EQ(CString(PDF_PRINTER_DRIVER), dlg.GetDriverName());
    EXPECT_EQ(DMORIENT_LANDSCAPE, dlg.GetDevMode()->dmOrientation);
    CDC dc;
    ASSERT_TRUE(dc.Attach(dlg.GetPrinterDC()));
    EXPECT_GT(dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    ASSERT_GT(dc.StartDoc("Quer"), 0);
    ASSERT_GT(dc.StartPage(), 0);
    dc.TextOut(0, 0, "Querformat");
    ASSERT_GT(dc.EndPage(), 0);
    ASSERT_GT(dc.EndDoc(), 0);
    // A4 in points with the sides swapped: the orientation reached the file, not just the device
    // caps.
    EXPECT_EQ(QSize(842, 595), pdffiles::PageSize(file));
}

TEST_F(PrintDialog, CancelLeavesTheRecordAsItWas)
{
    platform::ui::PrintDialogRequest seen;
    // The hook answers in place of the dialog, and FALSE means cancel. The request is copied
    // because it is examined after DoModal has returned.
    platform::ui::SetPrintDialogHook([&](const platform::ui::PrintDialogRequest& r, platform::ui::PrintDialogAnswer&) {
        seen = r;
        return FALSE;
    });
    ::setenv("QUENDAL_PRINT_TO_PDF", QFile::encodeName(Path("nie.pdf")).constData(), 1);
    // With the PDF variable set as well, the cancel shows that the hook takes precedence over it.
    CPrintDialog dlg(FALSE, PD_NOSELECTION | PD_NOPAGENUMS);
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(nullptr, dlg.m_pd.hDC);
    EXPECT_EQ(nullptr, dlg.m_pd.hDevMode);
    EXPECT_EQ(nullptr, dlg.m_pd.hDevNames);
    EXPECT_EQ(PD_NOSELECTION | PD_NOPAGENUMS | PD_RETURNDC, seen.flags);
    EXPECT_TRUE(pdffiles::Names(dir.path()).isEmpty());
}

// Qt's own dialog, opened on the PDF printer of the record, answered by the user.
TEST_F(PrintDialog, QtsDialogAnswersOkAndCancel)
{
    const QString file = Path("dialog.pdf");
    for (bool accept : {false, true}) {
        SCOPED_TRACE(accept);
        CPrintDialog dlg(FALSE, PD_NOSELECTION | PD_NOPAGENUMS);
        platform::ui::print::PrinterChoice pdf;
        pdf.driver = PDF_PRINTER_DRIVER;
        pdf.device = "PDF";
        pdf.output = FromQString(file);
        HGLOBAL names = platform::ui::print::AllocDevNames(pdf, false);
        // Filling in the device names beforehand makes the dialog open on the PDF printer. The
        // handle is kept to check that cancelling does not replace it.
        dlg.m_pd.hDevNames = names;
        bool shown = false;
        // Must be queued before DoModal, which blocks: the timer fires inside the dialog's event
        // loop, and PumpUntil keeps looking until the dialog is visible.
        QTimer::singleShot(0, [&] {
            PumpUntil([&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* d = qobject_cast<QPrintDialog*>(w); d && d->isVisible()) {
                        shown = true;
                        accept ? d->accept() : d->reject();
                        return true;
                    }
                return false;
            });
        });
        const INT_PTR result = dlg.DoModal();
        // Tells a real cancel from a DoModal that returned IDCANCEL without opening anything.
        EXPECT_TRUE(shown);
        EXPECT_EQ(accept ? IDOK : IDCANCEL, result);
        if (accept) {
            EXPECT_EQ(CString("PDF"), dlg.GetDeviceName());
            EXPECT_TRUE(dlg.GetPrinterDC());
            ::DeleteDC(dlg.GetPrinterDC());
        } else {
            EXPECT_EQ(names, dlg.m_pd.hDevNames);
        }
        ::GlobalFree(names);
    }
}

// Without any printer the dialog says so, as the system's does, and answers cancel; PD_NOWARNING
// keeps it quiet. A print command would otherwise end without a word.
TEST_F(PrintDialog, AMachineWithoutPrintersIsToldSo)
{
    // The outcome depends on the machine, so the test applies only where no printer is installed.
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this machine has a printer";
    std::vector<CString> told;
    // Records the text and answers at once, so no message box waits for a user. The previous hook
    // is kept and put back at the end, as this one refers to a local.
    auto old = platform::ui::SetMessageBoxHook([&](const platform::ui::MessageBoxRequest& rq) {
        told.push_back(rq.text);
        return IDOK;
    });
    // The cast gives both values the same type, which a braced list in a range loop requires.
    for (const DWORD quiet : {DWORD(0), PD_NOWARNING}) {
        SCOPED_TRACE(quiet);
        told.clear();
        CPrintDialog dlg(FALSE, PD_NOSELECTION | PD_NOPAGENUMS | quiet);
        EXPECT_FALSE(dlg.GetDefaults());
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
        EXPECT_EQ(nullptr, dlg.GetPrinterDC());
        // One message for GetDefaults and DoModal together. ASSERT stops here on a wrong count,
        // before told[0] could be read from an empty vector.
        ASSERT_EQ(quiet ? 0u : 1u, told.size());
        if (!quiet) EXPECT_GE(told[0].Find("kein Drucker"), 0) << told[0].GetString();
    }
    platform::ui::SetMessageBoxHook(std::move(old));
}

}  // namespace
