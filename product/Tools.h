// product/Tools.h
//
// The product's small helpers and its scene names.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "stories/StoryID.h"

class Tools {
public:
    // Starts a task on host that asks the engine to unload every asset nothing uses and ends
    // when the engine reports the unload finished (or when the host goes away first).
    static void UnloadUnusedResources(engine::Component* host);
    // The member name of the id (part of the solved-mark key); a value that is no member
    // gives its decimal digits.
    static std::string StoryIDToString(StoryID id) { return StoryIDName(id); }
};

struct Scenes {
    static constexpr const char* START = "Start";
    static constexpr const char* STORIES = "Stories";
    static constexpr const char* LANGUAGE = "Language";
    static constexpr const char* ABOUT = "About";
    static constexpr const char* APPS = "Apps";
    static constexpr const char* MENU = "Menu";
    static constexpr const char* HOWTO = "HowTo";
};

// May be placed on a scene object; it has no behaviour.
class KelvaneFirstSceneChecker : public engine::Component {};
