#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <nlohmann/json.hpp>

#include "stories/StoriesTestSupport.h"
#include "stories/StoryGroup.h"

namespace {

using L = KelvaneLanguage;

std::vector<int> Ids(const StoryRepository& r) {
    std::vector<int> ids;
    for (int i = 0; i < r.GetNumberOfStories(); ++i) ids.push_back(static_cast<int>(r.GetStory(i)->Id()));
    return ids;
}

std::vector<int> EnglishIds() {
    std::vector<int> ids;
    for (int id = 0; id <= 210; ++id)
        if (id != 1 && id != 23) ids.push_back(id);
    return ids;
}

} // namespace

using StoryRepositoryTest = StoriesTest;

TEST_F(StoryRepositoryTest, ANewRepositoryIsEmpty) {
    const StoryRepository repository;
    EXPECT_EQ(repository.GetNumberOfStories(), 0);
    for (int id : {0, 95, 210}) EXPECT_EQ(repository.GetStory(static_cast<StoryID>(id)), nullptr);
    EXPECT_EQ(repository.GetStory(0), nullptr);
    EXPECT_TRUE(repository.GetStoryGroups().empty());
}

TEST_F(StoryRepositoryTest, LookupsByIdAndByPositionDifferWhereIdsAreAbsent) {
    StartApp();
    StoryRepository& r = FillApp("english-shape");
    ASSERT_EQ(r.GetNumberOfStories(), 209);
    EXPECT_EQ(Ids(r), EnglishIds());
    const std::pair<int, int> positions[] = {{0, 0}, {1, 2}, {21, 22}, {22, 24}, {208, 210}};
    for (const auto& [position, id] : positions) EXPECT_EQ(static_cast<int>(r.GetStory(position)->Id()), id) << position;
    EXPECT_EQ(r.GetStory(StoryID::ShockDeath), nullptr);
    EXPECT_EQ(r.GetStory(StoryID::Password), nullptr);
    EXPECT_EQ(r.GetStory(StoryID::LastTrain), r.GetStory(1));
    // A position outside the list gives no story.
    for (int position : {-1, 209, 1000}) EXPECT_EQ(r.GetStory(position), nullptr) << position;
    EXPECT_EQ(r.GetStory(static_cast<StoryID>(211)), nullptr);
}

TEST_F(StoryRepositoryTest, ATableRunTwiceOrAfterAnotherLeavesOnlyItsOwnStories) {
    StartApp();
    StoryRepository r;
    r.InitializeFromTable(Fixture("english-shape").entries);
    r.InitializeFromTable(Fixture("english-shape").entries);
    EXPECT_EQ(r.GetNumberOfStories(), 209);
    r.InitializeFromTable(Fixture("spanish-shape").entries);
    EXPECT_EQ(r.GetNumberOfStories(), 211);
    r.InitializeFromTable(Fixture("english-shape").entries);
    EXPECT_EQ(Ids(r), EnglishIds());
    r.InitializeFromTable(Fixture("gaps").entries);
    EXPECT_EQ(Ids(r), (std::vector<int>{0, 2, 5, 16, 34, 50, 65, 81, 95, 110, 125, 139}));
}

TEST_F(StoryRepositoryTest, RecordsOutliveTheRepositoryThatMadeThem) {
    StartApp();
    auto first = std::make_unique<StoryRepository>();
    first->InitializeFromTable(Fixture("gaps").entries);
    std::vector<StoryGroup> groups = first->GetStoryGroups();
    std::shared_ptr<Story> kept = first->GetStory(StoryID::LastTrain);
    first->InitializeFromTable(Fixture("english-shape").entries);   // drops its earlier records
    first.reset();
    EXPECT_EQ(kept->Title(), "Gaps 2");
    EXPECT_EQ(groups[0].Stories()[1]->Title(), "Gaps 2");
}

TEST_F(StoryRepositoryTest, SolvedMarksAreReadAtEveryBuildAndBelongToTheId) {
    StartApp();
    StoryRepository& r = FillApp("english-shape");
    EXPECT_FALSE(r.GetStory(StoryID::GlassOfWater)->AlreadyChecked());
    r.GetStory(StoryID::GlassOfWater)->SetAlreadyChecked(true);
    r.GetStory(StoryID::GlassOfWater)->SaveStoryState();
    // Another language's table holding the same id shows it solved; so does a rebuild.
    r.InitializeFromTable(Fixture("spanish-shape").entries);
    EXPECT_TRUE(r.GetStory(StoryID::GlassOfWater)->AlreadyChecked());
    r.GetStory(StoryID::ShockDeath)->SetAlreadyChecked(true);
    r.GetStory(StoryID::ShockDeath)->SaveStoryState();
    r.InitializeFromTable(Fixture("english-shape").entries);   // lacks id 1; its mark stays stored
    EXPECT_EQ(engine::Prefs::GetString("stories/ShockDeath/alreadychecked"), "yes");
    r.InitializeFromTable(Fixture("spanish-shape").entries);
    EXPECT_TRUE(r.GetStory(StoryID::ShockDeath)->AlreadyChecked());
}

TEST_F(StoryRepositoryTest, TheTestTablesReachTheStoriesExactly) {
    StartApp();
    // The texts as the JSON files hold them, against what the generated tables give.
    for (const char* fixture : {"typography", "lines"}) {
        const std::string path = std::string(NOCTERRA_SOURCE_DIR) + "/content/fixtures/" + fixture +
                                 (std::string(fixture) == "lines" ? ".th.json" : ".en.json");
        std::ifstream in(path);
        ASSERT_TRUE(in) << path;
        const nlohmann::json json = nlohmann::json::parse(in);
        StoryRepository& r = FillApp(fixture);
        ASSERT_EQ(r.GetNumberOfStories(), static_cast<int>(json.size()));
        for (size_t i = 0; i < json.size(); ++i) {
            const auto story = r.GetStory(static_cast<int>(i));
            EXPECT_EQ(StoryIDName(story->Id()), json[i]["id"].get<std::string>());
            EXPECT_EQ(story->Title(), json[i]["title"].get<std::string>());
            EXPECT_EQ(story->Description(), json[i]["description"].get<std::string>());
            EXPECT_EQ(story->Solution(), json[i]["solution"].get<std::string>());
        }
    }
}

// The language choice of Initialize, over every language value and two outside the enumeration.
TEST_F(StoryRepositoryTest, EveryLanguageWithoutATableOfItsOwnTakesTheEnglishTable) {
    StartApp();
    const StoryTable* english = FindStoryTable(L::English);
    const int englishCount = english ? static_cast<int>(english->entries.size()) : 0;
    for (int value = -1; value <= 32; ++value) {
        const auto language = static_cast<L>(value);
        StoryRepository r;
        r.Initialize(language);
        const StoryTable* own = FindStoryTable(language);
        EXPECT_EQ(r.GetNumberOfStories(), own ? static_cast<int>(own->entries.size()) : englishCount) << value;
        if (own) {
            EXPECT_EQ(r.GetStory(0)->Title(), own->entries[0].title) << value;
        }
    }
    for (L served : {L::Bengali, L::Catalan, L::Hindi, L::Latvian, L::Unknown, L::English,
                     static_cast<L>(32), static_cast<L>(-1)})
        EXPECT_EQ(FindStoryTable(served), served == L::English ? english : nullptr) << static_cast<int>(served);
}

// The languages whose decks this build ships; every other language still shows English.
const std::set<L> kShippedDecks = {L::English, L::Spanish, L::Romanian, L::Czech, L::French, L::Italian, L::Polish, L::Portuguese, L::Croatian, L::Serbian, L::Slovak, L::Russian, L::Bulgarian, L::Ukrainian, L::Greek, L::Dutch, L::German, L::Hungarian, L::Turkish, L::TraditionalChinese, L::Norwegian, L::Indonesian, L::Japanese, L::SimplifiedChinese, L::Korean, L::Vietnamese, L::Thai};

// Each table present in this build against the facts of its language; the shipped decks must
// be present.
TEST_F(StoryRepositoryTest, EveryTableOfThisBuildHoldsItsIdsAndCount) {
    struct Facts { L language; int count; int highest; std::vector<int> absent; int groups; };
    const Facts facts[] = {
        {L::English, 209, 210, {1, 23}, 14}, {L::Spanish, 211, 210, {}, 14},
        {L::Portuguese, 208, 210, {23, 127, 169}, 14}, {L::Italian, 210, 210, {1}, 14},
        {L::Polish, 182, 183, {1, 18}, 12}, {L::French, 207, 210, {1, 18, 23, 129}, 14},
        {L::Czech, 123, 124, {1, 23}, 8}, {L::German, 153, 155, {1, 23, 129}, 10},
        {L::Vietnamese, 63, 64, {1, 23}, 4}, {L::Korean, 104, 109, {1, 18, 23, 92, 101, 108}, 7},
        {L::Romanian, 108, 109, {1, 23}, 7}, {L::Serbian, 92, 94, {1, 18, 23}, 6},
        {L::Dutch, 123, 124, {1, 23}, 8}, {L::Turkish, 151, 155, {1, 10, 18, 23, 129}, 10},
        {L::Thai, 147, 155, {1, 17, 18, 23, 50, 108, 112, 124, 129}, 10}, {L::Russian, 209, 210, {1, 23}, 14},
        {L::Hungarian, 138, 140, {1, 23, 129}, 9}, {L::Ukrainian, 193, 196, {1, 18, 23, 129}, 13},
        {L::SimplifiedChinese, 122, 124, {1, 2, 23}, 8}, {L::TraditionalChinese, 62, 64, {1, 2, 23}, 4},
        {L::Slovak, 137, 139, {1, 23, 129}, 9}, {L::Bulgarian, 180, 183, {1, 23, 35, 129}, 12},
        {L::Norwegian, 121, 124, {1, 18, 23, 80}, 8}, {L::Japanese, 91, 94, {1, 18, 23, 83}, 6},
        {L::Croatian, 63, 64, {1, 23}, 4}, {L::Greek, 92, 94, {1, 23, 68}, 6},
        {L::Indonesian, 123, 124, {1, 23}, 8},
    };
    NocterraApp& app = StartApp();
    int present = 0;
    for (const auto& f : facts) {
        EXPECT_EQ(FindStoryTable(f.language) != nullptr, kShippedDecks.count(f.language) == 1)
            << static_cast<int>(f.language);
        if (!FindStoryTable(f.language)) continue;
        ++present;
        app.SetLanguage(f.language);
        app.InitializeRepository();
        const StoryRepository& r = *app.Repository();
        std::vector<int> want;
        for (int id = 0; id <= f.highest; ++id)
            if (std::find(f.absent.begin(), f.absent.end(), id) == f.absent.end()) want.push_back(id);
        EXPECT_EQ(r.GetNumberOfStories(), f.count) << static_cast<int>(f.language);
        EXPECT_EQ(Ids(r), want) << static_cast<int>(f.language);
        const auto groups = r.GetStoryGroups();
        EXPECT_EQ(static_cast<int>(groups.size()), f.groups) << static_cast<int>(f.language);
        for (size_t g = 0; g < groups.size(); ++g) EXPECT_EQ(groups[g].GroupIndex(), static_cast<int>(g));
    }
    EXPECT_EQ(present, static_cast<int>(kShippedDecks.size()));
}
