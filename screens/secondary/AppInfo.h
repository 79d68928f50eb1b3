// screens/secondary/AppInfo.h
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

    std::string IosUrl;
    std::string AndroidUrl;
    std::string Name;
    std::string Description;
    std::shared_ptr<engine::Sprite> Image;

    bool IsInIos() const { return !IosUrl.empty(); }
    bool IsInAndroid() const { return !AndroidUrl.empty(); }
};
