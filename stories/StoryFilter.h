// stories/StoryFilter.h
//
// The app's six show flags: which difficulties, solved and unsolved stories, and child-safe
// stories only. Each flag lives in the preference store under the route followed by its word
// ("settings/filters/easy" for the app's route) as "yes" or "no", and every setter writes its
// key at once, changed or not. A stored text other than exactly "yes" reads as false; only an
// absent key takes the default ("yes" for the five show flags, "no" for child).
#pragma once

#include <optional>
#include <string>

class StoryFilter {
public:
    explicit StoryFilter(std::string route);
    // A copy of the six flags without a route: its setters change the flags and store nothing.
    StoryFilter(const StoryFilter& other);
    StoryFilter& operator=(const StoryFilter&) = delete;

    bool Easy() const { return easy; }
    bool Medium() const { return medium; }
    bool Hard() const { return hard; }
    bool Solved() const { return solved; }
    bool Unsolved() const { return unsolved; }
    bool Child() const { return child; }      // child-safe stories only
    void SetEasy(bool value);
    void SetMedium(bool value);
    void SetHard(bool value);
    void SetSolved(bool value);
    void SetUnsolved(bool value);
    void SetChild(bool value);

    // False only while every story is shown: the five show flags on and child off.
    bool IsFiltering() const;
    // Any of the six flags differs; the route is not compared.
    bool IsDifferent(const StoryFilter& other) const;

    const std::optional<std::string>& Route() const { return route; }

private:
    static constexpr const char* FILTERS = "filters";
    static constexpr const char* EASY = "easy";
    static constexpr const char* MEDIUM = "medium";
    static constexpr const char* HARD = "hard";
    static constexpr const char* SOLVED = "solved";
    static constexpr const char* UNSOLVED = "unsolved";
    static constexpr const char* CHILD = "child";
    static constexpr const char* YES = "yes";
    static constexpr const char* NO = "no";

    bool Read(const char* word, const char* defaultValue) const;
    void Store(const char* word, bool value) const;

    bool easy = true;
    bool medium = true;
    bool hard = true;
    bool solved = true;
    bool unsolved = true;
    bool child = false;
    std::optional<std::string> route;
};
