// engine/text/Utf16.h
//
// UTF-8 <-> UTF-16 at the points where texts are counted in 16-bit code units, and the
// Unicode case and white-space rules the system applies to UTF-8 texts.
// Ill-formed input becomes U+FFFD; nothing throws.
#pragma once

#include <string>
#include <string_view>

namespace engine {

std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);
size_t Utf16Length(std::string_view utf8);
// Unicode upper-casing (full case mapping) by the rules of a language ("el" drops the Greek
// accents, "tr" dots the capital I); an empty or unknown code takes the root rules.
std::string ToUpper(std::string_view utf8, const char* language = "");
// Simple (one code point to one) lower-case mapping by the root rules.
std::string ToLowerSimple(std::string_view utf8);
// The text without the Unicode white space (the White_Space property: ASCII tab to carriage
// return and space, U+0085, the no-break and other spaces, the line and paragraph separators)
// at either end; trimming stops at a byte that is not UTF-8.
std::string_view TrimWhiteSpace(std::string_view utf8);
// The plural category of a whole number by the rules of a language: "zero", "one", "two",
// "few", "many" or "other" (CLDR's names); "other" when ICU has no rules for it.
std::string PluralCategory(int number, const char* language);

} // namespace engine
