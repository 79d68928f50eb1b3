#include "engine/platform/ScreenCapture.h"

#include <filesystem>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
struct CaptureState {
    bool hooked = false;
    ScreenCapture::Writer writer;
    std::vector<std::string> pending;
};
CaptureState& State() {
    Engine& e = Engine::Current();
    auto& s = e.Service<CaptureState>();
    if (!s.hooked) {
        // After the frame has been drawn: the renderer's hook was added before this one.
        s.hooked = true;
        e.AddPhaseHook(Phase::Render, [] { ScreenCapture::WritePending(); });
    }
    return s;
}
} // namespace

void ScreenCapture::CaptureScreenshot(const std::string& fileName) {
    namespace fs = std::filesystem;
    const fs::path p(fileName);
    State().pending.push_back(p.is_absolute() ? p.string() : (fs::path(Application::PersistentDataPath()) / p).string());
}

void ScreenCapture::SetWriter(Writer writer) { State().writer = std::move(writer); }

void ScreenCapture::WritePending() {
    auto& s = State();
    if (s.pending.empty()) return;
    std::vector<std::string> requests;
    requests.swap(s.pending);
    for (const std::string& path : requests) {
        if (!s.writer) {
            Log::Error("No renderer to capture the screen to " + path);
            continue;
        }
        const std::string temp = path + ".part";
        std::error_code ec;
        if (!s.writer(temp)) {
            std::filesystem::remove(temp, ec);
            Log::Error("The screen could not be captured to " + path);
            continue;
        }
        std::filesystem::rename(temp, path, ec);
        if (ec) Log::Error("The screen capture could not be moved to " + path + ": " + ec.message());
    }
}

} // namespace engine
