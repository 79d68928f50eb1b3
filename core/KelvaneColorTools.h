// core/KelvaneColorTools.h
//
// Colour texts ("2F2F2F": red, green, blue; eight digits with alpha for byte colours) to
// colour values and back, and a readable text colour for a background.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"

class KelvaneColorTools {
public:
    // Fewer than six characters, or a pair that is not hexadecimal: transparent black.
    static engine::Color StringToColor(std::string_view hex);
    // The same, telling a malformed text apart from black: none unless six hex digits lead.
    static std::optional<engine::Color> TryStringToColor(std::string_view hex);
    static engine::Color32 StringToColor32(std::string_view hex);   // eight digits, else zeros
    static std::string ColorToString(engine::Color colour);          // six upper-case digits
    static std::string Color32ToString(engine::Color32 colour);      // eight upper-case digits
    static engine::Color32 ColorToColor32(engine::Color c, uint8_t alpha);
    static engine::Color Color32ToColor(engine::Color32 c);          // alpha always 1
    static bool Color32Is0000(engine::Color32 color);
    static bool IsSameColor(engine::Color color, std::string_view colorName);
    static bool IsSameColor(engine::Color32 color, std::string_view colorName);
    // Opaque white or black, whichever reads on the background; cached per background text.
    static engine::Color GetContrastColor(std::string_view backgroundColorName);
    static int GetColorIndex(engine::Color colour, const std::vector<engine::Color>& colorList);

    static size_t ContrastCacheSize();   // entries cached so far (the cache only grows)

private:
    static engine::Color GetSuitableContrastedColor(std::string_view backgroundColorName);
};
