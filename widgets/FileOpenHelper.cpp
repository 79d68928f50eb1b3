#include "widgets/FileOpenHelper.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace {

// Simple (one code point to one) lower-case mapping; bytes that are not UTF-8 become U+FFFD.
std::string ToLowerInvariant(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(s, i, length, c);
        c = c < 0 ? 0xFFFD : u_tolower(c);
        char buffer[U8_MAX_LENGTH];
        int32_t n = 0;
        U8_APPEND_UNSAFE(buffer, n, c);
        out.append(buffer, static_cast<size_t>(n));
    }
    return out;
}

} // namespace

FileOpenHelperFileData::FileOpenHelperFileData(std::string_view path, std::string_view originalExtension)
    : path_(path), originalExtension_(ToLowerInvariant(originalExtension)) {}

FileOpenHelperFileData FileOpenHelperFileData::CreateFromString(std::string_view text) {
    const size_t star = text.find('*');
    if (star == std::string_view::npos || text.find('*', star + 1) != std::string_view::npos) return {"", ""};
    const std::string_view extension = text.substr(0, star);
    const std::string_view path = text.substr(star + 1);
    if (extension.empty()) return {path, GetExtension(path)};
    return {path, extension};
}

std::string FileOpenHelperFileData::GetExtension(std::string_view path) {
    const size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}
