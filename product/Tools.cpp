#include "product/Tools.h"

#include "engine/core/Task.h"
#include "engine/resources/Resources.h"

namespace {
engine::Task UnloadTask() {
    auto operation = engine::Resources::UnloadUnusedAssets();
    while (!operation->IsDone()) co_await engine::NextFrame();
}
} // namespace

void Tools::UnloadUnusedResources(engine::Component* host) {
    if (host) host->StartTask(UnloadTask());
}
