// tests/support/TestProduct.h
//
// A product for testing the framework on its own: an app object that records its hooks, an
// empty screen, and a first scene that holds what the framework expects of one.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/AppFeatures.h"
#include "core/InterfaceScene.h"
#include "core/KelvaneApp.h"
#include "core/SceneTransition.h"
#include "core/StartCover.h"
#include "support/TestEngine.h"

class TestApp : public KelvaneApp {
public:
    void GetShareInfo(const std::string& result, std::string& shareText, std::string& appName) override {
        shareText = result;
        appName = "Test";
    }
    std::vector<AboutBlock> GetAppAboutBlocks() override { return {}; }
    std::string GetSceneToReturnFromAbout() override { return "Menu"; }
    std::string GetAppText(const std::string& id) override { return "app:" + id; }
    void GetFeedbackInfo(std::string& id) override { id = "FeedbackDesc"; }
    std::string GetAppUrlPart() override { return "test"; }
    int GetCurrentPrivacyPolicyVersion() override { return 1; }
    std::string GetAppColor() override { return appColor; }
    std::string GetAndroidPackageName() override { return packageName; }
    std::vector<SceneTransition> GetFadeSceneTransitions() override { return fades; }
    bool ShouldMakeVideoSimulations() override { return videoSimulations; }
    bool HasBackgroundMusic() override { return music; }
    void OnUpdateDetected(const std::string& oldVersion, const std::string& newVersion) override {
        updates.emplace_back(oldVersion, newVersion);
    }
    void FirstTimeSpecificInitialization() override { ++specificInits; }
    void OnBeforeLoadScene(const std::string& sceneName) override { beforeLoads.push_back(sceneName); }

    std::string appColor = "2F2F2F";
    std::string packageName = "abc";
    std::vector<SceneTransition> fades;
    bool videoSimulations = false;
    bool music = false;
    std::vector<std::pair<std::string, std::string>> updates;
    std::vector<std::string> beforeLoads;
    int specificInits = 0;
};

// A screen that reports its start and counts back-hook calls.
class TestScreen : public InterfaceScene {
public:
    int backHooks = 0;
    int resolutionChanges = 0;
    void OnSceneBack() override { ++backHooks; }
    void OnSceneResolutionChanged() override { ++resolutionChanges; }

protected:
    void Start() override {
        if (auto app = KelvaneApp::Instance()) app->OnSceneStarted(this);
    }
};

// Ends its fade element's animation after a number of frames, as an animation end event would.
class FadeEnder : public engine::Component {
public:
    int frames = 2;

protected:
    void Update() override {
        if (--frames == 0)
            if (auto* c = GetComponent<KelvaneAnimationController>()) c->OnAnimationFinished();
    }
};

class TestFeatures : public Kelvane::AppFeatures {
public:
    std::vector<KelvaneLanguage> GetAvailableLanguages() override;
};

struct FirstSceneOptions {
    bool startCover = false;
    bool fadeTemplates = false;
    bool audio = false;          // a product audio manager with generated clips and music on
    int effectChannels = 2;
    float musicSeconds = 4.f;
};

// Each test gets a fresh engine with the test product's scenes registered: "Start" (the first
// scene: app object, click corrector, event system, a screen), and "Stories", "Menu" (a screen).
class CoreTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Loads "Start" and steps one frame: the app object is created and started.
    TestApp& Boot(FirstSceneOptions options = {});
    TestApp& App();
    TestScreen* Screen();
    void Load(const std::string& scene);
    void Restart() override;   // a new run on the same data, the scenes registered again
    void RegisterScenes();

    std::vector<Kelvane::AppFeaturesRegistry::Factory> savedFeatures;
    FirstSceneOptions options;
};
