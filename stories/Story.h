// stories/Story.h
//
// One riddle card of the current language: its id, its three texts, the fixed look of its id
// (card and text colours, difficulty, picture number, child-safe flag), the user's solved mark
// and the two pictures once loaded.
//
// The texts are views of the story tables' constant data (or of any text that outlives the
// story); nothing is copied. Building a story reads its solved mark through the app object
// that holds the stories (StoryHolder); without one the mark reads as not solved.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/KelvaneLanguage.h"
#include "engine/base/Color.h"
#include "stories/StoryID.h"

class StoryHolder;
namespace engine {
struct Sprite;
}

class Story {
public:
    using StoryID = ::StoryID;
    enum class Difficulty : int { Easy = 0, Medium = 1, Hard = 2 };

    Story(StoryID id, std::string_view title, std::string_view description, std::string_view solution);

    // The look of an id. Ids 23 and 129 vary with the app object's current language (English
    // without an app object); an id outside 0..210 gets the default look (Medium, picture 1,
    // dark grey, not child-safe) and an error line "No look for story <name>" in the log.
    static void GetStoryLook(StoryID id, engine::Color& backgroundColor, engine::Color& textColor,
                             Difficulty& difficulty, int32_t& imageNameNumber, bool& child);
    // Easy "008a1f", Hard "d10200", Medium and any other value "f3e506".
    static engine::Color GetDifficultyColor(Difficulty difficultLevel);

    // Stores the solved mark at once ("yes" or "no" under the story's key). Without an app
    // object that holds the stories nothing is written.
    void SaveStoryState();

    StoryID Id() const { return id; }
    std::string_view Title() const { return title; }
    std::string_view Description() const { return description; }   // the riddle
    std::string_view Solution() const { return solution; }
    Difficulty StoryDifficulty() const { return storyDifficulty; }
    int32_t ImageNameNumber() const { return imageNameNumber; }
    bool Child() const { return child; }
    // The solved mark in memory; setting it stores nothing (SaveStoryState does).
    bool AlreadyChecked() const { return alreadyChecked; }
    void SetAlreadyChecked(bool value) { alreadyChecked = value; }

    // The card and text colours as 8-bit channels (each channel clamped to 0..1, times 255,
    // rounded to the nearest integer).
    engine::Color32 BackgroundColor() const;
    engine::Color32 TextColor() const;

    // The small and big pictures, loaded from "Stories/Thumb/" and "Stories/Big/" followed by
    // the picture number (at least two digits) on first use and cached on the story; none
    // when the picture is missing (asked again at the next call).
    std::shared_ptr<engine::Sprite> GetStoryThumbnail();
    std::shared_ptr<engine::Sprite> GetStoryBig();
    // Forget the cached picture; whoever still shows it keeps it.
    void FreeStoryThumbnail() { thumbnail.reset(); }
    void FreeStoryBig() { big.reset(); }
    const std::shared_ptr<engine::Sprite>& CachedThumbnail() const { return thumbnail; }
    const std::shared_ptr<engine::Sprite>& CachedBig() const { return big; }

    // What a build of many stories reads once instead of once per story: the app object that
    // holds the stories (or none) and its current language. The repository builds its tables
    // with it.
    struct BuildContext {
        StoryHolder* app;
        KelvaneLanguage language;
        static BuildContext Current();
    };
    Story(StoryID id, std::string_view title, std::string_view description, std::string_view solution,
          const BuildContext& context);

private:
    static void GetStoryLook(StoryID id, KelvaneLanguage language, engine::Color& backgroundColor,
                             engine::Color& textColor, Difficulty& difficulty, int32_t& imageNameNumber, bool& child);
    void LoadStoryState(StoryHolder* app);

    StoryID id;
    std::string_view title;
    std::string_view description;
    std::string_view solution;
    engine::Color backgroundColor;
    engine::Color textColor;
    bool alreadyChecked = false;
    Difficulty storyDifficulty = Difficulty::Medium;
    int32_t imageNameNumber = 1;
    std::shared_ptr<engine::Sprite> thumbnail;
    std::shared_ptr<engine::Sprite> big;
    bool child = false;
};
