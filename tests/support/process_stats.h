#pragma once
// Figures of the running process for long runs and measured runs: resident memory and the cores it may
// use. Linux only (/proc and the affinity mask); depends on nothing but the C and C++ libraries.
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace sftest {

/// Resident memory of this process in MiB.
inline double ResidentMiB() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// Cores this process may run on (taskset narrows it), not the machine's total.
inline int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
}

}  // namespace sftest
