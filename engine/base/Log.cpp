#include "engine/base/Log.h"

#include <cstdio>

namespace engine {

namespace {
bool g_echo = true;
std::vector<LogLine>* g_capture = nullptr;
const std::vector<LogLine> kNoLines;

void Write(LogLevel level, std::string_view text) {
    if (g_echo) {
        const char* tag = level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "info";
        std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
    }
    if (g_capture) g_capture->push_back({level, std::string(text)});
}
} // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

const std::vector<LogLine>& Log::Lines() { return g_capture ? *g_capture : kNoLines; }

bool Log::Contains(std::string_view fragment) {
    for (const auto& l : Lines())
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

void Log::Clear() {
    if (g_capture) g_capture->clear();
}

void Log::SetEcho(bool echo) { g_echo = echo; }

void Log::CaptureInto(std::vector<LogLine>* lines) { g_capture = lines; }

} // namespace engine
