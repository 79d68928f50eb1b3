// texts/data/TextTables.h
//
// The interface text tables as constant data, generated at build time from texts/data/<code>.json
// (see tools/tablegen). Ids match exactly (ordinal, case-sensitive); a language without a text
// of its own in a row has no cell there, and the caller takes the English one.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "core/KelvaneLanguage.h"

namespace TextTables {

enum class Table { Framework, Product };

// The position of the id in the table, or -1 when the table has no such row.
int IdIndex(Table table, std::string_view id);
// The language's own text in that row; none when it has none (and always for a row that the
// code derives).
std::optional<std::string_view> OwnText(Table table, int idIndex, KelvaneLanguage language);

} // namespace TextTables
