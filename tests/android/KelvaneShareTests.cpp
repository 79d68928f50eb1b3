#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "android/DesktopToast.h"
#include "android/KelvaneShare.h"
#include "engine/base/Backend.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/android/Bridge.h"
#include "engine/render/Renderer.h"
#include "support/FileSizeLimit.h"
#include "support/TestProduct.h"

using engine::android::Model;
namespace fs = std::filesystem;

class Share : public CoreTest {
protected:
    KelvaneShare* MakeShare() { return engine::Object::Create("Share")->AddComponent<KelvaneShare>(); }
    std::string Shot() { return engine::Application::PersistentDataPath() + "/screenshot.png"; }
    std::string Head(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::string head(4, '\0');
        in.read(head.data(), 4);
        return head;
    }
};

TEST_F(Share, CapturesThenStartsTheSendIntentWithItsFields) {
    Boot();
    MakeShare()->ShareScreenshot("abc");
    EXPECT_TRUE(Model::Current().startedActivities.empty());   // the capture comes after the frame
    Step(8);
    ASSERT_EQ(Model::Current().startedActivities.size(), 1u);
    const auto& intent = Model::Current().startedActivities[0];
    EXPECT_EQ(intent.action, "android.intent.action.SEND");
    EXPECT_EQ(intent.type, "image/png");
    EXPECT_EQ(intent.extras.at("android.intent.extra.STREAM"), "file://" + Shot());
    EXPECT_EQ(intent.extras.at("android.intent.extra.SUBJECT"), "Test");
    EXPECT_EQ(intent.extras.at("android.intent.extra.TEXT"), "abc");   // the test product's hook
    EXPECT_TRUE(fs::exists(Shot()));
    EXPECT_FALSE(fs::exists(Shot() + ".part"));
}

// No share sheet opens on the desktop: a long toast says where the picture was saved, with the
// text that goes with it, and the log keeps its line.
TEST_F(Share, OnTheDesktopAToastTellsWhereThePictureIsWithTheText) {
    Boot();
    engine::Object::Create("Toast")->AddComponent<KelvaneToast>();
    MakeShare()->ShareScreenshot("abc");
    Step(8);
    engine::android::WaitForUiThread();
    const auto toasts = Model::Current().Toasts();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].text, "Picture saved to " + Shot() + "\nabc");
    EXPECT_EQ(toasts[0].duration, 1);   // long
    EXPECT_TRUE(engine::Log::Contains("Shared the picture " + Shot()));
}

// The window draws the toast as Android would: over everything near the bottom, for as long as
// a long toast lasts, then gone; a toast that comes while one shows takes its place.
TEST_F(Share, OnTheDesktopTheToastIsDrawnForItsTimeThenGoes) {
    Boot();
    auto* toast = engine::Object::Create("Toast")->AddComponent<KelvaneToast>();
    auto* view = toast->GetObject().GetComponent<DesktopToast>();
    ASSERT_NE(view, nullptr);
    engine::Renderer::DrawFrame();
    const auto before = engine::Renderer::ReadPixel(540, 290);
    MakeShare()->ShareScreenshot("abc");
    Step(8);
    engine::android::WaitForUiThread();
    Step(30);   // past the fade-in
    EXPECT_EQ(view->Showing(), "Picture saved to " + Shot() + "\nabc");
    engine::Renderer::DrawFrame();
    const auto shown = engine::Renderer::ReadPixel(540, 290);   // inside the box, below its text
    EXPECT_NE(shown.r, before.r) << "the toast's box is drawn";
    EXPECT_LT(shown.r, 80);
    toast->ShowToast("second", true);
    engine::android::WaitForUiThread();
    Step(2);
    EXPECT_EQ(view->Showing(), "second");
    Step(static_cast<int>(DesktopToast::kShortSeconds * 60) + 5);
    EXPECT_EQ(view->Showing(), "") << "a short toast is gone after two seconds";
    engine::Renderer::DrawFrame();
    EXPECT_EQ(engine::Renderer::ReadPixel(540, 290).r, before.r);
}

TEST_F(Share, AnOldPictureIsDeletedBeforeTheCaptureAndNeverShared) {
    Boot();
    std::ofstream(Shot()) << "old picture";
    MakeShare()->ShareScreenshot("x");
    EXPECT_FALSE(fs::exists(Shot()));   // gone before the capture is even written
    Step(8);
    ASSERT_EQ(Model::Current().startedActivities.size(), 1u);
    EXPECT_EQ(Head(Shot()), "\x89PNG");
}

// A capture that cannot be written whole (past a file-size limit, as on a full disk) is
// never shared: no picture, no intent, a line in the log.
TEST_F(Share, ACaptureThatCannotBeSavedSharesNothing) {
    Boot();
    engine::Object::Create("Toast")->AddComponent<KelvaneToast>();
    MakeShare()->ShareScreenshot("x");
    {
        FileSizeLimit limit(64);
        Step(8);
    }
    Step(8);
    EXPECT_TRUE(Model::Current().startedActivities.empty());
    EXPECT_FALSE(fs::exists(Shot()));
    EXPECT_TRUE(engine::Log::Contains("nothing is shared"));
    engine::android::WaitForUiThread();
    EXPECT_TRUE(Model::Current().Toasts().empty()) << "no toast tells of a picture that is not there";
}

TEST_F(Share, TwoQuickTapsShareTwiceWithoutAHalfWrittenFile) {
    Boot();
    KelvaneShare* share = MakeShare();
    share->ShareScreenshot("one");
    share->ShareScreenshot("two");
    Step(10);
    EXPECT_EQ(Model::Current().startedActivities.size(), 2u);
    EXPECT_FALSE(fs::exists(Shot() + ".part"));
}

TEST_F(Share, LeavingTheSceneEndsAWaitingShare) {
    Boot();
    MakeShare()->ShareScreenshot("x");
    KelvaneApp::LoadAppScene("Stories");   // the share goes with its scene before the capture is written
    Step(2);
    Step(5);
    EXPECT_TRUE(Model::Current().startedActivities.empty());
}

TEST_F(Share, IntentFailureOrNoActivityStartsNothingAndFailsNothing) {
    Boot();
    KelvaneShare* share = MakeShare();
    Model::Current().Fail("android.content.Intent.putExtra");
    share->ShareFile("t", "/tmp/x.png");
    EXPECT_TRUE(Model::Current().startedActivities.empty());
    Model::Current().StopFailing();
    Model::Current().DefineStaticField(engine::android::kPlayerClass, "currentActivity", engine::android::ObjectRef());
    share->ShareFile("t", "/tmp/x.png");
    EXPECT_TRUE(Model::Current().startedActivities.empty());
}

TEST_F(Share, ToastsRunOnTheUiThreadEachWithItsOwnText) {
    Boot();
    auto* toast = engine::Object::Create("Toast")->AddComponent<KelvaneToast>();
    auto* second = engine::Object::Create("Toast2")->AddComponent<KelvaneToast>();
    engine::Ref<KelvaneToast> secondRef(second);
    Step();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(KelvaneToast::Instance().Get(), toast);
    toast->ShowToast("first", true);
    toast->ShowToast("second", false);
    engine::android::WaitForUiThread();
    const auto toasts = Model::Current().Toasts();
    ASSERT_EQ(toasts.size(), 2u);
    EXPECT_EQ(toasts[0].text, "first");
    EXPECT_EQ(toasts[0].duration, 0);
    EXPECT_EQ(toasts[1].text, "second");
    EXPECT_EQ(toasts[1].duration, 1);
    EXPECT_TRUE(toasts[0].onUiThread);
}

// A toast is shown from Android's UI thread, while the frame loop may be asleep with nothing to
// draw: showing it wakes the loop, so that the toast's frame comes without waiting for input.
TEST_F(Share, AToastShownFromTheUiThreadWakesTheFrameLoop) {
    struct Wakes : engine::Backend {
        std::atomic<int> count{0};
        int Run() override { return 0; }
        void Wake() override { ++count; }
    };
    auto wakes = std::make_shared<Wakes>();
    backend = wakes;
    Restart();
    Boot();
    auto* toast = engine::Object::Create("Toast")->AddComponent<KelvaneToast>();
    Step();
    const int before = wakes->count.load();
    toast->ShowToast("saved", true);
    engine::android::WaitForUiThread();
    EXPECT_EQ(wakes->count.load(), before + 1);
}
