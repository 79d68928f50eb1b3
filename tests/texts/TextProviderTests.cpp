#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "core/KelvaneTools.h"
#include "engine/text/Utf16.h"
#include "engine/ui/Label.h"
#include "stories/StoriesTestSupport.h"
#include "support/TestProduct.h"
#include "texts/KelvaneLanguageTools.h"
#include "texts/TextProvider.h"
#include "texts/data/TextTables.h"

namespace {

using L = KelvaneLanguage;

int ThisYear() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

} // namespace

using TextLookup = StoriesTest;

TEST_F(TextLookup, FrameworkTextsInEnglish) {
    StartApp();
    const std::pair<const char*, const char*> cases[] = {
        {"AboutTitle", "About"},
        {"AboutThisAppUses", "This app uses:"},
        {"AboutContentOpenSans", "· Open Sans font"},
        {"AboutContentSarabun", "· Sarabun font"},
        {"AboutContentRoboto", "· Roboto font"},
        {"AboutViewDetails", "(view details)"},
        {"AboutConflict", ""},
        {"LogCopiedToClipboard", "The debug information has been copied to the clipboard"},
        {"StoreName", "Google Play"},
        {"FeedbackRate", "Rate"},
        {"FeedbackContact", "Send email"},
        {"FeedbackContactDesc", "We would like to improve. Would you like to help us by sending us an email with your comments?"},
        {"SettingsTitle", "Settings"},
        {"SettingsLanguage", "Language"},
        {"Share", "Share"},
        {"Yes", "Yes"},
        {"No", "No"},
        {"IosToastTitle", "Information"},
        {"AppNameNocterra", "Nocterra"},
        {"AppDescNocterra", "Free mystery stories to play in group with family or friends"},
        {"ColorStock", "Standard"},
        {"ColorUser", "User"},
        {"SoundStock", "Standard"},
        {"SoundUser", "User"},
        {"SoundUserAdd", "Add new sound (mp3, wav, ogg)"},
        {"ErrorBadFormat", "Invalid format"},
        {"AppNameGorseway", "Gorseway"},
        {"AppNameSablewind", "Sablewind"},
        {"AppNameMarlpit", "Marlpit"},
    };
    for (const auto& [id, text] : cases) EXPECT_EQ(TextProvider::GetText(id), text) << id;
    const std::string warranty = TextProvider::GetText("AboutWarranty");
    EXPECT_EQ(engine::Utf16Length(warranty), 206u);
    EXPECT_TRUE(warranty.starts_with("Unless required by applicable law")) << warranty;
    for (const char* app : {"Sablewind", "Marlpit", "Gorseway", "Kestrelon", "Wrenfold", "Oxbowline", "Quillmark",
                            "Rookery", "Velloria"})
        EXPECT_FALSE(TextProvider::GetText(std::string("AppDesc") + app).empty()) << app;
}

TEST_F(TextLookup, ComposedTexts) {
    NocterraApp& app = StartApp();
    const std::string email = TextProvider::GetText("AppEmail");
    EXPECT_NE(email.find('@'), std::string::npos) << email;
    EXPECT_EQ(TextProvider::GetText("AboutHelpUs"), "Found a bug? Please help us fix it at\n" + email);
    EXPECT_EQ(TextProvider::GetText("AppFeedbackSubject"), "About Nocterra");
    EXPECT_EQ(TextProvider::GetText("FeedbackRateDesc"),
              "Would you like to rate the app in Google Play? It helps us improve the app and reach more people.");
    EXPECT_EQ(TextProvider::GetText("CopyLogToClipboard"),
              "Touch <color=aqua>here</color> to copy debug information to the clipboard. If you want, you can send "
              "us this information to help if you have a problem with the app");
    const std::string copyright = TextProvider::GetText("AboutCopyright");
    const std::string head = "Nocterra " + app.Version() + "\n© " + std::to_string(ThisYear()) + " ";
    EXPECT_FALSE(app.Version().empty());
    EXPECT_TRUE(copyright.starts_with(head)) << copyright;
    EXPECT_GT(copyright.size(), head.size());   // the company's name follows
    EXPECT_EQ(copyright.find('{'), std::string::npos);
}

TEST_F(TextLookup, LatvianUnknownAndLanguagesWithoutTheirOwnTextGetEnglish) {
    NocterraApp& app = StartApp();
    for (L l : {L::Latvian, L::Unknown, L::Bengali, static_cast<L>(40)}) {
        app.SetLanguage(l);
        EXPECT_EQ(TextProvider::GetText("SettingsTitle"), "Settings") << static_cast<int>(l);
        EXPECT_EQ(TextProvider::GetText("StoreName"), "Google Play") << static_cast<int>(l);
    }
    // Rows in which a language has no text of its own show the English text.
    app.SetLanguage(L::French);
    EXPECT_EQ(TextProvider::GetText("SettingsLanguage"), "Language");
    app.SetLanguage(L::Dutch);
    EXPECT_EQ(TextProvider::GetText("Share"), "Share");
    for (L l : {L::English, L::French, L::German, L::Japanese}) {
        app.SetLanguage(l);
        EXPECT_EQ(TextProvider::GetText("AboutConflict"), "") << static_cast<int>(l);
    }
}

TEST_F(TextLookup, JapaneseBreaksItsOwnFeedbackTextsFifteenCharactersALine) {
    NocterraApp& app = StartApp();
    app.SetLanguage(L::Japanese);
    for (const char* id : {"FeedbackRateDesc", "FeedbackContactDesc"}) {
        const int row = TextTables::IdIndex(TextTables::Table::Framework, id);
        const bool own = TextTables::OwnText(TextTables::Table::Framework, row, L::Japanese).has_value();
        const std::string text = TextProvider::GetText(id);
        if (own) {
            EXPECT_NE(text.find('\n'), std::string::npos) << id;
        } else {
            // The English fallback is shown as it is, not cut into pieces.
            app.SetLanguage(L::English);
            const std::string english = TextProvider::GetText(id);
            app.SetLanguage(L::Japanese);
            EXPECT_EQ(text, english) << id;
        }
    }
}

TEST_F(TextLookup, AnIdTheFrameworkLacksGoesUnchangedToTheAppObjectsHook) {
    StartApp();
    EXPECT_EQ(TextProvider::GetText("Solution"), "SOLUTION");
    EXPECT_EQ(TextProvider::GetText("AppName"), "Nocterra");
    EXPECT_EQ(TextProvider::GetText("solution"), "");
    EXPECT_EQ(TextProvider::GetText(""), "");
    EXPECT_EQ(TextProvider::GetText("NoSuchText"), "");
}

using TextLookupHook = CoreTest;

TEST_F(TextLookupHook, OnlyIdsOutsideTheFrameworkTableReachTheHook) {
    Boot();   // the framework's test app answers its hook with "app:" and the id
    EXPECT_EQ(TextProvider::GetText("Solution"), "app:Solution");
    EXPECT_EQ(TextProvider::GetText(""), "app:");
    EXPECT_EQ(TextProvider::GetText("Share"), "Share");
    EXPECT_EQ(TextProvider::GetText("StoreName"), "Google Play");
    // The app's name inside framework texts comes from the hook too.
    EXPECT_EQ(TextProvider::GetText("AppFeedbackSubject"), "About app:AppName");
}

TEST(TextLookupWithoutApp, FrameworkTextsInEnglishAndNothingElse) {
    EXPECT_EQ(TextProvider::GetText("SettingsTitle"), "Settings");
    EXPECT_EQ(TextProvider::GetText("Solution"), "");
}

TEST(TextProviderStatics, FormatLinkAndLanguageNames) {
    EXPECT_EQ(TextProvider::FormatLink("here"), "<color=aqua>here</color>");
    EXPECT_EQ(TextProvider::FormatLink(""), "<color=aqua></color>");
    const std::pair<L, const char*> names[] = {
        {L::Bengali, "বাংলা"}, {L::SimplifiedChinese, "中文（简体）"}, {L::TraditionalChinese, "中文（正體）"},
        {L::English, "English"}, {L::Latvian, "English"}, {L::Unknown, "English"}, {L::Spanish, "Español"},
        {L::Greek, "Ελληνική"}, {L::Korean, "한국어"}, {L::Vietnamese, "Tiếng Việt"}, {L::Thai, "ไทย"},
        {L::Norwegian, "Norsk"}, {static_cast<L>(32), "English"}, {static_cast<L>(-1), "English"},
    };
    for (const auto& [language, name] : names) EXPECT_EQ(TextProvider::GetLanguageName(language), name);
}

using TextComponent = StoriesTest;

TEST_F(TextComponent, FillsItsLabelAtItsStartAndOnReload) {
    NocterraApp& app = StartApp();
    engine::Object* o = engine::Object::Create("Title");
    auto* label = o->AddComponent<engine::Label>();
    auto* text = o->AddComponent<TextProvider>();
    text->idText = "SettingsTitle";
    EXPECT_EQ(label->text, "");
    Step();
    EXPECT_EQ(label->text, "Settings");
    label->text = "changed";
    app.SetLanguage(L::Latvian);
    TextProvider* all[] = {text};
    KelvaneLanguageTools::ReloadSceneTexts(all);
    EXPECT_EQ(label->text, "Settings");
}

TEST_F(TextComponent, AnUnsetIdShowsNothingAndNoLabelMeansNothingToDo) {
    StartApp();
    engine::Object* withLabel = engine::Object::Create("Empty");
    auto* label = withLabel->AddComponent<engine::Label>();
    label->text = "before";
    withLabel->AddComponent<TextProvider>();
    auto* bare = engine::Object::Create("Bare")->AddComponent<TextProvider>();
    bare->idText = "SettingsTitle";
    Step();
    EXPECT_EQ(label->text, "");
    EXPECT_FALSE(bare->textComponent);
    bare->UpdateText();   // nothing to fill
}

TEST_F(TextComponent, ReloadSceneTextsRefillsInArrayOrder) {
    StartApp();
    engine::Object* o = engine::Object::Create("Shared");
    auto* label = o->AddComponent<engine::Label>();
    auto* first = o->AddComponent<TextProvider>();
    auto* second = o->AddComponent<TextProvider>();
    first->idText = "Yes";
    second->idText = "No";
    TextProvider* order[] = {second, first};
    KelvaneLanguageTools::ReloadSceneTexts(order);
    EXPECT_EQ(label->text, "Yes");   // the last one filled wins
    KelvaneLanguageTools::ReloadSceneTexts({});
    EXPECT_EQ(label->text, "Yes");
}
