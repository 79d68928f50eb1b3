// The scenes of the how-to guide, the about screen, the feedback screen and the other-apps
// screen, in the style of the story screens: the top bar with the screen's title and a back
// button on the left, content on the app colour, rounded panels.
#include "screens/secondary/InfoScenes.h"

#include <array>
#include <string>

#include "engine/core/Engine.h"
#include "kit/SceneKit.h"
#include "screens/secondary/HelpController.h"
#include "screens/secondary/InterfaceAbout.h"
#include "screens/secondary/InterfaceApps.h"
#include "screens/secondary/InterfaceFeedback.h"
#include "screens/secondary/InterfaceHowTo.h"
#include "texts/TextProvider.h"

using engine::Alignment;
using engine::Object;
using engine::Vector2;

namespace {

template <typename T> engine::Ref<T> R(T* p) { return engine::Ref<T>(p); }

constexpr float kIconButton = 128;
constexpr float kListPadding = kit::kMargin;

// The top bar's back button, where the story screens have their menu button.
Object* BackButton(Object* bar, std::function<void()> onClick) {
    return kit::IconButton(bar, "Back", "back", {0, 0.5f}, {kit::kMargin - 16, 0}, kIconButton, kit::kText, std::move(onClick));
}

// A vertical list filling the area under the top bar: the area is the scroll view's parent.
kit::ScrollList ListUnderTopBar(Object* root) {
    Object* area = kit::Fill(kit::Node(root, "ListArea"), 0, 0, 0, kit::kTopBarHeight);
    kit::ScrollList list = kit::MakeScrollList(area, 0, 0);
    auto* layout = list.content->AddComponent<engine::VerticalLayout>();
    layout->padding = {kListPadding, kListPadding, 24, 120};
    layout->spacing = 24;
    layout->controlChildWidth = true;
    layout->fitHeightToContent = true;
    return list;
}

// A rounded button in the accent colour with an icon and a caption from a text id.
Object* AccentButton(Object* parent, const std::string& name, const std::string& icon, const std::string& textId,
                     Vector2 anchor, Vector2 position, Vector2 size, std::function<void()> onClick) {
    Object* button = kit::Place(kit::Node(parent, name), anchor, position, size);
    kit::AddRounded(button, kit::kAccent);
    kit::AddButton(button, std::move(onClick));
    Object* glyph = kit::Place(kit::Node(button, "Icon"), {0, 0.5f}, {36, 0}, {76, 76});
    kit::AddImage(glyph, engine::Color::White(), "UI/" + icon)->raycastTarget = false;
    kit::AddText(kit::Fill(kit::Node(button, "Text"), 124, 0, 36, 0), textId, kit::kLabelSize, engine::Color::White(),
                 Alignment::MiddleCenter, true);
    return button;
}

// ---- how-to ----

constexpr int kPages = 4;
constexpr float kPictureHeight = 560;

// The picture area of a page: a rounded panel under the page's title.
Object* PagePanel(Object* page) {
    Object* panel = kit::Place(kit::Node(page, "Picture"), {0.5f, 1}, {0, -kit::kTopBarHeight - 24}, {984, kPictureHeight});
    kit::AddRounded(panel, kit::kPanel)->raycastTarget = false;
    return panel;
}

void PageIcon(Object* panel, const std::string& icon, float size) {
    Object* o = kit::Place(kit::Node(panel, "Icon"), {0.5f, 0.5f}, {0, 0}, {size, size});
    kit::AddImage(o, kit::kText, "UI/" + icon)->raycastTarget = false;
}

// Page 4's samples: a disc in each difficulty's colour over the difficulty's name.
void DifficultySamples(Object* panel, HelpController* help) {
    const std::array<const char*, 3> names = {"Easy", "Normal", "Hard"};
    const std::array<engine::Ref<engine::Image>*, 3> images = {&help->imageHelpEasy, &help->imageHelpMedium, &help->imageHelpHard};
    for (int i = 0; i < 3; ++i) {
        Object* column = kit::Place(kit::Node(panel, std::string("Sample") + names[i]), {0.5f, 0.5f}, {(i - 1) * 300.f, 0},
                                    {280, 420});
        Object* disc = kit::Place(kit::Node(column, "Colour"), {0.5f, 1}, {0, -20}, {220, 220});
        auto* image = kit::AddImage(disc, engine::Color::White(), "UI/dot");
        image->raycastTarget = false;
        *images[i] = R(image);
        kit::AddText(kit::Place(kit::Node(column, "Name"), {0.5f, 0}, {0, 40}, {280, 120}), names[i], kit::kBodySize, kit::kText,
                     Alignment::MiddleCenter, true);
    }
}

Object* HowToPage(Object* root, int number, HelpController* help) {
    engine::Ref<HelpController> ref(help);
    const std::string n = std::to_string(number);
    Object* page = kit::Fill(kit::Node(root, "OverlayHelp" + n));
    kit::AddImage(page, kit::kGround);   // each page covers the ones under it
    kit::TopBar(page, "HowToTitle" + n);

    Object* panel = PagePanel(page);
    switch (number) {
    case 1: {
        Object* deck = kit::Place(kit::Node(panel, "Deck"), {0.5f, 0.5f}, {0, 0}, {640, 480});
        auto* image = kit::AddImage(deck, engine::Color::White(), "UI/card_back");
        image->preserveAspect = true;
        image->raycastTarget = false;
        break;
    }
    case 2: PageIcon(panel, "solution", 360); break;
    case 3: PageIcon(panel, "check", 340); break;
    default: DifficultySamples(panel, help); break;
    }

    Object* body = kit::Fill(kit::Node(page, "Body"), 72, 280, 72, kit::kTopBarHeight + 24 + kPictureHeight + 56);
    kit::AddText(body, "Help" + n, kit::kBodySize, kit::kText, Alignment::UpperCenter);
    body->GetComponent<engine::Label>()->lineSpacing = 1.3f;

    using Handler = void (HelpController::*)();
    constexpr std::array<Handler, kPages> back = {&HelpController::OnClickBack1, &HelpController::OnClickBack2,
                                                  &HelpController::OnClickBack3, &HelpController::OnClickBack4};
    constexpr std::array<Handler, kPages> next = {&HelpController::OnClickNext1, &HelpController::OnClickNext2,
                                                  &HelpController::OnClickNext3, &HelpController::OnClickNext4};
    const Handler onBack = back[static_cast<size_t>(number - 1)];
    const Handler onNext = next[static_cast<size_t>(number - 1)];
    Object* backButton = kit::IconButton(page, "Back", "back", {0, 0}, {kit::kMargin, 72}, 160, kit::kText, [ref, onBack] {
        if (ref) (ref.Get()->*onBack)();
    });
    help->backButtons.emplace_back(backButton);

    // Next: a disc in the accent colour; the last page's finishes with a check.
    Object* nextButton = kit::Place(kit::Node(page, "Next"), {1, 0}, {-kit::kMargin, 72}, {176, 176});
    kit::AddImage(nextButton, kit::kAccent, "UI/dot");
    kit::AddButton(nextButton, [ref, onNext] {
        if (ref) (ref.Get()->*onNext)();
    });
    Object* glyph = kit::Place(kit::Node(nextButton, "Icon"), {0.5f, 0.5f}, {number == kPages ? 0.f : 6.f, 0}, {96, 96});
    kit::AddImage(glyph, engine::Color::White(), number == kPages ? "UI/check" : "UI/back")->raycastTarget = false;
    if (number != kPages) kit::Rect(glyph)->rotation = 180;   // the back chevron, turned to point on

    // Where in the guide the page is: one dot per page, this page's in the accent colour.
    Object* dots = kit::Place(kit::Node(page, "PageDots"), {0.5f, 0}, {0, 72 + 88 - 14}, {4 * 28 + 3 * 20, 28});
    for (int i = 1; i <= kPages; ++i) {
        Object* dot = kit::Place(kit::Node(dots, "Dot" + std::to_string(i)), {0, 0.5f}, {(i - 1) * 48.f, 0}, {28, 28});
        kit::AddImage(dot, i == number ? kit::kAccent : kit::WithAlpha(kit::kText, 0.3f), "UI/dot")->raycastTarget = false;
    }
    return page;
}

// ---- about ----

Object* AboutBlockTemplate(Object* parent) {
    Object* row = kit::Node(parent, "AboutBlock");
    kit::AddImage(row, {0, 0, 0, 0});   // the row's hit area
    auto* layout = row->AddComponent<engine::VerticalLayout>();
    layout->padding = {0, 0, 12, 12};
    layout->controlChildWidth = true;
    layout->fitHeightToContent = true;
    auto* controller = row->AddComponent<AboutBlockController>();
    engine::Ref<AboutBlockController> ref(controller);
    kit::AddButton(row, [ref] {
        if (ref) ref->OnClick();
    });
    Object* text = kit::Node(row, "Text");
    auto* label = kit::AddLabel(text, "", kit::kLabelSize, kit::kText, Alignment::UpperCenter);
    label->richText = true;
    label->lineSpacing = 1.2f;
    label->fitHeightToText = true;
    controller->text = R(label);
    return row;
}

void AboutDetailsOverlay(Object* root, AboutBlockManager* manager) {
    engine::Ref<AboutBlockManager> ref(manager);
    Object* overlay = kit::Fill(kit::Node(root, "DetailsOverlay"));
    kit::AddImage(overlay, kit::WithAlpha(engine::Color::Black(), 0.75f));   // keeps taps off the rows
    Object* panel = kit::Place(kit::Node(overlay, "Panel"), {0.5f, 0.5f}, {0, 0}, {984, 1760});
    kit::AddRounded(panel, kit::kPanel);

    kit::ScrollList text = kit::MakeScrollList(panel, 128, 176);
    kit::Fill(&text.scroll->GetObject(), 48, 176, 48, 128);
    auto* layout = text.content->AddComponent<engine::VerticalLayout>();
    layout->padding = {0, 0, 8, 48};
    layout->controlChildWidth = true;
    layout->fitHeightToContent = true;
    auto* label = kit::AddLabel(kit::Node(text.content, "Text"), "", kit::kSmallSize, kit::kText, Alignment::UpperLeft);
    label->fitHeightToText = true;
    label->lineSpacing = 1.2f;

    Object* close = kit::IconButton(panel, "Close", "close", {1, 1}, {-16, -8}, 112, kit::kText, [ref] {
        if (ref) ref->CloseDetailsOverlay();
    });
    Object* closeText = kit::Place(kit::Node(panel, "CloseText"), {0.5f, 0}, {0, 40}, {560, 104});
    kit::AddImage(closeText, {0, 0, 0, 0});
    kit::AddText(closeText, "Close", kit::kLabelSize, kit::kText, Alignment::MiddleCenter, true);
    kit::AddButton(closeText, [ref] {
        if (ref) ref->CloseDetailsOverlay();
    });
    overlay->SetActive(false);

    manager->detailsOverlay = R(overlay);
    manager->scrollRectDetails = R(text.scroll);
    manager->buttonCloseDetails = R(close->GetComponent<engine::Button>());
    manager->textDetails = R(label);
}

// ---- feedback ----

// A panel with a description over its action's button.
void FeedbackAction(Object* root, const std::string& name, float top, const std::string& descriptionId,
                    const std::string& icon, const std::string& buttonId, std::function<void()> onClick) {
    // Room for six lines: the Japanese texts are broken every 15 characters.
    Object* panel = kit::Place(kit::Node(root, name), {0.5f, 1}, {0, -top}, {984, 480});
    kit::AddRounded(panel, kit::kPanel)->raycastTarget = false;
    kit::AddText(kit::Fill(kit::Node(panel, "Desc"), 48, 176, 48, 28), descriptionId, kit::kLabelSize - 4, kit::kText,
                 Alignment::MiddleCenter);
    AccentButton(panel, "Button", icon, buttonId, {0.5f, 0}, {0, 40}, {600, 120}, std::move(onClick));
}

// ---- apps ----

Object* SlotTextTemplate(Object* parent) {
    Object* row = kit::Place(kit::Node(parent, "SlotText"), {0.5f, 1}, {0, 0}, {984, 112});
    auto* label = kit::AddLabel(kit::Fill(kit::Node(row, "Text"), 8, 12, 8, 32), "", kit::kLabelSize, kit::kAccent,
                                Alignment::LowerLeft, true);
    label->maxLines = 1;
    row->AddComponent<SlotTextController>()->text = R(label);
    return row;
}

Object* SlotAppTemplate(Object* parent) {
    Object* row = kit::Place(kit::Node(parent, "SlotApp"), {0.5f, 1}, {0, 0}, {984, 240});
    kit::AddRounded(row, kit::kPanel);
    auto* controller = row->AddComponent<SlotAppController>();
    controller->button = R(row->AddComponent<engine::Button>());
    Object* icon = kit::Place(kit::Node(row, "Icon"), {0, 0.5f}, {32, 0}, {176, 176});
    controller->imageIcon = R(kit::AddImage(icon, engine::Color::White()));
    controller->imageIcon->preserveAspect = true;
    controller->imageIcon->raycastTarget = false;
    controller->textName = R(kit::AddLabel(kit::Fill(kit::Node(row, "Name"), 240, 128, 40, 28), "", kit::kBodySize, kit::kText,
                                           Alignment::LowerLeft, true));
    controller->textName->maxLines = 1;
    controller->textDescription = R(kit::AddLabel(kit::Fill(kit::Node(row, "Description"), 240, 24, 40, 120), "",
                                                  kit::kSmallSize, kit::WithAlpha(kit::kText, 0.8f), Alignment::UpperLeft));
    controller->textDescription->maxLines = 2;
    return row;
}

} // namespace

void BuildHowToScene(engine::Scene&) {
    kit::Screen s = kit::MakeScreen("Canvas");
    Object* root = s.safeArea;
    Object* screenObject = Object::Create("InterfaceHowTo");
    auto* ui = screenObject->AddComponent<InterfaceHowTo>();
    ui->mainCanvas = R(s.canvas);

    auto* help = Object::Create("HelpController")->AddComponent<HelpController>();
    ui->helpController = R(help);
    // Every page is built shown; the guide's start hides pages 2 to 4.
    std::array<Object*, kPages> pages{};
    for (int n = 1; n <= kPages; ++n) pages[static_cast<size_t>(n - 1)] = HowToPage(root, n, help);
    help->overlayHelp1 = R(pages[0]);
    help->overlayHelp2 = R(pages[1]);
    help->overlayHelp3 = R(pages[2]);
    help->overlayHelp4 = R(pages[3]);
}

void BuildAboutScene(engine::Scene&) {
    kit::Screen s = kit::MakeScreen("Canvas");
    Object* root = s.safeArea;
    auto* ui = Object::Create("InterfaceAbout")->AddComponent<InterfaceAbout>();
    ui->mainCanvas = R(s.canvas);
    engine::Ref<InterfaceAbout> ref(ui);

    kit::ScrollList list = ListUnderTopBar(root);
    list.content->GetComponent<engine::VerticalLayout>()->spacing = 16;
    auto* manager = Object::Create("AboutBlockManager")->AddComponent<AboutBlockManager>();
    manager->content = R(list.content);
    manager->templateAboutBlock = AboutBlockTemplate;
    ui->viewport = R(kit::Rect(&list.scroll->GetObject()));
    ui->aboutBlockManager = R(manager);

    Object* bar = kit::TopBar(root, "AboutTitle");
    BackButton(bar, [ref] {
        if (ref) ref->OnClickBack();
    });
    AboutDetailsOverlay(root, manager);
}

void BuildFeedbackScene(engine::Scene&) {
    kit::Screen s = kit::MakeScreen("Canvas");
    Object* root = s.safeArea;
    auto* ui = Object::Create("InterfaceFeedback")->AddComponent<InterfaceFeedback>();
    ui->mainCanvas = R(s.canvas);
    engine::Ref<InterfaceFeedback> ref(ui);

    Object* bar = kit::TopBar(root, "");
    BackButton(bar, [ref] {
        if (ref) ref->OnClickBack();
    });
    Object* picture = kit::Place(kit::Node(root, "Picture"), {0.5f, 1}, {0, -kit::kTopBarHeight}, {720, 540});
    ui->imageFeedback = R(kit::AddImage(picture, engine::Color::White()));
    ui->imageFeedback->preserveAspect = true;
    ui->imageFeedback->raycastTarget = false;
    Object* title = kit::Place(kit::Node(root, "Title"), {0.5f, 1}, {0, -700}, {984, 140});
    kit::AddText(title, "FeedbackTitle", kit::kTitleSize + 8, kit::kText, Alignment::MiddleCenter, true);

    FeedbackAction(root, "Rate", 860, "FeedbackRateDesc", "star", "FeedbackRate", [ref] {
        if (ref) ref->OnRate();
    });
    FeedbackAction(root, "Contact", 1380, "FeedbackContactDesc", "mail", "FeedbackContact", [ref] {
        if (ref) ref->OnContact();
    });
}

void BuildAppsScene(engine::Scene&) {
    kit::Screen s = kit::MakeScreen("Canvas");
    Object* root = s.safeArea;
    auto* ui = Object::Create("InterfaceApps")->AddComponent<InterfaceApps>();
    ui->mainCanvas = R(s.canvas);
    engine::Ref<InterfaceApps> ref(ui);

    kit::ScrollList list = ListUnderTopBar(root);
    ui->content = R(list.content);
    ui->listViewport = R(kit::Rect(&list.scroll->GetObject()));
    ui->templateSlotApp = SlotAppTemplate;
    ui->templateSlotText = SlotTextTemplate;
    ui->iconSablewind = kit::Sprite("UI/app_sablewind");
    ui->iconNocterra = kit::Sprite("UI/app_nocterra");
    ui->iconMarlpit = kit::Sprite("UI/app_marlpit");
    ui->iconGorseway = kit::Sprite("UI/app_gorseway");
    ui->iconKestrelon = kit::Sprite("UI/app_kestrelon");
    ui->iconWrenfold = kit::Sprite("UI/app_wrenfold");
    ui->iconOxbowline = kit::Sprite("UI/app_oxbowline");
    ui->iconQuillmark = kit::Sprite("UI/app_quillmark");
    ui->iconRookery = kit::Sprite("UI/app_rookery");
    ui->iconVelloria = kit::Sprite("UI/app_velloria");

    Object* bar = kit::TopBar(root, "AppsTitle");
    BackButton(bar, [ref] {
        if (ref) ref->ClickBack();
    });
}
