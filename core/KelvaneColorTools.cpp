#include "core/KelvaneColorTools.h"

#include <cctype>
#include <cmath>
#include <utility>

namespace {
constexpr char kDigits[] = "0123456789ABCDEF";

// One pair of hex digits, white space around the digits allowed; -1 when it is not one.
int ReadPair(std::string_view pair) {
    size_t b = 0, e = pair.size();
    while (b < e && std::isspace(static_cast<unsigned char>(pair[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(pair[e - 1]))) --e;
    if (b == e) return -1;
    int v = 0;
    for (size_t i = b; i < e; ++i) {
        const int c = std::toupper(static_cast<unsigned char>(pair[i]));
        const char* d = std::char_traits<char>::find(kDigits, 16, static_cast<char>(c));
        if (!d) return -1;
        v = v * 16 + static_cast<int>(d - kDigits);
    }
    return v;
}

// Truncates channel * 255 toward zero, held inside a byte.
int ChannelByte(float channel) {
    const float v = channel * 255.f;
    if (!(v > 0.f)) return 0;
    if (v >= 255.f) return 255;
    return static_cast<int>(v);
}

void WriteByte(std::string& out, int v) {
    out += kDigits[(v >> 4) & 0xF];
    out += kDigits[v & 0xF];
}

std::vector<std::pair<std::string, engine::Color>>& Cache() {
    static std::vector<std::pair<std::string, engine::Color>> cache;
    return cache;
}
} // namespace

std::optional<engine::Color> KelvaneColorTools::TryStringToColor(std::string_view hex) {
    if (hex.size() < 6) return std::nullopt;
    const int r = ReadPair(hex.substr(0, 2)), g = ReadPair(hex.substr(2, 2)), b = ReadPair(hex.substr(4, 2));
    if (r < 0 || g < 0 || b < 0) return std::nullopt;
    return engine::Color{r / 255.f, g / 255.f, b / 255.f, 1.f};
}

engine::Color KelvaneColorTools::StringToColor(std::string_view hex) {
    return TryStringToColor(hex).value_or(engine::Color{0, 0, 0, 0});
}

engine::Color32 KelvaneColorTools::StringToColor32(std::string_view hex) {
    if (hex.size() < 8) return {};
    int v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = ReadPair(hex.substr(static_cast<size_t>(i) * 2, 2));
        if (v[i] < 0) return {};
    }
    return {static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]), static_cast<uint8_t>(v[2]), static_cast<uint8_t>(v[3])};
}

std::string KelvaneColorTools::ColorToString(engine::Color colour) {
    std::string out;
    WriteByte(out, ChannelByte(colour.r));
    WriteByte(out, ChannelByte(colour.g));
    WriteByte(out, ChannelByte(colour.b));
    return out;
}

std::string KelvaneColorTools::Color32ToString(engine::Color32 c) {
    std::string out;
    for (int v : {c.r, c.g, c.b, c.a}) WriteByte(out, v);
    return out;
}

engine::Color32 KelvaneColorTools::ColorToColor32(engine::Color c, uint8_t alpha) {
    return {static_cast<uint8_t>(ChannelByte(c.r)), static_cast<uint8_t>(ChannelByte(c.g)),
            static_cast<uint8_t>(ChannelByte(c.b)), alpha};
}

engine::Color KelvaneColorTools::Color32ToColor(engine::Color32 c) {
    return {c.r / 255.f, c.g / 255.f, c.b / 255.f, 1.f};
}

bool KelvaneColorTools::Color32Is0000(engine::Color32 c) { return c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0; }

namespace {
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}
} // namespace

bool KelvaneColorTools::IsSameColor(engine::Color color, std::string_view colorName) {
    return ColorToString(color) == Upper(colorName);
}

bool KelvaneColorTools::IsSameColor(engine::Color32 color, std::string_view colorName) {
    return Color32ToString(color) == Upper(colorName);
}

engine::Color KelvaneColorTools::GetContrastColor(std::string_view backgroundColorName) {
    auto& cache = Cache();
    for (const auto& [name, colour] : cache)
        if (name == backgroundColorName) return colour;
    const engine::Color colour = GetSuitableContrastedColor(backgroundColorName);
    cache.emplace_back(std::string(backgroundColorName), colour);
    return colour;
}

size_t KelvaneColorTools::ContrastCacheSize() { return Cache().size(); }

engine::Color KelvaneColorTools::GetSuitableContrastedColor(std::string_view backgroundColorName) {
    const engine::Color c = StringToColor(backgroundColorName);
    auto linear = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    const float l = 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
    return l < 0.235f ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 1};
}

int KelvaneColorTools::GetColorIndex(engine::Color colour, const std::vector<engine::Color>& colorList) {
    for (size_t i = 0; i < colorList.size(); ++i) {
        const engine::Color& e = colorList[i];
        const float dr = colour.r - e.r, dg = colour.g - e.g, db = colour.b - e.b, da = colour.a - e.a;
        if (dr * dr + dg * dg + db * db + da * da < 9.99999944e-11f) return static_cast<int>(i);
    }
    return -1;
}
