// engine/base/Log.h
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The engine log. Lines go to standard error (unless muted) and to the current engine's
// capture, which tests read.
class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);

    static const std::vector<LogLine>& Lines();      // captured lines of the current engine
    static bool Contains(std::string_view fragment);  // any captured line holds this text
    static void Clear();
    static void SetEcho(bool echo);                    // echo to standard error (default on)

    // Where lines are captured: the engine sets its own while it is the current one, and none
    // when it goes (lines are then only echoed).
    static void CaptureInto(std::vector<LogLine>* lines);
};

} // namespace engine
