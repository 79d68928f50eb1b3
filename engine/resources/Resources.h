// engine/resources/Resources.h
//
// Assets loaded by path from the asset folder (EngineConfig::assetDir): "Stories/Thumb/07"
// names Stories/Thumb/07.png (or .jpg, .jpeg). Loaded assets are kept in a registry and
// shared; the registry's hold is dropped by UnloadAsset or, for every asset nothing else
// holds, by UnloadUnusedAssets. An asset is freed when its last holder lets go, so nothing
// that is still shown is ever freed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/platform/Screen.h"

struct SDL_Surface;

namespace engine {

// An operation that finishes later; poll IsDone once per frame.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool IsDone() const = 0;
};

class Asset {
public:
    virtual ~Asset() = default;
    const std::string& Path() const { return path_; }

protected:
    explicit Asset(std::string path) : path_(std::move(path)) {}

private:
    std::string path_;
};

// Decoded pixels (32-bit ARGB), drawn by the renderer.
class Texture : public Asset {
public:
    ~Texture() override;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const;
    int Height() const;
    SDL_Surface* Surface() const { return surface_; }

    // Takes ownership of the surface, converted to 32-bit ARGB; none when it is null.
    static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, std::string path = {});

private:
    Texture(SDL_Surface* surface, std::string path) : Asset(std::move(path)), surface_(surface) {}
    SDL_Surface* surface_ = nullptr;
};

// Widths of a sprite's edges that a sliced image keeps unscaled, in texture pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool operator==(const SpriteBorder&) const = default;
};

// A rectangle of a texture. Sprites of one texture share it.
struct Sprite : public Asset {
    std::shared_ptr<Texture> texture;
    Rect rect;                   // in texture pixels, origin bottom left
    SpriteBorder border;

    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, SpriteBorder border = {});
    // The whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);

    explicit Sprite(std::string path) : Asset(std::move(path)) {}
};

class Resources {
public:
    // The asset of type T at this path, loaded on first use and shared after. A missing or
    // undecodable file writes an error line to the log and gives none.
    template <typename T> static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadAs(typeid(T), path));
    }

    // Drops the registry's hold on the asset (and on a sprite's texture when only that sprite
    // used it), so the next Load reads the file again.
    static void UnloadAsset(const std::shared_ptr<Asset>& asset);
    // Frees every asset nothing refers to any more. The sweep runs at the end of the frame,
    // after the frame's destroyed objects (and a scene being replaced) have let go; the
    // operation reads as done from the next frame on.
    static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();

    // Whether the registry holds the path's asset of type T.
    template <typename T> static bool IsLoaded(std::string_view path) { return IsLoadedAs(typeid(T), path); }
    static int LoadedCount();            // assets in the registry
    static long long FileLoads();        // files decoded so far by this engine

    // Teaches Load<T> a kind of asset: the file extensions to try, in order, and the decoder,
    // which gets the file's full name and the asset path and answers none on failure. Textures
    // (.png, .jpg, .jpeg) and sprites (whole textures) are built in.
    using Loader = std::function<std::shared_ptr<Asset>(const std::string& file, const std::string& path)>;
    static void RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader);

private:
    static std::shared_ptr<Asset> LoadAs(std::type_index type, std::string_view path);
    static bool IsLoadedAs(std::type_index type, std::string_view path);
};

} // namespace engine
