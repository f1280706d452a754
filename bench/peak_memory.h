#pragma once
// The peak resident memory of the process while a benchmark runs (Linux):
// Start gives back to the system what the allocator holds free and sets
// the process's peak to what it holds now; Peak is the peak since then, in
// bytes. 0 where the system does not tell.

#include <dlfcn.h>
#include <malloc.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

namespace zelk::bench {

inline void StartPeakMemory() {
    malloc_trim(0);
    // jemalloc, where the program allocates through it, keeps what was freed
    // for a while: all of its arenas give it back now.
    using TMallctl = int (*)(const char*, void*, std::size_t*, void*, std::size_t);
    if (auto mallctl = reinterpret_cast<TMallctl>(dlsym(RTLD_DEFAULT, "mallctl")))
        mallctl("arena.4096.purge", nullptr, nullptr, nullptr, 0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

inline std::int64_t PeakMemory() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
    return 0;
}

}  // namespace zelk::bench
