// core/KelvaneApp.h
//
// The app object: one for the whole run, on an object kept across scene loads, reached
// through KelvaneApp::Instance(). The framework part; the product derives from it and
// supplies the abstract hooks.
//
//   Lifecycle ....... creation (a second app object removes itself), start with the
//                     first-time initialisation, per-frame screen-width watch
//   Settings ........ Version, NumAppStarts, ShowAskFeedback, SoundEnabled, NumExternalAddedSounds
//   Language ........ offered-language list, Language, GetCurrentLanguageFromSettings
//   Scenes .......... LoadAppScene, FinalLoadScene, fades, OnSceneStarted
//   Start cover ..... ManageStartCover, InitializeStartCover, HideStartCover
// At start-up it readies the audio manager and, when asked to, queues the simulator's video
// runs, through the hooks those parts register (core/KelvaneHooks.h).
#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/AboutBlock.h"
#include "core/KelvaneLanguage.h"
#include "core/SceneTransition.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"

class InterfaceScene;
class StartCoverController;
namespace engine {
struct Sprite;
}

class KelvaneApp : public engine::Component {
public:
    // ---- constants ----
    static constexpr const char* START_SCENE_NAME = "Start";
    static constexpr const char* FEEDBACK_SCENE_NAME = "Feedback";
    static constexpr const char* APPS_SCENE_NAME = "Apps";
    static constexpr const char* ABOUT_SCENE_NAME = "About";
    static constexpr const char* SCREENSHOTS_FOLDER = "screenshots";
    static constexpr const char* KELVANE_SERVER = "https://kelvane.example";
    static constexpr const char* STORE_APP_DETAILS = "https://play.google.com/store/apps/details?id=";

    static constexpr const char* SEPARATOR = "/";
    static constexpr const char* MISC = "misc";
    static constexpr const char* SETTINGS = "settings";
    static constexpr const char* YES = "yes";
    static constexpr const char* NO = "no";
    static constexpr const char* VERSION = "version";
    static constexpr const char* NUMAPPSTARTS = "numappstarts";
    static constexpr const char* SHOWASKFEEDBACK = "showaskfeedback";
    static constexpr const char* NUMEXTERNALADDEDSOUNDS = "numexternaladdedsounds";
    static constexpr const char* LANGUAGE = "language";
    static constexpr const char* SOUND = "sound";
    static constexpr const char* ROUTE_MISC_VERSION = "misc/version";
    static constexpr const char* ROUTE_MISC_NUMAPPSTARTS = "misc/numappstarts";
    static constexpr const char* ROUTE_MISC_SHOWASKFEEDBACK = "misc/showaskfeedback";
    static constexpr const char* ROUTE_MISC_NUMEXTERNALADDEDSOUNDS = "misc/numexternaladdedsounds";
    static constexpr const char* ROUTE_SETTINGS_LANGUAGE = "settings/language";
    static constexpr const char* ROUTE_SETTINGS_SOUND = "settings/sound";

    // ---- singleton ----
    static engine::Ref<KelvaneApp> Instance();

    // ---- hooks, in their order ----
    virtual void GetShareInfo(const std::string& result, std::string& shareText, std::string& appName) = 0;
    virtual std::vector<AboutBlock> GetAppAboutBlocks() = 0;
    virtual std::string GetSceneToReturnFromAbout() = 0;
    virtual std::string GetAppText(const std::string& id) = 0;
    virtual void GetFeedbackInfo(std::string& idTextMainDescription) = 0;
    virtual std::string GetAppUrlPart() = 0;
    virtual int GetCurrentPrivacyPolicyVersion() = 0;
    virtual bool AllowExternalGallery() { return false; }
    virtual void OnBeforeLoadScene(const std::string& sceneName) { (void)sceneName; }
    virtual bool ShouldMakeVideoSimulations() { return false; }
    virtual bool HasBackgroundMusic() { return false; }
    virtual bool HasAmbientSounds() { return false; }
    virtual void OnFeedbackClickBack();
    virtual void OnUpdateDetected(const std::string& oldVersion, const std::string& newVersion) {
        (void)oldVersion, (void)newVersion;
    }
    virtual void FirstTimeSpecificInitialization() {}
    virtual void ResolutionChanged();
    virtual bool ShouldShowFeedbackHeart() { return showAskFeedback && numAppStarts > 4; }
    // Headings (std::string) and app identifiers, in the order the apps screen shows them.
    virtual std::vector<std::any> GetAppList() { return {}; }
    virtual std::string GetIosAppId() { return ""; }
    virtual std::string GetAndroidPackageName() { return ""; }
    virtual void OnSceneStarted(InterfaceScene* sceneInterface);
    virtual std::string GetAppColor() = 0;
    virtual std::vector<SceneTransition> GetFadeSceneTransitions() { return {}; }
    virtual bool ShouldFadeInAllSceneTransitions() { return false; }
    virtual bool IsDebugLogEnabled() { return false; }

    // ---- debug log and links ----
    std::vector<std::string>& DebugLogLines() { return debugLogLines; }
    void AddLineToLog(std::string message) { debugLogLines.push_back(std::move(message)); }
    std::string GetLogContents() const;
    bool IsInitialized() const { return initialized; }
    std::string GetAppShareLink() { return STORE_APP_DETAILS + GetAndroidPackageName(); }
    std::string GetAppRateLink() { return STORE_APP_DETAILS + GetAndroidPackageName(); }
    std::string GetPrivacyPolicyUrl() { return std::string(KELVANE_SERVER) + "/app/" + GetAppUrlPart() + "#privacy"; }
    const std::string& SceneToReturnFromApps() const { return sceneToReturnFromApps; }
    void SetSceneToReturnFromApps(std::string scene) { sceneToReturnFromApps = std::move(scene); }
    InterfaceScene* CurrentInterfaceScene() const;
    void SetCurrentInterfaceScene(InterfaceScene* screen);

    // ---- settings ----
    const std::string& Version() const { return version; }
    void SetVersion(std::string value);
    int NumAppStarts() const { return numAppStarts; }
    void SetNumAppStarts(int value);
    bool ShowAskFeedback() const { return showAskFeedback; }
    void SetShowAskFeedback(bool value);
    bool SoundEnabled() const { return soundEnabled; }
    void SetSoundEnabled(bool value);
    int NumExternalAddedSounds() const { return numExternalAddedSounds; }
    void SetNumExternalAddedSounds(int value);

    // ---- language ----
    using LanguagePair = std::pair<std::string, KelvaneLanguage>;
    static std::vector<LanguagePair>& GetAvailableLanguages();
    static bool IsLanguageSupported(KelvaneLanguage language);
    static std::vector<KelvaneLanguage> GetAvailableLanguageCodes();
    KelvaneLanguage Language() const { return language; }
    void SetLanguage(KelvaneLanguage value);
    static void WriteLanguageToPreferences(const std::string& code);
    KelvaneLanguage GetCurrentLanguageFromSettings();

    // ---- scenes and fades ----
    static void LoadAppScene(const std::string& sceneName);
    static void FinalLoadScene(const std::string& sceneName);
    bool ShouldFade();
    void StartFadeOut(const std::string& sceneName);
    void OnFinishFadeOut(const std::string& sceneName, engine::Object* element);
    void StartFadeIn();
    void OnFinishFadeIn(engine::Object* element);
    bool IsFading() const { return fadingIn || fadingOut; }
    void LoadFeedbackScene();
    void LoadKnowOurAppsScene(const std::string& sceneToReturn);
    const std::optional<SceneTransition>& CurrentSceneTransition() const { return currentSceneTransition; }
    const std::optional<std::vector<SceneTransition>>& FadeSceneTransitions() const { return fadeSceneTransitions; }

    // ---- start cover ----
    void ManageStartCover(std::function<void(StartCoverController*)> callback);
    void InitializeStartCover(std::function<void(StartCoverController*)> callback);
    void HideStartCover();

    // ---- set on the object when the first scene is built ----
    engine::Ref<StartCoverController> startCover;
    std::shared_ptr<engine::Sprite> imageFeedback;
    std::shared_ptr<engine::Sprite> imageVideoBackground;
    engine::Template fadeInTemplate;
    engine::Template fadeOutTemplate;

protected:
    KelvaneApp() = default;
    void Awake() override;
    void Start() override;
    void Update() override;

    bool showAskFeedback = false;
    KelvaneLanguage language = KelvaneLanguage::Bengali;
    std::string version;
    int numAppStarts = 0;
    int numExternalAddedSounds = 0;
    bool soundEnabled = false;
    float lastScreenWidth = 0;
    bool initialized = false;
    std::vector<std::string> debugLogLines;
    std::string sceneToReturnFromApps;
    engine::Ref<InterfaceScene> currentInterfaceScene;
    bool firstTimeStartCover = true;
    std::optional<SceneTransition> currentSceneTransition;
    std::optional<std::vector<SceneTransition>> fadeSceneTransitions;
    bool fadingIn = false;
    bool fadingOut = false;

private:
    void FirstTimeInitialization();
    void SetAndroidTopBarColor();
};
