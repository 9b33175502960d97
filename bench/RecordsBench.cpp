// Costs of the program's own records on a data folder of a firm of 50 employees with two time
// entries each on 2,500 working days (about ten years): 250,000 time entries, 5,000 per
// employee, in a record file of 64 MB.
#include "bench/RecordFileWriter.h"
#include "core/backup/Backup.h"
#include "core/files/Folders.h"
#include "core/records/Mitarbeiter.h"
#include "core/records/UrlaubItem.h"
#include "core/records/ZeitItem.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr int kEmployees = 50;
constexpr int kWorkingDays = 2500;

struct DataFolder
{
    std::string base;
    std::string recordFile;  // the generated file, never changed
    DWORD firstEmployee = 0;
    int timeEntries = 0;
};

// The first call generates the folder and its file, later calls return the same one. The
// benchmarks make that call before their timed loops, so generating is not measured.
const DataFolder& GetDataFolder()
{
    static DataFolder folder = [] {
        DataFolder f;
        char tmpl[] = "/tmp/quendal-records-bench-XXXXXX";
        f.base = mkdtemp(tmpl);
        // UseFreshRecordFile copies into this folder, and copy_file does not create it.
        std::filesystem::create_directory(f.base + "/daten");
        f.recordFile = f.base + "/generated.vdt";
        CRecordFileWriter writer(f.recordFile);
        f.firstEmployee = writer.AppendFirm(kEmployees, kWorkingDays, 0);
        f.timeEntries = 2 * kEmployees * kWorkingDays;
        // Has to come before the first copy: it stores the next id in the header and closes the
        // file, which puts buffered blocks on disk.
        writer.Finish();
        SetBaseFolder(f.base.c_str());
        return f;
    }();
    return folder;
}

// A fresh copy of the generated file as the program's record file.
void UseFreshRecordFile()
{
    const DataFolder& f = GetDataFolder();
    const std::string path = f.base + "/daten/quendal.vdt";
    // Overwriting undoes what an earlier benchmark or iteration changed, such as a deleted
    // employee.
    std::filesystem::copy_file(f.recordFile, path, std::filesystem::copy_options::overwrite_existing);
    g_VarBase.m_strPath = CString(path.c_str());
}

void BM_WalkEntriesOfOneEmployee(benchmark::State& state)
{
    UseFreshRecordFile();
    // Ids of employees are consecutive, so this is the 18th; the offset must stay below
    // kEmployees.
    const DWORD employee = GetDataFolder().firstEmployee + 17;
    int found = 0;
    for (auto _ : state) {
        // Reset in each pass, so that the counter shows one walk's matches (2 x 2,500 = 5,000) and
        // not their sum.
        found = 0;
        CZeitItem entry;
        while (entry.GetNext())
            if (entry.m_nEmployeeId == employee) ++found;
        benchmark::DoNotOptimize(found);
    }
    state.counters["entries"] = found;
    // The library multiplies the value by the iterations and divides by the time: a walk of 50 ms
    // gives 5 million a second. Only time entries are counted, not the employee records.
    state.counters["records_walked_per_s"] = benchmark::Counter(
        static_cast<double>(GetDataFolder().timeEntries), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_WalkEntriesOfOneEmployee)->Unit(benchmark::kMillisecond);

void BM_WalkEntriesOfOneMonth(benchmark::State& state)
{
    UseFreshRecordFile();
    int found = 0;
    long minutes = 0;
    for (auto _ : state) {
        found = 0;
        minutes = 0;
        CZeitItem entry;
        while (entry.GetNext()) {
            // The month is picked out after reading, so the walk passes the other months' entries
            // too. March 2008 has 21 weekdays, which gives 21 x 2 x 50 = 2,100 matches.
            if (entry.m_dateFrom.GetYear() != 2008 || entry.m_dateFrom.Month() != 3) continue;
            ++found;
            minutes += entry.GetNetMinutes();
        }
        benchmark::DoNotOptimize(minutes);
    }
    state.counters["entries"] = found;
}
BENCHMARK(BM_WalkEntriesOfOneMonth)->Unit(benchmark::kMillisecond);

void BM_DeleteEmployeeWith5000Entries(benchmark::State& state)
{
    DWORD employee = GetDataFolder().firstEmployee;
    for (auto _ : state) {
        // Each deletion uses up its data, so a fresh file is copied and the employee loaded while
        // the clock stands; only DeleteWithEntries is timed.
        state.PauseTiming();
        UseFreshRecordFile();
        CMitarbeiter e;
        if (!e.LoadById(employee)) state.SkipWithError("employee not found");
        state.ResumeTiming();
        if (!e.DeleteWithEntries()) state.SkipWithError("delete failed");
    }
    state.counters["entries"] = 2 * kWorkingDays;
}
// With a fixed count the library does not add iterations to fill its minimum time, each of which
// would copy the whole file again.
BENCHMARK(BM_DeleteEmployeeWith5000Entries)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BackupLockHold(benchmark::State& state)
{
    UseFreshRecordFile();
    const std::string archive = GetDataFolder().base + "/sicherung.bk3";
    CStringArray list;
    // Collected after the record file is in place and once for all iterations, so gathering the
    // list is not timed.
    AddDataFolderBackupFiles(list);
    ULONGLONG maxHold = 0;
    for (auto _ : state) {
        if (!WriteBackupTo(list, archive.c_str())) state.SkipWithError("backup failed");
        // The longest hold of all iterations is kept, not the mean; 2,500 microseconds are
        // reported as 2.5 ms.
        maxHold = std::max(maxHold, GetBackupLockHoldMicros());
    }
    state.counters["lock_hold_max_ms"] = static_cast<double>(maxHold) / 1000.0;
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(GetDataFolder().recordFile)) / 1e6;
}
BENCHMARK(BM_BackupLockHold)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // This program has a temporary folder of its own, apart from BenchTempDir, and so removes it
    // here, with the copies and the archive in it.
    std::filesystem::remove_all(GetDataFolder().base);
    return 0;
}
