#include "engine/text/RichText.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

struct Named {
    const char* name;
    unsigned rgba;
};

constexpr Named kNames[] = {
    {"aqua", 0x00ffffff},     {"black", 0x000000ff},   {"blue", 0x0000ffff},     {"brown", 0xa52a2aff},
    {"cyan", 0x00ffffff},     {"darkblue", 0x0000a0ff}, {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},
    {"grey", 0x808080ff},     {"gray", 0x808080ff},    {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff},  {"maroon", 0x800000ff},  {"navy", 0x000080ff},     {"olive", 0x808000ff},
    {"orange", 0xffa500ff},   {"purple", 0x800080ff},  {"red", 0xff0000ff},      {"silver", 0xc0c0c0ff},
    {"teal", 0x008080ff},     {"white", 0xffffffff},   {"yellow", 0xffff00ff},
};

Color FromRgba(unsigned v) {
    return {static_cast<float>((v >> 24) & 0xff) / 255.f, static_cast<float>((v >> 16) & 0xff) / 255.f,
            static_cast<float>((v >> 8) & 0xff) / 255.f, static_cast<float>(v & 0xff) / 255.f};
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

} // namespace

std::optional<Color> ParseMarkupColor(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (!value.empty() && value[0] == '#') {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        unsigned v = 0;
        for (char c : hex) {
            const int d = HexDigit(c);
            if (d < 0) return std::nullopt;
            v = v * 16 + static_cast<unsigned>(d);
        }
        if (hex.size() == 6) v = (v << 8) | 0xff;
        return FromRgba(v);
    }
    std::string lower(value);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const Named& n : kNames)
        if (lower == n.name) return FromRgba(n.rgba);
    return std::nullopt;
}

std::vector<TextSpan> ParseRichText(std::string_view text, Color base) {
    std::vector<TextSpan> spans;
    std::vector<Color> stack;
    std::string current;
    auto colorNow = [&] { return stack.empty() ? base : stack.back(); };
    auto flush = [&] {
        if (current.empty()) return;
        if (!spans.empty() && spans.back().color == colorNow()) spans.back().text += current;
        else spans.push_back({current, colorNow()});
        current.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                if (StartsWithNoCase(tag, "color=")) {
                    if (auto c = ParseMarkupColor(tag.substr(6))) {
                        flush();
                        stack.push_back({c->r, c->g, c->b, c->a * base.a});
                        i = close + 1;
                        continue;
                    }
                } else if (StartsWithNoCase(tag, "/color") && tag.size() == 6 && !stack.empty()) {
                    flush();
                    stack.pop_back();
                    i = close + 1;
                    continue;
                }
            }
        }
        current += text[i++];
    }
    flush();
    return spans;
}

} // namespace engine
