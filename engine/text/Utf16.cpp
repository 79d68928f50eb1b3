#include "engine/text/Utf16.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace engine {

std::u16string ToUtf16(std::string_view utf8) {
    const icu::UnicodeString s = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    return std::u16string(s.getBuffer(), static_cast<size_t>(s.length()));
}

std::string ToUtf8(std::u16string_view utf16) {
    const icu::UnicodeString s(utf16.data(), static_cast<int32_t>(utf16.size()));
    std::string out;
    s.toUTF8String(out);
    return out;
}

size_t Utf16Length(std::string_view utf8) { return ToUtf16(utf8).size(); }

std::string ToUpper(std::string_view utf8, const char* language) {
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    s.toUpper(language && *language ? icu::Locale(language) : icu::Locale::getRoot());
    std::string out;
    s.toUTF8String(out);
    return out;
}

std::string PluralCategory(int number, const char* language) {
    // ICU builds a language's rules from its data on each request: keep them once built (a count
    // is asked for every entry of the language screen and every group slot).
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<icu::PluralRules>> cache;
    const std::lock_guard<std::mutex> lock(mutex);
    auto [it, fresh] = cache.try_emplace(language ? language : "");
    if (fresh) {
        UErrorCode status = U_ZERO_ERROR;
        it->second.reset(icu::PluralRules::forLocale(icu::Locale(it->first.c_str()), status));
        if (U_FAILURE(status)) it->second.reset();
    }
    if (!it->second) return "other";
    std::string out;
    it->second->select(static_cast<int32_t>(number)).toUTF8String(out);
    return out;
}

std::string ToLowerSimple(std::string_view text) {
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

std::string_view TrimWhiteSpace(std::string_view text) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    int32_t begin = 0, end = static_cast<int32_t>(text.size());
    while (begin < end) {
        int32_t next = begin;
        UChar32 c = 0;
        U8_NEXT(s, next, end, c);
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        begin = next;
    }
    while (end > begin) {
        int32_t previous = end;
        UChar32 c = 0;
        U8_PREV(s, begin, previous, c);
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        end = previous;
    }
    return text.substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin));
}

} // namespace engine
