// Walks of the time entries against a plain read() of the same record file, timed in turns in
// the same run. The ratio counter is the walk's CPU time over the read's; wall_ratio the same
// by wall time, which a loaded machine distorts.
#include "bench/PageCache.h"
#include "bench/RecordFileWriter.h"
#include "core/records/ZeitItem.h"
#include "core/values/Period.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int kWorkingDays = 2500;

struct RecordFile
{
    std::string path;
    DWORD firstEmployee = 0;
    long long bytes = 0;
};

// employees x 2,500 working days x 2 time entries, an absence every 20 days between them.
RecordFile Generate(int employees)
{
    RecordFile f;
    f.path = BenchTempDir() + "/quendal-" + std::to_string(employees) + ".vdt";
    CRecordFileWriter writer(f.path);
    f.firstEmployee = writer.AppendFirm(employees, kWorkingDays, 20);
    writer.Finish();
    f.bytes = static_cast<long long>(std::filesystem::file_size(f.path));
    return f;
}

const RecordFile& File(int entries)
{
    static std::map<int, RecordFile> files;
    auto it = files.find(entries);
    if (it == files.end()) it = files.emplace(entries, Generate(entries / (2 * kWorkingDays))).first;
    Settle(it->second.path);
    return it->second;
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// CPU time of this thread, the kernel's copying from the page cache included: unlike the wall
// time it does not grow when other processes share the machine.
double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Each iteration reads the file once (not timed by the framework) and then runs the walk; the
// counters give both means and their ratio, by CPU time and by wall time.
template <class Walk>
void RunBesideRawRead(benchmark::State& state, const RecordFile& f, Walk walk)
{
    CString path(f.path.c_str());
    g_VarBase.m_strPath = path;
    double raw = 0, walked = 0, rawCpu = 0, walkedCpu = 0;
    long long found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto t = Clock::now();
        double c = CpuSeconds();
        benchmark::DoNotOptimize(RawRead(f.path));
        rawCpu += CpuSeconds() - c;
        raw += Seconds(t);
        state.ResumeTiming();
        t = Clock::now();
        c = CpuSeconds();
        found = walk();
        walkedCpu += CpuSeconds() - c;
        walked += Seconds(t);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["raw_cpu_ms"] = rawCpu / n * 1e3;
    state.counters["walk_cpu_ms"] = walkedCpu / n * 1e3;
    state.counters["ratio"] = walkedCpu / rawCpu;
    state.counters["raw_wall_ms"] = raw / n * 1e3;
    state.counters["walk_wall_ms"] = walked / n * 1e3;
    state.counters["wall_ratio"] = walked / raw;
    state.counters["found"] = static_cast<double>(found);
    state.counters["MB"] = static_cast<double>(f.bytes) / 1e6;
}

void BM_WalkAllTimeEntries(benchmark::State& state)
{
    const RecordFile& f = File(static_cast<int>(state.range(0)));
    RunBesideRawRead(state, f, [] {
        long long n = 0;
        CZeitItem entry;
        while (entry.GetNext()) ++n;
        return n;
    });
}
BENCHMARK(BM_WalkAllTimeEntries)->Arg(250000)->Arg(1000000)->Unit(benchmark::kMillisecond);

CPeriod March2008()
{
    CPeriod period;
    period.m_start = CDate(1, 3, 2008);
    period.m_end = CDate(31, 3, 2008);
    return period;
}

// The natural walk: every entry decoded, the test applied after.
long long CountFilterAfter(DWORD employee, const CPeriod& period)
{
    long long n = 0;
    CZeitItem entry;
    while (entry.GetNext())
        if (entry.m_nEmployeeId == employee && period.Contains(entry.m_dateFrom)) ++n;
    return n;
}

void BM_WalkEmployeeMonthFilterAfter(benchmark::State& state)
{
    const RecordFile& f = File(static_cast<int>(state.range(0)));
    const DWORD employee = f.firstEmployee + 17;
    const CPeriod period = March2008();
    RunBesideRawRead(state, f, [&] { return CountFilterAfter(employee, period); });
}
BENCHMARK(BM_WalkEmployeeMonthFilterAfter)->Arg(250000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same entries, tested on the stored bytes before they are decoded.
void BM_WalkEmployeeMonth(benchmark::State& state)
{
    const RecordFile& f = File(static_cast<int>(state.range(0)));
    const DWORD employee = f.firstEmployee + 17;
    const CPeriod period = March2008();
    RunBesideRawRead(state, f, [&] {
        long long n = 0;
        CZeitItem entry;
        while (entry.GetNextOf(employee, period)) ++n;
        return n;
    });
    if (CountFilterAfter(employee, period) != static_cast<long long>(state.counters["found"]))
        state.SkipWithError("results differ");
}
BENCHMARK(BM_WalkEmployeeMonth)->Arg(250000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksInTempDir(argc, argv);
}
