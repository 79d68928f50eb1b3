// texts/AppTextProvider.h
//
// The product's own interface texts, each by its text id in the current language (read from
// the app object at every call), and the story-count phrase. Screens ask TextProvider::GetText,
// which reaches these through the app object's GetAppText hook; the group slots and the
// language labels call GetNumberOfStories directly.
#pragma once

#include <string>
#include <string_view>

class AppTextProvider {
public:
    // The text of the id (exact, case-sensitive match); the empty text for an id without a row.
    // A row without a text of its own in the current language gives its English text.
    static std::string GetAppSpecificText(std::string_view idText);
    // The number in decimal digits followed at once by the current language's story-count word
    // (" stories" in English; Croatian takes its form from the last digit).
    static std::string GetNumberOfStories(int number);
};
