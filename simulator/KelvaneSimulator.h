// simulator/KelvaneSimulator.h
//
// The store-capture simulator: a persistent singleton that owns the queue of runs. For each
// run it switches the app to the run's language, resets the app, loads the group list and
// runs the product's scripted steps for the run's kind, which save numbered screenshots under
//   <persistent data>/screenshots/v<version>/<package>/<language code>/<resolution>/<n>.png
// A product derives from it and scripts the kinds it supports.
//
// In this build the simulator is never available: IsAvailable answers false, nothing tells it
// about screen starts and no run starts. Tests switch it on with SetAvailableForTests.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/InterfaceScene.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "simulator/SimulationInfo.h"

// Runs a task inside the task that waits for it. The waiting task resumes the inner one each
// time the inner one's own wait is over, and goes on once the inner one has ended; when the
// waiting task is cancelled, the inner one goes with it.
class NestedTask {
public:
    explicit NestedTask(engine::Task task) : handle_(task.Release()) {}
    ~NestedTask() {
        if (handle_) handle_.destroy();
    }
    NestedTask(const NestedTask&) = delete;
    NestedTask& operator=(const NestedTask&) = delete;

    bool Done() const { return !handle_ || handle_.done(); }
    // Ready at the first later frame at which the inner task would be resumed.
    engine::detail::WaitAwaiter InnerWait() const;
    void Resume() { handle_.resume(); }

private:
    engine::Task::Handle handle_;
};

// co_await for a task: `KELVANE_AWAIT(WaitForNextScene());` inside a task.
#define KELVANE_AWAIT(task_expression) \
    for (NestedTask nested_(task_expression); !nested_.Done(); nested_.Resume()) co_await nested_.InnerWait()

class KelvaneSimulator : public engine::Component {
public:
    static constexpr int RESOLUTION_VIDEO_WIDTH = 1920;
    static constexpr int RESOLUTION_VIDEO_HEIGHT = 1080;

    static engine::Ref<KelvaneSimulator> Instance();

    // Whether a simulator may run: it looks for the registered simulator and answers false,
    // unless a test has switched the simulator on (then: a simulator is registered).
    static bool IsAvailable();
    // For tests only: lets IsAvailable answer true for the current engine. Off in every new engine.
    static void SetAvailableForTests(bool available);
    // Whether the next video run is the first of this run of the program.
    static bool IsFirstVideoSimulation();

    // Available and a run in progress.
    bool IsRunningSimulation() const;

    // Clears the run in progress and makes the list the queue (replacing, not appending).
    void SetSimulations(std::vector<SimulationInfo> simulations);
    bool HasPendingSimulations() const { return !pendingSimulations.empty(); }
    // Takes the first queued run, makes it the current one and starts its run task.
    void RunNextPendingSimulation();
    const std::optional<SimulationInfo>& CurrentSimulation() const { return currentSimulation; }
    const std::vector<SimulationInfo>& PendingSimulations() const { return pendingSimulations; }

    // The report of a started screen: stores it, ends a wait for the next screen, and on the
    // group list starts the next queued run unless one is in progress.
    virtual void OnSceneLoaded(InterfaceScene* sceneInterface);

    // Prepares the app for a run: the counter back to 0; the music fades out unless the run
    // is a video run. Subclasses call this first.
    virtual void ResetSimulator();

    bool IsVideoMode() const { return currentSimulation && currentSimulation->IsTypeVideos(); }
    bool IsScreenshotMode() const { return currentSimulation && currentSimulation->IsTypeScreenshots(); }

    int ScreenshotCounter() const { return screenshotCounter; }
    bool AndroidScreenshots() const { return androidScreenshots; }
    void SetAndroidScreenshots(bool value) { androidScreenshots = value; }
    InterfaceScene* SceneInterface() const { return sceneInterface.Get(); }

    // The folder of a run's screenshots under the persistent data folder. Every level is made
    // of safe characters only (letters, digits, ".", "_", "-", "~"): ":" in the resolution
    // name is written as "~", any other character as "_", and a level of dots only as
    // underscores. An empty resolution name leaves the files in the language folder.
    std::filesystem::path ScreenshotFolder(const SimulationInfo& run) const;
    static std::string SafeFolderName(std::string_view name);

protected:
    void Awake() override;
    void Start() override {}
    void Update() override;

    // The steps of one run.
    engine::Task RunCurrentSimulation();
    // The kinds' scripted steps; these versions wait one frame and end.
    virtual engine::Task DoScreenshotsSimulation();
    virtual engine::Task DoVideoSimulation();
    virtual engine::Task DoCustom1Simulation();
    virtual engine::Task DoCustom2Simulation();

    // Ends after the next screen has reported its start (no time limit).
    engine::Task WaitForNextScene();
    // Saves one screenshot of the current run; an empty name numbers it by the counter.
    engine::Task TakeScreenshot(std::string filename);

    bool waitingForSceneLoad = false;
    int screenshotCounter = 0;
    bool androidScreenshots = true;
    engine::Ref<InterfaceScene> sceneInterface;
    std::vector<SimulationInfo> pendingSimulations;
    std::optional<SimulationInfo> currentSimulation;

private:
    static engine::Task WaitOneFrame();

    engine::Ref<InterfaceScene> lastReportedScreen;   // the app's current screen last passed on
};
