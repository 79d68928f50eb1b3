// tools/tablegen/Texts.h
//
// Interface text tables: texts/data/<code>.json, an object of {"<text id>": "<text>"} per
// language. Placeholders stand in braces: {A} the app's name, {S} the store's name, {E} the
// contact address, {V} the version, {Y} the current year, {link:words} words shown as a link.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Diagnostics.h"

namespace tablegen {

struct TextTableData {
    std::string path;
    int language = -1;                         // KelvaneLanguage value
    std::map<std::string, std::string> texts;  // id to text
};

Violations LoadTextTable(const std::string& path, TextTableData& out);
// Rules across the files: the English file exists and holds every id that is not derived, and
// the file of any other language holds every row that gives that language a text of its own.
Violations CheckTextTables(const std::vector<TextTableData>& tables);
std::string EmitTextTables(const std::vector<TextTableData>& tables);

} // namespace tablegen
