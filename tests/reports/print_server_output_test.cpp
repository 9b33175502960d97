// The program's printouts on a real print server the test starts itself: a refused job, a printer
// removed after the dialog, a silent server and a machine without printers are each told in the
// program's own message box, from the preview's document and from the statistics chart.
#include "controls/chart/LineStatCtrl.h"
#include "core/ui/UiServices.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/stddlg/StdDlgHooks.h"
#include "reports/pagedoc/PageDocument.h"
#include "tests/platform_ui/PrintServer.h"
#include "tests/platform_ui/TestApp.h"

#include <chrono>
#include <gtest/gtest.h>

namespace {

class ServerPrint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_old = SetUiServices(nullptr);
        GetRecordingUiServices().Reset();
        ::unsetenv("QUENDAL_PRINT_TO_PDF");
        QString why;
        if (!server.Start(why)) GTEST_SKIP() << "no print server of the test's own: " << why.toStdString();
        doc.AddText("Journal Juni", CRect(200, 200, 1500, 300), DT_SINGLELINE, 12, FALSE, 0);
        CStatSeries hours;
        hours.SetMonthLabels(CDate(1, 1, 2012));
        hours.m_strName = "Stunden";
        for (int m = 0; m < 12; ++m) hours.SetValue(m, 100 + 7 * m);
        chart.AddSeries(hours);
    }
    void TearDown() override
    {
        platform::ui::SetPrintDialogHook(nullptr);
        server.Stop();
        GetRecordingUiServices().Reset();
        SetUiServices(m_old == &GetRecordingUiServices() ? nullptr : m_old);
        theTestApp().Reset();
    }
    // The dialog answers with the queue (and may do something first, as time passing would).
    void Choose(const char* queue, std::function<void()> meanwhile = {})
    {
        platform::ui::SetPrintDialogHook([queue, meanwhile](const platform::ui::PrintDialogRequest&,
                                                            platform::ui::PrintDialogAnswer& a) {
            if (meanwhile) meanwhile();
            a.driver = "winspool";
            a.device = queue;
            return TRUE;
        });
    }
    // The program's message boxes shown so far.
    static std::vector<std::string> Boxes()
    {
        std::vector<std::string> boxes;
        for (const UiCall& call : GetRecordingUiServices().TakeCalls())
            if (call.kind == UiCallKind::ShowMessageBox) boxes.emplace_back(call.text.GetString());
        return boxes;
    }

    TestPrintServer server;
    CPageDocument doc;
    CLineStatCtrl chart;
    CUiServices* m_old = nullptr;
};

// A queue that accepts no jobs: the preview's printout and the chart say that the printer did not
// take the job, with the server's reason; nothing reaches the queue.
TEST_F(ServerPrint, ARefusedJobIsToldWithTheServersReason)
{
    ASSERT_TRUE(server.Run(QStringLiteral("cupsreject"), {QStringLiteral("-r"), QStringLiteral("Wartung"), QStringLiteral("roh")}));
    Choose("roh");
    EXPECT_EQ(kPrintFailed, doc.PrintDocument(FALSE, nullptr));
    EXPECT_FALSE(chart.PrintChart("Statistik 2012", 0));
    const auto boxes = Boxes();
    ASSERT_EQ(2u, boxes.size());
    for (const std::string& box : boxes) {
        EXPECT_NE(std::string::npos, box.find("Der Drucker hat den Auftrag nicht angenommen")) << box;
        EXPECT_NE(std::string::npos, box.find("Antwort des Druckservers: ")) << box;
        EXPECT_NE(std::string::npos, box.find("not accepting jobs")) << box;
    }
    EXPECT_TRUE(server.RawJobs().isEmpty());

    // Accepting again, both arrive and nothing is told.
    ASSERT_TRUE(server.Run(QStringLiteral("cupsaccept"), {QStringLiteral("roh")}));
    EXPECT_EQ(kPrintDone, doc.PrintDocument(FALSE, nullptr));
    EXPECT_TRUE(chart.PrintChart("Statistik 2012", 0));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(server.WaitForRawJobs(2));
}

// The printer is removed between the dialog and the printout: the user is told that it cannot
// be reached, by name, instead of a silent cancel.
TEST_F(ServerPrint, APrinterGoneSinceTheDialogIsNamed)
{
    Choose("roh", [this] { EXPECT_TRUE(server.Admin({QStringLiteral("-x"), QStringLiteral("roh")})); });
    EXPECT_EQ(kPrintFailed, doc.PrintDocument(FALSE, nullptr));
    auto boxes = Boxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_NE(std::string::npos, boxes[0].find("Der Drucker 'roh' ist nicht erreichbar")) << boxes[0];

    ASSERT_TRUE(server.Admin({QStringLiteral("-p"), QStringLiteral("roh"), QStringLiteral("-E"), QStringLiteral("-v"),
                              QStringLiteral("file:/dev/null")}));
    EXPECT_FALSE(chart.PrintChart("Statistik 2012", 0));
    boxes = Boxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_NE(std::string::npos, boxes[0].find("nicht erreichbar")) << boxes[0];
}

// A print server that stops answering: within seconds the user reads that it does not answer.
TEST_F(ServerPrint, ASilentServerIsTold)
{
    server.Pause();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(kPrintFailed, doc.PrintDocument(FALSE, nullptr));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    const auto boxes = Boxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_NE(std::string::npos, boxes[0].find("Der Druckserver antwortet nicht")) << boxes[0];
}

// No printer at all (no server listening): the program's own box says so, not the toolkit's.
TEST_F(ServerPrint, NoPrinterIsToldInTheProgramsBox)
{
    server.Stop();
    ::setenv("CUPS_SERVER", "/nonexistent/cups.sock", 1);
    cupsSetServer("/nonexistent/cups.sock");
    std::vector<CString> toolkitBoxes;
    auto old = platform::ui::SetMessageBoxHook([&](const platform::ui::MessageBoxRequest& rq) {
        toolkitBoxes.push_back(rq.text);
        return IDOK;
    });
    EXPECT_EQ(kPrintFailed, doc.PrintDocument(FALSE, nullptr));
    EXPECT_FALSE(chart.PrintChart("Statistik 2012", 0));
    platform::ui::SetMessageBoxHook(std::move(old));
    ::unsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
    EXPECT_TRUE(toolkitBoxes.empty());
    const auto boxes = Boxes();
    ASSERT_EQ(2u, boxes.size());
    for (const std::string& box : boxes) EXPECT_NE(std::string::npos, box.find("Es ist kein Drucker eingerichtet")) << box;
}

// A silent server while a printout is recorded: the preview cannot know the printer's unprintable
// margins, and says so once for the printout (its portrait and landscape layouts both ask),
// within seconds.
TEST_F(ServerPrint, MarginsTheServerDidNotGiveAreToldOncePerPrintout)
{
    server.Pause();
    ResetPageDocuments(TRUE);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(CRect(0, 0, 0, 0), GetPrinterHardwareMargins());
    EXPECT_EQ(CRect(0, 0, 0, 0), GetPrinterHardwareMargins());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    auto boxes = Boxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_NE(std::string::npos, boxes[0].find("nicht bedruckbaren Ränder")) << boxes[0];
    ResetPageDocuments(TRUE);
    GetPrinterHardwareMargins();
    EXPECT_EQ(1u, Boxes().size());
    server.Resume();
    ResetPageDocuments(FALSE);
}

}  // namespace
