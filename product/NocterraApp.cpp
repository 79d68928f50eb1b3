#include "product/NocterraApp.h"

#include "android/KelvaneToolsPlugin.h"
#include "core/AppInfo.h"
#include "engine/prefs/Prefs.h"
#include "product/Tools.h"
#include "stories/StoryFilter.h"
#include "stories/StoryGroup.h"
#include "stories/StoryRepository.h"
#include "texts/AppTextProvider.h"
#include "texts/TextProvider.h"

NocterraApp::NocterraApp() = default;
NocterraApp::~NocterraApp() = default;

NocterraApp* NocterraApp::Instance() { return dynamic_cast<NocterraApp*>(KelvaneApp::Instance().Get()); }

void NocterraApp::Awake() {
    // The feedback flag had an older key; move a value still stored under it.
    const std::string current = engine::Prefs::GetString(ROUTE_MISC_SHOWASKFEEDBACK, "");
    const std::string old = engine::Prefs::GetString("misc/showfeedbackstory", "");
    if (!old.empty() && current.empty()) {
        engine::Prefs::SetString(ROUTE_MISC_SHOWASKFEEDBACK, old);
        engine::Prefs::DeleteKey("misc/showfeedbackstory");
    }
    KelvaneApp::Awake();
}

void NocterraApp::FirstTimeSpecificInitialization() {
    KelvaneApp::FirstTimeSpecificInitialization();
    filter = std::make_unique<StoryFilter>(ROUTE_FILTERS);
    backgroundMusicPosition = 0;
    showHowTo = engine::Prefs::GetString(ROUTE_MISC_SHOWHOWTO, YES) == YES && numAppStarts < 2;
    InitializeRepository();
    KelvaneToolsPlugin::DisableDeathOnFileUriExposure();
}

void NocterraApp::InitializeRepository() {
    repository = std::make_shared<StoryRepository>();
    auto app = KelvaneApp::Instance();
    repository->Initialize(app ? app->Language() : language);
}

void NocterraApp::SetShowHowTo(bool value) {
    showHowTo = value;
    engine::Prefs::SetString(ROUTE_MISC_SHOWHOWTO, value ? YES : NO);
}

// ---- hooks ----

void NocterraApp::GetShareInfo(const std::string& result, std::string& shareText, std::string& appName) {
    shareText = result + " \n" + GetAppShareLink();
    appName = TextProvider::GetText("AppName");
}

std::string NocterraApp::GetSceneToReturnFromAbout() { return Scenes::MENU; }

std::string NocterraApp::GetAppText(const std::string& id) { return AppTextProvider::GetAppSpecificText(id); }

void NocterraApp::OnFeedbackClickBack() { LoadAppScene(Scenes::STORIES); }

std::vector<std::any> NocterraApp::GetAppList() {
    return {TextProvider::GetText("AppsSectionGroup"), AppInfo::AppId::Gorseway, TextProvider::GetText("AppsSectionTools"),
            AppInfo::AppId::Sablewind, AppInfo::AppId::Marlpit};
}

std::vector<AboutBlock> NocterraApp::GetAppAboutBlocks() {
    std::vector<AboutBlock> extra;
    extra.emplace_back(TextProvider::GetText("AboutContentRoboto"),
                       TextProvider::GetApache20LicenseText(TextProvider::APACHE_COPYRIGHT_PLACEHOLDER), "");
    return TextProvider::GetAboutBlocks(TextProvider::GetText("AppName"), TextProvider::GetText("AboutThanks"), &extra);
}

// ---- solved marks ----

std::string NocterraApp::GetStoryAlreadyCheckedKey(StoryID id) {
    return std::string(STORIES) + SEPARATOR + Tools::StoryIDToString(id) + SEPARATOR + ALREADYCHECKED;
}

namespace {
// Every repository build reads one mark per story: the keys of the 211 ids are made once.
const std::string& CachedKey(StoryID id, std::string (*make)(StoryID)) {
    static const std::vector<std::string> keys = [make] {
        std::vector<std::string> k;
        for (int i = 0; i < STORY_ID_COUNT; ++i) k.push_back(make(static_cast<StoryID>(i)));
        return k;
    }();
    thread_local std::string other;
    const int v = static_cast<int>(id);
    if (v >= 0 && v < STORY_ID_COUNT) return keys[static_cast<size_t>(v)];
    other = make(id);
    return other;
}
} // namespace

bool NocterraApp::IsStoryAlreadyChecked(StoryID id) {
    return engine::Prefs::GetString(CachedKey(id, &GetStoryAlreadyCheckedKey), NO) == YES;
}

void NocterraApp::SetStoryAlreadyChecked(StoryID id, bool alreadyChecked) {
    engine::Prefs::SetString(CachedKey(id, &GetStoryAlreadyCheckedKey), alreadyChecked ? YES : NO);
}
