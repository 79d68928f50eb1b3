#include "stories/StoryRepository.h"

#include <array>

#include "stories/Colors.h"

void StoryRepository::Initialize(KelvaneLanguage language) {
    using L = KelvaneLanguage;
    switch (language) {
    case L::Bulgarian: Initialize_bg(); break;
    case L::SimplifiedChinese: Initialize_zhHans(); break;
    case L::TraditionalChinese: Initialize_zhHant(); break;
    case L::Croatian: Initialize_hr(); break;
    case L::Czech: Initialize_cs(); break;
    case L::Dutch: Initialize_nl(); break;
    case L::French: Initialize_fr(); break;
    case L::German: Initialize_de(); break;
    case L::Greek: Initialize_el(); break;
    case L::Hungarian: Initialize_hu(); break;
    case L::Indonesian: Initialize_id(); break;
    case L::Italian: Initialize_it(); break;
    case L::Japanese: Initialize_ja(); break;
    case L::Korean: Initialize_ko(); break;
    case L::Norwegian: Initialize_no(); break;
    case L::Polish: Initialize_pl(); break;
    case L::Portuguese: Initialize_pt(); break;
    case L::Romanian: Initialize_ro(); break;
    case L::Russian: Initialize_ru(); break;
    case L::Serbian: Initialize_sr(); break;
    case L::Slovak: Initialize_sk(); break;
    case L::Spanish: Initialize_es(); break;
    case L::Thai: Initialize_th(); break;
    case L::Turkish: Initialize_tr(); break;
    case L::Ukrainian: Initialize_uk(); break;
    case L::Vietnamese: Initialize_vi(); break;
    default: Initialize_en(); break;   // Bengali, Catalan, English, Hindi, Latvian, Unknown, out of range
    }
}

std::shared_ptr<Story> StoryRepository::GetStory(StoryID id) const {
    for (const auto& story : stories)
        if (story->Id() == id) return story;
    return nullptr;
}

std::shared_ptr<Story> StoryRepository::GetStory(int index) const {
    if (index < 0 || index >= GetNumberOfStories()) return nullptr;
    return stories[static_cast<size_t>(index)];
}

void StoryRepository::InitializeFromTable(std::span<const StoryTableEntry> entries) {
    stories.clear();
    stories.reserve(entries.size());
    const Story::BuildContext context = Story::BuildContext::Current();
    for (const StoryTableEntry& e : entries)
        stories.push_back(std::make_shared<Story>(e.id, e.title, e.description, e.solution, context));
}

void StoryRepository::InitializeTable(KelvaneLanguage language) {
    const StoryTable* table = FindStoryTable(language);
    if (!table) table = FindStoryTable(KelvaneLanguage::English);
    InitializeFromTable(table ? table->entries : std::span<const StoryTableEntry>());
}

void StoryRepository::Initialize_en() { InitializeTable(KelvaneLanguage::English); }
void StoryRepository::Initialize_es() { InitializeTable(KelvaneLanguage::Spanish); }
void StoryRepository::Initialize_pt() { InitializeTable(KelvaneLanguage::Portuguese); }
void StoryRepository::Initialize_it() { InitializeTable(KelvaneLanguage::Italian); }
void StoryRepository::Initialize_pl() { InitializeTable(KelvaneLanguage::Polish); }
void StoryRepository::Initialize_fr() { InitializeTable(KelvaneLanguage::French); }
void StoryRepository::Initialize_cs() { InitializeTable(KelvaneLanguage::Czech); }
void StoryRepository::Initialize_de() { InitializeTable(KelvaneLanguage::German); }
void StoryRepository::Initialize_vi() { InitializeTable(KelvaneLanguage::Vietnamese); }
void StoryRepository::Initialize_ko() { InitializeTable(KelvaneLanguage::Korean); }
void StoryRepository::Initialize_ro() { InitializeTable(KelvaneLanguage::Romanian); }
void StoryRepository::Initialize_sr() { InitializeTable(KelvaneLanguage::Serbian); }
void StoryRepository::Initialize_nl() { InitializeTable(KelvaneLanguage::Dutch); }
void StoryRepository::Initialize_tr() { InitializeTable(KelvaneLanguage::Turkish); }
void StoryRepository::Initialize_th() { InitializeTable(KelvaneLanguage::Thai); }
void StoryRepository::Initialize_ru() { InitializeTable(KelvaneLanguage::Russian); }
void StoryRepository::Initialize_hu() { InitializeTable(KelvaneLanguage::Hungarian); }
void StoryRepository::Initialize_uk() { InitializeTable(KelvaneLanguage::Ukrainian); }
void StoryRepository::Initialize_zhHans() { InitializeTable(KelvaneLanguage::SimplifiedChinese); }
void StoryRepository::Initialize_zhHant() { InitializeTable(KelvaneLanguage::TraditionalChinese); }
void StoryRepository::Initialize_sk() { InitializeTable(KelvaneLanguage::Slovak); }
void StoryRepository::Initialize_bg() { InitializeTable(KelvaneLanguage::Bulgarian); }
void StoryRepository::Initialize_no() { InitializeTable(KelvaneLanguage::Norwegian); }
void StoryRepository::Initialize_ja() { InitializeTable(KelvaneLanguage::Japanese); }
void StoryRepository::Initialize_hr() { InitializeTable(KelvaneLanguage::Croatian); }
void StoryRepository::Initialize_el() { InitializeTable(KelvaneLanguage::Greek); }
void StoryRepository::Initialize_id() { InitializeTable(KelvaneLanguage::Indonesian); }

// ---- groups ----

namespace {
struct Preview {
    int id;
    float x, y, angle;
};

struct GroupRow {
    int firstId, lastId;
    const char* color;
    Preview previews[3];
};

constexpr GroupRow kGroupRows[] = {
    {0, 15, Colors::BACKGROUND_COLOR_PURPLE, {{0, -100, 0, 7.1f}, {4, 0, 31, 1.1f}, {13, 100, 0, -7.6f}}},
    {16, 33, Colors::BACKGROUND_COLOR_YELLOW, {{16, -100, 0, 3.5f}, {21, 3, -20, 2.5f}, {27, 126, -1, -2.8f}}},
    {34, 49, Colors::BACKGROUND_COLOR_MIDDLE_GRAY, {{34, -114, 1, 7.4f}, {36, 13, -26, -1.4f}, {46, 123, 22, -5.4f}}},
    {50, 64, Colors::BACKGROUND_COLOR_BLUE_GRAY, {{50, -114, -11, 10.4f}, {57, 7, 24, 2.3f}, {58, 124, -21, -5.3f}}},
    {65, 80, Colors::BACKGROUND_COLOR_ORANGE, {{65, -30, 18, 1.3f}, {73, -114, -2, 4.2f}, {79, 134, -4, -2.7f}}},
    {81, 94, Colors::BACKGROUND_COLOR_LIGHT_GREEN, {{81, -129, 10, 0}, {84, -8, 21, 1.1f}, {89, 128, 11, 0}}},
    {95, 109, Colors::BACKGROUND_COLOR_DARK_GRAY, {{95, -100, 0, 3.5f}, {99, 3, -20, 2.5f}, {109, 126, -1, -2.8f}}},
    {110, 124, Colors::BACKGROUND_COLOR_RED, {{110, -114, 1, 7.4f}, {113, 13, -26, -1.4f}, {120, 123, 22, -5.4f}}},
    {125, 140, Colors::BACKGROUND_COLOR_DARK_GREEN, {{125, -123, -10, 7.1f}, {138, 9, 7, 0}, {140, 124, 14, -7.6f}}},
    {141, 155, Colors::BACKGROUND_COLOR_GREEN_GRAY, {{141, 1.7f, 15, 1.3f}, {145, -114, -2, 4.2f}, {152, 134, -4, -2.7f}}},
    {156, 169, Colors::BACKGROUND_COLOR_PINK, {{156, -114, -11, 10.4f}, {163, 7, 24, 2.3f}, {167, 124, -21, -5.3f}}},
    {170, 183, Colors::BACKGROUND_COLOR_YELLOW, {{170, -114, 1, 7.4f}, {177, 13, -26, -1.4f}, {182, 123, 22, -5.4f}}},
    {184, 196, Colors::BACKGROUND_COLOR_DARK_BLUE, {{184, -101, -3, -1}, {192, 19, 19, -2.5f}, {195, 132, -4, -3}}},
    {197, 210, Colors::BACKGROUND_COLOR_PURPLE, {{197, -100, 0, 3.5f}, {203, 3, -20, 2.5f}, {208, 126, -1, -2.8f}}},
};
} // namespace

std::vector<StoryGroup> StoryRepository::GetStoryGroups() const {
    std::vector<StoryGroup> groups;
    groups.reserve(std::size(kGroupRows));
    for (const GroupRow& row : kGroupRows) {
        std::vector<StoryPreviewInfo::Value> values;
        values.reserve(9);
        for (const Preview& p : row.previews) {
            values.emplace_back(static_cast<StoryID>(p.id));
            values.emplace_back(engine::Vector2{p.x, p.y});
            values.emplace_back(p.angle);
        }
        StoryGroup group(static_cast<int>(groups.size()), {}, row.color, StoryPreviewInfo::CreateMultiple(values));
        for (int id = row.firstId; id <= row.lastId; ++id) group.AddStory(GetStory(static_cast<StoryID>(id)));
        groups.push_back(std::move(group));
    }
    std::erase_if(groups, [](const StoryGroup& g) { return g.Stories().empty(); });
    return groups;
}
