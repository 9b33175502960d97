// The report views' figures on a firm of 50 employees with 250,000 time entries (64 MB), each
// beside a plain read() of the same record file in the same run: the monthly list of all
// employees for a month, the time entries of a month for the journal, and a year's statistics.
// ratio is the CPU time over the read's; wall_ratio the same by wall time.
#include "bench/PageCache.h"
#include "bench/RecordFileWriter.h"
#include "core/records/Mitarbeiter.h"
#include "core/records/ZeitItem.h"
#include "core/values/Period.h"
#include "reports/views/JournalDlg.h"
#include "reports/views/MonatDlg.h"
#include "reports/views/StatistikDlg.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>

namespace {

struct RecordFile
{
    std::string path;
    long long bytes = 0;
};

const RecordFile& File()
{
    static RecordFile f = [] {
        RecordFile r;
        r.path = BenchTempDir() + "/quendal-reports.vdt";
        CRecordFileWriter writer(r.path);
        writer.AppendFirm(50, 2500, 20);
        writer.Finish();
        r.bytes = static_cast<long long>(std::filesystem::file_size(r.path));
        return r;
    }();
    Settle(f.path);
    return f;
}

using Clock = std::chrono::steady_clock;

double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

template <class Work>
void RunBesideRawRead(benchmark::State& state, Work work)
{
    const RecordFile& f = File();
    g_VarBase.m_strPath = CString(f.path.c_str());
    double raw = 0, worked = 0, rawCpu = 0, workedCpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto t = Clock::now();
        double c = CpuSeconds();
        benchmark::DoNotOptimize(RawRead(f.path));
        rawCpu += CpuSeconds() - c;
        raw += std::chrono::duration<double>(Clock::now() - t).count();
        state.ResumeTiming();
        t = Clock::now();
        c = CpuSeconds();
        benchmark::DoNotOptimize(work());
        workedCpu += CpuSeconds() - c;
        worked += std::chrono::duration<double>(Clock::now() - t).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["raw_cpu_ms"] = rawCpu / n * 1e3;
    state.counters["work_cpu_ms"] = workedCpu / n * 1e3;
    state.counters["ratio"] = workedCpu / rawCpu;
    state.counters["wall_ratio"] = worked / raw;
    state.counters["MB"] = static_cast<double>(f.bytes) / 1e6;
}

CPeriod March2008()
{
    CPeriod period;
    period.m_start = CDate(1, 3, 2008);
    period.m_end = CDate(31, 3, 2008);
    return period;
}

void BM_MonthlyListOfAMonth(benchmark::State& state)
{
    const CPeriod period = March2008();
    RunBesideRawRead(state, [&] { return ComputeMonthList(period, 100).size(); });
}
BENCHMARK(BM_MonthlyListOfAMonth)->Unit(benchmark::kMillisecond);

// What the journal's fill reads: the members and every entry of the month of a member.
void BM_JournalEntriesOfAMonth(benchmark::State& state)
{
    const CPeriod period = March2008();
    RunBesideRawRead(state, [&] {
        long long n = 0;
        WalkJournal(
            period, 100, [&](const CMitarbeiter&) { ++n; }, [&](const CZeitItem&) { ++n; });
        return n;
    });
}
BENCHMARK(BM_JournalEntriesOfAMonth)->Unit(benchmark::kMillisecond);

void BM_StatisticsOfAYear(benchmark::State& state)
{
    RunBesideRawRead(state, [] { return ComputeYearStatistics(2008, 100).minutes[2]; });
}
BENCHMARK(BM_StatisticsOfAYear)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksInTempDir(argc, argv);
}
