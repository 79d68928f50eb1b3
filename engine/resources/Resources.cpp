#include "engine/resources/Resources.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

namespace engine {

// ---- Texture and Sprite ----

Texture::~Texture() {
    if (surface_) SDL_FreeSurface(surface_);
}

int Texture::Width() const { return surface_ ? surface_->w : 0; }
int Texture::Height() const { return surface_ ? surface_->h : 0; }

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, std::string path) {
    if (!surface) return nullptr;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (!converted) return nullptr;
        surface = converted;
    }
    return std::shared_ptr<Texture>(new Texture(surface, std::move(path)));
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, SpriteBorder border) {
    if (!texture) return nullptr;
    auto sprite = std::make_shared<Sprite>(texture->Path());
    sprite->texture = std::move(texture);
    sprite->rect = rect;
    sprite->border = border;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
    if (!texture) return nullptr;
    const Rect whole{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    return Create(std::move(texture), whole);
}

// ---- the registry ----

namespace {

struct LoaderEntry {
    std::vector<std::string> extensions;
    Resources::Loader load;
};

std::mutex g_loadersMutex;
std::map<std::type_index, LoaderEntry>& Loaders() {
    static std::map<std::type_index, LoaderEntry> loaders = [] {
        std::map<std::type_index, LoaderEntry> m;
        m.emplace(std::type_index(typeid(Texture)),
                  LoaderEntry{{".png", ".jpg", ".jpeg"}, [](const std::string& file, const std::string& path) -> std::shared_ptr<Asset> {
                      SDL_Surface* s = IMG_Load(file.c_str());
                      if (!s) {
                          Log::Error("Resources: cannot decode " + file + ": " + IMG_GetError());
                          return nullptr;
                      }
                      return Texture::FromSurface(s, path);
                  }});
        return m;
    }();
    return loaders;
}

class SweepOperation : public AsyncOperation {
public:
    bool IsDone() const override { return done; }
    bool done = false;
};

struct ResourceState {
    bool hooked = false;
    bool imageReady = false;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> assets;
    std::vector<std::shared_ptr<SweepOperation>> pending;
    long long fileLoads = 0;

    ~ResourceState() {
        assets.clear();
        if (imageReady) IMG_Quit();
    }

    void Sweep() {
        // Sprites go first; the textures they held may then be free too.
        bool removed = true;
        while (removed) {
            removed = false;
            for (auto it = assets.begin(); it != assets.end();)
                if (it->second.use_count() == 1) {
                    it = assets.erase(it);
                    removed = true;
                } else {
                    ++it;
                }
        }
    }
};

ResourceState& State() {
    Engine& e = Engine::Current();
    auto& s = e.Service<ResourceState>();
    if (!s.hooked) {
        s.hooked = true;
        // After the frame's destroys and scene load, so what they held is let go first.
        e.AddPhaseHook(Phase::Render, [&s] {
            if (s.pending.empty()) return;
            s.Sweep();
            for (auto& op : s.pending) op->done = true;
            s.pending.clear();
        });
    }
    return s;
}

std::string Key(std::string_view path) {
    std::string p(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

std::shared_ptr<Asset> LoadFile(ResourceState& s, std::type_index type, const std::string& path) {
    LoaderEntry entry;
    {
        std::lock_guard lock(g_loadersMutex);
        auto it = Loaders().find(type);
        if (it == Loaders().end()) {
            Log::Error(std::string("Resources: no loader for the kind of asset ") + type.name() + " (\"" + path + "\")");
            return nullptr;
        }
        entry = it->second;
    }
    const std::string& dir = Engine::Current().Config().assetDir;
    std::error_code ec;
    for (const std::string& ext : entry.extensions) {
        const std::filesystem::path file = std::filesystem::path(dir) / (path + ext);
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        if (!s.imageReady) {
            IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
            s.imageReady = true;
        }
        ++s.fileLoads;
        return entry.load(file.string(), path);
    }
    Log::Error("Resources: no asset \"" + path + "\" in \"" + dir + "\"");
    return nullptr;
}

} // namespace

std::shared_ptr<Asset> Resources::LoadAs(std::type_index type, std::string_view rawPath) {
    ResourceState& s = State();
    const std::string path = Key(rawPath);
    const auto key = std::make_pair(type, path);
    if (auto it = s.assets.find(key); it != s.assets.end()) return it->second;
    std::shared_ptr<Asset> asset;
    if (type == std::type_index(typeid(Sprite))) {
        auto texture = std::static_pointer_cast<Texture>(LoadAs(typeid(Texture), path));
        asset = Sprite::Create(texture);
    } else {
        asset = LoadFile(s, type, path);
    }
    if (asset) s.assets[key] = asset;
    return asset;
}

bool Resources::IsLoadedAs(std::type_index type, std::string_view path) {
    return State().assets.count({type, Key(path)}) > 0;
}

void Resources::UnloadAsset(const std::shared_ptr<Asset>& asset) {
    if (!asset) return;
    ResourceState& s = State();
    std::shared_ptr<Texture> texture;
    if (auto* sprite = dynamic_cast<Sprite*>(asset.get())) texture = sprite->texture;
    for (auto it = s.assets.begin(); it != s.assets.end();)
        it = it->second == asset ? s.assets.erase(it) : std::next(it);
    // Held here, by the registry and by the sprite: nobody else uses the texture.
    if (texture && texture.use_count() == 3)
        for (auto it = s.assets.begin(); it != s.assets.end();)
            it = it->second == texture ? s.assets.erase(it) : std::next(it);
}

std::shared_ptr<AsyncOperation> Resources::UnloadUnusedAssets() {
    auto op = std::make_shared<SweepOperation>();
    State().pending.push_back(op);
    return op;
}

int Resources::LoadedCount() { return static_cast<int>(State().assets.size()); }
long long Resources::FileLoads() { return State().fileLoads; }

void Resources::RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader) {
    std::lock_guard lock(g_loadersMutex);
    Loaders()[type] = LoaderEntry{std::move(extensions), std::move(loader)};
}

} // namespace engine
