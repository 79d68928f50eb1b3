#include <gtest/gtest.h>

#include "core/KelvaneColorTools.h"
#include "stories/Colors.h"
#include "stories/StoriesTestSupport.h"
#include "stories/StoryFilter.h"
#include "stories/StoryGroup.h"

namespace {

std::vector<int> Counts(const std::vector<StoryGroup>& groups) {
    std::vector<int> n;
    for (const auto& g : groups) n.push_back(static_cast<int>(g.Stories().size()));
    return n;
}

std::vector<int> PreviewIds(const StoryGroup& g) {
    std::vector<int> ids;
    for (const auto& p : g.Previews()) ids.push_back(static_cast<int>(p.StoryId()));
    return ids;
}

} // namespace

using StoryGroups = StoriesTest;

TEST_F(StoryGroups, TheEnglishShapeFillsAllFourteenRows) {
    StartApp();
    const auto groups = FillApp("english-shape").GetStoryGroups();
    ASSERT_EQ(groups.size(), 14u);
    EXPECT_EQ(Counts(groups), (std::vector<int>{15, 17, 16, 15, 16, 14, 15, 15, 16, 15, 14, 14, 13, 14}));
    for (size_t g = 0; g < groups.size(); ++g) EXPECT_EQ(groups[g].GroupIndex(), static_cast<int>(g));
    // Row 0: ids 0 and 2 to 15, in order.
    std::vector<int> ids;
    for (const auto& s : groups[0].Stories()) ids.push_back(static_cast<int>(s->Id()));
    EXPECT_EQ(ids, (std::vector<int>{0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(groups[0].BackgroundColor(), KelvaneColorTools::StringToColor(Colors::BACKGROUND_COLOR_PURPLE));
    EXPECT_EQ(groups[0].TextColor(), KelvaneColorTools::GetContrastColor(Colors::BACKGROUND_COLOR_PURPLE));
    EXPECT_EQ(groups[11].BackgroundColor(), KelvaneColorTools::StringToColor(Colors::BACKGROUND_COLOR_YELLOW));
    EXPECT_EQ(groups[12].BackgroundColor(), KelvaneColorTools::StringToColor(Colors::BACKGROUND_COLOR_DARK_BLUE));
}

TEST_F(StoryGroups, TrailingEmptyRowsAreDroppedAndPreviewsOfAbsentStoriesKept) {
    StartApp();
    const auto groups = FillApp("gaps").GetStoryGroups();   // a Slovak-shaped table ending at id 139
    ASSERT_EQ(groups.size(), 9u);
    EXPECT_EQ(Counts(groups), (std::vector<int>{3, 1, 1, 1, 1, 1, 1, 1, 2}));
    EXPECT_EQ(groups.back().GroupIndex(), 8);
    EXPECT_EQ(PreviewIds(groups[8]), (std::vector<int>{125, 138, 140}));
    EXPECT_EQ(PreviewIds(groups[3]), (std::vector<int>{50, 57, 58}));
    const StoryPreviewInfo& p = groups[8].Previews()[2];
    EXPECT_EQ(p.Position(), (engine::Vector2{124, 14}));
    EXPECT_FLOAT_EQ(p.Angle(), -7.6f);
    EXPECT_EQ(PreviewIds(groups[0]), (std::vector<int>{0, 4, 13}));
    EXPECT_EQ(groups[0].Previews()[0].Position(), (engine::Vector2{-100, 0}));
    EXPECT_FLOAT_EQ(groups[0].Previews()[0].Angle(), 7.1f);
}

TEST_F(StoryGroups, EachCallGivesNewGroupsThatShareTheRecords) {
    StartApp();
    StoryRepository& r = FillApp("gaps");
    auto a = r.GetStoryGroups();
    auto b = r.GetStoryGroups();
    ASSERT_EQ(a.size(), b.size());
    EXPECT_NE(&a[0].Stories(), &b[0].Stories());
    EXPECT_EQ(a[0].Stories()[0], b[0].Stories()[0]);
    EXPECT_EQ(a[0].Stories()[0], r.GetStory(StoryID::GlassOfWater));
    a[0].AddStory(nullptr);   // none is ignored
    EXPECT_EQ(a[0].Stories().size(), 3u);
    a[0].AddStory(r.GetStory(StoryID::GlassOfWater));   // no check for duplicates
    EXPECT_EQ(a[0].Stories().size(), 4u);
    EXPECT_EQ(b[0].Stories().size(), 3u);
}

TEST_F(StoryGroups, ShouldShowStoryWeighsEveryFlag) {
    NocterraApp& app = StartApp();
    FillApp("english-shape");
    StoryFilter& f = *app.Filter();
    app.Repository()->GetStory(StoryID::NotNow)->SetAlreadyChecked(true);   // 8: Hard, solved, not child-safe
    // 0 Easy, 3 Medium, 4 Hard child-safe, 8 Hard solved.
    struct Case { const char* what; void (*set)(StoryFilter&); bool s0, s3, s4, s8; };
    const Case cases[] = {
        {"everything", [](StoryFilter&) {}, true, true, true, true},
        {"no easy", [](StoryFilter& x) { x.SetEasy(false); }, false, true, true, true},
        {"no medium", [](StoryFilter& x) { x.SetMedium(false); }, true, false, true, true},
        {"no hard", [](StoryFilter& x) { x.SetHard(false); }, true, true, false, false},
        {"no solved", [](StoryFilter& x) { x.SetSolved(false); }, true, true, true, false},
        {"no unsolved", [](StoryFilter& x) { x.SetUnsolved(false); }, false, false, false, true},
        {"child only", [](StoryFilter& x) { x.SetChild(true); }, false, false, true, false},
    };
    for (const auto& c : cases) {
        for (auto set : {&StoryFilter::SetEasy, &StoryFilter::SetMedium, &StoryFilter::SetHard,
                         &StoryFilter::SetSolved, &StoryFilter::SetUnsolved})
            (f.*set)(true);
        f.SetChild(false);
        c.set(f);
        EXPECT_EQ(StoryGroup::ShouldShowStory(StoryID::GlassOfWater, &f), c.s0) << c.what;
        EXPECT_EQ(StoryGroup::ShouldShowStory(StoryID::OpenDoor, &f), c.s3) << c.what;
        EXPECT_EQ(StoryGroup::ShouldShowStory(StoryID::Accident, &f), c.s4) << c.what;
        EXPECT_EQ(StoryGroup::ShouldShowStory(StoryID::NotNow, &f), c.s8) << c.what;
    }
    // Absent from the current table: never shown, whatever the flags.
    f.SetChild(false);
    EXPECT_FALSE(StoryGroup::ShouldShowStory(StoryID::ShockDeath, &f));
    EXPECT_FALSE(StoryGroup::ShouldShowStory(StoryID::GlassOfWater, nullptr));
}

TEST_F(StoryGroups, CountsUnderTheFilterUseTheCurrentRepository) {
    NocterraApp& app = StartApp();
    auto groups = FillApp("english-shape").GetStoryGroups();
    for (const auto& g : groups) EXPECT_EQ(g.GetNumStoriesToShowWithCurrentFilters(), static_cast<int>(g.Stories().size()));
    app.Filter()->SetChild(true);
    EXPECT_EQ(groups[0].GetNumStoriesToShowWithCurrentFilters(), 6);   // ids 4, 9, 10, 11, 13 and 14
    int child = 0;
    for (const auto& g : groups) child += g.GetNumStoriesToShowWithCurrentFilters();
    EXPECT_EQ(child, 63);
    app.Filter()->SetChild(false);
    // After a rebuild with another table the old groups count what the current one holds.
    app.Repository()->InitializeFromTable(Fixture("gaps").entries);
    EXPECT_EQ(groups[0].GetNumStoriesToShowWithCurrentFilters(), 3);
    EXPECT_EQ(groups[13].GetNumStoriesToShowWithCurrentFilters(), 0);
}

TEST(StoryPreviewInfoTest, CreateMultipleTakesWholeTriplesOfTheRightKinds) {
    using V = StoryPreviewInfo::Value;
    const V id = StoryID::Fire, pos = engine::Vector2{3, -20}, angle = 2.5f;
    EXPECT_TRUE(StoryPreviewInfo::CreateMultiple({}).empty());
    EXPECT_TRUE(StoryPreviewInfo::CreateMultiple({id, pos, angle, id, pos, angle, id, pos}).empty());
    EXPECT_TRUE(StoryPreviewInfo::CreateMultiple({id, pos, angle, id, pos, angle, id, pos, angle, id}).empty());
    EXPECT_TRUE(StoryPreviewInfo::CreateMultiple({id, angle, pos}).empty());
    const auto three = StoryPreviewInfo::CreateMultiple(
        {StoryID::Light, engine::Vector2{-100, 0}, 3.5f, id, pos, angle, StoryID::Miracle, engine::Vector2{126, -1}, -2.8f});
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0].StoryId(), StoryID::Light);
    EXPECT_EQ(three[1].StoryId(), StoryID::Fire);
    EXPECT_EQ(three[1].Position(), (engine::Vector2{3, -20}));
    EXPECT_FLOAT_EQ(three[1].Angle(), 2.5f);
    EXPECT_EQ(three[2].StoryId(), StoryID::Miracle);
    EXPECT_FLOAT_EQ(three[2].Angle(), -2.8f);
}
