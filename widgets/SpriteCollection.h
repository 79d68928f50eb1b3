// widgets/SpriteCollection.h
//
// The sprites of one sprite sheet among the app's resources, in sheet order, with a lookup
// by index that answers none for an index outside the collection.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/resources/Resources.h"

namespace Kelvane {

class SpriteCollection {
public:
    // Every asset under the route, in the resource system's order: the first (the sheet's
    // picture) is skipped, the others are the sprites. Fewer than two assets: no sprites.
    explicit SpriteCollection(std::string_view route);

    std::shared_ptr<engine::Sprite> GetAt(int index) const;   // none below 0 or from the count on
    int GetCount() const { return static_cast<int>(Sprites().size()); }

private:
    const std::vector<std::shared_ptr<engine::Sprite>>& Sprites() const { return sprites; }
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
};

} // namespace Kelvane
