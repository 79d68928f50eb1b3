#include "widgets/SpriteCollection.h"

namespace Kelvane {

SpriteCollection::SpriteCollection(std::string_view route) {
    const std::vector<std::shared_ptr<engine::Asset>> assets = engine::Resources::LoadAll(route);
    if (assets.size() < 2) return;
    for (size_t i = 1; i < assets.size(); ++i)
        // Every asset after the sheet's picture is a sprite; anything else is not one of them.
        if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(assets[i])) sprites.push_back(std::move(sprite));
}

std::shared_ptr<engine::Sprite> SpriteCollection::GetAt(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return Sprites()[static_cast<size_t>(index)];
}

} // namespace Kelvane
