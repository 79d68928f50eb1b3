#include "engine/backends/StartupLog.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace engine {

void NoteFrameDrawn(long long frame) {
    static FILE* log = [] {
        const char* path = std::getenv("NOCTERRA_STARTUP_LOG");
        return path && *path ? std::fopen(path, "a") : nullptr;
    }();
    if (!log) return;
    double sinceLaunch = -1;
    if (const char* at = std::getenv("NOCTERRA_LAUNCHED_AT"); at && *at) {
        const double now = std::chrono::duration<double, std::micro>(std::chrono::system_clock::now().time_since_epoch()).count();
        sinceLaunch = (now - std::strtod(at, nullptr)) / 1000.0;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double cpu = (static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 +
                        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec)) / 1000.0;
    std::fprintf(log, "frame %lld %.3f %.3f\n", frame, sinceLaunch, cpu);
    std::fflush(log);
}

} // namespace engine
