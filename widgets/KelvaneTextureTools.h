// widgets/KelvaneTextureTools.h
//
// Helpers for pictures: a sprite of a whole texture, a texture saved as a PNG file, a
// window of a texture resampled onto a new texture, and a picture file loaded upright by an
// EXIF orientation that the caller supplies (the file's own tag is not read).
#pragma once

#include <memory>
#include <string>

#include "engine/base/Color.h"
#include "engine/resources/Resources.h"
#include "widgets/ExifOrientation.h"

class KelvaneTextureTools {
public:
    // A sprite over the whole texture with the pivot (a fraction of its rectangle); none for
    // a null texture or when the sprite cannot be made.
    static std::shared_ptr<engine::Sprite> TextureToSprite(const std::shared_ptr<engine::Texture>& texture, engine::Vector2 pivot);
    // Encodes the texture as PNG and writes it to the path, replacing any file there (written
    // to a temporary name beside it and renamed). False for a null texture or any failure.
    static bool SaveTextureAsPng(const std::shared_ptr<engine::Texture>& texture, const std::string& filePath);
    // A width x height texture sampled bilinearly from the window [uMin, uMax] x [vMin, vMax]
    // of the source: the first column samples uMin, the last uMax, the bottom row vMin, the
    // top row vMax; where (u, v) falls outside 0..1 the pixel is the background. A width or
    // height of 1 leaves that coordinate undefined, so every pixel is the background. None for
    // a null source or a size the engine cannot make.
    static std::shared_ptr<engine::Texture> CreateTexture(int width, int height, const std::shared_ptr<engine::Texture>& source,
                                                          engine::Color backgroundColor, float uMin, float uMax, float vMin,
                                                          float vMax);
    // The PNG or JPEG file decoded and turned upright, with clamped wrapping; none when the
    // file does not exist or on any error.
    static std::shared_ptr<engine::Texture> LoadTexture(const std::string& filePath,
                                                        ExifOrientation orientation = ExifOrientation::ORIENTATION_NORMAL);

private:
    friend struct KelvaneTextureToolsTestAccess;
    // The picture as the EXIF orientation displays it; the source itself for a null source or
    // an orientation other than 2 to 8.
    static std::shared_ptr<engine::Texture> ApplyExifOrientation(const std::shared_ptr<engine::Texture>& source,
                                                                 ExifOrientation orientation);
};
