#include "stories/StoryFilter.h"

#include "engine/prefs/Prefs.h"

StoryFilter::StoryFilter(std::string route) : route(std::move(route)) {
    easy = Read(EASY, YES);
    medium = Read(MEDIUM, YES);
    hard = Read(HARD, YES);
    solved = Read(SOLVED, YES);
    unsolved = Read(UNSOLVED, YES);
    child = Read(CHILD, NO);
}

StoryFilter::StoryFilter(const StoryFilter& other)
    : easy(other.easy), medium(other.medium), hard(other.hard), solved(other.solved),
      unsolved(other.unsolved), child(other.child) {}

bool StoryFilter::Read(const char* word, const char* defaultValue) const {
    return engine::Prefs::GetString(*route + word, defaultValue) == YES;
}

void StoryFilter::Store(const char* word, bool value) const {
    if (route) engine::Prefs::SetString(*route + word, value ? YES : NO);
}

void StoryFilter::SetEasy(bool value) { easy = value; Store(EASY, value); }
void StoryFilter::SetMedium(bool value) { medium = value; Store(MEDIUM, value); }
void StoryFilter::SetHard(bool value) { hard = value; Store(HARD, value); }
void StoryFilter::SetSolved(bool value) { solved = value; Store(SOLVED, value); }
void StoryFilter::SetUnsolved(bool value) { unsolved = value; Store(UNSOLVED, value); }
void StoryFilter::SetChild(bool value) { child = value; Store(CHILD, value); }

bool StoryFilter::IsFiltering() const { return !easy || !medium || !hard || !solved || !unsolved || child; }

bool StoryFilter::IsDifferent(const StoryFilter& other) const {
    return easy != other.easy || medium != other.medium || hard != other.hard || solved != other.solved ||
           unsolved != other.unsolved || child != other.child;
}
