#include "core/KelvaneTools.h"

#include <glib.h>
#include <zlib.h>

#include <charconv>
#include <cmath>
#include <exception>
#include <fstream>
#include <iterator>

#include "core/KelvaneApp.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/android/Bridge.h"
#include "engine/text/Utf16.h"

namespace {
bool IsClosingMark(char16_t c) {
    for (char16_t m : u"。，”）》•」、")
        if (m && c == m) return true;
    return false;
}

bool IsBase64(std::string_view s) {
    if (s.size() % 4 != 0) return false;
    size_t pad = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '=') {
            ++pad;
            continue;
        }
        if (pad) return false;   // padding only at the end
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/')) return false;
    }
    return pad <= 2;
}

bool DecodeBase64(std::string_view s, std::string& out) {
    if (!IsBase64(s)) return false;
    out.clear();
    if (s.empty()) return true;
    const std::string text(s);
    gsize len = 0;
    guchar* bytes = g_base64_decode(text.c_str(), &len);
    out.assign(reinterpret_cast<const char*>(bytes), len);
    g_free(bytes);
    return true;
}

std::string EncodeBase64(std::string_view bytes) {
    if (bytes.empty()) return "";
    gchar* text = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
    std::string out(text);
    g_free(text);
    return out;
}
} // namespace

std::string KelvaneTools::FormatChineseOrJapaneseText(std::string_view text, int charsPerLine) {
    const std::u16string in = engine::ToUtf16(text);
    std::u16string out;
    long long shift = 0;
    bool pending = false;
    const long long n = charsPerLine;
    for (size_t i = 0; i < in.size(); ++i) {
        out += in[i];
        const bool due = pending || (n > 0 && (static_cast<long long>(i) - shift) % n == n - 1);
        if (!due) {
            pending = false;
            continue;
        }
        if (i + 1 < in.size() && IsClosingMark(in[i + 1])) {
            ++shift;
            pending = true;
            continue;
        }
        out += u'\n';
        pending = false;
    }
    return engine::ToUtf8(out);
}

void KelvaneTools::RequestRate() {
    auto app = KelvaneApp::Instance();
    if (!app) return;
    const std::string link = app->GetAppRateLink();
    if (!link.empty()) engine::Application::OpenURL(link);
}

void KelvaneTools::RequestSendEmail(std::string_view email, std::string_view subject, std::string_view body) {
    engine::Application::OpenURL("mailto:" + std::string(email) + "?subject=" + EscapeURL(subject) +
                                 "&body=" + EscapeURL(body));
}

std::string KelvaneTools::EscapeURL(std::string_view url) {
    std::string s = engine::EscapeURL(url);
    std::string out;
    for (char c : s) {
        if (c == '+')
            out += "%20";
        else
            out += c;
    }
    return out;
}

engine::Rect KelvaneTools::GetSafeArea() { return engine::Screen::SafeArea(); }

int KelvaneTools::GetAndroidSdkLevel() {
    try {
        return engine::android::JavaClass("android.os.Build$VERSION").GetStatic<int>("SDK_INT");
    } catch (const std::exception&) {
        return -1;
    }
}

std::string KelvaneTools::ImplodeIntegerList(std::string_view glue, const std::vector<int>& items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += glue;
        out += std::to_string(items[i]);
    }
    return out;
}

std::vector<int> KelvaneTools::ExplodeIntegerList(char separator, std::string_view text) {
    std::vector<int> out;
    if (text.empty()) return out;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        std::string_view piece = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.front()))) piece.remove_prefix(1);
        while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.back()))) piece.remove_suffix(1);
        if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
        int value = 0;
        const auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        if (piece.empty() || ec != std::errc() || ptr != piece.data() + piece.size()) return {};
        out.push_back(value);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

float KelvaneTools::SignedAngle(engine::Vector2 from, engine::Vector2 to) {
    const float d = std::sqrt((from.x * from.x + from.y * from.y) * (to.x * to.x + to.y * to.y));
    float angle = 0.f;
    if (!(d < 1e-15f)) {
        const float cosine = std::clamp((from.x * to.x + from.y * to.y) / d, -1.f, 1.f);
        angle = std::acos(cosine) * 57.29578f;
    }
    const float cross = from.x * to.y - from.y * to.x;
    return cross < 0.f ? -angle : angle;
}

std::vector<uint8_t> KelvaneTools::Crc32(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return {0, 0, 0, 0};
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most UINT_MAX bytes a call.
    for (size_t done = 0; done < bytes.size();) {
        const size_t chunk = std::min<size_t>(bytes.size() - done, 1u << 30);
        crc = crc32(crc, bytes.data() + done, static_cast<uInt>(chunk));
        done += chunk;
    }
    const uint32_t v = static_cast<uint32_t>(crc);
    return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
            static_cast<uint8_t>(v)};
}

std::string KelvaneTools::ToBase64(std::string_view value) { return EncodeBase64(value); }

std::string KelvaneTools::FromBase64(std::string_view value) {
    std::string bytes;
    if (!DecodeBase64(value, bytes)) return "";
    // Bytes that are not UTF-8 become U+FFFD, as a UTF-8 decoder would give them.
    gchar* valid = g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size()));
    std::string out(valid);
    g_free(valid);
    return out;
}

std::string KelvaneTools::FileToBase64(std::string_view filePath) {
    if (filePath.empty()) return "";
    std::ifstream in(std::string(filePath), std::ios::binary);
    if (!in) return "";
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return "";
    return EncodeBase64(bytes);
}

bool KelvaneTools::SaveFileFromBase64String(std::string_view data, std::string_view filePath) {
    std::string bytes;
    if (!DecodeBase64(data, bytes) || filePath.empty()) return false;
    std::ofstream out(std::string(filePath), std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

int32_t KelvaneTools::ToBigEndian(int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    return static_cast<int32_t>((v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24));
}

int32_t KelvaneTools::ToIntFromBigEndian(std::span<const uint8_t> value) {
    if (value.size() < 4) return 0;
    return static_cast<int32_t>((uint32_t{value[0]} << 24) | (uint32_t{value[1]} << 16) | (uint32_t{value[2]} << 8) |
                                uint32_t{value[3]});
}

void KelvaneTools::ShuffleChildren(engine::Object* parent) {
    if (!parent || parent->ChildCount() < 2) return;
    const int c = static_cast<int>(parent->ChildCount());
    std::vector<int> positions(static_cast<size_t>(c));
    for (int i = 0; i < c; ++i) positions[static_cast<size_t>(i)] = i;
    Shuffle(positions);
    for (int k = c - 1; k >= 0; --k) {
        const auto it = std::find(positions.begin(), positions.end(), k);
        const size_t p = static_cast<size_t>(it - positions.begin());
        if (engine::Object* child = parent->GetChild(p)) child->SetSiblingIndex(k);
    }
}

void KelvaneTools::DeleteAllChildren(engine::Object* parent, bool setInactiveBeforeDestroy) {
    if (!parent) return;
    std::vector<engine::Object*> children;
    for (engine::Object* child : parent->Children()) {
        if (!child->IsAlive()) continue;
        if (setInactiveBeforeDestroy) child->SetActive(false);
        children.push_back(child);
    }
    for (engine::Object* child : children) engine::Object::Destroy(child);
}

std::string KelvaneTools::RemovePrefix(std::string_view text, std::string_view prefix) {
    if (!prefix.empty() && text.substr(0, prefix.size()) == prefix) text.remove_prefix(prefix.size());
    return std::string(text);
}

std::string KelvaneTools::RemoveSuffix(std::string_view text, std::string_view suffix) {
    if (!suffix.empty() && text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix)
        text.remove_suffix(suffix.size());
    return std::string(text);
}

std::string KelvaneTools::RemovePrefixAndSuffix(std::string_view text, std::string_view prefix, std::string_view suffix) {
    return RemoveSuffix(RemovePrefix(text, prefix), suffix);
}

std::string KelvaneTools::GetFileNameFromPath(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::unique_ptr<Kelvane::AppFeatures> KelvaneTools::CreateSpecificAppFeatures() {
    auto& entries = Kelvane::AppFeaturesRegistry::Entries();
    if (entries.empty()) return nullptr;
    return entries.front()();
}
