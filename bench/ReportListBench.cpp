// The time journal's list in the running view: a journal of 10,000 rows filled into the list
// (both walks, the rows and the sort), scrolling it by a page with the repaint of the list, and a
// firm's month and year filled and its year printed, beside a raw read of the same record file
// in the same run.
#include "bench/BesideRead.h"
#include "bench/PageCache.h"
#include "bench/RecordFileWriter.h"
#include "core/files/Folders.h"
#include "core/lang/Language.h"
#include "core/store/VarBase.h"
#include "core/values/Period.h"
#include "platform/base/LargePages.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/window/internal/WindowRecord.h"
#include "reports/pagedoc/PageDocument.h"
#include "reports/views/JournalDlg.h"
#include "reports/views/ReportViews.h"

#include <QImage>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace {

class BenchApp : public CWinApp
{
public:
    BenchApp() : CWinApp("bench") {}
};

struct Folder
{
    std::string path;
    long long bytes = 0;
};

// From 1 January 2003, employees x working days x 2 entries: 50 x 100 gives 10,000 entries in
// 2003, 100 x 250 a firm's year of 50,000.
const Folder& GetFolder(int employees = 50, int workingDays = 100)
{
    static std::map<int, Folder> folders;
    auto it = folders.find(employees);
    if (it == folders.end()) {
        Folder r;
        const std::string base = BenchTempDir();
        std::filesystem::create_directories(base + "/daten");
        SetBaseFolder(base.c_str());
        r.path = base + "/daten/quendal-" + std::to_string(employees) + ".vdt";
        CRecordFileWriter writer(r.path);
        writer.AppendFirm(employees, workingDays, 0);
        writer.Finish();
        r.bytes = static_cast<long long>(std::filesystem::file_size(r.path));
        it = folders.emplace(employees, r).first;
    }
    Settle(it->second.path);
    g_VarBase.m_strPath = CString(it->second.path.c_str());
    return it->second;
}

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

struct Journal
{
    CFrameWnd* frame = nullptr;
    CJournalDlg* view = nullptr;

    explicit Journal(const CDate& end = CDate(31, 12, 2003))
    {
        GetViewPeriod().m_start = CDate(1, 1, 2003);
        GetViewPeriod().SetEnd(end);
        frame = new CFrameWnd;
        frame->Create(nullptr, "Bench");
        frame->MoveWindow(0, 0, 1024, 700);
        view = new CJournalDlg;
        view->Create(view->m_nTemplateId, view->m_nMenuId, frame);
        view->MoveWindow(0, 0, 1024, 700);
        view->ShowWindow(SW_SHOW);
        frame->ShowWindow(SW_SHOW);
    }
    ~Journal() { frame->DestroyWindow(); }
};

void BM_JournalFillOf10000Rows(benchmark::State& state)
{
    const Folder& f = GetFolder();
    Journal journal;
    double raw = 0, fill = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto t = Clock::now();
        benchmark::DoNotOptimize(RawRead(f.path));
        raw += MsSince(t);
        state.ResumeTiming();
        t = Clock::now();
        journal.view->FillList();
        journal.view->UpdateFooter();
        fill += MsSince(t);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["rows"] = journal.view->m_list.GetItemCount();
    state.counters["fill_ms"] = fill / n;
    state.counters["raw_ms"] = raw / n;
    state.counters["ratio"] = fill / raw;
    state.counters["MB"] = static_cast<double>(f.bytes) / 1e6;
}
BENCHMARK(BM_JournalFillOf10000Rows)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_JournalScrollAPage(benchmark::State& state)
{
    const Folder& f = GetFolder();
    Journal journal;
    CNewListCtrl4& list = journal.view->m_list;
    QWidget* widget = platform::ui::FindWindowRecord(list.m_hWnd)->widget.data();
    QImage image(widget->size(), QImage::Format_ARGB32);
    double raw = 0, scroll = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (list.GetTopIndex() + 2 * list.GetCountPerPage() >= list.GetItemCount()) list.EnsureVisible(0, FALSE);
        auto t = Clock::now();
        benchmark::DoNotOptimize(RawRead(f.path));
        raw += MsSince(t);
        state.ResumeTiming();
        t = Clock::now();
        list.SendMessage(WM_VSCROLL, SB_PAGEDOWN);
        // The page as the screen gets it: the list's widget painted into an image.
        image.fill(Qt::white);
        widget->render(&image);
        scroll += MsSince(t);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["scroll_ms"] = scroll / n;
    state.counters["raw_ms"] = raw / n;
    state.counters["rows_per_page"] = list.GetCountPerPage();
}
BENCHMARK(BM_JournalScrollAPage)->Unit(benchmark::kMillisecond)->Iterations(50);

// A firm of 100 employees with a year of entries (50,000 in 2003): the list filled for a month
// (about 4,600 rows) and for the year, and the year's printout (laid out into both page
// documents, then saved as PDF as the preview's command does), each beside a raw read of the
// record file in the same run; fill_ms, print_ms, pdf_ms and all_ms are wall times.
void Fill(benchmark::State& state, const CDate& end)
{
    const Folder& f = GetFolder(100, 250);
    Journal journal(end);
    double wall = 0;
    bench::RunBesideRawRead(state, f.path, f.bytes, [&] {
        const auto t = bench::Clock::now();
        journal.view->FillList();
        journal.view->UpdateFooter();
        wall += bench::Seconds(t);
        return static_cast<long long>(journal.view->m_list.GetItemCount());
    });
    state.counters["fill_ms"] = wall / static_cast<double>(state.iterations()) * 1e3;
}

void BM_JournalFillMonth(benchmark::State& state)
{
    Fill(state, CDate(31, 1, 2003));
}
BENCHMARK(BM_JournalFillMonth)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3)->ReportAggregatesOnly();

void BM_JournalFillYear(benchmark::State& state)
{
    Fill(state, CDate(31, 12, 2003));
}
BENCHMARK(BM_JournalFillYear)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly();

// The print command of the view (both page documents laid out), then the portrait document saved
// as PDF, as the preview's PDF command does.
void BM_JournalYearToPdf(benchmark::State& state)
{
    const Folder& f = GetFolder(100, 250);
    Journal journal(CDate(31, 12, 2003));
    const std::string pdf = BenchTempDir() + "/journal.pdf";
    double print = 0, save = 0;
    bench::RunBesideRawRead(state, f.path, f.bytes, [&] {
        auto t = bench::Clock::now();
        journal.view->SendMessage(WM_COMMAND, ID_VIEW_PRINT);
        print += bench::Seconds(t);
        t = bench::Clock::now();
        if (!g_PageDocument.SavePdf(pdf.c_str(), FALSE)) std::abort();
        save += bench::Seconds(t);
        return static_cast<long long>(g_PageDocument.GetPageCount());
    });
    const double n = static_cast<double>(state.iterations());
    state.counters["print_ms"] = print / n * 1e3;
    state.counters["pdf_ms"] = save / n * 1e3;
    state.counters["all_ms"] = (print + save) / n * 1e3;
    state.counters["pdf_MB"] = static_cast<double>(std::filesystem::file_size(pdf)) / 1e6;
    // BENCH_KEEP_PDF=<folder>: both documents' PDFs kept there, to compare the output of two builds.
    if (const char* keep = std::getenv("BENCH_KEEP_PDF")) {
        const std::string dir(keep);
        std::filesystem::copy_file(pdf, dir + "/journal-portrait.pdf", std::filesystem::copy_options::overwrite_existing);
        if (!g_LandscapeDocument.SavePdf((dir + "/journal-landscape.pdf").c_str(), FALSE)) std::abort();
    }
}
BENCHMARK(BM_JournalYearToPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    platform::PrepareHeapForStart();  // the heap as the program has it
    BenchApp app;
    AfxWinInit(argc, argv);
    CurrentLanguage(0);
    const int rc = RunBenchmarksInTempDir(argc, argv);
    AfxWinTerm();
    return rc;
}
