// stories/StoryRepository.h
//
// The stories of one language, in ascending id. The app object owns one repository at a time
// and replaces it whole when the stories must be reloaded; the records are shared with the
// story groups built from it, so a record outlives a replaced repository while a group holds it.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "core/KelvaneLanguage.h"
#include "stories/Story.h"
#include "stories/StoryGroup.h"
#include "stories/StoryTable.h"

class StoryRepository {
public:
    StoryRepository() = default;

    // Runs the table of the language: its own, else the English one (Bengali, Catalan, English,
    // Hindi, Latvian, Unknown and any value outside the enumeration take English anyway).
    void Initialize(KelvaneLanguage language);

    // The first story with that id, or none when the table lacks it (a linear search).
    std::shared_ptr<Story> GetStory(StoryID id) const;
    // The story at that position, or none outside 0..GetNumberOfStories() - 1.
    std::shared_ptr<Story> GetStory(int index) const;
    int GetNumberOfStories() const { return static_cast<int>(stories.size()); }
    // A new list of the non-empty story groups at every call (see StoryGroup.h).
    std::vector<StoryGroup> GetStoryGroups() const;

    // The story tables. Each empties the list in place (its capacity stays) and appends one
    // Story per entry of its language's table, in the table's order. A table whose data file
    // this build lacks runs the English table instead; without that either the list stays empty.
    void Initialize_en();
    void Initialize_es();
    void Initialize_pt();
    void Initialize_it();
    void Initialize_pl();
    void Initialize_fr();
    void Initialize_cs();
    void Initialize_de();
    void Initialize_vi();
    void Initialize_ko();
    void Initialize_ro();
    void Initialize_sr();
    void Initialize_nl();
    void Initialize_tr();
    void Initialize_th();
    void Initialize_ru();
    void Initialize_hu();
    void Initialize_uk();
    void Initialize_zhHans();
    void Initialize_zhHant();
    void Initialize_sk();
    void Initialize_bg();
    void Initialize_no();
    void Initialize_ja();
    void Initialize_hr();
    void Initialize_el();
    void Initialize_id();

    // What every table does: empty the list in place, then build and append one Story per
    // entry. The entries' texts must outlive the stories (the generated tables always do).
    void InitializeFromTable(std::span<const StoryTableEntry> entries);

private:
    void InitializeTable(KelvaneLanguage language);

    std::vector<std::shared_ptr<Story>> stories;
};
