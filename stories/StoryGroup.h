// stories/StoryGroup.h
//
// The stories of a language in 14 numbered groups by fixed id ranges, each with a card colour
// and three tilted previews for its slot on the group list. StoryRepository::GetStoryGroups
// builds them; groups are snapshots that share the repository's records and are never
// refreshed. Every story table fills a leading run of the rows, so after the empty groups are
// dropped a group's groupIndex equals its position in the list.
#pragma once

#include <memory>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/Color.h"
#include "stories/Story.h"

class StoryFilter;

// Where a group slot shows one story's thumbnail: a local position and a tilt in degrees.
class StoryPreviewInfo {
public:
    using Value = std::variant<StoryID, engine::Vector2, float>;

    StoryPreviewInfo(StoryID storyId, engine::Vector2 position, float angle)
        : storyId(storyId), angle(angle), position(position) {}

    // One preview per (story id, position, angle) triple of the flat list. A count that is not
    // a multiple of 3, or a value of the wrong kind at any place, gives an empty list.
    static std::vector<StoryPreviewInfo> CreateMultiple(const std::vector<Value>& list);

    StoryID StoryId() const { return storyId; }
    float Angle() const { return angle; }
    engine::Vector2 Position() const { return position; }
    void SetStoryId(StoryID value) { storyId = value; }
    void SetAngle(float value) { angle = value; }
    void SetPosition(engine::Vector2 value) { position = value; }

private:
    StoryID storyId;
    float angle;
    engine::Vector2 position;
};

class StoryGroup {
public:
    using StoryList = std::vector<std::shared_ptr<Story>>;

    StoryGroup(int groupIndex, StoryList stories, std::string_view backgroundColorName,
               std::vector<StoryPreviewInfo> previews);

    // Appends at the end; none is ignored. No check for order or duplicates.
    void AddStory(std::shared_ptr<Story> story);
    // How many of the group's stories the app's filter shows, judged on the current
    // repository's records (a story it lacks is not counted).
    int GetNumStoriesToShowWithCurrentFilters() const;
    // The current repository's story of that id passes the filter's difficulty, solved or
    // unsolved, and child-safe flags. False when the repository lacks the id, when there is no
    // product app object, or without a filter.
    static bool ShouldShowStory(StoryID id, const StoryFilter* filter);

    int GroupIndex() const { return groupIndex; }
    const StoryList& Stories() const { return stories; }
    engine::Color BackgroundColor() const { return backgroundColor; }
    engine::Color TextColor() const { return textColor; }
    const std::vector<StoryPreviewInfo>& Previews() const { return previews; }
    void SetGroupIndex(int value) { groupIndex = value; }
    void SetStories(StoryList value) { stories = std::move(value); }
    void SetBackgroundColor(engine::Color value) { backgroundColor = value; }
    void SetTextColor(engine::Color value) { textColor = value; }
    void SetPreviews(std::vector<StoryPreviewInfo> value) { previews = std::move(value); }

private:
    int groupIndex;
    StoryList stories;
    engine::Color backgroundColor;
    engine::Color textColor;
    std::vector<StoryPreviewInfo> previews;
};
