// kit/SceneKit.h
//
// The building blocks the scene builders make their screens from, in one visual style:
// portrait canvas 1080 x 1920, ground in the app colour, content inside the safe-area panel,
// Noto Sans type, 32-unit rounded corners, an 8-unit grid.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Color.h"
#include "engine/core/Object.h"
#include "engine/ui/UiBasics.h"

class TextProvider;

namespace kit {

// Sizes of the type scale, canvas units.
inline constexpr float kTitleSize = 56;
inline constexpr float kCardTitleSize = 60;
inline constexpr float kBodySize = 44;
inline constexpr float kLabelSize = 38;
inline constexpr float kSmallSize = 30;
inline constexpr float kMargin = 48;
inline constexpr float kTopBarHeight = 160;

engine::Color Hex(const char* sixDigits);
engine::Color WithAlpha(engine::Color c, float alpha);
// A colour of 8-bit channels (a story's card and text colours), each divided by 255.
engine::Color FromBytes(engine::Color32 c);
extern const engine::Color kGround;     // the app colour
extern const engine::Color kPanel;      // a lighter panel on the ground
extern const engine::Color kText;       // text on the ground
extern const engine::Color kAccent;     // badges and links

// An element with a rectangle under parent.
engine::Object* Node(engine::Object* parent, const std::string& name);
engine::RectTransform* Rect(engine::Object* o);
// Anchored at the parent's point `anchor` (0..1), its pivot there, at an offset and a size.
engine::Object* Place(engine::Object* o, engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);
engine::Object* Fill(engine::Object* o, float left = 0, float bottom = 0, float right = 0, float top = 0);

engine::Image* AddImage(engine::Object* o, engine::Color color, const std::string& spritePath = "");
// A rounded panel (the nine-sliced slot picture) in a colour.
engine::Image* AddRounded(engine::Object* o, engine::Color color);
engine::Label* AddLabel(engine::Object* o, const std::string& text, float size, engine::Color color,
                        engine::Alignment alignment = engine::Alignment::MiddleCenter, bool bold = false);
// A label that shows the text of a text id in the current language.
TextProvider* AddText(engine::Object* o, const std::string& textId, float size, engine::Color color,
                      engine::Alignment alignment = engine::Alignment::MiddleCenter, bool bold = false);
engine::Button* AddButton(engine::Object* o, std::function<void()> onClick);
// A square icon button (UI/<icon>) of the given size; the icon is tinted.
engine::Object* IconButton(engine::Object* parent, const std::string& name, const std::string& icon, engine::Vector2 anchor,
                           engine::Vector2 position, float size, engine::Color tint, std::function<void()> onClick);
std::shared_ptr<engine::Sprite> Sprite(const std::string& path);

struct Screen {
    engine::Canvas* canvas = nullptr;
    engine::Object* safeArea = nullptr;   // the "SafeAreaPanel", in the app colour
};
// A canvas with its safe-area panel.
Screen MakeScreen(const std::string& name, int sortingOrder = 0);

// A top bar with a title label filled from a text id (or none when textId is empty).
engine::Object* TopBar(engine::Object* parent, const std::string& textId);

struct ScrollList {
    engine::ScrollRect* scroll = nullptr;
    engine::Object* content = nullptr;
};
// A vertical scroll view filling the parent below a top bar; its content grows with its children.
ScrollList MakeScrollList(engine::Object* parent, float top, float bottom = 0);

// A toggle drawn as a check box at the left of its rectangle: the box (check_empty) with its
// tick (check) as the toggle's graphic, on a transparent hit area that takes the whole
// rectangle. Place the root and put a caption right of the box (from x = boxSize + 24).
// `pictures` is the folder of the two pictures: "UI/", or a folder of them made at the box's
// own size ("UI/80/"), which keeps the ring clean where it is drawn much smaller than 192 px.
struct CheckToggle {
    engine::Object* root = nullptr;
    engine::Toggle* toggle = nullptr;
    engine::Image* tick = nullptr;
};
CheckToggle MakeCheckToggle(engine::Object* parent, const std::string& name, float boxSize = 72,
                            engine::Color tint = engine::Color::White(), const std::string& pictures = "UI/");

// The caption band that the store-capture tour puts over a screen; hidden otherwise.
engine::Object* CaptionBand(engine::Object* parent, engine::Ref<engine::Label>& title, engine::Ref<engine::Label>& desc);

} // namespace kit
