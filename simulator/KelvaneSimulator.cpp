#include "simulator/KelvaneSimulator.h"

#include <system_error>

#include "audio/KelvaneAudioManager.h"
#include "core/KelvaneApp.h"
#include "core/KelvaneHooks.h"
#include "core/KelvaneLanguage.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"
#include "texts/KelvaneLanguageTools.h"

namespace {
// Per engine, so that every engine (a run of the program, or a test) starts afresh.
struct SimulatorRegistry {
    engine::Ref<KelvaneSimulator> instance;
    bool availableForTests = false;
    bool isFirstVideoSimulation = true;
};
SimulatorRegistry& Registry() { return engine::Engine::Current().Service<SimulatorRegistry>(); }

constexpr double kScreenPollSeconds = 0.05;
constexpr double kScreenshotSettleSeconds = 0.01;
constexpr double kFirstVideoSettleSeconds = 5.0;
} // namespace

// ---- NestedTask ----

engine::detail::WaitAwaiter NestedTask::InnerWait() const {
    const engine::Task::Handle inner = handle_;
    return engine::WaitUntil([inner] {
        auto& promise = inner.promise();
        return !promise.ready || promise.ready();
    });
}

// ---- availability and registration ----

engine::Ref<KelvaneSimulator> KelvaneSimulator::Instance() { return Registry().instance; }

bool KelvaneSimulator::IsAvailable() {
    const bool registered = static_cast<bool>(Instance());
    return Registry().availableForTests && registered;
}

void KelvaneSimulator::SetAvailableForTests(bool available) { Registry().availableForTests = available; }

bool KelvaneSimulator::IsFirstVideoSimulation() { return Registry().isFirstVideoSimulation; }

bool KelvaneSimulator::IsRunningSimulation() const { return IsAvailable() && currentSimulation.has_value(); }

void KelvaneSimulator::Awake() {
    if (Registry().instance) {
        engine::Object::Destroy(&GetObject());
        return;
    }
    Registry().instance = engine::Ref<KelvaneSimulator>(this);
    engine::Object::KeepAcrossLoads(&GetObject());
}

// Screens report their start to the app object; while the simulator is available, it passes
// each newly current screen on to OnSceneLoaded in the same frame (screens start before the
// per-frame steps run). Unavailable, it does nothing.
void KelvaneSimulator::Update() {
    if (!IsAvailable()) return;
    auto app = KelvaneApp::Instance();
    InterfaceScene* current = app ? app->CurrentInterfaceScene() : nullptr;
    if (!current || lastReportedScreen.Get() == current) return;
    lastReportedScreen = engine::Ref<InterfaceScene>(current);
    OnSceneLoaded(current);
}

// ---- the queue ----

void KelvaneSimulator::SetSimulations(std::vector<SimulationInfo> simulations) {
    currentSimulation.reset();
    pendingSimulations = std::move(simulations);
}

void KelvaneSimulator::RunNextPendingSimulation() {
    if (pendingSimulations.empty()) return;
    currentSimulation = pendingSimulations.front();
    pendingSimulations.erase(pendingSimulations.begin());
    StartTask(RunCurrentSimulation());
}

void KelvaneSimulator::OnSceneLoaded(InterfaceScene* screen) {
    sceneInterface = engine::Ref<InterfaceScene>(screen);
    waitingForSceneLoad = false;
    // A run loads the group list itself, several times: a queued run starts only once the
    // run in progress has ended.
    const bool running = IsRunningSimulation();
    if (!running && !currentSimulation && HasPendingSimulations() && screen && screen->IsInterfaceStart())
        RunNextPendingSimulation();
}

// ---- a run ----

engine::Task KelvaneSimulator::RunCurrentSimulation() {
    co_await engine::NextFrame();
    if (!currentSimulation) co_return;
    const SimulationInfo run = *currentSimulation;
    if (auto app = KelvaneApp::Instance()) app->SetLanguage(run.Language);
    ResetSimulator();
    if (run.IsTypeVideos() && Registry().isFirstVideoSimulation) {
        Registry().isFirstVideoSimulation = false;
        // The headless and window screens have no full-screen mode of their own: the size is
        // what the capture sees.
        engine::Screen::SetSize(RESOLUTION_VIDEO_WIDTH, RESOLUTION_VIDEO_HEIGHT);
        co_await engine::WaitSeconds(kFirstVideoSettleSeconds);
    }
    KelvaneApp::LoadAppScene(KelvaneApp::START_SCENE_NAME);
    if (run.IsTypeScreenshots()) {
        KELVANE_AWAIT(DoScreenshotsSimulation());
    } else if (run.IsTypeVideos()) {
        KELVANE_AWAIT(DoVideoSimulation());
    } else if (run.IsCustom1()) {
        KELVANE_AWAIT(DoCustom1Simulation());
    } else if (run.IsCustom2()) {
        KELVANE_AWAIT(DoCustom2Simulation());
    }
    currentSimulation.reset();
    KelvaneApp::LoadAppScene(KelvaneApp::START_SCENE_NAME);
}

engine::Task KelvaneSimulator::WaitOneFrame() { co_await engine::NextFrame(); }
engine::Task KelvaneSimulator::DoScreenshotsSimulation() { return WaitOneFrame(); }
engine::Task KelvaneSimulator::DoVideoSimulation() { return WaitOneFrame(); }
engine::Task KelvaneSimulator::DoCustom1Simulation() { return WaitOneFrame(); }
engine::Task KelvaneSimulator::DoCustom2Simulation() { return WaitOneFrame(); }

void KelvaneSimulator::ResetSimulator() {
    screenshotCounter = 0;
    if (!IsVideoMode())
        if (auto audio = KelvaneAudioManager::Instance()) audio->StopBackgroundMusic();
}

engine::Task KelvaneSimulator::WaitForNextScene() {
    waitingForSceneLoad = true;
    while (true) {
        co_await engine::WaitRealtime(kScreenPollSeconds);
        if (!waitingForSceneLoad) co_return;
    }
}

// ---- screenshots ----

std::string KelvaneSimulator::SafeFolderName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    bool onlyDots = true;
    for (char c : name) {
        const bool safe = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                          c == '_' || c == '-' || c == '~';
        if (c == ':')
            out += '~';
        else
            out += safe ? c : '_';
        if (c != '.') onlyDots = false;
    }
    // "." and ".." would leave the folder tree.
    if (!out.empty() && onlyDots) out.assign(out.size(), '_');
    return out;
}

std::filesystem::path KelvaneSimulator::ScreenshotFolder(const SimulationInfo& run) const {
    auto app = KelvaneApp::Instance();
    const std::string version = app ? app->Version() : engine::Application::Version();
    const std::string package = app ? app->GetAndroidPackageName() : std::string();
    std::filesystem::path folder = std::filesystem::path(engine::Application::PersistentDataPath()) /
                                   KelvaneApp::SCREENSHOTS_FOLDER / SafeFolderName("v" + version) /
                                   SafeFolderName(package) /
                                   SafeFolderName(KelvaneLanguageTools::LanguageToString(run.Language, "en"));
    const std::string resolution = SafeFolderName(run.ResolutionName);
    if (!resolution.empty()) folder /= resolution;
    return folder;
}

engine::Task KelvaneSimulator::TakeScreenshot(std::string filename) {
    if (!currentSimulation) {
        engine::Log::Error("Simulator: a screenshot was asked for outside a run");
        co_return;
    }
    const std::filesystem::path folder = ScreenshotFolder(*currentSimulation);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        engine::Log::Error("Simulator: cannot create the folder " + folder.string() + ": " + error.message());
        co_return;
    }
    const std::string name =
        filename.empty() ? std::to_string(screenshotCounter) + ".png" : SafeFolderName(filename);
    co_await engine::WaitSeconds(kScreenshotSettleSeconds);
    engine::Renderer::CaptureScreenshot((folder / name).string());
    ++screenshotCounter;
    co_await engine::WaitSeconds(kScreenshotSettleSeconds);
}

// ---- the framework's start-up ----

namespace {
// The app object, asked for video simulations, queues one video run per offered language.
[[maybe_unused]] const bool kQueueHookRegistered = [] {
    KelvaneHooks::Register().queueVideoSimulations = [](const std::vector<KelvaneLanguage>& languages) {
        auto simulator = KelvaneSimulator::Instance();
        if (!simulator) return false;
        std::vector<SimulationInfo> runs;
        for (KelvaneLanguage l : languages) runs.emplace_back(SimulationInfo::_Type::Videos, "", l);
        simulator->SetSimulations(std::move(runs));
        return true;
    };
    return true;
}();
} // namespace
