// engine/text/RichText.h
//
// The colour mark-up of labels that enable rich text: "<color=NAME>...</color>" and
// "<color=#RRGGBB>" / "<color=#RRGGBBAA>", nestable. A tag that is not well formed, and a
// closing tag without an opening one, stay in the text as written.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"

namespace engine {

struct TextSpan {
    std::string text;
    Color color;
    bool operator==(const TextSpan&) const = default;
};

// Splits marked-up text into spans of one colour; text outside any tag takes `base`. A tag's
// alpha is multiplied by the base alpha. Empty spans are left out.
std::vector<TextSpan> ParseRichText(std::string_view text, Color base);

// A colour name of the mark-up ("aqua", "red", ...) or "#RRGGBB[AA]"; none when unknown.
std::optional<Color> ParseMarkupColor(std::string_view value);

} // namespace engine
