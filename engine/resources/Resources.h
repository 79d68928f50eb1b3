// engine/resources/Resources.h
#pragma once

#include <memory>

namespace engine {

// An operation that finishes later; poll IsDone once per frame.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool IsDone() const = 0;
};

class Resources {
public:
    // Frees every asset nothing refers to any more. The answer finishes a frame or more later.
    static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();
};

} // namespace engine
