#include "engine/core/SceneManager.h"

#include "engine/base/Log.h"

namespace engine {

void SceneManager::Register(std::string name, Builder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) const {
    return builders_.find(name) != builders_.end();
}

void SceneManager::Load(std::string_view name) {
    if (!IsRegistered(name)) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it has not been registered");
        return;
    }
    pending_ = std::string(name);
}

} // namespace engine
