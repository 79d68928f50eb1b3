// android/KelvaneToolsPlugin.h
//
// Calls into the maker's native Android plug-in and the Android clipboard. Each plug-in call
// creates a fresh plug-in object with the current activity and releases it afterwards; any
// failure gives the operation's default.
#pragma once

#include <string>
#include <string_view>

#include "core/KelvaneLanguage.h"

class KelvaneToolsPlugin {
public:
    // "hin" gives Hindi, "hrv" Croatian, anything else (or a failure) Unknown.
    static KelvaneLanguage GetExtendedSystemLanguage();
    // Lets share intents carry file addresses; false on failure.
    static bool DisableDeathOnFileUriExposure();
    static bool IsAutoRotateEnabledInDevice();   // true on failure
    static bool IsCurrentlyPortrait();           // false on failure
    static bool IsCurrentlyLandscape();          // false on failure
    static void Vibrate(long long milliseconds); // a failure is logged as an information line
    // Not guarded: an Android failure reaches the caller as engine::android::JavaException.
    static void CopyToClipboard(std::string_view text);

private:
    static bool IsOrientationCurrently(bool portrait);
};
