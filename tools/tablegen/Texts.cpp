#include "Texts.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>

#include "Emit.h"
#include "Facts.h"
#include "Json.h"
#include "Unicode.h"

namespace tablegen {

namespace {

constexpr int kEnglish = 8;

bool Contains(const std::vector<Placeholder>& list, Placeholder p) {
    return std::find(list.begin(), list.end(), p) != list.end();
}

// Checks the characters and placeholders of one text.
void CheckText(const std::string& text, const TextFacts& facts, const std::string& path, const std::string& where,
               Violations& v) {
    if (text.empty() && !facts.mayBeEmpty) v.push_back({path, where, "is empty"});
    const std::vector<char32_t> cps = CodePoints(text);
    std::vector<Placeholder> found;
    for (size_t i = 0; i < cps.size(); ++i) {
        const char32_t c = cps[i];
        if (c == U'\r') {
            if (i + 1 >= cps.size() || cps[i + 1] != U'\n')
                v.push_back({path, where, "holds a carriage return that no line feed follows"});
        } else if (c != U'\n' && (c < 0x20 || (c >= 0x7F && c < 0xA0))) {
            v.push_back({path, where, "holds a control character " + CodePointName(c)});
        } else if (c == U'<' || c == U'>') {
            v.push_back({path, where, "holds an angle bracket"});
        } else if (c == U'}') {
            v.push_back({path, where, "holds a malformed placeholder: a closing brace without an opening one"});
        } else if (c == U'{') {
            size_t end = i + 1;
            while (end < cps.size() && cps[end] != U'}' && cps[end] != U'{') ++end;
            if (end >= cps.size() || cps[end] != U'}') {
                v.push_back({path, where, "holds a malformed placeholder: a brace that is not closed"});
                return;
            }
            std::string name;
            for (size_t k = i + 1; k < end; ++k) name += static_cast<char>(cps[k] < 0x80 ? cps[k] : '?');
            std::optional<Placeholder> p;
            for (Placeholder q : {Placeholder::AppName, Placeholder::StoreName, Placeholder::Email, Placeholder::Version,
                                  Placeholder::Year})
                if (name == PlaceholderName(q)) p = q;
            if (name.starts_with("link:")) {
                if (end == i + 6) {
                    v.push_back({path, where, "holds a malformed placeholder: {link:} without words"});
                } else {
                    p = Placeholder::Link;
                    for (size_t k = i + 6; k < end; ++k)
                        if (cps[k] == U'<' || cps[k] == U'>' || cps[k] < 0x20)
                            v.push_back({path, where, "holds a malformed placeholder: its words hold mark-up"});
                }
            }
            if (!p) {
                if (!name.starts_with("link:"))
                    v.push_back({path, where, "holds the unknown placeholder {" + name + "}"});
            } else if (!Contains(facts.allowed, *p)) {
                v.push_back({path, where, "may not hold the placeholder {" + std::string(PlaceholderName(*p)) + "}"});
            } else {
                found.push_back(*p);
            }
            i = end;
        }
    }
    for (Placeholder p : facts.required)
        if (!Contains(found, p))
            v.push_back({path, where, "lacks the placeholder {" + std::string(PlaceholderName(p)) + "}"});
}

std::vector<const TextFacts*> SortedIds(TextTable table) {
    std::vector<const TextFacts*> ids;
    for (const auto& t : Texts())
        if (t.table == table) ids.push_back(&t);
    std::sort(ids.begin(), ids.end(), [](const TextFacts* a, const TextFacts* b) { return a->id < b->id; });
    return ids;
}

} // namespace

Violations LoadTextTable(const std::string& path, TextTableData& out) {
    Violations v;
    out = {};
    out.path = path;
    const std::filesystem::path p(path);
    // "<code>.json", or "<name>.<code>.json" for a test table.
    std::string code = p.stem().string();
    if (const size_t dot = code.rfind('.'); dot != std::string::npos) code = code.substr(dot + 1);
    out.language = p.extension() == ".json" ? LanguageByCode(code) : -1;
    if (out.language < 0) {
        v.push_back({path, "file", "\"" + code + "\" is not the code of a language"});
        return v;
    }
    nlohmann::json json;
    if (!ReadJson(path, json, v)) return v;
    if (!json.is_object()) {
        v.push_back({path, "table", "must be an object of text ids"});
        return v;
    }
    for (const auto& [id, value] : json.items()) {
        const std::string where = "text id " + id;
        const TextFacts* facts = FindText(id);
        if (!facts) {
            v.push_back({path, where, "is not a known text id"});
            continue;
        }
        if (facts->derived) {
            v.push_back({path, where, "is made in code; no data file holds it"});
            continue;
        }
        if (out.language != kEnglish &&
            std::find(facts->ownLanguages.begin(), facts->ownLanguages.end(), out.language) == facts->ownLanguages.end()) {
            v.push_back({path, where, "has no text of its own in " + std::string(Language(out.language).member) +
                                          "; it shows the English text"});
            continue;
        }
        if (!value.is_string()) {
            v.push_back({path, where, "must be a text"});
            continue;
        }
        const std::string text = value.get<std::string>();
        CheckText(text, *facts, path, where, v);
        out.texts.emplace(id, text);
    }
    return v;
}

Violations CheckTextTables(const std::vector<TextTableData>& tables) {
    Violations v;
    const TextTableData* english = nullptr;
    for (const auto& t : tables)
        if (t.language == kEnglish) english = &t;
    if (!english) {
        v.push_back({"en.json", "file", "the English text table is missing"});
        return v;
    }
    for (const auto& f : Texts())
        if (!f.derived && !english->texts.contains(f.id))
            v.push_back({english->path, "text id " + f.id, "is missing: every id has an English text"});
    // A language that has a file has a cell in every row that gives it a text of its own;
    // otherwise that row would silently show the English text in it.
    for (const auto& t : tables) {
        if (t.language < 0 || t.language == kEnglish) continue;
        for (const auto& f : Texts()) {
            if (f.derived || t.texts.contains(f.id)) continue;
            if (std::find(f.ownLanguages.begin(), f.ownLanguages.end(), t.language) == f.ownLanguages.end()) continue;
            v.push_back({t.path, "text id " + f.id,
                         "is missing: " + std::string(Language(t.language).member) + " has a text of its own in this row"});
        }
    }
    return v;
}

std::string EmitTextTables(const std::vector<TextTableData>& tables) {
    std::ostringstream o;
    o << "// Generated by tablegen from texts/data; do not edit.\n"
      << "#include <algorithm>\n#include <string_view>\n\n"
      << "#include \"texts/data/TextTables.h\"\n\n"
      << "namespace TextTables {\n\nnamespace {\n"
      << "using namespace std::string_view_literals;\n\n"
      << "struct Cell {\n    std::string_view text;\n    bool present;\n};\n";
    for (TextTable table : {TextTable::Framework, TextTable::Product}) {
        const char* name = table == TextTable::Framework ? "Framework" : "Product";
        const auto ids = SortedIds(table);
        o << "\n// " << name << " ids, sorted.\nconstexpr std::string_view k" << name << "Ids[] = {\n";
        for (const auto* f : ids) o << "    " << CppLiteral(f->id) << ",\n";
        o << "};\n";
        std::vector<std::string> perLanguage(kLanguageCount, "nullptr");
        for (const auto& t : tables) {
            const std::string array = std::string("k") + name + "_" + std::string(Language(t.language).code);
            bool any = false;
            std::ostringstream cells;
            for (const auto* f : ids) {
                auto it = t.texts.find(f->id);
                if (it == t.texts.end()) {
                    cells << "    {{}, false},\n";
                } else {
                    cells << "    {" << CppLiteral(it->second) << ", true},   // " << CppComment(f->id) << "\n";
                    any = true;
                }
            }
            if (!any) continue;
            o << "constexpr Cell " << array << "[] = {\n" << cells.str() << "};\n";
            perLanguage[static_cast<size_t>(t.language)] = array;
        }
        o << "constexpr const Cell* k" << name << "Cells[" << kLanguageCount << "] = {\n";
        for (int l = 0; l < kLanguageCount; ++l) o << "    " << perLanguage[static_cast<size_t>(l)] << ",\n";
        o << "};\n";
    }
    o << R"(
std::span<const std::string_view> IdsOf(Table table) {
    if (table == Table::Framework) return kFrameworkIds;
    return kProductIds;
}
} // namespace

int IdIndex(Table table, std::string_view id) {
    const auto ids = IdsOf(table);
    const auto it = std::lower_bound(ids.begin(), ids.end(), id);
    return (it != ids.end() && *it == id) ? static_cast<int>(it - ids.begin()) : -1;
}

std::optional<std::string_view> OwnText(Table table, int idIndex, KelvaneLanguage language) {
    const int l = static_cast<int>(language);
    if (idIndex < 0 || static_cast<size_t>(idIndex) >= IdsOf(table).size() || l < 0 || l >= )"
      << kLanguageCount << R"()
        return std::nullopt;
    const Cell* cells = (table == Table::Framework ? kFrameworkCells : kProductCells)[l];
    if (!cells || !cells[idIndex].present) return std::nullopt;
    return cells[idIndex].text;
}

} // namespace TextTables
)";
    return o.str();
}

} // namespace tablegen
