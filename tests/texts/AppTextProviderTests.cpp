#include <gtest/gtest.h>

#include "engine/text/Utf16.h"
#include "stories/StoriesTestSupport.h"
#include "texts/AppTextProvider.h"
#include "texts/KelvaneLanguageTools.h"
#include "texts/TextProvider.h"

namespace {

using L = KelvaneLanguage;

size_t Paragraphs(const std::string& text) {
    size_t n = 1;
    for (size_t pos = text.find("\n\n"); pos != std::string::npos; pos = text.find("\n\n", pos + 2)) ++n;
    return n;
}

} // namespace

using ProductTexts = StoriesTest;

TEST_F(ProductTexts, EnglishRowsAsWritten) {
    StartApp();
    const std::pair<const char*, const char*> cases[] = {
        {"AppName", "Nocterra"},
        {"ShareSolution", "Solution"},
        {"Solution", "SOLUTION"},
        {"CheckAsSolved", "Mark as solved"},
        {"Solved", "Solved"},
        {"Unsolved", "Unsolved"},
        {"Status", "Status"},
        {"Difficulty", "Difficulty"},
        {"Easy", "Easy"},
        {"Normal", "Normal"},
        {"Hard", "Hard"},
        {"ChildSafe", "Safe for children"},
        {"ChildSafeActive", "Active"},
        {"Close", "CLOSE"},
        {"Help", "Help"},
        {"HowToTitle", "How to play"},
        {"HowToTitle1", "How to play (1/4)"},
        {"HowToTitle3", "How to play (3/4)"},
        {"HowToTitle4", "How to play (4/4)"},
        {"Help4", "The difficulty of each story is indicated with a color."},
        {"SuggestThumb", "Do you know a story?"},
        {"SuggestTitle", "Do you know a story?"},
        {"SuggestDesc", "If you want, you can send us an email with it (in English, please) and we will consider "
                        "including it in the game"},
        {"SuggestSend", "Send email"},
        {"SuggestSubject", "Nocterra: suggested story"},
        {"SuggestBody", "Title:\r\n\r\nDescription:\r\n\r\nSolution:\r\n\r\n"},
        {"FeedbackTitle", "Do you like Nocterra?"},
        {"AboutButton", "About"},
        {"AppsThumb", "Do you know our other apps?"},
        {"AppsButton", "Know our apps"},
        {"AppsTitle", "Know our apps"},
        {"AppsSectionSolo", "PLAY SOLO"},
        {"AppsSectionGroup", "PLAY IN GROUP"},
        {"AppsSectionTools", "CREATE RAFFLES, MAKE DECISIONS..."},
        {"TextBand1title", "IDEAL FOR GROUPS"},
        {"TextBand1desc", "Have fun asking questions and guessing what has happened in each story"},
        {"TextBand2title", "READ THE STORY"},
        {"TextBand2desc", "The other players will make you questions to try to find out what has happened"},
        {"TextBand3title", "ANSWER THEIR QUESTIONS"},
        {"TextBand3desc", "Answer only \"Yes\", \"No\" or \"It is not relevant\" until they find out what happened"},
    };
    for (const auto& [id, text] : cases) EXPECT_EQ(AppTextProvider::GetAppSpecificText(id), text) << id;
    EXPECT_EQ(AppTextProvider::GetAppSpecificText("SuggestBody").size(), 39u);
    EXPECT_FALSE(AppTextProvider::GetAppSpecificText("AboutThanks").empty());
}

TEST_F(ProductTexts, HowToPagesHaveTheirLengthAndParagraphs) {
    StartApp();
    struct Case { const char* id; size_t length; size_t paragraphs; };
    for (const Case& c : {Case{"Help1", 115, 2}, Case{"Help2", 231, 1}, Case{"Help3", 260, 2}}) {
        const std::string text = AppTextProvider::GetAppSpecificText(c.id);
        EXPECT_EQ(engine::Utf16Length(text), c.length) << c.id;
        EXPECT_EQ(Paragraphs(text), c.paragraphs) << c.id;
    }
    EXPECT_TRUE(AppTextProvider::GetAppSpecificText("Help1").starts_with("Nocterra"));
}

TEST_F(ProductTexts, IdsMatchExactly) {
    StartApp();
    for (const char* id : {"solution", "SOLUTION", "", "Solution ", "HowToTitle5", "HowToTitle0", "AppNames"})
        EXPECT_EQ(AppTextProvider::GetAppSpecificText(id), "") << '"' << id << '"';
}

TEST_F(ProductTexts, SolutionIsUpperCasedByTheLanguagesOwnRules) {
    NocterraApp& app = StartApp();
    app.SetLanguage(L::Greek);
    EXPECT_EQ(AppTextProvider::GetAppSpecificText("Solution"), "ΛΥΣΗ");   // capitals drop the accent
    app.SetLanguage(L::German);
    EXPECT_EQ(engine::ToUpper("straße", "de"), "STRASSE");
}

TEST_F(ProductTexts, RulesThatHoldInEveryLanguage) {
    NocterraApp& app = StartApp();
    for (int value = 0; value < 32; ++value) {
        app.SetLanguage(static_cast<L>(value));
        auto text = [](const char* id) { return AppTextProvider::GetAppSpecificText(id); };
        EXPECT_EQ(text("Solution"),
                  engine::ToUpper(text("ShareSolution"), KelvaneLanguageTools::LanguageToString(static_cast<L>(value), "en").c_str()))
            << value;
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(text(("HowToTitle" + std::to_string(n)).c_str()),
                      text("HowToTitle") + " (" + std::to_string(n) + "/4)") << value;
        EXPECT_EQ(text("SuggestTitle"), text("SuggestThumb")) << value;
        EXPECT_EQ(text("AppsTitle"), text("AppsButton")) << value;
        EXPECT_EQ(text("AppName"), "Nocterra") << value;
        EXPECT_EQ(text("AboutButton"), TextProvider::GetText("AboutTitle")) << value;
        EXPECT_EQ(text("SuggestSend"), TextProvider::GetText("FeedbackContact")) << value;
        if (static_cast<L>(value) != L::Thai) {
            EXPECT_NE(text("FeedbackTitle").find("Nocterra"), std::string::npos) << value;
        }
        const bool noThanks = static_cast<L>(value) == L::Croatian || static_cast<L>(value) == L::Spanish;
        EXPECT_EQ(text("AboutThanks").empty(), noThanks) << value;
    }
}

TEST_F(ProductTexts, LanguagesWithoutTheirOwnTextInARowGetTheEnglishText) {
    NocterraApp& app = StartApp();
    struct Case { L language; const char* id; const char* text; };
    const Case cases[] = {
        {L::French, "ShareSolution", "Solution"}, {L::German, "Normal", "Normal"}, {L::German, "Status", "Status"},
        {L::Korean, "ChildSafe", "Safe for children"}, {L::Dutch, "Help", "Help"},
        {L::Bengali, "Easy", "Easy"}, {L::Catalan, "Hard", "Hard"}, {L::Hindi, "Close", "CLOSE"},
        {L::Latvian, "Solved", "Solved"}, {L::Unknown, "Solution", "SOLUTION"},
        {static_cast<L>(99), "HowToTitle2", "How to play (2/4)"},
    };
    for (const auto& c : cases) {
        app.SetLanguage(c.language);
        EXPECT_EQ(AppTextProvider::GetAppSpecificText(c.id), c.text) << static_cast<int>(c.language) << " " << c.id;
    }
}

TEST_F(ProductTexts, StoryCountWordsOfEveryLanguage) {
    NocterraApp& app = StartApp();
    const std::pair<L, const char*> words[] = {
        {L::English, "211 stories"}, {L::Bengali, "211 stories"}, {L::Catalan, "211 stories"},
        {L::Hindi, "211 stories"}, {L::Latvian, "211 stories"}, {L::Unknown, "211 stories"},
        {L::Bulgarian, "211 истории"}, {L::SimplifiedChinese, "211个故事"}, {L::TraditionalChinese, "211個故事"},
        {L::Czech, "211 příběhů"}, {L::Dutch, "211 verhalen"}, {L::French, "211 histoires"},
        {L::German, "211 Geschichten"}, {L::Greek, "211 Ιστορίες"}, {L::Hungarian, "211 történetet"},
        {L::Indonesian, "211 cerita"}, {L::Italian, "211 storie"}, {L::Japanese, "211個のストーリー"},
        {L::Korean, "211이야기"}, {L::Norwegian, "211 Historier"}, {L::Polish, "211 historii"},
        {L::Portuguese, "211 histórias"}, {L::Romanian, "211 povești"}, {L::Russian, "211 загадок"},
        {L::Serbian, "211 prica"}, {L::Slovak, "211 príbehov"}, {L::Spanish, "211 historias"},
        {L::Thai, "211 เรื่อง"}, {L::Turkish, "211 hikaye"}, {L::Ukrainian, "211 історій"},
        {L::Vietnamese, "211 câu chuyện"}, {static_cast<L>(32), "211 stories"},
    };
    for (const auto& [language, text] : words) {
        app.SetLanguage(language);
        EXPECT_EQ(AppTextProvider::GetNumberOfStories(211), text) << static_cast<int>(language);
    }
    app.SetLanguage(L::English);
    EXPECT_EQ(AppTextProvider::GetNumberOfStories(1), "1 stories");
    EXPECT_EQ(AppTextProvider::GetNumberOfStories(1000), "1000 stories");
    app.SetLanguage(L::Japanese);
    EXPECT_EQ(AppTextProvider::GetNumberOfStories(20), "20個のストーリー");
}

// Polish, Czech, Slovak, Russian, Ukrainian and Serbian nouns take another form after a count
// that ends in 2 to 4 (not 12 to 14) and after one that ends in 5 to 9, 0 or 11 to 19.
TEST_F(ProductTexts, SlavicCountsTakeTheFormTheirNumberNeeds) {
    NocterraApp& app = StartApp();
    struct Case { L language; int n; const char* text; };
    const Case cases[] = {
        {L::Polish, 1, "1 historia"},       {L::Polish, 2, "2 historie"},      {L::Polish, 5, "5 historii"},
        {L::Polish, 12, "12 historii"},     {L::Polish, 22, "22 historie"},    {L::Polish, 182, "182 historie"},
        {L::Russian, 1, "1 загадка"},       {L::Russian, 3, "3 загадки"},      {L::Russian, 209, "209 загадок"},
        {L::Russian, 21, "21 загадка"},     {L::Ukrainian, 193, "193 історії"}, {L::Ukrainian, 11, "11 історій"},
        {L::Ukrainian, 1, "1 історія"},     {L::Serbian, 92, "92 price"},      {L::Serbian, 91, "91 prica"},
        {L::Serbian, 95, "95 prica"},       {L::Czech, 1, "1 příběh"},         {L::Czech, 4, "4 příběhy"},
        {L::Czech, 123, "123 příběhů"},     {L::Slovak, 137, "137 príbehov"},  {L::Slovak, 3, "3 príbehy"},
    };
    for (const auto& c : cases) {
        app.SetLanguage(c.language);
        EXPECT_EQ(AppTextProvider::GetNumberOfStories(c.n), c.text) << static_cast<int>(c.language) << " " << c.n;
    }
}

TEST_F(ProductTexts, CroatianTakesItsFormFromTheLastDigit) {
    NocterraApp& app = StartApp();
    app.SetLanguage(L::Croatian);
    const std::pair<int, const char*> cases[] = {
        {0, " zagonetki"}, {1, " zagonetka"}, {2, " zagonetke"}, {4, " zagonetke"}, {5, " zagonetki"},
        {10, " zagonetki"}, {11, " zagonetka"}, {12, " zagonetke"}, {13, " zagonetke"}, {14, " zagonetke"},
        {21, " zagonetka"}, {22, " zagonetke"}, {63, " zagonetke"}, {-1, " zagonetki"},
    };
    for (const auto& [n, word] : cases) EXPECT_EQ(AppTextProvider::GetNumberOfStories(n), std::to_string(n) + word) << n;
}
