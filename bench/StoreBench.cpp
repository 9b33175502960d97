// Costs of the record store against the size of the record file. The largest file stands for
// a firm of 50 employees over 10 years with two time entries per working day.
#include "bench/BenchRecord.h"
#include "bench/RecordFileWriter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <unistd.h>

namespace {

// One generated record file. The two ids are the first and last time entry appended, and the
// benchmarks that load by id draw their random ids from that range, both ends included.
struct DataFile
{
    std::string path;
    int records = 0;
    DWORD firstTimeId = 0;
    DWORD lastTimeId = 0;
};

// Employees first, then per day two time entries of each employee and now and then an absence.
DataFile Generate(int timeEntries)
{
    DataFile f;
    f.path = BenchTempDir() + "/quendal-" + std::to_string(timeEntries) + ".vdt";
    CVarBase dummy;
    CRecordFileWriter writer(f.path);
    const int employees = 50;
    for (int e = 0; e < employees; ++e) {
        BenchRecord emp(VAR_TYPE_MITARBEITER, dummy);
        // 400 characters are more than one 256-byte block holds, so each employee takes several
        // blocks, while the short time entries fit in one.
        emp.m_strText = CString('e', 400);
        writer.Append(emp);
    }
    BenchRecord entry(VAR_TYPE_ZEIT, dummy);
    entry.m_strText = "Montage beim Kunden";
    BenchRecord absence(VAR_TYPE_URLAUB, dummy);
    absence.m_strText = "Urlaub";
    for (int i = 0; i < timeEntries; ++i) {
        entry.m_nValue = i;
        DWORD id = writer.Append(entry);
        if (i == 0) f.firstTimeId = id;
        f.lastTimeId = id;
        // True at i = 0, 400, 800 and so on: 10,000 time entries get 25 absences, 250,000 get 625.
        if (i % 400 == 0) writer.Append(absence);
    }
    writer.Finish();
    f.records = timeEntries;
    return f;
}

// Each size is generated on first use and then kept, because the library may call a benchmark
// function several times while it settles the iteration count. References into a std::map stay
// valid when further sizes are added. Benchmarks that write must work on FreshCopy, or they would
// change the file for all later ones.
const DataFile& File(int timeEntries)
{
    static std::map<int, DataFile> files;
    auto it = files.find(timeEntries);
    if (it == files.end()) it = files.emplace(timeEntries, Generate(timeEntries)).first;
    return it->second;
}

// A fresh copy of the generated file, so that writes of one benchmark do not reach the next.
std::string FreshCopy(const DataFile& f)
{
    // The name is the same on each call, so a new copy replaces the one an earlier run wrote to.
    const std::string copy = f.path + ".work";
    std::string cmd = "cp '" + f.path + "' '" + copy + "'";
    if (std::system(cmd.c_str()) != 0) std::abort();
    return copy;
}

// The argument is the number of time entries, read back through state.range(0). 50 employees with
// two entries a day make 100 a day, so 250,000 stands for 2,500 working days.
void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(10000)->Arg(50000)->Arg(250000)->Unit(benchmark::kMicrosecond);
}

void BM_Insert(benchmark::State& state)
{
    CVarBase base;
    base.m_strPath = CString(FreshCopy(File(static_cast<int>(state.range(0)))).c_str());
    // Built before the loop, so the timing covers inserts with the map already there.
    base.BuildOwnerMap();
    // The hold figures are static, shared by all CVarBase objects; without the reset they would
    // include earlier benchmarks.
    CVarBase::ResetAllocHoldStats();
    BenchRecord r(VAR_TYPE_ZEIT, base);
    r.m_strText = "Neuer Eintrag";
    int64_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(r.Insert());
        ++n;
    }
    state.counters["alloc_lock_max_us"] = static_cast<double>(CVarBase::GetAllocHoldMaxMicros());
    // Total hold time over the number of inserts: 600 us over 200 inserts gives 3.0.
    state.counters["alloc_lock_mean_us"] =
        n ? static_cast<double>(CVarBase::GetAllocHoldTotalMicros()) / static_cast<double>(n) : 0.0;
}
BENCHMARK(BM_Insert)->Apply(Sizes);

// An insert that has to rebuild the owner map first (another station's writes made it stale).
void BM_InsertWithMapRebuild(benchmark::State& state)
{
    CVarBase base;
    base.m_strPath = CString(FreshCopy(File(static_cast<int>(state.range(0)))).c_str());
    CVarBase::ResetAllocHoldStats();
    BenchRecord r(VAR_TYPE_ZEIT, base);
    int64_t n = 0;
    for (auto _ : state) {
        // Inside the timed loop on purpose: the figure is one rebuild plus one insert.
        base.BuildOwnerMap();
        benchmark::DoNotOptimize(r.Insert());
        ++n;
    }
    state.counters["alloc_lock_max_us"] = static_cast<double>(CVarBase::GetAllocHoldMaxMicros());
    state.counters["alloc_lock_mean_us"] =
        n ? static_cast<double>(CVarBase::GetAllocHoldTotalMicros()) / static_cast<double>(n) : 0.0;
}
BENCHMARK(BM_InsertWithMapRebuild)->Apply(Sizes)->Iterations(20);

void BM_LoadById(benchmark::State& state)
{
    const DataFile& f = File(static_cast<int>(state.range(0)));
    CVarBase base;
    base.m_strPath = CString(f.path.c_str());
    base.BuildOwnerMap();
    BenchRecord r(VAR_TYPE_ZEIT, base);
    // A fixed seed gives the same sequence of ids in each run, which keeps runs comparable.
    std::mt19937 rng(1);
    for (auto _ : state) {
        // The + 1 makes the last id reachable: for ids 51 to 60 the remainder is 0 to 9.
        const DWORD id = f.firstTimeId + rng() % (f.lastTimeId - f.firstTimeId + 1);
        benchmark::DoNotOptimize(r.LoadById(id));
    }
}
BENCHMARK(BM_LoadById)->Apply(Sizes);

void WalkType(benchmark::State& state, int type)
{
    const DataFile& f = File(static_cast<int>(state.range(0)));
    CVarBase base;
    base.m_strPath = CString(f.path.c_str());
    BenchRecord r(type, base);
    for (auto _ : state) {
        int n = 0;
        while (r.GetNext()) ++n;
        benchmark::DoNotOptimize(n);
    }
}
void BM_WalkTimeEntries(benchmark::State& state) { WalkType(state, VAR_TYPE_ZEIT); }
// Absences are about one record in 400, so this walk finds few matches in a large file.
void BM_WalkAbsences(benchmark::State& state) { WalkType(state, VAR_TYPE_URLAUB); }
BENCHMARK(BM_WalkTimeEntries)->Apply(Sizes);
BENCHMARK(BM_WalkAbsences)->Apply(Sizes);

void BM_UpdateInPlace(benchmark::State& state)
{
    const DataFile& f = File(static_cast<int>(state.range(0)));
    CVarBase base;
    base.m_strPath = CString(FreshCopy(f).c_str());
    base.BuildOwnerMap();
    BenchRecord r(VAR_TYPE_ZEIT, base);
    std::mt19937 rng(2);
    for (auto _ : state) {
        state.PauseTiming();
        r.LoadById(f.firstTimeId + rng() % (f.lastTimeId - f.firstTimeId + 1));
        // Only the number changes and the text keeps its length, so the record does not grow.
        r.m_nValue++;
        state.ResumeTiming();
        benchmark::DoNotOptimize(r.Update());
    }
}
BENCHMARK(BM_UpdateInPlace)->Apply(Sizes);

// Growing from one block to two moves the record; it is shrunk back outside the timing.
void BM_UpdateGrown(benchmark::State& state)
{
    const DataFile& f = File(static_cast<int>(state.range(0)));
    CVarBase base;
    base.m_strPath = CString(FreshCopy(f).c_str());
    base.BuildOwnerMap();
    CVarBase::ResetAllocHoldStats();
    BenchRecord r(VAR_TYPE_ZEIT, base);
    std::mt19937 rng(3);
    int64_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        r.LoadById(f.firstTimeId + rng() % (f.lastTimeId - f.firstTimeId + 1));
        const CString old = r.m_strText;
        // 300 characters no longer fit in one 256-byte block.
        r.m_strText = CString('g', 300);
        state.ResumeTiming();
        benchmark::DoNotOptimize(r.Update());
        state.PauseTiming();
        r.m_strText = old;
        // Restores the short text, so that an id drawn again starts small. This update is not
        // timed, but any lock hold it causes still counts in alloc_lock_max_us.
        r.Update();
        ++n;
        state.ResumeTiming();
    }
    state.counters["alloc_lock_max_us"] = static_cast<double>(CVarBase::GetAllocHoldMaxMicros());
}
BENCHMARK(BM_UpdateGrown)->Apply(Sizes);

// Only reads, so it uses the shared file without a copy.
void BM_BuildOwnerMap(benchmark::State& state)
{
    const DataFile& f = File(static_cast<int>(state.range(0)));
    CVarBase base;
    base.m_strPath = CString(f.path.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(base.BuildOwnerMap());
}
BENCHMARK(BM_BuildOwnerMap)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksInTempDir(argc, argv);
}
