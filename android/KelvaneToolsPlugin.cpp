#include "android/KelvaneToolsPlugin.h"

#include <exception>

#include "core/KelvaneHooks.h"
#include "engine/base/Log.h"
#include "engine/platform/android/Bridge.h"

namespace bridge = engine::android;

namespace {
// Runs one plug-in method on a fresh plug-in object. The references (plug-in object,
// activity, player class) are released before a failure reaches the caller's handler.
bridge::Value CallPlugin(const char* method, std::vector<bridge::Value> args = {}) {
    bridge::JavaClass player(bridge::kPlayerClass);
    bridge::JavaObject plugin(bridge::kPluginClass, {player.GetStatic<bridge::ObjectRef>("currentActivity")});
    return plugin.Call(method, std::move(args));
}

bool CallPluginBool(const char* method) { return bridge::As<bool>(CallPlugin(method), method); }
} // namespace

KelvaneLanguage KelvaneToolsPlugin::GetExtendedSystemLanguage() {
    try {
        const bridge::Value answer = CallPlugin("GetDeviceLanguage");
        if (const auto* code = std::get_if<std::string>(&answer)) {
            if (*code == "hin") return KelvaneLanguage::Hindi;
            if (*code == "hrv") return KelvaneLanguage::Croatian;
        }
    } catch (const std::exception&) {
    }
    return KelvaneLanguage::Unknown;
}

bool KelvaneToolsPlugin::DisableDeathOnFileUriExposure() {
    try {
        return CallPluginBool("DisableDeathOnFileUriExposure");
    } catch (const std::exception&) {
        return false;
    }
}

bool KelvaneToolsPlugin::IsAutoRotateEnabledInDevice() {
    try {
        return CallPluginBool("IsAutoRotateEnabled");
    } catch (const std::exception&) {
        return true;
    }
}

bool KelvaneToolsPlugin::IsOrientationCurrently(bool portrait) {
    try {
        return CallPluginBool(portrait ? "IsCurrentlyPortrait" : "IsCurrentlyLandscape");
    } catch (const std::exception&) {
        return false;
    }
}

bool KelvaneToolsPlugin::IsCurrentlyPortrait() { return IsOrientationCurrently(true); }
bool KelvaneToolsPlugin::IsCurrentlyLandscape() { return IsOrientationCurrently(false); }

void KelvaneToolsPlugin::Vibrate(long long milliseconds) {
    try {
        CallPlugin("Vibrate", {milliseconds});
    } catch (const std::exception& e) {
        engine::Log::Info(e.what());
    }
}

void KelvaneToolsPlugin::CopyToClipboard(std::string_view text) {
    bridge::JavaClass player(bridge::kPlayerClass);
    bridge::JavaObject activity(player.GetStatic<bridge::ObjectRef>("currentActivity"));
    const auto service = bridge::JavaClass("android.content.Context").GetStatic<std::string>("CLIPBOARD_SERVICE");
    bridge::JavaObject clipboard(activity.Call<bridge::ObjectRef>("getSystemService", {service}));
    clipboard.Call("setText", {std::string(text)});
}

namespace {
// The app object asks the plug-in for a device language the engine cannot name.
[[maybe_unused]] const bool kLanguageHookRegistered = [] {
    KelvaneHooks::Register().extendedSystemLanguage = &KelvaneToolsPlugin::GetExtendedSystemLanguage;
    return true;
}();
} // namespace
