#include "kit/SceneKit.h"

#include "core/KelvaneColorTools.h"
#include "core/StartCover.h"
#include "engine/resources/Resources.h"
#include "texts/TextProvider.h"

namespace kit {

engine::Color Hex(const char* sixDigits) { return KelvaneColorTools::StringToColor(sixDigits); }
engine::Color WithAlpha(engine::Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }
engine::Color FromBytes(engine::Color32 c) { return {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f}; }

const engine::Color kGround = Hex("2F2F2F");
const engine::Color kPanel = Hex("3C3C3C");
const engine::Color kText = Hex("F2EEE6");
const engine::Color kAccent = Hex("08BBF0");

engine::Object* Node(engine::Object* parent, const std::string& name) {
    engine::Object* o = engine::Object::Create(name, parent);
    o->AddComponent<engine::RectTransform>();
    return o;
}

engine::RectTransform* Rect(engine::Object* o) {
    auto* r = o->GetComponent<engine::RectTransform>();
    return r ? r : o->AddComponent<engine::RectTransform>();
}

engine::Object* Place(engine::Object* o, engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size) {
    auto* r = Rect(o);
    r->anchorMin = r->anchorMax = anchor;
    r->pivot = anchor;
    r->anchoredPosition = position;
    r->sizeDelta = size;
    return o;
}

engine::Object* Fill(engine::Object* o, float left, float bottom, float right, float top) {
    Rect(o)->Stretch(left, bottom, right, top);
    return o;
}

std::shared_ptr<engine::Sprite> Sprite(const std::string& path) { return engine::Resources::Load<engine::Sprite>(path); }

engine::Image* AddImage(engine::Object* o, engine::Color color, const std::string& spritePath) {
    auto* image = o->AddComponent<engine::Image>();
    image->color = color;
    if (!spritePath.empty()) image->sprite = Sprite(spritePath);
    return image;
}

engine::Image* AddRounded(engine::Object* o, engine::Color color) {
    auto* image = AddImage(o, color, "UI/slot");
    image->type = engine::Image::Type::Sliced;
    if (image->sprite) image->sprite->border = {64, 64, 64, 64};
    return image;
}

engine::Label* AddLabel(engine::Object* o, const std::string& text, float size, engine::Color color,
                        engine::Alignment alignment, bool bold) {
    auto* label = o->AddComponent<engine::Label>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->alignment = alignment;
    label->bold = bold;
    label->raycastTarget = false;
    return label;
}

TextProvider* AddText(engine::Object* o, const std::string& textId, float size, engine::Color color,
                      engine::Alignment alignment, bool bold) {
    AddLabel(o, "", size, color, alignment, bold);
    auto* text = o->AddComponent<TextProvider>();
    text->idText = textId;
    return text;
}

engine::Button* AddButton(engine::Object* o, std::function<void()> onClick) {
    auto* button = o->AddComponent<engine::Button>();
    button->onClick.AddListener(std::move(onClick));
    return button;
}

engine::Object* IconButton(engine::Object* parent, const std::string& name, const std::string& icon, engine::Vector2 anchor,
                           engine::Vector2 position, float size, engine::Color tint, std::function<void()> onClick) {
    engine::Object* o = Place(Node(parent, name), anchor, position, {size, size});
    auto* hit = AddImage(o, {0, 0, 0, 0});   // a transparent hit area around the icon
    (void)hit;
    AddButton(o, std::move(onClick));
    engine::Object* glyph = Fill(Node(o, "Icon"), size * 0.2f, size * 0.2f, size * 0.2f, size * 0.2f);
    AddImage(glyph, tint, "UI/" + icon)->raycastTarget = false;
    return o;
}

Screen MakeScreen(const std::string& name, int sortingOrder) {
    Screen s;
    engine::Object* root = engine::Object::Create(name);
    Rect(root);
    s.canvas = root->AddComponent<engine::Canvas>();
    s.canvas->sortingOrder = sortingOrder;
    s.safeArea = Fill(Node(root, "SafeAreaPanel"));
    AddImage(s.safeArea, kGround)->raycastTarget = false;
    auto* checker = s.safeArea->AddComponent<SafeAreaChecker>();
    checker->safeAreaPanelRect = engine::Ref<engine::RectTransform>(Rect(s.safeArea));
    return s;
}

engine::Object* TopBar(engine::Object* parent, const std::string& textId) {
    engine::Object* bar = Node(parent, "TopBar");
    auto* r = Rect(bar);
    r->anchorMin = {0, 1};
    r->anchorMax = {1, 1};
    r->pivot = {0.5f, 1};
    r->sizeDelta = {0, kTopBarHeight};
    AddImage(bar, kGround)->raycastTarget = false;
    if (!textId.empty()) AddText(Fill(Node(bar, "Title"), 200, 0, 200, 0), textId, kTitleSize, kText,
                                 engine::Alignment::MiddleCenter, true);
    return bar;
}

ScrollList MakeScrollList(engine::Object* parent, float top, float bottom) {
    ScrollList list;
    engine::Object* view = Fill(Node(parent, "Scroll"), 0, bottom, 0, top);
    view->AddComponent<engine::RectMask>();
    AddImage(view, {0, 0, 0, 0});   // takes drags anywhere in the view
    list.scroll = view->AddComponent<engine::ScrollRect>();
    list.content = Node(view, "Content");
    auto* content = Rect(list.content);
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 0};
    list.scroll->content = engine::Ref<engine::RectTransform>(content);
    list.scroll->viewport = engine::Ref<engine::RectTransform>(Rect(view));
    return list;
}

CheckToggle MakeCheckToggle(engine::Object* parent, const std::string& name, float boxSize, engine::Color tint,
                            const std::string& pictures) {
    CheckToggle t;
    t.root = Node(parent, name);
    AddImage(t.root, {0, 0, 0, 0});
    t.toggle = t.root->AddComponent<engine::Toggle>();
    engine::Object* box = Place(Node(t.root, "Box"), {0, 0.5f}, {0, 0}, {boxSize, boxSize});
    AddImage(box, tint, pictures + "check_empty")->raycastTarget = false;
    t.tick = AddImage(Fill(Node(box, "Tick")), tint, pictures + "check");
    t.tick->raycastTarget = false;
    t.toggle->graphic = engine::Ref<engine::Graphic>(t.tick);
    return t;
}

engine::Object* CaptionBand(engine::Object* parent, engine::Ref<engine::Label>& title, engine::Ref<engine::Label>& desc) {
    engine::Object* band = Place(Node(parent, "TextBand"), {0.5f, 1}, {0, 0}, {1080, 200});
    AddImage(band, WithAlpha(engine::Color::Black(), 0.85f));
    title = engine::Ref<engine::Label>(AddLabel(Fill(Node(band, "Title"), 48, 96, 48, 12), "", kTitleSize, kText,
                                                engine::Alignment::MiddleCenter, true));
    desc = engine::Ref<engine::Label>(AddLabel(Fill(Node(band, "Desc"), 48, 12, 48, 104), "", kSmallSize, kText));
    band->SetActive(false);
    return band;
}

} // namespace kit
