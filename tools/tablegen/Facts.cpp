#include "Facts.h"

#include <array>
#include <initializer_list>
#include <string_view>

namespace tablegen {

const std::vector<GroupRange>& StoryGroups() {
    static const std::vector<GroupRange> groups = {
        {0, 15}, {16, 33}, {34, 49}, {50, 64}, {65, 80}, {81, 94}, {95, 109},
        {110, 124}, {125, 140}, {141, 155}, {156, 169}, {170, 183}, {184, 196}, {197, 210},
    };
    return groups;
}

const std::vector<StoryTableFacts>& StoryTables() {
    static const std::vector<StoryTableFacts> tables = {
        {"en", "English", 209, 210, {1, 23}, {15, 17, 16, 15, 16, 14, 15, 15, 16, 15, 14, 14, 13, 14}},
        {"es", "Spanish", 211, 210, {}, {16, 18, 16, 15, 16, 14, 15, 15, 16, 15, 14, 14, 13, 14}},
        {"pt", "Portuguese", 208, 210, {23, 127, 169}, {16, 17, 16, 15, 16, 14, 15, 15, 15, 15, 13, 14, 13, 14}},
        {"it", "Italian", 210, 210, {1}, {15, 18, 16, 15, 16, 14, 15, 15, 16, 15, 14, 14, 13, 14}},
        {"pl", "Polish", 182, 183, {1, 18}, {15, 17, 16, 15, 16, 14, 15, 15, 16, 15, 14, 14}},
        {"fr", "French", 207, 210, {1, 18, 23, 129}, {15, 16, 16, 15, 16, 14, 15, 15, 15, 15, 14, 14, 13, 14}},
        {"cs", "Czech", 123, 124, {1, 23}, {15, 17, 16, 15, 16, 14, 15, 15}},
        {"de", "German", 153, 155, {1, 23, 129}, {15, 17, 16, 15, 16, 14, 15, 15, 15, 15}},
        {"vi", "Vietnamese", 63, 64, {1, 23}, {15, 17, 16, 15}},
        {"ko", "Korean", 104, 109, {1, 18, 23, 92, 101, 108}, {15, 16, 16, 15, 16, 13, 13}},
        {"ro", "Romanian", 108, 109, {1, 23}, {15, 17, 16, 15, 16, 14, 15}},
        {"sr", "Serbian", 92, 94, {1, 18, 23}, {15, 16, 16, 15, 16, 14}},
        {"nl", "Dutch", 123, 124, {1, 23}, {15, 17, 16, 15, 16, 14, 15, 15}},
        {"tr", "Turkish", 151, 155, {1, 10, 18, 23, 129}, {14, 16, 16, 15, 16, 14, 15, 15, 15, 15}},
        {"th", "Thai", 147, 155, {1, 17, 18, 23, 50, 108, 112, 124, 129}, {15, 15, 16, 14, 16, 14, 14, 13, 15, 15}},
        {"ru", "Russian", 209, 210, {1, 23}, {15, 17, 16, 15, 16, 14, 15, 15, 16, 15, 14, 14, 13, 14}},
        {"hu", "Hungarian", 138, 140, {1, 23, 129}, {15, 17, 16, 15, 16, 14, 15, 15, 15}},
        {"uk", "Ukrainian", 193, 196, {1, 18, 23, 129}, {15, 16, 16, 15, 16, 14, 15, 15, 15, 15, 14, 14, 13}},
        {"zhHans", "SimplifiedChinese", 122, 124, {1, 2, 23}, {14, 17, 16, 15, 16, 14, 15, 15}},
        {"zhHant", "TraditionalChinese", 62, 64, {1, 2, 23}, {14, 17, 16, 15}},
        {"sk", "Slovak", 137, 139, {1, 23, 129}, {15, 17, 16, 15, 16, 14, 15, 15, 14}},
        {"bg", "Bulgarian", 180, 183, {1, 23, 35, 129}, {15, 17, 15, 15, 16, 14, 15, 15, 15, 15, 14, 14}},
        {"no", "Norwegian", 121, 124, {1, 18, 23, 80}, {15, 16, 16, 15, 15, 14, 15, 15}},
        {"ja", "Japanese", 91, 94, {1, 18, 23, 83}, {15, 16, 16, 15, 16, 13}},
        {"hr", "Croatian", 63, 64, {1, 23}, {15, 17, 16, 15}},
        {"el", "Greek", 92, 94, {1, 23, 68}, {15, 17, 16, 15, 15, 14}},
        {"id", "Indonesian", 123, 124, {1, 23}, {15, 17, 16, 15, 16, 14, 15, 15}},
    };
    return tables;
}

const StoryTableFacts* FindStoryTable(std::string_view code) {
    for (const auto& t : StoryTables())
        if (t.code == code) return &t;
    return nullptr;
}

namespace {
constexpr CharRange Char(char32_t c) { return {c, c}; }
constexpr CharRange Chars(char32_t first, char32_t last) { return {first, last}; }

// Printable Basic Latin, which every table's repertoire holds, then the letters of the
// language, each a range of its own, then its marks.
std::vector<CharRange> Repertoire(std::u32string_view letters, std::initializer_list<CharRange> marks) {
    std::vector<CharRange> out = {{0x20, 0x7E}};
    for (const char32_t c : letters) out.push_back(Char(c));
    out.insert(out.end(), marks.begin(), marks.end());
    return out;
}

struct TableRepertoire {
    std::string_view code;
    std::vector<CharRange> ranges;
};
} // namespace

const std::vector<CharRange>* FindRepertoire(std::string_view code) {
    static const std::vector<TableRepertoire> repertoires = {
        // English: é, the typographic apostrophe, the two typographic double quotes, the em dash.
        {"en", Repertoire(U"é", {Char(U'—'), Char(U'’'), Chars(U'“', U'”')})},
        // Spanish: its letters, the opening ¡ and ¿, the ordinal º, typographic double quotes.
        {"es", Repertoire(U"ÁÉÍÑÓÚÜáéíñóúü", {Char(U'¡'), Char(U'¿'), Char(U'º'), Chars(U'“', U'”')})},
        // Portuguese: its letters, the ordinal º, the typographic apostrophe and double quotes.
        {"pt", Repertoire(U"ÀÁÂÃÇÉÊÍÓÔÕÚàáâãçéêíóôõú", {Char(U'º'), Char(U'’'), Chars(U'“', U'”')})},
        // Italian: its letters, the en dash, the typographic apostrophe and double quotes, €.
        {"it", Repertoire(U"ÀÈÉÌÍÎÒÓÙÚàèéìíîòóùú", {Char(U'–'), Char(U'’'), Chars(U'“', U'”'), Char(U'€')})},
        // French: its letters, « », the en dash, typographic apostrophes and double quotes, €.
        {"fr", Repertoire(U"ÀÂÆÇÈÉÊËÎÏÔŒÙÛÜŸàâæçèéêëîïôœùûüÿ",
                          {Char(U'«'), Char(U'»'), Char(U'–'), Chars(U'‘', U'’'), Chars(U'“', U'”'), Char(U'€')})},
        // Romanian: its letters with the comma below (never the cedilla), „ ” and “, the apostrophe.
        {"ro", Repertoire(U"ÂÎâîĂăȘșȚț", {Char(U'’'), Chars(U'“', U'”'), Char(U'„')})},
        // Polish: its letters, “ ” and „, the ellipsis; no apostrophe.
        {"pl", Repertoire(U"ÓóĄąĆćĘęŁłŃńŚśŹźŻż", {Chars(U'“', U'”'), Char(U'„'), Char(U'…')})},
        // Czech: its letters, typographic double quotes (never the low opening mark).
        {"cs", Repertoire(U"ÁÉÍÓÚÝáéíóúýČčĎďĚěŇňŘřŠšŤťŮůŽž", {Chars(U'“', U'”')})},
        // Slovak: its letters, „ “ and ”, the en dash.
        {"sk", Repertoire(U"ÁÄÉÍÓÔÚÝáäéíóôúýČčĎďĹĺĽľŇňŔŕŠšŤťŽž", {Char(U'–'), Chars(U'“', U'”'), Char(U'„')})},
        // Serbian: unaccented Latin letters only, and typographic double quotes.
        {"sr", Repertoire(U"", {Chars(U'“', U'”')})},
        // Croatian: its letters, typographic double quotes.
        {"hr", Repertoire(U"ĆćČčĐđŠšŽž", {Chars(U'“', U'”')})},
        // Russian: the Cyrillic alphabet with Ё, « », the em dash.
        {"ru", Repertoire(U"Ёё", {Chars(U'А', U'я'), Char(U'«'), Char(U'»'), Char(U'—')})},
        // Ukrainian: its alphabet (no Ё, Ъ, Ы, Э), the apostrophe ’, typographic double quotes.
        {"uk", Repertoire(U"ЄІЇҐєіїґЬьЮЯюя", {Chars(U'А', U'Щ'), Chars(U'а', U'щ'), Char(U'’'), Chars(U'“', U'”')})},
        // Bulgarian: its alphabet (with Ъ and the pronoun ѝ; no Ё, Ы, Э), „ and “.
        {"bg", Repertoire(U"ЬьЮЯюяѝ", {Chars(U'А', U'Ъ'), Chars(U'а', U'ъ'), Char(U'“'), Char(U'„')})},
        // Greek: the monotonic alphabet with its accented vowels, the apostrophe ’, “ ”, €.
        {"el", Repertoire(U"ΆΈΉΊΌ", {Chars(U'Ύ', U'Ρ'), Chars(U'Σ', U'ώ'), Char(U'’'), Chars(U'“', U'”'), Char(U'€')})},
        // German: its umlauts, ß and é, “ ” (never the low opening mark), ‘ ’, €.
        {"de", Repertoire(U"ÄÖÜäöüßé", {Chars(U'‘', U'’'), Chars(U'“', U'”'), Char(U'€')})},
        // Dutch: its accented letters, typographic single and double quotes, €.
        {"nl", Repertoire(U"ÉÈËÏÖÜáéèëíïóöúü", {Chars(U'‘', U'’'), Chars(U'“', U'”'), Char(U'€')})},
        // Norwegian: æ ø å and é, « » and “ ”.
        {"no", Repertoire(U"ÆØÅæøåé", {Char(U'«'), Char(U'»'), Chars(U'“', U'”')})},
        // Hungarian: its letters with the double acute, „ and ”.
        {"hu", Repertoire(U"ÁÉÍÓÖÚÜáéíóöúüŐőŰű", {Char(U'”'), Char(U'„')})},
        // Turkish: its letters with the dotless ı and dotted İ, the circumflex vowels, ’, “ ”, ₺.
        {"tr", Repertoire(U"ÇÖÜçöüâîûĞğİıŞş", {Char(U'’'), Chars(U'“', U'”'), Char(U'₺')})},
        // Indonesian: unaccented Latin letters only, and typographic double quotes.
        {"id", Repertoire(U"", {Chars(U'“', U'”')})},
        // Traditional Chinese: the unified ideographs, the middle dot of foreign names, the
        // ideographic comma and full stop, 「」『』, fullwidth ！（），：；？ and “ ”.
        {"zhHant", Repertoire(U"·、。「」『』！（），：；？", {Chars(U'一', U'鿿'), Chars(U'“', U'”')})},
        // Simplified Chinese: the unified ideographs, the middle dot, 、。《》, fullwidth ！（），：；？,
        // “ ”, the em dash and the ellipsis.
        {"zhHans", Repertoire(U"·、。《》！（），：；？", {Chars(U'一', U'鿿'), Chars(U'“', U'”'), Char(U'—'), Char(U'…')})},
        // Korean: the Hangul syllables, typographic quotes and the ellipsis (Latin letters only in
        // the game's name, which Basic Latin covers).
        {"ko", Repertoire(U"", {Chars(U'가', U'힣'), Chars(U'‘', U'’'), Chars(U'“', U'”'), Char(U'…')})},
        // Japanese: the ideographs with 々, hiragana, katakana with ー and ・, 、。「」『』 and
        // fullwidth ！（）：？.
        {"ja", Repertoire(U"々、。「」『』！（）：？・ー", {Chars(U'一', U'鿿'), Chars(U'ぁ', U'ゖ'), Chars(U'ァ', U'ヺ')})},
        // Thai: the consonants, vowels, tone marks and digits of the Thai block (without its
        // unassigned gap), typographic double quotes and the ellipsis.
        {"th", Repertoire(U"", {Chars(U'\u0E01', U'\u0E3A'), Chars(U'\u0E3F', U'\u0E5B'), Chars(U'“', U'”'), Char(U'…')})},
        // Vietnamese: the precomposed letters only (a base letter with a combining mark is not
        // one of them), đ Đ, typographic double quotes.
        {"vi", Repertoire(U"ÀÁÂÃÈÉÊÌÍÒÓÔÕÙÚÝàáâãèéêìíòóôõùúýĂăĐđĨĩŨũƠơƯư",
                          {Chars(U'\u1EA0', U'\u1EF9'), Chars(U'“', U'”')})},
    };
    for (const auto& r : repertoires)
        if (r.code == code) return &r.ranges;
    return nullptr;
}

bool InRepertoire(const std::vector<CharRange>& repertoire, char32_t c) {
    for (const auto& r : repertoire)
        if (c >= r.first && c <= r.last) return true;
    return false;
}

bool HasUnbrokenTitles(std::string_view code) { return code == "zhHans" || code == "zhHant" || code == "ja"; }

const std::vector<SharedTitle>& SharedTitles() {
    static const std::vector<SharedTitle> shared = {{"uk", 4, 30}, {"sk", 68, 97}};
    return shared;
}

namespace {
constexpr std::array<LanguageFacts, kLanguageCount> kLanguages = {{
    {"Bengali", "bn"}, {"Bulgarian", "bg"}, {"Catalan", "ca"}, {"SimplifiedChinese", "zhHans"},
    {"TraditionalChinese", "zhHant"}, {"Croatian", "hr"}, {"Czech", "cs"}, {"Dutch", "nl"},
    {"English", "en"}, {"French", "fr"}, {"German", "de"}, {"Greek", "el"}, {"Hindi", "hi"},
    {"Hungarian", "hu"}, {"Indonesian", "id"}, {"Italian", "it"}, {"Japanese", "ja"}, {"Korean", "ko"},
    {"Latvian", ""}, {"Norwegian", "no"}, {"Polish", "pl"}, {"Portuguese", "pt"}, {"Romanian", "ro"},
    {"Russian", "ru"}, {"Serbian", "sr"}, {"Slovak", "sk"}, {"Spanish", "es"}, {"Thai", "th"},
    {"Turkish", "tr"}, {"Ukrainian", "uk"}, {"Unknown", ""}, {"Vietnamese", "vi"},
}};

constexpr int kEnglish = 8;
constexpr int kLatvian = 18;
constexpr int kUnknown = 30;
constexpr int kBengali = 0;
constexpr int kCatalan = 2;
constexpr int kHindi = 12;

// A language set written as codes: "all" (every table language), "all-but a b c", "only a b c"
// or "none". The framework's table languages are every value but English, Latvian and Unknown;
// the product's leave out Bengali, Catalan and Hindi as well.
std::vector<int> Languages(TextTable table, std::string_view set) {
    auto inTable = [table](int l) {
        if (l == kEnglish || l == kLatvian || l == kUnknown) return false;
        if (table == TextTable::Product && (l == kBengali || l == kCatalan || l == kHindi)) return false;
        return true;
    };
    auto codes = [](std::string_view list) {
        std::vector<int> out;
        size_t pos = 0;
        while (pos < list.size()) {
            size_t end = list.find(' ', pos);
            if (end == std::string_view::npos) end = list.size();
            if (end > pos) out.push_back(LanguageByCode(list.substr(pos, end - pos)));
            pos = end + 1;
        }
        return out;
    };
    auto contains = [](const std::vector<int>& v, int l) {
        for (int x : v)
            if (x == l) return true;
        return false;
    };
    std::vector<int> out;
    if (set == "none") return out;
    if (set.starts_with("only ")) return codes(set.substr(5));
    const std::vector<int> except = set.starts_with("all-but ") ? codes(set.substr(8)) : std::vector<int>{};
    for (int l = 0; l < kLanguageCount; ++l)
        if (inTable(l) && !contains(except, l)) out.push_back(l);
    return out;
}

using P = Placeholder;
constexpr auto F = TextTable::Framework;
constexpr auto R = TextTable::Product;

TextFacts Text(std::string id, TextTable table, std::string_view languages, std::vector<P> allowed = {},
               std::vector<P> required = {}) {
    return {std::move(id), table, false, Languages(table, languages), std::move(allowed), std::move(required), false};
}

TextFacts Derived(std::string id, TextTable table) { return {std::move(id), table, true, {}, {}, {}, false}; }

std::vector<TextFacts> MakeTexts() {
    const char* chooserStock = "only bn bg ca zhHans hi id ja ko ru sr sk es th tr uk";
    std::vector<TextFacts> t = {
        // The framework's table.
        Text("AboutTitle", F, "all"),
        Text("AboutCopyright", F, "none", {P::AppName, P::Version, P::Year}, {P::AppName, P::Version, P::Year}),
        Text("AboutHelpUs", F, "all", {P::Email}, {P::Email}),
        Text("AboutThisAppUses", F, "all-but bn cs hi id th"),
        Text("AboutContentOpenSans", F, "only ru"),
        Text("AboutContentSarabun", F, "only ru"),
        Text("AboutContentRoboto", F, "only ru"),
        Text("AboutViewDetails", F, "only ru"),
        Text("AboutWarranty", F, "only ja ru es"),
        Text("AboutConflict", F, "only ru es"),
        Text("CopyLogToClipboard", F, "only es", {P::Link}, {P::Link}),
        Text("LogCopiedToClipboard", F, "only ja es"),
        Text("AppEmail", F, "none"),
        Text("AppFeedbackSubject", F, "all", {P::AppName}),
        Derived("StoreName", F),
        Text("FeedbackRate", F, "all"),
        Text("FeedbackRateDesc", F, "all", {P::StoreName, P::AppName}),
        Text("FeedbackContact", F, "all"),
        Text("FeedbackContactDesc", F, "all"),
        Text("SettingsTitle", F, "all"),
        Text("SettingsLanguage", F, "all-but fr"),
        Text("Share", F, "all-but nl no sr sk th"),
        Text("Yes", F, "all"),
        Text("No", F, "all-but ca it es"),
        Text("IosToastTitle", F, "none"),
        Text("AppNameNocterra", F, "none"),
        Text("AppDescNocterra", F, "all-but bn bg ca hr el hi ja ko sk vi"),
        Text("ColorStock", F, chooserStock),
        Text("ColorUser", F, "all-but hr el vi"),
        Text("SoundStock", F, chooserStock),
        Text("SoundUser", F, "all-but hr el vi"),
        Text("SoundUserAdd", F, "all-but hr el hu vi"),
        Text("ErrorBadFormat", F, "all-but zhHant hr el hi hu ko th vi"),
    };
    for (const char* app : {"Sablewind", "Marlpit", "Gorseway", "Kestrelon", "Wrenfold", "Oxbowline", "Quillmark",
                            "Rookery", "Velloria"}) {
        t.push_back(Text(std::string("AppName") + app, F, "all"));
        t.push_back(Text(std::string("AppDesc") + app, F, "all"));
    }
    const std::vector<TextFacts> product = {
        Text("ShareSolution", R, "all-but fr"),
        Derived("Solution", R),
        Text("CheckAsSolved", R, "all"),
        Text("Solved", R, "all"),
        Text("Unsolved", R, "all"),
        Text("Status", R, "all-but nl de id no pl sr"),
        Text("Difficulty", R, "all"),
        Text("Easy", R, "all"),
        Text("Normal", R, "all-but de id no pt es tr"),
        Text("Hard", R, "all"),
        Text("ChildSafe", R, "all-but ko"),
        Text("ChildSafeActive", R, "all-but ko"),
        Text("Close", R, "all"),
        Text("Help", R, "all-but nl"),
        Text("HowToTitle", R, "all"),
        Derived("HowToTitle1", R),
        Derived("HowToTitle2", R),
        Derived("HowToTitle3", R),
        Derived("HowToTitle4", R),
        Text("Help1", R, "all"),
        Text("Help2", R, "all"),
        Text("Help3", R, "all"),
        Text("Help4", R, "all"),
        Text("SuggestThumb", R, "only it pt ru es"),
        Derived("SuggestTitle", R),
        Text("SuggestDesc", R, "only it pt ru es"),
        Derived("SuggestSend", R),
        Text("SuggestSubject", R, "only pt es"),
        Text("SuggestBody", R, "only pt es"),
        Text("FeedbackTitle", R, "all", {P::AppName}),
        Derived("AboutButton", R),
        Text("AboutThanks", R, "all-but hr es"),
        Text("AppsThumb", R, "only es"),
        Text("AppsButton", R, "only ru es"),
        Derived("AppsTitle", R),
        Text("AppsSectionSolo", R, "only ru es"),
        Text("AppsSectionGroup", R, "only ru es"),
        Text("AppsSectionTools", R, "only ru es"),
        Text("TextBand1title", R, "all"),
        Text("TextBand1desc", R, "all"),
        Text("TextBand2title", R, "all"),
        Text("TextBand2desc", R, "all"),
        Text("TextBand3title", R, "all"),
        Text("TextBand3desc", R, "all"),
        Derived("AppName", R),
    };
    t.insert(t.end(), product.begin(), product.end());
    for (auto& f : t)
        if (f.id == "AboutConflict") f.mayBeEmpty = true;   // English has no clause of its own
    return t;
}
} // namespace

const LanguageFacts& Language(int value) { return kLanguages[static_cast<size_t>(value)]; }

int LanguageByCode(std::string_view code) {
    if (code.empty()) return -1;
    for (int i = 0; i < kLanguageCount; ++i)
        if (kLanguages[static_cast<size_t>(i)].code == code) return i;
    return -1;
}

const std::vector<TextFacts>& Texts() {
    static const std::vector<TextFacts> texts = MakeTexts();
    return texts;
}

const TextFacts* FindText(std::string_view id) {
    for (const auto& t : Texts())
        if (t.id == id) return &t;
    return nullptr;
}

std::string_view PlaceholderName(Placeholder p) {
    switch (p) {
    case Placeholder::AppName: return "A";
    case Placeholder::StoreName: return "S";
    case Placeholder::Email: return "E";
    case Placeholder::Version: return "V";
    case Placeholder::Year: return "Y";
    case Placeholder::Link: return "link";
    }
    return "";
}

} // namespace tablegen
