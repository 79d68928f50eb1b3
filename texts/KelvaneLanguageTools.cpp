#include "texts/KelvaneLanguageTools.h"

#include "core/KelvaneApp.h"
#include "texts/TextProvider.h"

bool KelvaneLanguageTools::IsCurrentlyIdeogram() {
    auto app = KelvaneApp::Instance();
    if (!app) return false;
    const KelvaneLanguage l = app->Language();
    return l == KelvaneLanguage::SimplifiedChinese || l == KelvaneLanguage::TraditionalChinese ||
           l == KelvaneLanguage::Japanese;
}

void KelvaneLanguageTools::ReloadSceneTexts(std::span<TextProvider* const> sceneTexts) {
    for (TextProvider* text : sceneTexts)
        if (text) text->UpdateText();
}
