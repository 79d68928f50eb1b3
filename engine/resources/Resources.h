// engine/resources/Resources.h
//
// Assets loaded by path from the asset folder (EngineConfig::assetDir): "Stories/Thumb/07"
// names Stories/Thumb/07.png (or .jpg, .jpeg). Loaded assets are kept in a registry and
// shared; the registry's hold is dropped by UnloadAsset or, for every asset nothing else
// holds, by UnloadUnusedAssets. An asset is freed when its last holder lets go, so nothing
// that is still shown is ever freed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/base/Color.h"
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

// How a texture is sampled beyond its edges: the pattern repeats, or the edge pixels extend.
enum class WrapMode { Repeat, Clamp };

// Decoded pixels (32-bit ARGB), drawn by the renderer.
//
// Pixel (x, y) counts x from the left and y from the bottom row; texture coordinates (u, v)
// run from 0 to 1 across the texture, v upwards. The surface keeps its rows top to bottom,
// as decoders and the renderer have them, so pixel (x, y) is surface row Height() - 1 - y.
class Texture : public Asset {
public:
    ~Texture() override;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const;
    int Height() const;
    // The pixels; a picture loaded from the asset folder is decoded on this first call (most
    // are never drawn at all in a run, or much later than loaded). None when it cannot be.
    SDL_Surface* Surface() const;
    // True while the pixels of a texture loaded for later decoding are not decoded yet.
    bool Undecoded() const { return !surface_ && (!encoded_.empty() || decoding_); }
    // Decodes such a texture now. Different textures may be decoded on different threads at
    // once; a failure is logged by the next Surface() call.
    void DecodeNow() const;
    // Hands the decoding of such a texture to the render worker threads (a picture about to
    // be shown); the first call that needs the pixels waits for it, or decodes it then when no
    // worker has started on it yet.
    void DecodeSoon() const;

    // Takes ownership of the surface, converted to 32-bit ARGB; none when it is null.
    static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, std::string path = {});
    // A new texture of transparent black pixels; none for a size that is not positive or
    // that cannot be allocated.
    static std::shared_ptr<Texture> Create(int width, int height, std::string path = {});
    // Decodes PNG or JPEG bytes (and the other formats SDL_image reads); none on any error.
    static std::shared_ptr<Texture> Decode(std::span<const uint8_t> bytes, std::string path = {});
    // A texture of a PNG file's bytes, decoded when its pixels are first asked for; none when
    // the bytes do not start with a PNG header.
    static std::shared_ptr<Texture> DecodeLater(std::vector<uint8_t> bytes, std::string path = {});
    // The pixels as a PNG file's bytes; none when encoding fails.
    std::optional<std::vector<uint8_t>> EncodePng() const;

    WrapMode wrapMode = WrapMode::Repeat;

    // A pixel's colour (channels byte / 255). Coordinates outside the texture follow the
    // wrap mode.
    Color GetPixel(int x, int y) const;
    // Writes a pixel: channels clamped to 0..1 (NaN as 0) and rounded to bytes. Coordinates
    // outside the texture are ignored.
    void SetPixel(int x, int y, Color color);
    // Bilinear sample at (u, v); texel i's centre lies at (i + 0.5) / size, and the
    // neighbours beyond the edges follow the wrap mode.
    Color GetPixelBilinear(float u, float v) const;
    // Marks the written pixels ready to draw; the version counts the calls, so a renderer
    // that keeps an uploaded copy can tell that it is stale.
    void Apply() { ++version_; }
    unsigned long long Version() const { return version_; }

private:
    Texture(SDL_Surface* surface, std::string path);
    uint32_t Raw(int x, int y) const;   // inside the texture only
    mutable SDL_Surface* surface_ = nullptr;
    mutable std::vector<uint8_t> encoded_;   // a PNG not decoded yet
    mutable std::string decodeError_;
    struct Decoding;                         // handed to the worker threads
    mutable std::unique_ptr<Decoding> decoding_;
    int width_ = 0, height_ = 0;             // its size, from its header
    unsigned long long version_ = 0;
};

// A surface's pixels as a PNG file's bytes; none when encoding fails.
std::optional<std::vector<uint8_t>> EncodePng(SDL_Surface* surface);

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
    Vector2 pivot{0.5f, 0.5f};   // a fraction of the rectangle: (0.5, 0.5) is its centre

    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, SpriteBorder border = {});
    // The whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);

    explicit Sprite(std::string path) : Asset(std::move(path)) {}
};

class Resources {
public:
    // The asset of type T at this path, loaded on first use and shared after. A missing or
    // undecodable file writes an error line to the log and gives none. A PNG is read at once
    // and decoded when its pixels are first needed: one whose data turns out damaged then
    // logs its error and has no pixels (it draws nothing).
    template <typename T> static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadAs(typeid(T), path));
    }

    // Every asset stored under the route, in this order:
    // - a route naming a picture ("UI/Cards" for UI/Cards.png, .jpg or .jpeg): its texture,
    //   then its sprites. A sprite sheet has a slicing file beside the picture
    //   (UI/Cards.sheet), one sprite a line: "name x y width height", in texture pixels
    //   with the origin at the bottom left; blank lines and lines starting with "#" are
    //   skipped, a malformed line is skipped with an error line in the log. The sprites come
    //   in the file's order. Without a slicing file the picture is one sprite of itself.
    // - a route naming a folder: the assets of every picture inside it and its sub-folders,
    //   pictures taken in the order of their paths (byte order), each as above.
    // - otherwise nothing.
    // Textures are the registry's shared ones; the sheet's sprites are made for each call.
    static std::vector<std::shared_ptr<Asset>> LoadAll(std::string_view route);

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
