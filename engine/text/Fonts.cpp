#include "engine/text/Fonts.h"

#include <SDL2/SDL_ttf.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {

const char* FamilyName(FontFace face) {
    switch (face) {
    case FontFace::Latin: return "Noto Sans";
    case FontFace::Thai: return "Noto Sans Thai";
    case FontFace::JapaneseCJK: return "Noto Sans CJK JP";
    case FontFace::KoreanCJK: return "Noto Sans CJK KR";
    case FontFace::SimplifiedCJK: return "Noto Sans CJK SC";
    case FontFace::TraditionalCJK: return "Noto Sans CJK TC";
    }
    return "Noto Sans";
}

bool IsCjk(FontFace face) { return face != FontFace::Latin && face != FontFace::Thai; }

// The family and style of face `index` in a file, read with fontconfig (no font is opened).
bool FaceMatches(const std::string& path, long index, const char* family) {
    FcPattern* p = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), static_cast<int>(index), nullptr, nullptr);
    if (!p) return false;
    bool match = false;
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (std::string_view(reinterpret_cast<const char*>(name)) == family) match = true;
    FcPatternDestroy(p);
    return match;
}

Fonts::Location FindFixed(FontFace face, FontWeight weight) {
    const bool bold = weight == FontWeight::Bold;
    const std::string truetype = "/usr/share/fonts/truetype/noto/";
    const std::string opentype = "/usr/share/fonts/opentype/noto/";
    std::error_code ec;
    auto exists = [&](const std::string& p) { return std::filesystem::exists(p, ec); };
    switch (face) {
    case FontFace::Latin: {
        const std::string p = truetype + (bold ? "NotoSans-Bold.ttf" : "NotoSans-Regular.ttf");
        if (exists(p)) return {p, 0};
        break;
    }
    case FontFace::Thai:
        for (const char* name : {"NotoSansThai", "NotoSansThaiUI"}) {
            const std::string p = truetype + name + (bold ? "-Bold.ttf" : "-Regular.ttf");
            if (exists(p)) return {p, 0};
        }
        break;
    default: {
        const std::string p = opentype + (bold ? "NotoSansCJK-Bold.ttc" : "NotoSansCJK-Regular.ttc");
        if (!exists(p)) break;
        // The collection's order (JP, KR, SC, TC, ...) is checked, not assumed.
        for (long i = 0; i < 16; ++i)
            if (FaceMatches(p, i, FamilyName(face))) return {p, i};
        break;
    }
    }
    return {};
}

Fonts::Location FindThroughFontconfig(FontFace face, FontWeight weight) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(FamilyName(face)));
    FcPatternAddInteger(pattern, FC_WEIGHT, weight == FontWeight::Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    Fonts::Location found;
    if (match) {
        FcChar8* file = nullptr;
        FcChar8* family = nullptr;
        int index = 0;
        // fontconfig always answers with something; take it only when it is the family asked for.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
            std::string_view(reinterpret_cast<const char*>(family)) == FamilyName(face)) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            found = {reinterpret_cast<const char*>(file), index};
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

// A font file mapped into memory, read-only. The fonts open at each size read their tables
// and glyphs from here: read through a file, every glyph costs a seek and a read of its own
// (thousands of calls to the system for a screen's labels), and each size reads them again.
// Only the parts read are brought in, so a large CJK collection costs only its glyphs in use.
class MappedFont {
public:
    explicit MappedFont(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        struct stat st{};
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size <= INT32_MAX) {
            void* at = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (at != MAP_FAILED) {
                data_ = at;
                size_ = static_cast<size_t>(st.st_size);
            }
        }
        ::close(fd);
    }
    ~MappedFont() {
        if (data_) munmap(data_, size_);
    }
    MappedFont(const MappedFont&) = delete;
    MappedFont& operator=(const MappedFont&) = delete;

    // A stream over the file for the font library, which closes it with the font; none when
    // the file could not be mapped.
    SDL_RWops* Stream() const { return data_ ? SDL_RWFromConstMem(data_, static_cast<int>(size_)) : nullptr; }

private:
    void* data_ = nullptr;
    size_t size_ = 0;
};

struct FontState {
    std::string hint = "en";
    int generation = 0;
    bool ttfReady = false;
    std::map<std::string, std::unique_ptr<MappedFont>> files;   // outlive the fonts read from them
    std::map<std::tuple<FontFace, FontWeight, int>, TTF_Font*> open;
    std::set<std::pair<FontFace, FontWeight>> reported;

    ~FontState() {
        for (auto& [key, font] : open)
            if (font) TTF_CloseFont(font);
        if (ttfReady) TTF_Quit();
    }

    // The font at `loc` at a size: from its mapped file, or from the file itself when that
    // cannot be mapped.
    TTF_Font* Open(const Fonts::Location& loc, int pixelSize) {
        auto& file = files[loc.path];
        if (!file) file = std::make_unique<MappedFont>(loc.path);
        if (SDL_RWops* stream = file->Stream()) return TTF_OpenFontIndexRW(stream, 1, pixelSize, loc.index);
        return TTF_OpenFontIndex(loc.path.c_str(), pixelSize, loc.index);
    }
};

FontState& State() { return Engine::Current().Service<FontState>(); }

} // namespace

void Fonts::SetLanguageHint(std::string_view code) {
    FontState& s = State();
    if (s.hint == code) return;
    s.hint = std::string(code);
    ++s.generation;
}

const std::string& Fonts::LanguageHint() { return State().hint; }
int Fonts::Generation() { return State().generation; }

FontFace Fonts::HintedCjkFace() {
    const std::string& h = State().hint;
    if (h == "ja") return FontFace::JapaneseCJK;
    if (h == "ko") return FontFace::KoreanCJK;
    if (h == "zhHans") return FontFace::SimplifiedCJK;
    if (h == "zhHant") return FontFace::TraditionalCJK;
    return FontFace::Latin;
}

std::string Fonts::BreakLocale() {
    const std::string& h = State().hint;
    if (h == "zhHans") return "zh_Hans";
    if (h == "zhHant") return "zh_Hant";
    return h;
}

Fonts::Location Fonts::Locate(FontFace face, FontWeight weight) {
    // The installed files do not change while the program runs: look each face up once.
    static std::mutex mutex;
    static std::map<std::pair<FontFace, FontWeight>, Location> cache;
    std::lock_guard lock(mutex);
    auto key = std::make_pair(face, weight);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    Location loc = FindFixed(face, weight);
    if (loc.path.empty()) loc = FindThroughFontconfig(face, weight);
    if (loc.path.empty() && weight == FontWeight::Bold) {   // regular glyphs beat none
        loc = FindFixed(face, FontWeight::Regular);
        if (loc.path.empty()) loc = FindThroughFontconfig(face, FontWeight::Regular);
    }
    cache[key] = loc;
    return loc;
}

TTF_Font* Fonts::Get(FontFace face, FontWeight weight, int pixelSize) {
    FontState& s = State();
    pixelSize = std::clamp(pixelSize, 1, 2048);
    auto key = std::make_tuple(face, weight, pixelSize);
    if (auto it = s.open.find(key); it != s.open.end()) return it->second;
    if (!s.ttfReady) {
        if (TTF_Init() != 0) {
            Log::Error(std::string("Fonts: the font library did not start: ") + TTF_GetError());
            return s.open[key] = nullptr;
        }
        s.ttfReady = true;
    }
    const Location loc = Locate(face, weight);
    TTF_Font* font = loc.path.empty() ? nullptr : s.Open(loc, pixelSize);
    if (!font) {
        if (s.reported.insert({face, weight}).second)
            Log::Error(std::string("Fonts: no font file for ") + FamilyName(face) +
                       (weight == FontWeight::Bold ? " Bold" : " Regular") +
                       (loc.path.empty() ? std::string() : std::string(": ") + TTF_GetError()));
    } else {
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        TTF_SetFontKerning(font, 1);
        TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
        if (face == FontFace::Thai) TTF_SetFontScriptName(font, "Thai");
        else if (IsCjk(face)) TTF_SetFontScriptName(font, "Hani");
    }
    return s.open[key] = font;
}

} // namespace engine
