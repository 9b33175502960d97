/*
 * Prints a bar chart with two year series to a PDF and reads the page back to check it. The
 * fixture fills the chart before each test; a test then calls PrintChart and looks at the result
 * as page count and size, extracted text or rendered pixels. The PDF helpers find the output
 * through the file and folder the base fixture holds, so its set-up has to succeed first.
 */
#include "controls/chart/LineStatCtrl.h"
#include "reports/printjob/PrintJob.h"
#include "tests/platform_ui/PdfFiles.h"
#include "tests/reports/PdfPrintTest.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

namespace {

class ChartPrint : public PdfPrintTest
{
protected:
    ChartPrint() : PdfPrintTest("chart.pdf") {}

    void SetUp() override
    {
        // A failed ASSERT in the base only leaves the base's own SetUp; the wrapper makes this one
        // return too.
        ASSERT_NO_FATAL_FAILURE(PdfPrintTest::SetUp());

        CStatSeries hours;
        hours.SetMonthLabels(CDate(1, 1, 2012));
        hours.m_color = RGB(0, 180, 0);
        hours.m_nType = kStatBars;
        hours.m_strName = "Arbeitsstunden 2012: 1234 Stunde(n)";
        // January gets 100 and December 100 + 7 * 11 = 177, the two numbers the first test looks
        // for in the page text.
        for (int m = 0; m < 12; ++m) hours.SetValue(m, 100 + 7 * m);
        chart.AddSeries(hours);
        // Copied after the values are set, so both series differ only in colour and name.
        CStatSeries wages = hours;
        wages.m_color = RGB(0, 0, 200);
        wages.m_strName = "Vorjahr";
        chart.AddSeries(wages);
    }
    CLineStatCtrl chart;
};

TEST_F(ChartPrint, OneLandscapePageWithTitleLegendAndLabels)
{
    ASSERT_TRUE(chart.PrintChart("Arbeitszeiten in Stunden   Verwaltung    2012", 0));
    ASSERT_EQ(1, pdffiles::PageCount(file));
    // A4 landscape in points: 297 x 210 mm at 72 to the inch.
    EXPECT_EQ(QSize(842, 595), pdffiles::PageSize(file));
    const QString text = pdffiles::PageText(file, 1);
    for (const char* expected :
         {"Arbeitszeiten in Stunden", "Verwaltung", "Arbeitsstunden 2012: 1234 Stunde(n)", "Vorjahr", "Jan",
          "Feb", "Dez", "177", "100"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // The chart on screen is not touched.
    EXPECT_FALSE(chart.m_bPrintMode);
    EXPECT_FALSE(chart.m_picture.GetSafeHandle());
    EXPECT_EQ(2, chart.m_nSeriesCount);
}

// The title stands in its own band above the chart, clear of the top grid line (read back from the
// page at 100 dpi).
TEST_F(ChartPrint, TheTitleStandsAboveTheTopGridLine)
{
    ASSERT_TRUE(chart.PrintChart("Arbeitszeiten in Stunden", 0));
    const QImage page = pdffiles::PageImage(file, 1, 100);
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(page.save(QDir::current().filePath(QStringLiteral("chart-print.png"))));
    const int from = page.width() / 4, to = page.width() * 3 / 4;
    const auto count = [&](int y, bool (*test)(const QColor&)) {
        int n = 0;
        for (int x = from; x < to; ++x) n += test(page.pixelColor(x, y));
        return n;
    };
    const auto dark = [](const QColor& c) { return c.lightness() < 128; };
    // The upper bound keeps the white paper out, the lower one dark text.
    const auto grey = [](const QColor& c) {
        return c.red() == c.green() && c.green() == c.blue() && c.red() >= 200 && c.red() < 250;
    };
    // The title: the first block of rows with dark pixels; the top grid line: the first row mostly
    // grey.
    int firstTitleRow = -1, lastTitleRow = -1, gridRow = -1;
    for (int y = 0; y < page.height() / 2; ++y) {
        // Smoothed letter edges can be grey too, so a row counts as grid line only when over a
        // quarter of the span is grey.
        if (gridRow < 0 && count(y, grey) > (to - from) / 4) gridRow = y;
        const bool inTitle = count(y, dark) > 0;
        if (inTitle && firstTitleRow < 0) firstTitleRow = y;
        if (firstTitleRow >= 0 && lastTitleRow < 0 && !inTitle) lastTitleRow = y - 1;
    }
    // Refuses -1, nothing found, as well as row 0.
    ASSERT_GT(firstTitleRow, 0);
    ASSERT_GT(gridRow, 0);
    // Clear of it by at least half the title's height, not standing on it.
    EXPECT_GT(gridRow - lastTitleRow, (lastTitleRow - firstTitleRow) / 2)
        << firstTitleRow << " " << lastTitleRow << " " << gridRow;
}

TEST_F(ChartPrint, AnEmptyTitleIsStatistikAndTheFirstColumnIsHonoured)
{
    // Columns count from 0, so 10 leaves November and December.
    ASSERT_TRUE(chart.PrintChart("", 10));
    const QString text = pdffiles::PageText(file, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Statistik")));
    EXPECT_TRUE(text.contains(QStringLiteral("Nov")));
    EXPECT_FALSE(text.contains(QStringLiteral("Mär")));  // columns before the first are left out
}

TEST_F(ChartPrint, ACancelledDialogPrintsNothing)
{
    platform::ui::SetPrintDialogHook(
        [](const platform::ui::PrintDialogRequest&, platform::ui::PrintDialogAnswer&) { return FALSE; });
    EXPECT_FALSE(chart.PrintChart("Abbruch", 0));
    EXPECT_TRUE(pdffiles::Names(dir.path()).isEmpty());
}

}  // namespace
