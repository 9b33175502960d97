// Costs of the owner map and the id table: loads by id, inserts and the allocation lock's hold,
// each beside its reference in the same run (a raw read of the same file, or the same operation
// on a small file). Both sides see the same page-cache state: every file is read once before
// either side is timed.
#include "bench/BenchRecord.h"
#include "bench/RecordFileWriter.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct DataFile
{
    std::string path;
    DWORD firstTimeId = 0;
    DWORD lastTimeId = 0;
    std::vector<DWORD> timeIds;
};

// 50 employees of two blocks, then one-block time entries with an absence now and then.
DataFile Generate(int timeEntries)
{
    DataFile f;
    f.path = BenchTempDir() + "/quendal-" + std::to_string(timeEntries) + ".vdt";
    CVarBase dummy;
    CRecordFileWriter writer(f.path);
    for (int e = 0; e < 50; ++e) {
        BenchRecord emp(VAR_TYPE_MITARBEITER, dummy);
        emp.m_strText = CString('e', 400);
        writer.Append(emp);
    }
    BenchRecord entry(VAR_TYPE_ZEIT, dummy);
    entry.m_strText = "Montage beim Kunden";
    BenchRecord absence(VAR_TYPE_URLAUB, dummy);
    absence.m_strText = "Urlaub";
    for (int i = 0; i < timeEntries; ++i) {
        entry.m_nValue = i;
        const DWORD id = writer.Append(entry);
        f.timeIds.push_back(id);
        if (i == 0) f.firstTimeId = id;
        f.lastTimeId = id;
        if (i % 400 == 0) writer.Append(absence);
    }
    writer.Finish();
    return f;
}

const DataFile& File(int timeEntries)
{
    static std::map<int, DataFile> files;
    auto it = files.find(timeEntries);
    if (it == files.end()) it = files.emplace(timeEntries, Generate(timeEntries)).first;
    return it->second;
}

std::string FreshCopy(const std::string& path, const std::string& suffix)
{
    const std::string copy = path + suffix;
    if (std::system(("cp '" + path + "' '" + copy + "'").c_str()) != 0) std::abort();
    return copy;
}

// The reference: a plain read() of the whole file in 1 MiB chunks.
double RawReadMs(const std::string& path)
{
    static std::vector<char> chunk(1 << 20);
    const auto start = Clock::now();
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) std::abort();
    size_t total = 0;
    for (ssize_t got; (got = ::read(fd, chunk.data(), chunk.size())) > 0;) total += static_cast<size_t>(got);
    ::close(fd);
    benchmark::DoNotOptimize(total);
    return MsSince(start);
}

double Percentile(std::vector<double> values, double p)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
    return values[at];
}

// CPU time of this thread in milliseconds, the kernel's work for it included.
double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Hold of the allocation lock by the operation just run, in milliseconds.
double LastHoldMs()
{
    return static_cast<double>(CVarBase::GetAllocHoldMaxMicros()) / 1000.0;
}

constexpr int kSmall = 10000;

void SetRatio(benchmark::State& state, const char* name, double ms, const char* refName, double refMs)
{
    state.counters[name] = ms;
    state.counters[refName] = refMs;
    state.counters["ratio"] = ms / refMs;
}

void SetHolds(benchmark::State& state, const std::vector<double>& holds)
{
    state.counters["alloc_hold_p99_ms"] = Percentile(holds, 0.99);
    state.counters["alloc_hold_max_ms"] = Percentile(holds, 1.0);
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(250000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
}

// Mean time of `count` random loads by id from a file.
double LoadMs(const DataFile& f, int count, unsigned seed)
{
    CVarBase base;
    base.m_strPath = CString(f.path.c_str());
    BenchRecord r(VAR_TYPE_ZEIT, base);
    r.LoadById(f.firstTimeId);  // builds the map outside the timing
    std::mt19937 rng(seed);
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i)
        benchmark::DoNotOptimize(r.LoadById(f.timeIds[rng() % f.timeIds.size()]));
    return MsSince(start) / count;
}

// A load by id does not grow with the file: the same loads from a small file beside it.
void BM_LoadByIdVsSmallFile(benchmark::State& state)
{
    const DataFile& big = File(static_cast<int>(state.range(0)));
    const DataFile& small = File(kSmall);
    RawReadMs(big.path);
    RawReadMs(small.path);
    double bigMs = 0, smallMs = 0;
    for (auto _ : state) {
        smallMs = LoadMs(small, 20000, 1);
        bigMs = LoadMs(big, 20000, 1);
    }
    SetRatio(state, "load_ms", bigMs, "ref_small_file_ms", smallMs);
}
BENCHMARK(BM_LoadByIdVsSmallFile)->Apply(Sizes);

// Mean warm insert (map built) and the allocation lock's holds.
double WarmInsertMs(const DataFile& f, int count, std::vector<double>& holds)
{
    const std::string path = FreshCopy(f.path, ".warm");
    RawReadMs(path);
    CVarBase base;
    base.m_strPath = CString(path.c_str());
    base.BuildOwnerMap();
    BenchRecord r(VAR_TYPE_ZEIT, base);
    r.m_strText = "Neuer Eintrag";
    double total = 0;
    for (int i = 0; i < count; ++i) {
        CVarBase::ResetAllocHoldStats();
        const auto start = Clock::now();
        benchmark::DoNotOptimize(r.Insert());
        total += MsSince(start);
        holds.push_back(LastHoldMs());
    }
    return total / count;
}

// A warm insert does not grow with the file: the same inserts into a small file beside it.
void BM_WarmInsertVsSmallFile(benchmark::State& state)
{
    const DataFile& big = File(static_cast<int>(state.range(0)));
    const DataFile& small = File(kSmall);
    double bigMs = 0, smallMs = 0;
    std::vector<double> holds, smallHolds;
    for (auto _ : state) {
        smallMs = WarmInsertMs(small, 2000, smallHolds);
        bigMs = WarmInsertMs(big, 2000, holds);
    }
    SetRatio(state, "insert_ms", bigMs, "ref_small_file_ms", smallMs);
    SetHolds(state, holds);
}
BENCHMARK(BM_WarmInsertVsSmallFile)->Apply(Sizes);

// A cold insert (the station's map found stale, so the insert rebuilds it) beside a raw read of
// the file; the first insert after the rebuild is the one that used to grow the map. The ratio is
// by wall time, cpu_ratio by the thread's CPU time (the kernel's copying included), which a
// loaded machine does not distort.
void BM_ColdInsertVsRawRead(benchmark::State& state)
{
    const DataFile& f = File(static_cast<int>(state.range(0)));
    const std::string path = FreshCopy(f.path, ".cold");
    RawReadMs(path);
    CVarBase base;
    base.m_strPath = CString(path.c_str());
    BenchRecord r(VAR_TYPE_ZEIT, base);
    r.m_strText = "Neuer Eintrag";
    constexpr int kRounds = 10;
    std::vector<double> cold, raw, coldCpu, rawCpu, holds;
    for (auto _ : state) {
        for (int i = 0; i < kRounds; ++i) {
            double cpu = ThreadCpuMs();
            raw.push_back(RawReadMs(path));
            rawCpu.push_back(ThreadCpuMs() - cpu);
            CVarBase::ResetAllocHoldStats();
            cpu = ThreadCpuMs();
            const auto start = Clock::now();
            base.BuildOwnerMap();
            benchmark::DoNotOptimize(r.Insert());
            cold.push_back(MsSince(start));
            coldCpu.push_back(ThreadCpuMs() - cpu);
            holds.push_back(LastHoldMs());
            CVarBase::ResetAllocHoldStats();
            benchmark::DoNotOptimize(r.Insert());
            holds.push_back(LastHoldMs());
        }
    }
    SetRatio(state, "cold_insert_ms", Percentile(cold, 0.5), "ref_raw_read_ms", Percentile(raw, 0.5));
    state.counters["cold_insert_cpu_ms"] = Percentile(coldCpu, 0.5);
    state.counters["ref_raw_read_cpu_ms"] = Percentile(rawCpu, 0.5);
    state.counters["cpu_ratio"] = Percentile(coldCpu, 0.5) / Percentile(rawCpu, 0.5);
    SetHolds(state, holds);
}
BENCHMARK(BM_ColdInsertVsRawRead)->Apply(Sizes);

// A growing update (a time entry of one block grown to two) and the allocation lock's holds.
void BM_GrowingUpdateHold(benchmark::State& state)
{
    const DataFile& f = File(static_cast<int>(state.range(0)));
    const std::string path = FreshCopy(f.path, ".grow");
    RawReadMs(path);
    CVarBase base;
    base.m_strPath = CString(path.c_str());
    base.BuildOwnerMap();
    BenchRecord r(VAR_TYPE_ZEIT, base);
    std::mt19937 rng(3);
    std::vector<double> holds, times;
    for (auto _ : state) {
        for (int i = 0; i < 500; ++i) {
            r.LoadById(f.timeIds[rng() % f.timeIds.size()]);
            r.m_strText = CString('g', 300);
            CVarBase::ResetAllocHoldStats();
            const auto start = Clock::now();
            benchmark::DoNotOptimize(r.Update());
            times.push_back(MsSince(start));
            holds.push_back(LastHoldMs());
        }
    }
    state.counters["update_ms_p50"] = Percentile(times, 0.5);
    SetHolds(state, holds);
}
BENCHMARK(BM_GrowingUpdateHold)->Apply(Sizes);

// N inserts into an empty file are linear in N: the mean insert of 4N beside that of N.
double InsertsIntoEmptyMs(int count)
{
    const std::string path = BenchTempDir() + "/empty-" + std::to_string(count) + ".vdt";
    ::unlink(path.c_str());
    CVarBase base;
    base.m_strPath = CString(path.c_str());
    BenchRecord r(VAR_TYPE_ZEIT, base);
    r.m_strText = "Neuer Eintrag";
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) benchmark::DoNotOptimize(r.Insert());
    const double ms = MsSince(start);
    ::unlink(path.c_str());
    return ms / count;
}

void BM_InsertsIntoEmptyFile(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    double smallMs = 0, bigMs = 0;
    for (auto _ : state) {
        smallMs = InsertsIntoEmptyMs(n);
        bigMs = InsertsIntoEmptyMs(4 * n);
    }
    SetRatio(state, "insert_ms_at_4N", bigMs, "ref_insert_ms_at_N", smallMs);
}
BENCHMARK(BM_InsertsIntoEmptyFile)->Arg(25000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksInTempDir(argc, argv);
}
