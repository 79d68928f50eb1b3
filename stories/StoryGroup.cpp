#include "stories/StoryGroup.h"

#include "core/KelvaneColorTools.h"
#include "stories/StoryFilter.h"
#include "stories/StoryHolder.h"
#include "stories/StoryRepository.h"

std::vector<StoryPreviewInfo> StoryPreviewInfo::CreateMultiple(const std::vector<Value>& list) {
    std::vector<StoryPreviewInfo> previews;
    if (list.size() % 3 != 0) return previews;
    previews.reserve(list.size() / 3);
    for (size_t i = 0; i < list.size(); i += 3) {
        const auto* id = std::get_if<StoryID>(&list[i]);
        const auto* position = std::get_if<engine::Vector2>(&list[i + 1]);
        const auto* angle = std::get_if<float>(&list[i + 2]);
        if (!id || !position || !angle) return {};
        previews.emplace_back(*id, *position, *angle);
    }
    return previews;
}

StoryGroup::StoryGroup(int groupIndex, StoryList stories, std::string_view backgroundColorName,
                       std::vector<StoryPreviewInfo> previews)
    : groupIndex(groupIndex), stories(std::move(stories)),
      backgroundColor(KelvaneColorTools::StringToColor(backgroundColorName)),
      textColor(KelvaneColorTools::GetContrastColor(backgroundColorName)), previews(std::move(previews)) {}

void StoryGroup::AddStory(std::shared_ptr<Story> story) {
    if (story) stories.push_back(std::move(story));
}

bool StoryGroup::ShouldShowStory(StoryID id, const StoryFilter* filter) {
    StoryHolder* app = StoryHolder::Current();
    if (!app || !filter || !app->Repository()) return false;
    const std::shared_ptr<Story> story = app->Repository()->GetStory(id);
    if (!story) return false;
    switch (story->StoryDifficulty()) {
    case Story::Difficulty::Hard:
        if (!filter->Hard()) return false;
        break;
    case Story::Difficulty::Medium:
        if (!filter->Medium()) return false;
        break;
    case Story::Difficulty::Easy:
        if (!filter->Easy()) return false;
        break;
    }
    if (story->AlreadyChecked() ? !filter->Solved() : !filter->Unsolved()) return false;
    if (!story->Child() && filter->Child()) return false;
    return true;
}

int StoryGroup::GetNumStoriesToShowWithCurrentFilters() const {
    StoryHolder* app = StoryHolder::Current();
    if (!app) return 0;
    int count = 0;
    for (const auto& story : stories)
        if (ShouldShowStory(story->Id(), app->Filter())) ++count;
    return count;
}
