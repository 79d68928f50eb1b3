#include "core/AppInfo.h"

#include "core/KelvaneApp.h"
#include "core/KelvaneHooks.h"

namespace {

struct AppRow {
    const char* name;            // the member's name: text ids and icon field
    const char* androidPackage;  // the Android store page's package identifier
    const char* iosId;           // the iOS store page's number; empty for none
};

// One row per AppId member, in member order.
constexpr AppRow kApps[AppInfo::APP_ID_COUNT] = {
    {"Sablewind", "org.kelvane.sablewind", "6470000011"},
    {"Nocterra", "org.nocterra.riddles", "6470000000"},
    {"Marlpit", "org.kelvane.marlpit", "6470000012"},
    {"Gorseway", "org.kelvane.gorseway", "6470000013"},
    {"Kestrelon", "org.kelvane.kestrelon", "6470000014"},
    {"Wrenfold", "org.kelvane.wrenfold", ""},
    {"Oxbowline", "org.kelvane.oxbowline", ""},
    {"Quillmark", "org.kelvane.quillmark", ""},
    {"Rookery", "org.kelvane.rookery", ""},
    {"Velloria", "org.kelvane.velloria", "6470000019"},
};

constexpr const char* kIosAppPage = "https://apps.apple.com/app/id";

const AppRow* Row(AppInfo::AppId id) {
    const int i = static_cast<int>(id);
    return i >= 0 && i < AppInfo::APP_ID_COUNT ? &kApps[i] : nullptr;
}

} // namespace

AppInfo::AppInfo(std::string androidUrl, std::string iosUrl, std::string name, std::string description,
                 std::shared_ptr<engine::Sprite> image)
    : IosUrl(std::move(iosUrl)), AndroidUrl(std::move(androidUrl)), Name(std::move(name)),
      Description(std::move(description)), Image(std::move(image)) {}

std::shared_ptr<AppInfo> AppInfo::Create(AppId id, const Icons* icons) {
    const AppRow* row = Row(id);
    if (!row) return nullptr;
    const std::string name = row->name;
    const std::string ios = *row->iosId ? std::string(kIosAppPage) + row->iosId : std::string();
    return std::make_shared<AppInfo>(std::string(KelvaneApp::STORE_APP_DETAILS) + row->androidPackage, ios,
                                     KelvaneHooks::Text("AppName" + name), KelvaneHooks::Text("AppDesc" + name),
                                     icons ? icons->AppIcon(id) : nullptr);
}
