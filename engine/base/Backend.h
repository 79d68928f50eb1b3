// engine/base/Backend.h
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What an engine runs on: the frame loop that steps it and the machine around it. The
// program picks one (a window, or headless) and names it in the engine's configuration. An
// engine without one, as in the tests, behaves as a headless one: it never reaches the
// machine.
class Backend {
public:
    virtual ~Backend() = default;

    // Steps the current engine until the loop ends; the program's exit status.
    virtual int Run() = 0;

    // The machine's locale name ("fr_FR.UTF-8", empty when it sets none); none when the engine
    // does not read the machine.
    virtual std::optional<std::string> MachineLocale() const { return std::nullopt; }
    // Whether sound goes to the machine's output device rather than to a device nobody hears.
    virtual bool UsesSoundDevice() const { return false; }
    // Hands a link to the machine's handler; an engine apart from the machine does nothing.
    virtual void OpenLink(std::string_view url) { (void)url; }
    // Asks a sleeping frame loop for a frame, for work done on another thread that the next
    // frame shows (a toast shown from Android's UI thread). Safe to call from any thread.
    virtual void Wake() {}
};

} // namespace engine
