#pragma once
// CPU time of the calling process split by thread, for the frame-rate benchmark: the calling (UI) thread, the
// device thread that makes the GL calls ("kemu-gpu"), the GL driver's threads (the software rasteriser's
// workers and whatever else the driver starts) and the whole process. The client and the bare program both
// take it, so their figures compare like with like.
//
// Per-thread figures come from /proc/self/task/<tid>/schedstat (nanoseconds on a CPU) and the thread's name;
// the whole process from its CPU clock, which also counts threads that ended meanwhile. Header-only: the bare
// program links nothing of ours.

#include <dirent.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace vandel::bench {

struct ThreadCpu {
    std::string name;
    std::uint64_t ns = 0;
};

struct CpuSample {
    std::map<long, ThreadCpu> threads;  // by thread id
    std::uint64_t process_ns = 0;
};

// CPU milliseconds per frame between two samples, by kind of thread.
struct CpuPerFrame {
    double ui_ms = 0;
    double device_ms = 0;
    double driver_ms = 0;
    double process_ms = 0;
};

inline long current_thread_id() { return static_cast<long>(::syscall(SYS_gettid)); }

namespace detail {

inline std::string read_line(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (f == nullptr) return {};
    char buffer[256] = {};
    const bool read = std::fgets(buffer, sizeof buffer, f) != nullptr;
    std::fclose(f);
    if (!read) return {};
    std::string line(buffer);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

}  // namespace detail

inline CpuSample sample_cpu() {
    CpuSample out;
    if (DIR* dir = ::opendir("/proc/self/task")) {
        while (const dirent* e = ::readdir(dir)) {
            if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
            const std::string base = std::string("/proc/self/task/") + e->d_name;
            const std::string stat = detail::read_line(base + "/schedstat");
            if (stat.empty()) continue;
            out.threads[std::strtol(e->d_name, nullptr, 10)] = {detail::read_line(base + "/comm"),
                                                                 std::strtoull(stat.c_str(), nullptr, 10)};
        }
        ::closedir(dir);
    }
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    out.process_ns = static_cast<std::uint64_t>(t.tv_sec) * 1'000'000'000u + static_cast<std::uint64_t>(t.tv_nsec);
    return out;
}

// Our own threads besides the UI thread and the device thread are counted in the whole process only.
inline bool ours(const std::string& name) { return name.rfind("kemu-", 0) == 0 || name == "minimap-saver"; }

inline CpuPerFrame cpu_per_frame(const CpuSample& before, const CpuSample& after, long ui_thread, double frames) {
    CpuPerFrame out;
    if (!(frames > 0)) return out;
    const auto ms = [frames](std::uint64_t ns) { return static_cast<double>(ns) / 1e6 / frames; };
    for (const auto& [tid, now] : after.threads) {
        const auto was = before.threads.find(tid);
        const std::uint64_t start = was == before.threads.end() ? 0 : was->second.ns;
        const double spent = ms(now.ns >= start ? now.ns - start : 0);
        if (tid == ui_thread) {
            out.ui_ms += spent;
        } else if (now.name == "kemu-gpu") {
            out.device_ms += spent;
        } else if (!ours(now.name)) {
            out.driver_ms += spent;
        }
    }
    out.process_ms = ms(after.process_ns >= before.process_ns ? after.process_ns - before.process_ns : 0);
    return out;
}

}  // namespace vandel::bench
