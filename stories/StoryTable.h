// stories/StoryTable.h
//
// The story tables as constant data, generated at build time from content/<code>.json (see
// tools/tablegen). Each entry is what a Story is built from; the texts are string literals
// that live for the whole run.
#pragma once

#include <span>
#include <string_view>

#include "core/KelvaneLanguage.h"
#include "stories/StoryID.h"

struct StoryTableEntry {
    StoryID id;
    std::string_view title;
    std::string_view description;   // the riddle
    std::string_view solution;
};

struct StoryTable {
    std::string_view code;          // the language code the table's file is named after
    std::span<const StoryTableEntry> entries;
};

// The table of a language's own in this build, or none when its data file is absent.
const StoryTable* FindStoryTable(KelvaneLanguage language);
