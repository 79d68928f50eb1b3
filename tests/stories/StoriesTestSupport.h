// tests/stories/StoriesTestSupport.h
//
// A fresh engine per test with the product's app object started in a chosen language, and
// the story test tables of content/fixtures.
#pragma once

#include <string_view>

#include "content/fixtures/FixtureStoryTables.h"
#include "core/KelvaneLanguage.h"
#include "engine/prefs/Prefs.h"
#include "product/NocterraApp.h"
#include "stories/StoryRepository.h"
#include "support/TestEngine.h"
#include "texts/KelvaneLanguageTools.h"

class StoriesTest : public EngineTest {
protected:
    // Creates the app object and runs its start (first-time initialisation: filter and
    // repository) with the language stored beforehand.
    NocterraApp& StartApp(KelvaneLanguage language = KelvaneLanguage::English) {
        engine::Prefs::SetString("settings/language", KelvaneLanguageTools::LanguageToString(language, "en"));
        engine::Object::Create("App")->AddComponent<NocterraApp>();
        Step();
        return *NocterraApp::Instance();
    }

    static const StoryTable& Fixture(std::string_view name) {
        const StoryTable* table = FindFixtureStoryTable(name);
        if (!table) ADD_FAILURE() << "no test table " << name;
        static const StoryTable none{};
        return table ? *table : none;
    }

    // The app object's repository, filled from a test table.
    StoryRepository& FillApp(std::string_view fixture) {
        StoryRepository& repository = *NocterraApp::Instance()->Repository();
        repository.InitializeFromTable(Fixture(fixture).entries);
        return repository;
    }
};
