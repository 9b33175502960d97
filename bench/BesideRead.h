// A step timed in turns with a plain read() of the record file it works on, in the same run: the
// counters give both means and their ratio, by CPU time (ratio) and by wall time (wall_ratio),
// which a loaded machine distorts.
#pragma once

#include "bench/PageCache.h"
#include "core/store/VarBase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <string>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// CPU time of this thread, the kernel's copying from the page cache included: unlike the wall
// time it does not grow when other processes share the machine.
inline double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Each iteration runs prepare and reads the file once (neither timed by the framework) and then
// runs the walk; the counters give both means and their ratio, by CPU time and by wall time.
template <class Walk, class Prepare>
void RunBesideRawRead(benchmark::State& state, const std::string& file, long long bytes, Walk walk, Prepare prepare)
{
    CString path(file.c_str());
    g_VarBase.m_strPath = path;
    double raw = 0, walked = 0, rawCpu = 0, walkedCpu = 0;
    long long found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        auto t = Clock::now();
        double c = CpuSeconds();
        benchmark::DoNotOptimize(RawRead(file));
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
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

template <class Walk>
void RunBesideRawRead(benchmark::State& state, const std::string& file, long long bytes, Walk walk)
{
    RunBesideRawRead(state, file, bytes, walk, [] {});
}

}  // namespace bench
