#include "texts/TextProvider.h"

#include <ctime>

#include "core/KelvaneApp.h"
#include "core/KelvaneHooks.h"
#include "core/KelvaneTools.h"
#include "engine/ui/Label.h"
#include "texts/data/TextTables.h"

namespace {

using TextTables::Table;

KelvaneLanguage CurrentLanguage() {
    auto app = KelvaneApp::Instance();
    return app ? app->Language() : KelvaneLanguage::English;
}

// The language's own text of the row, else the English one.
std::string_view RowText(int row, KelvaneLanguage language) {
    if (auto own = TextTables::OwnText(Table::Framework, row, language)) return *own;
    return TextTables::OwnText(Table::Framework, row, KelvaneLanguage::English).value_or(std::string_view());
}

int CurrentYear() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

// Fills the placeholders of a framework text: {A} the app's name through the app object's
// hook, {S} the store, {E} the contact address, {V} the version, {Y} this year, {link:words}
// the words as a link. The tables' texts are checked at build time, so every brace opens one.
std::string Compose(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t open = text.find('{', pos);
        if (open == std::string_view::npos) break;
        const size_t close = text.find('}', open);
        if (close == std::string_view::npos) break;
        out.append(text.substr(pos, open - pos));
        const std::string_view name = text.substr(open + 1, close - open - 1);
        auto app = KelvaneApp::Instance();
        if (name == "A") out += app ? app->GetAppText("AppName") : std::string();
        else if (name == "S") out += TextProvider::storeName;
        else if (name == "E") out += TextProvider::GetText("AppEmail");
        else if (name == "V") out += app ? app->Version() : std::string();
        else if (name == "Y") out += std::to_string(CurrentYear());
        else if (name.starts_with("link:")) out += TextProvider::FormatLink(name.substr(5));
        pos = close + 1;
    }
    out.append(text.substr(pos));
    return out;
}

constexpr const char* kLanguageNames[] = {
    "বাংলা", "Български", "Català", "中文（简体）", "中文（正體）", "Hrvatski", "Čeština", "Nederlands",
    "English", "Français", "Deutsch", "Ελληνική", "हिन्दी", "Magyar", "Bahasa Indonesia", "Italiano",
    "日本語", "한국어", "English", "Norsk", "Polski", "Português", "Română", "Русский",
    "Srpski", "Slovenčina", "Español", "ไทย", "Türkçe", "Українська", "English", "Tiếng Việt",
};

} // namespace

std::string TextProvider::GetText(std::string_view idText) {
    const KelvaneLanguage language = CurrentLanguage();
    const int row = TextTables::IdIndex(Table::Framework, idText);
    if (row < 0) {
        auto app = KelvaneApp::Instance();
        return app ? app->GetAppText(std::string(idText)) : std::string();
    }
    if (idText == "StoreName") return std::string(storeName);
    const std::optional<std::string_view> own = TextTables::OwnText(Table::Framework, row, language);
    std::string text = Compose(own ? *own : RowText(row, KelvaneLanguage::English));
    // Japanese breaks its own two long feedback texts, 15 characters a line (an English text
    // shown in its place stays whole).
    if (own && language == KelvaneLanguage::Japanese && (idText == "FeedbackRateDesc" || idText == "FeedbackContactDesc"))
        text = KelvaneTools::FormatChineseOrJapaneseText(text, 15);
    return text;
}

std::string TextProvider::FormatLink(std::string_view text) {
    return "<color=aqua>" + std::string(text) + "</color>";
}

std::string TextProvider::GetLanguageName(KelvaneLanguage language) {
    const int i = static_cast<int>(language);
    if (i < 0 || i >= static_cast<int>(std::size(kLanguageNames))) return "English";
    return kLanguageNames[i];
}

void TextProvider::Awake() { textComponent = engine::Ref<engine::Label>(GetComponent<engine::Label>()); }

void TextProvider::Start() { UpdateText(); }

void TextProvider::UpdateText() {
    if (engine::Label* label = textComponent.Get()) label->text = GetText(idText);
}

namespace {
// The framework's records (about rows, app records) take their texts from this lookup.
[[maybe_unused]] const bool kTextHooksRegistered = [] {
    KelvaneHooks::Register().text = [](std::string_view id) { return TextProvider::GetText(id); };
    KelvaneHooks::Register().link = [](std::string_view text) { return TextProvider::FormatLink(text); };
    return true;
}();
} // namespace
