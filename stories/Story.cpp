#include "stories/Story.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/KelvaneApp.h"
#include "core/KelvaneColorTools.h"
#include "engine/base/Log.h"
#include "engine/resources/Resources.h"
#include "stories/Colors.h"
#include "stories/StoryHolder.h"

namespace {

using D = Story::Difficulty;
constexpr D E = D::Easy;
constexpr D M = D::Medium;
constexpr D H = D::Hard;

enum CardColor : uint8_t {
    DARK_BLUE, RED, DARK_GREEN, DARK_GRAY, LIGHT_GRAY, YELLOW, ORANGE, MIDDLE_GRAY,
    LIGHT_BLUE, LIGHT_GREEN, BLUE_GRAY, PINK, GREEN_GRAY, PURPLE, CARD_COLOR_COUNT
};

constexpr const char* kCardColorText[CARD_COLOR_COUNT] = {
    Colors::BACKGROUND_COLOR_DARK_BLUE, Colors::BACKGROUND_COLOR_RED, Colors::BACKGROUND_COLOR_DARK_GREEN,
    Colors::BACKGROUND_COLOR_DARK_GRAY, Colors::BACKGROUND_COLOR_LIGHT_GRAY, Colors::BACKGROUND_COLOR_YELLOW,
    Colors::BACKGROUND_COLOR_ORANGE, Colors::BACKGROUND_COLOR_MIDDLE_GRAY, Colors::BACKGROUND_COLOR_LIGHT_BLUE,
    Colors::BACKGROUND_COLOR_LIGHT_GREEN, Colors::BACKGROUND_COLOR_BLUE_GRAY, Colors::BACKGROUND_COLOR_PINK,
    Colors::BACKGROUND_COLOR_GREEN_GRAY, Colors::BACKGROUND_COLOR_PURPLE,
};

struct LookRow {
    D difficulty;
    int16_t picture;
    bool child;
    CardColor color;
};

// One row per id, 0..210. Ids 23 and 129 also depend on the language (see GetStoryLook).
constexpr LookRow kLook[STORY_ID_COUNT] = {
    {E, 1, false, DARK_BLUE},  // 0
    {M, 2, false, RED},  // 1
    {H, 3, false, DARK_GREEN},  // 2
    {M, 4, false, DARK_GRAY},  // 3
    {H, 6, true, LIGHT_GRAY},  // 4
    {H, 7, false, YELLOW},  // 5
    {E, 8, false, ORANGE},  // 6
    {M, 9, false, MIDDLE_GRAY},  // 7
    {H, 10, false, LIGHT_BLUE},  // 8
    {M, 11, true, LIGHT_GREEN},  // 9
    {H, 12, true, BLUE_GRAY},  // 10
    {M, 13, true, LIGHT_GRAY},  // 11
    {H, 14, false, YELLOW},  // 12
    {E, 15, true, PINK},  // 13
    {E, 16, true, GREEN_GRAY},  // 14
    {M, 17, false, ORANGE},  // 15
    {E, 18, false, DARK_GREEN},  // 16
    {M, 19, false, DARK_GRAY},  // 17
    {M, 20, false, PURPLE},  // 18
    {H, 21, false, BLUE_GRAY},  // 19
    {M, 22, false, DARK_BLUE},  // 20
    {E, 23, false, RED},  // 21
    {E, 24, false, LIGHT_GREEN},  // 22
    {H, 25, false, LIGHT_BLUE},  // 23
    {E, 27, false, PINK},  // 24
    {M, 26, false, DARK_GRAY},  // 25
    {E, 28, false, LIGHT_GREEN},  // 26
    {H, 29, false, GREEN_GRAY},  // 27
    {E, 30, false, RED},  // 28
    {M, 31, false, PURPLE},  // 29
    {M, 32, false, LIGHT_GRAY},  // 30
    {M, 33, false, LIGHT_GREEN},  // 31
    {E, 34, false, YELLOW},  // 32
    {E, 35, true, LIGHT_BLUE},  // 33
    {M, 36, false, ORANGE},  // 34
    {M, 37, false, BLUE_GRAY},  // 35
    {H, 38, false, PINK},  // 36
    {M, 39, false, DARK_GREEN},  // 37
    {M, 43, false, DARK_BLUE},  // 38
    {E, 42, true, RED},  // 39
    {H, 41, true, DARK_GRAY},  // 40
    {M, 45, false, LIGHT_GREEN},  // 41
    {H, 46, false, YELLOW},  // 42
    {H, 40, false, PURPLE},  // 43
    {H, 44, false, MIDDLE_GRAY},  // 44
    {M, 47, false, PINK},  // 45
    {H, 51, false, LIGHT_BLUE},  // 46
    {H, 49, false, LIGHT_GRAY},  // 47
    {H, 54, false, ORANGE},  // 48
    {E, 52, false, YELLOW},  // 49
    {H, 48, false, GREEN_GRAY},  // 50
    {H, 53, false, DARK_BLUE},  // 51
    {M, 50, false, RED},  // 52
    {H, 55, false, DARK_GREEN},  // 53
    {H, 56, false, BLUE_GRAY},  // 54
    {E, 57, true, DARK_GRAY},  // 55
    {M, 58, false, LIGHT_BLUE},  // 56
    {H, 59, false, LIGHT_GREEN},  // 57
    {M, 60, false, YELLOW},  // 58
    {M, 61, true, ORANGE},  // 59
    {M, 62, false, PINK},  // 60
    {H, 63, false, LIGHT_GRAY},  // 61
    {M, 64, true, PURPLE},  // 62
    {E, 65, false, DARK_BLUE},  // 63
    {M, 66, true, RED},  // 64
    {M, 67, false, GREEN_GRAY},  // 65
    {M, 68, true, YELLOW},  // 66
    {H, 69, false, PURPLE},  // 67
    {M, 70, false, MIDDLE_GRAY},  // 68
    {M, 71, true, LIGHT_BLUE},  // 69
    {H, 72, false, PINK},  // 70
    {E, 73, true, ORANGE},  // 71
    {H, 74, false, DARK_GRAY},  // 72
    {M, 75, false, DARK_BLUE},  // 73
    {H, 76, false, LIGHT_GREEN},  // 74
    {M, 77, false, YELLOW},  // 75
    {M, 78, false, LIGHT_GRAY},  // 76
    {E, 79, true, RED},  // 77
    {M, 80, false, LIGHT_BLUE},  // 78
    {M, 81, true, DARK_GRAY},  // 79
    {E, 82, true, DARK_GREEN},  // 80
    {M, 83, false, PINK},  // 81
    {H, 84, false, ORANGE},  // 82
    {H, 85, false, LIGHT_GREEN},  // 83
    {M, 87, true, PURPLE},  // 84
    {M, 92, false, RED},  // 85
    {E, 94, true, MIDDLE_GRAY},  // 86
    {H, 89, false, BLUE_GRAY},  // 87
    {M, 90, false, YELLOW},  // 88
    {M, 91, false, LIGHT_BLUE},  // 89
    {H, 88, false, LIGHT_GRAY},  // 90
    {M, 96, false, PINK},  // 91
    {E, 86, false, DARK_GRAY},  // 92
    {E, 93, false, GREEN_GRAY},  // 93
    {M, 95, true, DARK_BLUE},  // 94
    {M, 97, false, ORANGE},  // 95
    {H, 98, false, LIGHT_GREEN},  // 96
    {M, 99, false, RED},  // 97
    {E, 100, false, PURPLE},  // 98
    {M, 101, false, LIGHT_GRAY},  // 99
    {E, 102, true, LIGHT_BLUE},  // 100
    {M, 103, false, BLUE_GRAY},  // 101
    {E, 105, false, GREEN_GRAY},  // 102
    {M, 106, true, YELLOW},  // 103
    {H, 107, false, PINK},  // 104
    {M, 108, true, DARK_BLUE},  // 105
    {H, 109, false, MIDDLE_GRAY},  // 106
    {M, 110, false, ORANGE},  // 107
    {H, 111, false, DARK_GRAY},  // 108
    {M, 112, false, DARK_GREEN},  // 109
    {E, 113, false, YELLOW},  // 110
    {M, 114, false, GREEN_GRAY},  // 111
    {H, 115, true, LIGHT_GRAY},  // 112
    {M, 116, true, BLUE_GRAY},  // 113
    {H, 117, false, PURPLE},  // 114
    {E, 118, false, DARK_BLUE},  // 115
    {H, 119, false, LIGHT_GREEN},  // 116
    {M, 120, false, DARK_GREEN},  // 117
    {E, 121, true, PINK},  // 118
    {H, 122, false, YELLOW},  // 119
    {M, 123, true, LIGHT_BLUE},  // 120
    {H, 124, false, DARK_GRAY},  // 121
    {E, 125, true, BLUE_GRAY},  // 122
    {M, 126, true, MIDDLE_GRAY},  // 123
    {H, 127, false, ORANGE},  // 124
    {M, 128, false, RED},  // 125
    {H, 129, true, DARK_GRAY},  // 126
    {M, 130, true, PURPLE},  // 127
    {E, 131, false, DARK_BLUE},  // 128
    {H, 132, false, LIGHT_GRAY},  // 129
    {H, 133, false, YELLOW},  // 130
    {M, 134, false, GREEN_GRAY},  // 131
    {M, 135, true, PINK},  // 132
    {E, 136, false, BLUE_GRAY},  // 133
    {H, 137, false, LIGHT_BLUE},  // 134
    {M, 138, false, ORANGE},  // 135
    {M, 139, false, DARK_GREEN},  // 136
    {E, 140, false, DARK_GRAY},  // 137
    {H, 141, false, MIDDLE_GRAY},  // 138
    {H, 142, false, RED},  // 139
    {M, 143, false, LIGHT_GREEN},  // 140
    {E, 146, true, DARK_BLUE},  // 141
    {M, 147, false, LIGHT_GRAY},  // 142
    {H, 148, false, ORANGE},  // 143
    {M, 149, true, PURPLE},  // 144
    {E, 150, false, DARK_GREEN},  // 145
    {H, 151, false, YELLOW},  // 146
    {M, 152, false, PINK},  // 147
    {H, 153, false, LIGHT_BLUE},  // 148
    {E, 154, true, DARK_GRAY},  // 149
    {M, 155, false, BLUE_GRAY},  // 150
    {M, 156, false, LIGHT_GREEN},  // 151
    {H, 157, false, YELLOW},  // 152
    {E, 158, false, ORANGE},  // 153
    {M, 159, false, RED},  // 154
    {H, 160, false, GREEN_GRAY},  // 155
    {H, 161, true, BLUE_GRAY},  // 156
    {M, 162, true, LIGHT_BLUE},  // 157
    {E, 163, false, GREEN_GRAY},  // 158
    {H, 164, false, LIGHT_GRAY},  // 159
    {M, 165, false, RED},  // 160
    {H, 166, true, DARK_GRAY},  // 161
    {M, 167, true, DARK_GREEN},  // 162
    {H, 168, false, PURPLE},  // 163
    {E, 169, true, LIGHT_GREEN},  // 164
    {H, 170, false, YELLOW},  // 165
    {M, 171, false, PINK},  // 166
    {H, 172, false, DARK_GRAY},  // 167
    {E, 173, true, DARK_BLUE},  // 168
    {M, 174, false, ORANGE},  // 169
    {M, 175, false, PINK},  // 170
    {E, 176, true, DARK_BLUE},  // 171
    {H, 177, false, BLUE_GRAY},  // 172
    {H, 178, false, ORANGE},  // 173
    {M, 179, true, RED},  // 174
    {M, 180, true, PURPLE},  // 175
    {M, 181, true, MIDDLE_GRAY},  // 176
    {M, 182, false, LIGHT_GREEN},  // 177
    {E, 183, true, LIGHT_BLUE},  // 178
    {H, 184, false, DARK_GRAY},  // 179
    {H, 185, false, LIGHT_GRAY},  // 180
    {M, 186, false, BLUE_GRAY},  // 181
    {M, 187, false, DARK_GREEN},  // 182
    {H, 188, true, YELLOW},  // 183
    {E, 189, false, BLUE_GRAY},  // 184
    {M, 190, true, LIGHT_GREEN},  // 185
    {H, 191, true, DARK_GREEN},  // 186
    {M, 192, true, DARK_GRAY},  // 187
    {H, 193, false, LIGHT_BLUE},  // 188
    {M, 194, true, PURPLE},  // 189
    {E, 195, false, YELLOW},  // 190
    {H, 196, true, ORANGE},  // 191
    {H, 197, false, RED},  // 192
    {M, 198, false, DARK_BLUE},  // 193
    {E, 199, false, GREEN_GRAY},  // 194
    {M, 200, true, MIDDLE_GRAY},  // 195
    {H, 201, true, PINK},  // 196
    {E, 202, true, RED},  // 197
    {H, 203, false, PURPLE},  // 198
    {M, 204, false, LIGHT_GRAY},  // 199
    {H, 205, false, YELLOW},  // 200
    {E, 206, false, BLUE_GRAY},  // 201
    {H, 207, false, DARK_GREEN},  // 202
    {H, 208, true, GREEN_GRAY},  // 203
    {M, 209, true, LIGHT_BLUE},  // 204
    {H, 210, false, MIDDLE_GRAY},  // 205
    {M, 211, true, DARK_BLUE},  // 206
    {M, 212, true, PINK},  // 207
    {M, 213, false, ORANGE},  // 208
    {H, 214, true, LIGHT_GREEN},  // 209
    {E, 215, true, DARK_GREEN},  // 210
};

// The card and text colour of each card colour, made once with the colour tools.
struct CardColors {
    engine::Color card;
    engine::Color text;
};

const CardColors& ColorsOf(CardColor c) {
    static const std::array<CardColors, CARD_COLOR_COUNT> table = [] {
        std::array<CardColors, CARD_COLOR_COUNT> t{};
        for (int i = 0; i < CARD_COLOR_COUNT; ++i)
            t[static_cast<size_t>(i)] = {KelvaneColorTools::StringToColor(kCardColorText[i]),
                                         KelvaneColorTools::GetContrastColor(kCardColorText[i])};
        return t;
    }();
    return table[c];
}

KelvaneLanguage CurrentLanguage() {
    auto app = KelvaneApp::Instance();
    return app ? app->Language() : KelvaneLanguage::English;
}

uint8_t ToByte(float channel) {
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.f, 1.f) * 255.f));
}

engine::Color32 ToColor32(const engine::Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// The picture of that number in the folder, as a sprite of the whole texture. The loaded
// texture is unloaded from the registry at once; the sprite keeps its pixels. A missing
// picture gives none (the resource loader logs it).
std::shared_ptr<engine::Sprite> LoadPicture(const char* folder, int32_t number) {
    std::string digits = std::to_string(number);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    auto texture = engine::Resources::Load<engine::Texture>(std::string(folder) + digits);
    if (!texture) return nullptr;
    auto sprite = engine::Sprite::Create(texture);
    engine::Resources::UnloadAsset(texture);
    return sprite;
}

} // namespace

Story::BuildContext Story::BuildContext::Current() { return {StoryHolder::Current(), CurrentLanguage()}; }

Story::Story(StoryID id, std::string_view title, std::string_view description, std::string_view solution)
    : Story(id, title, description, solution, BuildContext::Current()) {}

Story::Story(StoryID id, std::string_view title, std::string_view description, std::string_view solution,
             const BuildContext& context)
    : id(id), title(title), description(description), solution(solution) {
    int32_t picture = 1;
    GetStoryLook(id, context.language, backgroundColor, textColor, storyDifficulty, picture, child);
    alreadyChecked = false;
    imageNameNumber = picture;
    LoadStoryState(context.app);
}

void Story::GetStoryLook(StoryID id, engine::Color& backgroundColor, engine::Color& textColor,
                         Difficulty& difficulty, int32_t& imageNameNumber, bool& child) {
    GetStoryLook(id, CurrentLanguage(), backgroundColor, textColor, difficulty, imageNameNumber, child);
}

void Story::GetStoryLook(StoryID id, KelvaneLanguage language, engine::Color& backgroundColor,
                         engine::Color& textColor, Difficulty& difficulty, int32_t& imageNameNumber, bool& child) {
    child = false;
    const int value = static_cast<int>(id);
    if (value < 0 || value >= STORY_ID_COUNT) {
        engine::Log::Error("No look for story " + StoryIDName(id));
        difficulty = Difficulty::Medium;
        imageNameNumber = 1;
        backgroundColor = ColorsOf(DARK_GRAY).card;
        textColor = ColorsOf(DARK_GRAY).text;
        return;
    }
    const LookRow& row = kLook[value];
    difficulty = row.difficulty;
    imageNameNumber = row.picture;
    child = row.child;
    if (id == StoryID::Password) {
        difficulty = language == KelvaneLanguage::Polish ? Difficulty::Medium : Difficulty::Hard;
    } else if (id == StoryID::PokerDiamonds) {
        switch (language) {
        case KelvaneLanguage::Italian: imageNameNumber = 145; break;
        case KelvaneLanguage::Polish: imageNameNumber = 104; break;
        case KelvaneLanguage::Portuguese: imageNameNumber = 5; break;
        case KelvaneLanguage::Russian: imageNameNumber = 144; break;
        default: imageNameNumber = 132; break;
        }
    }
    backgroundColor = ColorsOf(row.color).card;
    textColor = ColorsOf(row.color).text;
}

engine::Color Story::GetDifficultyColor(Difficulty difficultLevel) {
    switch (difficultLevel) {
    case Difficulty::Easy: return KelvaneColorTools::StringToColor("008a1f");
    case Difficulty::Hard: return KelvaneColorTools::StringToColor("d10200");
    default: return KelvaneColorTools::StringToColor("f3e506");
    }
}

void Story::LoadStoryState(StoryHolder* app) { alreadyChecked = app && app->IsStoryAlreadyChecked(id); }

void Story::SaveStoryState() {
    if (StoryHolder* app = StoryHolder::Current()) app->SetStoryAlreadyChecked(id, alreadyChecked);
}

engine::Color32 Story::BackgroundColor() const { return ToColor32(backgroundColor); }
engine::Color32 Story::TextColor() const { return ToColor32(textColor); }

std::shared_ptr<engine::Sprite> Story::GetStoryThumbnail() {
    if (!thumbnail) thumbnail = LoadPicture("Stories/Thumb/", imageNameNumber);
    return thumbnail;
}

std::shared_ptr<engine::Sprite> Story::GetStoryBig() {
    if (!big) big = LoadPicture("Stories/Big/", imageNameNumber);
    return big;
}
