// Start-up time: the program on an empty data folder and on folders of 250,000 and 1,000,000 time
// entries, from before the process is spawned to the first paint of its main window, and to the
// paint of the employee view showing what the start-up read, beside a bare Qt window's start
// measured the same way in the same run. Both run on Qt's offscreen platform with a home and
// settings folder of their own, removed at the end.
#include "bench/RecordFileWriter.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kEmployees = 50;
// Working days of each folder, two time entries of every employee a day: none, 250,000 and
// 1,000,000 entries.
constexpr int kFolderDays[] = {0, 2500, 10000};
constexpr int kTimeoutMs = 30000;
constexpr char kStampPrefix[] = "first-paint-monotonic-ns ";
// Printed by the program only (the bare window has no view).
constexpr char kFilledPrefix[] = "view-filled-monotonic-ns ";

long long MonotonicNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct Folders
{
    std::string root, home, config, runtime, base;
};

bool WriteSettings(const Folders& f)
{
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    fs::create_directories(f.config + "/Tessavolmark");
    // German, and the host name already warned about: no first-start message before the window.
    std::ofstream ini(f.config + "/Tessavolmark/Velmorant.ini", std::ios::binary);
    ini << "[Software\\Tessavolmark\\Velmorant\\Velmorant]\n"
        << "Language=dword:00000000\n"
        << "DateFormat=dword:00000000\n"
        << "StationWarned=" << host << "\n";
    return static_cast<bool>(ini);
}

std::optional<Folders> MakeFolders(int workingDays)
{
    Folders f;
    f.root = BenchTempDir();
    f.home = f.root + "/home";
    f.config = f.home + "/config";
    f.runtime = f.root + "/runtime";
    f.base = f.root + "/base";
    std::error_code error;
    fs::create_directories(f.base + "/daten", error);
    fs::create_directories(f.runtime, error);
    if (error || ::chmod(f.runtime.c_str(), 0700) != 0) return std::nullopt;
    if (workingDays > 0) {
        CRecordFileWriter writer(f.base + "/daten/quendal.vdt");
        writer.AppendFirm(kEmployees, workingDays, 0);
        if (!writer.Finish()) return std::nullopt;
        // A folder in use has its shared settings (missing beside records, they are damage).
        std::ofstream shared(f.base + "/daten/data.ini", std::ios::binary);
        shared << "[GLOBAL]\r\nOption=\r\n";
        if (!shared) return std::nullopt;
    }
    if (!WriteSettings(f)) return std::nullopt;
    return f;
}

// The caller's environment with the bench's own home, settings, data and display.
std::vector<std::string> ChildEnvironment(const Folders& f)
{
    const std::vector<std::string> own = {
        "HOME=" + f.home,
        "XDG_CONFIG_HOME=" + f.config,
        "XDG_CACHE_HOME=" + f.home + "/cache",
        "XDG_DATA_HOME=" + f.home + "/share",
        "XDG_RUNTIME_DIR=" + f.runtime,
        "QUENDAL_DATEN=" + f.base,
        "QT_QPA_PLATFORM=offscreen",
        "QUENDAL_QUIT_AFTER_FIRST_PAINT=1",
    };
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('=') + 1);
        const bool replaced =
            std::any_of(own.begin(), own.end(), [&](const std::string& o) { return o.rfind(name, 0) == 0; });
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), own.begin(), own.end());
    return env;
}

struct StartTimes
{
    double painted;  // seconds from before the spawn to the first paint
    double filled;   // to the filled view's paint; the first paint where none was reported
};

// The times the program reports; nullopt (after a message) when it failed, reported no first
// paint or did not end with 0 in time.
std::optional<StartTimes> TimeStart(const std::string& program, const Folders& f,
                                    const std::vector<std::string>& env)
{
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
    const std::string errPath = f.root + "/stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addchdir_np(&actions, f.root.c_str());
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), nullptr};
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    const long long start = MonotonicNs();
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        std::fprintf(stderr, "%s: cannot start: %s\n", program.c_str(), std::strerror(spawned));
        return std::nullopt;
    }

    std::string text;
    bool timedOut = false;
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        const long long left = kTimeoutMs - (MonotonicNs() - start) / 1000000;
        if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) == 0) {
            timedOut = true;
            break;
        }
        char buffer[512];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(out[0]);
    if (timedOut) ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);

    const size_t at = text.find(kStampPrefix);
    const bool ok = !timedOut && at != std::string::npos && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok) {
        std::fprintf(stderr, "%s: %s, exit status %d; its stderr:\n", program.c_str(),
                     timedOut ? "no first paint within the time allowed" : "no first-paint line", status);
        std::ifstream err(errPath);
        std::fprintf(stderr, "%s\n", std::string(std::istreambuf_iterator<char>(err), {}).c_str());
        return std::nullopt;
    }
    const long long painted = std::atoll(text.c_str() + at + std::strlen(kStampPrefix));
    const size_t filledAt = text.find(kFilledPrefix);
    const long long filled =
        filledAt == std::string::npos ? painted : std::atoll(text.c_str() + filledAt + std::strlen(kFilledPrefix));
    return StartTimes{static_cast<double>(painted - start) / 1e9, static_cast<double>(filled - start) / 1e9};
}

struct Figures
{
    double median, worst;
};

Figures Summarise(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    const double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    return {median, times.back()};
}

}  // namespace

int main(int argc, char** argv)
{
    const int starts = argc > 1 ? std::atoi(argv[1]) : 11;
    if (starts < 1 || argc > 3) {
        std::fprintf(stderr, "usage: %s [starts of each program, at least 1] [program in place of quendal]\n", argv[0]);
        return 2;
    }
    const std::string program = argc > 2 ? argv[2] : QUENDAL_PROGRAM;
    const std::string bare = BARE_WINDOW_PROGRAM;

    std::printf("Start to first paint of the main window (paint), and to the paint of the employee view showing "
                "the start-up read (filled), QT_QPA_PLATFORM=offscreen; %d starts of each, alternating\n", starts);
    std::printf("%9s %7s %11s %9s %12s %9s %9s %9s %7s %7s\n", "entries", "MB", "paint med", "worst", "filled med",
                "worst", "bare med", "worst", "paint", "filled");
    std::vector<double> medians;
    bool met = true;
    for (const int days : kFolderDays) {
        const std::optional<Folders> folders = MakeFolders(days);
        if (!folders) {
            std::fprintf(stderr, "cannot make the data folder in %s\n", BenchTempDir().c_str());
            fs::remove_all(BenchTempDir());
            return 1;
        }
        const std::vector<std::string> env = ChildEnvironment(*folders);
        std::error_code error;
        const auto fileSize = fs::file_size(folders->base + "/daten/quendal.vdt", error);
        // One start of each first (not counted): the page cache holds both programs and the file.
        std::vector<double> appTimes, filledTimes, bareTimes;
        bool ok = TimeStart(bare, *folders, env) && TimeStart(program, *folders, env);
        for (int i = 0; ok && i < starts; ++i) {
            const std::optional<StartTimes> b = TimeStart(bare, *folders, env);
            const std::optional<StartTimes> a = TimeStart(program, *folders, env);
            ok = a && b;
            if (ok) {
                bareTimes.push_back(b->painted);
                appTimes.push_back(a->painted);
                filledTimes.push_back(a->filled);
            }
        }
        fs::remove_all(folders->root);
        if (!ok) return 1;
        const Figures app = Summarise(appTimes);
        const Figures filled = Summarise(filledTimes);
        const Figures ref = Summarise(bareTimes);
        const double ratio = app.median / ref.median;
        met = met && ratio <= 1.5;
        medians.push_back(app.median);
        std::printf("%9d %7.1f %11.1f %9.1f %12.1f %9.1f %9.1f %9.1f %7.2f %7.2f\n", kEmployees * days * 2,
                    error ? 0.0 : static_cast<double>(fileSize) / 1e6, app.median * 1e3, app.worst * 1e3,
                    filled.median * 1e3, filled.worst * 1e3, ref.median * 1e3, ref.worst * 1e3, ratio,
                    filled.median / ref.median);
        std::fflush(stdout);
    }
    const double added = medians.back() / medians.front() - 1;
    std::printf("the largest file adds %.0f%% to the start to the first paint on the empty folder\n", added * 100);
    met = met && added <= 0.10;
    std::printf("goal (each median within 1.5x the bare window, the largest file adding at most 10%%): %s\n",
                met ? "met" : "not met");
    return 0;
}
