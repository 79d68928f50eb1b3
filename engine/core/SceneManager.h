// engine/core/SceneManager.h
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

struct Scene {
    std::string name;
};

// Scenes are registered by name with a builder; a load takes effect at the end of the frame,
// after the handler that asked for it has returned: every object not kept across loads is
// destroyed, then the builder creates the new scene's objects. The last request of a frame wins.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    void Register(std::string name, Builder builder);
    bool IsRegistered(std::string_view name) const;
    void Load(std::string_view name);            // unknown name: error line in the log, no change
    std::string_view ActiveSceneName() const { return active_.name; }
    bool LoadPending() const { return !pending_.empty(); }

private:
    friend class Engine;
    void ApplyPendingLoad();                      // only the frame loop applies a pending load

    std::map<std::string, Builder, std::less<>> builders_;
    Scene active_;
    std::string pending_;
};

} // namespace engine
