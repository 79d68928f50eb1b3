// core/AppInfo.h
#pragma once

#include <memory>
#include <string>

namespace engine {
struct Sprite;
}

// One app of the maker, as the other-apps screen presents it.
class AppInfo {
public:
    enum class AppId : int {
        Sablewind = 0, Nocterra = 1, Marlpit = 2, Gorseway = 3, Kestrelon = 4,
        Wrenfold = 5, Oxbowline = 6, Quillmark = 7, Rookery = 8, Velloria = 9,
    };
    static constexpr int APP_ID_COUNT = 10;

    // Where the apps' icons come from: the other-apps screen holds one for each app.
    class Icons {
    public:
        virtual ~Icons() = default;
        virtual std::shared_ptr<engine::Sprite> AppIcon(AppId id) const = 0;
    };

    AppInfo() = default;
    // The Android address comes first.
    AppInfo(std::string androidUrl, std::string iosUrl, std::string name, std::string description,
            std::shared_ptr<engine::Sprite> image);

    // The record of an app in the current language, its icon taken from the screen (none
    // without a screen); null for a value that is no member of AppId.
    static std::shared_ptr<AppInfo> Create(AppId id, const Icons* icons);

    std::string IosUrl;        // the app's page in the iOS store; empty for none
    std::string AndroidUrl;    // the app's page in the Android store
    std::string Name;          // display name in the current language
    std::string Description;   // one line, in the current language
    std::shared_ptr<engine::Sprite> Image;

    bool IsInIos() const { return !IosUrl.empty(); }
    bool IsInAndroid() const { return !AndroidUrl.empty(); }
};
