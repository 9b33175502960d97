// Swipes end to end in the running program: a card line written at the reader's device (a
// pseudo-terminal standing for the serial line) until the booking's write of the employee record
// (after the time entry on a check-out), timed per swipe, with the confirmation window off. Each
// folder runs in a child process of its own (one application object per process); beside it, in
// the same run, a plain read() of the same record file settled in the page cache.
#include "app/shell/QuendalApp.h"
#include "bench/PageCache.h"
#include "bench/RecordFileWriter.h"
#include "core/files/Folders.h"
#include "core/settings/GlobalDaten.h"
#include "core/settings/Settings.h"
#include "core/store/VarBase.h"
#include "platform/base/Time.h"
#include "platform/ui/window/PaintNotice.h"
#include "tests/platform_base/PtyPair.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kEmployees = 50;
constexpr int kRounds = 10;  // each round: every employee checks in, then out

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double Percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const size_t at = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    return v[at];
}

// The record's first block of every employee, in id order: its write is a booking's last.
std::vector<ULONGLONG> EmployeeOffsets(const std::string& path)
{
    std::vector<ULONGLONG> offsets;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) std::abort();
    unsigned char block[256];
    // The writer stores the employees first, from block 1 on.
    for (ULONGLONG at = 0; offsets.size() < kEmployees && std::fread(block, 1, 256, f) == 256; at += 256) {
        if (at == 0) continue;
        if (block[3] != 12) break;
        if (block[0] && block[1] == 0) offsets.push_back(at);
    }
    std::fclose(f);
    return offsets;
}

// What the io hook and the swiping thread share.
struct Signal
{
    std::mutex mutex;
    std::condition_variable cv;
    std::atomic<ULONGLONG> expected{0};
    bool done = false;
    Clock::time_point at;
    HWND mainWindow = nullptr;
    bool started = false;
};
Signal g_signal;

class CBenchApp : public CQuendalApp
{
public:
    BOOL InitInstance() override
    {
        const BOOL ok = CQuendalApp::InitInstance();
        const HWND main = ok && m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
        // The swipes begin once the main window is painted: until then the first one would wait
        // behind the start-up's first paint (bench_start times that).
        if (!main || !AfxCallAfterNextPaint(main, [main] { Started(main); })) Started(nullptr);
        return ok;
    }

private:
    static void Started(HWND main)
    {
        std::lock_guard<std::mutex> lock(g_signal.mutex);
        g_signal.mainWindow = main;
        g_signal.started = true;
        g_signal.cv.notify_all();
    }
};

struct Result
{
    double firstMs = 0;
    std::vector<double> swipesMs;
    bool failed = false;
};

// Writes the card line and waits for the write of the employee record at offset.
bool Swipe(const PtyPair& pty, int card, ULONGLONG offset, double& ms)
{
    {
        std::lock_guard<std::mutex> lock(g_signal.mutex);
        g_signal.done = false;
        g_signal.expected = offset;
    }
    const Clock::time_point start = Clock::now();
    if (!pty.Write(std::to_string(card) + "\r")) return false;
    std::unique_lock<std::mutex> lock(g_signal.mutex);
    if (!g_signal.cv.wait_for(lock, std::chrono::seconds(30), [] { return g_signal.done; })) return false;
    ms = Ms(g_signal.at - start);
    return true;
}

void SwipeAll(const PtyPair& pty, const std::vector<ULONGLONG>& offsets, Result& result)
{
    {
        std::unique_lock<std::mutex> lock(g_signal.mutex);
        g_signal.cv.wait(lock, [] { return g_signal.started; });
    }
    if (!g_signal.mainWindow) {
        result.failed = true;
        return;
    }
    bool first = true;
    for (int round = 0; round < kRounds && !result.failed; ++round) {
        for (int half = 0; half < 2 && !result.failed; ++half) {
            // In at 8:00, out at 16:00 of the day, so that every check-out stores a time entry.
            SetTestClock(2013, 1, 7 + round, half ? 16 : 8, 0, 0);
            for (int e = 0; e < kEmployees; ++e) {
                double ms = 0;
                if (!Swipe(pty, 100000 + e, offsets[e], ms)) {
                    result.failed = true;
                    break;
                }
                if (first)
                    result.firstMs = ms;
                else
                    result.swipesMs.push_back(ms);
                first = false;
            }
        }
    }
    ::PostMessage(g_signal.mainWindow, WM_CLOSE, 0, 0);
}

// One folder in this process: returns what is printed.
int RunFolder(int workingDays, int argc, char** argv)
{
    const std::string base = BenchTempDir() + "/firm-" + std::to_string(workingDays) + "/";
    std::filesystem::create_directories(base + "daten");
    std::filesystem::create_directories(base + "bilder");
    std::filesystem::create_directories(base + "home");
    const std::string file = base + "daten/quendal.vdt";
    {
        CRecordFileWriter writer(file);
        writer.AppendFirm(kEmployees, workingDays, 0);
        writer.Finish();
    }
    {
        // A folder in use has its shared settings (missing beside records, they are damage).
        std::ofstream shared(base + "daten/data.ini", std::ios::binary);
        shared << "[GLOBAL]\r\nOption=\r\n";
    }
    const std::vector<ULONGLONG> offsets = EmployeeOffsets(file);
    if (offsets.size() != kEmployees) return 2;

    ::setenv("HOME", (base + "home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (base + "home/config").c_str(), 1);
    ::setenv("QUENDAL_DATEN", base.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    PtyPair pty;
    ::setenv("QUENDAL_COM1", pty.Device().c_str(), 1);
    SetBaseFolder(base.c_str());
    {
        CGlobalDaten settings;
        settings.SetInt("CheckinMelden", 0);
        SetMagCOM(settings, 1);
    }

    Settle(file);
    std::vector<double> reads;
    for (int i = 0; i < 21; ++i) {
        const Clock::time_point start = Clock::now();
        RawRead(file);
        reads.push_back(Ms(Clock::now() - start));
    }
    const double readMs = Percentile(reads, 0.5);

    CVarBase::SetIoHook([](VarIo io, ULONGLONG offset, UINT) {
        if (io == VAR_IO_WRITE && offset == g_signal.expected) {
            std::lock_guard<std::mutex> lock(g_signal.mutex);
            g_signal.at = Clock::now();
            g_signal.done = true;
            g_signal.cv.notify_all();
        }
        return TRUE;
    });
    Result result;
    std::thread swiper([&] { SwipeAll(pty, offsets, result); });
    static CBenchApp app;
    AfxWinMain(argc, argv);
    swiper.join();
    if (result.failed || result.swipesMs.empty()) return 3;

    const double p99 = Percentile(result.swipesMs, 0.99);
    std::printf("%9d %9.2f %7zu %7.2f %7.2f %7.2f %9.2f %10.2f\n", workingDays * kEmployees * 2,
                result.firstMs, result.swipesMs.size(), Percentile(result.swipesMs, 0.5), p99,
                *std::max_element(result.swipesMs.begin(), result.swipesMs.end()), readMs, p99 / readMs);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::printf("Swipes end to end (ms), after the main window's first paint: the process's first one, "
                "the others timed together.\n");
    std::printf("%9s %9s %7s %7s %7s %7s %9s %10s\n", "entries", "first", "swipes", "p50", "p99", "max",
                "raw read", "p99/read");
    std::fflush(stdout);
    BenchTempDir();  // made once here, for both children
    int rc = 0;
    for (const int workingDays : {10, 2500}) {
        const pid_t child = ::fork();
        if (child == 0) {
            const int code = RunFolder(workingDays, argc, argv);
            std::fflush(stdout);
            ::_exit(code);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "the folder of %d working days failed (status %d)\n", workingDays, status);
            rc = 1;
        }
    }
    std::filesystem::remove_all(BenchTempDir());
    return rc;
}
