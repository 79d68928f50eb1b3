#include <gtest/gtest.h>

#include "stories/Story.h"

TEST(StoryID, NamesAreTheStoredMemberNamesMisspellingsIncluded) {
    struct Case { int value; const char* name; };
    const Case cases[] = {
        {0, "GlassOfWater"}, {1, "ShockDeath"}, {23, "Password"}, {95, "NocterraDetective"},
        {98, "RunForrestKnives"}, {144, "ChuuuChuuu"}, {159, "BeeParfum"}, {198, "MuderManuscript"},
        {209, "EletricShockNeck"}, {210, "ChessTie"},
    };
    for (const auto& c : cases) EXPECT_EQ(StoryIDName(static_cast<Story::StoryID>(c.value)), c.name) << c.value;
}

TEST(StoryID, AValueThatIsNoMemberIsNamedByItsNumber) {
    EXPECT_EQ(StoryIDName(static_cast<StoryID>(211)), "211");
    EXPECT_EQ(StoryIDName(static_cast<StoryID>(-1)), "-1");
}

// The nested names read as the values they stand for.
static_assert(static_cast<int>(Story::StoryID::GlassOfWater) == 0);
static_assert(static_cast<int>(Story::StoryID::ChessTie) == 210);
static_assert(static_cast<int>(Story::Difficulty::Easy) == 0);
static_assert(static_cast<int>(Story::Difficulty::Medium) == 1);
static_assert(static_cast<int>(Story::Difficulty::Hard) == 2);
