// The time journal's list in the running view: a journal of 10,000 rows filled into the list
// (both walks, the rows and the sort), and scrolling it by a page with the repaint of the list,
// beside a raw read of the same record file in the same run.
#include "bench/PageCache.h"
#include "bench/RecordFileWriter.h"
#include "core/files/Folders.h"
#include "core/lang/Language.h"
#include "core/store/VarBase.h"
#include "core/values/Period.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/window/internal/WindowRecord.h"
#include "reports/views/JournalDlg.h"

#include <QImage>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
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

// 50 employees x 100 working days x 2 entries from 1 January 2003: 10,000 entries in 2003.
const Folder& GetFolder()
{
    static Folder f = [] {
        Folder r;
        const std::string base = BenchTempDir();
        std::filesystem::create_directories(base + "/daten");
        SetBaseFolder(base.c_str());
        r.path = base + "/daten/quendal.vdt";
        CRecordFileWriter writer(r.path);
        writer.AppendFirm(50, 100, 0);
        writer.Finish();
        r.bytes = static_cast<long long>(std::filesystem::file_size(r.path));
        return r;
    }();
    Settle(f.path);
    g_VarBase.m_strPath = CString(f.path.c_str());
    return f;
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

    Journal()
    {
        GetViewPeriod().m_start = CDate(1, 1, 2003);
        GetViewPeriod().SetEnd(CDate(31, 12, 2003));
        frame = new CFrameWnd;
        frame->Create(nullptr, "Bench");
        frame->MoveWindow(0, 0, 1000, 700);
        view = new CJournalDlg;
        view->Create(view->m_nTemplateId, view->m_nMenuId, frame);
        view->MoveWindow(0, 0, 1000, 700);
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

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    BenchApp app;
    AfxWinInit(argc, argv);
    CurrentLanguage(0);
    const int rc = RunBenchmarksInTempDir(argc, argv);
    AfxWinTerm();
    return rc;
}
