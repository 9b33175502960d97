// Long output on the user-interface thread: after the delay the status bar's progress shows how
// far it is and the windows paint meanwhile; short output shows nothing.
#include "controls/lists/NewListCtrl3.h"
#include "core/ui/UiServices.h"
#include "platform/ui/afxwin.h"
#include "reports/pagedoc/PageDocument.h"
#include "reports/progress/OutputProgress.h"
#include "reports/views/ReportViews.h"
#include "tests/platform_ui/TestApp.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PaintCounter : public CWnd
{
public:
    int paints = 0;

protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        ++paints;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PaintCounter, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

// The status bar's rule (one progress at a time), and the paints the window had at each step.
class ProgressWatch : public CRecordingUiServices
{
public:
    const PaintCounter* window = nullptr;
    int begun = 0;
    int ended = 0;
    int total = 0;
    bool running = false;
    std::vector<int> steps;
    std::vector<int> paintsAtStep;

    BOOL BeginProgress(int t, BOOL) override
    {
        if (running) return FALSE;
        running = true;
        ++begun;
        total = t;
        return TRUE;
    }
    void StepProgress(int step) override
    {
        steps.push_back(step);
        paintsAtStep.push_back(window ? window->paints : 0);
    }
    void EndProgress() override
    {
        running = false;
        ++ended;
    }
};

struct OutputProgressTest : ::testing::Test
{
    ProgressWatch watch;
    CUiServices* before = nullptr;
    CWnd top;
    PaintCounter window;
    QTemporaryDir dir;

    void SetUp() override
    {
        before = SetUiServices(&watch);
        ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
        ASSERT_TRUE(window.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &top, 1));
        watch.window = &window;
        QCoreApplication::processEvents();  // shown on the screen
        COutputProgress::SetTimes(std::chrono::milliseconds(0), std::chrono::milliseconds(0));
    }
    void TearDown() override
    {
        COutputProgress::SetTimes(std::chrono::milliseconds(1000), std::chrono::milliseconds(100));
        top.DestroyWindow();
        SetUiServices(before);
    }
    std::string Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)).toStdString(); }
    // Steps that only grow and reach the end of the work.
    void ExpectStepsUpTo(int total) const
    {
        ASSERT_FALSE(watch.steps.empty());
        for (size_t i = 1; i < watch.steps.size(); ++i) EXPECT_LE(watch.steps[i - 1], watch.steps[i]);
        EXPECT_GT(watch.steps.size(), 2U);
        EXPECT_EQ(watch.steps.back(), total);
    }
};

void FillDocument(CPageDocument& doc, int pages, int rows)
{
    doc.Reset();
    for (int p = 0; p < pages; ++p) {
        if (p) doc.AddPageBreak();
        for (int r = 0; r < rows; ++r) doc.AddText("Zeile", CRect(100, 100 + 40 * r, 900, 140 + 40 * r), DT_LEFT, 10, FALSE, 0);
    }
}

TEST_F(OutputProgressTest, ALongPdfShowsItsProgressAndTheWindowPaintsWhileItIsMade)
{
    CPageDocument doc;
    FillDocument(doc, 40, 50);
    const int paintsBefore = window.paints;
    window.Invalidate();
    ASSERT_TRUE(doc.SavePdf(Path("long.pdf").c_str(), FALSE));
    EXPECT_EQ(watch.begun, 1);
    EXPECT_EQ(watch.ended, 1);
    EXPECT_EQ(watch.total, doc.GetItemCount());
    ExpectStepsUpTo(doc.GetItemCount());
    EXPECT_GT(watch.paintsAtStep.back(), paintsBefore) << "the window painted before the PDF was done";
}

// A window that shows the document (as the preview does) and paints while its PDF is made fits
// the document to the screen; the PDF stays as it is without paints.
class DocumentView : public CWnd
{
public:
    CPageDocument* doc = nullptr;
    int paints = 0;

protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        ++paints;
        if (doc) doc->DrawPage(&dc, CRect(0, 0, 150, 200), 0);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DocumentView, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(OutputProgressTest, APreviewPaintingTheDocumentWhileItsPdfIsMadeLeavesThePdfAsItIs)
{
    CPageDocument doc;
    FillDocument(doc, 40, 50);
    ASSERT_TRUE(doc.SavePdf(Path("quiet.pdf").c_str(), FALSE));  // the pump paints nothing here
    DocumentView view;
    view.doc = &doc;
    ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(200, 0, 350, 200), &top, 3));
    QCoreApplication::processEvents();
    const int before = view.paints;
    view.Invalidate();
    ASSERT_TRUE(doc.SavePdf(Path("painted.pdf").c_str(), FALSE));
    EXPECT_GT(view.paints, before) << "painted while the PDF was made";
    QFile quiet(QString::fromStdString(Path("quiet.pdf"))), painted(QString::fromStdString(Path("painted.pdf")));
    ASSERT_TRUE(quiet.open(QIODevice::ReadOnly));
    ASSERT_TRUE(painted.open(QIODevice::ReadOnly));
    EXPECT_TRUE(quiet.readAll() == painted.readAll());
}

TEST_F(OutputProgressTest, OutputShorterThanTheDelayShowsNoProgress)
{
    COutputProgress::SetTimes(std::chrono::milliseconds(60000), std::chrono::milliseconds(100));
    CPageDocument doc;
    FillDocument(doc, 3, 50);
    ASSERT_TRUE(doc.SavePdf(Path("short.pdf").c_str(), FALSE));
    EXPECT_EQ(watch.begun, 0);
    EXPECT_TRUE(watch.steps.empty());
    EXPECT_EQ(watch.ended, 0);
}

// The print command reads the list's cells once and lays them out into both page documents: one
// progress over the read and both layouts, whose inner runs (each document's) do not start a
// second one.
TEST_F(OutputProgressTest, AListPrintedIntoBothDocumentsShowsOneProgressOverBoth)
{
    CNewListCtrl3 list;
    ASSERT_TRUE(list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 300, 200), &top, 2));
    list.SetColumnCount(2);
    list.SetColumn(0, "Datum", LVCFMT_LEFT, kColText);
    list.SetColumn(1, "Stunden", LVCFMT_RIGHT, kColText);
    constexpr int kRows = 3000;
    for (int i = 0; i < kRows; ++i) list.SetCellText(list.AddItem("01.01.2003", -1), 1, "8:15");
    PrintListToPreview(list, "Zeitjournal");
    EXPECT_EQ(watch.begun, 1);
    EXPECT_EQ(watch.ended, 1);
    EXPECT_EQ(watch.total, 3 * kRows);
    ExpectStepsUpTo(3 * kRows);
    EXPECT_GT(g_LandscapeDocument.GetPageCount(), 1);
}

}  // namespace
