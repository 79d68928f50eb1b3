// engine/platform/ScreenCapture.h
//
// Saving what the screen shows to a PNG file. A request is carried out after the current
// frame has been rendered: the picture is written under a temporary name and then renamed,
// so a reader never sees a half-written file.
#pragma once

#include <functional>
#include <string>

namespace engine {

class ScreenCapture {
public:
    // A file name relative to the persistent data folder, or an absolute path.
    static void CaptureScreenshot(const std::string& fileName);

    // The renderer registers how it writes the last frame as a PNG; true on success.
    using Writer = std::function<bool(const std::string& path)>;
    static void SetWriter(Writer writer);
    // Runs the pending requests; called at the end of each frame's render phase.
    static void WritePending();
};

} // namespace engine
