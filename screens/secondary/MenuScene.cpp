#include "engine/core/Engine.h"
#include "kit/SceneKit.h"
#include "screens/secondary/InterfaceMenu.h"
#include "screens/secondary/MenuScenes.h"
#include "stories/Story.h"

using engine::Alignment;
using engine::Object;
using engine::Vector2;

namespace {

constexpr float kWidth = 1080 - 2 * kit::kMargin;   // 984
constexpr float kFilterTop = kit::kTopBarHeight + 24;
constexpr float kPanelPadding = 40;
constexpr float kHeadingHeight = 64;
constexpr float kToggleHeight = 96;
constexpr float kRowHeight = 136;
constexpr float kRowSpacing = 24;

template <typename T> engine::Ref<T> R(T* p) { return engine::Ref<T>(p); }

// A heading of the filter panel at a distance from the panel's top.
void Heading(Object* panel, const std::string& textId, float top) {
    Object* o = kit::Place(kit::Node(panel, textId), {0, 1}, {kPanelPadding, -top}, {kWidth - 2 * kPanelPadding, kHeadingHeight});
    kit::AddText(o, textId, kit::kBodySize, kit::kText, Alignment::MiddleLeft, true);
}

// A filter switch with its caption; the tick takes the tint (the difficulty colour on the
// difficulty switches).
engine::Toggle* FilterSwitch(Object* panel, const std::string& name, const std::string& textId, float x, float top, float width,
                             engine::Color tint) {
    kit::CheckToggle t = kit::MakeCheckToggle(panel, name, 72, kit::kText);
    kit::Place(t.root, {0, 1}, {x, -top}, {width, kToggleHeight});
    t.tick->color = tint;
    kit::AddText(kit::Fill(kit::Node(t.root, "Label"), 72 + 24, 0, 0, 0), textId, kit::kLabelSize, kit::kText,
                 Alignment::MiddleLeft);
    return t.toggle;
}

// One way on: a rounded row with an icon and a caption.
void MenuRow(Object* parent, const std::string& name, const std::string& icon, const std::string& textId, float top,
             std::function<void()> onClick) {
    Object* row = kit::Place(kit::Node(parent, name), {0.5f, 1}, {0, -top}, {kWidth, kRowHeight});
    kit::AddRounded(row, kit::kPanel);
    kit::AddButton(row, std::move(onClick));
    Object* glyph = kit::Place(kit::Node(row, "Icon"), {0, 0.5f}, {kPanelPadding, 0}, {80, 80});
    kit::AddImage(glyph, kit::kText, "UI/" + icon)->raycastTarget = false;
    kit::AddText(kit::Fill(kit::Node(row, "Label"), kPanelPadding + 80 + 32, 0, kPanelPadding, 0), textId, kit::kBodySize,
                 kit::kText, Alignment::MiddleLeft);
}

} // namespace

void BuildMenuScene(engine::Scene&) {
    kit::Screen s = kit::MakeScreen("Canvas");
    Object* root = s.safeArea;
    Object* screenObject = Object::Create("InterfaceMenu");
    auto* ui = screenObject->AddComponent<InterfaceMenu>();
    ui->mainCanvas = engine::Ref<engine::Canvas>(s.canvas);
    engine::Ref<InterfaceMenu> ref(ui);

    Object* overlayObject = kit::Fill(kit::Node(root, "OverlayMenu"));
    auto* overlay = overlayObject->AddComponent<OverlayMenuController>();
    engine::Ref<OverlayMenuController> overlayRef(overlay);
    ui->overlayMenuController = overlayRef;

    Object* bar = kit::TopBar(root, "SettingsTitle");
    kit::IconButton(bar, "Back", "back", {0, 0.5f}, {kit::kMargin - 16, 0}, 128, kit::kText, [ref] {
        if (ref) ref->OnClickBack();
    });
    // The sound switch: one button, two icons, exactly one of them shown.
    Object* sound = kit::IconButton(bar, "Sound", "sound_on", {1, 0.5f}, {-(kit::kMargin - 16), 0}, 128, kit::kText, [overlayRef] {
        if (overlayRef) overlayRef->OnToggleSound();
    });
    Object* on = sound->FindChild("Icon");
    on->SetName("SoundOn");
    Object* off = kit::Fill(kit::Node(sound, "SoundOff"), 128 * 0.2f, 128 * 0.2f, 128 * 0.2f, 128 * 0.2f);
    kit::AddImage(off, kit::kText, "UI/sound_off")->raycastTarget = false;
    overlay->soundOn = R(on);
    overlay->soundOff = R(off);

    // The filter: difficulty, solved state, child-safe only.
    const float inner = kWidth - 2 * kPanelPadding;
    float y = kPanelPadding;
    const float headingGap = kHeadingHeight + 8;
    const float groupGap = kToggleHeight + 32;
    const float panelHeight = kPanelPadding + 2 * (headingGap + groupGap) + kToggleHeight + kPanelPadding;
    Object* panel = kit::Place(kit::Node(overlayObject, "Filter"), {0.5f, 1}, {0, -kFilterTop}, {kWidth, panelHeight});
    kit::AddRounded(panel, kit::kPanel)->raycastTarget = false;

    Heading(panel, "Difficulty", y);
    y += headingGap;
    const float third = inner / 3;
    overlay->toggleEasy = R(FilterSwitch(panel, "ToggleEasy", "Easy", kPanelPadding, y, third,
                                         Story::GetDifficultyColor(Story::Difficulty::Easy)));
    overlay->toggleMedium = R(FilterSwitch(panel, "ToggleMedium", "Normal", kPanelPadding + third, y, third,
                                           Story::GetDifficultyColor(Story::Difficulty::Medium)));
    overlay->toggleHard = R(FilterSwitch(panel, "ToggleHard", "Hard", kPanelPadding + 2 * third, y, third,
                                         Story::GetDifficultyColor(Story::Difficulty::Hard)));
    y += groupGap;

    Heading(panel, "Status", y);
    y += headingGap;
    const float half = inner / 2;
    overlay->toggleSolved = R(FilterSwitch(panel, "ToggleSolved", "Solved", kPanelPadding, y, half, kit::kText));
    overlay->toggleUnsolved = R(FilterSwitch(panel, "ToggleUnsolved", "Unsolved", kPanelPadding + half, y, half, kit::kText));
    y += groupGap;

    overlay->toggleChild = R(FilterSwitch(panel, "ToggleChild", "ChildSafe", kPanelPadding, y, inner, kit::kText));

    // The ways on.
    float top = kFilterTop + panelHeight + 40;
    MenuRow(root, "Language", "language", "SettingsLanguage", top, [ref] {
        if (ref) ref->OnClickLanguage();
    });
    top += kRowHeight + kRowSpacing;
    MenuRow(root, "HowTo", "howto", "HowToTitle", top, [ref] {
        if (ref) ref->OnClickHowTo();
    });
    top += kRowHeight + kRowSpacing;
    MenuRow(root, "About", "about", "AboutButton", top, [ref] {
        if (ref) ref->OnClickAbout();
    });
    top += kRowHeight + kRowSpacing;
    MenuRow(root, "Apps", "apps", "AppsButton", top, [ref] {
        if (ref) ref->OnClickApps();
    });
}
