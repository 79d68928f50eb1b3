#include "android/KelvaneShare.h"
#include "audio/NocterraAudioManager.h"
#include "core/KelvaneHooks.h"
#include "core/StartCover.h"
#include "engine/core/Engine.h"
#include "kit/SceneKit.h"
#include "product/NocterraApp.h"
#include "screens/stories/FadingSceneController.h"
#include "screens/stories/InterfaceStart.h"
#include "screens/stories/StoryScenes.h"
#include "texts/TextProvider.h"

using engine::Alignment;
using engine::Object;
using engine::Vector2;

namespace {

constexpr Vector2 kSlotSize{960, 400};
constexpr Vector2 kPreviewSize{176, 132};

// The app object with its start cover: the app's name over the card back, in the app colour.
void BuildAppObject() {
    Object* appObject = Object::Create("App");
    auto* app = appObject->AddComponent<NocterraApp>();
    app->imageFeedback = kit::Sprite("UI/feedback");
    app->imageVideoBackground = kit::Sprite("UI/card_back");

    Object* cover = Object::Create("StartCover", appObject);
    kit::Rect(cover);
    cover->AddComponent<engine::Canvas>()->sortingOrder = 1000;
    Object* ground = kit::Fill(kit::Node(cover, "Ground"));
    auto* image = kit::AddImage(ground, kit::kGround);
    image->enabled = false;
    Object* back = kit::Place(kit::Node(ground, "CardBack"), {0.5f, 0.5f}, {0, 120}, {720, 540});
    kit::AddImage(back, engine::Color::White(), "UI/card_back")->preserveAspect = true;
    Object* name = kit::Place(kit::Node(ground, "Name"), {0.5f, 0.5f}, {0, -260}, {900, 140});
    kit::AddText(name, "AppName", 96, kit::kText, Alignment::MiddleCenter, true);
    auto* controller = cover->AddComponent<StartCoverController>();
    controller->imageCover = engine::Ref<engine::Image>(image);
    app->startCover = engine::Ref<StartCoverController>(controller);
}

void BuildPersistentObjects() {
    BuildAppObject();
    Object::Create("ClickCorrector")->AddComponent<ClickCorrector>();
    Object::Create("Toast")->AddComponent<KelvaneToast>();
    // The store-capture tour's object, which the simulator registers: it never runs in this
    // build (IsAvailable answers no).
    KelvaneHooks::CreateSimulator();
    // The clips are decoded once per run: a reloaded first scene brings no second manager.
    if (!KelvaneAudioManager::Instance()) {
        auto* audio = Object::Create("AudioManager")->AddComponent<NocterraAudioManager>();
        audio->numCommonAudioChannels = 4;
        audio->clipBackgroundMusic = engine::AudioClip::LoadAsset("Audio/BackgroundMusic");
        audio->clipFlip = engine::AudioClip::LoadAsset("Audio/Flip");
    }
    if (!engine::FindFirst<engine::EventSystem>(true)) {
        Object* events = Object::Create("EventSystem");
        events->AddComponent<engine::EventSystem>();
        Object::KeepAcrossLoads(events);
    }
}

Object* PreviewTemplate(Object* parent) {
    Object* frame = kit::Place(kit::Node(parent, "Preview"), {0.5f, 0.5f}, {0, 0}, kPreviewSize);
    kit::AddImage(frame, engine::Color::White())->raycastTarget = false;
    Object* colour = kit::Fill(kit::Node(frame, "Colour"), 10, 10, 10, 10);
    auto* bg = kit::AddImage(colour, kit::kPanel);
    bg->raycastTarget = false;
    Object* picture = kit::Fill(kit::Node(colour, "Picture"));
    auto* image = kit::AddImage(picture, engine::Color::White());
    image->preserveAspect = true;
    image->raycastTarget = false;
    auto* c = frame->AddComponent<StoryGroupPreviewController>();
    c->imageBackgroundColor = engine::Ref<engine::Image>(bg);
    c->imageStoryPreview = engine::Ref<engine::Image>(image);
    return frame;
}

// A slot: the group's number and story count on one side, the previews on the other.
Object* SlotTemplate(Object* parent, bool numberOnLeft) {
    Object* slot = kit::Place(kit::Node(parent, numberOnLeft ? "GroupSlotLeft" : "GroupSlotRight"), {0.5f, 1}, {0, 0}, kSlotSize);
    auto* bg = kit::AddRounded(slot, kit::kPanel);
    auto* controller = slot->AddComponent<GroupSlotController>();
    engine::Ref<GroupSlotController> ref(controller);
    kit::AddButton(slot, [ref] {
        if (ref) ref->OnClick();
    });
    const float side = numberOnLeft ? 0.f : 1.f;
    const float sign = numberOnLeft ? 1.f : -1.f;

    Object* disc = kit::Place(kit::Node(slot, "NumberDisc"), {side, 0.5f}, {sign * 56, 30}, {230, 230});
    kit::AddImage(disc, kit::WithAlpha(engine::Color::Black(), 0.28f), "UI/dot")->raycastTarget = false;
    Object* number = kit::Fill(kit::Node(disc, "Number"));
    auto* textName = kit::AddLabel(number, "", 120, engine::Color::White(), Alignment::MiddleCenter, true);

    Object* countPill = kit::Place(kit::Node(slot, "Count"), {side, 0}, {sign * 40, 36}, {300, 64});
    kit::AddRounded(countPill, kit::WithAlpha(engine::Color::Black(), 0.28f))->raycastTarget = false;
    auto* textCount = kit::AddLabel(kit::Fill(kit::Node(countPill, "Text")), "", kit::kSmallSize, engine::Color::White());

    Object* wrapper = kit::Place(kit::Node(slot, "Filtered"), {side, 1}, {sign * 40, -28}, {150, 64});
    kit::AddRounded(wrapper, kit::kAccent)->raycastTarget = false;
    Object* eye = kit::Place(kit::Node(wrapper, "Icon"), {0, 0.5f}, {12, 0}, {44, 44});
    kit::AddImage(eye, engine::Color::White(), "UI/solution")->raycastTarget = false;
    auto* textFiltered = kit::AddLabel(kit::Fill(kit::Node(wrapper, "Text"), 60, 0, 12, 0), "", kit::kSmallSize,
                                       engine::Color::White(), Alignment::MiddleCenter, true);

    Object* previews = kit::Place(kit::Node(slot, "Previews"), {1 - side, 0.5f}, {-sign * 70, 0}, {520, 320});
    controller->textName = engine::Ref<engine::Label>(textName);
    controller->textNumTotalStories = engine::Ref<engine::Label>(textCount);
    controller->textNumStoriesToShowWithCurrentFilter = engine::Ref<engine::Label>(textFiltered);
    controller->storiesToShowWithCurrentFilterWrapper = engine::Ref<Object>(wrapper);
    controller->background = engine::Ref<engine::Image>(bg);
    controller->storyPreviewContainer = engine::Ref<Object>(previews);
    return slot;
}

} // namespace

void BuildStartScene(engine::Scene&) {
    BuildPersistentObjects();

    kit::Screen screen = kit::MakeScreen("Canvas");
    Object* root = screen.safeArea;
    Object* screenObject = Object::Create("InterfaceStart");
    auto* ui = screenObject->AddComponent<InterfaceStart>();
    ui->mainCanvas = engine::Ref<engine::Canvas>(screen.canvas);
    engine::Ref<InterfaceStart> ref(ui);

    kit::ScrollList list = kit::MakeScrollList(root, kit::kTopBarHeight);
    auto* layout = list.content->AddComponent<engine::VerticalLayout>();
    layout->padding = {kit::kMargin, kit::kMargin, 16, 96};
    layout->spacing = 40;
    layout->fitHeightToContent = true;
    ui->panelGroups = engine::Ref<Object>(list.content);
    ui->scrollRect = engine::Ref<engine::ScrollRect>(list.scroll);

    Object* bar = kit::TopBar(root, "AppName");
    Object* menu = kit::IconButton(bar, "Menu", "menu", {0, 0.5f}, {kit::kMargin - 16, 0}, 128, kit::kText, [ref] {
        if (ref) ref->OnClickMenu();
    });
    Object* badge = kit::Place(kit::Node(menu, "FilterBadge"), {1, 1}, {-14, -14}, {34, 34});
    kit::AddImage(badge, kit::kAccent, "UI/dot")->raycastTarget = false;
    ui->filterBadgeInMenu = engine::Ref<Object>(badge);

    ui->templateGroupSlotLeft = [](Object* parent) { return SlotTemplate(parent, true); };
    ui->templateGroupSlotRight = [](Object* parent) { return SlotTemplate(parent, false); };
    ui->templateStoryPreview = PreviewTemplate;
    ui->textBand = engine::Ref<Object>(kit::CaptionBand(root, ui->textBandTitle, ui->textBandDesc));
    ui->fadingSceneController = engine::Ref<FadingSceneController>(FadingSceneController::Create(root));
}
