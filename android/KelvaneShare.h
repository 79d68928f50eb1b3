// android/KelvaneShare.h
//
// Shares a capture of the screen, with a line of text and the app's name, through Android's
// send intent. On the desktop the Android model records the intent and the picture stays in
// the data folder, whose path the log reports and a long toast shows with the share text.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Task.h"

class KelvaneShare : public engine::Component {
public:
    std::string ScreenshotName = "screenshot.png";
    float SCREENSHOT_TIMEOUT_SECONDS = 5.f;

    // Captures the screen and shares it with text completed by the app object's share hook.
    // A capture that cannot be saved shares nothing (logged).
    void ShareScreenshot(const std::string& text);
    // Shares an existing file at once, with the text exactly as given.
    void ShareFile(const std::string& text, const std::string& filePath);

private:
    engine::Task DelayedScreenshotShare(std::string screenshotPath, std::string shareText, std::string appName);
    static void InternalShareFile(const std::string& filePath, const std::string& shareText, const std::string& appName);
};

// Shows Android toasts; the showing runs on Android's UI thread.
class KelvaneToast : public engine::Component {
public:
    static engine::Ref<KelvaneToast> Instance();
    void ShowToast(const std::string& message, bool shortToast);

protected:
    void Awake() override;

private:
    void showAndroidToastOnUiThread(const std::string& message, bool shortToast);
    std::string toastString;
};
