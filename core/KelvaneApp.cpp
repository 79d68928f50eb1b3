#include "core/KelvaneApp.h"

#include <cmath>
#include <exception>
#include <limits>

#include "core/InterfaceScene.h"
#include "core/KelvaneColorTools.h"
#include "core/KelvaneHooks.h"
#include "core/KelvaneTools.h"
#include "core/StartCover.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/platform/android/Bridge.h"
#include "engine/prefs/Prefs.h"
#include "engine/text/Fonts.h"

namespace {
struct AppRegistry {
    engine::Ref<KelvaneApp> instance;
};
AppRegistry& Registry() { return engine::Engine::Current().Service<AppRegistry>(); }

bool ReadBool(const char* key, const char* defaultText) {
    return engine::Prefs::GetString(key, defaultText) == KelvaneApp::YES;
}
} // namespace

engine::Ref<KelvaneApp> KelvaneApp::Instance() {
    return engine::Engine::Exists() ? Registry().instance : engine::Ref<KelvaneApp>();
}

// ---- lifecycle ----

void KelvaneApp::Awake() {
    if (Registry().instance) {
        engine::Object::Destroy(&GetObject());
        return;
    }
    AddLineToLog("[KelvaneApp.Awake] Enters");
    Registry().instance = engine::Ref<KelvaneApp>(this);
    engine::Object::KeepAcrossLoads(&GetObject());
    if (startCover) startCover->Show();
}

void KelvaneApp::Start() {
    if (initialized) return;
    FirstTimeInitialization();
    initialized = true;
}

void KelvaneApp::FirstTimeInitialization() {
    version = engine::Prefs::GetString(ROUTE_MISC_VERSION, "");
    const std::string running = engine::Application::Version();
    if (!version.empty() && version != running) OnUpdateDetected(version, running);
    SetVersion(running);

    auto features = KelvaneTools::CreateSpecificAppFeatures();
    auto& languages = GetAvailableLanguages();
    languages.clear();
    if (features) {
        for (KelvaneLanguage l : features->GetAvailableLanguages())
            languages.emplace_back(KelvaneLanguageCodes::LanguageToString(l, "en"), l);
    } else {
        engine::Log::Error("No feature description registered: no language is offered");
    }
    SetLanguage(GetCurrentLanguageFromSettings());

    soundEnabled = ReadBool(ROUTE_SETTINGS_SOUND, YES);
    numAppStarts = engine::Prefs::GetInt(ROUTE_MISC_NUMAPPSTARTS, 0);
    showAskFeedback = ReadBool(ROUTE_MISC_SHOWASKFEEDBACK, YES);
    numExternalAddedSounds = engine::Prefs::GetInt(ROUTE_MISC_NUMEXTERNALADDEDSOUNDS, 0);
    SetAndroidTopBarColor();
    lastScreenWidth = static_cast<float>(engine::Screen::Width());
    // The counter stops at the largest integer rather than wrapping to a negative count.
    SetNumAppStarts(numAppStarts < std::numeric_limits<int>::max() ? numAppStarts + 1 : numAppStarts);

    KelvaneHooks::StartAudio();
    FirstTimeSpecificInitialization();
    fadeSceneTransitions = GetFadeSceneTransitions();

    if (ShouldMakeVideoSimulations() && !KelvaneHooks::QueueVideoSimulations(GetAvailableLanguageCodes()))
        engine::Log::Error("Video simulations were asked for, but there is no simulator");
}

void KelvaneApp::Update() {
    const float width = static_cast<float>(engine::Screen::Width());
    if (width != lastScreenWidth) {
        ResolutionChanged();
        lastScreenWidth = static_cast<float>(engine::Screen::Width());
    }
}

void KelvaneApp::ResolutionChanged() {
    if (InterfaceScene* screen = CurrentInterfaceScene()) screen->OnSceneResolutionChanged();
}

void KelvaneApp::OnFeedbackClickBack() { LoadAppScene(START_SCENE_NAME); }

void KelvaneApp::SetAndroidTopBarColor() {
    const std::string colourText = GetAppColor();
    if (colourText.empty()) return;
    const engine::Color c = KelvaneColorTools::StringToColor(colourText);
    namespace bridge = engine::android;
    try {
        bridge::JavaObject activity(bridge::JavaClass(bridge::kPlayerClass).GetStatic<bridge::ObjectRef>("currentActivity"));
        auto resources = activity.Call<bridge::ObjectRef>("getResources");
        const int icon = bridge::JavaObject(activity.Call<bridge::ObjectRef>("getApplicationInfo")).Get<int>("icon");
        auto bitmap = bridge::JavaClass("android.graphics.BitmapFactory").CallStatic<bridge::ObjectRef>("decodeResource", {resources, icon});
        auto channel = [](float v) { return static_cast<int>(v * 255.f); };
        const int colour = bridge::JavaClass("android.graphics.Color")
                               .CallStatic<int>("argb", {255, channel(c.r), channel(c.g), channel(c.b)});
        bridge::JavaObject description("android.app.ActivityManager$TaskDescription",
                                       {engine::Application::ProductName(), bitmap, colour});
        activity.Call("setTaskDescription", {description.Object()});
    } catch (const std::exception&) {
        // The task colour is cosmetic: start-up goes on without it.
    }
}

std::string KelvaneApp::GetLogContents() const {
    std::string out;
    for (size_t i = 0; i < debugLogLines.size(); ++i) {
        if (i) out += "\r\n";
        out += debugLogLines[i];
    }
    return out;
}

InterfaceScene* KelvaneApp::CurrentInterfaceScene() const { return currentInterfaceScene.Get(); }
void KelvaneApp::SetCurrentInterfaceScene(InterfaceScene* screen) { currentInterfaceScene = engine::Ref<InterfaceScene>(screen); }

// ---- settings ----

void KelvaneApp::SetVersion(std::string value) {
    version = std::move(value);
    engine::Prefs::SetString(ROUTE_MISC_VERSION, version);
}

void KelvaneApp::SetNumAppStarts(int value) {
    numAppStarts = value;
    engine::Prefs::SetInt(ROUTE_MISC_NUMAPPSTARTS, value);
}

void KelvaneApp::SetShowAskFeedback(bool value) {
    showAskFeedback = value;
    engine::Prefs::SetString(ROUTE_MISC_SHOWASKFEEDBACK, value ? YES : NO);
}

void KelvaneApp::SetSoundEnabled(bool value) {
    engine::Prefs::SetString(ROUTE_SETTINGS_SOUND, value ? YES : NO);
    soundEnabled = value;
}

void KelvaneApp::SetNumExternalAddedSounds(int value) {
    numExternalAddedSounds = value;
    engine::Prefs::SetInt(ROUTE_MISC_NUMEXTERNALADDEDSOUNDS, value);
}

// ---- language ----

std::vector<KelvaneApp::LanguagePair>& KelvaneApp::GetAvailableLanguages() {
    static std::vector<LanguagePair> languages;
    return languages;
}

bool KelvaneApp::IsLanguageSupported(KelvaneLanguage language) {
    for (const auto& [code, l] : GetAvailableLanguages())
        if (l == language) return true;
    return false;
}

std::vector<KelvaneLanguage> KelvaneApp::GetAvailableLanguageCodes() {
    std::vector<KelvaneLanguage> out;
    for (const auto& [code, l] : GetAvailableLanguages()) out.push_back(l);
    return out;
}

void KelvaneApp::SetLanguage(KelvaneLanguage value) {
    language = value;
    const std::string code = KelvaneLanguageCodes::LanguageToString(value, "en");
    WriteLanguageToPreferences(code);
    // Han characters take the regional face of the language shown.
    engine::Fonts::SetLanguageHint(code);
}

void KelvaneApp::WriteLanguageToPreferences(const std::string& code) {
    engine::Prefs::SetString(ROUTE_SETTINGS_LANGUAGE, code);
}

KelvaneLanguage KelvaneApp::GetCurrentLanguageFromSettings() {
    if (engine::Prefs::HasKey(ROUTE_SETTINGS_LANGUAGE))
        return KelvaneLanguageCodes::StringToLanguage(engine::Prefs::GetString(ROUTE_SETTINGS_LANGUAGE, ""),
                                                      KelvaneLanguage::English);
    KelvaneLanguage l = KelvaneLanguageCodes::Convert(engine::Application::GetSystemLanguage());
    if (l == KelvaneLanguage::Unknown) {
        l = KelvaneHooks::ExtendedSystemLanguage();
        if (l == KelvaneLanguage::Unknown) l = KelvaneLanguage::English;
    }
    if (l == KelvaneLanguage::TraditionalChinese && !IsLanguageSupported(l) &&
        IsLanguageSupported(KelvaneLanguage::SimplifiedChinese))
        l = KelvaneLanguage::SimplifiedChinese;
    else if (l == KelvaneLanguage::SimplifiedChinese && !IsLanguageSupported(l) &&
             IsLanguageSupported(KelvaneLanguage::TraditionalChinese))
        l = KelvaneLanguage::TraditionalChinese;
    const std::string code = KelvaneLanguageCodes::LanguageToString(l, "en");
    WriteLanguageToPreferences(code);
    return KelvaneLanguageCodes::StringToLanguage(code, KelvaneLanguage::English);
}

// ---- scenes and fades ----

void KelvaneApp::LoadAppScene(const std::string& sceneName) {
    auto app = Instance();
    if (app) {
        app->currentSceneTransition.emplace(std::string(engine::Engine::Current().Scenes().ActiveSceneName()), sceneName);
        if (app->ShouldFade() && app->CurrentInterfaceScene() && app->fadeOutTemplate) {
            app->StartFadeOut(sceneName);
            return;
        }
    }
    FinalLoadScene(sceneName);
}

void KelvaneApp::FinalLoadScene(const std::string& sceneName) {
    if (auto app = Instance()) app->OnBeforeLoadScene(sceneName);
    engine::Engine::Current().Scenes().Load(sceneName);
}

bool KelvaneApp::ShouldFade() {
    if (ShouldFadeInAllSceneTransitions()) return true;
    if (!fadeSceneTransitions) return false;
    const SceneTransition* current = currentSceneTransition ? &*currentSceneTransition : nullptr;
    for (const SceneTransition& entry : *fadeSceneTransitions)
        if (entry.Matches(current)) return true;
    return false;
}

namespace {
engine::Object* CreateFadeElement(const engine::Template& tmpl, InterfaceScene* screen) {
    engine::Canvas* canvas = screen ? screen->GetMainCanvas() : nullptr;
    return engine::Instantiate(tmpl, canvas ? &canvas->GetObject() : nullptr);
}
} // namespace

void KelvaneApp::StartFadeOut(const std::string& sceneName) {
    fadingOut = true;
    engine::Object* element = CreateFadeElement(fadeOutTemplate, CurrentInterfaceScene());
    auto* controller = element ? element->GetComponent<KelvaneAnimationController>() : nullptr;
    if (!controller) {
        // A template without its controller could never end the fade: load at once.
        engine::Log::Error("The fade-out element has no KelvaneAnimationController");
        OnFinishFadeOut(sceneName, element);
        return;
    }
    engine::Ref<KelvaneApp> self(this);
    controller->onFinishCallback = [self, sceneName](engine::Object* e) {
        if (self) self->OnFinishFadeOut(sceneName, e);
    };
}

void KelvaneApp::OnFinishFadeOut(const std::string& sceneName, engine::Object* element) {
    (void)element;   // it belongs to the old screen's canvas and goes with the old scene
    fadingOut = false;
    FinalLoadScene(sceneName);
}

void KelvaneApp::StartFadeIn() {
    fadingIn = true;
    engine::Object* element = CreateFadeElement(fadeInTemplate, CurrentInterfaceScene());
    auto* controller = element ? element->GetComponent<KelvaneAnimationController>() : nullptr;
    if (!controller) {
        engine::Log::Error("The fade-in element has no KelvaneAnimationController");
        OnFinishFadeIn(element);
        return;
    }
    engine::Ref<KelvaneApp> self(this);
    controller->onFinishCallback = [self](engine::Object* e) {
        if (self) self->OnFinishFadeIn(e);
    };
}

void KelvaneApp::OnFinishFadeIn(engine::Object* element) {
    fadingIn = false;
    engine::Object::Destroy(element);
}

void KelvaneApp::OnSceneStarted(InterfaceScene* sceneInterface) {
    SetCurrentInterfaceScene(sceneInterface);
    if (fadeInTemplate && CurrentInterfaceScene() && ShouldFade()) StartFadeIn();
    currentSceneTransition.reset();
    if (auto corrector = ClickCorrector::Instance()) corrector->Initialize();
}

void KelvaneApp::LoadFeedbackScene() { LoadAppScene(FEEDBACK_SCENE_NAME); }

void KelvaneApp::LoadKnowOurAppsScene(const std::string& sceneToReturn) {
    sceneToReturnFromApps = sceneToReturn;
    LoadAppScene(APPS_SCENE_NAME);
}

// ---- start cover ----

void KelvaneApp::ManageStartCover(std::function<void(StartCoverController*)> callback) {
    if (firstTimeStartCover) {
        InitializeStartCover([callback](StartCoverController* cover) {
            if (callback) callback(cover);
        });
        firstTimeStartCover = false;
    } else {
        HideStartCover();
    }
}

void KelvaneApp::InitializeStartCover(std::function<void(StartCoverController*)> callback) {
    if (!startCover) return;
    engine::Ref<StartCoverController> cover = startCover;
    startCover->InitializeCallback([cover, callback] {
        if (cover && callback) callback(cover.Get());
    });
}

void KelvaneApp::HideStartCover() {
    if (startCover) startCover->Hide();
}
