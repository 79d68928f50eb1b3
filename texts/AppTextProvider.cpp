#include "core/KelvaneLanguage.h"
#include "texts/AppTextProvider.h"

#include "core/KelvaneApp.h"
#include "engine/text/Utf16.h"
#include "texts/KelvaneLanguageTools.h"
#include "texts/TextProvider.h"
#include "texts/data/TextTables.h"

namespace {

using TextTables::Table;
using L = KelvaneLanguage;

KelvaneLanguage CurrentLanguage() {
    auto app = KelvaneApp::Instance();
    return app ? app->Language() : L::English;
}

// The row's text in the language, else its English text; empty for an id without a row.
std::string RowText(std::string_view id, KelvaneLanguage language) {
    const int row = TextTables::IdIndex(Table::Product, id);
    if (row < 0) return {};
    if (auto own = TextTables::OwnText(Table::Product, row, language)) return std::string(*own);
    return std::string(TextTables::OwnText(Table::Product, row, L::English).value_or(std::string_view()));
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
    return text;
}

// The word after a count in the languages whose nouns take another form after 2-4 and after 5
// or more ("182 historie", "185 historii"): chosen by the language's plural rules (ICU).
const char* SlavicCountWord(const char* code, int number, const char* one, const char* few, const char* many) {
    const std::string category = engine::PluralCategory(number, code);
    if (category == "one") return one;
    if (category == "few") return few;
    return many;
}

const char* StoryCountWord(KelvaneLanguage language, int number) {
    switch (language) {
    case L::Bulgarian: return " истории";
    case L::SimplifiedChinese: return "个故事";
    case L::TraditionalChinese: return "個故事";
    case L::Croatian: {
        const int r = number % 10;   // the remainder of truncating division, as written
        if (r == 1) return " zagonetka";
        if (r >= 2 && r <= 4) return " zagonetke";
        return " zagonetki";
    }
    case L::Czech: return SlavicCountWord("cs", number, " příběh", " příběhy", " příběhů");
    case L::Dutch: return " verhalen";
    case L::French: return " histoires";
    case L::German: return " Geschichten";
    case L::Greek: return " Ιστορίες";
    case L::Hungarian: return " történetet";
    case L::Indonesian: return " cerita";
    case L::Italian: return " storie";
    case L::Japanese: return "個のストーリー";
    case L::Korean: return "이야기";
    case L::Norwegian: return " Historier";
    case L::Polish: return SlavicCountWord("pl", number, " historia", " historie", " historii");
    case L::Portuguese: return " histórias";
    case L::Romanian: return " povești";
    case L::Russian: return SlavicCountWord("ru", number, " загадка", " загадки", " загадок");
    case L::Serbian: return SlavicCountWord("sr", number, " prica", " price", " prica");
    case L::Slovak: return SlavicCountWord("sk", number, " príbeh", " príbehy", " príbehov");
    case L::Spanish: return " historias";
    case L::Thai: return " เรื่อง";
    case L::Turkish: return " hikaye";
    case L::Ukrainian: return SlavicCountWord("uk", number, " історія", " історії", " історій");
    case L::Vietnamese: return " câu chuyện";
    default: return " stories";   // English and every language the product does not offer
    }
}

} // namespace

std::string AppTextProvider::GetAppSpecificText(std::string_view idText) {
    const KelvaneLanguage language = CurrentLanguage();
    if (idText == "AppName") return "Nocterra";
    if (idText == "FeedbackTitle") return ReplaceAll(RowText(idText, language), "{A}", TextProvider::GetText("AppName"));
    if (idText == "Solution")   // upper-cased by the language's own rules (Greek capitals drop their accents)
        return engine::ToUpper(RowText("ShareSolution", language),
                               KelvaneLanguageTools::LanguageToString(language, "en").c_str());
    if (idText.size() == 11 && idText.starts_with("HowToTitle") && idText[10] >= '1' && idText[10] <= '4')
        return RowText("HowToTitle", language) + " (" + idText[10] + "/4)";
    if (idText == "AboutButton") return TextProvider::GetText("AboutTitle");
    if (idText == "SuggestSend") return TextProvider::GetText("FeedbackContact");
    if (idText == "SuggestTitle") return RowText("SuggestThumb", language);
    if (idText == "AppsTitle") return RowText("AppsButton", language);
    // The credits of these two languages are empty on purpose: the about screen then has no
    // thanks row.
    if (idText == "AboutThanks" && (language == L::Croatian || language == L::Spanish)) return {};
    return RowText(idText, language);
}

std::string AppTextProvider::GetNumberOfStories(int number) {
    return std::to_string(number) + StoryCountWord(CurrentLanguage(), number);
}
