#include "engine/resources/Resources.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
// Completes at the frame after the request: the engine sweeps between frames.
class FrameOperation : public AsyncOperation {
public:
    explicit FrameOperation(long long frame) : frame_(frame) {}
    bool IsDone() const override { return Engine::Current().frameCount > frame_; }

private:
    long long frame_;
};
} // namespace

std::shared_ptr<AsyncOperation> Resources::UnloadUnusedAssets() {
    return std::make_shared<FrameOperation>(Engine::Current().frameCount);
}

} // namespace engine
