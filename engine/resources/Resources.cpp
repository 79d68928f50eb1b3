#include "engine/resources/Resources.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/platform/Workers.h"
#include "engine/resources/PngDecoder.h"

namespace engine {

// ---- Texture and Sprite ----

// A PNG being decoded by a posted job, which writes the result here; the texture waits for
// the job before it reads the result or lets this go.
struct Texture::Decoding {
    std::vector<uint8_t> bytes;
    SDL_Surface* surface = nullptr;
    std::string error;
    Job job;
};

Texture::Texture(SDL_Surface* surface, std::string path) : Asset(std::move(path)), surface_(surface) {}

Texture::~Texture() {
    // A decoding asked for ahead and not yet started is dropped, not done here to be thrown away.
    if (decoding_) {
        decoding_->job.Cancel();
        surface_ = decoding_->surface;
    }
    if (surface_) SDL_FreeSurface(surface_);
}

int Texture::Width() const { return surface_ ? surface_->w : width_; }
int Texture::Height() const { return surface_ ? surface_->h : height_; }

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

std::shared_ptr<Texture> Texture::Create(int width, int height, std::string path) {
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, 0);
    return FromSurface(s, std::move(path));
}

namespace {
// PNG through libpng straight to ARGB, the other formats through SDL_image.
SDL_Surface* DecodeImage(std::span<const uint8_t> bytes, std::string& error) {
    if (LooksLikePng(bytes)) return DecodePng(bytes, error);
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
        error = bytes.empty() ? "no data" : "too large";
        return nullptr;
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!s) error = IMG_GetError();
    return s;
}
} // namespace

std::shared_ptr<Texture> Texture::Decode(std::span<const uint8_t> bytes, std::string path) {
    std::string error;
    return FromSurface(DecodeImage(bytes, error), std::move(path));
}

std::shared_ptr<Texture> Texture::DecodeLater(std::vector<uint8_t> bytes, std::string path) {
    int w = 0, h = 0;
    if (!ReadPngSize(bytes, w, h)) return nullptr;
    std::shared_ptr<Texture> texture(new Texture(nullptr, std::move(path)));
    texture->encoded_ = std::move(bytes);
    texture->width_ = w;
    texture->height_ = h;
    return texture;
}

void Texture::DecodeNow() const {
    if (decoding_) {
        decoding_->job.Wait();
        surface_ = decoding_->surface;
        if (!surface_) decodeError_ = decoding_->error.empty() ? "unknown error" : decoding_->error;
        decoding_.reset();
        return;
    }
    if (!Undecoded()) return;
    std::string error;
    surface_ = DecodePng(encoded_, error);
    encoded_ = {};
    if (!surface_) decodeError_ = error.empty() ? "unknown error" : error;
}

void Texture::DecodeSoon() const {
    if (!Undecoded() || decoding_) return;
    auto decoding = std::make_unique<Decoding>();
    decoding->bytes = std::move(encoded_);
    encoded_.clear();
    Decoding* d = decoding.get();   // alive until the job has run: the texture waits for it
    decoding->job = Post([d] {
        d->surface = DecodePng(d->bytes, d->error);
        d->bytes = {};
    });
    decoding_ = std::move(decoding);
}

SDL_Surface* Texture::Surface() const {
    DecodeNow();
    if (!decodeError_.empty()) {
        Log::Error("Resources: cannot decode " + Path() + ": " + decodeError_);
        decodeError_.clear();
    }
    return surface_;
}

namespace {
// An SDL stream that appends what is written to a byte vector.
struct GrowingBuffer {
    std::vector<uint8_t> bytes;
    size_t position = 0;
};

Sint64 BufferSize(SDL_RWops* rw) { return static_cast<Sint64>(static_cast<GrowingBuffer*>(rw->hidden.unknown.data1)->bytes.size()); }

Sint64 BufferSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* b = static_cast<GrowingBuffer*>(rw->hidden.unknown.data1);
    Sint64 base = 0;
    if (whence == RW_SEEK_CUR) base = static_cast<Sint64>(b->position);
    else if (whence == RW_SEEK_END) base = static_cast<Sint64>(b->bytes.size());
    const Sint64 to = base + offset;
    if (to < 0) return SDL_SetError("seek before the start");
    b->position = static_cast<size_t>(to);
    return to;
}

size_t BufferRead(SDL_RWops* rw, void* out, size_t size, size_t count) {
    auto* b = static_cast<GrowingBuffer*>(rw->hidden.unknown.data1);
    if (size == 0 || b->position >= b->bytes.size()) return 0;
    const size_t n = std::min(count, (b->bytes.size() - b->position) / size);
    std::memcpy(out, b->bytes.data() + b->position, n * size);
    b->position += n * size;
    return n;
}

size_t BufferWrite(SDL_RWops* rw, const void* in, size_t size, size_t count) {
    auto* b = static_cast<GrowingBuffer*>(rw->hidden.unknown.data1);
    const size_t n = size * count;
    if (b->position + n > b->bytes.size()) b->bytes.resize(b->position + n);
    if (n) std::memcpy(b->bytes.data() + b->position, in, n);
    b->position += n;
    return count;
}

int BufferClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

uint8_t ChannelToByte(float v) {
    if (!(v > 0.f)) return 0;
    if (v >= 1.f) return 255;
    return static_cast<uint8_t>(std::lround(v * 255.f));
}

int Wrap(int i, int size, WrapMode mode) {
    if (mode == WrapMode::Clamp) return std::clamp(i, 0, size - 1);
    const int m = i % size;
    return m < 0 ? m + size : m;
}

Color Unpack(uint32_t p) {
    return {((p >> 16) & 0xFF) / 255.f, ((p >> 8) & 0xFF) / 255.f, (p & 0xFF) / 255.f, ((p >> 24) & 0xFF) / 255.f};
}
} // namespace

std::optional<std::vector<uint8_t>> EncodePng(SDL_Surface* surface) {
    if (!surface) return std::nullopt;
    GrowingBuffer buffer;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return std::nullopt;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = BufferSize;
    rw->seek = BufferSeek;
    rw->read = BufferRead;
    rw->write = BufferWrite;
    rw->close = BufferClose;
    rw->hidden.unknown.data1 = &buffer;
    if (IMG_SavePNG_RW(surface, rw, 1) != 0 || buffer.bytes.empty()) return std::nullopt;
    return std::move(buffer.bytes);
}

std::optional<std::vector<uint8_t>> Texture::EncodePng() const { return engine::EncodePng(Surface()); }

uint32_t Texture::Raw(int x, int y) const {
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + static_cast<ptrdiff_t>(surface_->h - 1 - y) * surface_->pitch;
    uint32_t p;
    std::memcpy(&p, row + static_cast<ptrdiff_t>(x) * 4, 4);
    return p;
}

Color Texture::GetPixel(int x, int y) const {
    if (!Surface() || surface_->w <= 0 || surface_->h <= 0) return {};
    return Unpack(Raw(Wrap(x, surface_->w, wrapMode), Wrap(y, surface_->h, wrapMode)));
}

void Texture::SetPixel(int x, int y, Color c) {
    if (!Surface() || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return;
    const uint32_t p = static_cast<uint32_t>(ChannelToByte(c.a)) << 24 | static_cast<uint32_t>(ChannelToByte(c.r)) << 16 |
                       static_cast<uint32_t>(ChannelToByte(c.g)) << 8 | ChannelToByte(c.b);
    auto* row = static_cast<uint8_t*>(surface_->pixels) + static_cast<ptrdiff_t>(surface_->h - 1 - y) * surface_->pitch;
    std::memcpy(row + static_cast<ptrdiff_t>(x) * 4, &p, 4);
}

Color Texture::GetPixelBilinear(float u, float v) const {
    if (!Surface() || surface_->w <= 0 || surface_->h <= 0) return {};
    const int w = surface_->w, h = surface_->h;
    const float fx = u * static_cast<float>(w) - 0.5f, fy = v * static_cast<float>(h) - 0.5f;
    if (!std::isfinite(fx) || !std::isfinite(fy)) return {};
    const float x0f = std::floor(fx), y0f = std::floor(fy);
    const float tx = fx - x0f, ty = fy - y0f;
    // Far outside the texture only the wrapped or clamped place matters; keep it in int range.
    const auto toInt = [this](float f, int size) {
        if (wrapMode == WrapMode::Clamp) return static_cast<int>(std::clamp(f, -1.f, static_cast<float>(size)));
        return static_cast<int>(std::fmod(f, static_cast<float>(size)));
    };
    const int x0 = toInt(x0f, w), y0 = toInt(y0f, h);
    const Color c00 = Unpack(Raw(Wrap(x0, w, wrapMode), Wrap(y0, h, wrapMode)));
    const Color c10 = Unpack(Raw(Wrap(x0 + 1, w, wrapMode), Wrap(y0, h, wrapMode)));
    const Color c01 = Unpack(Raw(Wrap(x0, w, wrapMode), Wrap(y0 + 1, h, wrapMode)));
    const Color c11 = Unpack(Raw(Wrap(x0 + 1, w, wrapMode), Wrap(y0 + 1, h, wrapMode)));
    const auto mix = [&](float a, float b, float c, float d) {
        const float bottom = a + (b - a) * tx, top = c + (d - c) * tx;
        return bottom + (top - bottom) * ty;
    };
    return {mix(c00.r, c10.r, c01.r, c11.r), mix(c00.g, c10.g, c01.g, c11.g), mix(c00.b, c10.b, c01.b, c11.b),
            mix(c00.a, c10.a, c01.a, c11.a)};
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
                      std::vector<uint8_t> bytes;
                      std::string error;
                      std::ifstream in(file, std::ios::binary | std::ios::ate);
                      if (const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1; size >= 0) {
                          bytes.resize(static_cast<size_t>(size));
                          in.seekg(0);
                          in.read(reinterpret_cast<char*>(bytes.data()), size);
                      }
                      if (!in) error = "cannot read the file";
                      if (error.empty() && LooksLikePng(bytes)) {   // decoded when first drawn
                          if (auto texture = Texture::DecodeLater(std::move(bytes), path)) return texture;
                          error = "not a valid PNG header";
                      }
                      SDL_Surface* s = error.empty() ? DecodeImage(bytes, error) : nullptr;
                      if (!s) {
                          Log::Error("Resources: cannot decode " + file + ": " + error);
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

namespace {

std::vector<std::string> PictureExtensions() {
    std::lock_guard lock(g_loadersMutex);
    auto it = Loaders().find(std::type_index(typeid(Texture)));
    return it == Loaders().end() ? std::vector<std::string>{} : it->second.extensions;
}

// Reads one line of a slicing file: "name x y width height".
std::optional<std::pair<std::string, Rect>> ParseSheetLine(const std::string& line) {
    std::istringstream in(line);
    std::string name, number;
    if (!(in >> name)) return std::nullopt;
    float v[4];
    for (float& f : v) {
        if (!(in >> number)) return std::nullopt;
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), f);
        if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(f)) return std::nullopt;
    }
    if (in >> number) return std::nullopt;
    if (v[2] < 0 || v[3] < 0) return std::nullopt;
    return std::make_pair(name, Rect{v[0], v[1], v[2], v[3]});
}

// The picture's texture and its sprites, appended to out; nothing when it does not load.
void AppendPicture(const std::string& route, std::vector<std::shared_ptr<Asset>>& out) {
    auto texture = Resources::Load<Texture>(route);
    if (!texture) return;
    out.push_back(texture);
    const std::filesystem::path sheet = std::filesystem::path(Engine::Current().Config().assetDir) / (route + ".sheet");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(sheet, ec)) {
        out.push_back(Sprite::Create(texture));
        return;
    }
    std::ifstream file(sheet, std::ios::binary);
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        const auto entry = ParseSheetLine(line);
        if (!entry) {
            Log::Error("Resources: " + route + ".sheet line " + std::to_string(number) + " is not \"name x y width height\"");
            continue;
        }
        auto sprite = std::make_shared<Sprite>(route + "/" + entry->first);
        sprite->texture = texture;
        sprite->rect = entry->second;
        out.push_back(std::move(sprite));
    }
}

} // namespace

std::vector<std::shared_ptr<Asset>> Resources::LoadAll(std::string_view rawRoute) {
    std::string route = Key(rawRoute);
    while (!route.empty() && route.back() == '/') route.pop_back();
    std::vector<std::shared_ptr<Asset>> out;
    const std::vector<std::string> extensions = PictureExtensions();
    const std::filesystem::path dir(Engine::Current().Config().assetDir);
    std::error_code ec;
    if (!route.empty())
        for (const std::string& ext : extensions)
            if (std::filesystem::is_regular_file(dir / (route + ext), ec)) {
                AppendPicture(route, out);
                return out;
            }
    const std::filesystem::path folder = route.empty() ? dir : dir / route;
    if (!std::filesystem::is_directory(folder, ec)) return out;
    std::vector<std::string> pictures;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec); !ec && it != std::filesystem::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string ext = it->path().extension().string();
        if (std::find(extensions.begin(), extensions.end(), ext) == extensions.end()) continue;
        std::filesystem::path rel = it->path().lexically_relative(dir);
        rel.replace_extension();
        pictures.push_back(rel.generic_string());
    }
    std::sort(pictures.begin(), pictures.end());
    pictures.erase(std::unique(pictures.begin(), pictures.end()), pictures.end());
    for (const std::string& picture : pictures) AppendPicture(picture, out);
    return out;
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
