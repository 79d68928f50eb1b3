#include "android/KelvaneShare.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>

#include "android/DesktopToast.h"
#include "core/KelvaneApp.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/android/Bridge.h"
#include "engine/render/Renderer.h"
#include "texts/TextProvider.h"

namespace bridge = engine::android;

void KelvaneShare::ShareScreenshot(const std::string& text) {
    std::string shareText, appName;
    if (auto app = KelvaneApp::Instance()) app->GetShareInfo(text, shareText, appName);
    const std::string path = engine::Application::PersistentDataPath() + "/" + ScreenshotName;
    StartTask(DelayedScreenshotShare(path, shareText, appName));
}

void KelvaneShare::ShareFile(const std::string& text, const std::string& filePath) {
    InternalShareFile(filePath, text, TextProvider::GetText("AppName"));
}

engine::Task KelvaneShare::DelayedScreenshotShare(std::string screenshotPath, std::string shareText, std::string appName) {
    const double start = engine::Time::RealtimeSinceStartup();
    std::error_code ec;
    // A picture left by an earlier share must never be shared again.
    std::filesystem::remove(screenshotPath, ec);
    // Written after this frame is drawn. The outcome is shared with the renderer, which may
    // report it after this task has ended with its object.
    auto saved = std::make_shared<std::optional<bool>>();
    engine::Renderer::CaptureScreenshot(screenshotPath, [saved](bool ok) { *saved = ok; });
    while (!(saved->value_or(false) && std::filesystem::exists(screenshotPath, ec))) {
        if (saved->has_value() && !**saved) {
            engine::Log::Error("Share: the screen capture could not be saved, so nothing is shared");
            co_return;
        }
        if (engine::Time::RealtimeSinceStartup() - start < SCREENSHOT_TIMEOUT_SECONDS)
            co_await engine::WaitSeconds(0.1);
        else
            co_await engine::NextFrame();
    }
    InternalShareFile(screenshotPath, shareText, appName);
}

void KelvaneShare::InternalShareFile(const std::string& filePath, const std::string& shareText, const std::string& appName) {
    try {
        bridge::JavaClass intentClass("android.content.Intent");
        bridge::JavaObject intent("android.content.Intent", {});
        intent.Call("setAction", {intentClass.GetStatic<std::string>("ACTION_SEND")});
        auto uri = bridge::JavaClass("android.net.Uri").CallStatic<bridge::ObjectRef>("parse", {"file://" + filePath});
        intent.Call("putExtra", {intentClass.GetStatic<std::string>("EXTRA_STREAM"), uri});
        intent.Call("setType", {std::string("image/png")});
        intent.Call("putExtra", {intentClass.GetStatic<std::string>("EXTRA_SUBJECT"), appName});
        intent.Call("putExtra", {intentClass.GetStatic<std::string>("EXTRA_TEXT"), shareText});
        auto activity = bridge::JavaClass(bridge::kPlayerClass).GetStatic<bridge::ObjectRef>("currentActivity");
        if (activity) {
            bridge::JavaObject(activity).Call("startActivity", {intent.Object()});
            engine::Log::Info("Shared the picture " + filePath);
            // On the desktop the model records the intent and no share sheet opens: a toast
            // tells where the picture is and what text would have gone with it.
            if (auto toast = KelvaneToast::Instance()) toast->ShowToast("Picture saved to " + filePath + "\n" + shareText, false);
        }
    } catch (const std::exception&) {
        // A share that Android refuses shows nothing to the user.
    }
}

// ---- toasts ----

namespace {
struct ToastRegistry {
    engine::Ref<KelvaneToast> instance;
};
ToastRegistry& Registry() { return engine::Engine::Current().Service<ToastRegistry>(); }
} // namespace

engine::Ref<KelvaneToast> KelvaneToast::Instance() { return Registry().instance; }

void KelvaneToast::Awake() {
    if (Registry().instance) {
        engine::Object::Destroy(&GetObject());
        return;
    }
    Registry().instance = engine::Ref<KelvaneToast>(this);
    engine::Object::KeepAcrossLoads(&GetObject());
    GetObject().AddComponent<DesktopToast>();
}

void KelvaneToast::ShowToast(const std::string& message, bool shortToast) { showAndroidToastOnUiThread(message, shortToast); }

void KelvaneToast::showAndroidToastOnUiThread(const std::string& message, bool shortToast) {
    auto activity = bridge::JavaClass(bridge::kPlayerClass).GetStatic<bridge::ObjectRef>("currentActivity");
    toastString = message;
    // The runnable carries this request's own text and activity.
    auto runnable = bridge::MakeRunnable([activity, message, shortToast] {
        bridge::JavaObject act(activity);
        auto context = act.Call<bridge::ObjectRef>("getApplicationContext");
        bridge::JavaObject text("java.lang.String", {message});
        bridge::JavaClass toastClass("android.widget.Toast");
        const int duration = toastClass.GetStatic<int>(shortToast ? "LENGTH_SHORT" : "LENGTH_LONG");
        bridge::JavaObject(toastClass.CallStatic<bridge::ObjectRef>("makeText", {context, text.Object(), duration})).Call("show");
    });
    bridge::JavaObject(activity).Call("runOnUiThread", {runnable});
}
