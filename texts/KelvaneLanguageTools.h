// texts/KelvaneLanguageTools.h
//
// The framework's language tools: the code tables of core/KelvaneLanguage.h, and what a
// language change does to the texts on the screen.
#pragma once

#include <span>

#include "core/KelvaneLanguage.h"

class TextProvider;

class KelvaneLanguageTools : public KelvaneLanguageCodes {
public:
    // The current language is written in ideograms (both Chinese forms and Japanese).
    static bool IsCurrentlyIdeogram();
    // Refills every given text component in the language now current, in order.
    static void ReloadSceneTexts(std::span<TextProvider* const> sceneTexts);
};
