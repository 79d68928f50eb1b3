#include "engine/core/Engine.h"
#include "kit/SceneKit.h"
#include "screens/secondary/InterfaceLanguage.h"
#include "screens/secondary/MenuScenes.h"

using engine::Alignment;
using engine::Object;

namespace {

constexpr float kEntryHeight = 128;
constexpr float kBox = 80;   // the circles' pictures are made at this size, in UI/80/
constexpr float kInset = 40;

// One entry: the toggle's box at the left; the label, with its button, takes the rest of the row.
Object* LanguageEntryTemplate(Object* parent) {
    Object* row = kit::Place(kit::Node(parent, "LanguageToggle"), {0.5f, 1}, {0, 0}, {1080 - 2 * kit::kMargin, kEntryHeight});
    kit::AddRounded(row, kit::kPanel)->raycastTarget = false;
    auto* entry = row->AddComponent<LanguageToggleController>();
    engine::Ref<LanguageToggleController> ref(entry);

    Object* labelButton = kit::Fill(kit::Node(row, "LabelButton"), kInset + kBox, 0, 0, 0);
    kit::AddImage(labelButton, {0, 0, 0, 0});
    auto* button = kit::AddButton(labelButton, [ref] {
        if (ref) ref->OnClickLabel();
    });
    Object* text = kit::Fill(kit::Node(labelButton, "Label"), 32, 0, kInset, 0);
    auto* label = kit::AddLabel(text, "", kit::kBodySize, kit::kText, Alignment::MiddleLeft);
    label->maxLines = 1;

    kit::CheckToggle check = kit::MakeCheckToggle(row, "Toggle", kBox, kit::kText, "UI/80/");
    kit::Place(check.root, {0, 0.5f}, {kInset - 16, 0}, {kBox + 32, kEntryHeight});
    if (Object* box = check.root->FindChild("Box")) kit::Place(box, {0, 0.5f}, {16, 0}, {kBox, kBox});
    check.tick->color = kit::kAccent;
    check.toggle->onValueChanged.AddListener([ref](bool on) {
        if (ref) ref->OnValueChanged(on);
    });

    entry->toggle = engine::Ref<engine::Toggle>(check.toggle);
    entry->textLabel = engine::Ref<engine::Label>(label);
    entry->buttonLabel = engine::Ref<engine::Button>(button);
    return row;
}

} // namespace

void BuildLanguageScene(engine::Scene&) {
    kit::Screen s = kit::MakeScreen("Canvas");
    Object* root = s.safeArea;
    Object* screenObject = Object::Create("InterfaceLanguage");
    auto* ui = screenObject->AddComponent<InterfaceLanguage>();
    ui->mainCanvas = engine::Ref<engine::Canvas>(s.canvas);
    engine::Ref<InterfaceLanguage> ref(ui);

    kit::ScrollList list = kit::MakeScrollList(root, kit::kTopBarHeight);
    auto* layout = list.content->AddComponent<engine::VerticalLayout>();
    layout->padding = {kit::kMargin, kit::kMargin, 16, 96};
    layout->spacing = 16;
    layout->controlChildWidth = true;
    layout->fitHeightToContent = true;
    auto* group = list.content->AddComponent<engine::ToggleGroup>();
    auto* languages = list.content->AddComponent<NocterraLanguageGroupController>();
    languages->toggleGroup = engine::Ref<engine::ToggleGroup>(group);
    languages->templateLanguageToggle = LanguageEntryTemplate;
    ui->languageGroupController = engine::Ref<LanguageGroupController>(languages);

    Object* bar = kit::TopBar(root, "SettingsLanguage");
    kit::IconButton(bar, "Back", "back", {0, 0.5f}, {kit::kMargin - 16, 0}, 128, kit::kText, [ref] {
        if (ref) ref->ClickBack();
    });
}
