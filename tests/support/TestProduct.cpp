#include "support/TestProduct.h"

#include <cmath>

#include "audio/NocterraAudioManager.h"
#include "core/KelvaneTools.h"
#include "engine/base/Log.h"

std::vector<KelvaneLanguage> TestFeatures::GetAvailableLanguages() {
    using L = KelvaneLanguage;
    return {L::English, L::Spanish, L::Portuguese, L::Italian, L::Polish, L::French, L::Czech, L::German,
            L::Romanian, L::Serbian, L::Dutch, L::Turkish, L::Thai, L::Russian, L::Hungarian, L::Ukrainian,
            L::SimplifiedChinese, L::TraditionalChinese, L::Slovak, L::Bulgarian, L::Norwegian, L::Japanese,
            L::Croatian, L::Greek, L::Indonesian, L::Vietnamese, L::Korean};
}

namespace {
engine::Object* BuildScreen() {
    engine::Object* canvas = engine::Object::Create("Canvas");
    auto* c = canvas->AddComponent<engine::Canvas>();
    engine::Object* panel = engine::Object::Create("SafeAreaPanel", canvas);
    panel->AddComponent<engine::RectTransform>();
    panel->AddComponent<engine::Image>();
    engine::Object* screenObject = engine::Object::Create("Screen");
    auto* screen = screenObject->AddComponent<TestScreen>();
    screen->mainCanvas = engine::Ref<engine::Canvas>(c);
    return screenObject;
}

std::shared_ptr<engine::AudioClip> Tone(float hz, float seconds, const char* name) {
    const int rate = 22050;
    std::vector<int16_t> samples(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(12000 * std::sin(2 * 3.14159265 * hz * static_cast<double>(i) / rate));
    return engine::AudioClip::FromSamples(samples, 1, rate, name);
}

engine::Object* FadeElement(engine::Object* parent) {
    engine::Object* o = engine::Object::Create("Fade", parent);
    o->AddComponent<KelvaneAnimationController>();
    o->AddComponent<FadeEnder>();
    return o;
}
} // namespace

void CoreTest::SetUp() {
    EngineTest::SetUp();
    savedFeatures = Kelvane::AppFeaturesRegistry::Entries();
    Kelvane::AppFeaturesRegistry::Entries() = {[] { return std::unique_ptr<Kelvane::AppFeatures>(new TestFeatures()); }};
    RegisterScenes();
}

void CoreTest::Restart() {
    EngineTest::Restart();
    RegisterScenes();
}

void CoreTest::RegisterScenes() {
    auto& scenes = engine::Engine::Current().Scenes();
    scenes.Register("Start", [this](engine::Scene&) {
        engine::Object* appObject = engine::Object::Create("App");
        auto* app = appObject->AddComponent<TestApp>();
        if (options.startCover) {
            engine::Object* coverObject = engine::Object::Create("StartCover", appObject);
            auto* cover = coverObject->AddComponent<StartCoverController>();
            auto* image = coverObject->AddComponent<engine::Image>();
            image->enabled = false;
            cover->imageCover = engine::Ref<engine::Image>(image);
            app->startCover = engine::Ref<StartCoverController>(cover);
        }
        if (options.fadeTemplates) {
            app->fadeInTemplate = FadeElement;
            app->fadeOutTemplate = FadeElement;
        }
        if (options.audio) {
            app->music = true;
            auto* audio = engine::Object::Create("Audio")->AddComponent<NocterraAudioManager>();
            audio->numCommonAudioChannels = options.effectChannels;
            audio->clipBackgroundMusic = Tone(220.f, options.musicSeconds, "music");
            audio->clipFlip = Tone(880.f, 0.15f, "flip");
        }
        engine::Object::Create("ClickCorrector")->AddComponent<ClickCorrector>();
        engine::Object::Create("EventSystem")->AddComponent<engine::EventSystem>();
        BuildScreen();
    });
    for (const char* name : {"Stories", "Menu"}) scenes.Register(name, [](engine::Scene&) { BuildScreen(); });
}

void CoreTest::TearDown() {
    EngineTest::TearDown();
    Kelvane::AppFeaturesRegistry::Entries() = savedFeatures;
}

TestApp& CoreTest::Boot(FirstSceneOptions o) {
    options = o;
    engine::Engine::Current().Scenes().Load("Start");
    Step();   // builds the first scene (creation steps)
    Step();   // starts: the app object, then the screen
    return App();
}

TestApp& CoreTest::App() { return *static_cast<TestApp*>(KelvaneApp::Instance().Get()); }

TestScreen* CoreTest::Screen() { return engine::FindFirst<TestScreen>(); }

void CoreTest::Load(const std::string& scene) {
    KelvaneApp::LoadAppScene(scene);
    Step();
    Step();
}
