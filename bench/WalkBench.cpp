// Walks of the time entries against a plain read() of the same record file, timed in turns in
// the same run. The ratio counter is the walk's CPU time over the read's; wall_ratio the same
// by wall time, which a loaded machine distorts.
#include "bench/BesideRead.h"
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

using bench::RunBesideRawRead;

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

void BM_WalkAllTimeEntries(benchmark::State& state)
{
    const RecordFile& f = File(static_cast<int>(state.range(0)));
    RunBesideRawRead(state, f.path, f.bytes, [] {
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
    RunBesideRawRead(state, f.path, f.bytes, [&] { return CountFilterAfter(employee, period); });
}
BENCHMARK(BM_WalkEmployeeMonthFilterAfter)->Arg(250000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same entries, tested on the stored bytes before they are decoded.
void BM_WalkEmployeeMonth(benchmark::State& state)
{
    const RecordFile& f = File(static_cast<int>(state.range(0)));
    const DWORD employee = f.firstEmployee + 17;
    const CPeriod period = March2008();
    RunBesideRawRead(state, f.path, f.bytes, [&] {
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
