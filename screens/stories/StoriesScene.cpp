#include "android/KelvaneShare.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "kit/SceneKit.h"
#include "screens/stories/FadingSceneController.h"
#include "screens/stories/InterfaceStories.h"
#include "screens/stories/OverlayStoryController.h"
#include "screens/stories/StoryScenes.h"
#include "texts/TextProvider.h"

using engine::Alignment;
using engine::AnimatedProperty;
using engine::Ease;
using engine::Object;
using engine::Vector2;

namespace {

constexpr Vector2 kThumbSize{300, 380};
constexpr Vector2 kCardSize{960, 1600};
constexpr float kTurnSeconds = 0.35f;
// The riddle and the solution: their type, a wheel notch of three of their lines, and the
// fade over the last line of a box that holds more than it shows.
constexpr float kCardTextSize = kit::kBodySize - 2;
constexpr float kCardTextLineSpacing = 1.25f;
constexpr float kCardTextWheelStep = 3 * 72;
constexpr float kCardTextFadeHeight = 96;

template <typename T> engine::Ref<T> R(T* p) { return engine::Ref<T>(p); }

// The common frame of every list entry: a rounded card with a picture above two lines of text.
struct Entry {
    Object* root;
    engine::Image* background;
    engine::Image* picture;
    engine::Label* title;
};

Entry EntryFrame(Object* parent, const std::string& name, engine::Color ground) {
    Entry e;
    e.root = kit::Place(kit::Node(parent, name), {0, 1}, {0, 0}, kThumbSize);
    e.background = kit::AddRounded(e.root, ground);
    Object* picture = kit::Place(kit::Node(e.root, "Picture"), {0.5f, 1}, {0, -16}, {268, 201});
    e.picture = kit::AddImage(picture, engine::Color::White());
    e.picture->preserveAspect = true;
    e.picture->raycastTarget = false;
    Object* title = kit::Fill(kit::Node(e.root, "Title"), 16, 14, 16, 232);
    e.title = kit::AddLabel(title, "", kit::kSmallSize, kit::kText, Alignment::MiddleCenter, true);
    e.title->maxLines = 3;
    return e;
}

Object* ThumbTemplate(Object* parent) {
    Entry e = EntryFrame(parent, "StoryThumb", kit::kPanel);
    auto* thumb = e.root->AddComponent<StoryThumbController>();
    engine::Ref<StoryThumbController> ref(thumb);
    kit::AddButton(e.root, [ref] {
        if (ref) ref->OnStoryClick();
    });
    Object* dot = kit::Place(kit::Node(e.root, "Difficulty"), {0, 1}, {14, -14}, {40, 40});
    auto* difficulty = kit::AddImage(dot, engine::Color::White(), "UI/dot");
    difficulty->raycastTarget = false;
    Object* solved = kit::Place(kit::Node(e.root, "Solved"), {1, 1}, {-10, -10}, {56, 56});
    auto* check = kit::AddImage(solved, engine::Color::White(), "UI/check");
    check->raycastTarget = false;
    thumb->textTitle = R(e.title);
    thumb->background = R(e.background);
    thumb->image = R(e.picture);
    thumb->iconSolved = R(check);
    thumb->imageDifficulty = R(difficulty);
    return e.root;
}

Object* FeedbackTemplate(Object* parent) {
    Entry e = EntryFrame(parent, "FeedbackThumb", kit::Hex("4A2A34"));
    e.picture->sprite = kit::Sprite("UI/feedback");
    auto* text = e.title->GetObject().AddComponent<TextProvider>();
    text->idText = "FeedbackTitle";
    auto* entry = e.root->AddComponent<FeedbackThumbController>();
    engine::Ref<FeedbackThumbController> ref(entry);
    kit::AddButton(e.root, [ref] {
        if (ref) ref->OnFeedbackClick();
    });
    return e.root;
}

Object* SuggestTemplate(Object* parent) {
    Entry e = EntryFrame(parent, "SuggestThumb", kit::Hex("27404F"));
    e.picture->sprite = kit::Sprite("UI/suggest");
    e.title->GetObject().AddComponent<TextProvider>()->idText = "SuggestThumb";
    auto* entry = e.root->AddComponent<SuggestThumbController>();
    engine::Ref<SuggestThumbController> ref(entry);
    kit::AddButton(e.root, [ref] {
        if (ref) ref->OnSuggestClick();
    });
    return e.root;
}

// The card's two animation layers: turning in and out, and turning to the solution and back.
std::shared_ptr<engine::AnimatorController> CardAnimations() {
    auto clip = [](const char* name, float length) {
        auto c = std::make_shared<engine::AnimationClip>();
        c->name = name;
        c->length = length;
        return c;
    };
    auto in = clip("StoryIn", 0.3f);
    in->Track("Dim", AnimatedProperty::Active, {{0, 1}})
        .Track("CardHolder", AnimatedProperty::Active, {{0, 1}})
        .Track("Dim", AnimatedProperty::Alpha, {{0, 0}, {0.3f, 1, Ease::OutQuad}})
        .Track("CardHolder", AnimatedProperty::Alpha, {{0, 0}, {0.3f, 1, Ease::OutQuad}})
        .Track("CardHolder", AnimatedProperty::ScaleX, {{0, 0.85f}, {0.3f, 1, Ease::OutQuad}})
        .Track("CardHolder", AnimatedProperty::ScaleY, {{0, 0.85f}, {0.3f, 1, Ease::OutQuad}});
    auto out = clip("StoryOut", 0.2f);
    out->Track("Dim", AnimatedProperty::Alpha, {{0, 1}, {0.2f, 0, Ease::InQuad}})
        .Track("CardHolder", AnimatedProperty::Alpha, {{0, 1}, {0.2f, 0, Ease::InQuad}})
        .Track("CardHolder", AnimatedProperty::ScaleX, {{0, 1}, {0.2f, 0.9f, Ease::InQuad}})
        .Track("CardHolder", AnimatedProperty::ScaleY, {{0, 1}, {0.2f, 0.9f, Ease::InQuad}})
        .Track("Dim", AnimatedProperty::Active, {{0, 1}, {0.2f, 0, Ease::Step}})
        .Track("CardHolder", AnimatedProperty::Active, {{0, 1}, {0.2f, 0, Ease::Step}});
    auto turn = [&](const char* name, bool toSolution) {
        auto c = clip(name, kTurnSeconds);
        const float half = kTurnSeconds / 2;
        c->Track("CardHolder/Card", AnimatedProperty::ScaleX, {{0, 1}, {half, 0, Ease::InQuad}, {kTurnSeconds, 1, Ease::OutQuad}})
            .Track("CardHolder/Card/Front", AnimatedProperty::Active, {{0, toSolution ? 1.f : 0.f}, {half, toSolution ? 0.f : 1.f, Ease::Step}})
            .Track("CardHolder/Card/Back", AnimatedProperty::Active, {{0, toSolution ? 0.f : 1.f}, {half, toSolution ? 1.f : 0.f, Ease::Step}});
        return c;
    };
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->Parameter("ShowStory").Parameter("ShowSolution");
    controller->Layer("Story")
        .State("Closed", nullptr)
        .State("In", in)
        .State("Out", out)
        .Transition("Closed", "In", {{"ShowStory", true}})
        .Transition("Out", "In", {{"ShowStory", true}})
        .Transition("In", "Out", {{"ShowStory", false}});
    controller->Layer("Solution")
        .State("Riddle", nullptr)
        .State("ToSolution", turn("ToSolution", true))
        .State("ToRiddle", turn("ToRiddle", false))
        .Transition("Riddle", "ToSolution", {{"ShowSolution", true}})
        .Transition("ToRiddle", "ToSolution", {{"ShowSolution", true}})
        .Transition("ToSolution", "ToRiddle", {{"ShowSolution", false}});
    return controller;
}

// A white picture whose alpha rises from nothing at its top to full at its bottom; tinted to
// the card's colour and stretched over a text box's lower edge, it fades the text out there.
std::shared_ptr<engine::Sprite> FadeSprite() {
    constexpr int kRows = 32;
    auto texture = engine::Texture::Create(1, kRows, "CardTextFade");
    if (!texture) return nullptr;
    texture->wrapMode = engine::WrapMode::Clamp;
    for (int y = 0; y < kRows; ++y) {   // y counts rows from the bottom
        const float t = 1.f - (static_cast<float>(y) + 0.5f) / kRows;
        texture->SetPixel(0, y, {1, 1, 1, t * t * (3 - 2 * t)});
    }
    texture->Apply();
    return engine::Sprite::Create(texture);
}

struct TextBox {
    engine::Label* label;
    engine::Image* fade;
};

// A scrolling text area for the riddle or the solution. While more text lies below its lower
// edge, the last line there fades into the card's colour.
TextBox ScrollingText(Object* parent, float bottom, float top, const std::shared_ptr<engine::Sprite>& fadeSprite) {
    kit::ScrollList area = kit::MakeScrollList(parent, top, bottom);
    kit::Fill(&area.scroll->GetObject(), 56, bottom, 56, top);
    area.scroll->wheelStep = kCardTextWheelStep;
    auto* layout = area.content->AddComponent<engine::VerticalLayout>();
    layout->controlChildWidth = true;
    layout->fitHeightToContent = true;
    Object* text = kit::Node(area.content, "Text");
    auto* label = kit::AddLabel(text, "", kCardTextSize, engine::Color::White(), Alignment::UpperLeft);
    label->lineSpacing = kCardTextLineSpacing;
    label->fitHeightToText = true;
    Object* fadeObject = kit::Node(&area.scroll->GetObject(), "Fade");
    auto* fadeRect = kit::Rect(fadeObject);
    fadeRect->anchorMin = {0, 0};
    fadeRect->anchorMax = {1, 0};
    fadeRect->pivot = {0.5f, 0};
    fadeRect->sizeDelta = {0, kCardTextFadeHeight};
    auto* fade = kit::AddImage(fadeObject, kit::kPanel);
    fade->sprite = fadeSprite;
    fade->raycastTarget = false;
    fadeObject->SetActive(false);
    area.scroll->moreBelowHint = engine::Ref<Object>(fadeObject);
    return {label, fade};
}

void BuildCard(Object* parent, InterfaceStories* screen) {
    Object* overlay = kit::Fill(kit::Node(parent, "OverlayStory"));
    Object* dim = kit::Fill(kit::Node(overlay, "Dim"));
    kit::AddImage(dim, kit::WithAlpha(engine::Color::Black(), 0.7f));
    Object* turning = kit::Fill(kit::Node(overlay, "AnimationBackground"));
    kit::AddImage(turning, kit::WithAlpha(engine::Color::Black(), 0.35f))->raycastTarget = false;
    turning->SetActive(false);
    Object* holder = kit::Place(kit::Node(overlay, "CardHolder"), {0.5f, 0.5f}, {0, 0}, kCardSize);
    Object* card = kit::Fill(kit::Node(holder, "Card"));
    auto* c = overlay->AddComponent<OverlayStoryController>();
    engine::Ref<OverlayStoryController> ref(c);
    c->background = R(kit::AddRounded(card, kit::kPanel));

    // The riddle side.
    Object* front = kit::Fill(kit::Node(card, "Front"));
    Object* picture = kit::Place(kit::Node(front, "Picture"), {0.5f, 1}, {0, -40}, {880, 450});   // the 600 x 450 picture
    c->storyImage = R(kit::AddImage(picture, engine::Color::White()));
    c->storyImage->preserveAspect = true;
    c->storyImage->raycastTarget = false;
    Object* dot = kit::Place(kit::Node(front, "Difficulty"), {0, 1}, {64, -64}, {56, 56});
    c->imageDifficulty = R(kit::AddImage(dot, engine::Color::White(), "UI/dot"));
    Object* badge = kit::Place(kit::Node(front, "SolvedBadge"), {1, 1}, {-56, -56}, {84, 84});
    c->imageDescriptionSolved = R(kit::AddImage(badge, engine::Color::White(), "UI/check"));
    c->descriptionSolved = R(badge);
    Object* title = kit::Place(kit::Node(front, "Title"), {0.5f, 1}, {0, -510}, {880, 140});
    c->textTitle = R(kit::AddLabel(title, "", kit::kCardTitleSize, engine::Color::White(), Alignment::MiddleCenter, true));
    c->textTitle->maxLines = 2;
    const std::shared_ptr<engine::Sprite> fadeSprite = FadeSprite();
    const TextBox riddle = ScrollingText(front, 350, 660, fadeSprite);
    c->textDescription = R(riddle.label);
    c->fadeDescription = R(riddle.fade);

    Object* solution = kit::Place(kit::Node(front, "SolutionButton"), {0.5f, 0}, {0, 200}, {620, 120});
    c->imageButtonSolution = R(kit::AddImage(solution, engine::Color::White(), "UI/ring"));
    c->imageButtonSolution->type = engine::Image::Type::Sliced;
    if (auto sprite = c->imageButtonSolution->sprite) sprite->border = {64, 64, 64, 64};
    kit::AddButton(solution, [ref] {
        if (ref) ref->OnClickSolution();
    });
    c->textButtonSolution = R(kit::AddLabel(kit::Fill(kit::Node(solution, "Text")), "", kit::kLabelSize, engine::Color::White(),
                                            Alignment::MiddleCenter, true));
    c->textButtonSolution->GetObject().AddComponent<TextProvider>()->idText = "Solution";

    constexpr float kInset = 40, kButton = 128;   // the back and share buttons in the card's lower corners
    Object* back = kit::IconButton(front, "Back", "back", {0, 0}, {kInset, kInset}, kButton, engine::Color::White(), [ref] {
        if (ref) ref->OnClickBackStory();
    });
    c->imageBackStory = R(back->FindChild("Icon")->GetComponent<engine::Image>());
    Object* share = kit::IconButton(front, "Share", "share", {1, 0}, {-kInset, kInset}, kButton, engine::Color::White(), [ref] {
        if (ref) ref->OnShareStory();
    });
    c->iconShareStory = R(share->FindChild("Icon")->GetComponent<engine::Image>());

    // The solved toggle fills the gap between the back and the share buttons: its label takes all
    // the room right of the box, and wraps only where its text is wider than that.
    const float gap = kCardSize.x - 2 * (kInset + kButton);
    Object* toggleObject = kit::Place(kit::Node(front, "SolvedToggle"), {0.5f, 0}, {0, 56}, {gap, 100});
    kit::AddImage(toggleObject, {0, 0, 0, 0});
    auto* toggle = toggleObject->AddComponent<engine::Toggle>();
    Object* box = kit::Place(kit::Node(toggleObject, "Box"), {0, 0.5f}, {0, 0}, {72, 72});
    c->solvedCheckBackground = R(kit::AddImage(box, engine::Color::White(), "UI/check_empty"));
    c->solvedCheckBackground->raycastTarget = false;
    Object* tick = kit::Fill(kit::Node(box, "Tick"));
    c->solvedCheckmark = R(kit::AddImage(tick, engine::Color::White(), "UI/check"));
    c->solvedCheckmark->raycastTarget = false;
    toggle->graphic = engine::Ref<engine::Graphic>(c->solvedCheckmark.Get());
    Object* toggleText = kit::Fill(kit::Node(toggleObject, "Label"), 96, 0, 0, 0);
    c->testCheckSolved = R(kit::AddLabel(toggleText, "", kit::kLabelSize, engine::Color::White(), Alignment::MiddleLeft));
    toggleText->AddComponent<TextProvider>()->idText = "CheckAsSolved";
    toggle->onValueChanged.AddListener([ref](bool on) {
        if (ref) ref->OnToggleSolved(on);
    });
    c->toggleSolved = R(toggle);

    // The solution side.
    Object* backSide = kit::Fill(kit::Node(card, "Back"));
    Object* solutionTitle = kit::Place(kit::Node(backSide, "Title"), {0.5f, 1}, {0, -56}, {880, 120});
    c->solutionTitle = R(kit::AddLabel(solutionTitle, "", kit::kCardTitleSize, engine::Color::White(), Alignment::MiddleCenter, true));
    solutionTitle->AddComponent<TextProvider>()->idText = "Solution";
    const TextBox solutionText = ScrollingText(backSide, 220, 200, fadeSprite);
    c->solutionDescription = R(solutionText.label);
    c->fadeSolution = R(solutionText.fade);
    Object* blur = kit::Fill(kit::Node(backSide, "Blur"), 40, 220, 40, 200);
    kit::AddRounded(blur, kit::WithAlpha(engine::Color::Black(), 0.92f));
    blur->SetActive(false);
    c->blurSolution = R(blur);
    Object* backFromSolution = kit::IconButton(backSide, "Back", "back", {0, 0}, {40, 40}, 128, engine::Color::White(), [ref] {
        if (ref) ref->OnClickBackSolution();
    });
    c->imageBackSolution = R(backFromSolution->FindChild("Icon")->GetComponent<engine::Image>());
    Object* shareSolution = kit::IconButton(backSide, "Share", "share", {1, 0}, {-40, 40}, 128, engine::Color::White(), [ref] {
        if (ref) ref->OnShareSolution();
    });
    c->iconShareSolution = R(shareSolution->FindChild("Icon")->GetComponent<engine::Image>());
    backSide->SetActive(false);

    auto* animator = overlay->AddComponent<engine::Animator>();
    animator->controller = CardAnimations();
    dim->SetActive(false);
    holder->SetActive(false);
    overlay->SetActive(false);

    screen->overlayStory = R(overlay);
    screen->overlayStoryController = ref;
    screen->animatorStory = R(animator);
    screen->animationBackground = R(turning);
}

void BuildSuggest(Object* parent, InterfaceStories* screen) {
    Object* overlay = kit::Fill(kit::Node(parent, "OverlaySuggest"));
    kit::AddImage(overlay, kit::WithAlpha(engine::Color::Black(), 0.75f));
    auto* c = overlay->AddComponent<OverlaySuggestController>();
    c->interfaceStories = R(screen);
    engine::Ref<OverlaySuggestController> ref(c);
    Object* panel = kit::Place(kit::Node(overlay, "Panel"), {0.5f, 0.5f}, {0, 0}, {920, 1180});
    kit::AddRounded(panel, kit::Hex("27404F"));
    Object* picture = kit::Place(kit::Node(panel, "Picture"), {0.5f, 1}, {0, -48}, {560, 420});
    kit::AddImage(picture, engine::Color::White(), "UI/suggest")->preserveAspect = true;
    kit::AddText(kit::Place(kit::Node(panel, "Title"), {0.5f, 1}, {0, -500}, {820, 120}), "SuggestThumb", kit::kTitleSize, kit::kText,
                 Alignment::MiddleCenter, true);
    kit::AddText(kit::Fill(kit::Node(panel, "Desc"), 64, 300, 64, 640), "SuggestDesc", kit::kLabelSize, kit::kText,
                 Alignment::UpperCenter);
    Object* send = kit::Place(kit::Node(panel, "Send"), {0.5f, 0}, {0, 150}, {560, 120});
    kit::AddRounded(send, kit::kAccent);
    kit::AddButton(send, [ref] {
        if (ref) ref->OnSendStory();
    });
    Object* mail = kit::Place(kit::Node(send, "Icon"), {0.5f, 0.5f}, {0, 0}, {84, 84});
    kit::AddImage(mail, engine::Color::White(), "UI/mail")->raycastTarget = false;
    kit::IconButton(panel, "Close", "close", {1, 1}, {-24, -24}, 112, kit::kText, [ref] {
        if (ref) ref->OnClickBack();
    });
    Object* closeText = kit::Place(kit::Node(panel, "CloseText"), {0.5f, 0}, {0, 40}, {560, 80});
    kit::AddText(closeText, "Close", kit::kLabelSize, kit::kText);
    kit::AddButton(closeText, [ref] {
        if (ref) ref->OnClickBack();
    });
    kit::AddImage(closeText, {0, 0, 0, 0});
    overlay->SetActive(false);
    screen->overlaySuggest = R(overlay);
}

} // namespace

void BuildStoriesScene(engine::Scene&) {
    kit::Screen s = kit::MakeScreen("Canvas");
    Object* root = s.safeArea;
    Object* screenObject = Object::Create("InterfaceStories");
    auto* ui = screenObject->AddComponent<InterfaceStories>();
    ui->mainCanvas = engine::Ref<engine::Canvas>(s.canvas);
    engine::Ref<InterfaceStories> ref(ui);

    kit::ScrollList list = kit::MakeScrollList(root, kit::kTopBarHeight);
    auto* grid = list.content->AddComponent<engine::GridLayout>();
    grid->cellSize = kThumbSize;
    grid->spacing = {24, 32};
    grid->columns = 3;
    grid->padding = {66, 66, 16, 96};
    grid->fitHeightToContent = true;
    ui->panelStories = R(list.content);
    ui->scrollRect = R(list.scroll);

    Object* bar = kit::TopBar(root, "");
    kit::IconButton(bar, "Menu", "menu", {0, 0.5f}, {kit::kMargin - 16, 0}, 128, kit::kText, [ref] {
        if (ref) ref->OnClickMenu();
    });
    kit::IconButton(bar, "Random", "random", {1, 0.5f}, {-(kit::kMargin - 16), 0}, 128, kit::kText, [ref] {
        if (ref) ref->OnClickRandom();
    });
    Object* groupName = kit::Fill(kit::Node(bar, "GroupName"), 200, 0, 200, 0);
    ui->textGroupName = R(kit::AddLabel(groupName, "", 72, kit::kText, Alignment::MiddleCenter, true));

    ui->templateStoryThumb = ThumbTemplate;
    ui->templateFeedbackThumb = FeedbackTemplate;
    ui->templateSuggestThumb = SuggestTemplate;

    ui->textBand = R(kit::CaptionBand(root, ui->textBandTitle, ui->textBandDesc));

    BuildCard(root, ui);
    BuildSuggest(root, ui);
    ui->shareScript = R(Object::Create("Share")->AddComponent<KelvaneShare>());
    ui->fadingSceneController = R(FadingSceneController::Create(root));
}
