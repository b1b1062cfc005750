#pragma once
// The process's resident memory, for benchmarks that run the game for long.
#include <sys/resource.h>
#include <unistd.h>
#include <cstdio>

namespace bench {

// Resident now, in megabytes (0 when /proc is not there).
inline double residentMegabytes() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The most the process has held resident so far, in megabytes.
inline double peakResidentMegabytes() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

}  // namespace bench
