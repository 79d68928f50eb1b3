// engine/backends/HeadlessBackend.h
//
// The backend without a display: frames are drawn to the offscreen target. It never reaches
// the machine (no locale, no sound device, links are only recorded), as an engine without a
// backend.
//
//   engine::HeadlessOptions headless;
//   headless.frames = 120;
//   headless.screenshotPath = "shot.png";         // e.g. from --screenshot PATH
//   config.backend = std::make_shared<engine::HeadlessBackend>(headless);
#pragma once

#include <string>
#include <utility>

#include "engine/base/Backend.h"

namespace engine {

struct HeadlessOptions {
    int frames = 1;
    float dt = 1.f / 60.f;
    std::string screenshotPath;   // when set, the last frame drawn is saved there as PNG
};

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(HeadlessOptions options = {}) : options_(std::move(options)) {}

    // Steps the engine `frames` times by dt (fewer when Application::Quit is asked for),
    // drawing every frame offscreen. Returns 0, or 1 when the screenshot could not be written
    // (logged).
    int Run() override;

private:
    HeadlessOptions options_;
};

// Runs the headless loop on the current engine: HeadlessBackend(options).Run().
int RunHeadless(const HeadlessOptions& options);

} // namespace engine
