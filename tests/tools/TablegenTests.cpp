#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <regex>
#include <set>

#include "tools/tablegen/Emit.h"
#include "tools/tablegen/Facts.h"
#include "tools/tablegen/Stories.h"
#include "tools/tablegen/Texts.h"
#include "stories/StoryID.h"

namespace {

const std::string kStoryChecks = std::string(NOCTERRA_SOURCE_DIR) + "/content/fixtures/checks/";
const std::string kTextChecks = std::string(NOCTERRA_SOURCE_DIR) + "/texts/data/fixtures/";

std::string Messages(const tablegen::Violations& v) {
    std::string out;
    for (const auto& x : v) out += tablegen::Format(x) + "\n";
    return out;
}

bool Has(const tablegen::Violations& v, const std::string& where, const std::string& rule) {
    for (const auto& x : v)
        if (x.where == where && x.rule.find(rule) != std::string::npos) return true;
    return false;
}

} // namespace

// Each small table breaks one rule; the check names the file, the place and the rule.
TEST(TablegenStories, EachRuleIsNamedWithFileAndId) {
    struct Case { const char* file; const char* where; const char* rule; };
    const Case cases[] = {
        {"not-json.en.json", "file", "is not valid JSON"},
        {"not-array.en.json", "table", "must be an array of stories"},
        {"repeated-key.en.json", "entry 0", "repeats the key \"title\""},
        {"unknown-field.en.json", "entry 0", "has the unknown field \"author\""},
        {"lacks-field.en.json", "entry 0", "lacks the field \"solution\""},
        {"unknown-id.en.json", "entry 0", "\"GlassOfMilk\" is not a story id"},
        {"first-id.en.json", "id 2 (LastTrain)", "the first story must be id 0"},
        {"order.en.json", "id 2 (LastTrain)", "ids must ascend: it follows id 3"},
        {"empty.en.json", "id 0 (GlassOfWater)", "title is empty"},
        {"blank.en.json", "id 0 (GlassOfWater)", "description is blank"},
        {"leading-blank.en.json", "id 0 (GlassOfWater)", "solution begins with a blank"},
        {"tab.en.json", "id 0 (GlassOfWater)", "description holds a tab"},
        {"carriage-return.en.json", "id 0 (GlassOfWater)", "solution holds a carriage return"},
        {"control.en.json", "id 0 (GlassOfWater)", "description holds a control character U+0007"},
        {"angle.en.json", "id 0 (GlassOfWater)", "description holds an angle bracket"},
        {"brace.en.json", "id 0 (GlassOfWater)", "solution holds a brace"},
        {"backslash.en.json", "id 0 (GlassOfWater)", "description holds a backslash"},
        {"astral.en.json", "id 0 (GlassOfWater)", "title holds a character outside the Basic Multilingual Plane (U+1F600)"},
        {"not-precomposed.en.json", "id 0 (GlassOfWater)", "title is not in precomposed form (NFC)"},
        {"line-feed.en.json", "id 0 (GlassOfWater)", "description holds a line feed; only Thai riddles and solutions may"},
        {"title-line-feed.th.json", "id 0 (GlassOfWater)", "title holds a line feed"},
        {"two-line-feeds.th.json", "id 0 (GlassOfWater)", "description holds two line feeds in a row"},
        {"edge-line-feed.th.json", "id 0 (GlassOfWater)", "solution begins or ends with a line feed"},
        {"blank-beside-line-feed.th.json", "id 0 (GlassOfWater)", "description has a blank beside a line feed"},
        {"title-length.en.json", "id 0 (GlassOfWater)", "title is 43 UTF-16 units long; titles run from 1 to 42"},
        {"riddle-length.en.json", "id 0 (GlassOfWater)", "description is 10 UTF-16 units long; riddles run from 11 to 563"},
        {"solution-length.en.json", "id 0 (GlassOfWater)", "solution is 698 UTF-16 units long; solutions run from 10 to 697"},
        {"repeated-title.en.json", "id 2 (LastTrain)", "repeats the title of id 0"},
        {"repeated-description.en.json", "id 2 (LastTrain)", "repeats the description of id 0"},
        {"repeated-solution.en.json", "id 2 (LastTrain)", "repeats the solution of id 0"},
        {"shared-title.sk.json", "id 30 (JobDeath)", "repeats the title of id 4"},
        {"same-fields.en.json", "id 0 (GlassOfWater)", "the same text stands in two of its fields"},
        {"no-product-name.en.json", "id 95 (NocterraDetective)", "solution must name Nocterra"},
        {"empty-group.en.json", "table", "group 1 (ids 16-33) is empty while a later group holds stories"},
        {"table-code.xx.json", "file", "\"xx\" is not the code of a story table"},
        {"unbroken-title.ja.json", "id 0 (GlassOfWater)", "title is 16 UTF-16 units long; Chinese and Japanese titles are shown unbroken and hold at most 12"},
    };
    for (const auto& c : cases) {
        tablegen::StoryTableData table;
        const auto v = tablegen::LoadStoryTable(kStoryChecks + c.file, true, table);
        ASSERT_FALSE(v.empty()) << c.file;
        EXPECT_TRUE(Has(v, c.where, c.rule)) << c.file << ":\n" << Messages(v);
        EXPECT_EQ(v[0].file, kStoryChecks + c.file);
    }
}

// English texts hold Basic Latin and five more characters; anything else is named, each once,
// in the order it first occurs. The test tables that carry foreign typography leave it out.
// (Each language's repertoire is checked on its own table at every build.)
TEST(TablegenStories, EnglishTextsHoldOnlyTheCharactersOfTheirTable) {
    tablegen::StoryTableData table;
    auto v = tablegen::LoadStoryTable(kStoryChecks + "repertoire.en.json", true, table);
    EXPECT_FALSE(Has(v, "id 0 (GlassOfWater)", "title holds")) << Messages(v);
    EXPECT_TRUE(Has(v, "id 0 (GlassOfWater)",
                    "description holds U+00E8 (\u00e8), U+00FB (\u00fb), U+2026 (\u2026), outside the characters of the en table"))
        << Messages(v);
    EXPECT_TRUE(Has(v, "id 0 (GlassOfWater)", "solution holds U+2018 (\u2018), outside the characters of the en table"))
        << Messages(v);
    EXPECT_EQ(v.size(), 2u) << Messages(v);

    v = tablegen::LoadStoryTable(kStoryChecks + "repertoire.en.json", true, table, false);
    EXPECT_TRUE(v.empty()) << Messages(v);
}

// The marks that set one language's typography apart from its neighbours'.
TEST(TablegenStories, EachRepertoireHoldsItsLanguagesMarks) {
    struct Case { const char* code; char32_t c; bool held; };
    const Case cases[] = {
        {"en", U'’', true},  {"en", U'‘', false}, {"en", U'…', false}, {"en", U'–', false},
        {"es", U'¿', true},  {"es", U'Ñ', true},  {"es", U'’', false}, {"es", U'«', false},
        {"pt", U'õ', true},  {"pt", U'ª', false}, {"it", U'€', true},  {"it", U'È', true},
        {"fr", U'«', true},  {"fr", U'œ', true},  {"fr", U'…', false}, {"ro", U'ș', true},
        {"ro", U'ş', false}, {"ro", U'ţ', false}, {"ro", U'„', true},  {"ro", U'”', true},
        {"pl", U'ż', true},  {"pl", U'…', true},  {"pl", U'’', false}, {"cs", U'ů', true},
        {"cs", U'„', false}, {"sk", U'ľ', true},  {"sk", U'–', true},  {"sr", U'š', false},
        {"sr", U'“', true},  {"hr", U'đ', true},  {"hr", U'ć', true},  {"hr", U'ł', false},
        {"ru", U'ё', true},  {"ru", U'«', true},  {"ru", U'і', false}, {"uk", U'ї', true},
        {"uk", U'ґ', true},  {"uk", U'ы', false}, {"uk", U'ё', false}, {"bg", U'ѝ', true},
        {"bg", U'щ', true},  {"bg", U'ы', false}, {"bg", U'”', false}, {"el", U'ώ', true},
        {"el", U'ΐ', true},  {"el", U'ς', true},  {"el", U'Ά', true},  {"el", U'ѐ', false},
        {"de", U'ß', true},  {"de", U'„', false}, {"nl", U'ë', true},  {"no", U'ø', true},
        {"no", U'«', true},  {"hu", U'ő', true},  {"hu", U'õ', false}, {"tr", U'ı', true},
        {"tr", U'İ', true},  {"tr", U'₺', true},  {"id", U'é', false}, {"id", U'“', true},
        {"zhHant", U'書', true}, {"zhHant", U'「', true}, {"zhHant", U'あ', false}, {"ja", U'あ', true},
        {"ja", U'ヴ', true}, {"ja", U'々', true}, {"ja", U'，', false}, {"ja", U'가', false},
        {"zhHans", U'书', true}, {"zhHans", U'《', true}, {"zhHans", U'「', false}, {"ko", U'한', true},
        {"ko", U'…', true}, {"ko", U'漢', false}, {"th", U'ก', true},  {"th", U'\u0E48', true},
        {"th", U'\u0E3B', false}, {"th", U'“', true}, {"th", U'…', true}, {"th", U'’', false},
        {"vi", U'Ấ', true},  {"vi", U'ệ', true},  {"vi", U'đ', true},  {"vi", U'Ư', true},
        {"vi", U'\u0301', false}, {"vi", U'ç', false}, {"vi", U'ä', false},
    };
    for (const auto& c : cases) {
        const auto* repertoire = tablegen::FindRepertoire(c.code);
        ASSERT_NE(repertoire, nullptr) << c.code;
        EXPECT_EQ(tablegen::InRepertoire(*repertoire, c.c), c.held) << c.code << " U+" << std::hex << static_cast<unsigned>(c.c);
        EXPECT_TRUE(tablegen::InRepertoire(*repertoire, U'a') && tablegen::InRepertoire(*repertoire, U'~')) << c.code;
    }
}

// A reference holds exactly the stories its table lacks and another table holds, in texts of
// its own.
TEST(TablegenStories, AReferenceHoldsWhatItsTableLacks) {
    tablegen::StoryTableData english, reference;
    ASSERT_TRUE(tablegen::LoadStoryTable(std::string(NOCTERRA_SOURCE_DIR) + "/content/fixtures/english-shape.en.json",
                                         false, english).empty());

    ASSERT_TRUE(tablegen::LoadStoryReference(kStoryChecks + "reference-faults.en.json", reference).empty());
    auto v = tablegen::CheckReference(english, reference);
    EXPECT_TRUE(Has(v, "id 0 (GlassOfWater)", "is held by the en table itself")) << Messages(v);
    EXPECT_TRUE(Has(v, "id 1 (ShockDeath)", "repeats a text of id 2 of the en table")) << Messages(v);
    EXPECT_TRUE(Has(v, "id 23 (Password)", "is missing: the en table lacks it and other tables hold it")) << Messages(v);
    EXPECT_EQ(v.size(), 3u) << Messages(v);

    ASSERT_TRUE(tablegen::LoadStoryReference(kStoryChecks + "reference-other-table.es.json", reference).empty());
    v = tablegen::CheckReference(english, reference);
    EXPECT_TRUE(Has(v, "file", "is the reference of the es table, not of the en table")) << Messages(v);

    // The project's own reference passes against the project's English table.
    ASSERT_TRUE(tablegen::LoadStoryTable(std::string(NOCTERRA_SOURCE_DIR) + "/content/en.json", false, english).empty());
    const auto loaded =
        tablegen::LoadStoryReference(std::string(NOCTERRA_SOURCE_DIR) + "/content/reference/stories.en.json", reference);
    ASSERT_TRUE(loaded.empty()) << Messages(loaded);
    v = tablegen::CheckReference(english, reference);
    EXPECT_TRUE(v.empty()) << Messages(v);
    EXPECT_EQ(reference.entries.size(), 2u);
}

TEST(TablegenStories, TheOneSharedTitleOfItsTableIsAllowed) {
    tablegen::StoryTableData table;
    const auto v = tablegen::LoadStoryTable(kStoryChecks + "shared-title.uk.json", true, table);
    EXPECT_TRUE(v.empty()) << Messages(v);
}

TEST(TablegenStories, ATableIsCheckedAgainstTheFactsOfItsLanguage) {
    tablegen::StoryTableData table;
    auto v = tablegen::LoadStoryTable(kStoryChecks + "complete.hr.json", false, table);
    EXPECT_TRUE(v.empty()) << Messages(v);
    EXPECT_EQ(table.entries.size(), 63u);

    v = tablegen::LoadStoryTable(kStoryChecks + "missing-id.hr.json", false, table);
    EXPECT_TRUE(Has(v, "id 64 (Snoring)", "is missing: the hr table holds it")) << Messages(v);
    EXPECT_TRUE(Has(v, "table", "holds 62 stories; the hr table holds 63")) << Messages(v);
    EXPECT_TRUE(Has(v, "table", "ends at id 63; the hr table ends at id 64")) << Messages(v);
    EXPECT_TRUE(Has(v, "table", "group 3 (ids 50-64) holds 14 stories; the hr table has 15 there")) << Messages(v);

    v = tablegen::LoadStoryTable(kStoryChecks + "extra-id.hr.json", false, table);
    EXPECT_TRUE(Has(v, "id 23 (Password)", "is not held by the hr table")) << Messages(v);
    EXPECT_TRUE(Has(v, "table", "group 1 (ids 16-33) holds 18 stories; the hr table has 17 there")) << Messages(v);

    // The same small table passes the text rules when the facts are left out.
    v = tablegen::LoadStoryTable(kStoryChecks + "missing-id.hr.json", true, table);
    EXPECT_TRUE(v.empty()) << Messages(v);
}

TEST(TablegenStories, TheTestTablesOfFullShapeMatchTheirFacts) {
    for (const char* file : {"english-shape.en.json", "spanish-shape.es.json"}) {
        tablegen::StoryTableData table;
        const auto v = tablegen::LoadStoryTable(std::string(NOCTERRA_SOURCE_DIR) + "/content/fixtures/" + file, false, table);
        EXPECT_TRUE(v.empty()) << Messages(v);
    }
}

// The facts of the 27 tables agree with themselves and with the groups.
TEST(TablegenFacts, EveryTableIsConsistent) {
    const auto& groups = tablegen::StoryGroups();
    ASSERT_EQ(groups.size(), 14u);
    for (size_t g = 0; g < groups.size(); ++g) {
        EXPECT_EQ(groups[g].firstId, g == 0 ? 0 : groups[g - 1].lastId + 1);
    }
    EXPECT_EQ(groups.back().lastId, 210);
    int total = 0;
    ASSERT_EQ(tablegen::StoryTables().size(), 27u);
    for (const auto& t : tablegen::StoryTables()) {
        total += t.count;
        EXPECT_EQ(t.count, t.highestId + 1 - static_cast<int>(t.absentIds.size())) << t.code;
        EXPECT_EQ(std::accumulate(t.storiesPerGroup.begin(), t.storiesPerGroup.end(), 0), t.count) << t.code;
        for (size_t g = 0; g < t.storiesPerGroup.size(); ++g) {
            int n = 0;
            for (int id = groups[g].firstId; id <= std::min(groups[g].lastId, t.highestId); ++id)
                if (std::find(t.absentIds.begin(), t.absentIds.end(), id) == t.absentIds.end()) ++n;
            EXPECT_EQ(t.storiesPerGroup[g], n) << t.code << " group " << g;
            EXPECT_GT(n, 0) << t.code << " group " << g;
        }
        EXPECT_LE(t.absentIds.size(), 9u) << t.code;
        EXPECT_EQ(tablegen::Language(tablegen::LanguageByCode(t.code)).member, t.language) << t.code;
        const bool holds1 = t.highestId >= 1 && std::find(t.absentIds.begin(), t.absentIds.end(), 1) == t.absentIds.end();
        const bool holds23 = t.highestId >= 23 && std::find(t.absentIds.begin(), t.absentIds.end(), 23) == t.absentIds.end();
        EXPECT_EQ(holds1, t.code == "es" || t.code == "pt") << t.code;
        EXPECT_EQ(holds23, t.code == "es" || t.code == "it" || t.code == "pl") << t.code;
    }
    EXPECT_EQ(total, 3822);
}

TEST(TablegenEmit, LiteralsKeepEveryByte) {
    EXPECT_EQ(tablegen::CppLiteral("a\"b\\c\nd"), "\"a\\\"b\\\\c\\nd\"sv");
    EXPECT_EQ(tablegen::CppLiteral("é?"), "\"\\303\\251\\?\"sv");
    EXPECT_EQ(tablegen::CppLiteral("\r\n"), "\"\\r\\n\"sv");
}

TEST(TablegenTexts, TheEnglishTableOfTheAppPasses) {
    tablegen::TextTableData english;
    auto v = tablegen::LoadTextTable(std::string(NOCTERRA_SOURCE_DIR) + "/texts/data/en.json", english);
    EXPECT_TRUE(v.empty()) << Messages(v);
    v = tablegen::CheckTextTables({english});
    EXPECT_TRUE(v.empty()) << Messages(v);
}

TEST(TablegenTexts, EachRuleIsNamedWithFileAndId) {
    struct Case { const char* file; const char* where; const char* rule; };
    const Case cases[] = {
        {"unknown-id.en.json", "text id Shares", "is not a known text id"},
        {"derived.en.json", "text id Solution", "is made in code; no data file holds it"},
        {"not-own.fr.json", "text id ShareSolution", "has no text of its own in French"},
        {"not-a-text.en.json", "text id Share", "must be a text"},
        {"empty.en.json", "text id Share", "is empty"},
        {"control.en.json", "text id Share", "holds a control character U+0009"},
        {"carriage-return.es.json", "text id SuggestBody", "holds a carriage return that no line feed follows"},
        {"angle.en.json", "text id Share", "holds an angle bracket"},
        {"unclosed.en.json", "text id AppFeedbackSubject", "a brace that is not closed"},
        {"stray-close.en.json", "text id Share", "a closing brace without an opening one"},
        {"unknown-placeholder.en.json", "text id AppFeedbackSubject", "holds the unknown placeholder {X}"},
        {"not-allowed.en.json", "text id Share", "may not hold the placeholder {A}"},
        {"lacks-placeholder.en.json", "text id AboutHelpUs", "lacks the placeholder {E}"},
        {"empty-link.es.json", "text id CopyLogToClipboard", "{link:} without words"},
        {"language.xx.json", "file", "\"xx\" is not the code of a language"},
    };
    for (const auto& c : cases) {
        tablegen::TextTableData table;
        const auto v = tablegen::LoadTextTable(kTextChecks + c.file, table);
        EXPECT_TRUE(Has(v, c.where, c.rule)) << c.file << ":\n" << Messages(v);
    }
}

TEST(TablegenTexts, EveryIdNeedsItsEnglishText) {
    tablegen::TextTableData partial;
    EXPECT_TRUE(tablegen::LoadTextTable(kTextChecks + "partial.en.json", partial).empty());
    auto v = tablegen::CheckTextTables({partial});
    EXPECT_TRUE(Has(v, "text id AboutTitle", "is missing: every id has an English text")) << Messages(v);
    EXPECT_FALSE(Has(v, "text id Share", "is missing"));
    EXPECT_FALSE(Has(v, "text id Solution", "is missing"));   // derived in code

    tablegen::TextTableData spanish;
    EXPECT_TRUE(tablegen::LoadTextTable(kTextChecks + "own.es.json", spanish).empty());
    v = tablegen::CheckTextTables({spanish});
    EXPECT_TRUE(Has(v, "file", "the English text table is missing")) << Messages(v);
}

// A language's file needs a cell in each row that gives the language a text of its own, and
// only there; languages without a file are not asked for anything.
TEST(TablegenTexts, ALanguagesFileHoldsEveryRowOfItsOwn) {
    tablegen::TextTableData english, french;
    EXPECT_TRUE(tablegen::LoadTextTable(std::string(NOCTERRA_SOURCE_DIR) + "/texts/data/en.json", english).empty());
    const std::string path = kTextChecks + "incomplete.fr.json";
    const auto loaded = tablegen::LoadTextTable(path, french);
    EXPECT_TRUE(Has(loaded, "text id Help2", "must be a text")) << Messages(loaded);

    const auto v = tablegen::CheckTextTables({english, french});
    ASSERT_FALSE(v.empty());
    for (const auto& x : v) EXPECT_EQ(x.file, path) << Messages(v);
    const char* const missing[] = {"AboutTitle", "AboutHelpUs", "No", "AppNameMarlpit", "AppDescVelloria",
                                   "Normal", "Help1", "Help2", "AboutThanks", "TextBand3desc"};
    for (const char* id : missing)
        EXPECT_TRUE(Has(v, std::string("text id ") + id, "is missing: French has a text of its own in this row"))
            << id << ":\n" << Messages(v);
    // Present, English in French, another language's only, no language's, or made in code.
    const char* const notAsked[] = {"Share", "ShareSolution", "SettingsLanguage", "CopyLogToClipboard", "AppsButton",
                                    "SuggestThumb", "AboutCopyright", "AppNameNocterra", "Solution", "HowToTitle1"};
    for (const char* id : notAsked) EXPECT_FALSE(Has(v, std::string("text id ") + id, "is missing")) << id;

    // With the English file alone nothing is missing.
    EXPECT_TRUE(tablegen::CheckTextTables({english}).empty());
}

// The notes beside the tables record every story's key idea, the deck's guard against a twist
// told twice: one line per id, under the id's own name, in id order.
TEST(StoryNotes, GiveEveryStoryItsKeyIdeaOnce) {
    std::ifstream in(std::string(NOCTERRA_SOURCE_DIR) + "/content/story-notes.md");
    ASSERT_TRUE(in);
    const std::regex line(R"(^- (\d+) `(\w+)`: (.+)$)");
    bool inKeyIdeas = false;
    std::vector<int> ids;
    std::set<std::string> ideas;
    for (std::string text; std::getline(in, text);) {
        if (text.starts_with("## ")) inKeyIdeas = text == "## Key ideas";
        std::smatch m;
        if (!inKeyIdeas || !std::regex_match(text, m, line)) continue;
        const int id = std::stoi(m[1]);
        ids.push_back(id);
        EXPECT_EQ(m[2].str(), StoryIDName(static_cast<StoryID>(id))) << text;
        EXPECT_GT(m[3].length(), 20) << text;
        EXPECT_TRUE(ideas.insert(m[3]).second) << "a key idea told twice: " << text;
    }
    std::vector<int> all(211);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(ids, all);
}
