#include <gtest/gtest.h>

#include "core/KelvaneColorTools.h"

using engine::Color;
using engine::Color32;

TEST(KelvaneColorTools, StringToColorReadsSixHexDigits) {
    struct Case { const char* text; Color want; };
    const Case cases[] = {
        {"2F2F2F", {47 / 255.f, 47 / 255.f, 47 / 255.f, 1}},
        {"2f2f2f", {47 / 255.f, 47 / 255.f, 47 / 255.f, 1}},
        {"2F2F2F80", {47 / 255.f, 47 / 255.f, 47 / 255.f, 1}},   // characters after the sixth are ignored
        {"2F2F2", {0, 0, 0, 0}},                                 // shorter than six: transparent black
        {"", {0, 0, 0, 0}},
        {"zz2F2F", {0, 0, 0, 0}},                                // not hexadecimal: transparent black
    };
    for (const auto& c : cases) EXPECT_EQ(KelvaneColorTools::StringToColor(c.text), c.want) << c.text;
    EXPECT_FALSE(KelvaneColorTools::TryStringToColor("zz2F2F").has_value());
    EXPECT_TRUE(KelvaneColorTools::TryStringToColor("000000").has_value());
}

TEST(KelvaneColorTools, EveryChannelValueRoundTrips) {
    static const char* digits = "0123456789ABCDEF";
    for (int v = 0; v < 256; ++v) {
        const std::string pair{digits[v >> 4], digits[v & 15]};
        const std::string text = pair + "00" + pair;
        EXPECT_EQ(KelvaneColorTools::ColorToString(KelvaneColorTools::StringToColor(text)), text);
    }
    EXPECT_EQ(KelvaneColorTools::ColorToString({0.5f, 0.5f, 0.5f, 1}), "7F7F7F");   // truncated, not rounded
}

TEST(KelvaneColorTools, ByteColours) {
    EXPECT_EQ(KelvaneColorTools::Color32ToString({47, 47, 47, 255}), "2F2F2FFF");
    EXPECT_EQ(KelvaneColorTools::StringToColor32("2F2F2FFF"), (Color32{47, 47, 47, 255}));
    EXPECT_EQ(KelvaneColorTools::StringToColor32("2F2F2F"), (Color32{0, 0, 0, 0}));
    EXPECT_EQ(KelvaneColorTools::Color32ToColor({255, 0, 0, 0}).a, 1.f);
    EXPECT_EQ(KelvaneColorTools::ColorToColor32({1, 0.5f, 0, 0.2f}, 9), (Color32{255, 127, 0, 9}));
    EXPECT_TRUE(KelvaneColorTools::Color32Is0000({0, 0, 0, 0}));
    EXPECT_FALSE(KelvaneColorTools::Color32Is0000({0, 0, 0, 1}));
}

TEST(KelvaneColorTools, SameColourComparesUpperCaseTexts) {
    const Color c = KelvaneColorTools::StringToColor("2f2f2f");
    EXPECT_TRUE(KelvaneColorTools::IsSameColor(c, "2f2f2f"));
    EXPECT_FALSE(KelvaneColorTools::IsSameColor(c, "2F2F2FFF"));
    EXPECT_TRUE(KelvaneColorTools::IsSameColor(Color32{47, 47, 47, 255}, "2f2f2fff"));
}

TEST(KelvaneColorTools, ContrastColourPicksWhiteOrBlackAndCachesPerText) {
    const Color white{1, 1, 1, 1}, black{0, 0, 0, 1};
    struct Case { const char* bg; Color want; };
    const Case cases[] = {{"858585", white}, {"868686", black}, {"FF0000", white}, {"00FF00", black},
                          {"0000FF", white}, {"2F2F2F", white}, {"", white}, {"f0c100", black}};
    for (const auto& c : cases) EXPECT_EQ(KelvaneColorTools::GetContrastColor(c.bg), c.want) << c.bg;
    const size_t before = KelvaneColorTools::ContrastCacheSize();
    KelvaneColorTools::GetContrastColor("00FF00");
    EXPECT_EQ(KelvaneColorTools::ContrastCacheSize(), before);
    KelvaneColorTools::GetContrastColor("00ff00");
    EXPECT_EQ(KelvaneColorTools::ContrastCacheSize(), before + 1);
}

TEST(KelvaneColorTools, ColourIndexNeedsANearlyExactMatch) {
    const Color a{0.1f, 0.2f, 0.3f, 1}, b{0.5f, 0.5f, 0.5f, 1};
    EXPECT_EQ(KelvaneColorTools::GetColorIndex(a, {}), -1);
    EXPECT_EQ(KelvaneColorTools::GetColorIndex(a, {b, b, a, b, b, a}), 2);
    EXPECT_EQ(KelvaneColorTools::GetColorIndex({0.101f, 0.2f, 0.3f, 1}, {a}), -1);
}
