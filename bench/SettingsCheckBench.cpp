// The shared settings' check at every start and every read against the file's length: a file
// of 2,000, 20,000 and 200,000 key lines (a hostile one must not stall every station's start),
// beside the reference, one read of a key of the same file (which parses it whole). The ratio
// of the two stays flat when the check grows with the file as the read does.
#include "bench/RecordFileWriter.h"
#include "platform/base/ProfileFile.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

double Seconds(const std::function<void()>& run, int repeats)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i) run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeats;
}

}  // namespace

int main()
{
    const std::string folder = BenchTempDir();
    const std::string path = folder + "/data.ini";
    std::printf("%10s %14s %14s %8s\n", "lines", "check (ms)", "read (ms)", "ratio");
    for (const int lines : {2000, 20000, 200000}) {
        {
            std::ofstream out(path, std::ios::binary);
            out << "[GLOBAL]\r\nOption=\r\n";
            for (int i = 0; i < lines; ++i) out << "Zusatz" << i << "=Wert " << i << "\r\n";
        }
        const int repeats = lines >= 200000 ? 3 : 20;
        ProfileProblem seen = ProfileProblem::None;
        const double check = Seconds([&] { seen = CheckProfileSection(path, "GLOBAL").problem; }, repeats);
        char buffer[64];
        const double read = Seconds(
            [&] { GetPrivateProfileString("GLOBAL", "Option", "", buffer, sizeof buffer, path.c_str()); }, repeats);
        if (seen != ProfileProblem::None) std::printf("unexpected: the file was judged damaged\n");
        std::printf("%10d %14.2f %14.2f %8.2f\n", lines, check * 1000, read * 1000, check / read);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
