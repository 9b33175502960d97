// Printing a whole page document through the print dialog into the layer's PDF printer: only
// pages with items become sheets, the orientation reaches the dialog, a cancelled dialog prints
// nothing, and a page the printer refuses takes the job back.
#include "platform/ui/afxwin.h"
#include "reports/pagedoc/PageDocument.h"
#include "tests/platform_ui/PdfFiles.h"
#include "tests/reports/PdfPrintTest.h"

#include <gtest/gtest.h>

namespace {

class PagePrint : public PdfPrintTest
{
protected:
    PagePrint() : PdfPrintTest("druck.pdf") {}
};

TEST_F(PagePrint, PagesWithItemsBecomeSheets)
{
    CPageDocument doc;
    doc.AddText("eins", CRect(200, 200, 1000, 300), DT_SINGLELINE, 12, FALSE, 0);
    doc.AddPageBreak();
    doc.AddPageBreak();
    doc.AddText("drei", CRect(200, 200, 1000, 300), DT_SINGLELINE, 12, FALSE, 0);
    short orientation = 0;
    platform::ui::SetPrintDialogHook([&](const platform::ui::PrintDialogRequest& rq, platform::ui::PrintDialogAnswer& a) {
        orientation = rq.orientation;
        a = platform::ui::PdfPrinterAnswer(rq, FromQString(file));
        return TRUE;
    });
    EXPECT_EQ(kPrintDone, doc.PrintDocument(FALSE, nullptr));
    EXPECT_EQ(DMORIENT_PORTRAIT, orientation);
    EXPECT_FALSE(doc.m_bPrinting);
    EXPECT_EQ(2, pdffiles::PageCount(file));
    EXPECT_TRUE(pdffiles::PageText(file, 1).contains(QStringLiteral("eins")));
    EXPECT_TRUE(pdffiles::PageText(file, 2).contains(QStringLiteral("drei")));
}

TEST_F(PagePrint, TheLandscapeDocumentAsksForLandscapePaper)
{
    ResetPageDocuments(TRUE);
    g_LandscapeDocument.AddText("quer", CRect(200, 200, 1000, 300), DT_SINGLELINE, 12, FALSE, 0);
    short orientation = 0;
    platform::ui::SetPrintDialogHook([&](const platform::ui::PrintDialogRequest& rq, platform::ui::PrintDialogAnswer& a) {
        orientation = rq.orientation;
        a = platform::ui::PdfPrinterAnswer(rq, FromQString(file));
        return TRUE;
    });
    EXPECT_TRUE(g_LandscapeDocument.Print(TRUE, nullptr));
    EXPECT_EQ(DMORIENT_LANDSCAPE, orientation);
    EXPECT_EQ(QSize(842, 595), pdffiles::PageSize(file));
    ResetPageDocuments(FALSE);
}

TEST_F(PagePrint, ACancelledDialogPrintsNothing)
{
    CPageDocument doc;
    doc.AddLine(0, 0, 100, 100);
    platform::ui::SetPrintDialogHook([](const platform::ui::PrintDialogRequest&, platform::ui::PrintDialogAnswer&) {
        return FALSE;
    });
    EXPECT_EQ(kPrintCancelled, doc.PrintDocument(FALSE, nullptr));
    EXPECT_FALSE(doc.Print(FALSE, nullptr));
    EXPECT_TRUE(pdffiles::Names(dir.path()).isEmpty());
}

// A page the printer does not start takes the whole job back: no file, not even a partial one.
TEST_F(PagePrint, ARefusedPageAbortsTheJob)
{
    CPageDocument doc;
    doc.AddLine(0, 0, 100, 100);
    doc.AddPageBreak();
    doc.AddLine(0, 0, 100, 100);
    CDC dc;
    ASSERT_TRUE(dc.Attach(::CreateDC(PDF_PRINTER_DRIVER, "PDF", FromQString(file), nullptr)));
    ASSERT_GT(dc.StartDoc("Abbruch"), 0);
    ASSERT_GT(dc.StartPage(), 0);  // a page left open: the walk's first StartPage fails
    doc.FitToPhysicalPage(&dc);
    EXPECT_FALSE(doc.PrintItems(&dc));
    EXPECT_TRUE(pdffiles::Names(dir.path()).isEmpty());
    EXPECT_LE(dc.EndDoc(), 0);  // the job is gone
    dc.DeleteDC();
}

}  // namespace
