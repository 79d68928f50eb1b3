#include "engine/platform/Log.h"

#include <cstdio>

#include "engine/core/Engine.h"

namespace engine {

namespace {
struct LogState {
    std::vector<LogLine> lines;
};
bool g_echo = true;
const std::vector<LogLine> kNoLines;

void Write(LogLevel level, std::string_view text) {
    if (g_echo) {
        const char* tag = level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "info";
        std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
    }
    if (Engine::Exists()) Engine::Current().Service<LogState>().lines.push_back({level, std::string(text)});
}
} // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

const std::vector<LogLine>& Log::Lines() {
    return Engine::Exists() ? Engine::Current().Service<LogState>().lines : kNoLines;
}

bool Log::Contains(std::string_view fragment) {
    for (const auto& l : Lines())
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

void Log::Clear() {
    if (Engine::Exists()) Engine::Current().Service<LogState>().lines.clear();
}

void Log::SetEcho(bool echo) { g_echo = echo; }

} // namespace engine
