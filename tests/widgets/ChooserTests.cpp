#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <optional>

#include "audio/KelvaneAudioManager.h"
#include "core/KelvaneColorTools.h"
#include "engine/base/Log.h"
#include "engine/platform/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/PointerTools.h"
#include "kit/SceneKit.h"
#include "support/TestProduct.h"
#include "widgets/ColorChooser.h"
#include "widgets/SoundChooser.h"

using engine::Color;
using engine::Prefs;
namespace fs = std::filesystem;

namespace {
class GalleryApp : public TestApp {
public:
    bool allowGallery = false;
    bool AllowExternalGallery() override { return allowGallery; }
};

// A product's audio manager: its stock sounds for the chooser and the substitute of a deleted one.
class ChooserAudio : public KelvaneAudioManager {
public:
    std::vector<std::shared_ptr<AudioElement>> stock;
    std::shared_ptr<AudioElement> substitute;
    std::vector<std::shared_ptr<AudioElement>> GetSoundChooserStockSounds() override { return stock; }
    std::shared_ptr<AudioElement> GetDeletedSoundSubstitute() override { return substitute; }
    using KelvaneAudioManager::RegisterAudioElement;
};

// A sound the user may hear but not select.
class LockedSound : public AudioElement {
public:
    LockedSound(std::string id, Clip clip)
        : AudioElement(id, id, "", std::move(clip), 1.f, eAudioType::SoundEffect, eLoadType::Static) {}
    bool IsAvailable() override { return false; }
};

std::shared_ptr<engine::AudioClip> Tone(float seconds = 0.3f) {
    std::vector<int16_t> samples(static_cast<size_t>(seconds * 22050));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(8000 * std::sin(2 * 3.14159265 * 660 * static_cast<double>(i) / 22050));
    return engine::AudioClip::FromSamples(samples, 1, 22050, "tone");
}

void WriteWav(const fs::path& path) {
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr);
    std::vector<short> samples(4410, 3000);
    sf_writef_short(f, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(f);
}

std::vector<Color> Palette() {
    std::vector<Color> out;
    for (const char* hex : {"E53935", "D81B60", "8E24AA", "5E35B1", "3949AB", "1E88E5", "039BE5", "00ACC1", "00897B", "43A047",
                            "7CB342", "C0CA33", "FDD835", "FFB300", "FB8C00", "F4511E", "6D4C41", "757575", "546E7A", "FFFFFF"})
        out.push_back(KelvaneColorTools::StringToColor(hex));
    return out;
}

float Alpha(const engine::Label* l) { return l->color.a; }
} // namespace

class Choosers : public EngineTest {
protected:
    void SetUp() override {
        ++run;
        engine::Log::SetEcho(false);
        savedFeatures = Kelvane::AppFeaturesRegistry::Entries();
        Kelvane::AppFeaturesRegistry::Entries() = {[] { return std::unique_ptr<Kelvane::AppFeatures>(new TestFeatures()); }};
        Create();
    }
    void Restart() override {
        engine::Engine::Shutdown();
        Create();
    }
    // An engine with the app's pictures and a first scene that holds what the choosers need.
    void Create() {
        engine::EngineConfig c = Config();
        c.assetDir = NOCTERRA_ASSET_DIR;
        engine::Engine::Create(c);
        engine::Engine::Current().Scenes().Register("Start", [this](engine::Scene&) {
            auto* app = engine::Object::Create("App")->AddComponent<GalleryApp>();
            app->allowGallery = allowGallery;
            auto* a = engine::Object::Create("Audio")->AddComponent<ChooserAudio>();
            a->numCommonAudioChannels = 2;
            engine::Object::Create("ClickCorrector")->AddComponent<ClickCorrector>();
            engine::Object::Create("EventSystem")->AddComponent<engine::EventSystem>();
            kit::Screen s = kit::MakeScreen("Canvas");
            auto* screen = engine::Object::Create("Screen")->AddComponent<TestScreen>();
            screen->mainCanvas = engine::Ref<engine::Canvas>(s.canvas);
        });
    }
    void TearDown() override {
        EngineTest::TearDown();
        Kelvane::AppFeaturesRegistry::Entries() = savedFeatures;
    }
    void Boot(bool gallery = false) {
        allowGallery = gallery;
        engine::Engine::Current().Scenes().Load("Start");
        Step(2);
    }
    KelvaneApp& App() { return *KelvaneApp::Instance(); }
    ChooserAudio& Audio() { return *static_cast<ChooserAudio*>(KelvaneAudioManager::Instance().Get()); }
    engine::Object* Parent() { return engine::FindFirst<engine::Canvas>()->GetObject().FindChild("SafeAreaPanel"); }
    void Tap(const engine::Object* o) {
        ASSERT_TRUE(o);
        ASSERT_TRUE(engine::InjectTap(*o));
        Step();
    }
    void BackKey() {
        engine::Input::InjectKeyUp(engine::Key::Back);
        Step();
    }
    bool AnyPreviewPlaying() {
        for (const auto& channel : Audio().CommonChannels())
            if (channel.IsPlaying()) return true;
        return false;
    }

    // ---- the colour chooser ----
    OverlayChooseColour* OpenColour(bool custom, Color initial, std::vector<Color> palette = Palette(),
                                    std::optional<std::vector<Color>> excluded = std::nullopt) {
        background = BuildOverlayBackground(Parent());
        engine::Object* root = engine::Instantiate(ColorChooserTemplate, Parent());
        colour = engine::Ref<OverlayChooseColour>(root->GetComponent<OverlayChooseColour>());
        colour->ShowColorChooser(
            custom, palette, TitleFont{}, "Colour", initial, [this](Color c) { oks.push_back(c); }, std::move(excluded), background,
            [this](Color c) { changes.push_back(c); });
        Step();
        return colour.Get();
    }
    OverlayTabController* Frame() { return colour ? colour->overlayTabController.Get() : sound->overlayTabController.Get(); }
    engine::Toggle* Swatch(int i) { return colour->GetToggleByColor(colour->GetColorList()[static_cast<size_t>(i)]); }
    OverlayChooseColorItem* Item(int i) { return Swatch(i)->GetComponent<OverlayChooseColorItem>(); }
    std::vector<int> Ticked() {
        std::vector<int> on;
        for (size_t i = 0; i < colour->GetColorList().size(); ++i)
            if (auto* t = Swatch(static_cast<int>(i)); t && t->IsOn()) on.push_back(static_cast<int>(i));
        return on;
    }
    void CloseColour() {
        if (colour) engine::Object::Destroy(&colour->GetObject());
        colour.Reset();
        changes.clear();
        oks.clear();
        Step();
    }

    // ---- the sound chooser ----
    OverlayChooseSoundController* OpenSound(std::shared_ptr<AudioElement> current) {
        background = BuildOverlayBackground(Parent());
        background->SetActive(true);   // the opener shows it
        engine::Object* root = engine::Instantiate(SoundChooserTemplate, Parent());
        sound = engine::Ref<OverlayChooseSoundController>(root->GetComponent<OverlayChooseSoundController>());
        sound->InitializeSoundOverlay(
            TitleFont{}, "Sound", std::move(current), [this](std::shared_ptr<AudioElement> e) { soundOks.push_back(e); },
            [this](std::shared_ptr<AudioElement> deleted, std::shared_ptr<AudioElement> substitute) {
                deletions.emplace_back(deleted, substitute);
            },
            background);
        Step();
        return sound.Get();
    }
    std::shared_ptr<AudioElement> AddStock(const std::string& id, bool locked = false) {
        std::shared_ptr<AudioElement> e = locked ? std::make_shared<LockedSound>(id, Tone())
                                                 : AudioElement::CreateStockStaticSound(id, id, Tone(), 1.f);
        Audio().RegisterAudioElement(e);
        Audio().stock.push_back(e);
        return e;
    }
    SoundChooserToggleController* Row(size_t i) { return sound->SoundToggles().at(i).Get(); }
    std::vector<std::string> VisibleRows() {
        std::vector<std::string> names;
        for (engine::Object* child : sound->soundGroup->Children())
            if (child->IsAlive()) {
                auto* row = child->GetComponent<SoundChooserToggleController>();
                names.push_back(row ? row->textLabel->text : child->Name());
            }
        return names;
    }
    std::vector<std::string> TickedRows() {
        std::vector<std::string> names;
        for (const auto& row : sound->SoundToggles())
            if (row && row->toggleSound->IsOn()) names.push_back(row == sound->HiddenToggle() ? "<hidden>" : row->textLabel->text);
        return names;
    }

    std::vector<Kelvane::AppFeaturesRegistry::Factory> savedFeatures;
    bool allowGallery = false;
    engine::Object* background = nullptr;
    engine::Ref<OverlayChooseColour> colour;
    engine::Ref<OverlayChooseSoundController> sound;
    std::vector<Color> changes, oks;
    std::vector<std::shared_ptr<AudioElement>> soundOks;
    std::vector<std::pair<std::shared_ptr<AudioElement>, std::shared_ptr<AudioElement>>> deletions;
};

// ---- the colour chooser ----

TEST_F(Choosers, WithoutCustomColoursThePaletteTakesTheHeadersPlace) {
    Boot();
    const auto palette = Palette();
    OpenColour(false, palette[2]);
    EXPECT_TRUE(colour->IsShown());
    EXPECT_TRUE(background->ActiveSelf());
    EXPECT_FALSE(Frame()->tabHeader->ActiveSelf());
    EXPECT_FLOAT_EQ(Frame()->rectTransformBody->OffsetMax().y, 0.f);
    EXPECT_EQ(Frame()->textTitle->text, "Colour");
    EXPECT_EQ(Frame()->currentTabIndex, 0);
    for (size_t i = 0; i < palette.size(); ++i) ASSERT_NE(Swatch(static_cast<int>(i)), nullptr) << i;
    EXPECT_EQ(Ticked(), std::vector<int>{2});
    EXPECT_EQ(changes, std::vector<Color>{palette[2]});   // told once, at opening
    // The check mark reads on its swatch: black on white, white on a dark colour.
    EXPECT_EQ(Item(19)->imageCheckmark->color, Color::Black());
    EXPECT_EQ(Item(4)->imageCheckmark->color, Color::White());
}

TEST_F(Choosers, WithCustomColoursTheOpeningColourChoosesTheTab) {
    Boot();
    const auto palette = Palette();
    struct Case {
        const char* what;
        Color initial;
        int wantTab;
        std::vector<int> wantTicked;
    };
    const Case cases[] = {
        {"the second palette colour", palette[1], 0, {1}},
        {"a later palette colour", palette[7], 0, {7}},
        {"the first palette colour", palette[0], 1, {}},
        {"a colour not in the palette", {0.1f, 0.2f, 0.3f, 1}, 1, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        OpenColour(true, k.initial);
        EXPECT_TRUE(Frame()->tabHeader->ActiveSelf());
        EXPECT_EQ(Frame()->currentTabIndex, k.wantTab);
        for (int tab = 0; tab < 2; ++tab) {
            TabInfo* info = Frame()->tabInfoList[static_cast<size_t>(tab)].Get();
            const bool current = tab == k.wantTab;
            EXPECT_EQ(info->activeBorder->ActiveSelf(), current) << tab;
            EXPECT_FLOAT_EQ(Alpha(info->text.Get()), current ? 1.f : 160.f / 255.f) << tab;
            EXPECT_FLOAT_EQ(info->activeImage->color.a, current ? 1.f : 160.f / 255.f) << tab;
        }
        if (k.wantTab == 1) {
            EXPECT_EQ(Swatch(0), nullptr);   // the custom page is empty
            EXPECT_TRUE(changes.empty());
        } else {
            EXPECT_EQ(Ticked(), k.wantTicked);
            EXPECT_EQ(changes.size(), 1u);
        }
        CloseColour();
    }
}

TEST_F(Choosers, TappingAHeaderRebuildsThePageOnlyForAnotherTab) {
    Boot();
    const auto palette = Palette();
    OpenColour(true, palette[0]);
    ASSERT_EQ(Frame()->currentTabIndex, 1);
    engine::Object* stockHeader = &Frame()->tabInfoList[0]->GetObject();
    Tap(stockHeader);
    EXPECT_EQ(Frame()->currentTabIndex, 0);
    ASSERT_NE(Swatch(0), nullptr);
    EXPECT_EQ(Ticked(), std::vector<int>{0});   // the colour picked so far
    EXPECT_EQ(changes, std::vector<Color>{palette[0]});
    engine::Toggle* before = Swatch(5);
    Tap(stockHeader);
    EXPECT_EQ(Swatch(5), before);
    Tap(&Frame()->tabInfoList[1]->GetObject());
    EXPECT_EQ(Frame()->currentTabIndex, 1);
    EXPECT_EQ(Swatch(5), nullptr);
}

TEST_F(Choosers, AnExcludedSwatchIsFaintUnframedAndCannotBeTapped) {
    Boot();
    const std::vector<Color> palette = {
        {1, 0, 0, 1},
        {0.5f, 0.5f, 0.5f, 1},        // 127.5 rounds to the even 128
        {0.2f, 0.4f, 0.6f, 0.3f},     // excluded in its opaque form
        {0, 1, 0, 1},
        {0, 0, 1, 1},
    };
    const std::vector<Color> excluded = {
        KelvaneColorTools::Color32ToColor({128, 128, 128, 255}),
        KelvaneColorTools::Color32ToColor({51, 102, 153, 255}),
        {0, 1, 0, 0.5f},              // alpha below 1: never matches
        {0, 0, 0.999f, 1},            // off the 8-bit grid: never matches
    };
    OpenColour(false, palette[0], palette, excluded);
    const bool wantExcluded[] = {false, true, true, false, false};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        OverlayChooseColorItem* item = Item(i);
        EXPECT_EQ(item->toggle->interactable, !wantExcluded[i]);
        EXPECT_EQ(item->border->enabled, !wantExcluded[i]);
        if (!wantExcluded[i]) {
            EXPECT_EQ(item->imageBackground->color, palette[static_cast<size_t>(i)]);
        }
    }
    // Drawn as its 8-bit (truncated) colour at opacity 32/255.
    EXPECT_EQ(Item(1)->imageBackground->color, (Color{127 / 255.f, 127 / 255.f, 127 / 255.f, 32 / 255.f}));
    Tap(&Item(1)->GetObject());
    EXPECT_EQ(Ticked(), std::vector<int>{0});
    EXPECT_EQ(changes.size(), 1u);
    Tap(&Item(3)->GetObject());
    EXPECT_EQ(Ticked(), std::vector<int>{3});
}

TEST_F(Choosers, PickingReportsTheOldSwatchThenTheNewAndATickedOneAgain) {
    Boot();
    const auto palette = Palette();
    OpenColour(false, palette[2]);
    Tap(&Swatch(5)->GetObject());
    EXPECT_EQ(changes, (std::vector<Color>{palette[2], palette[2], palette[5]}));
    EXPECT_EQ(Ticked(), std::vector<int>{5});
    EXPECT_EQ(colour->CurrentColor(), palette[5]);
    Tap(&Swatch(5)->GetObject());
    EXPECT_EQ(Ticked(), std::vector<int>{5});
    EXPECT_EQ(changes.back(), palette[5]);
    EXPECT_EQ(changes.size(), 4u);
    EXPECT_TRUE(oks.empty());
}

TEST_F(Choosers, OkReportsTheColourPickedAndCloses) {
    Boot();
    // Transparent black in the palette: OK still reports the user's pick.
    std::vector<Color> palette = Palette();
    palette.insert(palette.begin(), Color{0, 0, 0, 0});
    struct Case {
        const char* what;
        Color initial;
        int tap;   // swatch to tap, -1 for none
        Color want;
    };
    const Case cases[] = {
        {"a pick", palette[3], 6, palette[6]},
        {"no pick", palette[3], -1, palette[3]},
        {"no pick, opened on a colour outside the palette", {0.1f, 0.2f, 0.3f, 1}, -1, {0.1f, 0.2f, 0.3f, 1}},
        {"transparent black picked", palette[3], 0, palette[0]},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        OpenColour(false, k.initial, palette);
        if (k.tap >= 0) Tap(&Swatch(k.tap)->GetObject());
        Tap(Frame()->okButton.Get());
        EXPECT_EQ(oks, std::vector<Color>{k.want});
        EXPECT_FALSE(colour);   // the frame destroyed its element
        EXPECT_FALSE(background->ActiveSelf());
        CloseColour();
    }
}

TEST_F(Choosers, CancelTicksTheOpeningSwatchAgainAndReportsNoColour) {
    Boot();
    const auto palette = Palette();
    for (bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "back button");
        OpenColour(false, palette[2]);
        Tap(&Swatch(6)->GetObject());
        ASSERT_EQ(changes.back(), palette[6]);
        if (backKey)
            BackKey();
        else
            Tap(colour->GetObject().FindChild("Panel")->FindChild("Back"));
        EXPECT_EQ(changes.back(), palette[2]);   // a live preview goes back to the opening colour
        EXPECT_TRUE(oks.empty());
        EXPECT_FALSE(colour);
        EXPECT_FALSE(background->ActiveSelf());
        CloseColour();
    }
}

// ---- the sound chooser ----

TEST_F(Choosers, InThisProductTheSoundListHoldsOnlyTheHiddenRowAtTheTop) {
    Boot();
    OpenSound(nullptr);
    EXPECT_FALSE(Frame()->tabHeader->ActiveSelf());
    EXPECT_FLOAT_EQ(Frame()->rectTransformBody->OffsetMax().y, 0.f);
    EXPECT_TRUE(VisibleRows().empty());
    ASSERT_EQ(sound->SoundToggles().size(), 1u);
    SoundChooserToggleController* hidden = sound->HiddenToggle();
    ASSERT_EQ(Row(0), hidden);
    EXPECT_TRUE(hidden->toggleSound->IsOn());
    EXPECT_EQ(hidden->GetObject().Parent(), sound->soundGroup->Parent());   // outside the row container
    EXPECT_EQ(hidden->GetComponent<engine::RectTransform>()->scale, (engine::Vector2{0, 0}));
    EXPECT_FALSE(hidden->lockObject->ActiveSelf());
    EXPECT_FALSE(hidden->trashBinObject->ActiveSelf());
    EXPECT_FLOAT_EQ(sound->scrollRect->VerticalNormalizedPosition(), 1.f);
    Tap(Frame()->okButton.Get());
    ASSERT_EQ(soundOks.size(), 1u);
    EXPECT_EQ(soundOks[0], nullptr);
}

TEST_F(Choosers, TheSoundSwitchStaysOnWhileOpenAndOnlyCancelRestoresIt) {
    enum class Close { Ok, BackButton, BackKey };
    struct Case {
        const char* what;
        bool soundBefore;
        Close close;
        const char* want;
    };
    const Case cases[] = {
        {"off, OK", false, Close::Ok, "yes"},
        {"off, back button", false, Close::BackButton, "no"},
        {"off, back key", false, Close::BackKey, "no"},
        {"on, back key", true, Close::BackKey, "yes"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ++run;
        Restart();
        Prefs::SetString("settings/sound", k.soundBefore ? "yes" : "no");
        Boot();
        auto s0 = AddStock("Bell");
        OpenSound(s0);
        EXPECT_EQ(Prefs::GetString("settings/sound"), "yes");
        EXPECT_TRUE(App().SoundEnabled());
        switch (k.close) {
        case Close::Ok: Tap(Frame()->okButton.Get()); break;
        case Close::BackButton: Tap(sound->GetObject().FindChild("Panel")->FindChild("Back")); break;
        case Close::BackKey: BackKey(); break;
        }
        EXPECT_EQ(Prefs::GetString("settings/sound"), k.want);
        EXPECT_FALSE(sound);
        EXPECT_FALSE(background->ActiveSelf());
        EXPECT_EQ(soundOks.size(), k.close == Close::Ok ? 1u : 0u);
        soundOks.clear();
    }
}

TEST_F(Choosers, TheListOpensScrolledToTheSelectedRow) {
    Boot();
    std::vector<std::shared_ptr<AudioElement>> stock;
    for (int i = 0; i < 12; ++i) stock.push_back(AddStock("Sound " + std::to_string(i)));
    const auto stranger = AudioElement::CreateStockStaticSound("elsewhere", "Elsewhere", Tone(), 1.f);
    struct Case {
        const char* what;
        std::shared_ptr<AudioElement> current;
        std::vector<std::string> wantTicked;
        float wantPosition;
        int wantRow;   // the row FindToggleBySoundName finds, -1 for none
    };
    const Case cases[] = {
        {"row 6 of 12", stock[6], {"Sound 6"}, 1.f - 6.f / 11.f, 6},
        {"the last row", stock[11], {"Sound 11"}, 0.f, 11},
        {"no matching row", stranger, {"<hidden>"}, 1.f, -1},
        {"no sound", nullptr, {"<hidden>"}, 1.f, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        OpenSound(k.current);
        EXPECT_EQ(VisibleRows().size(), 12u);
        EXPECT_EQ(TickedRows(), k.wantTicked);
        EXPECT_NEAR(sound->scrollRect->VerticalNormalizedPosition(), k.wantPosition, 1e-4f);
        EXPECT_EQ(sound->FindToggleBySoundName(k.current.get()),
                  k.wantRow < 0 ? nullptr : Row(static_cast<size_t>(k.wantRow))->toggleSound.Get());
        engine::Object::Destroy(&sound->GetObject());
        Step();
    }
}

TEST_F(Choosers, TappingARowPreviewsAndSelectsItWhileALockOnlyPreviews) {
    Boot();
    auto bell = AddStock("Bell");
    auto chime = AddStock("Chime");
    auto gong = AddStock("Gong", true);
    App().SetSoundEnabled(false);
    OpenSound(bell);
    EXPECT_FALSE(AnyPreviewPlaying());
    SoundChooserToggleController* locked = Row(2);
    EXPECT_TRUE(locked->lockObject->ActiveSelf());
    EXPECT_FALSE(locked->toggleSound->GetObject().ActiveSelf());
    EXPECT_FALSE(Row(0)->lockObject->ActiveSelf());
    EXPECT_FALSE(Row(0)->trashBinObject->ActiveSelf());   // stock sounds cannot be deleted

    Tap(Row(1)->GetObject().FindChild("Label"));
    EXPECT_TRUE(AnyPreviewPlaying());
    EXPECT_EQ(sound->SelectedSound(), chime);
    EXPECT_EQ(TickedRows(), std::vector<std::string>{"Chime"});

    Step(30);   // the preview ends
    ASSERT_FALSE(AnyPreviewPlaying());
    Tap(&Row(1)->toggleSound->GetObject());   // the ticked row again: previews again, stays ticked
    EXPECT_TRUE(AnyPreviewPlaying());
    EXPECT_EQ(TickedRows(), std::vector<std::string>{"Chime"});

    Step(30);
    Tap(locked->lockObject.Get());
    EXPECT_TRUE(AnyPreviewPlaying());
    EXPECT_EQ(sound->SelectedSound(), chime);

    Tap(Frame()->okButton.Get());
    EXPECT_EQ(soundOks, std::vector<std::shared_ptr<AudioElement>>{chime});
    EXPECT_FALSE(AnyPreviewPlaying());   // OK stops the preview
    (void)gong;
}

TEST_F(Choosers, UserAddedSoundsLoadWhileShownAndDeletingTheSelectionSubstitutes) {
    const fs::path wav = dir.path / "tone.wav";
    WriteWav(wav);
    Boot(true);
    auto bell = AddStock("Bell");
    Audio().substitute = bell;
    auto tone = Audio().AddNewSoundToExternalGallery("Tone", wav.string(), "");
    auto missing = Audio().AddNewSoundToExternalGallery("Missing", (dir.path / "gone.ogg").string(), "");
    OpenSound(tone);
    EXPECT_TRUE(Frame()->tabHeader->ActiveSelf());
    EXPECT_EQ(Frame()->currentTabIndex, OverlayChooseSoundController::TAB_INDEX_EXTERNAL);
    EXPECT_EQ(VisibleRows(), (std::vector<std::string>{"Tone", "Missing", "AddExternalSound"}));
    EXPECT_TRUE(Row(0)->trashBinObject->ActiveSelf());
    EXPECT_EQ(TickedRows(), std::vector<std::string>{"Tone"});
    Step(3);
    EXPECT_NE(tone->GetAudioClip(), nullptr);
    EXPECT_EQ(missing->GetAudioClip(), nullptr);   // stays in the list, previews silently
    Tap(Row(1)->GetObject().FindChild("Label"));
    EXPECT_FALSE(AnyPreviewPlaying());
    EXPECT_EQ(sound->SelectedSound(), missing);
    Tap(Row(0)->GetObject().FindChild("Label"));
    EXPECT_TRUE(AnyPreviewPlaying());
    EXPECT_EQ(sound->SelectedSound(), tone);

    engine::Object* add = sound->soundGroup->FindChild("AddExternalSound");
    Tap(add);   // the product's own flow: nothing happens here
    EXPECT_EQ(VisibleRows().size(), 3u);

    Tap(Row(0)->trashBinObject.Get());
    ASSERT_EQ(deletions.size(), 1u);
    EXPECT_EQ(deletions[0].first, tone);
    EXPECT_EQ(deletions[0].second, bell);
    EXPECT_EQ(sound->SelectedSound(), bell);
    EXPECT_EQ(sound->CurrentSound(), bell);
    EXPECT_EQ(Audio().FindAudioElementById(tone->Id()), nullptr);
    EXPECT_EQ(Prefs::GetString("SoundGallery/0/Id"), missing->Id());
    EXPECT_FALSE(Prefs::HasKey("SoundGallery/1/Id"));
    EXPECT_EQ(Frame()->currentTabIndex, OverlayChooseSoundController::TAB_INDEX_EXTERNAL);
    EXPECT_EQ(VisibleRows(), (std::vector<std::string>{"Missing", "AddExternalSound"}));
    EXPECT_EQ(TickedRows(), std::vector<std::string>{"<hidden>"});

    Tap(&Frame()->tabInfoList[0]->GetObject());
    EXPECT_EQ(VisibleRows(), std::vector<std::string>{"Bell"});
    EXPECT_EQ(TickedRows(), std::vector<std::string>{"Bell"});
    Tap(Frame()->okButton.Get());
    EXPECT_EQ(soundOks, std::vector<std::shared_ptr<AudioElement>>{bell});
}

TEST_F(Choosers, CancelSilencesTheRowsAndFreesTheUserAddedClips) {
    const fs::path wav = dir.path / "tone.wav";
    WriteWav(wav);
    Boot(true);
    auto tone = Audio().AddNewSoundToExternalGallery("Tone", wav.string(), "");
    OpenSound(tone);
    Step(3);
    ASSERT_NE(tone->GetAudioClip(), nullptr);
    SoundChooserToggleController* row = Row(0);
    ASSERT_TRUE(row->IsEnabled());
    Frame()->OnClickBack();
    EXPECT_FALSE(row->IsEnabled());   // still in memory until the frame ends
    EXPECT_EQ(tone->GetAudioClip(), nullptr);
    EXPECT_TRUE(soundOks.empty());
    Step();
    EXPECT_FALSE(sound);
}
