#include <gtest/gtest.h>

#include <array>

#include "engine/prefs/Prefs.h"
#include "stories/StoryFilter.h"
#include "support/TestEngine.h"

namespace {

constexpr const char* kRoute = "settings/filters/";
const char* const kWords[] = {"easy", "medium", "hard", "solved", "unsolved", "child"};

std::string Key(const char* word) { return std::string(kRoute) + word; }

std::array<bool, 6> Flags(const StoryFilter& f) {
    return {f.Easy(), f.Medium(), f.Hard(), f.Solved(), f.Unsolved(), f.Child()};
}

} // namespace

using StoryFilterTest = EngineTest;

TEST_F(StoryFilterTest, WithNothingStoredEverythingIsShown) {
    const StoryFilter filter(kRoute);
    EXPECT_EQ(Flags(filter), (std::array<bool, 6>{true, true, true, true, true, false}));
    EXPECT_FALSE(filter.IsFiltering());
    for (const char* word : kWords) EXPECT_FALSE(engine::Prefs::HasKey(Key(word))) << word;   // reading writes nothing
}

TEST_F(StoryFilterTest, OnlyExactlyYesReadsTrueAndOnlyAnAbsentKeyTakesTheDefault) {
    for (const char* text : {"YES", "Yes", "true", "", "no"}) {
        for (const char* word : kWords) engine::Prefs::SetString(Key(word), text);
        EXPECT_EQ(Flags(StoryFilter(kRoute)), (std::array<bool, 6>{})) << '"' << text << '"';
    }
    for (const char* word : kWords) engine::Prefs::SetString(Key(word), "yes");
    EXPECT_EQ(Flags(StoryFilter(kRoute)), (std::array<bool, 6>{true, true, true, true, true, true}));
}

TEST_F(StoryFilterTest, EachSetterStoresItsKeyAtOnceEvenWhenUnchanged) {
    StoryFilter filter(kRoute);
    using Setter = void (StoryFilter::*)(bool);
    const Setter setters[] = {&StoryFilter::SetEasy, &StoryFilter::SetMedium, &StoryFilter::SetHard,
                              &StoryFilter::SetSolved, &StoryFilter::SetUnsolved, &StoryFilter::SetChild};
    for (size_t i = 0; i < 6; ++i) {
        const bool current = Flags(filter)[i];
        (filter.*setters[i])(current);   // the value it already has
        EXPECT_EQ(engine::Prefs::GetString(Key(kWords[i])), current ? "yes" : "no") << kWords[i];
        (filter.*setters[i])(!current);
        EXPECT_EQ(Flags(filter)[i], !current) << kWords[i];
        EXPECT_EQ(engine::Prefs::GetString(Key(kWords[i])), !current ? "yes" : "no") << kWords[i];
    }
    // A new filter reads back what was stored.
    EXPECT_EQ(Flags(StoryFilter(kRoute)), Flags(filter));
}

TEST_F(StoryFilterTest, IsFilteringUnlessAllFiveShowFlagsAreOnAndChildIsOff) {
    StoryFilter filter(kRoute);
    filter.SetEasy(false);
    filter.SetMedium(false);
    filter.SetHard(false);
    EXPECT_TRUE(filter.IsFiltering());
    filter.SetEasy(true);
    filter.SetMedium(true);
    filter.SetHard(true);
    EXPECT_FALSE(filter.IsFiltering());
    filter.SetChild(true);
    EXPECT_TRUE(filter.IsFiltering());
    filter.SetChild(false);
    filter.SetUnsolved(false);
    EXPECT_TRUE(filter.IsFiltering());
}

TEST_F(StoryFilterTest, ACopyHasTheFlagsButNoRouteAndStoresNothing) {
    StoryFilter source(kRoute);
    source.SetHard(false);
    StoryFilter copy(source);
    EXPECT_FALSE(copy.IsDifferent(source));
    EXPECT_FALSE(copy.Route().has_value());
    copy.SetEasy(false);
    EXPECT_TRUE(copy.IsDifferent(source));
    EXPECT_EQ(engine::Prefs::GetString(Key("easy"), "absent"), "absent");
    EXPECT_FALSE(engine::Prefs::HasKey("easy"));
}
